// The match AI data: "ai.bin" (AI thresholds and weights), "form.bin" (ball
// zone grid lines and 24 formations) and "formationtactic.bin" (the default
// tactic of each formation), all three into "res.pak".
//
// Units: AI distances are in tenths of a metre (256 position units), angles
// in 65,536 a turn; formation cells are those of the team's 33 x 21 grid
// (8,192 position units, 3.2 m, a cell), own goal at column -16.
//
// The formations are 8 main shapes of 3 variants each (formation id = main x
// 3 + variant): 4-4-2, 4-3-3, 3-5-2, 4-5-1, 3-4-3, 5-3-2, 5-4-1 and 4-2-4.
// Variant A is the classic shape, B a more defensive or narrower one, C a
// more attacking or wider one. The first three bytes of a record are the
// line-up digits, the fourth the variant letter.
//
// Position tables: for every ball zone a slot's cell follows the ball as a
// team does. The back line moves as one line (the same depth for every
// defender, the same sideways shift), the midfield follows the ball farther
// up and across, the forwards stay high and push up toward the attacked goal
// when their team has the ball. The formation pool places a player at the
// entry's cell when the ball is in the middle of its zone and moves him four
// cells forward across the zone (one cell in the deepest zone), so the
// entries are the wanted cells for a ball in the middle of each zone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/gendata/GenContext.h"
#include "tools/lib/MatchDataWriter.h"

