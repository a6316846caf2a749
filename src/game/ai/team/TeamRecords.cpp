// A team's per-match squad records: cards, injuries, send-offs, the score
// sheet and the match rating; the placement grid painter.
#include <cstdint>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/TeamManager.h"

// Keeps the per-match books of a squad and turns them into a rating. Most calls name a field
// position, which SquadRecordOf turns into a squad record, so cards, injuries and scores belong to
// the person and not to the place on the pitch. IncOnFieldPlyScoreInfo gathers raw counts,
// GetPlyScoreInOneMatch weights them by item and match length, and GetPlyTotalScoreInOneMatch sums
// them with the result. SetGridValue is separate and paints squares of flags into the placement
// grid.
const int ONE_MATCH_PLY_SCORES[PLY_SCORE_COUNT] = {20, 5, 3, 20, 5, 20, 10};

namespace {

enum {
    kRatingBase = 550,
    kRatingMax = 1000,
    kRatingResult = 20,
    kFoulKindYellow = 2,
    kFoulKindRed = 3,
    kRunUnitsPerItem = 100,
    kRunScoreDivisor = 10000,
    kRunScoreFactor = 200,
    kDefaultLengthDivisor = 10,
    kNoDirection = -1,
    kNoDirection2 = -2,
};

// The match-length divisor by setting 1-4.
const unsigned kLengthDivisor[4] = {20, 30, 40, 4};

}  // namespace

// A position outside the squad, or a line-up entry naming a record past it, falls back to record
// 0. Callers that must not touch record 0 by accident check the slot first, as the card and injury
// methods do.
int CTeam::SquadRecordOf(int k) const
{
    if (k < 0 || k >= kSquadSize)
        return 0;
    const int r = m_LineUp[k].squadRecord;
    return r < kSquadSize ? r : 0;
}

// Counts on the person, on the team and in the match info's last-foul field. It sends nobody off
// by itself; IsPlayerNeedLeave draws that conclusion.
void CTeam::SetYellowCard(int slot)
{
    if (slot < 0 || slot >= kFieldPlayers)
        return;
    ++m_CardInfo[SquadRecordOf(slot)].m_iYellowCards;
    ++m_sYellowCardCount;
    MatchEventLog::PlayerEvent("yellow_card", m_iTeamIndex == 1 ? 1 : 0,
                               (uint16_t)m_SquadPlayers[SquadRecordOf(slot)].PlayerID());
    m_iLastCardRed = 0;
    if (CDevice* d = GetDevice())
        d->GetMatchInfo()->m_nLastFoulCard = kFoulKindYellow;
}

int CTeam::GetYellowCard(int slot)
{
    return (slot >= 0 && slot < kFieldPlayers) ? m_CardInfo[SquadRecordOf(slot)].m_iYellowCards : 0;
}

void CTeam::SetRedCard(int slot)
{
    if (slot < 0 || slot >= kFieldPlayers)
        return;
    const int r = SquadRecordOf(slot);
    m_CardInfo[r].m_bRedCard = 1;
    // Kept apart from the card flag; both are cleared by ResetMatchRecords.
    m_bSentOff[r] = 1;
    m_iLastCardRed = 1;
    MatchEventLog::PlayerEvent("red_card", m_iTeamIndex == 1 ? 1 : 0, (uint16_t)m_SquadPlayers[r].PlayerID());
    ++m_iRedCardCount;
    if (CDevice* d = GetDevice())
        d->GetMatchInfo()->m_nLastFoulCard = kFoulKindRed;
}

uint8_t CTeam::GetRedCard(int slot)
{
    return (slot >= 0 && slot < kFieldPlayers) ? m_CardInfo[SquadRecordOf(slot)].m_bRedCard : 0;
}

void CTeam::SetInjury(int slot)
{
    if (slot >= 0 && slot < kFieldPlayers)
        m_bInjured[SquadRecordOf(slot)] = 1;
}

int8_t CTeam::GetInjury(int slot)
{
    return (slot >= 0 && slot < kFieldPlayers) ? (int8_t)m_bInjured[SquadRecordOf(slot)] : 0;
}

bool CTeam::IsPlayerNeedLeave(int slot)
{
    // The player asked about, not whoever is booked now (that may be nobody).
    if (slot < 0 || slot >= kFieldPlayers)
        return false;
    const _CardInfo& c = m_CardInfo[SquadRecordOf(slot)];
    // A second yellow is enough without the red flag: two SetYellowCard calls bring the count to
    // 2, and 2 > 1.
    return c.m_iYellowCards > 1 || c.m_bRedCard != 0;
}

// Takes a squad record, unlike the on-field calls below, which take a field position.
void CTeam::ResetPlyScoreInOneMatch(int squadRecord, _PlyOneMatchScoreInfoType item)
{
    if (squadRecord >= 0 && squadRecord < kSquadSize && item >= 0 && item < PLY_SCORE_COUNT)
        m_iOneMatchScore[squadRecord][item] = 0;
}

void CTeam::IncOnFieldPlyScoreInfo(int slot, _PlyOneMatchScoreInfoType item)
{
    if (slot < 0 || slot >= kFieldPlayers || item < 0 || item >= PLY_SCORE_COUNT)
        return;
    int32_t& v = m_iOneMatchScore[SquadRecordOf(slot)][item];
    // Running adds the current speed in hundreds, so a speed of 250 adds 2 and one below 100 adds
    // nothing. The other items count single events.
    if (item == PLY_SCORE_RUN)
        v += m_Players[slot].m_Move.m_nSpeed / kRunUnitsPerItem;
    else
        v += 1;
}

