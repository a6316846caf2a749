/*
 * Serialises key-frame records into a byte vector, the count first and then ten single bytes per
 * record in a fixed order, and rounds match units to the hundreds those bytes hold.
 */
#include "tools/lib/KeyFrameWriter.h"

#include "tools/lib/LittleEndian.h"

namespace tools {

std::vector<uint8_t> WriteKeyFrameInfo(const std::vector<KeyFrameRecord>& records, int32_t claimed)
{
    std::vector<uint8_t> out;
    out.reserve(4 + records.size() * kKeyFrameRecordBytes);
    PutLE32(out, (uint32_t)(claimed >= 0 ? claimed : (int32_t)records.size()));
    for (const KeyFrameRecord& r : records) {
        out.push_back((uint8_t)r.keyFrame);
        out.push_back((uint8_t)r.lastFrame);
        for (int8_t g : r.geometry)
            out.push_back((uint8_t)g);
        out.push_back(r.startFrame);
        out.push_back((uint8_t)r.contactDir);
        out.push_back((uint8_t)r.refFrame);
    }
    return out;
}

int8_t KeyFrameHundreds(int units)
{
    // Halves round away from zero because the division works on the magnitude: 149 gives 1, 150
    // gives 2 and -150 gives -2.
    int v = units >= 0 ? (units + 50) / 100 : -((-units + 50) / 100);
    if (v > 127)
        v = 127;
    if (v < -128)
        v = -128;
    return (int8_t)v;
}

}  // namespace tools
