// Decoder type 1: RIFF/WAVE files with linear PCM (format tag 1) or IMA ADPCM
// (format tag 17) data. The decoder holds the header, parsed once by its
// first cursor and then shared read-only by all cursors.
#pragma once

#include <cstdint>

#include "engine/murv/src/DecoderInterface.h"

namespace murv {

enum WaveFormatTag { WAVE_FORMAT_PCM = 1, WAVE_FORMAT_IMA_ADPCM = 17 };

// One data chunk: the file offset of its 8-byte header and its payload size.
struct DataNode {
    int32_t offset = 0;
    int32_t size = 0;
    DataNode* next = nullptr;
};

// The parsed header; all fields zero before parsing.
struct WaveChunk {
    char riffId[4] = {};
    uint32_t riffSize = 0;
    char formType[4] = {};
    char fmtId[4] = {};
    uint32_t fmtSize = 0;
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    char dataId[4] = {};
    uint32_t dataSize = 0;  // of the last data chunk met
    char factId[4] = {};
    uint32_t factSize = 0;
    uint32_t factSampleCount = 0;
    DataNode* dataList = nullptr;  // data chunks in file order

    // Appends a node at the end of the list.
    bool AddNode(int32_t offset, int32_t size);
    // Frees the whole list.
    void DropNodes();
};

class DecoderMSWav : public DecoderInterface {
public:
    DecoderMSWav() {}
    ~DecoderMSWav() override;

    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return DECODER_TYPE_MSWAV; }
    void* GetParam() override { return nullptr; }

    WaveChunk& GetHeader() { return m_header; }
    bool IsParsePending() const { return m_parsePending; }
    void ClearParsePending() { m_parsePending = false; }

private:
    WaveChunk m_header;
    bool m_parsePending = true;
};

// Factory of type 1; the argument is ignored.
DecoderInterface* DecoderMSWavFactory(void* params);

}  // namespace murv
