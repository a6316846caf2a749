// The developer viewer (game state 1): its buttons and animation clock on a
// controller with hand-made sets, then the whole state on the generated
// sample data in a headless GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include "tests/PngWriter.h"

#include "tests/TestSupport.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/OpenGLES20Context.h"
#include "src/game/GSTest.h"
#include "src/game/Game.h"
#include "src/game/scene/ActNames.h"
#include "src/system/Paths.h"
#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/StateOnData.h"

namespace {

// Registers `count` animation sets of one track whose period is `period`.
void AddSets(CM3DXAnimationController* c, int count, int period)
{
    // Two equal keys, at 0 and at period, give a track length without any movement. With period 0
    // both keys fall on the same time and the set has no length.
    for (int i = 0; i < count; ++i) {
        CM3DXAnimationSet* set = new CM3DXAnimationSet("set");
        CM3DXKeyFrameInterpolator_Matrix* track = new CM3DXKeyFrameInterpolator_Matrix("Bip01", 2);
        M3DXMatrix m;
        track->AddMatrixKey(m, 0);
        track->AddMatrixKey(m, period);
        set->AddInterpolator(track);
        c->RegisterAnimationSet(set);
    }
}

// Skips Initialize, so these tests need no data files and no GL context: the sets are made by hand
// and touches are passed straight to the state.
class ViewerInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        state = new CGSTest(&game);
        // A period of 40 * 1024 puts the loop point, half the period, at 20480 units.
        AddSets(state->GetAnimationController(), kSets, 40 * 1024);
        // Sets the starting view that the tests count on: yaw -32768, pitch 0 and the bind pose.
        ASSERT_TRUE(state->InitiaMatrix());
    }
    // The state was given a pointer to game, and TearDown runs before the fixture's members are
    // destroyed, so it goes while game still exists.
    void TearDown() override { delete state; }

    // One frame of a touch at (x, y): pressed now and/or before.
    void Touch(int x, int y, bool pressed, bool wasPressed) { state->HandleTouch(x, y, pressed, wasPressed); }

    static const int kSets = 5;
    CGame game;
    CGSTest* state = nullptr;
};

TEST_F(ViewerInput, NewPressesStepThroughTheAnimationsAndTheBindPose)
{
    struct Case {
        const char* what;
        int from;
        int x, y;
        bool pressed, wasPressed;
        int to;
    };
    // The bind pose counts as animation -1, which makes a ring of kSets + 1 places: -1, 0, 1, 2,
    // 3, 4 and back to -1. The button edges are exclusive: y 271 and 319 hit while 270 and 320
    // miss, and Next takes x 401 but not 400.
    const Case cases[] = {
        {"Prev on the bind pose wraps to the last set", -1, 30, 300, true, false, kSets - 1},
        {"Prev on the first set gives the bind pose", 0, 30, 300, true, false, -1},
        {"Prev in the middle", 3, 69, 271, true, false, 2},
        {"Next on the last set gives the bind pose", kSets - 1, 440, 300, true, false, -1},
        {"Next on the bind pose", -1, 401, 319, true, false, 0},
        {"Next in the middle", 2, 479, 280, true, false, 3},
        {"a held touch does not step", 2, 440, 300, true, true, 2},
        {"a release does not step", 2, 440, 300, false, true, 2},
        {"x 0 is outside Prev", 2, 0, 300, true, false, 2},
        {"x 70 is outside Prev", 2, 70, 300, true, false, 2},
        {"x 400 is outside Next", 2, 400, 300, true, false, 2},
        {"y 270 is outside both", 2, 440, 270, true, false, 2},
        {"y 320 is outside both", 2, 30, 320, true, false, 2},
    };
    for (const Case& c : cases) {
        state->SetCurrentAnimation(c.from);
        // A time other than zero shows whether a step took place: a step sets it to 0, while a
        // touch that changes nothing must leave 1234.
        state->SetAnimationTime(1234);
        Touch(c.x, c.y, c.pressed, c.wasPressed);
        EXPECT_EQ(c.to, state->GetCurrentAnimation()) << c.what;
        EXPECT_EQ(c.to == c.from ? 1234 : 0, state->GetAnimationTime()) << c.what;
    }
}

