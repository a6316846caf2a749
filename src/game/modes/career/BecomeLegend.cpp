// The one-player career's season: the five components and the teams each
// plays, the start of a career, the match days, the season change and the
// forwarding of the match operations to the component of the day.
#include "src/game/modes/career/BecomeLegend.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TeamGroup.h"

// The first four ids match those of the Brazil list, and the last eight are the second half of the
// American set. GetGradeBTeam copies this list straight into the league cup without a draw.
const uint16_t CBecomeLegend::ArgentinaGradeBTeamSet[12] = {357, 345, 353, 352, 323, 336, 340, 328, 327, 324, 325, 326};
const uint16_t CBecomeLegend::BrazilGradeBTeamSet[12] = {357, 345, 353, 352, 315, 307, 308, 321, 303, 313, 314, 310};
// Unlike the two lists above, this is a pool to draw from: FillPool loads it for the USA group,
// and both the league's top-up and the cup's extra teams come out of it.
const uint16_t CBecomeLegend::AmericanGradeBTeamSet[16] = {315, 307, 308, 321, 303, 313, 314, 310,
                                                          323, 336, 340, 328, 327, 324, 325, 326};

namespace {

// The league bounds are inclusive and must be consecutive CL_TYPE values, since DealChampionTeams
// loops from one to the other.
enum {
    kLeagueCupTeams = 12,       // grade-B teams added to the league cup
    kChampionFirstLeague = CL_ENGLAND_LEAGUE,
    kChampionLastLeague = CL_JAPAN_LEAGUE,
    kChampionCandidates = 6,    // the first clubs of a league that may take part
    kChampionPerLeague = 4,
    kChampionGroups = 8,
    // Both ends belong to the range, so 377 to 405 gives 29 ids for FillPool.
    kOtherClubsFirst = 377,
    kOtherClubsLast = 405,
};

// The cup draws' shuffle: element i, from 1 up, swapped with element
// draw % (i + 1).
void ShuffleCupList(std::vector<unsigned short>& list)
{
    // Each pass makes one draw, so a list of n teams uses n - 1 random numbers, and a list of none
    // or one uses none and stays as it is. Element i may be swapped with itself.
    for (size_t i = 1; i < list.size(); ++i)
        std::swap(list[i], list[Math::NextRandom31() % (i + 1)]);
}

// Draws n teams from pool into out, each removed from the pool.
void DrawInto(int n, std::set<uint16_t>& pool, std::vector<unsigned short>& out)
{
    // A pool that runs dry ends the loop early, so out can gain fewer than n teams. An n of zero
    // or less adds nothing.
    for (int i = 0; i < n && !pool.empty(); ++i) {
        const uint16_t id = PickARandomElementOfSet(pool);
        // Removing the id from the caller's set keeps one call from drawing the same team twice.
        // Teams already in out are not checked, so the callers take those out of the pool first.
        pool.erase(id);
        out.push_back(id);
    }
}

// Keeps the table's order. InitNextYear uses it to carry last season's participants over before
// the rulers are refilled.
std::vector<unsigned short> TableIds(const std::vector<TeamSortItem>& table)
{
    std::vector<unsigned short> ids;
    ids.reserve(table.size());
    for (const TeamSortItem& t : table)
        ids.push_back(t.teamId);
    return ids;
}

// The fresh running figures of a squad: goals 0, assists 0, rating 550.
std::vector<PlayerGoalAssist> SquadRows(int team)
{
    std::vector<unsigned short> ids;
    CDataBase::GetTeamPlayIDs(team, ids);
    std::vector<PlayerGoalAssist> rows(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        rows[i] = PlayerGoalAssist();
        rows[i].playerId = ids[i];
        rows[i].score = CBecomeLegend::kNewScore;
    }
    return rows;
}

}  // namespace

// No season exists until Init has run; the constructor just creates the five rulers, which stay
// the same objects for the career's whole life and are refilled through InitTeams. The call-up
// date starts at the week that stands for no call-up.
CBecomeLegend::CBecomeLegend()
    : m_nClubTeam(0), m_nNationalTeam(0), m_nMatchCount(0), m_callUpDate(kNoCallUpWeek, MATCH_DAY_SECOND),
      m_nClubRatingCount(0), m_nNationalRatingCount(0), m_nBestPlayer(0), m_bBest11Changed(1)
{
    m_pLeagueRuler = std::make_unique<CLeagueRuler>();
    m_pLeagueCup = std::make_unique<CLeagueCupRuler>();
    m_pChampion = std::make_unique<CChampionRuler>();
    m_pFriendly = std::make_unique<CFriendlyRuler>();
    m_pNationalCup = std::make_unique<CCupRuler>();
    m_pNationalCup->SetHas3rd(true);
    m_bGradeB = false;
    m_calendar.SetGradeA();
    // Both archives hold kSeasonPlaces entries from the start, so a season slot is a valid index
    // even while its entry is still empty. Init and InitNextYear keep that length.
    m_clubPlayerYears.assign(kSeasonPlaces, std::vector<PlayerGoalAssist>());
    m_nationalPlayerYears.assign(kSeasonPlaces, std::vector<PlayerGoalAssist>());
}

