// Every shader variant the game can reach must compile and link: the four
// keys the match pre-creates and a table of representative fixed-function
// states, each built with the layer's log watched for "ERROR:".
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/OpenGLES20Context.h"
#include "tests/engine/render/EglFixture.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;
using OpenGLES::OpenGLES2::OpenGLESState;

namespace {

// The key words of the stored states: bit list of word 0, then (word, value).
struct StoredKey {
    const char* name;
    // Bit numbers from 0 to 31; a larger one would make the shift in MakeKey undefined.
    std::vector<int> switches;
    // Index and value of the words that are not 0. Index 0 is left to the switches, as an entry
    // for it would overwrite their bits.
    std::vector<std::pair<int, unsigned int>> words;
};

// Expands the short form to a full key. For example, the switches {0, 6, 15, 18} give 0x1 + 0x40 +
// 0x8000 + 0x40000 = 0x48041 in word 0, and words not listed stay 0.
std::vector<unsigned int> MakeKey(const StoredKey& k)
{
    // The length must agree with the 53 words that the stored-key test compares with the cached
    // key.
    std::vector<unsigned int> key(53, 0);
    for (int bit : k.switches)
        key[0] |= 1u << bit;
    for (const auto& w : k.words)
        key[w.first] = w.second;
    return key;
}

std::vector<StoredKey> StoredKeys()
{
    // Shared by the first and the last state.
    std::vector<std::pair<int, unsigned int>> first = {
        {4, 0x1907},  {5, 0x8C00},  {7, 0x2100},  {8, 0x8570},  {10, 0x2100}, {11, 0x0104}, {13, 0x2100},
        {14, 0x2100}, {18, 0x8576}, {19, 0x8578}, {20, 1},      {21, 0x8576}, {25, 0x0300}, {26, 0x0300},
        {27, 0x0300}, {28, 0x0300}, {29, 0x0300}, {30, 0x0300}, {37, 0x8578}, {43, 0x0302}, {44, 0x0303},
        {45, 0x0302}, {46, 0x0302}, {47, 0x0302}, {48, 0x0302}, {52, 0x1101}};
    std::vector<std::pair<int, unsigned int>> post = first;
    // Changes word 4, found by its position: it has to stay the first entry of the list. The last
    // state differs from the first in this word alone, yet must get a variant of its own.
    post[0].second = 0x8C00;
    return {
        {"preAudienceState1", {0, 1, 6, 7, 9, 12, 13, 15, 16, 18}, first},
        {"preAudienceState2",
         {0, 1, 6, 9, 12, 13, 15, 18},
         {{4, 0x1907}, {7, 0x2100}, {10, 0x2100}, {13, 0x2100}, {18, 0x8576}, {25, 0x0300}, {26, 0x0300},
          {27, 0x0300}, {43, 0x0302}, {44, 0x0303}, {45, 0x0302}, {52, 0x1101}}},
        {"preAudienceState3",
         {0, 6, 15, 18},
         {{4, 0x8C01}, {7, 0x2100}, {10, 0x2100}, {13, 0x2100}, {18, 0x8576}, {25, 0x0300}, {26, 0x0300},
          {27, 0x0300}, {43, 0x0302}, {44, 0x0303}, {45, 0x0302}}},
        {"postAudienceState", {0, 1, 6, 7, 9, 12, 13, 15, 16, 18}, post},
    };
}

class ShaderCompile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Compiling needs a real context, so without one the test body is skipped.
        ASSERT_TRUE(gltest::EglContext::Ready());
        // Chosen before a test builds its context object and its variants.
        gltest::UseSourceShaders();
    }

    // Draws nothing with the state that setup leaves, so the variant is built.
    void BuildVariant(const std::string& label, const std::function<void(OpenGLES20Context&)>& setup)
    {
        // A new context object starts with an empty cache, which is what makes the expected count
        // exactly 1 and keeps one row's state out of the next.
        OpenGLES20Context gl;
        // Created after the context object, so it watches the setup and the draw.
        gltest::LogCollector log;
        setup(gl);
        gl.glDrawArrays(GL_TRIANGLES, 0, 0);
        OpenGLESState& state = gl.getState();
        // ASSERT, because the next line dereferences the current variant. It leaves this function
        // but not the loop in the caller, so the remaining rows still run.
        ASSERT_EQ(1, state.getCachedShaderAmount()) << label;
        // GL never uses 0 as the name of a program, so 0 here means that the build failed; the log
        // is printed to show why.
        EXPECT_NE(0u, state.getCurrentVariant()->program->getHandle()) << label << "\n" << log.Joined();
        EXPECT_FALSE(log.Contains("ERROR:")) << label << "\n" << log.Joined();
    }
};

