// Per-match squad records, the match rating, the ability record and the
// line-up order.
#include <cstring>

#include "tests/src/game/ai/team/TeamTestFixture.h"

namespace {

using Records = TeamMatchTest;

TEST_F(Records, MatchRatingOfASampleSheet)
{
    device->GetMatchInfo()->m_nMatchLength = 3;  // divisor 40
    const int r = 7;
    const int sheet[PLY_SCORE_COUNT] = {100000, 10, 47, 2, 8, 4, 0};
    for (int i = 0; i < PLY_SCORE_COUNT; ++i)
        t0->m_iOneMatchScore[r][i] = sheet[i];
    const struct {
        _PlyOneMatchScoreInfoType item;
        int weighted;
    } items[] = {{PLY_SCORE_RUN, 50}, {PLY_SCORE_BALL_WON, 12}, {PLY_SCORE_PASS_RECEIVED, 35},
                 {PLY_SCORE_ASSIST, 40}, {PLY_SCORE_SHOT, 10}, {PLY_SCORE_GOAL, 80}, {PLY_SCORE_SAVE, 0}};
    for (const auto& c : items)
        EXPECT_EQ(c.weighted, t0->GetPlyScoreInOneMatch(r, c.item)) << c.item;
    t0->m_iGoals = 2;
    t1->m_iGoals = 1;
    EXPECT_EQ(797, t0->GetPlyTotalScoreInOneMatch(r));  // 550 + 227 + 20 for the win
    t1->m_iGoals = 2;
    EXPECT_EQ(777, t0->GetPlyTotalScoreInOneMatch(r));
}

TEST_F(Records, RatingLimitsAndLengthScaling)
{
    const struct {
        int length, shots, goals, ours, theirs, rating;
    } cases[] = {
        {3, 0, 0, 1, 1, 550},   // nothing done, draw
        {3, 0, 0, 0, 1, 550},   // a loss cannot go below 550
        {3, 10, 0, 1, 1, 562},  // ten shots at divisor 40: 12
        {4, 10, 0, 1, 1, 675},  // the shortest length: 125
        {1, 0, 2, 1, 1, 590},   // goals are not scaled
        {0, 0, 30, 3, 0, 1000}, // cut at 1000
    };
    for (const auto& c : cases) {
        device->GetMatchInfo()->m_nMatchLength = c.length;
        std::memset(t0->m_iOneMatchScore, 0, sizeof t0->m_iOneMatchScore);
        t0->m_iOneMatchScore[3][PLY_SCORE_SHOT] = c.shots;
        t0->m_iOneMatchScore[3][PLY_SCORE_GOAL] = c.goals;
        t0->m_iGoals = c.ours;
        t1->m_iGoals = c.theirs;
        EXPECT_EQ(c.rating, t0->GetPlyTotalScoreInOneMatch(3)) << c.length << " " << c.shots << " " << c.goals;
    }
}

TEST_F(Records, CardsFollowTheLineUpAndTheAskedPlayer)
{
    t0->m_LineUp[4].squadRecord = 15;
    t0->SetYellowCard(4);
    EXPECT_EQ(1, t0->m_CardInfo[15].m_iYellowCards);
    EXPECT_EQ(2, device->GetMatchInfo()->m_nLastFoulCard);
    EXPECT_FALSE(t0->IsPlayerNeedLeave(4));
    t0->SetYellowCard(4);
    // Two yellows: he leaves without a red-card flag.
    EXPECT_TRUE(t0->IsPlayerNeedLeave(4));
    EXPECT_EQ(0, t0->GetRedCard(4));
    // The answer is about the slot asked, whoever is booked (nobody: -1).
    t0->m_iCardPlayer = -1;
    EXPECT_TRUE(t0->IsPlayerNeedLeave(4));
    EXPECT_FALSE(t0->IsPlayerNeedLeave(5));
    EXPECT_FALSE(t0->IsPlayerNeedLeave(-1));
    EXPECT_FALSE(t0->IsPlayerNeedLeave(11));
    t0->SetRedCard(5);
    EXPECT_EQ(1, t0->m_bSentOff[t0->m_LineUp[5].squadRecord]);
    EXPECT_EQ(3, device->GetMatchInfo()->m_nLastFoulCard);
    EXPECT_EQ(1, t0->m_iLastCardRed);
    EXPECT_EQ(2, t0->m_sYellowCardCount);
    EXPECT_EQ(1, t0->m_iRedCardCount);
}

TEST_F(Records, GridPainting)
{
    const struct {
        int x, z, radius, dir;
        bool extend;
        int cells;  // cells set
    } cases[] = {
        {0, 0, 0, -1, false, 1}, {0, 0, 1, -2, false, 9}, {0, 0, 0, 4, true, 2},
        {0, 0, 2, 4, false, 15},  // half towards +x: 3 columns x 5 rows
        {0, 0, 2, 2, false, 9},   // quarter towards (+1, -1)
        {16, 0, 1, -1, false, 6}, // cut at the last column
    };
    for (const auto& c : cases) {
        std::memset(t0->m_PositionGrid, 0, sizeof t0->m_PositionGrid);
        t0->SetGridValue(c.x, c.z, c.radius, 1, c.dir, c.extend);
        int n = 0;
        for (auto& col : t0->m_PositionGrid)
            for (int8_t v : col)
                n += v != 0;
        EXPECT_EQ(c.cells, n) << c.radius << " " << c.dir << " " << c.extend;
    }
    std::memset(t0->m_PositionGrid, 0, sizeof t0->m_PositionGrid);
    t0->SetGridValue(0, 0, 0, 1, 4, true);
    EXPECT_EQ(1, t0->m_PositionGrid[16][10]);
    EXPECT_EQ(1, t0->m_PositionGrid[17][10]);
    t0->SetGridValue(0, 0, 0, 0, -1, false);
    EXPECT_EQ(0, t0->m_PositionGrid[16][10]);
}

// A field player's sample attributes and his ability record, worked out by hand.
TEST_F(Records, AbilityRecordOfSampleAttributes)
{
    _PlayerDataBase rec;
    std::memset(&rec, 0, sizeof rec);
    const int a[14] = {80, 70, 60, 75, 65, 85, 72, 68, 0, 0, 0, 180, 75, 24};
    for (int i = 0; i < 14; ++i)
        rec.data[_PlayerDataBase::kAbilities + i] = (uint8_t)a[i];
    DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, 0x0004);  // a paired position
    int d[22];
    int x[9];
    CTeam::CalculatePlayerAllAbility(&rec, &d, &x);
    const int expect[22] = {80, 70, 85, 81, 84, 81, 74, 65, 71, 72, 75, 78, 60, 68, 72, 66, 83, 69, 68, 35, 32, 34};
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(expect[i], d[i]) << "D" << i;

