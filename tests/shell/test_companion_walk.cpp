// The game hands the screen to its companion program and gets it back: under
// Xvfb with its private bus, the game is walked by injected taps to the title
// screen, whose community entry starts the built companion; the companion
// loads the local community page (photographed with its bars), its
// back-to-game button sends "RESUMEGAME", and the game resumes (photographed).
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/online_service/ServiceProcess.h"
#include "tests/shell/Scenario.h"

namespace {

int Colours(const QImage& img, const QRect& r)
{
    QSet<QRgb> colours;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(img.pixel(x, y) & 0xFFFFFF);
    return colours.size();
}

TEST(CompanionWalk, TitleCommunityEntryOpensTheCompanionAndBackToGameResumes)
{
    testsupport::ServiceProcess svc;
    ASSERT_TRUE(svc.Start()) << svc.Failure();

    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/companion_walk";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    const std::string title = dir + "/1_title.png", page = dir + "/2_companion_page.png",
                      resumed = dir + "/3_game_resumed.png", login = dir + "/zorvu_login.dat";
    // Game: the splash tap, then the community entry of the title screen
    // (top right, 720..850 by 0..46). The game's frames stand still while
    // the companion has the screen, so the last shot comes after the resume.
    const std::string taps = "88:427,240;135:785,23;";
    const std::string shots = "130=" + title + ";200=" + resumed + ";";
    // Companion: a picture once its first page has loaded, then a tap on its
    // back-to-game button (410..470 by 10..45 of the page, 40 pixels down).
    const std::string env = "TOLVANE_WALK_COMPANION='" + std::string(TOLVANE_COMPANION_BIN) +
                            "' TOLVANE_COMMUNITY_URL='" + svc.BaseUrl("http") + "' TOLVANE_ZORVU_LOGIN_FILE='" +
                            login + "' TOLVANE_COMPANION_SHOTS='1=" + page +
                            "' TOLVANE_COMPANION_TAPS='1:440,67' TOLVANE_DEBUG_TAPS='" + taps +
                            "' TOLVANE_DEBUG_SHOTS='" + shots + "' TOLVANE_WALK_LAST=200 ";
    const std::string out = RunGameScenario("frontwalk", env);
    std::ofstream(dir + "/program.log") << out;
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    // The game's side: the one message from the companion, then the resume.
    const size_t resume = out.find("ReciveRESUMEGAME");
    EXPECT_NE(resume, std::string::npos) << "the game got no RESUMEGAME\n" << out;
    EXPECT_NE(out.find("game resumed", resume == std::string::npos ? 0 : resume), std::string::npos) << out;
    EXPECT_EQ(out.find("ReciveQUIT"), std::string::npos) << out;
    const size_t lastShot = out.find("debug shot 200 saved");
    EXPECT_TRUE(resume != std::string::npos && lastShot != std::string::npos && lastShot > resume)
        << "the last picture is not of the resumed game\n" << out;
    // Nobody typed a login to be remembered: none is kept.
    EXPECT_FALSE(std::filesystem::exists(login)) << "the companion kept a login nobody asked it to remember";

    // The community page got the game's id and language from the game.
    const std::string log = svc.Get("/_test/community/log");
    EXPECT_NE(log.find("GET\thttp\t/zorvu/?lg="), std::string::npos) << log;

    const QImage titleImg(QString::fromStdString(title)), pageImg(QString::fromStdString(page)),
        resumedImg(QString::fromStdString(resumed));
    ASSERT_FALSE(titleImg.isNull()) << title;
    ASSERT_FALSE(pageImg.isNull()) << page;
    ASSERT_FALSE(resumedImg.isNull()) << resumed;
    EXPECT_EQ(pageImg.size(), QSize(480, 854));
    EXPECT_GT(Colours(pageImg, QRect(0, 110, 480, 580)), 10) << "the community page is nearly blank";
    EXPECT_GT(Colours(pageImg, QRect(45, 774, 390, 70)), 10) << "no bottom bar";
    EXPECT_GT(Colours(resumedImg, resumedImg.rect()), 20) << "the resumed game's picture is nearly blank";
    // The three pictures on one contact sheet.
    const std::string sheet = std::string(TOLVANE_ARTIFACTS_DIR) + "/companion_walk_sheet.png";
    std::remove(sheet.c_str());
    const std::string cmd = std::string("'") + TOLVANE_CONTACTSHEET_BIN + "' --columns 3 -o '" + sheet + "' '" +
                            title + "' '" + page + "' '" + resumed + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_FALSE(QImage(QString::fromStdString(sheet)).isNull());
    std::printf("pictures in %s, contact sheet %s\n", dir.c_str(), sheet.c_str());
}

}  // namespace
