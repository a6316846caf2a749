// The career's world of clubs: the start of a career (the user's second
// division, the league cup's 32 clubs, the champions cup's 32), the verdict
// at a season's end, the teams going down and coming up, and the change to
// the next season.
#include <algorithm>
#include <cstring>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TeamGroup.h"

// GetGradeBTeam copies this list whole and in order, without a draw. Init puts the user's club in
// front and uses the first eleven, so the last id, 326, goes to the spare teams.
const uint16_t CMasterLeague::ArgentinaGradeBTeamSet[kGradeBTeams] = {357, 345, 353, 352, 323, 336,
                                                                      340, 328, 327, 324, 325, 326};
// Used like the Argentina list and sharing its first four ids. Here the last id, 310, is the one
// left over for the spare teams.
const uint16_t CMasterLeague::BrazilGradeBTeamSet[kGradeBTeams] = {357, 345, 353, 352, 315, 307,
                                                                   308, 321, 303, 313, 314, 310};
// The last eight ids of the Brazil list followed by the last eight of the Argentina list. Twelve
// are drawn for the division and the remaining four become spare teams.
const uint16_t CMasterLeague::AmericanGradeBTeamSet[16] = {315, 307, 308, 321, 303, 313, 314, 310,
                                                           323, 336, 340, 328, 327, 324, 325, 326};

namespace {

// Each league in this range sends kClubsPerLeague clubs to the champions cup, normally picked from
// the first kLeagueClubsSeen ids of its group.
enum { kChampionLeagueFirst = CL_ENGLAND_LEAGUE, kChampionLeagueLast = CL_BRAZIL_LEAGUE, kLeagueClubsSeen = 6,
       kClubsPerLeague = 4 };

// Draws n clubs from pool into out, each removed from the pool.
void DrawInto(int n, std::set<uint16_t>& pool, std::vector<unsigned short>& out)
{
    // A pool that runs dry ends the draw early, so out may gain fewer than n clubs. Callers that
    // need a full list have to check its size.
    for (int i = 0; i < n && !pool.empty(); ++i) {
        const uint16_t id = PickARandomElementOfSet(pool);
        pool.erase(id);
        out.push_back(id);
    }
}

// The same draw into a set. out is not emptied first, so GetGradeBTeam clears the spare teams
// before calling it.
void DrawInto(int n, std::set<uint16_t>& pool, std::set<uint16_t>& out)
{
    for (int i = 0; i < n && !pool.empty(); ++i) {
        const uint16_t id = PickARandomElementOfSet(pool);
        pool.erase(id);
        out.insert(id);
    }
}

// The shuffle of the cup draws: element i, from 1 up, swapped with element
// draw % (i + 1), the draws from the career's generator.
void ShuffleCupList(std::vector<unsigned short>& list)
{
    // Element 0 has nothing before it to swap with, so the loop starts at 1. An empty or one-club
    // list takes no number from the generator.
    for (size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[Math::NextRandom31() % (i + 1)]);
}

// Keeps the table's order, so position 0 is still the first row.
std::vector<unsigned short> TableIds(const std::vector<TeamSortItem>& table)
{
    std::vector<unsigned short> ids;
    for (const TeamSortItem& t : table)
        ids.push_back(t.teamId);
    return ids;
}

bool Contains(const std::vector<unsigned short>& v, uint16_t id) { return std::find(v.begin(), v.end(), id) != v.end(); }

}  // namespace

