// The messages of a networked match as plain records: the bit-packed frame
// of open play and its catch-up, the key message, the packed words of the
// set pieces and the result message.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "src/Wireless/MPM3MatchMessages.h"
#include "src/Wireless/MPM3State.h"

namespace {

// Match messages are built, turned into bytes and read back here without a manager or a
// connection. SampleFrame fills an open-play frame with values that differ from field to field,
// and Packed turns a frame into its bytes. The frame tests compare what comes back and where
// values are capped or lose bits, then check how a shown frame catches up with a newer one. The
// remaining tests treat the small packed words and the result message the same way, with refused
// input expected to leave earlier output values alone.
_MPM3Struct_PlayingFrame SampleFrame()
{
    _MPM3Struct_PlayingFrame f;
    f.type = kMsgPlayingType;
    f.hostTime = 123456;
    f.hostFps = 29;
    // The top bit is set, so a sign or width error in this 32-bit field would show.
    f.soundWord = 0xFFFF0011u;
    f.ballHolder = 13;
    f.SetClock(700001);
    f.gaugeWord = 0xC355;
    // Player 4 with the flag 256, which travels as bit 5 of the receiver field.
    f.receiver = 4 + 256;
    for (int i = 0; i < 3; ++i) {
        f.poses.m_Ball.m_nPos[i] = (int16_t)(-1000 * (i + 1));
        f.poses.m_Ball.m_nAngle[i] = (int16_t)(-30000 + i);
    }
    for (int g = 0; g < 22; ++g) {
        _ReplayPersonRecord& r = f.poses.m_Players[g];
        // X starts at -16384, which is -2 to the 14th, and Z at 8191, which is 2 to the 13th less
        // 1; the referees' Z starts at -8192. These edge values expose a field that is too narrow
        // or loses its sign.
        r.m_nX = (int16_t)(-16384 + 1400 * g);
        r.m_nY = (int16_t)(g - 11);
        r.m_nZ = (int16_t)(8191 - 700 * g);
        r.m_nFacing = (uint16_t)(3000 * g);
        r.m_nMirror = (int16_t)(g & 1);
        r.m_nAction = (int16_t)(20 * g + 7);
        // The low eight bits of a clip time do not travel, so the sample leaves them zero and can
        // be compared exactly.
        r.m_nClipTime = (g * 21) << 8;
    }
    for (int k = 0; k < 4; ++k) {
        _ReplayPersonRecord& r = f.poses.m_Referees[k];
        r.m_nX = (int16_t)(100 * k - 50);
        r.m_nY = 3;
        r.m_nZ = (int16_t)(-8192 + k);
        r.m_nFacing = 0xFFFF;
        r.m_nMirror = 1;
        r.m_nAction = (int16_t)(60 + k);
        // 511 fills nine bits, all ones.
        r.m_nClipTime = 511 << 8;
    }
    return f;
}

std::vector<uint8_t> Packed(const _MPM3Struct_PlayingFrame& f)
{
    // Filled with 0xAA rather than zero, so that bits the packing fails to write do not pass for
    // zeros.
    std::vector<uint8_t> out(kMsgPlayingBytes, 0xAA);
    PackPlayingFrame(f, out.data());
    return out;
}

}  // namespace

TEST(PlayingFrame, HasTheFieldCountAndSizeAndItsFirstBytesAreFixed)
{
    _MPM3Message_P_Playing_X msg;
    // 2128 bits are exactly 266 bytes, with no spare bits at the end.
    EXPECT_EQ(BitPack::PackedBits(msg.Fields(), msg.Count()), 2128);
    EXPECT_EQ(BitPack::PackedBytes(msg.Fields(), msg.Count()), kMsgPlayingBytes);

    _MPM3Struct_PlayingFrame f;
    f.type = kMsgPlayingType;
    f.hostTime = 1000;
    f.hostFps = 30;
    f.ballHolder = kMPNoPlayer;
    const std::vector<uint8_t> b = Packed(f);
    // Fields follow each other from the highest bit down, without byte alignment. Type 24 takes
    // five bits and gives 0xC0. The 32-bit time then ends three bits before a byte boundary, so
    // 1000 appears as 8000, or 0x1F40. The frame rate 30 fills the next 32 bits, and no holder is
    // sent as 22, the five bits 10110, which straddle bytes 8 and 9.
    const uint8_t head[9] = {0xC0, 0x00, 0x00, 0x1F, 0x40, 0x00, 0x00, 0x00, 0xF5};
    EXPECT_EQ(0, std::memcmp(b.data(), head, 9));
    EXPECT_EQ(b[9] >> 6, 2);  // the end of the holder field: bits 1, 0
}

