// tolvane_season: a competition played round by round without a screen.
//
//   tolvane_season --type T --team ID --seed N [--play] [--length L] [--save DIR]
//   tolvane_season --career manager --team ID --seed N [--seasons S] [--save DIR]
//   tolvane_season --career hero [--team ID] --seed N [--seasons S] [--save DIR]
//
// T is "friendly" (a series of eight friendlies, the user's team at home
// against eight opponents drawn by the seed), a competition type 0-19 of
// the tournament store, or 27, the careers' league cup (the user's club and
// 31 clubs drawn by the seed). Each round the user's match is simulated like the
// computer's (result weighted by the two teams' abilities, random scorers,
// cards and ratings), or with --play played computer against computer by the
// headless match engine, whose report (result, cards and injuries, goals,
// ratings) is taken from the match's team manager as the game takes it; the
// report is handed to the ruler in the order the statistics screen uses; the runner prints the round's results, the table, the top
// scorers, cards and bans, and at the end the final standing, the
// competition's winner and the awards.
// With --save DIR the ruler record is written to DIR after every round,
// read back into a fresh ruler, and the reloaded ruler must print the same;
// the season then goes on with the reloaded ruler. A season stopped on the
// way (even by kill -9) and run again with the same arguments and DIR goes
// on after its last saved round, exactly as if it had never stopped.
//
// The career plays the club manager's seasons one match day at a time
// through the store's current ruler (so the store's roster operations keep
// the career's per-slot records in step), with a small market of bids and
// releases, and prints each season's standing, money, transfers and verdict.
// The one-player career is played the same way, with the hero's part of
// every match, his growth, call-up, awards and transfer window.
//
// Exit status: 0 the season ran to its end, 1 a reload differed or a save
// failed, 2 bad arguments or a competition type without a ruler.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/StringInGame.h"
#include "src/system/Stream.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/Scenario.h"

namespace {

const char* kUsage =
    "usage: tolvane_season --type friendly|0-19|27 --team ID --seed N [--play] [--check] [--length L] [--save DIR]\n"
    "       tolvane_season --career manager --team ID --seed N [--seasons S] [--length L] [--save DIR]\n"
    "       tolvane_season --career hero [--team ID] --seed N [--seasons S] [--length L] [--save DIR]\n"
    "  plays a competition round by round (the user's matches simulated) and\n"
    "  prints each round's results, the table, top scorers, cards and bans,\n"
    "  and the final standing; --play plays the user's matches with the match\n"
    "  engine (computer against computer) at the competition's match length\n"
    "  (--length 0-4, the match runner's settings; 0 by default); --save DIR\n"
    "  saves and reloads the ruler after every round and checks that the\n"
    "  reload prints the same; --check checks every user's match against its\n"
    "  line-ups: each side's scorers add up to its goals, every scorer and\n"
    "  assisting player was on the pitch, no banned player played (exit\n"
    "  status 1 at the first breach).\n"
    "  --career manager plays the club manager's career for S seasons (1 by\n"
    "  default, at most 100) from the club's second division: each season's\n"
    "  standing, money, transfers and verdict; with --save DIR the career is\n"
    "  saved and reloaded after every match day and season change.\n"
    "  --career hero creates a player (nation, body, position and abilities\n"
    "  drawn by the seed), signs him for one of his three first offers in a\n"
    "  league drawn by the seed (or for the club --team names) and plays his\n"
    "  career for S seasons: clubs, call-ups, growth, offers and awards; --save\n"
    "  as for the manager's career.\n"
    "  Needs TOLVANE_DATA_DIR (the sample data directory).\n";

enum { kFriendlyOpponents = 8, kMinSquad = 11, kShownScorers = 5 };

struct Options {
    std::string type;
    int team = -1;
    uint32_t seed = 1;
    bool seedGiven = false;
    std::string saveDir;
    bool play = false;
    int length = 0;
    std::string career;
    int seasons = 1;
    bool check = false;
};

bool ParseInt(const char* s, long lo, long hi, long* out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (errno || !end || *end || end == s || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool ParseArgs(int argc, char** argv, Options* o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        long v = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--type" && hasValue) {
            o->type = argv[++i];
        } else if (a == "--team" && hasValue && ParseInt(argv[i + 1], 0, CDataBase::kTeamCount - 1, &v)) {
            o->team = (int)v;
            ++i;
        } else if (a == "--seed" && hasValue && ParseInt(argv[i + 1], 0, 0xFFFFFFFFL, &v)) {
            o->seed = (uint32_t)v;
            o->seedGiven = true;
            ++i;
        } else if (a == "--length" && hasValue && ParseInt(argv[i + 1], 0, 4, &v)) {
            o->length = (int)v;
            ++i;
        } else if (a == "--career" && hasValue) {
            o->career = argv[++i];
        } else if (a == "--seasons" && hasValue && ParseInt(argv[i + 1], 1, 100, &v)) {
            o->seasons = (int)v;
            ++i;
        } else if (a == "--play") {
            o->play = true;
        } else if (a == "--check") {
            o->check = true;
        } else if (a == "--save" && hasValue) {
            o->saveDir = argv[++i];
        } else {
            std::fprintf(stderr, "bad argument \"%s\"\n%s", a.c_str(), kUsage);
            return false;
        }
    }
    if (!o->career.empty() && ((o->career != "manager" && o->career != "hero") || !o->type.empty() || o->play)) {
        std::fprintf(stderr, "--career takes \"manager\" or \"hero\" and goes without --type and --play\n%s", kUsage);
        return false;
    }
    // The hero's club comes from his first offers unless --team names it.
    if ((o->type.empty() && o->career.empty()) || (o->team < 0 && o->career != "hero") || !o->seedGiven) {
        std::fputs(kUsage, stderr);
        return false;
    }
    return true;
}

std::string TeamName(uint16_t team)
{
    const char* name = CDataBase::GetTeamName(team);
    if (name && *name)
        return name;
    return "team " + std::to_string(team);
}

std::string PlayerName(uint16_t id)
{
    const char* name = CDataBase::GetPlayerName(id);
    if (name && *name)
        return name;
    return "player " + std::to_string(id);
}

std::vector<unsigned short> Squad(uint16_t team)
{
    std::vector<unsigned short> ids;
    CDataBase::GetTeamPlayIDs(team, ids);
    return ids;
}

std::string Score(const MatchResult& m)
{
    if (m.m_nGoals[0] == 0xFFFF || m.m_nGoals[1] == 0xFFFF)
        return "-:-";
    return std::to_string(m.m_nGoals[0]) + "-" + std::to_string(m.m_nGoals[1]);
}

// The ruler's state as text: what a reload must reproduce exactly. Works on
// copies, so printing changes nothing in the ruler.
std::string DescribeState(CMatchRuler& r)
{
    std::ostringstream o;
    o << "  table:\n";
    o << "    pos  team                        P  W  D  L  GF  GA  pts  Y  R\n";
    std::vector<TeamSortItem> table = r.GetTeamSorted();
    for (size_t i = 0; i < table.size(); ++i) {
        const TeamSortItem& t = table[i];
        char line[160];
        std::snprintf(line, sizeof line, "    %3zu  %-4u %-22.22s %2d %2u %2u %2u %3u %3u %4d %2d %2d\n", i + 1,
                      (unsigned)t.teamId, TeamName(t.teamId).c_str(), t.wins + t.draws + t.losses, t.wins, t.draws,
                      t.losses, t.goalsFor, t.goalsAgainst, t.points, t.yellowCards, t.redCards);
        o << line;
    }
    std::vector<PlayerGoalAssist> players = r.GetPlayerList();
    std::stable_sort(players.begin(), players.end(), [](const PlayerGoalAssist& a, const PlayerGoalAssist& b) {
        if (a.goals != b.goals)
            return a.goals > b.goals;
        return a.playerId < b.playerId;
    });
    o << "  top scorers:\n";
    for (size_t i = 0; i < players.size() && i < (size_t)kShownScorers && players[i].goals > 0; ++i) {
        const PlayerGoalAssist& p = players[i];
        o << "    " << p.playerId << " " << PlayerName(p.playerId) << ": " << p.goals << " goals, " << p.assists
          << " assists, rating " << p.GetRealScore() / 10 << "." << p.GetRealScore() % 10 << "\n";
    }
    std::sort(players.begin(), players.end(), PlayerGoalAssist::PlayerIdComp);
    o << "  cards:\n";
    for (const PlayerGoalAssist& p : players)
        if (p.yellowTotal || p.redTotal || p.suspended || p.yellowCount)
            o << "    " << p.playerId << " " << PlayerName(p.playerId) << ": yellow " << (int)p.yellowTotal
              << " red " << (int)p.redTotal << " toward ban " << (int)p.yellowCount
              << (p.suspended ? " suspended" : "") << "\n";
    o << "  bans for the next match:";
    if (r.HasMatch()) {
        const std::vector<uint8_t> bans = r.GetBanInfos();
        const uint32_t m = r.GetMyMatch();
        int n = 0;
        for (int side = 0; side < 2; ++side) {
            const std::vector<unsigned short> squad = Squad((uint16_t)(side ? m >> 16 : m));
            for (size_t i = 0; i < squad.size() && i < 30; ++i)
                if (bans[(size_t)side * 30 + i]) {
                    o << " " << squad[i] << " " << PlayerName(squad[i]) << ";";
                    ++n;
                }
        }
        if (!n)
            o << " none";
    } else {
        o << " no match";
    }
    o << "\n  morale:";
    for (const MoraleEnergy& e : r.GetMyMoraleEnergy())
        o << " " << (int)e.m_nMorale;
    o << "\n  record: round " << r.GetCurRound() << " of " << r.GetTotalRound() << ", " << r.GetRecordSize()
      << " bytes\n";
    return o.str();
}

std::string DescribeRound(CMatchRuler& r, int round)
{
    std::ostringstream o;
    o << "round " << round + 1 << " of " << r.GetTotalRound() << ":\n";
    for (const MatchResult& m : r.GetRoundMatchResults(round)) {
        const bool mine = m.m_nTeamID[0] == r.GetMyTeamId() || m.m_nTeamID[1] == r.GetMyTeamId();
        o << "  " << (mine ? "* " : "  ") << TeamName(m.m_nTeamID[0]) << " " << Score(m) << " "
          << TeamName(m.m_nTeamID[1]) << "\n";
    }
    return o.str();
}


// The last user's match played, as it was reported.
MatchResult g_lastUserMatch;
// Own goals scored for each team in the user's matches (a goal of the team
// whose scorer played for the other side).
std::map<uint16_t, int> g_ownGoalsFor;

// What the runner knows of a user's match: who was banned before it and
// who was on the pitch in it, side by side.
struct MatchSheet {
    std::set<uint16_t> banned[2];
    std::set<uint16_t> played[2];
};

// The ids the ruler bars from the user's match of the current round.
void BannedOf(CMatchRuler& r, MatchSheet* sheet)
{
    const uint32_t m = r.GetMyMatch();
    const std::vector<uint8_t> bans = r.GetBanInfos();
    for (int side = 0; side < 2; ++side) {
        const std::vector<unsigned short> squad = Squad((uint16_t)(side ? m >> 16 : m));
        for (size_t i = 0; i < squad.size() && i < 30; ++i)
            if (bans[(size_t)side * 30 + i])
                sheet->banned[side].insert(squad[i]);
    }
}

bool IsKeeper(uint16_t id)
{
    const CPlayerInfo* info = CDataBase::GetPlayerInfo(id);
    return info && (info->PositionFlags() & 1) != 0;
}

// The eleven of a simulated match: the squad's first eleven places, a
// banned player's place taken by the next player of the bench who may play.
std::vector<size_t> ElevenPlaces(const std::vector<unsigned short>& squad, const std::set<uint16_t>& banned)
{
    std::vector<size_t> eleven;
    for (size_t i = 0; i < squad.size() && i < 30 && eleven.size() < (size_t)kMinSquad; ++i)
        if (!banned.count(squad[i]))
            eleven.push_back(i);
    return eleven;
}

// The ruler's simulated scorer (or assisting player) of a side when he is on
// the pitch; otherwise one of the side's outfield players who are.
uint16_t OnThePitch(uint16_t drawn, const std::vector<uint16_t>& outfield)
{
    if (drawn == 0xFFFF || outfield.empty() ||
        std::find(outfield.begin(), outfield.end(), drawn) != outfield.end())
        return drawn;
    return outfield[(size_t)Math::Random((int)outfield.size() - 1)];
}

// Checks a user's match against its sheet; prints the first breach.
bool CheckMatch(const MatchResult& result, const MatchStatisticsInfo& info, const MatchSheet& sheet)
{
    char line[200] = "";
    for (int side = 0; side < 2 && !*line; ++side) {
        const std::set<uint16_t>& mine = sheet.played[side];
        const std::set<uint16_t>& theirs = sheet.played[1 - side];
        for (uint16_t id : sheet.banned[side])
            if (mine.count(id) && !*line)
                std::snprintf(line, sizeof line, "banned player %u played", (unsigned)id);
        if (!*line && info.m_Goals[side].size() != result.m_nGoals[side])
            std::snprintf(line, sizeof line, "side %d scored %u goals, %zu scorers named", side,
                          (unsigned)result.m_nGoals[side], info.m_Goals[side].size());
        for (const TeamGoalInfo& g : info.m_Goals[side]) {
            const uint16_t scorer = (uint16_t)g.m_nScorer, assist = (uint16_t)g.m_nAssist;
            if (*line)
                break;
            // An own goal is the other side's player's.
            if (!mine.count(scorer) && !theirs.count(scorer))
                std::snprintf(line, sizeof line, "scorer %u of side %d was not on the pitch", (unsigned)scorer, side);
            else if (assist != 0xFFFF && !mine.count(assist))
                std::snprintf(line, sizeof line, "assisting player %u of side %d was not on the pitch",
                              (unsigned)assist, side);
        }
    }
    if (*line)
        std::fprintf(stderr, "records: %u against %u: %s\n", (unsigned)result.m_nTeamID[0],
                     (unsigned)result.m_nTeamID[1], line);
    return !*line;
}

// Books the own goals of a user's match to the team they count for.
void CountOwnGoals(const MatchResult& result, const MatchStatisticsInfo& info, const MatchSheet& sheet)
{
    for (int side = 0; side < 2; ++side)
        for (const TeamGoalInfo& g : info.m_Goals[side]) {
            const uint16_t scorer = (uint16_t)g.m_nScorer;
            if (!sheet.played[side].count(scorer) && sheet.played[1 - side].count(scorer))
                ++g_ownGoalsFor[result.m_nTeamID[side]];
        }
}

// Hands a match report to the ruler in the statistics screen's order.
void ReportMatch(IMatchRuler& r, std::vector<PlayerCardsInjuryInfo>& report, const MatchResult& result,
                 const MatchStatisticsInfo& info, const std::vector<uint16_t>& ratings)
{
    r.SetCurPlayerCardsInjurInfo(report);
    r.SetCurMatchRecord(result);
    r.SetCurMatchStatisticsInfo(info);
    r.SetPlayerScore(ratings, true);
    r.IncRound();
}

// The user's match of the current round, simulated like the computer's: the
// result from the abilities, scorers and assisting players from the
// starters, a few cards and a rating for every squad place. Banned players
// do not play and get nothing. The match is the one r has this round; the
// report goes to target (r itself, or the career r plays for).
bool PlaySimulatedMatch(CMatchRuler& r, IMatchRuler& target, bool check = false)
{
    const uint32_t m = r.GetMyMatch();
    const uint16_t teams[2] = {(uint16_t)m, (uint16_t)(m >> 16)};
    MatchResult result;
    result.m_nTeamID[0] = teams[0];
    result.m_nTeamID[1] = teams[1];
    SetRandomMatchResult(result, CDataBase::GetTeamAbility(teams[0]), CDataBase::GetTeamAbility(teams[1]));

    MatchSheet sheet;
    BannedOf(r, &sheet);
    std::vector<PlayerCardsInjuryInfo> report(CMatchRuler::kReportEntries);
    std::vector<uint16_t> ratings(CMatchRuler::kReportEntries, 0);
    std::vector<uint16_t> outfield[2];
    for (int side = 0; side < 2; ++side) {
        const std::vector<unsigned short> squad = Squad(teams[side]);
        for (size_t i = 0; i < squad.size() && i < 30; ++i) {
            PlayerCardsInjuryInfo& c = report[(size_t)side * 30 + i];
            c.m_nReserved = (int16_t)squad[i];
            c.m_bRedCard = c.m_nYellowCards = c.m_bInjured = 0;
        }
        for (size_t i : ElevenPlaces(squad, sheet.banned[side])) {
            const size_t at = (size_t)side * 30 + i;
            PlayerCardsInjuryInfo& c = report[at];
            // A yellow in one match of six for each of the eleven, a red in
            // a hundred and fifty: three or four yellows a match, a red
            // every seven.
            if (Math::Random(99) < 17)
                c.m_nYellowCards = 1;
            if (Math::Random(299) < 2)
                c.m_bRedCard = 1;
            ratings[at] = (uint16_t)Math::Random(450, 800);
            sheet.played[side].insert(squad[i]);
            if (!IsKeeper(squad[i]))
                outfield[side].push_back(squad[i]);
        }
    }
    MatchStatisticsInfo info;
    for (int side = 0; side < 2; ++side) {
        info.m_nTeamID[side] = teams[side];
        for (unsigned g = 0; g < result.m_nGoals[side]; ++g) {
            TeamGoalInfo goal;
            goal.m_nScorer = OnThePitch(r.GetGoalPlayer(teams[side]), outfield[side]);
            goal.m_nAssist = OnThePitch(r.GetAssistPlayer(teams[side]), outfield[side]);
            if (goal.m_nAssist == goal.m_nScorer)
                goal.m_nAssist = 0xFFFF;
            goal.m_nScorerSide = (uint16_t)side;
            info.m_Goals[side].push_back(goal);
        }
    }
    const bool ok = !check || CheckMatch(result, info, sheet);
    CountOwnGoals(result, info, sheet);
    g_lastUserMatch = result;
    ReportMatch(target, report, result, info, ratings);
    return ok;
}

bool PlaySimulatedMatch(CMatchRuler& r, bool check) { return PlaySimulatedMatch(r, r, check); }

// The season's database and archives. The match engine installs its own
// while a match is played, so they are put back after every match.
struct SeasonData {
    CResourceManager manager;
    CResFile main, db;
    bool haveMain = false, haveDb = false;
    std::unique_ptr<CTournament> store;
    bool loaded = false;

