/*
 * Collects named entries in memory and serialises them as a ZIP archive. The two add methods only
 * queue entries; Build lays out the local records in that order, then a central directory pointing
 * back at them, then the end record. Write calls Build first and touches the disk only once it has
 * the complete bytes, so a failed build leaves an existing file as it was.
 */
#include "tools/lib/SoundPackWriter.h"

#include <zlib.h>

#include <cstdio>

#include "tools/lib/LittleEndian.h"

namespace tools {

namespace {

const uint32_t kLocalSignature = 0x04034B50;
const uint32_t kCentralSignature = 0x02014B50;
const uint32_t kEndSignature = 0x06054B50;
const uint16_t kVersion = 20;
const uint16_t kFlagDescriptor = 0x0008;
// Year since 1980 from bit 9, month from bit 5, day in the low bits: 0 + 32 + 1 = 33. A fixed date
// keeps the clock out of the output.
const uint16_t kDosDate1980 = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
const uint64_t kArchiveLimit = 0x7FFFFFFF;

}  // namespace

uint32_t SoundPackCrc(const std::vector<uint8_t>& data)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    // Empty data keeps zlib's starting value, so its CRC is 0.
    if (!data.empty()) crc = crc32(crc, data.data(), (uInt)data.size());
    return (uint32_t)crc;
}

void SoundPackWriter::AddStored(const std::string& name, std::vector<uint8_t> data, bool withDescriptor)
{
    Entry e;
    e.name = name;
    e.method = kMethodStored;
    e.unpackedSize = (uint32_t)data.size();
    // Size and CRC must be read before the move below empties the vector.
    e.crc = SoundPackCrc(data);
    e.data = std::move(data);
    e.withDescriptor = withDescriptor;
    m_entries.push_back(std::move(e));
}

// The bytes go in as given, so the caller must supply the size and CRC of the unpacked data, not
// of the packed bytes.
void SoundPackWriter::AddPacked(const std::string& name, uint16_t method, std::vector<uint8_t> packed,
                                uint32_t unpackedSize, uint32_t crc, bool withDescriptor)
{
    Entry e;
    e.name = name;
    e.method = method;
    e.data = std::move(packed);
    e.unpackedSize = unpackedSize;
    e.crc = crc;
    e.withDescriptor = withDescriptor;
    m_entries.push_back(std::move(e));
}

std::vector<uint8_t> SoundPackWriter::Build() const
{
    std::vector<uint8_t> out;
    std::vector<uint32_t> offsets;
    for (const Entry& e : m_entries) {
        if (e.name.size() > 0xFFFF) return {};
        // 30 is the fixed part of a local header and 12 the descriptor, counted even when none is
        // written: a 5-byte name with 100 data bytes reserves 147.
        uint64_t end = out.size() + 30 + e.name.size() + 12 + e.data.size();
        if (end > kArchiveLimit) return {};
        offsets.push_back((uint32_t)out.size());
        const uint16_t flags = e.withDescriptor ? kFlagDescriptor : 0;
        PutLE32(out, kLocalSignature);
        PutLE16(out, kVersion);
        PutLE16(out, flags);
        PutLE16(out, e.method);
        PutLE16(out, 0);  // time
        PutLE16(out, kDosDate1980);
        PutLE32(out, e.withDescriptor ? 0 : e.crc);
        PutLE32(out, e.withDescriptor ? 0 : (uint32_t)e.data.size());
        PutLE32(out, e.withDescriptor ? 0 : e.unpackedSize);
        PutLE16(out, (uint32_t)e.name.size());
        PutLE16(out, 0);  // extra field
        out.insert(out.end(), e.name.begin(), e.name.end());
        if (e.withDescriptor) {
            PutLE32(out, e.crc);
            PutLE32(out, (uint32_t)e.data.size());
            PutLE32(out, e.unpackedSize);
        }
        out.insert(out.end(), e.data.begin(), e.data.end());
    }

    const uint32_t directoryStart = (uint32_t)out.size();
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        PutLE32(out, kCentralSignature);
        PutLE16(out, kVersion);  // made by
        PutLE16(out, kVersion);  // needed
        PutLE16(out, e.withDescriptor ? kFlagDescriptor : 0);
        PutLE16(out, e.method);
        PutLE16(out, 0);
        PutLE16(out, kDosDate1980);
        // The directory holds the real CRC and sizes even where the local header has zeros.
        PutLE32(out, e.crc);
        PutLE32(out, (uint32_t)e.data.size());
        PutLE32(out, e.unpackedSize);
        PutLE16(out, (uint32_t)e.name.size());
        PutLE16(out, 0);  // extra
        PutLE16(out, 0);  // comment
        PutLE16(out, 0);  // disk
        PutLE16(out, 0);  // internal attributes
        PutLE32(out, 0);  // external attributes
        PutLE32(out, offsets[i]);
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    const uint32_t directorySize = (uint32_t)out.size() - directoryStart;
    PutLE32(out, kEndSignature);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, (uint32_t)m_entries.size());
    PutLE16(out, (uint32_t)m_entries.size());
    PutLE32(out, directorySize);
    PutLE32(out, directoryStart);
    PutLE16(out, 0);
    // The check in the loop covers only local records; the directory adds 46 bytes plus the name
    // per entry, and the end record 22.
    if (out.size() > kArchiveLimit) return {};
    return out;
}

bool SoundPackWriter::Write(const std::string& path, std::string* err) const
{
    std::vector<uint8_t> bytes = Build();
    // Even an archive without entries has its 22-byte end record, so an empty result can only mean
    // failure.
    if (bytes.empty()) {
        if (err) *err = "archive too large";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (err) *err = "cannot create " + path;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may only fail here.
    ok = std::fclose(f) == 0 && ok;
    if (!ok && err) *err = "cannot write " + path;
    return ok;
}

}  // namespace tools
