// The team and player database ("res_db.pak"): the team file with 406 teams
// and their rosters, "TeamRank.bin", the player and name files, and the
// history-challenge files.
//
// Teams come in the id blocks the game uses: national teams 0-73 (four
// continental groups), special teams 74-82, and clubs 83-405 in eleven
// leagues, the stronger clubs of a league first. Every name is invented.
// Clubs have 16-30 players of their own; a national team calls up the best
// club players of its nation (so those players are listed by two teams) and
// fills up with players of its own. Abilities follow the team's strength.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/gendata/TeamNames.h"
#include "tools/lib/DatabaseWriter.h"

namespace gendata {

namespace {

// Deterministic generator of the data (xorshift32).
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed ? seed : 1u) {}
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // 0..n-1
    int Below(int n) { return n > 0 ? (int)(Next() % (uint32_t)n) : 0; }
    int Range(int a, int b) { return a + Below(b - a + 1); }
    bool Chance(int percent) { return Below(100) < percent; }
};

// Team id blocks: first id and count. National teams by continent, the
// special teams, then the club leagues.
struct Block {
    int first, count;
};
const Block kNationalBlocks[] = {{0, 36}, {36, 12}, {48, 14}, {62, 12}};
const Block kSpecialBlock = {74, 9};
const Block kLeagues[] = {{83, 44},  {127, 42}, {169, 42}, {211, 40}, {251, 36}, {287, 16},
                          {303, 20}, {323, 20}, {343, 16}, {359, 18}, {377, 29}};
const int kLeagueCount = (int)(sizeof kLeagues / sizeof kLeagues[0]);
const int kNationalCount = 74;
const int kClubSquadCap = 25;  // players a generated club keeps
// The youth players at the end of a club's squad (clubs of at least
// kYouthFromSquad players) and their ability range.
const int kYouthPerClub = 2;
const int kYouthFromSquad = 18;
const size_t kFirstBenchSlot = 11;
const int kYouthAbilityLow = 12;
const int kYouthAbilityHigh = 19;

const char* const kStart[] = {"Val", "Mor", "Ost", "Kel", "Bran", "Tor", "Zel", "Ard", "Lun", "Cas", "Dra",
                              "Eb",  "Fen", "Gal", "Hav", "Ish", "Jar", "Kor", "Lis", "Mar", "Nor", "Ob",
                              "Pel", "Quor", "Rav", "Sel", "Tav", "Ul", "Ven", "Wes", "Yar", "Zan", "Bel",
                              "Cor", "Dun", "Elv", "Grav", "Hol", "Kav", "Lor", "Mir", "Nev", "Orv", "Pran"};
const char* const kMiddle[] = {"an", "el", "or", "in", "ar", "en", "is", "ov", "ur", "ad", "em", "ol"};
const char* const kNationEnd[] = {"ia", "land", "ora", "ium", "ica", "mark", "avia", "eria", "onia", "eth"};
const char* const kCityEnd[] = {"burg", "holm", "vik", "mont", "stad", "grad", "port", "heim", "vale", "ova",
                                "ze", "ora", "ingen", "ach"};
// Club words: the first six may also stand before the town's name.
const char* const kClubSuffix[] = {"FC", "Sporting", "Union", "Dynamo", "Athletic", "Olympic",
                                   "United", "Rovers", "Town", "Albion", "Rangers", "Stars"};
const char* const kSpecialNames[] = {"Tolvane XI",  "Classic XI", "Golden Era", "North Stars", "South Stars",
                                     "East Stars", "West Stars", "World Select", "Dream Team"};
const char* const kFirstInitials = "ABCDEFGHIJKLMNOPRSTVWZ";
const char* const kSurnameA[] = {"Var", "Del", "Kos", "Bru", "Fal", "Mer", "Tan", "Orl", "Sev", "Lon", "Pas",
                                 "Ren", "Hal", "Ist", "Jov", "Kal", "Mun", "Nad", "Rok", "Sab", "Tur", "Vel",
                                 "Wen", "Zor", "Ald", "Bok", "Cer", "Dov", "Gre", "Hov"};
