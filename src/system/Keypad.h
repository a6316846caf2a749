// Key state of one player: a 32-bit key word per frame with the keys held,
// newly pressed, released and pressed twice in quick succession, the last
// action key and a remembered 16-sector direction. The touch controls build
// the next frame's word in the build word; Update makes it current.
#pragma once

#include "src/system/InputHooks.h"

// Key bits.
enum : unsigned {
    GKEY_B_TAP = 0x1,
    GKEY_UP_LEFT = 0x2,
    GKEY_UP = 0x4,
    GKEY_UP_RIGHT = 0x8,
    GKEY_LEFT = 0x10,
    GKEY_B_HOLD = 0x20,
    GKEY_RIGHT = 0x40,
    GKEY_DOWN_LEFT = 0x80,
    GKEY_DOWN = 0x100,
    GKEY_DOWN_RIGHT = 0x200,
    GKEY_B_SWIPE_LEFT = 0x400,
    GKEY_A = 0x800,
    GKEY_A_SWIPE_VERT = 0x1000,
    GKEY_BLANK_TAP = 0x2000,
    GKEY_BLANK_HOLD = 0x4000,
    GKEY_BLANK_SWIPE = 0x8000,
    GKEY_B_SPECIAL = 0x10000,
    GKEY_BLANK_TAP2 = 0x80000,
    GKEY_PAUSE = 0x100000,
    GKEY_B_TAP_NO_SPRINT = 0x200000,
    GKEY_BLANK_OPPONENT_BALL = 0x400000,
    GKEY_STICK_EXTRA = 0x800000,
    GKEY_SPRINT = 0x1000000,
    GKEY_A_SWIPE_RIGHT = 0x4000000,
    GKEY_B_SWIPE_UP = 0x40000000,

    GKEY_DIRECTIONS = 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100 | 0x200,
};

// Key after 0, 1, 2 and 3 quarter turns, one row per key (8 directions, then
// the four blank-area gesture keys).
extern const unsigned kInputMapingTable[12][4];

// 16-sector direction of a direction key (0x4 is 0, 0x40 is 4, 0x100 is 8,
// 0x10 is 12, the diagonals between), -1 for any other word.
int KeyToSector(unsigned key);

class CKeypad {
public:
    explicit CKeypad(CGame* game);

    // Once per frame for the local player's keypad.
    void Update();
    // current := build word; build word := 0.
    void UpdateCurrentKey();
    // Last action key, press counters, remembered direction.
    void UpdateCache();
    void ClearCache(bool clearAction, bool clearDirection);
    // A peer's key word for this frame (two-phone match).
    void UpdateKeyStatusRemote(unsigned keys);
    // Update without the follow-camera step (after UpdateKeyStatusRemote).
    void UpdateForRemote();
    // Turns the held keys for the follow camera.
    void UpdateFollowCamera();

    void KeyPressed(unsigned key) { m_uiDirectKey |= key; }
    void KeyReleased(unsigned key) { m_uiDirectKey &= ~key; }
    unsigned TranslateKey(unsigned key, bool) { return key; }
    void UpdateOrientation();

    // Build word of the next frame (the touch controls write it).
    void OperateBuildKey(unsigned bits, bool on)
    {
        if (on)
            m_uiBuildKey |= bits;
        else
            m_uiBuildKey &= ~bits;
    }

    unsigned GetKeyHeld() const { return m_uiCurKey; }
    unsigned GetKeyPrevious() const { return m_uiPrevKey; }
    unsigned GetKeyPressed() const { return m_uiPressed; }
    unsigned GetKeyReleased() const { return m_uiReleased; }
    unsigned GetKeyDoublePressed() const { return m_uiDoublePressed; }
    bool IsKeyHeld(unsigned key) const { return (m_uiCurKey & key) != 0; }
    bool IsKeyPressed(unsigned key) const { return (m_uiPressed & key) != 0; }
    bool IsKeyReleased(unsigned key) const { return (m_uiReleased & key) != 0; }
    bool IsKeyDoublePressed(unsigned key) const { return (m_uiDoublePressed & key) != 0; }
    int GetLastActionKey() const { return m_nLastAction; }
    int GetDirection() const { return m_nDirection; }

    CGame* m_pGame;
    unsigned m_uiPrevKey;
    unsigned m_uiCurKey;
    unsigned m_uiDirectKey;
    unsigned m_uiPressed;
    unsigned m_uiReleased;
    unsigned m_uiDoubleCandidate;
    unsigned m_uiDoublePressed;
    int m_nDoubleWindow;
    int m_nDoubleHold;
    int m_nLastAction;
    int m_nDirection;
    // Frames since 0x4, 0x10, 0x40 and 0x100 were last newly pressed (max 128).
    unsigned char m_ucPressCount[4];
    unsigned m_uiBuildKey;

private:
    void UpdateDoublePress();
};
