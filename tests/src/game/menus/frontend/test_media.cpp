// The saved-replay list and its rating screen, the news reader and the music
// box, driven headless through the menu factory of a started game.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "src/Online/RSSUtility.h"
#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "engine/murv/src/MurvEngine.h"
#include "engine/murv/src/MurvSound.h"
#include "src/game/MediaPlayer.h"
#include "src/game/ReplaySave.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/ConfirmMenu.h"
#include "src/game/menus/frontend/MusicBoxMenu.h"
#include "src/game/menus/frontend/RSSFeedMenu.h"
#include "src/game/menus/frontend/SelectReplayMenu.h"
#include "src/game/menus/frontend/SetReplayRankingMenu.h"
#include "src/game/scene/ReplayRecord.h"
#include "src/system/Paths.h"
#include "tests/TestSupport.h"
#include "tests/src/system/MusicFiles.h"

namespace {

// One replay record with the fields the list reads.
struct ReplayFields {
    // A clock counts 200 units a second, as made by Clock(). The value 255 for challenge passes
    // the head check although 22 does not, so the plain records here carry it.
    int team0, team1, aiType, challenge, clock, period;
    const char* first;
    const char* second;
};

// 12000 units a minute and 200 a second: Clock(93, 10) is 1116000 + 2000 = 1118000.
int Clock(int minutes, int seconds) { return minutes * 12000 + seconds * 200; }

// Builds a record of full size with just the head fields set, at the offsets the list itself reads
// them from. No range is checked here, so that tests can store records the list must refuse.
std::vector<uint8_t> MakeRecord(const ReplayFields& r)
{
    // Bytes that are not set below stay zero, so records differ in nothing but the fields a test
    // gives.
    std::vector<uint8_t> d(replayrec::kSize, 0);
    d[CSelectReplayMenu::kAIType] = (uint8_t)r.aiType;
    // Team ids take 16 bits, so 0xFFFF in the head test is stored whole and read as 65535, far
    // past the last team 405.
    replayrec::Put16(&d[CSelectReplayMenu::kTeam0], (uint16_t)r.team0);
    replayrec::Put16(&d[CSelectReplayMenu::kTeam1], (uint16_t)r.team1);
    d[CSelectReplayMenu::kChallenge] = (uint8_t)r.challenge;
    replayrec::Put32(&d[CSelectReplayMenu::kClock], (uint32_t)r.clock);
    d[CSelectReplayMenu::kPeriod] = (uint8_t)r.period;
    // strncpy fills the rest of the 16 bytes with zeros for a short name, and writes no terminator
    // when the name has 16 characters or more.
    std::strncpy((char*)&d[CSelectReplayMenu::kFirstName], r.first, 16);
    std::strncpy((char*)&d[CSelectReplayMenu::kSecondName], r.second, 16);
    return d;
}

TEST(ReplayClockText, HalfEndsWithAddedTimeElsePlainMinutes)
{
    // Added time appears only past the end of the half: 45 minutes in period 1, 90 in period 2.
    // Clock(47, 5) in period 1 is 2:05 over, giving "45:00(+02:05)", while exactly 45:00 gets no
    // suffix.
    struct Case {
        int clock, period;
        const char* text;
    } cases[] = {
        {Clock(93, 10), 2, "90:00(+03:10)"},
        {Clock(44, 59), 1, "44:59"},
        {Clock(47, 5), 1, "45:00(+02:05)"},
        {Clock(45, 0), 1, "45:00"},
        {Clock(90, 0), 2, "90:00"},
        {Clock(60, 30), 2, "60:30"},
        {Clock(93, 10), 3, "93:10"},  // extra time shows plain minutes
        {Clock(0, 1), 1, "00:01"},
    };
    for (const Case& c : cases) {
        char out[32];
        CSelectReplayMenu::FormatClock(out, sizeof out, c.clock, c.period);
        EXPECT_STREQ(out, c.text) << c.clock << " period " << c.period;
    }
    // A short buffer is filled and terminated, never overrun.
    char small[6];
    // The fill makes a missing terminator show up. The full text has 13 characters; six bytes hold
    // "90:00" and its terminator, so the cut falls just before the added time.
    std::memset(small, 'x', sizeof small);
    CSelectReplayMenu::FormatClock(small, sizeof small, Clock(93, 10), 2);
    EXPECT_STREQ(small, "90:00");
}

TEST(ReplayHead, FieldsOutOfRangeMakeTheSlotUnusable)
{
    // A sound record from which one case is taken as it is, and whose names are overwritten
    // further down.
    const ReplayFields base = {12, 40, 0, 255, Clock(10, 0), 1, "SCORER", "HELPER"};
    // Limits are tried from both sides: team 405 passes and 406 fails, match kind 9 passes and 10
    // fails, challenge 21 passes and 22 fails. Training is also accepted with the same team on
    // both sides.
    struct Case {
        const char* what;
        ReplayFields r;
        bool sound;
    } cases[] = {
        {"plain", base, true},
        {"last team", {405, 0, 0, 255, 0, 1, "", ""}, true},
        {"first team past the database", {406, 0, 0, 255, 0, 1, "", ""}, false},
        {"second team past the database", {0, 0xFFFF, 0, 255, 0, 1, "", ""}, false},
        {"training", {3, 3, 5, 255, 0, 1, "", ""}, true},
        {"last match kind", {3, 4, 9, 255, 0, 1, "", ""}, true},
        {"unknown match kind", {3, 4, 10, 255, 0, 1, "", ""}, false},
        {"last challenge", {3, 4, 0, 21, 0, 1, "", ""}, true},
        {"unknown challenge", {3, 4, 0, 22, 0, 1, "", ""}, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> d = MakeRecord(c.r);
        EXPECT_EQ(CSelectReplayMenu::HeadIsSound(d.data()), c.sound) << c.what;
    }
    // A name that fills its field without a terminator stops at the field.
    std::vector<uint8_t> d = MakeRecord(base);
    // All 16 bytes are overwritten, so no zero is left inside the field to end the name.
    std::memset(&d[CSelectReplayMenu::kFirstName], 'A', 16);
    std::memset(&d[CSelectReplayMenu::kSecondName], 'B', 16);
    char name[64];
    // The buffer has room for 64, so the stop after 16 characters comes from the field's width and
    // not from the buffer.
    CSelectReplayMenu::ReadName(d.data(), CSelectReplayMenu::kFirstName, name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(16, 'A'));
    CSelectReplayMenu::ReadName(d.data(), CSelectReplayMenu::kSecondName, name, sizeof name);
    EXPECT_EQ(std::string(name), std::string(16, 'B'));
    // Here the buffer is the tighter limit: three characters and the terminator fill its four
    // bytes.
    CSelectReplayMenu::ReadName(d.data(), CSelectReplayMenu::kFirstName, name, 4);
    EXPECT_STREQ(name, "AAA");
}

TEST(NewsScroll, ElevenLinesStandStillTwelveScrollAndRestart)
{
    // The scroll position is static and handed out by reference, so it outlives a test and has to
    // be set to a known start.
    CRSSFeedMenu::ScrollY() = 0;
    EXPECT_FALSE(CRSSFeedMenu::StepScroll(11));
    EXPECT_EQ(CRSSFeedMenu::ScrollY(), 0);
    // Twelve lines: one pixel a frame until 12 x 15 - 29 = 151, then -120.
    int frames = 0;
    // The jump to -120 ends the loop; the bound of 1000 keeps a scroll that never restarts from
    // hanging the test.
    while (CRSSFeedMenu::ScrollY() >= 0 && frames < 1000) {
        ASSERT_TRUE(CRSSFeedMenu::StepScroll(12));
        ++frames;
    }
    // The step that would reach 151 already makes the jump, so 151 steps are counted and the
    // position 151 is never seen from outside.
    EXPECT_EQ(frames, 151);
    EXPECT_EQ(CRSSFeedMenu::ScrollY(), -120);
    // Leaves the shared position at zero for whichever test runs next.
    CRSSFeedMenu::ScrollY() = 0;
}

// A started game in a private save area, booted to the menus.
class MediaScreens : public ::testing::Test {
protected:
    // The order matters: the path roots come first, then the save prefix is put over them, and
    // only then is the game created, so that its saves land in the temporary folder.
    void SetUp() override
    {
        InitPathRoots();
        m_save = testsupport::MakeTempDir("media");
        ASSERT_FALSE(m_save.empty());
        // The result is a folder followed by the start of a file name, not a folder alone; file
        // names are appended straight to it.
        std::snprintf(g_saveDataPath, sizeof(g_saveDataPath), "%sKX2011_", m_save.c_str());
        m_game = std::make_unique<CGame>();
        m_game->Initialize();
        // An ASSERT inside BootToMenus leaves only that helper. The wrapper makes SetUp stop as
        // well when booting failed.
        ASSERT_NO_FATAL_FAILURE(BootToMenus());
        // A plain pointer taken from the game; it must not be used after TearDown has reset
        // m_game.
        m_factory = m_game->GetMenuFactory();
        ASSERT_NE(m_factory, nullptr);
    }
    void TearDown() override
    {
        // The game goes before the feed, so no menu is still around to read the feed when it is
        // destroyed.
        m_game.reset();
        // The feed is static and would otherwise be carried over into the next test.
        CRSSUtility::Destory();
        // SetUp wrote over g_saveDataPath, so the path set-up is run again for the tests that
        // follow.
        InitPathRoots();
    }
    // One turn of the game loop without a window: the state advances first, then the result is
    // drawn.
    void Frame()
    {
        m_game->Update();
        m_game->Paint();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // The sound engine's data source count once stopped songs have gone. With
    // a sound server the voices are served by the sound layer's own thread,
    // which lets a stopped song's source go at its next turn: waits for it,
    // frame by frame, within a generous bound.
    int DataSourcesOnceBackTo(int count)
    {
        // Up to 500 turns with 10 ms of sleep each, so about five seconds at least before it gives
        // up. The last count read is returned either way, so a caller's comparison shows how many
        // sources were left.
        murv::DebugInfo now{};
        for (int turn = 0; turn < 500; ++turn) {
            // The frame comes before the count is read, so at least one frame runs even when the
            // count is already right.
            Frame();
            murv::MurvEngine::GetMurvEngine()->GetDebugInfo(now);
            if (now.dataSources == count)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return now.dataSources;
    }
    // Takes screen coordinates and turns them into the axes the engine expects, swapped and with y
    // mirrored: the tap at (427, 240) is passed on as (80, 427).
    void Touch(EngineObjects::TouchPhase phase, int x, int y)
    {
        EngineObjects::Touch(phase, (short)(320 - y), (short)x, 1);
    }
    bool RunUntilState(int state, int limit)
    {
        // The state is checked before each frame, so nothing runs if it is already reached, and at
        // most limit frames run otherwise.
        for (int i = 0; i < limit && m_game->GetCurrenGameState() != state; ++i)
            Frame();
        // Asked once more, because the last permitted frame may be the one that brought the state.
        return m_game->GetCurrenGameState() == state;
    }
    // Walks from a fresh game through the splash screen to the menu state, with a bound on each
    // wait so that a stuck boot fails instead of hanging.
    void BootToMenus()
    {
        ASSERT_TRUE(RunUntilState(CGameState::GS_SPLASH, 40));
        Frames(70);
        Touch(EngineObjects::TOUCH_BEGAN, 427, 240);
        // Press and release are handed over in separate frames, so the game gets to handle the
        // press before the release arrives.
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 427, 240);
        ASSERT_TRUE(RunUntilState(CGameState::GS_MENU, 5));
    }
    void Store(int slot, const ReplayFields& r)
    {
        std::vector<uint8_t> d = MakeRecord(r);
        // SaveReplay returns the slot it wrote, so anything else counts as a failed save. The
        // ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m_game->GetReplaySave()->SaveReplay(slot, d.data(), (unsigned)d.size()), slot);
    }
    // Changes to the menu and runs one frame before looking at it. The result is null when the
    // current menu is not a T, which callers check before using it.
    template <class T>
    T* Open(int id)
    {
        m_factory->ChangeMenu(id);
        Frame();
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_EQ(m_factory->GetCurrentMenuId(), id);
        return dynamic_cast<T*>(m_factory->GetCurrentMenu());
    }
    // Replaces the shared feed by one channel with the given number of items, numbered from 1 in
    // their texts. Each has a title and a date, so the ticker skips none unless a test clears a
    // field.
    void SetFeed(int items)
    {
        // Drops whatever feed or fetch an earlier step left before the new one is put in its
        // place.
        CRSSUtility::Destory();
        CRSSUtility::m_rss = std::make_unique<kx_rss>();
        kx_rss* rss = CRSSUtility::m_rss.get();
        rss->channels.resize(1);
        rss->channels[0].items.resize(items);
        for (int i = 0; i < items; ++i) {
            kx_item& it = rss->channels[0].items[i];
            it.title = "Item " + std::to_string(i + 1);
            it.description = "Text of item " + std::to_string(i + 1);
            it.pubDate = "Mon, 14 Dec 2026";
        }
    }

    // Tests append names to it directly, as in m_save + "Music/".
    std::string m_save;
    std::unique_ptr<CGame> m_game;
    CMenuFactory* m_factory = nullptr;
};

TEST_F(MediaScreens, ListShowsTheStoredSlotsAndPagesRoundTheStore)
{
    Store(1, {12, 40, 0, 255, Clock(93, 10), 2, "SCORER", "HELPER"});
    Store(2, {7, 0, 5, 255, Clock(44, 59), 1, "", ""});
    // Saving accepts this record; only the list refuses it. The slot therefore counts as used but
    // not as sound.
    Store(3, {500, 40, 0, 255, 0, 1, "", ""});  // a team id past the database
    Store(31, {1, 2, 0, 255, Clock(12, 0), 1, "", ""});
    // The level is stored before the list opens, which shows it as the stars of slot 1.
    m_game->GetReplaySave()->SetReplayLevel(1, 4);

    CSelectReplayMenu* list = Open<CSelectReplayMenu>(106);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPageStart(), 0);
    EXPECT_EQ(list->m_nCursor, 0);
    // One bit a slot: 1, 2, 3 and 31 give 0x8000000E. Slot 3 has its bit although its fields are
    // refused, since the map tells only what is stored.
    EXPECT_EQ(list->GetSaveMap(), (1u << 1) | (1u << 2) | (1u << 3) | (1u << 31));
    EXPECT_EQ(CSelectReplayMenu::replaystar[1], 4);
    struct Expect {
        bool used, sound;
    } page0[4] = {{false, false}, {true, true}, {true, true}, {true, false}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list->GetCard(i).used, page0[i].used) << i;
        EXPECT_EQ(list->GetCard(i).sound, page0[i].sound) << i;
    }
    // The cards' clock texts.
    char text[32];
    // The card keeps the head as raw record bytes: the clock is the four bytes from 748 and the
    // period the one byte after them, at 752.
    const uint8_t* h = list->GetCard(1).head;
    CSelectReplayMenu::FormatClock(text, sizeof text, (int32_t)replayrec::Get32(h + 748), (int8_t)h[752]);
    EXPECT_STREQ(text, "90:00(+03:10)");
    h = list->GetCard(2).head;
    CSelectReplayMenu::FormatClock(text, sizeof text, (int32_t)replayrec::Get32(h + 748), (int8_t)h[752]);
    EXPECT_STREQ(text, "44:59");

    // Paging wraps: back from slots 1-4 shows 29-32, forward returns.
    list->OnItemPageUp();
    EXPECT_EQ(list->GetPageStart(), 28);
    // Turning the page drops the selection, so no card is picked until the cursor is set again.
    EXPECT_EQ(list->m_nCursor, -1);
    // Card 3 of the page that starts at slot 28 is slot 31, the one stored above.
    EXPECT_TRUE(list->GetCard(3).used);
    list->OnItemPageDown();
    EXPECT_EQ(list->GetPageStart(), 0);
    // Eight pages of four cards cover the 32 slots, so the eighth step lands on the first page
    // again.
    for (int i = 0; i < 8; ++i)
        list->OnItemPageDown();
    EXPECT_EQ(list->GetPageStart(), 0);
    Frames(3);  // drawn with a slot whose fields are refused

    // The card grid: left and right of the centre, above and below it.
    int x0, y0, x3, y3;
    // Cards are numbered from the top left to the bottom right around the centre (427, 240); the
    // lower row starts 6 pixels below it.
    list->GetCardPosition(0, x0, y0);
    list->GetCardPosition(3, x3, y3);
    EXPECT_LT(x0, 427);
    EXPECT_GT(x3, 427);
    EXPECT_LT(y0, 240);
    EXPECT_EQ(y3, 246);
}

TEST_F(MediaScreens, DeleteAsksThePopupAndItsYesClearsTheSlot)
{
    Store(1, {12, 40, 0, 255, Clock(30, 0), 1, "", ""});
    Store(2, {12, 40, 0, 255, Clock(31, 0), 1, "", ""});
    CSelectReplayMenu* list = Open<CSelectReplayMenu>(106);
    ASSERT_NE(list, nullptr);

    // An empty card: the delete button runs its 8 frames and does nothing.
    list->m_nCursor = 0;
    // On this screen the move to the right is the delete button, and it acts on the card under the
    // cursor.
    list->OnItemMoveRight();
    // Ten frames are more than the eight the press takes, so a popup would have appeared by now.
    Frames(10);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 106);

