// Half-time highlights and the saved replay record: six self-contained
// copies of the replay ring with the match data needed to show them, a
// spare record that holds the live match while highlights play, and the
// record a slot of the replay file holds.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/AnimationManager.h"

using namespace replayrec;

namespace {

// The last three are offsets into a squad player's data bytes. The looks saved with a record are
// read through them.
enum {
    kGoalKind = 2,           // the match state of a goal: a goal highlight
    kRecentGoalSteps = 100,  // a goal is recent for 100 clock steps (3.3 s of running clock)
    kHairColourByte = 33,
    kHairStyleByte = 34,
    kSkinToneByte = 32,
};

// Maps a line-up slot to the team's squad record. A null team, a slot outside the squad or a
// record number past its end all give record 0, so a caller can't tell that fallback from a real
// 0.
int SquadIndex(const CTeam* team, int slot)
{
    if (!team || slot < 0 || slot >= CTeam::kSquadSize)
        return 0;
    const int r = team->m_LineUp[slot].squadRecord;
    return r < CTeam::kSquadSize ? r : 0;
}

}  // namespace

// Gives a typed view of a buffer that m_SavedReplays goes on owning, so the caller must not free
// it. Null stands for both a bad index and a record that was never allocated.
_ReplayInHalfMatch* CAnimationManager::GetReplayRecord(int i)
{
    if (i < 0 || i >= kSavedReplays || !m_SavedReplays[i])
        return nullptr;
    return reinterpret_cast<_ReplayInHalfMatch*>(m_SavedReplays[i].get());
}

// Empties the list without touching the records' bytes. The order table restarts as 0, 1, 2 and so
// on; later saves only move its entries about, so each record number stays in it exactly once.
void CAnimationManager::ResetHighlights()
{
    for (int i = 0; i < kHighlights; ++i)
        m_HighlightOrder[i] = (int8_t)i;
    m_nGoalHighlights = 0;
    m_nOtherHighlights = 0;
    m_bLiveSaved = 0;
    m_nHalfReplayIndex = -1;
}

// Brings the log level with each team's goal count and leaves entries already logged alone. If the
// count drops from 3 to 2, the third entry is given up and the next goal overwrites it. Call it
// soon after a goal, since a record without a clock is stamped with the time of the call.
void CAnimationManager::UpdateGoalLog()
{
    if (!m_pTeamManager)
        return;
    const _TeamShareStatus* st = m_pTeamManager->GetShareStatus();
    for (int side = 0; side < kReplaySides; ++side) {
        const CTeam* team = m_pTeamManager->GetTeam(side);
        const int goals = std::max(0, std::min((int)team->m_iGoals, (int)kMaxGoalRecords));
        if (goals < m_nGoalLogCount[side])
            m_nGoalLogCount[side] = goals;
        // Each goal at the period and clock its record kept; a record
        // without a clock (none set) takes the clock of now.
        while (m_nGoalLogCount[side] < goals) {
            const TeamGoalInfo& rec = m_pTeamManager->m_GoalRecords[side][m_nGoalLogCount[side]];
            const bool kept = rec.m_uTime != 0 || rec.m_nPeriod != 0;
            m_GoalLogClock[side][m_nGoalLogCount[side]] = kept ? rec.m_uTime : st->m_uMatchTime;
            m_GoalLogPeriod[side][m_nGoalLogCount[side]] = (int8_t)(kept ? rec.m_nPeriod : st->m_nPeriod);
            ++m_nGoalLogCount[side];
        }
    }
}