const char* const kSurnameB[] = {"ko", "maur", "enko", "ani", "ez", "sson", "ard", "ini", "ovic", "elli", "ado",
                                 "ens", "berg", "ache", "ski", "one", "uru", "ami", "ek", "oux", "ilde", "aro"};

std::string Upper3(const std::string& s)
{
    std::string r;
    for (char c : s)
        if (c >= 'a' && c <= 'z')
            r += (char)(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            r += c;
    while (r.size() < 3)
        r += 'X';
    return r.substr(0, 3);
}

struct Names {
    std::vector<std::string> full, abbr;
};

// The editor renames teams and players within 1 to 12 letters, digits, full
// stops and spaces. Every generated name keeps to that rule, so a name
// opened in the editor shows whole and can be stored back as it stands.
const size_t kEditableNameMax = 12;
bool Editable(const std::string& n)
{
    if (n.empty() || n.size() > kEditableNameMax)
        return false;
    for (char c : n)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == ' '))
            return false;
    return true;
}

// The first editable candidate whose spoken key no other name has taken yet
// (the commentary finds a name by that key, so two names must not share
// one); the last candidate when none is free.
std::string FirstFree(const std::vector<std::string>& candidates, const std::set<std::string>& takenKeys)
{
    for (const std::string& c : candidates)
        if (Editable(c) && !takenKeys.count(SpokenKey(c)))
            return c;
    return candidates.back();
}

