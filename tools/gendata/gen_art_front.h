// Front-end art: the frames of the shared menu sheets that the title, play,
// game-mode and popup screens name, and the animations of the title band.
// The image and head-up display steps ask for them while they build those
// sheets.
#pragma once

#include <vector>

#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/TextRenderer.h"

namespace gendata {

// Frame counts the front end needs in the shared sheets.
enum { kFrontMenuBGFrames = 59, kFrontInterfaceFrames = 67 };

// The picture of frame `frame` of the sheet `sheet` ("menu_2011\\MenuBG",
// "menu_2011\\MenuBG_01", "menu_2011\\Interface" or
// "menu_2011\\Interface_Replay") and its offset; false
// for frames the front end does not draw.
bool FrontArtFrame(const char* sheet, int frame, tools::TextRenderer& tr, tools::RgbaImage& art, int& x, int& y);

// Replaces the animations of "menu_2011\\MenuBG" that the front end plays:
// 0 the chosen item's flash, 9-11 the title band coming in, idling, leaving.
void FrontMenuBGAnims(std::vector<tools::SpriteAnim>& anims);

}  // namespace gendata