CBecomeLegend::~CBecomeLegend()
{
    m_pLeagueRuler.reset();
    m_pLeagueCup.reset();
    m_pChampion.reset();
    m_pFriendly.reset();
    m_pNationalCup.reset();
}

// Components and calendar.

CMatchRuler* CBecomeLegend::Component(CCalendar::MATCH_TYPE type) const
{
    // Null stands for a day without a match, and callers have to test for it. The returned pointer
    // is borrowed; the ruler stays owned by this class. GetSlotMorale and GetSlotCards cast plain
    // component numbers to this type, so the enumerators must keep matching those of
    // ICareerRoster.
    switch (type) {
    case CCalendar::MATCH_LEAGUE:
        return m_pLeagueRuler.get();
    case CCalendar::MATCH_LEAGUE_CUP:
        return m_pLeagueCup.get();
    case CCalendar::MATCH_CHAMPION_CUP:
        return m_pChampion.get();
    case CCalendar::MATCH_FRIENDLY:
        return m_pFriendly.get();
    case CCalendar::MATCH_NATIONAL_CUP:
        return m_pNationalCup.get();
    default:
        return nullptr;
    }
}

IMatchRuler* CBecomeLegend::GetTypeRuler(CCalendar::MATCH_TYPE type) const { return Component(type); }

CCalendar::MATCH_TYPE CBecomeLegend::GetCalendarType(MatchDate date) const { return m_calendar.GetMatch(date); }

IMatchRuler* CBecomeLegend::GetCurTypeRuler() const { return GetTypeRuler(GetCurMatchType()); }

// Reads the hero's record directly; Init copies the same value into m_nNationalTeam, which the
// rest of the season code works with.
uint16_t CBecomeLegend::GetMyNationalTeamId() const { return m_hero.m_nNation; }

bool CBecomeLegend::HasMatch() { return m_calendar.HasMatch(m_curDate); }

bool CBecomeLegend::HasMyMatch()
{
    // A league day counts as the club's own without asking the ruler, while the cups are asked
    // because a day of theirs may not involve the club. The two national competitions also depend
    // on the hero being in the national squad.
    switch (GetCurMatchType()) {
    case CCalendar::MATCH_LEAGUE:
        return true;
    case CCalendar::MATCH_LEAGUE_CUP:
        return m_pLeagueCup->HasMatch();
    case CCalendar::MATCH_CHAMPION_CUP:
        return m_pChampion->HasMatch();
    case CCalendar::MATCH_FRIENDLY:
        return m_hero.m_bNationalPlayer != 0;
    case CCalendar::MATCH_NATIONAL_CUP:
        // The squad flag is tested first, so a hero outside the national team gets false whatever
        // the cup's state.
        return m_hero.m_bNationalPlayer != 0 && m_pNationalCup->HasMatch();
    default:
        return false;
    }
}

bool CBecomeLegend::GoToNextMatchDay()
{
    // As long as today's own match is still to be played the date stays put, so calling this
    // repeatedly cannot skip a match.
    if (HasMatch() && HasMyMatch() && IsMyMatchPending())
        return true;
    return StepMatchDay();
}

uint16_t CBecomeLegend::GetCurRound() { return (uint16_t)m_calendar.GetLeagueRound(m_curDate); }

// Forwarding to the component of the day. A day without a match answers
// like the base's fixed answers.

std::vector<MatchResult>& CBecomeLegend::GetCurRoundMatchResults()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetCurRoundMatchResults();
    return NoResults();
}

int CBecomeLegend::GetCurRoundMatchCount() { return (int)GetCurRoundMatchResults().size(); }

uint32_t CBecomeLegend::GetCurMatch()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetCurMatch();
    // All bits set means that no match is current, as opposed to index 0, which would be a real
    // match.
    return 0xFFFFFFFFu;
}

bool CBecomeLegend::IsHomeTeam()
{
    IMatchRuler* c = GetCurTypeRuler();
    return c ? c->IsHomeTeam() : true;
}

std::vector<MoraleEnergy>& CBecomeLegend::GetCpuMoraleEnergy()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetCpuMoraleEnergy();
    // The caller gets a writable reference, so whatever an earlier caller left in the shared
    // vector is cleared first. GetMyMoraleEnergy hands out this same vector on a day without a
    // match.
    m_noMorale.clear();
    return m_noMorale;
}

std::vector<MoraleEnergy>& CBecomeLegend::GetMyMoraleEnergy()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetMyMoraleEnergy();
    m_noMorale.clear();
    return m_noMorale;
}

// The second argument is ignored, and the league follows from the team id. The hero's nation and
// chosen league must be filled in beforehand, because Init reads both.
void CBecomeLegend::InitTeams(uint16_t team, int) { Init(GetLeagueTypeFromeId(team), team); }

