// Drawing fixtures of the screen tests that look at which sheet frames a
// screen paints: stand-in sheets whose frame f paints one 1 x 1 module at
// image point (f % 64, f / 64), animation a showing frame 240 + a, and a
// canvas that records every painted region with the slot of the sheet it
// came from (by the sheet's image).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Image.h"
#include "tests/engine/render/NullCanvas.h"
#include "tools/lib/SpriteWriter.h"

namespace sheettest {

enum { kSheetFrames = 260, kAnimBase = 240, kSheetAnims = 12 };

struct Paint {
    int slot, frame, x, y;
};

class RecordingCanvas : public NullCanvas {
public:
    std::map<const CImage*, int> slotOf;
    std::vector<Paint> paints;
    void DrawRegion(CImage* image, int sx, int sy, int, int, int, int x, int y, unsigned) override
    {
        auto it = slotOf.find(image);
        paints.push_back({it == slotOf.end() ? -1 : it->second, sx + 64 * sy, x, y});
    }
    bool Drew(int slot, int frame, int x, int y) const
    {
        for (const Paint& p : paints)
            if (p.slot == slot && p.frame == frame && p.x == x && p.y == y)
                return true;
        return false;
    }
    int Count(int slot, int frame) const
    {
        int n = 0;
        for (const Paint& p : paints)
            n += p.slot == slot && p.frame == frame;
        return n;
    }
    std::string Of(int slot) const
    {
        std::string out;
        for (const Paint& p : paints)
            if (p.slot == slot)
                out += std::to_string(p.frame) + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + " ";
        return out;
    }
};

inline std::unique_ptr<ASprite> StandInSheet(CImage* image)
{
    tools::SpriteLayout L;
    for (int f = 0; f < kSheetFrames; ++f) {
        L.modules.push_back({f % 64, f / 64, 1, 1});
        tools::SpriteFrame fr;
        fr.fmodules.push_back({f, 0, 0, 0, false});
        L.frames.push_back(fr);
    }
    L.ComputeFrameRects();
    for (int a = 0; a < kSheetAnims; ++a) {
        tools::SpriteAnim an;
        an.aframes = {{kAnimBase + a, 1, 0, 0, 0}};
        L.anims.push_back(an);
    }
    const std::vector<uint8_t> bytes = tools::WriteBsprite(L);
    std::unique_ptr<ASprite> s(new ASprite((const char*)bytes.data(), bytes.size(), 0));
    s->SetCurrentImage(image);
    for (int a = 0; a < kSheetAnims; ++a)
        s->SetCurrentAnimation(a, a, true);
    return s;
}

}  // namespace sheettest
