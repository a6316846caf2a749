/*
 * Stages a free kick for one team and plays it up to the kick; the same code serves the kicking
 * and the defending side, told apart by m_bKickTeam. OnInitializeAction puts down the ball, stages
 * the wall or the takers from the pool's first members, and then lets SetPosition arrange the rest
 * around them. Update runs the stoppage scene and then the pending phase, in which attackers are
 * kept onside. OnPlacementStateChange starts the computer's kick, chosen by DoDecision, or the
 * wall's reaction. The teams' pools meet in the team share status, which holds the spot, the
 * awarded team, the kind of kick and the placement state.
 */
#include "src/game/ai/setpiece/PlacementFreekick.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "src/game/ai/setpiece/PlacementCommon.h"
#include "src/game/ai/player/PlayerNameSound.h"

CPlayer* CPlacementFreekick::s_pKickPlayer = nullptr;
// The s_PV members belong to the stoppage scene: StageScene fills them, and UpdateScene puts taker
// and ball back from them before it clears the player and the two positions. Being static, they
// exist once for both teams' pools.
CPlayer* CPlacementFreekick::s_pPVPlayer = nullptr;
int32_t CPlacementFreekick::s_PV_Type = 0;
M3DXVector3 CPlacementFreekick::s_PVKickerPos;
M3DXVector3 CPlacementFreekick::s_PVBallPos;

using placement::Available;
using placement::FaceBall;
using placement::InsideGoalLines;

namespace {

enum {
    kChiefParkZ = -50000,
    kMarkRadius = 3,
    kGridColumnMin = -16,         // the team grid: 33 columns by 21 rows
    // These are the outermost cells, used to clamp the ball's cell before its surroundings are
    // marked.
    kGridColumnMax = 16,
    kGridRowMin = -10,
    kGridRowMax = 10,
    kGoalLineX = 135168,
    kBallPointLimit = 120064,
    kDeepPushFrom = 67584,        // converted spot x beyond which the attack pushes up
    kPushForward = 16384,
    kSecondTakerBack = 12288,     // the taker's place behind the ball in mode 1
    kSecondTakerAway = 36864,     // the second taker's place away from the ball
    kSideOffset = 4096,
    kOnsideMargin = 8192,
    // Angles have 65536 steps to the circle, so this is one step short of a quarter turn.
    kSceneTurn = 16383,
    kBehaviorScene1 = 283,
    kBehaviorScene2 = 306,
    kFootByte = 44,               // preferred foot 0, 1 or 2 (2 both)
    kShotAbility = 17,
    // Commentary.
    kNameFalling = 462,
    kNameFlat = 464,
    kTeamNameBase = 2919,
    kStreamAreaA = 4850,
    kStreamAreaB = 4851,
    kStream30mA = 4847,
    kStream30mB = 4848,
    kStream35m = 4849,
    kStreamTaken = 4852,
    kStreamInjuredA = 4885,
    kStreamInjuredB = 4930,
    kStreamOnTheMove = 4925,
    kStreamPrepare = 4935,
    // Compared with the ball's converted x. They lie just inside 250, 300 and 350 units of 256
    // from the goal line: 135168 - 64000 + 1 = 71169, and likewise for 76800 and 89600.
    kNearArea = 71169,
    kNear30m = 58369,
    kNear35m = 45569,
    // The computer taker's choice.
    kShortMin = 16384,
    kShortMax = 92159,
    kVarDMin = 134,
    kVarDMax = 135,
    kDeepReceiverX = 25600,
    kHalfwayBand = 176,           // units of 256 from the halfway line
    kShotWidthUnit = 900,
    kShotScore = 960,
    // A third of the circle, 120 degrees to either side of the taker's view.
    kBehindLimit = 21845,
    kFallbackScore = 100,
    kAIWordHeelPassLimit = 153,   // AI parameter: the computer's longest heel pass, units of 256
};

int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Whether p stands behind the taker: more than kBehindLimit off the line in
// which the taker looks through the ball.
bool StandsBehindTaker(const CPlayer* p, const CPlayer* taker)
{
    // Half a turn added to a player's angle to the ball gives the direction from the ball to him.
    // If the taker looks along 0 and a team-mate straight ahead looks back along 32768, the sum
    // wraps to 0 and the difference is 0, so he is in front.
    const int diff = CVectorHelper::DegreeDiff((p->m_Move.m_nBallAngle + 32768) & 0xFFFF,
                                               taker->m_Move.m_nBallAngle & 0xFFFF);
    return std::abs(diff) > kBehindLimit;
}

// Without a player or his database record the foot counts as 1.
int FootOf(const CPlayer* p) { return (p && p->m_pDataBase) ? p->m_pDataBase->data[kFootByte] : 1; }

// The recording of a team's name in the given form, -1 when none.
int TeamEntry(const CTeam* t, int form)
{
    if (!t)
        return -1;
    const char* name = CDataBase::GetTeamName((unsigned short)t->m_iTeamID);
    return name ? MatchHost()->FindTeamNameSound(name, form) : -1;
}

void GiveFoul(CPlayer* p, int reaction)
{
    _CmdParam_Foul rec;
    rec.m_bSlide = 0;
    rec.m_pOther = nullptr;
    // The foul command serves here to play a chosen stance or reaction of a man in the wall; no
    // other player is involved, hence the null m_pOther.
    rec.m_bReactionGiven = 1;
    rec.m_nReaction = reaction;
    p->SetCommand(PLAYER_COMMAND_FOUL, &rec);
}

void GiveRunTo(CPlayer* p, int type, int speed, int autoTurn, const M3DXVector3& dest)
{
    _CmdParam_RunTo rec;
    rec.m_nRunType = type;
    rec.m_nSpeed = speed;
    rec.m_nAutoTurn = autoTurn;
    rec.m_vDest = dest;
    p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
}

}  // namespace

