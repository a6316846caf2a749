// Saved replay records (a slot of the replay file) on hostile data. The
// input is checked as it stands, and also as patches onto an empty record
// (pairs of a 3-byte offset and a value byte) so that every field of the
// 334,449 bytes is reached. A record that passes is then read the way the
// replay player reads it, from exactly sized heap copies, so that a check
// that lets a bad index through shows as an out-of-bounds read.
// The 334 KB record and the ring copy are allocated once and reused: the
// patched bytes are put back to zero after each input, so every input still
// starts from the empty record without a fresh fill and copy of the whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "src/game/scene/ReplayRecord.h"

namespace {

int Touch(const uint8_t* record)
{
    // Exactly sized, so that a read past the ring shows; filled wholly below.
    static _ReplayRingBlock* const ring = new _ReplayRingBlock;
    std::memcpy(ring, record + replayrec::kRing, sizeof *ring);
    std::vector<int> players(replayrec::kPlayerActions, 1), referees(replayrec::kRefereeActions, 1);
    std::vector<int> squad(replayrec::kSquadSize, 1);
    int sum = 0;
    for (int k = 0; k < ring->m_nCount; ++k) {
        int slot = ring->m_nCursorSlot + k;
        slot %= _ReplayRingBlock::kFrames;
        const _ReplayInfo_OneFrame& f = ring->m_Frames[slot];
        for (const _ReplayPersonRecord& p : f.m_Players) {
            sum += players.at((size_t)p.m_nAction);
            if (p.m_nBlendFrames != 0)
                sum += players.at((size_t)p.m_nBlendFromAction);
        }
        for (const _ReplayPersonRecord& r : f.m_Referees)
            sum += referees.at((size_t)r.m_nAction);
        if (f.m_Net.m_nKind != 0) {
            std::vector<int16_t> nodes(&f.m_Net.m_nNode[0][0], &f.m_Net.m_nNode[0][0] + 42 * 14);
            for (int r = 0; r < f.m_Net.m_nRows; ++r)
                for (int c = 0; c < f.m_Net.m_nColumns; ++c)
                    sum += nodes.at((size_t)(r * 14 + c));
        }
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 11; ++i)
                sum += squad.at(ring->m_LineUps[slot][side][i]);
    }
    for (int side = 0; side < 2; ++side) {
        const uint8_t* t = record + (side ? replayrec::kTeamRecord1 : replayrec::kTeamRecord0);
        for (int i = 0; i < 11; ++i)
            sum += squad.at(replayrec::TeamLineUpIndex(t, i));
    }
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As it stands, from an exactly sized heap copy.
    std::vector<uint8_t> bytes(data, data + size);
    if (ValidateSavedReplay(bytes.empty() ? nullptr : bytes.data(), bytes.size(), nullptr))
        Touch(bytes.data());

    // As patches onto an empty record.
    static std::vector<uint8_t> record(replayrec::kSize, 0);
    static std::vector<uint32_t> patched;
    patched.clear();
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const uint32_t offset =
            ((uint32_t)data[i] | ((uint32_t)data[i + 1] << 8) | ((uint32_t)data[i + 2] << 16)) % replayrec::kSize;
        record[offset] = data[i + 3];
        patched.push_back(offset);
    }
    std::string why;
    if (ValidateSavedReplay(record.data(), record.size(), &why))
        Touch(record.data());
    for (uint32_t offset : patched)
        record[offset] = 0;
    return 0;
}