void CMasterLeague::GetGradeBTeam(int league, std::vector<unsigned short>& out)
{
    out.clear();
    std::set<uint16_t> pool;
    int spares = 0;
    switch (league) {
    case CL_ENGLAND_LEAGUE: case CL_ITALY_LEAGUE: case CL_SPAIN_LEAGUE: case CL_FRANCE_LEAGUE: case CL_GERMANY_LEAGUE:
        pool = GetCLTypeGradeBTeamSet((CL_TYPE)league);
        // The user's club must not be drawn, because Init adds it to the division itself and it
        // would then appear twice.
        pool.erase(m_nMyTeam);
        spares = 3;
        break;
    case CL_PORTUGAL_LEAGUE:
        for (int i = 0; i < 19; ++i)
            pool.insert((uint16_t)CMLTeamGroup::GetMLFlagIndex(TEAMGROUP_OTHER_CLUBS, (unsigned char)i));
        spares = 2;
        break;
    case CL_ARGENTINA_LEAGUE:
        out.assign(ArgentinaGradeBTeamSet, ArgentinaGradeBTeamSet + kGradeBTeams);
        return;
    case CL_BRAZIL_LEAGUE:
        out.assign(BrazilGradeBTeamSet, BrazilGradeBTeamSet + kGradeBTeams);
        return;
    case CL_USA_LEAGUE:
        // All sixteen clubs get used: 12 drawn for the division and 4 kept as spares.
        pool.insert(AmericanGradeBTeamSet, AmericanGradeBTeamSet + 16);
        spares = 4;
        break;
    case CL_JAPAN_LEAGUE:
        for (int i = 0; i < CMLTeamGroup::GetGroupMLCount(TEAMGROUP_OTHER_CLUBS); ++i)
            pool.insert((uint16_t)CMLTeamGroup::GetMLFlagIndex(TEAMGROUP_OTHER_CLUBS, (unsigned char)i));
        spares = 4;
        break;
    default:
        return;
    }
    // Drawn clubs leave the pool, so the spares taken from what remains can never be clubs of this
    // division.
    DrawInto(kGradeBTeams, pool, out);
    m_spareTeams.clear();
    DrawInto(spares, pool, m_spareTeams);
}

std::vector<uint16_t> CMasterLeague::DrawLeagueCupClubs(const std::vector<uint16_t>& gradeB)
{
    // Twenty first-division clubs, all distinct: the league's grade-A clubs
    // first, then the spare teams, then the other clubs (group 15 first),
    // each refill holding only clubs not yet in the cup.
    std::vector<uint16_t> list;
    // A refill club must be new to the cup list, outside the second division and not the user's
    // club.
    auto unused = [&](uint16_t id) { return !Contains(list, id) && !Contains(gradeB, id) && id != m_nMyTeam; };
    std::set<uint16_t> draw = GetCLTypeGradeATeamSet((CL_TYPE)m_nLeagueCLType);
    // The user's club enters the cup with gradeB, where Init puts it. Left in this set, it could
    // be in the cup twice.
    draw.erase(m_nMyTeam);
    int refill = 0;
    // A refill happens only when the draw has run out, one source at a time. If the first-division
    // set holds 20 clubs including the user's, it yields 19 and the last place is filled from the
    // spare teams.
    while ((int)list.size() < kGradeATeams) {
        if (draw.empty()) {
            if (refill == 0) {
                for (uint16_t id : m_spareTeams)
                    if (unused(id))
                        draw.insert(id);
            } else if (refill == 1) {
                for (int i = 0; i < CMLTeamGroup::GetGroupMLCount(TEAMGROUP_OTHER_CLUBS); ++i) {
                    const uint16_t id = (uint16_t)CMLTeamGroup::GetMLFlagIndex(TEAMGROUP_OTHER_CLUBS, (unsigned char)i);
                    if (unused(id))
                        draw.insert(id);
                }
            } else if (refill == 2) {
                for (int id = kFirstClub; id <= kLastClub; ++id)
                    if (unused((uint16_t)id))
                        draw.insert((uint16_t)id);
            } else {
                // With all three sources used up the loop ends, and the first-division part stays
                // shorter than twenty.
                break;
            }
            ++refill;
            continue;
        }
        const uint16_t id = PickARandomElementOfSet(draw);
        draw.erase(id);
        list.push_back(id);
    }
    // Twenty clubs and a second division of twelve make the 32 of the league cup. The shuffle then
    // mixes the two divisions, which stood in separate blocks.
    list.insert(list.end(), gradeB.begin(), gradeB.end());
    ShuffleCupList(list);
    return list;
}

