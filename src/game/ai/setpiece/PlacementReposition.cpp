/*
 * Fills the time between a stoppage and the restart: the players head for their restart places
 * while one player or coach acts a short scene. Each side's OnInitializeAction sends its own
 * players off through SetPlayerPosition; team 1's pool then chooses the scene and StartScene casts
 * it. The actor, the scene number and the timer are static, so the Update of both sides works on
 * the same scene, and the one that finds it over finishes the placement. Targets have to be stored
 * before the scene starts, because an actor's turn can be measured from his own.
 */
#include "src/game/ai/setpiece/PlacementReposition.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

int32_t CPlacementReposition::s_exitTimer = 100;
bool CPlacementReposition::s_bIsDrawPIP = false;
PV_RP_TYPE CPlacementReposition::s_ForcedPV = 0;

using placement::Available;

namespace {

// A full turn is 65536. The three turns are added to the direction of the actor's target: -0x3FFF
// is about -90 degrees, -0x5FFF about -135 and -0x9FFF about -225. kNoTurn lies outside the angles
// and marks that no turn was chosen.
enum {
    kGoalLineX = 135168,
    kTurnQuarter = -0x3FFF,
    kTurnSixth = -0x5FFF,
    kTurnBack = -0x9FFF,
    kNoTurn = 0x7FFFFFFF,
};

// The scenes chosen by the restart when no stoppage condition applies.
const PV_RP_TYPE kThrowInScenes[] = {10, 13, 14, 17, 18, 19};
const PV_RP_TYPE kCornerScenes[] = {13, 14, 15, 16, 17, 18, 19, 20, 22, 24};
const PV_RP_TYPE kFoulScenes[] = {2, 9, 13, 14, 15, 16, 17, 18, 19, 21, 33};
const PV_RP_TYPE kPenaltyScenes[] = {13, 14};

template <size_t N>
PV_RP_TYPE Pick(const PV_RP_TYPE (&list)[N])
{
    const int i = Math::Random(0, (int)N - 1);
    return list[(i >= 0 && i < (int)N) ? i : 0];
}

// The variants put into a condition's list when it is found used up.
void Refill(CPVManager* pv, PV_CONDITION c)
{
    // A condition without a case gets nothing added. The values are scene numbers, so each one
    // added here needs a case in StartScene to have an actor.
    switch (c) {
    case PV_CONDITION_GOAL:
        pv->AddPV(c, 35);
        pv->AddPV(c, 36);
        break;
    case PV_CONDITION_KICK_OUT:
        for (int t = 3; t <= 7; ++t)
            pv->AddPV(c, t);
        break;
    case PV_CONDITION_OUT_FROM_AREA_3:
        pv->AddPV(c, 1);
        break;
    case PV_CONDITION_SHOT:
        for (int t = 25; t <= 31; ++t)
            pv->AddPV(c, t);
        break;
    default:
        break;
    }
}

// The player a team sends for the ball (its go-for-ball pool's member,
// else its player nearest to the ball).
CPlayer* BallChaser(CTeam* t)
{
    if (!t)
        return nullptr;
    if (CAIPool* pool = t->GetPool(AI_POOL_GOFORBALL))
        if (pool->m_iCount > 0 && pool->GetMember(0))
            return pool->GetMember(0);
    return t->GetNearestPlayerToBall();
}

}  // namespace

