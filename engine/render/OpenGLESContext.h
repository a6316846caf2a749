// The GL layer: a GL ES 1.1-style interface through which the game draws.
//
// Game code never calls the platform GL library for drawing; it calls the
// GL ES 1.1 entry points on the object that g_pGL points to. The only
// implementation is OpenGLES::OpenGLES2::OpenGLES20Context
// (engine/render/OpenGLES20Context.h), which emulates the fixed-function
// calls on OpenGL ES 2.0 shaders. Calls ending in x take 16.16 fixed point.
#pragma once

#include "engine/render/OpenGLESEnums.h"

namespace OpenGLES {

// Every GL call is pure virtual, so a concrete subclass has to implement them all, and a call
// added here breaks its build until it is written there too. The base stores nothing but the
// version number: bindings, matrices and array pointers belong to the implementation. Most calls
// just change state that a later glDrawArrays or glDrawElements uses, so the order in which
// callers issue them matters.
class OpenGLESContext {
public:
    // The version has no setter, so a subclass must pass it when it constructs this base.
    explicit OpenGLESContext(int version) : m_version(version) {}
    // Virtual because the layer is held through a base pointer: deleting it there must run the
    // subclass destructor.
    virtual ~OpenGLESContext() {}

    // The OpenGL ES major version the implementation provides (2 here).
    int getOpenGLESVersion() const { return m_version; }

    // Hint that the shader variant for a 53-word state key will be needed.
    virtual void preCreateProgram(unsigned int* key) { (void)key; }

