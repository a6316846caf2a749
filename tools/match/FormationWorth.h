// What a formation is worth over a table of matches: each side's goal
// difference less what its rank gap predicts, averaged per formation, and the
// spread between the best and the worst formation, against a third of what
// the database's whole rank range is worth.
//
// A formation's mean is only as good as its sides: with the teams' own
// formations a formation that two or three teams play has a few dozen sides
// and a standard error of 0.2-0.4 goals, more than half the bound. Among
// about twenty formations measured with the same standard error s, chance
// alone spreads the means by about 4 s; so a formation counts in the spread
// only when its standard error is at most a sixth of the bound, which leaves
// chance about two thirds of it. The others are listed, not counted; the
// formation set of the table (every formation with as many sides, drawn apart
// from the team) measures them all once it has enough seeds.
#pragma once

#include <cmath>
#include <vector>

struct FormationSide {
    int formation;         // 0..31
    double goalDifference; // this side's goals less the opponent's
    double rankGap;        // this side's rank less the opponent's
};

struct FormationWorth {
    enum { kFormations = 32, kMinSides = 20 };
    struct Entry {
        int formation = 0;
        int sides = 0;
        double mean = 0;          // goal difference beyond the rank gap's
        double standardError = 0; // of that mean
        bool counted = false;
    };
    double bound = 0;  // a third of the rank range's worth
    double standardErrorLimit = 0; // a formation counts with at most this
    double spread = 0; // best counted mean less the worst
    int best = -1, worst = -1, counted = 0;
    std::vector<Entry> entries; // formations with kMinSides sides or more
    bool Judged() const { return counted >= 2; }
    bool Pass() const { return spread <= bound; }
};

// slope: goals a rank point (fitted over the table's matches of two teams);
// rankRange: the database's highest rank less its lowest.
inline FormationWorth MeasureFormationWorth(const std::vector<FormationSide>& sides, double slope, int rankRange)
{
    FormationWorth w;
    w.bound = slope * rankRange / 3.0;
    double sum[FormationWorth::kFormations] = {}, sumSq[FormationWorth::kFormations] = {};
    int n[FormationWorth::kFormations] = {};
    for (const FormationSide& s : sides) {
        if (s.formation < 0 || s.formation >= FormationWorth::kFormations)
            continue;
        const double r = s.goalDifference - slope * s.rankGap;
        sum[s.formation] += r;
        sumSq[s.formation] += r * r;
        ++n[s.formation];
    }
    w.standardErrorLimit = w.bound / 6.0;
    for (int f = 0; f < FormationWorth::kFormations; ++f) {
        if (n[f] < FormationWorth::kMinSides)
            continue;
        FormationWorth::Entry e;
        e.formation = f;
        e.sides = n[f];
        e.mean = sum[f] / n[f];
        const double variance = (sumSq[f] - n[f] * e.mean * e.mean) / (n[f] - 1);
        e.standardError = std::sqrt(variance > 0 ? variance : 0.0) / std::sqrt((double)n[f]);
        e.counted = e.standardError <= w.standardErrorLimit;
        w.entries.push_back(e);
        if (!e.counted)
            continue;
        ++w.counted;
        const int i = (int)w.entries.size() - 1;
        if (w.best < 0 || e.mean > w.entries[(size_t)w.best].mean)
            w.best = i;
        if (w.worst < 0 || e.mean < w.entries[(size_t)w.worst].mean)
            w.worst = i;
    }
    if (w.Judged())
        w.spread = w.entries[(size_t)w.best].mean - w.entries[(size_t)w.worst].mean;
    return w;
}
