// Which players the human pads hold: the automatic choice, the choice on a
// switch request, the hand-over of a pad, and the small player selectors
// that the set-piece code uses.
#include <cmath>
#include <cstdlib>

#include "engine/m3d/FxMath.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/system/VarsManager.h"

namespace {

// The kVar entries are indexes for Var, not values. The distances read through them are in metres,
// while positions are in units of 1/2560 metre, so one side has to be converted before a
// comparison.
enum {
    kVarNewAutoSwitch = 70,
    kVarAllowManualSwitch = 71,
    kVarDistKeepFocus = 72,
    kVarMaxDistInLine = 73,
    kVarSwitchToFrontMaxDist = 74,
    kVarManualEndPlayerMaxDist = 75,
    kVarManualEndCandidateMinDist = 76,
    kUnitsPerMetre = 2560,
    kGoalLineX = 135168,
    kNotTakingPart = 334848,
    kMaxSpread = 14000,
    kPushToGoal = 5000,
    kNearestDefenderMargin = 4800,
    kRanked = 10,
};

// Before the variables are set up each one reads as 0, which turns the automatic switch rules off
// and makes the manual switch return at once.
int Var(int index) { return VarsManager::isInited() ? VarsManager::getVar(index) : 0; }

// Works in doubles because the square of a pitch coordinate, such as 135168 squared, does not fit
// 32 bits. With flat set the height difference is ignored.
int64_t Len3(const M3DXVector3& a, const M3DXVector3& b, bool flat = false)
{
    const double dx = (double)a.x - b.x, dy = flat ? 0.0 : (double)a.y - b.y, dz = (double)a.z - b.z;
    return (int64_t)std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Kicks that are judged by their target point. A shot is not among them; the automatic choice
// handles it separately.
bool InFlightToPoint(int kind)
{
    return kind == FOOTBALL_STATE_PASS || kind == FOOTBALL_STATE_LONG_PASS || kind == FOOTBALL_STATE_THROUGH_PASS ||
           kind == FOOTBALL_STATE_LONG_PASS_FIRST || kind == FOOTBALL_STATE_CROSS;
}

M3DXVector3 KickTarget(const CFootBall* ball)
{
    M3DXVector3 t;
    int frame = 0;
    ball->GetBallTargetPosition(&t, &frame);
    return t;
}

// A negative time means stopped. ChangeFocusPlayerTo starts the timer at 0 for a manual switch.
void StopHoldTimer(CTeamManager* tm)
{
    if (tm) {
        tm->m_nFocusHoldMs = -1;
        tm->m_bFocusHoldFlag = 0;
    }
}

// Without a team manager the timer counts as stopped, so the automatic choice is not held back.
bool HoldTimerStopped(const CTeamManager* tm) { return !tm || tm->m_nFocusHoldMs < 0; }

// The geometric score: how soon a player at p reaches the line from t to
// the own goal centre g.
int LineScore(const M3DXVector3& t, const M3DXVector3& g, M3DXVector3 p)
{
    if (CVectorHelper::CalculateShadowPointSideInfo(t, g, p) < 0)
        return (int)Len3(p, t, true);
    // Gives the distance a from t to the shadow point, the distance b from the player to it, and
    // the angles at t and at the player between the direct line joining them and the shadow point.
    auto angles = [&](const M3DXVector3& q, int* a, int* b, int* aT, int* aP) {
        const M3DXVector3 s = CVectorHelper::CalculateShadowPoint(t, g, q);
        *a = CVectorHelper::Distance(s.x - t.x, s.z - t.z);
        *b = CVectorHelper::Distance(s.x - q.x, s.z - q.z);
        *aT = std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(q.x - t.x, q.z - t.z),
                                                 CVectorHelper::DegreeFromCoordinate(s.x - t.x, s.z - t.z)));
        *aP = std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(t.x - q.x, t.z - q.z),
                                                 CVectorHelper::DegreeFromCoordinate(s.x - q.x, s.z - q.z)));
    };
    // b x tan(u), guarded against a zero cosine.
    auto tanPart = [](int b, int u) {
        // The 64-bit product keeps b times the sine from overflowing, and the division cancels the
        // fixed-point scale of the two table values.
        const int c = FX_CosIdx(u);
        return c != 0 ? (int)((int64_t)b * FX_SinIdx(u) / c) : 0;
    };
    int a, b, aT, aP;
    angles(p, &a, &b, &aT, &aP);
    int score;
    // Where the shadow point is the foot of the perpendicular, the score is the distance from t to
    // the point on the goal line that t and the player are equally far from. With a = 3000 and b =
    // 4000, b x tan(aT - aP) is about 1167 and the score about 4167, which is also the player's
    // distance to that point.
    if (aP < aT) {
        int u = aT - aP;
        if (u < kMaxSpread + 1) {
            score = a + tanPart(b, u);
        } else {
            // Near a right angle the tangent grows without bound. The player is therefore moved
            // 5000 units toward the goal and measured again, and the new difference is held
            // between 0 and the limit. p is a copy, so his real position is not touched.
            const M3DXVector3 push = CVectorHelper::Vec3FromCoordinateAndLen(kPushToGoal, g.x - t.x, g.z - t.z);
            p.x += push.x;
            p.z += push.z;
            angles(p, &a, &b, &aT, &aP);
            u = aT - aP;
            u = u < 0 ? 0 : (u > kMaxSpread ? kMaxSpread : u);
            score = a + tanPart(b, u);
        }
    } else if (aT < aP) {
        int u = aP - aT;
        if (u > kMaxSpread)
            u = kMaxSpread;
        score = a - tanPart(b, u);
    } else {
        score = a;
    }
    // The subtraction above can pass below zero for a player close to the line.
    return score < 0 ? 0 : score;
}

}  // namespace

