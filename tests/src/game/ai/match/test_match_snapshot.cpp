// The continue-match snapshot: a 5,328-byte block (set-up record, shared
// status, two team blocks, ball) and a 20-byte brief; written and read field
// by field, and refused as a whole when any part is out of range, carries
// another layout or does not agree with its brief.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "src/game/ai/match/MatchSnapshot.h"
#include "src/game/ai/match/TeamManager.h"

namespace {

// Builds the value from four bytes, lowest first, so the checks do not depend on the host's own
// byte order. The shifts are unsigned because a top byte of 0x80 or more would not fit a signed
// int; the last cast brings back negatives such as -123456.
int32_t Word(const uint8_t* b, int off)
{
    return (int32_t)((uint32_t)b[off] | ((uint32_t)b[off + 1] << 8) | ((uint32_t)b[off + 2] << 16) |
                     ((uint32_t)b[off + 3] << 24));
}
// Reads two bytes as an unsigned value, lowest first: 0x95 then 0x01 gives 405. A stored 0xFFFF
// comes back as 65535, not -1.
int Short(const uint8_t* b, int off) { return b[off] | (b[off + 1] << 8); }

// A match in the second half: 2 - 1, a booking, a substitution, figures.
MatchSnapshot Sample()
{
    MatchSnapshot s;
    _NewMatchInfo& m = s.info;
    // The round-trip test compares this whole record with memcmp, so every byte not assigned below
    // needs a known value too.
    std::memset(&m, 0, sizeof m);
    m.m_nWeather = 1;
    m.m_nNight = 1;
    m.m_nDifficulty = 3;
    m.m_nMatchLength = 2;
    // Stadium 16, team 405 and formation 23 are the highest numbers Read accepts; the refusal
    // table tries 17, 406 and 24. Going higher here makes Read refuse the sample itself.
    m.m_nStadium = 16;
    m.m_nSubstitutions = 3;
    m.m_nTeamID[0] = 17;
    m.m_nTeamID[1] = 405;
    m.m_nFormation[0] = 23;
    m.m_nFormation[1] = 4;
    m.m_nKit[1] = 1;
    m.m_nHeroSlot = -1;
    m.m_nControlSlot = 7;
    // 0xFF is accepted although 22 is refused, so Read has to treat it apart from the range of
    // challenge numbers.
    m.m_nChallenge = 0xFF;
    m.m_nWind = 3;
    m.m_nTemperature = -7;
    // Squad numbers count down from 29, the highest one accepted; 30 is refused as a bad set-up
    // record.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < _NewMatchInfo::kSlots; ++i)
            m.m_LineUp[side][i] = {2, (uint8_t)(29 - i)};

    _TeamShareStatus& st = s.status;
    st.m_pTeamManager = reinterpret_cast<CTeamManager*>(&s);  // only a slot
    // Both pointers only have to differ from null, so that the zero words found in the block show
    // that Write drops them. Nothing may follow them.
    st.m_pBallOwner = reinterpret_cast<CPlayer*>(&s);
    st.m_eMatchState = MATCH_STATE_NORMAL;
    st.m_nPeriod = MATCH_PERIOD_SECOND_HALF;
    // 744345 in all, which needs more than 16 bits. The brief must carry exactly the same number.
    st.m_uMatchTime = 62 * 12000 + 345;
    st.m_nCommentEvent = -1;
    st.m_nPossessionSide = 1;

    for (int side = 0; side < 2; ++side) {
        MatchTeamBlock& t = s.team[side];
        t.formation = m.m_nFormation[side];
        for (int i = 0; i < MatchTeamBlock::kSquad; ++i) {
            t.scores[i][0] = 70000 + i;  // run frames pass the 16-bit range
            t.scores[i][5] = i % 3;
            t.lineUp[i] = {(uint8_t)(i < 14), (uint8_t)i, (uint8_t)(29 - i)};
        }
        t.tactic[0] = 2 - side;
        // A negative entry in the last place shows that the sign survives writing and reading.
        t.tactic[19] = -4;
        t.corners = (int16_t)(3 + side);
        t.possessionTime = 400000;
        // -1 is accepted here, while -1 in the goals field is refused.
        t.shootOutGoals = -1;
    }
    s.team[0].goals = 2;
    // The number of filled records has to agree with the goals: two here, one for side 1. Read
    // refuses a block with data in a record past that count.
    s.team[0].goalRecords[0] = {1001, 0xFFFF};
    s.team[0].goalRecords[1] = {1002, 1003};
    s.team[1].goals = 1;
    s.team[1].goalRecords[0] = {2001, 2002};
    // The cards of slot 4 and the team totals below tell one story: two yellows, one red, sent
    // off. Two is the most yellows a slot may hold, and the carded slot must stay below 11.
    s.team[1].yellowCards[4] = 2;
    s.team[1].redCard[4] = 1;
    s.team[1].sentOff[4] = 1;
    s.team[1].yellowCardCount = 2;
    s.team[1].redCardCount = 1;
    s.team[1].cardPlayer = 4;
    s.team[1].lastCardRed = 1;
    s.team[0].substitutions = 1;
    s.team[0].injured[9] = 1;
    s.ball = M3DXVector3(-123456, 789, 86016);
    return s;
}

// The buffer starts as 0xEE, so a byte that Write leaves out does not pass for a written zero, as
// in the checks of the pointer words.
std::vector<uint8_t> Bytes(const MatchSnapshot& s)
{
    std::vector<uint8_t> b(MatchSnapshot::kSize, 0xEE);
    s.Write(b.data());
    return b;
}

}  // namespace

