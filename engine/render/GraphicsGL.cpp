// The GL canvas: quads through the GL layer, batching by texture and colour.
#include "engine/render/GraphicsGL.h"

#include <cstring>

#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"

// Draws the canvas calls as GL quads, fans and lines in 16.16 fixed point. With batching on, image
// regions are collected by texture and colour and drawn by RenderRegions at the end of the pass,
// while fills and lines are drawn at once; m_depth gives each a higher z so that the call order
// survives. BeginDraw2D pushes the matrices that EndDraw2D pops, and the scale and 3D calls end
// one pass before they open the next. Drawing helpers set the GL colour back to white after use.
int CGraphicsGL::s_viewportWidth = 480;
// The canvas lies sideways to these names: x runs up to s_viewportHeight (854) and y up to
// s_viewportWidth (480), as ResetClip shows.
int CGraphicsGL::s_viewportHeight = 854;
float CGraphicsGL::s_scaleX = 1.0f;
float CGraphicsGL::s_scaleY = 1.0f;
// Only 270 is treated specially: BeginDraw3D then adds a half turn.
int CGraphicsGL::s_screenAngle = 90;
// Points to a flag kept elsewhere. Null counts as off, and EndDraw2D reads the flag afresh on each
// call that asks for shading.
const bool* CGraphicsGL::s_pEditMode = nullptr;

namespace {

// Quad corners are ordered top-left, bottom-left, bottom-right, top-right. These indices split
// them along the diagonal from corner 0 to corner 2, so each corner array built here must keep
// that order.
const uint16_t kQuadIdx[6] = {0, 3, 2, 0, 2, 1};
const uint16_t kFanIdx[8] = {0, 1, 2, 3, 4, 5, 6, 7};
const uint16_t kTriIdx[3] = {0, 1, 2};
// 1.0 in 16.16 fixed point; multiplying by it turns whole pixels into GL coordinates.
const int kOne = 65536;

// Dividing by 255 rather than 256 makes a full channel exactly 1.0: 255 gives 65536 and 128 gives
// 32896.
int ToFixedChannel(unsigned byte) { return (int)((float)byte / 255.0f * 65536.0f); }

}  // namespace

CGraphicsGL::CGraphicsGL() {
    m_color = 0xFF000000u;
    m_pImage = nullptr;
    m_tint = 0;
    m_bVertexColor = 0;
    m_transX = 0;
    m_transY = 0;
    m_depth = 0;
    m_batching = 0;
    ResetClip();
    ResetRegions();
}

CGraphicsGL::~CGraphicsGL() { m_fontImages.clear(); }

// Unlike the base version this does not clamp to the canvas. BeginScale relies on that: at a scale
// of 0.5 the clip in scaled coordinates is twice as large as the screen.
void CGraphicsGL::SetClip(int x, int y, int w, int h) {
    const int left = x + m_transX, top = y + m_transY;
    m_clipLeft = (int16_t)left;
    m_clipTop = (int16_t)top;
    m_clipRight = (int16_t)(left + w);
    m_clipBottom = (int16_t)(top + h);
}

void CGraphicsGL::ResetClip() {
    m_clipLeft = 0;
    m_clipTop = 0;
    m_clipRight = (int16_t)s_viewportHeight;
    m_clipBottom = (int16_t)s_viewportWidth;
}

void CGraphicsGL::ResetRegions() {
    m_batchCount = 0;
    for (int q = 0; q < kMaxQuads; ++q) {
        // The pattern of kQuadIdx moved on by four vertices per quad: quad 1 gets 4, 7, 6, 4, 6,
        // 5. One table serves each batch, since a batch's vertices start at 0. Indices are 16
        // bits, so kMaxQuads may not exceed 16384.
        uint16_t* i = &m_quadIndices[q * 6];
        const uint16_t b = (uint16_t)(4 * q);
        i[0] = b;
        i[1] = (uint16_t)(b + 3);
        i[2] = (uint16_t)(b + 2);
        i[3] = b;
        i[4] = (uint16_t)(b + 2);
        i[5] = (uint16_t)(b + 1);
    }
}

// Textures registered here are drawn in the second pass of RenderRegions. Returns false if the
// texture was already in the set.
bool CGraphicsGL::AddFontImages(int texture) { return m_fontImages.insert(texture).second; }
bool CGraphicsGL::RemoveFontImages(int texture) { return m_fontImages.erase(texture) != 0; }