    void Open()
    {
        InitPathRoots();
        haveMain = main.Open("res.pak") != 0;
        if (haveMain)
            manager.AddResFile(&main, 1);
        haveDb = db.Open("res_db.pak") != 0;
        if (haveDb)
            manager.AddResFile(&db, 2);
        Install();
    }
    // Makes these the game's archives, texts and store again.
    void Install()
    {
        SetGameResourceManager(&manager);
        StringInGame::Load(0);
        store.reset();
        store = std::make_unique<CTournament>();
        loaded = store->LoadDBFromPak(false);
    }
    ~SeasonData()
    {
        store.reset();
        SetGameResourceManager(nullptr);
        if (haveDb)
            manager.RemoveResFile(&db);
        if (haveMain)
            manager.RemoveResFile(&main);
    }
};

// The user's match of the current round played by the headless match
// engine, computer against computer, at the ruler's match length. The
// match's own random numbers start from one draw of the season's stream, so
// the season stays the same for a seed; its report goes to the ruler as the
// statistics screen hands it on.
// The ids of a team's players on the pitch now.
void OnPitchNow(CTeam* team, std::set<uint16_t>* ids)
{
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
        ids->insert((uint16_t)team->m_SquadPlayers[team->SquadRecordOf(slot)].PlayerID());
}

// Sends a banned player of the starting line-up to the bench: his place
// goes to the first bench player who may play.
void BenchTheBanned(CTeam* team, const std::set<uint16_t>& banned)
{
    const int squad = std::min(team->GetSquadSize(), (int)CTeam::kSquadSize);
    bool changed = false;
    for (int slot = 0; slot < CTeam::kFieldPlayers && slot < squad; ++slot) {
        const int record = team->SquadRecordOf(slot);
        if (!banned.count((uint16_t)team->m_SquadPlayers[record].PlayerID()))
            continue;
        for (int k = CTeam::kFieldPlayers; k < squad; ++k) {
            const int bench = team->SquadRecordOf(k);
            if (banned.count((uint16_t)team->m_SquadPlayers[bench].PlayerID()))
                continue;
            team->m_LineUp[slot].squadRecord = (uint8_t)bench;
            team->m_LineUp[slot].member = (uint8_t)bench;
            team->m_LineUp[k].squadRecord = (uint8_t)record;
            team->m_LineUp[k].member = (uint8_t)record;
            changed = true;
            break;
        }
    }
    if (changed)
        team->UpdatePlayerStatisticBySubstitutions();
}

bool PlayEngineMatch(CMatchRuler& r, SeasonData& data, bool check)
{
    enum { kFrameMs = 33 };
    const uint32_t m = r.GetMyMatch();
    const uint16_t teams[2] = {(uint16_t)m, (uint16_t)(m >> 16)};
    const uint32_t matchSeed = Math::NextRandom31();
    const uint64_t seasonState = Math::GetRandomState();
    MatchSheet sheet;
    BannedOf(r, &sheet);
    MatchResult result;
    MatchStatisticsInfo info;
    std::vector<PlayerCardsInjuryInfo> report;
    std::vector<unsigned short> ratings;
    {
        CScenarioMatch match(matchSeed, kFrameMs, teams[0], teams[1], 0, r.GetTimeType(), false, false);
        CTeamManager* tm = match.AI()->GetTeamManager();
        for (int side = 0; side < 2; ++side)
            BenchTheBanned(tm->GetTeam(side), sheet.banned[side]);
        for (int frame = 0; frame < kWholeMatchFrames; ++frame) {
            for (int side = 0; side < 2; ++side)
                OnPitchNow(tm->GetTeam(side), &sheet.played[side]);
            match.AI()->Update(0);
            if (StepMatchBreak(tm, true))
                break;
        }
        tm->GetMatchResult(result);
        tm->GetPlayerCardsInjuryInfo(report);
        tm->GetPlayerScore(ratings);
        tm->GetMatchStatisticsInfo(info);
    }
    Math::SetRandomState(seasonState);
    data.Install();
    result.m_nTeamID[0] = teams[0];
    result.m_nTeamID[1] = teams[1];
    report.resize(CMatchRuler::kReportEntries);
    ratings.resize(CMatchRuler::kReportEntries, 0);
    const bool ok = !check || CheckMatch(result, info, sheet);
    CountOwnGoals(result, info, sheet);
    g_lastUserMatch = result;
    ReportMatch(r, report, result, info, std::vector<uint16_t>(ratings.begin(), ratings.end()));
    return ok;
}

// Writes bytes to path through a temporary file that is flushed and renamed
// over it.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += (size_t)n;
    }
    const bool ok = ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok)
        return false;
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>* out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    out->clear();
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out->insert(out->end(), buf, buf + n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Saves the ruler into DIR, reads it back into a fresh ruler of the same
// kind and compares what both print. On success the fresh ruler replaces r.
bool SaveAndReload(std::unique_ptr<CMatchRuler>& r, const std::string& dir, bool friendly, int type)
{
    const std::string path = dir + "/ruler_" + (friendly ? std::string("friendly") : std::to_string(type)) + ".rec";
    // A ruler may write its own blocks after the base record; the whole
    // record must fit the competition's slot of the save file. The friendly
    // and the careers' league cup have no slot of their own: their record is
    // the base record.
    const bool ownSlot = !friendly && type != CL_LEAGUE_CUP;
    const int room = ownSlot ? CTournament::GetRulerSlotCapacity(type) : r->GetRecordSize();
    CMemoryStream out(room + 1);
    r->Save(out, false);
    if (out.GetPosition() < r->GetRecordSize() || out.GetPosition() > room) {
        std::fprintf(stderr, "save: the base record is %d bytes, %d written, room for %d\n", r->GetRecordSize(),
                     out.GetPosition(), room);
        return false;
    }
    std::vector<uint8_t> bytes(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
    if (!WriteFileAtomically(path, bytes)) {
        std::fprintf(stderr, "save: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    std::vector<uint8_t> back;
    if (!ReadFile(path, &back) || back != bytes) {
        std::fprintf(stderr, "save: %s does not read back as written\n", path.c_str());
        return false;
    }
    std::unique_ptr<IMatchRuler> fresh = friendly                ? RulerFactory::CreateFriendlyRuler()
                                         : type == CL_LEAGUE_CUP ? std::make_unique<CLeagueCupRuler>()
                                                                 : RulerFactory::CreateTypeRuler(type);
    std::unique_ptr<CMatchRuler> loaded(dynamic_cast<CMatchRuler*>(fresh.get()));
    if (!loaded)
        return false;
    fresh.release();
    CMemoryStream in(back.data(), (int)back.size());
    loaded->Load(in, false, false);
    if (!loaded->LastLoadSucceeded() || in.GetPosition() != (int)back.size()) {
        std::fprintf(stderr, "reload: %s was refused\n", path.c_str());
        return false;
    }
    // The reloaded ruler writes the same record, its own blocks included.
    CMemoryStream again(room + 1);
    loaded->Save(again, false);
    if (again.GetPosition() != (int)bytes.size() || !std::equal(bytes.begin(), bytes.end(), again.GetBuffer())) {
        std::fprintf(stderr, "reload: the reloaded ruler saves a different record\n");
        return false;
    }
    const std::string before = DescribeState(*r);
    const std::string after = DescribeState(*loaded);
    if (before != after) {
        std::fprintf(stderr, "reload: the reloaded ruler differs\n--- saved\n%s--- reloaded\n%s", before.c_str(),
                     after.c_str());
        return false;
    }
    r = std::move(loaded);
    return true;
}

// --- Resuming a season that was stopped -----------------------------------
//
// With --save DIR the runner also keeps, after every round, what it needs to
// go on from there: the arguments that made the season, the rounds played,
// the random stream's state and the ruler's record, in one file written
// atomically. A run with the same arguments and the same directory that
// finds this file goes on after its last round, so a season stopped at any
// point (even by kill -9 in the middle of a save) ends exactly as one that
// never stopped. The file goes when the season ends.

const char kResumeMagic[4] = {'T', 'S', 'R', '1'};

std::string ResumePath(const std::string& dir, bool friendly, int type)
{
    return dir + "/season_" + (friendly ? std::string("friendly") : std::to_string(type)) + ".resume";
}

// The arguments a season is drawn from: a resume file of other arguments is
// not this season's.
std::string SeasonKey(const Options& o)
{
    std::ostringstream k;
    k << "type " << o.type << " team " << o.team << " seed " << o.seed << " play " << o.play << " length "
      << o.length;
    return k.str();
}

// Removes what an interrupted write left in DIR: the temporary files the
// runner writes before renaming them over a record.
void RemoveStaleTemporaries(const std::string& dir)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return;
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const bool ours = name.rfind("ruler_", 0) == 0 || name.rfind("season_", 0) == 0;
        if (ours && name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0)
            stale.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale)
        std::remove((dir + "/" + name).c_str());
}

void PutU32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back((uint8_t)(v >> (8 * i)));
}

bool GetU32(const std::vector<uint8_t>& b, size_t* at, uint32_t* v)
{
    if (*at > b.size() || b.size() - *at < 4)
        return false;
    *v = 0;
    for (int i = 0; i < 4; ++i)
        *v |= (uint32_t)b[*at + (size_t)i] << (8 * i);
    *at += 4;
    return true;
}

// A fresh ruler of the season's kind, loaded from record bytes; null when
// the record is refused or not read to its end.
std::unique_ptr<CMatchRuler> LoadRulerRecord(std::vector<uint8_t> bytes, bool friendly, int type)
{
    std::unique_ptr<IMatchRuler> fresh = friendly                ? RulerFactory::CreateFriendlyRuler()
                                         : type == CL_LEAGUE_CUP ? std::make_unique<CLeagueCupRuler>()
                                                                 : RulerFactory::CreateTypeRuler(type);
    std::unique_ptr<CMatchRuler> loaded(dynamic_cast<CMatchRuler*>(fresh.get()));
    if (!loaded)
        return nullptr;
    fresh.release();
    CMemoryStream in(bytes.data(), (int)bytes.size());
    loaded->Load(in, false, false);
    if (!loaded->LastLoadSucceeded() || in.GetPosition() != (int)bytes.size())
        return nullptr;
    return loaded;
}

// Writes the resume file for the season as it stands after `rounds` rounds.
bool WriteResume(const std::string& path, const std::string& key, int rounds, CMatchRuler& r, int room)
{
    CMemoryStream out(room + 1);
    r.Save(out, false);
    std::vector<uint8_t> b(kResumeMagic, kResumeMagic + 4);
    PutU32(b, (uint32_t)key.size());
    b.insert(b.end(), key.begin(), key.end());
    PutU32(b, (uint32_t)rounds);
    const uint64_t state = Math::GetRandomState();
    PutU32(b, (uint32_t)state);
    PutU32(b, (uint32_t)(state >> 32));
    PutU32(b, (uint32_t)out.GetPosition());
    b.insert(b.end(), out.GetBuffer(), out.GetBuffer() + out.GetPosition());
    return WriteFileAtomically(path, b);
}

// Reads the resume file at path when it belongs to the season `key`: the
// loaded ruler in *r, the rounds played in *rounds, and the random stream
// set to where it stood. False when there is none or it is not this
// season's (the season then starts afresh).
bool ReadResume(const std::string& path, const std::string& key, bool friendly, int type,
                std::unique_ptr<CMatchRuler>* r, int* rounds)
{
    std::vector<uint8_t> b;
    if (!ReadFile(path, &b) || b.size() < 4 || !std::equal(kResumeMagic, kResumeMagic + 4, b.begin()))
        return false;
    size_t at = 4;
    uint32_t keySize = 0, played = 0, lo = 0, hi = 0, size = 0;
    if (!GetU32(b, &at, &keySize) || b.size() - at < keySize ||
        std::string(b.begin() + (long)at, b.begin() + (long)(at + keySize)) != key)
        return false;
    at += keySize;
    if (!GetU32(b, &at, &played) || !GetU32(b, &at, &lo) || !GetU32(b, &at, &hi) || !GetU32(b, &at, &size) ||
        b.size() - at != size)
        return false;
    std::unique_ptr<CMatchRuler> loaded =
        LoadRulerRecord(std::vector<uint8_t>(b.begin() + (long)at, b.end()), friendly, type);
    if (!loaded || (int)played != loaded->GetCurRound())
        return false;
    *r = std::move(loaded);
    *rounds = (int)played;
    Math::SetRandomState((uint64_t)lo | ((uint64_t)hi << 32));
    return true;
}

// Starts a league season as the store does: a club league from the real
// season's start, the league of national teams with the user's team and 19
// national teams drawn from the rest.
void StartLeague(CLeagueRuler& league, uint16_t myTeam, int type)
{
    if (type != CL_NATIONAL_LEAGUE) {
        league.InitWithTrue(myTeam, type);
        return;
    }
    std::set<uint16_t> rest;
    for (uint16_t id = 0; id < 74; ++id)
        if (id != myTeam)
            rest.insert(id);
    std::vector<uint16_t> teams(1, myTeam);
    while (teams.size() < 20 && !rest.empty()) {
        const uint16_t id = PickARandomElementOfSet(rest);
        teams.push_back(id);
        rest.erase(id);
    }
    league.InitTeams(teams, myTeam, type);
}

// Eight opponents for a friendly series, drawn by the seed among the teams
// with a full squad.
std::vector<uint16_t> FriendlyTeams(uint16_t myTeam)
{
    std::set<uint16_t> pool;
    for (int t = 0; t < CDataBase::kTeamCount; ++t)
        if (t != myTeam && Squad((uint16_t)t).size() >= (size_t)kMinSquad)
            pool.insert((uint16_t)t);
    std::set<uint16_t> chosen;
    SelectFixedElesFromSet(kFriendlyOpponents, chosen, pool);
    std::vector<uint16_t> teams = GetShuffledVectorFromSet(chosen);
    teams.push_back(myTeam);
    return teams;
}

// The clubs of a league cup: the user's club and 31 clubs with a full squad
// drawn by the seed, in a random draw order.
std::vector<uint16_t> LeagueCupClubs(uint16_t myClub)
{
    enum { kFirstClub = 83 };
    std::set<uint16_t> pool;
    for (int t = kFirstClub; t < CDataBase::kTeamCount; ++t)
        if (t != myClub && Squad((uint16_t)t).size() >= (size_t)kMinSquad)
            pool.insert((uint16_t)t);
    std::set<uint16_t> chosen;
    SelectFixedElesFromSet(CLeagueCupRuler::kClubs - 1, chosen, pool);
    chosen.insert(myClub);
    return GetShuffledVectorFromSet(chosen);
}

// --- The club manager career ------------------------------------------------

const char* const kVerdicts[] = {"promoted", "relegated", "stays", "sacked"};

// The career's state as text: what a reload must reproduce. The components
// are described as single competitions are.
std::string DescribeCareer(CMasterLeague& c)
{
    std::ostringstream o;
    const MatchDate d = c.GetCurDate();
    o << "career: team " << c.GetMyTeamId() << " league " << c.GetLeagueCLType() << " season " << c.GetSeasonIndex()
      << " week " << d.week << " day " << (int)d.day << (c.IsGradeB() ? " grade B" : " grade A") << " budget "
      << c.GetBudget() << " matches " << c.GetSeasonMatchCount() << (c.IsGameOver() ? " over" : "")
      << (c.IsInChampionCup() ? " in the champions cup" : "") << " time " << c.GetTimeType() << " difficulty "
      << c.GetDifficult() << " ball " << c.GetBallType() << " autosave " << c.GetAutoSave() << "\n";
    const SingleRuleStrategyItem* s = c.GetStrateygItemForComposeRule();
    o << "  strategy:";
    for (int v : s->values)
        o << " " << v;
    o << "\n  bids:";
    for (uint16_t id : c.GetTodoTransfers())
        o << " " << id;
    o << "\n  squad:";
    for (const PlayerGoalAssist& p : c.GetLivePlayerRecords())
        o << " " << p.playerId << "/" << p.goals << "/" << p.assists << "/" << p.score;
    o << "\n  seasons:";
    for (int i = 0; i < c.GetYearCount(); ++i) {
        const TeamSortItemEx y = c.GetYearRecrods(i);
        o << " [" << y.teamId << " " << (int)y.wins << "-" << (int)y.draws << "-" << (int)y.losses << " "
          << y.goalsFor << ":" << y.goalsAgainst << " cards " << y.yellowCards << "/" << y.redCards << " grade "
          << (int)y.gradeB << " type " << y.clType << " rank " << (int)y.leagueRank << " rate " << y.winRate
          << " cup " << (int)y.leagueCupRound << " champions " << (int)y.championRound << "]";
        // A saved season reads back with its empty rows: only the players
        // count.
        o << " players";
        for (const PlayerGoalAssist& p : c.GetPlayerYearRecord(i))
            if (p.playerId != 0xFFFF)
                o << " " << p.playerId << "/" << p.goals << "/" << p.assists << "/" << p.score;
    }
    o << "\n  league:\n" << DescribeState(*c.GetLeagueRuler());
    o << "  league cup:\n" << DescribeState(*c.GetLeagueCup());
    o << "  champions cup:\n" << DescribeState(*c.GetChampionCup());
    return o.str();
}

// Bytes of the career's full record.
int CareerRecordSize(CMasterLeague& c)
{
    CMemoryStream out(2 * CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE));
    c.Save(out, false);
    return out.GetPosition();
}

