// The news reader of the real program shows the feed of the local online
// service: the program is pointed at the service by the news setting
// (TOLVANE_NEWS_URL), fetches the feed of its language when the splash
// ends, and a tap on the ticker of the title screen opens the reader, which
// is photographed.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/online_service/ServiceProcess.h"
#include "tests/shell/Scenario.h"

namespace {

const char kFeed[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<rss version=\"2.0\"><channel><title>Tolvane news</title><link>http://127.0.0.1/</link>"
    "<description>News</description>"
    "<item><title>Derby day at the harbour ground</title><pubDate>Mon, 14 Dec 2026 09:00</pubDate>"
    "<description>&lt;b&gt;The reds&lt;/b&gt; meet the blues in the first derby of the season. Tickets are on "
    "sale at the club shop.</description></item>"
    "<item><title>New kits for the cup run</title><pubDate>Tue, 15 Dec 2026 12:00</pubDate>"
    "<description>Both finalists show their new kits.</description></item>"
    "</channel></rss>";

TEST(NewsWalk, TheReaderShowsTheLocalServicesFeed)
{
    testsupport::ServiceProcess svc;
    ASSERT_TRUE(svc.Start()) << svc.Failure();
    svc.SetFeed("kx10_en.xml", kFeed);

    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/news_walk";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    const std::string title = dir + "/1_title_with_ticker.png", reader = dir + "/2_news_reader.png";
    // The splash tap starts the fetch; the ticker tap (bottom strip of the
    // title screen) opens the reader once the feed is there.
    const std::string taps = "88:427,240;240:420,462;";
    const std::string shots = "230=" + title + ";300=" + reader + ";";
    const std::string env = "TOLVANE_NEWS_URL='" + svc.BaseUrl("http") + "' TOLVANE_DEBUG_TAPS='" + taps +
                            "' TOLVANE_DEBUG_SHOTS='" + shots + "' TOLVANE_WALK_LAST=300 ";
    const std::string out = RunGameScenario("frontwalk", env);
    std::ofstream(dir + "/program.log") << out;
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    EXPECT_NE(out.find(" shows screen 110"), std::string::npos) << "the ticker tap did not open the reader\n" << out;

    const auto log = svc.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].target, svc.BaseUrl("http") + "/rss/apple/kx10_en.xml");
    EXPECT_TRUE(svc.Errors().empty());

    const QImage before(QString::fromStdString(title)), shown(QString::fromStdString(reader));
    ASSERT_FALSE(shown.isNull()) << reader;
    ASSERT_FALSE(before.isNull()) << title;
    QSet<QRgb> colours;
    for (int y = 0; y < shown.height(); y += 2)
        for (int x = 0; x < shown.width(); x += 2)
            colours.insert(shown.pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(colours.size(), 20) << "the reader's picture is nearly blank";
    EXPECT_NE(before, shown);
    std::printf("pictures in %s\n", dir.c_str());
}

}  // namespace
