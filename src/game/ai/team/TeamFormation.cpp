// A team's formation: the record's base places, lines and posts applied to
// the players, and each player's zone for a ball point.
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"

namespace {

// The depths are in the team's own view, with its own goal at the negative end, because they are
// compared with values that have passed through ConvertPos. kGoalLineX is also used unconverted,
// which works because that clamp is symmetric.
enum {
    kKeeperColumn = -16,
    kStrategyLimit = 33,
    kLineKeeper = 0,
    kLineDefender = 1,
    kLineMidfielder = 2,
    kLineForward = 3,
    kGoalLineX = 135168,
    kDepthMargin = 20480,
    kDeepBallX = -86015,
    kDeepestLimitX = -106496,
    kAIDepthColumn = 371,
    kTacticDepth = 12,
};

int ValidFormation(int index) { return (index >= 0 && index < kFormationCount) ? index : 0; }

}  // namespace

int CTeam::GetMyTeamInputCount()
{
    return m_pInputManager ? m_pInputManager->GetInputCountOfTeam(m_iTeamIndex) : 0;
}

// Sets up what a player keeps for the whole formation: base cell, line and post. The zone sizes
// copied here are only starting values, since SetDefaultPosition overwrites them from the entry it
// picks for the ball.
void CTeam::LoadFormationInfo(int index)
{
    index = ValidFormation(index);
    m_iFormation = index;
    const CDevice* d = GetDevice();
    CTournament* tour = CTournament::GetTournament();
    if (tour && tour->IsInTournament()) {
        // The competition's strategy item carries no per-slot offsets here.
        for (CPlayer& p : m_Players) {
            p.m_nStrategyCol = 0;
            p.m_nStrategyRow = 0;
        }
    }
    // An offset out of range is dropped, not clamped: 33 stays 33, but 34 becomes 0.
    auto limit = [](int32_t& v) {
        if (v < -kStrategyLimit || v > kStrategyLimit)
            v = 0;
    };
    CPlayer& gk = m_Players[0];
    gk.m_nBaseCol = kKeeperColumn;
    gk.m_nBaseRow = 0;
    gk.m_nFormationLine = kLineKeeper;
    limit(gk.m_nStrategyCol);
    limit(gk.m_nStrategyRow);
    // The keeper needs nothing from the record, so he is complete even when there is no device;
    // the field players then keep their earlier values.
    if (!d)
        return;
    const _TeamFormation* R = d->GetTeamFormationInfo(index);
    // The counts are stored as digit characters. With '4' defenders and '4' midfielders, D is 4
    // and M is 8, so slots 1 to 4 defend, 5 to 8 are midfielders and 9 and 10 are forwards. Slots
    // in the record must therefore run from back to front.
    const int D = R->m_cDefenders - '0';
    const int M = D + R->m_cMidfielders - '0';
    for (int i = 1; i < kFieldPlayers; ++i) {
        CPlayer& p = m_Players[i];
        const _TeamFormation_PlayerInfo& b = R->Base(i);
        p.m_nBaseCol = b.m_nCol;
        p.m_nBaseRow = b.m_nRow;
        p.m_nZoneBack = b.m_nBack;
        p.m_nZoneForward = b.m_nForward;
        p.m_nZoneSide1 = b.m_nSideLeft;
        p.m_nZoneSide2 = b.m_nSideRight;
        limit(p.m_nStrategyCol);
        limit(p.m_nStrategyRow);
        if (i <= D) {
            p.m_nFormationLine = kLineDefender;
            p.m_nFormationPost = b.m_nRow < -5 ? 1 : (b.m_nRow > 5 ? 3 : 2);
        } else if (i <= M) {
            p.m_nFormationLine = kLineMidfielder;
            // Width is tested before depth, so a midfielder beyond row 5 on either side gets post
            // 4 or 7 whatever his column. Only central ones are split by depth: column -4 gives 5,
            // column 0 gives 8 and column 4 gives 6.
            if (b.m_nRow < -5)
                p.m_nFormationPost = 4;
            else if (b.m_nRow > 5)
                p.m_nFormationPost = 7;
            else
                p.m_nFormationPost = b.m_nCol < -3 ? 5 : (b.m_nCol <= 3 ? 8 : 6);
        } else {
            p.m_nFormationLine = kLineForward;
            p.m_nFormationPost = 9;
        }
    }
}

