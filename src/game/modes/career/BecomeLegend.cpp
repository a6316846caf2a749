// The one-player career's season.
#include "src/game/modes/career/BecomeLegend.h"

#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"

const uint16_t CBecomeLegend::ArgentinaGradeBTeamSet[12] = {357, 345, 353, 352, 323, 336, 340, 328, 327, 324, 325, 326};
const uint16_t CBecomeLegend::BrazilGradeBTeamSet[12] = {357, 345, 353, 352, 315, 307, 308, 321, 303, 313, 314, 310};
const uint16_t CBecomeLegend::AmericanGradeBTeamSet[16] = {315, 307, 308, 321, 303, 313, 314, 310,
                                                          323, 336, 340, 328, 327, 324, 325, 326};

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
}

CBecomeLegend::~CBecomeLegend()
{
    m_pLeagueRuler.reset();
    m_pLeagueCup.reset();
    m_pChampion.reset();
    m_pFriendly.reset();
    m_pNationalCup.reset();
}

// TODO(season): everything below is a placeholder until the season lands.
std::vector<MatchResult>& CBecomeLegend::GetCurRoundMatchResults() { return NoResults(); }
uint32_t CBecomeLegend::GetCurMatch() { return 0; }
bool CBecomeLegend::HasMatch() { return false; }
void CBecomeLegend::InitTeams(uint16_t, int) {}
void CBecomeLegend::GotoNextRound() {}
void CBecomeLegend::IncRound() {}
void CBecomeLegend::SetTimeType(MATCHLENGTH_TYPE type) { CComposeMatchRuler::SetTimeType(type); }
void CBecomeLegend::SetDifficult(MATCH_DIFFICULTY difficulty) { CComposeMatchRuler::SetDifficult(difficulty); }
void CBecomeLegend::SetBallType(char ball) { m_nBallType = ball; }
void CBecomeLegend::SetAutoSave(bool on) { m_bAutoSave = on; }
uint16_t CBecomeLegend::GetCurRound() { return 0; }
bool CBecomeLegend::IsHomeTeam() { return true; }
std::vector<MoraleEnergy>& CBecomeLegend::GetCpuMoraleEnergy() { return m_noMorale; }
std::vector<MoraleEnergy>& CBecomeLegend::GetMyMoraleEnergy() { return m_noMorale; }
int CBecomeLegend::GetWeather() { return 0; }
int CBecomeLegend::GetDayNight() { return 0; }
void CBecomeLegend::InitNextYear() {}
IMatchRuler* CBecomeLegend::GetTypeRuler(CCalendar::MATCH_TYPE) const { return nullptr; }
bool CBecomeLegend::GoToNextMatchDay() { return false; }
bool CBecomeLegend::HasMyMatch() { return false; }
CCalendar::MATCH_TYPE CBecomeLegend::GetCalendarType(MatchDate date) const { return m_calendar.GetMatch(date); }
IMatchRuler* CBecomeLegend::GetCurTypeRuler() const { return nullptr; }
uint16_t CBecomeLegend::GetMyNationalTeamId() const { return m_hero.m_nNationalTeam; }
std::vector<MoraleEnergy>* CBecomeLegend::GetSlotMorale(int) { return nullptr; }
std::vector<PlayerCardsInjuryInfo>* CBecomeLegend::GetSlotCards(int) { return nullptr; }
void CBecomeLegend::Init(int, unsigned short) {}
int CBecomeLegend::GetCurRoundMatchCount() { return 0; }
std::vector<MatchResult>& CBecomeLegend::GetCurRoundMatchResults(CCalendar::MATCH_TYPE) { return NoResults(); }
int CBecomeLegend::GetTeamCount(CCalendar::MATCH_TYPE) { return 0; }
std::vector<TeamSortItem>& CBecomeLegend::GetTeamSorted(CCalendar::MATCH_TYPE) { return m_noTeams; }
bool CBecomeLegend::IsGrouped(CCalendar::MATCH_TYPE) { return false; }
void CBecomeLegend::GetGradeATeam(int, std::vector<unsigned short>&) {}
void CBecomeLegend::GetGradeBTeam(int, std::vector<unsigned short>&) {}
void CBecomeLegend::GetGradeABTeamsAtOnce(int, std::vector<unsigned short>&, std::vector<unsigned short>&) {}
void CBecomeLegend::InitFirstYearChampionTeams() {}
void CBecomeLegend::InitNextYearChampionTeams() {}
int CBecomeLegend::GetCurYearSlot() const { return 0; }
CMatchRuler* CBecomeLegend::Component(CCalendar::MATCH_TYPE) const { return nullptr; }
TeamSortItemEx& CBecomeLegend::CurClubYear()
{
    if (m_clubYears.empty())
        m_clubYears.push_back(TeamSortItemEx::New(m_nClubTeam));
    return m_clubYears.back();
}
TeamSortItemEx& CBecomeLegend::CurNationalYear()
{
    if (m_nationalYears.empty())
        m_nationalYears.push_back(TeamSortItemEx::New(m_nNationalTeam));
    return m_nationalYears.back();
}
BaLHeroStatistic& CBecomeLegend::CurHeroClubStats()
{
    if (m_heroClubStats.empty())
        m_heroClubStats.push_back(BaLHeroStatistic::New(m_nClubTeam, m_nNationalTeam));
    return m_heroClubStats.back();
}
BaLHeroStatistic& CBecomeLegend::CurHeroNationalStats()
{
    if (m_heroNationalStats.empty())
        m_heroNationalStats.push_back(BaLHeroStatistic::New(m_nClubTeam, m_nNationalTeam));
    return m_heroNationalStats.back();
}
