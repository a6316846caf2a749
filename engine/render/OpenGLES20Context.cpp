/*
 * Carries out the GL ES 1.1 interface on top of ES 2.0. Calls that ES 2.0 still has go straight to
 * the function table, while fixed-function settings such as lights, fog, client arrays and texture
 * environment are recorded in m_state and matrix calls go to m_matrices. Nothing recorded takes
 * part in drawing until glDrawArrays or glDrawElements runs prepareToDraw, which derives the
 * matrices, hands them to m_state and has it set the program before the GL draws. Fixed-point
 * entry points mostly convert their arguments and join the float path. Calls that are not carried
 * out log an error and change nothing.
 */
#include "engine/render/OpenGLES20Context.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/GlFunctions.h"
#include "engine/render/OpenGLESString.h"
#include "src/system/MemoryTally.h"

namespace OpenGLES {
namespace OpenGLES2 {

namespace {

// 16.16 fixed point to float.
inline float FromFixed(int v)
{
    // The factor is 1/65536, so 98304 becomes 1.5 and -65536 becomes -1. A float has 24
    // significant bits, so large inputs lose their lowest bits.
    return 1.52587890625e-05f * static_cast<float>(v);
}

// Every GL call goes through the swappable table.
GlFunctions& gl = g_glFunctions;

void Log(const char* text, unsigned int value)
{
    OpenGLESString::logMessage(OpenGLESString(text) + value);
}

void Log(const char* text)
{
    OpenGLESString::logMessage(OpenGLESString(text));
}

// Bytes of one texel as the GL is handed it (packed 16-bit types are counted
// where they are widened).
int64_t TexelBytes(unsigned int format, unsigned int type)
{
    if (type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1)
        return 2;
    // Formats not listed count as four bytes, the size of RGBA. The 64-bit result keeps the
    // callers' products with width and height in 64 bits: 64 x 64 GL_RGB gives 12288.
    switch (format) {
    case GL_ALPHA:
    case GL_LUMINANCE:
        return 1;
    case GL_LUMINANCE_ALPHA:
        return 2;
    case GL_RGB:
        return 3;
    default:
        return 4;
    }
}

bool IsPacked16(unsigned int type)
{
    return type == GL_UNSIGNED_SHORT_5_6_5 || type == GL_UNSIGNED_SHORT_4_4_4_4 || type == GL_UNSIGNED_SHORT_5_5_5_1;
}

// Texels of the packed 16-bit types (GL_UNSIGNED_SHORT_5_6_5, _4_4_4_4 and
// _5_5_5_1) widened to 8-bit RGBA, each channel by bit replication, which is
// how the GL itself widens them. The software rasteriser samples 8-bit RGBA
// texels on a fast path and every other layout on a general one several
// times slower, so these textures are handed to it widened; their format as
// the caller gave it still chooses the texture environment (an RGB texture's
// alpha is 1 either way). Rows of the source follow the unpack alignment.
void WidenPacked16(unsigned int type, int width, int height, int alignment, const void* pixels,
                   std::vector<uint8_t>& out)
{
    // Any other value falls back to 4, the GL's initial alignment, which also keeps the division
    // below away from zero.
    if (alignment != 1 && alignment != 2 && alignment != 4 && alignment != 8)
        alignment = 4;
    // Rounds the row up to the alignment. Three texels take 6 bytes; with alignment 4 that is (6 +
    // 3) / 4 * 4 = 8, so two padding bytes are skipped at the end of each row.
    const size_t rowBytes = ((size_t)width * 2 + alignment - 1) / alignment * alignment;
    // The output has no row padding. The cast comes first so that the product is not formed in
    // int.
    out.resize((size_t)width * height * 4);
    const uint8_t* src = static_cast<const uint8_t*>(pixels);
    uint8_t* dst = out.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = src + rowBytes * y;
        for (int x = 0; x < width; ++x, dst += 4) {
            uint16_t v;
            // Copied rather than read through a uint16_t pointer, because with alignment 1 the
            // caller's data may start at an odd address. The value is taken in the machine's own
            // byte order, as the GL defines packed types.
            std::memcpy(&v, row + x * 2, 2);
            unsigned r, g, b, a;
            if (type == GL_UNSIGNED_SHORT_5_6_5) {
                r = v >> 11, g = (v >> 5) & 63, b = v & 31, a = 255;
                // The top bits are repeated in the freed low bits so that full scale stays full:
                // 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132. A plain shift would stop at
                // 248.
                r = (r << 3) | (r >> 2), g = (g << 2) | (g >> 4), b = (b << 3) | (b >> 2);
            } else if (type == GL_UNSIGNED_SHORT_4_4_4_4) {
                // Multiplying by 17 writes the four bits twice, so 8 becomes 136 (0x88) and 15
                // becomes 255.
                r = (v >> 12) * 17, g = ((v >> 8) & 15) * 17, b = ((v >> 4) & 15) * 17, a = (v & 15) * 17;
            } else {
                // Five bits for each colour and one for alpha, which can therefore only be 0 or
                // 255.
                r = v >> 11, g = (v >> 6) & 31, b = (v >> 1) & 31, a = (v & 1) ? 255 : 0;
                r = (r << 3) | (r >> 2), g = (g << 3) | (g >> 2), b = (b << 3) | (b >> 2);
            }
            dst[0] = (uint8_t)r, dst[1] = (uint8_t)g, dst[2] = (uint8_t)b, dst[3] = (uint8_t)a;
        }
    }
}

// Hands widened texels (or none) to the GL under an unpack alignment their
// 4-byte texels always meet, and puts the caller's alignment back.
template <typename Upload>
void UploadWidened(unsigned int type, int width, int height, const void* pixels, Upload upload)
{
    int alignment = 4;
    // Asked of the GL because glPixelStorei passes straight through and keeps no copy here. The
    // value describes the caller's rows, so it has to be read before it is changed below.
    gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    std::vector<uint8_t> wide;
    // Without pixels, or with an empty size, the vector stays empty and the upload gets null. For
    // glTexImage2D that means storage without contents.
    if (pixels && width > 0 && height > 0)
        WidenPacked16(type, width, height, alignment, pixels, wide);
    if (alignment != 4)
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The vector lives until this function returns, which is long enough because the GL copies
    // client texels during the call.
    upload(wide.empty() ? nullptr : wide.data());
    if (alignment != 4)
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Inverse of a column-major 4x4 matrix by Gauss-Jordan elimination with
// partial pivoting, in single precision. A zero pivot stops the elimination
// and leaves the partly reduced result.
void Invert(const float* m, float* inv)
{
    // a starts as the input and b as the identity. Each row operation is applied to both, so once
    // a has been reduced to the identity, b holds the inverse.
    float a[4][4];  // a[row][col]
    float b[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[c * 4 + r];
            b[r][c] = r == c ? 1.0f : 0.0f;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        float best = std::fabs(a[col][col]);
        // Takes the largest remaining entry of the column as pivot. Dividing by a small one would
        // magnify the rounding error of single precision.
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > best) {
                best = std::fabs(a[r][col]);
                pivot = r;
            }
        }
        if (a[pivot][col] == 0.0f)
            break;
        // Rows are swapped in both halves. Swapping only a would leave b describing a different
        // set of equations.
        if (pivot != col) {
            for (int c = 0; c < 4; ++c) {
                float t = a[col][c];
                a[col][c] = a[pivot][c];
                a[pivot][c] = t;
                t = b[col][c];
                b[col][c] = b[pivot][c];
                b[pivot][c] = t;
            }
        }
        // Saved first, because the loop overwrites a[col][col] with 1 in passing and the later
        // columns still need the old value.
        const float p = a[col][col];
        for (int c = 0; c < 4; ++c) {
            a[col][c] /= p;
            b[col][c] /= p;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col)
                continue;
            // Saved for the same reason: the subtraction turns a[r][col] into 0 while the rest of
            // the row still needs it. Rows above the pivot are cleared too, so no back
            // substitution follows.
            const float f = a[r][col];
            for (int c = 0; c < 4; ++c) {
                a[r][c] -= f * a[col][c];
                b[r][c] -= f * b[col][c];
            }
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            inv[c * 4 + r] = b[r][c];
}

bool IsEnvMode(int v)
{
    return v == GL_ADD || v == GL_BLEND || v == GL_REPLACE || v == GL_MODULATE || v == GL_DECAL || v == GL_COMBINE;
}

bool IsCombineAlpha(int v)
{
    // These modes are valid for the colour and the alpha combiner alike; IsCombineRGB builds on
    // this list.
    return v == GL_REPLACE || v == GL_MODULATE || v == GL_ADD || v == GL_ADD_SIGNED || v == GL_INTERPOLATE ||
           v == GL_SUBTRACT;
}

bool IsCombineRGB(int v)
{
    // The dot product modes are accepted for GL_COMBINE_RGB only, so glTexEnvi logs them when they
    // are given as an alpha mode.
    return IsCombineAlpha(v) || v == GL_DOT3_RGB || v == GL_DOT3_RGBA;
}

}  // namespace

// ---------------------------------------------------------------- life

OpenGLES20Context::OpenGLES20Context() : OpenGLESContext(2), m_matrices(&m_state)
{
    // MatrixStack has only stored the address of m_state so far, and its init does not use it, so
    // it can run before the state is set up. It must run before any matrix call, since m_current
    // is null until then.
    m_matrices.init();
    m_state.init();
}

OpenGLES20Context::~OpenGLES20Context() = default;

// Shared by the calls that are not carried out. The message does not name the call, and no GL
// error is raised, so glGetError shows nothing.
void OpenGLES20Context::notImplemented() const
{
    Log("ERROR: Not implemented.");
}

void OpenGLES20Context::preCreateProgram(unsigned int* key)
{
    m_state.preCreateProgram(key);
}

// ---------------------------------------------------------------- forwarded unchanged

void OpenGLES20Context::glBlendFunc(unsigned int s, unsigned int d) { gl.BlendFunc(s, d); }
void OpenGLES20Context::glClear(unsigned int mask) { gl.Clear(mask); }
void OpenGLES20Context::glClearColor(float r, float g, float b, float a) { gl.ClearColor(r, g, b, a); }
void OpenGLES20Context::glClearDepthf(float d) { gl.ClearDepthf(d); }
void OpenGLES20Context::glClearStencil(int s) { gl.ClearStencil(s); }
void OpenGLES20Context::glColorMask(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    gl.ColorMask(r, g, b, a);
}
void OpenGLES20Context::glCompressedTexSubImage2D(unsigned int target, int level, int x, int y, int w, int h,
                                                  unsigned int format, int size, const void* data)
{
    gl.CompressedTexSubImage2D(target, level, x, y, w, h, format, size, data);
}
void OpenGLES20Context::glCopyTexImage2D(unsigned int target, int level, unsigned int format, int x, int y, int w,
                                         int h, int border)
{
    gl.CopyTexImage2D(target, level, format, x, y, w, h, border);
    // No type is given for a copy from the framebuffer, so the tally assumes 8-bit channels:
    // GL_RGB counts three bytes a texel. It takes the texture recorded by glBindTexture.
    CountTexture(level, TexelBytes(format, GL_UNSIGNED_BYTE) * w * h);
}
void OpenGLES20Context::glCopyTexSubImage2D(unsigned int target, int level, int xo, int yo, int x, int y, int w,
                                            int h)
{
    gl.CopyTexSubImage2D(target, level, xo, yo, x, y, w, h);
}
void OpenGLES20Context::glCullFace(unsigned int mode) { gl.CullFace(mode); }
void OpenGLES20Context::glDeleteTextures(int n, const unsigned int* t)
{
    gl.DeleteTextures(n, t);
    // The tally is dropped name by name after the GL call. The test of t keeps a null array from
    // being read, and a negative n runs no pass.
    for (int i = 0; t && i < n; ++i)
        memtally::DropTexture(t[i]);
}
void OpenGLES20Context::glDepthFunc(unsigned int f) { gl.DepthFunc(f); }
void OpenGLES20Context::glDepthMask(unsigned char flag) { gl.DepthMask(flag); }
void OpenGLES20Context::glDepthRangef(float n, float f) { gl.DepthRangef(n, f); }
void OpenGLES20Context::glFinish() { gl.Finish(); }
void OpenGLES20Context::glFlush() { gl.Flush(); }
void OpenGLES20Context::glFrontFace(unsigned int mode) { gl.FrontFace(mode); }
void OpenGLES20Context::glGenTextures(int n, unsigned int* t) { gl.GenTextures(n, t); }
unsigned int OpenGLES20Context::glGetError() { return gl.GetError(); }
void OpenGLES20Context::glGetIntegerv(unsigned int pname, int* params) { gl.GetIntegerv(pname, params); }
const unsigned char* OpenGLES20Context::glGetString(unsigned int name) { return gl.GetString(name); }
void OpenGLES20Context::glLineWidth(float w) { gl.LineWidth(w); }
// Goes to the GL without a copy; UploadWidened reads the unpack alignment back from there.
void OpenGLES20Context::glPixelStorei(unsigned int pname, int param) { gl.PixelStorei(pname, param); }
void OpenGLES20Context::glPolygonOffset(float factor, float units) { gl.PolygonOffset(factor, units); }
void OpenGLES20Context::glReadPixels(int x, int y, int w, int h, unsigned int format, unsigned int type, void* p)
{
    gl.ReadPixels(x, y, w, h, format, type, p);
}
void OpenGLES20Context::glSampleCoverage(float v, unsigned char invert) { gl.SampleCoverage(v, invert); }
void OpenGLES20Context::glScissor(int x, int y, int w, int h) { gl.Scissor(x, y, w, h); }
void OpenGLES20Context::glStencilFunc(unsigned int f, int ref, unsigned int mask) { gl.StencilFunc(f, ref, mask); }
void OpenGLES20Context::glStencilMask(unsigned int mask) { gl.StencilMask(mask); }
void OpenGLES20Context::glStencilOp(unsigned int a, unsigned int b, unsigned int c) { gl.StencilOp(a, b, c); }
void OpenGLES20Context::glTexParameterf(unsigned int target, unsigned int pname, float param)
{
    gl.TexParameterf(target, pname, param);
}
void OpenGLES20Context::glTexParameteriv(unsigned int target, unsigned int pname, const int* params)
{
    gl.TexParameteriv(target, pname, params);
}
void OpenGLES20Context::glTexSubImage2D(unsigned int target, int level, int x, int y, int w, int h,
                                        unsigned int format, unsigned int type, const void* pixels)
{
    if (IsPacked16(type)) {
        // Such a texture was widened when it was made (below).
        UploadWidened(type, w, h, pixels, [&](const void* wide) {
            // ES 2.0 wants the format of a partial update to match that of the texture, so the
            // packed types must be widened here exactly as in glTexImage2D.
            gl.TexSubImage2D(target, level, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, wide);
        });
        return;
    }
    // Replacing texels does not change the size of the storage, so nothing is tallied.
    gl.TexSubImage2D(target, level, x, y, w, h, format, type, pixels);
}
void OpenGLES20Context::glViewport(int x, int y, int w, int h) { gl.Viewport(x, y, w, h); }
void OpenGLES20Context::glBindBuffer(unsigned int target, unsigned int buffer) { gl.BindBuffer(target, buffer); }
void OpenGLES20Context::glBufferData(unsigned int target, int size, const void* data, unsigned int usage)
{
    gl.BufferData(target, size, data, usage);
}
void OpenGLES20Context::glBufferSubData(unsigned int target, int offset, int size, const void* data)
{
    gl.BufferSubData(target, offset, size, data);
}
void OpenGLES20Context::glDeleteBuffers(int n, const unsigned int* b) { gl.DeleteBuffers(n, b); }
void OpenGLES20Context::glGenBuffers(int n, unsigned int* b) { gl.GenBuffers(n, b); }
void OpenGLES20Context::glGetTexParameterfv(unsigned int target, unsigned int pname, float* params)
{
    gl.GetTexParameterfv(target, pname, params);
}
void OpenGLES20Context::glGetTexParameteriv(unsigned int target, unsigned int pname, int* params)
{
    gl.GetTexParameteriv(target, pname, params);
}
unsigned char OpenGLES20Context::glIsBuffer(unsigned int b) { return gl.IsBuffer(b); }
unsigned char OpenGLES20Context::glIsTexture(unsigned int t) { return gl.IsTexture(t); }
void OpenGLES20Context::glBindFramebuffer(unsigned int target, unsigned int fb) { gl.BindFramebuffer(target, fb); }
void OpenGLES20Context::glBindRenderbuffer(unsigned int target, unsigned int rb) { gl.BindRenderbuffer(target, rb); }
unsigned int OpenGLES20Context::glCheckFramebufferStatus(unsigned int target)
{
    return gl.CheckFramebufferStatus(target);
}
void OpenGLES20Context::glDeleteFramebuffers(int n, const unsigned int* fb) { gl.DeleteFramebuffers(n, fb); }
void OpenGLES20Context::glDeleteRenderbuffers(int n, const unsigned int* rb) { gl.DeleteRenderbuffers(n, rb); }
void OpenGLES20Context::glFramebufferRenderbuffer(unsigned int target, unsigned int attachment,
                                                  unsigned int rbTarget, unsigned int rb)
{
    gl.FramebufferRenderbuffer(target, attachment, rbTarget, rb);
}
void OpenGLES20Context::glGenFramebuffers(int n, unsigned int* fb) { gl.GenFramebuffers(n, fb); }
void OpenGLES20Context::glGenRenderbuffers(int n, unsigned int* rb) { gl.GenRenderbuffers(n, rb); }
void OpenGLES20Context::glGetRenderbufferParameteriv(unsigned int target, unsigned int pname, int* params)
{
    gl.GetRenderbufferParameteriv(target, pname, params);
}
void OpenGLES20Context::glRenderbufferStorage(unsigned int target, unsigned int format, int w, int h)
{
    gl.RenderbufferStorage(target, format, w, h);
}

// ---------------------------------------------------------------- forwarded with bookkeeping

void OpenGLES20Context::glClearColorx(int r, int g, int b, int a)
{
    gl.ClearColor(FromFixed(r), FromFixed(g), FromFixed(b), FromFixed(a));
}

void OpenGLES20Context::glActiveTexture(unsigned int texture)
{
    // m_state works with the unit's number and the GL with the enum: GL_TEXTURE2 is recorded as 2.
    // Both have to change together, because binds go to the GL's unit while the tally and the
    // texture environment ask m_state.
    m_state.setActiveTexture(static_cast<int>(texture - GL_TEXTURE0));
    gl.ActiveTexture(texture);
}

void OpenGLES20Context::glClientActiveTexture(unsigned int texture)
{
    // ES 2.0 has no client-side unit, so this is recorded and the GL is not called.
    m_state.setClientActiveTexture(static_cast<int>(texture - GL_TEXTURE0));
}

void OpenGLES20Context::glBindTexture(unsigned int target, unsigned int texture)
{
    // The name is kept because CountTexture needs it to know which texture an image belongs to. A
    // bind that went past this method would put later images on the wrong tally.
    m_state.setBoundTexture(static_cast<int>(texture));
    m_state.setTextureFormat();
    gl.BindTexture(target, texture);
}

void OpenGLES20Context::glTexImage2D(unsigned int target, int level, int internalformat, int width, int height,
                                     int border, unsigned int format, unsigned int type, const void* pixels)
{
    // The caller's own format is recorded even when the texels go up as RGBA, so that an RGB
    // texture is still treated as one without alpha.
    m_state.setBoundTextureFormat(internalformat);
    m_state.setTextureFormat();
    if (IsPacked16(type)) {
        UploadWidened(type, width, height, pixels, [&](const void* wide) {
            gl.TexImage2D(target, level, GL_RGBA, width, height, border, GL_RGBA, GL_UNSIGNED_BYTE, wide);
        });
        // Counts what the GL was given, four bytes a texel, not the two of the source: 256 x 256
        // comes to 262144 bytes. The cast at the front keeps the product in 64 bits.
        CountTexture(level, (int64_t)4 * width * height);
        return;
    }
    gl.TexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
    CountTexture(level, TexelBytes(format, type) * width * height);
}

void OpenGLES20Context::glCompressedTexImage2D(unsigned int target, int level, unsigned int internalformat,
                                               int width, int height, int border, int imageSize, const void* data)
{
    // The palette of this format holds 5-6-5 colours, which have no alpha, so the texture is
    // recorded as plain RGB. Other compressed formats are recorded under their own enum.
    m_state.setBoundTextureFormat(internalformat == GL_PALETTE8_R5_G6_B5_OES ? GL_RGB
                                                                              : static_cast<int>(internalformat));
    m_state.setTextureFormat();
    gl.CompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
    // Compressed data has no fixed number of bytes per texel, so the size given by the caller is
    // what counts.
    CountTexture(level, imageSize);
}

void OpenGLES20Context::CountTexture(int level, int64_t bytes)
{
    const int name = m_state.getBoundTexture(m_state.getActiveTexture());
    // Skips the default texture 0, which has no generated name, as well as negative levels and
    // sizes. Palette textures may pass a negative level to give their number of mip-maps; those
    // are not tallied.
    if (name > 0 && level >= 0 && bytes >= 0)
        memtally::SetTextureLevel((unsigned)name, level, bytes);
}

void OpenGLES20Context::glTexParameteri(unsigned int target, unsigned int pname, int param)
{
    // Mip-maps are not generated on this path.
    if (pname == GL_GENERATE_MIPMAP)
        return;
    // ES 2.0 dropped the mip-map switch filtered out above and would answer it with
    // GL_INVALID_ENUM.
    gl.TexParameteri(target, pname, param);
}

void OpenGLES20Context::glTexParameterx(unsigned int target, unsigned int pname, int param)
{
    // Passed on without scaling, since the values of these parameters are enums or plain integers
    // and not 16.16 numbers.
    glTexParameteri(target, pname, param);
}

void OpenGLES20Context::glHint(unsigned int target, unsigned int mode)
{
    // The fog hint is gone from ES 2.0, so it is recorded; the mip-map hint still exists there and
    // is forwarded.
    if (target == GL_FOG_HINT)
        m_state.setFogHint(static_cast<int>(mode));
    else if (target == GL_GENERATE_MIPMAP_HINT)
        gl.Hint(target, mode);
    else
        Log("ERROR: Unknown hint model", target);
}

void OpenGLES20Context::glGetClipPlanef(unsigned int plane, float* equation)
{
    // m_state takes planes by number, so GL_CLIP_PLANE2 is asked for as 2.
    m_state.getClipPlane(plane - GL_CLIP_PLANE0, equation);
}

// ---------------------------------------------------------------- capabilities

void OpenGLES20Context::glEnable(unsigned int cap)
{
    setCapability(cap, true);
}

void OpenGLES20Context::glDisable(unsigned int cap)
{
    setCapability(cap, false);
}

void OpenGLES20Context::setCapability(unsigned int cap, bool on)
{
    switch (cap) {
    // This group still exists in ES 2.0 and is switched in the GL itself.
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_STENCIL_TEST:
    case GL_DITHER:
    case GL_BLEND:
    case GL_SCISSOR_TEST:
    case GL_POLYGON_OFFSET_FILL:
    case GL_SAMPLE_ALPHA_TO_COVERAGE:
    case GL_SAMPLE_COVERAGE:
        if (on)
            gl.Enable(cap);
        else
            gl.Disable(cap);
        return;
    // From here on the switches belong to the fixed-function pipeline. ES 2.0 would reject them,
    // so they are recorded in m_state and the GL never sees them.
    case GL_LIGHTING:
        m_state.setLighting(on);
        return;
    case GL_FOG:
        m_state.setFog(on);
        return;
    case GL_NORMALIZE:
        m_state.setNormalize(on);
        return;
    case GL_ALPHA_TEST:
        m_state.setAlphaTest(on);
        return;
    case GL_TEXTURE_2D:
        m_state.setTexture(on);
        return;
    case GL_RESCALE_NORMAL:
        m_state.setRescaleNormal(on);
        return;
    case GL_COLOR_MATERIAL:
        // The lighting always takes the material's own colours, which is
        // what colour material off means; tracking the current colour is
        // not emulated.
        if (on)
            Log("ERROR: GL_COLOR_MATERIAL is not emulated");
        // Switching it off asks for what already happens, so that is accepted silently.
        return;
    default:
        break;
    }
    // Six planes are accepted, numbers 0 to 5. Ranges cannot be written as portable case labels,
    // hence the tests after the switch.
    if (cap >= GL_CLIP_PLANE0 && cap <= GL_CLIP_PLANE0 + 5) {
        m_state.setClipPlane(cap - GL_CLIP_PLANE0, on);
        return;
    }
    // Eight lights are accepted here, and GL_LIGHT3 becomes number 3.
    if (cap >= GL_LIGHT0 && cap <= GL_LIGHT0 + 7) {
        m_state.setLight(cap - GL_LIGHT0, on);
        return;
    }
    // An unknown switch reaches neither m_state nor the GL, so it leaves no GL error behind.
    Log("ERROR: Unknown cap ", cap);
}

unsigned char OpenGLES20Context::glIsEnabled(unsigned int cap)
{
    // The four listed switches live in m_state, because the GL has no such state to ask. The
    // default branch relies on the GL's own answer.
    switch (cap) {
    case GL_LIGHTING:
        return m_state.isLighting();
    case GL_FOG:
        return m_state.isFog();
    case GL_COLOR_ARRAY:
        return m_state.isColor();
    case GL_TEXTURE_COORD_ARRAY:
        return m_state.isTexCoord(m_state.getActiveTexture());
    default:
        return gl.IsEnabled(cap);
    }
}

// ---------------------------------------------------------------- client arrays

void OpenGLES20Context::glEnableClientState(unsigned int array)
{
    setClientState(array, true);
}

void OpenGLES20Context::glDisableClientState(unsigned int array)
{
    setClientState(array, false);
}

void OpenGLES20Context::setClientState(unsigned int array, bool on)
{
    // Only the on/off switch is set here. The setters share their names with the four-argument
    // ones used by the pointer calls below; a single bool picks the switch, and the two can be set
    // in either order before a draw.
    switch (array) {
    case GL_VERTEX_ARRAY:
        m_state.setPosition(on);
        break;
    case GL_NORMAL_ARRAY:
        m_state.setNormal(on);
        break;
    case GL_COLOR_ARRAY:
        m_state.setColor(on);
        break;
    case GL_TEXTURE_COORD_ARRAY:
        m_state.setTexCoord(on);
        break;
    default:
        Log("ERROR: Unknown argument ", array);
        break;
    }
}

void OpenGLES20Context::glVertexPointer(int size, unsigned int type, int stride, const void* pointer)
{
    // As usual for GL client arrays, the vertices are read when a draw is made and not now. The
    // memory behind the pointer must stay valid and filled until then.
    m_state.setPosition(size, type, stride, pointer);
}

void OpenGLES20Context::glColorPointer(int size, unsigned int type, int stride, const void* pointer)
{
    m_state.setColor(size, type, stride, pointer);
}

void OpenGLES20Context::glTexCoordPointer(int size, unsigned int type, int stride, const void* pointer)
{
    m_state.setTexCoord(size, type, stride, pointer);
}

void OpenGLES20Context::glNormalPointer(unsigned int type, int stride, const void* pointer)
{
    // glNormalPointer has no size argument because a normal always has three components, so 3 is
    // supplied.
    m_state.setNormal(3, type, stride, pointer);
}

// ---------------------------------------------------------------- colour and alpha test

void OpenGLES20Context::glColor4f(float r, float g, float b, float a)
{
    m_state.setGlobalColor4(Vector4<float>(r, g, b, a));
}

void OpenGLES20Context::glColor4x(int r, int g, int b, int a)
{
    // A colour of 65536 is full intensity, 1.0.
    glColor4f(FromFixed(r), FromFixed(g), FromFixed(b), FromFixed(a));
}

void OpenGLES20Context::glAlphaFunc(unsigned int func, float ref)
{
    m_state.setAlphaFunc(static_cast<int>(func));
    // Clamps to 0..1, so 1.5 gives 1 and -0.2 gives 0. A NaN fails both comparisons and ends as 0.
    m_state.setAlphaFuncValue(ref >= 1.0f ? 1.0f : (ref >= 0.0f ? ref : 0.0f));
}

// ---------------------------------------------------------------- lights

void OpenGLES20Context::glLightf(unsigned int light, unsigned int pname, float param)
{
    // The subtraction is unsigned, so an enum below GL_LIGHT0 wraps to a very large number and not
    // to a negative one. A single upper bound is then enough to catch it.
    const unsigned int n = light - GL_LIGHT0;
    switch (pname) {
    case GL_SPOT_EXPONENT:
        m_state.setLightSpotExponent(n, param);
        break;
    case GL_SPOT_CUTOFF:
        // Stores the cosine, which can be compared directly with a dot product of unit vectors: 60
        // degrees gives 0.5. The special cutoff 180 gives -1, which no direction falls below.
        m_state.setLightSpotCutoffAngleCos(n, std::cos(param * 3.1415927f / 180.0f));
        break;
    case GL_CONSTANT_ATTENUATION:
        m_state.setLightConstantAttenuation(n, param);
        break;
    case GL_LINEAR_ATTENUATION:
        m_state.setLightLinearAttenuation(n, param);
        break;
    case GL_QUADRATIC_ATTENUATION:
        m_state.setLightQuadraticAttenuation(n, param);
        break;
    default:
        Log("ERROR: Unknown light parameter ", pname);
        break;
    }
}

void OpenGLES20Context::glLightfv(unsigned int light, unsigned int pname, const float* p)
{
    const unsigned int n = light - GL_LIGHT0;
    switch (pname) {
    case GL_AMBIENT:
        m_state.setLightAmbient(n, Vector4<float>(p));
        break;
    case GL_DIFFUSE:
        m_state.setLightDiffuse(n, Vector4<float>(p));
        break;
    case GL_SPECULAR:
        m_state.setLightSpecular(n, Vector4<float>(p));
        break;
    case GL_POSITION: {
        // Leaves before m_lightPosition is written, so a bad light number cannot replace the
        // position that BumpMapping uses.
        if (n >= static_cast<unsigned int>(kLights)) {
            m_state.setLightPosition(n, Vector4<float>(p));  // logs the bad light
            break;
        }
        // The position is moved to eye space with the modelview matrix as it is now, as GL
        // specifies, so later matrix changes do not move the light. After a translation by (0, 0,
        // -5), (1, 2, 3, 1) is stored as (1, 2, -2, 1), while a directional (1, 2, 3, 0) stays as
        // it is.
        const float* m = m_matrices.getModelViewMatrix();
        float out[4];
        for (int j = 0; j < 4; ++j)
            out[j] = m[0 * 4 + j] * p[0] + m[1 * 4 + j] * p[1] + m[2 * 4 + j] * p[2] + m[3 * 4 + j] * p[3];
        m_state.setLightPosition(n, Vector4<float>(out));
        // One copy is shared by all lights, so it holds the position set last, whichever light it
        // was for. BumpMapping reads it.
        std::memcpy(m_lightPosition, out, sizeof(out));
        break;
    }
    case GL_SPOT_DIRECTION: {
        // Uses the upper 3x3 part only, because a direction must not pick up the translation. The
        // result is not normalised, so a scaling modelview changes its length.
        const float* m = m_matrices.getModelViewMatrix();
        float out[3];
        for (int j = 0; j < 3; ++j)
            out[j] = m[0 * 4 + j] * p[0] + m[1 * 4 + j] * p[1] + m[2 * 4 + j] * p[2];
        m_state.setLightSpotDirection(n, Vector3<float>(out[0], out[1], out[2]));
        break;
    }
    default:
        Log("ERROR: Unknown light parameter ", pname);
        break;
    }
}

void OpenGLES20Context::glLightxv(unsigned int light, unsigned int pname, const int* p)
{
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION:
        for (int i = 0; i < 4; ++i)
            v[i] = FromFixed(p[i]);
        break;
    case GL_SPOT_DIRECTION:
        // A spot direction has only three values; reading a fourth would run past the caller's
        // array.
        for (int i = 0; i < 3; ++i)
            v[i] = FromFixed(p[i]);
        break;
    default:
        Log("ERROR: Unknown light parameter ", pname);
        // The length of p is not known for an unknown parameter, so it returns without reading it.
        return;
    }
    // The float version does the rest, including the move to eye space.
    glLightfv(light, pname, v);
}

