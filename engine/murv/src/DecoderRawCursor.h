// A position in raw PCM: bytes pass from the stream cursor unchanged.
#pragma once

#include "engine/murv/src/DecoderCursorInterface.h"

namespace murv {

class DecoderRaw;

class DecoderRawCursor : public DecoderCursorInterface {
public:
    DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* streamCursor);

    int Decode(void* buffer, int bytes) override;
    bool HasData() override;
    // Frames up to the sample count itself are accepted.
    int Seek(unsigned int frame) override;
    bool AllowBufferReference() override;
};

}  // namespace murv
