// The one-player career's books: season summaries, the hero's statistics,
// the squads' figures, the best eleven, awards, calendar and comments.
#include "src/game/modes/career/BecomeLegend.h"

const int32_t CBecomeLegend::BaLComments[48] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                               16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
                                               32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47};

// TODO(books): placeholders until the books land.
void CBecomeLegend::SetCurMatchRecord(const MatchResult&) {}
void CBecomeLegend::SetCurMatchStatisticsInfo(const MatchStatisticsInfo&) {}
void CBecomeLegend::SetPlayerScore(const std::vector<uint16_t>&, bool) {}
std::vector<SeasonResultInfo> CBecomeLegend::GetResultInfos() { return {}; }
std::vector<CalendarItem> CBecomeLegend::GetCalendarItems() { return {}; }
TeamSortItemEx CBecomeLegend::GetYearRecrods(int) const { return TeamSortItemEx::New(0xFFFF); }
TeamSortItemEx CBecomeLegend::GetYearRecrodsNational(int) const { return TeamSortItemEx::New(0xFFFF); }
BaLHeroStatistic* CBecomeLegend::GetYearHeroRecrodsClub(int) { return nullptr; }
BaLHeroStatistic* CBecomeLegend::GetYearHeroRecrodsNational(int) { return nullptr; }
std::vector<PlayerGoalAssist>* CBecomeLegend::GetPlayerYearRecordClub(int) { return nullptr; }
std::vector<PlayerGoalAssist>* CBecomeLegend::GetPlayerYearRecordNational(int) { return nullptr; }
void CBecomeLegend::SetManOfMatch(bool b) { m_bManOfMatch = b ? 1 : 0; }
void CBecomeLegend::GenBest11() {}
std::vector<Best11Info>& CBecomeLegend::GetBest11() { return m_best11; }
int CBecomeLegend::GetBestPlayer() { return m_nBestPlayer; }
void CBecomeLegend::InitPromisingYounger() {}
void CBecomeLegend::GetPlayerSorted(std::vector<_OnePlayerScore>&, CCalendar::MATCH_TYPE, SORT_TYPE, int) {}
bool CBecomeLegend::CheckWorldPlayer() { return false; }
bool CBecomeLegend::CheckGoldenGlobe() { return false; }
int CBecomeLegend::GetMatchCommentIndex() { return 0; }