// Fills one team's block from a zeroed start, so a missing team leaves only zeros and unused goal
// entries read as zero. It does not bring the goal log up to date itself: a goal beyond the log
// gets the current clock and period.
void CAnimationManager::WriteTeamMatchRecord(int side, uint8_t* out)
{
    std::memset(out, 0, kTeamRecordSize);
    CTeam* team = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
    if (!team)
        return;
    const _TeamShareStatus* st = m_pTeamManager->GetShareStatus();
    const int goals = std::max(0, std::min((int)team->m_iGoals, (int)kMaxGoalRecords));
    Put32(out + kTeamGoals, (uint32_t)goals);
    for (int g = 0; g < goals; ++g) {
        uint8_t* r = out + kTeamGoalRecords + g * kGoalRecordSize;
        const bool logged = g < m_nGoalLogCount[side];
        r[kGoalPeriod] = (uint8_t)(logged ? m_GoalLogPeriod[side][g] : (int8_t)st->m_nPeriod);
        Put32(r + kGoalClock, logged ? m_GoalLogClock[side][g] : st->m_uMatchTime);
        Put16(r + kGoalScorer, m_pTeamManager->m_GoalRecords[side][g].m_nScorer);
        r[kGoalSide] = (uint8_t)side;
        Put16(r + kGoalAssist, m_pTeamManager->m_GoalRecords[side][g].m_nAssist);
    }
    for (int s = 0; s < kLineUpSlots; ++s) {
        uint8_t* slot = out + kTeamLineUp + kLineUpHead + s * kLineUpSlotSize;
        // Both bytes take the current squad record here; SaveReplayInfo later replaces the pair
        // with the line-up of the replay's first sample, while the member byte stays as written.
        slot[0] = slot[1] = (uint8_t)SquadIndex(team, s);
        slot[2] = team->m_LineUp[s].member;
    }
}

