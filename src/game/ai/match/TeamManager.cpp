/*
 * Runs the shared state of a football match: it owns the two sides, the officials, the referee
 * pools and the status record that they all work on. ClearAll resets that record, wires it up
 * again through SetupStatusAndInfo and places the players for the start. During play UpdateInfo is
 * the frame step: it first settles who has the ball, then derives the team states, default
 * positions, per-player ball data, threat ranks and defence rectangles, each stage reading what
 * earlier ones wrote. Values kept from the previous frame are refreshed near its end, so the order
 * of its steps matters. Small helpers pack decisions, judge shoot-outs and convert clock values
 * for the state machines.
 */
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


CTeamManager::CTeamManager()
{
    // The status is cleared as a whole; the forced goal-replay preset starts
    // at "not yet set".
    m_ShareStatus.Clear();
    m_ShareStatus.m_nForcedGoalReplayCamera = -1;

    // The slot index is the pool type. The pools are only built here; their InitializePool runs
    // later, from SetupStatusAndInfo, when the ball, camera and animation pointers have been
    // stored in the status.
    m_pRefereePool[REFEREE_POOL_ENTRANCE] = std::make_unique<CRefereePoolEntrance>();
    m_pRefereePool[REFEREE_POOL_DECISION] = std::make_unique<CRefereePoolDecision>();
    m_pRefereePool[REFEREE_POOL_KICKOFF] = std::make_unique<CRefereePoolKickOff>();
    m_pRefereePool[REFEREE_POOL_GOALKICK] = std::make_unique<CRefereePoolGoalKick>();
    m_pRefereePool[REFEREE_POOL_CORNER] = std::make_unique<CRefereePoolCorner>();
    m_pRefereePool[REFEREE_POOL_THROWIN] = std::make_unique<CRefereePoolThrowIn>();
    m_pRefereePool[REFEREE_POOL_CARD] = std::make_unique<CRefereePoolCard>();
    m_pRefereePool[REFEREE_POOL_FREEKICK] = std::make_unique<CRefereePoolFreeKick>();
    m_pRefereePool[REFEREE_POOL_PENALTY] = std::make_unique<CRefereePoolPenalty>();
    m_pRefereePool[REFEREE_POOL_HALFEND] = std::make_unique<CRefereePoolHalfEnd>();
    m_pRefereePool[REFEREE_POOL_INTERACTION] = std::make_unique<CRefereePoolInteraction>();
    m_pRefereePool[REFEREE_POOL_REPOSITION] = std::make_unique<CRefereePoolReposition>();
    m_pRefereePool[REFEREE_POOL_SUBSTITUTION] = std::make_unique<CRefereePoolSubstitution>();
    m_pRefereePool[REFEREE_POOL_NORMAL] = std::make_unique<CRefereePoolNormal>();

    m_PVManager.m_pTeamManager = this;
    m_nFocusHoldMs = -1;
    m_nActiveRefereePool = REFEREE_POOL_NONE;
    m_nSubstitutionSummary = SUBSTITUTION_NONE;
}

CTeamManager::~CTeamManager()
{
    // The pools go first, in their type order; the officials and the sides
    // then go as members, officials 3 to 0, then side 1, then side 0.
    for (std::unique_ptr<CRefereePool>& pool : m_pRefereePool)
        pool.reset();
    m_nActiveRefereePool = REFEREE_POOL_NONE;
}

// ---- set-up --------------------------------------------------------------------

void CTeamManager::SetupStatusAndInfo()
{
    // ClearAll wipes the status and then calls this method, so the pointers are stored anew each
    // time. They go in before the sides are set up, because both sides are handed the address of
    // this one record.
    m_ShareStatus.m_pTeamManager = this;
    m_ShareStatus.m_pFootBall = m_pFootBall;
    m_ShareStatus.m_pAnimationManager = m_pAnimationManager;
    m_ShareStatus.m_pKXCamera = m_pKXCamera;
    m_Team[0].SetupStatusAndInfo(&m_ShareStatus, 0);
    m_Team[1].SetupStatusAndInfo(&m_ShareStatus, 1);
    // Side 0 counts as the awarded side until something else decides. ClearAll relies on this:
    // GetPlayerInitalPosX reads it to choose which side lines up further forward.
    m_ShareStatus.m_pAwardedTeam = &m_Team[0];
    // Officials come after the sides, and the pools last of all, so that a pool being initialised
    // finds a manager whose status, sides and officials are already set up.
    InitializeReferee();
    for (std::unique_ptr<CRefereePool>& pool : m_pRefereePool)
        if (pool)
            pool->InitializePool(this);
}

// Brings the match to its starting position. Only a continued match carries anything of the old
// status across the clear, and even then the players are put back on their initial spots.
void CTeamManager::ClearAll()
{
    if (MatchHost()->m_flags.continuingMatch) {
        // A continued match keeps where it stood: state, period and clock.
        const int32_t state = m_ShareStatus.m_eMatchState;
        const int32_t period = m_ShareStatus.m_nPeriod;
        const uint32_t clock = m_ShareStatus.m_uMatchTime;
        m_ShareStatus.Clear();
        m_ShareStatus.m_eMatchState = state;
        m_ShareStatus.m_nPeriod = period;
        m_ShareStatus.m_uMatchTime = clock;
    } else {
        m_ShareStatus.Clear();
    }
    // Has to follow the clear, which would wipe the pointers, and precede the placing below, which
    // needs the awarded side that is set in here.
    SetupStatusAndInfo();
    m_ShareStatus.m_nFramesSinceSetMatchState = 0;
    // Every match starts its stoppage scenes' pick cycles afresh.
    m_PVManager.ResetCycles();
    for (CTeam& team : m_Team) {
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p)
                continue;
            // Only the depth is squeezed towards the own goal; the row is used as the formation
            // gives it. The y coordinate is 0.
            p->SetPosition(M3DXVector3(GetPlayerInitalPosX(p), 0, team.GridToPos(p->m_nBaseRow)));
            p->m_nCoverSlot = -1;
        }
    }
}

