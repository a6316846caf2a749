// Shader files, sources, shaders and programs on a real ES 2.0 context.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ShaderProgram.h"
#include "engine/render/UniformNames.h"
#include "tests/engine/render/EglFixture.h"

using namespace OpenGLES;
using namespace OpenGLES::OpenGLES2;

namespace {

// Each test gets its own temporary directory with a shaders folder, and g_moudlePath is pointed at
// it so that a ShaderFile can be opened by its bare name. Write puts the GLSL text there. The
// tests then build upward from ShaderFile to ShaderSource to Shader to ShaderProgram, checking the
// joined text, the active names and the messages gathered in m_log. The last two tests do without
// the fixture: one checks the uniform and attribute name tables, the other compares generated
// shader files with their sources byte by byte.
class ShaderFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gltest::EglContext::Ready());
        const char* tmp = std::getenv("TOLVANE_TEST_TMP");
        std::string base = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/render_shaders_XXXXXX";
        // mkdtemp writes the final name over the XXXXXX in place, so it needs a writable buffer
        // with its own terminating zero.
        std::vector<char> path(base.begin(), base.end());
        path.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(path.data()));
        m_root = std::string(path.data()) + "/";
        ASSERT_EQ(0, mkdir((m_root + "shaders").c_str(), 0755));
        std::snprintf(g_moudlePath, sizeof(g_moudlePath), "%s", m_root.c_str());
    }
    void TearDown() override
    {
        // rmdir removes only empty directories, so the files go first, then the shaders folder,
        // then the root.
        for (const std::string& f : m_files)
            std::remove(f.c_str());
        rmdir((m_root + "shaders").c_str());
        rmdir(m_root.c_str());
    }
    void Write(const std::string& name, const std::string& text)
    {
        std::string path = m_root + "shaders/" + name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before a test opens it. Binary mode and the string's own length keep zero bytes
        // and line ends intact.
        std::ofstream(path, std::ios::binary) << text;
        m_files.push_back(path);
    }

    std::string m_root;
    std::vector<std::string> m_files;
    gltest::LogCollector m_log;
};

TEST_F(ShaderFiles, SourcesPutTheirDefinesInFrontOfTheFile)
{
    Write("one.vert", "void f() {}\n");
    Write("empty.vert", "");
    // The explicit length 7 keeps the zero byte and the "def" behind it; without it the string
    // would end at "abc".
    Write("zero.vert", std::string("abc\0def", 7));
    ShaderFile one(GL_VERTEX_SHADER, "one.vert");
    ShaderFile empty(GL_VERTEX_SHADER, "empty.vert");
    ShaderFile zero(GL_VERTEX_SHADER, "zero.vert");
    ShaderFile missing(GL_VERTEX_SHADER, "missing.vert");

    ShaderSource a(&one);
    a.appendAdditionalSource("#define X 1\n");
    EXPECT_EQ("#define X 1\nvoid f() {}\n", a.getSource());
    // The source was already expanded by getSource above, so this checks that a later define still
    // takes effect: it lands after X and before the file's text.
    a.appendAdditionalSource("#define Y 2\n");  // expands again
    EXPECT_EQ("#define X 1\n#define Y 2\nvoid f() {}\n", a.getSource());
    ShaderSource b(&empty, "#define ONLY 1\n");
    EXPECT_EQ("#define ONLY 1\n", b.getSource());
    ShaderSource c(&zero);
    EXPECT_EQ("abc", c.getSource()) << "the text ends at its first zero byte";
    // The missing file's object already exists here, so this also shows that constructing it logs
    // nothing; the error comes only when d is expanded.
    EXPECT_TRUE(m_log.All().empty());

    ShaderSource d(&missing, "#define Z 1\n");
    EXPECT_EQ(0, d.expandSource());
    // A failed expansion leaves no text at all, not even the define given to the constructor.
    EXPECT_EQ("", d.getSource());
    EXPECT_TRUE(m_log.Contains("ERROR: Cannot open file missing.vert"));
}

TEST_F(ShaderFiles, OversizedFileIsRefused)
{
    // One byte above the limit, the smallest size that must be refused.
    Write("huge.vert", std::string(static_cast<size_t>(ShaderFile::kMaxFileSize) + 1, ' '));
    Write("big.vert", std::string(40000, ' ') + "x");  // over the old 16 KiB limit, still fine
    ShaderFile huge(GL_VERTEX_SHADER, "huge.vert");
    ShaderFile big(GL_VERTEX_SHADER, "big.vert");
    ShaderSource h(&huge);
    EXPECT_EQ(0, h.expandSource());
    EXPECT_TRUE(m_log.Contains("ERROR: Cannot read file huge.vert"));
    ShaderSource g(&big);
    // 40000 spaces plus the final x: the exact size shows that nothing was cut off.
    EXPECT_EQ(40001u, g.getSource().size());
}

