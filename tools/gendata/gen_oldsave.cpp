// A save file of the previous version (0x02000001) for the conversion
// tests: "saves/kxbsav_older" (15,596,948 bytes). Its header carries
// settings, trophies and saved-game flags (league 6 with a database copy and
// a ruler record, the online league 17 with a record only), the continue
// flag, a patterned snapshot and brief, challenge results and database
// images of the older layout (9,152 player records, the hero as id 9152).
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/gendata/GenContext.h"

namespace gendata {

namespace {

const long kOldLength = 15596948;
const long kOldChallenge = 5637;
const long kOldBase = 41963;
const long kOldImage = 725760;
const long kOldCopies = 767723;
const long kOldSlotShift = 1298675;
const int kOldPlayers = 9152;
const int kTeams = 406;

void BE32(std::vector<uint8_t>& f, long at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        f[at + i] = (uint8_t)(v >> (24 - 8 * i));
}

// A database image of the older layout: zero teams except a marker byte,
// filler players, rosters of eight small ids (the hero in team 0), shirts
// 1-8 and five free agents.
void WriteOldImage(std::vector<uint8_t>& f, long at, uint8_t marker)
{
    long p = at;
    BE32(f, p, kTeams);
    p += 4;
    for (int t = 0; t < kTeams; ++t) {
        f[p + 14] = 8;  // player count
        f[p + 38] = 255;
        if (t == 0)
            f[p + 21] = marker;  // first letter of an edited name
        p += 44;
    }
    for (int i = 0; i < kOldPlayers; ++i) {
        f[p + 34] = f[p + 35] = 0xFF;
        p += 71;
    }
    BE32(f, p, kTeams);
    p += 4;
    for (int t = 0; t < kTeams; ++t) {
        BE32(f, p, 30);
        p += 4;
        for (int i = 0; i < 30; ++i) {
            unsigned id = i < 8 ? (unsigned)((t * 7 + i) % 3000) : 0xFFFFu;
            if (t == 0 && i == 7)
                id = kOldPlayers;  // the hero
            f[p] = (uint8_t)id;
            f[p + 1] = (uint8_t)(id >> 8);
            p += 2;
        }
    }
    BE32(f, p, kTeams);
    p += 4;
    for (int t = 0; t < kTeams; ++t) {
        BE32(f, p, 30);
        p += 4;
        for (int i = 0; i < 30; ++i)
            f[p++] = i < 8 ? (uint8_t)(i + 1) : 255;
    }
    for (int i = 0; i < kOldPlayers; ++i) {
        const unsigned id = i < 5 ? (unsigned)(2990 + i) : 0xFFFFu;
        f[p++] = (uint8_t)id;
        f[p++] = (uint8_t)(id >> 8);
    }
}

bool GenOldSave(GenContext& ctx)
{
    std::vector<uint8_t> f((size_t)kOldLength, 0);
    BE32(f, 0, 0x02000001u);
    BE32(f, 4, (uint32_t)kOldLength);
    f[8] = 3;  // new-team unlock
    const uint8_t settings[22] = {1, 2, 4, 2, 3, 1, 0, 0, 1, 2, 0, 1, 0, 1, 1, 0, 16, 0, 1, 0, 1, 2};
    std::memcpy(&f[12], settings, sizeof settings);
    std::memcpy(&f[12 + 22], "older player", 12);
    for (int i = 0; i < 278; ++i)
        f[66 + i] = (uint8_t)(i * 13 + 1);
    BE32(f, 344, 28);
    for (int k : {0, 6, 19, 25}) {
        uint8_t* t = &f[348 + 5 * k];
        t[0] = 1;
        t[1] = (uint8_t)(100 + k);
        t[2] = 1;
        t[3] = 2;
        t[4] = (uint8_t)(k % 3);
    }
    BE32(f, 488, 20);
    f[492 + 6] = 1;
    f[492 + 17] = 1;
    f[512] = 7;  // a resumable match
    for (int i = 0; i < 5104 + 20; ++i)
        f[513 + i] = (uint8_t)(i * 31 + 7);
    // Challenge image: 44 teams, filler players, results -1 to 20.
    BE32(f, kOldChallenge, 44);
    long p = kOldChallenge + 4 + 44 * 44;
    for (int k = 0; k < 484; ++k, p += 71)
        f[p + 34] = f[p + 35] = 0xFF;
    for (int c = 0; c < 22; ++c)
        f[p + c] = (uint8_t)(c - 1);
    WriteOldImage(f, kOldBase, 'B');
    WriteOldImage(f, kOldCopies + 6 * kOldImage, 'L');
    // Ruler records: a length (16 bits) and the bytes.
    const long slot6 = 16628236 - kOldSlotShift, slot17 = 16768911 - kOldSlotShift;
    f[slot6] = 5;
    std::memcpy(&f[slot6 + 2], "LEAGU", 5);
    f[slot17] = 3;
    std::memcpy(&f[slot17 + 2], "KXL", 3);
    return ctx.WriteFile("saves/kxbsav_older", f);
}

}  // namespace

StepRegistrar reg("older save file", 95, GenOldSave);

}  // namespace gendata
