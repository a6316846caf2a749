/*
 * Stages a corner for both sides and carries it from placement to the moment the ball is dealt
 * with. Each side has its own pool: initialization places the players, and the defending pool
 * reads the kicking pool's taker and short option to pair its markers. The kicking pool also owns
 * the ball, the taker's scene and the computer's kick. Update then follows the placement state
 * while the corner waits and, once the match state has moved on, decides when to empty the pool.
 * The static members are shared by both pools and are written while the kicking side is staged.
 */
#include "src/game/ai/setpiece/PlacementCornerKick.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/MarkPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

// Statics, so one value serves both teams' pools. The kicking side's staging sets them, and the
// end of the stoppage scene clears the last two.
CPlayer* CPlacementCornerKick::s_pKickPlayer = nullptr;
CPlayer* CPlacementCornerKick::s_pPVPlayer = nullptr;
M3DXVector3 CPlacementCornerKick::s_KickerPos;

using placement::Available;
using placement::Multiplayer;
using placement::ControlMode;
using placement::AIType;
using placement::SurnameIndex;
using placement::FacePoint;
using placement::FaceBall;
using placement::InsideGoalLines;

namespace {

// Plays the taker's name (in the given reading) followed by a line; a name
// without a recording says nothing.
void NameThenLine(const CPlayer* p, int reading, int line)
{
    const int i = SurnameIndex(p);
    if (i < 0)
        return;
    // The surname's stream offset selects the player and the reading is added to it, so one
    // player's readings lie at fixed distances from his offset.
    PlayMatchConcat({MatchHost()->GetSurnameStreamOffset(i) + reading, line});
}

// An x of exactly 0 counts as the first linesman's half. The result is null without a team or team
// manager, so callers test it.
CReferee* LinesmanOfHalf(CTeam* team, int ballX)
{
    CTeamManager* tm = team ? team->GetTeamManager() : nullptr;
    return tm ? tm->GetReferee(ballX <= 0 ? REFEREE_TYPE_LINESMAN1 : REFEREE_TYPE_LINESMAN2) : nullptr;
}

}  // namespace

// The awarded team in the shared status wins. The pool's own flag is a fallback for when none is
// set, and the answer can then be a null opponent.
CTeam* CPlacementCornerKick::AttackingTeam() const
{
    if (!m_pTeam)
        return nullptr;
    if (m_pTeam->m_pShareStatus && m_pTeam->m_pShareStatus->m_pAwardedTeam)
        return m_pTeam->m_pShareStatus->m_pAwardedTeam;
    return m_bKickTeam ? m_pTeam : m_pTeam->m_pOpponent;
}

// Lets the defending pool look up the taker and short option that the kicking pool holds. The cast
// relies on the corner slot of a team holding this class.
CPlacementCornerKick* CPlacementCornerKick::AttackingPool() const
{
    CTeam* t = AttackingTeam();
    return t ? static_cast<CPlacementCornerKick*>(t->GetPool(AI_POOL_CORNERKICK)) : nullptr;
}

// Works in the attacking team's grid, so the column falls toward its own half whichever way it
// plays. With the spot at column 16, row -10, step 5 gives column 13, row -7; at row 10 step 7
// gives column 13, row 7.
void CPlacementCornerKick::TargetCell(CTeam* attacking, int spotX, int spotZ, int* col, int* row)
{
    int c = attacking->PosToGrid(spotX), r = attacking->PosToGrid(spotZ);
    // Three steps in from the corner: back along the line and toward the
    // middle of the pitch.
    const int step = r < 1 ? 5 : 7;  // DIR_TRANSFORM (-1, 1) and (-1, -1)
    c += kTargetSteps * DIR_TRANSFORM[step][0];
    r += kTargetSteps * DIR_TRANSFORM[step][1];
    *col = c;
    *row = r;
}

