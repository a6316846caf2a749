/*
 * Keeps a set-piece taker in the Placement state and then turns the result of the power gauge into
 * a kick. OnCommand calls UpdateCommand at once, which starts the state and goes from step 0 to
 * step 2. There it waits for the state to complete, then moves to step 3 and reads the gauge once.
 * KickFromGauge chooses the command by the gauge's kind; for the two free-kick passes it goes to
 * the second taker instead of this player. Without a gauge result the command ends with no kick.
 */
#include "src/game/ai/player/PlayerCmd_Placement.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerSetPieceLinks.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"

namespace {

enum {
    kKindFreeOrGoalKick = 0,
    kKindCorner = 1,
    kKindPenalty = 2,
    kGoalLineX = 135168,
    kAheadWithoutReceiver = 92160,
    kAssistOffsetZ = 2048,
    kFootByte = 44,             // database byte: preferred foot 0, 1 or 2
    kAccuracyAbility = 3,       // ability byte that narrows the spread
    kMaxPower = 100,
    kWeakPower = 14,
    kUnit = 4096,
};

// Power added to a human's penalty by the pad direction held at the
// gauge's release (index = direction code + 1).
const int kPenaltyPadPower[16] = {23, 50, 33, 50, 33, 33, 33, 0, 33, 0, 33, 0, 33, 33, 33, 50};
const int kPenaltyPadOther = 33;

}  // namespace

// Direction -1 gives 23, 0 gives 50 and 6 gives 0. The range check keeps the index inside the
// table; other codes get 33.
int CPlayerCmd_Placement::PenaltyPadPower(int dir)
{
    return (dir >= -1 && dir <= 14) ? kPenaltyPadPower[dir + 1] : kPenaltyPadOther;
}

int CPlayerCmd_Placement::ShotPower(float gaugePower) const
{
    const bool side = !m_pPlayer->m_pTeam || m_pPlayer->m_pTeam->m_bSide;
    const int goalX = side ? kGoalLineX : -kGoalLineX;
    const M3DXVector3& me = m_pMove->m_vPos;
    int t = (int)gaugePower;
    const int toGoal = CVectorHelper::DirFromCoordinate(goalX - me.x, -me.z);
    // Facing more than 6 codes (135 degrees) away from the goal halves the power, and what is then
    // 14 or less is cut to a third: 28 becomes 14, then 4.
    if (std::abs(CVectorHelper::DirDiff(m_pMove->m_nDir & 15, toGoal)) > 6)
        t /= 2;
    if (t <= kWeakPower)
        t /= 3;
    // Outside the zone, distance adds up to power: with the ball at x = 0 it adds 50, so 60
    // becomes 110 and is capped at 100. Inside, neither the addition nor the cap applies.
    if (!m_pPlayer->IsInForbiddenZone(0)) {
        const int ballX = m_pBall ? m_pBall->GetPosition().x : me.x;
        t += (int)((int64_t)std::abs(goalX - ballX) * 50 / kGoalLineX);
        if (t > kMaxPower)
            t = kMaxPower;
    }
    return t;
}

CPlayer* CPlayerCmd_Placement::AssistPlayer() const
{
    // The controlled team's second free-kick taker.
    const _TeamShareStatus* share = m_pPlayer->m_pShare;
    CTeamManager* tm = share ? share->m_pTeamManager : nullptr;
    CTeam* team = tm ? tm->GetTeam(CTRL_TEAM_GAMEPLAY()) : nullptr;
    if (!team)
        return nullptr;
    // The cast gives null if the pool is of another type. This and each other gap in the chain
    // returns null, on which KickFromGauge plays no assist.
    CPlacementFreekick* pool = dynamic_cast<CPlacementFreekick*>(team->GetPool(AI_POOL_FREEKICK));
    CPlayer* second = pool ? pool->m_pSecondTaker : nullptr;
    if (!second || second->m_nSlot < 0 || second->m_nSlot >= CTeam::kFieldPlayers)
        return nullptr;
    return team->GetPlayer(second->m_nSlot);
}

void CPlayerCmd_Placement::OnCommand(void* param)
{
    CPlayerCommand::OnCommand(param);
    SetComplete(false);
    m_nStep = 0;
    // Without a parameter the spot and kind of the previous placement stay in force.
    if (param) {
        const _CmdParam_Placement& rec = *static_cast<const _CmdParam_Placement*>(param);
        m_vSpot = rec.m_vSpot;
        m_nKind = rec.m_nKind;
    }
    // Power and cached input from before the set piece must not decide the kick.
    m_pPlayer->ClearPowerGuage();
    m_pPlayer->ClearInputCache(1, 1);
    UpdateCommand();
}

void CPlayerCmd_Placement::UpdateCommand()
{
    if (m_nStep == 0) {
        if (m_pPlayer->m_pCurState)
            m_pPlayer->m_pCurState->SetComplete(true);
        _State_Param_Placement rec;
        rec.m_vSpot = m_vSpot;
        rec.m_nKind = m_nKind;
        m_pPlayer->SetState(PLAYER_STATE_PLACEMENT, &rec);
        m_nStep = 2;
        return;
    }
    if (m_nStep != 2)
        return;
    CPlayerState* state = m_pPlayer->m_pCurState;
    if (!state || !state->IsComplete())
        return;
    // Set before the gauge is read, so the command also ends when there is no kick to play.
    SetComplete(true);
    m_nStep = 3;
    CInput* in = m_pPlayer->m_pInput;
    CActionPowerGuage* gauge = in ? in->GetPowerGuage() : nullptr;
    _PowerGuage result;
    if (!gauge || !gauge->GetPowerGuageResult(&result))
        return;
    KickFromGauge(result, *gauge);
}

