/*
 * Sends typed state values to GL and reports what they add to a shader variant. An overload picked
 * by the value's type does the sending, which is skipped while the uploaded flag stands; writing a
 * value or assigning a location clears it. A parent whose int value is 0 suppresses its children's
 * shader files.
 */
#include "engine/render/Uniform.h"

#include "engine/render/GlFunctions.h"
#include "engine/render/ShaderProgram.h"

namespace OpenGLES {
namespace OpenGLES2 {

namespace {

void Send(ShaderProgram* p, int location, bool v) { p->setUniform1i(location, v ? 1 : 0); }
void Send(ShaderProgram* p, int location, int v) { p->setUniform1i(location, v); }
void Send(ShaderProgram* p, int location, float v) { p->setUniform1f(location, v); }
void Send(ShaderProgram* p, int location, const Vector3<float>& v) { p->setUniform3fv(location, 1, v.v); }
void Send(ShaderProgram* p, int location, const Vector4<float>& v) { p->setUniform4fv(location, 1, v.v); }
void Send(ShaderProgram* p, int location, const Matrix3x3<float>& v) { p->setUniformMatrix3fv(location, v.m); }
void Send(ShaderProgram* p, int location, const Matrix4x4<float>& v) { p->setUniformMatrix4fv(location, v.m); }

template <typename T>
int AsInt(const T&)
{
    // Vectors and matrices land here, so a parent of such a type counts as off.
    return 0;
}
int AsInt(bool v) { return v ? 1 : 0; }
int AsInt(int v) { return v; }
// Tests for non-zero instead of truncating, so 0.5 gives 1 and not 0.
int AsInt(float v) { return v != 0.0f ? 1 : 0; }

}  // namespace

template <typename T>
void Uniform<T>::upload(ShaderProgram* program)
{
    if (m_uploaded)
        return;
    Send(program, m_location, m_value);
    m_uploaded = true;
}

template <typename T>
std::vector<ShaderFile*> Uniform<T>::getAdditionalRequiredShaderFiles()
{
    std::vector<ShaderFile*> files;
    if (fatherIsOff())
        return files;
    // The value stored beside each file is ignored here; UniformState compares it.
    for (const auto& entry : m_files)
        files.push_back(entry.second);
    return files;
}

template <typename T>
int Uniform<T>::getIntValue() const
{
    return AsInt(m_value);
}

template <typename T>
std::string UniformState<T>::getDefine() const
{
    // The newline matters because ShaderSource joins this text directly to whatever follows.
    return "#define " + m_name + " " + std::to_string(static_cast<int>(this->m_value)) + "\n";
}

template <typename T>
std::vector<ShaderFile*> UniformState<T>::getAdditionalRequiredShaderFiles()
{
    std::vector<ShaderFile*> files;
    if (this->fatherIsOff())
        return files;
    const int value = static_cast<int>(this->m_value);
    // With files registered for 1, 2 and 2, a value of 2 returns the last two.
    for (const auto& entry : this->m_files) {
        if (entry.first == value)
            files.push_back(entry.second);
    }
    return files;
}

void Attribute::upload(ShaderProgram* program)
{
    // The uploaded flag is left alone here, so a pointer set while disabled is still sent after
    // enabling.
    if (!m_enabled) {
        g_glFunctions.DisableVertexAttribArray(static_cast<GLuint>(m_location));
        return;
    }
    g_glFunctions.EnableVertexAttribArray(static_cast<GLuint>(m_location));
    if (!m_uploaded) {
        program->setAttributeVertexPointer(static_cast<unsigned int>(m_location), m_size, m_type, m_normalized,
                                           m_stride, m_pointer);
        m_uploaded = true;
    }
}

// The header declares these extern and the bodies exist only here, so another type needs a line in
// both places and a Send overload.
template class Uniform<bool>;
template class Uniform<int>;
template class Uniform<float>;
template class Uniform<Vector3<float>>;
template class Uniform<Vector4<float>>;
template class Uniform<Matrix3x3<float>>;
template class Uniform<Matrix4x4<float>>;
template class UniformState<bool>;
template class UniformState<int>;

}  // namespace OpenGLES2
}  // namespace OpenGLES
