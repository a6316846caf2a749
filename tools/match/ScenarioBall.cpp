// Scenario "ball-test": kicks the ball from a table of positions, kinds,
// powers and directions and prints what each kick does: its flight (time
// to the goal line, highest point) and where it ends (goal, post, bar, out
// for a corner, goal kick or throw-in, or at rest on the pitch). Home
// attacks +x; the kicker is a home forward with good abilities.
// Passes, long passes and crosses also print where they meet their aim:
// they are played to arrive there at a pace a team-mate can take (a pass at
// about 8-11 m/s), not to die there, so they roll on well beyond it.
//   tolvane_match --ball-test
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/system/VarsManager.h"
#include "tools/match/Scenario.h"

namespace {

// Each table row is played as an isolated experiment on one shared AI manager and ball.
// RunBallTest resets the match state, places ball and kicker, and calls SetBallOutTo, which fills
// the trajectory that the peak and aim figures are read from. It then steps UpdateBallInfo frame
// by frame while a ScenarioOutlet, fresh for each row, catches the ball's callbacks. The loop and
// the outlet share the frame counter and the text buffers: the loop writes the frame before each
// update, and a filled end text stops the loop.
const int kFrameMs = 33;
const int kMaxFrames = 600;  // 20 s of play per kick

// Records what the ball reports and stops open play the way the team
// manager does.
class ScenarioOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall& ball, int sound) override
    {
        // Only the first contact is kept: a filled buffer blocks later ones, so a ball that goes
        // from post to bar reports the post.
        if (sound == CFootBall::SFX_HIT_GOALPOST && !woodwork[0]) {
            // The rebuilt path starts where the ball met the frame.
            const M3DXVector3& p = ball.m_Trajectory[0];
            const M3DXVector3& q = ball.m_Status.m_PrevPosition;
            // The bar is told from a post by the position before the contact: at least 6000 high,
            // a little under the bar's 6400, and no further sideways than the inner edge of the
            // post band.
            const bool bar = q.y >= 6000 && std::abs(q.z) <= CFootBall::kPostBandMin;
            std::snprintf(woodwork, sizeof woodwork, "%s at %.2f s (rebounds from x %d, height %d, z %d)",
                          bar ? "hits the bar" : "hits the post",
                          frame * kFrameMs / 1000.0, p.x, p.y, p.z);
        }
    }
    void PlayStream(CFootBall&, int) override {}
    // The mask keeps the index within the four counters. The report reads 0 as roof, 1 as back and
    // adds 2 and 3 together as sides.
    void NetHit(CFootBall&, int, int panel, int, int, int) override { ++nets[panel & 3]; }
    void SetMatchState(CFootBall& ball, int state, CTeam*, int x, int z) override
    {
        CTeamManager* tm = ball.m_pTeamManager;
        tm->m_ShareStatus.m_eMatchState = state;
        // A decision state only announces a stop; the real outcome waits in the pending decision,
        // so that is what gets named. A result of open play gives no text and lets the kick run
        // on.
        int next = state == MATCH_STATE_DECISION ? tm->m_PendingDecision.m_eNextState : state;
        const char* what = next == MATCH_STATE_GOAL         ? "GOAL"
                           : next == MATCH_STATE_THROW_IN   ? "out: throw-in"
                           : next == MATCH_STATE_GOAL_KICK  ? "out: goal kick"
                           : next == MATCH_STATE_CORNER     ? "out: corner"
                           : next == MATCH_STATE_NORMAL     ? nullptr
                                                            : "stoppage";
        if (what && !ended[0])
            std::snprintf(ended, sizeof ended, "%s at %.2f s (restart x %d, z %d)", what,
                          frame * kFrameMs / 1000.0, x, z);
    }
    int frame = 0;
    // An empty first character in either buffer means that nothing has happened yet, and the loop
    // tests it that way.
    char woodwork[128] = {};
    char ended[128] = {};
    int nets[4] = {};
};

struct Kick {
    const char* what;
    int x, y, z;           // ball
    FOOTBALLSTATE kind;
    // For every kind, a and b are the x and z aimed at, since the kicker's facing and the aim
    // report use them so. Deflections ignore f.
    int a, b, c, d, e, f;  // SetBallOutTo arguments
    int kickerTeam;        // 0 home, 1 away
};

