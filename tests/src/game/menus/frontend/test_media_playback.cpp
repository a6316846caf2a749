// A replay saved from a running match through the replay list and the
// rating screen, then played from the list in the menus: the match scene
// shows it. The screens are drawn on the headless GL context and kept as
// pictures (replay list, rating, saved box, the replay in the match scene,
// news reader, music box).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "src/Online/RSSUtility.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/ReplaySave.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/MediaPlayer.h"
#include "src/game/menus/frontend/MusicBoxMenu.h"
#include "src/game/menus/frontend/RSSFeedMenu.h"
#include "src/game/menus/frontend/SelectReplayMenu.h"
#include "src/game/menus/frontend/SetReplayRankingMenu.h"
#include "tests/PngWriter.h"
#include "src/game/ShellGlobals.h"
#include "tests/TestSupport.h"
#include "tests/src/system/MusicFiles.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/KickOffScene.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"
#include "tests/src/game/scene/SteppedClockTestUtil.h"

namespace {

using matchtest::s_now;

// An unset or empty variable falls back to /tmp. The mkdir result is ignored because the directory
// already exists from the second picture on; the parent has to exist, since mkdir creates one
// level.
std::string ShotsDir()
{
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/media_shots";
    mkdir(dir.c_str(), 0755);
    return dir;
}

class ReplayPlayback : public ::testing::Test {
protected:
    // The skip comes before anything is created, and TearDown still runs after a skip or a failed
    // assertion, so it has to cope with a null scene and an empty m_saveDir.
    void SetUp() override
    {
        const std::string data = scenegltest::SampleDataDir();
        if (data.empty())
            GTEST_SKIP() << "TOLVANE_DATA_DIR is not set";
        ASSERT_TRUE(gltest::EglContext::Ready());
        // Installed before Boot, so the boot already runs on the same clock as the frames that
        // follow.
        OS_SetTickSource(matchtest::SteppedClock);
        m_saveDir = testsupport::MakeTempDir("media_playback");
        ASSERT_FALSE(m_saveDir.empty());
        m_scene = std::make_unique<kickoffscene::KickOffScene>();
        ASSERT_TRUE(m_scene->Boot(data, m_saveDir));
    }
    // The scene goes first, while its tick source and save folder still exist. The feed is a
    // static of CRSSUtility and would otherwise carry over into the next test. The error_code form
    // of remove_all keeps a failed removal from throwing.
    void TearDown() override
    {
        m_scene.reset();
        CRSSUtility::Destory();
        OS_SetTickSource(nullptr);
        if (!m_saveDir.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_saveDir, ignored);
        }
    }
    CGame* Game() const { return m_scene->Game(); }
    // The clock moves before Update, so each frame sees a step of exactly 33 however long the real
    // drawing takes.
    void Frame()
    {
        s_now += 33;
        Game()->Update();
        Game()->Paint();
    }
    // Draws a frame and keeps it as a picture; the number of colours seen.
    int Shot(const std::string& name)
    {
        Frame();
        auto* gl = m_scene->GL();
        const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
        std::vector<unsigned char> rgba((size_t)w * h * 4);
        // Waits for the drawing to finish before the pixels are read back.
        gl->glFinish();
        gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        EXPECT_TRUE(testpng::WritePng(ShotsDir() + "/" + name + ".png", rgba, w, h, 4, true));
        std::set<uint32_t> colours;
        // Samples every fourth pixel in both directions, a sixteenth of the picture, so the count
        // is a lower bound. Alpha is left out of the key: red 255, green 128, blue 0 becomes
        // 0xFF8000.
        for (int y = 0; y < h; y += 4)
            for (int x = 0; x < w; x += 4) {
                const unsigned char* p = &rgba[((size_t)y * w + x) * 4];
                colours.insert((uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]);
            }
        return (int)colours.size();
    }

