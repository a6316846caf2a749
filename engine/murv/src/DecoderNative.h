// Decoder type 4: the engine's interactive-music files ("MrvN", extension
// "mvn"). The decoder holds the file's tables, parsed once by its first
// cursor and then shared read-only; each cursor plays its own copy of the
// playlists.
#pragma once

#include "engine/murv/src/DecoderInterface.h"
#include "engine/murv/src/NativeFormat.h"

namespace murv {

class DecoderNative : public DecoderInterface {
public:
    DecoderNative() {}
    ~DecoderNative() override {}

    DecoderCursorInterface* CreateNewCursor(StreamCursorInterface* streamCursor) override;
    void DestroyCursor(DecoderCursorInterface* cursor) override;
    int GetType() override { return DECODER_TYPE_NATIVE; }
    void* GetParam() override { return nullptr; }

    bool IsParsePending() const { return m_parsePending; }
    void ClearParsePending() { m_parsePending = false; }

    // Sizing of the tables while parsing; false without memory.
    bool CreateSegmentsInfoContainers(int32_t count, int32_t recordSize);
    bool CreateStatesContainer(int32_t count);
    bool CreateTransitionRulesContainer(int32_t count, int32_t recordSize);
    bool CreateTransitionsContainer(int32_t stateCount);
    bool CreatePlaylistsContainer(int32_t count);
    // Empties every table and zeroes the format: the file is refused.
    void Clear();

    NativeChunks chunks;
    AudioSegments segments;
    NativeVector<CueList> cues;  // one per segment
    States states;
    TransitionRules rules;
    TransitionTable transitions;       // one row per state
    NativePlaylistsManager playlists;  // template; cursors play copies

private:
    bool m_parsePending = true;
};

// Factory of type 4; the argument is ignored.
DecoderInterface* DecoderNativeFactory(void* params);

}  // namespace murv
