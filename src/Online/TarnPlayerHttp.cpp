/*
 * Builds HTTP/1.1 requests as bytes and leaves their transport to a socket object. Each send
 * method checks its arguments, composes the request and calls Begin, which aims the socket at the
 * URL's host and starts it. The caller then repeats UpdateRequest until IsInProgress is false,
 * checks IsErrorOccurred and reads the response. GET text is kept in m_requestText and POST bytes
 * in m_requestBuffer, and m_sendByPost tells the getters which one is current. Starting another
 * request or calling Cancel discards the response.
 */
#include "src/Online/TarnPlayerHttp.h"

#include "src/Online/XPApi.h"

#include <cstdio>
#include <cstring>

namespace {

// A multipart delimiter is "--" followed by the declared boundary. The header in sendVideoByPost
// declares four dashes and the name, so this line has six; change them together.
const char kBoundaryLine[] = "------BM_HTTP_POST_AVI";

// Text that may stand in a request line or a header field: no blank, no
// control character.
bool IsPlainToken(const char* text)
{
    // Read as unsigned so that bytes from 0x80 up pass; as negative chars they would count as
    // control characters. An empty text passes too.
    for (const unsigned char* p = (const unsigned char*)text; *p; ++p)
        if (*p <= ' ' || *p == 0x7f)
            return false;
    return true;
}

// The prefix must be given in lower case, as only the text is folded. A text shorter than the
// prefix fails at its terminating zero, so nothing is read past it.
bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix) {
        const char a = (char)((*text >= 'A' && *text <= 'Z') ? *text - 'A' + 'a' : *text);
        if (a != *prefix)
            return false;
    }
    return true;
}

}  // namespace

bool TarnPlayerHttp::ParseUrl(const char* url, TarnUrl* out)
{
    if (!url || std::strlen(url) > (size_t)kUrlMax || !IsPlainToken(url))
        return false;
    TarnUrl u;
    const char* rest;
    if (StartsWithNoCase(url, "https://")) {
        u.tls = true;
        u.port = 443;
        rest = url + 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url + 7;
    } else {
        return false;
    }
    const char* slash = std::strchr(rest, '/');
    u.host.assign(rest, slash ? (size_t)(slash - rest) : std::strlen(rest));
    u.path = slash ? slash : "/";
    if (u.host.empty() || u.host.find_first_of("@?#") != std::string::npos)
        return false;
    const size_t colon = u.host.find(':');
    u.hostName = u.host.substr(0, colon);
    if (u.hostName.empty())
        return false;
    if (colon != std::string::npos) {
        const std::string digits = u.host.substr(colon + 1);
        // Five digits at most keep atoi within int; a value such as 99999 gets through here and
        // fails the range test below. A second colon, as in a bracketed IPv6 address, is refused
        // as a non-digit.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        u.port = std::atoi(digits.c_str());
        if (u.port < 1 || u.port > 65535)
            return false;
    }
    *out = u;
    return true;
}

std::string TarnPlayerHttp::MultipartPrefix(const char* filename)
{
    std::string s = kBoundaryLine;
    s += "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"";
    s += filename ? filename : "";
    s += "\"\r\nContent-Type: video/avi\r\n\r\n";
    return s;
}

const char* TarnPlayerHttp::MultipartSuffix() { return "\r\n------BM_HTTP_POST_AVI--\r\n"; }

TarnPlayerHttp::TarnPlayerHttp(const char* host, const char* version, const char* path)
    : m_host(host ? host : ""), m_hasHost(host != nullptr), m_version(version ? version : ""),
      m_path(path ? path : "")
{
    XP_DEBUG_OUT("get server\n");
    // Makes GetRequestLength return 0 before the first request.
    std::memset(m_requestText, 0, sizeof m_requestText);
    // Port 80 is only a starting value, since Begin sets the target for each request.
    m_socket = TarnPlayerSocketFactory::GetSocket(host, 80, this);
    // The request components lower the bound for their small answers.
    m_socket->SetResponseLimit(TarnPlayerSocket::kDefaultResponseLimit);
}

