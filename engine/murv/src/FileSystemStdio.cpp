/*
 * Implements the function table on C stdio, with a FILE pointer as the native handle. Constructing
 * the object fills the static table, so files work only after MurvNewFileSystem has run, normally
 * through GetInstance.
 */
#include "engine/murv/src/FileSystemStdio.h"

#include <cstdio>

namespace murv {

namespace {

int StdioRead(void* buffer, int size, int count, void* handle)
{
    // A negative int would become a huge size_t in the call below.
    if (size <= 0 || count <= 0) return 0;
    return (int)std::fread(buffer, (size_t)size, (size_t)count, static_cast<FILE*>(handle));
}

int StdioWrite(const void* data, int size, int count, void* handle)
{
    if (size <= 0 || count <= 0) return 0;
    return (int)std::fwrite(data, (size_t)size, (size_t)count, static_cast<FILE*>(handle));
}

int StdioSeek(void* handle, int offset, MurvFileSeekOrigin origin)
{
    // An origin other than current or end is treated as the start.
    int whence = SEEK_SET;
    if (origin == MURV_SEEK_CUR) whence = SEEK_CUR;
    else if (origin == MURV_SEEK_END) whence = SEEK_END;
    return std::fseek(static_cast<FILE*>(handle), offset, whence);
}

int StdioTell(void* handle)
{
    return (int)std::ftell(static_cast<FILE*>(handle));
}

void* StdioOpen(const char* path, MurvFileAccessMode mode)
{
    static const char* const kModes[MURV_FILE_ACCESS_MODE_COUNT] = {
        "r", "w", "a", "r+", "w+", "a+", "rb", "wb", "ab", "r+b", "w+b", "a+b"};
    // The range check protects the index into kModes; 12 and above or a negative mode yield no
    // file.
    if (!path || (int)mode < 0 || (int)mode >= MURV_FILE_ACCESS_MODE_COUNT) return nullptr;
    return std::fopen(path, kModes[mode]);
}

void StdioClose(void* handle)
{
    std::fclose(static_cast<FILE*>(handle));
}

}  // namespace

FileSystemStdio::FileSystemStdio()
{
    // The table is static, so these entries stay in place after this object is destroyed.
    m_IOFunc.read = StdioRead;
    m_IOFunc.write = StdioWrite;
    m_IOFunc.seek = StdioSeek;
    m_IOFunc.tell = StdioTell;
    m_IOFunc.open = StdioOpen;
    m_IOFunc.close = StdioClose;
}

FileSystemInterface* MurvNewFileSystem()
{
    return MurvNew<FileSystemStdio>();
}

}  // namespace murv
