// Sample art of the match settings and the loading screen: the frames of
// "menu_2011\\Interface_Ball" that the settings draw (the seventeen balls
// of the ball panel at 0-16, the same balls small at 17-33, the panel's
// confirming button at 34 and the highlight ring at 36), and the "Loading"
// sheet whose frames 0 and 1 picture a phone held in landscape with the
// first and the second control scheme, and the loading screen's background
// of the menu sheet: a stadium at night whose floodlights come on.
#include "tools/gendata/gen_art_kick_b.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "tools/gendata/GenContext.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"

namespace {

using tools::RgbaImage;

uint32_t Shade(uint32_t c, int d)
{
    auto ch = [&](int s) { return (uint32_t)std::clamp((int)((c >> s) & 255) + d, 0, 255); };
    return (c & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

void Disc(RgbaImage& img, int cx, int cy, int r, uint32_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r)
                img.Set(cx + x, cy + y, c);
}

void Ring(RgbaImage& img, int cx, int cy, int r, int width, uint32_t c)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x) {
            const int q = x * x + y * y;
            if (q <= r * r && q >= (r - width) * (r - width))
                img.Set(cx + x, cy + y, c);
        }
}

void Box(RgbaImage& img, int x0, int y0, int w, int h, uint32_t c)
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            img.Set(x, y, c);
}

void Line(RgbaImage& img, int x0, int y0, int x1, int y1, int width, uint32_t c)
{
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
    for (int i = 0; i <= n; ++i)
        Disc(img, x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, width, c);
}

// The colours of the seventeen balls: the shell and the patches.
const uint32_t kBallShell[17] = {0xFFF4F4F4, 0xFFFFFFFF, 0xFFF4F0E8, 0xFFEFF3FF, 0xFFF6E7A0, 0xFFD8DCE4,
                                 0xFFE8F8E8, 0xFFFFF0E0, 0xFFFFFFFF, 0xFFF0F0F0, 0xFFFFFFFF, 0xFFF8F8F8,
                                 0xFFFFF6D0, 0xFFE9DDC4, 0xFFF8FFF0, 0xFFEAEAEA, 0xFFFF9A2A};
const uint32_t kBallPatch[17] = {0xFF202020, 0xFF2050C0, 0xFFC02020, 0xFF2040B0, 0xFFB08010, 0xFF707880,
                                 0xFF209040, 0xFFE07010, 0xFF8020A0, 0xFFD02060, 0xFF1070C0, 0xFF303030,
                                 0xFFC09000, 0xFF6A4A20, 0xFF20C0A0, 0xFF404040, 0xFF202020};

// A ball of diameter d in the colours of ball type `type`.
RgbaImage BallIcon(int d, int type)
{
    RgbaImage img(d, d, 0);
    const float r = d / 2.0f;
    const uint32_t shell = kBallShell[type], patch = kBallPatch[type];
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float q = dx * dx + dy * dy;
            if (q > r * r)
                continue;
            const float dist = std::sqrt(q) / r;
            bool dark = dist < 0.28f;
            for (int k = 0; k < 5; ++k) {
                const float ang = (float)k * 1.2566f - 1.5708f + (float)(type % 3) * 0.3f;
                const float px = std::cos(ang) * 0.72f * r, py = std::sin(ang) * 0.72f * r;
                if ((dx - px) * (dx - px) + (dy - py) * (dy - py) < 0.05f * r * r)
                    dark = true;
            }
            // Some balls carry a band round the middle.
            if (type % 4 == 2 && std::fabs(dy) < r * 0.12f)
                dark = true;
            const int shade = (int)(-50 * (dx + dy) / (float)d) - (dist > 0.9f ? 40 : 0);
            img.Set(x, y, Shade(dark ? patch : shell, shade));
        }
    return img;
}

// The panel's confirming button: a green plate with a tick.
RgbaImage ConfirmButton()
{
    RgbaImage img(76, 52, 0);
    Box(img, 2, 2, 72, 48, 0xFF1C8A3C);
    Box(img, 4, 4, 68, 20, 0xFF2FA852);
    Line(img, 22, 26, 34, 38, 3, 0xFFFFFFFF);
    Line(img, 34, 38, 56, 14, 3, 0xFFFFFFFF);
    return img;
}

// The ring round the chosen ball of the panel.
RgbaImage Highlight()
{
    RgbaImage img(84, 84, 0);
    Ring(img, 42, 42, 40, 5, 0xFFF0C020);
    return img;
}