TEST_F(ViewerInput, HeldButtonsTurnTheModelBy700ModuloAFullTurn)
{
    EXPECT_EQ(-32768, state->GetYaw());
    EXPECT_EQ(0, state->GetPitch());
    struct Case {
        const char* what;
        int x, y;
        bool pressed, wasPressed;
        int yaw, pitch;  // expected after one frame from yaw -32768, pitch 0
    };
    // A turn needs the touch held in this frame and the one before, the reverse of the step
    // buttons. The result is masked to 16 bits: -32768 - 700 = -33468 becomes 32068, and Down
    // takes pitch 0 to 64836. Without a turn the yaw stays at the unmasked -32768.
    const Case cases[] = {
        {"Left", 1, 206, true, true, (-32768 - 700) & 0xFFFF, 0},
        {"Left at its inner corner", 69, 249, true, true, (-32768 - 700) & 0xFFFF, 0},
        {"Right", 479, 230, true, true, (-32768 + 700) & 0xFFFF, 0},
        {"Up", 186, 26, true, true, -32768, 700},
        {"Up at its inner corner", 284, 54, true, true, -32768, 700},
        {"Down", 250, 300, true, true, -32768, 65536 - 700},
        {"a new press does not turn", 30, 230, true, false, -32768, 0},
        {"y 205 is outside Left", 30, 205, true, true, -32768, 0},
        {"y 250 is outside Left", 30, 250, true, true, -32768, 0},
        {"x 390 is outside Right", 390, 230, true, true, -32768, 0},
        {"x 185 is outside Up", 185, 40, true, true, -32768, 0},
        {"y 55 is outside Up", 200, 55, true, true, -32768, 0},
    };
    for (const Case& c : cases) {
        // Puts the angles back before each case, otherwise the turns would add up from one row to
        // the next.
        ASSERT_TRUE(state->InitiaMatrix());
        Touch(c.x, c.y, c.pressed, c.wasPressed);
        EXPECT_EQ(c.yaw, state->GetYaw()) << c.what;
        EXPECT_EQ(c.pitch, state->GetPitch()) << c.what;
        // The touches that turn the model must not also step the animation; Down at x 250 lies in
        // the same rows as Prev and Next but between them.
        EXPECT_EQ(-1, state->GetCurrentAnimation()) << c.what;
    }
}

TEST_F(ViewerInput, HoldingLeftFor94FramesTurnsOneTurnAnd264Units)
{
    // This first frame is a new press and does not turn, so exactly the 94 held frames count: 94 *
    // 700 = 65800, which is one turn of 65536 and 264 more.
    Touch(30, 230, true, false);
    for (int i = 0; i < 94; ++i)
        Touch(30, 230, true, true);
    EXPECT_EQ((-32768 - 264) & 0xFFFF, state->GetYaw());
    // The angle stays a 16-bit value in both directions.
    for (int i = 0; i < 200; ++i)
        Touch(450, 230, true, true);
    EXPECT_GE(state->GetYaw(), 0);
    EXPECT_LT(state->GetYaw(), 65536);
    // The 200 frames to the right add 140000 units, more than two turns. Starting from 32504, that
    // gives 172504, and taking off 2 * 65536 leaves 41432.
    EXPECT_EQ((-32768 - 264 + 200 * 700) & 0xFFFF, state->GetYaw());
}