// The capital letters of a name, in order.
std::string Letters(const std::string& s)
{
    std::string r;
    for (char c : s)
        if (c >= 'a' && c <= 'z')
            r += (char)(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            r += c;
    return r;
}

// Gives every team a three-letter code no other team has: a custom cup can
// bring any teams together, and the tables, groups and results tell the
// teams apart by these codes. A team keeps the first three letters of its
// town or country when no team before it (by id: national teams, special
// teams, then the clubs, strongest first) has them; otherwise its code is
// the name's first letter and two later letters of it in order (first of the
// town's word, then of the whole name), and only then the first two letters
// and any third one. Drawn from no random sequence, so every name and
// every later record of the database stays as it was.
void UniqueAbbreviations(Names& names)
{
    std::set<std::string> taken;
    for (size_t id = 0; id < names.abbr.size(); ++id) {
        std::vector<std::string> candidates{names.abbr[id]};
        std::string sources[2];
        // The word the code was cut from: the country, or the club's town.
        {
            const std::string full = names.full[id];
            std::string best;
            size_t start = 0;
            while (start <= full.size()) {
                const size_t end = std::min(full.find(' ', start), full.size());
                const std::string w = Letters(full.substr(start, end - start));
                if (w.size() >= 3 && w.compare(0, 3, names.abbr[id]) == 0) {
                    best = w;
                    break;
                }
                start = end + 1;
            }
            sources[0] = best;
            sources[1] = Letters(full);
        }
        for (const std::string& src : sources)
            for (size_t i = 1; i < src.size(); ++i)
                for (size_t j = i + 1; j < src.size(); ++j)
                    candidates.push_back(std::string{src[0], src[i], src[j]});
        const std::string first = sources[1].size() >= 2 ? sources[1].substr(0, 2) : std::string("XX");
        for (char c = 'A'; c <= 'Z'; ++c)
            candidates.push_back(first + c);
        for (char a = 'A'; a <= 'Z'; ++a)
            for (char c = 'A'; c <= 'Z'; ++c)
                candidates.push_back(std::string{first[0], a, c});
        for (const std::string& c : candidates)
            if (c.size() == 3 && !taken.count(c)) {
                names.abbr[id] = c;
                break;
            }
        taken.insert(names.abbr[id]);
    }
}

const Names& BuildNames()
{
    static Names names;
    if (!names.full.empty())
        return names;
    Rng rng(0x7011A9E5u);
    std::set<std::string> used;
    names.full.resize(kDbTeamCount);
    names.abbr.resize(kDbTeamCount);
    auto pick = [&rng](const char* const* list, int n) { return std::string(list[rng.Below(n)]); };
    for (int id = 0; id < kNationalCount; ++id) {
        std::string n;
        do
        {
            // One draw per statement: the order of operands is unspecified,
            // and the names must not depend on the compiler.
            n = pick(kStart, 44);
            n += pick(kMiddle, 12);
            n += pick(kNationEnd, 10);
        }
        while (used.count(n) || n.size() > 14);
        used.insert(n);
        names.full[id] = n;
        names.abbr[id] = Upper3(n);
    }
    for (int i = 0; i < kSpecialBlock.count; ++i) {
        names.full[kSpecialBlock.first + i] = kSpecialNames[i];
        names.abbr[kSpecialBlock.first + i] = Upper3(kSpecialNames[i]);
    }
    // Shorter forms of the club names longer than the editor takes, by team
    // id; chosen once every drawn name is known, so the draws stay as they
    // were.
    std::vector<std::vector<std::string>> shorter(kDbTeamCount);
    for (int id = kSpecialBlock.first + kSpecialBlock.count; id < kDbTeamCount; ++id) {
        std::string city, n, start, ending;
        do {
            city = pick(kStart, 44);
            start = city;
            if (rng.Chance(40))
                city += pick(kMiddle, 12);
            ending = pick(kCityEnd, 14);
            city += ending;
            const int word = rng.Below(12);
            const std::string suffix = kClubSuffix[word];
            n = (word < 6 && rng.Chance(40)) ? suffix + " " + city : city + " " + suffix;
            if (n.size() > 16)
                n = city + " FC";
        } while (used.count(n) || n.size() > 16);
        used.insert(n);
        names.full[id] = n;
        names.abbr[id] = Upper3(city);
        // Else the town without its middle syllable (two towns may share a
        // name, two clubs may not share a spoken key).
        shorter[id] = {city + " FC", "FC " + city, city, start + ending + " FC", "FC " + start + ending};
    }
    // The codes come from the drawn names, as they always did.
    UniqueAbbreviations(names);
    std::set<std::string> takenKeys;
    for (const std::string& n : names.full)
        if (Editable(n))
            takenKeys.insert(SpokenKey(n));
    for (int id = 0; id < kDbTeamCount; ++id)
        if (!Editable(names.full[id])) {
            names.full[id] = FirstFree(shorter[id], takenKeys);
            takenKeys.insert(SpokenKey(names.full[id]));
        }
    return names;
}

// Detailed position bits by group.
const int kDefenderBits[] = {1, 2, 3, 4, 5, 14};
const int kMidfieldBits[] = {6, 7, 8, 9};
const int kForwardBits[] = {10, 11, 12, 13, 15};
enum Group { kGK, kDF, kMF, kFW };

struct GenPlayer {
    tools::DbPlayer p;
    Group group;
    int club;  // -1 none
    int overall;
};

uint16_t PositionFlags(Rng& rng, Group g)
{
    auto bit = [&rng, g]() {
        switch (g) {
        case kDF: return kDefenderBits[rng.Below(6)];
        case kMF: return kMidfieldBits[rng.Below(4)];
        case kFW: return kForwardBits[rng.Below(5)];
        default: return 0;
        }
    };
    if (g == kGK)
        return 1;
    uint16_t flags = (uint16_t)(1u << bit());
    if (rng.Chance(35))
        flags |= (uint16_t)(1u << bit());
    return flags;
}

// The ability level of a squad of the given strength (the team's rank less a
// few points, 52 to 82): a wide scale, 40 to 92, so that a player of a top
// side is clearly better than one of a side at the foot of a league. What an
// ability changes in a match mostly counts above a floor (65 for kicks, 40
// for speed), so on a narrow scale around the ranks the strongest and the
// weakest sides played alike.
int AbilityLevel(int strength)
{
    return 40 + (strength - 52) * 7 / 4;
}

// While set, every player name written is added to it, in order.
std::vector<std::string>* g_nameLog = nullptr;

GenPlayer MakePlayer(Rng& rng, Group g, int strength, int nation, std::set<std::string>& usedNames)
{
    GenPlayer gp;
    gp.group = g;
    gp.club = -1;
    tools::DbPlayer& p = gp.p;
    std::string name, first, second;
    do {
        name = std::string(1, kFirstInitials[rng.Below(22)]) + ". ";
        first = kSurnameA[rng.Below(30)];
        first += kSurnameB[rng.Below(22)];
        name += first;
        second.clear();
        // A few double names.
        if (rng.Chance(3))
        {
            second = kSurnameA[rng.Below(30)];
            second += kSurnameB[rng.Below(22)];
            name += "-" + second;
        }
    } while (usedNames.count(name));
    usedNames.insert(name);
    if (!second.empty()) {
        // A double name is written as the editor takes it: the two surnames
        // apart, without the initial, the second one cut after as many
        // letters as fit (at least its first syllable), so that no other
        // double name has the same spoken key. The set keeps those keys
        // behind a leading '#' (no drawn name starts with one).
        std::vector<std::string> candidates;
        for (size_t k = second.size(); k >= 3; --k)
            if (first.size() + 1 + k <= kEditableNameMax)
                candidates.push_back(first + " " + second.substr(0, k));
        std::set<std::string> takenKeys;
        for (auto it = usedNames.lower_bound("#"); it != usedNames.end() && (*it)[0] == '#'; ++it)
            takenKeys.insert(it->substr(1));
        name = FirstFree(candidates, takenKeys);
        usedNames.insert("#" + SpokenKey(name));
    }
    if (g_nameLog)
        g_nameLog->push_back(name);
    p.name = name;
    const std::string& nationName = BuildNames().abbr[nation];
    std::memcpy(p.code, nationName.data(), 3);
    p.nation = (uint8_t)nation;
    p.birthYear = rng.Range(1975, 1992);
    p.birthMonth = rng.Range(1, 12);
    p.birthDay = rng.Range(1, 28);
    const int footRoll = rng.Below(100);
    const int foot = footRoll < 70 ? 0 : footRoll < 92 ? 1 : 2;
    const int kit = rng.Below(8);
    p.looks = (uint8_t)(foot | kit << 4);
    p.positions = PositionFlags(rng, g);
    // Abilities around the squad's level; each group is stronger in two:
    // forwards in attack and speed, midfielders in technique and stamina,
    // defenders in defence and power, keepers in defence and reaction (the
    // keeper's handling, one-on-one and rush-out values come from these).
    // Record order: 0 attack, 1 defence, 2 speed, 3 stamina, 4 power,
    // 5 technique, 6 reaction, 7 team work.
    const int level = AbilityLevel(strength);
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        int v = level + rng.Range(-9, 7);
        const bool strong = (g == kFW && (i == 0 || i == 2)) || (g == kMF && (i == 5 || i == 3)) ||
                            (g == kDF && (i == 1 || i == 4)) || (g == kGK && (i == 1 || i == 6));
        if (strong)
            v += 8;
        v = std::max(25, std::min(99, v));
        p.abilities[i] = (uint8_t)v;
        sum += v;
    }
    gp.overall = sum / 8;
    // Looks: record byte 21 holds the hair style 0-3 (low nibble) and the
    // hair colour 0-4 (high nibble), byte 22 the skin tone 0-4; the kit
    // composition paints nothing for values past those.
    const int hairStyle = rng.Below(16) % 4;
    const int hairColour = rng.Below(16) % 5;
    p.looks2 = (uint8_t)(hairStyle | hairColour << 4);
    p.looks3 = (uint8_t)((rng.Range(-12, 8) + 12) % 5);
    static const int kHeight[4][2] = {{185, 198}, {176, 195}, {166, 186}, {168, 193}};
    p.height = (uint8_t)rng.Range(kHeight[g][0], kHeight[g][1]);
    p.weight = (uint8_t)(p.height - 105 + rng.Range(-5, 6));
    const int skillChance = std::max(2, (strength - 60) * 2);
    p.skills = 0;
    for (int b = 0; b < 8; ++b)
        if (rng.Chance(skillChance))
            p.skills |= (uint8_t)(1u << b);
    p.skill9 = rng.Chance(skillChance / 2) ? 1 : 0;
    return gp;
}

