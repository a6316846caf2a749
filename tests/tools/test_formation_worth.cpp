// What a formation is worth over a table: the spread between the best and
// the worst formation beyond the rank gap, counted only over formations whose
// mean the table measures closely enough to compare with the bound.
#include <gtest/gtest.h>

#include <vector>

#include "tools/match/FormationWorth.h"

namespace {

// n sides of one formation whose residuals alternate mean+dev and mean-dev:
// a sample mean of `mean` and a standard error of about dev / sqrt(n).
void AddSides(std::vector<FormationSide>& sides, int formation, int n, double mean, double dev, double slope = 0.1,
              double gap = 0)
{
    for (int i = 0; i < n; ++i)
        sides.push_back({formation, mean + (i % 2 ? dev : -dev) + slope * gap, gap});
}

const FormationWorth::Entry* Find(const FormationWorth& w, int formation)
{
    for (const FormationWorth::Entry& e : w.entries)
        if (e.formation == formation)
            return &e;
    return nullptr;
}

TEST(FormationWorth, TheRankGapIsTakenOutAndTheSpreadIsJudgedAgainstAThirdOfTheRange)
{
    // 0.1 goals a rank point over a range of 30: the range is worth 3 goals,
    // the bound 1, and a formation counts with a standard error up to 1/6.
    std::vector<FormationSide> sides;
    AddSides(sides, 0, 400, +0.3, 1.5, 0.1, +20);  // strong teams: the gap is taken out
    AddSides(sides, 1, 400, -0.3, 1.5, 0.1, -20);
    AddSides(sides, 2, 400, 0.0, 1.5);
    FormationWorth w = MeasureFormationWorth(sides, 0.1, 30);
    EXPECT_NEAR(1.0, w.bound, 1e-9);
    ASSERT_TRUE(w.Judged());
    EXPECT_EQ(3, w.counted);
    EXPECT_NEAR(0.6, w.spread, 1e-9);
    EXPECT_TRUE(w.Pass());
    ASSERT_NE(nullptr, Find(w, 0));
    EXPECT_NEAR(1.5 * 1.5 * 400 / 399, Find(w, 0)->standardError * Find(w, 0)->standardError * 400, 1e-6);

    // A closely measured formation 1.2 goals worse than the best fails the line.
    AddSides(sides, 3, 400, -0.9, 1.5);
    w = MeasureFormationWorth(sides, 0.1, 30);
    EXPECT_EQ(4, w.counted);
    EXPECT_NEAR(1.2, w.spread, 1e-9);
    EXPECT_FALSE(w.Pass());
}

TEST(FormationWorth, AFormationTooFewSidesMeasureIsListedButNotCounted)
{
    std::vector<FormationSide> sides;
    AddSides(sides, 0, 400, +0.1, 1.5);
    AddSides(sides, 1, 400, -0.1, 1.5);
    // 30 sides with a spread of 1.5: a standard error of 0.28, beyond 1/6.
    AddSides(sides, 7, 30, -1.5, 1.5);
    // 19 sides: below the least number of sides, not even listed.
    AddSides(sides, 9, 19, +3.0, 0.1);
    // Beyond the formations there are: ignored.
    AddSides(sides, 40, 400, +3.0, 0.1);
    AddSides(sides, -1, 400, +3.0, 0.1);
    const FormationWorth w = MeasureFormationWorth(sides, 0.1, 30);
    ASSERT_EQ(3u, w.entries.size());
    ASSERT_NE(nullptr, Find(w, 7));
    EXPECT_FALSE(Find(w, 7)->counted);
    EXPECT_NEAR(-1.5, Find(w, 7)->mean, 1e-9);
    EXPECT_EQ(nullptr, Find(w, 9));
    EXPECT_EQ(2, w.counted);
    EXPECT_NEAR(0.2, w.spread, 1e-9);
    EXPECT_TRUE(w.Pass());

    // One formation alone (or none) cannot be judged.
    std::vector<FormationSide> one;
    AddSides(one, 0, 400, 0.0, 1.5);
    AddSides(one, 5, 25, 0.0, 1.5);
    EXPECT_FALSE(MeasureFormationWorth(one, 0.1, 30).Judged());
    EXPECT_FALSE(MeasureFormationWorth({}, 0.1, 30).Judged());
}

}  // namespace
