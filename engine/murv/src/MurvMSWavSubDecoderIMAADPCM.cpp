/*
 * Turns IMA ADPCM blocks into interleaved 16-bit frames. DecodeBlock reads the block at chunk
 * offset m_chunkConsumed into the frame buffer; Decode copies frames out of that buffer, refills
 * it once m_readIndex reaches m_framesInBuffer and, when looping, restarts through Seek(0). Seek
 * turns a frame number into a block and an index inside it, and takes the block from the buffer if
 * it is still there.
 */
#include "engine/murv/src/MurvMSWavSubDecoderIMAADPCM.h"

#include <climits>
#include <cstring>

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

MurvMSWavSubDecoderIMAADPCM::MurvMSWavSubDecoderIMAADPCM(StreamCursorInterface* streamCursor,
                                                         const WaveChunk* header)
    : MurvMSWavSubDecoder(streamCursor, header)
{
    GoToNextDataChunk();
    // Must follow the chunk walk, which leaves the cursor on the payload; Seek adds its block
    // offsets to this position.
    m_firstPayloadOffset = m_streamCursor ? m_streamCursor->Tell() : 0;
    m_blockAlign = header->blockAlign;
    m_channels = header->channels;
    m_sampleRate = (int)header->sampleRate;
    m_bitsPerSample = 16;
    if (m_channels < 1 || m_channels > kMaxChannels || m_blockAlign <= kHeaderBytesPerChannel * m_channels) {
        m_totalFrames = 0;
        return;
    }
    // A block gives one frame from its header and two samples per remaining byte, shared among the
    // channels: 256 bytes of mono make (256 - 4) * 2 + 1 = 505 frames.
    m_samplesPerBlock = (m_blockAlign - kHeaderBytesPerChannel * m_channels) * 2 / m_channels + 1;
    m_blockBuffer = static_cast<unsigned char*>(MurvAlloc((unsigned int)m_blockAlign, MURV_MEM_HINT_DEFAULT));
    // Four bytes per block byte are enough, as a data byte expands to two 16-bit samples and a
    // 4-byte channel header to one.
    m_frameBuffer = static_cast<int16_t*>(MurvAlloc((unsigned int)m_blockAlign * 4, MURV_MEM_HINT_DEFAULT));
    if (!m_blockBuffer || !m_frameBuffer) {
        m_totalFrames = 0;
        return;
    }
    // The cap keeps the later casts of frame counts to int in range.
    m_totalFrames = header->factSampleCount > (uint32_t)INT_MAX ? (uint32_t)INT_MAX : header->factSampleCount;
}

MurvMSWavSubDecoderIMAADPCM::~MurvMSWavSubDecoderIMAADPCM()
{
    MurvFree(m_blockBuffer);
    MurvFree(m_frameBuffer);
}

void MurvMSWavSubDecoderIMAADPCM::DecodeBlock()
{
    m_framesInBuffer = 0;
    // Forgotten before the buffers are overwritten, so that a read that fails cannot leave Seek
    // matching a block that is gone.
    m_bufferedBlock = -1;
    if (!m_blockBuffer || !m_frameBuffer || !m_streamCursor) return;
    const int32_t start = m_chunkConsumed;
    const long long block = start / m_blockAlign;
    const long long blockFirstFrame = block * m_samplesPerBlock;
    int toRead = m_chunkSize - m_chunkConsumed;
    if (toRead > m_blockAlign) toRead = m_blockAlign;
    int got = toRead > 0 ? m_streamCursor->Read(m_blockBuffer, toRead) : 0;
    if (got < 0) got = 0;
    // A short read inside the chunk ends the chunk.
    if (got < toRead) m_chunkConsumed = m_chunkSize;
    else m_chunkConsumed += got;

    const int headerBytes = kHeaderBytesPerChannel * m_channels;
    if (got < headerBytes) return;
    for (int c = 0; c < m_channels; ++c) {
        const unsigned char* h = m_blockBuffer + c * kHeaderBytesPerChannel;
        m_state[c].predictor = (int16_t)(uint16_t)(h[0] | (h[1] << 8));
        m_state[c].stepIndex = AdpcmDecoder::ClampStepIndex(h[2]);
        m_state[c].reserved = h[3];
        // The predictor in the header is itself frame 0 of the block, so the nibbles start at
        // frame 1.
        m_frameBuffer[c] = m_state[c].predictor;
    }
    // Groups of 4 bytes per channel, each holding 8 samples of its channel,
    // low nibble first; one pass is one group of every channel.
    const int passBytes = kGroupBytes * m_channels;
    const int passes = (got - headerBytes) / passBytes;
    const unsigned char* p = m_blockBuffer + headerBytes;
    for (int pass = 0; pass < passes; ++pass) {
        const int firstFrame = 1 + pass * kFramesPerGroup;
        for (int c = 0; c < m_channels; ++c) {
            for (int b = 0; b < kGroupBytes; ++b) {
                const unsigned byte = *p++;
                // In stereo, pass 1 starts at frame 9; its byte b = 2 gives frames 13 and 14,
                // which for channel 1 are samples 27 and 29.
                const int f = firstFrame + b * 2;
                m_frameBuffer[f * m_channels + c] = AdpcmDecoder::DecodeNibble(m_state[c], byte & 0xF);
                m_frameBuffer[(f + 1) * m_channels + c] = AdpcmDecoder::DecodeNibble(m_state[c], byte >> 4);
            }
        }
    }
    long long frames = 1 + (long long)kFramesPerGroup * passes;
    // The block ends at the total frame count.
    if (blockFirstFrame + frames > m_totalFrames) frames = (long long)m_totalFrames - blockFirstFrame;
    m_framesInBuffer = frames > 0 ? (int)frames : 0;
    // A block read from its start can serve a later seek into it.
    if (start % m_blockAlign == 0) {
        m_bufferedBlock = block;
        m_bufferedConsumed = m_chunkConsumed;
        m_bufferedStreamPos = m_streamCursor->Tell();
        m_bufferedFrames = m_framesInBuffer;
    }
}

