// The computer's team manager: substitutions of injured, tired and booked
// players, the formation change when losing or winning late, and the
// mentality from the minute, the score and the ranks.
#include <deque>
#include <cstring>

#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

// Draws given by the test, in order; once they run out every draw gives
// its lowest value.
struct ScriptedDraw : CTeam::CManagerDraw {
    std::deque<int> values;
    int calls = 0;
    int Random(int a, int b) override
    {
        ++calls;
        if (values.empty())
            return a;
        const int v = values.front();
        values.pop_front();
        return v < a ? a : (v > b ? b : v);
    }
};

class CPUManager : public TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        // Sixteen in the squad: field slots 0-10, bench entries 11-15.
        t0->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 16;
        t1->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 16;
        for (int k = 0; k < CTeam::kSquadSize; ++k) {
            t0->m_LineUp[k] = _LineUpEntry();
            t0->m_LineUp[k].squadRecord = (uint8_t)k;
            t0->m_LineUp[k].member = (uint8_t)k;
            std::memset(t0->m_SquadPlayers[k].data, 0, sizeof t0->m_SquadPlayers[k].data);
        }
        // Lines: 1-4 defence, 5-8 midfield, 9-10 attack.
        for (int s = 1; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t0->GetPlayer(s);
            p->SetAvailable(1);
            p->m_nFormationLine = s <= 4 ? 1 : (s <= 8 ? 2 : 3);
            p->m_pStatistic = &t0->m_PlayerStatistic[s];
        }
        // The best bench defender is 11, midfielder 12, forward 13.
        Attr(11, 1, 60);
        Attr(12, 5, 60);
        Attr(13, 0, 70);
        device->GetMatchInfo()->m_nSubstitutions = 3;
        device->GetMatchInfo()->m_nFormation[0] = 0;
        share->m_nPeriod = MATCH_PERIOD_SECOND_HALF;
    }
    void Attr(int entry, int attribute, int value)
    {
        t0->m_SquadPlayers[entry].data[_PlayerDataBase::kAbilities + attribute] = (uint8_t)value;
    }
    void Minute(int m) { share->m_uMatchTime = (uint32_t)(m * 12000); }
    void Tired(int slot, int fatigue) { t0->m_PlayerStatistic[slot].m_iRunFatigue = fatigue; }
    // The line-up entry now placed in field slot `slot`.
    int On(int slot) { return t0->m_LineUp[slot].member; }
};

TEST_F(CPUManager, MentalityTable)
{
    const struct {
        int minute, goalDiff, own, opponent, mentality;
    } cases[] = {
        {80, -1, 50, 50, 1}, {80, -2, 50, 50, 0}, {80, 2, 50, 50, 4},   // late, equal ranks
        {74, -2, 50, 50, 1}, {75, -2, 50, 50, 0},                       // two behind: 1 until minute 74
        {75, 2, 50, 50, 3},  {76, 2, 50, 56, 3},  {76, 3, 50, 55, 4},   // two up late, a stronger opponent
        {30, 0, 50, 50, 2},  {30, 1, 50, 50, 3},  {30, 0, 56, 50, 3},   // level / ahead, a stronger side
        {30, -1, 50, 56, 0}, {30, -3, 50, 60, 0}, {30, 1, 50, 56, 2},   // never below 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.mentality, CTeam::CPUMentality(c.minute, c.goalDiff, c.own, c.opponent))
            << c.minute << " " << c.goalDiff << " " << c.own << " " << c.opponent;
        // And as the manager sets it from the match.
        Minute(c.minute);
        t0->m_iGoals = c.goalDiff > 0 ? c.goalDiff : 0;
        t1->m_iGoals = c.goalDiff < 0 ? -c.goalDiff : 0;
        t0->m_TeamInfo.data[_TeamDataBase::kRank] = (uint8_t)c.own;
        t1->m_TeamInfo.data[_TeamDataBase::kRank] = (uint8_t)c.opponent;
        ScriptedDraw draw;
        t0->UpdateCPUTeamTactic(false, draw);
        EXPECT_EQ(c.mentality, t0->GetTeamMentality()) << c.minute << " " << c.goalDiff;
    }
}