    // A used card: after 8 frames of the press the popup asks, kind "delete".
    list->m_nCursor = 1;
    list->OnItemMoveRight();
    // The press itself counts as the first frame, so a count of 8 means seven calls of Frame()
    // until the popup shows. The bound of 20 ends the loop if it never does.
    int frames = 1;
    while (m_factory->GetCurrentMenuId() == 106 && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 109);
    EXPECT_EQ(m_factory->GetPreviousMenuId(), 106);
    // The flow tells the popup what it was opened for, and the slot beside it tells which replay a
    // yes applies to.
    EXPECT_EQ(m_factory->m_nFlow, CSelectReplayMenu::kFlowDelete);
    EXPECT_EQ(m_factory->m_nReplaySlot, 1);

    // The popup's yes: the slot the list recorded is deleted (not the
    // replay watched last), back to the list.
    m_game->m_nStoredReplaySlot = 2;
    auto* popup = dynamic_cast<CConfirmMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetKind(), CConfirmMenu::kKindDeleteReplay);
    popup->m_nCursor = 0;  // yes
    // The choice is confirmed like a press, so it takes some frames before the slot is cleared and
    // the list returns.
    popup->GoNext();
    Frames(10);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 106);
    // -1 means that no flow is under way. A flow left standing would give the next popup the wrong
    // purpose.
    EXPECT_EQ(m_factory->m_nFlow, -1);
    // Looked up again after two menu changes, so the checks read the screen that is showing now.
    list = dynamic_cast<CSelectReplayMenu*>(m_factory->GetCurrentMenu());
    ASSERT_NE(list, nullptr);
    // Only bit 2 is left. Slot 2 was set as the replay watched last, so it would be the one
    // missing if the popup took the wrong slot.
    EXPECT_EQ(list->GetSaveMap(), 1u << 2);
    EXPECT_FALSE(list->GetCard(1).used);
    EXPECT_TRUE(list->GetCard(2).used);
}

