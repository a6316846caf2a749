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

namespace {

// Column of a history challenge's row holding the goals the other side may
// score before the challenge is lost (a signed byte; 0 or less: no limit).
const int kChallengeGoalLimitColumn = 12;

// Clock units of one game minute and the regular end of each period.
const uint32_t kClockPerMinute = 12000;
const uint32_t kPeriodEndMinute[4] = {45, 90, 105, 120};

// Penalty areas: |z| below 50,432 and x from 92,160 to the goal line.
const int kAreaHalfWidth = 50432;
const int kAreaFrontX = 92160;
const int kGoalLineX = 135168;

// The longest recent-tackle countdown (frames) the match runs down; a
// longer one is dropped at once.
const int kRecentTackleLimit = 200;

// The middle of the pitch where a period may always end.
const int kWhistleMiddleX = 58368;
const int kWhistleStandingMs = 3000;
const int kWhistleStallDistance = 40960;

// Offside: a player must be more than half a metre past the line.
const int kOffsideMargin = 1280;
// Free kicks beyond this x toward the attacked goal count as near the goal.
const int kNearGoalFreeKickX = 90112;

// The picture-in-picture window of a coach interaction (screen pixels).
const int kPipLeft = 240, kPipRight = 431, kPipTop = 160, kPipBottom = 287;

// Injury stoppage: frames the scene waits without a touch.
const int kInjuryWaitFrames = 180;
// Shoot-out: frames after a kick's state change before it is judged.
const int kShootOutJudgeFrames = 60;

// Sound slots of the match control.
enum {
    SFX_WHISTLE_FINAL = 24,
    SFX_WHISTLE = 25,
    SFX_WHISTLE_CARD = 26,
    SFX_WHISTLE_PERIOD = 27,
    SFX_WHISTLE_OUT = 28,
    SFX_OWNER_IN_AREA_A = 69,
    SFX_OWNER_IN_AREA_B = 70,
    SFX_OWNER_PAST_30M = 71,
    SFX_GOAL_SIDE0_A = 77,
    SFX_GOAL_SIDE0_B = 82,
    SFX_GOAL_SIDE1_A = 80,
    SFX_GOAL_SIDE1_B = 79,
    SFX_CHANT = 84,
    NOISE_BUSY_TO_QUIET = 29,
    NOISE_QUIET_TO_BUSY = 81,
    STREAM_RESTART = 4761,
    STREAM_SHOT_OUT_A = 4904,
    STREAM_SHOT_OUT_B = 4920,
    STREAM_SHOT_OUT_C = 4770,
    STREAM_OFFSIDE_A = 4834,
    STREAM_OFFSIDE_B = 4919,
    STREAM_GOAL_KICK_AFTER_SHOT = 4905,
    STREAM_GOAL_KICK = 4868,
    STREAM_GOAL_KICK_TEAM = 4869,
    STREAM_KICK_OFF = 4889,
    STREAM_KICK_OFF_TEAM_A = 4890,
    STREAM_KICK_OFF_TEAM_B = 4891,
    STREAM_SECOND_HALF = 4882,
    STREAM_BEHIND_A = 4751,
    STREAM_BEHIND_B = 4752,
    STREAM_SUBSTITUTION = 5014,
    STREAM_SUBSTITUTION_A = 5015,
    STREAM_SUBSTITUTION_B = 5016,
    STREAM_SUBSTITUTION_C = 5017,
    STREAM_SUBSTITUTION_TEAM = 5018,
    STREAM_RED_CARD_TEAM = 4750,
    STREAM_RED_CARD_PLAYER = 4995,
    STREAM_NAME_CALL = 5020,
    STREAM_TEAM_NAME_BASE = 2919,
    STREAM_SURNAME_BASE = 462,
    MUSIC_PERIOD_BREAK = 3,
    MUSIC_MATCH_OVER = 5,
    SOUND_GROUP_MUSIC = 1,
    SOUND_GROUP_VOICE = 3,
};

// Ambience stream of stadiums 0..15.
const int kStadiumSoundIndex[16] = {2910, 2914, 2904, 2909, 2906, 2907, 2915, 2911,
                                    2905, 2908, 2912, 2917, 2917, 2916, 2913, 2918};

// Keys of the dead-ball driver.
const int kKeyConfirmA = 1;
const int kKeyConfirmB = 7;
const int kKeySkipEntrance = 134217728;  // bit 27

// Coach commands given by the match control.
const int COACH_COMMAND_GOAL = 11;
const int COACH_COMMAND_REACT_TO_DECISION = 19;
const int COACH_COMMAND_END = 15;  // the coach turns back to his bench

// Competition types.
const int kTourWorldCup = 0;

// Tuning variable: every period ends as soon as open play runs.
const int kVarForceEnd = 344;

// A team name's recording in one of the sound director's forms 0..2; any
// other form has no recordings.
int TeamSound(const char* name, int form)
{
    if (!name || form < 0 || form > 2)
        return -1;
    return MatchHost()->FindTeamNameSound(name, form);
}

// A touch that began this frame (x, y receive its point).
bool NewTouch(int& x, int& y)
{
    x = y = 0;
    return MatchHost()->IsTouchBegan(x, y);
}

bool InTournament()
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament();
}

int TourType()
{
    CTournament* t = CTournament::GetTournament();
    return t ? t->GetCurTourType() : -1;
}

// The career of one created player: the user's own side has a computer
// manager for the hero's moves.
const int kTourHeroCareer = 19;

bool IsAvailable(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

// The human pads playing for a side.
int HumanPads(CTeam& team) { return team.GetMyTeamInputCount(); }

// A player's surname recording index, -1 when none.
int SurnameSound(const CPlayer* p)
{
    if (!p || !p->m_pDataBase)
        return -1;
    // The stored name may fill its 16 characters without a terminator.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::memcpy(name, p->m_pDataBase->Name(), sizeof name - 1);
    return MatchHost()->FindSurnameSound(name);
}

// Bit of a formation base entry (column x, row z).
int DetailFlagFromBase(int x, int z)
{
    int lane = z < -5 ? 0 : (z <= 5 ? 1 : 2);
    static const int kTable[5][3] = {
        {0x4, 0x8, 0x2},
        {0x20, 0x40, 0x10},
        {0x100, 0x200, 0x80},
        {0x800, 0x1000, 0x400},
        {0x800, 0x2000, 0x400},
    };
    int line;
    if (x < -9)
        line = 0;
    else if (x <= -4)
        line = 1;
    else if (x <= 3)
        line = 2;
    else if (x <= 9)
        line = 3;
    else
        line = 4;
    return kTable[line][lane];
}

const int kGroupKeeper = 0x1;
const int kGroupDefence = 0x403E;
const int kGroupMidfield = 0x3C0;
const int kGroupAttack = 0xBC00;

// A tuning variable as a side sees it (the difficulty variables hold the
// running match's row).
int DifficultyVar(CTeam& team, int var) { return team.getDifficultySetting(var); }

// The restart of the pending decision.
struct PendingRestart {
    CTeam* side;
    int x;
    int z;
};

}  // namespace

CTeamManager::CTeamManager()
{
    // The status is cleared as a whole; the forced goal-replay preset starts
    // at "not yet set".
    m_ShareStatus.Clear();
    m_ShareStatus.m_nForcedGoalReplayCamera = -1;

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
    m_ShareStatus.m_pTeamManager = this;
    m_ShareStatus.m_pFootBall = m_pFootBall;
    m_ShareStatus.m_pAnimationManager = m_pAnimationManager;
    m_ShareStatus.m_pKXCamera = m_pKXCamera;
    m_Team[0].SetupStatusAndInfo(&m_ShareStatus, 0);
    m_Team[1].SetupStatusAndInfo(&m_ShareStatus, 1);
    m_ShareStatus.m_pAwardedTeam = &m_Team[0];
    InitializeReferee();
    for (std::unique_ptr<CRefereePool>& pool : m_pRefereePool)
        if (pool)
            pool->InitializePool(this);
}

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
    SetupStatusAndInfo();
    m_ShareStatus.m_nFramesSinceSetMatchState = 0;
    // Every match starts its stoppage scenes' pick cycles afresh.
    m_PVManager.ResetCycles();
    for (CTeam& team : m_Team) {
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p)
                continue;
            p->SetPosition(M3DXVector3(GetPlayerInitalPosX(p), 0, team.GridToPos(p->m_nBaseRow)));
            p->m_nCoverSlot = -1;
        }
    }
}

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
    for (CInput* pad : m_ShareStatus.m_pOneTwoInput) {
        if (!pad)
            continue;
        if (CActionPowerGuage* gauge = pad->GetPowerGuage())
            gauge->m_bOneTwo = 0;
    }
}

bool CTeamManager::IsHistoryChallengeLose()
{
    const int c = MatchHost()->m_flags.challengeIndex;
    if (c < 0 || c >= kHistoryChallenges || c >= DataBaseLayout::kChallengeCount)
        return false;
    const int limit = (signed char)HistoryChallengeMatchInfos[c][kChallengeGoalLimitColumn];
    const int side = 1 - kHumanHomeAway[c];
    if (side < 0 || side >= kSides)
        return false;
    return limit > 0 && m_Team[side].m_iGoals >= limit;
}

// ---- helpers of the state machines --------------------------------------------------------

_NewMatchInfo* CTeamManager::MatchInfo() const { return m_pDevice ? m_pDevice->GetMatchInfo() : nullptr; }

int CTeamManager::GetAIType() const { return m_pDevice ? (int)m_pDevice->GetAIType() : (int)AI_TYPE_NORMAL; }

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
    return bInForbiddenZone(side->m_bSide == 0, x, z);
}

uint32_t CTeamManager::PackPendingDecision(int nextState, int side, int x, int z)
{
    const uint32_t s = (uint32_t)nextState & 0xFF;
    const uint32_t t = side < 0 ? 0xFFu : ((uint32_t)side & 0xFF);
    const uint32_t px = ((uint32_t)x & 0x7FFF) >> 7;
    const uint32_t pz = (uint32_t)(z >> 7) & 0xFF;  // arithmetic shift
    return s | (t << 8) | (px << 16) | (pz << 24);
}

int CTeamManager::ShootOutDecision(int k, int g0, int g1)
{
    if (k <= 9) {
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

int32_t CTeamManager::RoundAddedTime(int32_t added)
{
    return (int32_t)((((uint32_t)added + 6000u) / kClockPerMinute) * kClockPerMinute);
}

uint32_t CTeamManager::ClockGain(int clockStep, int t) { return (uint32_t)((clockStep * t) / 33); }

// ---- per-frame bookkeeping ---------------------------------------------------------

bool CTeamManager::bInForbiddenZone(bool side, int x, int z)
{
    if (z < -kAreaHalfWidth || z >= kAreaHalfWidth)
        return false;
    if (!side)
        return x >= kAreaFrontX && x < kGoalLineX;
    return x >= -kGoalLineX && x < -kAreaFrontX;
}

void CTeamManager::UpdateInfo()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const bool openPlay = s.m_eMatchState == MATCH_STATE_NORMAL;
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();

    // 1. Interception follow-up.
    if (!openPlay) {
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
        const bool inNow = bInForbiddenZone(attacksMinus, owner->m_Move.m_vPos.x, owner->m_Move.m_vPos.z);
        const bool inBefore =
            bInForbiddenZone(attacksMinus, owner->m_Move.m_vPrevPos.x, owner->m_Move.m_vPrevPos.z);
        if (inNow && !inBefore) {
            const int r = Math::PresentationRandom(100);
            if (r <= 39)
                host->PlayMatchSFX(SFX_OWNER_IN_AREA_A);
            else if (r <= 79)
                host->PlayMatchSFX(SFX_OWNER_IN_AREA_B);
        }
        if (team.m_iTeamIndex == 0) {
            const int now = team.ConvertPos(owner->m_Move.m_vPos.x);
            const int before = team.ConvertPos(owner->m_Move.m_vPrevPos.x);
            if (now > 76800 && before <= 76800)
                host->PlayMatchSFX(SFX_OWNER_PAST_30M);
        }
    }

    // 5. Name call.
    if (s.m_pNameCallPlayer) {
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
            m.m_nThreat = team.GetPlayerThreaten(slot);
            // Timer 0 is the direction delay, timer 1 the acceleration delay.
            static const int kDelayVar[2] = {380, 381};
            for (int k = 0; k < 2; ++k) {
                m.m_fReactionTimer[k] += step;
                if ((m.m_nReactionPhase[k] == 1 || m.m_nReactionPhase[k] == 2) &&
                    (int)m.m_fReactionTimer[k] >= DifficultyVar(opponent, kDelayVar[k]))
                    m.m_nReactionPhase[k] = 0;
            }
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
        if (s.m_fOwnerPossessionTime == 0.0f)
            s.m_bFirstPossessionFrame = 1;
        s.m_fOwnerPossessionTime += step;
        s.m_fOwnerDirDelayTimer += step;
        if ((s.m_nOwnerDirDelayState == 1 || s.m_nOwnerDirDelayState == 2) && opponent &&
            (int)s.m_fOwnerDirDelayTimer >= DifficultyVar(*opponent, 380) + 2 * s.m_nOwnerLastTurn)
            s.m_nOwnerDirDelayState = 0;
        s.m_fOwnerAccDelayTimer += step;
        if ((s.m_nOwnerAccDelayState == 1 || s.m_nOwnerAccDelayState == 2) && opponent &&
            (int)s.m_fOwnerAccDelayTimer >= DifficultyVar(*opponent, 381))
            s.m_nOwnerAccDelayState = 0;
        const int was = owner->m_Move.m_nBehaviorWatch, now = owner->m_Move.m_nBehavior;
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
                p->m_Move.m_nBehaviorWatch = p->m_Move.m_nBehavior;
                p->m_Move.m_nSpeedWord = (int32_t)p->m_Move.m_fSpeed;
            }
        }
    }

    // 17.
    UpdateManuelFocusSwitch();
    UpdateMatchTime();
}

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
        const int a = SideIndex(s.m_pAwardedTeam);
        if (a >= 0) {
            m_Team[a].m_sTeamState = 1;
            m_Team[1 - a].m_sTeamState = -1;
        }
    }

    // 9.
    if (m_Team[0].m_sTeamState != startState0 && openPlay) {
        s.m_bPossessionChanged = 1;
        s.m_nPossessionChangedFrames = 0;
    }
}

