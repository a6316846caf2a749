// Scenario "restarts": a computer-against-computer match in which the
// scenario stops play on purpose, one stoppage after another from a table
// (the ball over each line, a foul outside and inside the area, an offside,
// a goal), and watches the match restart from it: the referee's decision,
// the restart's placement, the taker's kick and open play again. After the
// table a drawn cup match is brought to the end of its second half and its
// penalty shoot-out is played to the winner.
//   tolvane_match --scenario restarts [--seed N] [--summary]
// One line per stoppage: what was staged, the match states it went through,
// the restart reached and when play resumed; then the shoot-out's kicks and
// result. The "result:" lines at the end say for each stoppage whether its
// restart was reached and play resumed.
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCmd_Foul.h"
#include "src/game/ai/states/PlayerState_Foul.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/MatchView.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kOpenPlayFrames = 3600,     // two minutes to reach open play after the walk-out
    kRestartFrames = 2700,      // 90 s for a stoppage to be restarted
    kShootOutFrames = 27000,    // 15 minutes for the end of the half and the shoot-out
    kGoalLineX = 135168,
    kTouchLineZ = 86016,
};

// How a stoppage is made.
enum StoppageKind {
    STOP_TOUCH_LINE,       // side 0 plays the ball over the touch line
    STOP_GOAL_LINE_ATTACK, // side 0 plays it over side 1's goal line
    STOP_GOAL_LINE_DEFEND, // side 1 plays it over its own goal line
    STOP_FOUL_OUTSIDE,     // side 1 fouls side 0's forward outside the area
    STOP_FOUL_INSIDE,      // ... inside side 1's penalty area
    STOP_OFFSIDE,          // side 0's forward receives a pass beyond side 1's last defender
    STOP_GOAL,             // side 0 shoots into the empty goal
};

struct Stoppage {
    const char* what;
    StoppageKind kind;
    int restart;  // the match state the stoppage should lead to
};

const Stoppage kStoppages[] = {
    {"ball over the touch line", STOP_TOUCH_LINE, MATCH_STATE_THROW_IN},
    {"ball over the goal line by the attack", STOP_GOAL_LINE_ATTACK, MATCH_STATE_GOAL_KICK},
    {"ball over the goal line by the defence", STOP_GOAL_LINE_DEFEND, MATCH_STATE_CORNER},
    {"foul outside the area", STOP_FOUL_OUTSIDE, MATCH_STATE_FOUL_FREE_KICK},
    {"foul inside the area", STOP_FOUL_INSIDE, MATCH_STATE_PENALTY},
    {"offside", STOP_OFFSIDE, MATCH_STATE_OFFSIDE_FREE_KICK},
    {"goal", STOP_GOAL, MATCH_STATE_GOAL},  // the kick-off after a goal is staged in the goal state
};

const char* StateName(int s)
{
    static const char* const kNames[] = {
        "none",     "open play",   "goal (kick-off)", "kick-off",      "throw-in", "goal kick",      "corner",
        "offside free kick", "foul free kick", "penalty", "half end", "card", "injury", "break",
        "highlights", "walk-out",  "16",        "coach",         "decision", "walk back",      "substitution"};
    return s >= 0 && s < (int)(sizeof kNames / sizeof kNames[0]) ? kNames[s] : "?";
}

class CRestartScenario {
public:
    CRestartScenario(FILE* out, bool summary, CAIManager* ai) : m_out(out), m_summary(summary), m_ai(ai)
    {
        m_tm = ai->GetTeamManager();
        m_ball = ai->GetFootBall();
        m_share = m_tm->GetShareStatus();
    }

    // Runs frames until open play (the walk-out and the first kick-off);
    // false when it never came.
    bool ReachOpenPlay()
    {
        for (int f = 0; f < kOpenPlayFrames; ++f) {
            Step();
            if (m_share->m_eMatchState == MATCH_STATE_NORMAL) {
                std::fprintf(m_out, "open play after %.1f s (walk-out and kick-off)\n", m_frame * kFrameMs / 1000.0);
                return true;
            }
        }
        std::fprintf(m_out, "open play never came: match state %d (%s), placement %d after %.1f s\n",
                     (int)m_share->m_eMatchState, StateName(m_share->m_eMatchState),
                     (int)m_share->m_ePlacementState, m_frame * kFrameMs / 1000.0);
        return false;
    }

