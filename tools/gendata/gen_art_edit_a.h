// Art of the team and player editor's line-up screens in the sheet
// "menu_2011\\MenuBG_02" (menu sprite slot 10): the list's row plates, the
// panel switch, the card's page dots, the chart's grid and the row marks.
// The image step asks for them while it builds that sheet.
#pragma once

#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"

namespace gendata {

// Frames 0 .. kEditorSheetFrames - 1 of "menu_2011\\MenuBG_02" are the
// editor's (the frames it does not draw are empty); the sheet's other art
// follows them.
enum { kEditorSheetFrames = 50 };

// The picture of frame `frame` of the sheet and its offset; false for frames
// the editor does not draw.
bool EditorArtFrame(int frame, tools::RgbaImage& art, int& x, int& y);

// Animation 6 of the sheet: the marked row of a squad list, pulsing.
tools::SpriteAnim EditorMarkedRowAnim();

}  // namespace gendata
