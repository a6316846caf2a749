/*
 * Plays the game's online server on loopback HTTP and optional HTTPS listeners. Route sends each
 * request to the community pages, to the admin commands or to Handle, which checks the request's
 * form, decodes its blob, and takes the reply from a test's override or from Answer. Departures
 * from the expected form are collected in a log record, and most do not stop the request from
 * being answered. Handle and HandleAdmin share the log, holds, overrides, settings and store under
 * one mutex, and a condition variable wakes held requests and the thread waiting for shutdown.
 */
#include "OnlineService.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "CertMaker.h"

namespace onlinesvc {

// Handle only searches this list for the requested name, so the repeated entries make no
// difference there. Its six distinct names are the ones DefaultFeed has a text for; a name added
// here needs a feed there too, or it is served empty.
const char* const kFeedFiles[8] = {"kx10_en.xml", "kx10_fr.xml", "kx10_de.xml", "kx10_it.xml",
                                   "kx10_sp.xml", "kq10_ja.xml", "kx10_en.xml", "kx10_en.xml"};

namespace {

constexpr const char* kConfigPath = "/ope/ServerConfig.php";
constexpr const char* kServicePath = "/zidiv/service.php";
constexpr const char* kDownloadPath = "/zidiv/download.php";
constexpr const char* kFeedDir = "/rss/apple/";
// Limits only the copy of an answer kept in the log record; the client still receives the whole
// body.
constexpr size_t kAnswerLogLimit = 512;
constexpr size_t kInflateLimit = 64u << 20;  // 64 MiB: more is not a replay

// Set by the handlers on the listener's worker thread, so that the logger
// that runs after each exchange can tell requests the HTTP layer refused
// before any handler saw them.
thread_local bool t_handled = false;

// The multipart framing of the replay upload.
constexpr const char* kBoundaryHeader = "multipart/form-data; boundary=----BM_HTTP_POST_AVI";
// A delimiter line is two dashes plus the boundary announced in the header, hence six dashes here
// against four above. The text is rebuilt only for its length, from which Answer computes the
// Content-length an upload must announce.
std::string MultipartPrefix(const std::string& filename)
{
    return "------BM_HTTP_POST_AVI\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + filename +
           "\"\r\nContent-Type: video/avi\r\n\r\n";
}
constexpr const char* kMultipartSuffix = "\r\n------BM_HTTP_POST_AVI--\r\n";

// Printable ASCII stays; everything else (and the backslash) becomes \xNN,
// so that a record stays on one line.
std::string Escape(const std::string& s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

// cpp-httplib adds these entries to the request's headers itself. They did not come from the
// client, and Handle would report them as unexpected headers if they stayed in the record.
bool IsPseudoHeader(const std::string& name)
{
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

// Inflates a whole zlib stream; false when the stream is broken, ends early,
// is followed by more bytes, or would exceed `limit` bytes.
bool InflateAll(const std::string& in, size_t limit, std::string& out, std::string& why)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        why = "inflateInit failed";
        return false;
    }
    // The cast is needed because zlib declares next_in without const; inflate does not write to
    // its input.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    out.clear();
    char buf[65536];
    int rc = Z_OK;
    // Each pass yields up to 64 KiB. inflate returns Z_OK while it makes progress, so the loop
    // ends at the end of the stream or at an error, including the Z_BUF_ERROR of a stream that is
    // cut short.
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buf, sizeof buf - zs.avail_out);
        // Checked after every piece, so a small input that expands enormously is stopped at most
        // one buffer past the limit instead of filling memory.
        if (out.size() > limit) {
            why = "the stream inflates to more than " + std::to_string(limit) + " bytes";
            inflateEnd(&zs);
            return false;
        }
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            break;
        }
    }
    const size_t left = zs.avail_in;
    inflateEnd(&zs);
    // Tested before the left-over bytes, which mean something only once the stream has ended
    // properly.
    if (rc != Z_STREAM_END) {
        why = "the zlib stream is broken or ends early (" + std::to_string(rc) + ")";
        return false;
    }
    if (left != 0) {
        why = std::to_string(left) + " bytes follow the end of the zlib stream";
        return false;
    }
    return true;
}

// Texts are inserted as they are, so titles and channel names must already be valid UTF-8 with XML
// special characters escaped. All languages share the same descriptions and dates; only the
// titles, the channel and the language code differ.
std::string MakeFeed(const char* lang, const char* channel, const char* const titles[3])
{
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rss version=\"2.0\">\n<channel>\n";
    x += std::string("<title>") + channel + "</title>\n<link>http://127.0.0.1/news/" + lang +
         "</link>\n<description>Tolvane 2011 (" + lang + ")</description>\n<language>" + lang + "</language>\n";
    // Escaped once more than plain text: after XML parsing the first one reads as HTML with a b
    // element and "&amp;", so a reader also has to deal with markup inside a description.
    static const char* const descriptions[3] = {
        "&lt;b&gt;Goal&lt;/b&gt; of the month &amp;amp; more",
        "Home &lt;br/&gt; and away &lt;i&gt;kits&lt;/i&gt;",
        "Season 2 of the online league starts now.",
    };
    static const char* const dates[3] = {"Mon, 14 Dec 2026 09:00:00 GMT", "Sun, 13 Dec 2026 18:30:00 GMT",
                                         "Sat, 12 Dec 2026 12:00:00 GMT"};
    for (int k = 0; k < 3; ++k) {
        x += std::string("<item>\n<title>") + titles[k] + "</title>\n<description>" + descriptions[k] +
             "</description>\n<link>http://127.0.0.1/news/" + lang + "/" + std::to_string(k + 1) +
             "</link>\n<pubDate>" + dates[k] + "</pubDate>\n</item>\n";
    }
    x += "</channel>\n</rss>\n";
    return x;
}

