// Scenario "loose-ball": a ball nobody owns rolls across midfield between the
// two teams. Each team's AI sends its chaser (the go-for-ball pool and the
// GetBall command); the player whom the prediction names (fewest frames to
// meet the ball's path at full speed) should get there first and take the
// ball with a get-ball action that suits its height and speed.
//   tolvane_match --scenario loose-ball [--seed N] [--summary]
// Without --summary every chase is followed second by second; with it only
// the prediction and who won the ball and how are printed.
//
// The reception clips (trap, control on the run) are played by player
// states that are still being built; here the scenario plays their part:
// once the get-ball chooser finds a behaviour that meets the ball, the
// player moves to the contact point over the clip's key frame and takes the
// ball there (CPlayer::GetBall), or misses and chases on.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/team/GoForBallPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "tools/match/Scenario.h"

namespace {

enum {
    kFrameMs = 33,
    kFramesPerSecond = 30,
    kMaxFrames = 450,          // 15 s per chase
    kFormation0 = 0,
    kFormation1 = 5,
    kVarPassActive = 88,       // 0: passes take the integer path (no kicker needed)
    kHeightLow = 2500,
    kTakeMargin = 1200,
    kLooseEndSpeed = 60,       // a loose ball slows to this at its end point
    kKeeperLineX = 131584,     // a keeper's place on his goal line
};

// The archives the device reads "form.bin", "ai.bin" and the key-frame
// table from.
class CLooseBallArchives {
public:
    CLooseBallArchives()
    {
        InitPathRoots();
        m_main = std::make_unique<CResFile>();
        if (m_main->Open("res.pak"))
            m_manager.AddResFile(m_main.get(), 1);
        else
            m_main.reset();
        SetGameResourceManager(&m_manager);
    }
    ~CLooseBallArchives()
    {
        SetGameResourceManager(nullptr);
        if (m_main)
            m_manager.RemoveResFile(m_main.get());
    }
    bool Loaded() const { return m_main != nullptr; }

private:
    CResourceManager m_manager;
    std::unique_ptr<CResFile> m_main;
};

// One loose ball: where it starts and where it rolls to; with a start
// speed (units per 50 ms) it is a ball knocked loose that slows down to stop
// near that point (a deflection), without one a pass that went astray.
struct Roll {
    const char* what;
    int fromX, fromZ, toX, toZ;
    int speed;  // 0: a pass
};

const Roll kRolls[] = {
    {"ball played loose across the centre circle", -3000, -26000, 3000, -2000, 0},
    {"slow ball into the gap between the lines", -12000, 20000, -2000, 8000, 0},
    {"pass gone astray over midfield", -20000, -26000, 4000, 6000, 0},
    {"ball knocked loose along the halfway line", 3000, 30000, 0, 6000, 0},
    {"short pass nobody was meant to get", 14000, -16000, 2000, 2000, 0},
    {"deflection that rolls toward the centre spot", 10000, 24000, 1000, 3000, 700},
};

const char* BehaviorName(int b)
{
    switch (b) {
    case 2: return "002_RUN (runs onto it)";
    case 3: return "003_RUN_FAST (runs onto it at speed)";
    case 28: case 235: return "018_CONTROL";
    case 29: case 236: return "019_CONTROL_LOW";
    case 30: return "020_CONTROL_HIGH";
    case 31: case 35: return "023_CONTROL_HIGH_RUN";
    case 32: case 33: case 230: case 231: return "021_STOPBALL";
    case 36: return "024_CONTROL_JUMP_RUN";
    case 37: case 39: case 222: case 224: return "025_TURN45_WITHBALL_LEFT";
    case 38: case 40: case 223: case 225: return "026_TURN45_WITHBALL_RIGHT";
    case 43: case 46: return "028_029_TURN90_WITHBALL_RLEG2R";
    case 44: case 45: return "030_031_TURN90_WITHBALL_RLEG2L";
    case 49: case 50: return "032_TURN90_WITHBALL_RIGHT_LOW";
    case 51: case 226: return "034_TURN90_WITHBALL_FAST_LEFT";
    case 52: case 227: return "033_TURN90_WITHBALL_FAST_RIGHT";
    case 53: case 54: return "035_TURN180_WITHBALL_LOW";
    case 57: case 58: return "037_TURN180_WITHBALL_FAST_LONG";
    case 59: case 60: return "038_TURN180_WITHBALL_DRIBBLE";
    case 61: case 62: return "039_CONTROL90_RIGHT";
    case 63: case 64: return "040_CONTROL90_RIGHT_LOW";
    case 65: case 66: return "041_CONTROL180";
    case 67: case 68: return "042_CONTROL_HIGH90_RIGHT";
    case 69: case 70: return "043_CONTROL_HIGH180";
    case 71: case 74: return "044_DRIBBLE";
    case 72: case 75: case 207: return "045_DRIBBLE_RUN";
    case 73: return "046_DRIBBLE_RUN_FAST";
    case 77: return "047_DRIBBLE_RUN_HEAD";
    case 80: case 81: return "049_DRIBBLE_SIDE_LEFT_TO_FRONT";
    case 209: return "125_TURN135_LEFT";
    case 210: return "126_TURN135_RIGHT";
    case 214: case 215: return "128_CONTROL_FAR";
    default: return "other";
    }
}

const char* KindName(int kind)
{
    return kind == PLAYERGETBALL_TRAP ? "trap" : kind == PLAYERGETBALL_RECEIVE ? "take on the move" : "?";
}

// A reception being played: the clip runs to its key frame, moving the
// player onto the contact point.
struct Attempt {
    CPlayer* player = nullptr;
    int kind = -1;
    _PlayerGetBallParam param;
    int keyMs = 0;
    int elapsedMs = 0;
    M3DXVector3 start;
};

// Every outfield player on his formation spot for a ball at the centre spot
// (the spot of the side without the ball: nobody has it), read from the
// formation record, and the keepers on their goal lines. (The formation
// targets the match keeps are worked out from the ball as play runs; read
// before a chase's first frame they put all twenty on one point.)
void PlaceTeams(CTeam* teams[2])
{
    for (int side = 0; side < 2; ++side) {
        CTeam* t = teams[side];
        t->CalGridCoordinates();
        t->SetDefaultPosition(0, 0);
        const _TeamFormation* spots = t->GetDevice()->GetTeamFormationInfo(side == 0 ? kFormation0 : kFormation1);
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = t->GetPlayer(s);
            if (s == 0)
                p->SetPosition(M3DXVector3(t->m_bSide ? -kKeeperLineX : kKeeperLineX, 0, 0));
            else if (spots) {
                const _TeamFormation_PlayerInfo& e = spots->Entry(1, 2, 2, s);
                p->SetPosition(M3DXVector3(t->GridToPos(e.m_nCol), 0, t->GridToPos(e.m_nRow)));
            }
            p->m_Move.m_vVelocity = M3DXVector3();
            p->m_Move.m_nSpeed = 0;
            p->m_Move.m_fSpeed = 0.0f;
            p->SetRotation(side == 0 ? 4 << 12 : 12 << 12);
            if (p->m_Move.m_pPool)
                p->m_Move.m_pPool->Remove(s);
            p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
            p->SetState(PLAYER_STATE_WAIT, nullptr);
        }
    }
}

