// The GL ES 1.1 calls of the layer: which state each sets, what it converts,
// what reaches GL, and what is rejected or not carried out (with the
// message the layer reports). GL is faked: only the recorded calls matter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "tests/engine/render/EglFixture.h"

using OpenGLES::Matrix3x3;
using OpenGLES::Matrix4x4;
using OpenGLES::Vector3;
using OpenGLES::Vector4;
using OpenGLES::OpenGLES2::OpenGLES20Context;
using OpenGLES::OpenGLES2::OpenGLESState;
using OpenGLES::OpenGLES2::Uniform;
using OpenGLES::OpenGLES2::UniformBase;

namespace {

// Bytes of every uniform value and array switch: equal snapshots mean the
// calls in between changed no state.
std::string Snapshot(OpenGLESState& s)
{
    // Which cast succeeds decides how many bytes a uniform adds, from one for a switch to 64 for a
    // 4x4 matrix. A uniform whose type is none of the seven adds nothing, so a change to it would
    // not show.
    std::string bytes;
    auto add = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    // Uniforms are numbered from 0 to 153. A uniform added beyond that range needs this bound
    // raised, or the snapshots will not see it.
    for (int n = 0; n < 154; ++n) {
        UniformBase* u = s.getUniform(n);
        if (auto* b = dynamic_cast<Uniform<bool>*>(u))
            add(&b->getValue(), sizeof(bool));
        else if (auto* i = dynamic_cast<Uniform<int>*>(u))
            add(&i->getValue(), sizeof(int));
        else if (auto* f = dynamic_cast<Uniform<float>*>(u))
            add(&f->getValue(), sizeof(float));
        else if (auto* v3 = dynamic_cast<Uniform<Vector3<float>>*>(u))
            add(v3->getValue().v, sizeof(float) * 3);
        else if (auto* v4 = dynamic_cast<Uniform<Vector4<float>>*>(u))
            add(v4->getValue().v, sizeof(float) * 4);
        else if (auto* m3 = dynamic_cast<Uniform<Matrix3x3<float>>*>(u))
            add(m3->getValue().m, sizeof(float) * 9);
        else if (auto* m4 = dynamic_cast<Uniform<Matrix4x4<float>>*>(u))
            add(m4->getValue().m, sizeof(float) * 16);
    }
    // An array contributes its enabled flag but not its size, stride or pointer, so comparing
    // snapshots cannot prove that a pointer call was rejected.
    for (int id = 0; id < 7; ++id) {
        bool on = s.getAttribute(id)->isEnabled();
        add(&on, 1);
    }
    // Both unit selectors are part of the snapshot. A test that switches units has to select the
    // first ones again before it compares, or the snapshots differ for that reason alone.
    int units[2] = {s.getActiveTexture(), s.getClientActiveTexture()};
    add(units, sizeof(units));
    return bytes;
}

// The tests address uniforms by number. Where a value exists per light or per texture unit, its
// numbers run on from the first one: texturing is 15 plus the unit, so unit 1 is uniform 16.
class ContextCalls : public ::testing::Test {
protected:
    // The cast is unchecked: T has to be the type the uniform was created with, or the read is
    // undefined. The result refers to the uniform's own storage, so it follows later calls.
    template <typename T>
    const T& Value(int n)
    {
        return static_cast<Uniform<T>*>(m_gl.getState().getUniform(n))->getValue();
    }
    // Reads switches as well as modes, as the value that counts now: a switch whose parent is off
    // gives 0 here even when it was turned on itself. Use Raw to see what was stored.
    int Int(int n) { return m_gl.getState().getUniform(n)->getIntValue(); }
    // A mode's own value, whatever its parent switch says.
    int Raw(int n)
    {
        return static_cast<OpenGLES::OpenGLES2::UniformState<int>*>(m_gl.getState().getUniform(n))->getRawValue();
    }
    // Returns a copy, unlike Value, so a test can keep the vector while further calls change the
    // context.
    Vector4<float> V4(int n) { return Value<Vector4<float>>(n); }

