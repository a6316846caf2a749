// Frame hierarchy / skinned mesh reader on arbitrary bytes, followed by the
// bone binding and one software skinning pass of whatever was accepted.
#include <cstddef>
#include <cstdint>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/system/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    CMemoryStream s((void*)data, (int)size);
    CM3DDevice2 dev(nullptr);
    CM3DXSkinMesh mesh;
    M3DXVector3f vec;
    float scalar = 0;
    if (M3DXLoadMeshHierarchyFromStream(&s, &dev, nullptr, &mesh.m_pFrameRoot, &vec, &scalar) == 0) {
        mesh.SetupBoneMatrixPointers(mesh.m_pFrameRoot);
        mesh.SkinAll();
        mesh.InitPatchFrame();
        mesh.GetFaceCount(mesh.m_pFrameRoot);
    }
    return 0;
}