// Turns a player's formation column into his starting x. Columns count from -16 at the own end, so
// the depth is k + 16, scaled down and shifted back. For k = -8 the awarded side gets 32 / 5 = 6,
// hence column -10, and the other side 16 / 3 = 5, hence column -11. A null player or one without
// a team yields 0.
int CTeamManager::GetPlayerInitalPosX(CPlayer* player)
{
    if (!player || !player->m_pTeam)
        return 0;
    const int k = player->m_nBaseCol;
    const CTeam* awarded = m_ShareStatus.m_pAwardedTeam;
    int v;
    if (awarded && player->m_pTeam == awarded)
        v = ((k + 16) * 4) / 5 - 16;  // the restarting side keeps four fifths of its depth
    else
        v = ((k + 16) * 2) / 3 - 16;  // the other side two thirds
    // Reached by players whose scaled column still lies close to halfway or beyond it. With k = 5
    // the awarded side gets 84 / 5 - 16 = 0: a player in rows -2 to 2 is moved back to column -3,
    // a wider one to -1. A wide player already at -2 stays there.
    if (v >= -2) {
        // Nobody starts in front of two columns behind the halfway line.
        const int row = player->m_nBaseRow;
        if (row >= -2 && row <= 2)
            v = -3;
        else
            v = std::min(v, -1);
    }
    return player->m_pTeam->GridToPos(v);
}

void CTeamManager::ClearBallReceivers()
{
    m_ShareStatus.m_pBallReceiver[0] = nullptr;
    m_ShareStatus.m_pBallReceiver[1] = nullptr;
}

// Ends the one-two of both sides, except that a starter whose current command is a run stays
// recorded. The wall players are dropped in either case.
void CTeamManager::ClearOneTwoPass()
{
    for (int side = 0; side < kSides; ++side) {
        CPlayer* starter = m_ShareStatus.m_pOneTwoStarter[side];
        // A starter still running to his return spot stays the starter.
        const bool running = starter && starter->m_pCurCommand &&
                             starter->m_pCurCommand->GetType() == PLAYER_COMMAND_RUNTO;
        if (!running)
            m_ShareStatus.m_pOneTwoStarter[side] = nullptr;
    }
    m_ShareStatus.m_pOneTwoWall[0] = nullptr;
    m_ShareStatus.m_pOneTwoWall[1] = nullptr;
    // The pad pointers themselves are left in place; only the one-two mark on each pad's power
    // gauge is taken off.
    for (CInput* pad : m_ShareStatus.m_pOneTwoInput) {
        if (!pad)
            continue;
        if (CActionPowerGuage* gauge = pad->GetPowerGuage())
            gauge->m_bOneTwo = 0;
    }
}

// Tells whether the opponent in a history challenge has reached the goal limit that loses it. The
// index is checked against both bounds because it is used on two tables.
bool CTeamManager::IsHistoryChallengeLose()
{
    const int c = MatchHost()->m_flags.challengeIndex;
    if (c < 0 || c >= kHistoryChallenges || c >= DataBaseLayout::kChallengeCount)
        return false;
    // Read as a signed byte, so a stored value above 127 turns negative. Zero and negative limits
    // mean that goals cannot lose the challenge, as the final test asks for limit > 0.
    const int limit = (signed char)HistoryChallengeMatchInfos[c][kChallengeGoalLimitColumn];
    // The side playing against the human: a table entry of 0 gives side 1, an entry of 1 gives
    // side 0. With a limit of 2, the challenge is lost once that side has two goals.
    const int side = 1 - kHumanHomeAway[c];
    if (side < 0 || side >= kSides)
        return false;
    return limit > 0 && m_Team[side].m_iGoals >= limit;
}

// ---- helpers of the state machines --------------------------------------------------------

_NewMatchInfo* CTeamManager::MatchInfo() const { return m_pDevice ? m_pDevice->GetMatchInfo() : nullptr; }

// Without a device the normal type is reported, so callers need no null check of their own.
int CTeamManager::GetAIType() const { return m_pDevice ? (int)m_pDevice->GetAIType() : (int)AI_TYPE_NORMAL; }

// Compares addresses, so only the manager's own two sides have an index. Null or any other pointer
// gives -1, which must be tested before the result is used to index m_Team.
int CTeamManager::SideIndex(const CTeam* side) const
{
    if (side == &m_Team[0])
        return 0;
    if (side == &m_Team[1])
        return 1;
    return -1;
}

bool CTeamManager::IsSpotInOpponentArea(CTeam* side, int x, int z)
{
    // The awarded side attacks the area of bInForbiddenZone(1 - its flag).
    if (!side)
        return false;
    // A side whose m_bSide is 0 attacks towards negative x, the other towards positive x. The flag
    // passed on picks the area at that end.
    return bInForbiddenZone(side->m_bSide == 0, x, z);
}

