// Scenario "attack": two formed teams in open play, side 0's central
// midfielder with the ball. Both teams are run by their own AI through the
// match's full logic frame: side 0's carrier decides by the dribble pool to
// dribble, pass or shoot, side 1 defends. An attack ends when the ball goes
// out of play (a goal included), when side 1 wins the ball, or after 25 s;
// then the same set-up starts the next attack, until 60 s of game time are
// played.
//   tolvane_match --scenario attack [--seed N] [--summary]
// Every attack is printed with its passes tried and completed, dribbles,
// shots on and off target, goals and how it ended; without --summary each
// event is printed as it happens, with it the totals end the run as
// "result:" lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"
#include "tools/match/MatchRunner.h"
#include "tools/match/MatchView.h"
#include "tools/match/PlayTally.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kTotalFrames = 1820,      // about 60 s of game time
    kAttackFrames = 760,      // 25 s for one attack
    kCell = 8192,
    kAttackSide = 0,
    kAttackUpCells = 5,       // the attacking side stands this much higher than at kick-off
    kDefendBackCells = 2,     // the defending side this much deeper
};

struct Tally {
    int passes = 0, completed = 0, dribbles = 0, shotsOn = 0, shotsOff = 0, goals = 0;
    void Add(const Tally& t)
    {
        passes += t.passes;
        completed += t.completed;
        dribbles += t.dribbles;
        shotsOn += t.shotsOn;
        shotsOff += t.shotsOff;
        goals += t.goals;
    }
};

class CAttackScenario {
public:
    CAttackScenario(FILE* out, bool summary, CAIManager* ai) : m_out(out), m_summary(summary), m_ai(ai)
    {
        m_tm = ai->GetTeamManager();
        m_ball = ai->GetFootBall();
        m_share = m_tm->GetShareStatus();
    }

    CTeam* Team(int side) { return m_tm->GetTeam(side); }
    int SideOf(const CPlayer* p) { return p && p->m_pTeam ? p->m_pTeam->m_iTeamIndex : -1; }

    // The central midfielder of the attacking side: of the four players in
    // the middle of the formation's depth order, the one nearest the centre.
    CPlayer* Carrier()
    {
        CTeam* t = Team(kAttackSide);
        int order[10];
        for (int i = 0; i < 10; ++i)
            order[i] = i + 1;
        for (int i = 0; i < 10; ++i)
            for (int j = i + 1; j < 10; ++j) {
                const CPlayer* a = t->GetPlayer(order[i]);
                const CPlayer* b = t->GetPlayer(order[j]);
                if (b->m_nBaseCol < a->m_nBaseCol || (b->m_nBaseCol == a->m_nBaseCol && order[j] < order[i]))
                    std::swap(order[i], order[j]);
            }
        CPlayer* best = nullptr;
        for (int i = 4; i < 8; ++i) {
            CPlayer* p = t->GetPlayer(order[i]);
            if (!best || std::abs(p->m_nBaseRow) < std::abs(best->m_nBaseRow))
                best = p;
        }
        return best;
    }

    void Stand(CPlayer* p, const M3DXVector3& at, int dir)
    {
        if (p->m_pCurState)
            p->m_pCurState->SetComplete(true);
        p->SetPosition(at);
        p->m_Move.m_vVelocity = M3DXVector3();
        p->m_Move.m_nSpeed = 0;
        p->m_Move.m_fSpeed = 0.0f;
        p->SetRotation(dir << 12);
        if (p->m_nControl != PLAYER_CONTROL_NONE) {
            p->CancelCurrentCommand();
            p->SetCommand(p->m_nSlot == 0 ? PLAYER_COMMAND_GK_WAIT : PLAYER_COMMAND_WAIT, nullptr);
            p->SetState(PLAYER_STATE_WAIT, nullptr);
        }
    }

