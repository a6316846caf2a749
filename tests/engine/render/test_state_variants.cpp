// The fixed-function state as shader variants: the key, which files and
// #define lines a variant gets, when variants are built and reused, and the
// pre-creation of variants from stored keys. GL is faked; the texts handed
// to glShaderSource are captured.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "tests/engine/render/EglFixture.h"

using namespace OpenGLES;
using namespace OpenGLES::OpenGLES2;

namespace {

// Texts of every glShaderSource call, one entry per call (strings joined).
std::vector<std::vector<std::string>>& Sources()
{
    // This static outlives every test, so texts left by one test would still be there in the next.
    // SetUp clears it for that reason.
    static std::vector<std::vector<std::string>> sources;
    return sources;
}

// Each test gets a new fixture object, and with it a new context with an empty variant cache.
// Tests can therefore count cached variants from zero and index the captured texts from the start.
class Variants : public ::testing::Test {
protected:
    void SetUp() override
    {
        gltest::UseSourceShaders();
        Sources().clear();
        // SetUp runs after the members are constructed, so this replaces the entry the recorder
        // has put in place. The lambda captures nothing and reaches the texts through Sources()
        // instead of through the fixture. The lengths are ignored because each string is read up
        // to its terminating zero. A variant adds two entries, vertex first: the first variant has
        // 0 and 1, the second 2 and 3.
        g_glFunctions.ShaderSource = [](GLuint, GLsizei count, const GLchar* const* texts, const GLint*) {
            std::vector<std::string> call;
            for (GLsizei i = 0; i < count; ++i)
                call.push_back(texts[i]);
            Sources().push_back(call);
        };
    }

    std::vector<std::string> FileNames(std::vector<ShaderSource*>& list)
    {
        std::vector<std::string> names;
        for (ShaderSource* s : list)
            names.push_back(s->getFile()->GetName());
        return names;
    }

    // Files of the variant the current state would get.
    void Files(std::vector<std::string>& vertex, std::vector<std::string>& fragment)
    {
        // The state fills these lists with objects that the caller has to delete. FileNames copies
        // the names into strings first, so the deletes below leave nothing dangling.
        std::vector<ShaderSource*> v, f;
        m_gl.getState().addRequiredShaderSources(v, f);
        vertex = FileNames(v);
        fragment = FileNames(f);
        for (ShaderSource* s : v)
            delete s;
        for (ShaderSource* s : f)
            delete s;
    }

    std::vector<unsigned int> Key()
    {
        // A key is 53 words, with 52 as the last index. computeKey gets a bare pointer and no
        // length, so the buffer has to have its full size beforehand.
        std::vector<unsigned int> key(53);
        m_gl.getState().computeKey(key.data());
        return key;
    }

    // Zero vertices are enough: the call still selects or builds the variant for the current state
    // and goes on to GL.
    void Draw() { m_gl.glDrawArrays(GL_TRIANGLES, 0, 0); }

