// The networked states of a two-phone match on a real (empty) match: what
// the host sends each frame, what the client's constructors and frames
// change in its match, and which peer messages are dropped.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/ActionPowerGuage.h"
#include "src/game/ai/match/input/Input.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Keypad.h"

namespace {

// A manager that keeps what its states send off the wire.
class CRecordingManager : public CMultiPlayerManager3 {
public:
    // Copies the bytes, so a test can still read a message after the sending state has reused its
    // buffer or is gone. The third argument is dropped, which means these tests can't tell whom a
    // message was meant for. Messages pile up in sending order across states and across a repeated
    // SetUp, so tests clear the list or read its back.
    int SendData(const char* data, int size, int) override
    {
        sent.emplace_back(data, data + size);
        return 0;
    }
    std::vector<std::vector<uint8_t>> sent;
};

// The program around the match of one phone: its pads, its camera and
// what its multiplayer manager says.
class CPadHost : public CHeadlessMatchHost {
public:
    CPadHost() : m_local(nullptr), m_remote(nullptr) {}
    // Pad 0 belongs to this phone and pad 1 stands for the other phone's player; other indices
    // give null. The key test relies on this numbering when it looks for the client's keys in
    // m_remote.
    CKeypad* GetKeypad(int i) override { return i == 0 ? &m_local : i == 1 ? &m_remote : nullptr; }
    CKXCamera* GetKXCamera() override { return &m_camera; }
    bool HasMultiPlayerManager() const override { return multiplayer; }
    bool IsMultiPlayerHost() const override { return mpHost; }
    // Only records the request. No networked state is created here, so a test that needs one
    // builds it itself.
    void EnterMPState(int state, int a, int b, int c) override { entered.push_back({state, a, b, c}); }
    int GetMatchStreamId() const override { return stream; }
    // The started stream also becomes the current one, so a later GetMatchStreamId reports it.
    // Tests that need a quiet phone must set stream back to -1 first.
    void PlayMatchStream(int slot) override
    {
        played.push_back(slot);
        stream = slot;
    }
    int GetCurrentMPState() const override { return mpState; }
    // Both outputs are written even when the answer is false; a caller must go by the return
    // value, since side and slot are then normally the default -1.
    bool GetMPOwnPlayer(int* side, int* slot) const override
    {
        *side = ownSide;
        *slot = ownSlot;
        return ownSide >= 0;
    }
    CKeypad m_local;
    CKeypad m_remote;
    CKXCamera m_camera;
    // These switches are what the match code sees when it asks its host. They are separate from
    // the peer number given to a state's constructor, so a test can build a client state while
    // multiplayer is still false.
    bool multiplayer = false;
    bool mpHost = false;
    int mpState = -1;
    int stream = -1;
    std::vector<std::vector<int>> entered;
    std::vector<int> played;
    int ownSide = -1, ownSlot = -1;
};

// Holds one match, one recording manager and one phone. Host and client states in a test share
// that single match, so a test that passes data from one to the other has to wipe the match or
// call SetUp again in between; otherwise the client's checks would pass on values the host left
// there.
class MPMatchStatesTest : public ::testing::Test {
protected:
    // Some tests call this again halfway to get a fresh match. It replaces the match and resets
    // both player records, but host and mgr stay as they were, with their flags, camera and sent
    // messages. Pointers to players, teams or pads taken before the call are dead afterwards and
    // have to be fetched again.
    void SetUp() override
    {
        // Both random streams as a fresh program has them: the restarts'
        // commentary draws (a second-half kick-off call, say) must not
        // depend on what the tests before this one drew.
        Math::SeedRandom(0);
        SetMatchHost(&host);
        ai = std::make_unique<CAIManager>();
        // Initialization is split into steps, and 0 reports that none is left. The team manager is
        // fetched after the loop, when the match is fully set up.
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        tm = ai->GetTeamManager();
        // A raw pointer to the match owned by the fixture, through which the states reach it. It
        // must be renewed whenever ai is replaced and cleared before ai is destroyed.
        mgr.m_pAIManager = ai.get();
        // Record k describes the phone with peer number k, playing on side k. 0xFF leaves the
        // phone without a chosen player, so a test that needs one sets playerNo after SetUp, not
        // before.
        for (int k = 0; k < 2; ++k) {
            mgr.GetPlayerRecord(k)->valid = 1;
            mgr.GetPlayerRecord(k)->team = (int8_t)k;
            mgr.GetPlayerRecord(k)->playerNo = 0xFF;
        }
        CGameNetwork::m_iNetworkMode = 1;
    }
    // Safe to run twice in a row, which happens when a test calls it itself and the framework
    // calls it again. The network mode is static and would otherwise leak into the next test. The
    // manager lets go of the match before it is freed, and the match host stays installed until
    // the match is gone.
    void TearDown() override
    {
        CGameNetwork::m_iNetworkMode = 0;
        mgr.m_pAIManager = nullptr;
        ai.reset();
        SetMatchHost(nullptr);
    }
    _TeamShareStatus& Status() { return *tm->GetShareStatus(); }
    CPlayer* Player(int side, int slot) { return tm->GetTeam(side)->GetPlayer(slot); }
    // A host set-piece frame of type with the given bytes from offset 952 on.
    static std::vector<uint8_t> Frame(int type, std::initializer_list<std::pair<int, int>> words)
    {
        // The frame has exactly the size of its type, because a shorter one is dropped. Each pair
        // is an offset and a 16-bit value, low byte first, so two byte fields can be given as low
        // | (high << 8). What isn't listed stays 0, and 0 is a real player code (side 0, slot 0),
        // so fields meant as nobody need an explicit 255.
        std::vector<uint8_t> f((size_t)SetPieceFrameSize(type), 0);
        PutU16(f.data(), 0, type);
        for (const auto& w : words)
            PutU16(f.data(), w.first, w.second);
        return f;
    }

    CPadHost host;
    std::unique_ptr<CAIManager> ai;
    CTeamManager* tm = nullptr;
    CRecordingManager mgr;
};

}  // namespace

TEST_F(MPMatchStatesTest, TheFactoryMakesEveryMatchState)
{
    for (int s : {9, 11, 12, 13, 14, 15, 16, 17}) {
        std::unique_ptr<CMPM3State> st = CreateMatchMPState(&mgr, 0, s, 0, 0, 0);
        ASSERT_TRUE(st) << s;
        EXPECT_EQ(st->GetState(), s);
    }
    // State 8 is not one of the match's states, so the factory answers with null instead of a
    // default state.
    EXPECT_FALSE(CreateMatchMPState(&mgr, 0, 8, 0, 0, 0));
}

