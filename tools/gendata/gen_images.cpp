// Sample data: the bitmap-font sprites and texture fonts (glyphs rendered from
// DejaVu through FreeType), the menu sprite sheets (panels, buttons, arrows,
// count-down digits, spinner, selection frames) and the single images (splash,
// logo, menu background, flag and crest atlases, shadows, stadium textures).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/gendata/gen_art_s49a.h"
#include "tools/gendata/gen_art_edit_a.h"
#include "tools/gendata/gen_art_front.h"
#include "tools/gendata/gen_art_kick_b.h"
#include "tools/gendata/gen_art_comp_road.h"
#include "tools/gendata/gen_art_kick_a.h"
#include "tools/gendata/gen_art_s49b.h"
#include "tools/lib/GlyphSets.h"
#include "tools/lib/ImageWriter.h"
#include "tools/lib/SpriteWriter.h"
#include "tools/lib/TextRenderer.h"

namespace gendata {
// Frames of the menu sheet slot 11 drawn by the replay and news screens' art.
bool MediaMenuBg01Frame(int frame, tools::RgbaImage& out);
bool MediaInterfaceFrame(int frame, tools::RgbaImage& out);
extern const int kEditorBInterfaceFrames, kEditorBVkbFrames, kEditorBMenuBg02Frames, kEditorBSharedFrames;
bool EditorBArtFrame(const char* sheet, int frame, tools::TextRenderer& tr, tools::RgbaImage& out);
// The competition hub's buttons in the shared sheets.
bool CompetitionHubArtFrame(const char* sheet, int frame, tools::RgbaImage& art);
// The career transfer screens' money icon.
bool CareerTransferArtFrame(const char* sheet, int frame, tools::RgbaImage& art);
bool UploadFormArtFrame(const char* sheet, int frame, tools::RgbaImage& art);
bool SettingsArtFrame(const char* sheet, int frame, tools::RgbaImage& art, int& x, int& y);
}

namespace {

using tools::RgbaImage;
using tools::TextRenderer;


std::u32string U32(const char* s) {
    std::u32string o;
    for (; *s; ++s) o.push_back((char32_t)(unsigned char)*s);
    return o;
}

// ---------------------------------------------------------------- art

uint32_t Shade(uint32_t c, int d) {
    auto ch = [&](int s) { return (uint32_t)std::clamp((int)((c >> s) & 255) + d, 0, 255); };
    return (c & 0xFF000000u) | (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

bool InRounded(int x, int y, int w, int h, int r) {
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

RgbaImage Panel(int w, int h, uint32_t base, int radius = 5) {
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!InRounded(x, y, w, h, radius)) continue;
            const bool border = !InRounded(x, y, w, h, radius) || x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            uint32_t c = Shade(base, 40 - 70 * y / std::max(1, h - 1));
            if (border) c = Shade(base, 80);
            img.Set(x, y, c);
        }
    return img;
}

RgbaImage Arrow(int w, int h, uint32_t colour, bool left) {
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int xx = left ? w - 1 - x : x;
            const int half = h / 2;
            const int reach = w * (half - std::abs(y - half)) / std::max(1, half);
            if (xx <= reach) img.Set(x, y, Shade(colour, 30 - 40 * xx / std::max(1, w)));
        }
    return img;
}

RgbaImage Ball(int d) {
    RgbaImage img(d, d, 0);
    const float r = d / 2.0f;
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            const float q = dx * dx + dy * dy;
            if (q > r * r) continue;
            // A pentagon in the middle and five patches round it.
            float a = std::atan2(dy, dx);
            const float dist = std::sqrt(q) / r;
            bool dark = dist < 0.3f;
            for (int k = 0; k < 5; ++k) {
                const float ang = k * 1.2566f - 1.5708f;
                const float px = std::cos(ang) * 0.72f * r, py = std::sin(ang) * 0.72f * r;
                if ((dx - px) * (dx - px) + (dy - py) * (dy - py) < 0.06f * r * r) dark = true;
            }
            (void)a;
            const int shade = (int)(40 * (dx + dy) / d);
            img.Set(x, y, dark ? 0xFF202020u : Shade(0xFFF4F4F4u, -shade - 20));
        }
    return img;
}

RgbaImage FlagArt(int w, int h, unsigned seed) {
    static const uint32_t kColours[] = {0xFFD01010, 0xFFFFFFFF, 0xFF1040C0, 0xFF10A040, 0xFFF0D010,
                                        0xFF101010, 0xFFF07010, 0xFF60B0F0, 0xFF801020};
    auto pick = [&](int k) { return kColours[(seed * 2654435761u >> (k * 5 + 3)) % 9]; };
    uint32_t c[3] = {pick(0), pick(1), pick(2)};
    if (c[1] == c[0]) c[1] = c[0] == 0xFFFFFFFF ? 0xFF101010 : 0xFFFFFFFF;
    if (c[2] == c[1]) c[2] = c[0];
    const bool vertical = (seed >> 3) & 1;
    RgbaImage img(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int band = vertical ? x * 3 / w : y * 3 / h;
            uint32_t col = c[band];
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) col = 0xFF303030;
            img.Set(x, y, col);
        }
    return img;
}

// ---------------------------------------------------------------- sheets

class Sheet {
public:
    explicit Sheet(int width = 512) : m_atlas(width, 4096, 0) {}

