// Text drawn from a free font (DejaVu Sans, bold when present) through
// FreeType into RGBA images: the sample data's legible captions and glyphs.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/ImageWriter.h"

namespace tools {

// Owns one FreeType library and one face. Each load overwrites the face's single glyph slot, and
// the pixel size is also kept in the face, so every method sets the size anew and reads the slot
// before the next load.
class TextRenderer {
public:
    TextRenderer() {
        if (FT_Init_FreeType(&m_lib) != 0) return;
        const char* faces[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
        // The first face that opens is kept, so bold wins. If neither opens, Ok() is false and the
        // drawing methods give empty results.
        for (const char* f : faces)
            if (FT_New_Face(m_lib, f, 0, &m_face) == 0) break;
    }
    ~TextRenderer() {
        // The face goes first: FT_Done_FreeType also releases the faces of its library, and the
        // handle would be stale after it.
        if (m_face) FT_Done_Face(m_face);
        if (m_lib) FT_Done_FreeType(m_lib);
    }
    // A copy would hold the same handles and release them a second time.
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    bool Ok() const { return m_face != nullptr; }

    struct Glyph {
        tools::RgbaImage alpha;  // white with coverage as alpha
        int left = 0, top = 0, advance = 0;
        bool present = false;
    };
    Glyph Render(uint32_t cp, int px) {
        Glyph g;
        if (!m_face) return g;
        FT_Set_Pixel_Sizes(m_face, 0, (FT_UInt)px);
        const FT_UInt idx = FT_Get_Char_Index(m_face, cp);
        // Index 0 is the font's missing-glyph shape. It is still rendered, so a caller that wants
        // to leave such characters out must test `present`.
        g.present = idx != 0;
        if (FT_Load_Glyph(m_face, idx, FT_LOAD_RENDER) != 0) return g;
        const FT_Bitmap& b = m_face->glyph->bitmap;
        g.alpha.Reset((int)b.width, (int)b.rows, 0x00FFFFFF);
        // Rows are pitch bytes apart, which need not equal the width.
        for (unsigned y = 0; y < b.rows; ++y)
            for (unsigned x = 0; x < b.width; ++x)
                g.alpha.Set((int)x, (int)y, ((uint32_t)b.buffer[y * b.pitch + x] << 24) | 0xFFFFFF);
        g.left = m_face->glyph->bitmap_left;
        g.top = m_face->glyph->bitmap_top;
        // Advances are in 1/64 pixel: 704 >> 6 gives 11 pixels.
        g.advance = (int)(m_face->glyph->advance.x >> 6);
        return g;
    }
    int Ascent(int px) {
        if (!m_face) return px;
        FT_Set_Pixel_Sizes(m_face, 0, (FT_UInt)px);
        return (int)(m_face->size->metrics.ascender >> 6);
    }
    // Draws UTF-32 text with its baseline at y; returns the width.
    int Draw(tools::RgbaImage& img, int x, int y, const std::u32string& text, int px, uint32_t colour) {
        int pen = x;
        for (char32_t c : text) {
            Glyph g = Render((uint32_t)c, px);
            // FreeType's top is the height of the bitmap's first row above the baseline, while
            // image y grows downwards. With the baseline at 50 and top 12, the first row lands on
            // 38.
            Tint(img, g.alpha, pen + g.left, y - g.top, colour);
            pen += g.advance;
        }
        return pen - x;
    }
    int Width(const std::u32string& text, int px) {
        int w = 0;
        // Adds up the same advances as Draw, so the result equals Draw's return value; each glyph
        // is fully rendered just to get its advance.
        for (char32_t c : text) w += Render((uint32_t)c, px).advance;
        return w;
    }
    // Draws ASCII text centred on (cx, cy) in colour argb (the line's ascent
    // and descent centred vertically).
    void Centred(tools::RgbaImage& img, const char* text, int cx, int cy, int px, uint32_t argb) {
        if (!m_face) return;
        FT_Set_Pixel_Sizes(m_face, 0, (FT_UInt)px);
        // The first pass measures and the second draws, since the start of the line depends on its
        // whole width.
        int width = 0;
        for (const char* p = text; *p; ++p)
            if (FT_Load_Char(m_face, (unsigned char)*p, FT_LOAD_DEFAULT) == 0) width += (int)(m_face->glyph->advance.x >> 6);
        const int ascent = (int)(m_face->size->metrics.ascender >> 6);
        // FreeType gives the descender as a negative number, hence the sign. With ascent 20,
        // descent 5 and cy 100 the baseline is 100 + 15 / 2 = 107.
        const int descent = (int)(-m_face->size->metrics.descender >> 6);
        int pen = cx - width / 2;
        const int base = cy + (ascent - descent) / 2;
        for (const char* p = text; *p; ++p) {
            if (FT_Load_Char(m_face, (unsigned char)*p, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = m_face->glyph;
            for (unsigned y = 0; y < g->bitmap.rows; ++y)
                for (unsigned x = 0; x < g->bitmap.width; ++x) {
                    const uint32_t cov = g->bitmap.buffer[y * g->bitmap.pitch + x];
                    if (!cov) continue;
                    // Coverage scales the colour's own alpha: coverage 128 with alpha 128 gives
                    // 64.
                    const uint32_t a = cov * (argb >> 24) / 255;
                    img.Blend(pen + g->bitmap_left + (int)x, base - g->bitmap_top + (int)y, (a << 24) | (argb & 0xFFFFFF));
                }
            pen += (int)(g->advance.x >> 6);
        }
    }
    // Coverage (0-255) of one character in a w x h cell, its baseline at
    // `base`, centred across.
    std::vector<uint8_t> CellCoverage(char c, int px, int w, int h, int base) {
        std::vector<uint8_t> cov((size_t)w * h, 0);
        if (!m_face) return cov;
        FT_Set_Pixel_Sizes(m_face, 0, (FT_UInt)px);
        if (FT_Load_Char(m_face, (FT_ULong)(unsigned char)c, FT_LOAD_RENDER) != 0) return cov;
        const FT_Bitmap& b = m_face->glyph->bitmap;
        // A glyph wider than the cell gets a negative x0 and loses pixels at both sides: 12
        // columns in a cell of 8 start at -2, and columns 0, 1, 10 and 11 are cut by the test
        // below.
        const int x0 = (w - (int)b.width) / 2, y0 = base - m_face->glyph->bitmap_top;
        for (unsigned y = 0; y < b.rows; ++y)
            for (unsigned x = 0; x < b.width; ++x) {
                const int X = x0 + (int)x, Y = y0 + (int)y;
                if (X >= 0 && Y >= 0 && X < w && Y < h) cov[(size_t)Y * w + X] = b.buffer[y * b.pitch + x];
            }
        return cov;
    }
    // Uses only the alpha of `a`; its colour is ignored and `colour` takes its place.
    static void Tint(tools::RgbaImage& dst, const tools::RgbaImage& a, int x, int y, uint32_t colour) {
        for (int j = 0; j < a.height; ++j)
            for (int i = 0; i < a.width; ++i) {
                const uint32_t cov = a.Get(i, j) >> 24;
                const uint32_t alpha = cov * (colour >> 24) / 255;
                dst.Blend(x + i, y + j, (alpha << 24) | (colour & 0xFFFFFF));
            }
    }

private:
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
};

}  // namespace tools
