/*
 * Simulates and draws the four net panels of a goal (roof, back and two sides) as grids of
 * vertices that pull on their neighbours. The goal's constructor sets the shared net dimensions
 * and then builds the panels from them. An impact enters through a panel's SetHitPos, which gives
 * one vertex a velocity, spreads it and wakes both the panel and the goal; Update then moves and
 * relaxes the vertices until the motion dies down. Draw turns displacements into positions, and
 * the roof and sides also read the back panel's displacements so that they bend with it. Net
 * dimensions, texture, colour and stadium are global or static, so all goals share them.
 */
#include "src/game/scene/KineticGoal.h"

#include <cmath>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "src/system/VarsManager.h"

// Before the first net is built impacts map with the drawn cell size.
float GOAL_NET_SIZE = 11.0f / 1024.0f;
// 11 / 1024 render units times 65536 is 704, the same cell in position units. Building a goal
// overwrites this value and the extents below, and impacts then map with cells of 740.
int32_t GOAL_NET_SIZE_WORLD = 704;
int32_t GOAL_NET_TOP_EXT_X = 10;
int32_t GOAL_NET_TOP_EXT_Z = 30;
int32_t GOAL_NET_BACK_EXT_Y = 10;
int32_t GOAL_NET_BACK_EXT_Z = 30;

std::unique_ptr<CM3DTexture2> CKineticGoalBase::m_pNetTex;
bool CKineticGoal::m_bIsHexagonalNet = true;
uint32_t CKineticGoal::m_nNetColor = 0xFFFFFFFFu;
int CKineticGoal::s_nStadium = 0;
bool CKineticGoal::s_bWhiteNets = false;

namespace {

// Net styles: cell size in render units and in position units, vertex
// counts along the depth, across, up the height and across the back.
struct NetDimensions {
    float size;
    int32_t sizeWorld;
    int32_t topX, topZ, backY, backZ;
};
const NetDimensions kHexagonalNet = {0.0107421875f, 740, 10, 30, 10, 30};
const NetDimensions kSquareNet = {0.0081787109375f, 569, 13, 39, 13, 39};

// Texture filters of the net (GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR).
const int kNetMinFilter = 0x2701;
const int kNetMagFilter = 0x2601;
const char* const kNetTextureName = "pvr\\Net.pvr";

// GL_NORMALIZE. The goal turns it off before drawing, as the panels supply no normals.
const unsigned kGlNormalize = 0x0BA1;

// Displacements are drawn in 1/4,096 render units.
const float kDisplacementScale = 4096.0f;

// Net colours by stadium 0..16 (R, G, B).
struct NetColour {
    uint8_t r, g, b;
};
const NetColour kStadiumNetColours[17] = {
    {255, 255, 255}, {255, 255, 255}, {154, 220, 176}, {255, 255, 255}, {90, 201, 127}, {90, 201, 127},
    {90, 201, 127}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {90, 201, 127},
    {90, 201, 127}, {255, 255, 255}, {90, 201, 127}, {255, 255, 255}, {255, 255, 255},
};
const int kStadiumWithWideGoal = 16;

// Alpha of the net by the back panel's distance from the eye.
const float kAlphaFarDepth = 12672.0f;

// Relaxation factors.
const float kRoofDamping = 0.75f;
// Limits are in displacement units: 100 / 4096 is about 0.024 render units, a little over two
// hexagonal-net cells. They apply to the main vertex loops; the free edges of the roof and back
// are moved without a clamp.
const float kRoofDisplacementLimit = 100.0f;
const float kPanelDisplacementLimit = 200.0f;

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float ClampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// 0.96875 x s as the sum of five binary fractions, in this order.
float Damp96875(float s) { return s * 0.25f + s * 0.5f + s * 0.125f + s * 0.0625f + s * 0.03125f; }

float VarPercent(int index) { return (float)VarsManager::getVar(index); }

}  // namespace

// ---------------------------------------------------------------- base

CKineticGoalBase::CKineticGoalBase(CKineticGoal* owner, const M3DXVector3f& origin)
    : m_pOwner(owner), m_vOrigin(origin)
{
    // The first panel built fills the static pointer; panels built while it is set reuse that
    // texture.
    if (!m_pNetTex)
        m_pNetTex = std::make_unique<CM3DTexture2>(kNetTextureName, false, kNetMinFilter, kNetMagFilter, MIPMAP_GL,
                                                   false);
}

CKineticGoalBase::~CKineticGoalBase() { m_pNetTex.reset(); }

// ---------------------------------------------------------------- panel

