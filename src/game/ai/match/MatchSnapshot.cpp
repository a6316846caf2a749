/*
 * Turns a match in progress into a byte block of fixed size and back. For each team, saving runs
 * from the live objects through CaptureMatchTeamBlock into plain fields, and MatchSnapshot::Write
 * then lays these out as bytes beside the set-up record, the shared status and the ball. Loading
 * goes the other way: MatchSnapshot::Read checks the record, the status and both teams, and
 * ApplyMatchTeamBlock puts a team's values back. The readers that can refuse fill a local copy
 * first, so a refused block leaves the object as it was. Writers and readers share the same
 * offsets and must change together.
 */
#include "src/game/ai/match/MatchSnapshot.h"

#include <cstdio>
#include <cstring>

#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/system/Stream.h"

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the set-up record is stored as its little-endian image"
#endif

// These checks pin the parts end to end with no gap: set-up record, shared status, team 0, team 1,
// ball. A part that changes size stops the build until the offsets after it are moved.
static_assert(MatchSnapshot::kStatusOffset == MatchSnapshot::kInfoOffset + _NewMatchInfo::kSize, "snapshot layout");
static_assert(MatchSnapshot::kTeam0Offset == MatchSnapshot::kStatusOffset + _TeamShareStatus::kBlockSize,
              "snapshot layout");
static_assert(MatchSnapshot::kTeam1Offset == MatchSnapshot::kTeam0Offset + MatchTeamBlock::kSize, "snapshot layout");
static_assert(MatchSnapshot::kBallOffset == MatchSnapshot::kTeam1Offset + MatchTeamBlock::kSize, "snapshot layout");
// The ball takes 12 bytes, three 32-bit coordinates.
static_assert(MatchSnapshot::kSize == MatchSnapshot::kBallOffset + 12, "snapshot layout");
// The full table of goal records has to end before the line-up begins, or writing the last goals
// would overwrite line-up entries.
static_assert(MatchTeamBlock::kGoalRecords + MatchTeamBlock::kMaxGoals * MatchTeamBlock::kGoalRecordSize <=
                  MatchTeamBlock::kLineUp,
              "team block layout");
// Each line-up slot takes three bytes after the head, and the last one must end before the tag.
static_assert(MatchTeamBlock::kLineUp + MatchTeamBlock::kLineUpHead + 3 * MatchTeamBlock::kLineUpSlots <=
                  MatchTeamBlock::kTag,
              "team block layout");
static_assert(MatchTeamBlock::kLayoutVersion + 4 == MatchTeamBlock::kSize, "team block layout");
// Capture and apply use one index for both the block's arrays and the live team's arrays, so the
// sizes have to be equal or a loop would run past one of them.
static_assert((int)MatchTeamBlock::kSquad == (int)CTeam::kSquadSize &&
                  (int)MatchTeamBlock::kScoreItems == (int)CTeam::kScoreItems &&
                  (int)MatchTeamBlock::kTacticWords == (int)CTeam::kTacticWords &&
                  (int)MatchTeamBlock::kMaxGoals == (int)CTeamManager::kMaxGoalRecords,
              "team block sizes follow the team");

