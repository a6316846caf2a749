// The team manager's match clock, periods and end of match.
#include "src/game/ai/match/TeamManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "src/game/ai/Device.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/FormationPositions.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachCommand.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/RefereePoolCard.h"
#include "src/game/ai/officials/RefereePoolCorner.h"
#include "src/game/ai/officials/RefereePoolDecision.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/officials/RefereePoolFreeKick.h"
#include "src/game/ai/officials/RefereePoolGoalKick.h"
#include "src/game/ai/officials/RefereePoolHalfEnd.h"
#include "src/game/ai/officials/RefereePoolInteraction.h"
#include "src/game/ai/officials/RefereePoolKickOff.h"
#include "src/game/ai/officials/RefereePoolNormal.h"
#include "src/game/ai/officials/RefereePoolPenalty.h"
#include "src/game/ai/officials/RefereePoolReposition.h"
#include "src/game/ai/officials/RefereePoolSubstitution.h"
#include "src/game/ai/officials/RefereePoolThrowIn.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/modes/Tournament.h"

#include "src/game/ai/match/TeamManagerHelpers.h"

using namespace team_manager_helpers;

// ---- clock, periods and end of match --------------------------------------------------------

void CTeamManager::UpdateMatchTime()
{
    _TeamShareStatus& s = m_ShareStatus;
    // The clock stands still in a stoppage and in the shoot-out; only normal play moves it.
    if (s.m_eMatchState != MATCH_STATE_NORMAL || s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT ||
        GetAIType() != AI_TYPE_NORMAL)
        return;
    const int step = m_pDevice ? m_pDevice->GetClockStep() : 120;
    s.m_uMatchTime += ClockGain(step, MatchHost()->GetTickTimeOffset());
    const int p = s.m_nPeriod;
    // Periods 1 to 4 index the table from 0. For another period the end is 0, so the early return
    // below is not taken.
    const uint32_t end = (p >= 1 && p <= 4) ? kPeriodEndMinute[p - 1] * kClockPerMinute : 0;
    if (s.m_uMatchTime < end)
        return;
    // This runs on each tick past the regular end and stores its result back, so RoundAddedTime
    // must leave an already rounded value unchanged.
    s.m_nAddedTime = RoundAddedTime(s.m_nAddedTime);
    if (VarsManager::getVar(kVarForceEnd) != 0 || s.m_uMatchTime >= end + (uint32_t)s.m_nAddedTime) {
        // EnterHalfTime may hold the whistle back for many ticks, so the clock is pinned to the
        // limit each time. With an end of 540000 and 24000 added, 564120 goes back to 564000. A
        // forced end moves the clock forward to the same value.
        s.m_uMatchTime = end + (uint32_t)s.m_nAddedTime;
        EnterHalfTime();
    }
}

// Decides whether the whistle may go now. UpdateMatchTime calls it again on each tick after time
// is up, and m_PeriodEndWait gathers standing time and ball movement between the calls until one
// of them is enough.
void CTeamManager::EnterHalfTime()
{
    _TeamShareStatus& s = m_ShareStatus;
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();
    // With the ball in the middle band in normal play the whistle goes at once; otherwise the
    // attack is given time to finish.
    bool end = ball.x >= -kWhistleMiddleX && ball.x <= kWhistleMiddleX && s.m_eMatchState == MATCH_STATE_NORMAL;
    if (!end) {
        CTeam& attacking = m_Team[0].m_sTeamState == -1 ? m_Team[1] : m_Team[0];
        const int threat = attacking.GetThreatenFromPoint(attacking.m_bSide != 0, ball, 1);
        // Standing time builds up only while the owner waits, and starts again when he does
        // anything else. With no owner it keeps its value.
        if (CPlayer* owner = s.m_pBallOwner) {
            if (owner->m_Move.m_nState == PLAYER_STATE_WAIT)
                m_PeriodEndWait.m_nStandingMs += MatchHost()->GetTickTimeOffset();
            else
                m_PeriodEndWait.m_nStandingMs = 0;
        }
        // The ball's movement counts only on ticks where the threat value fell since the last one.
        // The sum is not cleared when the threat rises again.
        if (threat < m_PeriodEndWait.m_nLastThreat && m_pFootBall) {
            const _FootBallStatus& b = m_pFootBall->m_Status;
            const M3DXVector3 moved(b.m_Position.x - b.m_PrevPosition.x, b.m_Position.y - b.m_PrevPosition.y,
                                    b.m_Position.z - b.m_PrevPosition.z);
            m_PeriodEndWait.m_nStallDistance += moved.Length();
        }
        m_PeriodEndWait.m_nLastThreat = threat;
        end = m_PeriodEndWait.m_nStandingMs >= kWhistleStandingMs ||
              m_PeriodEndWait.m_nStallDistance >= kWhistleStallDistance;
    }
    if (!end)
        return;
    SetMatchState(MATCH_STATE_HALF_END, &m_Team[0], -1, -1);
    // The totals are cleared after the whistle; otherwise the next period's end would start with
    // this one's waiting time.
    m_PeriodEndWait = _PeriodEndWait();
}

