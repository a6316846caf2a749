/*
 * Runs national-team cups from the draw to the season's result lines. InitTeams builds a team list
 * for the cup type, and InitMatchRecords turns its length into rounds: 32 or 16 teams get three
 * group rounds and then knockouts, a shorter list knockouts alone. When a round closes, level
 * knockout results are settled and SetNextMatchList fills the next round from the sorted table or
 * the winners. The stage, ranking and bracket queries read the same m_rounds and m_nCurRound,
 * where m_nCurRound equal to the number of rounds means that everything has been played.
 */
#include "src/game/modes/rulers/CupRuler.h"

#include <algorithm>
#include <set>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/CupRules.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TableOrder.h"
#include "src/game/modes/rulers/TeamGroup.h"

namespace {

// Marks an empty team slot, and in m_nPenaltyWinner that no shoot-out winner is waiting to be
// used.
const uint16_t kNone = 0xFFFF;

// A continental cup: the user's team, then random picks of the pool until
// `size` teams, then the whole list shuffled.
std::vector<uint16_t> ContinentalCup(uint16_t myTeam, int first, int last, size_t size)
{
    // The user's team is kept out of the pool because it already opens the list; otherwise it
    // could be drawn a second time. It takes part even when its id lies outside first to last.
    std::set<uint16_t> pool;
    for (int id = first; id <= last; ++id)
        if (id != myTeam)
            pool.insert((uint16_t)id);
    std::vector<uint16_t> list(1, myTeam);
    // Stops early when the pool runs dry, so a small id range gives a list shorter than size.
    while (list.size() < size && !pool.empty()) {
        const uint16_t id = PickARandomElementOfSet(pool);
        pool.erase(id);
        list.push_back(id);
    }
    ShuffleTeams(list);
    return list;
}

// One continent's share of the world cup.
struct Qualifying {
    std::set<uint16_t> pool;
    std::set<uint16_t> qualified;

    // The user's team is skipped because GetWorldCupTeams has already put it in qualified. Any
    // other id leaves the pool as it qualifies, so the random picks of Fill cannot draw it again.
    void Take(uint16_t id, uint16_t myTeam)
    {
        if (id == myTeam)
            return;
        pool.erase(id);
        qualified.insert(id);
    }
    // The fixed teams, entries 0 to k of the tiered list, then random picks.
    // The tiered list stops at the quota: a user's team from outside the
    // lists would otherwise make a fifteenth European team, and the groups
    // have room for fourteen only.
    void Fill(const std::vector<uint16_t>& fixed, const int32_t* tiered, int k, int quota, uint16_t myTeam)
    {
        for (uint16_t id : fixed)
            Take(id, myTeam);
        for (int i = 0; i <= k && (int)qualified.size() < quota; ++i)
            Take((uint16_t)tiered[i], myTeam);
        SelectFixedElesFromSet(quota, qualified, pool);
    }
    // The qualified teams in ascending id order, then in random order.
    std::vector<uint16_t> Drawn() const
    {
        std::vector<uint16_t> v(qualified.begin(), qualified.end());
        ShuffleTeams(v);
        return v;
    }
};

}  // namespace

// Order is priority here: Fill takes entries from the front, so moving an id changes how likely
// that team is to qualify.
const int32_t CCupRuler::kWorldCupEuroNextQualifiers[17] = {1,  3,  4,  5,  6,  8,  9,  11, 14,
                                                            15, 16, 18, 20, 21, 25, 27, 32};

CCupRuler::CCupRuler() : m_bPlaysFinal(0), m_bHas3rd(0), m_nPenaltyWinner(kNone) {}

// Team lists.

std::vector<uint16_t> CCupRuler::GetEuropeCupTeamIds(uint16_t myTeam) { return ContinentalCup(myTeam, 0, 35, 16); }

std::vector<uint16_t> CCupRuler::GetAsiaCupTeamIds(uint16_t myTeam)
{
    // The grade-A group without its last id.
    const int first = ITeamGroup::GetGradeAGroupStart(TEAMGROUP_ASIA);
    const int last = first + ITeamGroup::GetGradeAGroupCount(TEAMGROUP_ASIA) - 2;
    return ContinentalCup(myTeam, first, last, 8);
}

