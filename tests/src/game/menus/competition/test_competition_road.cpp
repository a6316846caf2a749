// The road into a competition through the menu factory: the competition
// choice (12), the save slots (13) and overwrite question (14), the
// competition settings (125) and the manual group draw (17).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/competition/CupLeagueModeMenu.h"
#include "src/game/menus/competition/CupLeagueSettingsMenu.h"
#include "src/game/menus/competition/LoadArchiveMenu.h"
#include "src/game/modes/store/SaveFileIO.h"
#include "src/game/menus/competition/LoadConfirmMenu.h"
#include "src/game/menus/competition/ManualGroupMenu.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

// Walks the road from the competition choice to the first hub with real screens, a real tournament
// store and a real save file. A test puts the store into a competition type, opens a screen from a
// chosen previous screen with a chosen flow value, acts on it by calling its methods or by
// touches, and then checks the screen reached, the flow value handed on and what the store or the
// file holds. State carries over between the steps: the store keeps its current type and ruler
// until something leaves or replaces them, so the order of entering, creating and saving matters.
// Recorders stand in for target screens where a test cares about the arrival and not about the
// target's own work.
class CompetitionRoad : public EditorFixture {
protected:
    CTournament* Store() { return CTournament::GetTournament(); }
    // A started competition of the type with a saved game in the file.
    void SaveGameOf(int type)
    {
        // The type has to be entered first, because the calls after it name no type and act on the
        // current one. It stays current on return, so callers go straight on to the save slots. A
        // failed ASSERT leaves only this helper, not the test that called it.
        Store()->EnterTournament(type);
        ASSERT_TRUE(Store()->NewTournament());
        ASSERT_TRUE(Store()->SaveTournament());
        ASSERT_TRUE(Store()->HasSaved());
    }
    // Follows the chain without null checks, so it needs a game whose AI manager and device
    // already exist. The match info is shared with the screens: tests write weather and ball here
    // before a screen opens and read length and difficulty after it confirms.
    _NewMatchInfo* Info() { return m_game->GetAIManager()->GetDevice()->GetMatchInfo(); }
    // Opens screen id from screen `from` with the flow value.
    template <class T>
    T* Open(int id, int from, int flow)
    {
        // The order counts. Showing `from` first makes it the screen that `id` is entered from,
        // which the screens use to tell a new game from a running one, and the flow is written
        // afterwards so that the entry of `from` cannot replace it. The check is an EXPECT because
        // gtest's ASSERT needs a void function, so a null can come back to the caller.
        Show(from);
        m_f->m_nFlow = flow;
        Show(id);
        T* m = Current<T>();
        EXPECT_NE(m, nullptr) << "screen " << id;
        return m;
    }
    // A touch moved from (x0, y) to (x1, y) in one step, held `hold` more
    // frames, then lifted.
    void Drag(int x0, int x1, int y, int hold)
    {
        // A frame follows each event so that the screen sees them one at a time. The finger rests
        // for one frame after the move even with `hold` 0, so `hold` 9 makes ten frames before the
        // lift.
        Touch(EngineObjects::TOUCH_BEGAN, x0, y);
        Frame();
        Touch(EngineObjects::TOUCH_MOVED, x1, y);
        Frame();
        for (int i = 0; i < hold; ++i)
            Frame();
        Touch(EngineObjects::TOUCH_ENDED, x1, y);
        Frame();
    }
};

// ---- Competition choice

TEST_F(CompetitionRoad, ChoicePagesAndTheTypeEnteredOnConfirm)
{
    struct Case {
        int flow, count, title, steps, type;  // steps < 0: previous
    };
    // The type entered is the page's first type plus the selection. The cups start at 0 and the
    // leagues at 6, so one step left from the first league wraps to 10 and gives 6 + 10 = 16,
    // while eleven steps right come round to 0 and give 6.
    const Case cases[] = {
        {0, 6, 102, -1, 5},   // left from the first cup: Africa's cup
        {0, 6, 102, 2, 2},
        {1, 11, 123, 11, 6},  // right from the last league wraps to the first
        {1, 11, 123, -1, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow * 100 + c.steps);
        CCupLeagueModeMenu* m = Open<CCupLeagueModeMenu>(12, 11, c.flow);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_nItemCount, c.count);
        EXPECT_EQ(m->m_nTitleText, c.title);
        EXPECT_EQ(m->m_nTouchVariant, c.flow);
        // The first name is text 47 on the cup page and 53 on the league page, which is 47 plus
        // the page's first type.
        EXPECT_EQ(m->m_nNames[0], 47 + (c.flow ? 6 : 0));
        for (int i = 0; i < (c.steps < 0 ? -c.steps : c.steps); ++i) {
            if (c.steps < 0)
                m->OnItemMoveLeft();
            else
                m->OnItemMoveRight();
        }
        EXPECT_EQ(m->m_nSelection, m->m_nCursor);
        // The recorder must be in place before the screen changes, since it counts entries and
        // keeps the flow value at the moment of entry. RestoreScreens brings the real screen back
        // for the next row.
        editortest::WordsRecorder* r = RecordAt(13);
        m->GoNext();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), 13);
        EXPECT_EQ(r->m_nEntries, 1);
        // Confirming already enters the type, before the save slots ask whether to start or
        // continue; the slots then work on the store's current type.
        EXPECT_EQ(Store()->GetCurTourType(), c.type);
        EXPECT_TRUE(Store()->IsInTournament());
        RestoreScreens();
    }
    // Back leaves the competition again.
    CCupLeagueModeMenu* m = Open<CCupLeagueModeMenu>(12, 11, 0);
    // Enters a type by hand so that going back has a competition to leave; -1 is the store's value
    // for no current type.
    Store()->EnterTournament(2);
    RecordAt(11);
    m->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 11);
    EXPECT_EQ(Store()->GetCurTourType(), -1);
}

