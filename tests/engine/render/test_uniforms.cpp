// Uniforms, state uniforms and attributes: what they send to GL and when,
// and the files and #define lines state uniforms contribute to a variant.
#include <gtest/gtest.h>

#include "engine/render/ShaderProgram.h"
#include "engine/render/Uniform.h"
#include "tests/engine/render/EglFixture.h"

using namespace OpenGLES;
using namespace OpenGLES::OpenGLES2;

namespace {

// The recorder is declared first so that the fake GL is in place before the program is constructed
// and until after it is destroyed. The program has no shaders and serves only as the argument of
// upload.
struct Fixture {
    gltest::GlRecorder recorder{gltest::GlRecorder::Fake};
    ShaderProgram program{OpenGLESString("test"), nullptr, 0, 0};
};

TEST(Uniforms, SentOnceAfterEachWriteAndEachNewLocation)
{
    Fixture f;
    Uniform<float> u(1.0f);
    u.setLocation(3);
    u.upload(&f.program);
    u.upload(&f.program);
    EXPECT_EQ(1, f.recorder.Count("Uniform1f"));
    // A write marks the uniform as unsent without comparing values, so the count goes to 2. A new
    // location does the same below, because the value sent earlier went to the old location.
    u.setValue(1.0f);  // the same value: still sent again
    u.upload(&f.program);
    EXPECT_EQ(2, f.recorder.Count("Uniform1f"));
    u.setLocation(4);
    u.upload(&f.program);
    EXPECT_EQ(3, f.recorder.Count("Uniform1f"));
    EXPECT_TRUE(u.isUploaded());
}

TEST(Uniforms, EachTypeUsesItsGlCall)
{
    Fixture f;
    Uniform<bool> b(true);
    Uniform<int> i(2);
    Uniform<float> x(0.5f);
    Uniform<Vector3<float>> v3(Vector3<float>(1, 2, 3));
    Uniform<Vector4<float>> v4(Vector4<float>(1, 2, 3, 4));
    Uniform<Matrix3x3<float>> m3;
    Uniform<Matrix4x4<float>> m4;
    // The order of this array is the order of the expected calls. A bool goes out through the
    // integer call, as GL ES has no call for bools.
    UniformBase* all[] = {&b, &i, &x, &v3, &v4, &m3, &m4};
    for (UniformBase* u : all) {
        u->setLocation(1);
        u->upload(&f.program);
    }
    EXPECT_EQ((std::vector<std::string>{"Uniform1i", "Uniform1i", "Uniform1f", "Uniform3fv", "Uniform4fv",
                                        "UniformMatrix3fv", "UniformMatrix4fv"}),
              f.recorder.Calls());
    // A matrix uniform without a value starts as all zeros, not as the identity.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(0.0f, m4.getValue()[n]);
}

TEST(Uniforms, StateUniformsFollowTheirParent)
{
    ShaderFile mainVert(GL_VERTEX_SHADER, "main.vert");
    ShaderFile fogVert(GL_VERTEX_SHADER, "fog.glsl");
    ShaderFile fogFrag(GL_FRAGMENT_SHADER, "fog.glsl");
    UniformState<bool> fog(&mainVert, "FOG_ENABLED");
    UniformState<int> hint(&mainVert, "FOG_HINT", 4354);
    hint.setFather(&fog);
    // Both files have the same name and differ only in their stage, so the checks compare pointers
    // rather than names.
    hint.addAdditionalRequiredShaderFile(4353, &fogVert);
    hint.addAdditionalRequiredShaderFile(4354, &fogFrag);

    // The hint's own value 4354 does have a file, but an off parent suppresses it. getValue gives
    // the effective value, 0, while getDefine ignores the parent.
    EXPECT_TRUE(hint.getAdditionalRequiredShaderFiles().empty()) << "fog is off";
    EXPECT_EQ(0, hint.getValue());
    EXPECT_EQ("#define FOG_HINT 4354\n", hint.getDefine()) << "the define keeps the own value";
    fog.setValue(true);
    EXPECT_EQ(std::vector<ShaderFile*>{&fogFrag}, hint.getAdditionalRequiredShaderFiles());
    EXPECT_EQ(4354, hint.getValue());
    hint.setValue(4353);
    EXPECT_EQ(std::vector<ShaderFile*>{&fogVert}, hint.getAdditionalRequiredShaderFiles());

    // A chain: the grandchild is off while the grandparent is.
    UniformState<bool> lighting(&mainVert, "LIGHTING_ENABLED");
    UniformState<bool> light(&mainVert, "LIGHT0_ENABLED");
    UniformState<int> child(&mainVert, "CHILD", 5);
    light.setFather(&lighting);
    child.setFather(&light);
    // Each getValue asks its parent for the effective value, so an off grandparent reaches down
    // the chain. Turning lighting on later makes the child read 5 without any write to the child.
    light.setValue(true);
    EXPECT_FALSE(light.getValue());
    EXPECT_EQ("#define LIGHT0_ENABLED 1\n", light.getDefine());
    EXPECT_EQ(0, child.getValue());
    lighting.setValue(true);
    EXPECT_EQ(5, child.getValue());

    // A switch's files are keyed by 1.
    UniformState<bool> alpha(&mainVert, "ALPHA_TEST_ENABLED");
    alpha.addAdditionalRequiredShaderFile(1, &fogFrag);
    EXPECT_TRUE(alpha.getAdditionalRequiredShaderFiles().empty());
    alpha.setValue(true);
    EXPECT_EQ(1u, alpha.getAdditionalRequiredShaderFiles().size());
    EXPECT_EQ("#define ALPHA_TEST_ENABLED 1\n", alpha.getDefine());
    // The file given to the constructor receives the #define line; files added later are only
    // pulled into the variant.
    EXPECT_EQ(std::vector<ShaderFile*>{&mainVert}, alpha.getDefineFiles());
}

TEST(Uniforms, StateUniformSendsItsOwnValue)
{
    Fixture f;
    ShaderFile file(GL_VERTEX_SHADER, "main.vert");
    UniformState<bool> parent(&file, "P");
    UniformState<int> mode(&file, "M", 7);
    mode.setFather(&parent);
    mode.setLocation(2);
    // The parent is off, so getValue would give 0, but the upload is not held back by that.
    mode.upload(&f.program);
    EXPECT_EQ(1, f.recorder.Count("Uniform1i"));
}

TEST(Uniforms, AttributesEnableEveryUploadAndSendPointersOnce)
{
    Fixture f;
    Attribute a;
    EXPECT_EQ(-1, a.getLocation());
    a.setLocation(2);
    // The stride of 12 is three floats of 4 bytes each, which means tightly packed vertices.
    a.setValues(3, GL_FLOAT, 12, &a);
    a.upload(&f.program);
    EXPECT_EQ((std::vector<std::string>{"DisableVertexAttribArray"}), f.recorder.Calls())
        << "disabled: no pointer";
    f.recorder.Clear();
    // The pointer set while the attribute was disabled is still waiting, so the first enabled
    // upload sends it and the second only enables the array.
    a.setEnabled(true);
    a.upload(&f.program);
    a.upload(&f.program);
    EXPECT_EQ((std::vector<std::string>{"EnableVertexAttribArray", "VertexAttribPointer",
                                        "EnableVertexAttribArray"}),
              f.recorder.Calls());
    f.recorder.Clear();
    a.setLocation(3);  // the mark stays
    // Unlike a uniform, an attribute does not send again after a new location, nor after
    // setPointer. Only setValues makes the next upload send the pointer.
    a.setPointer(nullptr);
    a.upload(&f.program);
    EXPECT_EQ(0, f.recorder.Count("VertexAttribPointer"));
    a.setValues(2, GL_SHORT, 0, nullptr);
    // Without normalization a short of 100 arrives in the shader as 100.0 and is not scaled into
    // the range from -1 to 1.
    EXPECT_EQ(0, a.getNormalized());
    a.upload(&f.program);
    EXPECT_EQ(1, f.recorder.Count("VertexAttribPointer"));
}

}  // namespace