    // Declared before the context because members are built in order and destroyed in reverse: the
    // fake GL is in place before the context's constructor runs and stays until its destructor is
    // done.
    gltest::GlRecorder m_recorder{gltest::GlRecorder::Fake};
    gltest::LogCollector m_log;
    OpenGLES20Context m_gl;
};

TEST_F(ContextCalls, VersionAndBasePreCreateProgram)
{
    EXPECT_EQ(2, m_gl.getOpenGLESVersion());
    // The first element is 1 and the other 52 are 0. The qualified call below bypasses virtual
    // dispatch, so no shader is expected in the cache afterwards.
    unsigned int key[53] = {1};
    m_gl.OpenGLESContext::preCreateProgram(key);  // the interface's own body
    EXPECT_EQ(0, m_gl.getState().getCachedShaderAmount());
    EXPECT_TRUE(m_recorder.Calls().empty());
}

TEST_F(ContextCalls, ConstructionMakesNoGlCall)
{
    // The fixture's own context was also built under the recorder, so the empty list covers two
    // constructions.
    OpenGLES20Context other;
    EXPECT_TRUE(m_recorder.Calls().empty());
}

TEST_F(ContextCalls, UnitsSwitchOnlyTheirOwnTexturingAndArrays)
{
    // From here the active unit is 1 while the client unit is still 0. Texturing follows the first
    // selector and the coordinate arrays follow the second, which is why the two are switched
    // separately.
    m_gl.glActiveTexture(GL_TEXTURE1);
    m_gl.glEnable(GL_TEXTURE_2D);
    EXPECT_EQ(0, Int(15));
    EXPECT_EQ(1, Int(16));
    EXPECT_EQ(0, Int(17));
    m_gl.glClientActiveTexture(GL_TEXTURE1);
    m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The coordinate switches are 6 plus the unit and the matching attributes 3 plus the unit, so
    // client unit 1 must touch uniform 7 and attribute 4 and leave 6 and 3 alone.
    EXPECT_EQ(0, Int(6));
    EXPECT_EQ(1, Int(7));
    EXPECT_TRUE(m_gl.getState().getAttribute(4)->isEnabled());
    EXPECT_FALSE(m_gl.getState().getAttribute(3)->isEnabled());
    // glIsEnabled asks about the active (not the client active) unit.
    EXPECT_TRUE(m_gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    m_gl.glActiveTexture(GL_TEXTURE0);
    EXPECT_FALSE(m_gl.glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    // glClientActiveTexture makes no GL call, glActiveTexture does.
    EXPECT_EQ(2, m_recorder.Count("ActiveTexture"));
}

TEST_F(ContextCalls, CapabilitiesTable)
{
    struct Cap {
        unsigned int cap;
        int uniform;  // -1: forwarded to GL
    } caps[] = {
        {GL_CULL_FACE, -1}, {GL_DEPTH_TEST, -1}, {GL_STENCIL_TEST, -1}, {GL_DITHER, -1}, {GL_BLEND, -1},
        {GL_SCISSOR_TEST, -1}, {GL_POLYGON_OFFSET_FILL, -1}, {GL_SAMPLE_ALPHA_TO_COVERAGE, -1},
        {GL_SAMPLE_COVERAGE, -1}, {GL_FOG, 21}, {GL_ALPHA_TEST, 22}, {GL_TEXTURE_2D, 15},
        {GL_CLIP_PLANE0, 23}, {GL_CLIP_PLANE5, 28}, {GL_RESCALE_NORMAL, 29}, {GL_NORMALIZE, 30},
        {GL_LIGHTING, 9},  // last: the switches above depend on it
    };
    // A child switch reads as 0 while lighting is off, so without this line the rows for
    // GL_RESCALE_NORMAL and GL_NORMALIZE would fail although their own switches had been set.
    m_gl.glEnable(GL_LIGHTING);  // parent of 12 to 14, 29 and 30
    for (const Cap& c : caps) {
        // The record is emptied for each row, so the counts of 1 below belong to this capability.
        // Enabling and disabling are counted under different names and need no second clear.
        m_recorder.Clear();
        m_gl.glEnable(c.cap);
        if (c.uniform < 0) {
            EXPECT_EQ(1, m_recorder.Count("Enable")) << std::hex << c.cap;
        } else {
            EXPECT_TRUE(m_recorder.Calls().empty()) << std::hex << c.cap;
            EXPECT_EQ(1, Int(c.uniform)) << std::hex << c.cap;
        }
        m_gl.glDisable(c.cap);
        if (c.uniform < 0) {
            EXPECT_EQ(1, m_recorder.Count("Disable")) << std::hex << c.cap;
        } else {
            EXPECT_EQ(0, Int(c.uniform)) << std::hex << c.cap;
        }
    }
    // The last row of the table left lighting off. It has to be on again before light 2, uniform
    // 12 + 2 = 14, can read as 1.
    m_gl.glEnable(GL_LIGHTING);
    m_gl.glEnable(GL_LIGHT2);
    EXPECT_EQ(1, Int(14));
    EXPECT_TRUE(m_log.All().empty()) << m_log.Joined();

    // Unknown capabilities change nothing and are reported with their value.
    // Colour material off is what the lighting always does, so turning it
    // off is quiet; turning it on is reported, as it is not emulated.
    std::string before = Snapshot(m_gl.getState());
    m_recorder.Clear();
    m_gl.glDisable(GL_COLOR_MATERIAL);
    EXPECT_TRUE(m_log.All().empty()) << m_log.Joined();
    m_gl.glEnable(GL_COLOR_MATERIAL);
    EXPECT_EQ(std::vector<std::string>{"ERROR: GL_COLOR_MATERIAL is not emulated"}, m_log.All());
    m_gl.glDisable(GL_POINT_SMOOTH);
    // Capabilities are reported in decimal: GL_POINT_SMOOTH is 0x0B10, which is 2832.
    EXPECT_EQ("ERROR: Unknown cap 2832", m_log.All().back());
    // Lights 3 to 7 are valid GL ES names, but the layer has three lights.
    m_gl.glEnable(GL_LIGHT5);
    EXPECT_TRUE(m_log.Contains("Light out of range")) << m_log.Joined();
    EXPECT_EQ(before, Snapshot(m_gl.getState()));
    EXPECT_TRUE(m_recorder.Calls().empty());
}

TEST_F(ContextCalls, ClientArraysAndPointers)
{
    // The contents do not matter: the pointer calls are expected to keep the address, which is
    // compared further down, and nothing is drawn.
    static const float data[4] = {};
    m_gl.glEnableClientState(GL_VERTEX_ARRAY);
    m_gl.glEnableClientState(GL_NORMAL_ARRAY);
    m_gl.glEnableClientState(GL_COLOR_ARRAY);
    EXPECT_EQ(1, Int(0));
    // Lighting was not turned on in this test, so the normal array is enabled and its uniform
    // still reads 0. The position and colour switches have no such condition here.
    EXPECT_EQ(0, Int(1)) << "the normal switch counts only while lighting is on";
    EXPECT_EQ(1, Int(2));
    EXPECT_TRUE(m_gl.glIsEnabled(GL_COLOR_ARRAY));
    m_gl.glVertexPointer(3, GL_FLOAT, 12, data);
    // glNormalPointer takes no size, so the layer has to supply the 3 that is checked below.
    m_gl.glNormalPointer(GL_BYTE, 4, data);
    m_gl.glColorPointer(4, GL_UNSIGNED_BYTE, 4, data);
    const auto* position = m_gl.getState().getAttribute(0);
    EXPECT_EQ(3, position->getSize());
    EXPECT_EQ(12, position->getStride());
    EXPECT_EQ(data, position->getPointer());
    EXPECT_EQ(0, position->getNormalized());
    EXPECT_EQ(3, m_gl.getState().getAttribute(1)->getSize());
    EXPECT_EQ(1, m_gl.getState().getAttribute(1)->getNormalized()) << "integer normals are normalised";
    EXPECT_EQ(1, m_gl.getState().getAttribute(2)->getNormalized()) << "byte colours are normalised";
    EXPECT_TRUE(m_recorder.Calls().empty());

    // The value 0x8077 is 32887 in the message, since arguments are reported in decimal.
    m_gl.glEnableClientState(0x8077);  // GL_INDEX_ARRAY
    EXPECT_EQ("ERROR: Unknown argument 32887", m_log.All().back());
}

TEST_F(ContextCalls, ColourAlphaFunctionAndClearColour)
{
    // Fixed-point arguments are 16.16, so 65536 stands for 1.0 and 32768 for 32768 / 65536 = 0.5.
    m_gl.glColor4x(65536, 32768, 0, 65536);
    EXPECT_EQ(0.5f, V4(152)[1]);
    // The reference value is clamped to the range 0 to 1: 1.5 is stored as 1 and -0.5 as 0, while
    // 0.25 below is kept as it is. The function itself is stored even though the alpha test is
    // off, hence Raw.
    m_gl.glAlphaFunc(GL_GREATER, 1.5f);
    EXPECT_EQ(1.0f, Value<float>(144));
    EXPECT_EQ(GL_GREATER, Raw(33)) << "kept while the alpha test is off";
    m_gl.glAlphaFunc(GL_GREATER, -0.5f);
    EXPECT_EQ(0.0f, Value<float>(144));
    m_gl.glAlphaFunc(GL_LESS, 0.25f);
    EXPECT_EQ(0.25f, Value<float>(144));
    m_gl.glClearColorx(65536, 0, 0, 65536);
    EXPECT_EQ(1, m_recorder.Count("ClearColor"));
}

TEST_F(ContextCalls, Lights)
{
    // The cutoff angle is stored as its cosine: 180 degrees, the value for a light that is no
    // spot, gives -1, and 90 degrees gives 0. The second check needs a tolerance because 90
    // degrees has no exact value in radians.
    m_gl.glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 180.0f);
    EXPECT_EQ(-1.0f, Value<float>(123));
    m_gl.glLightf(GL_LIGHT0, GL_SPOT_CUTOFF, 90.0f);
    EXPECT_NEAR(0.0f, Value<float>(123), 1e-7f);
    // Different lights are used on purpose: a wrong offset would land in a neighbour's slot. The
    // exponent of light 2 is 120 + 2 = 122, and the three attenuations of light 1 are 126 + 1, 129
    // + 1 and 132 + 1.
    m_gl.glLightf(GL_LIGHT2, GL_SPOT_EXPONENT, 3.0f);
    m_gl.glLightf(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 2.0f);
    m_gl.glLightf(GL_LIGHT1, GL_LINEAR_ATTENUATION, 0.5f);
    m_gl.glLightf(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 0.25f);
    EXPECT_EQ(3.0f, Value<float>(122));
    EXPECT_EQ(2.0f, Value<float>(127));
    EXPECT_EQ(0.5f, Value<float>(130));
    EXPECT_EQ(0.25f, Value<float>(133));

    // Positions and spot directions are taken into eye space at the call.
    m_gl.glRotatef(90, 0, 1, 0);
    // With w = 0 this is a direction, which a quarter turn about y carries from +z to +x. The
    // expected result is therefore (1, 0, 0, 0).
    const float p[4] = {0, 0, 1, 0};
    m_gl.glLightfv(GL_LIGHT1, GL_POSITION, p);
    // The matrix is reset before the uniform is read. Had the layer kept the object-space position
    // and converted it later, the result would be (0, 0, 1, 0) instead.
    m_gl.glLoadIdentity();
    const Vector4<float> pos = V4(115);
    EXPECT_NEAR(1.0f, pos[0], 1e-6f);
    EXPECT_NEAR(0.0f, pos[1], 1e-6f);
    EXPECT_NEAR(0.0f, pos[2], 1e-6f);
    EXPECT_EQ(0.0f, pos[3]);
    // The last position is kept in eye space as well.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pos[i], m_gl.getLastLightPosition()[i]);
    m_gl.glTranslatef(0, 0, -5);
    const float dir[3] = {0, 1, 0};
    m_gl.glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, dir);
    // A reference is enough here because the direction of light 0 is not set again in this test.
    const Vector3<float>& d = Value<Vector3<float>>(117);
    EXPECT_EQ(0.0f, d[0]);
    EXPECT_EQ(1.0f, d[1]);
    EXPECT_EQ(0.0f, d[2]) << "directions ignore the translation";

    // Colours in fixed point are scaled like other values: 32768 arrives as 0.5 in the second
    // channel of light 2, uniform 108 + 2.
    const int fixedColour[4] = {65536, 32768, 0, 65536};
    m_gl.glLightxv(GL_LIGHT2, GL_DIFFUSE, fixedColour);
    EXPECT_EQ(0.5f, V4(110)[1]);
    m_gl.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    m_gl.glEnable(GL_LIGHTING);
    EXPECT_EQ(1, Int(11));
    m_gl.glLightModelx(GL_LIGHT_MODEL_TWO_SIDE, 0);
    EXPECT_EQ(0, Int(11));
    const float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    m_gl.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EXPECT_EQ(0.3f, V4(151)[2]);
    EXPECT_TRUE(m_log.All().empty()) << m_log.Joined();
}

TEST_F(ContextCalls, MaterialsFogAndTextureEnvironment)
{
    const float c[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The combined name writes two uniforms, 135 and 136, with the same colour.
    m_gl.glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, c);
    EXPECT_EQ(0.75f, V4(135)[2]);
    EXPECT_EQ(0.75f, V4(136)[2]);
    // The vector form takes its first element, 0.25. There is one shininess for both faces:
    // setting GL_BACK and then GL_FRONT goes to uniform 139 both times, and the later call wins.
    m_gl.glMaterialfv(GL_BACK, GL_SHININESS, c);
    EXPECT_EQ(0.25f, Value<float>(139));
    m_gl.glMaterialf(GL_FRONT, GL_SHININESS, 8.0f);
    EXPECT_EQ(8.0f, Value<float>(139));

    m_gl.glEnable(GL_FOG);
    // A mode is an enumerant even in the fixed-point call and must not be divided by 65536,
    // whereas 65536 for GL_FOG_START below is a quantity and becomes 1.0.
    m_gl.glFogx(GL_FOG_MODE, GL_EXP2);
    EXPECT_EQ(GL_EXP2, Int(31));
    m_gl.glFogx(GL_FOG_START, 65536);
    EXPECT_EQ(1.0f, Value<float>(142));
    m_gl.glFogf(GL_FOG_END, 7.0f);
    m_gl.glFogf(GL_FOG_DENSITY, 0.5f);
    EXPECT_EQ(7.0f, Value<float>(143));
    EXPECT_EQ(0.5f, Value<float>(141));
    // The fog colour is stored with three components, so the fourth is dropped. The 0.5 that is
    // checked comes from 32768 in the blue channel.
    const int fogColour[4] = {0, 65536, 32768, 65536};
    m_gl.glFogxv(GL_FOG_COLOR, fogColour);
    EXPECT_EQ(0.5f, Value<Vector3<float>>(140)[2]);
    // The fog hint is held as a uniform and makes no GL call, unlike the mip-map hint, which is
    // forwarded.
    m_gl.glHint(GL_FOG_HINT, GL_NICEST);
    EXPECT_EQ(GL_NICEST, Int(32));
    EXPECT_TRUE(m_recorder.Calls().empty());

    m_gl.glActiveTexture(GL_TEXTURE2);
    m_gl.glEnable(GL_TEXTURE_2D);
    // Selecting unit 2 did reach GL. Its record is dropped here so that the final check covers the
    // environment calls alone.
    m_recorder.Clear();
    // Sources are numbered 46 + 3 * unit + source, here 46 + 6 + 1 = 53. GL_TEXTURE means the
    // unit's own texture and is stored as the unit number 2, GL_TEXTURE1 as 1, and the remaining
    // names keep their enumerant.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE);
    EXPECT_EQ(2, Int(46 + 3 * 2 + 1));
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_TEXTURE1);
    EXPECT_EQ(1, Int(46 + 3 * 2 + 1));
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PREVIOUS);
    EXPECT_EQ(0x8578, Int(46 + 3 * 2 + 1));
    // The other tables are laid out the same way from their own bases: alpha sources at 64, colour
    // operands at 55 and alpha operands at 73. Source 2 of unit 2 is thus 64 + 6 + 2 = 72.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, GL_PRIMARY_COLOR);
    EXPECT_EQ(0x8577, Int(64 + 3 * 2 + 2));
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_ONE_MINUS_SRC_COLOR);
    EXPECT_EQ(0x301, Int(55 + 3 * 2));
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(0x303, Int(73 + 3 * 2 + 1));
    // Enumerants passed as floats must come back exact. GL_COMBINE is 34160, far below the 2^24 up
    // to which a float holds whole numbers exactly.
    m_gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<float>(GL_COMBINE));
    EXPECT_EQ(GL_COMBINE, Int(39));
    m_gl.glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<float>(GL_MODULATE));
    EXPECT_EQ(GL_MODULATE, Int(39));
    // The fixed-point call passes the mode as a plain enumerant too, so GL_ADD is stored unscaled.
    m_gl.glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    EXPECT_EQ(GL_ADD, Int(39));
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGBA);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_INTERPOLATE);
    EXPECT_EQ(GL_DOT3_RGBA, Int(42));
    EXPECT_EQ(GL_INTERPOLATE, Int(45));
    // The scales are stored as floats although they are given as integers: 95 + 2 for colour and
    // 98 + 2 for alpha on unit 2.
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_RGB_SCALE, 2);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 4);
    EXPECT_EQ(2.0f, Value<float>(97));
    EXPECT_EQ(4.0f, Value<float>(100));
    const float envColour[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    m_gl.glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColour);
    EXPECT_EQ(0.4f, V4(94)[3]);
    EXPECT_TRUE(m_recorder.Calls().empty()) << "environment values never reach GL";
    EXPECT_TRUE(m_log.All().empty()) << m_log.Joined();
}