// The order matters here. The kicking side's default cells must be set before SetPosition, which
// reads them through GetAttackerPosition, and the markers come last because they depend on both
// pools' members. Marking is started from team 1's initialization: directly when team 1 defends,
// or through the opponent's pool when team 1 kicks.
void CPlacementCornerKick::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    CFootBall* ball = team->GetBall();
    CTeamManager* tm = team->GetTeamManager();

    // 1. (The match host has no call that drops only the queued
    // commentary, so whatever is being said is left to finish.)
    m_bKickTeam = s.m_pAwardedTeam == team;
    m_pTaker = m_iCount > 0 ? GetMember(0) : nullptr;
    m_pTarget = m_iCount > 1 ? GetMember(1) : nullptr;
    if (m_bKickTeam)
        s_pKickPlayer = m_pTaker;
    team->m_sTeamState = m_bKickTeam ? 1 : -1;

    // 2.
    if (m_bKickTeam && ball)
        ball->PutDownFootball(s.m_nRestartX, s.m_nRestartZ);
    // The circle is kept at one sixteenth of pitch units, so a restart x of 135168 becomes 8448.
    if (s.m_pAnimationManager)
        s.m_pAnimationManager->m_FreeKickCircle = M3DXVector3(s.m_nRestartX / 16, 0, s.m_nRestartZ / 16);

    // The attackers' default cells, read by their corner places.
    if (m_bKickTeam)
        team->SetDefaultPosition(s.m_nRestartX, s.m_nRestartZ);

    // 3.
    SetPosition();

    // 4.
    if (!m_bKickTeam && team->m_iTeamIndex == 1)
        SetMark();

    // 5.
    if (m_bKickTeam) {
        // With an empty pool the player in slot 10 takes the corner if he is available. If he is
        // not, the taker stays null and the taker's steps below are skipped.
        if (!m_pTaker) {
            CPlayer* p = team->GetPlayer(10);
            m_pTaker = Available(p) ? p : nullptr;
            s_pKickPlayer = m_pTaker;
        }
        if (m_pTaker) {
            CPlayer* taker = m_pTaker;
            taker->GetBall(false);
            if (ControlMode(team) == CONTROL_MODE_SIDE)
                SetPlayerInputHandle(taker);
            _CmdParam_Placement rec;
            // The spot is pulled in from both lines by the same inset. A restart at negative x and
            // positive z gives x = -135168 + 1626 = -133542 and z = 86016 - 1626 = 84390.
            rec.m_vSpot = M3DXVector3(s.m_nRestartX <= 0 ? -kGoalLineX + kArcInset : kGoalLineX - kArcInset, 0,
                                      s.m_nRestartZ > 0 ? kTouchLineZ - kArcInset : -kTouchLineZ + kArcInset);
            rec.m_nKind = 1;
            taker->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
            // Remembered before the scene may move him, because Update puts him back on this place
            // when the scene ends.
            s_KickerPos = taker->m_Move.m_vPos;
            CPVManager* pv = tm ? tm->GetPVManager() : nullptr;
            if (AIType(team) == AI_TYPE_NORMAL && pv && pv->IsPVConditionUsed(PV_CONDITION_CORNER)) {
                // For the scene he stands 4500 further into the pitch along x and 2000 further out
                // along z. A restart at (-135168, 86016) puts him at (-130668, 88016).
                const int x = s.m_nRestartX <= 0 ? s.m_nRestartX + kSceneTakerX : s.m_nRestartX - kSceneTakerX;
                const int z = s.m_nRestartZ > 0 ? s.m_nRestartZ + kSceneTakerZ : s.m_nRestartZ - kSceneTakerZ;
                taker->SetPosition(M3DXVector3(x, 0, z));
            } else {
                taker->SetPosition(s_KickerPos);
            }
            m_nSceneCountdown = kSceneFrames;
            m_nUnkickedFrames = 0;
            s_pPVPlayer = taker;
            if (!Multiplayer())
                taker->SetInputHandle(nullptr);
            // Done after the last SetPosition, since the angle is worked out from where he stands
            // now.
            if (ball)
                FacePoint(taker, ball->GetPosition());
        }
        // Update parks this linesman elsewhere during the scene, so his own place is saved here
        // for the return.
        if (CReferee* linesman = LinesmanOfHalf(team, ball ? ball->GetPosition().x : s.m_nRestartX))
            m_vLinesmanPos = linesman->m_Motion.m_vPos;
        if (team->m_iTeamIndex == 1 && team->m_pOpponent)
            if (auto* other = static_cast<CPlacementCornerKick*>(team->m_pOpponent->GetPool(AI_POOL_CORNERKICK)))
                other->SetMark();
        // 6.
        if (m_pTaker)
            NameThenLine(m_pTaker, kNameRising, kStreamTakeCorner);
    }
}

