// Scenario "keeper": a table of scripted shots against a goalkeeper standing
// in his goal with GK_Wait as his command, played once against a keeper of
// ability 50 and once against one of ability 99. Each shot is kicked through
// the ball's own kick entry from a shooter with the ball at his feet; from
// then on the match plays it out: the keeper positions himself, chooses a
// save and dives, catches, parries or is beaten. Every shot ends as
//   save   the keeper holds the ball,
//   parry  he touched it and it stayed out of the goal,
//   goal   it crossed the line between the posts and under the bar,
//   miss   it went wide or over, or stopped, without the keeper touching it.
// The same seed is used for a shot against both keepers.
//   tolvane_match --scenario keeper [--summary] [--seed N]
// Without --summary each shot is followed frame by frame (the keeper's
// states and behaviours, his touches and where the ball went); --summary
// prints one line per shot and the totals of each keeper.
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
    kMetre = 2560,
    kSettleFrames = 20,     // the keeper takes his place before each shot
    kShotFrames = 150,      // 5 s for a shot to end
    kKeeperStartX = 131584,
    kShooterAbility = 85,
    kOutcomeCount = 4,
    kKeeperReach = 7680,  // 3 m: a new ball path this near the keeper is his touch
    kBehStandWithBall = 161,  // "096_GK_STAND_WITH_BALL"
    kDistributionFrames = 300,  // 10 s for the keeper to put the ball back into play
};

enum Outcome { OUT_SAVE = 0, OUT_PARRY = 1, OUT_GOAL = 2, OUT_MISS = 3 };
const char* const kOutcomeNames[kOutcomeCount] = {"save", "parry", "goal", "miss"};

// One scripted shot: where the shooter stands, the point of the goal line
// he places it at (z) and how hard he strikes it (the power sets the shot's
// height at the goal: about 0.5 m at 20, 2 m at 65-70).
struct Shot {
    const char* what;
    int metres;
    int x, z;
    int aimZ;
    int power;
};

// The goal at +x: posts at z = +/-10,140, bar 6,400 high. The near post is
// the post on the shooter's side.
const Shot kShots[] = {
    {"11 m, low near post", 11, kGoalLineX - 11 * kMetre, 3000, 8000, 20},
    {"11 m, low far post", 11, kGoalLineX - 11 * kMetre, 3000, -8000, 20},
    {"11 m, high near post", 11, kGoalLineX - 11 * kMetre, 3000, 8000, 70},
    {"11 m, high far post", 11, kGoalLineX - 11 * kMetre, 3000, -8000, 70},
    {"11 m, centre", 11, kGoalLineX - 11 * kMetre, 3000, 0, 40},
    {"20 m, low near post", 20, kGoalLineX - 20 * kMetre, 8000, 8000, 20},
    {"20 m, low far post", 20, kGoalLineX - 20 * kMetre, 8000, -8000, 20},
    {"20 m, high near post", 20, kGoalLineX - 20 * kMetre, 8000, 8000, 65},
    {"20 m, high far post", 20, kGoalLineX - 20 * kMetre, 8000, -8000, 65},
    {"20 m, centre", 20, kGoalLineX - 20 * kMetre, 8000, 0, 40},
    {"30 m, low near post", 30, kGoalLineX - 30 * kMetre, -10000, -8000, 25},
    {"30 m, low far post", 30, kGoalLineX - 30 * kMetre, -10000, 8000, 25},
    {"30 m, high near post", 30, kGoalLineX - 30 * kMetre, -10000, -8000, 60},
    {"30 m, high far post", 30, kGoalLineX - 30 * kMetre, -10000, 8000, 60},
    {"30 m, centre", 30, kGoalLineX - 30 * kMetre, -10000, 0, 40},
};
const int kShotCount = (int)(sizeof kShots / sizeof kShots[0]);
const int kKeeperAbilities[2] = {50, 99};