int MurvMSWavSubDecoderIMAADPCM::Decode(void* buffer, int bytes)
{
    if (!buffer || !m_frameBuffer || m_channels <= 0) return 0;
    const int frameBytes = m_channels * 2;
    // Rounds down to whole frames: 10 bytes of stereo ask for 2 frames, and at most 8 bytes are
    // written.
    const int wanted = bytes / frameBytes;
    if (wanted <= 0) return 0;
    int16_t* out = static_cast<int16_t*>(buffer);
    int written = 0;
    // A loop restart that yields no frame ends the call instead of spinning.
    bool restarted = false;
    bool progress = false;  // frames out since the last loop restart
    while (written < wanted) {
        if (m_position >= m_totalFrames || (ChunkConsumed() && m_readIndex >= m_framesInBuffer)) {
            if (!m_loop || (restarted && !progress)) break;
            if (Seek(0) != 0) break;
            restarted = true;
            progress = false;
            continue;
        }
        if (m_readIndex >= m_framesInBuffer) {
            DecodeBlock();
            m_readIndex = 0;
            // No frames and no progress through the chunk, as with a null cursor, would otherwise
            // repeat forever.
            if (m_framesInBuffer == 0 && !ChunkConsumed()) break;
            continue;
        }
        int n = m_framesInBuffer - m_readIndex;
        if (n > wanted - written) n = wanted - written;
        // The subtraction cannot wrap, because the test at the top of the loop leaves m_position
        // below the total.
        if ((uint32_t)n > m_totalFrames - m_position) n = (int)(m_totalFrames - m_position);
        std::memcpy(out + (size_t)written * m_channels, m_frameBuffer + (size_t)m_readIndex * m_channels,
                    (size_t)n * frameBytes);
        written += n;
        m_readIndex += n;
        m_position += (uint32_t)n;
        if (n > 0) progress = true;
    }
    return written * frameBytes;
}

int MurvMSWavSubDecoderIMAADPCM::Seek(unsigned int frame)
{
    if (frame > m_totalFrames) {
        MurvLogMessage(MURV_LOG_INFO, "Decoder seek failed : position is outside stream");
        return -1;
    }
    // Refusing the end position also stops a looping Decode on an empty sound, where Seek(0) lands
    // here.
    if (frame == m_totalFrames || m_samplesPerBlock <= 0 || !m_streamCursor) return -1;
    const long long block = frame / (unsigned)m_samplesPerBlock;
    const long long blockOffset = block * m_blockAlign;
    m_position = frame;
    // With 256-byte mono blocks of 505 frames, frame 1200 falls in block 2, at offset 512 and
    // index 190.
    m_readIndex = (int)(frame - block * m_samplesPerBlock);
    if (blockOffset >= m_chunkSize || m_firstPayloadOffset + blockOffset > INT_MAX) {
        // The fact count reaches past the data: nothing left to decode.
        m_chunkConsumed = m_chunkSize;
        // The buffer contents stay, so a later seek can still restore the count from
        // m_bufferedFrames.
        m_framesInBuffer = 0;
        return 0;
    }
    if (block == m_bufferedBlock) {
        // Returns the cursor to the end of the buffered block, where the next DecodeBlock
        // continues reading.
        m_streamCursor->Seek(m_bufferedStreamPos, STREAM_SEEK_SET);
        m_chunkConsumed = m_bufferedConsumed;
        m_framesInBuffer = m_bufferedFrames;
        return 0;
    }
    m_streamCursor->Seek(m_firstPayloadOffset + (int)blockOffset, STREAM_SEEK_SET);
    m_chunkConsumed = (int32_t)blockOffset;
    // Decoded now rather than on the next Decode, which would reset m_readIndex to 0 and lose the
    // position inside the block.
    DecodeBlock();
    return 0;
}

bool MurvMSWavSubDecoderIMAADPCM::HasData()
{
    // Looping is not considered: at the end this is false even if Decode would restart.
    return m_position < m_totalFrames && (!ChunkConsumed() || m_readIndex < m_framesInBuffer);
}

}  // namespace murv
