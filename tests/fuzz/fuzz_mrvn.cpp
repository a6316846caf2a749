// Interactive-music files on hostile input: the chunk walk and table checks,
// then playing with state requests, loops, resets and two cursors on one
// decoder.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/murv/src/DecoderNative.h"
#include "engine/murv/src/DecoderNativeCursor.h"
#include "engine/murv/src/MurvNativeSubDecoder.h"
#include "engine/murv/src/StreamMemoryBuffer.h"

namespace {

// The decoding per input is bounded: a few blocks of each walk (from the
// start, across state changes, loops and resets) reach every branch; more of
// the same only costs time.
const int kBudget = 1 << 12;

// Decodes at most `budget` bytes in requests of `step` bytes.
void Drain(murv::DecoderCursorInterface* c, int step, int budget)
{
    static std::vector<unsigned char> buf(1 << 16);
    if (step > (int)buf.size()) step = (int)buf.size();
    int done = 0;
    while (done < budget && c->HasData()) {
        const int n = c->Decode(buf.data(), step);
        if (n > step) __builtin_trap();  // never more than asked
        if (n <= 0) break;
        done += n;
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
    murv::DecoderNative decoder;
    auto* a = static_cast<murv::DecoderNativeCursor*>(decoder.CreateNewCursor(s1));
    auto* b = static_cast<murv::DecoderNativeCursor*>(decoder.CreateNewCursor(s2));
    const int step = 4 + (size ? data[size - 1] : 0) * 13;

    std::vector<std::string> names;
    for (const auto& n : decoder.states.names) names.push_back(n.first);
    names.push_back("no such state");

    Drain(a, step, kBudget);
    for (size_t i = 0; i < names.size() && i < 8; ++i) {
        a->SetInteractiveMusicState(names[i].c_str());
        Drain(a, step, 1024);
    }
    a->Seek(5u);
    a->SetLoop(true);
    Drain(a, step, kBudget);
    for (size_t i = 0; i < 20; ++i) a->SetInteractiveMusicState(names[(i * 7) % names.size()].c_str());
    Drain(a, 4093, kBudget);
    a->Reset();
    Drain(a, step, 2048);
    b->SetLoop(false);
    if (!names.empty()) b->SetInteractiveMusicState(names.back().c_str());
    Drain(b, 4096, kBudget);

    decoder.DestroyCursor(a);
    decoder.DestroyCursor(b);
    stream.DestroyCursor(s1);
    stream.DestroyCursor(s2);
    return 0;
}
