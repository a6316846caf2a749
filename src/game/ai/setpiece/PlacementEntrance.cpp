/*
 * Stages one team's eleven players for the step of the walk-out that is current. Start and
 * OnPlacementStateChange copy that step from the entrance referee pool into m_nEntranceStep, and
 * the other methods branch on this copy, so it has to be set before OnInitializeAction runs.
 * OnInitializeAction frees the ball, puts the players in place through SetPosition and then gives
 * the commands that suit the step. Update carries the walking and turning on from frame to frame
 * and cleans the pool once the match state is no longer the entrance.
 */
#include "src/game/ai/setpiece/PlacementEntrance.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"

namespace {

// The files run towards negative z from their first man: player i stands 7680 * i behind him, so
// before the jitter the tunnel file reaches from -139776 to -216576 and the walking file from
// -93696 to -170496.
enum {
    kEmotionWalkOn = 14,        // walk kinds 14..17
    kEmotionWalkLast = 17,
    kLineUpGestureFirst = 18,   // 18..22; 19 only for national teams
    kLineUpGestureNational = 19,
    kLineUpGestureLast = 22,
    kTunnelX = 3584,
    kTunnelFirstZ = -139776,
    kWalkX = 2304,
    kWalkFirstZ = -93696,
    kFileSpacing = 7680,
    kWalkEndZ = 43008,
    kFacingPlusZ = 32768,
    kGoalLineX = 135168,
    kStreamTeamNameBase = 2919,
    kStreamTeamDisplay1 = 5037,
    kStreamTeamDisplay2 = 5038,
    kNationalTeamIds = 74,      // database ids 0..73 are national teams
    kMaxPrepareCalls = 8,
};

// Both ends count as inside, which the step ranges FIRST..LAST rely on.
bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// A jitter of -512..512 in steps of 256.
int Jitter() { return Math::Random(-2, 2) * 256; }

}  // namespace

// Negative ids are refused as well: 73 still passes, 74 and -1 do not.
bool CPlacementEntrance::IsNationalTeamId(int id) { return id >= 0 && id < kNationalTeamIds; }

// The sides mirror each other in x: player 2 stands at 5632 + 2 * 1920 = 9472 for side 1 and at
// -9472 for side 0, and player 10 at 24832 from the halfway line.
M3DXVector3 CPlacementEntrance::LineUpPosition(int side, int i)
{
    const int s = side == 1 ? 1 : -1;
    return M3DXVector3(s * (kLineUpFirstX + kLineUpSpacing * i), 0, kLineUpZ);
}

ENTRANCE_STEP CPlacementEntrance::RefereeStep() const
{
    CTeamManager* tm = m_pTeam ? m_pTeam->GetTeamManager() : nullptr;
    // The cast gives null for an absent pool and for one of another class, so both cases end in
    // step 0 like a missing team or manager.
    auto* pool = tm ? dynamic_cast<CRefereePoolEntrance*>(tm->GetRefereePool(REFEREE_POOL_ENTRANCE)) : nullptr;
    return pool ? pool->m_nEntranceStep : 0;
}

int CPlacementEntrance::SideSign() const { return (m_pTeam && m_pTeam->m_iTeamIndex == 1) ? 1 : -1; }

void CPlacementEntrance::Start() { m_nEntranceStep = RefereeStep(); }

void CPlacementEntrance::OnPlacementStateChange()
{
    // A new placement state starts its time from zero, and the step is copied anew because the
    // referee pool may have moved on.
    m_fTimer = 0.0f;
    m_nEntranceStep = RefereeStep();
}

void CPlacementEntrance::Emotion(CPlayer* p, int kind, const M3DXVector3& point)
{
    _CmdParam_Emotion rec;
    rec.m_nEmotion = kind;
    rec.m_nDuration = 0;
    rec.m_vTarget = point;
    p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
}

M3DXVector3 CPlacementEntrance::FormationSpot(int i)
{
    CPlayer* p = m_pTeam->GetPlayer(i);
    // The keeper has no cell in this reckoning and goes to the middle of his own goal line, at
    // -135168 for side 1. The others get their spot from their base column and row.
    if (i == 0)
        return M3DXVector3(m_pTeam->m_bSide == 1 ? -kGoalLineX : kGoalLineX, 0, 0);
    return M3DXVector3(m_pTeam->GetPlayerInitalPosX(p->m_nBaseCol, p->m_nBaseRow, 0), 0,
                       m_pTeam->GridToPos(p->m_nBaseRow));
}

