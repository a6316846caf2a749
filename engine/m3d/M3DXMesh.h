// Indexed triangle mesh in one of the engine's vertex formats, split into
// subsets that each have their own texture.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"

class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
struct M3DXColor;

struct M3DXVector2f {
    float x;
    float y;
};

struct M3DXMeshSubset {
    CM3DTexture2* pTexture;
    char szTextureName[64];
    int nAttribId;
    int nFaceStart;
    int nFaceCount;
    int nVertexStart;
    int nVertexCount;
};

class CM3DXMesh {
public:
    CM3DXMesh();
    ~CM3DXMesh();

    CM3DXMesh(const CM3DXMesh&) = delete;
    CM3DXMesh& operator=(const CM3DXMesh&) = delete;

    void Initialize(int subsets, int format, int vertices, int faces, CM3DDevice2* device, CM3DTexture2* texture);
    void Initialize(int subsets, int format, int vertices, int faces, CM3DDevice2* device,
                    CM3DTextureManager* manager);
    // Allocates the subset table, the vertex buffer (with a device and a known
    // format) and the index buffer; false when memory is short.
    bool AllocBuffer();

    int Load(const char* name, CM3DDevice2* device, CM3DTexture2* texture, bool flipV);
    int Load(const char* name, CM3DDevice2* device, CM3DTextureManager* manager, bool flipV);

    void Draw(CM3DTexture2* texture, M3DXColor* colour, signed char);
    void DrawDisplayList(signed char arg);
    void DrawDisplayListWithTexture(CM3DTexture2* texture, M3DXColor* colour, bool keepBlend);
    // Draws from another vertex array of this mesh's format (skinned copy).
    void Draw(void* vertices, CM3DTexture2* texture, M3DXColor* colour);
    void DrawDisplayListWithLightMap(CM3DTexture2* lightMap, void* lightMapCoords, CM3DTexture2* texture,
                                     int baseMag, int baseMin, int lightMag, int lightMin);

    M3DXVector2f* GetUVBuffer();
    void SetUVBuffer(M3DXVector2f* uv);
    int SetTangent(bool);
    bool IsTangent() const { return m_bTangent; }
    void CalculateTangentArray();

    // Frees everything and returns the mesh to its new state.
    void Release();
    // Exchanges the whole content with another mesh.
    void Swap(CM3DXMesh& o);

    int m_nVertexCount;
    int m_nFaceCount;
    int m_nSubsetCount;
    CM3DDevice2* m_pDevice;
    M3DXVector3f m_vHeaderVector;
    float m_fHeaderScalar;
    CM3DTexture2* m_pTexture;
    CM3DTextureManager* m_pTextureManager;
    M3DXMeshSubset* m_pSubsets;
    uint16_t* m_pIndices;
    unsigned long m_nVertexFormat;
    int m_nVertexSize;
    unsigned char* m_pVertices;
    bool m_bTangent;
    float* m_pTangents;
};