CKineticGoalPanel::CKineticGoalPanel(CKineticGoal* owner, const M3DXVector3f& origin, int rows, int columns)
    : CKineticGoalBase(owner, origin)
{
    if (rows < 0)
        rows = 0;
    if (columns < 0)
        columns = 0;
    // Grid point [i][j] and vertex i * columns + j are the same net point. BuildIndices and the
    // Draw methods depend on this row-by-row order.
    m_Grid.assign((size_t)rows, std::vector<KGVertices>((size_t)columns));
    m_Vertices.resize((size_t)rows * columns);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j) {
            M3DXVertex_XYZT& v = m_Vertices[(size_t)i * columns + j];
            // Texture coordinates are written once, one unit per cell. The Draw methods rewrite
            // positions only.
            v.u = (float)i;
            v.v = (float)j;
        }
    m_Indices.reserve((size_t)rows * columns * 6);
    m_bUpdating = 0;
}

// Looks at displacement alone: a vertex crossing its rest position at speed counts as calm, which
// is why the callers test the motion as well.
bool CKineticGoalPanel::IsCalm(float t) const
{
    for (const std::vector<KGVertices>& row : m_Grid)
        for (const KGVertices& k : row)
            if (std::fabs(k.m_fDisplacement) > t)
                return false;
    return true;
}

// Clears the vertices but not m_bUpdating, so the panel keeps being stepped and the next Draw
// still writes the flattened shape.
void CKineticGoalPanel::ZeroAll()
{
    for (std::vector<KGVertices>& row : m_Grid)
        for (KGVertices& k : row)
            k = KGVertices();
}

// Averages each inner velocity with its four neighbours, in place, so the upper and left
// neighbours already hold new values. One vertex at 500 in a still net first gives 500 / 5 = 100
// to the neighbours visited before it, then becomes (500 + 100 + 100) / 5 = 140. Border velocities
// are read but not changed.
void CKineticGoalPanel::Smooth()
{
    const int rows = Rows(), cols = Columns();
    for (int i = 1; i < rows - 1; ++i)
        for (int j = 1; j < cols - 1; ++j) {
            KGVertices& k = At(i, j);
            k.m_fVelocity = (k.m_fVelocity + At(i - 1, j).m_fVelocity + At(i + 1, j).m_fVelocity +
                             At(i, j - 1).m_fVelocity + At(i, j + 1).m_fVelocity) /
                            5.0f;
        }
}

// Replaces the vertex's velocity instead of adding to it. The strength variable is a percentage:
// strength 50 and force 300 give 150. The callers have to bring i and j into the grid first.
void CKineticGoalPanel::Strike(int i, int j, int force)
{
    At(i, j).m_fVelocity = (float)(VarsManager::getVar(VAR_NET_STRENGTH) * force / 100);
}

// A constant pull that the roof and back subtract from every acceleration; the side panels do not
// use it. On the back panel it works towards the front of the goal for both sides, because
// Back::Draw mirrors x on either side.
float CKineticGoalPanel::Beta() const { return (m_pOwner && m_pOwner->m_nSide == 1) ? 0.1f : -0.1f; }

// Origins are stored for the goal at +x, so side 1 negates the x translation. mirrorX also
// reverses the panel's own x axis. The matrix is pushed only when there is a device, and each Draw
// pops it under the same condition.
void CKineticGoalPanel::PushWorld(CM3DDevice2* device, bool mirrorX)
{
    const bool side1 = m_pOwner && m_pOwner->m_nSide == 1;
    M3DXMatrix m;
    m.LoadIdentity();
    if (mirrorX)
        m.m0 = -1.0f;
    m.m12 = side1 ? -m_vOrigin.x : m_vOrigin.x;
    m.m13 = m_vOrigin.y;
    m.m14 = m_vOrigin.z;
    if (device)
        device->PushAndMultWorldMatrix(&m);
}

// Runs on the first Draw, while the index count is still 0. The hexagonal net uses two textured
// triangles per cell, so 30 x 10 points give 29 * 9 * 6 = 1566 indices. Indices are 16 bits wide,
// which limits a panel to 65536 points.
void CKineticGoalPanel::BuildIndices()
{
    const int rows = Rows(), cols = Columns();
    m_Indices.clear();
    if (CKineticGoal::IsHexagonalNet()) {
        for (int i = 0; i + 1 < rows; ++i)
            for (int j = 0; j + 1 < cols; ++j) {
                const uint16_t a = (uint16_t)(i * cols + j);
                const uint16_t b = (uint16_t)((i + 1) * cols + j);
                const uint16_t c = (uint16_t)((i + 1) * cols + j + 1);
                const uint16_t d = (uint16_t)(i * cols + j + 1);
                m_Indices.insert(m_Indices.end(), {a, b, c, a, c, d});
            }
    } else {
        // Square net: segments along the rows, then along the columns.
        for (int i = 0; i + 1 < rows; ++i)
            for (int j = 0; j < cols; ++j)
                m_Indices.insert(m_Indices.end(), {(uint16_t)(i * cols + j), (uint16_t)((i + 1) * cols + j)});
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j + 1 < cols; ++j)
                m_Indices.insert(m_Indices.end(), {(uint16_t)(i * cols + j), (uint16_t)(i * cols + j + 1)});
    }
    m_nIndexCount = (int32_t)m_Indices.size();
}

