#include "src/game/scene/CoachCommand.h"

#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachState.h"

namespace {

// State started by commands 0-20 (0: none).
const int kCommandState[21] = {
    0,   // 0 no command
    4,   // 1 silence
    1,   // 2 argue
    2,   // 3 argue (featured)
    3,   // 4 stable
    5,   // 5 fury
    7,   // 6 glad walk backward
    25,  // 7 goal 1
    6,   // 8 clap
    9,   // 9 stand
    23,  // 10 vociferate
    24,  // 11 goal
    0,   // 12 nothing: waits for the running clip to wrap
    13,  // 13 forward
    8,   // 14 sit (the default)
    9,   // 15 stand
    26,  // 16 stand idle
    26,  // 17 stand idle, awaiting the decision
    27,  // 18 backward
    0,   // 19 becomes 17 before it starts
    28,  // 20 handshake
};

}  // namespace

int CCoachCommand::StateOfCommand(int command)
{
    return (command >= 0 && command <= 20) ? kCommandState[command] : 0;
}

void CCoachCommand::Start(const COACH_COMMAND& c)
{
    const int state = StateOfCommand(c.m_nCommand);
    if (state != 0 && m_pCoach && m_pCoach->m_pState) {
        COACH_STATE s;
        s.m_nState = state;
        m_pCoach->m_pState->Start(s);
    }
    m_bComplete = 0;
}

void CCoachCommand::Update()
{
    if (m_pCoach && m_pCoach->m_nLoops != 0)
        m_bComplete = 1;
}
