// Pitch markings: the markings mesh with the line textures, the line set
// that describes the pitch geometry (kept in memory, not drawn), and the
// dashed outlines of the two technical areas. All builders take render
// units (160 to the metre) and hand the device scene units (/ 4,096).
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/scene/PlayGround.h"

using namespace m3dgl;

namespace {

// Turns integer pitch measurements into device display lists and draws the markings.
// BuildPlayGroundLine is the set-up step: it attaches the line textures, loads the markings mesh,
// fills m_lineLists with line strips and ends with BuildCoachLine, which fills m_coachLines and
// m_coachBands. Point tables such as UncoverRectLine and CircleLine serve both the thin strips,
// which go through Strip, and the coloured bands, 24 units wide. DrawPGLines draws the mesh and
// calls RenderCoachLine, so it needs the set-up to have run. Builders that return an int report
// failure as a negative code.
const float kToScene = 1.0f / 4096.0f;

// Pitch geometry (render units).
const int kGoalLineX = 8448;
// Distances are measured from the centre spot, so the whole pitch is twice these values: 16,896 by
// 10,752 units, or 105.6 by 67.2 metres.
const int kTouchLineZ = 5376;
// The inner edge of the penalty area, 8,448 - 5,760 = 2,688 units (16.8 m) in from the goal line.
const int kPenaltyX = 5760;
const int kPenaltyZ = 3152;
const int kGoalAreaX = 7504;
const int kGoalAreaZ = 1424;
// Shared by the centre circle and both penalty arcs, so a change here moves all three.
const int kCircleRadius = 1500;
// The arc meets the penalty-area line at this angle (of 65,536 a turn).
const int kArcMeetAngle = 5472;
// The arc's second point, one step past the meeting angle: 5,472 + 682 = 6,154. After 32 steps the
// angle is 27,296, which is 32,768 - 5,472, the mirror image of the start, so both ends land on
// the penalty-area line. The three angles have to be changed together.
const int kArcFirstAngle = 6154;
const int kArcStep = 682;

// Technical areas: centre 2,746 - BENCH_OFFX from the halfway line, pitch-side
// edge 320 outside the touch line after the half turn.
const int kCoachBaseX = 2746;
const int kCoachZ = -5696;
// Half the width of a band in render units: 24 units across are 0.15 m.
const int kBandHalf = 12;

// Band colour, bytes in memory order red, green, blue, alpha.
const uint8_t kBandColour[4] = {201, 240, 201, 114};

// The three vertex structs are handed over as raw memory and read according to the M3DFVF flag of
// the call, so field order and size must match that flag: 12 bytes for XYZ, 16 for XYZD, 20 for
// XYZT.
struct VXYZ {
    float x, y, z;
};
struct VXYZD {
    float x, y, z;
    uint8_t c[4];
};
struct VXYZT {
    float x, y, z, u, v;
};

// Places a point on the ground plane, y = 0, in scene units: x = 8,448 becomes 2.0625.
VXYZ P(int x, int z) { return VXYZ{(float)x * kToScene, 0.0f, (float)z * kToScene}; }

// Takes floats, unlike P, because RadialBand moves its points by fractions of a unit.
VXYZD D(float x, float z)
{
    VXYZD v{x * kToScene, 0.0f, z * kToScene, {0, 0, 0, 0}};
    std::memcpy(v.c, kBandColour, 4);
    return v;
}

// Common end of the _UseLine builders. The vertices carry no colour, so such a strip is drawn in
// the current GL colour.
int Strip(CM3DDevice2* device, CM3DXDisplayList* list, const std::vector<CPlayGround::Point>& pts)
{
    // A strip needs two points for one segment. The code is negative as an int, which is what
    // callers testing for < 0 rely on.
    if (!device || !list || pts.size() < 2)
        return (int)0x80004005;
    std::vector<VXYZ> v;
    v.reserve(pts.size());
    for (const CPlayGround::Point& p : pts)
        v.push_back(P(p.x, p.z));
    // The count is in segments, not vertices: the five points of RectLine make four.
    return device->BuildPrimitive(list, M3DPT_LINESTRIP, 0, (int)v.size() - 1, M3DFVF_XYZ, v.data());
}

// The mask lets callers pass angles beyond a full turn or below zero. The table values are scaled
// by 4,096, so the product is divided only after multiplying by r; dividing first would leave 0
// almost everywhere.
int SinR(int a, int r) { return FX_SinIdx(a & 0xFFFF) * r / 4096; }
int CosR(int a, int r) { return FX_CosIdx(a & 0xFFFF) * r / 4096; }

}  // namespace