    t0->m_SquadPlayers[2] = rec;
    t0->BackupPlayerAbility();
    const int record[23] = {80, 75, 65, 85, 72, 70, 60, 68, 0, 84, 74, 81, 71, 78, 81, 72, 66, 83, 69, 68, 32, 34, 35};
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(record[i], t0->m_PlayerAbility[2][i]) << "byte " << i;
    EXPECT_EQ(80 + 75 + 65 + 85 + 72 + 70 + 60 + 68, t0->GetPlayerAbilityValue(2));

    // A centre back (no paired bit) loses the ten points of D16.
    DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, 0x0008);
    CTeam::CalculatePlayerAllAbility(&rec, &d, nullptr);
    EXPECT_EQ(73, d[16]);
    // Goal handling: keeper versus field player.
    rec.data[_PlayerDataBase::kAbilities + 1] = 80;
    rec.data[_PlayerDataBase::kAbilities + 6] = 70;
    CTeam::CalculatePlayerAllAbility(&rec, &d, nullptr);
    EXPECT_EQ(38, d[19]);
    DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, 0x0001);
    CTeam::CalculatePlayerAllAbility(&rec, &d, nullptr);
    EXPECT_EQ(76, d[19]);
}

TEST_F(Records, AbilityChangesAreClamped)
{
    t0->m_LineUp[3].squadRecord = 9;
    uint8_t* ab = t0->m_PlayerAbility[9];
    ab[0] = 4;
    ab[3] = 97;
    t0->IncPlayerAbility(3, -6);
    EXPECT_EQ(1, ab[0]);
    t0->IncPlayerAbility(3, 12);
    EXPECT_EQ(99, ab[3]);
    ab[1] = 1;
    ab[6] = 50;
    t0->SetInjuryPlayerAbility(3);
    EXPECT_EQ(0, ab[1]);   // halving is not clamped
    EXPECT_EQ(50, ab[6]);  // byte 6 is kept
    for (int i = 9; i < 23; ++i)
        EXPECT_GE(ab[i], 1) << i;
    EXPECT_EQ(1, CTeam::ClampPlyStat(0, 1, 99));
    EXPECT_EQ(5, CTeam::ClampPlyStat(70, 5, 5));
}

