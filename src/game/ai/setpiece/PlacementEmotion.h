// Placement pool of the goal celebration and of the players' reactions at
// the start of every stoppage: queues run and emotion commands per player
// and plays them phase by phase.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerTypes.h"
#include "src/game/ai/team/AIPool.h"

// Step of the goal celebration: 0..4 first step, 5..9 second, 32 none.
typedef int32_t GOAL_CELEBRATION_STEP;
enum {
    GOAL_CELEBRATION_STEP_NONE = 32,
};

// A queued player command: RunTo (5) carries its destination in x, y, z;
// Emotion (19) its kind in x and parameters in y and z; 0 is empty.
struct _EmotionCommandEntry {
    int32_t m_nCommand = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
};

class CPlacementEmotion : public CAIPool {
public:
    enum { kSlots = 11, kQueue = 3 };

    CPlacementEmotion();

    void OnInitializeAction() override;
    void Skip() override;
    int GetLevel() override { return 2; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_EMOTION; }

    void SetTimer(int frames) { m_nTimer = frames; }
    GOAL_CELEBRATION_STEP GetCurrentCelebraionStep() const { return m_nCelebrationStep; }
    // Puts {cmd, v} in the first empty entry of the slot's queue; 0 when
    // all are taken (or the slot is outside 0..10), else 1.
    int AddCmd(int slot, PLAYER_COMMAND cmd, M3DXVector3* v);
    // The first entry of the slot's queue; the others move up.
    _EmotionCommandEntry Pop(int slot);
    void CleanCommandList();
    void RunCommand(CPlayer* p, _EmotionCommandEntry e);
    static GOAL_CELEBRATION_STEP GetNextGoalCelebrationStep(GOAL_CELEBRATION_STEP s);
    // The placement state left 0 or 12: the next phase (a goal's
    // celebration steps) or the end of the pool's work.
    void OnExit();
    // Sets up the celebration after a goal (the scorer's run and both
    // sides' reactions).
    void EmotionGoal();
    // Stops every member and gives him his reaction to the stoppage.
    void SetPosition();

    enum {
        kGoalPhases = 3,
        kFramesGoal = 0,
        kFramesHalfEnd = 90,
        kFramesCard = 10,
        kFramesDecision = 20,
        kFramesOther = 50,
        kFramesCelebration = 60,
        kFramesSecondStep = 200,
    };
    // The nominal frames the players are held for a stoppage of match
    // state matchState (a goal or a coach interaction: 0).
    static int StoppageFrames(int matchState);

    int32_t m_nTimer = 0;        // phase length in nominal frames
    int32_t m_nPhase = 0;
    int32_t m_nPhaseCount = 0;   // 3 for a goal in a normal match, else 1
    GOAL_CELEBRATION_STEP m_nCelebrationStep = GOAL_CELEBRATION_STEP_NONE;
    _EmotionCommandEntry m_Commands[kSlots][kQueue];
};
