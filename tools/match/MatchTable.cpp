/*
 * Plays a list of matches without a window, gathers one plain record per match and judges the
 * records against targets. RunMatchTable drives it: the teams are loaded from the database,
 * TableJobs turns the options into jobs, and PlayAll runs them through Play, here or in forked
 * workers that send rows back over pipes. The rows are then printed, one match per pairing or set
 * is repeated to check that equal seeds give equal output, and the measures are worked out.
 * Verdict lines go through one Verdicts object, whose failures decide the exit code, so its
 * results are printed last.
 */
#include "tools/match/MatchTable.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/modes/DataBase.h"
#include "tools/match/FormationWorth.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/MatchView.h"
#include "tools/match/PlayTally.h"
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

// Limits and units shared by the job list, the rows and the verdicts.
enum {
    // Size of the fixed text fields in Row, with the closing zero: longer text is cut to 159
    // characters.
    kTextLimit = 160,
    // Lengths and speeds in the measures are whole numbers in this unit; dividing by it gives
    // metres, so 102400 prints as 40.0 m.
    kUnitsPerMetre = 2560,
    // With 20 on either side the strength set has 20 x 20 = 400 different pairings.
    kStrengthBlock = 20,     // the strongest and the weakest teams
    kStillLimitMs = 60000,   // open play with the ball still, a restart waiting
    kLongShotMetres = 35,
    // The length settings run from 0 to 4, and the measures judged by length loop over them.
    kLengths = 5,
};

// Indexed by the set number, so the order must follow TableSet.
const char* const kSetName[kTableSets] = {"fixed", "random", "strength", "self", "all", "formation"};

// One match of the table.
struct Job {
    // Play and the measures read this per match, so in the combined set a job carries the set it
    // was drawn for, not kTableAll.
    int set = kTableFixed;  // fixed, random, strength, self or formation
    int pair = 0;           // the pairing of the fixed set
    int home = 0;
    int away = 0;
    int formation[2] = {-1, -1};  // the formation set's formations; -1 the team's own
    uint32_t seed = 1;
    int length = 0;
};

// One played match as the table keeps it; plain data so that a worker
// process can hand it over through a pipe.
struct Row {
    // The whole record crosses the pipe as raw bytes, so a std::string or an owning pointer must
    // not be added here, nor to Job or MatchMeasures, which travel inside it.
    Job job;
    int fullTime = 0;
    int stalled = 0;
    int goals[2] = {0, 0};
    int shootOut[2] = {0, 0};
    int winner = -1;
    int highestPeriod = 0;
    int frames = 0;
    int strength[2] = {0, 0};
    int teamId[2] = {0, 0};
    // Names are cut to 31 characters, which affects the report and nothing that is judged.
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
    // The hash and length stand in for the printed summary, so the repeat check can compare texts
    // without keeping one per match.
    uint64_t outputHash = 0;
    uint64_t outputLength = 0;
    char firstOutOfBounds[kTextLimit] = {};
    char longestStillAt[kTextLimit] = {};
    MatchMeasures m;
};

// A 64-bit FNV-1a hash: each byte is xored in before the multiplication, which wraps modulo 2^64.
// Reading the bytes as unsigned keeps values above 127 from being sign-extended. The result
// depends on the order of the bytes, so two swapped lines give a different hash.
uint64_t Fnv(const std::string& s)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A well-mixed number from a seed and a salt (the teams a seed draws).
uint64_t Mix(uint64_t x)
{
    // Zero would pass unchanged through the shifts and multiplications below, so a constant is
    // added first. The function keeps no state: the same input gives the same number in any
    // process, and drawing a job list does not disturb the match's random numbers.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Builds the options for one match of the table. Both the run inside this process and the run as a
// separate program start from here, so whatever is set here and changes the printed output must
// also be written by MatchArgs, or the two texts would differ. Frames keeps its default of -1,
// which plays the whole match.
MatchRunnerOptions MatchOptions(const MatchRunnerOptions& table, const Job& job)
{
    MatchRunnerOptions o;
    o.home = job.home;
    o.away = job.away;
    o.seed = job.seed;
    o.length = job.length;
    o.formation[0] = job.formation[0];
    o.formation[1] = job.formation[1];
    o.cup = table.cup;
    // The summary form is what gets hashed, and MatchArgs asks for the same form.
    o.summary = true;
    return o;
}

std::string MatchArgs(const MatchRunnerOptions& o);

// The command line that plays the same match alone.
std::string MatchArgs(const MatchRunnerOptions& o)
{
    // A side with formation -1 gets no option, so it plays its own. For the first pairing with
    // seed 1 and length 0 the whole text is "--home 0 --away 35 --seed 1 --length 0 --summary".
    std::string formations;
    for (int s = 0; s < 2; ++s)
        if (o.formation[s] >= 0)
            formations += (s == 0 ? " --home-formation " : " --away-formation ") + std::to_string(o.formation[s]);
    return "--home " + std::to_string(o.home) + " --away " + std::to_string(o.away) + formations + " --seed " +
           std::to_string(o.seed) + " --length " + std::to_string(o.length) + (o.cup ? " --cup" : "") + " --summary";
}

// Names a match in the report by the options that play it again, so a reported failure can be
// rerun by itself.
std::string JobArgs(const MatchRunnerOptions& table, const Job& job) { return MatchArgs(MatchOptions(table, job)); }

// Plays one match with its summary printed into text.
Row Play(const MatchRunnerOptions& table, const Job& job, std::string* text)
{
    // Runs the match into a memory stream, copies the outcome into a plain row and keeps a hash of
    // the text.
    MatchRunnerOptions o = MatchOptions(table, job);
    // The jump lines name the match they come from and bypass its summary
    // (whose hash the table compares).
    if (table.jumps) {
        o.jumps = true;
        // The prefix is made from the match's own options, since lines from several workers can
        // mix on stderr.
        o.jumpPrefix = "[" + MatchArgs(o) + "] ";
    }
    char* buf = nullptr;
    size_t len = 0;
    // The stream grows its own buffer, and buf and len are dependable only after a flush or close,
    // which is why they are read below the fclose.
    FILE* mem = open_memstream(&buf, &len);
    // If the stream cannot be opened this stays at its defaults, and the row then counts as a
    // match that was not finished.
    MatchOutcome m;
    if (mem) {
        RunMatch(o, mem, &m);
        std::fclose(mem);
    }
    // The length is passed along so the copy does not stop at a zero byte. The buffer belongs to
    // the caller of open_memstream and is freed once copied.
    const std::string out = buf ? std::string(buf, len) : std::string();
    std::free(buf);
    Row r;
    r.job = job;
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
        // snprintf cuts a long name to fit and still closes it with a zero, which the later %s
        // output relies on.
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
    r.m = m.measures;
    r.outputHash = Fnv(out);
    r.outputLength = out.size();
    // Matches of the table pass null here and keep just the hash; the repeat check asks for the
    // text so it can point at the first difference.
    if (text)
        *text = out;
    return r;
}

// A write to a pipe may take fewer bytes than offered, so the rest is offered again until nothing
// is left. False means the row may have gone out in part; the worker then exits with 1 and PlayAll
// plays what is missing.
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

// Plays every match of the list, in jobs worker processes when jobs > 1.
std::vector<Row> PlayAll(const MatchRunnerOptions& table, const std::vector<Job>& list, int jobs, FILE* err)
{
    // Returns one row per job in the order of the list, whichever worker finished first, so the
    // report does not depend on how the work was divided.
    std::vector<Row> rows;
    // With one job no process is forked, and the matches run one after another here.
    if (jobs <= 1) {
        for (const Job& j : list)
            rows.push_back(Play(table, j, nullptr));
        return rows;
    }
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Worker> workers;
    // A forked child inherits a copy of unwritten stdio text. Emptying the buffers first keeps
    // that text from coming out a second time from a child.
    std::fflush(nullptr);
    for (int j = 0; j < jobs; ++j) {
        int fds[2];
        // Failing to get a pipe or a process is not fatal: the workers already started carry on,
        // and the jobs meant for the others are played at the end.
        if (pipe(fds) != 0)
            break;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            break;
        }
        if (pid == 0) {
            // The worker writes and the parent reads, so each closes the end it does not use.
            close(fds[0]);
            // Worker j takes every jobs-th match from index j on. With 3 jobs and 8 matches,
            // worker 1 plays 1, 4 and 7. The parent relies on this order, because the rows carry
            // no index.
            for (size_t i = (size_t)j; i < list.size(); i += (size_t)jobs) {
                const Row r = Play(table, list[i], nullptr);
                if (!WriteAll(fds[1], &r, sizeof r))
                    _exit(1);
            }
            close(fds[1]);
            // _exit leaves without running the exit handlers or flushing the stdio buffers the
            // child inherited from the parent.
            _exit(0);
        }
        // The parent must drop its copy of the write end before the next fork. A copy still open
        // here or in a later worker would keep the pipe alive, and the read below would not see
        // its end when this worker exits.
        close(fds[1]);
        workers.push_back({pid, fds[0]});
    }
    // Every worker's rows are read as they come: a worker whose pipe is full
    // would otherwise wait for the ones before it.
    const size_t used = workers.size();
    std::vector<Row> got(list.size());
    // Marks the list entries that arrived; the unmarked ones are played after the loop.
    std::vector<bool> have(list.size(), false);
    std::vector<size_t> next(used);  // the next list index each worker delivers
    // Bytes received that do not yet make a whole row, since a read can end in the middle of one.
    std::vector<std::vector<char>> partial(used);
    for (size_t j = 0; j < used; ++j)
        next[j] = j;
    // Counts the pipes not yet read to their end; the loop runs until it reaches zero.
    size_t open = used;
    while (open > 0) {
        // Rebuilt for each poll without the closed pipes. Entry k of fds belongs to worker who[k],
        // so the two lists must be filled together.
        std::vector<pollfd> fds;
        std::vector<size_t> who;
        for (size_t j = 0; j < used; ++j)
            if (workers[j].fd >= 0) {
                fds.push_back({workers[j].fd, POLLIN, 0});
                who.push_back(j);
            }
        // Waits without a time limit until a pipe has data or closes. A signal just restarts the
        // wait; another error ends the reading, and the rows not received are played below.
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            // A worker that has exited may raise POLLHUP without POLLIN. It must lead to a read as
            // well, or the pipe would not be closed here and poll would return at once again and
            // again.
            if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const size_t j = who[k];
            char buf[16384];
            // One read per reported pipe, so the parent does not block on a worker that has
            // nothing more to send yet.
            const ssize_t r = read(workers[j].fd, buf, sizeof buf);
            if (r > 0) {
                partial[j].insert(partial[j].end(), buf, buf + r);
                // One read may complete several rows or none. The test on next keeps surplus bytes
                // from being stored past the end of the list.
                while (partial[j].size() >= sizeof(Row) && next[j] < list.size()) {
                    // A raw copy is enough because the worker is a fork of this same program, so
                    // both ends agree on the layout of Row.
                    std::memcpy(&got[next[j]], partial[j].data(), sizeof(Row));
                    have[next[j]] = true;
                    partial[j].erase(partial[j].begin(), partial[j].begin() + sizeof(Row));
                    // The step matches the worker's own loop: with 3 jobs, worker 1 delivers entry
                    // 1, then 4, then 7.
                    next[j] += (size_t)jobs;
                }
                continue;
            }
            if (r < 0 && errno == EINTR)
                continue;
            // Reached at the end of the pipe or on a read error. A row received in part is
            // dropped, and its match is played again below.
            close(workers[j].fd);
            workers[j].fd = -1;
            --open;
            int status = 0;
            // Collects the exit status, so that the ended worker does not remain as a zombie.
            waitpid(workers[j].pid, &status, 0);
            // An abnormal end is reported but the rows delivered before it are kept.
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                std::fprintf(err, "tolvane_match: worker %zu ended abnormally (status %d)\n", j, status);
        }
    }
    // Whatever a worker did not deliver (it crashed, or fewer workers
    // started) is played here.
    for (size_t i = 0; i < list.size(); ++i)
        if (!have[i])
            got[i] = Play(table, list[i], nullptr);
    return got;
}

