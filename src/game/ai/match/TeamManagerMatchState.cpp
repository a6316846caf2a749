// The team manager's match-state machine: open play, stoppages, decisions and restarts.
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

// ---- match-state machine --------------------------------------------------------------

void CTeamManager::SetMatchState(MATCH_STATE state, CTeam* side, int x, int z)
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    _NewMatchInfo* info = MatchInfo();

    // 1, 2.
    if (s.m_eMatchState == MATCH_STATE_DECISION && state == MATCH_STATE_NORMAL)
        return;
    // A repeated request for the current state still restarts this count, so the reset stands
    // before the equality test. The refused change from a decision to open play has already
    // returned and leaves the count running.
    s.m_nFramesSinceSetMatchState = 0;
    if (state == s.m_eMatchState)
        return;
    // 3.
    if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT &&
        (state == MATCH_STATE_GOAL || state == MATCH_STATE_GOAL_KICK || state == MATCH_STATE_CORNER))
        return;

    // 4. Before the change.
    const int p = m_Team[0].m_sTeamState == 1 ? 0 : 1;
    // The coach of the user's side reacts when the decision is taken, not when the restart it
    // leads to begins.
    if (state == MATCH_STATE_DECISION) {
        CoachCommand(CTRL_TEAM_GAMEPLAY(), COACH_COMMAND_REACT_TO_DECISION);
    } else if (state == MATCH_STATE_GOAL) {
        // Under extra-time rule 2 a goal in a period numbered above 2 ends the period. The nested
        // call makes the whole change to the half end, so this one must return at once or it would
        // overwrite that state with the goal.
        if (info && info->m_nExtraTimeRule == 2 && s.m_nPeriod > 2) {
            SetMatchState(MATCH_STATE_HALF_END, &m_Team[0], -1, -1);
            return;
        }
        // A lost challenge shows its panel and drops the change: the match state, the awarded side
        // and the restart point stay as they were.
        if (host->m_flags.historyChallenge && IsHistoryChallengeLose()) {
            host->ShowHistoryChallengeInfo();
            return;
        }
    }
    // Open play starts a possession stretch for side p, which is side 0 when its team state is 1
    // and side 1 otherwise.
    if (state == MATCH_STATE_NORMAL) {
        m_Figures[p].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
    } else if (state >= MATCH_STATE_GOAL && state <= MATCH_STATE_INJURY && s.m_nPeriod <= 4) {
        // Closes the stretch: booked at 12000 and stopped at 30000, it adds 18000. Both bookings
        // then move to the present time, so a second stoppage state right after this one adds
        // nothing for the same stretch.
        m_Figures[p].m_nPossessionTime += (int32_t)s.m_uMatchTime - m_Figures[p].m_nPossessionBooking;
        m_Figures[p].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
        m_Figures[1 - p].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
    }

    // 5. The old dead-ball phase closes.
    s.m_ePrevPlacementState = s.m_ePlacementState;
    // The closing must be announced while m_eMatchState still holds the old state, so that the
    // handlers see which dead ball is ending. Hence this step comes before the new state is
    // stored.
    s.m_ePlacementState = PLACEMENT_STATE_CLOSING;
    OnPlacementStateChange();

    // 6. A kick-off reached from another state gets its whistle and line
    // anew; a change to the kick-off made again from the kick-off does not.
    if (s.m_eMatchState != MATCH_STATE_KICK_OFF)
        m_bKickOffVoiceGiven = false;
    s.m_ePrevMatchState = s.m_eMatchState;
    // The state, awarded side, placement and restart point are all stored before step 7, because
    // the handlers there and the message to the client read them from the shared status instead of
    // taking them as arguments.
    s.m_eMatchState = state;
    s.m_pAwardedTeam = side;
    s.m_ePlacementState = PLACEMENT_STATE_ENTERED;
    s.m_pSetPieceTaker = nullptr;
    s.m_nRestartX = x;
    s.m_nRestartZ = z;
    MatchEventLog::MatchState(state, side == &m_Team[0] ? 0 : side == &m_Team[1] ? 1 : -1);
    // The eleven of each side who start the match.
    if (MatchEventLog::Enabled() && state == MATCH_STATE_KICK_OFF && s.m_ePrevMatchState != MATCH_STATE_KICK_OFF &&
        s.m_nPeriod == MATCH_PERIOD_FIRST_HALF && s.m_uMatchTime == 0)
        for (int i = 0; i < kSides; ++i)
            for (int k = 0; k < CTeam::kFieldPlayers && k < m_Team[i].GetSquadSize(); ++k)
                MatchEventLog::PlayerEvent(
                    "started", i,
                    (uint16_t)m_Team[i].m_SquadPlayers[m_Team[i].m_LineUp[k].squadRecord % CTeam::kSquadSize].PlayerID());

    // 7.
    OnMatchStateChange();
    // Comes after the handlers of step 7 and works from the stored state and the pending decision.
    OnMatchStateForSoundChange(z);

    // 8. The user's play-camera preset.
    if (CTournament* store = CTournament::GetTournament()) {
        // Set after step 7, whose kick-off and walk-out cases reset the camera. As it runs on each
        // completed change, a preset altered during play takes hold at the next one.
        if (m_pKXCamera) {
            const MainSetting& set = store->GetMainSetting();
            m_pKXCamera->SetCameraPlayMode(static_cast<CAMERA_PLAY_MODE>(
                (info && info->m_nControlMode == CONTROL_MODE_HERO) ? set.cameraModeMatch1 : set.cameraMode));
        }
    }

    // 9. The walk-out resets the sides' match figures.
    if (state == MATCH_STATE_ENTRANCE) {
        for (int i = 0; i < kSides; ++i) {
            m_Figures[i] = _MatchFigures();
            // Starting at 1 keeps the sum of both sides' possession above zero before any play has
            // been booked.
            m_Figures[i].m_nPossessionTime = 1;
            m_Figures[i].m_nPossessionBooking = 0;
            m_Figures[i].m_nShootOutGoals = -1;
            // With the count back at 0, RecordGoal also starts again at its first record and
            // overwrites those of the previous match.
            m_Team[i].m_iGoals = 0;
        }
    }

    // 10. The client of a two-phone match follows.
    if (host->IsMultiPlayerHost())
        SendMatchStateToClient();

    // 11. After the change.
    const bool decisionPending = m_PendingDecision.m_eNextState != MATCH_STATE_NONE;
    const int awarded = SideIndex(side);
    switch (state) {
    case MATCH_STATE_KICK_OFF:
        // Takes the added time of the period before off the clock: 540000 is 45 minutes of 12000
        // units, 1080000 is 90. A first half that ran to 564000, 47 minutes, is followed by a
        // second half starting at 45.
        if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && s.m_uMatchTime > 540000)
            s.m_uMatchTime = 540000;
        else if (s.m_nPeriod == MATCH_PERIOD_EXTRA_FIRST && s.m_uMatchTime > 1080000)
            s.m_uMatchTime = 1080000;
        s.m_nAddedTime = 0;
        break;
    case MATCH_STATE_THROW_IN:
        // With a decision pending, the decision case below has already made this roll for the
        // throw-in, so a second one could repeat the line.
        if (!decisionPending && Math::PresentationRandom(100) <= 24)
            host->PlayMatchStream(STREAM_RESTART);
        s.m_nCommentEvent = COMMENT_THROW_IN;
        break;
    case MATCH_STATE_GOAL_KICK:
        s.m_nCommentEvent = COMMENT_GOAL_KICK;
        break;
    case MATCH_STATE_CORNER:
        // The decision case plays no line for a corner, so this roll needs no test for a pending
        // decision.
        if (Math::PresentationRandom(100) <= 24)
            host->PlayMatchStream(STREAM_RESTART);
        // Counted when the corner state is entered, so a corner that is only pending is not yet in
        // the figures.
        if (awarded >= 0)
            ++m_Figures[awarded].m_nCorners;
        s.m_nCommentEvent = COMMENT_CORNER;
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        OffsideSpotTest(side, x, z);
        s.m_nCommentEvent = COMMENT_OFFSIDE;
        // OnMatchStateForSoundChange whistles for an offside that passes through a decision; this
        // whistle serves matches without stoppage scenes.
        if (!info || !info->m_bStoppageScenes)
            host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        OffsideSpotTest(side, x, z);
        break;
    case MATCH_STATE_PENALTY:
        // A penalty that came through a decision was handled by the decision case. A second call
        // would count it twice in the figures.
        if (!decisionPending)
            PenaltyCommentary(side);
        break;
    case MATCH_STATE_HALF_END:
        if (CanEndMatch()) {
            s.m_nCommentEvent = COMMENT_MATCH_OVER;
        } else {
            switch (s.m_nPeriod) {
            // The event announcing extra time or penalties needs extra-time rule 0, the shoot-out
            // rule and a match outside a tournament; otherwise the second half's end gets the
            // event for a match that goes on.
            case MATCH_PERIOD_SECOND_HALF:
                s.m_nCommentEvent = (info && info->m_nExtraTimeRule == 0 && s.m_bShootOutRule && !InTournament())
                                        ? COMMENT_TO_EXTRA_OR_PENALTIES
                                        : COMMENT_SECOND_HALF_END_GOES_ON;
                break;
            case MATCH_PERIOD_EXTRA_SECOND:
                s.m_nCommentEvent = COMMENT_TO_EXTRA_OR_PENALTIES;
                break;
            default:
                s.m_nCommentEvent = COMMENT_PERIOD_END_GOES_ON;
                break;
            }
        }
        break;
    case MATCH_STATE_DECISION:
        // The commentary is chosen by the restart to come, since the state itself only says that a
        // decision was made.
        switch (m_PendingDecision.m_eNextState) {
        case MATCH_STATE_THROW_IN:
            if (Math::PresentationRandom(100) <= 24)
                host->PlayMatchStream(STREAM_RESTART);
            s.m_nCommentEvent = COMMENT_THROW_IN;
            break;
        case MATCH_STATE_FOUL_FREE_KICK:
            // When the driver is in the card state, the comment event already set is kept instead
            // of being replaced by the foul's.
            if (s.m_eDriverMatchState != MATCH_STATE_CARD)
                s.m_nCommentEvent = COMMENT_FOUL_FREE_KICK;
            break;
        case MATCH_STATE_PENALTY:
            PenaltyCommentary(side);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }

    // 12. Every pad's gauge starts empty.
    ClearAllPowerGuages();

    // 13. Back to open play.
    if (state == MATCH_STATE_NORMAL && s.m_ePrevMatchState != MATCH_STATE_NORMAL) {
        // The found conditions belong to the stoppage that just ended, such as a free kick near
        // the goal noted by OffsideSpotTest.
        m_PVManager.CleanFoundConditon();
        // From here on FoulDescription returns -1, so a later restart cannot be blamed on this
        // player.
        s.m_pFoulOffender = nullptr;
    }
}

