/*
 * Stages a penalty, or one kick of a shoot-out, for one side; each side runs its own pool and the
 * two meet in the shared status. OnInitializeAction settles the taker and the restart spot first,
 * then SetPosition resets and places the players, and only after that are pads and commands given
 * out. Update turns the waiting computer players to the ball, or moves the shoot-out on when
 * nobody could kick. OnPlacementStateChange finally gives the shot.
 */
#include "src/game/ai/setpiece/PlacementPenaltyPool.h"

#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerSetPieceLinks.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/ai/setpiece/PlacementCommon.h"

using placement::Available;
using placement::Multiplayer;
using placement::ControlMode;
using placement::SurnameIndex;

namespace {

// The spot is +104000 for a kicking team on side 1 and -104000 on side 0. A null team also gives
// the negative spot.
int SpotX(const CTeam* kicking) { return kicking && kicking->m_bSide ? CPlacementPenaltyPool::kPenaltySpotX
                                                                      : -CPlacementPenaltyPool::kPenaltySpotX; }

}  // namespace

CPlayer* CPlacementPenaltyPool::ShootOutTaker(int k)
{
    CTeam* team = m_pTeam;
    if (!team || k < 0)
        return nullptr;
    int n = 0;
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
        if (Available(team->GetPlayer(slot)))
            ++n;
    // Nobody left to take it: no taker (and no division by zero).
    if (n == 0)
        return nullptr;
    // For k from 0 up, (n + k) % n is simply k % n, so the offsets run down from the last one and
    // start over after n kicks. With 9 available players, kick 0 asks for offset kFieldPlayers -
    // 1, kick 8 for kFieldPlayers - 9 and kick 9 for kFieldPlayers - 1 again.
    return team->GetPlayerByOffset(CTeam::kFieldPlayers - 1 - (n + k) % n);
}

CInput* CPlacementPenaltyPool::PeerPad(int id) const
{
    const CTeam* team = m_pTeam;
    const CInputManager* inputs = team ? team->m_pInputManager : nullptr;
    if (!inputs || id < 0 || id >= inputs->GetInputCount())
        return nullptr;
    CInput* pad = inputs->GetInput(id);
    // Only a pad of this side may be given to its taker or keeper.
    const int side = pad ? pad->GetTeamID() : -1;
    if (side < 0 || side > 1 || side != team->m_iTeamIndex)
        return nullptr;
    return pad;
}

