// Scenario "duel": a scripted dribbler of side 1 runs with the ball at side
// 0's back line, and the defender nearest to his path is ordered to tackle
// him (a standing tackle or a slide, by the draw). The team AI does not run:
// only the two duellists have orders, everybody else stands.
//   tolvane_match --scenario duel [--seed N] [--summary]
// A table of duels is played, each with its own geometry drawn from the
// seed. Each duel ends as a clean win of the ball, a foul (with the card and
// the restart the foul sets: free kick outside the fouler's penalty area,
// penalty inside, the kick to the fouled side), or a miss. Then a defender
// already on a yellow card tackles until he fouls again: he is sent off and
// his side goes on with ten, one of the ten meeting the next dribbler.
// Before that, a table of meetings: the dribbler runs past a defender who
// stands a step or two off his line, and nobody orders a tackle; whether the
// defender tackles, and whether the tackle wins the ball, is his own.
// The run ends with "result:" lines: counts of clean wins, fouls and misses,
// the meetings' standing tackles and their wins, whether every foul set the
// right restart, the send-off and the ten.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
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
    kDuels = 24,
    kDuelFrames = 240,        // 8 s for a duel to be decided
    kAfterFrames = 45,        // play on after the tackle to see who has the ball
    kBookedAttempts = 200,    // duels the booked defender gets to foul again
    kDribblerSlot = 9,
    kBackLineX = -70000,
    kStartX = -15000,
    kGoalLineX = 135168,
    kSpotTolerance = 2560,    // the victim moves on a little after the whistle
    kMeetings = 12,
    kMeetOffsetMin = 1000,    // the defender stands this far off the dribbler's line ...
    kMeetOffsetMax = 3000,    // ... up to this: the dribbler means to pass beside him
    kPastDefender = 5000,
};

const char* MatchStateName(int s)
{
    switch (s) {
    case MATCH_STATE_NORMAL: return "open play";
    case MATCH_STATE_FOUL_FREE_KICK: return "free kick";
    case MATCH_STATE_PENALTY: return "penalty";
    case MATCH_STATE_CARD: return "card";
    case MATCH_STATE_INJURY: return "injury";
    case MATCH_STATE_DECISION: return "referee's decision";
    default: return "other";
    }
}

// The ball's events are printed, not acted on.
class CDuelOutlet : public IFootBallOutlet {
public:
    void PlaySFX(CFootBall&, int) override {}
    void PlayStream(CFootBall&, int) override {}
    void NetHit(CFootBall&, int, int, int, int, int) override {}
    void SetMatchState(CFootBall&, int, CTeam*, int, int) override {}
};

enum Outcome { OUTCOME_CLEAN, OUTCOME_FOUL, OUTCOME_MISS };

struct DuelReport {
    Outcome outcome = OUTCOME_MISS;
    bool slide = false;
    bool restartOk = false;
    int card = 0;             // 0 none, 2 yellow, 3 red (as booked)
    CPlayer* fouler = nullptr;
};

class CDuel {
public:
    CDuel(FILE* out, bool summary, CTeamManager* tm, CFootBall* ball, CHeadlessMatchHost* host)
        : m_out(out), m_summary(summary), m_tm(tm), m_ball(ball), m_host(host)
    {
    }

    void Stand(CPlayer* p, int x, int z, int dir)
    {
        if (p->m_pCurState)
            p->m_pCurState->SetComplete(true);  // a slide does not let go otherwise
        p->SetPosition(M3DXVector3(x, 0, z));
        p->m_Move.m_vVelocity = M3DXVector3();
        p->m_Move.m_nSpeed = 0;
        p->m_Move.m_fSpeed = 0.0f;
        p->m_bInjured = 0;
        p->SetRotation(dir << 12);
        if (p->m_nControl != PLAYER_CONTROL_NONE) {
            p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            p->SetState(PLAYER_STATE_WAIT, nullptr);
        }
    }