void CKineticGoalPanel::DrawList()
{
    // Also protects m_Vertices[0] below, since a panel without points has no indices.
    if (m_nIndexCount == 0)
        return;
    m3dgl::Backend& gl = m3dgl::gl();
    const int stride = (int)sizeof(M3DXVertex_XYZT);
    if (CKineticGoal::IsHexagonalNet()) {
        // Texturing and its array are enabled for every panel because DrawPostLine, called after
        // the back panel, switches both off.
        gl.EnableClientState(m3dgl::TEXTURE_COORD_ARRAY);
        gl.Enable(m3dgl::TEXTURE_2D);
        gl.EnableClientState(m3dgl::VERTEX_ARRAY);
        gl.BindTexture(m3dgl::TEXTURE_2D, m_pNetTex ? m_pNetTex->GetGLName() : 0);
        gl.VertexPointer(3, m3dgl::FLOAT, stride, &m_Vertices[0].pos);
        gl.TexCoordPointer(2, m3dgl::FLOAT, stride, &m_Vertices[0].u);
        gl.DrawElements(m3dgl::TRIANGLES, m_nIndexCount, m3dgl::UNSIGNED_SHORT, m_Indices.data());
    } else {
        gl.Disable(m3dgl::TEXTURE_2D);
        gl.DisableClientState(m3dgl::TEXTURE_COORD_ARRAY);
        gl.EnableClientState(m3dgl::VERTEX_ARRAY);
        gl.VertexPointer(3, m3dgl::FLOAT, stride, &m_Vertices[0].pos);
        gl.DrawElements(m3dgl::LINES, m_nIndexCount, m3dgl::UNSIGNED_SHORT, m_Indices.data());
    }
}

// ---------------------------------------------------------------- roof

CKineticGoal_Top::CKineticGoal_Top(CKineticGoal* owner, const M3DXVector3f& origin)
    : CKineticGoalPanel(owner, origin, GOAL_NET_TOP_EXT_Z, GOAL_NET_TOP_EXT_X)
{
}

// p runs along the depth from the goal line and q across the goal from its centre. With 740-unit
// cells, p = kGoalLineX + 1500 gives column 2 and q = -1500 gives row -2 + 15 = 13, as the
// division drops the fraction. Hits on border vertices are ignored.
void CKineticGoal_Top::SetHitPos(int p, int q, int force)
{
    const int w = GOAL_NET_SIZE_WORLD;
    const int rows = Rows(), cols = Columns();
    if (w <= 0)
        return;
    const int j = (p - kGoalLineX) / w;
    const int i = q / w + rows / 2;
    if (j < 1 || j > cols - 2 || i < 1 || i > rows - 2)
        return;
    Strike(i, j, Clamp(force, -512, 512));
    Smooth();
    Smooth();
    // Both flags are needed: the panel's Update returns at once while it is not updating, and
    // CKineticGoal::Update skips all panels while the goal is inactive.
    SetUpdate();
    if (m_pOwner)
        m_pOwner->m_bActive = 1;
}