void CPlacementEntrance::SetPosition()
{
    if (!m_pTeam)
        return;
    const ENTRANCE_STEP s = m_nEntranceStep;
    const int sign = SideSign();
    for (int i = 0; i < kPlayers; ++i) {
        CPlayer* p = m_pTeam->GetPlayer(i);
        ResetPlayer(p);
        if (s == ENTRANCE_STEP_TUNNEL) {
            // For the side with sign +1, player 3 comes out near x 3584 and z -139776 - 23040 =
            // -162816, each up to 512 off, so that the file looks less rigid.
            const int x = sign * kTunnelX + Jitter();
            const int z = kTunnelFirstZ - kFileSpacing * i - Jitter();
            p->SetPosition(M3DXVector3(x, 0, z));
            p->SetRotation(kFacingPlusZ);
        } else if (Between(s, ENTRANCE_STEP_WALK_FIRST, ENTRANCE_STEP_WALK_LAST)) {
            const int x = sign * kWalkX + Jitter();
            const int z = kWalkFirstZ - kFileSpacing * i - Jitter();
            p->SetPosition(M3DXVector3(x, 0, z));
            Emotion(p, kEmotionWalkOn, M3DXVector3(sign * kTunnelX + Jitter(), 0, kWalkEndZ));
            // The walk is under way in the first frame.
            for (int k = 0; k < kMaxPrepareCalls && p->m_pCurCommand == &p->m_CmdEmotion &&
                            p->m_CmdEmotion.m_nStep <= 1;
                 ++k) {
                // The player's command and state are run ahead of the first picture until the
                // emotion is past step 1 or another command has replaced it. The cap of 8 rounds
                // ends the loop if neither happens.
                p->UpdateCommand();
                p->UpdateState();
            }
        } else if (Between(s, ENTRANCE_STEP_LINE_UP, ENTRANCE_STEP_LINE_UP_LAST)) {
            p->SetPosition(LineUpPosition(m_pTeam->m_iTeamIndex, i));
            p->SetRotation(0);
        } else {
            // Steps without a place of their own keep the team out of sight here. The warm-up
            // steps pass through this branch too, before the block below deals with them.
            p->SetPosition(M3DXVector3(0, 0, kOffPitchZ));
        }
    }
    const bool warmUp = s == ENTRANCE_STEP_COACHES_BACK ||
                       Between(s, ENTRANCE_STEP_FINAL_FIRST, ENTRANCE_STEP_FINAL_LAST);
    if (!warmUp)
        return;
    // The order counts: the kick-off pool is set up and the manager's information updated before
    // the loop below reads each player's direction to the ball.
    if (CAIPool* kickOff = m_pTeam->GetPool(AI_POOL_KICKOFF))
        kickOff->InitializeAction();
    if (CTeamManager* tm = m_pTeam->GetTeamManager())
        tm->UpdateInfo();
    for (int i = 0; i < kPlayers; ++i) {
        CPlayer* p = m_pTeam->GetPlayer(i);
        // Direction and angle are copied together so that the player's two headings agree, both
        // turned to the ball, when the warm-up state begins.
        p->m_Move.m_nDir = p->m_Move.m_nBallDir;
        p->m_Move.m_nAngle = (uint16_t)p->m_Move.m_nBallAngle;
        p->SetState(PLAYER_STATE_WARMUP, nullptr);
    }
}

void CPlacementEntrance::TeamIntroduction()
{
    CTeamManager* tm = m_pTeam->GetTeamManager();
    if (!tm)
        return;
    const CTeam* home = tm->GetTeam(0);
    const CTeam* away = tm->GetTeam(1);
    const char* homeName = CDataBase::GetTeamName((unsigned short)home->m_iTeamID);
    const char* awayName = CDataBase::GetTeamName((unsigned short)away->m_iTeamID);
    // The home name is looked up in form 1 and the away name in form 0. If either has no recording
    // the whole announcement is dropped, so half a sentence is never heard. With h = 5 and a = 9
    // the entries are 2924, 5037, 2928 and 5038.
    const int h = homeName ? MatchHost()->FindTeamNameSound(homeName, 1) : -1;
    const int a = awayName ? MatchHost()->FindTeamNameSound(awayName, 0) : -1;
    if (h < 0 || a < 0)
        return;
    PlayMatchConcat({kStreamTeamNameBase + h, kStreamTeamDisplay1, kStreamTeamNameBase + a, kStreamTeamDisplay2});
}