// ---------------------------------------------------------------------------
// Geometry tables

std::vector<CPlayGround::Point> CPlayGround::RectLine(int x1, int z1, int x2, int z2)
{
    // The first corner is repeated because a line strip does not close itself.
    return {{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}, {x1, z1}};
}

// Leaves out the side on the goal line, which the outer rectangle already draws. For the left end
// that is the side at x1, for the right end the side at x2, so callers must pass the goal line as
// x1 on the left and as x2 on the right.
std::vector<CPlayGround::Point> CPlayGround::UncoverRectLine(int x1, int z1, int x2, int z2, bool leftEnd)
{
    if (leftEnd)
        return {{x1, z1}, {x2, z1}, {x2, z2}, {x1, z2}};
    return {{x2, z1}, {x1, z1}, {x1, z2}, {x2, z2}};
}

std::vector<CPlayGround::Point> CPlayGround::CircleLine()
{
    std::vector<Point> v;
    v.push_back({0, kCircleRadius});
    // 64 steps of 1,024 make 65,536, a full turn. The last angle is masked to 0 and repeats the
    // starting point, so the 65 points close the circle without a special case.
    for (int k = 1; k <= 64; ++k) {
        const int a = (1024 * k) & 0xFFFF;
        v.push_back({SinR(a, kCircleRadius), CosR(a, kCircleRadius)});
    }
    return v;
}

// Gives 33 points of the circle around the penalty spot, from one crossing with the penalty-area
// line to the other. The far end is the mirror image of the left one in x.
std::vector<CPlayGround::Point> CPlayGround::HalfCircleLine(bool leftEnd)
{
    const int s0 = SinR(kArcMeetAngle, kCircleRadius);
    const int c0 = CosR(kArcMeetAngle, kCircleRadius);
    // The x distance of the arc's centre, chosen so that the arc begins exactly on the
    // penalty-area line: s0 is about 751, so h is about 6,511, and s0 - h gives -5,760 for the
    // left end. At the quarter turn x is 1,500 - 6,511 = -5,011, the point nearest the halfway
    // line.
    const int h = s0 + kPenaltyX;
    std::vector<Point> v;
    v.push_back({leftEnd ? -kPenaltyX : kPenaltyX, c0});
    for (int k = 1; k <= 32; ++k) {
        const int a = kArcFirstAngle + kArcStep * (k - 1);
        const int sx = SinR(a, kCircleRadius);
        v.push_back({leftEnd ? sx - h : h - sx, CosR(a, kCircleRadius)});
    }
    return v;
}

// End points of the dashes in the area's own coordinates: an outline 2,000 wide and 600 deep, with
// gaps of 40 and the side at z = 600 open between -840 and 840. Dashes that meet at a corner share
// that point. BuildCoachLine passes the count 18 as a literal, so a changed table needs both of
// its calls changed too.
const CPlayGround::Point CPlayGround::kCoachDashes[18][2] = {
    {{-840, 600}, {-1000, 600}}, {{-1000, 600}, {-1000, 440}}, {{-1000, 400}, {-1000, 240}},
    {{-1000, 200}, {-1000, 0}},  {{-1000, 0}, {-840, 0}},      {{-800, 0}, {-640, 0}},
    {{-600, 0}, {-440, 0}},      {{-400, 0}, {-240, 0}},       {{-200, 0}, {-40, 0}},
    {{0, 0}, {160, 0}},          {{200, 0}, {360, 0}},         {{400, 0}, {560, 0}},
    {{600, 0}, {760, 0}},        {{800, 0}, {1000, 0}},        {{1000, 0}, {1000, 160}},
    {{1000, 200}, {1000, 360}},  {{1000, 400}, {1000, 600}},   {{1000, 600}, {840, 600}},
};

// The two centres are mirrored about the halfway line: an offset of 669 gives 2,077 for area 0 and
// -2,077 for area 1.
int CPlayGround::CoachAreaCentreX(int area, int benchOffX)
{
    // The local area is turned half a turn, so its centre sits at the translation.
    return area == 0 ? kCoachBaseX - benchOffX : -kCoachBaseX + benchOffX;
}

// ---------------------------------------------------------------------------
// Line builders