TEST_F(CompetitionRoad, ChoiceFlickMovesThreeAndASlowDragNone)
{
    struct Case {
        int x0, x1, hold, expected;
    };
    // A fast leftward flick of 100 pixels goes three on; 79 pixels, or a
    // finger held for ten frames, only drags.
    const Case cases[] = {{300, 200, 0, 3}, {300, 221, 0, 0}, {300, 200, 9, 0}, {200, 300, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x1 - c.x0);
        CCupLeagueModeMenu* m = Open<CCupLeagueModeMenu>(12, 11, 1);
        ASSERT_NE(m, nullptr);
        Drag(c.x0, c.x1, 150, c.hold);
        // Gives the list time to come to rest, since the drag offset and the flicking flag are
        // checked in their settled state.
        for (int i = 0; i < 80; ++i)
            Frame();
        const int n = m->m_nItemCount;
        // Leftward moves count up and rightward ones down. With eleven leagues the rightward flick
        // of three gives (11 - 3) % 11 = 8; the outer remainder matters for an expected 0, where
        // 11 - 0 would otherwise ask for selection 11.
        const int want = c.x1 < c.x0 ? c.expected % n : (n - c.expected) % n;
        EXPECT_EQ(m->m_nSelection, want);
        EXPECT_EQ(m->m_nDragOffset, 0);
        EXPECT_FALSE(m->m_bFlicking);
    }
}

TEST_F(CompetitionRoad, ChoiceKeepsItsPageAndSelectionAfterTheNewsReader)
{
    CCupLeagueModeMenu* m = Open<CCupLeagueModeMenu>(12, 11, 1);
    ASSERT_NE(m, nullptr);
    m->OnItemPageUp();
    m->OnItemPageUp();
    // Entered again from the news reader.
    m_f->m_nFlow = 0;
    // Flow 0 alone would bring up the cup page. The previous screen 110 makes the entry keep what
    // the list had, so page 1 with selection 2 survives and the chosen type is 6 + 2 = 8.
    m_f->m_nPrevMenu = 110;
    m->OnEnter();
    EXPECT_EQ(m->m_nPage, 1);
    EXPECT_EQ(m->m_nSelection, 2);
    EXPECT_EQ(m->ChosenType(), 8);
}

// ---- Save slots and the overwrite question

TEST_F(CompetitionRoad, NewWithoutASaveStartsAndOpensTheSettings)
{
    Store()->EnterTournament(3);
    // Clears the flag for this type so that the outcome does not hang on what the save file held
    // before.
    Store()->ClearSaved(3);
    CLoadArchiveMenu* m = Open<CLoadArchiveMenu>(13, 12, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->m_bHasSaved);
    EXPECT_EQ(m->m_nCursor, -1);
    RecordAt(125);
    // On this list item 0 is new and item 1 is continue; -1 means that neither is chosen, which is
    // how the list opens.
    m->m_nCursor = 0;
    m->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 125);
    ASSERT_NE(CTournament::GetCurTournament(), nullptr);
    EXPECT_TRUE(CTournament::GetCurTournament()->GetAutoSave());
}

