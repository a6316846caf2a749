// Numbers and records shared by a player, his commands and his states: the
// command and state numbers, the action (animation) record, the move record,
// the get-ball search record and a behaviour's key-frame record.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"

class CAIPool;
class CPlayer;
class CM3DXAnimationSet;

// The player commands; 0 is none (the command table's entry 0 stays null).
enum PLAYER_COMMAND : int32_t {
    PLAYER_COMMAND_NONE = 0,
    PLAYER_COMMAND_WAIT = 1,
    PLAYER_COMMAND_INPUTHANDLE = 2,
    PLAYER_COMMAND_GK_WAIT = 3,
    PLAYER_COMMAND_GK_RUSHOUT = 4,
    PLAYER_COMMAND_RUNTO = 5,
    PLAYER_COMMAND_GETBALL = 6,
    PLAYER_COMMAND_FOUL = 7,
    PLAYER_COMMAND_SLIDETACKLE = 8,
    PLAYER_COMMAND_TACKLE = 9,
    PLAYER_COMMAND_DRIBBLE = 10,
    PLAYER_COMMAND_TURNON = 11,
    PLAYER_COMMAND_SHORTPASS = 12,
    PLAYER_COMMAND_LONGPASS = 13,
    PLAYER_COMMAND_SHOOT = 14,
    PLAYER_COMMAND_LOSEBALLINERTIA = 15,
    PLAYER_COMMAND_PRESS = 16,
    PLAYER_COMMAND_THROWIN = 17,
    PLAYER_COMMAND_PLACEMENT = 18,
    PLAYER_COMMAND_EMOTION = 19,
    PLAYER_COMMAND_ASSISTKICK = 20,
    PLAYER_COMMAND_COUNT = 21,  // table size (entry 0 unused)
};

// The player states; 0 is none (the state table's entry 0 stays null).
enum PLAYER_STATE : int32_t {
    PLAYER_STATE_NONE = 0,
    PLAYER_STATE_WAIT = 1,
    PLAYER_STATE_TURNON = 2,
    PLAYER_STATE_RUNON = 3,
    PLAYER_STATE_RUNTO = 4,
    PLAYER_STATE_TRAP = 5,
    PLAYER_STATE_INERTIA = 6,
    PLAYER_STATE_TURNONWITHBALL = 7,
    PLAYER_STATE_RUNTOWITHBALL = 8,
    PLAYER_STATE_DRIBBLESIDE = 9,
    PLAYER_STATE_FOUL = 10,
    PLAYER_STATE_SHORTPASS = 11,
    PLAYER_STATE_LONGPASS = 12,
    PLAYER_STATE_SHOOT = 13,
    PLAYER_STATE_SPECIALDRIBBLE = 14,
    PLAYER_STATE_SLIDETACKLE = 15,
    PLAYER_STATE_TACKLE = 16,
    PLAYER_STATE_GK_GUARDMOVE = 17,
    PLAYER_STATE_GK_SAVE = 18,
    PLAYER_STATE_GK_KICKOUT = 19,
    PLAYER_STATE_GK_RUNWITHBALL = 20,
    PLAYER_STATE_THROWIN = 21,
    PLAYER_STATE_PLACEMENT = 22,
    PLAYER_STATE_EMOTION = 23,
    PLAYER_STATE_WARMUP = 24,
    PLAYER_STATE_COUNT = 25,  // table size (entry 0 unused)
};

// Control mode of a player (m_nControl).
enum PLAYER_CONTROL : int32_t {
    PLAYER_CONTROL_NONE = 0,   // not available: no AI at all
    PLAYER_CONTROL_HUMAN = 1,
    PLAYER_CONTROL_CPU = 2,
    PLAYER_CONTROL_HUMAN_OTHER = 3,  // human with the other input type
};

// Match states the player code tests (the full list is the match control's).
enum {
    PLAYER_MATCHSTATE_OPENPLAY = 1,
    PLAYER_MATCHSTATE_THROWIN = 4,
    PLAYER_MATCHSTATE_PENALTY = 9,
    PLAYER_MATCHSTATE_ENTRANCE = 15,
    PLAYER_MATCHSTATE_COACH = 17,
    PLAYER_MATCHSTATE_SUBSTITUTION = 20,
};