// The club's progress after each round of its components, in the current
// season's records.
void CBecomeLegend::UpdateRanking(CCalendar::MATCH_TYPE type)
{
    // Friendlies fall into the default, as they have no standing to record. The other results are
    // narrowed to a byte.
    switch (type) {
    case CCalendar::MATCH_LEAGUE:
        CurClubYear().leagueRank = (uint8_t)m_pLeagueRuler->GetRankingRound(m_nClubTeam);
        break;
    case CCalendar::MATCH_LEAGUE_CUP:
        CurClubYear().leagueCupRound = (uint8_t)m_pLeagueCup->GetRankingRound(m_nClubTeam);
        break;
    case CCalendar::MATCH_CHAMPION_CUP:
        CurClubYear().championRound = (uint8_t)m_pChampion->GetRankingRound(m_nClubTeam);
        break;
    case CCalendar::MATCH_NATIONAL_CUP:
        // The national record has no field of its own for this cup here: the round goes into
        // leagueCupRound, and InitNextYear fills the same field.
        CurNationalYear().leagueCupRound = (uint8_t)m_pNationalCup->GetRankingRound(m_nNationalTeam);
        break;
    default:
        break;
    }
}

void CBecomeLegend::GotoNextRound()
{
    // The type is read once, before the ruler advances, so the ranking is updated for the
    // competition that was just played.
    const CCalendar::MATCH_TYPE t = GetCurMatchType();
    if (CMatchRuler* c = Component(t)) {
        c->GotoNextRound();
        UpdateRanking(t);
    }
}

// The same sequence as GotoNextRound with the ruler's IncRound in its place; both must end in
// UpdateRanking or the season record falls behind the tables.
void CBecomeLegend::IncRound()
{
    const CCalendar::MATCH_TYPE t = GetCurMatchType();
    if (CMatchRuler* c = Component(t)) {
        c->IncRound();
        UpdateRanking(t);
    }
}

// Queries for a given component.

std::vector<MatchResult>& CBecomeLegend::GetCurRoundMatchResults(CCalendar::MATCH_TYPE type)
{
    // This overload asks the given competition whatever the date is, so its results can be read on
    // days that belong to another one.
    if (CMatchRuler* c = Component(type))
        return c->GetCurRoundMatchResults();
    return NoResults();
}

int CBecomeLegend::GetTeamCount(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* c = Component(type);
    return c ? c->GetTeamCount() : 0;
}

std::vector<TeamSortItem>& CBecomeLegend::GetTeamSorted(CCalendar::MATCH_TYPE type)
{
    if (CMatchRuler* c = Component(type))
        return c->GetTeamSorted();
    // Emptied on each call for the same reason as the shared morale vector: an earlier caller may
    // have written into it.
    m_noTeams.clear();
    return m_noTeams;
}

bool CBecomeLegend::IsGrouped(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* c = Component(type);
    return c && c->IsGrouped();
}

// Settings: time and difficulty go to the club's three competitions; ball
// and auto-save to those and the national cup. The friendlies keep theirs.

void CBecomeLegend::SetTimeType(MATCHLENGTH_TYPE type)
{
    // The base keeps the career's own setting, and the loop then passes it on to the rulers that
    // use it.
    CComposeMatchRuler::SetTimeType(type);
    for (CMatchRuler* c : ClubComponents())
        c->SetTimeType(type);
}

void CBecomeLegend::SetDifficult(MATCH_DIFFICULTY difficulty)
{
    CComposeMatchRuler::SetDifficult(difficulty);
    for (CMatchRuler* c : ClubComponents())
        c->SetDifficult(difficulty);
}

void CBecomeLegend::SetBallType(char ball)
{
    m_nBallType = (signed char)ball;
    for (CMatchRuler* c : ClubComponents())
        c->SetBallType(ball);
    // The national cup is not among ClubComponents, so it has to be set separately here and in
    // SetAutoSave.
    m_pNationalCup->SetBallType(ball);
}

void CBecomeLegend::SetAutoSave(bool on)
{
    m_bAutoSave = on;
    for (CMatchRuler* c : ClubComponents())
        c->SetAutoSave(on);
    m_pNationalCup->SetAutoSave(on);
}

std::array<CMatchRuler*, 3> CBecomeLegend::ClubComponents() const
{
    // The pointers are borrowed and stay valid because the rulers are created once in the
    // constructor. Adding a ruler here would also make it receive the time and difficulty
    // settings.
    return {m_pLeagueRuler.get(), m_pLeagueCup.get(), m_pChampion.get()};
}

// Weather and light of the day.

