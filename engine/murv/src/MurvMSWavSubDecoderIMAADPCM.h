// IMA ADPCM blocks of a WAV file (first data chunk only), decoded a block at a
// time into a frame buffer. The frame count comes from the fact chunk.
#pragma once

#include <cstdint>

#include "engine/murv/src/AdpcmDecoder.h"
#include "engine/murv/src/MurvMSWavSubDecoder.h"

namespace murv {

class MurvMSWavSubDecoderIMAADPCM : public MurvMSWavSubDecoder {
public:
    enum { kMaxChannels = 8, kHeaderBytesPerChannel = 4, kGroupBytes = 4, kFramesPerGroup = 8 };

    MurvMSWavSubDecoderIMAADPCM(StreamCursorInterface* streamCursor, const WaveChunk* header);
    ~MurvMSWavSubDecoderIMAADPCM() override;

    int Decode(void* buffer, int bytes) override;
    // Frames below the total are accepted.
    int Seek(unsigned int frame) override;
    bool HasData() override;

    int GetSamplesPerBlock() const { return m_samplesPerBlock; }

private:
    // Decodes the block at the current chunk offset into the frame buffer.
    void DecodeBlock();

    AdpcmState m_state[kMaxChannels];
    unsigned char* m_blockBuffer = nullptr;
    int16_t* m_frameBuffer = nullptr;
    int m_blockAlign = 0;
    int m_samplesPerBlock = 0;
    int32_t m_firstPayloadOffset = 0;
    int m_framesInBuffer = 0;
    int m_readIndex = 0;
    // The block the frame buffer holds (-1 none), with the chunk offset,
    // stream position and frame count its decoding left. A seek into that
    // block takes it from the buffer: a loop over a short sound would
    // otherwise decode a whole block again for every restart.
    long long m_bufferedBlock = -1;
    int32_t m_bufferedConsumed = 0;
    int m_bufferedStreamPos = 0;
    int m_bufferedFrames = 0;
};

}  // namespace murv
