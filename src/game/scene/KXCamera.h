// Match camera. Every frame it turns the state of play into a focus (what it
// is interested in), a look-at point (the smoothed focus) and an eye point,
// and builds the view matrix from them. What it films is chosen by the mode
// on top of a small mode stack whose bottom is always live play (mode 1).
//
// Units: camera points are render units (1/16 of a match unit, 160 to the
// metre; goal lines at x = +-8448, touch lines at z = +-5376, y is height).
// Angles are 16-bit turns (65,536 a turn) through the 4096-scaled sine
// table. Eye and look-at are handed out multiplied by 16 (match units).
//
// Code lives in KXCamera.cpp (object, modes, stack, status), KXCameraView.cpp
// (eye placement per mode, presets, view matrix), KXCameraFocus.cpp (focus
// and look-at rules), KXCameraReposition.cpp and KXCameraReplay.cpp (close-ups
// and the replay camera) and KXCameraScenes.cpp (entrance, half-time, end of
// match and celebration cameras).
#pragma once

#include <cstdint>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/match/AIBase.h"
#include "src/game/scene/NearByPlayerSort.h"

class CPlayer;
class IPlayer;
class CTeam;
class CGame;
class GL3DCamera;

// Steps of the half-time / end-of-match sequence and of the goal celebration
// (the same 32-bit types the match director uses).
typedef int32_t HALFEND_STEP;
typedef int32_t GOAL_CELEBRATION_STEP;

// Camera modes. 0 and 33 are never set (33 films nothing and keeps the last
// eye).
enum CAMERAMODE : int32_t {
    CAMERAMODE_NONE = 0,
    CAMERAMODE_PLAY = 1,               // live play, the user's preset
    CAMERAMODE_ENTRANCE = 2,           // walk-out before kick-off (replaces, no push)
    CAMERAMODE_KICKOFF_ZOOM = 3,       // 40 frames from close in back to the preset; pops itself
    CAMERAMODE_PLACEMENT = 4,          // set-piece placement behind the ball spot
    CAMERAMODE_THROWIN = 5,            // throw-in, behind the taker
    CAMERAMODE_TEAM_PLAYER = 6,        // a team's player close-up (nothing sets it)
    CAMERAMODE_REFEREE_RAISECARD = 7,  // referee raising a card
    CAMERAMODE_HALFMATCH = 8,          // half time
    CAMERAMODE_ENDMATCH = 9,           // end of match
    CAMERAMODE_CELEBRATE = 10,         // goal celebration
    CAMERAMODE_REPLAY = 11,            // replay
    CAMERAMODE_COACH_INTERACTION = 12,
    CAMERAMODE_COACH_PREPARE = 13,
    CAMERAMODE_OUT_PITCH = 14,         // the controlled team's coach outside the pitch
    CAMERAMODE_INTER_RAISECARD = 15,   // card during a coach interaction
    CAMERAMODE_REPOSITION = 16,        // reposition close-ups
    CAMERAMODE_SUBSTITUTION = 17,
    CAMERAMODE_CORNER = 18,            // corner taker; pops itself when the ball moves
    CAMERAMODE_FREEKICK = 19,          // free-kick taker; pops itself when the ball moves
    CAMERAMODE_GOALKICK = 20,          // goal-kick taker; pops itself when the ball moves
    CAMERAMODE_OFFSIDE_FLAG = 21,      // offside with the flag raised
    CAMERAMODE_OFFSIDE_NOFLAG = 22,    // offside without flag
    CAMERAMODE_FOUL_COACH = 23,        // foul, the coach reacts
    CAMERAMODE_THROWIN_SUBJECT = 24,
    CAMERAMODE_CENTRE_SPOT = 25,
    CAMERAMODE_CORNER_SUBJECT = 26,
    CAMERAMODE_FREEKICK_SUBJECT = 27,
    CAMERAMODE_GOALKICK_SUBJECT = 28,
    CAMERAMODE_INJURY = 29,
    CAMERAMODE_CARD = 30,
    CAMERAMODE_THROWIN_CLOSEUP = 31,   // 21 frames, then pops itself
    CAMERAMODE_KEEPER_CLOSEUP = 32,    // 71 frames, then pops itself
    CAMERAMODE_NOTHING = 33,
    CAMERAMODE_REFEREE_DECISION = 34,
    CAMERAMODE_COUNT = 35
};