    int AddModule(const RgbaImage& art) {
        if (art.width > m_atlas.width) {
            std::fprintf(stderr, "gen images: a %d-pixel module does not fit a %d-pixel sheet\n", art.width,
                         m_atlas.width);
            return 0;
        }
        if (m_penX + art.width + 1 > m_atlas.width) {
            m_penX = 0;
            m_penY += m_rowH + 1;
            m_rowH = 0;
        }
        if (m_penY + art.height > m_atlas.height) return 0;
        for (int y = 0; y < art.height; ++y)
            for (int x = 0; x < art.width; ++x) m_atlas.Set(m_penX + x, m_penY + y, art.Get(x, y));
        layout.modules.push_back({m_penX, m_penY, art.width, art.height});
        m_penX += art.width + 1;
        m_rowH = std::max(m_rowH, art.height);
        return (int)layout.modules.size() - 1;
    }
    // A frame of one module placed at (x, y).
    int AddFrame(const RgbaImage& art, int x = 0, int y = 0) {
        tools::SpriteFrame f;
        f.fmodules.push_back({AddModule(art), x, y, 0, false});
        f.rx = x;
        f.ry = y;
        f.rw = art.width;
        f.rh = art.height;
        f.cl = 0;
        f.ct = 0;
        f.cr = (int8_t)std::min(art.width, 127);
        f.cb = (int8_t)std::min(art.height, 127);
        layout.frames.push_back(f);
        return (int)layout.frames.size() - 1;
    }
    RgbaImage Image() const {
        int h = 1;
        while (h < m_penY + m_rowH + 1) h <<= 1;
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

// Recolours a white-on-transparent picture.
RgbaImage Recolour(const RgbaImage& img, uint32_t rgb) {
    RgbaImage o = img;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) o.Set(x, y, (img.Get(x, y) & 0xFF000000u) | (rgb & 0xFFFFFF));
    return o;
}

bool AddSheet(gendata::GenContext& ctx, const std::string& name, const Sheet& s, int variants = 1,
              bool colourVariants = false) {
    ctx.res.Add(name + ".bsprite", tools::WriteBsprite(s.layout));
    const RgbaImage img = s.Image();
    static const char* const kSuffix[4] = {"", "_Black", "_red", "_green"};
    static const uint32_t kTint[4] = {0xFFFFFF, 0x101010, 0xFF2020, 0x20D020};
    for (int i = 0; i < variants; ++i) {
        const RgbaImage v = (colourVariants && i > 0) ? Recolour(img, kTint[i]) : img;
        // The GL canvas samples the image's top row at v = 1: bottom row first.
        ctx.res.Add(name + kSuffix[i] + ".gtx", tools::WriteGtx(v, tools::kGtxRgba8888, true));
    }
    return true;
}

// A frame the front end draws itself (gen_art_front.cpp); false for others.
bool FrontFrame(Sheet& s, const char* sheet, int frame, TextRenderer& tr) {
    RgbaImage art;
    int x = 0, y = 0;
    if (!gendata::FrontArtFrame(sheet, frame, tr, art, x, y)) return false;
    s.AddFrame(art, x, y);
    return true;
}

// Inverse of the bitmap fonts' character table: a code point for every frame.
std::vector<uint32_t> FontFrameCodePoints() {
    std::vector<uint32_t> cp(167, 0);
    auto set = [&](uint32_t c, int f) {
        if (f >= 0 && f < 167 && cp[f] == 0) cp[f] = c;
    };
    for (uint32_t c = 'A'; c <= 'Z'; ++c) set(c, (int)(c - 'A'));
    for (uint32_t c = 'a'; c <= 'z'; ++c) set(c, (int)(26 + c - 'a'));
    for (uint32_t c = '0'; c <= '9'; ++c) set(c, (int)(52 + c - '0'));
    const char* p1 = ",.;";
    for (int i = 0; p1[i]; ++i) set((unsigned char)p1[i], 62 + i);
    set('!', 66);
    set('?', 67);
    const char* p2 = "-/>\"'%#*=";
    for (int i = 0; p2[i]; ++i) set((unsigned char)p2[i], 69 + i);
    set(0xA9, 78);
    set('@', 79);
    for (uint32_t c = 0xC0; c <= 0xCF; ++c) set(c, (int)(80 + c - 0xC0));
    for (uint32_t c = 0xD1; c <= 0xD6; ++c) set(c, (int)(96 + c - 0xD1));
    for (uint32_t c = 0xD9; c <= 0xDC; ++c) set(c, (int)(102 + c - 0xD9));
    for (uint32_t c = 0xE0; c <= 0xE4; ++c) set(c, (int)(106 + c - 0xE0));
    for (uint32_t c = 0xE6; c <= 0xEF; ++c) set(c, (int)(111 + c - 0xE6));
    for (uint32_t c = 0xF1; c <= 0xF6; ++c) set(c, (int)(121 + c - 0xF1));
    for (uint32_t c = 0xF9; c <= 0xFC; ++c) set(c, (int)(127 + c - 0xF9));
    set(0xA1, 131);
    set(0xBF, 132);
    set(0xDF, 133);
    const uint32_t turkish[6] = {0x11E, 0x130, 0x15E, 0x11F, 0x131, 0x15F};
    for (int i = 0; i < 6; ++i) set(turkish[i], 135 + i);
    const char* p3 = "():+&";
    for (int i = 0; p3[i]; ++i) set((unsigned char)p3[i], 141 + i);
    set(0x107, 147);
    set(0xB0, 148);
    set(0xAB, 149);
    set('$', 150);
    set(0xA3, 151);
    set(0x20AC, 152);  // code 128 in the table: the euro sign of the old code page
    set(0xA5, 153);
    set(0x2022, 154);  // code 149: bullet
    const char* p4 = "[]{}^";
    for (int i = 0; p4[i]; ++i) set((unsigned char)p4[i], 155 + i);
    const char* p5 = "_\\|~";
    for (int i = 0; p5[i]; ++i) set((unsigned char)p5[i], 162 + i);
    set(0xA8, 166);
    set(0xBB, 134);  // spare frames: right guillemet, and more
    set(0xB7, 146);
    set('<', 160);
    set('`', 161);
    return cp;
}

// A glyph stretched horizontally by `num / den` (nearest column).
RgbaImage StretchX(const RgbaImage& a, int num, int den) {
    RgbaImage out(std::max(1, a.width * num / den), a.height, 0x00FFFFFF);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.Set(x, y, a.Get(std::min(a.width - 1, x * den / num), y));
    return out;
}

// `pad` blank columns follow every glyph (a font drawn with a negative
// character spacing takes them back); with `wideDigits` the digits are drawn
// twice as wide, so that the score board's clock, which places its
// digits 16 pixels apart, reads as one number.
bool GenBitmapFont(gendata::GenContext& ctx, TextRenderer& tr, const std::string& name, int px, bool dark, int pad = 0,
                   bool wideDigits = false) {
    Sheet s(512);
    const int ascent = tr.Ascent(px);
    const int lineH = px + px / 4 + 1;
    const std::vector<uint32_t> cps = FontFrameCodePoints();
    for (int f = 0; f < 167; ++f) {
        const uint32_t cp = cps[f];
        TextRenderer::Glyph g;
        if (cp) g = tr.Render(cp, px);
        int adv = g.advance > 0 ? g.advance : px / 2;
        if (f == 68 || !g.present) {
            // Missing glyph: a small hollow box.
            adv = px / 2 + 1;
            RgbaImage box(adv, lineH, 0);
            const int top = lineH - ascent, bottom = lineH - 2;
            for (int y = top; y <= bottom; ++y)
                for (int x = 1; x < adv - 1; ++x)
                    if (y == top || y == bottom || x == 1 || x == adv - 2) box.Set(x, y, 0xFFFFFFFF);
            s.AddFrame(box);
            continue;
        }
        if (wideDigits && cp >= '0' && cp <= '9') {
            g.alpha = StretchX(g.alpha, 2, 1);
            g.left = g.left * 2;
            adv = adv * 2;
        }
        RgbaImage cell(adv + pad, lineH, 0x00FFFFFF);
        TextRenderer::Tint(cell, g.alpha, g.left, 1 + ascent - g.top, dark ? 0xFF101010 : 0xFFFFFFFF);
        s.AddFrame(cell);
    }
    return AddSheet(ctx, name, s, 4, true);
}

bool GenTextureFont(gendata::GenContext& ctx, TextRenderer& tr, const std::string& base, bool arabic) {
    static const char* const kStyle[3] = {"_small", "_middle", "_large"};
    static const int kPx[3] = {10, 12, 20};
    const std::vector<uint32_t> glyphs = tools::TextureFontGlyphs(arabic);
    for (int s = 0; s < 3; ++s) {
        const int px = kPx[s];
        const int cw = px + 4, ch = px + 6;
        const int texW = px >= 20 ? 512 : 256;
        const int cols = (texW - 1) / cw;
        const int rows = ((int)glyphs.size() + cols - 1) / cols;
        int texH = 1;
        while (texH < rows * ch) texH <<= 1;
        RgbaImage tex(texW, texH, 0x00FFFFFF);
        tools::GlyphTableData t;
        t.cellWidth = cw;
        t.cellHeight = ch;
        const int ascent = tr.Ascent(px);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            const int cx = (int)(i % cols) * cw, cy = (int)(i / cols) * ch;
            int adv = px / 2;
            if (i == 0) {
                for (int y = 3; y < 3 + px; ++y)
                    for (int x = 1; x < px / 2; ++x)
                        if (y == 3 || y == 2 + px || x == 1 || x == px / 2 - 1) tex.Set(cx + x, cy + y, 0xFFFFFFFF);
            } else {
                TextRenderer::Glyph g = tr.Render(glyphs[i], px);
                adv = std::clamp(g.advance, 1, cw - 1);
                TextRenderer::Tint(tex, g.alpha, cx + std::max(0, g.left), cy + 3 + ascent - g.top, 0xFFFFFFFF);
            }
            t.xOffset.push_back(0);
            t.advance.push_back((int8_t)adv);
        }
        tools::TextureFontByteTable(t.byteTable);
        const std::string name = base + kStyle[s];
        ctx.res.Add(name + ".gtx", tools::WriteGtx(tex, tools::kGtxRgba8888, true));
        ctx.res.Add(name + ".bin", tools::WriteGlyphTable(t));
    }
    return true;
}

