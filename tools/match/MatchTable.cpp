#include "tools/match/MatchTable.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/DataBase.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/Scenario.h"

namespace {

// The pairings, home and away team ids of the sample database, chosen by
// the teams' ranks (85 to 58; the abilities of a squad follow its rank): two
// with a wide gap (the stronger side at home, then away), the default
// pairing of the game's friendly with a clear gap, and two of equal rank
// (at the top and in the middle of the table).
const int kPairings[5][2] = {
    {0, 35},   // 85 v 58
    {34, 62},  // 59 v 84
    {12, 1},   // 76 v 83
    {48, 36},  // 84 v 84
    {20, 42},  // 71 v 71
};

enum { kTextLimit = 160 };

// One played match as the table keeps it; plain data so that a worker
// process can hand it over through a pipe.
struct Row {
    int pair = 0;
    uint32_t seed = 0;
    int fullTime = 0;
    int stalled = 0;
    int goals[2] = {0, 0};
    int shootOut[2] = {0, 0};
    int winner = -1;
    int highestPeriod = 0;
    int frames = 0;
    int strength[2] = {0, 0};
    int teamId[2] = {0, 0};
    char teamName[2][32] = {};
    int passes[2] = {0, 0};
    int completed[2] = {0, 0};
    int shots[2] = {0, 0};
    int fouls[2] = {0, 0};
    int throwIns[2] = {0, 0};
    int corners[2] = {0, 0};
    int goalKicks[2] = {0, 0};
    int cards = 0;
    int outOfBoundsFrames = 0;
    int longestStillMs = 0;
    uint64_t outputHash = 0;
    uint64_t outputLength = 0;
    char firstOutOfBounds[kTextLimit] = {};
    char longestStillAt[kTextLimit] = {};
};

uint64_t Fnv(const std::string& s)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

MatchRunnerOptions MatchOptions(const MatchRunnerOptions& table, int pair, uint32_t seed)
{
    MatchRunnerOptions o;
    TablePairing(pair, o.home, o.away);
    o.seed = seed;
    o.length = table.length;
    o.cup = table.cup;
    o.summary = true;
    return o;
}

// The command line that plays the same match alone.
std::string MatchArgs(const MatchRunnerOptions& o)
{
    return "--home " + std::to_string(o.home) + " --away " + std::to_string(o.away) + " --seed " +
           std::to_string(o.seed) + " --length " + std::to_string(o.length) + (o.cup ? " --cup" : "") + " --summary";
}

// Plays one match with its summary printed into text.
Row Play(const MatchRunnerOptions& table, int pair, uint32_t seed, std::string* text)
{
    const MatchRunnerOptions o = MatchOptions(table, pair, seed);
    char* buf = nullptr;
    size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    MatchOutcome m;
    if (mem) {
        RunMatch(o, mem, &m);
        std::fclose(mem);
    }
    const std::string out = buf ? std::string(buf, len) : std::string();
    std::free(buf);
    Row r;
    r.pair = pair;
    r.seed = seed;
    r.fullTime = m.fullTime;
    r.stalled = m.stalled;
    r.winner = m.winner;
    r.highestPeriod = m.highestPeriod;
    r.frames = m.frames;
    r.cards = m.cards;
    for (int s = 0; s < 2; ++s) {
        r.goals[s] = m.goals[s];
        r.shootOut[s] = m.shootOut[s];
        r.strength[s] = m.strength[s];
        r.teamId[s] = m.teamId[s];
        std::snprintf(r.teamName[s], sizeof r.teamName[s], "%s", m.teamName[s].c_str());
        r.passes[s] = m.passes[s];
        r.completed[s] = m.completed[s];
        r.shots[s] = m.shots[s];
        r.fouls[s] = m.fouls[s];
        r.throwIns[s] = m.throwIns[s];
        r.corners[s] = m.corners[s];
        r.goalKicks[s] = m.goalKicks[s];
    }
    r.outOfBoundsFrames = m.outOfBoundsFrames;
    r.longestStillMs = m.longestStillMs;
    std::snprintf(r.firstOutOfBounds, sizeof r.firstOutOfBounds, "%s", m.firstOutOfBounds.c_str());
    std::snprintf(r.longestStillAt, sizeof r.longestStillAt, "%s", m.longestStillAt.c_str());
    r.outputHash = Fnv(out);
    r.outputLength = out.size();
    if (text)
        *text = out;
    return r;
}

bool WriteAll(int fd, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w <= 0)
            return false;
        p += w;
        n -= (size_t)w;
    }
    return true;
}

bool ReadAll(int fd, void* data, size_t n)
{
    char* p = static_cast<char*>(data);
    while (n > 0) {
        const ssize_t r = read(fd, p, n);
        if (r <= 0)
            return false;
        p += r;
        n -= (size_t)r;
    }
    return true;
}

