// Compiling the sources of one stage and linking a variant's program; the
// program maps its active uniforms and attributes to the state's numbers.
#pragma once

#include <string>
#include <vector>

#include "engine/render/OpenGLESString.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Uniform.h"

namespace OpenGLES {
namespace OpenGLES2 {

class Shader {
public:
    // Keeps a reference to the caller's list, which must outlive compile().
    Shader(unsigned int type, std::vector<ShaderSource*>& sources) : m_type(type), m_sources(sources) {}

    // The GL shader handle, or 0 on failure (logged).
    unsigned int compile();
    // Hands the texts of all sources, in list order, to GL: 1, or 0.
    int readShaderSource();
    unsigned int getHandle() const { return m_handle; }
    unsigned int getType() const { return m_type; }

private:
    unsigned int m_type;
    std::vector<ShaderSource*>& m_sources;
    unsigned int m_handle = 0;
};

class ShaderProgram {
public:
    // Compiles both shaders, links them and reads the active uniforms and
    // attributes; deletes both Shader objects whatever the outcome.
    ShaderProgram(OpenGLESString name, Shader* vertex, Shader* fragment);
    // Placeholder for a stored program binary: only takes the name.
    ShaderProgram(OpenGLESString name, const void* binary, int length, unsigned int format);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    unsigned int createProgram(Shader* vertex, Shader* fragment);
    unsigned int getHandle() const { return m_handle; }
    const std::string& getName() const { return m_name; }

    void use();
    void unuse();
    void validate();

    const std::vector<UniformSimple*>& getActiveUniforms() const { return m_activeUniforms; }
    const std::vector<AttributeSimple*>& getActiveAttributes() const { return m_activeAttributes; }
    int getAttachedShaderCount() const { return m_attachedShaders; }

    int getUniformLocation(const char* name);
    int getAttributeLocation(const char* name);

    void setUniform1i(int location, int v);
    void setUniform1iv(int location, int count, const int* v);
    void setUniform1f(int location, float v);
    void setUniform3f(int location, float x, float y, float z);
    void setUniform4f(int location, float x, float y, float z, float w);
    void setUniform3fv(int location, int count, const float* v);
    void setUniform4fv(int location, int count, const float* v);
    void setUniformMatrix3fv(int location, const float* m);
    void setUniformMatrix4fv(int location, const float* m);

    void setUniform1i(const char* name, int v);
    void setUniform1iv(const char* name, int count, const int* v);
    void setUniform1f(const char* name, float v);
    void setUniform3f(const char* name, float x, float y, float z);
    void setUniform4f(const char* name, float x, float y, float z, float w);
    void setUniform3fv(const char* name, int count, const float* v);
    void setUniform4fv(const char* name, int count, const float* v);
    void setUniformMatrix3fv(const char* name, const float* m);
    void setUniformMatrix4fv(const char* name, const float* m);

    void setAttributeVertexPointer(unsigned int index, int size, unsigned int type, unsigned char normalized,
                                   int stride, const void* pointer);

private:
    void clearActiveLists();

    std::string m_name;
    unsigned int m_handle = 0;
    int m_activeUniformCount = 0;
    int m_activeUniformMaxLength = 0;
    std::vector<UniformSimple*> m_activeUniforms;
    int m_activeAttributeCount = 0;
    int m_activeAttributeMaxLength = 0;
    std::vector<AttributeSimple*> m_activeAttributes;
    int m_attachedShaders = 0;
};

}  // namespace OpenGLES2
}  // namespace OpenGLES
