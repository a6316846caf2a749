// News-feed reader: fetches the news feed of the game's language (an RSS
// 2.0 document) with a plain GET of its URL, parses it into kx_rss and keeps
// it in a static for the menu's news ticker and the news screen. At most
// one fetcher exists; it is its own observer and is destroyed when its fetch
// ends (at the end of the update call that ends it).
//
// The feeds' address is a setting: "NewsURL" in the install's "oconf.bar",
// or the environment variable TOLVANE_NEWS_URL (scheme://host[:port]); with
// none set nothing is fetched and the feed stays empty. A developer's file
// named by TOLVANE_DEBUG_NEWS takes the place of the fetch (see
// RSSUtility.cpp).
#pragma once

#include <memory>
#include <string>

#include "src/Online/RSSFeed.h"
#include "src/Online/TarnPlayerWebComponent.h"

enum eRSSType { RSS_TYPE_NEWS = 0 };

// The feed's path by language index (0-7); every other index takes entry 0.
extern const char* const kRSSURL[8];

class CRSSUtility : public TarnPlayerWebComponent, public TarnPlayerObserver {
public:
    enum { kTimeoutMs = 30000 };
    // A feed is a small document.
    static constexpr size_t kFeedLimit = 1024u * 1024u;

    explicit CRSSUtility(const char* url);
    ~CRSSUtility() override;

    // Starts a fetch of the feed for the language (see kRSSURL).
    static void GetRSS(int language, eRSSType type);
    // One step of the running fetch; nothing without a fetcher.
    static void UpdateNet();
    static bool IsBusy();
    // Items of the first channel; 0 without a feed or a channel.
    static int GetCount();
    // Cancels and deletes the fetcher and frees the feed.
    static void Destory();
    // The running fetcher, or null.
    static CRSSUtility* GetInstance() { return m_pRSS.get(); }
    // The feed's full URL for a language and a base scheme://host[:port].
    static std::string FeedURL(const std::string& base, int language);

    // The web component's steps.
    void Update() override;
    int SendByGet(char* url) override;
    void OnUpdateParse() override;
    int LoadConfig() override { return 1; }

    // The observer's reports (the fetcher observes itself).
    void OnNetworkError() override;
    void OnRequestTimeout(int function) override;
    void OnRequestSuccess(int, char*, int) override {}
    void OnRequestFailure(int, int) override {}
    virtual void OnMenuItemClicked(int) {}

    static std::unique_ptr<kx_rss> m_rss;
    static int m_nRSSType;

private:
    // Ends the fetch: the fetcher is deleted when its update call returns.
    void Finish();

    int m_fetching = 0;
    bool m_finished = false;
    static std::unique_ptr<CRSSUtility> m_pRSS;
};
