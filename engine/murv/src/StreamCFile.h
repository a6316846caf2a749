// Stream type 1: a file read through the engine's file system (on disk or in
// the sound archive). The stream holds no open file; every cursor opens its
// own, so cursors never disturb each other's position.
#pragma once

#include <string>

#include "engine/murv/src/StreamInterface.h"

namespace murv {

class FileSystemInterface;

class StreamCFile : public StreamInterface {
public:
    // Measures the file when a path is given.
    explicit StreamCFile(const char* path);

    // Measures the file: its size, or 0 when it cannot be opened.
    void Init() override;
    // Null when the size is below 1.
    StreamCursorInterface* CreateNewCursor() override;
    void DestroyCursor(StreamCursorInterface* cursor) override;
    int GetType() override { return STREAM_TYPE_CFILE; }

    const std::string& GetPath() const { return m_path; }
    FileSystemInterface* GetFileSystem() const { return m_fileSystem; }

private:
    std::string m_path;
    FileSystemInterface* m_fileSystem = nullptr;
};

// Factory of type 1; `params` is the file path (const char*).
StreamInterface* StreamCFileFactory(void* params);

}  // namespace murv