int CPlayGround::BuildLinet_UseLine(int x1, int z1, int x2, int z2, CM3DXDisplayList* list)
{
    return Strip(m_pDevice, list, {{x1, z1}, {x2, z2}});
}

int CPlayGround::BuildRect_UseLine(int x1, int z1, int x2, int z2, CM3DXDisplayList* list)
{
    return Strip(m_pDevice, list, RectLine(x1, z1, x2, z2));
}

int CPlayGround::BuildUncoverRect_UseLine(int x1, int z1, int x2, int z2, int leftEnd, CM3DXDisplayList* list)
{
    return Strip(m_pDevice, list, UncoverRectLine(x1, z1, x2, z2, leftEnd != 0));
}

int CPlayGround::BuildCircle_UseLine(CM3DXDisplayList* list) { return Strip(m_pDevice, list, CircleLine()); }

int CPlayGround::BuildHalfCircle_UseLine(CM3DXDisplayList* list, int leftEnd)
{
    return Strip(m_pDevice, list, HalfCircleLine(leftEnd != 0));
}

// ---------------------------------------------------------------------------
// Band builders

M3DXVector3 CPlayGround::GetLeftVector(const M3DXVector3& dir)
{
    // (x, 0, z) x (0, 4096, 0) = (-4096 z, 0, 4096 x), normalised to 4,096,
    // then scaled to the band's half-width.
    const double lx = -4096.0 * dir.z, lz = 4096.0 * dir.x;
    const double len = std::sqrt(lx * lx + lz * lz);
    // A segment without length has no direction; the zero vector avoids a division by zero and
    // lets the band collapse.
    if (len <= 0.0)
        return M3DXVector3(0, 0, 0);
    // Both steps truncate to whole units. A direction along +x gives (0, 0, 12) exactly, while a
    // 45 degree one gives 2,896 * 12 / 4,096 = 8 on each axis, a half-width of about 11.3 instead
    // of 12.
    const int nx = (int)(lx * 4096.0 / len), nz = (int)(lz * 4096.0 / len);
    return M3DXVector3(nx * kBandHalf / 4096, 0, nz * kBandHalf / 4096);
}

int CPlayGround::BuildLine(int x1, int z1, int x2, int z2, CM3DXDisplayList* list)
{
    if (!m_pDevice || !list)
        return (int)0x80004005;
    const M3DXVector3 l = GetLeftVector(M3DXVector3(x2 - x1, 0, z2 - z1));
    // The corners run around the band, along the left side and back along the right, because a
    // quad list expects them in outline order.
    const VXYZD v[4] = {D((float)(x1 + l.x), (float)(z1 + l.z)), D((float)(x2 + l.x), (float)(z2 + l.z)),
                        D((float)(x2 - l.x), (float)(z2 - l.z)), D((float)(x1 - l.x), (float)(z1 - l.z))};
    return m_pDevice->BuildPrimitive(list, M3DPT_QUADLIST, 0, 1, M3DFVF_XYZD, const_cast<VXYZD*>(v));
}

int CPlayGround::BuildRect(int x1, int z1, int x2, int z2, CM3DXDisplayList* list)
{
    if (!m_pDevice || !list)
        return (int)0x80004005;
    // The signs record which way the second corner lies, so outer stays outer when the caller
    // passes the corners in the opposite order.
    const int sx = x2 >= x1 ? 1 : -1, sz = z2 >= z1 ? 1 : -1;
    const int cx[5] = {x1, x2, x2, x1, x1}, cz[5] = {z1, z1, z2, z2, z1};
    std::vector<VXYZD> v;
    // The fifth pair repeats the first and closes the strip: five pairs make four quads. Corners
    // move on both axes at once, so neighbouring sides meet in a mitre; a corner at -8,448 gets x
    // = -8,460 outside and -8,436 inside.
    for (int i = 0; i < 5; ++i) {
        // Outer corner: away from the rectangle; inner: towards it.
        const int ox = cx[i] == x1 ? -sx : sx, oz = cz[i] == z1 ? -sz : sz;
        v.push_back(D((float)(cx[i] + ox * kBandHalf), (float)(cz[i] + oz * kBandHalf)));
        v.push_back(D((float)(cx[i] - ox * kBandHalf), (float)(cz[i] - oz * kBandHalf)));
    }
    return m_pDevice->BuildPrimitive(list, M3DPT_QUADSTRIP, 0, 4, M3DFVF_XYZD, v.data());
}

