// Readers of the match AI and formation files ("ai.bin", "form.bin",
// "formationtactic.bin"). The first input byte picks the file and whether
// the rest is cut or padded to the file's length (so that the value checks
// run as well as the length checks); the readers must never read past the
// data and must leave only values the match code can use.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "src/game/ai/match/data/AIInfo.h"
#include "src/game/ai/match/data/FormationData.h"
#include "src/system/Stream.h"

namespace {

// The checks below walk every entry of every formation after each read: they
// are left out of the coverage feedback (which they would not steer, as they
// pass or stop the run), which made them cost as much as the readers.
#define NO_COVERAGE __attribute__((no_sanitize("coverage")))

NO_COVERAGE void Check(bool ok)
{
    if (!ok)
        std::abort();
}

NO_COVERAGE void CheckEntry(const _TeamFormation_PlayerInfo& e)
{
    Check(e.m_nCol >= -16 && e.m_nCol <= 16);
    Check(e.m_nRow >= -10 && e.m_nRow <= 10);
    Check(e.m_nBack >= 0 && e.m_nForward >= 0 && e.m_nSideLeft >= 0 && e.m_nSideRight >= 0);
}

NO_COVERAGE void CheckFormations(const CFormationData& d)
{
    for (int i = 0; i < 3; ++i) {
        Check(d.GetColumnGridLine(i) < d.GetColumnGridLine(i + 1));
        Check(d.GetRowGridLine(i) < d.GetRowGridLine(i + 1));
    }
    Check(d.GetColumnGridLine(0) > -528 && d.GetColumnGridLine(3) < 528);
    Check(d.GetRowGridLine(0) > -336 && d.GetRowGridLine(3) < 336);
    for (int f = -1; f <= 24; ++f) {
        const _TeamFormation* r = d.GetTeamFormationInfo(f);
        Check(r != nullptr);
        const signed char digits[3] = {r->m_cDefenders, r->m_cMidfielders, r->m_cForwards};
        for (signed char c : digits)
            Check(c == 0 || (c >= '0' && c <= '9'));
        for (int i = 1; i <= 10; ++i) {
            CheckEntry(r->Base(i));
            for (int c = 0; c < 2; ++c)
                for (int q = 0; q < 5; ++q)
                    for (int k = 0; k < 5; ++k)
                        CheckEntry(r->Entry(c, q, k, i));
        }
        int tactic[20];
        d.LoadDefaultTeamTactic(tactic, f);
        Check(tactic[0] >= 0 && tactic[0] <= 4);
        Check(tactic[15] >= 0 && tactic[15] <= 6);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    const int kind = mode % 3;
    size_t length = size - 1;
    if (mode & 0x80) {
        const size_t lengths[3] = {CAIInfo::kAIFileSize, CFormationData::kFormFileSize,
                                   CFormationData::kTacticFileSize};
        length = lengths[kind];
    }
    // An exactly sized heap copy, so that a read past the data is seen; made
    // in one go (the form file is 72 KB, and copies of it were most of the
    // cost of an input).
    std::vector<uint8_t> buffer;
    buffer.reserve(length);
    buffer.insert(buffer.end(), data + 1, data + 1 + std::min(length, size - 1));
    buffer.resize(length, static_cast<uint8_t>(mode));
    CMemoryStream stream(buffer.empty() ? nullptr : buffer.data(), static_cast<int>(buffer.size()));
    if (kind == 0) {
        CAIInfo info;
        const bool ok = info.Read(stream);
        Check(ok == (buffer.size() == CAIInfo::kAIFileSize));
        for (int w = 178; w <= 321; w += 2)
            Check(info.GetAIParam(w) == -528 && info.GetAIParam(w + 1) == -336);
        Check(info.GetAIParam(-1) == 0 && info.GetAIParam(397) == 0);
    } else {
        CFormationData d;
        const bool ok = kind == 1 ? d.ReadFormFile(stream) : d.ReadTacticFile(stream);
        Check(ok == (buffer.size() == (kind == 1 ? size_t(CFormationData::kFormFileSize)
                                                 : size_t(CFormationData::kTacticFileSize))));
        CheckFormations(d);
    }
    return 0;
}