// What both careers' reload checks share.

// Saves career c of competition type `type` into DIR as the store saves it
// into its slot and reads the file back: the record's bytes in *bytes, the
// slot as the store hands it over (the record, then zeros) in *slot. False,
// with a line, when the record overruns the slot or the file does not read
// back as written.
bool WriteCareerRecord(IMatchRuler& c, int type, const std::string& dir, std::vector<uint8_t>* bytes,
                       std::vector<uint8_t>* slot)
{
    const int room = CTournament::GetRulerSlotCapacity(type);
    CMemoryStream out(room + 1);
    c.Save(out, false);
    if (out.GetPosition() > room) {
        std::fprintf(stderr, "save: the career's record is %d bytes, the slot holds %d\n", out.GetPosition(), room);
        return false;
    }
    bytes->assign(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
    const std::string path = dir + "/ruler_" + std::to_string(type) + ".rec";
    if (!WriteFileAtomically(path, *bytes) || !ReadFile(path, slot) || *slot != *bytes) {
        std::fprintf(stderr, "save: %s does not read back as written\n", path.c_str());
        return false;
    }
    slot->resize((size_t)room, 0);
    return true;
}

// Whether the reloaded career c saves the record it was loaded from; says
// where they part otherwise. Asked before the career is described: the
// descriptions sort the components' player lists, which their records keep
// in their own order.
bool SavesTheSameRecord(IMatchRuler& c, int type, const std::vector<uint8_t>& bytes)
{
    CMemoryStream again(CTournament::GetRulerSlotCapacity(type) + 1);
    c.Save(again, false);
    if (again.GetPosition() == (int)bytes.size() && std::equal(bytes.begin(), bytes.end(), again.GetBuffer()))
        return true;
    const size_t n = std::min(bytes.size(), (size_t)again.GetPosition());
    const size_t at =
        (size_t)(std::mismatch(bytes.begin(), bytes.begin() + (long)n, again.GetBuffer()).first - bytes.begin());
    std::fprintf(stderr, "reload: the reloaded career saves a different record (%zu bytes, then %d; first "
                 "difference at byte %zu)\n", bytes.size(), again.GetPosition(), at);
    return false;
}

bool SameDescription(const std::string& before, const std::string& after)
{
    if (before == after)
        return true;
    std::fprintf(stderr, "reload: the reloaded career differs\n--- saved\n%s--- reloaded\n%s", before.c_str(),
                 after.c_str());
    return false;
}

// Saves the manager's career into DIR, makes a fresh career the store's
// current one, reads the file back into it and compares what both describe
// and save.
bool SaveAndReloadCareer(SeasonData& data, const std::string& dir)
{
    CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    std::vector<uint8_t> bytes, slot;
    if (!WriteCareerRecord(*c, CL_MASTER_LEAGUE, dir, &bytes, &slot))
        return false;
    const std::string before = DescribeCareer(*c);
    data.store->CreateTypeTournament(CL_MASTER_LEAGUE);
    c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    CMemoryStream in(slot.data(), (int)slot.size());
    if (!c || !c->LoadRecord(in, false, false) || in.GetPosition() != (int)bytes.size()) {
        std::fprintf(stderr, "reload: the manager's career record was refused\n");
        return false;
    }
    return SavesTheSameRecord(*c, CL_MASTER_LEAGUE, bytes) && SameDescription(before, DescribeCareer(*c));
}

// The user's market: on a few days of each season a bid for a player of a
// random club that the money left pays, and now and then a substitute let
// go while the squad is large and the money covers his half value.
void MarketDay(CMasterLeague& c, std::vector<std::string>& released)
{
    enum { kMarketEvery = 4, kBidChance = 60, kReleaseChance = 15, kKeepSquad = 20 };
    const MatchDate d = c.GetCurDate();
    if (d.day != MATCH_DAY_FIRST || d.week % kMarketEvery != 0)
        return;
    if (Math::Random(99) < kBidChance && !c.IsTodoTransferTeamFull()) {
        const uint16_t club = (uint16_t)Math::Random(CMasterLeague::kFirstClub, CMasterLeague::kLastClub);
        const std::vector<unsigned short> squad = Squad(club);
        if (club != c.GetMyTeamId() && !squad.empty()) {
            const uint16_t id = squad[(size_t)Math::Random((int)squad.size() - 1)];
            c.AddTodoTransfer(id);  // refused when too dear or already bid for
        }
    }
    const std::vector<unsigned short> mine = Squad(c.GetMyTeamId());
    if (mine.size() > (size_t)kKeepSquad && Math::Random(99) < kReleaseChance) {
        const uint16_t id = mine[(size_t)Math::Random(11, (int)mine.size() - 1)];
        const int cost = CMasterLeague::GetPlayerValue(id) / 2;
        if (cost <= c.GetLeftMoney() && c.ReleasePlayer(id))
            released.push_back(std::to_string(id) + " " + PlayerName(id) + " (" + std::to_string(cost) + ")");
    }
}

// Checks what must hold between any two days of a career; prints the first
// breach.
bool CareerInRange(CMasterLeague& c)
{
    const int squad = CDataBase::GetTeamPlayerCount(c.GetMyTeamId());
    const char* breach = nullptr;
    if (squad < 16 || squad > CMasterLeague::kSquadLimit)
        breach = "squad size";
    else if ((int)c.GetLivePlayerRecords().size() != squad)
        breach = "squad records";
    else if (c.GetBudget() < 0)
        breach = "budget";
    else if (c.GetTodoTransfers().size() > (size_t)CMasterLeague::kTodoPlaces)
        breach = "bids";
    else if (c.GetYearCount() < 1 || c.GetYearCount() > CMasterLeague::kSeasonPlaces)
        breach = "season records";
    if (breach)
        std::fprintf(stderr, "out of range: %s (squad %d, budget %d, bids %zu, seasons %d)\n", breach, squad,
                     c.GetBudget(), c.GetTodoTransfers().size(), c.GetYearCount());
    return breach == nullptr;
}

// Plays a club manager career season after season: every match day in
// order, the user's matches simulated, the other rounds closed, the market
// on some days; each season ends with its standing, money, transfers and
// verdict. With a save directory the career is saved and reloaded after
// every match day with a match.
int RunCareer(SeasonData& data, const Options& opt)
{
    data.store->EnterTournament(CL_MASTER_LEAGUE);
    data.store->CreateTypeTournament(CL_MASTER_LEAGUE);
    CMasterLeague* c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    const int league = GetLeagueTypeFromeId((uint16_t)opt.team);
    if (!c || league < CL_ENGLAND_LEAGUE || league > CL_JAPAN_LEAGUE) {
        std::fprintf(stderr, "team %d plays in no club league of a career\n", opt.team);
        return 2;
    }
    c->InitTeams((uint16_t)opt.team, CL_MASTER_LEAGUE);
    c->SetTimeType(opt.length);
    std::printf("career: manager, team %d %s, league %d, seed %u, %d seasons\n", opt.team,
                TeamName((uint16_t)opt.team).c_str(), league, opt.seed, opt.seasons);
    enum { kDayLimit = 2 * CCalendar::kMatchDays };
    for (int season = 0; season < opt.seasons; ++season) {
        c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
        const int budgetAtStart = c->GetBudget();
        std::printf("season %d: %s, %zu clubs, budget %d, squad %d\n", season + 1,
                    c->IsGradeB() ? "grade B" : "grade A", c->GetLeagueRuler()->GetTeamSorted().size(),
                    budgetAtStart, CDataBase::GetTeamPlayerCount(c->GetMyTeamId()));
        std::vector<std::string> bought, released;
        int spent = 0, userMatches = 0, largest = 0, oversize = 0;
        for (int step = 0;; ++step) {
            c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
            if (step > kDayLimit) {
                std::fprintf(stderr, "the season did not reach its last day\n");
                return 1;
            }
            const bool match = c->HasMatch();
            if (match) {
                CMatchRuler* comp = dynamic_cast<CMatchRuler*>(c->GetCurTypeRuler());
                if (c->HasMyMatch()) {
                    PlaySimulatedMatch(*comp, *c);
                    ++userMatches;
                } else {
                    c->GotoNextRound();
                }
            }
            MarketDay(*c, released);
            const bool bids = !c->GetTodoTransfers().empty();
            const int before = c->GetBudget();
            const bool more = c->GoToNextMatchDay();
            if (bids) {
                spent += before - c->GetBudget();
                for (const TransferItem& t : c->GetTransferResults())
                    bought.push_back(std::to_string(t.playerId) + " " + PlayerName(t.playerId) + " (" +
                                     std::to_string(CMasterLeague::GetPlayerValue(t.playerId)) + ")");
            }
            if (!CareerInRange(*c))
                return 1;
            if (match) {
                // A record larger than the slot is one the store refuses to
                // save: it is counted, and only the others are reloaded.
                const int size = CareerRecordSize(*c);
                largest = std::max(largest, size);
                if (size > CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE))
                    ++oversize;
                else if (!opt.saveDir.empty() && !SaveAndReloadCareer(data, opt.saveDir))
                    return 1;
            }
            if (!more)
                break;
        }
        c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
        const std::vector<TeamSortItem>& table = c->GetLeagueRuler()->GetTeamSorted();
        const int place = c->GetLeagueRuler()->GetRankingRound(c->GetMyTeamId());
        const TeamSortItem* mine = c->GetLeagueRuler()->GetMyTeamItem();
        const TeamSortItemEx y = c->GetYearRecrods(c->GetCurYearSlot());
        std::printf("  standing: %d of %zu, points %d; matches %d won, %d drawn, %d lost, goals %u-%u; league cup "
                    "round %d; champions cup %s%s\n",
                    place, table.size(), mine ? mine->points : 0, y.wins, y.draws, y.losses, y.goalsFor,
                    y.goalsAgainst, (int)(int8_t)y.leagueCupRound, c->IsInChampionCup() ? "round " : "not in",
                    c->IsInChampionCup() ? std::to_string((int)(int8_t)y.championRound).c_str() : "");
        std::printf("  money: %d (start %d, transfers %d); user's matches %d\n", c->GetBudget(), budgetAtStart, -spent,
                    userMatches);
        std::printf("  record: largest %d bytes of %d", largest, CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE));
        if (oversize)
            std::printf("; %d match days over the slot, not saved", oversize);
        std::printf("\n  transfers in:");
        for (const std::string& b : bought)
            std::printf(" %s;", b.c_str());
        std::printf("%s\n  released:", bought.empty() ? " none" : "");
        for (const std::string& r : released)
            std::printf(" %s;", r.c_str());
        std::printf("%s\n", released.empty() ? " none" : "");
        const int verdict = c->GetGameRanked();
        const std::vector<GradeItem> items = c->GetUpDownGradeItems();
        std::printf("  verdict: %s; down %u %u, up %u %u\n", kVerdicts[verdict], (unsigned)items[0].teamId,
                    (unsigned)items[1].teamId, (unsigned)items[2].teamId, (unsigned)items[3].teamId);
        if (verdict == CMasterLeague::RANKED_SACKED)
            break;
        if (verdict == CMasterLeague::RANKED_PROMOTED)
            c->Upgrade();
        else if (verdict == CMasterLeague::RANKED_RELEGATED)
            c->Degrade();
        else
            c->SameGrade();
        if (!CareerInRange(*c))
            return 1;
        const int size = CareerRecordSize(*c);
        if (size > CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE))
            std::printf("  the next season's record is %d bytes, over the slot: not saved\n", size);
        else if (!opt.saveDir.empty() && !SaveAndReloadCareer(data, opt.saveDir))
            return 1;
    }
    c = dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
    std::printf("career end: %s after season %d, budget %d\n", c->IsGameOver() ? "sacked" : "in charge",
                c->GetSeasonIndex() + (c->IsGameOver() ? 1 : 0), c->GetBudget());
    data.store->ExitTournament();
    return 0;
}

