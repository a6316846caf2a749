// The GL layer on OpenGL ES 2.0: GL ES 1.1 fixed-function calls become values
// of the fixed-function state and the matrix stacks; each draw call turns
// them into a shader variant and uploads what changed.
#pragma once

#include <cstdint>

#include "engine/render/MatrixStack.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESState.h"

namespace OpenGLES {
namespace OpenGLES2 {

// Implements the OpenGLESContext interface, so callers keep issuing fixed-function calls while ES
// 2.0 does the drawing. Two members collect what those calls set: m_matrices for the transforms
// and m_state for fixed-function values. They meet in prepareToDraw, which passes the matrices on
// and selects the shader variant, so it has to run after the last state change and before the
// driver's draw call. Call order matters throughout, because many entry points act on the matrix
// mode, texture unit or buffer selected earlier. GL calls need the GL context to be current on the
// calling thread.
class OpenGLES20Context : public OpenGLESContext {
public:
    // Makes no GL call: the first GL work happens at the first draw.
    OpenGLES20Context();
    ~OpenGLES20Context() override;
    // Copying is disabled because a copy would hold a second record of the same GL context, and
    // the two would disagree after the next state change made through either one.
    OpenGLES20Context(const OpenGLES20Context&) = delete;
    OpenGLES20Context& operator=(const OpenGLES20Context&) = delete;

    void preCreateProgram(unsigned int* key) override;