    std::string m_saveDir;
    std::unique_ptr<kickoffscene::KickOffScene> m_scene;
};

// One long path in which each stage needs the one before: the replay in slot 0 is recorded by the
// first frames, saved, rated, saved again, and at last played. The menu methods are called
// directly, without touches.
TEST_F(ReplayPlayback, SavedFromAMatchAndPlayedFromTheListInTheMatchScene)
{
    CGame* game = Game();
    CMenuFactory* f = game->GetMenuFactory();
    ASSERT_NE(f, nullptr);
    CReplaySave* store = game->GetReplaySave();
    ASSERT_NE(store, nullptr);
    // Some play for the replay ring.
    for (int i = 0; i < 240; ++i)
        Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);

    // Inside the match: the list saves into the empty first card and asks
    // for a rating with three stars.
    f->ChangeMenu(CSelectReplayMenu::kScreenId);
    // This pointer is used again after the change to the menus, so the test relies on the factory
    // keeping the same list object between visits.
    auto* list = dynamic_cast<CSelectReplayMenu*>(f->GetCurrentMenu());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSaveMap(), 0u);
    list->m_nCursor = 0;
    list->GoNext();
    // The map goes from 0 to 1 with the first save into slot 0, before the rating is given, and is
    // still 1 after the second save into the same slot.
    EXPECT_EQ(store->GetSaveMap(), 1u);
    ASSERT_EQ(f->GetCurrentMenuId(), 124);
    auto* rating = dynamic_cast<CSetReplayRankingMenu*>(f->GetCurrentMenu());
    ASSERT_NE(rating, nullptr);
    EXPECT_EQ(rating->GetRating(), 3);
    // One step up from the preset 3, which is why slot 0 must hold level 4 below.
    rating->IncreaseRankings();
    // Kept: the list saves again into the same slot and shows the saved box.
    rating->GoNext();
    ASSERT_EQ(f->GetCurrentMenuId(), CSelectReplayMenu::kScreenId);
    EXPECT_TRUE(list->IsInfoShown());
    EXPECT_EQ(f->m_nFlow, -1);
    EXPECT_EQ(store->GetReplayLevel(0), 4);
    EXPECT_EQ(store->GetSaveMap(), 1u);
    // The saved box closes; a used card asks the popup before overwriting.
    list->GoNext();
    // This press is used up by closing the box; the cursor stays on card 0, so the next press acts
    // on the card.
    EXPECT_FALSE(list->IsInfoShown());
    EXPECT_EQ(list->m_nCursor, 0);
    list->GoNext();
    EXPECT_EQ(f->GetCurrentMenuId(), 109);
    EXPECT_EQ(f->GetPreviousMenuId(), CSelectReplayMenu::kScreenId);
    EXPECT_EQ(f->m_nReplaySlot, 0);
    // The popup must have been opened for overwriting, not with the flow that deletes a card.
    EXPECT_NE(f->m_nFlow, CSelectReplayMenu::kFlowDelete);

    // In the menus the list shows the replay; playing it starts the match
    // state, which shows the saved replay.
    game->SetGameState(CGameState::GS_MENU);
    // The state change is carried out by later frames. The loop stops as soon as the menus are
    // reached and gives up after 60 frames, which the assertion below then reports.
    for (int i = 0; i < 60 && game->GetCurrenGameState() != CGameState::GS_MENU; ++i)
        Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
    // Cleared by hand so that the check after GoNext proves the list set it.
    game->m_bWatchingStoredReplay = false;
    f->m_nFlow = -1;
    f->ChangeMenu(11);
    // Screen 11 was opened in between, so the list is entered anew and its cards can be checked as
    // a fresh visit shows them.
    f->ChangeMenu(CSelectReplayMenu::kScreenId);
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_TRUE(list->GetCard(0).used);
    EXPECT_TRUE(list->GetCard(0).sound);
    // Pictures are not compared with a reference; more than 20 distinct sampled colours rules out
    // a blank or nearly blank screen.
    EXPECT_GT(Shot("replay_list"), 20);
    list->m_nCursor = 0;
    list->GoNext();
    EXPECT_TRUE(game->m_bWatchingStoredReplay);
    EXPECT_EQ(f->m_nFlow, CSelectReplayMenu::kFlowPlayback);
    bool playing = false;
    // Both conditions are needed: the match state alone could be reached without the replay
    // running. The limit of 900 frames is 29700 on the stepped clock.
    for (int i = 0; i < 900 && !playing; ++i) {
        Frame();
        playing = game->GetCurrenGameState() == CGameState::GS_MATCH && game->GetAIManager()->m_bReplayPlaying;
    }
    ASSERT_TRUE(playing) << "the saved replay did not start in the match scene";
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_GT(Shot("replay_playing"), 50);
}