_TeamShareStatus* CPlacementFreekick::Share() const { return m_pTeam ? m_pTeam->m_pShareStatus : nullptr; }

CTeam* CPlacementFreekick::KickingTeam() const
{
    const _TeamShareStatus* s = Share();
    return s ? s->m_pAwardedTeam : nullptr;
}

int CPlacementFreekick::KickerSide() const
{
    const CTeam* k = KickingTeam();
    // With no awarded team the pool's own side stands in, and side 1 if there is no team either,
    // so callers can mirror by the result in each case.
    return k ? k->m_bSide : (m_pTeam ? m_pTeam->m_bSide : 1);
}

// The formation is laid out for a ball further upfield than the real one, which draws both teams
// towards the attacked goal. For side 1 and spot x 50000 the point is 101200, or 75600 while
// pending. From 100000 both forms end at the limit 120064, and from -20000 both give 44000.
M3DXVector3 CPlacementFreekick::FormationBallPoint(int spotX, int spotZ, int kickerSide, bool pending)
{
    const int c = kickerSide == 1 ? spotX : -spotX;
    int d;
    if (c < 0)
        d = 64000;
    else if (c < 67840)
        d = pending ? 25600 : 51200;
    else
        d = pending ? 46080 : 128000;
    int x = spotX + (kickerSide == 1 ? d : -d);
    if (x < -kBallPointLimit)
        x = -kBallPointLimit;
    if (x > kBallPointLimit)
        x = kBallPointLimit;
    return M3DXVector3(x, 0, spotZ);
}

M3DXVector3 CPlacementFreekick::ClearOfSpot(int x, int z, int spotX, int spotZ, int ownGoalSign)
{
    // Sums of squares of pitch coordinates go far past 32 bits, so the test is done in 64.
    const int64_t r = (int64_t)kWallFirstManLen * 256;
    const int64_t dx = (int64_t)x - spotX, dz = (int64_t)z - spotZ;
    if (dx * dx + dz * dz >= r * r)
        return M3DXVector3(x, 0, z);
    // |dz| < r here, so the circle is crossed at spot x +- half.
    const int64_t half = (int64_t)std::ceil(std::sqrt((double)(r * r - dz * dz)));
    // Only x is moved, towards the player's own goal, so the formation keeps its width. A man 0.6
    // r to the side of the ball ends 0.8 r from it in x. Rounding up keeps him from landing just
    // inside the circle, but the limit at the goal line goes first and can leave him closer.
    int64_t nx = (int64_t)spotX + (ownGoalSign < 0 ? -half : half);
    if (nx < -kGoalLineX)
        nx = -kGoalLineX;
    if (nx > kGoalLineX)
        nx = kGoalLineX;
    return M3DXVector3((int)nx, 0, z);
}

int CPlacementFreekick::SideOffset(CPlayer* second) const
{
    const _TeamShareStatus* s = Share();
    const int foot = FootOf(second);
    // A player good with both feet is treated as foot 0 when the ball lies at negative z and as
    // foot 1 otherwise, z 0 included. The result is mirrored by side: foot 1 gives +4096 for side
    // 1 and -4096 for the other.
    const bool f = foot == 0 || (foot == 2 && s && s->m_nRestartZ < 0);
    const bool plusX = m_pTeam->m_bSide == 1;
    if (f)
        return plusX ? -kSideOffset : kSideOffset;
    return plusX ? kSideOffset : -kSideOffset;
}