TEST_F(ShaderCompile, StoredMatchKeysBuildWorkingPrograms)
{
    // The four keys share one context object, so the cache grows as they are added.
    OpenGLES20Context gl;
    gltest::LogCollector log;
    for (const StoredKey& k : StoredKeys()) {
        std::vector<unsigned int> key = MakeKey(k);
        // The count must rise by one for each key, which holds only while the stored keys differ
        // from one another.
        const int before = gl.getState().getCachedShaderAmount();
        gl.preCreateProgram(key.data());
        ASSERT_EQ(before + 1, gl.getState().getCachedShaderAmount()) << k.name;
        // The variant just added is expected at the end. The ASSERT above guards this: had nothing
        // been added, back() would be an older variant, or invalid on an empty cache.
        const auto* variant = gl.getState().getCache().back();
        // The key must be stored unaltered, otherwise a draw in the same state would not find the
        // pre-created program.
        EXPECT_EQ(0, std::memcmp(variant->key, key.data(), 53 * sizeof(unsigned int))) << k.name;
        EXPECT_NE(0u, variant->program->getHandle()) << k.name << "\n" << log.Joined();
    }
    EXPECT_FALSE(log.Contains("ERROR:")) << log.Joined();
}

// One row of the table: a label for messages and the calls that produce the state. Several rows
// share a label, so it gives the group and not the exact combination.
struct Feature {
    const char* name;
    std::function<void(OpenGLES20Context&)> apply;
};

// Moves both selectors together: the active unit governs enables, environment and matrices, the
// client unit the coordinate array. Setting one alone would spread a feature over two units.
void Unit(OpenGLES20Context& gl, int unit)
{
    gl.glActiveTexture(GL_TEXTURE0 + unit);
    gl.glClientActiveTexture(GL_TEXTURE0 + unit);
}

void Texture(OpenGLES20Context& gl, int unit, int format, int mode)
{
    Unit(gl, unit);
    // The format is written straight into the state, so no texture image has to be created. That
    // suffices because the draw has no vertices and samples nothing.
    gl.getState().setBoundTextureFormat(format);
    gl.getState().setTextureFormat();
    gl.glEnable(GL_TEXTURE_2D);
    gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode);
}

void Lights(OpenGLES20Context& gl, int count, int hint)
{
    gl.glEnable(GL_LIGHTING);
    gl.glEnableClientState(GL_NORMAL_ARRAY);
    // The light names are consecutive, so adding i to GL_LIGHT0 gives the i-th light.
    for (int i = 0; i < count; ++i)
        gl.glEnable(GL_LIGHT0 + i);
    gl.getState().setLightingHint(hint);
}