int CBecomeLegend::GetWeather()
{
    // Fine and rain percentages, early (weeks 0-16), middle (17-29) and
    // late (30-51) in the season.
    struct Row {
        // Both arrays are indexed by the part of the season. Fine and rain together stay at or
        // below 100 in each row, for example 70 + 25 = 95, and GetWeatherRandom receives just
        // these two figures.
        unsigned char fine[3], rain[3];
    };
    // One row per league type from CL_ENGLAND_LEAGUE to CL_NATIONAL_LEAGUE, in enum order. A type
    // added inside that range needs a row at the same place, or the lookup below shifts or runs
    // past the table.
    static const Row kLeagueDays[] = {
        {{70, 50, 60}, {25, 40, 35}},  // 6
        {{75, 50, 65}, {25, 45, 35}},  // 7
        {{75, 70, 70}, {25, 30, 30}},  // 8
        {{75, 65, 65}, {25, 30, 35}},  // 9
        {{70, 60, 60}, {25, 25, 35}},  // 10
        {{70, 60, 60}, {25, 25, 35}},  // 11
        {{60, 80, 65}, {40, 20, 35}},  // 12
        {{60, 70, 60}, {40, 30, 40}},  // 13
        {{60, 70, 60}, {40, 30, 40}},  // 14
        {{60, 70, 60}, {40, 30, 40}},  // 15
        {{75, 60, 60}, {25, 30, 35}},  // 16
    };
    static const Row kOther = {{70, 60, 60}, {25, 30, 35}};
    static const Row kFriendly = {{50, 50, 50}, {30, 30, 30}};
    static const Row kNational = {{80, 80, 80}, {20, 20, 20}};
    const int w = m_curDate.week;
    // Week 16 still gives 0, weeks 17 to 29 give 1, and later weeks give 2. In week 20 a league on
    // the first row therefore gets fine 50 and rain 40.
    const int part = w < 17 ? 0 : w < 30 ? 1 : 2;
    // Stays in force for the national cup, and also for a day without a match, since neither has a
    // case below.
    const Row* row = &kNational;
    switch (GetCurMatchType()) {
    case CCalendar::MATCH_LEAGUE:
    case CCalendar::MATCH_LEAGUE_CUP:
        // The range test guards the table index; a league type outside it takes the general row.
        row = m_nLeagueCLType >= CL_ENGLAND_LEAGUE && m_nLeagueCLType <= CL_NATIONAL_LEAGUE
                  ? &kLeagueDays[m_nLeagueCLType - CL_ENGLAND_LEAGUE]
                  : &kOther;
        break;
    case CCalendar::MATCH_CHAMPION_CUP:
        row = &kOther;
        break;
    case CCalendar::MATCH_FRIENDLY:
        row = &kFriendly;
        break;
    default:
        break;
    }
    return GetWeatherRandom(row->fine[part], row->rain[part]);
}

int CBecomeLegend::GetDayNight()
{
    switch (GetCurMatchType()) {
    case CCalendar::MATCH_LEAGUE:
        return GetDayNightRandom(40);
    case CCalendar::MATCH_LEAGUE_CUP:
    case CCalendar::MATCH_CHAMPION_CUP:
        return GetDayNightRandom(5);
    case CCalendar::MATCH_FRIENDLY:
        return GetDayNightRandom(50);
    default:
        // Covers the national cup and, like the weather's default row, a day without a match.
        return GetDayNightRandom(65);
    }
}

// The per-slot records the roster operations keep in step: the club's
// three competitions, then the friendlies and the national cup.

std::vector<MoraleEnergy>* CBecomeLegend::GetSlotMorale(int c)
{
    // Numbers outside the five components are refused before the cast, so SlotRecords gets null
    // and skips that component.
    if (c < 0 || c > ICareerRoster::kNationalCupComponent)
        return nullptr;
    CMatchRuler* r = Component((CCalendar::MATCH_TYPE)c);
    // Points at the ruler's live vector, not a copy: when a transfer removes or moves a slot, the
    // change lands directly in that competition's records.
    return r ? &r->GetMyMoraleEnergy() : nullptr;
}

std::vector<PlayerCardsInjuryInfo>* CBecomeLegend::GetSlotCards(int c)
{
    if (c < 0 || c > ICareerRoster::kNationalCupComponent)
        return nullptr;
    CMatchRuler* r = Component((CCalendar::MATCH_TYPE)c);
    // The entries are matched to players by slot, as the morale entries are, so the two vectors
    // have to be edited together; SlotRecords does this in each of its operations.
    return r ? &r->GetMyPlayerCardsInjurInfo() : nullptr;
}

// The teams of the club's league and league cup.

void CBecomeLegend::FillPool(int ch, std::set<uint16_t>& pool) const
{
    // Earlier contents are dropped, so a group without a case below comes back with an empty pool
    // and DrawInto then adds nothing.
    pool.clear();
    switch (ch) {
    case TEAMGROUP_GERMANY:
        pool = GetCLTypeGradeBTeamSet(CL_GERMANY_LEAGUE);
        break;
    case TEAMGROUP_PORTUGAL:
    case TEAMGROUP_JAPAN:
        for (int id = kOtherClubsFirst; id <= kOtherClubsLast; ++id)
            pool.insert((uint16_t)id);
        break;
    case TEAMGROUP_USA:
        pool.insert(AmericanGradeBTeamSet, AmericanGradeBTeamSet + 16);
        break;
    default:
        break;
    }
}

void CBecomeLegend::GetGradeATeam(int ch, std::vector<unsigned short>& list)
{
    list.clear();
    // Placed first so that the club keeps its seat when a large group is cut off at kLeagueTeams.
    list.push_back(m_nClubTeam);
    // The group's clubs have consecutive ids, so a start and a count describe it completely.
    const int start = ITeamGroup::GetGradeAGroupStart((TEAMGROUP_INDEX)ch);
    const int count = ITeamGroup::GetGradeAGroupCount((TEAMGROUP_INDEX)ch);
    std::vector<uint16_t> group;
    for (int i = 0; i < count; ++i)
        group.push_back((uint16_t)(start + i));
    // When the group has more clubs than the league has seats, this shuffle decides which of them
    // are left out.
    ShuffleTeams(group);
    for (uint16_t id : group) {
        if (list.size() >= (size_t)kLeagueTeams)
            break;
        // The club already stands at the front, and adding it again would give it two seats.
        if (id != m_nClubTeam)
            list.push_back(id);
    }
    if (count < kLeagueTeams) {
        // A league of fewer first-division clubs is filled from its pool
        // (a league without a pool stays short). The club itself is never
        // drawn a second time.
        std::set<uint16_t> pool;
        FillPool(ch, pool);
        pool.erase(m_nClubTeam);
        DrawInto(kLeagueTeams - count, pool, list);
    }
}