int CKineticGoal_Top::Update()
{
    if (!m_bUpdating)
        return 0;
    const int rows = Rows(), cols = Columns();
    const float scale = VarPercent(VAR_NET_ATTENUATION_SCALE) / 100.0f;
    const float beta = Beta();
    int motion = 0;
    // All inner displacements move before any acceleration is worked out, so the second loop
    // compares neighbours at the same moment. The new velocities take effect in the next step.
    for (int i = 1; i < rows - 1; ++i)
        for (int j = 1; j < cols - 1; ++j) {
            KGVertices& k = At(i, j);
            k.m_fDisplacement =
                ClampF(k.m_fDisplacement + k.m_fVelocity, -kRoofDisplacementLimit, kRoofDisplacementLimit);
        }
    for (int i = 1; i < rows - 1; ++i)
        for (int j = 1; j < cols - 1; ++j) {
            KGVertices& k = At(i, j);
            const float d = k.m_fDisplacement;
            const float mean = (d + At(i - 1, j).m_fDisplacement + At(i + 1, j).m_fDisplacement +
                                At(i, j - 1).m_fDisplacement + At(i, j + 1).m_fDisplacement) /
                               5.0f;
            // With d = 50, neighbours at 0 and scale 1, the mean is 10 and the acceleration -40,
            // less beta.
            k.m_fAcceleration = (mean - d) * scale - beta;
            k.m_fVelocity = kRoofDamping * (k.m_fVelocity + k.m_fAcceleration);
            // The cast drops fractions, so velocities below 1 in size count as no motion.
            motion += (int)k.m_fVelocity;
        }
    // The free rear edge.
    const int last = cols - 1;
    if (last >= 1)
        for (int i = 1; i < rows - 1; ++i) {
            KGVertices& k = At(i, last);
            k.m_fDisplacement += k.m_fVelocity;
            const float d = k.m_fDisplacement;
            // The edge has no neighbour behind it, so its own displacement counts twice to keep
            // five terms.
            const float mean = (2.0f * d + At(i - 1, last).m_fDisplacement + At(i + 1, last).m_fDisplacement +
                                At(i, last - 1).m_fDisplacement) /
                               5.0f;
            k.m_fAcceleration = (mean - d) * scale - beta;
            k.m_fVelocity = kRoofDamping * (k.m_fVelocity + k.m_fAcceleration);
        }
    // Where the rear edge is tied to its support.
    if (last >= 0)
        for (int r : {rows / 2, rows / 4, rows / 4 + rows / 2})
            if (r >= 0 && r < rows) {
                // For 30 rows these are rows 15, 7 and 22. Clearing the velocity after every step
                // means the next step moves these points by nothing.
                At(r, last).m_fVelocity = 0.0f;
                At(r, last).m_fAcceleration = 0.0f;
            }
    // Stopping takes two quiet steps in a row: exactly 0 before and at most 2 now.
    if (std::abs(motion) <= 2 && m_nPrevMotion == 0)
        EndUpdate();
    m_nPrevMotion = motion;
    return NeedUpdate() ? 1 : 0;
}

int CKineticGoal_Top::Draw(CM3DDevice2* device)
{
    const bool side1 = m_pOwner && m_pOwner->m_nSide == 1;
    PushWorld(device, side1);
    CKineticGoal_Back* back = m_pOwner ? m_pOwner->m_pBack.get() : nullptr;
    const bool backMoving = back && back->m_bUpdating;
    // The roof must also be recomputed when only the back moves, because its x positions depend on
    // the back. An index count of 0 marks the first Draw, when no positions exist yet.
    if (m_nIndexCount == 0 || m_bUpdating || backMoving) {
        const int rows = Rows(), cols = Columns();
        const float s = GOAL_NET_SIZE;
        const float sigma = side1 ? 1.0f : -1.0f;
        const int backTop = back ? back->Columns() - 1 : -1;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const float db = (back && backTop >= 0 && i < back->Rows()) ? back->At(i, backTop).m_fDisplacement
                                                                           : 0.0f;
                // The shift grows with the column, from none at the front. For db = 100 on the +x
                // goal, column 5 of 10 moves by -50 / 4096, about -0.012. sigma makes up for the
                // mirrored x axis of side 1, so the roof goes the same way as the back.
                float x = (float)j * s + (sigma * db * (float)j / (float)cols) / kDisplacementScale;
                if (x < 0.0f)
                    x = 0.0f;
                M3DXVertex_XYZT& v = m_Vertices[(size_t)i * cols + j];
                v.pos.x = x;
                v.pos.y = At(i, j).m_fDisplacement / kDisplacementScale;
                v.pos.z = (float)i * s;
            }
    }
    if (m_nIndexCount == 0)
        BuildIndices();
    DrawList();
    if (device)
        device->PopMatrix(1);
    return 0;
}

// ---------------------------------------------------------------- back

CKineticGoal_Back::CKineticGoal_Back(CKineticGoal* owner, const M3DXVector3f& origin)
    : CKineticGoalPanel(owner, origin, GOAL_NET_BACK_EXT_Z, GOAL_NET_BACK_EXT_Y)
{
}

void CKineticGoal_Back::SetHitPos(int p, int q, int force)
{
    const int w = GOAL_NET_SIZE_WORLD;
    const int rows = Rows(), cols = Columns();
    if (w <= 0)
        return;
    // The panel starts one cell below the goal's origin, hence the added cell: height 0 gives
    // column 1, and 1500 gives 2240 / 740 = 3.
    int j = (p + w) / w;
    int i = q / w + rows / 2;
    if (j < 0 || j > cols - 1 || i < 0 || i > rows - 1)
        return;
    force = Clamp(force, -4096, 4096);
    // A border vertex is held by the frame: the impact goes one vertex
    // inward with two thirds of the force.
    const bool border = i == 0 || i == rows - 1 || j == 0 || j == cols - 1;
    if (i == 0)
        i = 1;
    else if (i == rows - 1)
        i = rows - 2;
    if (j == 0)
        j = 1;
    else if (j == cols - 1)
        j = cols - 2;
    // Applied once, even in a corner where both indices were moved. A force of 3000 becomes 2000
    // on the border, while inside it is only cut to 2560 below.
    if (border)
        force = force * 2 / 3;
    if (i < 0 || j < 0)
        return;
    Strike(i, j, Clamp(force, -2560, 2560));
    // More passes than on the roof (2) or the sides (3), so a hit here spreads over a wider area.
    for (int n = 0; n < 4; ++n)
        Smooth();
    SetUpdate();
    if (m_pOwner)
        m_pOwner->m_bActive = 1;
}