TEST_F(ViewerInput, AnimationTimeAdvancesAndLoopsAtHalfThePeriod)
{
    // Playback loops at half the period, so this and not the full period is the bound for the
    // time.
    const int half = 40 * 1024 / 2;
    struct Case {
        const char* what;
        int anim, start, tick, end;
    };
    // The rate is 512 units per 33 ms, cut toward zero: 16 * 512 / 33 is 248.2, so 100 becomes
    // 348. Past the loop point the rest is kept: 20380 + 512 = 20892, less 20480, gives 412.
    // Landing exactly on 20480 gives 0.
    const Case cases[] = {
        {"33 ms advance 512", 0, 0, 33, 512},
        {"16 ms advance 248 (toward zero)", 0, 100, 16, 348},
        {"0 ms keep the time", 1, 700, 0, 700},
        {"reaching half the period wraps", 0, half - 512, 33, 0},
        {"passing half the period keeps the rest", 0, half - 100, 33, 412},
        {"the bind pose keeps its time", -1, 777, 33, 777},
    };
    for (const Case& c : cases) {
        state->SetCurrentAnimation(c.anim);
        state->SetAnimationTime(c.start);
        state->AdvanceAnimation(c.tick);
        EXPECT_EQ(c.end, state->GetAnimationTime()) << c.what;
    }
    // Many frames of 33 ms never reach half the period.
    state->SetCurrentAnimation(2);
    state->SetAnimationTime(0);
    // At 512 units a frame the time wraps every 40 frames, so 1000 frames go round 25 times and
    // would show any drift past the bound.
    for (int i = 0; i < 1000; ++i) {
        state->AdvanceAnimation(33);
        ASSERT_LT(state->GetAnimationTime(), half) << "frame " << i;
        ASSERT_GE(state->GetAnimationTime(), 0) << "frame " << i;
    }
}

TEST_F(ViewerInput, ChangingTheAnimationRestartsItsTimeBeforeTheFramesAdvance)
{
    state->SetCurrentAnimation(1);
    state->SetAnimationTime(5000);
    Touch(440, 300, true, false);  // Next
    // The touch comes first, as the 512 proves: it drops the old 5000 and the new animation then
    // moves one frame. In the other order the time would end at 0.
    state->AdvanceAnimation(33);
    EXPECT_EQ(2, state->GetCurrentAnimation());
    EXPECT_EQ(512, state->GetAnimationTime());
}

TEST_F(ViewerInput, SetsWithoutLengthKeepTheirTimeAtZero)
{
    // Uses a state of its own, because the fixture's controller already holds sets that have a
    // length.
    CGSTest empty(&game);
    AddSets(empty.GetAnimationController(), 1, 0);
    empty.SetCurrentAnimation(0);
    // With a period of 0 the loop point is 0 as well, so there is no range to wrap into and the
    // time has to stay where it is.
    for (int i = 0; i < 3; ++i)
        empty.AdvanceAnimation(33);
    EXPECT_EQ(0, empty.GetAnimationTime());
}

TEST_F(ViewerInput, LabelNamesTheAnimationOrTheBindPose)
{
    char buf[128];
    state->SetCurrentAnimation(-1);
    state->FormatLabel(buf, (int)sizeof buf);
    EXPECT_STREQ("stand", buf);
    // The name comes from the name table and not from the controller: 5 and 236 are both past the
    // five sets registered here. The number is padded to two digits, so 5 shows as 05 and 236
    // stays as it is.
    state->SetCurrentAnimation(5);
    state->FormatLabel(buf, (int)sizeof buf);
    EXPECT_STREQ("05: 005_STRUGGLE_PULL_RUN.anim", buf);
    state->SetCurrentAnimation(236);
    state->FormatLabel(buf, (int)sizeof buf);
    EXPECT_STREQ("236: bench_sit_sleep_1.anim", buf);
}

