// The runner's whole matches at the game's default length: a summary names
// every event with its minute and ends with the result and the statistics;
// a cup tie level after 90 minutes goes on to a winner; and the checker over
// a small table (3 seeds of the two pairings with the widest strength gap)
// finds every match finished, with passes, shots, fouls and restarts, nobody
// outside the stadium, no stalled play and the same output for the same
// seed. The football table over two seeds of every set finds every match
// ended, nobody beyond a goal line at a restart and statistics that mean what
// they say, and prints every measure beside its target. The full tables
// are the ctests labelled "slow".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/tools/RunnerHarness.h"

namespace {

using namespace runner_harness;

TEST(RunnerWholeMatch, SummaryPrintsEveryEventWithItsMinuteThenResultAndStatistics)
{
    // A match with every kind of event below and more than 20 of them.
    const RunResult r = RunRunner("--home 0 --away 35 --seed 2 --summary");
    ASSERT_EQ(0, r.status) << "runner at " << RunnerPath() << ", data " << DataDir();
    // The default length is the 5-minute setting: 45 game minutes take
    // 4,500 frames of 33 ms, a half with its stoppages rather more.
    EXPECT_NE(std::string::npos, r.out.find("length setting 0")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find(", full time\n")) << r.out;
    const char* const events[] = {"      1' kick-off home (period 1)", " kick-off away (period 2)", " half-time ",
                                  " end of the second half ",          " shot by home #",          " save by ",
                                  " throw-in ",                        " goal kick ",              " corner "};
    for (const char* e : events)
        EXPECT_NE(std::string::npos, r.out.find(e)) << e;
    int minuteLines = 0;
    for (const std::string& line : Lines(r.out)) {
        int minute = 0;
        char tick = 0;
        if (std::sscanf(line.c_str(), " %d%c", &minute, &tick) == 2 && (tick == '\'' || tick == '+')) {
            EXPECT_GE(minute, 1) << line;
            EXPECT_LE(minute, 120) << line;
            ++minuteLines;
        }
    }
    EXPECT_GT(minuteLines, 20);
    ASSERT_NE(std::string::npos, r.out.find("full time: home ")) << r.out;
    ASSERT_NE(std::string::npos, r.out.find("statistics:")) << r.out;
    int h = -1, a = -1;
    ASSERT_TRUE(StatRow(r.out, "possession %", h, a));
    EXPECT_EQ(100, h + a);
    const char* const rows[] = {"goals", "shots", "shots on target", "saves", "passes", "passes completed", "fouls",
                                "yellow cards", "offsides", "corners", "throw-ins", "goal kicks", "substitutions"};
    for (const char* row : rows) {
        ASSERT_TRUE(StatRow(r.out, row, h, a)) << row;
        EXPECT_GE(h, 0) << row;
        EXPECT_GE(a, 0) << row;
    }
    // The goals of the statistics are the ones of the result line.
    int g0 = -1, g1 = -1;
    ASSERT_TRUE(StatRow(r.out, "goals", g0, g1));
    EXPECT_NE(std::string::npos, r.out.find("full time: home " + std::to_string(g0) + "-" + std::to_string(g1)));
    int goalLines = 0;
    for (const std::string& line : Lines(r.out))
        goalLines += line.find(" GOAL ") != std::string::npos;
    EXPECT_EQ(g0 + g1, goalLines);
}

TEST(RunnerWholeMatch, CupTieLevelAfterNinetyMinutesGoesOnToAWinner)
{
    // Every cup tie ends with a winner; the first seed whose tie is level
    // after the second half goes on through extra time (and penalties when
    // still level), while the same seed as a friendly ends there as a draw.
    bool wentOn = false;
    for (int seed = 1; seed <= 16 && !wentOn; ++seed) {
        const std::string args = "--home 20 --away 42 --seed " + std::to_string(seed);
        const RunResult cup = RunRunner(args + " --cup --summary");
        ASSERT_EQ(0, cup.status) << args;
        EXPECT_NE(std::string::npos, cup.out.find(", full time\n")) << args;
        const bool winner = cup.out.find(", home win\n") != std::string::npos ||
                            cup.out.find(", away win\n") != std::string::npos;
        EXPECT_TRUE(winner) << args << cup.out.substr(cup.out.find("full time:"));
        const bool decided = cup.out.find("(after extra time)") != std::string::npos ||
                             cup.out.find("(shoot-out ") != std::string::npos;
        if (!decided)
            continue;
        wentOn = true;
        EXPECT_NE(std::string::npos, cup.out.find("kick-off home (period 3)")) << args;
        const RunResult friendly = RunRunner(args + " --summary");
        ASSERT_EQ(0, friendly.status);
        const size_t at = friendly.out.find("end of the second half ");
        ASSERT_NE(std::string::npos, at);
        int a = -1, b = -2;
        ASSERT_EQ(2, std::sscanf(friendly.out.c_str() + at, "end of the second half %d-%d", &a, &b));
        EXPECT_EQ(a, b) << args;
        EXPECT_NE(std::string::npos, friendly.out.find(", draw\n")) << args;
    }
    EXPECT_TRUE(wentOn) << "no tie of the first 16 seeds was level after 90 minutes";
}

TEST(RunnerWholeMatch, SameSeedSameSummaryByteForByte)
{
    const RunResult a = RunRunner("--home 20 --away 42 --seed 3 --summary");
    const RunResult b = RunRunner("--home 20 --away 42 --seed 3 --summary");
    ASSERT_EQ(0, a.status);
    EXPECT_EQ(a.out, b.out);
    const RunResult c = RunRunner("--home 20 --away 42 --seed 4 --summary");
    EXPECT_NE(a.out, c.out);
}

TEST(RunnerTable, SmallTableEveryMatchEndsInsideTheStadiumWithoutStallsAndRepeats)
{
    const RunResult r = RunRunner("--table --seeds 3 --pairs 2 --jobs 3");
    ASSERT_NE(std::string::npos, r.out.find("verdicts over 6 matches")) << r.out;
    const auto res = Results(r.out);
    // Per match, whatever the seeds and the compiler: every match ends, stays
    // inside the stadium, never stands still and repeats byte for byte. What
    // the matches look like (goals, the stronger side's record, completed
    // passes, shots, fouls, every kind of restart) is judged by the full
    // table (label "slow"); the few matches here differ between compilers.
    const char* const perMatch[] = {"full_time", "in_bounds", "no_stall", "same_output"};
    std::string failed;
    for (const char* name : perMatch) {
        auto it = res.find(name);
        ASSERT_NE(res.end(), it) << name;
        if (it->second != "pass")
            failed += std::string(failed.empty() ? "" : ", ") + name;
    }
    EXPECT_EQ("", failed) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("wall time "));