// --- The one-player career --------------------------------------------------

// The career's state as text: what a reload must reproduce (only what the
// career's record keeps).
std::string DescribeHeroCareer(CBecomeLegend& c)
{
    std::ostringstream o;
    const MatchDate d = c.GetCurDate();
    const MatchDate call = c.GetCallUpDate();
    o << "career: club " << c.GetMyClubTeamId() << " nation " << c.GetMyNationalTeamId() << " league "
      << c.GetLeagueCLType() << " season " << c.GetSeasonIndex() << " week " << d.week << " day " << (int)d.day
      << " call-up " << call.week << "/" << (int)call.day << " matches " << c.MatchTimeCount() << " time "
      << c.GetTimeType() << " difficulty " << c.GetDifficult() << " ball " << c.GetBallType() << " autosave "
      << c.GetAutoSave() << "\n";
    const SingleRuleStrategyItem* s = c.GetStrateygItemForComposeRule();
    o << "  strategy:";
    for (int v : s->values)
        o << " " << v;
    const CBecomeLegendPlayer& h = c.GetHero();
    o << "\n  hero: " << h.m_name << " nation " << (int)h.m_nNation << " age " << (int)h.m_nAge << " body "
      << (int)h.m_nHeight << "/" << (int)h.m_nWeight << " positions " << h.m_nPositions << " club "
      << h.m_nClubTeam << "/" << (int)h.m_nClubSlot << " national " << (int)h.m_nNationalTeam << "/"
      << (int)h.m_nNationalSlot << "/" << (int)h.m_bNationalPlayer << " growth " << h.m_nGrowthPoints
      << " averages " << h.m_nClubAverage << "/" << h.m_nClubScoreSum << "/" << h.m_nNationalAverage << "/"
      << h.m_nNationalScoreSum << " abilities";
    for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i)
        o << " " << (int)h.m_abilities[i];
    o << " sp";
    for (int i = 0; i < CBecomeLegendPlayer::kSkills; ++i)
        o << (int)h.m_ownedSP[i];
    o << " record";
    for (int i = 0; i < CPlayerInfo::kSize; ++i)
        o << " " << (int)h.m_info.data[i];
    auto players = [&o](const char* what, const std::vector<PlayerGoalAssist>* list) {
        o << "\n  " << what << ":";
        if (list)
            for (const PlayerGoalAssist& p : *list)
                if (p.playerId != 0xFFFF)
                    o << " " << p.playerId << "/" << p.goals << "/" << p.assists << "/" << p.score;
    };
    players("club players", &c.GetClubPlayers());
    players("national players", &c.GetNationalPlayers());
    auto year = [&o](const TeamSortItemEx& y) {
        o << " [" << y.teamId << " " << (int)y.wins << "-" << (int)y.draws << "-" << (int)y.losses << " "
          << y.goalsFor << ":" << y.goalsAgainst << " cards " << y.yellowCards << "/" << y.redCards << " type "
          << y.clType << " rank " << (int)y.leagueRank << " rate " << y.winRate << " cup " << (int)y.leagueCupRound
          << " champions " << (int)y.championRound << "]";
    };
    auto stats = [&o](const BaLHeroStatistic& b) {
        o << " [" << b.clubTeam << "/" << b.nationalTeam << " cards " << b.redCards << "/" << b.yellowCards
          << " goals " << b.goals << " assists " << b.assists << " apps " << b.appearances << " rating " << b.rating
          << " mom " << b.manOfMatch << "]";
    };
    for (int i = 0; i < c.GetYearCount(); ++i) {
        o << "\n  season " << i << ": club";
        year(c.GetYearRecrods(i));
        o << " national";
        year(c.GetYearRecrodsNational(i));
        if (i < (int)c.GetAllHeroRecrodsClub().size()) {
            o << " hero";
            stats(c.GetAllHeroRecrodsClub()[(size_t)i]);
        }
        if (i < (int)c.GetAllHeroRecrodsNational().size()) {
            o << " hero national";
            stats(c.GetAllHeroRecrodsNational()[(size_t)i]);
        }
        players("  club players of the season", c.GetPlayerYearRecordClub(i));
        players("  national players of the season", c.GetPlayerYearRecordNational(i));
    }
    o << "\n  league:\n" << DescribeState(*c.GetLeagueRuler());
    o << "  league cup:\n" << DescribeState(*c.GetLeagueCup());
    o << "  champions cup:\n" << DescribeState(*c.GetChampionCup());
    o << "  friendlies:\n" << DescribeState(*c.GetFriendly());
    o << "  national cup:\n" << DescribeState(*c.GetNationalCup());
    return o.str();
}