int CPlayGround::BuildUncoverRect(int x1, int z1, int x2, int z2, int leftEnd, CM3DXDisplayList* list)
{
    if (!m_pDevice || !list)
        return (int)0x80004005;
    const std::vector<Point> c = UncoverRectLine(x1, z1, x2, z2, leftEnd != 0);
    // Outside is judged from the middle of the rectangle, so the order of the corners does not
    // matter. The two open ends are shifted in x as well and are therefore cut at a slant across
    // the goal line.
    const int mx = (x1 + x2) / 2, mz = (z1 + z2) / 2;
    std::vector<VXYZD> v;
    for (const Point& p : c) {
        const int ox = p.x >= mx ? 1 : -1, oz = p.z >= mz ? 1 : -1;
        v.push_back(D((float)(p.x + ox * kBandHalf), (float)(p.z + oz * kBandHalf)));
        v.push_back(D((float)(p.x - ox * kBandHalf), (float)(p.z - oz * kBandHalf)));
    }
    // Four points give four vertex pairs and so three quads; the goal-line side stays open.
    return m_pDevice->BuildPrimitive(list, M3DPT_QUADSTRIP, 0, 3, M3DFVF_XYZD, v.data());
}

namespace {

// A band along a polyline, each vertex moved +-12 along its own radius from
// (cx, cz).
std::vector<VXYZD> RadialBand(const std::vector<CPlayGround::Point>& pts, float cx, float cz)
{
    std::vector<VXYZD> v;
    for (const CPlayGround::Point& p : pts) {
        const float dx = (float)p.x - cx, dz = (float)p.z - cz;
        const float len = std::sqrt(dx * dx + dz * dz);
        // A point on the centre itself has no radius; it gets no offset instead of a division by
        // zero.
        const float ux = len > 0.0f ? dx / len : 0.0f, uz = len > 0.0f ? dz / len : 0.0f;
        v.push_back(D((float)p.x + ux * kBandHalf, (float)p.z + uz * kBandHalf));
        v.push_back(D((float)p.x - ux * kBandHalf, (float)p.z - uz * kBandHalf));
    }
    return v;
}

}  // namespace

int CPlayGround::BuildCircle(CM3DXDisplayList* list)
{
    if (!m_pDevice || !list)
        return (int)0x80004005;
    // With the centre at the origin the band reaches from radius 1,488 to 1,512. The 65 points
    // give 64 quads.
    std::vector<VXYZD> v = RadialBand(CircleLine(), 0.0f, 0.0f);
    return m_pDevice->BuildPrimitive(list, M3DPT_QUADSTRIP, 0, 64, M3DFVF_XYZD, v.data());
}

int CPlayGround::BuildHalfCircle(CM3DXDisplayList* list, int leftEnd)
{
    if (!m_pDevice || !list)
        return (int)0x80004005;
    // Has to equal h in HalfCircleLine. With another centre the offsets would no longer be at
    // right angles to the arc and the band would vary in width.
    const int h = SinR(kArcMeetAngle, kCircleRadius) + kPenaltyX;
    std::vector<VXYZD> v = RadialBand(HalfCircleLine(leftEnd != 0), leftEnd ? (float)-h : (float)h, 0.0f);
    return m_pDevice->BuildPrimitive(list, M3DPT_QUADSTRIP, 0, 32, M3DFVF_XYZD, v.data());
}

int CPlayGround::BuildCornerCircle(CM3DXDisplayList* list)
{
    if (!m_pDevice || !list)
        return (int)0x80004005;
    const int r = 150;
    CM3DXDisplayList corners[4];
    // Corners in turn order; each arc is the previous one turned a quarter turn.
    const int cx[4] = {kGoalLineX, -kGoalLineX, -kGoalLineX, kGoalLineX};
    const int cz[4] = {kTouchLineZ, kTouchLineZ, -kTouchLineZ, -kTouchLineZ};
    for (int c = 0; c < 4; ++c) {
        std::vector<Point> arc;
        for (int k = 0; k <= 8; ++k) {
            // Quarter turn c about the vertical axis, pointing into the pitch.
            const int a = (2048 * k + 16384 * c + 32768) & 0xFFFF;
            arc.push_back({cx[c] + SinR(a, r), cz[c] + CosR(a, r)});
        }
        // The corner is the centre of its arc, so the band lies about 12 units to either side of
        // radius 150.
        std::vector<VXYZD> v = RadialBand(arc, (float)cx[c], (float)cz[c]);
        const int res = m_pDevice->BuildPrimitive(&corners[c], M3DPT_QUADSTRIP, 0, 8, M3DFVF_XYZD, v.data());
        // The first failure ends the build, and the caller's list is then left unbatched.
        if (res < 0)
            return res;
    }
    return m_pDevice->BatchPrimitive(corners, 4, list);
}

