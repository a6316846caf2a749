// Scenario "control": the match control on its own. The players stand where
// the match set-up puts them; a scripted ball is sent over the touch line,
// over the goal line on either side and into the goal, and the team
// manager's match and placement states must stop play, choose the right
// restart and come back to open play each time. Then the ball stays in the
// middle and the clock runs the whole match through half-time to full time.
// Every match-state and placement-state change is printed with the match
// minute.
//
//   tolvane_match --scenario control [--seed N] [--quiet-placement]
//
// The set-piece takers and the referee's decision are stand-ins here: when a
// sequence has waited a while in a phase that the pools and the ball would
// move on, the scenario moves it on the same way (set-up done, kick taken,
// decision applied, statistics screen closed).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/KXCamera.h"
#include "tools/match/MatchView.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kGoalLineX = 135168,
    kTouchLineZ = 86016,
    kGoalHalfWidth = 9400,   // posts at z = +-9,400
    kStageWait = 30,         // frames a stand-in waits before it moves a sequence on
    kCelebrationWait = 60,
    kMaxFrames = 40000,      // a 90-minute match at clock step 120 needs about 9,000 frames of play
};

const char* MatchStateName(int s)
{
    static const char* const kNames[] = {
        "none",        "open play",     "goal",        "kick-off",       "throw-in",     "goal kick",
        "corner",      "offside free kick", "foul free kick", "penalty",  "period end",   "card",
        "injury",      "between periods", "half-time replay", "entrance", "unused",       "coach interaction",
        "decision",    "reposition",    "substitution",
    };
    return (s >= 0 && s < (int)(sizeof kNames / sizeof kNames[0])) ? kNames[s] : "?";
}

class CControlHost : public CHeadlessMatchHost {
public:
    CControlHost() : CHeadlessMatchHost(kFrameMs) {}
    CKXCamera* GetKXCamera() override { return &m_camera; }

private:
    CKXCamera m_camera;
};

// The scripted ball: a position moved by a fixed step each frame, and the
// last side that touched it. It stands in for the ball's own flight and
// out-of-play tests.
struct ScriptedBall {
    M3DXVector3 pos;
    M3DXVector3 step;
    int lastTouch = 0;  // side

    void Kick(CTeamManager* tm, int side, int x, int z, int dx, int dz)
    {
        pos = M3DXVector3(x, 0, z);
        step = M3DXVector3(dx, 0, dz);
        lastTouch = side;
        _TeamShareStatus& s = *tm->GetShareStatus();
        CPlayer* kicker = tm->GetTeam(side)->GetPlayer(9);
        s.m_pLastBallOwner = kicker;
        s.m_pLastKicker = kicker;
        s.m_vLastKickBallPos = pos;
    }
    void Stop() { step = M3DXVector3(); }
};

class CControlScenario {
public:
    CControlScenario(FILE* out, bool quietPlacement) : m_out(out), m_quiet(quietPlacement) {}

