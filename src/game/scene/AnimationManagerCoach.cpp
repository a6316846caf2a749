// The presenter's side of the coaches: it owns their animation manager from
// load step 1 to ReleaseAnimationInfo and calls its drawing in the frames.
#include <memory>

#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/CoachAnimManager.h"
#include "src/system/VarsManager.h"

void CAnimationManager::CreateCoachAnimManager(CM3DTextureManager* textures)
{
    ReleaseCoachAnimManager();
    auto manager = std::make_unique<CCoachAnimManager>(m_pDevice3D, this);
    manager->Initialize(textures);
    m_pCoachAnimManager = manager.release();
}

void CAnimationManager::RenderCoaches()
{
    if (m_pCoachAnimManager && VarsManager::getVar(kVarCoachAndBench) != 0)
        m_pCoachAnimManager->Render();
}

void CAnimationManager::DrawCoachShadows()
{
    if (m_pCoachAnimManager)
        m_pCoachAnimManager->DrawCoachShadow();
}

void CAnimationManager::ReleaseCoachMeshAndTex()
{
    if (m_pCoachAnimManager)
        m_pCoachAnimManager->ReleaseMeshAndTex();
}

void CAnimationManager::ReleaseCoachAnimManager()
{
    std::unique_ptr<CCoachAnimManager> owned(m_pCoachAnimManager);
    m_pCoachAnimManager = nullptr;
    if (owned)
        owned->ReleaseAnimationInfo();
}

void CAnimationManager::DeleteCoachAnimManager()
{
    std::unique_ptr<CCoachAnimManager> owned(m_pCoachAnimManager);
    m_pCoachAnimManager = nullptr;
}