// A behaviour's key-frame record (one per behaviour 0-251).
struct _PlayerKeyFrameInfo {
    int16_t m_nKeyFrame = 0;         // clip frame at which the ball is played
    int16_t m_nLastFrame = 0;        // last frame of the contact window
    uint8_t m_nLeadFrames = 0;       // contact may start this many frames early
    int16_t m_nContactDist = 0;      // distance of the contact from the body
    int16_t m_nClearance = 0;        // signed clearance
    int16_t m_nReach = 0;            // radius around the contact point
    int16_t m_nLowHeight = 0;        // lowest contact height
    int16_t m_nHighHeight = 0;       // highest contact height
    int16_t m_nContactDir = 0;       // relative to the facing, sixteenths of a turn
    int16_t m_nSecondFrame = 0;      // end of a tackle's own movement window
    int16_t m_nAction = 0;           // the behaviour's PLAYER_ACTION
    int32_t m_nBehavior = 0;         // the behaviour number
};

// The contact found for a behaviour: its key-frame record (key frame and
// contact distance possibly replaced by what the test found), the ball's
// offset from the contact point, and the turn still to do.
struct _PlayerGetBallParam {
    _PlayerKeyFrameInfo m_KeyFrame;
    M3DXVector3 m_vContactOffset;    // height forced to 0
    int32_t m_nTurnSteps = 0;        // sixteenths of a turn, signed
    int32_t m_nTurnAngle = 0;        // 16-bit angle units, signed
    int8_t m_bFake = 0;
    int8_t m_bSecondFlag = 0;
};

// The kind of foul handed to CPlayer::DoFoul.
enum FOUL_TYPE : int32_t {
    FOUL_TYPE_ORDINARY = 0,          // no card
    FOUL_TYPE_CARD_IN_AREA = 1,      // card-worthy only inside the fouler's own penalty area
    FOUL_TYPE_YELLOW = 2,
    FOUL_TYPE_RED = 3,
};

// The action record: the current clip, its time, blending and render copies.
struct _PlayerAction {
    int32_t m_nActionTime = 0;       // 512 units per clip frame
    int32_t m_nActionLength = 0;     // the clip's length in the same units
    int32_t m_nAction = 0;           // PLAYER_ACTION
    CM3DXAnimationSet* m_pAnimSet = nullptr;
    int16_t m_nActionLoops = 0;
    int32_t m_nPresenterWork[8] = {};  // slide traces, shadow, kit, turn and hair values
    uint16_t m_nRenderAngle = 0;
    M3DXVector3 m_vRenderPos;        // position >> 4
    M3DXVector3 m_vPrevRenderPos;
    int8_t m_bActionMirror = 0;
    int32_t m_nBlendFrames = 0;
    float m_BlendPose[24][4] = {};
    int32_t m_nBlendFromTime = 0;
    int32_t m_nBlendFromAction = 0;
    int8_t m_bBlendFromMirror = 0;
    int32_t m_nBlendFromRotation = 0;
};

