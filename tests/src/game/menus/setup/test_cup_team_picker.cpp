// The competition team picker (screen 16) through the menu factory: where
// confirming and going back lead in each editor flow, the words it leaves for
// the next screen, and the transfer refusals with their notices.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/menus/setup/CupTeamSelectionMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/RulerRecords.h"
#include "tests/src/game/menus/editor/EditorFixture.h"

namespace {

using editortest::EditorFixture;

// Fixture for screen 16. The tests open the picker in a flow, put a recorder in the place of the
// screen that should follow, call GoNext or GoBack directly, and then read the screen id and the
// words the recorder found on entry.
class CupTeamPicker : public EditorFixture {
protected:
    // Opens the picker with a flow, entered from screen `from`.
    CCupTeamSelectionMenu* Open(int flow, int from)
    {
        // The order matters: `from` becomes the screen the picker is entered from, and the flow is
        // written after it, so nothing that screen sets on entry can replace the value the picker
        // opens with.
        Show(from);
        m_f->m_nFlow = flow;
        Show(16);
        CCupTeamSelectionMenu* m = Current<CCupTeamSelectionMenu>();
        EXPECT_NE(m, nullptr);
        return m;
    }
    // Reads a team's player count afresh through CTeam::LoadTeamInfo, not from the picker's
    // candidate. The transfer tests overwrite the candidate's count, so the two numbers can differ
    // on purpose.
    static int Players(int team)
    {
        _TeamDataBase r;
        std::memset(&r, 0, sizeof r);
        CTeam::LoadTeamInfo(team, &r);
        return r.PlayerCount();
    }
};

TEST_F(CupTeamPicker, EditorFlowsConfirmIntoTheirScreensWithTheChosenTeam)
{
    struct Case {
        int flow, target, flowAfter;
        // Pointer to the factory member that must hold the chosen team afterwards, so one loop can
        // check a different word for each flow.
        int CMenuFactory::*word;
    };
    const Case cases[] = {
        {38, 71, 38, &CMenuFactory::m_nLineupTeamId},   {39, 72, 39, &CMenuFactory::m_nEditedTeam},
        {40, 70, 40, &CMenuFactory::m_nPlayerEditTeam}, {41, 75, 41, &CMenuFactory::m_nTeamRenameTeam},
        {42, 75, 42, &CMenuFactory::m_nAbbrRenameTeam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        CCupTeamSelectionMenu* m = Open(c.flow, c.flow == 40 ? 111 : 112);
        ASSERT_NE(m, nullptr);
        // Entered from the editor's lists the picker first tells what to pick.
        EXPECT_TRUE(m->IsNoticeShown());
        // The notices follow the flows in order: flow 38 gives text 1682 and flow 42 gives 1686.
        EXPECT_EQ(m->NoticeText(c.flow), 1682 + (c.flow - 38));
        m->OnItemMoveDown();
        EXPECT_FALSE(m->IsNoticeShown());
        m->OnItemMoveUp();
        // Read after both moves, because a move can change the candidate and GoNext takes the one
        // standing at that moment.
        const int team = m->GetCurTeamValue().team;
        ASSERT_GE(team, 0);
        // A leftover value for flow 39 to clear; had it been -1 from the start, the check further
        // down would prove nothing.
        m_f->m_nEditedFormation = 3;
        // The recorder must be in place before GoNext, or the real target screen would open and no
        // words would be kept.
        editortest::WordsRecorder* r = RecordAt(c.target);
        const int before = r->m_nEntries;
        m->GoNext();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        EXPECT_EQ(r->m_nEntries, before + 1);
        EXPECT_EQ(r->m_words.flow, c.flowAfter);
        EXPECT_EQ(r->m_words.step, 1);
        EXPECT_EQ(m_f->*c.word, team);
        if (c.flow == 39) {
            EXPECT_EQ(m_f->m_nEditedFormation, -1);
        }
        RestoreScreens();
    }
}

TEST_F(CupTeamPicker, EditorFlowsGoBackToTheirLists)
{
    struct Case {
        int flow, target, flowAfter, step;
    };
    // Flow 37, the transfer's destination, goes back one stage to screen 70 under flow 36. The
    // others return to an editor list under flow 35, and flow 36 is the one that leaves step 0.
    const Case cases[] = {
        {36, 112, 35, 0}, {37, 70, 36, 1}, {38, 112, 35, 1}, {39, 112, 35, 1},
        {40, 111, 35, 1}, {41, 112, 35, 1}, {42, 112, 35, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flow);
        // Entering from 69 instead of the editor's lists shows that the way back follows from the
        // flow, not from the screen the picker was opened from.
        CCupTeamSelectionMenu* m = Open(c.flow, 69);
        ASSERT_NE(m, nullptr);
        editortest::WordsRecorder* r = RecordAt(c.target);
        m->GoBack();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        EXPECT_EQ(r->m_words.flow, c.flowAfter);
        EXPECT_EQ(r->m_words.step, c.step);
        RestoreScreens();
    }
}

TEST_F(CupTeamPicker, TransferSourceNeedsMoreThanSixteenPlayers)
{
    struct Case {
        int players;
        bool allowed;
    };
    // Both sides of the limit: 16 players are refused and 17 accepted, since giving one away then
    // leaves 16. The accepted case stands in the middle so that the last one also shows the source
    // word being cleared again.
    for (const Case& c : {Case{16, false}, Case{17, true}, Case{10, false}}) {
        SCOPED_TRACE(c.players);
        CCupTeamSelectionMenu* m = Open(36, 112);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m_f->m_nTransferSourceTeam, -1);
        EXPECT_EQ(m->NoticeText(36), 1680);
        m->OnItemMoveDown();
        // Changes the candidate's record in the picker, not the stored team. It comes after the
        // move, as it applies to the team standing there now.
        m->GetCurTeamValue().info.data[_TeamDataBase::kPlayerCount] = (uint8_t)c.players;
        editortest::WordsRecorder* r = RecordAt(70);
        m->GoNext();
        Settle();
        if (c.allowed) {
            EXPECT_EQ(m_f->GetCurrentMenuId(), 70);
            EXPECT_EQ(r->m_words.flow, 36);
            EXPECT_EQ(m_f->m_nTransferSourceTeam, m->GetCurTeamValue().team);
        } else {
            // A refusal stays on the picker, swaps the opening notice 1680 for 1689 and leaves the
            // source word unset.
            EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
            EXPECT_TRUE(m->IsNoticeShown());
            EXPECT_EQ(m->NoticeText(36), 1689);
            EXPECT_EQ(m_f->m_nTransferSourceTeam, -1);
        }
        RestoreScreens();
    }
}

TEST_F(CupTeamPicker, TransferDestinationRefusesTheSourceAndFullTeams)
{
    // The picker keeps its grid between visits: after one step the
    // candidate differs from the team it first opened on.
    CCupTeamSelectionMenu* m = Open(37, 70);
    ASSERT_NE(m, nullptr);
    const int first = m->GetCurTeamValue().team;
    m->OnItemMoveUp();
    ASSERT_NE(first, m->GetCurTeamValue().team);
    struct Case {
        bool sameTeam;
        int players, text;  // text 0: accepted
    };
    // The first case has 20 players, a count that would pass, so it is refused purely for being
    // the source. For other teams 25 is the highest count accepted, as the new player makes 26; 26
    // and 30 are refused as full.
    const Case cases[] = {{true, 20, 1700}, {false, 26, 1690}, {false, 30, 1690}, {false, 25, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        // Set anew for each case, because the first one replaces the source with the candidate.
        m_f->m_nTransferSourceTeam = first;
        m_f->m_nTransferPlayerIndex = 12;
        m = Open(37, 70);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->IsNoticeShown());
        EXPECT_EQ(m->NoticeText(37), 1681);
        m->OnItemMoveDown();
        const int second = m->GetCurTeamValue().team;
        ASSERT_NE(second, first);
        // The candidate is known only once the picker is open and moved, so the source is made
        // equal to it here, before GoNext compares them.
        if (c.sameTeam)
            m_f->m_nTransferSourceTeam = second;
        const int source = m_f->m_nTransferSourceTeam;
        // Counts from the store, taken before confirming, so the result can be checked as a
        // difference whatever size the teams really have.
        const int sourceBefore = Players(source), destBefore = Players(second);
        // Only the picker's copy gets the made-up count; the stored teams keep theirs, so an
        // accepted transfer still moves one real player.
        m->GetCurTeamValue().info.data[_TeamDataBase::kPlayerCount] = (uint8_t)c.players;
        editortest::WordsRecorder* r = RecordAt(70);
        m->GoNext();
        Settle();
        if (c.text) {
            EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
            EXPECT_TRUE(m->IsNoticeShown());
            EXPECT_EQ(m->NoticeText(37), c.text);
            EXPECT_EQ(Players(second), destBefore);
        } else {
            EXPECT_EQ(m_f->GetCurrentMenuId(), 70);
            // An accepted transfer returns to the player screen under flow 44, not the 37 it was
            // chosen in.
            EXPECT_EQ(r->m_words.flow, 44);
            EXPECT_EQ(m_f->m_nTransferDestTeam, second);
            // The player moved in the store.
            EXPECT_EQ(Players(second), destBefore + 1);
            EXPECT_EQ(Players(source), sourceBefore - 1);
        }
        RestoreScreens();
    }
}

TEST_F(CupTeamPicker, AfterATeamRenameThePickerStandsOnThatTeam)
{
    CCupTeamSelectionMenu* m = Open(41, 69);
    ASSERT_NE(m, nullptr);
    // Moving off the opening team before the choice makes the later check on the candidate say
    // more than that the picker opened on its default.
    m->OnItemMoveUp();
    m->OnItemMoveUp();
    const int team = m->GetCurTeamValue().team;
    m_f->m_nTeamRenameTeam = team;
    m = Open(48, 75);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCurTeamValue().team, team);
    EXPECT_TRUE(m->IsNoticeShown());
    EXPECT_EQ(m->NoticeText(48), 1687);
    // Going back does nothing until the notice is closed.
    m->GoBack();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 16);
    // Closing the notice lets the user rename another team.
    m->OnItemMoveDown();
    // Closing the notice turns flow 48 back into 41, the flow that picks a team to rename.
    EXPECT_EQ(m_f->m_nFlow, 41);
    // Confirming right away from the notice leaves to the team list.
    m = Open(49, 75);
    editortest::WordsRecorder* r = RecordAt(112);
    m->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 112);
    EXPECT_EQ(r->m_words.flow, 35);
}

