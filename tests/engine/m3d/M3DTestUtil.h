// Test helpers of the 3D engine tests: a GL backend that records every call,
// a scratch data folder for files loaded by name, and stream helpers.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "engine/m3d/M3DGL.h"
#include "src/system/Paths.h"
#include "src/system/Stream.h"

namespace m3dtest {

// Lower case without padding, so expected strings must be written the same way, "0xb71" and not
// "0x0B71".
inline std::string Hex(unsigned v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%x", v);
    return b;
}

// Records the calls as text, e.g. "Enable(0xb71)"; hands out texture names
// from 1 and answers the lighting query with `lighting`.
class RecordingGL : public m3dgl::Backend {
public:
    // In order of arrival. The version, boolean and extension queries are answered without being
    // recorded.
    std::vector<std::string> calls;
    // Starts at 1 because GL reserves texture name 0 for the default texture.
    unsigned nextName = 1;
    unsigned char lighting = 0;
    bool extensions = true;  // answer for every extension query
    std::vector<int> compressedSizes;   // sizes of glCompressedTexImage2D calls
    std::vector<int> texImageLevels;    // levels of glTexImage2D calls
    // One entry for each TexImage2D call, empty when the pixels were not copied, so indices match
    // texImageLevels.
    std::vector<std::vector<unsigned char>> texImagePixels;  // RGBA level data (when w*h*4 known)

    // Installs itself on construction and puts the former backend back on destruction. Nested
    // recorders must therefore end in reverse order, as local variables do.
    RecordingGL() { old = m3dgl::Set(this); }
    ~RecordingGL() override { m3dgl::Set(old); }

    void Add(const std::string& s) { calls.push_back(s); }
    // Compares the whole text, arguments included, whereas Count takes a prefix. Count("Enable(")
    // leaves out EnableClientState, but Count("Enable") includes it.
    bool Has(const std::string& s) const {
        for (const std::string& c : calls)
            if (c == s) return true;
        return false;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls)
            if (c.compare(0, prefix.size(), prefix) == 0) ++n;
        return n;
    }
    // A semicolon follows each call, the last one too, so two calls give "PushMatrix;PopMatrix;"
    // and none gives an empty string.
    std::string Joined() const {
        std::string s;
        for (const std::string& c : calls) s += c + ";";
        return s;
    }