namespace {

const uint8_t kTagBytes[4] = {'T', 'V', 'M', 'B'};

// The low byte goes first, whatever the byte order of the machine; only the low 16 bits of v are
// kept.
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
// Low byte first: 0x12345678 is stored as 78 56 34 12.
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}
uint16_t Get16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p)
{
    // Each byte is widened to unsigned before the shift, because a byte of 0x80 or more moved up
    // by 24 would overflow a signed int.
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
// Brings negative values back: the writers cast -1 to 0xFFFFFFFF, and this turns it into -1 again.
int32_t GetS32(const uint8_t* p) { return (int32_t)Get32(p); }

// Both bounds are included. The long long parameters let signed and unsigned 32-bit values be
// compared without wrapping.
bool In(long long v, long long lo, long long hi) { return v >= lo && v <= hi; }

// Tests the half-open range from..to, so the byte at to is not looked at.
bool AllZero(const uint8_t* p, int from, int to)
{
    for (int i = from; i < to; ++i)
        if (p[i] != 0)
            return false;
    return true;
}

// The byte ranges of a team block that hold no field.
struct Range {
    int from, to;
};
// Read demands zeros here and Write leaves them from its memset. A new field placed in one of
// these gaps must be taken out of the table, or Read will refuse every block that uses it.
const Range kReserved[] = {
    {MatchTeamBlock::kCounters + 2, MatchTeamBlock::kCounters + 4},
    {MatchTeamBlock::kFigures + 24, MatchTeamBlock::kGoals},
    {MatchTeamBlock::kGoals + 4, MatchTeamBlock::kGoalRecords},
    {MatchTeamBlock::kGoalRecords + MatchTeamBlock::kMaxGoals * MatchTeamBlock::kGoalRecordSize,
     MatchTeamBlock::kLineUp + MatchTeamBlock::kLineUpHead},
    {MatchTeamBlock::kLineUp + MatchTeamBlock::kLineUpHead + 3 * MatchTeamBlock::kLineUpSlots, MatchTeamBlock::kTag},
};

}  // namespace

// --- team block --------------------------------------------------------------

void MatchTeamBlock::Write(uint8_t* out, int side) const
{
    // Clearing first gives the reserved bytes and the unused goal records the zeros that Read
    // insists on.
    std::memset(out, 0, kSize);
    for (int i = 0; i < kSquad; ++i) {
        Put32(out + kRunScores + 4 * i, (uint32_t)scores[i][0]);
        for (int k = 1; k < kScoreItems; ++k) {
            // Item 0 has a full 32-bit word, but the other items have 16 bits each and are limited
            // rather than cut: 70000 is stored as 65535 and -3 as 0. Plain truncation would turn
            // 70000 into 4464.
            const int32_t v = scores[i][k];
            const uint32_t stored = v < 0 ? 0u : v > 0xFFFF ? 0xFFFFu : (uint32_t)v;
            // Item 0 lives elsewhere, so each member has kScoreItems - 1 entries here and item k
            // sits at place k - 1 of his row.
            Put16(out + kOtherScores + 2 * ((kScoreItems - 1) * i + (k - 1)), stored);
        }
        uint8_t* c = out + kCards + 4 * i;
        c[0] = yellowCards[i];
        c[1] = redCard[i];
        c[2] = injured[i];
        c[3] = sentOff[i];
    }
    Put32(out + kFormation, (uint32_t)formation);
    for (int i = 0; i < kTacticWords; ++i)
        Put32(out + kTactic + 4 * i, (uint32_t)tactic[i]);
    uint8_t* n = out + kCounters;
    // This counter fills only two bytes of its four-byte place; the other two are the first
    // reserved range.
    Put16(n + 0, (uint16_t)yellowCardCount);
    Put32(n + 4, (uint32_t)redCardCount);
    Put32(n + 8, (uint32_t)substitutions);
    Put32(n + 12, (uint32_t)cardPlayer);
    Put32(n + 16, (uint32_t)lastCardRed);
    Put32(n + 20, (uint32_t)foulCount);
    uint8_t* f = out + kFigures;
    Put16(f + 0, (uint16_t)corners);
    Put16(f + 2, (uint16_t)penalties);
    Put16(f + 4, (uint16_t)offsides);
    Put16(f + 6, (uint16_t)freeKicks);
    Put32(f + 8, (uint32_t)possessionTime);
    Put32(f + 12, (uint32_t)possessionBooking);
    Put32(f + 16, (uint32_t)shootOutGoals);
    Put16(f + 20, (uint16_t)shots);
    Put16(f + 22, (uint16_t)shotsOnTarget);
    Put32(out + kGoals, (uint32_t)goals);
    // Each goal record: byte 0 period, bytes 4-7 clock, bytes 8-9 scorer,
    // byte 10 side, bytes 12-13 assist. Only the records of scored goals
    // are written.
    const int stored = goals < 0 ? 0 : goals > kMaxGoals ? kMaxGoals : goals;
    for (int g = 0; g < stored; ++g) {
        uint8_t* r = out + kGoalRecords + kGoalRecordSize * g;
        r[0] = (uint8_t)goalRecords[g].period;
        Put32(r + 4, goalRecords[g].time);
        Put16(r + 8, goalRecords[g].scorer);
        r[10] = (uint8_t)side;
        Put16(r + 12, goalRecords[g].assist);
    }
    for (int i = 0; i < kLineUpSlots; ++i) {
        uint8_t* l = out + kLineUp + kLineUpHead + 3 * i;
        l[0] = lineUp[i].chosen;
        l[1] = lineUp[i].squadRecord;
        l[2] = lineUp[i].member;
    }
    // The tag and the layout number come last in the block, and Read compares both before it takes
    // any field. A changed layout needs a new number so that older blocks are refused instead of
    // misread.
    std::memcpy(out + kTag, kTagBytes, 4);
    Put32(out + kLayoutVersion, kCurrentLayout);
}