    int Run()
    {
        CScenarioArchives archives;
        SetMatchHost(&m_host);
        m_ai = std::make_unique<CAIManager>();
        while (m_ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        CMatchView view(m_ai.get());
        view.SetUpMatch(-1, -1, AI_TYPE_NORMAL);
        m_tm = m_ai->GetTeamManager();
        m_ball_ = m_ai->GetFootBall();
        m_status = m_tm->GetShareStatus();
        std::fprintf(m_out, "control scenario: clock step %d, extra-time rule %d, shoot-out rule %d\n",
                     m_ai->GetDevice()->GetClockStep(), m_ai->GetDevice()->GetMatchInfo()->m_nExtraTimeRule,
                     m_status->m_bShootOutRule);
        m_lastMatch = -1;
        m_lastPlacement = -1;
        Report();

        int result = 0;
        for (m_frame = 1; m_frame <= kMaxFrames && !m_finished; ++m_frame) {
            Frame();
        }
        const int g0 = m_tm->GetTeam(0)->m_iGoals, g1 = m_tm->GetTeam(1)->m_iGoals;
        std::fprintf(m_out, "%s after %d frames: clock %s, period %d, score %d-%d\n",
                     m_finished ? "full time" : "stopped", m_frame - 1, Clock().c_str(), m_status->m_nPeriod, g0, g1);
        for (int side = 0; side < 2; ++side) {
            const _MatchFigures& f = m_tm->GetFigures(side);
            std::fprintf(m_out, "side %d: goals %d corners %d free kicks %d penalties %d possession %d\n", side,
                         m_tm->GetTeam(side)->m_iGoals, f.m_nCorners, f.m_nFreeKicks, f.m_nPenalties,
                         f.m_nPossessionTime);
        }
        // What the script expects to have seen.
        const bool ok = m_seenThrowIn && m_seenGoalKick && m_seenCorner && m_seenGoalRestart && m_finished &&
                        g0 == 1 && m_status->m_nPeriod >= 2;
        std::fprintf(m_out, "checks: throw-in %s, goal kick %s, corner %s, goal and kick-off %s, full time %s\n",
                     Yes(m_seenThrowIn), Yes(m_seenGoalKick), Yes(m_seenCorner), Yes(m_seenGoalRestart),
                     Yes(m_finished));
        if (!ok)
            result = 1;
        m_ai.reset();
        SetMatchHost(nullptr);
        return result;
    }

private:
    static const char* Yes(bool b) { return b ? "yes" : "NO"; }

    std::string Clock() const
    {
        const uint32_t t = m_status->m_uMatchTime;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02u:%02u", t / 12000, (t % 12000) / 200);
        return buf;
    }

    void Report()
    {
        const int ms = m_status->m_eMatchState, ps = m_status->m_ePlacementState;
        if (ms != m_lastMatch) {
            const CTeam* a = m_status->m_pAwardedTeam;
            std::fprintf(m_out, "[%s] frame %5d  match state %2d %-18s side %2d  placement %d  period %d\n",
                         Clock().c_str(), m_frame, ms, MatchStateName(ms), a ? a->m_iTeamIndex : -1, ps,
                         m_status->m_nPeriod);
            m_lastMatch = ms;
            m_lastPlacement = ps;
            m_phaseFrames = 0;
            return;
        }
        if (ps != m_lastPlacement) {
            if (!m_quiet)
                std::fprintf(m_out, "[%s] frame %5d    placement %d\n", Clock().c_str(), m_frame, ps);
            m_lastPlacement = ps;
            m_phaseFrames = 0;
        }
    }

    // The ball's stop of play, as the ball's own code decides it: the
    // pending decision, then match state 18.
    void Decide(MATCH_STATE next, int side, int x, int z)
    {
        _PendingDecision& d = m_tm->m_PendingDecision;
        d.m_eNextState = next;
        d.m_pTeam = m_tm->GetTeam(side);
        d.m_nX = x;
        d.m_nZ = z;
        m_ball.Stop();
        m_tm->SetMatchState(MATCH_STATE_DECISION, m_tm->GetTeam(side), x, z);
    }

    // Out of play or a goal: what the ball's code would rule.
    void CheckBall()
    {
        if (m_status->m_eMatchState != MATCH_STATE_NORMAL)
            return;
        const M3DXVector3& b = m_ball.pos;
        const int other = 1 - m_ball.lastTouch;
        if (b.z > kTouchLineZ || b.z < -kTouchLineZ) {
            Decide(MATCH_STATE_THROW_IN, other, b.x, b.z > 0 ? kTouchLineZ : -kTouchLineZ);
            return;
        }
        if (b.x > kGoalLineX || b.x < -kGoalLineX) {
            // The goal at +x is the one side 0 attacks while its flag is 1.
            const int defending = (b.x > 0) == (m_tm->GetTeam(0)->m_bSide != 0) ? 1 : 0;
            const int attacking = 1 - defending;
            if (b.z > -kGoalHalfWidth && b.z < kGoalHalfWidth) {
                // In the goal: counted as the ball's goal code counts it.
                m_tm->RecordGoal(attacking, 0xFFFF, 0xFFFF);
                ++m_tm->GetTeam(attacking)->m_iGoals;
                m_status->m_pLastScorer = m_status->m_pLastBallOwner;
                Decide(MATCH_STATE_GOAL, defending, 0, 0);
            } else if (m_ball.lastTouch == attacking) {
                Decide(MATCH_STATE_GOAL_KICK, defending, b.x > 0 ? kGoalLineX - 14000 : -kGoalLineX + 14000, 0);
            } else {
                Decide(MATCH_STATE_CORNER, attacking, b.x > 0 ? kGoalLineX : -kGoalLineX,
                       b.z > 0 ? kTouchLineZ : -kTouchLineZ);
            }
        }
    }

    // The stand-ins for the set-piece pools, the decision pool and the
    // statistics screen.
    void Stage()
    {
        const int ms = m_status->m_eMatchState, ps = m_status->m_ePlacementState;
        const int wait = m_phaseFrames;
        switch (ms) {
        case MATCH_STATE_ENTRANCE:
            if (wait >= kStageWait)
                m_tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
            break;
        case MATCH_STATE_DECISION:
            if (wait >= kStageWait) {
                const _PendingDecision d = m_tm->m_PendingDecision;
                m_tm->DoSubstitution(false);
                m_tm->m_PendingDecision.m_eNextState = MATCH_STATE_NONE;
                m_tm->SetMatchState((MATCH_STATE)d.m_eNextState, d.m_pTeam, d.m_nX, d.m_nZ);
                if (d.m_eNextState == MATCH_STATE_GOAL)
                    m_seenGoal = true;
            }
            break;
        case MATCH_STATE_GOAL:
            if (ps == PLACEMENT_STATE_ENTERED && wait >= kCelebrationWait)
                m_tm->SetPlacementState(PLACEMENT_STATE_REPLAY);  // the celebration is over
            else if (ps == PLACEMENT_STATE_PENDING && wait >= kStageWait)
                TakeRestart();
            break;
        case MATCH_STATE_KICK_OFF:
        case MATCH_STATE_THROW_IN:
        case MATCH_STATE_GOAL_KICK:
        case MATCH_STATE_CORNER:
        case MATCH_STATE_OFFSIDE_FREE_KICK:
        case MATCH_STATE_FOUL_FREE_KICK:
            if ((ps == PLACEMENT_STATE_ENTERED || ps == PLACEMENT_STATE_STOPPAGE_SCENE) && wait >= kStageWait)
                m_tm->SetPlacementState(PLACEMENT_STATE_PENDING);  // the set-up is done
            else if (ps == PLACEMENT_STATE_PENDING && wait >= kStageWait)
                TakeRestart();
            break;
        case MATCH_STATE_HALF_END:
            if (ps == PLACEMENT_STATE_ENTERED && wait >= kStageWait)
                m_tm->SetPlacementState(PLACEMENT_STATE_PENDING);  // the whistle sequence
            else if (ps == PLACEMENT_STATE_PENDING && wait >= kStageWait) {
                m_tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
                Report();
            }
            break;
        case MATCH_STATE_HALF_TIME_REPLAY:
            if (wait >= kStageWait)
                m_tm->SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
            break;
        case MATCH_STATE_BETWEEN_PERIODS:
            if (m_tm->CanEndMatch()) {
                m_finished = true;
            } else if (wait >= kStageWait) {
                m_tm->ResumeAfterBreak();  // the statistics screen closes
            }
            break;
        default:
            break;
        }
    }

    // The taker strikes the ball (placement 5); the ball in play makes it
    // open play, as the ball's kick does.
    void TakeRestart()
    {
        const int ms = m_status->m_eMatchState;
        const CTeam* a = m_status->m_pAwardedTeam;
        const int side = a ? a->m_iTeamIndex : 0;
        if (ms == MATCH_STATE_THROW_IN)
            m_seenThrowIn = true;
        if (ms == MATCH_STATE_GOAL_KICK)
            m_seenGoalKick = true;
        if (ms == MATCH_STATE_CORNER)
            m_seenCorner = true;
        if (ms == MATCH_STATE_GOAL && m_seenGoal)
            m_seenGoalRestart = true;
        m_tm->SetPlacementState(PLACEMENT_STATE_FINISHED);
        Report();
        m_ball.Kick(m_tm, side, m_status->m_nRestartX == -1 ? 0 : m_status->m_nRestartX,
                    m_status->m_nRestartZ == -1 ? 0 : m_status->m_nRestartZ, 0, 0);
        m_tm->SetMatchState(MATCH_STATE_NORMAL, m_tm->GetTeam(side), 0, 0);
        m_playFrames = 0;
    }

    // The script of open play: which kick comes next.
    void Script()
    {
        if (m_status->m_eMatchState != MATCH_STATE_NORMAL)
            return;
        ++m_playFrames;
        if (m_playFrames != 20)
            return;
        const int toward0 = m_tm->GetTeam(0)->m_bSide ? 1 : -1;  // x direction side 0 attacks
        switch (m_kick++) {
        case 0:  // side 0 sends it over the touch line
            m_ball.Kick(m_tm, 0, 0, 0, 0, 3000);
            break;
        case 1:  // side 1 shoots wide of side 0's goal: goal kick for side 0
            m_ball.Kick(m_tm, 1, 0, 30000, -toward0 * 4000, 0);
            break;
        case 2:  // side 0 clears over its own goal line: corner for side 1
            m_ball.Kick(m_tm, 0, -toward0 * 100000, -40000, -toward0 * 3000, 0);
            break;
        case 3:  // side 0 scores
            m_ball.Kick(m_tm, 0, toward0 * 80000, 0, toward0 * 4000, 0);
            break;
        default:  // the rest of the match: the ball circles in the middle
            m_ball.Kick(m_tm, m_ball.lastTouch, 0, 0, 0, 0);
            m_circling = true;
            break;
        }
    }

    void Frame()
    {
        m_host.UpdateLogicMTime();
        if (m_circling && m_status->m_eMatchState == MATCH_STATE_NORMAL) {
            // Small moves around the centre spot.
            const int phase = m_frame % 64;
            m_ball.pos = M3DXVector3((phase - 32) * 200, 0, (phase & 16) ? 3000 : -3000);
        } else {
            m_ball.pos = M3DXVector3(m_ball.pos.x + m_ball.step.x, 0, m_ball.pos.z + m_ball.step.z);
        }
        m_ball.pos.y = 0;
        _FootBallStatus& bs = m_ball_->GetStatus();
        bs.m_PrevPosition = bs.m_Position;
        bs.m_Position = m_ball.pos;
        m_tm->UpdateInfo();
        CheckBall();
        m_tm->UpdatePlacement();
        m_tm->UpdateRefereePool();
        Report();
        Stage();
        Report();
        Script();
        Report();
        ++m_phaseFrames;
    }

    FILE* m_out;
    bool m_quiet;
    CControlHost m_host;
    std::unique_ptr<CAIManager> m_ai;
    CTeamManager* m_tm = nullptr;
    CFootBall* m_ball_ = nullptr;
    _TeamShareStatus* m_status = nullptr;
    ScriptedBall m_ball;
    int m_frame = 0;
    int m_lastMatch = -1, m_lastPlacement = -1;
    int m_phaseFrames = 0;
    int m_playFrames = 0;
    int m_kick = 0;
    bool m_circling = false;
    bool m_finished = false;
    bool m_seenThrowIn = false, m_seenGoalKick = false, m_seenCorner = false, m_seenGoal = false,
         m_seenGoalRestart = false;
};

int RunControl(int argc, char** argv, FILE* out)
{
    bool quiet = false;
    uint32_t seed = 1;
    for (int i = 0; i < argc; ++i) {
        // --summary: only the match state changes, each stamped with the
        // match clock (minute:second), and the end state.
        if (std::strcmp(argv[i], "--quiet-placement") == 0 || std::strcmp(argv[i], "--summary") == 0)
            quiet = true;
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = (uint32_t)std::strtoul(argv[++i], nullptr, 10);
    }
    Math::SeedRandom(seed);
    CControlScenario scenario(out, quiet);
    return scenario.Run();
}

MatchScenarioRegistrar reg("control",
                           "match control: a scripted ball over the lines and into the goal, then a whole match "
                           "on the clock",
                           RunControl);

}  // namespace