void CTeamManager::CoachCommand(int side, int command)
{
    // Callers may pass a side number that is neither 0 nor 1, or a side without a coach; the
    // command is then dropped.
    if ((side != 0 && side != 1) || !m_Team[side].m_pCoach)
        return;
    COACH_COMMAND c;
    c.m_nCommand = command;
    m_Team[side].m_pCoach->SetCommand(c);
}

void CTeamManager::PenaltyCommentary(CTeam* side)
{
    _TeamShareStatus& s = m_ShareStatus;
    // Kicks of a shoot-out are not added to the penalty figures. Only the first one does anything
    // here: it sets fixed ends for both sides, whichever they had before, and announces the
    // shoot-out.
    if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT) {
        if (s.m_nShootOutKicks == 0) {
            m_Team[0].m_bSide = 1;
            m_Team[1].m_bSide = 0;
            s.m_nCommentEvent = COMMENT_SHOOT_OUT_FIRST;
        }
        return;
    }
    const int awarded = SideIndex(side);
    if (awarded >= 0)
        ++m_Figures[awarded].m_nPenalties;
    s.m_nCommentEvent = COMMENT_PENALTY;
}

void CTeamManager::OffsideSpotTest(CTeam* side, int x, int z)
{
    // Serves offside and foul free kicks alike, but only those given to the user's side. A z of 0
    // or -1 is taken as no spot.
    if (!side || SideIndex(side) != CTRL_TEAM_GAMEPLAY() || z == 0 || z == -1)
        return;
    // A side with m_bSide 0 attacks toward negative x: a kick at x = -100000 lies beyond -90112
    // and counts, one at +100000 does not.
    const bool beyond = side->m_bSide == 0 ? x < -kNearGoalFreeKickX : x > kNearGoalFreeKickX;
    if (beyond)
        m_PVManager.SetPVFoundCondition(PV_FOUND_FREE_KICK_NEAR_GOAL, true);
}