void CGraphicsGL::SetGLColour(uint32_t argb) {
    g_pGL->glColor4x(ToFixedChannel((argb >> 16) & 255), ToFixedChannel((argb >> 8) & 255), ToFixedChannel(argb & 255),
                     ToFixedChannel(argb >> 24));
}

void CGraphicsGL::SetGLWhite() { g_pGL->glColor4x(kOne, kOne, kOne, kOne); }

void CGraphicsGL::AddRegion(unsigned texture, unsigned colour, const GLTvec3D* corners,
                            const GLTvertexUV* texcoords) {
    // Quads can share a draw call only if both texture and colour match, because the colour is set
    // once per batch.
    int b = 0;
    while (b < m_batchCount && !(m_batches[b].texture == texture && m_batches[b].colour == colour)) ++b;
    if ((b < m_batchCount && m_batches[b].quadCount >= kMaxQuads) || (b == m_batchCount && b >= kMaxBatches)) {
        // Out of room: draw what is collected and start again. The depth values
        // keep the order across the flush.
        RenderRegions();
        // RenderRegions does not clear the count, so it is zeroed here; otherwise the flushed
        // quads would be drawn again.
        m_batchCount = 0;
        b = 0;
    }
    if (b == m_batchCount) {
        m_batches[b].texture = texture;
        m_batches[b].colour = colour;
        m_batches[b].quadCount = 0;
        ++m_batchCount;
    }
    RegionBatch& rb = m_batches[b];
    // Corners and texture coordinates are copied, so callers can pass arrays from their own stack.
    std::memcpy(&rb.positions[rb.quadCount * 4], corners, sizeof(GLTvec3D) * 4);
    std::memcpy(&rb.texcoords[rb.quadCount * 4], texcoords, sizeof(GLTvertexUV) * 4);
    ++rb.quadCount;
}

void CGraphicsGL::RenderRegions() {
    if (m_batchCount == 0 || !g_pGL) return;
    g_pGL->glEnable(GL_TEXTURE_2D);
    g_pGL->glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
    g_pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Font glyphs go last, over everything else; look each texture up once.
    bool font[kMaxBatches];
    for (int b = 0; b < m_batchCount; ++b) font[b] = m_fontImages.count((int)m_batches[b].texture) != 0;
    // Pass 0 draws the ordinary textures and pass 1 the fonts. Within a pass, batches go in the
    // order they were first used, not in the order of the single quads; the z values and the depth
    // test make up for that.
    for (int pass = 0; pass < 2; ++pass) {
        for (int b = 0; b < m_batchCount; ++b) {
            const RegionBatch& rb = m_batches[b];
            if (font[b] != (pass == 1) || rb.quadCount == 0) continue;
            g_pGL->glBindTexture(GL_TEXTURE_2D, rb.texture);
            g_pGL->glVertexPointer(3, GL_FIXED, 0, rb.positions);
            g_pGL->glTexCoordPointer(2, GL_FIXED, 0, rb.texcoords);
            g_pGL->glColor4f((float)((rb.colour >> 16) & 255) / 255.0f, (float)((rb.colour >> 8) & 255) / 255.0f,
                             (float)(rb.colour & 255) / 255.0f, (float)(rb.colour >> 24) / 255.0f);
            g_pGL->glDrawElements(GL_TRIANGLES, rb.quadCount * 6, GL_UNSIGNED_SHORT, m_quadIndices);
            // Textures are modulated by the current colour, so leaving the batch colour set would
            // tint whatever is drawn next.
            SetGLWhite();
        }
    }
}

// The unbatched path. It uses g_pGL without a test, so callers check it first. GL reads the client
// arrays during glDrawElements, so they need to live only until this returns.
void CGraphicsGL::DrawQuadNow(unsigned texture, const GLTvec3D* corners, const GLTvertexUV* uv) {
    g_pGL->glEnable(GL_TEXTURE_2D);
    g_pGL->glEnable(GL_BLEND);
    g_pGL->glBindTexture(GL_TEXTURE_2D, texture);
    g_pGL->glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
    g_pGL->glVertexPointer(3, GL_FIXED, 0, corners);
    g_pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    g_pGL->glTexCoordPointer(2, GL_FIXED, 0, uv);
    SetGLColour(m_color);
    g_pGL->glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kQuadIdx);
    SetGLWhite();
}

