// A position in an Ogg Vorbis stream: one stb_vorbis decoder reading the
// stream cursor through a C stdio stream whose read, seek and tell go to the
// cursor. Delivers interleaved signed 16-bit PCM.
#pragma once

#include <cstdio>

#include "engine/murv/src/DecoderCursorInterface.h"

struct stb_vorbis;

namespace murv {

class DecoderStbVorbisCursor : public DecoderCursorInterface {
public:
    DecoderStbVorbisCursor(DecoderInterface* decoder, StreamCursorInterface* streamCursor);
    ~DecoderStbVorbisCursor() override;

    // Returns the frames of this call; with the loop flag the cursor starts
    // again from the beginning once the end is reached, for the next call.
    int Decode(void* buffer, int bytes) override;
    bool HasData() override;
    // Only frame 0.
    int Seek(unsigned int frame) override;

    bool IsOpen() const { return m_vorbis != nullptr; }

private:
    FILE* m_file = nullptr;
    stb_vorbis* m_vorbis = nullptr;
    int m_framesDecoded = 0;
    // The stream ended before its stated length (a truncated file).
    bool m_ended = false;
};

// The bytes of the stream the cursor reads (found by seeking; the position is kept).
int StreamCursorSize(StreamCursorInterface* cursor);

}  // namespace murv
