// Loading and release of a match's scene assets: the step counter, the
// file names asked for (ball by word and weather), the prepared display
// lists, the goal-net preparation, the clip clean-up through a frame, and
// missing files.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DXAnimation.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KineticGoal.h"
#include "src/system/VarsManager.h"
#include "tests/engine/m3d/M3DTestUtil.h"
#include "tests/src/game/scene/PresenterTestUtil.h"

namespace {

using presentertest::RecordingHost;
using presentertest::RecordingLoader;

// Clip source that makes an empty set for every name.
class FakeClips : public IAnimationClipSource {
public:
    std::vector<std::string> deleted;
    // Every request succeeds with a new set, which lives until DeleteClip gets it back, so what
    // IsLoaded reports in a test depends on the library's own bookkeeping and not on files.
    CM3DXAnimationSet* LoadClip(const char* name) override { return new CM3DXAnimationSet(name); }
    void MapClip(CM3DXAnimationSet*, int) override {}
    void DeleteClip(CM3DXAnimationSet* set) override
    {
        // The name is copied into the list before the delete, because it is read from the set that
        // is about to go.
        deleted.push_back(set->GetName());
        delete set;
    }
};

// A match whose presenter reports to a recording host and asks a recording loader for its files,
// so a test can look at the names requested and at the state that loading leaves behind.
class AssetLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        presentertest::MakeMatch(ball, device, tm, presenter);
        // Host and loader are in place before the four initialising steps, so the recorders are
        // there from the first of them on.
        presenter->SetHost(&host);
        presenter->SetAssetLoader(&loader);
        presenter->Initialize(&device3D, 0);
        presenter->Initialize2(&device3D);
        presenter->Initialize3(&device3D);
        presenter->Initialize4(&device3D);
    }
    void TearDown() override
    {
        // The presenter has to go first. It holds pointers to host and loader, which are declared
        // after it and would otherwise be destroyed before it.
        presenter.reset();
        // Variables are shared by the whole process, so they are put back for the next test.
        VarsManager::resetAllVars();
    }
    void LoadAll()
    {
        // Each call does one step and returns non-zero until loading is finished, so the loop ends
        // on the first 0, which is the eighth call after a release.
        while (presenter->LoadMeshAndTexture(nullptr) != 0) {
        }
    }

    // Declared first and therefore destroyed last: the recorder outlives the device and the
    // presenter declared below it.
    m3dtest::RecordingGL gl;
    CM3DDevice2 device3D{nullptr};
    CFootBall ball;
    std::unique_ptr<CDevice> device;
    std::unique_ptr<CTeamManager> tm;
    std::unique_ptr<CAnimationManager> presenter;
    RecordingHost host;
    RecordingLoader loader;
};

TEST_F(AssetLoadingTest, SevenStepsReportNotFinishedThenZeroForever)
{
    // The result is E_FAIL, but here it means "call again" and not an error. The cast makes the
    // unsigned literal comparable with the int result.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(presenter->LoadMeshAndTexture(nullptr), (int)0x80004005u) << i;
    for (int i = 0; i < 5; ++i) {
        // Set to 3 in each round, so that the -1 found afterwards must come from this very call
        // and not from an earlier one.
        presenter->m_nHalfReplayIndex = 3;
        EXPECT_EQ(presenter->LoadMeshAndTexture(nullptr), 0);
        EXPECT_EQ(presenter->m_nHalfReplayIndex, -1);
    }
    // Releasing also puts the step counter back to 0; without that a second load would report
    // finished at once and ask for nothing.
    presenter->ReleaseMeshAndTex();
    EXPECT_EQ(presenter->m_nLoadStep, 0);
    EXPECT_EQ(presenter->LoadMeshAndTexture(nullptr), (int)0x80004005u);
}