// The regions follow each other without gaps: 972 bytes of set-up, 928 of status (972 + 928 =
// 1900), two team blocks of 1708 (1900 + 1708 = 3608, 3608 + 1708 = 5316) and 12 for the ball,
// which ends at 5328. Stored matches depend on these numbers, so they are spelled out instead of
// taken from the constants.
TEST(MatchSnapshot, BlockIs5328BytesWithRegionsAt0_972_1900_3608_5316)
{
    EXPECT_EQ(5328, MatchSnapshot::kSize);
    EXPECT_EQ(0, MatchSnapshot::kInfoOffset);
    EXPECT_EQ(972, MatchSnapshot::kStatusOffset);
    EXPECT_EQ(1900, MatchSnapshot::kTeam0Offset);
    EXPECT_EQ(3608, MatchSnapshot::kTeam1Offset);
    EXPECT_EQ(5316, MatchSnapshot::kBallOffset);
    EXPECT_EQ(20, MatchBrief::kSize);

    const MatchSnapshot s = Sample();
    const std::vector<uint8_t> b = Bytes(s);
    // Set-up record at 0: the record's own offsets.
    EXPECT_EQ(1, Word(b.data(), _NewMatchInfo::kWeather));
    EXPECT_EQ(16, Short(b.data(), _NewMatchInfo::kStadium));
    EXPECT_EQ(405, Short(b.data(), _NewMatchInfo::kTeam1));
    // Status at 972: match state at 528, period at 544, clock at 552;
    // pointer slots (team manager at 0, ball owner at 136) written as 0.
    EXPECT_EQ(MATCH_STATE_NORMAL, Word(b.data(), 972 + 528));
    EXPECT_EQ(2, Word(b.data(), 972 + 544));
    EXPECT_EQ(62 * 12000 + 345, Word(b.data(), 972 + 552));
    EXPECT_EQ(0, Word(b.data(), 972 + 0));
    EXPECT_EQ(0, Word(b.data(), 972 + 136));
    // Team blocks: goals at 784, first goal's scorer at 792 + 8, side at
    // 792 + 10, line-up after the 13-byte head at 1584, tag at 1700.
    for (int side = 0; side < 2; ++side) {
        // From here the offsets count from the start of the team block, so both sides are checked
        // with the same numbers.
        const uint8_t* t = b.data() + (side ? 3608 : 1900);
        EXPECT_EQ(side ? 1 : 2, Word(t, 784));
        EXPECT_EQ(side ? 2001 : 1001, Short(t, 792 + 8));
        // The sample sets no side in its goal records; Write puts it in from the block's place in
        // the snapshot.
        EXPECT_EQ(side, t[792 + 10]);
        // Line-up entries are three bytes each. This is the third byte of entry 0, which the
        // sample fills with 29 - 0.
        EXPECT_EQ(29, t[1584 + 13 + 2]);
        EXPECT_EQ(0, std::memcmp(t + 1700, "TVMB", 4));
        // The layout version is the last word of the block: 1704 + 4 = 1708. Version 2 is refused.
        EXPECT_EQ(1, Word(t, 1704));
        // Column 0 takes a full word; cut to 16 bits, 70000 would read as 4464.
        EXPECT_EQ(70000, Word(t, 0));
    }
    // Ball at 5316.
    EXPECT_EQ(-123456, Word(b.data(), 5316));
    EXPECT_EQ(789, Word(b.data(), 5320));
    EXPECT_EQ(86016, Word(b.data(), 5324));

    // Five words make up the 20 bytes: clock, two team ids, two goal counts. The ids take a word
    // each here but only 16 bits in the set-up record.
    uint8_t brief[MatchBrief::kSize];
    s.Brief().Write(brief);
    EXPECT_EQ(62 * 12000 + 345, Word(brief, 0));
    EXPECT_EQ(17, Word(brief, 4));
    EXPECT_EQ(405, Word(brief, 8));
    EXPECT_EQ(2, Word(brief, 12));
    EXPECT_EQ(1, Word(brief, 16));
}