void CKineticGoal_Back::EndUpdate()
{
    CKineticGoalPanel::EndUpdate();
    m_nPrevMotion = 0;
}

int CKineticGoal_Back::Update()
{
    if (!m_bUpdating)
        return 0;
    const int rows = Rows(), cols = Columns();
    // The relaxation reads neighbours in both directions, which a single row or column does not
    // have.
    if (rows < 2 || cols < 2) {
        EndUpdate();
        return 0;
    }
    const float scale = VarPercent(VAR_NET_ATTENUATION_SCALE) / 100.0f;
    const float beta = Beta();
    // Taken before the move, so that the panel can end only if it was calm both before and after
    // this step.
    const bool calmBefore = IsCalm(15.0f);
    for (int i = 0; i < rows - 1; ++i)
        for (int j = 0; j < cols - 1; ++j) {
            if (i == 0 && j == 0)
                continue;
            KGVertices& k = At(i, j);
            k.m_fDisplacement =
                ClampF(k.m_fDisplacement + k.m_fVelocity, -kPanelDisplacementLimit, kPanelDisplacementLimit);
        }
    float sumA = 0.0f, sumV = 0.0f;
    for (int i = 0; i < rows - 1; ++i)
        for (int j = 0; j < cols - 1; ++j) {
            if (i == 0 && j == 0)
                continue;
            KGVertices& k = At(i, j);
            const float d = k.m_fDisplacement;
            // Row 0 has no neighbour at i - 1, so it averages the three it has.
            if (i == 0) {
                const float mean = (At(i + 1, j).m_fDisplacement + At(i, j - 1).m_fDisplacement +
                                    At(i, j + 1).m_fDisplacement) /
                                   3.0f;
                k.m_fAcceleration = (mean - d) * scale - beta;
            } else if (j != 0) {
                const float sum = At(i - 1, j).m_fDisplacement + At(i + 1, j).m_fDisplacement +
                                  At(i, j - 1).m_fDisplacement + At(i, j + 1).m_fDisplacement;
                k.m_fAcceleration = (sum * 0.25f - d) * scale - beta;
            }
            // Column 0 gets no acceleration above, and SetHitPos and Smooth leave its velocity
            // alone, so the bottom edge stays at rest.
            k.m_fVelocity = Damp96875(k.m_fVelocity + k.m_fAcceleration);
            sumA += k.m_fAcceleration;
            sumV += k.m_fVelocity;
        }
    // Sixteen times the average velocity: on 30 x 10 points a sum of 45 gives 2.4. Dividing by the
    // grid size keeps the limit of 3 independent of the number of points.
    const float motion = std::fabs(sumV * 16.0f / (float)rows / (float)cols);
    // The free top edge.
    const int top = cols - 1;
    for (int i = 1; i < rows - 1; ++i) {
        KGVertices& k = At(i, top);
        k.m_fDisplacement += k.m_fVelocity;
        const float d = k.m_fDisplacement;
        // Unlike the other vertices, the top edge relaxes without the attenuation scale.
        k.m_fAcceleration = (2.0f * d + At(i - 1, top).m_fDisplacement + At(i + 1, top).m_fDisplacement +
                             At(i, top - 1).m_fDisplacement) /
                                5.0f -
                            d - beta;
        k.m_fVelocity = kRoofDamping * (k.m_fVelocity + k.m_fAcceleration);
    }
    // The corners are put back to rest after every step, which pins the panel at four points.
    for (int i : {0, rows - 1})
        for (int j : {0, cols - 1})
            At(i, j) = KGVertices();
    // The previous motion was stored without its fraction, so 0 means it was below 1. A quiet
    // panel ends if it stayed within 15; if it is merely within 20 it is flattened and keeps
    // updating, and beyond that it goes on relaxing.
    if (motion < 3.0f && m_nPrevMotion == 0 && std::fabs(sumA) < 3.0f) {
        if (calmBefore && IsCalm(15.0f))
            EndUpdate();
        else if (IsCalm(20.0f))
            ZeroAll();
    }
    m_nPrevMotion = (int32_t)motion;
    return NeedUpdate() ? 1 : 0;
}

