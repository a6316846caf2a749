// Close-up fans on the headless ES 2.0 context with the generated data:
// their set-up, their clip cycle, and the shared clip sets dropped when the
// crowd close-up is left and loaded again when it returns (the fans hold no
// pointer to a dropped set, so the next close-up draws safely).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/scene/Audience.h"
#include "src/game/scene/AudiencesManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/VarsManager.h"
#include "engine/m3d/M3DXMatrix.h"
#include "tests/PngWriter.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

using OpenGLES::OpenGLES2::OpenGLES20Context;

namespace {

TEST(CloseUpLayout, SlotOffsetsByCount)
{
    struct Case {
        int count, slot, x, y, z;
    } cases[] = {
        {2, 0, 40, -192, 0},   {2, 1, -40, -192, 0},  {3, 0, 96, -192, 32},  {3, 2, -16, -208, -32},
        {4, 1, -52, -190, 40}, {4, 3, -28, -216, -40}, {2, 2, 0, 0, 0},      {5, 0, 0, 0, 0},
        {4, -1, 0, 0, 0},
    };
    for (const Case& k : cases) {
        const M3DXVector3 o = CAudiencesManager::SlotOffset(k.count, k.slot);
        EXPECT_EQ(k.x, o.x) << k.count << "/" << k.slot;
        EXPECT_EQ(k.y, o.y) << k.count << "/" << k.slot;
        EXPECT_EQ(k.z, o.z) << k.count << "/" << k.slot;
    }
}

class CloseUpFans : public scenegltest::SampleGlTest {
protected:
    void SetUp() override
    {
        scenegltest::SampleGlTest::SetUp();
        if (SetUpStopped())
            return;
        VarsManager::createAllVars();
        gl->glViewport(0, 0, gltest::EglContext::kWidth, gltest::EglContext::kHeight);
        Math::SeedRandom(kSeed);
        fans = std::make_unique<CAudiencesManager>(&device, nullptr);
        fans->SetCamera(&camera);
        fans->Initialize(nullptr);
    }
    void TearDown() override
    {
        fans.reset();
        SampleGlTest::TearDown();
    }

    static constexpr uint32_t kSeed = 20110;

    void CloseUp(bool live)
    {
        if (live) {
            camera.m_eCameraMode = CAMERAMODE_HALFMATCH;
            camera.m_eHalfEndStep = 2;  // the half-time step filmed from fixed camera 5
        } else {
            camera.m_eCameraMode = CAMERAMODE_PLAY;
        }
    }
    int ControllerSets() { return fans->GetAnimationController()->GetNumAnimationSets(); }

    CM3DDevice2 device{nullptr};
    CKXCamera camera;
    std::unique_ptr<CAudiencesManager> fans;
};

TEST_F(CloseUpFans, SetUpPlacesTheFansWithTheirFirstClips)
{
    for (int t = 0; t < AUDIENCE_TYPE_COUNT; ++t)
        EXPECT_NE(nullptr, fans->GetAudienceMeshByType(t)) << "body " << t;
    EXPECT_NE(nullptr, fans->GetBackground());
    EXPECT_EQ(0, fans->GetLoadedSetCount());
    // Over many set-ups: two to four fans, at most count / 2 women, every
    // fan's first clip one of its kind's, the fifth slot always empty.
    int counts[5] = {};
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Math::SeedRandom(seed);
        CAudiencesManager m(&device, nullptr);
        m.SetCamera(&camera);
        m.Initialize(nullptr);
        const int n = m.GetCount();
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 4);
        ++counts[n];
        int women = 0;
        for (int s = 0; s < CAudiencesManager::kSlots; ++s) {
            CAudience* a = m.GetAudience(s);
            ASSERT_EQ(s < n, a != nullptr) << "slot " << s;
            if (!a)
                continue;
            EXPECT_EQ(s, a->GetAudienceID());
            EXPECT_NE(nullptr, a->GetTexture());
            EXPECT_NE(nullptr, m.GetAudienceHairMeshByType(s));
            EXPECT_EQ(AUDIENCE_ACTION_NONE, a->GetCurrentAction());
            const int next = a->GetNextAction();
            switch (a->GetAudienceType()) {
            case AUDIENCE_MAN:
                EXPECT_TRUE(next == 2 || next == 3) << next;
                break;
            case AUDIENCE_MAN_WITH_HORN:
                EXPECT_TRUE(next == 0 || next == 1) << next;
                break;
            default:
                ++women;
                EXPECT_TRUE(next >= 7 && next <= 9) << next;
                break;
            }
        }
        EXPECT_LE(women, n / 2);
    }
    EXPECT_GT(counts[2] + counts[3], 0);
    EXPECT_GT(counts[4], 0);
    EXPECT_EQ(nullptr, fans->GetAnimationSet(13));
    EXPECT_EQ(nullptr, fans->GetAnimationSet(-1));
}