// Takes a league type, while GetGradeATeam and FillPool take a group index; the caller converts by
// adding one. A league without a case leaves the list empty, and its cup is then played by the
// league's clubs alone.
void CBecomeLegend::GetGradeBTeam(int clType, std::vector<unsigned short>& list)
{
    list.clear();
    switch (clType) {
    case CL_ENGLAND_LEAGUE:
    case CL_ITALY_LEAGUE:
    case CL_SPAIN_LEAGUE:
    case CL_FRANCE_LEAGUE: {
        std::set<uint16_t> pool = GetCLTypeGradeBTeamSet((CL_TYPE)clType);
        // The set is a local copy, so the club is kept out of this draw without changing the
        // source.
        pool.erase(m_nClubTeam);
        DrawInto(kLeagueCupExtra, pool, list);
        break;
    }
    case CL_ARGENTINA_LEAGUE:
        // A fixed list with no random draw: the order does not matter here because the callers
        // shuffle the whole cup list afterwards.
        list.assign(ArgentinaGradeBTeamSet, ArgentinaGradeBTeamSet + kLeagueCupExtra);
        break;
    case CL_BRAZIL_LEAGUE:
        list.assign(BrazilGradeBTeamSet, BrazilGradeBTeamSet + kLeagueCupExtra);
        break;
    default:
        break;
    }
}

void CBecomeLegend::GetGradeABTeamsAtOnce(int ch, std::vector<unsigned short>& a, std::vector<unsigned short>& b)
{
    // Has to come first, since the pool for the cup is whatever this list has not already used.
    GetGradeATeam(ch, a);
    // These are the groups FillPool knows. Their league may already have been topped up from the
    // same pool, so they cannot go through GetGradeBTeam, which knows nothing of list a.
    if (ch == TEAMGROUP_GERMANY || ch == TEAMGROUP_PORTUGAL || ch == TEAMGROUP_USA || ch == TEAMGROUP_JAPAN) {
        std::set<uint16_t> pool;
        FillPool(ch, pool);
        // Without this a club could enter the cup twice, once from the league and once as an extra
        // team.
        for (unsigned short id : a)
            pool.erase(id);
        b.clear();
        DrawInto(kLeagueCupExtra, pool, b);
    } else {
        // A league type is its group index plus one; InitNextYear applies the reverse when it
        // stores n - 1.
        GetGradeBTeam(ch + 1, b);
    }
}

// The club champions cup: four clubs of each of eight leagues, dealt into
// eight groups.

void CBecomeLegend::DealChampionTeams(bool fromTable, int lastLeague)
{
    // Eight of the ten leagues take part: the two left out depend on the
    // club's own league.
    const int h = GetLeagueTypeFromeId(m_nClubTeam);
    // A USA club leaves out Argentina and Brazil, a Brazilian club Argentina and the USA, and any
    // other club Brazil and the USA. The club's own league is thus not one of the two dropped.
    const int outA = h == CL_USA_LEAGUE || h == CL_BRAZIL_LEAGUE ? CL_ARGENTINA_LEAGUE : CL_BRAZIL_LEAGUE;
    const int outB = h == CL_USA_LEAGUE ? CL_BRAZIL_LEAGUE : CL_USA_LEAGUE;
    std::vector<unsigned short> t;
    for (int league = kChampionFirstLeague; league <= kChampionLastLeague; ++league) {
        if (league == outA || league == outB)
            continue;
        // Still last season's standings at this point, which is why InitNextYear calls this before
        // it refills the league ruler.
        const std::vector<TeamSortItem>& table = m_pLeagueRuler->GetTeamSorted();
        // The ruler holds the table of one league, so the rest use the candidate draw below. A
        // table that is not full size is not used either, and that league then falls through to
        // the draw as well.
        if (fromTable && league == lastLeague && table.size() == (size_t)kLeagueTeams) {
            std::vector<unsigned short> four;
            for (int i = 0; i < kChampionPerLeague; ++i)
                four.push_back(table[(size_t)i].teamId);
            // When the club finished outside the top four, or has just joined this league, it
            // takes the fourth club's seat.
            if (league == h && std::find(four.begin(), four.end(), m_nClubTeam) == four.end())
                four.back() = m_nClubTeam;
            t.insert(t.end(), four.begin(), four.end());
            continue;
        }
        const int s = CMLTeamGroup::GetGroupMLStart((TEAMGROUP_INDEX)LeagueType2GroupIndex((CL_TYPE)league));
        std::vector<unsigned short> candidates;
        // The club itself is left out, so that writing it in below cannot produce a duplicate.
        // That leaves six candidates, or five when the club is one of the first six.
        for (int i = 0; i < kChampionCandidates; ++i)
            if (s + i != m_nClubTeam)
                candidates.push_back((unsigned short)(s + i));
        // Drops random candidates until four remain: two go from six, one from five.
        while (candidates.size() > (size_t)kChampionPerLeague)
            candidates.erase(candidates.begin() + Math::Random((int)candidates.size() - 1));
        // The own club replaces the last of the four, which guarantees its place and keeps the
        // league at four entries.
        if (league == h)
            candidates.back() = m_nClubTeam;
        t.insert(t.end(), candidates.begin(), candidates.end());
    }
    std::vector<unsigned short> list;
    // Eight leagues of four clubs make 32 entries, so each group gets 4.
    const size_t per = t.size() / kChampionGroups;
    for (size_t g = 0; g < (size_t)kChampionGroups; ++g) {
        std::vector<unsigned short> group;
        // The list holds four neighbouring entries per league, so a step of eight moves on by two
        // leagues. Group 5 takes entries 5, 13, 21 and 29, the second clubs of the second, fourth,
        // sixth and eighth leagues, and no group has two clubs of one league.
        for (size_t k = 0; k < per; ++k)
            group.push_back(t[g + k * kChampionGroups]);
        // Mixes just the order within the group. The groups must stay consecutive blocks in the
        // final list.
        ShuffleCupList(group);
        list.insert(list.end(), group.begin(), group.end());
    }
    m_pChampion->InitTeams(list, m_nClubTeam, CL_CHAMPIONS_CUP);
}