TEST_F(MediaScreens, UploadContinuesOnTheUploadScreenForAUsedCardOnly)
{
    Store(0, {12, 40, 0, 255, Clock(30, 0), 1, "", ""});
    CSelectReplayMenu* list = Open<CSelectReplayMenu>(106);
    ASSERT_NE(list, nullptr);
    // An empty card: the upload mode stays on and nothing opens.
    list->m_nCursor = 1;
    // The move up is the upload button. It switches the mode on, and the mode changes what GoNext
    // does with a card.
    list->OnItemMoveUp();
    Frames(10);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 106);
    EXPECT_TRUE(list->IsUploadMode());
    // A used card: on to the upload screen, the upload mode off.
    list->m_nCursor = 0;
    // The mode is still on from the press over the empty card, so this confirms an upload and not
    // a playback; the last check makes sure that no replay was started.
    list->GoNext();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), CSelectReplayMenu::kScreenUpload);
    EXPECT_FALSE(list->IsUploadMode());
    EXPECT_FALSE(m_game->m_bWatchingStoredReplay);
}

TEST_F(MediaScreens, PlayingAUsedCardStartsTheReplayAnEmptyOneDoesNothing)
{
    Store(5, {12, 40, 0, 255, Clock(30, 0), 1, "", ""});
    // Used but unsound: the team id 500 lies past the last one, 405.
    Store(6, {500, 40, 0, 255, Clock(30, 0), 1, "", ""});
    CSelectReplayMenu* list = Open<CSelectReplayMenu>(106);
    ASSERT_NE(list, nullptr);
    // The page now starts at slot 4, so card n is slot 4 + n.
    list->OnItemPageDown();  // slots 5-8

    // Card 0 (slot 4) and card 3 (slot 7) are empty, card 2 (slot 6) is refused.
    for (int card : {0, 3, 2}) {
        list->m_nCursor = card;
        // Empty and refused cards must leave no trace: no replay marked as watched, no flow begun
        // and the game still in its menus.
        list->GoNext();
        EXPECT_FALSE(m_game->m_bWatchingStoredReplay) << card;
        EXPECT_EQ(m_factory->m_nFlow, -1) << card;
        EXPECT_EQ(m_game->GetCurrenGameState(), CGameState::GS_MENU) << card;
    }
    list->m_nCursor = 1;
    // Card 1 is slot 5, a sound record. The game notes the slot, and the two teams of the record
    // go into the team panels.
    list->GoNext();
    EXPECT_TRUE(m_game->m_bWatchingStoredReplay);
    EXPECT_EQ(m_game->m_nStoredReplaySlot, 5);
    EXPECT_EQ(m_factory->m_nFlow, CSelectReplayMenu::kFlowPlayback);
    EXPECT_EQ(m_factory->GetTeamPanel(0).team, 12);
    EXPECT_EQ(m_factory->GetTeamPanel(1).team, 40);
}

