// Fouls: the card decision, the booking, the restart on a quick and on a
// referee-decision device, the reactions of a tackled player and the end of
// a pull-and-resist struggle through the Foul command.
#include <algorithm>
#include <set>

#include "ContactFixture.h"

namespace {

// Puts a fouler from team 0 and a victim from team 1 side by side at the ball, in the conditions
// under which DoFoul acts. The tables change one condition per row and then read the result back
// from the device's match info, the shared match status and the team's card records.
class FoulTest : public ContactTest {
protected:
    // The table tests call this again for each row, so it has to put back whatever a row can
    // change and the next row reads.
    void SetUp() override
    {
        ContactTest::SetUp();
        // A training match makes DoFoul do nothing, so the type is set explicitly.
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        device->GetMatchInfo()->m_bStoppageScenes = 1;
        // With this flag at 1 a foul goes to the referee-decision scene; the quick-device rows set
        // it to 0 after SetUp.
        host.m_flags.highQualityDevice = 1;
        fouler = P(0, 5);
        victim = P(1, 7);
        fouler->SetAvailable(1);
        victim->SetAvailable(1);
        fouler->m_pAbility = abilityA;
        victim->m_pAbility = abilityB;
        BallAt(M3DXVector3(0, 0, 0));
        Stand(fouler, 0, 0, 4);
        Stand(victim, 600, 0, 12);
        // DoFoul ignores a victim who is not in the foul state, so he is put there before any foul
        // is given.
        victim->m_Move.m_nState = PLAYER_STATE_FOUL;
        fouler->m_Move.m_nState = PLAYER_STATE_WAIT;
        // The mark is static and outlives the fixture's objects. Left alone, one row's fouler
        // would show up in the next row's check.
        CPlayer::pFoulPlayer = nullptr;
    }
    // x of a point inside team t's own penalty area.
    int OwnAreaX(CTeam* t) const { return t->m_bSide ? -128000 : 128000; }
    // A cue can carry several slots; it counts as played when its kind matches and the wanted slot
    // is among them.
    bool Played(char kind, int slot) const
    {
        return std::any_of(host.cues.begin(), host.cues.end(), [&](const RecordingMatchHost::Cue& c) {
            return c.kind == kind && std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end();
        });
    }
    // Gives the kind of foul, not the card itself: 1 stands for a foul that could have brought a
    // card but brought none, as with the keeper rows.
    int Card() const { return device->GetMatchInfo()->m_nLastFoulCard; }

