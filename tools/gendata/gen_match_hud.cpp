// Sample data: the sheets of the match's head-up display. The pause sheet
// ("menu_2011\pause", menu sprite slot 4) holds the score board, radar,
// marker arrows, player panel, gauge, cards, boards and weather streaks; the
// replay-interface sheet ("menu_2011\Interface_Replay", slot 5) the replay
// controls, goal rating board, shoot-out plate and lens drops; "PadButton"
// the on-screen pad and buttons; "arrow" the arrow sizes the markers place by.
// Frames that the match does not name are small numbered tiles. Where the
// display centres a board by its frame size, the stored frame rectangle is
// the size the display expects and the picture is placed by its offset.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/gendata/gen_art_front.h"
#include "tools/gendata/gen_art_s49a.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/TextRenderer.h"

namespace {

using tools::RgbaImage;

// Captions are drawn from the free font through FreeType.
using Glyphs = tools::TextRenderer;

// ---------------------------------------------------------------- art

uint32_t Shade(uint32_t c, int d) {
    auto ch = [&](int s) { return (uint32_t)std::clamp((int)((c >> s) & 255) + d, 0, 255); };
    return (c & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

bool InRounded(int x, int y, int w, int h, int r) {
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// A rounded plate with a light border and a top-down shade.
RgbaImage Plate(int w, int h, uint32_t base, int radius = 4, uint32_t border = 0xFFE8E8E8) {
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InRounded(x, y, w, h, radius)) continue;
            const bool edge = !InRounded(x, y, w, h, radius + 0) || x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            img.Set(x, y, edge ? border : Shade(base, 30 - 50 * y / std::max(1, h - 1)));
        }
    return img;
}

RgbaImage Disc(int d, uint32_t fill, uint32_t ring, int ringW = 2) {
    RgbaImage img(d, d, 0);
    const float r = d / 2.0f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float q = std::hypot(x + 0.5f - r, y + 0.5f - r);
            if (q <= r) img.Set(x, y, q > r - ringW ? ring : fill);
        }
    return img;
}

// A triangle pointing right (dir 0), down (1), left (2) or up (3).
RgbaImage Triangle(int w, int h, uint32_t fill, int dir) {
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool in = false;
            if (dir == 0 || dir == 2) {
                const int xx = dir == 0 ? x : w - 1 - x;
                in = std::abs(2 * y - (h - 1)) <= (h - 1) * (w - 1 - xx) / std::max(1, w - 1);
            } else {
                const int yy = dir == 1 ? y : h - 1 - y;
                in = std::abs(2 * x - (w - 1)) <= (w - 1) * (h - 1 - yy) / std::max(1, h - 1);
            }
            if (in) img.Set(x, y, fill);
        }
    // A dark outline.
    RgbaImage out = img;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!(img.Get(x, y) >> 24)) continue;
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1 || !(img.Get(x - 1, y) >> 24) ||
                              !(img.Get(x + 1, y) >> 24) || !(img.Get(x, y - 1) >> 24) || !(img.Get(x, y + 1) >> 24);
            if (edge) out.Set(x, y, 0xFF202020);
        }
    return out;
}

RgbaImage Bar(int w, int h, uint32_t from, uint32_t to) {
    RgbaImage img(w, h, 0);
    for (int x = 0; x < w; ++x) {
        const int t = x * 255 / std::max(1, w - 1);
        auto mix = [&](int s) { return (uint32_t)((((from >> s) & 255) * (255 - t) + ((to >> s) & 255) * t) / 255); };
        const uint32_t c = 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
        for (int y = 0; y < h; ++y) img.Set(x, y, (y == 0 || y == h - 1) ? Shade(c, -60) : Shade(c, 20 - 30 * y / h));
    }
    return img;
}

RgbaImage Digit(Glyphs& gl, int d, int w, int h, uint32_t colour) {
    RgbaImage img(w, h, 0);
    const char t[2] = {(char)('0' + d), 0};
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
            if (ox || oy) gl.Centred(img, t, w / 2 + ox, h / 2 + oy, h - 2, 0xFF101010);
    gl.Centred(img, t, w / 2, h / 2, h - 2, colour);
    return img;
}

// ---------------------------------------------------------------- sheet

struct Part {
    RgbaImage art;
    int x = 0, y = 0;
};

class HudSheet {
public:
    explicit HudSheet(int frames) : m_frames(frames), m_atlas(1024, 4096, 0) { layout.frames.resize(frames); }

