// Scenario "order": a scripted order hands a few players their commands one
// after another, the way the team AI would, and the match plays them out with
// its own commands and states. Nobody else takes part: the other players
// stand far away in Wait, and the team AI does not run.
//   tolvane_match --scenario order [--seed N]
// Two moves are played:
//   move 1: a midfielder passes to a forward (ShortPass), who receives and
//           traps it (GetBall), runs with it (Dribble), turns (Dribble to a
//           point 16 m on, two directions off his run) and shoots (Shoot);
//   move 2: a short pass between two team-mates in the own half, received
//           and trapped.
// Every state change of the ordered players is printed, every touch of the
// ball with the kicker's clip frame next to the behaviour's key frame, and
// where the ball goes. A step that does not happen is reported as such, and
// the run ends with one "result:" line per step.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/VarsManager.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kFormation = 0,
    kGoalLineX = 135168,
    kGoalAreaDepth = 14080,     // 5.5 m in front of the goal line
    kGoalAreaHalfWidth = 23450, // 9.16 m either side of the centre
    kStepFrames = 240,          // 8 s for a step to happen
    kNearDest = 3000,
    kTraceFrames = 8,
    kRunLength = 22000,         // the run with the ball: about 8.5 m
    kTurnAimLength = 40960,     // the new aim of the turn: 16 m on from the ball
};

const char* BallStateName(int s)
{
    switch (s) {
    case FOOTBALL_STATE_NONE: return "at rest";
    case FOOTBALL_STATE_DRIBBLE: return "dribble";
    case FOOTBALL_STATE_SHOOT: return "shot";
    case FOOTBALL_STATE_LOB_SHOOT: return "lob";
    case FOOTBALL_STATE_PASS: return "pass";
    case FOOTBALL_STATE_LONG_PASS: return "long pass";
    case FOOTBALL_STATE_THROUGH_PASS: return "through pass";
    case FOOTBALL_STATE_CROSS: return "cross";
    case FOOTBALL_STATE_REFLECT: return "touch";
    default: return "other";
    }
}

// The ball's events are printed, not acted on: a goal or a ball out of play
// does not start a restart here.
class COrderOutlet : public IFootBallOutlet {
public:
    explicit COrderOutlet(FILE* out) : m_out(out) {}
    void PlaySFX(CFootBall&, int) override {}
    void PlayStream(CFootBall&, int) override {}
    void NetHit(CFootBall&, int minusX, int panel, int, int, int) override
    {
        std::fprintf(m_out, "    the ball hits the net (goal at %s, panel %d)\n", minusX ? "-x" : "+x", panel);
        m_netHit = true;
    }
    void SetMatchState(CFootBall&, int state, CTeam*, int, int) override
    {
        if (state != m_lastState)
            std::fprintf(m_out, "    the ball asks for match state %d\n", state);
        m_lastState = state;
        if (state == MATCH_STATE_GOAL || state == MATCH_STATE_DECISION)
            m_goal = true;
    }
    FILE* m_out;
    int m_lastState = -1;
    bool m_goal = false;
    bool m_netHit = false;
};

// What happened to one ordered player, frame by frame.
struct Watch {
    CPlayer* p = nullptr;
    const char* name = "";
    int state = -1;
    int stateStartFrame = 0;
    int stateClock = 0;          // the kick cycle's clock, estimated
    std::vector<int> history;    // states he went through
};

class COrder {
public:
    COrder(FILE* out, CTeamManager* tm, CFootBall* ball, CHeadlessMatchHost* host)
        : m_out(out), m_tm(tm), m_ball(ball), m_host(host)
    {
    }