TEST_F(MediaScreens, RatingStaysOneToFiveAndIsStoredForTheSlot)
{
    Store(9, {12, 40, 0, 255, Clock(30, 0), 1, "", ""});
    // Has to be set before the screen opens and is confirmed: the rating is stored for the slot
    // named here.
    m_factory->m_nReplaySlot = 9;
    CSetReplayRankingMenu* rating = Open<CSetReplayRankingMenu>(124);
    ASSERT_NE(rating, nullptr);
    // No rating was stored for slot 9, and the screen starts in the middle.
    EXPECT_EQ(rating->GetRating(), 3);
    // The steps build on one another: 3 goes to 2, five to the left stop at 1, then 2, nine to the
    // right stop at 5, and two to the left give 3 again.
    struct Step {
        int moves;  // < 0 left, > 0 right
        int rating;
    } steps[] = {{-1, 2}, {-5, 1}, {+1, 2}, {+9, 5}, {-2, 3}};
    for (const Step& s : steps) {
        for (int i = 0; i < (s.moves < 0 ? -s.moves : s.moves); ++i) {
            if (s.moves < 0)
                rating->DecreaseRankings();
            else
                rating->IncreaseRankings();
        }
        EXPECT_EQ(rating->GetRating(), s.rating) << s.moves;
    }

    // Drags along the star strip: 5 px does nothing, 6 px one star.
    Touch(EngineObjects::TOUCH_BEGAN, 400, 170);
    Frame();
    EXPECT_TRUE(rating->IsDragging());
    // Five pixels from the start at 400, one short of a star.
    Touch(EngineObjects::TOUCH_MOVED, 405, 170);
    Frame();
    EXPECT_EQ(rating->GetRating(), 3);
    Touch(EngineObjects::TOUCH_MOVED, 406, 170);
    Frame();
    EXPECT_EQ(rating->GetRating(), 4);
    // Nine moves of 6 pixels ask for nine more stars, but the rating was 4 and stops at 5.
    for (int x = 412; x <= 460; x += 6) {
        Touch(EngineObjects::TOUCH_MOVED, x, 170);
        Frame();
    }
    EXPECT_EQ(rating->GetRating(), 5);
    Touch(EngineObjects::TOUCH_ENDED, 460, 170);
    Frame();
    EXPECT_FALSE(rating->IsDragging());
    // A touch outside the strip starts no drag.
    Touch(EngineObjects::TOUCH_BEGAN, 400, 260);
    Frame();
    EXPECT_FALSE(rating->IsDragging());
    Touch(EngineObjects::TOUCH_ENDED, 400, 260);
    Frame();

    // Confirming writes the rating for slot 9 and goes to the replay list.
    rating->GoNext();
    EXPECT_EQ(m_game->GetReplaySave()->GetReplayLevel(9), 5);
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 106);
}