void CPlacementFreekick::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = Share();
    if (!team || !s)
        return;
    // 1. (The two queued commentary sounds belong to the sound director; the
    // host has no call for them, so a new line simply follows.)
    m_bKickTeam = s->m_pAwardedTeam == team;
    CTeamManager* tm = team->GetTeamManager();
    if (CReferee* chief = tm ? tm->GetReferee(REFEREE_TYPE_CHIEF) : nullptr)
        chief->m_Motion.m_vPos.z = kChiefParkZ;

    // 2. A pending send-off of the side that gave the kick away.
    if (CTeam* awarded = s->m_pAwardedTeam) {
        CTeam* other = awarded->m_pOpponent;
        // This has to come before the match state is tested below, because the punishment can
        // change that state. The index is checked first, as a negative one means that no card is
        // waiting.
        if (other && other->m_iCardPlayer >= 0 && other->m_iCardPlayer < CTeam::kFieldPlayers)
            other->PunishPlayer(other->m_iCardPlayer);
    }

    // 3. The send-off may have ended the match.
    if (s->m_eMatchState != MATCH_STATE_OFFSIDE_FREE_KICK && s->m_eMatchState != MATCH_STATE_FOUL_FREE_KICK)
        return;
    // UpdatePending reads this value: 1 makes it hold the team onside.
    team->m_sTeamState = m_bKickTeam ? 1 : -1;
    const int sx = s->m_nRestartX, sz = s->m_nRestartZ;
    if (CFootBall* ball = team->GetBall())
        ball->PutDownFootball(sx, sz);
    // The circle is kept at a sixteenth of the pitch scale.
    if (s->m_pAnimationManager)
        s->m_pAnimationManager->m_FreeKickCircle = M3DXVector3(sx / 16, 0, sz / 16);

    // 4. The takers.
    m_pTaker = m_pSecondTaker = nullptr;
    if (m_bKickTeam && m_iCount > 0) {
        // The order of the members decides the roles: member 0 kicks, and member 1 joins him only
        // for a kick of kind 1. On the other side the same first places form the wall.
        m_pTaker = GetMember(0);
        s->m_pSetPieceTaker = m_pTaker;
        if (s->m_nFreeKickKind == 1 && m_iCount > 1)
            m_pSecondTaker = GetMember(1);
        s_pKickPlayer = m_pTaker;
    }
    for (int32_t& stance : m_nWallStance)
        stance = 0;

    // 5. The cells around the ball are taken; a spot on (or beyond) a line
    // is taken as the grid's edge cell, so every mark stays in the grid.
    InitializePositionGrid();
    team->SetGridValue(ClampInt(team->PosToGrid(sx), kGridColumnMin, kGridColumnMax),
                       ClampInt(team->PosToGrid(sz), kGridRowMin, kGridRowMax), kMarkRadius, team->m_iTeamIndex + 1,
                       -1, false);

    // 6, 7.
    if (!m_bKickTeam && m_iCount > 0)
        StageWall();
    if (m_bKickTeam && m_pTaker)
        StageKicker();

    // 8. The stoppage scene shows the taker.
    if (m_bKickTeam && m_pTaker && s->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE)
        StageScene();

    // 9.
    SetPosition();
    // A new kick starts without a pending switch of the second taker and with the default wall
    // behaviour. The ball's spot is stored for WallReaction, which sends a charging wall there.
    s->m_bFreeKickSetup = 0;
    s->m_nFreeKickDefence = kWallReactionDefault;
    s->m_vReserved860 = M3DXVector3(sx, 0, sz);

    // 10.
    StagingCommentary();
}

void CPlacementFreekick::StageWall()
{
    _TeamShareStatus* s = Share();
    const int sx = s->m_nRestartX, sz = s->m_nRestartZ;
    const int kickerSide = KickerSide();
    const int tx = kickerSide == 1 ? kWallTargetX : -kWallTargetX;
    const int tz = sz <= 0 ? -kWallTargetZ : kWallTargetZ;
    // The vector is worked out in units of 256 and scaled back when it is added to the spot. It
    // points from the ball to the target on the ball's side of the attacked goal, so the first man
    // covers that line at the distance kWallFirstManLen.
    const M3DXVector3 v = CVectorHelper::Vec3FromCoordinateAndLen(kWallFirstManLen, (tx >> 8) - (sx >> 8),
                                                                  (tz >> 8) - (sz >> 8));
    const M3DXVector3 w0(sx + v.x * 256, 0, sz + v.z * 256);
    const int angle = CVectorHelper::DegreeFromCoordinate(sx - w0.x, sz - w0.z) & 0xFFFF;
    const int dir = CVectorHelper::DirFromCoordinate(sx - w0.x, sz - w0.z) & 15;
    // Four of the sixteen directions are a quarter turn, so the wall grows at right angles to the
    // line from the first man to the ball. The sign follows the side of the pitch on which the
    // ball lies.
    const int turn = m_pTeam->ConvertDir(sz <= 0 ? 4 : -4);
    // The mask wraps both ways round the sixteen directions: 14 + 4 becomes 2, and 1 - 4 becomes
    // 13.
    const M3DXVector3 step = CVectorHelper::Vec3FromDirAndLen(kWallStep, (dir + turn) & 15);
    // The wall is as long as the smallest of the wanted count, the members at hand and the stance
    // array. Man k stands k steps from the first, at the same heading.
    for (int k = 0; k < s->m_nWallCount && k < m_iCount && k < kWallStances; ++k) {
        CPlayer* p = GetMember(k);
        if (!p)
            continue;
        // Near the goal the computed place can fall behind the goal line, so it is brought back.
        p->SetPosition(InsideGoalLines(M3DXVector3(w0.x + k * step.x, 0, w0.z + k * step.z)));
        p->m_Move.m_nDir = (uint16_t)dir;
        p->m_Move.m_nAngle = (uint16_t)angle;
        const int stance = Math::Random(10000) < 5001 ? kStanceB : kStanceA;
        // The stance is remembered because WallReaction has to pick the hold or jump that
        // continues it.
        m_nWallStance[k] = stance;
        GiveFoul(p, stance);
    }
}