TEST_F(ShaderFiles, ProgramMapsActiveNamesToStateNumbers)
{
    Write("a.vert", "attribute vec4 a_position;\nattribute vec4 a_texCoord2;\nvarying vec4 v_t;\n");
    Write("b.vert", "uniform mat4 u_modelViewProjectionMatrix;\n");
    // This part uses names declared in a.vert and b.vert, so the stage compiles only when the
    // three texts are joined in the order of the vector.
    Write("c.vert", "void main() { v_t = a_texCoord2; gl_Position = u_modelViewProjectionMatrix * a_position; }\n");
    Write("b.frag", "precision mediump float;\nvarying vec4 v_t;\nuniform sampler2D u_texture1Sampler;\n"
                    "void main() { gl_FragColor = texture2D(u_texture1Sampler, v_t.xy); }\n");
    ShaderFile av(GL_VERTEX_SHADER, "a.vert"), bv(GL_VERTEX_SHADER, "b.vert"), cv(GL_VERTEX_SHADER, "c.vert");
    ShaderFile bf(GL_FRAGMENT_SHADER, "b.frag");
    std::vector<ShaderSource*> vertex = {new ShaderSource(&av), new ShaderSource(&bv), new ShaderSource(&cv)};
    std::vector<ShaderSource*> fragment = {new ShaderSource(&bf)};

    std::vector<std::string> handed;
    {
        // Declared before the program, the recorder is destroyed after it and so is still in place
        // while the program is torn down.
        gltest::GlRecorder recorder(gltest::GlRecorder::Forward);
        ShaderProgram program(OpenGLESString("Optimized Shader 9"), new Shader(GL_VERTEX_SHADER, vertex),
                              new Shader(GL_FRAGMENT_SHADER, fragment));
        EXPECT_NE(0u, program.getHandle());
        // Three vertex files and one fragment file still give two calls, because a stage's texts
        // are handed over together.
        EXPECT_EQ(2, recorder.Count("ShaderSource")) << "one call per stage";
        EXPECT_EQ(2, program.getAttachedShaderCount());
        ASSERT_EQ(2u, program.getActiveAttributes().size());
        std::vector<int> ids;
        for (AttributeSimple* a : program.getActiveAttributes()) {
            ids.push_back(a->getId());
            EXPECT_EQ(a->getId(), a->getLocation()) << "locations are bound to the ids";
        }
        // GL does not promise an order for active names, so the numbers are sorted before
        // comparing: a_position is 0 and a_texCoord2 is 5.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ((std::vector<int>{0, 5}), ids);
        ASSERT_EQ(2u, program.getActiveUniforms().size());
        std::vector<int> numbers;
        for (UniformSimple* u : program.getActiveUniforms())
            numbers.push_back(u->getId());
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ((std::vector<int>{83, 90}), numbers);
        // Checked before the failing lookups below, which add errors to the same log.
        EXPECT_TRUE(m_log.All().empty()) << m_log.Joined();

        program.use();
        program.setUniform1i("u_no_such_uniform", 1);
        EXPECT_EQ("ERROR: Unknown uniform u_no_such_uniform in program Optimized Shader 9", m_log.All().back());
        EXPECT_EQ(-1, program.getAttributeLocation("a_missing"));
        EXPECT_EQ("ERROR: Unknown attribute a_missing in program Optimized Shader 9", m_log.All().back());
        program.unuse();
    }
    // The sources belong to the test and are deleted only after the scope holding the program has
    // closed.
    for (ShaderSource* s : vertex)
        delete s;
    for (ShaderSource* s : fragment)
        delete s;
}