// Runs this program on one match and reads what it prints.
bool RunAlone(const char* self, const MatchRunnerOptions& o, std::string& out)
{
    // Without a program path there is nothing to start. False tells the caller to leave this
    // comparison out rather than count a difference.
    if (!self || !*self)
        return false;
    // The quotes keep a path with spaces in one piece for the shell. Messages on stderr are
    // dropped, since the comparison is about the printed match.
    const std::string cmd = std::string("'") + self + "' " + MatchArgs(o) + " 2>/dev/null";
    // popen starts a child process, so pending output is written first, as before the forks.
    std::fflush(nullptr);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return false;
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    // A match that does not finish exits with 1; its output still counts.
    const int status = pclose(p);
    // The shell answers 126 or 127 when it cannot run the program; those codes, and an end by a
    // signal, count as not run.
    return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 1);
}

// Prints a value kept times 100 with two decimals: 7605 becomes "76.05", the zero padding keeping
// it from reading 76.5. The value must not be negative, since the remainder would then carry a
// sign of its own; the caller that prints a gap takes its absolute value first.
std::string Strength(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d.%02d", v / 100, v % 100);
    return buf;
}

// An empty whole gives 0 instead of a division by zero, so callers can print the figure even when
// they give no verdict.
double Percent(double part, double whole) { return whole > 0 ? 100.0 * part / whole : 0.0; }

// Pearson's correlation of two series (0 without spread).
double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    // Should the lengths differ, the surplus of the longer series is ignored. For 1, 2, 3 against
    // 2, 4, 6 the sums below are sab 4, saa 2 and sbb 8, and 4 / sqrt(16) gives 1.
    const size_t n = std::min(a.size(), b.size());
    if (n < 2)
        return 0.0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= (double)n;
    mb /= (double)n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // A series whose values are all equal has no spread and would divide by zero; it yields 0,
    // meaning no relation shown.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// The verdict lines: each printed at once, its name and outcome kept for the
// "result:" lines at the end.
class Verdicts {
public:
    // kNone marks a line without a target or without data to judge. It is printed as "----" and
    // does not fail the table.
    enum { kFail = 0, kPass = 1, kNone = -1 };
    explicit Verdicts(FILE* out) : m_out(out) {}
    // Prints one line and merges its verdict under the name. The format check counts the hidden
    // object pointer as the first argument, so fmt is the fourth and the values start at the
    // fifth.
    void Line(const char* name, int verdict, const char* fmt, ...) __attribute__((format(printf, 4, 5)))
    {
        std::fprintf(m_out, "  %s ", verdict == kPass ? "PASS" : verdict == kFail ? "FAIL" : "----");
        va_list args;
        va_start(args, fmt);
        std::vfprintf(m_out, fmt, args);
        va_end(args);
        std::fputc('\n', m_out);
        // A measure judged on several lines passes when each of them does.
        for (auto& r : m_results)
            if (r.first == name) {
                // A line without a verdict leaves the kept one alone, and the first real verdict
                // replaces kNone. After that a failure sticks: pass, none, fail, pass ends as
                // fail.
                if (verdict != kNone)
                    r.second = r.second == kNone ? verdict : (r.second == kPass && verdict == kPass ? kPass : kFail);
                return;
            }
        // New names go to the end, so the result lines come out in the order the measures were
        // first printed.
        m_results.push_back({name, verdict});
    }
    static int Of(bool ok) { return ok ? kPass : kFail; }
    bool AllPass() const
    {
        // Looks for failures alone, so a measure without data does not stop the table from
        // passing.
        for (const auto& r : m_results)
            if (r.second == kFail)
                return false;
        return true;
    }
    void PrintResults() const
    {
        for (const auto& r : m_results)
            std::fprintf(m_out, "result: %s %s\n", r.first.c_str(),
                         r.second == kPass ? "pass" : r.second == kFail ? "fail" : "none");
        // This closing line and the exit code of RunMatchTable both come from AllPass, so they
        // agree.
        std::fprintf(m_out, "result: table %s\n", AllPass() ? "pass" : "fail");
    }

private:
    FILE* m_out;
    // Searched from the front for each line; the list holds one entry per measure name and stays
    // short.
    std::vector<std::pair<std::string, int>> m_results;
};