TEST_F(ViewerInput, MissingFilesLoadAsEmptyDataAndTheButtonsKeepTheBindPose)
{
    // No archive: every file is missing, yet every stage finishes.
    CGSTest bare(&game);
    ASSERT_TRUE(bare.Initialize());
    EXPECT_EQ(0, bare.GetAnimationController()->GetNumAnimationSets());
    // The texture must be found under its name even though its file is missing, so code that looks
    // it up gets an object of width 0 and not a null pointer.
    CM3DTexture2* kit = bare.GetOwnTextureManager()->GetTextureFromName("player.gtx");
    ASSERT_NE(nullptr, kit);  // an empty texture
    EXPECT_EQ(0, kit->GetWidth());
    bare.HandleTouch(30, 300, true, false);  // Prev
    // Without any sets the ring has the bind pose as its single place: Prev goes to the last set,
    // 0 - 1 = -1, and Next finds no set 0 to move to.
    EXPECT_EQ(-1, bare.GetCurrentAnimation());
    bare.HandleTouch(440, 300, true, false);  // Next
    EXPECT_EQ(-1, bare.GetCurrentAnimation());
    bare.Update();  // no touch pad, no clock: nothing moves
    EXPECT_EQ(0, bare.GetAnimationTime());
}

TEST(ActNames, TableHasTheUnmirroredAndMirroredClips)
{
    EXPECT_STREQ("000_WAIT.anim", szActName[0]);
    EXPECT_STREQ("050_KICK.anim", szActName[50]);
    EXPECT_STREQ("141_RUN_LEFT_TURN180.anim", szActName[15]);
    // Two entries share one clip name, so a name does not identify an entry; the index does.
    EXPECT_STREQ(szActName[15], szActName[17]);
    EXPECT_STREQ("PV_01_Check situation.anim", szActName[146]);
    // Compares the beginning of the names at both ends of a run: 198 to 226 are the 29 entries
    // numbered 01 to 29, and 227 to 229 the three that follow. An entry added or dropped in
    // between would shift the far end.
    EXPECT_EQ(0, std::strncmp(szActName[198], "SIN_CELE_01", 11));
    EXPECT_EQ(0, std::strncmp(szActName[226], "SIN_CELE_29", 11));
    EXPECT_EQ(0, std::strncmp(szActName[227], "FREE_CELE_HAPPY_01", 18));
    EXPECT_EQ(0, std::strncmp(szActName[229], "FREE_CELE_HAPPY_03", 18));
    EXPECT_STREQ("", szActName[237]);
    EXPECT_STREQ("151_ASKBALL_FLIP.anim", szActName[313]);
    for (int i = 0; i < kNbActNames; ++i) {
        ASSERT_NE(nullptr, szActName[i]) << i;
        // Entry 237 comes right after the clips the viewer loads, 0 to 236, and is exempt from the
        // ending that the other entries must have.
        if (i == 237)
            continue;
        const size_t n = std::strlen(szActName[i]);
        // Has to stop the test when it fails: a shorter name would put the pointer n - 5 in front
        // of the string.
        ASSERT_GT(n, 5u) << i;
        EXPECT_STREQ(".anim", szActName[i] + n - 5) << i;
    }
}

// ---------------------------------------------------------------------------
// The state on the generated data, drawn headless.

class ViewerOnData : public StateOnData<CGSTest> {
protected:
    ViewerOnData() : StateOnData("gstest") {}

    // Counts the pixels in which red, green or blue is more than 8 away from the clear colour's
    // 128, so 136 still passes as background and 137 does not. Alpha is ignored.
    static int NotBackground(const std::vector<unsigned char>& rgba)
    {
        int n = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            n += std::abs(rgba[i] - 128) > 8 || std::abs(rgba[i + 1] - 128) > 8 || std::abs(rgba[i + 2] - 128) > 8;
        return n;
    }
};

