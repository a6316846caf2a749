// The numbers of the match head-up display and the player markers, kept as
// small pure functions so that the layout can be checked without a screen:
// the score-board clock, the radar's dots and frames, the marker arrows'
// screen places, the result board's scorer lines and the marquee offsets.
// CHudPen is what the display draws with: the game's canvas, sheets and
// fonts in the program, a recorder in the tests.
#pragma once

#include <cstdint>
#include <vector>

namespace matchhud {

enum {
    kClockUnitsPerMinute = 12000,
    kClockUnitsPerSecond = 200,
    kExtraTimeOffsetUnits = 1080000,  // 90 minutes
    // Lines of the result board per side that get a marquee offset; more
    // scorers than this are not listed.
    kScorerLines = 17,
};

// Sheets the pen paints from.
enum { kSheetPause = 4, kSheetReplay = 5, kSheetArrow = 100 };

// Text anchors of CFont.
enum { kAnchorLeftTop = 0, kAnchorHCenter = 1, kAnchorVCenter = 2, kAnchorLeft = 4, kAnchorRight = 8,
       kAnchorTop = 0x10, kAnchorBottom = 0x20 };

// ---- score board -------------------------------------------------------------

// Limit of the clock in period 1-4 (45, 90, 105, 120 minutes); 0 otherwise.
uint32_t PeriodLimit(int period);

struct BoardClock {
    int minutes = 0;
    int seconds = 0;
};
// The clock the score board shows: limited to the period's limit in periods
// 1-4 and 0 in the shoot-out; extra time counts its minutes from 0 again.
BoardClock ScoreBoardClock(uint32_t clock, int period);

// Whether the added-time board shows (match state 1): the clock lies just
// past the end of a half's regular time, within `unitsPerFrame` * 180 units.
bool AddedTimeBoardShown(uint32_t clock, int unitsPerFrame);

// ---- radar ----------------------------------------------------------------------

struct RadarBox {
    int left = 0, cx = 0, q1 = 0, q3 = 0, top = 0, bottom = 0, cy = 0;
};
RadarBox MakeRadarBox(int w, int h);

struct RadarDot {
    int x = 0;
    int y = 0;
};
// Dots from render positions (match position / 16). Ball and players are
// limited to the box and stored one pixel to the right; the user's dot is not.
RadarDot RadarBallDot(const RadarBox& b, int bx, int bz);
RadarDot RadarPlayerDot(const RadarBox& b, int px, int pz, int side);
RadarDot RadarUserDot(const RadarBox& b, int px, int pz);

struct RadarFrames {
    int side[2] = {0, 0};  // dot frame of each side
    int user = 45;         // the user's marker frame
};
// The dot frames from the two colour bytes of the kit each side wears.
RadarFrames RadarDotFrames(const uint8_t kit0[2], const uint8_t kit1[2]);

// The pause sheet has dots for colour codes 1-11 (frames 34-44); the team
// records' classes 0 and 12-15 take the dot of the nearest of those colours.
int RadarColourCode(int kitClass);
// The two colour codes of the kit a side wears, from its team record
// (bytes 12 and 13 the first kit, 14 and 15 the second) and the set-up's
// kit choice for the side (non-zero: the second kit).
void WornKitColours(const uint8_t* teamRecord, int kitChoice, uint8_t out[2]);

// The stamina the focus panel shows: 100 less the action fatigue
// (truncated) and the two further losses of the player's match record.
int PanelStamina(float actionFatigue, int runFatigue, int restRecovery);

// ---- markers ----------------------------------------------------------------------

enum { kOffLeft = 1, kOffRight = 2, kOffAbove = 4, kOffBelow = 8, kNotProjected = 0x10 };
enum { kArrowOnScreen = 0, kArrowRight = 1, kArrowTop = 2, kArrowLeft = 3 };

// A player's place on the screen: x and y relative to the screen centre
// (y down), the eye-space depth (negative in front of the camera) and the
// off-screen flags.
struct ScreenProjection {
    float x = 0.0f;
    float y = 0.0f;
    float depth = -1.0f;
    int flags = kNotProjected;
};

struct ArrowAnim {
    int dir = kArrowOnScreen;
    int x = 0;
    int y = 0;
};
ArrowAnim ArrowAnimFromProjection(const ScreenProjection& p, int w, int h, int matchState);

// The camera's lift of the arrows: 35 in the placement camera (0 at a
// corner), 170 in camera mode 27, 100 in the goalkeeper-save camera.
int ArrowCameraOffset(int cameraMode, int matchState);
// The arrow-sheet frame whose size pulls an edge arrow inside the screen.
int ArrowSizeFrame(int type, int v, bool multiplayer);

struct ArrowPaint {
    int frame = 0;  // pause sheet
    int x = 0;
    int y = 0;
    int flags = 0;
};
// The pause-sheet frame and place of an arrow of `type` for a player whose
// marker lies at `a`; sizeW / sizeH are the size frame's width and height.
ArrowPaint PlaceArrow(const ArrowAnim& a, int type, bool multiplayer, bool hasMultiplayerManager, int sizeW,
                      int sizeH, int cameraOffset);

// Shirt-number digit frames of the focus panel (numbers of 100 and more
// show their last two digits).
struct ShirtDigits {
    int count = 0;
    int frame[2] = {0, 0};
    int x[2] = {0, 0};
};
ShirtDigits ShirtNumberDigits(int number, int w);

// Width of the stamina bar's clip for stamina s.
int StaminaClipWidth(int s);

// Marquee offsets. Focus panel: moves left by one a frame and restarts at 60
// once the name has gone by. Player card: moves by one a frame and jumps to
// minus the width once above it (0 while the name fits).
int PanelNameScroll(int offset, int nameWidth);
int CardNameScroll(int offset, int nameWidth, int clipWidth);

// ---- result board ----------------------------------------------------------------

struct GoalRecord {
    uint32_t time = 0;   // clock units
    int scorer = 0xFFFF;  // database player id, 9999 the hero, 0xFFFF none
    int scorerSide = 0;   // side the scorer plays for
};

// One scorer line of the result board.
struct GoalInfoInEndOfMatch {
    int scorer = 0xFFFF;
    std::vector<int32_t> times;
    uint8_t ownGoal = 0;
};
// The scorer lines of side `side` in order of each scorer's first goal.
std::vector<GoalInfoInEndOfMatch> BuildScorerList(const std::vector<GoalRecord>& goals, int side);

// Marquee of a minutes string: side 0 runs right to left (offset grows and
// returns to 0 past the width), side 1 the other way; 0 while it fits.
int ScorerScroll(int side, int offset, int textWidth, int clipWidth);

// ---- the focus card armed by a commentary code ----------------------------------

struct FocusCardRule {
    int who = 0;  // 0 none, 1 goal scorer, 2 offside player, 3 last ball owner, 4 booked player, 5 script now
    int matchState = -1;
    int placement = -1;
};
FocusCardRule FocusCardForComment(int code);

}  // namespace matchhud

// What the head-up display and the markers draw with. Every call checks
// what it draws with, so a missing sheet, font or canvas draws nothing.
class CHudPen {
public:
    virtual ~CHudPen() {}
    // Frame of a sheet (matchhud::kSheet...) with the flip flags of ASprite.
    virtual void Frame(int sheet, int frame, int x, int y, int flags) = 0;
    // Paints and advances an animation slot of a sheet.
    virtual void Anim(int sheet, int slot, int x, int y, int flags) = 0;
    // 8-bit text in font `font` (CGame::GetFont) with a colour index.
    virtual void Text(int font, const char* text, int x, int y, int anchor, int colour) = 0;
    virtual int TextWidth(int font, const char* text) = 0;
    virtual int FrameWidth(int sheet, int frame) = 0;
    virtual int FrameHeight(int sheet, int frame) = 0;
    virtual void Clip(int x, int y, int w, int h) = 0;
    virtual void ResetClip() = 0;
    virtual void Flag(int team, int x, int y) = 0;
    // Sets the canvas colour (opaque white before and after each element).
    virtual void Colour(uint32_t argb) = 0;
    // Switches the canvas's region batching.
    virtual void Batch(bool on) = 0;
};
