// One decoding position of a decoder: it reads one stream cursor and writes
// interleaved PCM of its track parameters' format.
#pragma once

#include "engine/murv/src/TrackParams.h"

namespace murv {

class DecoderInterface;
class StreamCursorInterface;

class DecoderCursorInterface {
public:
    DecoderCursorInterface(DecoderInterface* decoder, StreamCursorInterface* streamCursor)
        : m_decoder(decoder), m_streamCursor(streamCursor)
    {
    }
    virtual ~DecoderCursorInterface() {}
    DecoderCursorInterface(const DecoderCursorInterface&) = delete;
    DecoderCursorInterface& operator=(const DecoderCursorInterface&) = delete;

    virtual void Init() {}
    virtual void Shutdown() {}
    // Writes at most `bytes` bytes of PCM; returns the bytes written. With the
    // loop flag, the end continues from the start within the same call.
    virtual int Decode(void* buffer, int bytes) = 0;
    // False once nothing more can be decoded.
    virtual bool HasData() = 0;
    // Seek(0).
    virtual int Reset() { return Seek(0); }
    // 0 on success, -1 when refused.
    virtual int Seek(unsigned int frame) = 0;
    virtual void SetLoop(bool loop) { m_loop = loop; }
    virtual StreamCursorInterface* GetStreamCursor() { return m_streamCursor; }
    virtual bool AllowBufferReference() { return false; }

    const TrackParams& GetTrackParams() const { return m_trackParams; }
    DecoderInterface* GetDecoder() const { return m_decoder; }
    bool GetLoop() const { return m_loop; }

protected:
    TrackParams m_trackParams;
    DecoderInterface* m_decoder;
    StreamCursorInterface* m_streamCursor;
    bool m_loop = false;
};

}  // namespace murv