TarnPlayerHttp::~TarnPlayerHttp()
{
    // Cancel uses the socket, so it has to come before the reset. The socket was given a pointer
    // to this object and is destroyed while the buffers still exist.
    Cancel();
    m_socket.reset();
}

// The pointer is good until the next send or Cancel, which may free or overwrite the buffer.
char* TarnPlayerHttp::GetRequestData() { return m_sendByPost ? m_requestBuffer.data() : m_requestText; }

int TarnPlayerHttp::GetRequestLength()
{
    // POST data can contain zero bytes, so its length comes from the buffer; GET text is measured
    // up to its terminator.
    return m_sendByPost ? (int)m_requestBuffer.size() : (int)std::strlen(m_requestText);
}

void TarnPlayerHttp::SetResponseData(char* data, int length)
{
    if (length < 0)
        length = 0;
    // One zero byte is added beyond the data so that the response can be read as a C string: 3
    // bytes are stored as 4, and m_responseLen stays 3. A negative length is treated as 0, and
    // null data gives zeros.
    m_response.assign((size_t)length + 1, 0);
    if (data && length > 0)
        std::memcpy(m_response.data(), data, (size_t)length);
    m_responseLen = length;
}

void TarnPlayerHttp::SetResponseLen(int length) { m_responseLen = length; }

// Null until response data is set, and null again after Begin or Cancel.
char* TarnPlayerHttp::GetResponse() { return m_response.empty() ? nullptr : m_response.data(); }

int TarnPlayerHttp::GetResponseLen() { return m_responseLen; }

void TarnPlayerHttp::SetResponseLimit(size_t limit) { m_socket->SetResponseLimit(limit); }

int TarnPlayerHttp::Begin(const TarnUrl& url, bool post)
{
    // Set before Start because GetRequestData and GetRequestLength choose their buffer by it. The
    // send methods fill that buffer before they call Begin.
    m_sendByPost = post;
    m_socket->SetTarget(url.hostName.c_str(), url.port, url.tls);
    Start();
    m_response.clear();
    m_responseLen = 0;
    return 1;
}

int TarnPlayerHttp::sendByGetWithNoVer(const char* url, const char* query)
{
    XP_DEBUG_OUT("TarnPlayerHttp::sendByGet()\n");
    TarnUrl u;
    if (!url || !query || !ParseUrl(url, &u) || !IsPlainToken(query)) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendByGet() invalid parameters\n");
        return 0;
    }
    char text[kRequestTextSize];
    const int n = std::snprintf(text, sizeof text, "GET %s?%s HTTP/1.1\r\nHost: %s\r\n\r\n", url, query,
                                u.host.c_str());
    // snprintf returns the length it needed, so a value of at least the buffer size means the text
    // was cut. Composing in a local keeps the previous request intact when this one is refused.
    if (n < 0 || n >= (int)sizeof text) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendByGet() request too long\n");
        return 0;
    }
    // The extra byte copies the terminator that GetRequestLength relies on.
    std::memcpy(m_requestText, text, (size_t)n + 1);
    m_requestBuffer.clear();
    return Begin(u, false);
}

int TarnPlayerHttp::sendByGet(const char* url, const char* query)
{
    XP_DEBUG_OUT("TarnPlayerHttp::sendByGet()\n");
    TarnUrl u;
    if (!url || !query || !ParseUrl(url, &u) || !IsPlainToken(query) || !IsPlainToken(m_version.c_str())) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendByGet() invalid parameters\n");
        return 0;
    }
    char text[kRequestTextSize];
    // As in sendByGetWithNoVer, with the version added as a last parameter: the query "x=1" and
    // version "12" give "?x=1&v=12".
    const int n = std::snprintf(text, sizeof text, "GET %s?%s&v=%s HTTP/1.1\r\nHost: %s\r\n\r\n", url, query,
                                m_version.c_str(), u.host.c_str());
    if (n < 0 || n >= (int)sizeof text) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendByGet() request too long\n");
        return 0;
    }
    std::memcpy(m_requestText, text, (size_t)n + 1);
    m_requestBuffer.clear();
    return Begin(u, false);
}

