// The OpenGL ES 2.0 entry points the GL layer calls, gathered in one table of
// function pointers. The layer calls GL only through g_glFunctions, so a test
// can swap single entries for recorders (and forward to the saved originals);
// on the draw path this costs one indirect call per GL call.
#pragma once

#include <GLES2/gl2.h>

// X(return type, name, (parameter list), (argument list))
#define TOLVANE_GL_FUNCTIONS(X)                                                                                   \
    X(void, ActiveTexture, (GLenum a), (a))                                                                     \
    X(void, AttachShader, (GLuint a, GLuint b), (a, b))                                                         \
    X(void, BindAttribLocation, (GLuint a, GLuint b, const GLchar* c), (a, b, c))                               \
    X(void, BindBuffer, (GLenum a, GLuint b), (a, b))                                                           \
    X(void, BindFramebuffer, (GLenum a, GLuint b), (a, b))                                                      \
    X(void, BindRenderbuffer, (GLenum a, GLuint b), (a, b))                                                     \
    X(void, BindTexture, (GLenum a, GLuint b), (a, b))                                                          \
    X(void, BlendFunc, (GLenum a, GLenum b), (a, b))                                                            \
    X(void, BufferData, (GLenum a, GLsizeiptr b, const void* c, GLenum d), (a, b, c, d))                        \
    X(void, BufferSubData, (GLenum a, GLintptr b, GLsizeiptr c, const void* d), (a, b, c, d))                   \
    X(GLenum, CheckFramebufferStatus, (GLenum a), (a))                                                          \
    X(void, Clear, (GLbitfield a), (a))                                                                         \
    X(void, ClearColor, (GLfloat a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d))                             \
    X(void, ClearDepthf, (GLfloat a), (a))                                                                      \
    X(void, ClearStencil, (GLint a), (a))                                                                       \
    X(void, ColorMask, (GLboolean a, GLboolean b, GLboolean c, GLboolean d), (a, b, c, d))                      \
    X(void, CompileShader, (GLuint a), (a))                                                                     \
    X(void, CompressedTexImage2D,                                                                               \
      (GLenum a, GLint b, GLenum c, GLsizei d, GLsizei e, GLint f, GLsizei g, const void* h),                   \
      (a, b, c, d, e, f, g, h))                                                                                 \
    X(void, CompressedTexSubImage2D,                                                                            \
      (GLenum a, GLint b, GLint c, GLint d, GLsizei e, GLsizei f, GLenum g, GLsizei h, const void* i),          \
      (a, b, c, d, e, f, g, h, i))                                                                              \
    X(void, CopyTexImage2D, (GLenum a, GLint b, GLenum c, GLint d, GLint e, GLsizei f, GLsizei g, GLint h),     \
      (a, b, c, d, e, f, g, h))                                                                                 \
    X(void, CopyTexSubImage2D, (GLenum a, GLint b, GLint c, GLint d, GLint e, GLint f, GLsizei g, GLsizei h),   \
      (a, b, c, d, e, f, g, h))                                                                                 \
    X(GLuint, CreateProgram, (void), ())                                                                        \
    X(GLuint, CreateShader, (GLenum a), (a))                                                                    \
    X(void, CullFace, (GLenum a), (a))                                                                          \
    X(void, DeleteBuffers, (GLsizei a, const GLuint* b), (a, b))                                                \
    X(void, DeleteFramebuffers, (GLsizei a, const GLuint* b), (a, b))                                           \
    X(void, DeleteProgram, (GLuint a), (a))                                                                     \
    X(void, DeleteRenderbuffers, (GLsizei a, const GLuint* b), (a, b))                                          \
    X(void, DeleteShader, (GLuint a), (a))                                                                      \
    X(void, DeleteTextures, (GLsizei a, const GLuint* b), (a, b))                                               \
    X(void, DepthFunc, (GLenum a), (a))                                                                         \
    X(void, DepthMask, (GLboolean a), (a))                                                                      \
    X(void, DepthRangef, (GLfloat a, GLfloat b), (a, b))                                                        \
    X(void, Disable, (GLenum a), (a))                                                                           \
    X(void, DisableVertexAttribArray, (GLuint a), (a))                                                          \
    X(void, DrawArrays, (GLenum a, GLint b, GLsizei c), (a, b, c))                                              \
    X(void, DrawElements, (GLenum a, GLsizei b, GLenum c, const void* d), (a, b, c, d))                         \
    X(void, Enable, (GLenum a), (a))                                                                            \
    X(void, EnableVertexAttribArray, (GLuint a), (a))                                                           \
    X(void, Finish, (void), ())                                                                                 \
    X(void, Flush, (void), ())                                                                                  \
    X(void, FramebufferRenderbuffer, (GLenum a, GLenum b, GLenum c, GLuint d), (a, b, c, d))                    \
    X(void, FrontFace, (GLenum a), (a))                                                                         \
    X(void, GenBuffers, (GLsizei a, GLuint* b), (a, b))                                                         \
    X(void, GenFramebuffers, (GLsizei a, GLuint* b), (a, b))                                                    \
    X(void, GenRenderbuffers, (GLsizei a, GLuint* b), (a, b))                                                   \
    X(void, GenTextures, (GLsizei a, GLuint* b), (a, b))                                                        \
    X(void, GetActiveAttrib, (GLuint a, GLuint b, GLsizei c, GLsizei* d, GLint* e, GLenum* f, GLchar* g),      \
      (a, b, c, d, e, f, g))                                                                                    \
    X(void, GetActiveUniform, (GLuint a, GLuint b, GLsizei c, GLsizei* d, GLint* e, GLenum* f, GLchar* g),     \
      (a, b, c, d, e, f, g))                                                                                    \
    X(GLint, GetAttribLocation, (GLuint a, const GLchar* b), (a, b))                                            \
    X(GLenum, GetError, (void), ())                                                                             \
    X(void, GetFloatv, (GLenum a, GLfloat* b), (a, b))                                                          \
    X(void, GetIntegerv, (GLenum a, GLint* b), (a, b))                                                          \
    X(void, GetProgramInfoLog, (GLuint a, GLsizei b, GLsizei* c, GLchar* d), (a, b, c, d))                      \
    X(void, GetProgramiv, (GLuint a, GLenum b, GLint* c), (a, b, c))                                            \
    X(void, GetRenderbufferParameteriv, (GLenum a, GLenum b, GLint* c), (a, b, c))                              \
    X(void, GetShaderInfoLog, (GLuint a, GLsizei b, GLsizei* c, GLchar* d), (a, b, c, d))                       \
    X(void, GetShaderiv, (GLuint a, GLenum b, GLint* c), (a, b, c))                                             \
    X(const GLubyte*, GetString, (GLenum a), (a))                                                               \
    X(void, GetTexParameterfv, (GLenum a, GLenum b, GLfloat* c), (a, b, c))                                     \
    X(void, GetTexParameteriv, (GLenum a, GLenum b, GLint* c), (a, b, c))                                       \
    X(GLint, GetUniformLocation, (GLuint a, const GLchar* b), (a, b))                                           \
    X(void, Hint, (GLenum a, GLenum b), (a, b))                                                                 \
    X(GLboolean, IsBuffer, (GLuint a), (a))                                                                     \
    X(GLboolean, IsEnabled, (GLenum a), (a))                                                                    \
    X(GLboolean, IsTexture, (GLuint a), (a))                                                                    \
    X(void, LineWidth, (GLfloat a), (a))                                                                        \
    X(void, LinkProgram, (GLuint a), (a))                                                                       \
    X(void, PixelStorei, (GLenum a, GLint b), (a, b))                                                           \
    X(void, PolygonOffset, (GLfloat a, GLfloat b), (a, b))                                                      \
    X(void, ReadPixels, (GLint a, GLint b, GLsizei c, GLsizei d, GLenum e, GLenum f, void* g),                  \
      (a, b, c, d, e, f, g))                                                                                    \
    X(void, RenderbufferStorage, (GLenum a, GLenum b, GLsizei c, GLsizei d), (a, b, c, d))                      \
    X(void, SampleCoverage, (GLfloat a, GLboolean b), (a, b))                                                   \
    X(void, Scissor, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))                                    \
    X(void, ShaderSource, (GLuint a, GLsizei b, const GLchar* const* c, const GLint* d), (a, b, c, d))          \
    X(void, StencilFunc, (GLenum a, GLint b, GLuint c), (a, b, c))                                              \
    X(void, StencilMask, (GLuint a), (a))                                                                       \
    X(void, StencilOp, (GLenum a, GLenum b, GLenum c), (a, b, c))                                               \
    X(void, TexImage2D,                                                                                         \
      (GLenum a, GLint b, GLint c, GLsizei d, GLsizei e, GLint f, GLenum g, GLenum h, const void* i),           \
      (a, b, c, d, e, f, g, h, i))                                                                              \
    X(void, TexParameterf, (GLenum a, GLenum b, GLfloat c), (a, b, c))                                          \
    X(void, TexParameteri, (GLenum a, GLenum b, GLint c), (a, b, c))                                            \
    X(void, TexParameteriv, (GLenum a, GLenum b, const GLint* c), (a, b, c))                                    \
    X(void, TexSubImage2D,                                                                                      \
      (GLenum a, GLint b, GLint c, GLint d, GLsizei e, GLsizei f, GLenum g, GLenum h, const void* i),           \
      (a, b, c, d, e, f, g, h, i))                                                                              \
    X(void, Uniform1f, (GLint a, GLfloat b), (a, b))                                                            \
    X(void, Uniform1i, (GLint a, GLint b), (a, b))                                                              \
    X(void, Uniform1iv, (GLint a, GLsizei b, const GLint* c), (a, b, c))                                        \
    X(void, Uniform3f, (GLint a, GLfloat b, GLfloat c, GLfloat d), (a, b, c, d))                                \
    X(void, Uniform3fv, (GLint a, GLsizei b, const GLfloat* c), (a, b, c))                                      \
    X(void, Uniform4f, (GLint a, GLfloat b, GLfloat c, GLfloat d, GLfloat e), (a, b, c, d, e))                  \
    X(void, Uniform4fv, (GLint a, GLsizei b, const GLfloat* c), (a, b, c))                                      \
    X(void, UniformMatrix3fv, (GLint a, GLsizei b, GLboolean c, const GLfloat* d), (a, b, c, d))                \
    X(void, UniformMatrix4fv, (GLint a, GLsizei b, GLboolean c, const GLfloat* d), (a, b, c, d))                \
    X(void, UseProgram, (GLuint a), (a))                                                                        \
    X(void, ValidateProgram, (GLuint a), (a))                                                                   \
    X(void, VertexAttribPointer, (GLuint a, GLint b, GLenum c, GLboolean d, GLsizei e, const void* f),          \
      (a, b, c, d, e, f))                                                                                       \
    X(void, Viewport, (GLint a, GLint b, GLsizei c, GLsizei d), (a, b, c, d))

