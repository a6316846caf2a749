// The sample data's clips and key-frame file, read the way a match reads
// them: every clip the library names exists (mirrored ones included), and
// the key frames match the clips.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/m3d/M3DXAnimation.h"
#include "src/game/scene/ActNames.h"
#include "src/game/scene/KeyframeInfoDefine.h"
#include "src/game/scene/PlayerAnimationLibrary.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

namespace {

class SampleAnimations : public scenegltest::SampleDataTest {
protected:
    void SetUp() override
    {
        SampleDataTest::SetUp();
        if (SetUpStopped())
            return;
        ClearKeyFrameInfo();
    }
    void TearDown() override
    {
        ClearKeyFrameInfo();
        SampleDataTest::TearDown();
    }
};

TEST_F(SampleAnimations, EveryClipOfTheLibraryLoads)
{
    CM3DXAnimationController controller;
    CControllerClipSource source(&controller);
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    for (int a = 0; a < kPlayerActionCount; ++a) {
        if (a == kNoClipAction)
            continue;
        const _AnimationSetInfo* info = lib.GetAnimationSetInfo(a);
        ASSERT_NE(nullptr, info->m_pSet) << a << " " << szActName[a];
        EXPECT_GT(info->m_nPeriod, 0) << a;
        EXPECT_EQ(GetAnimationFrameCount(info->m_nPeriod), info->m_nFrames) << a;
    }
    // A mirrored clip lasts as long as the clip it mirrors.
    for (int a = 0; a < kUnmirroredActionCount; ++a)
        EXPECT_EQ(lib.GetAnimationSetInfo(a)->m_nPeriod, lib.GetAnimationSetInfo(GetMirroredAction(a))->m_nPeriod)
            << a;
    CM3DXAnimationController refereeController;
    CControllerClipSource refereeSource(&refereeController);
    lib.InitializeReferee(&refereeSource);
    for (int a = 0; a < kRefereeActionCount; ++a)
        ASSERT_NE(nullptr, lib.GetRefereeAnimationSetInfo(a)->m_pSet) << a << " " << szRefereeActName[a];
    lib.Release();
    EXPECT_EQ(0, controller.GetNumAnimationSets());
    EXPECT_EQ(0, refereeController.GetNumAnimationSets());
}

TEST_F(SampleAnimations, KeyFramesFitTheClips)
{
    ASSERT_EQ(1, LoadKeyFrameInfo());
    CM3DXAnimationController controller;
    CControllerClipSource source(&controller);
    CPlayerAnimationLibrary lib;
    lib.Initialize(&source);
    for (int b = 0; b < kBehaviorActionCount; ++b) {
        _PlayerKeyFrameInfo k;
        ASSERT_EQ(1, GetPlayerKeyFrameInfo(b, &k));
        EXPECT_EQ(b, k.m_nBehavior);
        EXPECT_EQ(GetPlayerActionFromBehavior(b), k.m_nAction);
        // The contact lies inside the clip (the records count 50 ms frames,
        // the library's frame count of the clip).
        const int frames = lib.GetAnimationSetInfo(k.m_nAction)->m_nFrames;
        EXPECT_GE(k.m_nKeyFrame, 0) << b;
        EXPECT_LE(k.m_nKeyFrame, frames) << b;
        EXPECT_LE(k.m_nKeyFrame, k.m_nLastFrame) << b;
        EXPECT_LE(k.m_nLastFrame, frames) << b;
        EXPECT_LE(k.m_nLowHeight, k.m_nHighHeight) << b;
    }
    _PlayerKeyFrameInfo kick, header;
    GetPlayerKeyFrameInfo(82, &kick);    // clip 50, the kick
    GetPlayerKeyFrameInfo(96, &header);  // clip 58, the jumping header
    // The kick's foot meets the ball on clip frame 20 of 33 ms, the header's
    // head on clip frame 13: frames 13 and 8 of 50 ms.
    EXPECT_EQ(13, kick.m_nKeyFrame);
    EXPECT_EQ(0, kick.m_nLowHeight);
    EXPECT_EQ(8, header.m_nKeyFrame);
    EXPECT_GT(header.m_nLowHeight, 2500);   // above a standing man's shoulders
    EXPECT_LT(header.m_nHighHeight, 5000);
}

}  // namespace