void CPlacementFreekick::StageKicker()
{
    _TeamShareStatus* s = Share();
    const int sx = s->m_nRestartX, sz = s->m_nRestartZ;
    const int mode = s->m_nFreeKickKind;
    m_pTaker->GetBall(false);
    if (mode == 1)
        m_pTeam->m_pShareStatus->m_pBallReceiver[m_pTeam->m_iTeamIndex == 1 ? 1 : 0] = m_pTaker;
    const CDevice* d = m_pTeam->GetDevice();
    // The taker gets the input handle when the team has no device or one in side mode, and only
    // for kinds 0 and 1.
    if ((!d || d->GetControlMode() == CONTROL_MODE_SIDE) && (mode == 0 || mode == 1))
        SetPlayerInputHandle(m_pTaker);
    _CmdParam_Placement rec;
    rec.m_vSpot = M3DXVector3(sx, 0, sz);
    rec.m_nKind = 0;
    if (m_pSecondTaker)
        m_pSecondTaker->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
    // Both takers receive the same record with the ball's spot. The places set below come after
    // these commands, so that they are the ones that remain.
    m_pTaker->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
    if (mode == 1 && m_pSecondTaker) {
        const bool plusX = m_pTeam->m_bSide == 1;
        // For side 1 and a second taker with foot 1 the first taker stands at 12288 behind the
        // ball and 4096 towards positive z. It is the second man's foot that decides the side.
        m_pTaker->SetPosition(
            M3DXVector3(sx + (plusX ? -kSecondTakerBack : kSecondTakerBack), 0, sz + SideOffset(m_pSecondTaker)));
        m_pTaker->UpdatePosition();
        // Kept before SetPosition moves the second taker with the rest of the team;
        // SwitchRealtimeFreekickType returns him to this place for type 1.
        m_vSavedPos = m_pSecondTaker->m_Move.m_vPos;
        s->m_nRealtimeFreeKickType = 0;
    }
    m_nSceneCountdown = kSceneFrames;
}

void CPlacementFreekick::StageScene()
{
    CFootBall* ball = m_pTeam->GetBall();
    s_pPVPlayer = m_pTaker;
    m_pTaker->SetInputHandle(nullptr);
    // The real places of taker and ball are saved before the scene moves him, as UpdateScene
    // restores them when it ends.
    s_PVKickerPos = m_pTaker->m_Move.m_vPos;
    s_PVBallPos = ball ? ball->GetPosition() : M3DXVector3();
    const M3DXVector3 offset = s_PVKickerPos - s_PVBallPos;
    static const int kVariants[2] = {1, 2};
    s_PV_Type = kVariants[Math::Random(0, 1) & 1];
    // The taker's distance from the ball is stretched along its own line to give the scene's
    // behaviour a run-up: standing 1000 away he starts from 6000 in variant 1 and from 2000 in
    // variant 2.
    const int times = s_PV_Type == 1 ? 6 : 2;
    m_pTaker->SetBehavior(s_PV_Type == 1 ? kBehaviorScene1 : kBehaviorScene2, 1);
    m_pTaker->SetPosition(InsideGoalLines(M3DXVector3(s_PVBallPos.x + offset.x * times,
                                                      s_PVBallPos.y + offset.y * times,
                                                      s_PVBallPos.z + offset.z * times)));
}

void CPlacementFreekick::StagingCommentary()
{
    if (!m_pTaker || !m_bKickTeam)
        return;
    const int n = PlayerNameStreamEntry(m_pTaker);
    // Both branches below are mostly built on the taker's name, so without a recording of it
    // nothing is said.
    if (n < 0)
        return;
    const _TeamShareStatus* s = Share();
    if (Math::PresentationRandom(100) < 50) {
        // Seen from the kicking team, larger values are nearer the attacked goal. 60000 gives the
        // 30 m line, 50000 the 35 m line with the team's name, and 40000 stays silent.
        const int c = m_pTeam->ConvertPos(s->m_nRestartX);
        if (c >= kNearArea) {
            PlayMatchConcat({kStreamAreaA, n + kNameFalling, kStreamAreaB});
        } else if (c >= kNear30m) {
            PlayMatchConcat({kStream30mA, n + kNameFlat, kStream30mB});
        } else if (c >= kNear35m) {
            const int t = TeamEntry(m_pTeam, 3);
            if (t >= 0)
                PlayMatchConcat({kStream35m, t + kTeamNameBase});
        }
    } else {
        PlayMatchConcat({kStreamTaken, n + kNameFalling});
    }
}