// Builds a whole record from the live state. The order of steps counts: clock, period and names
// are first set from the match, then from the last goal, and finally from the highlight on show.
// Without a team manager only the officials' looks and the match set-up are written.
void CAnimationManager::SaveReplayInfo(_ReplayInHalfMatch* record, bool fromGoal)
{
    if (!record)
        return;
    uint8_t* d = record->m_Bytes;
    // 1. The officials' looks.
    d[kRefereeKit] = (uint8_t)(int8_t)m_nRefereeAppearance;
    for (int i = 0; i < kRefereeOfficials; ++i)
        d[replayrec::kRefereeLooks + i] = (uint8_t)(int8_t)m_nRefereeFace[i];
    // 2. The match set-up.
    if (m_pDevice)
        std::memcpy(d + kSetup, m_pDevice->GetMatchInfo(), kSetupSize);
    if (!m_pTeamManager)
        return;
    _TeamShareStatus* st = m_pTeamManager->GetShareStatus();
    // 3.
    Put32(d + kClock, st->m_uMatchTime);
    d[kPeriod] = (uint8_t)(int8_t)st->m_nPeriod;
    // 4. Looks of the players on the pitch.
    for (int side = 0; side < kReplaySides; ++side) {
        const CTeam* team = m_pTeamManager->GetTeam(side);
        uint8_t* looks = d + (side == 0 ? kLooks0 : kLooks1);
        // Three bytes per slot, in the order hair colour, hair style, skin tone: slot 4 fills
        // bytes 12 to 14.
        for (int slot = 0; slot < kReplayFieldSlots; ++slot) {
            const uint8_t* db = team->m_SquadPlayers[SquadIndex(team, slot)].data;
            looks[slot * 3 + 0] = db[kHairColourByte];
            looks[slot * 3 + 1] = db[kHairStyleByte];
            looks[slot * 3 + 2] = db[kSkinToneByte];
        }
    }
    // 5. The last goal of either side (team 1's on equal clocks).
    UpdateGoalLog();
    int goalSide = -1, goalIndex = -1;
    uint32_t goalClock = 0;
    for (int side = 0; side < kReplaySides; ++side) {
        const int n = std::max(0, std::min((int)m_pTeamManager->GetTeam(side)->m_iGoals, (int)kMaxGoalRecords));
        if (n == 0)
            continue;
        // The newest goal of a side is its entry n - 1. One not yet logged counts as scored now.
        const uint32_t clock = n <= m_nGoalLogCount[side] ? m_GoalLogClock[side][n - 1] : st->m_uMatchTime;
        if (goalSide < 0 || clock >= goalClock) {
            goalSide = side;
            goalIndex = n - 1;
            goalClock = clock;
        }
    }
    const int8_t goalPeriod = goalSide >= 0 && goalIndex < m_nGoalLogCount[goalSide]
                                  ? m_GoalLogPeriod[goalSide][goalIndex]
                                  : (int8_t)st->m_nPeriod;
    bool names = false;
    if (goalSide >= 0 && fromGoal) {
        Put32(d + kClock, goalClock);
        d[kPeriod] = (uint8_t)goalPeriod;
        names = true;
    } else if (goalSide >= 0) {
        // With a clock step of 33 the window is 3300: a goal 3299 ago still gets its names, one
        // 3300 ago does not. Without a device the window is 0 and no goal is recent. The
        // subtraction is unsigned, so a goal clock ahead of the match clock wraps to a huge age
        // and is not recent either.
        const uint32_t step = m_pDevice ? (uint32_t)m_pDevice->GetClockStep() : 0u;
        if (st->m_uMatchTime - goalClock < kRecentGoalSteps * step && goalPeriod == (int8_t)st->m_nPeriod) {
            d[kPeriod] = (uint8_t)goalPeriod;
            names = true;
        }
    }
    if (names) {
        const TeamGoalInfo& g = m_pTeamManager->m_GoalRecords[goalSide][goalIndex];
        SavePlayerName(0, g.m_nScorer, reinterpret_cast<char*>(d + kScorerName));
        SavePlayerName(0, g.m_nAssist, reinterpret_cast<char*>(d + kAssistName));
    } else {
        // A record without a goal: empty names (a goal-less "from goal"
        // record keeps the current clock and period as well).
        std::memset(d + kScorerName, 0, kNameSize);
        std::memset(d + kAssistName, 0, kNameSize);
    }
    // 6. A record made while a highlight is current describes that one.
    if (m_nHalfReplayIndex >= 0 && m_nHalfReplayIndex < kHighlights) {
        const _ReplayInHalfMatch* shown = GetHighlight(m_nHalfReplayIndex);
        // Skipped when the record being filled is the current highlight itself, which is the case
        // for a save made by kind.
        if (shown && shown != record) {
            std::memcpy(d + kClock, shown->m_Bytes + kClock, 4);
            d[kPeriod] = shown->m_Bytes[kPeriod];
            std::memcpy(d + kScorerName, shown->m_Bytes + kScorerName, kNameSize);
            std::memcpy(d + kAssistName, shown->m_Bytes + kAssistName, kNameSize);
        }
    }
    // 7. The ring block.
    WriteReplayRing(d + kRing);
    // 8. Match records; the stored line-ups start with the replay's first sample.
    const int oldest = OldestReplaySlot();
    for (int side = 0; side < kReplaySides; ++side) {
        uint8_t* t = d + (side == 0 ? kTeamRecord0 : kTeamRecord1);
        WriteTeamMatchRecord(side, t);
        for (int s = 0; s < kLineUpSlots; ++s) {
            uint8_t* slot = t + kTeamLineUp + kLineUpHead + s * kLineUpSlotSize;
            // The line-up may have changed since the oldest sample, and playback starts from that
            // sample, so its players are the ones to load.
            slot[0] = slot[1] = m_ReplayLineUp[oldest][side][s];
        }
    }
    // 9.
    for (int side = 0; side < kReplaySides; ++side) {
        // The score has its own 16-bit limit, apart from the shorter limit on listed goals.
        const int goals = std::max(0, std::min((int)m_pTeamManager->GetTeam(side)->m_iGoals, 0xFFFF));
        Put16(d + (side == 0 ? kGoals0 : kGoals1), (uint16_t)goals);
    }
}