// Slot 0 goes to the middle of his own goal line, and the taker and target members get special
// places that differ by side. The rest use GetAttackerPosition, which looks up the attacking
// team's player of the same slot. For defenders that place is provisional: SetMark may move them
// onto the attacker they are paired with.
void CPlacementCornerKick::SetPosition()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    const _TeamShareStatus& s = *team->m_pShareStatus;
    const int sx = s.m_nRestartX, sz = s.m_nRestartZ;
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!Available(p))
            continue;
        ResetPlayer(p);
        if (slot == 0) {
            // 1.
            p->SetPosition(M3DXVector3(team->m_bSide ? -kGoalLineX : kGoalLineX, 0, 0));
        } else if (p == m_pTaker) {
            // 2.
            if (m_bKickTeam) {
                // A restart z of 86016 puts him at 86016 + 5120 = 91136, beyond the touch line.
                // The two facings, 0 and 8, are opposite in the 16-way directions.
                p->SetPosition(M3DXVector3(sx, 0, sz >= 0 ? sz + kTakerBehind : sz - kTakerBehind));
                p->SetRotation(CVectorHelper::DegreeFromDir(sz >= 0 ? 0 : 8));
                s_pKickPlayer = p;
            } else {
                // He stands 22400 from the ball on the line to the penalty spot of that end. From
                // a corner at (135168, 86016) the step is about (-7631, -21060), which leaves him
                // near (127537, 64956).
                const int px = sx >= 0 ? kPenaltySpotX : -kPenaltySpotX;
                const M3DXVector3 step = CVectorHelper::Vec3FromCoordinateAndLen(kDefenderFromSpot, px - sx, -sz);
                p->SetPosition(M3DXVector3(sx + step.x, 0, sz + step.z));
            }
        } else if (p == m_pTarget) {
            // 3.
            if (m_bKickTeam) {
                TargetCell(team, sx, sz, &m_nTargetCol, &m_nTargetRow);
                // The two draws in a fixed order (z, then x): the order in
                // which a call's arguments are evaluated is not.
                const int z = team->GridToPosRandom(m_nTargetRow);
                const int x = team->GridToPosRandom(m_nTargetCol);
                p->SetPosition(M3DXVector3(x, 0, z));
                const int dir = team->ConvertDir(m_nTargetRow < 1 ? 2 : 6);
                p->SetRotation(CVectorHelper::DegreeFromDir(dir));
            } else {
                // He stands 1000 in front of his own goal line and 8000 from its middle, on the
                // side away from the corner: a restart z below 1 gives +8000, otherwise -8000.
                p->SetPosition(M3DXVector3(sx + (team->m_bSide ? kFarPostDefenderX : -kFarPostDefenderX), 0,
                                           sz < 1 ? kFarPostDefenderZ : -kFarPostDefenderZ));
            }
        } else {
            // 4.
            p->SetPosition(GetAttackerPosition(slot));
        }
    }
}

