// The kick launchers of a player (short pass, long pass, shot), the one-two
// bookkeeping in the shared status and the coach preset: a kick a player is
// told in advance to play when the ball reaches him.
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// The curl values end up in the shot record's m_nCurve. The run limits are in world units, 2560 to
// the metre.
enum {
    kCurlSkillByte = 48,        // database byte: the player can curl the ball
    kCurl = 30,
    kCurlSkilled = 45,
    kCpuCurl = 20,
    kCpuCurlSkilled = 50,
    kOneTwoMinRun = 25600,      // 10 m
    kOneTwoMaxRun = 38400,      // 15 m
    kPresetFullPower = 100,
};

// Fills the fields the three kick records share.
template <typename Record>
void FillKickRecord(Record& rec, const _PlayerGetBallParam* contact, int dir, const M3DXVector3& target)
{
    // A null contact is allowed: each field taken from it falls back to zero, so the record is
    // filled either way.
    rec.m_nBehavior = contact ? contact->m_KeyFrame.m_nBehavior : 0;
    rec.m_nKickDir = dir;
    rec.m_nTurn = contact ? contact->m_nTurnSteps : 0;
    rec.m_vRunUp = contact ? contact->m_vContactOffset : M3DXVector3();
    rec.m_nContactLow = contact ? contact->m_KeyFrame.m_nLowHeight : 0;
    rec.m_nContactHigh = contact ? contact->m_KeyFrame.m_nHighHeight : 0;
    rec.m_nResumeState = 0;
    rec.m_vTarget = target;
}

// A player without a database record counts as unskilled.
bool CurlSkill(const CPlayer* p) { return p->m_pDataBase && p->m_pDataBase->data[kCurlSkillByte] != 0; }

}  // namespace

void CPlayer::ShortPass(_PlayerGetBallParam* contact, int power, M3DXVector3* target, CPlayer* receiver,
                        int8_t through)
{
    // A null target means the player's own position, so the coordinates handed to
    // DirFromCoordinate below are both zero.
    const M3DXVector3 aim = target ? *target : m_Move.m_vPos;
    // The direction follows the aim point even in the kick-off branch, where the recorded target
    // may be the receiver's position instead.
    const int dir = CVectorHelper::DirFromCoordinate(aim.x - m_Move.m_vPos.x, aim.z - m_Move.m_vPos.z);
    _State_Param_ShortPass rec;
    const int matchState = GetShareMatchState();
    if (matchState == MATCH_STATE_GOAL || matchState == MATCH_STATE_KICK_OFF) {
        // The kick-off pass: straight to the partner's feet.
        FillKickRecord(rec, contact, dir, receiver ? receiver->m_Move.m_vPos : aim);
        // This has to follow FillKickRecord, which has just copied the contact's turn steps into
        // the field. The caller's power and through flag are dropped in this branch as well.
        rec.m_nTurn = 0;
        rec.m_bThrough = 0;
        rec.m_pReceiver = receiver;
        rec.m_nPower = 0;
        rec.m_bFlat = 0;
    } else {
        FillKickRecord(rec, contact, dir, aim);
        rec.m_bThrough = through;
        rec.m_pReceiver = receiver;
        rec.m_nPower = power;
        rec.m_bFlat = contact ? contact->m_bFake : 0;
    }
    // The record is a local, so the pointer passed here is good only until this function returns.
    SetState(PLAYER_STATE_SHORTPASS, &rec);
}

void CPlayer::LongPass(_PlayerGetBallParam* contact, M3DXVector3* target, CPlayer* receiver, int style)
{
    const M3DXVector3 aim = target ? *target : m_Move.m_vPos;
    const int dir = CVectorHelper::DirFromCoordinate(aim.x - m_Move.m_vPos.x, aim.z - m_Move.m_vPos.z);
    _State_Param_LongPass rec;
    FillKickRecord(rec, contact, dir, aim);
    rec.m_pReceiver = receiver;
    // The style is stored as the record's kind. Unlike a short pass, a long pass takes no power
    // and has no separate case for the kick-off.
    rec.m_nKind = style;
    rec.m_bFlat = contact ? contact->m_bFake : 0;
    SetState(PLAYER_STATE_LONGPASS, &rec);
}