TEST_F(CupTeamPicker, OtherFlowsGoBackToTheirOpeners)
{
    struct Case {
        int flow, target;
    };
    for (const Case& c : {Case{6, 11}, Case{13, 86}, Case{24, 97}, Case{67, 132}, Case{7, 125}}) {
        SCOPED_TRACE(c.flow);
        // Opened from screen 0 in each case, so the expected target can come only from the flow.
        CCupTeamSelectionMenu* m = Open(c.flow, 0);
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->IsNoticeShown());
        RecordAt(c.target);
        m->GoBack();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), c.target);
        RestoreScreens();
    }
    // The hero's model team: the player list of the chosen team.
    CCupTeamSelectionMenu* m = Open(67, 0);
    const int team = m->GetCurTeamValue().team;
    editortest::WordsRecorder* r = RecordAt(70);
    m->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 70);
    EXPECT_EQ(r->m_words.flow, 67);
    EXPECT_EQ(m_f->m_nHeroModelTeam, team);
}

TEST_F(CupTeamPicker, ConfirmingStartsTheCompetitionWithRoundsForEveryKindOfType)
{
    // A cup, a league of one country, the two-conference league and the
    // league of national teams: each starts with fixtures for its first
    // round, the user's team among them, before the hub opens.
    struct Case {
        int type;
        size_t teams;  // 0: not checked
    };
    // Competition type and the number of different teams its sorted table must hold; the
    // two-conference league's number is left open.
    const Case cases[] = {{0, 32}, {6, 20}, {14, 0}, {16, 20}};
    CTournament* store = CTournament::GetTournament();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The competition has to exist before the picker opens in flow 7, since confirming puts
        // the chosen team into it.
        store->EnterTournament(c.type);
        ASSERT_TRUE(store->NewTournament());
        CCupTeamSelectionMenu* m = Open(7, 125);
        ASSERT_NE(m, nullptr);
        const int team = m->GetCurTeamValue().team;
        ASSERT_GE(team, 0);
        RecordAt(19);
        m->GoNext();
        Settle();
        EXPECT_EQ(m_f->GetCurrentMenuId(), 19);
        IMatchRuler* r = CTournament::GetCurTournament();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->GetMyTeamId(), team);
        ASSERT_GT(r->GetTotalRound(), 0);
        EXPECT_FALSE(r->GetCurRoundMatchResults().empty());
        // A set drops repeated team ids, so its size is the number of different teams, and its
        // last element is the highest id.
        std::set<int> ids;
        for (const TeamSortItem& row : r->GetTeamSorted())
            ids.insert(row.teamId);
        EXPECT_EQ(ids.count(team), 1u);
        if (c.teams) {
            EXPECT_EQ(ids.size(), c.teams);
        }
        // The highest id being under 74 means that every team in the national league is under it.
        if (c.type == 16) {
            EXPECT_LT(*ids.rbegin(), 74);
        }
        // Leaves this competition so that the next type is entered from a clean start.
        store->ExitTournament();
    }
}

}  // namespace

