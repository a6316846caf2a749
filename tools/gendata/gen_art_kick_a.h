// Art of the team, stadium and kit selection screens: their frames of the
// shared interface sheet ("menu_2011\\Interface", menu sprite 12), which the
// image step asks for while it builds that sheet.
#pragma once

#include "tools/lib/ImageWriter.h"
#include "tools/lib/TextRenderer.h"

namespace gendata {

// Frames the selection screens need in the interface sheet (up to 169).
enum { kSetupInterfaceFrames = 170 };

// The picture of frame `frame` of the interface sheet and its offset; false
// for frames these screens do not draw.
bool SetupInterfaceFrame(int frame, tools::TextRenderer& tr, tools::RgbaImage& art, int& x, int& y);

}  // namespace gendata