int CKineticGoal_Back::Draw(CM3DDevice2* device)
{
    PushWorld(device, true);
    if (m_nIndexCount == 0 || m_bUpdating) {
        const int rows = Rows(), cols = Columns();
        const float s = GOAL_NET_SIZE;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                M3DXVertex_XYZT& v = m_Vertices[(size_t)i * cols + j];
                // Here the displacement is the depth itself. As the panel is mirrored on both
                // sides, a positive value moves it towards -x for either goal.
                v.pos.x = At(i, j).m_fDisplacement / kDisplacementScale;
                const float y = (float)j * s;
                v.pos.y = y < 0.0f ? 0.0f : y;
                v.pos.z = (float)i * s;
            }
    }
    if (m_nIndexCount == 0)
        BuildIndices();
    DrawList();
    if (device)
        device->PopMatrix(1);
    // Called after the pop because the support points already include the goal's position and
    // side; the panel's matrix would shift them a second time.
    if (m_nIndexCount != 0 && m_pOwner)
        m_pOwner->DrawPostLine(device);
    return 0;
}

// ---------------------------------------------------------------- sides

CKineticGoal_LeftRight::CKineticGoal_LeftRight(CKineticGoal* owner, const M3DXVector3f& origin)
    : CKineticGoalPanel(owner, origin, GOAL_NET_BACK_EXT_Y, GOAL_NET_TOP_EXT_X)
{
}

void CKineticGoal_LeftRight::SetHitPos(int p, int q, int force)
{
    const int w = GOAL_NET_SIZE_WORLD;
    if (w <= 0)
        return;
    const int x = GOAL_NET_TOP_EXT_X;
    // Rows count the height here and columns the depth. With 740-unit cells, p = kGoalLineX + 2000
    // gives column 2 and q = 1500 gives row 2980 / 740 = 4.
    const int j = (p - kGoalLineX) / w;
    const int i = (q + 2 * w) / w;
    if (j < 1 || j > x - 2 || i < 1 || i > x - 2 || i > Rows() - 2 || j > Columns() - 2)
        return;
    Strike(i, j, Clamp(force, -2048, 2048));
    for (int n = 0; n < 3; ++n)
        Smooth();
    SetUpdate();
    if (m_pOwner)
        m_pOwner->m_bActive = 1;
}

int CKineticGoal_LeftRight::Update()
{
    if (!m_bUpdating)
        return 0;
    const int rows = Rows(), cols = Columns();
    // The sides have their own attenuation variable and no constant pull, so they can come fully
    // to rest.
    const float scale = VarPercent(VAR_NET_ATTENUATION_SIDE_SCALE) / 100.0f;
    const bool calmBefore = IsCalm(2.0f);
    int motion = 0;
    for (int i = 1; i < rows - 1; ++i)
        for (int j = 1; j < cols - 1; ++j) {
            KGVertices& k = At(i, j);
            k.m_fDisplacement =
                ClampF(k.m_fDisplacement + k.m_fVelocity, -kPanelDisplacementLimit, kPanelDisplacementLimit);
        }
    for (int i = 1; i < rows - 1; ++i)
        for (int j = 1; j < cols - 1; ++j) {
            KGVertices& k = At(i, j);
            const float d = k.m_fDisplacement;
            const float mean = (d + At(i - 1, j).m_fDisplacement + At(i + 1, j).m_fDisplacement +
                                At(i, j - 1).m_fDisplacement + At(i, j + 1).m_fDisplacement) /
                               5.0f;
            k.m_fAcceleration = (mean - d) * scale;
            k.m_fVelocity = Damp96875(k.m_fVelocity + k.m_fAcceleration);
            // Absolute values are summed, so vertices swinging in opposite directions do not
            // cancel out.
            motion += (int)std::fabs(k.m_fVelocity);
        }
    // A quiet panel that is still bent by more than 2 is flattened. With nothing left to move it,
    // and no new hit, it then ends within the next two steps.
    if (motion <= 2 && m_nPrevMotion == 0) {
        if (calmBefore && IsCalm(2.0f))
            EndUpdate();
        else
            ZeroAll();
    }
    m_nPrevMotion = motion;
    return NeedUpdate() ? 1 : 0;
}