void CPlacementFreekick::SetPosition()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = Share();
    if (!team || !s)
        return;
    const int sx = s->m_nRestartX, sz = s->m_nRestartZ;
    const int kickerSide = KickerSide();
    const int converted = kickerSide == 1 ? sx : -sx;
    // The formation follows this shifted point, while distances to the ball below use the real
    // spot.
    const M3DXVector3 b = FormationBallPoint(sx, sz, kickerSide, false);
    auto* formation = static_cast<CFormationPool*>(team->GetPool(AI_POOL_FORMATION));

    // 2. The designated runner.
    int r5 = 0, r8 = 0;
    // Finds who holds posts 5 and 8. The takers are left out, so a post held by one of them counts
    // as empty.
    for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = team->GetPlayer(k);
        if (p == m_pTaker || p == m_pSecondTaker)
            continue;
        if (p->m_nFormationPost == 5)
            r5 = k;
        if (p->m_nFormationPost == 8)
            r8 = k;
    }
    auto runner = [&](CPlayer* p) {
        if (p == m_pSecondTaker)
            return false;
        // Post 5 supplies the runner, and post 8 only when nobody was found for 5. If both are
        // missing r8 stays 0, the keeper's slot, which the loops over the outfield never reach.
        return p->m_nFormationPost == 5 || (r5 == 0 && p->m_nSlot == r8);
    };

    // 3. Everybody but the taker and the wall.
    const int wall = m_bKickTeam ? 0 : s->m_nWallCount;
    // The wall is the first members of this pool, already placed by StageWall; moving them here
    // would break it up.
    auto inWall = [&](CPlayer* p) {
        for (int k = 0; k < wall && k < m_iCount; ++k)
            if (GetMember(k) == p)
                return true;
        return false;
    };
    const bool push = m_bKickTeam && converted > kDeepPushFrom;
    bool haveDeepest = false;
    int m = 0;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = team->GetPlayer(k);
        if (!Available(p) || p == m_pTaker || inWall(p))
            continue;
        ResetPlayer(p);
        if (k == 0) {
            // The keeper is left out of the formation and put in the middle of his own goal line.
            p->SetPosition(M3DXVector3(team->m_bSide == 1 ? -kGoalLineX : kGoalLineX, 0, 0));
            continue;
        }
        // The present position stays in force if the team has no formation pool.
        int x = p->m_Move.m_vPos.x, z = p->m_Move.m_vPos.z;
        if (formation)
            formation->GetMyPosition(p, &x, &z, b);
        if (push && !runner(p) &&
            (p->m_nFormationLine == 2 || p->m_nFormationLine == 3 || p->m_nFormationPost == 1 ||
             p->m_nFormationPost == 3)) {
            // Close to the attacked goal these men move up by 16384 and in towards the middle: z
            // 40000 becomes 30000. The runner is left out because he gets his x from the other
            // players' places.
            x += kickerSide == 1 ? kPushForward : -kPushForward;
            z = (3 * z) >> 2;
        }
        if (!m_bKickTeam) {
            // Defenders outside the wall have to leave the circle around the ball as well. Its z
            // comes back unchanged, so only x is taken over.
            const M3DXVector3 clear = ClearOfSpot(x, z, sx, sz, team->m_bSide == 1 ? -1 : 1);
            x = clear.x;
        }
        x = InsideGoalLines(x);
        p->SetPosition(M3DXVector3(x, 0, z));
        if (m_bKickTeam && converted > 0) {
            const int cx = team->ConvertPos(x);
            // Tracks the smallest converted x, that is the team-mate nearest his own goal, after
            // the push and the limits have been applied. It is gathered only with the ball beyond
            // the halfway line, and without it no runner is moved.
            if (!haveDeepest || cx < m) {
                haveDeepest = true;
                m = cx;
            }
        }
    }

    // 4. The runner goes halfway between the deepest team-mate and the ball.
    if (m_bKickTeam && haveDeepest) {
        for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
            CPlayer* p = team->GetPlayer(k);
            if (!Available(p) || p == m_pTaker || p == m_pSecondTaker || !runner(p))
                continue;
            // Worked out in the attacking direction and converted back: with the deepest man at
            // -20000 and the ball at 60000 the runner goes to 20000. A runner of post 8 also has
            // his z cut to a quarter, towards the middle.
            p->m_Move.m_vPos.x = InsideGoalLines(team->ConvertPos(m + ((team->ConvertPos(sx) - m) >> 1)));
            if (p->m_nFormationPost == 8)
                p->m_Move.m_vPos.z >>= 2;
        }
    }
}

void CPlacementFreekick::SwitchRealtimeFreekickType()
{
    _TeamShareStatus* s = Share();
    // The request flag is shared by both teams' pools and cleared only past this test, so the
    // defending pool leaves it for the kicking one to carry out.
    if (!s || !m_bKickTeam || !m_pSecondTaker)
        return;
    s->m_bFreeKickSetup = 0;
    // Each request flips between the two set-ups. Type 1 has the second taker at his saved place,
    // type 0 brings him to 36864 behind the ball with the same sideways offset that StageKicker
    // uses.
    if (s->m_nRealtimeFreeKickType != 1) {
        s->m_nRealtimeFreeKickType = 1;
        m_pSecondTaker->SetPosition(m_vSavedPos);
    } else {
        s->m_nRealtimeFreeKickType = 0;
        const bool plusX = m_pTeam->m_bSide == 1;
        m_pSecondTaker->SetPosition(M3DXVector3(s->m_nRestartX + (plusX ? -kSecondTakerAway : kSecondTakerAway), 0,
                                                s->m_nRestartZ + SideOffset(m_pSecondTaker)));
    }
    m_pSecondTaker->UpdatePosition();
}

// Checks a switch request before it touches the shared state: the indices must be in range, a free
// kick of kind 1 must be on, and the player must be the taker of the awarded team. It only raises
// the flag; the kicking team's pool does the switch in its next Update.
bool CPlacementFreekick::RequestSwitchFromPeer(_TeamShareStatus* share, int team, int index)
{
    if (!share || team < 0 || team > 1 || index < 0 || index >= CTeam::kFieldPlayers)
        return false;
    if (share->m_eMatchState != MATCH_STATE_OFFSIDE_FREE_KICK && share->m_eMatchState != MATCH_STATE_FOUL_FREE_KICK)
        return false;
    if (share->m_nFreeKickKind != 1 || !share->m_pTeamManager)
        return false;
    CTeam* t = share->m_pTeamManager->GetTeam(team);
    CPlayer* p = t ? t->GetPlayer(index) : nullptr;
    if (!p || p != share->m_pSetPieceTaker || t != share->m_pAwardedTeam)
        return false;
    share->m_bFreeKickSetup = 1;
    return true;
}

void CPlacementFreekick::Update()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = Share();
    if (m_iCount == 0 || !team || !s)
        return;
    // The kick is over as soon as the match state is neither of the two free-kick states, and the
    // pool then empties itself.
    if (s->m_eMatchState != MATCH_STATE_OFFSIDE_FREE_KICK && s->m_eMatchState != MATCH_STATE_FOUL_FREE_KICK) {
        Clean();
        return;
    }
    if (s->m_bFreeKickSetup)
        SwitchRealtimeFreekickType();
    // During the scene only the kicking team's pool works, since it owns the countdown and moves
    // on to the pending state.
    if (s->m_ePlacementState == PLACEMENT_STATE_STOPPAGE_SCENE && m_bKickTeam)
        UpdateScene();
    else if (s->m_ePlacementState == PLACEMENT_STATE_PENDING)
        UpdatePending();
}

