// The layer on a real (headless) ES 2.0 context: what a draw leaves in the
// framebuffer must match the GL ES 1.1 fixed-function equations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/OpenGLES20Context.h"
#include "tests/engine/render/EglFixture.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

// Channels run from 0 to 1, as in the GL calls, not from 0 to 255.
struct Rgba {
    float r, g, b, a;
};

// The tests set GL state through m_gl, call DrawQuad and compare the pixel that Centre or Pixel
// reads back. Each test has its own context object, so the layer's state starts at its defaults,
// with the additions made in SetUp.
class Render : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On failure gtest skips the test body but still runs TearDown, which copes because
        // m_texture is then 0.
        ASSERT_TRUE(gltest::EglContext::Ready());
        gltest::UseSourceShaders();
        // The global points at this test's member and is cleared in TearDown, so it never outlives
        // the object.
        g_pGL = &m_gl;
        m_gl.glViewport(0, 0, gltest::EglContext::kWidth, gltest::EglContext::kHeight);
        // Opaque black is the background that the tests expect wherever nothing was drawn.
        m_gl.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        m_gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // DrawQuad sets the vertex pointer but does not enable the array, so it is done here once.
        m_gl.glEnableClientState(GL_VERTEX_ARRAY);
    }
    void TearDown() override
    {
        // Any error logged during a test fails it, even if its pixels were right.
        EXPECT_FALSE(m_log.Contains("ERROR:")) << m_log.Joined();
        // No texture or program may outlive the context object's test.
        if (m_texture)
            m_gl.glDeleteTextures(1, &m_texture);
        g_pGL = nullptr;
    }

    // A quad over the whole viewport at eye depth z (identity matrices).
    void DrawQuad(float z = 0.0f)
    {
        // Strip order: bottom left, bottom right, top left, top right, which is counter-clockwise
        // and so a front face by default. With identity matrices the eye distance is -z, and z has
        // to stay within -1 to 1 or the quad is clipped. The array is a member because
        // glVertexPointer takes an address, not the data.
        m_quad[0] = -1; m_quad[1] = -1; m_quad[2] = z;
        m_quad[3] = 1;  m_quad[4] = -1; m_quad[5] = z;
        m_quad[6] = -1; m_quad[7] = 1;  m_quad[8] = z;
        m_quad[9] = 1;  m_quad[10] = 1; m_quad[11] = z;
        m_gl.glVertexPointer(3, GL_FLOAT, 0, m_quad);
        m_gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

    void UseTexture(const uint8_t rgba[4], int format = GL_RGBA)
    {
        // The previous name in m_texture is overwritten, so a caller that loads several textures
        // deletes the old one first.
        m_gl.glGenTextures(1, &m_texture);
        m_gl.glBindTexture(GL_TEXTURE_2D, m_texture);
        // The default minifying filter needs mipmaps, and a texture without them would be
        // incomplete. GL_NEAREST also keeps the sampled colour free of mixing between texels.
        m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        // 2x2 texels of the given format, taken from rgba: alpha for GL_ALPHA,
        // red for GL_LUMINANCE, the first three for GL_RGB.
        const int size = format == GL_RGBA ? 4 : (format == GL_RGB ? 3 : 1);
        // Room for the largest case, four texels of four bytes.
        uint8_t texels[16];
        for (int i = 0; i < 4 * size; ++i)
            texels[i] = format == GL_ALPHA ? rgba[3] : rgba[i % size];
        // Rows are tightly packed: two GL_RGB texels take 6 bytes. The default alignment of 4
        // would step 8 bytes to the second row and read wrong texels.
        m_gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_gl.glTexImage2D(GL_TEXTURE_2D, 0, format, 2, 2, 0, format, GL_UNSIGNED_BYTE, texels);
        m_gl.glEnable(GL_TEXTURE_2D);
        // Static, because the address is read at the draw, after this function has returned. The
        // pairs follow the corner order in DrawQuad.
        static const float uv[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        m_gl.glTexCoordPointer(2, GL_FLOAT, 0, uv);
    }

    Rgba Pixel(int x, int y)
    {
        // If the read fails, the zeros stay and the alpha of 0 differs from the background's 1.
        uint8_t p[4] = {0, 0, 0, 0};
        m_gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    Rgba Centre() { return Pixel(gltest::EglContext::kWidth / 2, gltest::EglContext::kHeight / 2); }

    // Declared before m_gl, so the collector exists while the context object is built and
    // destroyed.
    gltest::LogCollector m_log;
    OpenGLES20Context m_gl;
    GLuint m_texture = 0;
    float m_quad[12] = {};
};

// Within two steps of an 8-bit channel.
constexpr float kTolerance = 2.0f / 255.0f;

// Checks the channels separately, so a failure names those that are off.
void ExpectColour(const Rgba& want, const Rgba& got, const char* what)
{
    EXPECT_NEAR(want.r, got.r, kTolerance) << what << " (red)";
    EXPECT_NEAR(want.g, got.g, kTolerance) << what << " (green)";
    EXPECT_NEAR(want.b, got.b, kTolerance) << what << " (blue)";
    EXPECT_NEAR(want.a, got.a, kTolerance) << what << " (alpha)";
}

TEST_F(Render, UntexturedQuadTakesTheCurrentColour)
{
    // With no texture, lighting or fog, the current colour is expected to reach the framebuffer
    // unchanged.
    m_gl.glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    DrawQuad();
    ExpectColour({1, 0, 0, 1}, Centre(), "red quad");
}

TEST_F(Render, ColourArrayOfBytesIsNormalised)
{
    // All four corners have the same colour, so interpolation cannot alter it. A byte of 255
    // stands for 1.0.
    static const uint8_t colours[16] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    m_gl.glEnableClientState(GL_COLOR_ARRAY);
    m_gl.glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours);
    DrawQuad();
    ExpectColour({0, 1, 0, 1}, Centre(), "green vertices");
}

TEST_F(Render, ModulateMultipliesTexelByColour)
{
    const uint8_t texel[4] = {200, 100, 50, 255};
    UseTexture(texel);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Red gives 200 / 255 * 0.5 = 0.39 and alpha 1 * 0.5 = 0.5. The four factors are chosen so
    // that a swapped channel would be noticed.
    m_gl.glColor4f(0.5f, 1.0f, 0.25f, 0.5f);
    DrawQuad();
    ExpectColour({200 / 255.0f * 0.5f, 100 / 255.0f, 50 / 255.0f * 0.25f, 0.5f}, Centre(), "modulate");

    // GL_REPLACE takes the texel as it is.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The current colour is unchanged from the modulate draw and must now have no effect: alpha
    // goes from 0.5 to the texel's 1.
    DrawQuad();
    ExpectColour({200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 1.0f}, Centre(), "replace");
}

TEST_F(Render, EnvironmentModesFollowTheTextureFormat)
{
    const uint8_t texel[4] = {200, 100, 50, 128};
    const float t[4] = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f, 128 / 255.0f};
    const Rgba f = {0.5f, 1.0f, 0.25f, 0.8f};  // the current colour
    const float c[4] = {0.0f, 0.5f, 1.0f, 1.0f};  // the environment colour
    // The expected colours follow the GL ES 1.1 tables, in which a channel the format lacks takes
    // no part. A GL_ALPHA texture leaves the fragment's rgb alone, and GL_RGB and GL_LUMINANCE
    // leave its alpha alone. Luminance uses t[0] for all three colours, since UseTexture stores
    // just the first byte. Examples in red: decal with RGBA gives 0.5 * 0.498 + 0.784 * 0.502 =
    // 0.64, blend gives 0.5 * (1 - 0.784) + 0 = 0.11, and add reaches 0.5 + 0.784 = 1.28, clamped
    // to 1.
    struct Case {
        int format;
        int mode;
        Rgba want;
        const char* what;
    } cases[] = {
        {GL_ALPHA, GL_MODULATE, {f.r, f.g, f.b, f.a * t[3]}, "alpha texture, modulate"},
        {GL_ALPHA, GL_REPLACE, {f.r, f.g, f.b, t[3]}, "alpha texture, replace"},
        {GL_RGB, GL_MODULATE, {f.r * t[0], f.g * t[1], f.b * t[2], f.a}, "RGB texture, modulate"},
        {GL_RGB, GL_REPLACE, {t[0], t[1], t[2], f.a}, "RGB texture, replace"},
        {GL_RGB, GL_DECAL, {t[0], t[1], t[2], f.a}, "RGB texture, decal"},
        {GL_LUMINANCE, GL_MODULATE, {f.r * t[0], f.g * t[0], f.b * t[0], f.a}, "luminance, modulate"},
        {GL_RGBA, GL_DECAL,
         {f.r * (1 - t[3]) + t[0] * t[3], f.g * (1 - t[3]) + t[1] * t[3], f.b * (1 - t[3]) + t[2] * t[3], f.a},
         "RGBA texture, decal"},
        {GL_RGBA, GL_BLEND,
         {f.r * (1 - t[0]) + c[0] * t[0], f.g * (1 - t[1]) + c[1] * t[1], f.b * (1 - t[2]) + c[2] * t[2],
          f.a * t[3]},
         "RGBA texture, blend"},
        {GL_RGBA, GL_ADD, {1.0f, 1.0f, f.b + t[2], f.a * t[3]}, "RGBA texture, add (clamped)"},
    };
    // The environment colour belongs to the texture unit, so setting it once outlasts the change
    // of texture in the loop.
    m_gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
    for (const Case& k : cases) {
        // UseTexture makes a new name each time, and TearDown deletes just the last one.
        if (m_texture)
            m_gl.glDeleteTextures(1, &m_texture);
        UseTexture(texel, k.format);
        m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, k.mode);
        m_gl.glColor4f(f.r, f.g, f.b, f.a);
        // No clear is needed between rows: blending is off, so each quad replaces the centre
        // pixel.
        DrawQuad();
        ExpectColour(k.want, Centre(), k.what);
    }
}