int HeroRecordSize(CBecomeLegend& c)
{
    CMemoryStream out(2 * CTournament::GetRulerSlotCapacity(CL_BECOME_LEGEND));
    c.Save(out, false);
    return out.GetPosition();
}

// Saves the one-player career into DIR, makes a fresh career the store's
// current one, reads the file back into it and compares what both describe
// and save. The fresh career keeps what the record does not hold (the
// transfer window's club), and the database must answer the hero from it.
bool SaveAndReloadHeroCareer(SeasonData& data, const std::string& dir)
{
    CBecomeLegend* c = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
    std::vector<uint8_t> bytes, slot;
    if (!WriteCareerRecord(*c, CL_BECOME_LEGEND, dir, &bytes, &slot))
        return false;
    const std::string before = DescribeHeroCareer(*c);
    const int32_t windowClub = c->m_nWindowClub;
    data.store->CreateTypeTournament(CL_BECOME_LEGEND);
    c = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
    if (!c || data.store->GetBecomeLegend() != c) {
        std::fprintf(stderr, "reload: the store has no current one-player career\n");
        return false;
    }
    c->m_nWindowClub = windowClub;
    CMemoryStream in(slot.data(), (int)slot.size());
    c->Load(in, false, false);
    if (!c->LastLoadSucceeded() || in.GetPosition() != (int)bytes.size()) {
        std::fprintf(stderr, "reload: the one-player career's record was refused (read %d of %zu bytes)\n",
                     in.GetPosition(), bytes.size());
        return false;
    }
    if (!SavesTheSameRecord(*c, CL_BECOME_LEGEND, bytes) || !SameDescription(before, DescribeHeroCareer(*c)))
        return false;
    if (CDataBase::GetPlayer(CBecomeLegend::kHeroId) != c->GetHero().GetPlayerInfo()) {
        std::fprintf(stderr, "reload: the database does not answer the hero with the career's record\n");
        return false;
    }
    return true;
}

// The clubs of a league's grade-A group.
std::vector<uint16_t> LeagueClubs(int league)
{
    const TEAMGROUP_INDEX g = (TEAMGROUP_INDEX)(league - 1);
    std::vector<uint16_t> clubs;
    const int start = ITeamGroup::GetGradeAGroupStart(g), count = ITeamGroup::GetGradeAGroupCount(g);
    for (int k = 0; k < count; ++k)
        clubs.push_back((uint16_t)(start + k));
    return clubs;
}

// Creates the hero and signs him for one of his three first offers, as the
// creation and offer screens do: a league drawn by the seed, the three
// offers' numbers turned into clubs of that league (offer k is the club at
// place k of the league's group, counted round it), drawn again while one
// of them is full.
bool CreateHero(CTournament& store, CBecomeLegend& c, int club)
{
    const int nation = Math::Random(CBecomeLegend::kNationalTeams - 1);
    c.RegistPlayerName("Test Hero");
    c.RegistPlayerNation((unsigned char)nation);
    static const uint16_t kBits[] = {0x0001, 0x0002, 0x0004, 0x0010, 0x0020, 0x0040, 0x0080,
                                     0x0100, 0x0200, 0x0400, 0x0800, 0x1000, 0x2000, 0x8000};
    const uint16_t position = kBits[Math::Random((int)(sizeof kBits / sizeof kBits[0]) - 1)];
    c.RegistPlayerOtherInfo((unsigned char)Math::Random(165, 195), (unsigned char)Math::Random(60, 90),
                            (unsigned char)Math::Random(15), (unsigned char)Math::Random(15), position,
                            (unsigned char)Math::Random(15), (unsigned char)Math::Random(15),
                            (unsigned char)Math::Random(15), (unsigned char)Math::Random(15));
    c.BaLPlayerGenRandAbility();
    int offer = 0;
    if (club < 0) {
        const int league = Math::Random(CL_ENGLAND_LEAGUE, CL_JAPAN_LEAGUE);
        c.ChooseLeague(league - 1);
        const std::vector<uint16_t> clubs = LeagueClubs(league);
        int numbers[3] = {0, 0, 0};
        uint16_t offered[3] = {0, 0, 0};
        enum { kTries = 50 };
        bool open = false;
        for (int t = 0; t < kTries && !open; ++t) {
            c.GenFirstOffer(numbers[0], numbers[1], numbers[2]);
            open = true;
            for (int k = 0; k < 3; ++k) {
                offered[k] = clubs[(size_t)numbers[k] % clubs.size()];
                open = open && CDataBase::GetTeamPlayerCount(offered[k]) < CMasterLeague::kSquadLimit;
            }
        }
        if (!open) {
            std::fprintf(stderr, "no league club with room for the hero\n");
            return false;
        }
        offer = Math::Random(2);
        club = offered[offer];
        std::printf("offers: %d %s, %d %s, %d %s; taken %d\n", offered[0], TeamName(offered[0]).c_str(), offered[1],
                    TeamName(offered[1]).c_str(), offered[2], TeamName(offered[2]).c_str(), offer + 1);
        offer = numbers[offer];
    } else {
        c.ChooseLeague(GetLeagueTypeFromeId((uint16_t)club) - 1);
    }
    CBecomeLegendPlayer& h = c.GetHero();
    h.m_nAcceptedOffer = (uint8_t)offer;
    const int slot = store.InsertBaLHeroToTeam(club, false, false);
    if (slot < 0 || slot >= DataBaseLayout::kRosterSlots) {
        std::fprintf(stderr, "club %d has no room for the hero\n", club);
        return false;
    }
    h.m_nClubTeam = club;
    h.m_nClubSlot = (uint8_t)slot;
    // The user puts his player into the starting eleven.
    if (const int starter = store.BaLHeroJoinMainLineup(false))
        h.m_nClubSlot = (uint8_t)starter;
    h.m_info.SetDbTeam(club);
    h.m_info.SetCurTeam(club);
    h.m_info.SetId(CBecomeLegend::kHeroId);
    c.InitTeams((uint16_t)club, CL_BECOME_LEGEND);
    return true;
}

