/*
 * Plays a match from a seed and prints its course, statistics, checks and a hash of its frames.
 * ParseMatchRunnerArgs fills the options; RunMatch sets the match up and loops over
 * PlayLogicFrame, shows each new state to the tally, the event reader and the measurers, and lets
 * StepMatchBreak carry the match through its breaks. The loop ends at full time, at the frame
 * limit or when the match has stalled. The same readers then supply the closing report and, if the
 * caller wants one, a MatchOutcome.
 */
#include "tools/match/MatchRunner.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/MatchFrameHash.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchSnapshot.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/modes/DataBase.h"
#include "tools/match/MatchEvents.h"
#include "tools/match/MatchView.h"
#include "tools/match/PlayTally.h"
#include "tools/match/Scenario.h"

namespace {

// The clock in int milliseconds holds up to the largest --frames: 10000000 frames of 33 ms make
// 330000000.
enum {
    kFrameMs = 33,
    kMaxFrames = 10000000,
    kMaxTeamId = CDataBase::kTeamCount - 1,  // the database's team table
    kBreakScreenFrames = 2,  // logic frames of a break before its statistics screen
};

// Accepts a whole decimal number within lo..hi. Null (an option without its value), empty text,
// trailing characters as in "12x" and overflow give false and leave out untouched.
bool ParseInt(const char* text, long lo, long hi, long& out)
{
    if (!text || !*text)
        return false;
    // strtol sets errno on overflow but does not clear it, so an older error would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

}  // namespace

// Kept out of line: profiles of the match logic take the cost of one logic
// frame as this function's inclusive cost.
__attribute__((noinline)) int PlayLogicFrame(CAIManager* ai)
{
    if (!ai)
        return -1;
    // A step that returns false is counted as a replay frame shown while the logic stands, so the
    // result is 0 in plain play. A pause or a replay longer than kReplayFrameLimit gives -1, which
    // keeps the caller from waiting without end.
    for (int shown = 0; shown <= kReplayFrameLimit; ++shown) {
        if (ai->IsPaused())
            return -1;
        if (ai->StepFrame())
            return shown;
    }
    return -1;
}

// Does between logic frames what the screens of a break would do. True tells the caller that the
// match is over and that it asked to stop there.
bool StepMatchBreak(CTeamManager* tm, bool stopAtEnd)
{
    if (!tm)
        return false;
    const _TeamShareStatus* s = tm->GetShareStatus();
    // Passes over the half-time replay; the break that follows is dealt with in later calls.
    if (s->m_eMatchState == MATCH_STATE_HALF_TIME_REPLAY) {
        tm->SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
        return false;
    }
    // The program opens its statistics screen two logic frames into the
    // break; the logic plays those frames first.
    if (s->m_eMatchState != MATCH_STATE_BETWEEN_PERIODS || s->m_nFramesSinceSetMatchState < kBreakScreenFrames)
        return false;
    // With stopAtEnd false a finished match is not resumed either: the call returns false and the
    // caller's loop goes on.
    if (tm->CanEndMatch())
        return stopAtEnd;
    tm->ResumeAfterBreak();
    return false;
}

namespace {

// Minutes, seconds and tenths, cut and not rounded: 83450 ms gives 01:23.4.
std::string Clock(int ms)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d.%d", ms / 60000, (ms / 1000) % 60, (ms % 1000) / 100);
    return buf;
}

}  // namespace