TEST_F(ContextCalls, TexturesAndForwardedCalls)
{
    // A name never given a format has format 0; glTexImage2D records it.
    m_gl.glEnable(GL_TEXTURE_2D);
    // The format belongs to the texture name and not to the unit. Uniform 34 shows the format of
    // whatever is bound to unit 0, so it has to change with each bind.
    m_gl.glBindTexture(GL_TEXTURE_2D, 7);
    EXPECT_EQ(0, Int(34));
    m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    EXPECT_EQ(GL_RGB, Int(34));
    m_gl.glBindTexture(GL_TEXTURE_2D, 8);
    // A paletted format is recorded by what its palette holds, and 5-6-5 entries have no alpha,
    // hence GL_RGB. Texture 8 had no format before, so this is not a value left over from texture
    // 7.
    m_gl.glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_PALETTE8_R5_G6_B5_OES, 1, 1, 0, 0, nullptr);
    EXPECT_EQ(GL_RGB, Int(34));
    m_gl.glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 8, 8, 0, 32, nullptr);
    EXPECT_EQ(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, Int(34));
    // Binding the first texture again must bring back its own GL_RGB, not the compressed format
    // just recorded for texture 8.
    m_gl.glBindTexture(GL_TEXTURE_2D, 7);
    EXPECT_EQ(GL_RGB, Int(34));
    EXPECT_EQ(7, m_gl.getState().getBoundTexture(0));

    m_recorder.Clear();
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    m_gl.glTexParameterx(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
    EXPECT_TRUE(m_recorder.Calls().empty()) << "mip-map generation reaches no GL call";
    m_gl.glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    // The fixed-point filter call arrives as the integer one. With two entries in the list, the
    // two mip-map calls above are shown to add nothing.
    EXPECT_EQ((std::vector<std::string>{"TexParameteri", "Hint"}), m_recorder.Calls());
    EXPECT_TRUE(m_log.All().empty());

    // A sample of the calls that go to GL unchanged.
    m_recorder.Clear();
    unsigned int name = 0;
    m_gl.glGenTextures(1, &name);
    m_gl.glDeleteTextures(1, &name);
    m_gl.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.glViewport(0, 0, 1, 1);
    m_gl.glScissor(0, 0, 1, 1);
    m_gl.glDepthFunc(GL_LEQUAL);
    m_gl.glGenFramebuffers(1, &name);
    // The whole list is compared, so an extra, missing or reordered call fails as well.
    EXPECT_EQ((std::vector<std::string>{"GenTextures", "DeleteTextures", "BlendFunc", "Viewport", "Scissor",
                                        "DepthFunc", "GenFramebuffers"}),
              m_recorder.Calls());
}

