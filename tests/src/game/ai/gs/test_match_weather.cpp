// Weather overlay of the match state: screen drops (timing, fading, renewal
// order), rain streaks and snow flakes (advance, renewal by intensity, what is
// drawn), and the clear-weather case.
#include <gtest/gtest.h>

#include "engine/m3d/MathRandom.h"

#include "src/game/Game.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "tests/src/game/ai/gs/MatchDrawRecorder.h"

using matchtest::RecordingCanvas;

namespace {

// Checks the weather overlay of CGSMatchPlaying. Screen drops live in m_Rainrop and are timed by
// the frame counter: each has a start and a life, and fades as the end comes near. Rain streaks
// and snow flakes share the m_Falling records, so InitWeather picks which kind fills them, and
// updates then move them or bring them back above the canvas. WeatherCount, the intensity that
// limits renewal and the number of flakes drawn, is static and outlives a state, so the fixture
// zeroes it before and after each test. The random generator gets a fixed seed to make runs
// repeatable.
class MatchWeather : public ::testing::Test {
protected:
    void SetUp() override
    {
        Math::SeedRandom(7);
        CGSMatchPlaying::WeatherCount = 0;
    }
    void TearDown() override { CGSMatchPlaying::WeatherCount = 0; }
    CGame game;
    CGSMatchPlaying state{&game};
    std::unique_ptr<ASprite> sheet = matchtest::MakeSheet();
};

// Alpha is 0x99 (153) scaled by the steps left out of 300 and cut to a whole number: 150 left
// gives 153 * 150 / 300 = 76.5, so 76. More than 300 left stays at 153, and zero or less gives 0,
// never a wrapped value.
TEST(MatchWeatherColour, DropAlphaByStepsLeft)
{
    struct Case {
        int remaining;
        uint32_t colour;
    } cases[] = {
        {1000, 0x99FFFFFFu}, {300, 0x99FFFFFFu}, {299, 0x98FFFFFFu}, {150, 0x4CFFFFFFu},  // alpha 76
        {1, 0x00FFFFFFu},    {0, 0x00FFFFFFu},   {-1, 0x00FFFFFFu},  {-500, 0x00FFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CGSMatchPlaying::RainropColour(c.remaining), c.colour) << c.remaining;
    EXPECT_EQ(CGSMatchPlaying::RainropColour(150) >> 24, 76u);
}

TEST(MatchWeatherColour, RenewalRuleAndSnowCount)
{
    // The rows fit two conditions that must both hold: intensity above 50, and at least 20 *
    // (record + 1). Record 1 would need 40 but waits for 51; record 3 needs 80, so 79 fails.
    struct Renew {
        int record, intensity;
        bool renews;
    } renew[] = {
        {0, 0, false},   {0, 50, false},  {0, 51, true},    {1, 51, true},   {2, 51, false}, {2, 60, true},
        {3, 79, false},  {3, 80, true},   {4, 100, true},   {5, 119, false}, {5, 120, true}, {6, 139, false},
        {6, 140, true},  {14, 300, true}, {15, 1000, true},
    };
    for (const Renew& r : renew)
        EXPECT_EQ(CGSMatchPlaying::CanRenewFalling(r.record, r.intensity), r.renews) << r.record << " " << r.intensity;
    // 1 / 10 / 20 / 30 by intensity, never past the 15 records of the table.
    struct Count {
        // The pairs 19/20 and 59/60 sit on both sides of a step. The step at 100 does not show,
        // because 20 flakes are already cut to 15.
        int intensity, n;
    } counts[] = {{0, 1}, {19, 1}, {20, 10}, {59, 10}, {60, 15}, {99, 15}, {100, 15}, {500, 15}};
    for (const Count& c : counts)
        EXPECT_EQ(CGSMatchPlaying::SnowDrawCount(c.intensity), c.n) << c.intensity;
}

TEST_F(MatchWeather, FirstDropsAppearSixtyStepsApart)
{
    // Moves the counter off zero, so the start times below prove that they are taken from the
    // current frame.
    state.IncFrameCounter(1000);
    state.RefreshRainrop();
    for (int k = 0; k < CGSMatchPlaying::kWeatherRecords; ++k) {
        const auto& r = state.m_Rainrop[k];
        EXPECT_GE(r.frame, 95);
        EXPECT_LE(r.frame, 97);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x, 854);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y, 480);
        // Drop 3, for example, starts at 1000 + 180 = 1180, so the first drops come one after
        // another and not all at once.
        EXPECT_EQ(r.start, 1000 + 60 * k);
        // First lives are short; a renewed drop gets 800 to 1000 instead, as the next test shows.
        EXPECT_GE(r.life, 40);
        EXPECT_LE(r.life, 70);
    }
}