TEST_F(ShaderCompile, RepresentativeStatesBuildWorkingPrograms)
{
    // The rows are gathered first and run at the end. Their lambdas capture loop variables by
    // value, because those variables are gone by the time a row runs.
    std::vector<Feature> features;
    // Nothing is enabled, not even the vertex array, which covers the barest shader.
    features.push_back({"default", [](OpenGLES20Context&) {}});
    features.push_back({"arrays", [](OpenGLES20Context& gl) {
                            gl.glEnableClientState(GL_VERTEX_ARRAY);
                            gl.glEnableClientState(GL_COLOR_ARRAY);
                            gl.glEnableClientState(GL_NORMAL_ARRAY);
                        }});
    const int formats[] = {GL_ALPHA, GL_RGB, GL_RGBA, GL_LUMINANCE, GL_LUMINANCE_ALPHA, 0, 0x8C00, 0x8C02};
    const int modes[] = {GL_REPLACE, GL_MODULATE, GL_DECAL, GL_BLEND, GL_ADD, GL_COMBINE};
    // 8 formats by 6 modes give 48 rows. They include a format of 0 and two values outside the
    // five plain GL formats above.
    for (int format : formats)
        for (int mode : modes)
            features.push_back({"texture format/mode", [format, mode](OpenGLES20Context& gl) {
                                    gl.glEnableClientState(GL_VERTEX_ARRAY);
                                    Texture(gl, 0, format, mode);
                                }});
    const int combines[] = {GL_REPLACE, GL_MODULATE, GL_ADD, GL_ADD_SIGNED, GL_INTERPOLATE, GL_SUBTRACT,
                            GL_DOT3_RGB, GL_DOT3_RGBA};
    for (int combine : combines)
        features.push_back({"combiner", [combine](OpenGLES20Context& gl) {
                                for (int unit = 0; unit < 3; ++unit) {
                                    Texture(gl, unit, GL_RGBA, GL_COMBINE);
                                    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, combine);
                                    // GL has no dot product for the alpha combiner, so those two
                                    // rows use GL_MODULATE there.
                                    gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA,
                                                 combine == GL_DOT3_RGB || combine == GL_DOT3_RGBA ? GL_MODULATE
                                                                                                    : combine);
                                    // Each unit reads the texture of the next one: 0 reads 1, 1
                                    // reads 2 and 2 reads 0. A shader must therefore have other
                                    // units' samples at hand, not just its own.
                                    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE0 + (unit + 1) % 3);
                                    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PRIMARY_COLOR);
                                    gl.glTexEnvi(GL_TEXTURE_ENV, GL_SRC2_ALPHA, GL_CONSTANT);
                                    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_ONE_MINUS_SRC_ALPHA);
                                    gl.glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                                }
                                // Done after the loop, which enabled the array: unit 1 keeps its
                                // texture but loses its coordinates while unit 0 still reads from
                                // it.
                                gl.glClientActiveTexture(GL_TEXTURE1);
                                gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                            }});
    const int hints[] = {GL_FASTEST, GL_NICEST, GL_DONT_CARE};
    // Each hint adds eight rows: three light counts, two special lighting cases and three fog
    // modes.
    for (int hint : hints) {
        for (int lights = 1; lights <= 3; ++lights)
            features.push_back({"lighting", [hint, lights](OpenGLES20Context& gl) { Lights(gl, lights, hint); }});
        // Combines options that affect the same lighting code, with a texture and fog on top.
        features.push_back({"lighting all options", [hint](OpenGLES20Context& gl) {
                                Lights(gl, 3, hint);
                                gl.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
                                gl.glEnable(GL_NORMALIZE);
                                gl.glEnable(GL_RESCALE_NORMAL);
                                gl.getState().setLightModelLocalViewer(true);
                                Texture(gl, 0, GL_RGB, GL_MODULATE);
                                gl.glEnable(GL_FOG);
                            }});
        features.push_back({"lighting without normals", [hint](OpenGLES20Context& gl) {
                                Lights(gl, 1, hint);
                                // Lights enables the normal array, so it has to be switched off
                                // afterwards to reach lighting without normals.
                                gl.glDisableClientState(GL_NORMAL_ARRAY);
                            }});
        for (int fogMode : {GL_LINEAR, GL_EXP, GL_EXP2})
            features.push_back({"fog", [hint, fogMode](OpenGLES20Context& gl) {
                                    gl.glEnable(GL_FOG);
                                    gl.glFogf(GL_FOG_MODE, static_cast<float>(fogMode));
                                    gl.glHint(GL_FOG_HINT, hint);
                                }});
    }
    // The eight comparison functions have consecutive values, GL_NEVER being the lowest and
    // GL_ALWAYS the highest.
    for (int func = GL_NEVER; func <= GL_ALWAYS; ++func)
        features.push_back({"alpha test", [func](OpenGLES20Context& gl) {
                                gl.glEnable(GL_ALPHA_TEST);
                                gl.glAlphaFunc(func, 0.5f);
                            }});
    // The six planes together, the most that these rows enable.
    features.push_back({"clip planes", [](OpenGLES20Context& gl) {
                            for (int p = 0; p < 6; ++p)
                                gl.glEnable(GL_CLIP_PLANE0 + p);
                        }});
    // A plane in the middle, so the shader cannot rely on the planes in use starting at 0.
    features.push_back({"one clip plane", [](OpenGLES20Context& gl) { gl.glEnable(GL_CLIP_PLANE3); }});
    features.push_back({"texture matrices", [](OpenGLES20Context& gl) {
                            for (int unit = 0; unit < 3; ++unit) {
                                Texture(gl, unit, GL_RGBA, GL_MODULATE);
                                // Selecting this mode while the unit is active is what marks its
                                // matrix as used; no matrix has to be changed.
                                gl.glMatrixMode(GL_TEXTURE);
                            }
                            gl.glMatrixMode(GL_MODELVIEW);
                        }});
    features.push_back({"texture without coordinates", [](OpenGLES20Context& gl) {
                            Texture(gl, 1, GL_RGBA, GL_MODULATE);
                            // Texture left unit 1 as the client unit, so this removes the
                            // coordinates of that unit.
                            gl.glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                        }});
    features.push_back({"coordinates without texture", [](OpenGLES20Context& gl) {
                            Unit(gl, 2);
                            // The reverse of the row above: the array is there, but texturing is
                            // off.
                            gl.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
                        }});
    features.push_back({"blur on two units", [](OpenGLES20Context& gl) {
                            for (int unit = 0; unit < 2; ++unit) {
                                Texture(gl, unit, GL_RGBA, GL_MODULATE);
                                // The amount goes to the unit that Texture has just made active,
                                // so units 0 and 1 are blurred and unit 2 is not.
                                gl.getState().setTextureEnvBlurAmount(0.01f);
                            }
                        }});
    features.push_back({"gloom", [](OpenGLES20Context& gl) {
                            Texture(gl, 0, GL_RGB, GL_MODULATE);
                            gl.SetGloom(1);
                        }});
    features.push_back({"bump mapping", [](OpenGLES20Context& gl) {
                            gl.glEnableClientState(GL_NORMAL_ARRAY);
                            // A null pointer serves here, as a draw of no vertices reads no array
                            // data.
                            gl.BumpMapping(1, 12, nullptr);
                            Texture(gl, 0, GL_RGB, GL_COMBINE);
                            gl.glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_DOT3_RGB);
                        }});
    // Bump mapping alone, with neither normals nor a texture.
    features.push_back({"bump mapping without normals", [](OpenGLES20Context& gl) { gl.BumpMapping(1, 12, nullptr); }});
    // Combines most of the features above in one shader, where clashes between their code would
    // show. Unit 2 uses the combiner while units 0 and 1 modulate.
    features.push_back({"everything", [](OpenGLES20Context& gl) {
                            gl.glEnableClientState(GL_VERTEX_ARRAY);
                            gl.glEnableClientState(GL_COLOR_ARRAY);
                            Lights(gl, 3, GL_NICEST);
                            gl.glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
                            for (int unit = 0; unit < 3; ++unit)
                                Texture(gl, unit, GL_RGBA, unit == 2 ? GL_COMBINE : GL_MODULATE);
                            gl.glEnable(GL_FOG);
                            gl.glHint(GL_FOG_HINT, GL_NICEST);
                            gl.glEnable(GL_ALPHA_TEST);
                            gl.glAlphaFunc(GL_GREATER, 0.1f);
                            for (int p = 0; p < 6; ++p)
                                gl.glEnable(GL_CLIP_PLANE0 + p);
                            gl.SetGloom(1);
                        }});
    // The rows are independent, so a new one can be added anywhere in the table; a failing row is
    // reported by its label.
    for (const Feature& f : features)
        BuildVariant(f.name, f.apply);
}

}  // namespace