// The move record: speeds, position, velocity, facing, ball relation, state
// and command history, behaviour, formation target, body contact and pools.
struct _PlayerMove {
    int32_t m_nWork0 = 0;
    int32_t m_nThreat = 0;           // threat value of his position
    int32_t m_nWork1 = 0;
    uint16_t m_nSpeedRunLow = 0;     // run speeds, units per 50 ms
    uint16_t m_nSpeedWalk = 0;
    uint16_t m_nSpeedStep = 0;
    uint16_t m_nSpeedRun = 0;
    uint16_t m_nSpeedFast = 0;
    uint16_t m_nSpeedFastBall = 0;
    uint16_t m_nBackPercent = 0;
    M3DXVector3 m_vPos;
    M3DXVector3 m_vPrevPos;
    M3DXVector3 m_vDest;
    M3DXVector3 m_vVelocity;
    int32_t m_nSpeed = 0;            // target speed
    int32_t m_nPushSpeed = 0;
    int32_t m_nPushMode = 0;
    float m_fSpeed = 0.0f;
    int32_t m_nSpeedWord = 0;        // read by the match driver
    uint16_t m_nDir = 0;             // facing, 0-15
    uint16_t m_nAngle = 0;           // body angle, 65,536 per turn
    uint16_t m_nBallDir = 0;
    int32_t m_nBallAngle = 0;
    int32_t m_nBallDist = 0;
    int32_t m_nWork2 = 0;
    int32_t m_nState = 0;            // PLAYER_STATE
    int32_t m_nPrevState = 0;
    int32_t m_nGetBallSoundWork = 0;
    int32_t m_nCommand = 0;          // PLAYER_COMMAND
    int32_t m_nPrevCommand = 0;
    int32_t m_nBehavior = 0;         // PLAYER_BEHAVIOR
    int32_t m_nPrevBehavior = 0;
    int32_t m_nBehaviorWatch = 0;    // compared by the match driver's reaction timers
    int8_t m_nTargetCol = 0;         // formation target cell
    int8_t m_nTargetRow = 0;
    int32_t m_nTargetX = 0;          // formation target position
    int32_t m_nTargetZ = 0;
    int8_t m_nGridCol = 0;           // current grid cell, team orientation
    int8_t m_nGridRow = 0;
    int32_t m_nShoveLock = 0;        // body-contact lock kind, 0 none
    int32_t m_nShoveWork = 0;        // low byte: side of the contact
    CPlayer* m_pShovePartner = nullptr;
    float m_fPullResist = 0.0f;      // pull-and-resist value
    int8_t m_bAskBall = 0;
    CAIPool* m_pPool = nullptr;      // the pool he is in, null for none
    CAIPool* m_pPrevPool = nullptr;  // the pool he was in before
    int8_t m_nSpecialDribbleCount = 0;
    int8_t m_nSpecialDribbleDelay = 0;
    int8_t m_bSpecialDribbleHeld = 0;
    float m_fReactionTimer[2] = {0.0f, 0.0f};  // the match driver's reaction timers
    int32_t m_nReactionPhase[2] = {0, 0};
    int32_t m_nFoulWork = 0;
};

// The coach-preset action of a player (six words: kind, parameter, target
// player, point).
struct _CoachPreset {
    int32_t m_nKind = 0;
    int32_t m_nParam = 0;
    CPlayer* m_pTarget = nullptr;
    M3DXVector3 m_vPoint;
};

// The get-ball search record, filled while candidate behaviours are tried.
struct _GetBallSearch {
    int8_t m_bDecidingKick = 0;      // scale the reach with the run speed
    int8_t m_bLimitBySpeed = 0;      // limit the reach by the distance he can run
    int8_t m_bChoiceWork = 0;
    int8_t m_bRecordEarliest = 0;
    int8_t m_bFakeRequested = 0;
    int8_t m_bRecordBest = 0;
    int32_t m_nBestLowDist = 0xFFFF;
    int32_t m_nBestLowBehavior = 0;
    int32_t m_nBestHighDist = 0xFFFF;
    int32_t m_nBestHighBehavior = 0;
    int32_t m_nBestReachHeight = 0;
    int32_t m_nBestReachBehavior = 0;
    float m_fEarliestFrame = 65535.0f;
    float m_fGetBallWork = 0.0f;
    // What a get-ball query finds the same for every behaviour it tries,
    // worked out once while the query runs (CPlayer::GetBallQueryScope):
    // the free leg of his pose, whether he faces a ball coming to him, and
    // whether a rival or a presser keeps him from the ball. -1: not yet.
    int8_t m_nQueryDepth = 0;
    int8_t m_nLegType = -1;
    mutable int8_t m_nFacesBall = -1;
    int8_t m_nKeptFromBall = -1;
    // The leg's free values are -1, 0 and 1: it has its own flag.
    int8_t m_bLegKnown = 0;
    // Whether he may react to the ball at all, for the kind of query in
    // m_nReceiveKey (-1: not yet): 0 no, 1 yes, 2 yes if he stands by the
    // ball's path (which depends on the frames the query looks ahead).
    int8_t m_nReceiveVerdict = 0;
    int32_t m_nReceiveKey = -1;
};
