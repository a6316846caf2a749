// Writer of ".pak" resource archives: a sorted index of name hashes followed by
// one record per file, every record packed with the archive's single method.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tools {

enum PakMethod { kPakStored = 0, kPakZlib = 1, kPakLzma = 2 };

// Hash of an archive path: ASCII letters folded to lower case, '/' read as '\\',
// h = h * 31 + (signed char)c over the bytes, modulo 2^32.
uint32_t PakHash(const std::string& name);

class PakWriter {
public:
    // Adds (or replaces) the file stored under `name` (an archive path such as "text\\x.lang").
    // Names that differ only in ASCII case or slash direction are the same file.
    void Add(const std::string& name, std::vector<uint8_t> data);
    void Add(const std::string& name, const std::string& data);
    bool Has(const std::string& name) const;
    // The bytes stored under `name`, null when there are none.
    const std::vector<uint8_t>* Find(const std::string& name) const;
    size_t Count() const { return m_entries.size(); }

    // The whole archive image, every record packed with `method`.
    // Empty when the archive cannot be built (unknown method, a packer
    // failure, or an archive beyond the 2 GiB its 32-bit offsets reach).
    std::vector<uint8_t> Build(int method) const;
    // The same, with the reason for a failure in *err.
    bool Build(int method, std::vector<uint8_t>* out, std::string* err) const;
    // Writes Build(method) to `path`; false (with a reason in *err) on failure.
    bool Write(const std::string& path, int method, std::string* err = nullptr) const;

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> data;
    };
    std::vector<Entry> m_entries;
    // Folded name (lower case, '/' as '\\') -> position in m_entries.
    std::unordered_map<std::string, size_t> m_byName;
};

// Packs one record payload the way the archive stores it (before the first/last
// byte exchange): method 0 the bytes, 1 zlib `compress`, 2 the LZMA header
// (filter byte 0, 5 property bytes, 8-byte size) and the raw LZMA1 stream.
// `ok` (when given) is false after a packer failure or an unknown method.
std::vector<uint8_t> PakPackPayload(const std::vector<uint8_t>& data, int method, bool* ok = nullptr);

}  // namespace tools