    // Takes GL_TEXTURE0 + i, not the bare index i. In GL ES this selects the unit for texture
    // binding, texture environment and the texture matrix; texture coordinate arrays follow
    // glClientActiveTexture instead.
    void glActiveTexture(unsigned int texture) override;
    // ES 2.0 has no alpha test of its own, so the comparison with ref can only take effect in the
    // fragment shader, by discarding the fragments that fail.
    void glAlphaFunc(unsigned int func, float ref) override;
    // The x forms take 16.16 fixed point, where 0x10000 is 1.0: a ref of 0x8000 means 0.5. Passing
    // a plain integer 1 would mean 1/65536.
    void glAlphaFuncx(unsigned int func, int ref) override;
    void glBindTexture(unsigned int target, unsigned int texture) override;
    void glBlendFunc(unsigned int sfactor, unsigned int dfactor) override;
    void glClear(unsigned int mask) override;
    void glClearColor(float r, float g, float b, float a) override;
    void glClearColorx(int r, int g, int b, int a) override;
    void glClearDepthf(float depth) override;
    void glClearDepthx(int depth) override;
    void glClearStencil(int s) override;
    // Selects the unit that later glTexCoordPointer and GL_TEXTURE_COORD_ARRAY client-state calls
    // refer to. It is separate from glActiveTexture, so setting up a second texture usually takes
    // both calls.
    void glClientActiveTexture(unsigned int texture) override;
    void glColor4f(float r, float g, float b, float a) override;
    void glColor4x(int r, int g, int b, int a) override;
    void glColorMask(unsigned char r, unsigned char g, unsigned char b, unsigned char a) override;
    // By GL rules, pointer is a byte offset when a buffer is bound to GL_ARRAY_BUFFER, otherwise
    // an address in client memory that must stay valid until the draw has read it. A stride of 0
    // means tightly packed: 4 unsigned bytes per colour gives a step of 4 bytes.
    void glColorPointer(int size, unsigned int type, int stride, const void* pointer) override;
    void glCompressedTexImage2D(unsigned int target, int level, unsigned int internalformat, int width, int height, int border, int imageSize, const void* data) override;
    void glCompressedTexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height, unsigned int format, int imageSize, const void* data) override;
    void glCopyTexImage2D(unsigned int target, int level, unsigned int internalformat, int x, int y, int width, int height, int border) override;
    void glCopyTexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int x, int y, int width, int height) override;
    void glCullFace(unsigned int mode) override;
    // GL silently ignores zeros and unknown names in the list, and a deleted texture that is still
    // bound reverts to binding 0, so any remembered binding has to follow.
    void glDeleteTextures(int n, const unsigned int* textures) override;
    void glDepthFunc(unsigned int func) override;
    void glDepthMask(unsigned char flag) override;
    void glDepthRangef(float zNear, float zFar) override;
    void glDepthRangex(int zNear, int zFar) override;
    void glDisable(unsigned int cap) override;
    void glDisableClientState(unsigned int array) override;
    void glDrawArrays(unsigned int mode, int first, int count) override;
    // With a buffer bound to GL_ELEMENT_ARRAY_BUFFER, indices is a byte offset and not an address:
    // starting at the seventh 16-bit index means passing 12.
    void glDrawElements(unsigned int mode, int count, unsigned int type, const void* indices) override;
    void glEnable(unsigned int cap) override;
    void glEnableClientState(unsigned int array) override;
    void glFinish() override;
    void glFlush() override;
    void glFogf(unsigned int pname, float param) override;
    void glFogfv(unsigned int pname, const float* params) override;
    // Fixed-point scaling applies to numeric parameters only. For GL_FOG_MODE, param is an enum
    // and must be used unscaled, since dividing it by 65536 would destroy it.
    void glFogx(unsigned int pname, int param) override;
    void glFogxv(unsigned int pname, const int* params) override;
    void glFrontFace(unsigned int mode) override;
    // Multiplies the current matrix instead of replacing it, so a projection is normally preceded
    // by glLoadIdentity. GL requires zNear and zFar to be positive and left, right and bottom, top
    // to differ.
    void glFrustumf(float left, float right, float bottom, float top, float zNear, float zFar) override;
    void glFrustumx(int left, int right, int bottom, int top, int zNear, int zFar) override;
    void glGenTextures(int n, unsigned int* textures) override;
    unsigned int glGetError() override;
    void glGetIntegerv(unsigned int pname, int* params) override;
    const unsigned char* glGetString(unsigned int name) override;
    void glHint(unsigned int target, unsigned int mode) override;
    void glLightModelf(unsigned int pname, float param) override;
    void glLightModelfv(unsigned int pname, const float* params) override;
    void glLightModelx(unsigned int pname, int param) override;
    void glLightModelxv(unsigned int pname, const int* params) override;
    void glLightf(unsigned int light, unsigned int pname, float param) override;
    // GL ES 1.1 transforms a GL_POSITION by the model-view matrix current at the time of this
    // call, so setting the same position before or after the camera transform gives different
    // lights.
    void glLightfv(unsigned int light, unsigned int pname, const float* params) override;
    void glLightx(unsigned int light, unsigned int pname, int param) override;
    void glLightxv(unsigned int light, unsigned int pname, const int* params) override;
    void glLineWidth(float width) override;
    void glLineWidthx(int width) override;
    void glLoadIdentity() override;
    // Reads 16 floats in column-major order, so the translation sits in m[12], m[13] and m[14]. A
    // row-major matrix has to be transposed first.
    void glLoadMatrixf(const float* m) override;
    void glLoadMatrixx(const int* m) override;
    void glLogicOp(unsigned int opcode) override;
    void glMaterialf(unsigned int face, unsigned int pname, float param) override;
    void glMaterialfv(unsigned int face, unsigned int pname, const float* params) override;
    void glMaterialx(unsigned int face, unsigned int pname, int param) override;
    void glMaterialxv(unsigned int face, unsigned int pname, const int* params) override;
    // Chooses which stack the following load, multiply, push and pop calls work on. Code that
    // switches it should switch back, or later transforms land in the wrong matrix.
    void glMatrixMode(unsigned int mode) override;
    // Multiplies on the right, current = current * m, so the transform issued last is applied to
    // the vertices first: translate then rotate turns the object before moving it.
    void glMultMatrixf(const float* m) override;
    void glMultMatrixx(const int* m) override;
    void glMultiTexCoord4f(unsigned int target, float s, float t, float r, float q) override;
    void glMultiTexCoord4x(unsigned int target, int s, int t, int r, int q) override;
    void glNormal3f(float nx, float ny, float nz) override;
    void glNormal3x(int nx, int ny, int nz) override;
    void glNormalPointer(unsigned int type, int stride, const void* pointer) override;
    void glOrthof(float left, float right, float bottom, float top, float zNear, float zFar) override;
    void glOrthox(int left, int right, int bottom, int top, int zNear, int zFar) override;
    // Row alignment defaults to 4 in GL: an RGB image 3 pixels wide has 9 bytes per row but is
    // read as 12. Tightly packed rows need an alignment of 1.
    void glPixelStorei(unsigned int pname, int param) override;
    void glPointSize(float size) override;
    void glPointSizex(int size) override;
    void glPolygonOffset(float factor, float units) override;
    void glPolygonOffsetx(int factor, int units) override;
    void glPopMatrix() override;
    // Duplicates the top matrix, so the transforms that follow build on it; each push needs a
    // matching pop under the same matrix mode.
    void glPushMatrix() override;
    void glReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type, void* pixels) override;
    void glRotatef(float angle, float x, float y, float z) override;
    // The angle is in degrees, also in 16.16: 90 degrees is 90 * 65536 = 5898240.
    void glRotatex(int angle, int x, int y, int z) override;
    void glSampleCoverage(float value, unsigned char invert) override;
    void glSampleCoveragex(int value, unsigned char invert) override;
    void glScalef(float x, float y, float z) override;
    void glScalex(int x, int y, int z) override;
    void glScissor(int x, int y, int width, int height) override;
    void glShadeModel(unsigned int mode) override;
    void glStencilFunc(unsigned int func, int ref, unsigned int mask) override;
    void glStencilMask(unsigned int mask) override;
    void glStencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass) override;
    void glTexCoordPointer(int size, unsigned int type, int stride, const void* pointer) override;
    void glTexEnvf(unsigned int target, unsigned int pname, float param) override;
    void glTexEnvfv(unsigned int target, unsigned int pname, const float* params) override;
    void glTexEnvx(unsigned int target, unsigned int pname, int param) override;
    void glTexEnvxv(unsigned int target, unsigned int pname, const int* params) override;
    // Null pixels reserve storage without defining its contents, so such a level occupies memory
    // just like one that has been filled. In GL ES, internalformat must match format.
    void glTexImage2D(unsigned int target, int level, int internalformat, int width, int height, int border, unsigned int format, unsigned int type, const void* pixels) override;
    void glTexParameterf(unsigned int target, unsigned int pname, float param) override;
    void glTexParameterx(unsigned int target, unsigned int pname, int param) override;
    void glTexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height, unsigned int format, unsigned int type, const void* pixels) override;
    void glTranslatef(float x, float y, float z) override;
    void glTranslatex(int x, int y, int z) override;
    void glVertexPointer(int size, unsigned int type, int stride, const void* pointer) override;
    void glViewport(int x, int y, int width, int height) override;
    void glBindBuffer(unsigned int target, unsigned int buffer) override;
    void glBufferData(unsigned int target, int size, const void* data, unsigned int usage) override;
    void glBufferSubData(unsigned int target, int offset, int size, const void* data) override;
    // GL ES 1.1 carries the plane into eye space with the inverse of the model-view matrix current
    // at this call. ES 2.0 has no user clip planes, so clipping needs help from the shader.
    void glClipPlanef(unsigned int plane, const float* equation) override;
    void glClipPlanex(unsigned int plane, const int* equation) override;
    // Bytes map to the 0 to 1 range by dividing by 255, so 255 is exactly 1.0 and 128 is about
    // 0.502.
    void glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) override;
    void glDeleteBuffers(int n, const unsigned int* buffers) override;
    void glGenBuffers(int n, unsigned int* buffers) override;
    void glGetClipPlanef(unsigned int plane, float* equation) override;
    void glGetFloatv(unsigned int pname, float* params) override;
    void glGetLightfv(unsigned int light, unsigned int pname, float* params) override;
    void glGetLightxv(unsigned int light, unsigned int pname, int* params) override;
    void glGetMaterialfv(unsigned int face, unsigned int pname, float* params) override;
    void glGetMaterialxv(unsigned int face, unsigned int pname, int* params) override;
    void glGetTexEnvfv(unsigned int env, unsigned int pname, float* params) override;
    void glGetTexEnviv(unsigned int env, unsigned int pname, int* params) override;
    void glGetTexEnvxv(unsigned int env, unsigned int pname, int* params) override;
    void glGetTexParameterfv(unsigned int target, unsigned int pname, float* params) override;
    void glGetTexParameteriv(unsigned int target, unsigned int pname, int* params) override;
    void glGetTexParameterxv(unsigned int target, unsigned int pname, int* params) override;
    void glGetBooleanv(unsigned int pname, unsigned char* params) override;
    void glGetBufferParameteriv(unsigned int target, unsigned int pname, int* params) override;
    void glGetFixedv(unsigned int pname, int* params) override;
    void glGetPointerv(unsigned int pname, void** params) override;
    unsigned char glIsBuffer(unsigned int buffer) override;
    unsigned char glIsEnabled(unsigned int cap) override;
    unsigned char glIsTexture(unsigned int texture) override;
    void glPointParameterf(unsigned int pname, float param) override;
    void glPointParameterfv(unsigned int pname, const float* params) override;
    void glPointParameterx(unsigned int pname, int param) override;
    void glPointParameterxv(unsigned int pname, const int* params) override;
    void glTexEnvi(unsigned int target, unsigned int pname, int param) override;
    void glTexEnviv(unsigned int target, unsigned int pname, const int* params) override;
    void glTexParameteri(unsigned int target, unsigned int pname, int param) override;
    void glTexParameteriv(unsigned int target, unsigned int pname, const int* params) override;
    void glBindFramebuffer(unsigned int target, unsigned int framebuffer) override;
    void glBindRenderbuffer(unsigned int target, unsigned int renderbuffer) override;
    unsigned int glCheckFramebufferStatus(unsigned int target) override;
    void glDeleteFramebuffers(int n, const unsigned int* framebuffers) override;
    void glDeleteRenderbuffers(int n, const unsigned int* renderbuffers) override;
    void glFramebufferRenderbuffer(unsigned int target, unsigned int attachment, unsigned int renderbuffertarget, unsigned int renderbuffer) override;
    void glGenFramebuffers(int n, unsigned int* framebuffers) override;
    void glGenRenderbuffers(int n, unsigned int* renderbuffers) override;
    void glGetRenderbufferParameteriv(unsigned int target, unsigned int pname, int* params) override;
    void glRenderbufferStorage(unsigned int target, unsigned int internalformat, int width, int height) override;
    void BumpMapping(unsigned char enable, int stride, void* tangents) override;
    void SetGloom(unsigned char enable) override;

    // Hands the current matrices to the state and makes the variant of the
    // current state current (run before every draw call).
    void prepareToDraw();

    // Gives direct access to the stacks, not a copy. A change made through it reaches the shaders
    // at the next draw, when prepareToDraw hands the matrices over.
    MatrixStack& getMatrixStack() { return m_matrices; }
    OpenGLESState& getState() { return m_state; }
    // Points at the four floats inside this object: the values can change under the caller, and
    // the pointer dies with the context. Copy them to keep a snapshot.
    const float* getLastLightPosition() const { return m_lightPosition; }

private:
    void notImplemented() const;
    // Capabilities such as GL_LIGHTING, GL_FOG and GL_ALPHA_TEST do not exist in ES 2.0, where
    // glEnable on them raises GL_INVALID_ENUM; they can only live on as state that shapes the
    // shader.
    void setCapability(unsigned int cap, bool on);
    void setClientState(unsigned int array, bool on);
    // Counts the storage of a level of the bound texture in the memory tally.
    void CountTexture(int level, int64_t bytes);

    MatrixStack m_matrices;
    OpenGLESState m_state;
    // Starts as all zeros. In GL, w = 0 marks a directional light, and here x, y and z give no
    // direction either, so a reader must not normalise it before a position has been stored.
    float m_lightPosition[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace OpenGLES2
}  // namespace OpenGLES
