// Touch controls of the match: regions, gestures, the stick and its
// direction map, buttons, blank area, accelerometer gestures.
#include "src/system/TouchScreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/m3d/FxMath.h"
#include "src/system/Keypad.h"
#include "src/system/Stream.h"
#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"

// Touch positions are sorted into these rectangles in index order and the first match wins, so the
// full-screen entry 9 catches only what entries 0 to 8 leave. The touch callbacks store each
// finger in the slot with the same index; once per frame Update turns those slots into keypad
// bits. Entry 10 is not searched by GetTouchType.
short TouchRegiion[11][4] = {
    {0, 0, 52, 52},       {0, 0, 40, 70},       {175, 0, 370, 40},    {0, 0, 432, 480},
    {511, 344, 690, 480}, {691, 344, 854, 473}, {691, 344, 847, 473}, {650, 0, 750, 60},
    {750, 0, 850, 60},    {0, 0, 854, 480},     {270, 210, 854, 480},
};

// Indexed by the direction-map values 0 to 7. Value 8 means no direction and has no entry, so
// PressSlotKey checks the range before reading.
const unsigned g_KeyMaps[8] = {0x2, 0x4, 0x8, 0x40, 0x200, 0x100, 0x80, 0x10};

int g_mouseX = 0;
int g_mouseY = 0;
// Entry e belongs to the finger whose id is in m_multiMap[e], so both arrays must be written with
// the index that the two-finger map returns.
int g_touchX[2] = {0, 0};
int g_touchY[2] = {0, 0};
bool g_bMousePressed = false;
bool g_bMousePressedMulti = false;
int curCoachStatus = 0;

