/*
 * Reads the chunks of a RIFF/WAVE file and leaves the decoding to a sub-decoder for PCM or IMA
 * ADPCM. The first cursor with a stream parses the header into the decoder, and later cursors use
 * that result. Each cursor then checks the header and, if it is usable, builds its own sub-decoder
 * on its own stream cursor. Without a sub-decoder the track parameters are not filled in, and
 * decoding, seeking and looping just report an assertion.
 */
#include "engine/murv/src/DecoderMSWavCursor.h"

#include <climits>
#include <cstring>

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/MurvBytes.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/MurvMSWavSubDecoderIMAADPCM.h"
#include "engine/murv/src/MurvMSWavSubDecoderPCM.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

namespace {

const int kChunkHeaderSize = 8;
const uint32_t kFmtFieldsSize = 16;
const uint32_t kFactFieldsSize = 4;
const int kMaxChannels = 8;

bool IdIs(const char* id, const char* name)
{
    // Chunk ids are four bytes without a terminating zero, so string comparison would run past
    // them.
    return std::memcmp(id, name, 4) == 0;
}

// Steps over `count` bytes; false when that leaves the stream.
bool Skip(StreamCursorInterface* cursor, uint32_t count)
{
    if (count == 0) return true;
    // Seek takes a signed int, and a larger count would turn negative and move backwards.
    if (count > (uint32_t)INT_MAX) return false;
    return cursor->Seek((int)count, STREAM_SEEK_CUR) == 0;
}

}  // namespace

DecoderMSWavCursor::DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor), m_header(&decoder->GetHeader())
{
    if (decoder->IsParsePending() && m_streamCursor) {
        ParseFile();
        // Cleared whatever the parse found, so a broken file is not scanned again by each new
        // cursor.
        decoder->ClearParsePending();
    }
    if (HeaderIsUsable()) {
        if (m_header->formatTag == WAVE_FORMAT_PCM) {
            m_subDecoder = MurvNew<MurvMSWavSubDecoderPCM>(m_streamCursor, m_header);
        } else {
            // HeaderIsUsable admits two format tags, so anything that is not PCM here is IMA
            // ADPCM.
            m_subDecoder = MurvNew<MurvMSWavSubDecoderIMAADPCM>(m_streamCursor, m_header);
        }
    }
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Could not initialize MSWav subdecoder\n");
        return;
    }
    m_trackParams.channels = m_subDecoder->GetChannels();
    m_trackParams.sampleRate = m_subDecoder->GetSampleRate();
    m_trackParams.bitsPerSample = m_subDecoder->GetBitsPerSample();
    m_trackParams.samples = (int)m_subDecoder->GetTotalFrames();
}

DecoderMSWavCursor::~DecoderMSWavCursor()
{
    MurvDelete(m_subDecoder);
}

bool DecoderMSWavCursor::HeaderIsUsable() const
{
    const WaveChunk& h = *m_header;
    // A header that was never filled in is all zeros and already fails here.
    if (!IdIs(h.riffId, "RIFF") || !IdIs(h.formType, "WAVE")) return false;
    if (h.formatTag != WAVE_FORMAT_PCM && h.formatTag != WAVE_FORMAT_IMA_ADPCM) return false;
    // Header values that the decoding divides by or sizes buffers with.
    if (h.fmtSize < kFmtFieldsSize) return false;
    if (h.channels < 1 || h.channels > kMaxChannels) return false;
    if (h.formatTag == WAVE_FORMAT_PCM) {
        if (h.bitsPerSample != 8 && h.bitsPerSample != 16) return false;
        // A PCM block is one sample for each channel: 16-bit stereo needs 2 x 2 = 4 bytes.
        if (h.blockAlign != h.channels * (h.bitsPerSample / 8)) return false;
    } else {
        // Each IMA ADPCM block opens with 4 bytes of header per channel. A stereo block of 8 bytes
        // would carry no packed samples, so at least 9 are required.
        if (h.blockAlign <= 4 * h.channels) return false;
    }
    return true;
}