// The user's play-camera preset: 1-9 distinct views; 0 and every other value
// film with the default parameters. 10 is the value before a match sets the
// user's preset.
enum CAMERA_PLAY_MODE : int32_t {
    CAMERA_PLAY_MODE_DEFAULT = 0,
    CAMERA_PLAY_MODE_1 = 1,
    CAMERA_PLAY_MODE_2 = 2,
    CAMERA_PLAY_MODE_3 = 3,
    CAMERA_PLAY_MODE_4 = 4,
    CAMERA_PLAY_MODE_5 = 5,
    CAMERA_PLAY_MODE_6 = 6,
    CAMERA_PLAY_MODE_7 = 7,
    CAMERA_PLAY_MODE_8 = 8,   // side view, turned toward the played side's attack
    CAMERA_PLAY_MODE_9 = 9,   // fixed line, tracking a quarter of the look-at's x
    CAMERA_PLAY_MODE_UNSET = 10
};

// Replay presets 0-25 (preset 0 is driven by keys on the replay screen).
enum CAMERAREPLAYMODE : int32_t {
    CAMERAREPLAYMODE_FREE = 0,
    CAMERAREPLAYMODE_COUNT = 26
};

// A fixed camera of the current stadium; 16 means none.
enum CAMERA_ID : int32_t {
    CAMERA_ID_CROWD = 5,  // the crowd close-up camera
    CAMERA_ID_COUNT = 16,
    CAMERA_ID_NONE = 16
};

// One fixed stadium camera as stored: position and target in render units.
struct KXStadiumCamera {
    int16_t posX, posY, posZ;
    int16_t targetX, targetY, targetZ;
};

class CKXCamera : public CAIBase {
public:
    static constexpr int kModeStackSize = 8;
    static constexpr CAMERAMODE kModeLive = CAMERAMODE_PLAY;

    CKXCamera();
    virtual ~CKXCamera();
    CKXCamera(const CKXCamera&) = delete;
    CKXCamera& operator=(const CKXCamera&) = delete;

    // ---- Mode stack and mode change (KXCamera.cpp) ----
    // The bottom of the stack is always the live play camera (mode 1).
    void SetCameraMode(CAMERAMODE mode);
    void SetCameraMode(int mode) { SetCameraMode(static_cast<CAMERAMODE>(mode)); }
    int GetCameraMode() const { return m_eCameraMode; }
    void PushCameraMode(CAMERAMODE mode);
    void PushCameraMode(int mode) { PushCameraMode(static_cast<CAMERAMODE>(mode)); }
    void PopCameraMode();
    void ResetCameraModeStack(CAMERAMODE mode = CAMERAMODE_PLAY);
    void ResetCameraModeStack(int mode) { ResetCameraModeStack(static_cast<CAMERAMODE>(mode)); }
    // Pushes a special mode with a variant (once for the same mode and variant).
    void SetSpecialCameraMode(CAMERAMODE mode, int variant);

    // Special-mode setters (random variants where the scene has several).
    void SetRefereeRaiseCardMode();
    void SetCoachInteractionMode();
    void SetCoachPrepareMode();
    void SetOutPitchMode();
    void SetInterRaiseCardMode();
    void SetRepositionMode();
    void SetSubstitutionMode();
    void SetCornerMode();
    void SetFreeKickMode();
    void SetGoalKickMode();
    void SetOffsideMode(bool flagRaised);
    void SetFoulCoachMode(bool onReferee);
    void SetInjuryMode();
    void SetCardMode();

    // Set-piece cameras.
    void SetPlacementMode(M3DXVector3 spot, int* angle, int kind);
    void ResetPlacementMode();
    void SetThrowInMode(CPlayer* taker);
    void ResetThrowInMode();