    // Stages stoppage n and follows it until play resumes. True when the
    // expected restart was reached and open play came back after its kick.
    bool Play(int n, const Stoppage& st)
    {
        if (m_share->m_eMatchState != MATCH_STATE_NORMAL)
            m_tm->SetMatchState(MATCH_STATE_NORMAL, nullptr, 0, 0);
        const int start = m_frame;
        Stage(st.kind);
        std::vector<int> path;
        path.push_back(m_share->m_eMatchState);
        bool reached = m_share->m_eMatchState == st.restart;
        bool resumed = false;
        int restartSide = reached && m_share->m_pAwardedTeam ? m_share->m_pAwardedTeam->m_iTeamIndex : -1;
        for (int f = 0; f < kRestartFrames; ++f) {
            Step();
            const int ms = m_share->m_eMatchState;
            if (ms != path.back()) {
                path.push_back(ms);
                if (ms == st.restart && !reached) {
                    reached = true;
                    restartSide = m_share->m_pAwardedTeam ? m_share->m_pAwardedTeam->m_iTeamIndex : -1;
                }
            }
            if (reached && ms == MATCH_STATE_NORMAL) {
                resumed = true;
                break;
            }
        }
        std::string route;
        for (size_t i = 0; i < path.size(); ++i) {
            route += i ? " -> " : "";
            route += StateName(path[i]);
        }
        std::fprintf(m_out, "stoppage %d: %s: %s; %s%s", n, st.what, route.c_str(),
                     reached ? "restart " : "restart not reached (wanted ", StateName(st.restart));
        if (reached)
            std::fprintf(m_out, " for side %d", restartSide);
        else
            std::fprintf(m_out, ")");
        if (resumed)
            std::fprintf(m_out, ", play resumed after %.1f s\n", (m_frame - start) * kFrameMs / 1000.0);
        else
            std::fprintf(m_out, ", play not resumed within %d s\n", kRestartFrames * kFrameMs / 1000);
        return reached && resumed;
    }

    // A drawn cup match at the end of its second half: the whistle, then the
    // shoot-out kick by kick until the match is over.
    bool ShootOut()
    {
        if (m_share->m_eMatchState != MATCH_STATE_NORMAL)
            m_tm->SetMatchState(MATCH_STATE_NORMAL, nullptr, 0, 0);
        _TeamShareStatus& s = m_tm->m_ShareStatus;
        CTeam* home = m_tm->GetTeam(0);
        CTeam* away = m_tm->GetTeam(1);
        away->m_iGoals = home->m_iGoals;
        s.m_bShootOutRule = 1;
        if (_NewMatchInfo* info = m_ai->GetDevice()->GetMatchInfo())
            info->m_nExtraTimeRule = 0;
        if (s.m_nPeriod < MATCH_PERIOD_SECOND_HALF) {
            // The second half as the break after the first would start it.
            s.m_uMatchTime = 45u * 12000u;
            m_tm->SetMatchState(MATCH_STATE_HALF_END, nullptr, -1, -1);
            m_tm->EnterHalfTime();
        }
        int f = 0;
        for (; f < kShootOutFrames && s.m_nPeriod != MATCH_PERIOD_SHOOT_OUT; ++f) {
            // The last seconds of the second half.
            if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && s.m_uMatchTime < 90u * 12000u - 2000u)
                s.m_uMatchTime = 90u * 12000u - 2000u;
            Step();
            StepMatchBreak(m_tm, false);
        }
        if (s.m_nPeriod != MATCH_PERIOD_SHOOT_OUT) {
            std::fprintf(m_out, "shoot-out: never started (period %d, match state %d)\n", (int)s.m_nPeriod,
                         (int)s.m_eMatchState);
            return false;
        }
        std::fprintf(m_out, "shoot-out: starts at %d-%d\n", home->m_iGoals, away->m_iGoals);
        const int start0 = home->m_iGoals, start1 = away->m_iGoals;
        // Each kick is told once its result is in the results ring (the
        // next kick staged, or the end).
        int told = 0;
        auto tell = [&](int upTo) {
            for (; told < upTo; ++told) {
                const int result = s.m_nShootOutResults[told % _TeamShareStatus::kShootOutRing];
                if (!m_summary)
                    std::fprintf(m_out, "  kick %d: side %d, %s\n", told + 1, told % 2,
                                 result == 1 ? "scored" : "missed");
            }
        };
        bool over = false;
        for (; f < kShootOutFrames && !over; ++f) {
            Step();
            tell(s.m_nShootOutKicks);
            if (s.m_eMatchState == MATCH_STATE_BETWEEN_PERIODS || s.m_eMatchState == MATCH_STATE_HALF_TIME_REPLAY)
                over = m_tm->CanEndMatch() != 0;
        }
        const int kicks = s.m_nShootOutKicks + 1;
        const int g0 = home->m_iGoals - start0;
        const int g1 = away->m_iGoals - start1;
        if (!over) {
            std::fprintf(m_out, "shoot-out: not decided within %d s (kicks %d, goals %d-%d)\n",
                         kShootOutFrames * kFrameMs / 1000, kicks, g0, g1);
            return false;
        }
        tell(kicks);
        std::fprintf(m_out, "shoot-out: decided after %d kicks, %d-%d, side %d wins\n", kicks, g0, g1,
                     g0 > g1 ? 0 : 1);
        return g0 != g1;
    }