void CPlacementPenaltyPool::OnInitializeAction()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    CTeam* kicking = s.m_pAwardedTeam;
    CFootBall* ball = team->GetBall();

    // 1. (The match host has no call that drops only the queued
    // commentary, so whatever is being said is left to finish.)
    m_bKickTeam = kicking == team;
    m_bShootOut = s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    m_bKickForfeited = false;

    // 2. A pending send-off of the defending side is carried out first.
    if (kicking && kicking->m_pOpponent) {
        CTeam* other = kicking->m_pOpponent;
        if (other->m_iCardPlayer >= 0 && other->m_iCardPlayer < CTeam::kFieldPlayers)
            other->PunishPlayer(other->m_iCardPlayer);
    }

    // 3.
    if (s.m_eMatchState != MATCH_STATE_PENALTY)
        return;
    team->m_sTeamState = m_bKickTeam ? 1 : -1;

    if (!m_bKickTeam) {
        // 4.
        m_pTaker = nullptr;
        s.m_nRestartX = SpotX(kicking);
        s.m_nRestartZ = 0;
        if (m_bShootOut)
            team->m_bSide = 0;
    } else {
        // 5.
        if (!m_bShootOut) {
            // A recorded taker counts only if he belongs to this team and is available; otherwise
            // the player at offset 10 takes the kick.
            CPlayer* recorded = s.m_pSetPieceTaker;
            m_pTaker = (recorded && recorded->m_pTeam == team && Available(recorded)) ? recorded
                                                                                     : team->GetPlayerByOffset(10);
        } else {
            // The counter covers the kicks of both sides, so halving it gives this side's own
            // number: totals 6 and 7 both give k = 3, a side's fourth kick.
            m_pTaker = ShootOutTaker(s.m_nShootOutKicks >> 1);
            // Has to be set before SpotX(team) is read below. The kicking side of a shoot-out thus
            // gets the spot at +104000 for each kick, whichever team it is.
            team->m_bSide = 1;
            m_bKickForfeited = m_pTaker == nullptr;
        }
        s.m_pSetPieceTaker = m_pTaker;
        // The double modulo keeps the index inside the ring even for a negative count: -1 gives
        // kShootOutRing - 1. The taker's slot is recorded for an ordinary penalty too.
        const int ring = ((s.m_nShootOutKicks % _TeamShareStatus::kShootOutRing) + _TeamShareStatus::kShootOutRing) %
                         _TeamShareStatus::kShootOutRing;
        s.m_nShootOutTakers[ring] = m_pTaker ? m_pTaker->m_nSlot : -1;
        if (m_bKickForfeited)
            s.m_nShootOutResults[ring] = -1;
        s.m_nRestartX = SpotX(team);
        s.m_nRestartZ = 0;
        if (ball)
            ball->PutDownFootball(s.m_nRestartX, s.m_nRestartZ);
        if (s.m_pAnimationManager)
            s.m_pAnimationManager->m_FreeKickCircle = M3DXVector3(s.m_nRestartX / 16, 0, 0);
    }

    // 6.
    SetPosition(m_bShootOut ? 1 : 0);

    const M3DXVector3 spot(s.m_nRestartX, 0, s.m_nRestartZ);
    CPlayer* keeper = team->GetPlayer(0);
    auto kick = [&]() {
        _CmdParam_Placement rec;
        rec.m_vSpot = spot;
        rec.m_nKind = 2;
        m_pTaker->SetCommand(PLAYER_COMMAND_PLACEMENT, &rec);
    };
    if (!Multiplayer()) {
        // 7.
        if (m_bKickTeam) {
            if (m_pTaker) {
                m_pTaker->GetBall(false);
                if (ControlMode(team) == CONTROL_MODE_SIDE)
                    SetPlayerInputHandle(m_pTaker);
                kick();
            }
        } else if (team->GetMyTeamInputCount() > 0 && Available(keeper)) {
            CInput* pad = team->m_pInputManager ? team->m_pInputManager->GetInput(team->GetMyTeamInputHandleByIndex(0))
                                                : nullptr;
            // The pad moves to the keeper only if it is driving somebody now. That player is
            // released first, so that one pad does not steer two players.
            if (pad && pad->GetAssociatePlayer() && ControlMode(team) == CONTROL_MODE_SIDE) {
                CPlayer* holder = pad->GetAssociatePlayer();
                holder->SetInputHandle(nullptr);
                pad->SetAssociatePlayer(nullptr);
                keeper->SetInputHandle(pad);
            }
            keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        }
    } else {
        // 8. A two-phone match: the pads named by the host are bound again,
        // and only to this side's current taker or keeper.
        for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
            if (CPlayer* p = team->GetPlayer(slot))
                if (p->m_pInput)
                    p->SetInputHandle(nullptr);
        // This side's bindings have just been dropped. Without a valid pad the taker still gets
        // the ball and his placement command, but the keeper gets no wait command.
        CPlayer* bound = m_bKickTeam ? m_pTaker : (Available(keeper) ? keeper : nullptr);
        CInput* pad = bound ? PeerPad(m_bKickTeam ? s.m_nPenaltyTakerPad : s.m_nPenaltyKeeperPad) : nullptr;
        if (m_bKickTeam && m_pTaker)
            m_pTaker->GetBall(false);
        if (pad) {
            CPlayer* holder = pad->GetAssociatePlayer();
            if (holder && holder != bound && ControlMode(team) == CONTROL_MODE_SIDE) {
                holder->SetInputHandle(nullptr);
                pad->SetAssociatePlayer(nullptr);
            }
            bound->SetInputHandle(pad);
        }
        if (m_bKickTeam) {
            if (m_pTaker)
                kick();
        } else if (pad) {
            keeper->SetCommand(PLAYER_COMMAND_GK_WAIT, nullptr);
        }
    }

    // 9. The keeper faces the field.
    if (!m_bKickTeam && keeper)
        keeper->SetRotation(team->m_bSide ? 16384 : 49152);

    // 10. The penalty exchange fields start afresh (the byte the kick sets
    // when it is taken is the aim flag of the player's set-piece view).
    s.m_bPenaltySetup[1] = (kicking && kicking->m_iTeamIndex == 0) ? 1 : 0;
    PlayerSetPiece::HumanAimedPenalty(s) = 0;
    s.m_nPenaltySetup[0] = 1;
    s.m_nPenaltySetup[1] = 0;
    s.m_nPenaltySetup[2] = -1;
    s.m_nPenaltySetup[3] = 0;

    // 11.
    if (m_bKickTeam)
        PlayTakerCommentary();
}

void CPlacementPenaltyPool::PlayTakerCommentary()
{
    const int i = SurnameIndex(m_pTaker);
    if (!m_pTaker || i < 0)
        return;
    // The constant added to the surname's base stream picks the intonation: +463 where the
    // sentence goes on after the name, +462 where the name ends it. For n = 1000 that is stream
    // 1463 or 1462.
    const int n = MatchHost()->GetSurnameStreamOffset(i);
    switch (Math::Random(3)) {
    case 0: PlayMatchConcat({kStreamPenalty1a, n + kNameRising, kStreamPenalty1b}); break;
    case 1: PlayMatchConcat({n + kNameRising, kStreamPenalty2}); break;
    case 2: PlayMatchConcat({n + kNameRising, kStreamPenalty3}); break;
    default: PlayMatchConcat({kStreamPenalty4, n + kNameFalling}); break;
    }
}

