// Segment reader of the interactive-music decoder for 16-bit PCM segments:
// frames of block-align bytes read straight from the shared stream cursor.
#pragma once

#include "engine/murv/src/MurvNativeSubDecoder.h"

namespace murv {

class MurvNativeSubDecoderPCM : public MurvNativeSubDecoder {
public:
    using MurvNativeSubDecoder::MurvNativeSubDecoder;

    void InitializeCurrentDecodingBuffer() override {}
    int DecodeSegment(void* buffer, int bytes, SegmentState* slot) override;
    int DecodeCurrentSegmentWithOffset(void* buffer, int bytes) override;
    int32_t GetBytePositionFromSampleOffset(unsigned int frame) const override;
    int GetDecodingBuffer() override { return -1; }
    void ReleaseDecodingBuffer(int) override {}
    int Seek(int frame, SegmentState* slot) override;
    using MurvNativeSubDecoder::Seek;

private:
    // Fills `bytes` from the slot's segment, looping and handing over at its
    // end; returns the bytes written.
    int ReadSlot(unsigned char* out, int bytes, SegmentState* slot, bool asCurrent);
};

}  // namespace murv
