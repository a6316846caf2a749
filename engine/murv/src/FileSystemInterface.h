// The sound engine's file system: one process-wide object that opens files on
// disk or as windows into one sound archive, through a table of input/output
// functions that the platform layer fills.
#pragma once

#include <list>
#include <string>

#include "engine/murv/src/FileInterface.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

class CZipReader;

// Access modes and their C library mode strings: 0 "r", 1 "w", 2 "a", 3 "r+",
// 4 "w+", 5 "a+", 6 "rb", 7 "wb", 8 "ab", 9 "r+b", 10 "w+b", 11 "a+b".
enum MurvFileAccessMode : int {
    MURV_FILE_READ_TEXT = 0,
    MURV_FILE_READ_BINARY = 6,
    MURV_FILE_ACCESS_MODE_COUNT = 12,
};

struct MurvIOFunctions {
    int (*read)(void* buffer, int size, int count, void* handle) = nullptr;
    int (*write)(const void* data, int size, int count, void* handle) = nullptr;
    int (*seek)(void* handle, int offset, MurvFileSeekOrigin origin) = nullptr;
    int (*tell)(void* handle) = nullptr;
    void* (*open)(const char* path, MurvFileAccessMode mode) = nullptr;
    void (*close)(void* handle) = nullptr;
};

class FileSystemInterface {
public:
    // The singleton, created on first use.
    static FileSystemInterface* GetInstance();
    static void DestroyInstance();
    // Copies the part of `path` up to and including its last '/' into
    // `destination`; 0, or -1 (no '/', too long, null pointer).
    static int GetDirectory(char* destination, int capacity, const char* path);

    static FileSystemInterface* m_instance;
    static MurvIOFunctions m_IOFunc;

    FileSystemInterface() {}
    virtual ~FileSystemInterface();
    FileSystemInterface(const FileSystemInterface&) = delete;
    FileSystemInterface& operator=(const FileSystemInterface&) = delete;

    // The file, or null. The caller returns it through CloseFile.
    virtual FileInterface* OpenFile(const char* path, MurvFileAccessMode mode);
    // -1 for null; otherwise closes and frees the file and returns 0.
    virtual int CloseFile(FileInterface* file);
    // Indexes the archive at `path`; 0, or -1 when it cannot be opened.
    virtual int SetArchive(const char* path, bool ignoreCase, bool ignorePaths, bool archiveFirst);
    virtual int PushDirectory(const char* directory);
    virtual void PopDirectory();

    CZipReader* GetArchive() const { return m_archive; }

private:
    FileInterface* OpenFromArchive(const std::string& name, MurvFileAccessMode mode);

    bool m_archiveFirst = false;
    CZipReader* m_archive = nullptr;
    std::list<std::string, SAllocator<std::string>> m_directories;
};

// Builds the platform's file system (the C library's stdio) and fills the table.
FileSystemInterface* MurvNewFileSystem();

}  // namespace murv
