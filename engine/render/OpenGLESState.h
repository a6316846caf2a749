// The whole GL ES 1.1 fixed-function state of the ES 2.0 layer, held as typed
// uniforms and vertex attributes, and the cache of shader variants built from
// it. Switches and modes that change what the shader computes form a 53-word
// key and become #define lines; everything else is a plain uniform.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/OpenGLESMath.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Uniform.h"
#include "engine/render/UniformNames.h"

namespace OpenGLES {
namespace OpenGLES2 {

// A cached variant: the key it was built for and its program.
struct StateShaderProgram {
    unsigned int* key;  // kStateKeyWords words, owned
    ShaderProgram* program;  // owned
    StateShaderProgram(unsigned int* k, ShaderProgram* p) : key(k), program(p) {}
    ~StateShaderProgram()
    {
        delete[] key;
        delete program;
    }
    StateShaderProgram(const StateShaderProgram&) = delete;
    StateShaderProgram& operator=(const StateShaderProgram&) = delete;
};

class OpenGLESState {
public:
    // Shader files by number (161 to 180) less 161.
    enum ShaderFileIndex {
        kMainVert, kLightingVert, kLightingPerVertexVert, kLightingPerFragmentVert, kClipPlaneVert,
        kTextureVert, kTexture0Vert, kTexture1Vert, kTexture2Vert, kFogVert,
        kMainFrag, kLightingFrag, kLightingPerFragmentFrag, kAlphaTestFrag, kClipPlaneFrag,
        kTextureFrag, kTexture0Frag, kTexture1Frag, kTexture2Frag, kFogFrag,
        kShaderFileCount
    };

    OpenGLESState();
    ~OpenGLESState();
    OpenGLESState(const OpenGLESState&) = delete;
    OpenGLESState& operator=(const OpenGLESState&) = delete;

    // Creates the shader files, attributes and uniforms with their defaults.
    void init();

    // Texture units. Unit-dependent setters act on the active unit (the
    // client active unit for texture-coordinate arrays); a unit outside 0 to 2
    // is ignored with a log message.
    void setActiveTexture(int unit) { m_activeTexture = unit; }
    int getActiveTexture() const { return m_activeTexture; }
    void setClientActiveTexture(int unit) { m_clientActiveTexture = unit; }
    int getClientActiveTexture() const { return m_clientActiveTexture; }
    void setTexture(bool on);
    void setTextureEnvMode(int mode);
    void setTextureEnvColor(const Vector4<float>& color);
    void setTextureEnvCombineRGB(int value);
    void setTextureEnvCombineAlpha(int value);
    void setTextureEnvSrcRGB(int m, int value);
    void setTextureEnvOperandRGB(int m, int value);
    void setTextureEnvSrcAlpha(int m, int value);
    void setTextureEnvOperandAlpha(int m, int value);
    void setTextureEnvRGBScale(float scale);
    void setTextureEnvAlphaScale(float scale);
    void setTextureEnvBlurAmount(float amount);
    void setTextureMatrix(int unit, const Matrix4x4<float>& matrix);
    void setTextureMatrix(int unit, bool on);

    // Texture formats: the internal format of the texture bound to each unit.
    void setBoundTexture(int name);
    void setBoundTextureFormat(int format);
    void setTextureFormat();

    // Lighting
    void setLighting(bool on);
    void setLightingHint(int hint);
    void setLightModelLocalViewer(bool on);
    void setLightModelTwoSide(bool on);
    void setLight(unsigned int i, bool on);
    void setLightAmbient(unsigned int i, const Vector4<float>& v);
    void setLightDiffuse(unsigned int i, const Vector4<float>& v);
    void setLightSpecular(unsigned int i, const Vector4<float>& v);
    void setLightPosition(unsigned int i, const Vector4<float>& v);
    void setLightSpotDirection(unsigned int i, const Vector3<float>& v);
    void setLightSpotExponent(unsigned int i, float v);
    void setLightSpotCutoffAngleCos(unsigned int i, float v);
    void setLightConstantAttenuation(unsigned int i, float v);
    void setLightLinearAttenuation(unsigned int i, float v);
    void setLightQuadraticAttenuation(unsigned int i, float v);
    void setMaterialAmbient(const Vector4<float>& v);
    void setMaterialDiffuse(const Vector4<float>& v);
    void setMaterialSpecular(const Vector4<float>& v);
    void setMaterialEmission(const Vector4<float>& v);
    void setMaterialShininess(float v);
    void setGlobalAmbientColor(const Vector4<float>& v);

    // Matrices and normals
    void setModelViewMatrix(const Matrix4x4<float>& m);
    void setModelViewProjectionMatrix(const Matrix4x4<float>& m);
    void setTransposeAdjointModelViewMatrix(const Matrix3x3<float>& m);
    // As the setters above, but only when the 16 (or 9) values differ from
    // the held ones, so an unchanged matrix is not sent again on every draw.
    void updateModelViewMatrix(const float* m);
    void updateModelViewProjectionMatrix(const float* m);
    void updateTransposeAdjointModelViewMatrix(const float* m);
    void updateTextureMatrix(int unit, const float* m);
    void updateRescaleNormalFactor(float f);
    void setNormalize(bool on);
    void setRescaleNormal(bool on);
    void setRescaleNormalFactor(float f);

