// Decoder type 2: Ogg Vorbis through stb_vorbis, read through a stream
// cursor of the engine (so files, archive entries and memory alike).
#pragma once

#include "engine/murv/src/DecoderInterface.h"

namespace murv {

class DecoderStbVorbis : public DecoderInterface {
public:
    DecoderStbVorbis() {}
    ~DecoderStbVorbis() override;

    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return DECODER_TYPE_STB_VORBIS; }
    // The cursors own their stb_vorbis decoders; the decoder keeps nothing.
    void* GetParam() override { return nullptr; }
};

// Factory of type 2; the parameter is not used.
DecoderInterface* DecoderStbVorbisFactory(void* params);

}  // namespace murv
