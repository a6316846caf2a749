// Bit-packed message fields: fields narrower than a byte or a word, written
// back to back, most significant bit first, with no alignment. Stream bit k
// lies in byte k / 8 under the mask 0x80 >> (k % 8).
//
// A message is an ordered array of Packable pointers; its byte length is the
// sum of the fields' bit counts rounded up to whole bytes. Packing ORs bits
// into the buffer, so the sender zeroes it first. Reading does not know the
// buffer length: the caller holds at least PackedBytes() bytes before it
// unpacks (see UnpackMessage, which checks that).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BitPack {

// Writes the low n bits of value at stream position p, most significant
// first, OR-ed into buf; bits outside the field are left alone.
template <typename T>
void Pack(const T& value, int n, unsigned char* buf, int p)
{
    const int width = (int)(sizeof(T) * 8);
    if (n <= 0 || n > width)
        return;
    // The value in big-endian order, so that its low n bits end the temporary.
    unsigned char tmp[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        tmp[i] = (unsigned char)((uint64_t)value >> (8 * (sizeof(T) - 1 - i)));
    int src = width - n;  // source bit position in tmp
    int dst = p;
    int left = n;
    while (left > 0) {
        // One run: up to the next byte boundary of either side.
        const int srcOff = src & 7, dstOff = dst & 7;
        int run = 8 - (srcOff > dstOff ? srcOff : dstOff);
        if (run > left)
            run = left;
        const unsigned bits = ((unsigned)tmp[src >> 3] >> (8 - srcOff - run)) & ((1u << run) - 1u);
        buf[dst >> 3] |= (unsigned char)(bits << (8 - dstOff - run));
        src += run;
        dst += run;
        left -= run;
    }
}

// Reads n bits at stream position p into *out, zero-extended, replacing its
// old content; bits outside the field are ignored.
template <typename T>
void Unpack(T* out, int n, const unsigned char* buf, int p)
{
    const int width = (int)(sizeof(T) * 8);
    if (n <= 0 || n > width)
        return;
    unsigned char tmp[sizeof(T)] = {};
    int src = p;
    int dst = width - n;
    int left = n;
    while (left > 0) {
        const int srcOff = src & 7, dstOff = dst & 7;
        int run = 8 - (srcOff > dstOff ? srcOff : dstOff);
        if (run > left)
            run = left;
        const unsigned bits = ((unsigned)buf[src >> 3] >> (8 - srcOff - run)) & ((1u << run) - 1u);
        tmp[dst >> 3] |= (unsigned char)(bits << (8 - dstOff - run));
        src += run;
        dst += run;
        left -= run;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        v = (v << 8) | tmp[i];
    *out = (T)v;
}

// The smallest n with 2^n >= span (span = max - min + 1).
constexpr int BitsFor(uint64_t span) { return span <= 1 ? 0 : 1 + BitsFor((span + 1) / 2); }

class Packable {
public:
    virtual ~Packable() {}
    virtual int Pack(unsigned char* buf, int* pos) const = 0;
    virtual int Unpack(const unsigned char* buf, int* pos) = 0;
    virtual int GetBits() const = 0;
    virtual int GetMin() const { return 0; }
    // 2^bits + min - 1 in 32-bit arithmetic: a 32-bit field wraps to 0xFFFFFFFF.
    virtual int GetMax() const
    {
        uint32_t power = 1;
        for (int i = 0; i < GetBits(); ++i)
            power *= 2u;
        return (int)(power + (uint32_t)GetMin() - 1u);
    }
};

template <typename T>
class PackableT : public Packable {
public:
    PackableT() : m_Value() {}
    T m_Value;
};

// An unsigned field of a fixed bit count; the value is stored unchanged.
template <typename T, int N>
class PkUint : public PackableT<T> {
public:
    int Pack(unsigned char* buf, int* pos) const override
    {
        BitPack::Pack<T>(this->m_Value, N, buf, *pos);
        return *pos += N;
    }
    int Unpack(const unsigned char* buf, int* pos) override
    {
        BitPack::Unpack<T>(&this->m_Value, N, buf, *pos);
        return *pos += N;
    }
    int GetBits() const override { return N; }
};

// Fields over a range store (value - min) modulo 2^bits; reading gives
// min + stored. There is no range check: the sender keeps values in range.
template <typename T, long long MIN, long long MAX>
class PkRangeBase : public PackableT<T> {
public:
    enum { kBits = BitsFor((uint64_t)(MAX - MIN + 1)) };
    int Pack(unsigned char* buf, int* pos) const override
    {
        const unsigned int u = (unsigned int)((int)this->m_Value - (int)MIN);
        BitPack::Pack<unsigned int>(u, kBits, buf, *pos);
        return *pos += kBits;
    }
    int Unpack(const unsigned char* buf, int* pos) override
    {
        unsigned int u = 0;
        BitPack::Unpack<unsigned int>(&u, kBits, buf, *pos);
        this->m_Value = (T)(int)((unsigned int)(int)MIN + u);
        return *pos += kBits;
    }
    int GetBits() const override { return kBits; }
    int GetMin() const override { return (int)MIN; }
    int GetMax() const override { return (int)MAX; }
};

template <typename T, unsigned int MIN, unsigned int MAX>
class PkUintRange : public PkRangeBase<T, MIN, MAX> {};

template <typename T, int MIN, int MAX>
class PkInt : public PkRangeBase<T, MIN, MAX> {};

// Sum of the bit counts and the byte length of a message.
inline int PackedBits(Packable* const* fields, int count)
{
    int bits = 0;
    for (int i = 0; i < count; ++i)
        bits += fields[i]->GetBits();
    return bits;
}
inline int PackedBytes(Packable* const* fields, int count) { return (PackedBits(fields, count) + 7) / 8; }

// Packs the fields in array order into a zeroed buffer of the message's length.
inline std::vector<unsigned char> PackMessage(Packable* const* fields, int count)
{
    std::vector<unsigned char> out((size_t)PackedBytes(fields, count), 0);
    int pos = 0;
    for (int i = 0; i < count; ++i)
        fields[i]->Pack(out.data(), &pos);
    return out;
}

// Unpacks the fields in array order; false (and nothing read) when the
// buffer is shorter than the message.
inline bool UnpackMessage(Packable* const* fields, int count, const unsigned char* buf, size_t size)
{
    if (size < (size_t)PackedBytes(fields, count))
        return false;
    int pos = 0;
    for (int i = 0; i < count; ++i)
        fields[i]->Unpack(buf, &pos);
    return true;
}

}  // namespace BitPack
