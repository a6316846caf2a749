// ".pvr" reader and the PVRTC decoder behind it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PvrtcCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PvrFile pvr;
    // A parsed file is decoded when it is at most 64 x 64: the decoder does the
    // same for every block of a bigger picture, only for longer.
    if (ParsePvr(data, size, &pvr) && pvr.glFormat && pvr.width <= 64 && pvr.height <= 64) {
        std::vector<uint8_t> rgba;
        PvrtcDecode(pvr.data.data(), pvr.data.size(), (int)pvr.width, (int)pvr.height,
                    (pvr.pixelFormat & 0xFF) == 24, &rgba);
    }
    // The decoder on raw bytes with a size taken from the input: 1 to 64 on
    // each side, so that partial edge blocks and grids of any count occur.
    if (size >= 2) {
        std::vector<uint8_t> rgba;
        const int w = 1 + data[0] % 64, h = 1 + data[1] % 64;
        PvrtcDecode(data + 2, size - 2, w, h, (data[0] & 0x80) != 0, &rgba);
    }
    return 0;
}