void CPlacementEntrance::OnInitializeAction()
{
    if (!m_pTeam)
        return;
    // The owner in the shared status and the holder known to the ball are two separate records, so
    // both are released, and this happens before SetPosition resets and moves the players.
    if (_TeamShareStatus* s = m_pTeam->m_pShareStatus)
        if (s->m_pBallOwner)
            s->m_pBallOwner->LoseBall();
    if (CFootBall* ball = m_pTeam->GetBall())
        if (CPlayer* holder = ball->GetCapture())
            holder->LoseBall();
    SetPosition();
    const ENTRANCE_STEP s = m_nEntranceStep;
    if (s == ENTRANCE_STEP_TEAM_INTRO) {
        TeamIntroduction();
    } else if (Between(s, ENTRANCE_STEP_WALK_FIRST, ENTRANCE_STEP_WALK_LAST)) {
        // Each player gets his own delay, so the eleven do not change their walk in the same
        // frame.
        for (int32_t& c : m_nWalkCountdown)
            c = Math::Random(10);
    } else if (Between(s, ENTRANCE_STEP_LINE_UP, ENTRANCE_STEP_LINE_UP_LAST)) {
        const bool national = IsNationalTeamId(m_pTeam->m_iTeamID);
        for (int i = 0; i < kPlayers; ++i) {
            CPlayer* p = m_pTeam->GetPlayer(i);
            int kind = Math::Random(kLineUpGestureFirst, kLineUpGestureLast);
            // A club player who draws 19 is given 18, which therefore covers two of the five draws
            // for such a team.
            if (kind == kLineUpGestureNational && !national)
                kind = kLineUpGestureFirst;
            Emotion(p, kind, p->m_Move.m_vPos);
        }
    } else if (s == ENTRANCE_STEP_COACHES_BACK || Between(s, ENTRANCE_STEP_FINAL_FIRST, ENTRANCE_STEP_FINAL_LAST)) {
        for (int i = 0; i < kPlayers; ++i) {
            CPlayer* p = m_pTeam->GetPlayer(i);
            const M3DXVector3 spot = FormationSpot(i);
            p->m_Move.m_vDest = spot;
            const M3DXVector3 d = spot - p->m_Move.m_vPos;
            // The distance is measured from where SetPosition has just left the player: from 60000
            // away he runs to his spot, from 40000 he walks there with one of the four walk kinds.
            if (CVectorHelper::Distance(d.x, d.z) > kRunToFormationDist) {
                _CmdParam_RunTo rec;
                rec.m_nRunType = 0;
                rec.m_nSpeed = 0;
                rec.m_nAutoTurn = 1;
                rec.m_vDest = spot;
                p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
            } else {
                Emotion(p, Math::Random(kEmotionWalkOn, kEmotionWalkLast), spot);
            }
        }
    }
}

void CPlacementEntrance::Update()
{
    if (m_iCount <= 0 || !m_pTeam)
        return;
    // Once the walk-out is over the pool empties itself and gives no more commands.
    if (m_pTeam->GetMatchState() != MATCH_STATE_ENTRANCE) {
        Clean();
        return;
    }
    const ENTRANCE_STEP s = m_nEntranceStep;
    if (Between(s, ENTRANCE_STEP_WALK_FIRST, ENTRANCE_STEP_WALK_LAST)) {
        const int x = m_pTeam->m_iTeamIndex == 1 ? kTunnelX : -kTunnelX;
        for (int i = 0; i < kPlayers; ++i) {
            int32_t& c = m_nWalkCountdown[i];
            // A countdown of 3 gives the command in the third update, while 0 and 1 both give it
            // in the first. Afterwards -1 marks the player as served, as neither test matches it
            // again.
            if (c > 0)
                --c;
            if (c == 0) {
                Emotion(m_pTeam->GetPlayer(i), Math::Random(kEmotionWalkOn, kEmotionWalkLast),
                        M3DXVector3(x + Jitter(), 0, kWalkEndZ));
                c = -1;
            }
        }
    } else if (Between(s, ENTRANCE_STEP_ALT_FIRST, ENTRANCE_STEP_ALT_LAST)) {
        for (int i = 0; i < kPlayers; ++i) {
            CPlayer* p = m_pTeam->GetPlayer(i);
            if (!p->IsCommandFinished())
                continue;
            // A finished run or emotion leads to a turn towards the ball, and a finished turn
            // leads to waiting. A player takes one of these steps per update at most, and the
            // keeper, index 0, has a waiting command of his own.
            const int cmd = p->m_Move.m_nCommand;
            if (cmd == PLAYER_COMMAND_RUNTO || cmd == PLAYER_COMMAND_EMOTION) {
                int32_t dir = p->m_Move.m_nBallDir;
                p->SetCommand(PLAYER_COMMAND_TURNON, &dir);
            } else if (cmd == PLAYER_COMMAND_TURNON) {
                p->SetCommand(i == 0 ? PLAYER_COMMAND_GK_WAIT : PLAYER_COMMAND_WAIT, nullptr);
                p->SetState(PLAYER_STATE_WAIT, nullptr);
            }
        }
    }
}