void CTeamManager::SetTeamStateEx()
{
    _TeamShareStatus& s = m_ShareStatus;
    // 1.
    for (CTeam& team : m_Team)
        team.m_sTeamStateEx = team.m_sTeamState;

    // 2. The sides' random flags at a new possession.
    const bool fresh = s.m_bPossessionChanged && s.m_nPossessionChangedFrames <= 1;
    const bool restart = (s.m_ePrevMatchState == MATCH_STATE_GOAL || s.m_ePrevMatchState == MATCH_STATE_KICK_OFF) &&
                         s.m_nFramesSinceSetMatchState == 0;
    if (fresh || restart) {
        for (CTeam& team : m_Team) {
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
                CTeam* holder = m_Team[0].m_sTeamState == 1 ? &m_Team[0]
                                : m_Team[1].m_sTeamState == 1 ? &m_Team[1]
                                                               : nullptr;
                if (holder)
                    holder->m_sTeamStateEx = -1;
                return;
            }
        }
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
    m_Team[0].SetDefaultPosition(ball.x >> 8, ball.z >> 8);
    m_Team[1].SetDefaultPosition(ball.x >> 8, ball.z >> 8);
}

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
                    if (rank[i] <= rank[j])
                        rank[i] = rank[j] + 1;
                } else if (tj == ti) {
                    rank[i] = rank[j];
                    break;
                } else if (rank[i] <= rank[j]) {
                    rank[i] = rank[j];
                    ++rank[j];
                }
            }
        }
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (CPlayer* p = team.GetPlayer(i))
                p->m_nThreatLine = rank[i];
    }
}

void CTeamManager::ComputeDefendArea()
{
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();
    if (!m_bTeamStateChanged &&
        CVectorHelper::Distance(ball.x - m_vDefendAreaRef.x, ball.z - m_vDefendAreaRef.z) < 24576)
        return;
    m_bTeamStateChanged = 0;
    m_vDefendAreaRef = ball;

    for (int sideIndex = 0; sideIndex < kSides; ++sideIndex) {
        CTeam& team = m_Team[sideIndex];
        int grid[5][5];
        for (auto& line : grid)
            for (int& c : line)
                c = -1;
        int minCol = 16, maxCol = -16, minRow = 10, maxRow = -10;
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p)
                continue;
            const int col = p->m_nBaseCol + p->m_formationOffset[0];
            const int row = p->m_nBaseRow + p->m_formationOffset[1];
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
        const int q = team.GridToPos(maxCol - minCol) / 4;
        int bound[6];
        for (int c = 0; c < 5; ++c) {
            bool any = false;
            for (int b = 0; b < 5; ++b)
                any = any || grid[c][b] >= 0;
            bound[c] = any ? xmin + c * q : (int)CTeam::kEmptyDefenceLine;
        }
        bound[5] = xmin + 6 * q;
        for (int c = 0; c < 6; ++c)
            team.m_iDefenceLineX[c] = bound[c];
        // Lane bounds.
        const int w = team.GridToPos(maxRow - minRow);
        const int e = w / 7;
        const int zlo = team.GridToPos(minRow) + e;
        const int zhi = team.GridToPos(maxRow) - e;
        const int zmid = zlo + ((w - 2 * e) >> 1);
        auto occupied = [&](int a, int b) { return a >= 0 && a < 5 && b >= 0 && b < 5 && grid[a][b] >= 0; };

        for (int a = 0; a < 5; ++a) {
            for (int b = 0; b < 5; ++b) {
                if (grid[a][b] < 0)
                    continue;
                CPlayer* p = team.GetPlayer(grid[a][b]);
                p->m_nDefenceLine = a;
                p->m_nFormationPost = GetPlayerDetailPos(sideIndex, grid[a][b]);
                int xlo, xhi, zl, zh;
                xlo = a == 0 ? team.GridToPos(-16) + team.ConvertPos(-4096) : bound[a];
                if (a == 4) {
                    xhi = bound[5];
                } else {
                    const bool front = (b == 0 || b == 4) ? occupied(a + 1, b)
                                                          : (occupied(a + 1, 1) || occupied(a + 1, 2) ||
                                                             occupied(a + 1, 3));
                    xhi = front ? bound[a + 1] : bound[std::min(a + 2, 5)];
                }
                switch (b) {
                case 0:
                    zl = team.GridToPos(-10) + team.ConvertPos(-4096);
                    zh = zlo;
                    break;
                case 4:
                    zl = zhi;
                    zh = team.GridToPos(10) + team.ConvertPos(4096);
                    break;
                case 1:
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

// ---- match-state machine --------------------------------------------------------------

void CTeamManager::SetMatchState(MATCH_STATE state, CTeam* side, int x, int z)
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    _NewMatchInfo* info = MatchInfo();

    // 1, 2.
    if (s.m_eMatchState == MATCH_STATE_DECISION && state == MATCH_STATE_NORMAL)
        return;
    s.m_nFramesSinceSetMatchState = 0;
    if (state == s.m_eMatchState)
        return;
    // 3.
    if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT &&
        (state == MATCH_STATE_GOAL || state == MATCH_STATE_GOAL_KICK || state == MATCH_STATE_CORNER))
        return;

    // 4. Before the change.
    const int p = m_Team[0].m_sTeamState == 1 ? 0 : 1;
    if (state == MATCH_STATE_DECISION) {
        CoachCommand(CTRL_TEAM_GAMEPLAY(), COACH_COMMAND_REACT_TO_DECISION);
    } else if (state == MATCH_STATE_GOAL) {
        if (info && info->m_nExtraTimeRule == 2 && s.m_nPeriod > 2) {
            SetMatchState(MATCH_STATE_HALF_END, &m_Team[0], -1, -1);
            return;
        }
        if (host->m_flags.historyChallenge && IsHistoryChallengeLose()) {
            host->ShowHistoryChallengeInfo();
            return;
        }
    }
    if (state == MATCH_STATE_NORMAL) {
        m_Figures[p].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
    } else if (state >= MATCH_STATE_GOAL && state <= MATCH_STATE_INJURY && s.m_nPeriod <= 4) {
        m_Figures[p].m_nPossessionTime += (int32_t)s.m_uMatchTime - m_Figures[p].m_nPossessionBooking;
        m_Figures[p].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
        m_Figures[1 - p].m_nPossessionBooking = (int32_t)s.m_uMatchTime;
    }

    // 5. The old dead-ball phase closes.
    s.m_ePrevPlacementState = s.m_ePlacementState;
    s.m_ePlacementState = PLACEMENT_STATE_CLOSING;
    OnPlacementStateChange();

    // 6. A kick-off reached from another state gets its whistle and line
    // anew; a change to the kick-off made again from the kick-off does not.
    if (s.m_eMatchState != MATCH_STATE_KICK_OFF)
        m_bKickOffVoiceGiven = false;
    s.m_ePrevMatchState = s.m_eMatchState;
    s.m_eMatchState = state;
    s.m_pAwardedTeam = side;
    s.m_ePlacementState = PLACEMENT_STATE_ENTERED;
    s.m_pSetPieceTaker = nullptr;
    s.m_nRestartX = x;
    s.m_nRestartZ = z;
    MatchEventLog::MatchState(state, side == &m_Team[0] ? 0 : side == &m_Team[1] ? 1 : -1);

    // 7.
    OnMatchStateChange();
    OnMatchStateForSoundChange(z);

    // 8. The user's play-camera preset.
    if (CTournament* store = CTournament::GetTournament()) {
        if (m_pKXCamera) {
            const MainSetting& set = store->GetMainSetting();
            m_pKXCamera->SetCameraPlayMode(static_cast<CAMERA_PLAY_MODE>(
                (info && info->m_nControlMode == CONTROL_MODE_HERO) ? set.cameraModeMatch1 : set.cameraMode));
        }
    }

    // 9. The walk-out resets the sides' match figures.
    if (state == MATCH_STATE_ENTRANCE) {
        for (int i = 0; i < kSides; ++i) {
            m_Figures[i] = _MatchFigures();
            m_Figures[i].m_nPossessionTime = 1;
            m_Figures[i].m_nPossessionBooking = 0;
            m_Figures[i].m_nShootOutGoals = -1;
            m_Team[i].m_iGoals = 0;
        }
    }

    // 10. The client of a two-phone match follows.
    if (host->IsMultiPlayerHost())
        SendMatchStateToClient();

    // 11. After the change.
    const bool decisionPending = m_PendingDecision.m_eNextState != MATCH_STATE_NONE;
    const int awarded = SideIndex(side);
    switch (state) {
    case MATCH_STATE_KICK_OFF:
        if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && s.m_uMatchTime > 540000)
            s.m_uMatchTime = 540000;
        else if (s.m_nPeriod == MATCH_PERIOD_EXTRA_FIRST && s.m_uMatchTime > 1080000)
            s.m_uMatchTime = 1080000;
        s.m_nAddedTime = 0;
        break;
    case MATCH_STATE_THROW_IN:
        if (!decisionPending && Math::PresentationRandom(100) <= 24)
            host->PlayMatchStream(STREAM_RESTART);
        s.m_nCommentEvent = COMMENT_THROW_IN;
        break;
    case MATCH_STATE_GOAL_KICK:
        s.m_nCommentEvent = COMMENT_GOAL_KICK;
        break;
    case MATCH_STATE_CORNER:
        if (Math::PresentationRandom(100) <= 24)
            host->PlayMatchStream(STREAM_RESTART);
        if (awarded >= 0)
            ++m_Figures[awarded].m_nCorners;
        s.m_nCommentEvent = COMMENT_CORNER;
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        OffsideSpotTest(side, x, z);
        s.m_nCommentEvent = COMMENT_OFFSIDE;
        if (!info || !info->m_bStoppageScenes)
            host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        OffsideSpotTest(side, x, z);
        break;
    case MATCH_STATE_PENALTY:
        if (!decisionPending)
            PenaltyCommentary(side);
        break;
    case MATCH_STATE_HALF_END:
        if (CanEndMatch()) {
            s.m_nCommentEvent = COMMENT_MATCH_OVER;
        } else {
            switch (s.m_nPeriod) {
            case MATCH_PERIOD_SECOND_HALF:
                s.m_nCommentEvent = (info && info->m_nExtraTimeRule == 0 && s.m_bShootOutRule && !InTournament())
                                        ? COMMENT_TO_EXTRA_OR_PENALTIES
                                        : COMMENT_SECOND_HALF_END_GOES_ON;
                break;
            case MATCH_PERIOD_EXTRA_SECOND:
                s.m_nCommentEvent = COMMENT_TO_EXTRA_OR_PENALTIES;
                break;
            default:
                s.m_nCommentEvent = COMMENT_PERIOD_END_GOES_ON;
                break;
            }
        }
        break;
    case MATCH_STATE_DECISION:
        switch (m_PendingDecision.m_eNextState) {
        case MATCH_STATE_THROW_IN:
            if (Math::PresentationRandom(100) <= 24)
                host->PlayMatchStream(STREAM_RESTART);
            s.m_nCommentEvent = COMMENT_THROW_IN;
            break;
        case MATCH_STATE_FOUL_FREE_KICK:
            if (s.m_eDriverMatchState != MATCH_STATE_CARD)
                s.m_nCommentEvent = COMMENT_FOUL_FREE_KICK;
            break;
        case MATCH_STATE_PENALTY:
            PenaltyCommentary(side);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }

    // 12. Every pad's gauge starts empty.
    ClearAllPowerGuages();

    // 13. Back to open play.
    if (state == MATCH_STATE_NORMAL && s.m_ePrevMatchState != MATCH_STATE_NORMAL) {
        m_PVManager.CleanFoundConditon();
        s.m_pFoulOffender = nullptr;
    }
}

void CTeamManager::CoachCommand(int side, int command)
{
    if ((side != 0 && side != 1) || !m_Team[side].m_pCoach)
        return;
    COACH_COMMAND c;
    c.m_nCommand = command;
    m_Team[side].m_pCoach->SetCommand(c);
}

void CTeamManager::PenaltyCommentary(CTeam* side)
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT) {
        if (s.m_nShootOutKicks == 0) {
            m_Team[0].m_bSide = 1;
            m_Team[1].m_bSide = 0;
            s.m_nCommentEvent = COMMENT_SHOOT_OUT_FIRST;
        }
        return;
    }
    const int awarded = SideIndex(side);
    if (awarded >= 0)
        ++m_Figures[awarded].m_nPenalties;
    s.m_nCommentEvent = COMMENT_PENALTY;
}

void CTeamManager::OffsideSpotTest(CTeam* side, int x, int z)
{
    if (!side || SideIndex(side) != CTRL_TEAM_GAMEPLAY() || z == 0 || z == -1)
        return;
    const bool beyond = side->m_bSide == 0 ? x < -kNearGoalFreeKickX : x > kNearGoalFreeKickX;
    if (beyond)
        m_PVManager.SetPVFoundCondition(PV_FOUND_FREE_KICK_NEAR_GOAL, true);
}

void CTeamManager::ClearAllPowerGuages()
{
    if (!m_pInputManager)
        return;
    for (int i = 0; i < m_pInputManager->GetInputCount(); ++i)
        if (CInput* pad = m_pInputManager->GetInput(i))
            if (CActionPowerGuage* gauge = pad->GetPowerGuage())
                gauge->ClearPowerGuage();
}

int CTeamManager::NextPenaltyPad(int side)
{
    const int count = m_pInputManager ? m_pInputManager->GetInputCount() : 0;
    if (count <= 0 || (side != 0 && side != 1))
        return -1;
    const int last = m_ShareStatus.m_nLastPenaltyPad[side];
    for (int i = 1; i <= count; ++i) {
        const int id = (((last + i) % count) + count) % count;
        CInput* pad = m_pInputManager->GetInput(id);
        if (pad && pad->GetTeamID() == side) {
            m_ShareStatus.m_nLastPenaltyPad[side] = id;
            return id;
        }
    }
    return -1;
}