TEST_F(MPMatchStatesTest, PlayingHostSendsFromItsSecondUpdateAndFeedsTheClientsKeys)
{
    // Peer number 0 makes this the host's state; the client tests pass 1.
    CMPM3State_Playing st(&mgr, 0);
    host.UpdateLogicMTime();  // the program's clock is past 0
    st.UpdateMPMState();
    EXPECT_TRUE(mgr.sent.empty());
    host.UpdateLogicMTime();  // 33 ms later
    Status().m_pBallOwner = nullptr;
    st.UpdateMPMState();
    ASSERT_EQ(mgr.sent.size(), 1u);
    _MPM3Struct_PlayingFrame f;
    ASSERT_TRUE(UnpackPlayingFrame(mgr.sent[0].data(), (int)mgr.sent[0].size(), &f));
    // The frame's time counts from the state's first update. The program's clock was already past
    // 0 by then, so a frame carrying that clock directly would show more than 33.
    EXPECT_EQ(f.hostTime, 33u);
    EXPECT_EQ(f.ballHolder, kMPNoPlayer);

    // Keys only from the client and only in a 6-byte key message.
    uint8_t keys[6];
    // The same message is offered three times: with the host's own peer number, one byte short,
    // and correctly. The key word may change only at the third, which is why it is checked after
    // each call.
    BuildPlayingKeyMessage(0x40, keys);
    st.OnReceivedData(0, keys, 6);  // from itself: ignored
    EXPECT_EQ(st.m_KeyWord[1], 0u);
    st.OnReceivedData(1, keys, 5);
    EXPECT_EQ(st.m_KeyWord[1], 0u);
    st.OnReceivedData(1, keys, 6);
    EXPECT_EQ(st.m_KeyWord[1], 0x40u);
    // Receiving only stores the key word under the sender's peer number. The pad is fed by the
    // next update, so the match sees the keys at a fixed point of the frame.
    st.UpdateMPMState();
    EXPECT_EQ(host.m_remote.GetKeyHeld(), 0x40u);
}

TEST_F(MPMatchStatesTest, PlayingClientSendsKeysEveryFrameOrAlternatesOverBluetooth)
{
    // Expected message sizes of four updates per network mode. Six bytes is the full key message;
    // in mode 2 a 2-byte message takes every other turn, and the short one comes first.
    struct Case {
        int mode;
        std::vector<size_t> sizes;
    } cases[] = {{1, {6, 6, 6, 6}}, {2, {2, 6, 2, 6}}, {3, {6, 6, 6, 6}}};
    for (const Case& c : cases) {
        CGameNetwork::m_iNetworkMode = c.mode;
        mgr.sent.clear();
        // A new state per case, so that mode 2 starts its alternation from the beginning. Mode 3
        // uses peer number 2, which shows that a client need not be peer 1.
        CMPM3State_Playing st(&mgr, c.mode == 3 ? 2 : 1);
        for (size_t i = 0; i < c.sizes.size(); ++i)
            st.UpdateMPMState();
        ASSERT_EQ(mgr.sent.size(), c.sizes.size()) << c.mode;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(mgr.sent[i].size(), c.sizes[i]) << "mode " << c.mode << " frame " << i;
    }
}

TEST_F(MPMatchStatesTest, PlayingClientTakesFramesOnlyFromTheHostAndAppliesTheHeader)
{
    CMPM3State_Playing st(&mgr, 1);
    EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_NORMAL);
    _MPM3Struct_PlayingFrame f;
    f.type = kMsgPlayingType;
    f.hostTime = 500;
    // Player codes run through side 0's eleven and then side 1's: 13 - 11 = 2 is side 1, slot 2.
    f.ballHolder = 13;
    // The receiver's code is the low byte alone: 17 gives side 1, slot 6, and the 256 above it
    // must not disturb that.
    f.receiver = 17 + 256;
    f.SetClock(600000);
    uint8_t buf[kMsgPlayingBytes];
    PackPlayingFrame(f, buf);
    // Wrong sender first, then a frame one byte short. Neither may start the client's playback,
    // since the first accepted frame becomes the shown picture as it is.
    st.OnReceivedData(1, buf, kMsgPlayingBytes);  // not the host
    EXPECT_FALSE(st.m_bStarted);
    st.OnReceivedData(0, buf, kMsgPlayingBytes - 1);
    EXPECT_FALSE(st.m_bStarted);
    st.OnReceivedData(0, buf, kMsgPlayingBytes);
    ASSERT_TRUE(st.m_bStarted);
    EXPECT_EQ(st.m_pShown->hostTime, 500u);  // the first frame is shown unchanged
    // Gives the update an owner to replace. The header is applied in UpdateMPMState and not on
    // receipt, and the owner it displaces, side 0's slot 3, must end up as the last ball owner.
    Status().m_pBallOwner = Player(0, 3);
    st.UpdateMPMState();
    EXPECT_EQ(Status().m_pBallOwner, Player(1, 2));
    EXPECT_EQ(Status().m_pLastBallOwner, Player(0, 3));
    EXPECT_EQ(Status().m_pPotentialPlayer, Player(1, 6));
    EXPECT_EQ(Status().m_uMatchTime, 600000u);
}

// A client whose link lost the announcements of the host's last restart
// and of its next open play stays in the open play it knew; the host's
// clock of the new spell starts again. The client follows the new frames
// instead of keeping the old spell's picture.
TEST_F(MPMatchStatesTest, PlayingClientFollowsANewSpellWhoseAnnouncementItLost)
{
    CMPM3State_Playing st(&mgr, 1);
    // One frame of the host as the client lives it: receive, then update. The ball's x differs
    // from frame to frame, so the checks can tell whether the picture really moved to the new
    // spell or only its time did.
    auto send = [&st](uint32_t hostTime, int16_t ballX) {
        _MPM3Struct_PlayingFrame f;
        f.type = kMsgPlayingType;
        f.hostTime = hostTime;
        f.poses.m_Ball.m_nPos[0] = ballX;
        uint8_t buf[kMsgPlayingBytes];
        PackPlayingFrame(f, buf);
        st.OnReceivedData(0, buf, kMsgPlayingBytes);
        st.UpdateMPMState();
    };
    // The old spell, its shown frame caught up with its newest one.
    for (uint32_t t = 33; t <= 990; t += 33)
        send(t, (int16_t)t);
    ASSERT_EQ(st.m_pShown->hostTime, 990u);
    // The host's new spell: its clock from 33 again, frame by frame.
    struct Step {
        uint32_t hostTime;
        int16_t ballX;
    };
    // The new times are far below 990. A client that merely discarded older frames would stay at
    // 990 here; the shown frame has to equal the received one at once, without blending in the old
    // spell's ball position.
    for (const Step& s : {Step{33, -700}, Step{66, -690}, Step{99, -680}}) {
        send(s.hostTime, s.ballX);
        EXPECT_EQ(st.m_pShown->hostTime, s.hostTime);
        EXPECT_EQ(st.m_pShown->poses.m_Ball.m_nPos[0], s.ballX);
    }
    // And it goes on catching up as before: a jump is halved, then met.
    send(99 + 33 * 8, -600);
    EXPECT_EQ(st.m_pShown->hostTime, 99u + 33u * 4u);
    // No new frame arrives during these three updates. Halving alone would leave 66, 33 and then
    // about 16 ms, so the equality below also demands that a small rest is closed completely.
    st.UpdateMPMState();
    st.UpdateMPMState();
    st.UpdateMPMState();
    EXPECT_EQ(st.m_pShown->hostTime, 99u + 33u * 8u);
}