    // ---- Per frame and queries ----
    // Focus pipeline (except modes 2, 4, 5, 10), then the eye.
    void UpdateCamera();
    // Eye and look-at multiplied by 16 (match units).
    GLTvec3D GetEyePos() const;
    GLTvec3D GetLookAtPos() const;
    // What the stadium draws: true in a goal kick, else only off live play
    // and not with preset 8. Spots have no goal-kick exception.
    bool needToDrawRoof() const;
    bool needToDrawBigScreens() const;
    bool needToDrawSkyBox() const;
    bool needToDrawSpots() const;

    // Status save and restore around scene changes.
    void SaveStatus();
    void ResumeStatus();
    void ResetStatus();

    // ---- View by mode (KXCameraView.cpp) ----
    void GenerateViewMatrix();
    void GetPlayCameraParameters(int& distance, int& elevation, int& yaw);
    void SetCameraPlayMode(CAMERA_PLAY_MODE preset);
    M3DXMatrix GetViewMatrix() const;
    // Orbit placements of the eye around the look-at: A puts yaw 0 on +z,
    // B on +x.
    void OrbitA(int distance, int elevation, int yaw);
    void OrbitB(int distance, int elevation, int yaw);
    // The field of view (16.16 degrees) handed to the projection camera.
    void ApplyFov(int fov16);
    // The per-mode eye rules of GenerateViewMatrix.
    void ViewPlay();
    void ViewKickOffZoom();
    void ViewPlacement();
    void ViewThrowIn();
    void ViewSubstitution();
    // Corner yaw from base y0 by the person's quarter of the pitch; with
    // nudge the look-at moves (nudgeX, nudgeZ) toward the pitch.
    void CornerQuarter(IPlayer* who, int y0, int nudgeX, int nudgeZ, bool nudge);
    int GoalKickYaw(CPlayer* taker) const;
    // The attack flag of the side the user plays (preset 8).
    int PlayedSideAttackFlag() const;

    // ---- Focus and look-at (KXCameraFocus.cpp) ----
    void GetFocusPos();
    void CalibrateFocusPos();
    void GetLookAtPosByFocusPos();
    void AddXDisplaceToLookAtPos();
    CPlayer* GetLegendPlayer();
    bool IsLongPassInProgress() const;
    void SmoothFocusCursorToFocus(M3DXVector3 target);
    // The ball-following focus of live play, with the long-pass lead.
    void FollowBall();

    // ---- Provided by the replay / reposition unit ----
    void SetReplayCameraMode(CAMERAREPLAYMODE preset);
    void UpdateReplayCamera();        // eye and look-at in mode 11
    M3DXVector3 GetReplayFocus();     // focus in mode 11
    void UpdateRepositionCamera();    // eye in mode 16
    // ---- Provided by the scenes unit ----
    void UpdateEntranceCamera();      // mode 2
    void UpdateHalfMatchMode();       // mode 8
    void UpdateEndMatchMode();        // mode 9
    void UpdateCeleberateMode(GOAL_CELEBRATION_STEP step);  // mode 10

    // The receiver ranking the set-piece taker's state borrows.
    CNearByPlayerSort* GetNearBySort() { return &m_NearBySort; }

    // ---- Facts of the match read through the links (KXCamera.cpp) ----
    // Neutral answers without the links: state 0, stadium 0, no replay.
    int MatchState() const;
    int PlacementState() const;
    int MatchPeriod() const;
    int StadiumId() const;
    bool IsReplayPlaying() const;
    CGame* Game() const;
    // A person's common position (render units); zero for null.
    static M3DXVector3 RenderPos(IPlayer* p);
    // A player's 16-bit facing.
    static int Facing(CPlayer* p);
    // 1 when the player's side attacks toward +x, 0 toward -x.
    static int AttackFlag(CPlayer* p);
    // The chief referee (null without a team manager).
    IPlayer* ChiefReferee() const;
    // Current value of a tuning variable (0 outside the table).
    static int Var(int index);
    // Ground geometry: the 16-bit angle of (dx, dz) (0 for a zero vector),
    // a ground vector of length len along (dx, dz), and whether p lies
    // between a and b (p - a and p - b do not point the same way).
    static int DegreeFromCoordinate(int dx, int dz);
    static M3DXVector3 Vec3FromCoordinateAndLen(int len, int dx, int dz);
    static bool IsPointBetweenTwoPoints(const M3DXVector3& p, const M3DXVector3& a, const M3DXVector3& b);