int CTeamManager::FoulDescription() const
{
    const _NewMatchInfo* info = MatchInfo();
    const CPlayer* offender = m_ShareStatus.m_pFoulOffender;
    if (!info || info->m_nLastFoulCard == FOUL_TYPE_CARD_IN_AREA || !offender)
        return -1;
    // A shoot-out kick or a restart after open play resumed has no offender
    // left; one of a foreign side describes no foul either.
    const int side = SideIndex(offender->m_pTeam);
    if (side < 0)
        return -1;
    return (info->m_nLastFoulCard & 3) + 4 * side + 8 * offender->m_nSlot;
}

namespace {
// The farthest a restart spot from the peer may lie from the centre spot
// (twice the goal line's distance: the whole stadium).
constexpr int kPeerSpotLimit = 2 * 135168;
// The slot of a foul word that names nobody (any slot above 30 does).
constexpr int kNoFoulSlotWord = 31;
}  // namespace

void CTeamManager::SendMatchStateToClient()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const int side = SideIndex(s.m_pAwardedTeam);
    // The host's own commentary of the restarts it announces.
    if (s.m_eMatchState >= MATCH_STATE_THROW_IN && s.m_eMatchState <= MATCH_STATE_CORNER) {
        const int r = Math::PresentationRandom(100);
        if (m_pFootBall && m_pFootBall->GetBallState() == FOOTBALL_STATE_SHOOT) {
            if (r <= 29)
                host->PlayMatchStream(STREAM_SHOT_OUT_A);
            else if (r <= 59)
                host->PlayMatchStream(STREAM_SHOT_OUT_B);
            else if (r <= 89)
                host->PlayMatchStream(STREAM_SHOT_OUT_C);
        } else if (r <= 24) {
            host->PlayMatchStream(STREAM_RESTART);
        }
    } else if (s.m_eMatchState == MATCH_STATE_OFFSIDE_FREE_KICK) {
        if (Math::PresentationRandom(1) == 0)
            host->PlayMatchStream(STREAM_OFFSIDE_A);
        host->PlayMatchStream(STREAM_OFFSIDE_B);
    } else if (s.m_eMatchState == MATCH_STATE_PENALTY) {
        const int taker = side < 0 ? 0 : side;
        s.m_nPenaltyTakerPad = NextPenaltyPad(taker);
        s.m_nPenaltyKeeperPad = NextPenaltyPad(1 - taker);
    }
    switch (s.m_eMatchState) {
    case MATCH_STATE_NORMAL:
    case MATCH_STATE_UNUSED_16:
    case MATCH_STATE_INTERACTION:
    case MATCH_STATE_REPOSITION:
        host->EnterMPState(MP_STATE_PLAYING, 0, 0, 0);
        break;
    case MATCH_STATE_GOAL:
        host->EnterMPState(MP_STATE_MATCH_KICK_OFF, std::max(side, 0) * 256, 0, 0);
        break;
    case MATCH_STATE_KICK_OFF:
        host->EnterMPState(MP_STATE_MATCH_KICK_OFF, std::max(side, 0) * 256 + 1, 0, 0);
        break;
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
        host->EnterMPState(MP_STATE_PLACEMENT, s.m_eMatchState, side, -1);
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        host->EnterMPState(MP_STATE_PLACEMENT, 7, side, s.m_nOffsideLineX >> 4);
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        host->EnterMPState(MP_STATE_PLACEMENT, 8, side, FoulDescription());
        break;
    case MATCH_STATE_PENALTY: {
        // A penalty without a described foul still tells the client what to
        // do with its fouling player: kind 1 keeps him, slot 31 (nobody)
        // clears him. A bare 0 would name side 0's goalkeeper.
        int foul = FoulDescription();
        if (foul < 0) {
            const _NewMatchInfo* info = MatchInfo();
            const int kind = info ? (info->m_nLastFoulCard & 3) : FOUL_TYPE_CARD_IN_AREA;
            foul = kind == FOUL_TYPE_CARD_IN_AREA ? FOUL_TYPE_CARD_IN_AREA : (kind | (kNoFoulSlotWord << 3));
        }
        host->EnterMPState(MP_STATE_PENALTY, 256 * foul + (s.m_nPenaltyTakerPad & 0xFF), s.m_nPenaltyKeeperPad,
                           s.m_nPeriod + 256 * (s.m_nShootOutKicks & 0xFF));
        break;
    }
    case MATCH_STATE_HALF_END:
        host->EnterMPState(MP_STATE_HALF_END, (m_Team[0].m_iGoals & 0xFF) + 256 * (m_Team[1].m_iGoals & 0xFF),
                           s.m_nPeriod, 0);
        break;
    case MATCH_STATE_CARD:
        host->EnterMPState(MP_STATE_CARD, side, s.m_nCommentEvent, 0);
        break;
    case MATCH_STATE_BETWEEN_PERIODS:
        host->EnterMPState(MP_STATE_RESULT, 0, 0, 0);
        break;
    case MATCH_STATE_DECISION:
        host->EnterMPState(MP_STATE_PLACEMENT, 18, side,
                           (int)PackPendingDecision(m_PendingDecision.m_eNextState, SideIndex(m_PendingDecision.m_pTeam),
                                                    m_PendingDecision.m_nX, m_PendingDecision.m_nZ));
        break;
    case MATCH_STATE_SUBSTITUTION:
        host->EnterMPState(MP_STATE_PLACEMENT, 20, -1, -1);
        break;
    default:
        break;  // 12, 14, 15: nothing is sent
    }
}

void CTeamManager::OnMatchStateChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    CKXCamera* camera = m_pKXCamera;
    switch (s.m_eMatchState) {
    case MATCH_STATE_GOAL:
        if (s.m_ePrevMatchState == MATCH_STATE_REPOSITION) {
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (s.m_ePrevMatchState == MATCH_STATE_SUBSTITUTION) {
            // The kick-off after a substitution is staged at once. The sides
            // react first: their reaction to a goal hands everybody to the
            // emotion pool, which would otherwise take the players back from
            // the kick-off pool just staged and leave the kick-off without
            // anybody to take it.
            RefereeOnMatchStateChange();
            TeamsOnMatchStateChange();
            SetPlacementState(PLACEMENT_STATE_PENDING);
            return;
        }
        break;
    case MATCH_STATE_KICK_OFF:
        if (camera) {
            camera->ResetStatus();
            camera->ResetCameraModeStack(CKXCamera::kModeLive);
        }
        s.m_nCommentEvent = COMMENT_KICK_OFF;
        m_PVManager.SetPVFoundCondition(PV_FOUND_KICK_OFF, true);
        m_PVManager.FoundConditionToCond();
        SetPlacementState(m_PVManager.IsPVConditionUsed(PV_CONDITION_KICK_OFF) ? PLACEMENT_STATE_STOPPAGE_SCENE
                                                                              : PLACEMENT_STATE_PENDING);
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        if (camera)
            camera->PopCameraMode();
        break;
    case MATCH_STATE_ENTRANCE:
        if (camera) {
            camera->ResetStatus();
            camera->ResetCameraModeStack(CKXCamera::kModeLive);
        }
        if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE))) {
            entrance->m_nEntranceStep = entrance->GetNextEntranceMode(ENTRANCE_STEP_WAITING);
            m_nEntranceCameraStep = entrance->m_nEntranceStep;
            if (camera)
                camera->SetEntranceMode(entrance->m_nEntranceStep);
        }
        s.m_nCommentEvent = COMMENT_ENTRANCE;
        break;
    case MATCH_STATE_DECISION:
        if (m_PendingDecision.m_eNextState == MATCH_STATE_OFFSIDE_FREE_KICK && camera) {
            camera->PopCameraMode();
            camera->ResetStatus();
            camera->SetOffsideMode(false);
        }
        break;
    default:
        break;
    }
    RefereeOnMatchStateChange();
    TeamsOnMatchStateChange();
}

void CTeamManager::TeamsOnMatchStateChange()
{
    m_Team[0].OnMatchStateChange();
    m_Team[1].OnMatchStateChange();
}

void CTeamManager::RunCPUManagers()
{
    IMatchHost* host = MatchHost();
    if (host->HasMultiPlayerManager())
        return;
    if (TourType() == kTourHeroCareer) {
        RunHeroCareerManagers();
        return;
    }
    for (CTeam& team : m_Team)
        if (HumanPads(team) == 0)
            team.UpdateCPUTeamTactic(false);
}

void CTeamManager::RunHeroCareerManagers()
{
    if (m_ShareStatus.m_bSubstitutionsMade)
        return;
    CTeam* user = GetTeam(CTRL_TEAM_GAMEPLAY());
    CTeam* cpu = GetTeam(CPU_TEAM_GAMEPLAY());
    if (user && HumanPads(*user) == 0)
        user->UpdateCPUTeamTactic(true);
    if (cpu && cpu != user && HumanPads(*cpu) == 0)
        cpu->UpdateCPUTeamTactic(false);
}

void CTeamManager::OnMatchStateForSoundChange(int)
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const int training = host->m_flags.trainingKind;
    if (training == 5 || training == 7 || training == 8)
        return;
    if (s.m_eMatchState == MATCH_STATE_HALF_END) {
        if (CanEndMatch()) {
            s.m_nCommentEvent = COMMENT_MATCH_OVER;
            host->PlayMatchSFX(SFX_WHISTLE_FINAL);
        } else {
            host->PlayMatchSFX(SFX_WHISTLE_PERIOD);
        }
        return;
    }
    if (s.m_eMatchState != MATCH_STATE_DECISION)
        return;
    switch (m_PendingDecision.m_eNextState) {
    case MATCH_STATE_GOAL: {
        const bool first = Math::PresentationRandom(1) == 0;
        if (SideIndex(s.m_pAwardedTeam) == 0)
            host->PlayMatchSFX(first ? SFX_GOAL_SIDE0_A : SFX_GOAL_SIDE0_B);
        else
            host->PlayMatchSFX(first ? SFX_GOAL_SIDE1_A : SFX_GOAL_SIDE1_B);
        host->SetCrowdBusy(true);
        break;
    }
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
        host->PlayMatchSFX(SFX_WHISTLE_OUT);
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_PENALTY:
        if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT) {
            if (s.m_nShootOutKicks == 0)
                host->ResumeMatchAmbience();
            break;
        }
        [[fallthrough]];  // outside a shoot-out: as a foul free kick
    case MATCH_STATE_FOUL_FREE_KICK:
        if (s.m_eDriverMatchState != MATCH_STATE_CARD)
            host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_CARD:
        host->SetCrowdBusy(false);
        host->PlayMatchSFX(SFX_WHISTLE_CARD);
        break;
    default:
        break;
    }
}

// ---- placement-state machine and dead-ball driver -------------------------------------------

void CTeamManager::SetPlacementState(PLACEMENT_STATE state)
{
    _TeamShareStatus& s = m_ShareStatus;
    // Leaving a substitution: the new men wear their kits from now on.
    if (s.m_ePlacementState == PLACEMENT_STATE_SUBSTITUTING && s.m_pAnimationManager)
        s.m_pAnimationManager->BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    s.m_ePrevPlacementState = s.m_ePlacementState;
    s.m_ePlacementState = state;
    if (state == PLACEMENT_STATE_PENDING)
        s.m_nFramesSinceSetMatchState = 0;
    OnPlacementStateChange();
}