void CPlacementFreekick::UpdateScene()
{
    CPlayer* taker = s_pPVPlayer ? s_pPVPlayer : m_pTaker;
    if (!taker)
        return;
    FaceBall(taker);
    // Only the rendered angle is turned, not the heading in m_Move. The cast wraps below zero:
    // 1000 - 16383 becomes 50153.
    if (s_PV_Type == 1 || s_PV_Type == 2)
        taker->m_Action.m_nRenderAngle = (uint16_t)(taker->m_Action.m_nRenderAngle - kSceneTurn);
    // The count has to pass zero: started at n, it is 0 after n updates and the scene ends in the
    // next one, at -1.
    if (m_nSceneCountdown >= 0)
        --m_nSceneCountdown;
    if (m_nSceneCountdown >= 0)
        return;
    // Taker and ball go back to their saved places before these are cleared, and the scene's
    // behaviour is dropped before the pending phase begins.
    taker->SetPosition(s_PVKickerPos);
    if (CFootBall* ball = m_pTeam->GetBall())
        ball->PutDownFootball(s_PVBallPos.x, s_PVBallPos.z);
    s_PVKickerPos = M3DXVector3();
    s_PVBallPos = M3DXVector3();
    taker->SetBehavior(0, 1);
    SetPlacementState(PLACEMENT_STATE_PENDING);
    s_pPVPlayer = nullptr;
}

void CPlacementFreekick::UpdatePending()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = Share();
    // The spoken lines below are tied to single frames of this count, 0 and 100, so that they do
    // not repeat while the phase lasts.
    const int frame = s->m_nFramesSinceSetMatchState;
    // An injury in the foul that stopped play.
    if (frame == 0 && s->m_pFouledPlayer && s->m_pFouledPlayer->m_bInjured)
        MatchHost()->PlayMatchStream(Math::PresentationRandom(100) < 51 ? kStreamInjuredA : kStreamInjuredB);
    if (frame == 100 && m_bKickTeam) {
        // Further than 35 m from goal the line with the taker's name is used; nearer, about half
        // the draws go to the one with the team's name.
        if (team->ConvertPos(s->m_nRestartX) < kNear35m || Math::PresentationRandom(100) < 51) {
            const int n = PlayerNameStreamEntry(m_pTaker);
            if (n >= 0)
                PlayMatchConcat({n + kNameFlat, kStreamOnTheMove});
        } else {
            const int t = TeamEntry(team, 0);
            if (t >= 0)
                PlayMatchConcat({kStreamPrepare, t + kTeamNameBase});
        }
    }
    const M3DXVector3 b = FormationBallPoint(s->m_nRestartX, s->m_nRestartZ, KickerSide(), true);
    // Players who are still running or turning are left alone, otherwise they would be given a new
    // command in each frame and not finish the old one.
    auto busy = [](CPlayer* p) {
        return p->m_Move.m_nState == PLAYER_STATE_RUNTO || p->m_Move.m_nState == PLAYER_STATE_TURNON;
    };
    // The attackers stay onside.
    if (team->m_sTeamState == 1) {
        // The line is the opponents' outfield player nearest their goal, seen in the attacking
        // direction. Starting from 0 it never falls into the attackers' own half, and the keeper
        // is not counted.
        int line = 0;
        if (CTeam* opp = team->m_pOpponent)
            for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
                CPlayer* q = opp->GetPlayer(k);
                if (Available(q) && team->ConvertPos(q->m_Move.m_vPos.x) > line)
                    line = team->ConvertPos(q->m_Move.m_vPos.x);
            }
        team->m_iOffsideLineX = team->ConvertPos(line);
        auto* formation = static_cast<CFormationPool*>(team->GetPool(AI_POOL_FORMATION));
        for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
            CPlayer* p = team->GetPlayer(k);
            if (!Available(p) || p == m_pTaker || busy(p) || team->ConvertPos(p->m_Move.m_vPos.x) <= line)
                continue;
            int x = p->m_Move.m_vPos.x, z = p->m_Move.m_vPos.z;
            if (formation)
                formation->GetMyPosition(p, &x, &z, b);
            // The man runs to 8192 short of the line, at the z the formation gives him: with the
            // line at 90000 that is 81808 in the attacking direction. The formation's x is not
            // used, as it may lie beyond the line.
            GiveRunTo(p, 0, 0, 1,
                      InsideGoalLines(M3DXVector3(team->ConvertPos(line) - team->ConvertPos(kOnsideMargin), 0, z)));
        }
    }
    // Everybody watches the ball.
    for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = team->GetPlayer(k);
        if (!Available(p) || busy(p))
            continue;
        // Those who already look at the ball are skipped.
        if ((p->m_Move.m_nBallAngle & 0xFFFF) != p->m_Move.m_nAngle)
            FaceBall(p);
    }
}