TEST_F(CompetitionRoad, NewOverASaveAsksAndOnlyYesClearsTheFlagFirst)
{
    SaveGameOf(4);
    CLoadArchiveMenu* m = Open<CLoadArchiveMenu>(13, 12, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->m_bHasSaved);
    m->m_nCursor = 0;
    m->GoNext();
    Settle();
    ASSERT_EQ(m_f->GetCurrentMenuId(), 14);
    CLoadConfirmMenu* q = Current<CLoadConfirmMenu>();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->m_nCursor, -1);
    // No (cursor 1) goes back to the list with the flag kept.
    q->m_nCursor = 1;
    q->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 13);
    EXPECT_TRUE(Store()->HasSaved());
    // A phone call during the question leaves neither answer chosen.
    Show(14);
    // The cursor is put on yes first so that the reset to -1 shows. The frame also consumes the
    // phone flag, so one event resets the choice once. The pointer `q` is used again after the
    // screen is reopened, which relies on the factory keeping one object for screen 14.
    q->m_nCursor = 0;
    m_f->m_bPhoneEvent = true;
    Frame();
    EXPECT_EQ(q->m_nCursor, -1);
    EXPECT_FALSE(m_f->m_bPhoneEvent);
    // Yes clears the flag in the file before the new competition starts.
    RecordAt(125);
    q->m_nCursor = 0;
    q->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 125);
    EXPECT_FALSE(Store()->HasSaved());
    // Reads the file again, so the next check tells what is on disk and not just what the store
    // remembers. The type is named because the question is about slot 4 itself.
    ASSERT_TRUE(Store()->Load());
    EXPECT_FALSE(Store()->HasSaved(4));
}

TEST_F(CompetitionRoad, ContinueShowsTheSavedGameOrTheNoDataPage)
{
    // Without a saved game: the no-data page, closed by its one button.
    Store()->EnterTournament(9);
    Store()->ClearSaved(9);
    CLoadArchiveMenu* m = Open<CLoadArchiveMenu>(13, 12, 1);
    ASSERT_NE(m, nullptr);
    // TapRect returns the screen shown after the tap. Its last argument picks the rectangles of a
    // touch variant: the plain list without it, 1 for the no-data page and 2 for the information
    // page.
    EXPECT_EQ(TapRect(0, 1), 13);
    EXPECT_TRUE(m->m_bNoDataShown);
    EXPECT_FALSE(m->m_bLoadFailed);
    EXPECT_EQ(m->m_nTouchVariant, 1);
    EXPECT_EQ(TapRect(0, 0, 1), 13);
    EXPECT_FALSE(m->m_bNoDataShown);
    EXPECT_EQ(m->m_nTouchVariant, 0);

    // With one: the information page; its left button closes it and a
    // later "new" still asks, its right button opens the hub.
    SaveGameOf(9);
    m = Open<CLoadArchiveMenu>(13, 12, 1);
    EXPECT_EQ(TapRect(0, 1), 13);
    ASSERT_TRUE(m->m_bInfoShown);
    EXPECT_EQ(m->m_nTourType, 9);
    EXPECT_FALSE(m->m_bShowBack);
    char line[128];
    m->ProgressLine(line, sizeof line);
    // The round shown never passes the round count.
    int round = -1, total = -1;
    // Parsing starts at the colon so that the words before it may change freely. A line ending in
    // ": 3/7" gives round 3 of 7, and sscanf has to return 2, or one of the numbers is absent.
    const char* colon = std::strchr(line, ':');
    ASSERT_NE(colon, nullptr) << line;
    ASSERT_EQ(std::sscanf(colon, ": %d/%d", &round, &total), 2) << line;
    EXPECT_LE(round, total);
    EXPECT_EQ(total, (int)CTournament::GetCurTournament()->GetTotalRound());
    EXPECT_EQ(TapRect(0, 1, 2), 13);
    EXPECT_FALSE(m->m_bInfoShown);
    EXPECT_EQ(TapRect(0, 0), 14);
    m = Open<CLoadArchiveMenu>(13, 14, 1);
    EXPECT_EQ(TapRect(0, 1), 13);
    RecordAt(19);
    // Rectangle 0 of the information page is the right button and rectangle 1 the left one, the
    // reverse of their order on the screen.
    EXPECT_EQ(TapRect(0, 0, 2), 19);
}

TEST_F(CompetitionRoad, ContinueTellsWhenTheSavedGameCannotBeRead)
{
    SaveGameOf(11);
    CLoadArchiveMenu* m = Open<CLoadArchiveMenu>(13, 12, 1);
    ASSERT_NE(m, nullptr);
    // The file goes away only after the list is open and the game has been saved, so it is the
    // load that fails. That is why m_bLoadFailed is set here, while a slot with no saved game
    // shows the same page with the flag false.
    std::remove(CTournament::SaveFilePath().c_str());
    m->m_nCursor = 1;
    m->GoNext();
    EXPECT_FALSE(m->m_bInfoShown);
    EXPECT_TRUE(m->m_bNoDataShown);
    EXPECT_TRUE(m->m_bLoadFailed);
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);
}

