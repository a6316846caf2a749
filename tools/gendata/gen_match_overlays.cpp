// Sample data: the comment banner sheets of the match ("feizi_" and the
// language's two letters): frames 0-13, one caption banner each, centred on
// the point they are painted at. The captions are in English for every
// language (the sample data's only language of commentary).
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/TextRenderer.h"

namespace {

const int kBannerFrames = 14;
const int kBannerW = 360;
const int kBannerH = 64;
const int kAtlasW = 1024;
const int kCaptionPx = 34;

const uint32_t kBannerColours[kBannerFrames] = {
    0xFF1F5FA8, 0xFF2A7A3A, 0xFF8A2A2A, 0xFFB0701A, 0xFF5A2A8A, 0xFF1A8A8A, 0xFF8A8A1A,
    0xFF2A4A8A, 0xFF7A3A1A, 0xFF3A7A6A, 0xFF6A6A6A, 0xFF4A1A6A, 0xFFC8A000, 0xFFC01818,
};

// The caption of each frame, as the match's comment codes use them: the
// end of the halves, restarts, the goal and the cards.
const char* const kCaptions[kBannerFrames] = {
    "EXTRA TIME", "CORNER", "PENALTIES", "FREE KICK", "HALF TIME", "THROW-IN",   "PENALTY",
    "OFFSIDE",    "GOAL!",  "FULL TIME", "KICK-OFF",  "GOAL KICK", "YELLOW CARD", "RED CARD",
};

std::u32string U32(const char* s)
{
    std::u32string out;
    for (; *s; ++s)
        out.push_back((char32_t)(unsigned char)*s);
    return out;
}

tools::RgbaImage Banner(tools::TextRenderer& text, int f)
{
    tools::RgbaImage img(kBannerW, kBannerH, 0);
    const uint32_t c = kBannerColours[f];
    img.FillRect(0, 0, kBannerW, kBannerH, 0xFF101010);
    img.FillRect(3, 3, kBannerW - 6, kBannerH - 6, c);
    img.FillRect(3, 3, kBannerW - 6, 8, 0x60FFFFFF);
    const std::u32string caption = U32(kCaptions[f]);
    if (text.Ok()) {
        const int w = text.Width(caption, kCaptionPx);
        const int baseline = (kBannerH + text.Ascent(kCaptionPx)) / 2 - 2;
        text.Draw(img, (kBannerW - w) / 2 + 2, baseline + 2, caption, kCaptionPx, 0xA0000000);
        text.Draw(img, (kBannerW - w) / 2, baseline, caption, kCaptionPx, 0xFFFFFFFF);
    } else {
        // Without the font: a row of marks, as many as the frame number plus one.
        for (int i = 0; i <= f; ++i)
            img.FillRect(20 + i * 22, kBannerH / 2 - 6, 14, 14, 0xFFFFFFFF);
    }
    return img;
}

bool GenMatchOverlays(gendata::GenContext& ctx)
{
    tools::SpriteLayout layout;
    const int perRow = kAtlasW / (kBannerW + 1);
    for (int f = 0; f < kBannerFrames; ++f) {
        layout.modules.push_back({(f % perRow) * (kBannerW + 1), (f / perRow) * (kBannerH + 1), kBannerW, kBannerH});
        tools::SpriteFrame frame;
        frame.fmodules.push_back({f, -kBannerW / 2, -kBannerH / 2, 0, false});
        layout.frames.push_back(frame);
    }
    layout.ComputeFrameRects();
    const int rows = (kBannerFrames + perRow - 1) / perRow;
    int h = 1;
    while (h < rows * (kBannerH + 1))
        h <<= 1;
    tools::RgbaImage atlas(kAtlasW, h, 0);
    tools::TextRenderer text;
    for (int f = 0; f < kBannerFrames; ++f)
        atlas.Blit(Banner(text, f), layout.modules[f].x, layout.modules[f].y);

    const std::vector<uint8_t> sheet = tools::WriteBsprite(layout);
    // The GL canvas samples the image's top row at v = 1: bottom row first.
    const std::vector<uint8_t> image = tools::WriteGtx(atlas, tools::kGtxRgba8888, true);
    for (const char* lang : {"EN", "FR", "DE", "IT", "SP", "AR", "CN", "JP", "KO"}) {
        const std::string name = std::string("feizi_") + lang;
        ctx.res.Add(name + ".bsprite", sheet);
        ctx.res.Add(name + ".gtx", image);
    }
    return true;
}

gendata::StepRegistrar reg("match overlays", 210, GenMatchOverlays);

}  // namespace
