/*
 * Carries a data source from its deferred load to its release. Update runs the load that the flags
 * select and leaves the state ready or failed. The load routines open a stream cursor, then a
 * decoder cursor on top of it, and close them in reverse order. The two in-memory loads swap the
 * owned stream, and for raw PCM the decoder as well, once the replacements exist. ShouldDie then
 * weighs emitters, references, release requests and failure.
 */
#include "engine/murv/src/DataObj.h"

#include <cstring>

#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/DecoderRaw.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/StreamInterface.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace murv {

DataObj::DataObj(int group, StreamInterface* stream, DecoderInterface* decoder, const TrackParams& params,
                 int state, unsigned int loadingFlags)
    : m_group(group), m_trackParams(params), m_stream(stream), m_decoder(decoder), m_state(state),
      m_loadingFlags((uint16_t)(loadingFlags & 0xFFFF))
{
}

DataObj::~DataObj()
{
    MurvDelete(m_decoder);
    MurvDelete(m_stream);
}

bool DataObj::IsGroup(unsigned int mask) const
{
    // The range test must come first, because shifting a 32-bit value by a negative count or by 32
    // and more is undefined. Group 3, for example, tests mask bit 8.
    return m_group >= 0 && m_group < 32 && (mask & (1u << m_group)) != 0;
}

float DataObj::GetDuration() const
{
    if (!IsReady()) {
        std::printf("[MURV W%d] Current data source state doesn't allow %s calls\n", (int)MURV_LOG_INFO,
                    "GetDuration");
        return 0.0f;
    }
    // Guards the division below. Samples are counted per channel, so 88200 samples at 44100 Hz
    // last 2 seconds, mono or stereo.
    if (m_trackParams.sampleRate <= 0) return 0.0f;
    return (float)m_trackParams.samples / (float)m_trackParams.sampleRate;
}

void DataObj::RegisterEmitter(long long id)
{
    m_emitters.push_back(id);
}

void DataObj::UnregisterEmitter(long long id)
{
    for (EmitterIdList::iterator it = m_emitters.begin(); it != m_emitters.end(); ++it) {
        if (*it == id) {
            // Erasing invalidates the iterator, so the loop must end here. An id registered twice
            // therefore needs two calls to disappear.
            m_emitters.erase(it);
            return;
        }
    }
}

void DataObj::NeedToDie()
{
    m_needToDie = true;
    // Leaving the loading state also cancels a deferred load that Update has not started yet.
    m_state = DATA_STATE_DYING;
}

bool DataObj::ShouldDie() const
{
    // A release request or a failed load wins over emitters and references that are still held.
    return (m_emitters.empty() && m_refCount == 0) || m_needToDie || m_state == DATA_STATE_FAILED;
}

bool DataObj::RawByteCount(const TrackParams& params, int& bytes)
{
    // All three factors come from the file's header: the product is formed
    // in 64 bits and bounded before anything is allocated from it.
    long long n = (long long)params.channels * params.samples * (params.bitsPerSample / 8);
    // Channels and samples are tested one by one because two negative values would give a positive
    // product. Stereo with 44100 samples of 16 bits gives 2 x 44100 x 2 = 176400 bytes, while
    // fewer than 8 bits per sample makes the last factor 0 and is refused.
    if (params.channels <= 0 || params.samples <= 0 || n <= 0 || n > kMaxRawBytes) return false;
    bytes = (int)n;
    return true;
}

bool DataObj::LoadPlain()
{
    StreamCursorInterface* sc = m_stream ? m_stream->CreateNewCursor() : nullptr;
    DecoderCursorInterface* dc = (sc && m_decoder) ? m_decoder->CreateNewCursor(sc) : nullptr;
    if (dc) {
        m_trackParams = dc->GetTrackParams();
        m_decoder->DestroyCursor(dc);
    }
    if (sc) m_stream->DestroyCursor(sc);
    // Both cursors are gone by now; their pointers are tested just to learn whether they could be
    // created.
    if (!sc || !dc || m_trackParams.samples <= 0) {
        MurvLogMessage(MURV_LOG_ERROR, "Unable to load data source");
        return false;
    }
    return true;
}