static void RegionTexcoords(CGLImage* img, int sx, int sy, int w, int h, int transform, GLTvertexUV out[4]) {
    const float W = (float)img->GetWidth(), H = (float)img->GetHeight();
    // An image with zero width or height divides by 1 instead.
    const float fw = W > 0.0f ? W : 1.0f, fh = H > 0.0f ? H : 1.0f;
    const int u0 = (int)((float)sx / fw * 65536.0f);
    const int u1 = (int)((float)(sx + w) / fw * 65536.0f);
    // Texture v grows upwards while sy counts rows from the top, hence H - sy. For a 64 by 64
    // image, sx = 16, sy = 0, w = 16, h = 32 gives u from 16384 to 32768 and v from 65536 at the
    // top to 32768 at the bottom.
    const int vT = (int)((H - (float)sy) / fh * 65536.0f);
    const int vB = (int)((H - (float)sy - (float)h) / fh * 65536.0f);
    const GLTvertexUV TL{u0, vT}, TR{u1, vT}, BL{u0, vB}, BR{u1, vB};
    // Destination corners: top-left, bottom-left, bottom-right, top-right.
    switch (transform) {
    // Unknown codes are drawn untransformed. Code 1 swaps top and bottom, 2 left and right, 3
    // both; 4 to 7 run the source width along screen y.
    default:
    case 0: out[0] = TL; out[1] = BL; out[2] = BR; out[3] = TR; break;
    case 1: out[0] = BL; out[1] = TL; out[2] = TR; out[3] = BR; break;
    case 2: out[0] = TR; out[1] = BR; out[2] = BL; out[3] = TL; break;
    case 3: out[0] = BR; out[1] = TR; out[2] = TL; out[3] = BL; break;
    case 4: out[0] = BR; out[1] = BL; out[2] = TL; out[3] = TR; break;
    case 5: out[0] = TR; out[1] = TL; out[2] = BL; out[3] = BR; break;
    case 6: out[0] = BL; out[1] = BR; out[2] = TR; out[3] = TL; break;
    case 7: out[0] = TL; out[1] = TR; out[2] = BR; out[3] = BL; break;
    }
}

void CGraphicsGL::DrawRegion_NoClip_NoTranslat(CImage* image, int sx, int sy, int w, int h, int transform, int x,
                                               int y, unsigned) {
    // Images of another kind, and null, fail the cast and draw nothing.
    CGLImage* img = dynamic_cast<CGLImage*>(image);
    if (!img || img->IsNull()) return;
    GLTvertexUV uv[4];
    RegionTexcoords(img, sx, sy, w, h, transform, uv);
    // Codes 4 to 7 lay the region on its side, so its width and height change places on the
    // screen.
    const int dw = transform >= 4 ? h : w, dh = transform >= 4 ? w : h;
    const int z = m_depth;
    GLTvec3D c[4] = {{x * kOne, y * kOne, z},
                     {x * kOne, (y + dh) * kOne, z},
                     {(x + dw) * kOne, (y + dh) * kOne, z},
                     {(x + dw) * kOne, y * kOne, z}};
    if (m_batching) {
        // Each step is 1/256 of a unit and larger z is nearer the viewer. The projection reaches
        // to z = 100, which leaves room for 25600 steps in one pass.
        m_depth += 256;
        AddRegion(img->TextureForDraw(), m_color, c, uv);
        return;
    }
    if (g_pGL) DrawQuadNow(img->TextureForDraw(), c, uv);
}

void CGraphicsGL::DrawRegionWithVertex(CImage* image, int sx, int sy, int w, int h, int transform, int x, int y,
                                       unsigned palette, int* corners) {
    DrawRegion_NoClip_NoTranslatWithVertex(image, sx, sy, w, h, transform, x, y, palette, corners);
}

