// RGB565 software canvas.
#include "engine/render/GraphicsT.h"

#include "engine/render/Image.h"

// Draws in software into the RGB565 pixels of the image at m_pImage. The constructor fills the
// blitter table, and DrawRegion_NoClip_NoTranslat picks from it by the alpha in m_color, the
// image's colour key flag and its pixel format. SetPixel, FillRect and the arc and circle methods
// add the translation themselves, while the NoClip_NoTranslat methods take final image
// coordinates. Drawing through m_pImage does nothing until an image with pixels is attached.
// FillHLineT instead writes to the row its caller passes in.
CGraphicsT<unsigned short, 16>::CGraphicsT() {
    // Rows 0 and 1 share one 32-bit blitter, as do rows 2 and 3, so a colour key does not change
    // the routine for 32-bit sources.
    static const BlitFn kTable[4][3] = {
        {BlitD16S8P, BlitD16S32A, BlitD16S16},
        {BlitD16S8PK, BlitD16S32A, BlitD16S16K},
        {BlitD16S8PO, BlitD16S32AO, BlitD16S16O},
        {BlitD16S8PKO, BlitD16S32AO, BlitD16S16KO},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) m_blitters[r][c] = kTable[r][c];
    m_transX = 0;
    m_transY = 0;
    m_color = 0xFF000000u;
    m_pImage = nullptr;
    m_tint = 0x10101010u;
    m_bVertexColor = 0;
}

// Keeps the top 5, 6 and 5 bits of red, green and blue and drops alpha: 0xFFFF8040 becomes 0xFC08.
unsigned CGraphicsT<unsigned short, 16>::ToNativeColor(unsigned argb) {
    return ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F);
}

// The bits lost in RGB565 come back as zeros, so white 0xFFFF gives 0xF8FCF8 and not 0xFFFFFF.
unsigned CGraphicsT<unsigned short, 16>::ToRGB24Color(unsigned c) {
    return ((c & 0xF800) << 8) | (((c >> 5) & 0x3F) << 10) | ((c & 0x1F) << 3);
}

// Bytes per pixel come from pitch / width: with width 64 and pitch 128, x = 3 lies 6 bytes into
// the row. A width of 0 is replaced by 1 to avoid dividing by zero. Nothing is bounds-checked
// here, so the caller must pass a point inside the image.
unsigned short* CGraphicsT<unsigned short, 16>::GetPixelPointer(int x, int y) {
    const int w = m_pImage->m_width ? m_pImage->m_width : 1;
    return (unsigned short*)(m_pImage->m_pixels + (ptrdiff_t)x * m_pImage->m_pitch / w +
                             (ptrdiff_t)y * m_pImage->m_pitch);
}

// The clip rectangle is half-open: the right and bottom edges are outside it. Coordinates must
// already include the translation.
void CGraphicsT<unsigned short, 16>::PlotClipped(int x, int y, unsigned short c) {
    if (x >= m_clipLeft && x < m_clipRight && y >= m_clipTop && y < m_clipBottom) *GetPixelPointer(x, y) = c;
}

// The colour is stored as given, cut to 16 bits, so it must already be RGB565 and not ARGB.
void CGraphicsT<unsigned short, 16>::SetPixel(int x, int y, unsigned colour) {
    if (!m_pImage || !m_pImage->m_pixels) return;
    PlotClipped(x + m_transX, y + m_transY, (unsigned short)colour);
}

