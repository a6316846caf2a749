// Art of the competition choice: the cups of "Interface_Cups" (see
// gen_art_comp_road.cpp).
#pragma once

#include "tools/lib/ImageWriter.h"

namespace gendata {

// Frame `frame` (0-24) of "Interface_Cups": a cup picture about 120 x 150
// pixels and its offset from the point it is drawn at; false for the others.
bool CompetitionCupFrame(int frame, tools::RgbaImage& art, int& x, int& y);

}  // namespace gendata
