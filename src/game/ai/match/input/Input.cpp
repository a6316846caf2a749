#include "src/game/ai/match/input/Input.h"

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/system/Keypad.h"

CInput::CInput(CInputManager* manager, int inputType, int userIndex, int side)
    : m_nSpecialMove(SPECIAL_MOVE_NONE), m_nSpecialMoveDir(-1), m_bDoubleTap(0), m_nSpecialMoveClass(0),
      m_nSideChange(0), m_nSpecialMoveFrames(0), m_pAssociatePlayer(nullptr),
      m_pPowerGuage(std::make_unique<CActionPowerGuage>()), m_pKeypad(nullptr), m_bActive(0), m_nUserIndex(userIndex),
      m_nSide(side), m_nInputType(inputType), m_pInputManager(manager), m_nLastHoldDir(-1), m_nHoldTime(0),
      m_nMovePhase(0), m_nStickAngle(-1)
{
    // The local user reads the first keypad; a remote user the keypad of
    // his index.
    m_pKeypad = MatchHost()->GetKeypad(userIndex == 0 ? 0 : userIndex);
    m_pPowerGuage->Initialize(this);
}

CInput::~CInput() {}

bool CInput::IsAnyKeyPressed() const { return m_pKeypad && (m_pKeypad->GetKeyPressed() & KEY_ANY_MASK) != 0; }

bool CInput::IsAnyKeyHold() const { return m_pKeypad && (m_pKeypad->GetKeyHeld() & KEY_ANY_MASK) != 0; }

bool CInput::IsKeyPressed(int mask) const { return m_pKeypad && (m_pKeypad->GetKeyPressed() & (unsigned)mask) != 0; }

bool CInput::IsKeyHold(int mask) const { return m_pKeypad && (m_pKeypad->GetKeyHeld() & (unsigned)mask) != 0; }

bool CInput::IsKeyReleased(int mask) const
{
    return m_pKeypad && (m_pKeypad->GetKeyReleased() & (unsigned)mask) != 0;
}

bool CInput::IsKeyDoublePressed(int mask) const
{
    return m_pKeypad && (m_pKeypad->GetKeyDoublePressed() & (unsigned)mask) != 0;
}

int CInput::GetDirection(unsigned mask)
{
    // Diagonals first (by their own bit or their pair of orthogonal bits),
    // then the four orthogonal directions; the first match wins.
    if ((mask & KEY_UP_RIGHT) || ((mask & KEY_UP) && (mask & KEY_RIGHT)))
        return 2;
    if ((mask & KEY_DOWN_RIGHT) || ((mask & KEY_RIGHT) && (mask & KEY_DOWN)))
        return 6;
    if ((mask & KEY_DOWN_LEFT) || ((mask & KEY_DOWN) && (mask & KEY_LEFT)))
        return 10;
    if ((mask & KEY_UP_LEFT) || ((mask & KEY_LEFT) && (mask & KEY_UP)))
        return 14;
    if (mask & KEY_UP)
        return 0;
    if (mask & KEY_RIGHT)
        return 4;
    if (mask & KEY_DOWN)
        return 8;
    if (mask & KEY_LEFT)
        return 12;
    return -1;
}

int CInput::GetHoldDirection() const { return m_pKeypad ? GetDirection(m_pKeypad->GetKeyHeld()) : -1; }

int CInput::GetPressDirection() const { return m_pKeypad ? GetDirection(m_pKeypad->GetKeyDoublePressed()) : -1; }

int CInput::GetTwicePressDirection() const { return GetPressDirection(); }

int CInput::GetDribbleInputDir(uint16_t dir, uint16_t facing)
{
    int c = ((int)dir - (int)facing) % 16;
    if (c > 8)
        c -= 16;
    if (c < -7)
        c += 16;
    if (c >= -1 && c <= 1)
        return 0;
    if (c >= 2 && c <= 6)
        return 2;
    if (c >= -6 && c <= -2)
        return 1;
    return 3;
}

int CInput::GetDegree() const
{
    const int dir = GetHoldDirection();
    if (dir < 0)
        return -1;
    // Without the touch screen's stick option the stored stick angle is
    // the answer (the stick-mode option arrives with the touch controls).
    return m_nStickAngle;
}

void CInput::SetDegree(int angle) { m_nStickAngle = angle / 1024 * 1024; }

void CInput::SetAssociatePlayer(CPlayer* p)
{
    if (!p) {
        // The player's own hand-back (SetInputHandle) arrives with the
        // player code; the association is dropped here.
        m_pAssociatePlayer = nullptr;
        return;
    }
    if (m_pAssociatePlayer)
        return;
    m_pAssociatePlayer = p;
    m_bActive = 1;
    m_pPowerGuage->SetPower(0.0f);
}

int CInput::GetActionCache() const { return m_pKeypad ? (int16_t)m_pKeypad->GetLastActionKey() : -1; }

int CInput::GetDirectionCache() const { return m_pKeypad ? (int16_t)m_pKeypad->GetDirection() : -1; }

void CInput::ClearCache(int8_t action, int8_t direction)
{
    if (m_pKeypad)
        m_pKeypad->ClearCache(action == 1, direction == 1);
}

void CInput::UpdateInput()
{
    // Special moves need the player's states; they are recognised once the
    // player code reads this pad.
}
