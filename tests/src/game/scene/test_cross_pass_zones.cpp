// The presenter's cross-pass zones: geometry from the two tuning values,
// who stands in which zone, zone centres, the receiver choice inside a zone
// and the tuning overlay.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DGL.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/VarsManager.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

// Runs the zone code on a full match with 22 players whose positions each test sets by hand. SetUp
// parks everybody outside the zones, enters them in the presenter's table and builds the zones
// from the default tuning values; a test then moves a few players and asks for the lists. Zones
// are computed when built, so a test that changes a tuning value has to build them again. The
// members are destroyed in reverse order, the presenter before the match objects it works on.
class CrossZoneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, presenter);
        for (int t = 0; t < 2; ++t)
            for (int s = 0; s < 11; ++s) {
                CPlayer* p = tm->GetTeam(t)->GetPlayer(s);
                // Everybody far from both boxes unless a test moves him.
                p->m_Move.m_vPos = M3DXVector3(0, 0, -80000 + 1000 * (t * 11 + s));
                // Team 0 takes entries 0 to 10 and team 1 entries 11 to 21. This order decides the
                // order of the players in the zone lists.
                presenter->m_pPlayerTable[t * 11 + s] = p;
            }
        presenter->BuildCrossPassZones();
    }
    // The tuning values are shared by the whole program, so a changed one would carry over into
    // the next test.
    void TearDown() override { VarsManager::resetAllVars(); }
    CPlayer* P(int team, int slot) { return tm->GetTeam(team)->GetPlayer(slot); }
    void Put(int team, int slot, int x, int z) { P(team, slot)->m_Move.m_vPos = M3DXVector3(x, 0, z); }
    const CAnimationManager::s_CrossPassZone& Zone(int side, int k) { return presenter->m_CrossPassZones[side][k]; }

    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
};

TEST_F(CrossZoneTest, DefaultBoundsOfBothSides)
{
    // Four edges bound three bands, and neighbouring zones share an edge. Zone k lies in row k / 3
    // along z and column k % 3 along x: zone 5 is row 1, column 2, so on side 0 it spans x 112980
    // to 131328 and z -11667 to 11667.
    const int rows[4] = {-35003, -11667, 11667, 35003};
    // Side 1 also counts its columns from the smallest x, so its column nearest to x 0 is number
    // 2, while on side 0 it is number 0. The inner edges differ by 2 from an exact mirror image.
    const int cols[2][4] = {{90496, 94634, 112980, 131328}, {-131328, -112982, -94636, -90496}};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 9; ++k) {
            const auto& z = Zone(side, k);
            const int row = k / 3, col = k % 3;
            EXPECT_EQ(cols[side][col], z.m_nMinX) << side << " " << k;
            EXPECT_EQ(cols[side][col + 1], z.m_nMaxX) << side << " " << k;
            EXPECT_EQ(rows[row], z.m_nMinZ) << side << " " << k;
            EXPECT_EQ(rows[row + 1], z.m_nMaxZ) << side << " " << k;
        }
}

TEST_F(CrossZoneTest, TuningValuesMoveTheRowsAndTheInnerColumn)
{
    VarsManager::setVarClamped(123, 100);
    VarsManager::setVarClamped(124, -1000);
    presenter->BuildCrossPassZones();
    // A scale of 100 puts the outer edges at 59328 either way. Three equal rows are then 39552
    // deep, so the last one starts at 59328 - 39552 = 19776.
    EXPECT_EQ(-59328, Zone(0, 0).m_nMinZ);
    EXPECT_EQ(19776, Zone(0, 8).m_nMinZ);
    // A value of -1000 shifts the edge by -25600, or 25.6 per unit, down to 50688. Side 1 moves by
    // the same amount in the opposite direction.
    EXPECT_EQ(76288 - 25600, Zone(0, 3).m_nMinX);
    EXPECT_EQ(-76288 + 25600, Zone(1, 5).m_nMaxX);
}

TEST_F(CrossZoneTest, ZeroScaleLeavesEveryZoneEmpty)
{
    VarsManager::setVarClamped(123, 0);
    presenter->BuildCrossPassZones();
    // Both players stand at z 0, where all the rows have collapsed. Minimum and maximum are equal
    // there, and since the maximum is exclusive, even this spot is in no zone.
    Put(0, 9, 100000, 0);
    Put(1, 4, 100000, 0);
    presenter->FindPlayersInsideCrossPassZone(P(0, 5), false, 0);
    for (int k = 0; k < 9; ++k) {
        EXPECT_TRUE(Zone(0, k).m_OwnPlayers.empty()) << k;
        EXPECT_TRUE(Zone(0, k).m_OtherPlayers.empty()) << k;
    }
}

