// Static mesh reader on arbitrary bytes: a corrupt file fails cleanly and
// leaves nothing allocated.
#include <cstddef>
#include <cstdint>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "src/system/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    CMemoryStream s((void*)data, (int)size);
    CM3DDevice2 dev(nullptr);
    CM3DXMesh mesh;
    if (M3DXLoadMeshFromStream(&s, &dev, nullptr, &mesh, true) == 0) {
        // Touch what a draw would read.
        unsigned sum = 0;
        for (int i = 0; i < 3 * mesh.m_nFaceCount; ++i) sum += mesh.m_pIndices[i];
        M3DXVector2f* uv = mesh.GetUVBuffer();
        delete[] uv;
        mesh.SetTangent(true);
        (void)sum;
    }
    return 0;
}