TEST_F(MPMatchStatesTest, PenaltyBooksTheFoulWordsCardAndKeepsOrClearsTheFouler)
{
    // The first number of EncodeFoulWord picks the booking: 2 a yellow card, 3 a red one, 1 none.
    // With slot -1 there is no player to book, and the fouler known so far is cleared.
    struct Case {
        int word;
        int foulerSide, foulerSlot;  // -1 nobody
        int yellow, red;             // on side 1 slot 7
    } cases[] = {
        {EncodeFoulWord(2, 1, 7), 1, 7, 1, 0},
        {EncodeFoulWord(3, 1, 7), 1, 7, 0, 1},
        {EncodeFoulWord(1, 1, 7), 0, 9, 0, 0},  // no card: the fouler is kept
        {EncodeFoulWord(2, 0, -1), -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // Cards and the fouler would carry over from case to case, so each gets a fresh match.
        SetUp();
        // A different player from the one in the foul words, so that a kept, a replaced and a
        // cleared fouler can be told apart.
        Status().m_pFoulOffender = Player(0, 9);
        tm->SetMatchStateForClient(MATCH_STATE_NORMAL, nullptr, 0, 0);
        // The foul word above the kicker's AID (0, the host), as a 16-bit argument.
        const int a = (int)(int16_t)(uint16_t)(256 * c.word + 0);
        CMPM3State_Penalty st(&mgr, 1, a, 1, 2 + 256 * 0);
        EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_PENALTY) << c.word;
        EXPECT_EQ(Status().m_pAwardedTeam, tm->GetTeam(0)) << c.word;
        EXPECT_EQ(Status().m_pFoulOffender, c.foulerSide < 0 ? nullptr : Player(c.foulerSide, c.foulerSlot)) << c.word;
        EXPECT_EQ(tm->GetTeam(1)->GetYellowCard(7), c.yellow) << c.word;
        EXPECT_EQ(tm->GetTeam(1)->GetRedCard(7), c.red) << c.word;
        TearDown();
    }
}

TEST_F(MPMatchStatesTest, HalfEndSetsScorePeriodAndClockAndRefusesAPeriodOutOfRange)
{
    // Clock minutes at the end of each period value. One minute is 12000 clock units, so period 1
    // sets 45 * 12000 = 540000. Periods 4 and 5 share minute 120.
    const uint32_t minutes[6] = {0, 45, 90, 105, 120, 120};
    for (int period = 0; period <= 6; ++period) {
        // Back to open play first: the client's mirror ignores a state it is already in, so
        // HALF_END left from the previous pass would hide whether this constructor set it. The
        // clock value 7 matches no period's end and shows whether it was written.
        tm->SetMatchStateForClient(MATCH_STATE_NORMAL, nullptr, 0, 0);
        Status().m_uMatchTime = 7;
        // The score travels as one word with side 0's goals in the low byte and side 1's above: 3
        // + 256 * 1 is 3-1.
        CMPM3State_HalfEnd st(&mgr, 1, 3 + 256 * 1, period);
        if (period <= 5) {
            EXPECT_EQ(Status().m_uMatchTime, minutes[period] * 12000u) << period;
            EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_HALF_END) << period;
            EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 3);
            EXPECT_EQ(tm->GetTeam(1)->m_iGoals, 1);
        } else {
            EXPECT_EQ(Status().m_uMatchTime, 7u);
            EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_NORMAL);
        }
    }
}

TEST_F(MPMatchStatesTest, HalfEndStatisticsRotateAndPossessionWithoutTimeIsEven)
{
    // No possession time on either side would make the share a division by zero; the host must
    // send 50 for both instead.
    tm->GetFigures(0).m_nPossessionTime = 0;
    tm->GetFigures(1).m_nPossessionTime = 0;
    tm->GetFigures(0).m_nCorners = 4;
    CMPM3State_HalfEnd hostState(&mgr, 0, 0, 1);
    std::vector<int> slots, possession;
    // Six slots, each sent for six frames in a row, make a full round of 36 updates. Updates 0, 6
    // and 35 therefore fall into slots 0, 1 and 5.
    for (int i = 0; i < 36; ++i) {
        hostState.UpdateMPMState();
        const std::vector<uint8_t>& f = mgr.sent.back();
        ASSERT_EQ(f.size(), (size_t)kSetPieceFrameHalfEnd);
        // Offset 956 names the slot, and the slot decides what the words at 958 and 960 mean:
        // possession at 960 in slots 2 and 5, side 0's corners in the low byte of 958 in slot 0.
        slots.push_back(MsgU16(f.data(), 956));
        if (slots.back() == 2 || slots.back() == 5)
            possession.push_back(MsgU16(f.data(), 960));
        if (slots.back() == 0) {
            EXPECT_EQ(f[958], 4);
        }
    }
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[6], 1);
    EXPECT_EQ(slots[35], 5);
    for (int p : possession)
        EXPECT_EQ(p, 50);

    // The client stores what a slot carries; a slot beyond 5 is dropped.
    CMPM3State_HalfEnd client(&mgr, 1, 0, 1);
    // Slot 0 with 9 corners in the low byte and 2 penalties in the high byte. The 9 differs from
    // the host's 4 in the same match, so it can only have come from this frame.
    std::vector<uint8_t> f = Frame(kMsgHalfEndType, {{956, 0}, {958, 9 | (2 << 8)}, {960, 0}});
    client.OnReceivedData(0, f.data(), (int)f.size());
    client.UpdateMPMState();
    EXPECT_EQ(tm->GetFigures(0).m_nCorners, 9);
    EXPECT_EQ(tm->GetFigures(0).m_nPenalties, 2);
    f = Frame(kMsgHalfEndType, {{956, 9}, {958, 77}, {960, 77}});
    client.OnReceivedData(0, f.data(), (int)f.size());
    client.UpdateMPMState();
    EXPECT_EQ(tm->GetFigures(0).m_nCorners, 9);
}