void CGraphicsGL::DrawRegion_NoClip_NoTranslatWithVertex(CImage* image, int sx, int sy, int w, int h,
                                                         int transform, int x, int y, unsigned, int* corners) {
    CGLImage* img = dynamic_cast<CGLImage*>(image);
    if (!img || img->IsNull()) return;
    GLTvertexUV uv[4];
    RegionTexcoords(img, sx, sy, w, h, transform, uv);
    const int z = m_depth;
    GLTvec3D c[4];
    if (corners) {
        // The corners are four x, y pairs in the order top-left, bottom-left, bottom-right,
        // top-right, and they replace x, y, w and h as the destination.
        for (int i = 0; i < 4; ++i) c[i] = {corners[i * 2] * kOne, corners[i * 2 + 1] * kOne, z};
    } else {
        c[0] = {x * kOne, y * kOne, z};
        c[1] = {x * kOne, (y + h) * kOne, z};
        c[2] = {(x + w) * kOne, (y + h) * kOne, z};
        c[3] = {(x + w) * kOne, y * kOne, z};
    }
    // Without m_bVertexColor the region is drawn untinted. This overwrites m_color, so later
    // shapes are white too until the caller sets a colour.
    if (!m_bVertexColor) m_color = 0xFFFFFFFFu;
    if (m_batching) {
        m_depth += 256;
        AddRegion(img->TextureForDraw(), m_color, c, uv);
        return;
    }
    if (g_pGL) DrawQuadNow(img->TextureForDraw(), c, uv);
}

// Adds the translation and trims the box in place; false means nothing is left. With the clip
// starting at 0, x = -5 and w = 20 become x = 0 and w = 15.
bool CGraphicsGL::ClipFill(int& x, int& y, int& w, int& h) {
    x += m_transX;
    y += m_transY;
    if (x < m_clipLeft) {
        w -= m_clipLeft - x;
        x = m_clipLeft;
    }
    if (y < m_clipTop) {
        h -= m_clipTop - y;
        y = m_clipTop;
    }
    // Compares w with the room left instead of testing x + w, so a very large width cannot
    // overflow. It needs the x already moved to the clip edge above.
    if (w > m_clipRight - x) w = m_clipRight - x;
    if (h > m_clipBottom - y) h = m_clipBottom - y;
    return w > 0 && h > 0;
}

// An untextured shape in the canvas colour.
void CGraphicsGL::DrawFill(const GLTvec3D* corners, unsigned mode, int count, const uint16_t* indices) {
    if (!g_pGL) return;
    g_pGL->glPushMatrix();
    g_pGL->glTranslatex(0, 0, 0);
    g_pGL->glScalex(kOne, kOne, kOne);
    // Texturing stays off afterwards; DrawQuadNow and RenderRegions switch it on again for
    // themselves.
    g_pGL->glDisable(GL_TEXTURE_2D);
    g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
    g_pGL->glVertexPointer(3, GL_FIXED, 0, corners);
    SetGLColour(m_color);
    g_pGL->glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
    SetGLWhite();
    g_pGL->glPopMatrix();
}

void CGraphicsGL::FillRect(int x, int y, int w, int h) {
    if (!ClipFill(x, y, w, h)) return;
    const int z = m_depth;
    GLTvec3D c[4] = {{x * kOne, y * kOne, z},
                     {x * kOne, (y + h) * kOne, z},
                     {(x + w) * kOne, (y + h) * kOne, z},
                     {(x + w) * kOne, y * kOne, z}};
    // The fill is drawn at once, while regions requested earlier may still wait in a batch. Its
    // higher z keeps them from covering it when they are drawn later.
    if (m_batching) m_depth += 256;
    DrawFill(c, GL_TRIANGLES, 6, kQuadIdx);
}

void CGraphicsGL::FillRoundRect(int x, int y, int w, int h) {
    if (!ClipFill(x, y, w, h)) return;
    const int z = m_depth;
    // A box with its corners cut by 2 pixels: from x = 0 with w = 20 the top edge runs from 2 to
    // 18. The points go round in order, as the triangle fan needs.
    GLTvec3D c[8] = {{(x + 2) * kOne, y * kOne, z},           {(x + w - 2) * kOne, y * kOne, z},
                     {(x + w) * kOne, (y + 2) * kOne, z},     {(x + w) * kOne, (y + h - 2) * kOne, z},
                     {(x + w - 2) * kOne, (y + h) * kOne, z}, {(x + 2) * kOne, (y + h) * kOne, z},
                     {x * kOne, (y + h - 2) * kOne, z},       {x * kOne, (y + 2) * kOne, z}};
    if (m_batching) m_depth += 256;
    DrawFill(c, GL_TRIANGLE_FAN, 8, kFanIdx);
}