// Plays every (pair, seed) of the list, in jobs worker processes when jobs > 1.
std::vector<Row> PlayAll(const MatchRunnerOptions& table, const std::vector<std::pair<int, uint32_t>>& list, int jobs,
                         FILE* err)
{
    std::vector<Row> rows;
    if (jobs <= 1) {
        for (const auto& m : list)
            rows.push_back(Play(table, m.first, m.second, nullptr));
        return rows;
    }
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Worker> workers;
    std::fflush(nullptr);
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        if (pipe(fds) != 0)
            break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            close(fds[0]);
            for (size_t i = (size_t)j; i < list.size(); i += (size_t)jobs) {
                const Row r = Play(table, list[i].first, list[i].second, nullptr);
                if (!WriteAll(fds[1], &r, sizeof r))
                    _exit(1);
            }
            close(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        workers.push_back({pid, fds[0]});
    }
    const size_t used = workers.size();
    std::vector<Row> got(list.size());
    std::vector<bool> have(list.size(), false);
    for (size_t j = 0; j < used; ++j) {
        for (size_t i = j; i < list.size(); i += (size_t)jobs) {
            Row r;
            if (!ReadAll(workers[j].fd, &r, sizeof r))
                break;
            got[i] = r;
            have[i] = true;
        }
        close(workers[j].fd);
        int status = 0;
        waitpid(workers[j].pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(err, "tolvane_match: worker %zu ended abnormally (status %d)\n", j, status);
    }
    // Whatever a worker did not deliver (it crashed, or fewer workers
    // started) is played here.
    for (size_t i = 0; i < list.size(); ++i)
        if (!have[i])
            got[i] = Play(table, list[i].first, list[i].second, nullptr);
    return got;
}

// Runs this program on one match and reads what it prints.
bool RunAlone(const char* self, const MatchRunnerOptions& o, std::string& out)
{
    if (!self || !*self)
        return false;
    const std::string cmd = std::string("'") + self + "' " + MatchArgs(o) + " 2>/dev/null";
    std::fflush(nullptr);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    return pclose(p) == 0;
}

const char* Verdict(bool ok) { return ok ? "PASS" : "FAIL"; }

std::string Strength(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%02d", v / 100, v % 100);
    return buf;
}

}  // namespace

void TablePairing(int p, int& home, int& away)
{
    const int i = (p >= 0 && p < 5) ? p : 0;
    home = kPairings[i][0];
    away = kPairings[i][1];
}

int ListTeams(FILE* out)
{
    CScenarioMatch match(1, 33);
    CTeamManager* tm = match.AI()->GetTeamManager();
    (void)tm;
    std::fprintf(out, "  id rank players name\n");
    for (int id = 0; id < CDataBase::kTeamCount; ++id) {
        const int players = CDataBase::GetTeamPlayerCount((unsigned short)id);
        if (players <= 0)
            continue;
        const char* name = CDataBase::GetTeamName((unsigned short)id);
        std::fprintf(out, "%4d %4d %7d %s\n", id, CDataBase::GetTeamAbility((unsigned short)id), players,
                     name && *name ? name : "?");
    }
    return 0;
}