// The body needs no plain-token check because it follows the header and is delimited by its
// length; the caller must already have form-encoded it.
int TarnPlayerHttp::sendByPost(const char* url, const char* body)
{
    XP_DEBUG_OUT("TarnPlayerHttp::sendByPost()\n");
    TarnUrl u;
    if (!url || !body || !ParseUrl(url, &u) || !IsPlainToken(m_version.c_str())) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendByPost() invalid parameters\n");
        return 0;
    }
    // Joined before the header is written, as Content-length has to count the version too: "a=1"
    // with version "12" becomes "a=1&v=12", 8 bytes.
    const std::string fullBody = std::string(body) + "&v=" + m_version;
    char header[kRequestTextSize];
    const int n = std::snprintf(header, sizeof header,
                                "POST %s HTTP/1.1\r\nHost: %s\r\nContent-type: application/x-www-form-urlencoded\r\n"
                                "Content-length: %d\r\n\r\n",
                                url, u.host.c_str(), (int)fullBody.size());
    if (n < 0 || n >= (int)sizeof header) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendByPost() request too long\n");
        return 0;
    }
    m_requestBuffer.assign(header, header + n);
    m_requestBuffer.insert(m_requestBuffer.end(), fullBody.begin(), fullBody.end());
    return Begin(u, true);
}

// On entry *length is the size of the data; on success it becomes the size of the complete
// request, header included. On failure it is unchanged.
int TarnPlayerHttp::sendVideoByPost(const char* url, const char* query, const char* data, int* length,
                                    const char* filename)
{
    XP_DEBUG_OUT("TarnPlayerHttp::sendVideoByPost()\n");
    TarnUrl u;
    // A quotation mark or line break in the file name would end its header field early, so such
    // names are refused. A null name is sent as an empty one, and null data is accepted only with
    // length 0.
    if (!url || !query || !length || *length < 0 || (*length > 0 && !data) || !ParseUrl(url, &u) ||
        !IsPlainToken(query) || !IsPlainToken(m_version.c_str()) || (filename && std::strpbrk(filename, "\"\r\n"))) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendVideoByPost() invalid parameters\n");
        return 0;
    }
    const std::string prefix = MultipartPrefix(filename);
    const std::string suffix = MultipartSuffix();
    // Summed in 64 bits because the data alone may be near the int limit. With the name "a.avi"
    // the prefix is 114 bytes and the suffix 28, so 1,000 bytes of data give a Content-length of
    // 1142.
    const long long bodyLength = (long long)prefix.size() + *length + (long long)suffix.size();
    // Leaves room for the header, so the whole request's size still fits the int written to
    // *length.
    if (bodyLength > 0x7fffffffLL - kPostSpare)
        return 0;
    const std::string fullQuery = std::string(query) + "&v=" + m_version;
    char header[kPostSpare];
    const int n = std::snprintf(header, sizeof header,
                                "POST %s?%s HTTP/1.1\r\nHost: %s\r\nAccept: */*\r\n"
                                "Content-Type: multipart/form-data; boundary=----BM_HTTP_POST_AVI\r\n"
                                "Content-length: %d\r\nProxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n",
                                url, fullQuery.c_str(), u.host.c_str(), (int)bodyLength);
    // Header and framing share the 1,024 bytes beyond the data.
    if (n < 0 || (size_t)n + prefix.size() + suffix.size() > (size_t)kPostSpare) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendVideoByPost() request too long\n");
        return 0;
    }
    m_requestBuffer.clear();
    // One allocation for the whole request, so a large video isn't copied again while the buffer
    // grows.
    m_requestBuffer.reserve((size_t)n + (size_t)bodyLength);
    m_requestBuffer.insert(m_requestBuffer.end(), header, header + n);
    m_requestBuffer.insert(m_requestBuffer.end(), prefix.begin(), prefix.end());
    m_requestBuffer.insert(m_requestBuffer.end(), data, data + *length);
    m_requestBuffer.insert(m_requestBuffer.end(), suffix.begin(), suffix.end());
    *length = (int)m_requestBuffer.size();
    return Begin(u, true);
}

