// Base of the WAV sub-decoders: the state shared by the PCM and IMA ADPCM
// readers of one cursor and the walk from one data chunk to the next.
#pragma once

#include <cstdint>

namespace murv {

class StreamCursorInterface;
struct DataNode;
struct WaveChunk;

class MurvMSWavSubDecoder {
public:
    MurvMSWavSubDecoder(StreamCursorInterface* streamCursor, const WaveChunk* header);
    virtual ~MurvMSWavSubDecoder() {}
    MurvMSWavSubDecoder(const MurvMSWavSubDecoder&) = delete;
    MurvMSWavSubDecoder& operator=(const MurvMSWavSubDecoder&) = delete;

    virtual int Decode(void* buffer, int bytes) = 0;
    // 0 on success, -1 when refused.
    virtual int Seek(unsigned int frame) = 0;
    virtual bool HasData() = 0;

    void SetLoop(bool loop) { m_loop = loop ? 1 : 0; }
    int GetChannels() const { return m_channels; }
    int GetSampleRate() const { return m_sampleRate; }
    int GetBitsPerSample() const { return m_bitsPerSample; }
    uint32_t GetTotalFrames() const { return m_totalFrames; }
    uint32_t GetPosition() const { return m_position; }

protected:
    // Moves to the next data chunk (the first one when there is no current
    // chunk) and seeks the stream to its payload. False when none is left.
    bool GoToNextDataChunk();
    bool ChunkConsumed() const { return m_chunkConsumed >= m_chunkSize; }

    StreamCursorInterface* m_streamCursor;
    const WaveChunk* m_header;
    const DataNode* m_currentNode = nullptr;
    int m_channels = 0;
    int m_sampleRate = 0;
    int m_bitsPerSample = 0;
    uint32_t m_totalFrames = 0;
    int32_t m_chunkConsumed = 0;
    uint32_t m_position = 0;
    int32_t m_chunkSize = 0;
    uint8_t m_loop = 0;
};

}  // namespace murv