void CPlayer::Shoot(_PlayerGetBallParam* contact, int power, M3DXVector3* target)
{
    const M3DXVector3 aim = target ? *target : m_Move.m_vPos;
    const int dir = CVectorHelper::DirFromCoordinate(aim.x - m_Move.m_vPos.x, aim.z - m_Move.m_vPos.z);
    _State_Param_Shoot rec;
    rec.m_nBehavior = contact ? contact->m_KeyFrame.m_nBehavior : 0;
    rec.m_nKickDir = dir;
    rec.m_nTurn = contact ? contact->m_nTurnSteps : 0;
    rec.m_vRunUp = contact ? contact->m_vContactOffset : M3DXVector3();
    rec.m_nContactLow = contact ? contact->m_KeyFrame.m_nLowHeight : 0;
    rec.m_nContactHigh = contact ? contact->m_KeyFrame.m_nHighHeight : 0;
    rec.m_nResumeState = 0;
    // The target goes into m_vAim, which FillKickRecord does not write, so this record is filled
    // field by field.
    rec.m_vAim = aim;
    rec.m_nPower = power;
    // The curve stays zero unless the free-kick branch below changes it.
    rec.m_nCurve = 0;
    rec.m_bFlat = contact ? contact->m_bFake : 0;

    const int matchState = GetShareMatchState();
    if (matchState == MATCH_STATE_FOUL_FREE_KICK) {
        const bool skilled = CurlSkill(this);
        if (m_pInput) {
            // A user bends the kick only by holding direction 4 or 12; another direction leaves it
            // straight. A skilled player holding 12 gets -45, an unskilled one -30.
            const int held = m_pInput->GetHoldDirection();
            if (held == 4)
                rec.m_nCurve = skilled ? kCurlSkilled : kCurl;
            else if (held == 12)
                rec.m_nCurve = -(skilled ? kCurlSkilled : kCurl);
        } else {
            // The sign test is reversed for the other side. With the side flag set and no skill,
            // aim.z = 5000 gives -20 and aim.z = -5000 gives 20; with the flag clear the two
            // results swap.
            const bool side = !m_pTeam || m_pTeam->m_bSide;
            // Bend the ball back from the side the shot is aimed at.
            const bool towardPositive = side ? aim.z > 0 : aim.z <= 0;
            const int curl = skilled ? kCpuCurlSkilled : kCpuCurl;
            rec.m_nCurve = towardPositive ? -curl : curl;
        }
    }
    SetState(PLAYER_STATE_SHOOT, &rec);

    CGoalRatingManager* rating = CGoalRatingManager::GetInstance();
    if (rating) {
        // The owner is read after SetState, so this sees ownership as entering the shot state left
        // it, while matchState still holds the value from before.
        if (GetShareBallOwner() != this)
            rating->SetInstantShootCondition(1);
        if (matchState == MATCH_STATE_FOUL_FREE_KICK || matchState == MATCH_STATE_OFFSIDE_FREE_KICK)
            rating->SetDirectFreeKickCondition(1);
    }
}

void CPlayer::SetOneTwoPass(CPlayer* wall)
{
    // Only a player with an input can start a one-two; without one nothing is recorded and the
    // wall gets no preset.
    if (!m_pInput || !wall || !m_pShare)
        return;
    const int t = GetTeamID();
    // The shared arrays are indexed by team, so only 0 and 1 may pass. Each team has one entry,
    // and a new one-two overwrites it.
    if (t < 0 || t > 1)
        return;
    m_pShare->m_pOneTwoWall[t] = wall;
    m_pShare->m_pOneTwoStarter[t] = this;
    m_pShare->m_pOneTwoInput[t] = m_pInput;

    // The run is as long as the gap between the two players, held between the limits: 20480 (8 m)
    // becomes 25600 and 46080 (18 m) becomes 38400.
    int run = (wall->m_Move.m_vPos - m_Move.m_vPos).Length();
    run = run < kOneTwoMinRun ? kOneTwoMinRun : (run > kOneTwoMaxRun ? kOneTwoMaxRun : run);
    const int attack = (!m_pTeam || m_pTeam->m_bSide) ? 4 : 12;
    // The return point is measured from the starter's position, not from the wall's.
    M3DXVector3 back = m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(run, attack);
    // The wall is told to play the ball to the starter at the same point the starter runs to
    // below, so both must use the one value of back.
    wall->SetCoachPresetAction(POWERGUAGE_THROUGH, kPresetFullPower, this, &back);

    // Only a player currently under the input command is sent running. Otherwise his command
    // stands and the shared return destination keeps its former value.
    if (m_Move.m_nCommand == PLAYER_COMMAND_INPUTHANDLE) {
        _CmdParam_RunTo rec;
        rec.m_nRunType = 0;
        rec.m_nSpeed = 1;
        rec.m_nAutoTurn = 1;
        rec.m_vDest = back;
        SetCommand(PLAYER_COMMAND_RUNTO, &rec);
        m_pShare->m_vOneTwoReturnDest[t] = back;
    }
}

bool CPlayer::IsOneTwoPassWall()
{
    const int t = GetTeamID();
    return m_pShare && t >= 0 && t < 2 && m_pShare->m_pOneTwoWall[t] == this;
}

void CPlayer::SetCoachPresetAction(int kind, int parameter, CPlayer* target, M3DXVector3* point)
{
    // A kind of 0 means no preset to CheckCoachPresetAction, so passing 0 clears it. The point is
    // copied, but the target is kept as a bare pointer.
    m_CoachPreset.m_nKind = kind;
    m_CoachPreset.m_nParam = parameter;
    m_CoachPreset.m_pTarget = target;
    m_CoachPreset.m_vPoint = point ? *point : M3DXVector3();
}

int8_t CPlayer::CheckCoachPresetAction()
{
    if (m_CoachPreset.m_nKind == 0)
        return 0;
    // The test takes a non-const pointer, so it gets a copy and the stored point stays as it was
    // set. The check leaves the preset in place.
    M3DXVector3 point = m_CoachPreset.m_vPoint;
    return TestActionAvailable(m_CoachPreset.m_nKind, m_CoachPreset.m_nParam, m_CoachPreset.m_pTarget, &point, 0);
}