// Chooses which record to fill. The order table holds the goals first, oldest to newest, then the
// ordinary highlights in the same way, then the free records. A goal may push out an ordinary
// highlight, but an ordinary one never pushes out a goal.
void CAnimationManager::SaveReplayInfo(int kind)
{
    const int g = m_nGoalHighlights;
    const int n = m_nGoalHighlights + m_nOtherHighlights;
    if (g < 0 || n < 0 || n > kHighlights)
        return;
    int8_t* order = m_HighlightOrder;
    int index;
    if (kind == kGoalKind) {
        if (g == kHighlights) {
            // The oldest goal's record is reused and goes last.
            const int8_t rec = order[0];
            std::rotate(order, order + 1, order + kHighlights);
            order[kHighlights - 1] = rec;
            index = kHighlights - 1;
        } else if (n < kHighlights) {
            // Takes the first free record and opens a gap at the end of the goals. With g = 2 and
            // n = 4, entries 2 and 3 move to 3 and 4, and the free record goes to position 2.
            const int8_t rec = order[n];
            for (int i = n; i > g; --i)
                order[i] = order[i - 1];
            order[g] = rec;
            index = g;
            ++m_nGoalHighlights;
        } else {
            // The oldest ordinary highlight becomes the newest goal.
            index = g;
            // Only the boundary moves: position g held the oldest ordinary highlight and now
            // counts as a goal, while the total stays the same.
            ++m_nGoalHighlights;
            --m_nOtherHighlights;
        }
    } else {
        // Goals hold every record, so an ordinary highlight is dropped.
        if (g == kHighlights)
            return;
        if (n < kHighlights) {
            index = n;
            ++m_nOtherHighlights;
        } else {
            // The oldest ordinary highlight sits just after the goals. Its record goes to the end
            // for reuse, and the goals before it keep their places.
            const int8_t rec = order[g];
            for (int i = g; i < kHighlights - 1; ++i)
                order[i] = order[i + 1];
            order[kHighlights - 1] = rec;
            index = kHighlights - 1;
        }
    }
    // Set before the save, so that step 6 finds the record to be its own highlight and does not
    // copy another's clock and names over it.
    m_nHalfReplayIndex = index;
    SaveReplayInfo(GetHighlight(index), kind == kGoalKind);
}

// Stores the live match in the spare record. The index is cleared first, or step 6 would put a
// highlight's clock and names into it; -1 also makes the next switch begin at highlight 0.
void CAnimationManager::StartReplayInHalfMatch()
{
    m_nHalfReplayIndex = -1;
    SaveReplayInfo(GetSpareReplay(), false);
}

// Steps to the next highlight and starts again after the last: with 4 highlights, index 3 becomes
// 4 and then 0. With none, it rebuilds the player textures, clears the index and returns false.
bool CAnimationManager::SwitchToNextReplay(bool keepTextures)
{
    // 1.
    if (m_pReplayLink)
        m_pReplayLink->ClearKeyPress();
    ++m_nHalfReplayIndex;
    m_nOffsideHoldCounter = 0;
    m_bOffsideHold = 0;
    // 2.
    const int n = m_nGoalHighlights + m_nOtherHighlights;
    if (n <= 0 || n > kHighlights) {
        BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
        m_nHalfReplayIndex = -1;
        return false;
    }
    // 3.
    m_nHalfReplayIndex %= n;
    // Applying a highlight overwrites the ring, goals and line-ups, so the live ones must be
    // stored before the first. The flag keeps a later return to index 0 from storing a highlight
    // as the live match.
    if (m_nHalfReplayIndex == 0 && !m_bLiveSaved) {
        if (_ReplayInHalfMatch* spare = GetSpareReplay()) {
            // Only the ring, goals and team blocks are refreshed; the spare's other fields stay as
            // StartReplayInHalfMatch left them.
            WriteReplayRing(spare->m_Bytes + kRing);
            for (int side = 0; side < kReplaySides; ++side) {
                const int goals = m_pTeamManager ? m_pTeamManager->GetTeam(side)->m_iGoals : 0;
                Put16(spare->m_Bytes + (side == 0 ? kGoals0 : kGoals1), (uint16_t)std::max(0, std::min(goals, 0xFFFF)));
                WriteTeamMatchRecord(side, spare->m_Bytes + (side == 0 ? kTeamRecord0 : kTeamRecord1));
            }
        }
        m_bLiveSaved = 1;
    }
    // 4.
    ApplaySavedReplay(GetHighlight(m_nHalfReplayIndex), !keepTextures);
    return true;
}

