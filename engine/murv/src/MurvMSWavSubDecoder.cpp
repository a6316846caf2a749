/*
 * Steps through the WAV header's list of data chunks, placing the cursor just past each chunk's
 * 8-byte header and restarting the consumed count.
 */
#include "engine/murv/src/MurvMSWavSubDecoder.h"

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

namespace {
const int kChunkHeaderSize = 8;
}

MurvMSWavSubDecoder::MurvMSWavSubDecoder(StreamCursorInterface* streamCursor, const WaveChunk* header)
    : m_streamCursor(streamCursor), m_header(header)
{
}

bool MurvMSWavSubDecoder::GoToNextDataChunk()
{
    const DataNode* next = m_currentNode ? m_currentNode->next : m_header->dataList;
    // Clearing the node makes the following call start again at the first chunk.
    if (!next) {
        m_currentNode = nullptr;
        m_chunkSize = 0;
        return false;
    }
    m_currentNode = next;
    if (m_streamCursor) m_streamCursor->Seek(next->offset + kChunkHeaderSize, STREAM_SEEK_SET);
    m_chunkSize = next->size;
    m_chunkConsumed = 0;
    return true;
}

}  // namespace murv
