// A saved replay played from the replay list of the real program, driven by
// injected taps only. The test first plays a little of a CPU friendly on a
// headless GL context and saves it through the replay list, the way a user
// saves one in a match; the replay file goes into the program's save area.
// The walk then goes title -> play -> game modes -> replays by the generated
// touch rectangles, taps the used card and the play button, and photographs
// the match scene showing the replay.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/Online/RSSUtility.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/ReplaySave.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/menus/frontend/SelectReplayMenu.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/ReplayRecord.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/shell/Scenario.h"
#include "tests/shell/WalkLib.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

// Touch record kinds of the screens.
enum { kTouchItem = 0, kTouchLeft = 1, kTouchItemSelect = 9 };

// Plays some of a CPU friendly with its saves in saveDir and saves it into
// the first card of the replay list; the replay file's path, or "" (with the
// failure recorded) when that did not work.
std::string MakeSavedReplay(const std::string& saveDir)
{
    const std::string data = scenegltest::SampleDataDir();
    EXPECT_FALSE(data.empty()) << "TOLVANE_DATA_DIR is not set";
    EXPECT_TRUE(gltest::EglContext::Ready());
    if (data.empty() || !gltest::EglContext::Ready())
        return std::string();
    matchtest::SteppedClockScope clock;
    auto scene = std::make_unique<kickoffscene::KickOffScene>();
    EXPECT_TRUE(scene->Boot(data, saveDir));
    CGame* game = scene->Game();
    CMenuFactory* f = game ? game->GetMenuFactory() : nullptr;
    EXPECT_NE(f, nullptr);
    if (!f)
        return std::string();
    // Play until the replay ring is full (it records once the ball is in play).
    CAIManager* ai = game->GetAIManager();
    CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
    EXPECT_NE(presenter, nullptr);
    if (!presenter)
        return std::string();
    for (int i = 0; i < 6000 && presenter->m_nReplayCount < _ReplayRingBlock::kFrames; ++i) {
        matchtest::s_now += 33;
        game->Update();
        game->Paint();
    }
    EXPECT_EQ(presenter->m_nReplayCount, _ReplayRingBlock::kFrames);
    EXPECT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
    f->ChangeMenu(CSelectReplayMenu::kScreenId);
    auto* list = dynamic_cast<CSelectReplayMenu*>(f->GetCurrentMenu());
    EXPECT_NE(list, nullptr);
    if (!list)
        return std::string();
    list->m_nCursor = 0;
    list->GoNext();
    EXPECT_EQ(game->GetReplaySave()->GetSaveMap(), 1u);
    scene.reset();
    CRSSUtility::Destory();
    return saveDir + "KX2011_REPLAY.REC";
}

std::map<long, std::string> ShotsTaken(const std::string& out)
{
    std::map<long, std::string> shots;
    const std::string key = "debug shot ";
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
        long frame = 0;
        char state[16] = {0}, path[512] = {0};
        if (std::sscanf(out.c_str() + at + key.size(), "%ld %15s %511s", &frame, state, path) == 3 &&
            std::string(state) == "saved")
            shots[frame] = path;
    }
    return shots;
}

// The first frame after `after` in which the program entered `state`, or -1.
long FrameEntering(const std::string& out, int state, long after = -1)
{
    const std::string key = " enters state " + std::to_string(state) + "\n";
    size_t at = out.find(key);
    while (at != std::string::npos && after >= 0) {
        const size_t line = out.rfind("frame ", at);
        if (line != std::string::npos && std::atol(out.c_str() + line + 6) > after)
            break;
        at = out.find(key, at + 1);
    }
    if (at == std::string::npos)
        return -1;
    const size_t line = out.rfind("frame ", at);
    return line == std::string::npos ? -1 : std::atol(out.c_str() + line + 6);
}

// A drawn match scene: many colours, no colour covering nearly all of it,
// and a good share of the pitch's green.
::testing::AssertionResult IsDrawnScene(const QImage& img)
{
    if (img.isNull())
        return ::testing::AssertionFailure() << "no picture";
    QSet<QRgb> colours;
    std::map<QRgb, int> hist;
    int samples = 0, grass = 0, top = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4) {
            const QRgb c = img.pixel(x, y) & 0xFFFFFF;
            colours.insert(c);
            top = std::max(top, ++hist[c]);
            ++samples;
            const int r = qRed(c), g = qGreen(c), b = qBlue(c);
            grass += (g > r + 12 && g > b + 12 && r < 110) ? 1 : 0;
        }
    if (colours.size() < 200 || top >= samples * 9 / 10 || grass < samples / 5)
        return ::testing::AssertionFailure() << colours.size() << " colours, top colour " << top << " of "
                                             << samples << ", grass " << grass;
    return ::testing::AssertionSuccess();
}

