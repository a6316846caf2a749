// Ogg Vorbis decoder on hostile streams: opening, decoding in requests of varying size,
// looping and rewinding. A stream that stops giving frames (a truncated file)
// must end cleanly: a request that returns nothing leaves no data behind.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/murv/src/DecoderStbVorbis.h"
#include "engine/murv/src/DecoderCursorInterface.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace {

// Decodes at most `calls` requests of `step` bytes; false when a request
// gave nothing.
bool Drain(murv::DecoderCursorInterface* c, int step, int calls)
{
    static std::vector<unsigned char> buf(1 << 16);
    if (step > (int)buf.size()) step = (int)buf.size();
    for (int i = 0; i < calls && c->HasData(); ++i) {
        const int n = c->Decode(buf.data(), step);
        if (n > step || n < 0) __builtin_trap();  // never more than asked
        if (n == 0) {
            // Without the loop flag nothing more may be promised.
            if (!c->GetLoop() && c->HasData()) __builtin_trap();
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    // The decoders report refused streams on stdout; keep the run quiet.
    static bool quiet = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)quiet;
    murv::StreamMemoryBufferParams p{data, (int)size, false};
    murv::StreamMemoryBuffer stream(p);
    murv::StreamCursorInterface* s = stream.CreateNewCursor();
    murv::DecoderStbVorbis decoder;
    murv::DecoderCursorInterface* c = decoder.CreateNewCursor(s);
    if (c) {
        const murv::TrackParams& t = c->GetTrackParams();
        const int frameBytes = t.channels > 0 ? t.channels * 2 : 2;
        const int step = frameBytes * (1 + (size ? data[size - 1] : 0) * 37);
        Drain(c, step, 64);
        c->Seek(0);
        c->SetLoop(true);
        Drain(c, step, 8);
        c->SetLoop(false);
        c->Reset();
        Drain(c, step, 64);
        decoder.DestroyCursor(c);
    }
    stream.DestroyCursor(s);
    return 0;
}
