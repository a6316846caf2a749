// A read position in a file stream, with a file of its own.
#pragma once

#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

class FileInterface;
class StreamCFile;

class StreamCFileCursor : public StreamCursorInterface {
public:
    explicit StreamCFileCursor(StreamCFile* stream) : m_stream(stream) {}
    ~StreamCFileCursor() override;

    // Opens the stream's file (once).
    void Init() override;
    // Closes the file.
    void Shutdown() override;
    int Seek(int offset, int origin) override;
    bool IsSeekable() override { return true; }
    int Tell() override;
    int Read(unsigned char* buffer, int count) override;
    // True without a file, and once the position has reached the size.
    bool EndOfStream() override;

private:
    // The cached position, asked of the file when not known.
    int Position();

    StreamCFile* m_stream;  // first member: the stream read
    FileInterface* m_file = nullptr;
    int m_position = -1;  // -1: ask the file
};

}  // namespace murv