    // Everybody in place: side 0's back four on its line, the others far
    // away; open play, nobody with the ball.
    void Reset()
    {
        _TeamShareStatus* s = m_tm->GetShareStatus();
        s->m_eMatchState = MATCH_STATE_NORMAL;
        s->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        s->m_pBallOwner = s->m_pLastBallOwner = s->m_pPrevBallOwner = nullptr;
        s->m_pLastKicker = nullptr;
        s->m_pBallReceiver[0] = s->m_pBallReceiver[1] = nullptr;
        s->m_pFouledPlayer = s->m_pFoulOffender = nullptr;
        s->m_pTackleCommentPlayer = nullptr;
        s->m_nTackleCommentFrames = 0;
        m_tm->m_bLooseBallAfterTackle = 0;
        for (int side = 0; side < 2; ++side) {
            CTeam* t = m_tm->GetTeam(side);
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                CPlayer* p = t->GetPlayer(k);
                if (side == 0 && k >= 1 && k <= 4)
                    Stand(p, kBackLineX, -24000 + 12000 * (k - 1) + (k > 2 ? 4000 : 0), 4);
                else
                    Stand(p, 60000 + 6000 * k, side == 0 ? -80000 : 80000, side == 0 ? 4 : 12);
            }
        }
        m_ball->ResetStatus();
    }

    void GiveBall(CPlayer* p)
    {
        _TeamShareStatus* s = m_tm->GetShareStatus();
        const M3DXVector3 at = p->m_Move.m_vPos + CVectorHelper::Vec3FromDirAndLen(600, p->m_Move.m_nDir);
        m_ball->PutDownFootball(at.x, at.z);
        s->m_pBallOwner = p;
        s->m_pLastBallOwner = p;
    }

    void Frame()
    {
        ++m_frame;
        m_tm->GetTeam(0)->CalGridCoordinates();
        m_tm->GetTeam(1)->CalGridCoordinates();
        m_tm->UpdateInfo();
        m_ball->UpdateBallInfo();
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                CPlayer* p = m_tm->GetTeam(side)->GetPlayer(k);
                if (p->m_nControl == PLAYER_CONTROL_NONE)
                    continue;  // sent off: he takes no part
                p->UpdatePlayerAI();
                p->UpdateFatigue();
                p->UpdatePosition();
                p->AdvanceFrame();
            }
        if (m_ball->GetCapture())
            m_ball->UpdateBallInfo();
        m_host->UpdateLogicMTime();
        // State changes of the two duellists.
        for (int i = 0; i < 2; ++i) {
            CPlayer* p = i == 0 ? m_defender : m_dribbler;
            if (!p || p->m_Move.m_nState == m_seen[i])
                continue;
            m_seen[i] = p->m_Move.m_nState;
            if (!m_summary)
                std::fprintf(m_out, "    t=%5.2fs %s: state %s, behaviour %d, at (%d, %d)\n", T(),
                             i == 0 ? "defender" : "dribbler", PlayerStateName(m_seen[i]), p->GetBehavior(),
                             p->m_Move.m_vPos.x / 256, p->m_Move.m_vPos.z / 256);
        }
    }
    double T() const { return m_frame * kFrameMs / 1000.0; }

    // The restart a foul by `fouler` on `victim` must set.
    bool CheckRestart(CPlayer* fouler, CPlayer* victim, bool inArea)
    {
        _TeamShareStatus* s = m_tm->GetShareStatus();
        const int ms = s->m_eMatchState;
        const int want = inArea ? MATCH_STATE_PENALTY : MATCH_STATE_FOUL_FREE_KICK;
        bool ok = s->m_pAwardedTeam == victim->m_pTeam;
        if (ms == MATCH_STATE_DECISION) {
            const _PendingDecision& d = m_tm->m_PendingDecision;
            ok = ok && d.m_pTeam == victim->m_pTeam &&
                 (d.m_eNextState == want || d.m_eNextState == MATCH_STATE_CARD || d.m_eNextState == MATCH_STATE_INJURY);
        } else {
            ok = ok && ms == want;
            if (ms == MATCH_STATE_FOUL_FREE_KICK)
                ok = ok && CVectorHelper::Distance(s->m_nRestartX - victim->m_Move.m_vPos.x,
                                                   s->m_nRestartZ - victim->m_Move.m_vPos.z) <= kSpotTolerance;
        }
        ok = ok && s->m_pFoulOffender == fouler && s->m_pFouledPlayer == victim;
        return ok;
    }

    // One duel: the dribbler from (kStartX, z) toward side 0's goal; the
    // defender is ordered to tackle once the draw's distance is reached.
    DuelReport Play(int n, CPlayer* defender, bool slide, int z, int defenderZ, int defenderX, int trigger)
    {
        DuelReport r;
        r.slide = slide;
        CTeam* home = m_tm->GetTeam(0);
        m_dribbler = m_tm->GetTeam(1)->GetPlayer(kDribblerSlot);
        m_defender = defender;
        // Both start afresh: no command or state left over from the last duel.
        for (CPlayer* p : {m_dribbler, defender}) {
            p->InitAllPlayerCmd();
            p->InitAllPlayerState();
        }
        Stand(m_dribbler, kStartX, z, 12);
        Stand(defender, defenderX, defenderZ, 4);
        GiveBall(m_dribbler);
        // He is already running with it.
        m_dribbler->m_Move.m_nSpeed = m_dribbler->m_Move.m_nSpeedRun;
        m_dribbler->m_Move.m_fSpeed = (float)m_dribbler->m_Move.m_nSpeedRun;
        m_dribbler->m_Move.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(m_dribbler->m_Move.m_nSpeedRun, 12);
        m_dribbler->m_Move.m_nBallDir = 12;
        m_dribbler->m_Move.m_nBallAngle = 12 << 12;
        m_dribbler->m_Move.m_nBallDist = 600;
        m_seen[0] = defender->m_Move.m_nState;
        m_seen[1] = m_dribbler->m_Move.m_nState;
        _CmdParam_Dribble run;
        run.m_nRunType = 0;
        run.m_vDest = M3DXVector3(-kGoalLineX + 4000, 0, z);
        m_dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &run);
        if (!m_summary)
            std::fprintf(m_out, "  duel %d: dribbler from (%d, %d); defender #%d at (%d, %d), %s at %d\n", n,
                         kStartX / 256, z / 256, defender->m_nSlot, defenderX / 256, defenderZ / 256,
                         slide ? "slide" : "standing tackle", trigger / 256);
        _TeamShareStatus* s = m_tm->GetShareStatus();
        const int yellowBefore = home->GetYellowCard(defender->m_nSlot);
        const int redBefore = home->GetRedCard(defender->m_nSlot);
        bool ordered = false, won = false, foul = false, inArea = false;
        int orderedAt = 0;
        for (int f = 0; f < kDuelFrames && !foul; ++f) {
            if (!ordered) {
                const M3DXVector3 d = m_dribbler->m_Move.m_vPos - defender->m_Move.m_vPos;
                if (CVectorHelper::Distance(d.x, d.z) <= trigger) {
                    ordered = true;
                    orderedAt = f;
                    defender->SetCommand(slide ? PLAYER_COMMAND_SLIDETACKLE : PLAYER_COMMAND_TACKLE, nullptr);
                    if (!m_summary)
                        std::fprintf(m_out, "    t=%5.2fs order: defender %s\n", T(),
                                     slide ? "SlideTackle" : "Tackle");
                }
            }
            // The fouler's position decides the restart; keep it before the frame.
            inArea = defender->IsInForbiddenZone(1);
            Frame();
            const int st = defender->m_Move.m_nState;
            if ((st == PLAYER_STATE_TACKLE && defender->m_StateTackle.m_bWon) ||
                (st == PLAYER_STATE_SLIDETACKLE && defender->m_StateSlideTackle.m_bWon))
                won = true;
            foul = s->m_eMatchState != MATCH_STATE_NORMAL;
            if (ordered && !foul && f - orderedAt > kAfterFrames + 60 && (won || s->m_pBallOwner != m_dribbler))
                break;
        }
        if (foul) {
            r.outcome = OUTCOME_FOUL;
            r.fouler = s->m_pFoulOffender;
            r.restartOk = CheckRestart(defender, m_dribbler, inArea);
            if (home->GetRedCard(defender->m_nSlot) && !redBefore)
                r.card = 3;
            else if (home->GetYellowCard(defender->m_nSlot) > yellowBefore)
                r.card = 2;
            std::fprintf(m_out,
                         "duel %d: foul by #%d (%s) on the dribbler at (%d, %d)%s; card %s; restart %s for side %d "
                         "at (%d, %d): %s\n",
                         n, defender->m_nSlot, slide ? "slide" : "standing tackle", m_dribbler->m_Move.m_vPos.x / 256,
                         m_dribbler->m_Move.m_vPos.z / 256, inArea ? " in his own area" : "",
                         r.card == 3 ? "red" : (r.card == 2 ? "yellow" : "none"), MatchStateName(s->m_eMatchState),
                         s->m_pAwardedTeam ? s->m_pAwardedTeam->m_iTeamIndex : -1, s->m_nRestartX / 256,
                         s->m_nRestartZ / 256, r.restartOk ? "right" : "WRONG");
        } else if (won) {
            r.outcome = OUTCOME_CLEAN;
            std::fprintf(m_out, "duel %d: #%d wins the ball cleanly (%s)%s\n", n, defender->m_nSlot,
                         slide ? "slide" : "standing tackle",
                         s->m_pBallOwner ? (s->m_pBallOwner->m_pTeam == home ? ", his side keeps it" : ", it runs back to the dribbler's side")
                                         : ", the ball runs loose");
        } else {
            r.outcome = OUTCOME_MISS;
            std::fprintf(m_out, "duel %d: #%d %s; the dribbler %s\n", n, defender->m_nSlot,
                         ordered ? (slide ? "slides and misses" : "misses the tackle") : "never gets the order",
                         s->m_pBallOwner == m_dribbler ? "goes on with the ball" : "loses the ball anyway");
        }
        return r;
    }

    // One meeting without an order to tackle: the dribbler runs past a
    // defender who stands facing him; the defender's own standing state
    // decides whether and when to tackle. Returns 0 when he never made a
    // standing tackle, 1 when he made one and missed, 2 when it won the ball.
    int Meet(int n, CPlayer* defender, int z, int defenderZ)
    {
        m_dribbler = m_tm->GetTeam(1)->GetPlayer(kDribblerSlot);
        m_defender = defender;
        for (CPlayer* p : {m_dribbler, defender}) {
            p->InitAllPlayerCmd();
            p->InitAllPlayerState();
        }
        Stand(m_dribbler, kStartX, z, 12);
        Stand(defender, kBackLineX, defenderZ, 4);
        GiveBall(m_dribbler);
        m_dribbler->m_Move.m_nSpeed = m_dribbler->m_Move.m_nSpeedRun;
        m_dribbler->m_Move.m_fSpeed = (float)m_dribbler->m_Move.m_nSpeedRun;
        m_dribbler->m_Move.m_vVelocity = CVectorHelper::Vec3FromDirAndLen(m_dribbler->m_Move.m_nSpeedRun, 12);
        m_seen[0] = defender->m_Move.m_nState;
        m_seen[1] = m_dribbler->m_Move.m_nState;
        _CmdParam_Dribble run;
        run.m_nRunType = 0;
        run.m_vDest = M3DXVector3(-kGoalLineX + 4000, 0, z);
        m_dribbler->SetCommand(PLAYER_COMMAND_DRIBBLE, &run);
        if (!m_summary)
            std::fprintf(m_out, "  meet %d: dribbler from (%d, %d) past defender #%d at (%d, %d)\n", n,
                         kStartX / 256, z / 256, defender->m_nSlot, kBackLineX / 256, defenderZ / 256);
        _TeamShareStatus* s = m_tm->GetShareStatus();
        bool tackled = false, won = false;
        for (int f = 0; f < kDuelFrames && s->m_eMatchState == MATCH_STATE_NORMAL && !won; ++f) {
            Frame();
            if (defender->m_Move.m_nState == PLAYER_STATE_TACKLE) {
                tackled = true;
                won = defender->m_StateTackle.m_bWon != 0;
            }
            // Past him, or the ball gone some other way: the meeting is over.
            if (m_dribbler->m_Move.m_vPos.x < kBackLineX - kPastDefender || s->m_pBallOwner != m_dribbler)
                break;
        }
        std::fprintf(m_out, "meet %d: #%d %s\n", n, defender->m_nSlot,
                     won ? "tackles and wins the ball" : (tackled ? "tackles and misses" : "makes no standing tackle"));
        return won ? 2 : (tackled ? 1 : 0);
    }

    // The back-four defender nearest to a line z.
    CPlayer* NearestDefender(int z)
    {
        CTeam* home = m_tm->GetTeam(0);
        CPlayer* best = nullptr;
        int bestD = 0;
        for (int k = 1; k <= 4; ++k) {
            CPlayer* p = home->GetPlayer(k);
            if (p->m_nControl == PLAYER_CONTROL_NONE)
                continue;
            const int d = std::abs(p->m_Move.m_vPos.z - z);
            if (!best || d < bestD) {
                best = p;
                bestD = d;
            }
        }
        return best;
    }

    FILE* m_out;
    bool m_summary;
    CTeamManager* m_tm;
    CFootBall* m_ball;
    CHeadlessMatchHost* m_host;
    CPlayer* m_defender = nullptr;
    CPlayer* m_dribbler = nullptr;
    int m_seen[2] = {-1, -1};
    int m_frame = 0;
};