TEST(PlayingFrame, TravelsWithTheConversionsOfItsFields)
{
    const _MPM3Struct_PlayingFrame f = SampleFrame();
    const std::vector<uint8_t> b = Packed(f);
    _MPM3Struct_PlayingFrame r;
    // Reading must succeed before the fields are compared, since r would otherwise hold its
    // starting values.
    ASSERT_TRUE(UnpackPlayingFrame(b.data(), (int)b.size(), &r));
    EXPECT_EQ(r.type, kMsgPlayingType);
    EXPECT_EQ(r.hostTime, f.hostTime);
    EXPECT_EQ(r.hostFps, f.hostFps);
    EXPECT_EQ(r.soundWord, f.soundWord);
    EXPECT_EQ(r.ballHolder, 13);
    EXPECT_EQ(r.Clock(), 700001u);
    EXPECT_EQ(r.gaugeWord, 0xC355);
    EXPECT_EQ(r.receiver, 4 + 256);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.poses.m_Ball.m_nPos[i], f.poses.m_Ball.m_nPos[i]);
        EXPECT_EQ(r.poses.m_Ball.m_nAngle[i], f.poses.m_Ball.m_nAngle[i]);
    }
    for (int g = 0; g < 22; ++g) {
        const _ReplayPersonRecord &a = f.poses.m_Players[g], &c = r.poses.m_Players[g];
        EXPECT_EQ(c.m_nX, a.m_nX) << g;
        EXPECT_EQ(c.m_nY, a.m_nY) << g;
        EXPECT_EQ(c.m_nZ, a.m_nZ) << g;
        EXPECT_EQ(c.m_nFacing, a.m_nFacing) << g;
        EXPECT_EQ(c.m_nMirror, a.m_nMirror) << g;
        EXPECT_EQ(c.m_nAction, a.m_nAction) << g;
        EXPECT_EQ(c.m_nClipTime, a.m_nClipTime) << g;
    }
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.poses.m_Referees[k].m_nZ, f.poses.m_Referees[k].m_nZ);
        EXPECT_EQ(r.poses.m_Referees[k].m_nAction, f.poses.m_Referees[k].m_nAction);
        EXPECT_EQ(r.poses.m_Referees[k].m_nClipTime, 511 << 8);
    }
}

TEST(PlayingFrame, ClockHolderReceiverAndClipTimeConversions)
{
    // The clock stops at 1440000, even for the largest 32-bit value. Holder and receiver 22 mean
    // nobody. A receiver's flag 256 moves to bit 5, so 17 + 256 travels as 17 + 32 = 0x31; 0x0116
    // is 22 with the flag and comes back as nobody, without it.
    struct Case {
        uint32_t clock, clockRead;
        uint16_t holder, holderRead;
        uint16_t receiver, receiverRead;
        int wireReceiver;
    } cases[] = {
        {1500000, 1440000, kMPNoPlayer, kMPNoPlayer, kMPNoPlayer, kMPNoPlayer, 22},
        {1440000, 1440000, 0, 0, 17 + 256, 17 + 256, 0x31},
        {0, 0, 21, 21, 17, 17, 17},
        {0xFFFFFFFFu, 1440000, 22, kMPNoPlayer, 0x0116, kMPNoPlayer, 22},
    };
    for (const Case& c : cases) {
        _MPM3Struct_PlayingFrame f;
        f.type = kMsgPlayingType;
        f.SetClock(c.clock);
        f.ballHolder = c.holder;
        f.receiver = c.receiver;
        f.poses.m_Players[0].m_nClipTime = 0x1234;
        _MPM3Message_P_Playing_X msg;
        // Filling the message directly shows the receiver's wire value before the bits are packed.
        msg.FromFrame(f);
        EXPECT_EQ(msg.m_Receiver.m_Value, c.wireReceiver) << c.clock;
        const std::vector<uint8_t> b = Packed(f);
        _MPM3Struct_PlayingFrame r;
        ASSERT_TRUE(UnpackPlayingFrame(b.data(), (int)b.size(), &r));
        EXPECT_EQ(r.Clock(), c.clockRead) << c.clock;
        EXPECT_EQ(r.ballHolder, c.holderRead) << c.holder;
        EXPECT_EQ(r.receiver, c.receiverRead) << c.receiver;
        // 0x1234 loses its low byte on the way.
        EXPECT_EQ(r.poses.m_Players[0].m_nClipTime, 0x1200);
    }
}