TEST_F(Render, CombinerInterpolatesWithScale)
{
    const uint8_t texel[4] = {200, 100, 50, 255};
    const float t[3] = {200 / 255.0f, 100 / 255.0f, 50 / 255.0f};
    UseTexture(texel);
    // The interpolation weight comes from the alpha, 0.25. The zero rgb would give a different
    // result if the colour operand were used by mistake.
    const float c[4] = {0.0f, 0.0f, 0.0f, 0.25f};
    m_gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // rgb = (texture * a + primary * (1 - a)) * 2 with a = the constant's alpha.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_CONSTANT);
    // Selects the constant's alpha as the third argument for all three channels.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    // The scale applies to rgb alone; alpha has its own and stays at 1.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 2);
    // alpha = 1 - primary alpha.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Rgba p = {0.2f, 0.4f, 0.1f, 0.3f};
    m_gl.glColor4f(p.r, p.g, p.b, p.a);
    DrawQuad();
    // Red: 0.784 * 0.25 + 0.2 * 0.75 = 0.346, doubled to 0.69. None of the three channels reaches
    // the clamp with these inputs, and alpha is 1 - 0.3 = 0.7.
    auto mix = [](float a, float b) { return std::min(1.0f, 2.0f * (a * 0.25f + b * 0.75f)); };
    ExpectColour({mix(t[0], p.r), mix(t[1], p.g), mix(t[2], p.b), 1.0f - p.a}, Centre(), "interpolate x 2");
}