// A youth player in place of a squad's last players: young, with the
// abilities of a beginner (still stronger in his group's two), no special
// skills. The value the game computes from abilities 0-5 stays at most 330.
void MakeYouth(Rng& rng, GenPlayer& gp)
{
    tools::DbPlayer& p = gp.p;
    p.birthYear = rng.Range(1992, 1993);
    p.birthMonth = rng.Range(1, 12);
    p.birthDay = rng.Range(1, 28);
    const Group g = gp.group;
    int sum = 0;
    for (int i = 0; i < 8; ++i) {
        const bool strong = (g == kFW && (i == 0 || i == 2)) || (g == kMF && (i == 1 || i == 2)) ||
                            (g == kDF && (i == 4 || i == 5)) || (g == kGK && (i == 6 || i == 7));
        const int v = rng.Range(kYouthAbilityLow, kYouthAbilityHigh) + (strong ? 3 : 0);
        p.abilities[i] = (uint8_t)v;
        sum += v;
    }
    gp.overall = sum / 8;
    p.skills = 0;
    p.skill9 = 0;
}

// A squad of n: 2-3 goalkeepers, the rest spread over the lines.
std::vector<Group> SquadGroups(Rng& rng, int n)
{
    std::vector<Group> g;
    const int gk = n >= 20 ? 3 : 2;
    const int fw = std::max(3, n * 18 / 100);
    const int df = (n - gk - fw) / 2 + rng.Below(2);
    const int mf = n - gk - fw - df;
    // The starting eleven first (4-4-2), then the bench.
    const Group eleven[11] = {kGK, kDF, kDF, kDF, kDF, kMF, kMF, kMF, kMF, kFW, kFW};
    int left[4] = {gk, df, mf, fw};
    for (Group x : eleven) {
        g.push_back(x);
        --left[x];
    }
    for (int x = 0; x < 4; ++x)
        for (int i = 0; i < left[x]; ++i)
            g.push_back((Group)x);
    return g;
}