bool DataObj::LoadToRam()
{
    if (!m_stream || !m_decoder) return false;
    const int size = m_stream->Size();
    if (size <= 0) return false;
    unsigned char* buffer = static_cast<unsigned char*>(MurvAlloc((unsigned int)size, MURV_MEM_HINT_DEFAULT));
    if (!buffer) return false;
    StreamCursorInterface* sc = m_stream->CreateNewCursor();
    int got = sc ? sc->Read(buffer, size) : 0;
    if (sc) m_stream->DestroyCursor(sc);
    // A partial copy is useless to the decoder, so a short read fails the load and the original
    // stream stays in place.
    if (!sc || got < size) {
        MurvFree(buffer);
        return false;
    }
    // The stream takes the buffer over: the sound is not held twice.
    StreamMemoryBufferParams params;
    params.data = buffer;
    params.size = size;
    params.adopt = true;
    StreamInterface* memory = StreamMemoryBufferFactory(&params);
    if (!memory) return false;
    // The copy is complete and no cursor is open on the old stream, so it can go. The data is
    // still encoded, which is why the decoder is kept.
    MurvDelete(m_stream);
    m_stream = memory;

    sc = m_stream->CreateNewCursor();
    DecoderCursorInterface* dc = sc ? m_decoder->CreateNewCursor(sc) : nullptr;
    if (dc) {
        m_trackParams = dc->GetTrackParams();
        m_decoder->DestroyCursor(dc);
    }
    if (sc) m_stream->DestroyCursor(sc);
    return sc && dc;
}

bool DataObj::LoadAsRaw()
{
    if (!m_stream || !m_decoder) return false;
    StreamCursorInterface* sc = m_stream->CreateNewCursor();
    DecoderCursorInterface* dc = sc ? m_decoder->CreateNewCursor(sc) : nullptr;
    if (!dc) {
        if (sc) m_stream->DestroyCursor(sc);
        return false;
    }
    m_trackParams = dc->GetTrackParams();
    int size = 0;
    unsigned char* buffer = nullptr;
    int got = 0;
    // The size comes from the track parameters, so these must be read before the buffer can be
    // allocated. When the size is refused, buffer stays null and the load fails after the cursors
    // are closed.
    if (RawByteCount(m_trackParams, size)) {
        buffer = static_cast<unsigned char*>(MurvAlloc((unsigned int)size, MURV_MEM_HINT_DEFAULT));
        if (buffer) got = dc->Decode(buffer, size);
    }
    m_decoder->DestroyCursor(dc);
    m_stream->DestroyCursor(sc);
    if (!buffer) return false;
    if (got < 1) {
        MurvFree(buffer);
        return false;
    }
    // A short decode leaves silence, not stale memory, after the decoded part.
    if (got < size) std::memset(buffer + got, 0, (size_t)(size - got));

    // The stream takes the decoded samples over: they are not held twice.
    StreamMemoryBufferParams params;
    params.data = buffer;
    params.size = size;
    params.adopt = true;
    StreamInterface* memory = StreamMemoryBufferFactory(&params);
    // Decoded PCM in memory has no header, so the raw decoder is told the format through the track
    // parameters.
    DecoderInterface* raw = memory ? DecoderRawFactory(&m_trackParams) : nullptr;
    if (!raw) {
        MurvDelete(memory);
        return false;
    }
    // Stream and decoder are replaced as a pair, since the old decoder cannot read raw samples. A
    // failure before this point leaves both originals untouched.
    MurvDelete(m_stream);
    m_stream = memory;
    MurvDelete(m_decoder);
    m_decoder = raw;
    return true;
}

void DataObj::Update()
{
    if (m_state != DATA_STATE_LOADING) return;
    bool ok = true;
    // The value is compared whole, not bit by bit. The constructor has cut it to 16 bits, so
    // LOAD_TO_RAM with LOAD_ASYNC, 0x10001, arrives here as 1.
    switch (m_loadingFlags) {
    case MURV_SOURCE_LOAD_PLAIN: ok = LoadPlain(); break;
    case MURV_SOURCE_LOAD_TO_RAM: ok = LoadToRam(); break;
    case MURV_SOURCE_LOAD_AS_RAW: ok = LoadAsRaw(); break;
    default: break;  // other flags make the source ready as it is
    }
    m_state = ok ? DATA_STATE_READY : DATA_STATE_FAILED;
}

}  // namespace murv
