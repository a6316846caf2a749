/*
 * Runs one news fetch at a time and keeps its result in a static feed that outlives the fetcher.
 * GetRSS empties the feed, then fills it from the debug file or starts a request; UpdateNet must
 * be called repeatedly to move that request on. Update waits for the answer, the timeout or an
 * error, and each of these ends by setting m_finished. UpdateNet deletes the fetcher only after
 * Update has returned, as the callbacks run inside the object itself.
 */
#include "src/Online/RSSUtility.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "src/Online/OnlineSettings.h"
#include "src/Online/XPApi.h"

// The last two indexes repeat the path of entry 0.
const char* const kRSSURL[8] = {
    "/rss/apple/kx10_en.xml", "/rss/apple/kx10_fr.xml", "/rss/apple/kx10_de.xml", "/rss/apple/kx10_it.xml",
    "/rss/apple/kx10_sp.xml", "/rss/apple/kq10_ja.xml", "/rss/apple/kx10_en.xml", "/rss/apple/kx10_en.xml",
};

std::unique_ptr<kx_rss> CRSSUtility::m_rss;
int CRSSUtility::m_nRSSType = RSS_TYPE_NEWS;
std::unique_ptr<CRSSUtility> CRSSUtility::m_pRSS;

namespace {

enum { kMaxDebugItems = 50, kMaxDebugLine = 4096 };

// A developer's feed for runs without the news service: TOLVANE_DEBUG_NEWS
// names a text file of one item a line, "date|title|description". Lines
// that are too long or lack a field are skipped; at most 50 items are kept.
// Returns false when the variable is not set.
bool ReadDebugFeed(kx_rss& feed)
{
    const char* path = std::getenv("TOLVANE_DEBUG_NEWS");
    if (!path || !*path)
        return false;
    std::ifstream in(path);
    // A file that cannot be opened still counts as a debug feed: the news stays empty and no
    // request is made.
    if (!in)
        return true;
    kx_channel channel;
    std::string line;
    while (std::getline(in, line) && channel.items.size() < (size_t)kMaxDebugItems) {
        if (line.size() > (size_t)kMaxDebugLine)
            continue;
        const size_t a = line.find('|');
        // Only the first two bars split the line, so "1 May|Cup|a|b" gives the description "a|b".
        const size_t b = a == std::string::npos ? a : line.find('|', a + 1);
        if (b == std::string::npos)
            continue;
        kx_item item;
        item.pubDate = line.substr(0, a);
        item.title = line.substr(a + 1, b - a - 1);
        item.description = line.substr(b + 1);
        channel.items.push_back(item);
    }
    feed.channels.clear();
    feed.channels.push_back(channel);
    return true;
}

}  // namespace

std::string CRSSUtility::FeedURL(const std::string& base, int language)
{
    if (base.empty())
        return std::string();
    // Language indexes beyond the table (the glyph-font languages) take the
    // English feed.
    if (language < 0 || language > 7)
        language = 0;
    std::string b = base;
    while (!b.empty() && b.back() == '/')
        b.pop_back();
    return b + kRSSURL[language];
}

CRSSUtility::CRSSUtility(const char* url)
{
    TarnUrl u;
    // The host keeps its port, as in "h:8080". An address that doesn't parse gives an empty host
    // here, and the later sendByGet refuses it.
    const std::string host = url && TarnPlayerHttp::ParseUrl(url, &u) ? u.host : std::string();
    m_http = std::make_unique<CHTTPLauncher>(host.c_str(), nullptr, nullptr);
    m_http->SetResponseLimit(kFeedLimit);
    RegisterObserver(this);
}

CRSSUtility::~CRSSUtility() = default;

