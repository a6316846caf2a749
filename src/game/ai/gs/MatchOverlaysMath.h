// The numbers the event overlays and the comment banner compute: frames,
// offsets, rows, colours and the goal rating board's steps. Pure functions,
// so that the drawing code and its tests share one definition.
#pragma once

#include <cstdint>

#include "src/game/ai/GSMatchPlaying.h"

namespace matchoverlay {

const uint32_t kWhite = 0xFFFFFFFFu;

enum {
    // Goal rating board (replay-interface sheet).
    kRatingBoardFrame = 164,
    kRatingFieldFrame = 155,
    kRatingPointFrame = 181,
    kRatingAnimSlot = 10,
    kRatingBoardY = 212,
    kRatingShownAbove = 40,     // tenths: 4.0 hides the board, 4.1 shows it
    kRatingSlideStart = -150,
    kRatingSlideStep = 10,
    kRatingCountStep = 3,
    kRatingFlashFrames = 15,
    // Shoot-out kick marks (replay-interface sheet).
    kPenaltyScoredFrame = 182,
    kPenaltyMissedFrame = 183,
    // Added-time board (pause sheet).
    kAddedTimeBoardFrame = 168,
    kAddedTimeMaxDigit = 9,
    kClockUnitsPerMinute = 12000,
    kFirstHalfHintStart = 504000,    // 42:00
    kSecondHalfHintStart = 1044000,  // 87:00
    kHintFrames = 180,
    kHintSlideFrames = 20,
    kHintY = 38,
    // Comment banner table.
    kCommentCodes = 35,
};

// ---- goal rating board --------------------------------------------------------

// What one call of the board did.
struct GoalRatingStep {
    bool shown = false;  // the board is drawn this frame
    bool flash = false;  // the confirmation flash runs this frame
};

// Advances the board by one frame. `visible` is the goal-celebration test,
// `animated` the set-up option that slides the board in and counts the
// rating up (off: the final rating stands in place at once).
GoalRatingStep StepGoalRatingBoard(CGSMatchPlaying::GoalRatingBoard& board, int score, bool visible, bool animated);

// ARGB colour of the rating field for a rating in tenths. Ratings from 6.0
// to 6.9 keep the colour below 6.0, so the field never drops to black.
uint32_t GoalRatingColour(int tenths);

// Replay-interface frame of digit d (0-9; 0 is frame 180); -1 outside.
int GoalRatingDigitFrame(int d);

// Title frame of the board for a language index; the languages without a
// title of their own (Chinese, Japanese, Korean and any other) use English.
int GoalRatingTitleFrame(int language);

// The flash of a frame with n confirmation frames left: scale, canvas
// colour and vertical shift.
struct GoalRatingFlash {
    float scale;
    uint32_t colour;
    float dy;
};
GoalRatingFlash GoalRatingFlashOf(int n);

// ---- shoot-out kick mark --------------------------------------------------------

// Frame of a kick's mark: 182 scored (1), 183 missed (-1), -1 otherwise.
int PenaltyMarkFrame(int result);

// ---- added-time board -------------------------------------------------------------

// Clock at which the period's board appears.
uint32_t AddedTimeHintStart(int period);
// Added time in whole minutes, half a minute rounding up; never negative.
int AddedTimeMinutes(int addedUnits);
// Pause-sheet frame of the minute digit; 10 minutes or more show 9.
int AddedTimeDigitFrame(int minutes);
// y of the board k frames into its window, for a board h pixels high.
int AddedTimeBoardY(int k, int h);

// ---- substitution board ---------------------------------------------------------------

// y of the incoming (y1) and outgoing (y2) rows at phase counter c.
void SubstitutionRows(int c, int* y1, int* y2);
// The outgoing row's fade: from counter 91 to 144 the colour rgb with alpha
// ((145 - c) * maxAlpha) / 55, after 144 colour 0, before 91 `otherwise`.
uint32_t SubstitutionFade(int c, uint32_t rgb, int maxAlpha, uint32_t otherwise);
// The next marquee offset of a name `width` pixels wide.
int MarqueeStep(int offset, int width);

// ---- comment banner ------------------------------------------------------------------------

// Banner frame of a comment code; -1 for no banner and for codes outside
// the table.
int CommentBannerFrame(int code);
// Horizontal offset of the banner t frames after its code was set, on a
// canvas w pixels wide.
int CommentBannerOffset(int t, int w);

}  // namespace matchoverlay
