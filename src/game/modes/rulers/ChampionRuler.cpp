#include "src/game/modes/rulers/ChampionRuler.h"

#include <algorithm>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/CupRules.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TableOrder.h"
#include "src/game/modes/rulers/TeamGroup.h"

namespace {

const uint16_t kNone = 0xFFFF;

using CupRules::HasResult;
using CupRules::HasTeams;

int GoalsOf(const MatchResult& m, uint16_t team) { return m.m_nTeamID[0] == team ? m.m_nGoals[0] : m.m_nGoals[1]; }
int AwayGoalsOf(const MatchResult& m, uint16_t team) { return m.m_nTeamID[1] == team ? m.m_nGoals[1] : 0; }

// A two-legged tie between A (at home in the first leg) and B.
struct Tie {
    uint16_t a = kNone, b = kNone;
    int aggregateA = 0, aggregateB = 0, awayA = 0, awayB = 0;
    bool Level() const { return aggregateA == aggregateB && awayA == awayB; }
};

// False while a leg is unset or unplayed, or the legs are not between the
// same two clubs.
bool CountTie(const MatchResult& first, const MatchResult& second, Tie& t)
{
    if (!HasTeams(first) || !HasTeams(second) || !HasResult(first) || !HasResult(second))
        return false;
    t.a = first.m_nTeamID[0];
    t.b = first.m_nTeamID[1];
    const bool same = (second.m_nTeamID[0] == t.a && second.m_nTeamID[1] == t.b) ||
                      (second.m_nTeamID[0] == t.b && second.m_nTeamID[1] == t.a);
    if (!same)
        return false;
    t.aggregateA = GoalsOf(first, t.a) + GoalsOf(second, t.a);
    t.aggregateB = GoalsOf(first, t.b) + GoalsOf(second, t.b);
    t.awayA = AwayGoalsOf(first, t.a) + AwayGoalsOf(second, t.a);
    t.awayB = AwayGoalsOf(first, t.b) + AwayGoalsOf(second, t.b);
    return true;
}

// Clubs each league places in the draw, leagues of types 6-11 in order.
const int kLeagueQuota[6] = {4, 4, 4, 3, 3, 2};

// Group g's clubs t0-t3 in the six group rounds (home first): matches 2g
// and 2g+1 of each round, before the rounds are shuffled.
const int kGroupFixtures[CChampionRuler::kGroupRounds][2][2] = {
    {{0, 1}, {2, 3}}, {{1, 0}, {3, 2}}, {{3, 0}, {2, 1}}, {{0, 3}, {1, 2}}, {{0, 2}, {1, 3}}, {{2, 0}, {3, 1}},
};

// The draw both variants share, from the twelve other clubs already chosen:
// each league's block of four (its quota, the user's club in place of the
// smallest id when it comes from that league, topped up with other clubs),
// the other clubs' two blocks, then the four pots (one club of each block)
// split into two groups each.
std::vector<uint16_t> DrawGroups(uint16_t myTeam, std::set<uint16_t>& others,
                                 std::set<uint16_t> (*candidates)(CL_TYPE))
{
    const int origin = GetOriginLeagueTypeFromeId(myTeam);
    std::vector<uint16_t> blocks;
    for (int k = 0; k < 6; ++k) {
        const int league = CL_ENGLAND_LEAGUE + k;
        std::set<uint16_t> block = candidates((CL_TYPE)league);
        SelectFixedElesSet(kLeagueQuota[k], block);
        if (origin == league && !block.count(myTeam) && !block.empty()) {
            block.erase(block.begin());
            block.insert(myTeam);
        }
        SelectFixedElesFromSet(4, block, others);
        blocks.insert(blocks.end(), block.begin(), block.end());
    }
    blocks.insert(blocks.end(), others.begin(), others.end());

    std::vector<uint16_t> list;
    for (size_t k = 0; k < 4; ++k) {
        std::set<uint16_t> pot;
        for (size_t i = k; i < blocks.size(); i += 4)
            pot.insert(blocks[i]);
        std::set<uint16_t> group;
        SelectFixedElesFromSet(4, group, pot);
        list.insert(list.end(), group.begin(), group.end());
        list.insert(list.end(), pot.begin(), pot.end());
    }
    return list;
}

// The career's candidates: the first six clubs of the league's team group.
std::set<uint16_t> LegendCandidates(CL_TYPE league)
{
    const int start = CMLTeamGroup::GetGroupMLStart((TEAMGROUP_INDEX)GetCLTypeTeamPageStart(league));
    std::set<uint16_t> s;
    for (int i = 0; i < 6; ++i)
        s.insert((uint16_t)(start + i));
    return s;
}

}  // namespace

