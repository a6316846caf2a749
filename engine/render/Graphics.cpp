// Canvas base: clipping, anchoring, lines, triangles and texture-mapped polygons.
#include "engine/render/Graphics.h"

#include <cmath>

#include "engine/m3d/FMath.h"
#include "engine/render/Image.h"

namespace gfx2d {

// Turns canvas calls into what a device canvas can draw: the base methods add the translation,
// clip, and hand the rest to the pure virtual methods. Filled and textured polygons go through
// CSpanGenerator, where Prepare must return 1 before edges are emitted; the edges then widen one
// span per row, and the spans are drawn last. The clip rectangle is held in absolute canvas
// pixels, while most calls take coordinates relative to m_transX and m_transY. DrawPoly3T and
// DrawPoly4T add no translation, so their vertices must already include it. Math hands out one
// shared CFMath, built on first use.
CFMath* Math() {
    static CFMath math;
    return &math;
}

// Negative divisors and a null math object also take the plain division. The 64-bit numerator
// keeps INT_MIN / -1 from overflowing inside the division.
int Div(CFMath* math, int num, int den) {
    if (den == 0) return 0;
    if (den > 0 && den <= 4096 && math) return math->FastDiv(num, den);
    return (int)((int64_t)num / den);
}

}  // namespace gfx2d

namespace {
void FloorDivMod(int num, int den, int* quot, int* rem) { CFMath::FloorDivMod(num, den, *quot, *rem); }

// Edge coordinates beyond this are not drawn (keeps the edge arithmetic in int).
const int kMaxEdgeCoord = 1 << 14;
// Both ends must lie strictly inside +-16384. Differences then stay within 32766, and the largest
// product in the edge set-up, 32766 * 32766 = 1073610756, still fits an int. One end out of range
// drops the whole edge, not just the part outside.
bool EdgeInRange(const CGraphics::Vertex2D* a, const CGraphics::Vertex2D* b) {
    return a->x > -kMaxEdgeCoord && a->x < kMaxEdgeCoord && b->x > -kMaxEdgeCoord && b->x < kMaxEdgeCoord &&
           a->y > -kMaxEdgeCoord && a->y < kMaxEdgeCoord && b->y > -kMaxEdgeCoord && b->y < kMaxEdgeCoord;
}
}  // namespace


// Recodes a transform as independent bits, which both DrawRegion overloads test: 1 mirrors left to
// right, 2 mirrors top to bottom, 4 adds a quarter turn. Code 4, for instance, gives 6, a quarter
// turn with the top-bottom mirror. Codes outside 0 to 7 count as no transform.
int CGraphics::TransformToFlag(int code) {
    static const int kTable[8] = {0, 2, 1, 3, 6, 4, 7, 5};
    return (code >= 0 && code < 8) ? kTable[code] : 0;
}

void CGraphics::SetClip(int x, int y, int w, int h) {
    int left = x + m_transX;
    int top = y + m_transY;
    // The far edges are taken before left and top are clamped, so cutting the near side shrinks
    // the box instead of shifting it: x = -5, w = 20 gives 0 to 15. A box wholly off the image
    // ends with right <= left, which the drawing code treats as empty.
    int right = left + w;
    int bottom = top + h;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    int tw = m_pImage ? m_pImage->m_width : 0;
    int th = m_pImage ? m_pImage->m_height : 0;
    if (right > tw) right = tw;
    if (bottom > th) bottom = th;
    m_clipLeft = (int16_t)left;
    m_clipTop = (int16_t)top;
    m_clipRight = (int16_t)right;
    m_clipBottom = (int16_t)bottom;
}

void CGraphics::ResetClip() {
    m_clipLeft = 0;
    m_clipTop = 0;
    m_clipRight = (int16_t)(m_pImage ? m_pImage->m_width : 0);
    m_clipBottom = (int16_t)(m_pImage ? m_pImage->m_height : 0);
}

void CGraphics::SetImage(CMutableImage* image) {
    m_pImage = image;
    // ResetClip is virtual and the base version reads m_pImage, so the pointer has to be stored
    // first. Any clip or translation set for the previous image is lost.
    ResetClip();
    m_transX = 0;
    m_transY = 0;
}

