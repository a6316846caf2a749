// The match head-up display: the score-board clock, the radar's box, dots and
// dot frames, the result board's scorer lines and marquees, and the score
// board drawn by the match state into a recording pen on the sample data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/gs/MatchHudLayout.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsGL.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundNameTables.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/StringInGame.h"
#include "tests/src/game/StateOnData.h"
#include "tests/src/game/ai/gs/MatchOverlaysFixture.h"

using namespace matchhud;

namespace {

// The clock counts 12000 units to the minute and 200 to the second. Extra time has 90 minutes
// (1080000 units) taken off first, so 1100000 in period 3 leaves 20000 units, which is 1:40. The
// limit depends on the period and not on the clock alone: 1200000 reads 90:00 in period 2,
// although the same value would be 10:00 in extra time.
TEST(MatchHudClock, ShowsPeriodTimeLimitedToThePeriod)
{
    struct Case {
        uint32_t clock;
        int period;
        int minutes, seconds;
    } cases[] = {
        {0, 1, 0, 0},
        {1100000, 3, 1, 40},    // extra time counts from 0 again
        {540000, 1, 45, 0},     // at the limit
        {600000, 1, 45, 0},     // past the limit
        {1079999, 2, 89, 59},
        {1200000, 2, 90, 0},
        {1260000, 3, 15, 0},
        {1300000, 4, 18, 20},
        {1500000, 4, 30, 0},
        {700000, 5, 0, 0},      // the shoot-out shows no time
    };
    for (const Case& c : cases) {
        const BoardClock b = ScoreBoardClock(c.clock, c.period);
        EXPECT_EQ(b.minutes, c.minutes) << c.clock << " period " << c.period;
        EXPECT_EQ(b.seconds, c.seconds) << c.clock << " period " << c.period;
    }
}

// The windows open at 42:00 (504000) and 87:00 (1044000), three minutes before the halves end.
// With a step of 20, the window is 3600 units long, which is 180 steps, and its last unit still
// counts as inside.
TEST(MatchHudClock, AddedTimeBoardWindowFollowsTheFrameStep)
{
    EXPECT_FALSE(AddedTimeBoardShown(503999, 20));
    EXPECT_TRUE(AddedTimeBoardShown(504000, 20));
    EXPECT_TRUE(AddedTimeBoardShown(504000 + 3600, 20));
    EXPECT_FALSE(AddedTimeBoardShown(504000 + 3601, 20));
    EXPECT_TRUE(AddedTimeBoardShown(1044000, 20));
    EXPECT_FALSE(AddedTimeBoardShown(1043999, 20));
    EXPECT_FALSE(AddedTimeBoardShown(700000, 20));
}

TEST(MatchHudRadar, BoxConstantsOnTheLandscapeCanvas)
{
    // The centre column is the left edge plus 67, and the quarter lines stand 34 columns to either
    // side of the centre. Halves are rounded down: (385 + 470) / 2 gives row 427. The dot tests
    // below use this same box, so a change here moves their expected values too.
    const RadarBox b = MakeRadarBox(854, 480);
    EXPECT_EQ(b.left, 359);
    EXPECT_EQ(b.cx, 426);
    EXPECT_EQ(b.q1, 392);
    EXPECT_EQ(b.q3, 460);
    EXPECT_EQ(b.top, 385);
    EXPECT_EQ(b.bottom, 470);
    EXPECT_EQ(b.cy, 427);
}

// Expected positions are canvas pixels, worked out from world units by integer arithmetic. A ball
// at the centre of the pitch stands two columns right of the box's centre, at 426 + 2 = 428. World
// x of 400 is worth 3 columns, which gives 431.
TEST(MatchHudRadar, BallDots)
{
    const RadarBox b = MakeRadarBox(854, 480);
    // The two z rows sit on either side of 427, the centre's row number, which is compared with
    // the world z itself. Both 400 and 500 scale to 3 rows, so the plain result is 430 for each;
    // 500 is above 427 and loses one row, giving 429.
    struct Case {
        const char* what;
        int bx, bz;
        int x, y;
    } cases[] = {
        {"ball at the origin", 0, 0, 428, 427},
        {"on the goal line at +x", 8448, 0, 496, 427},
        {"far beyond the box is limited", 40000, -40000, 497, 385},
        {"z up to the centre row number keeps its row", 400, 400, 431, 430},
        {"z past the centre row number moves one up", 0, 500, 428, 429},
        {"on the touch line", 0, 5376, 428, 468},
        {"left goal line", -8448, 0, 362, 427},
    };
    for (const Case& c : cases) {
        const RadarDot d = RadarBallDot(b, c.bx, c.bz);
        EXPECT_EQ(d.x, c.x) << c.what;
        EXPECT_EQ(d.y, c.y) << c.what;
    }
}

// Player dots are shifted by amounts that depend on the part of the box they fall in, and the two
// sides stand one column apart at the centre spot. The sums in the table keep the parts visible:
// centre column, scaled distance, then the shifts.
TEST(MatchHudRadar, PlayerAndUserDots)
{
    const RadarBox b = MakeRadarBox(854, 480);
    // World x of 2000 scales to 15 columns and 6000 to 47, both rounded towards zero. At -8448 the
    // limit holds the dot at column 362, three columns inside the left edge at 359.
    struct Case {
        const char* what;
        int px, side;
        int x;
    } cases[] = {
        {"side 0 at the centre spot", 0, 0, 430},
        {"side 1 at the centre spot", 0, 1, 431},
        {"on the first quarter line unchanged", -4256, 0, 393},
        {"between quarter and centre moves left", -2000, 0, 426 - 15 - 1 + 1},
        {"left of the quarter line moves right, limited", -8448, 0, 362},
        {"beyond the third quarter unchanged", 6000, 0, 426 + 47 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RadarPlayerDot(b, c.px, 0, c.side).x, c.x) << c.what;
    // The user's dot is neither limited nor moved right by one.
    const RadarDot u = RadarUserDot(b, -8448 * 4, 5376 * 4);
    // Four times the half pitch scales to 270 columns and 170 rows, so the marker lands at (157,
    // 597), far outside the box whose left edge is 359 and bottom 470. If a limit were added to
    // the user's dot, these two checks would fail.
    EXPECT_EQ(u.x, 426 - 270 + 1);
    EXPECT_EQ(u.y, 427 + 170);
    EXPECT_EQ(RadarUserDot(b, 0, 0).x, 429);
}

// A dot's frame is 33 plus its colour code, so colour 1 gives 34 and colour 11 gives 44. The first
// colours are used when they differ; otherwise the second colours are tried, side 1 before side 0.
TEST(MatchHudRadar, DotFramesTellTheSidesApart)
{
    // In the third row side 1 has colour 1 twice, so its second colour cannot help and side 0
    // moves to colour 5, frame 38. The user marker follows the colour side 0 ends up with: in the
    // last row the fixed frame 38 has replaced yellow, so marker 45 stays.
    struct Case {
        const char* what;
        uint8_t k0[2], k1[2];
        int f0, f1, user;
    } cases[] = {
        {"different first colours", {1, 2}, {3, 4}, 34, 36, 45},
        {"side 1 falls back to its second colour", {1, 2}, {1, 4}, 34, 37, 45},
        {"then side 0 to its second colour", {1, 5}, {1, 1}, 38, 34, 45},
        {"all equal: fixed frames", {2, 2}, {2, 2}, 38, 37, 45},
        {"colour 8 on side 0 takes the other user marker", {8, 0}, {3, 0}, 41, 36, 32},
        {"colour 11 on side 0 takes the other user marker", {11, 0}, {3, 0}, 44, 36, 32},
        {"colour 8 after the last tie rule keeps marker 45", {8, 8}, {8, 8}, 38, 37, 45},
    };
    for (const Case& c : cases) {
        const RadarFrames f = RadarDotFrames(c.k0, c.k1);
        EXPECT_EQ(f.side[0], c.f0) << c.what;
        EXPECT_EQ(f.side[1], c.f1) << c.what;
        EXPECT_EQ(f.user, c.user) << c.what;
    }
}

// Builds a record from whole minutes so that the tests can read in match minutes while the code
// under test gets clock units. The side given is the scorer's own team, which for an own goal is
// not the side that is credited.
GoalRecord Goal(uint32_t minute, int scorer, int side)
{
    GoalRecord g;
    g.time = minute * kClockUnitsPerMinute;
    g.scorer = scorer;
    g.scorerSide = side;
    return g;
}

// The second argument of BuildScorerList is the side whose goals are listed. A goal whose
// scorerSide differs from it is an own goal. Times stay in clock units here; turning them into
// minutes is left to the drawing.
TEST(MatchHudResultBoard, ScorerLines)
{
    EXPECT_TRUE(BuildScorerList({}, 0).empty());

    // Two goals by one player make one line; lines follow the first goals.
    std::vector<GoalInfoInEndOfMatch> l =
        BuildScorerList({Goal(12, 7, 0), Goal(30, 9, 0), Goal(77, 7, 0)}, 0);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].scorer, 7);
    EXPECT_EQ(l[0].times, (std::vector<int32_t>{12 * 12000, 77 * 12000}));
    EXPECT_EQ(l[1].scorer, 9);
    EXPECT_EQ(l[0].ownGoal, 0);

