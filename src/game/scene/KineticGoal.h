// The deformable goal nets. Each goal has a net of four panels (roof, back
// and the two sides); a panel is a grid of vertices whose out-of-plane
// displacement is simulated as a damped membrane: a ball striking the net
// gives the vertex under the impact a velocity, the velocity is smoothed over
// the neighbourhood, and the panel relaxes towards rest frame by frame and
// stops simulating once it is still.
//
// The simulation (SetHitPos, Smooth, Update) touches no GL and can be driven
// by the match logic and by tests without a context; only Draw and
// DrawPostLine issue GL calls (through the 3D engine's GL seam, which
// forwards to g_pGL). Displacements are in 1/4,096 render units; impacts
// come in match position units in the frame of the goal at +x.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/m3d/M3DXSkinInfo.h"
#include "engine/m3d/M3DXVector.h"

class CM3DDevice2;
class CM3DTexture2;
class CKineticGoal;

// Net dimensions, set by the CKineticGoal constructor for the net style in
// force (hexagonal: cells of 11/1,024 render units, 10 x 30 vertices).
extern float GOAL_NET_SIZE;          // render units per cell
extern int32_t GOAL_NET_SIZE_WORLD;  // position units per cell, used to map impacts
extern int32_t GOAL_NET_TOP_EXT_X;   // vertices along the goal's depth
extern int32_t GOAL_NET_TOP_EXT_Z;   // vertices across the goal
extern int32_t GOAL_NET_BACK_EXT_Y;  // vertices up the goal's height
extern int32_t GOAL_NET_BACK_EXT_Z;  // vertices across the goal (back panel)

// One simulated vertex.
struct KGVertices {
    float m_fDisplacement = 0.0f;
    float m_fVelocity = 0.0f;
    float m_fAcceleration = 0.0f;
};

// Base of a net panel.
class CKineticGoalBase {
public:
    // Tuning variables read by the nets.
    enum {
        VAR_NET_STRENGTH = 448,               // "NET_STRENGTH(%)": impact force to velocity
        VAR_NET_ATTENUATION_SCALE = 450,      // "NET_ATTENUATION_SCALE(%)": roof and back
        VAR_NET_ATTENUATION_SIDE_SCALE = 451, // "NET_ATTENUATION_SIDE_SCALE(%)": sides
    };
    // The goal line of the goal at +x, where the roof and the sides begin.
    enum { kGoalLineX = 135168 };

    CKineticGoalBase(CKineticGoal* owner, const M3DXVector3f& origin);
    virtual ~CKineticGoalBase();
    CKineticGoalBase(const CKineticGoalBase&) = delete;
    CKineticGoalBase& operator=(const CKineticGoalBase&) = delete;

    // One relaxation step; 1 while the panel still moves.
    virtual int Update() { return 0; }
    virtual void Smooth() {}
    virtual int Draw(CM3DDevice2*) { return 0; }
    // An impact at in-plane coordinates (p, q) with the ball's movement
    // across the panel's plane in the last step.
    virtual void SetHitPos(int, int, int) {}
    virtual bool NeedUpdate() { return m_bUpdating != 0; }
    virtual void SetUpdate() { m_bUpdating = 1; }
    virtual void EndUpdate() { m_bUpdating = 0; }

    int32_t m_nIndexCount = 0;  // 0 = index list not built
    CKineticGoal* m_pOwner;
    M3DXVector3f m_vOrigin;     // the panel's corner, render units
    int8_t m_bUpdating = 0;
    int32_t m_nPrevMotion = 0;

    // The net texture shared by all panels: loaded by the first panel built
    // while it is empty, released by the destructor of any panel.
    static std::unique_ptr<CM3DTexture2> m_pNetTex;
};

// A panel with its grid: rows x columns simulated vertices, the drawn vertex
// list (row-major) and the triangle index list.
class CKineticGoalPanel : public CKineticGoalBase {
public:
    CKineticGoalPanel(CKineticGoal* owner, const M3DXVector3f& origin, int rows, int columns);

    int Rows() const { return (int)m_Grid.size(); }
    int Columns() const { return m_Grid.empty() ? 0 : (int)m_Grid[0].size(); }
    KGVertices& At(int i, int j) { return m_Grid[(size_t)i][(size_t)j]; }
    const KGVertices& At(int i, int j) const { return m_Grid[(size_t)i][(size_t)j]; }
    // Every vertex has |displacement| <= t.
    bool IsCalm(float t) const;
    // Every vertex back to zero displacement, velocity and acceleration.
    void ZeroAll();
    // Velocity = mean of its own and its four neighbours' velocities, for
    // every interior vertex in order, in place.
    void Smooth() override;