    // ---- Fields ----
    // Set piece.
    M3DXVector3 m_vPlacementSpot;   // ball spot of a set piece, match units, y = 0
    CPlayer* m_pSubject;            // player of modes 5, 31, 32
    int* m_pPlacementAngle;         // the kicker's placement angle (owned by the set-piece code)
    M3DXVector3 m_vPlacementDir;    // forward vector of the placement / throw-in view
    // View direction (unit, eye toward target) of modes 4, 5 and the fixed cameras.
    M3DXVector3 m_vViewDir;
    CNearByPlayerSort m_NearBySort;
    M3DXVector3 m_vPrevFocus;       // focus of the previous frame
    M3DXVector3 m_vFixedCamPos;     // fixed stadium camera used by the celebration camera
    int32_t m_nLookAtStep;          // length of the last look-at cursor step
    CAMERAMODE m_eCameraMode;
    CAMERAMODE m_ePrevCameraMode;
    int32_t m_nFovDelta;            // field-of-view correction (16.16 degrees)
    int32_t m_nReplayVariant;       // 0-3, replay presets 18 and 19
    CAMERAREPLAYMODE m_eReplayMode;
    // Spherical eye parameters: distance (render units), elevation and yaw.
    int32_t m_nDistance;
    int32_t m_nElevation;
    int32_t m_nYaw;
    int32_t m_nXDisplace;           // sideways shift of the look-at, -400..400
    M3DXVector3 m_vFocus;
    M3DXVector3 m_vEye;
    M3DXVector3 m_vLookAt;
    M3DXVector3 m_vLookAtCursor;    // the smoothed point the look-at follows
    CAMERA_PLAY_MODE m_ePlayMode;
    int32_t m_nVariant;             // variant of a special mode; entrance variant in mode 2
    int32_t m_nStepFrame;           // frames in the current mode
    int32_t m_nStep;                // celebration step (10); yaw offset in modes 2, 8, 9
    HALFEND_STEP m_eHalfEndStep;
    int32_t m_nModeDepth;
    CAMERAMODE m_aModeStack[kModeStackSize];  // bottom first
    int32_t m_nEntranceMove;
    int32_t m_nEntranceShot;
    struct SavedStatus {
        M3DXVector3 lookAt, lookAtCursor, fixedCamPos, prevFocus, eye, focus, viewDir;
        int32_t lookAtStep, entranceMove, entranceShot;
    } m_Saved;
    KXStadiumCamera m_aStadiumCams[CAMERA_ID_COUNT];
    uint8_t m_bReplayFocusOn;
    int32_t m_nReplayFocusIndex;    // 0-10 a player, 11 the ball
    int32_t m_nReplayFocusTeam;

    // The projection camera that takes the field of view; null: the game's.
    GL3DCamera* m_pViewCamera;
    // The field of view last handed out (16.16 degrees).
    int32_t m_nFov;
    // Logic updates per drawn frame in a computer-versus-computer match (1,
    // 2, 4 or 8): the throw-in close-up counts its length in updates.
    int32_t m_nCpuUpdateRatio;

    // Shared counters (one per program).
    static int s_cpt;               // ms the focus has led the ball on this long pass

    // ---- Replay focus (KXCameraReplay.cpp) ----
    // Focus on the ball: index 11, team 0.
    void SetReplayFocus();
    // The focus team (0 or 1) and index (0-10 a player slot, 11 the ball).
    void GetReplayFocusInfo(int& team, int& index) const;
    // Moves the focus one step through team 0's players, the ball, team 1's
    // players and the ball again; in the training kinds team 1 offers only
    // its player 0.
    void SwitchReplayFocus(bool forward);

