// The team manager's formation positions, results and statistics, and the
// formation positions the tournament store reads.
#include "src/game/ai/match/TeamManager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "src/game/ai/Device.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/FormationPositions.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/setpiece/PlacementEntrance.h"
#include "src/game/ai/setpiece/PlacementSubstitution.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/CoachCommand.h"
#include "src/game/scene/CoachInteraction.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/officials/RefereePoolCard.h"
#include "src/game/ai/officials/RefereePoolCorner.h"
#include "src/game/ai/officials/RefereePoolDecision.h"
#include "src/game/ai/officials/RefereePoolEntrance.h"
#include "src/game/ai/officials/RefereePoolFreeKick.h"
#include "src/game/ai/officials/RefereePoolGoalKick.h"
#include "src/game/ai/officials/RefereePoolHalfEnd.h"
#include "src/game/ai/officials/RefereePoolInteraction.h"
#include "src/game/ai/officials/RefereePoolKickOff.h"
#include "src/game/ai/officials/RefereePoolNormal.h"
#include "src/game/ai/officials/RefereePoolPenalty.h"
#include "src/game/ai/officials/RefereePoolReposition.h"
#include "src/game/ai/officials/RefereePoolSubstitution.h"
#include "src/game/ai/officials/RefereePoolThrowIn.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/team/FormationPool.h"
#include "src/game/modes/Tournament.h"

#include "src/game/ai/match/TeamManagerHelpers.h"

using namespace team_manager_helpers;

// ---- formation positions, results and statistics ------------------------------------------------

void CTeamManager::GetPlyDetailPosFlagFromTeamFormation(int* out, _TeamFormation* f)
{
    // With no array or no formation, out is left untouched, so the caller must not read entries it
    // has not set itself.
    if (!out || !f)
        return;
    // Entry 0 is the keeper whatever the formation says, so out needs room for
    // kFormationFieldSlots + 1 ints.
    out[0] = kGroupKeeper;
    // Each entry gets exactly one bit, chosen by the ranges of column and row. Column -6 with row
    // 7 gives 0x10, a defence bit, while row 0 in the same column gives 0x40, which belongs to
    // kGroupMidfield.
    for (int i = 1; i <= kFormationFieldSlots; ++i)
        out[i] = DetailFlagFromBase(f->Base(i).m_nCol, f->Base(i).m_nRow);
}

// Works from the three line digits, not from the positions, so an entry holds a whole group mask
// instead of a single bit. Digits 4, 4, 2 put kGroupDefence in entries 1 to 4, kGroupMidfield in 5
// to 8 and kGroupAttack in 9 and 10.
void CTeamManager::GetPlyBasePosFlagFromTeamFormation(int* out, _TeamFormation* f)
{
    if (!out || !f)
        return;
    out[0] = kGroupKeeper;
    // Cleared first because a bad digit, or digits that add up to fewer than the field slots,
    // leaves the tail unwritten; 0 then means no group.
    for (int i = 1; i <= kFormationFieldSlots; ++i)
        out[i] = 0;
    // The digits come from a data file: each must be '0'..'9', and no more
    // than the ten outfield entries are written.
    const signed char digits[3] = {f->m_cDefenders, f->m_cMidfielders, f->m_cForwards};
    const int groups[3] = {kGroupDefence, kGroupMidfield, kGroupAttack};
    int next = 1;
    for (int g = 0; g < 3; ++g) {
        // A bad digit ends the filling: groups already written stay, the remaining entries keep
        // their 0.
        if (digits[g] < '0' || digits[g] > '9')
            return;
        // next runs on across the groups, so digits 9, 9, 9 would give nine defence entries and
        // one midfield entry before the bound stops the writing.
        for (int n = digits[g] - '0'; n > 0 && next <= kFormationFieldSlots; --n)
            out[next++] = groups[g];
    }
}

// Any overlap with a group mask yields the whole mask, so 0x8 becomes 0x403E and 0x48 becomes
// 0x43FE, defence and midfield together. The masks share no bit, so a value that is already a
// group mask comes back unchanged.
int CTeamManager::GetBasePosFlagFromDetailPos(int flags)
{
    int out = flags & kGroupKeeper;
    if (flags & kGroupDefence)
        out |= kGroupDefence;
    if (flags & kGroupMidfield)
        out |= kGroupMidfield;
    if (flags & kGroupAttack)
        out |= kGroupAttack;
    return out;
}

