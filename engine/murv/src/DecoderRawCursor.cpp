/*
 * Hands out PCM bytes from a stream cursor as they are, and uses the track format copied from the
 * decoder to turn frame numbers into byte offsets.
 */
#include "engine/murv/src/DecoderRawCursor.h"

#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

DecoderRawCursor::DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor)
{
    m_trackParams = decoder->GetTrackParams();
}

int DecoderRawCursor::Decode(void* buffer, int bytes)
{
    if (bytes <= 0 || !buffer || !m_streamCursor) return 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    int done = 0;
    while (done < bytes) {
        int n = m_streamCursor->Read(out + done, bytes - done);
        if (n <= 0) break;
        done += n;
        // A looping cursor rewinds within the call, so one buffer can hold the end and the start
        // of the track; a failed rewind returns what was read so far.
        if (m_loop && m_streamCursor->EndOfStream()) {
            if (m_streamCursor->Seek(0, STREAM_SEEK_SET) != 0) break;
        }
    }
    return done;
}

bool DecoderRawCursor::HasData()
{
    return m_streamCursor && !m_streamCursor->EndOfStream();
}

int DecoderRawCursor::Seek(unsigned int frame)
{
    if (frame > (unsigned int)(m_trackParams.samples < 0 ? 0 : m_trackParams.samples)) {
        MurvLogMessage(MURV_LOG_INFO, "Decoder seek failed : position is outside stream");
        return -1;
    }
    if (!m_streamCursor) return -1;
    // For 16-bit stereo, frame 1000 becomes byte 1000 * 2 * 2 = 4000. The 64-bit product lets the
    // next line catch offsets beyond an int.
    long long offset = (long long)frame * m_trackParams.channels * (m_trackParams.bitsPerSample / 8);
    if (offset < 0 || offset > 0x7FFFFFFF) return -1;
    m_streamCursor->Seek((int)offset, STREAM_SEEK_SET);
    return 0;
}

bool DecoderRawCursor::AllowBufferReference()
{
    return m_streamCursor ? m_streamCursor->AllowBufferReference() : false;
}

}  // namespace murv
