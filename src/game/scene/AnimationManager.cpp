#include "src/game/scene/AnimationManager.h"

#include <cstring>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"

CAnimationManager::CAnimationManager()
    : m_pGoalNet{}, m_nReplayHead(0), m_nReplayCount(0), m_nReplayCursor(0), m_nReplaySwitch(0),
      m_nControlArrow(0), m_nRefereeCard(0), m_bFreeKickCircle(0), m_pRefereeMesh{}, m_pRefereeTexture{},
      m_nRefereeAppearance(0), m_pCoachAnimManager(nullptr), m_pAudiencesManager(nullptr), m_pPlayerMesh{},
      m_pBallTexture(nullptr), m_pPlayerTable{}, m_bReplayPlaying(0), m_pDevice3D(nullptr), m_nLoadStep(0),
      m_pKitTextures{}, m_nHalfReplayIndex(-1), m_pBenchKitTextures{}, m_nBenchChoice(1),
      m_pRimLightTextures{}
{
    std::memset(m_ReplayRing, 0, sizeof m_ReplayRing);
    std::memset(m_ReplayLineUp, 0, sizeof m_ReplayLineUp);
    std::memset(m_ReplayFrameTime, 0, sizeof m_ReplayFrameTime);
    std::memset(&m_ResumeFrame, 0, sizeof m_ResumeFrame);
    std::memset(&m_CurrentFrame, 0, sizeof m_CurrentFrame);
    std::memset(&m_PreviousFrame, 0, sizeof m_PreviousFrame);
    for (auto& buffer : m_SavedReplays) {
        if (!buffer)
            buffer = std::make_unique<uint8_t[]>(kSavedReplaySize);
        std::memset(buffer.get(), 0, kSavedReplaySize);
    }
}

CAnimationManager::~CAnimationManager()
{
    ReleaseAnimationInfo();
    for (CM3DTexture2*& t : m_pRimLightTextures) {
        delete t;
        t = nullptr;
    }
}

int CAnimationManager::Initialize(CM3DDevice2* device, int)
{
    m_pDevice3D = device;
    return 0;
}

int CAnimationManager::Initialize2(CM3DDevice2*) { return 0; }

int CAnimationManager::Initialize3(CM3DDevice2*) { return 0; }

void CAnimationManager::Initialize4(CM3DDevice2*) {}

int CAnimationManager::LoadMeshAndTexture(CM3DTextureManager*) { return 0; }

void CAnimationManager::ReleaseMeshAndTex() {}

void CAnimationManager::ReleaseAnimationInfo() { m_pRefereeController.reset(); }

void CAnimationManager::InitializeReferee() { m_nRefereeCard = 0; }

int CAnimationManager::CheckStadiumFlag(int stadium)
{
    switch (stadium) {
    case 1: case 2: case 3: case 6: case 7: case 8: case 10: case 12: case 14:
        return 1;
    default:
        return 0;
    }
}

void CAnimationManager::RenderAll(signed char) {}

void CAnimationManager::RenderReplayAll() {}

void CAnimationManager::RenderOffsideLine() {}

void CAnimationManager::RenderFreeKickCircle() {}

void CAnimationManager::StorageReplayInfo() {}

void CAnimationManager::StartReplay()
{
    m_bReplayPlaying = 1;
    m_nReplayCursor = 0;
}

void CAnimationManager::EndReplay() { m_bReplayPlaying = 0; }

void CAnimationManager::SaveReplayInfo(int) {}

void CAnimationManager::ForwardReplayCursor()
{
    if (m_nReplayCursor < m_nReplayCount)
        ++m_nReplayCursor;
}

bool CAnimationManager::IsReplayCursorReachEnd() const { return m_nReplayCursor >= m_nReplayCount; }