// The name's suffix is not always the language code: the "sp" file carries the language "es".
// Non-ASCII letters are spelled as UTF-8 bytes, and a hex escape also swallows hex digits that
// follow it, so take care when a title is edited. An unknown name gives an empty string.
std::string DefaultFeed(const std::string& name)
{
    static const char* const en[3] = {"Cup final this weekend", "New kits available", "Online league season 2 starts"};
    static const char* const fr[3] = {"Finale de la coupe ce week-end", "Nouveaux maillots disponibles",
                                      "La saison 2 de la ligue en ligne commence"};
    static const char* const de[3] = {"Pokalfinale an diesem Wochenende", "Neue Trikots erh\xC3\xA4ltlich",
                                      "Saison 2 der Online-Liga beginnt"};
    static const char* const it[3] = {"Finale di coppa questo fine settimana", "Nuove maglie disponibili",
                                      "Al via la stagione 2 della lega online"};
    static const char* const sp[3] = {"Final de copa este fin de semana", "Nuevas equipaciones disponibles",
                                      "Empieza la temporada 2 de la liga online"};
    static const char* const ja[3] = {
        "\xE4\xBB\x8A\xE9\x80\xB1\xE6\x9C\xAB\xE3\x81\xAF\xE3\x82\xAB\xE3\x83\x83\xE3\x83\x97\xE6\xB1\xBA\xE5\x8B\x9D",
        "\xE6\x96\xB0\xE3\x81\x97\xE3\x81\x84\xE3\x83\xA6\xE3\x83\x8B\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xBC\xE3\x83\xA0",
        "\xE3\x82\xAA\xE3\x83\xB3\xE3\x83\xA9\xE3\x82\xA4\xE3\x83\xB3\xE3\x83\xAA\xE3\x83\xBC\xE3\x82\xB0 2"};
    if (name == "kx10_en.xml") return MakeFeed("en", "Tolvane 2011 news", en);
    if (name == "kx10_fr.xml") return MakeFeed("fr", "Tolvane 2011 actualit\xC3\xA9s", fr);
    if (name == "kx10_de.xml") return MakeFeed("de", "Tolvane 2011 Neuigkeiten", de);
    if (name == "kx10_it.xml") return MakeFeed("it", "Tolvane 2011 notizie", it);
    if (name == "kx10_sp.xml") return MakeFeed("es", "Tolvane 2011 noticias", sp);
    if (name == "kq10_ja.xml") return MakeFeed("ja", "Tolvane 2011 \xE3\x83\x8B\xE3\x83\xA5\xE3\x83\xBC\xE3\x82\xB9", ja);
    return std::string();
}

// Bytes 0..n-1 of the pattern the admin paths make for "size=n".
std::string PatternBytes(size_t n)
{
    std::string s(n, '\0');
    for (size_t k = 0; k < n; ++k) {
        // Starts 7, 138, 13 (2 * 131 + 7 = 269, less 256). As 131 is odd, each run of 256 bytes
        // holds every value once and then repeats, so a shifted or missing piece shows up in a
        // comparison.
        s[k] = static_cast<char>((k * 131u + 7u) & 0xFFu);
    }
    return s;
}

// std::stoll reads leading digits and ignores what follows, so "12x" gives 12. Text without a
// number, or a number out of range, throws and gives the fallback, just as a missing parameter
// does.
long long ParamInt(const httplib::Request& req, const char* key, long long fallback)
{
    if (!req.has_param(key)) {
        return fallback;
    }
    try {
        return std::stoll(req.get_param_value(key));
    } catch (...) {
        return fallback;
    }
}

}  // namespace

// codec_ reads options_, not the parameter that was moved from, so options_ has to be declared
// before codec_ in the class: members are initialised in declaration order.
OnlineService::OnlineService(ServiceOptions options) : options_(std::move(options)), codec_(options_.alphabet) {}

OnlineService::~OnlineService()
{
    Stop();
}

// Checks the options, opens the store, makes the certificates, binds the ports, starts the threads
// and finally writes the port file. A failure leaves its reason in `why`. When the port file is
// what fails, the threads are already running, and Stop, which the destructor also calls, ends
// them.
bool OnlineService::Start(std::string& why)
{
    if (!codec_.Valid()) {
        why = "the alphabet must hold 64 distinct characters";
        return false;
    }
    if (!store_.Open(options_.database, why)) {
        return false;
    }
    http_ = std::make_unique<httplib::Server>();
    // A negative port turns HTTPS off, 0 takes any free port, and a positive number asks for
    // exactly that port.
    if (options_.httpsPort >= 0) {
        if (options_.certDir.empty()) {
            why = "HTTPS needs --cert-dir";
            return false;
        }
        CertFiles certs;
        if (!MakeTestCertificates(options_.certDir, certs, why)) {
            return false;
        }
        caFile_ = certs.caCert;
        // The listener loads both files here, so they have to be on disk by now.
        auto tls = std::make_unique<httplib::SSLServer>(certs.serverCert.c_str(), certs.serverKey.c_str());
        if (!tls->is_valid()) {
            why = "the HTTPS listener cannot use the certificate";
            return false;
        }
        https_ = std::move(tls);
    }
    Route(*http_, "http");
    // Binding happens on this thread, before any listening starts, so that a port in use is
    // reported to the caller and the real port number is known to the handlers and the port file.
    httpPort_ = options_.httpPort > 0 ? (http_->bind_to_port("127.0.0.1", options_.httpPort) ? options_.httpPort : -1)
                                      : http_->bind_to_any_port("127.0.0.1");
    if (httpPort_ <= 0) {
        why = "cannot bind the HTTP listener";
        return false;
    }
    if (https_) {
        Route(*https_, "https");
        httpsPort_ = options_.httpsPort > 0
                         ? (https_->bind_to_port("127.0.0.1", options_.httpsPort) ? options_.httpsPort : -1)
                         : https_->bind_to_any_port("127.0.0.1");
        if (httpsPort_ <= 0) {
            why = "cannot bind the HTTPS listener";
            return false;
        }
    } else {
        httpsPort_ = -1;
    }
    // Both port numbers are final before the threads start; the handlers read them and nothing
    // changes them afterwards.
    httpThread_ = std::thread([this] { http_->listen_after_bind(); });
    if (https_) {
        httpsThread_ = std::thread([this] { https_->listen_after_bind(); });
    }
    if (!options_.portFile.empty()) {
        // Written under another name and renamed, so that a reader never sees half a file.
        const std::string tmp = options_.portFile + ".tmp";
        {
            // The inner block closes the stream, which flushes it before the rename. With HTTPS
            // off the file says https=-1 and an empty ca.
            std::ofstream f(tmp, std::ios::trunc);
            f << "http=" << httpPort_ << "\nhttps=" << httpsPort_ << "\nca=" << caFile_ << "\n";
        }
        if (std::rename(tmp.c_str(), options_.portFile.c_str()) != 0) {
            why = "cannot write " + options_.portFile;
            return false;
        }
    }
    return true;
}