// The jobs of the table.
std::vector<Job> TableJobs(const MatchRunnerOptions& t, const std::vector<TableTeam>& teams)
{
    // The list depends on the options and the loaded teams alone, so the same table can be set up
    // again match by match.
    std::vector<Job> list;
    // Mixed lengths are drawn by seed rather than cycled, so that workers
    // taking every jobs-th match do not get one length each.
    auto lengthOf = [&t](uint32_t seed) { return t.mixedLengths ? (int)(Mix(seed ^ 0x1E4Cu) % 4) : t.length; };
    // The fixed set needs no loaded teams: 5 pairings with 20 seeds make 100 matches, grouped by
    // pairing.
    if (t.set == kTableFixed) {
        for (int p = 0; p < t.pairs; ++p)
            for (int s = 1; s <= t.seeds; ++s) {
                Job j;
                j.pair = p;
                TablePairing(p, j.home, j.away);
                j.seed = (uint32_t)s;
                // The length follows from the seed, so matches with the same seed have the same
                // length in each pairing.
                j.length = lengthOf(j.seed);
                list.push_back(j);
            }
        return list;
    }
    // Drawing two different teams takes a remainder by n - 1, which would be zero for a single
    // team.
    const int n = (int)teams.size();
    if (n < 2)
        return list;
    // Two different teams drawn by a well-mixed number: home and away ids.
    auto drawPair = [&teams, n](uint64_t h, Job& j) {
        // The first team comes from the number's remainder, the second from its upper half, so the
        // two draws are not tied together.
        const int a = (int)(h % (uint64_t)n);
        // The step from a lies between 1 and n - 1, so b cannot land on a again. With n = 10, a =
        // 7 and a remainder of 5, b is (7 + 1 + 5) % 10 = 3.
        const int b = (a + 1 + (int)((h >> 32) % (uint64_t)(n - 1))) % n;
        j.home = teams[(size_t)a].id;
        j.away = teams[(size_t)b].id;
    };
    // The teams by strength, the strongest first (ties by rank, then id).
    std::vector<TableTeam> byStrength = teams;
    // The stable sort keeps teams of equal strength and rank in the order they were loaded, which
    // is by id, so the blocks come out the same on each run.
    std::stable_sort(byStrength.begin(), byStrength.end(), [](const TableTeam& a, const TableTeam& b) {
        return a.strength != b.strength ? a.strength > b.strength : a.rank > b.rank;
    });
    // Half of the teams at most, so that no team is both strong and weak: 30 teams give two blocks
    // of 15. As n is at least 2, the remainders below have a divisor of at least 1.
    const int block = std::min((int)kStrengthBlock, n / 2);
    for (int s = 1; s <= t.seeds; ++s) {
        const uint32_t seed = (uint32_t)s;
        if (t.set == kTableRandom || t.set == kTableAll) {
            Job j;
            j.set = kTableRandom;
            // The other draws mix a salt into the seed, so that one seed does not give the same
            // number for teams and length.
            drawPair(Mix(seed), j);
            j.seed = seed;
            j.length = lengthOf(seed);
            list.push_back(j);
        }
        if (t.set == kTableStrength || t.set == kTableAll) {
            // Every strong team meets every weak one over 400 seeds.
            const int i = (s - 1) % block;
            // The weak side moves on by one more after each full round of strong teams. With
            // blocks of 20, seed 1 pairs strongest 0 with weakest 0, seed 20 pairs 19 with 19, and
            // seed 21 pairs 0 with 1.
            const int k = ((s - 1) + (s - 1) / block) % block;
            // byStrength runs from strong to weak, so the weak team is counted from its end.
            const int strong = byStrength[(size_t)i].id, weak = byStrength[(size_t)(n - 1 - k)].id;
            Job j;
            j.set = kTableStrength;
            // Odd seeds put the strong team at home and even seeds the weak one, so both
            // arrangements are played.
            j.home = s % 2 ? strong : weak;
            j.away = s % 2 ? weak : strong;
            j.seed = seed;
            j.length = lengthOf(seed);
            list.push_back(j);
        }
        if (t.set == kTableSelf || t.set == kTableAll) {
            Job j;
            j.set = kTableSelf;
            // Both sides get the same id. The measures recognise these matches by equal team ids
            // and leave them out where a gap between two teams is needed.
            j.home = j.away = teams[(size_t)(Mix(seed ^ 0x5E1Fu) % (uint64_t)n)].id;
            j.seed = seed;
            j.length = lengthOf(seed);
            list.push_back(j);
        }
        // The combined set does not include these matches; they are drawn when this set is chosen
        // by itself.
        if (t.set == kTableFormation) {
            // Two different teams drawn by seed; the home side plays the
            // formations in turn and the away side the formation a run of
            // as many seeds shifts by one, so every pair of formations meets
            // once in kFormationCount squared seeds, home and away.
            Job j;
            j.set = kTableFormation;
            drawPair(Mix(seed ^ 0xF0E3u), j);
            // Write C for kFormationCount: seed 1 gives 0 against 0, seed 2 gives 1 against 1, and
            // seed C + 1 gives 0 against 1.
            j.formation[0] = (s - 1) % kFormationCount;
            j.formation[1] = ((s - 1) + (s - 1) / kFormationCount) % kFormationCount;
            j.seed = seed;
            j.length = lengthOf(seed);
            list.push_back(j);
        }
    }
    return list;
}

// The first column of a match's line: the pairing counted from 1 for the fixed set, otherwise a
// mark for the set, with "=" for a team against itself.
std::string RowTag(const Job& j)
{
    switch (j.set) {
    case kTableFixed: return std::to_string(j.pair + 1);
    case kTableRandom: return "r";
    case kTableStrength: return "s";
    case kTableFormation: return "f";
    default: return "=";
    }
}