// in and out may be the same array, since each entry depends only on its own input. An n of 0 or
// less writes nothing.
void CTeamManager::GetAllBasePosFlagFromDetailPosFlag(int* in, int* out, int n)
{
    if (!in || !out)
        return;
    for (int i = 0; i < n; ++i)
        out[i] = GetBasePosFlagFromDetailPos(in[i]);
}

// The keeper bit wins over all others; after it the highest tested bit decides. Detailed flag 0x8
// is bit 3 and gives index 9.
int CTeamManager::GetPosTextIndex(int flags, signed char detailed)
{
    if (flags & kGroupKeeper)
        return 3;
    const int top = detailed ? 15 : 2;
    for (int b = top; b >= 1; --b)
        if (flags & (1 << b))
            return detailed ? b + 6 : b + 3;
    // No tested bit was set, so callers must check for -1 before using the result as an index.
    return -1;
}

// Two flags match when they share a bit or when both belong to the same pair. 0x4 and 0x20 both
// widen to 0x24 and match; 0x4 and 0x8 do not, because 0x24 lacks bit 3.
bool CTeamManager::CheckPlyPositionRole(int a, int b) const
{
    auto widen = [](int v) {
        static const int kPairs[4] = {0x24, 0x12, 0x900, 0x480};
        // The pairs share no bit, so a single-position flag meets one pair at most. A value with
        // several positions is widened only by the first pair it touches, which makes the order of
        // the table matter.
        for (int pair : kPairs)
            if (v & pair)
                return v | pair;
        return v;
    };
    return (widen(a) & widen(b)) != 0;
}

int CTeamManager::GetPosNumberFromDetailPos(int flags, int* out)
{
    // A null out asks only for the count, which lets a caller size its array first. Each turn of
    // the loop clears the lowest set bit: 0x24, 0x20, 0 makes two.
    if (!out) {
        int n = 0;
        for (uint32_t v = (uint32_t)flags; v; v &= v - 1)
            ++n;
        return n;
    }
    int n = 0;
    // Writes the flags one by one from the lowest bit up. The count agrees with the one above as
    // long as flags stays within sixteen bits.
    for (int b = 0; b < 16; ++b)
        if (flags & (1 << b))
            out[n++] = 1 << b;
    return n;
}

int CTeamManager::GetPlayerDetailPos(int side, int slot)
{
    // Slot 0 lies outside the field slots, so the keeper is answered here, even without a device
    // or with an invalid side. Other rejected requests give 0.
    if (slot < 1 || slot > kFormationFieldSlots || (side != 0 && side != 1) || !m_pDevice)
        return slot == 0 ? kGroupKeeper : 0;
    const _TeamFormation* f = m_pDevice->GetTeamFormationInfo(m_pDevice->GetMatchInfo()->m_nFormation[side]);
    if (!f)
        return 0;
    return DetailFlagFromBase(f->Base(slot).m_nCol, f->Base(slot).m_nRow);
}

void CTeamManager::GetMatchResult(MatchResult& r)
{
    for (int side = 0; side < kSides; ++side) {
        r.m_nTeamID[side] = (uint16_t)m_Team[side].m_iTeamID;
        r.m_nGoals[side] = (uint16_t)m_Team[side].m_iGoals;
    }
}

void CTeamManager::GetPlayerCardsInjuryInfo(std::vector<PlayerCardsInjuryInfo>& out)
{
    // One flat list: side 0's squad first, then side 1's, so player i of side 1 is at kSquadSize +
    // i. Assigning drops whatever a reused vector held.
    out.assign(2 * CTeam::kSquadSize, PlayerCardsInjuryInfo());
    for (int side = 0; side < kSides; ++side) {
        const CTeam& team = m_Team[side];
        for (int i = 0; i < CTeam::kSquadSize; ++i) {
            PlayerCardsInjuryInfo& e = out[side * CTeam::kSquadSize + i];
            e.m_bRedCard = team.m_CardInfo[i].m_bRedCard;
            e.m_nYellowCards = (uint8_t)team.m_CardInfo[i].m_iYellowCards;
            e.m_bInjured = team.m_bInjured[i];
        }
    }
}

