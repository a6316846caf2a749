// Writer of the sound archive "sound.pack": ZIP local file entries one after
// the other, then a central directory. Entries are normally stored; an entry
// can instead carry a size record (general-purpose flag bit 3), which this
// archive places right after the entry's name, before its data, with zero
// sizes in the local header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

class SoundPackWriter {
public:
    enum { kMethodStored = 0, kMethodDeflated = 8 };

    // A stored entry; `withDescriptor` writes its sizes in the size record.
    void AddStored(const std::string& name, std::vector<uint8_t> data, bool withDescriptor = false);
    // An entry whose data was packed elsewhere with `method`; `packed` is
    // written as it stands.
    void AddPacked(const std::string& name, uint16_t method, std::vector<uint8_t> packed, uint32_t unpackedSize,
                   uint32_t crc, bool withDescriptor = false);
    size_t Count() const { return m_entries.size(); }

    // The whole archive; empty when it would pass the 2 GiB that the reader's
    // 32-bit offsets reach.
    std::vector<uint8_t> Build() const;
    // Writes Build() to `path`; false (with a reason in *err) on failure.
    bool Write(const std::string& path, std::string* err = nullptr) const;

private:
    struct Entry {
        std::string name;
        uint16_t method = kMethodStored;
        std::vector<uint8_t> data;
        uint32_t unpackedSize = 0;
        uint32_t crc = 0;
        bool withDescriptor = false;
    };
    std::vector<Entry> m_entries;
};

// CRC-32 of the ZIP format (zlib's).
uint32_t SoundPackCrc(const std::vector<uint8_t>& data);

}  // namespace tools