// No season has been played yet, so the leagues all use the candidate draw and -1 matches none of
// them.
void CBecomeLegend::InitFirstYearChampionTeams() { DealChampionTeams(false, -1); }

// The standings belong to the league of the club the season was played for, which differs from the
// new club's league after a move abroad. It needs m_nWindowClub, so it must run before
// InitNextYear resets that.
void CBecomeLegend::InitNextYearChampionTeams() { DealChampionTeams(true, GetLeagueTypeFromeId(WindowClub())); }

// The national team's friendlies: eight other national teams, then the
// hero's.
void CBecomeLegend::InitFriendlies(int league)
{
    std::set<uint16_t> nations;
    for (int id = 0; id < kNationalTeams; ++id)
        nations.insert((uint16_t)id);
    std::vector<uint16_t> list;
    while (list.size() < (size_t)kFriendlyOpponents && !nations.empty()) {
        const uint16_t id = PickARandomElementOfSet(nations);
        // The hero's nation stays in the set and is simply drawn again, so it costs an extra draw
        // but none of the opponents' places.
        if (id == m_nNationalTeam)
            continue;
        list.push_back(id);
        nations.erase(id);
    }
    list.push_back(m_nNationalTeam);
    m_pFriendly->InitTeams(list, m_nNationalTeam, league);
}

uint16_t CBecomeLegend::WindowClub() const
{
    // Without a transfer window opened this season the club did not change.
    return m_nWindowClub >= 0 ? (uint16_t)m_nWindowClub : m_nClubTeam;
}