namespace OpenGLES {
namespace OpenGLES2 {

// One function pointer per entry of TOLVANE_GL_FUNCTIONS, in the order of that list. Platform()
// and the definition of g_glFunctions fill the struct by position from the same list, so members
// and addresses stay in step; a pointer added by hand outside the list would break that match. The
// struct has to stay an aggregate, without constructors or virtual functions, for the brace
// initialisation to work. Being plain data it can be copied whole, so a test can save the table,
// replace entries and assign the copy back. Swap entries only while no other thread is calling
// through the table.
struct GlFunctions {
// Turns an entry into a member declaration: X(void, BindTexture, (GLenum a, GLuint b), (a, b))
// becomes void(GL_APIENTRY* BindTexture)(GLenum a, GLuint b). Member names lack the gl prefix,
// which is added where the addresses are taken, so BindTexture is filled with &::glBindTexture.
// GL_APIENTRY carries the calling convention of the GL header, and the pointer types must agree
// with its prototypes; an entry with a wrong type fails to compile at the initialisers. The args
// column is not used here; it repeats the parameter names for expansions that forward a call.
#define TOLVANE_GL_MEMBER(ret, name, params, args) ret(GL_APIENTRY* name) params;
    // No semicolon follows because each expanded entry brings its own. A new GL function needs
    // only one more line in the list: the member appears here, and both initialisers pick up its
    // address. The function must be declared in the included GLES2 header and present in the
    // linked library, since its address is taken directly and not looked up at run time.
    TOLVANE_GL_FUNCTIONS(TOLVANE_GL_MEMBER)
#undef TOLVANE_GL_MEMBER

    // The platform's OpenGL ES 2.0 library.
    static GlFunctions Platform();
};

// The table every GL call of the layer goes through; starts as Platform().
extern GlFunctions g_glFunctions;

}  // namespace OpenGLES2
}  // namespace OpenGLES
