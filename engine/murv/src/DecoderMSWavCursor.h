// A decoding position in a WAV file. The first cursor of a decoder parses the
// file's header; each cursor owns a sub-decoder for the file's sample format,
// or none when the format is refused (its track parameters are then zero).
#pragma once

#include "engine/murv/src/DecoderCursorInterface.h"

namespace murv {

class DecoderMSWav;
class MurvMSWavSubDecoder;
struct WaveChunk;

class DecoderMSWavCursor : public DecoderCursorInterface {
public:
    DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* streamCursor);
    ~DecoderMSWavCursor() override;

    int Decode(void* buffer, int bytes) override;
    bool HasData() override;
    int Seek(unsigned int frame) override;
    // Sets the sub-decoder's loop flag.
    void SetLoop(bool loop) override;

    bool HasSubDecoder() const { return m_subDecoder != nullptr; }

private:
    // Walks the RIFF chunks of the stream into the decoder's header.
    void ParseFile();
    // True when the header describes a format this decoder plays safely.
    bool HeaderIsUsable() const;

    WaveChunk* m_header;
    MurvMSWavSubDecoder* m_subDecoder = nullptr;
};

}  // namespace murv
