/*
 * Gathers named byte blocks and packs them into a single archive image. Names are compared in a
 * folded form, and the hash folds them in the same way, so spellings that differ only in ASCII
 * case or slash direction are one record with one hash. Building sorts the records by hash,
 * reserves the whole index, then appends each packed record and fills in its index slot. Writing
 * goes through a temporary file, so the target path is replaced only by a complete image.
 */
#include "tools/lib/PakWriter.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace tools {

namespace {

// Only ASCII letters change, independent of the locale: "Data/A.TXT" becomes "data\a.txt". Keep
// this in step with PakHash, or names treated as equal here would get different hashes.
std::string FoldName(const std::string& name)
{
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
        else if (c == '/')
            c = '\\';
    }
    return folded;
}

// Overwrites four existing bytes, low byte first; the vector must already reach at + 4.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    out[at] = (uint8_t)v;
    out[at + 1] = (uint8_t)(v >> 8);
    out[at + 2] = (uint8_t)(v >> 16);
    out[at + 3] = (uint8_t)(v >> 24);
}

std::vector<uint8_t> PackZlib(const std::vector<uint8_t>& data, bool* ok)
{
    // The bound is the largest size compress can need, so the single call does not run out of
    // room. The call then replaces len with the real size, to which the buffer is cut.
    uLongf len = compressBound((uLong)data.size());
    std::vector<uint8_t> out(len);
    // An empty vector may return a null data pointer, so zlib is given a valid address together
    // with length 0.
    static const Bytef kEmpty = 0;
    int r = compress(out.data(), &len, data.empty() ? &kEmpty : data.data(), (uLong)data.size());
    if (r != Z_OK) {
        *ok = false;
        return {};
    }
    out.resize(len);
    return out;
}

// The legacy .lzma encoder writes 5 property bytes, an 8-byte size (unknown)
// and the LZMA1 data with an end marker; the archive keeps the properties and
// the data, puts a filter byte in front and the real size in between.
std::vector<uint8_t> PackLzma(const std::vector<uint8_t>& data, bool* ok)
{
    lzma_options_lzma opt;
    if (lzma_lzma_preset(&opt, 6)) {
        *ok = false;
        return {};
    }
    // A dictionary no larger than the data keeps the encoder's memory small
    // for the many small records of an archive.
    uint32_t dict = 4096;
    // Doubles from 4 KiB until the data fits or the preset's size is reached: 10,000 bytes give
    // 16,384. Larger inputs keep the preset's dictionary.
    while (dict < data.size() && dict < opt.dict_size)
        dict <<= 1;
    if (dict < opt.dict_size)
        opt.dict_size = dict;

    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_alone_encoder(&strm, &opt) != LZMA_OK) {
        *ok = false;
        return {};
    }
    std::vector<uint8_t> alone(data.size() + data.size() / 2 + 1024);
    strm.next_in = data.data();
    strm.avail_in = data.size();
    strm.next_out = alone.data();
    strm.avail_out = alone.size();
    lzma_ret r;
    for (;;) {
        // All input is supplied at the start, so every call can ask to finish. LZMA_OK means that
        // there is more to do; the end marker or an error leaves the loop.
        r = lzma_code(&strm, LZMA_FINISH);
        if (r != LZMA_OK)
            break;
        if (strm.avail_out == 0) {
            size_t used = alone.size();
            alone.resize(used * 2);
            // Growing the buffer may move it, so the output pointer is set again behind the bytes
            // already written.
            strm.next_out = alone.data() + used;
            strm.avail_out = alone.size() - used;
        }
    }
    size_t produced = (size_t)strm.total_out;
    // Runs before the result is tested, so the encoder's memory is released on failure as well.
    lzma_end(&strm);
    if (r != LZMA_STREAM_END || produced < 13) {
        *ok = false;
        return {};
    }

    std::vector<uint8_t> out;
    out.reserve(1 + 5 + 8 + (produced - 13));
    out.push_back(0);  // filter byte: none
    // Bytes 0 to 4 are the properties; bytes 5 to 12, the encoder's size field, are skipped, and
    // the data is taken from byte 13. The result has 14 bytes in front of the data.
    out.insert(out.end(), alone.begin(), alone.begin() + 5);
    uint64_t size = data.size();
    for (int i = 0; i < 8; ++i)
        out.push_back((uint8_t)(size >> (8 * i)));
    out.insert(out.end(), alone.begin() + 13, alone.begin() + (ptrdiff_t)produced);
    return out;
}

}  // namespace

uint32_t PakHash(const std::string& name)
{
    uint32_t h = 0;
    for (char ch : name) {
        unsigned char c = (unsigned char)ch;
        if (c >= 'A' && c <= 'Z')
            c = (unsigned char)(c - 'A' + 'a');
        if (c == '/')
            c = '\\';
        // The byte is added as a signed value, so 0xE9 counts as -23, and the sum wraps modulo
        // 2^32. "A/" and "a\" both give 97 x 31 + 92 = 3099.
        h = h * 31u + (uint32_t)(int32_t)(int8_t)c;
    }
    return h;
}