TEST_F(MPMatchStatesTest, PlacementFramesIgnoreUnknownPlayerCodesAndShortFrames)
{
    // Kind 4 is a throw-in, given here to side 1; -1 means no foul goes with it.
    CMPM3State_Placement st(&mgr, 1, 4, 1, -1);
    EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_THROW_IN);
    EXPECT_EQ(Status().m_pAwardedTeam, tm->GetTeam(1));
    // The order matters. 200 and 22 name nobody on the pitch (valid codes end at 21), so they must
    // leave the taker set by 13. 255 is different: it is the explicit code for nobody and clears
    // him.
    struct Case {
        int code;
        CPlayer* expect;
    } cases[] = {{13, Player(1, 2)}, {200, Player(1, 2)}, {22, Player(1, 2)}, {255, nullptr}, {4, Player(0, 4)}};
    for (const Case& c : cases) {
        std::vector<uint8_t> f = Frame(kMsgPlacementType, {{952, 1}, {956, c.code | (255 << 8)}});
        st.OnReceivedData(0, f.data(), (int)f.size());
        st.UpdateMPMState();
        EXPECT_EQ(Status().m_pSetPieceTaker, c.expect) << c.code;
    }
    // A frame shorter than its form, or one of another type, is not applied.
    const int applied = st.m_nFramesApplied;
    // Three frames that fail for one reason each: a byte too short, the wrong type in the first
    // byte, and a sender that isn't the host. The huge one has the right type and more than enough
    // bytes, so its sender alone rules it out. The counter must not move.
    std::vector<uint8_t> f = Frame(kMsgPlacementType, {{956, 13}});
    st.OnReceivedData(0, f.data(), (int)f.size() - 1);
    f[0] = kMsgPenaltyType;
    st.OnReceivedData(0, f.data(), (int)f.size());
    std::vector<uint8_t> huge(8000, 0);
    PutU16(huge.data(), 0, kMsgPlacementType);
    st.OnReceivedData(1, huge.data(), (int)huge.size());  // not from the host
    st.UpdateMPMState();
    EXPECT_EQ(st.m_nFramesApplied, applied);
}

TEST_F(MPMatchStatesTest, PlacementArgumentsOutOfRangeChangeNothing)
{
    tm->SetMatchStateForClient(MATCH_STATE_NORMAL, nullptr, 0, 0);
    // Kinds 3 and 21 lie outside the accepted range, and sides 2 and -2 are no teams. The kind 4
    // cases use a valid kind, so the side alone has to stop them.
    for (auto args : {std::vector<int>{3, 0, -1}, {21, 0, -1}, {4, 2, -1}, {4, -2, -1}}) {
        CMPM3State_Placement st(&mgr, 1, args[0], args[1], args[2]);
        EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_NORMAL) << args[0] << " " << args[1];
    }
    // A foul free kick names the fouler; a card's slot word beyond the eleven books nobody.
    CMPM3State_Placement fk(&mgr, 1, 8, 0, EncodeFoulWord(2, 1, 5));
    EXPECT_EQ(Status().m_pFoulOffender, Player(1, 5));
    CMPM3State_Card card(&mgr, 1, 0, 10, 200);
    EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_CARD);
    for (int slot = 0; slot < 11; ++slot)
        EXPECT_EQ(tm->GetTeam(1)->GetYellowCard(slot), 0) << slot;
    // The match is already in the card state, which the mirror won't enter a second time. The
    // booking must happen all the same, so it can't depend on the state change.
    CMPM3State_Card card2(&mgr, 1, 0, 10, 6);
    EXPECT_EQ(tm->GetTeam(1)->GetYellowCard(6), 1);
}

TEST_F(MPMatchStatesTest, ResultCarriesScoreRatingsAndFlags)
{
    tm->GetTeam(0)->m_iGoals = 3;
    tm->GetTeam(1)->m_iGoals = 1;
    CMPM3State_Result hostState(&mgr, 0);
    // On the host the ratings are ready from construction, since it computes them from its own
    // match; the client has to wait for the message.
    EXPECT_EQ(hostState.m_bRatingsReady, 1);
    hostState.m_bMyContinue = 1;
    hostState.UpdateMPMState();
    ASSERT_EQ(mgr.sent.back().size(), (size_t)kMsgResultBytes);
    std::vector<uint8_t> msg = mgr.sent.back();
    // The score again has side 0 in the low byte: 3-1 is 0x0103. Byte 58 repeats the host's own
    // continue flag, the word at 114 says that the ratings are valid, and side 0's ratings start
    // at byte 62.
    EXPECT_EQ(MsgU16(msg.data(), 56), 0x0103);
    EXPECT_EQ(msg[58], 1);
    EXPECT_EQ(MsgU16(msg.data(), 114), 1);
    for (int i = 0; i < kRatingsPerTeam; ++i)
        EXPECT_EQ(msg[62 + i], RatingByte(tm->GetTeam(0)->GetPlyTotalScoreInOneMatch(i))) << i;

    // The client's statistics screen waits until the ratings have arrived.
    tm->GetTeam(0)->m_iGoals = 0;
    tm->GetTeam(1)->m_iGoals = 0;
    CMPM3State_Result client(&mgr, 1);
    EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_BETWEEN_PERIODS);
    EXPECT_FALSE(client.RatingsArrived());
    client.OnReceivedData(0, msg.data(), kMsgResultBytes - 1);
    EXPECT_FALSE(client.RatingsArrived());
    // The ratings count as arrived on receipt, while the score reaches the teams with the next
    // update. Until then the teams still show 0-0.
    client.OnReceivedData(0, msg.data(), kMsgResultBytes);
    EXPECT_TRUE(client.RatingsArrived());
    mgr.sent.clear();
    client.UpdateMPMState();
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 3);
    EXPECT_EQ(tm->GetTeam(1)->m_iGoals, 1);
    EXPECT_EQ(client.RatingOf(0, 0), msg[62]);
    ASSERT_EQ(mgr.sent.size(), 1u);
    // The client answers with a 4-byte confirmation, not with a result message of its own. Its
    // remaining bytes are 0, as this player has neither continued nor asked for a rematch.
    EXPECT_EQ(mgr.sent[0], (std::vector<uint8_t>{22, 0, 0, 0}));

    // The host follows the client's latest confirmation.
    uint8_t confirm[4];
    BuildResultConfirm(1, 1, confirm);
    hostState.OnReceivedData(1, confirm, 4);
    // Needs both flags: the host's own, set by hand above, and the client's from this
    // confirmation. The rematch wish is kept under the sender's peer number.
    EXPECT_TRUE(hostState.BothContinued());
    EXPECT_EQ(hostState.m_Rematch[1], 1);
}