void OpenGLES20Context::glLightModelf(unsigned int pname, float param)
{
    if (pname == GL_LIGHT_MODEL_TWO_SIDE)
        m_state.setLightModelTwoSide(param != 0.0f);
    else
        Log("ERROR: Unknown light model", pname);
}

void OpenGLES20Context::glLightModelfv(unsigned int pname, const float* params)
{
    if (pname == GL_LIGHT_MODEL_AMBIENT)
        m_state.setGlobalAmbientColor(Vector4<float>(params));
    else
        Log("ERROR: Unknown light model", pname);
}

void OpenGLES20Context::glLightModelx(unsigned int pname, int param)
{
    // A switch needs no fixed-point conversion: 1 and 65536 both turn it on.
    if (pname == GL_LIGHT_MODEL_TWO_SIDE)
        m_state.setLightModelTwoSide(param != 0);
    else
        notImplemented();
}

// ---------------------------------------------------------------- materials

void OpenGLES20Context::glMaterialf(unsigned int, unsigned int pname, float param)
{
    // The face argument is ignored, so one material serves both sides. ES 1.1 accepts nothing but
    // GL_FRONT_AND_BACK there.
    if (pname == GL_SHININESS)
        m_state.setMaterialShininess(param);
    else
        Log("ERROR: Unknown material parameter ", pname);
}