    // Frame f from parts at their offsets; the stored rectangle is the parts'
    // bounds unless `rw` / `rh` give the size the display positions by.
    void Set(int f, const std::vector<Part>& parts, int rw = 0, int rh = 0) {
        tools::SpriteFrame fr;
        int l = 1 << 30, t = 1 << 30, r = -(1 << 30), b = -(1 << 30);
        for (const Part& p : parts) {
            fr.fmodules.push_back({AddModule(p.art), p.x, p.y, 0, false});
            l = std::min(l, p.x);
            t = std::min(t, p.y);
            r = std::max(r, p.x + p.art.width);
            b = std::max(b, p.y + p.art.height);
        }
        fr.rx = l;
        fr.ry = t;
        fr.rw = rw ? rw : r - l;
        fr.rh = rh ? rh : b - t;
        fr.cl = 0;
        fr.ct = 0;
        fr.cr = (int8_t)std::min(fr.rw, 127);
        fr.cb = (int8_t)std::min(fr.rh, 127);
        layout.frames[(size_t)f] = fr;
        m_set.push_back(f);
    }
    void Set(int f, const RgbaImage& art, int x = 0, int y = 0) { Set(f, {{art, x, y}}); }
    bool IsSet(int f) const { return std::find(m_set.begin(), m_set.end(), f) != m_set.end(); }
    // Fills every frame not set with a numbered tile.
    void FillRest(Glyphs& gl, uint32_t theme) {
        for (int f = 0; f < m_frames; ++f)
            if (!IsSet(f)) Tile(gl, f, theme);
    }
    void Tile(Glyphs& gl, int f, uint32_t theme) {
        RgbaImage tile = Plate(32, 32, theme, 6);
        char label[16];
        std::snprintf(label, sizeof label, "%d", f);
        gl.Centred(tile, label, 16, 16, 12, 0xFFFFFFFF);
        Set(f, tile);
    }
    void Anim(int a, const std::vector<tools::SpriteAFrame>& frames) {
        if ((int)layout.anims.size() <= a) layout.anims.resize((size_t)a + 1);
        layout.anims[(size_t)a].aframes = frames;
    }
    RgbaImage Image() const {
        int h = 1;
        while (h < m_penY + m_rowH + 1) h <<= 1;
        RgbaImage out(m_atlas.width, h, 0);
        std::memcpy(out.px.data(), m_atlas.px.data(), out.px.size());
        return out;
    }
    bool Write(gendata::GenContext& ctx, const std::string& name) const {
        ctx.res.Add(name + ".bsprite", tools::WriteBsprite(layout));
        // The GL canvas samples the image's top row at v = 1: bottom row first.
        ctx.res.Add(name + ".gtx", tools::WriteGtx(Image(), tools::kGtxRgba8888, true));
        return true;
    }

    tools::SpriteLayout layout;

private:
    int AddModule(const RgbaImage& art) {
        if (m_penX + art.width + 1 > m_atlas.width) {
            m_penX = 0;
            m_penY += m_rowH + 1;
            m_rowH = 0;
        }
        for (int y = 0; y < art.height; ++y)
            for (int x = 0; x < art.width; ++x) m_atlas.Set(m_penX + x, m_penY + y, art.Get(x, y));
        layout.modules.push_back({m_penX, m_penY, art.width, art.height});
        m_penX += art.width + 1;
        m_rowH = std::max(m_rowH, art.height);
        return (int)layout.modules.size() - 1;
    }
    int m_frames;
    RgbaImage m_atlas;
    int m_penX = 0, m_penY = 0, m_rowH = 0;
    std::vector<int> m_set;
};

const uint32_t kNavy = 0xFF15305C, kWhite = 0xFFFFFFFF;

// Radar dot colours by kit colour code 1-11: the shirt colours of the kit
// classes the team records name (0 red, 1 blue, 2 white, 3 green, 4 orange,
// 5 sky blue, 6 black, 7 claret, 8 yellow, 9 purple, 10 silver, 11 dark
// green); the display folds classes 0 and 12-15 onto these dots.
const uint32_t kKitColour[12] = {0xFFC8102E, 0xFF1F4FB4, 0xFFF2F2F2, 0xFF1E8C3A, 0xFFF07818, 0xFF6CB4E8,
                                 0xFF1A1A1A, 0xFF7A1530, 0xFFF5D328, 0xFF5A2A8C, 0xFFA8ACB0, 0xFF0F4A2A};

// A pitch picture for the radar and the formation board.
RgbaImage Pitch(int w, int h, uint32_t alpha) {
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = ((x / std::max(1, w / 10)) & 1) ? 0x2E8B3A : 0x34A043;
            const bool line = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || std::abs(x - w / 2) < 1 ||
                              (std::abs(std::hypot(x - w / 2.0, y - h / 2.0) - h / 6.0) < 0.8) ||
                              ((x == w / 7 || x == w - 1 - w / 7) && std::abs(y - h / 2) < h / 4) ||
                              (std::abs(y - h / 2) == h / 4 && (x < w / 7 || x > w - 1 - w / 7));
            if (line) c = 0xE8E8E8;
            img.Set(x, y, (alpha << 24) | c);
        }
    return img;
}

