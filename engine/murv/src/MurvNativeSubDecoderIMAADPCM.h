// Segment reader of the interactive-music decoder for IMA ADPCM segments:
// blocks decoded into one of three frame buffers, one per playing slot, so
// that overlapping segments each keep their own decoded block.
#pragma once

#include "engine/murv/src/AdpcmDecoder.h"
#include "engine/murv/src/MurvNativeSubDecoder.h"

namespace murv {

class MurvNativeSubDecoderIMAADPCM : public MurvNativeSubDecoder {
public:
    enum { kBufferCount = 3, kMaxChannels = 8, kHeaderBytesPerChannel = 4, kGroupBytes = 4, kFramesPerGroup = 8 };

    MurvNativeSubDecoderIMAADPCM(StreamCursorInterface* streamCursor, DecoderNative* decoder,
                                 NativePlaylistsManager* playlists);
    ~MurvNativeSubDecoderIMAADPCM() override;

    // False when the buffers could not be made.
    bool IsUsable() const { return m_usable; }

    void Reset() override;
    void InitializeCurrentDecodingBuffer() override;
    int DecodeSegment(void* buffer, int bytes, SegmentState* slot) override;
    int DecodeCurrentSegmentWithOffset(void* buffer, int bytes) override;
    int32_t GetBytePositionFromSampleOffset(unsigned int frame) const override;
    int GetDecodingBuffer() override;
    void ReleaseDecodingBuffer(int index) override;
    int Seek(int frame, SegmentState* slot) override;
    using MurvNativeSubDecoder::Seek;

    int GetSamplesPerBlock() const { return m_samplesPerBlock; }

private:
    struct FrameBuffer {
        int16_t* frames = nullptr;  // 4 x block align bytes
        int held = 0;
        int readIndex = 0;
        bool inUse = false;
    };

    // Decodes the slot's next block into buffer `index`; returns its frames.
    int DecodeBlock(int index, SegmentState* slot);
    int ReadSlot(int16_t* out, int bytes, SegmentState* slot, bool asCurrent);

    int m_samplesPerBlock = 0;
    FrameBuffer m_buffers[kBufferCount];
    unsigned char* m_block = nullptr;
    AdpcmState m_state[kMaxChannels];
    bool m_usable = false;
};

}  // namespace murv