// Both pools call this, and n is always a slot of the attacking team. The kicking pool gets a
// randomized place, so repeated calls differ. The defending pool gets the plain centre of the
// cell. The taker's answer is his current position.
M3DXVector3 CPlacementCornerKick::GetAttackerPosition(int n)
{
    CTeam* A = AttackingTeam();
    if (!A || !A->m_pShareStatus || n < 0 || n >= CTeam::kFieldPlayers)
        return M3DXVector3();
    const _TeamShareStatus& s = *A->m_pShareStatus;
    CPlacementCornerKick* pool = AttackingPool();
    CPlayer* p = A->GetPlayer(n);
    CPlayer* taker = pool ? pool->m_pTaker : nullptr;
    CPlayer* target = pool ? pool->m_pTarget : nullptr;
    // 1.
    if (p == taker && taker)
        return p->m_Move.m_vPos;
    int col, row, spread;
    if (p == target && target) {
        // 2.
        TargetCell(A, s.m_nRestartX, s.m_nRestartZ, &col, &row);
        spread = 1;
    } else {
        // 3.
        const int g = p->m_Move.m_nTargetRow;
        // A target row of 0 counts as the negative side here. Slots 9 and 10 treat it separately
        // and stay on row 0. For example, slot 6 with target row -3 is sent to column 10, row -2.
        const int side = g < 1 ? -1 : 1;
        switch (n) {
        case 9:
        case 10: col = 14; row = g == 0 ? 0 : (g < 0 ? -1 : 1); spread = 2; break;
        case 5:
        case 6:
        case 7:
        case 8: col = 10; row = 2 * side; spread = 1; break;
        case 2:
        case 3: col = 14; row = 2 * side; spread = 2; break;
        case 1:
        case 4: col = 0; row = 3 * side; spread = 0; break;
        default: col = p->m_Move.m_nTargetCol; row = g; spread = 1; break;
        }
    }
    // 4.
    M3DXVector3 at(A->GridToPos(col), 0, A->GridToPos(row));
    // Markers leave here, before the random offsets and the step back for deeper midfielders, so
    // they stand on the cell and not exactly on the attacker.
    if (!m_bKickTeam)
        return InsideGoalLines(at);
    // Spread 2 shifts x either way by up to 8000. Spread 1 shifts it only toward the goal being
    // attacked, so those players never start behind their cell through this offset.
    const int forward = A->m_bSide ? 1 : -1;
    if (spread == 2)
        at.x += Math::Random(-8000, 8000);
    else
        at.x += forward * Math::Random(spread * 8000);
    at.z += Math::Random(-5000, 5000);
    // Looks for the players who should stay deeper. Those with post 5 drop back; if no available
    // one is found, the last player with post 8 does so instead. The taker and the short option
    // are left out of the search, as they are already busy.
    CPlayer* lastHolding = nullptr;
    CPlayer* lastCentral = nullptr;
    for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* q = A->GetPlayer(k);
        if (!Available(q) || q == taker || q == target)
            continue;
        if (q->m_nFormationPost == 5)
            lastHolding = q;
        if (q->m_nFormationPost == 8)
            lastCentral = q;
    }
    const bool back = p->m_nFormationPost == 5 || (!lastHolding && p == lastCentral);
    if (back && p != target)
        at.x -= A->ConvertPos(kRoleBackX);
    // Clamped last, because both the random offset and the cell itself can lie beyond the goal
    // line.
    return InsideGoalLines(at);
}

// Needs both pools staged: this pool's two members are kept out of the pairing, and so are the
// kicking side's taker and short option. If this side is the attacking one, or its first two
// members are missing, nothing changes and earlier marks stay.
void CPlacementCornerKick::SetMark()
{
    CTeam* D = m_pTeam;
    CTeam* A = AttackingTeam();
    if (!D || !A || A == D)
        return;
    // No marking in the training and tutorial matches.
    const int type = AIType(D);
    if (type == 1 || type == 5 || type == 7 || type == 8 || type == 9)
        return;
    if (m_iCount < 2 || !GetMember(0) || !GetMember(1))
        return;
    CPlayer* m0 = GetMember(0);
    CPlayer* m1 = GetMember(1);
    CPlacementCornerKick* apool = AttackingPool();
    CPlayer* ataker = apool ? apool->m_pTaker : nullptr;
    CPlayer* atarget = apool ? apool->m_pTarget : nullptr;
    // 1.
    CPlayer* defenders[10];
    CPlayer* attackers[10];
    int na = 0, nb = 0;
    for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* q = D->GetPlayer(k);
        if (Available(q) && q != m0 && q != m1)
            defenders[na++] = q;
    }
    // Attackers are collected from the highest slot down and defenders from the lowest up, so the
    // pairs run crosswise. With defenders 9 and 10 as members and attackers 7 and 8 as taker and
    // option, the pairs are 1-10, 2-9, 3-6, 4-5 and so on to 8-1.
    for (int k = CTeam::kFieldPlayers - 1; k >= 1; --k) {
        CPlayer* q = A->GetPlayer(k);
        if (Available(q) && q != ataker && q != atarget)
            attackers[nb++] = q;
    }
    // On uneven numbers the surplus players get no pair, and surplus defenders keep the place
    // SetPosition gave them.
    const int n = std::min(na, nb);
    // 2.
    CMarkPool* marks = static_cast<CMarkPool*>(D->GetPool(AI_POOL_MARK));
    if (!marks)
        return;
    // Old pairs are dropped first, so that the pool holds just this corner's marking.
    marks->Clean();
    // Member 0 marks the short option but is not moved, so he keeps his place between the ball and
    // the penalty spot.
    if (atarget)
        marks->Add(m0->m_nSlot, atarget->m_nSlot);
    for (int k = 0; k < n; ++k) {
        marks->Add(defenders[k]->m_nSlot, attackers[k]->m_nSlot);
        defenders[k]->SetPosition(GetAttackerPosition(attackers[k]->m_nSlot));
    }
}

