/*
 * Gives one user's keypad to the match as key tests, direction codes and special moves. The key
 * queries read the keypad's current words and answer false or -1 without a keypad. UpdateInput
 * builds on them once per frame: it either starts a move or carries on the running one, with
 * m_nSpecialMove telling which. The pad also ties the user to one player at a time, and the power
 * gauge finds its player through that link.
 */
#include "src/game/ai/match/input/Input.h"

#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/Keypad.h"
#include "src/system/TouchScreen.h"

namespace {

enum {
    kStickModePad = 0,  // fixed eight-way pad: the held direction gives the angle
};

// The states in which a controlled ball owner can start or run a special move.
bool IsSpecialMoveState(int state)
{
    switch (state) {
    case PLAYER_STATE_WAIT:
    case PLAYER_STATE_TRAP:
    case PLAYER_STATE_INERTIA:
    case PLAYER_STATE_TURNONWITHBALL:
    case PLAYER_STATE_RUNTOWITHBALL:
    case PLAYER_STATE_DRIBBLESIDE:
    case PLAYER_STATE_SPECIALDRIBBLE:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The gauge belongs to this pad, while the keypad is only borrowed from the host and is not
// deleted here. The gauge keeps a pointer back to the pad, which is one reason the pad cannot be
// copied.
CInput::CInput(CInputManager* manager, int inputType, int userIndex, int side)
    : m_nSpecialMove(SPECIAL_MOVE_NONE), m_nSpecialMoveDir(-1), m_bDoubleTap(0), m_nSpecialMoveClass(0),
      m_nSideChange(0), m_nSpecialMoveFrames(0), m_pAssociatePlayer(nullptr),
      m_pPowerGuage(std::make_unique<CActionPowerGuage>()), m_pKeypad(nullptr), m_bActive(0), m_nUserIndex(userIndex),
      m_nSide(side), m_nInputType(inputType), m_pInputManager(manager), m_nLastHoldDir(-1), m_nHoldTime(0),
      m_nMovePhase(0), m_nStickAngle(-1)
{
    // The local user (index 0) reads the first keypad; a remote user the
    // keypad of his AID.
    m_pKeypad = MatchHost()->GetKeypad(userIndex);
    m_pPowerGuage->Initialize(this);
}

CInput::~CInput() {}

// The mask covers the low 20 bits, so pause, sprint, the pass tap and the shoot feint do not count
// as a key here.
bool CInput::IsAnyKeyPressed() const { return m_pKeypad && (m_pKeypad->GetKeyPressed() & KEY_ANY_MASK) != 0; }

bool CInput::IsAnyKeyHold() const { return m_pKeypad && (m_pKeypad->GetKeyHeld() & KEY_ANY_MASK) != 0; }

// One matching bit is enough: a mask that joins several keys asks whether at least one of them is
// pressed, not all.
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

// Codes run clockwise from up in steps of 22.5 degrees, and keys reach only the even ones. Up and
// right together give 2. Opposite keys do not cancel: up with down gives 0, and left with right
// gives 4.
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

// Reads the double-pressed keys, not the newly pressed ones, so a single tap gives -1.
int CInput::GetPressDirection() const { return m_pKeypad ? GetDirection(m_pKeypad->GetKeyDoublePressed()) : -1; }

int CInput::GetTwicePressDirection() const { return GetPressDirection(); }

int CInput::GetDribbleInputDir(uint16_t dir, uint16_t facing)
{
    // The remainder keeps its sign in C++, so both ends need wrapping to reach -7..8. Direction 14
    // with facing 2 gives 12, then -4, which is left; direction 2 with facing 14 gives -12, then
    // 4, which is right. What remains, 7, 8 and -7, is behind.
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
    // The held direction is checked first, so a stored stick angle is not reported while no
    // direction key is down.
    const int dir = GetHoldDirection();
    if (dir < 0)
        return -1;
    // The fixed eight-way pad points exactly along the held direction; the
    // floating stick (or no touch screen at all) keeps its own angle.
    CTouchScreen* ts = MatchHost()->GetTouchScreen();
    if (ts && ts->m_nControlScheme == kStickModePad)
        return CVectorHelper::DegreeFromDir(dir);
    return m_nStickAngle;
}

void CInput::SetDegree(int angle) { m_nStickAngle = angle / 1024 * 1024; }

void CInput::SetAssociatePlayer(CPlayer* p)
{
    if (!p) {
        if (CPlayer* old = m_pAssociatePlayer) {
            // The player hands himself back to the computer; he may drop the
            // association himself on the way.
            old->SetInputHandle(nullptr);
            if (m_pAssociatePlayer == old)
                m_pAssociatePlayer = nullptr;
        }
        return;
    }
    // A pad that already has a player ignores a new one; to switch, call this with null first and
    // then with the new player. The null call leaves m_bActive set.
    if (m_pAssociatePlayer)
        return;
    m_pAssociatePlayer = p;
    m_bActive = 1;
    // Only the power is reset here; a kind or flag still in the gauge is not touched.
    m_pPowerGuage->SetPower(0.0f);
    IMatchHost* host = MatchHost();
    if (host->HasMultiPlayerManager()) {
        host->SetMultiPlayerInfoNumber(m_nUserIndex, p->m_nSlot);
        host->SendPlayerSwitchInfo();
    }
}

void CInput::ModifyTeamID(int side)
{
    m_nSide = side;
    IMatchHost* host = MatchHost();
    if (host->HasMultiPlayerManager())
        host->SetMultiPlayerInfoSide(m_nUserIndex, side);
}

// The cast to 16 bits turns a stored 0xFFFF into -1, the same answer as for a missing keypad.
int CInput::GetActionCache() const { return m_pKeypad ? (int16_t)m_pKeypad->GetLastActionKey() : -1; }

int CInput::GetDirectionCache() const { return m_pKeypad ? (int16_t)m_pKeypad->GetDirection() : -1; }

void CInput::ClearCache(int8_t action, int8_t direction)
{
    if (m_pKeypad)
        m_pKeypad->ClearCache(action == 1, direction == 1);
}

bool CInput::ReceiveRemoteKeys(unsigned keys)
{
    if (!m_pKeypad)
        return false;
    // One bad bit rejects the whole word: 0x40001 carries the pass bit, but 0x40000 lies outside
    // the mask. The keypad is still updated, with the keys it already holds, so the frame is not
    // skipped.
    const bool valid = IsValidKeyWord(keys);
    m_pKeypad->UpdateKeyStatusRemote(valid ? keys : m_pKeypad->GetKeyHeld());
    return valid;
}

void CInput::UpdateInput()
{
    CPlayer* p = m_pAssociatePlayer;
    if (!p || !p->m_pShare)
        return;
    const _TeamShareStatus* share = p->m_pShare;
    // Leaving here freezes the move: its code, counters and the dribble delay keep their values
    // until the player owns the ball again in a fitting state.
    if (share->m_pBallOwner != p || share->m_eMatchState != MATCH_STATE_NORMAL || !IsSpecialMoveState(p->m_Move.m_nState))
        return;
    const int facing = p->m_Move.m_nDir & 15;
    _PlayerMove& mv = p->m_Move;

    if (m_nSpecialMove == SPECIAL_MOVE_NONE) {
        // How long the same direction has been held.
        const int h = GetHoldDirection();
        // Letting go clears the time but not the remembered direction. The first frame of a new
        // direction counts as 0, and the tick time is added from the next frame on.
        if (h == -1) {
            m_nHoldTime = 0;
        } else if (h != m_nLastHoldDir) {
            m_nHoldTime = 0;
            m_nLastHoldDir = h;
        } else {
            m_nHoldTime += MatchHost()->GetTickTimeOffset(false);
        }

        // The wanted direction: the held one when it is the facing, else the
        // double-pressed one, else straight on.
        int d, e;
        // d may stay -1 to say that no direction was asked for, while e falls back to the facing.
        // Facing 4 with 8 held and nothing double-pressed gives d = -1 and e = 4, which counts as
        // ahead.
        if (h != -1 && h == facing) {
            d = e = h;
        } else {
            d = GetPressDirection();
            e = d == -1 ? facing : d;
        }
        const int c = GetDribbleInputDir((uint16_t)e, (uint16_t)facing);

        // Later starts overwrite earlier ones in the same frame.
        if (IsKeyHold(KEY_SCREEN_HOLD) && c == DRIBBLE_DIR_AHEAD && mv.m_bSpecialDribbleHeld &&
            mv.m_nSpecialDribbleDelay == 0) {
            m_nSpecialMove = SPECIAL_MOVE_HOLD;
            m_nSpecialMoveDir = (int16_t)e;
        }
        // The test above repeats a hold whose flag is already set, whatever the dribble count.
        // This one begins a hold, needs a count of at most 1, and sets that flag.
        if (c == DRIBBLE_DIR_AHEAD &&
            (IsKeyHold(KEY_SCREEN_HOLD) || (IsKeyReleased(KEY_SCREEN_HOLD) && mv.m_nSpecialDribbleCount == 0)) &&
            mv.m_nSpecialDribbleCount <= 1 && mv.m_nSpecialDribbleDelay == 0) {
            m_nSpecialMove = SPECIAL_MOVE_HOLD;
            m_nSpecialMoveDir = (int16_t)e;
            mv.m_bSpecialDribbleHeld = 1;
        }
        if (IsKeyHold(KEY_SCREEN_SWIPE)) {
            m_nSpecialMove = SPECIAL_MOVE_SWIPE;
            m_nSpecialMoveDir = -1;
            m_nSideChange = 1;
            m_nSpecialMoveFrames = 0;
            m_nSpecialMoveClass = DRIBBLE_DIR_AHEAD;
            m_bDoubleTap = 0;
        }
        if (IsKeyDoublePressed(KEY_SCREEN_TAP)) {
            m_nSpecialMove = SPECIAL_MOVE_DOUBLE_TAP;
            m_nSpecialMoveDir = (int16_t)d;
            m_nSpecialMoveFrames = 0;
            m_nSideChange = 1;
            m_bDoubleTap = 1;
            // The class is kept so that later frames can tell when the user swings to the opposite
            // side.
            m_nSpecialMoveClass = GetDribbleInputDir((uint16_t)d, (uint16_t)facing);
        }
    } else {
        // While the phase stays 1 with the hold key up, the counter returns to 0 each frame, so
        // the frame limit below cannot end a double-tap move; a kick or a turn still can.
        if (m_nMovePhase == 1 && !IsKeyHold(KEY_SCREEN_HOLD) && m_nSpecialMove == SPECIAL_MOVE_DOUBLE_TAP) {
            m_nSideChange = 1;
            m_nSpecialMoveFrames = 0;
            m_bDoubleTap = 0;
        }
        if (IsKeyHold(KEY_SCREEN_HOLD)) {
            int pd = GetPressDirection();
            // A hold move without a double-pressed direction goes straight on, so it does not take
            // the run-out path below.
            if (m_nSpecialMove == SPECIAL_MOVE_HOLD && pd == -1)
                pd = facing;
            if (pd == -1) {
                // Held without a direction: the move runs out after a few
                // frames, and nothing else happens in this frame.
                if (m_nSpecialMoveFrames > kSpecialMoveNoDirFrames)
                    m_nSpecialMove = SPECIAL_MOVE_NONE;
                ++m_nSpecialMoveFrames;
                return;
            } else {
                const int g = GetDribbleInputDir((uint16_t)pd, (uint16_t)facing);
                // Only a swing from left to right or back raises the side change; ahead, behind or
                // the same side just lets the counter run.
                if (m_nSpecialMove == SPECIAL_MOVE_DOUBLE_TAP && m_bDoubleTap &&
                    ((g == DRIBBLE_DIR_RIGHT && m_nSpecialMoveClass == DRIBBLE_DIR_LEFT) ||
                     (g == DRIBBLE_DIR_LEFT && m_nSpecialMoveClass == DRIBBLE_DIR_RIGHT)))
                    m_nSideChange = 1;
                ++m_nSpecialMoveFrames;
            }
        } else if (IsKeyHold(KEY_SCREEN_SWIPE)) {
            // Holding the swipe starts the move again every frame.
            m_nMovePhase = 0;
            m_nSpecialMoveDir = -1;
            m_nSpecialMoveClass = DRIBBLE_DIR_AHEAD;
            m_nSideChange = 1;
            m_bDoubleTap = 0;
            m_nSpecialMove = SPECIAL_MOVE_SWIPE;
            m_nSpecialMoveFrames = 0;
        } else {
            const bool kick = IsKeyPressed(KEY_LONG_PASS | KEY_PASS | KEY_SHOOT);
            if (m_nSpecialMove == SPECIAL_MOVE_DOUBLE_TAP) {
                const int h = GetHoldDirection();
                const int diff = h == -1 ? 0 : CVectorHelper::DirDiff(facing, h);
                // Two to six steps are 45 to 135 degrees off the facing. Smaller differences and a
                // near reversal do not end the move.
                const bool turned = (diff >= 2 && diff <= 6) || (diff <= -2 && diff >= -6);
                if (kick || turned)
                    m_nSpecialMove = SPECIAL_MOVE_NONE;
            } else if (kick) {
                m_nSpecialMove = SPECIAL_MOVE_NONE;
            }
            ++m_nSpecialMoveFrames;
            // Counted before the test, so a move whose counter starts at 0 ends on its thirtieth
            // frame. Frames spent with the hold key down share this counter.
            if (m_nSpecialMoveFrames > kSpecialMoveFrames)
                m_nSpecialMove = SPECIAL_MOVE_NONE;
        }
    }

    // Counted down after the start tests, so a delay of 1 still blocks a hold in this frame and
    // allows it in the next.
    if (mv.m_nSpecialDribbleDelay != 0)
        --mv.m_nSpecialDribbleDelay;
    // Comes last on purpose: a hold begun above on the very frame its key is released keeps its
    // move code but loses the held flag again.
    if (IsKeyReleased(KEY_SCREEN_TAP | KEY_SCREEN_HOLD | KEY_SCREEN_SWIPE) && m_nSpecialMove != SPECIAL_MOVE_DOUBLE_TAP)
        mv.m_bSpecialDribbleHeld = 0;
}