// A saved game whose record is damaged is not shown as a game: the page
// says it could not be read, the slot stays as it is, and "new" still asks
// before it starts a game over it.
TEST_F(CompetitionRoad, ContinueTellsWhenTheSavedGameIsDamagedAndLeavesIt)
{
    SaveGameOf(11);
    const long slot = CTournament::GetRulerSlotOffset(11);
    // The first 64 bytes of the slot are enough: they hold the byte that is changed, and the same
    // stretch is compared again after the failed load. Exclusive or with a nonzero value changes
    // the byte whatever it was.
    std::vector<uint8_t> bytes(64);
    ASSERT_TRUE(SaveFileIO::ReadAt(CTournament::SaveFilePath(), slot, bytes.data(), bytes.size()));
    bytes[20] ^= 0x5A;
    {
        // Mode "r+b" writes in place and keeps the rest of the file, where "wb" would empty it and
        // turn damage into a missing save. The file is closed before the screen opens so that the
        // changed bytes are written out by then.
        FILE* f = std::fopen(CTournament::SaveFilePath().c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fseek(f, slot, SEEK_SET);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    CLoadArchiveMenu* m = Open<CLoadArchiveMenu>(13, 12, 1);
    ASSERT_NE(m, nullptr);
    m->m_nCursor = 1;
    m->GoNext();
    EXPECT_FALSE(m->m_bInfoShown);
    EXPECT_TRUE(m->m_bLoadFailed);
    // Tells a damaged record from a file that could not be read. No ruler may remain after it, or
    // later screens would go on with a half-read competition.
    EXPECT_TRUE(Store()->LastLoadDamaged());
    EXPECT_EQ(CTournament::GetCurTournament(), nullptr);
    EXPECT_NE(std::string(StringInGame::GetText(CLoadArchiveMenu::kLoadFailedText)).find("NEW"), std::string::npos);
    std::vector<uint8_t> now(64);
    ASSERT_TRUE(SaveFileIO::ReadAt(CTournament::SaveFilePath(), slot, now.data(), now.size()));
    EXPECT_EQ(now, bytes) << "the damaged slot is left as it is";
    EXPECT_TRUE(Store()->HasSaved(11));
    // Its one button goes back to the list; "new" asks before overwriting.
    EXPECT_EQ(TapRect(0, 0, 1), 13);
    EXPECT_EQ(TapRect(0, 0), 14);
}

TEST(SavedGameTexts, LengthAndDifficultyFromTheFileIndexOnlyTheirTexts)
{
    // Lengths 0 to 3 are texts 22 to 25, but length 4 is text 256: 22 + 4 would be 26, the first
    // difficulty text. Values outside the list fall back to the first text, so a 200 from a file
    // never becomes a text index.
    const int lengths[][2] = {{0, 22}, {3, 25}, {4, 256}, {5, 22}, {-1, 22}, {200, 22}};
    for (const auto& c : lengths)
        EXPECT_EQ(CLoadArchiveMenu::LengthText(c[0]), c[1]) << c[0];
    const int difficulties[][2] = {{0, 26}, {4, 30}, {5, 26}, {-3, 26}};
    for (const auto& c : difficulties)
        EXPECT_EQ(CLoadArchiveMenu::DifficultyText(c[0]), c[1]) << c[0];
}

TEST_F(CompetitionRoad, BackFromTheSlotsLeavesTheCompetitionForItsOpener)
{
    struct Case {
        int type, flow, target;
    };
    // Types 0 to 5 return to the cup page with flow 0 and 6 to 16 to the league page with flow 1,
    // while 18 and 19 go past the choice to screen 11 with a flow of their own.
    const Case cases[] = {{18, 13, 11}, {19, 19, 11}, {7, 1, 12}, {16, 1, 12}, {0, 0, 12}, {5, 0, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Store()->EnterTournament(c.type);
        // Flow 55 matches no row, so the value the recorder sees must have been set by going back
        // and cannot be left over from the opening.
        CLoadArchiveMenu* m = Open<CLoadArchiveMenu>(13, 11, 55);
        ASSERT_NE(m, nullptr);
        editortest::WordsRecorder* r = RecordAt(c.target);
        m->GoBack();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        EXPECT_EQ(r->m_words.flow, c.flow);
        EXPECT_EQ(Store()->GetCurTourType(), -1);
        EXPECT_FALSE(Store()->IsInTournament());
        RestoreScreens();
    }
}

// ---- Competition settings

TEST_F(CompetitionRoad, SettingsItemCountByTypeAndSituation)
{
    struct Case {
        int type, from, count;
        bool editable;
    };
    // Types 0 to 2 have a fifth item, and just before the game: type 0 has five items from screen
    // 13 but four from the hub (19). The previous screen decides whether the settings count as
    // before the game, so type 18 is editable from 86 although it did not come from the slots.
    const Case cases[] = {{0, 13, 5, true},  {1, 14, 5, true},  {2, 16, 5, true}, {3, 13, 4, true},
                          {5, 17, 4, true},  {6, 13, 4, true},  {16, 13, 4, true}, {0, 19, 4, false},
                          {2, 5, 4, false},  {18, 86, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 1000 + c.from);
        Store()->EnterTournament(c.type);
        ASSERT_TRUE(Store()->NewTournament());
        CCupLeagueSettingsMenu* m = Open<CCupLeagueSettingsMenu>(125, c.from, 7);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_nItemCount, c.count);
        EXPECT_EQ(m->m_bEditable, c.editable);
        EXPECT_EQ(m->m_bBeforeGame, c.editable);
    }
}

TEST_F(CompetitionRoad, SettingsRouteByFlowAndSituation)
{
    struct Case {
        int type, from, flow, draw, target, flowAfter;
    };
    // Before the game the draw mode leads types 0 and 2 to the manual draw (17) with flow 8; type
    // 4 goes to the team picker (16) with flow 7 even with the mode set. Types 18 and 19 take
    // their own screens and keep their flow. During a competition the screen returns to where it
    // came from with the flow unchanged.
    const Case cases[] = {
        {18, 13, 13, 0, 86, 13}, {19, 13, 19, 0, 88, 19}, {0, 13, 0, 1, 17, 8},  {2, 16, 0, 1, 17, 8},
        {0, 13, 0, 0, 16, 7},    {4, 13, 0, 1, 16, 7},    {8, 14, 1, 0, 16, 7},  {3, 5, 0, 0, 5, 0},
        {18, 81, 0, 0, 81, 0},   {19, 95, 0, 0, 95, 0},   {10, 19, 1, 0, 19, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 1000 + c.from);
        Store()->EnterTournament(c.type);
        ASSERT_TRUE(Store()->NewTournament());
        CCupLeagueSettingsMenu* m = Open<CCupLeagueSettingsMenu>(125, c.from, c.flow);
        ASSERT_NE(m, nullptr);
        // Written after the screen has opened, because entering fills the values and would replace
        // it.
        m->m_nValue[CCupLeagueSettingsMenu::kDrawMode] = c.draw;
        editortest::WordsRecorder* r = RecordAt(c.target);
        m->GoNext();
        Settle();
        EXPECT_FALSE(m->IsNoticeShown());
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        EXPECT_EQ(r->m_words.flow, c.flowAfter);
        RestoreScreens();
    }
    // Back: the save slots before the game, else where it came from.
    const Case backs[] = {{0, 13, 0, 0, 13, 0}, {3, 5, 0, 0, 5, 0}, {6, 19, 0, 0, 19, 0}, {18, 81, 0, 0, 81, 0}};
    for (const Case& c : backs) {
        SCOPED_TRACE(c.from);
        Store()->EnterTournament(c.type);
        ASSERT_TRUE(Store()->NewTournament());
        CCupLeagueSettingsMenu* m = Open<CCupLeagueSettingsMenu>(125, c.from, 0);
        RecordAt(c.target);
        m->GoBack();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        RestoreScreens();
    }
}

TEST_F(CompetitionRoad, SettingsLockLengthAndDifficultyDuringACompetition)
{
    Store()->EnterTournament(6);
    ASSERT_TRUE(Store()->NewTournament());
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // These are set before the screen opens, since during a competition it takes its values from
    // the ruler on entry.
    ruler->SetTimeType(2);
    ruler->SetDifficult(3);
    ruler->SetAutoSave(false);
    CCupLeagueSettingsMenu* m = Open<CCupLeagueSettingsMenu>(125, 19, 1);
    ASSERT_NE(m, nullptr);
    // The value indices used throughout are 0 length, 1 difficulty, 2 ball and 3 auto-save.
    EXPECT_EQ(m->m_nValue[0], 2);
    EXPECT_EQ(m->m_nValue[1], 3);
    EXPECT_EQ(m->m_nValue[3], 0);
    // One step left and two right leave an unlocked item one step further on. A plain left and
    // right would cancel out and hide a missing lock.
    for (int item : {0, 1}) {
        m->m_nCursor = item;
        m->OnItemMoveLeft();
        m->OnItemMoveRight();
        m->OnItemMoveRight();
    }
    EXPECT_EQ(m->m_nValue[0], 2);
    EXPECT_EQ(m->m_nValue[1], 3);
    // Auto-save still changes; the ball opens the chooser.
    m->m_nCursor = 3;
    m->OnItemMoveRight();
    EXPECT_EQ(m->m_nValue[3], 1);
    m->m_nCursor = 2;
    m->OnItemMoveLeft();
    EXPECT_TRUE(m->m_bChooser);
    EXPECT_EQ(m->m_nItemCount, 17);
    EXPECT_EQ(m->m_nTouchVariant, 1);
    EXPECT_FALSE(m->m_bShowNext);
    // A tap on a ball chooses it; the chooser closes once it is open.
    m->m_nCursor = 11 - 1;
    // In the chooser the cursor runs one behind the ball here: cursor 10 stores ball 11.
    m->OnItemMoveDown();
    EXPECT_EQ(m->m_nValue[2], 11);
    m->OnItemPageUp();
    EXPECT_TRUE(m->m_bChooser);  // still opening
    // Lets the opening finish; until then the closing action is ignored, as the check above shows.
    for (int i = 0; i < 20; ++i)
        Frame();
    m->OnItemPageUp();
    EXPECT_FALSE(m->m_bChooser);
    EXPECT_EQ(m->m_nItemCount, 4);
    // Confirming stores them in the ruler and in the file.
    RecordAt(19);
    m->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 19);
    EXPECT_TRUE(ruler->GetAutoSave());
    // The low six bits hold the ball, so the rest is masked off before comparing.
    EXPECT_EQ(ruler->GetBallType() & 0x3F, 11);
    // Puts other values in memory first. If the load below did nothing, the checks would find
    // false and 3, so finding true and 11 proves that they came from the file.
    ruler->SetAutoSave(false);
    ruler->SetBallType(3);
    CFileStream file;
    ASSERT_TRUE(Store()->CommonFileOpen(file, "kxbsav", 2));
    ASSERT_TRUE(Store()->LoadMatchRuler(file, true));
    file.Close();
    EXPECT_TRUE(ruler->GetAutoSave());
    EXPECT_EQ(ruler->GetBallType() & 0x3F, 11);
    EXPECT_EQ(ruler->GetTimeType(), 2);
}

TEST_F(CompetitionRoad, SettingsBeforeTheGameTakeTheOptionsAndSnowForcesItsBall)
{
    Store()->EnterTournament(3);
    ASSERT_TRUE(Store()->NewTournament());
    m_game->SetMatchLength(3);
    m_game->SetDifficulty(1);
    Info()->m_nWeather = 2;
    Info()->m_nBallType = 9;
    CCupLeagueSettingsMenu* m = Open<CCupLeagueSettingsMenu>(125, 13, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_nValue[0], 3);
    EXPECT_EQ(m->m_nValue[1], 1);
    // Weather 2 overrides the ball 9 set above with 16 on the screen, while the match info's own
    // ball is 0 after entry.
    EXPECT_EQ(m->m_nValue[2], 16);
    EXPECT_EQ(Info()->m_nBallType, 0);
    EXPECT_EQ(m->ItemValueText(0), 25);
    // Length and difficulty step round their lists before the game.
    m->m_nCursor = 0;
    // Length steps from 3 back to 0, because before the game the list has four values and the
    // hidden fifth is not among them. Difficulty has five, so two steps left from 1 pass 0 and end
    // at 4.
    m->OnItemMoveRight();
    EXPECT_EQ(m->m_nValue[0], 0);
    m->m_nCursor = 1;
    m->OnItemMoveLeft();
    m->OnItemMoveLeft();
    EXPECT_EQ(m->m_nValue[1], 4);
    Info()->m_nWeather = 0;
    RecordAt(16);
    m->GoNext();
    Settle();
    EXPECT_EQ(Info()->m_nMatchLength, 0);
    EXPECT_EQ(Info()->m_nDifficulty, 4);
    EXPECT_EQ(CTournament::GetCurTournament()->GetTimeType(), 0);
}

TEST_F(CompetitionRoad, SettingsThatCannotBeSavedAreShownAndKeptInMemory)
{
    Store()->EnterTournament(6);
    ASSERT_TRUE(Store()->NewTournament());
    CCupLeagueSettingsMenu* m = Open<CCupLeagueSettingsMenu>(125, 19, 1);
    ASSERT_NE(m, nullptr);
    m->m_nCursor = 3;
    m->OnItemMoveRight();
    const bool autoSave = m->m_nValue[3] != 0;
    // Removed after the screen has opened and the change is made, so only the store on confirming
    // can fail. The ruler must still take the new auto-save value, which is why it is noted
    // beforehand.
    std::remove(CTournament::SaveFilePath().c_str());
    RecordAt(19);
    m->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 125);
    EXPECT_TRUE(m->IsNoticeShown());
    EXPECT_EQ(m->m_nTouchVariant, 2);
    EXPECT_EQ(CTournament::GetCurTournament()->GetAutoSave(), autoSave);
    // Its button goes on as a confirmed screen would.
    EXPECT_EQ(TapRect(5, 0, 2), 19);
    EXPECT_FALSE(m->IsNoticeShown());
    RestoreScreens();

    // Before the game, without a file to read the settings from, the screen
    // keeps the options' values and still leads on to the team picker.
    Store()->EnterTournament(4);
    ASSERT_TRUE(Store()->NewTournament());
    m_game->SetMatchLength(2);
    m = Open<CCupLeagueSettingsMenu>(125, 13, 0);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_nValue[0], 2);
    RecordAt(16);
    m->GoNext();
    EXPECT_TRUE(m->IsNoticeShown());
    // With the notice up, going back acts as its button does: it leads on to 16 with flow 7 and
    // not back to the save slots.
    m->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
    EXPECT_EQ(m_f->m_nFlow, 7);
    EXPECT_EQ(CTournament::GetCurTournament()->GetTimeType(), 2);
}

