#include "src/game/ai/match/TeamManager.h"

#include <algorithm>

#include "src/game/ai/Device.h"
#include "src/game/ai/match/MatchHost.h"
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
#include "src/game/modes/Tournament.h"

namespace {

// World coordinate of the centre of a team-grid cell (column or row): one
// cell is 8,192 units, and a mirrored side (side flag 0) counts from the
// other end.
int GridToPos(const CTeam& team, int cell)
{
    const int pos = cell * 8192;
    return team.m_bSide == 0 ? -pos : pos;
}

// Column of a history challenge's row holding the goals the other side may
// score before the challenge is lost (a signed byte; 0 or less: no limit).
const int kChallengeGoalLimitColumn = 12;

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
    for (CTeam& team : m_Team) {
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
            CPlayer* p = team.GetPlayer(slot);
            if (!p)
                continue;
            p->SetPosition(M3DXVector3(GetPlayerInitalPosX(p), 0, GridToPos(team, p->m_nBaseRow)));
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
    return GridToPos(*player->m_pTeam, v);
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

// ---- per-frame bookkeeping ---------------------------------------------------------

void CTeamManager::UpdateInfo() {}

void CTeamManager::UpdateBallOwnerState() {}

void CTeamManager::SetTeamStateEx() {}

void CTeamManager::SetDefaultPosition() {}

void CTeamManager::ComputeThreaten() {}

void CTeamManager::ComputeDefendArea() {}

bool CTeamManager::bInForbiddenZone(bool, int, int) { return false; }

// ---- match-state machine --------------------------------------------------------------

void CTeamManager::SetMatchState(MATCH_STATE, CTeam*, int, int) {}

void CTeamManager::OnMatchStateChange() {}

void CTeamManager::OnMatchStateForSoundChange(int) {}

// ---- placement-state machine and dead-ball driver -------------------------------------------

void CTeamManager::SetPlacementState(PLACEMENT_STATE) {}

void CTeamManager::OnPlacementStateChange() {}

bool CTeamManager::UpdatePlacement() { return false; }

void CTeamManager::OnPlacementVoiceChange() {}

void CTeamManager::SetGoalReplayCameraMode() {}

// ---- clock, periods and end of match --------------------------------------------------------

void CTeamManager::UpdateMatchTime() {}

void CTeamManager::EnterHalfTime() {}

bool CTeamManager::CheckExtraTime() { return false; }

signed char CTeamManager::CanEndMatch() { return 0; }

void CTeamManager::ContinueMatch() {}

void CTeamManager::EndMatch() {}

// ---- offside --------------------------------------------------------------------------------

bool CTeamManager::IsPlayerOffside(CPlayer*, signed char) { return false; }

void CTeamManager::FindAllOffsidePlayer(CTeam*) {}

bool CTeamManager::IsInOffsidePlayerList(CPlayer*) { return false; }

void CTeamManager::ClearPotentialOffsidePlayerList() {}

// ---- substitutions ----------------------------------------------------------------------------

bool CTeamManager::DoSubstitution(bool) { return false; }

void CTeamManager::RealDoSubstitution(bool) {}

int CTeamManager::FindPlayerByTeamIDAndStIndex(int, int) { return -1; }

// ---- officials and referee pools ----------------------------------------------------------------

void CTeamManager::InitializeReferee()
{
    m_PendingDecision.m_eNextState = MATCH_STATE_NONE;
    m_PendingDecision.m_pTeam = nullptr;
    m_PendingDecision.m_nX = _PendingDecision::kNoSpot;
    m_PendingDecision.m_nZ = _PendingDecision::kNoSpot;
    const M3DXVector3 offPitch(0, 0, CReferee::kOffPitchZ);
    for (int t = 0; t < kReferees; ++t) {
        CReferee& r = m_Referee[t];
        r.Initialize(&m_ShareStatus, m_pAnimationManager);
        r.m_eType = (REFEREE_TYPE)t;
        r.m_nAvailable = REFEREE_ON;
        r.SetPosition(&offPitch);
    }
}

void CTeamManager::EnableReferee(signed char on, REFEREE_TYPE t)
{
    CReferee* r = GetReferee(t);
    if (!r)
        return;
    if (r->m_pCurCommand)
        r->m_pCurCommand->SetComplete(1);
    if (r->m_pCurState)
        r->m_pCurState->SetComplete(true);
    if (on) {
        r->SetCommand(REFEREE_COMMAND_WAIT, nullptr);
        r->SetState(REFEREE_STATE_WAIT, nullptr);
        r->m_nAvailable = REFEREE_ON;
    } else {
        r->SetCommand(REFEREE_COMMAND_NONE, nullptr);
        r->SetState(REFEREE_STATE_NONE, nullptr);
        r->m_nAvailable = REFEREE_OFF;
    }
}

void CTeamManager::EnableAllReferee(signed char on)
{
    for (int t = 0; t < kReferees; ++t)
        EnableReferee(on, (REFEREE_TYPE)t);
}

void CTeamManager::SetRefereePool(REFEREE_POOL_TYPE t)
{
    if ((int)t < 0 || (int)t >= kRefereePools)
        return;
    if (CRefereePool* active = GetRefereePool(m_nActiveRefereePool))
        active->Clean();
    m_nActiveRefereePool = t;
    if (CRefereePool* pool = GetRefereePool(t))
        pool->InitializeAction();
}

void CTeamManager::RefereeOnMatchStateChange()
{
    switch (m_ShareStatus.m_eMatchState) {
    case MATCH_STATE_NORMAL:
        SetRefereePool(REFEREE_POOL_NORMAL);
        break;
    case MATCH_STATE_GOAL:
    case MATCH_STATE_KICK_OFF:
        EnableAllReferee(1);
        SetRefereePool(REFEREE_POOL_KICKOFF);
        break;
    case MATCH_STATE_CARD:
        SetRefereePool(REFEREE_POOL_CARD);
        break;
    case MATCH_STATE_BETWEEN_PERIODS:
        EnableAllReferee(0);
        SetRefereePool(REFEREE_POOL_KICKOFF);
        break;
    case MATCH_STATE_ENTRANCE:
        if (auto* entrance = dynamic_cast<CRefereePoolEntrance*>(GetRefereePool(REFEREE_POOL_ENTRANCE)))
            entrance->Start();
        SetRefereePool(REFEREE_POOL_ENTRANCE);
        break;
    case MATCH_STATE_INTERACTION:
        SetRefereePool(REFEREE_POOL_INTERACTION);
        break;
    case MATCH_STATE_DECISION:
        SetRefereePool(REFEREE_POOL_DECISION);
        break;
    case MATCH_STATE_REPOSITION:
        SetRefereePool(REFEREE_POOL_REPOSITION);
        break;
    case MATCH_STATE_SUBSTITUTION:
        SetRefereePool(REFEREE_POOL_SUBSTITUTION);
        break;
    default:
        // Restarts choose their pool at the placement changes.
        break;
    }
}

void CTeamManager::RefereeOnPlacementStateChange() {}

void CTeamManager::UpdateRefereePool()
{
    if (CRefereePool* active = GetRefereePool(m_nActiveRefereePool))
        active->Update();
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

void CTeamManager::GetPlyDetailPosFlagFromTeamFormation(int*, _TeamFormation*) {}

void CTeamManager::GetPlyBasePosFlagFromTeamFormation(int*, _TeamFormation*) {}

int CTeamManager::GetBasePosFlagFromDetailPos(int) { return 0; }

void CTeamManager::GetAllBasePosFlagFromDetailPosFlag(int*, int*, int) {}

int CTeamManager::GetPosTextIndex(int, signed char) { return -1; }

bool CTeamManager::CheckPlyPositionRole(int, int) const { return false; }

int CTeamManager::GetPosNumberFromDetailPos(int, int*) { return 0; }

int CTeamManager::GetPlayerDetailPos(int, int) { return 0; }

void CTeamManager::GetMatchResult(MatchResult&) {}

void CTeamManager::GetPlayerCardsInjuryInfo(std::vector<PlayerCardsInjuryInfo>&) {}

void CTeamManager::GetPlayerScore(std::vector<unsigned short>&) {}

void CTeamManager::GetMatchStatisticsInfo(MatchStatisticsInfo&) {}

void CTeamManager::SetPotentialPlayer() {}

bool CTeamManager::FindPassPlayer(CPlayer*, int, int, SELECTPASSPOINT_TYPE, M3DXVector3*, CPlayer**) { return false; }

void CTeamManager::UpdateManuelFocusSwitch() {}

// ---- two-phone client mirror ------------------------------------------------------------------

void CTeamManager::SetMatchStateForClient(MATCH_STATE, CTeam*, int, int) {}

void CTeamManager::OnMatchStateChangeForClient() {}

void CTeamManager::UpdatePlacementForClient() {}

void CTeamManager::OnPlacementStateChangeForClient() {}
