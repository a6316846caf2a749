// The club manager's season: the components of the day, the match day
// moving on, the career's own books after every match, the calendar the
// screen shows and the season summaries.
#include "src/game/modes/career/MasterLeague.h"

#include <algorithm>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/SeasonRandom.h"

namespace {

// The id that stands for no club. A career not yet started carries it as its team, and so does the
// blank record GetYearRecrods returns for an index out of range.
const uint16_t kNone = 0xFFFF;

}  // namespace

// All three components are created here, so the settings and summary methods below call them
// without null checks. The archive starts as kSeasonPlaces empty lists, so a season's slot can be
// written without growing it.
CMasterLeague::CMasterLeague()
    : m_nMyTeam(kNone),
      m_nBudget(kStartBudget),
      m_pLeagueCup(std::make_unique<CLeagueCupRuler>()),
      m_pChampion(std::make_unique<CChampionRuler>()),
      m_bGameOver(false),
      m_bInChampion(false),
      m_nMatchCount(0),
      m_archive(kSeasonPlaces),
      m_bLastLoadOk(true)
{
    // m_pLeagueRuler is inherited, and an initializer list can name only the class's own members
    // and bases, so it is set in the body.
    m_pLeagueRuler = std::make_unique<CLeagueRuler>();
    // The flag and the calendar must describe the same division. SetGradeB changes the two
    // together later on.
    m_bGradeB = true;
    m_calendar.SetGradeB();
}

// The destructor is defined here and not in the header because unique_ptr can delete a ruler only
// where its type is complete, and the header merely declares the cup rulers.
CMasterLeague::~CMasterLeague()
{
    m_pChampion.reset();
    m_pLeagueCup.reset();
    m_pLeagueRuler.reset();
}

// Components and calendar.

CMatchRuler* CMasterLeague::Component(CCalendar::MATCH_TYPE type) const
{
    // Only the career's three competitions have a component. Friendly, national and empty days
    // give null, so a caller passing an arbitrary type has to test the answer.
    switch (type) {
    case CCalendar::MATCH_LEAGUE:
        return m_pLeagueRuler.get();
    case CCalendar::MATCH_LEAGUE_CUP:
        return m_pLeagueCup.get();
    case CCalendar::MATCH_CHAMPION_CUP:
        return m_pChampion.get();
    default:
        return nullptr;
    }
}

IMatchRuler* CMasterLeague::GetTypeRuler(CCalendar::MATCH_TYPE type) const { return Component(type); }

CCalendar::MATCH_TYPE CMasterLeague::GetCalendarType(MatchDate date) const
{
    // The career plays no national-team matches: those days are empty.
    const CCalendar::MATCH_TYPE t = m_calendar.GetMatch(date);
    // GetCalendarItems passes this type on, so such a day is listed as MATCH_NONE even where the
    // calendar's cell holds a match.
    return t == CCalendar::MATCH_FRIENDLY || t == CCalendar::MATCH_NATIONAL_CUP ? CCalendar::MATCH_NONE : t;
}

// Null on a day none of the three components plays. The current-day methods below test for it
// before they use the answer.
IMatchRuler* CMasterLeague::GetCurTypeRuler() const { return GetTypeRuler(GetCurMatchType()); }

// Asks only whether the day belongs to one of the three components. HasMyMatch goes on to ask that
// component itself.
bool CMasterLeague::HasMatch()
{
    const CCalendar::MATCH_TYPE t = m_calendar.GetMatch(m_curDate);
    return t == CCalendar::MATCH_LEAGUE || t == CCalendar::MATCH_LEAGUE_CUP || t == CCalendar::MATCH_CHAMPION_CUP;
}

bool CMasterLeague::HasMatch(CCalendar::MATCH_TYPE type) const { return m_calendar.HasMatch(m_curDate, type); }

bool CMasterLeague::HasMyMatch()
{
    IMatchRuler* c = GetCurTypeRuler();
    return c && c->HasMatch();
}