    // An own goal is marked on the scoring side's line of the opponent.
    l = BuildScorerList({Goal(40, 21, 0)}, 1);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].ownGoal, 1);

    // A match given up: three goals whose third has no scorer list nobody.
    EXPECT_TRUE(BuildScorerList({Goal(0, 0xFFFF, 1), Goal(0, 0xFFFF, 1), Goal(0, 0xFFFF, 1)}, 1).empty());
    // An unknown scorer elsewhere still gives a line (with an empty name).
    l = BuildScorerList({Goal(5, 0xFFFF, 0), Goal(6, 4, 0)}, 0);
    // Two goals, one without a scorer, must not be taken for a match given up, which needs the
    // third goal to have no scorer. Each of the two therefore keeps a line, in the order of the
    // goals.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].scorer, 0xFFFF);
}

// The team's 16 colour classes are mapped to the codes 1 to 11 that RadarDotFrames adds to 33. The
// kit number picks the byte pair: 12 and 13 for kit 0, 14 and 15 for kit 1.
TEST(MatchHudRadar, KitClassesFoldOntoTheSheetsDots)
{
    // Team record bytes 12-15: first kit 3 (green) and 0 (red), second kit
    // 13 (teal) and 8 (yellow).
    uint8_t record[36] = {};
    record[12] = 3;
    record[13] = 0;
    record[14] = 13;
    record[15] = 8;
    uint8_t kit[2];
    WornKitColours(record, 0, kit);
    EXPECT_EQ(kit[0], 3);
    EXPECT_EQ(kit[1], 7) << "red takes the claret dot";
    WornKitColours(record, 1, kit);
    EXPECT_EQ(kit[0], 5) << "teal takes the sky-blue dot";
    EXPECT_EQ(kit[1], 8);
    // Staying within 1 to 11 keeps the dot frames at 34 to 44. A code of 12 would give frame 45
    // and a code of -1 would give 32, which are the two user markers.
    for (int c = 0; c < 16; ++c) {
        EXPECT_GE(RadarColourCode(c), 1) << c;
        EXPECT_LE(RadarColourCode(c), 11) << c;
    }
}