// Squeezes a decision into one word: state in bits 0 to 7, side in 8 to 15, x in 16 to 23 and z in
// 24 to 31, both coordinates in steps of 128 units. State 5 for side 1 at x = 256, z = -128 packs
// to 0xFF020105.
uint32_t CTeamManager::PackPendingDecision(int nextState, int side, int x, int z)
{
    const uint32_t s = (uint32_t)nextState & 0xFF;
    // A negative side, meaning none, becomes 0xFF, which cannot be confused with side 0 or 1.
    const uint32_t t = side < 0 ? 0xFFu : ((uint32_t)side & 0xFF);
    const uint32_t px = ((uint32_t)x & 0x7FFF) >> 7;
    const uint32_t pz = (uint32_t)(z >> 7) & 0xFF;  // arithmetic shift
    return s | (t << 8) | (px << 16) | (pz << 24);
}

// Judges a shoot-out after kick k, counted from 0, with side 0 taking the even kicks. Returns 1
// when side 0 has won, 2 when side 1 has won and 0 while it is open.
int CTeamManager::ShootOutDecision(int k, int g0, int g1)
{
    if (k <= 9) {
        // r is the number of kicks side 0 still has in the first ten. After an even kick side 1
        // has one more than that, hence the extra 1 in its favour. After k = 6, r is 1 and side 1
        // has two left, so 3-0 decides but 2-0 does not.
        const int r = (9 - k) / 2;
        if ((k & 1) == 0) {
            if (g0 > g1 + 1 + r)
                return 1;
            if (g1 > g0 + r)
                return 2;
        } else {
            if (g1 > g0 + r)
                return 2;
            if (g0 > g1 + r)
                return 1;
        }
        return 0;
    }
    // Sudden death in pairs: only a complete pair decides.
    if ((k & 1) == 1 && g0 != g1)
        return g0 > g1 ? 1 : 2;
    return 0;
}

// Adds 6000 and drops the remainder, so the result is a whole number of minutes in clock units.
// The sum is unsigned: an added value below -6000 would wrap to a huge number.
int32_t CTeamManager::RoundAddedTime(int32_t added)
{
    return (int32_t)((((uint32_t)added + 6000u) / kClockPerMinute) * kClockPerMinute);
}

// Multiplies before dividing to keep precision; the remainder is dropped. A step of 100 over t =
// 33 gives 100, and over t = 16 gives 1600 / 33 = 48.
uint32_t CTeamManager::ClockGain(int clockStep, int t) { return (uint32_t)((clockStep * t) / 33); }

// ---- per-frame bookkeeping ---------------------------------------------------------

bool CTeamManager::bInForbiddenZone(bool side, int x, int z)
{
    // The ranges are half open: a spot exactly on the lower z edge is inside, one exactly on the
    // upper edge is not. The x tests below follow the same pattern.
    if (z < -kAreaHalfWidth || z >= kAreaHalfWidth)
        return false;
    // False picks the area at positive x, true the one at negative x. Callers therefore pass
    // m_bSide == 0 to ask about the area a side attacks.
    if (!side)
        return x >= kAreaFrontX && x < kGoalLineX;
    return x >= -kGoalLineX && x < -kAreaFrontX;
}

