// The touch-pad tutorial of a training match: each tutorial state (25-41)
// puts a few players and the ball in place, gives one player a scripted
// command for a frame and then hands the user's player to the pad. The
// players involved are the user's player P (side 0, slot 10), his team-mate
// P9 (side 0, slot 9) and the opponent Q (side 1, slot 10).
#include "src/game/ai/Device.h"

#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCmd_Dribble.h"
#include "src/game/ai/player/PlayerCmd_RunTo.h"
#include "src/game/ai/setpiece/PlacementCommon.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

enum {
    kUserSlot = 10,      // P and Q
    kMateSlot = 9,       // P9
    kKeeperSlot = 0,
    kGoalLineX = 135168,
    kBallAhead = 700,       // the ball in front of a player set up with it
    kBallAheadFar = 1000,   // Q's ball in states 40 and 41
    kScriptDribble = 38000,  // P's scripted dribble
    kScriptRun = 20000,      // P's scripted run in state 39
    kOpponentDribble = 30000,
    kShotPower = 50,
    kShotAction = 4,
    kShotTargetZ = 9728,
    kFaceEast = 0x4000,  // direction 4
    kFaceWest = 0xC000,  // direction 12
};

bool Available(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

// Makes a player take part without dropping a pad he is bound to.
void MakeAvailable(CPlayer* p)
{
    if (p && p->m_nControl == PLAYER_CONTROL_NONE)
        p->SetAvailable(1);
}

void MakeUnavailable(CPlayer* p)
{
    if (!p)
        return;
    p->SetInputHandle(nullptr);
    p->SetAvailable(0);
}

void Place(CPlayer* p, int x, int z)
{
    if (p)
        p->SetPosition(M3DXVector3(x, 0, z));
}

void Face(CPlayer* p, int angle)
{
    if (!p)
        return;
    p->m_Move.m_nAngle = (uint16_t)angle;
    p->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(angle);
}

// The ball put down in front of the player (dx from him), who takes it.
void GiveBall(CFootBall* ball, CPlayer* p, int dx)
{
    if (!ball || !p)
        return;
    const M3DXVector3& at = p->m_Move.m_vPos;
    ball->PutDownFootball(at.x + dx, at.z);
    p->GetBall(true);
}

void Dribble(CPlayer* p, int runType, int dx)
{
    if (!Available(p))
        return;
    _CmdParam_Dribble param;
    param.m_nRunType = (int8_t)runType;
    param.m_vDest = M3DXVector3(p->m_Move.m_vPos.x + dx, 0, p->m_Move.m_vPos.z);
    p->SetCommand(PLAYER_COMMAND_DRIBBLE, &param);
}

bool IsScriptedDribbleState(int s) { return s == 26 || (s >= 28 && s <= 37); }

// States whose human step leaves the user's player to the computer: the user
// watches the move.
bool IsWatchedState(int s) { return s == 26 || s == 27 || s == 36 || s == 39; }

}  // namespace

bool CDevice::StartTouchPadTutorial(_TrainingState s)
{
    if (s < TRAINING_STATE_TP_FIRST || s > TRAINING_STATE_TP_LAST || !m_pTeamManager || !m_pFootBall)
        return false;
    // A training match that keeps the chosen state; the state opens with
    // nothing pending so that its lesson actions count.
    m_NewMatchInfo.m_nAIType = InitTrainingState(AI_TYPE_TRAINING_9);
    SetTrainingState(s);
    // The tutorial's players: P, P9 and the keeper of side 0, the keeper of
    // side 1 and Q in the states where he plays.
    for (int side = 0; side < 2; ++side)
        m_pTeamManager->GetTeam(side)->SetupPlayersAvailableStatus(AI_TYPE_TRAINING_9, 0);
    if (m_pInputManager)
        m_pInputManager->CalculateInputCountOfTeam();
    m_pTeamManager->SetMatchState(MATCH_STATE_NORMAL, m_pTeamManager->GetTeam(0), 0, 0);
    InitializeTouchPadTraining(TP_STEP_RESET);
    SetTPStep(TP_STEP_SCRIPTED);
    return true;
}

