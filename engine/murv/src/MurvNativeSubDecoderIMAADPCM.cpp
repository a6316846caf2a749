/*
 * Plays IMA ADPCM segments by decoding one compressed block at a time into a frame buffer owned by
 * the slot, then copying 16-bit frames out of it. A slot carries two positions: position counts
 * frames already delivered, while bytePosition points at the next block to fetch and so normally
 * runs ahead. Seek and InitializeCurrentDecodingBuffer bring both into line and set readIndex
 * inside the decoded block. ReadSlot then drains that block, calls DecodeBlock for more, and asks
 * PassEnd what follows once the slot's end is passed. The slots share one stream and one m_block,
 * so the stream position is checked before each block.
 */
#include "engine/murv/src/MurvNativeSubDecoderIMAADPCM.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

namespace {

// Read steps in a row that give no frame before a read loop gives up (a
// corrupt file must not spin).
const int kMaxIdleSteps = 8;

}  // namespace

MurvNativeSubDecoderIMAADPCM::MurvNativeSubDecoderIMAADPCM(StreamCursorInterface* streamCursor, DecoderNative* decoder,
                                                           NativePlaylistsManager* playlists)
    : MurvNativeSubDecoder(streamCursor, decoder, playlists)
{
    // An early return leaves m_usable false, and DecodeBlock and ReadSlot then give zero frames.
    if (m_channels < 1 || m_channels > kMaxChannels || m_blockAlign <= kHeaderBytesPerChannel * m_channels) return;
    // Each channel's header holds one whole sample and each later byte holds two. For mono blocks
    // of 36 bytes this gives (36 - 4) * 2 + 1 = 65 frames.
    m_samplesPerBlock = (m_blockAlign - kHeaderBytesPerChannel * m_channels) * 2 / m_channels + 1;
    m_block = static_cast<unsigned char*>(MurvAlloc((unsigned)m_blockAlign, MURV_MEM_HINT_DEFAULT));
    if (!m_block) return;
    for (FrameBuffer& b : m_buffers) {
        // Four times the block size is enough for any channel count: a full block decodes to 4 *
        // blockAlign - 14 * channels bytes. The mono block of 36 bytes needs 130 of the 144
        // allocated.
        b.frames = static_cast<int16_t*>(MurvAlloc((unsigned)m_blockAlign * 4, MURV_MEM_HINT_DEFAULT));
        if (!b.frames) return;
    }
    m_usable = true;
}

MurvNativeSubDecoderIMAADPCM::~MurvNativeSubDecoderIMAADPCM()
{
    for (FrameBuffer& b : m_buffers) MurvFree(b.frames);
    MurvFree(m_block);
}

void MurvNativeSubDecoderIMAADPCM::Reset()
{
    // Only the bookkeeping is cleared; the allocated frame memory is kept for the next use.
    for (FrameBuffer& b : m_buffers) {
        b.held = 0;
        b.readIndex = 0;
        b.inUse = false;
    }
    MurvNativeSubDecoder::Reset();
}

int32_t MurvNativeSubDecoderIMAADPCM::GetBytePositionFromSampleOffset(unsigned int frame) const
{
    if (m_samplesPerBlock <= 0) return 0;
    // The result is the start of the block that holds the frame, not the frame itself. With 65
    // frames in 36 bytes, frame 100 lies in block 1 and gives byte 36.
    const int64_t p = (int64_t)(frame / (unsigned)m_samplesPerBlock) * m_blockAlign;
    return p > INT_MAX ? INT_MAX : (int32_t)p;
}

// Claims the first free buffer and returns its index, or -1 when all are taken. The caller holds
// it until ReleaseDecodingBuffer or Reset.
int MurvNativeSubDecoderIMAADPCM::GetDecodingBuffer()
{
    for (int i = 0; i < kBufferCount; ++i) {
        if (!m_buffers[i].inUse) {
            m_buffers[i].inUse = true;
            m_buffers[i].held = 0;
            m_buffers[i].readIndex = 0;
            return i;
        }
    }
    return -1;
}

void MurvNativeSubDecoderIMAADPCM::ReleaseDecodingBuffer(int index)
{
    if (index < 0 || index >= kBufferCount) return;
    m_buffers[index].held = 0;
    m_buffers[index].readIndex = 0;
    m_buffers[index].inUse = false;
}

