// Local pages standing in for the community web app that the companion
// program shows. Every page under /zorvu/ is a small HTML document that
// defines the page variables the companion reads through its bridge
// (sUserUid, iInboxMessages, ... blnRememberMe); every request is recorded,
// with the body of the form posts the companion sends.
//
// Admin paths (plain HTTP, like the service's own):
//   GET  /_test/community/log          one line per request:
//        "<method>\t<listener>\t<target>\t<content type>\t<body>" (\xNN escapes)
//   POST /_test/community/vars         body "name=value" lines: the variables every page defines
//        from now on (an empty body: none); a value of digits is a number, anything else a string
//   POST /_test/community/fail?count=N the next N form posts are answered with status 500
//   POST /_test/community/reset        default variables, no failures, empty log
// The path /zorvu/error shows the web app's error sentence.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace onlinesvc {

class CommunityPages {
public:
    CommunityPages();
    // True for the paths served here (/zorvu... and /_test/community...).
    static bool Serves(const std::string& path);
    void Handle(const httplib::Request& req, httplib::Response& res, const std::string& listener);
    void Reset();

    // The page's variables, in the order they are defined.
    static std::vector<std::pair<std::string, std::string>> DefaultVariables();
    // The HTML of a page for the path with the given variables.
    static std::string PageHtml(const std::string& path, const std::vector<std::pair<std::string, std::string>>& vars);

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, std::string>> vars_;
    std::vector<std::string> log_;
    int failPosts_ = 0;
};

}  // namespace onlinesvc