CChampionRuler::CChampionRuler() : m_nRankingFound(-1), m_nPenaltyWinner(kNone) {}

// Drawing the clubs.

std::set<uint16_t> CChampionRuler::GetCandidateTeamsForClubChampion(CL_TYPE league)
{
    switch (league) {
    case CL_ENGLAND_LEAGUE:
        return {83, 84, 85, 86, 88, 90, 92};
    case CL_ITALY_LEAGUE:
        return {127, 128, 129, 130, 132, 136, 138};
    case CL_SPAIN_LEAGUE:
        return {169, 170, 171, 172, 173, 174};
    case CL_FRANCE_LEAGUE:
        return {211, 212, 213, 215, 216};
    case CL_GERMANY_LEAGUE:
        return {251, 252, 253, 254, 255, 256, 257, 258, 259};
    case CL_PORTUGAL_LEAGUE:
        return {287, 288, 289, 291};
    default:
        return {};
    }
}

std::vector<uint16_t> CChampionRuler::GetEuroChampionTeamsWithMyId(uint16_t myTeam)
{
    std::set<uint16_t> others = ITeamGroup::GetChampionEuroSet();
    SelectFixedElesSet(12, others);
    if (GetOriginLeagueTypeFromeId(myTeam) == CL_NATIONAL_LEAGUE && !others.count(myTeam)) {
        others.erase(others.begin());
        others.insert(myTeam);
    }
    return DrawGroups(myTeam, others, GetCandidateTeamsForClubChampion);
}

std::vector<uint16_t> CChampionRuler::GetLegendChampionTeamsWithMyId(uint16_t myTeam)
{
    std::set<uint16_t> others;
    if (GetOriginLeagueTypeFromeId(myTeam) == CL_NATIONAL_LEAGUE)
        others.insert(myTeam);
    std::set<uint16_t> pool = ITeamGroup::GetChampionEuroSet();
    SelectFixedElesFromSet(12, others, pool);
    return DrawGroups(myTeam, others, LegendCandidates);
}

void CChampionRuler::InitTeams(uint16_t myTeam, int type)
{
    InitFormationStrategySingleRule();
    m_nMyTeamId = myTeam;
    m_nRankingFound = 0;
    m_nCLType = CL_CHAMPIONS_CUP;
    std::vector<uint16_t> teams;
    if (type == CL_CHAMPIONS_CUP)
        teams = GetEuroChampionTeamsWithMyId(myTeam);
    else if (type == CL_BECOME_LEGEND)
        teams = GetLegendChampionTeamsWithMyId(myTeam);
    InitMatchRecords(teams);
    InitTeamSorted(teams);
    InitPlayerList(teams);
    InitMyTeamEnergy();
    m_nCurRound = 0;
    SetYellowCardThreshold(YellowThresholdOfRound(m_nCurRound));
}