void CTeamManager::OnPlacementStateChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    CKXCamera* camera = m_pKXCamera;

    // 1-3. The referee's reaction may move the match on (the walk-out's end
    // starts the kick-off); what follows sees the states as they are then.
    const int msBefore = s.m_eMatchState;
    const int psBefore = s.m_ePlacementState;
    if (!(s.m_ePlacementState == PLACEMENT_STATE_CLOSING && s.m_eMatchState != MATCH_STATE_ENTRANCE))
        RefereeOnPlacementStateChange();
    const int ms = s.m_eMatchState;
    const int ps = s.m_ePlacementState;
    // 2. Both sides move their players into or out of the state's pool; when
    // the referees' reaction already moved the match on, the sides reacted
    // to that change inside it.
    if (ms == msBefore && ps == psBefore) {
        m_Team[0].OnPlacementStateChange();
        m_Team[1].OnPlacementStateChange();
        // The whistle and the line of a state reached inside the reaction
        // were given there; giving them again here doubles them.
        OnPlacementVoiceChange();
    }
    // 4.
    if (ps == PLACEMENT_STATE_REPLAY)
        s.m_nCommentEvent = COMMENT_REPLAY;

    auto pop = [camera]() {
        if (camera)
            camera->PopCameraMode();
    };
    auto reset = [camera]() {
        if (camera)
            camera->ResetStatus();
    };
    auto push = [camera](int mode) {
        if (camera)
            camera->PushCameraMode(mode);
    };
    auto replay = [this]() {
        if (m_pAIManager)
            m_pAIManager->StartReplay(1);
    };
    auto replayPreset = [camera](int preset) {
        if (camera)
            camera->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(preset));
    };
    // The goal celebration camera films the scoring side's current step
    // (the scorers are the side that does not restart).
    auto celebrate = [this, camera, &s]() {
        if (!camera)
            return;
        CTeam* scorers = s.m_pAwardedTeam == &m_Team[0] ? &m_Team[1] : &m_Team[0];
        if (auto* pool = dynamic_cast<CPlacementEmotion*>(scorers->GetPool(AI_POOL_EMOTION)))
            camera->SetCeleberateMode(pool->GetCurrentCelebraionStep());
    };
    const PendingRestart pending = {m_PendingDecision.m_pTeam, m_PendingDecision.m_nX, m_PendingDecision.m_nZ};

    // 5.
    switch (ms) {
    case MATCH_STATE_GOAL:
        if (ps == PLACEMENT_STATE_ENTERED) {
            if (s.m_ePrevMatchState == MATCH_STATE_REPOSITION) {
                SetPlacementState(PLACEMENT_STATE_REPLAY);
                return;
            }
            s.m_nCommentEvent = s.m_bPenalty ? COMMENT_PENALTY_GOAL : COMMENT_GOAL_CELEBRATION;
            if (!s.m_bPenalty) {
                celebrate();
                if (s.m_pLastBallOwner && s.m_pLastBallOwner->m_pTeam)
                    CoachCommand(s.m_pLastBallOwner->m_pTeam->m_iTeamIndex, COACH_COMMAND_GOAL);
            }
        } else if (ps == PLACEMENT_STATE_CELEBRATION) {
            celebrate();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            SetGoalReplayCameraMode();
        } else if (ps == PLACEMENT_STATE_PENDING) {
            reset();
            if (camera)
                camera->ResetCameraModeStack(CKXCamera::kModeLive);
            push(3);
        } else if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            SetMatchState(MATCH_STATE_REPOSITION, pending.side, pending.x, pending.z);
        }
        s.m_bPenalty = 0;
        break;
    case MATCH_STATE_KICK_OFF:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE && camera && camera->GetCameraMode() != 25) {
            reset();
            push(25);
        } else if (ps == PLACEMENT_STATE_PENDING && camera && camera->GetCameraMode() == 25) {
            pop();
            reset();
        }
        break;
    case MATCH_STATE_THROW_IN:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            reset();
            push(24);
        } else if (ps == PLACEMENT_STATE_PENDING && m_PVManager.IsPVConditionUsed(PV_CONDITION_THROW_IN)) {
            pop();
        }
        break;
    case MATCH_STATE_GOAL_KICK:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            push(28);
        } else if (ps == PLACEMENT_STATE_PENDING && m_PVManager.IsPVConditionUsed(PV_CONDITION_GOAL_KICK)) {
            pop();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            replay();
            SetGoalReplayCameraMode();
        }
        break;
    case MATCH_STATE_CORNER:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            reset();
            push(26);
        } else if (ps == PLACEMENT_STATE_FINISHED && s.m_ePrevPlacementState != PLACEMENT_STATE_FINISHED) {
            pop();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            replay();
            SetGoalReplayCameraMode();
        }
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
    case MATCH_STATE_FOUL_FREE_KICK:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            reset();
            push(27);
        } else if (ps == PLACEMENT_STATE_PENDING && m_PVManager.IsPVConditionUsed(PV_CONDITION_FREE_KICK)) {
            pop();
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            pop();
            if (ms == MATCH_STATE_OFFSIDE_FREE_KICK)
                reset();
        } else if (ps == PLACEMENT_STATE_REPLAY && ms == MATCH_STATE_OFFSIDE_FREE_KICK) {
            replay();
            replayPreset(16);
        }
        break;
    case MATCH_STATE_PENALTY:
        if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT)
            s.m_nCommentEvent = COMMENT_SHOOT_OUT_KICK;
        else if (s.m_ePrevMatchState != MATCH_STATE_INJURY)
            s.m_nCommentEvent = COMMENT_PENALTY_SETUP;
        s.m_bPenalty = 1;
        break;
    case MATCH_STATE_HALF_END:
        if (ps == PLACEMENT_STATE_PENDING && GetAIType() == AI_TYPE_NORMAL && camera) {
            if (CanEndMatch())
                camera->SetEndMatchMode(HALFEND_STEP(0));
            else
                camera->SetHalfMatchMode(HALFEND_STEP(0));
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            if (!CanEndMatch())
                pop();
            ContinueMatch();
        }
        break;
    case MATCH_STATE_CARD:
        if (ps == PLACEMENT_STATE_WAITING) {
            reset();
            s.m_nCommentEvent = COMMENT_CARD;
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            replayPreset(19);
        }
        break;
    case MATCH_STATE_INJURY:
        if (ps == PLACEMENT_STATE_WAITING) {
            InjuryScene();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            replayPreset(19);
        }
        break;
    case MATCH_STATE_ENTRANCE:
        if (ps == PLACEMENT_STATE_ENTERED && camera) {
            if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE)))
                camera->SetEntranceMode(entrance->m_nEntranceStep);
        }
        break;
    case MATCH_STATE_INTERACTION:
        if (ps == PLACEMENT_STATE_WAITING) {
            reset();
            if (camera)
                camera->SetCoachPrepareMode();
        } else if (ps == PLACEMENT_STATE_INTERACTION_PANEL) {
            pop();
            reset();
            if (camera)
                camera->SetCoachInteractionMode();
        } else if (ps == PLACEMENT_STATE_INTERACTION_WAIT_TOUCH) {
            pop();
            reset();
            if (camera)
                camera->SetRefereeRaiseCardMode();
            s.m_nCommentEvent = COMMENT_CARD;
        } else if (ps == PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH) {
            pop();
            reset();
            if (camera)
                camera->SetOutPitchMode();
        } else if (ps == PLACEMENT_STATE_INTERACTION_CARD) {
            pop();
            reset();
            if (camera)
                camera->SetInterRaiseCardMode();
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            pop();
            replay();
            replayPreset(19);
        }
        break;
    case MATCH_STATE_DECISION:
        if (ps == PLACEMENT_STATE_INTERACTION_PANEL) {
            pop();
            reset();
            if (camera)
                camera->SetCoachInteractionMode();
        }
        break;
    case MATCH_STATE_REPOSITION:
        if (ps == PLACEMENT_STATE_STOPPAGE_SCENE) {
            // The close-up of the players walking back; the live view is
            // kept to come back to.
            if (camera)
                camera->SaveStatus();
            pop();
            reset();
            if (camera)
                camera->SetRepositionMode();
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            if (s.m_ePrevMatchState == MATCH_STATE_GOAL) {
                SetMatchState(MATCH_STATE_GOAL, pending.side, pending.x, pending.z);
            } else {
                pop();
                if (camera) {
                    camera->ResumeStatus();
                    camera->ResetCameraModeStack(CKXCamera::kModeLive);
                }
            }
        }
        break;
    case MATCH_STATE_SUBSTITUTION:
        if (ps == PLACEMENT_STATE_WAITING) {
            pop();
            reset();
            if (camera)
                camera->SetSubstitutionMode();
        } else if (ps == PLACEMENT_STATE_SUBSTITUTING) {
            s.m_bSubstitutionPending = 1;
            s.m_nFramesSinceSetMatchState = 65;
            pop();
            reset();
            if (camera)
                camera->SetSubstitutionMode();
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            pop();
            reset();
            if (camera)
                camera->ResetCameraModeStack(CKXCamera::kModeLive);
            s.m_bSubstitutionsMade = 0;
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
            ApplyPendingDecision(true);
        }
        break;
    default:
        break;
    }
}

void CTeamManager::ApplyPendingDecision(bool cardsBecomeFreeKicks)
{
    const _PendingDecision d = m_PendingDecision;
    MATCH_STATE next = (MATCH_STATE)d.m_eNextState;
    if (cardsBecomeFreeKicks && (next == MATCH_STATE_CARD || next == MATCH_STATE_INJURY))
        next = IsSpotInOpponentArea(d.m_pTeam, d.m_nX, d.m_nZ) ? MATCH_STATE_PENALTY : MATCH_STATE_FOUL_FREE_KICK;
    if (next <= MATCH_STATE_NONE || next >= MATCH_STATE_COUNT)
        return;  // no decision is pending
    SetMatchState(next, d.m_pTeam, d.m_nX, d.m_nZ);
}

void CTeamManager::InjuryScene()
{
    _TeamShareStatus& s = m_ShareStatus;
    m_nInjuryWait = 0;
    s.m_nCommentEvent = COMMENT_INJURY;
    if (m_pKXCamera) {
        m_pKXCamera->ResetStatus();
        m_pKXCamera->SetInjuryMode();
    }

    const M3DXVector3 spot(m_PendingDecision.m_nX, 0, m_PendingDecision.m_nZ);
    CReferee& chief = m_Referee[REFEREE_TYPE_CHIEF];
    const M3DXVector3 refPos = chief.m_Motion.m_vPos;
    const int dx = spot.x - refPos.x, dz = spot.z - refPos.z;
    // 1. The referee faces the spot.
    chief.SetRotation(CVectorHelper::DegreeFromCoordinate(dx, dz));
    chief.SetPosition(&refPos);
    // 2. The fouled player waits beside the spot.
    CPlayer* fouled = s.m_pFouledPlayer;
    if (fouled) {
        fouled->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        M3DXVector3 v = dx != 0 ? M3DXVector3(dz, 0, -dx) : M3DXVector3(-dz, 0, 0);
        v.Normalize();
        fouled->SetPosition(M3DXVector3(spot.x + v.x, spot.y + v.y, spot.z + v.z));
    }
    // 3. The offender opposite the referee, facing him.
    CPlayer* offender = s.m_pFoulOffender;
    if (offender) {
        if (offender->m_pCurState)
            offender->m_pCurState->SetComplete(true);
        offender->SetPosition(M3DXVector3(spot.x + dx, 0, spot.z + dz));
        const uint16_t angle = (uint16_t)(chief.m_Motion.m_nAngle + 0x7FFF);
        offender->m_Move.m_nAngle = angle;
        offender->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(angle);
    }
    // 4. Everybody else steps out of the scene.
    for (CTeam& team : m_Team) {
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p || p == fouled || p == offender)
                continue;
            M3DXVector3 v(p->m_Move.m_vPos.x - spot.x, p->m_Move.m_vPos.y, p->m_Move.m_vPos.z - spot.z);
            if (v.Length() >= 4000)
                continue;
            v.Normalize();
            p->SetPosition(M3DXVector3(p->m_Move.m_vPos.x + v.x, p->m_Move.m_vPos.y + v.y, p->m_Move.m_vPos.z + v.z));
        }
    }
}

