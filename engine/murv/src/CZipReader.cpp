#include "engine/murv/src/CZipReader.h"

#include <climits>
#include <cstring>

#include "engine/murv/src/FileInterface.h"
#include "engine/murv/src/FileSystemInterface.h"
#include "engine/murv/src/MurvBytes.h"

namespace murv {

namespace {

void LowerAscii(std::string& s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    }
}

bool IsEntrySignature(const unsigned char* p)
{
    static const unsigned char kZip[4] = {0x50, 0x4B, 0x03, 0x04};
    return std::memcmp(p, kZip, 4) == 0 || std::memcmp(p, "GBMP", 4) == 0;
}

}  // namespace

CZipReader::CZipReader(FileSystemInterface* fileSystem, const char* path, bool ignoreCase, bool ignorePaths)
    : m_fileSystem(fileSystem), m_ignoreCase(ignoreCase), m_ignorePaths(ignorePaths)
{
    if (!m_fileSystem || !path) return;
    m_file = m_fileSystem->OpenFile(path, MURV_FILE_READ_BINARY);
    if (!m_file) return;
    m_path = path;
    // The archive's length bounds every entry the scan accepts.
    if (m_file->Seek(0, MURV_SEEK_END) == 0) m_archiveLength = m_file->Tell();
    if (m_archiveLength < 0 || m_file->Seek(0, MURV_SEEK_SET) != 0) m_archiveLength = 0;
    while (scanLocalHeader()) {
    }
}

CZipReader::~CZipReader()
{
    if (m_file && m_fileSystem) m_fileSystem->CloseFile(m_file);
    m_file = nullptr;
}

void CZipReader::extractFilename(SZipFileEntry& entry) const
{
    if (entry.zipFileName.empty()) return;
    if (m_ignoreCase) LowerAscii(entry.zipFileName);
    const std::string& name = entry.zipFileName;
    size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        entry.simpleFileName = name;
        entry.path.clear();
    } else {
        entry.path = name.substr(0, slash + 1);
        entry.simpleFileName = name.substr(slash + 1);
    }
    if (!m_ignorePaths) entry.simpleFileName = name;
}

bool CZipReader::scanLocalHeader()
{
    unsigned char raw[ZIP_HEADER_SIZE] = {};
    // An incomplete header ends the scan; the entries before it stay usable.
    if (m_file->Read(raw, 1, ZIP_HEADER_SIZE) != ZIP_HEADER_SIZE) return false;
    if (!IsEntrySignature(raw)) return false;

    SZipFileEntry entry;
    SZipFileHeader& h = entry.header;
    h.signature = ReadLE32(raw);
    h.versionToExtract = ReadLE16(raw + 4);
    h.generalBitFlag = ReadLE16(raw + 6);
    h.compressionMethod = ReadLE16(raw + 8);
    h.lastModFileTime = ReadLE16(raw + 10);
    h.lastModFileDate = ReadLE16(raw + 12);
    h.crc32 = ReadLE32(raw + 14);
    h.compressedSize = ReadLE32(raw + 18);
    h.uncompressedSize = ReadLE32(raw + 22);
    h.filenameLength = ReadLE16(raw + 26);
    h.extraFieldLength = ReadLE16(raw + 28);

    // A name that does not fit the name buffer ends the scan.
    if (h.filenameLength >= ZIP_NAME_BUFFER) return false;
    char name[ZIP_NAME_BUFFER];
    if (h.filenameLength > 0 && m_file->Read(name, 1, h.filenameLength) != h.filenameLength) return false;
    name[h.filenameLength] = '\0';
    entry.zipFileName = name;  // up to the first zero byte
    extractFilename(entry);

    if (h.extraFieldLength != 0 && m_file->Seek(h.extraFieldLength, MURV_SEEK_CUR) != 0) return false;

    if (h.generalBitFlag & ZIP_FLAG_DESCRIPTOR) {
        unsigned char descriptor[ZIP_DESCRIPTOR_SIZE];
        if (m_file->Read(descriptor, 1, ZIP_DESCRIPTOR_SIZE) != ZIP_DESCRIPTOR_SIZE) return false;
        h.crc32 = ReadLE32(descriptor);
        h.compressedSize = ReadLE32(descriptor + 4);
        h.uncompressedSize = ReadLE32(descriptor + 8);
    }

    long long dataPosition = m_file->Tell();
    if (dataPosition < 0) return false;
    // The data must lie inside the archive; a record whose sizes run past its
    // end is a truncated or corrupt archive and ends the scan.
    long long dataEnd = dataPosition + h.compressedSize;
    if (dataEnd > m_archiveLength || dataEnd > INT_MAX) return false;
    if (m_file->Seek((int)dataEnd, MURV_SEEK_SET) != 0) return false;
    entry.fileDataPosition = (int)dataPosition;

    // A stored entry is opened as a window of its uncompressed size, which
    // must lie inside the archive too; one that does not is left out.
    if (h.compressionMethod == ZIP_METHOD_STORED && dataPosition + h.uncompressedSize > m_archiveLength) {
        return true;
    }

    // Of several entries with one name, the last one in the file wins.
    std::string key = entry.simpleFileName;
    m_index[key] = std::move(entry);
    return true;
}

bool CZipReader::getFileInfo(const char* name, int& offset, int& size)
{
    if (!name) return false;
    std::string query = name;
    if (m_ignorePaths) {
        size_t separator = query.find_last_of("/\\");
        if (separator != std::string::npos && separator > 0) query = query.substr(separator + 1);
    }
    if (m_ignoreCase) LowerAscii(query);
    const SZipFileEntry* entry = findEntry(query);
    if (!entry || entry->header.compressionMethod != ZIP_METHOD_STORED) return false;
    offset = entry->fileDataPosition;
    size = (int)entry->header.uncompressedSize;
    return true;
}

const SZipFileEntry* CZipReader::findEntry(const std::string& key) const
{
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &it->second;
}

}  // namespace murv