// The user's match of the day, simulated as the manager career's are, with
// what the match set-up and the statistics step do for the hero: whether he
// plays (a starter always, a substitute now and then), his appearance, his
// growth points and averages, the man of the match.
void PlayHeroMatch(CMatchRuler& r, CBecomeLegend& c)
{
    CBecomeLegendPlayer& h = c.GetHero();
    const uint32_t m = r.GetMyMatch();
    const uint16_t teams[2] = {(uint16_t)m, (uint16_t)(m >> 16)};
    const bool national = teams[0] != c.GetMyClubTeamId() && teams[1] != c.GetMyClubTeamId();
    const int mySide = (teams[0] == (national ? c.GetMyNationalTeamId() : c.GetMyClubTeamId())) ? 0 : 1;
    CBecomeLegend::MatchComment* last = c.GetMatchCommentData();
    *last = CBecomeLegend::MatchComment();

    MatchResult result;
    result.m_nTeamID[0] = teams[0];
    result.m_nTeamID[1] = teams[1];
    SetRandomMatchResult(result, CDataBase::GetTeamAbility(teams[0]), CDataBase::GetTeamAbility(teams[1]));

    MatchSheet sheet;
    BannedOf(r, &sheet);
    std::vector<PlayerCardsInjuryInfo> report(CMatchRuler::kReportEntries);
    std::vector<uint16_t> ratings(CMatchRuler::kReportEntries, 0);
    std::vector<uint16_t> outfield[2];
    int heroAt = -1;
    for (int side = 0; side < 2; ++side) {
        const std::vector<unsigned short> squad = Squad(teams[side]);
        std::vector<size_t> places = ElevenPlaces(squad, sheet.banned[side]);
        for (size_t i = 0; i < squad.size() && i < 30; ++i) {
            PlayerCardsInjuryInfo& ci = report[(size_t)side * 30 + i];
            ci.m_nReserved = (int16_t)squad[i];
            ci.m_bRedCard = ci.m_nYellowCards = ci.m_bInjured = 0;
            // The hero on the bench comes on now and then.
            if (squad[i] == CBecomeLegend::kHeroId && !sheet.banned[side].count(squad[i]) &&
                std::find(places.begin(), places.end(), i) == places.end() && Math::Random(99) < 40)
                places.push_back(i);
        }
        for (size_t i : places) {
            const size_t at = (size_t)side * 30 + i;
            PlayerCardsInjuryInfo& ci = report[at];
            const bool hero = squad[i] == CBecomeLegend::kHeroId;
            if (hero && c.m_bHeroUnavailable)
                continue;
            if (Math::Random(99) < 17)
                ci.m_nYellowCards = 1;
            if (Math::Random(299) < 2)
                ci.m_bRedCard = 1;
            // The user plays his hero a little better than the rest.
            ratings[at] = (uint16_t)(hero ? Math::Random(480, 820) : Math::Random(450, 800));
            sheet.played[side].insert(squad[i]);
            if (!IsKeeper(squad[i]))
                outfield[side].push_back(squad[i]);
            if (hero)
                heroAt = (int)at;
        }
    }
    if (heroAt >= 0) {
        c.IncMatchCount();
        BaLHeroStatistic* s = national ? c.GetYearHeroRecrodsNational(c.GetCurYearSlot())
                                       : c.GetYearHeroRecrodsClub(c.GetCurYearSlot());
        if (s)
            ++s->appearances;
        last->satOut = 0;
    }
    // A goal lifts its scorer's rating by half a point, an assist by a
    // third of one.
    auto lift = [&](uint16_t id, int by) {
        for (int side = 0; side < 2; ++side) {
            const std::vector<unsigned short> squad = Squad(teams[side]);
            for (size_t i = 0; i < squad.size() && i < 30; ++i)
                if (squad[i] == id && ratings[(size_t)side * 30 + i])
                    ratings[(size_t)side * 30 + i] = (uint16_t)std::min(1000, ratings[(size_t)side * 30 + i] + by);
        }
    };
    MatchStatisticsInfo info;
    for (int side = 0; side < 2; ++side) {
        info.m_nTeamID[side] = teams[side];
        for (unsigned g = 0; g < result.m_nGoals[side]; ++g) {
            TeamGoalInfo goal;
            goal.m_nScorer = OnThePitch(r.GetGoalPlayer(teams[side]), outfield[side]);
            goal.m_nAssist = OnThePitch(r.GetAssistPlayer(teams[side]), outfield[side]);
            if (goal.m_nAssist == goal.m_nScorer)
                goal.m_nAssist = 0xFFFF;
            goal.m_nScorerSide = (uint16_t)side;
            info.m_Goals[side].push_back(goal);
            lift(goal.m_nScorer, 50);
            lift(goal.m_nAssist, 30);
        }
    }
    c.SetCurPlayerCardsInjurInfo(report);
    c.SetCurMatchRecord(result);
    c.SetCurMatchStatisticsInfo(info);
    c.SetPlayerScore(ratings, national);
    c.IncRound();

    const int mine = result.m_nGoals[mySide], theirs = result.m_nGoals[1 - mySide];
    last->notWon = mine > theirs ? 0 : 1;
    c.SetManOfMatch(false);
    if (heroAt < 0)
        return;
    // The statistics step: growth points by the match score, the averages
    // from the career's list, the man of the match when nobody on the pitch
    // rated higher.
    const int score = ratings[(size_t)heroAt];
    last->score = score;
    h.m_nGrowthPoints += score < 600 ? 20 : score < 650 ? 25 : score < 700 ? 30 : score < 750 ? 50 : score < 800 ? 60 : 80;
    const std::vector<PlayerGoalAssist>& list = national ? c.GetNationalPlayers() : c.GetClubPlayers();
    for (const PlayerGoalAssist& p : list)
        if (p.playerId == CBecomeLegend::kHeroId) {
            (national ? h.m_nNationalAverage : h.m_nClubAverage) = p.GetRealScore();
            (national ? h.m_nNationalScoreSum : h.m_nClubScoreSum) += score;
        }
    BaLHeroStatistic* s = national ? c.GetYearHeroRecrodsNational(c.GetCurYearSlot())
                                   : c.GetYearHeroRecrodsClub(c.GetCurYearSlot());
    bool best = true;
    for (size_t k = 0; k < ratings.size(); ++k)
        best = best && (k == (size_t)heroAt || ratings[k] < score);
    if (s) {
        s->rating = national ? h.m_nNationalAverage : h.m_nClubAverage;
        s->yellowCards += report[(size_t)heroAt].m_nYellowCards;
        s->redCards += report[(size_t)heroAt].m_bRedCard;
        if (best)
            ++s->manOfMatch;
    }
    c.SetManOfMatch(best);
}

// The growth screen: the points bought into abilities (a level of ability
// for every 100 growth points, first where he is furthest below his
// position's national standard, then on abilities drawn at random), then
// the call-up test and the special-skill test.
void GrowHero(CTournament& store, CBecomeLegend& c, int* callUps, int* grown)
{
    enum { kCost = 100, kTop = 99 };
    CBecomeLegendPlayer& h = c.GetHero();
    // The national standard of his position, as the call-up reads it.
    int bit = 0;
    for (int b = 14; b >= 0 && !bit; --b)
        if (h.m_nPositions & (1 << b))
            bit = 1 << b;
    const uint8_t* standard = CBecomeLegend::BaLNationalTeamStandard[CBecomeLegendPlayer::ConvertPosInDifferentTable(bit)];
    while (h.m_nGrowthPoints >= kCost) {
        // The ability furthest below the standard, or one drawn at random
        // once he meets it.
        int i = -1, gap = 0;
        for (int k = 0; k < CBecomeLegendPlayer::kAbilities; ++k)
            if (standard[k] - h.m_abilities[k] > gap) {
                gap = standard[k] - h.m_abilities[k];
                i = k;
            }
        if (i < 0)
            i = Math::Random(CBecomeLegendPlayer::kAbilities - 1);
        if (h.m_abilities[i] >= kTop)
            break;
        ++h.m_abilities[i];
        h.m_growthSpent[i] += kCost;
        h.m_nGrowthPoints -= kCost;
        ++*grown;
    }
    h.AssignAbilityFromArray();
    if (c.JoinNationalTeamTest()) {
        const int slot = store.InsertBaLHeroToTeam(c.GetMyNationalTeamId(), false, true);
        if (slot >= 0 && slot < DataBaseLayout::kRosterSlots) {
            h.m_nNationalSlot = (uint8_t)slot;
            if (const int starter = store.BaLHeroJoinMainLineup(true))
                h.m_nNationalSlot = (uint8_t)starter;
            c.GetFriendly()->AddPlayer(CBecomeLegend::kHeroId);
            c.GetNationalCup()->AddPlayer(CBecomeLegend::kHeroId);
            h.JoinNationalTeam();
            ++*callUps;
            const MatchDate d = c.GetCallUpDate();
            std::printf("  called up by %d %s on week %d day %d\n", c.GetMyNationalTeamId(),
                        TeamName(c.GetMyNationalTeamId()).c_str(), d.week, (int)d.day);
        }
    }
    if (c.GetNewSPTest()) {
        h.AssignSPFromArray();
        std::printf("  new special skills:");
        for (int k = 0; k < CBecomeLegendPlayer::kSkills; ++k)
            if (h.m_newSP[k])
                std::printf(" %d", k);
        std::printf("\n");
        h.ClearNewSPArray();
    }
}

