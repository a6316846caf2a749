// Writer of the sound engine's interactive-music files ("MrvN", extension
// "mvn"): segment audio (16-bit PCM or IMA ADPCM) with cue points, music
// states, transition rules, playlists, segment groups and playlist elements.
//
// How to call it:
//
//   tools::MrvnWriter w(tools::MrvnWriter::kFormatPcm, 2, 22050);
//   int intro = w.AddSegment(introSamples, {entryCue, exitCue});  // interleaved int16
//   int loop  = w.AddSegment(loopSamples);                        // no cues: whole segment
//   int pl    = w.AddPlaylist(0, 1);                 // switch mode 0, one pass
//   int g     = w.AddGroup(pl, 0, 0, 1, -1);         // sequential, pass 1, no budget
//   w.AddElement(pl, g, intro);                      // pre-roll 0, tail 0, 1 pass, weight 1
//   w.AddElement(pl, g, loop, 0, 0, -1);             // passes -1: loops for ever
//   w.AddState("menu", pl);                          // state 0 is played first
//   int r = w.AddRule(rule);                         // tools::MrvnRule
//   w.SetTransition(0, 1, r);                        // from state 0 to state 1
//   std::vector<uint8_t> file = w.Build();           // or w.Write(path)
//
// A playlist's pass count is never given back: a state entered again goes on
// from where its playlist stood, and gives nothing once the passes are used
// (the music then ends). SetTransition(from, to, rule, true) restarts the
// target playlist whenever that transition is taken (with a rule whose kind is
// not 1); use it for states that come back (menu -> match -> menu).
//
// Indexes are handed out in order from 0 and are what the file stores. Build()
// writes "Afmt", "Segm", "Cues", "Stat", "Trsn", "Rule", "Plst", "Grps" and
// "Grpe" (absent tables are left out); BuildChunks() and Assemble() let tests
// reorder, drop, insert or damage chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

// One transition rule ("Rule" record).
struct MrvnRule {
    int32_t kind = 0;           // 1: carry the playlist position over; else next element
    int32_t sync = 0;           // 0: at once; else at the exit cue (4, 5, 6: fade-out anchors)
    int32_t preRoll = 0;        // pre-roll flag given to the incoming element
    int32_t tail = 0;           // outgoing segment may play to its last frame
    float fadeIn = 0.0f;        // seconds
    float fadeInEnd = 0.0f;     // seconds from the switch (sync 0 and 6)
    float fadeOut = 0.0f;       // seconds
    float fadeOutDelay = 0.0f;  // seconds after the anchor
};

// One chunk as it stands in the file's chunk area.
struct MrvnChunk {
    std::string id;  // four characters
    std::vector<uint8_t> payload;
};

class MrvnWriter {
public:
    enum { kFormatPcm = 1, kFormatImaAdpcm = 17 };

    // blockAlign is used for IMA ADPCM only (bytes per block; 0 picks
    // 256 x channels); PCM frames are channels x 2 bytes.
    MrvnWriter(int formatTag, int channels, int sampleRate, int blockAlign = 0);

    // A segment of interleaved samples; its length is samples / channels
    // frames. `cues` are ascending frame positions: entry cue, exit cue,
    // further cues. IMA ADPCM segments are encoded here in whole blocks
    // (the length in frames ends the last one). Returns its index.
    int AddSegment(const std::vector<int16_t>& samples, const std::vector<int32_t>& cues = {});
    // A cue record for any segment index (also invalid ones, for tests).
    void AddCue(int32_t segment, int32_t frame);
    // A state playing `playlist`; names longer than 27 characters are cut.
    int AddState(const std::string& name, int32_t playlist);
    int AddRule(const MrvnRule& rule);
    // The transition from one state to another; without a call it has no
    // rule (-1). The table is written with one record per (from, to) pair.
    void SetTransition(int from, int to, int32_t rule, bool reset = false);
    int AddPlaylist(int32_t switchMode = 0, int32_t passes = 1);
    // A group of `playlist`: select mode 0 sequential, else random;
    // noRepeat -1 = the group's element count; budget -1 = no limit.
    int AddGroup(int32_t playlist, int32_t selectMode = 0, int32_t noRepeat = 0, int32_t passes = 1,
                 int32_t budget = -1);
    // An element of `playlist` in its group `group` (the group's position
    // among that playlist's groups). Returns the element's index within the
    // playlist.
    int AddElement(int32_t playlist, int32_t group, int32_t segment, int32_t preRoll = 0, int32_t tail = 0,
                   int32_t passes = 1, int32_t weight = 1);

    int SegmentCount() const { return (int)m_segments.size(); }
    int32_t SegmentFrames(int segment) const;

    // The chunks Build() writes, in its order.
    std::vector<MrvnChunk> BuildChunks() const;
    // The segment audio that follows the chunk area.
    const std::vector<uint8_t>& AudioData() const { return m_audio; }
    std::vector<uint8_t> Build() const;
    bool Write(const std::string& path, std::string* err = nullptr) const;

    // A whole file from chunks and audio: "MrvN", header size 16, 12 zero
    // bytes, the audio offset D, the chunks, 8 zero bytes, the audio.
    static std::vector<uint8_t> Assemble(const std::vector<MrvnChunk>& chunks, const std::vector<uint8_t>& audio);
    // A table chunk: record count, then the records (all of equal size).
    static MrvnChunk TableChunk(const char* id, const std::vector<std::vector<uint8_t>>& records);

private:
    struct Segment {
        uint32_t offset = 0;
        uint32_t size = 0;
        uint32_t frames = 0;
    };
    struct Cue {
        int32_t segment;
        int32_t frame;
    };
    struct State {
        std::string name;
        int32_t playlist;
    };
    struct Transition {
        int from, to;
        int32_t rule;
        bool reset;
    };
    struct Group {
        int32_t playlist, selectMode, noRepeat, passes, budget;
    };
    struct Element {
        int32_t playlist, index, group, segment, preRoll, tail, passes, weight;
    };

    int m_formatTag;
    int m_channels;
    int m_sampleRate;
    int m_blockAlign;
    std::vector<uint8_t> m_audio;
    std::vector<Segment> m_segments;
    std::vector<Cue> m_cues;
    std::vector<State> m_states;
    std::vector<MrvnRule> m_rules;
    std::vector<Transition> m_transitions;
    std::vector<std::pair<int32_t, int32_t>> m_playlists;
    std::vector<Group> m_groups;
    std::vector<Element> m_elements;
};

}  // namespace tools
