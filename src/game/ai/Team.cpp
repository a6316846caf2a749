/*
 * Creates a team with its AI pools, links it into a match and prepares its players for a given AI
 * type. The constructor leaves the team unlinked, so SetupStatusAndInfo has to run before
 * SetupPlayersAvailableStatus can reach the ball, the device or the pads through the shared
 * status. The latter first resets the eleven players, then makes some of them available, places
 * them and binds pads according to the type. Missing links are tolerated: without a ball, device
 * or input manager the steps that need them are skipped or fall back to defaults.
 */
#include "src/game/ai/Team.h"

#include <cstring>

#include "src/game/ai/Device.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementCard.h"
#include "src/game/ai/setpiece/PlacementCornerKick.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/setpiece/PlacementGoalKick.h"
#include "src/game/ai/setpiece/PlacementHalfTime.h"
#include "src/game/ai/setpiece/PlacementInteraction.h"
#include "src/game/ai/setpiece/PlacementKickOffPool.h"
#include "src/game/ai/setpiece/PlacementPenaltyPool.h"
#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/setpiece/PlacementThrowIn.h"
#include "src/game/ai/team/DribblePool.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "src/game/ai/team/MarkPool.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/ai/team/SpeechControlPool.h"
#include "src/game/ai/team/SupportPool.h"
#include "src/game/ai/team/TacticPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/Coach.h"

namespace {

// Match positions the training set-ups place players at.
enum {
    kKeeperLineX = 134000,
    kTrainingStartX = 10000,
    kShootingDrillX = 67584,
    // Angles count 65536 to a full turn, so 0x4000 (16384) is a quarter turn and 0xC000 (49152)
    // points exactly the opposite way.
    kAngleEast = 0x4000,
    kAngleWest = 0xC000,
};

CTeamManager* TeamManagerOf(const _TeamShareStatus* share) { return share ? share->m_pTeamManager : nullptr; }

// Yields null when the status, its manager or the device is absent, so callers need a fallback
// value.
CDevice* DeviceOf(const _TeamShareStatus* share)
{
    CTeamManager* tm = TeamManagerOf(share);
    return tm ? tm->m_pDevice : nullptr;
}

}  // namespace

CTeam::CTeam()
    : m_CardInfo(), m_bInjured(), m_bSentOff(), m_iOneMatchScore(), m_TeamInfo(), m_PlayerStatistic(),
      m_PlayerAbility(), m_SquadPlayers(), m_iDefenceLineX(), m_PosGrid(), m_iDribbleDecideFlag(0), m_iSupportState(0),
      m_iTeamTactic(), m_pShareStatus(nullptr), m_pInputManager(nullptr), m_pOpponent(nullptr), m_bSide(0),
      m_iTeamIndex(0), m_iTeamID(0), m_sTeamState(0), m_sTeamStateEx(0), m_iOffsideLineX(0), m_PositionGrid(),
      m_pLastFocusPlayer(nullptr), m_bFocusChanged(0), m_iManualSwitchMask(0), m_sYellowCardCount(0),
      m_iRedCardCount(0), m_iGoals(0), m_iSubstitutions(0), m_LineUp(), m_iCardPlayer(-1), m_iLastCardRed(0),
      m_iFormation(0), m_bCornerSide(0), m_bKeeperRushFlag(0), m_bSupportFlag(0), m_iFoulCount(0), m_nTeamID(-1),
      m_info(), m_tactics{}, m_nFormation(0), m_bUserTactic(false), m_bTacticReady(false), m_slotBytes()
{
    // The pools are created in this order, each linked to the team at once.
    struct Maker {
        // Index into m_pAIPool, which is also the type that GetPool looks up.
        int slot;
        std::unique_ptr<CAIPool> (*make)();
    };
    // Each pool slot needs one entry here; a slot without one would stay null and GetPool would
    // return null for it. The lambdas capture nothing, which lets them convert to plain function
    // pointers.
    static const Maker kMakers[] = {
        {AI_POOL_FORMATION, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CFormationPool>(); }},
        {AI_POOL_DRIBBLE, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CDribblePool>(); }},
        {AI_POOL_GOFORBALL, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CGoForBallPool>(); }},
        {AI_POOL_MARK, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CMarkPool>(); }},
        {AI_POOL_PRESS, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPressPool>(); }},
        {AI_POOL_SUPPORT, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CSupportPool>(); }},
        {AI_POOL_TACTIC, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CTacticPool>(); }},
        {AI_POOL_SPEECHCONTROL, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CSpeechControlPool>(); }},
        {AI_POOL_KICKOFF, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementKickOffPool>(); }},
        {AI_POOL_CORNERKICK, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementCornerKick>(); }},
        {AI_POOL_EMOTION, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementEmotion>(); }},
        {AI_POOL_GOALKICK, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementGoalKick>(); }},
        {AI_POOL_THROWIN, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementThrowIn>(); }},
        {AI_POOL_CARD, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementCard>(); }},
        {AI_POOL_INTERACTION, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementInteraction>(); }},
        {AI_POOL_FREEKICK, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementFreekick>(); }},
        {AI_POOL_PENALTY, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementPenaltyPool>(); }},
        {AI_POOL_HALFTIME, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementHalfTime>(); }},
        {AI_POOL_ENTRANCE, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementEntrance>(); }},
        {AI_POOL_REPOSITION, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementReposition>(); }},
        {AI_POOL_SUBSTITUTION, []() -> std::unique_ptr<CAIPool> { return std::make_unique<CPlacementSubstitution>(); }},
    };
    for (const Maker& m : kMakers) {
        m_pAIPool[m.slot] = m.make();
        // The pool receives a team that has no shared status, opponent or input manager yet, and
        // the slots of later table entries are still null, so InitializePool must not depend on
        // them.
        m_pAIPool[m.slot]->InitializePool(this);
    }
}