int MurvNativeSubDecoderIMAADPCM::DecodeBlock(int index, SegmentState* slot)
{
    if (index < 0 || index >= kBufferCount || !m_usable) return 0;
    FrameBuffer& fb = m_buffers[index];
    // Emptied before anything can fail, so a failed decode leaves no old frames to be played;
    // ReadSlot takes an empty buffer as the end of the data.
    fb.held = 0;
    if (!ValidSegment(slot->segment) || !m_stream) return 0;
    const AudioSegment& seg = m_decoder->segments.segments[(size_t)slot->segment];
    const int64_t target = m_audioDataOffset + seg.offset + slot->bytePosition;
    // Another slot may have moved the shared stream since this slot last read, so it is sought
    // again unless it already stands at the right byte.
    if (m_stream->Tell() != target) {
        if (target < 0 || target > INT_MAX || m_stream->Seek((int)target, STREAM_SEEK_SET) != 0) return 0;
    }
    const int64_t left = (int64_t)seg.size - slot->bytePosition;
    if (left <= 0) return 0;
    const int toRead = (int)std::min<int64_t>(m_blockAlign, left);
    int got = m_stream->Read(m_block, toRead);
    if (got < 0) got = 0;
    // Must be worked out before bytePosition moves on. Byte 72 with 36-byte blocks is block 2,
    // whose first frame is 130.
    const int64_t firstFrame = (int64_t)(slot->bytePosition / m_blockAlign) * m_samplesPerBlock;
    slot->bytePosition += got;

    const int ch = m_channels;
    const int headerBytes = kHeaderBytesPerChannel * ch;
    if (got < headerBytes) return 0;
    for (int c = 0; c < ch; ++c) {
        const unsigned char* h = m_block + c * kHeaderBytesPerChannel;
        m_state[c].predictor = (int16_t)(uint16_t)(h[0] | (h[1] << 8));
        m_state[c].stepIndex = AdpcmDecoder::ClampStepIndex(h[2]);
        m_state[c].reserved = h[3];
        // The header's predictor is itself the block's first frame, so the nibbles below start at
        // frame 1.
        fb.frames[c] = m_state[c].predictor;
    }
    // Groups of 4 bytes per channel, 8 samples each, low nibble first; one
    // pass is one group of every channel.
    const int passBytes = kGroupBytes * ch;
    // An incomplete last group is dropped. A stereo block of 72 bytes has 64 after its headers,
    // hence 8 passes and 65 frames.
    const int passes = (got - headerBytes) / passBytes;
    const unsigned char* p = m_block + headerBytes;
    for (int pass = 0; pass < passes; ++pass) {
        const int first = 1 + pass * kFramesPerGroup;
        for (int c = 0; c < ch; ++c) {
            for (int b = 0; b < kGroupBytes; ++b) {
                const unsigned byte = *p++;
                const int f = first + b * 2;
                // Channels are grouped in the block but interleaved in the output. In stereo, the
                // second byte of channel 1 in pass 0 holds frames 3 and 4, stored at indexes 7 and
                // 9.
                fb.frames[f * ch + c] = AdpcmDecoder::DecodeNibble(m_state[c], byte & 0xF);
                fb.frames[(f + 1) * ch + c] = AdpcmDecoder::DecodeNibble(m_state[c], byte >> 4);
            }
        }
    }
    int64_t frames = 1 + (int64_t)kFramesPerGroup * passes;
    // The segment's length ends its last block.
    if (firstFrame + frames > seg.length) frames = (int64_t)seg.length - firstFrame;
    // Padding after the segment's last frame is not counted: with a length of 150 and a block
    // starting at frame 130, 20 of the 65 frames are held.
    fb.held = frames > 0 ? (int)frames : 0;
    return fb.held;
}

int MurvNativeSubDecoderIMAADPCM::Seek(int frame, SegmentState* slot)
{
    if (!slot || !ValidSegment(slot->segment) || !m_stream || m_samplesPerBlock <= 0) return -1;
    // A negative frame asks for the slot's loop start.
    if (frame < 0) frame = slot->loopStart;
    const AudioSegment& seg = m_decoder->segments.segments[(size_t)slot->segment];
    if (frame < 0 || (uint32_t)frame >= seg.length) {
        MurvLogMessage(MURV_LOG_INFO, "Decoder seek failed : position is outside stream");
        return -1;
    }
    const int block = frame / m_samplesPerBlock;
    const int64_t bytePosition = (int64_t)block * m_blockAlign;
    const int64_t target = m_audioDataOffset + seg.offset + bytePosition;
    if (target > INT_MAX) return -1;
    const int r = m_stream->Seek((int)target, STREAM_SEEK_SET);
    if (r == 0) {
        slot->bytePosition = (int32_t)bytePosition;
        slot->position = frame;
        const int b = slot->decodingBuffer;
        if (b >= 0 && b < kBufferCount) {
            // This also moves bytePosition to the following block. The read index then skips to
            // the wanted frame: for frame 100 and 65 frames a block, index 35.
            DecodeBlock(b, slot);
            m_buffers[b].readIndex = frame - block * m_samplesPerBlock;
        }
    }
    return r;
}

