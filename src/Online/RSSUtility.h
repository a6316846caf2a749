// News-feed reader. This version fetches nothing: its feed is empty unless
// a developer's feed file is named (TOLVANE_DEBUG_NEWS, see RSSUtility.cpp);
// the download and the parser are added to it later.
#pragma once

#include <string>
#include <vector>

enum eRSSType { RSS_TYPE_NEWS = 0 };

struct RSSItem {
    std::string title, description, link, attachmentId, fileType, fileSize, width, height, pubDate;
};

struct RSSChannel {
    std::vector<RSSItem> items;
};

struct RSSFeed {
    std::vector<RSSChannel> channels;
};

class CRSSUtility {
public:
    static void GetRSS(int languageIndex, eRSSType type);
    static void Destory();
    static CRSSUtility* GetInstance() { return s_pInstance; }

    int GetCount() const;
    bool IsBusy() const { return false; }
    void UpdateNet() {}

    RSSFeed m_rss;

private:
    static CRSSUtility* s_pInstance;
};