private:
    void Step()
    {
        // Logic frames without the instant replays: a replay's end puts the
        // ball and the players back where they stood when it began, which
        // would undo the stoppages this scenario scripts.
        m_ai->Update(0);
        ++m_frame;
    }

    CTeam* Team(int side) { return m_tm->GetTeam(side); }

    // x of a point written for side 0's attack, in world units.
    int AttackX(int x) { return Team(0)->ConvertPos(x); }

    void Place(CPlayer* p, int x, int z)
    {
        if (p)
            p->SetPosition(M3DXVector3(x, 0, z));
    }

    // The outfield players but the kicker to the attacking side's own half,
    // spread across it, so that nobody reaches the staged ball before it
    // leaves the pitch: the stoppage is then the one staged, wherever the
    // teams' blocks stand. The keepers stay in their goals.
    void ClearTheWay(const CPlayer* kicker)
    {
        for (int side = 0; side < 2; ++side)
            for (int i = 1; i < CTeam::kFieldPlayers; ++i) {
                CPlayer* p = Team(side)->GetPlayer(i);
                if (p && p != kicker)
                    Place(p, AttackX(-40000 - 4000 * side), -60000 + 6000 * i);
            }
    }

    // The ball at the kicker's feet, owned by him, then kicked toward (tx, tz).
    void Kick(CPlayer* kicker, FOOTBALLSTATE kind, int tx, int tz, int power)
    {
        if (CPlayer* holder = m_ball->GetCapture())
            holder->LoseBall();
        if (CPlayer* owner = m_share->m_pBallOwner)
            owner->LoseBall();
        const M3DXVector3 at = kicker->m_Move.m_vPos;
        m_ball->ResetStatus();
        m_ball->PutDownFootball(at.x, at.z);
        _TeamShareStatus& s = m_tm->m_ShareStatus;
        s.m_pBallOwner = kicker;
        s.m_pLastBallOwner = kicker;
        s.m_pLastKicker = kicker;
        m_ball->m_nKickerFacing =
            (16384 + (int)(std::atan2((double)(tz - at.z), (double)(tx - at.x)) * 65536.0 / 6.283185307)) & 0xFFFF;
        if (kind == FOOTBALL_STATE_SHOOT)
            m_ball->SetBallOutTo(kind, tx, tz, power, 0, 0, 0);
        else
            m_ball->SetBallOutTo(kind, tx, tz);
        s.m_pBallOwner = nullptr;
    }

    void Stage(StoppageKind kind)
    {
        CPlayer* forward = Team(0)->GetPlayer(10);
        CPlayer* mid = Team(0)->GetPlayer(8);
        CPlayer* defender = Team(1)->GetPlayer(3);
        CPlayer* keeper = Team(1)->GetPlayer(0);
        switch (kind) {
        case STOP_TOUCH_LINE:
            Place(mid, AttackX(10000), kTouchLineZ - 9000);
            Kick(mid, FOOTBALL_STATE_PASS, AttackX(20000), kTouchLineZ + 30000, 0);
            break;
        case STOP_GOAL_LINE_ATTACK:
            ClearTheWay(forward);
            Place(forward, AttackX(118000), 40000);
            Kick(forward, FOOTBALL_STATE_PASS, AttackX(kGoalLineX + 30000), 50000, 0);
            break;
        case STOP_GOAL_LINE_DEFEND:
            ClearTheWay(defender);
            // Two metres from the line: a defender's pass from a standstill
            // comes off slowly, and from ten metres out the ball could stop
            // short of the line and its kicker take it again.
            Place(defender, AttackX(132000), -30000);
            Kick(defender, FOOTBALL_STATE_PASS, AttackX(kGoalLineX + 30000), -45000, 0);
            break;
        case STOP_FOUL_OUTSIDE:
        case STOP_FOUL_INSIDE: {
            const int x = AttackX(kind == STOP_FOUL_OUTSIDE ? 60000 : 116000);
            Place(forward, x, 6000);
            Place(defender, x - Team(0)->ConvertPos(600), 6400);
            if (CPlayer* holder = m_ball->GetCapture())
                holder->LoseBall();
            m_ball->ResetStatus();
            m_ball->PutDownFootball(x, 6000);
            forward->GetBall(false);
            // The referee sees the defender bring the forward down.
            _CmdParam_Foul rec;
            rec.m_pOther = defender;
            rec.m_bReactionGiven = 1;
            rec.m_nReaction = FOOLACTION_STUMBLE;
            forward->SetCommand(PLAYER_COMMAND_FOUL, &rec);
            defender->DoFoul(FOUL_TYPE_ORDINARY, forward);
            break;
        }
        case STOP_OFFSIDE: {
            // Side 1's outfield players deep in their half, side 0's forward
            // well beyond them, the pass played to him from midfield through
            // a gap in their line (a player on its path would stop it).
            for (int i = 1; i < CTeam::kFieldPlayers; ++i)
                Place(Team(1)->GetPlayer(i), AttackX(70000), i <= 5 ? -8000 * (6 - i) : 8000 * (i - 5));
            Place(forward, AttackX(100000), 0);
            Place(mid, AttackX(40000), 0);
            if (CPlayer* holder = m_ball->GetCapture())
                holder->LoseBall();
            m_ball->ResetStatus();
            m_ball->PutDownFootball(mid->m_Move.m_vPos.x, 0);
            m_tm->m_ShareStatus.m_pBallOwner = mid;
            m_tm->FindAllOffsidePlayer(Team(0));
            Kick(mid, FOOTBALL_STATE_PASS, AttackX(98000), 0, 0);
            break;
        }
        case STOP_GOAL:
            Place(keeper, AttackX(kGoalLineX - 2000), 60000);
            Place(forward, AttackX(118000), 0);
            Kick(forward, FOOTBALL_STATE_SHOOT, AttackX(kGoalLineX), 0, 60);
            break;
        }
    }

    FILE* m_out;
    bool m_summary;
    CAIManager* m_ai;
    CTeamManager* m_tm = nullptr;
    CFootBall* m_ball = nullptr;
    const _TeamShareStatus* m_share = nullptr;
    int m_frame = 0;
};