TEST_F(CloseUpFans, FirstUpdateStartsTheClipThenTheFanLoopsIt)
{
    CloseUp(true);
    fans->Update();
    // Find a man (slot 0 or 1 of any set-up holds one unless both are women;
    // set up again with other seeds until one is there).
    CAudience* man = nullptr;
    for (uint32_t seed = kSeed; !man; ++seed) {
        for (int s = 0; s < CAudiencesManager::kSlots && !man; ++s) {
            CAudience* a = fans->GetAudience(s);
            if (a && a->GetAudienceType() <= AUDIENCE_MAN_WITH_HORN)
                man = a;
        }
        if (!man) {
            Math::SeedRandom(seed + 1);
            fans = std::make_unique<CAudiencesManager>(&device, nullptr);
            fans->SetCamera(&camera);
            fans->Initialize(nullptr);
            fans->Update();
        }
    }
    const AudienceAction first = man->GetCurrentAction();
    EXPECT_LE(first, AUDIENCE_ACTION_HAPPY);
    EXPECT_EQ(AUDIENCE_ACTION_NONE, man->GetNextAction());
    EXPECT_EQ(32768, man->GetRotation());
    for (int s = 0; s < CAudiencesManager::kSlots; ++s) {
        CAudience* a = fans->GetAudience(s);
        if (a && a->GetAudienceType() >= AUDIENCE_WOMAN_1) {
            EXPECT_EQ(0, a->GetRotation());
        }
    }
    const int period = man->GetPeriod();
    ASSERT_GT(period, 1024);
    EXPECT_EQ(0, *man->GetAnimationInfo());
    fans->Update();
    EXPECT_EQ(1024, *man->GetAnimationInfo());  // 33 ms a frame without a game
    for (int i = 0; i < 200; ++i)
        fans->Update();
    EXPECT_GT(man->GetLoops(), 0);
    EXPECT_EQ(first, man->GetCurrentAction());
    EXPECT_EQ(AUDIENCE_ACTION_NONE, man->GetNextAction());

    // Outside the close-up the fans are not updated.
    CloseUp(false);
    const uint16_t t = *man->GetAnimationInfo();
    fans->Update();
    EXPECT_EQ(t, *man->GetAnimationInfo());
}

