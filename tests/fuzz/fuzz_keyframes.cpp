// Key-frame table ("KeyFrameInfo.dat") on hostile files: the record count
// and the records the file holds; every behaviour's entry must then read
// back without touching memory outside the table.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/game/scene/KeyframeInfoDefine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exactly sized heap copy, so that a read past the data is seen.
    std::vector<uint8_t> bytes(data, data + size);
    LoadKeyFrameInfoFromBuffer(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    _PlayerKeyFrameInfo info;
    for (int b = -1; b <= kBehaviorCount; ++b)
        GetPlayerKeyFrameInfo(b, &info);
    ClearKeyFrameInfo();
    return 0;
}
