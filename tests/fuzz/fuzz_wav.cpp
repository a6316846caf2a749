// WAV decoder on hostile files: the RIFF chunk walk, the header checks, PCM
// and IMA ADPCM decoding with seeks and loops, two cursors on one decoder.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/murv/src/DecoderMSWav.h"
#include "engine/murv/src/DecoderCursorInterface.h"
#include "engine/murv/src/MurvMemory.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace {

const int kBudget = 1 << 12;

// Decodes at most `budget` bytes in requests of `step` bytes.
void Drain(murv::DecoderCursorInterface* c, int step, int budget)
{
    static std::vector<unsigned char> buf(1 << 16);
    if (step > (int)buf.size()) step = (int)buf.size();
    int done = 0;
    while (done < budget) {
        int n = c->Decode(buf.data(), step);
        if (n <= 0) break;
        if (n > step) __builtin_trap();  // never more than asked
        done += n;
        (void)c->HasData();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) return 0;
    murv::StreamMemoryBufferParams p{data, (int)size, false};
    murv::StreamMemoryBuffer stream(p);
    murv::StreamCursorInterface* s1 = stream.CreateNewCursor();
    murv::StreamCursorInterface* s2 = stream.CreateNewCursor();
    murv::DecoderMSWav decoder;
    murv::DecoderCursorInterface* a = decoder.CreateNewCursor(s1);
    murv::DecoderCursorInterface* b = decoder.CreateNewCursor(s2);
    const murv::TrackParams& t = a->GetTrackParams();
    const unsigned total = t.samples > 0 ? (unsigned)t.samples : 0;
    const int step = 1 + (size ? data[size - 1] : 0) * 17;

    // The budgets bound the decoding per input: a few blocks of each kind of
    // walk (from the start, past a seek, across loop restarts) reach every
    // branch; more of the same only costs time.
    Drain(a, step, kBudget);
    a->Seek(total / 2);
    a->Seek(total);
    a->Seek(total + 1);
    Drain(a, step, 2048);
    a->Seek(total ? total - 1 : 0);
    a->SetLoop(true);
    Drain(a, step, kBudget);
    b->SetLoop(true);
    b->Seek(total / 3);
    Drain(b, 4093, kBudget);
    a->Reset();
    Drain(a, step, 2048);

    decoder.DestroyCursor(a);
    decoder.DestroyCursor(b);
    stream.DestroyCursor(s1);
    stream.DestroyCursor(s2);
    return 0;
}
