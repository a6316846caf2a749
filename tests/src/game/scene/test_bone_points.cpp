// Bone points worked out along a bone's chain (CM3DXBonePoints and the clip
// library's PosedBonePoint) against posing the whole body (the clip's
// SetTime, then the body's frame update): the same numbers for every clip
// of the sample data, at key times, between keys and beyond both ends, for
// every patch bone and several body sizes; kept answers stay right when
// clips share a table slot, when a frame no clip animates moves, and when an
// on-demand clip is dropped and loaded again; and a clip that leaves an
// animated frame out makes every answer come from posing the body.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXBonePoints.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"

namespace {

// The runner's clip set: the library's player and referee clips on one
// controller, bound to the first player body.
class BonePointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* dir = std::getenv("TOLVANE_DATA_DIR");
        struct stat st;
        if (!dir || stat((std::string(dir) + "/res.pak").c_str(), &st) != 0)
            GTEST_SKIP() << "no sample data";
        InitPathRoots();
        ASSERT_EQ(m_res.Open("res.pak"), 1);
        m_mgr.AddResFile(&m_res, 1);
        SetGameResourceManager(&m_mgr);
        m_library.Initialize(&m_source);
        m_library.InitializeReferee(&m_source);
        ASSERT_GE(m_body.Load("Player0.smesh", nullptr, nullptr, 0), 0);
        m_body.SetupAnimationControllers(&m_controller);
        m_source.SetSkeleton(0, m_body.m_pFrameRoot);
        m_body.InitPatchFrame();
        m_library.SetPoseBody(&m_body);
        // The on-demand clips too, so that every clip is checked.
        for (int a = 0; a < kPlayerActionCount; ++a)
            m_library.GetAnimationSetInfo(a);
    }
    void TearDown() override
    {
        m_library.Release();
        SetGameResourceManager(nullptr);
    }

    std::vector<CM3DXAnimationSet*> Clips()
    {
        std::vector<CM3DXAnimationSet*> clips;
        for (int a = 0; a < kPlayerActionCount; ++a)
            clips.push_back(m_library.GetAnimationSetInfo(a)->m_pSet);
        for (int a = 0; a < kRefereeActionCount; ++a)
            clips.push_back(m_library.GetRefereeAnimationSetInfo(a)->m_pSet);
        return clips;
    }

    M3DXVector3 Posed(CM3DXAnimationSet* set, int time, int bone, float scale)
    {
        set->SetTime(time);
        return m_body.GetPatchFramePos((BONE_PATCH_FRAME)bone, scale, true);
    }

    CResFile m_res;
    CResourceManager m_mgr;
    CM3DXAnimationController m_controller;
    CControllerClipSource m_source{&m_controller};
    CPlayerAnimationLibrary m_library;
    CM3DXSkinMesh m_body;
};

// Times to ask: every key, half-way and just off the keys, before the start
// and past the end.
std::vector<int> Times(CM3DXAnimationSet* set)
{
    const int period = set->GetPeriod();
    std::vector<int> t = {-5000, -1, 0, 1, period - 1, period, period + 1, period + 7777};
    for (int k = 0; k <= period; k += 512)
        t.push_back(k);
    for (int k = 333; k <= period; k += 2048)
        t.push_back(k);
    return t;
}

const float kScales[] = {1.0f, 0.85f, 1.0739f};