TEST_F(ContextCalls, ClipPlanesAreStoredInEyeSpace)
{
    // The plane is z >= 0. While the modelview is still the identity, object and eye space agree
    // and it must come back exactly.
    const float plane[4] = {0, 0, 1, 0};
    float out[4];
    m_gl.glClipPlanef(GL_CLIP_PLANE2, plane);
    m_gl.glGetClipPlanef(GL_CLIP_PLANE2, out);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(plane[i], out[i]);
    m_gl.glTranslatef(0, 0, -5);
    m_gl.glClipPlanef(GL_CLIP_PLANE4, plane);
    m_gl.glGetClipPlanef(GL_CLIP_PLANE4, out);
    // After the translation, eye z is object z - 5, so object z >= 0 becomes eye z + 5 >= 0, which
    // is the plane (0, 0, 1, 5).
    const float want[4] = {0, 0, 1, 5};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(want[i], out[i], 1e-6f);
    // Under a quarter turn about z the object plane x >= 0 is the eye plane y >= 0.
    m_gl.glLoadIdentity();
    m_gl.glRotatef(90, 0, 0, 1);
    const float xPlane[4] = {1, 0, 0, 0};
    m_gl.glClipPlanef(GL_CLIP_PLANE0, xPlane);
    m_gl.glGetClipPlanef(GL_CLIP_PLANE0, out);
    EXPECT_NEAR(0.0f, out[0], 1e-6f);
    EXPECT_NEAR(1.0f, out[1], 1e-6f);
    // A singular modelview touches nothing beyond the stored plane.
    m_gl.glScalef(0, 0, 0);
    // A matrix scaled to zero has no inverse to carry the plane with, so no stored value is
    // expected here, merely that the call returns without a report.
    m_gl.glClipPlanef(GL_CLIP_PLANE1, xPlane);
    EXPECT_TRUE(m_log.All().empty());
}