void CPlacementFreekick::OnPlacementStateChange()
{
    const _TeamShareStatus* s = Share();
    if (!s)
        return;
    // Each event concerns one side: the finished placement makes a computer-controlled taker kick,
    // and the closing state sets off the other team's wall.
    if (s->m_ePlacementState == PLACEMENT_STATE_FINISHED && m_bKickTeam && m_pTaker &&
        m_pTaker->m_nControl == PLAYER_CONTROL_CPU)
        ComputerKick();
    else if (s->m_ePlacementState == PLACEMENT_STATE_CLOSING && !m_bKickTeam)
        WallReaction();
}

void CPlacementFreekick::ComputerKick()
{
    // The decision's type selects the command: 4 a shot, 3 a long pass and 1 a short one. Other
    // types give no command.
    const _CPUDecision r = DoDecision();
    const bool plusX = m_pTeam->m_bSide == 1;
    switch (r.m_nType) {
    case 4: {
        const int goalX = plusX ? kGoalLineX : -kGoalLineX;
        const int a = m_pTaker->m_pAbility ? m_pTaker->m_pAbility[kShotAbility] : 0;
        // A higher ability aims further from the middle of the goal: 0 gives 6041, 80 gives 9318.
        // The sign takes the shot to the taker's own side of the pitch.
        int z = (a * 4 + 590) * 10240 / 1000;
        if (m_pTaker->m_Move.m_vPos.z <= 0)
            z = -z;
        M3DXVector3 target(goalX, 0, z);
        // Below difficulty 3 a team without human players gives up this aim for a random point
        // between -10240 and 10240.
        if (GetDifficult() < 3 && m_pTeam->GetMyTeamInputCount() == 0)
            target = M3DXVector3(goalX, 0, Math::Random(-10240, 10240));
        M3DXVector3 dir = target - m_pTaker->m_Move.m_vPos;
        _CmdParam_Shoot rec;
        rec.m_pReceiver = nullptr;
        rec.m_vTarget = m_pTaker->CovertShootDirToDest(&dir);
        // DoDecision packs a shot's numbers into the target vector: the angle range in x and y,
        // the power in z.
        rec.m_nPower = r.m_vTarget.z;
        m_pTaker->SetCommand(PLAYER_COMMAND_SHOOT, &rec);
        break;
    }
    case 3:
    case 1: {
        _CmdParam_Pass rec;
        rec.m_pReceiver = r.m_pTarget;
        rec.m_vTarget = r.m_vTarget;
        m_pTaker->SetCommand(r.m_nType == 3 ? PLAYER_COMMAND_LONGPASS : PLAYER_COMMAND_SHORTPASS, &rec);
        break;
    }
    default:
        break;
    }
}

void CPlacementFreekick::WallReaction()
{
    const _TeamShareStatus* s = Share();
    const CTeam* kicker = s->m_pAwardedTeam;
    // Against the team this compares with, each man draws for himself whether to hold or to jump.
    // Otherwise the whole wall follows the shared defence choice, and values other than jump or
    // charge mean hold.
    const bool humanKicks = kicker && kicker->m_iTeamIndex == CTRL_TEAM_GAMEPLAY();
    for (int k = 0; k < s->m_nWallCount && k < m_iCount && k < kWallStances; ++k) {
        CPlayer* p = GetMember(k);
        if (!p)
            continue;
        const bool b = m_nWallStance[k] == kStanceB;
        // The reaction has to match the stance given in StageWall, so each stance has its own
        // pair.
        const int hold = b ? kReactHoldB : kReactHoldA, jump = b ? kReactJumpB : kReactJumpA;
        if (humanKicks) {
            GiveFoul(p, Math::Random(10000) <= 5000 ? hold : jump);
        } else if (s->m_nFreeKickDefence == kWallReactionJump) {
            GiveFoul(p, jump);
        } else if (s->m_nFreeKickDefence == kWallReactionCharge) {
            GiveRunTo(p, 0, 1, 0, s->m_vReserved860);
        } else {
            GiveFoul(p, hold);
        }
    }
}