void OpenGLES20Context::glMaterialfv(unsigned int, unsigned int pname, const float* p)
{
    switch (pname) {
    case GL_AMBIENT:
        m_state.setMaterialAmbient(Vector4<float>(p));
        break;
    case GL_DIFFUSE:
        m_state.setMaterialDiffuse(Vector4<float>(p));
        break;
    case GL_SPECULAR:
        m_state.setMaterialSpecular(Vector4<float>(p));
        break;
    case GL_EMISSION:
        m_state.setMaterialEmission(Vector4<float>(p));
        break;
    // One colour goes to two settings, which stay separate: a later GL_AMBIENT alone leaves the
    // diffuse colour as set here.
    case GL_AMBIENT_AND_DIFFUSE:
        m_state.setMaterialAmbient(Vector4<float>(p));
        m_state.setMaterialDiffuse(Vector4<float>(p));
        break;
    case GL_SHININESS:
        // Only the first value is read, so p may point at a single float.
        m_state.setMaterialShininess(p[0]);
        break;
    default:
        Log("ERROR: Unknown material parameter ", pname);
        break;
    }
}

// ---------------------------------------------------------------- fog

void OpenGLES20Context::glFogf(unsigned int pname, float param)
{
    switch (pname) {
    case GL_FOG_DENSITY:
        m_state.setFogDensity(param);
        break;
    case GL_FOG_START:
        m_state.setFogStart(param);
        break;
    case GL_FOG_END:
        m_state.setFogEnd(param);
        break;
    case GL_FOG_MODE: {
        // Truncation of an out-of-range float is undefined; such a value is no mode anyway.
        const int mode = (param > -2147483648.0f && param < 2147483648.0f) ? static_cast<int>(param) : 0;
        // Mode enums are far below 2^24, so they come through the float argument exactly. An
        // unknown mode leaves the previous one in force.
        if (mode == GL_LINEAR || mode == GL_EXP || mode == GL_EXP2)
            m_state.setFogMode(mode);
        else
            OpenGLESString::logMessage(OpenGLESString("ERROR: Unknown fog mode ") + param);
        break;
    }
    default:
        Log("ERROR: Unknown fog parameter ", pname);
        break;
    }
}