// Checks what must hold between any two days of the career.
bool HeroCareerInRange(CBecomeLegend& c)
{
    const CBecomeLegendPlayer& h = c.GetHero();
    const char* breach = nullptr;
    const std::vector<unsigned short> club = Squad((uint16_t)h.m_nClubTeam);
    if (std::count(club.begin(), club.end(), (unsigned short)CBecomeLegend::kHeroId) != 1)
        breach = "the hero is not once in his club";
    else if (club.size() > (size_t)DataBaseLayout::kRosterSlots)
        breach = "club squad size";
    else if (c.GetYearCount() < 1 || c.GetYearCount() > CBecomeLegend::kSeasonPlaces)
        breach = "season records";
    else if (CDataBase::GetPlayer(CBecomeLegend::kHeroId) != h.GetPlayerInfo())
        breach = "the database does not answer the hero";
    else if (h.m_bNationalPlayer) {
        const std::vector<unsigned short> nation = Squad(c.GetMyNationalTeamId());
        if (std::count(nation.begin(), nation.end(), (unsigned short)CBecomeLegend::kHeroId) != 1)
            breach = "the called-up hero is not once in his national team";
    }
    if (breach)
        std::fprintf(stderr, "out of range: %s (club %d, season records %d)\n", breach, h.m_nClubTeam,
                     c.GetYearCount());
    return breach == nullptr;
}