// The once-per-frame update. The ball position is copied at the start, so the steps that use this
// copy see the same spot. Several steps detect a change by comparing with values that step 16
// stores for the next frame; moving step 16 up would hide those changes.
void CTeamManager::UpdateInfo()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const bool openPlay = s.m_eMatchState == MATCH_STATE_NORMAL;
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();

    // 1. Interception follow-up.
    if (!openPlay) {
        // Play stopping ends the follow-up at once. In open play the counter in the next condition
        // runs only while a player is recorded, and he is dropped as soon as it passes 60.
        s.m_pDeepInterceptor = nullptr;
    } else if (s.m_pDeepInterceptor && ++s.m_nDeepInterceptFrames > 60) {
        s.m_pDeepInterceptor = nullptr;
    }

    // 2. World-cup chant.
    if (TourType() == kTourWorldCup && openPlay && host->m_flags.trainingKind == 0 &&
        s.m_nFramesSinceSetMatchState != 0 && s.m_nFramesSinceSetMatchState % 800 == 200 &&
        Math::PresentationRandom(100) > 40)
        host->PlayMatchSFX(SFX_CHANT);

    // 3. Tackle follow-up.
    if (s.m_pTackleCommentPlayer && ++s.m_nTackleCommentFrames > 180) {
        s.m_pTackleCommentPlayer = nullptr;
        s.m_nTackleCommentFrames = 0;
    }

    // 4. The ball owner near goal.
    CPlayer* owner = s.m_pBallOwner;
    if (owner && owner->m_pTeam && openPlay) {
        const CTeam& team = *owner->m_pTeam;
        const bool attacksMinus = team.m_bSide == 0;
        // The area is tested for both the present and the previous position, so the sound belongs
        // to the frame of entry and is not repeated while the owner stays inside.
        const bool inNow = bInForbiddenZone(attacksMinus, owner->m_Move.m_vPos.x, owner->m_Move.m_vPos.z);
        const bool inBefore =
            bInForbiddenZone(attacksMinus, owner->m_Move.m_vPrevPos.x, owner->m_Move.m_vPrevPos.z);
        if (inNow && !inBefore) {
            // Draws up to 39 play the first sound, 40 to 79 the second, and higher ones leave the
            // entry silent.
            const int r = Math::PresentationRandom(100);
            if (r <= 39)
                host->PlayMatchSFX(SFX_OWNER_IN_AREA_A);
            else if (r <= 79)
                host->PlayMatchSFX(SFX_OWNER_IN_AREA_B);
        }
        // This sound exists for side 0 only. ConvertPos puts x into that side's own direction, so
        // one limit serves whichever end it attacks, and the test on the previous position again
        // limits it to the frame of crossing.
        if (team.m_iTeamIndex == 0) {
            const int now = team.ConvertPos(owner->m_Move.m_vPos.x);
            const int before = team.ConvertPos(owner->m_Move.m_vPrevPos.x);
            if (now > 76800 && before <= 76800)
                host->PlayMatchSFX(SFX_OWNER_PAST_30M);
        }
    }

    // 5. Name call.
    if (s.m_pNameCallPlayer) {
        // The call waits until the count reaches 20 and is then made only if the recorded player
        // has the ball. It is forgotten after one attempt, even when his surname has no recording,
        // or once the count passes 80.
        const int n = ++s.m_nNameCallFrames;
        if (n > 80) {
            s.m_pNameCallPlayer = nullptr;
        } else if (n >= 20 && owner == s.m_pNameCallPlayer) {
            const int i = SurnameSound(owner);
            if (i >= 0)
                PlayMatchConcat({STREAM_NAME_CALL, STREAM_SURNAME_BASE + host->GetSurnameStreamOffset(i)});
            s.m_pNameCallPlayer = nullptr;
        }
    }

    // 6. Halfway line.
    if ((m_nPrevBallX > 0 && ball.x < 0) || (m_nPrevBallX < 0 && ball.x > 0)) {
        // Judged from side 0: the noise rises when the ball enters the half which that side
        // attacks and falls when it leaves it.
        const bool intoAttackedHalf = m_Team[0].ConvertPos(ball.x) > 0;
        host->PushCrowdNoise(intoAttackedHalf ? NOISE_QUIET_TO_BUSY : NOISE_BUSY_TO_QUIET);
    }
    m_nPrevBallX = ball.x;

    // 7. Frame counter and deflection countdown.
    ++s.m_nFrameCounter;
    if (s.m_sDeflectionCountdown != 0)
        --s.m_sDeflectionCountdown;

    // 8, 9.
    UpdateBallOwnerState();
    // Taken before SetTeamStateEx overwrites them. A difference sets m_bTeamStateChanged, which
    // makes ComputeDefendArea in step 13 rebuild its rectangles even if the ball has hardly moved.
    const int16_t before0 = m_Team[0].m_sTeamStateEx, before1 = m_Team[1].m_sTeamStateEx;
    SetTeamStateEx();
    if (before0 != m_Team[0].m_sTeamStateEx || before1 != m_Team[1].m_sTeamStateEx)
        m_bTeamStateChanged = 1;

    // 10, 11.
    SetDefaultPosition();
    if (!(s.m_eMatchState == MATCH_STATE_FOUL_FREE_KICK && s.m_nFreeKickKind == 1))
        SetPotentialPlayer();

    // 12. Every player's relation to the ball, threat and reaction delays.
    const float step = getTimeBasedInc();
    for (CTeam& team : m_Team) {
        // The delays are looked up with the opponent's difficulty. A side without an opponent
        // stands in for itself, which keeps the reference valid.
        CTeam& opponent = team.m_pOpponent ? *team.m_pOpponent : team;
        const bool human = HumanPads(team) >= 1;
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p)
                continue;
            _PlayerMove& m = p->m_Move;
            const int dx = ball.x - m.m_vPos.x;
            const int dz = ball.z - m.m_vPos.z;
            m.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(dx, dz);
            m.m_nBallDir = (uint16_t)CVectorHelper::DirFromDegree(m.m_nBallAngle);
            m.m_nBallDist = CVectorHelper::Distance(dx, dz);
            // Has to be filled in for the whole team before ComputeThreaten ranks the players by
            // it in step 13.
            m.m_nThreat = team.GetPlayerThreaten(slot);
            // Timer 0 is the direction delay, timer 1 the acceleration delay.
            static const int kDelayVar[2] = {380, 381};
            for (int k = 0; k < 2; ++k) {
                // The timers run on even when no delay is active; only phases 1 and 2 can expire.
                // Once the whole part of the timer reaches the difficulty value, the phase returns
                // to 0.
                m.m_fReactionTimer[k] += step;
                if ((m.m_nReactionPhase[k] == 1 || m.m_nReactionPhase[k] == 2) &&
                    (int)m.m_fReactionTimer[k] >= DifficultyVar(opponent, kDelayVar[k]))
                    m.m_nReactionPhase[k] = 0;
            }
            // A new behaviour since the last frame starts the acceleration delay: phase 1 when the
            // player is now faster, phase 2 when slower. The old speed in m_nSpeedWord was cut to
            // a whole number by step 16.
            if (m.m_nBehavior != m.m_nBehaviorWatch) {
                const float before = (float)m.m_nSpeedWord;
                if (m.m_fSpeed > before) {
                    m.m_nReactionPhase[1] = 1;
                    m.m_fReactionTimer[1] = 0.0f;
                } else if (m.m_fSpeed < before) {
                    m.m_nReactionPhase[1] = 2;
                    m.m_fReactionTimer[1] = 0.0f;
                }
            }
            // Sides without a human pad have no reaction delay. This stands after the code that
            // starts one, so a delay begun in this frame is cancelled too.
            if (!human) {
                m.m_nReactionPhase[0] = 0;
                m.m_nReactionPhase[1] = 0;
            }
            // The recent-tackle countdown: a value past 200 frames is
            // dropped, any other runs down by the frame step to 0.
            float& recent = p->m_fRecentTackleCountdown;
            if (recent >= (float)(kRecentTackleLimit + 1))
                recent = 0.0f;
            else if (recent != 0.0f)
                recent = std::max(recent - step, 0.0f);
        }
    }

    // 13.
    ComputeThreaten();
    ComputeDefendArea();

    // 14. Officials: distance to the ball; the chief also his direction.
    for (int t = 0; t < kReferees; ++t) {
        _RefereeMotionRecord& m = m_Referee[t].m_Motion;
        const int dx = ball.x - m.m_vPos.x;
        const int dz = ball.z - m.m_vPos.z;
        m.m_nBallDist = CVectorHelper::Distance(dx, dz);
        // Only official 0 gets a direction that follows the ball; the others are given fixed
        // values.
        if (t == 0) {
            m.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(dx, dz);
            m.m_nBallDir = (uint16_t)CVectorHelper::DirFromDegree(m.m_nBallAngle);
        } else if (t == 1) {
            m.m_nBallAngle = 0x8000;
            m.m_nBallDir = 8;
        } else {
            m.m_nBallAngle = 0;
            m.m_nBallDir = 0;
        }
    }

    // 15. The ball owner's possession time and delays.
    if (!owner) {
        s.m_nOwnerAccDelayState = 0;
        s.m_nOwnerDirDelayState = 0;
    } else {
        CTeam* own = owner->m_pTeam;
        CTeam* opponent = own && own->m_pOpponent ? own->m_pOpponent : own;
        // Tested before the frame step is added, since the time is 0 only on the first frame of a
        // possession.
        if (s.m_fOwnerPossessionTime == 0.0f)
            s.m_bFirstPossessionFrame = 1;
        s.m_fOwnerPossessionTime += step;
        s.m_fOwnerDirDelayTimer += step;
        // The direction delay grows with the last turn: a difficulty value of 10 and a last turn
        // of 3 make it last until the timer reaches 16.
        if ((s.m_nOwnerDirDelayState == 1 || s.m_nOwnerDirDelayState == 2) && opponent &&
            (int)s.m_fOwnerDirDelayTimer >= DifficultyVar(*opponent, 380) + 2 * s.m_nOwnerLastTurn)
            s.m_nOwnerDirDelayState = 0;
        s.m_fOwnerAccDelayTimer += step;
        if ((s.m_nOwnerAccDelayState == 1 || s.m_nOwnerAccDelayState == 2) && opponent &&
            (int)s.m_fOwnerAccDelayTimer >= DifficultyVar(*opponent, 381))
            s.m_nOwnerAccDelayState = 0;
        const int was = owner->m_Move.m_nBehaviorWatch, now = owner->m_Move.m_nBehavior;
        // Behaviours 0 to 17 and 71 to 81 count as running. The owner's acceleration delay starts
        // only on a change between two of these, and only when none is active, whereas the
        // players' delay in step 12 restarts at each change of behaviour with a change of speed.
        auto running = [](int b) { return (b >= 0 && b <= 17) || (b >= 71 && b <= 81); };
        if (was != now && running(was) && running(now) && s.m_nOwnerAccDelayState == 0) {
            const float before = (float)owner->m_Move.m_nSpeedWord;
            if (owner->m_Move.m_fSpeed > before) {
                s.m_nOwnerAccDelayState = 1;
                s.m_fOwnerAccDelayTimer = 0.0f;
            } else if (owner->m_Move.m_fSpeed < before) {
                s.m_nOwnerAccDelayState = 2;
                s.m_fOwnerAccDelayTimer = 0.0f;
            }
        }
        if (own && HumanPads(*own) < 1) {
            s.m_nOwnerAccDelayState = 0;
            s.m_nOwnerDirDelayState = 0;
        }
    }

    // 16. Previous-frame behaviour and speed.
    for (CTeam& team : m_Team) {
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            if (CPlayer* p = team.GetPlayer(slot)) {
                // Stores this frame's behaviour and speed for the comparisons in steps 12 and 15
                // of the next frame.
                p->m_Move.m_nBehaviorWatch = p->m_Move.m_nBehavior;
                p->m_Move.m_nSpeedWord = (int32_t)p->m_Move.m_fSpeed;
            }
        }
    }

    // 17.
    UpdateManuelFocusSwitch();
    UpdateMatchTime();
}