TEST(PlayingFrame, ShortMessagesAndOtherTypesAreNoFrame)
{
    const std::vector<uint8_t> b = Packed(SampleFrame());
    _MPM3Struct_PlayingFrame r;
    // A marker: the refused messages below must leave the output frame untouched.
    r.hostTime = 77;
    EXPECT_FALSE(UnpackPlayingFrame(b.data(), kMsgPlayingBytes - 1, &r));
    EXPECT_FALSE(UnpackPlayingFrame(nullptr, kMsgPlayingBytes, &r));
    std::vector<uint8_t> other = b;
    // The type is the upper five bits, 10111. The lower three belong to the host time and are zero
    // in the sample too, so only the type differs.
    other[0] = 0xB8;  // type 23
    EXPECT_FALSE(UnpackPlayingFrame(other.data(), (int)other.size(), &r));
    EXPECT_EQ(r.hostTime, 77u);
    // Longer datagrams carry a frame in their first 266 bytes.
    std::vector<uint8_t> longer = b;
    longer.resize(400, 0xFF);
    EXPECT_TRUE(UnpackPlayingFrame(longer.data(), (int)longer.size(), &r));
}

TEST(PlayingFrame, KeyMessageOnlyInItsOwnSize)
{
    uint8_t m[6];
    BuildPlayingKeyMessage(0x00120034u, m);
    // The type is a plain 16-bit word here, followed by four bytes of keys, which makes six.
    EXPECT_EQ(MsgU16(m, 0), 24);
    uint32_t keys = 0;
    ASSERT_TRUE(ReadPlayingKeyMessage(m, 6, &keys));
    EXPECT_EQ(keys, 0x00120034u);
    // Another marker, checked after the refusals.
    keys = 5;
    EXPECT_FALSE(ReadPlayingKeyMessage(m, 5, &keys));
    EXPECT_FALSE(ReadPlayingKeyMessage(m, 7, &keys));
    const uint8_t keepAlive[2] = {0, 0};
    EXPECT_FALSE(ReadPlayingKeyMessage(keepAlive, 2, &keys));
    EXPECT_EQ(keys, 5u);
}

TEST(PlayingFrame, CatchUpCopiesHalvesOrDoesNothing)
{
    // Below a limit that depends on the period, the newest frame is taken whole; from the limit
    // on, only half the distance is covered. For a period of 25 the limit is 40 ms, for 28 it is
    // 46. With d = 40 the time goes from 1000 to 1020 and x from 0 to 50. A frame older than the
    // shown one changes nothing, while an equally old one is still copied.
    struct Case {
        int period;
        int d;
        bool applied;
        uint32_t shownTime;  // after
        int16_t x;           // player 0 x after (old 0, newest 100)
    } cases[] = {
        {25, 39, true, 1039, 100},
        {25, 40, true, 1020, 50},
        {25, -5, false, 1000, 0},
        {28, 45, true, 1045, 100},
        {28, 46, true, 1023, 50},
        {25, 0, true, 1000, 100},
        // A host clock almost 2^31 ms ahead is caught up halfway like any late frame.
        {25, 2147483639, true, 1000u + 1073741819u, 50},
    };
    for (const Case& c : cases) {
        _MPM3Struct_PlayingFrame shown, newest;
        shown.hostTime = 1000;
        // The sum is made in unsigned arithmetic: -5 gives 995, and the largest case would
        // overflow a signed int.
        newest.hostTime = 1000u + (uint32_t)c.d;
        newest.poses.m_Players[0].m_nX = 100;
        newest.poses.m_Players[0].m_nFacing = 777;
        // An odd negative distance shows the rounding: half of -101 becomes -50 and not -51.
        newest.poses.m_Ball.m_nPos[2] = -101;
        newest.SetClock(5000);
        EXPECT_EQ(CatchUpPlayingFrame(&shown, newest, c.period), c.applied) << c.d;
        EXPECT_EQ(shown.hostTime, c.shownTime) << c.d;
        EXPECT_EQ(shown.poses.m_Players[0].m_nX, c.x) << c.d;
        if (c.applied) {
            // Facing is not halved, even when the positions are.
            EXPECT_EQ(shown.poses.m_Players[0].m_nFacing, 777);  // angles from the newest
            EXPECT_EQ(shown.Clock(), 5000u);
            EXPECT_EQ(shown.poses.m_Ball.m_nPos[2], c.x == 50 ? -50 : -101);  // toward zero
        }
    }
}

