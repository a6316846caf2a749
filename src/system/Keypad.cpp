// Key words of one player, double presses and the remembered direction.
#include "src/system/Keypad.h"

InputHooks g_inputHooks = {};

// Column 0 holds the key itself, and one turn takes 0x4 to 0x10. The direction keys must stay in
// the first eight rows, because UpdateOrientation turns only those.
const unsigned kInputMapingTable[12][4] = {
    {0x2, 0x80, 0x200, 0x8},         {0x4, 0x10, 0x100, 0x40},        {0x8, 0x2, 0x80, 0x200},
    {0x40, 0x4, 0x10, 0x100},        {0x200, 0x8, 0x2, 0x80},         {0x100, 0x40, 0x4, 0x10},
    {0x80, 0x200, 0x8, 0x2},         {0x10, 0x100, 0x40, 0x4},        {0x1000, 0x2000, 0x8000, 0x4000},
    {0x4000, 0x1000, 0x2000, 0x8000}, {0x8000, 0x4000, 0x1000, 0x2000}, {0x2000, 0x8000, 0x4000, 0x1000},
};

namespace {

// A second press counts up to 9 frames after the first: the opening frame does not count down, and
// the press is tested before the countdown.
const int kDoubleWindow = 9;
const int kDoubleHold = 20;
// The cap keeps the unsigned char counters from wrapping to a small value, which would look like a
// recent press.
const int kCounterMax = 128;
// Position i here belongs to m_ucPressCount[i], so the order ties the two arrays together.
const unsigned kCountedKeys[4] = {0x4, 0x10, 0x40, 0x100};
const int kGameStateMatch = 3;
const int kMatchStateOpenPlay = 1;
const int kMatchStatePenalty = 9;
const int kCamPlayModeFollow = 8;

int GameState(CGame* g) { return g_inputHooks.gameState ? g_inputHooks.gameState(g) : 0; }
bool MatchUnderMenu(CGame* g) { return g_inputHooks.matchUnderMenu && g_inputHooks.matchUnderMenu(g); }
int MatchState(CGame* g) { return g_inputHooks.matchState ? g_inputHooks.matchState(g) : -1; }

}  // namespace

int KeyToSector(unsigned key)
{
    switch (key) {
    case 0x4: return 0;
    case 0x8: return 2;
    case 0x40: return 4;
    case 0x200: return 6;
    case 0x100: return 8;
    case 0x80: return 10;
    case 0x10: return 12;
    case 0x2: return 14;
    default: return -1;
    }
}

CKeypad::CKeypad(CGame* game)
    : m_pGame(game),
      m_uiPrevKey(0),
      m_uiCurKey(0),
      m_uiDirectKey(0),
      m_uiPressed(0),
      m_uiReleased(0),
      m_uiDoubleCandidate(0),
      m_uiDoublePressed(0),
      m_nDoubleWindow(0),
      m_nDoubleHold(0),
      m_nLastAction(-1),
      m_nDirection(-1),
      m_ucPressCount{0, 0, 0, 0},
      m_uiBuildKey(0)
{
}

void CKeypad::UpdateCurrentKey()
{
    // The build word starts empty each frame, so a key that is not written again counts as
    // released.
    m_uiCurKey = m_uiBuildKey;
    m_uiBuildKey = 0;
}

void CKeypad::Update()
{
    m_uiPrevKey = m_uiCurKey;
    UpdateCurrentKey();
    // The turn comes before UpdateDoublePress, so the pressed and released words, the counters and
    // the direction all see turned keys. Without a camera hook there is no turn.
    if (GameState(m_pGame) == kGameStateMatch && !MatchUnderMenu(m_pGame) &&
        MatchState(m_pGame) != kMatchStatePenalty && g_inputHooks.cameraPlayMode &&
        g_inputHooks.cameraPlayMode(m_pGame) == kCamPlayModeFollow)
        UpdateFollowCamera();
    UpdateDoublePress();
}

void CKeypad::UpdateKeyStatusRemote(unsigned keys)
{
    // The peer's word is used as it arrives, without the follow-camera turn.
    m_uiPrevKey = m_uiCurKey;
    m_uiCurKey = keys;
    UpdateForRemote();
}

void CKeypad::UpdateForRemote()
{
    UpdateDoublePress();
}

// Pressed/released words, the double-press window and the cache.
void CKeypad::UpdateDoublePress()
{
    // The hold runs down before new presses are looked at, so a double press stays visible for 20
    // frames, its own included, and a fresh one gets the full time.
    if (m_nDoubleHold != 0)
        --m_nDoubleHold;
    if (m_nDoubleHold == 0)
        m_uiDoublePressed = 0;

    m_uiPressed = m_uiCurKey & ~m_uiPrevKey;
    m_uiReleased = m_uiPrevKey & ~m_uiCurKey;

    bool opened = false;
    if (m_uiPressed != 0) {
        // The whole pressed word must match: 0x4 followed by 0x4 with 0x800 in the same frame
        // opens a new window instead. A match leaves the old window running, so a third quick
        // press counts as double again.
        if (m_nDoubleWindow != 0 && m_uiPressed == m_uiDoubleCandidate) {
            m_uiDoublePressed = m_uiPressed;
            m_nDoubleHold = kDoubleHold;
        } else {
            m_uiDoubleCandidate = m_uiPressed;
            m_nDoubleWindow = kDoubleWindow;
            opened = true;
        }
    }
    if (!opened && m_nDoubleWindow != 0) {
        if (--m_nDoubleWindow == 0)
            m_uiDoubleCandidate = 0;
    }
    UpdateCache();
}