    // Per match, with margins that the full table clears by far: both sides
    // pass and at least half of all passes arrive (the full table wants two
    // thirds; the weakest side there still completes well over half), and the
    // match has shots (the full table's matches have 8 or more). A side
    // without a shot, a corner or a foul happens in a few of a hundred short
    // matches and is left to the full table.
    int rows = 0;
    size_t at = 0;
    while ((at = r.out.find('\n', at)) != std::string::npos) {
        ++at;
        int pair = 0, seed = 0, home = 0, away = 0, passes[2] = {}, completed[2] = {}, shots[2] = {};
        char hs[16] = {}, as[16] = {}, score[16] = {}, result[16] = {};
        if (std::sscanf(r.out.c_str() + at, "%d %d %d (%15[^)]) %d (%15[^)]) %15s %15s %d/%d ( %d/%d ) %d/%d", &pair,
                        &seed, &home, hs, &away, as, score, result, &passes[0], &passes[1], &completed[0],
                        &completed[1], &shots[0], &shots[1]) != 14)
            continue;
        ++rows;
        const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
        EXPECT_GT(passes[0], 0) << line;
        EXPECT_GT(passes[1], 0) << line;
        EXPECT_GE(2 * (completed[0] + completed[1]), passes[0] + passes[1]) << line;
        EXPECT_GE(shots[0] + shots[1], 2) << line;
    }
    EXPECT_EQ(6, rows) << r.out;
}

