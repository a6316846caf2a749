// A decoder: one per data source, made by the factory registered for its type
// number; it hands out decoder cursors, one per reader.
#pragma once

#include "engine/murv/src/DecoderCursorInterface.h"

namespace murv {

class StreamCursorInterface;

// Decoder type numbers the engine registers.
enum DecoderType {
    DECODER_TYPE_RAW = 0,
    DECODER_TYPE_MSWAV = 1,
    DECODER_TYPE_STB_VORBIS = 2,
    DECODER_TYPE_MPC8 = 3,
    DECODER_TYPE_NATIVE = 4,
};

class DecoderInterface {
public:
    DecoderInterface() {}
    virtual ~DecoderInterface() {}
    DecoderInterface(const DecoderInterface&) = delete;
    DecoderInterface& operator=(const DecoderInterface&) = delete;

    virtual void Init() {}
    virtual void Shutdown() {}
    virtual DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) = 0;
    // Destroys and frees a cursor made by this decoder; null is ignored.
    virtual void DestroyCursor(DecoderCursorInterface* cursor) = 0;
    virtual int GetType() = 0;
    // Parameters from which the same factory builds an equal decoder, or null.
    virtual void* GetParam() = 0;
};

// A decoder type's factory: a new decoder from an untyped parameter block, or null.
typedef DecoderInterface* (*DecoderFactory)(void* params);

}  // namespace murv