// The match as football reads it, per minute of open play (a match of any
// length stands for 90 minutes of clock, but its players move in real
// time): fouls, cards, offsides, own goals, steps no runner can make, the
// outfield players' mean speed, strength at each length and sides that
// never shoot.
void PrintOpenPlay(const MatchRunnerOptions& table, const std::vector<Row>& rows, Verdicts& v, FILE* out)
{
    // Sums the rows first and then judges rates, so a long match weighs more than a short one in
    // the figures per minute.
    const int n = (int)rows.size();
    long openMs = 0, fouls = 0, yellow = 0, offsides = 0, jumps = 0, keeperJumps = 0, jumpMatches = 0;
    const Row* longest = nullptr;
    for (const Row& r : rows) {
        openMs += r.m.openMs;
        fouls += r.m.fouls;
        yellow += r.m.yellow;
        offsides += r.m.offsides;
        jumps += r.m.jumps;
        keeperJumps += r.m.keeperJumps;
        // The comparison adds 1 or 0, so this counts matches with at least one such step, not the
        // steps.
        jumpMatches += r.m.jumps + r.m.keeperJumps > 0;
        // Keeps the first of equal steps and stays null when no match recorded one; the jumps line
        // then leaves out its ending.
        if (r.m.longestStep > 0 && (!longest || r.m.longestStep > longest->m.longestStep))
            longest = &r;
    }
    const double minutes = openMs / 60000.0;
    auto perMinute = [minutes](long k) { return minutes > 0 ? k / minutes : 0.0; };
    auto perMatch = [n](long k) { return n ? (double)k / n : 0.0; };
    std::fprintf(out, "open play: %.1f minutes over %d matches (%.1f a match)\n", minutes, n, n ? minutes / n : 0.0);
    // Without open play there is no rate to judge, and the line shows no verdict instead of a
    // failure.
    const bool judged = minutes > 0;
    v.Line("foul_rate", judged ? Verdicts::Of(perMinute(fouls) >= 0.25 && perMinute(fouls) <= 0.45) : Verdicts::kNone,
           "fouls %.3f a minute of open play, %.2f a match (0.25 to 0.45 a minute)", perMinute(fouls), perMatch(fouls));
    // These lines share the name foul_rate with the one above, so a single length that fails makes
    // the whole measure fail. More than half of the matches are needed: 10 of 20 fail, 11 pass.
    for (int len = 0; len < kLengths; ++len) {
        long matches = 0, withFoul = 0;
        for (const Row& r : rows)
            if (r.job.length == len) {
                ++matches;
                withFoul += r.m.fouls > 0;
            }
        if (matches)
            v.Line("foul_rate", Verdicts::Of(2 * withFoul > matches),
                   "matches with a foul at length %d: %.1f%% of %ld (most of them)", len, Percent(withFoul, matches),
                   matches);
    }
    // Written as products to avoid dividing by the number of cards. For 40 fouls, 5 to 10 yellow
    // cards pass, and no card at all fails.
    v.Line("cards_per_foul", fouls ? Verdicts::Of(8 * yellow >= fouls && 4 * yellow <= fouls) : Verdicts::kNone,
           "yellow cards %.3f a minute, %.2f a match, one per %.1f fouls (one per 4 to 8 fouls)", perMinute(yellow),
           perMatch(yellow), yellow ? (double)fouls / yellow : 0.0);
    v.Line("offside_rate", judged ? Verdicts::Of(perMinute(offsides) <= 0.12) : Verdicts::kNone,
           "offsides %.3f a minute of open play, %.2f a match (at most 0.12 a minute)", perMinute(offsides),
           perMatch(offsides));
    // Own goals are weighed against the goals at the same length; a length with matches but no
    // goals is shown without a verdict.
    for (int len = 0; len < kLengths; ++len) {
        long matches = 0, goals = 0, own = 0;
        for (const Row& r : rows)
            if (r.job.length == len) {
                ++matches;
                goals += r.m.goals;
                own += r.m.ownGoals;
            }
        if (matches)
            v.Line("own_goals", goals ? Verdicts::Of(Percent(own, goals) <= 5.0) : Verdicts::kNone,
                   "own goals at length %d: %.1f%% of %ld goals, %.2f a match (at most 5%%)", len, Percent(own, goals),
                   goals, (double)own / matches);
    }
    // The limit is none: one step by an outfield player or a keeper fails the measure, and the
    // line names the match with the longest.
    v.Line("jumps", judged ? Verdicts::Of(jumps + keeperJumps == 0) : Verdicts::kNone,
           "steps over 0.5 m in one frame of open play: outfield %.3f a minute (%ld), keepers %.3f a minute (%ld), in "
           "%ld of %d matches%s%s%s%s (none)",
           perMinute(jumps), jumps, perMinute(keeperJumps), keeperJumps, jumpMatches, n, longest ? "; longest " : "",
           longest ? longest->m.longestStepAt : "", longest ? " in " : "",
           longest ? JobArgs(table, longest->job).c_str() : "");
    int64_t speedSum = 0;
    long speedSamples = 0;
    for (const Row& r : rows) {
        speedSum += r.m.speedSum;
        speedSamples += r.m.speedSamples;
    }
    // The samples are pooled over the matches before dividing, so this is a mean over samples and
    // not a mean of the matches' means.
    const double mean = speedSamples ? (double)speedSum / speedSamples / kUnitsPerMetre : 0.0;
    v.Line("mean_speed", speedSamples ? Verdicts::Of(mean >= 1.8 && mean <= 2.8) : Verdicts::kNone,
           "outfield players' mean speed in open play %.2f m/s (1.8 to 2.8 m/s)", mean);
    for (int len = 0; len < kLengths; ++len) {
        std::vector<double> gd, gap;
        for (const Row& r : rows)
            if (r.job.length == len && r.teamId[0] != r.teamId[1]) {
                // Goal difference and rank gap are both home minus away, so r is positive when the
                // higher ranked side tends to win.
                gd.push_back(r.goals[0] - r.goals[1]);
                gap.push_back(r.m.rank[0] - r.m.rank[1]);
            }
        if (gd.empty())
            continue;
        const double rr = Correlation(gd, gap);
        // Fewer than ten matches are too few for a verdict; the figure is shown all the same.
        v.Line("length_correlation", gd.size() >= 10 ? Verdicts::Of(rr >= 0.5) : Verdicts::kNone,
               "correlation of goal difference and rank gap at length %d: r = %.2f over %zu matches (at least 0.5)",
               len, rr, gd.size());
    }
    // Counted by side, so the whole is twice the matches: over 100 matches up to 4 shotless sides
    // pass.
    long shotless = 0;
    for (const Row& r : rows)
        for (int s = 0; s < 2; ++s)
            shotless += r.shots[s] == 0;
    v.Line("shotless_sides", n ? Verdicts::Of(Percent(shotless, 2 * n) <= 2.0) : Verdicts::kNone,
           "sides without a shot: %ld of %d (%.1f%%) (at most 2%%)", shotless, 2 * n, Percent(shotless, 2 * n));
}

