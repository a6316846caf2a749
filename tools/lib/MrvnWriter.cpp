/*
 * Collects music data in memory and turns it into one file image. The Add methods append to
 * per-kind lists and return positions that later calls use as references; these references are
 * stored as given, without a check that the target exists. Audio is encoded as soon as a segment
 * is added and joined into one buffer, while the tables are serialised only when the chunks are
 * built. Building does not change the writer, so it can be repeated or continued with more
 * additions.
 */
#include "tools/lib/MrvnWriter.h"

#include <cstdio>
#include <cstring>

#include "tools/lib/LittleEndian.h"
#include "tools/lib/WavWriter.h"

namespace tools {

namespace {

const uint32_t kHeaderSize = 16;
const size_t kStateNameBytes = 28;

void PutI32(std::vector<uint8_t>& out, int32_t v)
{
    PutLE32(out, (uint32_t)v);
}

void PutF32(std::vector<uint8_t>& out, float v)
{
    // Copies the bit pattern rather than converting the value, so 1.0f is stored as 0x3F800000.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    PutLE32(out, bits);
}

}  // namespace

MrvnWriter::MrvnWriter(int formatTag, int channels, int sampleRate, int blockAlign)
    : m_formatTag(formatTag), m_channels(channels), m_sampleRate(sampleRate), m_blockAlign(blockAlign)
{
    // Only the ADPCM tag keeps a caller's block size, with 512 as the default for stereo. Any
    // other tag is handled as 16-bit PCM, where the argument is ignored and a stereo frame gives
    // 4.
    if (m_formatTag == kFormatImaAdpcm) {
        if (m_blockAlign <= 0) m_blockAlign = 256 * (channels > 0 ? channels : 1);
    } else {
        m_blockAlign = channels * 2;
    }
}

int MrvnWriter::AddSegment(const std::vector<int16_t>& samples, const std::vector<int32_t>& cues)
{
    Segment s;
    // The offset counts from the start of the joined audio, not of the file, so it must be taken
    // before this segment's bytes are appended.
    s.offset = (uint32_t)m_audio.size();
    // Frames come from the input samples, not from the encoded size, so filler in a last ADPCM
    // block is not counted. A channel count of zero or less gives 0 instead of a division by zero.
    s.frames = m_channels > 0 ? (uint32_t)(samples.size() / (size_t)m_channels) : 0;
    std::vector<uint8_t> bytes;
    if (m_formatTag == kFormatImaAdpcm) {
        bytes = ImaEncode(samples, m_channels, m_blockAlign);
    } else {
        bytes = WavPcm16Bytes(samples);
    }
    s.size = (uint32_t)bytes.size();
    m_audio.insert(m_audio.end(), bytes.begin(), bytes.end());
    m_segments.push_back(s);
    const int index = (int)m_segments.size() - 1;
    for (int32_t c : cues) AddCue(index, c);
    return index;
}

int32_t MrvnWriter::SegmentFrames(int segment) const
{
    // An index outside the list gives 0 frames, the same answer as for an empty segment.
    if (segment < 0 || segment >= (int)m_segments.size()) return 0;
    return (int32_t)m_segments[(size_t)segment].frames;
}

void MrvnWriter::AddCue(int32_t segment, int32_t frame)
{
    m_cues.push_back({segment, frame});
}

int MrvnWriter::AddState(const std::string& name, int32_t playlist)
{
    // Cutting to 27 bytes leaves at least one zero byte in the 28-byte name field, so the stored
    // name is always terminated.
    m_states.push_back({name.substr(0, kStateNameBytes - 1), playlist});
    return (int)m_states.size() - 1;
}

int MrvnWriter::AddRule(const MrvnRule& rule)
{
    m_rules.push_back(rule);
    return (int)m_rules.size() - 1;
}

void MrvnWriter::SetTransition(int from, int to, int32_t rule, bool reset)
{
    // A second call for the same pair overwrites the first, which keeps at most one entry per
    // pair. The states need not exist yet, but a pair whose states are still missing when the
    // chunks are built is not written.
    for (Transition& t : m_transitions) {
        if (t.from == from && t.to == to) {
            t.rule = rule;
            t.reset = reset;
            return;
        }
    }
    m_transitions.push_back({from, to, rule, reset});
}

int MrvnWriter::AddPlaylist(int32_t switchMode, int32_t passes)
{
    m_playlists.push_back({switchMode, passes});
    return (int)m_playlists.size() - 1;
}

int MrvnWriter::AddGroup(int32_t playlist, int32_t selectMode, int32_t noRepeat, int32_t passes, int32_t budget)
{
    m_groups.push_back({playlist, selectMode, noRepeat, passes, budget});
    int inPlaylist = 0;
    // The count already includes the new group, hence the minus one below. With groups added to
    // playlists 0, 1 and 0, the third call returns 1, not its overall position 2.
    for (const Group& g : m_groups) inPlaylist += g.playlist == playlist;
    return inPlaylist - 1;
}

int MrvnWriter::AddElement(int32_t playlist, int32_t group, int32_t segment, int32_t preRoll, int32_t tail,
                           int32_t passes, int32_t weight)
{
    int32_t index = 0;
    // Counted before the element is appended, and across all groups of the playlist: the first
    // element of a second group continues the numbering and does not restart at 0.
    for (const Element& e : m_elements) index += e.playlist == playlist;
    m_elements.push_back({playlist, index, group, segment, preRoll, tail, passes, weight});
    return index;
}

MrvnChunk MrvnWriter::TableChunk(const char* id, const std::vector<std::vector<uint8_t>>& records)
{
    MrvnChunk c;
    // Reads exactly four characters from id, so a shorter string must not be passed.
    c.id.assign(id, 4);
    PutLE32(c.payload, (uint32_t)records.size());
    for (const auto& r : records) c.payload.insert(c.payload.end(), r.begin(), r.end());
    return c;
}

std::vector<MrvnChunk> MrvnWriter::BuildChunks() const
{
    std::vector<MrvnChunk> chunks;
    MrvnChunk afmt;
    afmt.id = "Afmt";
    PutLE16(afmt.payload, (uint32_t)m_formatTag);
    PutLE16(afmt.payload, (uint32_t)m_channels);
    PutLE32(afmt.payload, (uint32_t)m_sampleRate);
    PutLE16(afmt.payload, (uint32_t)m_blockAlign);
    PutLE16(afmt.payload, m_formatTag == kFormatImaAdpcm ? 4u : 16u);
    chunks.push_back(afmt);

    std::vector<std::vector<uint8_t>> records;
    // Turns the gathered records into a chunk, or into nothing when there are none. Clearing them
    // afterwards lets the next table start empty, so each fill loop must be followed by its own
    // call.
    auto table = [&](const char* id) {
        if (!records.empty()) chunks.push_back(TableChunk(id, records));
        records.clear();
    };
    for (const Segment& s : m_segments) {
        std::vector<uint8_t> r;
        PutLE32(r, s.offset);
        PutLE32(r, s.size);
        PutLE32(r, s.frames);
        // Three values fill 12 bytes; the rest of the 24-byte record stays zero.
        r.resize(24, 0);
        records.push_back(r);
    }
    table("Segm");
    for (const Cue& c : m_cues) {
        std::vector<uint8_t> r;
        PutI32(r, 0);
        PutI32(r, c.segment);
        PutI32(r, c.frame);
        records.push_back(r);
    }
    table("Cues");
    for (const State& s : m_states) {
        std::vector<uint8_t> r;
        PutI32(r, s.playlist);
        r.insert(r.end(), s.name.begin(), s.name.end());
        r.resize(4 + kStateNameBytes, 0);
        records.push_back(r);
    }
    table("Stat");
    // One record per (from, to) pair: a row's k-th record is the way to state k.
    for (int from = 0; from < (int)m_states.size(); ++from) {
        for (int to = 0; to < (int)m_states.size(); ++to) {
            int32_t rule = -1;
            bool reset = false;
            for (const Transition& t : m_transitions) {
                if (t.from == from && t.to == to) {
                    rule = t.rule;
                    reset = t.reset;
                }
            }
            std::vector<uint8_t> r;
            PutI32(r, from);
            PutI32(r, to);
            PutI32(r, rule);
            r.push_back(reset ? 1 : 0);
            // Three integers and the flag make 13 bytes, padded with zeros to 16.
            r.resize(16, 0);
            records.push_back(r);
        }
    }
    table("Trsn");
    for (const MrvnRule& u : m_rules) {
        std::vector<uint8_t> r;
        PutI32(r, u.kind);
        PutI32(r, u.sync);
        PutI32(r, u.preRoll);
        PutI32(r, u.tail);
        PutF32(r, u.fadeIn);
        PutF32(r, u.fadeInEnd);
        PutF32(r, u.fadeOut);
        PutF32(r, u.fadeOutDelay);
        r.resize(36, 0);
        records.push_back(r);
    }
    table("Rule");
    for (const auto& p : m_playlists) {
        std::vector<uint8_t> r;
        PutI32(r, p.first);
        PutI32(r, p.second);
        records.push_back(r);
    }
    table("Plst");
    for (const Group& g : m_groups) {
        std::vector<uint8_t> r;
        PutI32(r, g.playlist);
        PutI32(r, 0);
        PutI32(r, g.selectMode);
        PutI32(r, g.noRepeat);
        PutI32(r, g.passes);
        PutI32(r, g.budget);
        records.push_back(r);
    }
    table("Grps");
    for (const Element& e : m_elements) {
        std::vector<uint8_t> r;
        PutI32(r, e.playlist);
        PutI32(r, e.index);
        PutI32(r, e.group);
        PutI32(r, e.segment);
        PutI32(r, e.preRoll);
        PutI32(r, e.tail);
        PutI32(r, e.passes);
        PutI32(r, e.weight);
        records.push_back(r);
    }
    table("Grpe");
    return chunks;
}

std::vector<uint8_t> MrvnWriter::Assemble(const std::vector<MrvnChunk>& chunks, const std::vector<uint8_t>& audio)
{
    std::vector<uint8_t> area;
    for (const MrvnChunk& c : chunks) {
        std::string id = c.id;
        // Forces the id to four bytes, cutting a longer one and padding a shorter one with spaces,
        // so the size field stays in place.
        id.resize(4, ' ');
        area.insert(area.end(), id.begin(), id.end());
        PutLE32(area, (uint32_t)c.payload.size());
        area.insert(area.end(), c.payload.begin(), c.payload.end());
    }
    // D = 8 + header + chunk area + 8 bytes that are not read.
    const uint32_t audioOffset = 8 + kHeaderSize + (uint32_t)area.size() + 8;
    std::vector<uint8_t> out = {'M', 'r', 'v', 'N'};
    PutLE32(out, kHeaderSize);
    // The 12 zero bytes and the offset after them make up the 16 header bytes. With a single
    // 12-byte payload the chunk area is 20 bytes, so the audio starts at 8 + 16 + 20 + 8 = 52.
    out.resize(out.size() + 12, 0);
    PutLE32(out, audioOffset);
    out.insert(out.end(), area.begin(), area.end());
    out.resize(out.size() + 8, 0);
    out.insert(out.end(), audio.begin(), audio.end());
    return out;
}

std::vector<uint8_t> MrvnWriter::Build() const
{
    return Assemble(BuildChunks(), m_audio);
}

bool MrvnWriter::Write(const std::string& path, std::string* err) const
{
    const std::vector<uint8_t> bytes = Build();
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered bytes may fail only at that point.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok && err) *err = "cannot write " + path;
    return ok;
}

}  // namespace tools
