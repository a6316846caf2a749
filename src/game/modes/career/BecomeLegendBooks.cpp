// The one-player career's books: season summaries, the hero's statistics,
// the squads' figures, the best eleven, awards, calendar and comments.
//
// Every match of the hero goes to one of two sets of books: the club's when
// the club is one of its teams, else the national team's when the nation is
// one of them; a match of neither leaves the books alone. The three
// operations of the match report first pass the report on to the component
// of the day and then book it; on a day without a component there is no
// match and nothing is booked.
#include "src/game/modes/career/BecomeLegend.h"

#include <algorithm>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"

const int32_t CBecomeLegend::BaLComments[48] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                               32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};

namespace {

const uint16_t kNone = 0xFFFF;

// Trophies of the career: the hero as man of a match, and as world player
// of the year (champions cup won and a scoring or assist title).
const int kManOfMatchTrophy = 24;
const int kWorldPlayerTrophy = 20;

// Award kinds of the season's account.
const int kWorldPlayerKind = 20;
const int kGoldenBootKind = 21;
const int kAssistLeaderKind = 22;
const int kMostValuableKind = 23;
const int kLastPlayerAwardKind = 24;

// The best eleven: a 4-3-3, goalkeeper in slot 0, defenders 1-4,
// midfielders 5-7, forwards 8-10. Lines are tried in this order; a player
// goes to the first whose flags he has and which still has room.
struct Best11Line {
    uint16_t mask;
    int first;
    int size;
};
const Best11Line kBest11Lines[] = {
    {0xBC00, 8, 3},  // forwards
    {0x03C0, 5, 3},  // midfielders
    {0x403E, 1, 4},  // defenders
    {0x0001, 0, 1},  // goalkeeper
};
const int kBest11Size = 11;

// Promising youngsters: at most this many, younger than kYoungAge in the
// database's year.
const int kPromisingCount = 11;
const int kYoungAge = 23;
const int kDatabaseYear = 2010;

// The player of the season when the hero is not in the eleven: the slot of
// the first bound above a draw of 0-99 (the forwards most likely).
const int kBestPlayerBounds[10] = {3, 10, 17, 24, 31, 41, 51, 61, 74, 87};

// A player's age as the database's player view states it: years to the
// database's year, one less when born after September; kept in a byte.
uint8_t DatabaseAge(const CPlayerInfo& p)
{
    const unsigned birth = DataBaseLayout::GetU16(p.data + CPlayerInfo::kBirthDate);
    const int month = (int)((birth >> 5) & 0x0F);
    const int year = 1960 + (int)(birth >> 9);
    int age = kDatabaseYear - year;
    if (month > 9)
        --age;
    return (uint8_t)age;
}

void AddCards(CMatchRuler* c, int& yellow, int& red)
{
    if (!c)
        return;
    if (const TeamSortItem* item = c->GetMyTeamItem()) {
        yellow += item->yellowCards;
        red += item->redCards;
    }
}

}  // namespace

// Helpers.

CBecomeLegend::Books CBecomeLegend::BooksOf(uint16_t a, uint16_t b) const
{
    if (a == m_nClubTeam || b == m_nClubTeam)
        return Books::Club;
    if (a == m_nNationalTeam || b == m_nNationalTeam)
        return Books::National;
    return Books::None;
}

const CPlayerInfo* CBecomeLegend::BookPlayer(uint16_t id) const
{
    if (id == kHeroId)
        return m_hero.GetPlayerInfo();
    return CDataBase::GetPlayer((short)id);
}

// The match report.

void CBecomeLegend::SetCurMatchRecord(const MatchResult& result)
{
    IMatchRuler* c = GetCurTypeRuler();
    if (!c)
        return;
    const bool home = IsHomeTeam();
    c->SetCurMatchRecord(result);
    const Books books = BooksOf(result.m_nTeamID[0], result.m_nTeamID[1]);
    if (books == Books::None)
        return;
    TeamSortItemEx& rec = books == Books::Club ? CurClubYear() : CurNationalYear();
    const int mine = result.m_nGoals[home ? 0 : 1];
    const int theirs = result.m_nGoals[home ? 1 : 0];
    if (mine > theirs)
        ++rec.wins;
    else if (mine == theirs)
        ++rec.draws;
    else
        ++rec.losses;
    rec.goalsFor = (uint16_t)(rec.goalsFor + mine);
    rec.goalsAgainst = (uint16_t)(rec.goalsAgainst + theirs);
    const int played = rec.wins + rec.draws + rec.losses;
    rec.winRate = (int32_t)((float)rec.wins * 10000.0f / (float)played);
    int yellow = 0, red = 0;
    if (books == Books::Club) {
        AddCards(m_pLeagueRuler.get(), yellow, red);
        AddCards(m_pLeagueCup.get(), yellow, red);
        AddCards(m_pChampion.get(), yellow, red);
    } else {
        AddCards(m_pNationalCup.get(), yellow, red);
        AddCards(m_pFriendly.get(), yellow, red);
    }
    rec.yellowCards = (int16_t)yellow;
    rec.redCards = (int16_t)red;
}