TEST_F(Records, FormationServingOrder)
{
    // A 4-4-2: keeper, four defenders (2 and 4 the full backs, 8 centre
    // backs), four midfielders, two strikers (8192).
    const int flags[11] = {1, 2, 8, 8, 4, 128, 512, 64, 256, 8192, 8192};
    int order[11];
    CTeam::SortFormationPos(flags, order);
    const int expect[11] = {0, 10, 9, 7, 6, 3, 2, 8, 5, 4, 1};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(expect[i], order[i]) << i;
}

TEST_F(Records, LineUpChoiceServesPositionsByAbility)
{
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_bRuleFlag[0] = 1;
    t0->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 14;
    t0->m_TeamInfo.data[_TeamDataBase::kRank] = 80;
    t1->m_TeamInfo.data[_TeamDataBase::kRank] = 70;
    // Squad record k: ability grows with k; record 12 is a keeper.
    for (int k = 0; k < 14; ++k) {
        std::memset(&t0->m_SquadPlayers[k], 0, sizeof(_PlayerDataBase));
        DataBaseLayout::PutU16(t0->m_SquadPlayers[k].data + _PlayerDataBase::kPositionFlags, k == 12 ? 1 : 0xFFFE);
        for (int i = 0; i < 8; ++i)
            t0->m_PlayerAbility[k][i] = (uint8_t)(10 + k);
    }
    t0->m_bInjured[13] = 1;
    t0->m_iSubstitutions = 0;
    share->m_nPeriod = MATCH_PERIOD_NONE;
    t0->SetStartingLineUp();
    // The keeper takes position 0; the injured best player is left out.
    EXPECT_EQ(12, info->m_LineUp[0][0].m_nSlot);
    for (int k = 1; k < 11; ++k)
        EXPECT_NE(13, info->m_LineUp[0][k].m_nSlot) << k;
    // Pre-match arrangement is not a substitution.
    EXPECT_EQ(0, t0->m_iSubstitutions);
    EXPECT_EQ(3, t0->GetTeamMentality());
    // During the match a swap counts, up to the limit.
    share->m_nPeriod = MATCH_PERIOD_SECOND_HALF;
    info->m_nSubstitutions = 1;
    t0->ChangeCPUPlayer(1, 12);
    t0->ChangeCPUPlayer(1, 12);
    EXPECT_EQ(1, t0->m_iSubstitutions);
}

TEST_F(Records, BestSubstituteByRole)
{
    t0->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 11;
    EXPECT_EQ(-1, t0->GetBestSubRolePlayer(1));
    t0->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = 14;
    for (int k = 0; k < 14; ++k) {
        t0->m_LineUp[k].squadRecord = (uint8_t)k;
        std::memset(&t0->m_SquadPlayers[k], 0, sizeof(_PlayerDataBase));
    }
    t0->m_SquadPlayers[11].data[_PlayerDataBase::kAbilities + 1] = 50;
    t0->m_SquadPlayers[12].data[_PlayerDataBase::kAbilities + 1] = 70;
    t0->m_SquadPlayers[13].data[_PlayerDataBase::kAbilities + 1] = 60;
    DataBaseLayout::PutU16(t0->m_SquadPlayers[13].data + _PlayerDataBase::kPositionFlags, 1);
    EXPECT_EQ(12, t0->GetBestSubRolePlayer(1));
    EXPECT_EQ(13, t0->GetBestSubRolePlayer(0));
    t0->m_CardInfo[12].m_iYellowCards = 1;
    EXPECT_EQ(12, t0->GetBestSubRolePlayer(1));  // one yellow may come on
    t0->m_CardInfo[12].m_iYellowCards = 2;
    EXPECT_EQ(11, t0->GetBestSubRolePlayer(1));
}

TEST_F(Records, ChallengeMapsAreBounded)
{
    EXPECT_EQ(3, CTeam::GetChallengeTeamIndexInDB(0));
    EXPECT_EQ(28, CTeam::GetChallengeTeamIndexInDB(43));
    EXPECT_EQ(10, CTeam::GetChallengeTeamIndexInOldDB(0));
    EXPECT_EQ(0, CTeam::GetChallengeTeamIndexInDB(44));
    EXPECT_EQ(0, CTeam::GetChallengeTeamIndexInOldDB(-1));
}

}  // namespace
