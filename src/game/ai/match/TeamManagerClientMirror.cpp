// The team manager on the client phone of a two-phone match: it mirrors
// the host's match and placement states.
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

// ---- two-phone client mirror ------------------------------------------------------------------

bool CTeamManager::SetMatchStateFromPeer(int state, int side, int x, int z)
{
    // Values from the peer are checked before they are used.
    if (state < MATCH_STATE_NORMAL || state > MATCH_STATE_SUBSTITUTION)
        return false;
    // Side -1 stands for no team; 0 and 1 are indexes into m_Team.
    if (side < -1 || side > 1)
        return false;
    // A spot lies on the stadium's ground (-1 and 0 mean none).
    if (std::abs(x) > kPeerSpotLimit || std::abs(z) > kPeerSpotLimit)
        return false;
    // The null for side -1 keeps a negative index from reaching m_Team. True means the values were
    // in range, not that the state changed: SetMatchStateForClient ignores a state the client is
    // already in.
    SetMatchStateForClient((MATCH_STATE)state, side < 0 ? nullptr : &m_Team[side], x, z);
    return true;
}

bool CTeamManager::SetClientPlacementFromPeer(int placement)
{
    if (placement < PLACEMENT_STATE_ENTERED || placement >= PLACEMENT_STATE_COUNT)
        return false;
    m_ShareStatus.m_nClientPlacementValue = placement;
    return true;
}

// The lower bound is allowed and the count is not, so COMMENT_NONE passes and can replace an
// earlier code. A refused code leaves the current one in place.
bool CTeamManager::SetCommentEventFromPeer(int code)
{
    if (code < COMMENT_NONE || code >= _TeamShareStatus::kCommentEventCount)
        return false;
    m_ShareStatus.m_nCommentEvent = code;
    return true;
}

bool CTeamManager::SetPenaltyPadsFromPeer(int takerPad, int keeperPad)
{
    // Without an input manager the count is 0, so -1 is the one id that passes. With two pads, -1,
    // 0 and 1 pass and 2 is refused.
    const int pads = m_pInputManager ? m_pInputManager->GetInputCount() : 0;
    auto valid = [pads](int id) { return id == -1 || (id >= 0 && id < pads); };
    // Both ids are checked before either is stored, so a bad keeper pad cannot leave a new taker
    // beside an old keeper.
    if (!valid(takerPad) || !valid(keeperPad))
        return false;
    m_ShareStatus.m_nPenaltyTakerPad = takerPad;
    m_ShareStatus.m_nPenaltyKeeperPad = keeperPad;
    return true;
}

// Stores what the DECISION case of SetMatchStateForClient reads. That case runs once, on entry to
// the state, so this value has to arrive before the decision state does for the throw-in comment
// to be set.
bool CTeamManager::SetPendingDecisionFromPeer(int nextState, int side)
{
    if (nextState < MATCH_STATE_NORMAL || nextState > MATCH_STATE_SUBSTITUTION || side < -1 || side > 1)
        return false;
    m_PendingDecision.m_eNextState = (MATCH_STATE)nextState;
    m_PendingDecision.m_pTeam = side < 0 ? nullptr : &m_Team[side];
    return true;
}