// Members are destroyed in reverse order of declaration, which would end the coach and the players
// before the pools. Resetting the pools here ends them while the players and the coach still
// exist.
CTeam::~CTeam()
{
    for (std::unique_ptr<CAIPool>& pool : m_pAIPool)
        pool.reset();
    m_pCoach.reset();
}

void CTeam::SetupStatusAndInfo(_TeamShareStatus* status, int index)
{
    m_iTeamIndex = index;
    m_pShareStatus = status;
    // The side flag doubles as the opponent's index: team 0 gets 1 and team 1 gets 0, so
    // GetTeam(m_bSide) below finds the other team. It must therefore be set before that lookup.
    m_bSide = (index == 0 || index == 1) ? (int8_t)(1 - index) : 0;
    CTeamManager* tm = TeamManagerOf(status);
    m_pOpponent = tm ? tm->GetTeam(m_bSide) : nullptr;
    for (int i = 0; i < kFieldPlayers; ++i) {
        CPlayer& p = m_Players[i];
        p.Initialize(status, status ? status->m_pAnimationManager : nullptr);
        p.m_nSlot = (int16_t)i;
        CTeam* own = tm ? tm->GetTeam(index) : nullptr;
        // Without a manager, or when it has no team at this index yet, the player is linked to
        // this object instead.
        p.m_pTeam = own ? own : this;
        p.m_pOpTeam = m_pOpponent;
    }
    m_pInputManager = tm ? tm->m_pInputManager : nullptr;
    // The coach is made on the first call only; linking the team again renews the pointers above
    // but keeps the same coach.
    if (!m_pCoach) {
        m_pCoach = std::make_unique<CCoach>(this);
        m_pCoach->Initialize();
    }
}

// Mentality is entry 0 of the tactic words, so writing that entry directly has the same effect.
void CTeam::SetTeamMentality(int value) { SetTeamTactic(0, value); }

void CTeam::SetTeamTactic(int i, int value)
{
    if (i >= 0 && i < kTacticWords)
        m_iTeamTactic[i] = value;
}

// There are 16 directions, so a half turn adds 8 and the mask wraps the result: 3 becomes 11, and
// 12 becomes 20 & 15 = 4. Team 0, whose side flag is 1, gets its input back unchanged.
int CTeam::ConvertDir(int d) const { return m_bSide ? d : (d + 8) & 15; }

