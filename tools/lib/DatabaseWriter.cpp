/*
 * Turns lists of teams and players into the bytes of the database files and leaves saving them to
 * the caller. Team words go out high byte first, while player records are filled low byte first at
 * fixed offsets. BuildPlayerFiles lays the names end to end and passes their places to
 * BuildPlayerRecord, so its two outputs belong together.
 */
#include "tools/lib/DatabaseWriter.h"

#include <algorithm>
#include <cstring>

namespace tools {

namespace {

void PutBE16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back((uint8_t)(v >> 8));
    out.push_back((uint8_t)v);
}

void PutBE32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back((uint8_t)(v >> s));
}

}  // namespace

std::vector<uint8_t> BuildTeamFile(const std::vector<DbTeam>& teams, const std::vector<uint32_t>& preamble)
{
    std::vector<uint8_t> out;
    PutBE32(out, 0x20100001u);  // a word the reader does not use
    PutBE32(out, (uint32_t)preamble.size());
    for (uint32_t w : preamble)
        PutBE32(out, w);
    for (const DbTeam& t : teams)
        out.insert(out.end(), t.header, t.header + 12);
    for (const DbTeam& t : teams) {
        // A storedCount of 0 or more changes only the count word; the slots still follow n. Unused
        // slots hold 0xFFFF, so each team takes 2 + 60 + 2 + 60 = 124 bytes.
        const int n = std::min((int)t.ids.size(), (int)kDbRosterSlots);
        PutBE16(out, (unsigned)(t.storedCount >= 0 ? t.storedCount : n));
        for (int i = 0; i < kDbRosterSlots; ++i)
            PutBE16(out, i < n ? (uint16_t)t.ids[i] : 0xFFFFu);
        PutBE16(out, 0);
        for (int i = 0; i < kDbRosterSlots; ++i)
            PutBE16(out, (i < n && i < (int)t.shirts.size()) ? t.shirts[i] : 0xFFFFu);
    }
    return out;
}

std::vector<uint8_t> BuildRankFile(const std::vector<DbTeam>& teams)
{
    std::vector<uint8_t> out(4, 0);
    for (const DbTeam& t : teams)
        out.push_back(t.rank);
    return out;
}

// The caller provides 30 bytes at r; the last two stay zero.
void BuildPlayerRecord(const DbPlayer& p, int32_t nameOffset, int nameLength, uint8_t* r)
{
    std::memset(r, 0, kDbPlayerRecordSize);
    for (int i = 0; i < 4; ++i)
        r[i] = (uint8_t)((uint32_t)nameOffset >> (8 * i));
    std::memcpy(r + 4, p.code, 3);
    r[7] = p.nation;
    // Day takes bits 0-4, month 5-8 and years since 1960 bits 9-15: 1 January 1985 gives 1 + 32 +
    // 25 * 512 = 0x3221.
    const unsigned date = (unsigned)(p.birthDay & 0x1F) | (unsigned)(p.birthMonth & 0x0F) << 5 |
                          (unsigned)((p.birthYear - 1960) & 0x7F) << 9;
    r[8] = (uint8_t)date;
    r[9] = (uint8_t)(date >> 8);
    r[10] = p.looks;
    r[11] = (uint8_t)p.positions;
    r[12] = (uint8_t)(p.positions >> 8);
    std::memcpy(r + 13, p.abilities, 8);
    r[21] = p.looks2;
    r[22] = p.looks3;
    r[23] = p.height;
    r[24] = p.weight;
    r[25] = p.skills;
    r[26] = p.skill9 & 1;
    r[27] = (uint8_t)nameLength;
}

void BuildPlayerFiles(const std::vector<DbPlayer>& players, std::vector<uint8_t>* records,
                      std::vector<uint8_t>* names)
{
    records->assign(players.size() * kDbPlayerRecordSize, 0);
    names->clear();
    for (size_t i = 0; i < players.size(); ++i) {
        const DbPlayer& p = players[i];
        // Taken before the name is appended, so it is where the name starts.
        const int32_t offset = (int32_t)names->size();
        names->insert(names->end(), p.name.begin(), p.name.end());
        const int32_t useOffset = p.addressGiven ? p.nameOffset : offset;
        // A longer name is still stored whole; only the length in its one-byte field stops at 255.
        const int useLength = p.addressGiven ? p.nameLength : std::min((int)p.name.size(), 255);
        BuildPlayerRecord(p, useOffset, useLength, records->data() + i * kDbPlayerRecordSize);
    }
}

std::vector<uint8_t> BuildChallengeTeamFile(const std::vector<DbTeam>& teams)
{
    std::vector<uint8_t> out;
    for (const DbTeam& t : teams)
        out.insert(out.end(), t.header, t.header + 12);
    return out;
}

}  // namespace tools
