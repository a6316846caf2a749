// Player state 21: the thrower of a throw-in. He stands on the touch line
// holding the ball; a human turns his aim with the pad (tilting the phone
// reaches the state as the same keys) and confirms a pass on the power
// gauge, a computer waits for the ready clip; then the throw clip plays and
// the ball leaves as a pass at the clip's key frame.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/states/PlayerState.h"

class CInput;
class CPlayer;
struct _TeamShareStatus;

// Start record (filled by the caller on its stack, copied by Start).
struct _State_Param_ThrowIn {
    int32_t m_nReceiverIndex = 0;  // receiver index, -1 none
    M3DXVector3 m_vSpot;  // where the thrower stands
};

class CPlayerState_ThrowIn : public CPlayerState {
public:
    enum { kState = 21 };
    enum {
        kLineZ = 89344,            // the thrower's z on either touch line
        kMaxX = 133632,            // the throw is taken no nearer the corner
        kActionReady = 107,        // clip of behaviour 174
        kActionThrow = 108,        // clip of behaviour 175
        kBehaviorReady = 174,
        kBehaviorThrow = 175,
        kFrameMs = 50,
        kAutoThrowFrames = 600,    // a human who waits this long throws anyway
        kReadyAnywayFrames = 590,
        kStepFrame = 4,
        kAimStep = 512,
        kKeyLeft = 0x10,
        kKeyRight = 0x40,
        kCameraThrowIn = 5,        // camera mode behind the thrower
        kCameraThrowInScene = 24,  // the match director's throw-in scene
        kCameraThrowerCloseUp = 31,
        kFarLo = 12384,            // aim limits from the far line (around -z)
        kFarHi = 53152,
        kNearLo = 20384,           // aim limits from the near line (around +z)
        kNearHi = 45152,
    };

    int GetState() override { return kState; }
    void Start(void* param) override;
    void Update() override;
    void Initialize(CPlayer* player) override;

    // Begins the throw (placement state 5, throw clip).
    void StartAction();
    // Releases the ball as a pass.
    void SendBallOut();
    // The short-pass choice along the facing becomes the receiver.
    void LocateReceiver();
    // Keeps the facing pointing into the pitch.
    void BoundaryAngle();

    // Whether a pad sent by the peer of a two-phone match for (team, index)
    // may be bound to this thrower: only a side 0-1 and a field slot 0-10
    // naming the current set-piece taker, who must be this thrower.
    bool AcceptsPeerTaker(int team, int index) const;
    // Binds the peer's pad to the thrower with control mode 3 when
    // AcceptsPeerTaker allows it; anything else is ignored (false).
    bool BindPeerPad(CInput* pad, int team, int index);

    int8_t m_bThrowInCamera = 0;
    int32_t m_nReceiverIndex = -1;
    M3DXVector3 m_vSpot;       // the spot as the record gave it
    M3DXVector3 m_vLineSpot;   // where he stands: the spot moved onto the touch line
    CInput* m_pInput = nullptr;
    CPlayer* m_pReceiver = nullptr;
    int8_t m_bNearLine = 0;
    int8_t m_bWaiting = 0;
    int32_t m_nFrame = 0;
    int32_t m_nTimeMs = 0;
    int32_t m_nPrevFrame = 0;
    int32_t m_nThrowFrames = 1;
    int32_t m_nReadyFrames = 1;

private:
    // Reads the two clip lengths (never below one frame).
    void RefreshLengths();
    int ClipFrames(int action) const;
};
