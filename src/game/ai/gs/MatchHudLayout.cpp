/*
 * Works out the numbers that the match display paints: clock minutes and seconds, radar dots,
 * arrow places, sheet frames, clip widths and scorer lines. Nothing is kept between calls, so the
 * marquee functions take the last offset and the caller must store the one they return. For the
 * radar, MakeRadarBox comes first and its box goes to the dot functions, while WornKitColours
 * supplies the colour pairs for RadarDotFrames. For an arrow, the result of
 * ArrowAnimFromProjection goes into PlaceArrow together with the size of the ArrowSizeFrame frame
 * and the lift from ArrowCameraOffset.
 */
#include "src/game/ai/gs/MatchHudLayout.h"

namespace matchhud {

namespace {
const uint32_t kPeriodLimitMinutes[4] = {45, 90, 105, 120};
}  // namespace

uint32_t PeriodLimit(int period)
{
    if (period < 1 || period > 4)
        return 0;
    return kPeriodLimitMinutes[period - 1] * (uint32_t)kClockUnitsPerMinute;
}

BoardClock ScoreBoardClock(uint32_t clock, int period)
{
    uint32_t t = clock;
    if (period >= 1 && period <= 4) {
        if (t > PeriodLimit(period))
            t = PeriodLimit(period);
    } else if (period == 5) {
        t = 0;
    }
    BoardClock c;
    int minutes = (int)(t / kClockUnitsPerMinute);
    // Only extra time drops the first 90 minutes. The quotient is 0 below 1080000 and 1 from there
    // up to the limit of 1440000, so in period 3 a clock of 1140000 is 95 minutes and shows as
    // 5:00.
    if (period == 3 || period == 4)
        minutes -= 90 * (int)(t / kExtraTimeOffsetUnits);
    c.minutes = minutes;
    c.seconds = (int)((t % kClockUnitsPerMinute) / kClockUnitsPerSecond);
    return c;
}

// At 12000 units a minute the two windows open at 42:00 and 87:00. With 100 units a frame the
// reach is 18000, so the first closes after 522000. The 64-bit sums cannot wrap, and a rate of
// zero or less leaves just the opening unit.
bool AddedTimeBoardShown(uint32_t clock, int unitsPerFrame)
{
    const int64_t t = clock;
    const int64_t reach = 180 * (int64_t)(unitsPerFrame > 0 ? unitsPerFrame : 0);
    return (t > 503999 && t <= 504000 + reach) || (t > 1043999 && t <= 1044000 + reach);
}

RadarBox MakeRadarBox(int w, int h)
{
    RadarBox b;
    b.left = (w - 135) / 2;
    b.cx = (2 * b.left + 135) / 2;
    b.q1 = (b.cx + b.left) / 2;
    b.q3 = (b.cx + b.left + 135) / 2;
    b.top = h - 95;
    b.bottom = h - 10;
    b.cy = (b.top + b.bottom) / 2;
    return b;
}

namespace {

// The shift divides by 16, then 1056 units span 135 pixels across and 672 span 85 down, measured
// from the centre. A px of 8448 becomes 528, which lies 67 pixels right of cx.
int RadarX(const RadarBox& b, int px) { return b.cx + (int)(((int64_t)(px >> 4) * 135) / 1056); }
int RadarY(const RadarBox& b, int pz) { return b.cy + (int)(((int64_t)(pz >> 4) * 85) / 672); }

// The players' nudges away from the centre and quarter lines.
int NudgePlayerX(const RadarBox& b, int x)
{
    if (x < b.q1)
        return x + 1;
    if (x > b.q1 && x < b.cx)
        return x - 1;
    if (x >= b.cx && x < b.q3)
        return x + 3;
    return x;
}

// The ball and player dots are limited first and moved one pixel right afterwards, so their stored
// x runs from left + 3 to left + 138.
void LimitToBox(const RadarBox& b, RadarDot& d)
{
    if (d.y < b.top)
        d.y = b.top;
    if (d.y > b.bottom)
        d.y = b.bottom;
    if (d.x < b.left + 2)
        d.x = b.left + 2;
    if (d.x > b.left + 137)
        d.x = b.left + 137;
}

}  // namespace

RadarDot RadarBallDot(const RadarBox& b, int bx, int bz)
{
    RadarDot d;
    d.x = RadarX(b, bx);
    if (d.x >= b.q3)
        d.x += 2;
    else if (d.x >= b.cx)
        d.x += 1;
    d.y = RadarY(b, bz);
    // The ball's z is compared with the radar's centre row number.
    if (bz > b.cy)
        d.y -= 1;
    LimitToBox(b, d);
    d.x += 1;
    return d;
}

RadarDot RadarPlayerDot(const RadarBox& b, int px, int pz, int side)
{
    RadarDot d;
    d.x = NudgePlayerX(b, RadarX(b, px) + side);
    d.y = RadarY(b, pz);
    LimitToBox(b, d);
    d.x += 1;
    return d;
}

RadarDot RadarUserDot(const RadarBox& b, int px, int pz)
{
    RadarDot d;
    d.x = NudgePlayerX(b, RadarX(b, px));
    d.y = RadarY(b, pz);
    return d;
}

RadarFrames RadarDotFrames(const uint8_t kit0[2], const uint8_t kit1[2])
{
    RadarFrames f;
    f.side[0] = 33 + kit0[0];
    f.side[1] = 33 + kit1[0];
    bool lastTie = false;
    // Side 1 tries its second colour before side 0 does. With kits {1, 5} and {1, 1} both start at
    // 34, side 1 stays there and side 0 moves to 38.
    if (f.side[0] == f.side[1])
        f.side[1] = 33 + kit1[1];
    if (f.side[0] == f.side[1])
        f.side[0] = 33 + kit0[1];
    if (f.side[0] == f.side[1]) {
        f.side[0] = 38;
        f.side[1] = 37;
        lastTie = true;
    }
    f.user = ((f.side[0] == 41 || f.side[0] == 44) && !lastTie) ? 32 : 45;
    return f;
}

int RadarColourCode(int kitClass)
{
    // 0 red, 12 pink, 13 teal, 14 sand and 15 charcoal.
    static const uint8_t kFold[16] = {7, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 9, 5, 8, 6};
    return kFold[kitClass & 15];
}

void WornKitColours(const uint8_t* teamRecord, int kitChoice, uint8_t out[2])
{
    const int first = kitChoice != 0 ? 14 : 12;
    out[0] = (uint8_t)RadarColourCode(teamRecord[first]);
    out[1] = (uint8_t)RadarColourCode(teamRecord[first + 1]);
}

int PanelStamina(float actionFatigue, int runFatigue, int restRecovery)
{
    return 100 - (int)actionFatigue - runFatigue - restRecovery;
}

ArrowAnim ArrowAnimFromProjection(const ScreenProjection& p, int w, int h, int matchState)
{
    ArrowAnim a;
    // A point at the eye's depth has no place on the screen.
    if ((p.flags & kNotProjected) || p.depth == 0.0f) {
        a.x = a.y = -100;
        return a;
    }
    if (p.flags & kOffLeft) {
        a.x = 0;
        a.dir = kArrowLeft;
    } else if (p.flags & kOffRight) {
        a.x = w - 1;
        a.dir = kArrowRight;
    } else {
        float f = 1.06f;
        if (matchState == 6)
            f = p.x < 0 ? 1.15f : 1.05f;
        a.x = (int)((float)((w - 1) / 2) + p.x * f);
    }
    if (p.flags & kOffAbove) {
        a.y = 4;
        if (a.dir == kArrowOnScreen)
            a.dir = kArrowTop;
        return a;
    }
    if (p.flags & kOffBelow) {
        a.y = h - 1;
        return a;
    }
    const double g = (matchState == 6 && p.y >= 0) ? 1.5 : 1.7;
    // The depth is negative in front of the camera, so the last term pushes the marker down, and
    // less so with distance. On a screen 480 high, p.y 0 at depth -1500 gives 239 + 120 = 359, and
    // at -3000 it gives 299.
    const double y = (double)((h - 1) / 2) + (double)p.y * g + 120000.0 / ((double)p.depth / -1.5);
    // A depth close to zero can make y too large for an int, and converting such a value is
    // undefined, so it becomes -100 instead.
    a.y = (y > -1e9 && y < 1e9) ? (int)y : -100;
    return a;
}

int ArrowCameraOffset(int cameraMode, int matchState)
{
    switch (cameraMode) {
    case 4: return matchState == 6 ? 0 : 35;
    case 27: return 170;
    case 32: return 100;
    default: return 0;
    }
}

int ArrowSizeFrame(int type, int v, bool multiplayer) { return multiplayer ? 6 + v : 2 * (type + 3) + v; }

ArrowPaint PlaceArrow(const ArrowAnim& a, int type, bool multiplayer, bool hasMultiplayerManager, int sizeW,
                      int sizeH, int cameraOffset)
{
    const int v = (a.dir == kArrowOnScreen || a.dir == kArrowTop) ? 1 : 0;
    int x = a.x;
    int y = a.y;
    int flags = 0;
    if (a.dir == kArrowRight) {
        x -= sizeW;
    } else if (a.dir == kArrowLeft) {
        x += sizeW;
        flags |= 1;
    } else if (a.dir == kArrowTop) {
        y += 11 - sizeH;
        flags |= 2;
    }
    if (multiplayer && hasMultiplayerManager) {
        if (type == 100)
            type = 0;
        else if (type == 101)
            type = v == 1 ? -6 : 3;
    }
    int yy = y - 15;
    if (yy < 0) {
        if (v == 1) {
            flags |= 2;
            // A top arrow with a, say, 20 high size frame arrives with y = 4 + 11 - 20 = -5, takes
            // yy 35 and, without a camera offset, is painted at row 0.
            yy = y >= -24 ? y + 40 : 20;
            if (x > 4)
                x -= 4;
        } else {
            yy = 0;
        }
    }
    ArrowPaint p;
    p.flags = flags;
    p.y = yy - 35 - cameraOffset;
    if (v == 1) {
        p.frame = type + 71;
        p.x = x - 6;
    } else {
        p.frame = type + 66;
        p.x = x;
    }
    return p;
}

ShirtDigits ShirtNumberDigits(int number, int w)
{
    ShirtDigits d;
    // 105 is reduced to 5 and shows one digit, while 110 becomes 10 and shows frames 108 and 107.
    // A negative number shows 0.
    int n = number < 0 ? 0 : number % 100;
    if (n <= 9) {
        d.count = 1;
        d.frame[0] = 107 + n;
        d.x[0] = w - 36;
    } else {
        d.count = 2;
        d.frame[0] = 107 + n / 10;
        d.x[0] = w - 49;
        d.frame[1] = 107 + n % 10;
        d.x[1] = w - 36;
    }
    return d;
}

int StaminaClipWidth(int s)
{
    if (s > 100)
        return 250;
    if (s <= 0)
        return 2;
    return 2 * s;
}

int PanelNameScroll(int offset, int nameWidth)
{
    --offset;
    if (offset < -nameWidth)
        offset = 60;
    return offset;
}

int CardNameScroll(int offset, int nameWidth, int clipWidth)
{
    if (nameWidth <= clipWidth)
        return 0;
    ++offset;
    if (offset > nameWidth)
        offset = -nameWidth;
    return offset;
}

std::vector<GoalInfoInEndOfMatch> BuildScorerList(const std::vector<GoalRecord>& goals, int side)
{
    std::vector<GoalInfoInEndOfMatch> list;
    // Three goals without a scorer are the award of a match given up.
    if (goals.size() == 3 && goals[2].scorer == 0xFFFF)
        return list;
    // Goals are not filtered by side, so the list passed in must hold those credited to `side`; a
    // scorer from the other side then marks an own goal. Scorers 7, 9, 7 give two lines, the first
    // with two times.
    for (const GoalRecord& g : goals) {
        GoalInfoInEndOfMatch* entry = nullptr;
        for (GoalInfoInEndOfMatch& e : list)
            if (e.scorer == g.scorer) {
                entry = &e;
                break;
            }
        if (!entry) {
            list.emplace_back();
            entry = &list.back();
            entry->scorer = g.scorer;
            entry->ownGoal = g.scorerSide != side ? 1 : 0;
        }
        entry->times.push_back((int32_t)g.time);
    }
    return list;
}

int ScorerScroll(int side, int offset, int textWidth, int clipWidth)
{
    if (textWidth <= clipWidth)
        return 0;
    if (side == 0) {
        ++offset;
        if (offset > textWidth)
            offset = 0;
    } else {
        --offset;
        if (offset < -textWidth)
            offset = 0;
    }
    return offset;
}

// Codes that share a card fall through to one rule. An unlisted code returns the defaults, with
// who 0, and so arms no card.
FocusCardRule FocusCardForComment(int code)
{
    FocusCardRule r;
    switch (code) {
    case 3:
    case 34: r = {1, 2, 1}; break;
    case 6: r = {2, 7, 1}; break;
    case 15: r = {3, 5, 1}; break;
    case 10:
    case 13:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
    case 33: r = {4, 11, 1}; break;
    case 26: r = {5, -1, -1}; break;
    default: break;
    }
    return r;
}

}  // namespace matchhud