void CChampionRuler::InitMatchRecords(std::vector<uint16_t>& teams)
{
    static const int kKnockoutMatches[kRounds - kGroupRounds] = {8, 8, 4, 4, 2, 2, 1};
    m_rounds.clear();
    for (int r = 0; r < kGroupRounds; ++r)
        m_rounds.push_back(std::vector<MatchResult>(2 * kGroups, EmptyRecord()));
    for (int n : kKnockoutMatches)
        m_rounds.push_back(std::vector<MatchResult>((size_t)n, EmptyRecord()));
    // A group is built only from four entries of the list; a shorter list
    // leaves the later groups' matches unset.
    for (size_t g = 0; g < kGroups && 4 * g + 3 < teams.size(); ++g)
        for (int r = 0; r < kGroupRounds; ++r)
            for (int k = 0; k < 2; ++k) {
                MatchResult& m = m_rounds[(size_t)r][2 * g + (size_t)k];
                m.m_nTeamID[0] = teams[4 * g + (size_t)kGroupFixtures[r][k][0]];
                m.m_nTeamID[1] = teams[4 * g + (size_t)kGroupFixtures[r][k][1]];
            }
    // The order of the group rounds is shuffled as whole rounds.
    for (int r = 1; r < kGroupRounds; ++r)
        std::swap(m_rounds[(size_t)r], m_rounds[(size_t)Math::Random(r)]);
}

// Results, the table and the next round.

void CChampionRuler::SetRandomMatchResult(int index)
{
    const int r = m_nCurRound;
    MatchResult& m = m_rounds[(size_t)r][(size_t)index];
    // A slot no club has reached yet is not played.
    if (!HasTeams(m))
        return;
    if (r == kFinalRound) {
        CupRules::SetRandomCupResult(*this, r, index);
        return;
    }
    CMatchRuler::SetRandomMatchResult(index);
    if (r == 7 || r == 9 || r == 11) {
        Tie t;
        if (!CountTie(m_rounds[(size_t)r - 1][(size_t)index], m, t) || !t.Level())
            return;
        // One more goal for the stronger club; B (at home now) unless A is
        // stronger by at least 1.
        const signed char d = AbilityDifference(CDataBase::GetTeamAbility(t.a), CDataBase::GetTeamAbility(t.b));
        const uint16_t winner = d < 1 ? t.b : t.a;
        ++m.m_nGoals[m.m_nTeamID[0] == winner ? 0 : 1];
    }
}

void CChampionRuler::SetCurMatchRecord()
{
    // A result recorded level where a winner is needed (the final, or a
    // second leg that leaves the tie level on aggregate and away goals) gets
    // one goal for the shoot-out winner when reported, else for the home
    // club, so the next round never receives an empty slot.
    const int r = m_nCurRound;
    if (r == kFinalRound) {
        CupRules::SettleLevelMatches(*this, r, m_nPenaltyWinner);
    } else if ((r == 7 || r == 9 || r == 11) && r < (int)m_rounds.size()) {
        std::vector<MatchResult>& seconds = m_rounds[(size_t)r];
        for (size_t i = 0; i < seconds.size(); ++i) {
            Tie t;
            MatchResult& m = seconds[i];
            if (!CountTie(m_rounds[(size_t)r - 1][i], m, t) || !t.Level())
                continue;
            ++m.m_nGoals[m_nPenaltyWinner == m.m_nTeamID[1] ? 1 : 0];
        }
    }
    m_nPenaltyWinner = kNone;
    CMatchRuler::SetCurMatchRecord();
}

void CChampionRuler::SetCurMatchStatisticsInfo()
{
    // The base loop, without the slots no club has reached: an unset record
    // holds no goals to credit.
    SortPlayerList();
    for (const MatchResult& m : m_rounds[(size_t)m_nCurRound]) {
        if (IsMyMatch(m) || !HasTeams(m) || !HasResult(m))
            continue;
        for (int side = 0; side < 2; ++side)
            for (unsigned g = 0; g < m.m_nGoals[side]; ++g) {
                AddPlayerGoal(GetGoalPlayer(m.m_nTeamID[side]));
                AddPlayerAssist(GetAssistPlayer(m.m_nTeamID[side]));
            }
    }
}

void CChampionRuler::CalcMatchScore(unsigned round) { CupRules::AddRoundToTable(*this, (int)round); }

void CChampionRuler::SortTeamScore()
{
    if (m_nCurRound > kGroupEndRound) {
        CMatchRuler::SortTeamScore();
        return;
    }
    // Group stage: each group's four rows are sorted in place.
    for (size_t g = 0; 4 * g + 4 <= m_table.size() && g < kGroups; ++g)
        std::stable_sort(m_table.begin() + (long)(4 * g), m_table.begin() + (long)(4 * g + 4), TableOrder::RanksBefore);
}

