// Player command 6: Go for the ball: run to where it can be taken and receive it.
// The header also carries the small records of the get-ball chooser
// (CPlayer::GetPlayerGetBallAction), which the commands and states share.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerCommand.h"

class CInput;
class CPlayer;

// The kind of reception asked of the get-ball chooser.
enum PLAYERGETBALL_ACTIONTYPE : int32_t {
    PLAYERGETBALL_TRAP = 0,          // control the ball; extra: trap sub-kind (int)
    PLAYERGETBALL_RECEIVE = 1,       // receive on the move; extra: sub-kind (int)
    PLAYERGETBALL_SHORTPASS = 2,     // first-time short pass; extra not read
    PLAYERGETBALL_LONGPASS = 3,      // first-time long pass; extra: _GetBallKick
    PLAYERGETBALL_LONGPASS2 = 4,     // first-time cross-type long pass; extra: _GetBallKick
    PLAYERGETBALL_SHOOT = 5,         // first-time shot; extra: _GetBallKick
    PLAYERGETBALL_DEFEND = 6,        // only measure the turn; always answers 0
    PLAYERGETBALL_SLIDE = 7,         // slide to intercept
};

// Trap sub-kinds (extra of PLAYERGETBALL_TRAP).
enum {
    GETBALL_TRAP_STOP = 1,           // stop the ball dead
    GETBALL_TRAP_NONE = 2,           // no trap: answers no
};

// Receive sub-kinds (extra of PLAYERGETBALL_RECEIVE).
enum {
    GETBALL_RECEIVE_FORWARD = 2,       // dribble straight on
    GETBALL_RECEIVE_FORWARD_FAST = 3,  // the same at fast speed
    GETBALL_RECEIVE_SIDE_A = 5,        // side to front, one side
    GETBALL_RECEIVE_SIDE_B = 6,        // side to front, mirrored
};

// The kick the chooser is asked to play first time (kinds 3 to 5). A human's
// power gauge result and the computer's own kicks are both turned into one.
struct _GetBallKick {
    uint16_t m_nKind = 0;            // gauge kind: 1, 2, 4, 0x8001, 0x8002, 0xC001 (0 for the CPU)
    float m_fPower = 0.0f;           // 0 to 100
    int8_t m_bForceSlideShot = 0;    // allow the sliding shot even with an owner
    int32_t m_nAimGoal = 0;
    int8_t m_bLob = 0;               // a lob shot
    int8_t m_bFake = 0;              // a dummy instead of the kick
};

// How big a turn a reception contains.
enum TURN_TYPE : int32_t {
    TURN_NONE = 0,                   // fits the reception behaviours (at most 2 sixteenths)
    TURN_QUARTER_NEG = 1,            // quarter turn, negative side
    TURN_QUARTER_POS = 2,            // quarter turn, positive side
    TURN_HALF_A = 3,
    TURN_HALF_B = 4,
};

struct TURN_INFO {
    int32_t m_nTurnType = TURN_NONE;
};

// Analysis of the ball's path toward the player.
struct _BallTrack {
    M3DXVector3 m_vStart;   // start of the relevant path
    M3DXVector3 m_vEnd;     // the ball's current destination, height 0
    M3DXVector3 m_vShadow;  // the player projected on start -> end
    int32_t m_nSide = 0;    // 0 between the ends, 1 beyond the end, -1 before the start
    int32_t m_nType = 0;    // 0 ground pass, 1 aerial ball, 2 anything else
};