namespace {
// Clips one screen axis of a region to [lo, hi): `pos` and `size` are the
// screen span, `src` the source coordinate that moves with its start, or with
// its end when the source runs backwards along this axis (mirrored).
inline void ClipAxis(int& pos, int& size, int& src, int lo, int hi, bool srcRunsBackwards) {
    // With lo = 0, a span at pos -3 of size 10 becomes pos 0, size 7. A forward source skips its
    // first 3 texels; a mirrored one keeps src, because the texels cut off are at its far end.
    if (pos < lo) {
        int d = lo - pos;
        size -= d;
        if (!srcRunsBackwards) src += d;
        pos = lo;
    }
    if (pos + size > hi) {
        int d = pos + size - hi;
        size -= d;
        if (srcRunsBackwards) src += d;
    }
}
}  // namespace

void CGraphics::DrawRegion(CImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                           unsigned palette) {
    const int flags = TransformToFlag(transform);
    x += m_transX;
    y += m_transY;
    if (!(flags & 4)) {
        // Source and destination are trimmed by the same amount, which holds because this overload
        // does not scale.
        ClipAxis(x, w, sx, m_clipLeft, m_clipRight, (flags & 1) != 0);
        ClipAxis(y, h, sy, m_clipTop, m_clipBottom, (flags & 2) != 0);
    } else {
        // A quarter turn: the source height runs along screen x, its width along y.
        ClipAxis(x, h, sy, m_clipLeft, m_clipRight, (flags & 2) == 0);
        ClipAxis(y, w, sx, m_clipTop, m_clipBottom, (flags & 1) != 0);
    }
    // A region that misses the clip leaves w or h at zero or below, so the device canvas only gets
    // positive sizes.
    if (w > 0 && h > 0) DrawRegion_NoClip_NoTranslat(image, sx, sy, w, h, transform, x, y, palette);
}

void CGraphics::DrawRegionWithVertex(CImage*, int, int, int, int, int, int, int, unsigned, int*) {}

// Anchor bit 1 centres horizontally and 8 puts the right edge at x; 2 centres vertically and 0x20
// puts the bottom edge at y. Without them x and y are the top left corner. The centring bit wins
// if both of an axis are set, and halves round down: a width of 15 moves x by 7.
void CGraphics::DrawImage(CImage* image, int x, int y, int anchor) {
    if (!image) return;
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    if (anchor & 1)
        x -= w >> 1;
    else if (anchor & 8)
        x -= w;
    if (anchor & 2)
        y -= h >> 1;
    else if (anchor & 0x20)
        y -= h;
    DrawRegion(image, 0, 0, w, h, 0, x, y, 0);
}

void CGraphics::FillRoundRect(int, int, int, int) {}

int ClipLine(int* rect, int* line) {
    const int rx = rect[0], ry = rect[1], w = rect[2], h = rect[3];
    int64_t x0 = line[0] - rx, y0 = line[1] - ry, x1 = line[2] - rx, y1 = line[3] - ry;
    // Side codes relative to the rect's corner: 1 above, 2 below, 4 right, 8 left, 0 inside. The
    // far sides are exclusive, so x == w is already outside.
    auto code = [w, h](int64_t x, int64_t y) {
        int c = y < 0 ? 1 : (y >= h ? 2 : 0);
        c |= x >= w ? 4 : (x < 0 ? 8 : 0);
        return c;
    };
    int c0 = code(x0, y0), c1 = code(x1, y1);
    // Each pass moves one outside end to one side and codes it again. For rect (0, 0, 10, 10) and
    // line (0, 0) to (20, 20), the far end goes to (10, 9) and then to (9, 9). The pass limit
    // makes the loop end even for an empty rect, where no point gets code 0.
    for (int guard = 0; guard < 16; ++guard) {
        if (c0 == 0 && c1 == 0) {
            line[0] = (int)(x0 + rx);
            line[1] = (int)(y0 + ry);
            line[2] = (int)(x1 + rx);
            line[3] = (int)(y1 + ry);
            return 1;
        }
        // Both ends lie beyond the same side, so no part of the line can cross the rect.
        if (c0 & c1) return 0;
        const bool first = c0 != 0;
        const int c = first ? c0 : c1;
        int64_t x, y;
        // Divisors are never 0 here: the point lies outside on that side while
        // the other does not, so the coordinates differ.
        if (c & 1) {
            x = x0 + (x1 - x0) * y0 / (y0 - y1);
            y = 0;
        } else if (c & 2) {
            x = x0 + (x1 - x0) * (h - y0) / (y1 - y0);
            y = h - 1;
        } else if (c & 4) {
            y = y0 + (y1 - y0) * (w - x0) / (x1 - x0);
            x = w - 1;
        } else {
            y = y0 + (y1 - y0) * (0 - x0) / (x1 - x0);
            x = 0;
        }
        if (first) {
            x0 = x;
            y0 = y;
            c0 = code(x0, y0);
        } else {
            x1 = x;
            y1 = y;
            c1 = code(x1, y1);
        }
    }
    return 0;
}

