// Art of the competition choice: the cups of "Interface_Cups" (see
// gen_art_comp_road.cpp).
#pragma once

#include "tools/lib/ImageWriter.h"

namespace gendata {

// Frame `frame` (0-24) of "Interface_Cups": a cup picture about 120 x 150
// pixels and its offset from the point it is drawn at; false for the others.
bool CompetitionCupFrame(int frame, tools::RgbaImage& art, int& x, int& y);

// The light under the chosen cup: the picture of frame 3 of
// "menu_2011\\Interface_Light" (the frame of its animation 0), a soft oval
// glow centred on the point it is drawn at.
void CompetitionLightFrame(tools::RgbaImage& art, int& x, int& y);

}  // namespace gendata