bool CTeamManager::UpdatePlacement()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    _NewMatchInfo* info = MatchInfo();
    // 1.
    const int n = ++s.m_nFramesSinceSetMatchState;
    const int ms = s.m_eMatchState;
    const int ps = s.m_ePlacementState;

    // 2. Stoppage bookkeeping: the computer managers and substitutions.
    const bool training = host->m_flags.trainingKind != 0 || GetAIType() != AI_TYPE_NORMAL;
    const bool stoppage = ms == MATCH_STATE_GOAL || (ms >= MATCH_STATE_THROW_IN && ms <= MATCH_STATE_HALF_END);
    if (!training && s.m_nPeriod >= 1 && s.m_nPeriod <= 4 && ps == PLACEMENT_STATE_PENDING && stoppage) {
        // a. The computer managers plan their changes on the set-up's first
        // frame.
        if (n == 1)
            RunCPUManagers();
        if (ms == MATCH_STATE_HALF_END) {
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
        }
        if (s.m_bSubstitutionsMade)
            RealDoSubstitution(true);
        if (ms != MATCH_STATE_HALF_END && s.m_bSubstitutionPending && n == 70 &&
            m_nSubstitutionSummary != SUBSTITUTION_BOTH_SIDES)
            SubstitutionCommentary();
        // The computer managers' changes were applied above in their first
        // frame; once announced they hold nothing back. Left pending, the
        // restart's taker (who never kicks while a substitution is pending)
        // would wait for a substitution scene that only a later stoppage
        // can bring, and the match would stand still.
        if (s.m_bSubstitutionPending && s.m_bCPUSubstitution && n >= 70) {
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
        }
    }

    // 3.
    s.m_eDriverMatchState = ms;

    // 4.
    int tx = 0, ty = 0;
    const bool touch = NewTouch(tx, ty);
    CTeam* awarded = s.m_pAwardedTeam;
    auto skipEmotion = [](CTeam* team) {
        if (team)
            if (CAIPool* pool = team->GetPool(AI_POOL_EMOTION))
                pool->Skip();
    };
    switch (ms) {
    case MATCH_STATE_NORMAL:
        if (s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT && n > kShootOutJudgeFrames)
            ShootOutStep();
        break;
    case MATCH_STATE_GOAL:
        if (ps == PLACEMENT_STATE_REPLAY) {
            if (s.m_bSubstitutionPending)
                SetMatchState(MATCH_STATE_SUBSTITUTION, nullptr, 0, 0);
            else
                SetPlacementState(PLACEMENT_STATE_PENDING);
        } else if ((ps == PLACEMENT_STATE_ENTERED || ps == PLACEMENT_STATE_CELEBRATION) && touch) {
            skipEmotion(awarded);
        }
        break;
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_CORNER:
    case MATCH_STATE_OFFSIDE_FREE_KICK:
        if (ms == MATCH_STATE_GOAL_KICK && ps == PLACEMENT_STATE_ENTERED && n == 5) {
            const int kick = m_pFootBall ? (int)m_pFootBall->GetBallState() : 0;
            if (kick == 2 || kick == 3 || kick == 17)
                host->PlayMatchStream(STREAM_GOAL_KICK_AFTER_SHOT);
            else if (Math::PresentationRandom(100) <= 24)
                host->PlayMatchStream(STREAM_RESTART);
        }
        if (ms == MATCH_STATE_OFFSIDE_FREE_KICK && ps == PLACEMENT_STATE_ENTERED &&
            (!info || !info->m_bStoppageScenes) && n == 50)
            host->PlayMatchStream(Math::PresentationRandom(100) <= 50 ? STREAM_OFFSIDE_B : STREAM_OFFSIDE_A);
        if (ps == PLACEMENT_STATE_REPLAY) {
            m_PVManager.FoundConditionToCond();
            const bool scene = m_PVManager.IsPVConditionUsed(PV_CONDITION_GOAL_KICK) ||
                               m_PVManager.IsPVConditionUsed(PV_CONDITION_CORNER) ||
                               m_PVManager.IsPVConditionUsed(PV_CONDITION_FREE_KICK);
            SetPlacementState(scene ? PLACEMENT_STATE_STOPPAGE_SCENE : PLACEMENT_STATE_PENDING);
        }
        break;
    case MATCH_STATE_FOUL_FREE_KICK:
        if (ps == PLACEMENT_STATE_FINISHED)
            s.m_bFoulSequence = 0;
        break;
    case MATCH_STATE_HALF_END:
        if (n == 90)
            PeriodEndMusic();
        if (CAIPool* pool = m_Team[0].GetPool(AI_POOL_HALFTIME))
            if (pool->m_iCount > 0 && touch) {
                PeriodEndMusic();
                pool->Skip();
            }
        break;
    case MATCH_STATE_CARD:
        if (ps == PLACEMENT_STATE_WAITING && touch) {
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            CardCommentary();
            if (info && info->m_bStoppageScenes)
                SetMatchState(MATCH_STATE_REPOSITION, awarded, s.m_nRestartX, s.m_nRestartZ);
            else
                SetMatchState(IsSpotInOpponentArea(awarded, s.m_nRestartX, s.m_nRestartZ) ? MATCH_STATE_PENALTY
                                                                                          : MATCH_STATE_FOUL_FREE_KICK,
                              awarded, s.m_nRestartX, s.m_nRestartZ);
            skipEmotion(awarded);
            s.m_bFoulSequence = 0;
        }
        break;
    case MATCH_STATE_INJURY:
        if (ps == PLACEMENT_STATE_WAITING) {
            const bool key = host->IsKeyPressed(kKeyConfirmA) || host->IsKeyPressed(kKeyConfirmB);
            if (!key && !touch) {
                const int old = m_nInjuryWait++;
                if (old <= kInjuryWaitFrames)
                    break;
            }
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            s.m_bFoulSequence = 0;
            SetMatchState(IsSpotInOpponentArea(awarded, s.m_nRestartX, s.m_nRestartZ) ? MATCH_STATE_PENALTY
                                                                                      : MATCH_STATE_FOUL_FREE_KICK,
                          awarded, s.m_nRestartX, s.m_nRestartZ);
            skipEmotion(awarded);
        }
        break;
    case MATCH_STATE_ENTRANCE:
        if (n == 3) {
            host->StartMatchAmbience();
            if (!info || !info->m_bFirstMatchTutorial) {
                host->PlayMatchMusic(TourType() == kTourWorldCup ? 1 : Math::PresentationRandom(1), false);
                const int stadium = info ? info->m_nStadium : -1;
                if (stadium >= 0 && stadium <= 14)
                    host->PlayMatchStream(kStadiumSoundIndex[stadium]);
            }
        }
        if ((host->IsKeyPressed(kKeySkipEntrance) || touch) && !VarsManager::m_bVarSettingIsActivated &&
            !VarsManager::m_bQuittingThisFrame && (!info || !info->m_bFirstMatchTutorial)) {
            if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE))) {
                if (entrance->m_nEntranceStep < 36 || entrance->m_nEntranceStep > 40)
                    entrance->m_nEntranceStep = ENTRANCE_STEP_COACHES_BACK;
                entrance->Skip();
            }
        }
        break;
    case MATCH_STATE_REPOSITION:
        if (ps == PLACEMENT_STATE_ENTERED) {
            SetPlacementState(PLACEMENT_STATE_STOPPAGE_SCENE);
        } else if (ps == PLACEMENT_STATE_STOPPAGE_SCENE && touch) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            if (s.m_bSubstitutionPending)
                SetMatchState(MATCH_STATE_SUBSTITUTION, nullptr, 0, 0);
            else
                ApplyPendingDecision(s.m_ePrevMatchState == MATCH_STATE_CARD ||
                                     s.m_ePrevMatchState == MATCH_STATE_INJURY);
        }
        break;
    case MATCH_STATE_SUBSTITUTION:
        if (ps == PLACEMENT_STATE_ENTERED) {
            SetPlacementState(PLACEMENT_STATE_WAITING);
        } else if ((ps == PLACEMENT_STATE_WAITING || ps == PLACEMENT_STATE_SUBSTITUTING) && touch) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
            s.m_bSubstitutionPending = 0;
            RealDoSubstitution(true);
        }
        break;
    case MATCH_STATE_INTERACTION:
        // The panel itself (placement 7) belongs to the coach interaction;
        // the touches around it move the sequence on.
        if (ps == PLACEMENT_STATE_ENTERED || ps == PLACEMENT_STATE_WAITING) {
            CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance();
            if (touch && interaction && interaction->IsNeedShowPIP() && tx >= kPipLeft && tx <= kPipRight &&
                ty >= kPipTop && ty <= kPipBottom) {
                // A tap on the picture-in-picture opens the coach's panel.
                interaction->EnterInteractionUI(INTERACTION_TYPE_OPERATION);
                SetPlacementState(PLACEMENT_STATE_INTERACTION_PANEL);
            } else if (g_nCurRefereeFrame > g_nRefereeWalkFrame) {
                RestartInteractionPools();
                SetPlacementState(PLACEMENT_STATE_INTERACTION_WAIT_TOUCH);
            }
        } else if (ps == PLACEMENT_STATE_INTERACTION_PANEL) {
            // The panel closed and the user's time ran out: the coach turns
            // away and the decision's outcome is shown.
            const CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance();
            if (interaction && interaction->IsInteractionUIMode(INTERACTION_TYPE_NONE) &&
                interaction->IsWaitingOperationTimeOut()) {
                CoachCommand(CTRL_TEAM_GAMEPLAY(), COACH_COMMAND_END);
                if (info && (uint32_t)info->m_nLastFoulCard > 1u) {
                    RestartInteractionPools();
                    SetPlacementState(PLACEMENT_STATE_INTERACTION_CARD);
                } else if (info && info->m_bCoachProtestFlag && info->m_nRefereeOutrage == 99) {
                    RestartInteractionPools();
                    SetPlacementState(PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH);
                } else {
                    SetPlacementState(PLACEMENT_STATE_REPLAY);
                }
            }
        } else if (ps == PLACEMENT_STATE_INTERACTION_WAIT_TOUCH && touch) {
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_INTERACTION_OUT_OF_PITCH && touch) {
            if (info)
                info->m_bCoachProtestFlag = 0;
            SetPlacementState(PLACEMENT_STATE_REPLAY);
        } else if (ps == PLACEMENT_STATE_INTERACTION_CARD && touch) {
            SetPlacementState(PLACEMENT_STATE_INTERACTION_WAIT_TOUCH);
        } else if (ps == PLACEMENT_STATE_REPLAY) {
            SetPlacementState(PLACEMENT_STATE_FINISHED);
        } else if (ps == PLACEMENT_STATE_FINISHED) {
            if (CCoachInteractionManager* interaction = CCoachInteractionManager::GetInstance())
                interaction->ExitInteractionMode();
            SetMatchState(IsSpotInOpponentArea(awarded, s.m_nRestartX, s.m_nRestartZ) ? MATCH_STATE_PENALTY
                                                                                      : MATCH_STATE_FOUL_FREE_KICK,
                          awarded, s.m_nRestartX, s.m_nRestartZ);
            skipEmotion(awarded);
        }
        break;
    default:
        break;
    }
    return false;
}

void CTeamManager::RestartInteractionPools()
{
    for (CTeam& team : m_Team)
        if (CAIPool* pool = team.GetPool(AI_POOL_INTERACTION))
            pool->InitializeAction();
}

void CTeamManager::PeriodEndMusic()
{
    IMatchHost* host = MatchHost();
    if (CanEndMatch()) {
        host->CloseMatchAmbience();
        host->PlayMatchMusic(MUSIC_MATCH_OVER + Math::PresentationRandom(2), true);
    } else if (!host->IsMatchMusicPlaying(MUSIC_PERIOD_BREAK)) {
        host->PlayMatchMusic(MUSIC_PERIOD_BREAK, true);
    }
}

void CTeamManager::ShootOutStep()
{
    _TeamShareStatus& s = m_ShareStatus;
    const int k = s.m_nShootOutKicks;
    s.m_nCommentEvent = COMMENT_SHOOT_OUT_STEP;
    const int decision = ShootOutDecision(k, m_Team[0].m_iGoals, m_Team[1].m_iGoals);
    int& entry = s.m_nShootOutResults[((k % 10) + 10) % 10];
    if (entry != 1)
        entry = -1;
    if (decision != 0) {
        SetMatchState(MATCH_STATE_HALF_END, &m_Team[0], -1, -1);
        return;
    }
    s.m_nShootOutKicks = k + 1;
    s.m_nShootOutResults[(k + 1) % 10] = 0;
    SetMatchState(MATCH_STATE_PENALTY, &m_Team[(k + 1) % 2], -1, -1);
}

void CTeamManager::SubstitutionCommentary()
{
    IMatchHost* host = MatchHost();
    const _SubstitutionRecord& r = m_Substitution;
    const CTeam& team = m_Team[r.m_nLastSide == 1 ? 1 : 0];
    auto surname = [&team](int squad) {
        if (squad < 0 || squad >= CTeam::kSquadSize)
            return -1;
        char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
        std::memcpy(name, team.m_SquadPlayers[squad].Name(), sizeof name - 1);
        return MatchHost()->FindSurnameSound(name);
    };
    const int iIn = surname(r.m_nLastIn), iOut = surname(r.m_nLastOut);
    const bool named = iIn > 0 && iOut > 0 && m_nSubstitutionSummary == SUBSTITUTION_SINGLE;
    const int r100 = Math::PresentationRandom(100);
    if (r100 <= 39 && named) {
        PlayMatchConcat({host->GetSurnameStreamOffset(iOut) + 463, STREAM_SUBSTITUTION_A, host->GetSurnameStreamOffset(iIn) + 462});
    } else if (r100 <= 79 && named) {
        PlayMatchConcat({STREAM_SUBSTITUTION_B, host->GetSurnameStreamOffset(iIn) + 463, STREAM_SUBSTITUTION_C,
                host->GetSurnameStreamOffset(iOut) + 462});
    } else if (r100 <= 49) {
        host->PlayMatchStream(STREAM_SUBSTITUTION);
    } else {
        const int t = TeamSound(CDataBase::GetTeamName((unsigned short)team.m_iTeamID), 0);
        if (t >= 0)
            PlayMatchConcat({STREAM_SUBSTITUTION_TEAM, t + STREAM_TEAM_NAME_BASE});
    }
}

void CTeamManager::CardCommentary()
{
    IMatchHost* host = MatchHost();
    CTeam* awarded = m_ShareStatus.m_pAwardedTeam;
    CTeam* o = awarded ? awarded->m_pOpponent : nullptr;
    if (!o || !o->m_iLastCardRed)
        return;
    auto playerLine = [&]() {
        CPlayer* p = o->GetPlayer(o->m_iCardPlayer);
        const int i = SurnameSound(p);
        if (i >= 0)
            PlayMatchConcat({host->GetSurnameStreamOffset(i) + 464, STREAM_RED_CARD_PLAYER});
    };
    if (m_Team[0].m_iRedCardCount + m_Team[1].m_iRedCardCount == 1) {
        // The team-name line asks for a form the sound director does not
        // record, so it finds nothing and the player line is said.
        const int t = TeamSound(CDataBase::GetTeamName((unsigned short)o->m_iTeamID), 4);
        if (t >= 0 && Math::PresentationRandom(100) >= 51)
            PlayMatchConcat({t + STREAM_TEAM_NAME_BASE, STREAM_RED_CARD_TEAM});
        else
            playerLine();
    } else if (Math::PresentationRandom(100) > 25) {
        playerLine();
    }
}

void CTeamManager::OnPlacementVoiceChange()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    if (s.m_eMatchState == MATCH_STATE_ENTRANCE) {
        if (auto* pool = dynamic_cast<CPlacementEntrance*>(m_Team[0].GetPool(AI_POOL_ENTRANCE)))
            if (pool->m_nEntranceStep > 31)
                host->SetCrowdBusy(false);
    }
    if (s.m_ePlacementState != PLACEMENT_STATE_PENDING)
        return;
    switch (s.m_eMatchState) {
    case MATCH_STATE_GOAL:
        host->SetCrowdBusy(false);
        host->PlayMatchSFX(SFX_WHISTLE);
        break;
    case MATCH_STATE_KICK_OFF: {
        // The walk-out's last step ends inside the closing phase of the
        // change to the kick-off, which then sets the kick-off itself: the
        // change is made twice in one frame. Its whistle and line are given
        // once.
        if (m_bKickOffVoiceGiven)
            break;
        m_bKickOffVoiceGiven = true;
        if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF) {
            host->StopAllMatchSounds();
        } else {
            host->StopMatchSoundGroup(SOUND_GROUP_MUSIC);
            host->StopMatchSoundGroup(SOUND_GROUP_VOICE);
        }
        host->SetCrowdBusy(false);
        host->StopMatchStream();
        const int trainingState = m_pDevice ? (int)m_pDevice->GetTrainingState() : 0;
        if ((s.m_nPeriod == MATCH_PERIOD_FIRST_HALF || MatchHost()->m_flags.trainingKind != 0) &&
            trainingState != TRAINING_STATE_CHOICE) {
            const CTeam* a = s.m_pAwardedTeam;
            const int t = a ? TeamSound(CDataBase::GetTeamName((unsigned short)a->m_iTeamID), 1) : -1;
            if (Math::PresentationRandom(100) <= 59 || t < 0)
                host->PlayMatchStream(STREAM_KICK_OFF);
            else
                PlayMatchConcat({STREAM_KICK_OFF_TEAM_A, t + STREAM_TEAM_NAME_BASE, STREAM_KICK_OFF_TEAM_B});
        } else {
            if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && m_Team[0].m_iGoals != m_Team[1].m_iGoals) {
                const CTeam& behind = m_Team[m_Team[0].m_iGoals < m_Team[1].m_iGoals ? 0 : 1];
                const int t = TeamSound(CDataBase::GetTeamName((unsigned short)behind.m_iTeamID), 1);
                if (t >= 0)
                    PlayMatchConcat({STREAM_BEHIND_A, t + STREAM_TEAM_NAME_BASE, STREAM_BEHIND_B});
            }
            if (Math::PresentationRandom(100) <= 24)
                host->PlayMatchStream(STREAM_SECOND_HALF);
        }
        host->PlayMatchSFX(SFX_WHISTLE);
        break;
    }
    case MATCH_STATE_GOAL_KICK:
        if (Math::PresentationRandom(100) <= 69) {
            host->PlayMatchStream(STREAM_GOAL_KICK);
        } else {
            const CTeam* side = m_Team[0].m_sTeamState == 1 ? &m_Team[0]
                                : m_Team[1].m_sTeamState == 1 ? &m_Team[1]
                                                              : nullptr;
            if (side) {
                const int t = TeamSound(CDataBase::GetTeamName((unsigned short)side->m_iTeamID), 0);
                if (t >= 0)
                    PlayMatchConcat({STREAM_GOAL_KICK_TEAM, t + STREAM_TEAM_NAME_BASE});
                else
                    host->PlayMatchStream(STREAM_GOAL_KICK);
            }
        }
        break;
    case MATCH_STATE_OFFSIDE_FREE_KICK:
    case MATCH_STATE_FOUL_FREE_KICK:
        if (const int a = SideIndex(s.m_pAwardedTeam); a >= 0)
            ++m_Figures[a].m_nFreeKicks;
        break;
    default:
        break;
    }
}