void CGraphics::DrawLine(int x0, int y0, int x1, int y1) {
    int line[4] = {x0 + m_transX, y0 + m_transY, x1 + m_transX, y1 + m_transY};
    int rect[4] = {m_clipLeft, m_clipTop, m_clipRight - m_clipLeft, m_clipBottom - m_clipTop};
    if (!ClipLine(rect, line)) return;
    DrawLine_NoClip_NoTranslat(line[0], line[1], line[2], line[3]);
}

// The right and bottom sides lie on column x + w and row y + h, so the outline reaches one column
// and one row beyond a block of w by h pixels.
void CGraphics::DrawRect(int x, int y, int w, int h) {
    DrawLine(x, y, x + w, y);
    DrawLine(x, y + h, x + w, y + h);
    DrawLine(x, y, x, y + h);
    DrawLine(x + w, y, x + w, y + h + 1);
}

void CGraphics::DrawRoundRect(int x, int y, int w, int h, int arcW, int arcH) {
    const int16_t l = m_clipLeft, t = m_clipTop, r = m_clipRight, b = m_clipBottom;
    DrawLine(x + arcW, y, x + w - arcW, y);
    DrawLine(x + arcW, y + h, x + w - arcW, y + h);
    DrawLine(x, y + arcH, x, y + h - arcH);
    DrawLine(x + w, y + arcH, x + w, y + h - arcH);
    // Each corner is a whole circle with the clip narrowed to one quadrant. The extra pixel takes
    // in the row and column of the centre, where the arc meets the straight sides: arcW = 4 needs
    // columns x to x + 4.
    const int s = arcW + 1;
    SetClip(x, y, s, s);
    DrawCircle(x + arcW, y + arcW, arcW);
    SetClip(x + w - arcW, y, s, s);
    DrawCircle(x + w - arcW, y + arcW, arcW);
    SetClip(x, y + h - arcW, s, s);
    DrawCircle(x + arcW, y + h - arcW, arcW);
    SetClip(x + w - arcW, y + h - arcW, s, s);
    DrawCircle(x + w - arcW, y + h - arcW, arcW);
    // The saved edges are absolute, so they are put back directly; SetClip would add the
    // translation a second time.
    m_clipLeft = l;
    m_clipTop = t;
    m_clipRight = r;
    m_clipBottom = b;
}

int CGraphics::CSpanGenerator::Prepare(int top, int bottom, int clipTop, int clipBottom) {
    m_clipTop = clipTop;
    m_clipBottom = clipBottom;
    m_first = top > clipTop ? top : clipTop;
    m_end = bottom < clipBottom ? bottom : clipBottom;
    const int rows = m_end - m_first;
    if (rows < 1 || rows > kMaxSpanRows - 1) return 0;
    for (int i = 0; i < rows; ++i) {
        // The inverted start values let the first edge sample set both ends. A row that no edge
        // reaches keeps right < left, which the drawing loops skip.
        m_rows[i].left = 32767;
        m_rows[i].right = -32768;
        m_rows[i].uLeft = m_rows[i].uRight = m_rows[i].vLeft = m_rows[i].vRight = 0;
    }
    return 1;
}

void CGraphics::CSpanGenerator::EmitEdge(const Vertex2D* a, const Vertex2D* b) {
    if (!EdgeInRange(a, b)) return;
    const Vertex2D* up = (b->y < a->y) ? b : a;
    const Vertex2D* lo = (up == b) ? a : b;
    const int r0 = up->y > m_first ? up->y : m_first;
    const int r1 = lo->y < m_end ? lo->y : m_end;
    // Rows run from the upper end up to, but not including, the lower end. Edges that share a
    // vertex therefore don't sample its row twice on the way down, and horizontal edges add
    // nothing.
    if (r0 >= r1) return;
    const int dx = lo->x - up->x;
    const int dy = lo->y - up->y;  // > 0 since r0 < r1
    int q, rem;
    // Subtracting 1 before the floor and adding 1 after rounds the crossing up to a whole pixel.
    // An edge from (0, 0) to (10, 4) crosses at 0, 2.5, 5 and 7.5 and gives x = 0, 3, 5, 8.
    // Starting at r0 skips the rows above the clip without walking them.
    FloorDivMod(dx * (r0 - up->y) - 1, dy, &q, &rem);
    int x = up->x + q + 1;
    // acc is the remainder of dx * (r - upper y) - 1 divided by dy.
    int acc = rem;
    int step, stepRem;
    FloorDivMod(dx, dy, &step, &stepRem);
    for (int r = r0; r < r1; ++r) {
        SpanT& s = m_rows[r - m_first];
        if (x < s.left) s.left = (int16_t)x;
        if (x > s.right) s.right = (int16_t)x;
        x += step;
        acc += stepRem;
        if (acc >= dy) {
            x += 1;
            acc -= dy;
        }
    }
}