TEST_F(CPUManager, OneSubstitutionLeftTakesTheInjuryAndStillLoadsTheFormation)
{
    Minute(70);
    t1->m_iGoals = 1;  // losing
    t0->m_iSubstitutions = 2;
    t0->SetInjury(3);
    Tired(5, 40);
    ScriptedDraw draw;
    // injury yes, tired yes, formation change yes, S = 1 (group 0 column 0: +3),
    // the defender drawn (all zeros: the last one, slot 4), formation 3 x 3 + 1.
    draw.values = {5, 7, 8, 1, 0, 0, 0, 0, 1};
    t0->UpdateCPUTeamTactic(false, draw);
    EXPECT_EQ(11, On(3));  // the injured defender makes way for the bench defender
    EXPECT_EQ(3, On(11));
    EXPECT_EQ(5, On(5));   // no substitution left for the tired one
    EXPECT_EQ(4, On(4));   // nor for the formation change
    EXPECT_EQ(10, device->GetMatchInfo()->m_nFormation[0]);
    EXPECT_EQ(10, t0->m_iFormation);
    EXPECT_EQ(3, t0->m_iSubstitutions);
}

TEST_F(CPUManager, TwoPlayersOfOneLineDoNotShareOneSubstitute)
{
    // An injured and a tired defender: the bench's best defender (11) is
    // the substitute of both. The injured one makes way for him; the tired
    // one waits for another stoppage instead of taking the injured one's
    // place.
    Minute(70);
    Tired(2, 40);
    t0->SetInjury(3);
    ScriptedDraw draw;
    draw.values = {7, 5, 0};  // tired yes, injury yes, no formation change
    t0->UpdateCPUTeamTactic(false, draw);
    EXPECT_EQ(11, On(3));
    EXPECT_EQ(3, On(11));
    EXPECT_EQ(2, On(2));
    EXPECT_EQ(1, t0->m_iSubstitutions);
    // At the next stoppage, with the first change made, he gets the next
    // substitute of his line.
    for (int k = 0; k < CTeam::kSquadSize; ++k)
        t0->m_LineUp[k].squadRecord = t0->m_LineUp[k].member;
    t0->m_LineUp[11].chosen = 1;
    Attr(14, 1, 50);
    ScriptedDraw again;
    again.values = {7, 0};
    t0->UpdateCPUTeamTactic(false, again);
    EXPECT_EQ(14, On(2));
    EXPECT_EQ(2, On(14));
    EXPECT_EQ(2, t0->m_iSubstitutions);
}

TEST_F(CPUManager, BeforeMinute61OnlyInjuriesAreReplaced)
{
    Minute(60);
    t0->SetInjury(3);
    Tired(5, 40);
    t0->m_CardInfo[7].m_iYellowCards = 1;
    ScriptedDraw draw;
    draw.values = {5, 9, 0};  // every draw that is made succeeds
    t0->UpdateCPUTeamTactic(false, draw);
    EXPECT_EQ(11, On(3));
    EXPECT_EQ(5, On(5));
    EXPECT_EQ(7, On(7));
    EXPECT_EQ(1, t0->m_iSubstitutions);
}

TEST_F(CPUManager, BookedPlayerOneYellowOnlyAndLate)
{
    const struct {
        int yellows, minute;
        bool replaced;
    } cases[] = {{1, 70, true}, {2, 70, false}, {1, 55, false}, {0, 70, false}};
    for (const auto& c : cases) {
        SetUp();
        Minute(c.minute);
        t0->m_CardInfo[7].m_iYellowCards = c.yellows;
        ScriptedDraw draw;  // all lowest: the 1-in-10 draw succeeds, the others fail
        t0->UpdateCPUTeamTactic(true, draw);
        EXPECT_EQ(c.replaced ? 12 : 7, On(7)) << c.yellows << " " << c.minute;
    }
}

TEST_F(CPUManager, LosingInGroupTwoNeverChangesFormation)
{
    for (int s : {1, 2}) {
        SetUp();
        device->GetMatchInfo()->m_nFormation[0] = 7;  // group 2
        t0->m_iFormation = 7;
        Minute(80);
        t1->m_iGoals = 2;
        ScriptedDraw draw;
        draw.values = {9, s, 0, 0, 0, 0, 2};
        t0->UpdateCPUTeamTactic(false, draw);
        EXPECT_EQ(7, device->GetMatchInfo()->m_nFormation[0]) << s;
        EXPECT_EQ(0, t0->m_iSubstitutions) << s;
    }
}

TEST_F(CPUManager, WinningSwapsAForwardForADefender)
{
    device->GetMatchInfo()->m_nFormation[0] = 3;  // group 1: column 2 is +4
    Minute(70);
    t0->m_iGoals = 1;
    ScriptedDraw draw;
    // formation yes, S = 1 (column 2: +4), forwards drawn (zeros: slot 10),
    // formation 3 x 5 + 2.
    draw.values = {9, 1, 0, 0, 2};
    t0->UpdateCPUTeamTactic(false, draw);
    EXPECT_EQ(17, device->GetMatchInfo()->m_nFormation[0]);
    EXPECT_EQ(11, On(10));  // GetBestSubRolePlayer(1): the bench defender
}

}  // namespace