// The flag is set and announced first, because a request blocked in WaitWhileHeld keeps its worker
// busy and the join below would wait for it forever. Calling it twice does no harm: finished
// threads are no longer joinable. It must not run on a handler's thread, which would end up
// waiting for itself.
void OnlineService::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (http_) {
        http_->stop();
    }
    if (https_) {
        https_->stop();
    }
    if (httpThread_.joinable()) {
        httpThread_.join();
    }
    if (httpsThread_.joinable()) {
        httpsThread_.join();
    }
}

// Only raises the flag: the owner wakes from WaitForStop and held requests go on, but the
// listeners keep serving until Stop is called.
void OnlineService::RequestStop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

void OnlineService::WaitForStop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The condition is tested before sleeping, so a stop requested earlier returns at once and is
    // not missed.
    changed_.wait(lock, [this] { return stopping_; });
}

void OnlineService::Route(httplib::Server& server, const std::string& listener)
{
    // One request per connection, as the game's client expects (it reads
    // until the server closes).
    server.set_keep_alive_max_count(1);
    // 64 MiB, the same figure as the inflate limit. A larger body is refused by the HTTP layer, so
    // no handler runs and the logger below makes the record.
    server.set_payload_max_length(64u << 20);
    auto handler = [this, listener](const httplib::Request& req, httplib::Response& res) {
        t_handled = true;
        // The community test comes first because its admin paths also begin with "/_test/"; the
        // other way round HandleAdmin would answer them with 404.
        if (CommunityPages::Serves(req.path)) {
            community_.Handle(req, res, listener);
        } else if (req.path.rfind("/_test/", 0) == 0) {
            HandleAdmin(req, res);
        } else {
            Handle(req, res, listener);
        }
    };
    // Methods the game does not use are routed as well, so that Handle can record them as faults
    // with all their details.
    server.Get(".*", handler);
    server.Post(".*", handler);
    server.Put(".*", handler);
    server.Delete(".*", handler);
    server.Options(".*", handler);
    server.Patch(".*", handler);
    server.set_logger([this, listener](const httplib::Request& req, const httplib::Response& res) {
        // Handle writes its own record, so this one is made only when no handler ran.
        if (!t_handled) {
            LogRecord rec;
            rec.listener = listener;
            rec.method = req.method;
            rec.target = req.target;
            rec.version = req.version;
            rec.status = res.status;
            rec.errors.push_back("the HTTP layer refused the request (status " + std::to_string(res.status) + ")");
            std::lock_guard<std::mutex> lock(mutex_);
            rec.seq = nextSeq_++;
            log_.push_back(std::move(rec));
        }
        // The worker thread goes on to serve other connections, so the flag has to be lowered for
        // the next exchange.
        t_handled = false;
    });
}

// The caller holds the mutex. The wait gives it up, so other requests and the admin command that
// releases this one can run, and takes it back before returning. State looked up before the call
// may therefore have changed after it. A key is "rss" or a function number in decimal, such as
// "15".
void OnlineService::WaitWhileHeld(std::unique_lock<std::mutex>& lock, const std::string& key)
{
    auto released = [this, &key] {
        auto it = holds_.find(key);
        return stopping_ || it == holds_.end() || !it->second;
    };
    if (released()) {
        return;
    }
    // Counts only requests that really block; the admin command "held" reports it, so a test can
    // tell when its request has arrived and is waiting.
    ++waiting_;
    changed_.wait(lock, released);
    --waiting_;
}

