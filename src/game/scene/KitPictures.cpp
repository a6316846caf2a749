/*
 * Reads a whole file into memory, picks the paletted or RGB decoder by its type code, and gives
 * the caller sole ownership of the image.
 */
#include "src/game/scene/KitPictures.h"

#include <cstring>
#include <vector>

#include "src/system/Stream.h"

namespace kitpics {

namespace {
enum : uint16_t { kTransparent565 = 0xF81F };
const size_t kMaxPictureFile = 8u << 20;
}  // namespace

Picture LoadPicture(const char* name)
{
    std::vector<uint8_t> bytes;
    {
        CMemoryStream stream(name);
        ReadWholeStream(stream, &bytes, kMaxPictureFile);
    }
    // Stops before the type probe, which would otherwise be given zero bytes.
    if (bytes.empty())
        return nullptr;
    const int type = CImage::GetImageType(bytes.data(), bytes.size());
    if (type == 0) {
        auto indexed = std::make_unique<CIndexedImage>();
        if (!indexed->Load(bytes.data(), bytes.size()))
            return nullptr;
        indexed->m_flags |= 2;
        indexed->m_colorKey = kTransparent565;
        return indexed;
    }
    if (type == 1) {
        auto rgb = std::make_unique<CRgbImage>();
        if (!rgb->Load(bytes.data(), bytes.size(), false))
            return nullptr;
        return rgb;
    }
    return nullptr;
}

uint16_t PixelAt(const CImage* image, int x, int y)
{
    // A black pixel also reads as 0, so the result alone cannot signal a rejected request.
    if (!image || !image->m_pixels || image->m_bpp != 16 || x < 0 || y < 0 || x >= image->m_width ||
        y >= image->m_height)
        return 0;
    uint16_t v;
    // Rows lie m_pitch bytes apart: with a pitch of 64, pixel (3, 2) starts at byte 134.
    std::memcpy(&v, image->m_pixels + (size_t)y * image->m_pitch + (size_t)x * 2, 2);
    return v;
}

}  // namespace kitpics