std::vector<uint8_t> PakPackPayload(const std::vector<uint8_t>& data, int method, bool* ok)
{
    // An unknown method or a failed packer gives an empty vector. An empty stored record gives one
    // too, so only the flag tells them apart.
    bool good = true;
    std::vector<uint8_t> out;
    switch (method) {
    case kPakStored: out = data; break;
    case kPakZlib: out = PackZlib(data, &good); break;
    case kPakLzma: out = PackLzma(data, &good); break;
    default: good = false; break;
    }
    if (ok)
        *ok = good;
    return out;
}

void PakWriter::Add(const std::string& name, std::vector<uint8_t> data)
{
    std::string key = FoldName(name);
    auto it = m_byName.find(key);
    // A repeated name replaces the data and takes the new spelling but keeps its position, and so
    // its place among records of equal hash.
    if (it != m_byName.end()) {
        m_entries[it->second].name = name;
        m_entries[it->second].data = std::move(data);
        return;
    }
    // The size before the append is the index the new entry will get, so the map must be filled
    // first.
    m_byName.emplace(std::move(key), m_entries.size());
    m_entries.push_back(Entry{name, std::move(data)});
}

void PakWriter::Add(const std::string& name, const std::string& data)
{
    Add(name, std::vector<uint8_t>(data.begin(), data.end()));
}

bool PakWriter::Has(const std::string& name) const
{
    return m_byName.count(FoldName(name)) != 0;
}

const std::vector<uint8_t>* PakWriter::Find(const std::string& name) const
{
    auto it = m_byName.find(FoldName(name));
    // Points at the entry's own data, not a copy; adding the same name again changes what it
    // refers to.
    return it == m_byName.end() ? nullptr : &m_entries[it->second].data;
}

bool PakWriter::Build(int method, std::vector<uint8_t>* out, std::string* err) const
{
    // Cleared first and filled only by the final swap, so every failure leaves the output empty.
    out->clear();
    if (method != kPakStored && method != kPakZlib && method != kPakLzma) {
        if (err)
            *err = "unknown archive method " + std::to_string(method);
        return false;
    }

    // Index order: ascending unsigned hash; names of equal hash keep the
    // order in which they were added.
    std::vector<size_t> order(m_entries.size());
    std::vector<uint32_t> hashes(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        order[i] = i;
        hashes[i] = PakHash(m_entries[i].name);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return hashes[a] < hashes[b]; });

    const uint64_t kMaxOffset = 0x7FFFFFFF;
    const size_t n = m_entries.size();
    // Eight bytes for count and method, then one 8-byte slot per record and one for the end entry.
    // Two records give 32, which is also the offset of the first record.
    uint64_t headerSize = 8 + ((uint64_t)n + 1) * 8;
    if (headerSize > kMaxOffset) {
        if (err)
            *err = "too many records";
        return false;
    }
    std::vector<uint8_t> image((size_t)headerSize, 0);
    PutU32(image, 0, (uint32_t)n);
    PutU32(image, 4, (uint32_t)method);

    for (size_t k = 0; k < n; ++k) {
        const Entry& e = m_entries[order[k]];
        if (e.data.size() > 0xFFFFFFFFu) {
            if (err)
                *err = "record too large: " + e.name;
            return false;
        }
        bool ok = true;
        std::vector<uint8_t> payload = PakPackPayload(e.data, method, &ok);
        if (!ok) {
            if (err)
                *err = "cannot pack record " + e.name;
            return false;
        }
        // Exchanges the first and last payload byte after packing, for stored records too; a
        // reader has to swap them back before unpacking. The size field in front is not involved.
        if (payload.size() >= 2)
            std::swap(payload.front(), payload.back());
        uint64_t offset = image.size();
        // Compared in 64 bits before the offset is narrowed to its 32-bit slot.
        if (offset + 4 + payload.size() > kMaxOffset) {
            if (err)
                *err = "archive larger than 2 GiB";
            return false;
        }
        PutU32(image, 8 + k * 8, hashes[order[k]]);
        PutU32(image, 8 + k * 8 + 4, (uint32_t)offset);
        size_t at = image.size();
        image.resize(at + 4 + payload.size());
        // This is the unpacked size. The packed length is not stored but follows from the next
        // slot's offset: one stored 5-byte record starts at 24, the end entry holds 33, and 33 -
        // 24 - 4 = 5.
        PutU32(image, at, (uint32_t)e.data.size());
        if (!payload.empty())
            std::memcpy(image.data() + at + 4, payload.data(), payload.size());
    }
    // End entry: its offset closes the last record; its hash is no key.
    PutU32(image, 8 + n * 8, 0);
    PutU32(image, 8 + n * 8 + 4, (uint32_t)image.size());
    out->swap(image);
    return true;
}

std::vector<uint8_t> PakWriter::Build(int method) const
{
    std::vector<uint8_t> out;
    std::string err;
    // An archive without records still has 16 bytes, so an empty result always means failure.
    if (!Build(method, &out, &err)) {
        std::fprintf(stderr, "PakWriter: %s\n", err.c_str());
        out.clear();
    }
    return out;
}

bool PakWriter::Write(const std::string& path, int method, std::string* err) const
{
    std::vector<uint8_t> image;
    if (!Build(method, &image, err))
        return false;
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (err)
            *err = "cannot write " + tmp;
        return false;
    }
    bool ok = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    // Closes the file whatever the write returned, and before the rename, so that a failed flush
    // is noticed while the target is still untouched.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        if (err)
            *err = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace tools