// The action fatigue is cut to a whole number before the losses are taken off: 10.6 becomes 10, so
// 100 - 10 - 5 is 85, where subtracting first would leave 84.4. A negative rest loss adds stamina.
// The result is not limited to 0 to 100, as 101 and -10 show.
TEST(MatchHudPanel, StaminaTakesTheActionFatigueAndBothLosses)
{
    struct Case {
        float action;
        int run, rest, stamina;
    } cases[] = {
        {0.0f, 0, 0, 100},
        {10.6f, 5, 0, 85},
        {10.6f, 5, -3, 88},
        {10.6f, 0, -11, 101},  // the whole sum would truncate to 0 and show 100
        {80.0f, 30, 0, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelStamina(c.action, c.run, c.rest), c.stamina) << c.action << " " << c.run << " " << c.rest;
}

// Arguments are the side, the current offset, the text's width and the box's width; the result is
// the next offset. Side 0 counts up and side 1 counts down. With a text 150 wide, offsets run from
// 0 to 150 inclusive and then return to 0. A text exactly as wide as the box fits, and its offset
// is put back to 0.
TEST(MatchHudResultBoard, MarqueeRunsOnlyWhenTheMinutesDoNotFit)
{
    EXPECT_EQ(ScorerScroll(0, 37, 100, 100), 0);
    EXPECT_EQ(ScorerScroll(1, -37, 90, 100), 0);
    EXPECT_EQ(ScorerScroll(0, 0, 150, 100), 1);
    EXPECT_EQ(ScorerScroll(0, 149, 150, 100), 150);
    EXPECT_EQ(ScorerScroll(0, 150, 150, 100), 0);
    EXPECT_EQ(ScorerScroll(1, 0, 150, 100), -1);
    EXPECT_EQ(ScorerScroll(1, -149, 150, 100), -150);
    EXPECT_EQ(ScorerScroll(1, -150, 150, 100), 0);
}

// Records what the display draws.
class RecordingPen : public CHudPen {
public:
    // The fields are shared by the kinds of drawing, so their meaning follows kind. For text,
    // sheet holds the font and id the anchor. For a clip, id holds the width and flags the height.
    // Flag() adds a further kind, 'G', with the team in id.
    struct Op {
        char kind;  // 'F' frame, 'A' animation, 'T' text, 'C' clip
        int sheet, id, x, y, flags;
        std::string text;
    };
    std::vector<Op> ops;
    void Frame(int sheet, int frame, int x, int y, int flags) override { ops.push_back({'F', sheet, frame, x, y, flags, ""}); }
    void Anim(int sheet, int slot, int x, int y, int flags) override { ops.push_back({'A', sheet, slot, x, y, flags, ""}); }
    void Text(int font, const char* text, int x, int y, int anchor, int) override
    {
        ops.push_back({'T', font, anchor, x, y, 0, text ? text : ""});
    }
    // Widths and heights are fixed numbers, 6 per character here, so positions that depend on
    // measuring do not change with the real font and sheets.
    int TextWidth(int, const char* text) override { return text ? 6 * (int)std::string(text).size() : 0; }
    int FrameWidth(int, int) override { return 20; }
    int FrameHeight(int, int) override { return 18; }
    void Clip(int x, int y, int w, int h) override { ops.push_back({'C', 0, w, x, y, h, ""}); }
    void ResetClip() override {}
    void Flag(int team, int x, int y) override { ops.push_back({'G', 0, team, x, y, 0, ""}); }
    void Colour(uint32_t) override {}
    void Batch(bool) override {}

    std::string TextAt(int x, int y) const
    {
        for (const Op& o : ops)
            if (o.kind == 'T' && o.x == x && o.y == y)
                return o.text;
        return "<none>";
    }
    bool HasFrame(int sheet, int frame, int x, int y) const
    {
        for (const Op& o : ops)
            if (o.kind == 'F' && o.sheet == sheet && o.id == frame && o.x == x && o.y == y)
                return true;
        return false;
    }
};

// The sound director's view of a match whose home side is club 86 (its own
// chant, 54).
class HomeClubContext : public ISoundContext {
public:
    int GetHomeTeamNumber() const override { return 86; }
    int Random(int) override { return 0; }  // the club's own chant, not a generic one
};

// Runs the match state on the sample data and sends its display into pen, so that tests can check
// drawing calls by position. A test that needs real pixels gives the state a null pen and reads
// the canvas through HudPicture.
class MatchHudOnData : public StateOnData<CGSMatchPlaying> {
protected:
    MatchHudOnData() : StateOnData<CGSMatchPlaying>("match_hud") {}
    void SetUp() override
    {
        StateOnData<CGSMatchPlaying>::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so it has
        // to be asked for here before game and state are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(game->GetAIManager(), nullptr);
        tm = game->GetAIManager()->GetTeamManager();
        ASSERT_NE(tm, nullptr);
        state->SetHudPen(&pen);
    }
    void TearDown() override
    {
        // The game must get its own sound manager back before the base tears it down, because
        // sound is a member of this fixture and goes away with it. gameSound is null in tests that
        // did not call RecordSound, and then nothing is put back.
        if (gameSound)
            game->SetSoundManager(gameSound);
        StateOnData<CGSMatchPlaying>::TearDown();
    }
    // Puts a recording sound director in the game's place (given back at
    // the end of the test).
    void RecordSound()
    {
        sound.SetContext(&soundContext);
        sound.Initialize(false);
        ASSERT_NE(sound.layer, nullptr);
        // The old manager has to be read before it is replaced. Call this once per test: a second
        // call would store the recording director itself as the one to give back.
        gameSound = game->GetSoundManager();
        game->SetSoundManager(&sound);
    }
    CTeamManager* tm = nullptr;
    RecordingPen pen;
    HomeClubContext soundContext;
    overlaytest::RecordingSound sound;
    CSoundManager* gameSound = nullptr;
};

// Checks the path from the shared match status to the drawn digits. The minutes stand at columns
// 70 and 86, the colon at 89, the seconds at 92 and 108. Single digits are padded with a zero, so
// 1:40 is drawn as 0, 1, 4, 0.
TEST_F(MatchHudOnData, ScoreBoardShowsTheClockOfThePeriod)
{
    struct Case {
        uint32_t clock;
        int period;
        const char* digits[4];
    } cases[] = {
        {1100000, 3, {"0", "1", "4", "0"}},
        {600000, 1, {"4", "5", "0", "0"}},
    };
    for (const Case& c : cases) {
        pen.ops.clear();
        _TeamShareStatus* st = tm->GetShareStatus();
        st->m_eMatchState = MATCH_STATE_NORMAL;
        st->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        st->m_nPeriod = c.period;
        st->m_uMatchTime = c.clock;
        state->RenderMatchInfo(nullptr);
        EXPECT_TRUE(pen.HasFrame(kSheetPause, 24, 50, 9));
        EXPECT_EQ(pen.TextAt(70, 11), c.digits[0]);
        EXPECT_EQ(pen.TextAt(86, 11), c.digits[1]);
        EXPECT_EQ(pen.TextAt(89, 11), ":");
        EXPECT_EQ(pen.TextAt(92, 11), c.digits[2]);
        EXPECT_EQ(pen.TextAt(108, 11), c.digits[3]);
    }
}

// UpdateRadar computes and stores the positions, and RenderRadar draws them. The frame counter
// goes up once per RenderRadar call, and a call in the penalty state draws nothing and sets it
// back to 0.
TEST_F(MatchHudOnData, RadarStoresTheBallAtTheOriginAndHidesInThePenaltyState)
{
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_NORMAL;
    st->m_nPeriod = 1;
    if (CFootBall* ball = game->GetAIManager()->GetFootBall())
        ball->PutDownFootball(0, 0);
    state->UpdateRadar(nullptr);
    EXPECT_EQ(state->m_radarBall[0], 428);
    EXPECT_EQ(state->m_radarBall[1], 427);
    state->RenderRadar(nullptr);
    state->RenderRadar(nullptr);
    EXPECT_EQ(state->m_radarFrames, 2);
    EXPECT_TRUE(pen.HasFrame(kSheetPause, 33, 359 + 137 - 15, 480 - 94));
    st->m_eMatchState = MATCH_STATE_PENALTY;
    pen.ops.clear();
    state->RenderRadar(nullptr);
    EXPECT_EQ(state->m_radarFrames, 0);
    EXPECT_TRUE(pen.ops.empty());
}

// Twenty different scorers would make twenty lines; the board must stop at kScorerLines while
// ResultBoardGoals still returns the full twenty.
TEST_F(MatchHudOnData, ResultBoardListsAtMostSeventeenScorersASide)
{
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_NORMAL;
    st->m_nPeriod = 2;
    CTeam* home = tm->GetTeam(0);
    // 20 goals by 20 different scorers, one a minute.
    for (int g = 0; g < 20; ++g) {
        // RecordGoal takes the time from the shared status, so the clock has to be set before each
        // call. It is also needed to raise m_iGoals by hand, because ResultBoardGoals lists goals
        // according to that count.
        st->m_uMatchTime = (uint32_t)(g + 1) * 12000;
        tm->RecordGoal(0, (uint16_t)(100 + g), 0xFFFF);
        home->m_iGoals = g + 1;
    }
    ASSERT_EQ(state->ResultBoardGoals(0).size(), 20u);
    EXPECT_EQ(state->ResultBoardGoals(0)[4].time, 5u * 12000);
    // The result board shows in a normal match (the set-up's default kind
    // is the players-only match).
    game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    st->m_eMatchState = MATCH_STATE_HALF_END;
    st->m_nFrameCounter = 5;
    pen.ops.clear();
    state->RenderMatchInfo(nullptr);
    int minuteLines = 0;
    // One clip is set for the minutes of each scorer line, so counting clips counts lines. The
    // away side has no goals and adds none.
    for (const RecordingPen::Op& o : pen.ops)
        if (o.kind == 'C')
            ++minuteLines;
    EXPECT_EQ(minuteLines, kScorerLines) << "AI type " << game->GetAIManager()->GetDevice()->GetAIType();
    // A new match (goals back to 0) lists nobody.
    home->m_iGoals = 0;
    // The records of the twenty goals are still stored at this point; setting the count to 0 is
    // enough to hide them.
    EXPECT_TRUE(state->ResultBoardGoals(0).empty());
}

// A goal's time must be read from its record. If the board used the running clock, the time would
// be 80:00 and not the 23:00 at which the goal was stored.
TEST_F(MatchHudOnData, ResultBoardTakesGoalTimesAndScorerSidesFromTheGoalRecords)
{
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_nPeriod = 2;
    // Side 1's goal at 23:00 was an own goal by a side-0 player; the board
    // is drawn much later.
    st->m_uMatchTime = 23 * 12000;
    tm->RecordGoal(1, 77, 0xFFFF);
    // The scorer's side is written into the record directly, after RecordGoal, because that call
    // has no argument for it here. Side 0 in a record of side 1 is what BuildScorerList turns into
    // an own goal.
    tm->m_GoalRecords[1][0].m_nScorerSide = 0;
    tm->GetTeam(1)->m_iGoals = 1;
    st->m_uMatchTime = 80 * 12000;
    const std::vector<GoalRecord> goals = state->ResultBoardGoals(1);
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(goals[0].time, 23u * 12000);
    const std::vector<GoalInfoInEndOfMatch> lines = BuildScorerList(goals, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ownGoal, 1);
    EXPECT_EQ(lines[0].times[0] / kClockUnitsPerMinute, 23);
}

// Both teams have the same first kit colour, so the yellow dots can come only from side 1's second
// kit. If the worn kit number were ignored, the count of frame 41 (33 + 8) would stay 0.
TEST_F(MatchHudOnData, RadarDotsWearTheTeamsKitColours)
{
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_NORMAL;
    st->m_nPeriod = 1;
    tm->GetTeam(0)->m_TeamInfo.data[12] = 3;   // green first kit
    tm->GetTeam(1)->m_TeamInfo.data[12] = 3;
    tm->GetTeam(1)->m_TeamInfo.data[14] = 8;   // yellow second kit, worn
    game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nKit[0] = 0;
    game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nKit[1] = 1;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (CPlayer* p = tm->GetTeam(side)->GetPlayer(i))
                p->m_nControl = 1;
    state->UpdateRadar(nullptr);
    state->RenderRadar(nullptr);
    int green = 0, yellow = 0;
    for (const RecordingPen::Op& o : pen.ops) {
        // Each comparison adds 1 when it holds. The exact number of dots is left open, since the
        // test is about colours and not about how many players are shown.
        green += o.kind == 'F' && o.id == 33 + 3;
        yellow += o.kind == 'F' && o.id == 33 + 8;
    }
    EXPECT_GT(green, 0);
    EXPECT_GT(yellow, 0);
}

TEST_F(MatchHudOnData, ShootOutGameShowsTheShootOutBoardInsteadOfTheScoreBoard)
{
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_NORMAL;
    st->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    st->m_nPeriod = 1;
    game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    MatchHost()->m_flags.penaltyShootOutMode = 1;
    state->RenderMatchInfo(nullptr);
    // The flag belongs to the match host and not to this fixture, so it is cleared right after the
    // drawing and before the checks, to keep it from reaching later tests.
    MatchHost()->m_flags.penaltyShootOutMode = 0;
    EXPECT_FALSE(pen.HasFrame(kSheetPause, 24, 50, 9));
    EXPECT_NE(pen.TextAt(622, 18), "<none>");
}

// The flags must be taken from m_iTeamID of the two teams, home first. Two unlike numbers are used
// so that a swapped order or a repeated side would show.
TEST_F(MatchHudOnData, ResultBoardFlagsInAHistoryChallengeAreTheFlagTeams)
{
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_HALF_END;
    st->m_nPeriod = 2;
    game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    game->m_bHistoryChallenge = true;
    tm->GetTeam(0)->m_iTeamID = 12;
    tm->GetTeam(1)->m_iTeamID = 34;
    state->RenderMatchInfo(nullptr);
    game->m_bHistoryChallenge = false;
    std::vector<int> flags;
    for (const RecordingPen::Op& o : pen.ops)
        if (o.kind == 'G')
            flags.push_back(o.id);
    EXPECT_EQ(flags, (std::vector<int>{12, 34}));
}

// ---- sounds of the head-up display and the intro ---------------------------------------

TEST_F(MatchHudOnData, IntroStartsTheHomeChantOncePerOpeningBoard)
{
    RecordSound();
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_ENTRANCE;
    tm->m_nEntranceCameraStep = 36;
    // The opening board's 40 frames, each drawn twice.
    for (int now = 100; now < 140; ++now)
        for (int draw = 0; draw < 2; ++draw) {
            st->m_nFramesSinceSetMatchState = now;
            state->RenderIntro();
        }
    EXPECT_EQ(sound.layer->played, (std::vector<int>{54}));
    // Past the opening board, and the featured-player card: no chant.
    st->m_nFramesSinceSetMatchState = 200;
    state->RenderIntro();
    tm->m_nEntranceCameraStep = 33;
    state->RenderIntro();
    EXPECT_EQ(sound.layer->played, (std::vector<int>{54}));
    // The next step opens a new board: its chant.
    tm->m_nEntranceCameraStep = 37;
    // The frame counter keeps running across boards, so 300 is later than the 200 that was silent
    // for step 36. The change of step is what allows the next chant, and the second draw must not
    // repeat it.
    st->m_nFramesSinceSetMatchState = 300;
    state->RenderIntro();
    state->RenderIntro();
    EXPECT_EQ(sound.layer->played, (std::vector<int>{54, 54}));
}

// The flag silences the voice but not the name above the player, so both cases expect
// m_nameOnHeadPlayer to change and only the first expects a sound.
TEST_F(MatchHudOnData, NameCallOfANewBallHolderFollowsTheNoNameCallFlag)
{
    RecordSound();
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_NORMAL;
    st->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    st->m_nPeriod = 1;
    CPlayer* holder = tm->GetTeam(0)->GetPlayer(9);
    ASSERT_NE(holder, nullptr);
    _PlayerDataBase& record = tm->GetTeam(0)->m_SquadPlayers[9];
    holder->m_pDataBase = &record;
    // The 16-byte name field is cleared first, so the 9 characters copied in are followed by
    // zeros. The sound is looked up by the surname alone, without the initial.
    std::memset(record.data + _PlayerDataBase::kName, 0, 16);
    std::memcpy(record.data + _PlayerDataBase::kName, "K. ALDAMI", 9);
    int variants = 0;
    const int row = CSoundManager::FindSoundIndex("ALDAMI", variants);
    ASSERT_GE(row, 0);
    // The expected sound is the name's base index plus an offset that depends on the holder's
    // position: 463 inside the zone that IsInForbiddenZone(0) tests, 462 elsewhere.
    const int call = kcNameIndexList[row] + (holder->IsInForbiddenZone(0) ? 463 : 462);
    struct Case {
        uint8_t noNameCall;
        std::vector<int> played;
    } cases[] = {{0, {call}}, {1, {}}};
    for (const Case& c : cases) {
        // Everything that could hold back a call is reset: the recorded list, the stream, the last
        // named player and the cooldown. Otherwise the second case could stay silent because of
        // the first one, and the flag would not be tested.
        sound.layer->played.clear();
        sound.StopStream(0);
        state->m_nameOnHeadPlayer = nullptr;
        state->m_nameCallCooldown = 0;
        tm->m_bNoNameCall = c.noNameCall;
        st->m_pBallOwner = holder;
        state->RenderMatchInfo(nullptr);
        EXPECT_EQ(sound.layer->played, c.played) << "no-name-call flag " << (int)c.noNameCall;
        EXPECT_EQ(state->m_nameOnHeadPlayer, holder) << "the name is still shown over his head";
    }
}

// ---- what the head-up display looks like on the sample data -------------------------------

// Draws on the 854 x 480 canvas, cleared black, and keeps the picture.
class HudPicture {
public:
    HudPicture(CGame* game, OpenGLES::OpenGLES2::OpenGLES20Context* gl) : m_game(game), m_gl(gl) {}
    // Clears, draws and reads back in one go, replacing any earlier picture. The buffer is sized
    // before the read because OpenGL writes straight into it, 4 bytes per pixel.
    template <class DrawFn>
    void Draw(DrawFn draw)
    {
        m_gl->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        m_gl->glClear(GL_COLOR_BUFFER_BIT);
        CGraphicsGL* g = m_game->GetGraphics();
        g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
        g->EnableBatch(false);
        draw(g);
        g->EndDraw2D(false);
        m_gl->glFinish();
        m_rgba.assign((size_t)854 * 480 * 4, 0);
        m_gl->glReadPixels(0, 0, 854, 480, GL_RGBA, GL_UNSIGNED_BYTE, m_rgba.data());
    }
    // Luminance 0-255 of canvas pixel (x, y) (top-left origin).
    int Luma(int x, int y) const
    {
        // OpenGL returns the bottom row first, so canvas row 0 is row 479 of the buffer. The
        // weights add up to 1000, which keeps white at 255. There is no range check: x must be 0
        // to 853 and y 0 to 479, and Draw must have run.
        const unsigned char* p = &m_rgba[((size_t)(479 - y) * 854 + (size_t)x) * 4];
        return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
    }
    // Runs of columns with a bright pixel between rows y0 and y1, from x0 to x1.
    std::vector<std::pair<int, int>> InkRuns(int x0, int x1, int y0, int y1) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = x0; x <= x1; ++x) {
            bool ink = false;
            for (int y = y0; y <= y1 && !ink; ++y)
                ink = Luma(x, y) > 128;
            // A bright column next to the last run lengthens it; after a gap of at least one
            // column it opens a new run. Bright columns 10, 11 and 13 give (10, 11) and (13, 13).
            if (ink && (runs.empty() || runs.back().second != x - 1))
                runs.push_back({x, x});
            else if (ink)
                runs.back().second = x;
        }
        return runs;
    }

    // First and last column, from x0 to x1, where some pixel between rows y0
    // and y1 differs from `other`; (-1, -1) when none does.
    std::pair<int, int> ChangedColumns(const HudPicture& other, int x0, int x1, int y0, int y1) const
    {
        std::pair<int, int> span{-1, -1};
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y) {
                const size_t i = ((size_t)(479 - y) * 854 + (size_t)x) * 4;
                // Three bytes are compared, so a difference in alpha alone does not count. One
                // differing row is enough for a column, and the search goes on to the next column.
                // Both pictures must have been drawn already.
                if (std::memcmp(&m_rgba[i], &other.m_rgba[i], 3) != 0) {
                    if (span.first < 0)
                        span.first = x;
                    span.second = x;
                    break;
                }
            }
        return span;
    }