void CTeamManager::ClearAllPowerGuages()
{
    if (!m_pInputManager)
        return;
    // Both a missing pad and a pad without a gauge are passed over.
    for (int i = 0; i < m_pInputManager->GetInputCount(); ++i)
        if (CInput* pad = m_pInputManager->GetInput(i))
            if (CActionPowerGuage* gauge = pad->GetPowerGuage())
                gauge->ClearPowerGuage();
}

// Pads of one side take turns. The search starts after the pad used last and tries that pad itself
// at the end, so a lone pad gets every kick. Each successful call moves the turn on, so call it
// once per kick; a result of -1 leaves the turn unchanged.
int CTeamManager::NextPenaltyPad(int side)
{
    const int count = m_pInputManager ? m_pInputManager->GetInputCount() : 0;
    if (count <= 0 || (side != 0 && side != 1))
        return -1;
    const int last = m_ShareStatus.m_nLastPenaltyPad[side];
    for (int i = 1; i <= count; ++i) {
        // The second modulo keeps the index in range when the stored pad is negative: with last
        // -2, i 1 and four pads, -1 % 4 is -1, and adding 4 gives pad 3.
        const int id = (((last + i) % count) + count) % count;
        CInput* pad = m_pInputManager->GetInput(id);
        if (pad && pad->GetTeamID() == side) {
            m_ShareStatus.m_nLastPenaltyPad[side] = id;
            return id;
        }
    }
    return -1;
}