// ---------------------------------------------------------------- pause sheet

void PauseSheet(HudSheet& s, Glyphs& gl) {
    // Module 0: the substitution board's plate at (215, 320), rows below the title.
    {
        RgbaImage b = Plate(432, 152, 0xC0102040, 8);
        b.FillRect(4, 4, 424, 22, 0xFF1E4E9A);
        s.Set(0, b);
    }
    // Pause button at (9, 9): two bars; 216 held.
    for (int f : {17, 216}) {
        RgbaImage p = Disc(36, f == 17 ? 0xC0202830 : 0xE0F0C020, 0xFFE8E8E8);
        p.FillRect(11, 9, 5, 18, f == 17 ? kWhite : 0xFF202020);
        p.FillRect(20, 9, 5, 18, f == 17 ? kWhite : 0xFF202020);
        s.Set(f, p);
    }
    // Score board plate at (50, 9): clock box, side 0, score box, side 1.
    {
        RgbaImage b = Plate(292, 26, kNavy, 5);
        b.FillRect(3, 3, 64, 20, 0xFF0A0A0A);
        b.FillRect(152, 3, 60, 20, 0xFFE8E8E8);
        b.FillRect(152, 3, 60, 20, 0xFF202A40);
        b.FillRect(70, 22, 78, 2, 0xFFD02020);
        b.FillRect(216, 22, 72, 2, 0xFF2060D0);
        s.Set(24, b);
    }
    s.Set(181, RgbaImage(4, 8, 0xFFE01818));  // red-card mark under the board
    // The pause screen's score board (gen_art_s49a.cpp).
    {
        RgbaImage board;
        int bx = 0, by = 0;
        if (gendata::MatchScreensArtFrame("menu_2011\\pause", 148, board, bx, by))
            s.Set(148, board, bx, by);
    }
    // Player panel at (W - 194, 7) with the shirt badge at W - 54.
    s.Set(26, Plate(186, 50, 0xD0182848, 6));
    s.Set(25, {{Plate(38, 26, 0xFF1E4E9A, 4), 54, 9}});
    s.Set(47, Bar(196, 8, 0xFF20C040, 0xFFF0D020));
    {
        RgbaImage t(196, 8, 0xFF303030);
        for (int k = 1; k < 5; ++k) t.FillRect(k * 39, 0, 1, 8, 0xFF808080);
        s.Set(49, t);
    }
    for (int d = 0; d < 10; ++d) s.Set(107 + d, Digit(gl, d, 12, 18, kWhite));
    // Cards: 55 red, 56 yellow.
    s.Set(55, Plate(22, 30, 0xFFD01818, 3, 0xFFFFFFFF));
    s.Set(56, Plate(22, 30, 0xFFF0D010, 3, 0xFFFFFFFF));
    // Radar: frame 33 mirrored at (left + 122, H - 94) covers the 140 x 88 box.
    s.Set(33, {{Pitch(140, 88, 0xB0), -18, -2}});
    // Dots of kit colours 1-11 (frames 34-44) and the user's markers (32
    // dark, 45 white), all painted mirrored 15 (13) pixels left of the point.
    for (int code = 1; code < 12; ++code) s.Set(33 + code, {{Disc(5, kKitColour[code], Shade(kKitColour[code], -70), 1), -17, -2}});
    s.Set(32, {{Disc(9, 0x00000000, 0xFF101010, 2), -17, -3}});
    s.Set(45, {{Disc(9, 0x00000000, 0xFFFFFFFF, 2), -17, -3}});
    s.Set(50, {{Disc(5, kWhite, 0xFF404040, 1), -15, -2}});  // ball dot, animation 5
    s.Set(51, {{Disc(5, 0xFFC0C0C0, 0xFF404040, 1), -15, -2}});
    s.Set(52, {{Disc(12, 0x00000000, 0xFFF0E020, 2), -16, -1}});  // focus ring, animation 9
    s.Set(53, {{Disc(10, 0x00000000, 0xFFF0A020, 2), -15, 0}});
    // Marker arrows: side arrows (66 + type; 60 the second network player's)
    // point right and are mirrored at the left edge; arrows over a player
    // (71 + type; 65) point down and are mirrored at the top edge.
    const uint32_t kArrowColour[5] = {0xFFF0D020, 0xFF60B0F0, 0xFFE02020, 0xFF30C050, 0xFFF08020};
    for (int t = 0; t < 4; ++t) {
        s.Set(66 + t, Triangle(18, 24, kArrowColour[t], 0));
        s.Set(71 + t, Triangle(14, 16, kArrowColour[t], 1));
    }
    s.Set(60, Triangle(18, 24, kArrowColour[4], 0));
    s.Set(65, Triangle(14, 16, kArrowColour[4], 1));
    // Power gauge 40 x 10 over the player: back 99, fill 54 (clipped).
    {
        RgbaImage back(40, 10, 0xC0101010);
        for (int x = 0; x < 40; ++x) back.Set(x, 0, 0xFFE0E0E0), back.Set(x, 9, 0xFFE0E0E0);
        for (int y = 0; y < 10; ++y) back.Set(0, y, 0xFFE0E0E0), back.Set(39, y, 0xFFE0E0E0);
        s.Set(99, back);
        RgbaImage fill = Bar(40, 10, 0xFFF0E020, 0xFFE02010);
        s.Set(54, fill);
    }
    // Substitution arrows: 93 in (green, up), 94 out (red, down).
    s.Set(93, Triangle(28, 28, 0xFF20C040, 3));
    s.Set(94, Triangle(28, 28, 0xFFE02020, 1));
    // Speed of a CPU match: plate 170 at (670, 20); 102/103 slower, 101/104 faster.
    s.Set(170, Plate(180, 40, 0xD0182848, 8));
    for (int f : {101, 102, 103, 104}) {
        const bool held = f == 103 || f == 104;
        RgbaImage b = Disc(40, held ? 0xFFF0C020 : 0xFF1E4E9A, 0xFFE8E8E8);
        const int dir = (f == 101 || f == 104) ? 0 : 2;
        b.Blit(Triangle(10, 16, kWhite, dir), 10, 12);
        b.Blit(Triangle(10, 16, kWhite, dir), 20, 12);
        s.Set(f, b);
    }
    // Rain streaks (146, 147), tinted by the particle colour.
    for (int k = 0; k < 2; ++k) {
        RgbaImage r(8, 28 + 8 * k, 0);
        for (int y = 0; y < r.height; ++y) r.Set(7 - y * 7 / r.height, y, 0xB0E0F0FF);
        s.Set(146 + k, r);
    }
    // Added-time board 168 at (54, 38) and its minute digits (158-167 for
    // 1-9 and 0) placed in the board's box.
    {
        RgbaImage b = Plate(96, 34, kNavy, 6);
        gl.Centred(b, "+", 24, 17, 24, 0xFFF0D020);
        b.FillRect(50, 4, 38, 26, 0xFF0A0A0A);
        s.Set(168, b);
        for (int d = 0; d < 10; ++d) s.Set(d == 0 ? 167 : 157 + d, {{Digit(gl, d, 22, 24, 0xFFF0D020), 58, 5}});
    }
    // Player card 169 at (200, 360): flag, number, team and name fields.
    {
        RgbaImage c = Plate(460, 96, 0xE0182848, 10);
        c.FillRect(120, 42, 340 - 8, 2, 0xFF1E4E9A);
        c.FillRect(10, 28, 84, 60, 0x40FFFFFF);
        s.Set(169, c);
    }
    // Result board: base 182 at (160, 410), rows 196, caps 197 (top) and 198
    // (bottom), title 187 centred at x 427.
    // The score sits on a light field of its own: the result board's score
    // font is the black one.
    {
        RgbaImage b = Plate(534, 60, 0xE0182848, 8);
        b.Blit(Plate(130, 32, 0xFFE8ECF2, 6, 0xFFB8C4D8), 202, 3);
        s.Set(182, b);
    }
    s.Set(196, RgbaImage(534, 20, 0xC0101828));
    {
        RgbaImage top(534, 6, 0xC0101828), bottom(534, 6, 0xC0101828);
        top.FillRect(0, 0, 534, 2, 0xFF1E4E9A);
        bottom.FillRect(0, 4, 534, 2, 0xFF1E4E9A);
        s.Set(197, top);
        s.Set(198, bottom);
    }
    s.Set(187, Plate(220, 26, 0xFF1E4E9A, 6));
    // Intro boards. 184 the stadium header and 185 the versus board are
    // centred by x = W/2 - (w + 480) / 2 and (w + 256) / 2: offsets 240, 128.
    // The stadium's name (the black font) on a light band, the place line
    // (white) on a dark one below it.
    s.Set(184, {{Plate(480, 50, 0xFFE8ECF2, 10, 0xFFB8C4D8), 240, 0}, {Plate(480, 34, 0xE0182848, 10), 240, 52}});
    {
        RgbaImage v = Plate(400, 200, 0xD0182848, 12);
        v.FillRect(20, 98, 360, 4, 0xFF1E4E9A);
        gl.Centred(v, "VS", 200, 100, 28, 0xFFF0D020);
        s.Set(185, {{v, 128, 0}});
    }
    // 175 team sheet and 179 formation board: placed at 407 - (w + 446) / 2
    // and 240 - (h + 256) / 2, so the stored size is 54 x 216 for a 540 x 432
    // board centred on the canvas.
    {
        RgbaImage t = Plate(540, 432, 0xE0101828, 12);
        t.FillRect(6, 6, 528, 30, 0xFF1E4E9A);
        t.FillRect(200, 110, 2, 300, 0xFF1E4E9A);
        s.Set(175, {{t, 0, 0}}, 54, 216);
        RgbaImage f = Plate(540, 432, 0xE0101828, 12);
        f.FillRect(6, 6, 528, 30, 0xFF1E4E9A);
        f.Blit(Pitch(290, 340, 0xFF), 232, 76);
        s.Set(179, {{f, 0, 0}}, 54, 216);
    }
    s.Set(180, {{Disc(28, 0xFF1E4E9A, 0xFFFFFFFF), 12, 9}});  // a player on the formation board
    // 186 the weather line: a 47 x 40 icon, the strip behind the texts.
    {
        RgbaImage strip = Plate(600, 40, 0xC0101828, 8);
        RgbaImage icon = Disc(30, 0xFFF0D020, 0xFFF09010);
        s.Set(186, {{strip, 0, 0}, {icon, 10, 5}}, 47, 40);
    }
    // Training panel: header 207 (217 for the control choice) at (207, 60),
    // 208 the unseen mark, 213 the seen tick, 209 the next button.
    s.Set(207, Plate(440, 32, 0xFF1E4E9A, 6));
    s.Set(217, Plate(440, 32, 0xFF1F7A3A, 6));
    s.Set(208, Plate(26, 26, 0x00000000, 4, 0xFFE8E8E8));
    {
        RgbaImage t = Plate(30, 30, 0xFF1F7A3A, 5);
        for (int k = 0; k < 8; ++k) t.FillRect(7 + k, 14 + k / 2, 3, 3, kWhite), t.FillRect(12 + k, 17 - k, 3, 3, kWhite);
        s.Set(213, t);
        RgbaImage dim = t;
        for (int y = 0; y < dim.height; ++y)
            for (int x = 0; x < dim.width; ++x) dim.Set(x, y, (dim.Get(x, y) & 0xFFFFFF) | ((dim.Get(x, y) >> 25) << 24));
        s.Set(210, t);
        s.Set(211, dim);
    }
    {
        RgbaImage n = Plate(100, 36, 0xFF1E4E9A, 8);
        n.Blit(Triangle(14, 20, kWhite, 0), 76, 8);
        s.Set(209, n);
    }
    // The training help button at (54, 9), animation 24: 214 and 215 (lit).
    for (int f : {214, 215}) {
        RgbaImage q = Disc(36, f == 214 ? 0xFF1E4E9A : 0xFF3A7AD0, 0xFFE8E8E8);
        gl.Centred(q, "?", 18, 18, 22, kWhite);
        s.Set(f, q);
    }
    // The throw-in tip at (400, 45), animation 11: a hand-and-ball picture.
    for (int f : {75, 76}) {
        RgbaImage tip = Plate(160, 44, f == 75 ? 0xD0182848 : 0xD0284878, 10);
        tip.Blit(Disc(24, 0xFFF4F4F4, 0xFF202020), 20, 10);
        tip.Blit(Triangle(20, 20, 0xFFF0D020, 3), 70, 12);
        tip.Blit(Triangle(20, 20, 0xFFF0D020, 3), 100, 12);
        s.Set(f, {{tip, -53, 0}});
    }
    // The statistics screen (menu 26): header plates 199 (team statistics)
    // and 174 (ratings) at (172, 3) behind the flags and abbreviations, the
    // score field 178 at (387, 52), the rating rows' separator 176 and the
    // man-of-the-match star 177.
    for (int f : {199, 174}) {
        RgbaImage h = Plate(540, 92, 0xE0182848, 12);
        h.FillRect(8, 86, 524, 3, f == 199 ? 0xFF1E4E9A : 0xFFF0C020);
        s.Set(f, h);
    }
    s.Set(178, Plate(110, 36, 0xFFE8ECF2, 6, 0xFFB8C4D8));
    s.Set(176, RgbaImage(228, 2, 0x80E8E8E8));
    // The star is drawn at (195, y - 2) and (443, y - 2), left of shirt
    // numbers centred at 217 and 464 (two digits of font 2 are 32 wide):
    // it ends 5 to the right of its point so the number stays clear.
    {
        RgbaImage star = Disc(18, 0xFFF0C020, 0xFFFFFFFF);
        gl.Centred(star, "*", 9, 10, 14, 0xFF202020);
        s.Set(177, {{star, -13, 1}});
    }
    // The hero's season totals (player information): 24 x 24 icons centred
    // over their figures (drawn at x - 12): goals 201 (a ball), assists 202
    // (a pass: an arrow), average rating 206 (rising bars).
    {
        RgbaImage ball = Disc(24, 0xFFF4F4F4, 0xFF202020);
        ball.Blit(Disc(9, 0xFF202020, 0xFF202020), 8, 8);
        for (const auto& d : {std::pair<int, int>{3, 3}, {15, 3}, {3, 15}, {15, 15}})
            ball.Blit(Disc(6, 0xFF202020, 0xFF202020), d.first, d.second);
        s.Set(201, ball);
        RgbaImage pass = Plate(24, 24, 0xFF1F7A3A, 5);
        pass.FillRect(4, 10, 9, 4, kWhite);
        pass.Blit(Triangle(8, 14, kWhite, 0), 13, 5);
        s.Set(202, pass);
        RgbaImage bars = Plate(24, 24, 0xFF1E4E9A, 5);
        for (int k = 0; k < 3; ++k)
            bars.FillRect(4 + 6 * k, 16 - 5 * k, 4, 4 + 5 * k, 0xFFF0C020);
        s.Set(206, bars);
    }
    s.FillRest(gl, 0xFF3A4250);

    // Animations 0-24 (the match sets its slots from these).
    for (int a = 0; a < 25; ++a) s.Anim(a, {{1 + a % 16, 4, 0, 0, 0}});
    s.Anim(5, {{50, 4, 0, 0, 0}, {51, 4, 0, 0, 0}});   // radar ball
    s.Anim(9, {{52, 3, 0, 0, 0}, {53, 3, 0, 0, 0}});   // radar focus player
    s.Anim(11, {{75, 6, 0, 0, 0}, {76, 6, 0, 0, 0}});  // throw-in tip
    s.Anim(23, {{210, 5, 0, 0, 0}, {211, 5, 0, 0, 0}});  // training: seen
    s.Anim(24, {{214, 8, 0, 0, 0}, {215, 8, 0, 0, 0}});  // training: help button
}