// Walks the edge as EmitEdge does and carries u and v along in 20.12 fixed point, storing them
// with whichever span end this edge sets.
void CGraphics::CSpanGenerator::EmitEdgeT(const Vertex2D* a, const Vertex2D* b) {
    if (!EdgeInRange(a, b)) return;
    const Vertex2D* up = (b->y < a->y) ? b : a;
    const Vertex2D* lo = (up == b) ? a : b;
    const int r0 = up->y > m_first ? up->y : m_first;
    const int r1 = lo->y < m_end ? lo->y : m_end;
    if (r0 >= r1) return;
    const int dx = lo->x - up->x;
    const int dy = lo->y - up->y;
    int q, rem;
    FloorDivMod(dx * (r0 - up->y) - 1, dy, &q, &rem);
    int x = up->x + q + 1;
    int acc = rem;
    int step, stepRem;
    FloorDivMod(dx, dy, &step, &stepRem);
    CFMath* math = gfx2d::Math();
    const int du = gfx2d::Div(math, (lo->u - up->u) * 4096, dy);
    const int dv = gfx2d::Div(math, (lo->v - up->v) * 4096, dy);
    const int skipped = up->y < m_first ? m_first - up->y : 0;
    // A falling coordinate starts one unit lower, so that an exclusive end stays inside the image:
    // u = 16 starts at 65535, still in texel 15. The skipped rows are added so that u and v match
    // the x computed for row r0.
    int u = up->u * 4096 - (du < 0 ? 1 : 0) + skipped * du;
    int v = up->v * 4096 - (dv < 0 ? 1 : 0) + skipped * dv;
    for (int r = r0; r < r1; ++r) {
        SpanT& s = m_rows[r - m_first];
        if (x > s.right) {
            s.right = (int16_t)x;
            s.uRight = u;
            s.vRight = v;
        }
        if (x < s.left) {
            s.left = (int16_t)x;
            s.uLeft = u;
            s.vLeft = v;
        }
        x += step;
        acc += stepRem;
        if (acc >= dy) {
            x += 1;
            acc -= dy;
        }
        u += du;
        v += dv;
    }
}

void CGraphics::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2) {
    Vertex2D v[3] = {{x0 + m_transX, y0 + m_transY, 0, 0},
                     {x1 + m_transX, y1 + m_transY, 0, 0},
                     {x2 + m_transX, y2 + m_transY, 0, 0}};
    int top = v[0].y, bottom = v[0].y;
    for (const Vertex2D& p : v) {
        if (p.y < top) top = p.y;
        if (p.y > bottom) bottom = p.y;
    }
    CSpanGenerator gen;
    // A triangle with all corners on one row has no rows to fill and returns here, before the
    // outline is drawn.
    if (!gen.Prepare(top, bottom, m_clipTop, m_clipBottom)) return;
    gen.EmitEdge(&v[0], &v[1]);
    gen.EmitEdge(&v[1], &v[2]);
    gen.EmitEdge(&v[2], &v[0]);
    for (int r = gen.m_first; r < gen.m_end; ++r) {
        const SpanT& s = gen.m_rows[r - gen.m_first];
        // The spans are absolute, but FillRect adds the translation itself, so it is taken off
        // first. The right pixel is left out of the fill; the three lines below cover the border.
        if (s.right >= s.left) FillRect(s.left - m_transX, r - m_transY, s.right - s.left, 1);
    }
    DrawLine(x0, y0, x1, y1);
    DrawLine(x1, y1, x2, y2);
    DrawLine(x0, y0, x2, y2);
}