uint16_t CMasterLeague::GetCurRound() { return (uint16_t)m_calendar.GetLeagueRound(m_curDate); }

// Bids are carried out on every call, even one that leaves the date where it is. False comes back
// only on the second match day of the last week. True therefore does not prove that the date
// moved.
bool CMasterLeague::GoToNextMatchDay()
{
    DoTransfer();
    if (m_curDate.week == CCalendar::kWeeks - 1 && m_curDate.day == MATCH_DAY_SECOND)
        return false;
    // A pending match of the user's club holds the date, so repeated calls stay on this day until
    // the match is no longer pending.
    if (HasMatch() && HasMyMatch() && IsMyMatchPending())
        return true;
    StepMatchDay();
    return true;
}

// The current match, from the component of the day. A day without a match
// answers like the base's fixed answers (no match, empty lists).

std::vector<MatchResult>& CMasterLeague::GetCurRoundMatchResults()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetCurRoundMatchResults();
    // The list goes out by non-const reference, so a caller may have put something in it. Clearing
    // it on each call keeps the answer empty.
    m_noResults.clear();
    return m_noResults;
}

int CMasterLeague::GetCurRoundMatchCount() { return (int)GetCurRoundMatchResults().size(); }

uint32_t CMasterLeague::GetCurMatch()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetCurMatch();
    // All bits set marks a day without a match.
    return 0xFFFFFFFFu;
}

bool CMasterLeague::IsHomeTeam()
{
    IMatchRuler* c = GetCurTypeRuler();
    return c && c->IsHomeTeam();
}

std::vector<MoraleEnergy>& CMasterLeague::GetMyMoraleEnergy()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetMyMoraleEnergy();
    // GetCpuMoraleEnergy hands out this same vector, so on a day without a match both references
    // point to one list.
    m_noMorale.clear();
    return m_noMorale;
}

std::vector<MoraleEnergy>& CMasterLeague::GetCpuMoraleEnergy()
{
    if (IMatchRuler* c = GetCurTypeRuler())
        return c->GetCpuMoraleEnergy();
    m_noMorale.clear();
    return m_noMorale;
}

// Recording a played match.

void CMasterLeague::SetCurMatchRecord(const MatchResult& result)
{
    IMatchRuler* c = GetCurTypeRuler();
    if (!c)
        return;
    // The side is read before the component records the result, so the bookkeeping below uses the
    // side this match was played on, whatever recording changes in the component.
    const bool home = c->IsHomeTeam();
    c->SetCurMatchRecord(result);
    const int mine = result.m_nGoals[home ? 0 : 1];
    const int theirs = result.m_nGoals[home ? 1 : 0];
    TeamSortItemEx& rec = CurYearRecord();
    // Home goals pay kHomeGoalIncome each and away goals pay the component's own rate. A 2-1 home
    // win earns 100 * 2 plus the component's WinAward().
    int income = home ? kHomeGoalIncome * mine : c->GoalAward() * mine;
    if (mine > theirs) {
        income += c->WinAward();
        ++rec.wins;
    } else if (mine == theirs) {
        income += c->DrawAward();
        ++rec.draws;
    } else {
        ++rec.losses;
    }
    m_nBudget += income;
    rec.goalsFor = (uint16_t)(rec.goalsFor + mine);
    rec.goalsAgainst = (uint16_t)(rec.goalsAgainst + theirs);
    // One of the three counters was raised just above, so the divisor of the win rate is at least
    // 1.
    const int played = rec.wins + rec.draws + rec.losses;
    // The rate is kept in hundredths of a percent: 3 wins in 8 matches give 3 * 10000 / 8 = 3750.
    rec.winRate = (int32_t)((float)rec.wins * 10000.0f / (float)played);
    int yellow = 0, red = 0;
    // The components hold running card totals, so the season record is overwritten with their sum.
    // Adding to it would count earlier matches again. A component without an item for the club is
    // skipped.
    for (CCalendar::MATCH_TYPE t : {CCalendar::MATCH_LEAGUE, CCalendar::MATCH_LEAGUE_CUP, CCalendar::MATCH_CHAMPION_CUP})
        if (const TeamSortItem* item = Component(t)->GetMyTeamItem()) {
            yellow += item->yellowCards;
            red += item->redCards;
        }
    rec.yellowCards = (int16_t)yellow;
    rec.redCards = (int16_t)red;
}