int RunRestarts(int argc, char** argv, FILE* out)
{
    long seed = 1;
    bool summary = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtol(argv[++i], nullptr, 10);
        else if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
    }
    CScenarioMatch match((uint32_t)seed, kFrameMs);
    std::fprintf(out, "restarts scenario: seed %ld; %d scripted stoppages, then a drawn cup match's shoot-out%s%s\n",
                 seed, (int)(sizeof kStoppages / sizeof kStoppages[0]),
                 match.HasMainArchive() && match.HasDatabase() ? "" : " (sample data missing)",
                 match.HasKeyFrames() ? "" : " (no key frames: no kick can be played)");

    CRestartScenario sc(out, summary, match.AI());
    std::vector<bool> results;
    if (!sc.ReachOpenPlay())
        std::fprintf(out, "note: the stoppages start from a forced open play\n");
    int n = 0;
    for (const Stoppage& st : kStoppages)
        results.push_back(sc.Play(++n, st));
    const bool shootOut = sc.ShootOut();
    n = 0;
    for (const Stoppage& st : kStoppages) {
        std::fprintf(out, "result: %s -> %s: %s\n", st.what, StateName(st.restart), results[n] ? "yes" : "no");
        ++n;
    }
    std::fprintf(out, "result: shoot-out decided: %s\n", shootOut ? "yes" : "no");
    return 0;
}

MatchScenarioRegistrar reg("restarts", "scripted stoppages of every kind and a shoot-out, each restarted", RunRestarts);

}  // namespace