// Rejected parameters: the message, and no state change.
TEST_F(ContextCalls, RejectedParametersReportAndChangeNothing)
{
    struct Case {
        // A std::function, because some rows capture the arrays below by reference. Those arrays
        // live until the end of the test, past the last call.
        std::function<void(OpenGLES20Context&)> call;
        const char* message;
    };
    const float v4[4] = {1, 1, 1, 1};
    const int x4[4] = {65536, 65536, 65536, 65536};
    // Many rows pass a vector parameter to the scalar call or the reverse; others pass a value
    // unknown to that parameter. Messages are matched letter for letter, including those with no
    // space before the number, and numbers are decimal: GL_AMBIENT, 0x1200, is 4608.
    const Case cases[] = {
        {[](OpenGLES20Context& gl) { gl.glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST); },
         "ERROR: Unknown hint model3152"},
        {[](OpenGLES20Context& gl) { gl.glLightf(GL_LIGHT0, GL_AMBIENT, 1.0f); },
         "ERROR: Unknown light parameter 4608"},
        {[&](OpenGLES20Context& gl) { gl.glLightfv(GL_LIGHT0, GL_SPOT_EXPONENT, v4); },
         "ERROR: Unknown light parameter 4613"},
        {[&](OpenGLES20Context& gl) { gl.glLightxv(GL_LIGHT0, GL_SPOT_CUTOFF, x4); },
         "ERROR: Unknown light parameter 4614"},
        {[](OpenGLES20Context& gl) { gl.glLightModelf(0x0B51, 1.0f); }, "ERROR: Unknown light model2897"},
        {[&](OpenGLES20Context& gl) { gl.glLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, v4); },
         "ERROR: Unknown light model2898"},
        {[](OpenGLES20Context& gl) { gl.glLightModelx(GL_LIGHT_MODEL_AMBIENT, 1); }, "ERROR: Not implemented."},
        {[](OpenGLES20Context& gl) { gl.glMaterialf(GL_FRONT, GL_AMBIENT, 1.0f); },
         "ERROR: Unknown material parameter 4608"},
        {[&](OpenGLES20Context& gl) { gl.glMaterialfv(GL_FRONT, GL_POSITION, v4); },
         "ERROR: Unknown material parameter 4611"},
        {[](OpenGLES20Context& gl) { gl.glFogf(GL_FOG_COLOR, 1.0f); }, "ERROR: Unknown fog parameter 2918"},
        {[&](OpenGLES20Context& gl) { gl.glFogfv(GL_FOG_DENSITY, v4); }, "ERROR: Unknown fog parameter 2914"},
        {[](OpenGLES20Context& gl) { gl.glFogf(GL_FOG_MODE, 5.0f); }, "ERROR: Unknown fog mode 5"},
        {[](OpenGLES20Context& gl) { gl.glFogx(GL_FOG_MODE, 0x2600); }, "ERROR: Unknown fog mode 9728"},
        {[&](OpenGLES20Context& gl) { gl.glFogxv(GL_FOG_START, x4); }, "ERROR: Not implemented."},
        {[](OpenGLES20Context& gl) { gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_SUBTRACT); },
         "ERROR: Unknown GL_TEXTURE_ENV_MODE parameter 34023"},
        {[](OpenGLES20Context& gl) { gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DECAL); },
         "ERROR: Unknown GL_COMBINE_RGB parameter 8449"},
        {[](OpenGLES20Context& gl) { gl.glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, float(GL_DOT3_RGB)); },
         "ERROR: Unknown GL_COMBINE_ALPHA parameter 34478"},
        {[&](OpenGLES20Context& gl) { gl.glTexEnvfv(GL_TEXTURE_ENV, GL_FOG_MODE, v4); },
         "ERROR: Unknown parameter 2917"},
        {[](OpenGLES20Context& gl) { gl.glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_SUBTRACT); },
         "ERROR: Unknown GL_TEXTURE_ENV_MODE parameter 34023"},
        {[](OpenGLES20Context& gl) { gl.glTexEnvx(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_ADD); },
         "ERROR: glTexEnvx Not implemented."},
        {[](OpenGLES20Context& gl) { gl.glTexEnvx(0x8862, GL_TEXTURE_ENV_MODE, GL_ADD); },
         "ERROR: glTexEnvx Not implemented."},
    };
    m_gl.glEnable(GL_LIGHTING);
    m_gl.glEnable(GL_FOG);
    m_gl.glEnable(GL_TEXTURE_2D);
    m_recorder.Clear();
    // Taken after the three switches are on, so they belong to the baseline and do not count as a
    // change.
    const std::string before = Snapshot(m_gl.getState());
    for (const Case& c : cases) {
        // Clearing the log for each case makes the check demand exactly one message from that
        // call.
        m_log.Clear();
        c.call(m_gl);
        EXPECT_EQ(std::vector<std::string>{c.message}, m_log.All());
    }
    // State is compared once after the last case. If this fails, the snapshot does not tell which
    // call made the change.
    EXPECT_EQ(before, Snapshot(m_gl.getState()));
    EXPECT_TRUE(m_recorder.Calls().empty());
}