void CBecomeLegend::SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info)
{
    IMatchRuler* c = GetCurTypeRuler();
    if (!c)
        return;
    c->SetCurMatchStatisticsInfo(info);
    const Books books = BooksOf(info.m_nTeamID[0], info.m_nTeamID[1]);
    if (books == Books::None)
        return;
    const uint16_t team = books == Books::Club ? m_nClubTeam : m_nNationalTeam;
    const int side = info.m_nTeamID[0] == team ? 0 : 1;
    std::vector<PlayerGoalAssist>& list = books == Books::Club ? m_clubPlayers : m_nationalPlayers;
    for (const TeamGoalInfo& g : info.m_Goals[side])
        for (PlayerGoalAssist& p : list) {
            const uint16_t id = p.playerId;  // a copy: the row is packed
            if (id == g.m_nAssist) {
                ++p.assists;
                if (id == kHeroId) {
                    BaLHeroStatistic& hero = books == Books::Club ? CurHeroClubStats() : CurHeroNationalStats();
                    ++hero.assists;
                    ++m_lastMatch.assists;
                }
            }
            if (id == g.m_nScorer) {
                ++p.goals;
                if (id == kHeroId) {
                    BaLHeroStatistic& hero = books == Books::Club ? CurHeroClubStats() : CurHeroNationalStats();
                    ++hero.goals;
                    ++m_lastMatch.goals;
                }
            }
        }
}

void CBecomeLegend::SetPlayerScore(const std::vector<uint16_t>& scores, bool national)
{
    if (!GetCurTypeRuler())
        return;
    CComposeMatchRuler::SetPlayerScore(scores, national);
    std::vector<PlayerGoalAssist>& list = national ? m_nationalPlayers : m_clubPlayers;
    uint16_t& count = national ? m_nNationalRatingCount : m_nClubRatingCount;
    const size_t start = IsHomeTeam() ? 0 : (size_t)CMatchRuler::kSquadListSize;
    const unsigned k = count;
    for (size_t i = 0; i < list.size(); ++i) {
        const unsigned old = list[i].score;
        // A list of 31 (the squad and the hero) of the away side runs one
        // past the report's 60 scores: that row keeps its average.
        const unsigned s = start + i < scores.size() ? scores[start + i] : old;
        list[i].score = (uint16_t)((old * k + s) / (k + 1));
    }
    count = (uint16_t)(count + 1);
}

// Seasons.

TeamSortItemEx CBecomeLegend::GetYearRecrods(int s) const
{
    if (s < 0 || s >= (int)m_clubYears.size())
        return TeamSortItemEx::New(kNone);
    return m_clubYears[(size_t)s];
}

TeamSortItemEx CBecomeLegend::GetYearRecrodsNational(int s) const
{
    if (s < 0 || s >= (int)m_nationalYears.size())
        return TeamSortItemEx::New(kNone);
    return m_nationalYears[(size_t)s];
}

BaLHeroStatistic* CBecomeLegend::GetYearHeroRecrodsClub(int s)
{
    return s >= 0 && s < (int)m_heroClubStats.size() ? &m_heroClubStats[(size_t)s] : nullptr;
}

BaLHeroStatistic* CBecomeLegend::GetYearHeroRecrodsNational(int s)
{
    return s >= 0 && s < (int)m_heroNationalStats.size() ? &m_heroNationalStats[(size_t)s] : nullptr;
}

std::vector<PlayerGoalAssist>* CBecomeLegend::GetPlayerYearRecordClub(int s)
{
    if (s == GetCurYearSlot())
        return &m_clubPlayers;
    return s >= 0 && s < (int)m_clubPlayerYears.size() ? &m_clubPlayerYears[(size_t)s] : nullptr;
}