std::vector<uint16_t> CCupRuler::GetAmericaCupTeamIds(uint16_t myTeam)
{
    const int first = ITeamGroup::GetGradeAGroupStart(TEAMGROUP_AMERICA);
    return ContinentalCup(myTeam, first, first + ITeamGroup::GetGradeAGroupCount(TEAMGROUP_AMERICA) - 1, 8);
}

std::vector<uint16_t> CCupRuler::GetAfricaCupTeamIds(uint16_t myTeam)
{
    const int first = ITeamGroup::GetGradeAGroupStart(TEAMGROUP_AFRICA);
    return ContinentalCup(myTeam, first, first + ITeamGroup::GetGradeAGroupCount(TEAMGROUP_AFRICA) - 1, 8);
}

// The continental quotas 14, 5, 8 and 5 add up to the 32 places. The user's team is qualified from
// the start and uses up one place of its own continent.
std::vector<uint16_t> CCupRuler::GetWorldCupTeams(uint16_t myTeam)
{
    Qualifying europe, asia, america, africa;
    for (uint16_t id = 0; id <= 73; ++id) {
        Qualifying* c = CTeamGroup::IsEurope(id) ? &europe
                        : CTeamGroup::IsAsia(id) ? &asia
                        : CTeamGroup::IsAmerica(id) ? &america
                                                    : &africa;
        if (id == myTeam)
            c->qualified.insert(id);
        else
            c->pool.insert(id);
    }

    europe.Fill({0, 2, 7, 10, 12}, kWorldCupEuroNextQualifiers, 5 + Math::Random(3), 14, myTeam);
    static const int32_t kAsia[5] = {36, 40, 43, 44, 47};
    const std::vector<uint16_t> asiaFixed = {37, 38, 39};
    for (uint16_t id : asiaFixed)
        asia.Take(id, myTeam);
    // The three fixed teams are taken before this call because the size test depends on them. A
    // size of 4 means the user's team is an Asian team outside the fixed three, and then only
    // entry 0 is added; otherwise the number of listed teams is left to chance.
    asia.Fill({}, kAsia, asia.qualified.size() < 4 ? Math::Random(1) : 0, 5, myTeam);
    static const int32_t kAmerica[5] = {48, 50, 55, 58, 59};
    const std::vector<uint16_t> americaFixed = {51, 52, 53, 54};
    for (uint16_t id : americaFixed)
        america.Take(id, myTeam);
    // Four fixed teams and entries 0 to 2 make seven, leaving at least one place to the draw. With
    // a user's team from outside both lists the count is already 4 + 1 + 3 = 8, so k stays at 2
    // and the quota is full.
    america.Fill({}, kAmerica, america.qualified.size() < 5 ? 2 + Math::Random(1) : 2, 8, myTeam);
    static const int32_t kAfrica[6] = {62, 64, 65, 68, 69, 71};
    // No African team is fixed, so a non-empty set can only hold the user's team. Entries 0 to 3
    // then bring the total to at most five, the quota.
    africa.Fill({}, kAfrica, africa.qualified.empty() ? 3 + Math::Random(1) : 3, 5, myTeam);

    const std::vector<uint16_t> eu = europe.Drawn(), as = asia.Drawn(), am = america.Drawn(), af = africa.Drawn();
    std::vector<uint16_t> list(32, kNone);
    // Group g owns entries 4g to 4g + 3. South and other American teams take place 0 of all
    // groups; African teams place 1 of groups 0-4; Asian teams place 1 of groups 5-7 and place 2
    // of groups 0-1; European teams place 3 everywhere and place 2 of groups 2-7. No group
    // therefore gets more than two European teams or two from any other continent.
    auto slot = [&](int group, int place) -> uint16_t& { return list[(size_t)(4 * group + place)]; };
    for (size_t k = 0; k < am.size() && k < 8; ++k)
        slot((int)k, 0) = am[k];
    for (size_t k = 0; k < af.size() && k < 5; ++k)
        slot((int)k, 1) = af[k];
    for (size_t k = 0; k < as.size() && k < 5; ++k) {
        if (k < 3)
            slot(5 + (int)k, 1) = as[k];
        else
            slot((int)k - 3, 2) = as[k];
    }
    for (size_t k = 0; k < eu.size() && k < 14; ++k) {
        if (k < 8)
            slot((int)k, 3) = eu[k];
        else
            slot(2 + (int)k - 8, 2) = eu[k];
    }
    // The places above follow the continents and the fixtures follow the places, so each group is
    // shuffled within itself. Teams must not cross groups here, or the continental spread is lost.
    for (int g = 0; g < 8; ++g) {
        std::vector<uint16_t> group(list.begin() + 4 * g, list.begin() + 4 * g + 4);
        ShuffleTeams(group);
        std::copy(group.begin(), group.end(), list.begin() + 4 * g);
    }
    return list;
}