// Unlike the other sends, this takes a host with an optional port instead of a URL, puts the bare
// path in the request line and connects over plain http. Null cookie and referer leave their lines
// out.
int TarnPlayerHttp::downloadFile(const char* host, const char* path, const char* cookie, const char* referer,
                                 int from, int to)
{
    XP_DEBUG_OUT("TarnPlayerHttp::downloadFile()\n");
    if (!host || !path || !*host || !IsPlainToken(host) || !IsPlainToken(path) ||
        (referer && !IsPlainToken(referer)) || (cookie && !IsPlainToken(cookie)))
        return 0;
    std::string text = std::string("GET ") + path + " HTTP/1.1\r\nHost:" + host + "\r\n";
    if (referer)
        text += std::string("Referer:") + referer + "\r\n";
    text += "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\nConnection:Keep-Alive\r\n";
    if (cookie)
        text += std::string("Set Cookie:0") + cookie + "\r\n";
    // A negative from asks for the whole file. 100 and 200 give "bytes=100-200"; when to is not
    // above from, the end is left open, as in "bytes=100-", which continues to the end of the
    // file.
    if (from >= 0) {
        text += "Range: bytes=" + std::to_string(from) + "-";
        if (from < to)
            text += std::to_string(to);
        text += "\r\n";
    }
    text += "\r\n";
    // Equal size is refused as well, since the terminator needs a byte.
    if (text.size() >= sizeof m_requestText)
        return 0;
    TarnUrl u;
    // Wrapping the host in a URL lets ParseUrl check it and split off the port for Begin.
    if (!ParseUrl((std::string("http://") + host + "/").c_str(), &u))
        return 0;
    std::memcpy(m_requestText, text.c_str(), text.size() + 1);
    m_requestBuffer.clear();
    return Begin(u, false);
}

// Runs one step of the transfer; nothing else in this class moves it on after Begin.
void TarnPlayerHttp::UpdateRequest() { m_socket->Run(); }

void TarnPlayerHttp::Cancel()
{
    m_socket->Cancel();
    m_requestBuffer.clear();
    // clear() alone would keep the capacity, which after a video upload can be large.
    m_requestBuffer.shrink_to_fit();
    m_response.clear();
    m_responseLen = 0;
}

bool TarnPlayerHttp::IsInProgress() { return m_socket->IsInProgress(); }

bool TarnPlayerHttp::IsErrorOccurred() { return m_socket->IsErrorOccurred(); }

bool TarnPlayerHttp::IsSendByPost() { return m_sendByPost; }

int TarnPlayerHttp::Start() { return m_socket->Start(); }

// Gives the host named at construction, not the target of the latest request, and null when none
// was given.
const char* TarnPlayerHttp::GetServerAddress() { return m_hasHost ? m_host.c_str() : nullptr; }

int TarnPlayerHttp::GetSendPercentage() { return m_socket->GetSendPercentage(); }

// ---- News feed client --------------------------------------------------------------

CHTTPLauncher::CHTTPLauncher(const char* host, const char* version, const char* path)
    : TarnPlayerHttp(host, version, path)
{
}

CHTTPLauncher::~CHTTPLauncher() = default;

// Sends the URL as it stands, with no version or separate query; a query after the path is passed
// through. This overload hides the two-argument sendByGet of the base class.
int CHTTPLauncher::sendByGet(const char* url)
{
    XP_DEBUG_OUT("CHTTPLauncher::sendByGet()\n");
    TarnUrl u;
    if (!url || !ParseUrl(url, &u)) {
        XP_DEBUG_OUT("TarnPlayerHttp::sendByGet() invalid parameters\n");
        return 0;
    }
    char text[kRequestTextSize];
    const int n = std::snprintf(text, sizeof text, "GET %s HTTP/1.1\r\nHost: %s\r\n\r\n", url, u.host.c_str());
    if (n < 0 || n >= (int)sizeof text)
        return 0;
    std::memcpy(m_requestText, text, (size_t)n + 1);
    m_requestBuffer.clear();
    return Begin(u, false);
}