// The switch comes first because it may store the live match and then loads a highlight; the spare
// must be applied last to replace it. Clearing the flag lets the next showing store the live match
// afresh.
void CAnimationManager::EndReplayInHalfMatch()
{
    SwitchToNextReplay(true);
    // The spare is the live match this presenter wrote: applied unchecked,
    // so the live match always comes back.
    ApplyReplayRecord(GetSpareReplay(), false, false);
    m_bLiveSaved = 0;
    m_nHalfReplayIndex = -1;
}

bool CAnimationManager::ApplaySavedReplay(_ReplayInHalfMatch* record, bool rebuild)
{
    return ApplyReplayRecord(record, rebuild, true);
}

// Loads a record into the scene, with the steps that can fail placed first. Returns false for a
// null record, a failed check or an unreadable ring, before the clock, goals or line-ups are
// touched.
bool CAnimationManager::ApplyReplayRecord(_ReplayInHalfMatch* record, bool rebuild, bool check)
{
    if (!record)
        return false;
    // A record that may come from the save area is checked whole before any
    // of it is used; a damaged one leaves the scene and the ring as they are.
    if (check) {
        std::string why;
        if (!ValidateSavedReplay(record->m_Bytes, sizeof record->m_Bytes, &why)) {
            std::fprintf(stderr, "replay: saved replay refused: %s\n", why.c_str());
            return false;
        }
    }
    const uint8_t* d = record->m_Bytes;
    // 2 (first: a ring that fails changes nothing).
    if (!ReadReplayRing(d + kRing, nullptr, check))
        return false;
    // Playback starts at the oldest sample, looked up only once the new ring is in place.
    m_nReplayCursorStep = 0;
    m_nReplayCursor = OldestReplaySlot();
    // 1.
    if (m_pTeamManager) {
        _TeamShareStatus* st = m_pTeamManager->GetShareStatus();
        st->m_uMatchTime = Get32(d + kClock);
        st->m_nPeriod = (int8_t)d[kPeriod];
        m_pTeamManager->GetTeam(0)->m_iGoals = Get16(d + kGoals0);
        m_pTeamManager->GetTeam(1)->m_iGoals = Get16(d + kGoals1);
    }
    // 3. The players of the stored line-ups.
    for (int side = 0; side < kReplaySides; ++side) {
        const uint8_t* t = d + (side == 0 ? kTeamRecord0 : kTeamRecord1);
        CTeam* team = m_pTeamManager ? m_pTeamManager->GetTeam(side) : nullptr;
        for (int slot = 0; slot < kReplayFieldSlots; ++slot) {
            const int index = TeamLineUpIndex(t, slot);
            if (team && m_pReplayLink)
                m_pReplayLink->LoadOnePlayerData(team, slot, index);
            // Noted even when there is no team or link to load the player through.
            m_nLoadedLineUp[side][slot] = index;
        }
    }
    // 4.
    if (m_pDevice) {
        m_pDevice->GetMatchInfo()->m_nField44 = (int16_t)Get16(d + kGoalkeeperKit0);
        m_pDevice->GetMatchInfo()->m_nField46 = (int16_t)Get16(d + kGoalkeeperKit1);
    }
    // 5.
    if (rebuild)
        BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
    // 6.
    m_nRefereeAppearance = (int8_t)d[kRefereeKit];
    // Read back as signed bytes, so a face of -1, stored as 255, returns as -1. The kit and faces
    // must be in place before the referee texture is built.
    for (int i = 0; i < kRefereeOfficials; ++i)
        m_nRefereeFace[i] = (int8_t)d[replayrec::kRefereeLooks + i];
    // 7.
    if (rebuild)
        BuildRefereeTexture();
    return true;
}