void DecoderMSWavCursor::ParseFile()
{
    StreamCursorInterface* sc = m_streamCursor;
    WaveChunk& h = *m_header;
    const int saved = sc->Tell();
    // The stream's size: the last byte's position + 1.
    long long streamSize = 0;
    // If this seek fails the size stays 0, and data chunks are then recorded as empty.
    if (sc->Seek(0, STREAM_SEEK_END) == 0) streamSize = (long long)sc->Tell() + 1;
    sc->Seek(0, STREAM_SEEK_SET);

    bool riffSeen = false;
    while (!sc->EndOfStream()) {
        int position = sc->Tell();
        if (position < 0) break;
        // Chunks start at even offsets. A 5-byte payload at 20 ends at 25, so the next header is
        // at 26. The variable is moved along too, because it becomes the data node's offset below.
        if (position & 1) {  // RIFF pad byte after an odd-sized chunk
            if (sc->Seek(1, STREAM_SEEK_CUR) != 0) break;
            ++position;
        }
        unsigned char chunk[kChunkHeaderSize];
        if (sc->Read(chunk, kChunkHeaderSize) < kChunkHeaderSize) break;
        const char* id = reinterpret_cast<const char*>(chunk);
        const uint32_t size = ReadLE32(chunk + 4);

        if (IdIs(id, "RIFF")) {
            std::memcpy(h.riffId, id, 4);
            h.riffSize = size;
            unsigned char form[4];
            // Only the form type is consumed and the RIFF size is not skipped, because its payload
            // is the sequence of chunks to be scanned.
            if (sc->Read(form, 4) < 4) break;
            std::memcpy(h.formType, form, 4);
            riffSeen = true;
            continue;  // the chunks inside the RIFF chunk follow
        }
        if (IdIs(id, "fmt ")) {
            std::memcpy(h.fmtId, id, 4);
            h.fmtSize = size;
            if (size < kFmtFieldsSize) {
                // Too short to hold the format: the header stays refused.
                if (!Skip(sc, size)) break;
            } else {
                unsigned char fmt[kFmtFieldsSize];
                if (sc->Read(fmt, (int)kFmtFieldsSize) < (int)kFmtFieldsSize) break;
                h.formatTag = ReadLE16(fmt);
                h.channels = ReadLE16(fmt + 2);
                h.sampleRate = ReadLE32(fmt + 4);
                h.byteRate = ReadLE32(fmt + 8);
                h.blockAlign = ReadLE16(fmt + 12);
                h.bitsPerSample = ReadLE16(fmt + 14);
                // Formats with extra fields have a longer chunk: a size of 20 leaves 4 bytes to
                // step over.
                if (!Skip(sc, size - kFmtFieldsSize)) break;
            }
        } else if (IdIs(id, "fact")) {
            std::memcpy(h.factId, id, 4);
            h.factSize = size;
            unsigned char count[kFactFieldsSize];
            if (sc->Read(count, (int)kFactFieldsSize) < (int)kFactFieldsSize) break;
            h.factSampleCount = ReadLE32(count);
            // A longer fact chunk is stepped over whole.
            if (size > kFactFieldsSize && !Skip(sc, size - kFactFieldsSize)) break;
        } else if (IdIs(id, "data")) {
            std::memcpy(h.dataId, id, 4);
            h.dataSize = size;
            // The chunk holds at most what the stream has after its header.
            long long available = streamSize - position - kChunkHeaderSize;
            if (available < 0) available = 0;
            // With a stream of 1000 bytes and a data header at 36 that claims 5000, 1000 - 36 - 8
            // = 956 bytes are available and the node gets 956. The header's dataSize keeps the
            // claimed 5000.
            const int32_t nodeSize = (int32_t)(size < available ? size : available);
            if (!h.AddNode(position, nodeSize)) break;
            // The node is in the list before this step, so a chunk that reaches the end of the
            // stream is kept even if the scan stops here.
            if (!Skip(sc, (uint32_t)nodeSize)) break;
        } else {
            if (!Skip(sc, size)) break;  // LIST and any other chunk
        }
        // A file whose first chunk is not RIFF is given up after that one chunk.
        if (!riffSeen) break;
    }
    // Every way out of the loop passes here, so the cursor is put back to where it stood before
    // the parse.
    sc->Seek(saved, STREAM_SEEK_SET);
}

int DecoderMSWavCursor::Decode(void* buffer, int bytes)
{
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Not MSWav subdecoder, cannot decode\n\n");
        return 0;
    }
    return m_subDecoder->Decode(buffer, bytes);
}

bool DecoderMSWavCursor::HasData()
{
    // Unlike the neighbouring calls this one stays silent without a sub-decoder, and simply tells
    // the caller there is nothing to decode.
    return m_subDecoder ? m_subDecoder->HasData() : false;
}

int DecoderMSWavCursor::Seek(unsigned int frame)
{
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Not MSWav subdecoder, cannot Seek\n\n");
        return -1;
    }
    return m_subDecoder->Seek(frame);
}

void DecoderMSWavCursor::SetLoop(bool loop)
{
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Not MSWav subdecoder, cannot SetLoop\n\n");
        return;
    }
    // Looping happens inside the sub-decoder, so the flag is passed on to it instead of being kept
    // in the base class.
    m_subDecoder->SetLoop(loop);
}

}  // namespace murv
