#include "src/Online/RSSUtility.h"

#include <cstdlib>
#include <fstream>
#include <string>

CRSSUtility* CRSSUtility::s_pInstance = nullptr;

namespace {

enum { kMaxDebugItems = 50, kMaxDebugLine = 4096 };

// A developer's feed for runs without the news service: TOLVANE_DEBUG_NEWS
// names a text file of one item a line, "date|title|description". Lines
// that are too long or lack a field are skipped; at most 50 items are kept.
void ReadDebugFeed(RSSFeed& feed)
{
    const char* path = std::getenv("TOLVANE_DEBUG_NEWS");
    if (!path || !*path)
        return;
    std::ifstream in(path);
    if (!in)
        return;
    RSSChannel channel;
    std::string line;
    while (std::getline(in, line) && channel.items.size() < (size_t)kMaxDebugItems) {
        if (line.size() > (size_t)kMaxDebugLine)
            continue;
        const size_t a = line.find('|');
        const size_t b = a == std::string::npos ? a : line.find('|', a + 1);
        if (b == std::string::npos)
            continue;
        RSSItem item;
        item.pubDate = line.substr(0, a);
        item.title = line.substr(a + 1, b - a - 1);
        item.description = line.substr(b + 1);
        channel.items.push_back(item);
    }
    feed.channels.clear();
    feed.channels.push_back(channel);
}

}  // namespace

void CRSSUtility::GetRSS(int, eRSSType)
{
    if (!s_pInstance)
        s_pInstance = new CRSSUtility();
    ReadDebugFeed(s_pInstance->m_rss);
}

void CRSSUtility::Destory()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

int CRSSUtility::GetCount() const
{
    return m_rss.channels.empty() ? 0 : (int)m_rss.channels[0].items.size();
}