void CTeamManager::SetGoalReplayCameraMode()
{
    // The replay presets are the match camera's; the camera keeps the
    // chosen one until the replay starts.
    _TeamShareStatus& s = m_ShareStatus;
    CPlayer* who = s.m_pLastScorer ? s.m_pLastScorer : s.m_pLastBallOwner;
    int preset = 9;
    if (who) {
        const M3DXVector3 p = who->GetCommonPosition();
        if (p.x >= 2001 && p.x <= 6499 && p.z > -4000 && p.z < 4000) {
            static const int kNear[3] = {10, 14, 15};
            preset = kNear[Math::PresentationRandom(0, 2)];
        } else if (p.x >= 6501 && p.x <= 7499 && p.z >= -2999 && p.z <= 2999) {
            preset = Math::PresentationRandom(0, 1) == 0 ? 11 : 12;
        }
    }
    const int ms = s.m_eMatchState;
    if ((ms == MATCH_STATE_GOAL || ms == MATCH_STATE_GOAL_KICK || ms == MATCH_STATE_CORNER) && m_pFootBall &&
        m_pFootBall->m_pGoalPlayer) {
        // The shot's spot in render units (a sixteenth of the match units),
        // like the scorer's position above.
        const M3DXVector3 b(s.m_vLastKickBallPos.x / 16, s.m_vLastKickBallPos.y / 16, s.m_vLastKickBallPos.z / 16);
        int r = Math::PresentationRandom(1, 100);
        if (b.z >= -3152 && b.z <= 3152 && std::abs(b.x) >= 5760) {
            preset = r <= 21 ? 20 : r <= 43 ? 21 : r <= 66 ? 22 : r <= 82 ? 24 : 25;
            if (b.z >= -1424 && b.z <= 1424 && std::abs(b.x) > 7503) {
                r = Math::PresentationRandom(1, 100);
                preset = r <= 28 ? 20 : r <= 57 ? 22 : r <= 78 ? 24 : 25;
            }
        } else {
            preset = r <= 32 ? 21 : r <= 65 ? 23 : 25;
        }
    }
    if (s.m_nForcedGoalReplayCamera > 0)
        preset = s.m_nForcedGoalReplayCamera;
    m_nGoalReplayPreset = preset;
}

// ---- clock, periods and end of match --------------------------------------------------------

void CTeamManager::UpdateMatchTime()
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.m_eMatchState != MATCH_STATE_NORMAL || s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT ||
        GetAIType() != AI_TYPE_NORMAL)
        return;
    const int step = m_pDevice ? m_pDevice->GetClockStep() : 120;
    s.m_uMatchTime += ClockGain(step, MatchHost()->GetTickTimeOffset());
    const int p = s.m_nPeriod;
    const uint32_t end = (p >= 1 && p <= 4) ? kPeriodEndMinute[p - 1] * kClockPerMinute : 0;
    if (s.m_uMatchTime < end)
        return;
    s.m_nAddedTime = RoundAddedTime(s.m_nAddedTime);
    if (VarsManager::getVar(kVarForceEnd) != 0 || s.m_uMatchTime >= end + (uint32_t)s.m_nAddedTime) {
        s.m_uMatchTime = end + (uint32_t)s.m_nAddedTime;
        EnterHalfTime();
    }
}

void CTeamManager::EnterHalfTime()
{
    _TeamShareStatus& s = m_ShareStatus;
    const M3DXVector3 ball = m_pFootBall ? m_pFootBall->GetPosition() : M3DXVector3();
    bool end = ball.x >= -kWhistleMiddleX && ball.x <= kWhistleMiddleX && s.m_eMatchState == MATCH_STATE_NORMAL;
    if (!end) {
        CTeam& attacking = m_Team[0].m_sTeamState == -1 ? m_Team[1] : m_Team[0];
        const int threat = attacking.GetThreatenFromPoint(attacking.m_bSide != 0, ball, 1);
        if (CPlayer* owner = s.m_pBallOwner) {
            if (owner->m_Move.m_nState == PLAYER_STATE_WAIT)
                m_PeriodEndWait.m_nStandingMs += MatchHost()->GetTickTimeOffset();
            else
                m_PeriodEndWait.m_nStandingMs = 0;
        }
        if (threat < m_PeriodEndWait.m_nLastThreat && m_pFootBall) {
            const _FootBallStatus& b = m_pFootBall->m_Status;
            const M3DXVector3 moved(b.m_Position.x - b.m_PrevPosition.x, b.m_Position.y - b.m_PrevPosition.y,
                                    b.m_Position.z - b.m_PrevPosition.z);
            m_PeriodEndWait.m_nStallDistance += moved.Length();
        }
        m_PeriodEndWait.m_nLastThreat = threat;
        end = m_PeriodEndWait.m_nStandingMs >= kWhistleStandingMs ||
              m_PeriodEndWait.m_nStallDistance >= kWhistleStallDistance;
    }
    if (!end)
        return;
    SetMatchState(MATCH_STATE_HALF_END, &m_Team[0], -1, -1);
    m_PeriodEndWait = _PeriodEndWait();
}

bool CTeamManager::CheckExtraTime()
{
    const _TeamShareStatus& s = m_ShareStatus;
    if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF)
        return s.m_uMatchTime < 504000;
    if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF)
        return s.m_uMatchTime < 1044000;
    return false;
}

signed char CTeamManager::CanEndMatch()
{
    const _TeamShareStatus& s = m_ShareStatus;
    if (MatchHost()->m_flags.historyChallenge && IsHistoryChallengeLose())
        return 1;
    // A competition's own draw rule is the plain level score until the
    // competitions give theirs.
    const bool level = m_Team[0].m_iGoals == m_Team[1].m_iGoals;
    const bool competition = InTournament();
    const _NewMatchInfo* info = MatchInfo();
    const int rule = info ? info->m_nExtraTimeRule : 0;
    const bool shootOut = s.m_bShootOutRule != 0;
    switch (s.m_nPeriod) {
    case MATCH_PERIOD_FIRST_HALF:
        return 0;
    case MATCH_PERIOD_SECOND_HALF:
        if (competition)
            return rule == 0 ? 1 : !level;
        return (rule == 0 && !shootOut) ? 1 : !level;
    case MATCH_PERIOD_EXTRA_FIRST:
        return (rule == 2 || rule == 3) && !level;
    case MATCH_PERIOD_EXTRA_SECOND:
        if (competition)
            return !level;
        return !level || !shootOut;
    case MATCH_PERIOD_SHOOT_OUT:
        return 1;
    default:
        return 0;
    }
}

void CTeamManager::ContinueMatch()
{
    _TeamShareStatus& s = m_ShareStatus;
    IMatchHost* host = MatchHost();
    const bool multiplayer = host->HasMultiPlayerManager();
    const bool client = multiplayer && !host->IsMultiPlayerHost();
    if (CanEndMatch()) {
        if (!client)
            EndMatch();
        return;
    }
    const _NewMatchInfo* info = MatchInfo();
    const int rule = info ? info->m_nExtraTimeRule : 0;
    if (s.m_nPeriod == MATCH_PERIOD_EXTRA_SECOND ||
        (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && s.m_bShootOutRule && !InTournament() && rule == 0)) {
        s.m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
        s.m_nShootOutKicks = 0;
        m_Figures[0].m_nShootOutGoals = 0;
        m_Figures[1].m_nShootOutGoals = 0;
        host->StopMatchMusic();
        if (!client)
            SetMatchState(MATCH_STATE_PENALTY, &m_Team[0], -1, -1);
        return;
    }
    if (!multiplayer) {
        SetMatchState(MATCH_STATE_HALF_TIME_REPLAY, nullptr, -1, -1);
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    } else {
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    }
}

void CTeamManager::EndMatch()
{
    IMatchHost* host = MatchHost();
    if (host->HasMultiPlayerManager() || host->m_flags.penaltyShootOutMode)
        SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    else
        SetMatchState(MATCH_STATE_HALF_TIME_REPLAY, nullptr, -1, -1);
}

void CTeamManager::ResumeAfterBreak()
{
    _TeamShareStatus& s = m_ShareStatus;
    // The players were stood down for the break: they take part again (the
    // break's match state made everybody unavailable), rested.
    if (m_pDevice)
        for (CTeam& team : m_Team)
            team.SetupPlayersAvailableStatus(m_pDevice->GetAIType(), m_pDevice->IsClient() ? 1 : 0);
    m_Team[0].m_bSide = m_Team[0].m_bSide ? 0 : 1;
    m_Team[1].m_bSide = m_Team[1].m_bSide ? 0 : 1;
    for (CTeam& team : m_Team)
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
            team.GetPlayer(slot)->RecoverFatigueAfterRest(s.m_nPeriod);
    ++s.m_nPeriod;
    m_PendingDecision.m_eNextState = MATCH_STATE_NONE;
    m_PendingDecision.m_pTeam = nullptr;
    if (!MatchHost()->HasMultiPlayerManager() || MatchHost()->IsMultiPlayerHost())
        SetMatchState(MATCH_STATE_KICK_OFF, s.m_nPeriod % 2 == 0 ? &m_Team[1] : &m_Team[0], 0, 0);
}

// ---- offside --------------------------------------------------------------------------------

bool CTeamManager::IsPlayerOffside(CPlayer* p, signed char keepLine)
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.m_eMatchState == MATCH_STATE_CORNER || s.m_eMatchState == MATCH_STATE_THROW_IN)
        return false;
    if (!p || !p->m_pTeam)
        return false;
    CTeam& own = *p->m_pTeam;
    CTeam* opp = own.m_pOpponent;
    // Without a passer nobody can be offside.
    CPlayer* passer = s.m_pBallOwner ? s.m_pBallOwner : s.m_pLastBallOwner;
    if (!passer || !opp)
        return false;
    const int px = own.ConvertPos(p->m_Move.m_vPos.x);
    const int bx = own.ConvertPos(passer->m_Move.m_vPos.x);
    if (px < bx)
        return false;
    int line = 0;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* d = opp->GetPlayer(slot);
        if (!IsAvailable(d))
            continue;
        line = std::max(line, own.ConvertPos(d->m_Move.m_vPos.x));
    }
    if (px <= line + kOffsideMargin)
        return false;
    if (keepLine)
        s.m_nOffsideLineX = own.ConvertPos(line);
    return true;
}

void CTeamManager::FindAllOffsidePlayer(CTeam* side)
{
    _TeamShareStatus& s = m_ShareStatus;
    ClearPotentialOffsidePlayerList();
    if (!side || GetAIType() != AI_TYPE_NORMAL || s.m_eMatchState != MATCH_STATE_NORMAL || !s.m_pLastBallOwner)
        return;
    const int driver = s.m_eDriverMatchState;
    if (driver == MATCH_STATE_THROW_IN || driver == MATCH_STATE_GOAL_KICK || driver == MATCH_STATE_CORNER) {
        s.m_nLastOffsideCheck = -1;
        return;
    }
    bool any = false;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = side->GetPlayer(slot);
        if (!IsAvailable(p) || p == s.m_pLastBallOwner)
            continue;
        if (IsPlayerOffside(p, 1)) {
            s.m_pOffsidePlayers[slot] = p;
            any = true;
        }
    }
    s.m_nLastOffsideCheck = any ? (m_pAnimationManager ? m_pAnimationManager->m_nReplayHead : s.m_nFrameCounter) : -1;
}

bool CTeamManager::IsInOffsidePlayerList(CPlayer* p)
{
    if (!p)
        return false;
    for (CPlayer* q : m_ShareStatus.m_pOffsidePlayers)
        if (q && q == p)
            return true;
    return false;
}

void CTeamManager::ClearPotentialOffsidePlayerList()
{
    for (CPlayer*& q : m_ShareStatus.m_pOffsidePlayers)
        q = nullptr;
}

// ---- substitutions ----------------------------------------------------------------------------

int CTeamManager::FindPlayerByTeamIDAndStIndex(int side, int squadIndex)
{
    if (side != 0 && side != 1)
        return -1;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k)
        if (m_Team[side].m_LineUp[k].squadRecord == squadIndex)
            return k;
    return -1;
}

bool CTeamManager::IsSquadMemberSentOff(int side, int squadIndex) const
{
    if (squadIndex < 0 || squadIndex >= CTeam::kSquadSize)
        return false;
    const _CardInfo& c = m_Team[side].m_CardInfo[squadIndex];
    return c.m_bRedCard != 0 || c.m_iYellowCards > 1;
}

void CTeamManager::HeroSubstitution(int side, int j, int c, int p, int g)
{
    _NewMatchInfo* info = MatchInfo();
    if (!info || side != CTRL_TEAM_GAMEPLAY() || info->m_nControlMode <= CONTROL_MODE_SIDE || p != info->m_nHeroSlot)
        return;
    CTeam& team = m_Team[side];
    if (info->m_nControlMode == CONTROL_MODE_HERO) {
        if (g < 1) {
            // The hero leaves: the user watches.
            info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
            if (CPlayer* q = team.GetPlayer(info->m_nControlSlot))
                q->SetInputHandle(nullptr);
            info->m_nControlSlot = -1;
        } else {
            info->m_nControlSlot = (int16_t)g;
        }
    } else if (c != 0) {
        // The hero comes on: the user controls the field slot he takes.
        info->m_nControlMode = CONTROL_MODE_HERO;
        if (j < CTeam::kFieldPlayers)
            info->m_nControlSlot = (int16_t)j;
    }
    if (info->m_nControlMode > CONTROL_MODE_SIDE && m_pInputManager && m_pInputManager->GetInputCount() > 0) {
        if (CInput* pad = m_pInputManager->GetInput(0)) {
            if (CPlayer* holder = pad->GetAssociatePlayer())
                holder->SetInputHandle(nullptr);
            pad->SetAssociatePlayer(nullptr);
            if (info->m_nControlMode == CONTROL_MODE_HERO)
                if (CPlayer* q = team.GetPlayer(info->m_nControlSlot))
                    q->SetInputHandle(pad);
        }
    }
}