int CTeamManager::FoulDescription() const
{
    const _NewMatchInfo* info = MatchInfo();
    const CPlayer* offender = m_ShareStatus.m_pFoulOffender;
    if (!info || info->m_nLastFoulCard == FOUL_TYPE_CARD_IN_AREA || !offender)
        return -1;
    // A shoot-out kick or a restart after open play resumed has no offender
    // left; one of a foreign side describes no foul either.
    const int side = SideIndex(offender->m_pTeam);
    if (side < 0)
        return -1;
    // Packs the card kind into the two lowest bits, the side into bit 2 and the slot from bit 3
    // up. Kind 2, side 1, slot 5 gives 2 + 4 + 40 = 46. A real description is never negative,
    // which leaves -1 free for "none".
    return (info->m_nLastFoulCard & 3) + 4 * side + 8 * offender->m_nSlot;
}


void CTeamManager::SendMatchStateToClient()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const int side = SideIndex(s.m_pAwardedTeam);
    // The host's own commentary of the restarts it announces.
    if (s.m_eMatchState >= MATCH_STATE_THROW_IN && s.m_eMatchState <= MATCH_STATE_CORNER) {
        const int r = Math::PresentationRandom(100);
        // After a shot the roll picks one of three lines, with 30 values each; a roll of 90 or
        // more stays silent.
        if (m_pFootBall && m_pFootBall->GetBallState() == FOOTBALL_STATE_SHOOT) {
            if (r <= 29)
                host->PlayMatchStream(STREAM_SHOT_OUT_A);
            else if (r <= 59)
                host->PlayMatchStream(STREAM_SHOT_OUT_B);
            else if (r <= 89)
                host->PlayMatchStream(STREAM_SHOT_OUT_C);
        } else if (r <= 24) {
            host->PlayMatchStream(STREAM_RESTART);
        }
    } else if (s.m_eMatchState == MATCH_STATE_OFFSIDE_FREE_KICK) {
        if (Math::PresentationRandom(1) == 0)
            host->PlayMatchStream(STREAM_OFFSIDE_A);
        host->PlayMatchStream(STREAM_OFFSIDE_B);
    } else if (s.m_eMatchState == MATCH_STATE_PENALTY) {
        // Without an awarded side, side 0 is taken as the kicking side. Both pads are chosen
        // before the switch because the penalty message carries them.
        const int taker = side < 0 ? 0 : side;
        s.m_nPenaltyTakerPad = NextPenaltyPad(taker);
        s.m_nPenaltyKeeperPad = NextPenaltyPad(1 - taker);
    }
    switch (s.m_eMatchState) {
    case MATCH_STATE_NORMAL:
    case MATCH_STATE_UNUSED_16:
    case MATCH_STATE_INTERACTION:
    case MATCH_STATE_REPOSITION:
        host->EnterMPState(MP_STATE_PLAYING, 0, 0, 0);
        break;
    case MATCH_STATE_GOAL:
        // b: the commentary now playing, so that the client's phone calls the goal too.
        host->EnterMPState(MP_STATE_MATCH_KICK_OFF, std::max(side, 0) * 256, host->GetMatchStreamId(), 0);
        break;
    case MATCH_STATE_KICK_OFF:
        // Shares its message with the goal: the low byte tells them apart, 0 for a goal and 1 for
        // a kick-off, and the side sits above it. Side 1 gives 257 here and 256 for a goal. The
        // max keeps a missing side from making the value negative.
        host->EnterMPState(MP_STATE_MATCH_KICK_OFF, std::max(side, 0) * 256 + 1, host->GetMatchStreamId(), 0);
        break;
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
        host->EnterMPState(MP_STATE_PLACEMENT, s.m_eMatchState, side, -1);
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        // The offside line is sent in units of 16, so its four lowest bits are lost: 90112 goes
        // out as 5632.
        host->EnterMPState(MP_STATE_PLACEMENT, 7, side, s.m_nOffsideLineX >> 4);
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        host->EnterMPState(MP_STATE_PLACEMENT, 8, side, FoulDescription());
        break;
    case MATCH_STATE_PENALTY: {
        // A penalty without a described foul still tells the client what to
        // do with its fouling player: kind 1 keeps him, slot 31 (nobody)
        // clears him. A bare 0 would name side 0's goalkeeper.
        int foul = FoulDescription();
        // Reached when FoulDescription found no offender or the foul is of the in-area kind.
        if (foul < 0) {
            const _NewMatchInfo* info = MatchInfo();
            const int kind = info ? (info->m_nLastFoulCard & 3) : FOUL_TYPE_CARD_IN_AREA;
            // Kind 2 with nobody to name gives 2 + 31 * 8 = 250. Bit 2, the side, stays 0 and
            // carries no meaning with slot 31.
            foul = kind == FOUL_TYPE_CARD_IN_AREA ? FOUL_TYPE_CARD_IN_AREA : (kind | (kNoFoulSlotWord << 3));
        }
        // The foul sits above the low byte and the taker's pad inside it: foul 46 and pad 2 make
        // 11778. The mask turns a pad of -1 into 255; unmasked, it would take one from the foul.
        // The keeper's pad has an argument to itself and needs no mask.
        host->EnterMPState(MP_STATE_PENALTY, 256 * foul + (s.m_nPenaltyTakerPad & 0xFF), s.m_nPenaltyKeeperPad,
                           s.m_nPeriod + 256 * (s.m_nShootOutKicks & 0xFF));
        break;
    }
    case MATCH_STATE_HALF_END:
        // Both scores share one value, a byte each: 2-1 is sent as 2 + 256 = 258.
        host->EnterMPState(MP_STATE_HALF_END, (m_Team[0].m_iGoals & 0xFF) + 256 * (m_Team[1].m_iGoals & 0xFF),
                           s.m_nPeriod, 0);
        break;
    case MATCH_STATE_CARD:
        // The comment event goes along, so it must be set before the change to the card state is
        // made.
        host->EnterMPState(MP_STATE_CARD, side, s.m_nCommentEvent, 0);
        break;
    case MATCH_STATE_BETWEEN_PERIODS:
        host->EnterMPState(MP_STATE_RESULT, 0, 0, 0);
        break;
    case MATCH_STATE_DECISION:
        // The restart that will follow is packed into the last argument, so the client knows its
        // kind, side and spot while the decision is still showing.
        host->EnterMPState(MP_STATE_PLACEMENT, 18, side,
                           (int)PackPendingDecision(m_PendingDecision.m_eNextState, SideIndex(m_PendingDecision.m_pTeam),
                                                    m_PendingDecision.m_nX, m_PendingDecision.m_nZ));
        break;
    case MATCH_STATE_SUBSTITUTION:
        host->EnterMPState(MP_STATE_PLACEMENT, 20, -1, -1);
        break;
    default:
        break;  // 12, 14, 15: nothing is sent
    }
}

