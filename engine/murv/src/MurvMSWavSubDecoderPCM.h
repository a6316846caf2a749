// Linear PCM in one or more data chunks, played back to back; the samples
// pass through unchanged.
#pragma once

#include "engine/murv/src/MurvMSWavSubDecoder.h"

namespace murv {

class MurvMSWavSubDecoderPCM : public MurvMSWavSubDecoder {
public:
    MurvMSWavSubDecoderPCM(StreamCursorInterface* streamCursor, const WaveChunk* header);

    // Whole frames only; a request below one frame gives 0.
    int Decode(void* buffer, int bytes) override;
    // Frames up to the total are accepted; the total leaves the decoder at the end.
    int Seek(unsigned int frame) override;
    bool HasData() override;

private:
    int m_blockAlign;
};

}  // namespace murv