bool MatchTeamBlock::Read(const uint8_t* in, int side, const char** why)
{
    const char* fault = nullptr;
    // Keeps the first fault only, so the reason reported is the earliest one found and later
    // failures do not replace it.
    auto fail = [&](const char* what) {
        if (!fault)
            fault = what;
    };
    if (std::memcmp(in + kTag, kTagBytes, 4) != 0 || Get32(in + kLayoutVersion) != (uint32_t)kCurrentLayout)
        fail("layout tag or version");
    for (const Range& r : kReserved)
        if (!AllZero(in, r.from, r.to))
            fail("reserved bytes");

    // Fields are collected here and copied to the object only at the very end, after all checks
    // have passed. The loops over squad and goals stop once a fault is set.
    MatchTeamBlock b;
    for (int i = 0; i < kSquad && !fault; ++i) {
        b.scores[i][0] = GetS32(in + kRunScores + 4 * i);
        if (b.scores[i][0] < 0)
            fail("score");
        for (int k = 1; k < kScoreItems; ++k)
            b.scores[i][k] = Get16(in + kOtherScores + 2 * ((kScoreItems - 1) * i + (k - 1)));
        const uint8_t* c = in + kCards + 4 * i;
        b.yellowCards[i] = c[0];
        b.redCard[i] = c[1];
        b.injured[i] = c[2];
        b.sentOff[i] = c[3];
        // A player can hold at most two yellow cards; the other three bytes are flags and must be
        // 0 or 1.
        if (c[0] > 2 || c[1] > 1 || c[2] > 1 || c[3] > 1)
            fail("card or injury mark");
    }
    b.formation = GetS32(in + kFormation);
    if (!In(b.formation, 0, kFormations - 1))
        fail("formation");
    for (int i = 0; i < kTacticWords; ++i)
        b.tactic[i] = GetS32(in + kTactic + 4 * i);
    const uint8_t* n = in + kCounters;
    // Read as signed, so a stored 0xFFFF becomes -1 and fails the range test below instead of
    // passing as 65535.
    b.yellowCardCount = (int16_t)Get16(n + 0);
    b.redCardCount = GetS32(n + 4);
    b.substitutions = GetS32(n + 8);
    b.cardPlayer = GetS32(n + 12);
    b.lastCardRed = GetS32(n + 16);
    b.foulCount = GetS32(n + 20);
    // The yellow limit follows from two cards for each squad member. The card player may be -1 or
    // a field slot, hence the different lower bound.
    if (!In(b.yellowCardCount, 0, 2 * kSquad) || !In(b.redCardCount, 0, kSquad) ||
        !In(b.substitutions, 0, kSquad) || !In(b.cardPlayer, -1, CTeam::kFieldPlayers - 1) ||
        !In(b.lastCardRed, 0, 1) || b.foulCount < 0)
        fail("team counters");
    const uint8_t* f = in + kFigures;
    b.corners = (int16_t)Get16(f + 0);
    b.penalties = (int16_t)Get16(f + 2);
    b.offsides = (int16_t)Get16(f + 4);
    b.freeKicks = (int16_t)Get16(f + 6);
    b.possessionTime = GetS32(f + 8);
    b.possessionBooking = GetS32(f + 12);
    b.shootOutGoals = GetS32(f + 16);
    b.shots = (int16_t)Get16(f + 20);
    b.shotsOnTarget = (int16_t)Get16(f + 22);
    // The shoot-out goals may be -1, unlike the other figures, which start at 0. Shots on target
    // are part of the shots, so 5 on target out of 4 is refused.
    if (b.corners < 0 || b.penalties < 0 || b.offsides < 0 || b.freeKicks < 0 || b.possessionTime < 0 ||
        b.possessionBooking < 0 || b.shootOutGoals < -1 || b.shots < 0 || b.shotsOnTarget < 0 ||
        b.shotsOnTarget > b.shots)
        fail("match figures");
    b.goals = GetS32(in + kGoals);
    if (!In(b.goals, 0, kMaxGoals))
        fail("goals");
    for (int g = 0; g < kMaxGoals && !fault; ++g) {
        const uint8_t* r = in + kGoalRecords + kGoalRecordSize * g;
        // With 2 goals, records 0 and 1 are read and every later record must be all zeros, as
        // Write leaves it.
        if (g >= b.goals) {
            if (!AllZero(r, 0, kGoalRecordSize))
                fail("goal record beyond the goals");
            continue;
        }
        b.goalRecords[g].period = (int8_t)r[0];
        b.goalRecords[g].time = Get32(r + 4);
        b.goalRecords[g].scorer = Get16(r + 8);
        b.goalRecords[g].assist = Get16(r + 12);
        // The side byte must name the team being read, so a block of team 0 with goals is refused
        // in the place of team 1. The unused bytes 1 to 3, 11, 14 and 15 must be zero.
        if (r[10] != (uint8_t)side || !AllZero(r, 1, 4) || r[11] != 0 || !AllZero(r, 14, 16))
            fail("goal record");
    }
    for (int i = 0; i < kLineUpSlots; ++i) {
        const uint8_t* l = in + kLineUp + kLineUpHead + 3 * i;
        b.lineUp[i].chosen = l[0];
        b.lineUp[i].squadRecord = l[1];
        b.lineUp[i].member = l[2];
        // The record and member bytes must be below the squad size.
        if (l[0] > 1 || l[1] >= kSquad || l[2] >= kSquad)
            fail("line-up entry");
    }
    // Receives null when the block is accepted, so a caller may test it as well as the return
    // value.
    if (why)
        *why = fault;
    if (fault)
        return false;
    *this = b;
    return true;
}