void CMasterLeague::SetPlayerScore(const std::vector<uint16_t>& ratings, bool flag)
{
    IMatchRuler* c = GetCurTypeRuler();
    if (!c)
        return;
    const bool home = c->IsHomeTeam();
    c->SetPlayerScore(ratings, flag);
    // The home side's ratings start at 0 and the away side's at kArchiveRows, so squad entry 4 of
    // an away club reads ratings[34].
    const size_t half = home ? 0 : (size_t)kArchiveRows;
    const unsigned n = m_nMatchCount;
    for (size_t i = 0; i < m_players.size(); ++i) {
        const unsigned s = half + i < ratings.size() ? ratings[half + i] : 0;
        // A running mean with the fraction cut off: a score of 600 after 3 matches and a new
        // rating of 700 give (600 * 3 + 700) / 4 = 625. In the season's first match n is 0, so the
        // starting score carries no weight.
        m_players[i].score = (uint16_t)(((unsigned)m_players[i].score * n + s) / (n + 1));
    }
    // Raised after the loop, so that every player of this match is weighted with the same n.
    ++m_nMatchCount;
}

void CMasterLeague::SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info)
{
    IMatchRuler* c = GetCurTypeRuler();
    if (!c)
        return;
    c->SetCurMatchStatisticsInfo(info);
    // The side comes from the team ids in the statistics, not from the component. Any id other
    // than the user's club at index 0 means side 1.
    const int side = info.m_nTeamID[0] == m_nMyTeam ? 0 : 1;
    // Only the club's own goals are walked. A scorer or assist id that has no live record adds
    // nothing.
    for (const TeamGoalInfo& g : info.m_Goals[side])
        for (PlayerGoalAssist& p : m_players) {
            if (p.playerId == g.m_nScorer)
                ++p.goals;
            if (p.playerId == g.m_nAssist)
                ++p.assists;
        }
}

// InitNextYear shows that a ranking round can be -1. Narrowed to a byte it is stored as 255, so
// readers of the record must not expect a negative value.
void CMasterLeague::SetRankings(TeamSortItemEx& record)
{
    record.leagueRank = (uint8_t)m_pLeagueRuler->GetRankingRound(m_nMyTeam);
    record.leagueCupRound = (uint8_t)m_pLeagueCup->GetRankingRound(m_nMyTeam);
    record.championRound = (uint8_t)m_pChampion->GetRankingRound(m_nMyTeam);
}

// Refreshes the one byte whose component moved on and leaves the other two as they were. A type
// outside the three changes nothing.
void CMasterLeague::UpdateRanking(CCalendar::MATCH_TYPE type)
{
    TeamSortItemEx& rec = CurYearRecord();
    if (type == CCalendar::MATCH_LEAGUE)
        rec.leagueRank = (uint8_t)m_pLeagueRuler->GetRankingRound(m_nMyTeam);
    else if (type == CCalendar::MATCH_LEAGUE_CUP)
        rec.leagueCupRound = (uint8_t)m_pLeagueCup->GetRankingRound(m_nMyTeam);
    else if (type == CCalendar::MATCH_CHAMPION_CUP)
        rec.championRound = (uint8_t)m_pChampion->GetRankingRound(m_nMyTeam);
}

void CMasterLeague::IncRound()
{
    // The type is taken before the round moves, so the ranking refreshed afterwards belongs to the
    // component that moved. GotoNextRound keeps the same order.
    const CCalendar::MATCH_TYPE t = GetCurMatchType();
    if (CMatchRuler* c = Component(t)) {
        c->IncRound();
        UpdateRanking(t);
    }
}