    // Parks everybody far from play, standing, without a command.
    void Reset()
    {
        for (int side = 0; side < 2; ++side) {
            CTeam* t = m_tm->GetTeam(side);
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                const int x = -120000 + 10000 * s + 4000 * side;
                const int z = side == 0 ? -84000 : 84000;
                Stand(p, x, z, side == 0 ? 4 : 12);
            }
        }
        _TeamShareStatus* s = m_tm->GetShareStatus();
        s->m_pBallOwner = nullptr;
        s->m_pLastBallOwner = s->m_pPrevBallOwner = nullptr;
        s->m_pLastKicker = nullptr;
        s->m_pBallReceiver[0] = s->m_pBallReceiver[1] = nullptr;
        m_ball->ResetStatus();
        m_watch.clear();
    }
    void Stand(CPlayer* p, int x, int z, int dir)
    {
        p->SetPosition(M3DXVector3(x, 0, z));
        p->m_Move.m_vVelocity = M3DXVector3();
        p->m_Move.m_nSpeed = 0;
        p->m_Move.m_fSpeed = 0.0f;
        p->SetRotation(dir << 12);
        p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
        p->SetState(PLAYER_STATE_WAIT, nullptr);
    }
    void GiveBall(CPlayer* p)
    {
        _TeamShareStatus* s = m_tm->GetShareStatus();
        const M3DXVector3 at = p->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(600, p->m_Move.m_nDir);
        m_ball->PutDownFootball(at.x, at.z);
        s->m_pBallOwner = p;
        s->m_pLastBallOwner = p;
    }
    void Watching(CPlayer* p, const char* name)
    {
        Watch w;
        w.p = p;
        w.name = name;
        w.state = p->m_Move.m_nState;
        m_watch.push_back(w);
    }
    Watch* Find(const CPlayer* p)
    {
        for (Watch& w : m_watch)
            if (w.p == p)
                return &w;
        return nullptr;
    }
    double T() const { return m_frame * kFrameMs / 1000.0; }

    // One logic frame: the shared facts and ball relations, the ball, every
    // player.
    void Frame()
    {
        ++m_frame;
        const int kicks = m_ball->GetStatus().m_nKickCounter;
        // The match frame's order (players only: no team AI, no officials).
        m_tm->GetTeam(0)->CalGridCoordinates();
        m_tm->GetTeam(1)->CalGridCoordinates();
        m_tm->UpdateInfo();
        m_ball->UpdateBallInfo();
        for (Watch& w : m_watch)
            w.stateClock += w.p->GetTickTimeOffset(true);
        CPlayer* owner = m_tm->GetShareStatus()->m_pBallOwner;
        CPlayer* toucher = nullptr;
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = m_tm->GetTeam(side)->GetPlayer(s);
                const int before = m_ball->GetStatus().m_nKickCounter;
                p->UpdatePlayerAI();
                p->UpdateFatigue();
                p->UpdatePosition();
                if (m_ball->GetStatus().m_nKickCounter != before && !toucher)
                    toucher = p;
            }
        if (m_ball->GetCapture())
            m_ball->UpdateBallInfo();
        // State changes of the ordered players.
        for (Watch& w : m_watch) {
            const int st = w.p->m_Move.m_nState;
            if (st != w.state) {
                w.state = st;
                w.stateStartFrame = m_frame;
                w.history.push_back(st);
                _PlayerKeyFrameInfo k;
                GetPlayerKeyFrameInfo(w.p->GetBehavior(), &k);
                w.stateClock = (int8_t)k.m_nLeadFrames * 50 + w.p->GetTickTimeOffset(true, true);
                std::fprintf(m_out, "  t=%5.2fs %s: state %s, behaviour %d, at (%d, %d)\n", T(), w.name,
                             PlayerStateName(st), w.p->GetBehavior(), w.p->m_Move.m_vPos.x / 256,
                             w.p->m_Move.m_vPos.z / 256);
            }
        }
        CPlayer* nowOwner = m_tm->GetShareStatus()->m_pBallOwner;
        if (nowOwner != owner && nowOwner) {
            const Watch* w = Find(nowOwner);
            std::fprintf(m_out, "  t=%5.2fs %s takes the ball (state %s, behaviour %d)\n", T(),
                         w ? w->name : "another player", PlayerStateName(nowOwner->m_Move.m_nState), nowOwner->GetBehavior());
        }
        if (m_ball->GetStatus().m_nKickCounter != kicks)
            ReportKick(toucher);
        if (m_pTrace && m_frame % kTraceFrames == 0) {
            const M3DXVector3 bp = m_ball->GetPosition();
            const _PlayerMove& m = m_pTrace->m_Move;
            const Watch* w = Find(m_pTrace);
            std::fprintf(m_out,
                         "  t=%5.2fs ball (%d, %d) height %d (%s); %s at (%d, %d), %d from the ball, command %d, "
                         "state %s, behaviour %d\n",
                         T(), bp.x / 256, bp.z / 256, bp.y, BallStateName(m_ball->GetBallState()), w ? w->name : "?",
                         m.m_vPos.x / 256, m.m_vPos.z / 256, m.m_nBallDist / 256, m.m_nCommand, PlayerStateName(m.m_nState),
                         m.m_nBehavior);
        }
    }

    // The ball was sent somewhere: who, at which clip frame against the key
    // frame, and where it goes.
    void ReportKick(CPlayer* p)
    {
        M3DXVector3 dest = m_ball->GetPosition();
        int destFrame = 0;
        m_ball->GetBallCurrentDest(&dest, &destFrame);
        const int bs = m_ball->GetBallState();
        Watch* w = p ? Find(p) : nullptr;
        if (!p) {
            std::fprintf(m_out, "  t=%5.2fs the ball goes on (%s) toward (%d, %d)\n", T(), BallStateName(bs),
                         dest.x / 256, dest.z / 256);
            return;
        }
        const int st = p->m_Move.m_nState;
        _PlayerKeyFrameInfo k;
        GetPlayerKeyFrameInfo(p->GetBehavior(), &k);
        int clock = w ? w->stateClock - p->GetTickTimeOffset(true) : -1;
        if (st == PLAYER_STATE_SHOOT && p->m_StateShoot.m_nKickMs >= 0)
            clock = p->m_StateShoot.m_nKickMs;
        const int key = k.m_nKeyFrame;
        const int tick = p->GetTickTimeOffset(true);
        const bool onKey = clock >= 0 && clock >= key * 50 - tick && clock <= key * 50 + tick * 3 / 2;
        const bool kickState = st == PLAYER_STATE_SHORTPASS || st == PLAYER_STATE_LONGPASS || st == PLAYER_STATE_SHOOT;
        if (kickState)
            std::fprintf(m_out,
                         "  t=%5.2fs %s kicks the ball (%s) in state %s, behaviour %d: clip time %d ms, key frame %d "
                         "(%d ms), %s; toward (%d, %d), there in %d entries\n",
                         T(), w ? w->name : "another player", BallStateName(bs), PlayerStateName(st), p->GetBehavior(), clock,
                         key, key * 50, onKey ? "on the key frame" : "NOT on the key frame", dest.x / 256, dest.z / 256,
                         destFrame);
        else
            std::fprintf(m_out, "  t=%5.2fs %s touches the ball (%s) in state %s, behaviour %d; toward (%d, %d)\n", T(),
                         w ? w->name : "another player", BallStateName(bs), PlayerStateName(st), p->GetBehavior(),
                         dest.x / 256, dest.z / 256);
        if (kickState) {
            m_lastKickOnKey = onKey;
            m_lastKickState = st;
        }
    }

    // Runs frames until done() or the limit; true when done.
    template <typename Fn>
    bool Until(Fn done, int limit = kStepFrames)
    {
        for (int i = 0; i < limit; ++i) {
            Frame();
            m_host->UpdateLogicMTime();
            if (done())
                return true;
        }
        return false;
    }

    bool Went(const CPlayer* p, int state, size_t from = 0)
    {
        const Watch* w = Find(p);
        if (!w)
            return false;
        for (size_t i = from; i < w->history.size(); ++i)
            if (w->history[i] == state)
                return true;
        return false;
    }
    size_t HistoryLength(const CPlayer* p)
    {
        const Watch* w = Find(p);
        return w ? w->history.size() : 0;
    }

    FILE* m_out;
    CTeamManager* m_tm;
    CFootBall* m_ball;
    CHeadlessMatchHost* m_host;
    std::vector<Watch> m_watch;
    CPlayer* m_pTrace = nullptr;  // followed every few frames while set
    int m_frame = 0;
    bool m_lastKickOnKey = false;
    int m_lastKickState = 0;
};