void CPlacementReposition::SetPlayerPosition()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (!s)
        return;
    CTeamManager* tm = team->GetTeamManager();
    const int restart = tm ? tm->m_PendingDecision.m_eNextState : MATCH_STATE_NONE;
    auto* formation = static_cast<CFormationPool*>(team->GetPool(AI_POOL_FORMATION));
    const M3DXVector3 reference(s->m_nRestartX, 0, s->m_nRestartZ);
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = team->GetPlayer(k);
        if (!Available(p))
            continue;
        M3DXVector3 target;
        if (k == 0) {
            target = M3DXVector3(team->m_bSide == 1 ? -kGoalLineX : kGoalLineX, 0, 0);
        } else if (restart == MATCH_STATE_GOAL || restart == MATCH_STATE_GOAL_KICK) {
            // For these two restarts the target comes from the player's base column and row alone;
            // for the others the formation pool works it out around the restart spot.
            target = M3DXVector3(team->GetPlayerInitalPosX(p->m_nBaseCol, p->m_nBaseRow, 0), 0,
                                 team->GridToPos(p->m_nBaseRow));
        } else {
            int x = p->m_Move.m_vPos.x, z = p->m_Move.m_vPos.z;
            if (formation)
                formation->GetMyPosition(p, &x, &z, reference);
            target = M3DXVector3(placement::InsideGoalLines(x), 0, z);
        }
        // Kept on the player because StartScene and SetPlayerPVAction read it later, for his turn
        // and for the scene's command.
        p->m_vRepositionTarget = target;
        const int dist =
            CVectorHelper::Distance(target.x - p->m_Move.m_vPos.x, target.z - p->m_Move.m_vPos.z);
        if (dist <= kWalkRadius) {
            _CmdParam_Emotion rec;
            rec.m_nEmotion = kEmotionWalk;
            rec.m_nDuration = 0;
            rec.m_vTarget = target;
            p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
        } else {
            _CmdParam_RunTo rec;
            rec.m_nRunType = 0;
            rec.m_nSpeed = 0;
            rec.m_nAutoTurn = 1;
            rec.m_vDest = target;
            p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
        }
    }
}

// Makes p the actor. His running state and command are marked complete first, so that the order he
// got from SetPlayerPosition gives way to the gesture, which carries the same target. A null
// player leaves the current actor unchanged.
void CPlacementReposition::SetPlayerPVAction(CPlayer* p, int emotionKind)
{
    if (!p)
        return;
    s_pPVPlayer = p;
    if (p->m_pCurState)
        p->m_pCurState->SetComplete(true);
    if (p->m_pCurCommand)
        p->m_pCurCommand->SetComplete(true);
    _CmdParam_Emotion rec;
    rec.m_nEmotion = emotionKind;
    rec.m_nDuration = 0;
    rec.m_vTarget = p->m_vRepositionTarget;
    p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
}

// For a coach Update has no player command to watch, so his scene ends with s_exitTimer.
void CPlacementReposition::SetCoachPVAction(CCoach* c, const COACH_COMMAND& cmd)
{
    if (!c)
        return;
    s_pPVPlayer = c;
    c->CompleteCommand();
    c->SetCommand(cmd);
}