TEST_F(CrossZoneTest, BoundsBelongToTheZoneWhoseMinimumTheyAre)
{
    // Side 0 row 1: column 0 is 90,496-94,634, column 1 94,634-112,980.
    const struct {
        int x, z, zone;  // -1: in no zone
    } cases[] = {
        {90496, 0, 3}, {94633, 0, 3}, {94634, 0, 4}, {112980, 0, 5},
        {131327, 0, 5}, {131328, 0, -1}, {90495, 0, -1},
        {100000, -11667, 4}, {100000, -11668, 1}, {100000, 11667, 7}, {100000, 35003, -1},
    };
    for (const auto& c : cases) {
        Put(0, 7, c.x, c.z);
        // The same player is moved for each case, so every call has to empty the lists first;
        // otherwise he would still be found in the zone of an earlier case.
        presenter->FindPlayersInsideCrossPassZone(P(0, 5), false, 0);
        for (int k = 0; k < 9; ++k) {
            const auto& own = Zone(0, k).m_OwnPlayers;
            const bool listed = !own.empty() && own.front() == P(0, 7);
            EXPECT_EQ(k == c.zone, listed) << c.x << "," << c.z << " zone " << k;
        }
    }
}

// The mates are placed with slot 9 before slot 2, yet slot 2 is listed first: the order follows
// the player table and not the position or the order of placing.
TEST_F(CrossZoneTest, PasserIsNeverListedAndSidesAreSplitInTableOrder)
{
    Put(0, 5, 100000, 0);   // the passer, inside zone 4
    Put(0, 9, 101000, 100);
    Put(0, 2, 102000, -100);
    Put(1, 3, 100500, 50);
    Put(1, 0, 104000, 0);
    presenter->FindPlayersInsideCrossPassZone(P(0, 5), false, 0);
    const std::vector<CPlayer*> own(Zone(0, 4).m_OwnPlayers.begin(), Zone(0, 4).m_OwnPlayers.end());
    const std::vector<CPlayer*> other(Zone(0, 4).m_OtherPlayers.begin(), Zone(0, 4).m_OtherPlayers.end());
    EXPECT_EQ((std::vector<CPlayer*>{P(0, 2), P(0, 9)}), own);
    EXPECT_EQ((std::vector<CPlayer*>{P(1, 0), P(1, 3)}), other);
    // Asked for team 1 the same players swap lists; the other side's zones
    // are not touched.
    presenter->FindPlayersInsideCrossPassZone(P(0, 5), false, 1);
    EXPECT_EQ(2u, Zone(0, 4).m_OwnPlayers.size());
    EXPECT_EQ(P(1, 0), Zone(0, 4).m_OwnPlayers.front());
    EXPECT_TRUE(Zone(1, 4).m_OwnPlayers.empty());
}

TEST_F(CrossZoneTest, ZoneCentres)
{
    // The centre is the midpoint of the bounds: (90496 + 94634) / 2 = 92565. An index outside 0 to
    // 8 gives a default vector instead of reading past the zones.
    EXPECT_EQ(M3DXVector3(92565, 0, 0), presenter->GetZoneCenter(false, 3));
    EXPECT_EQ(M3DXVector3((-112982 - 94636) >> 1, 0, (11667 + 35003) >> 1), presenter->GetZoneCenter(true, 7));
    EXPECT_EQ(M3DXVector3(), presenter->GetZoneCenter(false, 9));
    EXPECT_EQ(M3DXVector3(), presenter->GetZoneCenter(true, -1));
}

TEST_F(CrossZoneTest, ReceiverIsTheMateWithFewestOpponentsClose)
{
    // This zone is filled by hand and has no bounds. The choice works from the two lists and the
    // players' positions.
    CAnimationManager::s_CrossPassZone zone;
    int count = -5, nearest = -5;
    EXPECT_EQ(nullptr, presenter->SelectCrossPassReceiverInCrossPassZone(&zone, count, nearest));
    // With no mate in the zone the count is left as the caller set it, so the null result has to
    // be checked first.
    EXPECT_EQ(-5, count);

    Put(0, 9, 100000, 0);
    Put(0, 10, 120000, 0);
    Put(1, 2, 100000, 5000);   // close to slot 9
    Put(1, 3, 120000, 20000);  // not close to anybody
    zone.m_OwnPlayers = {P(0, 9), P(0, 10)};
    zone.m_OtherPlayers = {P(1, 2), P(1, 3)};
    EXPECT_EQ(P(0, 10), presenter->SelectCrossPassReceiverInCrossPassZone(&zone, count, nearest));
    EXPECT_EQ(0, count);
    // With no opponent close, the nearest distance keeps this large value; the opponent 20000 away
    // is not reported.
    EXPECT_EQ(253440, nearest);

    // Both marked once: the one whose marker stands farther away.
    Put(1, 3, 120000, 9000);
    // Slot 9 has its marker at 5000 and slot 10 at 9000, so the tie in numbers goes to slot 10.
    // Each marker is more than 20000 from the other mate and counts once.
    EXPECT_EQ(P(0, 10), presenter->SelectCrossPassReceiverInCrossPassZone(&zone, count, nearest));
    EXPECT_EQ(9, count);
    EXPECT_EQ(9000, nearest);
}

