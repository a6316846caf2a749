// Where the last drawn scene put the ball and the players on the screen: the
// program writes it beside its debug screenshots, and the pictures test
// checks that something is drawn there.
#include <cstdio>
#include <string>

#include "engine/m3d/ScreenGeometry.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"

namespace {

constexpr double kRenderToScene = CAnimationManager::kRenderToScene;
constexpr int kHeadHeight = 290;  // a player's head above his feet (render units, about 1.8 m)

// A point in render units through the scene's column-major view and
// projection to window pixels; false, with px and py untouched, when it lies
// behind the eye.
bool ToWindow(const float view[16], const float projection[16], double x, double y, double z, int* px, int* py)
{
    const double p[4] = {x * kRenderToScene, y * kRenderToScene, z * kRenderToScene, 1.0};
    double e[4], c[4];
    for (int r = 0; r < 4; ++r)
        e[r] = view[r] * p[0] + view[4 + r] * p[1] + view[8 + r] * p[2] + view[12 + r] * p[3];
    for (int r = 0; r < 4; ++r)
        c[r] = projection[r] * e[0] + projection[4 + r] * e[1] + projection[8 + r] * e[2] + projection[12 + r] * e[3];
    if (c[3] <= 1e-9)
        return false;
    const double nx = c[0] / c[3], ny = c[1] / c[3];
    *px = (int)((nx + 1.0) * 0.5 * GL_VIEWPORT_HEIGHT);
    *py = (int)((1.0 - ny) * 0.5 * GL_VIEWPORT_WIDTH);
    return true;
}

}  // namespace

std::string CGSMatchPlaying::DescribeDrawnScene() const
{
    if (!m_bSceneDrawn || !m_pAIManager)
        return std::string();
    CAnimationManager* presenter = m_pAIManager->GetAnimationManager();
    if (!presenter)
        return std::string();
    std::string out;
    char line[128];
    int x, y;
    const CFootBall* ball = m_pAIManager->GetFootBall();
    if (ball) {  // the ball is drawn in every frame of the scene
        const M3DXVector3& b = ball->m_RenderPos;
        if (ToWindow(m_fSceneView, m_fSceneProjection, b.x, b.y + CAnimationManager::kBallLift, b.z, &x, &y)) {
            std::snprintf(line, sizeof line, "ball %d %d\n", x, y);
            out += line;
        }
    }
    for (int i = 0; i < CAnimationManager::kPlayers; ++i) {
        CPlayer* p = presenter->GetTablePlayer(i);
        const CAnimationManager::PersonView* v = p ? presenter->GetPlayerView(p) : nullptr;
        if (!v || !v->m_bVisible || p->m_nControl == 0)
            continue;
        const M3DXVector3& f = p->m_Action.m_vRenderPos;
        int hx, hy;
        if (!ToWindow(m_fSceneView, m_fSceneProjection, f.x, f.y, f.z, &x, &y) ||
            !ToWindow(m_fSceneView, m_fSceneProjection, f.x, f.y + kHeadHeight, f.z, &hx, &hy))
            continue;
        // The posed head: where the head is in this frame's pose (a diving
        // keeper's lies beside his feet); the upright head where it is not
        // known (ToWindow leaves px, py alone when it fails).
        M3DXVector3 posed;
        int px = hx, py = hy;
        if (presenter->GetPosedHead(p, &posed))
            ToWindow(m_fSceneView, m_fSceneProjection, posed.x, posed.y, posed.z, &px, &py);
        const int side = p->m_pTeam ? p->m_pTeam->m_iTeamIndex : -1;
        std::snprintf(line, sizeof line, "player %d %d %d %d %d %d %d %d\n", side, p->m_nSlot, x, y, hx, hy, px,
                      py);
        out += line;
    }
    return out;
}