bool Same(const M3DXVector3& a, const M3DXVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

TEST_F(BonePointsTest, EveryClipTimeBoneAndSizeGivesThePointOfTheWholePose)
{
    CM3DXBonePoints points;
    points.SetClips(&m_body, Clips());
    ASSERT_TRUE(points.Answers()) << "the sample clips animate the same frames";
    int checked = 0, different = 0;
    for (CM3DXAnimationSet* set : Clips()) {
        if (!set)
            continue;
        for (int time : Times(set))
            for (int bone = 0; bone < BONE_PATCH_COUNT; ++bone)
                for (float scale : kScales) {
                    const M3DXVector3 got = points.Point(&m_body, set, time, (BONE_PATCH_FRAME)bone, scale);
                    const M3DXVector3 want = Posed(set, time, bone, scale);
                    ++checked;
                    if (!Same(got, want) && ++different <= 5)
                        ADD_FAILURE() << set->GetName() << " time " << time << " bone " << bone << " scale " << scale
                                      << ": " << got.x << "," << got.y << "," << got.z << " against " << want.x << ","
                                      << want.y << "," << want.z;
                }
    }
    EXPECT_EQ(0, different);
    EXPECT_GT(checked, 100000);
    EXPECT_TRUE(points.Answers());
}

TEST_F(BonePointsTest, KeptAnswersStayRightAcrossSharedSlotsAMovedStillFrameAndReloadedClips)
{
    // Random order over many more (clip, time) pairs than the table holds:
    // answers are kept, evicted and asked again.
    std::vector<std::tuple<int, int, int>> asks;  // clip, time, bone
    std::mt19937 rng(7);
    for (int i = 0; i < 30000; ++i) {
        const int a = (int)(rng() % kPlayerActionCount);
        CM3DXAnimationSet* set = m_library.GetAnimationSetInfo(a)->m_pSet;
        if (!set)
            continue;
        asks.emplace_back(a, (int)(rng() % (unsigned)(set->GetPeriod() + 1)) & ~255, (int)(rng() % BONE_PATCH_COUNT));
    }
    auto check = [&](const char* when) {
        int different = 0;
        for (const auto& ask : asks) {
            CM3DXAnimationSet* set = m_library.GetAnimationSetInfo(std::get<0>(ask))->m_pSet;
            const M3DXVector3 got = m_library.PosedBonePoint(&m_body, set, std::get<1>(ask),
                                                             (BONE_PATCH_FRAME)std::get<2>(ask), 1.0f);
            if (!Same(got, Posed(set, std::get<1>(ask), std::get<2>(ask), 1.0f)))
                ++different;
        }
        EXPECT_EQ(0, different) << when;
    };
    check("first asks");
    check("asked again");

    // The scene root no clip animates: moved, the answers follow it.
    M3DXMatrix& root = m_body.m_pFrameRoot->TransformationMatrix;
    const M3DXMatrix saved = root;
    root.m12 = 3.5f;
    root.m13 = -1.25f;
    root.RotateY(0.7f);
    check("root moved");
    root = saved;
    check("root back");

    // The on-demand clips dropped (none is playing) and loaded again: new
    // sets, perhaps where the old ones were.
    m_library.UpdateAndClearAnimationSetArray(nullptr, 0);
    EXPECT_FALSE(m_library.IsLoaded(kOnDemandFirst));
    check("clips reloaded");
    EXPECT_TRUE(m_library.IsLoaded(kOnDemandFirst));
}

TEST_F(BonePointsTest, AClipLeavingAnAnimatedFrameOutMakesEveryAnswerComeFromPosingTheBody)
{
    // A clip that moves one thigh only: the other frames would keep
    // whatever the clip before left, so nothing can be answered from keys.
    CM3DXAnimationSet* thigh = new CM3DXAnimationSet("thigh only");
    auto* track = new CM3DXKeyFrameInterpolator_Matrix("Bip01_L_Thigh", 2);
    M3DXMatrix key;
    key.LoadIdentity();
    track->AddMatrixKey(key, 0);
    key.RotateX(0.5f);
    track->AddMatrixKey(key, 2048);
    thigh->AddInterpolator(track);
    m_controller.RegisterAnimationSet(thigh);
    m_controller.MapAnimationSetToFrame(thigh, m_body.m_pFrameRoot, 0);

    std::vector<CM3DXAnimationSet*> clips = Clips();
    clips.push_back(thigh);
    CM3DXBonePoints points;
    points.SetClips(&m_body, clips);
    EXPECT_FALSE(points.Answers());

    CM3DXAnimationSet* run = m_library.GetAnimationSetInfo(2)->m_pSet;
    ASSERT_NE(nullptr, run);
    M3DXFrame* thighFrame = M3DXFrameFind(m_body.m_pFrameRoot, "Bip01_L_Thigh");
    ASSERT_NE(nullptr, thighFrame);
    for (CM3DXAnimationSet* set : {run, thigh})
        for (int time : {0, 1000, 2048}) {
            // Spoiled, then set again by the posing.
            thighFrame->TransformationMatrix.m12 = 99.0f;
            const M3DXVector3 got = points.Point(&m_body, set, time, BONE_PATCH_L_TOE, 1.0f);
            EXPECT_NE(99.0f, thighFrame->TransformationMatrix.m12) << set->GetName() << " " << time;
            EXPECT_TRUE(Same(got, m_body.GetPatchFramePos(BONE_PATCH_L_TOE, 1.0f, true)))
                << set->GetName() << " " << time;
        }
}

}  // namespace