// --- brief --------------------------------------------------------------------

void MatchBrief::Write(uint8_t* out) const
{
    Put32(out + 0, clock);
    Put32(out + 4, (uint32_t)teamID[0]);
    Put32(out + 8, (uint32_t)teamID[1]);
    Put32(out + 12, (uint32_t)goals[0]);
    Put32(out + 16, (uint32_t)goals[1]);
}

void MatchBrief::Read(const uint8_t* in)
{
    clock = Get32(in + 0);
    teamID[0] = GetS32(in + 4);
    teamID[1] = GetS32(in + 8);
    goals[0] = GetS32(in + 12);
    goals[1] = GetS32(in + 16);
}

// --- set-up record -----------------------------------------------------------------

const char* CheckMatchInfo(const _NewMatchInfo& m)
{
    if (!In(m.m_nWeather, 0, 3))
        return "weather";
    if (!In(m.m_nNight, 0, 1))
        return "night";
    if (!In(m.m_nExtraTimeRule, 0, 3))
        return "extra-time rule";
    if (!In(m.m_nAIType, AI_TYPE_NORMAL, AI_TYPE_TRAINING_9))
        return "AI type";
    if (!In(m.m_nControlMode, CONTROL_MODE_SIDE, CONTROL_MODE_CPU_VS_CPU))
        return "control mode";
    // Both slots accept -1 besides the valid slot numbers.
    if (!In(m.m_nHeroSlot, -1, _NewMatchInfo::kSlots - 1) || !In(m.m_nControlSlot, -1, _NewMatchInfo::kSlots - 1))
        return "hero or controlled slot";
    if (!In(m.m_nDifficulty, 0, 5))
        return "difficulty";
    if (!In(m.m_nMatchLength, 0, 4))
        return "match length";
    if (!In(m.m_nStadium, 0, 16))
        return "stadium";
    if (!In(m.m_nSubstitutions, 0, _NewMatchInfo::kSlots))
        return "substitutions";
    for (int side = 0; side < 2; ++side) {
        if (m.m_nTeamID[side] >= DataBaseLayout::kTeamCount)
            return "team id";
        if (m.m_nFormation[side] >= MatchTeamBlock::kFormations)
            return "formation";
        if (!In(m.m_nKit[side], 0, 1))
            return "kit";
        for (int i = 0; i < _NewMatchInfo::kSlots; ++i)
            if (m.m_LineUp[side][i].m_nSlot >= _NewMatchInfo::kSlots)
                return "line-up slot";
    }
    if (!In(m.m_nLastFoulCard, 0, 3))
        return "last card";
    if (m.m_nRefereeOutrage > 99 || m.m_nCoachProtest > 5)
        return "referee or coach counter";
    // The value 0xFF passes as well as the challenge numbers below kHistoryChallenges.
    if (m.m_nChallenge != 0xFF && m.m_nChallenge >= kHistoryChallenges)
        return "history challenge";
    if (!In(m.m_nSnapFormation, 0, MatchTeamBlock::kFormations - 1))
        return "snapshot formation";
    return nullptr;
}

