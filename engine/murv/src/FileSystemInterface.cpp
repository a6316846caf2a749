/*
 * Opens files by trying the disk and the optional archive in the order chosen by SetArchive, and
 * wraps the native handle in a FileInterface or a FileLimited window. Both paths go through the
 * static function table, which must be filled before a file can be opened. CloseFile undoes an
 * open.
 */
#include "engine/murv/src/FileSystemInterface.h"

#include <cstring>

#include "engine/murv/src/CZipReader.h"
#include "engine/murv/src/FileLimited.h"

namespace murv {

FileSystemInterface* FileSystemInterface::m_instance = nullptr;
MurvIOFunctions FileSystemInterface::m_IOFunc;

FileSystemInterface* FileSystemInterface::GetInstance()
{
    if (!m_instance) m_instance = MurvNewFileSystem();
    return m_instance;
}

void FileSystemInterface::DestroyInstance()
{
    FileSystemInterface* instance = m_instance;
    m_instance = nullptr;
    MurvDelete(instance);
}

int FileSystemInterface::GetDirectory(char* destination, int capacity, const char* path)
{
    if (!destination || !path) return -1;
    const char* slash = std::strrchr(path, '/');
    if (!slash) {
        if (capacity > 0) destination[0] = '\0';
        return -1;
    }
    long long length = slash - path + 1;
    // Room for the terminator is required: "snd/a.wav" gives a length of 4 and needs a capacity of
    // at least 5.
    if (length >= capacity) return -1;
    std::memcpy(destination, path, (size_t)length);
    destination[length] = '\0';
    return 0;
}

FileSystemInterface::~FileSystemInterface()
{
    CZipReader* archive = m_archive;
    m_archive = nullptr;
    MurvDelete(archive);
}

FileInterface* FileSystemInterface::OpenFromArchive(const std::string& name, MurvFileAccessMode mode)
{
    int offset = 0;
    int size = 0;
    if (!m_archive || !m_IOFunc.open || !m_archive->getFileInfo(name.c_str(), offset, size)) return nullptr;
    // Every entry opened gets its own handle on the archive file.
    void* handle = m_IOFunc.open(m_archive->getArchivePath(), mode);
    if (!handle) return nullptr;
    FileInterface* file = MurvNew<FileLimited>(handle, offset, size);
    // Without a wrapper nobody else would hold the handle, so it is closed here.
    if (!file && m_IOFunc.close) m_IOFunc.close(handle);
    return file;
}

FileInterface* FileSystemInterface::OpenFile(const char* path, MurvFileAccessMode mode)
{
    if (!path) return nullptr;
    // Only the last pushed directory counts, and it is joined without a separator, so it must
    // bring its own slash: "snd/" and "a.wav" give "snd/a.wav".
    std::string name = m_directories.empty() ? std::string(path) : m_directories.back() + path;

    FileInterface* file = nullptr;
    if (m_archive && m_archiveFirst) file = OpenFromArchive(name, mode);
    if (!file && m_IOFunc.open) {
        void* handle = m_IOFunc.open(name.c_str(), mode);
        if (handle) {
            file = MurvNew<FileInterface>(handle);
            if (!file && m_IOFunc.close) m_IOFunc.close(handle);
        }
    }
    // With the disk first, the archive serves as the fallback for names that could not be opened
    // there.
    if (!file && m_archive && !m_archiveFirst) file = OpenFromArchive(name, mode);
    return file;
}

int FileSystemInterface::CloseFile(FileInterface* file)
{
    if (!file) return -1;
    // The wrapper's destructor does not close the native handle, so it is closed before the
    // wrapper is freed.
    if (file->GetFilePtr() && m_IOFunc.close) m_IOFunc.close(file->GetFilePtr());
    MurvDelete(file);
    return 0;
}

int FileSystemInterface::SetArchive(const char* path, bool ignoreCase, bool ignorePaths, bool archiveFirst)
{
    // No archive is in force while the new one is opened, so it is always
    // looked for on disk.
    CZipReader* old = m_archive;
    m_archive = nullptr;
    MurvDelete(old);

    CZipReader* archive = MurvNew<CZipReader>(this, path, ignoreCase, ignorePaths);
    m_archiveFirst = archiveFirst;
    m_archive = archive;
    if (!archive || !archive->isOpen()) {
        // On failure the previous archive is already gone, so later opens use the disk alone.
        m_archive = nullptr;
        m_archiveFirst = false;
        MurvDelete(archive);
        return -1;
    }
    return 0;
}

int FileSystemInterface::PushDirectory(const char* directory)
{
    if (!directory) return -1;
    m_directories.push_back(directory);
    return 0;
}

void FileSystemInterface::PopDirectory()
{
    if (!m_directories.empty()) m_directories.pop_back();
}

}  // namespace murv
