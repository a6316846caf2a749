/*
 * Runs a league season as a double round-robin and moves clubs between two grades afterwards.
 * InitWithTrue starts the first season, from the league's own fixture list in grade A or a generic
 * table in grade B; StartSeason starts later ones through InitTeams. Results go from m_rounds into
 * m_table, which has to be sorted before places are read. At the season's end GetGameRanked tells
 * the outcome, GetUpDownGradeItems names the four clubs that change grade, and SameGrade, Degrade
 * or Upgrade builds the next field from them. m_bGradeB tells which grade m_table holds.
 */
#include "src/game/modes/rulers/LeagueRuler.h"

#include <algorithm>
#include <map>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TableOrder.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Stream.h"

namespace {

const uint16_t kNone = 0xFFFF;

// Takes the values two at a time as home and away, so the list must have an even length; an odd
// one would run past its end.
FixtureRound Pairs(std::initializer_list<int> values)
{
    FixtureRound round;
    for (auto it = values.begin(); it != values.end(); it += 2)
        round.push_back({(uint16_t)*it, (uint16_t) * (it + 1)});
    return round;
}

// The fixed opening rounds of the generic tables, as positions in the team
// list. The rest of each table is completed by FixtureTable.
std::vector<FixtureRound> GenericOpening(int n)
{
    switch (n) {
    case 12:  // s_leagueMatrixForMLB
        return {Pairs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), Pairs({10, 3, 5, 2, 11, 0, 4, 7, 1, 9, 8, 6})};
    case 16:  // s_leagueRound16Matrix
        return {Pairs({4, 6, 13, 7, 2, 8, 15, 11, 5, 10, 12, 14, 3, 1, 9, 0}),
                Pairs({7, 2, 6, 9, 1, 4, 14, 15, 0, 3, 10, 12, 8, 5, 11, 13})};
    case 18:  // s_leagueRound18Matrix
        return {Pairs({0, 2, 5, 11, 17, 7, 15, 4, 9, 12, 3, 10, 16, 8, 6, 1, 13, 14}),
                Pairs({1, 9, 2, 15, 4, 5, 7, 13, 8, 6, 10, 16, 11, 0, 12, 17, 14, 3})};
    case 20:  // s_leagueMatrixForMLA
        return {Pairs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}),
                Pairs({11, 0, 5, 10, 15, 4, 9, 18, 3, 14, 17, 6, 13, 8, 19, 12, 7, 16, 1, 2})};
    case 22:    // s_leagueRound22Matrix
    case 24: {  // s_leagueRound24Matrix
        // First round i-(n-1-i); second round (n-2)-0, (n-1)-(n-3), then
        // i-(n-3-i) for i = 1 to n/2 - 2.
        FixtureRound first, second;
        // With n = 22 the first round is 0-21, 1-20 and on to 10-11. The second is 20-0, 21-19,
        // then 1-18 and on to 9-10, so each position again plays exactly once.
        for (int i = 0; i < n / 2; ++i)
            first.push_back({(uint16_t)i, (uint16_t)(n - 1 - i)});
        second.push_back({(uint16_t)(n - 2), 0});
        second.push_back({(uint16_t)(n - 1), (uint16_t)(n - 3)});
        for (int i = 1; i <= n / 2 - 2; ++i)
            second.push_back({(uint16_t)i, (uint16_t)(n - 3 - i)});
        return {first, second};
    }
    // An empty opening marks a size without a table; GetGenericTable turns it into a season of no
    // rounds.
    default:
        return {};
    }
}