TEST_F(CompetitionRoad, HiddenLengthOnlyThroughTheDeveloperDoorInTheClubCareer)
{
    struct Case {
        bool door;
        int type;
        bool unlocked;
    };
    const Case cases[] = {{false, 18, false}, {true, 18, true}, {true, 6, false}};
    // The door is a static member shared by all settings screens, so it outlasts this test's
    // screens and is put back at the end.
    const bool saved = CCupLeagueSettingsMenu::m_bDeveloperDoor;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.door * 100 + c.type);
        CCupLeagueSettingsMenu::m_bDeveloperDoor = c.door;
        Store()->EnterTournament(c.type);
        ASSERT_TRUE(Store()->NewTournament());
        CCupLeagueSettingsMenu* m = Open<CCupLeagueSettingsMenu>(125, 13, c.type == 18 ? 13 : 1);
        ASSERT_NE(m, nullptr);
        // Four taps at the left edge and then four at the right, the order that the hub's tap code
        // also uses. The frame between press and lift makes each one a separate tap.
        for (int i = 0; i < 4; ++i) {
            Touch(EngineObjects::TOUCH_BEGAN, 20, 20);
            Frame();
            Touch(EngineObjects::TOUCH_ENDED, 20, 20);
            Frame();
        }
        for (int i = 0; i < 4; ++i) {
            Touch(EngineObjects::TOUCH_BEGAN, 460, 20);
            Frame();
            Touch(EngineObjects::TOUCH_ENDED, 460, 20);
            Frame();
        }
        EXPECT_EQ(m->m_nValue[0] == 4, c.unlocked);
        // The second entry of an item's row is its number of values: four lengths normally, five
        // once the hidden length 4 is unlocked. Entering the code also selects that length at
        // once.
        EXPECT_EQ(m->m_nItem[0][1], c.unlocked ? 5 : 4);
        if (c.unlocked) {
            EXPECT_EQ(m->ItemValueText(0), 256);
        }
    }
    CCupLeagueSettingsMenu::m_bDeveloperDoor = saved;
}

