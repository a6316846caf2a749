// One independent read position on a stream. Decoders read their input only
// through these operations.
#pragma once

namespace murv {

// Origins of Seek: 0 from the start, 1 from the current position, 2 backwards
// from the last byte (an offset of 0 lands on the last byte).
enum StreamSeekOrigin { STREAM_SEEK_SET = 0, STREAM_SEEK_CUR = 1, STREAM_SEEK_END = 2 };

class StreamCursorInterface {
public:
    virtual ~StreamCursorInterface() {}
    virtual void Init() {}
    virtual void Shutdown() {}
    // 0 (or the file's seek result) on success, -1 when the target lies
    // outside 0..size.
    virtual int Seek(int offset, int origin) = 0;
    virtual bool IsSeekable() = 0;
    virtual int Tell() = 0;
    // Bytes read.
    virtual int Read(unsigned char* buffer, int count) = 0;
    virtual bool EndOfStream() = 0;
    virtual bool AllowBufferReference() { return false; }
};

}  // namespace murv