// Only the requests are checked. A name counts as seen even though this loader leaves the assets
// themselves absent.
TEST_F(AssetLoadingTest, BodiesAndPropsAreAskedForByName)
{
    LoadAll();
    for (const char* name : {"model_low_re.smesh", "Player4.smesh", "model_low_as_re.smesh",
                             "refee_line_high_mesh.smesh", "Player0.smesh", "GK_mesh_1030_New.smesh",
                             "Player4_F_New.smesh", "hair_2.mesh", "camera_big.mesh", "PShadow2.gtx",
                             "BallShadow.gtx", "x.gtx", "CornerFlag_0.anim", "CornerFlag_1.mesh",
                             "CornerFlag_0.smesh", "trace.anim", "trace.smesh", "ta_trace.gtx", "PlayerID1.gtx",
                             "PlayerDirArrow.gtx", "FlashLight_128.gtx"})
        EXPECT_TRUE(loader.Saw(name)) << name;
}

TEST_F(AssetLoadingTest, BallByWordAndWeather)
{
    // The low six bits of the word pick the ball, and the texture number is one higher than the
    // mesh number: 0x41 AND 0x3F is 1, giving texture 02 and mesh 01. The low or high mesh does
    // not follow from the ball alone, since ball 0 comes as low for 0x3F and as high for 0x11.
    struct Case {
        int word;
        int weather;
        const char* texture;
        const char* mesh;
    } cases[] = {
        {0x41, 2, "pvr\\football_17_iphone.pvr", "ball_16_low.mesh"},  // snow ball
        {0x41, 0, "pvr\\football_02_iphone.pvr", "ball_01_low.mesh"},  // fine: word AND 0x3F
        {0x05, 2, "pvr\\football_06_iphone.pvr", "ball_05_high.mesh"}, // snow without bit 0x40
        {0x3F, 0, "pvr\\football_01_iphone.pvr", "ball_00_low.mesh"},  // no mesh for 63: ball 0
        {0x11, 0, "pvr\\football_01_iphone.pvr", "ball_00_high.mesh"}, // 17: ball 0
    };
    for (const Case& k : cases) {
        // Both resets are needed for each case. Old names would satisfy Saw, as the last two cases
        // share a texture, and without the release the step counter would still stand at its end.
        loader.names.clear();
        presenter->ReleaseMeshAndTex();
        // Word and weather are written before LoadAll, because the file names are chosen while
        // loading.
        device->GetMatchInfo()->m_nBallType = (int16_t)k.word;
        device->GetMatchInfo()->m_nWeather = k.weather;
        LoadAll();
        EXPECT_TRUE(loader.Saw(k.texture)) << k.word << " " << k.weather;
        EXPECT_TRUE(loader.Saw(k.mesh)) << k.word << " " << k.weather;
    }
}

TEST_F(AssetLoadingTest, PreparedListsHaveTheirQuads)
{
    LoadAll();
    ASSERT_NE(presenter->m_pShadowBatchList, nullptr);
    // Four vertices for each quad, so 272 quads make 1,088 vertices.
    EXPECT_EQ(presenter->m_pShadowBatchList->m_nVertexCount, 272 * 4);
    EXPECT_EQ(presenter->m_pShadowBatchList->m_nVertexFormat, 0x102u);
    ASSERT_NE(presenter->m_pPlayerShadowList, nullptr);
    EXPECT_EQ(presenter->m_pPlayerShadowList->m_nVertexCount, 4);
    ASSERT_NE(presenter->m_pOffsidePlayerLineList, nullptr);
    EXPECT_EQ(presenter->m_pOffsidePlayerLineList->m_nVertexFormat, 0x42u);
    for (auto* list : {presenter->m_pBallShadowList.get(), presenter->m_pBallTargetList.get(),
                       presenter->m_pOffsideLineList.get(), presenter->m_pSlideTraceList.get(),
                       presenter->m_pPlayerMarkerList.get(), presenter->m_pDirArrowList.get(),
                       presenter->m_pFlashLightList.get()})
        EXPECT_NE(list, nullptr);
    // The test fixes only the range of the start values, with 30 and 60 both allowed.
    for (uint8_t s : presenter->m_FlashLightState) {
        EXPECT_GE(s, 30);
        EXPECT_LE(s, 60);
    }
}