TEST_F(MediaScreens, NewsOfOneItemShowsOneOfOneWithoutArrows)
{
    SetFeed(1);
    // The index of the shown item is static and shared by the menus, so it is set before a screen
    // reads it.
    CMenu::m_nCurRssFeed = 0;
    // Another menu is opened before the reader so that GoBack has a screen to return to.
    m_factory->ChangeMenu(11);
    Frame();
    CRSSFeedMenu* news = Open<CRSSFeedMenu>(110);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->GetItemCount(), 1);
    EXPECT_FALSE(news->ShowsArrows());
    char pos[16];
    news->FormatPosition(pos, sizeof pos);
    EXPECT_STREQ(pos, "1/1");
    // With one item the step to either side wraps round to the same item.
    news->OnItemMoveLeft();
    EXPECT_EQ(news->GetCurrentItem(), 0);
    news->OnItemMoveRight();
    EXPECT_EQ(news->GetCurrentItem(), 0);
    Frames(2);
    news->GoBack();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 11);
}

// The ticker along the bottom runs the feed's items one after the other,
// 1.6 pixels a frame, and skips an item without a date or a title.
TEST_F(MediaScreens, TickerRunsTheItemsInTurnAndSkipsIncompleteOnes)
{
    SetFeed(3);
    // Leaves the second item without a date, which makes it incomplete for the ticker.
    CRSSUtility::m_rss->channels[0].items[1].pubDate.clear();
    CMenu::m_nCurRssFeed = 0;
    CMenu::m_nMessagePos = 0;
    m_factory->ChangeMenu(0);
    // Starts with the item that is current before any frame has run; after that only changes are
    // added.
    std::vector<int> order = {CMenu::m_nCurRssFeed};
    // Ends once four entries show a full round and its repeat, or after 2000 frames if the ticker
    // stands still.
    for (int i = 0; i < 2000 && order.size() < 4; ++i) {
        Frame();
        if (CMenu::m_nCurRssFeed != order.back())
            order.push_back(CMenu::m_nCurRssFeed);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 2, 0, 2})) << "item 1 has no date";
    EXPECT_LT(CMenu::m_nMessagePos, 0);
}

// A developer's feed file gives the reader its items without the news
// service: one item a line, "date|title|description"; lines without the
// three fields are skipped.
TEST(DebugNewsFeed, ReadsOneItemALineAndSkipsMalformedLines)
{
    const std::string path = std::string(::testing::TempDir()) + "debug_news.txt";
    {
        // The inner block closes the file, so its text is written out before GetRSS opens it.
        std::ofstream f(path);
        // Only the first two bars of a line separate fields. In the last line the third bar
        // belongs to the description, which stays "Text | with a bar".
        f << "Mon, 14 Dec|First|Text one\n"
             "no separators\n"
             "only|one\n"
             "Tue, 15 Dec|Second|Text | with a bar\n";
    }
    ::setenv("TOLVANE_DEBUG_NEWS", path.c_str(), 1);
    // The variable must be set before this call, and it is removed right after so that later tests
    // do not read the file.
    CRSSUtility::GetRSS(0, RSS_TYPE_NEWS);
    ::unsetenv("TOLVANE_DEBUG_NEWS");
    // No fetching object was created: the items went straight into the shared feed.
    EXPECT_EQ(CRSSUtility::GetInstance(), nullptr) << "the developer's file takes the place of the fetch";
    ASSERT_NE(CRSSUtility::m_rss, nullptr);
    ASSERT_EQ(CRSSUtility::GetCount(), 2);
    const kx_item& a = CRSSUtility::m_rss->channels[0].items[0];
    const kx_item& b = CRSSUtility::m_rss->channels[0].items[1];
    EXPECT_EQ(a.pubDate, "Mon, 14 Dec");
    EXPECT_EQ(a.title, "First");
    EXPECT_EQ(a.description, "Text one");
    EXPECT_EQ(b.title, "Second");
    EXPECT_EQ(b.description, "Text | with a bar");
    // The feed is static, so it is dropped here; this test has no fixture to do it.
    CRSSUtility::Destory();
    std::remove(path.c_str());
}

TEST_F(MediaScreens, NewsFollowsAFeedThatShrinksWhileOpen)
{
    SetFeed(3);
    // The last of three items, so the next step to the right has to wrap to 0 and the one back to
    // 2.
    CMenu::m_nCurRssFeed = 2;
    m_factory->ChangeMenu(11);
    Frame();
    CRSSFeedMenu* news = Open<CRSSFeedMenu>(110);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->GetCurrentItem(), 2);
    EXPECT_TRUE(news->ShowsArrows());
    news->OnItemMoveRight();
    EXPECT_EQ(news->GetCurrentItem(), 0);
    news->OnItemMoveLeft();
    EXPECT_EQ(news->GetCurrentItem(), 2);

    // A new fetch leaves one item: the index is bounded by it.
    CRSSUtility::m_rss->channels[0].items.resize(1);
    // The reader looks at the feed again each frame. Its index 2 no longer exists in a feed of one
    // and becomes 0.
    Frame();
    EXPECT_EQ(news->GetItemCount(), 1);
    EXPECT_EQ(news->GetCurrentItem(), 0);
    char pos[16];
    news->FormatPosition(pos, sizeof pos);
    EXPECT_STREQ(pos, "1/1");
    news->OnItemMoveRight();
    EXPECT_EQ(news->GetCurrentItem(), 0);
    // An empty feed closes the reader.
    CRSSUtility::m_rss->channels[0].items.clear();
    // With no item left there is nothing to bound the index to, so the reader goes back to the
    // menu it was opened from.
    Frame();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 11);
}

TEST_F(MediaScreens, ReturningFromTheNewsKeepsTheListsPage)
{
    Store(4, {12, 40, 0, 255, Clock(30, 0), 1, "", ""});
    SetFeed(2);
    CSelectReplayMenu* list = Open<CSelectReplayMenu>(106);
    ASSERT_NE(list, nullptr);
    // The second page starts at slot 4, so the stored replay is card 0.
    list->OnItemPageDown();
    list->m_nCursor = 2;
    Open<CRSSFeedMenu>(110)->GoBack();
    Frame();
    EXPECT_EQ(m_factory->GetCurrentMenuId(), 106);
    // The same list object is read as before the visit, and neither its page nor its cursor was
    // reset on the return.
    EXPECT_EQ(list->GetPageStart(), 4);
    EXPECT_EQ(list->m_nCursor, 2);
    EXPECT_TRUE(list->GetCard(0).used);
}