TEST_F(MatchWeather, OnlyTheLowestExpiredDropIsRenewedPerUpdate)
{
    // A record is frame, x, y, start and life. These drops end at 1000 + 5000 = 6000, well after
    // the frame 2000 used below, while records 3 and 9 ended at 10.
    for (int k = 0; k < CGSMatchPlaying::kWeatherRecords; ++k)
        state.m_Rainrop[k] = {95, 10, 10, 1000, 5000};  // none expired
    state.m_Rainrop[3] = {96, 1, 1, 0, 10};
    state.m_Rainrop[9] = {97, 2, 2, 0, 10};
    state.IncFrameCounter(2000);

    state.UpdateRainrop();
    EXPECT_EQ(state.m_Rainrop[3].start, 2000);
    EXPECT_GE(state.m_Rainrop[3].life, 800);
    EXPECT_LE(state.m_Rainrop[3].life, 1000);
    const int f = state.m_Rainrop[3].frame;
    // Renewal picks from five frames, two more than the first drops use.
    EXPECT_TRUE(f == 95 || f == 96 || f == 97 || f == 125 || f == 126) << f;
    EXPECT_EQ(state.m_Rainrop[9].start, 0);  // waits for the next update

    // Record 3 now lasts until at least 2800, so the search passes it and reaches record 9.
    state.UpdateRainrop();
    EXPECT_EQ(state.m_Rainrop[9].start, 2000);

    // A copy, since a reference would follow the record and the comparison could not fail.
    const auto before = state.m_Rainrop[0];
    state.UpdateRainrop();  // nothing expired: nothing changes
    EXPECT_EQ(state.m_Rainrop[0].start, before.start);
    EXPECT_EQ(state.m_Rainrop[0].x, before.x);
}

TEST_F(MatchWeather, DropsAreHiddenUnderThePlayCameraAndFadeElsewhere)
{
    for (auto& r : state.m_Rainrop)
        r = {95, 0, 0, 5000, 10};  // future: not drawn
    state.m_Rainrop[0] = {95, 100, 200, 0, 1150};   // 150 steps left at 1000
    state.m_Rainrop[1] = {96, 300, 50, 500, 2000};  // 1,500 left
    state.m_Rainrop[2] = {97, 20, 30, 0, 100};      // expired: painted fully transparent
    state.m_Rainrop[3] = {125, 5, 5, 1000, 0};      // starts now, no life left

    RecordingCanvas play;
    // The last argument is the camera: 1 is the play camera, which hides the drops, and 11 below
    // stands for another one.
    state.DrawRainrop(&play, sheet.get(), 1000, 1);
    EXPECT_TRUE(play.draws.empty());

    RecordingCanvas replay;
    state.DrawRainrop(&replay, sheet.get(), 1000, 11);
    // Four draws, because an expired drop is still painted with alpha 0; only drops whose start
    // lies ahead are left out.
    ASSERT_EQ(replay.draws.size(), 4u);
    EXPECT_EQ(replay.draws[0].frame, 95);
    EXPECT_EQ(replay.draws[0].x, 100);
    EXPECT_EQ(replay.draws[0].y, 200);
    // 0 + 1150 - 1000 leaves 150 steps, which is the half-faded case of the colour table.
    EXPECT_EQ(replay.draws[0].colour >> 24, 76u);
    EXPECT_EQ(replay.draws[1].colour, 0x99FFFFFFu);
    EXPECT_EQ(replay.draws[2].frame, 97);
    EXPECT_EQ(replay.draws[2].colour, 0x00FFFFFFu);
    EXPECT_EQ(replay.draws[3].colour, 0x00FFFFFFu);
    // The canvas colour has to return to opaque white, or whatever is drawn next would be tinted
    // and faded.
    EXPECT_EQ(replay.m_color, 0xFFFFFFFFu);

    // No canvas or sheet: nothing happens.
    state.DrawRainrop(nullptr, sheet.get(), 1000, 0);
    state.DrawRainrop(&replay, nullptr, 1000, 0);
    EXPECT_EQ(replay.draws.size(), 4u);
}

TEST_F(MatchWeather, ClearWeatherRefreshesDropsButMovesNoParticle)
{
    for (int weather : {0, 3, 7, -1}) {
        // Placed before InitWeather, so a y still at 100 shows that neither the start nor the five
        // updates touched the records.
        for (auto& r : state.m_Falling)
            r = {126, 40, 100, 0, 0};
        state.InitWeather(weather);
        EXPECT_EQ(CGSMatchPlaying::WeatherCount, 0);
        EXPECT_GE(state.m_Rainrop[14].life, 40) << weather;  // refreshed
        for (int i = 0; i < 5; ++i)
            state.UpdateWeather();
        for (const auto& r : state.m_Falling)
            EXPECT_EQ(r.y, 100) << weather;
    }
}