// Adds a half turn of 32768: 49152 becomes 81920 % 65536 = 16384. The remainder takes the sign of
// its left operand, so the angle must be at least -32768 for a mirrored result within 0 to 65535.
int CTeam::ConvertDegree(int a) const { return m_bSide ? a : (a + 32768) % 65536; }

void CTeam::EnableAllPlayersStatus(int8_t flag)
{
    for (int i = 0; i < kFieldPlayers; ++i) {
        CPlayer& p = m_Players[i];
        // Cards are kept by squad record, not by field slot, so the line-up must be consulted to
        // learn who occupies slot i. A red card thus follows the man and not the position; an
        // entry outside the squad counts as having no red card.
        const int record = m_LineUp[i].squadRecord;
        const bool red = record < kSquadSize && m_CardInfo[record].m_bRedCard;
        p.SetAvailable(red ? 0 : flag);
        p.CancelCurrentCommand();
        p.SetCommand(PLAYER_COMMAND_NONE, nullptr);
        p.SetState(PLAYER_STATE_WAIT, nullptr);
    }
}

void CTeam::SetPlayerDefaultState()
{
    // Starts at 1 so that the goalkeeper in slot 0 keeps whatever state he has.
    for (int i = 1; i < kFieldPlayers; ++i)
        m_Players[i].SetState(PLAYER_STATE_WAIT, nullptr);
}

