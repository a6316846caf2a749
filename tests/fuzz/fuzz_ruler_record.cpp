// A competition ruler's record on hostile bytes: the first byte picks the
// layout (current or older) and whether only the settings are read; the
// rest is the record. A record that loads must play out its remaining rounds
// and save again to the bytes it was read from (the full current layout;
// the auto-save byte reads any nonzero value as 1).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/system/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool older = data[0] & 1;
    const bool settingsOnly = (data[0] & 2) != 0;
    // An exact-size copy, so a read past the record is a sanitizer report.
    std::vector<uint8_t> record(data + 1, data + size);
    CMemoryStream in(record.empty() ? nullptr : record.data(), (int)record.size());
    CFriendlyRuler ruler;
    if (!ruler.LoadRecord(in, settingsOnly, older))
        return 0;
    if (settingsOnly)
        return 0;
    if (!older) {
        CMemoryStream out(ruler.GetRecordSize());
        ruler.Save(out, false);
        if (out.GetPosition() != in.GetPosition())
            __builtin_trap();
        // Byte 10 (auto-save) is read as nonzero and written as 0 or 1.
        enum { kAutoSaveByte = 10 };
        for (int i = 0; i < out.GetPosition(); ++i)
            if (i != kAutoSaveByte && out.GetBuffer()[i] != record[(size_t)i])
                __builtin_trap();
    }
    ruler.GetCurMatch();
    ruler.GetCurHomeSwapMatch();
    ruler.GetMyResults();
    ruler.GetBanInfos();
    ruler.GetResultInfos();
    ruler.GetLastMyMatchResult();
    for (int round = 0; round < 4 && ruler.GetCurRound() < ruler.GetTotalRound(); ++round)
        ruler.GotoNextRound();
    ruler.GetTeamRanking(ruler.GetMyTeamId());
    return 0;
}