namespace {

using tools::AiWords;
using tools::FormationRecord;
using tools::FormationSpot;
using tools::FormFile;
using tools::TacticRows;

// --- "ai.bin" -----------------------------------------------------------------

AiWords MakeAiWords()
{
    AiWords w{};
    auto set = [&w](int first, std::initializer_list<int> values) {
        int i = first;
        for (int v : values)
            w[static_cast<size_t>(i++)] = v;
    };

    // Field areas, in grid cells. The attacking centre, where a carrier
    // looks for a shot first, starts at column 9 (about 24 m from the goal
    // line) within 7 rows; the band before it, from column 6 (about 34 m),
    // is the middle third's, where only a long shot with a clear view is
    // tried. A carrier there shoots at once only with a wide gap beside the
    // keeper (word 106 below); with a narrower one he mostly passes to a
    // mate, so the shots come from closer in although the area starts
    // farther out (from columns 10 and 7 within 6 rows, with a shot at once
    // from a gap of about a metre, the median shot came from 22-23 m with
    // 4.9 passes a shot). Everything from there back to column -9 counts as
    // the front of the defensive third, where the carrier passes and
    // dribbles but never shoots: with the middle third reaching back over
    // the halfway line, a kick-off's receiver in the centre circle, who may
    // neither dribble nor pass forward in his first second, was left with
    // the shot alone. The defensive third's back rows split at columns -12
    // and -9.
    set(0, {9, 7, 6, 4, -12, -9});
    // Dribble lane block: angle 22.5 degrees, 2 m, step 5.6 degrees and 1 m.
    // Word 9: radius (4 m) inside which an opponent pressures the carrier.
    set(6, {4096, 0, 20, 40, 1024, 0, 10, 0});
    // Lowest lane level that still allows a dribble, by area 0..6 (attacking
    // flank, middle flank, attacking centre, middle centre, defensive third
    // front to back); the second row is the safe-dribble row.
    set(14, {1, 2, 1, 2, 2, 3, 3});
    set(21, {2, 3, 2, 3, 3, 4, 4});
    // Near-line limits (49 m along the pitch, 30 m across); fast dribble:
    // nobody within 5 m in a 22.5-degree cone ahead, nor 2.5 m within 45.
    set(28, {490, 300, 4096, 8192, 50, 25});
    // Pass lane block: lane 10 degrees / 1 m, then 15 degrees / 2 m growing by
    // 5 degrees / 1 m a level; an interception reach factor of 6.
    set(34, {1820, 10, 2730, 20, 910, 10, 6});
    // Lob block: 11 degrees / 2 m at the passer; target radii 1.5 m, 2.5 m,
    // growing by 1.5 m.
    set(41, {2048, 20, 15, 25, 15});
    // Lowest lane level for a pass by area, normal and safe rows.
    set(46, {1, 1, 1, 2, 2, 3, 3});
    set(53, {2, 2, 2, 3, 3, 4, 4});
    // Pass score: base 100 and 40 a lane level.
    set(60, {100, 0, 40, 0, 0});
    // Lob score falls from 90% to 50% between the lob's and the short pass's
    // longest distance.
    set(65, {10, 50});
    // Long-pass block: 10 degrees / 1.5 m at the passer, 2 m at the target,
    // steps 5 degrees, 1 m, 1 m.
    set(67, {1820, 15, 20, 910, 10, 10});
    // Long-ball score (base, per level) and the cross block (10 degrees /
    // 1.5 m, target 1.5 m, steps 5 degrees, 1 m, 0.8 m), cross score.
    set(80, {100, 0, 40});
    set(83, {1820, 15, 15, 910, 10, 8, 100, 0, 40});
    // Cross receivers: columns 12 to 16 (the last 15 m), within 3 rows of
    // the middle: a cross is played into the box, not to a mate anywhere in
    // the last third (wider zones made crosses a sixth of all passes, most
    // of them lost).
    set(92, {16, 12, 3});
    // Shot block: an opponent within 2.5 m and 11 degrees of the line.
    set(95, {2048, 25});
    // Shooting gap choice: gaps within 1,024 of each other are a coin toss;
    // aim 512 inside a post when no gap is open; 550 of gap (about 3
    // degrees) per quality step, so a gap of 6 degrees beside the keeper
    // (1.6 m seen from 15 m) makes a shot of quality 4 (at 600 a step the
    // shots came too few for 2 goals a match, at 450 too many); the keeper
    // counts as covering 1.5 m to each side, a field player 0.6 m (with 2 m
    // a team playing itself won clearly more often away: 32% home, 43% away
    // over 120 matches, against 33% and 36% with 1.5 m).
    set(97, {1024, 512, 550, 15, 6});
    // Priority rules between pass, dribble and shot (threat 0..888,
    // freedom 0..10, levels 0..5); a shot of quality 4 leaves pass and
    // dribble aside at once (from quality 3 on, the carrier shot with a mate
    // better placed: 4.9 passes a shot). A pass gives way to a forward
    // dribble only when its receiver is no freer and no more threatening
    // than the carrier, or clearly less free (by 3 with the safe-pass
    // margin), and the dribble gives way to a pass to a receiver nearly as
    // free (within 4): the ball is moved on by passes, not carried up the
    // pitch.
    set(102, {0, 8, 60, 4, 4, 5, 150, 100});
    // Final weights by area: dribble (lane level, freedom), pass (lane level,
    // freedom).
    set(110, {20, 15, 25, 15, 10, 8, 5});
    set(117, {10, 8, 12, 8, 6, 5, 4});
    set(131, {30, 30, 30, 35, 35, 40, 40});
    set(138, {15, 15, 15, 15, 15, 15, 15});
    // Pass distance bands (metres / 10): short 4-20 m, front 10-35 m,
    // through 8-30 m, lob 12-40 m, long 25-32 m, cross 10-45 m. The long
    // band also marks the keeper's kick targets; a longer one made long balls
    // a third of all passes, and fewer than half of them arrive.
    set(152, {40, 200, 100, 350, 80, 300, 120, 400, 250, 320, 100, 450});
    // A side is the chasing side while its chaser is within 5 m of the ball.
    w[164] = 50;
    // Best shooting area: 16.5 m deep, 30 m wide.
    set(165, {165, 300});
    // Support runs: ahead and behind reach, close support within 15 m, and
    // the near and far support distances.
    set(167, {100, 150, 0, 0, 60, 150, 80, 200});
    // Through-pass reaction of defenders: 5 to 25 extra frames by ability.
    set(322, {5, 25});
    // Possession change margins, in frames.
    set(325, {5, 15});
    // Mentality table: x shift in cells of lines 1..3 for mentality 0..4.
    set(347, {-3, -3, -2, -1, -2, -1, 0, 0, 0, 1, 1, 2, 2, 3, 3});
    // Tactic table (team tactic 11 = 0..2): x shift of lines 1..3.
    set(362, {-1, -1, 0, 0, 0, 0, 1, 1, 1});
    // Deepest column of the back line by team tactic 12 (deep, normal, high).
    set(371, {-11, -9, -7});
    // Width table by team tactic 13, percent.
    set(374, {85, 100, 115});
    // Marking: 2 m on the intended receiver, between 1.5 m and 6 m otherwise.
    set(380, {20, 15, 60});
    // Press reach by press style, percent.
    set(383, {80, 100, 120});
    // Tactic percentages: pass length preference, dribble, shot, through
    // pass, cross, preferred lane, preferred receivers.
    set(389, {20, 20, 25, 25, 25, 20, 30, 30});
    return w;
}

// --- "form.bin" ---------------------------------------------------------------

enum Line { kDef = 1, kMid = 2, kFwd = 3 };

struct Slot {
    int col;
    int row;
};

struct Shape {
    const char* digits;  // "442"
    std::vector<Slot> slots;  // slots 1..10: defenders, midfielders, forwards
};

int Round(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

int Clamp(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}

// Ball zone middles, in cells, from the grid lines (units of 256; 32 a cell)
// and the goal and touch lines.
struct Zones {
    double colMid[5];
    double rowMid[5];
};

Zones MakeZones(const FormFile& form)
{
    Zones z{};
    const double colEdge[6] = {-16.5, form.colLines[0] / 32.0, form.colLines[1] / 32.0, form.colLines[2] / 32.0,
                               form.colLines[3] / 32.0, 16.5};
    const double rowEdge[6] = {-10.5, form.rowLines[0] / 32.0, form.rowLines[1] / 32.0, form.rowLines[2] / 32.0,
                               form.rowLines[3] / 32.0, 10.5};
    for (int i = 0; i < 5; ++i) {
        z.colMid[i] = (colEdge[i] + colEdge[i + 1]) / 2;
        z.rowMid[i] = (rowEdge[i] + rowEdge[i + 1]) / 2;
    }
    return z;
}

// How a line follows the ball: x = base + shift + follow x ball x, kept
// between lo and hi; z = base row x width + across x ball z.
struct LineRule {
    double shift;
    double follow;
    int lo;
    int hi;
    double width;
    double across;
};

// [situation 0 has the ball, 1 defends][line 1..3]. With the ball the
// lines spread at least as wide as without it. Without the ball the lines
// keep their width (about 42 m from flank to flank, against 36 m when they
// narrowed to 80-85%) and close up from both ends: the back line steps up
// four cells and follows the ball more, the midfield may step up to column
// 8 and the forwards drop six cells, so that the side is about 41 m from its
// deepest to its highest outfield player (60 m with the back line a cell
// deep and the forwards two). Dropping the forwards alone had taken away the
// stronger side's edge (the strongest sides then lost 17-26% of their
// matches against the weakest); with the back line up as well, and every
// formation's default tactic the same (below), they lose 7% and win 77%.
const LineRule kRules[2][4] = {
    {{0, 0, 0, 0, 0, 0},
     {1.0, 0.50, -14, 1, 1.10, 0.20},   // back line steps up with the ball
     {2.0, 0.60, -12, 11, 1.20, 0.30},  // midfield follows the ball
     {1.0, 0.35, -2, 13, 1.10, 0.25}},  // forwards push up
    {{0, 0, 0, 0, 0, 0},
     {4.0, 0.50, -15, -3, 1.10, 0.35},  // back line up behind the midfield, shifted to the ball
     {-1.0, 0.55, -14, 8, 1.20, 0.45},  // midfield drops and shifts
     {-6.0, 0.35, -6, 11, 1.00, 0.30}},  // forwards drop onto the midfield
};

FormationSpot Extents(Line line)
{
    FormationSpot s;
    switch (line) {
    case kDef:
        s.back = 2; s.forward = 3; s.sideA = 3; s.sideB = 3;
        break;
    case kMid:
        s.back = 4; s.forward = 4; s.sideA = 4; s.sideB = 4;
        break;
    case kFwd:
        s.back = 3; s.forward = 5; s.sideA = 4; s.sideB = 4;
        break;
    }
    return s;
}

FormationRecord MakeRecord(const Shape& shape, char variant, const Zones& zones)
{
    FormationRecord f;
    f.digits[0] = shape.digits[0];
    f.digits[1] = shape.digits[1];
    f.digits[2] = shape.digits[2];
    f.extra[0] = static_cast<int8_t>(variant);
    const int defenders = shape.digits[0] - '0';
    const int midfielders = shape.digits[1] - '0';
    Line lineOf[10];
    for (int i = 0; i < 10; ++i) {
        lineOf[i] = i < defenders ? kDef : (i < defenders + midfielders ? kMid : kFwd);
        const Slot& s = shape.slots[static_cast<size_t>(i)];
        FormationSpot base = Extents(lineOf[i]);
        base.col = static_cast<int8_t>(s.col);
        base.row = static_cast<int8_t>(s.row);
        f.base[i] = base;
    }
    for (int c = 0; c < 2; ++c) {
        for (int r = 0; r < 5; ++r) {
            for (int k = 0; k < 5; ++k) {
                for (int line = kDef; line <= kFwd; ++line) {
                    const LineRule& rule = kRules[c][line];
                    // One shift for the whole line, so that it keeps its
                    // shape; in the deepest zone the pool moves a player one
                    // cell across the zone instead of four.
                    const int dx = Round(rule.shift + rule.follow * zones.colMid[k] + (k == 0 ? 1.5 : 0.0));
                    const int dz = Round(rule.across * zones.rowMid[r]);
                    int lo = 99, hi = -99;
                    for (int i = 0; i < 10; ++i) {
                        if (lineOf[i] != line)
                            continue;
                        const int z = Round(shape.slots[static_cast<size_t>(i)].row * rule.width) + dz;
                        lo = std::min(lo, z);
                        hi = std::max(hi, z);
                    }
                    // The back line moves back inside the touch lines as one;
                    // midfielders and forwards stop at them one by one.
                    int back = 0;
                    if (line == kDef)
                        back = hi > 9 ? 9 - hi : (lo < -9 ? -9 - lo : 0);
                    for (int i = 0; i < 10; ++i) {
                        if (lineOf[i] != line)
                            continue;
                        const Slot& s = shape.slots[static_cast<size_t>(i)];
                        FormationSpot e = Extents(static_cast<Line>(line));
                        e.col = static_cast<int8_t>(Clamp(Clamp(s.col + dx, rule.lo, rule.hi), -13, 13));
                        e.row = static_cast<int8_t>(Clamp(Round(s.row * rule.width) + dz + back, -9, 9));
                        f.pos[c][r][k][i] = e;
                    }
                }
            }
        }
    }
    return f;
}

// The 24 shapes in formation-id order; rows are across the pitch. At the
// kick-off every central player in front of the midfield stands three cells
// behind the halfway line, so two such players never share a row.
std::vector<Shape> MakeShapes()
{
    const std::vector<Slot> back4 = {{-11, -8}, {-11, -3}, {-11, 3}, {-11, 8}};
    const std::vector<Slot> back4w = {{-10, -8}, {-11, -3}, {-11, 3}, {-10, 8}};
    const std::vector<Slot> back3 = {{-11, -5}, {-12, 0}, {-11, 5}};
    const std::vector<Slot> back5 = {{-10, -8}, {-11, -4}, {-12, 0}, {-11, 4}, {-10, 8}};
    auto join = [](std::vector<Slot> a, const std::vector<Slot>& b, const std::vector<Slot>& c) {
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.end(), c.begin(), c.end());
        return a;
    };
    return {
        // 4-4-2: flat, diamond, wide.
        {"442", join(back4, {{0, -7}, {-1, -2}, {-1, 2}, {0, 7}}, {{10, -3}, {10, 3}})},
        {"442", join(back4, {{0, -4}, {-5, 0}, {4, 0}, {0, 4}}, {{11, -2}, {11, 2}})},
        {"442", join(back4w, {{2, -8}, {0, -2}, {0, 2}, {2, 8}}, {{11, -4}, {11, 4}})},
        // 4-3-3: balanced, holding midfielder, attacking.
        {"433", join(back4, {{-1, -4}, {-3, 0}, {-1, 4}}, {{9, -8}, {11, 0}, {9, 8}})},
        {"433", join(back4, {{0, -4}, {-6, 0}, {0, 4}}, {{8, -7}, {11, 0}, {8, 7}})},
        {"433", join(back4w, {{1, -4}, {-2, 0}, {1, 4}}, {{10, -8}, {12, 0}, {10, 8}})},
        // 3-5-2: balanced, wing-backs deep, attacking.
        {"352", join(back3, {{-1, -8}, {-4, 0}, {0, -3}, {0, 3}, {-1, 8}}, {{10, -3}, {10, 3}})},
        {"352", join(back3, {{-5, -8}, {-5, 0}, {-1, -3}, {-1, 3}, {-5, 8}}, {{10, -2}, {10, 2}})},
        {"352", join(back3, {{1, -8}, {-3, 0}, {3, -3}, {3, 3}, {1, 8}}, {{11, -2}, {11, 2}})},
        // 4-5-1: balanced, two holding midfielders, attacking.
        {"451", join(back4, {{0, -8}, {-3, -3}, {4, -1}, {-3, 3}, {0, 8}}, {{11, 1}})},
        {"451", join(back4, {{-1, -8}, {-5, -2}, {0, 0}, {-5, 2}, {-1, 8}}, {{11, 0}})},
        {"451", join(back4w, {{3, -8}, {-2, -3}, {5, -1}, {-2, 3}, {3, 8}}, {{12, 1}})},
        // 3-4-3: flat, diamond, wide.
        {"343", join(back3, {{0, -8}, {-2, -2}, {-2, 2}, {0, 8}}, {{9, -7}, {11, 0}, {9, 7}})},
        {"343", join(back3, {{-1, -5}, {-5, 0}, {3, -1}, {-1, 5}}, {{9, -6}, {11, 1}, {9, 6}})},
        {"343", join(back3, {{2, -8}, {-1, -2}, {-1, 2}, {2, 8}}, {{10, -8}, {12, 0}, {10, 8}})},
        // 5-3-2: balanced, deep, attacking wing-backs.
        {"532", join(back5, {{-2, -4}, {-4, 0}, {-2, 4}}, {{10, -3}, {10, 3}})},
        {"532", join(back5, {{-3, -4}, {-6, 0}, {-3, 4}}, {{9, -2}, {9, 2}})},
        {"532", join({{-10, -8}, {-11, -4}, {-11, 0}, {-11, 4}, {-10, 8}}, {{-1, -4}, {-3, 0}, {-1, 4}},
                     {{11, -3}, {11, 3}})},
        // 5-4-1: flat, deep, with wide midfielders up.
        {"541", join(back5, {{-1, -7}, {-3, -2}, {-3, 2}, {-1, 7}}, {{11, 0}})},
        {"541", join(back5, {{-3, -7}, {-5, -2}, {-5, 2}, {-3, 7}}, {{10, 0}})},
        {"541", join(back5, {{2, -8}, {-2, -2}, {-2, 2}, {2, 8}}, {{11, 0}})},
        // 4-2-4: balanced, narrow, wide.
        {"424", join(back4, {{-2, -3}, {-2, 3}}, {{8, -8}, {10, -3}, {10, 3}, {8, 8}})},
        {"424", join(back4, {{-3, -3}, {-3, 3}}, {{8, -5}, {10, -2}, {10, 2}, {8, 5}})},
        {"424", join(back4w, {{-1, -3}, {-1, 3}}, {{10, -8}, {11, -3}, {11, 3}, {10, 8}})},
    };
}

FormFile MakeForm()
{
    FormFile form;
    form.header[0] = tools::kFormations;
    form.header[1] = 5;  // ball zones per axis
    // Ball zone lines: five bands of about 21 m along the pitch and about
    // 13.4 m across.
    const int16_t cols[4] = {-316, -106, 106, 316};
    const int16_t rows[4] = {-202, -67, 67, 202};
    for (int i = 0; i < 4; ++i) {
        form.colLines[i] = cols[i];
        form.rowLines[i] = rows[i];
    }
    const Zones zones = MakeZones(form);
    const std::vector<Shape> shapes = MakeShapes();
    for (size_t i = 0; i < shapes.size(); ++i)
        form.formations.push_back(MakeRecord(shapes[i], static_cast<char>('A' + i % 3), zones));
    return form;
}

// --- "formationtactic.bin" ---------------------------------------------------

// Columns: mentality (0..4), tactic words 11, 13, 12 (0..2), the preferred
// pass lane (word 15: 0..5, 6 none), word 18 (0 or 1), word 1 (0..2).
// Every formation's default tactic plays the same mentality (2), full
// support (word 11) and a high line (word 12); the variants differ in width
// and lane only. With attacking variants at mentality 3 and defensive ones
// at 1 with a deep line, the tactic and not the shape decided what a
// formation was worth: over 1,728 matches of formations drawn at random the
// attacking variants came out 0.3-0.7 goals a match ahead of their shape's
// average and the defensive ones 0.2-0.8 behind. A player still sets them
// on the tactics screen.
TacticRows MakeTactics()
{
    TacticRows t{};
    for (int f = 0; f < tools::kFormations; ++f) {
        const int main = f / 3;
        const int variant = f % 3;
        const int mentality = 2;
        const int support = 2;                                           // word 11
        const int width = variant == 2 ? 2 : (variant == 1 ? 0 : 1);     // word 13
        const int line = 2;                                              // word 12
        int lane = 6;                                                    // no preference
        if (variant == 2)
            lane = 3;  // both wings
        else if (variant == 1 && (main == 0 || main == 4))
            lane = 2;  // through the middle (diamonds)
        t[static_cast<size_t>(f)] = {static_cast<int8_t>(mentality), static_cast<int8_t>(support),
                                     static_cast<int8_t>(width), static_cast<int8_t>(line),
                                     static_cast<int8_t>(lane), 1, 1};
    }
    return t;
}

bool GenMatch(gendata::GenContext& ctx)
{
    std::string err;
    std::vector<uint8_t> ai;
    if (!tools::BuildAiBin(MakeAiWords(), &ai, &err)) {
        std::fprintf(stderr, "gendata: %s\n", err.c_str());
        return false;
    }
    std::vector<uint8_t> form;
    if (!tools::BuildFormBin(MakeForm(), &form, &err)) {
        std::fprintf(stderr, "gendata: %s\n", err.c_str());
        return false;
    }
    ctx.res.Add("ai.bin", std::move(ai));
    ctx.res.Add("form.bin", std::move(form));
    ctx.res.Add("formationtactic.bin", tools::BuildFormationTacticBin(MakeTactics()));
    return true;
}

gendata::StepRegistrar reg("match", 450, GenMatch);

}  // namespace
