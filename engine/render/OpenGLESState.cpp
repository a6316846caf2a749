/*
 * Keeps the fixed-function GL state in one numbered table and turns it into shader variants.
 * Setters write switches, modes and plain values into the table; init must have filled it first.
 * setCurrentProgram packs the switches and modes into a key, looks for a cached program with that
 * key, builds one from shader files and #defines if none matches, then uploads the attributes and
 * uniforms the program uses. Plain values stay out of the key, except that blur amounts and light
 * positions each decide one bit of it. preCreateProgram builds a variant ahead of use from a
 * stored key and restores the state afterwards.
 */
#include "engine/render/OpenGLESState.h"

#include <cstring>
#include <type_traits>

#include "engine/render/GlFunctions.h"
#include "engine/render/OpenGLESEnums.h"
#include "engine/render/OpenGLESString.h"

namespace OpenGLES {
namespace OpenGLES2 {

namespace {

// Numbers of the state table.
enum {
    // The order matters: switches come first, then modes from kFogMode, then plain values from
    // kMVP. A switch's number is also its bit in key word 0, so renumbering changes what a stored
    // key means. Names ending in 0 start a run indexed by unit, light or plane.
    kPosition = 0, kNormal = 1, kColor = 2, kTangent1 = 3, kTangent2 = 4, kGloom = 5, kTexCoord0 = 6,
    kLighting = 9, kLocalViewer = 10, kTwoSide = 11, kLight0 = 12, kTexture0 = 15, kTextureMatrix0 = 18,
    kFog = 21, kAlphaTest = 22, kClipPlane0 = 23, kRescaleNormal = 29, kNormalize = 30,
    kFogMode = 31, kFogHint = 32, kAlphaFunc = 33, kTextureFormat0 = 34, kEnvMode0 = 37, kCombineRGB0 = 40,
    // Runs for the combiner operands hold three entries per unit, at base + 3 * unit + operand.
    // Operand 1 of unit 2 in the RGB sources is 46 + 6 + 1 = 53, and the run ends at 54, just
    // before kOperandRGB0.
    kCombineAlpha0 = 43, kSrcRGB0 = 46, kOperandRGB0 = 55, kSrcAlpha0 = 64, kOperandAlpha0 = 73,
    kLightingHint = 82,
    kMVP = 83, kModelView = 84, kNormalMatrix = 85, kTextureMatrixValue0 = 86, kSampler0 = 89, kEnvColor0 = 92,
    kRGBScale0 = 95, kAlphaScale0 = 98, kBlur0 = 101, kRescaleFactor = 104, kLightAmbient0 = 105,
    kLightDiffuse0 = 108, kLightSpecular0 = 111, kLightPosition0 = 114, kSpotDirection0 = 117,
    kSpotExponent0 = 120, kSpotCutoffCos0 = 123, kConstantAtt0 = 126, kLinearAtt0 = 129, kQuadraticAtt0 = 132,
    kMaterialAmbient = 135, kMaterialDiffuse = 136, kMaterialSpecular = 137, kMaterialEmission = 138,
    kMaterialShininess = 139, kFogColor = 140, kFogDensity = 141, kFogStart = 142, kFogEnd = 143,
    kAlphaFuncValue = 144, kClipEquation0 = 145, kGlobalAmbient = 151, kGlobalColor = 152, kLightPosModel = 153,
};

// Bit of key word 0 past the switches: some enabled texture unit blurs. The
// blur samples five texels; the software rasteriser runs both sides of a
// branch on a uniform, so only the variants that blur carry that code.
constexpr unsigned int kBlurKeyBit = 1u << kSwitchCount;
// A shift by 32 would be undefined for a 32-bit word, so one more switch than fits must stop the
// build here.
static_assert(kSwitchCount < 32, "the blur bit lies in key word 0");

// Bit of the lighting hint's key word (the last): lighting is on with an
// enabled light whose position has w not 0. The vertex shader is told by a
// #define whether any light is positional, so a variant built for
// directional lights must not serve positional ones, nor the other way.
// GL enumerants never reach bit 31, so the hint's value keeps the rest.
constexpr int kLightingHintKeyWord = kStateKeyWords - 1;
constexpr unsigned int kPositionalLightKeyBit = 1u << 31;
// Word k of the key holds mode kFirstMode - 1 + k, so the last word belongs to the mode just below
// kFirstValue. The lighting hint has to stay the last mode, or the positional bit would land in
// another mode's word.
static_assert(kFirstMode - 1 + kLightingHintKeyWord == kFirstValue - 1, "the last key word holds the lighting hint");

// Indices into m_attributes. Texture coordinates take 3 to 5, one for each unit, which is why the
// tangent sits at 6.
enum { kAttrPosition = 0, kAttrNormal = 1, kAttrColor = 2, kAttrTexCoord0 = 3, kAttrTangent = 6 };

// GL ES 1.1 normalises integer colours and normals; vertices and texture
// coordinates keep their values.
unsigned char NormalizedFor(unsigned int type)
{
    // An unsigned byte colour of 255 thus reaches the shader as 1.0, while float and fixed-point
    // data pass with flag 0.
    return type != GL_FLOAT && type != GL_FIXED ? 1 : 0;
}

// Compares bit patterns, not numbers: 0.0 and -0.0 count as different and cost one needless write,
// while a NaN equals the same NaN and is not written again and again.
bool SameFloats(const float* a, const float* b, size_t n)
{
    return std::memcmp(a, b, n * sizeof(float)) == 0;
}

}  // namespace

// Leaves the table to init. The setters go straight through table entries, so none of them may run
// before it.
OpenGLESState::OpenGLESState() = default;

// The object owns its uniforms, attributes, shader files and cached variants. Uniforms go before
// the files because the switches and modes were given pointers to those files.
OpenGLESState::~OpenGLESState()
{
    for (UniformBase*& u : m_uniforms) {
        delete u;
        u = nullptr;
    }
    for (Attribute*& a : m_attributes) {
        delete a;
        a = nullptr;
    }
    for (ShaderFile*& f : m_files) {
        delete f;
        f = nullptr;
    }
    // Frees the records themselves; m_current points into this cache and owns nothing.
    for (StateShaderProgram* v : m_cache)
        delete v;
    m_cache.clear();
    delete[] m_boundTextures;
}

// Fills the table in dependency order: files first, since switches and modes name them, then
// switches, since modes take one as father, and plain values last. The starting values mostly
// follow the defaults of GL ES 1.1.
void OpenGLESState::init()
{
    std::memset(m_key, 0, sizeof(m_key));
    delete[] m_boundTextures;
    // The trailing parentheses zero the array, so each unit starts with texture name 0 bound.
    m_boundTextures = new int[kTextureUnits]();

    // The order must match the shader file indices used with f below, and the files of units 0, 1
    // and 2 must stay adjacent because they are reached as base + n. The file fog.glsl appears
    // twice, since a ShaderFile has a single shader type and the fog code can run in either stage.
    static const struct {
        unsigned int type;
        const char* name;
    } kFiles[kShaderFileCount] = {
        {GL_VERTEX_SHADER, "main.vert"},     {GL_VERTEX_SHADER, "lighting.vert"},
        {GL_VERTEX_SHADER, "lightingPerVertex.vert"}, {GL_VERTEX_SHADER, "lightingPerFragment.vert"},
        {GL_VERTEX_SHADER, "clipPlane.vert"}, {GL_VERTEX_SHADER, "texture.vert"},
        {GL_VERTEX_SHADER, "texture0.vert"}, {GL_VERTEX_SHADER, "texture1.vert"},
        {GL_VERTEX_SHADER, "texture2.vert"}, {GL_VERTEX_SHADER, "fog.glsl"},
        {GL_FRAGMENT_SHADER, "main.frag"},   {GL_FRAGMENT_SHADER, "lighting.frag"},
        {GL_FRAGMENT_SHADER, "lightingPerFragment.frag"}, {GL_FRAGMENT_SHADER, "alphaTest.frag"},
        {GL_FRAGMENT_SHADER, "clipPlane.frag"}, {GL_FRAGMENT_SHADER, "texture.frag"},
        {GL_FRAGMENT_SHADER, "texture0.frag"}, {GL_FRAGMENT_SHADER, "texture1.frag"},
        {GL_FRAGMENT_SHADER, "texture2.frag"}, {GL_FRAGMENT_SHADER, "fog.glsl"},
    };
    for (int i = 0; i < kShaderFileCount; ++i) {
        delete m_files[i];
        m_files[i] = new ShaderFile(kFiles[i].type, kFiles[i].name);
    }
    // A shorthand for the file table; it stays good because the entries are not replaced again
    // below.
    ShaderFile* const* f = m_files;

    for (Attribute*& a : m_attributes) {
        delete a;
        a = new Attribute();
    }
    for (UniformBase*& u : m_uniforms) {
        delete u;
        u = nullptr;
    }

    // Switches
    auto sw = [&](int n, ShaderFile* file, const char* name) {
        // The name becomes the #define that the shader text tests, so it has to match the spelling
        // used in the shader files.
        UniformState<bool>* u = new UniformState<bool>(file, name);
        m_uniforms[n] = u;
        return u;
    };
    sw(kPosition, f[kMainVert], "POSITION_ENABLED");
    sw(kNormal, f[kMainVert], "NORMAL_ENABLED");
    sw(kColor, f[kMainVert], "COLOR_ENABLED");
    sw(kTangent1, f[kMainVert], "TANGENT_ENABLED1");
    sw(kTangent2, f[kMainVert], "TANGENT_ENABLED2");
    sw(kGloom, f[kTexture0Frag], "GLOOM_ENABLE");
    static const char* const kTexCoordNames[] = {"TEXCOORD0_ENABLED", "TEXCOORD1_ENABLED", "TEXCOORD2_ENABLED"};
    for (int n = 0; n < kTextureUnits; ++n) {
        // Texture coordinates and texturing are separate switches: this one brings in the vertex
        // side of a unit, and the kTexture0 switch below brings in the fragment side.
        UniformState<bool>* u = sw(kTexCoord0 + n, f[kMainVert], kTexCoordNames[n]);
        u->addDefineFile(f[kTexture0Frag + n]);
        // The first argument is the value that calls for the file, here 1 for on. Several units
        // ask for the same texture.vert; addRequiredShaderSources lists it only once.
        u->addAdditionalRequiredShaderFile(1, f[kTextureVert]);
        u->addAdditionalRequiredShaderFile(1, f[kTexture0Vert + n]);
    }
    UniformState<bool>* lighting = sw(kLighting, f[kMainVert], "LIGHTING_ENABLED");
    // Both stages have to agree on whether lighting is on, so the define goes to the fragment main
    // file as well.
    lighting->addDefineFile(f[kMainFrag]);
    lighting->addAdditionalRequiredShaderFile(1, f[kLightingVert]);
    lighting->addAdditionalRequiredShaderFile(1, f[kLightingFrag]);
    sw(kLocalViewer, f[kMainVert], "LIGHT_MODEL_LOCAL_VIEWER_ENABLED");
    sw(kTwoSide, f[kLightingVert], "LIGHT_MODEL_TWO_SIDE_ENABLED")->addDefineFile(f[kLightingFrag]);
    static const char* const kLightNames[] = {"LIGHT0_ENABLED", "LIGHT1_ENABLED", "LIGHT2_ENABLED"};
    for (int n = 0; n < kLights; ++n)
        sw(kLight0 + n, f[kLightingVert], kLightNames[n])->addDefineFile(f[kLightingPerFragmentFrag]);
    static const char* const kTextureNames[] = {"TEXTURE0_ENABLED", "TEXTURE1_ENABLED", "TEXTURE2_ENABLED"};
    static const char* const kTextureMatrixNames[] = {"TEXTURE0_MATRIX_ENABLED", "TEXTURE1_MATRIX_ENABLED",
                                                      "TEXTURE2_MATRIX_ENABLED"};
    for (int n = 0; n < kTextureUnits; ++n) {
        UniformState<bool>* u = sw(kTexture0 + n, f[kMainVert], kTextureNames[n]);
        u->addDefineFile(f[kMainFrag]);
        u->addAdditionalRequiredShaderFile(1, f[kTextureFrag]);
        u->addAdditionalRequiredShaderFile(1, f[kTexture0Frag + n]);
    }
    for (int n = 0; n < kTextureUnits; ++n)
        sw(kTextureMatrix0 + n, f[kTextureVert], kTextureMatrixNames[n]);
    sw(kFog, f[kMainVert], "FOG_ENABLED")->addDefineFile(f[kMainFrag]);
    UniformState<bool>* alphaTest = sw(kAlphaTest, f[kMainFrag], "ALPHA_TEST_ENABLED");
    alphaTest->addAdditionalRequiredShaderFile(1, f[kAlphaTestFrag]);
    static const char* const kClipNames[] = {"CLIP_PLANE0_ENABLED", "CLIP_PLANE1_ENABLED", "CLIP_PLANE2_ENABLED",
                                             "CLIP_PLANE3_ENABLED", "CLIP_PLANE4_ENABLED", "CLIP_PLANE5_ENABLED"};
    for (int n = 0; n < kClipPlanes; ++n) {
        UniformState<bool>* u = sw(kClipPlane0 + n, f[kMainVert], kClipNames[n]);
        u->addDefineFile(f[kMainFrag]);
        u->addAdditionalRequiredShaderFile(1, f[kClipPlaneVert]);
        u->addAdditionalRequiredShaderFile(1, f[kClipPlaneFrag]);
    }
    sw(kRescaleNormal, f[kMainVert], "RESCALE_NORMAL_ENABLED");
    sw(kNormalize, f[kMainVert], "NORMALIZE_ENABLED");
    // These switches matter only under lighting, so it becomes their father. The loop has to
    // follow the creation of the whole group, as it reads their table entries.
    for (int n : {int(kNormal), int(kLocalViewer), int(kTwoSide), kLight0 + 0, kLight0 + 1, kLight0 + 2,
                  int(kRescaleNormal), int(kNormalize)})
        m_uniforms[n]->setFather(lighting);

    // Modes
    auto mode = [&](int n, ShaderFile* file, const char* name, int value, int father) {
        UniformState<int>* u = new UniformState<int>(file, name, value);
        // The father is read from the table here, so its switch must have been created before the
        // mode.
        u->setFather(m_uniforms[father]);
        m_uniforms[n] = u;
        return u;
    };
    mode(kFogMode, f[kMainVert], "FOG_MODE", GL_EXP, kFog)->addDefineFile(f[kFogFrag]);
    // The hint picks the stage that computes fog: GL_FASTEST pulls in the vertex copy of fog.glsl,
    // GL_NICEST the fragment copy.
    UniformState<int>* fogHint = mode(kFogHint, f[kMainVert], "FOG_HINT", GL_FASTEST, kFog);
    fogHint->addDefineFile(f[kMainFrag]);
    fogHint->addAdditionalRequiredShaderFile(GL_FASTEST, f[kFogVert]);
    fogHint->addAdditionalRequiredShaderFile(GL_NICEST, f[kFogFrag]);
    mode(kAlphaFunc, f[kAlphaTestFrag], "ALPHA_FUNC", GL_ALWAYS, kAlphaTest);
    for (int n = 0; n < kTextureUnits; ++n) {
        const std::string unit = "TEXTURE" + std::to_string(n);
        ShaderFile* file = f[kTexture0Frag + n];
        const int father = kTexture0 + n;
        mode(kTextureFormat0 + n, file, (unit + "_FORMAT").c_str(), GL_RGBA, father);
        mode(kEnvMode0 + n, file, (unit + "_ENV_MODE").c_str(), GL_MODULATE, father);
        mode(kCombineRGB0 + n, file, (unit + "_ENV_COMBINE_RGB").c_str(), GL_MODULATE, father);
        mode(kCombineAlpha0 + n, file, (unit + "_ENV_COMBINE_ALPHA").c_str(), GL_MODULATE, father);
        for (int m = 0; m < 3; ++m) {
            const std::string op = std::to_string(m);
            // Operand 0 starts with the unit's own number, operand 1 with the previous stage and
            // operand 2 with the constant colour. Unit 1 therefore starts with 1, GL_PREVIOUS,
            // GL_CONSTANT.
            const int srcRGB = m == 0 ? n : (m == 1 ? GL_PREVIOUS : GL_CONSTANT);
            mode(kSrcRGB0 + 3 * n + m, file, (unit + "_ENV_SRC" + op + "_RGB").c_str(), srcRGB, father);
            mode(kOperandRGB0 + 3 * n + m, file, (unit + "_ENV_OPERAND" + op + "_RGB").c_str(), GL_SRC_COLOR,
                 father);
            mode(kSrcAlpha0 + 3 * n + m, file, (unit + "_ENV_SRC" + op + "_ALPHA").c_str(), 0, father);
            mode(kOperandAlpha0 + 3 * n + m, file, (unit + "_ENV_OPERAND" + op + "_ALPHA").c_str(), GL_SRC_ALPHA,
                 father);
        }
    }
    // Chooses between lighting per vertex (GL_FASTEST) and per fragment (GL_NICEST) by the files
    // each value asks for. The per-fragment choice needs a vertex file too, besides its two
    // fragment files.
    UniformState<int>* lightingHint = mode(kLightingHint, f[kMainVert], "LIGHTING_HINT", GL_FASTEST, kLighting);
    lightingHint->addDefineFile(f[kMainFrag]);
    lightingHint->addAdditionalRequiredShaderFile(GL_FASTEST, f[kLightingVert]);
    lightingHint->addAdditionalRequiredShaderFile(GL_FASTEST, f[kLightingPerVertexVert]);
    lightingHint->addAdditionalRequiredShaderFile(GL_NICEST, f[kLightingFrag]);
    lightingHint->addAdditionalRequiredShaderFile(GL_NICEST, f[kLightingPerFragmentVert]);
    lightingHint->addAdditionalRequiredShaderFile(GL_NICEST, f[kLightingPerFragmentFrag]);

    // Plain values
    const Vector4<float> zero4(0, 0, 0, 0);
    // The matrices start as all zeros, not as identity, because that is what their default
    // constructors give. A caller has to set them before the first draw that uses them.
    m_uniforms[kMVP] = new Uniform<Matrix4x4<float>>();
    m_uniforms[kModelView] = new Uniform<Matrix4x4<float>>();
    m_uniforms[kNormalMatrix] = new Uniform<Matrix3x3<float>>();
    for (int n = 0; n < kTextureUnits; ++n) {
        m_uniforms[kTextureMatrixValue0 + n] = new Uniform<Matrix4x4<float>>();
        // Sampler n reads texture unit n. No setter in this class file touches the value again, so
        // it stays fixed after init.
        m_uniforms[kSampler0 + n] = new Uniform<int>(n);
        m_uniforms[kEnvColor0 + n] = new Uniform<Vector4<float>>(zero4);
        m_uniforms[kRGBScale0 + n] = new Uniform<float>(1.0f);
        m_uniforms[kAlphaScale0 + n] = new Uniform<float>(1.0f);
        m_uniforms[kBlur0 + n] = new Uniform<float>(0.0f);
    }
    m_uniforms[kRescaleFactor] = new Uniform<float>(1.0f);
    for (int n = 0; n < kLights; ++n) {
        // As in GL, light 0 starts with white diffuse and specular colours and the other lights
        // with zero ones.
        const Vector4<float> bright = n == 0 ? Vector4<float>(1, 1, 1, 1) : zero4;
        m_uniforms[kLightAmbient0 + n] = new Uniform<Vector4<float>>(Vector4<float>(0, 0, 0, 1));
        m_uniforms[kLightDiffuse0 + n] = new Uniform<Vector4<float>>(bright);
        m_uniforms[kLightSpecular0 + n] = new Uniform<Vector4<float>>(bright);
        // With w = 0 this is a directional light along +z, so a light left at its default does not
        // raise the positional bit of the key.
        m_uniforms[kLightPosition0 + n] = new Uniform<Vector4<float>>(Vector4<float>(0, 0, 1, 0));
        m_uniforms[kSpotDirection0 + n] = new Uniform<Vector3<float>>(Vector3<float>(0, 0, -1));
        m_uniforms[kSpotExponent0 + n] = new Uniform<float>(0.0f);
        // -1 is the cosine of 180 degrees, GL's default cutoff, which means no spot cone at all.
        m_uniforms[kSpotCutoffCos0 + n] = new Uniform<float>(-1.0f);
        // With the factors 1, 0, 0 the attenuation 1 / (c + l * d + q * d * d) is 1 at any
        // distance d.
        m_uniforms[kConstantAtt0 + n] = new Uniform<float>(1.0f);
        m_uniforms[kLinearAtt0 + n] = new Uniform<float>(0.0f);
        m_uniforms[kQuadraticAtt0 + n] = new Uniform<float>(0.0f);
    }
    m_uniforms[kMaterialAmbient] = new Uniform<Vector4<float>>(Vector4<float>(0.2f, 0.2f, 0.2f, 1.0f));
    m_uniforms[kMaterialDiffuse] = new Uniform<Vector4<float>>(Vector4<float>(0.8f, 0.8f, 0.8f, 1.0f));
    m_uniforms[kMaterialSpecular] = new Uniform<Vector4<float>>(Vector4<float>(0, 0, 0, 1));
    m_uniforms[kMaterialEmission] = new Uniform<Vector4<float>>(Vector4<float>(0, 0, 0, 1));
    m_uniforms[kMaterialShininess] = new Uniform<float>(0.0f);
    m_uniforms[kFogColor] = new Uniform<Vector3<float>>(Vector3<float>(0, 0, 0));
    m_uniforms[kFogDensity] = new Uniform<float>(1.0f);
    m_uniforms[kFogStart] = new Uniform<float>(1.0f);
    m_uniforms[kFogEnd] = new Uniform<float>(0.0f);
    m_uniforms[kAlphaFuncValue] = new Uniform<float>(0.0f);
    for (int n = 0; n < kClipPlanes; ++n)
        m_uniforms[kClipEquation0 + n] = new Uniform<Vector4<float>>(zero4);
    m_uniforms[kGlobalAmbient] = new Uniform<Vector4<float>>(Vector4<float>(0.2f, 0.2f, 0.2f, 1.0f));
    m_uniforms[kGlobalColor] = new Uniform<Vector4<float>>(Vector4<float>(1, 1, 1, 1));
    m_uniforms[kLightPosModel] = new Uniform<Vector3<float>>(Vector3<float>(0, 0, 0));
}

// ---------------------------------------------------------------- range checks

bool OpenGLESState::unitOk(int unit, const char* what) const
{
    // The unit is signed, so both ends are tested. The active units are checked at each use, and a
    // failed check means the caller drops the request after logging it; no GL error is raised
    // here.
    if (unit >= 0 && unit < kTextureUnits)
        return true;
    OpenGLESString::logMessage(OpenGLESString("ERROR: Texture unit out of range in ") + what + ": " + unit);
    return false;
}

bool OpenGLESState::lightOk(unsigned int i, const char* what) const
{
    // The index is unsigned, so a negative number passed by a caller turns into a huge one and
    // fails this single test.
    if (i < static_cast<unsigned int>(kLights))
        return true;
    OpenGLESString::logMessage(OpenGLESString("ERROR: Light out of range in ") + what + ": " + i);
    return false;
}

bool OpenGLESState::planeOk(unsigned int i, const char* what) const
{
    if (i < static_cast<unsigned int>(kClipPlanes))
        return true;
    OpenGLESString::logMessage(OpenGLESString("ERROR: Clip plane out of range in ") + what + ": " + i);
    return false;
}

bool OpenGLESState::operandOk(int m, const char* what) const
{
    // Three operands exist per combiner. An operand of 3 would otherwise write to operand 0 of the
    // next unit, or past the run for the last unit.
    if (m >= 0 && m < 3)
        return true;
    OpenGLESString::logMessage(OpenGLESString("ERROR: Operand out of range in ") + what + ": " + m);
    return false;
}

// ---------------------------------------------------------------- textures

void OpenGLESState::setTexture(bool on)
{
    // Works on the active unit, like the other setters of this group; the switch feeds the key, so
    // a change can lead to another variant at the next setCurrentProgram.
    if (unitOk(m_activeTexture, "setTexture"))
        S(kTexture0 + m_activeTexture)->setValue(on);
}

void OpenGLESState::setTextureEnvMode(int v)
{
    // The mode is compiled into the shader as a #define and is part of the key. The value is
    // stored unchecked, and each new one can cost a shader build.
    if (unitOk(m_activeTexture, "setTextureEnvMode"))
        M(kEnvMode0 + m_activeTexture)->setValue(v);
}

void OpenGLESState::setTextureEnvColor(const Vector4<float>& c)
{
    // The colour is a plain uniform: changing it needs an upload but no other variant.
    if (unitOk(m_activeTexture, "setTextureEnvColor"))
        U<Vector4<float>>(kEnvColor0 + m_activeTexture)->setValue(c);
}

void OpenGLESState::setTextureEnvCombineRGB(int v)
{
    if (unitOk(m_activeTexture, "setTextureEnvCombineRGB"))
        M(kCombineRGB0 + m_activeTexture)->setValue(v);
}

void OpenGLESState::setTextureEnvCombineAlpha(int v)
{
    if (unitOk(m_activeTexture, "setTextureEnvCombineAlpha"))
        M(kCombineAlpha0 + m_activeTexture)->setValue(v);
}

void OpenGLESState::setTextureEnvSrcRGB(int m, int v)
{
    // The unit is tested first, so a bad unit logs one message and the operand is not looked at.
    if (unitOk(m_activeTexture, "setTextureEnvSrcRGB") && operandOk(m, "setTextureEnvSrcRGB"))
        M(kSrcRGB0 + 3 * m_activeTexture + m)->setValue(v);
}

void OpenGLESState::setTextureEnvOperandRGB(int m, int v)
{
    if (unitOk(m_activeTexture, "setTextureEnvOperandRGB") && operandOk(m, "setTextureEnvOperandRGB"))
        M(kOperandRGB0 + 3 * m_activeTexture + m)->setValue(v);
}

void OpenGLESState::setTextureEnvSrcAlpha(int m, int v)
{
    if (unitOk(m_activeTexture, "setTextureEnvSrcAlpha") && operandOk(m, "setTextureEnvSrcAlpha"))
        M(kSrcAlpha0 + 3 * m_activeTexture + m)->setValue(v);
}

void OpenGLESState::setTextureEnvOperandAlpha(int m, int v)
{
    if (unitOk(m_activeTexture, "setTextureEnvOperandAlpha") && operandOk(m, "setTextureEnvOperandAlpha"))
        M(kOperandAlpha0 + 3 * m_activeTexture + m)->setValue(v);
}

void OpenGLESState::setTextureEnvRGBScale(float v)
{
    if (unitOk(m_activeTexture, "setTextureEnvRGBScale"))
        U<float>(kRGBScale0 + m_activeTexture)->setValue(v);
}

void OpenGLESState::setTextureEnvAlphaScale(float v)
{
    if (unitOk(m_activeTexture, "setTextureEnvAlphaScale"))
        U<float>(kAlphaScale0 + m_activeTexture)->setValue(v);
}

void OpenGLESState::setTextureEnvBlurAmount(float v)
{
    // The amount is not in the key, only whether it is above 0: amounts of 0.3 and 0.7 share a
    // variant, while going from 0 to 0.3 on an enabled unit selects another.
    if (unitOk(m_activeTexture, "setTextureEnvBlurAmount"))
        U<float>(kBlur0 + m_activeTexture)->setValue(v);
}

void OpenGLESState::setTextureMatrix(int unit, const Matrix4x4<float>& m)
{
    // Sets only the matrix value. The overload taking a bool decides whether the variant applies a
    // matrix at all, so a caller normally needs both.
    if (unitOk(unit, "setTextureMatrix"))
        U<Matrix4x4<float>>(kTextureMatrixValue0 + unit)->setValue(m);
}

void OpenGLESState::setTextureMatrix(int unit, bool on)
{
    if (unitOk(unit, "setTextureMatrix"))
        S(kTextureMatrix0 + unit)->setValue(on);
}

void OpenGLESState::setBoundTexture(int name)
{
    // Records the name for the format lookup; no texture is bound in GL by this call.
    if (unitOk(m_activeTexture, "setBoundTexture"))
        m_boundTextures[m_activeTexture] = name;
}

void OpenGLESState::setBoundTextureFormat(int format)
{
    // Formats are kept by texture name, not by unit, so a texture keeps its format when it is
    // bound elsewhere later. The name has to be recorded with setBoundTexture first, or the format
    // goes to the texture bound before.
    if (unitOk(m_activeTexture, "setBoundTextureFormat"))
        m_textureFormats[static_cast<unsigned int>(m_boundTextures[m_activeTexture])] = format;
}

// Copies the bound texture's format into the unit's mode, where it becomes part of the key. Call
// it after the binding changes: with texture 7 recorded as GL_RGB and bound to unit 1, it sets
// mode 34 + 1 = 35 to GL_RGB.
void OpenGLESState::setTextureFormat()
{
    if (!unitOk(m_activeTexture, "setTextureFormat"))
        return;
    // operator[] enters a name not seen before with format 0.
    const int format = m_textureFormats[static_cast<unsigned int>(m_boundTextures[m_activeTexture])];
    M(kTextureFormat0 + m_activeTexture)->setValue(format);
}

// ---------------------------------------------------------------- lighting

void OpenGLESState::setLighting(bool on) { S(kLighting)->setValue(on); }
void OpenGLESState::setLightingHint(int hint) { M(kLightingHint)->setValue(hint); }
void OpenGLESState::setLightModelLocalViewer(bool on) { S(kLocalViewer)->setValue(on); }
void OpenGLESState::setLightModelTwoSide(bool on) { S(kTwoSide)->setValue(on); }

void OpenGLESState::setLight(unsigned int i, bool on)
{
    if (lightOk(i, "setLight"))
        S(kLight0 + static_cast<int>(i))->setValue(on);
}

// Generates one checked setter per light property. decay strips the const and the reference from
// T, so that U is asked for the plain type init created, and #fn puts the setter's own name in the
// log message.
#define TOLVANE_LIGHT_SETTER(fn, base, T)                            \
    void OpenGLESState::fn(unsigned int i, T v)                      \
    {                                                                \
        if (lightOk(i, #fn))                                         \
            U<std::decay<T>::type>(base + static_cast<int>(i))->setValue(v); \
    }
// Values are stored as given. Unlike glLight, nothing here multiplies a position or spot direction
// by the modelview matrix, so the caller passes them in the space the shaders expect.
TOLVANE_LIGHT_SETTER(setLightAmbient, kLightAmbient0, const Vector4<float>&)
TOLVANE_LIGHT_SETTER(setLightDiffuse, kLightDiffuse0, const Vector4<float>&)
TOLVANE_LIGHT_SETTER(setLightSpecular, kLightSpecular0, const Vector4<float>&)
TOLVANE_LIGHT_SETTER(setLightPosition, kLightPosition0, const Vector4<float>&)
TOLVANE_LIGHT_SETTER(setLightSpotDirection, kSpotDirection0, const Vector3<float>&)
TOLVANE_LIGHT_SETTER(setLightSpotExponent, kSpotExponent0, float)
TOLVANE_LIGHT_SETTER(setLightSpotCutoffAngleCos, kSpotCutoffCos0, float)
TOLVANE_LIGHT_SETTER(setLightConstantAttenuation, kConstantAtt0, float)
TOLVANE_LIGHT_SETTER(setLightLinearAttenuation, kLinearAtt0, float)
TOLVANE_LIGHT_SETTER(setLightQuadraticAttenuation, kQuadraticAtt0, float)
#undef TOLVANE_LIGHT_SETTER

void OpenGLESState::setMaterialAmbient(const Vector4<float>& v) { U<Vector4<float>>(kMaterialAmbient)->setValue(v); }
void OpenGLESState::setMaterialDiffuse(const Vector4<float>& v) { U<Vector4<float>>(kMaterialDiffuse)->setValue(v); }
void OpenGLESState::setMaterialSpecular(const Vector4<float>& v)
{
    U<Vector4<float>>(kMaterialSpecular)->setValue(v);
}
void OpenGLESState::setMaterialEmission(const Vector4<float>& v)
{
    U<Vector4<float>>(kMaterialEmission)->setValue(v);
}
void OpenGLESState::setMaterialShininess(float v) { U<float>(kMaterialShininess)->setValue(v); }
void OpenGLESState::setGlobalAmbientColor(const Vector4<float>& v) { U<Vector4<float>>(kGlobalAmbient)->setValue(v); }

// ---------------------------------------------------------------- matrices

void OpenGLESState::setModelViewMatrix(const Matrix4x4<float>& m) { U<Matrix4x4<float>>(kModelView)->setValue(m); }
// The set functions write without comparing. The update functions below are the choice for calls
// that often repeat the same matrix.
void OpenGLESState::setModelViewProjectionMatrix(const Matrix4x4<float>& m)
{
    U<Matrix4x4<float>>(kMVP)->setValue(m);
}
void OpenGLESState::setTransposeAdjointModelViewMatrix(const Matrix3x3<float>& m)
{
    U<Matrix3x3<float>>(kNormalMatrix)->setValue(m);
}

// Asks for the writable value only if some float differs, so a repeated matrix leaves the uniform
// untouched, including its record of having been sent to GL. The pointer must give 16 floats,
// column by column.
void OpenGLESState::updateModelViewMatrix(const float* m)
{
    Uniform<Matrix4x4<float>>* u = U<Matrix4x4<float>>(kModelView);
    if (!SameFloats(u->getValue().m, m, 16))
        std::memcpy(u->editValue().m, m, 16 * sizeof(float));
}

void OpenGLESState::updateModelViewProjectionMatrix(const float* m)
{
    Uniform<Matrix4x4<float>>* u = U<Matrix4x4<float>>(kMVP);
    if (!SameFloats(u->getValue().m, m, 16))
        std::memcpy(u->editValue().m, m, 16 * sizeof(float));
}

// Needs 9 packed floats, three columns of three, not the upper part of a 4x4 matrix, whose columns
// are 4 apart.
void OpenGLESState::updateTransposeAdjointModelViewMatrix(const float* m)
{
    Uniform<Matrix3x3<float>>* u = U<Matrix3x3<float>>(kNormalMatrix);
    if (!SameFloats(u->getValue().m, m, 9))
        std::memcpy(u->editValue().m, m, 9 * sizeof(float));
}

void OpenGLESState::updateTextureMatrix(int unit, const float* m)
{
    if (!unitOk(unit, "setTextureMatrix"))
        return;
    Uniform<Matrix4x4<float>>* u = U<Matrix4x4<float>>(kTextureMatrixValue0 + unit);
    if (!SameFloats(u->getValue().m, m, 16))
        std::memcpy(u->editValue().m, m, 16 * sizeof(float));
}

// Same test as for the matrices, with a single float; it relies on getValue returning a reference,
// whose address is taken here.
void OpenGLESState::updateRescaleNormalFactor(float f)
{
    Uniform<float>* u = U<float>(kRescaleFactor);
    if (!SameFloats(&u->getValue(), &f, 1))
        u->setValue(f);
}

void OpenGLESState::setNormalize(bool on) { S(kNormalize)->setValue(on); }
void OpenGLESState::setRescaleNormal(bool on) { S(kRescaleNormal)->setValue(on); }
void OpenGLESState::setRescaleNormalFactor(float f) { U<float>(kRescaleFactor)->setValue(f); }

// ---------------------------------------------------------------- colour, fog, alpha, clip

void OpenGLESState::setGlobalColor4(const Vector4<float>& v) { U<Vector4<float>>(kGlobalColor)->setValue(v); }
void OpenGLESState::setBumpMappingLightPos(const Vector3<float>& v) { U<Vector3<float>>(kLightPosModel)->setValue(v); }
void OpenGLESState::setGloom(bool on) { S(kGloom)->setValue(on); }

void OpenGLESState::setFog(bool on) { S(kFog)->setValue(on); }
// Mode and hint are part of the key, whereas colour, density, start and end are plain uniforms
// that can change freely without a new variant.
void OpenGLESState::setFogMode(int mode) { M(kFogMode)->setValue(mode); }
void OpenGLESState::setFogHint(int hint) { M(kFogHint)->setValue(hint); }
void OpenGLESState::setFogColor(const Vector3<float>& c) { U<Vector3<float>>(kFogColor)->setValue(c); }
void OpenGLESState::setFogDensity(float v) { U<float>(kFogDensity)->setValue(v); }
void OpenGLESState::setFogStart(float v) { U<float>(kFogStart)->setValue(v); }
void OpenGLESState::setFogEnd(float v) { U<float>(kFogEnd)->setValue(v); }
void OpenGLESState::setAlphaTest(bool on) { S(kAlphaTest)->setValue(on); }
// The comparison function is compiled into the variant, but the reference value is a uniform, so
// fading the threshold does not build shaders.
void OpenGLESState::setAlphaFunc(int func) { M(kAlphaFunc)->setValue(func); }
void OpenGLESState::setAlphaFuncValue(float v) { U<float>(kAlphaFuncValue)->setValue(v); }

void OpenGLESState::setClipPlane(unsigned int i, bool on)
{
    if (planeOk(i, "setClipPlane"))
        S(kClipPlane0 + static_cast<int>(i))->setValue(on);
}

// Stores the equation as passed. glClipPlane would first transform it by the inverse modelview
// matrix; here that is left to the caller. Enabling the plane is the job of the other overload.
void OpenGLESState::setClipPlane(unsigned int i, const Vector4<float>& eq)
{
    if (planeOk(i, "setClipPlane"))
        U<Vector4<float>>(kClipEquation0 + static_cast<int>(i))->setValue(eq);
}

// Writes four floats to out. For a plane out of range it writes nothing, so the caller's buffer
// keeps its old contents.
void OpenGLESState::getClipPlane(unsigned int i, float* out) const
{
    if (!planeOk(i, "getClipPlane"))
        return;
    const Vector4<float>& eq = U<Vector4<float>>(kClipEquation0 + static_cast<int>(i))->getValue();
    for (int k = 0; k < 4; ++k)
        out[k] = eq[k];
}

// ---------------------------------------------------------------- arrays

void OpenGLESState::setPosition(bool on)
{
    // The switch selects shader code that reads the array, and the attribute controls whether the
    // array is supplied. The two must change together, which is why the other array switches below
    // follow the same pattern.
    S(kPosition)->setValue(on);
    m_attributes[kAttrPosition]->setEnabled(on);
}

void OpenGLESState::setNormal(bool on)
{
    S(kNormal)->setValue(on);
    m_attributes[kAttrNormal]->setEnabled(on);
}

void OpenGLESState::setColor(bool on)
{
    S(kColor)->setValue(on);
    m_attributes[kAttrColor]->setEnabled(on);
}

void OpenGLESState::setTexCoord(bool on)
{
    // Array calls use the client active unit, while the texture environment uses m_activeTexture.
    // GL keeps these two selectors apart as well, so they may differ.
    if (!unitOk(m_clientActiveTexture, "setTexCoord"))
        return;
    S(kTexCoord0 + m_clientActiveTexture)->setValue(on);
    m_attributes[kAttrTexCoord0 + m_clientActiveTexture]->setEnabled(on);
}

void OpenGLESState::setTangent(bool on)
{
    // Two switches stand for the one tangent array and are set together, so the key never holds a
    // state with just one of them on, unless it comes from preCreateProgram.
    S(kTangent1)->setValue(on);
    S(kTangent2)->setValue(on);
    m_attributes[kAttrTangent]->setEnabled(on);
}

// Describes the array only; the bool overload enables it. The layout is not part of the key, so
// changing it keeps the variant.
void OpenGLESState::setPosition(int size, unsigned int type, int stride, const void* p)
{
    m_attributes[kAttrPosition]->setValues(size, type, stride, p);
}

void OpenGLESState::setNormal(int size, unsigned int type, int stride, const void* p)
{
    Attribute* a = m_attributes[kAttrNormal];
    a->setValues(size, type, stride, p);
    // Has to follow the type on each call: an array that changes from bytes to floats must lose
    // the normalised flag again.
    a->setNormalized(NormalizedFor(type));
}

void OpenGLESState::setColor(int size, unsigned int type, int stride, const void* p)
{
    Attribute* a = m_attributes[kAttrColor];
    a->setValues(size, type, stride, p);
    a->setNormalized(NormalizedFor(type));
}

void OpenGLESState::setTexCoord(int size, unsigned int type, int stride, const void* p)
{
    if (unitOk(m_clientActiveTexture, "setTexCoord"))
        m_attributes[kAttrTexCoord0 + m_clientActiveTexture]->setValues(size, type, stride, p);
}

void OpenGLESState::setTangent(int size, unsigned int type, int stride, const void* p)
{
    m_attributes[kAttrTangent]->setValues(size, type, stride, p);
}

bool OpenGLESState::isNormal() const { return S(kNormal)->getValue(); }
bool OpenGLESState::isColor() const { return S(kColor)->getValue(); }
// An out-of-range unit simply reads as off, with no log message, so callers can ask about any
// number.
bool OpenGLESState::isTexCoord(int unit) const
{
    return unit >= 0 && unit < kTextureUnits && S(kTexCoord0 + unit)->getValue();
}
bool OpenGLESState::isLighting() const { return S(kLighting)->getValue(); }
bool OpenGLESState::isFog() const { return S(kFog)->getValue(); }
bool OpenGLESState::isRescaleNormal() const { return S(kRescaleNormal)->getValue(); }

// ---------------------------------------------------------------- variants

void OpenGLESState::computeKey(unsigned int* key) const
{
    // Each switch that is on sets its bit. Position (0), colour (2), texture coordinates 0 (6) and
    // texture 0 (15) give 1 + 4 + 64 + 32768 = 0x8045.
    unsigned int bits = 0;
    for (int i = 0; i < kSwitchCount; ++i) {
        if (S(i)->getValue())
            bits |= 1u << i;
    }
    for (int n = 0; n < kTextureUnits; ++n) {
        // Blur on a unit whose texture is off does not count, which avoids a separate variant for
        // an amount that would have no effect. One blurring unit is enough to set the bit for the
        // whole variant.
        if (S(kTexture0 + n)->getValue() && U<float>(kBlur0 + n)->getValue() > 0.0f)
            bits |= kBlurKeyBit;
    }
    key[0] = bits;
    // Modes fill the words from 1 on in table order, one full word each, so the fog mode is in
    // word 1 and the lighting hint in the last.
    for (int k = 1; k < kStateKeyWords; ++k)
        key[k] = static_cast<unsigned int>(M(kFirstMode - 1 + k)->getValue());
    // Must come after the loop, which assigns the whole word and would wipe the bit.
    if (anyPositionalLight())
        key[kLightingHintKeyWord] |= kPositionalLightKeyBit;
}

// Looks only at lights that are on, and only while lighting is on, so moving a disabled light does
// not change the key. A position of (0, 0, 1, 0) counts as directional, (0, 0, 1, 1) as
// positional.
bool OpenGLESState::anyPositionalLight() const
{
    if (!S(kLighting)->getValue())
        return false;
    for (int i = 0; i < kLights; ++i) {
        if (S(kLight0 + i)->getValue() && U<Vector4<float>>(kLightPosition0 + i)->getValue()[3] != 0.0f)
            return true;
    }
    return false;
}

// Returns a new array that the caller owns; buildVariant hands it to the cache record.
unsigned int* OpenGLESState::getCopyOfCurrentState() const
{
    unsigned int* copy = new unsigned int[kStateKeyWords];
    // sizeof gives the size of the whole key because m_key is an array member. Were it a pointer,
    // this and the comparisons in findVariant would cover only the first bytes.
    std::memcpy(copy, m_key, sizeof(m_key));
    return copy;
}

StateShaderProgram* OpenGLESState::findVariant(const unsigned int* key) const
{
    // The current variant is the usual answer; keys in the cache are unique,
    // so trying it first finds the same record as a search in creation order.
    if (m_current && std::memcmp(m_current->key, key, sizeof(m_key)) == 0)
        return m_current;
    // A linear search, reached only when the state differs from the current variant's. Whole keys
    // are compared, so a difference in one mode word is a miss, and null tells the caller to
    // build.
    for (StateShaderProgram* v : m_cache) {
        if (std::memcmp(v->key, key, sizeof(m_key)) == 0)
            return v;
    }
    return nullptr;
}

// Collects the files the current values call for. The two main files go in first, and
// addDefinesToShaderSources relies on main.vert being at the front. The rest follow in table
// order, so renumbering the table also reorders the shader text. The caller must delete the
// ShaderSource objects.
void OpenGLESState::addRequiredShaderSources(std::vector<ShaderSource*>& vertex, std::vector<ShaderSource*>& fragment)
{
    vertex.push_back(new ShaderSource(m_files[kMainVert]));
    fragment.push_back(new ShaderSource(m_files[kMainFrag]));
    for (int n = 0; n < kUniformCount; ++n) {
        for (ShaderFile* file : m_uniforms[n]->getAdditionalRequiredShaderFiles()) {
            std::vector<ShaderSource*>& list = file->getType() == GL_VERTEX_SHADER ? vertex : fragment;
            // Files are often asked for more than once: with two textures on, both want
            // texture.frag. A second entry would repeat its definitions in the shader.
            bool present = false;
            for (ShaderSource* s : list) {
                if (s->getFile() == file) {
                    present = true;
                    break;
                }
            }
            if (!present)
                list.push_back(new ShaderSource(file));
        }
    }
}

// Adds a define only where its file is already part of the variant; files left out are passed over
// silently. Matching is by pointer, so the vertex and fragment copies of fog.glsl are kept apart.
void OpenGLESState::addDefineToShaderSources(const std::string& define, const std::vector<ShaderFile*>& files,
                                             std::vector<ShaderSource*>& vertex, std::vector<ShaderSource*>& fragment)
{
    for (ShaderFile* file : files) {
        std::vector<ShaderSource*>& list = file->getType() == GL_VERTEX_SHADER ? vertex : fragment;
        for (ShaderSource* s : list) {
            if (s->getFile() == file)
                s->appendAdditionalSource(define);
        }
    }
}

// Must run after addRequiredShaderSources, since defines attach only to sources already listed. It
// reads switches and modes from the table but the blur and positional bits from m_key, so both
// have to describe the same state.
void OpenGLESState::addDefinesToShaderSources(std::vector<ShaderSource*>& vertex, std::vector<ShaderSource*>& fragment)
{
    for (int n = 0; n < kSwitchCount; ++n)
        addDefineToShaderSources(S(n)->getDefine(), S(n)->getDefineFiles(), vertex, fragment);
    for (int n = kFirstMode; n < kFirstValue; ++n)
        addDefineToShaderSources(M(n)->getDefine(), M(n)->getDefineFiles(), vertex, fragment);

    // The blur is read from the key being built (the current state's, or
    // the stored key a pre-creation decodes).
    addDefineToShaderSources(std::string("#define TEXTURE_BLUR_ENABLED ") + ((m_key[0] & kBlurKeyBit) ? "1" : "0") +
                                 "\n",
                             {m_files[kTexture0Frag], m_files[kTexture1Frag], m_files[kTexture2Frag]}, vertex,
                             fragment);

    // Read from the key being built too, like the blur: a pre-created
    // variant has no light positions to look at.
    const bool positional = (m_key[kLightingHintKeyWord] & kPositionalLightKeyBit) != 0;
    // Goes to one source alone, main.vert, which addRequiredShaderSources put at the front.
    if (!vertex.empty())
        vertex.front()->appendAdditionalSource(std::string("#define NON_DIRECTIONAL_LIGHT_ENABLED ") +
                                               (positional ? "1" : "0") + "\n");
}

// Builds from the table and files the result under m_key, so the caller must bring the two into
// agreement first, through computeKey or decodeKey. It does not check for an existing variant and
// does not change m_current; callers search first, which keeps the cached keys unique.
StateShaderProgram* OpenGLESState::buildVariant()
{
    std::vector<ShaderSource*> vertex;
    std::vector<ShaderSource*> fragment;
    addRequiredShaderSources(vertex, fragment);
    addDefinesToShaderSources(vertex, fragment);
    Shader* vs = new Shader(GL_VERTEX_SHADER, vertex);
    Shader* fs = new Shader(GL_FRAGMENT_SHADER, fragment);
    // The record needs its own copy, because m_key is overwritten for the next draw.
    unsigned int* key = getCopyOfCurrentState();
    // The number is the position in the cache counted from 1, so the first variant is called
    // "Optimized Shader 1".
    ShaderProgram* program =
        new ShaderProgram(OpenGLESString("Optimized Shader ") + static_cast<int>(m_cache.size() + 1), vs, fs);
    StateShaderProgram* record = new StateShaderProgram(key, program);
    m_cache.push_back(record);
    // The sources came from addRequiredShaderSources and are no longer needed once both shaders
    // and the program exist.
    for (ShaderSource* s : vertex)
        delete s;
    for (ShaderSource* s : fragment)
        delete s;
    return record;
}

// Brings GL in line with the table and is meant to come after the setters and before the draw. The
// order inside matters: key, variant, locations, then uploads, which need the locations.
void OpenGLESState::setCurrentProgram()
{
    StateShaderProgram* previous = m_current;
    computeKey(m_key);
    StateShaderProgram* found = findVariant(m_key);
    m_current = found ? found : buildVariant();
    // Locations belong to a linked program, so they are renewed only on a change of variant. With
    // the same variant the program already in use is kept.
    if (m_current != previous) {
        m_current->program->use();
        setActiveUniformLocations(m_current->program->getActiveUniforms());
        setActiveAttributeLocations(m_current->program->getActiveAttributes());
    }
    // Runs even if the variant stayed the same, since array pointers and uniform values can change
    // without changing the key.
    uploadAttributes();
    uploadUniforms();
}

// The reverse of computeKey for switches and modes. Blur amounts and light positions cannot be
// recovered from their single bits and are left alone; addDefinesToShaderSources reads those bits
// from the key instead.
void OpenGLESState::decodeKey(const unsigned int* key)
{
    for (int i = 0; i < kSwitchCount; ++i)
        S(i)->setValue(((key[0] >> i) & 1u) != 0);
    for (int k = 1; k < kStateKeyWords; ++k) {
        // Strips the positional bit so that the hint is a plain GL value again: 0x80001102 becomes
        // 0x1102, GL_NICEST.
        const unsigned int word = k == kLightingHintKeyWord ? key[k] & ~kPositionalLightKeyBit : key[k];
        M(kFirstMode - 1 + k)->setValue(static_cast<int>(word));
    }
}

// Makes sure a variant for the given key is in the cache, without switching to it. The key must
// hold kStateKeyWords words. The return value is the variant in use before the call, possibly
// null, not the one just built; a null key changes nothing.
StateShaderProgram* OpenGLESState::preCreateProgram(const unsigned int* key)
{
    StateShaderProgram* remembered = m_current;
    if (!key)
        return remembered;
    // buildVariant files the new record under m_key and takes the blur and positional bits from
    // it, so the key is copied before building.
    std::memcpy(m_key, key, sizeof(m_key));
    if (!findVariant(m_key)) {
        // Build from the values the key stands for, then put the state back
        // exactly as it was (values and what has been sent to GL).
        struct Saved {
            int value;
            bool uploaded;
        } saved[kFirstValue];
        // Only switches and modes are saved, because decodeKey does not write to entries from
        // kFirstValue on.
        for (int n = 0; n < kFirstValue; ++n) {
            // Saves the raw value, the one a later setValue can put back, and not the getValue
            // result that computeKey reads.
            saved[n].value = n < kSwitchCount ? (S(n)->getRawValue() ? 1 : 0) : M(n)->getRawValue();
            saved[n].uploaded = m_uniforms[n]->isUploaded();
        }
        decodeKey(key);
        buildVariant();
        for (int n = 0; n < kFirstValue; ++n) {
            if (n < kSwitchCount)
                S(n)->setValue(saved[n].value != 0);
            else
                M(n)->setValue(saved[n].value);
            // Marked after the value is written, so the flag ends as saved whatever setValue does
            // to it. Entries that were not yet sent stay unmarked and are still due for upload.
            if (saved[n].uploaded)
                m_uniforms[n]->markUploaded();
        }
    }
    m_current = remembered;
    // Puts the key back in step with the variant in use. If there is none yet, m_key keeps the
    // requested key until setCurrentProgram computes a new one.
    if (m_current)
        std::memcpy(m_key, m_current->key, sizeof(m_key));
    return m_current;
}

// The id of an active uniform is its number in the state table, which links the program's list to
// the stored values. Entries the program does not use keep their old location, which does no harm
// as uploadUniforms skips them.
void OpenGLESState::setActiveUniformLocations(const std::vector<UniformSimple*>& uniforms)
{
    for (UniformSimple* u : uniforms)
        m_uniforms[u->getId()]->setLocation(u->getLocation());
}

void OpenGLESState::setActiveAttributeLocations(const std::vector<AttributeSimple*>& attributes)
{
    for (AttributeSimple* a : attributes) {
        Attribute* attribute = m_attributes[a->getId()];
        // The array pointer is GL state of the location: a new location needs it again.
        if (attribute->getLocation() != a->getLocation())
            attribute->invalidate();
        attribute->setLocation(a->getLocation());
    }
}

// Walks the program's active attributes, not the whole table, so an enabled array that this
// variant does not read is left out. It needs m_current to be set.
void OpenGLESState::uploadAttributes()
{
    ShaderProgram* program = m_current->program;
    for (AttributeSimple* a : program->getActiveAttributes())
        m_attributes[a->getId()]->upload(program);
}

// Also limited to the active uniforms. A value changed while a variant without it was in use stays
// in the table and is handed over once a variant that has it becomes current.
void OpenGLESState::uploadUniforms()
{
    ShaderProgram* program = m_current->program;
    for (UniformSimple* u : program->getActiveUniforms())
        m_uniforms[u->getId()]->upload(program);
}

}  // namespace OpenGLES2
}  // namespace OpenGLES