// Distances follow from the goal line at 135168 and 2560 units a metre: the 30 m shot starts at
// 135168 - 30 * 2560 = 58368.
const Kick kKicks[] = {
    {"30 m shot, centre", 58368, 0, 0, FOOTBALL_STATE_SHOOT, 135168, 0, 40, 0, 0, 0, 0},
    {"20 m shot, far corner", 84000, 0, 12000, FOOTBALL_STATE_SHOOT, 135168, -7000, 50, 0, 0, 0, 0},
    {"penalty, low left", 104000, 0, 0, FOOTBALL_STATE_SHOOT, 135168, 4000, 20, 0, 0, 0, 0},
    {"25 m shot, full power", 71168, 0, 0, FOOTBALL_STATE_SHOOT, 135168, 0, 100, 0, 0, 0, 0},
    {"25 m shot, wide", 71168, 0, 5000, FOOTBALL_STATE_SHOOT, 135168, 22000, 40, 0, 0, 0, 0},
    {"rebound along the post line", 115000, 0, 10000, FOOTBALL_STATE_REFLECT, 150000, 10000, 1500, 0, 0, 0, 0},
    {"rebound at the bar", 129000, 6560, 0, FOOTBALL_STATE_REFLECT, 160000, 0, 2000, 0, 0, 0, 0},
    {"35 m lob", 45568, 0, 0, FOOTBALL_STATE_LOB_SHOOT, 135168, 0, 60, 0, 0, 0, 0},
    {"lob from the halfway line", 0, 0, 0, FOOTBALL_STATE_LOB_SHOOT, 135168, 0, 100, 0, 0, 0, 0},
    {"cross from the right wing", 115000, 0, 70000, FOOTBALL_STATE_CROSS, 120000, 0, -1, -1, -1, 0, 0},
    {"long pass forward", -40000, 0, -20000, FOOTBALL_STATE_LONG_PASS, 40000, 20000, -1, -1, -1, 0, 0},
    {"20 m pass", 0, 0, 0, FOOTBALL_STATE_PASS, 51200, 0, 0, 0, 0, 0, 0},
    {"pass over the touch line", 0, 0, 60000, FOOTBALL_STATE_PASS, 20000, 100000, 0, 0, 0, 0, 0},
    {"dribble push", 0, 0, 0, FOOTBALL_STATE_DRIBBLE, 20000, 0, 0, 300, 20, 0, 0},
    {"defender's clearance over his line", 120000, 0, 20000, FOOTBALL_STATE_REFLECT, 160000, 40000, 0, 0, 0, 0, 1},
    {"deflection off a body", 60000, 2560, 0, FOOTBALL_STATE_REFLECT, 80000, 5000, 0, 0, 0, 0, 1},
};