void CCupRuler::InitTeams(uint16_t myTeam, int type)
{
    InitFormationStrategySingleRule();
    m_nMyTeamId = myTeam;
    m_nCLType = type;
    std::vector<uint16_t> list;
    // A type without a case leaves the list empty. InitMatchRecords then creates no rounds, and
    // IsGameOver is true at once.
    switch (type) {
    case CL_WORLD_CUP: list = GetWorldCupTeams(myTeam); break;
    case CL_EUROPE_CUP: list = GetEuropeCupTeamIds(myTeam); break;
    case CL_ASIA_CUP: list = GetAsiaCupTeamIds(myTeam); break;
    case CL_AMERICA_CUP: list = GetAmericaCupTeamIds(myTeam); break;
    case CL_AFRICA_CUP: list = GetAfricaCupTeamIds(myTeam); break;
    default: break;
    }
    InitMatchRecords(list);
    InitTeamSorted(list);
    InitPlayerList(list);
    InitMyTeamEnergy();
    m_nCurRound = 0;
}

// Fixtures.

void CCupRuler::InitMatchRecords(std::vector<uint16_t>& teams)
{
    m_rounds.clear();
    const size_t n = teams.size();
    if (n == 32 || n == 16) {
        // With 32 teams this gives three rounds of 16 matches and then 8, 4, 2 and 1, seven rounds
        // in all; with 16 teams three rounds of 8 and then 4, 2 and 1, six in all. Other methods
        // recognise the larger cup by its seven rounds.
        m_rounds.assign(3, std::vector<MatchResult>(n / 2, EmptyRecord()));
        for (size_t g = 0; g < n / 4; ++g) {
            const uint16_t* t = &teams[4 * g];
            // Each team meets the other three of its group once. Group g always uses matches 2g
            // and 2g + 1, which is why SortTeamScore can count groups as matches / 2.
            const uint16_t pairs[3][4] = {{t[0], t[1], t[2], t[3]}, {t[3], t[0], t[2], t[1]}, {t[0], t[2], t[1], t[3]}};
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < 2; ++k) {
                    m_rounds[(size_t)r][2 * g + (size_t)k].m_nTeamID[0] = pairs[r][2 * k];
                    m_rounds[(size_t)r][2 * g + (size_t)k].m_nTeamID[1] = pairs[r][2 * k + 1];
                }
        }
        for (size_t m = n / 4; m >= 1; m /= 2)
            m_rounds.emplace_back(m, EmptyRecord());
        return;
    }
    for (size_t m = n / 2; m >= 1; m /= 2)
        m_rounds.emplace_back(m, EmptyRecord());
    // A list of one team creates no round, so there is no first round to write to. Otherwise
    // neighbours in the list meet: entries 0 and 1 in match 0, entries 2 and 3 in match 1.
    if (!m_rounds.empty())
        for (size_t i = 0; i < n; ++i)
            m_rounds[0][i / 2].m_nTeamID[i % 2] = teams[i];
}

// The round cycle.

void CCupRuler::SetCurMatchRecord()
{
    // Settling comes before the base ruler closes the round, since a level knockout match would
    // leave no winner by goals to send on.
    if (IsElimination() && m_nCurRound < (int)m_rounds.size())
        CupRules::SettleLevelMatches(*this, m_nCurRound, m_nPenaltyWinner);
    // Cleared on every close, in the group stage too, so a reported shoot-out winner cannot decide
    // a match of a later round.
    m_nPenaltyWinner = kNone;
    CMatchRuler::SetCurMatchRecord();
}

void CCupRuler::CalcMatchScore(unsigned round) { CupRules::AddRoundToTable(*this, (int)round); }