// The client's mirror of the match state.
TEST_F(MPMatchStatesTest, ClientMirrorTakesEachMatchStateOnce)
{
    tm->SetMatchStateForClient(MATCH_STATE_CORNER, tm->GetTeam(1), 5, 6);
    EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_CORNER);
    EXPECT_EQ(Status().m_nCommentEvent, COMMENT_CORNER);
    EXPECT_EQ(Status().m_ePrevPlacementState, -1);
    // Values that entering a state would overwrite. The second call asks for the same state with
    // another team, and it must leave counter, awarded team and commentary alone; otherwise a
    // repeated announcement would restart the corner and its call. A test that wants to enter a
    // state again goes through open play first.
    Status().m_nFramesSinceSetMatchState = 9;
    Status().m_nCommentEvent = -1;
    tm->SetMatchStateForClient(MATCH_STATE_CORNER, tm->GetTeam(0), 0, 0);
    EXPECT_EQ(Status().m_nFramesSinceSetMatchState, 9);
    EXPECT_EQ(Status().m_pAwardedTeam, tm->GetTeam(1));
    EXPECT_EQ(Status().m_nCommentEvent, -1);
}

TEST_F(MPMatchStatesTest, ClientMirrorWaitsForTheNetworkedStateOfItsMatchState)
{
    host.multiplayer = true;
    tm->SetMatchStateForClient(MATCH_STATE_CARD, tm->GetTeam(0), 0, 0);
    // The match is already told of the card, but the manager's networked state lags behind.
    // Several updates run to show that the change stays pending, with m_bClientChanged at 1,
    // however often it is tried.
    host.mpState = 17;  // still open play on the manager
    for (int i = 0; i < 3; ++i)
        tm->UpdatePlacementForClient();
    EXPECT_NE(Status().m_eDriverMatchState, MATCH_STATE_CARD);
    EXPECT_EQ(Status().m_bClientChanged, 1);
    // 16 is the card's networked state. Once it is current, a single update takes the pending
    // change over and clears the flag.
    host.mpState = 16;
    tm->UpdatePlacementForClient();
    EXPECT_EQ(Status().m_eDriverMatchState, MATCH_STATE_CARD);
    EXPECT_EQ(Status().m_bClientChanged, 0);  // the card's whistle phase reacted
    // Not a client (no manager): nothing moves.
    host.multiplayer = false;
    const int frames = Status().m_nClientPhaseFrames;
    tm->UpdatePlacementForClient();
    EXPECT_EQ(Status().m_nClientPhaseFrames, frames);
}

TEST_F(MPMatchStatesTest, ClientThrowInCameraFollowsItsOwnTakerBeyondTheLine)
{
    host.multiplayer = true;
    host.mpState = 12;
    // This phone's own player is side 1, slot 4, the same one who is made the throw-in taker
    // below. The camera follows because the two match.
    host.ownSide = 1;
    host.ownSlot = 4;
    struct Case {
        int z;
        bool follows;
    } cases[] = {{0x15000, false}, {0x15001, true}, {-0x15001, true}};
    for (const Case& c : cases) {
        // The camera belongs to the host object and would keep the previous case's mode, so a case
        // that should not follow could look as if it did. Passing through open play likewise makes
        // the throw-in count as new.
        host.m_camera.ResetCameraModeStack(CAMERAMODE_PLAY);
        tm->SetMatchStateForClient(MATCH_STATE_NORMAL, nullptr, 0, 0);
        tm->SetMatchStateForClient(MATCH_STATE_THROW_IN, tm->GetTeam(1), 0, 0);
        Status().m_pSetPieceTaker = Player(1, 4);
        Player(1, 4)->m_Move.m_vPos = M3DXVector3(1000, 0, c.z);
        Status().m_ePlacementState = PLACEMENT_STATE_PENDING;
        tm->UpdatePlacementForClient();
        EXPECT_EQ(host.m_camera.GetCameraMode() == CAMERAMODE_THROWIN, c.follows) << c.z;
    }
}

TEST_F(MPMatchStatesTest, CardFollowedByAnInjuryStopsTheClientAtTheInjuredPlayer)
{
    CMPM3State_Card st(&mgr, 1, 0, 10, 3);
    EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_CARD);
    EXPECT_EQ(tm->GetTeam(1)->GetYellowCard(3), 1);
    Player(1, 8)->m_Move.m_vPos = M3DXVector3(5000, 0, -7000);
    struct Case {
        int word;
        int expectState;
    } cases[] = {
        {19 + 256 * 200, MATCH_STATE_CARD},  // no such player
        {19 + 256 * 19, MATCH_STATE_INJURY}, // side 1 slot 8
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> f = Frame(kMsgCardType, {{952, 2}, {954, c.word}, {956, 255}});
        st.OnReceivedData(0, f.data(), (int)f.size());
        st.UpdateMPMState();
        EXPECT_EQ(Status().m_eMatchState, c.expectState) << c.word;
    }
    EXPECT_EQ(Status().m_pAwardedTeam, tm->GetTeam(1));
    // The restart point is the injured player's position in the client's own match, set above; the
    // frame built here carries only his code.
    EXPECT_EQ(Status().m_nRestartX, 5000);
    EXPECT_EQ(Status().m_nRestartZ, -7000);
}

// A goal and a kick-off carry the host's current commentary to the client,
// whose phone plays a goal call (4854-4857) unless one plays there already.
TEST_F(MPMatchStatesTest, GoalAndKickOffCarryTheHostsGoalCallToTheClient)
{
    host.multiplayer = true;
    host.mpHost = true;
    host.stream = 4855;
    for (int state : {MATCH_STATE_GOAL, MATCH_STATE_KICK_OFF}) {
        host.entered.clear();
        tm->SetMatchState((MATCH_STATE)state, tm->GetTeam(1), 0, 0);
        ASSERT_FALSE(host.entered.empty()) << state;
        EXPECT_EQ(11, host.entered.back()[0]) << state;
        // The side that restarts is in the high byte and the low byte tells the two states apart:
        // side 1 gives 256 for a goal and 257 for a kick-off. The running stream's number follows
        // as the next argument.
        EXPECT_EQ(256 + (state == MATCH_STATE_KICK_OFF ? 1 : 0), host.entered.back()[1]) << state;
        EXPECT_EQ(4855, host.entered.back()[2]) << state;
    }
    host.mpHost = false;

    struct Case {
        int b, ownStream;
        bool plays;
    };
    // 4853 and 4858 sit just outside the goal calls and stay silent. What already plays matters
    // only if it is a goal call itself: 4000 is replaced, 4855 is left to finish.
    const Case cases[] = {{4854, -1, true}, {4857, 4000, true}, {4856, 4855, false}, {4853, -1, false},
                          {4858, -1, false}, {0, -1, false}};
    for (const Case& c : cases) {
        host.played.clear();
        host.stream = c.ownStream;
        // After the first case the match is already in the goal state, yet 4857 must still be
        // played. The call therefore hangs on the announcement and not on the change of state.
        CMPM3State_MatchKickOff client(&mgr, 1, 256, c.b);
        EXPECT_EQ(c.plays ? std::vector<int>{c.b} : std::vector<int>{}, host.played) << c.b << " " << c.ownStream;
    }
    // The host itself plays nothing more for its own state.
    host.played.clear();
    host.stream = -1;
    CMPM3State_MatchKickOff own(&mgr, 0, 256, 4854);
    EXPECT_TRUE(host.played.empty());
}

