/*
 * Translates between the state table's numbers and the names used in shader code, in both
 * directions. The uniform table is built once, on first use, by a running counter, so the order of
 * the statements in its constructor defines the numbers; the reverse map is then derived from the
 * finished array. Attributes use a short fixed list that is searched linearly.
 */
#include "engine/render/UniformNames.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace OpenGLES {
namespace OpenGLES2 {

namespace {

// The position in this list is the attribute id. It must stay completely filled, since the search
// passes each entry to strcmp.
const char* const kAttributeNames[kAttributeCount] = {
    "a_position", "a_normal", "a_color", "a_texCoord0", "a_texCoord1", "a_texCoord2", "a_tangent",
};

struct NameTable {
    std::string names[kUniformCount];
    std::unordered_map<std::string, int> numbers;

    NameTable()
    {
        // These 34 names take numbers 0 to 33: the 31 switches, then the first three modes.
        static const char* const kFirst[] = {
            "u_positionEnabled", "u_normalEnabled", "u_colorEnabled", "u_tangentEnabled1", "u_tangentEnabled2",
            "u_gloomEnabled", "u_texCoord0Enabled", "u_texCoord1Enabled", "u_texCoord2Enabled",
            "u_lightingEnabled", "u_lightModelLocalViewerEnabled", "u_lightModelTwoSideEnabled",
            "u_light0Enabled", "u_light1Enabled", "u_light2Enabled", "u_texture0Enabled", "u_texture1Enabled",
            "u_texture2Enabled", "u_texture0MatrixEnabled", "u_texture1MatrixEnabled", "u_texture2MatrixEnabled",
            "u_fogEnabled", "u_alphaTestEnabled", "u_clipPlane0Enabled", "u_clipPlane1Enabled",
            "u_clipPlane2Enabled", "u_clipPlane3Enabled", "u_clipPlane4Enabled", "u_clipPlane5Enabled",
            "u_rescaleNormalEnabled", "u_normalizeEnabled", "u_fogMode", "u_fogHint", "u_alphaFunc",
        };
        int n = 0;
        for (const char* name : kFirst)
            names[n++] = name;
        const char* perUnit[] = {"Format", "EnvMode", "EnvCombineRGB", "EnvCombineAlpha"};
        // The suffix is the outer loop, so the three units of one setting are adjacent:
        // u_texture1EnvMode is 34 + 1 * 3 + 1 = 38.
        for (const char* suffix : perUnit)
            for (int u = 0; u < 3; ++u)
                names[n++] = "u_texture" + std::to_string(u) + suffix;
        // The skipped entries stay empty strings, and u_lightingHint lands on 82, the last mode.
        n += 36;  // 46 to 81: combiner sources and operands, no program uniform
        names[n++] = "u_lightingHint";
        // Plain values start here at 83, matching kFirstValue.
        names[n++] = "u_modelViewProjectionMatrix";
        names[n++] = "u_modelViewMatrix";
        names[n++] = "u_transposeAdjointModelViewMatrix";
        const char* perUnit2[] = {"Matrix", "Sampler", "EnvColor", "EnvRGBScale", "EnvAlphaScale", "EnvBlurAmount"};
        for (const char* suffix : perUnit2)
            for (int u = 0; u < 3; ++u)
                names[n++] = "u_texture" + std::to_string(u) + suffix;
        names[n++] = "u_rescaleNormalFactor";
        const char* perLight[] = {"ambient",           "diffuse",           "specular",           "position",
                                  "spotDirection",     "spotExponent",      "spotCutoffAngleCos", "constantAttenuation",
                                  "linearAttenuation", "quadraticAttenuation"};
        // The counter is 105 here, so u_light2.diffuse gets 105 + 1 * 3 + 2 = 110.
        for (const char* member : perLight)
            for (int l = 0; l < 3; ++l)
                names[n++] = "u_light" + std::to_string(l) + "." + member;
        const char* material[] = {"ambient", "diffuse", "specular", "emission", "shininess"};
        for (const char* member : material)
            names[n++] = std::string("u_material.") + member;
        names[n++] = "u_fogColor";
        names[n++] = "u_fogDensity";
        names[n++] = "u_fogStart";
        names[n++] = "u_fogEnd";
        names[n++] = "u_alphaFuncValue";
        for (int p = 0; p < 6; ++p)
            names[n++] = "u_clipPlane" + std::to_string(p) + "Equation";
        names[n++] = "u_globalAmbientColor";
        names[n++] = "u_GlobalColor4";
        // This takes number 153 and brings the counter to kUniformCount; one more name without
        // raising that constant would write past the array.
        names[n++] = "u_LightPosModel";
        // Empty entries are left out, so the gap has no reverse mapping.
        for (int i = 0; i < kUniformCount; ++i) {
            if (!names[i].empty())
                numbers.emplace(names[i], i);
        }
    }
};

const NameTable& Table()
{
    // Built on the first call and never changed afterwards, which keeps the pointers handed out by
    // UniformProgramName valid until the program exits.
    static const NameTable table;
    return table;
}

}  // namespace

const char* UniformProgramName(int n)
{
    if (n < 0 || n >= kUniformCount)
        return nullptr;
    const std::string& name = Table().names[n];
    return name.empty() ? nullptr : name.c_str();
}

int FindUniformNumber(const char* name)
{
    if (!name)
        return -1;
    const auto& numbers = Table().numbers;
    auto it = numbers.find(name);
    return it == numbers.end() ? -1 : it->second;
}

const char* AttributeProgramName(int id)
{
    return id >= 0 && id < kAttributeCount ? kAttributeNames[id] : nullptr;
}

int FindAttributeId(const char* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < kAttributeCount; ++i) {
        if (std::strcmp(kAttributeNames[i], name) == 0)
            return i;
    }
    return -1;
}

}  // namespace OpenGLES2
}  // namespace OpenGLES
