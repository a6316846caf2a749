/*
 * Copies PCM segment data straight from the stream into the caller's buffer, with no decoding
 * buffer between. A frame is m_blockAlign bytes, so a slot's position and bytePosition describe
 * the same place and are moved together. DecodeSegment and DecodeCurrentSegmentWithOffset both go
 * through ReadSlot, which puts the shared stream where the slot needs it, reads up to the slot's
 * end and lets PassEnd decide whether to go on.
 */
#include "engine/murv/src/MurvNativeSubDecoderPCM.h"

#include <climits>
#include <cstring>

#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

namespace {

// Read steps in a row that give no byte before a read loop gives up (a
// corrupt file must not spin).
const int kMaxIdleSteps = 8;

}  // namespace

int32_t MurvNativeSubDecoderPCM::GetBytePositionFromSampleOffset(unsigned int frame) const
{
    // Widened to 64 bits before multiplying, so a large frame number is capped at INT_MAX and does
    // not wrap.
    const int64_t p = (int64_t)frame * m_blockAlign;
    return p > INT_MAX ? INT_MAX : (int32_t)p;
}

int MurvNativeSubDecoderPCM::Seek(int frame, SegmentState* slot)
{
    if (!slot || !ValidSegment(slot->segment) || !m_stream) return -1;
    if (frame < 0) frame = slot->loopStart;
    const AudioSegment& seg = m_decoder->segments.segments[(size_t)slot->segment];
    if (frame < 0 || (uint32_t)frame >= seg.length) {
        MurvLogMessage(MURV_LOG_INFO, "Decoder seek failed : position is outside stream");
        return -1;
    }
    const int64_t target = m_audioDataOffset + seg.offset + (int64_t)frame * m_blockAlign;
    if (target > INT_MAX) return -1;
    const int r = m_stream->Seek((int)target, STREAM_SEEK_SET);
    // The slot changes only after the stream has moved, so a failed seek leaves its old position
    // in force.
    if (r == 0) {
        slot->position = frame;
        slot->bytePosition = GetBytePositionFromSampleOffset((unsigned)frame);
    }
    return r;
}

int MurvNativeSubDecoderPCM::ReadSlot(unsigned char* out, int bytes, SegmentState* slot, bool asCurrent)
{
    const int ba = m_blockAlign;
    if (!out || ba <= 0 || !m_stream) return 0;
    // Only whole frames are asked for: with 4-byte frames a request of 1026 bytes becomes 1024.
    bytes -= bytes % ba;
    int written = 0;
    int idle = 0;
    while (written < bytes && ValidSegment(slot->segment)) {
        const AudioSegment& seg = m_decoder->segments.segments[(size_t)slot->segment];
        const int64_t target = m_audioDataOffset + seg.offset + slot->bytePosition;
        if (m_stream->Tell() != target) {
            if (target < 0 || target > INT_MAX || m_stream->Seek((int)target, STREAM_SEEK_SET) != 0) break;
        }
        // The end frame is included, so the limit is the byte after it. For end 99 and 4-byte
        // frames it is 400; from byte 360 with 100 bytes of room, 40 are read.
        const int64_t limit = ((int64_t)slot->end + 1) * ba;
        const int rest = bytes - written;
        const bool reachesEnd = slot->bytePosition + (int64_t)rest >= limit;
        int64_t want = reachesEnd ? limit - slot->bytePosition : rest;
        if (want < 0) want = 0;
        // Never past the segment's own bytes.
        const int64_t inSegment = (int64_t)seg.size - slot->bytePosition;
        bool shortened = false;
        if (want > inSegment) {
            want = inSegment > 0 ? inSegment : 0;
            shortened = true;
        }
        int got = want > 0 ? m_stream->Read(out + written, (int)want) : 0;
        if (got < 0) got = 0;
        written += got;
        // A short read, or a segment with fewer bytes than asked for, stops here without calling
        // PassEnd. The slot still records what was delivered.
        if (got < want || shortened) {
            slot->bytePosition += got;
            slot->position = slot->bytePosition / ba;
            break;  // the data ends here
        }
        if (reachesEnd) {
            slot->bytePosition = (int32_t)limit;
            slot->position = slot->end + 1;
        } else {
            slot->bytePosition += got;
            slot->position = slot->bytePosition / ba;
        }
        // Nothing is read when the slot already stands at or past its limit. PassEnd may then move
        // it on, and the idle count bounds how often that can repeat.
        if (got == 0) {
            if (++idle > kMaxIdleSteps) break;
        } else {
            idle = 0;
        }
        if (slot->position > slot->end && !PassEnd(slot, asCurrent)) break;
    }
    return written;
}

int MurvNativeSubDecoderPCM::DecodeSegment(void* buffer, int bytes, SegmentState* slot)
{
    if (!slot) return 0;
    const bool current = slot == &m_current;
    const int written = ReadSlot(static_cast<unsigned char*>(buffer), bytes, slot, current);
    // A dying slot other than the current one is marked stopped once this read has delivered its
    // sound.
    if (!current && slot->role == SEGMENT_ROLE_DYING && slot->life >= SEGMENT_LIFE_IDLE) {
        slot->life = SEGMENT_LIFE_STOP;
    }
    return written;
}

int MurvNativeSubDecoderPCM::DecodeCurrentSegmentWithOffset(void* buffer, int bytes)
{
    unsigned char* out = static_cast<unsigned char*>(buffer);
    if (!out || m_blockAlign <= 0) return 0;
    bytes -= bytes % m_blockAlign;
    int silence = 0;
    if (m_switchOffset > 0) {
        // The switch offset is in frames: 100 frames of 4 bytes put 400 zero bytes before the
        // segment's sound.
        const int64_t s = (int64_t)m_switchOffset * m_blockAlign;
        silence = s > bytes ? bytes : (int)s;
        std::memset(out, 0, (size_t)silence);
        m_switchOffset = 0;
    }
    return silence + ReadSlot(out + silence, bytes - silence, &m_current, true);
}

}  // namespace murv