// Runs once per team, and the branches on m_iTeamIndex give the two sides different roles. A
// nonzero noInput leaves all pads unbound but still places players and ball.
void CTeam::SetupPlayersAvailableStatus(AI_TYPE type, int8_t noInput)
{
    CFootBall* ball = m_pShareStatus ? m_pShareStatus->m_pFootBall : nullptr;
    CDevice* device = DeviceOf(m_pShareStatus);
    auto putBall = [ball](int x, int z) {
        if (ball)
            ball->PutDownFootball(x, z);
    };
    auto pad = [this](int k) { return m_pInputManager ? m_pInputManager->GetInput(k) : nullptr; };
    // Claims pad k for a side by rewriting its team id, then hands it to the player. A missing pad
    // or an invalid slot is ignored, so callers may name pads that are not connected.
    auto bind = [&](int k, int slot, int side) {
        if (noInput)
            return;
        CInput* in = pad(k);
        CPlayer* p = GetPlayer(slot);
        if (!in || !p)
            return;
        in->ModifyTeamID(side);
        p->SetInputHandle(in);
    };
    // The slot must be 0 to 10, because the result of GetPlayer is used without a null test.
    auto place = [this](int slot, int x) {
        CPlayer* p = GetPlayer(slot);
        p->SetAvailable(1);
        p->SetPosition(M3DXVector3(x, 0, 0));
        return p;
    };
    // Derives the direction from the same angle so that the two movement fields agree.
    auto face = [](CPlayer* p, int angle) {
        p->m_Move.m_nAngle = (uint16_t)angle;
        p->m_Move.m_nDir = (uint16_t)CVectorHelper::DirFromDegree(angle);
    };
    const int padCount = m_pInputManager ? m_pInputManager->GetInputCount() : 0;

    switch (type) {
    case AI_TYPE_NORMAL: {
        EnableAllPlayersStatus(1);
        // Both teams pass through this case, so only team 0 places the ball.
        if (m_iTeamIndex == 0)
            putBall(0, 0);
        // A missing device counts as mode 2, which binds no pads.
        const int mode = device ? device->GetControlMode() : 2;
        if (mode == 2 || noInput)
            break;
        // Mode 1 gives a single player, the one in the match's control slot, to the first pad of
        // this team; the break ends the search there.
        if (mode == 1) {
            for (int k = 0; k < padCount; ++k) {
                CInput* in = pad(k);
                if (in && in->GetTeamID() == m_iTeamIndex) {
                    const int slot = device ? device->GetMatchInfo()->m_nControlSlot : -1;
                    CPlayer* p = GetPlayer(slot);
                    if (p)
                        p->SetInputHandle(in);
                    break;
                }
            }
        } else {
            // Other modes hand out slots from 10 downwards, only to pads already assigned to this
            // team. If pads 0 and 2 belong to it, they get slots 10 and 9. The loop stops before
            // slot 0, so the goalkeeper gets no pad.
            int slot = 10;
            for (int k = 0; k < padCount && slot > 0; ++k) {
                CInput* in = pad(k);
                if (in && in->GetTeamID() == m_iTeamIndex)
                    GetPlayer(slot--)->SetInputHandle(in);
            }
        }
        break;
    }
    case AI_TYPE_1:
        EnableAllPlayersStatus(0);
        if (m_iTeamIndex == 0) {
            place(10, 0);
            bind(0, 10, 0);
        } else {
            face(place(0, kKeeperLineX), kAngleEast);
        }
        break;
    // Two players of team 0 start on either side of the centre, each with his own pad; the other
    // team stays unavailable.
    case AI_TYPE_2:
        EnableAllPlayersStatus(0);
        if (m_iTeamIndex == 0) {
            place(10, -kTrainingStartX);
            bind(0, 10, 0);
            place(9, kTrainingStartX);
            bind(1, 9, 0);
        }
        break;
    // One outfield player and a goalkeeper per team, mirrored about the centre. Pad 1 is moved to
    // team 1 so that the two pads oppose each other.
    case AI_TYPE_3:
        EnableAllPlayersStatus(0);
        GetPlayer(10)->SetAvailable(1);
        if (m_iTeamIndex == 0) {
            face(place(0, -kKeeperLineX), kAngleWest);
            place(10, -kTrainingStartX);
            bind(0, 10, 0);
        } else {
            face(place(0, kKeeperLineX), kAngleEast);
            place(10, kTrainingStartX);
            bind(1, 10, 1);
        }
        break;
    case AI_TYPE_4:
        EnableAllPlayersStatus(0);
        if (m_iTeamIndex == 0) {
            place(10, kShootingDrillX);
            // The ball goes to the same x as the player, so he starts on it.
            putBall(kShootingDrillX, 0);
        }
        break;
    case AI_TYPE_TRAINING_MATCH:
    case AI_TYPE_7:
    case AI_TYPE_8:
        if (m_iTeamIndex == 0) {
            EnableAllPlayersStatus(1);
            putBall(0, 0);
            // Unlike the normal match, every pad is moved to team 0 whatever its team was, and an
            // eleventh pad (k = 10) would reach slot 0, the goalkeeper.
            for (int k = 0; k < padCount && k < kFieldPlayers; ++k)
                bind(k, 10 - k, 0);
        } else {
            EnableAllPlayersStatus(0);
            GetPlayer(0)->SetAvailable(1);
            // Must follow EnableAllPlayersStatus, which cancels the current command and sets none.
            GetPlayer(0)->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        }
        break;
    case AI_TYPE_9:
        EnableAllPlayersStatus(0);
        if (m_iTeamIndex == 0) {
            GetPlayer(10)->SetAvailable(1);
            GetPlayer(9)->SetAvailable(1);
            GetPlayer(0)->SetAvailable(1);
            putBall(0, 0);
            for (int k = 0; k < padCount && k < kFieldPlayers; ++k)
                bind(k, 10 - k, 0);
        } else {
            // Slot 10 of the opposing team joins only in training states 31, 34 to 39 and 41,
            // which are steps 0, 3 to 8 and 10. Without a device the step is -31, so only the
            // goalkeeper takes part.
            const int step = (device ? (int)device->GetTrainingState() : 0) - 31;
            if (step == 0 || (step >= 3 && step <= 8) || step == 10)
                GetPlayer(10)->SetAvailable(1);
            GetPlayer(0)->SetAvailable(1);
            GetPlayer(0)->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        }
        break;
    // Other types make the whole team available without moving the ball or binding pads.
    default:
        EnableAllPlayersStatus(1);
        break;
    }
    // Outfield players end in Wait whichever case ran; the goalkeeper is skipped, so this pass
    // does not touch one who was given a wait command above.
    SetPlayerDefaultState();
}