// Puts the client into a new match state: the old state is saved, the per-state fields are
// cleared, sound and camera are told, and then the state's own entry work runs. The later phases
// of the state are left to UpdatePlacementForClient.
void CTeamManager::SetMatchStateForClient(MATCH_STATE state, CTeam* side, int x, int z)
{
    if (state < MATCH_STATE_NORMAL || state > MATCH_STATE_SUBSTITUTION)
        return;
    // A null team is allowed and means nobody is awarded the restart; a team SideIndex gives no
    // index for is refused.
    if (side && SideIndex(side) < 0)
        return;
    _TeamShareStatus& s = m_ShareStatus;
    // A repeated state stops here, so sending the same state twice does not restart its placement
    // or its frame count.
    if (state == s.m_eMatchState)
        return;
    // This looks at the state being left, so it must come before m_eMatchState is overwritten.
    // Leaving a kick-off keeps the flag; leaving another state clears it.
    if (s.m_eMatchState != MATCH_STATE_KICK_OFF)
        m_bKickOffVoiceGiven = false;
    s.m_nRestartX = x;
    // The order matters: the old state has to be copied before the next line replaces it.
    s.m_ePrevMatchState = s.m_eMatchState;
    s.m_eMatchState = state;
    s.m_pAwardedTeam = side;
    s.m_ePlacementState = PLACEMENT_STATE_ENTERED;
    // With -1 as the previous placement, the next UpdatePlacementForClient takes ENTERED for a
    // change and starts its frame count at 1.
    s.m_ePrevPlacementState = -1;
    s.m_pLastScorer = nullptr;
    s.m_pSetPieceTaker = nullptr;
    s.m_pOffsideCaught = nullptr;
    s.m_nFramesSinceSetMatchState = 0;
    s.m_nRestartZ = z;
    OnMatchStateForSoundChange(z);
    OnMatchStateChangeForClient();

    IMatchHost* host = MatchHost();
    CKXCamera* camera = m_pKXCamera;
    // The commentary code a later client frame saw in a card, which some
    // restarts keep.
    const bool afterCard = s.m_eDriverMatchState == MATCH_STATE_CARD;
    // Entry work that runs once per state change. States without a case, such as the throw-in,
    // need nothing more here.
    switch (state) {
    case MATCH_STATE_NORMAL:
        if (camera)
            camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        break;
    case MATCH_STATE_KICK_OFF:
        // The first half starts from silence; later kick-offs stop just sound groups 1 and 3.
        if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF) {
            host->StopAllMatchSounds();
        } else {
            host->StopMatchSoundGroup(1);
            host->StopMatchSoundGroup(3);
        }
        host->SetCrowdBusy(false);
        host->StopMatchStream();
        // The clock is only ever pulled back, to drop what ran past the start of the period. A
        // second half entered at 552000 starts at 540000, while a clock at or below the limit
        // stays as it is.
        if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && s.m_uMatchTime > 540000u)
            s.m_uMatchTime = 540000u;
        else if (s.m_nPeriod == MATCH_PERIOD_EXTRA_FIRST && s.m_uMatchTime > 1080000u)
            s.m_uMatchTime = 1080000u;
        s.m_nAddedTime = 0;
        break;
    case MATCH_STATE_CORNER: s.m_nCommentEvent = COMMENT_CORNER; break;
    case MATCH_STATE_OFFSIDE_FREE_KICK: s.m_nCommentEvent = COMMENT_OFFSIDE; break;
    case MATCH_STATE_FOUL_FREE_KICK:
        if (!afterCard)
            s.m_nCommentEvent = COMMENT_FOUL_FREE_KICK;
        break;
    case MATCH_STATE_PENALTY:
        if (s.m_nPeriod != MATCH_PERIOD_SHOOT_OUT) {
            if (!afterCard)
                s.m_nCommentEvent = COMMENT_PENALTY;
        } else if (s.m_nShootOutKicks == 0) {
            // Before the first shoot-out kick both teams get fixed sides, whatever they had after
            // the last period. Later kicks find m_nShootOutKicks above 0 and leave the sides
            // alone.
            m_Team[0].m_bSide = 1;
            m_Team[1].m_bSide = 0;
            s.m_nCommentEvent = COMMENT_SHOOT_OUT_FIRST;
        }
        break;
    case MATCH_STATE_HALF_END:
        // This test comes first, so the branches below deal only with a match that goes on. A
        // shoot-out period always ends here, because CanEndMatch returns 1 for it.
        if (CanEndMatch()) {
            s.m_nCommentEvent = COMMENT_MATCH_OVER;
        } else if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF || s.m_nPeriod == MATCH_PERIOD_EXTRA_FIRST) {
            s.m_nCommentEvent = COMMENT_PERIOD_END_GOES_ON;
        } else if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF) {
            const _NewMatchInfo* info = MatchInfo();
            const CTournament* t = CTournament::GetTournament();
            // A level match goes straight from the second half to penalties when there is no extra
            // time rule, the shoot-out rule is on and no tournament is being played. Without match
            // info this is false.
            const bool toPenalties = info && info->m_nExtraTimeRule == 0 && s.m_bShootOutRule &&
                                     !(t && t->IsInTournament());
            s.m_nCommentEvent = toPenalties ? COMMENT_TO_EXTRA_OR_PENALTIES : COMMENT_SECOND_HALF_END_GOES_ON;
        } else if (s.m_nPeriod == MATCH_PERIOD_EXTRA_SECOND) {
            s.m_nCommentEvent = COMMENT_TO_EXTRA_OR_PENALTIES;
        }
        break;
    case MATCH_STATE_INJURY:
        s.m_nCommentEvent = COMMENT_INJURY;
        m_nInjuryWait = 0;
        if (camera) {
            camera->ResetStatus();
            camera->SetInjuryMode();
        }
        break;
    case MATCH_STATE_DECISION:
        // The throw-in has no case of its own in this switch, so its comment is set at the
        // decision that leads to it. Corners, free kicks and penalties set theirs on entry.
        if (m_PendingDecision.m_eNextState == MATCH_STATE_THROW_IN)
            s.m_nCommentEvent = COMMENT_THROW_IN;
        break;
    default: break;
    }
}

