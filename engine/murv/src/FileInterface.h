// An open file of the engine's file system. Whole files pass every operation
// straight to the file system's input/output table; windows onto the sound
// archive override them (FileLimited).
#pragma once

namespace murv {

// Origins of FileInterface::Seek.
enum MurvFileSeekOrigin : int { MURV_SEEK_SET = 0, MURV_SEEK_CUR = 1, MURV_SEEK_END = 2 };

class FileInterface {
public:
    explicit FileInterface(void* handle) : m_handle(handle) {}
    virtual ~FileInterface() {}
    FileInterface(const FileInterface&) = delete;
    FileInterface& operator=(const FileInterface&) = delete;

    // Items of `size` bytes read; 0 for a null buffer, a missing handle or function.
    virtual int Read(void* buffer, int size, int count);
    // 0 on success; -1 for a missing handle or function.
    virtual int Seek(int offset, MurvFileSeekOrigin origin);
    // The position; -1 for a missing handle or function.
    virtual int Tell();
    virtual int Write(const void* data, int size, int count);
    virtual void* GetFilePtr() { return m_handle; }

protected:
    void* m_handle;  // the native handle
};

}  // namespace murv
