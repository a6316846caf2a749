// Writes the commentary's compiled-in name tables
// (engine/murv/src/SoundNameTables.cpp) from the names of the generated
// database, so that every name the database gives a recording keeps finding
// it: `tolvane_gendata --name-tables FILE` writes the file,
// `tolvane_gendata --check-name-tables FILE` tells whether FILE is what it
// would write (the test suite runs the check).
//
// Recording order of the surnames (player p owns entries 3p, 3p+1, 3p+2):
//   0-659    every single surname (first syllable a, second b: p = 22a + b);
//   660      one invented key with a space, "van hal", which the lookup never
//            finds;
//   661-793  the first 133 double surnames the database writes;
//   794-803  more players of six single surnames (Varko, Delani, Kosovic
//            twice, Bruard and Merski three times, Orlone four times).
// Rows are sorted by key, the rows of one key by recording order.
//
// Teams: the national sides 0-73 and the clubs 83-372 by the names of the
// language tables (two clubs carry fixed texts there), plus two invented keys
// that sort to key positions 35 and 205, whose sound ids the game never
// plays (they get no spoken name).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/murv/src/SoundNameTables.h"
#include "tools/gendata/TeamNames.h"

namespace gendata {

namespace {

const int kDoubleSurnamesRecorded = 133;
const int kSingleSurnameCount = 660;
const size_t kSurnameKeyMax = 13;
const size_t kTeamKeyMax = 12;
const int kNationalCount = 74;
const int kFirstClub = 83, kLastRecordedClub = 372;
const int kInventedTeamKeyAt[2] = {35, 205};

struct Recorded {
    std::string key, speech;
};

// Two clubs whose names the language tables replace with fixed texts.
std::string TextName(int team)
{
    if (team == 169)
        return "Barcelona";
    if (team == 170)
        return "Madrid";
    return TeamNames()[(size_t)team];
}

// The part of a database name after its initial ("A. Varko" -> "Varko").
std::string Surname(const std::string& name)
{
    const size_t at = name.rfind(". ");
    return at == std::string::npos ? name : name.substr(at + 2);
}

bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

// A letters-only key that sorts strictly between a and b (a < b), at most
// max characters long; empty when there is none.
std::string KeyBetween(const std::string& a, const std::string& b, size_t max)
{
    for (size_t len = 1; len <= max; ++len)
        for (char c = 'a'; c <= 'z'; ++c) {
            const std::string k = a.substr(0, std::min(len - 1, a.size())) + c;
            if (k.size() == len && a < k && k < b)
                return k;
        }
    return {};
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

bool WriteTables(std::string* out, std::string* error)
{
    // Surnames, in recording order.
    std::vector<Recorded> players;
    for (const std::string& s : SingleSurnames())
        players.push_back({SpokenKey(s), s});
    if ((int)players.size() != kSingleSurnameCount)
        return Fail(error, "the single surnames are not 660");
    players.push_back({"van hal", "Van Hal"});
    std::set<std::string> singleKeys;
    for (const Recorded& r : players)
        singleKeys.insert(r.key);
    std::set<std::string> doubleKeys;
    for (const std::string& name : PlayerNamesInOrder()) {
        if ((int)doubleKeys.size() == kDoubleSurnamesRecorded)
            break;
        const std::string surname = Surname(name);
        if (surname.find(' ') == std::string::npos)
            continue;
        const std::string key = SpokenKey(surname);
        if (singleKeys.count(key) || !doubleKeys.insert(key).second)
            return Fail(error, "the double surname " + surname + " shares its key with another surname");
        players.push_back({key, surname});
    }
    if ((int)doubleKeys.size() != kDoubleSurnamesRecorded)
        return Fail(error, "fewer double surnames than the table records");
    const struct {
        const char* surname;
        int more;
    } kShared[] = {{"Varko", 1}, {"Delani", 1}, {"Kosovic", 1}, {"Bruard", 2}, {"Merski", 2}, {"Orlone", 3}};
    for (const auto& s : kShared)
        for (int i = 0; i < s.more; ++i)
            players.push_back({SpokenKey(s.surname), s.surname});
    if ((int)players.size() * kNameIntonations != kNameListRows)
        return Fail(error, "the surname rows are not " + std::to_string(kNameListRows));
    std::vector<int> order(players.size());
    for (size_t p = 0; p < order.size(); ++p)
        order[p] = (int)p;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return std::strcmp(players[(size_t)a].key.c_str(), players[(size_t)b].key.c_str()) < 0;
    });
    for (const Recorded& r : players)
        if (r.key.empty() || r.key.size() > kSurnameKeyMax)
            return Fail(error, "the surname key '" + r.key + "' is empty or too long");