void CTeamManager::GetPlayerScore(std::vector<unsigned short>& out)
{
    // Same layout as the card and injury list, so one index names the same player in both.
    out.assign(2 * CTeam::kSquadSize, 0);
    for (int side = 0; side < kSides; ++side)
        for (int i = 0; i < CTeam::kSquadSize; ++i)
            out[side * CTeam::kSquadSize + i] = (unsigned short)m_Team[side].GetPlyTotalScoreInOneMatch(i);
}

void CTeamManager::GetMatchStatisticsInfo(MatchStatisticsInfo& m)
{
    for (int side = 0; side < kSides; ++side) {
        m.m_nTeamID[side] = (uint16_t)m_Team[side].m_iTeamID;
        // The goal count can pass the number of stored records, because RecordGoal drops those
        // beyond kMaxGoalRecords; the limit keeps the read inside the array.
        const int goals = std::min((int)m_Team[side].m_iGoals, (int)kMaxGoalRecords);
        // The goals are appended, so the caller must hand in empty lists; a second call on the
        // same object would list them twice.
        for (int g = 0; g < goals; ++g)
            m.m_Goals[side].push_back(m_GoalRecords[side][g]);
    }
}

void CTeamManager::RecordGoal(int side, uint16_t scorer, uint16_t assist)
{
    if (side != 0 && side != 1)
        return;
    // The present goal count is the index of the new record, so this must run before the goal is
    // added to the score. With two goals counted, the third goes to index 2, where
    // GetMatchStatisticsInfo finds it once the count is 3.
    const int g = m_Team[side].m_iGoals;
    if (g >= 0 && g < kMaxGoalRecords) {
        m_GoalRecords[side][g].m_nScorer = scorer;
        m_GoalRecords[side][g].m_nAssist = assist;
        m_GoalRecords[side][g].m_nPeriod = m_ShareStatus.m_nPeriod;
        m_GoalRecords[side][g].m_uTime = m_ShareStatus.m_uMatchTime;
        m_GoalRecords[side][g].m_nScorerSide = (uint16_t)side;
    }
}

void CTeamManager::SetPotentialPlayer()
{
    _TeamShareStatus& s = m_ShareStatus;
    // Kept because the field is cleared next, which makes every early return below mean "nobody";
    // only a pass in progress puts the old choice back.
    CPlayer* p0 = s.m_pPotentialPlayer;
    s.m_pPotentialPlayer = nullptr;
    const int ms = s.m_eMatchState;
    if (ms != MATCH_STATE_NORMAL && ms != MATCH_STATE_GOAL && ms != MATCH_STATE_KICK_OFF)
        return;
    CPlayer* holder = s.m_pBallOwner;
    // With the ball loose, the receiver noted for the last owner's side stands in for the holder.
    if (!holder) {
        CPlayer* last = s.m_pLastBallOwner;
        if (!last || !last->m_pTeam)
            return;
        holder = s.m_pBallReceiver[last->m_pTeam->m_iTeamIndex == 1 ? 1 : 0];
        if (!holder)
            return;
    }
    // While the holder is in a passing state, the choice made earlier stands, so the receiver does
    // not change in the middle of the pass.
    if (holder->m_Move.m_nState == PLAYER_STATE_SHORTPASS || holder->m_Move.m_nState == PLAYER_STATE_LONGPASS) {
        s.m_pPotentialPlayer = p0;
        return;
    }
    // At a kick-off the partner beside the taker will get the ball.
    if (ms != MATCH_STATE_NORMAL) {
        if (holder->m_pTeam)
            s.m_pPotentialPlayer = holder->m_pTeam->GetPlayerByOffset(holder->m_pTeam->m_bSide ? 10 : 9);
        return;
    }
    // In open play the players' pass-target choice names the receiver.
    int dir = holder->m_pInput ? holder->m_pInput->GetDirectionCache() : -1;
    if (dir == -1)
        dir = holder->m_Move.m_nDir;
    CPlayer* receiver = nullptr;
    M3DXVector3 point;
    if (FindPassPlayer(holder, dir, 0, SELECTPASSPOINT_SHORTPASS2, &point, &receiver))
        s.m_pPotentialPlayer = receiver;
}