// A packed sheet of frames, one module each.
class Sheet {
public:
    explicit Sheet(int width) : m_atlas(width, 1024, 0) {}

    void AddFrame(const RgbaImage& art)
    {
        if (m_penX + art.width + 1 > m_atlas.width) {
            m_penX = 0;
            m_penY += m_rowH + 1;
            m_rowH = 0;
        }
        for (int y = 0; y < art.height && m_penY + y < m_atlas.height; ++y)
            for (int x = 0; x < art.width; ++x)
                m_atlas.Set(m_penX + x, m_penY + y, art.Get(x, y));
        layout.modules.push_back({m_penX, m_penY, art.width, art.height});
        m_penX += art.width + 1;
        m_rowH = std::max(m_rowH, art.height);
        tools::SpriteFrame f;
        f.fmodules.push_back({(int)layout.modules.size() - 1, 0, 0, 0, false});
        f.rx = 0;
        f.ry = 0;
        f.rw = art.width;
        f.rh = art.height;
        f.cl = 0;
        f.ct = 0;
        f.cr = (int8_t)std::min(art.width, 127);
        f.cb = (int8_t)std::min(art.height, 127);
        layout.frames.push_back(f);
    }
    RgbaImage Image() const
    {
        int h = 1;
        while (h < m_penY + m_rowH + 1)
            h <<= 1;
        RgbaImage out(m_atlas.width, h, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(&out.px[(size_t)y * out.width * 4], &m_atlas.px[(size_t)y * m_atlas.width * 4],
                        (size_t)out.width * 4);
        return out;
    }
    tools::SpriteLayout layout;

private:
    RgbaImage m_atlas;
    int m_penX = 0, m_penY = 0, m_rowH = 0;
};

// A phone held in landscape showing a pitch; scheme 0 has a pad at the
// lower left and three buttons at the lower right, scheme 1 a drag circle
// and a swipe across the right half.
RgbaImage ControlPicture(int scheme)
{
    const int w = 278, h = 190;
    RgbaImage img(w, h, 0);
    Box(img, 0, 0, w, h, 0xFF1A1A22);
    Box(img, 4, 4, w - 8, h - 8, 0xFF2A2A36);
    // The screen: a pitch with its lines.
    const int sx = 16, sy = 12, sw = w - 32, sh = h - 24;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            img.Set(sx + x, sy + y, (x / 24) % 2 ? 0xFF2F7A34 : 0xFF3A8A40);
    const uint32_t chalk = 0xC0FFFFFF;
    Box(img, sx + 6, sy + 6, sw - 12, 2, chalk);
    Box(img, sx + 6, sy + sh - 8, sw - 12, 2, chalk);
    Box(img, sx + 6, sy + 6, 2, sh - 12, chalk);
    Box(img, sx + sw - 8, sy + 6, 2, sh - 12, chalk);
    Box(img, sx + sw / 2, sy + 6, 2, sh - 12, chalk);
    Ring(img, sx + sw / 2, sy + sh / 2, 20, 2, chalk);
    if (scheme == 0) {
        // The pad and the three buttons.
        Disc(img, 44, 146, 28, 0x90101010);
        Ring(img, 44, 146, 28, 3, 0xFFE0E0E0);
        Disc(img, 44, 146, 11, 0xFFE0E0E0);
        const int bx[3] = {196, 226, 252}, by[3] = {156, 134, 158};
        const uint32_t bc[3] = {0xFF2F6FD0, 0xFFD03030, 0xFFE0A020};
        for (int k = 0; k < 3; ++k) {
            Disc(img, bx[k], by[k], 12, bc[k]);
            Ring(img, bx[k], by[k], 12, 2, 0xFFFFFFFF);
        }
        // The sprint button over the pad.
        Box(img, 30, 96, 34, 14, 0xFF806020);
    } else {
        // A finger's drag on the left half, a swipe on the right half.
        Ring(img, 60, 130, 26, 3, 0xFFE0E0E0);
        Line(img, 60, 130, 84, 112, 2, 0xFFE0E0E0);
        Line(img, 176, 150, 238, 96, 3, 0xFFF0C020);
        Line(img, 238, 96, 224, 98, 3, 0xFFF0C020);
        Line(img, 238, 96, 234, 110, 3, 0xFFF0C020);
    }
    return img;
}

bool GenKickOffArt(gendata::GenContext& ctx)
{
    Sheet s(1024);
    s.AddFrame(ControlPicture(0));
    s.AddFrame(ControlPicture(1));
    // Animations 0 and 1 hold the two pictures.
    s.layout.anims.resize(2);
    s.layout.anims[0].aframes = {{0, 8, 0, 0, 0}};
    s.layout.anims[1].aframes = {{1, 8, 0, 0, 0}};
    ctx.res.Add("Loading.bsprite", tools::WriteBsprite(s.layout));
    ctx.res.Add("Loading.gtx", tools::WriteGtx(s.Image(), tools::kGtxRgba8888, true));
    return true;
}

gendata::StepRegistrar reg("kick_off_art", 215, GenKickOffArt);

}  // namespace

