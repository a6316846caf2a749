/*
 * Drives a coach through his states by table: a state number selects a clip, a standing spot, a
 * face and a turn. Start applies the row to the coach and fetches the clip; Update waits until the
 * coach's loop count is no longer zero and then calls Start again, mostly to settle him in state
 * 9. Both work directly on the coach's fields, and the state being left decides some of the clips,
 * so m_nState changes only after the row is applied.
 */
#include "src/game/scene/CoachState.h"

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachAnimManager.h"

namespace {

// How a state places the coach.
enum Spot {
    kSpotKeep,     // position unchanged
    kSpotHome,     // z = home z
    kSpotForward,  // z = home z + 255
    kSpotFurther,  // z = home z + 465
};

struct StateRow {
    int state;
    int action;      // COACH_ACTION; -1 chosen by the algorithm
    Spot spot;
    int expression;  // -1 unchanged
};

const StateRow kRows[] = {
    {1, COACH_ACT_ARGUE, kSpotForward, CCoach::EXPRESSION_ANGRY},
    {2, COACH_ACT_ARGUE_1, kSpotForward, CCoach::EXPRESSION_ANGRY},
    {3, COACH_ACT_STABLE, kSpotForward, CCoach::EXPRESSION_ANGRY},
    {4, COACH_ACT_SILENCE, kSpotForward, -1},
    {5, COACH_ACT_FURY_STAND, kSpotFurther, CCoach::EXPRESSION_ARGUE},
    {6, COACH_ACT_CLAP, kSpotForward, CCoach::EXPRESSION_ENCOURAGE},
    {7, COACH_ACT_GLAD_WALKBACKWARD, kSpotForward, CCoach::EXPRESSION_NONE},
    {8, -1, kSpotHome, -1},
    {9, -1, kSpotKeep, -1},
    {13, COACH_ACT_FORWARD, kSpotForward, -1},
    {18, COACH_ACT_WALK, kSpotKeep, -1},
    {19, COACH_ACT_TURN90, kSpotKeep, -1},
    {23, COACH_ACT_VOCIFERATE, kSpotForward, -1},
    {24, COACH_ACT_GOAL, kSpotForward, -1},
    {25, COACH_ACT_GOAL_1, kSpotForward, CCoach::EXPRESSION_ANGRY},
    {26, COACH_ACT_STAND_IDLE, kSpotForward, -1},
    {27, COACH_ACT_BACKWARD, kSpotForward, -1},
    {28, -1, kSpotForward, -1},
};

const StateRow* FindRow(int state)
{
    for (const StateRow& r : kRows)
        if (r.state == state)
            return &r;
    return nullptr;
}

}  // namespace

void CCoachState::Start(const COACH_STATE& s)
{
    CCoach* c = m_pCoach;
    if (!c)
        return;
    c->m_nFrame = 0;
    c->m_nLoops = 0;
    const int previous = m_nState;
    // The face is reset before the row is read, so a row with its own expression still wins. Going
    // from 1 to 9, whose row has -1, turns the angry face back to normal.
    if (previous == 1 || previous == 4 || previous == 5 || previous == 6)
        c->m_nExpression = CCoach::EXPRESSION_NORMAL;

    // A state without a row, such as 16, keeps the present action, position and turn; only the
    // state number changes and the clip starts over.
    if (const StateRow* row = FindRow(s.m_nState)) {
        int action = row->action;
        Spot spot = row->spot;
        const int homeZ = c->m_vHomePosition.z;
        if (s.m_nState == 8) {
            // Coming from standing he first walks back. When that clip ends, Update starts 8 again
            // with 8 as the previous state, and he sits.
            if (previous == 9 || previous == 26)
                action = COACH_ACT_WALKBACKWARD;
            else
                action = (Math::PresentationRandom(0, 99) & 1) == 0 ? COACH_ACT_SIT_1
                                                        : COACH_ACT_SIT_2;
        } else if (s.m_nState == 9) {
            // Leaving the seat takes two passes: the walk starts at home z, Update then moves him
            // to home z + 255, and the second Start(9) finds previous 9 and idles on that spot.
            if (previous == 8) {
                action = COACH_ACT_WALKFORWARD;
                spot = kSpotHome;
            } else {
                action = COACH_ACT_STAND_IDLE;
            }
        } else if (s.m_nState == 28) {
            const bool towardsPlusX = c->m_pTeam && c->m_pTeam->m_bSide != 0;
            action = towardsPlusX ? COACH_ACT_HANDCLASP_01
                                  : COACH_ACT_HANDCLASP_02;
            c->m_vPosition.x = towardsPlusX ? -kHandshakeX : kHandshakeX;
        }
        c->m_nAction = action;
        switch (spot) {
        case kSpotHome:
            c->m_vPosition.z = homeZ;
            break;
        case kSpotForward:
            c->m_vPosition.z = homeZ + kStepForward;
            break;
        case kSpotFurther:
            c->m_vPosition.z = homeZ + kStepFurther;
            break;
        case kSpotKeep:
            break;
        }
        if (row->expression >= 0)
            c->m_nExpression = row->expression;
        // Every other row clears the turn, so the handshake rotation does not outlast state 28.
        c->m_nRotation = s.m_nState == 28 ? (int16_t)kHandshakeRotation : 0;
    }

    m_nState = s.m_nState;
    CM3DXAnimationSet* set = c->m_pAnimManager ? c->m_pAnimManager->GetAnimationSet(c->m_nAction) : nullptr;
    c->m_pAnimationSet = set;
    c->m_nPeriod = set ? set->GetPeriod() : CCoach::kNoClipPeriod;
}

void CCoachState::Update()
{
    CCoach* c = m_pCoach;
    if (!c)
        return;
    if (c->m_nLoops != 0) {
        // This has to come before Start, which replaces the action tested here and, for state 9,
        // keeps whatever z it finds.
        if (c->m_nAction == COACH_ACT_WALKFORWARD)
            c->m_vPosition.z = c->m_vHomePosition.z + kStepForward;
        int next = 0;
        switch (m_nState) {
        case 1: case 4: case 5: case 6: case 9: case 13: case 16: case 23: case 24: case 27:
            next = 9;
            break;
        case 7:
        case 8:
        case 25:
            next = m_nState;
            break;
        // The remaining states, 2 and 28 among them, are not restarted here and last until another
        // call to Start.
        default:
            break;
        }
        if (next != 0) {
            COACH_STATE s;
            s.m_nState = next;
            Start(s);
        }
    }
    // Copied last, so a spot changed by this same update is already in the drawn position.
    c->m_vAnimPosition = c->m_vPosition;
}