// --- whole block ----------------------------------------------------------------------

void MatchSnapshot::Write(uint8_t* out) const
{
    std::memset(out, 0, kSize);
    // The record is stored as its memory image, not field by field, which is why the build stops
    // on a big-endian machine.
    std::memcpy(out + kInfoOffset, &info, _NewMatchInfo::kSize);
    // The stream spans only the status part of the buffer, starting at its own offset.
    CMemoryStream stream(out + kStatusOffset, _TeamShareStatus::kBlockSize);
    status.Save(stream);
    team[0].Write(out + kTeam0Offset, 0);
    team[1].Write(out + kTeam1Offset, 1);
    Put32(out + kBallOffset + 0, (uint32_t)ball.x);
    Put32(out + kBallOffset + 4, (uint32_t)ball.y);
    Put32(out + kBallOffset + 8, (uint32_t)ball.z);
}

// Gathers the clock from the shared status, the team ids from the set-up record and the goals from
// the team blocks. Read builds it from the loaded data to compare with a brief that was kept
// separately.
MatchBrief MatchSnapshot::Brief() const
{
    MatchBrief b;
    b.clock = status.m_uMatchTime;
    b.teamID[0] = info.m_nTeamID[0];
    b.teamID[1] = info.m_nTeamID[1];
    b.goals[0] = team[0].goals;
    b.goals[1] = team[1].goals;
    return b;
}