// The real-season lists: rounds and matches per round of each club league,
// and the fixed first rounds as team ids (England and Portugal).
struct RealListInfo {
    int type;
    int rounds;
    int matches;
};
// The counts follow from the size of the field: 20 teams meet twice in 2 * 19 = 38 rounds of 10
// matches, 18 teams in 34 rounds of 9 and 16 teams in 30 rounds of 8. A type without a row gets an
// empty list from GetRealList.
const RealListInfo kRealLists[] = {
    {6, 38, 10},   // s_EnglandRealMatrix
    {7, 38, 10},   // s_ItalianRealMatrix
    {8, 38, 10},   // s_SpainRealMatrix
    {9, 38, 10},   // s_FrenchRealMatrix
    {10, 34, 9},   // s_GernamyRealMatrix
    {11, 30, 8},   // s_PortugalRealMatrix
    {12, 38, 10},  // s_ArgenRealMatrix
    {13, 38, 10},  // s_BrazilRealMatrix
    {15, 34, 9},   // s_JapanRealMatrix
};

// The numbers are team ids here, not positions as in GenericOpening; GetRealList converts them.
// Other types give no opening and leave the whole order to FixtureTable.
std::vector<FixtureRound> RealOpening(int type)
{
    if (type == CL_ENGLAND_LEAGUE)
        return {Pairs({83, 101, 90, 84, 87, 86, 94, 102, 96, 89, 88, 93, 85, 99, 95, 98, 97, 92, 100, 91})};
    if (type == CL_PORTUGAL_LEAGUE)
        return {Pairs({291, 293, 300, 294, 289, 295, 302, 298, 292, 297, 299, 301, 290, 288, 296, 287})};
    return {};
}

const RealListInfo* FindRealList(int type)
{
    for (const RealListInfo& info : kRealLists)
        if (info.type == type)
            return &info;
    return nullptr;
}

// Weather odds by competition type and phase of the season: rounds up to
// earlyLast, up to middleLast, then the rest.
struct WeatherOdds {
    int type;
    // Both limits are inclusive. Type 6 uses 70 and 25 up to round 12, 50 and 40 from 13 to 23,
    // and 60 and 35 from 24 on.
    int earlyLast;
    uint8_t earlyFine, earlyRain;
    int middleLast;
    uint8_t middleFine, middleRain;
    uint8_t lateFine, lateRain;
};
// The limit 9999 for type 8 lies beyond the length of a season, so its middle odds hold to the
// end.
const WeatherOdds kWeatherOdds[] = {
    {6, 12, 70, 25, 23, 50, 40, 60, 35},   {7, 12, 75, 25, 23, 50, 45, 65, 35},
    {8, 12, 75, 25, 9999, 70, 30, 70, 30}, {9, 12, 75, 25, 23, 65, 30, 65, 35},
    {10, 10, 70, 25, 22, 60, 25, 60, 35},  {11, 9, 70, 25, 19, 60, 25, 60, 35},
    {12, 12, 60, 40, 23, 80, 20, 65, 35},  {13, 12, 60, 40, 23, 70, 30, 60, 40},
    {14, 12, 60, 40, 23, 70, 30, 60, 40},  {15, 12, 60, 40, 23, 70, 30, 60, 40},
    {16, 12, 75, 25, 23, 60, 30, 60, 35},
};

}  // namespace

const FixtureRounds& CLeagueRuler::GetGenericTable(int teams)
{
    // Each size is built on its first request and then kept. References handed out stay valid,
    // because later insertions into a std::map do not move its elements.
    static std::map<int, FixtureRounds> cache;
    auto it = cache.find(teams);
    if (it == cache.end())
        it = cache.emplace(teams, GenericOpening(teams).empty()
                                      ? FixtureRounds()
                                      : FixtureTable::BuildDoubleRoundRobin(teams, GenericOpening(teams)))
                 .first;
    return it->second;
}