    // GL ES 1.0 calls
    virtual void glActiveTexture(unsigned int texture) = 0;
    virtual void glAlphaFunc(unsigned int func, float ref) = 0;
    // In 16.16 form a reference of 0.5 is passed as 32768 and 1.0 as 65536; passing a plain 1
    // would mean 1/65536.
    virtual void glAlphaFuncx(unsigned int func, int ref) = 0;
    // Binds to the unit last chosen with glActiveTexture, so select the unit first. Name 0 goes
    // back to the default texture.
    virtual void glBindTexture(unsigned int target, unsigned int texture) = 0;
    virtual void glBlendFunc(unsigned int sfactor, unsigned int dfactor) = 0;
    // Clears are still subject to the scissor box and the write masks: after glDepthMask(0),
    // clearing the depth bit leaves the depth buffer as it was.
    virtual void glClear(unsigned int mask) = 0;
    virtual void glClearColor(float r, float g, float b, float a) = 0;
    virtual void glClearColorx(int r, int g, int b, int a) = 0;
    virtual void glClearDepthf(float depth) = 0;
    virtual void glClearDepthx(int depth) = 0;
    virtual void glClearStencil(int s) = 0;
    // Selects the unit for glTexCoordPointer and for GL_TEXTURE_COORD_ARRAY in the client state
    // calls. It is separate from glActiveTexture, so multitexture code has to set both.
    virtual void glClientActiveTexture(unsigned int texture) = 0;
    virtual void glColor4f(float r, float g, float b, float a) = 0;
    virtual void glColor4x(int r, int g, int b, int a) = 0;
    virtual void glColorMask(unsigned char r, unsigned char g, unsigned char b, unsigned char a) = 0;
    // Under GL ES rules a client array is read at draw time, so its memory must stay valid until
    // the draw call returns. With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into
    // that buffer instead. A stride of 0 means tightly packed elements.
    virtual void glColorPointer(int size, unsigned int type, int stride, const void* pointer) = 0;
    // imageSize is in bytes and must match the format and dimensions. For the paletted formats
    // level is zero or negative: -2 says that data holds levels 0, 1 and 2 behind one palette.
    virtual void glCompressedTexImage2D(unsigned int target, int level, unsigned int internalformat, int width,
                                        int height, int border, int imageSize, const void* data) = 0;
    virtual void glCompressedTexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width,
                                           int height, unsigned int format, int imageSize, const void* data) = 0;
    virtual void glCopyTexImage2D(unsigned int target, int level, unsigned int internalformat, int x, int y,
                                  int width, int height, int border) = 0;
    virtual void glCopyTexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int x, int y,
                                     int width, int height) = 0;
    virtual void glCullFace(unsigned int mode) = 0;
    // Zero and unknown names are skipped silently, and a deleted texture that is still bound is
    // replaced by texture 0.
    virtual void glDeleteTextures(int n, const unsigned int* textures) = 0;
    virtual void glDepthFunc(unsigned int func) = 0;
    virtual void glDepthMask(unsigned char flag) = 0;
    virtual void glDepthRangef(float zNear, float zFar) = 0;
    virtual void glDepthRangex(int zNear, int zFar) = 0;
    virtual void glDisable(unsigned int cap) = 0;
    virtual void glDisableClientState(unsigned int array) = 0;
    // count is in vertices, not primitives: 6 vertices make two separate triangles but four in a
    // strip.
    virtual void glDrawArrays(unsigned int mode, int first, int count) = 0;
    // indices is a client pointer, or a byte offset when a buffer is bound to
    // GL_ELEMENT_ARRAY_BUFFER. A binding left over from an earlier draw therefore changes what
    // this argument means.
    virtual void glDrawElements(unsigned int mode, int count, unsigned int type, const void* indices) = 0;
    virtual void glEnable(unsigned int cap) = 0;
    virtual void glEnableClientState(unsigned int array) = 0;
    virtual void glFinish() = 0;
    virtual void glFlush() = 0;
    virtual void glFogf(unsigned int pname, float param) = 0;
    virtual void glFogfv(unsigned int pname, const float* params) = 0;
    // Numeric values are 16.16, but an enum value such as GL_LINEAR for GL_FOG_MODE is passed
    // unscaled. The same holds for the other x calls that take a pname.
    virtual void glFogx(unsigned int pname, int param) = 0;
    virtual void glFogxv(unsigned int pname, const int* params) = 0;
    virtual void glFrontFace(unsigned int mode) = 0;
    // Multiplies the current matrix instead of replacing it, so it usually follows glLoadIdentity.
    // Both depth distances must be positive.
    virtual void glFrustumf(float left, float right, float bottom, float top, float zNear, float zFar) = 0;
    virtual void glFrustumx(int left, int right, int bottom, int top, int zNear, int zFar) = 0;
    virtual void glGenTextures(int n, unsigned int* textures) = 0;
    // Reading an error also clears it, so a second call does not report the same one again.
    virtual unsigned int glGetError() = 0;
    virtual void glGetIntegerv(unsigned int pname, int* params) = 0;
    virtual const unsigned char* glGetString(unsigned int name) = 0;
    virtual void glHint(unsigned int target, unsigned int mode) = 0;
    virtual void glLightModelf(unsigned int pname, float param) = 0;
    virtual void glLightModelfv(unsigned int pname, const float* params) = 0;
    virtual void glLightModelx(unsigned int pname, int param) = 0;
    virtual void glLightModelxv(unsigned int pname, const int* params) = 0;
    virtual void glLightf(unsigned int light, unsigned int pname, float param) = 0;
    // GL_POSITION and GL_SPOT_DIRECTION are transformed by the modelview matrix current at this
    // call, not at the draw. Set the camera matrix first, and send the light again when the camera
    // moves.
    virtual void glLightfv(unsigned int light, unsigned int pname, const float* params) = 0;
    virtual void glLightx(unsigned int light, unsigned int pname, int param) = 0;
    virtual void glLightxv(unsigned int light, unsigned int pname, const int* params) = 0;
    virtual void glLineWidth(float width) = 0;
    virtual void glLineWidthx(int width) = 0;
    virtual void glLoadIdentity() = 0;
    // Sixteen values in column-major order: a translation sits in m[12], m[13] and m[14].
    virtual void glLoadMatrixf(const float* m) = 0;
    virtual void glLoadMatrixx(const int* m) = 0;
    virtual void glLogicOp(unsigned int opcode) = 0;
    virtual void glMaterialf(unsigned int face, unsigned int pname, float param) = 0;
    virtual void glMaterialfv(unsigned int face, unsigned int pname, const float* params) = 0;
    virtual void glMaterialx(unsigned int face, unsigned int pname, int param) = 0;
    virtual void glMaterialxv(unsigned int face, unsigned int pname, const int* params) = 0;
    // Chooses which stack the later matrix calls change. It stays in force, so code that switches
    // to GL_PROJECTION or GL_TEXTURE should switch back before others assume GL_MODELVIEW.
    virtual void glMatrixMode(unsigned int mode) = 0;
    // The new matrix goes on the right of the current one, so the transformation issued last is
    // the first applied to a vertex.
    virtual void glMultMatrixf(const float* m) = 0;
    virtual void glMultMatrixx(const int* m) = 0;
    virtual void glMultiTexCoord4f(unsigned int target, float s, float t, float r, float q) = 0;
    virtual void glMultiTexCoord4x(unsigned int target, int s, int t, int r, int q) = 0;
    virtual void glNormal3f(float nx, float ny, float nz) = 0;
    virtual void glNormal3x(int nx, int ny, int nz) = 0;
    virtual void glNormalPointer(unsigned int type, int stride, const void* pointer) = 0;
    virtual void glOrthof(float left, float right, float bottom, float top, float zNear, float zFar) = 0;
    virtual void glOrthox(int left, int right, int bottom, int top, int zNear, int zFar) = 0;
    // Row alignment defaults to 4 bytes: a GL_RGB byte image 3 pixels wide has 9 bytes a row, but
    // each next row is expected 12 bytes on. Tightly packed data of that kind needs an alignment
    // of 1.
    virtual void glPixelStorei(unsigned int pname, int param) = 0;
    virtual void glPointSize(float size) = 0;
    virtual void glPointSizex(int size) = 0;
    virtual void glPolygonOffset(float factor, float units) = 0;
    virtual void glPolygonOffsetx(int factor, int units) = 0;
    virtual void glPopMatrix() = 0;
    // Pushes need matching pops, since each stack has a limited depth.
    virtual void glPushMatrix() = 0;
    // Rows come bottom to top, starting at the lower left corner, and pixels must have room for
    // any padding the pack alignment adds.
    virtual void glReadPixels(int x, int y, int width, int height, unsigned int format, unsigned int type,
                              void* pixels) = 0;
    virtual void glRotatef(float angle, float x, float y, float z) = 0;
    // The angle is in degrees, also as 16.16: 90 degrees is 90 * 65536 = 5898240.
    virtual void glRotatex(int angle, int x, int y, int z) = 0;
    virtual void glSampleCoverage(float value, unsigned char invert) = 0;
    virtual void glSampleCoveragex(int value, unsigned char invert) = 0;
    virtual void glScalef(float x, float y, float z) = 0;
    virtual void glScalex(int x, int y, int z) = 0;
    virtual void glScissor(int x, int y, int width, int height) = 0;
    virtual void glShadeModel(unsigned int mode) = 0;
    // Both ref and the stored stencil value are ANDed with mask before they are compared.
    virtual void glStencilFunc(unsigned int func, int ref, unsigned int mask) = 0;
    virtual void glStencilMask(unsigned int mask) = 0;
    virtual void glStencilOp(unsigned int fail, unsigned int zfail, unsigned int zpass) = 0;
    virtual void glTexCoordPointer(int size, unsigned int type, int stride, const void* pointer) = 0;
    virtual void glTexEnvf(unsigned int target, unsigned int pname, float param) = 0;
    virtual void glTexEnvfv(unsigned int target, unsigned int pname, const float* params) = 0;
    virtual void glTexEnvx(unsigned int target, unsigned int pname, int param) = 0;
    virtual void glTexEnvxv(unsigned int target, unsigned int pname, const int* params) = 0;
    // A null pixels pointer reserves storage with undefined contents, to be filled later by
    // glTexSubImage2D or by rendering. In GL ES internalformat has to equal format, and border has
    // to be 0.
    virtual void glTexImage2D(unsigned int target, int level, int internalformat, int width, int height, int border,
                              unsigned int format, unsigned int type, const void* pixels) = 0;
    virtual void glTexParameterf(unsigned int target, unsigned int pname, float param) = 0;
    virtual void glTexParameterx(unsigned int target, unsigned int pname, int param) = 0;
    virtual void glTexSubImage2D(unsigned int target, int level, int xoffset, int yoffset, int width, int height,
                                 unsigned int format, unsigned int type, const void* pixels) = 0;
    virtual void glTranslatef(float x, float y, float z) = 0;
    virtual void glTranslatex(int x, int y, int z) = 0;
    virtual void glVertexPointer(int size, unsigned int type, int stride, const void* pointer) = 0;
    virtual void glViewport(int x, int y, int width, int height) = 0;

    // GL ES 1.1 additions
    virtual void glBindBuffer(unsigned int target, unsigned int buffer) = 0;
    virtual void glBufferData(unsigned int target, int size, const void* data, unsigned int usage) = 0;
    // Overwrites part of an existing store and cannot enlarge it: offset + size must stay within
    // the size given to glBufferData.
    virtual void glBufferSubData(unsigned int target, int offset, int size, const void* data) = 0;
    // The plane is converted to eye space with the modelview matrix current at this call, as light
    // positions are.
    virtual void glClipPlanef(unsigned int plane, const float* equation) = 0;
    virtual void glClipPlanex(unsigned int plane, const int* equation) = 0;
    // 255 stands for 1.0 here, whereas glColor4x expresses full intensity as 65536.
    virtual void glColor4ub(unsigned char r, unsigned char g, unsigned char b, unsigned char a) = 0;
    virtual void glDeleteBuffers(int n, const unsigned int* buffers) = 0;
    virtual void glGenBuffers(int n, unsigned int* buffers) = 0;
    virtual void glGetClipPlanef(unsigned int plane, float* equation) = 0;
    // The number of values written depends on pname, 16 for a matrix and 2 for GL_DEPTH_RANGE, so
    // the caller must size the array to suit.
    virtual void glGetFloatv(unsigned int pname, float* params) = 0;
    virtual void glGetLightfv(unsigned int light, unsigned int pname, float* params) = 0;
    virtual void glGetLightxv(unsigned int light, unsigned int pname, int* params) = 0;
    virtual void glGetMaterialfv(unsigned int face, unsigned int pname, float* params) = 0;
    virtual void glGetMaterialxv(unsigned int face, unsigned int pname, int* params) = 0;
    virtual void glGetTexEnvfv(unsigned int env, unsigned int pname, float* params) = 0;
    virtual void glGetTexEnviv(unsigned int env, unsigned int pname, int* params) = 0;
    virtual void glGetTexEnvxv(unsigned int env, unsigned int pname, int* params) = 0;
    virtual void glGetTexParameterfv(unsigned int target, unsigned int pname, float* params) = 0;
    virtual void glGetTexParameteriv(unsigned int target, unsigned int pname, int* params) = 0;
    virtual void glGetTexParameterxv(unsigned int target, unsigned int pname, int* params) = 0;
    virtual void glGetBooleanv(unsigned int pname, unsigned char* params) = 0;
    virtual void glGetBufferParameteriv(unsigned int target, unsigned int pname, int* params) = 0;
    virtual void glGetFixedv(unsigned int pname, int* params) = 0;
    virtual void glGetPointerv(unsigned int pname, void** params) = 0;
    virtual unsigned char glIsBuffer(unsigned int buffer) = 0;
    virtual unsigned char glIsEnabled(unsigned int cap) = 0;
    // A name from glGenTextures does not count as a texture until it has first been bound.
    virtual unsigned char glIsTexture(unsigned int texture) = 0;
    virtual void glPointParameterf(unsigned int pname, float param) = 0;
    virtual void glPointParameterfv(unsigned int pname, const float* params) = 0;
    virtual void glPointParameterx(unsigned int pname, int param) = 0;
    virtual void glPointParameterxv(unsigned int pname, const int* params) = 0;
    virtual void glTexEnvi(unsigned int target, unsigned int pname, int param) = 0;
    virtual void glTexEnviv(unsigned int target, unsigned int pname, const int* params) = 0;
    virtual void glTexParameteri(unsigned int target, unsigned int pname, int param) = 0;
    virtual void glTexParameteriv(unsigned int target, unsigned int pname, const int* params) = 0;

    // Framebuffer objects
    virtual void glBindFramebuffer(unsigned int target, unsigned int framebuffer) = 0;
    virtual void glBindRenderbuffer(unsigned int target, unsigned int renderbuffer) = 0;
    // Ask after the attachments are made and before drawing; any result but
    // GL_FRAMEBUFFER_COMPLETE means the framebuffer cannot be rendered to.
    virtual unsigned int glCheckFramebufferStatus(unsigned int target) = 0;
    virtual void glDeleteFramebuffers(int n, const unsigned int* framebuffers) = 0;
    virtual void glDeleteRenderbuffers(int n, const unsigned int* renderbuffers) = 0;
    virtual void glFramebufferRenderbuffer(unsigned int target, unsigned int attachment,
                                           unsigned int renderbuffertarget, unsigned int renderbuffer) = 0;
    virtual void glGenFramebuffers(int n, unsigned int* framebuffers) = 0;
    virtual void glGenRenderbuffers(int n, unsigned int* renderbuffers) = 0;
    virtual void glGetRenderbufferParameteriv(unsigned int target, unsigned int pname, int* params) = 0;
    virtual void glRenderbufferStorage(unsigned int target, unsigned int internalformat, int width, int height) = 0;

    // The game's own calls: per-vertex tangents for bump mapping (3 fixed-point
    // values a vertex) and the shader's gloom effect.
    virtual void BumpMapping(unsigned char enable, int stride, void* tangents) = 0;
    // Takes just the on/off flag; no per-vertex data goes with it, unlike BumpMapping.
    virtual void SetGloom(unsigned char enable) = 0;

private:
    // Written just by the constructor and read through getOpenGLESVersion.
    int m_version;
};

}  // namespace OpenGLES

// The one GL layer of the program. The GL widget creates it (tests create
// their own); it is never replaced or deleted.
extern OpenGLES::OpenGLESContext* g_pGL;