void CGraphicsGL::DrawLine_NoClip_NoTranslat(int x0, int y0, int x1, int y1) {
    const int z = m_depth;
    // Half a pixel (32768) is added so that the ends fall on pixel centres rather than on the
    // borders between pixels.
    GLTvec3D e[2] = {{x0 * kOne + 32768, y0 * kOne + 32768, z}, {x1 * kOne + 32768, y1 * kOne + 32768, z}};
    if (m_batching) m_depth += 256;
    if (!g_pGL) return;
    g_pGL->glDisable(GL_TEXTURE_2D);
    g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
    g_pGL->glVertexPointer(3, GL_FIXED, 0, e);
    SetGLColour(m_color);
    g_pGL->glDrawArrays(GL_LINES, 0, 2);
    SetGLWhite();
}

void CGraphicsGL::FillTriangle(int x0, int y0, int x1, int y1, int x2, int y2) {
    if (!g_pGL) return;
    const int p[6] = {x0 * kOne, y0 * kOne, x1 * kOne, y1 * kOne, x2 * kOne, y2 * kOne};
    g_pGL->glDisable(GL_TEXTURE_2D);
    g_pGL->glPushMatrix();
    g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
    // Two coordinates per vertex put the triangle at z = 0, outside the m_depth order.
    g_pGL->glVertexPointer(2, GL_FIXED, 0, p);
    SetGLColour(m_color);
    g_pGL->glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_SHORT, kTriIdx);
    SetGLWhite();
    g_pGL->glPopMatrix();
}

// Here a is the vertical size and b the horizontal one, so callers in this class pass
// s_viewportWidth first.
void CGraphicsGL::BeginDraw2D(int a, int b) {
    CGLImage::NextDrawPass();
    m_depth = 0;
    m_batchCount = 0;
    m_color = 0xFFFFFFFFu;
    if (!g_pGL) return;
    // The depth test is needed only when batches are drawn out of order. Without batching m_depth
    // stays 0, and under GL's default comparison a later quad at equal depth would be rejected.
    if (m_batching)
        g_pGL->glEnable(GL_DEPTH_TEST);
    else
        g_pGL->glDisable(GL_DEPTH_TEST);
    g_pGL->glClear(GL_DEPTH_BUFFER_BIT);
    // With y running down, the quads wind clockwise on the screen, which GL counts as back-facing
    // by default.
    g_pGL->glDisable(GL_CULL_FACE);
    g_pGL->glDisable(GL_ALPHA_TEST);
    g_pGL->glEnable(GL_TEXTURE_2D);
    g_pGL->glEnable(GL_BLEND);
    g_pGL->glClear(GL_DEPTH_BUFFER_BIT);
    g_pGL->glMatrixMode(GL_PROJECTION);
    g_pGL->glPushMatrix();
    g_pGL->glLoadIdentity();
    g_pGL->glViewport(0, 0, b, a);
    // Bottom and top are swapped so that y = 0 is the upper edge and y grows downwards, as in the
    // canvas.
    g_pGL->glOrthox(0, b * kOne, a * kOne, 0, -100 * kOne, 100 * kOne);
    g_pGL->glMatrixMode(GL_MODELVIEW);
    g_pGL->glPushMatrix();
    SetGLWhite();
    g_pGL->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    g_pGL->glLoadIdentity();
    g_pGL->glTranslatex(0, 0, 0);
    g_pGL->glRotatex(0, 0, 0, kOne);
    g_pGL->glDisableClientState(GL_COLOR_ARRAY);
    g_pGL->glDisableClientState(GL_NORMAL_ARRAY);
}

void CGraphicsGL::EndDraw2D(bool shade) {
    if (shade && s_pEditMode && *s_pEditMode) {
        // Half-transparent black over the whole canvas.
        m_color = 0x80000000u;
        FillRect(0, 0, s_viewportHeight, s_viewportWidth);
    }
    // The collected regions must be drawn before the matrices are popped, as their corners are in
    // the 2D projection's coordinates.
    RenderRegions();
    if (!g_pGL) return;
    g_pGL->glMatrixMode(GL_MODELVIEW);
    g_pGL->glPopMatrix();
    g_pGL->glMatrixMode(GL_PROJECTION);
    g_pGL->glPopMatrix();
}