const FixtureRounds& CLeagueRuler::GetRealList(int type)
{
    static std::map<int, FixtureRounds> cache;
    auto it = cache.find(type);
    if (it != cache.end())
        return it->second;
    FixtureRounds coded;
    const std::set<uint16_t> set = GetCLTypeGradeATeamSet((CL_TYPE)type);
    if (FindRealList(type) && !set.empty()) {
        // Built over the grade-A teams in ascending id order, then coded.
        const std::vector<uint16_t> ids(set.begin(), set.end());
        std::map<uint16_t, uint16_t> position;
        // The lowest id becomes position 0. An opening id outside the grade-A set would also get 0
        // from operator[] below, so the ids in RealOpening must belong to that set.
        for (size_t i = 0; i < ids.size(); ++i)
            position[ids[i]] = (uint16_t)i;
        std::vector<FixtureRound> opening = RealOpening(type);
        for (FixtureRound& round : opening)
            for (FixturePair& p : round) {
                p.home = position[p.home];
                p.away = position[p.away];
            }
        // FixtureTable works on positions. Each is turned back into an id and stored less
        // kRealListIdOffset, which InitRealMatchRecords adds again, so both places must use the
        // same offset.
        for (const FixtureRound& round : FixtureTable::BuildDoubleRoundRobin((int)ids.size(), opening)) {
            FixtureRound out;
            for (const FixturePair& p : round)
                out.push_back({(uint16_t)(ids[p.home] - kRealListIdOffset), (uint16_t)(ids[p.away] - kRealListIdOffset)});
            coded.push_back(out);
        }
    }
    // Empty results are kept too, so a type without a list is worked out only once.
    return cache.emplace(type, coded).first->second;
}

CLeagueRuler::CLeagueRuler() : m_bGameOver(false), m_bGradeB(false), m_nSeasonCounter(0) {}

CLeagueRuler::~CLeagueRuler() {}

// The record.

void CLeagueRuler::Save(CStream& stream, bool settingsOnly)
{
    // These three bytes stand in front of the base record, and Load reads them in the same order.
    // Only the low byte of the counter is kept.
    stream.WriteByte(m_bGradeB ? 1 : 0);
    stream.WriteByte(m_nSeasonCounter & 0xFF);
    stream.WriteByte(m_bGameOver ? 1 : 0);
    CMatchRuler::Save(stream, settingsOnly);
}

void CLeagueRuler::Load(CStream& stream, bool settingsOnly, bool olderLayout)
{
    uint8_t prefix[kPrefixSize];
    if (stream.Read(prefix, kPrefixSize) != kPrefixSize) {
        m_bLastLoadOk = false;
        return;
    }
    if (!LoadRecord(stream, settingsOnly, olderLayout, -1))
        return;
    // The prefix is taken over only after the base record has loaded, so a failed load leaves the
    // grade and the counter as they were. The counter byte is read as signed and comes back
    // between -128 and 127.
    m_bGradeB = prefix[0] != 0;
    m_nSeasonCounter = (signed char)prefix[1];
    if (!settingsOnly)
        m_bGameOver = prefix[2] != 0;
    // The list is derived from the rounds, which may just have been replaced; GetMyOpponentList
    // builds it anew.
    m_opponents.clear();
}

// Starting a season.

bool CLeagueRuler::IsInGradeA(uint16_t team, int type)
{
    switch (type) {
    case CL_ENGLAND_LEAGUE: return team >= 83 && team <= 102;
    case CL_ITALY_LEAGUE: return team >= 127 && team <= 146;
    case CL_SPAIN_LEAGUE: return team >= 169 && team <= 188;
    case CL_FRANCE_LEAGUE: return team >= 211 && team <= 230;
    case CL_GERMANY_LEAGUE: return team >= 251 && team <= 268;
    // In a league without a case each club counts as grade A, so InitWithTrue looks for a real
    // list there.
    default: return true;
    }
}