void CGraphicsT<unsigned short, 16>::DrawRegion_NoClip_NoTranslat(CImage* image, int sx, int sy, int w, int h,
                                                                 int code, int x, int y, unsigned palette) {
    if (!image || !image->m_pixels || !m_pImage || !m_pImage->m_pixels || code < 0 || code > 7) return;
    // The region must lie inside the source image (callers pass module rectangles
    // from data files).
    if (sx < 0 || sy < 0 || w <= 0 || h <= 0 || sx + w > image->m_width || sy + h > image->m_height) return;
    const int P = m_pImage->m_pitch;
    const int B = m_pImage->m_width ? P / m_pImage->m_width : 2;
    int xs, ys, px, py;
    // Codes 0 to 3 keep the axes and mirror them; 4 to 7 swap them, so the result is h wide and w
    // tall. (px, py) is where the first source pixel lands. For code 5 with w = 3, h = 2 at (10,
    // 20) that is (11, 20): source pixels then run down and source rows run left.
    switch (code) {
    default:
    case 0: xs = B; ys = P; px = x; py = y; break;
    case 1: xs = B; ys = -P; px = x; py = y + h - 1; break;
    case 2: xs = -B; ys = P; px = x + w - 1; py = y; break;
    case 3: xs = -B; ys = -P; px = x + w - 1; py = y + h - 1; break;
    case 4: xs = P; ys = B; px = x; py = y; break;
    case 5: xs = P; ys = -B; px = x + h - 1; py = y; break;
    case 6: xs = -P; ys = B; px = x; py = y + w - 1; break;
    case 7: xs = -P; ys = -B; px = x + h - 1; py = y + w - 1; break;
    }
    BlitParam bp{};
    bp.width = (uint16_t)w;
    bp.height = (uint16_t)h;
    bp.srcPitch = (int16_t)image->m_pitch;
    bp.xStep = (int16_t)xs;
    bp.yStep = (int16_t)ys;
    const unsigned alpha = m_color >> 24;
    int row = 0;
    // The table row is 2 for translucent plus 1 for keyed, so alpha 128 with a colour key selects
    // row 3.
    if (alpha < 255) {
        bp.opacity = (uint16_t)alpha;
        row = 2;
    }
    if (image->m_flags & 2) {
        bp.colorKey = image->m_colorKey;
        row += 1;
    }
    bp.tint = m_tint;
    void* dst = GetPixelPointer(px, py);
    const uint8_t* px0 = image->m_pixels;
    if (image->m_type == 0) {
        CIndexedImage* ii = (CIndexedImage*)image;
        if (!ii->m_palettes || palette >= ii->m_paletteCount) return;
        bp.palette = ii->m_palettes + (size_t)palette * 256;
        const uint8_t* src = px0 + sx + (size_t)sy * image->m_pitch;
        // A mask bypasses the table: the same blitter runs whatever row was chosen above.
        if (ii->m_mask) {
            bp.mask = ii->m_mask + sx + (size_t)sy * image->m_pitch;
            BlitD16S8A(dst, src, &bp);
        } else {
            m_blitters[row][0](dst, src, &bp);
        }
    } else if (image->m_type == 1 || image->m_type == 2) {
        // Depths other than 32 and 16 bits draw nothing.
        if (image->m_bpp == 32) {
            m_blitters[row][1](dst, px0 + (size_t)sx * 4 + (size_t)sy * image->m_pitch, &bp);
        } else if (image->m_bpp == 16) {
            const uint8_t* src = px0 + (size_t)sx * 2 + (size_t)sy * image->m_pitch;
            if (image->m_hasAlpha)
                BlitD16S16A(dst, src, &bp);
            else
                m_blitters[row][2](dst, src, &bp);
        }
    }
}

void CGraphicsT<unsigned short, 16>::FillRect(int x, int y, int w, int h) {
    if (!m_pImage || !m_pImage->m_pixels) return;
    x += m_transX;
    // Cutting the left edge must shrink the width before x moves. With x = -5, w = 20 and a clip
    // from 0 to 10, w becomes 15 and then 10.
    if (x < m_clipLeft) {
        w -= m_clipLeft - x;
        x = m_clipLeft;
    }
    if (w <= 0) return;
    if (x + w > m_clipRight) {
        w = m_clipRight - x;
        if (w <= 0) return;
    }
    y += m_transY;
    if (y < m_clipTop) {
        h -= m_clipTop - y;
        y = m_clipTop;
    }
    if (h <= 0) return;
    if (y + h > m_clipBottom) {
        h = m_clipBottom - y;
        if (h <= 0) return;
    }
    if ((m_color >> 24) == 255)
        FillRect16(GetPixelPointer(x, y), w, h, m_pImage->m_pitch, ToNativeColor(m_color));
    else
        FillRectARGB16(GetPixelPointer(x, y), w, h, m_pImage->m_pitch, m_color);
}

// Draws only with a fully opaque colour. DrawLine16 takes the end point as an offset from the
// start.
void CGraphicsT<unsigned short, 16>::DrawLine_NoClip_NoTranslat(int x0, int y0, int x1, int y1) {
    if (!m_pImage || !m_pImage->m_pixels || (m_color >> 24) != 255) return;
    DrawLine16(GetPixelPointer(x0, y0), x1 - x0, y1 - y0, m_pImage->m_pitch, ToNativeColor(m_color));
}

