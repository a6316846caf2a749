// A virtual pad: one per human user. Reads the user's key words from a
// keypad, turns direction keys into 16-way direction codes, knows the user's
// side and controlled player, and owns the user's kick power gauge.
#pragma once

#include <cstdint>
#include <memory>

#include "src/game/ai/match/input/ActionPowerGuage.h"

class CInputManager;
class CKeypad;
class CPlayer;

// Key bits of the key words that the match reads.
enum MatchKey : uint32_t {
    KEY_PASS = 0x1,
    KEY_UP_LEFT = 0x2,
    KEY_UP = 0x4,
    KEY_UP_RIGHT = 0x8,
    KEY_LEFT = 0x10,
    KEY_THROUGH_CHARGE = 0x20,
    KEY_RIGHT = 0x40,
    KEY_DOWN_LEFT = 0x80,
    KEY_DOWN = 0x100,
    KEY_DOWN_RIGHT = 0x200,
    KEY_LONG_THROUGH = 0x400,
    KEY_SHOOT = 0x800,
    KEY_CURL = 0x1000,
    KEY_SCREEN_TAP = 0x2000,
    KEY_SCREEN_HOLD = 0x4000,
    KEY_SCREEN_SWIPE = 0x8000,
    KEY_LONG_PASS = 0x10000,
    KEY_LONG_FEINT = 0x20000,
    KEY_SCREEN_TAP2 = 0x80000,
    KEY_PAUSE = 0x100000,
    KEY_PASS_TAP = 0x200000,
    KEY_PRESS_TOUCH = 0x400000,
    KEY_STICK_EXTRA = 0x800000,
    KEY_SPRINT = 0x1000000,
    KEY_SHOOT_FEINT = 0x4000000,
    KEY_PASS_SIDE = 0x40000000,
    KEY_ANY_MASK = 0xFFFFF,
    // Every bit that a key word may carry.
    KEY_VALID_MASK = 0x3BFFFF | KEY_PRESS_TOUCH | KEY_STICK_EXTRA | KEY_SPRINT | KEY_SHOOT_FEINT | KEY_PASS_SIDE,
};

// Dribble class of a direction relative to a facing.
enum DribbleInputDir : int32_t {
    DRIBBLE_DIR_AHEAD = 0,
    DRIBBLE_DIR_LEFT = 1,
    DRIBBLE_DIR_RIGHT = 2,
    DRIBBLE_DIR_BEHIND = 3,
};

// Special-move codes raised for the controlled ball owner.
enum SpecialMove : uint16_t {
    SPECIAL_MOVE_NONE = 0,
    SPECIAL_MOVE_HOLD = 0x8005,
    SPECIAL_MOVE_SWIPE = 0x4005,
    SPECIAL_MOVE_DOUBLE_TAP = 0xC005,
    SPECIAL_MOVE_RESERVED = 0x2005,
};

class CInput {
public:
    CInput(CInputManager* manager, int inputType, int userIndex, int side);
    virtual ~CInput();
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    void Initialize() {}

    bool IsAnyKeyPressed() const;
    bool IsAnyKeyHold() const;
    bool IsKeyPressed(int mask) const;
    bool IsKeyHold(int mask) const;
    bool IsKeyReleased(int mask) const;
    bool IsKeyDoublePressed(int mask) const;

    // 16-way direction code of a key mask (even codes 0..14), -1 for none.
    static int GetDirection(unsigned mask);
    int GetHoldDirection() const;
    int GetPressDirection() const;
    int GetTwicePressDirection() const;
    // Class of direction dir relative to facing: 0 ahead, 1 left, 2 right, 3 behind.
    static int GetDribbleInputDir(uint16_t dir, uint16_t facing);
    int GetDegree() const;
    // Stores the stick angle rounded toward zero to a multiple of 1,024.
    void SetDegree(int angle);

    int GetInputType() const { return m_nInputType != 0 ? 1 : 0; }
    CPlayer* GetAssociatePlayer() const { return m_pAssociatePlayer; }
    void SetAssociatePlayer(CPlayer* p);
    // Stores the side (0 or 1, -1 when the user left); in a networked match
    // also into the user's player-info record.
    void ModifyTeamID(int side);
    int GetTeamID() const { return m_nSide; }
    int GetUserIndex() const { return m_nUserIndex; }
    bool IsActive() const { return m_bActive != 0; }
    CActionPowerGuage* GetPowerGuage() const { return m_pPowerGuage.get(); }

    int GetActionCache() const;
    int GetDirectionCache() const;
    void ClearCache(int8_t action, int8_t direction);
    // Per-frame special-move recognition of the controlled ball owner.
    void UpdateInput();
    // A peer's key word for this frame, handed to this pad's keypad. A word
    // with bits outside KEY_VALID_MASK is dropped: the keypad then keeps the
    // last valid word for the frame. Returns whether the word was taken.
    bool ReceiveRemoteKeys(unsigned keys);
    static bool IsValidKeyWord(unsigned keys) { return (keys & ~(unsigned)KEY_VALID_MASK) == 0; }

    enum {
        kSpecialMoveFrames = 29,     // a move ends when its counter passes this
        kSpecialMoveNoDirFrames = 4, // 0x4000 held without a direction ends a move after this
    };

    uint16_t m_nSpecialMove;
    int16_t m_nSpecialMoveDir;
    int8_t m_bDoubleTap;
    int32_t m_nSpecialMoveClass;
    uint16_t m_nSideChange;
    uint16_t m_nSpecialMoveFrames;
    CPlayer* m_pAssociatePlayer;
    std::unique_ptr<CActionPowerGuage> m_pPowerGuage;
    CKeypad* m_pKeypad;
    int8_t m_bActive;
    int32_t m_nUserIndex;
    int32_t m_nSide;
    int32_t m_nInputType;
    CInputManager* m_pInputManager;
    int32_t m_nLastHoldDir;
    int32_t m_nHoldTime;
    int32_t m_nMovePhase;
    int32_t m_nStickAngle;
};