// Called by SetMatchStateForClient once the new state is stored, since it reads the state from
// m_ShareStatus. Kick-off and entrance set up the camera here; other states do it in the switch or
// in a later phase.
void CTeamManager::OnMatchStateChangeForClient()
{
    CKXCamera* camera = m_pKXCamera;
    if (!camera)
        return;
    const int state = m_ShareStatus.m_eMatchState;
    if (state == MATCH_STATE_KICK_OFF) {
        // The stack is brought back to the play mode before mode 3 is pushed, so nothing from the
        // previous state is left beneath it.
        camera->ResetStatus();
        camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        camera->PushCameraMode(3);
    } else if (state == MATCH_STATE_ENTRANCE) {
        camera->ResetStatus();
        camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        camera->SetEntranceMode(0);
    }
}

// Shows the entrance step held in m_nClientEntranceStep. The caller copies the host's step into
// that field first; called before the copy, this would show the old step again.
void CTeamManager::OnPlacementStateChangeForClient()
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.m_eMatchState != MATCH_STATE_ENTRANCE || s.m_ePlacementState != PLACEMENT_STATE_ENTERED)
        return;
    if (m_pKXCamera)
        m_pKXCamera->SetEntranceMode(s.m_nClientEntranceStep);
    if (s.m_nClientEntranceStep == 33) {
        MatchHost()->PlayMatchSFX(SFX_OWNER_IN_AREA_A + Math::PresentationRandom(2));
        // The subject is set after SetEntranceMode has been called for the step, so the choice
        // made here is the later one.
        if (m_pKXCamera)
            m_pKXCamera->m_pSubject = m_Team[0].GetPlayer(10);
    } else if (s.m_nClientEntranceStep == 32) {
        CoachCommand(0, 20);
        CoachCommand(1, 20);
    }
}

