// The presenter's side of the coaches and the close-up spectators: it owns
// their managers from load step 1 to ReleaseAnimationInfo and calls their
// drawing in the frames.
#include <memory>

#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/AudiencesManager.h"
#include "src/game/scene/CoachAnimManager.h"
#include "src/system/VarsManager.h"

// Keeps one coach manager and one spectator manager behind raw pointers that this class owns. Each
// Create call releases the old manager, builds and initializes the new one in a unique_ptr, and
// stores the pointer only at the end, so the member is null during Initialize. The frame calls
// forward to whichever manager exists and do nothing otherwise. Release lets the manager free its
// animation data before it is destroyed, while Delete destroys it directly.
void CAnimationManager::CreateCoachAnimManager(CM3DTextureManager* textures)
{
    ReleaseCoachAnimManager();
    auto manager = std::make_unique<CCoachAnimManager>(m_pDevice3D, this);
    manager->Initialize(textures);
    m_pCoachAnimManager = manager.release();
}

void CAnimationManager::RenderCoaches()
{
    // The setting is read on each call, so switching it takes effect in the next frame without
    // rebuilding the manager.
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
    // Ownership moves to a local and the member is cleared first, so code reached from
    // ReleaseAnimationInfo finds no manager here.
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

// --- The close-up spectators ------------------------------------------------------------

void CAnimationManager::CreateAudiencesManager(CM3DTextureManager* textures)
{
    ReleaseAudiencesManager();
    // The camera and the presenter are handed over by setters, and both must be set before
    // Initialize runs.
    auto manager = std::make_unique<CAudiencesManager>(m_pDevice3D, nullptr);
    manager->SetCamera(m_pKXCamera);
    manager->SetPresenter(this);
    manager->Initialize(textures);
    m_pAudiencesManager = manager.release();
}

void CAnimationManager::RenderAudiences()
{
    if (m_pAudiencesManager)
        m_pAudiencesManager->Render();
}

void CAnimationManager::UpdateAudiences()
{
    if (m_pAudiencesManager)
        m_pAudiencesManager->Update();
}

void CAnimationManager::ReleaseAudienceMeshAndTex()
{
    if (m_pAudiencesManager)
        m_pAudiencesManager->ReleaseMeshAndTex();
}

void CAnimationManager::ReleaseAudiencesManager()
{
    std::unique_ptr<CAudiencesManager> owned(m_pAudiencesManager);
    m_pAudiencesManager = nullptr;
    if (owned)
        owned->ReleaseAnimationInfo();
}

void CAnimationManager::DeleteAudiencesManager()
{
    std::unique_ptr<CAudiencesManager> owned(m_pAudiencesManager);
    m_pAudiencesManager = nullptr;
}