void CGraphicsT<unsigned short, 16>::DrawCircle(int x, int y, int r) {
    DrawArc(x, y, r, r);
}

void CGraphicsT<unsigned short, 16>::DrawArc(int x, int y, int a, int b) {
    if (!m_pImage || !m_pImage->m_pixels) return;
    const int cx = x + m_transX, cy = y + m_transY;
    const unsigned short c = (unsigned short)ToNativeColor(m_color);
    // Midpoint circle stepping: d tells whether the next point stays on the row or moves inward,
    // and each step plots eight mirrored points. With a = b = 3 the offsets are (0,3), (1,3) and
    // (2,2), then Y drops below i and the loop ends.
    int i = 0, Y = a, X = b, d = 1 - b;
    while (Y >= i) {
        PlotClipped(cx + i, cy + Y, c);
        PlotClipped(cx - i, cy + Y, c);
        PlotClipped(cx + i, cy - Y, c);
        PlotClipped(cx - i, cy - Y, c);
        PlotClipped(cx + X, cy + i, c);
        PlotClipped(cx - X, cy + i, c);
        PlotClipped(cx + X, cy - i, c);
        PlotClipped(cx - X, cy - i, c);
        if (d < 0) {
            d += 2 * i + 3;
        } else {
            d += 2 * i - 2 * Y + 5;
            X -= 1;
            Y -= 1;
        }
        i += 1;
    }
}

// Both ends are included, and the span is cut to the image's edges. An x0 beyond x1 draws nothing.
void CGraphicsT<unsigned short, 16>::FillSpan(int y, int x0, int x1, unsigned short c) {
    if (y < 0 || y >= m_pImage->m_height) return;
    if (x0 < 0) x0 = 0;
    if (x1 > m_pImage->m_width - 1) x1 = m_pImage->m_width - 1;
    for (int x = x0; x <= x1; ++x) *GetPixelPointer(x, y) = c;
}

void CGraphicsT<unsigned short, 16>::FillCircle(int x, int y, int r) {
    if (!m_pImage || !m_pImage->m_pixels) return;
    const int cx = x + m_transX, cy = y + m_transY;
    const unsigned short c = (unsigned short)ToNativeColor(m_color);
    PlotClipped(cx, cy + r, c);
    PlotClipped(cx, cy - r, c);
    FillSpan(cy, cx - r, cx + r, c);
    int d = 1 - r, Y = r;
    for (int i = 0; i < r; ++i) {
        // While Y holds, the outermost rows only grow by their end pixels; when Y drops, the newly
        // reached rows are filled whole. A radius of 2 gives three rows five pixels wide between
        // two rows of three.
        if (d < 0) {
            PlotClipped(cx + i + 1, cy + Y, c);
            PlotClipped(cx - i - 1, cy + Y, c);
            PlotClipped(cx + i + 1, cy - Y, c);
            PlotClipped(cx - i - 1, cy - Y, c);
            d += 2 * i + 3;
        } else {
            d += 2 * i - 2 * Y + 5;
            Y -= 1;
            FillSpan(cy + Y, cx - i - 1, cx + i + 1, c);
            FillSpan(cy - Y, cx - i - 1, cx + i + 1, c);
        }
        FillSpan(cy + i + 1, cx - Y, cx + Y, c);
        FillSpan(cy - i - 1, cx - Y, cx + Y, c);
    }
}

// Handles indexed images and 32-bit images of type 1; others leave the row untouched. Alpha below
// 255 selects the variant that also takes the opacity.
void CGraphicsT<unsigned short, 16>::FillHLineT(int u, int du, int v, int dv, CImage* image, void* row, int x,
                                               int count, unsigned palette) {
    if (!image || !image->m_pixels) return;
    const unsigned alpha = m_color >> 24;
    if (image->m_type == 0) {
        if (alpha == 255)
            FillHLineTD16S8PK(u, du, v, dv, image, row, x, count, palette);
        else
            FillHLineTD16S8PKO(u, du, v, dv, image, row, x, count, palette, (int)alpha);
    } else if (image->m_type == 1 && image->m_bpp == 32) {
        if (alpha == 255)
            FillHLineTD16S32A(u, du, v, dv, image, row, x, count, palette);
        else
            FillHLineTD16S32AO(u, du, v, dv, image, row, x, count, palette, (int)alpha);
    }
}