void CMasterLeague::GotoNextRound()
{
    const CCalendar::MATCH_TYPE t = GetCurMatchType();
    if (CMatchRuler* c = Component(t)) {
        c->GotoNextRound();
        UpdateRanking(t);
    }
}

// The season's calendar for the calendar screen.

std::vector<CalendarItem> CMasterLeague::GetCalendarItems()
{
    std::vector<CalendarItem> items;
    items.reserve(CCalendar::kMatchDays);
    std::vector<uint16_t>& opponents = GetMyOpponentList();
    // Every day gets an item, with or without a match, so the item of a date sits at week *
    // kDaysPerWeek + day.
    for (int w = 0; w < CCalendar::kWeeks; ++w)
        for (int d = 0; d < CCalendar::kDaysPerWeek; ++d) {
            const MatchDate date(w, (MATCH_DAY)d);
            CalendarItem item;
            item.m_nType = GetCalendarType(date);
            if (m_calendar.HasMatch(date)) {
                const int r = GetMatchRound(date);
                switch (item.m_nType) {
                case CCalendar::MATCH_LEAGUE:
                    // The opponent list is indexed by league round. A round beyond its end leaves
                    // the item's default opponent in place.
                    if (r < (int)opponents.size())
                        item.m_nOpponent = opponents[(size_t)r];
                    item.m_result = m_pLeagueRuler->GetMyMatchResult(r);
                    break;
                case CCalendar::MATCH_LEAGUE_CUP:
                    item.m_result = m_pLeagueCup->GetMyMatchResult(r);
                    // This is the club's state now, not on that date, so once the club is out the
                    // flag appears on all the cup's days, including rounds it played earlier.
                    item.m_bOut = m_pLeagueCup->IsGameOver() && !m_pLeagueCup->IsWin();
                    break;
                case CCalendar::MATCH_CHAMPION_CUP:
                    item.m_bTakePart = m_bInChampion;
                    // Champions cup days stay on the calendar when the club is not in the cup. The
                    // component is then not asked for a result.
                    if (m_bInChampion) {
                        item.m_result = m_pChampion->GetMyMatchResult(r);
                        item.m_bOut = m_pChampion->IsGameOver() && !m_pChampion->IsWin();
                    }
                    break;
                default:
                    break;
                }
            }
            items.push_back(item);
        }
    return items;
}

// Queries for a given component.

std::vector<TeamSortItem>& CMasterLeague::GetTeamSorted(CCalendar::MATCH_TYPE type)
{
    if (CMatchRuler* c = Component(type))
        return c->GetTeamSorted();
    m_noTeams.clear();
    return m_noTeams;
}

int CMasterLeague::GetTeamCount(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* c = Component(type);
    return c ? c->GetTeamCount() : 0;
}

std::vector<MatchResult>& CMasterLeague::GetCurRoundMatchResults(CCalendar::MATCH_TYPE type)
{
    if (CMatchRuler* c = Component(type))
        return c->GetCurRoundMatchResults();
    m_noResults.clear();
    return m_noResults;
}

bool CMasterLeague::IsElimination(CCalendar::MATCH_TYPE type) const
{
    CMatchRuler* c = Component(type);
    return c && c->IsElimination();
}

bool CMasterLeague::IsGrouped(CCalendar::MATCH_TYPE type)
{
    CMatchRuler* c = Component(type);
    return c && c->IsGrouped();
}

void CMasterLeague::GetPlayerSorted(std::vector<_OnePlayerScore>& out, CCalendar::MATCH_TYPE type, SORT_TYPE sort)
{
    CMatchRuler* c = Component(type);
    if (!c)
        return;
    const std::vector<PlayerGoalAssist>& list = c->GetPlayerSorted(sort);
    // Rows are appended, at most kLeaderRows of them. out is not cleared, so a caller that reuses
    // a list must empty it first.
    for (size_t i = 0; i < list.size() && i < (size_t)kLeaderRows; ++i) {
        _OnePlayerScore s;
        s.playerId = list[i].playerId;
        // The value follows the sort key. Any key other than goals or assists shows the real
        // score.
        s.value = (uint16_t)(sort == SORT_GOALS     ? list[i].goals
                             : sort == SORT_ASSISTS ? list[i].assists
                                                    : list[i].GetRealScore());
        out.push_back(s);
    }
}