// Checks in a fixed order and returns at the first failure, so the result names the earliest bad
// part. The object changes only on kOk. A null brief skips the last comparison.
MatchSnapshot::Result MatchSnapshot::Read(const uint8_t* data, size_t len, const MatchBrief* brief)
{
    // A longer buffer is accepted and the bytes after kSize are ignored.
    if (!data || len < (size_t)kSize)
        return kShort;
    MatchSnapshot s;
    std::memcpy(&s.info, data + kInfoOffset, _NewMatchInfo::kSize);
    if (const char* bad = CheckMatchInfo(s.info)) {
        printf("continue-match snapshot: set-up record refused (%s)\n", bad);
        return kBadInfo;
    }
    // The reader never writes: the stream is only read from.
    CMemoryStream stream(const_cast<uint8_t*>(data + kStatusOffset), _TeamShareStatus::kBlockSize);
    if (!s.status.Load(stream))
        return kBadStatus;
    for (int side = 0; side < 2; ++side) {
        const char* why = nullptr;
        // Passing the side lets the team block check that its goal records belong to this team.
        if (!s.team[side].Read(data + (side == 0 ? kTeam0Offset : kTeam1Offset), side, &why)) {
            printf("continue-match snapshot: side %d block refused (%s)\n", side, why ? why : "?");
            return kBadTeam;
        }
    }
    s.ball.x = GetS32(data + kBallOffset + 0);
    s.ball.y = GetS32(data + kBallOffset + 4);
    s.ball.z = GetS32(data + kBallOffset + 8);
    if (brief) {
        const MatchBrief mine = s.Brief();
        // All five values must agree. A brief saying 2-1 beside a block holding 1-1 is refused,
        // even though each part is valid alone.
        if (mine.clock != brief->clock || mine.teamID[0] != brief->teamID[0] || mine.teamID[1] != brief->teamID[1] ||
            mine.goals[0] != brief->goals[0] || mine.goals[1] != brief->goals[1]) {
            printf("continue-match snapshot: the brief does not describe the block\n");
            return kBriefMismatch;
        }
    }
    *this = s;
    return kOk;
}

const char* MatchSnapshot::ResultText(Result r)
{
    switch (r) {
    case kOk: return "ok";
    case kShort: return "short";
    case kBadInfo: return "set-up record out of range";
    case kBadStatus: return "shared status out of range";
    case kBadTeam: return "team block refused";
    case kBriefMismatch: return "brief does not match";
    }
    // Reached only for a number that is none of the listed results.
    return "?";
}

// --- live match ----------------------------------------------------------------------

void CaptureMatchTeamBlock(CTeamManager& tm, int side, MatchTeamBlock& out)
{
    // Starts from a default block, so nothing from an earlier capture remains; with no team on
    // this side the defaults are the result.
    out = MatchTeamBlock();
    CTeam* team = tm.GetTeam(side);
    if (!team)
        return;
    for (int i = 0; i < MatchTeamBlock::kSquad; ++i) {
        for (int k = 0; k < MatchTeamBlock::kScoreItems; ++k)
            out.scores[i][k] = team->m_iOneMatchScore[i][k];
        const int32_t y = team->m_CardInfo[i].m_iYellowCards;
        // Limited to the 0 to 2 that Read accepts: 3 becomes 2 and -1 becomes 0. The flags beside
        // it are reduced to 0 or 1 for the same reason.
        out.yellowCards[i] = (uint8_t)(y < 0 ? 0 : y > 2 ? 2 : y);
        out.redCard[i] = team->m_CardInfo[i].m_bRedCard ? 1 : 0;
        out.injured[i] = team->m_bInjured[i] ? 1 : 0;
        out.sentOff[i] = team->m_bSentOff[i] ? 1 : 0;
        out.lineUp[i].chosen = team->m_LineUp[i].chosen ? 1 : 0;
        out.lineUp[i].squadRecord = team->m_LineUp[i].squadRecord;
        out.lineUp[i].member = team->m_LineUp[i].member;
    }
    out.formation = team->m_iFormation;
    for (int i = 0; i < MatchTeamBlock::kTacticWords; ++i)
        out.tactic[i] = team->m_iTeamTactic[i];
    out.yellowCardCount = team->m_sYellowCardCount;
    out.redCardCount = team->m_iRedCardCount;
    out.substitutions = team->m_iSubstitutions;
    out.cardPlayer = team->m_iCardPlayer;
    out.lastCardRed = team->m_iLastCardRed;
    out.foulCount = team->m_iFoulCount;
    const _MatchFigures& fig = tm.GetFigures(side);
    out.corners = fig.m_nCorners;
    out.penalties = fig.m_nPenalties;
    out.offsides = fig.m_nOffsides;
    out.freeKicks = fig.m_nFreeKicks;
    out.possessionTime = fig.m_nPossessionTime;
    out.possessionBooking = fig.m_nPossessionBooking;
    out.shootOutGoals = fig.m_nShootOutGoals;
    out.shots = fig.m_nShots;
    out.shotsOnTarget = fig.m_nShotsOnTarget;
    const int goals = team->m_iGoals;
    // Keeps both the count and the copy loop within the record table. The scoring side is not
    // copied, because the block's side already gives it.
    out.goals = goals < 0 ? 0 : goals > MatchTeamBlock::kMaxGoals ? MatchTeamBlock::kMaxGoals : goals;
    for (int g = 0; g < out.goals; ++g) {
        out.goalRecords[g].scorer = tm.m_GoalRecords[side][g].m_nScorer;
        out.goalRecords[g].assist = tm.m_GoalRecords[side][g].m_nAssist;
        out.goalRecords[g].period = (int8_t)tm.m_GoalRecords[side][g].m_nPeriod;
        out.goalRecords[g].time = tm.m_GoalRecords[side][g].m_uTime;
    }
}

