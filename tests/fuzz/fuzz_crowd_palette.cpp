// The crowd texture built from a paletted picture: any bytes parsed as the
// indexed ".gtx" image, then painted and reduced into mip levels (refused
// unless the picture is a square power of two). No GL context exists, so the
// uploads go nowhere.
#include <cstddef>
#include <cstdint>

#include "engine/render/Image.h"
#include "src/game/scene/PlayGround.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CIndexedImage image;
    if (!image.Load(data, size))
        return 0;
    CPlayGround ground;
    const int colour = size > 0 ? data[0] & 31 : 0;
    ground.BuildAudienceTexture((int)(size % 3), colour, 31 - colour, colour / 2, &image);
    uint16_t palette[256];
    CPlayGround::BuildAudiencePalette(colour, colour, colour, image.m_palettes, palette);
    (void)CPlayGround::GiantScreenCanvasSizeOk(image.m_width, image.m_height, image.m_width, image.m_height);
    return 0;
}