void CKeypad::UpdateCache()
{
    // Under a menu the last action, the counters and the direction stand still, so play resumes
    // with the values from before it.
    if (GameState(m_pGame) == kGameStateMatch && MatchUnderMenu(m_pGame))
        return;

    static const unsigned kActionOrder[5] = {0x400, 0x800, 0x10000, 0x20, 0x1};
    // The first match wins when several action keys go down in one frame: 0x400 with 0x800 records
    // 0x400.
    for (unsigned key : kActionOrder) {
        if (m_uiPressed & key) {
            m_nLastAction = static_cast<int>(key);
            break;
        }
    }

    for (int i = 0; i < 4; ++i) {
        if (m_uiPressed & kCountedKeys[i])
            m_ucPressCount[i] = 0;
        else if (m_ucPressCount[i] < kCounterMax)
            ++m_ucPressCount[i];
    }

    const unsigned k = m_uiCurKey;
    auto held = [k](unsigned key) { return (k & key) != 0; };
    // True for a key newly pressed in this frame or the two before, even if it has been let go
    // since.
    auto recent = [this](unsigned key) {
        for (int i = 0; i < 4; ++i)
            if (kCountedKeys[i] == key)
                return m_ucPressCount[i] <= 2;
        return false;
    };

    int dir;
    // Held diagonals come first, then a held key paired with a recent one, then single keys. If
    // 0x4 is held and 0x40 was tapped two frames ago, the direction is still 2, so a slightly
    // uneven diagonal is not lost. With no direction key the old direction stays.
    if ((held(0x4) && held(0x40)) || held(0x8))
        dir = 2;
    else if ((held(0x40) && held(0x100)) || held(0x200))
        dir = 6;
    else if ((held(0x100) && held(0x10)) || held(0x80))
        dir = 10;
    else if ((held(0x10) && held(0x4)) || held(0x2))
        dir = 14;
    else if ((held(0x4) && recent(0x40)) || (recent(0x4) && held(0x40)))
        dir = 2;
    else if ((held(0x100) && recent(0x40)) || (recent(0x100) && held(0x40)))
        dir = 6;
    else if ((held(0x100) && recent(0x10)) || (recent(0x100) && held(0x10)))
        dir = 10;
    else if ((held(0x4) && recent(0x10)) || (recent(0x4) && held(0x10)))
        dir = 14;
    else if (held(0x4))
        dir = 0;
    else if (held(0x40))
        dir = 4;
    else if (held(0x100))
        dir = 8;
    else if (held(0x10))
        dir = 12;
    else
        dir = m_nDirection;
    if (dir == -1)
        return;
    m_nDirection = dir;

    // Keep the pad's exact angle while it lies within one sector of the
    // remembered direction; otherwise point the pad at that sector.
    int angle = g_inputHooks.padGetDegree ? g_inputHooks.padGetDegree(m_pGame) : -1;
    if (angle >= 0) {
        // Adding half a sector rounds to the nearest of 16, and the mask wraps the top: 63500 +
        // 2048 = 65548, which shifts to 16 and becomes sector 0.
        int sector = ((angle + 2048) >> 12) & 15;
        // The difference is taken round the circle, so 15 means one sector the other way.
        // Direction 2 against sector 5 gives 13, and the pad is set to 2 * 4096 = 8192.
        int diff = (dir - sector) & 15;  // 0..15
        if (diff <= 1 || diff == 15)
            return;
    }
    if (g_inputHooks.padSetDegree)
        g_inputHooks.padSetDegree(m_pGame, dir * 4096);
}

void CKeypad::ClearCache(bool clearAction, bool clearDirection)
{
    if (clearAction)
        m_nLastAction = -1;
    if (clearDirection)
        m_nDirection = -1;
    int state = MatchState(m_pGame);
    // Only bit 0x200000 can outlive the clear, and only without a match state or in open play that
    // has lasted 2 frames with nobody on the ball. The hold counter is left alone, so a kept bit
    // still runs out.
    bool keepTap = state == -1 ||
                   (state == kMatchStateOpenPlay &&
                    (g_inputHooks.matchStateFrames ? g_inputHooks.matchStateFrames(m_pGame) : 0) >= 2 &&
                    !(g_inputHooks.ballHeld && g_inputHooks.ballHeld(m_pGame)));
    m_uiDoublePressed = keepTap ? (m_uiDoublePressed & 0x200000u) : 0;
}

namespace {

// Replaces every held key of the first `rows` table rows by its entry in
// `column`; the other bits stay.
unsigned TurnKeys(unsigned keys, int column, int rows)
{
    // The result is gathered in a separate word so that a turned key is not turned again by a
    // later row. For example 0x804 with column 1 drops 0x4, adds 0x10 and keeps 0x800, giving
    // 0x810.
    unsigned all = 0, turned = 0;
    for (int r = 0; r < rows; ++r) {
        all |= kInputMapingTable[r][0];
        if (keys & kInputMapingTable[r][0])
            turned |= kInputMapingTable[r][column];
    }
    return (keys & ~all) | turned;
}

}  // namespace

void CKeypad::UpdateFollowCamera()
{
    // The two sides turn opposite ways, three quarter turns against one.
    bool side = g_inputHooks.userTeamSide && g_inputHooks.userTeamSide(m_pGame);
    m_uiCurKey = TurnKeys(m_uiCurKey, side ? 3 : 1, 12);
}

void CKeypad::UpdateOrientation()
{
    int mode = g_inputHooks.displayMode ? g_inputHooks.displayMode(m_pGame) : 0;
    int column = mode == 2 ? 1 : mode == 4 ? 2 : mode == 8 ? 3 : 0;
    if (column == 0)
        return;
    m_uiCurKey = TurnKeys(m_uiCurKey, column, 8) & GKEY_DIRECTIONS;
}
