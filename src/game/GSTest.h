// Game state 1: developer viewer of the player model. Loads the player's
// skinned mesh with the 237 unmirrored player animations, turns the model
// under touch buttons (laid out for a 480 x 320 screen), plays the selected
// animation in a loop and prints its number and file name. Nothing in the
// game requests this state.
#pragma once

#include "engine/m3d/M3DTextureManager.h"
#include "engine/m3d/M3DXAnimation.h"
#include "src/game/GameState.h"

class CM3DDevice2;
class CM3DXMesh;
class CM3DXSkinMesh;

class CGSTest : public CGameState {
public:
    enum {
        kTurnStep = 700,         // angle units per held frame (65,536 per turn)
        kInitialYaw = -32768,
        kBindPose = -1,          // current animation shown as "stand"
        kPlayerAnimCount = 237,  // animations 0-236 of the name table
    };

    explicit CGSTest(CGame* game);
    ~CGSTest() override;

    CGSTest(const CGSTest&) = delete;
    CGSTest& operator=(const CGSTest&) = delete;

    bool InitiaMatrix() override;
    bool InitiaOthers() override;
    bool InitiaMeshData() override;
    bool InitiaSound() override;
    bool InitiaTexture() override;
    bool InitiaState() override;
    void Release() override;
    void Render() override;
    void Update() override;

    // The two steps of Update: the touch pad's point and pressed flags of this
    // and the previous frame, then the frame time in milliseconds.
    void HandleTouch(int x, int y, bool pressed, bool wasPressed);
    void AdvanceAnimation(int tickOffsetMs);

    // Viewer state.
    int GetCurrentAnimation() const { return m_nCurAnim; }
    void SetCurrentAnimation(int anim) { m_nCurAnim = anim; }
    int GetAnimationTime() const { return m_nAnimTime; }
    void SetAnimationTime(int t) { m_nAnimTime = t; }
    int GetPitch() const { return m_nPitch; }
    int GetYaw() const { return m_nYaw; }
    // The label drawn at the top left: "stand" or "NN: name" (buf of size n).
    void FormatLabel(char* buf, int n) const;

    CM3DXAnimationController* GetAnimationController() { return &m_animController; }
    CM3DTextureManager* GetOwnTextureManager() { return &m_textureManager; }
    CM3DXMesh* GetHairMesh() { return m_pHairMesh; }
    CM3DXSkinMesh* GetPlayerMesh() { return m_pPlayerMesh; }

private:
    CM3DXMesh* m_pHairMesh;
    CM3DXSkinMesh* m_pPlayerMesh;
    CM3DTextureManager m_textureManager;
    CM3DDevice2* m_pDevice;
    int m_nAnimTime;  // animation-set time units, halved
    CM3DXAnimationController m_animController;
    int m_nCurAnim;
    int m_nPitch;
    int m_nYaw;
};