void CBecomeLegend::Init(int league, unsigned short club)
{
    // 1: the strategy item.
    std::memset(&m_strategy, 0xFF, sizeof m_strategy);
    // The memset leaves the remaining values at -1. For the squad order that means not set yet:
    // SquadOrder in the transfer code reads a negative first entry as the plain list order.
    for (int i = SingleRuleStrategyItem::kOffsets; i < SingleRuleStrategyItem::kSquadOrder; ++i)
        m_strategy.values[i] = 0;

    // 2: teams, counters, date.
    m_nNationalTeam = m_hero.m_nNation;
    // Must be set before the team lists are built, because GetGradeATeam, GetGradeBTeam and
    // DealChampionTeams read the member and not the argument.
    m_nClubTeam = club;
    m_nClubRatingCount = 0;
    m_nNationalRatingCount = 0;
    m_curDate = MatchDate(0, MATCH_DAY_FIRST);
    m_nSeasonIndex = 0;
    m_nLeagueCLType = league;

    // 3-4: the first season's records.
    m_clubYears.assign(1, TeamSortItemEx::New(club));
    m_nationalYears.assign(1, TeamSortItemEx::New(m_nNationalTeam));
    m_nationalYears[0].clType = league;
    m_nationalYears[0].gradeB = 0;
    // The two club and national record vectors and the two hero vectors each start with one entry
    // and later grow by one per season, so one slot number serves them all.
    m_heroClubStats.assign(1, BaLHeroStatistic::New(club, m_nNationalTeam));
    m_heroNationalStats.assign(1, BaLHeroStatistic::New(club, m_nNationalTeam));

    // 5: the league.
    std::vector<unsigned short> a, b;
    // The chosen league is a group index while the league argument is a CL_TYPE, so the caller has
    // to pass values that name the same league, the argument being one higher.
    GetGradeABTeamsAtOnce(m_hero.m_nChosenLeague, a, b);
    // A copy is shuffled for the league, and list a stays available for the cup below.
    std::vector<unsigned short> leagueList = a;
    ShuffleTeams(leagueList);
    m_pLeagueRuler->InitTeams(leagueList, club, league);
    m_bGradeB = false;
    m_calendar.SetGradeA();

    // 6: the league cup.
    std::vector<unsigned short> cup = a;
    cup.insert(cup.end(), b.begin(), b.end());
    ShuffleCupList(cup);
    m_pLeagueCup->InitTeams(cup, club, kLeagueCupType);

    // 7-9: the champions cup, the friendlies, the national cup.
    InitFirstYearChampionTeams();
    InitFriendlies(league);
    m_pNationalCup->InitTeams(m_nNationalTeam, kWorldCupType);

    // 10-11: the squads' running figures, the hero in his nation's.
    m_clubPlayers = SquadRows(club);
    m_clubPlayerYears.assign(kSeasonPlaces, std::vector<PlayerGoalAssist>());
    m_clubPlayerYears[0] = m_clubPlayers;
    m_nationalPlayers = SquadRows(m_nNationalTeam);
    // The hero's row is added by hand with default figures, and before the archive copy below, so
    // that the live and the archived list both contain it.
    PlayerGoalAssist hero;
    hero.playerId = kHeroId;
    hero.score = kNewScore;
    m_nationalPlayers.push_back(hero);
    m_nationalPlayerYears.assign(kSeasonPlaces, std::vector<PlayerGoalAssist>());
    m_nationalPlayerYears[0] = m_nationalPlayers;

    // 12: the first club record.
    m_nMatchCount = 0;
    // Filled in this late because the rankings come from the three club rulers, which have their
    // teams only after the steps above.
    TeamSortItemEx& rec = m_clubYears[0];
    rec.clType = league;
    rec.gradeB = 0;
    SetClubRankings(rec, club);

    // 13: the flags.
    m_bGrowFast = m_bGoalAssistKing = m_bManOfMatch = m_bSpare = m_bHeroUnavailable = 0;
}

// The club is a parameter because InitNextYear calls this twice: with the old club to close the
// ending season, and with the new one once the rulers have been refilled.
void CBecomeLegend::SetClubRankings(TeamSortItemEx& rec, uint16_t club)
{
    rec.leagueRank = (uint8_t)m_pLeagueRuler->GetRankingRound(club);
    rec.leagueCupRound = (uint8_t)m_pLeagueCup->GetRankingRound(club);
    rec.championRound = (uint8_t)m_pChampion->GetRankingRound(club);
}

