// Decoder type 0: headerless PCM whose format is given from outside (the
// engine uses it for sources it has already decoded into memory).
#pragma once

#include "engine/murv/src/DecoderInterface.h"

namespace murv {

class DecoderRaw : public DecoderInterface {
public:
    explicit DecoderRaw(const TrackParams& params) : m_params(params) {}

    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return DECODER_TYPE_RAW; }
    void* GetParam() override { return &m_params; }

    const TrackParams& GetTrackParams() const { return m_params; }

private:
    TrackParams m_params;
};

// Factory of type 0; `params` is a TrackParams* and must be given.
DecoderInterface* DecoderRawFactory(void* params);

}  // namespace murv