TEST_F(ViewerOnData, LoadsEveryStageInItsFirstCall)
{
    bonename_id_map.clear();
    // A leftover entry in this global map shows that loading clears it first; otherwise the size
    // below would be 25.
    bonename_id_map["stale"] = 7;
    ASSERT_TRUE(state->Initialize());
    EXPECT_EQ(CGameState::PHASE_RUNNING, state->GetPhase());
    EXPECT_EQ(6, state->GetLoadStage());

    // Bone names 0-23 and nothing else.
    EXPECT_EQ(24u, bonename_id_map.size());
    // The size is compared before this loop because looking up a missing name with [] would insert
    // it with the value 0.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(i, bonename_id_map[g_szBoneName[i]]) << g_szBoneName[i];

    // Both textures, the kit found under the name the drawing asks for.
    CM3DTextureManager* textures = state->GetOwnTextureManager();
    EXPECT_EQ(2, textures->GetTextureCount());
    CM3DTexture2* kit = textures->GetTextureFromName("player.gtx");
    ASSERT_NE(nullptr, kit);
    EXPECT_EQ(128, kit->GetWidth());
    CM3DTexture2* hairTexture = textures->GetTextureFromName("16.gtx");
    ASSERT_NE(nullptr, hairTexture);

    // Every one of the 237 animations is a set of its own with a length.
    CM3DXAnimationController* c = state->GetAnimationController();
    // Must hold before the loop, which fetches each set by its index.
    ASSERT_EQ(CGSTest::kPlayerAnimCount, c->GetNumAnimationSets());
    for (int i = 0; i < CGSTest::kPlayerAnimCount; ++i) {
        CM3DXAnimationSet* set = c->GetAnimationSet(i);
        ASSERT_NE(nullptr, set) << szActName[i];
        EXPECT_EQ(23, set->GetNumInterpolators()) << szActName[i];
        EXPECT_GT(set->GetPeriod(), 0) << szActName[i];
    }
    // These two entries name the same clip, yet each has to get its own set so that set numbers
    // stay equal to table indexes.
    EXPECT_NE(c->GetAnimationSet(15), c->GetAnimationSet(17));

    // The hair cap with the hair texture; the player bound to the sets.
    ASSERT_NE(nullptr, state->GetHairMesh());
    EXPECT_GT(state->GetHairMesh()->m_nVertexCount, 0);
    // Guards the access to the first subset on the next line.
    ASSERT_GT(state->GetHairMesh()->m_nSubsetCount, 0);
    EXPECT_EQ(hairTexture, state->GetHairMesh()->m_pSubsets[0].pTexture);
    ASSERT_NE(nullptr, state->GetPlayerMesh());
    ASSERT_NE(nullptr, state->GetPlayerMesh()->m_pFrameRoot);
    EXPECT_NE(nullptr, M3DXFrameFind(state->GetPlayerMesh()->m_pFrameRoot, "NewModel_HD_HQ"));

    // Tuning variables made, textures on, the bind pose facing the camera.
    ASSERT_NE(nullptr, VarsManager::m_pVarMngr);
    EXPECT_EQ(1, VarsManager::getVar(16));
    EXPECT_EQ(-1, state->GetCurrentAnimation());
    EXPECT_EQ(-32768, state->GetYaw());
    EXPECT_EQ(0, state->GetPitch());

    // Leaving the state removes the tuning variables again.
    delete state;
    // The pointer is cleared because the object is already gone and nothing that runs later may
    // use or delete it again.
    state = nullptr;
    EXPECT_EQ(nullptr, VarsManager::m_pVarMngr);
}

TEST_F(ViewerOnData, UpdateReadsTheGamesTouchPad)
{
    ASSERT_TRUE(state->Initialize());
    CTouchpad* pad = game->GetTouchpad();
    ASSERT_NE(nullptr, pad);
    // A released sample goes in first, so that the next one is seen as a new press and not as a
    // held touch.
    pad->Update(30.0f, 300.0f, false);
    pad->Update(30.0f, 300.0f, true);  // a new press on "Prev"
    state->Update();
    // The viewer starts on the bind pose, from which Prev wraps to the last animation, 236.
    EXPECT_EQ(CGSTest::kPlayerAnimCount - 1, state->GetCurrentAnimation());
    pad->Update(30.0f, 300.0f, true);  // held: no further step
    state->Update();
    EXPECT_EQ(CGSTest::kPlayerAnimCount - 1, state->GetCurrentAnimation());
    EXPECT_GT(state->GetAnimationTime(), 0);
}