// BeginDraw2D picks the depth test from this flag, so set it before the pass starts.
void CGraphicsGL::EnableBatch(bool on) { m_batching = on ? 1 : 0; }

void CGraphicsGL::BeginScale(float sx, float sy, int cx, int cy) {
    if (!g_pGL) return;
    // Expects the caller to have pushed one modelview matrix on top of the one from BeginDraw2D.
    // It is popped so that EndDraw2D finds its own, and a scaled one is pushed in its place below.
    g_pGL->glPopMatrix();
    EndDraw2D(false);
    BeginDraw2D(s_viewportWidth, s_viewportHeight);
    g_pGL->glPushMatrix();
    g_pGL->glScalex((int)(s_scaleX * 65536.0f), (int)(s_scaleY * 65536.0f), kOne);
    // Shifting by c * (1 - s) keeps the point (cx, cy) in place: with cx = 100 and sx = 2 the
    // shift is -100, and x = 100 lands on 200 - 100 = 100.
    g_pGL->glTranslatef((float)cx * (1.0f - sx), (float)cy * (1.0f - sy), 0.0f);
    g_pGL->glScalef(sx, sy, 1.0f);
    // Saved before the zero-scale return, so EndScale can restore the clip in that case as well.
    // There is room for one clip only, so scaled sections cannot be nested.
    m_savedClip[0] = m_clipLeft;
    m_savedClip[1] = m_clipTop;
    m_savedClip[2] = m_clipRight;
    m_savedClip[3] = m_clipBottom;
    if (sx == 0.0f || sy == 0.0f) return;
    // Maps the clip back through the scale so that it covers the same screen area. With no
    // translation, cx = 100 and sx = 2, a clip from 0 to 854 becomes left 50, width 427.
    SetClip((int)(((float)m_clipLeft - (float)cx * (1.0f - sx)) / sx),
            (int)(((float)m_clipTop - (float)cy * (1.0f - sy)) / sy), (int)((float)(m_clipRight - m_clipLeft) / sx),
            (int)((float)(m_clipBottom - m_clipTop) / sy));
}

void CGraphicsGL::EndScale() {
    if (!g_pGL) return;
    g_pGL->glPopMatrix();
    EndDraw2D(false);
    BeginDraw2D(s_viewportWidth, s_viewportHeight);
    // Leaves one extra modelview matrix pushed, the state BeginScale expects to find.
    g_pGL->glPushMatrix();
    g_pGL->glScalex((int)(s_scaleX * 65536.0f), (int)(s_scaleY * 65536.0f), kOne);
    SetClip(m_savedClip[0], m_savedClip[1], m_savedClip[2] - m_savedClip[0], m_savedClip[3] - m_savedClip[1]);
}

void CGraphicsGL::BeginDraw3D() {
    EndDraw2D(true);
    // Batching stays off after the 3D section until EnableBatch is called again.
    EnableBatch(false);
    if (!g_pGL) return;
    g_pGL->glDisable(GL_DEPTH_TEST);
    g_pGL->glMatrixMode(GL_PROJECTION);
    g_pGL->glPushMatrix();
    g_pGL->glLoadIdentity();
    float m[16] = {};
    m[0] = 2.598076f;
    m[5] = 1.732051f;
    m[10] = -1.0f;
    // Puts -z into w, so x and y are divided by distance. As m[10] gives clip z the same value,
    // points in front of the eye all end at depth 1, whatever their distance.
    m[11] = -1.0f;
    g_pGL->glMultMatrixf(m);
    g_pGL->glMatrixMode(GL_MODELVIEW);
    g_pGL->glPushMatrix();
    g_pGL->glLoadIdentity();
    g_pGL->glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    g_pGL->glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
    // GL applies the last rotation to the vertices first, so this half turn acts before the two
    // fixed ones.
    g_pGL->glRotatex(s_screenAngle == 270 ? 180 * kOne : 0, 0, 0, kOne);
}

void CGraphicsGL::EndDraw3D() {
    // The two pops in EndDraw2D take off the matrices that BeginDraw3D pushed, so the two calls
    // must come in pairs. A fresh 2D pass is left open.
    EndDraw2D(true);
    BeginDraw2D(s_viewportWidth, s_viewportHeight);
}