void CTeamManager::OnMatchStateChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    CKXCamera* camera = m_pKXCamera;
    switch (s.m_eMatchState) {
    case MATCH_STATE_GOAL:
        if (s.m_ePrevMatchState == MATCH_STATE_REPOSITION) {
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (s.m_ePrevMatchState == MATCH_STATE_SUBSTITUTION) {
            // The kick-off after a substitution is staged at once. The sides
            // react first: their reaction to a goal hands everybody to the
            // emotion pool, which would otherwise take the players back from
            // the kick-off pool just staged and leave the kick-off without
            // anybody to take it.
            RefereeOnMatchStateChange();
            // The calls at the end of the method must not run again after these, hence the return
            // below.
            TeamsOnMatchStateChange();
            SetPlacementState(PLACEMENT_STATE_PENDING);
            return;
        }
        break;
    case MATCH_STATE_KICK_OFF:
        if (camera) {
            camera->ResetStatus();
            camera->ResetCameraModeStack(CKXCamera::kModeLive);
        }
        s.m_nCommentEvent = COMMENT_KICK_OFF;
        // The order matters: the condition is noted, then turned into a usable one, and only then
        // asked for. If it is in use the kick-off opens with a scene, otherwise it waits for its
        // staging.
        m_PVManager.SetPVFoundCondition(PV_FOUND_KICK_OFF, true);
        m_PVManager.FoundConditionToCond();
        SetPlacementState(m_PVManager.IsPVConditionUsed(PV_CONDITION_KICK_OFF) ? PLACEMENT_STATE_STOPPAGE_SCENE
                                                                              : PLACEMENT_STATE_PENDING);
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        if (camera)
            camera->PopCameraMode();
        break;
    case MATCH_STATE_ENTRANCE:
        if (camera) {
            camera->ResetStatus();
            camera->ResetCameraModeStack(CKXCamera::kModeLive);
        }
        // The cast yields null if that slot holds another kind of pool; the walk-out then keeps
        // its steps unset but still gets its comment event.
        if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE))) {
            entrance->m_nEntranceStep = entrance->GetNextEntranceMode(ENTRANCE_STEP_WAITING);
            // The camera and the pool must start on the same step, so the pool's first step is
            // copied here and passed to the camera.
            m_nEntranceCameraStep = entrance->m_nEntranceStep;
            if (camera)
                camera->SetEntranceMode(entrance->m_nEntranceStep);
        }
        s.m_nCommentEvent = COMMENT_ENTRANCE;
        break;
    case MATCH_STATE_DECISION:
        // Leaves the offside view before the free kick is staged; other decisions keep the camera
        // as it is.
        if (m_PendingDecision.m_eNextState == MATCH_STATE_OFFSIDE_FREE_KICK && camera) {
            camera->PopCameraMode();
            camera->ResetStatus();
            camera->SetOffsideMode(false);
        }
        break;
    default:
        break;
    }
    // The officials react before the teams, the same order as in the early exit for a goal after a
    // substitution.
    RefereeOnMatchStateChange();
    TeamsOnMatchStateChange();
}

