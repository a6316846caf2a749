// Animation readers (both generations) on arbitrary bytes, followed by an
// evaluation of every accepted track.
#include <cstddef>
#include <cstdint>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXAnimation2.h"
#include "engine/m3d/M3DXFile.h"
#include "src/system/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The cap of 4 MB bounds the work per input and keeps the casts of size to int in range.
    if (size > (1u << 22)) return 0;
    {
        CMemoryStream s((void*)data, (int)size);
        CM3DXAnimationSet** sets = nullptr;
        int count = 0;
        // Zero means success; only then are the sets and the count used.
        if (M3DXLoadAnimationSetFromStream(&s, "fuzz.anim", sets, &count) == 0) {
            for (int i = 0; i < count; ++i) {
                for (int t = 0; t < sets[i]->GetNumInterpolators(); ++t) {
                    M3DXMatrix m;
                    // A third of the period gives a time inside the track: a period of 100 is
                    // sampled at 33.
                    sets[i]->GetInterpolatorByIndex(t)->GetMatrixKey(&m, sets[i]->m_nPeriod / 3);
                }
                // The caller owns both the sets and the array that holds them, so each set is
                // deleted before the array.
                delete sets[i];
            }
            delete[] sets;
        }
    }
    {
        // A new stream makes the second reader start at the first byte again.
        CMemoryStream s((void*)data, (int)size);
        CM3DXAnimationSet2* set = M3DXLoadAnimationSet2FromStream(&s);
        if (set) {
            for (int sub = -1; sub <= set->GetSubAnimCount(); ++sub) set->SetTime(sub, 1500);
            M3DXVector3 a, b;
            set->GetSubAnimStartEndTranslateVector(0, &a, &b);
            delete set;
        }
    }
    return 0;
}