// Goes the whole way: Write, Brief, Read with the brief, then Write again. The second block can
// equal the first although only the original has pointers set, because pointer slots are stored as
// 0. Whoever loads a snapshot has to link the status again.
TEST(MatchSnapshot, RoundTripsWithPointersNullAndTheBriefAgreeing)
{
    const MatchSnapshot s = Sample();
    const std::vector<uint8_t> b = Bytes(s);
    uint8_t briefBytes[MatchBrief::kSize];
    s.Brief().Write(briefBytes);
    MatchBrief brief;
    brief.Read(briefBytes);

    MatchSnapshot r;
    // An assertion, since the checks below mean nothing when the block was refused.
    ASSERT_EQ(MatchSnapshot::kOk, r.Read(b.data(), b.size(), &brief));
    EXPECT_EQ(0, std::memcmp(&r.info, &s.info, sizeof r.info));
    EXPECT_EQ(nullptr, r.status.m_pTeamManager);
    EXPECT_EQ(nullptr, r.status.m_pBallOwner);
    EXPECT_EQ(s.status.m_uMatchTime, r.status.m_uMatchTime);
    EXPECT_EQ(1, r.status.m_nPossessionSide);
    EXPECT_EQ(2, r.team[0].goals);
    EXPECT_EQ(1003, r.team[0].goalRecords[1].assist);
    EXPECT_EQ(70029, r.team[1].scores[29][0]);
    EXPECT_EQ(1, r.team[1].sentOff[4]);
    EXPECT_EQ(4, r.team[1].cardPlayer);
    EXPECT_EQ(-4, r.team[0].tactic[19]);
    EXPECT_EQ(86016, r.ball.z);
    // Written again, the same bytes.
    EXPECT_EQ(b, Bytes(r));
}

// Column 4 is stored in 16 bits, so 70000 must stop at 65535 and not wrap to 4464. The block stays
// valid; only the excess is lost. Column 0 keeps larger values.
TEST(MatchSnapshot, LargeSecondaryScoresAreStoredSaturated)
{
    MatchSnapshot s = Sample();
    s.team[0].scores[3][4] = 70000;
    MatchSnapshot r;
    // The temporary vector lives until the end of the full expression, so its data is valid during
    // Read. With no brief passed, nothing is compared against one.
    ASSERT_EQ(MatchSnapshot::kOk, r.Read(Bytes(s).data(), MatchSnapshot::kSize));
    EXPECT_EQ(65535, r.team[0].scores[3][4]);
}