void OpenGLES20Context::glFogfv(unsigned int pname, const float* p)
{
    // Reads three values and drops the fourth, since fog blends colour and leaves the fragment's
    // alpha alone.
    if (pname == GL_FOG_COLOR)
        m_state.setFogColor(Vector3<float>(p[0], p[1], p[2]));
    else
        Log("ERROR: Unknown fog parameter ", pname);
}

void OpenGLES20Context::glFogx(unsigned int pname, int param)
{
    // A mode is an enum and must not be scaled. GL_EXP is 2048; divided by 65536 it would become
    // 0.03125, which glFogf cuts to 0 and rejects. Density, start and end are real 16.16 numbers.
    glFogf(pname, pname == GL_FOG_MODE ? static_cast<float>(param) : FromFixed(param));
}

void OpenGLES20Context::glFogxv(unsigned int pname, const int* p)
{
    if (pname == GL_FOG_COLOR)
        m_state.setFogColor(Vector3<float>(FromFixed(p[0]), FromFixed(p[1]), FromFixed(p[2])));
    else
        notImplemented();
}

// ---------------------------------------------------------------- texture environment

void OpenGLES20Context::glTexEnvi(unsigned int, unsigned int pname, int v)
{
    // The target is ignored. Modes are checked against the lists above and an unknown one leaves
    // the old setting, whereas scales, sources and operands are recorded without a check of their
    // value.
    switch (pname) {
    case GL_TEXTURE_ENV_MODE:
        if (IsEnvMode(v))
            m_state.setTextureEnvMode(v);
        else
            Log("ERROR: Unknown GL_TEXTURE_ENV_MODE parameter ", static_cast<unsigned int>(v));
        return;
    case GL_COMBINE_RGB:
        if (IsCombineRGB(v))
            m_state.setTextureEnvCombineRGB(v);
        else
            Log("ERROR: Unknown GL_COMBINE_RGB parameter ", static_cast<unsigned int>(v));
        return;
    case GL_COMBINE_ALPHA:
        if (IsCombineAlpha(v))
            m_state.setTextureEnvCombineAlpha(v);
        else
            Log("ERROR: Unknown GL_COMBINE_ALPHA parameter ", static_cast<unsigned int>(v));
        return;
    // The scale arrives as a plain integer, so 2 means 2.0 and is not taken as fixed point.
    case GL_RGB_SCALE:
        m_state.setTextureEnvRGBScale(static_cast<float>(v));
        return;
    case GL_ALPHA_SCALE:
        m_state.setTextureEnvAlphaScale(static_cast<float>(v));
        return;
    default:
        break;
    }
    // Sources: a texture unit as its number, GL_TEXTURE as the active unit,
    // GL_CONSTANT, GL_PRIMARY_COLOR and GL_PREVIOUS as they are.
    int source = v;
    // Unit numbers 0 to 31 cannot be confused with the remaining source enums, which are much
    // larger. GL_TEXTURE is resolved once, with the unit active at this call.
    if (v >= static_cast<int>(GL_TEXTURE0) && v <= static_cast<int>(GL_TEXTURE31))
        source = v - static_cast<int>(GL_TEXTURE0);
    else if (v == static_cast<int>(GL_TEXTURE))
        source = m_state.getActiveTexture();
    // The three enums of each group follow one another, so the distance from the first is the
    // argument number: GL_SRC1_RGB gives 1. Operands take v as passed, because they name a colour
    // or alpha factor and not a texture.
    if (pname >= GL_SRC0_RGB && pname <= GL_SRC2_RGB)
        m_state.setTextureEnvSrcRGB(static_cast<int>(pname - GL_SRC0_RGB), source);
    else if (pname >= GL_SRC0_ALPHA && pname <= GL_SRC2_ALPHA)
        m_state.setTextureEnvSrcAlpha(static_cast<int>(pname - GL_SRC0_ALPHA), source);
    else if (pname >= GL_OPERAND0_RGB && pname <= GL_OPERAND2_RGB)
        m_state.setTextureEnvOperandRGB(static_cast<int>(pname - GL_OPERAND0_RGB), v);
    else if (pname >= GL_OPERAND0_ALPHA && pname <= GL_OPERAND2_ALPHA)
        m_state.setTextureEnvOperandAlpha(static_cast<int>(pname - GL_OPERAND0_ALPHA), v);
    else
        Log("ERROR: Unknown parameter ", pname);
}

