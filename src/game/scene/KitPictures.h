// Pictures of the kit and referee composition: ".gtx" files read into
// software images for the RGB565 canvas. Paletted pictures are drawn with
// their magenta entry (0xF81F) transparent.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Image.h"

namespace kitpics {

using Picture = std::unique_ptr<CImage>;

// The picture of that name (paletted or RGB), or null when it is missing or
// not a picture the canvas can draw.
Picture LoadPicture(const char* name);

// The RGB565 value of pixel (x, y) of a 16-bit picture; 0 outside it or for
// another kind of picture.
uint16_t PixelAt(const CImage* image, int x, int y);

}  // namespace kitpics