void CPlayerCmd_Placement::KickFromGauge(const _PowerGuage& result, CActionPowerGuage& gauge)
{
    CPlayer* p = m_pPlayer;
    const int aim = p->m_StatePlacement.m_nAimAngle;
    const int gaugePower = (int)result.power;
    switch (result.kind) {
    case POWERGUAGE_SHOOT:
    case 16:
    case 17: {
        int t = ShotPower(result.power);
        _CmdParam_Shoot rec;
        if (m_nKind == kKindPenalty) {
            if (result.kind == POWERGUAGE_SHOOT) {
                // A power of 60 with the pad at 0 gives 20 + 50 = 70. Kinds 16 and 17 keep the
                // power from ShotPower.
                t = t / 3 + PenaltyPadPower(gauge.m_nAimDir);
                if (p->m_pShare)
                    PlayerSetPiece::HumanAimedPenalty(*p->m_pShare) = 1;
            }
            // The aim uses the raw gauge power, not the adjusted t.
            p->SelectShootPoint(p->m_Move.m_nDir, gaugePower, &rec.m_vTarget);
        } else {
            const int ability = p->m_pAbility ? p->m_pAbility[kAccuracyAbility] : 0;
            // Power widens the spread and ability narrows it: t = 80 with ability 70 gives (4 + 6)
            // * 200 = 2000 units, about 11 degrees. The second draw picks the side with even odds.
            int d = Math::Random((t / 20 + (100 - ability) / 5) * 200);
            if (Math::Random(10000) <= 4999)
                d = -d;
            M3DXVector3 dir = CVectorHelper::Vec3FromDegreeAndLen(kUnit, (aim + d) & 0xFFFF);
            rec.m_vTarget = p->CovertShootDirToDest(&dir);
        }
        rec.m_pReceiver = nullptr;
        rec.m_nPower = t;
        p->SetCommand(PLAYER_COMMAND_SHOOT, &rec);
        break;
    }
    case POWERGUAGE_SHORT_PASS:
    case POWERGUAGE_THROUGH: {
        _CmdParam_Pass rec;
        rec.m_pReceiver = p->m_pShare ? PlayerSetPiece::DesignatedReceiver(*p->m_pShare, p->GetTeamID()) : nullptr;
        rec.m_vTarget = rec.m_pReceiver
                            ? rec.m_pReceiver->m_Move.m_vPos
                            : p->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(kAheadWithoutReceiver, p->m_Move.m_nDir & 15);
        p->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
        break;
    }
    case POWERGUAGE_FREEKICK_PASS_UP:
    case POWERGUAGE_FREEKICK_PASS_DOWN: {
        CPlayer* assist = AssistPlayer();
        if (!assist)
            break;
        _CmdParam_Pass rec;
        rec.m_pReceiver = p->m_pShare ? PlayerSetPiece::DesignatedReceiver(*p->m_pShare, p->GetTeamID()) : nullptr;
        if (rec.m_pReceiver) {
            const uint8_t foot = assist->m_pDataBase ? assist->m_pDataBase->data[kFootByte] : 1;
            // A foot byte of 0 gives 1, 2 goes by the side of the pitch the spot is on, and other
            // values, like a missing record, give 0.
            const int f = foot == 0 ? 1 : (foot == 2 ? (m_vSpot.z < 0 ? 1 : 0) : 0);
            const int ctrlSide = (assist->m_pTeam && assist->m_pTeam->m_bSide) ? 1 : 0;
            // Up with ctrlSide equal to f moves the target by +2048 in z, and down by -2048. If
            // ctrlSide and f differ, the signs swap.
            const bool plus = (result.kind == POWERGUAGE_FREEKICK_PASS_UP) == (ctrlSide == f);
            rec.m_vTarget = m_vSpot;
            rec.m_vTarget.z += plus ? kAssistOffsetZ : -kAssistOffsetZ;
        } else {
            rec.m_vTarget = p->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(kAheadWithoutReceiver, p->m_Move.m_nDir & 15);
        }
        assist->SetCommand(PLAYER_COMMAND_ASSISTKICK, &rec);
        break;
    }
    case POWERGUAGE_LONG_PASS:
    case POWERGUAGE_LONG_THROUGH: {
        _CmdParam_Pass rec;
        // A corner passes the exact aim angle. The other kinds pass a direction code rounded to
        // the nearest: 5000 gives 1 and 7000 gives 2.
        if (m_nKind == kKindCorner)
            p->SelectPassPoint(aim, SELECTPASSPOINT_CORNERKICK, gaugePower, &rec.m_vTarget, &rec.m_pReceiver);
        else
            p->SelectPassPoint((aim + 2048) / 4096, SELECTPASSPOINT_LONGPASS, gaugePower, &rec.m_vTarget,
                               &rec.m_pReceiver);
        p->SetCommand(PLAYER_COMMAND_LONGPASS, &rec);
        break;
    }
    default: break;
    }
}

void CPlayerCmd_Placement::Initialize(CPlayer* player) { CPlayerCommand::Initialize(player); }