void OpenGLES20Context::glTexEnvf(unsigned int target, unsigned int pname, float param)
{
    // Values outside the int range, and NaN, become 0 because converting them is undefined. For
    // the environment and combine modes, 0 is no valid choice and is logged.
    const int v = (param > -2147483648.0f && param < 2147483648.0f) ? static_cast<int>(param) : 0;
    glTexEnvi(target, pname, v);
}

void OpenGLES20Context::glTexEnvfv(unsigned int target, unsigned int pname, const float* params)
{
    // Only the colour needs four floats; for other parameters params may point at a single value.
    if (pname == GL_TEXTURE_ENV_COLOR)
        m_state.setTextureEnvColor(Vector4<float>(params));
    else
        glTexEnvf(target, pname, params[0]);
}

void OpenGLES20Context::glTexEnviv(unsigned int target, unsigned int pname, const int* params)
{
    if (pname == GL_TEXTURE_ENV_COLOR) {
        // Integer colours map the largest positive int to 1.0.
        float c[4];
        // Divided in double, since a float cannot hold 2147483647 and would round it up to
        // 2147483648. The quotient is narrowed afterwards.
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<float>(static_cast<double>(params[i]) / 2147483647.0);
        m_state.setTextureEnvColor(Vector4<float>(c));
    } else {
        glTexEnvi(target, pname, params[0]);
    }
}