void CLeagueRuler::InitWithTrue(uint16_t myTeam, int type)
{
    InitFormationStrategySingleRule();
    // Has to be set before the branch below, because InitRealMatchRecords picks its list by this
    // member.
    m_nCLType = type;
    m_nMyTeamId = myTeam;
    std::vector<uint16_t> list;
    if (IsInGradeA(myTeam, type)) {
        // The shuffled order goes into the table and the player list only; the fixtures of grade A
        // name their teams by id.
        list = GetShuffledVectorFromSet(GetCLTypeGradeATeamSet((CL_TYPE)type));
        InitRealMatchRecords();
        m_bGradeB = false;
    } else {
        std::set<uint16_t> rest = GetCLTypeGradeBTeamSet((CL_TYPE)type);
        // Taken before the user's club is removed, this size caps the draw. If the club is not in
        // a set of 24, the list still gets 24 teams: the club and 23 picks, with one team left
        // out. The size must hold because generic tables exist for certain sizes only.
        const size_t size = rest.size();
        list.push_back(myTeam);
        rest.erase(myTeam);
        while (list.size() < size && !rest.empty()) {
            const uint16_t id = PickARandomElementOfSet(rest);
            list.push_back(id);
            rest.erase(id);
        }
        // The generic table pairs positions in this list, so the order decides the fixtures;
        // without the shuffle the user's club would be position 0 each time.
        ShuffleTeams(list);
        InitMatchRecords(list);
        m_bGradeB = true;
    }
    InitTeamSorted(list);
    InitPlayerList(list);
    InitMyTeamEnergy();
    m_nSeasonCounter = 0;
    m_nCurRound = 0;
    m_opponents.clear();
}

void CLeagueRuler::InitRealMatchRecords()
{
    m_rounds.clear();
    for (const FixtureRound& round : GetRealList(m_nCLType)) {
        std::vector<MatchResult> records;
        for (const FixturePair& p : round) {
            MatchResult m = EmptyRecord();
            m.m_nTeamID[0] = (uint16_t)(p.home + kRealListIdOffset);
            m.m_nTeamID[1] = (uint16_t)(p.away + kRealListIdOffset);
            records.push_back(m);
        }
        m_rounds.push_back(records);
    }
}

void CLeagueRuler::InitMatchRecords(std::vector<uint16_t>& teams)
{
    m_rounds.clear();
    // A team count other than 12, 16, 18, 20, 22 or 24 has no table and leaves the season without
    // rounds.
    for (const FixtureRound& round : GetGenericTable((int)teams.size())) {
        std::vector<MatchResult> records;
        for (const FixturePair& p : round) {
            MatchResult m = EmptyRecord();
            // Only the low byte of a table entry is the position.
            m.m_nTeamID[0] = teams[p.home & 0xFF];
            m.m_nTeamID[1] = teams[p.away & 0xFF];
            records.push_back(m);
        }
        m_rounds.push_back(records);
    }
}

void CLeagueRuler::InitTeams(std::vector<uint16_t>& teams, uint16_t myTeam, int type)
{
    CMatchRuler::InitTeams(teams, myTeam, type);
    m_opponents.clear();
    // InitWithTrue sets the counter to 0, so the first season begun through here after it has
    // number 1.
    ++m_nSeasonCounter;
}

// The table.

void CLeagueRuler::CalcMatchScore(unsigned round)
{
    if (round >= m_rounds.size())
        return;
    for (const MatchResult& m : m_rounds[round]) {
        TeamSortItem* home = nullptr;
        TeamSortItem* away = nullptr;
        for (TeamSortItem& row : m_table) {
            if (row.teamId == m.m_nTeamID[0])
                home = &row;
            if (row.teamId == m.m_nTeamID[1])
                away = &row;
        }
        // A match with a club that is not in the table is skipped as a whole, so neither side is
        // credited without the other.
        if (!home || !away)
            continue;
        TableOrder::AddResult(*home, *away, m.m_nGoals[0], m.m_nGoals[1], true);
    }
}

void CLeagueRuler::SortTeamScore()
{
    // Before the first result the rows have nothing to be ranked by, so they are put in id order.
    if (NothingPlayedYet())
        std::sort(m_table.begin(), m_table.end(), TableOrder::IdBefore);
    else
        CMatchRuler::SortTeamScore();
}