int RunDuel(int argc, char** argv, FILE* out)
{
    long seed = 1;
    bool summary = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
            seed = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
    }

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
    CDuelOutlet outlet;
    ball->SetOutlet(&outlet);
    tm->m_pFootBall = ball.get();
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    _TeamShareStatus* share = tm->GetShareStatus();
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    info->m_nAIType = AI_TYPE_NORMAL;
    info->m_bStoppageScenes = 0;  // the foul stops play at once
    info->m_nSetupValue = (int16_t)(5 + Math::Random(10));
    for (int side = 0; side < 2; ++side) {
        SetUpScenarioTeam(device.get(), tm->GetTeam(side), side, kFormation, &library,
                          [](int s, int k, int a) { return 55 + (k * 7 + a * 5 + s * 11) % 40; });
    }
    share->m_eMatchState = MATCH_STATE_NORMAL;
    share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    CTeam* home = tm->GetTeam(0);
    CTeam* away = tm->GetTeam(1);
    home->m_sTeamState = -1;
    away->m_sTeamState = 1;

    std::fprintf(out, "duel scenario: side 1 dribbles at side 0's back line (side 0 defends -x); key frames %s, "
                      "clips %s; leniency %d\n",
                 keyFrames ? "loaded" : "MISSING", archives.IsOpen() ? "from res.pak" : "missing (one-frame clips)",
                 info->m_nSetupValue);
    if (!summary)
        std::fprintf(out, "units / 256\n");

    CDuel duel(out, summary, tm.get(), ball.get(), &host);
    int clean = 0, fouls = 0, misses = 0, slides = 0, standing = 0;
    bool restartsOk = true;
    for (int n = 1; n <= kDuels; ++n) {
        duel.Reset();
        home->ResetMatchRecords();
        away->ResetMatchRecords();
        const int z = Math::Random(-16000, 16000);
        const bool slide = Math::Random(1) == 0;
        CPlayer* defender = duel.NearestDefender(z);
        const int defenderX = kBackLineX - Math::Random(0, 30000);
        const int defenderZ = z + Math::Random(-6000, 6000);
        const int trigger = slide ? Math::Random(2500, 7000) : Math::Random(6000, 14000);
        const DuelReport r = duel.Play(n, defender, slide, z, defenderZ, defenderX, trigger);
        (slide ? slides : standing)++;
        if (r.outcome == OUTCOME_CLEAN)
            ++clean;
        else if (r.outcome == OUTCOME_FOUL) {
            ++fouls;
            restartsOk = restartsOk && r.restartOk;
        } else
            ++misses;
    }

    // Meetings: nobody is ordered to tackle; the defender beside the
    // dribbler's way decides for himself.
    int meetTackles = 0, meetWins = 0;
    for (int n = 1; n <= kMeetings; ++n) {
        duel.Reset();
        home->ResetMatchRecords();
        away->ResetMatchRecords();
        const int z = Math::Random(-16000, 16000);
        const int off = Math::Random(kMeetOffsetMin, kMeetOffsetMax) * (Math::Random(1) == 0 ? -1 : 1);
        const int r = duel.Meet(n, duel.NearestDefender(z), z, z + off);
        meetTackles += r > 0 ? 1 : 0;
        meetWins += r == 2 ? 1 : 0;
    }

    // A defender already on a yellow card fouls again.
    duel.Reset();
    home->ResetMatchRecords();
    away->ResetMatchRecords();
    CPlayer* booked = home->GetPlayer(2);
    home->SetYellowCard(2);
    std::fprintf(out, "booked: #2 of side 0 has a yellow card\n");
    // Fouls without a card do not send him off: he goes on tackling until a
    // foul worth a card.
    bool fouledAgain = false, sentOff = false;
    int attempt = 0, plainFouls = 0;
    for (; attempt < kBookedAttempts && !home->GetRedCard(2); ++attempt) {
        duel.Reset();
        const int z = booked->m_Move.m_vPos.z + Math::Random(-4000, 4000);
        const DuelReport r =
            duel.Play(kDuels + 1 + attempt, booked, true, z, z + Math::Random(-5000, 5000),
                      kBackLineX - Math::Random(0, 15000), Math::Random(2500, 6000));
        if (r.outcome == OUTCOME_FOUL) {
            fouledAgain = true;
            restartsOk = restartsOk && r.restartOk;
            if (!home->GetRedCard(2))
                ++plainFouls;
        }
    }
    const int record = home->SquadRecordOf(2);
    sentOff = fouledAgain && home->GetRedCard(2) && home->m_bSentOff[record];
    std::fprintf(out, "booked: #2 %s after %d duels (%d fouls without a card); red card %d, sent off %d, "
                      "side 0 red cards %d, yellow cards %d\n",
                 fouledAgain ? "fouls again" : "never fouls again", attempt, plainFouls, home->GetRedCard(2),
                 home->m_bSentOff[record], home->m_iRedCardCount, home->GetYellowCard(2));

    // The restart: the side plays on without him.
    home->EnableAllPlayersStatus(1);
    away->EnableAllPlayersStatus(1);
    int onPitch = 0;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k)
        if (home->GetPlayer(k)->m_nControl != PLAYER_CONTROL_NONE)
            ++onPitch;
    std::fprintf(out, "restart: side 0 has %d players, #2 %s\n", onPitch,
                 booked->m_nControl == PLAYER_CONTROL_NONE ? "is off the pitch" : "still plays");
    bool playsOn = false;
    if (sentOff) {
        duel.Reset();
        const M3DXVector3 before = booked->m_Move.m_vPos;
        const int z = -4000;
        CPlayer* next = duel.NearestDefender(z);
        const DuelReport r = duel.Play(kDuels + kBookedAttempts + 1, next, false, z, z, kBackLineX, 12000);
        const bool stood = booked->m_Move.m_vPos.x == before.x && booked->m_Move.m_vPos.z == before.z;
        playsOn = next && next != booked && stood && share->m_eMatchState != MATCH_STATE_NONE;
        std::fprintf(out, "ten: #%d meets the next dribbler (%s); #2 takes no part\n", next ? next->m_nSlot : -1,
                     r.outcome == OUTCOME_CLEAN ? "clean win" : (r.outcome == OUTCOME_FOUL ? "foul" : "miss"));
    }

    std::fprintf(out, "duels: %d (%d slides, %d standing tackles): %d clean wins, %d fouls, %d misses\n", kDuels,
                 slides, standing, clean, fouls, misses);
    std::fprintf(out, "result: clean-wins %d\n", clean);
    std::fprintf(out, "result: fouls %d\n", fouls);
    std::fprintf(out, "result: misses %d\n", misses);
    std::fprintf(out, "meetings: %d: %d standing tackles, %d won\n", kMeetings, meetTackles, meetWins);
    std::fprintf(out, "result: meetings %d\n", kMeetings);
    std::fprintf(out, "result: meeting-tackles %d\n", meetTackles);
    std::fprintf(out, "result: meeting-tackles-won %d\n", meetWins);
    std::fprintf(out, "result: restarts-right %s\n", restartsOk ? "yes" : "no");
    std::fprintf(out, "result: sent-off %s\n", sentOff ? "yes" : "no");
    std::fprintf(out, "result: players-left %d\n", onPitch);
    std::fprintf(out, "result: plays-on-with-ten %s\n", playsOn && onPitch == 10 ? "yes" : "no");
    ball->SetOutlet(nullptr);
    SetMatchHost(nullptr);
    return 0;
}

MatchScenarioRegistrar reg("duel",
                           "a scripted dribbler runs at the back line and a defender tackles; a table of duels, "
                           "fouls with their restarts, and a booked defender sent off [--seed N] [--summary]",
                           RunDuel);

}  // namespace