// Season summaries.

bool CMasterLeague::HasWinTrophy()
{
    return m_pLeagueRuler->HasWinTrophy() || m_pLeagueCup->HasWinTrophy() || m_pChampion->HasWinTrophy();
}

std::vector<SeasonResultInfo> CMasterLeague::GetResultInfos()
{
    std::vector<SeasonResultInfo> out = m_pLeagueRuler->GetResultInfos();
    // The casts give the braced list a single element type, which two pointers to different ruler
    // classes would not.
    for (CMatchRuler* c : {(CMatchRuler*)m_pLeagueCup.get(), (CMatchRuler*)m_pChampion.get()}) {
        const std::vector<SeasonResultInfo> more = c->GetResultInfos();
        out.insert(out.end(), more.begin(), more.end());
    }
    for (SeasonResultInfo& r : out)
        r.unused = m_nSeasonIndex;
    return out;
}

// The season index keeps growing while the records stop at kSeasonPlaces: index 25 with 20 records
// gives slot 19. Without records the answer is -1, which is why CurYearRecord adds one first.
int CMasterLeague::GetCurYearSlot() const
{
    return std::min(m_nSeasonIndex, (int32_t)m_yearRecords.size() - 1);
}

// The reference points into m_yearRecords, so it must not be used after a push_back or erase
// there.
TeamSortItemEx& CMasterLeague::CurYearRecord()
{
    if (m_yearRecords.empty())
        m_yearRecords.push_back(TeamSortItemEx::New(m_nMyTeam));
    return m_yearRecords[(size_t)GetCurYearSlot()];
}

// Season index 5 gives slot 5 and 25 gives slot 19. InitNextYear drops the oldest list once the
// window is full, which keeps the current season in the last slot.
int CMasterLeague::ArchiveSlot() const { return std::min(m_nSeasonIndex, (int32_t)kSeasonPlaces - 1); }

TeamSortItemEx CMasterLeague::GetYearRecrods(int i) const
{
    if (i < 0 || i >= (int)m_yearRecords.size())
        return TeamSortItemEx::New(kNone);
    return m_yearRecords[(size_t)i];
}

std::vector<PlayerGoalAssist> CMasterLeague::GetPlayerYearRecord(int i) const
{
    // The current season is answered from the live records, because match results update m_players
    // and not the archived copy.
    if (i == ArchiveSlot())
        return m_players;
    if (i < 0 || i >= (int)m_archive.size())
        return {};
    return m_archive[(size_t)i];
}

// Settings go to the three components as well.

void CMasterLeague::SetTimeType(MATCHLENGTH_TYPE type)
{
    CComposeMatchRuler::SetTimeType(type);
    for (CCalendar::MATCH_TYPE t : {CCalendar::MATCH_LEAGUE, CCalendar::MATCH_LEAGUE_CUP, CCalendar::MATCH_CHAMPION_CUP})
        Component(t)->SetTimeType(type);
}

void CMasterLeague::SetDifficult(MATCH_DIFFICULTY difficulty)
{
    CComposeMatchRuler::SetDifficult(difficulty);
    for (CCalendar::MATCH_TYPE t : {CCalendar::MATCH_LEAGUE, CCalendar::MATCH_LEAGUE_CUP, CCalendar::MATCH_CHAMPION_CUP})
        Component(t)->SetDifficult(difficulty);
}

void CMasterLeague::SetBallType(char ball)
{
    // Whether plain char is signed depends on the platform. The cast makes negative values read
    // the same everywhere.
    m_nBallType = (signed char)ball;
    for (CCalendar::MATCH_TYPE t : {CCalendar::MATCH_LEAGUE, CCalendar::MATCH_LEAGUE_CUP, CCalendar::MATCH_CHAMPION_CUP})
        Component(t)->SetBallType(ball);
}