// Each case damages one thing in a valid block and names the part that must be blamed. Read must
// refuse as a whole: a target that already holds a match keeps it.
TEST(MatchSnapshot, RefusesShortCorruptOrForeignBlocksAndKeepsTheTarget)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        MatchSnapshot::Result expected;
    };
    // The reverse of Word: lowest byte first. The cast to unsigned gives -1 and -5 a well-defined
    // bit pattern before the shift.
    auto setWord = [](std::vector<uint8_t>& b, int off, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[off + i] = (uint8_t)((uint32_t)v >> (8 * i));
    };
    const int t0 = MatchSnapshot::kTeam0Offset;
    const int t1 = MatchSnapshot::kTeam1Offset;
    const int st = MatchSnapshot::kStatusOffset;
    // A single-byte write is enough where the other bytes already fit; team id 406 needs both,
    // 0x96 and 0x01. Shots on target become 1 while the sample has no shots. Side 1 has one goal,
    // so its second record, at 792 + 16, must stay empty. An all-zero block has a valid set-up
    // record and fails on match state 0, while an all-0xFF block already fails on the set-up
    // record.
    const std::vector<Case> cases = {
        {"weather 4", [&](std::vector<uint8_t>& b) { setWord(b, _NewMatchInfo::kWeather, 4); }, MatchSnapshot::kBadInfo},
        {"difficulty 6", [&](std::vector<uint8_t>& b) { setWord(b, _NewMatchInfo::kDifficulty, 6); },
         MatchSnapshot::kBadInfo},
        {"control mode 3", [&](std::vector<uint8_t>& b) { setWord(b, _NewMatchInfo::kControlMode, 3); },
         MatchSnapshot::kBadInfo},
        {"formation 24", [&](std::vector<uint8_t>& b) { b[_NewMatchInfo::kFormation1] = 24; }, MatchSnapshot::kBadInfo},
        {"stadium 17", [&](std::vector<uint8_t>& b) { b[_NewMatchInfo::kStadium] = 17; }, MatchSnapshot::kBadInfo},
        {"team id 406", [&](std::vector<uint8_t>& b) { b[_NewMatchInfo::kTeam0] = 0x96, b[_NewMatchInfo::kTeam0 + 1] = 1; },
         MatchSnapshot::kBadInfo},
        {"squad slot 30", [&](std::vector<uint8_t>& b) { b[_NewMatchInfo::kLineUp1 + 2 * 5 + 1] = 30; },
         MatchSnapshot::kBadInfo},
        {"challenge 22", [&](std::vector<uint8_t>& b) { b[_NewMatchInfo::kChallenge] = 22; }, MatchSnapshot::kBadInfo},
        {"match state 0", [&](std::vector<uint8_t>& b) { setWord(b, st + 528, 0); }, MatchSnapshot::kBadStatus},
        {"match state 21", [&](std::vector<uint8_t>& b) { setWord(b, st + 528, 21); }, MatchSnapshot::kBadStatus},
        {"period 6", [&](std::vector<uint8_t>& b) { setWord(b, st + 544, 6); }, MatchSnapshot::kBadStatus},
        {"placement 13", [&](std::vector<uint8_t>& b) { setWord(b, st + 576, 13); }, MatchSnapshot::kBadStatus},
        {"layout tag", [&](std::vector<uint8_t>& b) { b[t1 + 1700] = 'X'; }, MatchSnapshot::kBadTeam},
        {"layout version 2", [&](std::vector<uint8_t>& b) { setWord(b, t0 + 1704, 2); }, MatchSnapshot::kBadTeam},
        {"team reserve", [&](std::vector<uint8_t>& b) { b[t0 + 760] = 1; }, MatchSnapshot::kBadTeam},
        {"more shots on target than shots", [&](std::vector<uint8_t>& b) { b[t0 + 708 + 22] = 1; },
         MatchSnapshot::kBadTeam},
        {"goals 50", [&](std::vector<uint8_t>& b) { setWord(b, t0 + 784, 50); }, MatchSnapshot::kBadTeam},
        {"goals -1", [&](std::vector<uint8_t>& b) { setWord(b, t1 + 784, -1); }, MatchSnapshot::kBadTeam},
        {"record past the goals", [&](std::vector<uint8_t>& b) { b[t1 + 792 + 16 + 8] = 1; }, MatchSnapshot::kBadTeam},
        {"goal side", [&](std::vector<uint8_t>& b) { b[t0 + 792 + 10] = 1; }, MatchSnapshot::kBadTeam},
        {"line-up record 30", [&](std::vector<uint8_t>& b) { b[t0 + 1584 + 13 + 3 * 7 + 1] = 30; },
         MatchSnapshot::kBadTeam},
        {"formation in team block", [&](std::vector<uint8_t>& b) { setWord(b, t1 + 600, 99); },
         MatchSnapshot::kBadTeam},
        {"carded slot 11", [&](std::vector<uint8_t>& b) { setWord(b, t1 + 684 + 12, 11); }, MatchSnapshot::kBadTeam},
        {"yellow cards 3", [&](std::vector<uint8_t>& b) { b[t1 + 480 + 4 * 4] = 3; }, MatchSnapshot::kBadTeam},
        {"negative run score", [&](std::vector<uint8_t>& b) { setWord(b, t0 + 0, -5); }, MatchSnapshot::kBadTeam},
        {"all zero", [&](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0); }, MatchSnapshot::kBadStatus},
        {"all 0xFF", [&](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0xFF); }, MatchSnapshot::kBadInfo},
    };
    const MatchSnapshot good = Sample();
    for (const Case& c : cases) {
        // Fresh bytes for each case, so that damage does not add up and hide which check refused.
        std::vector<uint8_t> b = Bytes(good);
        c.spoil(b);
        // The good block carries 2 goals for side 0, so a Read that copied before it finished
        // checking would replace the 7.
        MatchSnapshot target = Sample();
        target.team[0].goals = 7;  // marks the target; must survive a refusal
        EXPECT_EQ(c.expected, target.Read(b.data(), b.size())) << c.name;
        EXPECT_EQ(7, target.team[0].goals) << c.name;
    }

    const std::vector<uint8_t> b = Bytes(good);
    MatchSnapshot target;
    EXPECT_EQ(MatchSnapshot::kShort, target.Read(b.data(), b.size() - 1));
    // The length has to be checked before the pointer is used.
    EXPECT_EQ(MatchSnapshot::kShort, target.Read(nullptr, 0));
}

