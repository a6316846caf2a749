// Index of the sound archive: a sequence of ZIP local file entries (signature
// 50 4B 03 04, or "GBMP") scanned once from the start of the file. Only stored
// (uncompressed) entries can be opened; the index hands out their data offset
// and size.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/murv/src/MurvMemory.h"

namespace murv {

class FileInterface;
class FileSystemInterface;

// The 30-byte local header, fields as read (little-endian in the file).
struct SZipFileHeader {
    uint32_t signature = 0;
    uint16_t versionToExtract = 0;
    uint16_t generalBitFlag = 0;
    uint16_t compressionMethod = 0;
    uint16_t lastModFileTime = 0;
    uint16_t lastModFileDate = 0;
    uint32_t crc32 = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t filenameLength = 0;
    uint16_t extraFieldLength = 0;
};

struct SZipFileEntry {
    std::string zipFileName;     // as stored (lower-cased when ignoring case)
    std::string simpleFileName;  // after the last '/', or the whole name
    std::string path;            // up to and including the last '/', or empty
    int fileDataPosition = 0;    // offset of the entry's data in the archive
    SZipFileHeader header;
};

enum ZipFormat {
    ZIP_HEADER_SIZE = 30,
    ZIP_DESCRIPTOR_SIZE = 12,
    ZIP_NAME_BUFFER = 1024,  // names of up to 1,023 bytes
    ZIP_FLAG_DESCRIPTOR = 0x0008,
    ZIP_METHOD_STORED = 0,
};

class CZipReader {
public:
    // Opens `path` through the file system (read, binary) and indexes it.
    CZipReader(FileSystemInterface* fileSystem, const char* path, bool ignoreCase, bool ignorePaths);
    virtual ~CZipReader();
    CZipReader(const CZipReader&) = delete;
    CZipReader& operator=(const CZipReader&) = delete;

    // The data position and uncompressed size of a stored entry; false when
    // there is no such entry or it is compressed.
    virtual bool getFileInfo(const char* name, int& offset, int& size);

    int getFileCount() const { return (int)m_index.size(); }
    bool isOpen() const { return m_file != nullptr; }
    const char* getArchivePath() const { return m_path.c_str(); }
    // The entry indexed under `key` (after the index's name rules), or null.
    const SZipFileEntry* findEntry(const std::string& key) const;

private:
    // Reads one local header and steps over its data; false ends the scan.
    bool scanLocalHeader();
    void extractFilename(SZipFileEntry& entry) const;

    FileSystemInterface* m_fileSystem;
    FileInterface* m_file = nullptr;
    std::string m_path;
    bool m_ignoreCase;
    bool m_ignorePaths;
    long long m_archiveLength = 0;
    std::map<std::string, SZipFileEntry, std::less<std::string>,
             SAllocator<std::pair<const std::string, SZipFileEntry>>>
        m_index;
};

}  // namespace murv