// ---------------------------------------------------------------- replay sheet

void ReplaySheet(HudSheet& s, Glyphs& gl) {
    // Frames 0-10 hold one module each and are made in order, so that
    // module 10 is the knob.
    {
        RgbaImage play = Disc(56, 0xC0182848, 0xFFE8E8E8);
        play.Blit(Triangle(20, 26, kWhite, 0), 21, 15);
        s.Set(0, play);
        RgbaImage pause = Disc(56, 0xC0182848, 0xFFE8E8E8);
        pause.FillRect(19, 16, 6, 24, kWhite);
        pause.FillRect(31, 16, 6, 24, kWhite);
        s.Set(1, pause);
    }
    s.Set(2, Plate(320, 30, 0xC0101828, 8));  // time line at (450, 415)
    {
        RgbaImage rim(322, 30, 0);
        for (int x = 0; x < 322; ++x) rim.Set(x, 0, 0xFFE8E8E8), rim.Set(x, 29, 0xFFE8E8E8);
        for (int y = 0; y < 30; ++y) rim.Set(0, y, 0xFFE8E8E8), rim.Set(321, y, 0xFFE8E8E8);
        s.Set(3, rim);
    }
    s.Tile(gl, 4, 0xFF6A1E1E);
    {
        RgbaImage r = Disc(40, 0xFFC01818, 0xFFFFFFFF);
        gl.Centred(r, "R", 20, 20, 22, kWhite);
        s.Set(5, r);  // the replay label's mark at (20, 18)
    }
    for (int f = 6; f < 10; ++f) s.Tile(gl, f, 0xFF6A1E1E);
    s.Set(10, Plate(27, 26, 0xFFF0C020, 6, 0xFFFFFFFF));  // knob
    // Skip / stoppage button at (620, 10).
    {
        RgbaImage b = Plate(120, 40, 0xD0182848, 8);
        b.Blit(Triangle(16, 22, kWhite, 0), 40, 9);
        b.Blit(Triangle(16, 22, kWhite, 0), 56, 9);
        b.FillRect(73, 9, 4, 22, kWhite);
        s.Set(32, b);
    }
    // Half-time highlights: 165/187 skip (187 while the countdown runs),
    // 166/188 continue (188 once finished), at (685, 400) and (775, 400).
    for (int f : {165, 187, 166, 188}) {
        const bool lit = f == 187 || f == 188;
        RgbaImage b = Plate(80, 60, lit ? 0xFF1F7A3A : 0xC0182848, 10);
        b.Blit(Triangle(18, 26, kWhite, 0), f == 165 || f == 187 ? 22 : 31, 17);
        if (f == 165 || f == 187) b.Blit(Triangle(18, 26, kWhite, 0), 40, 17);
        s.Set(f, b);
    }
    s.Set(168, Plate(340, 30, 0xD0182848, 8));  // the taker's name at (54, 9)
    {
        RgbaImage p = Plate(225, 48, 0xD0182848, 8);
        p.FillRect(60, 23, 160, 1, 0xFF1E4E9A);
        s.Set(169, p);  // shoot-out plate at (609, 15)
    }
    // Shoot-out kick marks, painted mirrored both ways: 182 scored, 183 missed.
    s.Set(182, Disc(16, 0xFF20C040, 0xFFFFFFFF));
    {
        RgbaImage m = Disc(16, 0xFFD02020, 0xFFFFFFFF);
        for (int k = 4; k < 12; ++k) m.FillRect(k, k, 2, 2, kWhite), m.FillRect(15 - k - 1, k, 2, 2, kWhite);
        s.Set(183, m);
    }
    // Goal rating board 164 sliding in to (0, 212), title per language
    // (189-193, 197), field 155 tinted by the rating's colour, digits 171-180
    // (0 is 180) and point 181 painted at the translated origin (151 - 19, 244).
    s.Set(164, Plate(200, 70, 0xE0101828, 10));
    const uint32_t kTitle[6] = {0xFF1E4E9A, 0xFF2A7A3A, 0xFF8A2A2A, 0xFFB0701A, 0xFF5A2A8A, 0xFF1A8A8A};
    const int kTitleFrames[6] = {189, 190, 191, 192, 193, 197};
    for (int k = 0; k < 6; ++k) {
        RgbaImage t = Plate(204, 22, kTitle[k], 6);
        for (int i = 0; i < 5; ++i) t.Blit(Disc(10, 0xFFF0D020, 0xFFB08010, 1), 60 + 18 * i, 6);
        s.Set(kTitleFrames[k], t);
    }
    s.Set(155, {{Plate(72, 36, 0xFFFFFFFF, 8, 0xFFFFFFFF), 118, 28}});
    for (int d = 0; d < 10; ++d) s.Set(d == 0 ? 180 : 170 + d, Digit(gl, d, 17, 24, kWhite));
    s.Set(181, {{Disc(5, kWhite, kWhite), -4, 19}});
    for (int k = 0; k < 3; ++k) {
        RgbaImage sp(22, 22, 0);
        const int r = 4 + 3 * k;
        for (int i = -r; i <= r; ++i) sp.Set(11 + i, 11, 0xFFF0E060), sp.Set(11, 11 + i, 0xFFF0E060);
        s.Set(150 + k, sp);
    }
    // Lens drops (95-97, 125, 126) and the snow flake (126).
    for (int f : {95, 96, 97, 125}) {
        const int d = f == 125 ? 30 : 14 + (f - 95) * 6;
        RgbaImage drop = Disc(d, 0x50C8E0FF, 0x90E8F4FF, 2);
        s.Set(f, drop);
    }
    s.Set(126, Disc(9, 0xE0FFFFFF, 0x90FFFFFF, 2));
    // The game-mode list's information panel and its number boxes.
    for (int f : {49, 54, 75}) {
        RgbaImage art;
        int x = 0, y = 0;
        if (gendata::FrontArtFrame("menu_2011\\Interface_Replay", f, gl, art, x, y)) s.Set(f, art, x, y);
    }
    s.FillRest(gl, 0xFF6A1E1E);

    for (int a = 0; a < 18; ++a) s.Anim(a, {{20 + a, 4, 0, 0, 0}});
    s.Anim(3, {{150, 3, 0, 0, 0}, {151, 3, 0, 0, 0}, {152, 3, 0, 0, 0}, {151, 3, 0, 0, 0}});
    s.Anim(17, {{150, 2, 0, 0, 0}, {151, 2, 0, 0, 0}, {152, 2, 0, 0, 0}});
}