void CBecomeLegend::InitNextYear()
{
    // 1: the hero's club of the new season.
    const uint16_t window = WindowClub();
    // The old club is read just above because WindowClub falls back on this member, which is
    // overwritten here.
    m_nClubTeam = (uint16_t)m_hero.m_nClubTeam;
    m_nClubRatingCount = 0;
    m_nNationalRatingCount = 0;
    const int n = GetLeagueTypeFromeId(m_nClubTeam);

    // 2-4: the ending season is closed with the club it was played for and
    // its squads' figures archived in its slot of the window.
    const int slot = GetCurYearSlot();
    // The season index has not moved and no new record has been added, so this still writes to the
    // ending season. The rulers also still hold its final standings.
    SetClubRankings(CurClubYear(), window);
    m_clubPlayerYears[(size_t)slot] = m_clubPlayers;
    m_nationalPlayerYears[(size_t)slot] = m_nationalPlayers;
    TeamSortItemEx club = TeamSortItemEx::New(m_nClubTeam);
    club.gradeB = 0;
    club.clType = n;
    m_clubYears.push_back(club);

    // 5-6: the window keeps the last 20 seasons.
    TeamSortItemEx nation = TeamSortItemEx::New(m_nNationalTeam);
    nation.gradeB = 0;
    nation.clType = n;
    m_nationalYears.push_back(nation);
    m_heroClubStats.push_back(BaLHeroStatistic::New(m_hero.m_nClubTeam, m_nNationalTeam));
    m_heroNationalStats.push_back(BaLHeroStatistic::New(m_hero.m_nClubTeam, m_nNationalTeam));
    // Run after the four additions, so that the vectors lose their oldest season together and stay
    // aligned.
    KeepWindow(m_clubYears);
    KeepWindow(m_nationalYears);
    KeepWindow(m_heroClubStats);
    KeepWindow(m_heroNationalStats);

    // 7: the champions cup from the leagues' standings.
    const int o = GetLeagueTypeFromeId(window);
    InitNextYearChampionTeams();
    // Back from league type to group index, the form Init expects in this field.
    m_hero.m_nChosenLeague = (uint8_t)(n - 1);

    // 8: the league and the league cup.
    std::vector<unsigned short> leagueList, cup;
    // Staying in the same league keeps last season's participants of both competitions in a new
    // order. Both tables are read here, before InitTeams replaces them.
    if (o == n) {
        leagueList = TableIds(m_pLeagueRuler->GetTeamSorted());
        ShuffleTeams(leagueList);
        cup = TableIds(m_pLeagueCup->GetTeamSorted());
        ShuffleCupList(cup);
    } else {
        // After a move to another league the old tables are of no use, so both lists are drawn
        // anew as at the start of a career.
        std::vector<unsigned short> a, b;
        GetGradeABTeamsAtOnce(n - 1, a, b);
        leagueList = a;
        ShuffleTeams(leagueList);
        cup = a;
        cup.insert(cup.end(), b.begin(), b.end());
        ShuffleCupList(cup);
    }
    m_nLeagueCLType = n;
    m_pLeagueRuler->InitTeams(leagueList, m_nClubTeam, n);
    m_bGradeB = false;
    m_calendar.SetGradeA();
    m_pLeagueCup->InitTeams(cup, m_nClubTeam, kLeagueCupType);

    // 9: the national team's season.
    InitFriendlies(n);
    m_pNationalCup->InitTeams(m_nNationalTeam, kWorldCupType);

    // 10: date, call-up, season index (the archive moves with the window).
    m_curDate = MatchDate(0, MATCH_DAY_FIRST);
    // A hero already in the national squad starts the season called up; otherwise the date goes
    // back to the week that means no call-up.
    m_callUpDate = m_hero.m_bNationalPlayer ? MatchDate(0, MATCH_DAY_FIRST) : MatchDate(kNoCallUpWeek, MATCH_DAY_SECOND);
    ++m_nSeasonIndex;
    // The index keeps counting past the window. On the step from 19 to 20 the oldest archive entry
    // is dropped and an empty one added, so the archives shift along with the trimmed records and
    // place 19 is free for the new season.
    if (m_nSeasonIndex >= kSeasonPlaces) {
        m_clubPlayerYears.erase(m_clubPlayerYears.begin());
        m_clubPlayerYears.emplace_back();
        m_nationalPlayerYears.erase(m_nationalPlayerYears.begin());
        m_nationalPlayerYears.emplace_back();
    }
    // Cleared after its last use above; from here on WindowClub answers with the new club.
    m_nWindowClub = -1;

    // 11: the new squads' figures.
    m_clubPlayers = SquadRows(m_nClubTeam);
    m_nationalPlayers = SquadRows(m_nNationalTeam);
    // Depends on the index having been raised already; before that, the slot would be the ended
    // season's and its archived figures would be overwritten.
    m_clubPlayerYears[(size_t)GetCurYearSlot()] = m_clubPlayers;
    m_nationalPlayerYears[(size_t)GetCurYearSlot()] = m_nationalPlayers;

    // 12: the new records' starting places.
    SetClubRankings(CurClubYear(), m_nClubTeam);
    CurNationalYear().leagueCupRound = (uint8_t)m_pNationalCup->GetRankingRound(m_nNationalTeam);

    // 13.
    ++m_hero.m_nAge;
}

// Drops entries from the front, which are the oldest because seasons are appended at the back. A
// vector within the limit is left untouched.
template <class T>
void CBecomeLegend::KeepWindow(std::vector<T>& v)
{
    while (v.size() > (size_t)kSeasonPlaces)
        v.erase(v.begin());
}

// The current season's place in the kept window: the season index until
// the window is full, then its last place.
int CBecomeLegend::GetCurYearSlot() const
{
    // With 20 places, season index 5 and six records give 5, while index 23 and 20 records give
    // 19. Without records this is -1, which the outer max turns into 0.
    const int last = (int)m_clubYears.size() - 1;
    return std::max(0, std::min((int)m_nSeasonIndex, std::min(last, (int)kSeasonPlaces - 1)));
}

TeamSortItemEx& CBecomeLegend::CurClubYear()
{
    // Guarantees that there is an entry to refer to, even before Init. The returned reference must
    // not be kept across InitNextYear, which adds and erases entries.
    if (m_clubYears.empty())
        m_clubYears.push_back(TeamSortItemEx::New(m_nClubTeam));
    return m_clubYears[(size_t)std::min(GetCurYearSlot(), (int)m_clubYears.size() - 1)];
}

TeamSortItemEx& CBecomeLegend::CurNationalYear()
{
    if (m_nationalYears.empty())
        m_nationalYears.push_back(TeamSortItemEx::New(m_nNationalTeam));
    // The slot is worked out from the club records, so it is limited once more by this vector's
    // own length in case it is shorter. The two hero getters below do the same.
    return m_nationalYears[(size_t)std::min(GetCurYearSlot(), (int)m_nationalYears.size() - 1)];
}

BaLHeroStatistic& CBecomeLegend::CurHeroClubStats()
{
    // A record created here carries the current club and nation, just as the ones made in Init do.
    if (m_heroClubStats.empty())
        m_heroClubStats.push_back(BaLHeroStatistic::New(m_nClubTeam, m_nNationalTeam));
    return m_heroClubStats[(size_t)std::min(GetCurYearSlot(), (int)m_heroClubStats.size() - 1)];
}

BaLHeroStatistic& CBecomeLegend::CurHeroNationalStats()
{
    if (m_heroNationalStats.empty())
        m_heroNationalStats.push_back(BaLHeroStatistic::New(m_nClubTeam, m_nNationalTeam));
    return m_heroNationalStats[(size_t)std::min(GetCurYearSlot(), (int)m_heroNationalStats.size() - 1)];
}