// Builds up to three candidate kicks for each receiver, draws one of them by score into his
// record, and then lets SelectOneDecision choose among the records. Slot 0 is the goalkeeper's and
// is never filled, so its empty record serves as the answer when nothing was chosen.
_CPUDecision CPlacementCornerKick::DoDecision()
{
    _CPUDecision* records = m_Records;
    for (int i = 0; i < kDecisionSlots; ++i)
        records[i] = _CPUDecision();
    CTeam* team = m_pTeam;
    CDribblePool* dribble = team ? static_cast<CDribblePool*>(team->GetPool(AI_POOL_DRIBBLE)) : nullptr;
    CFootBall* ball = team ? team->GetBall() : nullptr;
    if (!team || !dribble || !ball)
        return records[0];
    const M3DXVector3 b = ball->GetPosition();
    const int dmin = VarsManager::getVar(kVarDMin) * kUnitsPerDVar;
    const int dmax = VarsManager::getVar(kVarDMax) * kUnitsPerDVar;
    // One hundredth of the longest cross, in whole units. It is 0 when the maximum is below 100,
    // and the test further down checks this before dividing by it.
    const int percentUnit = dmax / 100;
    enum { kThrough = 0, kShort = 1, kCross = 2 };
    for (int slot = 1; slot < kDecisionSlots; ++slot) {
        _CPUDecision& r = records[slot];
        r.m_nType = -1;
        r.m_nScore = 0;
        CPlayer* p = team->GetPlayer(slot);
        if (!Available(p) || p == m_pTaker)
            continue;
        int low = 0, high = 0;
        if (!dribble->CheckShootAngle(p, &low, &high) || high - low < kMinShootWindow)
            continue;
        // Each slot starts from empty candidates, so that a candidate out of
        // range for this player never names another one.
        _CPUDecision cand[3];
        for (_CPUDecision& c : cand) {
            c.m_nType = -1;
            c.m_nScore = 0;
        }
        const int crowd = dribble->GetOpPlayerAroundMe(p, 1);
        const M3DXVector3& at = p->m_Move.m_vPos;
        const int d = CVectorHelper::Distance(at.x - b.x, at.z - b.z);
        if (d > kPassNear && d < kPassFar) {
            M3DXVector3 point = at;
            cand[kThrough].m_nType = CPU_DECIDE_THROUGHPASS;
            cand[kThrough].m_nScore = dribble->GetThroughPassScore(p, &point);
            cand[kThrough].m_pTarget = p;
            cand[kThrough].m_vTarget = point;
            cand[kShort].m_nType = CPU_DECIDE_SHORTPASS;
            cand[kShort].m_nScore = dribble->GetShortPassScore(p, crowd);
            cand[kShort].m_pTarget = p;
            cand[kShort].m_vTarget = at;
        }
        // The percentage is a whole number and must exceed 45. With dmax = 102400 the unit is
        // 1024: a distance of 47000 gives 45 and is refused, while 50000 gives 48 and passes.
        if (percentUnit > 0 && d > dmin && d < dmax && d / percentUnit > kCrossPercent && p->IsInForbiddenZone(0)) {
            M3DXVector3 point = at;
            // The cross is aimed 4000 ahead of the receiver, toward the goal he attacks, unless he
            // is already so deep that the lead would carry it too near the goal line.
            if (std::abs(at.x) <= kCrossLeadLimitX)
                point.x += team->m_bSide ? kCrossLead : -kCrossLead;
            // The y of this target carries the distance as a percentage, not a height.
            point.y = d / percentUnit;
            cand[kCross].m_nType = CPU_DECIDE_CROSS;
            cand[kCross].m_nScore = kCrossScoreFactor * dribble->GetLongPassScore(p, crowd);
            cand[kCross].m_pTarget = p;
            cand[kCross].m_vTarget = point;
        }
        int w[3];
        // Each weight is at least 1, so the total is never 0 and even an empty candidate can be
        // drawn. Scores 0, 5 and 16 give weights 1, 5 and 16: a draw of 0 takes the first, 1 to 5
        // the second, 6 and up the third.
        for (int i = 0; i < 3; ++i)
            w[i] = cand[i].m_nScore < 1 ? 1 : cand[i].m_nScore;
        const int draw = Math::Random(w[0] + w[1] + w[2]);
        r = draw < w[0] ? cand[kThrough] : (draw < w[0] + w[1] ? cand[kShort] : cand[kCross]);
    }
    const int chosen = CDribblePool::SelectOneDecision(records, kDecisionSlots, 0, 0);
    return chosen > 0 && chosen < kDecisionSlots ? records[chosen] : records[0];
}