TEST_F(Render, PositionalLightIsAttenuatedAndTwoSidedLightingLightsBackFaces)
{
    static const float normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m_gl.glEnableClientState(GL_NORMAL_ARRAY);
    m_gl.glNormalPointer(GL_FLOAT, 0, normals);
    m_gl.glEnable(GL_LIGHTING);
    // By GL's defaults lights other than GL_LIGHT0 have a black diffuse colour, so it is set to
    // white below.
    m_gl.glEnable(GL_LIGHT1);
    const float black[4] = {0, 0, 0, 1};
    const float white[4] = {1, 1, 1, 1};
    // With the global ambient black too, the diffuse term alone is left, and the pixel shows the
    // attenuation directly.
    m_gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, black);
    m_gl.glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
    m_gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    // Straight in front of the centre at distance 2: n . l = 1 there.
    const float position[4] = {0.0f, 0.0f, 2.0f, 1.0f};
    m_gl.glLightfv(GL_LIGHT1, GL_POSITION, position);
    m_gl.glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 0.5f);
    m_gl.glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.25f);
    m_gl.glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.125f);
    // 1 / (0.5 + 0.5 + 0.5) = 0.67 at distance 2.
    const float attenuation = 1.0f / (0.5f + 0.25f * 2.0f + 0.125f * 4.0f);
    for (int hint : {GL_FASTEST, GL_NICEST}) {
        // The hint chooses between lighting per vertex and per fragment, which give different
        // centres here because the corners are farther from the light.
        m_gl.getState().setLightingHint(hint);
        m_gl.glClear(GL_COLOR_BUFFER_BIT);
        DrawQuad();
        if (hint == GL_NICEST) {
            ExpectColour({attenuation, attenuation, attenuation, 1.0f}, Centre(), "per-fragment attenuation");
        } else {
            // Per vertex the corners are lit and the centre interpolated.
            const float d2 = 1.0f + 1.0f + 4.0f;
            // For a corner at (1, 1, 0), d = 2.45, n . l = 2 / 2.45 = 0.82 and the divisor is 0.5
            // + 0.61 + 0.75 = 1.86, which makes 0.44. The four corners are equally far away, so
            // the interpolated centre has the same value.
            const float d = std::sqrt(d2);
            const float corner = (2.0f / d) / (0.5f + 0.25f * d + 0.125f * d2);
            ExpectColour({corner, corner, corner, 1.0f}, Centre(), "per-vertex attenuation");
        }
    }

    // Seen from behind (the quad wound clockwise), the back colour uses the
    // turned normal: the light in front lights nothing, the one behind does.
    const float behind[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    m_gl.glDisable(GL_LIGHT1);
    // GL_LIGHT0 has a white diffuse colour and no attenuation by default, so a fully lit face is
    // plain white.
    m_gl.glEnable(GL_LIGHT0);
    m_gl.glLightfv(GL_LIGHT0, GL_POSITION, behind);
    m_gl.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    // The vertices do not change. Declaring clockwise to be the front turns the counter-clockwise
    // quad into a back face.
    m_gl.glFrontFace(GL_CW);
    for (int hint : {GL_FASTEST, GL_NICEST}) {
        m_gl.getState().setLightingHint(hint);
        m_gl.glClear(GL_COLOR_BUFFER_BIT);
        DrawQuad();
        // The turned normal (0, 0, -1) meets the light direction (0, 0, -1), so n . l = 1.
        ExpectColour({1, 1, 1, 1}, Centre(), hint == GL_FASTEST ? "back face per vertex" : "back face per fragment");
    }
    m_gl.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    m_gl.glClear(GL_COLOR_BUFFER_BIT);
    // Without two-sided lighting the normal stays (0, 0, 1), n . l = -1 is clamped to 0, and black
    // remains, with the alpha of the diffuse material.
    DrawQuad();
    ExpectColour({0, 0, 0, 1}, Centre(), "one-sided: the front normal faces away from the light");
    m_gl.glFrontFace(GL_CCW);
}

