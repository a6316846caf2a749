/*
 * Parses an interactive-music file into the decoder's shared tables and drives one segment player
 * per cursor. Parser::Run checks the header, Walk hands each known chunk to its reader, and Finish
 * makes the checks that need several tables. Chunk order matters where one reader uses another's
 * result: Segm before Cues, Stat before Trsn, Plst before Grps, Grps before Grpe. During playback,
 * state names become indices in a mutex-guarded ring from which Decode takes at most one per call.
 * A refused file leaves the cursor without a sub-decoder.
 */
#include "engine/murv/src/DecoderNativeCursor.h"

#include <climits>
#include <cstring>
#include <string>

#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/MurvBytes.h"
#include "engine/murv/src/MurvLog.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/MurvNativeSubDecoderIMAADPCM.h"
#include "engine/murv/src/MurvNativeSubDecoderPCM.h"
#include "engine/murv/src/StreamCursorInterface.h"

namespace murv {

namespace {

const uint32_t kHeaderSize = 16;
const uint32_t kFileHeaderBytes = 8;  // magic and header size
const uint32_t kChunkHeaderBytes = 8;
const uint32_t kNotReadBytes = 8;  // between the chunk area and the audio
const uint32_t kAfmtBytes = 12;
const int kMaxChannels = 8;
const size_t kStateNameBytes = 28;

// Smallest records accepted per table: the full size for tables without
// defaults, the first field for the others.
const uint32_t kSegmMin = 24, kCuesMin = 12, kStatMin = 4, kTrsnMin = 4, kRuleMin = 36, kPlstMin = 4, kGrpsMin = 24,
               kGrpeMin = 32;

int32_t I32(const unsigned char* p)
{
    return (int32_t)ReadLE32(p);
}

float F32(const unsigned char* p)
{
    const uint32_t bits = ReadLE32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// One table chunk: its records.
struct Table {
    const unsigned char* records = nullptr;
    uint32_t count = 0;
    uint32_t size = 0;  // bytes per record
    const unsigned char* Record(uint32_t i) const { return records + (size_t)i * size; }
    // A field of `bytes` at `offset` of record i, or null when the record is
    // too short to hold it (the field then keeps its default).
    const unsigned char* Field(uint32_t i, uint32_t offset, uint32_t bytes) const
    {
        return offset + bytes <= size ? Record(i) + offset : nullptr;
    }
};

// Reads one file into a decoder that the caller has just cleared. Each step returns null or a
// message, and the first message ends the parse. Records go straight into the decoder, so after a
// failure the caller must clear it again.
class Parser {
public:
    Parser(DecoderNative& d, StreamCursorInterface* sc) : m_d(d), m_sc(sc) {}

    // Null on success, else why the file is refused.
    const char* Run();

private:
    const char* Walk(const unsigned char* area, uint32_t size);
    const char* ReadTable(const unsigned char* payload, uint32_t size, uint32_t minRecord, Table& t);
    const char* Afmt(const unsigned char* p, uint32_t size);
    const char* Segm(const Table& t);
    const char* Cues(const Table& t);
    const char* Stat(const Table& t);
    const char* Trsn(const Table& t);
    const char* Rule(const Table& t);
    const char* Plst(const Table& t);
    const char* Grps(const Table& t);
    const char* Grpe(const Table& t);
    const char* Finish();

    DecoderNative& m_d;
    StreamCursorInterface* m_sc;
    // Stays 0 when the seek to the end fails; every audio offset is then refused, since the
    // smallest accepted one is 32.
    int64_t m_streamSize = 0;
    bool m_seen[9] = {};
    NativeVector<int32_t> m_elementCounts;    // per playlist, elements added so far
    NativeVector<int32_t> m_groupCounts;      // per playlist, groups added so far
    NativeVector<int32_t> m_elementSegments;  // every element's segment, checked at the end
};

const char* Parser::Run()
{
    StreamCursorInterface* sc = m_sc;
    // The position reached by seeking to the end is taken as that of the last byte, so the size is
    // one more.
    if (sc->Seek(0, STREAM_SEEK_END) == 0) m_streamSize = (int64_t)sc->Tell() + 1;
    if (sc->Tell() != 0 && sc->Seek(0, STREAM_SEEK_SET) != 0) return "cannot seek to its start";
    unsigned char head[kFileHeaderBytes];
    if (sc->Read(head, (int)kFileHeaderBytes) < (int)kFileHeaderBytes) return "shorter than its header";
    if (std::memcmp(head, "MrvN", 4) != 0) return "no \"MrvN\" magic";
    std::memcpy(m_d.chunks.magic, head, 4);
    const uint32_t headerSize = ReadLE32(head + 4);
    if (headerSize != kHeaderSize) return "header size is not 16";
    m_d.chunks.headerSize = headerSize;
    unsigned char payload[kHeaderSize];
    if (sc->Read(payload, (int)kHeaderSize) < (int)kHeaderSize) return "shorter than its header";
    std::memcpy(m_d.chunks.headerPayload, payload, sizeof(m_d.chunks.headerPayload));
    const uint32_t d = ReadLE32(payload + 12);
    // The chunk area lies between the header and D - 8; the audio at D.
    if (d < kFileHeaderBytes + headerSize + kNotReadBytes || (int64_t)d > m_streamSize) {
        return "audio data offset outside the file";
    }
    m_d.chunks.audioDataOffset = d;
    // For D = 100 this leaves 100 - 8 - 16 - 8 = 68 bytes of chunks. The check above keeps the
    // unsigned subtraction from wrapping; D = 32 gives an empty area.
    const uint32_t areaSize = d - kFileHeaderBytes - headerSize - kNotReadBytes;
    NativeVector<unsigned char> area(areaSize);
    if (areaSize > 0 && sc->Read(area.data(), (int)areaSize) < (int)areaSize) return "chunk area cut short";
    if (const char* why = Walk(area.data(), areaSize)) return why;
    return Finish();
}

// Steps through the chunks by their declared sizes. Each payload length is checked against what
// remains, so pos never passes size and size - pos cannot wrap. Fewer than 8 trailing bytes are
// ignored, and no padding is skipped between chunks.
const char* Parser::Walk(const unsigned char* area, uint32_t size)
{
    enum { AFMT, SEGM, CUES, STAT, TRSN, RULE, PLST, GRPS, GRPE };
    uint32_t pos = 0;
    while (size - pos >= kChunkHeaderBytes) {
        const unsigned char* id = area + pos;
        const uint32_t s = ReadLE32(area + pos + 4);
        if (s > size - pos - kChunkHeaderBytes) return "a chunk runs past the chunk area";
        const unsigned char* p = area + pos + kChunkHeaderBytes;
        pos += kChunkHeaderBytes + s;

        struct Kind {
            const char* id;
            int which;
            uint32_t minRecord;
            bool once;
            const char* (Parser::*read)(const Table&);
        };
        // The kinds marked once size their table, so a second chunk would wipe the records of the
        // first. Cues, Grps and Grpe append to what exists and may therefore repeat.
        static const Kind kTables[] = {
            {"Segm", SEGM, kSegmMin, true, &Parser::Segm},  {"Cues", CUES, kCuesMin, false, &Parser::Cues},
            {"Stat", STAT, kStatMin, true, &Parser::Stat},  {"Trsn", TRSN, kTrsnMin, true, &Parser::Trsn},
            {"Rule", RULE, kRuleMin, true, &Parser::Rule},  {"Plst", PLST, kPlstMin, true, &Parser::Plst},
            {"Grps", GRPS, kGrpsMin, false, &Parser::Grps}, {"Grpe", GRPE, kGrpeMin, false, &Parser::Grpe},
        };
        if (std::memcmp(id, "Afmt", 4) == 0) {
            if (m_seen[AFMT]) return "a second \"Afmt\" chunk";
            m_seen[AFMT] = true;
            if (const char* why = Afmt(p, s)) return why;
            continue;
        }
        const Kind* kind = nullptr;
        for (const Kind& k : kTables) {
            if (std::memcmp(id, k.id, 4) == 0) kind = &k;
        }
        if (!kind) continue;  // a chunk this reader does not use
        if (kind->once && m_seen[kind->which]) return "a table chunk appears twice";
        m_seen[kind->which] = true;
        Table t;
        if (const char* why = ReadTable(p, s, kind->minRecord, t)) return why;
        if (const char* why = (this->*kind->read)(t)) return why;
    }
    return nullptr;
}

// Derives the record size, as the file stores only the count. A 100-byte payload with 4 records
// gives (100 - 4) / 4 = 24 bytes each; 101 bytes would leave one over and be refused. Records
// longer than minRecord pass, so readers must step by t.size.
const char* Parser::ReadTable(const unsigned char* payload, uint32_t size, uint32_t minRecord, Table& t)
{
    if (size < 4) return "a table chunk without a record count";
    t.count = ReadLE32(payload);
    if (t.count == 0) return "a table chunk with no records";
    t.size = (size - 4) / t.count;
    if (4 + (uint64_t)t.count * t.size != size) return "a table chunk whose size is not a whole number of records";
    if (t.size < minRecord) return "a table chunk with records too short";
    if (t.count > (uint32_t)INT_MAX) return "a table chunk with too many records";
    t.records = payload + 4;
    return nullptr;
}

const char* Parser::Afmt(const unsigned char* p, uint32_t size)
{
    NativeChunks& c = m_d.chunks;
    std::memcpy(c.afmtId, "Afmt", 4);
    c.afmtSize = size;
    if (size < kAfmtBytes) return "\"Afmt\" chunk too short";
    c.formatTag = ReadLE16(p);
    c.channels = ReadLE16(p + 2);
    c.sampleRate = ReadLE32(p + 4);
    c.blockAlign = ReadLE16(p + 8);
    c.bitsPerSample = 16;  // the decoder always writes 16-bit samples
    if (c.formatTag != NATIVE_FORMAT_PCM && c.formatTag != NATIVE_FORMAT_IMA_ADPCM) return "unknown format tag";
    if (c.channels < 1 || c.channels > kMaxChannels) return "channel count out of range";
    if (c.sampleRate < 1 || c.sampleRate > (uint32_t)INT_MAX) return "sample rate out of range";
    if (c.formatTag == NATIVE_FORMAT_PCM && c.blockAlign != c.channels * 2)
        return "PCM block align is not channels x 2";
    // Each block opens with 4 header bytes per channel and must hold data beyond them: more than 8
    // bytes for stereo. Finish divides by the frames per block, which this keeps at 1 or more.
    if (c.formatTag == NATIVE_FORMAT_IMA_ADPCM && c.blockAlign <= 4 * c.channels) {
        return "IMA ADPCM block align too small";
    }
    return nullptr;
}

// Checks only the length here; offset and size wait for Finish, since Afmt may come later. A
// length of at least 1 keeps the last frame, length - 1, from going below 0 in Cues and Finish.
const char* Parser::Segm(const Table& t)
{
    if (!m_d.CreateSegmentsInfoContainers((int32_t)t.count, (int32_t)t.size)) return "no memory";
    for (uint32_t i = 0; i < t.count; ++i) {
        AudioSegment& s = m_d.segments.segments[i];
        const unsigned char* r = t.Record(i);
        s.offset = ReadLE32(r);
        s.size = ReadLE32(r + 4);
        s.length = ReadLE32(r + 8);
        std::memcpy(s.reserved, r + 12, sizeof(s.reserved));
        if (s.length < 1 || s.length > (uint32_t)INT_MAX) return "a segment length out of range";
    }
    return nullptr;
}

// Appends each cue to its segment's list, which begins with frame 0. Frames must not decrease, but
// equal ones pass. In a segment of 1000 frames, cues at 100 and 800 give 0, 100, 800; a later cue
// at 500 is refused.
const char* Parser::Cues(const Table& t)
{
    for (uint32_t i = 0; i < t.count; ++i) {
        const unsigned char* r = t.Record(i);
        const int32_t segment = I32(r + 4);
        const int32_t frame = I32(r + 8);
        if (segment < 0 || segment >= m_d.segments.count) return "a cue names a segment that does not exist";
        CueList& list = m_d.cues[(size_t)segment];
        const int32_t last = (int32_t)m_d.segments.segments[(size_t)segment].length - 1;
        if (frame < list.back() || frame > last) return "a cue out of order or outside its segment";
        list.push_back(frame);
    }
    return nullptr;
}

const char* Parser::Stat(const Table& t)
{
    if (!m_d.CreateStatesContainer((int32_t)t.count)) return "no memory";
    for (uint32_t i = 0; i < t.count; ++i) {
        if (const unsigned char* f = t.Field(i, 0, 4)) m_d.states.playlists[i] = I32(f);
        std::string name;
        if (t.size > 4) {
            const char* text = reinterpret_cast<const char*>(t.Record(i) + 4);
            const size_t room = t.size - 4 < kStateNameBytes ? t.size - 4 : kStateNameBytes;
            // strnlen stops at the first zero or at the end of the room, so a name that fills its
            // bytes needs no terminator.
            name.assign(text, strnlen(text, room));
        }
        m_d.states.names[name] = (int32_t)i;  // a repeated name keeps the later state
    }
    return nullptr;
}

const char* Parser::Trsn(const Table& t)
{
    // Index 3 is STAT in Walk's enum. The state count must be known here because it sizes the
    // table and bounds each row.
    if (!m_seen[3] || m_d.states.count == 0) return "\"Trsn\" before \"Stat\"";
    if (!m_d.CreateTransitionsContainer(m_d.states.count)) return "no memory";
    for (uint32_t i = 0; i < t.count; ++i) {
        const int32_t from = I32(t.Record(i));
        if (from < 0 || from >= m_d.states.count) return "a transition from a state that does not exist";
        TransitionParams p;
        if (const unsigned char* f = t.Field(i, 8, 4)) p.rule = I32(f);
        if (const unsigned char* f = t.Field(i, 12, 1)) p.reset = *f;
        // The k-th record of a row is the way to state k; extra ones are
        // never looked at.
        TransitionRow& row = m_d.transitions[(size_t)from];
        // Rows take records in file order, even when those of other states lie between them. With
        // 3 states, the first three records from state 1 lead to states 0, 1 and 2, and a fourth
        // is dropped.
        if (row.size() < (size_t)m_d.states.count) row.push_back(p);
    }
    return nullptr;
}

const char* Parser::Rule(const Table& t)
{
    if (!m_d.CreateTransitionRulesContainer((int32_t)t.count, (int32_t)t.size)) return "no memory";
    for (uint32_t i = 0; i < t.count; ++i) {
        const unsigned char* r = t.Record(i);
        TransitionRule& u = m_d.rules.rules[i];
        u.kind = I32(r);
        u.sync = I32(r + 4);
        u.preRoll = I32(r + 8);
        u.tail = I32(r + 12);
        u.fadeIn = F32(r + 16);
        u.fadeInEnd = F32(r + 20);
        u.fadeOut = F32(r + 24);
        u.fadeOutDelay = F32(r + 28);
    }
    return nullptr;
}

const char* Parser::Plst(const Table& t)
{
    if (!m_d.CreatePlaylistsContainer((int32_t)t.count)) return "no memory";
    m_elementCounts.assign(t.count, 0);
    m_groupCounts.assign(t.count, 0);
    for (uint32_t i = 0; i < t.count; ++i) {
        PlaylistInfos infos;
        if (const unsigned char* f = t.Field(i, 0, 4)) infos.switchMode = I32(f);
        if (const unsigned char* f = t.Field(i, 4, 4)) infos.passes = I32(f);
        if (!m_d.playlists.AddPlaylist((int32_t)i, &infos)) return "no memory";
    }
    return nullptr;
}

const char* Parser::Grps(const Table& t)
{
    for (uint32_t i = 0; i < t.count; ++i) {
        const unsigned char* r = t.Record(i);
        GroupInfos g;
        g.playlist = I32(r);
        g.selectMode = I32(r + 8);
        g.noRepeat = I32(r + 12);
        g.passes = I32(r + 16);
        g.budget = I32(r + 20);
        if (g.playlist < 0 || g.playlist >= m_d.playlists.GetNbPlaylists()) {
            return "a group of a playlist that does not exist";
        }
        if (!m_d.playlists.AddGroup(&g)) return "no memory";
        // Grpe accepts only group indices below this count, so a group must come before the
        // elements that name it.
        ++m_groupCounts[(size_t)g.playlist];
    }
    return nullptr;
}

const char* Parser::Grpe(const Table& t)
{
    for (uint32_t i = 0; i < t.count; ++i) {
        const unsigned char* r = t.Record(i);
        PlaylistElementInfos e;
        e.playlist = I32(r);
        e.element = I32(r + 4);
        e.group = I32(r + 8);
        e.segment = I32(r + 12);
        e.preRoll = I32(r + 16);
        e.tail = I32(r + 20);
        e.passes = I32(r + 24);
        e.weight = I32(r + 28);
        if (e.playlist < 0 || e.playlist >= m_d.playlists.GetNbPlaylists()) {
            return "an element of a playlist that does not exist";
        }
        if (e.group < 0 || e.group >= m_groupCounts[(size_t)e.playlist]) {
            return "an element of a group that does not exist";
        }
        // Elements of a playlist must arrive numbered 0, 1, 2 and so on, also across several Grpe
        // chunks, because the counts live in the parser. Those of different playlists may be
        // interleaved.
        if (e.element != m_elementCounts[(size_t)e.playlist]) return "an element index out of sequence";
        if (e.weight < 0) return "a negative element weight";
        if (!m_d.playlists.AddPlaylistElement(&e)) return "no memory";
        ++m_elementCounts[(size_t)e.playlist];
        m_elementSegments.push_back(e.segment);
    }
    return nullptr;
}

// Must run after the last chunk and only once: it appends the closing entries to the cue lists,
// and a second run would add more.
const char* Parser::Finish()
{
    const NativeChunks& c = m_d.chunks;
    if (c.formatTag == 0) return "no \"Afmt\" chunk";
    // Every segment's audio lies inside the file and holds its frames.
    const int64_t spb =
        c.formatTag == NATIVE_FORMAT_IMA_ADPCM ? (int64_t)(c.blockAlign - 4 * c.channels) * 2 / c.channels + 1 : 1;
    for (const AudioSegment& s : m_d.segments.segments) {
        // The sum is made in 64 bits so that large 32-bit offsets and sizes cannot wrap past the
        // check.
        if ((int64_t)c.audioDataOffset + s.offset + s.size > m_streamSize) return "segment audio outside the file";
        int64_t needed;
        if (c.formatTag == NATIVE_FORMAT_PCM) {
            needed = (int64_t)s.length * c.blockAlign;
        } else {
            // With stereo blocks of 72 bytes, a block holds (72 - 8) * 2 / 2 + 1 = 65 frames. A
            // segment of 100 frames then needs one full block and 35 frames more.
            const int64_t full = s.length / spb;
            const int64_t rest = s.length % spb;
            needed = full * c.blockAlign;
            // A partial block needs its headers, which carry the first frame, then whole 4-byte
            // words per channel of 8 frames each. For 35 stereo frames the other 34 take 5 words:
            // 8 + 5 * 4 * 2 = 48 bytes, or 120 with the full block.
            if (rest > 0) needed += 4 * c.channels + (rest - 1 + 7) / 8 * 4 * c.channels;
        }
        if ((int64_t)s.size < needed) return "segment audio shorter than its length";
    }
    for (int32_t playlist : m_d.states.playlists) {
        if (playlist < -1 || playlist >= m_d.playlists.GetNbPlaylists()) {
            return "a state plays a playlist that does not exist";
        }
    }
    for (const TransitionRow& row : m_d.transitions) {
        for (const TransitionParams& p : row) {
            if (p.rule < -1 || p.rule >= m_d.rules.count) return "a transition names a rule that does not exist";
        }
    }
    for (int32_t segment : m_elementSegments) {
        if (segment < 0 || segment >= m_d.segments.count) return "an element names a segment that does not exist";
    }
    // Complete the cue lists: start, entry cue, exit cue, further cues, last.
    for (size_t i = 0; i < m_d.cues.size(); ++i) {
        CueList& list = m_d.cues[i];
        const int32_t last = (int32_t)m_d.segments.segments[i].length - 1;
        // The first push makes the second condition true as well, so a 1000-frame segment without
        // cues gets 0, 0, 999, 999. One cue at 100 gives 0, 100, 999, 999; cues at 100 and 800
        // give 0, 100, 800, 999. Each list ends with at least four entries.
        if (list.size() == 1) list.push_back(0);
        if (list.size() == 2) list.push_back(last);
        list.push_back(last);
    }
    return nullptr;
}

}  // namespace

// Parses at most once per decoder, even when the file is refused: later cursors then find the
// format tag at zero. A cursor without a stream leaves the parse pending for the next one. The
// playlists are copied first because the player is given a pointer to this cursor's copy.
DecoderNativeCursor::DecoderNativeCursor(DecoderNative* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor), m_native(decoder)
{
    if (decoder->IsParsePending() && m_streamCursor) {
        ParseFile();
        decoder->ClearParsePending();
    }
    const uint16_t tag = decoder->chunks.formatTag;
    if ((tag == NATIVE_FORMAT_PCM || tag == NATIVE_FORMAT_IMA_ADPCM) && m_playlists.CopyFrom(decoder->playlists)) {
        if (tag == NATIVE_FORMAT_PCM) {
            m_subDecoder = MurvNew<MurvNativeSubDecoderPCM>(m_streamCursor, decoder, &m_playlists);
        } else {
            MurvNativeSubDecoderIMAADPCM* ima =
                MurvNew<MurvNativeSubDecoderIMAADPCM>(m_streamCursor, decoder, &m_playlists);
            if (ima && !ima->IsUsable()) {
                MurvDelete(ima);
                ima = nullptr;
            }
            m_subDecoder = ima;
        }
    }
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Could not initialize Murv native subdecoder\n");
        return;
    }
    m_trackParams = m_subDecoder->GetTrackParams();
}

DecoderNativeCursor::~DecoderNativeCursor()
{
    // Deleted in the destructor body, so the player goes while m_playlists, which it was given a
    // pointer to, still exists.
    MurvDelete(m_subDecoder);
}

// Clears first because the parser expects empty tables, and again on failure to drop whatever was
// read before the fault.
void DecoderNativeCursor::ParseFile()
{
    m_native->Clear();
    Parser parser(*m_native, m_streamCursor);
    if (const char* why = parser.Run()) {
        m_native->Clear();
        char text[160];
        std::snprintf(text, sizeof(text), "Interactive music file refused: %s", why);
        MurvLogMessage(MURV_LOG_ERROR, text);
    }
}

// Takes the oldest entry from the ring. With m_queueFirst at 15, slot 15 is returned and the next
// read starts at slot 0. The lock is needed because requests may be added from other threads.
int32_t DecoderNativeCursor::GetStateIndex()
{
    int32_t state = -1;
    m_mutex.Lock();
    if (m_queueCount > 0) {
        state = m_queue[m_queueFirst];
        m_queueFirst = (m_queueFirst + 1) % kMaxQueuedStates;
        --m_queueCount;
    }
    m_mutex.Unlock();
    return state;
}

int DecoderNativeCursor::QueuedStates()
{
    m_mutex.Lock();
    const int n = m_queueCount;
    m_mutex.Unlock();
    return n;
}

// Applies at most one request per call, so three queued states take three calls. State 0 starts
// the music only when nothing was queued before the first decode; otherwise the oldest request is
// the starting state.
int DecoderNativeCursor::Decode(void* buffer, int bytes)
{
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Not Murv native subdecoder, cannot decode\n\n");
        return 0;
    }
    const int32_t state = GetStateIndex();
    if (state >= 0) {
        m_subDecoder->SetState(state);
    } else if (!m_started) {
        m_subDecoder->SetState(0);
    }
    m_started = true;
    return m_subDecoder->Decode(buffer, bytes);
}