std::vector<uint16_t> CMasterLeague::DrawChampionClubs(bool topOfTable)
{
    std::vector<uint16_t> list;
    const int own = GetLeagueTypeFromeId(m_nMyTeam);
    const std::vector<TeamSortItem>& table = m_pLeagueRuler->GetTeamSorted();
    for (int c = kChampionLeagueFirst; c <= kChampionLeagueLast; ++c) {
        // Only a twenty-row table is a first-division table. After a second-division season the
        // own league is drawn like the others.
        if (topOfTable && c == own && table.size() == (size_t)kGradeATeams) {
            for (int i = 0; i < kClubsPerLeague; ++i)
                list.push_back(table[(size_t)i].teamId);
            continue;
        }
        std::vector<uint16_t> six;
        const int start = CMLTeamGroup::GetGroupMLStart((TEAMGROUP_INDEX)LeagueType2GroupIndex((CL_TYPE)c));
        // The user's club is passed over here, so it can enter the champions cup only through the
        // table branch above.
        for (int i = 0; i < kLeagueClubsSeen; ++i)
            if (start + i != m_nMyTeam)
                six.push_back((uint16_t)(start + i));
        // Six candidates lose two at random, and five, when the user's club was passed over, lose
        // one. Either way four remain, in the order of their ids.
        while (six.size() > (size_t)kClubsPerLeague)
            six.erase(six.begin() + Math::Random((int)six.size() - 1));
        list.insert(list.end(), six.begin(), six.end());
    }
    return list;
}

// The order matters. The team and league are set first because the draws read them, the second
// division is drawn before the league cup that contains it, and the rankings are read once all
// three components have their clubs.
void CMasterLeague::Init(int league, unsigned short team)
{
    // 1-3: strategy, league, counters, the first season record.
    std::memset(&m_strategy, 0xFF, sizeof m_strategy);
    // The fill above sets every byte to 0xFF. The values from kOffsets up to kSquadOrder have to
    // start at 0 instead.
    for (int i = SingleRuleStrategyItem::kOffsets; i < SingleRuleStrategyItem::kSquadOrder; ++i)
        m_strategy.values[i] = 0;
    m_nLeagueCLType = league;
    m_nMatchCount = 0;
    m_yearRecords.clear();
    m_yearRecords.push_back(TeamSortItemEx::New(team));
    m_nMyTeam = team;
    m_nSeasonIndex = 0;
    m_curDate = MatchDate(0, MATCH_DAY_FIRST);
    m_nBudget = kStartBudget;
    m_bGameOver = false;

    // 4: the user's second division.
    std::vector<unsigned short> pool;
    GetGradeBTeam(league, pool);
    // The user's club takes one of the twelve places, so only the first eleven clubs of the pool
    // are used. The twelfth joins the spare teams below, where the cup draw can still pick it.
    std::vector<uint16_t> gradeB(1, team);
    for (size_t i = 0; i < pool.size() && gradeB.size() < (size_t)kGradeBTeams; ++i)
        gradeB.push_back(pool[i]);
    ShuffleTeams(gradeB);
    m_pLeagueRuler->InitTeams(gradeB, team, league);
    SetGradeB(true);
    m_todo.clear();

    // 5: the league cup.
    if (pool.size() >= (size_t)kGradeBTeams)
        m_spareTeams.insert(pool[kGradeBTeams - 1]);
    std::vector<uint16_t> cup = DrawLeagueCupClubs(gradeB);
    m_pLeagueCup->InitTeams(cup, team, CL_LEAGUE_CUP);

    // 6: the champions cup.
    std::vector<uint16_t> champions = DrawChampionClubs(false);
    m_pChampion->InitTeams(champions, team, CL_CHAMPIONS_CUP);

    // 7: the squad's records.
    RebuildLiveRecords(false);
    m_archive.assign(kSeasonPlaces, std::vector<PlayerGoalAssist>());
    // The first season's slot starts as a copy of the new squad records. Later match figures go to
    // m_players.
    m_archive[0] = m_players;

    // 8: the first season's record.
    TeamSortItemEx& rec = m_yearRecords[0];
    rec.gradeB = 1;
    rec.clType = league;
    SetRankings(rec);
    // DrawChampionClubs(false) passes over the user's club, so a new career never starts in the
    // champions cup.
    m_bInChampion = false;
    m_gradeItems.clear();
}

// The league follows from the club's id, and the type argument is ignored.
void CMasterLeague::InitTeams(uint16_t team, int) { Init(GetLeagueTypeFromeId(team), team); }

void CMasterLeague::SetGradeB(bool gradeB)
{
    m_bGradeB = gradeB;
    if (gradeB)
        m_calendar.SetGradeB();
    else
        m_calendar.SetGradeA();
}