void CMasterLeague::SetAutoSave(bool on)
{
    m_bAutoSave = on;
    for (CCalendar::MATCH_TYPE t : {CCalendar::MATCH_LEAGUE, CCalendar::MATCH_LEAGUE_CUP, CCalendar::MATCH_CHAMPION_CUP})
        Component(t)->SetAutoSave(on);
}

// Weather and light of the day.

int CMasterLeague::GetWeather()
{
    // Fine and rain percentages, early (weeks 0-16), middle (17-29) and
    // late (30-51) in the season.
    struct Row {
        // Both arrays are indexed by the part of the season. In each row below, fine and rain for
        // the same part add up to at most 100.
        unsigned char fine[3], rain[3];
    };
    // The rows must stay in the order of the league types from CL_ENGLAND_LEAGUE to
    // CL_NATIONAL_LEAGUE, because the lookup below subtracts the first type to get the row.
    static const Row kClubDays[] = {
        {{70, 50, 60}, {25, 40, 35}},  // 6
        {{75, 50, 65}, {25, 45, 35}},  // 7
        {{75, 70, 70}, {25, 30, 30}},  // 8
        {{75, 65, 65}, {25, 30, 35}},  // 9
        {{70, 60, 60}, {25, 25, 35}},  // 10
        {{70, 60, 60}, {25, 25, 35}},  // 11
        {{60, 80, 65}, {40, 20, 35}},  // 12
        {{60, 70, 60}, {40, 30, 40}},  // 13
        {{60, 70, 60}, {40, 30, 40}},  // 14
        {{75, 60, 60}, {25, 30, 35}},  // 15
        {{75, 60, 60}, {25, 30, 35}},  // 16
    };
    static const Row kOther = {{70, 60, 60}, {25, 30, 35}};
    static const Row kNoMatch = {{60, 60, 60}, {35, 35, 35}};
    const int w = m_curDate.week;
    const int part = w <= 16 ? 0 : w <= 29 ? 1 : 2;
    const CCalendar::MATCH_TYPE t = GetCurMatchType();
    // This row stays in use when none of the three competitions plays. For comparison, an England
    // league match in week 20 takes the first club row and part 1, so it passes 50 and 40.
    const Row* row = &kNoMatch;
    if (t == CCalendar::MATCH_LEAGUE || t == CCalendar::MATCH_LEAGUE_CUP)
        row = m_nLeagueCLType >= CL_ENGLAND_LEAGUE && m_nLeagueCLType <= CL_NATIONAL_LEAGUE
                  ? &kClubDays[m_nLeagueCLType - CL_ENGLAND_LEAGUE]
                  : &kOther;
    else if (t == CCalendar::MATCH_CHAMPION_CUP)
        row = &kOther;
    return GetWeatherRandom(row->fine[part], row->rain[part]);
}

int CMasterLeague::GetDayNight()
{
    const CCalendar::MATCH_TYPE t = GetCurMatchType();
    return GetDayNightRandom(t == CCalendar::MATCH_LEAGUE_CUP || t == CCalendar::MATCH_CHAMPION_CUP ? 5 : 40);
}

// The per-slot records the roster operations keep in step.

std::vector<MoraleEnergy>* CMasterLeague::GetSlotMorale(int c)
{
    // The slot number doubles as the match type. A number outside the three types gives null here,
    // before the range test below. The pointer returned leads to the component's own list, so
    // roster changes act on it directly.
    CMatchRuler* r = Component((CCalendar::MATCH_TYPE)c);
    return c >= 0 && c < ICareerRoster::kClubComponents && r ? &r->GetMyMoraleEnergy() : nullptr;
}

std::vector<PlayerCardsInjuryInfo>* CMasterLeague::GetSlotCards(int c)
{
    CMatchRuler* r = Component((CCalendar::MATCH_TYPE)c);
    return c >= 0 && c < ICareerRoster::kClubComponents && r ? &r->GetMyPlayerCardsInjurInfo() : nullptr;
}