struct Result {
    const char* name;
    bool ok;
};

void Step(FILE* out, int n, const char* what, bool ok, const char* whyNot)
{
    if (ok)
        std::fprintf(out, "step %d %s: done\n", n, what);
    else
        std::fprintf(out, "step %d %s: did not happen (%s)\n", n, what, whyNot);
}

// The receiver goes for the ball: the pass itself names him and gives him
// GetBall; the order is given only when he is not already on it.
void OrderGetBall(FILE* out, COrder& order, CPlayer* p, const char* who)
{
    if (p->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL && !p->IsCommandFinished()) {
        std::fprintf(out, "  t=%5.2fs %s already goes for the ball (GetBall from the pass)\n", order.T(), who);
        return;
    }
    p->SetCommand(PLAYER_COMMAND_GETBALL, nullptr);
    std::fprintf(out, "  t=%5.2fs order: %s GetBall\n", order.T(), who);
}

int RunOrder(int argc, char** argv, FILE* out)
{
    long seed = 1;
    for (int i = 0; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtol(argv[i + 1], nullptr, 10);

    CScenarioArchives archives;
    CHeadlessMatchHost host(kFrameMs);
    SetMatchHost(&host);
    VarsManager::createAllVars();
    Math::SeedRandom((unsigned)seed);
    // The key-frame table and the clip library the presenter gives in the game.
    CScenarioClips clipSet;
    CPlayerAnimationLibrary& library = *clipSet.Library();
    const bool keyFrames = clipSet.HasKeyFrames();

    auto device = std::make_unique<CDevice>();
    auto ball = std::make_unique<CFootBall>();
    auto tm = std::make_unique<CTeamManager>();
    COrderOutlet outlet(out);
    ball->SetOutlet(&outlet);
    tm->m_pFootBall = ball.get();
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    _TeamShareStatus* share = tm->GetShareStatus();
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    for (int side = 0; side < 2; ++side) {
        SetUpScenarioTeam(device.get(), tm->GetTeam(side), side, kFormation, &library,
                          [](int, int k, int a) { return 70 + (k * 3 + a * 5) % 20; });
    }
    share->m_eMatchState = MATCH_STATE_NORMAL;
    share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    CTeam* home = tm->GetTeam(0);
    home->m_sTeamState = 1;
    tm->GetTeam(1)->m_sTeamState = -1;

    std::fprintf(out, "order scenario: team 0 attacks +x; key frames %s, clips %s\n",
                 keyFrames ? "loaded" : "MISSING", archives.IsOpen() ? "from res.pak" : "missing (one-frame clips)");
    std::fprintf(out, "units / 256; clip time in ms of the kicking state's clock\n");

    COrder order(out, tm.get(), ball.get(), &host);
    std::vector<Result> results;

    // ---- move 1 -----------------------------------------------------------------
    order.Reset();
    CPlayer* passer = home->GetPlayer(6);
    CPlayer* forward = home->GetPlayer(9);
    order.Stand(passer, 50000, 20000, 0);
    order.Stand(forward, 75000, 4000, 0);
    passer->SetRotation(CVectorHelper::DegreeFromCoordinate(25000, -16000));
    forward->SetRotation(CVectorHelper::DegreeFromCoordinate(-25000, 16000));
    order.GiveBall(passer);
    order.Watching(passer, "team0 #6 (passer)");
    order.Watching(forward, "team0 #9 (forward)");
    std::fprintf(out, "move 1: #6 at (%d, %d) passes to #9 at (%d, %d), who traps, runs, turns and shoots\n",
                 50000 / 256, 20000 / 256, 75000 / 256, 4000 / 256);

    _CmdParam_Pass pass;
    pass.m_pReceiver = forward;
    pass.m_vTarget = forward->m_Move.m_vPos;
    passer->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);
    std::fprintf(out, "  t=%5.2fs order: #6 ShortPass to #9\n", order.T());
    const int kicks0 = ball->GetStatus().m_nKickCounter;
    bool passed = order.Until([&] { return ball->GetStatus().m_nKickCounter != kicks0 && !share->m_pBallOwner; });
    Step(out, 1, "pass played", passed, "the passer never kicked the ball");
    results.push_back({"pass-played", passed});

    bool received = false, trapped = false;
    if (passed) {
        OrderGetBall(out, order, forward, "#9");
        order.m_pTrace = forward;
        received = order.Until([&] { return share->m_pBallOwner != nullptr; });
        order.m_pTrace = nullptr;
        received = received && share->m_pBallOwner == forward;
        trapped = received && order.Went(forward, PLAYER_STATE_TRAP);
        if (received)
            order.Until([&] { return forward->m_pCurState && forward->m_pCurState->IsComplete(); }, 60);
    }
    Step(out, 2, "receive", received, passed ? "the forward did not take the ball" : "no pass");
    Step(out, 3, "trap", trapped,
         received ? "he took the ball without the Trap state" : "nothing to trap");
    results.push_back({"receive", received});
    results.push_back({"trap", trapped});

    // The later steps are played even when an earlier one failed: the
    // forward is then put where the step would have started, with the ball
    // at his feet (and it is said so).
    auto resume = [&](const char* why, int x, int z) {
        const M3DXVector3& q = forward->m_Move.m_vPos;
        const bool sane = q.x > 0 && q.x < kGoalLineX - kGoalAreaDepth && std::abs(q.z) < 40000;
        if (share->m_pBallOwner == forward && sane)
            return;
        std::fprintf(out, "  set-up: %s; #9 is put at (%d, %d) with the ball at his feet to go on\n",
                     share->m_pBallOwner == forward ? "he ran out of the play" : why, x / 256, z / 256);
        order.Stand(forward, x, z, 4);
        order.GiveBall(forward);
    };
    resume("he does not have the ball", 75000, 4000);
    bool ran = false;
    if (share->m_pBallOwner == forward) {
        const size_t from = order.HistoryLength(forward);
        _CmdParam_Dribble run;
        run.m_nRunType = 0;
        // Straight toward the goal from where he took the ball, as far as
        // the dribble pool would send him in a few decisions.
        run.m_vDest = M3DXVector3(forward->m_Move.m_vPos.x + kRunLength, 0, forward->m_Move.m_vPos.z);
        forward->SetCommand(PLAYER_COMMAND_DRIBBLE, &run);
        std::fprintf(out, "  t=%5.2fs order: #9 Dribble to (%d, %d)\n", order.T(), run.m_vDest.x / 256,
                     run.m_vDest.z / 256);
        const M3DXVector3 dest = run.m_vDest;
        const int startX = forward->m_Move.m_vPos.x;
        // Until he is there, or the dribble ends (the destination passed).
        order.Until([&] {
            const M3DXVector3& q = forward->m_Move.m_vPos;
            return share->m_pBallOwner != forward || forward->m_Move.m_nCommand != PLAYER_COMMAND_DRIBBLE ||
                   forward->m_CmdDribble.IsComplete() ||
                   CVectorHelper::Distance(dest.x - q.x, dest.z - q.z) < kNearDest;
        });
        const M3DXVector3& q = forward->m_Move.m_vPos;
        ran = order.Went(forward, PLAYER_STATE_RUNTOWITHBALL, from) && share->m_pBallOwner == forward &&
              q.x - startX >= kRunLength / 2;
        std::fprintf(out, "  t=%5.2fs #9 at (%d, %d), %s the ball\n", order.T(), q.x / 256, q.z / 256,
                     share->m_pBallOwner == forward ? "with" : "without");
    }
    Step(out, 4, "run with the ball", ran, "the dribble did not carry him and the ball there");
    results.push_back({"run", ran});

    resume("he lost the ball", 97000, 4000);
    bool turned = false;
    if (share->m_pBallOwner == forward) {
        const size_t from = order.HistoryLength(forward);
        _CmdParam_Dribble run;
        run.m_nRunType = 0;
        // Sixteen metres on from the ball, half a quarter turn off his run
        // (far enough that it stays two directions off while he runs on).
        const M3DXVector3 ballAt = ball->GetPosition();
        run.m_vDest = ballAt + CVectorHelper::Vec3FromDirAndLen(kTurnAimLength, (forward->m_Move.m_nDir + 14) & 15);
        run.m_vDest.y = 0;
        forward->SetCommand(PLAYER_COMMAND_DRIBBLE, &run);
        std::fprintf(out, "  t=%5.2fs order: #9 Dribble to (%d, %d), off his facing\n", order.T(),
                     run.m_vDest.x / 256, run.m_vDest.z / 256);
        const int dir0 = forward->m_Move.m_nDir;
        order.Until([&] {
            return share->m_pBallOwner != forward || order.Went(forward, PLAYER_STATE_TURNONWITHBALL, from) ||
                   order.Went(forward, PLAYER_STATE_TURNON, from) ||
                   std::abs(CVectorHelper::DirDiff(dir0, forward->m_Move.m_nDir)) >= 3;
        }, 90);
        // Let the turn play out.
        order.Until([&] { return forward->m_pCurState && forward->m_pCurState->IsComplete(); }, 45);
        const bool turnState = order.Went(forward, PLAYER_STATE_TURNONWITHBALL, from) ||
                               order.Went(forward, PLAYER_STATE_TURNON, from);
        turned = turnState && share->m_pBallOwner == forward;
        std::fprintf(out, "  t=%5.2fs #9 faces %d (was %d), %s a turn state, %s the ball\n", order.T(),
                     forward->m_Move.m_nDir, dir0, turnState ? "after" : "without", share->m_pBallOwner == forward ? "with" : "without");
    }
    Step(out, 5, "turn with the ball", turned, "no turn state with the ball");
    results.push_back({"turn", turned});

    resume("he lost the ball", 100000, -6000);
    // The shot is ordered with him facing the goal: the turn above leaves him
    // facing its dribble's point, and a run to a kick follows the ball along
    // his facing without turning him toward the kick's target.
    if (share->m_pBallOwner == forward && forward->m_Move.m_nDir != 4) {
        const M3DXVector3 q = forward->m_Move.m_vPos;
        std::fprintf(out, "  set-up: #9 is turned to face the goal (+x) with the ball at his feet\n");
        order.Stand(forward, q.x, q.z, 4);
        order.GiveBall(forward);
    }
    bool shot = false, shotOnKey = false, reached = false, goal = false;
    if (share->m_pBallOwner == forward) {
        _CmdParam_Shoot sh;
        sh.m_vTarget = M3DXVector3(kGoalLineX, 0, 5000);
        sh.m_nPower = 80;
        forward->SetCommand(PLAYER_COMMAND_SHOOT, &sh);
        std::fprintf(out, "  t=%5.2fs order: #9 Shoot at (%d, %d)\n", order.T(), sh.m_vTarget.x / 256,
                     sh.m_vTarget.z / 256);
        const int kicks1 = ball->GetStatus().m_nKickCounter;
        order.Until([&] {
            return forward->m_StateShoot.m_bKicked && ball->GetStatus().m_nKickCounter != kicks1 &&
                   forward->m_Move.m_nState == PLAYER_STATE_SHOOT;
        });
        shot = forward->m_StateShoot.m_bKicked != 0 && forward->m_StateShoot.m_nKickMs >= 0;
        if (shot) {
            const CPlayerState_Shoot& st = forward->m_StateShoot;
            shotOnKey = order.m_lastKickState == PLAYER_STATE_SHOOT && order.m_lastKickOnKey;
            std::fprintf(out, "  shot: behaviour %d, key frame %d (entry %d, end %d), kicked at clip frame %d (%d ms), "
                              "power %d, aim (%d, %d)\n",
                         st.m_Param.m_nBehavior, st.m_nKeyFrame, st.m_nEntryFrame, st.m_nEndFrame, st.m_nKickFrame,
                         st.m_nKickMs, st.m_nKickPower, st.m_vKickAim.x / 256, st.m_vKickAim.z / 256);
            for (int i = 0; i < 150 && !reached; ++i) {
                order.Frame();
                host.UpdateLogicMTime();
                const M3DXVector3 bp = ball->GetPosition();
                if (i % 5 == 4)
                    std::fprintf(out, "  t=%5.2fs ball (%d, %d) height %d (%s)\n", order.T(), bp.x / 256, bp.z / 256,
                                 bp.y, BallStateName(ball->GetBallState()));
                if (bp.x >= kGoalLineX - kGoalAreaDepth && std::abs(bp.z) <= kGoalAreaHalfWidth) {
                    reached = true;
                    std::fprintf(out, "  t=%5.2fs the shot reaches the goal area at (%d, %d), height %d\n", order.T(),
                                 bp.x / 256, bp.z / 256, bp.y);
                }
                if (!ball->IsBallMoving() && !reached)
                    break;
            }
            // Follow it on to see whether it crosses the line inside the goal.
            for (int i = 0; i < 60 && ball->IsBallMoving() && !goal; ++i) {
                const M3DXVector3 bp = ball->GetPosition();
                goal = bp.x > kGoalLineX && std::abs(bp.z) < CFootBall::kPostZ && bp.y < CFootBall::kBarHeight;
                if (goal)
                    break;
                order.Frame();
                host.UpdateLogicMTime();
            }
            const M3DXVector3 bp = ball->GetPosition();
            std::fprintf(out, "  t=%5.2fs ball at (%d, %d) height %d\n", order.T(), bp.x / 256, bp.z / 256, bp.y);
        }
    }
    Step(out, 6, "shoot", shot, "the shot state never kicked the ball");
    Step(out, 7, "ball leaves the foot on the key frame", shotOnKey, shot ? "kicked outside the key-frame window" : "no shot");
    Step(out, 8, "shot reaches the goal area", reached, shot ? "the ball stopped or went elsewhere" : "no shot");
    std::fprintf(out, "  the shot %s\n", goal ? "crossed the goal line between the posts" : "did not cross the goal line between the posts");
    results.push_back({"shoot", shot});
    results.push_back({"kick-on-key-frame", shotOnKey});
    results.push_back({"shot-reaches-goal-area", reached});

    // ---- move 2 -----------------------------------------------------------------
    order.Reset();
    CPlayer* back = home->GetPlayer(4);
    CPlayer* mate = home->GetPlayer(8);
    order.Stand(back, -30000, -20000, 0);
    order.Stand(mate, -8000, -32000, 0);
    back->SetRotation(CVectorHelper::DegreeFromCoordinate(22000, -12000));
    mate->SetRotation(CVectorHelper::DegreeFromCoordinate(-22000, 12000));
    order.GiveBall(back);
    order.Watching(back, "team0 #4 (passer)");
    order.Watching(mate, "team0 #8 (receiver)");
    std::fprintf(out, "move 2: #4 at (%d, %d) passes to #8 at (%d, %d)\n", -30000 / 256, -20000 / 256, -8000 / 256,
                 -32000 / 256);
    pass.m_pReceiver = mate;
    pass.m_vTarget = mate->m_Move.m_vPos;
    back->SetCommand(PLAYER_COMMAND_SHORTPASS, &pass);
    std::fprintf(out, "  t=%5.2fs order: #4 ShortPass to #8\n", order.T());
    const int kicks2 = ball->GetStatus().m_nKickCounter;
    bool passed2 = order.Until([&] { return ball->GetStatus().m_nKickCounter != kicks2 && !share->m_pBallOwner; });
    const bool passOnKey = passed2 && order.m_lastKickState == PLAYER_STATE_SHORTPASS && order.m_lastKickOnKey;
    bool arrived = false, trapped2 = false;
    if (passed2) {
        OrderGetBall(out, order, mate, "#8");
        order.m_pTrace = mate;
        arrived = order.Until([&] { return share->m_pBallOwner != nullptr; }) && share->m_pBallOwner == mate;
        order.m_pTrace = nullptr;
        trapped2 = arrived && order.Went(mate, PLAYER_STATE_TRAP);
        if (arrived)
            order.Until([&] { return mate->m_pCurState && mate->m_pCurState->IsComplete(); }, 60);
    }
    Step(out, 9, "short pass played", passed2, "the passer never kicked the ball");
    Step(out, 10, "short pass arrives", arrived, passed2 ? "the receiver did not take the ball" : "no pass");
    Step(out, 11, "short pass trapped", trapped2, arrived ? "taken without the Trap state" : "nothing to trap");
    results.push_back({"pass-on-key-frame", passOnKey});
    results.push_back({"pass-arrives", arrived});
    results.push_back({"pass-trapped", trapped2});

    for (const Result& r : results)
        std::fprintf(out, "result: %s %s\n", r.name, r.ok ? "yes" : "no");
    ball->SetOutlet(nullptr);
    SetMatchHost(nullptr);
    return 0;
}

MatchScenarioRegistrar reg("order",
                           "scripted orders to a few players: pass, receive and trap, run, turn, shoot; and a short "
                           "pass received and trapped [--seed N]",
                           RunOrder);

}  // namespace
