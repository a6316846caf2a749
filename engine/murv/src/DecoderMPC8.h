// Decoder type 3: Musepack (stream versions 7 and 8) through libmpcdec, read
// through a stream cursor of the engine.
#pragma once

#include <cstdint>

#include "engine/murv/src/DecoderInterface.h"

namespace murv {

struct DecoderMPC8Params {
    int32_t sampleRate;  // below 1: the stream's own rate
};

class DecoderMPC8 : public DecoderInterface {
public:
    explicit DecoderMPC8(const DecoderMPC8Params* params);

    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return DECODER_TYPE_MPC8; }
    void* GetParam() override { return nullptr; }

    int GetSampleRateOverride() const { return m_sampleRate; }

private:
    int m_sampleRate = -1;
};

// Factory of type 3 from a DecoderMPC8Params* (or null).
DecoderInterface* DecoderMPC8Factory(void* params);

// Float samples (1.0 = full scale) to signed 16-bit, truncated toward zero
// and saturated.
void ConvertFloatToShort(const float* in, short* out, int count);

}  // namespace murv