// Where the music box's songs would sound: remembers what it was asked.
struct RecordingOutput : IMusicOutput {
    // Starting a song also clears the finished mark, or the player would see the new song as ended
    // at its next look.
    void Play(const std::string& path) override
    {
        played.push_back(path);
        finished = false;
    }
    void Pause() override { calls.push_back("pause"); }
    void Resume() override { calls.push_back("resume"); }
    void Stop() override { calls.push_back("stop"); }
    // The player polls this to learn that a song is over; a test sets the field to let a song end
    // when it wants.
    bool Finished() const override { return finished; }
    std::vector<std::string> played, calls;
    bool finished = false;
};

TEST(MusicSettings, TheInstallSettingsMayNameTheMusicFolder)
{
    const std::string dir = testsupport::MakeTempDir("music_settings");
    ASSERT_FALSE(dir.empty());
    // In the first case the space after the folder name is not part of the result. Without the
    // entry or without the file the folder is an empty string.
    struct Case {
        const char* text;  // "oconf.bar"; null: no file
        const char* folder;
    } cases[] = {
        {"GGI: 1\nMusicDir: /home/user/MyDocs/Music \nNewsURL: http://127.0.0.1:1\n", "/home/user/MyDocs/Music"},
        {"GGI: 1\n", ""},
        {"GGI: 1\n\nMusicDir: /after/the/end\n", ""},  // reading stops at an empty line
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        // Removes the file of the case before, so that the case with a null text really finds
        // none.
        std::remove((dir + "oconf.bar").c_str());
        if (c.text)
            musicfiles::WriteText(dir + "oconf.bar", c.text);
        // The settings are looked up in the folder this path names, so it is pointed at the
        // temporary one.
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", dir.c_str());
        EXPECT_EQ(cMediaPlayer::SettingsMusicFolder(), c.folder) << (c.text ? c.text : "no file");
    }
    // The loop wrote over g_moudlePath, so the path set-up is run again for later tests.
    InitPathRoots();
}

TEST_F(MediaScreens, MusicBoxOverAMissingOrEmptyFolderShowsTheButtonsAndNoList)
{
    const std::string emptyFolder = m_save + "empty_music";
    // The file makes the folder exist while holding no song, which is a different case from a
    // folder that is missing.
    musicfiles::WriteText(emptyFolder + "/readme.txt", "no songs here");
    cMediaPlayer* player = m_game->GetMediaPlayer();
    ASSERT_NE(player, nullptr);
    player->SetMusicFolder(m_save + "no_music_here");
    CMusicBoxMenu* box = Open<CMusicBoxMenu>(126);
    ASSERT_NE(box, nullptr);
    Frames(2);
    // The first query is for the songs: answered, and there are none.
    EXPECT_EQ(box->GetView(), CMusicBoxMenu::kViewSongs);
    EXPECT_EQ(box->GetGroupCount(), 0);
    for (const std::string& folder : {m_save + "no_music_here", emptyFolder}) {
        // Drops what was collected from the folder before, so the answer comes from the new one.
        player->ClearCollections();
        player->SetMusicFolder(folder);
        // Every button answers with an empty list.
        struct Button {
            void (CMusicBoxMenu::*press)();
            int view;
        } buttons[] = {{&CMusicBoxMenu::OnButtonArtist, CMusicBoxMenu::kViewArtists},
                       {&CMusicBoxMenu::OnButtonPlayerlist, CMusicBoxMenu::kViewPlaylists},
                       {&CMusicBoxMenu::OnButtonSong, CMusicBoxMenu::kViewSongs}};
        for (const Button& b : buttons) {
            (box->*b.press)();
            EXPECT_EQ(box->GetView(), b.view) << folder;
            // A button only asks the query; the answer is there after a frame.
            Frame();
            EXPECT_EQ(box->GetGroupCount(), 0) << folder;
            // Confirming on an empty list must not go into a group that does not exist.
            box->GoNext();
            EXPECT_FALSE(box->IsInList());
        }
        // Back outside a paused match stays.
        box->GoBack();
        EXPECT_EQ(m_factory->GetCurrentMenuId(), 126);
    }

    // A list of ten entries: the cursor runs through it, the window of seven
    // rows follows it.
    box->SetGroupCount(10);
    struct Step {
        int slides;  // > 0 down, < 0 up
        // The row is always the cursor minus the top. Going down to 8 pushes the top to 8 - 6 = 2,
        // and the end at 9 makes it 3. Going up to 7 moves only the row, to 4; at 0 the window is
        // back at the top.
        int cursor, row, top;
    } steps[] = {{3, 3, 3, 0}, {5, 8, 6, 2}, {5, 9, 6, 3}, {-2, 7, 4, 3}, {-9, 0, 0, 0}};
    for (const Step& s : steps) {
        for (int i = 0; i < (s.slides < 0 ? -s.slides : s.slides); ++i) {
            if (s.slides < 0)
                box->OnItemSlideUp();
            else
                box->OnItemSlideDown();
        }
        EXPECT_EQ(box->GetListCursor(), s.cursor) << s.slides;
        EXPECT_EQ(box->GetSelectedRow(), s.row) << s.slides;
        EXPECT_EQ(box->GetListTop(), s.top) << s.slides;
    }
    box->OnButtonArtist();
    EXPECT_EQ(box->GetView(), CMusicBoxMenu::kViewArtists);
    // -1 stands for a query not yet answered, as opposed to 0 for an answered one without entries.
    // It is read here before any frame has run.
    EXPECT_EQ(box->GetGroupCount(), -1);
    Frames(2);
}

