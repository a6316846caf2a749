// Developer overlay of the tuning variables: seven on-screen buttons to
// browse the groups, step the selected variable and watch the animations
// the controlled player plays. Acts only while both the visible and the
// activation flags are set.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"

// Runs the overlay once per frame in two halves: handleVars turns touches into changes,
// displayVars paints the result. Each Button derives its own state from the touchpad, and
// handleVars reads those states to move the selection, switch groups or step a value, reporting
// each step through varChangeCallback. Selection, scroll and group live in VarsManager and are
// shared by both halves. Everything outside is reached through the hooks, which start out null and
// are tested before use, so unset ones mean no drawing, no touches and no player. setupButtons has
// to run before handleVars can do anything.
VarsOverlayHooks g_varsOverlayHooks = {};
// Owned here: setupButtons fills the slots and freeButtons empties them, so the seven are either
// all present or all null.
Button* gVarButtons[kNbVarButtons] = {};
// Counts frames while "U" or "D" is held; one counter serves both and restarts at each new press.
int VarsManager::m_iRepeatCounter = 0;

namespace {

const int kButtonAlpha = 224;
const int kRepeatFrames = 15;
// Shared by the scrolling in handleVars and the drawing in displayVars, which have to agree or the
// selected line could leave the panel.
const int kVisibleLines = 10;
const int kDebugGroupLines = 14;
const int kListTop = 64;
const int kLineHeight = 14;
// Packed as alpha, red, green, blue: black at about half opacity.
const unsigned kPanelColour = 0x7F000000u;
const int kFont = 2;
const int kColourLabel = 0;
const int kColourSelected = 2;
const int kColourTitle = 5;
const int kHistoryX = 630;

struct ButtonDef {
    const char* label;
    int x, y, w, h;
};
// The order must match the VAR_BUTTON_ constants, which index the buttons made from this table.
// Positions are unscaled; draw multiplies them by the canvas scale. Neighbours keep a gap, L
// covering x 4 to 48 and R starting at 52, so one touch cannot press two.
const ButtonDef kButtons[kNbVarButtons] = {
    {"Debug", 806, 216, 48, 48}, {"L", 4, 4, 44, 44},   {"R", 52, 4, 44, 44},  {"U", 100, 4, 44, 44},
    {"D", 148, 4, 44, 44},       {"A", 196, 4, 44, 44}, {"B", 244, 4, 44, 44},
};

float Scale(CGame* g) { return g_varsOverlayHooks.canvasScale ? g_varsOverlayHooks.canvasScale(g) : 1.0f; }

void Fill(CGame* g, int x, int y, int w, int h, unsigned argb)
{
    if (g_varsOverlayHooks.fillRect)
        g_varsOverlayHooks.fillRect(g, x, y, w, h, argb);
}

void Text(CGame* g, int colour, const char* text, int x, int y, int anchor = 0)
{
    if (g_varsOverlayHooks.drawText)
        g_varsOverlayHooks.drawText(g, kFont, colour, text, x, y, anchor);
}

// A missing button reads as released, so callers need no null test.
int ButtonState(int i) { return gVarButtons[i] ? gVarButtons[i]->m_state : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Buttons

Button::Button(int x, int y, int width, int height, const char* label)
    : m_bVisible(false),
      m_pGame(nullptr),
      m_x(x), m_y(y), m_width(width), m_height(height),
      m_r(0), m_g(0), m_b(0),
      m_alpha(kButtonAlpha),
      m_pressedR(255), m_pressedG(128), m_pressedB(128),
      m_state(0),
      m_label(nullptr)
{
    // The label must not be null. It is copied with its terminator, so the caller's string need
    // not outlive the button.
    size_t n = std::strlen(label);
    m_label = new char[n + 1];
    std::memcpy(m_label, label, n + 1);
}

Button::~Button() { delete[] m_label; }

// Steps the state once per frame: 0 released, 1 pressed in this frame, 2 held. A touch kept inside
// for three frames gives 1, 2, 2. Calling it twice in a frame would swallow the press, because
// state 1 lasts for a single call.
void Button::update()
{
    // A hidden button keeps its old state, which is why the code that hides buttons also sets the
    // state to 0.
    if (!m_bVisible)
        return;
    // Must come before the touch test below; done after it, a fresh press would turn into 2 at
    // once and nobody would see the 1.
    if (m_state == 1)
        m_state = 2;
    CTouchpad* tp = g_varsOverlayHooks.touchpad ? g_varsOverlayHooks.touchpad(m_pGame) : nullptr;
    if (!tp || !tp->m_bPressed) {
        m_state = 0;
        return;
    }
    // Both edges count as inside. A finger that slides in from elsewhere presses the button too,
    // and one that slides out releases it.
    bool inside = tp->m_nX >= m_x && tp->m_nX <= m_x + m_width && tp->m_nY >= m_y && tp->m_nY <= m_y + m_height;
    if (!inside)
        m_state = 0;
    else if (m_state == 0)
        m_state = 1;
}

void Button::draw()
{
    if (!m_bVisible)
        return;
    float s = Scale(m_pGame);
    bool down = m_state != 0;
    // Masking each part to 8 bits keeps it out of its neighbour's place. With the constructor's
    // colours an idle button gives 0xE0000000 and a pressed one 0xE0FF8080.
    unsigned argb = (static_cast<unsigned>(m_alpha & 0xFF) << 24) |
                    (static_cast<unsigned>((down ? m_pressedR : m_r) & 0xFF) << 16) |
                    (static_cast<unsigned>((down ? m_pressedG : m_g) & 0xFF) << 8) |
                    static_cast<unsigned>((down ? m_pressedB : m_b) & 0xFF);
    Fill(m_pGame, static_cast<int>(m_x * s), static_cast<int>(m_y * s), static_cast<int>(m_width * s),
         static_cast<int>(m_height * s), argb);
    Text(m_pGame, kColourLabel, m_label, static_cast<int>((m_x + m_width / 2) * s),
         static_cast<int>((m_y + m_height / 2) * s), 1 | 2);
}

// Can be called again: existing buttons are kept and only tied to the new game. "Debug" keeps its
// visibility and state, while the other six are hidden and released.
void VarsManager::setupButtons(CGame* game)
{
    for (int i = 0; i < kNbVarButtons; ++i) {
        if (!gVarButtons[i]) {
            const ButtonDef& d = kButtons[i];
            gVarButtons[i] = new Button(d.x, d.y, d.w, d.h, d.label);
        }
        gVarButtons[i]->m_pGame = game;
        if (i != VAR_BUTTON_DEBUG) {
            gVarButtons[i]->m_bVisible = false;
            gVarButtons[i]->m_state = 0;
        }
    }
}

void VarsManager::freeButtons()
{
    // Taking the pointers by reference lets the slots themselves be cleared, so a later
    // setupButtons creates new buttons instead of using freed ones.
    for (Button*& b : gVarButtons) {
        delete b;
        b = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Input

void VarsManager::handleVars()
{
    m_bQuittingThisFrame = false;
    // With either flag off, the buttons are hidden and released and activation is dropped, so
    // making the overlay visible again does not by itself reactivate it.
    if (!(m_bVisible && m_bVarSettingIsActivated)) {
        for (Button* b : gVarButtons) {
            if (b) {
                b->m_bVisible = false;
                b->m_state = 0;
            }
        }
        m_bVarSettingIsActivated = false;
        return;
    }
    // Testing one slot is enough because the buttons are created and freed together; the loops
    // below use the others unchecked.
    if (!gVarButtons[VAR_BUTTON_DEBUG])
        return;

    gVarButtons[VAR_BUTTON_DEBUG]->m_bVisible = true;
    for (Button* b : gVarButtons)
        b->update();

    // Only state 1 counts, so holding the button does not toggle again. Activation is known to be
    // set here, so the press clears it and the other six are hidden and released in the same
    // frame.
    if (ButtonState(VAR_BUTTON_DEBUG) == 1) {
        m_bVarSettingIsActivated = !m_bVarSettingIsActivated;
        m_bQuittingThisFrame = true;
        for (int i = VAR_BUTTON_L; i < kNbVarButtons; ++i) {
            gVarButtons[i]->m_bVisible = m_bVarSettingIsActivated;
            gVarButtons[i]->m_state = 0;
        }
    }
    if (!m_bVarSettingIsActivated)
        return;

    const int group = m_iCurGroupID;
    const int count = getGroupVarCount(group);

    // "U" and "D" act when pressed, then every 15th frame while held.
    const int up = ButtonState(VAR_BUTTON_U), down = ButtonState(VAR_BUTTON_D);
    bool upActs = false, downActs = false;
    // The press itself acts and restarts the counter; after that, held frames 15, 30 and so on
    // act.
    if (up == 1 || down == 1) {
        m_iRepeatCounter = 0;
        upActs = up == 1;
        downActs = down == 1;
    } else if (up == 2 || down == 2) {
        if (++m_iRepeatCounter % kRepeatFrames == 0) {
            upActs = up == 2;
            downActs = down == 2;
        }
    }
    // "U" wins if both act in one frame.
    if (upActs)
        --m_iCurSelection;
    else if (downActs)
        ++m_iCurSelection;
    // The upper limit goes first: in an empty group count - 1 is -1, and the lower limit then
    // brings the selection back to 0.
    if (m_iCurSelection > count - 1)
        m_iCurSelection = count - 1;
    if (m_iCurSelection < 0)
        m_iCurSelection = 0;
    if (m_iCurSelection < m_iCurScroll)
        m_iCurScroll = m_iCurSelection;
    // Scrolls just far enough to make the selection the last visible line: selection 12 with
    // scroll 0 gives scroll 3, showing 3 to 12.
    if (m_iCurSelection >= m_iCurScroll + kVisibleLines)
        m_iCurScroll = m_iCurSelection - kVisibleLines + 1;

    // Comes after the clamping, which used the old group's count; starting at 0 keeps the
    // selection valid for the new group. The last group wraps round to the first.
    if (ButtonState(VAR_BUTTON_A) == 1) {
        m_iCurGroupID = (m_iCurGroupID + 1) % VAR_GRP_COUNT;
        m_iCurSelection = 0;
        m_iCurScroll = 0;
    }
    if (ButtonState(VAR_BUTTON_B) == 1)
        m_bContinuous = !m_bContinuous;

    // Asks for the count again because "A" may just have changed the group.
    if (getGroupVarCount(m_iCurGroupID) <= 0)
        return;
    const int index = getGroupFirstVar(m_iCurGroupID) + m_iCurSelection;
    if (index < 0 || index >= kNbVars)
        return;
    // Continuous mode steps on every frame the button is down, without the delay of "U" and "D";
    // step mode acts once per press.
    auto acts = [](int state) { return m_bContinuous ? state != 0 : state == 1; };
    TuningVar& v = m_Vars[index];
    const int old = v.value;
    if (acts(ButtonState(VAR_BUTTON_L))) {
        // Both limits are applied, so a value that starts out of range is pulled in as well: 250
        // with step 5 and maximum 100 becomes 100. The difference is formed before clamping and
        // has to fit an int.
        int n = v.value - v.step;
        if (n < v.min)
            n = v.min;
        if (n > v.max)
            n = v.max;
        v.value = n;
    } else if (acts(ButtonState(VAR_BUTTON_R))) {
        int n = v.value + v.step;
        if (n > v.max)
            n = v.max;
        if (n < v.min)
            n = v.min;
        v.value = n;
    } else {
        return;
    }
    // Also called when the value was already at its limit and did not change; old then equals the
    // current value.
    varChangeCallback(index, old);
}

// ---------------------------------------------------------------------------
// Drawing

void VarsManager::displayVars()
{
    for (Button* b : gVarButtons)
        if (b)
            b->draw();

    if (m_bVarSettingIsActivated) {
        const float s = Scale(m_pGame);
        const int group = m_iCurGroupID;
        const bool debugGroup = group == VAR_GRP_DEBUG;
        // The debug group shows 14 lines, but handleVars still scrolls by ten, so its selection
        // stays within the first ten.
        const int lines = debugGroup ? kDebugGroupLines : kVisibleLines;
        Fill(m_pGame, 0, static_cast<int>(kListTop * s) - 4, static_cast<int>(148 * s),
             8 + static_cast<int>((lines + 1) * kLineHeight * s), kPanelColour);

        char line[160];
        const char* groupName = (group >= 0 && group < VAR_GRP_COUNT) ? gVarsGroupNames[group] : "";
        snprintf(line, sizeof(line), "%02d/%02d %s (%s)", group + 1, static_cast<int>(VAR_GRP_COUNT), groupName,
                 m_bContinuous ? "cont" : "step");
        Text(m_pGame, kColourTitle, line, 0, kListTop);

        const int first = getGroupFirstVar(group);
        const int count = getGroupVarCount(group);
        for (int k = 0; k < lines; ++k) {
            int pos = m_iCurScroll + k;
            // Ends the list at the group's last variable, so a short group leaves the lower lines
            // empty.
            if (pos < 0 || pos >= count || first + pos >= kNbVars)
                break;
            const TuningVar& v = m_Vars[first + pos];
            bool selected = pos == m_iCurSelection;
            snprintf(line, sizeof(line), selected ? ">%s %d" : "%s %d", v.name ? v.name : "", v.value);
            // The title takes the first line, hence k + 1: the first variable is drawn at 64 + 14
            // = 78.
            Text(m_pGame, selected ? kColourSelected : kColourLabel, line, 0, kListTop + (k + 1) * kLineHeight);
        }
    }
    // Called even when not activated, because the animation history depends on visibility alone.
    extraDisplays(m_bVarSettingIsActivated);
}

void VarsManager::extraDisplays(bool activated)
{
    const int group = m_iCurGroupID;
    if (group < VAR_GRP_ANIMS || group > VAR_GRP_ACCELERATION)
        return;  // also groups 9, 10, 13, 14 and 15
    drawAnimHistory();
    CPlayer* player = getCurrentPlayer();
    if (m_bVisible && player) {
        char text[160];
        float speed = g_varsOverlayHooks.debugMoveSpeed ? g_varsOverlayHooks.debugMoveSpeed() : 0.0f;
        snprintf(text, sizeof(text), "D=%d S=%d T=%d A=%d\nxcurSpd=%.2f", getStatValue(player, 11),
                 getStatValue(player, 2), getStatValue(player, 3), getStatValue(player, 12), speed);
        Text(m_pGame, kColourSelected, text, kHistoryX, 140);
    }
    if (group == VAR_GRP_ANIMS && activated)
        drawCurrentAnmIDInfo();
}

void VarsManager::drawAnimHistory()
{
    if (!m_bVisible)
        return;
    const float s = Scale(m_pGame);
    // The height of 140 fits ten lines of 14, and 630 + 224 = 854 is also where the "Debug" button
    // ends.
    Fill(m_pGame, static_cast<int>(kHistoryX * s), 0, static_cast<int>(224 * s), static_cast<int>(140 * s),
         kPanelColour);
    // Newest on line 9, each older one a line higher.
    for (int line = 0; line < kAnimHistorySize; ++line) {
        int entry = (m_animHistoryCur + 1 + line) % kAnimHistorySize;
        if (m_animHistory[entry])
            Text(m_pGame, kColourLabel, m_animHistory[entry], kHistoryX, line * kLineHeight);
    }
}

void VarsManager::drawCurrentAnmIDInfo()
{
    CPlayer* player = getCurrentPlayer();
    if (!player)
        return;
    char text[160];
    int stat = m_Vars[VAR_ANIM_STAT_ID].value;
    // A number outside the table gets an empty name instead of reading past its end.
    const char* statName = (stat >= 0 && stat < kNbStats) ? gStatNames[stat] : "";
    snprintf(text, sizeof(text), "%s -> %d", statName, getStatValue(player, stat));
    Text(m_pGame, kColourTitle, text, 0, kListTop + 9 * kLineHeight);

    int anim = m_Vars[VAR_ANIM_ID].value;
    const char* src = g_varsOverlayHooks.actionName ? g_varsOverlayHooks.actionName(anim) : nullptr;
    char name[kAnimNameSize];
    formatAnimName(src ? src : "", name);
    snprintf(text, sizeof(text), "%s, %d%%", name,
             static_cast<int>(getAnimSpeedCoef(static_cast<unsigned>(anim), player)));
    Text(m_pGame, kColourTitle, text, 0, kListTop + 10 * kLineHeight);
}

void VarsManager::drawPhysicInfo() {}

// Copies at most kAnimNameSize - 1 characters, cuts the last five and lowers the rest:
// "KICK_LEFT.ANIM" becomes "kick_left". dst must hold kAnimNameSize bytes. A source under five
// characters, or null, logs a message and is kept whole.
void VarsManager::formatAnimName(const char* src, char* dst)
{
    snprintf(dst, kAnimNameSize, "%s", src ? src : "");
    size_t n = std::strlen(dst);
    if (n < 5) {
        printf("assert failed: strlen(dst)>=5\n");
    } else {
        dst[n - 5] = '\0';
    }
    for (char* c = dst; *c; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

// ---------------------------------------------------------------------------
// Players and the animation history

CPlayer* VarsManager::getCurrentPlayer()
{
    // No player is looked up until the match is ready. After that the pad's player comes first and
    // the ball holder is the fallback.
    if (!m_pGame || !g_varsOverlayHooks.matchReady || !g_varsOverlayHooks.matchReady(m_pGame))
        return nullptr;
    CPlayer* p = g_varsOverlayHooks.padControlledPlayer ? g_varsOverlayHooks.padControlledPlayer(m_pGame) : nullptr;
    if (p)
        return p;
    return g_varsOverlayHooks.ballHolder ? g_varsOverlayHooks.ballHolder(m_pGame) : nullptr;
}

// Reverses the preference of getCurrentPlayer: the ball holder first, then the controlled player.
CPlayer* VarsManager::getBallOwner()
{
    CPlayer* p = nullptr;
    if (m_pGame && g_varsOverlayHooks.matchReady && g_varsOverlayHooks.matchReady(m_pGame) &&
        g_varsOverlayHooks.ballHolder)
        p = g_varsOverlayHooks.ballHolder(m_pGame);
    return p ? p : getCurrentPlayer();
}

void VarsManager::pushAnimInHistory(int action, CPlayer* player)
{
    m_animHistoryCur = (m_animHistoryCur + 1) % kAnimHistorySize;
    if (!(m_animHistoryCur < kAnimHistorySize)) {
        printf("assert failed: m_animHistoryCur<(10)\n");
        m_animHistoryCur = 0;
    }
    // The ring owns its strings, so the oldest is freed before its slot is reused. Clearing the
    // pointer matters because the early return below would otherwise leave it pointing at freed
    // memory.
    delete[] m_animHistory[m_animHistoryCur];
    m_animHistory[m_animHistoryCur] = nullptr;

    const char* src = g_varsOverlayHooks.actionName ? g_varsOverlayHooks.actionName(action) : nullptr;
    char name[kAnimNameSize];
    formatAnimName(src ? src : "", name);
    // The 16 extra bytes hold the brackets, the percent sign, the longest 32-bit number and the
    // terminator, so nothing is cut off.
    char text[kAnimNameSize + 16];
    int len = snprintf(text, sizeof(text), "%s (%03d%%)", name,
                       static_cast<int>(getAnimSpeedCoef(static_cast<unsigned>(action), player)));
    if (len < 0)
        return;
    // The first three characters give way to the action number.
    char number[16];
    snprintf(number, sizeof(number), "%03d", action);
    // Action 57 named "kick_left" at 95 percent ends up as "057k_left (095%)".
    for (int i = 0; i < 3 && text[i] && number[i]; ++i)
        text[i] = number[i];

    size_t n = std::strlen(text);
    m_animHistory[m_animHistoryCur] = new char[n + 1];
    std::memcpy(m_animHistory[m_animHistoryCur], text, n + 1);
}