int CKineticGoal_LeftRight::Draw(CM3DDevice2* device)
{
    const bool side1 = m_pOwner && m_pOwner->m_nSide == 1;
    PushWorld(device, side1);
    CKineticGoal_Back* back = m_pOwner ? m_pOwner->m_pBack.get() : nullptr;
    const bool backMoving = back && back->m_bUpdating;
    if (m_nIndexCount == 0 || m_bUpdating || backMoving) {
        const int rows = Rows(), cols = Columns();
        const float s = GOAL_NET_SIZE;
        const int sigma = side1 ? 1 : -1;
        const int x = GOAL_NET_TOP_EXT_X > 0 ? GOAL_NET_TOP_EXT_X : 1;
        // The left side (at -z) follows the back panel's first row, the
        // right side its last.
        const int e = m_vOrigin.z < 0.0f ? 0 : (back ? back->Rows() - 1 : 0);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                // The side's row i is the height, which is the column of the back panel, so each
                // row follows the back at its own height.
                const int db = (back && e >= 0 && e < back->Rows() && i < back->Columns())
                                   ? (int)back->At(e, i).m_fDisplacement
                                   : 0;
                // Integer form of the roof's shift: db = 100 at column 5 of 10 on the +x goal
                // gives -50. The fraction of the division is lost.
                float px = (float)j * s + (float)(sigma * db * j / x) / kDisplacementScale;
                if (px < 0.0f)
                    px = 0.0f;
                const float py = (float)i * s;
                M3DXVertex_XYZT& v = m_Vertices[(size_t)i * cols + j];
                v.pos.x = px;
                v.pos.y = py < 0.0f ? 0.0f : py;
                v.pos.z = (float)(int)At(i, j).m_fDisplacement / kDisplacementScale;
            }
    }
    if (m_nIndexCount == 0)
        BuildIndices();
    DrawList();
    if (device)
        device->PopMatrix(1);
    return 0;
}

// ---------------------------------------------------------------- net

void CKineticGoal::SetStadium(int stadium, bool whiteNets)
{
    // Set this before building a goal: the constructor picks the net colour from these values,
    // whereas DrawPostLine reads the stadium at every draw.
    s_nStadium = stadium;
    s_bWhiteNets = whiteNets;
}

uint32_t CKineticGoal::NetColorOfStadium(int stadium, bool whiteNets)
{
    // A stadium number outside the table (from a damaged set-up) gets the
    // plain white net.
    if (whiteNets || stadium < 0 || stadium >= (int)(sizeof kStadiumNetColours / sizeof kStadiumNetColours[0]))
        return 0xFFFFFFFFu;
    const NetColour& c = kStadiumNetColours[stadium];
    // Packed as ARGB with full alpha: stadium 2 (154, 220, 176) gives 0xFF9ADCB0. Draw takes only
    // the three colours from it and works out its own alpha.
    return 0xFF000000u | (uint32_t)c.r << 16 | (uint32_t)c.g << 8 | (uint32_t)c.b;
}

M3DXVector3f CKineticGoal::DefaultOrigin(int stadium)
{
    return M3DXVector3f(stadium == kStadiumWithWideGoal ? 2.1162109375f : 2.1131110191345215f, 0.01220703125f,
                        0.0f);
}

CKineticGoal::CKineticGoal(signed char side, const M3DXVector3f& origin) : m_nSide(side), m_bActive(0)
{
    m_bIsHexagonalNet = true;
    const NetDimensions& dims = m_bIsHexagonalNet ? kHexagonalNet : kSquareNet;
    // These globals have to be set before the panels are made, since the panel constructors take
    // their row and column counts from them.
    GOAL_NET_SIZE = dims.size;
    GOAL_NET_SIZE_WORLD = dims.sizeWorld;
    GOAL_NET_TOP_EXT_X = dims.topX;
    GOAL_NET_TOP_EXT_Z = dims.topZ;
    GOAL_NET_BACK_EXT_Y = dims.backY;
    GOAL_NET_BACK_EXT_Z = dims.backZ;
    m_nNetColor = NetColorOfStadium(s_nStadium, s_bWhiteNets);

    const float s = GOAL_NET_SIZE;
    const float x = (float)GOAL_NET_TOP_EXT_X;
    const float z = (float)GOAL_NET_TOP_EXT_Z;
    const float y = (float)GOAL_NET_BACK_EXT_Y;
    // origin.x is the middle of the depth. Ten columns span nine cells, so front and rear lie 9 *
    // 0.0107421875 / 2, about 0.048, to either side of it.
    const float front = origin.x + (1.0f - x) * s / 2.0f;
    const float rear = origin.x + (x - 1.0f) * s / 2.0f;
    const float halfWidth = (z - 1.0f) * s / 2.0f;
    // The roof sits y - 2 cells above the origin. The other panels start one cell below it and
    // span y - 1 cells, so their top edges end at the roof's height.
    m_pTop = std::make_unique<CKineticGoal_Top>(
        this, M3DXVector3f(front, origin.y + (y - 2.0f) * s, origin.z - halfWidth));
    m_pBack = std::make_unique<CKineticGoal_Back>(this, M3DXVector3f(rear, origin.y - s, origin.z - halfWidth));
    m_pLeft =
        std::make_unique<CKineticGoal_LeftRight>(this, M3DXVector3f(front, origin.y - s, origin.z - halfWidth));
    m_pRight =
        std::make_unique<CKineticGoal_LeftRight>(this, M3DXVector3f(front, origin.y - s, origin.z + halfWidth));
    m_bActive = 1;
}