// The ball's events: the first goal or ball out of play ends the shot.
class CKeeperOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall& ball, int sound) override
    {
        if (sound == CFootBall::SFX_HIT_GOALPOST) {
            woodwork = true;
            ++woodworkHits;
        }
        (void)ball;
    }
    void PlayStream(CFootBall&, int) override {}
    void NetHit(CFootBall&, int, int, int, int, int) override { net = true; }
    void SetMatchState(CFootBall& ball, int state, CTeam*, int, int) override
    {
        CTeamManager* tm = ball.m_pTeamManager;
        if (tm)
            tm->m_ShareStatus.m_eMatchState = state;
        const int next = (state == MATCH_STATE_DECISION && tm) ? (int)tm->m_PendingDecision.m_eNextState : state;
        if (next == MATCH_STATE_NORMAL || ended != 0)
            return;
        ended = next;
    }
    void Reset()
    {
        woodwork = net = false;
        ended = 0;
    }
    bool woodwork = false;
    int woodworkHits = 0;
    bool net = false;
    int ended = 0;  // the match state the ball asked for (goal, corner ...)
};

struct ShotResult {
    Outcome outcome = OUT_MISS;
    std::string how;  // a few words on what happened
};

class CKeeperScenario {
public:
    CKeeperScenario(FILE* out, bool summary, long seed) : m_out(out), m_summary(summary), m_seed(seed) {}