bool CTeamManager::DoSubstitution(bool rebuildKits)
{
    _TeamShareStatus& s = m_ShareStatus;
    // 1. In the hero's career the computer managers plan first.
    if (TourType() == kTourHeroCareer)
        RunHeroCareerManagers();
    s.m_bSubstitutionPending = 0;
    s.m_bCPUSubstitution = 0;
    s.m_nSubstitutionSides = 0;
    bool made = false;
    CInput* rememberedPad = nullptr;
    int rememberedSide = -1;
    for (int side = 0; side < kSides; ++side) {
        CTeam& team = m_Team[side];
        const int squad = std::min(team.GetSquadSize(), (int)CTeam::kSquadSize);
        for (int j = 0; j < squad; ++j) {
            _LineUpEntry& e = team.m_LineUp[j];
            const int c = e.squadRecord, p = e.member;
            if (c == p)
                continue;
            const int g = FindPlayerByTeamIDAndStIndex(side, p);
            const bool cOff = IsSquadMemberSentOff(side, c);
            const bool pOff = IsSquadMemberSentOff(side, p);
            if (cOff || pOff) {
                int b = squad;
                for (int k = 0; k < squad; ++k) {
                    const _LineUpEntry& f = team.m_LineUp[k];
                    if (cOff ? f.member == c : f.squadRecord == p) {
                        b = k;
                        break;
                    }
                }
                const bool cancel = (b >= 11 && j < 11) || (b < 11 && j >= 11) ||
                                    (b < 11 && j < 11 && ((pOff && j == 0) || (cOff && b == 0)));
                if (cancel) {
                    e.member = e.squadRecord;
                    if (b < squad)
                        team.m_LineUp[b].member = team.m_LineUp[b].squadRecord;
                    continue;
                }
                if (b < 11 && pOff && !cOff)
                    if (CPlayer* q = team.GetPlayer(b))
                        q->SetAvailable(1);
            }
            if (j <= 10) {
                CPlayer* q = team.GetPlayer(j);
                if (q) {
                    if (pOff) {
                        q->SetAvailable(0);
                        q->SetPosition(M3DXVector3(0, 0, 124416));
                    } else {
                        q->SetAvailable(1);
                    }
                    if (q->m_pInput) {
                        rememberedPad = q->m_pInput;
                        rememberedSide = side;
                    }
                }
                if (g < 0) {
                    s.m_bSubstitutionPending = 1;
                } else if (!cOff) {
                    if (CPlayer* r = team.GetPlayer(g))
                        r->SetAvailable(1);
                }
            } else {
                for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                    if (team.m_LineUp[k].member == c) {
                        s.m_bSubstitutionPending = 1;
                        CPlacementSubstitution::s_nDownPlayerId = k;
                        CPlacementSubstitution::s_nUpPlayerId = p;
                        break;
                    }
                }
            }
            HeroSubstitution(side, j, c, p, g);
            made = true;
            s.m_bSubstitutionsMade = 1;
            s.m_nSubstitutionSides |= 1 << side;
        }
    }
    if (made && rememberedPad && rememberedSide >= 0)
        m_Team[rememberedSide].m_iManualSwitchMask = 0;
    if (made && rebuildKits && s.m_pAnimationManager)
        s.m_pAnimationManager->BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    return made;
}

void CTeamManager::RealDoSubstitution(bool loadPlayers)
{
    _TeamShareStatus& s = m_ShareStatus;
    m_Substitution = _SubstitutionRecord();
    int changes = 0;
    bool changed[2] = {false, false};
    for (int side = 0; side < kSides; ++side) {
        CTeam& team = m_Team[side];
        const int squad = std::min(team.GetSquadSize(), (int)CTeam::kSquadSize);
        if (squad >= 12) {
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                const int c = team.m_LineUp[k].squadRecord;
                if (c == team.m_LineUp[k].member)
                    continue;
                for (int j = CTeam::kFieldPlayers; j < squad; ++j) {
                    _LineUpEntry& bench = team.m_LineUp[j];
                    if (bench.member != c)
                        continue;
                    bench.chosen = 1;
                    m_Substitution.m_nPairs[side][k][0] = c;
                    m_Substitution.m_nPairs[side][k][1] = bench.squadRecord;
                    m_Substitution.m_nLastSide = side;
                    m_Substitution.m_nLastIn = bench.squadRecord;
                    m_Substitution.m_nLastOut = c;
                    ++changes;
                    changed[side] = true;
                    if (CheckExtraTime())
                        s.m_nAddedTime += 6000;
                    break;
                }
            }
        }
        if (changed[0] && changed[1])
            m_nSubstitutionSummary = SUBSTITUTION_BOTH_SIDES;
        else if (changes >= 2)
            m_nSubstitutionSummary = SUBSTITUTION_SEVERAL_ONE_SIDE;
        else if (changes == 1)
            m_nSubstitutionSummary = SUBSTITUTION_SINGLE;
        else
            m_nSubstitutionSummary = SUBSTITUTION_NONE;
    }
    for (int side = 0; side < kSides; ++side) {
        CTeam& team = m_Team[side];
        const int squad = std::min(team.GetSquadSize(), (int)CTeam::kSquadSize);
        if (!loadPlayers || squad <= 0)
            continue;
        for (int k = 0; k < squad; ++k) {
            _LineUpEntry& e = team.m_LineUp[k];
            if (k < CTeam::kFieldPlayers && e.squadRecord != e.member) {
                if (CPlayer* q = team.GetPlayer(k))
                    q->m_bInjured = (int8_t)team.m_bInjured[e.member % CTeam::kSquadSize];
                team.LoadOnePlayerData(k, e.member);
            }
        }
        for (int k = 0; k < squad; ++k)
            team.m_LineUp[k].squadRecord = team.m_LineUp[k].member;
    }
    if (m_pInputManager)
        m_pInputManager->CalculateInputCountOfTeam();
    s.m_bSubstitutionsMade = 0;
}

int CTeamManager::GetPoolTypeByMatchState(MATCH_STATE s)
{
    // The dead-ball pool of match states 2 to 20.
    static const int kPoolByState[] = {
        AI_POOL_KICKOFF,      // 2 goal
        AI_POOL_KICKOFF,      // 3 kick-off
        AI_POOL_THROWIN,      // 4
        AI_POOL_GOALKICK,     // 5
        AI_POOL_CORNERKICK,   // 6
        AI_POOL_FREEKICK,     // 7
        AI_POOL_FREEKICK,     // 8
        AI_POOL_PENALTY,      // 9
        AI_POOL_HALFTIME,     // 10
        AI_POOL_CARD,         // 11
        -1,                   // 12 injury
        -1,                   // 13 between periods
        -1,                   // 14 half-time replay
        AI_POOL_ENTRANCE,     // 15
        -1,                   // 16
        AI_POOL_INTERACTION,  // 17
        -1,                   // 18 awaiting the decision
        AI_POOL_REPOSITION,   // 19
        AI_POOL_SUBSTITUTION, // 20
    };
    if (s < MATCH_STATE_GOAL || s > MATCH_STATE_SUBSTITUTION)
        return -1;
    return kPoolByState[s - MATCH_STATE_GOAL];
}

// ---- formation positions, results and statistics ------------------------------------------------

void CTeamManager::GetPlyDetailPosFlagFromTeamFormation(int* out, _TeamFormation* f)
{
    if (!out || !f)
        return;
    out[0] = kGroupKeeper;
    for (int i = 1; i <= kFormationFieldSlots; ++i)
        out[i] = DetailFlagFromBase(f->Base(i).m_nCol, f->Base(i).m_nRow);
}

void CTeamManager::GetPlyBasePosFlagFromTeamFormation(int* out, _TeamFormation* f)
{
    if (!out || !f)
        return;
    out[0] = kGroupKeeper;
    for (int i = 1; i <= kFormationFieldSlots; ++i)
        out[i] = 0;
    // The digits come from a data file: each must be '0'..'9', and no more
    // than the ten outfield entries are written.
    const signed char digits[3] = {f->m_cDefenders, f->m_cMidfielders, f->m_cForwards};
    const int groups[3] = {kGroupDefence, kGroupMidfield, kGroupAttack};
    int next = 1;
    for (int g = 0; g < 3; ++g) {
        if (digits[g] < '0' || digits[g] > '9')
            return;
        for (int n = digits[g] - '0'; n > 0 && next <= kFormationFieldSlots; --n)
            out[next++] = groups[g];
    }
}

int CTeamManager::GetBasePosFlagFromDetailPos(int flags)
{
    int out = flags & kGroupKeeper;
    if (flags & kGroupDefence)
        out |= kGroupDefence;
    if (flags & kGroupMidfield)
        out |= kGroupMidfield;
    if (flags & kGroupAttack)
        out |= kGroupAttack;
    return out;
}

