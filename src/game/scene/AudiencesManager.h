// The close-up fans in front of the crowd picture, shown while the match
// camera films the crowd from its fixed position 5 during the walk-out,
// half time, the end of the match and goal celebrations. The manager owns
// the fans, the shared body, hair and cap meshes, the shared animation
// controller with the fans' 13 clips (loaded on first use, dropped whenever
// the close-up is not shown) and the background picture.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"
#include "src/game/scene/Audience.h"

class CAnimationManager;
class CGame;
class CGLImage;
class CKXCamera;
class CM3DDevice2;
class CM3DTextureManager;
class CM3DXAnimationController;
class CM3DXAnimationSet;
class CM3DXMesh;
class CM3DXSkinMesh;

class CAudiencesManager {
public:
    enum { kSlots = 5, kHeadPatchHair = 0, kHeadPatchCap = 1 };

    CAudiencesManager(CM3DDevice2* device, CGame* game);
    virtual ~CAudiencesManager();
    CAudiencesManager(const CAudiencesManager&) = delete;
    CAudiencesManager& operator=(const CAudiencesManager&) = delete;

    // The match camera whose mode and fixed position decide when the fans
    // live (not owned).
    void SetCamera(CKXCamera* camera) { m_pCamera = camera; }

    void Initialize(CM3DTextureManager* textures);
    int LoadMeshAndTexture() { return 0; }
    void DrawCoachShadow() {}
    void Update();
    void Render();
    void ReleaseMeshAndTex();
    void ReleaseAnimationInfo();

    CM3DXSkinMesh* GetAudienceMeshByType(int type);
    CM3DXMesh* GetAudienceHairMeshByType(int slot);
    CM3DXMesh* GetAudienceCapMeshByType(int slot);
    // The clip set of an action, loaded on first use; null past 12.
    CM3DXAnimationSet* GetAnimationSet(int action);
    CM3DXAnimationController* GetAnimationController() { return m_pController.get(); }
    CM3DDevice2* GetM3DDevice2() { return m_pDevice; }
    CGame* GetGame() { return m_pGame; }

    // The scene presenter that owns the manager; the fans ask it for the kit
    // strip picture of their team (not owned, may be null).
    void SetPresenter(CAnimationManager* presenter) { m_pPresenter = presenter; }
    CAnimationManager* GetPresenter() const { return m_pPresenter; }

    // The layout offsets (render units) of a slot for a fan count 2..4.
    static M3DXVector3 SlotOffset(int count, int slot);
    // True when the camera films the crowd close-up (modes 2, 8, 9, 10 at
    // fixed position 5).
    bool IsCloseUpLive() const;
    // Drops the loaded clip sets (they load again on their next use).
    void DropAnimationSets();
    // The fans' reaction when a goal celebration ends. They wear team 0's
    // kit: a goal at the end team 1 defends makes them happy (men dance or
    // cheer, women dance or cheer), one at team 0's end mad (men rage or
    // boo, women rage or boo). Each fan draws his own clip.
    void StartGoalReaction(bool happy);

    // Read access for the tests.
    int GetCount() const { return m_nCount; }
    CAudience* GetAudience(int slot) { return (slot >= 0 && slot < kSlots) ? m_pAudience[slot].get() : nullptr; }
    int GetLoadedSetCount() const;
    CGLImage* GetBackground() { return m_pBackground.get(); }

private:
    M3DXVector3 LookAtPoint() const;

    std::unique_ptr<CM3DXSkinMesh> m_pBody[AUDIENCE_TYPE_COUNT];
    std::unique_ptr<CM3DXMesh> m_pHair[kSlots];
    std::unique_ptr<CM3DXMesh> m_pCap[kSlots];
    std::unique_ptr<CM3DXAnimationController> m_pController;
    CM3DDevice2* m_pDevice;
    CGame* m_pGame;
    std::unique_ptr<CAudience> m_pAudience[kSlots];
    int32_t m_nCount = 0;
    CM3DXAnimationSet* m_pSets[AUDIENCE_ACTION_COUNT] = {};
    std::unique_ptr<CGLImage> m_pBackground;
    CKXCamera* m_pCamera = nullptr;
    CAnimationManager* m_pPresenter = nullptr;
};
