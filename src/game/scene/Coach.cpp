/*
 * Keeps the coach's commands in order. SetCommand either starts a command at once or leaves it in
 * a single pending slot, and Update starts the pending one when the running command is complete,
 * normally once the clip has wrapped. With nothing pending, Update may queue an idle command
 * itself. AdvanceFrame counts the clip's steps and wraps, and those wraps let queued commands
 * through.
 */
#include "src/game/scene/Coach.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamShareStatus.h"

namespace {

// Idle choices by the current state, drawn with Math::PresentationRandom(0, 9).
const int kIdleSeated[10] = {14, 15, 14, 14, 14, 14, 14, 15, 15, 14};
// Five of the ten entries are 15, two are 14, two are 13 and one is 10.
const int kIdleStanding[10] = {14, 13, 15, 10, 15, 13, 15, 15, 14, 15};

enum {
    kCommandAwaitDecision = 17,
    kCommandReactToDecision = 19,
    kCommandStand = 15,
    kCommandForward = 13,
};

}  // namespace

CCoach::CCoach(CTeam* team) : m_pTeam(team) {}

CCoach::~CCoach() = default;

void CCoach::Initialize()
{
    m_pState = std::make_unique<CCoachState>();
    m_pCommand = std::make_unique<CCoachCommand>();
    m_pState->Initialize(this);
    m_pCommand->Initialize(this);
    // This only queues command 14; a new command object counts as complete, so the first Update
    // starts it.
    SetCommand(kDefaultCommand);
}

int CCoach::PlacementState() const
{
    return (m_pTeam && m_pTeam->m_pShareStatus) ? m_pTeam->m_pShareStatus->m_ePlacementState : -1;
}

void CCoach::SetCommand(const COACH_COMMAND& c)
{
    const int n = c.m_nCommand;
    if (n < kCommandFirst || n > kCommandLast)
        return;
    // 16, 18 and 20 cut in at once, 19 does so as 17, and 13 only while 17 is current; each drops
    // whatever was queued. Other numbers overwrite the pending slot.
    int start = 0;
    if (n == 16 || n == 18 || n == 20)
        start = n;
    else if (n == kCommandReactToDecision)
        start = kCommandAwaitDecision;
    else if (n == kCommandForward && m_nCurCommand == kCommandAwaitDecision)
        start = n;
    if (start == 0) {
        m_nPendingCommand = n;
        return;
    }
    m_nCurCommand = start;
    if (m_pCommand) {
        COACH_COMMAND s;
        s.m_nCommand = start;
        m_pCommand->Start(s);
    }
    m_nPendingCommand = 0;
}

void CCoach::Update()
{
    m_nIdleTimer += kIdleTimerStep;
    // Completing the running command here lets a pending 1 to 8 start in this same update; 9 and
    // up wait for the clip to wrap.
    if (m_nPendingCommand >= 1 && m_nPendingCommand <= 8) {
        CompleteCommand();
    } else if (m_nPendingCommand == 0) {
        bool requeued = false;
        if (m_nCurCommand == kCommandAwaitDecision && IsCommandComplete() &&
            PlacementState() == kPlacementInteractionPanel) {
            m_nIdleTimer = 0;
            SetCommand(kCommandAwaitDecision);
            requeued = true;
        }
        // At 30 per update the timer passes 300 on the 11th. A failed coin toss leaves it running,
        // so the test repeats next update.
        if (!requeued && m_nIdleTimer > kIdleTimerLimit && (Math::PresentationRandom(0, 99) & 1) == 0 &&
            m_nCurCommand != kCommandAwaitDecision && PlacementState() != kPlacementInteractionPanel) {
            m_nIdleTimer = 0;
            switch (GetCurState()) {
            case 1: case 4: case 5: case 6: case 13: case 27:
                SetCommand(kCommandStand);
                break;
            case 8:
                SetCommand(kIdleSeated[Math::PresentationRandom(0, 9)]);
                break;
            case 9:
            case 26:
                SetCommand(kIdleStanding[Math::PresentationRandom(0, 9)]);
                break;
            default:
                break;
            }
        }
    }
    if (!m_pCommand || !m_pState)
        return;
    m_pCommand->Update();
    m_pState->Update();
    if (m_pCommand->IsComplete() && m_nPendingCommand != 0) {
        m_nCurCommand = m_nPendingCommand;
        COACH_COMMAND c;
        c.m_nCommand = m_nPendingCommand;
        m_pCommand->Start(c);
        m_nPendingCommand = 0;
        m_pState->Update();
    }
}

void CCoach::AdvanceFrame()
{
    m_nFrame = (uint16_t)(m_nFrame + 1);
    if ((int64_t)m_nFrame * kFrameTime >= m_nPeriod) {
        // Keeps the overshoot: with a period of 2500, step 3 (3072 units) becomes 3 - 2 = 1.
        m_nFrame = (uint16_t)(m_nFrame - m_nPeriod / kFrameTime);
        m_nLoops = (uint16_t)(m_nLoops + 1);
    }
}

void CCoach::Reset()
{
    CompleteCommand();
    // SetCommand only queues 14, so Start is called directly below to make him sit now.
    SetCommand(kDefaultCommand);
    if (m_pCommand) {
        COACH_COMMAND idle;
        idle.m_nCommand = kDefaultCommand;
        m_pCommand->Start(idle);
    }
}

void CCoach::CompleteCommand()
{
    if (m_pCommand)
        m_pCommand->Complete();
}

bool CCoach::IsCommandComplete() const { return !m_pCommand || m_pCommand->IsComplete(); }