void OpenGLES20Context::glTexEnvx(unsigned int target, unsigned int pname, int param)
{
    // Only the environment mode is carried out in this form. Its value is an enum, so it is used
    // below without fixed-point scaling.
    if (target != GL_TEXTURE_ENV || pname != GL_TEXTURE_ENV_MODE) {
        Log("ERROR: glTexEnvx Not implemented.");
        return;
    }
    if (IsEnvMode(param))
        m_state.setTextureEnvMode(param);
    else
        Log("ERROR: Unknown GL_TEXTURE_ENV_MODE parameter ", static_cast<unsigned int>(param));
}

// ---------------------------------------------------------------- clip planes

void OpenGLES20Context::glClipPlanef(unsigned int plane, const float* eq)
{
    float inv[16];
    // The plane is given in object space, so the modelview matrix of this moment counts. Later
    // matrix changes leave the stored plane where it is.
    Invert(m_matrices.getModelViewMatrix(), inv);
    float out[4];
    // Multiplies the plane as a row vector by the inverse, which keeps its value at a point the
    // same after the point is moved to eye space. After a translation by (0, 0, -5) the plane (0,
    // 0, 1, 0) becomes (0, 0, 1, 5); the object point z = 0 lies at -5 there, and -5 + 5 is still
    // 0.
    for (int j = 0; j < 4; ++j)
        out[j] = eq[0] * inv[j * 4 + 0] + eq[1] * inv[j * 4 + 1] + eq[2] * inv[j * 4 + 2] + eq[3] * inv[j * 4 + 3];
    m_state.setClipPlane(plane - GL_CLIP_PLANE0, Vector4<float>(out));
}

