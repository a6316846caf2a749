/*
 * Plays linear PCM from a list of data chunks as if it were one unbroken run of frames. The place
 * is kept twice, as m_position in frames over the whole sound and as m_chunkConsumed in bytes
 * within the current chunk, so Decode and Seek have to move both together. Decode reads through
 * the stream cursor and goes on with GoToNextDataChunk once a chunk is used up; looping goes
 * through Seek(0).
 */
#include "engine/murv/src/MurvMSWavSubDecoderPCM.h"

#include <climits>

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

MurvMSWavSubDecoderPCM::MurvMSWavSubDecoderPCM(StreamCursorInterface* streamCursor, const WaveChunk* header)
    : MurvMSWavSubDecoder(streamCursor, header), m_blockAlign(header->blockAlign)
{
    m_channels = header->channels;
    m_sampleRate = (int)header->sampleRate;
    m_bitsPerSample = header->bitsPerSample;
    const long long frameBytes = (long long)m_channels * (m_bitsPerSample / 8);
    long long totalBytes = 0;
    for (const DataNode* node = header->dataList; node; node = node->next) totalBytes += node->size;
    // Bytes that do not fill a frame drop out: 1003 bytes of 16-bit stereo give 250 frames. A
    // sample size below 8 bits makes frameBytes 0 and the total 0, which avoids a division by
    // zero.
    long long total = frameBytes > 0 ? totalBytes / frameBytes : 0;
    m_totalFrames = (uint32_t)(total > INT_MAX ? INT_MAX : total);
    GoToNextDataChunk();
}

int MurvMSWavSubDecoderPCM::Decode(void* buffer, int bytes)
{
    if (!m_streamCursor || !buffer || m_blockAlign <= 0) return 0;
    if (m_currentNode && ChunkConsumed()) GoToNextDataChunk();
    const int wanted = bytes - bytes % m_blockAlign;
    if (wanted < m_blockAlign) return 0;

    unsigned char* out = static_cast<unsigned char*>(buffer);
    int written = 0;
    // A loop restart that yields no frame ends the call instead of spinning.
    bool restarted = false;
    bool progress = false;  // frames out since the last loop restart
    while (written < wanted) {
        if (m_position >= m_totalFrames) {
            if (!m_loop || (restarted && !progress)) return written;
            if (Seek(0) != 0) return written;
            restarted = true;
            progress = false;
            continue;
        }
        if (!m_currentNode) {
            // Chunks exhausted below the total (sizes that are not whole frames).
            if (m_loop && !(restarted && !progress) && Seek(0) == 0) {
                restarted = true;
                progress = false;
                continue;
            }
            // Short reads leave m_position behind the total, so it is moved there by hand;
            // otherwise HasData would go on reporting frames that no chunk can deliver.
            m_position = m_totalFrames;
            return written;
        }
        // Whole frames of the current chunk only.
        int left = m_chunkSize - m_chunkConsumed;
        // With a block of 4, a chunk of 10 bytes offers 8, and the ask == left test below then
        // retires all 10. A remainder under one block gives ask = left = 0, so such a chunk is
        // passed over without a read.
        left -= left % m_blockAlign;
        int ask = wanted - written < left ? wanted - written : left;
        int got = ask > 0 ? m_streamCursor->Read(out + written, ask) : 0;
        if (got < 0) got = 0;
        got -= got % m_blockAlign;
        if (ask == left || got < ask) {
            // The end of the chunk was asked for, or the stream ran short:
            // the chunk counts as consumed whole.
            m_chunkConsumed = m_chunkSize;
        } else {
            m_chunkConsumed += got;
        }
        written += got;
        m_position += (uint32_t)(got / m_blockAlign);
        if (got > 0) progress = true;

        if (ChunkConsumed()) {
            if (m_position < m_totalFrames && !GoToNextDataChunk()) continue;  // handled at the top
        } else if (got == 0) {
            return written;
        }
    }
    return written;
}

int MurvMSWavSubDecoderPCM::Seek(unsigned int frame)
{
    if (frame > m_totalFrames) {
        MurvLogMessage(MURV_LOG_INFO, "Decoder seek failed : position is outside stream");
        return -1;
    }
    m_position = 0;
    m_currentNode = nullptr;
    m_chunkConsumed = 0;
    GoToNextDataChunk();
    if (frame == 0 || !m_currentNode || m_blockAlign <= 0) return 0;
    // Walks the chunks from the start. With chunks of 100 and 50 frames, frame 120 takes off 100,
    // enters the second chunk and leaves a remainder of 20; frame 100 ends exactly at the second
    // chunk's start.
    uint32_t remainder = frame;
    for (;;) {
        uint32_t chunkFrames = (uint32_t)(m_chunkSize / m_blockAlign);
        if (remainder < chunkFrames) break;
        m_position += chunkFrames;
        remainder -= chunkFrames;
        GoToNextDataChunk();
        if (remainder == 0 || !m_currentNode) return 0;
    }
    // The offset counts from the start of the chunk just entered, so the relative seek needs the
    // cursor to be standing there.
    const int offset = (int)remainder * m_blockAlign;
    m_streamCursor->Seek(offset, STREAM_SEEK_CUR);
    m_position += remainder;
    m_chunkConsumed = offset;
    return 0;
}

bool MurvMSWavSubDecoderPCM::HasData()
{
    return m_streamCursor && m_position < m_totalFrames;
}

}  // namespace murv
