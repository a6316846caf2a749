// The 3D drawing device: a Direct3D-like front (transform states, render
// states, flexible vertex formats, primitive types) over the GL ES 1.1-style
// context, and the ready-to-draw display lists it builds.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"

class CGame;
class CM3DTexture2;

enum M3DTRANSFORMSTATETYPE {
    M3DTS_WORLD = 0,
    M3DTS_VIEW = 1,
    M3DTS_TEXTURE = 2,
};

// 19 render states. Only depth test (0) and face culling (13) act on GL;
// the others are stored for their users (17 is saved and restored by the
// scene presenter around a pass).
enum M3DRENDERSTATETYPE {
    M3DRS_DEPTHTEST = 0,
    M3DRS_STATE1, M3DRS_STATE2, M3DRS_STATE3, M3DRS_STATE4, M3DRS_STATE5, M3DRS_STATE6,
    M3DRS_STATE7, M3DRS_STATE8, M3DRS_STATE9, M3DRS_STATE10, M3DRS_STATE11, M3DRS_STATE12,
    M3DRS_CULLMODE = 13,
    M3DRS_STATE14, M3DRS_STATE15, M3DRS_STATE16,
    M3DRS_PASSSTATE = 17,
    M3DRS_STATE18,
    M3DRS_COUNT = 19,
};

enum M3DPRIMITIVETYPE {
    M3DPT_LINELIST = 2,
    M3DPT_LINESTRIP = 3,
    M3DPT_TRIANGLELIST = 4,
    M3DPT_TRIANGLESTRIP = 5,
    M3DPT_TRIANGLEFAN = 6,
    M3DPT_QUADLIST = 7,
    M3DPT_QUADSTRIP = 8,
};

// Flexible vertex formats.
enum : unsigned long {
    M3DFVF_XYZ = 0x002,
    M3DFVF_XYZN = 0x012,
    M3DFVF_XYZD = 0x042,
    M3DFVF_XYZT = 0x102,
    M3DFVF_XYZNT = 0x112,
    M3DFVF_XYZDT = 0x142,
};

// 2 while lit, detailed drawing is under way; 1 or 0 otherwise.
extern int g_nCurrentLODLevel;

// An RGBA colour of the draw calls (passed along, not interpreted here).
struct M3DXColor {
    float r, g, b, a;
};

class CM3DXDisplayList {
public:
    CM3DXDisplayList();
    virtual ~CM3DXDisplayList();

    CM3DXDisplayList(const CM3DXDisplayList&) = delete;
    CM3DXDisplayList& operator=(const CM3DXDisplayList&) = delete;

    // Frees both arrays and returns the list to its new state.
    void Clear();

    uint16_t* m_pIndices;
    unsigned char* m_pVertices;
    int m_nVertexCount;
    int m_nIndexCount;
    int m_nPrimitiveCount;
    int m_nGLMode;
    unsigned long m_nVertexFormat;
};

class CM3DDevice2 {
public:
    explicit CM3DDevice2(CGame* game);
    virtual ~CM3DDevice2();

    void SetTransform(M3DTRANSFORMSTATETYPE state, M3DXMatrix* m);
    void GetTransform(M3DTRANSFORMSTATETYPE state, M3DXMatrix* m);

    void PushAndMultWorldMatrix(M3DXMatrix* m);
    void PushAndTranslate(const M3DXVector3f* v);
    void PushAndTranslate(const M3DXVector3* v);
    void PushAndScale(const M3DXVector3f* v);
    // Angles in turns (1.0 = a full turn).
    void PushAndRotateX(float turns);
    void PushAndRotateY(float turns);
    void PushAndRotateZ(float turns);
    void PopMatrix(int n);
    M3DXMatrix* PushAndGetWorldMatrix();

    void SetTexture(unsigned long stage, CM3DTexture2* tex);
    void SetRenderState(M3DRENDERSTATETYPE state, unsigned long value);
    unsigned long GetRenderState(M3DRENDERSTATETYPE state);

    static int GetVertexSize(unsigned long format);
    static int SetGLPointer(unsigned long format, void* vertices);

    int BuildPrimitive(CM3DXDisplayList* list, M3DPRIMITIVETYPE type, int unused, int count,
                       unsigned long format, void* vertices);
    int BatchPrimitive(CM3DXDisplayList* lists, int count, CM3DXDisplayList* out);
    int DrawDisplayList(CM3DXDisplayList* list, int unused);
    int DrawPrimitive(M3DPRIMITIVETYPE type, int, int, unsigned long, void*, int);

    int TestPositionVisibility(M3DXVector3* position, M3DXVector3* screen, unsigned long* flags);
    int TestPositionVisibility(const M3DXMatrix* m, M3DXVector3* position, M3DXVector3* screen,
                               unsigned long* flags);
    void TransformVectorToViewWorldSpace(const M3DXMatrix* m, M3DXVector3* in, M3DXVector3* out);

    void BeginMultitexturing_Combine_TwoTextures(int mode, CM3DTexture2* t0, CM3DTexture2* t1);
    void EndMultitexturing_Combine_TwoTextures();

    static int RevertColor(int colour);
    static void GetFloatColor(int colour, M3DXVector4* out);

    // Logical viewport size used by TestPositionVisibility (the game's
    // GetViewportWidth/Height; 854 x 480 until the game sets it).
    void SetViewportSize(int width, int height) { m_nViewportWidth = width; m_nViewportHeight = height; }

    CGame* GetGame() const { return m_pGame; }

private:
    M3DXMatrix m_transforms[3];
    CGame* m_pGame;
    unsigned long m_renderStates[M3DRS_COUNT];
    int m_nViewportWidth;
    int m_nViewportHeight;
};