class CPlayerCmd_GetBall : public CPlayerCommand {
public:
    enum { kType = 6 };
    // Plan steps.
    enum {
        STEP_PLAN = 0,
        STEP_RUN_GROUND = 1,
        STEP_RUN_AERIAL = 2,
        STEP_RUN_OTHER = 3,
        STEP_TURN_BEFORE_RUN = 4,
        STEP_TURN_AFTER_RUN = 5,
        STEP_ON_BALL_LINE = 6,
        STEP_TRACE_BALL = 7,
        STEP_FINISHED = 9,
    };
    // Run styles.
    enum { STYLE_NONE = 0, STYLE_WALK = 1, STYLE_RUN = 2, STYLE_FAST = 3 };
    // Track types.
    enum { TRACK_GROUND = 0, TRACK_AERIAL = 1, TRACK_OTHER = 2 };
    // The pitch's outer bounds for the chase, and the out-of-bounds codes.
    enum {
        kBoundX = 135424,
        kBoundZ = 86528,
        OUT_NONE = -1,
        OUT_ZMINUS = 0,
        OUT_XPLUS_ZMINUS = 1,
        OUT_XPLUS = 2,
        OUT_XPLUS_ZPLUS = 3,
        OUT_ZPLUS = 4,
        OUT_XMINUS_ZPLUS = 5,
        OUT_XMINUS = 6,
        OUT_XMINUS_ZMINUS = 7,
    };

    int GetType() override { return kType; }
    void UpdateCommand() override;
    // The argument is not read.
    void OnCommand(void* param) override;
    void OnCancel() override;
    void SetComplete(bool complete) override;

    // Analysis of the ball's path.
    void GetBallTrack(_BallTrack* track);
    M3DXVector3 FindBallTrack0Dest(int* style, int* frames);
    M3DXVector3 FindBallTrack1Dest(int* style, int* frames);
    void GetFavoriteDestinationAndRunStyle();
    // Reachability of a point in n ball frames: 0 unreachable, else the
    // run style that gets there.
    int CheckPossiblityOfShortPassDestination(M3DXVector3 point, int frames);
    int CheckPossiblityOfLongPassDestination(M3DXVector3 point, int frames);
    int GetPerfectShortPassDes(M3DXVector3 point, int frames, M3DXVector3* out);
    int GetPerfectLongtPassDes(M3DXVector3* point);
    int GetRunLineToBallLineAngle(M3DXVector3 point);
    bool CheckOpGetBallPlayerIsClose();
    bool CheckWhetherCanTurnToBall(int turn);
    // Keeps the destination on the pitch.
    void CaliberateGoDestination();
    M3DXVector3 GetIntersectVector(M3DXVector3* a, M3DXVector3* b, int x, int z);
    static bool IsPointOutOfBound(const M3DXVector3* p, int* code);
    bool IsBallOutOfBound();
    void StopCommandWhenBallOutOfBound();
    // Runs, turns and waits.
    void DoRunAction_ShortPass(M3DXVector3 dest, int style, int frames);
    void DoRunAction_LongPass(M3DXVector3 dest, int style, int frames);
    void DoRunAction_Other(M3DXVector3 dest);
    void TurnToBall_BeforeRun();
    void TurnToBall_AfterRun();
    void RunOnBallLine();
    void UpdateOnBallLine();
    void TraceBall();

    _BallTrack m_BallTrack;  // the last analysis of the ball's path
    M3DXVector3 m_vGoDest;  // where the player runs
    int32_t m_nRunStyle = 0;  // 0 normal, 1 walk, 2 run, 3 fast
    int8_t m_bKickReady = 0;  // the human has a ready pass or shot
    int32_t m_nStep = 0;  // plan step 0-9
    int8_t m_bRunOnLine = 0;  // run along a ground pass's line
    int32_t m_nPlanFrames = 0;  // ball frames to the destination of the plan

private:
    // The run action of the current track type toward m_vGoDest.
    void StartRunOfTrack(int frames);
    // Stops the player where he stands (state ended, no speed).
    void StopPlayer();
    void StartRun(int mode, int value, int autoTurn, const M3DXVector3& dest);
    void StartWait();
    void Finish();
    // Step 4 of the frame: refresh the destination of a running plan; true
    // when nothing else happens this frame.
    bool RefreshPlan();
    // The human takeover of a defending side; true when it happened.
    bool HumanTakeover();
    // The ball's trajectory frame at which its shadow passes p (0 without a path).
    int BallFrameAt(const M3DXVector3& p) const;
    bool FacesBallOrTurnsToIt() const;
};