// The measures of the whole table beside their targets.
void PrintMeasures(const MatchRunnerOptions& table, const std::vector<TableTeam>& teams, const std::vector<Row>& rows,
                   Verdicts& v, FILE* out)
{
    // Sums each group of measures over the rows and prints it beside its target. The verdicts go
    // into the caller's object, so they count towards the table's result.
    const int n = (int)rows.size();
    std::fprintf(out, "football measures over %d matches (target in brackets):\n", n);

    // Kick-offs.
    long kickOffs = 0, kickOffShots = 0;
    for (const Row& r : rows) {
        kickOffs += r.m.kickOffs;
        kickOffShots += r.m.kickOffShots;
    }
    v.Line("kickoff_shots", kickOffs ? Verdicts::Of(Percent(kickOffShots, kickOffs) <= 10.0) : Verdicts::kNone,
           "kick-offs followed by a shot within 5 s: %.1f%% (%ld of %ld) (at most 10%%)",
           Percent(kickOffShots, kickOffs), kickOffShots, kickOffs);

    // Shots.
    long shots = 0, passes = 0, completed = 0, results[MatchMeasures::kResults] = {}, misjudged = 0;
    // Shots sorted by distance in bins one metre wide, summed over both sides.
    long distance[MatchMeasures::kDistanceBins] = {};
    for (const Row& r : rows) {
        for (int s = 0; s < 2; ++s) {
            shots += r.m.shots[s];
            passes += r.passes[s];
            completed += r.completed[s];
            for (int k = 0; k < MatchMeasures::kResults; ++k)
                results[k] += r.m.results[s][k];
        }
        misjudged += r.m.aimMisjudged;
        for (int b = 0; b < MatchMeasures::kDistanceBins; ++b)
            distance[b] += r.m.distance[b];
    }
    // The measured shots are counted from the bins, and the shares by distance use this count
    // rather than the count of shots struck.
    long measured = 0, far = 0;
    for (int b = 0; b < MatchMeasures::kDistanceBins; ++b) {
        measured += distance[b];
        far += b >= kLongShotMetres ? distance[b] : 0;
    }
    int median = 0;
    // Walks up the bins until half of the shots are covered. With 2 shots at 10 m, 1 at 18 m and 2
    // at 25 m, twice the count reaches 4 and then 6 of 5, so the median bin is 18. Without shots
    // it stops at bin 0, and no verdict is given.
    for (long seen = 0; median < MatchMeasures::kDistanceBins; ++median) {
        seen += distance[median];
        if (2 * seen >= measured)
            break;
    }
    const bool haveShots = measured > 0;
    // Bin 21 covers 21 to 22 m, so it is the last one that meets the target.
    v.Line("shot_distance", haveShots ? Verdicts::Of(median < 22) : Verdicts::kNone,
           "median shooting distance %d-%d m over %ld shots (at most 22 m)", median, median + 1, measured);
    v.Line("long_shots", haveShots ? Verdicts::Of(Percent(far, measured) <= 10.0) : Verdicts::kNone,
           "shots from %d m or more: %.1f%% (at most 10%%)", (int)kLongShotMetres, Percent(far, measured));
    v.Line("passes_per_shot", shots ? Verdicts::Of(passes >= 6 * shots) : Verdicts::kNone,
           "passes per shot %.2f (%ld passes, %ld shots) (at least 6)", shots ? (double)passes / shots : 0.0, passes,
           shots);
    // The percentages of how shots ended share this total, which includes the shots counted as
    // other.
    long settled = 0;
    for (long k : results)
        settled += k;
    v.Line("blocked_shots", settled ? Verdicts::Of(Percent(results[CPlayTally::kBlocked], settled) >= 10.0)
                                    : Verdicts::kNone,
           "shots blocked (the first touch a defending outfield player's, within 1.5 s): %.1f%% (at least 10%%)",
           Percent(results[CPlayTally::kBlocked], settled));
    v.Line("keeper_held", settled ? Verdicts::Of(Percent(results[CPlayTally::kHeld], settled) <= 45.0)
                                  : Verdicts::kNone,
           "shots held by the keeper: %.1f%% (at most 45%%)", Percent(results[CPlayTally::kHeld], settled));
    std::fprintf(out,
                 "       shots ended: goal %.1f%%, held %.1f%%, parried %.1f%%, blocked %.1f%%, off target %.1f%%, "
                 "other %.1f%% (%ld settled); aim judged at the kick differs from where the ball went: %.1f%%\n",
                 Percent(results[CPlayTally::kGoal], settled), Percent(results[CPlayTally::kHeld], settled),
                 Percent(results[CPlayTally::kParried], settled), Percent(results[CPlayTally::kBlocked], settled),
                 Percent(results[CPlayTally::kWide], settled), Percent(results[CPlayTally::kOther], settled), settled,
                 Percent(misjudged, settled));

    // Goals, by length.
    for (int len = 0; len < kLengths; ++len) {
        long matches = 0, goals = 0, eight = 0;
        for (const Row& r : rows) {
            if (r.job.length != len)
                continue;
            const int g = r.goals[0] + r.goals[1];
            ++matches;
            goals += g;
            eight += g >= 8;
        }
        if (!matches)
            continue;
        const double mean = (double)goals / matches;
        // The game's default length and the shortest, and the longest, have
        // targets; the lengths between are shown.
        const bool shortest = len == 0 || len == 4, longest = len == 3;
        // A length has its own band or none; as the lines share one name, the lengths without a
        // target leave the merged verdict as it is.
        const int verdict = shortest  ? Verdicts::Of(mean >= 2.0 && mean <= 3.2)
                            : longest ? Verdicts::Of(mean <= 4.5)
                                      : Verdicts::kNone;
        v.Line("goals_per_match", verdict, "goals per match at length %d: %.2f over %ld matches, %.1f%% with 8 or more (%s)",
               len, mean, matches, Percent(eight, matches),
               shortest ? "2.0 to 3.2" : longest ? "at most 4.5" : "no target");
    }
    long nil = 0;
    for (const Row& r : rows)
        nil += r.goals[0] + r.goals[1] == 0;
    v.Line("nil_nil", n ? Verdicts::Of(Percent(nil, n) >= 5.0 && Percent(nil, n) <= 15.0) : Verdicts::kNone,
           "goalless matches: %.1f%% (5%% to 15%%)", Percent(nil, n));

    // Strength.
    long sw = 0, sd = 0, sl = 0;
    for (const Row& r : rows) {
        // Rows of other sets are skipped even when their teams differ in strength, because the
        // target is meant for the two blocks.
        if (r.job.set != kTableStrength || r.strength[0] == r.strength[1])
            continue;
        // The stronger side is found from the strengths the match loaded, so it does not matter
        // which side the job put at home.
        const int strong = r.strength[0] > r.strength[1] ? 0 : 1;
        const int a = r.goals[strong], b = r.goals[1 - strong];
        sw += a > b;
        sd += a == b;
        sl += a < b;
    }
    const long sn = sw + sd + sl;
    v.Line("strong_v_weak", sn ? Verdicts::Of(Percent(sw, sn) >= 60.0 && Percent(sl, sn) <= 15.0) : Verdicts::kNone,
           "the %d strongest against the %d weakest: W-D-L %ld-%ld-%ld, %.1f%% won, %.1f%% lost (won at least 60%%, "
           "lost at most 15%%)",
           (int)kStrengthBlock, (int)kStrengthBlock, sw, sd, sl, Percent(sw, sn), Percent(sl, sn));
    // Three lists filled together, one entry per match of two different teams; the formation slope
    // below reads gd and rankGap by the same index.
    std::vector<double> gd, rankGap, strengthGap;
    for (const Row& r : rows) {
        if (r.teamId[0] == r.teamId[1])
            continue;
        gd.push_back(r.goals[0] - r.goals[1]);
        rankGap.push_back(r.m.rank[0] - r.m.rank[1]);
        strengthGap.push_back(r.strength[0] - r.strength[1]);
    }
    const double rRank = Correlation(gd, rankGap), rStrength = Correlation(gd, strengthGap);
    v.Line("rank_correlation", gd.size() >= 10 ? Verdicts::Of(rRank >= 0.5) : Verdicts::kNone,
           "correlation of goal difference and rank gap r = %.2f over %zu matches of two teams (at least 0.5); "
           "with the strength gap r = %.2f",
           rRank, gd.size(), rStrength);

    // What a formation is worth (tools/match/FormationWorth.h): the slope is
    // the least-squares line through the origin of goal difference on rank
    // gap over the matches of two teams. When the table has matches of the
    // formation set, only their sides count: there the formation is drawn
    // apart from the team. With the teams' own formations a formation that
    // few teams play stands for those teams, and the strength set's forty
    // teams weigh most.
    double sxy = 0, sxx = 0;
    // For gaps of 10 and -5 with goal differences of 1 and -1, sxy is 15 and sxx is 125, so a rank
    // point is worth 0.12 goals. Running the line through the origin makes a gap of zero stand for
    // a level match.
    for (size_t i = 0; i < gd.size(); ++i) {
        sxy += gd[i] * rankGap[i];
        sxx += rankGap[i] * rankGap[i];
    }
    const double slope = sxx > 0 ? sxy / sxx : 0.0;
    // The range covers the whole database, not just the teams that played, so the limit for the
    // spread does not shift with the draw.
    int minRank = teams.empty() ? 0 : teams[0].rank, maxRank = minRank;
    for (const TableTeam& t : teams) {
        minRank = std::min(minRank, t.rank);
        maxRank = std::max(maxRank, t.rank);
    }
    const bool drawnFormations =
        std::any_of(rows.begin(), rows.end(), [](const Row& r) { return r.job.set == kTableFormation; });
    std::vector<FormationSide> formationSides;
    for (const Row& r : rows) {
        if (r.teamId[0] == r.teamId[1] || (drawnFormations && r.job.set != kTableFormation))
            continue;
        // Each match counts once for either side, seen from that side. A 3-1 with a rank gap of 10
        // gives +2 with 10 for the home formation and -2 with -10 for the away one.
        for (int s = 0; s < 2; ++s) {
            const double g = s == 0 ? r.goals[0] - r.goals[1] : r.goals[1] - r.goals[0];
            const double gap = s == 0 ? r.m.rank[0] - r.m.rank[1] : r.m.rank[1] - r.m.rank[0];
            formationSides.push_back({r.m.formation[s], g, gap});
        }
    }
    const FormationWorth worth = MeasureFormationWorth(formationSides, slope, maxRank - minRank);
    std::string counted, uncounted;
    // Splits the entries into those that count and those shown for information, so a formation
    // with little data is printed but kept apart.
    for (const FormationWorth::Entry& e : worth.entries) {
        std::string& list = e.counted ? counted : uncounted;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%d: %+.2f (%d, %.2f)", list.empty() ? "" : ", ", e.formation, e.mean,
                      e.sides, e.standardError);
        list += buf;
    }
    // The limit is a third of what the rank range is worth, so the range's own worth is printed as
    // three times the bound.
    v.Line("formation_worth", worth.Judged() ? Verdicts::Of(worth.Pass()) : Verdicts::kNone,
           "formation worth: the best formation's goal difference beyond its rank gap's less the worst one's %.2f "
           "goals a match over %d formations%s; the whole rank range (%d to %d) is worth %.2f (%.3f goals a rank "
           "point) (the formations' spread at most a third of the range's, %.2f)",
           worth.spread, worth.counted, drawnFormations ? " drawn by seed" : ", the teams' own", minRank, maxRank,
           3.0 * worth.bound, slope, worth.bound);
    std::fprintf(out,
                 "       each side's goal difference less %.3f x its rank gap, mean per formation with %d sides or "
                 "more (sides, standard error); counted, the standard error at most %.2f: %s; too few sides to tell: %s\n",
                 slope, (int)FormationWorth::kMinSides, worth.standardErrorLimit, counted.empty() ? "none" : counted.c_str(),
                 uncounted.empty() ? "none" : uncounted.c_str());

    // Shape and movement.
    int64_t depth = 0, width = 0, speedSum = 0;
    long shapeFrames = 0, speedSamples = 0;
    double topSum = 0;
    int topBest = 0;
    for (const Row& r : rows) {
        depth += r.m.depthSum;
        width += r.m.widthSum;
        shapeFrames += r.m.shapeFrames;
        speedSum += r.m.speedSum;
        speedSamples += r.m.speedSamples;
        topSum += r.m.topSpeed;
        topBest = std::max(topBest, r.m.topSpeed);
    }
    // Each frame counts the same whichever match it came from, so long matches weigh more here,
    // unlike in the sprint figure below.
    const double depthM = shapeFrames ? (double)depth / shapeFrames / kUnitsPerMetre : 0.0;
    const double widthM = shapeFrames ? (double)width / shapeFrames / kUnitsPerMetre : 0.0;
    v.Line("depth", shapeFrames ? Verdicts::Of(depthM >= 35.0 && depthM <= 45.0) : Verdicts::kNone,
           "depth of the side without the ball (deepest to highest outfield player): %.1f m (35 to 45 m)", depthM);
    v.Line("width", shapeFrames ? Verdicts::Of(widthM >= 40.0 && widthM <= 50.0) : Verdicts::kNone,
           "width of the side without the ball: %.1f m (40 to 50 m)", widthM);
    // One value per match, its fastest sprint, is averaged; the line also shows the fastest of the
    // table.
    const double top = n ? topSum / n / kUnitsPerMetre : 0.0;
    v.Line("top_sprint", n ? Verdicts::Of(top >= 8.5 && top <= 10.0) : Verdicts::kNone,
           "top sprint over 1 s, mean of the matches' fastest: %.2f m/s, fastest of all %.2f m/s (8.5 to 10 m/s); "
           "outfield players' mean speed %.2f m/s",
           top, (double)topBest / kUnitsPerMetre,
           speedSamples ? (double)speedSum / speedSamples / kUnitsPerMetre : 0.0);

    // Tackles and the ball's reach, shown without a target.
    long slides = 0, slidesWon = 0, tackles = 0, tacklesWon = 0;
    const Row* farthest = nullptr;
    for (const Row& r : rows) {
        slides += r.m.slides;
        slidesWon += r.m.slidesWon;
        tackles += r.m.tackles;
        tacklesWon += r.m.tacklesWon;
        if (!farthest || r.m.ballFarthest > farthest->m.ballFarthest)
            farthest = &r;
    }
    std::fprintf(out, "       tackles: slides %ld (%.1f%% won the ball), standing tackles %ld (%.1f%% won the ball)\n",
                 slides, Percent(slidesWon, slides), tackles, Percent(tacklesWon, tackles));
    if (farthest)
        std::fprintf(out, "       the ball's farthest from the centre spot: %.1f m (%s, %s)\n",
                     (double)farthest->m.ballFarthest / kUnitsPerMetre, JobArgs(table, farthest->job).c_str(),
                     farthest->m.ballFarthestAt);

    // Side balance.
    long hw = 0, hd = 0, hl = 0;
    // Both sides are the same team here, so a difference between home and away wins comes from the
    // side and chance, not from ability.
    for (const Row& r : rows) {
        if (r.job.set != kTableSelf)
            continue;
        hw += r.goals[0] > r.goals[1];
        hd += r.goals[0] == r.goals[1];
        hl += r.goals[0] < r.goals[1];
    }
    const long hn = hw + hd + hl;
    // Compares the shares of wins, not the counts: 40% at home against 36% away is 4 points apart
    // and passes.
    v.Line("side_balance", hn ? Verdicts::Of(std::fabs(Percent(hw, hn) - Percent(hl, hn)) <= 5.0) : Verdicts::kNone,
           "a team against itself: home won %.1f%%, away won %.1f%%, drawn %.1f%% of %ld (wins within 5 points)",
           Percent(hw, hn), Percent(hl, hn), Percent(hd, hn), hn);

    // Passing and possession.
    const double completion = Percent(completed, passes);
    v.Line("pass_completion", passes ? Verdicts::Of(completion >= 70.0 && completion <= 85.0) : Verdicts::kNone,
           "pass completion %.1f%% (70%% to 85%%)", completion);
    {
        // Shown without a verdict, to tell which kind of pass moves the completion figure above.
        long kindPasses[MatchMeasures::kPassKinds] = {}, kindCompleted[MatchMeasures::kPassKinds] = {};
        for (const Row& r : rows)
            for (int k = 0; k < MatchMeasures::kPassKinds; ++k) {
                kindPasses[k] += r.m.passesOfKind[k];
                kindCompleted[k] += r.m.completedOfKind[k];
            }
        std::string kinds;
        for (int k = 0; k < MatchMeasures::kPassKinds; ++k) {
            char part[96];
            std::snprintf(part, sizeof part, "%s%s %.1f%% of %ld", k ? ", " : "", CPlayTally::PassKindName(k),
                          Percent(kindCompleted[k], kindPasses[k]), kindPasses[k]);
            kinds += part;
        }
        std::fprintf(out, "       completed by kind: %s\n", kinds.c_str());
    }
    // Starting from the opposite ends lets the first match set both; with no rows the line prints
    // 0 for them instead.
    int minPoss = 100, maxPoss = 0;
    long inside = 0;
    for (const Row& r : rows) {
        minPoss = std::min(minPoss, r.m.possession);
        maxPoss = std::max(maxPoss, r.m.possession);
        // Both ends of the range count as inside. Just the home side is looked at.
        inside += r.m.possession >= 35 && r.m.possession <= 65;
    }
    v.Line("possession", n ? Verdicts::Of(Percent(inside, n) >= 90.0) : Verdicts::kNone,
           "possession of the home side between 35%% and 65%% in %.1f%% of the matches, from %d%% to %d%% (at least "
           "90%% of the matches)",
           Percent(inside, n), n ? minPoss : 0, n ? maxPoss : 0);

    // Same Verdicts object, so these names follow the others in the result lines.
    PrintOpenPlay(table, rows, v, out);
}

}  // namespace