TEST_F(MPMatchStatesTest, GoalKickOffFrameCarriesTheScorersGoalToTheClient)
{
    // Host: side 1 restarts after side 0's second goal, scored by player 4711 at 23'.
    tm->GetTeam(0)->m_iGoals = 2;
    // Records are kept per side in goal order, so the second goal is index 1, which is the team's
    // goal count minus 1.
    tm->m_GoalRecords[0][1].m_nScorer = 4711;
    tm->m_GoalRecords[0][1].m_nScorerSide = 0;
    tm->m_GoalRecords[0][1].m_uTime = 23 * 12000 + 500;
    Status().m_pAwardedTeam = tm->GetTeam(1);
    Status().m_eMatchState = MATCH_STATE_GOAL;
    CMPM3State_MatchKickOff hostState(&mgr, 0, 1 * 256, 0);
    hostState.UpdateMPMState();
    std::vector<uint8_t> f = mgr.sent.back();
    ASSERT_EQ(f.size(), (size_t)kSetPieceFrameKickOff);
    // Goals in the high byte, minute in the low one: 2 * 256 + 23 = 535. The 500 units beyond the
    // full minute don't travel, so the client's record below reads exactly 23 * 12000.
    EXPECT_EQ(MsgU16(f.data(), 962), 2 * 256 + 23);

    // Client: a fresh match takes the count and the record.
    SetUp();
    CMPM3State_MatchKickOff client(&mgr, 1, 1 * 256, 0);
    EXPECT_EQ(Status().m_eMatchState, MATCH_STATE_GOAL);
    client.OnReceivedData(0, f.data(), (int)f.size());
    client.UpdateMPMState();
    EXPECT_EQ(tm->GetTeam(0)->m_iGoals, 2);
    EXPECT_EQ(tm->m_GoalRecords[0][1].m_nScorer, 4711);
    EXPECT_EQ(tm->m_GoalRecords[0][1].m_uTime, 23u * 12000u);
    // A scorer side out of range leaves the record alone.
    PutU32(f.data(), 956, (uint32_t)(5u << 23) | (99u << 8) | 255u);
    client.OnReceivedData(0, f.data(), (int)f.size());
    client.UpdateMPMState();
    EXPECT_EQ(tm->m_GoalRecords[0][1].m_nScorer, 4711);
}

TEST_F(MPMatchStatesTest, PlacedBallTravelsAsTheLogicPutItWhileTheRestartWaits)
{
    // Frames carry positions in sixteenths of the logic's scale: 1600, 32, -3200 become 100, 2,
    // -200, the three words checked at 796, 798 and 800.
    ai->GetFootBall()->SetPosition(M3DXVector3(1600, 32, -3200));
    struct Case {
        int type;   // 12 placement, 13 penalty, 14 half end
        int placement;
        bool overridden;
    } cases[] = {{12, PLACEMENT_STATE_PENDING, true}, {13, PLACEMENT_STATE_PENDING, true},
                 {12, PLACEMENT_STATE_WAITING, false}, {14, PLACEMENT_STATE_PENDING, false}};
    for (const Case& c : cases) {
        std::unique_ptr<CMPM3State> st = CreateMatchMPState(&mgr, 0, c.type, 4, 0, -1);
        // Set after the state is created, so that nothing its creation does to the match can
        // change the case. The logic's ball position goes out only for a placement or penalty that
        // is still pending; the placement state itself is at 952 in all four cases.
        Status().m_ePlacementState = c.placement;
        mgr.sent.clear();
        st->UpdateMPMState();
        ASSERT_EQ(mgr.sent.size(), 1u);
        const uint8_t* f = mgr.sent[0].data();
        EXPECT_EQ(MsgS16(f, 796) == 100 && MsgS16(f, 798) == 2 && MsgS16(f, 800) == -200, c.overridden)
            << c.type << " " << c.placement;
        EXPECT_EQ(MsgU16(f, 952), c.placement);
    }
}

TEST_F(MPMatchStatesTest, ShootOutGoalsJoinTheKickingTeamsGoalListWithTheKickingPhonesPlayer)
{
    // A shoot-out frame says which kick it was and how it ended, but not who took it. The client
    // finds the scorer through the player number of the phone on the kicking side, which is why
    // both records need one.
    mgr.GetPlayerRecord(0)->playerNo = 4;
    mgr.GetPlayerRecord(1)->playerNo = 7;
    Status().m_nPeriod = MATCH_PERIOD_SHOOT_OUT;
    // With two goals each, the next entry of either side goes to index 2.
    tm->GetTeam(0)->m_iGoals = 2;
    tm->GetTeam(1)->m_iGoals = 2;
    // The shared database entries are swapped for local ones with known ids; the second id is the
    // one that becomes the scorer. The old pointers are put back at the end, because these records
    // die with the test while the match lives until TearDown.
    _PlayerDataBase records[2] = {};
    records[0].SetIds(5, 1204);
    records[1].SetIds(7, 2301);
    _PlayerDataBase* kept[2] = {Player(0, 4)->m_pDataBase, Player(1, 7)->m_pDataBase};
    Player(0, 4)->m_pDataBase = &records[0];
    Player(1, 7)->m_pDataBase = &records[1];
    CMPM3State_Playing st(&mgr, 1);  // the client, on side 1
    struct Kick {
        int kicksTaken, index, result;
        int side, slot;  // the goal entry expected, side -1 for none
    };
    const Kick kicks[] = {
        {0, 0, 1, 0, 4},    // side 0 kicks: the host's player scores
        {1, 1, 0, -1, -1},  // side 1 misses
        {1, 1, 0, -1, -1},  // the same word again
        {3, 3, 1, 1, 7},    // side 1 scores: this phone's player
        {3, 3, 1, -1, -1},  // repeated: no second entry
    };
    int goals[2] = {2, 2};
    unsigned time = 100;
    for (const Kick& k : kicks) {
        SCOPED_TRACE(std::to_string(k.index) + " " + std::to_string(k.result));
        Status().m_nShootOutKicks = k.kicksTaken;
        _MPM3Struct_PlayingFrame f;
        f.type = kMsgPlayingType;
        // Each frame is 33 ms newer than the last, so a repeated result word arrives in a fresh
        // frame and can't be filtered out by its time.
        f.hostTime = time += 33;
        f.ballHolder = kMPNoPlayer;
        f.receiver = kMPNoPlayer;
        // Kick index in the high byte, result plus one in the low byte: a miss on kick 1 is
        // 0x0101, a goal on kick 3 is 0x0302.
        f.gaugeWord = (uint16_t)((k.index << 8) | (k.result + 1));
        uint8_t buf[kMsgPlayingBytes];
        PackPlayingFrame(f, buf);
        st.OnReceivedData(0, buf, kMsgPlayingBytes);
        st.UpdateMPMState();
        EXPECT_EQ(k.result, Status().m_nShootOutResults[k.index]);
        // The host keeps sending the same word, so the goal may be entered only when the result is
        // new. The running counts in goals catch a second entry as well as a missing one.
        if (k.side >= 0) {
            const TeamGoalInfo& e = tm->m_GoalRecords[k.side][goals[k.side]];
            EXPECT_EQ(CMPM3State_Playing::kShootOutGoalTime, e.m_uTime);
            EXPECT_EQ(Player(k.side, k.slot)->m_pDataBase->PlayerID(), (int16_t)e.m_nScorer);
            EXPECT_EQ(k.side, e.m_nScorerSide);
            ++goals[k.side];
        }
        EXPECT_EQ(goals[0], tm->GetTeam(0)->m_iGoals);
        EXPECT_EQ(goals[1], tm->GetTeam(1)->m_iGoals);
    }
    EXPECT_EQ(1204, tm->m_GoalRecords[0][2].m_nScorer);
    EXPECT_EQ(2301, tm->m_GoalRecords[1][2].m_nScorer);
    Player(0, 4)->m_pDataBase = kept[0];
    Player(1, 7)->m_pDataBase = kept[1];
}