// Turns true once the final round lies behind: of 38 rounds the last has index 37, and the answer
// changes at 38.
bool CLeagueRuler::IsLastRound() const { return m_nCurRound == (int)m_rounds.size(); }

bool CLeagueRuler::IsWin() const
{
    // The table is sorted in place, as every reader of the ranking does.
    const_cast<CLeagueRuler*>(this)->SortTeamScore();
    return IsLastRound() && !m_table.empty() && m_table[0].teamId == m_nMyTeamId;
}

int CLeagueRuler::GetRankingRound(uint16_t team)
{
    return TablePlace(team);
}

// Weather, day and night, titles.

int CLeagueRuler::GetWeather()
{
    for (const WeatherOdds& w : kWeatherOdds)
        if (w.type == m_nCLType) {
            if (m_nCurRound <= w.earlyLast)
                return GetWeatherRandom(w.earlyFine, w.earlyRain);
            if (m_nCurRound <= w.middleLast)
                return GetWeatherRandom(w.middleFine, w.middleRain);
            return GetWeatherRandom(w.lateFine, w.lateRain);
        }
    // Types without a row in the table keep these odds all season.
    return GetWeatherRandom(75, 25);
}

int CLeagueRuler::GetDayNight() { return GetDayNightRandom(40); }

std::vector<SeasonResultInfo> CLeagueRuler::GetResultInfos()
{
    std::vector<SeasonResultInfo> out;
    // A season in grade B earns no result lines, not even for its winner.
    if (m_bGradeB)
        return out;
    if (IsWin())
        out.push_back(ResultLine(m_nCLType, kNone, m_nSeasonCounter));
    if (IsLastRound())
        AddLeaderLines(out, m_nSeasonCounter);
    return out;
}

std::vector<uint16_t>& CLeagueRuler::GetMyOpponentList()
{
    // Built on demand and then kept, so code that replaces m_rounds has to clear it, as InitTeams,
    // InitWithTrue and Load do. The entries are in round order, and over a double round-robin each
    // opponent appears twice.
    if (m_opponents.empty())
        for (const std::vector<MatchResult>& round : m_rounds)
            for (const MatchResult& m : round) {
                if (m.m_nTeamID[0] == m_nMyTeamId)
                    m_opponents.push_back(m.m_nTeamID[1]);
                else if (m.m_nTeamID[1] == m_nMyTeamId)
                    m_opponents.push_back(m.m_nTeamID[0]);
            }
    return m_opponents;
}

// The season's end.

int CLeagueRuler::GetGameRanked()
{
    const int n = (int)m_table.size();
    // Works on the table in its present order, so it must be sorted beforehand. In a table of 20
    // the indexes 18 and 19 are the bottom two. A club that is not found keeps -1 and, with two or
    // more rows, counts as staying.
    int p = -1;
    for (int i = 0; i < n; ++i)
        if (m_table[(size_t)i].teamId == m_nMyTeamId) {
            p = i;
            break;
        }
    if (m_bGradeB && (p == 0 || p == 1))
        return RANKED_PROMOTED;
    if (p < n - 2)
        return RANKED_STAYS;
    const int t = m_nCLType;
    if (!m_bGradeB && t != 11 && t != 12 && t != 13 && t != 15 && t != 16)
        return RANKED_RELEGATED;
    // Asking changes state here: once the season is complete this outcome ends the game, while
    // before that it only describes the current standing.
    if (IsLastRound())
        m_bGameOver = true;
    return RANKED_OUT;
}

std::set<uint16_t> CLeagueRuler::LeagueTeams() const
{
    // The union is the same whichever clubs went up or down, so taking one grade's field away from
    // it leaves the other's.
    std::set<uint16_t> all = GetCLTypeGradeATeamSet((CL_TYPE)m_nCLType);
    const std::set<uint16_t> b = GetCLTypeGradeBTeamSet((CL_TYPE)m_nCLType);
    all.insert(b.begin(), b.end());
    return all;
}