// ---- pads of this team --------------------------------------------------------------

int CTeam::GetMyTeamInputHandleByIndex(int k)
{
    if (!m_pInputManager || k < 0)
        return -1;
    for (int i = 0; i < m_pInputManager->GetInputCount(); ++i) {
        const CInput* pad = m_pInputManager->GetInput(i);
        // k counts down for this team's pads alone, because the team test comes first. If pads 0
        // and 2 are this team's, k = 1 returns 2, an index into all pads.
        if (pad && pad->GetTeamID() == m_iTeamIndex && k-- == 0)
            return i;
    }
    return -1;
}

// Bit i of the mask stands for pad i. The loop ends before 31 so that the shift stays inside a
// signed int.
bool CTeam::IsPlayerInSwitchMask(CPlayer* player, int mask)
{
    if (!m_pInputManager || !player)
        return false;
    for (int i = 0; i < m_pInputManager->GetInputCount() && i < 31; ++i) {
        const CInput* pad = m_pInputManager->GetInput(i);
        if (pad && pad->GetTeamID() == m_iTeamIndex && (mask & (1 << i)) && pad->GetAssociatePlayer() == player)
            return true;
    }
    return false;
}

bool CTeam::IsPlayerInFocusPlayers(CPlayer* player, const _TeamFocusInfo* list)
{
    for (int i = 0; i < list->count && i < 3; ++i)
        if (list->players[i] == player)
            return true;
    return false;
}

// False means no player, a player already listed or a full list. The maximum field is not tested
// here; the loops that fill the list compare it themselves.
bool CTeam::AddNeedFocusPlayerToList(CPlayer* player, _TeamFocusInfo* list)
{
    // The list holds three players at most, whatever the callers checked.
    if (!player || IsPlayerInFocusPlayers(player, list) || list->count >= 3)
        return false;
    list->players[list->count++] = player;
    return true;
}

