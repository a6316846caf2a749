// A decoding position in an interactive-music file. The first cursor of a
// decoder parses the file into the decoder's shared tables; every cursor
// plays its own copy of the playlists through a segment player for the
// file's sample format, and takes music-state requests by name (from any
// thread) that are applied one per decode, oldest first.
#pragma once

#include <cstdint>

#include "engine/murv/src/DecoderCursorInterface.h"
#include "engine/murv/src/Mutex.h"
#include "engine/murv/src/NativePlaylist.h"

namespace murv {

class DecoderNative;
class MurvNativeSubDecoder;

class DecoderNativeCursor : public DecoderCursorInterface {
public:
    // Requests beyond this many waiting ones are dropped.
    enum { kMaxQueuedStates = 16 };

    DecoderNativeCursor(DecoderNative* decoder, StreamCursorInterface* streamCursor);
    ~DecoderNativeCursor() override;

    int Decode(void* buffer, int bytes) override;
    bool HasData() override;
    // Accepted and ignored: the music cannot be moved.
    int Seek(unsigned int frame) override;
    // Starts over from state 0 at the next decode.
    int Reset() override;
    void SetLoop(bool loop) override;
    // Queues the state bearing `name`; an unknown name is ignored.
    void SetInteractiveMusicState(const char* name);

    bool HasSubDecoder() const { return m_subDecoder != nullptr; }
    MurvNativeSubDecoder* GetSubDecoder() const { return m_subDecoder; }
    int QueuedStates();

private:
    // Reads the file into the decoder's tables. A file that breaks the
    // format's rules leaves every table empty and the format zero (refused),
    // with a level-2 message naming the fault.
    void ParseFile();
    // The oldest queued state index, or -1.
    int32_t GetStateIndex();

    DecoderNative* m_native;
    NativePlaylistsManager m_playlists;
    int32_t m_queue[kMaxQueuedStates] = {};
    int m_queueFirst = 0;
    int m_queueCount = 0;
    bool m_started = false;
    MurvNativeSubDecoder* m_subDecoder = nullptr;
    Mutex m_mutex;
};

}  // namespace murv