    int GetVersion() override { return 2; }
    void MatrixMode(unsigned m) override { Add("MatrixMode(" + Hex(m) + ")"); }
    void LoadIdentity() override { Add("LoadIdentity"); }
    void PushMatrix() override { Add("PushMatrix"); }
    void PopMatrix() override { Add("PopMatrix"); }
    // Only the fact of the call is kept for both matrix loads; the sixteen values are dropped.
    void LoadMatrixf(const float*) override { Add("LoadMatrixf"); }
    void MultMatrixf(const float*) override { Add("MultMatrixf"); }
    void Translatef(float x, float y, float z) override { Add(Fmt("Translatef(%g,%g,%g)", x, y, z)); }
    void Scalef(float x, float y, float z) override { Add(Fmt("Scalef(%g,%g,%g)", x, y, z)); }
    void Rotatef(float a, float x, float y, float z) override { Add(Fmt("Rotatef(%g,%g,%g,%g)", a, x, y, z)); }
    // The calls ending in x carry 16.16 fixed-point numbers and are recorded raw, so 1.0 appears
    // as 65536.
    void Frustumx(int l, int r, int b, int t, int n, int f) override {
        char s[128];
        std::snprintf(s, sizeof s, "Frustumx(%d,%d,%d,%d,%d,%d)", l, r, b, t, n, f);
        Add(s);
    }
    void Rotatex(int a, int x, int y, int z) override {
        char s[96];
        std::snprintf(s, sizeof s, "Rotatex(%d,%d,%d,%d)", a, x, y, z);
        Add(s);
    }
    void Translatex(int x, int y, int z) override {
        char s[96];
        std::snprintf(s, sizeof s, "Translatex(%d,%d,%d)", x, y, z);
        Add(s);
    }
    void Enable(unsigned c) override { Add("Enable(" + Hex(c) + ")"); }
    void Disable(unsigned c) override { Add("Disable(" + Hex(c) + ")"); }
    // Ignores which state is asked for and writes a single byte, so every boolean query gets the
    // lighting answer.
    void GetBooleanv(unsigned, unsigned char* out) override { *out = lighting; }
    void CullFace(unsigned m) override { Add("CullFace(" + Hex(m) + ")"); }
    void BlendFunc(unsigned s, unsigned d) override { Add("BlendFunc(" + Hex(s) + "," + Hex(d) + ")"); }
    void Color4f(float r, float g, float b, float a) override { Add(Fmt("Color4f(%g,%g,%g,%g)", r, g, b, a)); }
    void EnableClientState(unsigned a) override { Add("EnableClientState(" + Hex(a) + ")"); }
    void DisableClientState(unsigned a) override { Add("DisableClientState(" + Hex(a) + ")"); }
    void VertexPointer(int s, unsigned t, int st, const void*) override { Add(Ptr("VertexPointer", s, t, st)); }
    // GL's normal pointer call has no size argument; the 3 fills that place so that all pointer
    // records have the same form. The address is kept in lastNormal, not in the text.
    void NormalPointer(unsigned t, int st, const void* p) override {
        lastNormal = p;
        Add(Ptr("NormalPointer", 3, t, st));
    }
    void ColorPointer(int s, unsigned t, int st, const void* p) override {
        lastColour = p;
        Add(Ptr("ColorPointer", s, t, st));
    }
    void TexCoordPointer(int s, unsigned t, int st, const void* p) override {
        lastTex = p;
        Add(Ptr("TexCoordPointer", s, t, st));
    }
    void ClientActiveTexture(unsigned t) override { Add("ClientActiveTexture(" + Hex(t) + ")"); }
    void ActiveTexture(unsigned t) override { Add("ActiveTexture(" + Hex(t) + ")"); }
    // The index type is dropped and the mode is written in decimal. lastIndices keeps the address
    // without copying the data, so it may be read only while the caller's array lives.
    void DrawElements(unsigned m, int n, unsigned, const void* i) override {
        lastIndices = i;
        char s[64];
        std::snprintf(s, sizeof s, "DrawElements(%u,%d)", m, n);
        Add(s);
    }
    void DrawArrays(unsigned m, int f, int n) override {
        char s[64];
        std::snprintf(s, sizeof s, "DrawArrays(%u,%d,%d)", m, f, n);
        Add(s);
    }
    void BindTexture(unsigned, unsigned n) override { Add("BindTexture(" + std::to_string(n) + ")"); }
    // The value is cut to a whole number and shown in hex, which suits GL constants passed as
    // floats but loses a fraction.
    void TexEnvf(unsigned, unsigned p, float v) override { Add("TexEnvf(" + Hex(p) + "," + Hex((unsigned)v) + ")"); }
    void GenTextures(int n, unsigned* names) override {
        for (int i = 0; i < n; ++i) names[i] = nextName++;
        Add("GenTextures");
    }
    // Records the first name only, so the list must not be empty. Names are in hex here but
    // decimal in BindTexture: texture 10 is bound as "BindTexture(10)" and deleted as
    // "DeleteTextures(0xa)".
    void DeleteTextures(int, const unsigned* names) override { Add("DeleteTextures(" + Hex(names[0]) + ")"); }
    void TexParameteri(unsigned, unsigned p, int v) override { Add("TexParameteri(" + Hex(p) + "," + Hex((unsigned)v) + ")"); }
    void TexParameterx(unsigned, unsigned p, int v) override { Add("TexParameterx(" + Hex(p) + "," + Hex((unsigned)v) + ")"); }
    void TexImage2D(unsigned, int level, int, int w, int h, int, unsigned f, unsigned, const void* p) override {
        texImageLevels.push_back(level);
        // Copies the level so that the caller may free its buffer. The length assumes four bytes
        // per pixel whatever type is passed: a 2 by 2 level reads 16 bytes. Widening w first keeps
        // the product out of int range limits.
        if (f == m3dgl::RGBA && p)
            texImagePixels.emplace_back((const unsigned char*)p, (const unsigned char*)p + (size_t)w * h * 4);
        else
            texImagePixels.emplace_back();
        char s[64];
        std::snprintf(s, sizeof s, "TexImage2D(%d,%dx%d)", level, w, h);
        Add(s);
    }
    bool HasExtension(const char*) override { return extensions; }
    void CompressedTexImage2D(unsigned, int level, unsigned f, int w, int h, int, int size, const void*) override {
        // The size as the caller worked it out, not checked against the format or dimensions, so
        // tests can compare it themselves.
        compressedSizes.push_back(size);
        char s[96];
        std::snprintf(s, sizeof s, "CompressedTexImage2D(%d,0x%x,%dx%d,%d)", level, f, w, h, size);
        Add(s);
    }