// Stops at the first bad option with a message on err. Whatever earlier options stored in o stays
// there.
bool ParseMatchRunnerArgs(int argc, char** argv, MatchRunnerOptions& o, FILE* err)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        // Null when the option is the last argument; ParseInt and the --set loop both turn that
        // into an error.
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        long n = 0;
        // Switches go straight on to the next argument. Options with a value need one more ++i to
        // step over it.
        if (std::strcmp(a, "--summary") == 0) {
            o.summary = true;
            continue;
        }
        if (std::strcmp(a, "--to-end") == 0) {
            o.toEnd = true;
            continue;
        }
        if (std::strcmp(a, "--plays") == 0) {
            o.plays = true;
            continue;
        }
        if (std::strcmp(a, "--jumps") == 0) {
            o.jumps = true;
            continue;
        }
        if (std::strcmp(a, "--cup") == 0) {
            o.cup = true;
            continue;
        }
        if (std::strcmp(a, "--table") == 0) {
            o.table = true;
            continue;
        }
        if (std::strcmp(a, "--teams") == 0) {
            o.teams = true;
            continue;
        }
        if (std::strcmp(a, "--seeds") == 0 || std::strcmp(a, "--pairs") == 0 || std::strcmp(a, "--jobs") == 0) {
            // The third character tells the options apart: s for --seeds, p for --pairs, otherwise
            // --jobs. It picks the upper limit here and the field to fill below.
            const long hi = a[2] == 's' ? 5000 : a[2] == 'p' ? 5 : 64;
            if (!ParseInt(v, 1, hi, n)) {
                std::fprintf(err, "tolvane_match: %s needs a number 1..%ld\n", a, hi);
                return false;
            }
            (a[2] == 's' ? o.seeds : a[2] == 'p' ? o.pairs : o.jobs) = (int)n;
            ++i;
            continue;
        }
        if (std::strcmp(a, "--set") == 0) {
            static const char* const kSets[kTableSets] = {"fixed", "random", "strength", "self", "all", "formation"};
            int found = -1;
            // Testing v keeps a null pointer from strcmp, and found then stays -1. The position in
            // kSets is the value stored, so reordering the names would change what o.set means.
            for (int k = 0; k < kTableSets && v; ++k)
                if (std::strcmp(v, kSets[k]) == 0)
                    found = k;
            if (found < 0) {
                std::fprintf(err, "tolvane_match: --set needs fixed, random, strength, self, all or formation\n");
                return false;
            }
            o.set = found;
            ++i;
            continue;
        }
        // Has to come before the numeric --length below, which would refuse the word.
        if (std::strcmp(a, "--length") == 0 && v && std::strcmp(v, "mixed") == 0) {
            o.mixedLengths = true;
            ++i;
            continue;
        }
        if (std::strcmp(a, "--home") == 0 || std::strcmp(a, "--away") == 0) {
            if (!ParseInt(v, -1, kMaxTeamId, n)) {
                std::fprintf(err, "tolvane_match: %s needs a team id 0..%d\n", a, (int)kMaxTeamId);
                return false;
            }
            (a[2] == 'h' ? o.home : o.away) = (int)n;
        } else if (std::strcmp(a, "--home-formation") == 0 || std::strcmp(a, "--away-formation") == 0) {
            if (!ParseInt(v, 0, kFormationCount - 1, n)) {
                std::fprintf(err, "tolvane_match: %s needs a formation 0..%d\n", a, (int)kFormationCount - 1);
                return false;
            }
            o.formation[a[2] == 'h' ? 0 : 1] = (int)n;
        } else if (std::strcmp(a, "--seed") == 0) {
            if (!ParseInt(v, 0, 0xFFFFFFFFL, n)) {
                std::fprintf(err, "tolvane_match: --seed needs a number 0..4294967295\n");
                return false;
            }
            o.seed = (uint32_t)n;
        } else if (std::strcmp(a, "--frames") == 0) {
            if (!ParseInt(v, 0, kMaxFrames, n)) {
                std::fprintf(err, "tolvane_match: --frames needs a number 0..%d\n", kMaxFrames);
                return false;
            }
            o.frames = (int)n;
        } else if (std::strcmp(a, "--length") == 0) {
            if (!ParseInt(v, 0, 4, n)) {
                std::fprintf(err, "tolvane_match: --length needs a number 0..4\n");
                return false;
            }
            o.length = (int)n;
        } else if (std::strcmp(a, "--stall-after") == 0) {
            // RunMatch holds both a still ball and a wait for a restart against this limit.
            if (!ParseInt(v, 1000, kStalledMatchMs, n)) {
                std::fprintf(err, "tolvane_match: --stall-after needs milliseconds 1000..%d\n", (int)kStalledMatchMs);
                return false;
            }
            o.stallMs = (int)n;
        } else if (std::strcmp(a, "--ai-type") == 0) {
            if (!ParseInt(v, 0, 9, n)) {
                std::fprintf(err, "tolvane_match: --ai-type needs a number 0..9\n");
                return false;
            }
            o.aiType = (int)n;
        } else {
            std::fprintf(err, "tolvane_match: unknown option %s\n", a);
            return false;
        }
        // Steps over the value of the options in the chain above.
        ++i;
    }
    return true;
}