TEST_F(ShaderFiles, UnknownActiveUniformStopsTheProgram)
{
    // u_offset is valid GLSL and is used, so it stays active and the stage compiles; the program
    // is refused because the name has no state number.
    Write("v.vert", "attribute vec4 a_position;\nuniform vec4 u_offset;\n"
                    "void main() { gl_Position = a_position + u_offset; }\n");
    Write("f.frag", "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    Write("bad.frag", "precision mediump float;\nvoid main() { gl_FragColor = undeclared; }\n");
    ShaderFile v(GL_VERTEX_SHADER, "v.vert"), f(GL_FRAGMENT_SHADER, "f.frag"), bad(GL_FRAGMENT_SHADER, "bad.frag");
    ShaderSource vs(&v), fs(&f), bs(&bad);
    // The sources live on the stack and vs serves both programs, so neither a Shader nor a
    // ShaderProgram may delete them.
    std::vector<ShaderSource*> vertex = {&vs}, fragment = {&fs}, broken = {&bs};

    ShaderProgram unknown(OpenGLESString("P"), new Shader(GL_VERTEX_SHADER, vertex),
                          new Shader(GL_FRAGMENT_SHADER, fragment));
    EXPECT_EQ(0u, unknown.getHandle());
    EXPECT_EQ(std::vector<std::string>{"ERROR: Missing u_offset"}, m_log.All());
    EXPECT_TRUE(unknown.getActiveUniforms().empty());

    // Emptied so that the first entry checked below is the compile error of program Q.
    m_log.Clear();
    ShaderProgram failed(OpenGLESString("Q"), new Shader(GL_VERTEX_SHADER, vertex),
                         new Shader(GL_FRAGMENT_SHADER, broken));
    EXPECT_EQ(0u, failed.getHandle());
    ASSERT_FALSE(m_log.All().empty());
    // Position 0 means the message starts with this text; the compiler output after it differs
    // between drivers.
    EXPECT_EQ(0u, m_log.All()[0].find("ERROR: Compiling Fragment shader failed:\n"));
    EXPECT_TRUE(m_log.Contains("ERROR: Linking program Q failed:\n"));
}

TEST(UniformNameTable, NamesAndNumbers)
{
    EXPECT_EQ(118, FindUniformNumber("u_light1.spotDirection"));
    EXPECT_EQ(152, FindUniformNumber("u_GlobalColor4"));
    EXPECT_EQ(153, FindUniformNumber("u_LightPosModel"));
    EXPECT_EQ(90, FindUniformNumber("u_texture1Sampler"));
    EXPECT_EQ(0, FindUniformNumber("u_positionEnabled"));
    EXPECT_EQ(82, FindUniformNumber("u_lightingHint"));
    EXPECT_EQ(150, FindUniformNumber("u_clipPlane5Equation"));
    EXPECT_EQ(-1, FindUniformNumber("u_globalcolor4")) << "exact case";
    EXPECT_EQ(-1, FindUniformNumber("u_light3.ambient"));
    EXPECT_EQ(5, FindAttributeId("a_texCoord2"));
    EXPECT_EQ(6, FindAttributeId("a_tangent"));
    EXPECT_EQ(-1, FindAttributeId("a_texCoord3"));
    int named = 0;
    for (int n = 0; n < kUniformCount; ++n) {
        const char* name = UniformProgramName(n);
        if (!name) {
            EXPECT_TRUE(n >= 46 && n <= 81) << n;
            continue;
        }
        ++named;
        // Going from number to name and back also catches duplicates: if two numbers shared a
        // name, one of them would fail here.
        EXPECT_EQ(n, FindUniformNumber(name)) << name;
    }
    // 46 to 81 is 36 numbers. Unnamed entries may lie only in that range, so a count of 118 means
    // that the whole range is unnamed.
    EXPECT_EQ(154 - 36, named);
}

TEST(GeneratedData, HoldsTheShaderSourcesAsTheyAre)
{
    const char* data = std::getenv("TOLVANE_DATA_DIR");
    if (!data || !data[0])
        GTEST_SKIP() << "no generated data directory";
    std::string generated = std::string(data) + "/shaders/";
    // Only main.vert decides whether to skip; if another generated file is absent, its text reads
    // as empty and the comparison fails.
    std::ifstream probe(generated + "main.vert");
    if (!probe)
        GTEST_SKIP() << "data directory without shaders";
    // Has to come before g_moudlePath is read, since a ShaderFiles test run earlier leaves that
    // path at its deleted directory.
    gltest::UseSourceShaders();
    const std::string source = std::string(g_moudlePath) + "shaders/";
    const char* names[] = {"main.vert", "lighting.vert", "lightingPerVertex.vert", "lightingPerFragment.vert",
                           "clipPlane.vert", "texture.vert", "texture0.vert", "texture1.vert", "texture2.vert",
                           "fog.glsl", "main.frag", "lighting.frag", "lightingPerFragment.frag", "alphaTest.frag",
                           "clipPlane.frag", "texture.frag", "texture0.frag", "texture1.frag", "texture2.frag"};
    for (const char* name : names) {
        std::stringstream a, b;
        a << std::ifstream(source + name, std::ios::binary).rdbuf();
        b << std::ifstream(generated + name, std::ios::binary).rdbuf();
        // Without this check, a name absent from both directories would compare as two equal empty
        // texts.
        EXPECT_FALSE(a.str().empty()) << name;
        EXPECT_EQ(a.str(), b.str()) << name;
    }
}

}  // namespace
