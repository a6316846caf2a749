// Art of the match management screens (pause menu, squad and substitutions,
// set-piece takers, strategy, position tuning and tactics): the formation
// boards and their markers, condition and card marks, the strategy tabs and
// row boxes in "menu_2011\\MenuBG_02" (menu sprite slot 10), the step arrow
// in "menu_2011\\MenuBG" (slot 9) and the pause score board in
// "menu_2011\\pause" (slot 4). The image steps ask for them while they build
// those sheets.
#pragma once

#include "tools/lib/ImageWriter.h"

namespace gendata {

// The picture of frame `frame` of `sheet` and its offset; false for frames
// these screens do not draw.
bool MatchScreensArtFrame(const char* sheet, int frame, tools::RgbaImage& art, int& x, int& y);

}  // namespace gendata