    // Both sides in their formation's shape, side 0 pushed up to the halfway
// line and side 1 dropped back; open play with
    // the carrier on the ball.
    void SetUp()
    {
        for (int side = 0; side < 2; ++side) {
            CTeam* t = Team(side);
            for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
                CPlayer* p = t->GetPlayer(i);
                if (p->m_pCurState)
                    p->m_pCurState->SetComplete(true);
                p->CancelCurrentCommand();
                if (p->m_Move.m_pPool)
                    p->m_Move.m_pPool->Remove(i);
                const int col = i == 0 ? -16 : p->m_nBaseCol + (side == kAttackSide ? kAttackUpCells : -kDefendBackCells);
                const int row = i == 0 ? 0 : p->m_nBaseRow;
                Stand(p, M3DXVector3(t->ConvertPos(col * kCell), 0, t->ConvertPos(row * kCell)), t->ConvertDir(4) & 15);
            }
        }
        _TeamShareStatus* s = m_share;
        s->m_eMatchState = MATCH_STATE_NORMAL;
        s->m_ePrevMatchState = MATCH_STATE_NORMAL;
        s->m_eDriverMatchState = MATCH_STATE_NORMAL;
        s->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        s->m_nFramesSinceSetMatchState = 100;
        if (s->m_nPeriod < MATCH_PERIOD_FIRST_HALF)
            s->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        s->m_pBallOwner = s->m_pLastBallOwner = s->m_pPrevBallOwner = nullptr;
        s->m_pLastKicker = nullptr;
        s->m_pBallReceiver[0] = s->m_pBallReceiver[1] = nullptr;
        s->m_pOneTwoStarter[0] = s->m_pOneTwoStarter[1] = nullptr;
        m_ball->ResetStatus();
        CPlayer* c = Carrier();
        const M3DXVector3 at = c->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(600, c->m_Move.m_nDir);
        m_ball->PutDownFootball(at.x, at.z);
        c->GetBall(true);
        s->m_pBallOwner = c;
        s->m_pLastBallOwner = c;
        m_carrier = c;
    }

    double T(int frame) const { return frame * kFrameMs / 1000.0; }

    // One attack; returns the frames it took.
    int PlayAttack(int n, int frameBudget, Tally& tally)
    {
        SetUp();
        const int goals0 = Team(kAttackSide)->m_iGoals;
        const int against0 = Team(1 - kAttackSide)->m_iGoals;
        CPlayTally play(m_ai);
        const char* end = "time up";
        if (!m_summary)
            std::fprintf(m_out, "attack %d: side %d #%d on the ball at (%d, %d)\n", n, kAttackSide, m_carrier->m_nSlot,
                         m_carrier->m_Move.m_vPos.x / 256, m_carrier->m_Move.m_vPos.z / 256);
        int frame = 0;
        const int limit = frameBudget < kAttackFrames ? frameBudget : kAttackFrames;
        for (frame = 1; frame <= limit; ++frame) {
            PlayLogicFrame(m_ai);
            char clock[32];
            std::snprintf(clock, sizeof clock, "  t=%5.2fs", T(frame));
            play.Frame(m_summary ? nullptr : m_out, clock);
            if (m_trace)
                Trace(frame);
            CPlayer* now = m_share->m_pBallOwner;
            // The end of the attack.
            if (Team(1 - kAttackSide)->m_iGoals != against0) {
                end = "side 1 scored";
                break;
            }
            if (Team(kAttackSide)->m_iGoals != goals0 || m_share->m_eMatchState == MATCH_STATE_GOAL) {
                ++tally.goals;
                end = "goal";
                break;
            }
            if (now && SideOf(now) != kAttackSide) {
                end = "side 1 won the ball";
                break;
            }
            if (m_share->m_eMatchState != MATCH_STATE_NORMAL) {
                end = "ball out of play";
                break;
            }
        }
        if (frame > limit)
            frame = limit;
        const CPlayTally::Side& side = play.GetSide(kAttackSide);
        tally.passes = side.passes;
        tally.completed = side.completed;
        tally.dribbles = side.dribbles;
        tally.shotsOn = side.shotsOn;
        tally.shotsOff = side.shotsOff;
        std::fprintf(m_out,
                     "attack %d: %.2f s, passes %d (completed %d), dribbles %d, shots on target %d, off target %d, "
                     "goals %d; %s\n",
                     n, T(frame), tally.passes, tally.completed, tally.dribbles, tally.shotsOn, tally.shotsOff,
                     tally.goals, end);
        return frame;
    }

    // One line per frame about the ball and the attacking side's carrier
    // (TOLVANE_ATTACK_TRACE set): for reading a carrier's decisions.
    void Trace(int frame)
    {
        const CPlayer* o = m_share->m_pBallOwner;
        const M3DXVector3 b = m_ball->GetPosition();
        std::fprintf(m_out, "    f%4d ball (%d,%d,%d) st %d", frame, b.x, b.y, b.z, m_ball->GetBallState());
        if (o)
            std::fprintf(m_out, " owner %d#%d cmd %d state %d beh %d spd %d pos (%d,%d) dir %d", SideOf(o), o->m_nSlot,
                         o->m_Move.m_nCommand, o->m_Move.m_nState, o->m_Move.m_nBehavior, o->m_Move.m_nSpeed,
                         o->m_Move.m_vPos.x, o->m_Move.m_vPos.z, o->m_Move.m_nDir);
        std::fprintf(m_out, "\n");
    }
    bool m_trace = std::getenv("TOLVANE_ATTACK_TRACE") != nullptr;

private:
    FILE* m_out;
    bool m_summary;
    CAIManager* m_ai;
    CTeamManager* m_tm = nullptr;
    CFootBall* m_ball = nullptr;
    _TeamShareStatus* m_share = nullptr;
    CPlayer* m_carrier = nullptr;
};

int RunAttack(int argc, char** argv, FILE* out)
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
    std::fprintf(out, "attack scenario: seed %ld; side %d attacks +x from midfield, side 1 defends%s%s\n", seed,
                 kAttackSide, match.HasMainArchive() && match.HasDatabase() ? "" : " (sample data missing)",
                 match.HasKeyFrames() ? "" : " (no key frames: no kick can be played)");
    CAttackScenario sc(out, summary, match.AI());
    Tally total;
    int attacks = 0, played = 0;
    while (played < kTotalFrames) {
        Tally t;
        played += sc.PlayAttack(++attacks, kTotalFrames - played, t);
        total.Add(t);
    }
    if (summary) {
        std::fprintf(out, "result: attacks %d\n", attacks);
        std::fprintf(out, "result: passes %d\n", total.passes);
        std::fprintf(out, "result: completed %d\n", total.completed);
        std::fprintf(out, "result: dribbles %d\n", total.dribbles);
        std::fprintf(out, "result: shots-on %d\n", total.shotsOn);
        std::fprintf(out, "result: shots-off %d\n", total.shotsOff);
        std::fprintf(out, "result: goals %d\n", total.goals);
    }
    return 0;
}

MatchScenarioRegistrar s_attack("attack", "side 0 attacks from midfield against side 1, 60 s of attacks", RunAttack);

}  // namespace