void CPlacementReposition::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (!s)
        return;
    // 1, 2.
    SetPlayerPosition();
    if (CFootBall* ball = team->GetBall()) {
        // A ball that is off the ground is put down at the same x and z, unless it is on the net.
        const M3DXVector3 at = ball->GetPosition();
        if (at.y != 0 && !ball->IsBallOnNet())
            ball->PutDownFootball(at.x, at.z);
    }
    // 3. Team 1's pool chooses the scene.
    if (team->m_iTeamIndex != 1)
        return;
    CTeamManager* tm = team->GetTeamManager();
    if (!tm)
        return;
    const int restart = tm->m_PendingDecision.m_eNextState;
    CTeam* restartTeam = tm->m_PendingDecision.m_pTeam;
    CPVManager* pv = tm->GetPVManager();
    const bool forced = s_ForcedPV != 0;
    PV_RP_TYPE scene = forced ? s_ForcedPV : 0;
    // 4.
    pv->SetPVFoundCondition(PV_FOUND_NEXT_GOAL_RESTART, false);
    pv->SetPVFoundCondition(PV_FOUND_NEXT_THROW_IN, false);
    pv->SetPVFoundCondition(PV_FOUND_NEXT_GOAL_KICK, false);
    // The three flags were just cleared, so at most one is on when FoundConditionToCond runs, the
    // one for the coming restart. This is done for a forced scene too.
    if (restart == MATCH_STATE_GOAL)
        pv->SetPVFoundCondition(PV_FOUND_NEXT_GOAL_RESTART, true);
    if (restart == MATCH_STATE_THROW_IN)
        pv->SetPVFoundCondition(PV_FOUND_NEXT_THROW_IN, true);
    if (restart == MATCH_STATE_GOAL_KICK)
        pv->SetPVFoundCondition(PV_FOUND_NEXT_GOAL_KICK, true);
    pv->FoundConditionToCond();
    // 5, 6.
    bool none = false;
    if (!forced) {
        static const PV_CONDITION kOrder[] = {PV_CONDITION_GOAL, PV_CONDITION_KICK_OUT, PV_CONDITION_OUT_FROM_AREA_3,
                                              PV_CONDITION_SHOT};
        bool found = false;
        // The order is a priority: the first condition in use decides, and the restart is not
        // looked at. With both a goal and a shot recorded, the goal's list is drawn from.
        for (PV_CONDITION c : kOrder) {
            if (!pv->IsPVConditionUsed(c))
                continue;
            if (pv->IsPVConditionFinish(c))
                Refill(pv, c);
            scene = pv->SelectPV(c);
            found = true;
            break;
        }
        if (!found) {
            switch (restart) {
            case MATCH_STATE_THROW_IN: scene = Pick(kThrowInScenes); break;
            case MATCH_STATE_CORNER: scene = Pick(kCornerScenes); break;
            case MATCH_STATE_OFFSIDE_FREE_KICK: scene = 8; break;
            case MATCH_STATE_FOUL_FREE_KICK: scene = Pick(kFoulScenes); break;
            case MATCH_STATE_PENALTY: scene = Pick(kPenaltyScenes); break;
            case MATCH_STATE_CARD: scene = 11; break;
            // A goal kick, for example, comes here when no condition applied: there is no scene,
            // and the placement is finished at once.
            default: none = true; break;
            }
        }
    }
    s_RP_type = none ? 0 : scene;
    // 7.
    s_exitTimer = kCoachSceneTimer;
    s_pPVPlayer = nullptr;
    s_ForcedPV = 0;
    if (none) {
        SetPlacementState(PLACEMENT_STATE_FINISHED);
        return;
    }
    StartScene(s_RP_type, restartTeam);
}