// Plays the one-player career season after season: every match day in
// order, the hero's matches simulated with the statistics step and the
// growth screen after each, the other rounds closed; each season ends with
// the clubs' and the hero's figures, the awards and a transfer window in
// which a club drawn by the seed may take him. With a save directory the
// career is saved and reloaded after every match day with a match and
// every season change.
int RunHeroCareer(SeasonData& data, const Options& opt)
{
    // The hero's derived abilities come from the team's ability arithmetic,
    // as in the game.
    CBecomeLegendPlayer::SetAbilityCalculator(&CTeam::CalculatePlayerAllAbility);
    data.store->EnterTournament(CL_BECOME_LEGEND);
    data.store->CreateTypeTournament(CL_BECOME_LEGEND);
    CBecomeLegend* c = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
    if (!c || data.store->GetBecomeLegend() != c) {
        std::fprintf(stderr, "the store makes no one-player career\n");
        return 2;
    }
    if (opt.team >= 0) {
        const int league = GetLeagueTypeFromeId((uint16_t)opt.team);
        if (league < CL_ENGLAND_LEAGUE || league > CL_JAPAN_LEAGUE) {
            std::fprintf(stderr, "team %d plays in no club league of a career\n", opt.team);
            return 2;
        }
    }
    if (!CreateHero(*data.store, *c, opt.team))
        return 1;
    c->SetTimeType(opt.length);
    const CBecomeLegendPlayer& h = c->GetHero();
    std::printf("career: hero, nation %d %s, position %#x, club %d %s, league %d, seed %u, %d seasons\n",
                (int)h.m_nNation, TeamName(h.m_nNation).c_str(), (unsigned)h.m_nPositions, h.m_nClubTeam,
                TeamName((uint16_t)h.m_nClubTeam).c_str(), c->GetLeagueCLType(), opt.seed, opt.seasons);
    if (!HeroCareerInRange(*c) || (!opt.saveDir.empty() && !SaveAndReloadHeroCareer(data, opt.saveDir)))
        return 1;
    enum { kDayLimit = 2 * CCalendar::kMatchDays, kTransferChance = 50 };
    int largest = 0;
    for (int season = 0; season < opt.seasons; ++season) {
        c = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
        std::printf("season %d: club %d %s, league %d, age %d, growth points %d\n", season + 1,
                    c->GetMyClubTeamId(), TeamName(c->GetMyClubTeamId()).c_str(), c->GetLeagueCLType(),
                    (int)c->GetHero().m_nAge, c->GetHero().m_nGrowthPoints);
        int userMatches = 0, callUps = 0, grown = 0;
        for (int step = 0;; ++step) {
            c = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
            if (step > kDayLimit) {
                std::fprintf(stderr, "the season did not reach its last day\n");
                return 1;
            }
            const bool match = c->HasMatch();
            if (match) {
                CMatchRuler* comp = dynamic_cast<CMatchRuler*>(c->GetCurTypeRuler());
                if (!comp) {
                    std::fprintf(stderr, "a match day without a component\n");
                    return 1;
                }
                if (c->HasMyMatch()) {
                    PlayHeroMatch(*comp, *c);
                    GrowHero(*data.store, *c, &callUps, &grown);
                    ++userMatches;
                } else {
                    c->GotoNextRound();
                }
            }
            const bool more = c->GoToNextMatchDay();
            if (!HeroCareerInRange(*c))
                return 1;
            if (match) {
                const int size = HeroRecordSize(*c);
                largest = std::max(largest, size);
                if (size > CTournament::GetRulerSlotCapacity(CL_BECOME_LEGEND)) {
                    std::fprintf(stderr, "the career's record is %d bytes, over its slot\n", size);
                    return 1;
                }
                if (!opt.saveDir.empty() && !SaveAndReloadHeroCareer(data, opt.saveDir))
                    return 1;
            }
            if (!more)
                break;
        }
        c = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
        CBecomeLegendPlayer& hero = c->GetHero();
        const int slotNow = c->GetCurYearSlot();
        const TeamSortItemEx y = c->GetYearRecrods(slotNow);
        const TeamSortItemEx n = c->GetYearRecrodsNational(slotNow);
        std::printf("  club: league place %d, %d won, %d drawn, %d lost, goals %u-%u, league cup round %d, champions "
                    "cup round %d\n",
                    c->GetLeagueRuler()->GetRankingRound(c->GetMyClubTeamId()), y.wins, y.draws, y.losses,
                    y.goalsFor, y.goalsAgainst, (int)(int8_t)y.leagueCupRound, (int)(int8_t)y.championRound);
        std::printf("  national team: %s, %d won, %d drawn, %d lost, cup round %d\n",
                    hero.m_bNationalPlayer ? "called up" : "not called up", n.wins, n.draws, n.losses,
                    (int)(int8_t)n.leagueCupRound);
        const BaLHeroStatistic* hs = c->GetYearHeroRecrodsClub(slotNow);
        const BaLHeroStatistic* hn = c->GetYearHeroRecrodsNational(slotNow);
        std::printf("  hero: %d matches in all; club %d apps, %d goals, %d assists, rating %d, man of the match %d; "
                    "national %d apps, %d goals, %d assists\n",
                    c->MatchTimeCount(), hs ? +hs->appearances : 0, hs ? +hs->goals : 0, hs ? +hs->assists : 0,
                    hs ? +hs->rating : 0, hs ? +hs->manOfMatch : 0, hn ? +hn->appearances : 0, hn ? +hn->goals : 0,
                    hn ? +hn->assists : 0);
        int total = 0;
        for (int i = 0; i < CBecomeLegendPlayer::kAbilities; ++i)
            total += hero.m_abilities[i];
        std::printf("  growth: %d ability points bought, ability sum %d, %d growth points left; call-ups %d; user's "
                    "matches %d; record largest %d bytes of %d\n",
                    grown, total, hero.m_nGrowthPoints, callUps, userMatches, largest,
                    CTournament::GetRulerSlotCapacity(CL_BECOME_LEGEND));
        std::printf("  awards:");
        const std::vector<SeasonResultInfo> awards = c->GetResultInfos();
        for (const SeasonResultInfo& a : awards)
            std::printf(" kind %d type %d team %u player %u;", a.kind, a.competition, (unsigned)a.teamId,
                        (unsigned)a.playerId);
        std::printf("%s\n", awards.empty() ? " none" : "");
        // The season's best eleven, built anew from the league's ratings (a
        // reload rebuilds it too, so both runs print the same).
        c->GenBest11();
        const std::vector<Best11Info>& eleven = c->GetBest11();
        int heroIn = 0, placed = 0;
        for (const Best11Info& b : eleven) {
            heroIn += b.playerId == CBecomeLegend::kHeroId;
            placed += b.playerId >= 0 && b.playerId != 0xFFFF;
        }
        std::printf("  best eleven: %d placed, hero %s\n", placed, heroIn ? "in" : "not in");

        // The transfer window: a club of any career league may want him.
        c->m_nWindowClub = hero.m_nClubTeam;
        if (Math::Random(99) < kTransferChance) {
            const std::vector<uint16_t> clubs = LeagueClubs(Math::Random(CL_ENGLAND_LEAGUE, CL_JAPAN_LEAGUE));
            const uint16_t to = clubs[(size_t)Math::Random((int)clubs.size() - 1)];
            const int from = hero.m_nClubTeam;
            const int clubGrade = c->TransCheckTeam(to), heroGrade = c->TransCheckPlayer();
            c->DoTransfer(to);
            if (hero.m_bTransferAccepted && to != from)
                if (const int starter = data.store->BaLHeroJoinMainLineup(false))
                    hero.m_nClubSlot = (uint8_t)starter;
            std::printf("  offer: %d %s (grade %d, hero grade %d): %s\n", to, TeamName(to).c_str(), clubGrade,
                        heroGrade,
                        !hero.m_bTransferAccepted ? "refused" : to == from ? "stays" : "moves");
        } else {
            std::printf("  offer: none\n");
        }
        if (!HeroCareerInRange(*c))
            return 1;
        c->InitNextYear();
        if (!HeroCareerInRange(*c))
            return 1;
        if (!opt.saveDir.empty() && !SaveAndReloadHeroCareer(data, opt.saveDir))
            return 1;
    }
    c = dynamic_cast<CBecomeLegend*>(CTournament::GetCurTournament());
    std::printf("career end: season %d, club %d %s, %d matches, %s\n", c->GetSeasonIndex() + 1, c->GetMyClubTeamId(),
                TeamName(c->GetMyClubTeamId()).c_str(), c->MatchTimeCount(),
                c->GetHero().m_bNationalPlayer ? "international" : "never called up");
    data.store->ExitTournament();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options opt;
    if (!ParseArgs(argc, argv, &opt))
        return 2;
    long typeNumber = -1;
    const bool friendly = opt.type == "friendly";
    if (opt.career.empty() && !friendly && !(opt.type == "27" && ParseInt(opt.type.c_str(), CL_LEAGUE_CUP, CL_LEAGUE_CUP, &typeNumber)) &&
        !ParseInt(opt.type.c_str(), 0, CL_TYPE_COUNT - 1, &typeNumber)) {
        std::fprintf(stderr, "unknown competition type \"%s\"\n%s", opt.type.c_str(), kUsage);
        return 2;
    }
    if (!opt.saveDir.empty()) {
        struct stat st;
        if (::stat(opt.saveDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            std::fprintf(stderr, "--save: %s is not a directory\n", opt.saveDir.c_str());
            return 2;
        }
    }

    SeasonData data;
    data.Open();
    int status = 0;
    if (!data.loaded) {
        std::fprintf(stderr, "no team database under %s (set TOLVANE_DATA_DIR)\n", g_moudlePath);
        status = 2;
    } else if (!(opt.career == "hero" && opt.team < 0) && Squad((uint16_t)opt.team).size() < (size_t)kMinSquad) {
        std::fprintf(stderr, "team %d has no squad of %d players\n", opt.team, (int)kMinSquad);
        status = 2;
    }

    if (status == 0 && opt.career == "hero") {
        Math::SeedRandom(opt.seed);
        return RunHeroCareer(data, opt);
    }
    if (status == 0 && !opt.career.empty()) {
        Math::SeedRandom(opt.seed);
        return RunCareer(data, opt);
    }

    std::unique_ptr<CMatchRuler> ruler;
    if (status == 0) {
        Math::SeedRandom(opt.seed);
        if (friendly) {
            std::unique_ptr<IMatchRuler> r = RulerFactory::CreateFriendlyRuler();
            ruler.reset(static_cast<CMatchRuler*>(r.release()));
            std::vector<uint16_t> teams = FriendlyTeams((uint16_t)opt.team);
            ruler->InitTeams(teams, (uint16_t)opt.team, -1);
            ruler->SetTimeType(opt.length);
        } else if (typeNumber == CL_LEAGUE_CUP) {
            ruler = std::make_unique<CLeagueCupRuler>();
            std::vector<uint16_t> clubs = LeagueCupClubs((uint16_t)opt.team);
            ruler->InitTeams(clubs, (uint16_t)opt.team, CL_LEAGUE_CUP);
            ruler->SetTimeType(opt.length);
        } else {
            data.store->EnterTournament((int)typeNumber);
            data.store->CreateTypeTournament((int)typeNumber);
            const bool hasRuler = CTournament::GetCurTournament() != nullptr;
            data.store->ExitTournament();
            // The store owns its ruler; the runner plays its own of the same
            // type, which picks its teams itself.
            std::unique_ptr<IMatchRuler> r = hasRuler ? RulerFactory::CreateTypeRuler((int)typeNumber) : nullptr;
            if (CMatchRuler* base = dynamic_cast<CMatchRuler*>(r.get())) {
                r.release();
                ruler.reset(base);
                if (CLeagueRuler* league = dynamic_cast<CLeagueRuler*>(base))
                    StartLeague(*league, (uint16_t)opt.team, (int)typeNumber);
                else
                    ruler->InitTeams((uint16_t)opt.team, (int)typeNumber);
                ruler->SetTimeType(opt.length);
            } else {
                std::fprintf(stderr, "competition type %ld has no %s\n", typeNumber,
                             typeNumber == CL_MASTER_LEAGUE ? "single season: play it with --career manager"
                                                            : "ruler yet");
                status = 2;
            }
        }
    }

    // A team the competition does not hold is refused: a club league takes
    // its own clubs, the league of national teams and the online league
    // theirs, every other competition the teams it drew.
    if (status == 0 && !friendly) {
        const uint16_t team = (uint16_t)opt.team;
        bool in = true;
        if (typeNumber >= CL_ENGLAND_LEAGUE && typeNumber <= CL_JAPAN_LEAGUE)
            in = GetLeagueTypeFromeId(team) == typeNumber;
        else if (typeNumber == CL_NATIONAL_LEAGUE)
            in = team < CMasterLeague::kFirstClub;
        else if (typeNumber == CL_ONLINE_LEAGUE || typeNumber == CL_LEAGUE_CUP)
            in = team >= CMasterLeague::kFirstClub;
        // The online league has no table; every other competition lists
        // its teams in it.
        if (in && typeNumber != CL_ONLINE_LEAGUE) {
            bool listed = false;
            for (const TeamSortItem& t : ruler->GetTeamSorted())
                listed = listed || t.teamId == team;
            in = listed;
        }
        if (!in) {
            std::fprintf(stderr, "team %d %s does not play in competition type %ld\n", opt.team,
                         TeamName(team).c_str(), typeNumber);
            status = 2;
        }
    }

    std::vector<MatchResult> userResults;
    const std::string resumePath = opt.saveDir.empty() ? "" : ResumePath(opt.saveDir, friendly, (int)typeNumber);
    if (status == 0 && !opt.saveDir.empty()) {
        RemoveStaleTemporaries(opt.saveDir);
        int rounds = 0;
        if (ReadResume(resumePath, SeasonKey(opt), friendly, (int)typeNumber, &ruler, &rounds)) {
            // The user's matches of the rounds played before the stop, as
            // the ruler keeps them, so that the season's summary counts them.
            for (int r = 0; r < rounds && r < (int)ruler->GetTotalRound(); ++r)
                for (const MatchResult& m : ruler->GetRoundMatchResults(r))
                    if (m.m_nTeamID[0] == opt.team || m.m_nTeamID[1] == opt.team)
                        userResults.push_back(m);
            std::printf("season: %s, team %d %s, seed %u%s, resumed after round %d from %s\n",
                        friendly ? "friendly" : opt.type.c_str(), opt.team, TeamName((uint16_t)opt.team).c_str(),
                        opt.seed, opt.play ? ", matches played by the engine" : "", rounds, resumePath.c_str());
        } else
            std::remove(resumePath.c_str());
    }
    const bool resumed = status == 0 && !resumePath.empty() && ::access(resumePath.c_str(), F_OK) == 0;
    if (status == 0 && !resumed) {
        std::printf("season: %s, team %d %s, seed %u%s\n", friendly ? "friendly" : opt.type.c_str(), opt.team,
                    TeamName((uint16_t)opt.team).c_str(), opt.seed, opt.play ? ", matches played by the engine" : "");
        std::printf("teams:");
        for (const TeamSortItem& t : ruler->GetTeamSorted())
            std::printf(" %u", (unsigned)t.teamId);
        std::printf("\n");
    }
    if (status == 0) {
        while (status == 0 && ruler->GetCurRound() < ruler->GetTotalRound()) {
            const int round = ruler->GetCurRound();
            bool ok = true;
            if (ruler->HasMatch()) {
                ok = opt.play ? PlayEngineMatch(*ruler, data, opt.check) : PlaySimulatedMatch(*ruler, opt.check);
                userResults.push_back(g_lastUserMatch);
            } else {
                ruler->GotoNextRound();
            }
            if (!ok) {
                status = 1;
                break;
            }
            if (typeNumber == CL_ONLINE_LEAGUE && !userResults.empty()) {
                // The online league starts its next cycle after the last
                // round: the match is told from what was reported.
                const MatchResult& u = userResults.back();
                std::printf("round %d of %d:\n  * %s %s %s\n", round + 1, (int)ruler->GetTotalRound(),
                            TeamName(u.m_nTeamID[0]).c_str(), Score(u).c_str(), TeamName(u.m_nTeamID[1]).c_str());
            } else {
                std::fputs(DescribeRound(*ruler, round).c_str(), stdout);
            }
            if (!opt.saveDir.empty() && !SaveAndReload(ruler, opt.saveDir, friendly, (int)typeNumber)) {
                status = 1;
                break;
            }
            if (!resumePath.empty() &&
                !WriteResume(resumePath, SeasonKey(opt), ruler->GetCurRound(), *ruler,
                             1 << 20)) {
                std::fprintf(stderr, "save: cannot write %s: %s\n", resumePath.c_str(), std::strerror(errno));
                status = 1;
                break;
            }
            std::fputs(DescribeState(*ruler).c_str(), stdout);
        }
    }

    if (status == 0) {
        const int rank = ruler->GetTeamRanking((uint16_t)opt.team);
        const TeamSortItem* mine = ruler->GetMyTeamItem();
        if (ruler->GetTeamSorted().empty())
            std::printf("final standing: %s, no table", TeamName((uint16_t)opt.team).c_str());
        else
            std::printf("final standing: %s, position %d of %d (points %d)", TeamName((uint16_t)opt.team).c_str(),
                        rank + 1, (int)ruler->GetTeamSorted().size(), mine->points);
        int w = 0, d = 0, l = 0, gf = 0, ga = 0;
        for (const MatchResult& m : userResults) {
            const int side = m.m_nTeamID[0] == opt.team ? 0 : 1;
            const int f = m.m_nGoals[side], a = m.m_nGoals[1 - side];
            gf += f;
            ga += a;
            (f > a ? w : f == a ? d : l)++;
        }
        std::printf("; user's matches: %d won, %d drawn, %d lost, goals %d-%d\n", w, d, l, gf, ga);
        // The competition's winner: the final's where the last round is one
        // match, else the top of the table. A friendly series has none.
        if (typeNumber == CL_ONLINE_LEAGUE) {
            // An endless run of matches: no table, no final, no winner.
            std::printf("winner: none (the online league has no end)\n");
        } else if (!friendly) {
            const std::vector<MatchResult>& last = ruler->GetRoundMatchResults(ruler->GetTotalRound() - 1);
            uint16_t winner = 0xFFFF;
            if (last.size() == 1) {
                const MatchResult& f = last[0];
                if (f.m_nGoals[0] != f.m_nGoals[1]) {
                    winner = f.m_nTeamID[f.m_nGoals[0] > f.m_nGoals[1] ? 0 : 1];
                } else if (f.m_nTeamID[0] == opt.team || f.m_nTeamID[1] == opt.team) {
                    // A final the user drew: the ruler's own rule says who won.
                    const int mine = f.m_nTeamID[0] == opt.team ? 0 : 1;
                    winner = f.m_nTeamID[ruler->IsWin() ? mine : 1 - mine];
                }
            } else if (!ruler->GetTeamSorted().empty()) {
                winner = ruler->GetTeamSorted()[0].teamId;
            }
            if (winner == 0xFFFF)
                std::printf("winner: none\n");
            else
                std::printf("winner: %u %s\n", (unsigned)winner, TeamName(winner).c_str());
        }
        // The user's team's scorers and assisting players.
        std::printf("user's scorers:");
        int named = 0, keepers = 0;
        for (const PlayerGoalAssist& p : ruler->GetTeamPlayerInfo((uint16_t)opt.team))
            if (p.goals || p.assists) {
                std::printf(" %u %s %u/%u%s;", (unsigned)p.playerId, PlayerName(p.playerId).c_str(), (unsigned)p.goals,
                            (unsigned)p.assists, IsKeeper(p.playerId) ? " (keeper)" : "");
                named += p.goals;
                keepers += IsKeeper(p.playerId) ? p.goals : 0;
            }
        const auto own = g_ownGoalsFor.find((uint16_t)opt.team);
        std::printf("%s\n  %d goals named, %d of them a keeper's; %d own goals by the opponents\n", named ? "" : " none",
                    named, keepers, own == g_ownGoalsFor.end() ? 0 : own->second);
        // The whole competition's cards over its matches played.
        int matches = 0, yellows = 0, reds = 0;
        for (int k = 0; k < ruler->GetTotalRound(); ++k)
            for (const MatchResult& m : ruler->GetRoundMatchResults(k))
                matches += m.m_nGoals[0] != 0xFFFF && m.m_nGoals[1] != 0xFFFF;
        for (const PlayerGoalAssist& p : ruler->GetPlayerList()) {
            yellows += p.yellowTotal;
            reds += p.redTotal;
        }
        std::printf("cards: %d yellow, %d red in %d matches\n", yellows, reds, matches);
        std::printf("awards:");
        const std::vector<SeasonResultInfo> awards = ruler->GetResultInfos();
        for (const SeasonResultInfo& a : awards) {
            const char* what = a.kind == 21 ? "top scorer" : a.kind == 22 ? "top assists" : a.kind == 23 ? "best player" : "title";
            std::printf(" %s", what);
            if (a.playerId != 0xFFFF)
                std::printf(" %u %s", (unsigned)a.playerId, PlayerName(a.playerId).c_str());
            std::printf(";");
        }
        if (awards.empty())
            std::printf(" none");
        std::printf("\n");
    }
    if (status == 0 && !resumePath.empty())
        std::remove(resumePath.c_str());
    ruler.reset();
    return status;
}