void CTeamManager::GetAllBasePosFlagFromDetailPosFlag(int* in, int* out, int n)
{
    if (!in || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = GetBasePosFlagFromDetailPos(in[i]);
}

int CTeamManager::GetPosTextIndex(int flags, signed char detailed)
{
    if (flags & kGroupKeeper)
        return 3;
    const int top = detailed ? 15 : 2;
    for (int b = top; b >= 1; --b)
        if (flags & (1 << b))
            return detailed ? b + 6 : b + 3;
    return -1;
}

bool CTeamManager::CheckPlyPositionRole(int a, int b) const
{
    auto widen = [](int v) {
        static const int kPairs[4] = {0x24, 0x12, 0x900, 0x480};
        for (int pair : kPairs)
            if (v & pair)
                return v | pair;
        return v;
    };
    return (widen(a) & widen(b)) != 0;
}

int CTeamManager::GetPosNumberFromDetailPos(int flags, int* out)
{
    if (!out) {
        int n = 0;
        for (uint32_t v = (uint32_t)flags; v; v &= v - 1)
            ++n;
        return n;
    }
    int n = 0;
    for (int b = 0; b < 16; ++b)
        if (flags & (1 << b))
            out[n++] = 1 << b;
    return n;
}

int CTeamManager::GetPlayerDetailPos(int side, int slot)
{
    if (slot < 1 || slot > kFormationFieldSlots || (side != 0 && side != 1) || !m_pDevice)
        return slot == 0 ? kGroupKeeper : 0;
    const _TeamFormation* f = m_pDevice->GetTeamFormationInfo(m_pDevice->GetMatchInfo()->m_nFormation[side]);
    if (!f)
        return 0;
    return DetailFlagFromBase(f->Base(slot).m_nCol, f->Base(slot).m_nRow);
}

void CTeamManager::GetMatchResult(MatchResult& r)
{
    for (int side = 0; side < kSides; ++side) {
        r.m_nTeamID[side] = (uint16_t)m_Team[side].m_iTeamID;
        r.m_nGoals[side] = (uint16_t)m_Team[side].m_iGoals;
    }
}

void CTeamManager::GetPlayerCardsInjuryInfo(std::vector<PlayerCardsInjuryInfo>& out)
{
    out.assign(2 * CTeam::kSquadSize, PlayerCardsInjuryInfo());
    for (int side = 0; side < kSides; ++side) {
        const CTeam& team = m_Team[side];
        for (int i = 0; i < CTeam::kSquadSize; ++i) {
            PlayerCardsInjuryInfo& e = out[side * CTeam::kSquadSize + i];
            e.m_bRedCard = team.m_CardInfo[i].m_bRedCard;
            e.m_nYellowCards = (uint8_t)team.m_CardInfo[i].m_iYellowCards;
            e.m_bInjured = team.m_bInjured[i];
        }
    }
}

void CTeamManager::GetPlayerScore(std::vector<unsigned short>& out)
{
    out.assign(2 * CTeam::kSquadSize, 0);
    for (int side = 0; side < kSides; ++side)
        for (int i = 0; i < CTeam::kSquadSize; ++i)
            out[side * CTeam::kSquadSize + i] = (unsigned short)m_Team[side].GetPlyTotalScoreInOneMatch(i);
}

void CTeamManager::GetMatchStatisticsInfo(MatchStatisticsInfo& m)
{
    for (int side = 0; side < kSides; ++side) {
        m.m_nTeamID[side] = (uint16_t)m_Team[side].m_iTeamID;
        const int goals = std::min((int)m_Team[side].m_iGoals, (int)kMaxGoalRecords);
        for (int g = 0; g < goals; ++g)
            m.m_Goals[side].push_back(m_GoalRecords[side][g]);
    }
}

void CTeamManager::RecordGoal(int side, uint16_t scorer, uint16_t assist)
{
    if (side != 0 && side != 1)
        return;
    const int g = m_Team[side].m_iGoals;
    if (g >= 0 && g < kMaxGoalRecords) {
        m_GoalRecords[side][g].m_nScorer = scorer;
        m_GoalRecords[side][g].m_nAssist = assist;
        m_GoalRecords[side][g].m_nPeriod = m_ShareStatus.m_nPeriod;
        m_GoalRecords[side][g].m_uTime = m_ShareStatus.m_uMatchTime;
        m_GoalRecords[side][g].m_nScorerSide = (uint16_t)side;
    }
}

void CTeamManager::SetPotentialPlayer()
{
    _TeamShareStatus& s = m_ShareStatus;
    CPlayer* p0 = s.m_pPotentialPlayer;
    s.m_pPotentialPlayer = nullptr;
    const int ms = s.m_eMatchState;
    if (ms != MATCH_STATE_NORMAL && ms != MATCH_STATE_GOAL && ms != MATCH_STATE_KICK_OFF)
        return;
    CPlayer* holder = s.m_pBallOwner;
    if (!holder) {
        CPlayer* last = s.m_pLastBallOwner;
        if (!last || !last->m_pTeam)
            return;
        holder = s.m_pBallReceiver[last->m_pTeam->m_iTeamIndex == 1 ? 1 : 0];
        if (!holder)
            return;
    }
    if (holder->m_Move.m_nState == PLAYER_STATE_SHORTPASS || holder->m_Move.m_nState == PLAYER_STATE_LONGPASS) {
        s.m_pPotentialPlayer = p0;
        return;
    }
    // At a kick-off the partner beside the taker will get the ball.
    if (ms != MATCH_STATE_NORMAL) {
        if (holder->m_pTeam)
            s.m_pPotentialPlayer = holder->m_pTeam->GetPlayerByOffset(holder->m_pTeam->m_bSide ? 10 : 9);
        return;
    }
    // In open play the players' pass-target choice names the receiver.
    int dir = holder->m_pInput ? holder->m_pInput->GetDirectionCache() : -1;
    if (dir == -1)
        dir = holder->m_Move.m_nDir;
    CPlayer* receiver = nullptr;
    M3DXVector3 point;
    if (FindPassPlayer(holder, dir, 0, SELECTPASSPOINT_SHORTPASS2, &point, &receiver))
        s.m_pPotentialPlayer = receiver;
}

bool CTeamManager::FindPassPlayer(CPlayer* p, int, int, SELECTPASSPOINT_TYPE type, M3DXVector3* point,
                                  CPlayer** receiver)
{
    if (!p)
        return false;
    // The pass goes where the pad is held, else where it last pointed, else
    // where the player faces.
    int dir = -1;
    if (p->m_pInput) {
        dir = p->m_pInput->GetHoldDirection();
        if (dir == -1)
            dir = p->m_pInput->GetDirectionCache();
    }
    if (dir == -1)
        dir = p->m_Move.m_nDir;
    return p->SelectPassPoint(dir, type, 100, point, receiver) != 0;
}

void CTeamManager::UpdateManuelFocusSwitch()
{
    for (CTeam& team : m_Team)
        team.m_iManualSwitchMask = 0;
    if (m_ShareStatus.m_eMatchState == MATCH_STATE_PENALTY)
        return;
    if (GetAIType() == AI_TYPE_TRAINING && m_pDevice && m_pDevice->GetTrainingState() == TRAINING_STATE_TP_FIRST)
        return;
    if (!m_pInputManager)
        return;
    for (int u = 0; u < m_pInputManager->GetInputCount(); ++u) {
        CInput* pad = m_pInputManager->GetInput(u);
        if (!pad)
            continue;
        const int side = pad->GetTeamID();
        if (side != 0 && side != 1)
            continue;
        if (pad->IsKeyPressed(KEY_SCREEN_TAP2)) {
            m_Team[side].m_bFocusChanged = 1;
            m_Team[side].m_iManualSwitchMask |= 1 << u;
        } else if (pad->IsKeyHold(0x800000)) {
            ClearAllPowerGuages();
            m_Team[side].m_bFocusChanged = 1;
        }
    }
}

// ---- two-phone client mirror ------------------------------------------------------------------

bool CTeamManager::SetMatchStateFromPeer(int state, int side, int x, int z)
{
    // Values from the peer are checked before they are used.
    if (state < MATCH_STATE_NORMAL || state > MATCH_STATE_SUBSTITUTION)
        return false;
    if (side < -1 || side > 1)
        return false;
    // A spot lies on the stadium's ground (-1 and 0 mean none).
    if (std::abs(x) > kPeerSpotLimit || std::abs(z) > kPeerSpotLimit)
        return false;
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

bool CTeamManager::SetCommentEventFromPeer(int code)
{
    if (code < COMMENT_NONE || code >= _TeamShareStatus::kCommentEventCount)
        return false;
    m_ShareStatus.m_nCommentEvent = code;
    return true;
}

bool CTeamManager::SetPenaltyPadsFromPeer(int takerPad, int keeperPad)
{
    const int pads = m_pInputManager ? m_pInputManager->GetInputCount() : 0;
    auto valid = [pads](int id) { return id == -1 || (id >= 0 && id < pads); };
    if (!valid(takerPad) || !valid(keeperPad))
        return false;
    m_ShareStatus.m_nPenaltyTakerPad = takerPad;
    m_ShareStatus.m_nPenaltyKeeperPad = keeperPad;
    return true;
}

bool CTeamManager::SetPendingDecisionFromPeer(int nextState, int side)
{
    if (nextState < MATCH_STATE_NORMAL || nextState > MATCH_STATE_SUBSTITUTION || side < -1 || side > 1)
        return false;
    m_PendingDecision.m_eNextState = (MATCH_STATE)nextState;
    m_PendingDecision.m_pTeam = side < 0 ? nullptr : &m_Team[side];
    return true;
}

void CTeamManager::SetMatchStateForClient(MATCH_STATE state, CTeam* side, int x, int z)
{
    if (state < MATCH_STATE_NORMAL || state > MATCH_STATE_SUBSTITUTION)
        return;
    if (side && SideIndex(side) < 0)
        return;
    _TeamShareStatus& s = m_ShareStatus;
    if (state == s.m_eMatchState)
        return;
    if (s.m_eMatchState != MATCH_STATE_KICK_OFF)
        m_bKickOffVoiceGiven = false;
    s.m_nRestartX = x;
    s.m_ePrevMatchState = s.m_eMatchState;
    s.m_eMatchState = state;
    s.m_pAwardedTeam = side;
    s.m_ePlacementState = PLACEMENT_STATE_ENTERED;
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
    switch (state) {
    case MATCH_STATE_NORMAL:
        if (camera)
            camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        break;
    case MATCH_STATE_KICK_OFF:
        if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF) {
            host->StopAllMatchSounds();
        } else {
            host->StopMatchSoundGroup(1);
            host->StopMatchSoundGroup(3);
        }
        host->SetCrowdBusy(false);
        host->StopMatchStream();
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
            m_Team[0].m_bSide = 1;
            m_Team[1].m_bSide = 0;
            s.m_nCommentEvent = COMMENT_SHOOT_OUT_FIRST;
        }
        break;
    case MATCH_STATE_HALF_END:
        if (CanEndMatch()) {
            s.m_nCommentEvent = COMMENT_MATCH_OVER;
        } else if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF || s.m_nPeriod == MATCH_PERIOD_EXTRA_FIRST) {
            s.m_nCommentEvent = COMMENT_PERIOD_END_GOES_ON;
        } else if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF) {
            const _NewMatchInfo* info = MatchInfo();
            const CTournament* t = CTournament::GetTournament();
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
        if (m_PendingDecision.m_eNextState == MATCH_STATE_THROW_IN)
            s.m_nCommentEvent = COMMENT_THROW_IN;
        break;
    default: break;
    }
}

void CTeamManager::OnMatchStateChangeForClient()
{
    CKXCamera* camera = m_pKXCamera;
    if (!camera)
        return;
    const int state = m_ShareStatus.m_eMatchState;
    if (state == MATCH_STATE_KICK_OFF) {
        camera->ResetStatus();
        camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        camera->PushCameraMode(3);
    } else if (state == MATCH_STATE_ENTRANCE) {
        camera->ResetStatus();
        camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        camera->SetEntranceMode(0);
    }
}

void CTeamManager::OnPlacementStateChangeForClient()
{
    _TeamShareStatus& s = m_ShareStatus;
    if (s.m_eMatchState != MATCH_STATE_ENTRANCE || s.m_ePlacementState != PLACEMENT_STATE_ENTERED)
        return;
    if (m_pKXCamera)
        m_pKXCamera->SetEntranceMode(s.m_nClientEntranceStep);
    if (s.m_nClientEntranceStep == 33) {
        MatchHost()->PlayMatchSFX(SFX_OWNER_IN_AREA_A + Math::PresentationRandom(2));
        if (m_pKXCamera)
            m_pKXCamera->m_pSubject = m_Team[0].GetPlayer(10);
    } else if (s.m_nClientEntranceStep == 32) {
        CoachCommand(0, 20);
        CoachCommand(1, 20);
    }
}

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
                d.y = 0;
                p->m_Move.m_nBallDir = (uint16_t)CVectorHelper::DirFromCoordinate(d.x, d.z);
                p->m_Move.m_nBallDist = d.Length();
                p->m_Move.m_nShoveWork = 0;
            }
    }

    // 3. Change test and frame counters.
    const bool placementChanged = s.m_ePlacementState != s.m_ePrevPlacementState;
    if (s.m_eMatchState != s.m_eDriverMatchState || placementChanged)
        s.m_bClientChanged = 1;
    if (placementChanged) {
        s.m_nFramesSinceSetMatchState = 0;
        OnPlacementVoiceChange();
    }
    if (s.m_bClientChanged)
        s.m_nClientPhaseFrames = 0;
    ++s.m_nFramesSinceSetMatchState;
    ++s.m_nClientPhaseFrames;
    const int frame = s.m_nFramesSinceSetMatchState;
    const int ms = s.m_eMatchState;
    const int ps = s.m_ePlacementState;

    // 4. Substitutions at a stoppage.
    if (s.m_nPeriod >= MATCH_PERIOD_FIRST_HALF && s.m_nPeriod <= MATCH_PERIOD_EXTRA_SECOND &&
        ps == PLACEMENT_STATE_PENDING && (ms == MATCH_STATE_GOAL || (ms >= MATCH_STATE_THROW_IN && ms <= MATCH_STATE_HALF_END))) {
        if (frame == 1)
            DoSubstitution(true);
        if (ms == MATCH_STATE_HALF_END) {
            s.m_bSubstitutionPending = 0;
            s.m_bCPUSubstitution = 0;
        } else if (s.m_bSubstitutionPending) {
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
    auto agrees = [mp](int want) { return mp == want; };
    switch (ms) {
    case MATCH_STATE_NORMAL:
        if (s.m_bClientChanged && camera && camera->GetCameraMode() != CAMERAMODE_PLAY)
            camera->ResetCameraModeStack(CAMERAMODE_PLAY);
        break;
    case MATCH_STATE_GOAL:
        if (!agrees(11))
            return;
        if (ps == PLACEMENT_STATE_REPLAY && withFlag()) {
            if (GetAIType() == AI_TYPE_NORMAL && camera) {
                camera->ResetStatus();
                camera->ResetCameraModeStack(CAMERAMODE_PLAY);
                camera->SetCameraMode(CAMERAMODE_REPLAY);
                camera->SetReplayCameraMode(static_cast<CAMERAREPLAYMODE>(7 + Math::PresentationRandom(8)));
            }
        } else if (ps == PLACEMENT_STATE_PENDING && withFlag()) {
            OnPlacementVoiceChange();
            if (s.m_pAwardedTeam) {
                CPlayer* kicker = s.m_pAwardedTeam->GetPlayerByOffset(10);
                s.m_pBallOwner = kicker;
                s.m_pSetPieceTaker = kicker;
            }
            if (camera) {
                camera->ResetCameraModeStack(CAMERAMODE_PLAY);
                camera->PushCameraMode(3);
            }
        } else if (ps == PLACEMENT_STATE_ENTERED && frame == 56 && withFlag()) {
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
            if (camera && taker && host->GetMPOwnPlayer(&side, &slot) && taker->m_pTeam == s.m_pAwardedTeam &&
                SideIndex(taker->m_pTeam) == side && taker->m_nSlot == slot) {
                if (camera->GetCameraMode() == CAMERAMODE_THROWIN) {
                    if (camera->m_pSubject != taker) {
                        camera->PopCameraMode();
                        camera->SetThrowInMode(taker);
                    }
                } else if (std::abs(taker->m_Move.m_vPos.z) > 0x15000) {
                    camera->SetThrowInMode(taker);
                }
            }
            s.m_bClientChanged = 0;
        } else if (ps == PLACEMENT_STATE_FINISHED && withFlag()) {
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
                    if (s.m_nClientPhaseFrames >= 4 &&
                        (camera->m_vPlacementSpot.x != ball.x || camera->m_vPlacementSpot.z != ball.z))
                        camera->ResetCameraModeStack(CAMERAMODE_PLAY);
                } else if (taker && host->GetMPOwnPlayer(&side, &slot) && SideIndex(taker->m_pTeam) == side &&
                           taker->m_nSlot == slot) {
                    camera->SetPlacementMode(ball, &s.m_nClientPlacementValue, ms == MATCH_STATE_CORNER ? 1 : 0);
                }
            }
        } else if (ps == PLACEMENT_STATE_FINISHED || ps == PLACEMENT_STATE_CLOSING) {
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
                if (own >= 0 && (own == s.m_nPenaltyTakerPad || own == s.m_nPenaltyKeeperPad)) {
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
                if (CanEndMatch())
                    camera->SetEndMatchMode(HALFEND_STEP(0));
                else
                    camera->SetHalfMatchMode(HALFEND_STEP(0));
            }
            ContinueMatch();
        }
        break;
    case MATCH_STATE_CARD:
        if (!agrees(16))
            return;
        if (ps == PLACEMENT_STATE_ENTERED && withFlag()) {
            host->PlayMatchSFX(SFX_WHISTLE_CARD);
        } else if (ps == PLACEMENT_STATE_REPLAY && withFlag() && camera) {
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
        if (s.m_nHostEntranceStep == 3 && s.m_nClientEntranceStep != 3)
            host->SetCrowdBusy(false);
        if (s.m_nHostEntranceStep != s.m_nClientEntranceStep) {
            s.m_nClientEntranceStep = s.m_nHostEntranceStep;
            OnPlacementStateChangeForClient();
        }
        break;
    default: break;
    }

    // 6. What this client frame saw.
    s.m_eDriverMatchState = ms;
    s.m_ePrevPlacementState = ps;
}

// The store's source of formation positions: the formations of the latest
// match device, read with the same slot rule as the teams.
namespace {

class CDeviceFormationPositions : public IFormationPositions {
public:
    const CDevice* m_pDevice = nullptr;

    bool GetFormationPositions(int formation, FormationPositions& out) const override
    {
        if (!m_pDevice || formation < 0 || formation >= kFormationCount)
            return false;
        const _TeamFormation& f = *m_pDevice->GetTeamFormationInfo(formation);
        out.flags[0] = kGroupKeeper;
        for (int i = 1; i <= kFormationFieldSlots; ++i)
            out.flags[i] = DetailFlagFromBase(f.Base(i).m_nCol, f.Base(i).m_nRow);
        const signed char lines[3] = {f.m_cDefenders, f.m_cMidfielders, f.m_cForwards};
        for (int i = 0; i < 3; ++i)
            out.digits[i] = (lines[i] >= '0' && lines[i] <= '9') ? lines[i] - '0' : 0;
        return true;
    }
};

CDeviceFormationPositions s_deviceFormationPositions;

}  // namespace

void RegisterFormationPositions(const CDevice* device)
{
    s_deviceFormationPositions.m_pDevice = device;
    CTournament::SetFormationPositions(device ? &s_deviceFormationPositions : nullptr);
}

void UnregisterFormationPositions(const CDevice* device)
{
    if (device && s_deviceFormationPositions.m_pDevice == device)
        RegisterFormationPositions(nullptr);
}