void CCupRuler::SortTeamScore()
{
    // Only rows within a group are exchanged. Group g must stay in rows 4g to 4g + 3, because the
    // knockout pairs are read from the table by group.
    if (HasGroupStage() && m_nCurRound < 3) {
        const size_t slices = m_rounds[(size_t)m_nCurRound].size() / 2;
        for (size_t g = 0; g < slices && 4 * g + 4 <= m_table.size(); ++g)
            std::sort(m_table.begin() + (long)(4 * g), m_table.begin() + (long)(4 * g + 4), TableOrder::RanksBefore);
        return;
    }
    CMatchRuler::SortTeamScore();
}

void CCupRuler::SetNextMatchList()
{
    const int r = m_nCurRound;
    if (r < 0 || r >= (int)m_rounds.size())
        return;
    // In the seven-round cup round 5 holds the semi-finals and round 6 a single match. If the
    // user's team loses its semi-final, that one record becomes the match of the two losers, and
    // the early return keeps the winners from being written over it. If it wins, m_bPlaysFinal is
    // set and the normal advance below fills in the final.
    if (m_bHas3rd && m_rounds.size() == 7 && r == 5 && HasMatch(5)) {
        if (CupRules::MatchWinner(GetMyMatchResult(5)) != m_nMyTeamId) {
            m_bPlaysFinal = 0;
            MatchResult& third = m_rounds[6][0];
            third.m_nTeamID[0] = CupRules::MatchLoser(m_rounds[5][0]);
            third.m_nTeamID[1] = CupRules::MatchLoser(m_rounds[5][1]);
            return;
        }
        m_bPlaysFinal = 1;
    }
    if (HasGroupStage() && r < 2)
        return;
    // Needs the table already sorted by group, as the pairs depend on places. Rounds 0 and 1 need
    // nothing, because InitMatchRecords has set all group fixtures.
    if (HasGroupStage() && r == 2) {
        const std::vector<MatchResult> pairs = CupRules::GroupStagePairs(m_table, (int)m_rounds[2].size() / 2);
        std::vector<MatchResult>& next = m_rounds[3];
        for (size_t i = 0; i < pairs.size() && i < next.size(); ++i)
            next[i] = pairs[i];
        return;
    }
    const size_t matches = m_rounds[(size_t)r].size();
    // The final, with one match, has no round after it to fill.
    if (matches >= 2 && matches <= 8)
        CupRules::AdvanceWinners(*this, r);
}

void CCupRuler::SetRedYellowCards() { CupRules::SetComputerCards(*this, m_nCurRound); }

void CCupRuler::SetRandomMatchResult(int index) { CupRules::SetRandomCupResult(*this, m_nCurRound, index); }

// Stage and end.

int CCupRuler::FirstKnockoutRound() const { return HasGroupStage() ? 3 : 0; }

// The known types answer from the round alone. Any other type is judged by the size of its current
// round: 16 matches are a group round, 8 or fewer a knockout round. The index is held to the last
// round, so the answer stays valid once everything has been played.
bool CCupRuler::IsElimination() const
{
    switch (m_nCLType) {
    case CL_WORLD_CUP:
    case CL_CHAMPIONS_CUP:
    case CL_EUROPE_CUP: return m_nCurRound > 2;
    case CL_ASIA_CUP:
    case CL_AMERICA_CUP:
    case CL_AFRICA_CUP: return true;
    default: break;
    }
    if (m_rounds.empty())
        return true;
    const size_t r = (size_t)std::min(m_nCurRound, (int)m_rounds.size() - 1);
    return m_rounds[r].size() < 9;
}

// The last group round, or -1 for a type without a group stage.
int CCupRuler::GroupEndRound()
{
    return m_nCLType == CL_WORLD_CUP || m_nCLType == CL_CHAMPIONS_CUP || m_nCLType == CL_EUROPE_CUP ? 2 : -1;
}

bool CCupRuler::IsGameOver() const
{
    if (m_nCurRound >= (int)m_rounds.size())
        return true;
    // Nobody is knocked out during the group stage. After it, a round without a match of the
    // user's team means that team is out; a third-place match still counts as one.
    if (m_rounds.size() == 7 && m_nCurRound < 3)
        return false;
    for (const MatchResult& m : m_rounds[(size_t)m_nCurRound])
        if (IsMyMatch(m))
            return false;
    return true;
}