void UpdateBallRelations(CTeam* teams[2], const M3DXVector3& b)
{
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            _PlayerMove& m = teams[side]->GetPlayer(s)->m_Move;
            const int dx = b.x - m.m_vPos.x, dz = b.z - m.m_vPos.z;
            m.m_nBallAngle = CVectorHelper::DegreeFromCoordinate(dx, dz);
            m.m_nBallDir = (uint16_t)CVectorHelper::DirFromDegree(m.m_nBallAngle);
            m.m_nBallDist = CVectorHelper::Distance(dx, dz);
        }
}

// The turn state may still be a shell that never finishes by itself: a turn
// is finished here after a few frames (facing turned, a paused run resumed).
enum { kTurnFrames = 3 };

void FinishTurns(CTeam* teams[2], int turnFrames[2][CTeam::kFieldPlayers])
{
    for (int side = 0; side < 2; ++side)
        for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
            CPlayer* p = teams[side]->GetPlayer(s);
            int& n = turnFrames[side][s];
            if (p->m_Move.m_nState != PLAYER_STATE_TURNON || p->m_pCurState != &p->m_StateTurnOn ||
                p->m_StateTurnOn.IsComplete() || p->m_StateTurnOn.m_nElapsedMs != 0) {
                n = 0;
                continue;
            }
            if (++n < kTurnFrames)
                continue;
            n = 0;
            const int dir = p->m_StateTurnOn.m_nTargetDir >= 0 ? p->m_StateTurnOn.m_nTargetDir & 15 : p->m_Move.m_nBallDir;
            p->SetRotation(dir << 12);
            p->m_StateTurnOn.SetComplete(true);
            if (p->m_StateTurnOn.m_nResumeState == PLAYER_STATE_RUNTO)
                p->ResumeState(PLAYER_STATE_RUNTO);
        }
}