TEST_F(ContextCalls, UnimplementedCallsOnlyReport)
{
    // The output buffers start as zeros so that a write by a query would show at the end of the
    // test.
    float f[16] = {};
    int i[16] = {};
    unsigned char b[16] = {};
    void* p[2] = {};
    const int x4[4] = {1, 2, 3, 4};
    const float v4[4] = {1, 2, 3, 4};
    const std::vector<std::function<void(OpenGLES20Context&)>> calls = {
        [&](OpenGLES20Context& gl) { gl.glPointParameterxv(0x8126, x4); },
        [&](OpenGLES20Context& gl) { gl.glPointParameterx(0x8126, 1); },
        [&](OpenGLES20Context& gl) { gl.glPointParameterfv(0x8126, v4); },
        [&](OpenGLES20Context& gl) { gl.glPointParameterf(0x8126, 1.0f); },
        [&](OpenGLES20Context& gl) { gl.glGetPointerv(0x808E, p); },
        [&](OpenGLES20Context& gl) { gl.glGetBufferParameteriv(GL_ARRAY_BUFFER, 0x8764, i); },
        [&](OpenGLES20Context& gl) { gl.glGetBooleanv(GL_LIGHTING, b); },
        [&](OpenGLES20Context& gl) { gl.glGetTexParameterxv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, i); },
        [&](OpenGLES20Context& gl) { gl.glGetTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, i); },
        [&](OpenGLES20Context& gl) { gl.glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, i); },
        [&](OpenGLES20Context& gl) { gl.glGetTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, f); },
        [&](OpenGLES20Context& gl) { gl.glGetMaterialxv(GL_FRONT, GL_AMBIENT, i); },
        [&](OpenGLES20Context& gl) { gl.glGetMaterialfv(GL_FRONT, GL_AMBIENT, f); },
        [&](OpenGLES20Context& gl) { gl.glGetLightxv(GL_LIGHT0, GL_AMBIENT, i); },
        [&](OpenGLES20Context& gl) { gl.glGetLightfv(GL_LIGHT0, GL_AMBIENT, f); },
        [&](OpenGLES20Context& gl) { gl.glColor4ub(1, 2, 3, 4); },
        [&](OpenGLES20Context& gl) { gl.glClipPlanex(GL_CLIP_PLANE0, x4); },
        [&](OpenGLES20Context& gl) { gl.glSampleCoveragex(1, 0); },
        [&](OpenGLES20Context& gl) { gl.glPolygonOffsetx(1, 1); },
        [&](OpenGLES20Context& gl) { gl.glPointSizex(65536); },
        [&](OpenGLES20Context& gl) { gl.glPointSize(2.0f); },
        [&](OpenGLES20Context& gl) { gl.glNormal3x(0, 0, 65536); },
        [&](OpenGLES20Context& gl) { gl.glNormal3f(0, 0, 1); },
        [&](OpenGLES20Context& gl) { gl.glMultiTexCoord4x(GL_TEXTURE0, 1, 2, 3, 4); },
        [&](OpenGLES20Context& gl) { gl.glMultiTexCoord4f(GL_TEXTURE0, 1, 2, 3, 4); },
        [&](OpenGLES20Context& gl) { gl.glMaterialxv(GL_FRONT, GL_AMBIENT, x4); },
        [&](OpenGLES20Context& gl) { gl.glMaterialx(GL_FRONT, GL_SHININESS, 65536); },
        [&](OpenGLES20Context& gl) { gl.glLogicOp(0x1503); },
        [&](OpenGLES20Context& gl) { gl.glLineWidthx(65536); },
        [&](OpenGLES20Context& gl) { gl.glLightx(GL_LIGHT0, GL_SPOT_EXPONENT, 65536); },
        [&](OpenGLES20Context& gl) { gl.glLightModelxv(GL_LIGHT_MODEL_AMBIENT, x4); },
        [&](OpenGLES20Context& gl) { gl.glDepthRangex(0, 65536); },
        [&](OpenGLES20Context& gl) { gl.glClearDepthx(65536); },
        [&](OpenGLES20Context& gl) { gl.glAlphaFuncx(GL_GREATER, 32768); },
    };
    const std::string before = Snapshot(m_gl.getState());
    for (size_t n = 0; n < calls.size(); ++n) {
        m_log.Clear();
        calls[n](m_gl);
        // The index in the failure text is the position in the list above, counted from 0.
        EXPECT_EQ(std::vector<std::string>{"ERROR: Not implemented."}, m_log.All()) << "call " << n;
    }
    // These two calls report under their own names, so they cannot go through the loop, which
    // expects the common message.
    m_log.Clear();
    m_gl.glTexEnvxv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, x4);
    // Smooth shading is what the layer always does; flat shading is reported.
    m_gl.glShadeModel(GL_SMOOTH);
    m_gl.glShadeModel(GL_FLAT);
    // Two messages for three calls: GL_SMOOTH leaves none.
    EXPECT_EQ((std::vector<std::string>{"ERROR: glTexEnvxv Not implemented.",
                                        "ERROR: OpenGLES20Context::glShadeModel Not implemented."}),
              m_log.All());
    EXPECT_EQ(before, Snapshot(m_gl.getState()));
    EXPECT_TRUE(m_recorder.Calls().empty());
    for (float v : f)
        EXPECT_EQ(0.0f, v) << "query outputs stay untouched";
    for (int v : i)
        EXPECT_EQ(0, v);
    EXPECT_EQ(0, b[0]);
}