std::set<uint16_t> CLeagueRuler::TableTeams() const
{
    std::set<uint16_t> s;
    for (const TeamSortItem& row : m_table)
        s.insert(row.teamId);
    return s;
}

std::vector<CLeagueRuler::GradeItem>& CLeagueRuler::GetUpDownGradeItems()
{
    // The order is the same for both grades: items 0 and 1 go down from A to B, items 2 and 3 come
    // up. SameGrade, Degrade and Upgrade rely on these indexes.
    m_gradeItems.assign(4, GradeItem{0, 0});
    // The rows are taken in the order they stand in, so the table must be sorted first.
    const std::vector<TeamSortItem> table = m_table;
    const size_t n = table.size();
    std::set<uint16_t> rest = LeagueTeams();
    for (const TeamSortItem& row : table)
        rest.erase(row.teamId);
    // Ascending ids, then stronger first; teams of equal rank stay in id order.
    std::vector<uint16_t> others(rest.begin(), rest.end());
    std::stable_sort(others.begin(), others.end(), CDataBase::TeamAbilityComp);

    // Leagues without the other grade (the types 11-16, which never come
    // here from the season-end screen) have too few teams: the entries stay
    // empty.
    if (!m_bGradeB) {
        if (others.size() < 4 || n < 2)
            return m_gradeItems;
        // Mixes the front of the ability order, so the two clubs that come up are not simply the
        // two strongest.
        for (int k = 1; k <= 3; ++k)
            std::swap(others[(size_t)k], others[(size_t)Math::Random(k)]);
        m_gradeItems[0] = {table[n - 2].teamId, (uint16_t)table[n - 2].points};
        m_gradeItems[1] = {table[n - 1].teamId, (uint16_t)table[n - 1].points};
        // The other grade is not played here, so its points are drawn. The two ranges do not
        // overlap, which keeps the first club of the pair ahead of the second.
        m_gradeItems[2] = {others[0], (uint16_t)Math::Random(41, 66)};
        m_gradeItems[3] = {others[1], (uint16_t)Math::Random(37, 40)};
    } else {
        if (others.size() < 2 || n < 2)
            return m_gradeItems;
        const size_t m = others.size();
        // Indexes 0 to 13 stay in place and the rest are mixed, so with 20 other clubs the two
        // that go down come from the weakest six. With 15 or fewer the loop does not run, and the
        // two weakest go down.
        for (size_t k = 15; k < m; ++k)
            std::swap(others[k], others[14 + (size_t)Math::Random((int)k - 14)]);
        m_gradeItems[0] = {others[m - 2], (uint16_t)Math::Random(27, 32)};
        m_gradeItems[1] = {others[m - 1], (uint16_t)Math::Random(22, 26)};
        m_gradeItems[2] = {table[0].teamId, (uint16_t)table[0].points};
        m_gradeItems[3] = {table[1].teamId, (uint16_t)table[1].points};
    }
    return m_gradeItems;
}

void CLeagueRuler::StartSeason(const std::set<uint16_t>& s)
{
    // A set is in id order, so the shuffle is what varies the draw from season to season.
    std::vector<uint16_t> list = GetShuffledVectorFromSet(s);
    InitTeams(list, m_nMyTeamId, m_nCLType);
}

void CLeagueRuler::SameGrade()
{
    std::set<uint16_t> s = TableTeams();
    // Until GetUpDownGradeItems has run, the list is empty and the field stays as it is. Otherwise
    // two clubs leave and two join, which keeps its size: 20 - 2 + 2 = 20.
    if (m_gradeItems.size() == 4) {
        if (!m_bGradeB) {
            s.erase(m_gradeItems[0].teamId);
            s.erase(m_gradeItems[1].teamId);
            s.insert(m_gradeItems[2].teamId);
            s.insert(m_gradeItems[3].teamId);
        } else {
            s.insert(m_gradeItems[0].teamId);
            s.insert(m_gradeItems[1].teamId);
            s.erase(m_gradeItems[2].teamId);
            s.erase(m_gradeItems[3].teamId);
        }
    }
    StartSeason(s);
}

