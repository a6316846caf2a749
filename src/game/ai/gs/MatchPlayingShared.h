// Small helpers of the match game state that more than one of its source
// files needs: the moments it reports to the game once each, and short
// reads of the match's shared status, match record, control mode and the
// coach interaction of a stoppage (each tolerates a missing object).
#pragma once

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/CoachInteraction.h"

namespace matchplaying {

// Moments reported to the game (the program's debug shots and log).
enum {
    kMomentKickOff = 1,
    kMomentShot = 2,
    kMomentGoal = 4,
    kMomentFullTime = 8,
    kMomentWalkOut = 16,
    kMomentCorner = 32,
    kMomentFreeKick = 64,
    kMomentReplay = 128,
    kMomentHalfTime = 256,
    kMomentOpenPlay = 512,
    kMomentGoalReplay = 1024,
    kMomentFullTimeWhistle = 2048,
    kMomentLoaded = 4096,
    kMomentHalfTimeBreak = 16384,
    kMomentPaused = 32768,
    kMomentSecondHalf = 65536,
};

inline _TeamShareStatus* ShareStatus(CAIManager* ai)
{
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    return tm ? tm->GetShareStatus() : nullptr;
}

inline _NewMatchInfo* MatchInfo(CAIManager* ai)
{
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d ? d->GetMatchInfo() : nullptr;
}

inline int ControlMode(CAIManager* ai)
{
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d ? d->GetControlMode() : 0;
}

// The coach interaction of a stoppage: its mode, its help screen and whether
// it waits for the user's gesture.
inline int CoachInteractionMode()
{
    const CCoachInteractionManager* m = CCoachInteractionManager::GetInstance();
    return m ? (int)m->GetInteractionMode() : 0;
}
inline bool CoachHelpShown()
{
    const CCoachInteractionManager* m = CCoachInteractionManager::GetInstance();
    return m && m->IsInteractionUIHelpMode();
}
inline bool CoachNeedsOperation()
{
    const CCoachInteractionManager* m = CCoachInteractionManager::GetInstance();
    return m && m->IsNeedUpdateInteractionOperation();
}

}  // namespace matchplaying