    int Run()
    {
        CScenarioArchives archives;
        CHeadlessMatchHost host(kFrameMs);
        SetMatchHost(&host);
        m_host = &host;
        VarsManager::createAllVars();
        Math::SeedRandom((unsigned)m_seed);
        // The key-frame table and the clip library the presenter gives in the game.
        CScenarioClips clipSet;
        CPlayerAnimationLibrary& library = *clipSet.Library();
        const bool keyFrames = clipSet.HasKeyFrames();

        auto device = std::make_unique<CDevice>();
        auto ball = std::make_unique<CFootBall>();
        auto tm = std::make_unique<CTeamManager>();
        m_ball = ball.get();
        m_tm = tm.get();
        ball->SetOutlet(&m_outlet);
        // The links the match object manager gives every match object: the
        // ball judges goals and balls out of play through the team manager.
        CAIBase links;
        links.m_pDevice = device.get();
        links.m_pFootBall = ball.get();
        links.m_pTeamManager = tm.get();
        tm->CopyLinks(links);
        ball->CopyLinks(links);
        device->CopyLinks(links);
        tm->SetupStatusAndInfo();
        _NewMatchInfo* info = device->GetMatchInfo();
        info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        info->m_nAIType = AI_TYPE_NORMAL;
        for (int side = 0; side < 2; ++side) {
            SetUpScenarioTeam(device.get(), tm->GetTeam(side), side, kFormation, &library,
                              [](int, int, int) { return (int)kShooterAbility; });
        }
        _TeamShareStatus* share = tm->GetShareStatus();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
        tm->GetTeam(0)->m_sTeamState = 1;
        tm->GetTeam(1)->m_sTeamState = -1;
        m_shooter = tm->GetTeam(0)->GetPlayer(9);
        m_keeper = tm->GetTeam(1)->GetPlayer(0);

        std::fprintf(m_out,
                     "keeper scenario: %d shots at the goal at +x (posts z +/-10140, bar 6400; 2560 units a metre) "
                     "against keepers of ability %d and %d; key frames %s, clips %s\n",
                     kShotCount, kKeeperAbilities[0], kKeeperAbilities[1], keyFrames ? "loaded" : "MISSING",
                     archives.IsOpen() ? "from res.pak" : "missing (one-frame clips)");

        if (!m_summary) {
            // What the keeper's clips and key frames give (a save needs both).
            std::fprintf(m_out, "save behaviours (behaviour: clip, frames, key frame, entry frame):");
            for (int b = 151; b <= 189; ++b) {
                _PlayerKeyFrameInfo key;
                GetPlayerKeyFrameInfo(b, &key);
                const _AnimationSetInfo* set = library.GetAnimationSetInfo(key.m_nAction);
                std::fprintf(m_out, " %d: %d, %d, %d, %d;", b, key.m_nAction, set ? set->m_nFrames : 0,
                             key.m_nKeyFrame, (int)(int8_t)key.m_nLeadFrames);
            }
            std::fprintf(m_out, "\n");
        }
        ShotResult results[2][kShotCount];
        for (int k = 0; k < 2; ++k) {
            SetKeeperAbility(kKeeperAbilities[k]);
            if (!m_summary) {
                std::fprintf(m_out, "keeper of ability %d: ability bytes", kKeeperAbilities[k]);
                for (int a = 0; a < CTeam::kAbilityBytes && m_keeper->m_pAbility; ++a)
                    std::fprintf(m_out, " %d", m_keeper->m_pAbility[a]);
                if (const _PlayerDataBase* db = m_keeper->m_pDataBase) {
                    std::fprintf(m_out, "; record");
                    for (int a = 0; a < _PlayerDataBase::kAbilityCount; ++a)
                        std::fprintf(m_out, " %d", db->data[_PlayerDataBase::kAbilities + a]);
                }
                std::fprintf(m_out, "; speeds walk %d run %d fast %d\n", m_keeper->m_Move.m_nSpeedWalk,
                             m_keeper->m_Move.m_nSpeedRun, m_keeper->m_Move.m_nSpeedFast);
            }
            for (int i = 0; i < kShotCount; ++i) {
                if (!m_summary)
                    std::fprintf(m_out, "shot %d (%s) against keeper %d:\n", i + 1, kShots[i].what,
                                 kKeeperAbilities[k]);
                m_shotIndex = i;
                Math::SeedRandom((unsigned)(m_seed * 1000 + i));
                results[k][i] = PlayShot(kShots[i]);
                m_onTargetOf[i] = m_onTarget;
                if (!m_summary)
                    std::fprintf(m_out, "  outcome: %s (%s)\n", kOutcomeNames[results[k][i].outcome],
                                 results[k][i].how.c_str());
            }
        }
        Report(results);
        Distribution();
        ball->SetOutlet(nullptr);
        SetMatchHost(nullptr);
        return 0;
    }

private:
    // The keeper's abilities: the match's ability bytes (all but the
    // height byte 11) and the database record's ability bytes, which the
    // save code reads for handling and defence.
    void SetKeeperAbility(int level)
    {
        uint8_t* a = m_keeper->m_pAbility;
        if (a)
            for (int i = 0; i < CTeam::kAbilityBytes; ++i)
                if (i != 11)
                    a[i] = (uint8_t)level;
        if (_PlayerDataBase* db = m_keeper->m_pDataBase)
            for (int i = 0; i < _PlayerDataBase::kAbilityCount; ++i)
                db->data[_PlayerDataBase::kAbilities + i] = (uint8_t)level;
        m_keeper->UpdateRunSpeeds();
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

    // Everybody but the keeper and the shooter far from play.
    void ParkEverybody()
    {
        for (int side = 0; side < 2; ++side) {
            CTeam* t = m_tm->GetTeam(side);
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                Stand(p, -120000 + 10000 * s + 4000 * side, side == 0 ? -84000 : 84000, side == 0 ? 4 : 12);
            }
        }
    }