// Turns a scene number into an actor, a facing and a gesture number. The turn is relative to the
// actor's way to his target, the absolute value is a fixed angle, and with neither he keeps his
// rotation, except in scene 9. Coach scenes leave early through SetCoachPVAction. A missing actor
// is replaced by the last ball owner.
void CPlacementReposition::StartScene(PV_RP_TYPE scene, CTeam* restartTeam)
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    CTeamManager* tm = team ? team->GetTeamManager() : nullptr;
    if (!s || !tm)
        return;
    CTeam* other = restartTeam ? restartTeam->m_pOpponent : nullptr;
    CPlayer* lastOwner = s->m_pLastBallOwner;
    auto orLast = [lastOwner](CPlayer* p) { return p ? p : lastOwner; };
    auto keeper = [](CTeam* t) { return t ? t->GetPlayer(0) : nullptr; };
    auto plusX = [](CTeam* t) { return t && t->m_bSide == 1; };
    CPlayer* actor = nullptr;
    int turn = kNoTurn, absolute = kNoTurn, kind = -1;
    switch (scene) {
    case 1: actor = lastOwner; turn = kTurnSixth; kind = 26; break;
    case 2: case 16: case 17: actor = s->m_pFoulOffender; turn = kTurnSixth; kind = 23; break;
    case 3: case 6: case 7: actor = BallChaser(other); turn = kTurnSixth; kind = 23; break;
    case 4: actor = BallChaser(other); turn = kTurnSixth; kind = 30; break;
    case 5: actor = BallChaser(other); turn = kTurnBack; kind = 32; break;
    case 8: actor = s->m_pOffsideCaught; turn = kTurnBack; kind = 43; break;
    case 9: actor = s->m_pFouledPlayer ? s->m_pFouledPlayer : BallChaser(other); kind = 45; break;
    case 10: actor = s->m_pSetPieceTaker; turn = kTurnSixth; kind = 71; break;
    case 11: actor = s->m_pFoulOffender; turn = kTurnQuarter; kind = 34; break;
    case 12: case 19: actor = s->m_pFoulOffender; turn = kTurnQuarter; kind = 68; break;
    case 13: actor = s->m_pFoulOffender; turn = kTurnSixth; kind = 36; break;
    case 14: actor = s->m_pFoulOffender; turn = kTurnQuarter; kind = 38; break;
    case 15: actor = s->m_pFoulOffender; kind = 40; break;
    case 18: actor = s->m_pFoulOffender; turn = kTurnQuarter; kind = 70; break;
    case 20: actor = s->m_pFoulOffender; turn = kTurnBack; kind = 27; break;
    // The keeper's angles come in pairs half a turn apart, one for each side. 0x4000 for side 1
    // and 0xC000 for the other are the same angles at which the penalty pool makes its keeper face
    // the field.
    case 21: actor = keeper(other); absolute = plusX(other) ? 0x4000 : 0xC000; kind = 72; break;
    case 22: actor = keeper(other); absolute = plusX(other) ? 0 : 0x8000; kind = 29; break;
    case 24: actor = keeper(other); kind = 73; break;
    case 25: case 26: actor = lastOwner; turn = kTurnSixth; kind = 35; break;
    case 27: case 29: case 31: actor = lastOwner; turn = kTurnBack; kind = 31; break;
    case 28: case 30: actor = lastOwner; kind = 39; break;
    case 32: actor = s->m_pFouledPlayer; kind = 69; break;
    case 33: actor = s->m_pFoulOffender; kind = 37; break;
    case 34: actor = lastOwner; kind = 69; break;
    case 35: actor = keeper(restartTeam); absolute = plusX(restartTeam) ? 36408 : 3640; kind = 25; break;
    case 36: actor = keeper(other); absolute = plusX(other) ? 0 : 0x8000; kind = 44; break;
    case 37: case 38: case 39: case 40: case 41: {
        // Only scene 38 shows the coach of the side that restarts; the others show the opposing
        // coach. One of two commands is drawn. Without a coach no actor is set.
        CTeam* side = scene == 38 ? restartTeam : other;
        CCoach* coach = side ? side->m_pCoach.get() : nullptr;
        if (!coach)
            return;
        COACH_COMMAND cmd;
        const int pick = Math::Random(0, 1);
        if (scene == 37)
            cmd.m_nCommand = pick ? 8 : 11;
        else if (scene == 38)
            cmd.m_nCommand = pick ? 3 : 2;
        else
            cmd.m_nCommand = pick ? 4 : 5;
        SetCoachPVAction(coach, cmd);
        return;
    }
    default:
        return;  // 23, 0 and unknown scenes have no actor
    }
    actor = orLast(actor);
    if (!actor)
        return;
    const M3DXVector3& at = actor->m_Move.m_vPos;
    const M3DXVector3& to = actor->m_vRepositionTarget;
    if (scene == 9) {
        const CReferee* chief = tm->GetReferee(REFEREE_TYPE_CHIEF);
        const M3DXVector3 r = chief ? chief->m_Motion.m_vPos : M3DXVector3();
        // Scene 9 measures the angle to the chief referee, or to the origin if there is none.
        // Adding 0xC000 turns it three quarters round, and the mask brings it back into one turn:
        // 0x5000 gives 0x11000, which becomes 0x1000.
        const int a = (CVectorHelper::DegreeFromCoordinate(r.x - at.x, r.z - at.z) + 0xC000) & 0xFFFF;
        actor->SetRotation(a);
        actor->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(a);
    } else if (absolute != kNoTurn) {
        actor->SetRotation(absolute);
    } else if (turn != kNoTurn) {
        // The facing starts from the way to the target: a direction of 0x8000 with kTurnQuarter
        // gives 0x4001.
        actor->SetRotation(CVectorHelper::DegreeFromCoordinate(to.x - at.x, to.z - at.z) + turn);
    }
    SetPlayerPVAction(actor, kind);
}