// A general menu sheet: bars, buttons, arrows and icons, with specific pictures
// for the frames the screens name, and pulsing animations.
void MenuSheet(Sheet& s, TextRenderer& tr, int frames, int anims, uint32_t theme,
               const std::function<bool(Sheet&, int)>& special) {
    for (int i = 0; i < frames; ++i) {
        if (special && special(s, i)) continue;
        switch (i % 6) {
        case 0: s.AddFrame(Panel(220, 40, theme)); break;
        case 1: s.AddFrame(Panel(108, 44, Shade(theme, 30))); break;
        case 2: s.AddFrame(Panel(108, 44, Shade(theme, -30))); break;
        case 3: s.AddFrame(Arrow(22, 28, 0xFFF0C020, false)); break;
        case 4: s.AddFrame(Arrow(22, 28, 0xFFF0C020, true)); break;
        default: {
            RgbaImage icon = Panel(40, 40, Shade(theme, 10), 8);
            char label[12];
            std::snprintf(label, sizeof(label), "%d", i);
            tr.Draw(icon, 20 - tr.Width(U32(label), 14) / 2, 26, U32(label), 14, 0xFFFFFFFF);
            s.AddFrame(icon);
            break;
        }
        }
    }
    for (int a = 0; a < anims; ++a) {
        tools::SpriteAnim an;
        const int f = (a * 3 + 3) % frames;
        for (int k = 0; k < 4; ++k) an.aframes.push_back({f, 3, (k == 1 || k == 3) ? 2 : (k == 2 ? 4 : 0), 0, 0});
        s.layout.anims.push_back(an);
    }
}