TEST_F(ViewerOnData, RendersTheBindPoseAndAnAnimationWithoutGlErrors)
{
    game->InitFont();  // the labels and buttons
    ASSERT_TRUE(state->Initialize());
    // Takes away an error that loading may have left, so that the next check speaks for the
    // drawing alone.
    gl->glGetError();
    std::vector<unsigned char> bind = Draw();
    EXPECT_EQ((unsigned)GL_NO_ERROR, gl->glGetError());
    // The clear colour shows in the top right corner, which lies outside the
    // 480-pixel wide viewport, and the model covers part of the frame.
    const size_t corner = bind.size() - 4;
    EXPECT_NEAR(128, bind[corner], 2);
    EXPECT_NEAR(128, bind[corner + 1], 2);
    EXPECT_NEAR(128, bind[corner + 2], 2);
    const int bindPixels = NotBackground(bind);
    EXPECT_GT(bindPixels, 1000);
    // The whole figure stands in the frame, not a close-up of its feet: the
    // kit's red keeps clear of the bottom edge and of most of the width.
    int redLeft = gltest::EglContext::kWidth, redRight = -1, redBottom = gltest::EglContext::kHeight;
    // Row 0 is the bottom of the picture, so the smallest y is the lowest red pixel. The limits
    // start outside the frame, and redRight still at -1 afterwards means that no red was found.
    for (int y = 0; y < gltest::EglContext::kHeight; ++y)
        for (int x = 0; x < gltest::EglContext::kWidth; ++x) {
            const unsigned char* p = &bind[((size_t)y * gltest::EglContext::kWidth + x) * 4];
            // Red must be strong and lead both other channels by more than 60, which rules out the
            // grey background at 128, 128, 128.
            if (p[0] > 120 && p[0] > p[1] + 60 && p[0] > p[2] + 60) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
                redBottom = std::min(redBottom, y);
            }
        }
    ASSERT_GE(redRight, 0) << "no kit drawn";
    EXPECT_GT(redBottom, 20);
    // A figure seen whole is narrow: its red part has to stay under an eighth of the frame's
    // width, which a close-up would exceed.
    EXPECT_LT(redRight - redLeft, gltest::EglContext::kWidth / 8);

    // The kick, 20 frames in, is drawn posed and turned half a turn.
    state->SetCurrentAnimation(50);
    // One frame is 512 units, the step that 33 ms makes, so 20 frames are 10240.
    state->SetAnimationTime(20 * 1024 / 2);
    std::vector<unsigned char> kick = Draw();
    EXPECT_EQ((unsigned)GL_NO_ERROR, gl->glGetError());
    EXPECT_GT(NotBackground(kick), 1000);
    int differing = 0;
    // Compares three of the four bytes of each pixel, leaving out alpha. More than 1000 differing
    // pixels show that the animation changed the picture and the bind pose was not simply drawn
    // again.
    for (size_t i = 0; i < bind.size(); i += 4)
        differing += std::memcmp(&bind[i], &kick[i], 3) != 0;
    EXPECT_GT(differing, 1000);
    std::printf("model pixels: bind pose %d, kick %d; %d differ\n", bindPixels, NotBackground(kick), differing);

    // The two frames for a look, beside the data folder.
    const std::string artifacts = std::string(std::getenv("TOLVANE_DATA_DIR")) + "/../artifacts";
    ::mkdir(artifacts.c_str(), 0755);
    EXPECT_TRUE(testpng::WritePng(artifacts + "/gstest.png", bind, gltest::EglContext::kWidth, gltest::EglContext::kHeight, 4, true));
    EXPECT_TRUE(testpng::WritePng(artifacts + "/gstest_kick.png", kick, gltest::EglContext::kWidth, gltest::EglContext::kHeight, 4, true));
}

}  // namespace
