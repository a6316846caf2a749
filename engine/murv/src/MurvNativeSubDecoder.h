// The segment player of the interactive-music decoder: it follows the music
// state the game asks for, takes segments from the state's playlist, applies
// the transition rules between states, and plays up to three segments at
// once (the current one, an old one fading out under it and a dying one,
// silenced within one buffer), mixed in 32 bits and saturated to 16. The
// reading of segment audio is left to the PCM and IMA ADPCM readers.
#pragma once

#include <cstdint>

#include "engine/murv/src/NativeFormat.h"
#include "engine/murv/src/TrackParams.h"

namespace murv {

class DecoderNative;
class StreamCursorInterface;

// Lives of a slot.
enum SegmentLife {
    SEGMENT_LIFE_STOP_COUNTED = 0,  // stop after this buffer; the active count is already lowered
    SEGMENT_LIFE_STOP = 1,          // stop after this buffer and leave the active count
    SEGMENT_LIFE_IDLE = 2,
    SEGMENT_LIFE_PLAYING = 3,
    SEGMENT_LIFE_FINISHING = 4,  // plays to its end, then stops
};

enum SegmentRole { SEGMENT_ROLE_NONE = 0, SEGMENT_ROLE_CURRENT = 1, SEGMENT_ROLE_OLD = 2, SEGMENT_ROLE_DYING = 3 };

// One playing segment.
struct SegmentState {
    int32_t segment = -1;
    int32_t role = SEGMENT_ROLE_NONE;
    int32_t bytePosition = 0;
    int32_t position = 0;  // frame within the segment
    int32_t loopStart = 0;
    int32_t end = 0;  // frame at which a pass ends
    int32_t initialPasses = 1;
    int32_t passesLeft = 1;  // negative: endless
    int32_t tail = 0;
    int32_t life = SEGMENT_LIFE_IDLE;
    int32_t delay = 0;  // frames before the fade begins
    int32_t fadeLength = 0;
    int32_t fadeLeft = 0;
    int32_t step = 0;  // gain change per frame
    int32_t gain = 0;  // Q30
    int32_t decodingBuffer = -1;
};

class MurvNativeSubDecoder {
public:
    enum { kUnityGain = 1 << 30, kDyingFadeFrames = 256 };

    MurvNativeSubDecoder(StreamCursorInterface* streamCursor, DecoderNative* decoder,
                         NativePlaylistsManager* playlists);
    virtual ~MurvNativeSubDecoder();
    MurvNativeSubDecoder(const MurvNativeSubDecoder&) = delete;
    MurvNativeSubDecoder& operator=(const MurvNativeSubDecoder&) = delete;

    virtual TrackParams GetTrackParams() const;
    virtual bool HasData() const { return m_hasData; }
    virtual int Seek(unsigned int) { return 0; }
    virtual void Reset();
    virtual void InitializeCurrentDecodingBuffer() = 0;
    virtual int DecodeSegment(void* buffer, int bytes, SegmentState* slot) = 0;
    virtual int DecodeCurrentSegmentWithOffset(void* buffer, int bytes) = 0;
    virtual int32_t GetBytePositionFromSampleOffset(unsigned int frame) const = 0;
    virtual int GetDecodingBuffer() = 0;
    virtual void ReleaseDecodingBuffer(int index) = 0;
    virtual int Seek(int frame, SegmentState* slot) = 0;

    // Moves to state `s` (a valid state index).
    void SetState(int32_t s);
    // Writes up to `bytes` of output; returns the bytes written.
    int Decode(void* buffer, int bytes);
    void SetLoop(bool loop) { m_current.initialPasses = loop ? -1 : 0; }

    // Frees the mixing buffer shared by all players.
    static void Clean();

    // Read-only views for tests and diagnostics.
    const SegmentState& GetCurrentSlot() const { return m_current; }
    const SegmentState& GetOldSlot() const { return m_old; }
    const SegmentState& GetDyingSlot() const { return m_dying; }
    int32_t GetActiveSegmentCount() const { return m_activeCount; }
    int32_t GetCurrentState() const { return m_currentState; }
    int32_t GetSwitchPoint() const { return m_switchPointSet ? m_switchPoint : -1; }
    bool HasSwitchPoint() const { return m_switchPointSet; }

protected:
    // Frame positions of a segment's cue list; 0 for an invalid segment.
    int32_t Cue(int32_t segment, int role) const;
    int32_t LastFrame(int32_t segment) const;
    bool ValidSegment(int32_t segment) const { return segment >= 0 && segment < m_segmentCount; }
    int FrameBytes() const { return m_channels * 2; }

    // Runs when a slot's position has passed its end: counts the pass, loops
    // or hands over to the next segment. False when the read loop stops.
    bool PassEnd(SegmentState* slot, bool asCurrent);
    // Moves to the next segment; true when the current slot now holds a
    // segment that starts afresh.
    bool UpdateSegmentsStates();

    StreamCursorInterface* m_stream;
    DecoderNative* m_decoder;
    NativePlaylistsManager* m_playlists;
    int m_formatTag = 0;
    int m_channels = 0;
    int m_sampleRate = 0;
    int m_blockAlign = 0;
    int m_bitsPerSample = 16;
    int64_t m_audioDataOffset = 0;
    int32_t m_segmentCount = 0;

    int32_t m_previousState = -1, m_currentState = -1, m_requestedState = -1;
    int32_t m_previousPlaylist = -1, m_currentPlaylist = -1, m_requestedPlaylist = -1;
    uint8_t m_resetFlag = 1;
    PlaylistElement m_oldElement, m_currentElement, m_nextElement;
    int32_t m_previousRule = -1, m_currentRule = -1;
    int32_t m_activeCount = 0;
    SegmentState m_dying, m_old, m_current;
    bool m_switchPointSet = false;
    int32_t m_switchPoint = -1;
    int32_t m_switchOffset = 0;
    bool m_hasData = true;

    static int32_t* s_pMixingBuffer;
    static int s_nbSamplesMixingBuffer;  // capacity in int32 samples

private:
    const TransitionRule* Rule(int32_t index) const;
    void InterpretTransitionRule(int32_t rule);
    bool IsExtraSegmentNeeded(const TransitionRule* rule) const;
    void ApplyTransitionRule(const TransitionRule* rule);
    int GetNextDyingSegmentLifeState() const;
    void SwapOldAndCurrentSegments();
    void UpdateCurrentSegmentState(const TransitionRule* rule, bool extra);
    void UpdateOldSegmentState(const TransitionRule* rule);
    void UpdateDyingSegmentState(const TransitionRule* rule);
    void StopSegment(SegmentState* slot);
    void EmptySlot(SegmentState* slot, int32_t role);
    int MixMultipleSegments(void* buffer, int bytes);
    void MixSegmentInBuffer(const int16_t* samples, int bytes, SegmentState* slot);
    // Frames of `seconds` at the sample rate, truncated and kept within
    // +/- 2^30 (NaN gives 0).
    int32_t SecondsToFrames(float seconds) const;

    static int s_players;  // live players; the last one frees the mixing buffer
};

}  // namespace murv