    std::vector<std::vector<KGVertices>> m_Grid;
    std::vector<M3DXVertex_XYZT> m_Vertices;
    std::vector<uint16_t> m_Indices;

protected:
    // Draw steps shared by the panels: the world matrix (x mirrored when
    // asked), the index list when empty, the arrays and the draw call.
    void PushWorld(CM3DDevice2* device, bool mirrorX);
    void BuildIndices();
    void DrawList();
    // Vertex (i, j) velocity from an impact force, scaled by NET_STRENGTH(%).
    void Strike(int i, int j, int force);
    // beta of the relaxation: -0.1 for the goal at +x, +0.1 for the other.
    float Beta() const;
};

// The roof: rows across the goal, columns along its depth; the displacement
// moves a vertex up or down.
class CKineticGoal_Top : public CKineticGoalPanel {
public:
    CKineticGoal_Top(CKineticGoal* owner, const M3DXVector3f& origin);
    int Update() override;
    int Draw(CM3DDevice2* device) override;
    // (p, q) = (x, z).
    void SetHitPos(int p, int q, int force) override;
};

// The back: rows across the goal, columns up its height; the displacement
// moves a vertex along x.
class CKineticGoal_Back : public CKineticGoalPanel {
public:
    CKineticGoal_Back(CKineticGoal* owner, const M3DXVector3f& origin);
    int Update() override;
    int Draw(CM3DDevice2* device) override;
    // (p, q) = (height, z).
    void SetHitPos(int p, int q, int force) override;
    void EndUpdate() override;
};

// A side: rows up the goal's height, columns along its depth; the
// displacement moves a vertex across the goal.
class CKineticGoal_LeftRight : public CKineticGoalPanel {
public:
    CKineticGoal_LeftRight(CKineticGoal* owner, const M3DXVector3f& origin);
    int Update() override;
    int Draw(CM3DDevice2* device) override;
    // (p, q) = (x, height).
    void SetHitPos(int p, int q, int force) override;
};

// The net of one goal.
class CKineticGoal {
public:
    // Side 0 is the goal at +x; side 1 the goal at -x, drawn mirrored in x.
    CKineticGoal(signed char side, const M3DXVector3f& origin);
    ~CKineticGoal();
    CKineticGoal(const CKineticGoal&) = delete;
    CKineticGoal& operator=(const CKineticGoal&) = delete;

    // One relaxation step of every panel while the net is active; the sum
    // of the panels' results (0 makes the net inactive).
    int Update();
    bool NeedUpdate();
    int Draw(CM3DDevice2* device);
    // The two rear support lines (drawn after the back panel).
    void DrawPostLine(CM3DDevice2* device);

    static bool IsHexagonalNet() { return m_bIsHexagonalNet; }
    static bool GetNetColor() { return m_nNetColor != 0; }

    // The stadium whose nets are built next and the game's mode flag that
    // makes nets white; the scene presenter sets them before building the
    // nets of a match (the colour and the rear lines depend on them).
    static void SetStadium(int stadium, bool whiteNets);
    static int GetStadium() { return s_nStadium; }
    // 0xAARRGGBB of a stadium's net (white for an unknown stadium).
    static uint32_t NetColorOfStadium(int stadium, bool whiteNets);
    // The goal origin the presenter passes for both goals of a stadium.
    static M3DXVector3f DefaultOrigin(int stadium);

    std::unique_ptr<CKineticGoal_Top> m_pTop;
    std::unique_ptr<CKineticGoal_Back> m_pBack;
    std::unique_ptr<CKineticGoal_LeftRight> m_pLeft;
    std::unique_ptr<CKineticGoal_LeftRight> m_pRight;
    int8_t m_nSide;
    int8_t m_bActive;

    static bool m_bIsHexagonalNet;
    static uint32_t m_nNetColor;

private:
    // The colour the last Draw set (16.16 fixed point), restored after the
    // support lines so the other panels draw in the net's colour.
    int32_t m_CurrentColor[4] = {65536, 65536, 65536, 65536};
    static int s_nStadium;
    static bool s_bWhiteNets;
};
