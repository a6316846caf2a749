// Art of the screens after a match: the statistics screen's side labels in
// the shared interface sheet ("menu_2011\\Interface", menu sprite 12), which
// the image step asks for while it builds that sheet.
#pragma once

#include "tools/lib/ImageWriter.h"
#include "tools/lib/TextRenderer.h"

namespace gendata {

// The picture of frame `frame` of the interface sheet; false for frames these
// screens do not draw.
bool AfterMatchInterfaceFrame(int frame, tools::TextRenderer& tr, tools::RgbaImage& art);

}  // namespace gendata
