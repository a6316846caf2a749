// Set-piece roles (who takes, who stands in the wall, who guards the
// posts), the moves of the players into the dead-ball pools when the match
// or placement state changes, the send-off with its forfeit, and the
// shot-on-target test.
#include <cmath>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "src/game/ai/setpiece/PlacementFreekick.h"
#include "src/game/ai/setpiece/PlacementPenaltyPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"

namespace {

// Decides which player does what when play stops. OnMatchStateChange empties the pool of the state
// just left and gathers players for the new one; OnPlacementStateChange then picks takers, wall
// and guards phase by phase. The Assign methods share one order: choose the special players, put
// them in the set-piece pool, then let AssignAllPlayerToPool distribute the others. The shared
// status carries the restart spot, the awarded team and the taker between both teams. PunishPlayer
// removes a dismissed player and may end the match, and the closing methods judge shots, the last
// defender and angles.
enum {
    kFarAway = 268435455,
    kWholeCircle = 0x8000,
    kGoalLineX = 135168,
    kAttackedGoalX256 = 520,  // the attacked goal's x in units of 256
    kNearFreeKick = 368,      // distances in units of 256 (10 a metre)
    kFarWall = 318,
    kWallStraight = 5,
    kWallAngled = 4,
    kWallSideways = 3,
    kMaxWall = 5,
    kSentOffRenderZ = 7776,
    kSentOffZ = 124416,
    kForfeitPlayers = 6,
    kForfeitGoals = 3,
    kMouthZ = 10751,
    kMouthY = 10240,
    kNearMouthZ = 13311,
    kNearMouthY = 12800,
    kCornerSkill = 17,       // ability byte of the corner taker
    kFootByte = 44,          // preferred foot 0, 1 or 2
    kHeightAttribute = 11,
    kFreeKickAttribute = 5,
};

int AttributeOf(const _PlayerDataBase& rec, int i) { return rec.data[_PlayerDataBase::kAbilities + i]; }

bool Available(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

// The input-manager index of a pad, -1 when the manager does not know it.
int PadIndexOf(const CInputManager* inputs, const CInput* pad)
{
    if (!inputs || !pad)
        return -1;
    for (int i = 0; i < inputs->GetInputCount(); ++i)
        if (inputs->GetInput(i) == pad)
            return i;
    return -1;
}

}  // namespace

// Moves the available players into one pool. Without withKeeper slot 0 stays where it is. With
// respectLevel a player also stays if the new pool cannot cover the level of his present one,
// which lets specially assigned players keep their job.
void CTeam::AssignAllPlayerToPool(AI_POOL_TYPE type, signed char withKeeper, signed char respectLevel)
{
    CAIPool* pool = GetPool(type);
    if (!pool)
        return;
    for (int s = withKeeper ? 0 : 1; s < kFieldPlayers; ++s) {
        CPlayer& p = m_Players[s];
        if (!Available(&p))
            continue;
        CAIPool* old = p.m_Move.m_pPool;
        // Members are left alone, so a taker added just before is not added twice.
        if (old == pool)
            continue;
        if (old) {
            if (respectLevel && !pool->CanCover(old->GetLevel()))
                continue;
            // Taken out of the old pool before the new one gets him, so that two pools do not both
            // steer him.
            old->Remove(s);
        }
        pool->Add(s);
    }
}

void CTeam::OnMatchStateChange()
{
    if (!m_pShareStatus)
        return;
    const int prev = CTeamManager::GetPoolTypeByMatchState((MATCH_STATE)m_pShareStatus->m_ePrevMatchState);
    // The corner pool is left filled here; AssignCornerPlayer cleans it when it picks new players.
    // A negative type means the old state has no pool.
    if (prev >= 0 && prev != AI_POOL_CORNERKICK)
        if (CAIPool* pool = GetPool(prev))
            pool->Clean();
    // The timer goes back to zero before the pool initialises, so its phase does not start with
    // leftover time.
    auto restart = [this](AI_POOL_TYPE type) {
        if (CAIPool* pool = GetPool(type)) {
            pool->m_fTimer = 0.0f;
            pool->OnInitializeAction();
        }
    };
    switch (m_pShareStatus->m_eMatchState) {
    case MATCH_STATE_NORMAL:
    case MATCH_STATE_HALF_TIME_REPLAY:
        break;
    case MATCH_STATE_KICK_OFF:
        AssignAllPlayerToPool(AI_POOL_KICKOFF, 1, 0);
        restart(AI_POOL_KICKOFF);
        break;
    case MATCH_STATE_BETWEEN_PERIODS:
        for (CPlayer& p : m_Players)
            p.SetAvailable(0);
        break;
    case MATCH_STATE_ENTRANCE:
        AssignAllPlayerToPool(AI_POOL_ENTRANCE, 1, 0);
        // Started before the restart below, which resets the timer and initialises the pool.
        if (auto* entrance = static_cast<CPlacementEntrance*>(GetPool(AI_POOL_ENTRANCE)))
            entrance->Start();
        restart(AI_POOL_ENTRANCE);
        break;
    // Restarts the pool without moving anyone into it.
    case MATCH_STATE_SUBSTITUTION:
        restart(AI_POOL_SUBSTITUTION);
        break;
    // States without a case of their own gather the whole team, keeper included, in the emotion
    // pool.
    default:
        AssignAllPlayerToPool(AI_POOL_EMOTION, 1, 0);
        restart(AI_POOL_EMOTION);
        break;
    }
}

// Acts on the pair of match state and placement state. PENDING sets players up at once unless a PV
// condition is in use; STOPPAGE_SCENE runs the assignments for the restarts, which covers those
// skipped earlier.
void CTeam::OnPlacementStateChange()
{
    if (!m_pShareStatus)
        return;
    _TeamShareStatus& s = *m_pShareStatus;
    const int M = s.m_eMatchState, P = s.m_ePlacementState, Q = s.m_ePrevPlacementState;
    CTeamManager* tm = GetTeamManager();
    CPVManager* pv = tm ? tm->GetPVManager() : nullptr;
    const CDevice* d = GetDevice();
    // No device counts as normal AI, so the PV conditions are still consulted.
    const bool normalAI = !d || d->GetAIType() == AI_TYPE_NORMAL;
    auto used = [&](PV_CONDITION c) { return normalAI && pv && pv->IsPVConditionUsed(c); };
    // (The emotion pool's restart for a card or foul decision waits for the
    // shared emotion flag.)
    // Leaving placement state 0 or 12 ends the emotion pool's phase (also in
    // the states without a pool of their own, such as the decision). The
    // kick-off, the breaks and the walk-out never use the emotion pool.
    if ((Q == PLACEMENT_STATE_ENTERED || Q == PLACEMENT_STATE_CELEBRATION) && M != MATCH_STATE_KICK_OFF &&
        M != MATCH_STATE_BETWEEN_PERIODS && M != MATCH_STATE_HALF_TIME_REPLAY && M != MATCH_STATE_ENTRANCE)
        if (auto* emotion = static_cast<CPlacementEmotion*>(GetPool(AI_POOL_EMOTION)))
            emotion->OnExit();
    const int type = CTeamManager::GetPoolTypeByMatchState((MATCH_STATE)M);
    CAIPool* pool = GetPool(type);
    // Leaves before the free-kick and penalty handling at the end too, so a state without a pool
    // does not change the free-kick kind.
    if (!pool)
        return;
    switch (P) {
    case PLACEMENT_STATE_PENDING:
        switch (M) {
        case MATCH_STATE_GOAL:
        case MATCH_STATE_PENALTY:
        case MATCH_STATE_HALF_END:
            AssignAllPlayerToPool((AI_POOL_TYPE)type, 1, 0);
            break;
        case MATCH_STATE_THROW_IN:
            // With the condition in use neither the choice nor the initialisation happens here;
            // both follow in STOPPAGE_SCENE.
            if (!used(PV_CONDITION_THROW_IN)) {
                AssignThrownInPlayer();
                pool->InitializeAction();
            }
            break;
        case MATCH_STATE_GOAL_KICK:
            if (!used(PV_CONDITION_GOAL_KICK))
                pool->InitializeAction();
            break;
        case MATCH_STATE_CORNER:
            if (!used(PV_CONDITION_CORNER))
                AssignCornerPlayer();
            break;
        case MATCH_STATE_OFFSIDE_FREE_KICK:
        case MATCH_STATE_FOUL_FREE_KICK:
            // The choice does not wait for the PV condition, only the initialisation does. The
            // second call in STOPPAGE_SCENE keeps a taker of this team that is already set.
            AssignFreeKickPlayer();
            if (!used(PV_CONDITION_FREE_KICK))
                pool->InitializeAction();
            // The defending side shows the distance circle round the ball.
            if (s.m_pAwardedTeam != this && s.m_pAnimationManager)
                s.m_pAnimationManager->EnableFreeKickCircle(M3DXVector3(s.m_nRestartX >> 4, 0, s.m_nRestartZ >> 4));
            break;
        default:  // 3 and the states outside 2..10
            AssignAllPlayerToPool((AI_POOL_TYPE)type, 0, 1);
            break;
        }
        // These four states settled their initialisation above. Repeating it here would start a
        // pool twice, or start one whose PV condition asked it to wait.
        if (M != MATCH_STATE_THROW_IN && M != MATCH_STATE_GOAL_KICK && M != MATCH_STATE_OFFSIDE_FREE_KICK &&
            M != MATCH_STATE_FOUL_FREE_KICK)
            pool->InitializeAction();
        break;
    case PLACEMENT_STATE_WAITING:
        if (M == MATCH_STATE_CARD || M == MATCH_STATE_INTERACTION) {
            AssignCardPlayer();
            pool->InitializeAction();
        }
        break;
    case PLACEMENT_STATE_STOPPAGE_SCENE:
        switch (M) {
        case MATCH_STATE_THROW_IN: AssignThrownInPlayer(); break;
        case MATCH_STATE_GOAL_KICK: AssignAllPlayerToPool((AI_POOL_TYPE)type, 1, 0); break;
        case MATCH_STATE_CORNER: AssignCornerPlayer(); break;
        case MATCH_STATE_OFFSIDE_FREE_KICK:
        case MATCH_STATE_FOUL_FREE_KICK: AssignFreeKickPlayer(); break;
        default: break;
        }
        pool->InitializeAction();
        break;
    case PLACEMENT_STATE_ENTERED:
        if (M == MATCH_STATE_ENTRANCE) {
            static_cast<CPlacementEntrance*>(pool)->OnPlacementStateChange();
            pool->InitializeAction();
        }
        break;
    default:
        break;
    }
    // 5. The free-kick and penalty pools follow every phase.
    if (M == MATCH_STATE_FOUL_FREE_KICK) {
        static_cast<CPlacementFreekick*>(GetPool(AI_POOL_FREEKICK))->OnPlacementStateChange();
    } else {
        // Runs after the assignments above, so a kind they chose is replaced by 3 in any state but
        // the foul free kick. AssignFreeKickPlayer turns a leftover 3 into 0 when its own side
        // kicks.
        s.m_nFreeKickKind = 3;
        if (M == MATCH_STATE_OFFSIDE_FREE_KICK)
            static_cast<CPlacementFreekick*>(GetPool(AI_POOL_FREEKICK))->OnPlacementStateChange();
        else if (M == MATCH_STATE_PENALTY)
            static_cast<CPlacementPenaltyPool*>(GetPool(AI_POOL_PENALTY))->OnPlacementStateChange();
    }
}

// The awarded team sends slot 0 and the other side its booked player. It needs m_iCardPlayer,
// which PunishPlayer resets to -1, so it has to run before that; with -1 nobody is added.
void CTeam::AssignCardPlayer()
{
    if (!m_pShareStatus)
        return;
    CAIPool* pool = GetPool(m_pShareStatus->m_eMatchState == MATCH_STATE_INTERACTION ? AI_POOL_INTERACTION : AI_POOL_CARD);
    if (!pool)
        return;
    if (m_pShareStatus->m_pAwardedTeam == this)
        pool->Add(0);
    else if (m_iCardPlayer >= 0 && m_iCardPlayer < kFieldPlayers)
        pool->Add(m_iCardPlayer);
}

void CTeam::AssignThrownInPlayer()
{
    if (!m_pShareStatus)
        return;
    _TeamShareStatus& s = *m_pShareStatus;
    CAIPool* pool = GetPool(AI_POOL_THROWIN);
    if (s.m_pAwardedTeam == this) {
        M3DXVector3 spot(s.m_nRestartX, 0, s.m_nRestartZ);
        // Type and slot leave out current members of the throw-in pool and the keeper, while the
        // huge distance and the full angles lift the other limits.
        const int slot = GetPlayerByDis(&spot, AI_POOL_THROWIN, 0, kFarAway, kWholeCircle, kWholeCircle);
        CPlayer* taker = slot >= 0 ? GetPlayer(slot) : GetPlayerNear(6);
        s.m_pSetPieceTaker = taker;
        // Cleaned only after the search, because the search reads pool membership to skip players.
        pool->Clean();
        if (taker)
            pool->Add(taker->m_nSlot);
    } else {
        pool->Add(1);
    }
    // The remaining outfield players go back to the formation, except those whose present pool it
    // cannot cover.
    AssignAllPlayerToPool(AI_POOL_FORMATION, 0, 1);
}

// The first available outfield player on a formation post, or -1; with two on the same post the
// lower slot wins.
int CTeam::RolePlayer(int role)
{
    for (int s = 1; s < kFieldPlayers; ++s)
        if (Available(&m_Players[s]) && m_Players[s].m_nFormationPost == role)
            return s;
    return -1;
}

// The awarded side picks a taker and a partner. The other side, under normal AI, picks two guards,
// and then both sides fill the corner pool with the rest.
void CTeam::AssignCornerPlayer()
{
    if (!m_pShareStatus)
        return;
    _TeamShareStatus& s = *m_pShareStatus;
    CAIPool* pool = GetPool(AI_POOL_CORNERKICK);
    const int cornerZ = ConvertPos(s.m_nRestartZ);
    const CDevice* d = GetDevice();
    const bool normalAI = !d || d->GetAIType() == AI_TYPE_NORMAL;
    if (s.m_pAwardedTeam == this) {
        CPlayer* taker = s.m_pSetPieceTaker;
        // A taker already set for this team is kept; one left from the opponent is replaced.
        if (!taker || taker->m_pTeam != this) {
            // True when exactly one of the two conditions holds. With m_bCornerSide 1 and a
            // positive cornerZ it is false, so foot 0 or 2 fits.
            const bool side = (m_bCornerSide == 1) != (cornerZ > 0);
            int choice = -1, best = 0;
            // Tries slots 9 down to 1 and needs a strictly higher ability, so on a tie the higher
            // slot keeps the job. An ability of 0 is not chosen.
            for (int k = 9; k >= 1; --k) {
                const int rec = SquadRecordOf(k);
                const int foot = m_SquadPlayers[rec].data[kFootByte];
                const bool fits = side ? (foot == 1 || foot == 2) : (foot == 0 || foot == 2);
                if (fits && m_PlayerAbility[rec][kCornerSkill] > best) {
                    best = m_PlayerAbility[rec][kCornerSkill];
                    choice = k;
                }
            }
            // No fitting foot: try formation post 7 or 4 by side, then a random choice of 8 or 5.
            if (choice < 0) {
                choice = RolePlayer(side ? 7 : 4);
                if (choice < 0)
                    choice = Math::Random(0, 1) == 1 ? 8 : 5;
            }
            taker = GetPlayerNear(choice);
            s.m_pSetPieceTaker = taker;
        }
        if (taker) {
            CAIPool* dribble = GetPool(AI_POOL_DRIBBLE);
            // The dribble pool takes the taker only while it is empty, so a player already there
            // is not joined by a second one.
            if (dribble && dribble->m_iCount == 0)
                dribble->Add(taker->m_nSlot);
            CPlayer* partner = GetPlayer(6);
            // The usual partner is slot 6. When he takes the corner himself, the first other
            // player found from slot 7 upwards replaces him.
            if (taker->m_nSlot == 6) {
                partner = nullptr;
                for (int k = 7; k < kFieldPlayers; ++k) {
                    CPlayer* q = GetPlayerNear(k);
                    if (q && q->m_nSlot != 6) {
                        partner = q;
                        break;
                    }
                }
            }
            pool->Clean();
            pool->Add(taker->m_nSlot);
            if (partner)
                pool->Add(partner->m_nSlot);
        }
    } else if (normalAI) {
        // The post guards: the shortest scanned defender, and a second one.
        int b = -1, bestHeight = 0;
        for (int k = 1; k < kFieldPlayers; ++k) {
            const CPlayer& p = m_Players[k];
            if (!Available(&p))
                continue;
            if (p.m_nFormationLine != 1)
                break;
            const int h = AttributeOf(m_SquadPlayers[SquadRecordOf(k)], kHeightAttribute);
            // Strictly smaller, so of two equally tall defenders the lower slot stays.
            if (b < 0 || h < bestHeight) {
                b = k;
                bestHeight = h;
            }
        }
        if (b < 0)
            b = 1;
        // The second guard must differ from b. For cornerZ at or below 0 it is slot 1, or the next
        // player found if b is 1. On the other side it is the first available player on post 1, 3,
        // 4 or 6, with GetPlayerNear(6) as the fallback.
        int h = -1;
        if (cornerZ <= 0) {
            h = 1;
            if (b == 1) {
                h = -1;
                for (int k = 2; k < kFieldPlayers && h < 0; ++k) {
                    CPlayer* q = GetPlayerNear(k);
                    if (q && q->m_nSlot != 1)
                        h = q->m_nSlot;
                }
            }
        } else {
            for (int k = 1; k < kFieldPlayers && h < 0; ++k) {
                const int role = m_Players[k].m_nFormationPost;
                if (k != b && Available(&m_Players[k]) && (role == 1 || role == 3 || role == 4 || role == 6))
                    h = k;
            }
            if (h < 0) {
                CPlayer* q = GetPlayerNear(6);
                h = q ? q->m_nSlot : 6;
            }
        }
        pool->Clean();
        if (h >= 0)
            pool->Add(h);
        pool->Add(b);
    }
    // Keeper excluded and levels respected, so players whose present pool ranks above this one are
    // not pulled away.
    AssignAllPlayerToPool(AI_POOL_CORNERKICK, 0, 1);
}

// Sizes the wall from distance and angle to the attacked goal. Beyond 368, or outside the attacked
// half, there is none; from 319 to 368 it has three. A spot at x 47104, z 0 for side 1 gives 520 -
// 184 = 336, so three.
int CTeam::FreeKickWallCount(int spotX, int spotZ, bool inAttackedHalf, int kickerSide)
{
    const int g = kickerSide == 1 ? kAttackedGoalX256 : -kAttackedGoalX256;
    const int dx = g - (spotX >> 8), dz = -(spotZ >> 8);
    const int dist = CVectorHelper::Distance(dx, dz);
    if (!inAttackedHalf || dist > kNearFreeKick)
        return 0;
    if (dist > kFarWall)
        return kWallSideways;
    // Clearing the lowest bit folds 16 directions into 8, so 5 is treated as 4 and gets five
    // players.
    const int dir = CVectorHelper::DirFromCoordinate(dx, dz) & ~1;
    if (dir == 4 || dir == 12)
        return kWallStraight;
    if (dir == 0 || dir == 8)
        return kWallSideways;
    return kWallAngled;
}

// The kicking side chooses a taker, and in a human side's shooting range a second one. The other
// side builds the wall, also when no team is awarded the kick.
void CTeam::AssignFreeKickPlayer()
{
    if (!m_pShareStatus)
        return;
    _TeamShareStatus& s = *m_pShareStatus;
    CAIPool* pool = GetPool(AI_POOL_FREEKICK);
    pool->Clean();
    CTeam* kicker = s.m_pAwardedTeam;
    const int kickerSide = kicker ? kicker->m_bSide : m_bSide;
    const int g = kickerSide == 1 ? kAttackedGoalX256 : -kAttackedGoalX256;
    const int dist = CVectorHelper::Distance(g - (s.m_nRestartX >> 8), -(s.m_nRestartZ >> 8));
    const bool near = dist <= kNearFreeKick;
    if (kicker == this) {
        CPlayer* taker = s.m_pSetPieceTaker;
        if (!taker || taker->m_pTeam != this) {
            // Old choices are dropped before a new search, so a second taker from an earlier free
            // kick cannot join the pool below.
            m_iFreeKickTaker[0] = m_iFreeKickTaker[1] = -1;
            if (IsPointInMyFBZ(s.m_nRestartX, s.m_nRestartZ)) {
                taker = GetPlayerNear(0);
            } else if (s.m_eMatchState == MATCH_STATE_OFFSIDE_FREE_KICK) {
                s.m_nFreeKickKind = 0;
                taker = GetPlayerNear(Math::Random(1, 4));
            } else if (!near) {
                s.m_nFreeKickKind = 0;
                M3DXVector3 spot(s.m_nRestartX, 0, s.m_nRestartZ);
                // Both -1 arguments switch the filters off, so the nearest available player takes
                // it, the keeper included.
                const int slot = GetPlayerByDis(&spot, -1, -1, kFarAway, kWholeCircle, kWholeCircle);
                taker = slot >= 0 ? GetPlayer(slot) : nullptr;
            } else {
                const CDevice* d = GetDevice();
                const bool human = m_iTeamIndex == CTRL_TEAM_GAMEPLAY() && d &&
                                   d->GetControlMode() == CONTROL_MODE_SIDE && !(d->IsClient());
                // Kind 1 needs the user's own team, side control and a device that is not a
                // client. It is also what makes the search for a second taker run.
                s.m_nFreeKickKind = human ? 1 : 0;
                const bool challenge = d && d->GetMatchInfo()->m_nChallenge != 0xFF;
                auto score = [&](int k) {
                    const _PlayerDataBase& rec = m_SquadPlayers[SquadRecordOf(k)];
                    // The skill bonuses outweigh the ability: 80 with the first skill scores 280
                    // and beats 99 with the second at 149.
                    return AttributeOf(rec, kFreeKickAttribute) +
                           (rec.data[_PlayerDataBase::kSkills + 1] ? 200 : 0) +
                           (rec.data[_PlayerDataBase::kSkills + 2] ? 50 : 0);
                };
                int best = -1, bestScore = -1;
                // A challenge leaves the keeper out. Equal scores keep the lower slot.
                for (int k = challenge ? 1 : 0; k < kFieldPlayers; ++k)
                    if (Available(&m_Players[k]) && score(k) > bestScore) {
                        bestScore = score(k);
                        best = k;
                    }
                taker = best >= 0 ? GetPlayer(best) : nullptr;
                if (s.m_nFreeKickKind == 1 && best >= 0) {
                    m_iFreeKickTaker[0] = best;
                    int second = -1, secondScore = -1;
                    // The same search without the first choice; with nobody left the second taker
                    // stays -1.
                    for (int k = challenge ? 1 : 0; k < kFieldPlayers; ++k)
                        if (k != best && Available(&m_Players[k]) && score(k) > secondScore) {
                            secondScore = score(k);
                            second = k;
                        }
                    m_iFreeKickTaker[1] = second;
                }
            }
            s.m_pSetPieceTaker = taker;
        }
        if (taker)
            pool->Add(taker->m_nSlot);
        if (s.m_nFreeKickKind == 1 && m_iFreeKickTaker[1] >= 0)
            pool->Add(m_iFreeKickTaker[1]);
        if (s.m_nFreeKickKind == 3)
            s.m_nFreeKickKind = 0;
    } else {
        // The half is judged by the kicker's direction: side 1 attacks towards positive x.
        const bool attackedHalf = kickerSide == 1 ? s.m_nRestartX > 0 : s.m_nRestartX < 0;
        const int count = FreeKickWallCount(s.m_nRestartX, s.m_nRestartZ, attackedHalf, kickerSide);
        int n = 0;
        for (int i = 0; i < count && i < kMaxWall; ++i) {
            // Offsets go down from 9, so a wall of three asks for 9, 8 and 7.
            CPlayer* p = GetPlayerByOffset(9 - i);
            if (!p)
                continue;
            // Reaching the keeper ends the wall, since he has to stay in goal.
            if (p->m_nSlot == 0)
                break;
            pool->Add(p->m_nSlot);
            s.m_pWall[n++] = p;
        }
        // The players actually placed, which can be fewer than the count asked for.
        s.m_nWallCount = n;
    }
    AssignAllPlayerToPool(AI_POOL_FREEKICK, 0, 1);
}

// Finds the nearest available player inside a sector round the point. maxDist is both the sector's
// reach and the first value to beat, so a player exactly at maxDist is not taken. An excludeSlot
// or type of -1 filters nobody; otherwise members of a pool of that type are skipped. Gives -1 if
// nobody fits.
int CTeam::GetPlayerByDis(M3DXVector3* point, int type, int excludeSlot, int maxDist, int centreAngle, int halfWidth)
{
    int best = -1, bestDist = maxDist;
    for (int k = 0; k < kFieldPlayers; ++k) {
        CPlayer* p = &m_Players[k];
        if (k == excludeSlot || !Available(p))
            continue;
        if (type >= 0 && p->m_Move.m_pPool && p->m_Move.m_pPool->GetType() == type)
            continue;
        int dist = 0;
        if (!IsPlayerInSector(centreAngle, halfWidth, maxDist, p, nullptr, &dist, 0, point))
            continue;
        if (dist < bestDist) {
            bestDist = dist;
            best = k;
        }
    }
    return best;
}

// Squeezes a formation column towards the own end for a kick-off style line-up, more strongly for
// the side not kicking. The final cell is at most -1 on either branch. Column 4 becomes 20 * 4 / 5
// - 16 = 0 when kicking and 20 * 2 / 3 - 16 = -3 otherwise.
int CTeam::GetPlayerInitalPosX(int gridX, int gridZ, signed char keepDeep)
{
    const bool kicking = m_pShareStatus && m_pShareStatus->m_pAwardedTeam == this;
    const int c = kicking ? (gridX + 16) * 4 / 5 - 16 : (gridX + 16) * 2 / 3 - 16;
    int cell;
    // Columns deeper than -10 are pulled up to it unless keepDeep is set: column -16 stays at -16
    // after scaling and then becomes -10.
    if (c < -10 && !keepDeep)
        cell = -10;
    else if (gridZ >= -2 && gridZ <= 2 && c >= -2)
        cell = -3;
    else
        cell = c < -1 ? c : -1;
    return GridToPos(cell);
}

// Carries out a send-off after the card scene, then checks whether enough players are left. It
// does nothing outside normal AI. A slot out of range fails IsPlayerNeedLeave and so skips the
// removal.
void CTeam::PunishPlayer(int slot)
{
    const CDevice* dc = GetDevice();
    if (dc && dc->GetAIType() != AI_TYPE_NORMAL)
        return;
    CDevice* d = GetDevice();
    if (IsPlayerNeedLeave(slot)) {
        CPlayer& p = m_Players[slot];
        p.SetAvailable(0);
        // Both positions are moved to the same spot beside the pitch. The render one is in units
        // 16 times larger: 7776 * 16 = 124416.
        p.m_Action.m_vRenderPos.x = 0;
        p.m_Action.m_vRenderPos.z = kSentOffRenderZ;
        p.m_Move.m_vPos.x = 0;
        p.m_Move.m_vPos.z = kSentOffZ;
        const int pad = PadIndexOf(m_pInputManager, p.m_pInput);
        // Marks the pad that lost its player for the reassignment below. The limit of 31 keeps the
        // shift inside a signed int.
        if (pad >= 0 && pad < 31)
            m_iManualSwitchMask |= 1 << pad;
        _NewMatchInfo* info = d ? d->GetMatchInfo() : nullptr;
        if (info && info->m_nControlMode == CONTROL_MODE_HERO) {
            // In hero mode the user controls one player only, so when he is sent off the match
            // goes on as CPU against CPU, with his pad detached and the dismissal noted.
            if (info->m_nControlSlot == slot) {
                info->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
                p.SetInputHandle(nullptr);
                info->m_nControlSlot = -1;
                m_bControlledSentOff = 1;
            }
        } else {
            SetupPlayerInputHandle_Manuel();
        }
        // The mask is valid for this one reassignment; left set, it would affect the next.
        m_iManualSwitchMask = 0;
    }
    // Cleared even if the player stays, since the booking has been dealt with.
    m_iCardPlayer = -1;
    // The match continues with seven or more available players and is forfeited with six.
    int available = 0;
    for (const CPlayer& p : m_Players)
        if (Available(&p))
            ++available;
    if (available > kForfeitPlayers)
        return;
    // Forfeit: 0-3 against this team, or the opponent's bigger score.
    m_iGoals = 0;
    CTeamManager* tm = GetTeamManager();
    if (m_pOpponent) {
        const int opp = m_pOpponent->m_iTeamIndex == 1 ? 1 : 0;
        if (tm)
            for (int k = m_pOpponent->m_iGoals; k < kForfeitGoals; ++k)
                tm->m_GoalRecords[opp][k] = TeamGoalInfo();
        if (m_pOpponent->m_iGoals < kForfeitGoals)
            m_pOpponent->m_iGoals = kForfeitGoals;
    }
    // Set before the state change, so HALF_END is raised with the second half as the current
    // period and not the first.
    if (m_pShareStatus)
        m_pShareStatus->m_nPeriod = MATCH_PERIOD_SECOND_HALF;
    if (tm)
        tm->SetMatchState(MATCH_STATE_HALF_END, this, 0, 0);
}

// Judges where the ball will reach the goal line this team attacks. It gives 0 without a ball, in
// a shoot-out or when the ball does not arrive there.
int CTeam::ShootDanger()
{
    CFootBall* ball = GetBall();
    if (!ball || (m_pShareStatus && m_pShareStatus->m_nPeriod == MATCH_PERIOD_SHOOT_OUT))
        return 0;
    _FOOTBALL_FramePosInfo at;
    ball->GetArriveEdgeInfo(ConvertPos(kGoalLineX) < 0 ? 1 : 0, kGoalLineX, &at);
    if (at.frame < 0)
        return 0;
    const int y = at.position.y, z = std::abs(at.position.z);
    // Inside the mouth, up to z 10751 on either side of the centre and below height 10240: z -9000
    // at height 5000 gives 1.
    if (z <= kMouthZ && y >= 0 && y < kMouthY)
        return 1;
    if (z <= kNearMouthZ || y < kNearMouthY)
        return 2;
    return 0;
}

// Returns the player's distance to his own goal if no team-mate covers him, and -1 if one does or
// if player or ball is absent. The keeper does not count as cover.
int CTeam::checkPlayerLastDefender(int slot)
{
    CPlayer* me = GetPlayer(slot);
    CFootBall* ball = GetBall();
    if (!me || !ball)
        return -1;
    const M3DXVector3 goal(ConvertPos(-kGoalLineX), 0, 0);
    const M3DXVector3 bp = ball->GetPosition();
    auto dist = [](const M3DXVector3& a, const M3DXVector3& b) {
        return CVectorHelper::Distance(a.x - b.x, a.z - b.z);
    };
    const int mine = dist(me->m_Move.m_vPos, goal);
    const int myX = ConvertPos(me->m_Move.m_vPos.x);
    for (int k = 1; k < kFieldPlayers; ++k) {
        CPlayer& q = m_Players[k];
        // ConvertPos puts both x values in the team's own view, so only team-mates level with him
        // or nearer the own goal line are compared.
        if (k == slot || !Available(&q) || ConvertPos(q.m_Move.m_vPos.x) > myX)
            continue;
        // A team-mate covers if his way to the goal plus his way to the ball is shorter than twice
        // the player's distance. With 30000 for the player, 20000 + 25000 = 45000 is below 60000
        // and gives -1.
        if (dist(q.m_Move.m_vPos, goal) + dist(q.m_Move.m_vPos, bp) < 2 * mine)
            return -1;
    }
    return mine;
}

namespace {

// A position vector in metres, normalised when it is long enough.
void Normalised(const M3DXVector3& v, float out[3])
{
    out[0] = v.x / 2560.0f;
    out[1] = v.y / 2560.0f;
    out[2] = v.z / 2560.0f;
    const float len = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    // A vector of almost no length stays as it is, which avoids a division by zero. A zero vector
    // makes the dot product 0, so getAngleDegree reports 90 degrees.
    if (len >= 1e-7f)
        for (int i = 0; i < 3; ++i)
            out[i] /= len;
}

float Dot(const M3DXVector3& a, const M3DXVector3& b)
{
    float u[3], v[3];
    Normalised(a, u);
    Normalised(b, v);
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

}  // namespace

float CTeam::getAngleDegree(const M3DXVector3& a, const M3DXVector3& b)
{
    float c = Dot(a, b);
    // Rounding can push the product of two parallel unit vectors just past 1, where acos would
    // return NaN.
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c) * 180.0f / 3.1415927f;
}

// The limit is the cosine of 70 degrees, so directions 70 degrees or more apart count as behind:
// at 90 degrees the product is 0 and the answer is true.
bool CTeam::isBehind(const M3DXVector3& a, const M3DXVector3& b) { return Dot(a, b) <= 0.34202003f; }
