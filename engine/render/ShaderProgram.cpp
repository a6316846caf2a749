/*
 * Compiles a vertex and a fragment shader from their source pieces, links them and records which
 * attributes and uniforms the linked program really uses, each as a table id with its GL location.
 * The constructor runs this whole path through createProgram, and a failure at any stage ends in
 * handle 0. The remaining methods are thin calls on the finished program: making it current,
 * validating it, looking up locations and setting values. Value setters act on whichever program
 * is current, so use() has to come before them.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/GlFunctions.h"
#include "engine/render/UniformNames.h"

namespace OpenGLES {
namespace OpenGLES2 {

namespace {

// Any type other than the fragment one is labelled as a vertex shader.
const char* StageLabel(unsigned int type)
{
    return type == GL_FRAGMENT_SHADER ? "Fragment shader" : "Vertex shader";
}

// The info log of a shader or a program, without its terminating NUL.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog)
{
    // GL counts the terminating NUL in this length, so 1 means an empty log and 0 means none at
    // all.
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 1)
        return std::string();
    std::string log(static_cast<size_t>(length), '\0');
    GLsizei written = 0;
    getLog(object, length, &written, &log[0]);
    // The written count leaves out the NUL: a length of 20 normally comes with 19 written, and 19
    // characters are kept. If the count is 0 or not below the length, length - 1 is used instead.
    log.resize(written > 0 && written < length ? static_cast<size_t>(written) : static_cast<size_t>(length - 1));
    return log;
}

std::string ShaderLog(GLuint shader)
{
    return InfoLog(shader, g_glFunctions.GetShaderiv, g_glFunctions.GetShaderInfoLog);
}

std::string ProgramLog(GLuint program)
{
    return InfoLog(program, g_glFunctions.GetProgramiv, g_glFunctions.GetProgramInfoLog);
}

}  // namespace

int Shader::readShaderSource()
{
    // Holds the source strings for the duration of the call, because the pointers collected below
    // point into them. The pointers are taken only once all texts are stored, so no later
    // push_back can move a string away from its pointer.
    std::vector<std::string> texts;
    texts.reserve(m_sources.size());
    for (ShaderSource* source : m_sources)
        texts.push_back(source->getSource());
    std::vector<const GLchar*> pointers;
    pointers.reserve(texts.size());
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    // The null length array tells GL that each piece ends at its NUL. GL copies the text during
    // this call, so the local strings may go afterwards.
    g_glFunctions.ShaderSource(m_handle, static_cast<GLsizei>(pointers.size()), pointers.data(), nullptr);
    return 1;
}

// Returns the GL shader handle, or 0 on failure. On success the caller has to delete the GL
// shader; on a compile error it is deleted here and m_handle is reset, so no stale handle remains.
unsigned int Shader::compile()
{
    const char* label = StageLabel(m_type);
    m_handle = g_glFunctions.CreateShader(m_type);
    if (m_handle == 0) {
        OpenGLESString::logMessage(OpenGLESString("ERROR: Could not create ") + label);
        return 0;
    }
    if (!readShaderSource()) {
        OpenGLESString::logMessage(OpenGLESString("ERROR: Could not read ") + label + " source.");
        return 0;
    }
    g_glFunctions.CompileShader(m_handle);
    GLint compiled = 0;
    g_glFunctions.GetShaderiv(m_handle, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return m_handle;
    std::string log = ShaderLog(m_handle);
    if (!log.empty())
        OpenGLESString::logMessage(OpenGLESString("ERROR: Compiling ") + label + " failed:\n" + log);
    g_glFunctions.DeleteShader(m_handle);
    m_handle = 0;
    return 0;
}

ShaderProgram::ShaderProgram(OpenGLESString name, Shader* vertex, Shader* fragment) : m_name(name())
{
    // The name is set before this call because createProgram puts it in its error messages. Both
    // Shader objects belong to this constructor and are needed only while the program is built, so
    // they are deleted whether or not it succeeded.
    m_handle = createProgram(vertex, fragment);
    delete vertex;
    delete fragment;
}

ShaderProgram::ShaderProgram(OpenGLESString name, const void*, int, unsigned int) : m_name(name()) {}

ShaderProgram::~ShaderProgram()
{
    clearActiveLists();
    if (m_handle != 0)
        g_glFunctions.DeleteProgram(m_handle);
}

// The lists own their entries. Besides the destructor, createProgram calls this when it gives up
// halfway through filling them, so a failed program keeps no entries.
void ShaderProgram::clearActiveLists()
{
    for (UniformSimple* u : m_activeUniforms)
        delete u;
    m_activeUniforms.clear();
    for (AttributeSimple* a : m_activeAttributes)
        delete a;
    m_activeAttributes.clear();
}

unsigned int ShaderProgram::createProgram(Shader* vertex, Shader* fragment)
{
    // Both stages are compiled before either result is looked at, so errors in both shaders are
    // logged in one run.
    GLuint vs = vertex->compile();
    GLuint fs = fragment->compile();
    GLuint program = g_glFunctions.CreateProgram();
    if (program == 0) {
        OpenGLESString::logMessage(OpenGLESString("ERROR: Creating program ") + m_name + " failed.");
        if (vs)
            g_glFunctions.DeleteShader(vs);
        if (fs)
            g_glFunctions.DeleteShader(fs);
        return 0;
    }
    // A shader that failed to compile is not attached; the link then fails.
    if (fs)
        g_glFunctions.AttachShader(program, fs);
    if (vs)
        g_glFunctions.AttachShader(program, vs);
    // Every program uses attribute location = attribute id, so a client
    // array set up for one variant stays right for the next.
    for (int id = 0; id < kAttributeCount; ++id)
        g_glFunctions.BindAttribLocation(program, static_cast<GLuint>(id), AttributeProgramName(id));
    // Attribute bindings take effect only at the next link, so the loop above must run before this
    // call.
    g_glFunctions.LinkProgram(program);
    // The shaders live on only as parts of the program.
    if (vs)
        g_glFunctions.DeleteShader(vs);
    if (fs)
        g_glFunctions.DeleteShader(fs);

    GLint linked = 0;
    g_glFunctions.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::string log = ProgramLog(program);
        if (!log.empty())
            OpenGLESString::logMessage(OpenGLESString("ERROR: Linking program ") + m_name + " failed:\n" + log);
        g_glFunctions.DeleteProgram(program);
        return 0;
    }

    // The two maximum lengths include the terminating NUL, so a buffer of that size holds the
    // longest name.
    g_glFunctions.GetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &m_activeAttributeCount);
    g_glFunctions.GetProgramiv(program, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &m_activeAttributeMaxLength);
    g_glFunctions.GetProgramiv(program, GL_ACTIVE_UNIFORMS, &m_activeUniformCount);
    g_glFunctions.GetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &m_activeUniformMaxLength);
    g_glFunctions.GetProgramiv(program, GL_ATTACHED_SHADERS, &m_attachedShaders);

    std::string name;
    for (GLint i = 0; i < m_activeAttributeCount; ++i) {
        // Restored to full size on each pass, since the resize below cuts it to the length of the
        // name just read.
        name.assign(static_cast<size_t>(m_activeAttributeMaxLength > 0 ? m_activeAttributeMaxLength : 1), '\0');
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        g_glFunctions.GetActiveAttrib(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length,
                                      &size, &type, &name[0]);
        name.resize(length > 0 ? static_cast<size_t>(length) : 0);
        GLint location = g_glFunctions.GetAttribLocation(program, name.c_str());
        int id = FindAttributeId(name.c_str());
        // An active attribute that the name table does not know makes the whole build fail, as its
        // data could not be matched to an id.
        if (id < 0) {
            OpenGLESString::logMessage(OpenGLESString("ERROR: Missing ") + name);
            clearActiveLists();
            g_glFunctions.DeleteProgram(program);
            return 0;
        }
        m_activeAttributes.push_back(new AttributeSimple(id, location));
    }
    // Uniform locations are not bound beforehand as the attribute ones are; the linker picks them,
    // so they can differ between programs and are queried for each. Uniforms the shaders declare
    // but do not use are not active and get no entry.
    for (GLint i = 0; i < m_activeUniformCount; ++i) {
        name.assign(static_cast<size_t>(m_activeUniformMaxLength > 0 ? m_activeUniformMaxLength : 1), '\0');
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        g_glFunctions.GetActiveUniform(program, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length,
                                       &size, &type, &name[0]);
        name.resize(length > 0 ? static_cast<size_t>(length) : 0);
        GLint location = g_glFunctions.GetUniformLocation(program, name.c_str());
        int number = FindUniformNumber(name.c_str());
        if (number < 0) {
            OpenGLESString::logMessage(OpenGLESString("ERROR: Missing ") + name);
            clearActiveLists();
            g_glFunctions.DeleteProgram(program);
            return 0;
        }
        m_activeUniforms.push_back(new UniformSimple(number, location));
    }
    return program;
}

void ShaderProgram::use() { g_glFunctions.UseProgram(m_handle); }
void ShaderProgram::unuse() { g_glFunctions.UseProgram(0); }

// GL checks the program against the current GL state, so the result holds only for the state at
// the time of the call. Success is silent, and so is a failure with an empty log.
void ShaderProgram::validate()
{
    g_glFunctions.ValidateProgram(m_handle);
    GLint status = 0;
    g_glFunctions.GetProgramiv(m_handle, GL_VALIDATE_STATUS, &status);
    if (status)
        return;
    std::string log = ProgramLog(m_handle);
    if (!log.empty())
        OpenGLESString::logMessage(OpenGLESString("ERROR: Validation error in program ") + m_name + ":\n" + log);
}

// Gives -1 and logs a message when the name is not active, which includes a uniform that is
// declared but dropped by the linker as unused.
int ShaderProgram::getUniformLocation(const char* name)
{
    GLint location = g_glFunctions.GetUniformLocation(m_handle, name);
    if (location == -1) {
        OpenGLESString::logMessage(OpenGLESString("ERROR: Unknown uniform ") + name + " in program " + m_name);
        return -1;
    }
    return location;
}

int ShaderProgram::getAttributeLocation(const char* name)
{
    GLint location = g_glFunctions.GetAttribLocation(m_handle, name);
    if (location == -1) {
        OpenGLESString::logMessage(OpenGLESString("ERROR: Unknown attribute ") + name + " in program " + m_name);
        return -1;
    }
    return location;
}

// GL silently ignores a location of -1 in this and the other uniform setters, so a failed lookup
// changes nothing.
void ShaderProgram::setUniform1i(int l, int v) { g_glFunctions.Uniform1i(l, v); }
void ShaderProgram::setUniform1iv(int l, int c, const int* v) { g_glFunctions.Uniform1iv(l, c, v); }
void ShaderProgram::setUniform1f(int l, float v) { g_glFunctions.Uniform1f(l, v); }
void ShaderProgram::setUniform3f(int l, float x, float y, float z) { g_glFunctions.Uniform3f(l, x, y, z); }
void ShaderProgram::setUniform4f(int l, float x, float y, float z, float w)
{
    g_glFunctions.Uniform4f(l, x, y, z, w);
}
// The count is in vectors, not floats: a count of 2 reads 6 floats here and 8 in the 4fv form.
void ShaderProgram::setUniform3fv(int l, int c, const float* v) { g_glFunctions.Uniform3fv(l, c, v); }
void ShaderProgram::setUniform4fv(int l, int c, const float* v) { g_glFunctions.Uniform4fv(l, c, v); }
// Sends one matrix of 9 floats in column order. ES 2.0 accepts only GL_FALSE for the transpose
// argument.
void ShaderProgram::setUniformMatrix3fv(int l, const float* m) { g_glFunctions.UniformMatrix3fv(l, 1, GL_FALSE, m); }
void ShaderProgram::setUniformMatrix4fv(int l, const float* m) { g_glFunctions.UniformMatrix4fv(l, 1, GL_FALSE, m); }

// The setters by name query GL on every call, so the location forms suit frequent updates better.
// The lookup uses this program's handle while the value goes to the current program, so the two
// must be the same.
void ShaderProgram::setUniform1i(const char* n, int v) { setUniform1i(getUniformLocation(n), v); }
void ShaderProgram::setUniform1iv(const char* n, int c, const int* v) { setUniform1iv(getUniformLocation(n), c, v); }
void ShaderProgram::setUniform1f(const char* n, float v) { setUniform1f(getUniformLocation(n), v); }
void ShaderProgram::setUniform3f(const char* n, float x, float y, float z)
{
    setUniform3f(getUniformLocation(n), x, y, z);
}
void ShaderProgram::setUniform4f(const char* n, float x, float y, float z, float w)
{
    setUniform4f(getUniformLocation(n), x, y, z, w);
}
void ShaderProgram::setUniform3fv(const char* n, int c, const float* v)
{
    setUniform3fv(getUniformLocation(n), c, v);
}
void ShaderProgram::setUniform4fv(const char* n, int c, const float* v)
{
    setUniform4fv(getUniformLocation(n), c, v);
}
void ShaderProgram::setUniformMatrix3fv(const char* n, const float* m)
{
    setUniformMatrix3fv(getUniformLocation(n), m);
}
void ShaderProgram::setUniformMatrix4fv(const char* n, const float* m)
{
    setUniformMatrix4fv(getUniformLocation(n), m);
}

// With a buffer bound to GL_ARRAY_BUFFER the pointer is a byte offset into it; otherwise it is a
// client address that GL reads at draw time, so that memory must stay valid until then. A stride
// of 0 means tightly packed elements, and normalized maps an unsigned byte of 255 to 1.0.
void ShaderProgram::setAttributeVertexPointer(unsigned int index, int size, unsigned int type,
                                              unsigned char normalized, int stride, const void* pointer)
{
    g_glFunctions.VertexAttribPointer(index, size, type, normalized, stride, pointer);
}

}  // namespace OpenGLES2
}  // namespace OpenGLES