    CPlayer* fouler = nullptr;
    CPlayer* victim = nullptr;
    // The players hold pointers to these two arrays, so a test that writes a byte here changes the
    // player's ability at once, without another SetUp.
    uint8_t abilityA[23] = {};
    uint8_t abilityB[23] = {};
};

TEST_F(FoulTest, CardDecisions)
{
    enum { None = 0, Yellow = 1, Red = 2 };
    const struct {
        const char* what;
        int slot;           // fouler's slot
        FOUL_TYPE type;
        bool booked;        // already has a yellow card
        // Decides two pairs of rows: a booked player's standing tackle gives 1 outside and 3
        // inside, and the area-only foul gives 1 outside and 2 inside.
        bool inArea;        // fouler inside his own penalty area
        int state;          // fouler's state
        int kind;           // the device's foul kind afterwards
        int card;
    } cases[] = {
        {"keeper, card-worthy", 0, FOUL_TYPE_YELLOW, false, false, PLAYER_STATE_WAIT, 1, None},
        {"keeper, red", 0, FOUL_TYPE_RED, false, true, PLAYER_STATE_WAIT, 1, None},
        {"first card-worthy foul", 5, FOUL_TYPE_YELLOW, false, false, PLAYER_STATE_WAIT, 2, Yellow},
        {"second card-worthy foul", 5, FOUL_TYPE_YELLOW, true, false, PLAYER_STATE_SLIDETACKLE, 3, Red},
        {"second, standing tackle outside", 5, FOUL_TYPE_YELLOW, true, false, PLAYER_STATE_TACKLE, 1, None},
        {"second, standing tackle inside", 5, FOUL_TYPE_YELLOW, true, true, PLAYER_STATE_TACKLE, 3, Red},
        {"area-only foul outside", 5, FOUL_TYPE_CARD_IN_AREA, false, false, PLAYER_STATE_WAIT, 1, None},
        {"area-only foul inside", 5, FOUL_TYPE_CARD_IN_AREA, false, true, PLAYER_STATE_WAIT, 2, Yellow},
        {"ordinary foul", 5, FOUL_TYPE_ORDINARY, false, false, PLAYER_STATE_WAIT, 0, None},
        {"straight red", 5, FOUL_TYPE_RED, false, false, PLAYER_STATE_WAIT, 3, Red},
    };
    for (const auto& c : cases) {
        // Without a fresh start, the cards and the foul count of the previous row would carry over
        // and break the exact counts below.
        SetUp();
        fouler = P(0, c.slot);
        fouler->SetAvailable(1);
        fouler->m_Move.m_nState = c.state;
        const int x = c.inArea ? OwnAreaX(t0) : 0;
        Stand(fouler, x, 0, 4);
        Stand(victim, x + 600, 0, 12);
        // Checks the staging before the foul: if the chosen x did not match the row's inArea, the
        // card result would say nothing about the rule.
        ASSERT_EQ(c.inArea, fouler->IsInForbiddenZone(1)) << c.what;
        if (c.booked)
            t0->SetYellowCard(c.slot);
        // Read after the booking, so the check below measures only what this foul adds. A second
        // card-worthy foul adds a red and leaves the yellow count as it was.
        const int yellows = t0->GetYellowCard(c.slot);
        // An impossible value, so that the ordinary foul's expected 0 proves DoFoul wrote the
        // field.
        device->GetMatchInfo()->m_nLastFoulCard = -1;

        fouler->DoFoul(c.type, victim);

        EXPECT_EQ(c.kind, Card()) << c.what;
        EXPECT_EQ(yellows + (c.card == Yellow ? 1 : 0), t0->GetYellowCard(c.slot)) << c.what;
        EXPECT_EQ(c.card == Red ? 1 : 0, t0->GetRedCard(c.slot)) << c.what;
        // The card player is set even in rows that end without a card, so it cannot be read as
        // proof of a booking.
        EXPECT_EQ(c.slot, t0->m_iCardPlayer) << c.what;
        EXPECT_EQ(fouler, share->m_pFoulOffender) << c.what;
        EXPECT_EQ(victim, share->m_pFouledPlayer) << c.what;
        EXPECT_EQ(1, t0->m_iFoulCount) << c.what;
    }
}

// Each row breaks one condition of DoFoul and keeps the other two, so a failure points at the
// condition that was lost.
TEST_F(FoulTest, NothingOutsideANormalMatchInOpenPlay)
{
    const struct {
        const char* what;
        int aiType, matchState, victimState;
    } cases[] = {
        {"training match", AI_TYPE_TRAINING_MATCH, MATCH_STATE_NORMAL, PLAYER_STATE_FOUL},
        {"set piece", AI_TYPE_NORMAL, MATCH_STATE_CORNER, PLAYER_STATE_FOUL},
        {"victim not reacting", AI_TYPE_NORMAL, MATCH_STATE_NORMAL, PLAYER_STATE_WAIT},
    };
    for (const auto& c : cases) {
        SetUp();
        device->GetMatchInfo()->m_nAIType = c.aiType;
        share->m_eMatchState = c.matchState;
        victim->m_Move.m_nState = c.victimState;
        fouler->DoFoul(FOUL_TYPE_YELLOW, victim);
        EXPECT_EQ(nullptr, share->m_pFouledPlayer) << c.what;
        EXPECT_EQ(0, t0->GetYellowCard(5)) << c.what;
        EXPECT_EQ(0, t0->m_iFoulCount) << c.what;
        // The match state must stay what the row set, so a foul during a corner does not replace
        // the corner with a free kick.
        EXPECT_EQ(c.matchState, share->m_eMatchState) << c.what;
    }
    // A team-mate: only the victim is recorded.
    SetUp();
    // Put in the foul state like a real victim, so that being on the fouler's own team is the only
    // thing that stops the foul.
    CPlayer* mate = P(0, 6);
    mate->m_Move.m_nState = PLAYER_STATE_FOUL;
    fouler->DoFoul(FOUL_TYPE_YELLOW, mate);
    EXPECT_EQ(mate, share->m_pFouledPlayer);
    EXPECT_EQ(nullptr, share->m_pFoulOffender);
    EXPECT_EQ(0, t0->GetYellowCard(5));
    EXPECT_EQ(MATCH_STATE_NORMAL, share->m_eMatchState);
    // No victim at all.
    fouler->DoFoul(FOUL_TYPE_YELLOW, nullptr);
    EXPECT_EQ(MATCH_STATE_NORMAL, share->m_eMatchState);
}

TEST_F(FoulTest, QuickDeviceWhistlesAFreeKickAtOnce)
{
    // Switching the flag off skips the decision scene, so the free kick and the whistle come from
    // the DoFoul call itself.
    host.m_flags.highQualityDevice = 0;
    fouler->DoFoul(FOUL_TYPE_ORDINARY, victim);
    EXPECT_EQ(MATCH_STATE_FOUL_FREE_KICK, share->m_eMatchState);
    EXPECT_EQ(t1, share->m_pAwardedTeam);
    EXPECT_TRUE(Played('e', 25));
    // Without a card the last-fouler mark is not written.
    EXPECT_EQ(nullptr, CPlayer::pFoulPlayer);
}

// A quick device restarts at once, except for a penalty without a card, which still goes through
// the decision scene. The decision scene carries the real restart in its next state: 8 free kick,
// 9 penalty, 11 card, 12 injury.
TEST_F(FoulTest, RestartsByDeviceAreaCardAndInjury)
{
    const struct {
        const char* what;
        bool quick;
        bool inArea;
        FOUL_TYPE type;
        bool injured;
        int state;       // match state afterwards
        int next;        // pending decision's next state (when state is 18)
        bool whistle;    // the whistle blown here (the decision scene blows its own)
        bool foulPlayer; // the last-fouler mark written
    } cases[] = {
        {"decision scene, free kick", false, false, FOUL_TYPE_ORDINARY, false, 18, 8, false, false},
        {"quick, penalty without card", true, true, FOUL_TYPE_ORDINARY, false, 18, 9, false, false},
        {"decision scene, penalty", false, true, FOUL_TYPE_ORDINARY, false, 18, 9, false, false},
        {"quick, card outside", true, false, FOUL_TYPE_YELLOW, false, 8, 0, true, true},
        {"quick, card inside", true, true, FOUL_TYPE_YELLOW, false, 9, 0, true, true},
        {"decision scene, card", false, false, FOUL_TYPE_YELLOW, false, 18, 11, false, false},
        {"quick, injury outside", true, false, FOUL_TYPE_ORDINARY, true, 8, 0, true, true},
        {"decision scene, injury", false, false, FOUL_TYPE_ORDINARY, true, 18, 12, false, false},
    };
    for (const auto& c : cases) {
        SetUp();
        host.m_flags.highQualityDevice = c.quick ? 0 : 1;
        const int x = c.inArea ? OwnAreaX(t0) : 0;
        Stand(fouler, x, 0, 4);
        // The victim's z of 300 differs from the fouler's 0, so the spot check below can tell
        // whose position was stored.
        Stand(victim, x + 600, 300, 12);
        victim->m_bInjured = c.injured ? 1 : 0;
        fouler->DoFoul(c.type, victim);
        EXPECT_EQ(c.state, share->m_eMatchState) << c.what;
        if (c.state == MATCH_STATE_DECISION) {
            EXPECT_EQ(c.next, tm->m_PendingDecision.m_eNextState) << c.what;
            EXPECT_EQ(t1, tm->m_PendingDecision.m_pTeam) << c.what;
            // A penalty has a fixed spot, so its decision holds -1 for both coordinates. Other
            // decisions hold the victim's place, here x 600 and z 300.
            const int px = c.next == MATCH_STATE_PENALTY ? -1 : x + 600;
            const int pz = c.next == MATCH_STATE_PENALTY ? -1 : 300;
            EXPECT_EQ(px, tm->m_PendingDecision.m_nX) << c.what;
            EXPECT_EQ(pz, tm->m_PendingDecision.m_nZ) << c.what;
        }
        // Only rows that expect the whistle are checked; a false makes no claim about the sounds
        // played.
        if (c.whistle) {
            EXPECT_TRUE(Played('e', 25)) << c.what;
        }
        // The mark needs both an immediate restart and a card or an injury, so the decision-scene
        // rows leave it null even with a card.
        EXPECT_EQ(c.foulPlayer ? fouler : nullptr, CPlayer::pFoulPlayer) << c.what;
        EXPECT_EQ(c.injured ? 1 : 0, t1->GetInjury(7)) << c.what;
    }
}

TEST_F(FoulTest, KeepersFoulClosesWithItsOwnPhrase)
{
    CPlayer* keeper = P(0, 0);
    keeper->SetAvailable(1);
    Stand(keeper, 0, 0, 4);
    keeper->DoFoul(FOUL_TYPE_ORDINARY, victim);
    EXPECT_TRUE(Played('s', 4844));
    EXPECT_EQ(0, t0->GetYellowCard(0));
}

TEST_F(FoulTest, TackleReactionOfAPlayerNotFasterThanHisRunIsAlwaysThree)
{
    victim->m_Move.m_nSpeedRun = 250;
    // The reaction may depend on a random roll, so many fixed seeds are tried; being fixed, they
    // make every run repeat the same rolls.
    for (int seed = 1; seed <= 50; ++seed) {
        Math::SeedRandom(seed);
        victim->m_Move.m_nSpeed = 250;
        // Top balance would favour reaction 2, yet at 250 against a run speed of 250 the answer
        // stays 3: equal speed does not count as faster.
        abilityB[3] = abilityB[4] = 99;
        EXPECT_EQ(3, victim->GetTackleReaction());
    }
    // Faster: 2 when the balance roll holds, else 1; with no balance never 2.
    std::set<int> seen;
    victim->m_Move.m_nSpeed = 300;
    for (int seed = 1; seed <= 200; ++seed) {
        Math::SeedRandom(seed);
        seen.insert(victim->GetTackleReaction());
    }
    // Both answers must turn up within the 200 seeds; a roll stuck on one side would fail here.
    EXPECT_EQ((std::set<int>{1, 2}), seen);
    abilityB[3] = abilityB[4] = 0;
    for (int seed = 1; seed <= 50; ++seed) {
        Math::SeedRandom(seed);
        EXPECT_EQ(1, victim->GetTackleReaction());
    }
}

TEST_F(FoulTest, SlideTackleReactions)
{
    const struct {
        const char* what;
        int speed;
        // The slide reaction is tested with byte 1 as well as the two balance bytes. At 0, even a
        // head-on slide leaves only reaction 1.
        int ability;     // bytes 1, 3 and 4
        // Directions are sixteenths of a circle: 8 is four steps from 12, a quarter turn, so the
        // slide comes from the side, while 12 is head-on.
        int dir;         // direction the slide comes from (victim faces 12)
        std::set<int> allowed;
    } cases[] = {
        {"slow, from the side", 200, 80, 8, {3}},
        {"slow, head-on", 200, 80, 12, {3, 5}},
        {"fast, no balance", 300, 0, 12, {1}},
        {"fast, from the side", 300, 99, 8, {1, 2}},
        {"fast, head-on", 300, 99, 12, {1, 2, 5}},
    };
    victim->m_Move.m_nSpeedRun = 250;
    for (const auto& c : cases) {
        victim->m_Move.m_nSpeed = c.speed;
        abilityB[1] = abilityB[3] = abilityB[4] = (uint8_t)c.ability;
        std::set<int> seen;
        for (int seed = 1; seed <= 300; ++seed) {
            Math::SeedRandom(seed);
            seen.insert(victim->GetSlideTackleReaction(c.dir));
        }
        // Compares whole sets, so it fails on a reaction outside the list and also on a listed one
        // that none of the 300 seeds produced.
        EXPECT_EQ(c.allowed, seen) << c.what;
    }
}

TEST_F(FoulTest, PullAndResistEndGivesTheFoulCommand)
{
    share->m_pBallOwner = victim;
    victim->m_Move.m_nState = PLAYER_STATE_RUNTO;
    victim->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // Any value other than 0 would do; it lets the check below see that ending the struggle clears
    // it.
    victim->m_Move.m_fPullResist = 12.0f;
    // Decided by a player far from the ball: a knock-off becomes a stagger.
    fouler->m_Move.m_nBallDist = 4001;
    fouler->DoLoseBallOrStaggerByPullAndResist(victim, fouler, 7);
    EXPECT_EQ(PLAYER_COMMAND_FOUL, victim->m_Move.m_nCommand);
    // Reaction 7 was asked for and 9 stored, because the deciding player stood at 4001.
    EXPECT_EQ(9, victim->m_CmdFoul.m_FoulParam.m_nReaction);
    EXPECT_EQ(fouler, victim->m_CmdFoul.m_FoulParam.m_pOther);
    EXPECT_EQ(0, victim->m_CmdFoul.m_FoulParam.m_bSlide);
    EXPECT_EQ(0.0f, victim->m_Move.m_fPullResist);
    EXPECT_NE(victim, share->m_pBallOwner);  // the owner lost the ball first
    // A second one while he is in the Foul command changes nothing.
    fouler->DoLoseBallOrStaggerByPullAndResist(victim, P(1, 3), 8);
    EXPECT_EQ(fouler, victim->m_CmdFoul.m_FoulParam.m_pOther);
    EXPECT_EQ(9, victim->m_CmdFoul.m_FoulParam.m_nReaction);
    // Near the ball the knock-off stays.
    CPlayer* other = P(1, 8);
    other->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
    // Exactly 4000 still counts as near, so the requested reaction 6 is kept below.
    fouler->m_Move.m_nBallDist = 4000;
    fouler->DoLoseBallOrStaggerByPullAndResist(other, fouler, 6);
    EXPECT_EQ(6, other->m_CmdFoul.m_FoulParam.m_nReaction);
}

}  // namespace