// Works out which side has the ball and what follows from it: team states, possession time, crowd
// and commentary. In m_sTeamState 1 marks the side in possession and -1 the other. Side 0's state
// on entry is kept so that the last step can tell whether possession has changed hands.
void CTeamManager::UpdateBallOwnerState()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const bool openPlay = s.m_eMatchState == MATCH_STATE_NORMAL;
    const int16_t startState0 = m_Team[0].m_sTeamState;
    CPlayer* owner = s.m_pBallOwner;

    // 1.
    if (s.m_bPossessionChanged)
        ++s.m_nPossessionChangedFrames;

    // 2, 3. Possession side and the busy crowd.
    if (owner && owner->m_pTeam) {
        s.m_nPossessionSide = owner->m_pTeam->m_iTeamIndex;
        bool busy;
        // The crowd is busy when side 0 attacks beyond 67,584, half the distance from the centre
        // to the goal line, or when the clock is late in periods 1 to 4. In period 2, for example,
        // that means past 1,056,000. Without an owner the last setting stays.
        if (owner->m_pTeam->m_iTeamIndex == 0 && m_Team[0].ConvertPos(owner->m_Move.m_vPos.x) > 67584 &&
            m_Team[0].m_sTeamState == 1) {
            busy = true;
        } else {
            static const uint32_t kLate[4] = {516000, 1056000, 1200000, 1380000};
            const int p = s.m_nPeriod;
            busy = p >= 1 && p <= 4 && s.m_uMatchTime > kLate[p - 1];
        }
        host->SetCrowdBusy(busy);
    } else {
        s.m_nPossessionSide = _TeamShareStatus::kPossessionNobody;
        CPlayer* last = s.m_pLastBallOwner;
        // A loose ball still belongs to the side that last had it: if that side is marked as
        // defending, the states are put right. A last owner in slot 0 is left out of this.
        if (last && last->m_pTeam && last->m_nSlot != 0 && last->m_pTeam->m_sTeamState == -1) {
            last->m_pTeam->m_sTeamState = 1;
            if (last->m_pTeam->m_pOpponent)
                last->m_pTeam->m_pOpponent->m_sTeamState = -1;
        }
    }

    // 4.
    const bool changed = s.m_nPrevPossessionSide != s.m_nPossessionSide;
    s.m_bPossessionSideChanged = changed ? 1 : 0;
    s.m_nPrevPossessionSide = s.m_nPossessionSide;

    // 5. Possession clock.
    const int side = s.m_nPossessionSide;
    // A new holder restarts both bookings at the present clock; later frames add the clock passed
    // since the booking and move it on. If side 0 wins the ball at 1000 and still has it at 1200,
    // it gains 200. Time with nobody on the ball goes to neither side, because regaining it
    // restarts the booking.
    if (changed && (side == 0 || side == 1)) {
        m_Figures[0].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
        m_Figures[1].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
    } else if (!changed && (side == 0 || side == 1) && m_Team[side].m_sTeamState == 1 && openPlay) {
        m_Figures[side].m_nPossessionTime += (int32_t)s.m_uMatchTime - m_Figures[side].m_nPossessionBooking;
        m_Figures[side].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
    }

    // 6. Box-entry commentary.
    if (owner && owner->m_pTeam) {
        const bool attacksMinus = owner->m_pTeam->m_bSide == 0;
        const bool inNow = bInForbiddenZone(attacksMinus, owner->m_Move.m_vPos.x, owner->m_Move.m_vPos.z);
        const bool inBefore =
            bInForbiddenZone(attacksMinus, owner->m_Move.m_vPrevPos.x, owner->m_Move.m_vPrevPos.z);
        // Again only on the frame of entry. An owner without a recorded surname gets no
        // commentary. Side 1's entry is always announced, with the name last; side 0's only on a
        // draw of up to 49, with the name first.
        if (inNow && !inBefore) {
            const int i = SurnameSound(owner);
            if (i >= 0) {
                const int entry = host->GetSurnameStreamOffset(i);
                if (m_Team[1].m_sTeamState == 1)
                    PlayMatchConcat({4899, STREAM_SURNAME_BASE + entry});
                else if (m_Team[0].m_sTeamState == 1 && Math::PresentationRandom(100) <= 49)
                    PlayMatchConcat({STREAM_SURNAME_BASE + 1 + entry, 4794});
            }
        }
    }

    // 7. A change of possession: both formation pools recompute their spots.
    if (changed && (side == 0 || side == 1)) {
        // The two states are kept opposite, so both are switched together. The formation pools are
        // refreshed on each change to a side, even when the states were already right.
        if (m_Team[side].m_sTeamState == -1) {
            m_Team[side].m_sTeamState = 1;
            m_Team[1 - side].m_sTeamState = -1;
        }
        for (CTeam& team : m_Team)
            if (CFormationPool* pool = static_cast<CFormationPool*>(team.GetPool(AI_POOL_FORMATION)))
                pool->ForceRefresh();
    }

    // 8. Outside open play the awarded side has the ball.
    if (!openPlay && s.m_pAwardedTeam) {
        // Runs after the possession steps and so overrides them: during a stoppage the states
        // follow the awarded side, whoever is holding the ball.
        const int a = SideIndex(s.m_pAwardedTeam);
        if (a >= 0) {
            m_Team[a].m_sTeamState = 1;
            m_Team[1 - a].m_sTeamState = -1;
        }
    }

    // 9.
    if (m_Team[0].m_sTeamState != startState0 && openPlay) {
        // Side 0 speaks for both, since the states are opposite. The counter is zeroed here and
        // raised at the top of the next call, so SetTeamStateEx sees 0 in this frame and 1 in the
        // next.
        s.m_bPossessionChanged = 1;
        s.m_nPossessionChangedFrames = 0;
    }
}

