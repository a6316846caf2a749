// Drawing fixtures of the match-state tests: a canvas that records every
// sprite region it is asked to draw with the colour and clip of that moment,
// and a sheet whose frame f draws one 1 x 1 module at image point
// (f % 64, f / 64), so a recorded region names the frame that drew it.
// Animation a shows frame kAnimFrameBase + a; slot s plays animation s.
// Frames from kAnimFrameBase on are not used by the match overlays.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Image.h"
#include "tests/engine/render/NullCanvas.h"
#include "tools/lib/SpriteWriter.h"

namespace matchtest {

enum { kSheetFrames = 260, kAnimFrameBase = 240, kSheetAnims = 12 };

struct DrawCall {
    int frame;
    int x, y;
    unsigned colour;
    int clipLeft, clipTop, clipRight, clipBottom;
};

struct FillCall {
    int x, y, w, h;
    unsigned colour;
};

class RecordingCanvas : public NullCanvas {
public:
    RecordingCanvas()
    {
        m_clipRight = 854;
        m_clipBottom = 480;
    }
    std::vector<DrawCall> draws;
    std::vector<FillCall> fills;
    void DrawRegion(CImage*, int sx, int sy, int, int, int, int x, int y, unsigned) override
    {
        draws.push_back({sx + 64 * sy, x, y, m_color, m_clipLeft, m_clipTop, m_clipRight, m_clipBottom});
    }
    void FillRect(int x, int y, int w, int h) override { fills.push_back({x, y, w, h, m_color}); }
    // The clip as asked for (the base class clamps it to its target image).
    void SetClip(int x, int y, int w, int h) override
    {
        m_clipLeft = (int16_t)x;
        m_clipTop = (int16_t)y;
        m_clipRight = (int16_t)(x + w);
        m_clipBottom = (int16_t)(y + h);
    }
    void ResetClip() override
    {
        m_clipLeft = 0;
        m_clipTop = 0;
        m_clipRight = 854;
        m_clipBottom = 480;
    }
    // Draws of one frame, in order.
    std::vector<DrawCall> Of(int frame) const
    {
        std::vector<DrawCall> out;
        for (const DrawCall& d : draws)
            if (d.frame == frame)
                out.push_back(d);
        return out;
    }
    bool Drew(int frame) const { return !Of(frame).empty(); }
};

inline std::unique_ptr<ASprite> MakeSheet()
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
        an.aframes = {{kAnimFrameBase + a, 1, 0, 0, 0}};
        L.anims.push_back(an);
    }
    const std::vector<uint8_t> bytes = tools::WriteBsprite(L);
    std::unique_ptr<ASprite> s(new ASprite((const char*)bytes.data(), bytes.size(), 0));
    static CMutableImage image(64, 64, 16);
    s->SetCurrentImage(&image);
    for (int a = 0; a < kSheetAnims; ++a)
        s->SetCurrentAnimation(a, a, true);
    return s;
}

}  // namespace matchtest
