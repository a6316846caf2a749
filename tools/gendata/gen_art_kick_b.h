// Art of the match settings and the loading screen (see gen_art_kick_b.cpp).
#pragma once

#include "tools/lib/ImageWriter.h"

namespace gendata {

// Frame `frame` of "menu_2011\\Interface_Ball" as the match settings draw it:
// the balls at 0-16 (48 pixels) and 17-33 (36 pixels), the ball panel's
// confirming button at 34 and its highlight ring at 36; false for the
// frames the settings do not draw.
bool KickOffBallFrame(int frame, tools::RgbaImage& art);

// The loading screen's background of "menu_2011\\MenuBG" (animation 12):
// a stadium at night under the title bar, 854 x kLoadingBackdropHeight,
// whose kLoadingFloodlights floodlight heads (unlit in the backdrop) light
// up one by one as the animation runs; the lit head is placed with its
// top left corner at LoadingFloodlightAt(k) of the backdrop.
enum { kLoadingBackdropHeight = 276, kLoadingFloodlights = 4 };
tools::RgbaImage LoadingBackdrop();
tools::RgbaImage LoadingFloodlight();
void LoadingFloodlightAt(int k, int& x, int& y);

}  // namespace gendata