// Derives the state the sides act on from the plain possession state. It starts as a copy and is
// then overridden for a while: -1 for a side that has not yet reacted to winning the ball, 2 and 3
// for a loose ball after a tackle. The early returns make the first matching case win.
void CTeamManager::SetTeamStateEx()
{
    _TeamShareStatus& s = m_ShareStatus;
    // 1.
    for (CTeam& team : m_Team)
        team.m_sTeamStateEx = team.m_sTeamState;

    // 2. The sides' random flags at a new possession.
    const bool fresh = s.m_bPossessionChanged && s.m_nPossessionChangedFrames <= 1;
    // The second occasion for new flags: the first frame of the state that follows a goal or a
    // kick-off.
    const bool restart = (s.m_ePrevMatchState == MATCH_STATE_GOAL || s.m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
                         s.m_nFramesSinceSetMatchState == 0;
    if (fresh || restart) {
        for (CTeam& team : m_Team) {
            // The difficulty values act as percentages, drawn separately for each side. As the
            // fresh test accepts counts 0 and 1, a change of possession draws on two frames and
            // the second result stands.
            team.m_bKeeperRushFlag = Math::Random(1, 100) <= DifficultyVar(team, 424) ? 1 : 0;
            team.m_bSupportFlag = Math::Random(1, 100) <= DifficultyVar(team, 419) ? 1 : 0;
        }
    }

    // 3. Mental delay after a change of possession.
    if (s.m_bPossessionChanged && s.m_eMatchState == MATCH_STATE_NORMAL) {
        const int n = s.m_nPossessionChangedFrames;
        if (n < 10 && m_pFootBall) {
            // a. A ball deep in the attacked end: the side in possession
            // waits.
            CTeam& looking = m_Team[0].m_sTeamState == 1 ? m_Team[0] : m_Team[1];
            const M3DXVector3& b = m_pFootBall->GetPosition();
            if (looking.InFieldArea(looking.PosToGrid(b.x), looking.PosToGrid(b.z)) > 4) {
                // May be null when neither side is marked as in possession; then nobody is held
                // back, but the later cases are still skipped.
                CTeam* holder = m_Team[0].m_sTeamState == 1 ? &m_Team[0]
                                : m_Team[1].m_sTeamState == 1 ? &m_Team[1]
                                                               : nullptr;
                if (holder)
                    holder->m_sTeamStateEx = -1;
                return;
            }
        }
        // The side that won the ball goes on acting as if without it until the delay has run out.
        // With a value of 15, frames 0 to 14 after the change are affected.
        if (m_Team[1].m_sTeamState == 1 && n < DifficultyVar(m_Team[1], 420)) {
            m_Team[1].m_sTeamStateEx = -1;
            return;
        }
        if (m_Team[0].m_sTeamState == 1 && n < DifficultyVar(m_Team[0], 420)) {
            m_Team[0].m_sTeamStateEx = -1;
            return;
        }
    }

    // 4.
    if (s.m_pBallOwner) {
        // Once somebody has the ball, the loose-ball case is over and the plain states apply.
        m_bLooseBallAfterTackle = 0;
        return;
    }
    if (s.m_eMatchState != MATCH_STATE_NORMAL)
        return;

    // 8.
    if (m_bLooseBallAfterTackle) {
        m_Team[0].m_sTeamStateEx = 2;
        m_Team[1].m_sTeamStateEx = 3;
    }
}

void CTeamManager::SetDefaultPosition()
{
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();
    // The sides take the ball position in steps of 256 units. The shift rounds downwards, so -300
    // becomes -2, where a division would give -1.
    m_Team[0].SetDefaultPosition(ball.x >> 8, ball.z >> 8);
    m_Team[1].SetDefaultPosition(ball.x >> 8, ball.z >> 8);
}

// Gives the outfield players a rank by threat, using the m_nThreat values that UpdateInfo has just
// stored. Each available player is compared with the available ones in lower slots. Threats of 50,
// 80 and 50 in slots 1 to 3 give ranks 2, 1 and 2.
void CTeamManager::ComputeThreaten()
{
    for (CTeam& team : m_Team) {
        int rank[CTeam::kFieldPlayers] = {};
        for (int i = 1; i < CTeam::kFieldPlayers; ++i) {
            CPlayer* pi = team.GetPlayer(i);
            if (!IsAvailable(pi))
                continue;
            if (i == 1) {
                rank[1] = 1;
                continue;
            }
            for (int j = 1; j < i; ++j) {
                CPlayer* pj = team.GetPlayer(j);
                if (!IsAvailable(pj))
                    continue;
                const int ti = pi->m_Move.m_nThreat, tj = pj->m_Move.m_nThreat;
                if (tj > ti) {
                    // An earlier player with more threat puts this one at least one rank behind
                    // him.
                    if (rank[i] <= rank[j])
                        rank[i] = rank[j] + 1;
                } else if (tj == ti) {
                    // Equal threats share a rank, and no further comparison is made for this
                    // player.
                    rank[i] = rank[j];
                    break;
                } else if (rank[i] <= rank[j]) {
                    // This player is the more threatening: he takes over the earlier one's rank
                    // and pushes him back by one.
                    rank[i] = rank[j];
                    ++rank[j];
                }
            }
        }
        // Everyone is written, so slot 0 and unavailable players get rank 0 instead of keeping an
        // old one.
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (CPlayer* p = team.GetPlayer(i))
                p->m_nThreatLine = rank[i];
    }
}

// Gives players a rectangle to defend, built from the formation and the spread of the team. The
// work is skipped while the team states are unchanged and the ball is within 24,576 units of where
// it was at the last rebuild; the old rectangles then stay in force.
void CTeamManager::ComputeDefendArea()
{
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();
    if (!m_bTeamStateChanged &&
        CVectorHelper::Distance(ball.x - m_vDefendAreaRef.x, ball.z - m_vDefendAreaRef.z) < 24576)
        return;
    m_bTeamStateChanged = 0;
    // Moved only on a rebuild, so a slow drift of the ball adds up and triggers one in the end.
    m_vDefendAreaRef = ball;

    for (int sideIndex = 0; sideIndex < kSides; ++sideIndex) {
        CTeam& team = m_Team[sideIndex];
        // Five columns from back to front by five lanes across, each cell holding a slot number or
        // -1. A cell has room for one player: a higher slot that falls into a taken cell replaces
        // the lower one.
        int grid[5][5];
        for (auto& line : grid)
            for (int& c : line)
                c = -1;
        // Starts with the limits reversed, so the first player found sets all four.
        int minCol = 16, maxCol = -16, minRow = 10, maxRow = -10;
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p)
                continue;
            const int col = p->m_nBaseCol + p->m_formationOffset[0];
            const int row = p->m_nBaseRow + p->m_formationOffset[1];
            // The cell comes from the formation spot with its offset, while the limits below use
            // where the players stand now. A formation column of 5 falls into band 3, a row of 2
            // into lane 3.
            const int a = col <= -9 ? 0 : col <= -3 ? 1 : col <= 3 ? 2 : col <= 9 ? 3 : 4;
            const int b = row <= -6 ? 0 : row <= -2 ? 1 : row <= 1 ? 2 : row <= 5 ? 3 : 4;
            grid[a][b] = slot;
            minCol = std::min(minCol, (int)p->m_Move.m_nGridCol);
            maxCol = std::max(maxCol, (int)p->m_Move.m_nGridCol);
            minRow = std::min(minRow, (int)p->m_Move.m_nGridRow);
            maxRow = std::max(maxRow, (int)p->m_Move.m_nGridRow);
        }
        // Column bounds.
        const int xmin = team.GridToPos(minCol);
        // A quarter of the team's length. GridToPos is given a difference of columns here, so it
        // has to be a pure scaling without an offset. For a team spread over columns -8 to 8, the
        // bounds lie at -8, -4, 0, 4 and 8, and the last one at 16.
        const int q = team.GridToPos(maxCol - minCol) / 4;
        int bound[6];
        for (int c = 0; c < 5; ++c) {
            bool any = false;
            for (int b = 0; b < 5; ++b)
                any = any || grid[c][b] >= 0;
            // A column without players gets a marker in place of a position, so users of
            // m_iDefenceLineX must check for it.
            bound[c] = any ? xmin + c * q : (int)CTeam::kEmptyDefenceLine;
        }
        bound[5] = xmin + 6 * q;
        for (int c = 0; c < 6; ++c)
            team.m_iDefenceLineX[c] = bound[c];
        // Lane bounds.
        const int w = team.GridToPos(maxRow - minRow);
        // A seventh of the width is cut from each side to form the middle lanes. For a team 7000
        // wide, they run from 1000 to 6000 with the centre at 3500.
        const int e = w / 7;
        const int zlo = team.GridToPos(minRow) + e;
        const int zhi = team.GridToPos(maxRow) - e;
        const int zmid = zlo + ((w - 2 * e) >> 1);
        // Answers false outside the grid, so neighbours can be asked for without a check first.
        auto occupied = [&](int a, int b) { return a >= 0 && a < 5 && b >= 0 && b < 5 && grid[a][b] >= 0; };

        for (int a = 0; a < 5; ++a) {
            for (int b = 0; b < 5; ++b) {
                if (grid[a][b] < 0)
                    continue;
                CPlayer* p = team.GetPlayer(grid[a][b]);
                p->m_nDefenceLine = a;
                p->m_nFormationPost = GetPlayerDetailPos(sideIndex, grid[a][b]);
                int xlo, xhi, zl, zh;
                // The rearmost column reaches back to the own end of the grid and 4096 units
                // beyond it; the others begin at their own bound.
                xlo = a == 0 ? team.GridToPos(-16) + team.ConvertPos(-4096) : bound[a];
                if (a == 4) {
                    xhi = bound[5];
                } else {
                    // A rectangle ends where the next column begins if that column covers the
                    // lane. A wide lane needs a player in the same lane ahead; a middle lane is
                    // covered by any of the three. With nobody ahead, a player in column 1 reaches
                    // on to the bound of column 3.
                    const bool front = (b == 0 || b == 4) ? occupied(a + 1, b)
                                                          : (occupied(a + 1, 1) || occupied(a + 1, 2) ||
                                                             occupied(a + 1, 3));
                    xhi = front ? bound[a + 1] : bound[std::min(a + 2, 5)];
                }
                switch (b) {
                case 0:
                    // The wide lanes stretch from the middle block to the edge of the grid and
                    // 4096 units past it.
                    zl = team.GridToPos(-10) + team.ConvertPos(-4096);
                    zh = zlo;
                    break;
                case 4:
                    zl = zhi;
                    zh = team.GridToPos(10) + team.ConvertPos(4096);
                    break;
                case 1:
                    // Lanes 1 and 3 divide the middle block: alone, either takes all of it from
                    // zlo to zhi, and when both are filled they meet at zmid.
                    zl = zlo;
                    zh = (occupied(a, 2) || occupied(a, 3)) ? zmid : zhi;
                    break;
                case 3:
                    zh = zhi;
                    zl = (occupied(a, 2) || occupied(a, 1)) ? zmid : zlo;
                    break;
                default:
                    zl = occupied(a, 1) ? zmid : zlo;
                    zh = occupied(a, 3) ? zmid : zhi;
                    break;
                }
                // A side with m_bSide 0 plays towards negative x, so its lower bounds are the
                // higher world coordinates. Swapping both pairs keeps m_DefendRect in the order
                // low x, high x, low z, high z for both sides.
                if (team.m_bSide == 0) {
                    std::swap(xlo, xhi);
                    std::swap(zl, zh);
                }
                p->m_DefendRect[0] = xlo;
                p->m_DefendRect[1] = xhi;
                p->m_DefendRect[2] = zl;
                p->m_DefendRect[3] = zh;
            }
        }
    }
}