// The old feed is replaced before the request starts, so GetCount gives 0 until the new one is
// parsed. A fetcher still running is cancelled and used again.
void CRSSUtility::GetRSS(int language, eRSSType type)
{
    std::printf("Get RSS Feed\n");
    m_nRSSType = type;
    auto feed = std::make_unique<kx_rss>();
    if (ReadDebugFeed(*feed)) {
        m_pRSS.reset();
        m_rss = std::move(feed);
        return;
    }
    const std::string url = FeedURL(online::LoadInstallConfig().newsURL, language);
    m_rss = std::move(feed);
    if (url.empty()) {
        // No news service is configured: the feed stays empty.
        m_pRSS.reset();
        return;
    }
    if (!m_pRSS)
        m_pRSS = std::make_unique<CRSSUtility>(url.c_str());
    if (IsBusy())
        m_pRSS->Cancel();
    // Both flags are set before sending, so a reused fetcher doesn't carry over the end of its
    // last fetch.
    m_pRSS->m_fetching = 1;
    m_pRSS->m_finished = false;
    // SendByGet takes a writable char*, hence the copy.
    std::string text = url;
    if (!m_pRSS->SendByGet(&text[0])) {
        m_pRSS->m_fetching = 0;
        m_pRSS.reset();
    }
}

int CRSSUtility::SendByGet(char* url)
{
    m_busy = true;
    m_sendTime = XP_API_GET_TIME();
    // The constructor creates m_http as a CHTTPLauncher, so the cast holds; it is needed to reach
    // the sendByGet that takes a URL alone.
    if (url && !static_cast<CHTTPLauncher*>(m_http.get())->sendByGet(url)) {
        m_busy = false;
        return 0;
    }
    return 1;
}

void CRSSUtility::UpdateNet()
{
    if (!m_pRSS)
        return;
    m_pRSS->Update();
    if (m_pRSS && m_pRSS->m_finished)
        m_pRSS.reset();
}

bool CRSSUtility::IsBusy() { return m_pRSS && m_pRSS->m_fetching == 1; }

int CRSSUtility::GetCount()
{
    if (!m_rss || m_rss->channels.empty())
        return 0;
    return (int)m_rss->channels[0].items.size();
}

void CRSSUtility::Destory()
{
    if (m_pRSS)
        m_pRSS->Cancel();
    m_pRSS.reset();
    m_rss.reset();
}

void CRSSUtility::Update()
{
    if (!m_busy || !m_http)
        return;
    m_http->UpdateRequest();
    if (m_http->IsInProgress()) {
        if (m_http->IsSendByPost())
            return;
        // Only a wait of more than 30,000 ms counts as a timeout. The request is cancelled before
        // the report, which is why OnRequestTimeout doesn't cancel again.
        if (XP_API_GET_TIME() - m_sendTime > kTimeoutMs) {
            Cancel();
            if (m_observer)
                m_observer->OnRequestTimeout(m_functionId);
        }
        return;
    }
    m_busy = false;
    XP_DEBUG_OUT("TarnPlayerWebComponent::Update(): m_enable is changed to false!!\n");
    if (!m_http->IsErrorOccurred())
        OnUpdateParse();
    else if (m_observer)
        m_observer->OnNetworkError();
}

void CRSSUtility::OnUpdateParse()
{
    StartResponseParser(m_http->GetResponse(), m_http->GetResponseLen());
    const char* text = GetResponseCursor();
    if (!text || GetResponseRemaining() <= 0) {
        if (m_observer)
            m_observer->OnNetworkError();
        return;
    }
    // Parsing stops at the first zero byte or at the end of the answer, whichever comes first.
    const size_t length = strnlen(text, (size_t)GetResponseRemaining());
    auto doc = XmlNode::Parse(text, length);
    // An answer without an "rss" element is not reported as an error: the fetch ends and the feed
    // stays as it was.
    if (const XmlNode* rss = doc->FirstChild("rss")) {
        if (!m_rss)
            m_rss = std::make_unique<kx_rss>();
        m_rss->read(rss);
    }
    Finish();
}

void CRSSUtility::Finish()
{
    m_fetching = 0;
    Cancel();
    m_finished = true;
}

// The feed is freed, so m_rss is null after an error. Code that reads it directly must test for
// that; GetCount does so itself.
void CRSSUtility::OnNetworkError()
{
    m_rss.reset();
    Finish();
}

void CRSSUtility::OnRequestTimeout(int)
{
    m_rss.reset();
    m_fetching = 0;
    m_finished = true;
}