TEST_F(MediaScreens, MusicBoxSongsPlayOnTheSoundEngine)
{
    const std::string root = m_save + "Engine/";
    // 8000 samples a second for 20 seconds, long enough not to end while the checks run.
    ASSERT_TRUE(musicfiles::WriteTagged(root + "tone.wav", "Alba", "Sea", "Tide", 8000 * 20));
    // An Ogg Vorbis song, encoded from a tone and tagged afterwards.
    musicfiles::WriteWav(m_save + "plain.wav", 8000 * 20);
    const std::string encode = "oggenc -Q -o '" + root + "wave.ogg' '" + m_save + "plain.wav'";
    ASSERT_EQ(std::system(encode.c_str()), 0) << "oggenc (vorbis-tools) is needed";
    {
        // The block ends the tagger's hold on the file before the player reads the folder.
        TagLib::FileRef ogg((root + "wave.ogg").c_str());
        ASSERT_FALSE(ogg.isNull());
        ogg.tag()->setArtist("Alba");
        ogg.tag()->setAlbum("Sea");
        ogg.tag()->setTitle("Wave");
        ASSERT_TRUE(ogg.save());
    }
    // Its title puts it between the other two, so that when the file is removed later there is
    // still a song to go on to.
    ASSERT_TRUE(musicfiles::WriteTagged(root + "gone.wav", "Alba", "Sea", "Undertow", 800));
    cMediaPlayer* player = m_game->GetMediaPlayer();
    ASSERT_NE(player, nullptr);
    player->SetMusicFolder(root);
    auto* engineOut = dynamic_cast<SoundEngineMusicOutput*>(player->GetOutput());
    ASSERT_NE(engineOut, nullptr) << "songs play on the sound engine unless told otherwise";
    CMusicBoxMenu* box = Open<CMusicBoxMenu>(126);
    ASSERT_NE(box, nullptr);
    Frames(2);
    ASSERT_EQ(box->GetGroupCount(), 3);
    std::vector<std::string> titles;
    for (int i = 0; i < 3; ++i)
        titles.push_back(player->GroupName(i));
    EXPECT_EQ(titles, (std::vector<std::string>{"Tide", "Undertow", "Wave"}));

    murv::MurvEngine* engine = murv::MurvEngine::GetMurvEngine();
    murv::DebugInfo before{};
    // Counts are compared with this start value, since the game may have sources of its own open.
    engine->GetDebugInfo(before);
    struct Case {
        int entry;
        const char* file;
    } cases[] = {{0, "tone.wav"}, {2, "wave.ogg"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(player->PlayListEntry(c.entry));
        Frame();
        EXPECT_TRUE(engineOut->Sounding()) << c.file;
        EXPECT_FALSE(engineOut->Finished()) << c.file;
        // Both sides are compared in canonical form, so links or dots in the temporary path do not
        // matter.
        EXPECT_EQ(player->NowPlayingPath(), std::filesystem::weakly_canonical(root + c.file).string());
        murv::DebugInfo playing{};
        engine->GetDebugInfo(playing);
        EXPECT_EQ(playing.dataSources, before.dataSources + 1) << c.file;
        player->Stop();
        // The output is silent at once, while the source may go only at the sound layer's next
        // turn, hence the wait below.
        EXPECT_FALSE(engineOut->Sounding());
        EXPECT_EQ(DataSourcesOnceBackTo(before.dataSources), before.dataSources)
            << c.file << ": the stopped song's source was never let go";
    }

    // A song whose file went away ends at once and the next one plays.
    std::filesystem::remove(root + "gone.wav");
    // Starting reports success although the file is missing. The output counts as finished right
    // away, and the next frame moves on from entry 1 to entry 2.
    ASSERT_TRUE(player->PlayListEntry(1));
    EXPECT_TRUE(engineOut->Finished());
    Frame();
    EXPECT_EQ(player->NowPlayingPath(), std::filesystem::weakly_canonical(root + "wave.ogg").string());
    EXPECT_TRUE(engineOut->Sounding());
    player->Stop();
}

TEST_F(MediaScreens, ASongThatPlayedToItsEndMakesWayForTheNext)
{
    // A song reaches its end only when something takes its sound in real time, so without a sound
    // server the test is skipped and not failed.
    if (std::system("pactl info >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no PulseAudio server reachable (run the test under scripts/with-services)";
    const std::string root = m_save + "Short/";
    ASSERT_TRUE(musicfiles::WriteTagged(root + "one.wav", "Alba", "Sea", "One", 800));  // 0.1 s
    // Twenty seconds, so the second song is still the current one when the loop looks at it.
    ASSERT_TRUE(musicfiles::WriteTagged(root + "two.wav", "Alba", "Sea", "Two", 8000 * 20));
    cMediaPlayer* player = m_game->GetMediaPlayer();
    ASSERT_NE(player, nullptr);
    player->SetMusicFolder(root);
    // The player is queried directly, as no music box is open to do it.
    player->SetMainQueryType(cMediaPlayer::kQuerySongs);
    player->QueryCollection();
    ASSERT_EQ(player->GetNumberOfGroups(), 2);
    ASSERT_TRUE(player->PlayListEntry(0));
    const std::string two = std::filesystem::weakly_canonical(root + "two.wav").string();
    // The sound engine plays in real time: up to ten seconds of frames.
    int frames = 0;
    for (; frames < 1000 && player->NowPlayingPath() != two; ++frames) {
        Frame();
        // Without the music box on screen the test itself asks the player to look whether the song
        // has ended.
        player->UpdatePlayState();
        usleep(10000);
    }
    EXPECT_EQ(player->NowPlayingPath(), two) << "waited " << frames << " frames for the first song to end";
    player->Stop();
}

// The sound layer feeds the engine from a thread of its own: a song started,
// polled or stopped from the game thread waits for the feeder's turn instead
// of changing the engine's voices under it (a stopped song's source was once
// freed while the feeder was filling it).
TEST_F(MediaScreens, TheSongsOutputWaitsForTheSoundFeedersTurn)
{
    const std::string root = m_save + "Turn/";
    ASSERT_TRUE(musicfiles::WriteTagged(root + "tone.wav", "Alba", "Sea", "Tide", 8000 * 5));
    cMediaPlayer* player = m_game->GetMediaPlayer();
    ASSERT_NE(player, nullptr);
    auto* engineOut = dynamic_cast<SoundEngineMusicOutput*>(player->GetOutput());
    ASSERT_NE(engineOut, nullptr);
    // Reaches 1 once Play has returned and 2 once Stop has; atomic because two threads use it.
    std::atomic<int> steps{0};
    // Declared outside the locked block so that it can be joined after the lock is released;
    // joining inside would wait forever for a thread that waits for the lock.
    std::thread game;
    {
        // The mutex is recursive, so this thread would pass straight through its own lock. The
        // song has to be started from a second thread to be held up.
        std::lock_guard<std::recursive_mutex> feederTurn(SoundEngineLock());
        game = std::thread([&] {
            engineOut->Play(root + "tone.wav");
            ++steps;
            (void)engineOut->Sounding();
            (void)engineOut->Finished();
            engineOut->Stop();
            ++steps;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // EXPECT and not ASSERT: leaving the test here would destroy a thread that has not been
        // joined, which ends the whole program.
        EXPECT_EQ(steps.load(), 0) << "the song was started while the feeder held the engine";
    }
    game.join();
    EXPECT_EQ(steps.load(), 2);

    // Songs started and stopped quickly while the feeder runs, as a player
    // leafing through the list does: nothing is left behind.
    murv::MurvEngine* engine = murv::MurvEngine::GetMurvEngine();
    murv::DebugInfo before{};
    engine->GetDebugInfo(before);
    for (int i = 0; i < 40; ++i) {
        engineOut->Play(root + "tone.wav");
        // Waits of 0, 3, 6 and 9 ms in turn, so that the stops fall at different moments of the
        // feeder's work.
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 4 * 3));
        engineOut->Stop();
    }
    EXPECT_EQ(DataSourcesOnceBackTo(before.dataSources), before.dataSources);
}

TEST_F(MediaScreens, MusicBoxListsTheFoldersSongsArtistsAndPlaylistsAndPlaysThem)
{
    const std::string root = m_save + "Music/";
    // The songs lie in two subfolders, so the player has to search below the music folder.
    ASSERT_TRUE(musicfiles::WriteTagged(root + "a/morning.wav", "Nordlys", "Fjord", "Morning"));
    ASSERT_TRUE(musicfiles::WriteTagged(root + "a/evening.wav", "Nordlys", "Fjord", "Evening"));
    ASSERT_TRUE(musicfiles::WriteTagged(root + "b/tide.wav", "Alba", "Sea", "Tide"));
    // The entries are relative to the playlist's own folder, and their order differs from both the
    // title and the folder order.
    musicfiles::WriteText(root + "Walk.m3u", "b/tide.wav\na/morning.wav\n");
    cMediaPlayer* player = m_game->GetMediaPlayer();
    ASSERT_NE(player, nullptr);
    RecordingOutput out;
    // The player keeps a pointer to this local object, so it must be taken away again before the
    // test ends.
    player->SetOutput(&out);
    player->SetMusicFolder(root);
    auto path = [&root](const char* file) { return std::filesystem::weakly_canonical(root + file).string(); };
    auto names = [player]() {
        std::vector<std::string> n;
        for (int i = 0; i < player->GetNumberOfGroups(); ++i)
            n.push_back(player->GroupName(i));
        return n;
    };
    // A tap on a row of the list: picks the row, a second tap opens or plays it.
    auto tapRow = [this](int row) {
        // The list begins at y = 70, and 13 more pixels land inside the row and not on its edge.
        const int y = 70 + CMusicBoxMenu::kRowHeight * row + 13;
        Touch(EngineObjects::TOUCH_BEGAN, 600, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 600, y);
        Frame();
    };
    auto tapButton = [this](int y) {
        Touch(EngineObjects::TOUCH_BEGAN, 100, y);
        Frame();
        Touch(EngineObjects::TOUCH_ENDED, 100, y);
        // One frame more than for a row, so that the query behind a button has been answered when
        // the tap returns.
        Frames(2);
    };

    CMusicBoxMenu* box = Open<CMusicBoxMenu>(126);
    ASSERT_NE(box, nullptr);
    Frames(2);
    EXPECT_EQ(box->GetView(), CMusicBoxMenu::kViewSongs);
    ASSERT_EQ(box->GetGroupCount(), 3);
    // Sorted by artist first: "Tide" by Alba stands before the two songs by Nordlys, which follow
    // by title.
    EXPECT_EQ(names(), (std::vector<std::string>{"Tide", "Evening", "Morning"}));
    wchar_t wide[4];
    // Four characters hold three letters and the terminator; the return value counts the letters
    // only.
    EXPECT_EQ(player->GetGroupName(1, wide, 4), 3);
    EXPECT_EQ(std::wstring(wide), L"Eve");

    // The second row: picked, then played with the songs after it queued.
    tapRow(1);
    EXPECT_EQ(box->GetSelectedRow(), 1);
    EXPECT_EQ(box->GetListCursor(), 1);
    // The first tap only moves the selection; it is the second one on the same row that plays.
    EXPECT_TRUE(out.played.empty());
    tapRow(1);
    ASSERT_EQ(out.played.size(), 1u);
    EXPECT_EQ(out.played.back(), path("a/evening.wav"));
    EXPECT_TRUE(player->IsPlaying());
    // Pretends that the song has ended; the next frame lets the player notice it and go on to the
    // next in the list.
    out.finished = true;
    Frame();
    ASSERT_EQ(out.played.size(), 2u);
    EXPECT_EQ(out.played.back(), path("a/morning.wav"));
    out.finished = true;
    Frame();
    EXPECT_EQ(out.played.size(), 2u);  // the end of the list
    EXPECT_FALSE(player->IsPlaying());

    // Artists: a tap on the picked row opens the artist's songs.
    tapButton(100);
    EXPECT_EQ(box->GetView(), CMusicBoxMenu::kViewArtists);
    ASSERT_EQ(box->GetGroupCount(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Alba", "Nordlys"}));
    tapRow(1);
    tapRow(1);
    EXPECT_TRUE(box->IsInList());
    ASSERT_EQ(box->GetGroupCount(), 2);
    EXPECT_EQ(names(), (std::vector<std::string>{"Evening", "Morning"}));
    // Opening a group puts the selection on its first row, so a single tap on that row already
    // plays it.
    EXPECT_EQ(box->GetSelectedRow(), 0);
    tapRow(0);
    EXPECT_EQ(out.played.back(), path("a/evening.wav"));
    // Back returns to the artists.
    tapButton(210);
    EXPECT_FALSE(box->IsInList());
    EXPECT_EQ(box->GetView(), CMusicBoxMenu::kViewArtists);
    EXPECT_EQ(box->GetGroupCount(), 2);

    // Playlists: the playlist's songs in its own order.
    tapButton(50);
    EXPECT_EQ(box->GetView(), CMusicBoxMenu::kViewPlaylists);
    ASSERT_EQ(box->GetGroupCount(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Walk"}));
    // The new view has row 0 picked already, so one tap opens the playlist.
    tapRow(0);
    EXPECT_TRUE(box->IsInList());
    // The order is that of the playlist's lines; sorted by title, "Morning" would come first.
    EXPECT_EQ(names(), (std::vector<std::string>{"Tide", "Morning"}));
    tapRow(1);
    tapRow(1);
    EXPECT_EQ(out.played.back(), path("a/morning.wav"));
    player->Stop();
    EXPECT_EQ(out.calls.back(), "stop");
    // The output is a local of this test while the player lives until TearDown, so the player must
    // let go of it here.
    player->SetOutput(nullptr);
}

}  // namespace
