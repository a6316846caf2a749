/*
 * Serves small HTML pages with script variables and records the requests made to them, while admin
 * paths read the log and change the state. Handle is the entry point: it splits admin requests
 * from page requests, logs the latter, and answers a POST with a short text and anything else with
 * PageHtml. The variables, the log and the count of failures still to give are shared by the
 * listeners' threads and guarded by one mutex. Reset takes that mutex itself, so it must be called
 * without it.
 */
#include "CommunityPages.h"

#include <httplib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace onlinesvc {

namespace {

// Tabs separate the fields of a log line and newlines end it, so both must be escaped inside a
// field: a tab becomes \x09. The backslash is escaped too, which keeps the text reversible.
std::string EscapeLine(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == '\\' || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// Enough for text between tags; quotes are left alone, so the result does not suit an attribute
// value.
std::string HtmlText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out.push_back(c);
    }
    return out;
}

std::string JsValue(const std::string& v)
{
    // At most nine digits count as a number, so the value fits a 32-bit integer: "1001" is written
    // bare, while an empty or ten-digit value becomes a quoted string.
    bool digits = !v.empty() && v.size() < 10;
    for (char c : v)
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (digits)
        return v;
    std::string out = "\"";
    for (unsigned char c : v) {
        // Escaping '<' keeps a value that contains a closing script tag from ending the script
        // element early. Bytes above 0x7F pass through, as the page is declared UTF-8.
        if (c == '"' || c == '\\' || c < 0x20 || c == '<') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out + "\"";
}

}  // namespace

CommunityPages::CommunityPages() : vars_(DefaultVariables()) {}

bool CommunityPages::Serves(const std::string& path)
{
    // The slash in the second test keeps out paths that merely start with the same letters, such
    // as "/zorvux".
    return path == "/zorvu" || path.rfind("/zorvu/", 0) == 0 || path.rfind("/_test/community/", 0) == 0;
}

std::vector<std::pair<std::string, std::string>> CommunityPages::DefaultVariables()
{
    return {{"sUserUid", "1001"},     {"iInboxMessages", "3"},   {"iGamesMessages", "0"},
            {"iFriendsMessages", "1"}, {"iGameId", "48170"},      {"sSubject", "Play Tolvane 2011 with me"},
            {"bIsFriend", "0"},       {"bShowAdd", "1"},         {"bShowEvaluate", "1"},
            {"iUserId", "1002"},      {"sUserName", "Mara"},     {"sTitle", "Zorvu"},
            {"strUserName", ""},      {"strPassword", ""},       {"blnRememberMe", ""}};
}

std::string CommunityPages::PageHtml(const std::string& path,
                                     const std::vector<std::pair<std::string, std::string>>& vars)
{
    std::ostringstream html;
    html << "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Zorvu " << HtmlText(path) << "</title>"
         << "<style>body{font-family:sans-serif;margin:0;background:#fff;color:#123}"
         << "h1{background:#2b5d7a;color:#fff;margin:0;padding:10px;font-size:20px}"
         << "li{padding:8px;border-bottom:1px solid #ccd}a{color:#2b5d7a}</style>"
         << "<script>\n";
    for (const auto& v : vars)
        html << "var " << v.first << " = " << JsValue(v.second) << ";\n";
    html << "</script></head><body><h1>Zorvu community</h1><p id=\"path\">" << HtmlText(path) << "</p>";
    if (path == "/zorvu/error")
        html << "<p>An error has occurred inside the application</p>";
    html << "<ul><li><a id=\"friends\" href=\"/zorvu/friends\">Friends</a></li>"
         << "<li><a id=\"user\" href=\"/zorvu/account/index/uid/1002\">Mara</a></li>"
         << "<li><a id=\"games\" href=\"/zorvu/games\">Games</a></li>"
         << "<li><a id=\"game\" href=\"/zorvu/games/show-game/gid/48170\">Tolvane 2011</a></li></ul>"
         << "</body></html>";
    return html.str();
}

void CommunityPages::Reset()
{
    std::lock_guard<std::mutex> lock(mutex_);
    vars_ = DefaultVariables();
    log_.clear();
    failPosts_ = 0;
}

void CommunityPages::Handle(const httplib::Request& req, httplib::Response& res, const std::string& listener)
{
    if (req.path.rfind("/_test/community/", 0) == 0) {
        // 17 is the length of "/_test/community/", leaving the command name.
        const std::string what = req.path.substr(17);
        if (what == "log") {
            std::lock_guard<std::mutex> lock(mutex_);
            std::string out;
            for (const auto& line : log_)
                out += line + "\n";
            res.set_content(out, "text/plain");
        } else if (what == "vars") {
            std::vector<std::pair<std::string, std::string>> vars;
            std::istringstream in(req.body);
            std::string line;
            while (std::getline(in, line)) {
                // The line is cut at the first '=', so "a=b=c" sets a to "b=c"; lines without a
                // name or without '=' are dropped. Parsing uses locals, and the lock is taken only
                // to replace the whole list.
                const size_t eq = line.find('=');
                if (eq != std::string::npos && eq > 0)
                    vars.emplace_back(line.substr(0, eq), line.substr(eq + 1));
            }
            std::lock_guard<std::mutex> lock(mutex_);
            vars_ = vars;
            res.set_content("ok\n", "text/plain");
        } else if (what == "fail") {
            std::lock_guard<std::mutex> lock(mutex_);
            // Without a count one post fails; a count of 0, or one that is not a number, cancels
            // failures still outstanding.
            failPosts_ = req.has_param("count") ? std::atoi(req.get_param_value("count").c_str()) : 1;
            res.set_content("ok\n", "text/plain");
        } else if (what == "reset") {
            // The mutex is not recursive, so this branch must not hold it when it calls Reset.
            Reset();
            res.set_content("ok\n", "text/plain");
        } else {
            res.status = 404;
        }
        return;
    }

    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded before the answer is chosen, so posts that are made to fail appear in the log as
    // well.
    log_.push_back(req.method + "\t" + listener + "\t" + EscapeLine(req.target) + "\t" +
                   EscapeLine(req.get_header_value("Content-Type")) + "\t" + EscapeLine(req.body));
    if (req.method == "POST") {
        if (failPosts_ > 0) {
            --failPosts_;
            res.status = 500;
            res.set_content("failed\n", "text/plain");
        } else {
            res.set_content("ok\n", "text/plain");
        }
        return;
    }
    res.set_content(PageHtml(req.path, vars_), "text/html; charset=utf-8");
}

}  // namespace onlinesvc