// Rates one option per player, indexed like the team: a shot for the taker and a pass for each
// available team-mate. SelectOneDecision picks among them, and a short pass to a near team-mate is
// the way out when it finds none. Entry 0, the keeper, keeps score 0.
_CPUDecision CPlacementFreekick::DoDecision()
{
    _CPUDecision rec[CTeam::kFieldPlayers];
    for (_CPUDecision& r : rec) {
        r = _CPUDecision();
        r.m_nType = 0;
        r.m_nScore = 0;
    }
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = Share();
    auto* dribble = team ? static_cast<CDribblePool*>(team->GetPool(AI_POOL_DRIBBLE)) : nullptr;
    CPlayer* taker = m_pTaker;
    _CPUDecision fallback;
    fallback.m_nType = 1;
    fallback.m_nScore = kFallbackScore;
    // Without a dribble pool nothing can be rated, so the plain short pass goes back with no
    // receiver filled in.
    if (!team || !s || !taker || !dribble) {
        return fallback;
    }
    const bool defenceSide = team->IsPlayerInDefenceSide(taker);
    const bool ownHalf = team->ConvertPos(s->m_nRestartX) < 0;
    const int dmin = VarsManager::getVar(kVarDMin) * 2560, dmax = VarsManager::getVar(kVarDMax) * 2560;
    for (int i = 1; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* p = team->GetPlayer(i);
        _CPUDecision& r = rec[i];
        if (!Available(p)) {
            r.m_nType = -1;
            r.m_nScore = 0;
            r.m_pTarget = nullptr;
            continue;
        }
        const int op = dribble->GetOpPlayerAroundMe(p, 0);
        int from = 0, to = 0, w = 0;
        bool chance = false;
        if (!defenceSide) {
            const int ok = dribble->CheckShootAngle(p, &from, &to);
            // The free angle is counted in steps of 900, and less than one step is no chance. From
            // 30000 to 34500 gives w = 5, which makes a shot worth 4800.
            w = (to - from) / kShotWidthUnit;
            chance = ok && w != 0;
        }
        if (p == taker) {
            const int x8 = std::abs(p->m_Move.m_vPos.x >> 8), z8 = std::abs(p->m_Move.m_vPos.z >> 8);
            // The taker shoots only from at least 176 units of 256 beyond the halfway line and
            // with an open angle; otherwise his entry stays at score 0.
            if (defenceSide || x8 < kHalfwayBand || !chance)
                continue;
            // 528 is the goal line in units of 256, so t adds the distance to the goal line and
            // the distance from the middle. With x8 = 400 and z8 = 52 it is 180, which gives power
            // 35 after a foul and 40 after an offside. Up to 60 the power stays at 20.
            const int t = z8 + 528 - x8;
            int power = 20;
            if (t > 60) {
                const int t2 = t - 60;
                if (s->m_eMatchState == MATCH_STATE_FOUL_FREE_KICK) {
                    power = (t2 >> 3) + 20;
                } else {
                    power = t2 / 6 + 20;
                    if (power > 75)
                        power = Math::Random(60, 78);
                }
            }
            r.m_nType = 4;
            r.m_nScore = w * kShotScore;
            r.m_vTarget = M3DXVector3(from, to, power);
            continue;
        }
        const int fx = team->ConvertPos(p->m_Move.m_vPos.x);
        const int d = p->m_Move.m_nBallDist;
        int shortScore = 0, longScore = 0;
        // The two ranges can overlap, so a team-mate may have a score for both kinds of pass.
        if (d > kShortMin && d <= kShortMax)
            shortScore = dribble->GetShortPassScore(p, op);
        if (d > dmin && d < dmax) {
            longScore = dribble->GetLongPassScore(p, op);
            // From a kick in the own half, a long ball to a man well inside the other half counts
            // four times.
            if (fx > kDeepReceiverX && ownHalf)
                longScore *= 4;
        }
        // A receiver who would have a shot himself is worth double.
        if (chance) {
            shortScore *= 2;
            longScore *= 2;
        }
        if (StandsBehindTaker(p, taker))
            shortScore = longScore = 0;
        const int col = p->m_Move.m_nGridCol, takerCol = taker->m_Move.m_nGridCol;
        // A receiver in the other half from the taker, or in a column nearer the halfway line,
        // counts half. With the taker in column 6, columns 4 and -8 are halved and 8 is not.
        if ((col < 0 && takerCol > 0) || (col > 0 && takerCol < 0) || std::abs(col) < std::abs(takerCol)) {
            shortScore >>= 1;
            longScore >>= 1;
        }
        const int sum = shortScore + longScore;
        if (sum > 0) {
            // The kind of pass is drawn in proportion to the scores, so 300 against 100 favours
            // the short one three to one. The entry then carries the score of that kind alone, not
            // the sum.
            const int draw = Math::Random(sum);
            r.m_pTarget = p;
            r.m_vTarget = p->m_Move.m_vPos;
            if (draw < shortScore) {
                r.m_nType = 1;
                r.m_nScore = shortScore;
            } else {
                r.m_nType = longScore != 0 ? 3 : 0;
                r.m_nScore = longScore;
            }
        }
        if (fx < kDeepReceiverX)
            r.m_nScore >>= 1;
    }
    // A quarter of the taker's shot score goes along as the third argument, 1200 for a shot worth
    // 4800. Only a result of 1 or more is taken, since index 0 is the keeper and holds no option.
    const int pick = CDribblePool::SelectOneDecision(rec, CTeam::kFieldPlayers, rec[taker->m_nSlot].m_nScore >> 2, 1);
    if (pick >= 1)
        return rec[pick];
    M3DXVector3 spot(s->m_nRestartX, 0, s->m_nRestartZ);
    int slot = team->GetPlayerByDis(&spot, -1, taker->m_nSlot, 0x0FFFFFFF, 0x8000, 0x8000);
    // A computer taker plays no heel pass longer than his team's limit: when
    // the nearest team-mate stands behind him and beyond that reach, the
    // pass goes to the nearest team-mate in front instead, else the kick
    // would never be taken and the match would wait for ever.
    if (CPlayer* q = slot >= 0 ? team->GetPlayer(slot) : nullptr) {
        const int reach = team->AIParam(kAIWordHeelPassLimit) * 256;
        // He kicks from the ball: the pass is as long as the receiver is far from it.
        if (StandsBehindTaker(q, taker) && q->m_Move.m_nBallDist > reach) {
            // The search is repeated within 120 degrees of the taker's view. If nobody is there,
            // the first choice stands.
            const int front = team->GetPlayerByDis(&spot, -1, taker->m_nSlot, 0x0FFFFFFF,
                                                   taker->m_Move.m_nBallAngle & 0xFFFF, kBehindLimit);
            if (front >= 0)
                slot = front;
        }
    }
    // With no team-mate found, the pass is returned without a receiver.
    if (CPlayer* q = slot >= 0 ? team->GetPlayer(slot) : nullptr) {
        fallback.m_pTarget = q;
        fallback.m_vTarget = q->m_Move.m_vPos;
    }
    return fallback;
}