RgbaImage Background(int w, int h, uint32_t top, uint32_t bottom, bool pitch) {
    RgbaImage img(w, h);
    for (int y = 0; y < h; ++y) {
        const int t = y * 255 / std::max(1, h - 1);
        auto mix = [&](int s) { return (uint32_t)((((top >> s) & 255) * (255 - t) + ((bottom >> s) & 255) * t) / 255); };
        const uint32_t c = 0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0);
        for (int x = 0; x < w; ++x) {
            uint32_t col = c;
            if (pitch && y > h / 2) {
                // Mown stripes and a touch line on the lower half.
                col = ((x / 48) & 1) ? 0xFF2E8B3A : 0xFF34A043;
                if (y == h / 2 + 20 || y == h / 2 + 21) col = 0xFFE8E8E8;
            }
            img.Set(x, y, col);
        }
    }
    return img;
}

bool GenImages(gendata::GenContext& ctx) {
    TextRenderer tr;
    if (!tr.Ok()) {
        std::fprintf(stderr, "gen images: no DejaVu font under /usr/share/fonts/truetype/dejavu/\n");
        return false;
    }
    // Bitmap fonts.
    struct FontDef {
        const char* name;
        int px;
        bool dark;
        int pad;
        bool wideDigits;
    };
    // The head-up display draws "menu_2011\\font_11" with a character
    // spacing of -3: its glyphs carry three blank columns, and its digits
    // are wide ones for the clock.
    const FontDef fonts[] = {{"menu_2011\\font_11", 11, false, 3, true},      {"font_11", 11, false, 0, false},
                             {"menu_2011\\font_14", 14, false, 0, false}, {"menu_2011\\font_16", 16, false, 0, false}, {"menu_2011\\font_18", 18, false, 0, false},
                             // The name fonts of the kits of teams 170 ("EG") and 171 ("SA").
                             {"menu_2011\\font_11_EG", 11, false, 0, false},
                             {"menu_2011\\font_11_SA", 11, false, 0, false},
                             {"menu_2011\\font_18_black", 18, true, 0, false}};
    for (const FontDef& f : fonts)
        if (!GenBitmapFont(ctx, tr, f.name, f.px, f.dark, f.pad, f.wideDigits)) return false;
    // Texture fonts: Latin glyphs for the CJK fonts (the free font has no CJK
    // glyphs), Arabic presentation forms for the Arabic one.
    GenTextureFont(ctx, tr, "font_jp", false);
    GenTextureFont(ctx, tr, "font_cn", false);
    GenTextureFont(ctx, tr, "font_ko", false);
    GenTextureFont(ctx, tr, "font_ar", true);

    const uint32_t kBlue = 0xFF1E4E9A, kGreen = 0xFF1F7A3A, kGrey = 0xFF3A4250;

    // News band (1), command bar and ticker caps; back (15/16) and pressed next (20)
    // buttons; title bar (21).
    {
        Sheet s(1024);
        MenuSheet(s, tr, gendata::kFrontMenuBGFrames, 14, kBlue, [&](Sheet& sh, int i) {
            if (FrontFrame(sh, "menu_2011\\MenuBG", i, tr)) return true;
            int ax0 = 0, ay0 = 0;
            if (RgbaImage art; gendata::MatchScreensArtFrame("menu_2011\\MenuBG", i, art, ax0, ay0))
                return sh.AddFrame(art, ax0, ay0), true;
            if (i == 1) return sh.AddFrame(Panel(854, 44, kBlue, 0)), true;        // title bar
            if (i == 2) return sh.AddFrame(Panel(854, 50, kGrey, 0)), true;        // command bar
            if (i == 3 || i == 4) return sh.AddFrame(Panel(30, 24, 0xFFB02020, 6)), true;  // ticker caps
            if (i == 5) return sh.AddFrame(Panel(600, 24, 0xC0101010, 0)), true;   // ticker band
            if (i == 15 || i == 16) {
                // The arrow keeps to the button's left end (x 2-16 on the screen),
                // clear of the longer labels centred at x 55.
                RgbaImage b = Panel(136, 44, i == 15 ? kGreen : Shade(kGreen, -40), 10);
                b.Blit(Arrow(14, 20, 0xFFFFFFFF, true), 16, 12);
                return sh.AddFrame(b), true;
            }
            if (i == 20) {
                // The arrow keeps to the button's right end (x W-14 to W),
                // clear of the longer labels centred at W-62.
                RgbaImage b = Panel(136, 44, Shade(kGreen, -40), 10);
                b.Blit(Arrow(14, 20, 0xFFFFFFFF, false), 108, 12);
                return sh.AddFrame(b), true;
            }
            return false;
        });
        gendata::FrontMenuBGAnims(s.layout.anims);
        // Page arrows: animations 2 (left) and 3 (right), centred on their point.
        s.layout.anims[2].aframes = {{10, 4, -13, -17, 0}, {10, 4, -15, -17, 0}};
        s.layout.anims[3].aframes = {{9, 4, -13, -17, 0}, {9, 4, -11, -17, 0}};
        // The loading screen's background, animation 12: the stadium under
        // the title bar with none, then one to all of its floodlights lit
        // (frames after the sheet's own).
        {
            const int backdrop = s.AddModule(gendata::LoadingBackdrop());
            const int glow = s.AddModule(gendata::LoadingFloodlight());
            s.layout.anims.resize(std::max<size_t>(s.layout.anims.size(), 13));
            s.layout.anims[12].aframes.clear();
            for (int lit = 0; lit <= gendata::kLoadingFloodlights; ++lit) {
                tools::SpriteFrame f;
                f.fmodules.push_back({backdrop, 0, 44, 0, false});
                for (int k = 0; k < lit; ++k) {
                    int x = 0, y = 0;
                    gendata::LoadingFloodlightAt(k, x, y);
                    f.fmodules.push_back({glow, x, 44 + y, 0, false});
                }
                f.rx = 0;
                f.ry = 44;
                f.rw = 854;
                f.rh = gendata::kLoadingBackdropHeight;
                s.layout.frames.push_back(f);
                s.layout.anims[12].aframes.push_back({(int)s.layout.frames.size() - 1, 4, 0, 0, 0});
            }
        }
        AddSheet(ctx, "menu_2011\\MenuBG", s);
    }
    // Default background (frame 0) and count-down digits (frames 22-41).
    {
        Sheet s(1024);
        MenuSheet(s, tr, 42, 4, kBlue, [&](Sheet& sh, int i) {
            if (FrontFrame(sh, "menu_2011\\MenuBG_01", i, tr)) return true;
            if (i == 0) return sh.AddFrame(Background(854, 480, 0xFF0B2A5C, 0xFF061630, true)), true;
            if (RgbaImage art; gendata::MediaMenuBg01Frame(i, art)) return sh.AddFrame(art), true;
            if (RgbaImage art; gendata::EditorBArtFrame("menu_2011\\MenuBG_01", i, tr, art)) return sh.AddFrame(art), true;
            if (RgbaImage art; gendata::UploadFormArtFrame("menu_2011\\MenuBG_01", i, art)) return sh.AddFrame(art), true;
            {
                RgbaImage art;
                int ax = 0, ay = 0;
                if (gendata::SettingsArtFrame("menu_2011\\MenuBG_01", i, art, ax, ay)) return sh.AddFrame(art, ax, ay), true;
            }
            if (i >= 22 && i <= 41) {
                // The count-down's two digits are painted at one point:
                // the tens (frames 32-41) in a cell of their own there, the
                // units (22-31) in the cell to its right.
                const int d = (i - 22) % 10;
                const int px = 40, cell = 30;
                RgbaImage dg(cell, px + px / 4, 0);
                const char txt[2] = {(char)('0' + d), 0};
                tr.Draw(dg, (cell - tr.Width(U32(txt), px)) / 2, px, U32(txt), px, 0xFFFFE060);
                return sh.AddFrame(dg, i < 32 ? cell : 0, 0), true;
            }
            return false;
        });
        AddSheet(ctx, "menu_2011\\MenuBG_01", s);
    }
    // The editor's squad-list art (frames 0-49, gen_art_edit_a.cpp), the
    // career transfer screens' money icon (50), the editor's name field
    // (58-61), then the waiting spinner: eight frames of a turning ring of
    // dots, animations 0-7 (animation 6 is the editor's marked row).
    {
        Sheet s(1024);
        for (int f = 0; f < gendata::kEditorSheetFrames + 8; ++f) {
            RgbaImage art;
            int ax = 0, ay = 0;
            if (!gendata::MatchScreensArtFrame("menu_2011\\MenuBG_02", f, art, ax, ay) &&
                !gendata::EditorArtFrame(f, art, ax, ay) &&
                !gendata::CompetitionHubArtFrame("menu_2011\\MenuBG_02", f, art) &&
                !gendata::CareerTransferArtFrame("menu_2011\\MenuBG_02", f, art))
                art = RgbaImage(1, 1, 0);
            s.AddFrame(art, ax, ay);
        }
        // The editor's name field.
        for (int f = gendata::kEditorSheetFrames + 8; f < gendata::kEditorBMenuBg02Frames; ++f) {
            RgbaImage art;
            int ax = 0, ay = 0;
            if (gendata::MatchScreensArtFrame("menu_2011\\MenuBG_02", f, art, ax, ay)) {
                s.AddFrame(art, ax, ay);
                continue;
            }
            if (!gendata::EditorBArtFrame("menu_2011\\MenuBG_02", f, tr, art)) art = RgbaImage(1, 1, 0);
            s.AddFrame(art);
        }
        for (int f = 0; f < 8; ++f) {
            RgbaImage sp(48, 48, 0);
            for (int k = 0; k < 8; ++k) {
                const double a = (k + f) * 3.14159265 / 4;
                const int cx = 24 + (int)(16 * std::cos(a)), cy = 24 + (int)(16 * std::sin(a));
                const uint32_t alpha = (uint32_t)(60 + 195 * k / 7);
                for (int y = -3; y <= 3; ++y)
                    for (int x = -3; x <= 3; ++x)
                        if (x * x + y * y <= 9) sp.Set(cx + x, cy + y, (alpha << 24) | 0xFFFFFF);
            }
            s.AddFrame(sp);
        }
        for (int a = 0; a < 8; ++a) {
            tools::SpriteAnim an;
            for (int k = 0; k < 8; ++k) an.aframes.push_back({gendata::kEditorBMenuBg02Frames + (a + k) % 8, 2, 0, 0, 0});
            s.layout.anims.push_back(an);
        }
        s.layout.anims[6] = gendata::EditorMarkedRowAnim();
        AddSheet(ctx, "menu_2011\\MenuBG_02", s);
    }
    // The shared sheet (slot 21): the editor's position board art; its
    // sixteen animations show nothing (screens only set them).
    {
        Sheet s(1024);
        for (int f = 0; f < gendata::kEditorBSharedFrames; ++f) {
            RgbaImage art;
            if (!gendata::EditorBArtFrame("menu_2011\\MenuBG_Shared", f, tr, art)) art = RgbaImage(1, 1, 0);
            s.AddFrame(art);
        }
        for (int a = 0; a < 16; ++a) s.layout.anims.push_back(tools::SpriteAnim{{{0, 1, 0, 0, 0}}});
        AddSheet(ctx, "menu_2011\\MenuBG_Shared", s);
    }
    // Next-button arrow and page frames (5, 6), page arrows (9, 10).
    for (const char* name : {"menu_2011\\Interface", "Interface"}) {
        Sheet s(1024);
        MenuSheet(s, tr, std::max<int>({gendata::kFrontInterfaceFrames, gendata::kEditorBInterfaceFrames,
                                         gendata::kSetupInterfaceFrames}),
                  16, kBlue, [&](Sheet& sh, int i) {
            if (FrontFrame(sh, name, i, tr)) return true;
            if (RgbaImage art; gendata::AfterMatchInterfaceFrame(i, tr, art)) return sh.AddFrame(art), true;
            {
                RgbaImage art;
                int ax = 0, ay = 0;
                if (gendata::SetupInterfaceFrame(i, tr, art, ax, ay)) return sh.AddFrame(art, ax, ay), true;
            }
            {
                RgbaImage art;
                int ax = 0, ay = 0;
                if (gendata::SettingsArtFrame(name, i, art, ax, ay)) return sh.AddFrame(art, ax, ay), true;
            }
            if (i >= gendata::kFrontInterfaceFrames) {
                RgbaImage art;
                if (!gendata::EditorBArtFrame("menu_2011\\Interface", i, tr, art)) art = RgbaImage(1, 1, 0);
                return sh.AddFrame(art), true;
            }
            // The next button, drawn mirrored at the right edge: the back
            // button's plate with its arrow at the (mirrored) outer end,
            // clear of the longer labels centred at W-62.
            if (i == 3) {
                RgbaImage b = Panel(136, 44, kGreen, 10);
                b.Blit(Arrow(14, 20, 0xFFFFFFFF, true), 14, 12);
                return sh.AddFrame(b), true;
            }
            if (i == 5) return sh.AddFrame(Panel(460, 40, kGrey, 6)), true;
            if (RgbaImage art; gendata::MediaInterfaceFrame(i, art)) return sh.AddFrame(art), true;
            if (i == 6) return sh.AddFrame(Panel(560, 330, 0x80101828, 10)), true;
            if (i == 9) return sh.AddFrame(Arrow(26, 34, 0xFFF0C020, false)), true;
            if (i == 10) return sh.AddFrame(Arrow(26, 34, 0xFFF0C020, true)), true;
            // A list's scroll bar: the up and down buttons (40, 41), each
            // centred 22 pixels right of its drawing point on the bar's line,
            // and the thumb (42), centred 14 pixels right of its point.
            if (i == 40 || i == 41) {
                RgbaImage b = Panel(44, 32, 0xE0203A66, 8);
                for (int y = 0; y < 14; ++y)
                    for (int x = 22 - y; x <= 21 + y; ++x)
                        b.Set(x, i == 40 ? 9 + y : 22 - y, 0xFFF0C020);
                return sh.AddFrame(b), true;
            }
            if (i == 42) return sh.AddFrame(Panel(28, 60, 0xFFF0C020, 6)), true;
            return false;
        });
        // Animation 0: the next button, nudging outwards and back.
        s.layout.anims[0].aframes = {{3, 4, 0, 0, 0}, {3, 4, 1, 0, 0}, {3, 4, 2, 0, 0}, {3, 4, 1, 0, 0}};
        AddSheet(ctx, name, s);
    }
    // Selection frame, markers 12 and 23-28 by language, animations 0-3.
    {
        Sheet s(512);
        MenuSheet(s, tr, 30, 4, kBlue, [&](Sheet& sh, int i) {
            if (i == 0 || i == 1) {
                RgbaImage fr(74, 52, 0);
                const uint32_t c = i == 0 ? 0xFFF0C020 : 0xFFFFFFFF;
                for (int y = 0; y < 52; ++y)
                    for (int x = 0; x < 74; ++x)
                        if (x < 3 || y < 3 || x >= 71 || y >= 49) fr.Set(x, y, c);
                // The team pickers draw it at the centre of a flag.
                return sh.AddFrame(fr, -37, -26), true;
            }
            // Home and away tags by language (12/13 French and Spanish, 23/24
            // English, 25/26 Italian, 27/28 German), on the bottom edge of
            // the frame around a flag; 12 doubles as the marker above.
            // Frame 12 is also the marker that animation 3 bounces over the
            // chosen team: a small pointer at the top of the flag.
            if (i == 12) {
                RgbaImage m(13, 9, 0);
                for (int y = 0; y < 9; ++y)
                    for (int x = y; x < 13 - y; ++x) m.Set(x, y, 0xFFFFD040);
                return sh.AddFrame(m, -6, -24), true;
            }
            static const char* const kTags[30] = {
                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, "EXT", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                nullptr, nullptr, nullptr, "HOME", "AWAY", "CASA", "OSP", "HEIM", "GAST", nullptr};
            if (kTags[i]) {
                const bool home = i == 23 || i == 25 || i == 27;
                RgbaImage m = Panel(50, 16, home ? 0xFF2060C0 : 0xFFB02020, 4);
                tr.Draw(m, 25 - tr.Width(U32(kTags[i]), 10) / 2, 12, U32(kTags[i]), 10, 0xFFFFFFFF);
                return sh.AddFrame(m, -25, 18), true;
            }
            return false;
        });
        s.layout.anims[0].aframes = {{0, 4, 0, 0, 0}, {1, 4, 0, 0, 0}};
        s.layout.anims[1].aframes = {{0, 3, 0, 0, 0}, {1, 3, 0, 0, 0}};
        s.layout.anims[2].aframes = {{1, 2, 0, 0, 0}, {0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}};
        s.layout.anims[3].aframes = {{12, 3, 0, -2, 0}, {12, 3, 0, 0, 0}, {12, 3, 0, -2, 0}};
        AddSheet(ctx, "flag_select", s);
    }
    // The other menu sheets: general art in their own colours, backgrounds at 0.
    struct Generic {
        const char* name;
        uint32_t theme;
        bool background;
    };
    // The pause and replay-interface sheets carry the match's head-up
    // display: gen_match_hud.cpp writes them.
    const Generic generic[] = {{"menu_select", kBlue, true},
                               {"menu_2011\\Interface_VKB", kGrey, false},
                               {"menu_2011\\Interface_Light", 0xFF8A6A10, false},
                               {"menu_2011\\Interface_Ball", kGreen, false},
                               {"menu_2011\\MenuBG_Settings2", kBlue, true},
                               {"menu_2011\\MenuBG_Settings4", kGreen, true},
                               {"menu_2011\\MenuBG_Settings6", kGrey, true},
                               {"Interface_Cups", 0xFF8A6A10, false}};
    for (const Generic& g : generic) {
        Sheet s(1024);
        const uint32_t theme = g.theme;
        const bool bg = g.background;
        const bool ball = std::strstr(g.name, "Ball") != nullptr;
        const bool vkb = std::strstr(g.name, "Interface_VKB") != nullptr;
        const bool cups = std::strcmp(g.name, "Interface_Cups") == 0;
        const bool light = std::strcmp(g.name, "menu_2011\\Interface_Light") == 0;
        RgbaImage cupArt;
        MenuSheet(s, tr, vkb ? gendata::kEditorBVkbFrames : 48, 16, theme, [&](Sheet& sh, int i) {
            if (RgbaImage art; vkb && gendata::EditorBArtFrame(g.name, i, tr, art)) return sh.AddFrame(art), true;
            if (vkb && i >= 48) return sh.AddFrame(RgbaImage(1, 1, 0)), true;
            if (i == 0 && bg) return sh.AddFrame(Background(854, 480, Shade(theme, 20), Shade(theme, -60), false)), true;
            if (RgbaImage art; ball && gendata::KickOffBallFrame(i, art)) return sh.AddFrame(art), true;
            if (int ox, oy; cups && gendata::CompetitionCupFrame(i, cupArt, ox, oy)) return sh.AddFrame(cupArt, ox, oy), true;
            if (int ox, oy; light && i == 3) return gendata::CompetitionLightFrame(cupArt, ox, oy), sh.AddFrame(cupArt, ox, oy), true;
            if (ball && i % 6 == 5) return sh.AddFrame(Ball(40)), true;
            return false;
        });
        AddSheet(ctx, g.name, s);
    }

    // Single images.
    {
        RgbaImage splash = Background(1024, 512, 0xFF0B2A5C, 0xFF02060E, true);
        tr.Draw(splash, 427 - tr.Width(U32("TOLVANE 2011"), 64) / 2, 200, U32("TOLVANE 2011"), 64, 0xFFFFE060);
        tr.Draw(splash, 427 - tr.Width(U32("Football"), 28) / 2, 250, U32("Football"), 28, 0xFFFFFFFF);
        // The splash and logo states load these with the rows reversed.
        ctx.res.Add("splash_noe.gtx", tools::WriteGtx(splash, tools::kGtxRgb565, false));
        ctx.res.Add("splash_kor.gtx", tools::WriteGtx(splash, tools::kGtxRgb565, false));
        RgbaImage logo(1024, 512, 0xFF000000);
        logo.Blit(Ball(160), 347, 120);
        tr.Draw(logo, 427 - tr.Width(U32("Brenmoor Games"), 40) / 2, 360, U32("Brenmoor Games"), 40, 0xFFFFFFFF);
        ctx.res.Add("BMLogo.gtx", tools::WriteGtx(logo, tools::kGtxRgb565, false));
        // Read as an indexed software image: paletted, rows top-down.
        ctx.res.Add("menu_bg.gtx", tools::WriteGtx(Background(512, 256, 0xFF123B7A, 0xFF061630, true),
                                                   tools::kGtxPalette8, false));
    }
    {
        // Shadows: soft dark ellipses.
        for (int k = 0; k < 2; ++k) {
            RgbaImage sh(64, 64, 0);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const float dx = (x - 31.5f) / 32.0f, dy = (y - 31.5f) / (k ? 20.0f : 32.0f);
                    const float q = 1.0f - std::sqrt(dx * dx + dy * dy);
                    if (q > 0) sh.Set(x, y, ((uint32_t)(std::min(1.0f, q * 1.6f) * 160) << 24));
                }
            ctx.res.Add(k ? "PShadow1.gtx" : "PShadow0.gtx", tools::WriteGtx(sh, tools::kGtxRgba4444, true));
        }
        // Stadium stand textures: rows of seats under a roof band.
        for (int k = 0; k < 2; ++k) {
            RgbaImage st(256, 256);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x) {
                    uint32_t c = (y / 8) % 2 ? 0xFF8A1C1C : 0xFF6A1414;
                    if (k) c = (y / 8) % 2 ? 0xFF1C3A8A : 0xFF142A6A;
                    if (y < 24) c = 0xFFB8B8C0;
                    if ((x + (y / 8) * 3) % 16 == 0 && y >= 24) c = Shade(c, 40);
                    st.Set(x, y, c);
                }
            ctx.res.Add(k ? "STADIUM\\Stadium_01B.gtx" : "STADIUM\\Stadium_01A.gtx",
                        tools::WriteGtx(st, tools::kGtxRgb565, true));
        }
    }
    {
        // Flag atlas (teams 0-127, 9 per row) and crest atlas (teams 128 on, 10 per
        // row): cells 70 x 48 every 73.5 x 51 pixels.
        auto atlas = [&](int columns, int cells, int seedBase, bool crests) {
            const int rows = (cells + columns - 1) / columns;
            int h = 1;
            while (h < (int)((rows - 1) * 51) + 48) h <<= 1;
            RgbaImage img(1024, h, 0);
            for (int c = 0; c < cells; ++c) {
                const int x = (int)((c % columns) * 49 * 1.5), y = (int)((c / columns) * 34 * 1.5);
                if (crests) {
                    RgbaImage cr = FlagArt(70, 48, (unsigned)(seedBase + c));
                    // Round the lower corners off into a shield.
                    for (int yy = 24; yy < 48; ++yy)
                        for (int xx = 0; xx < 70; ++xx) {
                            const float dx = (xx - 35) / 35.0f, dy = (yy - 24) / 24.0f;
                            if (dx * dx + dy * dy > 1.0f) cr.Set(xx, yy, 0);
                        }
                    img.Blit(cr, x, y);
                } else {
                    img.Blit(FlagArt(70, 48, (unsigned)(seedBase + c)), x, y);
                }
            }
            return img;
        };
        ctx.res.Add("flag_all.gtx", tools::WriteGtx(atlas(9, 136, 1, false), tools::kGtxRgba4444, true));
        ctx.res.Add("cup_all_MEA.gtx", tools::WriteGtx(atlas(10, 280, 500, true), tools::kGtxRgba4444, true));
        RgbaImage alphaFlags(256, 256, 0);
        for (int i = 0; i < 12; ++i) alphaFlags.Blit(FlagArt(60, 40, (unsigned)(900 + i)), (i % 4) * 64, (i / 4) * 48);
        ctx.res.Add("AlphaFlag.gtx", tools::WriteGtx(alphaFlags, tools::kGtxRgba8888, true));
        // The cached "font" image: the middle bitmap font's glyph picture.
        RgbaImage fontImg(256, 64, 0);
        tr.Draw(fontImg, 2, 20, U32("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 14, 0xFFFFFFFF);
        tr.Draw(fontImg, 2, 44, U32("0123456789 abcdefghijklmnop"), 14, 0xFFFFFFFF);
        ctx.res.Add("font.gtx", tools::WriteGtx(fontImg, tools::kGtxRgba8888, true));
    }
    return true;
}

gendata::StepRegistrar reg("images", 200, GenImages);

}  // namespace