// The client's pass over one frame. It works out whether the match state or placement has changed,
// advances the counters, handles substitutions, and then runs the phase for the state and
// placement. m_bClientChanged carries a change from the test to the phase that acts on it, and the
// last two lines record what was handled for the next pass to compare with.
void CTeamManager::UpdatePlacementForClient()
{
    IMatchHost* host = MatchHost();
    // 1. Only the client of a two-phone match mirrors.
    if (!host->HasMultiPlayerManager() || host->IsMultiPlayerHost())
        return;
    _TeamShareStatus& s = m_ShareStatus;
    CKXCamera* camera = m_pKXCamera;

    // 2. Each player's direction and distance to the ball; the body
    // contact is the host's.
    if (m_pFootBall) {
        const M3DXVector3& ball = m_pFootBall->GetPosition();
        for (int side = 0; side < kSides; ++side)
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
                CPlayer* p = m_Team[side].GetPlayer(slot);
                if (!p)
                    continue;
                M3DXVector3 d = ball - p->m_Move.m_vPos;
                // Height is dropped before the direction and the length are taken. A ball 300 away
                // in x, 400 in z and 1200 up counts as 500 away.
                d.y = 0;
                p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
                p->m_Move.m_nBallDist = d.Length();
                p->m_Move.m_nShoveWork = 0;
            }
    }

    // 3. Change test and frame counters.
    const bool placementChanged = s.m_ePlacementState != s.m_ePrevPlacementState;
    // The flag is only raised here, never lowered, so a change stays pending until a phase takes
    // it. A phase may therefore wait many frames before acting.
    if (s.m_eMatchState != s.m_eDriverMatchState || placementChanged)
        s.m_bClientChanged = 1;
    if (placementChanged) {
        s.m_nFramesSinceSetMatchState = 0;
        OnPlacementVoiceChange();
    }
    // While a change is pending this counter is put back to 0 on each pass and reads 1 after the
    // increment. It starts to climb on the pass after the change was taken, so it measures the
    // time since a phase began its work.
    if (s.m_bClientChanged)
        s.m_nClientPhaseFrames = 0;
    ++s.m_nFramesSinceSetMatchState;
    ++s.m_nClientPhaseFrames;
    const int frame = s.m_nFramesSinceSetMatchState;
    // The state and placement are copied because calls below, such as ContinueMatch, can change
    // the state during the pass. The rest of the pass then works on one consistent pair.
    const int ms = s.m_eMatchState;
    const int ps = s.m_ePlacementState;

    // 4. Substitutions at a stoppage.
    if (s.m_nPeriod >= MATCH_PERIOD_FIRST_HALF && s.m_nPeriod <= MATCH_PERIOD_EXTRA_SECOND &&
        ps == PLACEMENT_STATE_PENDING && (ms == MATCH_STATE_GOAL || (ms >= MATCH_STATE_THROW_IN && ms <= MATCH_STATE_HALF_END))) {
        // The frame is 1 on a pass that finds the placement changed, so this belongs to the start
        // of the pending phase.
        if (frame == 1)
            DoSubstitution(true);
        if (ms == MATCH_STATE_HALF_END) {
            // At the end of a half both requests are dropped, and the branches that carry out a
            // waiting change are skipped.
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
        } else if (s.m_bSubstitutionPending) {
            // A pending change waits until m_bSubstitutionsMade is set. The pending flag is
            // cleared before the players are exchanged, so if that happens before frame 70 the
            // stream below is not started.
            if (s.m_bSubstitutionsMade) {
                s.m_bSubstitutionPending = 0;
                RealDoSubstitution(true);
            }
            if (frame == 70)
                host->PlayMatchStream(STREAM_SUBSTITUTION + Math::PresentationRandom(1));
        } else if (s.m_bSubstitutionsMade) {
            RealDoSubstitution(true);
        }
    }

    // 5. The phase of the match state, while the networked state agrees.
    auto withFlag = [&s]() {
        // Takes the pending change: true once, then false until the next change. In the conditions
        // below it must stand after the state and frame tests, since && would otherwise let it use
        // up the change for a phase that is not yet due. A camera test placed after it means the
        // change is used up even without a camera.
        if (!s.m_bClientChanged)
            return false;
        s.m_bClientChanged = 0;
        return true;
    };
    auto resetUnlessPlay = [camera]() {
        if (camera && camera->GetCameraMode() != CAMERAMODE_PLAY)
            camera->ResetCameraModeStack(CAMERAMODE_PLAY);
    };
    const int mp = host->GetCurrentMPState();
    // When the networked state differs, the case returns and skips step 6. The placement then
    // still counts as changed on the next pass, so after a state change the frame count is held at
    // 1 until the two agree. Counts such as 56 or 90 thus start from the agreement, not from the
    // message.
    auto agrees = [mp](int want) { return mp == want; };
    switch (ms) {
    case MATCH_STATE_NORMAL:
        // The flag is read here but not taken, so for as long as it stays set, another camera mode
        // is sent back to play on each pass.
        if (s.m_bClientChanged && camera && camera->GetCameraMode() != CAMERAMODE_PLAY)
            camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        break;
    case MATCH_STATE_GOAL:
        if (!agrees(11))
            return;
        if (ps == PLACEMENT_STATE_REPLAY && withFlag()) {
            // The replay is shown for the normal AI type only, but the change has already been
            // taken by then, so the test is not repeated on later frames.
            if (GetAIType() == AI_TYPE_NORMAL && camera) {
                camera->ResetStatus();
                camera->ResetCameraModeStack(CAMERAMODE_PLAY);
                camera->SetCameraMode(CAMERAMODE_REPLAY);
                camera->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(7 + Math::PresentationRandom(8)));
            }
        } else if (ps == PLACEMENT_STATE_PENDING && withFlag()) {
            OnPlacementVoiceChange();
            if (s.m_pAwardedTeam) {
                // The awarded team's player at offset 10 becomes both ball owner and taker.
                // Without an awarded team both fields keep their values.
                CPlayer* kicker = s.m_pAwardedTeam->GetPlayerByOffset(10);
                s.m_pBallOwner = kicker;
                s.m_pSetPieceTaker = kicker;
            }
            if (camera) {
                camera->ResetCameraModeStack(CAMERAMODE_PLAY);
                camera->PushCameraMode(3);
            }
        } else if (ps == PLACEMENT_STATE_ENTERED && frame == 56 && withFlag()) {
            // The change stays pending through the first 55 frames and is taken on the 56th. If
            // the placement moves on earlier, this comment is not given.
            s.m_nCommentEvent = COMMENT_GOAL_CELEBRATION;
        }
        break;
    case MATCH_STATE_KICK_OFF:
        s.m_bInterceptCommentPlayed = 0;
        s.m_bAddedTimeAnnounced = 0;
        break;
    case MATCH_STATE_THROW_IN:
        if (!agrees(12))
            return;
        if (ps == PLACEMENT_STATE_PENDING) {
            int side = -1, slot = -1;
            CPlayer* taker = s.m_pSetPieceTaker;
            // The throw-in camera is for the phone whose own player takes the throw, so both side
            // and slot must match. This runs on each pending frame, not just on the change,
            // because the taker may be replaced or still be walking to the line.
            if (camera && taker && host->GetMPOwnPlayer(&side, &slot) && taker->m_pTeam == s.m_pAwardedTeam &&
                SideIndex(taker->m_pTeam) == side && taker->m_nSlot == slot) {
                if (camera->GetCameraMode() == CAMERAMODE_THROWIN) {
                    if (camera->m_pSubject != taker) {
                        // The mode for the former taker is popped before the new one is set. The
                        // finished phase pops once, so two stacked throw-in modes would leave one
                        // behind.
                        camera->PopCameraMode();
                        camera->SetThrowInMode(taker);
                    }
                } else if (std::abs(taker->m_Move.m_vPos.z) > 0x15000) {
                    // The camera waits until the taker is more than 0x15000 from the middle in z,
                    // on either side.
                    camera->SetThrowInMode(taker);
                }
            }
            s.m_bClientChanged = 0;
        } else if (ps == PLACEMENT_STATE_FINISHED && withFlag()) {
            // The mode is checked so that the pop cannot remove something other than the throw-in
            // camera.
            if (camera && camera->GetCameraMode() == CAMERAMODE_THROWIN)
                camera->PopCameraMode();
        } else if (ps == PLACEMENT_STATE_ENTERED) {
            withFlag();
        }
        break;
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
    case MATCH_STATE_OFFSIDE_FREE_KICK:
    case MATCH_STATE_FOUL_FREE_KICK:
        if (!agrees(12))
            return;
        if (ps == PLACEMENT_STATE_ENTERED && withFlag()) {
            resetUnlessPlay();
            host->PlayMatchSFX(ms == MATCH_STATE_OFFSIDE_FREE_KICK ? SFX_WHISTLE_CARD : SFX_WHISTLE_OUT);
        } else if (ps == PLACEMENT_STATE_REPLAY && withFlag()) {
            // Only offside and goal kicks start a replay here. For a corner or a foul the change
            // is taken and the camera stays as it is.
            if (camera && ms == MATCH_STATE_OFFSIDE_FREE_KICK) {
                camera->SetCameraMode(CAMERAMODE_REPLAY);
                camera->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(16));
            } else if (camera && ms == MATCH_STATE_GOAL_KICK) {
                camera->SetCameraMode(CAMERAMODE_REPLAY);
                camera->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(7 + Math::PresentationRandom(8)));
            }
        } else if (ps == PLACEMENT_STATE_PENDING) {
            if (withFlag()) {
                OnPlacementVoiceChange();
                resetUnlessPlay();
                if (ms == MATCH_STATE_FOUL_FREE_KICK && m_pAnimationManager && m_pFootBall)
                    m_pAnimationManager->EnableFreeKickCircle(m_pFootBall->m_RenderPos);
            }
            if (camera && m_pFootBall) {
                const M3DXVector3& ball = m_pFootBall->GetPosition();
                int side = -1, slot = -1;
                CPlayer* taker = s.m_pSetPieceTaker;
                if (camera->GetCameraMode() == CAMERAMODE_PLACEMENT) {
                    // A placement camera whose spot no longer matches the ball is sent back to
                    // play. The next pass then finds another mode and, on the taker's phone, sets
                    // the placement up again at the new spot. The first three frames are left out
                    // of the check.
                    if (s.m_nClientPhaseFrames >= 4 &&
                        (camera->m_vPlacementSpot.x != ball.x || camera->m_vPlacementSpot.z != ball.z))
                        camera->ResetCameraModeStack(CAMERAMODE_PLAY);
                } else if (taker && host->GetMPOwnPlayer(&side, &slot) && SideIndex(taker->m_pTeam) == side &&
                           taker->m_nSlot == slot) {
                    // The camera gets the address of m_nClientPlacementValue, not a copy, so it
                    // works on this manager's field. The last argument is 1 for a corner, 0 for
                    // the other restarts here and 2 for a penalty.
                    camera->SetPlacementMode(ball, &s.m_nClientPlacementValue, ms == MATCH_STATE_CORNER ? 1 : 0);
                }
            }
        } else if (ps == PLACEMENT_STATE_FINISHED || ps == PLACEMENT_STATE_CLOSING) {
            // Called only to clear the flag; the result is not needed.
            withFlag();
        }
        break;
    case MATCH_STATE_PENALTY:
        if (!agrees(13))
            return;
        if (ps == PLACEMENT_STATE_ENTERED) {
            if (withFlag())
                resetUnlessPlay();
        } else if (ps == PLACEMENT_STATE_PENDING) {
            const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();
            // If the ball is no longer on the camera's spot, the change is raised again. The block
            // below then resets the camera, and the placement mode can be set up at the ball
            // within the same pass.
            if (!s.m_bClientChanged && s.m_nClientPhaseFrames > 3 && camera &&
                (camera->m_vPlacementSpot.x != ball.x || camera->m_vPlacementSpot.z != ball.z))
                s.m_bClientChanged = 1;
            if (withFlag()) {
                resetUnlessPlay();
                if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT) {
                    if (s.m_nShootOutKicks == 0)
                        s.m_nCommentEvent = COMMENT_SHOOT_OUT_KICK;
                } else {
                    s.m_nCommentEvent = COMMENT_PENALTY_SETUP;
                }
                if (camera)
                    camera->m_vFocus = ball;
            }
            if (camera && camera->GetCameraMode() != CAMERAMODE_PLACEMENT) {
                const int own = host->GetMPOwnAIDForAI();
                // The test for a negative id is needed because -1 also means no pad: without it, a
                // phone with no id would match an unset taker or keeper.
                if (own >= 0 && (own == s.m_nPenaltyTakerPad || own == s.m_nPenaltyKeeperPad)) {
                    // The starting value depends on the ball's x: below 1 gives 0xC000, otherwise
                    // 0x4000. It is written only when the placement mode is entered, so it does
                    // not overwrite the value while the mode lasts.
                    s.m_nClientPlacementValue = ball.x < 1 ? 0xC000 : 0x4000;
                    camera->SetPlacementMode(ball, &s.m_nClientPlacementValue, 2);
                }
            }
        }
        break;
    case MATCH_STATE_HALF_END:
        if (!agrees(14))
            return;
        if (ps == PLACEMENT_STATE_ENTERED && withFlag() && camera) {
            camera->ResetStatus();
            resetUnlessPlay();
        }
        if (frame == 90) {
            PeriodEndMusic();
            if (camera) {
                // This must be asked before ContinueMatch, which may move the period on to the
                // shoot-out. CanEndMatch returns 1 for that period, so asking later would pick the
                // end-of-match camera for a match that goes on.
                if (CanEndMatch())
                    camera->SetEndMatchMode(HALFEND_STEP(0));
                else
                    camera->SetHalfMatchMode(HALFEND_STEP(0));
            }
            // On the client this can advance the period or enter the break, but it neither ends
            // the match nor starts the penalty state; those come from the host.
            ContinueMatch();
        }
        break;
    case MATCH_STATE_CARD:
        if (!agrees(16))
            return;
        if (ps == PLACEMENT_STATE_ENTERED && withFlag()) {
            host->PlayMatchSFX(SFX_WHISTLE_CARD);
        } else if (ps == PLACEMENT_STATE_REPLAY && withFlag() && camera) {
            // The current mode is popped first, so the replay takes its place on the stack instead
            // of lying on top of it.
            camera->PopCameraMode();
            camera->PushCameraMode(CAMERAMODE_REPLAY);
            camera->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(19));
        } else if (ps == PLACEMENT_STATE_WAITING && withFlag() && camera) {
            camera->SetRefereeRaiseCardMode();
        }
        break;
    case MATCH_STATE_BETWEEN_PERIODS:
        if (!agrees(15))
            return;
        // Done once per change: everybody on the field is stood down for the break, and
        // ResumeAfterBreak makes them available again.
        if (withFlag())
            for (int side = 0; side < kSides; ++side)
                for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
                    if (CPlayer* p = m_Team[side].GetPlayer(slot))
                        p->SetAvailable(0);
        break;
    case MATCH_STATE_ENTRANCE:
        if (!agrees(9))
            return;
        if (frame == 3) {
            host->StartMatchAmbience();
            host->PlayMatchMusic(Math::PresentationRandom(1), false);
        }
        // True only on the pass where the host's step first reads 3, so it has to stand before the
        // copy below makes the two steps equal.
        if (s.m_nHostEntranceStep == 3 && s.m_nClientEntranceStep != 3)
            host->SetCrowdBusy(false);
        if (s.m_nHostEntranceStep != s.m_nClientEntranceStep) {
            // The client takes the host's latest step as it is. If the host went from 31 to 33
            // between two passes, step 32 is not shown here.
            s.m_nClientEntranceStep = s.m_nHostEntranceStep;
            OnPlacementStateChangeForClient();
        }
        break;
    default: break;
    }

    // 6. What this client frame saw.
    s.m_eDriverMatchState = ms;
    // The values handled in this pass are stored, not the current ones. If ContinueMatch changed
    // the state above, the next pass still sees a difference and runs the new state's phase.
    s.m_ePrevPlacementState = ps;
}