TEST_F(MPMatchStatesTest, KickOffAfterAGoalCarriesTheScorersCelebrationStepToTheClientsCamera)
{
    // Host: side 0 scored, side 1 restarts; side 0's celebration is at step 5.
    Status().m_pAwardedTeam = tm->GetTeam(1);
    Status().m_eMatchState = MATCH_STATE_GOAL;
    // The celebration belongs to side 0, which scored, although side 1 is the awarded team. The
    // cast makes sure that the pool really is the one that holds the step.
    auto* pool = dynamic_cast<CPlacementEmotion*>(tm->GetTeam(0)->GetPool(AI_POOL_EMOTION));
    ASSERT_NE(pool, nullptr);
    pool->m_nCelebrationStep = (GOAL_CELEBRATION_STEP)5;
    CMPM3State_MatchKickOff hostState(&mgr, 0, 1 * 256, 0);
    hostState.UpdateMPMState();
    std::vector<uint8_t> f = mgr.sent.back();
    ASSERT_EQ(f.size(), (size_t)kSetPieceFrameKickOff);
    EXPECT_EQ(MsgU16(f.data(), 966), 5);

    // Client: the camera takes each new step; none (32) and steps the camera
    // tables do not know leave it alone.
    SetUp();
    CMPM3State_MatchKickOff client(&mgr, 1, 1 * 256, 0);
    ASSERT_EQ(Status().m_eMatchState, MATCH_STATE_GOAL);
    struct Case {
        int step, shown;
    };
    // One frame is sent again and again with only the step changed. The camera is part of the host
    // object and keeps its step between cases, so 32, 40 and 0xFFFF must each show the value of
    // the case before.
    for (const Case& c : {Case{5, 5}, Case{32, 5}, Case{7, 7}, Case{40, 7}, Case{0xFFFF, 7}}) {
        SCOPED_TRACE(c.step);
        PutU16(f.data(), 966, c.step);
        client.OnReceivedData(0, f.data(), (int)f.size());
        client.UpdateMPMState();
        EXPECT_EQ(host.m_camera.m_nStep, c.shown);
    }
    EXPECT_EQ(host.m_camera.GetCameraMode(), CAMERAMODE_CELEBRATE);
}

TEST_F(MPMatchStatesTest, PlacementFramesCarryTheFocusPlayerAndTheOwnTakersGauge)
{
    // Host: while the kick is under way the focus player's gauge travels,
    // before that his code.
    CPlayer* taker = Player(1, 7);
    // A local pad stands in for the taker's input, so the gauge can be set directly. The old
    // pointer goes back before SetUp, because the taker is freed together with the old match.
    CInput hostPad(ai->GetInputManager(), 0, 0, 1);
    CInput* kept = taker->m_pInput;
    taker->m_pInput = &hostPad;
    CActionPowerGuage* g = hostPad.GetPowerGuage();
    g->m_Result.power = 57.6f;
    g->m_Result.kind = 0x8002;
    g->m_bCharging = 1;
    CMPM3State_Placement hostState(&mgr, 0, 6, 1, -1);
    Status().m_pBallOwner = taker;
    Status().m_pSetPieceTaker = taker;
    Status().m_ePlacementState = 3;
    hostState.UpdateMPMState();
    // Placement state 3 is the kick under way: the word at 960 is the gauge, with the power cut
    // from 57.6 to 57 in the low byte. One state earlier the same word is the focus player's code,
    // 11 + 7 = 18.
    EXPECT_EQ(MsgU16(mgr.sent.back().data(), 960), 57 | (3 << 8) | 0x4000);
    Status().m_ePlacementState = 2;
    hostState.UpdateMPMState();
    EXPECT_EQ(MsgU16(mgr.sent.back().data(), 960), 18);
    taker->m_pInput = kept;

    // Client on side 1 playing slot 7: its own taker's gauge follows the host.
    SetUp();
    // Must follow SetUp, which sets the number back to 0xFF. Together with side 1 it makes slot 7
    // this phone's own player, and the gauge is taken over for him alone.
    mgr.GetPlayerRecord(1)->playerNo = 7;
    taker = Player(1, 7);
    CInput clientPad(ai->GetInputManager(), 0, 0, 1);
    kept = taker->m_pInput;
    taker->m_pInput = &clientPad;
    g = clientPad.GetPowerGuage();
    CMPM3State_Placement client(&mgr, 1, 6, 1, -1);
    struct Case {
        int placement, takerCode, word960, focus964;
        CPlayer* focus;
        float power;  // the own gauge afterwards
    };
    // The cases build on one another. 20 in the third would name side 1's slot 9, but during the
    // kick it is read as a gauge and then dropped, as the taker isn't this phone's. 99 keeps the
    // null left by 255 before it.
    const Case cases[] = {
        {3, 18, 57 | (3 << 8) | 0x4000, 255, taker, 57.0f},      // own taker: his gauge
        {3, 18, 80 | (1 << 8), 4, Player(0, 4), 80.0f},           // the focus moves on
        {3, 4, 20, 255, Player(0, 4), 80.0f},                     // the other side's taker: no gauge here
        {1, 255, 13, 255, Player(1, 2), 80.0f},                   // before the kick: the code in 960
        {1, 255, 255, 255, nullptr, 80.0f},
        {1, 255, 99, 255, nullptr, 80.0f},                        // an unknown code changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.placement) + " " + std::to_string(c.word960));
        // The focus code at 964 starts at bit 3, hence the shift; 255 there means that no separate
        // focus player is named, and the taker is the focus.
        std::vector<uint8_t> f = Frame(kMsgPlacementType, {{952, c.placement},
                                                           {956, c.takerCode | (255 << 8)},
                                                           {960, c.word960},
                                                           {964, c.focus964 << 3}});
        client.OnReceivedData(0, f.data(), (int)f.size());
        client.UpdateMPMState();
        EXPECT_EQ(Status().m_pBallOwner, c.focus);
        EXPECT_FLOAT_EQ(g->m_Result.power, c.power);
    }
    // Clearing the owner moves him to last owner, so side 1's slot 2 from the fourth case is still
    // there. The gauge's kind likewise stays at 1, from the second case, the last one that reached
    // the pad.
    EXPECT_EQ(Status().m_pLastBallOwner, Player(1, 2));
    EXPECT_EQ(g->m_Result.kind, 1);
    taker->m_pInput = kept;
}

