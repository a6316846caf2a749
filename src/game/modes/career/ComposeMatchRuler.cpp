/*
 * Lets a career act as one ruler by passing each question about the day's match to the component
 * that GetCurTypeRuler returns, with a neutral answer when it returns null. The ranking and the
 * opponent list go to the league component instead, whatever the day. StepMatchDay moves the
 * current date, and with it the component that answers from then on. IsMyMatchPending tells a
 * career whether the user still has to play before that step; StepMatchDay doesn't check it
 * itself.
 */
#include "src/game/modes/career/ComposeMatchRuler.h"

#include <utility>

#include "src/game/modes/rulers/LeagueRuler.h"

// The date starts at (0, 0) with no calendar table and no league, so every day reads as empty
// until the career selects a grade. Constructor and destructor are defined in this file because
// the unique_ptr member needs the complete CLeagueRuler type to delete it.
CComposeMatchRuler::CComposeMatchRuler()
    : m_nTimeType(0),
      m_nDifficult(0),
      m_nSeasonIndex(0),
      m_bGradeB(false),
      m_nLeagueCLType(0),
      m_nBallType(0),
      m_bAutoSave(true),
      m_strategy()
{
}

// The career releases its components before this runs; a league component
// still held is released with the base.
CComposeMatchRuler::~CComposeMatchRuler() = default;

std::vector<MatchResult>& CComposeMatchRuler::NoResults()
{
    // One vector backs all the empty result lists, so a reference obtained earlier sees this clear
    // as well.
    m_noResults.clear();
    return m_noResults;
}

std::vector<MatchResult>& CComposeMatchRuler::GetCurRoundMatchResults()
{
    return NoResults();
}

std::vector<MatchResult>& CComposeMatchRuler::GetLastRoundMatchResults()
{
    return NoResults();
}

std::vector<PlayerGoalAssist>& CComposeMatchRuler::GetPlayerSorted(SORT_TYPE)
{
    m_noPlayers.clear();
    return m_noPlayers;
}

std::vector<TeamSortItem>& CComposeMatchRuler::GetTeamSorted()
{
    m_noTeams.clear();
    return m_noTeams;
}

// The round is ignored. IsMyMatchPending therefore asks the day's component, as this answer would
// never show a scheduled match.
MatchResult CComposeMatchRuler::GetMyMatchResult(int)
{
    MatchResult none;
    none.m_nTeamID[0] = none.m_nTeamID[1] = 0xFFFF;
    none.m_nGoals[0] = none.m_nGoals[1] = 0xFFFF;
    return none;
}

// Forwarded to the component of the current match day. On a day without
// one they answer like the base's fixed answers (empty, 0, false, null).

std::vector<MatchResult>& CComposeMatchRuler::GetRoundMatchResults(int round)
{
    // The pointer is fetched once and kept, so the null test and the call use the same component.
    // The round is passed unchanged and counts in that component's own rounds.
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetRoundMatchResults(round);
    return NoResults();
}

void CComposeMatchRuler::SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report)
{
    // Without a component the report is dropped and left unmodified.
    if (IMatchRuler* ruler = GetCurTypeRuler())
        ruler->SetCurPlayerCardsInjurInfo(report);
}

std::vector<PlayerCardsInjuryInfo>& CComposeMatchRuler::GetMyPlayerCardsInjurInfo()
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetMyPlayerCardsInjurInfo();
    m_noCards.clear();
    return m_noCards;
}

int CComposeMatchRuler::GetMatchType() const
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetMatchType();
    return 0;
}

bool CComposeMatchRuler::IsDraw(const MatchResult& result)
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->IsDraw(result);
    return false;
}

std::vector<uint8_t> CComposeMatchRuler::GetBanInfos()
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetBanInfos();
    return {};
}

// Without a component the career's own competition: its national league.
int CComposeMatchRuler::GetCLType()
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetCLType();
    return m_nLeagueCLType;
}

TeamSortItem* CComposeMatchRuler::GetMyTeamItem()
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetMyTeamItem();
    return nullptr;
}