namespace {

// Tuning variables read here.
enum {
    VAR_TEST_BUTTON = 300,
    VAR_BUTTON_LPASS_OFFY = 301,
    VAR_SPRINT_DOUBLE_CLICK_DELAY = 302,
    VAR_DIR_UPDATE_DELAY = 322,
    VAR_DEAD_ZONE_RADIUS = 323,
    VAR_SPRINT_RADIUS = 324,
    VAR_FLOAT_LIMIT_LEFT = 325,
    VAR_FLOAT_LIMIT_RIGHT = 326,
    VAR_FLOAT_LIMIT_TOP = 327,
    VAR_FLOAT_LIMIT_BOTTOM = 328,
    VAR_FLOAT_MARGIN_X = 329,
    VAR_FLOAT_MARGIN_Y = 330,
};

// Reads the table on each call, so a changed tuning value takes effect at the next touch or frame
// without a reload.
int Var(int i) { return VarsManager::m_Vars[i].value; }

const int kGameStateMatch = 3;
const int kMatchStateCorner = 6;
const int kKnobMax = 85;
const int kKnobMin = 30;
const int kTapMaxFrames = 19;
const int kHoldFrames = 6;
const int kBHoldFrames = 7;
const int kShakeDeviation = 8400;
const int kFastRunDelay = 20;
const int kTiltThreshold = 43;
const int kMapProjectCentre = 73;
const int kMapProjectRadius = 90;

// The stick's resting centres (u, v).
const int kAnalogueCentreU = -37, kAnalogueCentreV = 123;
const int kPadCentreU = -43, kPadCentreV = 127;
const int kFixedStickU = -57, kFixedStickV = 133;

// Training panel over the blank area during training matches.
const int kPanelX0 = 99, kPanelX1 = 396, kPanelY0 = 28, kPanelY1 = 189;

// Without the hook the state is 0, which never equals kGameStateMatch, so TouchBegan then leaves
// the stick centre alone.
int GameState(CGame* g) { return g_inputHooks.gameState ? g_inputHooks.gameState(g) : 0; }

bool InRegion(int r, int x, int y)
{
    const short* b = TouchRegiion[r];
    return x >= b[0] && x <= b[2] && y >= b[1] && y <= b[3];
}

bool InPanel(int x, int y) { return x >= kPanelX0 && x <= kPanelX1 && y >= kPanelY0 && y <= kPanelY1; }

int PointX(const TouchPoint& p) { return p.v; }
// Undoes the rotation of the touch coordinates: the point u = -57, v = 133 lies at x = 133, y =
// 377.
int PointY(const TouchPoint& p) { return 320 - p.u; }

bool CvCRegionsActive(CGame* g)
{
    // With no game or no hook the speed regions count as active.
    if (!g || !g_inputHooks.cvcSpeedRegionsActive)
        return true;
    return g_inputHooks.cvcSpeedRegionsActive(g);
}

int ISqrt(long long v)
{
    if (v <= 0)
        return 0;
    // The double result may be off by one for large values, so the two loops correct it to the
    // exact floor, for example 8100 gives 90 and 8099 gives 89.
    long long r = static_cast<long long>(std::sqrt(static_cast<double>(v)));
    while (r * r > v)
        --r;
    while ((r + 1) * (r + 1) <= v)
        ++r;
    return static_cast<int>(r);
}

// Angle of the offset (dx right, dy down), 16 bits a turn: 0 up, 0x4000 right.
int DegreeFromOffset(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    // The mask folds the difference into one turn, so a result of 65536 would come back as 0.
    return (32768 - FX_Atan2Idx(dx, dy)) & 0xFFFF;
}

// Builds the value from single bytes, so it needs no alignment and does not depend on the byte
// order of the machine.
uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

CTouchScreen::CTouchScreen(CGame* game, CKeypad* keypad)
    : m_nAccelDeviation(0),
      m_nCenterU(0), m_nCenterV(0),
      m_nTouchStartU(0), m_nTouchStartV(0),
      m_nKnobU(0), m_nKnobV(0),
      m_nControlScheme(1),
      m_bFastRun(false),
      m_bSprint(false),
      m_nFastRunCounter(20),
      m_pGame(game),
      m_pKeypad(keypad),
      m_uiFrame(0),
      m_slots{},
      m_nLastStickDir(255),
      m_uiStickBeginFrame(0),
      m_uiStickEndFrame(0),
      m_mapSide(0),
      m_accX(0), m_accY(0), m_accZ(0),
      m_refX(0), m_refY(0), m_refZ(0),
      m_nAccelRate(1),
      m_bAccelOption(false),
      m_bFloatingStick(false),
      m_bTouchStarted(false),
      m_bBlankHold(false),
      m_smoothX(0), m_smoothY(0), m_smoothZ(0),
      m_nDirWait(0),
      m_nCurDir(8),
      m_bSprintStarted(false),
      m_multiMap{0, 0},
      m_bAccelRunning(false),
      m_pTouchpad(nullptr)
{
    // Without a usable map m_mapSide stays 0. ParseDirection then takes its off-map branch with
    // m_nCurDir still 8, so the stick presses no direction key until LoadDirectionMap succeeds.
    CMemoryStream stream("DirMap.gtx");
    int length = stream.GetLength();
    if (length > 0) {
        // The map copies what it keeps out of the stream's own buffer.
        if (!LoadDirectionMap(stream.GetBuffer(), static_cast<size_t>(length)))
            printf("DirMap.gtx: not a square paletted image\n");
    } else {
        printf("DirMap.gtx: missing\n");
    }
}

CTouchScreen::~CTouchScreen() {}

// Header (format, type, width, height, palette count, unused), palettes of
// 256 RGB565 entries, then width x height index bytes from the top row.
bool CTouchScreen::LoadDirectionMap(const uint8_t* data, size_t size)
{
    // The old map is dropped before any check, so each failing return leaves HasDirectionMap
    // false.
    m_mapSide = 0;
    m_map.clear();
    if (!data || size < 12)
        return false;
    unsigned width = Rd16(data + 4);
    unsigned height = Rd16(data + 6);
    unsigned palettes = Rd16(data + 8);
    if (width == 0 || width != height || width > 4096)
        return false;
    // The palettes are skipped, since only the index bytes matter here. A 100 x 100 image with one
    // palette has its pixels at 12 + 512 = 524 and needs at least 10524 bytes.
    uint64_t offset = 12 + static_cast<uint64_t>(palettes) * 512;
    uint64_t pixels = static_cast<uint64_t>(width) * height;
    // Testing offset against size first keeps the unsigned subtraction from wrapping around.
    if (offset > size || size - offset < pixels)
        return false;
    m_map.assign(data + offset, data + offset + pixels);
    m_mapSide = static_cast<int>(width);
    return true;
}

// ---------------------------------------------------------------------------
// Touch classification

int CTouchScreen::GetTouchType(const TouchPoint& point)
{
    int x = PointX(point), y = PointY(point);
    for (int r = 0; r < 10; ++r) {
        if (!InRegion(r, x, y))
            continue;
        // While the speed regions are off, a point inside them counts as blank area, except where
        // it also lies in the B region; there it gets no slot at all.
        if ((r == TOUCH_CVC_SLOW || r == TOUCH_CVC_FAST) && !CvCRegionsActive(m_pGame))
            return InRegion(TOUCH_B, x, y) ? TOUCH_NONE : TOUCH_BLANK;
        return r;
    }
    return TOUCH_NONE;
}

int CTouchScreen::SlotOfId(int id) const
{
    // Id 0 marks a free slot, so searching for it would match the first unused one.
    if (id == 0)
        return TOUCH_NONE;
    for (int t = 0; t < 10; ++t)
        if (m_slots[t].id == static_cast<unsigned>(id))
            return t;
    return TOUCH_NONE;
}

int CTouchScreen::GetTouchType(int id)
{
    // Goes by the slot the finger holds, not by where it is now. A touch that began on a speed
    // region is reported as blank once those regions are switched off.
    int t = SlotOfId(id);
    if ((t == TOUCH_CVC_SLOW || t == TOUCH_CVC_FAST) && !CvCRegionsActive(m_pGame))
        return TOUCH_BLANK;
    return t;
}

int CTouchScreen::GetState(TouchStatus& slot, TOUCH_TYPE type)
{
    int du = slot.cur.u - slot.start.u;  // positive moving up
    int dv = slot.cur.v - slot.start.v;  // positive moving right
    int d2 = du * du + dv * dv;
    bool inOwn = type >= 0 && type < TOUCH_NONE && InRegion(type, PointX(slot.cur), PointY(slot.cur));
    // Squared distances: a finger still inside its own region may drift 20 pixels and remain a
    // tap, outside it only 5. A move of 12 right and 9 down (225) is a tap inside the region and a
    // right swipe outside.
    if (d2 <= (inOwn ? 400 : 25))
        return GESTURE_TAP;
    // The larger component decides, and an exact diagonal counts as vertical.
    if (std::abs(du) >= std::abs(dv)) {
        if (du > 0)
            return GESTURE_UP;
        if (du < 0)
            return GESTURE_DOWN;
        return GESTURE_TAP;
    }
    return dv > 0 ? GESTURE_RIGHT : GESTURE_LEFT;
}

// ---------------------------------------------------------------------------
// Two-finger map

int CTouchScreen::GetMultiTouchMapEmptySlot(int id)
{
    // Entry 1 is overwritten when entry 0 is taken, so callers must check IsMultiTouched first, as
    // TouchBegan does, or a third finger would replace the second.
    int e = m_multiMap[0] == 0 ? 0 : 1;
    m_multiMap[e] = static_cast<unsigned>(id);
    return e;
}

int CTouchScreen::GetMultiTouchMapByID(int id)
{
    // Id 0 is the empty marker and must not match a free entry. The result 2 means the finger is
    // not tracked.
    if (id != 0) {
        for (int e = 0; e < 2; ++e)
            if (m_multiMap[e] == static_cast<unsigned>(id))
                return e;
    }
    return 2;
}

void CTouchScreen::ClearMultiTouchMap(int id)
{
    // Id 0 clears both entries, any other id just its own.
    for (int e = 0; e < 2; ++e)
        if (id == 0 || m_multiMap[e] == static_cast<unsigned>(id))
            m_multiMap[e] = 0;
}

// ---------------------------------------------------------------------------
// Touch events

void CTouchScreen::ReleaseSlot(int type)
{
    // State, start point and begin frame are kept on purpose: the Parse methods read them in the
    // frames after the release to tell a tap from a swipe or a long press.
    m_slots[type].id = 0;
    m_slots[type].pressed = false;
}

void CTouchScreen::TouchBegan(const TouchPoint& point, int id)
{
    // The stick region is rebuilt from the tuning values before the touch is classified, because
    // GetTouchType reads it. The floating stick gets the margin on all four sides, the fixed one
    // only on the left and at the bottom.
    const int L = Var(VAR_FLOAT_LIMIT_LEFT), R = Var(VAR_FLOAT_LIMIT_RIGHT);
    const int T = Var(VAR_FLOAT_LIMIT_TOP), B = Var(VAR_FLOAT_LIMIT_BOTTOM);
    const int MX = Var(VAR_FLOAT_MARGIN_X), MY = Var(VAR_FLOAT_MARGIN_Y);
    short* stick = TouchRegiion[TOUCH_STICK];
    if (m_bFloatingStick) {
        stick[0] = static_cast<short>(L - MX);
        stick[1] = static_cast<short>(T - MY);
        stick[2] = static_cast<short>(R + MX);
        stick[3] = static_cast<short>(B + MY);
    } else {
        stick[0] = static_cast<short>(L - MX);
        stick[1] = static_cast<short>(T);
        stick[2] = static_cast<short>(R);
        stick[3] = static_cast<short>(B + MY);
    }

    int t = GetTouchType(point);
    if (t != TOUCH_NONE) {
        // Stick and blank touches leave the flag alone, so steering does not interrupt a finger
        // that started on sprint. A touch on another control sets or clears it.
        if (t != TOUCH_STICK && t != TOUCH_BLANK)
            m_bSprintStarted = (t == TOUCH_SPRINT);
        TouchStatus& s = m_slots[t];
        s.pressed = true;
        s.id = static_cast<unsigned>(id);
        s.start = s.prev = s.cur = point;
        // Clears the gesture of the previous touch, which would otherwise be taken for a tap of
        // this one.
        s.state = GESTURE_NONE;
        s.beginFrame = m_uiFrame;

        if (GameState(m_pGame) == kGameStateMatch && t == TOUCH_STICK) {
            // A zero wait lets ParseDirection accept the first direction it reads at once, and 8
            // keeps it from pressing the direction of the previous touch.
            m_nDirWait = 0;
            m_nCurDir = 8;
            m_nCenterU = m_nTouchStartU = m_nKnobU = point.u;
            m_nCenterV = m_nTouchStartV = m_nKnobV = point.v;
            if (m_nControlScheme == 1) {
                if (!m_bFloatingStick) {
                    // The fixed stick measures from a fixed origin, so touching away from that
                    // origin already deflects it.
                    m_nCenterU = m_nTouchStartU = kFixedStickU;
                    m_nCenterV = m_nTouchStartV = kFixedStickV;
                } else {
                    // Only the centre is clamped; m_nTouchStartU and m_nTouchStartV stay under the
                    // finger. ParseDirection uses the difference from the start point, so a touch
                    // at x = L - 10 puts the centre at L + 50 with no deflection until the finger
                    // moves.
                    if (m_nCenterV > R)
                        m_nCenterV = R;
                    if (m_nCenterV < L + 50)
                        m_nCenterV = L + 50;
                    if (m_nCenterU < 380 - B)
                        m_nCenterU = 380 - B;
                    if (m_nCenterU > 320 - T)
                        m_nCenterU = 320 - T;
                }
            }
        }
        m_bTouchStarted = true;
    }

    int x = PointX(point), y = PointY(point);
    g_mouseX = x;
    g_mouseY = y;
    // Just two fingers are tracked; a third one still updates g_mouseX and g_mouseY but gets no
    // entry.
    if (!IsMultiTouched()) {
        int e = GetMultiTouchMapEmptySlot(id);
        g_touchX[e] = x;
        g_touchY[e] = y;
        if (IsMultiTouched())
            g_bMousePressedMulti = true;
    }
    g_bMousePressed = true;
}

void CTouchScreen::TouchMoved(const TouchPoint& point, int id)
{
    const bool buttonLayout = Var(VAR_TEST_BUTTON) != 0;
    int s = GetTouchType(id);
    // In the button layout the region now under the finger receives the move, so a finger can
    // slide from one control to another. Otherwise the slot where the touch began keeps it.
    int a = buttonLayout ? GetTouchType(point) : s;
    if (a != s && a != TOUCH_BLANK && m_slots[TOUCH_BLANK].pressed)
        ReleaseSlot(TOUCH_BLANK);

    int x = PointX(point), y = PointY(point);
    if (a != TOUCH_NONE) {
        TouchStatus& slot = m_slots[a];
        if (buttonLayout && m_bSprintStarted && (a == TOUCH_A || a == TOUCH_B)) {
            // The finger slid from the sprint button onto A or B.
            slot.pressed = true;
            // The sliding finger now holds this slot as well as the sprint slot. The begin frame
            // restarts with each move, so hold and tap times count from the last movement.
            slot.id = static_cast<unsigned>(id);
            slot.prev = slot.cur = point;
            slot.beginFrame = m_uiFrame;
            const short* b = TouchRegiion[TOUCH_B];
            // In the lower half of B the gesture origin follows the finger, so a later move into
            // the upper half is measured from there and can become an upward swipe. With B from y
            // 319 to 448 the lower half starts at 383.
            if (a == TOUCH_B && y >= (b[1] + b[3]) / 2)
                slot.start = point;
        } else {
            slot.prev = slot.cur;
            slot.cur = point;
        }
    }

    if (buttonLayout && m_bSprintStarted) {
        // Sliding off B ends the press as a tap: ReleaseSlot keeps the state, so it is set here,
        // and ParseB sends the tap key if the slot's begin frame is recent enough.
        if (!InRegion(TOUCH_B, x, y) && m_slots[TOUCH_B].pressed) {
            ReleaseSlot(TOUCH_B);
            m_slots[TOUCH_B].state = GESTURE_TAP;
        }
        if (!InRegion(TOUCH_A, x, y) && m_slots[TOUCH_A].pressed) {
            ReleaseSlot(TOUCH_A);
            m_slots[TOUCH_A].state = GESTURE_TAP;
        }
    }

    g_mouseX = x;
    g_mouseY = y;
    int e = GetMultiTouchMapByID(id);
    if (e < 2) {
        g_touchX[e] = x;
        g_touchY[e] = y;
    }
}

void CTouchScreen::TouchEnded(const TouchPoint& point, int id)
{
    // Uses SlotOfId and not GetTouchType, so a slot in a speed region is freed even if those
    // regions were switched off during the touch.
    int t = SlotOfId(id);
    if (t != TOUCH_NONE) {
        TouchStatus& s = m_slots[t];
        s.prev = s.cur;
        s.cur = point;
        ReleaseSlot(t);
        if (t == TOUCH_STICK) {
            // The knob springs back the moment the finger lifts, not at the
            // next frame that parses the stick (none runs during a throw-in
            // or while the play stands still).
            m_nKnobU = m_nCenterU;
            m_nKnobV = m_nCenterV;
            m_uiStickBeginFrame = s.beginFrame;
            m_uiStickEndFrame = m_uiFrame;
            m_bTouchStarted = false;
            // The negative sign marks a direction whose touch has ended. Direction 3 is stored as
            // -3, and the double-tap test in ParseDirection matches when the next touch reads 3
            // again.
            m_nLastStickDir = -m_nLastStickDir;
        } else if (Var(VAR_TEST_BUTTON) != 0 && m_bSprintStarted) {
            // A finger that slid from sprint to A or B holds two slots, and SlotOfId finds only
            // the lower one. Without this release the sprint slot would stay pressed.
            ReleaseSlot(TOUCH_SPRINT);
        }
    }
    // With two fingers down the first lift clears only the multi flag, and the next one clears
    // g_bMousePressed.
    if (g_bMousePressedMulti)
        g_bMousePressedMulti = false;
    else
        g_bMousePressed = false;
    ClearMultiTouchMap(id);
}

void CTouchScreen::TouchCancelled(int id)
{
    int t = SlotOfId(id);
    if (t != TOUCH_NONE)
        ReleaseSlot(t);
    // Unlike TouchEnded this records no begin frame and does not flip the stored direction, so a
    // cancelled touch is not taken as the first half of a double tap.
    if (t == TOUCH_STICK) {
        m_nKnobU = m_nCenterU;
        m_nKnobV = m_nCenterV;
        m_bTouchStarted = false;
    }
}

// ---------------------------------------------------------------------------
// Per frame

void CTouchScreen::OperateKey(int bits, bool on)
{
    if (m_pKeypad)
        m_pKeypad->OperateBuildKey(static_cast<unsigned>(bits), on);
}

void CTouchScreen::Update(int mode)
{
    short* b = TouchRegiion[TOUCH_B];
    short* sprint = TouchRegiion[TOUCH_SPRINT];
    if (Var(VAR_TEST_BUTTON) != 0) {
        int off = Var(VAR_BUTTON_LPASS_OFFY);
        b[0] = 720; b[1] = static_cast<short>(319 + off); b[2] = 854; b[3] = static_cast<short>(448 + off);
        sprint[0] = 691; sprint[1] = 329; sprint[2] = 847; sprint[3] = 458;
    } else {
        b[0] = 691; b[1] = 344; b[2] = 854; b[3] = 473;
        // Without the button layout the sprint region lies below the last screen row, 479, so no
        // touch on the screen can hit it.
        sprint[0] = 691; sprint[1] = 856; sprint[2] = 847; sprint[3] = 985;
    }
    // Advances before the Parse calls, which measure press times as the difference from a slot's
    // begin frame.
    ++m_uiFrame;
    OperateKey(GKEY_PAUSE, m_slots[TOUCH_PAUSE].pressed);

    if (mode != 0) {
        m_nAccelRate = 15;
        ParseAccelerometer(mode);
    } else {
        // A floating stick in use keeps the centre chosen by TouchBegan; otherwise centre and knob
        // return to rest before ParseDirection moves the knob. The analogue deflection comes from
        // the touch start point, so this reset does not change its direction.
        if (!(m_bTouchStarted && m_nControlScheme == 1 && m_bFloatingStick)) {
            if (m_nControlScheme == 1) {
                m_nCenterU = m_nKnobU = kAnalogueCentreU;
                m_nCenterV = m_nKnobV = kAnalogueCentreV;
            } else {
                m_nCenterU = m_nKnobU = kPadCentreU;
                m_nCenterV = m_nKnobV = kPadCentreV;
            }
        }
        // The order matters. In the button layout ParseDirection clears m_bSprint and
        // ParseSprintButton must set it afterwards; ParseAccelerometer comes last because
        // ParseFastRun writes the sprint key from the final flag.
        ParseDirection();
        if (Var(VAR_TEST_BUTTON) != 0)
            ParseSprintButton();
        ParseB();
        ParseA();
        ParseCvCLow();
        ParseCvCFast();
        ParseBlank();
        ParseAccelerometer(0);
        m_nAccelRate = m_bAccelOption ? 15 : 1;
    }

    // Moves 60 percent of the way to the new reading each frame and drops the fraction. With a
    // steady 100 from 0 the value runs 60, 84, 93. ParseCoachAccelerometer compares raw readings
    // with it.
    m_smoothX = static_cast<int>(0.6 * m_accX + 0.4 * m_smoothX);
    m_smoothY = static_cast<int>(0.6 * m_accY + 0.4 * m_smoothY);
    m_smoothZ = static_cast<int>(0.6 * m_accZ + 0.4 * m_smoothZ);
}

int CTouchScreen::getDirectionWaitCount()
{
    int ft = g_inputHooks.smoothedFrameTime ? g_inputHooks.smoothedFrameTime(m_pGame) : 33;
    if (ft <= 0)
        ft = 1;
    // Scales the delay to the frame time so that a direction is held about equally long at any
    // frame rate. A delay of 2 gives 98 / 33 = 2 frames at 33 and 98 / 16 = 6 at 16.
    return (Var(VAR_DIR_UPDATE_DELAY) * 33 + 32) / ft;
}

void CTouchScreen::PressSlotKey(int direction)
{
    if (direction >= 0 && direction < 8)
        OperateKey(static_cast<int>(g_KeyMaps[direction]), true);
}

void CTouchScreen::ParseDirection()
{
    const TouchStatus& stick = m_slots[TOUCH_STICK];
    const bool buttonLayout = Var(VAR_TEST_BUTTON) != 0;
    if (!stick.pressed) {
        OperateKey(static_cast<int>(GKEY_DIRECTIONS | GKEY_STICK_EXTRA), false);
        m_bFastRun = false;
        // In the button layout m_bSprint belongs to ParseSprintButton, so lifting the stick must
        // not clear it.
        if (!buttonLayout)
            m_bSprint = false;
        return;
    }

    bool sprintCandidate = false;
    if (m_nControlScheme == 1) {
        m_nKnobU = m_nCenterU + (stick.cur.u - m_nTouchStartU);
        m_nKnobV = m_nCenterV + (stick.cur.v - m_nTouchStartV);
        int wu = m_nKnobU - m_nCenterU, wv = m_nKnobV - m_nCenterV;
        float n = std::sqrt(static_cast<float>(wu * wu + wv * wv));
        // Uses the unclamped distance, since the clamp below limits the knob to kKnobMax and would
        // hide a larger pull.
        sprintCandidate = !buttonLayout && n >= static_cast<float>(Var(VAR_SPRINT_RADIUS));
        // Scaling both parts by the same factor keeps the direction: an offset of (90, 120) has
        // length 150 and becomes (51, 68).
        if (n > kKnobMax) {
            m_nKnobU = m_nCenterU + static_cast<int>(wu * kKnobMax / n);
            m_nKnobV = m_nCenterV + static_cast<int>(wv * kKnobMax / n);
        } else if (n > Var(VAR_DEAD_ZONE_RADIUS) && n < kKnobMin) {
            m_nKnobU = m_nCenterU + static_cast<int>(wu * kKnobMin / n);
            m_nKnobV = m_nCenterV + static_cast<int>(wv * kKnobMin / n);
        }
    } else {
        m_nKnobU = stick.cur.u;
        m_nKnobV = stick.cur.v;
    }

    int value = 255;
    const int S = m_mapSide;
    // Converts the offset to map coordinates with the centre at S / 2; p grows upwards and q to
    // the right.
    int p = m_nKnobU - m_nCenterU + S / 2;
    int q = m_nKnobV - m_nCenterV + S / 2;
    bool pPositive = p > 0;
    if (p < 1)
        p = 1;
    if (pPositive && q < 1)
        q = 1;
    // Points beyond the far edges are pulled back along their line to the projection centre. With
    // dp = 150 and dq = 200, r is 250 and the point becomes p = 73 + 54 = 127, q = 73 + 72 = 145.
    if (q > S || p > S) {
        int dp = p - kMapProjectCentre, dq = q - kMapProjectCentre;
        int r = ISqrt(static_cast<long long>(dp) * dp + static_cast<long long>(dq) * dq);
        if (r > 0) {
            p = kMapProjectCentre + kMapProjectRadius * dp / r;
            q = kMapProjectCentre + kMapProjectRadius * dq / r;
        }
    }
    // The map is stored from the top row while p counts upwards, so p = S is row 0 and p = 1 is
    // the last row.
    int row = S - p;
    // Off the map, or without one, the current direction stays pressed and the wait goes on
    // counting down.
    if (S <= 0 || row < 0 || row >= S || q < 0 || q >= S) {
        --m_nDirWait;
        PressSlotKey(m_nCurDir);
        value = 255;
    } else {
        value = m_map[static_cast<size_t>(row) * S + q];
        // Index values above 8 are no direction: the method leaves here with the keys, the wait,
        // the sprint flag and the last direction unchanged.
        if (value > 8)
            return;
        --m_nDirWait;
        // A neutral reading, or one that comes before the wait has run out, keeps the current
        // direction, which damps flicker at the borders between directions.
        if (value == 8 || m_nDirWait >= 1) {
            PressSlotKey(m_nCurDir);
        } else {
            m_nCurDir = value;
            m_nDirWait = getDirectionWaitCount();
            if (g_inputHooks.padSetDegree)
                g_inputHooks.padSetDegree(m_pGame, DegreeFromOffset(q - S / 2, S / 2 - p));
            PressSlotKey(m_nCurDir);
        }
    }

    if (buttonLayout) {
        m_bSprint = false;
    } else if (m_nControlScheme == 1) {
        m_bSprint = sprintCandidate;
    } else if (stick.beginFrame - m_uiStickBeginFrame < static_cast<unsigned>(Var(VAR_SPRINT_DOUBLE_CLICK_DELAY)) &&
               value == -m_nLastStickDir) {
        // Double tap on the direction pad in the same direction: sprint.
        m_bSprint = true;
        OperateKey(GKEY_SPRINT, true);
    }
    m_nLastStickDir = value;
}

void CTouchScreen::ParseSprintButton()
{
    bool on = m_slots[TOUCH_SPRINT].pressed;
    // The flag is stored as well as the key because ParseFastRun rewrites GKEY_SPRINT from it
    // later in the same frame.
    OperateKey(GKEY_SPRINT, on);
    m_bSprint = on;
}

void CTouchScreen::ParseA()
{
    TouchStatus& s = m_slots[TOUCH_A];
    if (!s.pressed) {
        OperateKey(GKEY_A | GKEY_A_SWIPE_VERT | GKEY_A_SWIPE_RIGHT, false);
        return;
    }
    s.state = GetState(s, TOUCH_A);
    switch (s.state) {
    case GESTURE_TAP: OperateKey(GKEY_A, true); break;
    case GESTURE_UP:
    case GESTURE_DOWN: OperateKey(GKEY_A | GKEY_A_SWIPE_VERT, true); break;
    case GESTURE_RIGHT: OperateKey(GKEY_A | GKEY_A_SWIPE_RIGHT, true); break;
    // A left swipe on A presses no key here.
    default: break;
    }
}

void CTouchScreen::ParseB()
{
    TouchStatus& s = m_slots[TOUCH_B];
    unsigned elapsed = m_uiFrame - s.beginFrame;
    if (s.pressed) {
        s.state = GetState(s, TOUCH_B);
        // A still finger sends nothing for the first frames, as it may yet turn into a swipe or a
        // short tap. Swipes skip this wait.
        if (elapsed < kBHoldFrames && s.state == GESTURE_TAP)
            return;
        switch (s.state) {
        case GESTURE_TAP: {
            int ms = g_inputHooks.matchState ? g_inputHooks.matchState(m_pGame) : -1;
            OperateKey(ms == kMatchStateCorner ? GKEY_B_SPECIAL : GKEY_B_HOLD, true);
            break;
        }
        case GESTURE_UP: OperateKey(GKEY_B_SWIPE_UP | GKEY_B_SPECIAL, true); break;
        case GESTURE_DOWN: OperateKey(GKEY_B_SPECIAL, true); break;
        case GESTURE_LEFT: OperateKey(GKEY_B_SWIPE_LEFT, true); break;
        default: break;
        }
        return;
    }
    // Resetting the state makes the tap last one frame, since the next call reaches the release
    // branch. A press released at frame 10 has already sent the hold key from frame 7 and still
    // sends the tap.
    if (s.state == GESTURE_TAP && elapsed <= kTapMaxFrames) {
        s.state = GESTURE_NONE;
        OperateKey(GKEY_B_TAP, true);
        if (!m_bSprintStarted)
            OperateKey(GKEY_B_TAP_NO_SPRINT, true);
    } else {
        OperateKey(GKEY_B_TAP | GKEY_B_SPECIAL | GKEY_B_HOLD | GKEY_B_SWIPE_LEFT | GKEY_B_TAP_NO_SPRINT | GKEY_B_SWIPE_UP,
                   false);
    }
}

void CTouchScreen::ParseCvCLow()
{
    TouchStatus& s = m_slots[TOUCH_CVC_SLOW];
    if (s.pressed) {
        s.state = GetState(s, TOUCH_CVC_SLOW);
    } else if (s.state == GESTURE_TAP) {
        s.state = GESTURE_NONE;
        if (g_inputHooks.cvcSpeedStep)
            g_inputHooks.cvcSpeedStep(m_pGame, -1);
    }
}

void CTouchScreen::ParseCvCFast()
{
    TouchStatus& s = m_slots[TOUCH_CVC_FAST];
    if (s.pressed) {
        s.state = GetState(s, TOUCH_CVC_FAST);
    } else if (s.state == GESTURE_TAP) {
        s.state = GESTURE_NONE;
        if (g_inputHooks.cvcSpeedStep)
            g_inputHooks.cvcSpeedStep(m_pGame, +1);
    }
}

void CTouchScreen::ParseBlank()
{
    if (GameState(m_pGame) == kGameStateMatch && g_inputHooks.trainingPanelShown &&
        g_inputHooks.trainingPanelShown(m_pGame) && m_pTouchpad) {
        // Both fingers are tested against the same panel rectangle.
        const CTouchpad& tp = *m_pTouchpad;
        bool onPanel = tp.m_bMulti ? (InPanel(tp.m_nX0, tp.m_nY0) || InPanel(tp.m_nX1, tp.m_nY1))
                                   : InPanel(tp.m_nX, tp.m_nY);
        // Returns before any blank key or slot state is touched, so fingers on the training panel
        // do not act as blank gestures.
        if (onPanel)
            return;
    }

    TouchStatus& s = m_slots[TOUCH_BLANK];
    unsigned elapsed = m_uiFrame - s.beginFrame;
    if (s.pressed) {
        m_bBlankHold = true;
        if (g_inputHooks.ballHolderIsOpponent && g_inputHooks.ballHolderIsOpponent(m_pGame))
            OperateKey(GKEY_BLANK_OPPONENT_BALL, true);
        s.state = GetState(s, TOUCH_BLANK);
        if (elapsed > kHoldFrames && s.state == GESTURE_TAP)
            OperateKey(GKEY_BLANK_HOLD, true);
        else if (s.state >= GESTURE_UP && s.state <= GESTURE_RIGHT)
            OperateKey(GKEY_BLANK_SWIPE, true);
        return;
    }
    // The flag outlives the release so that one hold press is still sent. A tap released at frame
    // 3 sends the tap keys at once, releases them in the next frame and sends the hold key at
    // frame 7.
    if (m_bBlankHold && elapsed > kHoldFrames) {
        OperateKey(GKEY_BLANK_HOLD, true);
        m_bBlankHold = false;
    } else if (s.state == GESTURE_TAP && elapsed <= kTapMaxFrames) {
        s.state = GESTURE_NONE;
        OperateKey(GKEY_BLANK_TAP2 | GKEY_BLANK_TAP, true);
    } else {
        OperateKey(GKEY_BLANK_TAP | GKEY_BLANK_TAP2 | GKEY_BLANK_HOLD | GKEY_BLANK_OPPONENT_BALL, false);
    }
    OperateKey(GKEY_BLANK_SWIPE, false);
}

// ---------------------------------------------------------------------------
// Accelerometer

void CTouchScreen::SetAccelRunning(bool on)
{
    m_bAccelRunning = on;
    if (g_inputHooks.setAccelerometerRunning)
        g_inputHooks.setAccelerometerRunning(on);
}

void CTouchScreen::UpdateAccelerometer(double x, double y, double z, double)
{
    // Readings are kept as whole tenths, so 4.4 becomes 44 and just exceeds the tilt threshold of
    // 43.
    m_accX = static_cast<int>(x * 10.0);
    m_accY = static_cast<int>(y * 10.0);
    m_accZ = static_cast<int>(z * 10.0);
}

void CTouchScreen::ResetAsCurAccValue()
{
    m_refX = m_accX;
    m_refY = m_accY;
    m_refZ = m_accZ;
}

void CTouchScreen::ParseAccelerometer(int mode)
{
    // Squared distance from the reference reading, computed in 64 bits and capped to fit an int. A
    // change of 92 on one axis gives 8464 and counts as a shake; 91 gives 8281 and does not.
    long long dx = m_accX - m_refX, dy = m_accY - m_refY, dz = m_accZ - m_refZ;
    long long dev = dx * dx + dy * dy + dz * dz;
    m_nAccelDeviation = dev > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(dev);
    if (mode == 1) {
        SetAccelRunning(false);
    } else if (mode == 2) {
        SetAccelRunning(true);
        ParseThrowIn();
    } else if (mode == 0) {
        // The sensor is needed only for the direction pad with the option on, but ParseFastRun
        // must run in any case because it writes the sprint key for both schemes.
        SetAccelRunning(m_nControlScheme == 0 && m_bAccelOption);
        ParseFastRun();
    }
}

void CTouchScreen::ParseThrowIn()
{
    if (!(g_inputHooks.throwInStarted && g_inputHooks.throwInStarted(m_pGame))) {
        OperateKey(GKEY_B_TAP, m_nAccelDeviation > kShakeDeviation);
        OperateKey(GKEY_RIGHT, m_accY < -kTiltThreshold);
        OperateKey(GKEY_LEFT, m_accY > kTiltThreshold);
    }
    // Taking a new reference each frame makes the shake test measure the change since the previous
    // frame.
    ResetAsCurAccValue();
}

void CTouchScreen::ParseFastRun()
{
    // After a toggle the counter must climb past 20 again, so one shake that lasts several frames
    // does not switch fast running on and off.
    if (m_nAccelDeviation > kShakeDeviation && m_nFastRunCounter > kFastRunDelay) {
        m_bFastRun = !m_bFastRun;
        m_nFastRunCounter = 0;
    } else {
        ++m_nFastRunCounter;
    }
    bool tiltScheme = m_nControlScheme == 0 && m_bAccelOption;
    OperateKey(GKEY_SPRINT, tiltScheme ? (m_bFastRun || m_bSprint) : m_bSprint);
}

int CTouchScreen::ParseCoachAccelerometer()
{
    int dx = std::abs(m_smoothX - m_accX);
    int dy = std::abs(m_smoothY - m_accY);
    int dz = std::abs(m_smoothZ - m_accZ);
    double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz);
    int result;
    // Movements shorter than 25 are ignored. Above that a small z part means gesture 2, so (20, 0,
    // 16) with length 25.6 gives 2, while a mostly z movement such as (5, 5, 30) gives 1.
    if (len == 0.0 || len < 25.0)
        result = 0;
    else if (dz < 18)
        result = (dy > 18 || dx > 18) ? 2 : 0;
    else if (dz == 18)
        result = 0;
    else
        result = (dy < 9 && dx < 18) ? 1 : 3;
    curCoachStatus = result;
    return result;
}

void CTouchScreen::ClearAll()
{
    for (TouchStatus& s : m_slots)
        s = TouchStatus{};
    // Slots and frame counter go back to zero together; a begin frame ahead of the counter would
    // make the unsigned press times wrap to huge values.
    m_uiFrame = 0;
    if (m_pKeypad)
        m_pKeypad->m_uiBuildKey = 0;
    m_nLastStickDir = 255;
    // Starting the filter at the current reading leaves no difference for ParseCoachAccelerometer
    // to take for a gesture.
    m_smoothX = m_accX;
    m_smoothY = m_accY;
    m_smoothZ = m_accZ;
}