// Gives each field player a target and a zone for the ball point. A dead ball reads them straight
// from the formation record. Open play predicts where the ball is heading, places the players once
// to find the deepest, then places them again with the whole shape shifted if he stood too deep.
// The keeper in slot 0 is not touched.
void CTeam::SetDefaultPosition(int ballX, int ballZ)
{
    const CDevice* d = GetDevice();
    if (!d || !m_pShareStatus)
        return;
    // 1. Ball zone (grid lines in the same tenths of a metre as the ball).
    const int bx = ConvertPos(ballX), bz = ConvertPos(ballZ);
    // Counts the grid lines the ball has reached, so four lines give zones 0 to 4 and a ball
    // exactly on a line belongs to the zone beyond it. The lines must be in ascending order.
    int c = 0, r = 0;
    while (c < 4 && bx >= d->GetColumnGridLine(c))
        ++c;
    while (r < 4 && bz >= d->GetRowGridLine(r))
        ++r;
    // 2.
    const int formation = ValidFormation(d->GetMatchInfo()->m_nFormation[m_iTeamIndex == 1 ? 1 : 0]);
    const _TeamFormation* R = d->GetTeamFormationInfo(formation);
    // Selects the half of the record to read: 1 when the team state is -1, which is treated as
    // defending below, and 0 for every other state.
    const int p = m_sTeamState == -1 ? 1 : 0;
    enum { kPlayerAttackTactic = 11 };
    for (int i = 1; i < kFieldPlayers; ++i)
        m_Players[i].m_nAttackTactic = p ? 0 : m_Players[i].GetPlayerTactic(kPlayerAttackTactic);
    CFormationPool* pool = static_cast<CFormationPool*>(GetPool(AI_POOL_FORMATION));
    // 3. Dead ball: the record's zone for the ball's zone.
    if (GetMatchState() != MATCH_STATE_NORMAL) {
        const int mentality = GetTeamMentality();
        for (int i = 1; i < kFieldPlayers; ++i) {
            CPlayer& pl = m_Players[i];
            const _TeamFormation_PlayerInfo& E = R->Entry(p, r, c, i);
            // A mentality of 2 cancels the -2 and leaves the record's column. With column -4,
            // mentality 3 and an offset of 5, the target is -4 + 3 + 2 - 2 = -1, as the halved
            // offset is cut toward zero.
            pl.m_Move.m_nTargetCol = (int8_t)(E.m_nCol + mentality + pl.m_nStrategyCol / 2 - 2);
            pl.m_Move.m_nTargetRow = (int8_t)(E.m_nRow + pl.m_nStrategyRow / 2);
            pl.m_nZoneBack = E.m_nBack;
            pl.m_nZoneForward = E.m_nForward;
            pl.m_nZoneSide1 = E.m_nSideLeft;
            pl.m_nZoneSide2 = E.m_nSideRight;
        }
        return;
    }
    // 4. Open play: the formation pool places the players.
    const CFootBall* ball = GetBall();
    if (!ball || !pool)
        return;
    const CPlayer* holder = ball->GetCapture();
    // When the holder is in slot 0, his position is not used and a default vector takes the ball's
    // place. The test does not ask which team he plays for.
    M3DXVector3 B = (holder && holder->m_nSlot == 0) ? M3DXVector3() : ball->GetPosition();
    const M3DXVector3 K = ball->IsBallMoving() ? ball->m_TargetPos : ball->GetPosition();
    M3DXVector3 A;
    // With an owner, the prediction is ten times his velocity ahead of B; otherwise it is the
    // ball's own trajectory point, with the frame held within 0 to 289.
    if (const CPlayer* owner = m_pShareStatus->m_pBallOwner) {
        A = B + M3DXVector3(owner->m_Move.m_vVelocity.x * 10, owner->m_Move.m_vVelocity.y * 10,
                            owner->m_Move.m_vVelocity.z * 10);
    } else {
        int i = ball->m_nCurFrame;
        i = i >= 290 ? 289 : (i < 0 ? 0 : i);
        A = ball->m_Trajectory[i];
    }
    const int dK = CVectorHelper::Distance(K.x - B.x, K.z - B.z);
    const int dA = CVectorHelper::Distance(A.x - B.x, A.z - B.z);
    // The farther of the two predictions wins, and a tie goes to K.
    M3DXVector3 Q = dK >= dA ? K : A;
    const bool defending = m_sTeamState == -1;
    // A prediction counts only if it runs the way the phase does: toward the own goal when
    // defending, away from it when attacking. Otherwise, or when the depth is equal, the shape is
    // built on B.
    const bool keep = defending ? ConvertPos(Q.x) < ConvertPos(B.x) : ConvertPos(Q.x) > ConvertPos(B.x);
    if (!keep)
        Q = B;
    Q.x = Q.x < -kGoalLineX ? -kGoalLineX : (Q.x > kGoalLineX ? kGoalLineX : Q.x);
    Q.z = B.z;
    pool->m_vReference = Q;
    // The first walk has to measure the line without a shift, so the value from an earlier call
    // must be cleared before any player is placed.
    pool->m_iLineShift = 0;
    // The shape for Q is worked out once for both walks over the players.
    CFormationPool::BallShape shape;
    const bool shaped = pool->ShapeForBall(Q, shape);
    // The two walks place each player alike up to the line shift, so the
    // first keeps his place before it (not at a corner: each placing there
    // draws its own random numbers).
    const bool twoStep = shaped && shape.matchState != MATCH_STATE_CORNER;
    CFormationPool::Placed placed[kFieldPlayers];
    const _TeamFormation_PlayerInfo* entries[kFieldPlayers] = {};
    // c. The deepest line of the shape.
    int L = kGoalLineX;
    for (int i = 1; i < kFieldPlayers; ++i) {
        CPlayer& pl = m_Players[i];
        // Both walks must skip the same players, because the second one reads the placed and
        // entries slots that the first one filled.
        if (pl.m_nControl == PLAYER_CONTROL_NONE)
            continue;
        int x = 0, z = 0;
        bool placedHere = false;
        if (twoStep) {
            entries[i] = pool->PlaceInShapeBeforeShift(shape, &pl, &placed[i]);
            pool->FinishPlace(&pl, shape, placed[i], &x, &z);
            placedHere = true;
        } else if (shaped) {
            placedHere = pool->PlaceInShape(shape, &pl, &x, &z) != nullptr;
        }
        if (placedHere && ConvertPos(x) < L)
            L = ConvertPos(x);
    }
    // d. Not deeper than the ball allows.
    const int own = ConvertPos(B.x);
    int limitX;
    // The two rules meet: at -86015 the margin gives -106495, and one unit deeper this branch
    // gives -106496. Down to there the limit stays fixed, so a ball at -90000 gives -106496, while
    // one at -120000 gives -120000.
    if (own < kDeepBallX) {
        limitX = own < kDeepestLimitX ? own : kDeepestLimitX;
    } else {
        // GridToPos has already applied ConvertPos, so the second call brings the column back to
        // the team's view, in which own is measured.
        const int colX = ConvertPos(GridToPos(AIParam(kAIDepthColumn + GetTeamTactic(kTacticDepth))));
        limitX = own - kDepthMargin < colX ? own - kDepthMargin : colX;
    }
    // The shift is worked out in the team's view and then converted to pitch direction. With L at
    // -100000 and a limit of -60480, the line moves up by 39520. A line that is already high
    // enough is never pulled back.
    if (L < limitX)
        pool->m_iLineShift = ConvertPos(limitX - L);
    // e. Each player's formation position.
    for (int i = 1; i < kFieldPlayers; ++i) {
        CPlayer& pl = m_Players[i];
        if (pl.m_nControl == PLAYER_CONTROL_NONE)
            continue;
        int x = 0, z = 0;
        const _TeamFormation_PlayerInfo* e = nullptr;
        if (twoStep) {
            e = entries[i];
            pool->FinishPlace(&pl, shape, placed[i], &x, &z);
        } else if (shaped) {
            e = pool->PlaceInShape(shape, &pl, &x, &z);
        }
        // A player without an entry keeps his earlier target and zone.
        if (!e)
            continue;
        pl.m_Move.m_nTargetX = x;
        pl.m_Move.m_nTargetZ = z;
        // The cell is stored beside the exact point because IsInActiveZoom centres the zone on the
        // cell.
        pl.m_Move.m_nTargetCol = (int8_t)PosToGrid(x);
        pl.m_Move.m_nTargetRow = (int8_t)PosToGrid(z);
        pl.m_nZoneBack = e->m_nBack;
        pl.m_nZoneForward = e->m_nForward;
        pl.m_nZoneSide1 = e->m_nSideLeft;
        pl.m_nZoneSide2 = e->m_nSideRight;
    }
}