// Mean ability of the eleven in hundredths, cut to an integer: a sum of 830 gives 83000 / 11 =
// 7545, printed as 75.45. A missing manager or side gives 0.
int TeamStrength(CTeamManager* tm, int side)
{
    CTeam* team = tm ? tm->GetTeam(side) : nullptr;
    if (!team)
        return 0;
    int sum = 0;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k)
        sum += team->GetPlayerAbilityValue(team->SquadRecordOf(k));
    return sum * 100 / CTeam::kFieldPlayers;
}

// Test aid, off by default: TOLVANE_MATCH_SETUP_IN names a set-up record the
// game program wrote (TOLVANE_MATCH_SETUP_OUT) for a match of the same two
// teams; the match then starts from the program's set-up (its level, wind,
// temperature and the values its set-up drew) instead of the runner's own.
// False, with the reason printed, when the file is not such a record.
static bool TakeProgramSetUp(CDevice* device, FILE* out)
{
    // Unset or empty leaves the runner's own set-up in place and counts as success.
    const char* path = std::getenv("TOLVANE_MATCH_SETUP_IN");
    if (!path || !*path)
        return true;
    _NewMatchInfo record;
    FILE* f = std::fopen(path, "rb");
    // The file must hold exactly one record: a shorter one fails the read, a longer one the test
    // for its end. The bytes go straight into the struct, so the writer has to use the same
    // layout.
    bool ok = f && std::fread(&record, sizeof record, 1, f) == 1 && std::fgetc(f) == EOF;
    if (f)
        std::fclose(f);
    if (!ok) {
        std::fprintf(out, "match set-up %s: not a set-up record\n", path);
        return false;
    }
    _NewMatchInfo* info = device->GetMatchInfo();
    const char* bad = CheckMatchInfo(record);
    // The match was already built for its teams, kind and length, so a record that differs in
    // these is refused. The first objection is kept, and info is overwritten once there is none.
    if (!bad && (record.m_nTeamID[0] != info->m_nTeamID[0] || record.m_nTeamID[1] != info->m_nTeamID[1]))
        bad = "teams other than this match's";
    if (!bad && (record.m_nAIType != info->m_nAIType || record.m_nMatchLength != info->m_nMatchLength))
        bad = "another kind or length of match";
    if (bad) {
        std::fprintf(out, "match set-up %s: %s\n", path, bad);
        return false;
    }
    *info = record;
    std::fprintf(out, "match set-up from %s\n", path);
    return true;
}