// Besides answering, this ends the career: a sacking sets m_bGameOver. A screen that calls it only
// to show the verdict has the same effect.
int CMasterLeague::GetGameRanked()
{
    const std::vector<TeamSortItem>& table = m_pLeagueRuler->GetTeamSorted();
    const int n = (int)table.size();
    int p = 0;
    while (p < n && table[(size_t)p].teamId != m_nMyTeam)
        ++p;
    // p counts from 0. In a table of twelve, places 0 and 1 go up, 2 to 9 stay, and 10 and 11 mean
    // the sack.
    if (m_bGradeB) {
        if (p <= 1)
            return RANKED_PROMOTED;
        if (p < n - 2)
            return RANKED_STAYS;
        m_bGameOver = true;
        return RANKED_SACKED;
    }
    // In a table of twenty, places 0 to 17 stay, and 18 and 19 go down.
    return p < n - 2 ? RANKED_STAYS : RANKED_RELEGATED;
}

// Slots 0 and 1 hold the clubs going down, 2 and 3 those coming up, and SwitchGradeABTeams relies
// on that order. Each call draws again, so a second call may replace clubs already shown. With too
// few clubs the four default items are returned.
std::vector<GradeItem>& CMasterLeague::GetUpDownGradeItems()
{
    m_gradeItems.assign(4, GradeItem());
    const std::vector<TeamSortItem>& table = m_pLeagueRuler->GetTeamSorted();
    const std::vector<unsigned short> league = TableIds(table);
    std::vector<unsigned short> other;
    // The league cup holds both divisions, so its clubs outside the user's table make up the other
    // division.
    for (unsigned short id : TableIds(m_pLeagueCup->GetTeamSorted()))
        if (!Contains(league, id))
            other.push_back(id);
    // The sort is stable, so clubs that compare equal keep their cup table order before the draws.
    std::stable_sort(other.begin(), other.end(), CDataBase::TeamAbilityComp);
    auto item = [](uint16_t team, int points) {
        GradeItem g;
        g.teamId = team;
        g.points = (uint16_t)points;
        return g;
    };
    if (table.size() != (size_t)kGradeBTeams) {
        // The user in the first division: its last two go down, two of the
        // four strongest of the second division come up.
        if (table.size() < (size_t)kGradeATeams || other.size() < 4)
            return m_gradeItems;
        m_gradeItems[0] = item(table[18].teamId, table[18].points);
        m_gradeItems[1] = item(table[19].teamId, table[19].points);
        // Shuffles only the first four places, of which the first two are then taken.
        for (size_t k = 1; k < 4; ++k)
            std::swap(other[k], other[Math::NextRandom31() % (k + 1)]);
        // The other division has no played table, so its points are made up. The two ranges do not
        // overlap, so the first club shows more points than the second.
        m_gradeItems[2] = item(other[0], Math::Random(41, 66));
        m_gradeItems[3] = item(other[1], Math::Random(37, 40));
    } else {
        // The user in the second division: its top two come up, two of the
        // six weakest of the first division go down.
        if (other.size() < (size_t)kGradeATeams)
            return m_gradeItems;
        // With twenty clubs this shuffles places 14 to 19, and the two that land on 18 and 19 go
        // down.
        for (size_t k = 1; 14 + k < other.size(); ++k)
            std::swap(other[14 + k], other[14 + Math::NextRandom31() % (k + 1)]);
        m_gradeItems[0] = item(other[18], Math::Random(27, 32));
        m_gradeItems[1] = item(other[19], Math::Random(22, 26));
        m_gradeItems[2] = item(table[0].teamId, table[0].points);
        m_gradeItems[3] = item(table[1].teamId, table[1].points);
    }
    return m_gradeItems;
}

// The new division must be set before InitNextYear, which writes it into the new record and uses
// it to choose the user's league.
void CMasterLeague::Upgrade()
{
    SetGradeB(false);
    InitNextYear();
}

void CMasterLeague::Degrade()
{
    SetGradeB(true);
    InitNextYear();
}

void CMasterLeague::SameGrade() { InitNextYear(); }