void CGraphics::DrawSpanT(int row, SpanT* span, CImage* image, unsigned palette, CFMath* math) {
    if (span->left >= span->right || !m_pImage || !m_pImage->m_pixels) return;
    if (row < 0 || row >= m_pImage->m_height) return;
    const int width = span->right - span->left;
    // The step comes from the full span, before clipping, so the clip does not change the mapping.
    // A span from 10 to 20 with u from 0 to 40960 steps 4096, one texel per pixel; with the clip
    // at 13 it starts at u = 12288, texel 3.
    const int du = gfx2d::Div(math, span->uRight - span->uLeft, width);
    const int dv = gfx2d::Div(math, span->vRight - span->vLeft, width);
    int start = span->left, u, v;
    if (span->left < m_clipLeft) {
        start = m_clipLeft;
        u = span->uLeft - (du < 0 ? 1 : 0) + (m_clipLeft - span->left) * du;
        v = span->vLeft - (dv < 0 ? 1 : 0) + (m_clipLeft - span->left) * dv;
    } else {
        u = span->uLeft - (du < 0 ? 1 : 0);
        v = span->vLeft - (dv < 0 ? 1 : 0);
    }
    const int end = span->right < m_clipRight ? span->right : m_clipRight;
    if (end <= start) return;
    FillHLineT(u, du, v, dv, image, m_pImage->m_pixels + (size_t)row * m_pImage->m_pitch, start, end - start,
               palette);
}

// The last vertex joins back to the first. Only one left and right end is kept per row, so a
// concave outline would be filled across its gaps.
void CGraphics::DrawPolyT(Vertex2D* v, int count, CImage* image, unsigned palette) {
    int top = v[0].y, bottom = v[0].y;
    for (int i = 1; i < count; ++i) {
        if (v[i].y < top) top = v[i].y;
        if (v[i].y > bottom) bottom = v[i].y;
    }
    CSpanGenerator gen;
    if (!gen.Prepare(top, bottom, m_clipTop, m_clipBottom)) return;
    for (int i = 0; i < count; ++i) gen.EmitEdgeT(&v[i], &v[(i + 1) % count]);
    for (int r = gen.m_first; r < gen.m_end; ++r)
        DrawSpanT(r, &gen.m_rows[r - gen.m_first], image, palette, gfx2d::Math());
}

void CGraphics::DrawPoly3T(Vertex2D* v, CImage* image, unsigned palette) { DrawPolyT(v, 3, image, palette); }
void CGraphics::DrawPoly4T(Vertex2D* v, CImage* image, unsigned palette) { DrawPolyT(v, 4, image, palette); }

void CGraphics::DrawRegion(CImage* image, int sx, int sy, int sw, int sh, int transform, int x, int y, int dw,
                           int dh, int px, int py, int angle, unsigned palette) {
    const int flags = TransformToFlag(transform);
    int l = x + m_transX, r = l + dw, t = y + m_transY, b = t + dh;
    // Mirroring swaps the destination edges while the texture coordinates stay with their corners.
    if (flags & 1) {
        int tmp = l;
        l = r;
        r = tmp;
    }
    if (flags & 2) {
        int tmp = t;
        t = b;
        b = tmp;
    }
    Vertex2D c[4] = {{l, t, sx, sy}, {r, t, sx + sw, sy}, {r, b, sx + sw, sy + sh}, {l, b, sx, sy + sh}};
    if (flags & 4) {
        // Turns the corners a quarter clockwise about the centre of the box: with centre (50, 50),
        // corner (40, 45) goes to (55, 40). A dw by dh box thus covers dh by dw pixels.
        const int cx = x + m_transX + dw / 2, cy = y + m_transY + dh / 2;
        for (Vertex2D& p : c) {
            const int nx = cx + cy - p.y, ny = cy + p.x - cx;
            p.x = nx;
            p.y = ny;
        }
    }
    // The free rotation comes last, after mirror and quarter turn. Its pivot is given in
    // translated canvas coordinates like x and y, not relative to the box.
    const CFMath::Point2D centre = {px + m_transX, py + m_transY};
    for (Vertex2D& p : c) {
        CFMath::Point2D q = {p.x, p.y};
        CFMath::Rotate(q, q, centre, angle);
        p.x = q.x;
        p.y = q.y;
    }
    DrawPoly4T(c, image, palette);
}

// Empty defaults for canvases that need no pass set-up, scaling or batching; the GL canvas
// overrides them.
void CGraphics::BeginDraw2D(int, int) {}
void CGraphics::EndDraw2D(bool) {}
void CGraphics::BeginScale(float, float, int, int) {}
void CGraphics::EndScale() {}
void CGraphics::EnableBatch(bool) {}
void CGraphics::BeginDraw3D() {}
void CGraphics::EndDraw3D() {}