// Works in two stages: first the request line and headers are checked on local data alone, then,
// under the mutex, the request is numbered, decoded and answered. Faults go into rec.errors and
// the work continues, so that one request can report several. The status differs from 200 only for
// an unknown feed, a request without a usable function number, or an override that sets it.
void OnlineService::Handle(const httplib::Request& req, httplib::Response& res, const std::string& listener)
{
    LogRecord rec;
    rec.listener = listener;
    rec.method = req.method;
    rec.target = req.target;
    rec.version = req.version;
    for (const auto& h : req.headers) {
        if (!IsPseudoHeader(h.first)) {
            rec.headers.push_back(h);
        }
    }
    rec.bodyLength = req.body.size();
    // The HTTP layer splits a multipart body into parts, so the upload's data is counted here. The
    // figure covers the parts' contents, without the framing around them.
    for (const auto& f : req.files) {
        rec.bodyLength += f.second.content.size();
    }
    auto& errors = rec.errors;

    if (req.version != "HTTP/1.1") {
        errors.push_back("version " + req.version + ", not HTTP/1.1");
    }

    // The game's client writes the whole URL into the request line.
    const std::string scheme = listener + "://";
    std::string authority;
    std::string rest = req.target;
    if (rest.rfind(scheme, 0) == 0) {
        const size_t slash = rest.find('/', scheme.size());
        authority = rest.substr(scheme.size(), slash == std::string::npos ? std::string::npos : slash - scheme.size());
        rest = slash == std::string::npos ? std::string("/") : rest.substr(slash);
    } else {
        errors.push_back("the request line does not carry the whole " + listener + " URL");
    }
    const size_t qmark = rest.find('?');
    const std::string path = rest.substr(0, qmark);
    rec.query = qmark == std::string::npos ? std::string() : rest.substr(qmark + 1);
    const bool hasQuery = qmark != std::string::npos;

    // Headers: the GET forms send Host alone.
    const auto hostCount = std::count_if(rec.headers.begin(), rec.headers.end(),
                                         [](const auto& h) { return h.first == "Host"; });
    // The count compares the spelling exactly, while get_header_value ignores case, so a header
    // written "host" counts as missing here.
    if (hostCount != 1) {
        errors.push_back("expected one Host header, found " + std::to_string(hostCount));
    } else if (!authority.empty() && req.get_header_value("Host") != authority) {
        errors.push_back("Host \"" + req.get_header_value("Host") + "\" is not the URL's host \"" + authority + "\"");
    }
    const bool isPost = req.method == "POST";
    if (req.method != "GET" && !isPost) {
        errors.push_back("method " + req.method);
    }
    if (!isPost) {
        for (const auto& h : rec.headers) {
            if (h.first != "Host") {
                errors.push_back("unexpected header " + h.first);
            }
        }
        if (!req.body.empty()) {
            errors.push_back("a GET request with a body");
        }
    } else {
        // A POST must carry these four headers with these exact values, besides Host and
        // Content-length. Both directions are checked below: headers that do not belong, and
        // headers that are absent.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"Accept", "*/*"},
            {"Content-Type", kBoundaryHeader},
            {"Proxy-Connection", "Keep-Alive"},
            {"Pragma", "no-cache"},
        };
        for (const auto& h : rec.headers) {
            // Host was checked above, and the value of Content-length is compared in Answer, where
            // the uploaded part is known. Names are matched with their case, so "Content-Length"
            // is reported twice: as unexpected and as a missing "Content-length".
            if (h.first == "Host" || h.first == "Content-length") {
                continue;
            }
            auto it = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == h.first; });
            if (it == expected.end()) {
                errors.push_back("unexpected header " + h.first);
            } else if (h.second != it->second) {
                errors.push_back("header " + h.first + ": \"" + h.second + "\" where \"" + it->second + "\" belongs");
            }
        }
        for (const auto& e : expected) {
            if (!std::any_of(rec.headers.begin(), rec.headers.end(), [&](const auto& h) { return h.first == e.first; })) {
                errors.push_back("header " + e.first + " missing");
            }
        }
        if (!std::any_of(rec.headers.begin(), rec.headers.end(), [](const auto& h) { return h.first == "Content-length"; })) {
            errors.push_back("header Content-length missing (spelled so)");
        }
    }

    // From here on shared state is used. The mutex stays held until the record is stored, except
    // while the request waits on a hold, so requests from both listeners are answered one at a
    // time.
    std::unique_lock<std::mutex> lock(mutex_);
    // Numbered on arrival but appended to the log when answered; a held request can therefore
    // stand in the log after requests with higher numbers.
    rec.seq = nextSeq_++;
    std::string body;
    std::string contentType = "text/plain";
    int status = 200;

    if (path.rfind(kFeedDir, 0) == 0) {
        // The news feed: a plain GET of the feed's URL.
        const std::string name = path.substr(std::char_traits<char>::length(kFeedDir));
        if (hasQuery) {
            errors.push_back("a feed request with a query");
        }
        if (isPost) {
            errors.push_back("a feed request sent as POST");
        }
        if (std::find(std::begin(kFeedFiles), std::end(kFeedFiles), name) == std::end(kFeedFiles)) {
            errors.push_back("no feed " + name);
            status = 404;
            body = "<html><body>not found</body></html>";
            contentType = "text/html";
        } else {
            // One key holds all the feeds. The override is looked up after the wait, so a test can
            // hold a request, set its answer and then release it.
            WaitWhileHeld(lock, "rss");
            auto ov = overrides_.find("rss");
            if (ov != overrides_.end()) {
                status = ov->second.status;
                body = ov->second.body;
                contentType = ov->second.contentType.empty() ? "text/xml" : ov->second.contentType;
                // A count of 2 serves the override twice and then removes it. Zero or a negative
                // count is never reduced, so such an override stays until it is cleared or the
                // state is reset. The fields were copied above, so the entry can go.
                if (ov->second.remaining > 0 && --ov->second.remaining == 0) {
                    overrides_.erase(ov);
                }
            } else {
                body = FeedFor(name);
                contentType = "text/xml";
            }
        }
    } else {
        const bool configPath = path == kConfigPath;
        // An unknown path is recorded but still decoded and answered by its function number, which
        // keeps the rest of the request visible in the log.
        if (!configPath && path != kServicePath && path != kDownloadPath) {
            errors.push_back("unknown path " + path);
        }
        // The query: "b=" and the blob, then "&v=" and the server's version
        // except on the configuration request.
        std::string blob;
        std::string q = rec.query;
        // Without "b=" the blob stays empty. Decode accepts that as no bytes, so ParseRequestText
        // is given an empty text.
        if (!hasQuery || q.rfind("b=", 0) != 0) {
            errors.push_back("the query does not start with b=");
        } else {
            q = q.substr(2);
            const size_t amp = q.find('&');
            // For "b=BB&v=5" the blob is "BB" and the rest "&v=5". The rest must match the whole
            // expected text, so additional parameters after the version are faults too.
            blob = q.substr(0, amp);
            const std::string after = amp == std::string::npos ? std::string() : q.substr(amp);
            const std::string wantVersion = "&v=" + options_.phpVersion;
            if (configPath && !after.empty()) {
                errors.push_back("the configuration query carries more than b: \"" + after + "\"");
            } else if (!configPath && after != wantVersion) {
                errors.push_back("the query ends in \"" + after + "\" where \"" + wantVersion + "\" belongs");
            }
        }
        std::string why;
        auto text = codec_.Decode(blob, &why);
        RequestText parsed;
        if (!text) {
            errors.push_back("the blob cannot be decoded: " + why);
        } else {
            rec.text = *text;
            if (ParseRequestText(*text, parsed, errors)) {
                rec.function = parsed.Id();
                CheckContext ctx;
                ctx.ggi = options_.ggi;
                // A "ggi" setting made by a test replaces the option for this check; text that is
                // not a number counts as 0.
                if (settings_.count("ggi")) {
                    ctx.ggi = std::strtoul(settings_["ggi"].c_str(), nullptr, 10);
                }
                CheckRequestPairs(parsed, ctx, errors);
                // With "plain_passwords" set to "refuse", a password over plain
                // HTTP is a fault (the game sends them only over TLS unless a
                // developer setting allows it).
                const bool carriesPassword = (rec.function == 15 || rec.function == 11) ? parsed.Get("p") != nullptr
                                                                                         : parsed.Get("gp") != nullptr;
                // Functions 11 and 15 carry the password in p. Elsewhere p has other uses, a file
                // name in 5 and a flag in 105, so for those the presence of gp decides.
                auto plain = settings_.find("plain_passwords");
                if (listener == "http" && carriesPassword && plain != settings_.end() && plain->second == "refuse") {
                    errors.push_back("a password sent over plain http");
                }
                const int id = parsed.Id();
                // Function 1 belongs to the configuration path, 5 to the download path, and all
                // the others to the service path.
                const char* want = id == 1 ? kConfigPath : id == 5 ? kDownloadPath : kServicePath;
                if (path != want) {
                    errors.push_back("function " + std::to_string(id) + " sent to " + path + " instead of " + want);
                }
                // Only 106, which delivers the replay data, is sent as POST; the comparison
                // catches both a 106 sent otherwise and another function sent as POST.
                if ((id == 106) != isPost) {
                    errors.push_back("function " + std::to_string(id) + " sent by " + req.method);
                }
                // The GET forms fill a 1,024-byte request text (its NUL included).
                if (!isPost) {
                    const size_t length = req.method.size() + 1 + req.target.size() + 11 + 6 +
                                          req.get_header_value("Host").size() + 4;
                    if (length > 1023) {
                        errors.push_back("the GET request has " + std::to_string(length) +
                                         " bytes; the client's request text holds 1,023");
                    }
                }
            }
        }
        if (rec.function >= 0) {
            const std::string key = std::to_string(rec.function);
            WaitWhileHeld(lock, key);
            auto ov = overrides_.find(key);
            // An override replaces Answer altogether, so its side effects do not happen either: an
            // overridden login creates no user and gives out no token.
            if (ov != overrides_.end()) {
                status = ov->second.status;
                body = ov->second.body;
                // Without a type of its own the override stays text/plain, whereas one for a feed
                // falls back to text/xml.
                if (!ov->second.contentType.empty()) {
                    contentType = ov->second.contentType;
                }
                if (ov->second.remaining > 0 && --ov->second.remaining == 0) {
                    overrides_.erase(ov);
                }
            } else {
                body = Answer(req, rec, parsed, listener, status, contentType);
            }
        } else {
            status = 400;
            body = "<html><body>bad request</body></html>";
            contentType = "text/html";
        }
    }
    rec.status = status;
    rec.answer = body.substr(0, kAnswerLogLimit);
    for (const auto& e : errors) {
        std::fprintf(stderr, "online service: request %d: %s\n", rec.seq, e.c_str());
    }
    // errors refers into rec, so neither may be used after this move; the status, body and type
    // sent below are separate locals.
    log_.push_back(std::move(rec));
    // Released before the response is filled, which needs no shared state.
    lock.unlock();
    res.status = status;
    res.set_content(body, contentType.c_str());
}