void CMasterLeague::SwitchGradeABTeams(std::vector<unsigned short>& cup, std::vector<unsigned short>& league)
{
    const std::vector<unsigned short> table = TableIds(m_pLeagueRuler->GetTeamSorted());
    if (m_gradeItems.size() < 4)
        m_gradeItems.resize(4);
    // These are the items stored by GetUpDownGradeItems, not a new draw, so the clubs that move
    // are the ones it returned.
    const uint16_t down[2] = {m_gradeItems[0].teamId, m_gradeItems[1].teamId};
    const uint16_t up[2] = {m_gradeItems[2].teamId, m_gradeItems[3].teamId};
    league.clear();
    if (table.empty()) {
        league.assign(up, up + 2);
    } else if (table.size() != (size_t)kGradeBTeams) {
        // The old table was the first division: its two relegated clubs leave and the two promoted
        // ones join, which keeps it at twenty.
        for (unsigned short id : table)
            if (id != down[0] && id != down[1])
                league.push_back(id);
        league.insert(league.end(), up, up + 2);
    } else {
        // The old table was the second division: the two promoted clubs leave and the two
        // relegated ones join, which keeps it at twelve.
        for (unsigned short id : table)
            if (id != up[0] && id != up[1])
                league.push_back(id);
        league.insert(league.end(), down, down + 2);
    }
    cup = TableIds(m_pLeagueCup->GetTeamSorted());
    std::vector<unsigned short> rest;
    // The same clubs stay in the cup every season. Those outside the updated league form the
    // updated other division.
    for (unsigned short id : cup)
        if (!Contains(league, id))
            rest.push_back(id);
    // league is still the division the user just played in. After a promotion it has twelve clubs
    // while m_bGradeB is already false, so it is exchanged for the other twenty, which include the
    // user's club.
    if ((!m_bGradeB && league.size() == (size_t)kGradeBTeams) || (m_bGradeB && league.size() == (size_t)kGradeATeams))
        league.swap(rest);
}

void CMasterLeague::InitNextYearChampionTeams()
{
    // Reads the finished league table for the own league's four places, so it must run before the
    // league ruler gets its new clubs.
    std::vector<uint16_t> list = DrawChampionClubs(true);
    m_pChampion->InitTeams(list, m_nMyTeam, CL_CHAMPIONS_CUP);
}

// Everything taken from the old season (rankings, tables, squad figures) is read before the
// components are given their new clubs. Only then does the season index move on.
void CMasterLeague::InitNextYear()
{
    // 1-3: the closing season's record and archive, a record for the new one.
    m_nMatchCount = 0;
    TeamSortItemEx next = TeamSortItemEx::New(m_nMyTeam);
    next.gradeB = m_bGradeB ? 1 : 0;
    next.clType = CurYearRecord().clType;
    // This reference is finished with before the push_back below, which may move the records.
    TeamSortItemEx& closing = CurYearRecord();
    SetRankings(closing);
    m_yearRecords.push_back(next);
    // The season index has not moved yet, so this writes the closing season's slot.
    m_archive[(size_t)ArchiveSlot()] = m_players;
    while (m_yearRecords.size() > (size_t)kSeasonPlaces)
        m_yearRecords.erase(m_yearRecords.begin());

    // 4-5: the next season's three competitions.
    InitNextYearChampionTeams();
    std::vector<unsigned short> cup, league;
    // Needs the old league and cup tables and the stored grade items, so it comes before both
    // InitTeams calls and before the items are cleared.
    SwitchGradeABTeams(cup, league);
    m_pLeagueRuler->InitTeams(league, m_nMyTeam, m_nLeagueCLType);
    ShuffleCupList(cup);
    m_pLeagueCup->InitTeams(cup, m_nMyTeam, CL_LEAGUE_CUP);

    // 6-7.
    m_curDate = MatchDate(0, MATCH_DAY_FIRST);
    m_gradeItems.clear();
    ++m_nSeasonIndex;
    // When the index goes from 19 to 20, the first list is dropped and an empty one added, so slot
    // 19 belongs to the new season, in step with the trimmed records.
    if (m_nSeasonIndex >= kSeasonPlaces) {
        // A career longer than the kept window: the oldest season's figures
        // make room, as its record did above.
        m_archive.erase(m_archive.begin());
        m_archive.emplace_back();
    }
    // A ranking round of -1 means the club is not among the new champions cup clubs.
    m_bInChampion = m_pChampion->GetRankingRound(m_nMyTeam) != -1;

    // 8: the new season's squad records.
    RebuildLiveRecords(false);
    // The index has moved on, so this copy of the fresh records goes to the new season's slot and
    // leaves the closed season's figures alone.
    m_archive[(size_t)ArchiveSlot()] = m_players;
    SetRankings(CurYearRecord());
}