TEST_F(ReplayPlayback, ScreensDrawTheirArt)
{
    CGame* game = Game();
    CMenuFactory* f = game->GetMenuFactory();
    game->SetGameState(CGameState::GS_MENU);
    for (int i = 0; i < 60 && game->GetCurrenGameState() != CGameState::GS_MENU; ++i)
        Frame();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MENU);
    // Two replays with a clock and names, one a training match.
    struct Head {
        // The clock counts 200 units a second and 12000 a minute, so 93:10 is 93 * 12000 + 10 *
        // 200 = 1118000.
        int slot, team0, team1, ai, clock, period;
        const char* first;
        const char* second;
    } heads[] = {{1, 12, 40, 0, 93 * 12000 + 10 * 200, 2, "R. Oltaven", "K. Maresby-Lund"},
                 {2, 7, 7, 5, 44 * 12000 + 59 * 200, 1, "T. Brask", ""}};
    for (const Head& h : heads) {
        // Starts zeroed, so whatever the lines below do not fill in reads as zero.
        std::vector<uint8_t> d(334449, 0);
        d[CSelectReplayMenu::kAIType] = (uint8_t)h.ai;
        d[CSelectReplayMenu::kTeam0] = (uint8_t)h.team0;
        d[CSelectReplayMenu::kTeam1] = (uint8_t)h.team1;
        d[CSelectReplayMenu::kChallenge] = 255;
        // Lowest byte first: 1118000 is 0x110F30 and is stored as 30 0F 11 00.
        for (int k = 0; k < 4; ++k)
            d[CSelectReplayMenu::kClock + k] = (uint8_t)(h.clock >> (8 * k));
        d[CSelectReplayMenu::kPeriod] = (uint8_t)h.period;
        // Each name has 16 bytes with its terminator. "K. Maresby-Lund" has 15 characters and just
        // fits; a longer one would be cut.
        std::snprintf((char*)&d[CSelectReplayMenu::kFirstName], 16, "%s", h.first);
        std::snprintf((char*)&d[CSelectReplayMenu::kSecondName], 16, "%s", h.second);
        ASSERT_EQ(game->GetReplaySave()->SaveReplay(h.slot, d.data(), (unsigned)d.size()), h.slot);
    }
    game->GetReplaySave()->SetReplayLevel(1, 5);
    game->GetReplaySave()->SetReplayLevel(2, 2);
    f->ChangeMenu(11);
    f->ChangeMenu(CSelectReplayMenu::kScreenId);
    EXPECT_GT(Shot("replay_list_texts"), 20);
    // The rating screen is opened directly here, not by the list, so the slot is set by hand.
    f->m_nReplaySlot = 0;
    f->ChangeMenu(124);
    EXPECT_GT(Shot("replay_rating"), 10);
    // Any feed already held is dropped and one built by hand put in its place, which gives the
    // news screen known items without a download.
    CRSSUtility::Destory();
    CRSSUtility::m_rss = std::make_unique<kx_rss>();
    kx_rss* rss = CRSSUtility::m_rss.get();
    rss->channels.resize(1);
    rss->channels[0].items.resize(3);
    for (int i = 0; i < 3; ++i) {
        kx_item& it = rss->channels[0].items[i];
        it.title = "Tolvane cup draw " + std::to_string(i + 1);
        it.pubDate = "Mon, 14 Dec 2026 10:00";
        it.description = "The draw for the next round of the cup paired the holders with a side from the second "
                         "division. The first matches are played next week; tickets are on sale now.";
    }
    f->ChangeMenu(11);
    f->ChangeMenu(110);
    EXPECT_GT(Shot("news"), 10);
    // The music box over a missing folder (the buttons, no list), then over
    // a folder of tagged songs, a row picked.
    cMediaPlayer* player = game->GetMediaPlayer();
    ASSERT_NE(player, nullptr);
    // The folder name is appended straight to m_saveDir, without a separator.
    player->SetMusicFolder(m_saveDir + "no_music");
    f->ChangeMenu(126);
    Frame();
    EXPECT_GT(Shot("musicbox"), 5);
    const std::string music = m_saveDir + "Music/";
    // Artist, album and title. Between them they cover a shared artist and album, a title too long
    // for its row, an empty album and letters outside ASCII.
    const char* songs[][3] = {{"Nordlys", "Fjord", "Morning over the fjord"},
                              {"Nordlys", "Fjord", "Evening"},
                              {"Alba", "Sea", "Tide"},
                              {"Kvartetten Maresby-Lund", "Live", "A very long song title that does not fit its row"},
                              {"Åse", "", "Sang for Ålborg"}};
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(musicfiles::WriteTagged(music + "song" + std::to_string(i) + ".wav", songs[i][0], songs[i][1],
                                            songs[i][2]));
    // Drops what was collected from the missing folder before the new one is set. The box stays
    // open throughout, so it has to pick up the songs without being entered again.
    player->ClearCollections();
    player->SetMusicFolder(music);
    auto* box = dynamic_cast<CMusicBoxMenu*>(f->GetCurrentMenu());
    ASSERT_NE(box, nullptr);
    box->OnButtonSong();
    Frame();
    // One row per song: the two Nordlys songs count separately in this view.
    ASSERT_EQ(box->GetGroupCount(), 5);
    box->OnItemSlideDown();
    EXPECT_GT(Shot("musicbox_songs"), 5);
    box->OnButtonArtist();
    Frame();
    EXPECT_GT(Shot("musicbox_artists"), 5);
}

}  // namespace