void CPlacementReposition::Update()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (!s)
        return;
    if (s->m_eMatchState != MATCH_STATE_REPOSITION) {
        Clean();
        return;
    }
    if (!s_pPVPlayer || s_RP_type == 0 || s->m_ePlacementState != PLACEMENT_STATE_STOPPAGE_SCENE)
        return;
    const bool playerActor = s_pPVPlayer->GetPersonType() == PERSON_TYPE_PLAYER;
    CPlayer* actor = playerActor ? static_cast<CPlayer*>(s_pPVPlayer) : nullptr;
    // 2. The others face the ball once they have arrived.
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = team->GetPlayer(k);
        if (!Available(p) || p == actor)
            continue;
        // Each player other than the actor moves one step on per completed command: the run or
        // walk, then a turn to the ball, then waiting. The wait commands match neither branch
        // below, so he is left alone after that.
        if (p->m_pCurCommand && !p->m_pCurCommand->IsComplete())
            continue;
        const int cmd = p->m_Move.m_nCommand;
        if (cmd == PLAYER_COMMAND_RUNTO || cmd == PLAYER_COMMAND_EMOTION) {
            int dir = p->m_Move.m_nBallDir & 15;
            p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
        } else if (cmd == PLAYER_COMMAND_TURNON) {
            if (k == 0) {
                p->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
            } else {
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->SetState(PLAYER_STATE_WAIT, nullptr);
            }
        }
    }
    // 3.
    --s_exitTimer;
    // The timer is static, so each Update that gets here, of either side, takes one off. It ends
    // coach scenes only; a player's scene lasts until his command is complete.
    if (!playerActor) {
        if (s_exitTimer <= 0) {
            s_pPVPlayer = nullptr;
            s_RP_type = 0;
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        }
        return;
    }
    // 5. The actor's scene ends with his command.
    if (actor->m_pCurCommand && !actor->m_pCurCommand->IsComplete())
        return;
    CTeamManager* tm = team->GetTeamManager();
    // Scene 19 has a second part when the actor belongs to the team given by CTRL_TEAM_GAMEPLAY():
    // the first available of team 1's slots 5 to 9, or else slot 10, becomes the actor with the
    // same gesture 68, and the scene goes on until his command ends. The test against the actor
    // below keeps it from starting again with the same player.
    if (s_RP_type == 19 && actor->m_pTeam && actor->m_pTeam->m_iTeamIndex == CTRL_TEAM_GAMEPLAY() &&
        team->m_iTeamIndex == 0 && tm) {
        CTeam* t1 = tm->GetTeam(1);
        CPlayer* second = nullptr;
        for (int k = 5; k <= 9 && !second; ++k)
            if (Available(t1->GetPlayer(k)))
                second = t1->GetPlayer(k);
        if (!second)
            second = t1->GetPlayer(10);
        if (second && second != actor) {
            second->SetState(PLAYER_STATE_WAIT, nullptr);
            SetPlayerPVAction(second, 68);
            return;
        }
    }
    // Once these are cleared, an Update of the other side returns early instead of finishing the
    // scene a second time.
    s_pPVPlayer = nullptr;
    s_RP_type = 0;
    SetPlacementState(PLACEMENT_STATE_FINISHED);
}