TEST(ReplayWalk, SavedReplayPlayedFromTheListShowsInTheMatchScene)
{
    TouchLayoutFile::Table table;
    ASSERT_NO_FATAL_FAILURE(walk::ReadTouchLayout(TOLVANE_DATA_DIR, table));

    // The saved replay, checked as the program will read it.
    const std::string root = std::string(std::getenv("TOLVANE_TEST_TMP")) + "/replay_walk";
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    const std::string saveDir = root + "/made/", files = root + "/files/";
    std::filesystem::create_directories(saveDir);
    std::filesystem::create_directories(files);
    const std::string rec = MakeSavedReplay(saveDir);
    ASSERT_FALSE(rec.empty());
    {
        std::ifstream f(rec, std::ios::binary);
        const std::vector<uint8_t> store((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        ASSERT_GE(store.size(), (size_t)CReplaySave::SlotOffset(1));
        std::string why;
        EXPECT_TRUE(ValidateSavedReplay(store.data() + CReplaySave::SlotOffset(0), replayrec::kSize, &why)) << why;
        // A full ring: 150 samples to play.
        const uint8_t* ring = store.data() + CReplaySave::SlotOffset(0) + replayrec::kRing;
        EXPECT_EQ(replayrec::Get32(ring + offsetof(_ReplayRingBlock, m_nCount)), (uint32_t)_ReplayRingBlock::kFrames);
    }
    std::filesystem::copy_file(rec, files + "KX2011_REPLAY.REC");

    // Title -> play -> game modes -> replays; the first card, then play.
    struct Step {
        int screen, type, value;
    };
    const Step steps[] = {{0, kTouchItem, 0},        {130, kTouchItem, 1}, {11, kTouchItem, 4},
                          {106, kTouchItemSelect, 0}, {106, kTouchLeft, 255}};
    std::string taps = "88:427,240;";
    long frame = 130;
    for (const Step& s : steps) {
        int x = 0, y = 0;
        ASSERT_TRUE(walk::Centre(table, s.screen, s.type, s.value, 0, x, y))
            << "screen " << s.screen << " has no rectangle of type " << s.type << " value " << s.value;
        taps += std::to_string(frame) + ":" + std::to_string(x) + "," + std::to_string(y) + ";";
        frame += 45;
    }
    const long played = frame - 45;
    // The match scene opens the saved replay held at its first sample, with
    // the viewer's controls; the play button (bottom left) runs it.
    const long run = played + 300;
    taps += std::to_string(run) + ":68,405;";
    const std::string dir = std::string(TOLVANE_ARTIFACTS_DIR) + "/replay_walk";
    std::filesystem::remove_all(dir, ignored);
    std::filesystem::create_directories(dir);
    const std::string held = dir + "/2_replay_held.png", running = dir + "/3_replay_running.png",
                      later = dir + "/4_replay_later.png";
    const long first = run - 30, last = run + 120;
    const std::string shots = std::to_string(played - 10) + "=" + dir + "/1_replay_list.png;" +
                              std::to_string(first) + "=" + held + ";" + std::to_string(run + 60) + "=" + running +
                              ";" + std::to_string(last) + "=" + later + ";";

    const std::string env = "TOLVANE_DEBUG_TAPS='" + taps + "' TOLVANE_DEBUG_SHOTS='" + shots +
                            "' TOLVANE_WALK_LAST=" + std::to_string(last) + " TOLVANE_WALK_SAVE_FILES='" + files + "' ";
    const std::string out = RunGameScenario("frontwalk", env);
    std::ofstream(dir + "/program.log") << out;
    ASSERT_EQ(out.find("TIMEOUT"), std::string::npos) << out;
    ASSERT_NE(out.find("walk_done"), std::string::npos) << out;
    ASSERT_NE(out.find(" shows screen 106"), std::string::npos) << out;
    const long entered = FrameEntering(out, CGameState::GS_MATCH);
    ASSERT_GT(entered, played) << "the match state was not entered after the play button\n" << out;
    ASSERT_LT(entered, first) << out;
    const long left = FrameEntering(out, CGameState::GS_MENU, entered);
    EXPECT_TRUE(left < 0 || left > last) << "the program left the match scene in frame " << left << "\n" << out;

    // The replay drawn in the match scene, held and then running: the
    // pictures of the running replay differ from each other.
    const std::map<long, std::string> taken = ShotsTaken(out);
    ASSERT_EQ(taken.size(), 4u) << out;
    const QImage a(QString::fromStdString(held)), b(QString::fromStdString(running)),
        c(QString::fromStdString(later));
    EXPECT_TRUE(IsDrawnScene(a)) << held;
    EXPECT_TRUE(IsDrawnScene(b)) << running;
    EXPECT_TRUE(IsDrawnScene(c)) << later;
    EXPECT_NE(a, b) << "the replay did not move after its play button";
    EXPECT_NE(b, c) << "the replay did not move after its play button";
    std::printf("pictures in %s\n", dir.c_str());
    std::filesystem::remove_all(root, ignored);
}

}  // namespace