// ---------------------------------------------------------------- pad buttons

void PadSheet(HudSheet& s, Glyphs& gl) {
    // Module 0 (frame 0): the fixed pad at (29, 278); frames 1-8 its lit
    // directions clockwise from up-left (animations 2-9 at (29, 280)).
    const int D = 170;
    s.Set(0, Disc(D, 0x90182848, 0xD0E8E8E8, 3));
    for (int k = 0; k < 8; ++k) {
        RgbaImage lit(D, D, 0);
        const double mid = (-135.0 + 45.0 * k) * 3.14159265 / 180.0;
        for (int y = 0; y < D; ++y)
            for (int x = 0; x < D; ++x) {
                const double dx = x - D / 2.0, dy = y - D / 2.0, q = std::hypot(dx, dy);
                double da = std::atan2(dy, dx) - mid;
                while (da > 3.14159265) da -= 2 * 3.14159265;
                while (da < -3.14159265) da += 2 * 3.14159265;
                if (q > 25 && q < D / 2.0 - 4 && std::fabs(da) < 0.39) lit.Set(x, y, 0x90F0D020);
            }
        s.Set(1 + k, lit);
    }
    s.Set(32, Disc(134, 0x60182848, 0xC0E8E8E8, 3));  // floating stick base
    s.Set(33, Disc(74, 0xC03A4A6A, 0xFFE8E8E8, 3));   // knob
    struct Btn {
        int idle;
        uint32_t colour;
        const char* mark;
    };
    const Btn buttons[] = {{20, 0xFFC02020, "S"}, {22, 0xFF2060C0, "P"}, {44, 0xFFD07010, "S"},
                           {46, 0xFF1A8A8A, "P"}, {48, 0xFF1F9A3A, ">>"}, {50, 0xFF6A8A1A, ">>"}};
    for (const Btn& b : buttons)
        for (int pressed = 0; pressed < 2; ++pressed) {
            RgbaImage art = Disc(80, pressed ? Shade(b.colour, 60) : (b.colour & 0x00FFFFFF) | 0xC0000000,
                                 0xFFE8E8E8, 3);
            gl.Centred(art, b.mark, 40, 40, 30, kWhite);
            s.Set(b.idle + pressed, {{art, 8, 0}});
        }
    // Free-kick switch at (400, 60): 60 neutral, 61/62 the two choices lit.
    for (int k = 0; k < 3; ++k) {
        RgbaImage sw = Plate(60, 40, k == 0 ? 0xC0182848 : 0xFF1F7A3A, 8);
        sw.Blit(Triangle(12, 18, kWhite, 2), 8, 11);
        sw.Blit(Triangle(12, 18, kWhite, 0), 40, 11);
        s.Set(60 + k, {{sw, -3, 0}});
    }
    s.FillRest(gl, 0xFF3A4250);

    for (int a = 0; a < 27; ++a) s.Anim(a, {{20, 4, 0, 0, 0}});
    s.Anim(0, {{21, 3, 0, 0, 0}, {20, 1, 0, 0, 0}});
    s.Anim(1, {{23, 3, 0, 0, 0}, {22, 1, 0, 0, 0}});
    for (int k = 0; k < 8; ++k) s.Anim(2 + k, {{1 + k, 2, 0, 0, 0}});
    s.Anim(18, {{61, 8, 0, 0, 0}, {60, 8, 0, 0, 0}});
    s.Anim(19, {{60, 8, 0, 0, 0}});
    s.Anim(20, {{62, 8, 0, 0, 0}, {60, 8, 0, 0, 0}});
    s.Anim(23, {{45, 3, 0, 0, 0}, {44, 1, 0, 0, 0}});
    s.Anim(24, {{47, 3, 0, 0, 0}, {46, 1, 0, 0, 0}});
    s.Anim(25, {{49, 3, 0, 0, 0}, {48, 1, 0, 0, 0}});
    s.Anim(26, {{51, 3, 0, 0, 0}, {50, 1, 0, 0, 0}});
}

// The arrow sheet: its frames give the marker arrows' sizes (even frames
// the edge arrows, odd frames the arrows over a player).
void ArrowSheet(HudSheet& s) {
    for (int f = 0; f < 12; ++f)
        s.Set(f, (f & 1) ? Triangle(14, 16, 0xFFF0D020, 1) : Triangle(18, 24, 0xFFF0D020, 0));
}

bool GenMatchHud(gendata::GenContext& ctx) {
    Glyphs gl;
    if (!gl.Ok()) {
        std::fprintf(stderr, "gen match hud: no DejaVu font under /usr/share/fonts/truetype/dejavu/\n");
        return false;
    }
    HudSheet pause(218), replay(198), pad(63), arrow(12);
    PauseSheet(pause, gl);
    ReplaySheet(replay, gl);
    PadSheet(pad, gl);
    ArrowSheet(arrow);
    return pause.Write(ctx, "menu_2011\\pause") && replay.Write(ctx, "menu_2011\\Interface_Replay") &&
           pad.Write(ctx, "PadButton") && arrow.Write(ctx, "arrow");
}

gendata::StepRegistrar reg("match hud", 205, GenMatchHud);

}  // namespace
