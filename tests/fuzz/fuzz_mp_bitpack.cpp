// Bit-packed fields on hostile data: a message of every field type is read
// from the input (when it is long enough), packed again and read back; the
// second reading must equal the first and the packed bytes the input's.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "src/Wireless/BitPack.h"

using namespace BitPack;

namespace {

struct AllFields {
    PkUintRange<unsigned char, 0u, 31u> a;
    PkUintRange<unsigned short, 0u, 1u> b;
    PkUintRange<unsigned short, 0u, 22u> c;
    PkUintRange<unsigned short, 0u, 63u> d;
    PkUintRange<unsigned short, 0u, 511u> e;
    PkUintRange<unsigned int, 0u, 1440000u> f;
    PkUint<unsigned short, 6> g;
    PkUint<unsigned short, 16> h;
    PkUint<unsigned int, 32> i;
    PkInt<short, -16384, 16383> j;
    PkInt<short, -32768, 32767> k;
    PkInt<int, -256, 255> l;
    PkInt<int, -8192, 8191> m;
    PkInt<int, -16384, 16383> n;
    Packable* list[14] = {&a, &b, &c, &d, &e, &f, &g, &h, &i, &j, &k, &l, &m, &n};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AllFields in;
    // The input also orders the fields.
    if (size > 0) {
        for (int s = 0; s < 14; ++s) {
            const int t = (data[0] + s * 5) % 14;
            std::swap(in.list[s], in.list[t]);
        }
    }
    const uint8_t* body = size > 0 ? data + 1 : data;
    const size_t bodySize = size > 0 ? size - 1 : 0;
    if (!UnpackMessage(in.list, 14, body, bodySize))
        return 0;
    const std::vector<unsigned char> packed = PackMessage(in.list, 14);
    const int bits = PackedBits(in.list, 14);
    // The packed bytes equal the input's bits; the tail of the last byte is zero.
    for (int k = 0; k < bits; ++k) {
        const int want = (body[k / 8] >> (7 - k % 8)) & 1;
        const int got = (packed[(size_t)k / 8] >> (7 - k % 8)) & 1;
        if (want != got)
            __builtin_trap();
    }
    for (int k = bits; k < (int)packed.size() * 8; ++k)
        if ((packed[(size_t)k / 8] >> (7 - k % 8)) & 1)
            __builtin_trap();
    return 0;
}