    // Members are constructed in this order and destroyed in reverse. The fake GL and the log
    // collector are thus in place before the context starts and are still there while it is torn
    // down.
    gltest::GlRecorder m_recorder{gltest::GlRecorder::Fake};
    gltest::LogCollector m_log;
    OpenGLES20Context m_gl;
};

TEST_F(Variants, DefaultStateBuildsFromTheTwoMainFiles)
{
    std::vector<std::string> vertex, fragment;
    Files(vertex, fragment);
    EXPECT_EQ(std::vector<std::string>{"main.vert"}, vertex);
    EXPECT_EQ(std::vector<std::string>{"main.frag"}, fragment);
    Draw();
    ASSERT_EQ(1, m_gl.getState().getCachedShaderAmount());
    EXPECT_EQ("Optimized Shader 1", m_gl.getState().getCurrentVariant()->program->getName());
    ASSERT_EQ(2u, Sources().size());
    EXPECT_EQ(1u, Sources()[0].size());
    // A find result of 0 means the text begins with these lines. Switches that are off are written
    // with the value 0 rather than left out.
    EXPECT_EQ(0u, Sources()[0][0].find("#define POSITION_ENABLED 0\n#define NORMAL_ENABLED 0\n"));
    EXPECT_NE(std::string::npos, Sources()[0][0].find("#define NON_DIRECTIONAL_LIGHT_ENABLED 0\n"));
    EXPECT_EQ(0u, Sources()[1][0].find("#define LIGHTING_ENABLED 0\n#define TEXTURE0_ENABLED 0\n"));
    EXPECT_TRUE(m_log.All().empty()) << m_log.Joined();
}

TEST_F(Variants, FileListsFollowTheState)
{
    std::vector<std::string> vertex, fragment;
    m_gl.glEnable(GL_LIGHTING);
    Files(vertex, fragment);
    EXPECT_EQ((std::vector<std::string>{"main.vert", "lighting.vert", "lightingPerVertex.vert"}), vertex);
    EXPECT_EQ((std::vector<std::string>{"main.frag", "lighting.frag"}), fragment);
    // The nicest hint swaps the per-vertex file for the per-fragment one in the vertex list, and
    // also adds a file to the fragment list.
    m_gl.getState().setLightingHint(GL_NICEST);
    Files(vertex, fragment);
    EXPECT_EQ((std::vector<std::string>{"main.vert", "lighting.vert", "lightingPerFragment.vert"}), vertex);
    EXPECT_EQ((std::vector<std::string>{"main.frag", "lighting.frag", "lightingPerFragment.frag"}), fragment);
    // The hint stays at GL_NICEST from here on, but with lighting off it brings in no file, so the
    // lists below hold no lighting files.
    m_gl.glDisable(GL_LIGHTING);

    m_gl.glEnable(GL_TEXTURE_2D);
    Files(vertex, fragment);
    EXPECT_EQ((std::vector<std::string>{"main.frag", "texture.frag", "texture0.frag"}), fragment);

    // The client active unit is separate from the one glActiveTexture selects. Here unit 2 gets
    // coordinates while unit 0 is the one that samples, so the vertex list names texture2.vert and
    // the fragment list texture0.frag.
    m_gl.glClientActiveTexture(GL_TEXTURE2);
    m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    m_gl.glEnable(GL_CLIP_PLANE4);
    m_gl.glEnable(GL_CLIP_PLANE1);
    m_gl.glEnable(GL_ALPHA_TEST);
    m_gl.glEnable(GL_FOG);
    Files(vertex, fragment);
    // Shared files appear once: two clip planes are on, yet clipPlane.vert is listed a single
    // time. The order does not follow the calls either, since alphaTest.frag comes before
    // clipPlane.frag although the planes were enabled first.
    EXPECT_EQ((std::vector<std::string>{"main.vert", "texture.vert", "texture2.vert", "clipPlane.vert", "fog.glsl"}),
              vertex);
    EXPECT_EQ((std::vector<std::string>{"main.frag", "texture.frag", "texture0.frag", "alphaTest.frag",
                                        "clipPlane.frag"}),
              fragment);
    // The fog hint decides which stage computes the fog. The same file name moves from the end of
    // the vertex list to the end of the fragment list.
    m_gl.glHint(GL_FOG_HINT, GL_NICEST);
    Files(vertex, fragment);
    EXPECT_EQ("clipPlane.vert", vertex.back());
    EXPECT_EQ("fog.glsl", fragment.back());
}

TEST_F(Variants, KeyHoldsEffectiveValues)
{
    m_gl.glEnable(GL_FOG);
    m_gl.glEnableClientState(GL_VERTEX_ARRAY);
    m_gl.glEnableClientState(GL_NORMAL_ARRAY);  // counts only with lighting
    m_gl.glActiveTexture(GL_TEXTURE1);
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);  // unit 1 is off
    std::vector<unsigned int> key = Key();
    // Word 0 packs the switches as bits. Bit 0 is the vertex array and bit 21 the fog, giving
    // 2097153. The enabled normal array adds no bit because lighting, which it depends on, is off.
    EXPECT_EQ((1u << 0) | (1u << 21), key[0]);
    EXPECT_EQ(static_cast<unsigned int>(GL_EXP), key[1]) << "FOG_MODE";
    EXPECT_EQ(static_cast<unsigned int>(GL_FASTEST), key[2]) << "FOG_HINT";
    EXPECT_EQ(0u, key[3]) << "ALPHA_FUNC while the alpha test is off";
    EXPECT_EQ(0u, key[8]) << "unit 1's mode while unit 1 is off";
    // Unit 1 is still the active one, so this turns on unit 1. The GL_ADD set earlier now shows up
    // in word 8: an off unit hides its mode from the key but does not lose it.
    m_gl.glEnable(GL_TEXTURE_2D);
    key = Key();
    EXPECT_EQ(static_cast<unsigned int>(GL_ADD), key[8]);
    EXPECT_EQ(static_cast<unsigned int>(GL_RGBA), key[5]) << "TEXTURE1_FORMAT default";
    EXPECT_EQ(1u, key[16 + 3]) << "unit 1's first RGB source is its own texture";
    EXPECT_EQ(0u, key[52]) << "LIGHTING_HINT while lighting is off";
}