namespace {

TEST_F(CupTeamPicker, TrainingTakesTheCandidateForBothSidesWithABenchGoalkeeperAway)
{
    CCupTeamSelectionMenu* m = Open(6, 0);
    ASSERT_NE(m, nullptr);
    const int team = m->GetCurTeamValue().team;
    ASSERT_GE(team, 0);
    CDevice* device = m_game->GetAIManager()->GetDevice();
    _NewMatchInfo* info = device->GetMatchInfo();
    // Gives each away entry its own index first, so a swap can be read off afterwards: if the
    // keeper comes from slot 11, entry 0 holds 11 and entry 11 holds 0.
    for (int i = 0; i < _NewMatchInfo::kSlots; ++i)
        info->m_LineUp[1][i].m_nSlot = (uint8_t)i;
    RecordAt(22);
    m->GoNext();
    Settle();
    EXPECT_EQ(m_f->GetCurrentMenuId(), 22);
    EXPECT_EQ(m_f->GetTeamPanel(0).team, team);
    EXPECT_EQ(m_f->GetTeamPanel(1).team, team);
    // The away line-up's first entry is a bench slot (11 or later) and that
    // slot's entry holds slot 0.
    const int keeper = info->m_LineUp[1][0].m_nSlot;
    EXPECT_GE(keeper, 11);
    EXPECT_LT(keeper, _NewMatchInfo::kSlots);
    EXPECT_EQ(info->m_LineUp[1][keeper].m_nSlot, 0);
}

}  // namespace
