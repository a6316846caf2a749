// Animations of a picture that is drawn only when something on it changes:
// between drawings the watched animation slots step as their paint would
// have, so the frames shown tick by tick are those of a picture drawn every
// tick, and a drawing is asked for exactly when a slot shows another frame
// or a one-shot animation finishes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Image.h"
#include "tests/engine/render/NullCanvas.h"
#include "tools/lib/SpriteWriter.h"

namespace {

// One frame per animation frame, with the frame times given.
std::vector<uint8_t> Layout(const std::vector<std::vector<int>>& times)
{
    tools::SpriteLayout L;
    L.modules.push_back({0, 0, 8, 8});
    for (int f = 0; f < 4; ++f) {
        tools::SpriteFrame fr;
        fr.fmodules.push_back({0, f, 0, 0, false});
        L.frames.push_back(fr);
    }
    L.ComputeFrameRects();
    for (const std::vector<int>& anim : times) {
        tools::SpriteAnim a;
        for (size_t k = 0; k < anim.size(); ++k)
            a.aframes.push_back({(int)k % 4, anim[k], 0, 0, 0});
        L.anims.push_back(a);
    }
    return tools::WriteBsprite(L);
}

ASprite* Make(const std::vector<uint8_t>& bytes)
{
    ASprite* s = new ASprite((const char*)bytes.data(), bytes.size(), 0);
    static CMutableImage img(64, 64, 16);
    s->SetCurrentImage(&img);
    return s;
}

// A screen with two animated slots: slot 0 plays animation 0 once, then
// (acted on right after the paint that finishes it, as the title screen
// does) loops animation 1; slot 1 loops animation 2 all along.
struct Screen {
    ASprite* sprite;
    int paints = 0;

    explicit Screen(ASprite* s) : sprite(s)
    {
        sprite->SetCurrentAnimation(0, 0, false);
        sprite->SetCurrentAnimation(1, 2, true);
    }
    void Paint(int onPicture[2])
    {
        NullCanvas g;
        ++paints;
        for (int slot = 0; slot < 2; ++slot) {
            onPicture[slot] = sprite->GetCurrentAnimation(slot) * 10 + sprite->GetCurrentAnimationFrame(slot);
            sprite->PaintAndUpdateCurrentAnimation(&g, slot, 0, 0, 0, 0, 0);
        }
        if (sprite->GetCurrentAnimation(0) == 0 && sprite->IsAnimationDone(0))
            sprite->SetCurrentAnimation(0, 1, true);
    }
};

// What each slot shows tick by tick when the screen is drawn every tick
// (the watch is the program's one list: it is cleared afterwards).
std::vector<std::vector<int>> PaintEveryTick(Screen& screen, int ticks)
{
    std::vector<std::vector<int>> picture(ticks, std::vector<int>(2));
    for (int tick = 0; tick < ticks; ++tick) {
        int on[2];
        screen.Paint(on);
        picture[tick] = {on[0], on[1]};
    }
    ASprite::ClearAnimationWatch();
    return picture;
}

}  // namespace

TEST(SpriteWatch, StepsBetweenDrawingsShowWhatDrawingEveryTickShows)
{
    const std::vector<uint8_t> bytes = Layout({{2, 3, 4}, {5, 1, 6}, {3, 3}});
    Screen every(Make(bytes)), changed(Make(bytes));
    const int kTicks = 120;
    // Drawn every tick first.
    const std::vector<std::vector<int>> picture = PaintEveryTick(every, kTicks);
    int on[2] = {-1, -1};
    for (int tick = 0; tick < kTicks; ++tick) {
        if (tick == 0 || ASprite::StepWatchedAnimations()) {
            ASprite::ClearAnimationWatch();
            changed.Paint(on);
        }
        ASSERT_EQ(on[0], picture[tick][0]) << "tick " << tick;
        ASSERT_EQ(on[1], picture[tick][1]) << "tick " << tick;
    }
    // Frames of 1 to 6 ticks: far fewer drawings than ticks, but at least
    // one for every change of either slot.
    EXPECT_EQ(every.paints, kTicks);
    EXPECT_LT(changed.paints, kTicks / 2);
    EXPECT_GT(changed.paints, kTicks / 6);
    delete every.sprite;
    delete changed.sprite;
}

TEST(SpriteWatch, ASlotSetAgainAsksForADrawingAndADeletedSpriteLeavesTheWatch)
{
    const std::vector<uint8_t> bytes = Layout({{50, 50}, {50}});
    ASprite* s = Make(bytes);
    NullCanvas g;
    s->SetCurrentAnimation(0, 0, true);
    ASprite::ClearAnimationWatch();
    s->PaintAndUpdateCurrentAnimation(&g, 0, 0, 0, 0, 0);
    EXPECT_EQ(ASprite::WatchedAnimationCount(), 1u);
    // A long frame: nothing to draw for a while.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(ASprite::StepWatchedAnimations()) << i;
    // Another animation set from outside the paint (a screen's update).
    s->SetCurrentAnimation(0, 1, true);
    EXPECT_TRUE(ASprite::StepWatchedAnimations());
    delete s;
    EXPECT_EQ(ASprite::WatchedAnimationCount(), 0u);
    EXPECT_FALSE(ASprite::StepWatchedAnimations());
}

// A still screen drawn once every 30 ticks, its animations held in between:
// the looping slot keeps its time (each drawing shows the frame a drawing
// every tick would show then), and the one-shot animation does not finish
// between drawings (the screen acts on its end right after the paint that
// ends it), so its last frame is still there to paint at the next drawing.
TEST(SpriteWatch, HeldTicksKeepTheLoopsTimeAndLeaveAOneShotsEndToTheDrawing)
{
    const std::vector<uint8_t> bytes = Layout({{2, 3, 4}, {5, 1, 6}, {3, 3, 2, 5}});
    Screen every(Make(bytes)), held(Make(bytes));
    const int kTicks = 150, kGap = 30;
    const std::vector<std::vector<int>> picture = PaintEveryTick(every, kTicks);
    int on[2] = {-1, -1};
    for (int tick = 0; tick < kTicks; ++tick) {
        if (tick % kGap == 0) {
            if (tick == kGap) {
                // Held since the one-shot's last frame came: not finished.
                EXPECT_EQ(held.sprite->GetCurrentAnimation(0), 0);
                EXPECT_EQ(held.sprite->GetCurrentAnimationFrame(0), 2);
                EXPECT_FALSE(held.sprite->IsAnimationDone(0));
            }
            ASprite::ClearAnimationWatch();
            held.Paint(on);
            EXPECT_EQ(on[1], picture[tick][1]) << "the loop lost its time by tick " << tick;
            if (tick == kGap) {
                EXPECT_EQ(on[0], 2) << "the one-shot's last frame is painted";
                EXPECT_EQ(held.sprite->GetCurrentAnimation(0), 1) << "and the screen acted on its end";
            }
        } else {
            EXPECT_FALSE(ASprite::StepWatchedAnimations(false)) << "tick " << tick;
        }
    }
    EXPECT_EQ(held.paints, kTicks / kGap);
    delete every.sprite;
    delete held.sprite;
}