// The race between the two chasers the teams sent: the one who meets the
// ball's path in fewer frames at full speed (CPlayer::GetBallFrames) is
// predicted to get there first. Null until a team has a chaser.
CPlayer* Predict(CTeam* teams[2], int frames[2], int slots[2])
{
    CPlayer* best = nullptr;
    int bestFrames = 0x7FFFFFFF;
    for (int side = 0; side < 2; ++side) {
        CGoForBallPool* pool = static_cast<CGoForBallPool*>(teams[side]->GetPool(AI_POOL_GOFORBALL));
        slots[side] = pool ? pool->GetPlayerID() : -1;
        frames[side] = -1;
        if (slots[side] < 0)
            continue;
        CPlayer* p = teams[side]->GetPlayer(slots[side]);
        int fast = 0, run = 0;
        p->GetBallFrames(&fast, &run, nullptr, nullptr);
        frames[side] = fast;
        if (fast < bestFrames) {
            best = p;
            bestFrames = fast;
        }
    }
    return best;
}

// Asks the chooser for a reception that meets the ball now: on the move
// toward the attacked goal first, else a trap facing where he stands.
bool FindReception(CPlayer* p, Attempt* a)
{
    const int attack = (p->m_pTeam && p->m_pTeam->m_bSide) ? 4 : 12;
    const int anySub = 0;
    _PlayerGetBallParam param;
    int kind = PLAYERGETBALL_RECEIVE;
    if (!p->GetPlayerGetBallAction(PLAYERGETBALL_RECEIVE, attack, (void*)&anySub, &param, 0, -1)) {
        kind = PLAYERGETBALL_TRAP;
        if (!p->GetPlayerGetBallAction(PLAYERGETBALL_TRAP, p->m_Move.m_nDir, (void*)&anySub, &param, 0, -1))
            return false;
    }
    a->player = p;
    a->kind = kind;
    a->param = param;
    const float frames = p->GetAnimRealFrame(param.m_KeyFrame.m_nAction, (float)param.m_KeyFrame.m_nKeyFrame);
    a->keyMs = (int)(frames * 50.0f);
    a->elapsedMs = 0;
    a->start = p->m_Move.m_vPos;
    _State_Param_Trap rec;
    rec.m_nBehavior = param.m_KeyFrame.m_nBehavior;
    rec.m_nEndDir = p->m_Move.m_nDir;
    rec.m_nTurn = param.m_nTurnSteps;
    rec.m_vRunUp = param.m_vContactOffset;
    rec.m_nContactLow = param.m_KeyFrame.m_nLowHeight;
    rec.m_nContactHigh = param.m_KeyFrame.m_nHighHeight;
    if (p->m_pCurState)
        p->m_pCurState->SetComplete(true);
    p->SetState(PLAYER_STATE_TRAP, &rec);
    p->SetBehavior(rec.m_nBehavior, 0);
    return true;
}