void CLeagueRuler::Degrade()
{
    // Works out next season's grade A first, without the user's club if that is item 0 or 1. What
    // remains of the league is the new grade B: of 44 clubs, 20 belong to A and 24 make the field.
    std::set<uint16_t> a = TableTeams();
    if (m_gradeItems.size() == 4) {
        a.erase(m_gradeItems[0].teamId);
        a.erase(m_gradeItems[1].teamId);
        a.insert(m_gradeItems[2].teamId);
        a.insert(m_gradeItems[3].teamId);
    }
    std::set<uint16_t> league = LeagueTeams();
    for (uint16_t id : a)
        league.erase(id);
    m_bGradeB = true;
    StartSeason(league);
}

void CLeagueRuler::Upgrade()
{
    // Mirrors Degrade: the table is grade B, so the two clubs coming down are added and the two
    // going up are removed, a promoted user's club among them. Taking this set from the league
    // leaves the new grade A.
    std::set<uint16_t> b = TableTeams();
    if (m_gradeItems.size() == 4) {
        b.insert(m_gradeItems[0].teamId);
        b.insert(m_gradeItems[1].teamId);
        b.erase(m_gradeItems[2].teamId);
        b.erase(m_gradeItems[3].teamId);
    }
    std::set<uint16_t> league = LeagueTeams();
    for (uint16_t id : b)
        league.erase(id);
    m_bGradeB = false;
    StartSeason(league);
}

// Cards of the computer teams.

void CLeagueRuler::SetRedYellowCards()
{
    SortPlayerList();
    std::set<uint16_t> cpu;
    GetCPUTeams(cpu);
    // Every computer team draws its own cards, as a side of a cup match does.
    for (uint16_t team : cpu) {
        // Holds just this team, because the Apply methods give their full number of cards to each
        // team in the set.
        std::set<uint16_t> one{team};
        if (const int yellows = DrawTeamYellowCards())
            ApplyYellowCardsToPlayer(yellows, one);
        if (DrawTeamRedCards())
            ApplyRedCardsToPlayer(one);
    }
}

void CLeagueRuler::ApplyYellowCardsToPlayer(int n, std::set<uint16_t>& teams)
{
    for (uint16_t team : teams) {
        AddTeamYellowCards(team, n);
        std::vector<unsigned short> squad;
        CDataBase::GetTeamPlayIDs(team, squad);
        // The first eleven of the squad list count as starters; the minimum keeps a shorter squad
        // from being read past its end.
        std::set<uint16_t> starters(squad.begin(), squad.begin() + (long)std::min<size_t>(squad.size(), 11));
        // A set holds each player once, so nobody gets two yellows from the same draw.
        std::set<uint16_t> players;
        SelectFixedElesFromSet(n, players, starters);
        for (uint16_t id : players)
            AddPlayerYellow(id);
    }
}

void CLeagueRuler::ApplyRedCardsToPlayer(std::set<uint16_t>& teams)
{
    for (uint16_t team : teams) {
        // Books one red for the team and then for a player picked from the same starters as the
        // yellows, so one call gives each team a single red.
        AddTeamRedCards(team, 1);
        std::vector<unsigned short> squad;
        CDataBase::GetTeamPlayIDs(team, squad);
        std::set<uint16_t> starters(squad.begin(), squad.begin() + (long)std::min<size_t>(squad.size(), 11));
        std::set<uint16_t> players;
        SelectFixedElesFromSet(1, players, starters);
        for (uint16_t id : players)
            AddPlayerRed(id);
    }
}