// Gives the team ids of a fixed pairing. A number outside 0 to 4 falls back to the first pairing
// instead of reading past the table.
void TablePairing(int p, int& home, int& away)
{
    const int i = (p >= 0 && p < 5) ? p : 0;
    home = kPairings[i][0];
    away = kPairings[i][1];
}

// Sets up a match for each team with players and reads what the match loaded, so the strength
// listed is the one a match would have. One match object serves the whole loop. The result is in
// order of id, which the sort in TableJobs relies on for ties.
std::vector<TableTeam> LoadTableTeams()
{
    std::vector<TableTeam> teams;
    CScenarioMatch match(1, 33);
    CTeamManager* tm = match.AI()->GetTeamManager();
    // Fetched once and read again after each set-up below, so the loop relies on the device
    // filling the same record.
    const _NewMatchInfo* info = match.AI()->GetDevice()->GetMatchInfo();
    for (int id = 0; id < CDataBase::kTeamCount; ++id) {
        const int players = CDataBase::GetTeamPlayerCount((unsigned short)id);
        // Ids without players have no eleven to set up and are left out, so a place in the list is
        // not the same as a team id.
        if (players <= 0)
            continue;
        // The team set up as the runner sets up a match, against any other.
        Math::SeedRandom(1);
        // The team being read is side 0, which is the side whose strength and formation are taken
        // below. Its opponent is team 0, or team 1 when team 0 itself is read. The random seed is
        // set again before each set-up, so a result does not depend on the teams read earlier.
        match.View().SetUpMatch(id, id == 0 ? 1 : 0, 0, 0, false, false);
        TableTeam t;
        t.id = id;
        t.rank = CDataBase::GetTeamAbility((unsigned short)id);
        t.strength = TeamStrength(tm, 0);
        t.formation = info->m_nFormation[0];
        t.players = players;
        const char* name = CDataBase::GetTeamName((unsigned short)id);
        // A missing or empty name is shown as "?".
        t.name = name && *name ? name : "?";
        teams.push_back(t);
    }
    return teams;
}

// Prints the teams in order of id with their place by strength, and returns 0 as the exit code.
int ListTeams(FILE* out)
{
    const std::vector<TableTeam> teams = LoadTableTeams();
    std::vector<int> place(teams.size(), 0);
    for (size_t i = 0; i < teams.size(); ++i) {
        // The place is one more than the number of strictly stronger teams, so equals share it:
        // strengths 80, 75, 75 and 70 get the places 1, 2, 2 and 4.
        int stronger = 0;
        for (const TableTeam& t : teams)
            stronger += t.strength > teams[i].strength;
        place[i] = stronger + 1;
    }
    std::fprintf(out, "  id rank strength place formation players name\n");
    for (size_t i = 0; i < teams.size(); ++i) {
        const TableTeam& t = teams[i];
        std::fprintf(out, "%4d %4d %8s %5d %9d %7d %s\n", t.id, t.rank, Strength(t.strength).c_str(), place[i],
                     t.formation, t.players, t.name.c_str());
    }
    return 0;
}