namespace gendata {

namespace {

const int kPylonX[kLoadingFloodlights] = {96, 300, 514, 718};
const int kPylonTop = 58, kHeadW = 44, kHeadH = 18;

}  // namespace

void LoadingFloodlightAt(int k, int& x, int& y)
{
    const int i = k < 0 ? 0 : k >= kLoadingFloodlights ? kLoadingFloodlights - 1 : k;
    // The lit head is larger than the dark one by its glow.
    x = kPylonX[i] - 14;
    y = kPylonTop - 14;
}

tools::RgbaImage LoadingBackdrop()
{
    const int w = 854, h = kLoadingBackdropHeight;
    RgbaImage img(w, h, 0);
    // The night sky, darkest at the top, and the stands below it fading into
    // the screen's own night blue (0xFF0A1A33) at the bottom.
    for (int y = 0; y < h; ++y) {
        const int t = y * 255 / (h - 1);
        auto mix = [&](int a, int b) { return (uint32_t)((a * (255 - t) + b * t) / 255); };
        const uint32_t sky = 0xFF000000u | mix(0x05, 0x0A) << 16 | mix(0x0E, 0x1A) << 8 | mix(0x22, 0x33);
        for (int x = 0; x < w; ++x)
            img.Set(x, y, sky);
    }
    // The stands: a roof edge and rows of seats stepping down.
    const int roof = 118;
    Box(img, 0, roof, w, 6, 0xFF1C2A44);
    for (int row = 0; row < 10; ++row) {
        const int y = roof + 10 + row * 14;
        const uint32_t c = Shade(0xFF162540, -row * 2);
        Box(img, 0, y, w, 10, c);
        // Spectators: a few lighter dots on each row.
        for (int x = (row * 37) % 23; x < w; x += 23 + (row * 7) % 11)
            Box(img, x, y + 2, 3, 4, Shade(c, 18));
    }
    // The pylons with their dark floodlight heads.
    for (int k = 0; k < kLoadingFloodlights; ++k) {
        const int cx = kPylonX[k] + kHeadW / 2;
        Box(img, cx - 2, kPylonTop + kHeadH, 4, roof - kPylonTop - kHeadH, 0xFF26324A);
        Box(img, kPylonX[k], kPylonTop, kHeadW, kHeadH, 0xFF2E3850);
        for (int c = 0; c < 4; ++c)
            Box(img, kPylonX[k] + 3 + c * 10, kPylonTop + 3, 8, kHeadH - 6, 0xFF3A465E);
    }
    return img;
}

tools::RgbaImage LoadingFloodlight()
{
    const int w = kHeadW + 28, h = kHeadH + 28;
    RgbaImage img(w, h, 0);
    // A soft glow around the head, then the head with its four lit lamps.
    const float cx = w / 2.0f, cy = h / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / (w / 2.0f), dy = (y - cy) / (h / 2.0f);
            const float q = 1.0f - std::sqrt(dx * dx + dy * dy);
            if (q > 0)
                img.Set(x, y, (uint32_t)(q * q * 160) << 24 | 0xFFF4D0);
        }
    Box(img, 14, 14, kHeadW, kHeadH, 0xFF3A4660);
    for (int c = 0; c < 4; ++c)
        Box(img, 14 + 3 + c * 10, 14 + 3, 8, kHeadH - 6, 0xFFFFF8E0);
    return img;
}

bool KickOffBallFrame(int frame, tools::RgbaImage& art)
{
    if (frame >= 0 && frame < 17) {
        art = BallIcon(48, frame);
        return true;
    }
    if (frame >= 17 && frame < 34) {
        art = BallIcon(36, frame - 17);
        return true;
    }
    if (frame == 34) {
        art = ConfirmButton();
        return true;
    }
    if (frame == 36) {
        art = Highlight();
        return true;
    }
    return false;
}

}  // namespace gendata
