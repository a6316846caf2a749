// HTTP client of the online library: turns one request into HTTP/1.1 text,
// hands it to its socket and keeps the answer body. One connection per
// request; the HTTP status is not examined.
#pragma once

#include "src/Online/TarnPlayerSocket.h"

#include <memory>
#include <string>
#include <vector>

// The parts of a service URL "scheme://host[:port]/path".
struct TarnUrl {
    bool tls = false;       // https
    std::string host;       // the Host field's text (with ":port" when given)
    std::string hostName;   // the name alone
    int port = 80;          // 80 for http, 443 for https, unless given
    std::string path;       // from the third "/" on ("/" when none)
};

class TarnPlayerHttp : public TarnPlayerSocketObserver {
public:
    enum {
        kRequestTextSize = 1024,  // the GET forms' request
        kUrlMax = 255,            // URLs are shorter than 256 bytes
        kPostSpare = 1024,        // the POST forms' room beyond the data
    };

    TarnPlayerHttp(const char* host, const char* version, const char* path);
    TarnPlayerHttp(const TarnPlayerHttp&) = delete;
    TarnPlayerHttp& operator=(const TarnPlayerHttp&) = delete;
    virtual ~TarnPlayerHttp();

    // The socket's observer.
    char* GetRequestData() override;
    int GetRequestLength() override;
    void SetResponseData(char* data, int length) override;
    void SetResponseLen(int length) override;

    virtual char* GetResponse();
    virtual int GetResponseLen();
    // The request forms return 1 when the request was started, 0 when it was
    // refused (missing or malformed URL, or a request that does not fit):
    // nothing is sent then.
    virtual int sendByGetWithNoVer(const char* url, const char* query);
    virtual int sendByGet(const char* url, const char* query);
    virtual int sendByPost(const char* url, const char* body);
    // length: in, the data's byte count; out, the whole request's length.
    virtual int sendVideoByPost(const char* url, const char* query, const char* data, int* length,
                                const char* filename);
    virtual int downloadFile(const char* host, const char* path, const char* cookie, const char* referer,
                             int from, int to);
    virtual void UpdateRequest();
    virtual void Cancel();
    virtual bool IsInProgress();
    virtual bool IsErrorOccurred();
    virtual bool IsSendByPost();
    virtual int Start();
    virtual const char* GetServerAddress();
    virtual int GetSendPercentage();

    // The bound on an answer (header included); longer answers end the
    // request with a transport error.
    void SetResponseLimit(size_t limit);
    TarnPlayerSocket* GetSocket() { return m_socket.get(); }

    // Splits a URL; false for a URL that is not http(s)://, is 256 bytes or
    // longer, holds a blank, a control character or a bad port.
    static bool ParseUrl(const char* url, TarnUrl* out);
    // The prefix of a multipart video upload's body with the filename, and
    // its closing delimiter line.
    static std::string MultipartPrefix(const char* filename);
    static const char* MultipartSuffix();

protected:
    // Points the socket at the URL's host, port and scheme and starts the
    // request held in the request text or buffer.
    int Begin(const TarnUrl& url, bool post);

    std::unique_ptr<TarnPlayerSocket> m_socket;
    char m_requestText[kRequestTextSize];
    std::vector<char> m_response;  // body + NUL; empty when there is none
    int m_responseLen = 0;
    std::string m_host;
    bool m_hasHost = false;
    std::string m_version;
    std::string m_path;
    std::vector<char> m_requestBuffer;
    bool m_sendByPost = false;
};

// The news feed's client: one more form, a plain GET of a whole URL.
class CHTTPLauncher : public TarnPlayerHttp {
public:
    CHTTPLauncher(const char* host, const char* version, const char* path);
    ~CHTTPLauncher() override;
    using TarnPlayerHttp::sendByGet;
    int sendByGet(const char* url);
};