int RunMatchTable(const MatchRunnerOptions& table, const char* self, FILE* out)
{
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::pair<int, uint32_t>> list;
    for (int p = 0; p < table.pairs; ++p)
        for (int s = 1; s <= table.seeds; ++s)
            list.push_back({p, (uint32_t)s});
    std::fprintf(out, "match table: %d pairings x %d seeds, length setting %d%s, %d job%s\n", table.pairs,
                 table.seeds, table.length, table.cup ? ", cup matches" : "", table.jobs, table.jobs == 1 ? "" : "s");
    std::fflush(out);
    const std::vector<Row> rows = PlayAll(table, list, table.jobs, stderr);

    std::fprintf(out, "pair seed  home (strength)     away (strength)    score   result  passes (completed)  "
                      "shots  fouls thr cor gk cards out still_ms frames\n");
    int fullTime = 0, decided = 0, goals = 0, passOk = 0, shotOk = 0, foulOk = 0, restartOk = 0, inBounds = 0,
        notStill = 0, strongerWins = 0, strongerLosses = 0, strongerDraws = 0;
    long frames = 0;
    std::string firstBounds, firstStill;
    for (const Row& r : rows) {
        const int passes = r.passes[0] + r.passes[1];
        const int completed = r.completed[0] + r.completed[1];
        const bool passesOk = passes > 0 && 3 * completed >= 2 * passes;
        const bool shotsOk = r.shots[0] > 0 && r.shots[1] > 0;
        const bool foulsOk = r.fouls[0] + r.fouls[1] > 0;
        const bool restartsOk = r.throwIns[0] + r.throwIns[1] > 0 && r.corners[0] + r.corners[1] > 0 &&
                                r.goalKicks[0] + r.goalKicks[1] > 0;
        const bool hasWinner = !table.cup || r.winner >= 0;
        char score[32];
        if (r.shootOut[0] + r.shootOut[1] > 0 || r.highestPeriod == 5)
            std::snprintf(score, sizeof score, "%d-%d p%d-%d", r.goals[0], r.goals[1], r.shootOut[0], r.shootOut[1]);
        else
            std::snprintf(score, sizeof score, "%d-%d%s", r.goals[0], r.goals[1], r.highestPeriod >= 3 ? " aet" : "");
        const char* result = r.stalled ? "STALLED" : !r.fullTime ? "UNFINISHED" : r.winner < 0 ? "draw" : r.winner == 0 ? "home" : "away";
        std::fprintf(out,
                     "%4d %4u  %3d (%s)  %3d (%s)  %-9s %-10s %3d/%-3d (%3d/%-3d)  %2d/%-2d %2d/%-2d %3d %2d %2d %3d %4d "
                     "%6d %6d %s%s%s%s%s\n",
                     r.pair + 1, (unsigned)r.seed, r.teamId[0], Strength(r.strength[0]).c_str(), r.teamId[1],
                     Strength(r.strength[1]).c_str(), score, result, r.passes[0], r.passes[1], r.completed[0],
                     r.completed[1], r.shots[0], r.shots[1], r.fouls[0], r.fouls[1], r.throwIns[0] + r.throwIns[1],
                     r.corners[0] + r.corners[1], r.goalKicks[0] + r.goalKicks[1], r.cards, r.outOfBoundsFrames,
                     r.longestStillMs, r.frames, passesOk ? "" : " [passes]", shotsOk ? "" : " [shots]",
                     foulsOk ? "" : " [fouls]", restartsOk ? "" : " [restarts]", hasWinner ? "" : " [no winner]");
        fullTime += r.fullTime && hasWinner;
        decided += r.winner >= 0;
        goals += r.goals[0] + r.goals[1];
        passOk += passesOk;
        shotOk += shotsOk;
        foulOk += foulsOk;
        restartOk += restartsOk;
        inBounds += r.outOfBoundsFrames == 0;
        if (r.outOfBoundsFrames && firstBounds.empty())
            firstBounds = "pair " + std::to_string(r.pair + 1) + " seed " + std::to_string(r.seed) + ": " +
                          r.firstOutOfBounds;
        notStill += r.longestStillMs < 60000;
        if (r.longestStillMs >= 60000 && firstStill.empty())
            firstStill = "pair " + std::to_string(r.pair + 1) + " seed " + std::to_string(r.seed) + ": " +
                         std::to_string(r.longestStillMs) + " ms in " + r.longestStillAt;
        frames += r.frames;
        if (r.strength[0] != r.strength[1]) {
            const int stronger = r.strength[0] > r.strength[1] ? 0 : 1;
            // A shoot-out decides a cup tie but the match itself was level.
            const int a = r.goals[stronger], b = r.goals[1 - stronger];
            strongerWins += a > b;
            strongerLosses += a < b;
            strongerDraws += a == b;
        }
    }
    const int n = (int)rows.size();

    // Per pairing: strengths and the stronger side's record.
    std::fprintf(out, "pairings:\n");
    for (int p = 0; p < table.pairs; ++p) {
        int home = 0, away = 0;
        TablePairing(p, home, away);
        int sh = 0, sa = 0, w = 0, d = 0, l = 0, g = 0, m = 0;
        std::string ha = "?", aa = "?";
        for (const Row& r : rows) {
            if (r.pair != p)
                continue;
            sh = r.strength[0];
            sa = r.strength[1];
            ha = r.teamName[0];
            aa = r.teamName[1];
            ++m;
            g += r.goals[0] + r.goals[1];
            w += r.goals[0] > r.goals[1];
            d += r.goals[0] == r.goals[1];
            l += r.goals[0] < r.goals[1];
        }
        std::fprintf(out, "  %d: %d \"%s\" %s v %d \"%s\" %s (gap %s): home W-D-L %d-%d-%d, goals %.2f a match\n",
                     p + 1, home, ha.c_str(), Strength(sh).c_str(), away, aa.c_str(),
                     Strength(sa).c_str(), Strength(std::abs(sh - sa)).c_str(), w, d, l,
                     m ? (double)g / m : 0.0);
    }

    // Determinism: the first seed of each pairing again, in this process
    // after other matches were played (equal to the table's own run) and in
    // a fresh process of this program (equal byte for byte).
    int sameRuns = 0, repeats = 0;
    std::string firstDiff;
    for (int p = 0; p < table.pairs; ++p) {
        const Row* first = nullptr;
        for (const Row& r : rows)
            if (r.pair == p && r.seed == 1)
                first = &r;
        if (!first)
            continue;
        std::string a, c;
        const Row ra = Play(table, p, 1, &a);
        const bool alone = RunAlone(self, MatchOptions(table, p, 1), c);
        const bool same =
            (!alone || a == c) && ra.outputHash == first->outputHash && ra.outputLength == first->outputLength;
        ++repeats;
        sameRuns += same;
        if (!same && firstDiff.empty()) {
            if (alone && a != c) {
                size_t at = 0;
                while (at < a.size() && at < c.size() && a[at] == c[at])
                    ++at;
                const size_t nl = a.rfind('\n', at);
                const size_t lineStart = nl == std::string::npos ? 0 : nl + 1;
                firstDiff = "pair " + std::to_string(p + 1) + " seed 1 alone differs at byte " + std::to_string(at) +
                            ", line \"" + a.substr(lineStart, a.find('\n', at) - lineStart) + "\"";
            } else {
                firstDiff = "pair " + std::to_string(p + 1) + " seed 1 differs when played again in the process";
            }
        }
        if (!alone)
            std::fprintf(out, "note: the match could not be run alone (%s)\n", self ? self : "no program path");
    }

    const double mean = n ? (double)goals / n : 0.0;
    const bool okEnd = fullTime == n;
    const bool okGoals = mean >= 1.5 && mean <= 4.5;
    const bool okStronger = strongerWins > strongerLosses;
    const bool okPasses = passOk == n, okShots = shotOk == n, okFouls = foulOk == n, okRestarts = restartOk == n;
    const bool okBounds = inBounds == n, okStill = notStill == n, okSame = sameRuns == repeats;
    std::fprintf(out, "verdicts over %d matches:\n", n);
    std::fprintf(out, "  %s every match ends at full time with a result%s: %d of %d (%d decided)\n", Verdict(okEnd),
                 table.cup ? " and a winner" : "", fullTime, n, decided);
    std::fprintf(out, "  %s mean goals per match %.2f (1.5 to 4.5)\n", Verdict(okGoals), mean);
    std::fprintf(out, "  %s the stronger side wins more than it loses: W-D-L %d-%d-%d\n", Verdict(okStronger),
                 strongerWins, strongerDraws, strongerLosses);
    std::fprintf(out, "  %s passes in every match, at least two thirds completed: %d of %d\n", Verdict(okPasses),
                 passOk, n);
    std::fprintf(out, "  %s shots by both sides in every match: %d of %d\n", Verdict(okShots), shotOk, n);
    std::fprintf(out, "  %s fouls in every match: %d of %d\n", Verdict(okFouls), foulOk, n);
    std::fprintf(out, "  %s throw-ins, corners and goal kicks in every match: %d of %d\n", Verdict(okRestarts),
                 restartOk, n);
    std::fprintf(out, "  %s nobody and no ball outside the stadium: %d of %d%s%s\n", Verdict(okBounds), inBounds, n,
                 firstBounds.empty() ? "" : "; first ", firstBounds.c_str());
    std::fprintf(out, "  %s no 60 s of open play with the ball still: %d of %d%s%s\n", Verdict(okStill), notStill, n,
                 firstStill.empty() ? "" : "; first ", firstStill.c_str());
    std::fprintf(out, "  %s the same seed prints the same match byte for byte: %d of %d%s%s\n", Verdict(okSame),
                 sameRuns, repeats, firstDiff.empty() ? "" : "; ", firstDiff.c_str());
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(out, "wall time %.1f s for %d matches and %d repeats (%ld logic frames, %d job%s)\n", wall, n,
                 2 * repeats, frames, table.jobs, table.jobs == 1 ? "" : "s");
    std::fprintf(out, "result: full_time %s\nresult: mean_goals %s\nresult: stronger_wins %s\nresult: passes %s\n"
                      "result: shots %s\nresult: fouls %s\nresult: restarts %s\nresult: in_bounds %s\n"
                      "result: no_stall %s\nresult: same_output %s\n",
                 okEnd ? "pass" : "fail", okGoals ? "pass" : "fail", okStronger ? "pass" : "fail",
                 okPasses ? "pass" : "fail", okShots ? "pass" : "fail", okFouls ? "pass" : "fail",
                 okRestarts ? "pass" : "fail", okBounds ? "pass" : "fail", okStill ? "pass" : "fail",
                 okSame ? "pass" : "fail");
    const bool all = okEnd && okGoals && okStronger && okPasses && okShots && okFouls && okRestarts && okBounds &&
                     okStill && okSame;
    std::fprintf(out, "result: table %s\n", all ? "pass" : "fail");
    return all ? 0 : 1;
}