private:
    CGame* m_game;
    OpenGLES::OpenGLES2::OpenGLES20Context* m_gl;
    std::vector<unsigned char> m_rgba;
};

TEST_F(MatchHudOnData, ScoreBoardFontKeepsLettersApartAndClockDigitsTogether)
{
    game->InitFont();
    ASSERT_NE(game->GetFont(2), nullptr);
    HudPicture pic(game, gl);
    // A team code: three letters, three separate runs of ink.
    pic.Draw([&](CGraphics* g) {
        char text[] = "KOR";
        game->GetFont(2)->DrawString(g, text, 100, 100, kAnchorLeftTop);
    });
    EXPECT_EQ(pic.InkRuns(90, 160, 98, 118).size(), 3u) << "the letters run into each other";

    // The clock at 50:20 as the score board places it.
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_NORMAL;
    st->m_ePlacementState = PLACEMENT_STATE_ENTERED;
    st->m_nPeriod = 2;
    st->m_uMatchTime = 50 * 12000 + 20 * 200;
    // Without a pen the state draws with the real graphics, which is what the picture needs.
    state->SetHudPen(nullptr);
    pic.Draw([&](CGraphics*) { state->RenderMatchInfo(nullptr); });
    const std::vector<std::pair<int, int>> runs = pic.InkRuns(40, 130, 12, 30);
    // This has to stop the test when it fails, because runs[4] is read below. A difference of 5
    // between the end of one digit and the start of the next means at most 4 dark columns between
    // them.
    ASSERT_EQ(runs.size(), 5u) << "5, 0, the colon, 2 and 0";
    // Within a pair the digits stand closer than a word space.
    EXPECT_LE(runs[1].first - runs[0].second, 5);
    EXPECT_LE(runs[4].first - runs[3].second, 5);
}