TEST(PlayingFrame, GaugeAndShootOutWords)
{
    EXPECT_EQ(PlayingGaugeWord(100, 0x8001, false, true), 100 | (3 << 8) | 0x8000);
    // The kind need not come back as written: 0x8001 travels as 3 and is read as 0x8002, while 2
    // stays 2.
    EXPECT_EQ(ReadPlayingGaugeWord(PlayingGaugeWord(100, 0x8001, false, true)).kind, 0x8002);
    EXPECT_EQ(ReadPlayingGaugeWord(PlayingGaugeWord(7, 2, true, false)).kind, 2);
    const MPGaugeMirror g = ReadPlayingGaugeWord(PlayingGaugeWord(77, 5, true, false));
    EXPECT_EQ(g.power, 77);
    EXPECT_EQ(g.charging, 1);
    EXPECT_EQ(g.ready, 0);

    int start[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int now[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Equal arrays give 0, meaning that no kick has been added.
    EXPECT_EQ(ShootOutWord(now, start), 0);
    now[3] = 1;
    // The entry that differs, index 3, goes into the high byte.
    EXPECT_EQ(ShootOutWord(now, start), 2 | (3 << 8));
}

TEST(SetPieceWords, PlayerCodesOutsideTheTwentyTwoAreRefused)
{
    // A code is 11 x side + slot, so 21 is side 1, slot 10. Code 255 is accepted and means nobody,
    // with -1 for both parts, whereas 22, 200 and -1 are refused.
    struct Case {
        int code;
        bool ok;
        int side, slot;
    } cases[] = {{0, true, 0, 0}, {10, true, 0, 10}, {11, true, 1, 0}, {21, true, 1, 10},
                 {255, true, -1, -1}, {22, false, 0, 0}, {200, false, 0, 0}, {-1, false, 0, 0}};
    for (const Case& c : cases) {
        MPPlayerRef r;
        ASSERT_EQ(DecodePlayerCode(c.code, &r), c.ok) << c.code;
        if (c.ok) {
            EXPECT_EQ(r.side, c.side) << c.code;
            EXPECT_EQ(r.slot, c.slot) << c.code;
        }
    }
    MPPlayerRef k;
    // Kick-off codes have their own layout: the side in the low two bits and the slot above them.
    // Unlike player codes they can therefore name a side 2, which has to be refused.
    EXPECT_TRUE(DecodeKickOffCode(EncodeKickOffCode(1, 9), &k));
    EXPECT_EQ(k.side, 1);
    EXPECT_EQ(k.slot, 9);
    EXPECT_FALSE(DecodeKickOffCode(2, &k));          // side 2
    EXPECT_FALSE(DecodeKickOffCode(11 << 2, &k));    // slot 11
    // Slot 11 would work out as 22, which is no player, so the encoder returns the code for
    // nobody.
    EXPECT_EQ(EncodePlayerCode(1, 11), kMPNoPlayer);
}

TEST(SetPieceWords, FoulWordsKeepClearOrNameTheFoulingPlayer)
{
    // The kind sits in the lowest bits and the slot starts at bit 3. The last case is written by
    // hand as 2 + 160 = 162: slot 20 is decoded as it stands, and FoulAction then answers with a
    // clear.
    struct Case {
        int word;
        int action;
        int side, slot;
    } cases[] = {
        {EncodeFoulWord(2, 1, 7), kFoulSet, 1, 7},    // yellow card, side 1 slot 7
        {EncodeFoulWord(3, 0, 0), kFoulSet, 0, 0},    // red card, side 0 slot 0
        {EncodeFoulWord(1, 1, 4), kFoulKeep, 1, 4},   // no card: nothing changes
        {EncodeFoulWord(2, 0, -1), kFoulClear, 0, kNoFoulSlot},  // no fouling player
        {2 | (20 << 3), kFoulClear, 0, 20},           // a slot beyond the eleven
    };
    for (const Case& c : cases) {
        const MPFoul f = DecodeFoulWord(c.word);
        EXPECT_EQ(FoulAction(f), c.action) << c.word;
        EXPECT_EQ(f.side, c.side) << c.word;
        EXPECT_EQ(f.slot, c.slot) << c.word;
    }
    // The yellow card of the penalty arguments: 256 x word + the taker's pad.
    const int a = 256 * EncodeFoulWord(2, 1, 7) + 0;
    // The foul word is the second byte of the argument, so it has to fit into eight bits beside
    // the pad number.
    EXPECT_EQ(DecodeFoulWord((a >> 8) & 0xFF).kind, 2);
}

TEST(SetPieceWords, DecisionPointsCoverThePitch)
{
    // Points travel in steps of 2048 within -128 to 127. 135168 is 66 steps and returns exactly,
    // 4196 returns as 4096, and 1000 and -1000 both become 0. Points far outside are held at the
    // end of the range and do not wrap.
    struct Case {
        int x, z, rx, rz;
    } cases[] = {{135168, -69632, 135168, -69632}, {-135168, 69632, -135168, 69632}, {1000, -1000, 0, 0},
                 {4096 + 100, 0, 4096, 0}, {10000000, -10000000, 127 * 2048, -128 * 2048}};
    for (const Case& c : cases) {
        const MPDecision d = UnpackDecisionWord(PackDecisionWord(4, 1, c.x, c.z));
        EXPECT_EQ(d.nextState, 4);
        EXPECT_EQ(d.side, 1);
        EXPECT_EQ(d.x, c.rx) << c.x;
        EXPECT_EQ(d.z, c.rz) << c.z;
    }
    // No side, -1, must survive the packing as well.
    EXPECT_EQ(UnpackDecisionWord(PackDecisionWord(8, -1, 0, 0)).side, -1);
}

TEST(SetPieceWords, HalfEndClockAndPossession)
{
    // A minute is 12000 clock units, so index 1 gives 540000. Index 2 gives 1080000, and the last
    // two both give 1440000, the frame clock's upper limit.
    const uint32_t minutes[6] = {0, 45, 90, 105, 120, 120};
    for (int p = 0; p < 6; ++p) {
        // Starts at 1, so that the zero expected for index 0 proves the value was written.
        uint32_t clock = 1;
        ASSERT_TRUE(HalfEndClock(p, &clock));
        EXPECT_EQ(clock, minutes[p] * 12000u) << p;
    }
    uint32_t clock = 7;
    EXPECT_FALSE(HalfEndClock(6, &clock));
    EXPECT_FALSE(HalfEndClock(-1, &clock));
    EXPECT_EQ(clock, 7u);

    // No possession on either side counts as even, and the division by a zero total is avoided.
    EXPECT_EQ(PossessionPercent(0, 0), 50);
    EXPECT_EQ(PossessionPercent(1, 1), 50);
    EXPECT_EQ(PossessionPercent(3, 1), 75);
    // The sum of the two does not fit into 32 bits; a wrapped total would spoil the percentage.
    EXPECT_EQ(PossessionPercent(0xFFFFFFFFu, 0xFFFFFFFFu), 50);
}

TEST(ResultMessage, RatingsScoreAndFlagsTravel)
{
    // A rating is divided by ten with halves rounded up: 655 gives 66, 654 gives 65, and 995
    // reaches 100.
    EXPECT_EQ(RatingByte(655), 66);
    EXPECT_EQ(RatingByte(654), 65);
    EXPECT_EQ(RatingByte(550), 55);
    EXPECT_EQ(RatingByte(1000), 100);
    EXPECT_EQ(RatingByte(995), 100);

    MPResultMessage m;
    m.goals[0] = 3;
    m.goals[1] = 1;
    m.eventCode = 5;
    m.continueFlag[1] = 1;
    m.rematchFlag[0] = 1;
    m.ratings[1][25] = 66;
    m.ratingsReady = 1;
    m.statistics[0][20] = 9;
    uint8_t b[kMsgResultBytes];
    BuildResultMessage(m, b);
    EXPECT_EQ(MsgU16(b, 0), 22);
    // Both scores share one word, side 0 in the low byte: 3 + 256 x 1 = 0x0103.
    EXPECT_EQ(MsgU16(b, 56), 0x0103);
    // Side 1's ratings start at byte 88 with one byte each, so index 25 is byte 113, directly
    // before the ready word at 114.
    EXPECT_EQ(b[88 + 25], 66);
    EXPECT_EQ(MsgU16(b, 114), 1);
    MPResultMessage r;
    ASSERT_TRUE(ReadResultMessage(b, kMsgResultBytes, &r));
    EXPECT_EQ(r.goals[0], 3);
    EXPECT_EQ(r.goals[1], 1);
    EXPECT_EQ(r.eventCode, 5);
    EXPECT_EQ(r.continueFlag[1], 1);
    EXPECT_EQ(r.rematchFlag[0], 1);
    EXPECT_EQ(r.statistics[0][20], 9);
    EXPECT_FALSE(ReadResultMessage(b, kMsgResultBytes - 1, &r));

    uint8_t c[4];
    BuildResultConfirm(1, 0, c);
    // Both start at -1, so that a 0 read for the rematch is known to come from the message.
    int cont = -1, rem = -1;
    ASSERT_TRUE(ReadResultConfirm(c, 4, &cont, &rem));
    EXPECT_EQ(cont, 1);
    EXPECT_EQ(rem, 0);
    EXPECT_FALSE(ReadResultConfirm(c, 3, &cont, &rem));
}