std::vector<PlayerGoalAssist>* CBecomeLegend::GetPlayerYearRecordNational(int s)
{
    if (s == GetCurYearSlot())
        return &m_nationalPlayers;
    return s >= 0 && s < (int)m_nationalPlayerYears.size() ? &m_nationalPlayerYears[(size_t)s] : nullptr;
}

// Man of the match.

void CBecomeLegend::SetManOfMatch(bool b)
{
    m_bManOfMatch = b ? 1 : 0;
    if (!b)
        return;
    CTournament* store = CTournament::GetTournament();
    if (!store || store->GetTrophyInfo(kManOfMatchTrophy).won)
        return;
    const IMatchRuler* c = GetCurTypeRuler();
    if (!c)
        c = this;
    STrophyInfo info;
    info.won = 1;
    info.teamId = c->GetMyTeamId();
    info.matchLength = (uint8_t)c->GetTimeType();
    info.difficulty = (uint8_t)c->GetDifficult();
    store->SetTrophy(kManOfMatchTrophy, info);
}

// Best eleven and player of the season.

// The league's players, best rated first. A sorted copy: sorting the
// league's own list would reorder what its record saves, and the best
// eleven is rebuilt while a career is loaded.
std::vector<PlayerGoalAssist> CBecomeLegend::LeagueByScore() const
{
    std::vector<PlayerGoalAssist> list = m_pLeagueRuler->GetPlayerList();
    std::stable_sort(list.begin(), list.end(), PlayerGoalAssist::ScoreComp);
    return list;
}

void CBecomeLegend::GenBest11()
{
    std::vector<Best11Info> eleven((size_t)kBest11Size);
    int placed[4] = {0, 0, 0, 0};
    int total = 0;
    const std::vector<PlayerGoalAssist> list = LeagueByScore();
    for (size_t i = 0; i < list.size() && total < kBest11Size; ++i) {
        const uint16_t id = list[i].playerId;
        const CPlayerInfo* p = BookPlayer(id);
        const int flags = p->PositionFlags();
        for (int l = 0; l < 4; ++l) {
            const Best11Line& line = kBest11Lines[l];
            if (!(flags & line.mask) || placed[l] >= line.size)
                continue;
            Best11Info& slot = eleven[(size_t)(line.first + placed[l])];
            slot.teamId = p->CurTeam();
            slot.playerId = id;
            slot.positions = (uint16_t)flags;
            ++placed[l];
            ++total;
            break;
        }
    }
    m_best11 = eleven;
    if (m_prevBest11.size() != m_best11.size()) {
        m_prevBest11 = m_best11;
        m_bBest11Changed = 1;
        return;
    }
    for (size_t i = 0; i < m_best11.size(); ++i)
        if (m_prevBest11[i] != m_best11[i]) {
            m_prevBest11[i] = m_best11[i];
            m_bBest11Changed = 1;
        }
}

std::vector<Best11Info>& CBecomeLegend::GetBest11()
{
    if (m_best11.empty())
        GenBest11();
    return m_best11;
}

int CBecomeLegend::GetBestPlayer()
{
    GetBest11();
    if (!m_bBest11Changed)
        return m_nBestPlayer;
    int index = -1;
    for (size_t a = 0; a < m_best11.size(); ++a)
        if (m_best11[a].playerId == kHeroId) {
            index = (int)a;
            break;
        }
    if (index >= 0) {
        if (Math::Random(99) > 59)
            index = Math::Random(9);
    } else {
        const int v = Math::Random(99);
        index = 10;
        for (int k = 0; k < 10; ++k)
            if (v < kBestPlayerBounds[k]) {
                index = k;
                break;
            }
    }
    m_nBestPlayer = index;
    m_bBest11Changed = 0;
    return m_nBestPlayer;
}

// Promising youngsters of the league. Their age is the one the player
// screens show (the database's rule), so that nobody the screens call 23
// is listed and nobody they call 22 is missing.
void CBecomeLegend::InitPromisingYounger()
{
    m_promising.clear();
    const std::vector<PlayerGoalAssist> list = LeagueByScore();
    for (size_t i = 0; i < list.size() && m_promising.size() < (size_t)kPromisingCount; ++i) {
        const uint16_t id = list[i].playerId;
        const CPlayerInfo* p = BookPlayer(id);
        if (DatabaseAge(*p) >= kYoungAge)
            continue;
        PromisingYoungerInfo y;
        y.teamId = p->DbTeam();
        y.playerId = id;
        y.rating = list[i].GetRealScore();
        m_promising.push_back(y);
    }
}

