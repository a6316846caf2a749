/*
 * Lets libmpcdec pull Musepack data through an engine stream cursor and hands it out as 16-bit
 * PCM. The reader callbacks find that cursor in the reader's data field. Decode first uses up what
 * the previous call left in the frame buffer, then demuxes further frames, while Deliver converts
 * samples and advances both the buffer and the track position. If the stream cannot be opened the
 * demuxer stays null, and Decode and HasData yield nothing.
 */
#include "engine/murv/src/DecoderMPC8Cursor.h"

#include <climits>

#include "engine/murv/src/DecoderMPC8.h"
#include "engine/murv/src/DecoderStbVorbisCursor.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

namespace {

StreamCursorInterface* CursorOf(mpc_reader* reader)
{
    return reader ? static_cast<StreamCursorInterface*>(reader->data) : nullptr;
}

mpc_int32_t ReaderRead(mpc_reader* reader, void* buffer, mpc_int32_t bytes)
{
    StreamCursorInterface* c = CursorOf(reader);
    return c ? c->Read(static_cast<unsigned char*>(buffer), bytes) : 0;
}

mpc_bool_t ReaderSeek(mpc_reader* reader, mpc_int32_t offset)
{
    StreamCursorInterface* c = CursorOf(reader);
    // The engine reports success as 0 and the library expects nonzero, hence the comparison.
    return c ? c->Seek(offset, STREAM_SEEK_SET) == 0 : 0;
}

mpc_int32_t ReaderTell(mpc_reader* reader)
{
    StreamCursorInterface* c = CursorOf(reader);
    return c ? c->Tell() : 0;
}

mpc_int32_t ReaderGetSize(mpc_reader* reader)
{
    return StreamCursorSize(CursorOf(reader));
}

mpc_bool_t ReaderCanSeek(mpc_reader*)
{
    return 1;
}

}  // namespace

DecoderMPC8Cursor::DecoderMPC8Cursor(DecoderMPC8* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor)
{
    // The reader must be complete before mpc_demux_init, which already reads through it. It is a
    // member because the demuxer goes on calling it while decoding.
    m_reader.read = ReaderRead;
    m_reader.seek = ReaderSeek;
    m_reader.tell = ReaderTell;
    m_reader.get_size = ReaderGetSize;
    m_reader.canseek = ReaderCanSeek;
    m_reader.data = streamCursor;
    if (streamCursor) {
        streamCursor->Seek(0, STREAM_SEEK_SET);
        m_demux = mpc_demux_init(&m_reader);
    }
    if (!m_demux) return;
    mpc_streaminfo info;
    mpc_demux_get_info(m_demux, &info);
    // The frame buffer holds one frame of at most two channels.
    if (info.channels < 1 || info.channels > 2 || info.samples == 0) {
        mpc_demux_exit(m_demux);
        // Cleared so that the destructor does not close the demuxer a second time and IsOpen
        // reports false.
        m_demux = nullptr;
        return;
    }
    const int override = decoder ? decoder->GetSampleRateOverride() : -1;
    m_trackParams.channels = (int)info.channels;
    m_trackParams.bitsPerSample = 16;
    // The override changes the reported rate only; the samples are not resampled here.
    m_trackParams.sampleRate = override >= 1 ? override : (int)info.sample_freq;
    m_trackParams.samples = info.samples > (mpc_uint64_t)INT_MAX ? INT_MAX : (int)info.samples;
}

DecoderMPC8Cursor::~DecoderMPC8Cursor()
{
    if (m_demux) mpc_demux_exit(m_demux);
}

int DecoderMPC8Cursor::Deliver(short* out, int wanted)
{
    // The count is limited by what the buffer still holds, by the request and by the rest of the
    // track. With 1152 frames decoded, 1000 used and 500 wanted, 152 are delivered. The track
    // limit cuts off surplus samples in the last frame.
    int n = m_framesDecoded - m_framesUsed;
    if (n > wanted) n = wanted;
    if (n > m_trackParams.samples - m_position) n = m_trackParams.samples - m_position;
    if (n <= 0) return 0;
    const int channels = m_trackParams.channels;
    ConvertFloatToShort(m_frameBuffer + m_framesUsed * channels, out, n * channels);
    m_framesUsed += n;
    m_position += n;
    return n;
}

int DecoderMPC8Cursor::Decode(void* buffer, int bytes)
{
    if (!m_demux || !buffer || bytes <= 0) return 0;
    const int channels = m_trackParams.channels;
    const int frameBytes = channels * 2;
    // A partial frame at the end is left unwritten: 1023 bytes of stereo hold 255 frames of 4
    // bytes, so at most 1020 bytes are returned.
    int wanted = bytes / frameBytes;
    short* out = static_cast<short*>(buffer);
    int delivered = Deliver(out, wanted);
    wanted -= delivered;
    while (wanted > 0) {
        if (m_position >= m_trackParams.samples) {
            if (!m_loop || mpc_demux_seek_sample(m_demux, 0) != MPC_STATUS_OK) break;
            m_position = 0;
            // Anything left in the buffer belongs to the end of the track and must not be played
            // after the jump to the start.
            m_framesDecoded = m_framesUsed = 0;
            continue;
        }
        mpc_frame_info frame;
        frame.buffer = m_frameBuffer;
        const mpc_status status = mpc_demux_decode(m_demux, &frame);
        // A stream that yields nothing more before its stated length (a
        // truncated file) ends here rather than being asked again forever.
        if (status != MPC_STATUS_OK || frame.bits == -1 ||
            frame.samples > (mpc_uint32_t)(MPC_DECODER_BUFFER_LENGTH / channels)) {
            m_ended = true;
            break;
        }
        m_framesDecoded = (int)frame.samples;
        m_framesUsed = 0;
        const int n = Deliver(out + delivered * channels, wanted);
        delivered += n;
        wanted -= n;
        if (frame.samples == 0 && n == 0) {
            // Frames without samples are legal, but not forever.
            if (++m_emptyFrames > kMaxEmptyFrames) {
                // Reached at the 65th empty frame in a row. The count is a member, so it carries
                // on across calls.
                m_ended = true;
                break;
            }
        } else {
            m_emptyFrames = 0;
        }
    }
    return delivered * frameBytes;
}

bool DecoderMPC8Cursor::HasData()
{
    return m_demux && !m_ended && m_position < m_trackParams.samples;
}

}  // namespace murv