// Shirts: the eleven wear 1-11, the bench other numbers up to 99.
std::vector<uint16_t> Shirts(Rng& rng, int n)
{
    std::vector<uint16_t> s;
    std::set<int> used;
    for (int i = 0; i < n && i < 11; ++i) {
        s.push_back((uint16_t)(i + 1));
        used.insert(i + 1);
    }
    for (int i = 11; i < n; ++i) {
        int v;
        do
            v = rng.Chance(60) ? rng.Range(12, 30) : rng.Range(31, 99);
        while (used.count(v));
        used.insert(v);
        s.push_back((uint16_t)v);
    }
    return s;
}

// Two nibbles drawn in a fixed order (high first).
uint8_t Nibbles(Rng& rng)
{
    const int high = rng.Below(16);
    const int low = rng.Below(16);
    return (uint8_t)(high << 4 | low);
}

void SetHeader(Rng& rng, tools::DbTeam& t, int rank)
{
    t.header[0] = Nibbles(rng);
    t.header[1] = Nibbles(rng);
    static const int kCommonFormations[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 15};
    const int formation = rng.Chance(80) ? kCommonFormations[rng.Below(12)] : rng.Below(24);
    t.header[2] = (uint8_t)formation;
    t.header[3] = Nibbles(rng);
    t.header[4] = (uint8_t)rank;
    t.rank = (uint8_t)rank;
    // The seven team abilities the team panels chart (bytes 5-11), spread
    // around the rank. Derived from the bytes above, not drawn, so the rest
    // of the database stays as it was.
    for (int k = 0; k < 7; ++k) {
        uint32_t h = (uint32_t)t.header[0] * 2654435761u ^ (uint32_t)t.header[1] * 40503u ^ (uint32_t)(k + 1) * 97u ^
                     (uint32_t)t.header[3] * 131u ^ (uint32_t)rank;
        h ^= h >> 13;
        h *= 0x5BD1E995u;
        h ^= h >> 15;
        const int v = rank + (int)(h % 25u) - 9;
        t.header[5 + k] = (uint8_t)std::clamp(v, 40, 99);
    }
}

