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
    // The library's error code when the stream was refused (0 when open).
    int OpenError() const { return m_openError; }

    // Every allocation of the decoder comes from one block of this size,
    // owned by the cursor. An ordinary stream needs about a fifth of it
    // (oggenc's streams: 170-220 KB); a damaged one whose setup asks for
    // more is refused with the library's out-of-memory error instead of
    // taking that memory from the system. The block goes back to a one-block
    // cache when the cursor closes, for the next stream to open.
    static constexpr int kArenaBytes = 1 << 20;

private:
    char* m_arena = nullptr;
    int m_openError = 0;
    FILE* m_file = nullptr;
    stb_vorbis* m_vorbis = nullptr;
    int m_framesDecoded = 0;
    // The stream ended before its stated length (a truncated file).
    bool m_ended = false;
};

// The bytes of the stream the cursor reads (found by seeking; the position is kept).
int StreamCursorSize(StreamCursorInterface* cursor);

}  // namespace murv