    // Per-preset memories of the goal replay presets: the last accepted
    // look-at (presets 20, 21, 23, 24, 25) and eye (21, 23, 24), so that a
    // frame that would film from the wrong side repeats the last good view.
    // Kept per camera; zero until first used.
    M3DXVector3 m_aReplayLastFocus[CAMERAREPLAYMODE_COUNT];
    M3DXVector3 m_aReplayLastPos[CAMERAREPLAYMODE_COUNT];

    // The scripted cameras around the match (KXCameraScenes.cpp): the
    // walk-out (mode 2), half time (8), the end of the match (9) and the goal
    // celebration (10), and the stadium's sixteen fixed cameras they start
    // from.
public:
    // Bytes of one stadium's record in the camera layout file: 16 cameras of
    // six int16 LE (position x, y, z, target x, y, z).
    enum { kStadiumCamRecordBytes = CAMERA_ID_COUNT * 12, kStadiumCamRecords = 16 };

    // Reads the fixed cameras of a stadium from "CameraLayout_Entrance.bin";
    // a stadium outside 0-15 reads record 0. A missing or short file leaves
    // the cameras it does not hold at zero.
    void LoadEntranceCameraPos(int stadium);
    // The same from the file's bytes (data may be null when length is 0).
    void LoadEntranceCameraPosFrom(const uint8_t* data, int length, int stadium);

    // The fixed camera in use: mode 2 by the entrance step, modes 8 and 9 by
    // the half-end step, mode 10 by the celebration step; CAMERA_ID_NONE in
    // every other mode and for steps the tables do not cover.
    CAMERA_ID GetCameraPos() const;
    // Copies fixed camera `id`; an id outside 0-15 leaves both vectors as
    // they are.
    void GetCameraPosByCameraID(CAMERA_ID id, M3DXVector3& position, M3DXVector3& target) const;
    // The fixed camera in use (the first argument is not used).
    void GetEntranceCameraPos(int unused, M3DXVector3& position, M3DXVector3& target) const;
    // Step-to-camera tables; CAMERA_ID_NONE outside entrance steps 6-40,
    // celebration steps 0-31 and half-end steps 1-7.
    static CAMERA_ID EntranceStepCamera(int step);
    static CAMERA_ID CelebrationStepCamera(int step);
    static CAMERA_ID HalfEndStepCamera(int step);

    // Walk-out: value 0-5 opens one of the six opening shots, a value above 5
    // is an entrance step filmed from its fixed camera.
    void SetEntranceMode(int value);
    void SetEntranceStep(int step);
    void UpdateEntranceCameraByStep(int step);

    // Half time and end of match: step 0 pushes the mode, steps 1-7 cut to
    // the step's fixed camera.
    void SetHalfMatchMode(HALFEND_STEP step);
    void SetEndMatchMode(HALFEND_STEP step);
    void UpdateHalfEndCamera(HALFEND_STEP step);

    // Goal celebration: pushes mode 10 on every call.
    void SetCeleberateMode(GOAL_CELEBRATION_STEP step);

    // Yaw of the celebration camera's circle around the scorer (16-bit turn).
    static int g_iCelebrateCameraRot;

private:
    // Shared part of SetHalfMatchMode and SetEndMatchMode.
    void SetHalfEndMode(CAMERAMODE mode, HALFEND_STEP step);
    // Eye and focus from a fixed camera; false (nothing changed) for an id
    // outside 0-15.
    bool PlaceAtFixedCamera(CAMERA_ID id);
    // View direction and look-at of a fixed-camera shot: the eye-to-focus
    // offset turned by rotation + m_nStep (16-bit turn).
    void AimFixedCamera(int rotation);
    // Turns the eye about the focus by `radians`.
    void OrbitEyeAroundFocus(float radians);
    // Close-up of the player the team manager names for the walk-out and
    // half-end; nothing without him.
    void FilmNamedPlayerCloseUp();
    // Shared logic links read by the scenes.
    bool SceneLogicPaused() const;
    CPlayer* CelebratingPlayer() const;
public:
};
