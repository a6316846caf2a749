#include "src/game/scene/Coach.h"

CCoach::CCoach(CTeam* team) : m_pTeam(team) {}

CCoach::~CCoach() = default;

void CCoach::Initialize()
{
    m_pState = std::make_unique<CCoachState>();
    m_pCommand = std::make_unique<CCoachCommand>();
    m_pState->Initialize(this);
    m_pCommand->Initialize(this);
    COACH_COMMAND idle;
    idle.m_nCommand = kDefaultCommand;
    SetCommand(idle);
}

void CCoach::SetCommand(const COACH_COMMAND& c)
{
    if (c.m_nCommand < 1 || c.m_nCommand > 20)
        return;
    m_nPendingCommand = c.m_nCommand;
}

void CCoach::Update() {}

void CCoach::AdvanceFrame() {}

void CCoach::Reset()
{
    CompleteCommand();
    COACH_COMMAND idle;
    idle.m_nCommand = kDefaultCommand;
    SetCommand(idle);
    m_nCurCommand = kDefaultCommand;
    m_nPendingCommand = 0;
    if (m_pCommand)
        m_pCommand->Start(idle);
}

void CCoach::CompleteCommand()
{
    if (m_pCommand)
        m_pCommand->Complete();
}

bool CCoach::IsCommandComplete() const { return !m_pCommand || m_pCommand->IsComplete(); }