// Leader lists.

void CBecomeLegend::GetPlayerSorted(std::vector<_OnePlayerScore>& out, CCalendar::MATCH_TYPE type, SORT_TYPE sort,
                                    int n)
{
    CMatchRuler* c = Component(type);
    if (!c)
        return;
    const std::vector<PlayerGoalAssist>& list = c->GetPlayerSorted(sort);
    const size_t count = n < 0 ? list.size() : std::min(list.size(), (size_t)n);
    for (size_t i = 0; i < count; ++i) {
        _OnePlayerScore s;
        s.playerId = list[i].playerId;
        s.value = (uint16_t)(sort == SORT_GOALS     ? list[i].goals
                             : sort == SORT_ASSISTS ? list[i].assists
                                                    : list[i].GetRealScore());
        out.push_back(s);
    }
}

// The season's titles and awards.

std::vector<SeasonResultInfo> CBecomeLegend::GetResultInfos()
{
    std::vector<SeasonResultInfo> out;
    std::vector<CMatchRuler*> parts = {m_pLeagueRuler.get(), m_pLeagueCup.get(), m_pChampion.get()};
    if (m_hero.m_bNationalPlayer)
        parts.push_back(m_pNationalCup.get());
    for (CMatchRuler* c : parts) {
        const std::vector<SeasonResultInfo> more = c->GetResultInfos();
        out.insert(out.end(), more.begin(), more.end());
    }
    // Only the hero's personal awards count in his career.
    out.erase(std::remove_if(out.begin(), out.end(),
                             [](const SeasonResultInfo& r) {
                                 return r.kind >= kWorldPlayerKind && r.kind <= kLastPlayerAwardKind &&
                                        r.playerId != kHeroId;
                             }),
              out.end());
    if (out.size() >= 2) {
        bool champion = false, leader = false;
        for (const SeasonResultInfo& r : out) {
            champion = champion || r.kind == kChampionCupType;
            leader = leader || r.kind == kGoldenBootKind || r.kind == kAssistLeaderKind;
        }
        if (champion && leader) {
            CTournament* store = CTournament::GetTournament();
            if (store && !store->GetTrophyInfo(kWorldPlayerTrophy).won) {
                STrophyInfo info;
                info.won = 1;
                info.teamId = m_nClubTeam;
                info.matchLength = (uint8_t)GetTimeType();
                info.difficulty = (uint8_t)GetDifficult();
                store->SetTrophy(kWorldPlayerTrophy, info);
            }
            SeasonResultInfo award;
            award.kind = kWorldPlayerKind;
            award.competition = kWorldPlayerKind;
            award.teamId = m_nClubTeam;
            award.playerId = kHeroId;
            out.push_back(award);
        }
    }
    for (SeasonResultInfo& r : out)
        r.unused = m_nSeasonIndex;
    return out;
}

bool CBecomeLegend::CheckWorldPlayer()
{
    const std::vector<SeasonResultInfo> all = GetResultInfos();
    return std::any_of(all.begin(), all.end(), [](const SeasonResultInfo& r) { return r.kind == kWorldPlayerKind; });
}

bool CBecomeLegend::CheckGoldenGlobe()
{
    const std::vector<SeasonResultInfo> all = GetResultInfos();
    return std::any_of(all.begin(), all.end(), [](const SeasonResultInfo& r) { return r.kind == kMostValuableKind; });
}

// The season's calendar for the calendar screen.

std::vector<CalendarItem> CBecomeLegend::GetCalendarItems()
{
    std::vector<CalendarItem> items;
    items.reserve(CCalendar::kMatchDays);
    const int callUp = 2 * m_callUpDate.week + (int)m_callUpDate.day;
    for (int i = 0; i < CCalendar::kMatchDays; ++i) {
        const MatchDate date(i / 2, (MATCH_DAY)(i % 2));
        CalendarItem item;
        item.m_nType = GetCalendarType(date);
        CMatchRuler* c = m_calendar.HasMatch(date) ? Component(item.m_nType) : nullptr;
        if (c) {
            const int n = GetMatchRound(date);
            item.m_result = c->GetMyMatchResult(n);
            const bool out = c->IsGameOver() && !c->IsWin();
            switch (item.m_nType) {
            case CCalendar::MATCH_LEAGUE: {
                std::vector<uint16_t>& opponents = GetMyOpponentList();
                if (n >= 0 && n < (int)opponents.size())
                    item.m_nOpponent = opponents[(size_t)n];
                item.m_bTakePart = 1;
                break;
            }
            case CCalendar::MATCH_LEAGUE_CUP:
            case CCalendar::MATCH_CHAMPION_CUP:
                item.m_bTakePart = 1;
                item.m_bOut = out ? 1 : 0;
                break;
            case CCalendar::MATCH_FRIENDLY:
                item.m_bTakePart = callUp < i ? 1 : 0;
                break;
            case CCalendar::MATCH_NATIONAL_CUP:
                item.m_bTakePart = callUp < i ? 1 : 0;
                item.m_bOut = out ? 1 : 0;
                break;
            default:
                break;
            }
        }
        items.push_back(item);
    }
    return items;
}