TEST_F(AssetLoadingTest, NetsAreSetMovingAndReferencePointsPlaced)
{
    LoadAll();
    // The nets exist even with this loader, which leaves the player meshes null; after loading
    // they are active and already ask for an update.
    for (CKineticGoal* net : presenter->m_pGoalNet) {
        ASSERT_NE(net, nullptr);
        EXPECT_EQ(net->m_bActive, 1);
        EXPECT_TRUE(net->NeedUpdate());
    }
    // Points 0 and 3 lie at opposite ends of the pitch, so both x and z change sign between them.
    EXPECT_EQ(presenter->m_GoalRefPoints[0].x, 8000);
    EXPECT_EQ(presenter->m_GoalRefPoints[0].y, 640);
    EXPECT_EQ(presenter->m_GoalRefPoints[0].z, -640);
    EXPECT_EQ(presenter->m_GoalRefPoints[3].x, -8000);
    EXPECT_EQ(presenter->m_GoalRefPoints[3].z, 640);
}

TEST_F(AssetLoadingTest, MissingFilesLeaveAssetsAbsentAndTheFrameDraws)
{
    LoadAll();
    for (int i = 0; i < CAnimationManager::kPlayerMeshSlots; ++i)
        EXPECT_EQ(presenter->m_pPlayerMesh[i], nullptr) << i;
    EXPECT_EQ(presenter->m_pBallTexture, nullptr);
    EXPECT_EQ(presenter->m_pShadowTexture, nullptr);
    EXPECT_EQ(presenter->m_pCornerFlagSet, nullptr);
    EXPECT_EQ(presenter->m_nCornerFlagPeriod, 0);
    // Both draw paths must cope with null meshes and textures; the test passes if they return.
    presenter->RenderAll(1);
    presenter->RenderReplayAll();
    presenter->ReleaseMeshAndTex();
    // The second call finds everything already released, so releasing must be repeatable.
    presenter->ReleaseMeshAndTex();
}

TEST_F(AssetLoadingTest, CleanUpDropsUnplayedOnDemandClipsButNeverTheAskBallClip)
{
    FakeClips clips;
    CPlayerAnimationLibrary* library = presenter->GetAnimationLibrary();
    library->Initialize(&clips);
    // Clip 144 is there straight after Initialize, before anything has asked for it, while 200 and
    // 201 are requested by the two calls below.
    ASSERT_TRUE(library->IsLoaded(144));
    library->GetAnimationSetInfo(200);
    library->GetAnimationSetInfo(201);
    ASSERT_TRUE(library->IsLoaded(200));
    // One table player plays 201.
    presenter->GetTablePlayer(5)->m_Action.m_nAction = 201;
    host.clock = 1000;  // not a clean-up second
    presenter->RenderAll(1);
    EXPECT_TRUE(library->IsLoaded(200));
    // The clean-up depends on the host's clock: the same call that left clip 200 alone at 1000
    // drops it at 6000, while 201 stays because a table player is on it.
    host.clock = 6000;
    presenter->RenderAll(1);
    EXPECT_FALSE(library->IsLoaded(200));
    EXPECT_TRUE(library->IsLoaded(201));
    EXPECT_TRUE(library->IsLoaded(144));
    // The clock still stands at 6000, so the next frame cleans up again, and 201 goes now that
    // nobody plays it.
    presenter->GetTablePlayer(5)->m_Action.m_nAction = 0;
    presenter->RenderAll(1);
    EXPECT_FALSE(library->IsLoaded(201));
    EXPECT_TRUE(library->IsLoaded(144));
    // The library gives its sets back through the local clip source, so this has to happen before
    // that source goes out of scope at the end of the test.
    library->Release();
}

}  // namespace