CKineticGoal::~CKineticGoal()
{
    m_pTop.reset();
    m_pBack.reset();
    m_pRight.reset();
    m_pLeft.reset();
}

int CKineticGoal::Update()
{
    if (!m_bActive)
        return 0;
    // Adding the results makes all four panels step; a short-circuit test would skip some. No
    // panel's Update reads another panel, so their order does not matter.
    const int moving = m_pTop->Update() + m_pBack->Update() + m_pRight->Update() + m_pLeft->Update();
    // Once all panels are still the goal sleeps, until a SetHitPos sets the flag again.
    if (moving == 0)
        m_bActive = 0;
    return moving;
}

bool CKineticGoal::NeedUpdate()
{
    return m_pTop->NeedUpdate() || m_pBack->NeedUpdate() || m_pLeft->NeedUpdate() || m_pRight->NeedUpdate();
}

int CKineticGoal::Draw(CM3DDevice2* device)
{
    // Nearer nets are more opaque.
    M3DXVector3f origin = m_pBack->m_vOrigin;
    // Matches the negated x translation in PushWorld, so the depth is measured to where the panel
    // is drawn.
    if (m_nSide == 1)
        origin.x = -origin.x;
    M3DXVector3f eye;
    if (device) {
        M3DXMatrix view;
        device->GetTransform(M3DTS_VIEW, &view);
        view.TransformVector(origin, eye);
    }
    // The view looks along -z, so points in front of the eye have a negative z and a positive
    // depth.
    const float depth = -eye.z;
    const float alpha = depth >= kAlphaFarDepth ? 0.5f : 0.7f - 0.3f * depth / kAlphaFarDepth;
    // Colours are kept in 16.16 form: 255 * 256 = 65280, which is sent as about 0.996. They stay
    // in the member because DrawPostLine has to restore them.
    m_CurrentColor[0] = (int32_t)((m_nNetColor >> 16) & 0xFF) * 256;
    m_CurrentColor[1] = (int32_t)((m_nNetColor >> 8) & 0xFF) * 256;
    m_CurrentColor[2] = (int32_t)(m_nNetColor & 0xFF) * 256;
    m_CurrentColor[3] = (int32_t)(alpha * 65536.0f);
    m3dgl::Backend& gl = m3dgl::gl();
    gl.Color4f(m_CurrentColor[0] / 65536.0f, m_CurrentColor[1] / 65536.0f, m_CurrentColor[2] / 65536.0f,
               m_CurrentColor[3] / 65536.0f);
    gl.Disable(kGlNormalize);
    m_pBack->Draw(device);
    m_pRight->Draw(device);
    m_pLeft->Draw(device);
    m_pTop->Draw(device);
    return 1;
}

void CKineticGoal::DrawPostLine(CM3DDevice2*)
{
    // 16.16 fixed-point points of the two rear supports, goal at +x.
    const int nearX = 141720;
    const int farX = s_nStadium == kStadiumWithWideGoal ? 145720 : 145220;
    // The points are written for the +x goal and mirrored by sign here, as no panel matrix is in
    // force.
    const int sx = m_nSide == 1 ? -1 : 1;
    const int points[12] = {
        sx * nearX, 6470, 10300, sx * farX, 8000, 12080,
        sx * nearX, 6470, -10300, sx * farX, 8000, -11680,
    };
    m3dgl::Backend& gl = m3dgl::gl();
    gl.Disable(m3dgl::TEXTURE_2D);
    gl.DisableClientState(m3dgl::TEXTURE_COORD_ARRAY);
    gl.Color4f(1.0f, 1.0f, 1.0f, 0.5f);
    gl.EnableClientState(m3dgl::VERTEX_ARRAY);
    // The array is local, which is enough because DrawArrays reads it before this method returns;
    // DrawList sets its own pointer for the next panel. The 12 numbers are 4 points, or 2 lines.
    gl.VertexPointer(3, m3dgl::FIXED, 0, points);
    gl.DrawArrays(m3dgl::LINES, 0, 4);
    // The panels drawn after the back keep the net's colour.
    gl.Color4f(m_CurrentColor[0] / 65536.0f, m_CurrentColor[1] / 65536.0f, m_CurrentColor[2] / 65536.0f,
               m_CurrentColor[3] / 65536.0f);
}
