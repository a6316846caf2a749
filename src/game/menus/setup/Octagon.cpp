/*
 * Turns eight ability values into an eight-cornered chart with a label at each corner. Init must
 * run first: it computes the corners and the label positions that both painting methods read.
 * Paint fills the shape through OpenGL with a shading texture, Paint2D only outlines it through
 * the graphics object, and both end with the labels. The texture is shared by all charts and is
 * loaded and released separately.
 */
#include "src/game/menus/setup/Octagon.h"

#include "engine/m3d/M3DTexture2.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"

std::unique_ptr<CM3DTexture2> COctagon::m_pBorderTexture;

// Entries run clockwise from the upper left, in step with the corner and label positions built by
// Init, so a change of order has to be made in all of them.
const int COctagon::kLabelText[kValueCount] = {1332, 1329, 1327, 1328, 1331, 1330, 1334, 1333};
const int COctagon::kLabelAnchor[kValueCount] = {40, 33, 36, 6, 20, 17, 24, 10};

namespace {

// The lowest ability the chart shows; values at or below it collapse onto
// the smallest polygon.
const int kChartFloor = 67;

}  // namespace

// With all points at zero, painting before Init gives an empty shape with its labels piled on the
// centre.
COctagon::COctagon() : m_points{}, m_fScale(1.0f), m_frame{} {}

void COctagon::Init(int* values, float scale)
{
    if (!values)
        return;
    for (int k = 0; k < kValueCount; ++k) {
        // The caller's array is overwritten: 70 becomes 6 and 60 becomes 0. A second call with the
        // same array would turn that 6 into 0, so it must be refilled with abilities each time.
        const int over = values[k] - kChartFloor;
        values[k] = 2 * (over > 0 ? over : 0);
    }
    auto axis = [values](int k) { return AxisDistance(values[k]); };
    auto diag = [values](int k) { return DiagonalDistance(values[k]); };
    const Point raw[kValueCount] = {
        {-diag(kUpLeft), -diag(kUpLeft)},     {0, -axis(kUp)},
        {diag(kUpRight), -diag(kUpRight)},    {axis(kRight), 0},
        {diag(kDownRight), diag(kDownRight)}, {0, axis(kDown)},
        {-diag(kDownLeft), diag(kDownLeft)},  {-axis(kLeft), 0},
    };
    for (int k = 0; k < kValueCount; ++k) {
        // The cast cuts towards zero on both sides, so 10.7 and -10.7 become 10 and -10 and the
        // shape stays symmetrical.
        m_points[k].x = (int)(scale * (float)raw[k].x);
        m_points[k].y = (int)(scale * (float)raw[k].y);
    }
    // The first corner is repeated at the end so that the painting loops can read k + 1 without
    // wrapping round.
    m_points[kValueCount] = m_points[0];
    m_fScale = scale;

    int R = 25, D = 17;
    // Labels sit on a ring that depends on the scale alone, not on the abilities. At scale 2 the
    // straight distance is 53 and the diagonal one 37, since 0.707 is about the cosine of 45
    // degrees.
    if (scale > 1.05f) {
        R = (int)(26.5f * scale);
        D = (int)(26.5f * scale * 0.707f);
    }
    const Point frame[kValueCount] = {{-D, -D}, {0, -R}, {D, -D}, {R, 0}, {D, D}, {0, R}, {-D, D}, {-R, 0}};
    for (int k = 0; k < kValueCount; ++k)
        m_frame[k] = frame[k];
    m_frame[kValueCount] = m_frame[0];
}

void COctagon::Paint(CGraphics* g, CFont* font, int x, int y, int argb)
{
    if (!g)
        return;
    g->m_color = (uint32_t)argb;
    const uint32_t c = (uint32_t)argb;
    // Scales a colour byte to the 16.16 fixed point format of glColor4x: 255 becomes 65536,
    // exactly 1.0, and 128 becomes 32896.
    auto channel = [c](int shift) { return (int)(((c >> shift) & 0xFF) * 65536 / 255); };
    if (g_pGL) {
        g_pGL->glColor4x(channel(16), channel(8), channel(0), channel(24));
        const int cx = x + 43, cy = y + 1;
        // The border texture's corner (1, 0) sits at the centre and its far
        // edge on the polygon: the texture shades the fill towards its rim.
        static const int kTexCoords[6] = {0x10000, 0, 0, 0x10000, 0x10000, 0x10000};
        // Before LoadTexture, or after UnloadTexture, name 0 is bound, which is the default
        // texture of OpenGL.
        const unsigned texture = m_pBorderTexture ? m_pBorderTexture->GetGLName() : 0;
        for (int k = 0; k < kValueCount; ++k) {
            const int vertices[9] = {cx << 16,
                                     cy << 16,
                                     0,
                                     (cx + m_points[k].x) << 16,
                                     (cy + m_points[k].y) << 16,
                                     0,
                                     (cx + m_points[k + 1].x) << 16,
                                     (cy + m_points[k + 1].y) << 16,
                                     0};
            g_pGL->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            g_pGL->glEnable(GL_TEXTURE_2D);
            g_pGL->glEnable(GL_BLEND);
            g_pGL->glBindTexture(GL_TEXTURE_2D, texture);
            g_pGL->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            g_pGL->glEnableClientState(GL_VERTEX_ARRAY);
            g_pGL->glVertexPointer(3, GL_FIXED, 0, vertices);
            g_pGL->glTexCoordPointer(2, GL_FIXED, 0, kTexCoords);
            g_pGL->glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        // The colour is part of the OpenGL state, so it goes back to opaque white or it would tint
        // whatever is drawn next.
        g_pGL->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        g_pGL->glColor4x(0x10000, 0x10000, 0x10000, 0x10000);
    }
    DrawAbilityText(g, font, x + 43, y + 1);
    g->m_color = 0xFFFFFFFFu;
}

void COctagon::Paint2D(CGraphics* g, CFont* font, int x, int y, int argb)
{
    if (!g)
        return;
    g->m_color = (uint32_t)argb;
    const int cx = x + 43, cy = y - 1;
    for (int k = 0; k < kValueCount; ++k) {
        const Point& a = m_points[k];
        const Point& b = m_points[k + 1];
        g->DrawLine(cx + a.x, cy + a.y, cx + b.x, cy + b.y);
        // The same edge one pixel higher thickens the outline.
        g->DrawLine(cx + a.x, cy + a.y - 1, cx + b.x, cy + b.y - 1);
    }
    DrawAbilityText(g, font, x + 43, y - 1);
    g->m_color = 0xFFFFFFFFu;
}

void COctagon::DrawAbilityText(CGraphics* g, CFont* font, int cx, int cy)
{
    // Without a font the chart is still painted, just without labels.
    if (!g || !font)
        return;
    for (int k = 0; k < kValueCount; ++k)
        font->DrawString(g, kLabelText[k], cx + m_frame[k].x, cy + m_frame[k].y, kLabelAnchor[k]);
}

void COctagon::LoadTexture()
{
    if (!m_pBorderTexture)
        m_pBorderTexture =
            std::make_unique<CM3DTexture2>("pvr\\border.pvr", false, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, MIPMAP_GL, false);
}

// One call takes the texture from every chart, as the pointer is static; calling it again does
// nothing.
void COctagon::UnloadTexture() { m_pBorderTexture.reset(); }
