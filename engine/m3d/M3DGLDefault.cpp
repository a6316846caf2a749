// Default GL backend of the engine: forwards every call to the rendering
// layer's GL context (g_pGL). While no context exists (or the rendering
// layer is not linked into the program) the calls do nothing.
#include <cstring>

#include "engine/m3d/M3DGL.h"
#include "engine/render/OpenGLESContext.h"

// Referenced weakly so that GL-free programs (tools, fuzzers) link the engine
// without the rendering layer.
extern OpenGLES::OpenGLESContext* g_pGL __attribute__((weak));

namespace m3dgl {

namespace {

// The address of g_pGL is tested before its value because an unresolved weak symbol has a null
// address, and reading through it would crash.
OpenGLES::OpenGLESContext* Ctx() { return &g_pGL ? g_pGL : nullptr; }

// Each call looks the context up again through Ctx() and nothing is cached, so a context that is
// created, replaced or cleared later takes effect at the next call.
class Forwarder : public Backend {
public:
    // Without a context this gives the same answer as the base class.
    int GetVersion() override { return Ctx() ? Ctx()->getOpenGLESVersion() : 2; }
// The argument is a whole method call, pasted after the context pointer; its commas sit inside
// parentheses, so it counts as one macro argument. Its parameters are evaluated only if a context
// exists, and the do/while wrapper makes the expansion a single statement. No forwarded parameter
// may be named ctx_, as the local would hide it.
#define FWD(call) \
    do {          \
        if (auto* ctx_ = Ctx()) ctx_->call; \
    } while (0)
    void MatrixMode(unsigned m) override { FWD(glMatrixMode(m)); }
    void LoadIdentity() override { FWD(glLoadIdentity()); }
    void PushMatrix() override { FWD(glPushMatrix()); }
    void PopMatrix() override { FWD(glPopMatrix()); }
    void LoadMatrixf(const float* m) override { FWD(glLoadMatrixf(m)); }
    void MultMatrixf(const float* m) override { FWD(glMultMatrixf(m)); }
    void Translatef(float x, float y, float z) override { FWD(glTranslatef(x, y, z)); }
    void Scalef(float x, float y, float z) override { FWD(glScalef(x, y, z)); }
    void Rotatef(float a, float x, float y, float z) override { FWD(glRotatef(a, x, y, z)); }
    void Frustumx(int l, int r, int b, int t, int n, int f) override { FWD(glFrustumx(l, r, b, t, n, f)); }
    void Rotatex(int a, int x, int y, int z) override { FWD(glRotatex(a, x, y, z)); }
    void Translatex(int x, int y, int z) override { FWD(glTranslatex(x, y, z)); }
    // The base version writes a 4 x 4 identity matrix, so callers get usable values without a
    // context. That path fills 16 floats whatever p is, so out needs room for them.
    void GetFloatv(unsigned p, float* out) override {
        if (Ctx()) Ctx()->glGetFloatv(p, out);
        else Backend::GetFloatv(p, out);
    }
    void Enable(unsigned cap) override { FWD(glEnable(cap)); }
    void Disable(unsigned cap) override { FWD(glDisable(cap)); }
    // The output is cleared first, so a caller reads false when there is no context to ask.
    void GetBooleanv(unsigned p, unsigned char* out) override {
        *out = 0;
        FWD(glGetBooleanv(p, out));
    }
    void CullFace(unsigned m) override { FWD(glCullFace(m)); }
    void BlendFunc(unsigned s, unsigned d) override { FWD(glBlendFunc(s, d)); }
    void AlphaFunc(unsigned f, float r) override { FWD(glAlphaFunc(f, r)); }
    void DepthMask(bool on) override { FWD(glDepthMask(on ? 1 : 0)); }
    void Color4f(float r, float g, float b, float a) override { FWD(glColor4f(r, g, b, a)); }
    void EnableClientState(unsigned a) override { FWD(glEnableClientState(a)); }
    void DisableClientState(unsigned a) override { FWD(glDisableClientState(a)); }
    // Only the address is handed over; with client-side arrays GL reads the data when a draw call
    // is issued.
    void VertexPointer(int s, unsigned t, int st, const void* p) override { FWD(glVertexPointer(s, t, st, p)); }
    void NormalPointer(unsigned t, int st, const void* p) override { FWD(glNormalPointer(t, st, p)); }
    void ColorPointer(int s, unsigned t, int st, const void* p) override { FWD(glColorPointer(s, t, st, p)); }
    void TexCoordPointer(int s, unsigned t, int st, const void* p) override { FWD(glTexCoordPointer(s, t, st, p)); }
    void ClientActiveTexture(unsigned t) override { FWD(glClientActiveTexture(t)); }
    void ActiveTexture(unsigned t) override { FWD(glActiveTexture(t)); }
    void DrawElements(unsigned m, int n, unsigned t, const void* i) override { FWD(glDrawElements(m, n, t, i)); }
    void DrawArrays(unsigned m, int f, int n) override { FWD(glDrawArrays(m, f, n)); }
    void BindTexture(unsigned t, unsigned n) override { FWD(glBindTexture(t, n)); }
    void TexEnvf(unsigned t, unsigned p, float v) override { FWD(glTexEnvf(t, p, v)); }
    // Without a context the base version sets each name to 0, GL's default texture, so the caller
    // never sees uninitialised names.
    void GenTextures(int n, unsigned* names) override {
        if (Ctx()) Ctx()->glGenTextures(n, names);
        else Backend::GenTextures(n, names);
    }
    // GL silently ignores zeros in the array, so names from the fallback above can be passed here
    // as well.
    void DeleteTextures(int n, const unsigned* names) override { FWD(glDeleteTextures(n, names)); }
    void TexParameteri(unsigned t, unsigned p, int v) override { FWD(glTexParameteri(t, p, v)); }
    void TexParameterx(unsigned t, unsigned p, int v) override { FWD(glTexParameterx(t, p, v)); }
    // GL copies the pixels before returning, so the caller may release its buffer afterwards.
    void TexImage2D(unsigned t, int l, int i, int w, int h, int b, unsigned f, unsigned ty, const void* p) override {
        FWD(glTexImage2D(t, l, i, w, h, b, f, ty, p));
    }
    void CompressedTexImage2D(unsigned t, int l, unsigned f, int w, int h, int b, int s, const void* p) override {
        FWD(glCompressedTexImage2D(t, l, f, w, h, b, s, p));
    }
    // 0 is GL's own no-error value. Reading an error also clears it, so a second call does not
    // report the same one.
    unsigned GetError() override { return Ctx() ? Ctx()->glGetError() : 0; }
    bool HasExtension(const char* name) override {
        // A null name is turned away here because strstr requires a valid string.
        if (!Ctx() || !name) return false;
        const unsigned char* ext = Ctx()->glGetString(EXTENSIONS);
        // glGetString can return null, for example after an error, and that counts as the
        // extension being absent.
        return ext && std::strstr((const char*)ext, name) != nullptr;
    }
    void PixelStorei(unsigned p, int v) override { FWD(glPixelStorei(p, v)); }
    void Lightfv(unsigned l, unsigned p, const float* v) override { FWD(glLightfv(l, p, v)); }
    void Lightxv(unsigned l, unsigned p, const int* v) override { FWD(glLightxv(l, p, v)); }
    void LightModelf(unsigned p, float v) override { FWD(glLightModelf(p, v)); }
    void LightModelfv(unsigned p, const float* v) override { FWD(glLightModelfv(p, v)); }
    void LightModelx(unsigned p, int v) override { FWD(glLightModelx(p, v)); }
    void Materialf(unsigned f, unsigned p, float v) override { FWD(glMaterialf(f, p, v)); }
    void Materialfv(unsigned f, unsigned p, const float* v) override { FWD(glMaterialfv(f, p, v)); }
    void ShadeModel(unsigned m) override { FWD(glShadeModel(m)); }
    void LineWidth(float w) override { FWD(glLineWidth(w)); }
#undef FWD
};

}  // namespace

// The local static is built on the first call, so the backend is ready even if another file's
// static initialiser needs it. The object belongs to this function, and callers must not delete
// it.
Backend* DefaultBackend() {
    static Forwarder s_forwarder;
    return &s_forwarder;
}

}  // namespace m3dgl