TEST_F(MPMatchStatesTest, PenaltyFramesCarryBothPadGaugesToTheClient)
{
    CInputManager* inputs = ai->GetInputManager();
    ASSERT_NE(inputs, nullptr);
    // Both gauges are read from the input manager, which needs two inputs before either can be
    // fetched.
    inputs->InitializeInput(2);  // this phone's pad and the other phone's
    ASSERT_NE(inputs->GetInput(0), nullptr);
    ASSERT_NE(inputs->GetInput(1), nullptr);
    inputs->GetInput(0)->GetPowerGuage()->m_Result.power = 73.9f;
    inputs->GetInput(1)->GetPowerGuage()->m_Result.power = 0.0f;
    CMPM3State_Penalty hostState(&mgr, 0, 255, -1, MATCH_PERIOD_SECOND_HALF);
    hostState.UpdateMPMState();
    std::vector<uint8_t> f = mgr.sent.back();
    // Each pad's gauge takes one byte, cut to a whole number and shifted by 128: 73.9 gives 73 +
    // 128 = 201 in the low byte, 0 gives 128 in the high byte.
    EXPECT_EQ(MsgU16(f.data(), 962), (73 + 128) | (128 << 8));

    SetUp();
    CMPM3State_Penalty client(&mgr, 1, 255, -1, MATCH_PERIOD_SECOND_HALF);
    // The second word tests both ends of the byte: 0 becomes -128 and 255 becomes 127, so the
    // client must subtract 128 after widening the byte.
    for (int word : {(73 + 128) | (128 << 8), 0 | (255 << 8)}) {
        PutU16(f.data(), 962, word);
        client.OnReceivedData(0, f.data(), (int)f.size());
        client.UpdateMPMState();
        EXPECT_EQ(Status().m_nPenaltyPadGauge[0], (word & 0xFF) - 128);
        EXPECT_EQ(Status().m_nPenaltyPadGauge[1], (word >> 8) - 128);
    }
}

TEST_F(MPMatchStatesTest, ResultCarriesTheHostsShotsToTheClient)
{
    tm->GetFigures(0).m_nShots = 7;
    tm->GetFigures(0).m_nShotsOnTarget = 3;
    tm->GetFigures(1).m_nShots = 2;
    tm->GetFigures(0).m_nCorners = 5;
    // This local state hides the fixture's host object for the rest of the test.
    CMPM3State_Result host(&mgr, 0);
    host.UpdateMPMState();
    const std::vector<uint8_t> msg = mgr.sent.back();

    // The client reads the same match, so the figures are emptied to make sure that what is
    // checked below came out of the message.
    tm->GetFigures(0) = _MatchFigures();
    tm->GetFigures(1) = _MatchFigures();
    CMPM3State_Result client(&mgr, 1);
    // An update before the first message must not apply an empty result; that would overwrite the
    // client's own figures with zeros.
    client.UpdateMPMState();
    EXPECT_EQ(client.m_nResultsApplied, 0);  // nothing from the host yet
    client.OnReceivedData(0, const_cast<uint8_t*>(msg.data()), (int)msg.size());
    client.UpdateMPMState();
    EXPECT_EQ(client.m_nResultsApplied, 1);
    EXPECT_EQ(tm->GetFigures(0).m_nShots, 7);
    EXPECT_EQ(tm->GetFigures(0).m_nShotsOnTarget, 3);
    EXPECT_EQ(tm->GetFigures(1).m_nShots, 2);
    EXPECT_EQ(tm->GetFigures(1).m_nShotsOnTarget, 0);
    EXPECT_EQ(tm->GetFigures(0).m_nCorners, 5);
}

// A red-card count beyond any squad from the other phone is cut to the squad
// size, so counting the next red card cannot overflow.
TEST_F(MPMatchStatesTest, ResultRedCardCountIsBoundedByTheSquad)
{
    // The largest int: adding one more red card to it would overflow, which is undefined for a
    // signed number. The other side's 2 lies within the bound and must pass unchanged.
    tm->GetTeam(0)->m_iRedCardCount = 0x7FFFFFFF;
    tm->GetTeam(1)->m_iRedCardCount = 2;
    CMPM3State_Result host(&mgr, 0);
    host.UpdateMPMState();
    const std::vector<uint8_t> msg = mgr.sent.back();

    tm->GetTeam(0)->m_iRedCardCount = 0;
    tm->GetTeam(1)->m_iRedCardCount = 0;
    CMPM3State_Result client(&mgr, 1);
    client.OnReceivedData(0, const_cast<uint8_t*>(msg.data()), (int)msg.size());
    client.UpdateMPMState();
    EXPECT_EQ(tm->GetTeam(0)->m_iRedCardCount, (int)CTeam::kSquadSize);
    EXPECT_EQ(tm->GetTeam(1)->m_iRedCardCount, 2);
    // The bound applies to the value taken from the message, not to the counting. One more card
    // goes to the squad size plus one, without a second cut.
    tm->GetTeam(0)->SetRedCard(0);
    EXPECT_EQ(tm->GetTeam(0)->m_iRedCardCount, (int)CTeam::kSquadSize + 1);
}