// Prepares the current slot to play from its stored position, as Seek does, but leaves moving the
// stream to DecodeBlock.
void MurvNativeSubDecoderIMAADPCM::InitializeCurrentDecodingBuffer()
{
    SegmentState& s = m_current;
    const int b = s.decodingBuffer;
    if (b < 0 || b >= kBufferCount || m_samplesPerBlock <= 0 || !ValidSegment(s.segment)) return;
    const int32_t position = s.position > 0 ? s.position : 0;
    s.bytePosition = GetBytePositionFromSampleOffset((unsigned)position);
    DecodeBlock(b, &s);
    m_buffers[b].readIndex = position % m_samplesPerBlock;
}

int MurvNativeSubDecoderIMAADPCM::ReadSlot(int16_t* out, int bytes, SegmentState* slot, bool asCurrent)
{
    const int ch = m_channels;
    if (!out || !m_usable || ch <= 0) return 0;
    const int wanted = bytes / (ch * 2);
    int written = 0;
    int idle = 0;
    while (written < wanted && ValidSegment(slot->segment)) {
        if (slot->position > slot->end) {
            // Past the end already (a late start or a shorter segment).
            if (!PassEnd(slot, asCurrent)) break;
            if (++idle > kMaxIdleSteps) break;
            continue;
        }
        const int b = slot->decodingBuffer;
        if (b < 0 || b >= kBufferCount) break;
        FrameBuffer& fb = m_buffers[b];
        if (fb.readIndex >= fb.held) {
            DecodeBlock(b, slot);
            fb.readIndex = 0;
            if (fb.held == 0) break;  // the data ends here
        }
        // The end frame is itself played, hence the + 1. With position 90, end 99 and 40 frames
        // left in the buffer, 10 are copied and position becomes 100, which triggers PassEnd.
        int64_t n = std::min<int64_t>(wanted - written, (int64_t)slot->end + 1 - slot->position);
        n = std::min<int64_t>(n, fb.held - fb.readIndex);
        if (n < 0) n = 0;
        std::memcpy(out + (size_t)written * ch, fb.frames + (size_t)fb.readIndex * ch, (size_t)n * ch * 2);
        fb.readIndex += (int)n;
        slot->position += (int32_t)n;
        written += (int)n;
        if (n == 0) {
            if (++idle > kMaxIdleSteps) break;
        } else {
            idle = 0;
        }
        if (slot->position > slot->end && !PassEnd(slot, asCurrent)) break;
    }
    return written * ch * 2;
}

int MurvNativeSubDecoderIMAADPCM::DecodeSegment(void* buffer, int bytes, SegmentState* slot)
{
    if (!slot) return 0;
    const bool current = slot == &m_current;
    const int written = ReadSlot(static_cast<int16_t*>(buffer), bytes, slot, current);
    // Checked after the read, so a dying slot still delivers this last stretch of sound before it
    // is marked stopped.
    if (!current && slot->role == SEGMENT_ROLE_DYING && slot->life >= SEGMENT_LIFE_IDLE) {
        slot->life = SEGMENT_LIFE_STOP;
    }
    return written;
}

int MurvNativeSubDecoderIMAADPCM::DecodeCurrentSegmentWithOffset(void* buffer, int bytes)
{
    int16_t* out = static_cast<int16_t*>(buffer);
    const int frameBytes = FrameBytes();
    if (!out || frameBytes <= 0) return 0;
    bytes -= bytes % frameBytes;
    int silence = 0;
    if (m_switchOffset > 0) {
        const int64_t s = (int64_t)m_switchOffset * frameBytes;
        silence = s > bytes ? bytes : (int)s;
        std::memset(out, 0, (size_t)silence);
        m_switchOffset = 0;
    }
    // silence counts bytes but out points to 16-bit samples, hence the halving.
    return silence + ReadSlot(out + silence / 2, bytes - silence, &m_current, true);
}

}  // namespace murv
