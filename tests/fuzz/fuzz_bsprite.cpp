// ".bsprite" layouts: parsing, then every query and painter over the parsed
// numbers and some out of range, on a canvas that only checks the regions.
#include <cstddef>
#include <cstdint>

#include "engine/render/ASprite.h"
#include "engine/render/Image.h"
#include "tests/engine/render/NullCanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ASprite s((const char*)data, size, 0);
    static CMutableImage image(64, 64, 16);
    s.SetCurrentImage(&image);
    NullCanvas g;
    g.SetImage(&image);
    int r[4];
    const int frames = s.GetFrameCount() < 64 ? s.GetFrameCount() + 1 : 64;
    for (int f = -1; f < frames; ++f) {
        s.PaintFrame(&g, f, 10, 10, f & 7, 0, 0);
        s.GetFrameRect(r, f, 0, 0, f & 3, 1, 1);
        // The first records of each frame one by one (each call may cost a
        // whole paint budget when the record places a frame).
        const int records = s.GetFModules(f) < 8 ? s.GetFModules(f) : 8;
        for (int i = -1; i <= records; ++i) {
            s.GetFrameModuleWidth(f, i);
            s.PaintFModule(&g, f, i, 0, 0, 0, 0, 0);
        }
    }
    const int anims = s.GetAnimationCount() < 16 ? s.GetAnimationCount() + 1 : 16;
    for (int a = -1; a < anims; ++a) {
        s.SetCurrentAnimation(1, a, (a & 1) != 0);
        for (int k = 0; k < 4; ++k) s.PaintAndUpdateCurrentAnimation(&g, 1, 5, 5, 0x20 | (k & 3), 0, 0);
        s.GetAFrameRect(r, a, 0, 0, 0, 0x21, 2, 2);
        s.IsAnimationDone(1);
    }
    return 0;
}
