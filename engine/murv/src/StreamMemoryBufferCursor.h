// A read position in a memory stream.
#pragma once

#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

class StreamMemoryBuffer;

class StreamMemoryBufferCursor : public StreamCursorInterface {
public:
    explicit StreamMemoryBufferCursor(StreamMemoryBuffer* stream) : m_stream(stream) {}

    int Seek(int offset, int origin) override;
    bool IsSeekable() override { return true; }
    int Tell() override { return m_position; }
    int Read(unsigned char* buffer, int count) override;
    // True exactly when the position equals the size.
    bool EndOfStream() override;
    bool AllowBufferReference() override { return true; }

private:
    StreamMemoryBuffer* m_stream;  // first member: the stream read
    int m_position = 0;
};

}  // namespace murv
