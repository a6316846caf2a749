// Game state 8: a viewer of stadium 1 seen from a fixed orbit of the match
// camera around the centre spot. It loads the stadium with its stand and
// shadow textures, a menu sprite sheet and a background picture (loaded, not
// drawn), takes no input and has no way out; nothing in the game requests it.
#pragma once

#include "src/game/GameState.h"
#include "src/game/scene/PlayGround.h"

class CKXCamera;
class ASprite;
class CIndexedImage;

class CGSStadium : public CGameState {
public:
    enum {
        kOrbitDistance = 6000,  // logic units
        kOrbitPitch = 2000,     // of 65,536 a turn
        kNearPlane = 0x8000,    // 0.5 in 16.16
        kFarPlane = 0x640000,   // 100.0 in 16.16
        kStadium = 1,
    };

    explicit CGSStadium(CGame* game);
    ~CGSStadium() override;

    CGSStadium(const CGSStadium&) = delete;
    CGSStadium& operator=(const CGSStadium&) = delete;

    bool InitiaTexture() override;
    bool InitiaMeshData() override;
    void Render() override;
    void Update() override {}

    // Puts the camera on the viewer's orbit: look-at at the origin, distance
    // 6,000, pitch 2,000, the yaw kept; the eye from those, products divided
    // by 4,096 toward zero.
    static void PlaceOrbitCamera(CKXCamera* camera);

    CPlayGround& GetPlayGround() { return m_playGround; }
    CKXCamera* GetCamera() const { return m_pKXCamera; }
    ASprite* GetSprite() const { return m_pSprite; }
    CIndexedImage* GetBackground() const { return m_pBackground; }
    CM3DTextureManager* GetOwnTextureManager() const { return m_pTextureManager; }

private:
    CPlayGround m_playGround;
    CKXCamera* m_pKXCamera;       // the game's match camera, not owned
    ASprite* m_pSprite;           // "menu_select"
    CIndexedImage* m_pBackground; // "menu_bg"
};
