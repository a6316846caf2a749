// Player state 10: the victim's side of body contact. He stumbles,
// staggers, dodges, falls and gets up, or stands in a defensive wall. After
// a tackle the state judges whether the contact was a foul and how severe
// (GetFoulType), rolls for an injury and reports the foul to the fouler.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_Foul {
    int32_t m_nReaction = 0;  // FOOLACTION_TYPE
    CPlayer* m_pFouler = nullptr;  // the opponent who caused the contact
    int8_t m_bMild = 0;  // lowers the foul and card chances
    int8_t m_bSlide = 0;  // from a sliding tackle
    int16_t m_nDir = 0;  // direction of the tackle (reaction 4: a speed)
    int8_t m_bNoCall = 0;  // no foul is judged
    int8_t m_bSendingOff = 0;  // punished at once with a red card
};

// The victim's reactions (the reaction field of the start record).
enum FOOLACTION_TYPE : int32_t {
    FOOLACTION_DODGE = 0,
    FOOLACTION_STUMBLE = 1,
    FOOLACTION_STAGGER = 2,
    FOOLACTION_STAGGER_FAST = 3,
    FOOLACTION_STAGGER_BACK = 4,
    FOOLACTION_DODGE_5 = 5,
    FOOLACTION_STAGGER_FAST_TURNED = 6,
    FOOLACTION_STAGGER_TURNED = 7,
    FOOLACTION_STAND = 8,
    FOOLACTION_SLOW_DOWN = 9,
    FOOLACTION_WALL = 10,
    FOOLACTION_WALL_MIRRORED = 11,
    FOOLACTION_WALL_REACT = 12,
    FOOLACTION_WALL_REACT_MIRRORED = 13,
    FOOLACTION_WALL_JUMP = 14,
    FOOLACTION_WALL_JUMP_MIRRORED = 15,
};

class CPlayerState_Foul : public CPlayerState {
public:
    enum { kState = 10 };
    // Behaviours the reactions play.
    enum {
        kBehaviorStand = 0,
        kBehaviorDecSpeed = 17,
        kBehaviorStumble = 134,
        kBehaviorStagger = 135,
        kBehaviorDodge = 136,
        kBehaviorStaggerFast = 137,
        kBehaviorGetUp = 138,
        kBehaviorWall = 191,
        kBehaviorWallMirrored = 192,
        kBehaviorWallJump = 193,
        kBehaviorWallJumpMirrored = 194,
        kBehaviorStaggerBack = 211,
        kBehaviorInjured = 212,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    // The behaviour a reaction plays.
    static int BehaviorOfReaction(int reaction);
    // The FOUL_TYPE (0 none, 1 foul, 2 yellow, 3 red) of the contact the
    // fouler made: tackle direction, slide flag, the victim's behaviour and
    // the mild flag. Counts the foul for the fouler and his team when he was
    // tackling.
    int GetFoulType(int direction, int slide, int behavior, int mild);
    // Injury chance in percent of the contact.
    int GetInjuryPossibility(int direction, int slide, int behavior, int mild);
    // The yellow-card chance: base plus the team's foul weight, held at 70
    // once it would pass it (a base of 70 or more stays).
    static int GetYellowProbality(int base, int teamFouls);
    // The ball lies in the fouler's own penalty area.
    bool IsBallInMyForbiddenZone();

    _State_Param_Foul m_Param;
    CPlayer* m_pFouler = nullptr;
    int32_t m_nStopFrame = 0;
    int32_t m_nEndFrame = 0;
    int8_t m_bEndEnabled = 0;
    int32_t m_nElapsedMs = 0;
    int32_t m_nFrame = 0;
    int32_t m_nPrevFrame = 0;
    int8_t m_bWaiting = 0;
    int32_t m_nWaitMs = 0;
    M3DXVector3 m_vStartVelocity;
    int32_t m_nGetUpFrames = 0;
    int8_t m_bBackingOff = 0;  // the stagger-back victim has given up and stands
    int32_t m_nLastFoulType = 0;  // what the start judged (0 when nothing)

private:
    // The tackle-direction difference to the victim's facing (0 = from behind).
    int ContactAngle(int direction) const;
    // Rolls for an injury of the victim and returns the injured flag.
    void RollInjury();
    // Judges the contact as behaviour b and reports it; with injury set the
    // injury roll comes first under the multiplayer rule.
    void JudgeAndReport(int behavior, bool injury);
    // Frame count of the clip of a behaviour (0 when unknown).
    int ClipFramesOfBehavior(int behavior) const;
    int DifficultyValue(int var) const;
};