// Returns the index of the pad whose holder stands nearest to the player, or -1. Passing -1 as the
// excluded pad excludes none.
int CTeam::GetNearestInputHandlePlayerIndexToTargetPlayer(CPlayer* player, const _TeamFocusInfo* list, int excludedPad)
{
    if (!m_pInputManager || !player)
        return -1;
    int best = -1;
    int64_t bestDist = 0;
    // Counting down with a strict comparison lets the higher pad index win when distances are
    // equal.
    for (int i = m_pInputManager->GetInputCount() - 1; i >= 0; --i) {
        const CInput* pad = m_pInputManager->GetInput(i);
        if (!pad || pad->GetTeamID() != m_iTeamIndex || i == excludedPad)
            continue;
        // A pad whose holder is wanted himself is passed over, or serving one listed player would
        // take the pad from another.
        CPlayer* holder = pad->GetAssociatePlayer();
        if (holder && IsPlayerInFocusPlayers(holder, list))
            continue;
        // A pad left without a player is the nearest of all.
        const int64_t d = holder ? Len3(holder->m_Move.m_vPos, player->m_Move.m_vPos) : 0;
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

// The same search limited to pads whose bit is set in m_iManualSwitchMask, so a pad that asked for
// nothing keeps its player.
int CTeam::GetNearestInputHandlePlayerIndexToTargetPlayer_InManuelSwitchMask(CPlayer* player,
                                                                             const _TeamFocusInfo* list)
{
    if (!m_pInputManager || !player)
        return -1;
    int best = -1;
    int64_t bestDist = 0;
    for (int i = m_pInputManager->GetInputCount() - 1; i >= 0; --i) {
        const CInput* pad = m_pInputManager->GetInput(i);
        if (!pad || pad->GetTeamID() != m_iTeamIndex || i >= 31 || !(m_iManualSwitchMask & (1 << i)))
            continue;
        CPlayer* holder = pad->GetAssociatePlayer();
        if (holder && IsPlayerInFocusPlayers(holder, list))
            continue;
        const int64_t d = holder ? Len3(holder->m_Move.m_vPos, player->m_Move.m_vPos) : 0;
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

// ---- hand-over ---------------------------------------------------------------------------

bool CTeam::ChangeFocusPlayerTo(CPlayer* player, int padIndex, bool hold)
{
    // True is returned only when the pad was handed over. Every refusal comes before the first
    // change, so a refused call leaves the hold timer and both players as they were.
    CInput* pad = m_pInputManager ? m_pInputManager->GetInput(padIndex) : nullptr;
    if (!player || !pad)
        return false;
    CPlayer* old = pad->GetAssociatePlayer();
    // Handing a pad to the player it already names goes through only to restore a lost link: he
    // has no input set and the ball is not captured.
    if (player == old) {
        const CFootBall* ball = GetBall();
        if (player->m_pInput || (ball && ball->GetCapture()))
            return false;
    }
    // A keeper making a save does not take the pad; refused before the old
    // player lets it go, so the pad never stays without a player.
    if (player->m_nSlot == 0 && player->m_Move.m_nState == PLAYER_STATE_GK_SAVE)
        return false;
    CTeamManager* tm = GetTeamManager();
    // A manual switch starts the hold timer at 0 and sets its flag; any other hand-over stops the
    // timer and clears the flag.
    if (tm) {
        tm->m_nFocusHoldMs = hold ? 0 : -1;
        tm->m_bFocusHoldFlag = hold ? 1 : 0;
    }
    if (old && old != player) {
        old->SetInputHandle(nullptr);
        pad->SetAssociatePlayer(nullptr);
        // The old player may still be listed as going for the ball, so he is taken out of that
        // pool and his receivers are cleared.
        CAIPool* pool = old->m_Move.m_pPool;
        if (pool && pool->GetType() == AI_POOL_GOFORBALL) {
            pool->Remove(old->m_nSlot);
            old->ClearBallReceivers();
        }
        // A tackle, press or get-ball order that is still in its running or waiting phase ends
        // with the hand-over. In other states the action is left to run on.
        const int cmd = old->m_Move.m_nCommand, st = old->m_Move.m_nState;
        if ((cmd == PLAYER_COMMAND_TACKLE || cmd == PLAYER_COMMAND_PRESS || cmd == PLAYER_COMMAND_GETBALL) &&
            (st == PLAYER_STATE_RUNTO || st == PLAYER_STATE_WAIT)) {
            if (old->m_pCurState)
                old->m_pCurState->SetComplete(true);
            old->CancelCurrentCommand();
        }
    }
    player->SetInputHandle(pad);
    // Both are read before the command is cancelled, so the state test below sees what he was
    // doing at the moment of the hand-over.
    const int cmd = player->m_Move.m_nCommand, st = player->m_Move.m_nState;
    if (cmd == PLAYER_COMMAND_RUNTO || cmd == PLAYER_COMMAND_PRESS) {
        player->CancelCurrentCommand();
        if (player->m_pCurState &&
            (st == PLAYER_STATE_WAIT || st == PLAYER_STATE_RUNTO || st == PLAYER_STATE_RUNON))
            player->m_pCurState->SetComplete(true);
        // The starter of a one-two on this side does not get the input command, though his run or
        // press has been cancelled.
        const int side = m_iTeamIndex == 1 ? 1 : 0;
        if (!m_pShareStatus || m_pShareStatus->m_pOneTwoStarter[side] != player)
            player->SetCommand(PLAYER_COMMAND_INPUTHANDLE, nullptr);
    }
    player->ClearPowerGuage();
    return true;
}

// ---- ranking ---------------------------------------------------------------------------------

void CTeam::GetNearInputPlayer(M3DXVector3* target, int* out, bool excludeHumans, bool plain)
{
    // Fills out with slots 1 to 10, worst first and best in out[9]; the keeper is never ranked.
    // The caller must supply room for ten entries. A lower score is better.
    const M3DXVector3 t = *target;
    const bool autoSwitch = Var(kVarNewAutoSwitch) != 0;
    // The centre of this team's own goal, which lies at negative x for side 1.
    const M3DXVector3 g(m_bSide == 1 ? -kGoalLineX : kGoalLineX, 0, 0);
    const CFootBall* ball = GetBall();
    const CPlayer* owner = m_pShareStatus ? m_pShareStatus->m_pBallOwner : nullptr;
    int64_t score[kRanked];
    int slot[kRanked];
    bool computed = false;
    if (!plain) {
        // In the first two frames of a moving ball without an owner, pad-held players are scored
        // like the computer's, unless they are excluded. Otherwise they score 0 and rank with the
        // owner at the top.
        const bool earlyKick = ball && ball->IsBallMoving() && ball->m_nCurFrame < 2;
        // (The shared deflection float is not kept by the match control; a
        // deflection counts as any kick.)
        for (int i = 0; i < kRanked; ++i) {
            CPlayer& p = m_Players[i + 1];
            slot[i] = i + 1;
            bool asComputer = false;
            if (p.m_nControl == PLAYER_CONTROL_NONE)
                score[i] = kNotTakingPart;
            else if (&p == owner)
                score[i] = 0;
            else if (p.m_pInput) {
                if (excludeHumans)
                    score[i] = kNotTakingPart;
                else if (earlyKick && !owner)
                    asComputer = true;
                else
                    score[i] = 0;
            } else {
                asComputer = true;
            }
            if (asComputer) {
                score[i] = LineScore(t, g, p.m_Move.m_vPos);
                computed = true;
            }
        }
    }
    // If nobody received a line score, the entries hold just zeros and the fixed large value and
    // say nothing about position, so the ranking falls back to distance.
    const bool plainRanking = plain || !computed;
    if (plainRanking) {
        for (int i = 0; i < kRanked; ++i) {
            CPlayer& p = m_Players[i + 1];
            slot[i] = i + 1;
            // Unless the new automatic switch applies, a pad-held player counts at half his
            // distance: at 6000 units he scores 3000 and ranks ahead of a free player at 4000.
            score[i] = Len3(t, p.m_Move.m_vPos, autoSwitch && !excludeHumans);
            if (p.m_pInput && (!autoSwitch || excludeHumans))
                score[i] /= 2;
        }
    }
    // Stable exchange sort by descending score: the best ends at entry 9,
    // and among equal scores the higher slot ranks better.
    for (int pass = 0; pass < kRanked - 1; ++pass)
        for (int j = 0; j < kRanked - 1 - pass; ++j)
            if (score[j] < score[j + 1]) {
                std::swap(score[j], score[j + 1]);
                std::swap(slot[j], slot[j + 1]);
            }
    for (int i = 0; i < kRanked; ++i)
        out[i] = slot[i];

    // Keeping the human's player.
    if (!plainRanking || !autoSwitch || excludeHumans)
        return;
    CPlayer* h = nullptr;
    // With several pad-held players the highest slot is the one considered.
    for (int s = kFieldPlayers - 1; s >= 1 && !h; --s)
        if (m_Players[s].m_pInput)
            h = &m_Players[s];
    if (!h)
        return;
    // Swaps the slot with the entry in last place. The former best lands where the slot was, so
    // the entries below the top may no longer be in score order.
    auto putBest = [&](int s) {
        for (int i = 0; i < kRanked; ++i)
            if (out[i] == s) {
                std::swap(out[i], out[kRanked - 1]);
                return;
            }
    };
    auto metres = [&](const CPlayer* p) { return (float)Len3(t, p->m_Move.m_vPos) / kUnitsPerMetre; };
    const M3DXVector3 toGoal(g.x - t.x, g.y - t.y, g.z - t.z);
    auto rel = [&](const CPlayer* p) {
        return M3DXVector3(p->m_Move.m_vPos.x - t.x, p->m_Move.m_vPos.y - t.y, p->m_Move.m_vPos.z - t.z);
    };
    const float dH = metres(h);
    // Close enough to the target, the human's player stays first whoever is nearer.
    if (dH <= Var(kVarDistKeepFocus)) {
        putBest(h->m_nSlot);
        return;
    }
    const float goalLen = std::sqrt((float)toGoal.x * toGoal.x + (float)toGoal.z * toGoal.z);
    const int inLine = Var(kVarMaxDistInLine), toFront = Var(kVarSwitchToFrontMaxDist);
    CPlayer* winner = nullptr;
    // Widens the window by half a metre at a time and tries the best-ranked players first. One who
    // is 0.8 metres off along the goal direction fails at 0.5 and passes at 1.0. A target on the
    // goal centre gives goalLen 0 and skips the loop, which avoids a division by zero.
    for (float w = 0.5f; w < inLine && !winner && goalLen > 0.0f; w += 0.5f) {
        for (int i = kRanked - 1; i >= 0 && !winner; --i) {
            CPlayer* c = &m_Players[out[i]];
            if (c == h)
                continue;
            const M3DXVector3 r = rel(c);
            const float along = ((float)r.x * toGoal.x + (float)r.z * toGoal.z) / goalLen / kUnitsPerMetre;
            if (!isBehind(r, toGoal) && std::fabs(along) <= w && metres(c) <= toFront)
                winner = c;
        }
    }
    const bool hAway = isBehind(rel(h), toGoal);
    if (winner) {
        const float dC = metres(winner);
        // More than two metres must be gained before the pad moves: with dH = 9 a winner at 6
        // takes over, one at 7.5 does not. This keeps the choice from flipping between two players
        // at nearly equal distance. When hAway is set the winner is taken at once.
        if (hAway || (dC <= dH && std::fabs(dH - dC) > 2.0f))
            putBest(winner->m_nSlot);
        else
            putBest(h->m_nSlot);
        return;
    }
    const float dB = metres(&m_Players[out[kRanked - 1]]);
    // Without a winner the ranking stands if the human's player is at or beyond the front limit,
    // or if hAway is set and his distance differs from the best one's by more than two metres. In
    // other cases he is kept.
    if (dH >= toFront || (std::fabs(dH - dB) > 2.0f && hAway))
        return;
    putBest(h->m_nSlot);
}

// ---- the per-frame choice -----------------------------------------------------------------

void CTeam::SetupPlayerInputHandle()
{
    // In a match the user only watches, the local pad stays unbound: a pad
    // handed to a player would make his side play as a human's side (no
    // first-time kicks, the human's difficulty values) for the rest of the
    // match. The set-piece pools ask for the switch whatever the mode.
    const CDevice* device = GetDevice();
    if (device && device->GetControlMode() == CONTROL_MODE_CPU_VS_CPU)
        return;
    // The automatic choice is left out when the host has its player switch on and the team state
    // is not 1. A manual request is still served.
    const IMatchHost* host = MatchHost();
    if (!(host && host->GetMatchPlayerSwitch() && m_sTeamState != 1))
        SetupPlayerInputHandle_Auto();
    // The receiver check comes first because it may name another receiver, and the manual choice
    // puts the receiver at the head of its list. Both read the mask, so it is cleared last and
    // each request is served once.
    if (m_iManualSwitchMask != 0) {
        CheckToSwitchBallReceiver();
        SetupPlayerInputHandle_Manuel();
        m_iManualSwitchMask = 0;
    }
}

// Collects up to three wanted players in falling priority (challenger or receiver, ball owner,
// best placed) and then finds a pad for each. With a single pad only the first entry matters.
void CTeam::SetupPlayerInputHandle_Auto()
{
    if (!m_pShareStatus)
        return;
    _TeamShareStatus& s = *m_pShareStatus;
    CTeamManager* tm = GetTeamManager();
    CFootBall* ball = GetBall();
    const int side = m_iTeamIndex == 1 ? 1 : 0;
    const bool autoSwitch = Var(kVarNewAutoSwitch) != 0;
    // 1.
    CPlayer* f = s.m_pBallOwner;
    // Without an owner the flag is set on every call, so a loose ball counts as a change each
    // time.
    if (!f || f != m_pLastFocusPlayer) {
        m_pLastFocusPlayer = f;
        m_bFocusChanged = 1;
    } else {
        m_bFocusChanged = 0;
    }
    // 2.
    const bool ownOwner = f && f->m_pTeam == this;
    // The owner already has a pad, so nothing needs to move.
    if (ownOwner && f->m_pInput) {
        if (m_iTeamIndex == 0)
            StopHoldTimer(tm);
        return;
    }
    // 3.
    _TeamFocusInfo list;
    list.maximum = GetMyTeamInputCount();
    if (list.maximum > 3)
        list.maximum = 3;
    int p0 = -1;
    CPlayer* last = s.m_pLastBallOwner;
    // With two or more pads, the pad of the last ball owner is noted here and withheld from the
    // first player on the list, so that he can keep his own man.
    if (list.maximum >= 2 && last && last->m_pTeam == this && last->m_pInput)
        p0 = [&]() {
            for (int i = 0; m_pInputManager && i < m_pInputManager->GetInputCount(); ++i)
                if (m_pInputManager->GetInput(i) == last->m_pInput)
                    return i;
            return -1;
        }();
    // 4-5.
    bool listed = false;
    // With the new automatic switch on, team 0 does not take the challenger. The receiver is
    // considered only if no challenger was listed.
    if ((m_iTeamIndex == 1 || !autoSwitch) && m_pDesignatedChallenger)
        listed = AddNeedFocusPlayerToList(m_pDesignatedChallenger, &list);
    if (!listed) {
        CPlayer* receiver = s.m_pBallReceiver[side];
        // During a one-two its starter takes the receiver's place on the list. A running hold
        // timer blocks this step.
        if (HoldTimerStopped(tm) && receiver && receiver->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL)
            AddNeedFocusPlayerToList(s.m_pOneTwoStarter[side] ? s.m_pOneTwoStarter[side] : receiver, &list);
    }
    // 6.
    if (ownOwner) {
        AddNeedFocusPlayerToList(f, &list);
        if (m_iTeamIndex == 0)
            StopHoldTimer(tm);
    }
    // 7.
    bool targeted = false;
    M3DXVector3 t;
    const bool multiplayer = MatchHost() && MatchHost()->HasMultiPlayerManager();
    // Team 0 searches whenever its hold timer is stopped. Otherwise the list must have room, and
    // either the focus has just changed or a multiplayer match has an empty list.
    const bool search = autoSwitch && ((m_iTeamIndex == 0 && HoldTimerStopped(tm)) ||
                                       (list.count < list.maximum && (m_bFocusChanged || (multiplayer && list.count == 0))));
    if (search && ball) {
        const int kind = ball->GetBallState();
        const bool arrived = ball->IsBallArriveTarget();
        t = ball->GetPosition();
        if (kind == FOOTBALL_STATE_SHOOT || InFlightToPoint(kind)) {
            bool done = false;
            if (m_sTeamState == -1) {
                // Except for a cross still in the air, the reference point is where the receiver
                // of the last owner's team stands. That cross uses its landing point.
                if (kind != FOOTBALL_STATE_CROSS || arrived) {
                    const CTeam* lastTeam = last ? last->m_pTeam : nullptr;
                    const int lastSide = lastTeam && lastTeam->m_iTeamIndex == 1 ? 1 : 0;
                    CPlayer* r = lastTeam ? s.m_pBallReceiver[lastSide] : nullptr;
                    if (r) {
                        t = r->m_Move.m_vPos;
                        done = true;
                    }
                } else {
                    t = KickTarget(ball);
                    done = true;
                }
            }
            if (!done) {
                if (kind == FOOTBALL_STATE_SHOOT) {
                    // Looks a third of the remaining flight ahead: at frame 10 of 40 that is 10
                    // frames. The guard keeps a finished flight from giving a negative count.
                    const int ahead = (ball->m_nFrameCount - ball->m_nCurFrame) / 3;
                    ball->GetFutureFramePos(ahead > 0 ? ahead : 0, &t);
                } else if (!arrived) {
                    t = KickTarget(ball);
                }
            }
        } else if (kind == FOOTBALL_STATE_REFLECT && s.m_pLastKicker && s.m_pLastKicker->m_nSlot == 0) {
            t = KickTarget(ball);
        }
        // t holds a usable point only when this is set, which is why the hold test further down
        // asks for it.
        targeted = true;
        int ranked[kRanked];
        GetNearInputPlayer(&t, ranked, false, true);
        // The best-ranked player is added without looking at the maximum; the loop after it fills
        // only the places that remain.
        AddNeedFocusPlayerToList(&m_Players[ranked[kRanked - 1]], &list);
        for (int i = kRanked - 2; i >= 0 && list.count < list.maximum; --i)
            AddNeedFocusPlayerToList(&m_Players[ranked[i]], &list);
    }
    // 8.
    if (list.count == 0)
        return;
    if (list.maximum == 1) {
        const int pad = GetMyTeamInputHandleByIndex(0);
        if (pad < 0)
            return;
        // After a manual switch the pad moves only when the timer has stopped, its player is
        // beyond one limit and the candidate is inside the other. With limits of 10 and 5 metres
        // that means more than 25600 and less than 12800 units. A pad without a player counts as
        // infinitely far and passes its half of the test.
        if (m_iTeamIndex == 0 && autoSwitch && tm && tm->m_bFocusHoldFlag && targeted) {
            CInput* in = m_pInputManager->GetInput(pad);
            const CPlayer* cur = in ? in->GetAssociatePlayer() : nullptr;
            const int64_t curDist = cur ? Len3(cur->m_Move.m_vPos, t) : INT64_MAX;
            const int64_t firstDist = Len3(list.players[0]->m_Move.m_vPos, t);
            if (!(HoldTimerStopped(tm) && curDist > (int64_t)Var(kVarManualEndPlayerMaxDist) * kUnitsPerMetre &&
                  firstDist < (int64_t)Var(kVarManualEndCandidateMinDist) * kUnitsPerMetre))
                return;
        }
        ChangeFocusPlayerTo(list.players[0], pad, false);
        return;
    }
    // A listed player who already has a pad keeps it. The pad noted in p0 is withheld for the
    // first entry only and may serve the later ones.
    for (int i = 0; i < list.count; ++i) {
        CPlayer* p = list.players[i];
        if (p->m_pInput)
            continue;
        const int pad = GetNearestInputHandlePlayerIndexToTargetPlayer(p, &list, i == 0 ? p0 : -1);
        if (pad >= 0)
            ChangeFocusPlayerTo(p, pad, false);
    }
}

void CTeam::SetupPlayerInputHandle_Manuel()
{
    // Serves the pads in m_iManualSwitchMask: the receiver comes first, then the ball owner, then
    // the best-placed players.
    if (Var(kVarAllowManualSwitch) == 0 || !m_pShareStatus)
        return;
    _TeamShareStatus& s = *m_pShareStatus;
    const int side = m_iTeamIndex == 1 ? 1 : 0;
    _TeamFocusInfo list;
    list.maximum = GetMyTeamInputCount();
    if (list.maximum > 3)
        list.maximum = 3;
    // 1-2.
    if (s.m_pBallReceiver[side])
        AddNeedFocusPlayerToList(s.m_pBallReceiver[side], &list);
    CPlayer* f = s.m_pBallOwner;
    // A keeper with the ball is listed only if he is already pad-held or is the set-piece taker.
    if (f && f->m_pTeam == this && (f->m_nSlot != 0 || f->m_pInput || f == s.m_pSetPieceTaker))
        AddNeedFocusPlayerToList(f, &list);
    // 3.
    CFootBall* ball = GetBall();
    if (list.count < list.maximum && ball) {
        M3DXVector3 t = ball->GetPosition();
        if (InFlightToPoint(ball->GetBallState()) && !ball->IsBallArriveTarget())
            t = KickTarget(ball);
        int ranked[kRanked];
        // Pad-held players are excluded so that a request leads to somebody new.
        GetNearInputPlayer(&t, ranked, true, false);
        for (int i = kRanked - 1; i >= 0 && list.count < list.maximum; --i)
            AddNeedFocusPlayerToList(&m_Players[ranked[i]], &list);
    }
    // 4.
    for (int i = 0; i < list.count; ++i) {
        CPlayer* p = list.players[i];
        if (p->m_pInput)
            continue;
        const int pad = GetNearestInputHandlePlayerIndexToTargetPlayer_InManuelSwitchMask(p, &list);
        // Passing true starts the hold timer, which keeps the automatic choice from undoing the
        // user's switch straight away.
        if (pad >= 0)
            ChangeFocusPlayerTo(p, pad, true);
    }
}

// When the pad that holds the receiver asks for a switch, the job of receiving goes to the nearest
// other outfield player. A keeper as receiver is left alone.
void CTeam::CheckToSwitchBallReceiver()
{
    if (!m_pShareStatus)
        return;
    const int side = m_iTeamIndex == 1 ? 1 : 0;
    CPlayer* receiver = m_pShareStatus->m_pBallReceiver[side];
    CFootBall* ball = GetBall();
    if (!receiver || !ball || receiver->m_nSlot == 0 || !IsPlayerInSwitchMask(receiver, m_iManualSwitchMask))
        return;
    const int kind = ball->GetBallState();
    M3DXVector3 kick = ball->IsBallArriveTarget() ? ball->GetPosition() : KickTarget(ball);
    M3DXVector3 p = kick;
    // For these kinds the nearest player is measured from the kick point. For the others the
    // receiver's own destination is used while he is on his way to the ball.
    const bool kickPoint = kind == FOOTBALL_STATE_NONE || kind == FOOTBALL_STATE_LONG_PASS || kind == FOOTBALL_STATE_CROSS;
    if (!kickPoint && receiver->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL)
        p = receiver->m_Move.m_vDest;
    CPlayer* other = FindNearestUnfocusPlayerToPosition(&p, receiver);
    if (!other)
        return;
    // The first receiver drops his command before the other one is named, so the two do not both
    // go for the ball.
    receiver->CancelCurrentCommand();
    other->SetBallReceiver();
}

// ---- selectors ---------------------------------------------------------------------------------

CPlayer* CTeam::FindNearestUnfocusPlayerToPosition(M3DXVector3* point, CPlayer* excluded)
{
    // Returns the outfield player nearest to the point; slot 0 is never considered. At equal
    // distance the lower slot wins.
    if (!point)
        return nullptr;
    const CFootBall* ball = GetBall();
    const bool owned = ball && ball->GetCapture();
    CPlayer* best = nullptr;
    int64_t bestDist = 0;
    for (int s = 1; s < kFieldPlayers; ++s) {
        CPlayer* p = &m_Players[s];
        if (p == excluded)
            continue;
        // Pad-held players are ruled out only while the ball is captured. With a free ball one of
        // them may be returned.
        if (owned && (p->m_pInput || p->m_Move.m_nCommand == PLAYER_COMMAND_LOSEBALLINERTIA))
            continue;
        const int64_t d = Len3(p->m_Move.m_vPos, *point);
        if (!best || d < bestDist) {
            best = p;
            bestDist = d;
        }
    }
    return best;
}

// Compares the stored ball distances without measuring again, so the answer is as fresh as
// m_nBallDist. Null means that no outfield player is taking part.
CPlayer* CTeam::GetNearestPlayerToBall()
{
    CPlayer* best = nullptr;
    for (int s = 1; s < kFieldPlayers; ++s) {
        CPlayer* p = &m_Players[s];
        if (p->m_nControl != PLAYER_CONTROL_NONE && (!best || p->m_Move.m_nBallDist < best->m_Move.m_nBallDist))
            best = p;
    }
    return best;
}

CPlayer* CTeam::GetPlayerNear(int slot)
{
    if (slot < 0 || slot >= kFieldPlayers)
        return nullptr;
    // Lower slots are tried before higher ones: if slot 5 is not taking part, 4 down to 0 come
    // first, then 6 upward. If nobody is taking part the asked slot itself is returned, so null
    // means just a slot out of range.
    for (int s = slot; s >= 0; --s)
        if (m_Players[s].m_nControl != PLAYER_CONTROL_NONE)
            return &m_Players[s];
    for (int s = slot + 1; s < kFieldPlayers; ++s)
        if (m_Players[s].m_nControl != PLAYER_CONTROL_NONE)
            return &m_Players[s];
    return &m_Players[slot];
}

CPlayer* CTeam::GetPlayerByOffset(int k)
{
    // k = 10 asks for the highest slot taking part, k = 9 for the next one down. With one player
    // missing k = 0 finds nobody and gives null.
    int wanted = kFieldPlayers - k;  // the wanted-th taking-part player from slot 10 down
    if (wanted < 1)
        return nullptr;
    for (int s = kFieldPlayers - 1; s >= 0; --s)
        if (m_Players[s].m_nControl != PLAYER_CONTROL_NONE && --wanted == 0)
            return &m_Players[s];
    return nullptr;
}

void CTeam::CheckNeedToManuelSwitchToNearestDefender()
{
    // Only sets the pad's bit in the switch mask; the hand-over follows when
    // SetupPlayerInputHandle serves it. It applies to a team with exactly one pad, in normal play,
    // while the other team has the ball.
    if (!m_pShareStatus || GetMyTeamInputCount() != 1 || GetMatchState() != MATCH_STATE_NORMAL)
        return;
    const CPlayer* owner = m_pShareStatus->m_pBallOwner;
    if (!owner || owner->m_pTeam == this)
        return;
    const int pad = GetMyTeamInputHandleByIndex(0);
    CInput* in = (pad >= 0 && pad < 31 && m_pInputManager) ? m_pInputManager->GetInput(pad) : nullptr;
    CPlayer* mine = in ? in->GetAssociatePlayer() : nullptr;
    CPlayer* nearest = GetNearestPlayerToBall();
    const CFootBall* ball = GetBall();
    // A key being held stops the request, so the player is not changed in the middle of the user's
    // input.
    if (!in || in->IsAnyKeyHold() || !mine || !nearest || !ball)
        return;
    const int bx = ConvertPos(ball->GetPosition().x);
    const bool mineAhead = ConvertPos(mine->m_Move.m_vPos.x) > bx;
    const bool nearestBehind = ConvertPos(nearest->m_Move.m_vPos.x) < bx;
    // Distances of 9000 and 4000 differ by more than 4800 and ask for the switch. At 8000 and 4000
    // it also takes the user's player being ahead of the ball and the nearest one behind it,
    // measured on the converted x axis.
    if (mine->m_Move.m_nBallDist > nearest->m_Move.m_nBallDist + kNearestDefenderMargin ||
        (mine->m_Move.m_nBallDist > nearest->m_Move.m_nBallDist && mineAhead && nearestBehind))
        m_iManualSwitchMask |= 1 << pad;
}