void CPlacementPenaltyPool::SetPosition(signed char shootOut)
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    const _TeamShareStatus& s = *team->m_pShareStatus;
    // 1.
    InitializePositionGrid();
    // Shifted by 16 and 10 to index the grid, the kicking side's area is columns 26 to 31 and the
    // other side's 1 to 6, both in rows 4 to 16. The mark, team index plus one, is ORed onto what
    // InitializePositionGrid left.
    const int first = m_bKickTeam ? kFreeColumnFirst : -kFreeColumnLast;
    const int last = m_bKickTeam ? kFreeColumnLast : -kFreeColumnFirst;
    for (int c = first; c <= last; ++c)
        for (int r = -kFreeRowLimit; r <= kFreeRowLimit; ++r)
            team->m_PositionGrid[c + 16][r + 10] |= (int8_t)(team->m_iTeamIndex + 1);

    // 2.
    CTeam* kicking = s.m_pAwardedTeam ? s.m_pAwardedTeam : team;
    CFormationPool* formation = static_cast<CFormationPool*>(team->GetPool(AI_POOL_FORMATION));
    const int X = kicking->ConvertPos(kKeepOutLineX);
    for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!Available(p))
            continue;
        ResetPlayer(p);
        if (slot == 0) {
            p->SetPosition(M3DXVector3(team->m_bSide ? -kGoalLineX : kGoalLineX, 0, 0));
        } else if (shootOut) {
            // The lines go by team index, not by m_bSide, which follows the kicking side, so each
            // team keeps its line from kick to kick. Players stand 2560 apart in z: slot 1 at
            // -10240, slot 5 at 0, slot 10 at 12800.
            const bool home = team->m_iTeamIndex == 0;
            p->SetPosition(M3DXVector3(home ? -kShootOutLineX : kShootOutLineX, 0, (10 * slot - 50) * 256));
            p->SetRotation(home ? 16384 : 49152);
        } else {
            int x = p->m_Move.m_vPos.x, z = p->m_Move.m_vPos.z;
            if (formation)
                formation->GetMyPosition(p, &x, &z, M3DXVector3(s.m_nRestartX, 0, s.m_nRestartZ));
            // Each side compares in its own direction of play, and only x is pulled back to the
            // line. With the line at +76800, a player meant for x = 90000 stands at 76800, while
            // one at 50000 stays there. The taker is treated like the others; his way to the ball
            // is left to the placement command he gets afterwards.
            if (m_bKickTeam ? team->ConvertPos(x) > team->ConvertPos(X) : team->ConvertPos(x) < team->ConvertPos(X))
                x = X;
            p->SetPosition(M3DXVector3(placement::InsideGoalLines(x), 0, z));
        }
    }
}

void CPlacementPenaltyPool::Update()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus)
        return;
    _TeamShareStatus& s = *team->m_pShareStatus;
    // A shoot-out kick nobody could take is over at once: it stays a miss
    // and the team manager goes on to the next kick.
    if (m_bKickForfeited) {
        m_bKickForfeited = false;
        CTeamManager* tm = team->GetTeamManager();
        if (tm && s.m_eMatchState == MATCH_STATE_PENALTY && s.m_nPeriod == MATCH_PERIOD_SHOOT_OUT)
            tm->SetMatchState(MATCH_STATE_NORMAL, team, 0, 0);
        return;
    }
    // 1.
    if (m_iCount == 0)
        return;
    // During a shoot-out the pool stays in use even while the match state is not a penalty;
    // outside it the pool is cleaned as soon as that state ends.
    if (s.m_eMatchState != MATCH_STATE_PENALTY && s.m_nPeriod != MATCH_PERIOD_SHOOT_OUT) {
        Clean();
        return;
    }
    // 2.
    if (s.m_ePlacementState != PLACEMENT_STATE_PENDING)
        return;
    for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!p || p == m_pTaker || p->m_nControl != PLAYER_CONTROL_CPU)
            continue;
        // The ball angle is cut to 16 bits before comparing, so -16384 counts as equal to 49152.
        // The direction is updated along with it, as one of 16 values.
        if ((p->m_Move.m_nBallAngle & 0xFFFF) != p->m_Move.m_nAngle) {
            p->m_Move.m_nAngle = (uint16_t)p->m_Move.m_nBallAngle;
            p->m_Move.m_nDir = (uint16_t)(p->m_Move.m_nBallDir & 15);
        }
    }
}

void CPlacementPenaltyPool::OnPlacementStateChange()
{
    CTeam* team = m_pTeam;
    if (!team || !team->m_pShareStatus || !m_bKickTeam || !m_pTaker)
        return;
    if (team->m_pShareStatus->m_ePlacementState != PLACEMENT_STATE_FINISHED)
        return;
    // Outside a two-phone match only a computer taker is made to shoot here; in a two-phone match
    // the shot is given whatever controls him.
    if (m_pTaker->m_nControl != PLAYER_CONTROL_CPU && !Multiplayer())
        return;
    // Integer division brings the draw to a power of 40 to 80; a draw of 5678 gives 56.
    const int power = Math::Random(kMinPower, kMaxPower) / 100;
    _CmdParam_Shoot rec;
    m_pTaker->SelectShootPoint(m_pTaker->m_Move.m_nDir, power, &rec.m_vTarget);
    rec.m_pReceiver = nullptr;
    rec.m_nPower = power;
    m_pTaker->SetCommand(PLAYER_COMMAND_SHOOT, &rec);
}