void CDevice::InitializeTouchPadTraining(_TouchPadStep step)
{
    m_nTPStep = step;
    m_nTrainingCounter = 0;
    m_bTutorial = 0;
    m_bTPResultEnable = 0;
    if (!m_pTeamManager)
        return;
    CTeam* own = m_pTeamManager->GetTeam(0);
    CTeam* opp = m_pTeamManager->GetTeam(1);
    CPlayer* p = own->GetPlayer(kUserSlot);
    CPlayer* p9 = own->GetPlayer(kMateSlot);
    CPlayer* q = opp->GetPlayer(kUserSlot);
    CPlayer* keeper0 = own->GetPlayer(kKeeperSlot);
    CPlayer* keeper1 = opp->GetPlayer(kKeeperSlot);
    CFootBall* ball = m_pFootBall;

    // Both keepers on their goal lines.
    for (CPlayer* k : {keeper0, keeper1}) {
        if (!k)
            continue;
        MakeAvailable(k);
        Place(k, k == keeper0 ? -kGoalLineX : kGoalLineX, k->m_Move.m_vPos.z);
    }
    for (CPlayer* x : {p, p9}) {
        if (!x)
            continue;
        x->ClearInputCache(1, 1);
        x->ClearPowerGuage();
    }

    switch ((int)m_nTrainingState) {
    case 25:
        MakeUnavailable(p);
        MakeUnavailable(p9);
        MakeUnavailable(q);
        break;
    case 26:
    case 27:
        Place(p, 7680, 3840);
        Face(p, kFaceEast);
        GiveBall(ball, p, kBallAhead);
        MakeUnavailable(p9);
        MakeUnavailable(q);
        break;
    case 28:
    case 29:
        Place(p, 7680, 3840);
        Face(p, kFaceEast);
        GiveBall(ball, p, kBallAhead);
        Place(p9, 46080, 7680);
        Face(p9, kFaceWest);
        MakeUnavailable(q);
        break;
    case 30:
        Place(p, -7680, 2560);
        Face(p, kFaceEast);
        GiveBall(ball, p, kBallAhead);
        MakeAvailable(p9);
        Place(p9, 46080, 20480);
        Face(p9, kFaceWest);
        MakeUnavailable(q);
        break;
    case 31:
    case 34:
    case 35:
    case 36:
        Place(p, 11520, 2560);
        Face(p, kFaceEast);
        GiveBall(ball, p, kBallAhead);
        MakeAvailable(p9);
        Place(p9, 40960, 15360);
        Face(p9, kFaceWest);
        MakeUnavailable(q);
        break;
    case 32:
    case 33:
    case 37:
        Place(p, 84480, 5120);
        Face(p, kFaceEast);
        GiveBall(ball, p, kBallAhead);
        MakeUnavailable(p9);
        MakeUnavailable(q);
        break;
    case 38:
    case 39:
        MakeAvailable(q);
        Place(q, m_nTrainingState == 38 ? -33280 : -28160, 2560);
        Face(q, kFaceEast);
        Place(p, m_nTrainingState == 38 ? -46080 : -51200, 2560);
        Face(p, kFaceWest);
        MakeUnavailable(p9);
        GiveBall(ball, q, -kBallAhead);
        break;
    case 40:
        MakeAvailable(p);
        MakeAvailable(p9);
        MakeAvailable(q);
        Place(p, -64000, 20480);
        Place(p9, -92160, 5120);
        Place(q, -71680, 5120);
        GiveBall(ball, q, -kBallAheadFar);
        break;
    case 41:
        Place(p, -64000, 20480);
        MakeUnavailable(p9);
        Place(keeper0, -kGoalLineX, 0);
        // Q is given the ball, so he takes part.
        MakeAvailable(q);
        Place(q, -84480, 5120);
        GiveBall(ball, q, -kBallAheadFar);
        break;
    default:
        break;
    }
    if (p && ball)
        placement::FacePoint(p, ball->GetPosition());
}