TEST_F(Variants, VariantsAreBuiltOncePerKey)
{
    Draw();
    // Only the recorder is emptied here; the cache and the current program remain. A draw with an
    // unchanged key must neither link nor bind.
    m_recorder.Clear();
    Draw();
    EXPECT_EQ(0, m_recorder.Count("LinkProgram"));
    EXPECT_EQ(0, m_recorder.Count("UseProgram"));

    // Values that are not part of the key never build a variant.
    const float colour[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    m_gl.glLightfv(GL_LIGHT0, GL_DIFFUSE, colour);
    m_gl.glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
    m_gl.glTranslatef(1, 2, 3);
    m_gl.glFogf(GL_FOG_DENSITY, 3.0f);
    Draw();
    EXPECT_EQ(1, m_gl.getState().getCachedShaderAmount());

    // Switching a texture unit or its mode does.
    m_gl.glEnable(GL_TEXTURE_2D);
    Draw();
    EXPECT_EQ(2, m_gl.getState().getCachedShaderAmount());
    m_gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    Draw();
    EXPECT_EQ(3, m_gl.getState().getCachedShaderAmount());
    // Programs are numbered in the order they are built, starting at 1, so the third variant
    // carries the number 3.
    EXPECT_EQ("Optimized Shader 3", m_gl.getState().getCurrentVariant()->program->getName());
    // The mode is still GL_REPLACE, but an off unit contributes nothing to the key. The key
    // therefore equals the very first one, and the draw binds cache entry 0 without linking.
    m_gl.glDisable(GL_TEXTURE_2D);
    m_recorder.Clear();
    Draw();
    EXPECT_EQ(3, m_gl.getState().getCachedShaderAmount());
    EXPECT_EQ(0, m_recorder.Count("LinkProgram"));
    EXPECT_EQ(1, m_recorder.Count("UseProgram")) << "back to the first variant";
    EXPECT_EQ(m_gl.getState().getCache()[0], m_gl.getState().getCurrentVariant());
}

TEST_F(Variants, SwitchesUnderAnOffParentShareTheKeyAndKeepTheFirstDefines)
{
    // Lighting is off, so this switch leaves the key alone even though its own value is now 1. The
    // variant built here must also serve the state after the light is disabled.
    m_gl.glEnable(GL_LIGHT1);
    Draw();
    m_gl.glDisable(GL_LIGHT1);
    // The variant stores its key as a plain array, so its 53 words are copied into a vector to be
    // compared by value.
    EXPECT_EQ(Key(), std::vector<unsigned int>(m_gl.getState().getCurrentVariant()->key,
                                               m_gl.getState().getCurrentVariant()->key + 53));
    Draw();
    EXPECT_EQ(1, m_gl.getState().getCachedShaderAmount());
    ASSERT_EQ(2u, Sources().size()) << "one vertex and one fragment text, built once";
    EXPECT_EQ(std::string::npos, Sources()[0][0].find("LIGHT1_ENABLED")) << "lighting.vert is not in the variant";
}

TEST_F(Variants, DefinesGoToTheirFilesInNumberOrder)
{
    m_gl.glEnable(GL_TEXTURE_2D);
    m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    m_gl.SetGloom(1);
    m_gl.glEnable(GL_LIGHTING);
    m_gl.glEnable(GL_LIGHT0);
    // The fourth component makes a light positional when it is not zero; with zero, the first
    // three give a direction.
    const float positional[4] = {1, 2, 3, 1};
    m_gl.glLightfv(GL_LIGHT0, GL_POSITION, positional);
    Draw();
    ASSERT_EQ(2u, Sources().size());
    const std::vector<std::string>& vertex = Sources()[0];
    const std::vector<std::string>& fragment = Sources()[1];
    // The checks below pick files by index, so a changed file list has to stop the test here.
    ASSERT_EQ(5u, vertex.size());  // main, texture, texture0, lighting, lightingPerVertex
    const std::string& main = vertex[0];
    EXPECT_EQ(0u, main.find("#define POSITION_ENABLED 0\n"));
    // The offsets of two lines are compared to prove their order. If the first line were missing,
    // find would return npos, the largest possible value, and the check would fail.
    EXPECT_LT(main.find("#define TEXCOORD0_ENABLED 1\n"), main.find("#define LIGHTING_ENABLED 1\n"));
    EXPECT_LT(main.find("#define LIGHTING_HINT 4353\n"), main.find("#define NON_DIRECTIONAL_LIGHT_ENABLED 1\n"));
    EXPECT_LT(main.find("#define NON_DIRECTIONAL_LIGHT_ENABLED 1\n"), main.find("void main()"));
    EXPECT_EQ(0u, vertex[1].find("#define TEXTURE0_MATRIX_ENABLED 0\n#define TEXTURE1_MATRIX_ENABLED 0\n"));
    EXPECT_EQ(0u, vertex[3].find("#define LIGHT_MODEL_TWO_SIDE_ENABLED 0\n#define LIGHT0_ENABLED 1\n"));
    // texture0.frag: gloom, its coordinate switch, then its modes.
    const std::string& texture0 = fragment.back();
    // Values are written in decimal: 6408 is GL_RGBA and 8448 is GL_MODULATE. The last fragment
    // text is texture0.frag because the fragment list puts lighting before the textures, while the
    // vertex list does the opposite.
    EXPECT_EQ(0u, texture0.find("#define GLOOM_ENABLE 1\n#define TEXCOORD0_ENABLED 1\n"
                                "#define TEXTURE0_FORMAT 6408\n#define TEXTURE0_ENV_MODE 8448\n"));
    EXPECT_NE(std::string::npos, texture0.find("#define TEXTURE0_ENV_OPERAND2_ALPHA 770\n"));
    EXPECT_EQ(std::string::npos, texture0.find("TEXTURE1_FORMAT"));
}

TEST_F(Variants, PreCreationBuildsTheKeysVariantAndRestoresTheState)
{
    // The alpha test is absent from the key used below. Any current state leaking into the new
    // variant would then show as ALPHA_TEST_ENABLED 1 in its text.
    m_gl.glEnable(GL_ALPHA_TEST);
    Draw();
    StateShaderProgram* current = m_gl.getState().getCurrentVariant();
    const std::vector<unsigned int> before = Key();
    m_recorder.Clear();
    Sources().clear();

    // Lighting with lights 0 and 1, texture unit 0 in GL_RGB: a key whose
    // values no call has set.
    std::vector<unsigned int> key(53, 0);
    // The set bits add up to 307779. Words 4 and 7 are unit 0's format and mode, each one word
    // before unit 1's in words 5 and 8. All words not set here stay 0.
    key[0] = (1u << 0) | (1u << 1) | (1u << 6) | (1u << 9) | (1u << 12) | (1u << 13) | (1u << 15) | (1u << 18);
    key[4] = GL_RGB;
    key[7] = GL_MODULATE;
    key[52] = GL_FASTEST;
    m_gl.preCreateProgram(key.data());
    EXPECT_EQ(2, m_gl.getState().getCachedShaderAmount());
    EXPECT_EQ(current, m_gl.getState().getCurrentVariant());
    EXPECT_EQ(0, m_recorder.Count("UseProgram")) << "nothing is bound";
    EXPECT_EQ(0, m_recorder.CountPrefix("Uniform")) << "nothing is uploaded";
    EXPECT_EQ(before, Key()) << "the state is as it was";
    // New variants go to the end of the cache. The stored key has to match the given one word for
    // word, or a later lookup with that key would build the variant again.
    EXPECT_EQ(0, std::memcmp(key.data(), m_gl.getState().getCache().back()->key, 53 * sizeof(unsigned int)));

    // The variant was built from the key's values.
    ASSERT_EQ(2u, Sources().size());
    const std::vector<std::string>& vertex = Sources()[0];
    ASSERT_EQ(5u, vertex.size());
    EXPECT_NE(std::string::npos, vertex[0].find("#define LIGHTING_ENABLED 1\n"));
    EXPECT_NE(std::string::npos, vertex[3].find("#define LIGHT1_ENABLED 1\n"));
    EXPECT_NE(std::string::npos, Sources()[1].back().find("#define TEXTURE0_FORMAT 6407\n"));
    for (const std::string& text : Sources()[1])
        EXPECT_EQ(std::string::npos, text.find("ALPHA_TEST_ENABLED 1")) << "not the current state's";

    // The same key again changes nothing; drawing the key's state reuses it.
    m_recorder.Clear();
    m_gl.preCreateProgram(key.data());
    EXPECT_EQ(2, m_gl.getState().getCachedShaderAmount());
    // A key that is already cached causes no GL call of any kind, not even a bind.
    EXPECT_TRUE(m_recorder.Calls().empty());
    EXPECT_TRUE(m_log.All().empty()) << m_log.Joined();
}

// The texture blur's four extra texel reads are compiled only into the
// variants that blur: a texture unit without a blur samples one texel, and a
// blur on a unit that is off changes nothing.
TEST_F(Variants, OnlyAVariantThatBlursSamplesTheExtraTexels)
{
    // Joining the strings of one call lets the searches below work without knowing which file
    // carries the line.
    auto fragmentText = [](size_t call) {
        std::string all;
        for (const std::string& text : Sources()[call])
            all += text;
        return all;
    };
    m_gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    m_gl.glActiveTexture(GL_TEXTURE1);
    // The blur amount goes to the active unit, so the active unit has to be set before each
    // change.
    m_gl.getState().setTextureEnvBlurAmount(0.25f);  // unit 1 stays off
    m_gl.glActiveTexture(GL_TEXTURE0);
    m_gl.glEnable(GL_TEXTURE_2D);
    Draw();
    ASSERT_EQ(2u, Sources().size());
    const std::string plain = fragmentText(1);
    EXPECT_NE(std::string::npos, plain.find("#define TEXTURE_BLUR_ENABLED 0\n")) << plain;
    // Bit 31 of word 0 says whether a unit that is on blurs. Shifting by 31 drops the other
    // switches and leaves 0 or 1.
    EXPECT_EQ(0u, Key()[0] >> 31);

    m_gl.getState().setTextureEnvBlurAmount(0.125f);  // unit 0, which is on
    Draw();
    ASSERT_EQ(2, m_gl.getState().getCachedShaderAmount()) << "a blur is a variant of its own";
    ASSERT_EQ(4u, Sources().size());
    const std::string blurred = fragmentText(3);
    EXPECT_NE(std::string::npos, blurred.find("#define TEXTURE_BLUR_ENABLED 1\n"));
    EXPECT_EQ(1u, Key()[0] >> 31);

    m_gl.getState().setTextureEnvBlurAmount(0.0f);
    m_recorder.Clear();
    Draw();
    EXPECT_EQ(2, m_gl.getState().getCachedShaderAmount());
    EXPECT_EQ(m_gl.getState().getCache()[0], m_gl.getState().getCurrentVariant()) << "back to the plain variant";
    EXPECT_EQ(0, m_recorder.Count("LinkProgram"));
    // The plain text still contains the blur code, but inside an #if that is 0 there. The run-time
    // test of the amount sits within that block, so the plain variant does not even compile the
    // test.
    EXPECT_NE(std::string::npos, plain.find("#if TEXTURE_BLUR_ENABLED\n    if (u_texture0EnvBlurAmount"));
}

// Whether a light is positional reaches the vertex shader as a #define, so
// it is part of the key: a variant built for directional lights is never
// reused for a positional one, and the other way round.
TEST_F(Variants, PositionalAndDirectionalLightsGetTheirOwnVariants)
{
    const float directional[4] = {0, 1, 0, 0};
    const float positional[4] = {1, 2, 3, 1};
    m_gl.glEnable(GL_LIGHTING);
    m_gl.glEnable(GL_LIGHT1);
    m_gl.glLightfv(GL_LIGHT1, GL_POSITION, directional);
    Draw();
    ASSERT_EQ(2u, Sources().size());
    EXPECT_NE(std::string::npos, Sources()[0][0].find("#define NON_DIRECTIONAL_LIGHT_ENABLED 0\n"));
    StateShaderProgram* forDirectional = m_gl.getState().getCurrentVariant();

    // Light 1's position, whether light 2 is on and positional, and whether
    // the positional variant is expected.
    struct Case {
        // One positional light is enough: in the third row light 1 is directional and light 2
        // alone makes the result true. The second row returns to a directional light and must find
        // the variant built before the loop.
        const float* light1;
        bool light2Positional;
        bool expectPositional;
    } cases[] = {
        {positional, false, true}, {directional, false, false}, {directional, true, true}, {positional, true, true},
    };
    StateShaderProgram* forPositional = nullptr;
    for (const Case& c : cases) {
        m_gl.glLightfv(GL_LIGHT1, GL_POSITION, c.light1);
        if (c.light2Positional) {
            m_gl.glEnable(GL_LIGHT2);
            m_gl.glLightfv(GL_LIGHT2, GL_POSITION, positional);
        } else {
            m_gl.glDisable(GL_LIGHT2);
        }
        Draw();
        StateShaderProgram* used = m_gl.getState().getCurrentVariant();
        if (!c.expectPositional) {
            EXPECT_EQ(forDirectional, used);
        } else {
            EXPECT_NE(forDirectional, used) << "a directional variant serves a positional light";
            // Rows with light 2 on have a different switch bit and so another variant; only a row
            // with light 2 off is remembered.
            if (!forPositional && !c.light2Positional)
                forPositional = used;
        }
        EXPECT_EQ(c.expectPositional, m_gl.getState().anyPositionalLight());
        // Bit 31 of word 52 marks a positional light and shares the word with the lighting hint,
        // which fits in the low bits. With GL_FASTEST, 4353, the whole word is 2147488001.
        EXPECT_EQ(c.expectPositional ? 1u : 0u, Key()[52] >> 31);
    }
    ASSERT_NE(nullptr, forPositional);
    // The positional variant was compiled with the line that says so.
    bool sawPositionalText = false;
    for (const std::vector<std::string>& call : Sources())
        sawPositionalText |= call[0].find("#define NON_DIRECTIONAL_LIGHT_ENABLED 1\n") != std::string::npos;
    EXPECT_TRUE(sawPositionalText);

    // With lighting off the positions do not count.
    m_gl.glDisable(GL_LIGHTING);
    EXPECT_FALSE(m_gl.getState().anyPositionalLight());
    EXPECT_EQ(0u, Key()[52]);
}

// A stored key that asks for a positional light builds a variant that says
// so, with the lighting hint's own value in its #define line.
TEST_F(Variants, PreCreatedKeyCarriesThePositionalLight)
{
    std::vector<unsigned int> key(53, 0);
    // These four bits, 4611 in all, stand for the vertex array, the normal array, lighting and
    // light 0, the same switches that are turned on below before drawing.
    key[0] = (1u << 0) | (1u << 1) | (1u << 9) | (1u << 12);
    key[52] = GL_FASTEST | (1u << 31);
    m_gl.preCreateProgram(key.data());
    ASSERT_EQ(1, m_gl.getState().getCachedShaderAmount());
    ASSERT_EQ(2u, Sources().size());
    const std::string& main = Sources()[0][0];
    EXPECT_NE(std::string::npos, main.find("#define NON_DIRECTIONAL_LIGHT_ENABLED 1\n")) << main;
    // The marker bit must be removed before the hint is written out: the line has to say 4353, not
    // 2147488001.
    EXPECT_NE(std::string::npos, main.find("#define LIGHTING_HINT 4353\n")) << main;
    EXPECT_EQ(0, std::memcmp(key.data(), m_gl.getState().getCache().back()->key, 53 * sizeof(unsigned int)));

    // Drawing that state with a positional light reuses it; a directional
    // light builds another.
    const float positional[4] = {1, 2, 3, 1};
    const float directional[4] = {0, 0, 1, 0};
    m_gl.glEnableClientState(GL_VERTEX_ARRAY);
    m_gl.glEnableClientState(GL_NORMAL_ARRAY);
    m_gl.glEnable(GL_LIGHTING);
    m_gl.glEnable(GL_LIGHT0);
    m_gl.glLightfv(GL_LIGHT0, GL_POSITION, positional);
    Draw();
    EXPECT_EQ(1, m_gl.getState().getCachedShaderAmount()) << ::testing::PrintToString(Key());
    m_gl.glLightfv(GL_LIGHT0, GL_POSITION, directional);
    Draw();
    EXPECT_EQ(2, m_gl.getState().getCachedShaderAmount());
    // Entries 0 and 1 belong to the pre-created variant, so entry 2 is the vertex text of the
    // directional one.
    EXPECT_NE(std::string::npos, Sources()[2][0].find("#define NON_DIRECTIONAL_LIGHT_ENABLED 0\n"));
}

TEST_F(Variants, FailedBuildsAreCachedAsProgramZeroAndReported)
{
    m_recorder.SetFakeStatus(0);  // every compile and link fails
    Draw();
    ASSERT_EQ(1, m_gl.getState().getCachedShaderAmount());
    EXPECT_EQ(0u, m_gl.getState().getCurrentVariant()->program->getHandle());
    m_recorder.Clear();
    // The failed variant stays cached under its key. A broken shader thus costs one build attempt
    // instead of one for every draw.
    Draw();
    EXPECT_EQ(0, m_recorder.Count("LinkProgram")) << "never rebuilt";
    EXPECT_EQ(1, m_recorder.Count("DrawArrays")) << "the draw still reaches GL";
}

TEST_F(Variants, MissingShaderFileIsReportedAndLeavesAnEmptyText)
{
    // The context already exists at this point, yet the new path takes effect: shader files are
    // opened when a variant is built, not when the context is created.
    std::snprintf(g_moudlePath, sizeof(g_moudlePath), "/nonexistent/");
    Draw();
    EXPECT_TRUE(m_log.Contains("ERROR: Cannot open file main.vert")) << m_log.Joined();
    EXPECT_TRUE(m_log.Contains("ERROR: Cannot open file main.frag")) << m_log.Joined();
    ASSERT_EQ(2u, Sources().size());
    EXPECT_EQ("", Sources()[0][0]) << "the defines go with the missing text";
}

}  // namespace
