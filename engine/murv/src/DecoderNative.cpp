/*
 * Sizes and empties the tables of an interactive-music decoder, and makes and destroys its
 * cursors. The parser in DecoderNativeCursor.cpp calls each Create method with a record count
 * taken from the file, then fills the entries. Clear runs before the parse and again when the file
 * is refused.
 */
#include "engine/murv/src/DecoderNative.h"

#include "engine/murv/src/DecoderNativeCursor.h"
#include "engine/murv/src/MurvMemory.h"

namespace murv {

DecoderCursorInterface* DecoderNative::CreateNewCursor(StreamCursorInterface* streamCursor)
{
    return MurvNew<DecoderNativeCursor>(this, streamCursor);
}

void DecoderNative::DestroyCursor(DecoderCursorInterface* cursor)
{
    MurvDelete(cursor);
}

bool DecoderNative::CreateSegmentsInfoContainers(int32_t count, int32_t)
{
    if (count < 0) return false;
    segments.segments.assign((size_t)count, AudioSegment());
    segments.count = count;
    cues.assign((size_t)count, CueList());
    // Each list opens with frame 0, so list.back() is valid for the first cue read and negative
    // cue frames are refused.
    for (CueList& list : cues) list.push_back(0);
    return true;
}

bool DecoderNative::CreateStatesContainer(int32_t count)
{
    if (count < 0) return false;
    states.playlists.assign((size_t)count, -1);
    states.names.clear();
    states.count = count;
    return true;
}

bool DecoderNative::CreateTransitionRulesContainer(int32_t count, int32_t)
{
    if (count < 0) return false;
    rules.rules.assign((size_t)count, TransitionRule());
    rules.count = count;
    return true;
}

bool DecoderNative::CreateTransitionsContainer(int32_t stateCount)
{
    if (stateCount < 0) return false;
    transitions.assign((size_t)stateCount, TransitionRow());
    return true;
}

bool DecoderNative::CreatePlaylistsContainer(int32_t count)
{
    return playlists.Init(count);
}

void DecoderNative::Clear()
{
    // A zero format tag is what keeps a cursor from making a sub-decoder.
    chunks = NativeChunks();
    segments.segments.clear();
    segments.count = 0;
    cues.clear();
    states.playlists.clear();
    states.names.clear();
    states.count = 0;
    rules.rules.clear();
    rules.count = 0;
    transitions.clear();
    playlists.Clear();
}

DecoderInterface* DecoderNativeFactory(void*)
{
    return MurvNew<DecoderNative>();
}

}  // namespace murv