void CTeamManager::TeamsOnMatchStateChange()
{
    m_Team[0].OnMatchStateChange();
    m_Team[1].OnMatchStateChange();
}

void CTeamManager::RunCPUManagers()
{
    IMatchHost* host = MatchHost();
    // In a match with a multiplayer manager no computer manager runs, not even for a side without
    // pads.
    if (host->HasMultiPlayerManager())
        return;
    if (TourType() == kTourHeroCareer) {
        RunHeroCareerManagers();
        return;
    }
    // A side with at least one human pad is left to its user. With no pads on either side, both
    // are managed here.
    for (CTeam& team : m_Team)
        if (HumanPads(team) == 0)
            team.UpdateCPUTeamTactic(false);
}

void CTeamManager::RunHeroCareerManagers()
{
    // Once substitutions are marked as made, neither side's manager runs.
    if (m_ShareStatus.m_bSubstitutionsMade)
        return;
    CTeam* user = GetTeam(CTRL_TEAM_GAMEPLAY());
    CTeam* cpu = GetTeam(CPU_TEAM_GAMEPLAY());
    // The user's own side is managed too when nobody holds a pad for it; the true argument sets it
    // apart from the opponent's update.
    if (user && HumanPads(*user) == 0)
        user->UpdateCPUTeamTactic(true);
    // If both lookups give the same team, the second test keeps it from being updated twice in one
    // run.
    if (cpu && cpu != user && HumanPads(*cpu) == 0)
        cpu->UpdateCPUTeamTactic(false);
}

