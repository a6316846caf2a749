// Stream type 0: sound data held in memory, either a copy owned by the stream,
// the caller's MurvAlloc'd bytes handed over to it, or the caller's bytes,
// which must then outlive the stream.
#pragma once

#include "engine/murv/src/StreamInterface.h"

namespace murv {

struct StreamMemoryBufferParams {
    const void* data = nullptr;
    int size = 0;
    bool copy = false;   // true: the stream keeps its own copy
    bool adopt = false;  // true (without copy): the stream takes the bytes and frees them
};

class StreamMemoryBuffer : public StreamInterface {
public:
    // Size 0, no data.
    StreamMemoryBuffer() {}
    explicit StreamMemoryBuffer(const StreamMemoryBufferParams& params);
    ~StreamMemoryBuffer() override;

    StreamCursorInterface* CreateNewCursor() override;
    void DestroyCursor(StreamCursorInterface* cursor) override;
    int GetType() override { return STREAM_TYPE_MEMORY_BUFFER; }

    const unsigned char* GetData() const { return m_data; }

private:
    const unsigned char* m_data = nullptr;
    bool m_ownsData = true;
};

// Factory of type 0; `params` is a StreamMemoryBufferParams*.
StreamInterface* StreamMemoryBufferFactory(void* params);

}  // namespace murv