uint16_t CChampionRuler::TieWinner(int secondLeg, int match) const
{
    if (secondLeg < 1 || secondLeg >= (int)m_rounds.size())
        return kNone;
    const std::vector<MatchResult>& firsts = m_rounds[(size_t)secondLeg - 1];
    const std::vector<MatchResult>& seconds = m_rounds[(size_t)secondLeg];
    if (match < 0 || match >= (int)firsts.size() || match >= (int)seconds.size())
        return kNone;
    Tie t;
    if (!CountTie(firsts[(size_t)match], seconds[(size_t)match], t))
        return kNone;
    if (t.aggregateA != t.aggregateB)
        return t.aggregateA > t.aggregateB ? t.a : t.b;
    if (t.awayA != t.awayB)
        return t.awayA > t.awayB ? t.a : t.b;
    // Level on both counts: closing the round settles a recorded result, so
    // only results set outside the round cycle get here; the second leg's
    // home club goes through, so the next round never holds an empty slot.
    return seconds[(size_t)match].m_nTeamID[0];
}

uint16_t CChampionRuler::GetWinTeamId(int match) const { return TieWinner(m_nCurRound, match); }

uint16_t CChampionRuler::GetFinalWinner() const
{
    if ((int)m_rounds.size() <= kFinalRound || m_rounds[kFinalRound].empty())
        return kNone;
    const MatchResult& m = m_rounds[kFinalRound][0];
    if (!HasTeams(m) || !HasResult(m))
        return kNone;
    // Closing the round settles a level recorded final; one set outside the
    // round cycle goes to the home club.
    const uint16_t winner = CupRules::MatchWinner(m);
    return winner != kNone ? winner : m.m_nTeamID[0];
}

void CChampionRuler::SetNextMatchList()
{
    const int r = m_nCurRound;
    if ((int)m_rounds.size() != kRounds)
        return;
    if (r == kGroupEndRound) {
        // The world cup's pairs (A1-B2, C1-D2, B1-A2, D1-C2, E1-F2, G1-H2,
        // F1-E2, H1-G2) in the first legs, home and away exchanged in the
        // second legs.
        const std::vector<MatchResult> pairs = CupRules::GroupStagePairs(m_table, kGroups);
        for (size_t j = 0; j < pairs.size() && j < m_rounds[kRoundOf16].size(); ++j) {
            m_rounds[kRoundOf16][j] = pairs[j];
            m_rounds[kRoundOf16 + 1][j].m_nTeamID[0] = pairs[j].m_nTeamID[1];
            m_rounds[kRoundOf16 + 1][j].m_nTeamID[1] = pairs[j].m_nTeamID[0];
        }
        return;
    }
    if (r != 7 && r != 9 && r != 11)
        return;
    for (size_t i = 0; i < m_rounds[(size_t)r].size(); ++i) {
        const uint16_t winner = GetWinTeamId((int)i);
        m_rounds[(size_t)r + 1][i / 2].m_nTeamID[i % 2] = winner;
        if (r < 11)
            m_rounds[(size_t)r + 2][i / 2].m_nTeamID[1 - i % 2] = winner;
    }
}

// Cards.

void CChampionRuler::SetRedYellowCards()
{
    SetYellowCardThreshold(YellowThresholdOfRound(m_nCurRound));
    CupRules::SetComputerCards(*this, m_nCurRound);
}

std::vector<uint8_t> CChampionRuler::GetBanInfos()
{
    SetYellowCardThreshold(YellowThresholdOfRound(m_nCurRound));
    return CMatchRuler::GetBanInfos();
}

void CChampionRuler::SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report)
{
    SetYellowCardThreshold(YellowThresholdOfRound(m_nCurRound));
    CMatchRuler::SetCurPlayerCardsInjurInfo(report);
}

void CChampionRuler::IncRound()
{
    SetYellowCardThreshold(YellowThresholdOfRound(m_nCurRound));
    CMatchRuler::IncRound();
}