const char* Who(char* buf, size_t n, const CPlayer* p)
{
    if (!p)
        std::snprintf(buf, n, "nobody");
    else
        std::snprintf(buf, n, "team%d #%d", p->m_pTeam ? p->m_pTeam->m_iTeamIndex : -1, (int)p->m_nSlot);
    return buf;
}

int RunLooseBall(int argc, char** argv, FILE* out)
{
    long seed = 1;
    bool summary = false;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--summary")
            summary = true;
        else if (a == "--seed" && i + 1 < argc)
            seed = std::strtol(argv[++i], nullptr, 10);
    }
    CLooseBallArchives archives;
    CHeadlessMatchHost host(kFrameMs);
    SetMatchHost(&host);
    VarsManager::createAllVars();
    VarsManager::setVarClamped(kVarPassActive, 0);
    Math::SeedRandom((unsigned)seed);
    const bool keyFrames = LoadKeyFrameInfo() != 0;
    auto device = std::make_unique<CDevice>();
    auto ball = std::make_unique<CFootBall>();
    auto tm = std::make_unique<CTeamManager>();
    tm->m_pFootBall = ball.get();
    tm->m_pDevice = device.get();
    tm->SetupStatusAndInfo();
    _TeamShareStatus* share = tm->GetShareStatus();
    _NewMatchInfo* info = device->GetMatchInfo();
    info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
    const int formation[2] = {kFormation0, kFormation1};
    CTeam* teams[2] = {tm->GetTeam(0), tm->GetTeam(1)};
    for (int side = 0; side < 2; ++side) {
        CTeam* t = teams[side];
        info->m_nFormation[side] = (uint16_t)formation[side];
        device->LoadDefaultTeamTactic(t, formation[side]);
        t->m_TeamInfo.data[_TeamDataBase::kPlayerCount] = CTeam::kFieldPlayers;
        for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
            _PlayerDataBase& rec = t->m_SquadPlayers[k];
            for (int a = 0; a < 14; ++a)
                rec.data[_PlayerDataBase::kAbilities + a] = (uint8_t)(62 + (k * 5 + a * 3 + side * 7) % 20);
            rec.data[_PlayerDataBase::kAbilities + 11] = 180;
            DataBaseLayout::PutU16(rec.data + _PlayerDataBase::kPositionFlags, k == 0 ? 1 : 2);
            t->m_LineUp[k].squadRecord = (uint8_t)k;
        }
        t->BackupPlayerAbility();
        t->UpdatePlayerStatisticBySubstitutions();
        t->LoadFormationInfo(formation[side]);
        t->SetupPlayersAvailableStatus(AI_TYPE_NORMAL, 1);
    }
    share->m_eMatchState = MATCH_STATE_NORMAL;
    share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;
    std::fprintf(out, "loose-ball scenario: %d loose balls between team 0 (formation %d) and team 1 (formation %d)%s\n",
                 (int)(sizeof kRolls / sizeof kRolls[0]), formation[0], formation[1],
                 keyFrames ? "" : "; KeyFrameInfo.dat missing: no reception can be found");
    if (!summary)
        std::fprintf(out, "units / 256; ball height in units; speeds in units per 50 ms\n");
    int won = 0, rightGuess = 0;
    int n = 0;
    for (const Roll& r : kRolls) {
        ++n;
        PlaceTeams(teams);
        share->m_pBallOwner = nullptr;
        share->m_pLastBallOwner = nullptr;
        share->m_pLastKicker = nullptr;
        share->m_pBallReceiver[0] = share->m_pBallReceiver[1] = nullptr;
        for (CTeam* t : teams)
            t->m_sTeamState = t->m_sTeamStateEx = 0;
        ball->ResetStatus();
        ball->PutDownFootball(r.fromX, r.fromZ);
        if (r.speed > 0)
            ball->SetBallOutTo(FOOTBALL_STATE_REFLECT, r.toX, r.toZ, r.speed, kLooseEndSpeed, 0, 0, 0, -1);
        else
            ball->SetBallOutTo(FOOTBALL_STATE_PASS, r.toX, r.toZ);
        UpdateBallRelations(teams, ball->GetPosition());
        CPlayer* predicted = nullptr;
        char who[32], whoElse[32];
        std::fprintf(out, "chase %d: %s, (%d, %d) -> (%d, %d)\n", n, r.what, r.fromX / 256, r.fromZ / 256,
                     r.toX / 256, r.toZ / 256);
        Attempt attempt;
        int turnFrames[2][CTeam::kFieldPlayers] = {};
        int firstChaserFrames = 0;
        int winFrame = 0;
        CPlayer* winner = nullptr;
        int misses = 0, frame = 0;
        int takeHeight = 0, takeSpeed = 0;
        for (frame = 1; frame <= kMaxFrames && !winner; ++frame) {
            ball->UpdateBallInfo();
            const M3DXVector3 bp = ball->GetPosition();
            if (!CTeam::IsInPlayfield(bp.x, bp.z))
                break;
            UpdateBallRelations(teams, bp);
            for (CTeam* t : teams) {
                t->CalGridCoordinates();
                t->SetDefaultPosition(bp.x >> 8, bp.z >> 8);
            }
            for (CTeam* t : teams)
                t->UpdateTeamAI();
            for (int side = 0; side < 2; ++side)
                for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                    CPlayer* p = teams[side]->GetPlayer(s);
                    if (p == attempt.player)
                        continue;
                    p->UpdatePlayerAI();
                    p->UpdatePosition();
                }
            FinishTurns(teams, turnFrames);
            // The prediction, once both teams have sent their chaser (or
            // one second after the first was sent).
            if (!predicted) {
                int frames[2], slots[2];
                CPlayer* guess = Predict(teams, frames, slots);
                if (guess && ((slots[0] >= 0 && slots[1] >= 0) || ++firstChaserFrames > kFramesPerSecond)) {
                    predicted = guess;
                    std::fprintf(out, "  t=%5.2fs prediction: %s gets there first (chasers: team0 #%d in %d frames, "
                                      "team1 #%d in %d frames)\n",
                                 frame * kFrameMs / 1000.0, Who(who, sizeof who, predicted), slots[0], frames[0],
                                 slots[1], frames[1]);
                }
            }
            // The reception being played.
            if (attempt.player) {
                CPlayer* p = attempt.player;
                attempt.elapsedMs += kFrameMs;
                const int key = attempt.keyMs > 0 ? attempt.keyMs : 1;
                const int t = attempt.elapsedMs < key ? attempt.elapsedMs : key;
                const M3DXVector3& off = attempt.param.m_vContactOffset;
                p->m_Move.m_vPos = attempt.start + M3DXVector3((int)((int64_t)off.x * t / key), 0,
                                                               (int)((int64_t)off.z * t / key));
                if (attempt.elapsedMs >= key) {
                    const _PlayerKeyFrameInfo& k = attempt.param.m_KeyFrame;
                    const M3DXVector3 contact =
                        p->m_Move.m_vPos + CVectorHelper::Vec3FromDegreeAndLen(
                                               k.m_nContactDist, (p->m_Move.m_nAngle + (k.m_nContactDir << 12)) & 0xFFFF);
                    const int d = CVectorHelper::Distance(bp.x - contact.x, bp.z - contact.z);
                    const int top = k.m_nHighHeight > 512 ? k.m_nHighHeight : 512;
                    const bool heightOk = bp.y >= k.m_nLowHeight - 512 && bp.y <= top + 512;
                    if (d <= k.m_nReach + kTakeMargin && heightOk && !share->m_pBallOwner) {
                        const M3DXVector3& prev = ball->GetStatus().m_PrevPosition;
                        takeHeight = bp.y;
                        takeSpeed = ball->IsBallMoving() ? CVectorHelper::Distance(bp.x - prev.x, bp.z - prev.z) : 0;
                        p->GetBall(true);
                        if (share->m_pBallOwner == p) {
                            ball->PutDownFootball(bp.x, bp.z);
                            winner = p;
                            winFrame = frame;
                        }
                    }
                    if (!winner) {
                        ++misses;
                        if (!summary)
                            std::fprintf(out, "  t=%5.2fs %s misses with %d %s (ball %d away)\n",
                                         frame * kFrameMs / 1000.0, Who(who, sizeof who, p), k.m_nBehavior,
                                         BehaviorName(k.m_nBehavior), d);
                        p->SetState(PLAYER_STATE_WAIT, nullptr);
                        attempt = Attempt();
                    }
                }
            }
            // A chaser whom the chooser lets meet the ball starts his reception.
            if (!winner && !attempt.player && !share->m_pBallOwner) {
                for (int side = 0; side < 2 && !attempt.player; ++side) {
                    CGoForBallPool* pool = static_cast<CGoForBallPool*>(teams[side]->GetPool(AI_POOL_GOFORBALL));
                    const int slot = pool ? pool->GetPlayerID() : -1;
                    if (slot < 0)
                        continue;
                    CPlayer* p = teams[side]->GetPlayer(slot);
                    if (FindReception(p, &attempt) && !summary)
                        std::fprintf(out, "  t=%5.2fs %s goes for it: %s with %d %s (key frame in %d ms)\n",
                                     frame * kFrameMs / 1000.0, Who(who, sizeof who, p), KindName(attempt.kind),
                                     attempt.param.m_KeyFrame.m_nBehavior,
                                     BehaviorName(attempt.param.m_KeyFrame.m_nBehavior), attempt.keyMs);
                }
            }
            host.UpdateLogicMTime();
            if (!summary && frame % kFramesPerSecond == 0) {
                const int c0 = static_cast<CGoForBallPool*>(teams[0]->GetPool(AI_POOL_GOFORBALL))->GetPlayerID();
                const int c1 = static_cast<CGoForBallPool*>(teams[1]->GetPool(AI_POOL_GOFORBALL))->GetPlayerID();
                std::fprintf(out, "  t=%5.2fs ball (%d, %d) height %d; chasers: team0 #%d", frame * kFrameMs / 1000.0,
                             bp.x / 256, bp.z / 256, bp.y, c0);
                if (c0 >= 0) {
                    const CPlayer* p = teams[0]->GetPlayer(c0);
                    std::fprintf(out, " at (%d, %d) %d away", p->m_Move.m_vPos.x / 256, p->m_Move.m_vPos.z / 256,
                                 p->m_Move.m_nBallDist / 256);
                }
                std::fprintf(out, ", team1 #%d", c1);
                if (c1 >= 0) {
                    const CPlayer* p = teams[1]->GetPlayer(c1);
                    std::fprintf(out, " at (%d, %d) %d away", p->m_Move.m_vPos.x / 256, p->m_Move.m_vPos.z / 256,
                                 p->m_Move.m_nBallDist / 256);
                }
                std::fprintf(out, "\n");
            }
        }
        if (winner) {
            ++won;
            const bool right = winner == predicted;
            rightGuess += right ? 1 : 0;
            const int b = attempt.param.m_KeyFrame.m_nBehavior;
            std::fprintf(out,
                         "  won by %s after %.2f s: %s with behaviour %d %s (ball height %d, speed %d, %s ball); "
                         "%d miss%s before; prediction %s\n",
                         Who(who, sizeof who, winner), winFrame * kFrameMs / 1000.0, KindName(attempt.kind), b,
                         BehaviorName(b), takeHeight, takeSpeed, takeHeight <= kHeightLow ? "low" : "high", misses,
                         misses == 1 ? "" : "es", right ? "right" : Who(whoElse, sizeof whoElse, predicted));
        } else {
            std::fprintf(out, "  nobody won the ball (%d misses)\n", misses);
        }
        attempt = Attempt();
    }
    std::fprintf(out, "summary: %d of %d loose balls won; the predicted player won %d of them\n", won,
                 (int)(sizeof kRolls / sizeof kRolls[0]), rightGuess);
    SetMatchHost(nullptr);
    return 0;
}

MatchScenarioRegistrar reg("loose-ball",
                           "a loose ball between the teams: who the prediction names, who wins it and how "
                           "[--seed N] [--summary]",
                           RunLooseBall);

}  // namespace