    // Teams, sorted by key.
    std::vector<Recorded> teams;
    std::set<std::string> teamKeys;
    for (int t = 0; t <= kLastRecordedClub; ++t) {
        if (t >= kNationalCount && t < kFirstClub)
            continue;
        const std::string name = TextName(t);
        const std::string key = SpokenKey(name);
        if (key.empty() || key.size() > kTeamKeyMax)
            return Fail(error, "the team key of " + name + " is empty or longer than 12");
        for (char c : key)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
                return Fail(error, "the team key of " + name + " holds a character the lookup never keeps");
        if (!teamKeys.insert(key).second)
            return Fail(error, "two teams share the key " + key);
        teams.push_back({key, name});
    }
    // A team without a recording must not find another team's.
    for (int t = 0; t < kDbTeamCount; ++t)
        if ((t >= kNationalCount && t < kFirstClub) || t > kLastRecordedClub)
            if (teamKeys.count(SpokenKey(TextName(t))))
                return Fail(error, TextName(t) + " has no recording but shares its key with a team that has one");
    std::sort(teams.begin(), teams.end(), [](const Recorded& a, const Recorded& b) { return a.key < b.key; });
    for (int at : kInventedTeamKeyAt) {
        const std::string key = KeyBetween(teams[(size_t)at - 1].key, teams[(size_t)at].key, kTeamKeyMax);
        if (key.empty())
            return Fail(error, "no key fits between " + teams[(size_t)at - 1].key + " and " + teams[(size_t)at].key);
        teams.insert(teams.begin() + at, Recorded{key, ""});
    }
    if ((int)teams.size() != kTeamKeyCount)
        return Fail(error, "the team keys are not " + std::to_string(kTeamKeyCount));

    std::ostringstream o;
    o << "// The compiled-in name tables of the commentary (layout and use in\n"
         "// SoundNameTables.h). Written by `tolvane_gendata --name-tables` from the\n"
         "// names of the generated database (tools/gendata/gen_name_tables.cpp says\n"
         "// which names and in what order); change the generator and write the file\n"
         "// again rather than editing it.\n"
         "#include \"engine/murv/src/SoundNameTables.h\"\n\n";
    auto rowsOf = [&](const char* head, int perLine, int count, auto item) {
        o << head << " = {\n";
        for (int r = 0; r < count; ++r) {
            o << (r % perLine ? " " : "    ") << item(r) << ",";
            if (r % perLine == perLine - 1 || r == count - 1)
                o << "\n";
        }
        o << "};\n\n";
    };
    const int rows = kNameListRows;
    auto playerOfRow = [&](int r) -> const Recorded& { return players[(size_t)order[(size_t)(r / 3)]]; };
    rowsOf("const char kcNameList[kNameListRows][kNameKeySize]", 6, rows,
           [&](int r) { return Quoted(playerOfRow(r).key); });
    rowsOf("const int16_t kcNameIndexList[kNameListRows]", 12, rows,
           [&](int r) { return std::to_string(order[(size_t)(r / 3)] * 3 + r % 3); });
    rowsOf("const char* const kcSurnameSpeech[kNameListRows]", 6, rows,
           [&](int r) { return Quoted(playerOfRow(r).speech); });
    o << "const char kcTeamNameList[kTeamNameListRows][kNameKeySize] = {\n";
    for (size_t k = 0; k < teams.size(); ++k) {
        o << "   ";
        for (int v = 0; v < kTeamVariants; ++v)
            o << " " << Quoted(teams[k].key) << ",";
        o << "  // key " << k << "\n";
    }
    o << "};\n\n";
    rowsOf("const char* const kcTeamSpeech[kTeamKeyCount]", 4, kTeamKeyCount,
           [&](int k) { return Quoted(teams[(size_t)k].speech); });
    *out = o.str();
    out->pop_back();  // one newline at the end
    return true;
}

}  // namespace

int NameTablesCommand(const std::string& mode, const std::string& path)
{
    std::string text, error;
    if (!WriteTables(&text, &error)) {
        std::fprintf(stderr, "gendata: name tables: %s\n", error.c_str());
        return 1;
    }
    if (mode == "write") {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << text;
        if (!f.flush()) {
            std::fprintf(stderr, "gendata: cannot write %s\n", path.c_str());
            return 1;
        }
        return 0;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "gendata: cannot read %s\n", path.c_str());
        return 1;
    }
    std::ostringstream have;
    have << f.rdbuf();
    if (have.str() == text)
        return 0;
    std::istringstream a(have.str()), b(text);
    std::string la, lb;
    int line = 1;
    for (; std::getline(b, lb); ++line)
        if (!std::getline(a, la) || la != lb)
            break;
    std::fprintf(stderr,
                 "gendata: %s is not what the generated names make (first difference at line %d: \"%s\");\n"
                 "write it again with tolvane_gendata --name-tables %s\n",
                 path.c_str(), line, lb.c_str(), path.c_str());
    return 1;
}

}  // namespace gendata