int CPlayGround::BuildSolidRect(int a, CM3DXDisplayList* list)
{
    if (!m_pDevice || !list)
        return (int)0x80004005;
    const VXYZD v[4] = {D(0.0f, (float)-a), D((float)a, 0.0f), D((float)-a, 0.0f), D(0.0f, (float)a)};
    return m_pDevice->BuildPrimitive(list, M3DPT_QUADLIST, 0, 1, M3DFVF_XYZD, const_cast<VXYZD*>(v));
}

void CPlayGround::BuildMud()
{
    if (!m_pDevice)
        return;
    m_pMudTexture = Files().LoadTexture("Mud_1.gtx", GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, MIPMAP_GL);
    // A square of 880 units around the origin, with the texture stretched over it exactly once.
    const VXYZT v[4] = {{-440 * kToScene, 0.0f, -440 * kToScene, 0.0f, 0.0f},
                        {440 * kToScene, 0.0f, -440 * kToScene, 1.0f, 0.0f},
                        {440 * kToScene, 0.0f, 440 * kToScene, 1.0f, 1.0f},
                        {-440 * kToScene, 0.0f, 440 * kToScene, 0.0f, 1.0f}};
    m_pDevice->BuildPrimitive(&m_mud, M3DPT_QUADLIST, 0, 1, M3DFVF_XYZT, const_cast<VXYZT*>(v));
}

void CPlayGround::DrawMud() {}

// ---------------------------------------------------------------------------
// Set-up and drawing

int CPlayGround::BuildPlayGroundLine()
{
    // 1-2. Line textures; the snow ones are served under the normal names.
    const bool snow = m_nSetupWeather == 2;
    // The rows are the two textures; column 0 holds the snow file, column 1 the normal one.
    const char* names[2][2] = {{"Lign_SN.gtx", "Lign_NM.gtx"}, {"Lign_DOT_SN.gtx", "Lign_DOT_NM.gtx"}};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<CM3DTexture2> t =
            Files().LoadTexture(names[i][snow ? 0 : 1], GL_LINEAR, GL_LINEAR, MIPMAP_MANUAL);
        // A missing texture is skipped, and the mesh is still loaded.
        if (!t)
            continue;
        // The name must be set before release(), which leaves t empty. Both textures are attached
        // before LoadMesh is handed the manager. Without a manager, t frees the texture at the end
        // of the pass.
        t->SetName(names[i][1]);
        if (m_pTextureManager)
            m_pTextureManager->Attach(t.release());  // the manager owns it from now on
    }
    // 3. The markings mesh.
    if (m_pDevice)
        Files().LoadMesh(m_linesMesh, "stadium\\PGLines.mesh", m_pDevice, m_pTextureManager, true);
    if (!m_pDevice)
        return (int)0x80004005;
    // 4. The line set.
    BuildRect_UseLine(-kGoalLineX, -kTouchLineZ, kGoalLineX, kTouchLineZ, &m_lineLists[0]);
    BuildLinet_UseLine(0, -kTouchLineZ, 0, kTouchLineZ, &m_lineLists[1]);
    // The goal line is x1 here and x2 in the mirrored call below, as UncoverRectLine requires for
    // the side it leaves open. The results of these builders are dropped; the return value comes
    // from BuildCoachLine.
    BuildUncoverRect_UseLine(-kGoalLineX, -kPenaltyZ, -kPenaltyX, kPenaltyZ, 1, &m_lineLists[2]);
    BuildUncoverRect_UseLine(kPenaltyX, -kPenaltyZ, kGoalLineX, kPenaltyZ, 0, &m_lineLists[3]);
    BuildUncoverRect_UseLine(-kGoalLineX, -kGoalAreaZ, -kGoalAreaX, kGoalAreaZ, 1, &m_lineLists[4]);
    BuildUncoverRect_UseLine(kGoalAreaX, -kGoalAreaZ, kGoalLineX, kGoalAreaZ, 0, &m_lineLists[5]);
    BuildCircle_UseLine(&m_lineLists[6]);
    BuildHalfCircle_UseLine(&m_lineLists[7], 1);
    BuildHalfCircle_UseLine(&m_lineLists[8], 0);
    // 5. Batched.
    m_pDevice->BatchPrimitive(&m_lineLists[0], 9, &m_lineLists[9]);
    // 6. Technical areas.
    return BuildCoachLine();
}