TEST_F(ContextCalls, UnitsOutsideTheLayerAreIgnored)
{
    const std::string before = Snapshot(m_gl.getState());
    // The layer has units 0 to 2. The calls that follow address unit 3 or client unit 4 and must
    // not spill into the uniforms or arrays of a valid unit.
    m_gl.glActiveTexture(GL_TEXTURE3);
    m_gl.glEnable(GL_TEXTURE_2D);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
    m_gl.glBindTexture(GL_TEXTURE_2D, 4);
    m_gl.glClientActiveTexture(GL_TEXTURE4);
    m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    m_gl.glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    // Seven calls leave six messages, so one of them is silent. The count does not say which.
    EXPECT_EQ(6u, m_log.All().size()) << m_log.Joined();
    // Both selectors go back to unit 0 because the snapshot contains them.
    m_gl.glActiveTexture(GL_TEXTURE0);
    m_gl.glClientActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(before, Snapshot(m_gl.getState()));
    m_gl.glDrawArrays(GL_TRIANGLES, 0, 0);  // still draws
    EXPECT_EQ(1, m_recorder.Count("DrawArrays"));
}

// What the packed 16-bit texel types hand to GL: 8-bit RGBA, every channel
// widened by bit replication, source rows read at the unpack alignment; the
// alignment GL had is put back, and the texture keeps the caller's format
// for the texture environment.
struct UploadSeen {
    // Counts whole-image and sub-image uploads together, so a test that makes one of each ends at
    // 2.
    int calls = 0;
    GLenum format = 0, type = 0;
    // The alignment doubles as the fake GL's own state: the replaced query reads it and the
    // replaced setter writes it. GL starts at 4 too.
    GLint internal = 0, alignment = 4;
    GLsizei width = 0, height = 0;
    bool null = false;
    std::vector<uint8_t> bytes;
};
UploadSeen& Seen()
{
    // The replacement GL functions capture nothing, so what they see has to be kept where they can
    // reach it without the fixture.
    static UploadSeen s;
    return s;
}
void Keep(GLsizei w, GLsizei h, GLenum f, GLenum t, const void* p)
{
    UploadSeen& s = Seen();
    ++s.calls;
    s.width = w, s.height = h, s.format = f, s.type = t, s.null = p == nullptr;
    // Correct for one byte per channel and rows without padding. Formats other than GL_RGBA count
    // as three bytes per texel.
    const size_t texel = f == GL_RGBA ? 4 : 3;
    // The texels are copied during the call, since a converted buffer need not outlive it. A null
    // pointer gives an empty range and leaves no bytes.
    s.bytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + (p ? (size_t)w * h * texel : 0));
}

