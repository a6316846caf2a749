// Readers of "M3DF" files: static meshes (".mesh"), frame hierarchies with
// rigid or skinned meshes (".smesh") and keyframe animations (".anim", both
// generations). Every count read from a file is checked against the bytes
// that remain and against fixed limits; a corrupt file fails with
// 0x80004005 (or null) and leaves nothing allocated behind.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXMatrix.h"

class CStream;
class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
class CM3DXMesh;
class CM3DXAnimationSet;
class CM3DXAnimationSet2;
struct M3DXFrame;

#pragma pack(push, 1)
struct _M3DXFile_Header {
    char magic[4];
    int32_t version;
    float scalar;
    int32_t reserved;
    float vector[3];
    int32_t count;
};
struct _M3DXFile_MeshHeader {
    char name[64];
    int32_t subsetCount;
    int32_t faceCount;
    int32_t vertexCount;
    int32_t boneCount;
    uint32_t format;
};
#pragma pack(pop)
static_assert(sizeof(_M3DXFile_Header) == 32, "M3DF header");
static_assert(sizeof(_M3DXFile_MeshHeader) == 84, "M3DF mesh header");

// Limits applied to file counts.
enum {
    kM3DFMaxVertices = 65536,
    kM3DFMaxFrameDepth = 64,
    kM3DFMaxKeys = 65532,
};

bool M3DXCheckXFileHeader(_M3DXFile_Header header);

int M3DXLoadMeshFromFile(const char* name, CM3DDevice2* device, CM3DTexture2* texture, CM3DXMesh* mesh,
                         bool flipV);
int M3DXLoadMeshFromFile(const char* name, CM3DDevice2* device, CM3DTextureManager* manager, CM3DXMesh* mesh,
                         bool flipV);
// The same from a stream (the caller keeps the stream).
int M3DXLoadMeshFromStream(CStream* stream, CM3DDevice2* device, CM3DTextureManager* manager, CM3DXMesh* mesh,
                           bool flipV);

int M3DXLoadMeshHierarchyFromFile(const char* name, CM3DDevice2* device, CM3DTextureManager* manager,
                                  M3DXFrame** root, M3DXVector3f* vector, float* scalar);
int M3DXLoadMeshHierarchyFromStream(CStream* stream, CM3DDevice2* device, CM3DTextureManager* manager,
                                    M3DXFrame** root, M3DXVector3f* vector, float* scalar);

// The first frame named exactly `name`: the frame, its child subtree, then
// its siblings' subtrees; null when none.
M3DXFrame* M3DXFrameFind(M3DXFrame* frame, const char* name);

int M3DXLoadAnimationSetFromFile(const char* name, CM3DXAnimationSet**& sets, int* count);
int M3DXLoadAnimationSetFromStream(CStream* stream, const char* name, CM3DXAnimationSet**& sets, int* count);
CM3DXAnimationSet2* M3DXLoadAnimationSet2FromFile(const char* name);
CM3DXAnimationSet2* M3DXLoadAnimationSet2FromStream(CStream* stream);

// Steps of the readers, on a stream positioned at the record (the mesh
// forms after the 84-byte mesh header). 0, or 0x80004005 for corrupt data:
// a failed mesh leaves the mesh as it was, a failed frame or mesh record
// leaves nothing appended to the frame, a failed track adds no track.
int M3DXLoadMeshFromXof(CStream* stream, _M3DXFile_MeshHeader* header, CM3DDevice2* device, CM3DTexture2* texture,
                        CM3DXMesh* mesh, bool flipV);
int M3DXLoadMeshFromXof(CStream* stream, _M3DXFile_MeshHeader* header, CM3DDevice2* device,
                        CM3DTextureManager* manager, CM3DXMesh* mesh, bool flipV);
int M3DXParseFrame(CStream* stream, M3DXFrame* parent, CM3DDevice2* device, CM3DTextureManager* manager);
int M3DXParseMesh(CStream* stream, M3DXFrame* frame, CM3DDevice2* device, CM3DTextureManager* manager);
int M3DXParseAnimationSet(CStream* stream, CM3DXAnimationSet* set);
int M3DXParseAnimation(CStream* stream, CM3DXAnimationSet* set);
int M3DXParseAnimationSet2(CStream* stream, CM3DXAnimationSet2* set);
int M3DXParseAnimation2(CStream* stream, CM3DXAnimationSet2* set);

M3DXMatrix Convert12FloatToMatrix_Scale4096(const float* c);
M3DXMatrix Convert12FloatToMatrix(const float* c);