// ---------------------------------------------------------------- the game's own calls

void OpenGLES20Context::BumpMapping(unsigned char enable, int stride, void* tangents)
{
    m_state.setTangent(enable != 0);
    // The pointer is recorded even when bump mapping is switched off. Tangents are three 16.16
    // numbers each and, like other client arrays, must stay in memory until the draw.
    m_state.setTangent(3, GL_FIXED, stride, tangents);
    // Passes on the eye-space position from the last glLightfv(GL_POSITION), so the light has to
    // be placed before this call. Moving it later has no effect here until BumpMapping is called
    // again.
    m_state.setBumpMappingLightPos(Vector3<float>(m_lightPosition[0], m_lightPosition[1], m_lightPosition[2]));
}

void OpenGLES20Context::SetGloom(unsigned char enable)
{
    m_state.setGloom(enable != 0);
}

// ---------------------------------------------------------------- matrices

void OpenGLES20Context::glMatrixMode(unsigned int mode) { m_matrices.setMatrixMode(mode); }
void OpenGLES20Context::glLoadIdentity() { m_matrices.loadIdentity(); }
void OpenGLES20Context::glLoadMatrixf(const float* m) { m_matrices.loadMatrix(m); }

void OpenGLES20Context::glLoadMatrixx(const int* m)
{
    float f[16];
    // Keeps the order of the elements; both forms are column by column.
    for (int i = 0; i < 16; ++i)
        f[i] = FromFixed(m[i]);
    m_matrices.loadMatrix(f);
}

void OpenGLES20Context::glMultMatrixf(const float* m) { m_matrices.multiply(m); }

void OpenGLES20Context::glMultMatrixx(const int* m)
{
    float f[16];
    // Converted in full before the product, which works in float alone.
    for (int i = 0; i < 16; ++i)
        f[i] = FromFixed(m[i]);
    m_matrices.multiply(f);
}

void OpenGLES20Context::glPushMatrix() { m_matrices.pushMatrix(); }
void OpenGLES20Context::glPopMatrix() { m_matrices.popMatrix(); }
void OpenGLES20Context::glTranslatef(float x, float y, float z) { m_matrices.translate(x, y, z); }
void OpenGLES20Context::glTranslatex(int x, int y, int z)
{
    m_matrices.translate(FromFixed(x), FromFixed(y), FromFixed(z));
}
void OpenGLES20Context::glScalef(float x, float y, float z) { m_matrices.scale(x, y, z); }
void OpenGLES20Context::glScalex(int x, int y, int z) { m_matrices.scale(FromFixed(x), FromFixed(y), FromFixed(z)); }
// rotate turns the opposite way to GL, and the minus sign makes up for it: glRotatef(90, 0, 0, 1)
// sends the x axis to the y axis. Dropping one of the two reversals would mirror every turn.
void OpenGLES20Context::glRotatef(float angle, float x, float y, float z) { m_matrices.rotate(-angle, x, y, z); }
void OpenGLES20Context::glRotatex(int angle, int x, int y, int z)
{
    // The angle is in 16.16 degrees, so 5898240 is 90. It needs the same minus sign as glRotatef.
    m_matrices.rotate(-FromFixed(angle), FromFixed(x), FromFixed(y), FromFixed(z));
}
void OpenGLES20Context::glFrustumf(float l, float r, float b, float t, float n, float f)
{
    m_matrices.frustum(l, r, b, t, n, f);
}
void OpenGLES20Context::glFrustumx(int l, int r, int b, int t, int n, int f)
{
    // The planes are converted first, so the checks for bad planes in frustum see real distances.
    m_matrices.frustum(FromFixed(l), FromFixed(r), FromFixed(b), FromFixed(t), FromFixed(n), FromFixed(f));
}
void OpenGLES20Context::glOrthof(float l, float r, float b, float t, float n, float f)
{
    m_matrices.ortho(l, r, b, t, n, f);
}
void OpenGLES20Context::glOrthox(int l, int r, int b, int t, int n, int f)
{
    m_matrices.ortho(FromFixed(l), FromFixed(r), FromFixed(b), FromFixed(t), FromFixed(n), FromFixed(f));
}

void OpenGLES20Context::glGetFloatv(unsigned int pname, float* params)
{
    // ES 2.0 has no matrices to ask for, so these two come from the tops of their stacks, whatever
    // the current matrix mode. Other names are asked of the GL.
    if (pname == GL_MODELVIEW_MATRIX)
        std::memcpy(params, m_matrices.getModelViewMatrix(), 16 * sizeof(float));
    else if (pname == GL_PROJECTION_MATRIX)
        std::memcpy(params, m_matrices.getProjectionMatrix(), 16 * sizeof(float));
    else
        gl.GetFloatv(pname, params);
}

void OpenGLES20Context::glGetFixedv(unsigned int pname, int* params)
{
    // Room for the largest result, a matrix. It starts at zero because a query may fill fewer
    // values, and the loop reads all of them.
    float f[16] = {};
    glGetFloatv(pname, f);
    // Writes 16 values whatever was asked for, so params must have room for 16 ints even when
    // pname stands for a single value.
    for (int i = 0; i < 16; ++i) {
        // Back to 16.16, so 1.5 becomes 98304. From 32768 upwards the product no longer fits an
        // int and is held at the largest value.
        const float v = f[i] * 65536.0f;
        // Truncation toward zero; values beyond the int range saturate.
        params[i] = v >= 2147483647.0f ? 2147483647 : (v <= -2147483648.0f ? (-2147483647 - 1) : static_cast<int>(v));
    }
}

// ---------------------------------------------------------------- draw path