TEST_F(CrossZoneTest, MateWithElevenOpponentsCloseIsNeverChosen)
{
    CAnimationManager::s_CrossPassZone zone;
    Put(0, 9, 100000, 0);
    zone.m_OwnPlayers = {P(0, 9)};
    for (int s = 0; s < 11; ++s) {
        // The farthest of these stands about 1414 away, so all eleven count as close. Removing one
        // makes the mate eligible again, with a count of 90 for ten opponents against 9 for one.
        Put(1, s, 100000 + 100 * s, 1000);
        zone.m_OtherPlayers.push_back(P(1, s));
    }
    int count = 0, nearest = 0;
    EXPECT_EQ(nullptr, presenter->SelectCrossPassReceiverInCrossPassZone(&zone, count, nearest));
    zone.m_OtherPlayers.pop_back();
    EXPECT_EQ(P(0, 9), presenter->SelectCrossPassReceiverInCrossPassZone(&zone, count, nearest));
    EXPECT_EQ(90, count);
}

// Installs itself as the drawing backend for its lifetime and puts the previous one back when
// destroyed, so it has to exist before the overlay is drawn.
class OverlayRecorder : public m3dgl::Backend {
public:
    OverlayRecorder() { old = m3dgl::Set(this); }
    ~OverlayRecorder() override { m3dgl::Set(old); }
    void Color4f(float r, float g, float b, float a) override { colours.push_back({r, g, b, a}); }
    void VertexPointer(int, unsigned, int, const void* v) override
    {
        const int32_t* p = static_cast<const int32_t*>(v);
        // Copies four corners of three coordinates each, because the caller's array need not
        // outlive the draw.
        vertices.push_back(std::vector<int32_t>(p, p + 12));
    }
    void DrawElements(unsigned mode, int count, unsigned, const void*) override
    {
        draws.push_back(mode);
        EXPECT_EQ(4, count);
    }
    void Enable(unsigned cap) override { enabled.push_back(cap); }
    struct Colour {
        float r, g, b, a;
    };
    std::vector<Colour> colours;
    std::vector<std::vector<int32_t>> vertices;
    std::vector<unsigned> draws;
    std::vector<unsigned> enabled;
    m3dgl::Backend* old = nullptr;
};

TEST_F(CrossZoneTest, OverlayDrawsOnlyWhileSwitchedOn)
{
    OverlayRecorder rec;
    presenter->DebugCrossZonesDisplay();
    EXPECT_TRUE(rec.draws.empty());

    VarsManager::setVarClamped(117, 1);
    presenter->m_nCrossZone = 4;
    presenter->DebugCrossZonesDisplay();
    // Nine zones on two sides make 18 draws. The mode 0x0005 is a triangle strip, so four corners
    // give one rectangle.
    ASSERT_EQ(18u, rec.draws.size());
    EXPECT_EQ(0x0005u, rec.draws[0]);
    // Zone 0 of side 0 first, red; zone 4 of both sides white.
    EXPECT_FLOAT_EQ(1.0f, rec.colours[0].r);
    EXPECT_FLOAT_EQ(0.0f, rec.colours[0].g);
    EXPECT_FLOAT_EQ(0.5f, rec.colours[0].a);
    // Draws alternate between the sides, so zone k of side s is number 2k + s: zone 4 gives 8 and
    // 9, and the last, 17, is zone 8 of side 1.
    for (int i : {8, 9}) {
        EXPECT_FLOAT_EQ(1.0f, rec.colours[i].r) << i;
        EXPECT_FLOAT_EQ(1.0f, rec.colours[i].g) << i;
        EXPECT_FLOAT_EQ(1.0f, rec.colours[i].b) << i;
    }
    EXPECT_FLOAT_EQ(64.0f / 255.0f, rec.colours[17].b);
    EXPECT_EQ((std::vector<int32_t>{90496, 16, -35003, 90496, 16, -11667, 94634, 16, -35003, 94634, 16, -11667}),
              rec.vertices[0]);
}

}  // namespace