TEST_F(ContextCalls, PackedTexelsReachGlAsEightBitRgba)
{
    OpenGLES::OpenGLES2::GlFunctions& fns = OpenGLES::OpenGLES2::g_glFunctions;
    // The table is global and shared with other tests, so it is saved whole and written back at
    // the end. The EXPECT checks do not leave the function on failure, so the restoring line is
    // still reached.
    const OpenGLES::OpenGLES2::GlFunctions saved = fns;
    fns.TexImage2D = [](GLenum, GLint, GLint internal, GLsizei w, GLsizei h, GLint, GLenum f, GLenum t,
                        const void* p) {
        Seen().internal = internal;
        Keep(w, h, f, t, p);
    };
    fns.TexSubImage2D = [](GLenum, GLint, GLint, GLint, GLsizei w, GLsizei h, GLenum f, GLenum t, const void* p) {
        Keep(w, h, f, t, p);
    };
    // Other queries leave the output as the caller set it. The alignment is the one value these
    // fakes answer for.
    fns.GetIntegerv = [](GLenum name, GLint* v) {
        if (name == GL_UNPACK_ALIGNMENT)
            *v = Seen().alignment;
    };
    fns.PixelStorei = [](GLenum name, GLint v) {
        if (name == GL_UNPACK_ALIGNMENT)
            Seen().alignment = v;
    };

    struct Case {
        const char* what;
        GLenum format, type;
        int width, alignment;
        std::vector<uint16_t> texels;  // rows padded to the alignment
        std::vector<uint8_t> rgba;
    };
    // Replication copies the top bits into the low ones, so the maximum becomes 255. In 0x8410 red
    // is 16 of 31, giving 16 * 8 + 16 / 4 = 132, and green is 32 of 63, giving 32 * 4 + 32 / 16 =
    // 130. In the padded case 0xAAAA is filler; read as tight rows, it would appear as the second
    // texel.
    const Case cases[] = {
        {"565: white, pure red, green, blue, a middle grey", GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 5, 2,
         {0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410},
         {255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 132, 130, 132, 255}},
        {"4444: each nibble times 17", GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2, 4, {0x1234, 0xF0A5},
         {17, 34, 51, 68, 255, 0, 170, 85}},
        {"5551: the alpha bit is 0 or 255", GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2, 4, {0xF801, 0x003E},
         {255, 0, 0, 255, 0, 0, 255, 0}},
        // One texel a row: at alignment 4 each source row is padded to 4 bytes.
        {"odd width, padded rows", GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 1, 4, {0xF800, 0xAAAA, 0x001F, 0xAAAA},
         {255, 0, 0, 255, 0, 0, 255, 255}},
    };
    m_gl.glEnable(GL_TEXTURE_2D);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seen() = UploadSeen();
        // Set after the reset, which would otherwise put the alignment back to 4. The layer has to
        // learn the row padding of the source from this value.
        Seen().alignment = c.alignment;
        // Rows follow from the expected bytes at four per texel: the padded case has 8 / 4 / 1 = 2
        // rows, the first has 20 / 4 / 5 = 1.
        const int height = (int)c.rgba.size() / 4 / c.width;
        m_gl.glBindTexture(GL_TEXTURE_2D, 3);
        m_gl.glTexImage2D(GL_TEXTURE_2D, 0, (int)c.format, c.width, height, 0, c.format, c.type, c.texels.data());
        EXPECT_EQ(1, Seen().calls);
        EXPECT_EQ((GLint)GL_RGBA, Seen().internal);
        EXPECT_EQ((GLenum)GL_RGBA, Seen().format);
        EXPECT_EQ((GLenum)GL_UNSIGNED_BYTE, Seen().type);
        EXPECT_EQ(c.rgba, Seen().bytes);
        EXPECT_EQ(c.alignment, Seen().alignment) << "the unpack alignment is put back";
        EXPECT_EQ((int)c.format, Int(34)) << "the texture environment sees the caller's format";
        // The same texels go through the sub-image path and must be converted alike. The count is
        // now 2 because the record was not reset in between.
        m_gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, c.width, height, c.format, c.type, c.texels.data());
        EXPECT_EQ(2, Seen().calls);
        EXPECT_EQ((GLenum)GL_UNSIGNED_BYTE, Seen().type);
        EXPECT_EQ(c.rgba, Seen().bytes);
    }

    // Storage without texels is made 8-bit RGBA too, for the texels that follow.
    Seen() = UploadSeen();
    m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 64, 32, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
    EXPECT_TRUE(Seen().null);
    EXPECT_EQ((GLenum)GL_UNSIGNED_BYTE, Seen().type);
    EXPECT_EQ(64, Seen().width);
    // Other types go to GL as they are.
    const uint8_t rgb[3] = {1, 2, 3};
    // The expected GL_RGB here differs from the GL_RGBA left by the previous upload, so the check
    // shows that byte texels are not widened.
    m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    EXPECT_EQ((GLenum)GL_RGB, Seen().format);
    EXPECT_EQ((GLint)GL_RGB, Seen().internal);
    fns = saved;
}

TEST_F(ContextCalls, GameCalls)
{
    m_gl.SetGloom(1);
    EXPECT_EQ(1, Int(5));
    m_gl.SetGloom(0);
    EXPECT_EQ(0, Int(5));
    // The modelview is still the identity, so the position is stored as given, and its z of 3 can
    // be recognised below.
    const float p[4] = {1, 2, 3, 1};
    m_gl.glLightfv(GL_LIGHT0, GL_POSITION, p);
    // Nine integers make three tangents of three fixed-point components, 12 bytes apart, which is
    // the stride passed next.
    int tangents[9] = {};
    m_gl.BumpMapping(1, 12, tangents);
    EXPECT_EQ(1, Int(3));
    EXPECT_EQ(1, Int(4));
    const auto* tangent = m_gl.getState().getAttribute(6);
    EXPECT_TRUE(tangent->isEnabled());
    EXPECT_EQ(static_cast<unsigned int>(GL_FIXED), tangent->getType());
    EXPECT_EQ(tangents, tangent->getPointer());
    // The bump mapping call takes over the light position set before it, so the light has to be
    // placed first.
    EXPECT_EQ(3.0f, Value<Vector3<float>>(153)[2]);
    EXPECT_TRUE(m_recorder.Calls().empty());
}

}  // namespace