void OpenGLES20Context::prepareToDraw()
{
    // Both matrices are read afresh for each draw, so changes made since the last one need no
    // dirty flag here.
    const float* mv = m_matrices.getModelViewMatrix();
    m_state.updateModelViewMatrix(mv);

    const float* p = m_matrices.getProjectionMatrix();
    float mvp[16];
    // Projection on the left, so a vertex goes through the modelview matrix first. The result has
    // its own buffer because Multiply must not write over its inputs.
    MatrixStack::Multiply(mvp, p, mv);
    m_state.updateModelViewProjectionMatrix(mvp);

    // The matrix for normals costs a fair amount of arithmetic, so it is built only while the
    // normal array is on.
    if (m_state.isNormal()) {
#define A(r, c) mv[(c) * 4 + (r)]
        // Cofactors of the upper 3x3 part, stored column by column. They equal the determinant
        // times the inverse transpose, which keeps normals perpendicular under uneven scaling
        // without a division, but leaves their length changed. A uniform scale of 2 puts 2 * 2 - 0
        // = 4 on the diagonal.
        float n[9];
        n[0] = A(1, 1) * A(2, 2) - A(2, 1) * A(1, 2);  // C(0,0)
        n[1] = A(2, 1) * A(0, 2) - A(0, 1) * A(2, 2);  // C(1,0)
        n[2] = A(0, 1) * A(1, 2) - A(1, 1) * A(0, 2);  // C(2,0)
        n[3] = A(1, 2) * A(2, 0) - A(1, 0) * A(2, 2);  // C(0,1)
        n[4] = A(0, 0) * A(2, 2) - A(2, 0) * A(0, 2);  // C(1,1)
        n[5] = A(1, 0) * A(0, 2) - A(0, 0) * A(1, 2);  // C(2,1)
        n[6] = A(1, 0) * A(2, 1) - A(2, 0) * A(1, 1);  // C(0,2)
        n[7] = A(2, 0) * A(0, 1) - A(0, 0) * A(2, 1);  // C(1,2)
        n[8] = A(0, 0) * A(1, 1) - A(1, 0) * A(0, 1);  // C(2,2)
#undef A
        m_state.updateTransposeAdjointModelViewMatrix(n);
        // The factor is one over the length of the first row of n. For the uniform scale of 2 that
        // is 1 / sqrt(16) = 0.25, which takes normals of length 4 back to 1. One row can stand for
        // all of them only when the scale is uniform, which is what GL_RESCALE_NORMAL assumes.
        if (m_state.isRescaleNormal())
            m_state.updateRescaleNormalFactor(1.0f / std::sqrt(n[0] * n[0] + n[3] * n[3] + n[6] * n[6]));
    }

    // Units without texture coordinates have no use for a matrix and are skipped. The loop stays
    // within kTextureUnits, so getTextureMatrix does not return null.
    for (int unit = 0; unit < kTextureUnits; ++unit) {
        if (m_state.isTexCoord(unit))
            m_state.updateTextureMatrix(unit, m_matrices.getTextureMatrix(unit));
    }

    // Comes last, so that the program is set with the matrices of this draw already in m_state,
    // and before the GL call that draws with it.
    m_state.setCurrentProgram();
}

void OpenGLES20Context::glDrawArrays(unsigned int mode, int first, int count)
{
    // Must come before the draw, since changes recorded since the last one have not reached the
    // program yet.
    prepareToDraw();
    gl.DrawArrays(mode, first, count);
}

void OpenGLES20Context::glDrawElements(unsigned int mode, int count, unsigned int type, const void* indices)
{
    prepareToDraw();
    // indices goes through untouched: it is an offset when an element buffer is bound and a client
    // pointer otherwise.
    gl.DrawElements(mode, count, type, indices);
}

// ---------------------------------------------------------------- not carried out

void OpenGLES20Context::glPointParameterxv(unsigned int, const int*) { notImplemented(); }
void OpenGLES20Context::glPointParameterx(unsigned int, int) { notImplemented(); }
void OpenGLES20Context::glPointParameterfv(unsigned int, const float*) { notImplemented(); }
void OpenGLES20Context::glPointParameterf(unsigned int, float) { notImplemented(); }
// This and the other queries below write nothing to the caller's output, so a caller must not read
// it afterwards unless it was set beforehand.
void OpenGLES20Context::glGetPointerv(unsigned int, void**) { notImplemented(); }
void OpenGLES20Context::glGetBufferParameteriv(unsigned int, unsigned int, int*) { notImplemented(); }
void OpenGLES20Context::glGetBooleanv(unsigned int, unsigned char*) { notImplemented(); }
void OpenGLES20Context::glGetTexParameterxv(unsigned int, unsigned int, int*) { notImplemented(); }
void OpenGLES20Context::glGetTexEnvxv(unsigned int, unsigned int, int*) { notImplemented(); }
void OpenGLES20Context::glGetTexEnviv(unsigned int, unsigned int, int*) { notImplemented(); }
void OpenGLES20Context::glGetTexEnvfv(unsigned int, unsigned int, float*) { notImplemented(); }
void OpenGLES20Context::glGetMaterialxv(unsigned int, unsigned int, int*) { notImplemented(); }
void OpenGLES20Context::glGetMaterialfv(unsigned int, unsigned int, float*) { notImplemented(); }
void OpenGLES20Context::glGetLightxv(unsigned int, unsigned int, int*) { notImplemented(); }
void OpenGLES20Context::glGetLightfv(unsigned int, unsigned int, float*) { notImplemented(); }
// The current colour stays as it was; only glColor4f and glColor4x change it.
void OpenGLES20Context::glColor4ub(unsigned char, unsigned char, unsigned char, unsigned char) { notImplemented(); }
// The float form glClipPlanef is the one that sets a plane.
void OpenGLES20Context::glClipPlanex(unsigned int, const int*) { notImplemented(); }
void OpenGLES20Context::glTexEnvxv(unsigned int, unsigned int, const int*)
{
    Log("ERROR: glTexEnvxv Not implemented.");
}
void OpenGLES20Context::glShadeModel(unsigned int mode)
{
    // Varyings are always interpolated, which is smooth shading; only flat
    // shading would need work.
    if (mode == GL_SMOOTH)
        return;
    Log("ERROR: OpenGLES20Context::glShadeModel Not implemented.");
}
// Several fixed-point calls from here on have a float form that is carried out, such as
// glSampleCoverage, glPolygonOffset, glLineWidth, glDepthRangef, glClearDepthf and glAlphaFunc.
// Their fixed-point forms drop the values.
void OpenGLES20Context::glSampleCoveragex(int, unsigned char) { notImplemented(); }
void OpenGLES20Context::glPolygonOffsetx(int, int) { notImplemented(); }
void OpenGLES20Context::glPointSizex(int) { notImplemented(); }
void OpenGLES20Context::glPointSize(float) { notImplemented(); }
// No single current normal is kept; normals come from the array set by glNormalPointer.
void OpenGLES20Context::glNormal3x(int, int, int) { notImplemented(); }
void OpenGLES20Context::glNormal3f(float, float, float) { notImplemented(); }
void OpenGLES20Context::glMultiTexCoord4x(unsigned int, int, int, int, int) { notImplemented(); }
void OpenGLES20Context::glMultiTexCoord4f(unsigned int, float, float, float, float) { notImplemented(); }
void OpenGLES20Context::glMaterialxv(unsigned int, unsigned int, const int*) { notImplemented(); }
// Shininess has to be set through glMaterialf or glMaterialfv.
void OpenGLES20Context::glMaterialx(unsigned int, unsigned int, int) { notImplemented(); }
void OpenGLES20Context::glLogicOp(unsigned int) { notImplemented(); }
void OpenGLES20Context::glLineWidthx(int) { notImplemented(); }
// Spot and attenuation values are taken by glLightf only, while glLightxv handles colours,
// position and direction.
void OpenGLES20Context::glLightx(unsigned int, unsigned int, int) { notImplemented(); }
void OpenGLES20Context::glLightModelxv(unsigned int, const int*) { notImplemented(); }
void OpenGLES20Context::glDepthRangex(int, int) { notImplemented(); }
void OpenGLES20Context::glClearDepthx(int) { notImplemented(); }
void OpenGLES20Context::glAlphaFuncx(unsigned int, int) { notImplemented(); }

}  // namespace OpenGLES2
}  // namespace OpenGLES
