#include "src/game/ai/setpiece/PlacementEmotion.h"

#include "engine/m3d/MathRandom.h"

CPlacementEmotion::CPlacementEmotion() {}

void CPlacementEmotion::OnInitializeAction() {}

void CPlacementEmotion::Skip() {}

void CPlacementEmotion::Update() {}

int CPlacementEmotion::AddCmd(int slot, PLAYER_COMMAND cmd, M3DXVector3* v)
{
    if (slot < 0 || slot >= kSlots)
        return 0;
    for (_EmotionCommandEntry& e : m_Commands[slot]) {
        if (e.m_nCommand != 0)
            continue;
        e.m_nCommand = cmd;
        if (v) {
            e.x = v->x;
            e.y = v->y;
            e.z = v->z;
        }
        return 1;
    }
    return 0;
}

_EmotionCommandEntry CPlacementEmotion::Pop(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return _EmotionCommandEntry();
    _EmotionCommandEntry* q = m_Commands[slot];
    const _EmotionCommandEntry first = q[0];
    if (first.m_nCommand != 0) {
        for (int i = 0; i + 1 < kQueue; ++i)
            q[i] = q[i + 1];
        q[kQueue - 1] = _EmotionCommandEntry();
    }
    return first;
}

void CPlacementEmotion::CleanCommandList()
{
    for (auto& queue : m_Commands)
        for (_EmotionCommandEntry& e : queue)
            e = _EmotionCommandEntry();
}

void CPlacementEmotion::RunCommand(CPlayer*, _EmotionCommandEntry) {}

GOAL_CELEBRATION_STEP CPlacementEmotion::GetNextGoalCelebrationStep(GOAL_CELEBRATION_STEP s)
{
    if (s >= 0 && s <= 4)
        return Math::Random(5, 9);
    if (s == GOAL_CELEBRATION_STEP_NONE)
        return Math::Random(0, 4);
    return GOAL_CELEBRATION_STEP_NONE;
}

void CPlacementEmotion::OnExit() {}

void CPlacementEmotion::EmotionGoal() {}

void CPlacementEmotion::SetPosition() {}
