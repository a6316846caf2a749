// Where the bytes of one sound come from. A stream hands out cursors, each an
// independent read position; it is created by the factory registered for its
// type number and destroyed after all its cursors.
#pragma once

#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

// Stream type numbers the engine registers.
enum StreamType { STREAM_TYPE_MEMORY_BUFFER = 0, STREAM_TYPE_CFILE = 1 };

class StreamInterface {
public:
    virtual ~StreamInterface() {}
    virtual void Init() {}
    virtual void Shutdown() {}
    virtual int Size() { return m_size; }
    virtual StreamCursorInterface* CreateNewCursor() = 0;
    // Destroys and frees a cursor made by this stream; null is ignored.
    virtual void DestroyCursor(StreamCursorInterface* cursor) = 0;
    virtual int GetType() = 0;

protected:
    int m_size = 0;
};

// A stream type's factory: a new stream from an untyped parameter block, or null.
typedef StreamInterface* (*StreamFactory)(void* params);

}  // namespace murv