void CPlacementCornerKick::Clean()
{
    CAIPool::Clean();
    m_pTaker = nullptr;
    m_pTarget = nullptr;
}

// Used when the defenders win the ball. The other exits in Update call plain Clean and leave the
// marking pairs alone.
void CPlacementCornerKick::CleanWithMarks()
{
    Clean();
    if (m_pTeam)
        if (CAIPool* marks = m_pTeam->GetPool(AI_POOL_MARK))
            marks->Clean();
}

// The turn to the ball applies to both sides, but the moves are for the kicking side. A player
// moves off only when his wait state is complete and the draw exceeds 90, so few start in any one
// frame. His new place is a fresh random draw around his own cell.
void CPlacementCornerKick::FaceAndMove(bool everybody)
{
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = GetMember(i);
        if (p && (everybody || p->m_Move.m_nState == PLAYER_STATE_WAIT))
            FaceBall(p);
    }
    if (!m_bKickTeam)
        return;
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = GetMember(i);
        if (!p || p == m_pTaker || p->m_Move.m_nState != PLAYER_STATE_WAIT || !p->m_pCurState ||
            !p->m_pCurState->IsComplete())
            continue;
        if (Math::Random(100) <= kMoveChance)
            continue;
        _CmdParam_RunTo rec;
        rec.m_nRunType = 1;
        rec.m_nSpeed = Math::Random(0, 1) == 0 ? p->m_Move.m_nSpeedRun : p->m_Move.m_nSpeedWalk;
        rec.m_nAutoTurn = 0;
        rec.m_vDest = GetAttackerPosition(p->m_nSlot);
        p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
    }
}

// The caller must have checked the team and the taker. Without a scored decision he plays a long
// ball to the player GetPlayerNear returns, or to the origin when that is null.
void CPlacementCornerKick::DecideKick()
{
    CTeam* team = m_pTeam;
    CPlayer* taker = m_pTaker;
    const _CPUDecision d = DoDecision();
    _CmdParam_Pass rec;
    if (d.m_nScore < 1) {
        CPlayer* r = team->GetPlayerNear(10);
        rec.m_pReceiver = r;
        rec.m_vTarget = r ? r->m_Move.m_vPos : M3DXVector3();
        taker->SetCommand(PLAYER_COMMAND_LONGPASS, &rec);
        return;
    }
    rec.m_pReceiver = d.m_pTarget;
    rec.m_vTarget = d.m_vTarget;
    if (d.m_nType == CPU_DECIDE_SHORTPASS && d.m_pTarget)
        taker->SetCommand(PLAYER_COMMAND_SHORTPASS, &rec);
    else if (d.m_nType == CPU_DECIDE_CROSS && d.m_pTarget)
        taker->SetCommand(PLAYER_COMMAND_LONGPASS, &rec);
    // Any other kind (a through ball) gives no kick: the next frame decides
    // again.
}