TEST(RunnerTable, FootballTableOfEverySetEndsEveryMatchWithoutHardFaults)
{
    // Two seeds of every set (a random pairing, the strong against the weak,
    // a team against itself): six matches and three repeats.
    const RunResult r = RunRunner("--table --set all --seeds 2 --jobs 2");
    ASSERT_NE(std::string::npos, r.out.find("verdicts over 6 matches")) << r.out;
    const auto res = Results(r.out);
    auto verdict = [&res](const char* name) {
        auto it = res.find(name);
        return it == res.end() ? std::string("missing") : it->second;
    };
    // Every match ends, inside the stadium, without a stall in or out of
    // play, and repeats byte for byte.
    for (const char* name : {"full_time", "finished", "in_bounds", "no_stall", "same_output"})
        EXPECT_EQ("pass", verdict(name)) << name << "\n" << r.out;
    // No outfield player stands beyond a goal line when a restart is taken
    // (holds once set-piece places and formation spots stay on the pitch).
    EXPECT_EQ("pass", verdict("goal_lines")) << r.out;
    // A side's saves are shots its keeper stopped (holds once the game's
    // save counter counts only shots, not every catch or parry).
    EXPECT_EQ("pass", verdict("saves_meaning")) << r.out;
    // The score sheets count each shot struck once (holds once a feinted
    // shot is not booked as a shot besides the real one).
    EXPECT_EQ("pass", verdict("shots_meaning")) << r.out;

    // Every measure is printed beside its target and judged (or marked as
    // not judged); the two seeds are too few to hold the targets themselves.
    const char* const measures[] = {"kickoff_shots",   "shot_distance",   "long_shots",   "passes_per_shot",
                                    "blocked_shots",   "keeper_held",     "goals_per_match", "nil_nil",
                                    "strong_v_weak",   "rank_correlation", "formation_worth", "depth",
                                    "width",           "top_sprint",      "side_balance", "pass_completion",
                                    "possession"};
    for (const char* name : measures) {
        const std::string v = verdict(name);
        EXPECT_TRUE(v == "pass" || v == "fail" || v == "none") << name << ": " << v;
    }
    // The sets that a measure needs are in the table: the strong against the
    // weak, and a team against itself.
    EXPECT_NE("none", verdict("strong_v_weak"));
    EXPECT_NE("none", verdict("side_balance"));
    EXPECT_NE(std::string::npos, r.out.find("football measures over 6 matches")) << r.out;
    int rows[3] = {0, 0, 0};
    for (const std::string& line : Lines(r.out)) {
        char tag = 0;
        unsigned seed = 0;
        int home = -1, away = -2;
        if (std::sscanf(line.c_str(), " %c %u %d (%*[^)]) %d", &tag, &seed, &home, &away) != 4)
            continue;
        const char* const tags = "rs=";
        const char* at = std::strchr(tags, tag);
        if (!at || !*at)
            continue;
        ++rows[at - tags];
        if (tag == '=')
            EXPECT_EQ(home, away) << line;
        else
            EXPECT_NE(home, away) << line;
    }
    EXPECT_EQ(2, rows[0]);
    EXPECT_EQ(2, rows[1]);
    EXPECT_EQ(2, rows[2]);
}