void CDevice::SetTPStep(_TouchPadStep step)
{
    m_nTPStep = step;
    if (!m_pTeamManager)
        return;
    CPlayer* p = m_pTeamManager->GetTeam(0)->GetPlayer(kUserSlot);
    CPlayer* q = m_pTeamManager->GetTeam(1)->GetPlayer(kUserSlot);
    const int s = m_nTrainingState;

    if (step == TP_STEP_RESET || step == TP_STEP_SCRIPTED) {
        if (p)
            p->SetInputHandle(nullptr);
    } else if (step == TP_STEP_HUMAN) {
        // Results count from the hand-over on: what the scripted frame
        // achieves is not the user's.
        m_bTPResultEnable = 1;
        if (!IsWatchedState(s) && Available(p)) {
            // Without a pad the player stays with the computer.
            p->SetInputHandle(m_pInputManager ? m_pInputManager->GetInput(0) : nullptr);
            if (p->m_pInput)
                p->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
        }
    }

    if (step == TP_STEP_SCRIPTED) {
        if (IsScriptedDribbleState(s)) {
            Dribble(p, 1, kScriptDribble);
        } else if (s == 27) {
            Dribble(p, 0, kScriptDribble);
        } else if (s == 39) {
            if (Available(p)) {
                _CmdParam_RunTo run;
                run.m_nRunType = 0;
                run.m_nSpeed = 0;
                run.m_nAutoTurn = 1;
                run.m_vDest = M3DXVector3(p->m_Move.m_vPos.x + kScriptRun, 0, p->m_Move.m_vPos.z);
                p->SetCommand(PLAYER_COMMAND_RUNTO, &run);
            }
        } else if (s == 40 || s == 41) {
            Dribble(q, 1, -kOpponentDribble);
        }
    }

    if (step == TP_STEP_RESET) {
        m_nTrainingCounter = 0;
        if (p)
            p->CancelCurrentCommand();
        if (q)
            q->CancelCurrentCommand();
    }
}

void CDevice::SetResult(int8_t r)
{
    m_nTPResult = m_bTPResultEnable ? r : 0;
    SetTPStep(TP_STEP_RESULT);
}

void CDevice::UpdateTPTraining()
{
    if (!InTouchPadTutorial() || !m_pTeamManager)
        return;
    const int s = m_nTrainingState;
    // The scripted command lasts one frame; then the user takes over.
    if (m_nTPStep == TP_STEP_SCRIPTED)
        SetTPStep(TP_STEP_HUMAN);
    CPlayer* q = m_pTeamManager->GetTeam(1)->GetPlayer(kUserSlot);
    const _TeamShareStatus* share = m_pTeamManager->GetShareStatus();
    if (s == 41 && m_nTPStep == TP_STEP_HUMAN && Available(q)) {
        // Q shoots at side 0's goal once his dribble is over.
        const bool dribbling = q->m_Move.m_nCommand == PLAYER_COMMAND_DRIBBLE && !q->IsCommandFinished();
        if (!dribbling && share->m_pBallOwner == q) {
            M3DXVector3 target(-kGoalLineX, 0, kShotTargetZ);
            q->TestActionAvailable(kShotAction, kShotPower, nullptr, &target, 0);
        }
    }
    // Players left waiting keep their eyes on the ball.
    if (!m_pFootBall)
        return;
    const M3DXVector3 ball = m_pFootBall->GetPosition();
    for (int side = 0; side < 2; ++side) {
        CTeam* team = m_pTeamManager->GetTeam(side);
        for (int i = 0; i < kFieldPlayers; ++i) {
            CPlayer* x = team->GetPlayer(i);
            if (!Available(x) || x->m_Move.m_nCommand != PLAYER_COMMAND_WAIT)
                continue;
            const int st = x->m_Move.m_nState;
            if (st == PLAYER_STATE_RUNTO || st == PLAYER_STATE_TURNON || st == PLAYER_STATE_RUNTOWITHBALL)
                continue;
            placement::FacePoint(x, ball);
        }
    }
}