int CPlayGround::BuildCoachLine()
{
    if (!m_pDevice)
        return (int)0x80004005;
    // Every dash is stored twice, as a segment of 2 vertices and as a quad of 4, so 18 dashes give
    // 36 and 72 vertices.
    std::vector<VXYZ> lines;
    std::vector<VXYZD> bands;
    for (const auto& d : kCoachDashes) {
        const Point a = d[0], b = d[1];
        lines.push_back(P(a.x, a.z));
        lines.push_back(P(b.x, b.z));
        // A dash along x is widened in z, one along z in x.
        const bool alongX = a.z == b.z;
        // The dash from (-840, 600) to (-1000, 600) runs along x, so its quad spans z = 588 to
        // 612. Dashes are taken to be parallel to an axis; a slanted one would be widened in x
        // only.
        const int ox = alongX ? 0 : kBandHalf, oz = alongX ? kBandHalf : 0;
        bands.push_back(D((float)(a.x - ox), (float)(a.z - oz)));
        bands.push_back(D((float)(a.x + ox), (float)(a.z + oz)));
        bands.push_back(D((float)(b.x + ox), (float)(b.z + oz)));
        bands.push_back(D((float)(b.x - ox), (float)(b.z - oz)));
    }
    const int r = m_pDevice->BuildPrimitive(&m_coachLines, M3DPT_LINELIST, 0, 18, M3DFVF_XYZ, lines.data());
    // A failure here also leaves m_coachBands unbuilt.
    if (r < 0)
        return r;
    return m_pDevice->BuildPrimitive(&m_coachBands, M3DPT_QUADLIST, 0, 18, M3DFVF_XYZD, bands.data());
}

// Does not check m_pDevice; DrawPGLines has done so before the call. It leaves the depth test
// switched on.
void CPlayGround::RenderCoachLine()
{
    m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 0);
    const int b = Var(kVarBenchOffX, 669);
    for (int area = 0; area < 2; ++area) {
        const M3DXVector3 at(CoachAreaCentreX(area, b), 0, kCoachZ);
        m_pDevice->PushAndTranslate(&at);
        // Half a turn about the area's own origin: the edge at local z = 0 stays at -5,696, and
        // the open side at 600 goes to -6,296, away from the pitch.
        m_pDevice->PushAndRotateY(0.5f);
        m_pDevice->DrawDisplayList(&m_coachBands, 0);
        // The thin lines follow the bands so that they end up on top, as there is no depth test to
        // order them.
        m_pDevice->DrawDisplayList(&m_coachLines, 0);
        // Takes off both the turn and the translation; one level fewer would carry over into the
        // second area.
        m_pDevice->PopMatrix(2);
    }
    m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 1);
}

void CPlayGround::DrawPGLines()
{
    if (!m_pDevice)
        return;
    if (Var(kVarLinesActive, 1) == 0 || Var(kVarPerfLines, 1) == 0)
        return;
    // Without a depth test the markings cover whatever is already on the screen, so the ground has
    // to be drawn before and anything standing on it afterwards.
    m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 0);
    // A colour array would override the single colour chosen below for the mesh.
    gl().DisableClientState(COLOR_ARRAY);
    gl().Enable(BLEND);
    gl().BlendFunc(SRC_ALPHA, ONE_MINUS_SRC_ALPHA);
    const M3DXVector3f zero(0.0f, 0.0f, 0.0f);
    m_pDevice->PushAndTranslate(&zero);
    if (m_weather == WEATHER_SNOW)
        gl().Color4f(1.0f, 1.0f, 1.0f, 0.75f);
    else
        gl().Color4f(201.0f / 255.0f, 240.0f / 255.0f, 201.0f / 255.0f, 0.75f);
    m_linesMesh.DrawDisplayList(0);
    // The dashes have no texture coordinates, so texturing goes off before RenderCoachLine.
    gl().Disable(TEXTURE_2D);
    RenderCoachLine();
    m_pDevice->PopMatrix(1);
    // Puts back fixed values, not the ones found on entry: white, no blending, texturing and depth
    // test on.
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl().Disable(BLEND);
    gl().Enable(TEXTURE_2D);
    m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 1);
}
