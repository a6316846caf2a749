// The GL calls the 3D engine makes, in one narrow seam.
//
// Every drawing call of the engine goes through the GL ES 1.1-style context
// of the rendering layer (g_pGL). The engine reaches it through the backend
// below: the default backend forwards each call to g_pGL; tests install a
// recording backend to check the exact call sequence without a GL context.
#pragma once

#include <cstdint>

namespace m3dgl {

// GL enumerants used by the engine (GL ES 1.1 values).
enum : unsigned {
    LINES = 0x0001,
    TRIANGLES = 0x0004,
    FRONT = 0x0404,
    BACK = 0x0405,
    CULL_FACE = 0x0B44,
    LIGHTING = 0x0B50,
    DEPTH_TEST = 0x0B71,
    BLEND = 0x0BE2,
    TEXTURE_2D = 0x0DE1,
    UNSIGNED_BYTE = 0x1401,
    UNSIGNED_SHORT = 0x1403,
    FLOAT = 0x1406,
    FIXED = 0x140C,
    MODELVIEW = 0x1700,
    PROJECTION = 0x1701,
    TEXTURE = 0x1702,
    RGB = 0x1907,
    RGBA = 0x1908,
    NEAREST = 0x2600,
    LINEAR = 0x2601,
    LINEAR_MIPMAP_LINEAR = 0x2703,
    TEXTURE_MAG_FILTER = 0x2800,
    TEXTURE_MIN_FILTER = 0x2801,
    TEXTURE_WRAP_S = 0x2802,
    TEXTURE_WRAP_T = 0x2803,
    REPEAT = 0x2901,
    TEXTURE_ENV_MODE = 0x2200,
    TEXTURE_ENV = 0x2300,
    MODULATE = 0x2100,
    SRC_COLOR = 0x0300,
    SRC_ALPHA = 0x0302,
    ONE_MINUS_SRC_ALPHA = 0x0303,
    ADD = 0x0104,
    GENERATE_MIPMAP = 0x8191,
    VERTEX_ARRAY = 0x8074,
    NORMAL_ARRAY = 0x8075,
    COLOR_ARRAY = 0x8076,
    TEXTURE_COORD_ARRAY = 0x8078,
    MODELVIEW_MATRIX = 0x0BA6,
    TEXTURE0 = 0x84C0,
    TEXTURE1 = 0x84C1,
    COMBINE = 0x8570,
    COMBINE_RGB = 0x8571,
    SOURCE0_RGB = 0x8580,
    SOURCE1_RGB = 0x8581,
    SOURCE0_ALPHA = 0x8588,
    OPERAND0_RGB = 0x8590,
    OPERAND1_RGB = 0x8591,
    OPERAND0_ALPHA = 0x8598,
    OPERAND1_ALPHA = 0x8599,
    PREVIOUS = 0x8578,
    PALETTE8_R5_G6_B5_OES = 0x8B97,
    PALETTE8_RGB5_A1_OES = 0x8B99,
    UNSIGNED_SHORT_5_6_5 = 0x8363,
    UNSIGNED_SHORT_4_4_4_4 = 0x8033,
    UNSIGNED_SHORT_5_5_5_1 = 0x8034,
    COMPRESSED_RGB_PVRTC_4BPPV1_IMG = 0x8C00,
    COMPRESSED_RGB_PVRTC_2BPPV1_IMG = 0x8C01,
    COMPRESSED_RGBA_PVRTC_4BPPV1_IMG = 0x8C02,
    COMPRESSED_RGBA_PVRTC_2BPPV1_IMG = 0x8C03,
    EXTENSIONS = 0x1F03,
    UNPACK_ALIGNMENT = 0x0CF5,
    // Fixed-function lighting and shading.
    LIGHT0 = 0x4000,
    LIGHT1 = 0x4001,
    NORMALIZE = 0x0BA1,
    RESCALE_NORMAL = 0x803A,
    COLOR_MATERIAL = 0x0B57,
    LIGHT_MODEL_TWO_SIDE = 0x0B52,
    LIGHT_MODEL_AMBIENT = 0x0B53,
    AMBIENT = 0x1200,
    DIFFUSE = 0x1201,
    SPECULAR = 0x1202,
    POSITION = 0x1203,
    SPOT_DIRECTION = 0x1204,
    EMISSION = 0x1600,
    SHININESS = 0x1601,
    AMBIENT_AND_DIFFUSE = 0x1602,
    FRONT_AND_BACK = 0x0408,
    FLAT = 0x1D00,
    SMOOTH = 0x1D01,
};

// Number of values a light, material or light-model parameter carries (4 for
// colours and positions, 3 for the spot direction, 1 otherwise).
inline int ParamCount(unsigned pname) {
    switch (pname) {
    case AMBIENT: case DIFFUSE: case SPECULAR: case POSITION: case EMISSION: case AMBIENT_AND_DIFFUSE:
    case LIGHT_MODEL_AMBIENT:
        return 4;
    case SPOT_DIRECTION:
        return 3;
    default:
        return 1;
    }
}

// One virtual per GL call the engine makes. The base class does nothing,
// which is what happens while no GL context exists.
class Backend {
public:
    virtual ~Backend() {}
    virtual int GetVersion() { return 2; }
    virtual void MatrixMode(unsigned) {}
    virtual void LoadIdentity() {}
    virtual void PushMatrix() {}
    virtual void PopMatrix() {}
    virtual void LoadMatrixf(const float*) {}
    virtual void MultMatrixf(const float*) {}
    virtual void Translatef(float, float, float) {}
    virtual void Scalef(float, float, float) {}
    virtual void Rotatef(float, float, float, float) {}
    virtual void Frustumx(int, int, int, int, int, int) {}
    virtual void Rotatex(int, int, int, int) {}
    virtual void Translatex(int, int, int) {}
    virtual void GetFloatv(unsigned, float* out) { for (int i = 0; i < 16; ++i) out[i] = (i % 5 == 0) ? 1.0f : 0.0f; }
    virtual void Enable(unsigned) {}
    virtual void Disable(unsigned) {}
    virtual void GetBooleanv(unsigned, unsigned char* out) { *out = 0; }
    virtual void CullFace(unsigned) {}
    virtual void BlendFunc(unsigned, unsigned) {}
    virtual void AlphaFunc(unsigned, float) {}
    virtual void DepthMask(bool) {}
    virtual void Color4f(float, float, float, float) {}
    virtual void EnableClientState(unsigned) {}
    virtual void DisableClientState(unsigned) {}
    virtual void VertexPointer(int, unsigned, int, const void*) {}
    virtual void NormalPointer(unsigned, int, const void*) {}
    virtual void ColorPointer(int, unsigned, int, const void*) {}
    virtual void TexCoordPointer(int, unsigned, int, const void*) {}
    virtual void ClientActiveTexture(unsigned) {}
    virtual void ActiveTexture(unsigned) {}
    virtual void DrawElements(unsigned, int, unsigned, const void*) {}
    virtual void DrawArrays(unsigned, int, int) {}
    virtual void BindTexture(unsigned, unsigned) {}
    virtual void TexEnvf(unsigned, unsigned, float) {}
    virtual void GenTextures(int n, unsigned* names) { for (int i = 0; i < n; ++i) names[i] = 0; }
    virtual void DeleteTextures(int, const unsigned*) {}
    virtual void TexParameteri(unsigned, unsigned, int) {}
    virtual void TexParameterx(unsigned, unsigned, int) {}
    virtual void TexImage2D(unsigned, int, int, int, int, int, unsigned, unsigned, const void*) {}
    virtual void CompressedTexImage2D(unsigned, int, unsigned, int, int, int, int, const void*) {}
    virtual unsigned GetError() { return 0; }
    // Whether the context lists the extension (GL_EXTENSIONS).
    virtual bool HasExtension(const char*) { return false; }
    virtual void PixelStorei(unsigned, int) {}
    // Fixed-function lighting, material and shading.
    virtual void Lightfv(unsigned, unsigned, const float*) {}
    virtual void Lightxv(unsigned, unsigned, const int*) {}
    virtual void LightModelf(unsigned, float) {}
    virtual void LightModelfv(unsigned, const float*) {}
    virtual void LightModelx(unsigned, int) {}
    virtual void Materialf(unsigned, unsigned, float) {}
    virtual void Materialfv(unsigned, unsigned, const float*) {}
    virtual void ShadeModel(unsigned) {}
    virtual void LineWidth(float) {}
};

// The backend in use: the g_pGL forwarder by default (a do-nothing backend
// when the rendering layer is not linked in).
Backend* Get();
// Installs a backend (tests); null restores the default. Returns the old one.
Backend* Set(Backend* b);

inline Backend& gl() { return *Get(); }

}  // namespace m3dgl