TEST_F(MatchHudOnData, DarkTextsSitOnLightFields)
{
    ASprite pause("menu_2011\\pause", 1.0f, 1, false);
    HudPicture pic(game, gl);
    // Just the background frames are painted, with no text, so the sampled points show the field
    // itself. Frame 184 is placed by its own width plus 480, halved, to the left of the canvas
    // centre.
    pic.Draw([&](CGraphics* g) {
        pause.PaintFrame(g, 182, 160, 410, 0, 0, 0);
        const int w = pause.GetFrameWidth(184);
        pause.PaintFrame(g, 184, 854 / 2 - (w + 480) / 2, 10, 0, 0, 0);
    });
    // Around the result board's score (the black font, centred at 427, 416).
    EXPECT_GT(pic.Luma(427 - 45, 425), 150);
    EXPECT_GT(pic.Luma(427 + 45, 425), 150);
    // Behind the stadium's name on the versus card (the black font at 427, 30).
    EXPECT_GT(pic.Luma(427 - 120, 38), 150);
    EXPECT_GT(pic.Luma(427 + 120, 38), 150);
}

// Stadiums 0 and 9 give two texts joined by a comma and a space, while 16 gives one text without a
// comma. For 17 the result must be empty although buf still holds the previous answer, so the
// function has to write the terminator.
TEST_F(MatchHudOnData, IntroPlaceLineNamesTheStadiumsCityAndCountry)
{
    char buf[96];
    GetStadiumPositionByStadiumID(buf, (int)sizeof buf, 0);
    EXPECT_EQ(std::string(buf), std::string(StringInGame::GetText(2301)) + ", " + StringInGame::GetText(503));
    GetStadiumPositionByStadiumID(buf, (int)sizeof buf, 9);
    EXPECT_EQ(std::string(buf), std::string(StringInGame::GetText(2316)) + ", " + StringInGame::GetText(498));
    GetStadiumPositionByStadiumID(buf, (int)sizeof buf, 16);
    EXPECT_EQ(std::string(buf), StringInGame::GetText(1794));
    GetStadiumPositionByStadiumID(buf, (int)sizeof buf, 17);
    EXPECT_EQ(std::string(buf), "");
}