int RunBallTest(int, char**, FILE* out)
{
    CScenarioArchives archives;
    CHeadlessMatchHost host(kFrameMs);
    SetMatchHost(&host);
    // The seed is set once and not per kick, so random draws made by one row shift those of the
    // rows after it.
    Math::SeedRandom(7);
    VarsManager::createAllVars();
    auto ai = std::make_unique<CAIManager>();
    while (ai->InitializeAIManagerByStep(nullptr) != 0) {
    }
    ai->GetDevice()->InitializeNewMatchInfo(nullptr);
    ai->GetDevice()->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    CTeamManager* tm = ai->GetTeamManager();
    CFootBall* ball = ai->GetFootBall();
    // Kickers keep a pointer to this array, so it must outlive their use of it; the AI manager is
    // destroyed before the function returns.
    uint8_t ability[CTeam::kAbilityBytes];
    for (uint8_t& b : ability)
        b = 85;
    std::fprintf(out, "ball-test: %d kicks, home attacks +x (goal line x 135168, posts z +/-10140, bar 6400;"
                      " 2560 units a metre)\n",
                 (int)(sizeof kKicks / sizeof kKicks[0]));
    for (const Kick& k : kKicks) {
        ScenarioOutlet outlet;
        ball->SetOutlet(&outlet);
        _TeamShareStatus& sh = tm->m_ShareStatus;
        // The previous kick's outlet may have left a stopped state here, so open play is restored
        // before each kick.
        sh.m_eMatchState = MATCH_STATE_NORMAL;
        sh.m_ePlacementState = PLACEMENT_STATE_ENTERED;
        ball->ResetStatus();
        ball->PutDownFootball(k.x, k.z);
        // PutDownFootball takes only x and z, so the height of a raised start, such as 6560 for
        // the bar rebound, is written after it.
        ball->m_Status.m_Position.y = k.y;
        CPlayer* kicker = tm->GetTeam(k.kickerTeam)->GetPlayer(9);
        kicker->m_pAbility = ability;
        kicker->m_Move.m_vPos = M3DXVector3(k.x - 300, 0, k.z);
        kicker->m_bBallControlled = 1;
        // Shots are struck on the run.
        kicker->m_Move.m_nSpeed = k.kind == FOOTBALL_STATE_SHOOT ? 1000 : 0;
        sh.m_pBallOwner = kicker;
        sh.m_pLastBallOwner = kicker;
        // The kicker faces his kick.
        ball->m_nKickerFacing =
            (16384 + (int)(std::atan2((double)(k.b - k.z), (double)(k.a - k.x)) * 65536.0 / 6.283185307)) & 0xFFFF;
        // Deflections take the default air drag (-1).
        if (k.kind == FOOTBALL_STATE_REFLECT)
            ball->SetBallOutTo(k.kind, k.a, k.b, k.c, k.d, k.e, 0 /* no vertical push */, 0, -1);
        else
            ball->SetBallOutTo(k.kind, k.a, k.b, k.c, k.d, k.e, k.f);
        sh.m_pBallOwner = nullptr;
        // Read before the flight starts, because a woodwork hit rebuilds the trajectory. The entry
        // count and peak thus describe the path as struck, without rebounds.
        const int entries = ball->m_nFrameCount;
        int peak = 0;
        for (int i = 0; i < entries; ++i)
            peak = peak > ball->m_Trajectory[i].y ? peak : ball->m_Trajectory[i].y;
        // Where a pass meets its aim: the entry nearest to it on the ground.
        char aim[160] = {};
        const bool aimed = k.kind == FOOTBALL_STATE_PASS || k.kind == FOOTBALL_STATE_THROUGH_PASS ||
                           k.kind == FOOTBALL_STATE_LONG_PASS || k.kind == FOOTBALL_STATE_CROSS;
        if (aimed && entries > 1) {
            int best = 0;
            double bestD = 1e30;
            for (int i = 0; i < entries; ++i) {
                const double dx = ball->m_Trajectory[i].x - k.a, dz = ball->m_Trajectory[i].z - k.b;
                const double d = std::sqrt(dx * dx + dz * dz);
                // The strict comparison keeps the earliest entry when two are equally near.
                if (d < bestD) {
                    bestD = d;
                    best = i;
                }
            }
            // Speed comes from the step into the nearest entry; entry 0 has none before it, so the
            // first step stands in. This is why at least two entries are required.
            const int j = best > 0 ? best : 1;
            const M3DXVector3 st = ball->m_Trajectory[j] - ball->m_Trajectory[j - 1];
            const double len = std::sqrt((double)st.x * st.x + (double)st.y * st.y + (double)st.z * st.z);
            // Entries are 0.05 s apart: entry 24 is 1.20 s, and a step of 1280 units is 0.5 m,
            // hence 10 m/s.
            std::snprintf(aim, sizeof aim, "meets its aim (%d, %d) at %.2f s: %.2f m off, height %.2f m, %.1f m/s; ",
                          k.a, k.b, best * 0.05, bestD / 2560.0, ball->m_Trajectory[best].y / 2560.0,
                          len / 2560.0 / 0.05);
        }
        int lineMs = -1;
        outlet.frame = 0;
        int frame = 0;
        for (frame = 1; frame <= kMaxFrames; ++frame) {
            outlet.frame = frame;
            const int before = ball->GetPosition().x;
            ball->UpdateBallInfo();
            // Records only the first passage from inside to on or beyond either goal line, at any
            // z, so a wide shot gets a time too.
            if (lineMs < 0 && std::abs(before) < CFootBall::kGoalLineX &&
                std::abs(ball->GetPosition().x) >= CFootBall::kGoalLineX)
                lineMs = frame * kFrameMs;
            // The rest test is held back for the first two frames; a stoppage ends the loop at
            // once.
            if (outlet.ended[0] || (!ball->IsBallMoving() && frame > 2))
                break;
        }
        const M3DXVector3& p = ball->GetPosition();
        std::fprintf(out, "%-36s from (%d, %d, %d): %d entries, highest %.2f m", k.what, k.x, k.y, k.z, entries,
                     peak / 2560.0);
        if (lineMs >= 0)
            std::fprintf(out, ", goal line after %.2f s", lineMs / 1000.0);
        std::fprintf(out, "\n    %s", aim);
        if (outlet.woodwork[0])
            std::fprintf(out, "%s; ", outlet.woodwork);
        if (outlet.nets[0] + outlet.nets[1] + outlet.nets[2] + outlet.nets[3])
            std::fprintf(out, "net (roof %d, back %d, sides %d); ", outlet.nets[0], outlet.nets[1],
                         outlet.nets[2] + outlet.nets[3]);
        if (outlet.ended[0])
            std::fprintf(out, "%s\n", outlet.ended);
        else
            std::fprintf(out, "rests at (%d, %d, %d) after %.2f s\n", p.x, p.y, p.z, frame * kFrameMs / 1000.0);
    }
    // The last outlet went out of scope with the loop, so the ball must let go of it before the AI
    // manager is torn down. The host is cleared last, after everything created under it.
    ball->SetOutlet(nullptr);
    ai.reset();
    SetMatchHost(nullptr);
    return 0;
}

MatchScenarioRegistrar reg("ball-test", "kicks the ball from a table and prints where each kick ends", RunBallTest);

}  // namespace