    // Lighting, material and shading: "Lightfv(0x4000,0x1203,1,1,0.33,0)",
    // "Lightxv(0x4001,0x1203,65536,0,0,0)", "Materialf(0x408,0x1601,3.5)",
    // "ShadeModel(0x1d01)"; as many values as the parameter carries.
    void Lightfv(unsigned l, unsigned p, const float* v) override { Add(Values("Lightfv(" + Hex(l) + "," + Hex(p), v, m3dgl::ParamCount(p))); }
    void Lightxv(unsigned l, unsigned p, const int* v) override {
        std::string s = "Lightxv(" + Hex(l) + "," + Hex(p);
        // ParamCount decides how many values are read, so v must hold at least that many for the
        // parameter p.
        for (int i = 0; i < m3dgl::ParamCount(p); ++i) s += "," + std::to_string(v[i]);
        Add(s + ")");
    }
    void LightModelf(unsigned p, float v) override { Add(Values("LightModelf(" + Hex(p), &v, 1)); }
    void LightModelfv(unsigned p, const float* v) override { Add(Values("LightModelfv(" + Hex(p), v, m3dgl::ParamCount(p))); }
    void LightModelx(unsigned p, int v) override { Add("LightModelx(" + Hex(p) + "," + std::to_string(v) + ")"); }
    void Materialf(unsigned f, unsigned p, float v) override { Add(Values("Materialf(" + Hex(f) + "," + Hex(p), &v, 1)); }
    void Materialfv(unsigned f, unsigned p, const float* v) override { Add(Values("Materialfv(" + Hex(f) + "," + Hex(p), v, m3dgl::ParamCount(p))); }
    void ShadeModel(unsigned m) override { Add("ShadeModel(" + Hex(m) + ")"); }
    // The zeros only fill Fmt's parameters; printf ignores arguments that the format does not use.
    void LineWidth(float w) override { Add(Fmt("LineWidth(%g)", w, 0, 0)); }

    // These four hold the address from the latest call of their kind, and null before the first.
    const void* lastNormal = nullptr;
    const void* lastColour = nullptr;
    const void* lastTex = nullptr;
    const void* lastIndices = nullptr;

private:
    // All arguments reach snprintf as doubles, so the format may contain only floating conversions
    // such as %g, four at most. %g drops trailing zeros: 1.0f prints as "1".
    static std::string Fmt(const char* f, double a, double b, double c, double d = 0) {
        char s[128];
        std::snprintf(s, sizeof s, f, a, b, c, d);
        return s;
    }
    // "name(head,v0,v1,...)" with n float values.
    static std::string Values(const std::string& head, const float* v, int n) {
        // The head brings the opening bracket and any leading arguments. "Materialf(0x408,0x1601"
        // with the value 3.5 gains ",3.5" and then ")"; with n = 0 only the bracket is added.
        std::string s = head;
        for (int i = 0; i < n; ++i) {
            char b[32];
            std::snprintf(b, sizeof b, ",%g", v[i]);
            s += b;
        }
        return s + ")";
    }
    static std::string Ptr(const char* name, int s, unsigned t, int st) {
        char b[96];
        std::snprintf(b, sizeof b, "%s(%d,0x%x,%d)", name, s, t, st);
        return b;
    }
    m3dgl::Backend* old = nullptr;
};

// A scratch data directory (under TOLVANE_TEST_TMP) that files loaded by
// name are read from; the previous data root is restored afterwards.
class ScratchData {
public:
    ScratchData() {
        // Must come before the path is overwritten below. This copy and the one in the destructor
        // move 512 bytes, so g_moudlePath must be at least that large.
        std::memcpy(saved, g_moudlePath, sizeof saved);
        const char* tmp = std::getenv("TOLVANE_TEST_TMP");
        std::string base = tmp && *tmp ? tmp : "/tmp";
        ::mkdir(base.c_str(), 0755);
        std::string templ = base + "/m3d_XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable copy with its own
        // terminating zero.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back(0);
        char* d = ::mkdtemp(buf.data());
        // If no directory could be made, the base folder itself is used. The slash at the end is
        // required because file names are appended directly.
        dir = d ? std::string(d) + "/" : base + "/";
        std::snprintf(g_moudlePath, sizeof g_moudlePath, "%s", dir.c_str());
    }
    // Restores the root only; the directory and the files written to it stay on disk.
    ~ScratchData() { std::memcpy(g_moudlePath, saved, sizeof saved); }
    // A file that can't be opened is skipped silently, so the code under test then finds it
    // missing. Empty bytes still create an empty file.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((dir + name).c_str(), "wb");
        if (!f) return;
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string dir;

private:
    char saved[512];
};

}  // namespace m3dtest
