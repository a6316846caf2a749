// ".gtx" readers: the texture parser (with and without row flipping), the CPU
// expansion of paletted data, and the indexed and RGB software images.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GtxTexture tex;
    if (ParseGtxTexture(data, size, size & 1, &tex)) {
        std::vector<uint8_t> rgba;
        ExpandPaletted(tex.uploadFormat, tex.header.width, tex.header.height, tex.data.data(), tex.data.size(),
                       &rgba);
    }
    (void)CImage::GetImageType(data, size);
    CIndexedImage indexed(data, size);
    indexed.LoadMaskBitmap(data, size);
    CRgbImage rgb(data, size, (size & 2) != 0);
    return 0;
}