TEST(MatchSnapshot, RefusesABriefThatDescribesAnotherMatch)
{
    const MatchSnapshot s = Sample();
    const std::vector<uint8_t> b = Bytes(s);
    const MatchBrief right = s.Brief();
    // Each entry changes one of the five fields. The clock moves by a single unit, 744345 to
    // 744346, so the match has to be exact.
    const std::vector<std::function<void(MatchBrief&)>> spoil = {
        [](MatchBrief& x) { x.clock += 1; },
        [](MatchBrief& x) { x.teamID[0] = 18; },
        [](MatchBrief& x) { x.teamID[1] = 0; },
        [](MatchBrief& x) { x.goals[0] = 3; },
        [](MatchBrief& x) { x.goals[1] = 0; },
    };
    for (size_t i = 0; i < spoil.size(); ++i) {
        MatchBrief wrong = right;
        spoil[i](wrong);
        MatchSnapshot r;
        EXPECT_EQ(MatchSnapshot::kBriefMismatch, r.Read(b.data(), b.size(), &wrong)) << i;
    }
}

// Follows one side from a live manager through capture, bytes, reading and applying into a second
// manager.
TEST(MatchSnapshot, TeamRecordsCaptureAndApplyThroughTheTeamManager)
{
    auto tm = std::make_unique<CTeamManager>();
    CTeam* team = tm->GetTeam(1);
    team->m_iOneMatchScore[5][PLY_SCORE_RUN] = 90000;
    team->m_iOneMatchScore[5][PLY_SCORE_GOAL] = 2;
    team->m_CardInfo[5].m_iYellowCards = 1;
    team->m_bInjured[6] = 1;
    team->m_iFormation = 11;
    team->m_iTeamTactic[3] = 42;
    // Must agree with the two goal records filled below, or Read would refuse the block.
    team->m_iGoals = 2;
    team->m_iCardPlayer = 5;
    team->m_LineUp[12].squadRecord = 25;
    tm->m_GoalRecords[1][1].m_nScorer = 777;
    // Two goals, each with its own period and clock.
    tm->m_GoalRecords[1][0].m_nScorer = 555;
    tm->m_GoalRecords[1][0].m_nAssist = 556;
    tm->m_GoalRecords[1][0].m_nPeriod = 0;
    tm->m_GoalRecords[1][0].m_uTime = 12000;
    tm->m_GoalRecords[1][1].m_nPeriod = 1;
    tm->m_GoalRecords[1][1].m_uTime = 250000;
    tm->GetFigures(1).m_nOffsides = 4;
    tm->GetFigures(1).m_nShootOutGoals = 3;
    // Shots may not be fewer than shots on target, which Read checks.
    tm->GetFigures(1).m_nShots = 14;
    tm->GetFigures(1).m_nShotsOnTarget = 6;

    MatchTeamBlock block;
    // The side is given again to Write and Read, because the goal records are stamped with it and
    // checked against it.
    CaptureMatchTeamBlock(*tm, 1, block);
    std::vector<uint8_t> bytes(MatchTeamBlock::kSize);
    block.Write(bytes.data(), 1);
    MatchTeamBlock back;
    ASSERT_TRUE(back.Read(bytes.data(), 1));

    // A new manager, so the values found below can only have come through the block.
    auto fresh = std::make_unique<CTeamManager>();
    ApplyMatchTeamBlock(back, *fresh, 1);
    CTeam* t = fresh->GetTeam(1);
    EXPECT_EQ(90000, t->m_iOneMatchScore[5][PLY_SCORE_RUN]);
    EXPECT_EQ(2, t->m_iOneMatchScore[5][PLY_SCORE_GOAL]);
    EXPECT_EQ(1, t->m_CardInfo[5].m_iYellowCards);
    EXPECT_EQ(1, t->m_bInjured[6]);
    EXPECT_EQ(11, t->m_iFormation);
    EXPECT_EQ(42, t->m_iTeamTactic[3]);
    EXPECT_EQ(2, t->m_iGoals);
    EXPECT_EQ(5, t->m_iCardPlayer);
    EXPECT_EQ(25, t->m_LineUp[12].squadRecord);
    EXPECT_EQ(777, fresh->m_GoalRecords[1][1].m_nScorer);
    // Every goal keeps its scorer, assist, period and clock, not only the last.
    EXPECT_EQ(555, fresh->m_GoalRecords[1][0].m_nScorer);
    EXPECT_EQ(556, fresh->m_GoalRecords[1][0].m_nAssist);
    EXPECT_EQ(0, fresh->m_GoalRecords[1][0].m_nPeriod);
    EXPECT_EQ(12000u, fresh->m_GoalRecords[1][0].m_uTime);
    EXPECT_EQ(1, fresh->m_GoalRecords[1][1].m_nPeriod);
    EXPECT_EQ(250000u, fresh->m_GoalRecords[1][1].m_uTime);
    // The source records never had this set; the side comes from the one the block was written and
    // applied for.
    EXPECT_EQ(1, fresh->m_GoalRecords[1][1].m_nScorerSide);
    EXPECT_EQ(4, fresh->GetFigures(1).m_nOffsides);
    EXPECT_EQ(3, fresh->GetFigures(1).m_nShootOutGoals);
    EXPECT_EQ(14, fresh->GetFigures(1).m_nShots);
    EXPECT_EQ(6, fresh->GetFigures(1).m_nShotsOnTarget);
    // Side 0 untouched.
    EXPECT_EQ(0, fresh->GetTeam(0)->m_iGoals);
    // A block written for side 1 is not side 0's (goal records carry the side).
    MatchTeamBlock other;
    EXPECT_FALSE(other.Read(bytes.data(), 0));
}
