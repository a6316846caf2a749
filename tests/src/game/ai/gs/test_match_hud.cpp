// The match head-up display: the score-board clock, the radar's box, dots and
// dot frames, the result board's scorer lines and marquees, and the score
// board drawn by the match state into a recording pen on the sample data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/gs/MatchHudLayout.h"
#include "src/game/ai/match/TeamManager.h"
#include "tests/src/game/StateOnData.h"

using namespace matchhud;

namespace {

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
    const RadarBox b = MakeRadarBox(854, 480);
    EXPECT_EQ(b.left, 359);
    EXPECT_EQ(b.cx, 426);
    EXPECT_EQ(b.q1, 392);
    EXPECT_EQ(b.q3, 460);
    EXPECT_EQ(b.top, 385);
    EXPECT_EQ(b.bottom, 470);
    EXPECT_EQ(b.cy, 427);
}

TEST(MatchHudRadar, BallDots)
{
    const RadarBox b = MakeRadarBox(854, 480);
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

TEST(MatchHudRadar, PlayerAndUserDots)
{
    const RadarBox b = MakeRadarBox(854, 480);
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
    EXPECT_EQ(u.x, 426 - 270 + 1);
    EXPECT_EQ(u.y, 427 + 170);
    EXPECT_EQ(RadarUserDot(b, 0, 0).x, 429);
}

TEST(MatchHudRadar, DotFramesTellTheSidesApart)
{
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

GoalRecord Goal(uint32_t minute, int scorer, int side)
{
    GoalRecord g;
    g.time = minute * kClockUnitsPerMinute;
    g.scorer = scorer;
    g.scorerSide = side;
    return g;
}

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
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].scorer, 0xFFFF);
}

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
    int TextWidth(int, const char* text) override { return text ? 6 * (int)std::string(text).size() : 0; }
    int FrameWidth(int, int) override { return 20; }
    int FrameHeight(int, int) override { return 18; }
    void Clip(int x, int y, int w, int h) override { ops.push_back({'C', 0, w, x, y, h, ""}); }
    void ResetClip() override {}
    void Flag(int, int, int) override {}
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

class MatchHudOnData : public StateOnData<CGSMatchPlaying> {
protected:
    MatchHudOnData() : StateOnData<CGSMatchPlaying>("match_hud") {}
    void SetUp() override
    {
        StateOnData<CGSMatchPlaying>::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_NE(game->GetAIManager(), nullptr);
        tm = game->GetAIManager()->GetTeamManager();
        ASSERT_NE(tm, nullptr);
        state->SetHudPen(&pen);
    }
    CTeamManager* tm = nullptr;
    RecordingPen pen;
};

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

TEST_F(MatchHudOnData, ResultBoardListsAtMostSeventeenScorersASide)
{
    _TeamShareStatus* st = tm->GetShareStatus();
    st->m_eMatchState = MATCH_STATE_NORMAL;
    st->m_nPeriod = 2;
    CTeam* home = tm->GetTeam(0);
    // 20 goals by 20 different scorers, noted one frame at a time.
    for (int g = 0; g < 20; ++g) {
        tm->m_GoalRecords[0][g].m_nScorer = (uint16_t)(100 + g);
        home->m_iGoals = g + 1;
        st->m_uMatchTime = (uint32_t)(g + 1) * 12000;
        state->UpdateRadar(nullptr);
    }
    ASSERT_EQ(state->GetHudGoalLog(0).size(), 20u);
    EXPECT_EQ(state->GetHudGoalLog(0)[4].time, 5u * 12000);
    // The result board shows in a normal match (the set-up's default kind
    // is the players-only match).
    game->GetAIManager()->GetDevice()->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
    st->m_eMatchState = MATCH_STATE_HALF_END;
    st->m_nFrameCounter = 5;
    pen.ops.clear();
    state->RenderMatchInfo(nullptr);
    int minuteLines = 0;
    for (const RecordingPen::Op& o : pen.ops)
        if (o.kind == 'C')
            ++minuteLines;
    EXPECT_EQ(minuteLines, kScorerLines) << "AI type " << game->GetAIManager()->GetDevice()->GetAIType();
    // A new match (goals back to 0) starts an empty log.
    home->m_iGoals = 0;
    state->UpdateRadar(nullptr);
    EXPECT_TRUE(state->GetHudGoalLog(0).empty());
}

}  // namespace