// Overwrites the team's state with the block's values and checks none of them, so a block that
// came from bytes must have passed Read first. A side without a team is left alone, figures and
// goal records included.
void ApplyMatchTeamBlock(const MatchTeamBlock& b, CTeamManager& tm, int side)
{
    CTeam* team = tm.GetTeam(side);
    if (!team)
        return;
    for (int i = 0; i < MatchTeamBlock::kSquad; ++i) {
        for (int k = 0; k < MatchTeamBlock::kScoreItems; ++k)
            team->m_iOneMatchScore[i][k] = b.scores[i][k];
        team->m_CardInfo[i].m_iYellowCards = b.yellowCards[i];
        team->m_CardInfo[i].m_bRedCard = b.redCard[i];
        team->m_bInjured[i] = b.injured[i];
        team->m_bSentOff[i] = b.sentOff[i];
        team->m_LineUp[i].chosen = b.lineUp[i].chosen;
        team->m_LineUp[i].squadRecord = b.lineUp[i].squadRecord;
        team->m_LineUp[i].member = b.lineUp[i].member;
    }
    team->m_iFormation = b.formation;
    for (int i = 0; i < MatchTeamBlock::kTacticWords; ++i)
        team->m_iTeamTactic[i] = b.tactic[i];
    // The counters are restored from their own stored values and are not counted again from the
    // players' cards.
    team->m_sYellowCardCount = b.yellowCardCount;
    team->m_iRedCardCount = b.redCardCount;
    team->m_iSubstitutions = b.substitutions;
    team->m_iCardPlayer = b.cardPlayer;
    team->m_iLastCardRed = b.lastCardRed;
    team->m_iFoulCount = b.foulCount;
    _MatchFigures& fig = tm.GetFigures(side);
    fig.m_nCorners = b.corners;
    fig.m_nPenalties = b.penalties;
    fig.m_nOffsides = b.offsides;
    fig.m_nFreeKicks = b.freeKicks;
    fig.m_nPossessionTime = b.possessionTime;
    fig.m_nPossessionBooking = b.possessionBooking;
    fig.m_nShootOutGoals = b.shootOutGoals;
    fig.m_nShots = b.shots;
    fig.m_nShotsOnTarget = b.shotsOnTarget;
    team->m_iGoals = b.goals;
    for (int g = 0; g < MatchTeamBlock::kMaxGoals; ++g) {
        // Every record is reset, not just those in use, so goals of the match that was there
        // before cannot remain. With 2 goals, records 0 and 1 are filled and the others keep their
        // defaults.
        tm.m_GoalRecords[side][g] = TeamGoalInfo();
        if (g < b.goals) {
            tm.m_GoalRecords[side][g].m_nScorer = b.goalRecords[g].scorer;
            tm.m_GoalRecords[side][g].m_nAssist = b.goalRecords[g].assist;
            tm.m_GoalRecords[side][g].m_nPeriod = b.goalRecords[g].period;
            tm.m_GoalRecords[side][g].m_uTime = b.goalRecords[g].time;
            // Taken from the argument, the same side that Read compared with the stored side byte.
            tm.m_GoalRecords[side][g].m_nScorerSide = (uint16_t)side;
        }
    }
}