// ---- Manual group draw

class ManualDraw : public CompetitionRoad {
protected:
    // Opens the draw as the settings do, from screen 125 with flow 8. Callers check for null
    // themselves.
    CManualGroupMenu* OpenDraw(int type)
    {
        Store()->EnterTournament(type);
        EXPECT_TRUE(Store()->NewTournament());
        return Open<CManualGroupMenu>(17, 125, 8);
    }
    // Places the grid's current team into slot k of the shown group.
    void Place(CManualGroupMenu* m, int k)
    {
        // The slot must be chosen first, because confirming puts the team under the grid's cursor
        // into the selected slot. On the first group, where these tests stay, `k` is also the
        // index in m_slots.
        m->m_nSelectedSlot = k;
        m->GoNext();
    }
};

TEST_F(ManualDraw, SlotsAndCandidatesByCup)
{
    struct Case {
        int type, slots;
        size_t candidates;
    };
    const Case cases[] = {{0, 32, 74}, {1, 32, 323 - 40 - 4}, {2, 16, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CManualGroupMenu* m = OpenDraw(c.type);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ((int)m->m_slots.size(), c.slots);
        EXPECT_EQ(m->m_candidates.size(), c.candidates);
        EXPECT_TRUE(m->IsAllTeamUnSelect());
        // Label 1 is the state in which slots can still change; a completed random fill moves it
        // to 2, from where the next button starts the competition.
        EXPECT_EQ(m->m_nNextLabel, 1u);
        for (int id : {303, 320, 342, 345, 352, 359, 364})
            EXPECT_EQ(m->m_candidates.count((uint16_t)id), 0u) << id;
    }
}

TEST_F(ManualDraw, PlacingByHandAndTheUsersTeam)
{
    CManualGroupMenu* m = OpenDraw(0);
    ASSERT_NE(m, nullptr);
    CTeamMatrix* grid = CTeamMatrix::GetInstance();
    ASSERT_NE(grid, nullptr);
    // The grid is a shared singleton whose cursor this test does not set, so the team is read
    // before it is placed rather than assumed.
    const uint16_t first = grid->GetCurTeam();
    Place(m, 0);
    EXPECT_EQ(m->m_slots[0], first);
    EXPECT_EQ(m->m_nMyTeam, first);
    // The same team again changes nothing.
    Place(m, 1);
    EXPECT_EQ(m->m_slots[1], (uint16_t)CManualGroupMenu::kEmpty);
    // A second team elsewhere; then a third over the user's slot becomes
    // the user's team.
    m->OnMoveUp();
    // The grid has to move on first: a team that is already placed is refused, as the slot that
    // stayed empty has just shown.
    const uint16_t second = grid->GetCurTeam();
    Place(m, 1);
    EXPECT_EQ(m->m_slots[1], second);
    EXPECT_EQ(m->m_nMyTeam, first);
    m->OnMoveUp();
    const uint16_t third = grid->GetCurTeam();
    Place(m, 0);
    EXPECT_EQ(m->m_slots[0], third);
    EXPECT_EQ(m->m_nMyTeam, third);
    // The replaced team must leave the placed set along with its slot, or it could not be placed
    // again.
    EXPECT_EQ(m->m_placed.count(first), 0u);
    // Random keeps the hand-placed slots and fills the rest in order.
    m->m_nCursor = 3;
    m->OnItemMoveDown();
    EXPECT_TRUE(m->IsAllTeamSelect());
    EXPECT_EQ(m->m_slots[0], third);
    EXPECT_EQ(m->m_slots[1], second);
    EXPECT_EQ(m->m_nNextLabel, 2u);
    std::set<uint16_t> distinct(m->m_slots.begin(), m->m_slots.end());
    // As many distinct ids as slots means that no team was drawn twice, the hand-placed ones
    // included.
    EXPECT_EQ(distinct.size(), m->m_slots.size());
}

TEST_F(ManualDraw, RandomFromNothingFillsEverySlotWithTheUsersTeamAmongThem)
{
    CManualGroupMenu* m = OpenDraw(2);
    ASSERT_NE(m, nullptr);
    m->RandomAll();
    EXPECT_TRUE(m->IsAllTeamSelect());
    std::set<uint16_t> distinct(m->m_slots.begin(), m->m_slots.end());
    EXPECT_EQ(distinct.size(), 16u);
    // The 36 candidates of type 2 are ids 0 to 35, so a larger id would be a team from outside
    // this cup.
    for (uint16_t t : m->m_slots)
        EXPECT_LE(t, 35);
    // Nothing was placed by hand, so the random fill has to pick the user's team itself, and it
    // must be one of the teams drawn.
    EXPECT_NE(std::find(m->m_slots.begin(), m->m_slots.end(), m->m_nMyTeam), m->m_slots.end());
}

TEST_F(ManualDraw, BackUnlocksClearsOrLeaves)
{
    CManualGroupMenu* m = OpenDraw(2);
    ASSERT_NE(m, nullptr);
    m->RandomAll();
    // Forces the locked state so that going back has three stages to pass. Each call undoes one of
    // them, so a full draw is never lost in a single step.
    m->m_nNextLabel = 2;
    // All filled: only unlocks them.
    m->GoBack();
    EXPECT_EQ(m->m_nNextLabel, 1u);
    EXPECT_TRUE(m->IsAllTeamSelect());
    // Some filled: clears them all.
    m->GoBack();
    EXPECT_TRUE(m->IsAllTeamUnSelect());
    EXPECT_EQ(m->m_nMyTeam, (uint16_t)CManualGroupMenu::kEmpty);
    EXPECT_TRUE(m->m_placed.empty());
    // None filled: back to the settings with the cup page's flow.
    editortest::WordsRecorder* r = RecordAt(125);
    m->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 125);
    // The settings get flow 0, the cup page's value, and not the 8 that opened the draw.
    EXPECT_EQ(r->m_words.flow, 0);
}

TEST_F(ManualDraw, AFullDrawStartsTheCompetitionWithThoseGroups)
{
    CManualGroupMenu* m = OpenDraw(0);
    ASSERT_NE(m, nullptr);
    Place(m, 2);
    // Noted before the draw is confirmed, to compare with the ruler once this screen has been
    // left.
    const uint16_t mine = m->m_nMyTeam;
    // The random button through its touch rectangle.
    EXPECT_EQ(TapRect(9, 4), 17);
    EXPECT_TRUE(m->IsAllTeamSelect());
    RecordAt(19);
    // Leads straight to the hub with no team picker between, since the draw has already fixed the
    // user's team; the ruler must hold that team and all 32 slots.
    EXPECT_EQ(TapRect(5, 0), 19);
    IMatchRuler* ruler = CTournament::GetCurTournament();
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(ruler->GetMyTeamId(), mine);
    EXPECT_EQ(ruler->GetTeamCount(), 32);
}

}  // namespace