bool GenDatabase(GenContext& ctx)
{
    Rng rng(0x0DB2011u);
    std::vector<tools::DbTeam> teams(kDbTeamCount);
    std::vector<GenPlayer> players;
    std::set<std::string> usedNames;

    auto addSquad = [&](int team, int n, int strength, int homeNation) {
        tools::DbTeam& t = teams[team];
        const std::vector<Group> groups = SquadGroups(rng, n);
        for (Group g : groups) {
            int nation = homeNation;
            if (nation < 0 || rng.Chance(35))
                nation = rng.Below(kNationalCount);
            GenPlayer gp = MakePlayer(rng, g, strength, nation, usedNames);
            gp.club = team;
            t.ids.push_back((int16_t)players.size());
            players.push_back(gp);
        }
        t.shirts = Shirts(rng, n);
    };

    // Clubs: per league, ranks fall from the top of the table; each league's
    // clubs mostly come from one nation.
    for (int l = 0; l < kLeagueCount; ++l) {
        const Block& b = kLeagues[l];
        const int top = 84 - l / 3;
        const int homeNation = (l * 7) % 36;
        // Ranks fall by 24 over a league's clubs. The first division of the
        // large leagues is their top 20, about 11 points of that; the
        // leagues that play as a whole division (the sixth to the tenth, of
        // 16, 20, 20, 16 and 18 clubs) have their ratings fall by 11 over the
        // league, so that the simulated tables, which go by the ratings,
        // spread like the others' instead of giving runaway champions. Their
        // squads keep the abilities of the 24-point fall (and so do the
        // national teams that call their players up).
        const int fall = (l >= 5 && l <= 9) ? 11 : 24;
        for (int i = 0; i < b.count; ++i) {
            const int id = b.first + i;
            const int jitter = rng.Range(-1, 1);
            const int squadRank = std::max(56, top - (i * 24) / b.count + jitter);
            const int rank = std::max(56, top - (i * fall) / b.count + jitter);
            SetHeader(rng, teams[id], rank);
            int n = rng.Range(18, 28);
            if (id % 37 == 0)
                n = 16;
            if (id % 29 == 0)
                n = 30;
            addSquad(id, n, squadRank - 4, homeNation);
            // A club lists at most 25 of them (the 30-player clubs above
            // stay whole); the others are released, like a player a club
            // lets go: his record still names the club. The manager's career
            // keeps the player lists of its three competitions in one save
            // slot of fixed size, which the larger squads of a whole league
            // overran. The players are still made, so every later player and
            // national squad is the same.
            if (n > kClubSquadCap && n != 30) {
                tools::DbTeam& t = teams[id];
                t.ids.resize(kClubSquadCap);
                t.shirts.resize(kClubSquadCap);
            }
        }
    }
    // Special teams: strong squads of their own.
    for (int i = 0; i < kSpecialBlock.count; ++i) {
        const int id = kSpecialBlock.first + i;
        const int rank = 86 - i;
        SetHeader(rng, teams[id], rank);
        addSquad(id, 22, rank - 3, -1);
    }
    // National teams: a strength by their place in the continental group,
    // the best club players of the nation that fit it, topped up to 18-23
    // with players of their own.
    const int clubPlayers = (int)players.size();
    for (const Block& b : kNationalBlocks)
        for (int i = 0; i < b.count; ++i) {
            const int nation = b.first + i;
            const int rank = std::max(56, 84 - (i * 26) / b.count + rng.Range(-1, 1));
            SetHeader(rng, teams[nation], rank);
        }
    for (int nation = 0; nation < kNationalCount; ++nation) {
        tools::DbTeam& t = teams[nation];
        const int strength = t.rank - 4;
        const int level = AbilityLevel(strength);
        const int want = rng.Range(18, 23);
        std::vector<int> pool[4];
        for (int j = 0; j < clubPlayers; ++j)
            if (players[j].p.nation == nation && players[j].overall <= level + 6 &&
                players[j].overall >= level - 14)
                pool[players[j].group].push_back(j);
        for (auto& v : pool)
            std::sort(v.begin(), v.end(), [&players](int a, int b) { return players[a].overall > players[b].overall; });
        const int quota[4] = {3, want * 33 / 100, want * 33 / 100, 0};
        std::vector<std::pair<Group, int>> squad;
        int filled = 0;
        for (int g = 0; g < 3; ++g)
            for (int k = 0; k < quota[g] && k < (int)pool[g].size(); ++k, ++filled)
                squad.push_back({(Group)g, pool[g][k]});
        for (int k = 0; filled < want && k < (int)pool[kFW].size() && k < 5; ++k, ++filled)
            squad.push_back({kFW, pool[kFW][k]});
        const Group fill[4] = {kGK, kDF, kMF, kFW};
        int countBy[4] = {0, 0, 0, 0};
        for (auto& s : squad)
            ++countBy[s.first];
        for (int g = 0; filled < want; g = (g + 1) % 4) {
            const int need[4] = {3, 7, 7, 5};
            if (countBy[g] >= need[g] && !(countBy[0] >= 3 && countBy[1] >= 7 && countBy[2] >= 7 && countBy[3] >= 5))
                continue;
            GenPlayer gp = MakePlayer(rng, fill[g], strength, nation, usedNames);
            squad.push_back({fill[g], (int)players.size()});
            players.push_back(gp);
            ++countBy[g];
            ++filled;
        }
        // Line-up order: goalkeeper, defenders, midfielders, forwards, each
        // by strength, then the bench.
        std::stable_sort(squad.begin(), squad.end(), [&players](const std::pair<Group, int>& a, const std::pair<Group, int>& b) {
            if (a.first != b.first)
                return a.first < b.first;
            return players[a.second].overall > players[b.second].overall;
        });
        const int take[4] = {1, 4, 4, 2};
        std::vector<int> order, bench;
        int got[4] = {0, 0, 0, 0};
        for (auto& s : squad) {
            if (got[s.first] < take[s.first]) {
                ++got[s.first];
                order.push_back(s.second);
            } else {
                bench.push_back(s.second);
            }
        }
        order.insert(order.end(), bench.begin(), bench.end());
        for (int id : order)
            t.ids.push_back((int16_t)id);
        t.shirts = Shirts(rng, (int)order.size());
    }
    // Every club keeps two young players from its youth ranks at the end of
    // its bench (past its national team players): seventeen or eighteen years old, well below the first team
    // and without special skills, so their market value is one a club that
    // starts in the second division with its first budget can pay, and two
    // of them (one bought, one let go) fit in it together. Drawn from their
    // own sequence and never a national team's player, so the rest of the
    // database stays as it was.
    {
        Rng youth(0x5E1F2011u);
        std::vector<bool> calledUp(players.size(), false);
        for (int nation = 0; nation < kNationalCount; ++nation)
            for (int16_t id : teams[nation].ids)
                calledUp[(size_t)id] = true;
        for (int team = kLeagues[0].first; team < kDbTeamCount; ++team) {
            tools::DbTeam& t = teams[team];
            std::vector<int16_t>& ids = t.ids;
            if ((int)ids.size() < kYouthFromSquad)
                continue;
            // The last bench players who play for no national team.
            std::vector<size_t> made;
            for (size_t k = ids.size(); k-- > kFirstBenchSlot && made.size() < (size_t)kYouthPerClub;)
                if (!calledUp[(size_t)ids[k]]) {
                    MakeYouth(youth, players[(size_t)ids[k]]);
                    made.push_back(k);
                }
            // They close the squad list, with their shirts, whoever else
            // sits on the bench behind them.
            for (size_t m = 0; m < made.size(); ++m) {
                const size_t to = ids.size() - 1 - m;
                for (size_t k = made[m]; k < to; ++k) {
                    std::swap(ids[k], ids[k + 1]);
                    if (k + 1 < t.shirts.size())
                        std::swap(t.shirts[k], t.shirts[k + 1]);
                }
            }
        }
    }
    if (players.size() > 9999) {
        std::fprintf(stderr, "gendata database: %zu players, more than the 9,999 the save image holds\n",
                     players.size());
        return false;
    }
    for (int id = 0; id < kDbTeamCount; ++id)
        if (teams[id].ids.size() < 16 || teams[id].ids.size() > 30) {
            std::fprintf(stderr, "gendata database: team %d has %zu players\n", id, teams[id].ids.size());
            return false;
        }

    std::vector<tools::DbPlayer> records;
    records.reserve(players.size());
    for (const GenPlayer& gp : players)
        records.push_back(gp.p);
    std::vector<uint8_t> playerFile, nameFile;
    tools::BuildPlayerFiles(records, &playerFile, &nameFile);
    ctx.db.Add("db_team_MEA.bin", tools::BuildTeamFile(teams, {0x00010000u, 0x0000019Au}));
    ctx.db.Add("TeamRank.bin", tools::BuildRankFile(teams));
    ctx.db.Add("db_player_MEA.bin", std::move(playerFile));
    ctx.db.Add("db_name_MEA.bin", std::move(nameFile));

    // History challenges: 22 matches of two teams of eleven.
    std::vector<tools::DbTeam> cTeams(44);
    std::vector<tools::DbPlayer> cPlayers;
    for (int k = 0; k < 44; ++k) {
        const int strength = rng.Range(64, 84);
        SetHeader(rng, cTeams[k], strength + 2);
        const int nation = rng.Below(kNationalCount);
        const std::vector<Group> groups = SquadGroups(rng, 11);
        for (Group g : groups)
            cPlayers.push_back(MakePlayer(rng, g, strength, nation, usedNames).p);
    }
    std::vector<uint8_t> cPlayerFile, cNameFile;
    tools::BuildPlayerFiles(cPlayers, &cPlayerFile, &cNameFile);
    ctx.db.Add("db_team_challenge.bin", tools::BuildChallengeTeamFile(cTeams));
    ctx.db.Add("db_player_challenge.bin", std::move(cPlayerFile));
    ctx.db.Add("db_name_challenge.bin", std::move(cNameFile));
    return true;
}

}  // namespace

std::string SpokenKey(const std::string& name)
{
    std::string key;
    for (char c : name)
        if (c >= 'A' && c <= 'Z')
            key += (char)(c - 'A' + 'a');
        else if (c != ' ' && c != '.' && c != '-')
            key += c;
    return key;
}

std::vector<std::string> SingleSurnames()
{
    std::vector<std::string> names;
    for (const char* a : kSurnameA)
        for (const char* b : kSurnameB)
            names.push_back(std::string(a) + b);
    return names;
}

std::vector<std::string> PlayerNamesInOrder()
{
    std::vector<std::string> log;
    GenContext scratch;
    g_nameLog = &log;
    const bool made = GenDatabase(scratch);
    g_nameLog = nullptr;
    if (!made)
        log.clear();
    return log;
}

const std::vector<std::string>& TeamNames() { return BuildNames().full; }
const std::vector<std::string>& TeamAbbreviations() { return BuildNames().abbr; }

namespace {
StepRegistrar reg("database", 90, GenDatabase);
}

}  // namespace gendata