void CTeamManager::OnMatchStateForSoundChange(int)
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const int training = host->m_flags.trainingKind;
    // These three training kinds play none of the sounds below and also skip the comment event of
    // the half end.
    if (training == 5 || training == 7 || training == 8)
        return;
    if (s.m_eMatchState == MATCH_STATE_HALF_END) {
        if (CanEndMatch()) {
            s.m_nCommentEvent = COMMENT_MATCH_OVER;
            host->PlayMatchSFX(SFX_WHISTLE_FINAL);
        } else {
            host->PlayMatchSFX(SFX_WHISTLE_PERIOD);
        }
        return;
    }
    // Apart from the half end, sounds belong to the moment of the decision, so the restart that
    // follows it is not sounded again here.
    if (s.m_eMatchState != MATCH_STATE_DECISION)
        return;
    switch (m_PendingDecision.m_eNextState) {
    case MATCH_STATE_GOAL: {
        const bool first = Math::PresentationRandom(1) == 0;
        // Anything but side 0, a missing side included, gets the sounds of side 1.
        if (SideIndex(s.m_pAwardedTeam) == 0)
            host->PlayMatchSFX(first ? SFX_GOAL_SIDE0_A : SFX_GOAL_SIDE0_B);
        else
            host->PlayMatchSFX(first ? SFX_GOAL_SIDE1_A : SFX_GOAL_SIDE1_B);
        host->SetCrowdBusy(true);
        break;
    }
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
        host->PlayMatchSFX(SFX_WHISTLE_OUT);
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_PENALTY:
        // Shoot-out kicks get no whistle here. Before the first one the ambience is resumed, and
        // the break keeps the case from falling into the whistle below.
        if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT) {
            if (s.m_nShootOutKicks == 0)
                host->ResumeMatchAmbience();
            break;
        }
        [[fallthrough]];  // outside a shoot-out: as a foul free kick
    case MATCH_STATE_FOUL_FREE_KICK:
        // In the card state the whistle is left out, since a card decision blows its own.
        if (s.m_eDriverMatchState != MATCH_STATE_CARD)
            host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_CARD:
        // The crowd is quieted before the card whistle, where a goal makes it busy.
        host->SetCrowdBusy(false);
        host->PlayMatchSFX(SFX_WHISTLE_CARD);
        break;
    default:
        break;
    }
}