void CComposeMatchRuler::SetPlayerScore(const std::vector<uint16_t>& ratings, bool flag)
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        ruler->SetPlayerScore(ratings, flag);
}

std::vector<PlayerGoalAssist> CComposeMatchRuler::GetTeamPlayerInfo(uint16_t team)
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetTeamPlayerInfo(team);
    return {};
}

int CComposeMatchRuler::GetTeamRanking(uint16_t team)
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GetTeamRanking(team);
    // Here 0 means no component plays today, whereas GetRankingRound answers -1 when there is no
    // league.
    return 0;
}

int CComposeMatchRuler::GroupEndRound()
{
    if (IMatchRuler* ruler = GetCurTypeRuler())
        return ruler->GroupEndRound();
    return 0;
}

// The league whatever the day.

int CComposeMatchRuler::GetRankingRound(uint16_t team)
{
    if (m_pLeagueRuler)
        return m_pLeagueRuler->GetRankingRound(team);
    return -1;
}

std::vector<uint16_t>& CComposeMatchRuler::GetMyOpponentList()
{
    // The league's reference is passed straight through, not a copy, so it shouldn't be kept past
    // the release of the league component.
    if (m_pLeagueRuler)
        return m_pLeagueRuler->GetMyOpponentList();
    m_noOpponents.clear();
    return m_noOpponents;
}

// Moving through the season.

bool CComposeMatchRuler::IsMyMatchPending()
{
    IMatchRuler* ruler = GetCurTypeRuler();
    if (!ruler)
        return false;
    // The round comes from the career's GetCurRound, not from the component, so the two must agree
    // on the current day.
    const MatchResult m = ruler->GetMyMatchResult(GetCurRound());
    const uint16_t none = 0xFFFF;
    // Teams 12 and 7 with both goals 0xFFFF are pending. Once the score is 2-0 they are not, and a
    // result with all four fields 0xFFFF means the user has no match in this round.
    return m.m_nTeamID[0] != none && m.m_nTeamID[1] != none && m.m_nGoals[0] == none && m.m_nGoals[1] == none;
}

bool CComposeMatchRuler::StepMatchDay()
{
    const MatchDate last(CCalendar::kWeeks - 1, MATCH_DAY_SECOND);
    // Compares by index, so (51, 1) at 103 stops here, and so would any date beyond it, such as
    // (52, 0) at 104.
    if (!(m_curDate < last))
        return false;
    // From (10, 0) the steps lead to (10, 1) and then (11, 0). Empty days are not skipped.
    if (m_curDate.day == MATCH_DAY_FIRST)
        m_curDate.day = MATCH_DAY_SECOND;
    else
        m_curDate = MatchDate(m_curDate.week + 1, MATCH_DAY_FIRST);
    return true;
}

// Every field that makes up the career's state in this base has to be listed here, or a loaded
// career would keep the old value. The backing vectors of the empty lists are left out because
// they are cleared before each use.
void CComposeMatchRuler::SwapComposeFields(CComposeMatchRuler& o)
{
    std::swap(m_nTimeType, o.m_nTimeType);
    std::swap(m_nDifficult, o.m_nDifficult);
    // Swapping the pointers exchanges ownership, so neither league is copied or destroyed; the
    // previous one now belongs to the other career.
    std::swap(m_pLeagueRuler, o.m_pLeagueRuler);
    // The calendar holds just a pointer to a static table, so it stays valid after the other
    // career is gone.
    std::swap(m_calendar, o.m_calendar);
    std::swap(m_curDate, o.m_curDate);
    std::swap(m_nSeasonIndex, o.m_nSeasonIndex);
    std::swap(m_bGradeB, o.m_bGradeB);
    std::swap(m_nLeagueCLType, o.m_nLeagueCLType);
    std::swap(m_nBallType, o.m_nBallType);
    std::swap(m_bAutoSave, o.m_bAutoSave);
    std::swap(m_strategy, o.m_strategy);
}