TEST_F(Render, FogBlendsTowardsTheFogColourByDistance)
{
    const float z = -0.5f;  // eye distance 0.5
    const float fogColour[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    m_gl.glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    m_gl.glEnable(GL_FOG);
    m_gl.glFogfv(GL_FOG_COLOR, fogColour);

    struct Case {
        int mode;
        unsigned int hint;
        // The share of the red fragment that is kept; the blue fog gets the rest.
        float factor;  // GL ES 1.1: linear (end - z) / (end - start), exp e^(-dz), exp2 e^(-(dz)^2)
    } cases[] = {
        {GL_LINEAR, GL_FASTEST, (1.0f - 0.5f) / (1.0f - 0.0f)},
        {GL_LINEAR, GL_NICEST, (1.0f - 0.5f) / (1.0f - 0.0f)},
        {GL_EXP, GL_FASTEST, std::exp(-1.5f * 0.5f)},
        {GL_EXP, GL_NICEST, std::exp(-1.5f * 0.5f)},
        {GL_EXP2, GL_FASTEST, std::exp(-(1.5f * 0.5f) * (1.5f * 0.5f))},
        {GL_EXP2, GL_NICEST, std::exp(-(1.5f * 0.5f) * (1.5f * 0.5f))},
    };
    m_gl.glFogf(GL_FOG_START, 0.0f);
    m_gl.glFogf(GL_FOG_END, 1.0f);
    m_gl.glFogf(GL_FOG_DENSITY, 1.5f);
    // At distance 0.5 the factors are 0.5 for linear, e^-0.75 = 0.47 for exp and e^-0.5625 = 0.57
    // for exp2. The quad has one depth throughout, so fog per vertex and per fragment must agree.
    for (const Case& c : cases) {
        m_gl.glFogf(GL_FOG_MODE, static_cast<float>(c.mode));
        m_gl.glHint(GL_FOG_HINT, c.hint);
        // Cleared so that a draw that failed could not pass on the colour of the previous case.
        m_gl.glClear(GL_COLOR_BUFFER_BIT);
        DrawQuad(z);
        ExpectColour({c.factor, 0.0f, 1.0f - c.factor, 1.0f}, Centre(), "fog");
    }
}

TEST_F(Render, AlphaTestDiscardsFragmentsThatFail)
{
    m_gl.glEnable(GL_ALPHA_TEST);
    // The alpha of 0.4 lies well away from both references, so rounding cannot decide a
    // comparison.
    m_gl.glColor4f(1.0f, 1.0f, 1.0f, 0.4f);

    m_gl.glAlphaFunc(GL_GREATER, 0.5f);
    DrawQuad();
    ExpectColour({0, 0, 0, 1}, Centre(), "0.4 > 0.5 fails: background stays");

    m_gl.glAlphaFunc(GL_GREATER, 0.3f);
    DrawQuad();
    ExpectColour({1, 1, 1, 0.4f}, Centre(), "0.4 > 0.3 passes");

    // The white quad that passed has to go first, or the failing draw below would leave white and
    // not the background.
    m_gl.glClear(GL_COLOR_BUFFER_BIT);
    m_gl.glAlphaFunc(GL_LESS, 0.3f);
    DrawQuad();
    ExpectColour({0, 0, 0, 1}, Centre(), "0.4 < 0.3 fails");
}

TEST_F(Render, BlurAveragesTheTexelWithItsFourNeighbours)
{
    // Texels (s, t): (0,0) red, (1,0) green, (0,1) blue, (1,1) white.
    const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    const uint8_t white[4] = {255, 255, 255, 255};
    // Sets up filters, coordinates and the enable with a plain white image; the next call replaces
    // that image in the texture still bound.
    UseTexture(white);
    m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // A quarter of the way across and up, the coordinates are about (0.25, 0.25), the middle of
    // texel (0,0).
    const int x = gltest::EglContext::kWidth / 4, y = gltest::EglContext::kHeight / 4;

    DrawQuad();
    ExpectColour({1, 0, 0, 1}, Pixel(x, y), "no blur: the red texel alone");

    // Half a texture away the neighbours are green twice (one by wrapping)
    // and blue twice.
    m_gl.getState().setTextureEnvBlurAmount(0.5f);
    DrawQuad();
    // Neighbours at s = 0.75 and s = -0.25, wrapped to 0.75, are both green, and blue likewise in
    // t. One red, two green and two blue over five samples give (0.2, 0.4, 0.4); the white texel
    // is not touched.
    ExpectColour({0.2f, 0.4f, 0.4f, 1}, Pixel(x, y), "blurred");

    m_gl.getState().setTextureEnvBlurAmount(0.0f);
    // Shows that an amount of 0 brings the plain single lookup back.
    DrawQuad();
    ExpectColour({1, 0, 0, 1}, Pixel(x, y), "the blur taken off again");
}

TEST_F(Render, ClipPlaneKeepsOnlyItsPositiveHalfSpace)
{
    // The plane x >= 0 is given under a modelview that moves x by -0.5, so
    // in eye space it keeps x >= -0.5, also after the modelview is restored.
    m_gl.glMatrixMode(GL_MODELVIEW);
    m_gl.glPushMatrix();
    m_gl.glTranslatef(-0.5f, 0.0f, 0.0f);
    const float plane[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    // The plane is turned into eye space by the inverse of the modelview current at this call,
    // giving x + 0.5 >= 0. If the translation were set after it, the cut would stay at x = 0.
    m_gl.glClipPlanef(GL_CLIP_PLANE0, plane);
    m_gl.glPopMatrix();
    m_gl.glEnable(GL_CLIP_PLANE0);
    m_gl.glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
    DrawQuad();
    // Eye x = -0.5 is a quarter of the way across the viewport.
    const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
    // The three samples lie at x = -0.75, 0 and 0.75; the cut is at -0.5.
    ExpectColour({0, 0, 0, 1}, Pixel(w / 8, h / 2), "outside the plane");
    ExpectColour({0, 1, 0, 1}, Pixel(w / 2, h / 2), "inside the plane");
    ExpectColour({0, 1, 0, 1}, Pixel(w * 7 / 8, h / 2), "inside the plane, far side");

    m_gl.glDisable(GL_CLIP_PLANE0);
    m_gl.glClear(GL_COLOR_BUFFER_BIT);
    // The same pixel that was clipped is green once the plane is off.
    DrawQuad();
    ExpectColour({0, 1, 0, 1}, Pixel(w / 8, h / 2), "plane off");
}

TEST_F(Render, DirectionalLightFollowsTheLightingEquation)
{
    static const float normals[12] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    m_gl.glEnableClientState(GL_NORMAL_ARRAY);
    m_gl.glNormalPointer(GL_FLOAT, 0, normals);
    m_gl.glEnable(GL_LIGHTING);
    m_gl.glEnable(GL_LIGHT0);
    // Unit length, since 0.36 + 0.64 = 1, so its z is n . l for normals along z. The w of 0 makes
    // it a direction, without attenuation.
    const float direction[4] = {0.0f, 0.6f, 0.8f, 0.0f};
    const float diffuse[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    const float matAmbient[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const float matDiffuse[4] = {0.9f, 0.8f, 0.7f, 0.6f};
    const float emission[4] = {0.05f, 0.0f, 0.1f, 1.0f};
    m_gl.glLightfv(GL_LIGHT0, GL_POSITION, direction);
    m_gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    m_gl.glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    m_gl.glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, matAmbient);
    m_gl.glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, matDiffuse);
    m_gl.glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);

    // emission + ambient_m * global ambient (0.2) + ambient_l * ambient_m
    // + (n . l) diffuse_l * diffuse_m; alpha from the diffuse material.
    const float nDotL = 0.8f;
    Rgba want;
    // Pointers to the three colour fields let both loops below fill want by index.
    float* out[3] = {&want.r, &want.g, &want.b};
    // Red: 0.05 + 0.1 + 0.05 + 0.8 * 1 * 0.9 = 0.92; green comes to 0.52 and blue to 0.49, all
    // below the clamp. The specular term is missing because the material's specular colour is
    // black by default.
    for (int i = 0; i < 3; ++i)
        *out[i] = emission[i] + matAmbient[i] * 0.2f + ambient[i] * matAmbient[i] +
                  nDotL * diffuse[i] * matDiffuse[i];
    want.a = matDiffuse[3];

    // With a constant normal and direction, lighting per vertex and per fragment must give the
    // same colour.
    for (int hint : {GL_FASTEST, GL_NICEST}) {
        m_gl.getState().setLightingHint(hint);
        m_gl.glClear(GL_COLOR_BUFFER_BIT);
        DrawQuad();
        ExpectColour(want, Centre(), hint == GL_FASTEST ? "per vertex" : "per fragment");
    }

    // Turned away from the light, only emission and ambient remain.
    const float away[4] = {0.0f, 0.0f, -1.0f, 0.0f};
    m_gl.glLightfv(GL_LIGHT0, GL_POSITION, away);
    m_gl.glClear(GL_COLOR_BUFFER_BIT);
    DrawQuad();
    // n . l is -1 and counts as 0, leaving (0.2, 0.2, 0.35). The alpha from the material does not
    // depend on the light.
    for (int i = 0; i < 3; ++i)
        *out[i] = emission[i] + matAmbient[i] * 0.2f + ambient[i] * matAmbient[i];
    ExpectColour(want, Centre(), "light behind");
}

TEST_F(Render, SecondDrawWithUnchangedStateCompilesAndUploadsNothing)
{
    m_gl.glColor4f(0.2f, 0.4f, 0.6f, 1.0f);
    m_gl.glTranslatef(0.1f, 0.0f, 0.0f);
    // Builds the program and sends the uniforms before the recorder starts to count.
    DrawQuad();
    // Forward passes the calls on to the real context while counting, so the last check can still
    // read a drawn pixel.
    gltest::GlRecorder recorder(gltest::GlRecorder::Forward);
    DrawQuad();
    EXPECT_EQ(0, recorder.Count("CreateShader"));
    EXPECT_EQ(0, recorder.Count("CompileShader"));
    EXPECT_EQ(0, recorder.Count("LinkProgram"));
    EXPECT_EQ(0, recorder.Count("UseProgram"));
    // The prefix covers the whole family of uniform calls, matrices as well as vectors.
    EXPECT_EQ(0, recorder.CountPrefix("Uniform")) << "no uniform is sent again";
    EXPECT_EQ(1, recorder.Count("DrawArrays"));
    EXPECT_EQ(1, m_gl.getState().getCachedShaderAmount());

    // A changed colour is sent, and only it.
    recorder.Clear();
    // Just red differs, but the colour is one vec4, so the single Uniform4fv carries all four
    // channels.
    m_gl.glColor4f(0.3f, 0.4f, 0.6f, 1.0f);
    DrawQuad();
    EXPECT_EQ(1, recorder.CountPrefix("Uniform"));
    EXPECT_EQ(1, recorder.Count("Uniform4fv"));
    // The quad is moved by 0.1 and spans x from -0.9 to 1.1, so it still covers the centre.
    ExpectColour({0.3f, 0.4f, 0.6f, 1.0f}, Centre(), "new colour drawn");
}

}  // namespace