// True while the clock is still below the period's limit: in the first half 503999 gives true and
// 504000 false. Periods after the second half give false.
bool CTeamManager::CheckExtraTime()
{
    const _TeamShareStatus& s = m_ShareStatus;
    if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF)
        return s.m_uMatchTime < 504000;
    if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF)
        return s.m_uMatchTime < 1044000;
    return false;
}

signed char CTeamManager::CanEndMatch()
{
    const _TeamShareStatus& s = m_ShareStatus;
    // A lost history challenge ends the match in whatever period it is.
    if (MatchHost()->m_flags.historyChallenge && IsHistoryChallengeLose())
        return 1;
    // A competition's own draw rule is the plain level score until the
    // competitions give theirs.
    const bool level = m_Team[0].m_iGoals == m_Team[1].m_iGoals;
    const bool competition = InTournament();
    const _NewMatchInfo* info = MatchInfo();
    const int rule = info ? info->m_nExtraTimeRule : 0;
    const bool shootOut = s.m_bShootOutRule != 0;
    switch (s.m_nPeriod) {
    case MATCH_PERIOD_FIRST_HALF:
        return 0;
    case MATCH_PERIOD_SECOND_HALF:
        // In a competition without extra time the match ends here even when level; with an extra
        // time rule it goes on only when level.
        if (competition)
            return rule == 0 ? 1 : !level;
        // With rule 0 and the shoot-out rule on, 2-1 ends the match, while 1-1 returns 0 and
        // ContinueMatch goes to penalties.
        return (rule == 0 && !shootOut) ? 1 : !level;
    case MATCH_PERIOD_EXTRA_FIRST:
        // The first extra period can end the match only under rules 2 and 3, and only with a team
        // ahead.
        return (rule == 2 || rule == 3) && !level;
    case MATCH_PERIOD_EXTRA_SECOND:
        if (competition)
            return !level;
        // A level score goes on only if a shoot-out can settle it.
        return !level || !shootOut;
    case MATCH_PERIOD_SHOOT_OUT:
        return 1;
    default:
        return 0;
    }
}

void CTeamManager::ContinueMatch()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const bool multiplayer = host->HasMultiPlayerManager();
    const bool client = multiplayer && !host->IsMultiPlayerHost();
    if (CanEndMatch()) {
        // The client does nothing at the end of the match; the host makes that change.
        if (!client)
            EndMatch();
        return;
    }
    const _NewMatchInfo* info = MatchInfo();
    const int rule = info ? info->m_nExtraTimeRule : 0;
    // CanEndMatch has already said no, so a match still going after the second extra period has
    // only the shoot-out left.
    if (s.m_nPeriod == MATCH_PERIOD_EXTRA_SECOND ||
        (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && s.m_bShootOutRule && !InTournament() && rule == 0)) {
        // Both phones set the period and clear the shoot-out figures, but only the host or a
        // single phone enters the penalty state. The client is given it.
        s.m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
        s.m_nShootOutKicks = 0;
        m_Figures[0].m_nShootOutGoals = 0;
        m_Figures[1].m_nShootOutGoals = 0;
        host->StopMatchMusic();
        if (!client)
            SetMatchState(MATCH_STATE_PENALTY, &m_Team[0], -1, -1);
        return;
    }
    if (!multiplayer) {
        SetMatchState(MATCH_STATE_HALF_TIME_REPLAY, nullptr, -1, -1);
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    } else {
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    }
}

void CTeamManager::EndMatch()
{
    IMatchHost* host = MatchHost();
    if (host->HasMultiPlayerManager() || host->m_flags.penaltyShootOutMode)
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    else
        SetMatchState(MATCH_STATE_HALF_TIME_REPLAY, nullptr, -1, -1);
}

void CTeamManager::ResumeAfterBreak()
{
    _TeamShareStatus& s = m_ShareStatus;
    // The players were stood down for the break: they take part again (the
    // break's match state made everybody unavailable), rested.
    if (m_pDevice)
        for (CTeam& team : m_Team)
            team.SetupPlayersAvailableStatus(m_pDevice->GetAIType(), m_pDevice->IsClient() ? 1 : 0);
    m_Team[0].m_bSide = m_Team[0].m_bSide ? 0 : 1;
    m_Team[1].m_bSide = m_Team[1].m_bSide ? 0 : 1;
    // This must run before the period is increased, so that the rest is worked out for the period
    // that has just ended.
    for (CTeam& team : m_Team)
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
            team.GetPlayer(slot)->RecoverFatigueAfterRest(s.m_nPeriod);
    ++s.m_nPeriod;
    // A decision left over from before the break must not carry into the new period.
    m_PendingDecision.m_eNextState = MATCH_STATE_NONE;
    m_PendingDecision.m_pTeam = nullptr;
    // The period is already the new one, so an even period goes to team 1 and an odd one to team
    // 0: 2 gives team 1, 3 gives team 0. The client stops short of this and waits for the host's
    // kick-off.
    if (!MatchHost()->HasMultiPlayerManager() || MatchHost()->IsMultiPlayerHost())
        SetMatchState(MATCH_STATE_KICK_OFF, s.m_nPeriod % 2 == 0 ? &m_Team[1] : &m_Team[0], 0, 0);
}