// Looks only at the last round's match. When that record holds the third-place match, winning it
// also gives true, so m_bPlaysFinal is needed to tell the title from third place.
bool CCupRuler::IsWin() const
{
    return !m_rounds.empty() && m_nCurRound == (int)m_rounds.size() && !m_rounds.back().empty() &&
           CupRules::MatchWinner(m_rounds.back()[0]) == m_nMyTeamId;
}

// The scale depends on the stage: a place in the table during the groups, a round in the
// knockouts, and the number of rounds for a winning user's team, such as 7 in a 32-team cup.
int CCupRuler::GetRankingRound(uint16_t team)
{
    if (IsWin() && team == m_nMyTeamId)
        return (int)m_rounds.size();
    if (!IsGrouped())
        return LatestRoundWith(team);
    return TablePlace(team);
}

std::vector<uint16_t> CCupRuler::GetEliminationTeams() const
{
    std::vector<uint16_t> out;
    const size_t first = (size_t)FirstKnockoutRound();
    if (first < m_rounds.size())
        for (const MatchResult& m : m_rounds[first]) {
            out.push_back(m.m_nTeamID[0]);
            out.push_back(m.m_nTeamID[1]);
        }
    return out;
}

std::list<std::vector<uint16_t>> CCupRuler::GetEliminationTree() const
{
    std::list<std::vector<uint16_t>> tree;
    // A 32-team cup gives four lists, for rounds 3 to 6, and the closing flag makes a fifth entry.
    // Rounds not yet closed are passed as such, so the list keeps its length throughout the cup.
    for (int r = FirstKnockoutRound(); r < (int)m_rounds.size(); ++r)
        tree.push_back(CupRules::RoundBits(m_rounds[(size_t)r], r < m_nCurRound));
    tree.push_back(std::vector<uint16_t>(1, m_nCurRound == (int)m_rounds.size() ? 1 : 0));
    return tree;
}

// Weather, daylight and the season's account.

int CCupRuler::GetWeather()
{
    switch (m_nCLType) {
    case CL_WORLD_CUP: return GetWeatherRandom(80, 20);
    // Uses the same round limits and figures as CChampionRuler::GetWeather; change both together.
    case CL_CHAMPIONS_CUP:
        if (m_nCurRound <= 3)
            return GetWeatherRandom(70, 25);
        if (m_nCurRound <= 7)
            return GetWeatherRandom(60, 30);
        return GetWeatherRandom(60, 35);
    case CL_EUROPE_CUP: return GetWeatherRandom(70, 30);
    case CL_ASIA_CUP: return GetWeatherRandom(95, 5);
    case CL_AMERICA_CUP: return GetWeatherRandom(60, 40);
    case CL_AFRICA_CUP: return GetWeatherRandom(90, 10);
    default: return 0;
    }
}

int CCupRuler::GetDayNight()
{
    switch (m_nCLType) {
    case CL_WORLD_CUP: return GetDayNightRandom(65);
    case CL_CHAMPIONS_CUP: return GetDayNightRandom(5);
    case CL_EUROPE_CUP:
    case CL_ASIA_CUP:
    case CL_AFRICA_CUP: return GetDayNightRandom(50);
    case CL_AMERICA_CUP: return GetDayNightRandom(40);
    default: return 0;
    }
}

std::vector<SeasonResultInfo> CCupRuler::GetResultInfos()
{
    if (!m_bHas3rd)
        return CMatchRuler::GetResultInfos();
    std::vector<SeasonResultInfo> out;
    const bool allPlayed = m_nCurRound == (int)m_rounds.size();
    // A win is reported under the cup's own type after a final and as 26 after a third-place
    // match. A lost final gives 25, while a lost third-place match adds no line.
    if (IsWin())
        out.push_back(ResultLine(m_bPlaysFinal ? m_nCLType : 26, kNone));
    else if (m_bPlaysFinal && allPlayed && !m_rounds.empty() && !m_rounds.back().empty() &&
             CupRules::MatchLoser(m_rounds.back()[0]) == m_nMyTeamId)
        out.push_back(ResultLine(25, kNone));
    if (allPlayed)
        AddLeaderLines(out);
    return out;
}