TEST_F(MatchHudOnData, ScrollingTextStandsWhenItFitsAndOtherwiseAdvancesTheSharedOffset)
{
    game->InitFont();
    CFont* f = game->GetFont(3);
    ASSERT_NE(f, nullptr);
    char shortName[] = "AB";
    char longName[] = "WWWWWWWWWWWWWWW";
    f->UpdateStringSize(longName, true);
    const int longW = f->GetMeasuredWidth();
    // The later checks mean something only if the name is really too wide for the 120-pixel box,
    // and that depends on the font's data.
    ASSERT_GT(longW, 120 + 49);
    CGraphics* g = game->GetGraphics();
    // This is a reference to the one offset that scrolling texts share, so the test can both set
    // it and watch it. Two long names drawn in a frame move it twice, from 7 to 9.
    int& offset = ScrollingTextOffset();
    offset = 7;
    DrawScrollingText(g, shortName, 10, 10, 120, 20, f, 0);
    EXPECT_EQ(offset, 7) << "a name that fits leaves the offset";
    DrawScrollingText(g, longName, 10, 10, 120, 20, f, 0);
    DrawScrollingText(g, longName, 10, 40, 120, 20, f, 0);
    EXPECT_EQ(offset, 9) << "every long name drawn moves the shared offset";
    offset = 120 + longW;
    DrawScrollingText(g, longName, 10, 10, 120, 20, f, 0);
    EXPECT_EQ(offset, 0) << "past the box and the name, the offset starts again";
}

