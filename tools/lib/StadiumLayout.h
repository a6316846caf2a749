// Layout of the generated stadium bowls: where the stands of stadium 0-16
// begin and how their five crowd tiers (0-4, mesh letters J-N) are stacked,
// so the stadium structure meshes and the crowd tier meshes written by other
// generator steps sit on the same steps.
//
// Units: render units (160 per metre, 1/16 of a match unit). The meshes
// store positions in scene units, one scene unit being 4,096 render units
// (multiply by kRenderToScene); the mesh file format multiplies them by
// 4,096 again, so the stored integers are these render units. The pitch
// centre is the origin, x runs along the pitch, z across it, y is height.
// The goal lines are at x = +-8,448 and the touch lines at z = +-5,376.
//
// A stand ring is rectangular: its inner edge (the front of tier 0) runs at
// x = +-innerX behind the goals and z = +-innerZ along the touch lines. Tier
// t starts at the horizontal distance tierFront[t] behind the inner edge, is
// tierDepth[t] deep, its front edge is at height tierBase[t] and its back
// edge at tierBase[t] + tierRise[t] (a straight slope between them).
// Crowd quads are expected to stand on that slope, facing the pitch. The
// structure's roof (part A's canopy) is at roofHeight above the last tier's
// back edge and reaches roofOverhang in front of the inner edge.
#pragma once

namespace tools {
namespace stadium {

constexpr int kStadiumCount = 17;
constexpr int kTierCount = 5;

constexpr float kRenderToScene = 1.0f / 4096.0f;

// Pitch and the grass apron around it (render units).
constexpr float kGoalLineX = 8448.0f;
constexpr float kTouchLineZ = 5376.0f;
constexpr float kGrassHalfX = 9760.0f;
constexpr float kGrassHalfZ = 6640.0f;

struct Tier {
    float front;  // distance behind the stand's inner edge
    float depth;  // horizontal depth of the tier
    float base;   // height of the tier's front edge
    float rise;   // height gained from the front to the back edge
};

struct Bowl {
    float innerX;  // inner edge behind the goals (|x|)
    float innerZ;  // inner edge along the touch lines (|z|)
    Tier tier[kTierCount];
    float roofHeight;    // above the back edge of tier 4
    float roofOverhang;  // roof reach in front of the inner edge
};

// The five tiers of a medium bowl (each 5 m deep with a 1 m walkway behind
// it); stadiums differ by the inner edge and a height scale.
constexpr Bowl MakeBowl(float innerX, float innerZ, float s)
{
    return Bowl{innerX,
                innerZ,
                {Tier{0.0f, 800.0f, 160.0f * s, 420.0f * s}, Tier{960.0f, 800.0f, 680.0f * s, 450.0f * s},
                 Tier{1920.0f, 800.0f, 1230.0f * s, 480.0f * s}, Tier{2880.0f, 800.0f, 1810.0f * s, 510.0f * s},
                 Tier{3840.0f, 800.0f, 2420.0f * s, 540.0f * s}},
                480.0f * s,
                1200.0f};
}

constexpr Bowl kBowls[kStadiumCount] = {
    MakeBowl(9760.0f, 6640.0f, 1.00f),  // 0
    MakeBowl(9504.0f, 6384.0f, 0.95f),  // 1
    MakeBowl(10016.0f, 6768.0f, 1.05f),  // 2
    MakeBowl(9760.0f, 6640.0f, 1.10f),  // 3
    MakeBowl(9888.0f, 6640.0f, 1.10f),  // 4
    MakeBowl(9632.0f, 6512.0f, 0.90f),  // 5
    MakeBowl(9760.0f, 6640.0f, 1.00f),  // 6
    MakeBowl(9504.0f, 6384.0f, 0.90f),  // 7
    MakeBowl(9248.0f, 6128.0f, 0.80f),  // 8 (old: one mesh, no crowd tiers)
    MakeBowl(10272.0f, 7152.0f, 0.85f),  // 9
    MakeBowl(10016.0f, 6768.0f, 1.05f),  // 10
    MakeBowl(9504.0f, 6384.0f, 0.95f),  // 11
    MakeBowl(9248.0f, 6128.0f, 0.80f),  // 12 (old)
    MakeBowl(9760.0f, 6640.0f, 1.00f),  // 13
    MakeBowl(9888.0f, 6768.0f, 1.00f),  // 14
    MakeBowl(9632.0f, 6512.0f, 0.95f),  // 15
    MakeBowl(9760.0f, 6640.0f, 1.00f),  // 16 (no crowd)
};

// The bowl of a stadium; numbers outside 0-16 get stadium 0's.
constexpr const Bowl& BowlOf(int stadium)
{
    return kBowls[(stadium >= 0 && stadium < kStadiumCount) ? stadium : 0];
}

// Outer extent of a bowl (back edge of tier 4) and its top, render units.
constexpr float OuterX(const Bowl& b) { return b.innerX + b.tier[4].front + b.tier[4].depth; }
constexpr float OuterZ(const Bowl& b) { return b.innerZ + b.tier[4].front + b.tier[4].depth; }
constexpr float TopHeight(const Bowl& b) { return b.tier[4].base + b.tier[4].rise; }

}  // namespace stadium
}  // namespace tools