// The hub's comment on the last match: six per goal count (three or more
// share the last six), within them playing before sitting out and a win
// before a draw or loss.
int CBecomeLegend::GetMatchCommentIndex()
{
    m_lastMatch.goals = std::min(m_lastMatch.goals, 3);
    m_lastMatch.assists = std::min(m_lastMatch.assists, 3);
    const int goals = std::max(m_lastMatch.goals, 0);
    const int index = (m_lastMatch.notWon ? 1 : 0) + 2 * (m_lastMatch.satOut ? 1 : 0) + 6 * goals;
    return BaLComments[index];
}

// The hero after a match.

int CBecomeLegend::GrowthPointsForRating(int rating)
{
    if (rating < 600)
        return 20;
    if (rating < 650)
        return 25;
    if (rating < 700)
        return 30;
    if (rating < 750)
        return 50;
    if (rating < 800)
        return 60;
    return 80;
}

bool CBecomeLegend::IsNationalMatchDay() const
{
    const CCalendar::MATCH_TYPE type = GetCurMatchType();
    return type == CCalendar::MATCH_FRIENDLY || type == CCalendar::MATCH_NATIONAL_CUP;
}

void CBecomeLegend::UpdateHeroAfterMatch(const MatchResult& result, const std::vector<uint16_t>& ratings,
                                         const std::vector<PlayerCardsInjuryInfo>& cards, bool national)
{
    const int team = national ? m_nNationalTeam : m_nClubTeam;
    const int side = result.m_nTeamID[1] == team ? 1 : 0;
    const int slot = national ? m_hero.m_nNationalSlot : m_hero.m_nClubSlot;
    const size_t at = (size_t)(side * CMatchRuler::kSquadListSize + slot);
    // The slot comes from the save file: a rating outside the list counts
    // as none.
    const int rating = at < ratings.size() ? ratings[at] : 0;
    m_lastMatch.score = rating;
    m_hero.m_nGrowthPoints += GrowthPointsForRating(rating);
    (national ? m_hero.m_nNationalScoreSum : m_hero.m_nClubScoreSum) += rating;

    int average = 0;
    for (const PlayerGoalAssist& p : national ? m_nationalPlayers : m_clubPlayers)
        if (p.playerId == kHeroId)
            average = p.GetRealScore();
    (national ? m_hero.m_nNationalAverage : m_hero.m_nClubAverage) = average;
    const int season = GetCurYearSlot();
    BaLHeroStatistic* record = national ? GetYearHeroRecrodsNational(season) : GetYearHeroRecrodsClub(season);
    const PlayerCardsInjuryInfo card = at < cards.size() ? cards[at] : PlayerCardsInjuryInfo();
    if (record) {
        record->rating = average;
        record->redCards += card.m_bRedCard ? 1 : 0;
        record->yellowCards += card.m_nYellowCards;
    }

    SetManOfMatch(false);
    std::vector<uint16_t> sorted(ratings);
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty() && sorted.back() <= rating) {
        if (record)
            ++record->manOfMatch;
        SetManOfMatch(true);
    }

    const bool inLineup = (national ? m_hero.m_bInNationalLineup : m_hero.m_bInClubLineup) != 0;
    const bool sentOff = card.m_bRedCard != 0 || card.m_nYellowCards >= 2;
    if (!inLineup && average > 61 && !sentOff)
        if (CTournament* store = CTournament::GetTournament()) {
            const int joined = store->BaLHeroJoinMainLineup(national);
            (national ? m_hero.m_nNationalSlot : m_hero.m_nClubSlot) = (uint8_t)joined;
        }
}