TEST_F(MatchHudOnData, LineUpSheetScrollsANameTooLongForItsBox)
{
    game->InitFont();
    // The game owns the menu factory the boot state would make.
    if (!game->GetMenuFactory())
        game->SetMenuFactory(std::make_unique<CMenuFactory>(game, game->GetM3DDevice2()).release());
    CMenuFactory* factory = game->GetMenuFactory();
    if (!factory->GetMenuSprite(MENU_SPRITE_PAUSE))
        factory->LoadResource();
    ASprite* sheet = factory->GetMenuSprite(MENU_SPRITE_PAUSE);
    ASSERT_NE(sheet, nullptr);
    CTeam* home = tm->GetTeam(0);
    // The whole line-up gets the one-letter name "A", which fits its box. The first player's name
    // is then the only one that can scroll, and the offset can be expected to move by exactly one
    // per drawing.
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* p = home->GetPlayer(i);
        ASSERT_NE(p, nullptr);
        p->m_pDataBase = &home->m_SquadPlayers[i];
        std::memset(p->m_pDataBase->data + _PlayerDataBase::kName, 0, 16);
        p->m_pDataBase->data[_PlayerDataBase::kName] = 'A';
    }
    uint8_t* firstName = home->m_SquadPlayers[0].data + _PlayerDataBase::kName;
    const int X = 407 - (sheet->GetFrameWidth(175) + 446) / 2;
    const int Y = 240 - (sheet->GetFrameHeight(175) + 256) / 2;
    const int rowTop = Y + 152, rowBottom = Y + 176;

    HudPicture blank(game, gl);
    // An empty first name gives a reference picture of the same sheet. Comparing with it later
    // leaves the name's own pixels, whatever the background looks like.
    firstName[0] = 0;
    blank.Draw([&](CGraphics* g) { state->DrawMatchIntroKeyFrame(g, 0, 0, 0); });

    // Fifteen letters fill the 16-byte field up to its last byte, which is still zero from the
    // clearing above and ends the text.
    std::memcpy(firstName, "WWWWWWWWWWWWWWW", 15);
    // The name starts at X + 75 + 120 - offset. With an offset of 130 that is 10 columns left of
    // the box, so the first changed column must be the box's edge at X + 75 instead.
    struct Case {
        int offset;
        int firstColumn;  // where the name starts, within a few pixels
    } cases[] = {
        {0, X + 75 + 120},   // it enters at the box's right edge
        {100, X + 75 + 20},
        {130, X + 75 - 10},  // leaving at the left: cut at the box
    };
    for (const Case& c : cases) {
        ScrollingTextOffset() = c.offset;
        HudPicture pic(game, gl);
        pic.Draw([&](CGraphics* g) { state->DrawMatchIntroKeyFrame(g, 0, 0, 0); });
        const std::pair<int, int> ink = pic.ChangedColumns(blank, X, X + 300, rowTop, rowBottom);
        ASSERT_GE(ink.first, 0) << "offset " << c.offset << ": the name is not drawn";
        // The range of 4 columns allows for empty space at the letter's left side. The lower bound
        // is strict, because a pixel before it would mean that the name was not cut at the box.
        EXPECT_GE(ink.first, std::max(c.firstColumn, X + 75)) << "offset " << c.offset;
        EXPECT_LE(ink.first, std::max(c.firstColumn, X + 75) + 4) << "offset " << c.offset;
        EXPECT_LT(ink.second, X + 75 + 120 + 15) << "offset " << c.offset << ": drawn past the box";
        EXPECT_EQ(ScrollingTextOffset(), c.offset + 1) << "one long name moves the offset once a frame";
    }
}

}  // namespace