    // Colour, gloom, bump mapping
    void setGlobalColor4(const Vector4<float>& v);
    void setBumpMappingLightPos(const Vector3<float>& v);
    void setGloom(bool on);

    // Fog and alpha test
    void setFog(bool on);
    void setFogMode(int mode);
    void setFogHint(int hint);
    void setFogColor(const Vector3<float>& color);
    void setFogDensity(float v);
    void setFogStart(float v);
    void setFogEnd(float v);
    void setAlphaTest(bool on);
    void setAlphaFunc(int func);
    void setAlphaFuncValue(float v);

    // Clip planes (eye-space equations)
    void setClipPlane(unsigned int i, bool on);
    void setClipPlane(unsigned int i, const Vector4<float>& equation);
    void getClipPlane(unsigned int i, float* out) const;

    // Vertex arrays: switches and pointers
    void setPosition(bool on);
    void setNormal(bool on);
    void setColor(bool on);
    void setTexCoord(bool on);
    void setTangent(bool on);
    void setPosition(int size, unsigned int type, int stride, const void* pointer);
    void setNormal(int size, unsigned int type, int stride, const void* pointer);
    void setColor(int size, unsigned int type, int stride, const void* pointer);
    void setTexCoord(int size, unsigned int type, int stride, const void* pointer);
    void setTangent(int size, unsigned int type, int stride, const void* pointer);

    // Effective values (0 while a parent switch is off)
    bool isNormal() const;
    bool isColor() const;
    bool isTexCoord(int unit) const;
    bool isLighting() const;
    bool isFog() const;
    bool isRescaleNormal() const;

    // Variants
    void setCurrentProgram();
    StateShaderProgram* preCreateProgram(const unsigned int* key);
    int getCachedShaderAmount() const { return static_cast<int>(m_cache.size()); }
    unsigned int* getCopyOfCurrentState() const;
    StateShaderProgram* getCurrentVariant() const { return m_current; }
    const std::vector<StateShaderProgram*>& getCache() const { return m_cache; }
    // Fills key (kStateKeyWords words) from the current values.
    void computeKey(unsigned int* key) const;
    // Lighting is on with an enabled light whose position has w not 0.
    bool anyPositionalLight() const;

    // Steps of a variant build, public for inspection.
    void addRequiredShaderSources(std::vector<ShaderSource*>& vertex, std::vector<ShaderSource*>& fragment);
    void addDefinesToShaderSources(std::vector<ShaderSource*>& vertex, std::vector<ShaderSource*>& fragment);
    void addDefineToShaderSources(const std::string& define, const std::vector<ShaderFile*>& files,
                                  std::vector<ShaderSource*>& vertex, std::vector<ShaderSource*>& fragment);
    void setActiveUniformLocations(const std::vector<UniformSimple*>& uniforms);
    void setActiveAttributeLocations(const std::vector<AttributeSimple*>& attributes);
    void uploadUniforms();
    void uploadAttributes();

    // Table access for tests and tools.
    UniformBase* getUniform(int n) const { return n >= 0 && n < kUniformCount ? m_uniforms[n] : nullptr; }
    Attribute* getAttribute(int id) const { return id >= 0 && id < kAttributeCount ? m_attributes[id] : nullptr; }
    ShaderFile* getShaderFile(int index) const
    {
        return index >= 0 && index < kShaderFileCount ? m_files[index] : nullptr;
    }
    int getBoundTexture(int unit) const
    {
        return m_boundTextures && unit >= 0 && unit < kTextureUnits ? m_boundTextures[unit] : 0;
    }

private:
    template <typename T>
    Uniform<T>* U(int n) const
    {
        return static_cast<Uniform<T>*>(m_uniforms[n]);
    }
    UniformState<bool>* S(int n) const { return static_cast<UniformState<bool>*>(m_uniforms[n]); }
    UniformState<int>* M(int n) const { return static_cast<UniformState<int>*>(m_uniforms[n]); }

    bool unitOk(int unit, const char* what) const;
    bool lightOk(unsigned int i, const char* what) const;
    bool planeOk(unsigned int i, const char* what) const;
    bool operandOk(int m, const char* what) const;

    // Builds a program for the current values and files it under m_key.
    StateShaderProgram* buildVariant();
    StateShaderProgram* findVariant(const unsigned int* key) const;
    void decodeKey(const unsigned int* key);

    UniformBase* m_uniforms[kUniformCount] = {};
    Attribute* m_attributes[kAttributeCount] = {};
    ShaderFile* m_files[kShaderFileCount] = {};
    std::vector<StateShaderProgram*> m_cache;
    StateShaderProgram* m_current = nullptr;
    unsigned int m_key[kStateKeyWords] = {};
    int m_activeTexture = 0;
    int m_clientActiveTexture = 0;
    std::map<unsigned int, int> m_textureFormats;
    int* m_boundTextures = nullptr;
};

}  // namespace OpenGLES2
}  // namespace OpenGLES