bool DecoderNativeCursor::HasData()
{
    return m_subDecoder ? m_subDecoder->HasData() : false;
}

int DecoderNativeCursor::Seek(unsigned int)
{
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Not Murv native subdecoder, cannot Seek\n\n");
        return -1;
    }
    return 0;
}

// Drops the waiting requests and clears m_started, so the next Decode sets state 0 unless a new
// request arrives before it.
int DecoderNativeCursor::Reset()
{
    if (m_subDecoder) m_subDecoder->Reset();
    m_mutex.Lock();
    m_queueFirst = 0;
    m_queueCount = 0;
    m_mutex.Unlock();
    m_started = false;
    return 0;
}

void DecoderNativeCursor::SetLoop(bool loop)
{
    m_loop = loop;
    if (!m_subDecoder) {
        MURV_ASSERT_FAILED("Not Murv native subdecoder, cannot SetLoop\n\n");
        return;
    }
    m_subDecoder->SetLoop(loop);
}

void DecoderNativeCursor::SetInteractiveMusicState(const char* name)
{
    if (!name) return;
    // Looked up without the lock, which guards only the queue; the names do not change once the
    // file is parsed.
    const StateNameMap& names = m_native->states.names;
    const auto it = names.find(std::string(name));
    if (it == names.end()) return;
    m_mutex.Lock();
    const bool full = m_queueCount >= kMaxQueuedStates;
    if (!full) {
        // This is the slot after the newest entry: with the first at 14 and 3 waiting, (14 + 3) %
        // 16 = 1.
        m_queue[(m_queueFirst + m_queueCount) % kMaxQueuedStates] = it->second;
        ++m_queueCount;
    }
    m_mutex.Unlock();
    // Logged after unlocking, so a concurrent Decode does not wait for the message. The new
    // request is the one lost; those already queued stay.
    if (full) MurvLogMessage(MURV_LOG_WARNING, "Interactive music state queue full, request dropped");
}

}  // namespace murv
