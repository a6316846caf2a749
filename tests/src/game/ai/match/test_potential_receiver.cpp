// The potential receiver the team manager names each frame: the short-pass
// target in the direction the ball holder's pad points (held, else its last
// direction, else where he faces), and at a kick-off the partner beside the
// taker.
#include <gtest/gtest.h>

#include "src/game/ai/player/PlayerCmd_ShortPass.h"
#include "src/game/ai/player/PlayerTypes.h"
#include "src/game/ai/team/VectorHelper.h"
#include "tests/src/game/ai/match/input/PadTestHost.h"

namespace {

// Ten metres in match units.
const int kTenMetres = 25600;

class PotentialReceiverTest : public PadMatchTest {
protected:
    void SetUp() override
    {
        PadMatchTest::SetUp();
        // Everybody far from the middle; the holder of side 0 in the middle
        // with one team-mate ten metres along direction 0 and one along 4.
        for (int side = 0; side < 2; ++side)
            for (int slot = 0; slot < CTeam::kFieldPlayers; ++slot)
                Place(Player(side, slot), side == 0 ? -120000 : 120000, -80000 + 8000 * slot);
        Place(Holder(), 0, 0);
        AlongZero()->SetPosition(CVectorHelper::Vec3FromDirAndLen(kTenMetres, 0));
        AlongFour()->SetPosition(CVectorHelper::Vec3FromDirAndLen(kTenMetres, 4));
        host.m_pads[0].m_nDirection = -1;
    }
    CPlayer* Holder() { return Player(0, 6); }
    CPlayer* AlongZero() { return Player(0, 7); }
    CPlayer* AlongFour() { return Player(0, 8); }
};

TEST_F(PotentialReceiverTest, FindPassPlayerAimsWhereThePadPointsElseWhereHeFaces)
{
    struct Case {
        const char* what;
        bool pad;
        int facing;
        unsigned held;   // key word held this frame
        int cached;      // the pad's remembered direction, -1 none
        int expectSlot;  // 7 along direction 0, 8 along direction 4
    } cases[] = {
        {"no pad, facing 0", false, 0, 0, -1, 7},
        {"no pad, facing 4", false, 4, 0, -1, 8},
        {"held right beats facing", true, 0, KEY_RIGHT, -1, 8},
        {"held up beats the cache", true, 4, KEY_UP, 4, 7},
        {"cache without a held key", true, 0, 0, 4, 8},
        {"pad with nothing: facing", true, 4, 0, -1, 8},
    };
    for (const Case& c : cases) {
        CPlayer* holder = Holder();
        holder->SetInputHandle(c.pad ? Pad() : nullptr);
        holder->m_Move.m_nDir = (uint16_t)c.facing;
        host.Frame(c.held);
        host.m_pads[0].m_nDirection = c.cached;
        M3DXVector3 point;
        CPlayer* receiver = nullptr;
        // The two integer arguments point elsewhere on purpose: they have no
        // effect.
        const int other = (c.expectSlot == 7) ? 4 : 0;
        ASSERT_TRUE(tm->FindPassPlayer(holder, other, other, SELECTPASSPOINT_SHORTPASS2, &point, &receiver)) << c.what;
        ASSERT_NE(nullptr, receiver) << c.what;
        EXPECT_EQ(c.expectSlot, receiver->m_nSlot) << c.what;
        EXPECT_EQ(receiver->m_Move.m_vPos.x, point.x) << c.what;
        EXPECT_EQ(receiver->m_Move.m_vPos.z, point.z) << c.what;
    }
}

TEST_F(PotentialReceiverTest, FindPassPlayerWithNobodyNearFails)
{
    Place(AlongZero(), -120000, 0);
    Place(AlongFour(), -120000, 8000);
    CPlayer* receiver = AlongZero();
    M3DXVector3 point;
    EXPECT_FALSE(tm->FindPassPlayer(Holder(), 0, 0, SELECTPASSPOINT_SHORTPASS2, &point, &receiver));
    EXPECT_EQ(nullptr, receiver);
    EXPECT_FALSE(tm->FindPassPlayer(nullptr, 0, 0, SELECTPASSPOINT_SHORTPASS2, &point, &receiver));
}

TEST_F(PotentialReceiverTest, SetPotentialPlayerByMatchStateAndHolder)
{
    struct Case {
        const char* what;
        MATCH_STATE state;
        int holderSide, holderSlot;  // the ball owner
        int facing;
        int holderState;  // player state of the holder
        int keptSide, keptSlot;  // the potential receiver before (-1 none)
        int expectSide, expectSlot;  // after (-1 none)
    } cases[] = {
        {"open play, facing 0", MATCH_STATE_NORMAL, 0, 6, 0, PLAYER_STATE_WAIT, -1, -1, 0, 7},
        {"open play, facing 4", MATCH_STATE_NORMAL, 0, 6, 4, PLAYER_STATE_WAIT, -1, -1, 0, 8},
        {"open play, passing keeps the old one", MATCH_STATE_NORMAL, 0, 6, 4, PLAYER_STATE_SHORTPASS, 0, 3, 0, 3},
        {"kick-off of side 0: slot 10", MATCH_STATE_KICK_OFF, 0, 6, 0, PLAYER_STATE_WAIT, -1, -1, 0, 10},
        {"kick-off after a goal, side 1: slot 9", MATCH_STATE_GOAL, 1, 6, 0, PLAYER_STATE_WAIT, -1, -1, 1, 9},
        {"a throw-in names nobody", MATCH_STATE_THROW_IN, 0, 6, 0, PLAYER_STATE_WAIT, 0, 3, -1, -1},
    };
    for (const Case& c : cases) {
        _TeamShareStatus& s = Status();
        s.m_eMatchState = c.state;
        CPlayer* holder = Player(c.holderSide, c.holderSlot);
        holder->m_Move.m_nDir = (uint16_t)c.facing;
        holder->m_Move.m_nState = c.holderState;
        s.m_pBallOwner = holder;
        s.m_pPotentialPlayer = c.keptSide < 0 ? nullptr : Player(c.keptSide, c.keptSlot);
        tm->SetPotentialPlayer();
        CPlayer* expect = c.expectSide < 0 ? nullptr : Player(c.expectSide, c.expectSlot);
        EXPECT_EQ(expect, s.m_pPotentialPlayer) << c.what;
        holder->m_Move.m_nState = PLAYER_STATE_WAIT;
    }
}

}  // namespace