// Returns 0 for a run that did what was asked, 1 for a match that should have reached full time
// and did not, and 2 for a refused set-up record, when outcome is left as it was.
int RunMatch(const MatchRunnerOptions& o, FILE* out, MatchOutcome* outcome)
{
    // A negative count asks for the whole match: kWholeMatchFrames then bounds the loop, and full
    // time is required as with --to-end.
    const bool whole = o.frames < 0;
    const int limit = whole ? (int)kWholeMatchFrames : o.frames;
    const bool toEnd = whole || o.toEnd;
    // Declared ahead of the readers that hold its AI pointer, so it is destroyed after them.
    CScenarioMatch match(o.seed, kFrameMs, o.home, o.away, o.aiType, o.length, o.cup, false, o.formation[0],
                         o.formation[1]);
    CAIManager* ai = match.AI();
    CMatchView& view = match.View();
    CPlayTally tally(ai);
    CTeamManager* tm = ai->GetTeamManager();
    CMatchEvents events(ai, kFrameMs);
    CMatchMeasurer measurer(ai, kFrameMs);
    CAttackReachMeasurer reach(ai);
    // With a prefix the jump lines go to stderr, apart from the report in out.
    if (o.jumps)
        measurer.SetJumpLog(o.jumpPrefix.empty() ? out : stderr, o.jumpPrefix);

    std::fprintf(out, "tolvane_match seed %u frames %d frame %d ms%s%s\n", (unsigned)o.seed, limit, kFrameMs,
                 match.HasMainArchive() ? "" : " (no res.pak: built-in formations and AI values)",
                 match.HasDatabase() ? "" : " (no database: empty squads)");
    if (!match.HasKeyFrames())
        std::fprintf(out, "note: no key-frame table: no kick can be played\n");
    view.PrintHeader(out);
    const int strength[2] = {TeamStrength(tm, 0), TeamStrength(tm, 1)};
    std::fprintf(out, "strength (mean ability of the eleven): home %d.%02d away %d.%02d; length setting %d%s\n",
                 strength[0] / 100, strength[0] % 100, strength[1] / 100, strength[1] % 100, o.length,
                 o.cup ? ", cup match (extra time, shoot-out)" : "");

    // Has to come before the formations are read and the first frame is played, since the record
    // may replace the set-up both start from.
    if (!TakeProgramSetUp(ai->GetDevice(), out))
        return 2;
    // The formations the sides start in: a side's manager may change its
    // formation late in the match by the score, so the one it ends in
    // would tell of the result rather than of the choice.
    const _NewMatchInfo* setUp = ai->GetDevice()->GetMatchInfo();
    const int startFormation[2] = {setUp->m_nFormation[0], setUp->m_nFormation[1]};
    // The rules' numbers of the match start from the seed at its first logic
    // frame, whatever the set-up drew: the program's match seed does the
    // same, so one seed plays one match in both.
    Math::SeedRandom(o.seed);
    // FNV-1a over every logic frame's snapshot: equal hashes mean the same
    // match frame for frame, not only at the printed seconds.
    CMatchView::Snapshot last = view.Take();
    uint64_t hash = MatchFrameHash::kStart;
    // The state before the first frame goes into the hash too, so a different start shows even if
    // nothing has moved yet.
    MatchFrameHash::Add(hash, last);
    if (!o.summary)
        view.PrintSecond(out, 0, last);
    int nextSecond = 1;
    int frame = 1;
    bool over = false;
    bool stalled = false;
    const char* stallReason = "";
    int replays = 0, replayFrames = 0;
    bool stuck = false;
    bool kickedOff = false;
    bool secondHalf = false;
    for (; frame <= limit && !over && !stalled; ++frame) {
        const int shown = PlayLogicFrame(ai);
        // On -1 no logic frame was played, so the loop leaves before anything is read or hashed
        // for it.
        if (shown < 0) {
            stuck = stalled = true;
            stallReason = ", stalled: a replay that does not end";
            break;
        }
        // The replay frames ahead of one logic frame count as one replay: shown = 120 adds 1 and
        // 120.
        replays += shown > 0 ? 1 : 0;
        replayFrames += shown;
        const int ms = frame * kFrameMs;
        CMatchView::Snapshot now = view.Take();
        MatchFrameHash::Add(hash, now);
        MatchFrameHash::Trace(frame, ai);
        // The hash once the walk-out and the kick-off are over (the program
        // prints it at the same moment).
        const _TeamShareStatus* st = tm->GetShareStatus();
        // The flag keeps later kick-offs, such as the second half's, from printing this line
        // again.
        if (!kickedOff && st->m_eMatchState == MATCH_STATE_NORMAL && st->m_ePrevMatchState == MATCH_STATE_KICK_OFF) {
            kickedOff = true;
            std::fprintf(out, "kick-off: frame hash %016llx after %d logic frames\n", (unsigned long long)hash, frame);
        }
        // And once the first half is over (the program prints it too).
        if (!secondHalf && st->m_nPeriod == MATCH_PERIOD_SECOND_HALF) {
            secondHalf = true;
            std::fprintf(out, "second half: frame hash %016llx after %d logic frames\n", (unsigned long long)hash,
                         frame);
        }
        const std::string clock = Clock(ms);
        // Gets the frame before as well as this one, so last may be replaced only further down.
        view.PrintEvents(out, clock.c_str(), last, now);
        // The order matters: the measurer reads what the tally and the event reader found in this
        // frame, and the reach measurer reads the tally.
        tally.Frame(o.plays ? out : nullptr, clock.c_str());
        events.Frame(out);
        measurer.Frame(tally, events);
        reach.Frame(tally);
        last = now;
        // Frames do not fall on whole seconds: second 1 is printed at frame 31 (1023 ms), and
        // second 2 at frame 61 (2013 ms).
        if (!o.summary && ms >= nextSecond * 1000) {
            view.PrintSecond(out, nextSecond, now);
            nextSecond = ms / 1000 + 1;
        }
        // Comes after the readers, so they see the state the logic left and not the one set here
        // for what follows.
        over = StepMatchBreak(tm, toEnd);
        const bool stillBall = events.CurrentStillMs() >= o.stallMs;
        // Breaks between periods and the walk-out do not add to this wait, so they cannot end the
        // run as a stall.
        const bool restartWaits = measurer.CurrentRestartMs() >= o.stallMs;
        stalled = stillBall || restartWaits;
        if (stalled)
            stallReason = stillBall ? ", stalled: open play with the ball still" : ", stalled: the ball out of play";
    }
    // Leaving by the condition puts frame one past the last played, and the break leaves it at the
    // one that failed. A limit of 3 ends with frame 4 and 3 played; a failure in frame 3 gives 2.
    const int played = frame - 1;
    std::fprintf(out, "end after %d frames (%s of play)%s", played, Clock(played * kFrameMs).c_str(),
                 over ? ", full time" : stallReason);
    // An endless replay is cut off by a count of frames and not by stallMs, so no time is given
    // for it.
    if (stalled && !stuck)
        std::fprintf(out, " for %s", Clock(o.stallMs).c_str());
    std::fprintf(out, "\n");
    std::fprintf(out, "replays shown %d (%d frames, the logic standing)\n", replays, replayFrames);
    events.Finish(out, over);
    view.PrintEnd(out, last);
    tally.Print(out);
    events.PrintStatistics(out, tally);
    std::fprintf(out, "checks: frames outside the stadium %d%s%s, longest open play with the ball still %d ms%s%s\n",
                 events.OutOfBoundsFrames(), events.OutOfBoundsFrames() ? ", first: " : "",
                 events.FirstOutOfBounds().c_str(), events.LongestStillMs(),
                 events.LongestStillMs() ? ", in " : "", events.LongestStillAt().c_str());
    std::fprintf(out, "reach: ball |x| %d |z| %d y %d, players in play |x| %d |z| %d\n", events.BallReach(0),
                 events.BallReach(1), events.BallReach(2), events.PlayerReach(0), events.PlayerReach(1));
    const MatchMeasures measures = measurer.Get(tally, events);
    std::fprintf(out, "checks: longest wait out of play %d ms%s%s; restarts taken %d, outfield players beyond a goal "
                      "line then %d%s%s\n",
                 measures.longestRestartMs, measures.longestRestartMs ? ", " : "", measures.longestRestartAt,
                 measures.restarts, measures.beyondLine, measures.beyondLine ? ", first: " : "", measures.firstBeyond);
    std::fprintf(out, "frame hash %016llx\n", (unsigned long long)hash);

    if (outcome) {
        MatchOutcome& r = *outcome;
        // Cleared first because cards is summed over both sides and the caller may pass a record
        // already used.
        r = MatchOutcome();
        r.fullTime = over;
        r.stalled = stalled;
        r.highestPeriod = events.HighestPeriod();
        r.winner = events.Winner();
        r.frames = played;
        const _NewMatchInfo* info = ai->GetDevice()->GetMatchInfo();
        for (int side = 0; side < 2; ++side) {
            const CMatchEvents::Side& e = events.GetSide(side);
            r.goals[side] = e.goals;
            r.shootOut[side] = e.shootOutGoals;
            r.strength[side] = strength[side];
            r.teamId[side] = info->m_nTeamID[side];
            const char* name = CDataBase::GetTeamName(info->m_nTeamID[side]);
            r.teamName[side] = name && *name ? name : "?";
            r.passes[side] = tally.GetSide(side).passes;
            r.completed[side] = tally.GetSide(side).completed;
            // This is the event reader's count; the tally's own stands in measures.shots and can
            // differ.
            r.shots[side] = e.shots;
            r.fouls[side] = e.fouls;
            r.throwIns[side] = e.throwIns;
            r.corners[side] = e.corners;
            r.goalKicks[side] = e.goalKicks;
            r.cards += e.yellow + e.red;
        }
        r.outOfBoundsFrames = events.OutOfBoundsFrames();
        r.firstOutOfBounds = events.FirstOutOfBounds();
        r.longestStillMs = events.LongestStillMs();
        r.longestStillAt = events.LongestStillAt();
        r.hash = hash;
        r.measures = measures;
        // Reach, rank and formation are not the measurer's to fill, so they are added here to the
        // outcome's copy.
        r.measures.reach = reach.Get();
        for (int side = 0; side < 2; ++side) {
            r.measures.rank[side] = CDataBase::GetTeamAbility(info->m_nTeamID[side]);
            r.measures.formation[side] = startFormation[side];
        }
    }
    // A match meant to be played to its end that did not end is a failure.
    return toEnd && !over ? 1 : 0;
}
