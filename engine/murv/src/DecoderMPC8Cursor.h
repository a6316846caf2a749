// A position in a Musepack stream: a libmpcdec demuxer whose reader reads the
// stream cursor. Decoded frames are kept in a frame buffer and delivered as
// interleaved signed 16-bit PCM.
#pragma once

#include <mpc/mpcdec.h>

#include "engine/murv/src/DecoderCursorInterface.h"

namespace murv {

class DecoderMPC8;

class DecoderMPC8Cursor : public DecoderCursorInterface {
public:
    DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* streamCursor);
    ~DecoderMPC8Cursor() override;

    // With the loop flag the stream continues from the start within the call.
    int Decode(void* buffer, int bytes) override;
    bool HasData() override;
    // Seeking is not offered: always -1.
    int Seek(unsigned int) override { return -1; }

    bool IsOpen() const { return m_demux != nullptr; }

private:
    // Delivers up to `wanted` frames of the frame buffer; returns how many.
    int Deliver(short* out, int wanted);

    int m_position = 0;
    int m_framesDecoded = 0;
    int m_framesUsed = 0;
    // The demuxer yielded nothing more before the stated length.
    bool m_ended = false;
    // Frames in a row that carried no samples.
    int m_emptyFrames = 0;
    enum { kMaxEmptyFrames = 64 };
    mpc_demux* m_demux = nullptr;
    mpc_reader m_reader;
    MPC_SAMPLE_FORMAT m_frameBuffer[MPC_DECODER_BUFFER_LENGTH];
};

}  // namespace murv