void CPlacementCornerKick::DecideUnkickedTwoPhoneKick()
{
    // In a two-phone match the host's taker may hold the other phone's pad.
    // When his kick started without a kick from it (no press in time, so the
    // computer's wait started it without a gauge), he stands at his run-up
    // point under the pad with the ball still at the spot: presses of a
    // player who does not hold the ball kick nothing, and the corner would
    // wait for good. After a short wait his kick is decided as for a
    // computer taker. Single-device play never gets here.
    const CFootBall* ball = m_pTeam ? m_pTeam->GetBall() : nullptr;
    // Any frame on which one of these conditions fails restarts the count, so the 30 frames must
    // be consecutive.
    if (!Multiplayer() || !m_bKickTeam || !m_pTaker || !ball ||
        m_pTaker->m_Move.m_nCommand != PLAYER_COMMAND_INPUTHANDLE || ball->GetBallState() != FOOTBALL_STATE_NONE) {
        m_nUnkickedFrames = 0;
        return;
    }
    if (++m_nUnkickedFrames < kUnkickedTwoPhoneFrames)
        return;
    // Cleared before deciding, so a decision that yields no kick is tried again after another 30
    // frames and not on the next one.
    m_nUnkickedFrames = 0;
    DecideKick();
}

void CPlacementCornerKick::Update()
{
    CTeam* team = m_pTeam;
    if (m_iCount == 0 || !team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    CFootBall* ball = team->GetBall();

    // 1. After the kick: the pool lives until the corner is dealt with.
    if (s.m_eMatchState != MATCH_STATE_CORNER) {
        CPlayer* holder = s.m_pBallOwner;
        CTeam* attacking = AttackingTeam();
        // A ball owner from the other side ends the corner at once, whatever the match state is
        // now. A holder from the attacking side falls through to the tests below.
        if (holder && holder->m_pTeam != attacking) {
            CleanWithMarks();
            return;
        }
        if (s.m_eMatchState == MATCH_STATE_NORMAL) {
            const int state = ball ? (int)ball->GetBallState() : (int)FOOTBALL_STATE_NONE;
            const bool flying =
                state == FOOTBALL_STATE_PASS || state == FOOTBALL_STATE_LONG_PASS || state == FOOTBALL_STATE_CROSS;
            // During normal play the pool survives only while a pass, long pass or cross is still
            // on its way to its target.
            if (!flying || !ball || ball->IsBallArriveTarget())
                Clean();
        } else {
            // Another stoppage has come: nobody stays in the corner pool.
            Clean();
        }
        return;
    }

    switch (s.m_ePlacementState) {
    case PLACEMENT_STATE_PENDING:
        // 2.
        if (m_bKickTeam && s.m_nFramesSinceSetMatchState == kNameCallFrame && m_pTaker)
            NameThenLine(m_pTaker, kNameFlat, kStreamOnTheMove);
        FaceAndMove(false);
        break;
    case PLACEMENT_STATE_STOPPAGE_SCENE: {
        // 3.
        FaceAndMove(true);
        const int ballX = ball ? ball->GetPosition().x : s.m_nRestartX;
        CReferee* linesman = LinesmanOfHalf(team, ballX);
        if (linesman)
            linesman->m_Motion.m_vPos =
                ballX <= 0 ? M3DXVector3(-kGoalLineX, 0, -kSceneLinesmanZ) : M3DXVector3(kGoalLineX, 0, kSceneLinesmanZ);
        // Only the kicking pool counts, so the two pools do not halve the time. Starting from 45,
        // the value first drops below 0 on the 46th update. The linesman is restored after the
        // parking above, which would otherwise overwrite his place in the same frame.
        if (m_bKickTeam && --m_nSceneCountdown < 0) {
            if (linesman)
                linesman->m_Motion.m_vPos = m_vLinesmanPos;
            SetPlacementState(PLACEMENT_STATE_FINISHED);
            if (m_pTaker)
                m_pTaker->SetPosition(s_KickerPos);
            s_pPVPlayer = nullptr;
            s_KickerPos = M3DXVector3();
        }
        break;
    }
    case PLACEMENT_STATE_FINISHED:
        // 4.
        FaceAndMove(false);
        // The kick is decided while the taker still waits with the ball owned. The tests also
        // guarantee the non-null taker that DecideKick needs.
        if (m_bKickTeam && m_pTaker && s.m_pBallOwner &&
            (m_pTaker->m_nControl == PLAYER_CONTROL_CPU || Multiplayer()) &&
            m_pTaker->m_Move.m_nCommand == PLAYER_COMMAND_WAIT)
            DecideKick();
        else
            DecideUnkickedTwoPhoneKick();
        break;
    default:
        break;
    }
}