namespace {

TEST_F(ReplayPlayback, BackInsideAPausedMatch)
{
    CGame* game = Game();
    CMenuFactory* f = game->GetMenuFactory();
    for (int i = 0; i < 30; ++i)
        Frame();
    CGameState* match = game->GetCurrenState();
    ASSERT_EQ(game->GetCurrenGameState(), CGameState::GS_MATCH);
    ASSERT_NE(match, nullptr);

    // The music box returns to the pause screen of a paused match only.
    f->ChangeMenu(126);
    CMenu* box = f->GetCurrentMenu();
    ASSERT_NE(box, nullptr);
    // The match is still running, so back must leave the music box where it is.
    box->GoBack();
    EXPECT_EQ(f->GetCurrentMenuId(), 126);
    match->SetPhase(CGameState::PHASE_PAUSED);
    box->GoBack();
    EXPECT_EQ(f->GetCurrentMenuId(), 1);

    // The replay list's back resumes a paused match.
    f->ChangeMenu(CSelectReplayMenu::kScreenId);
    // Set again after the list is open, so the running phase checked below can come from GoBack
    // alone.
    match->SetPhase(CGameState::PHASE_PAUSED);
    f->GetCurrentMenu()->GoBack();
    EXPECT_EQ(match->GetPhase(), CGameState::PHASE_RUNNING);
}

}  // namespace