    void Frame()
    {
        ++m_frame;
        m_tm->GetTeam(0)->CalGridCoordinates();
        m_tm->GetTeam(1)->CalGridCoordinates();
        m_tm->UpdateInfo();
        m_ball->UpdateBallInfo();
        for (int side = 0; side < 2; ++side)
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = m_tm->GetTeam(side)->GetPlayer(s);
                p->UpdatePlayerAI();
                p->UpdatePosition();
            }
        if (m_ball->GetCapture())
            m_ball->UpdateBallInfo();
        m_host->UpdateLogicMTime();
    }

    bool KeeperHolds() const
    {
        return m_ball->GetCapture() == m_keeper || m_tm->GetShareStatus()->m_pBallOwner == m_keeper;
    }

    // What identifies the ball's current path: a kick or a rebound builds a
    // new one.
    struct PathSignature {
        int kicks, count;
        M3DXVector3 first;
        bool operator==(const PathSignature& o) const
        {
            return kicks == o.kicks && count == o.count && first == o.first;
        }
    };
    PathSignature Signature() const
    {
        return {m_ball->m_Status.m_nKickCounter, m_ball->m_nFrameCount, m_ball->m_Trajectory[0]};
    }
    bool NearKeeper(const M3DXVector3& b) const
    {
        const M3DXVector3& k = m_keeper->m_Move.m_vPos;
        return CVectorHelper::Distance(b.x - k.x, b.z - k.z) < kKeeperReach;
    }

    bool InGoal(const M3DXVector3& p) const
    {
        return p.x > kGoalLineX && std::abs(p.z) < CFootBall::kPostZ && p.y < CFootBall::kBarHeight;
    }

    ShotResult PlayShot(const Shot& shot)
    {
        _TeamShareStatus* share = m_tm->GetShareStatus();
        ParkEverybody();
        m_outlet.Reset();
        share->m_eMatchState = MATCH_STATE_NORMAL;
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        share->m_pBallReceiver[0] = share->m_pBallReceiver[1] = nullptr;
        share->m_pLastKicker = nullptr;

        // The shooter with the ball at his feet, facing his aim.
        const M3DXVector3 aim(kGoalLineX, 0, shot.aimZ);
        const int faceDir = CVectorHelper::DirFromCoordinate(aim.x - shot.x, aim.z - shot.z);
        Stand(m_shooter, shot.x - 600, shot.z, faceDir);
        m_shooter->SetRotation(CVectorHelper::DegreeFromCoordinate(aim.x - shot.x, aim.z - shot.z));
        m_ball->ResetStatus();
        m_ball->PutDownFootball(shot.x, shot.z);
        share->m_pBallOwner = m_shooter;
        share->m_pLastBallOwner = m_shooter;
        m_shooter->m_bBallControlled = 1;

        // The keeper in his goal, guarding.
        Stand(m_keeper, kKeeperStartX, 0, 12);
        m_keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        for (int i = 0; i < kSettleFrames; ++i) {
            Frame();
            // The shooter keeps the ball where it is until he shoots.
            m_ball->PutDownFootball(shot.x, shot.z);
            share->m_pBallOwner = m_shooter;
        }
        const M3DXVector3 kp = m_keeper->m_Move.m_vPos;
        if (!m_summary)
            std::fprintf(m_out, "  the keeper waits at (%d, %d) in state %s; shot from (%d, %d) at z %d, power %d\n",
                         kp.x, kp.z, PlayerStateName(m_keeper->m_Move.m_nState), shot.x, shot.z, shot.aimZ, shot.power);

        // The kick, as the shot state plays it. The ball's kick entry adds a
        // random sideways error to every shot; the scripted shooter places it
        // where the table says by correcting his aim for that error (the same
        // draw each time), then steps aside.
        const unsigned kickSeed = (unsigned)(m_seed * 1000 + m_shotIndex);
        int aimZ = shot.aimZ;
        M3DXVector3 lineAt;
        bool crosses = false;
        for (int attempt = 0; attempt < 4; ++attempt) {
            Kick(shot, aimZ, kickSeed);
            crosses = FindLineCrossing(&lineAt);
            if (!crosses || std::abs(lineAt.z - shot.aimZ) < 200 || attempt == 3)
                break;
            aimZ += shot.aimZ - lineAt.z;
        }
        m_shooter->LoseBall();
        share->m_pBallOwner = nullptr;
        Stand(m_shooter, 0, -84000, 4);
        if (!m_summary) {
            if (crosses)
                std::fprintf(m_out, "  the shot crosses the goal line at z %d, height %d (%s) unless the keeper stops it\n",
                             lineAt.z, lineAt.y,
                             InGoal(M3DXVector3(kGoalLineX + 1, lineAt.y, lineAt.z)) ? "on target" : "off target");
            else
                std::fprintf(m_out, "  the shot does not reach the goal line\n");
        }
        m_onTarget = crosses && InGoal(M3DXVector3(kGoalLineX + 1, lineAt.y, lineAt.z));

        ShotResult r;
        bool touched = false;
        int lastState = m_keeper->m_Move.m_nState;
        int lastBehavior = m_keeper->GetBehavior();
        for (int f = 0; f < kShotFrames; ++f) {
            const PathSignature before = Signature();
            const int woodworkBefore = m_outlet.woodworkHits;
            Frame();
            const int st = m_keeper->m_Move.m_nState;
            const int beh = m_keeper->GetBehavior();
            if (!m_summary && (st != lastState || beh != lastBehavior)) {
                const M3DXVector3 p = m_keeper->m_Move.m_vPos;
                const M3DXVector3 b = m_ball->GetPosition();
                std::fprintf(m_out, "  t=%4.2fs keeper state %s, behaviour %d at (%d, %d, %d); ball (%d, %d, %d)\n",
                             (f + 1) * kFrameMs / 1000.0, PlayerStateName(st), beh, p.x, p.y, p.z, b.x, b.y, b.z);
            }
            lastState = st;
            lastBehavior = beh;
            // A new path for the ball that the woodwork did not give it, next
            // to the keeper (nobody else is near): he touched it.
            if (!(Signature() == before) && m_outlet.woodworkHits == woodworkBefore && !KeeperHolds() &&
                NearKeeper(m_ball->GetPosition())) {
                if (!touched && !m_summary)
                    std::fprintf(m_out, "  t=%4.2fs the keeper touches the ball\n", (f + 1) * kFrameMs / 1000.0);
                touched = true;
            }
            if (KeeperHolds()) {
                r.outcome = OUT_SAVE;
                r.how = std::string(touched ? "held after a touch" : "caught") + "; " + FollowDistribution();
                return r;
            }
            const M3DXVector3 b = m_ball->GetPosition();
            if (m_outlet.ended == MATCH_STATE_GOAL || InGoal(b)) {
                r.outcome = OUT_GOAL;
                r.how = touched ? "in off the keeper" : (m_outlet.woodwork ? "in off the woodwork" : "past the keeper");
                return r;
            }
            if (m_outlet.ended != 0) {
                r.outcome = touched ? OUT_PARRY : OUT_MISS;
                const char* where = m_outlet.ended == MATCH_STATE_CORNER      ? "out for a corner"
                                    : m_outlet.ended == MATCH_STATE_GOAL_KICK ? "out for a goal kick"
                                    : m_outlet.ended == MATCH_STATE_THROW_IN  ? "out for a throw-in"
                                                                               : "play stopped";
                r.how = std::string(m_outlet.woodwork ? "off the woodwork, " : "") + where;
                return r;
            }
            if (!m_ball->IsBallMoving() && f > 2)
                break;
        }
        r.outcome = touched ? OUT_PARRY : OUT_MISS;
        const M3DXVector3 b = m_ball->GetPosition();
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s at (%d, %d)", m_ball->IsBallMoving() ? "still moving" : "at rest", b.x, b.z);
        r.how = buf;
        return r;
    }

    // The keeper with the ball in his hands deep in his goal mouth, facing
    // his net, two team-mates free in front of him: he turns, walks out to
    // his spot and puts the ball back into play.
    void Distribution()
    {
        _TeamShareStatus* share = m_tm->GetShareStatus();
        for (int k = 0; k < 2; ++k) {
            SetKeeperAbility(kKeeperAbilities[k]);
            ParkEverybody();
            m_outlet.Reset();
            share->m_eMatchState = MATCH_STATE_NORMAL;
            share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
            CTeam* own = m_tm->GetTeam(1);
            Stand(own->GetPlayer(2), 105000, -36000, 12);  // a full back, free on the wing
            Stand(own->GetPlayer(6), 40000, 20000, 12);    // a midfielder beyond the throw band
            Stand(m_keeper, 133000, 2000, 4);
            Math::SeedRandom((unsigned)(m_seed * 1000 + 500 + k));
            m_ball->ResetStatus();
            m_ball->PutDownFootball(133000, 2000);
            m_ball->SetCapture(m_keeper);
            share->m_pBallOwner = m_keeper;
            share->m_pLastBallOwner = m_keeper;
            // As a catch leaves him: the ball between his hands, standing.
            m_keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
            m_keeper->SetBehavior(kBehStandWithBall, 1);
            m_keeper->SetState(PLAYER_STATE_GK_RUNWITHBALL, nullptr);
            int turned = -1, atSpot = -1;
            std::string how = "he still holds it after 10 s";
            for (int f = 0; f < kDistributionFrames; ++f) {
                Frame();
                if (turned < 0 && m_keeper->m_Move.m_nDir == 12)
                    turned = f + 1;
                if (atSpot < 0 && m_keeper->m_Move.m_nState == PLAYER_STATE_GK_KICKOUT)
                    atSpot = f + 1;
                if (!KeeperHolds() && m_ball->IsBallMoving()) {
                    const CPlayerState_GK_KickOut& ko = m_keeper->m_StateGKKickOut;
                    static const char* const kKinds[3] = {"kicks it upfield", "throws it long", "throws it short"};
                    M3DXVector3 dest = m_ball->GetPosition();
                    m_ball->GetBallCurrentDest(&dest, nullptr);
                    const M3DXVector3& at = m_keeper->m_Move.m_vPos;
                    const CPlayer* to = ko.m_Param.m_pReceiver;
                    char buf[200];
                    std::snprintf(buf, sizeof buf, "faces the attack after %.2f s, releases from x %d after %.2f s: %s%s%s; the ball ends %d m away",
                                  turned * kFrameMs / 1000.0, at.x, (f + 1) * kFrameMs / 1000.0,
                                  ko.m_Param.m_nKind >= 0 && ko.m_Param.m_nKind <= 2 ? kKinds[ko.m_Param.m_nKind] : "?",
                                  to ? " to #" : "", to ? std::to_string(to->m_nSlot).c_str() : "",
                                  CVectorHelper::Distance(dest.x - at.x, dest.z - at.z) / kMetre);
                    how = buf;
                    break;
                }
            }
            std::fprintf(m_out, "distribution keeper %d: %s\n", kKeeperAbilities[k], how.c_str());
        }
    }

    // After a save: the keeper carries the ball to his spot and puts it back
    // into play. A few words on how.
    std::string FollowDistribution()
    {
        const int kicks = m_ball->GetStatus().m_nKickCounter;
        for (int f = 0; f < kDistributionFrames; ++f) {
            Frame();
            if (m_ball->GetStatus().m_nKickCounter == kicks || KeeperHolds())
                continue;
            const CPlayerState_GK_KickOut& ko = m_keeper->m_StateGKKickOut;
            static const char* const kKinds[3] = {"kicks it upfield", "throws it long", "throws it short"};
            const char* kind = (ko.m_Param.m_nKind >= 0 && ko.m_Param.m_nKind <= 2) ? kKinds[ko.m_Param.m_nKind]
                                                                                      : "releases it";
            M3DXVector3 dest = m_ball->GetPosition();
            m_ball->GetBallCurrentDest(&dest, nullptr);
            const M3DXVector3& k = m_keeper->m_Move.m_vPos;
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s from x %d after %.1f s; the ball ends %d m away", kind, k.x,
                          (f + 1) * kFrameMs / 1000.0,
                          CVectorHelper::Distance(dest.x - k.x, dest.z - k.z) / kMetre);
            if (!m_summary)
                std::fprintf(m_out, "  the keeper %s\n", buf);
            return buf;
        }
        return "still holds it";
    }

    // One strike of the shooter at (goal line, aimZ) with the given draw.
    void Kick(const Shot& shot, int aimZ, unsigned seed)
    {
        _TeamShareStatus* share = m_tm->GetShareStatus();
        m_ball->ResetStatus();
        m_ball->PutDownFootball(shot.x, shot.z);
        share->m_pBallOwner = m_shooter;
        share->m_pLastBallOwner = m_shooter;
        m_shooter->m_bBallControlled = 1;
        m_shooter->m_Move.m_nSpeed = 1000;
        share->m_pLastKicker = m_shooter;
        share->m_pOwnerBeforeKick = m_shooter;
        share->m_vLastKickBallPos = m_ball->GetPosition();
        m_ball->m_nKickerFacing = m_shooter->m_Move.m_nAngle;
        Math::SeedRandom(seed);
        m_ball->SetBallOutTo(FOOTBALL_STATE_SHOOT, kGoalLineX, aimZ, shot.power, 10, 0, 0);
    }

    // Where the kicked ball's path first passes the goal line (false when it
    // never does).
    bool FindLineCrossing(M3DXVector3* at) const
    {
        for (int i = 0; i < m_ball->m_nFrameCount; ++i) {
            const M3DXVector3& p = m_ball->m_Trajectory[i];
            if (p.x >= kGoalLineX) {
                *at = p;
                return true;
            }
        }
        return false;
    }

    void Report(const ShotResult (&results)[2][kShotCount])
    {
        std::vector<std::vector<int>> totals(2, std::vector<int>(kOutcomeCount, 0));
        int farShots = 0, farOnTarget = 0, farKept[2] = {}, onTarget = 0;
        for (int i = 0; i < kShotCount; ++i) {
            std::fprintf(m_out, "shot %2d: %-21s %-10s keeper %d %-5s (%s); keeper %d %-5s (%s)\n", i + 1,
                         kShots[i].what, m_onTargetOf[i] ? "on target" : "off target", kKeeperAbilities[0],
                         kOutcomeNames[results[0][i].outcome], results[0][i].how.c_str(), kKeeperAbilities[1],
                         kOutcomeNames[results[1][i].outcome], results[1][i].how.c_str());
            const bool far = kShots[i].metres >= 20;
            farShots += far ? 1 : 0;
            farOnTarget += (far && m_onTargetOf[i]) ? 1 : 0;
            onTarget += m_onTargetOf[i] ? 1 : 0;
            for (int k = 0; k < 2; ++k) {
                const Outcome o = results[k][i].outcome;
                ++totals[(size_t)k][(size_t)o];
                if (far && (o == OUT_SAVE || o == OUT_PARRY))
                    ++farKept[k];
            }
        }
        for (int k = 0; k < 2; ++k)
            std::fprintf(m_out, "total keeper %d: save %d parry %d goal %d miss %d; kept out %d of %d shots (%d on target)\n",
                         kKeeperAbilities[k], totals[k][OUT_SAVE], totals[k][OUT_PARRY], totals[k][OUT_GOAL],
                         totals[k][OUT_MISS], totals[k][OUT_SAVE] + totals[k][OUT_PARRY], kShotCount, onTarget);
        for (int k = 0; k < 2; ++k)
            std::fprintf(m_out, "from 20 m or farther keeper %d: kept out %d of %d shots (%d on target)\n",
                         kKeeperAbilities[k], farKept[k], farShots, farOnTarget);
    }

    FILE* m_out;
    bool m_summary;
    long m_seed;
    CHeadlessMatchHost* m_host = nullptr;
    CTeamManager* m_tm = nullptr;
    CFootBall* m_ball = nullptr;
    CPlayer* m_shooter = nullptr;
    CPlayer* m_keeper = nullptr;
    CKeeperOutlet m_outlet;
    int m_frame = 0;
    int m_shotIndex = 0;
    bool m_onTarget = false;
    bool m_onTargetOf[kShotCount] = {};
};

int RunKeeper(int argc, char** argv, FILE* out)
{
    long seed = 1;
    bool summary = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtol(argv[++i], nullptr, 10);
    }
    CKeeperScenario scenario(out, summary, seed);
    return scenario.Run();
}

MatchScenarioRegistrar reg("keeper",
                           "a table of shots from 11, 20 and 30 m against keepers of ability 50 and 99; each ends "
                           "as a save, parry, goal or miss [--summary] [--seed N]",
                           RunKeeper);

}  // namespace