// Tells the client where the other paths are. The scheme is that of the listener asked, unless the
// setting "urls" names http or https, and the port is that of the chosen listener. The caller
// holds the mutex, as settings_ is read here.
std::string OnlineService::ConfigAnswer(const httplib::Request& req, const std::string& listener)
{
    std::string scheme = listener;
    auto it = settings_.find("urls");
    if (it != settings_.end() && (it->second == "http" || it->second == "https")) {
        scheme = it->second;
    }
    std::string host = req.get_header_value("Host");
    const size_t colon = host.find(':');
    if (host.empty() || (host.rfind("127.0.0.1", 0) != 0 && host.rfind("localhost", 0) != 0)) {
        host = "127.0.0.1";
    } else if (colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    const int port = scheme == "https" ? httpsPort_ : httpPort_;
    const std::string base = scheme + "://" + host + ":" + std::to_string(port);
    const std::string version = settings_.count("latest") ? settings_["latest"] : std::string("1.1.0");
    return "f|1|r|s|ZidivURL|" + base + kServicePath + "|type|1|ZDPHPVerNo|" + options_.phpVersion +
           "|ZidivDWURL|" + base + kDownloadPath + "|ZIdivMPURL|" + base + "/zidiv/mp.php|ChatServer|" + host +
           "|ChatDomain|localhost|ChatRoomDomain|conference.localhost|min|1.0.0|latest|" + version + "|configured|1|";
}

std::string OnlineService::FeedFor(const std::string& name)
{
    // A feed given by a test wins even when it is empty, which lets a test serve an empty
    // document.
    auto it = feeds_.find(name);
    return it != feeds_.end() ? it->second : DefaultFeed(name);
}

// Runs with the mutex held and returns the body for one function; status and type are changed
// through the references. Most replies begin with the request's own marker and number, so a
// request with marker f and number 7 gets "f|7|r|", followed by "s|" and values or "e|" and a
// code. Suspicious values are added to rec.errors, and the reply can still be a success.
std::string OnlineService::Answer(const httplib::Request& req, LogRecord& rec, const RequestText& text,
                                  const std::string& listener, int& status, std::string& contentType)
{
    auto& errors = rec.errors;
    const int id = text.Id();
    const std::string head = std::string(1, text.marker) + "|" + std::to_string(text.number) + "|r|";
    // A missing key and an empty value look the same through this helper; where the difference
    // matters, text.Get is asked directly.
    auto value = [&text](const char* key) {
        const std::string* v = text.Get(key);
        return v ? *v : std::string();
    };
    // Gives the user only when u is a number, belongs to a known user and that user is logged in.
    // Otherwise it records the fault, and the callers answer with code 68.
    auto loggedInUser = [&](const char* what) -> std::optional<User> {
        long long uid = 0;
        std::optional<User> user;
        if (IsDecimalInt(value("u"), &uid)) {
            user = store_.FindUserById(uid);
        }
        if (!user || !user->loggedIn) {
            errors.push_back(std::string(what) + " for user id \"" + value("u") + "\", who is not logged in");
            return std::nullopt;
        }
        return user;
    };
    status = 200;
    switch (id) {
    case 1:
        return ConfigAnswer(req, listener);
    case 5: {
        auto want = settings_.find("download_user");
        if (want != settings_.end() && value("u") != want->second) {
            errors.push_back("the download credential is not the configured one");
        }
        // These replies carry no marker or number, unlike the others. The file's bytes follow "s|"
        // unescaped and may contain '|', so they run to the end of the body.
        auto file = store_.GetFile(value("p"));
        if (!file) {
            return "e|44|";
        }
        contentType = "application/octet-stream";
        return "s|" + *file;
    }
    case 11: {
        if (store_.FindUserByName(value("u"))) {
            // A taken name is refused together with a proposal: its first 14 characters and a "1",
            // at most 15 in all. "alice" gives "alice1".
            return head + "e|48|u|" + value("u").substr(0, 14) + "1|";
        }
        const int64_t uid = store_.CreateUser(value("u"), value("p"), std::string());
        return head + "s|u|" + std::to_string(uid) + "|";
    }
    case 15: {
        const std::string name = value("u");
        auto user = store_.FindUserByName(name);
        // A login under an unknown name creates the account with the password it brings, so a test
        // need not register first. The user is fetched again because CreateUser returns only the
        // id.
        if (!user) {
            store_.CreateUser(name, value("p"), value("l"));
            user = store_.FindUserByName(name);
        }
        if (!user) {
            return head + "e|2|";
        }
        if (user->password != value("p")) {
            return head + "e|67|";
        }
        // Compared before SetLogin is given the new token, as t should repeat the one from the
        // previous login. A mismatch is recorded, but the login goes on; a login without t is not
        // checked.
        if (text.Get("t") && value("t") != std::to_string(user->token)) {
            errors.push_back("the login carries t " + value("t") + "; the last login answer to " + name + " gave " +
                             std::to_string(user->token));
        }
        const int64_t token = nextToken_++;
        store_.SetLogin(user->id, token, true, value("l"));
        return head + "s|u|" + std::to_string(user->id) + "|t|" + std::to_string(token) + "|un|" + name + "|n|" + name +
               "|gct|0|";
    }
    case 16: {
        auto user = loggedInUser("keep-alive");
        if (!user) {
            return head + "e|68|";
        }
        store_.CountKeepAlive(user->id);
        return head + "s|t|" + std::to_string(user->token) + "|";
    }
    case 17: {
        auto user = loggedInUser("logout");
        if (!user) {
            return head + "e|68|";
        }
        store_.SetLoggedIn(user->id, false);
        return head + "s|";
    }
    case 83:
        return head + "s|127.0.0.1|2195|127.0.0.1|2196|/push/cert.pem|/push/key.pem|push|";
    case 95:
        return head + "s|" + std::to_string(options_.ggi) + "^1^Tolvane 2011|";
    case 104:
        return head + "s|1|";
    case 107:
    case 108:
        return head + "s|127.0.0.1|" + std::to_string(httpPort_) + "|";
    // Announces an upload and stores its description. The vid in the reply ties it to function
    // 106, which brings the data.
    case 105: {
        Upload up;
        up.user = value("u");
        up.account = value("gu");
        up.title = value("l");
        up.description = value("vc");
        up.p = value("p") == "1";
        up.pt = value("pt") == "1";
        up.v = value("v");
        up.password = value("gp");
        if (up.pt) {
            // The password was combined with the account name byte by byte
            // and then encoded like a request.
            std::string why;
            auto bytes = codec_.Decode(value("gp"), &why);
            if (!bytes || up.account.empty()) {
                errors.push_back("gp is not an encoded scrambled password: " + why);
            } else {
                // The account name is repeated as the key: for "ab" and three bytes the keys are
                // a, b, a. XOR undoes itself: 0x70 with 'a' (0x61) is 0x11, and 0x11 with 0x61 is
                // 0x70 again. The empty name was excluded above because the remainder by its size
                // would divide by zero.
                for (size_t k = 0; k < bytes->size(); ++k) {
                    (*bytes)[k] = static_cast<char>((*bytes)[k] ^ up.account[k % up.account.size()]);
                }
                up.password = *bytes;
            }
        }
        const int64_t vid = store_.AddUpload(up);
        return head + "s|vid|" + std::to_string(vid) + "|";
    }
    case 106: {
        long long vid = 0;
        std::optional<Upload> up;
        if (IsDecimalInt(value("vid"), &vid)) {
            up = store_.FindUpload(vid);
        }
        // Data is accepted only for a vid that function 105 gave out earlier, so the two requests
        // have to come in that order.
        if (!up) {
            errors.push_back("video data for the unknown video id \"" + value("vid") + "\"");
            return head + "e|2|";
        }
        if (req.files.size() != 1 || !req.has_file("file")) {
            errors.push_back("the upload does not carry exactly one part named file");
            return head + "e|3|";
        }
        const auto file = req.get_file_value("file");
        if (file.filename != value("vid")) {
            errors.push_back("the part's filename \"" + file.filename + "\" is not the video id " + value("vid"));
        }
        if (file.content_type != "video/avi") {
            errors.push_back("the part's type is \"" + file.content_type + "\", not video/avi");
        }
        // For the filename "7" and 100 data bytes this is 110 bytes of prefix, 100 of data and 28
        // of suffix: 238. It uses the filename actually received, so a wrong name is reported
        // once, above, and does not upset the length as well.
        const size_t expected =
            MultipartPrefix(file.filename).size() + file.content.size() + std::char_traits<char>::length(kMultipartSuffix);
        const std::string announced = req.get_header_value("Content-length");
        if (announced != std::to_string(expected)) {
            errors.push_back("Content-length " + announced + " where the framing of " +
                             std::to_string(file.content.size()) + " data bytes gives " + std::to_string(expected));
        }
        // The packed replay: its length (4 bytes, most significant first),
        // then its zlib stream.
        Upload d;
        d.packed = file.content;
        if (d.packed.size() < 4) {
            d.problem = "fewer than 4 bytes";
        } else {
            const auto* b = reinterpret_cast<const unsigned char*>(d.packed.data());
            // The bytes 00 00 10 00 mean 4096. The first byte is widened before the shift, so that
            // a length of 2 GiB or more does not turn negative.
            d.declaredLength = (static_cast<int64_t>(b[0]) << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
            std::string why;
            if (!InflateAll(d.packed.substr(4), kInflateLimit, d.data, why)) {
                d.problem = why;
            } else if (static_cast<int64_t>(d.data.size()) != d.declaredLength) {
                d.problem = "the stream inflates to " + std::to_string(d.data.size()) + " bytes, the header says " +
                            std::to_string(d.declaredLength);
            } else {
                std::string inner;
                // The data may itself be a zlib stream. If it is, its contents are kept too; if
                // not, inner stays empty and this is no fault.
                if (InflateAll(d.data, kInflateLimit, inner, why)) {
                    d.inner = inner;
                }
            }
        }
        if (!d.problem.empty()) {
            errors.push_back("the packed replay cannot be read: " + d.problem);
        }
        // Stored even when the replay cannot be read, so a test can look at the packed bytes and
        // the problem.
        store_.StoreUploadData(vid, d);
        return d.problem.empty() ? head + "s|" : head + "e|4|";
    }
    case 601: {
        auto user = loggedInUser("a league result");
        if (!user) {
            return head + "e|68|";
        }
        long long team = 0;
        long long score = 0;
        IsDecimalInt(value("tid"), &team);
        IsDecimalInt(value("s"), &score);
        // Only recorded as a fault; the result is stored all the same.
        if (team > 65535) {
            errors.push_back("tid " + value("tid") + " is not a team number");
        }
        store_.AddScore(user->id, static_cast<int>(team), value("tname"), score);
        int rank = 0;
        // Read after the result was added, so the rank reflects it; it stays 0 when the user is
        // not in the ranking.
        for (const auto& e : store_.Ranking()) {
            if (e.userId == user->id) {
                rank = e.rank;
            }
        }
        return head + "s|r|" + std::to_string(rank) + "|";
    }
    // Replies with the asking user's own entry, or "n|" if there is none, followed by one page of
    // the ranking. The own entry is searched in the same list as the page, so it obeys the same
    // team and country arguments.
    case 612: {
        long long first = 1;
        long long team = -1;
        IsDecimalInt(value("x"), &first);
        if (text.Get("tid")) {
            IsDecimalInt(value("tid"), &team);
        }
        const auto ranking = store_.Ranking(static_cast<int>(team), value("country"));
        auto entry = [](const RankEntry& e) {
            return std::to_string(e.rank) + "|" + e.name + "|" + std::to_string(e.score) + "|" + std::to_string(e.team) +
                   "|" + e.teamName + "|" + e.country + "|";
        };
        std::string out = head + "s|";
        long long uid = 0;
        const RankEntry* own = nullptr;
        if (IsDecimalInt(value("u"), &uid)) {
            for (const auto& e : ranking) {
                if (e.userId == uid) {
                    // Points into ranking, which lives until the function returns.
                    own = &e;
                }
            }
        }
        out += own ? "y|" + entry(*own) : std::string("n|");
        // x is the first rank of the page (below 1: from the top); a page has 10.
        const size_t start = first < 1 ? 0 : static_cast<size_t>(first - 1);
        // x = 11 starts at index 10 and gives up to ten entries, ranks 11 to 20 in list order; a
        // start beyond the end gives none.
        for (size_t k = start; k < ranking.size() && k < start + 10; ++k) {
            out += entry(ranking[k]);
        }
        return out;
    }
    default:
        return head + "e|1|";
    }
}

// The caller holds the mutex. Request numbers are not restarted, so they stay unique across
// resets, while tokens begin at 1 again. The community pages lock their own mutex inside this one;
// they never take this one, so the two cannot block each other.
void OnlineService::ResetState()
{
    log_.clear();
    overrides_.clear();
    holds_.clear();
    feeds_.clear();
    settings_.clear();
    nextToken_ = 1;
    store_.Reset();
    community_.Reset();
    // The holds are gone, so requests waiting on them have to be woken to notice; they are then
    // answered from the fresh state and enter the new log.
    changed_.notify_all();
}

// Writes one block per request, from "request" to "end", with the fields request number, listener,
// method, function, status and body length in its first line. Escaping the client's text keeps it
// from breaking the line structure. The caller must hold the mutex.
std::string OnlineService::LogText() const
{
    std::string out;
    for (const auto& r : log_) {
        out += "request " + std::to_string(r.seq) + " " + r.listener + " " + r.method + " " + std::to_string(r.function) +
               " " + std::to_string(r.status) + " " + std::to_string(r.bodyLength) + "\n";
        out += "target " + Escape(r.target) + "\n";
        for (const auto& h : r.headers) {
            out += "header " + Escape(h.first) + ": " + Escape(h.second) + "\n";
        }
        out += "text " + Escape(r.text) + "\n";
        for (const auto& e : r.errors) {
            out += "error " + Escape(e) + "\n";
        }
        out += "answer " + Escape(r.answer) + "\n";
        out += "end\n";
    }
    return out;
}

// Leaves out requests without faults, so an empty text means that none was recorded since the last
// reset.
std::string OnlineService::ErrorsText() const
{
    std::string out;
    for (const auto& r : log_) {
        for (const auto& e : r.errors) {
            out += std::to_string(r.seq) + " " + Escape(e) + "\n";
        }
    }
    return out;
}

// Holds the mutex for the whole command. It can still arrive while a game request is held, since
// that request gives the mutex up while waiting. These requests are not entered in the log.
void OnlineService::HandleAdmin(const httplib::Request& req, httplib::Response& res)
{
    const std::string what = req.path.substr(7);
    std::unique_lock<std::mutex> lock(mutex_);
    auto text = [&res](const std::string& body) { res.set_content(body, "text/plain"); };
    // The key of the holds and overrides: a function number in decimal, or "rss" for the feeds.
    const std::string fn = req.has_param("fn") ? req.get_param_value("fn") : std::string();
    if (what == "ping") {
        text("ok http=" + std::to_string(httpPort_) + " https=" + std::to_string(httpsPort_) + "\n");
    } else if (what == "log") {
        text(LogText());
    } else if (what == "errors") {
        text(ErrorsText());
    } else if (what == "reset") {
        ResetState();
        text("ok\n");
    } else if (what == "quit") {
        // Set directly because RequestStop would lock the mutex a second time. The reply still
        // goes out, as the listeners run on until Stop.
        stopping_ = true;
        changed_.notify_all();
        text("ok\n");
    } else if (what == "answer" && !fn.empty()) {
        Override o;
        o.status = static_cast<int>(ParamInt(req, "status", 200));
        o.body = req.body;
        o.contentType = req.has_param("type") ? req.get_param_value("type") : std::string();
        // Without a count the override has no limit; see the countdown in Handle.
        o.remaining = static_cast<int>(ParamInt(req, "count", -1));
        if (req.has_param("clear")) {
            overrides_.erase(fn);
        } else {
            overrides_[fn] = o;
        }
        text("ok\n");
    } else if (what == "hold" && !fn.empty()) {
        holds_[fn] = true;
        text("ok\n");
    } else if (what == "held") {
        text(std::to_string(waiting_) + "\n");
    } else if (what == "release") {
        // Without fn every hold is released; otherwise just the one named.
        if (fn.empty()) {
            holds_.clear();
        } else {
            holds_.erase(fn);
        }
        changed_.notify_all();
        text("ok\n");
    } else if (what == "feed" && req.has_param("name")) {
        feeds_[req.get_param_value("name")] = req.body;
        text("ok\n");
    } else if (what == "set" && req.has_param("key")) {
        settings_[req.get_param_value("key")] = req.has_param("value") ? req.get_param_value("value") : std::string();
        text("ok\n");
    } else if (what == "user" && req.has_param("name")) {
        const std::string name = req.get_param_value("name");
        auto user = store_.FindUserByName(name);
        // An existing user is returned as it is: the password and country given here count only
        // when the user is created.
        const int64_t id = user ? user->id
                                : store_.CreateUser(name, req.has_param("password") ? req.get_param_value("password") : "",
                                                    req.has_param("country") ? req.get_param_value("country") : "");
        text(std::to_string(id) + "\n");
    } else if (what == "users") {
        std::string out;
        for (const auto& u : store_.Users()) {
            out += std::to_string(u.id) + " " + Escape(u.name) + " token=" + std::to_string(u.token) +
                   " loggedin=" + (u.loggedIn ? "1" : "0") + " logins=" + std::to_string(u.logins) +
                   " keepalives=" + std::to_string(u.keepAlives) + " country=" + Escape(u.country) + "\n";
        }
        text(out);
    } else if (what == "score" && req.has_param("user")) {
        // A result entered by a test, to fill the ranking.
        const std::string name = req.get_param_value("user");
        auto user = store_.FindUserByName(name);
        const int64_t id = user ? user->id
                                : store_.CreateUser(name, "", req.has_param("country") ? req.get_param_value("country") : "");
        store_.AddScore(id, static_cast<int>(ParamInt(req, "team", 0)),
                        req.has_param("tname") ? req.get_param_value("tname") : "Team", ParamInt(req, "score", 0));
        text("ok\n");
    } else if (what == "ranking") {
        std::string out;
        for (const auto& e : store_.Ranking()) {
            out += std::to_string(e.rank) + " " + std::to_string(e.userId) + " " + Escape(e.name) + " " +
                   std::to_string(e.score) + " " + std::to_string(e.team) + " " + Escape(e.teamName) + "\n";
        }
        text(out);
    } else if (what == "uploads") {
        std::string out;
        for (const auto& u : store_.Uploads()) {
            out += std::to_string(u.vid) + " user=" + Escape(u.user) + " account=" + Escape(u.account) +
                   " password=" + Escape(u.password) + " title=" + Escape(u.title) + " description=" +
                   Escape(u.description) + " p=" + std::to_string(u.p) + " pt=" + std::to_string(u.pt) +
                   " received=" + (u.received ? "1" : "0") + " declared=" + std::to_string(u.declaredLength) +
                   " packed=" + std::to_string(u.packed.size()) + " data=" + std::to_string(u.data.size()) +
                   " inner=" + std::to_string(u.inner.size()) + " problem=" + Escape(u.problem) + "\n";
        }
        text(out);
    } else if (what == "upload" && req.has_param("vid")) {
        auto up = store_.FindUpload(ParamInt(req, "vid", -1));
        const std::string part = req.has_param("part") ? req.get_param_value("part") : "data";
        if (!up) {
            res.status = 404;
        } else {
            // An unrecognised part name gives the inflated data, like the default.
            res.set_content(part == "packed" ? up->packed : part == "inner" ? up->inner : up->data,
                            "application/octet-stream");
        }
    } else if (what == "file" && req.has_param("name")) {
        const std::string name = req.get_param_value("name");
        if (req.method == "POST") {
            // With "size" the content is generated, so a test can set up a large file without
            // sending it; otherwise the request's body is stored.
            store_.SetFile(name, req.has_param("size") ? PatternBytes(static_cast<size_t>(ParamInt(req, "size", 0)))
                                                       : req.body);
            text("ok\n");
        } else {
            auto f = store_.GetFile(name);
            if (f) {
                res.set_content(*f, "application/octet-stream");
            } else {
                res.status = 404;
            }
        }
    } else if (what == "roster" && req.method == "POST") {
        const std::string archive =
            req.has_param("size") ? PatternBytes(static_cast<size_t>(ParamInt(req, "size", 0))) : req.body;
        store_.SetRoster(static_cast<int>(ParamInt(req, "version", 101)), static_cast<int>(ParamInt(req, "unlock", 0)),
                         archive);
        // Replies with the version file as the store now holds it, read after SetRoster.
        text(*store_.GetFile(kRosterVersionFile) + "\n");
    } else {
        // Also reached when a known command lacks its required parameter, for example "hold"
        // without fn.
        res.status = 404;
        text("unknown admin request " + what + "\n");
    }
}

}  // namespace onlinesvc