bool CTeamManager::FindPassPlayer(CPlayer* p, int, int, SELECTPASSPOINT_TYPE type, M3DXVector3* point,
                                  CPlayer** receiver)
{
    if (!p)
        return false;
    // The pass goes where the pad is held, else where it last pointed, else
    // where the player faces.
    int dir = -1;
    // A direction of -1 means none. A player without a pad goes straight to his facing direction.
    if (p->m_pInput) {
        dir = p->m_pInput->GetHoldDirection();
        if (dir == -1)
            dir = p->m_pInput->GetDirectionCache();
    }
    if (dir == -1)
        dir = p->m_Move.m_nDir;
    return p->SelectPassPoint(dir, type, 100, point, receiver) != 0;
}

void CTeamManager::UpdateManuelFocusSwitch()
{
    // Cleared before the early returns, so a press from an earlier call cannot linger into a
    // penalty or that training stage.
    for (CTeam& team : m_Team)
        team.m_iManualSwitchMask = 0;
    if (m_ShareStatus.m_eMatchState == MATCH_STATE_PENALTY)
        return;
    if (GetAIType() == AI_TYPE_TRAINING && m_pDevice && m_pDevice->GetTrainingState() == TRAINING_STATE_TP_FIRST)
        return;
    if (!m_pInputManager)
        return;
    for (int u = 0; u < m_pInputManager->GetInputCount(); ++u) {
        CInput* pad = m_pInputManager->GetInput(u);
        if (!pad)
            continue;
        const int side = pad->GetTeamID();
        if (side != 0 && side != 1)
            continue;
        // Bit u stands for pad u, so pads 0 and 2 tapping for the same side give mask 5. The tap
        // is tested first; a hold marks the focus as changed but sets no bit.
        if (pad->IsKeyPressed(KEY_SCREEN_TAP2)) {
            m_Team[side].m_bFocusChanged = 1;
            m_Team[side].m_iManualSwitchMask |= 1 << u;
        } else if (pad->IsKeyHold(0x800000)) {
            // Empties the gauges of all pads, not only of the one being held.
            ClearAllPowerGuages();
            m_Team[side].m_bFocusChanged = 1;
        }
    }
}


// The store's source of formation positions: the formations of the latest
// match device, read with the same slot rule as the teams.
namespace {

class CDeviceFormationPositions : public IFormationPositions {
public:
    const CDevice* m_pDevice = nullptr;

    bool GetFormationPositions(int formation, FormationPositions& out) const override
    {
        // Refused before out is touched, so a false result leaves the caller's data as it was.
        if (!m_pDevice || formation < 0 || formation >= kFormationCount)
            return false;
        const _TeamFormation& f = *m_pDevice->GetTeamFormationInfo(formation);
        out.flags[0] = kGroupKeeper;
        for (int i = 1; i <= kFormationFieldSlots; ++i)
            out.flags[i] = DetailFlagFromBase(f.Base(i).m_nCol, f.Base(i).m_nRow);
        const signed char lines[3] = {f.m_cDefenders, f.m_cMidfielders, f.m_cForwards};
        // A bad digit becomes 0 here and the other lines are still read, unlike
        // GetPlyBasePosFlagFromTeamFormation, which stops at the first bad one.
        for (int i = 0; i < 3; ++i)
            out.digits[i] = (lines[i] >= '0' && lines[i] <= '9') ? lines[i] - '0' : 0;
        return true;
    }
};

// The store is handed this object's address, so it has to have static lifetime.
CDeviceFormationPositions s_deviceFormationPositions;

}  // namespace

// The latest device replaces the one before. The device is not owned, so it must be unregistered
// before it goes away.
void RegisterFormationPositions(const CDevice* device)
{
    s_deviceFormationPositions.m_pDevice = device;
    CTournament::SetFormationPositions(device ? &s_deviceFormationPositions : nullptr);
}

void UnregisterFormationPositions(const CDevice* device)
{
    // Only the current device can withdraw itself. If a newer one has registered meanwhile, the
    // late call from the older one changes nothing.
    if (device && s_deviceFormationPositions.m_pDevice == device)
        RegisterFormationPositions(nullptr);
}