TEST_F(MatchWeather, RainAtItsMatchIntensityFallsAndRenews)
{
    state.InitWeather(1);
    EXPECT_EQ(CGSMatchPlaying::WeatherCount, CGSMatchPlaying::kWeatherIntensity);
    // Streaks start at or above the top edge and fall into view.
    for (int i = 0; i < CGSMatchPlaying::kRainRecords; ++i) {
        EXPECT_TRUE(state.m_Falling[i].frame == 146 || state.m_Falling[i].frame == 147);
        EXPECT_LE(state.m_Falling[i].y, 0);
    }
    // Below the canvas: records 0-4 renew at intensity 100, 5 and 6 stay.
    for (int i = 0; i < CGSMatchPlaying::kRainRecords; ++i)
        state.m_Falling[i] = {146, 10, 481, 0, 0};
    state.m_Falling[1].y = 480;  // exactly on the edge counts as below
    // At intensity 100 record 4 just qualifies, as 20 * 5 = 100, while record 5 would need 120.
    state.UpdateRain();
    for (int i = 0; i < 5; ++i)
        EXPECT_LE(state.m_Falling[i].y, 0) << i;
    EXPECT_EQ(state.m_Falling[5].y, 481);
    EXPECT_EQ(state.m_Falling[6].y, 481);
    // On the canvas a streak falls 85 to 115 and keeps its x.
    state.m_Falling[0] = {147, 33, 100, 0, 0};
    state.UpdateRain();
    // 100 plus a fall of 85 to 115 gives 185 to 215.
    EXPECT_GE(state.m_Falling[0].y, 185);
    EXPECT_LE(state.m_Falling[0].y, 215);
    EXPECT_EQ(state.m_Falling[0].x, 33);

    // Streaks on the canvas are drawn from the pause sheet under the play camera only.
    for (int i = 0; i < CGSMatchPlaying::kRainRecords; ++i)
        state.m_Falling[i] = {146 + i % 2, 10 * i, -5, 0, 0};
    state.m_Falling[2].y = 1;
    state.m_Falling[4].y = 479;
    state.m_Falling[5].y = 480;
    RecordingCanvas g;
    state.DrawHeavyRain(&g, sheet.get(), 1);
    ASSERT_EQ(g.draws.size(), 2u);
    EXPECT_EQ(g.draws[0].frame, 146);
    // Record 2 comes first: x is 10 * 2 and the even index gives frame 146.
    EXPECT_EQ(g.draws[0].x, 20);
    EXPECT_EQ(g.draws[0].colour, 0x8FFFFFFFu);
    EXPECT_EQ(g.draws[1].y, 479);
    EXPECT_EQ(g.m_color, 0xFFFFFFFFu);
    RecordingCanvas other;
    state.DrawHeavyRain(&other, sheet.get(), 4);
    EXPECT_TRUE(other.draws.empty());
}

TEST_F(MatchWeather, WithoutIntensitySnowCrossesOnceAndOnlyTheFirstFlakeShows)
{
    state.RefreshSnow();
    // Cleared after RefreshSnow, so the intensity is zero for the update whatever the refresh does
    // to it.
    CGSMatchPlaying::WeatherCount = 0;
    for (auto& r : state.m_Falling)
        r = {126, 400, 100, 0, 0};
    state.UpdateSnow();
    for (int i = 0; i < 15; ++i) {
        // Without intensity only the first seven records move, each 10 to 20 down and at most 5 to
        // either side; the rest keep their place.
        if (i < 7) {
            EXPECT_GE(state.m_Falling[i].y, 110) << i;
            EXPECT_LE(state.m_Falling[i].y, 120) << i;
            EXPECT_GE(state.m_Falling[i].x, 395) << i;
            EXPECT_LE(state.m_Falling[i].x, 405) << i;
        } else {
            EXPECT_EQ(state.m_Falling[i].y, 100) << i;
        }
    }
    RecordingCanvas g;
    state.DrawHeavySnow(&g, sheet.get());
    ASSERT_EQ(g.draws.size(), 1u);
    EXPECT_EQ(g.draws[0].frame, 126);
    // Below the canvas nothing is renewed.
    state.m_Falling[0].y = 600;
    // Zero intensity fails the renewal rule for every record, and a flake already below the canvas
    // does not fall further either.
    state.UpdateSnow();
    EXPECT_EQ(state.m_Falling[0].y, 600);
}

TEST_F(MatchWeather, SnowAtItsMatchIntensityUsesAllFifteenFlakes)
{
    state.InitWeather(2);
    for (const auto& r : state.m_Falling) {
        EXPECT_EQ(r.frame, 126);
        EXPECT_LE(r.y, 0);
    }
    for (auto& r : state.m_Falling)
        r = {126, 400, 100, 0, 0};
    // With the match intensity the update moves all fifteen records, not just the first seven.
    state.UpdateWeather();
    for (const auto& r : state.m_Falling)
        EXPECT_GT(r.y, 100);
    // The intensity asks for 30 flakes; the table's 15 are drawn.
    RecordingCanvas g;
    state.DrawHeavySnow(&g, sheet.get());
    EXPECT_EQ(g.draws.size(), 15u);
    // Flakes below the canvas come back above it (records 0-4 at intensity 100).
    for (auto& r : state.m_Falling)
        r.y = 700;
    // Renewal follows the same limit as rain: records 0 to 4 return to the top and the others stay
    // at 700.
    state.UpdateSnow();
    for (int i = 0; i < 15; ++i) {
        if (i < 5)
            EXPECT_LE(state.m_Falling[i].y, 0) << i;
        else
            EXPECT_EQ(state.m_Falling[i].y, 700) << i;
    }
}

}  // namespace