// The table's attack reach: for each group of sides it books every possession
// once, by the best area its carriers reached and by how it ended, and the
// ball's time in each third; each split adds up to the whole. A possession's
// shot belongs to the side that struck it, so the sides without a shot show
// no possession with a shot. Possessions end at the restart the whistle
// leads to, not at the referee's decision before it: over six matches some
// end in a throw-in, a goal kick or a corner.
TEST(RunnerTable, AttackReachBooksEveryPossessionOnceByReachAndEnd)
{
    const RunResult r = SharedRunRunner("--table --set all --seeds 6 --jobs 3");
    const size_t block = r.out.find("attack reach by side");
    ASSERT_NE(std::string::npos, block) << r.out;
    int groups = 0;
    double restarts = 0;
    bool others = false;
    const std::vector<std::string> lines = Lines(r.out.substr(block));
    for (size_t i = 1; i + 2 < lines.size(); ++i) {
        char name[32] = {};
        int sides = 0;
        double poss = 0, withShot = 0, reach[4] = {};
        if (std::sscanf(lines[i].c_str(),
                        " %31[a-z, ] %d sides: possessions %lf, with a shot %lf%%; reached att centre %lf%%, mid "
                        "centre %lf%%, flank only %lf%%, defensive only %lf%%",
                        name, &sides, &poss, &withShot, &reach[0], &reach[1], &reach[2], &reach[3]) != 8)
            continue;
        ++groups;
        const std::string group = std::string(name).substr(0, std::string(name).find_last_not_of(' ') + 1);
        EXPECT_GT(sides, 0) << lines[i];
        EXPECT_GT(poss, 5.0) << lines[i];
        EXPECT_NEAR(100.0, reach[0] + reach[1] + reach[2] + reach[3], 0.25) << lines[i];
        if (group == "without a shot") {
            EXPECT_EQ(0.0, withShot) << lines[i];
        } else if (group == "stronger") {
            others = true;
            EXPECT_GT(withShot, 0.0) << lines[i];
        }
        double third[3] = {};
        ASSERT_EQ(3, std::sscanf(lines[i + 1].c_str(), " ball in own/mid/att third %lf/%lf/%lf%%", &third[0],
                                 &third[1], &third[2]))
            << lines[i + 1];
        EXPECT_NEAR(100.0, third[0] + third[1] + third[2], 0.25) << lines[i + 1];
        double all[8] = {}, attack[8] = {};
        ASSERT_EQ(16, std::sscanf(lines[i + 2].c_str(),
                                  " ended (all / reaching area 0 or 2): lost %lf/%lf%%, throw-in %lf/%lf%%, goal kick "
                                  "%lf/%lf%%, corner %lf/%lf%%, offside %lf/%lf%%, foul %lf/%lf%%, goal %lf/%lf%%, "
                                  "other %lf/%lf%%",
                                  &all[0], &attack[0], &all[1], &attack[1], &all[2], &attack[2], &all[3], &attack[3],
                                  &all[4], &attack[4], &all[5], &attack[5], &all[6], &attack[6], &all[7], &attack[7]))
            << lines[i + 2];
        double sum = 0;
        for (double v : all)
            sum += v;
        EXPECT_NEAR(100.0, sum, 0.5) << lines[i + 2];
        restarts += all[1] + all[2] + all[3];
    }
    EXPECT_GE(groups, 2) << r.out.substr(block);
    EXPECT_TRUE(others) << r.out.substr(block);
    EXPECT_GT(restarts, 0.0) << r.out.substr(block);
}

}  // namespace

TEST(RunnerTable, TheFormationSetDrawsTheFormationsApartFromTheTeams)
{
    // Seeds 1 and 2: two random pairings, the home side in formations 0 and
    // 1, the away side in the same (every pair of formations comes once in
    // 576 seeds, the first 24 with both sides alike).
    const RunResult r = RunRunner("--table --set formation --seeds 2 --jobs 2");
    ASSERT_NE(std::string::npos, r.out.find("verdicts over 2 matches")) << r.out;
    int rows = 0;
    for (const std::string& line : Lines(r.out)) {
        char tag = 0;
        unsigned seed = 0;
        int home = -1, away = -1;
        if (std::sscanf(line.c_str(), " %c %u %d (%*[^)]) %d", &tag, &seed, &home, &away) != 4 || tag != 'f')
            continue;
        ++rows;
        EXPECT_NE(home, away) << line;
    }
    EXPECT_EQ(2, rows) << r.out;
    // What a formation is worth is measured on these matches alone (two are
    // too few sides to judge it).
    EXPECT_NE(std::string::npos, r.out.find("formations drawn by seed")) << r.out;
}
