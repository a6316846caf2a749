// The format of a track as a decoder cursor reports it.
#pragma once

namespace murv {

struct TrackParams {
    int channels = 0;       // 1 or 2 for playback
    int sampleRate = 0;     // frames per second
    int bitsPerSample = 0;  // per channel
    int samples = 0;        // length in frames; 0: the source is unusable
};

}  // namespace murv