// Queries.

int CChampionRuler::GetMatchType() const
{
    if (m_nCurRound <= kGroupEndRound)
        return 0;
    if (m_nCurRound == kFinalRound)
        return 1;
    return m_nCurRound % 2 == 1 ? 1 : 0;
}

bool CChampionRuler::IsDraw(const MatchResult& result)
{
    const int r = m_nCurRound;
    if (r == 7 || r == 9 || r == 11) {
        const MatchResult first = GetMyMatchResult(r - 1);
        if (!HasTeams(first))
            return false;
        return result.m_nGoals[0] == first.m_nGoals[0] && result.m_nGoals[1] == first.m_nGoals[1];
    }
    return CMatchRuler::IsDraw(result);
}

bool CChampionRuler::IsWin() const
{
    return m_nCurRound == (int)m_rounds.size() && GetFinalWinner() == m_nMyTeamId && m_nMyTeamId != kNone;
}

bool CChampionRuler::IsGameOver() const
{
    if (m_nCurRound == (int)m_rounds.size())
        return true;
    if (m_nCurRound <= kGroupEndRound)
        return false;
    for (const MatchResult& m : m_rounds[(size_t)m_nCurRound])
        if (IsMyMatch(m))
            return false;
    return true;
}

int CChampionRuler::GetRankingRound(uint16_t team)
{
    m_nRankingFound = 0;
    if (!m_rounds.empty())
        for (const MatchResult& m : m_rounds[0])
            if (m.m_nTeamID[0] == team || m.m_nTeamID[1] == team)
                m_nRankingFound = 1;
    if (!m_nRankingFound)
        return -1;
    if (IsWin() && team == m_nMyTeamId)
        return (int)m_rounds.size();
    if (IsElimination())
        return LatestRoundWith(team);
    return TablePlace(team);
}

std::vector<uint16_t> CChampionRuler::GetEliminationTeams() const
{
    std::vector<uint16_t> out;
    if ((int)m_rounds.size() > kRoundOf16)
        for (const MatchResult& m : m_rounds[kRoundOf16]) {
            out.push_back(m.m_nTeamID[0]);
            out.push_back(m.m_nTeamID[1]);
        }
    return out;
}

std::list<std::vector<uint16_t>> CChampionRuler::GetEliminationTree() const
{
    std::list<std::vector<uint16_t>> tree;
    const bool complete = (int)m_rounds.size() == kRounds;
    // The ties of the round of 16, the quarter-finals and the semi-finals:
    // known once the next stage's first leg is the current round.
    for (int first = kRoundOf16; first < kFinalRound; first += 2) {
        const size_t ties = (size_t)(16 >> ((first - kRoundOf16) / 2)) / 2;
        std::vector<uint16_t> bits(2 * ties, 0);
        const int next = first + 2;
        if (complete && m_nCurRound >= next)
            for (size_t j = 0; j < ties; ++j) {
                const uint16_t a = m_rounds[(size_t)first][j].m_nTeamID[0];
                const bool through = m_rounds[(size_t)next][j / 2].m_nTeamID[j % 2] == a;
                bits[2 * j] = through ? 1 : 0;
                bits[2 * j + 1] = through ? 0 : 1;
            }
        tree.push_back(bits);
    }
    std::vector<uint16_t> final(2, 0);
    if (complete && m_nCurRound > kFinalRound) {
        const bool homeWon = GetFinalWinner() == m_rounds[kFinalRound][0].m_nTeamID[0];
        final[0] = homeWon ? 1 : 0;
        final[1] = homeWon ? 0 : 1;
    }
    tree.push_back(final);
    return tree;
}

int CChampionRuler::GetWeather()
{
    if (m_nCurRound <= 3)
        return GetWeatherRandom(70, 25);
    if (m_nCurRound <= 7)
        return GetWeatherRandom(60, 30);
    return GetWeatherRandom(60, 35);
}

int CChampionRuler::GetDayNight() { return GetDayNightRandom(5); }