// Where the possessions of the sides without a shot went, beside the others'.
static void PrintReach(const std::vector<Row>& rows, FILE* out)
{
    std::vector<AttackReachSide> sides;
    for (const Row& r : rows)
        for (int s = 0; s < 2; ++s) {
            // The order of the tests matters: a team against itself counts as even even without a
            // shot, and a shotless side is put in that group before its strength is looked at.
            int group = AttackReachSide::kEven;
            if (r.teamId[0] == r.teamId[1])
                group = AttackReachSide::kEven;
            else if (r.shots[s] == 0)
                group = AttackReachSide::kShotless;
            else if (r.strength[s] < r.strength[1 - s])
                group = AttackReachSide::kWeaker;
            else if (r.strength[s] > r.strength[1 - s])
                group = AttackReachSide::kStronger;
            // Holds a pointer into the row, so the rows must stay in place until the report below
            // is printed.
            sides.push_back({&r.m.reach, s, group});
        }
    PrintAttackReach(sides, out);
}

// Runs the table from the drawing of the jobs to the result lines and returns the exit code.
int RunMatchTable(const MatchRunnerOptions& table, const char* self, FILE* out)
{
    const auto start = std::chrono::steady_clock::now();
    // Loaded for the fixed set too, since the formation measure needs the rank range of the whole
    // database.
    const std::vector<TableTeam> teams = LoadTableTeams();
    const std::vector<Job> list = TableJobs(table, teams);
    if (table.set == kTableFixed)
        std::fprintf(out, "match table: %d pairings x %d seeds", table.pairs, table.seeds);
    else
        std::fprintf(out, "match table: set %s, %d seeds, %zu matches", kSetName[table.set], table.seeds, list.size());
    if (table.mixedLengths)
        std::fprintf(out, ", lengths 0 to 3 drawn by seed");
    else
        std::fprintf(out, ", length setting %d", table.length);
    std::fprintf(out, "%s, %d job%s\n", table.cup ? ", cup matches" : "", table.jobs, table.jobs == 1 ? "" : "s");
    // Shows the heading while the matches are still being played.
    std::fflush(out);
    // Messages about workers go to stderr, so the report itself does not change with them.
    const std::vector<Row> rows = PlayAll(table, list, table.jobs, stderr);

    // wait_ms: the longest stretch of open play with the ball still, or of
    // the ball out of play waiting for a restart, whichever is longer.
    std::fprintf(out, "pair seed  home (strength)     away (strength)    score   result  passes (completed)  "
                      "shots  fouls thr cor gk cards out wait_ms frames len\n");
    int fullTime = 0, decided = 0, goals = 0, passOk = 0, shotOk = 0, foulOk = 0, restartOk = 0, inBounds = 0,
        notStill = 0, strongerWins = 0, strongerLosses = 0, strongerDraws = 0, notFinished = 0, linesOk = 0,
        savesOk = 0, shotsCountedOk = 0;
    long frames = 0;
    std::string firstBounds, firstStill, firstUnfinished, firstBeyond, firstSaves, firstShots;
    // Prints one line per match and gathers the counts for the verdicts below. For a failed check
    // the first match is remembered, so the verdict can name one to rerun.
    for (const Row& r : rows) {
        const std::string args = JobArgs(table, r.job);
        const int passes = r.passes[0] + r.passes[1];
        const int completed = r.completed[0] + r.completed[1];
        // Two thirds in whole numbers: 200 of 300 passes are enough, 199 are not. A match without
        // passes fails.
        const bool passesOk = passes > 0 && 3 * completed >= 2 * passes;
        const bool shotsOk = r.shots[0] > 0 && r.shots[1] > 0;
        const bool foulsOk = r.fouls[0] + r.fouls[1] > 0;
        const bool restartsOk = r.throwIns[0] + r.throwIns[1] > 0 && r.corners[0] + r.corners[1] > 0 &&
                                r.goalKicks[0] + r.goalKicks[1] > 0;
        // A draw is a valid result except in a cup match, which needs a winner.
        const bool hasWinner = !table.cup || r.winner >= 0;
        char score[32];
        // Period 5 also selects this form, so a shoot-out without goals still shows: a level match
        // decided there reads "1-1 p4-3", and one decided in extra time "2-1 aet".
        if (r.shootOut[0] + r.shootOut[1] > 0 || r.highestPeriod == 5)
            std::snprintf(score, sizeof score, "%d-%d p%d-%d", r.goals[0], r.goals[1], r.shootOut[0], r.shootOut[1]);
        else
            std::snprintf(score, sizeof score, "%d-%d%s", r.goals[0], r.goals[1], r.highestPeriod >= 3 ? " aet" : "");
        // A stalled match is tested first, since it has not reached full time either and would
        // otherwise read as unfinished.
        const char* result = r.stalled ? "STALLED" : !r.fullTime ? "UNFINISHED" : r.winner < 0 ? "draw" : r.winner == 0 ? "home" : "away";
        bool saves = true, counted = true;
        for (int s = 0; s < 2; ++s) {
            // A keeper stops the opponent's shots, so side s is compared with the results of side
            // 1 - s. If 4 were held and 2 parried, up to 6 saves agree.
            const int stopped = r.m.results[1 - s][CPlayTally::kHeld] + r.m.results[1 - s][CPlayTally::kParried];
            if (r.m.gameSaves[s] > stopped) {
                saves = false;
                if (firstSaves.empty())
                    firstSaves = args + ": side " + std::to_string(s) + " saves " + std::to_string(r.m.gameSaves[s]) +
                                 ", its keeper stopped " + std::to_string(stopped) + " shots";
            }
            // Matches with a shoot-out are left out of this comparison; in the others the two
            // counts must be equal.
            if (!r.m.shootOut && r.m.gameShots[s] != r.m.shots[s]) {
                counted = false;
                if (firstShots.empty())
                    firstShots = args + ": side " + std::to_string(s) + " score sheets " +
                                 std::to_string(r.m.gameShots[s]) + " shots, struck " + std::to_string(r.m.shots[s]);
            }
        }
        // A match that fails a check gets the check's name in brackets at the end of its line.
        std::fprintf(out,
                     "%4s %4u  %3d (%s)  %3d (%s)  %-9s %-10s %3d/%-3d (%3d/%-3d)  %2d/%-2d %2d/%-2d %3d %2d %2d %3d %4d "
                     "%6d %6d %3d%s%s%s%s%s%s%s\n",
                     RowTag(r.job).c_str(), (unsigned)r.job.seed, r.teamId[0], Strength(r.strength[0]).c_str(),
                     r.teamId[1], Strength(r.strength[1]).c_str(), score, result, r.passes[0], r.passes[1],
                     r.completed[0], r.completed[1], r.shots[0], r.shots[1], r.fouls[0], r.fouls[1],
                     r.throwIns[0] + r.throwIns[1], r.corners[0] + r.corners[1], r.goalKicks[0] + r.goalKicks[1],
                     r.cards, r.outOfBoundsFrames, std::max(r.longestStillMs, r.m.longestRestartMs), r.frames,
                     r.job.length, passesOk ? "" : " [passes]", shotsOk ? "" : " [shots]", foulsOk ? "" : " [fouls]",
                     restartsOk ? "" : " [restarts]", hasWinner ? "" : " [no winner]", saves ? "" : " [saves]",
                     counted ? "" : " [shots counted]");
        // Counts a match just when it is over and, in a cup, has a winner, as the full_time
        // verdict demands.
        fullTime += r.fullTime && hasWinner;
        decided += r.winner >= 0;
        goals += r.goals[0] + r.goals[1];
        passOk += passesOk;
        shotOk += shotsOk;
        foulOk += foulsOk;
        restartOk += restartsOk;
        inBounds += r.outOfBoundsFrames == 0;
        if (!r.fullTime) {
            ++notFinished;
            if (firstUnfinished.empty())
                firstUnfinished = args + (r.stalled ? " (stalled)" : "");
        }
        if (r.outOfBoundsFrames && firstBounds.empty())
            firstBounds = args + ": " + r.firstOutOfBounds;
        // A stretch of exactly 60000 ms already counts as too long.
        const bool still = r.longestStillMs >= kStillLimitMs, waits = r.m.longestRestartMs >= kStillLimitMs;
        notStill += !still && !waits;
        // When both waits are too long, the ball standing still in open play is the one named.
        if ((still || waits) && firstStill.empty())
            firstStill = args + ": " +
                         (still ? std::to_string(r.longestStillMs) + " ms with the ball still in " + r.longestStillAt
                                : std::to_string(r.m.longestRestartMs) + " ms out of play waiting for the " +
                                      r.m.longestRestartAt);
        linesOk += r.m.beyondLine == 0;
        if (r.m.beyondLine && firstBeyond.empty())
            firstBeyond = args + ": " + r.m.firstBeyond;
        savesOk += saves;
        shotsCountedOk += counted;
        frames += r.frames;
        // Matches of equal strength say nothing about the stronger side and are left out.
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

    if (table.set == kTableFixed) {
        // Per pairing: strengths and the home side's record.
        std::fprintf(out, "pairings:\n");
        for (int p = 0; p < table.pairs; ++p) {
            int home = 0, away = 0;
            TablePairing(p, home, away);
            // The strengths and names come from the last row of the pairing; its rows have the
            // same two teams and differ by seed.
            int sh = 0, sa = 0, w = 0, d = 0, l = 0, g = 0, m = 0;
            std::string ha = "?", aa = "?";
            for (const Row& r : rows) {
                if (r.job.pair != p)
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
                         p + 1, home, ha.c_str(), Strength(sh).c_str(), away, aa.c_str(), Strength(sa).c_str(),
                         Strength(std::abs(sh - sa)).c_str(), w, d, l, m ? (double)g / m : 0.0);
        }
    }

    // Determinism: the first match of each pairing or set again, in this
    // process after other matches were played (equal to the table's own
    // run) and in a fresh process of this program (equal byte for byte).
    int sameRuns = 0, repeats = 0;
    std::string firstDiff;
    std::vector<std::pair<int, int>> seen;  // (set, pair) already repeated
    for (const Row& first : rows) {
        // The pair matters in the fixed set alone, so that set repeats one match per pairing,
        // while the combined set repeats three, one for each set in it.
        const std::pair<int, int> key(first.job.set, first.job.set == kTableFixed ? first.job.pair : 0);
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        std::string a, c;
        // Played here after the whole table, so state left over by earlier matches would show as a
        // different hash.
        const Row ra = Play(table, first.job, &a);
        const bool alone = RunAlone(self, MatchOptions(table, first.job), c);
        // The text of the replay is compared with the separate program's, and its hash and length
        // with the table's row, which ties the three runs together. If the program could not be
        // run, just the second comparison decides.
        const bool same =
            (!alone || a == c) && ra.outputHash == first.outputHash && ra.outputLength == first.outputLength;
        ++repeats;
        sameRuns += same;
        const std::string args = JobArgs(table, first.job);
        if (!same && firstDiff.empty()) {
            if (alone && a != c) {
                // Finds the first byte that differs; when one text is the beginning of the other,
                // this is the end of the shorter one.
                size_t at = 0;
                while (at < a.size() && at < c.size() && a[at] == c[at])
                    ++at;
                // The line around that byte is quoted from the replay's text, starting at the
                // beginning of the text when no line break comes before it.
                const size_t nl = a.rfind('\n', at);
                const size_t lineStart = nl == std::string::npos ? 0 : nl + 1;
                firstDiff = args + " alone differs at byte " + std::to_string(at) + ", line \"" +
                            a.substr(lineStart, a.find('\n', at) - lineStart) + "\"";
            } else {
                firstDiff = args + " differs when played again in the process";
            }
        }
        // Said openly in the report, because the verdict then rests on fewer comparisons.
        if (!alone)
            std::fprintf(out, "note: the match could not be run alone (%s)\n", self ? self : "no program path");
    }

    Verdicts v(out);
    const double mean = n ? (double)goals / n : 0.0;
    std::fprintf(out, "verdicts over %d matches:\n", n);
    v.Line("full_time", Verdicts::Of(fullTime == n), "every match ends at full time with a result%s: %d of %d (%d decided)",
           table.cup ? " and a winner" : "", fullTime, n, decided);
    v.Line("finished", Verdicts::Of(notFinished == 0), "matches not finished: %d%s%s", notFinished,
           firstUnfinished.empty() ? "" : "; first ", firstUnfinished.c_str());
    v.Line("mean_goals", Verdicts::Of(mean >= 1.5 && mean <= 4.5), "mean goals per match %.2f (1.5 to 4.5)", mean);
    // Draws do not enter: 10 wins, 20 draws and 9 losses pass, and equal wins and losses fail.
    v.Line("stronger_wins", Verdicts::Of(strongerWins > strongerLosses),
           "the stronger side wins more than it loses: W-D-L %d-%d-%d", strongerWins, strongerDraws, strongerLosses);
    v.Line("passes", Verdicts::Of(passOk == n), "passes in every match, at least two thirds completed: %d of %d",
           passOk, n);
    v.Line("shots", Verdicts::Of(shotOk == n), "shots by both sides in every match: %d of %d", shotOk, n);
    v.Line("fouls", Verdicts::Of(foulOk == n), "fouls in every match: %d of %d", foulOk, n);
    v.Line("restarts", Verdicts::Of(restartOk == n), "throw-ins, corners and goal kicks in every match: %d of %d",
           restartOk, n);
    v.Line("in_bounds", Verdicts::Of(inBounds == n), "nobody and no ball outside the stadium: %d of %d%s%s", inBounds,
           n, firstBounds.empty() ? "" : "; first ", firstBounds.c_str());
    v.Line("no_stall", Verdicts::Of(notStill == n),
           "no 60 s of open play with the ball still, no restart waiting 60 s: %d of %d%s%s", notStill, n,
           firstStill.empty() ? "" : "; first ", firstStill.c_str());
    // Holds when each repeated match agreed, not when each match of the table was repeated.
    v.Line("same_output", Verdicts::Of(sameRuns == repeats), "the same seed prints the same match byte for byte: %d of %d%s%s",
           sameRuns, repeats, firstDiff.empty() ? "" : "; ", firstDiff.c_str());
    std::string byKind;
    for (int st = 0; st < MatchMeasures::kRestartStates; ++st) {
        long k = 0;
        for (const Row& r : rows)
            k += r.m.beyondByState[st];
        // Lists just the kinds of restart with a player beyond the line; the first opens the
        // bracket and the others follow after commas.
        if (k)
            byKind += std::string(byKind.empty() ? " (" : ", ") + MatchRestartName(st) + " " + std::to_string(k);
    }
    if (!byKind.empty())
        byKind += ")";
    long beyond = 0, restartsTaken = 0;
    for (const Row& r : rows) {
        beyond += r.m.beyondLine;
        restartsTaken += r.m.restarts;
    }
    v.Line("goal_lines", Verdicts::Of(linesOk == n),
           "no outfield player beyond a goal line when a restart is taken: %d of %d matches; %ld players at %ld "
           "restarts%s%s%s",
           linesOk, n, beyond, restartsTaken, byKind.c_str(), firstBeyond.empty() ? "" : "; first ",
           firstBeyond.c_str());
    v.Line("saves_meaning", Verdicts::Of(savesOk == n),
           "a side's saves at most the opponent's shots its keeper stopped: %d of %d%s%s", savesOk, n,
           firstSaves.empty() ? "" : "; first ", firstSaves.c_str());
    v.Line("shots_meaning", Verdicts::Of(shotsCountedOk == n),
           "the score sheets' shots are the shots struck (a parry is none): %d of %d%s%s", shotsCountedOk, n,
           firstShots.empty() ? "" : "; first ", firstShots.c_str());
    // Must come before PrintResults, since it adds most of the measures to v. PrintReach adds no
    // verdicts.
    PrintMeasures(table, teams, rows, v, out);
    PrintReach(rows, out);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A repeat stands for two matches, one played here and one by the separate program, so 5
    // pairings show 10. The frames are those of the table alone.
    std::fprintf(out, "wall time %.1f s for %d matches and %d repeats (%ld logic frames, %d job%s)\n", wall, n,
                 2 * repeats, frames, table.jobs, table.jobs == 1 ? "" : "s");
    v.PrintResults();
    // Failures alone give 1; measures without a verdict do not.
    return v.AllPass() ? 0 : 1;
}