TEST_F(CloseUpFans, LeavingTheCloseUpDropsTheSetsAndTheNextCloseUpDraws)
{
    CloseUp(true);
    fans->Update();
    fans->Render();
    const int loaded = fans->GetLoadedSetCount();  // the fans' first clips
    EXPECT_GE(loaded, 1);
    EXPECT_LE(loaded, fans->GetCount());
    EXPECT_EQ(loaded, ControllerSets());

    // One frame away from the crowd camera: every set is dropped.
    CloseUp(false);
    fans->Render();
    EXPECT_EQ(0, fans->GetLoadedSetCount());
    EXPECT_EQ(0, ControllerSets());

    // Back on the crowd: drawn without a stale set, each clip loaded again
    // on its first use.
    CloseUp(true);
    fans->Render();
    EXPECT_EQ(loaded, fans->GetLoadedSetCount());
    for (int i = 0; i < 5; ++i) {
        fans->Update();
        fans->Render();
    }
    EXPECT_EQ(loaded, ControllerSets());
    // Reactions started by the set pieces load their clip on demand too.
    for (int s = 0; s < fans->GetCount(); ++s)
        fans->GetAudience(s)->StartAction(AUDIENCE_ACTION_WOMAN_PISSED);
    fans->Render();
    EXPECT_EQ(loaded + 1, fans->GetLoadedSetCount());  // the first clips stay while live
    CloseUp(false);
    fans->Render();
    EXPECT_EQ(0, ControllerSets());
    CloseUp(true);
    fans->Update();
    fans->Render();
    EXPECT_GT(fans->GetAudience(0)->GetPeriod(), 0);
    EXPECT_EQ(GL_NO_ERROR, gl->glGetError());
}

// The fans drawn in front of the crowd picture (kept as a picture of the
// test run): drawing them changes the middle of the screen.
TEST_F(CloseUpFans, FansStandInFrontOfTheCrowdPicture)
{
    const int w = gltest::EglContext::kWidth, h = gltest::EglContext::kHeight;
    auto frame = [&](bool withFans) {
        gl->glClearColor(0, 0, 0, 1);
        gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        M3DXMatrix projection;
        projection.PerspectiveFovRH(0.9f, (float)w / (float)h, 0.01f, 10.0f);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadMatrixf(projection.m);
        M3DXMatrix view;
        view.CameraLookAtRH(M3DXVector3f(0.0f, -0.012f, 0.15f), M3DXVector3f(0.0f, -0.012f, 0.0f),
                            M3DXVector3f(0.0f, 1.0f, 0.0f));
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadMatrixf(view.m);
        if (!withFans)
            for (int s = 0; s < fans->GetCount(); ++s)
                fans->GetAudience(s)->StartAction(AUDIENCE_ACTION_NONE);  // no clip: not drawn
        fans->Render();
        std::vector<uint8_t> rgba((size_t)w * h * 4);
        gl->glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    };
    CloseUp(true);
    for (int i = 0; i < 10; ++i)
        fans->Update();
    const std::vector<uint8_t> with = frame(true);
    EXPECT_EQ(0u, (unsigned)gl->glGetError());
    const char* tmp = std::getenv("TOLVANE_TEST_TMP");
    if (tmp && tmp[0])
        testpng::WritePng(std::string(tmp) + "/closeup_fans.png", with, w, h, 4, true);
    const std::vector<uint8_t> without = frame(false);
    int changed = 0;
    for (size_t i = 0; i < with.size(); i += 4)
        if (with[i] != without[i] || with[i + 1] != without[i + 1] || with[i + 2] != without[i + 2])
            ++changed;
    EXPECT_GT(changed, 1000);
    // The picture covers the screen: no pixel is left at the clear colour.
    int black = 0;
    for (size_t i = 0; i < without.size(); i += 4)
        black += without[i] == 0 && without[i + 1] == 0 && without[i + 2] == 0;
    EXPECT_LT(black, w * h / 100);
}

TEST_F(CloseUpFans, ReleaseStepsLeaveTheManagerSafeToDelete)
{
    CloseUp(true);
    fans->Update();
    fans->Render();
    fans->ReleaseMeshAndTex();
    EXPECT_EQ(nullptr, fans->GetBackground());
    fans->ReleaseAnimationInfo();
    EXPECT_EQ(nullptr, fans->GetAnimationController());
    EXPECT_EQ(nullptr, fans->GetAnimationSet(2));
    fans->Render();  // nothing to draw the fans with: no crash
}

}  // namespace