int CTeam::GetOnFieldPlyScoreInfo(int slot, _PlyOneMatchScoreInfoType item)
{
    if (slot < 0 || slot >= kFieldPlayers || item < 0 || item >= PLY_SCORE_COUNT)
        return 0;
    return m_iOneMatchScore[SquadRecordOf(slot)][item];
}

// Turns a raw count into points. Goals and assists ignore the match length; the other items are
// divided by the length setting's divisor, or by 10 without a valid setting.
int CTeam::GetPlyScoreInOneMatch(int squadRecord, _PlyOneMatchScoreInfoType item)
{
    if (squadRecord < 0 || squadRecord >= kSquadSize || item < 0 || item >= PLY_SCORE_COUNT)
        return 0;
    const CDevice* d = GetDevice();
    const int setting = d ? d->GetMatchInfo()->m_nMatchLength : 0;
    const unsigned div = (setting >= 1 && setting <= 4) ? kLengthDivisor[setting - 1] : (unsigned)kDefaultLengthDivisor;
    const unsigned v = (unsigned)m_iOneMatchScore[squadRecord][item];
    const unsigned w = (unsigned)ONE_MATCH_PLY_SCORES[item];
    switch (item) {
    case PLY_SCORE_RUN:
        // Only full 10,000s score, because the division comes first: 25,000 at length setting 1
        // gives 2 * 200 / 20 = 20.
        return (int)(((v / kRunScoreDivisor) * kRunScoreFactor) / div);
    case PLY_SCORE_ASSIST:
    case PLY_SCORE_GOAL:
        return (int)(v * w);
    default:
        // Multiplying by 10 before dividing saves precision: weight 5, count 3 and divisor 30 give
        // 150 / 30 = 5.
        return (int)((w * v * 10) / div);
    }
}

// Starts at 550, adds the items and moves 20 up or down with the result. Without an opponent the
// other side counts as having 0 goals.
int CTeam::GetPlyTotalScoreInOneMatch(int squadRecord)
{
    int total = kRatingBase;
    for (int i = 0; i < PLY_SCORE_COUNT; ++i)
        total += GetPlyScoreInOneMatch(squadRecord, (_PlyOneMatchScoreInfoType)i);
    const int theirs = m_pOpponent ? m_pOpponent->m_iGoals : 0;
    if (m_iGoals > theirs)
        total += kRatingResult;
    else if (m_iGoals < theirs)
        total -= kRatingResult;
    // The base is also the floor: 10 points in a lost match give 540, which becomes 550, while 35
    // points give 565.
    if (total <= kRatingBase - 1)
        total = kRatingBase;
    if (total >= kRatingMax)
        total = kRatingMax;
    return total;
}

// Looks the player up in this side's line-up of the match info and returns the stored status; 2
// answers for a player not found, a bad team index or no device.
int8_t CTeam::GetNewMatchFatigueStateByPlayerIndexInDB(int playerIndex)
{
    enum { kNotListed = 2 };
    const CDevice* d = GetDevice();
    if (!d || m_iTeamIndex < 0 || m_iTeamIndex > 1)
        return kNotListed;
    const _NewMatchInfo* info = d->GetMatchInfo();
    for (int i = 0; i < _NewMatchInfo::kSlots; ++i)
        if (info->m_LineUp[m_iTeamIndex][i].m_nSlot == playerIndex)
            return (int8_t)info->m_LineUp[m_iTeamIndex][i].m_nStatus;
    return kNotListed;
}

// Paints a square round a grid cell. A direction from 0 to 15 reshapes it: with radius 2 and a
// positive x step, extend stretches x to -2..3, while the other mode keeps only 0..2, the half in
// front.
void CTeam::SetGridValue(int gridX, int gridZ, int radius, int bits, int dir, bool extend)
{
    int x0 = -radius, x1 = radius, z0 = -radius, z1 = radius;
    if (dir != kNoDirection && dir != kNoDirection2 && dir >= 0 && dir < 16) {
        // Sixteen directions share eight step entries, so 4 and 5 behave alike.
        const int dx = DIR_TRANSFORM[dir / 2][0];
        const int dz = DIR_TRANSFORM[dir / 2][1];
        if (extend) {
            if (dx > 0)
                x1 = radius + 1;
            if (dx < 0)
                x0 = -(radius + 1);
            if (dz > 0)
                z1 = radius + 1;
            if (dz < 0)
                z0 = -(radius + 1);
        } else {
            if (dx > 0)
                x0 = 0;
            if (dx < 0)
                x1 = 0;
            if (dz > 0)
                z0 = 0;
            if (dz < 0)
                z1 = 0;
        }
    }
    for (int gx = gridX + x0; gx <= gridX + x1; ++gx) {
        if (gx < -16 || gx > 16)
            continue;
        for (int gz = gridZ + z0; gz <= gridZ + z1; ++gz) {
            if (gz < -10 || gz > 10)
                continue;
            // Grid x runs from -16 to 16 and z from -10 to 10; the offsets shift both to start at
            // index 0.
            int8_t& cell = m_PositionGrid[gx + 16][gz + 10];
            // Non-zero bits are added to those already there, so overlapping areas combine. Zero
            // wipes the whole cell.
            cell = bits ? (int8_t)(cell | bits) : 0;
        }
    }
}
