// The news fetcher: the feed URL by language, the one fetcher at a time,
// the answer it reads, and the ends of a fetch (parsed, failed, timed out).
#include "tests/src/Online/OnlineTestSupport.h"

#include "src/Online/RSSUtility.h"

using namespace onlinetest;

namespace {

struct NewsFixture : public ::testing::Test {
    SilentListener silent;
    OnlineEnv env{"GGI: 52811\r\n"};
    void SetUp() override { ::setenv("TOLVANE_NEWS_URL", silent.Base("http").c_str(), 1); }
    void TearDown() override
    {
        CRSSUtility::Destory();
        ::unsetenv("TOLVANE_NEWS_URL");
    }
    // Gives the text before the first CRLF, or an empty string when no fetcher exists, so a fetch
    // that never started shows up as a mismatch.
    std::string RequestLine()
    {
        CRSSUtility* f = CRSSUtility::GetInstance();
        if (!f)
            return std::string();
        const std::string req = SentRequest(f->GetHttp());
        return req.substr(0, req.find("\r\n"));
    }
};

struct LanguageCase {
    int language;
    const char* feed;
};

TEST_F(NewsFixture, EachLanguageFetchesItsFeedAndOthersTheEnglishOne)
{
    // The fetcher is not destroyed between cases, so each GetRSS after the first also restarts a
    // busy one. 6, 7, 9 and -1 stand for languages without a feed of their own.
    for (const LanguageCase& c : {LanguageCase{0, "kx10_en.xml"}, LanguageCase{1, "kx10_fr.xml"},
                                  LanguageCase{2, "kx10_de.xml"}, LanguageCase{3, "kx10_it.xml"},
                                  LanguageCase{4, "kx10_sp.xml"}, LanguageCase{5, "kq10_ja.xml"},
                                  LanguageCase{6, "kx10_en.xml"}, LanguageCase{7, "kx10_en.xml"},
                                  LanguageCase{9, "kx10_en.xml"}, LanguageCase{-1, "kx10_en.xml"}}) {
        CRSSUtility::GetRSS(c.language, RSS_TYPE_NEWS);
        EXPECT_TRUE(CRSSUtility::IsBusy()) << c.language;
        // The request line carries the whole URL, not just the path.
        EXPECT_EQ(RequestLine(), "GET " + silent.Base("http") + "/rss/apple/" + c.feed + " HTTP/1.1") << c.language;
        const std::string req = SentRequest(CRSSUtility::GetInstance()->GetHttp());
        // The blank line straight after Host also proves that Host is the last header.
        EXPECT_NE(req.find("\r\nHost: 127.0.0.1:" + std::to_string(silent.Port()) + "\r\n\r\n"), std::string::npos);
    }
}

TEST_F(NewsFixture, ASecondFetchWhileBusyRestartsTheSameFetcher)
{
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    CRSSUtility* first = CRSSUtility::GetInstance();
    ASSERT_NE(first, nullptr);
    // A channel is put in by hand; without it the feed would be empty anyway and the check below
    // would prove nothing.
    CRSSUtility::m_rss->channels.resize(1);
    CRSSUtility::GetRSS(5, RSS_TYPE_NEWS);
    EXPECT_EQ(CRSSUtility::GetInstance(), first);
    EXPECT_TRUE(CRSSUtility::m_rss->channels.empty()) << "the old feed is dropped at once";
    EXPECT_NE(RequestLine().find("kq10_ja.xml"), std::string::npos);
}

TEST_F(NewsFixture, AParsedAnswerCountsTheFirstChannelAndEndsTheFetcher)
{
    EXPECT_EQ(CRSSUtility::GetCount(), 0) << "before any fetch";
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    CRSSUtility* f = CRSSUtility::GetInstance();
    ASSERT_NE(f, nullptr);
    // The description is escaped twice: reading the XML turns &amp;lt;b&amp;gt; into &lt;b&gt;, a
    // second decoding gives a tag, and dropping the tag leaves "Goal". The channels hold two and
    // three items, so a count of 2 can't be the last channel or the sum.
    Answer(f->GetHttp(),
           "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel><title>A</title>"
           "<item><title>One</title><pubDate>Mon</pubDate><description>&amp;lt;b&amp;gt;Goal&amp;lt;/b&amp;gt;"
           "</description></item><item><title>Two</title></item></channel>"
           "<channel><item><title>X</title></item><item/><item/></channel></rss>");
    f->OnUpdateParse();
    CRSSUtility::UpdateNet();
    EXPECT_EQ(CRSSUtility::GetInstance(), nullptr);
    EXPECT_FALSE(CRSSUtility::IsBusy());
    ASSERT_NE(CRSSUtility::m_rss, nullptr);
    EXPECT_EQ(CRSSUtility::GetCount(), 2);
    EXPECT_EQ(CRSSUtility::m_rss->channels[0].items[0].description, "Goal");
}

TEST_F(NewsFixture, AFeedWithoutChannelsCountsZero)
{
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    Answer(CRSSUtility::GetInstance()->GetHttp(), "<rss version=\"2.0\"></rss>");
    CRSSUtility::GetInstance()->OnUpdateParse();
    CRSSUtility::UpdateNet();
    // A readable feed without channels keeps m_rss, unlike a failed fetch, which leaves it null.
    ASSERT_NE(CRSSUtility::m_rss, nullptr);
    EXPECT_EQ(CRSSUtility::GetCount(), 0);
}

TEST_F(NewsFixture, ThirtySecondsWithoutAnAnswerFreeTheFeedAndTheFetcher)
{
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    // Some 200 ms of real time let the connection settle while the fake clock stands still.
    for (int i = 0; i < 40; ++i) {
        CRSSUtility::UpdateNet();
        ::usleep(5000);
    }
    ASSERT_TRUE(CRSSUtility::IsBusy());
    g_fakeNow += 30000;
    CRSSUtility::UpdateNet();
    EXPECT_TRUE(CRSSUtility::IsBusy()) << "30,000 ms are not yet more than 30,000";
    g_fakeNow += 1;
    CRSSUtility::UpdateNet();
    EXPECT_FALSE(CRSSUtility::IsBusy());
    EXPECT_EQ(CRSSUtility::GetInstance(), nullptr);
    EXPECT_EQ(CRSSUtility::m_rss, nullptr);
    EXPECT_EQ(CRSSUtility::GetCount(), 0);
}

TEST_F(NewsFixture, AnEmptyAnswerOrARefusedConnectionFreeTheFeed)
{
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    Answer(CRSSUtility::GetInstance()->GetHttp(), "");
    CRSSUtility::GetInstance()->OnUpdateParse();
    CRSSUtility::UpdateNet();
    EXPECT_EQ(CRSSUtility::GetInstance(), nullptr);
    EXPECT_EQ(CRSSUtility::m_rss, nullptr);

    int closedPort;
    {
        // The listener dies at the end of this block, leaving a port on which nothing listens.
        SilentListener gone;
        closedPort = gone.Port();
    }
    ::setenv("TOLVANE_NEWS_URL", ("http://127.0.0.1:" + std::to_string(closedPort)).c_str(), 1);
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    for (int i = 0; i < 400 && CRSSUtility::IsBusy(); ++i) {
        CRSSUtility::UpdateNet();
        ::usleep(5000);
    }
    EXPECT_FALSE(CRSSUtility::IsBusy());
    EXPECT_EQ(CRSSUtility::m_rss, nullptr);
}

TEST(NewsWithoutService, NoNewsAddressFetchesNothing)
{
    OnlineEnv env("GGI: 52811\r\n");
    // Even without an address GetRSS leaves an empty feed behind, so Destory has to free m_rss
    // when there is no fetcher.
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    EXPECT_EQ(CRSSUtility::GetInstance(), nullptr);
    EXPECT_FALSE(CRSSUtility::IsBusy());
    ASSERT_NE(CRSSUtility::m_rss, nullptr);
    EXPECT_EQ(CRSSUtility::GetCount(), 0);
    CRSSUtility::Destory();
    EXPECT_EQ(CRSSUtility::m_rss, nullptr);
}

}  // namespace
