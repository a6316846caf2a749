// The game over screen (32): shown when a competition ends badly for the
// user's team. On a grey background a player of the user's team stands in
// 3D, in the team's first kit, plays an angry clip once and then stays in a
// looping losing pose; under him the game-over text and a blinking prompt.
// Going on returns to the competition's hub.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/FixedMatrix.h"
#include "engine/m3d/M3DXAnimation.h"
#include "src/game/menus/Menu.h"
#include "src/game/modes/DataBase.h"

class CM3DTexture2;
class CM3DXSkinMesh;
class CMutableImage;
class CRgbImage;

class CGameOverMenu : public CMenu {
public:
    enum {
        kGameOverText = 1335,
        kPromptText = 2420,
        kBackground = 0xFF888888,
        kMenuLeagueHub = 81,
        kMenuLegendHub = 95,
        kMenuCompetitionHub = 19,
    };
    enum : int {
        kClipStep = 1024,       // animation time of one drawn frame
        kShownSlot = 10,        // the field slot (or squad id) of the shown player
        kSkinTones = 5,
        kHairColours = 5,
        kBaldStyle = 2,         // hair kind without the hair picture
        kHeadX = 180, kHeadY = 69,
        kShoeX = 180, kShoeY = 0,
        kHalfTurn = 2048,       // 1/4096 of a turn
        // Bytes of the player record.
        kSkinByte = 32,
        kHairByte = 33,
        kHairKindByte = 34,
    };

    explicit CGameOverMenu(CMenuFactory* factory);
    ~CGameOverMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override { FreeRes(); }
    void Update() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    // The player is drawn in the menu's 3D pass, after the texts.
    void Draw3D() override { DrawPlayer(); }

    // Entry: the skin-and-hair and shoe pictures, the two clips (read once
    // and kept with the screen) and the body bound to the angry clip.
    void LoadRes();
    // Exit: every picture, the body, the texture and the buffer.
    void FreeRes();
    // Composes the kit, skin, hair and shoes of the shown player and makes
    // the player texture from them.
    void BuildPlayerTexture();
    // One frame of the model: the clip's time set, the counter advanced.
    void DrawPlayer();

    // The rules behind the screen.
    // The model's height factor for a height byte (cm).
    static int HeightFactor(int height);
    // Whether the prompt shows at this value of the frame counter.
    static bool PromptVisible(int frameCounter) { return frameCounter % 30 <= 19; }
    // The hub that follows for a competition type.
    static int HubOf(int competitionType);
    // The height of the model's feet (16.16) for a screen orientation 0-3.
    static int32_t PlacementY(int orientation);
    // The model matrix for an orientation and a height byte (16.16).
    static GLTmatrix ModelMatrix(int orientation, int height);
    // The clip time of a counter value: the angry clip from 0 while the
    // counter is negative, then the losing pose looping.
    static int ClipTime(int counter, int angryPeriod, int losePeriod);
    // The team whose kit the shown player wears: the ruler's team inside a
    // competition, team 0 of the match without a ruler.
    int ShownTeam() const;
    // Whether the model can be drawn (body, both clips and texture).
    bool CanDraw() const;

    CM3DXAnimationController m_angryController;
    CM3DXAnimationController m_loseController;
    CM3DXAnimationSet* m_pAngrySet;
    CM3DXAnimationSet* m_pLoseSet;
    std::unique_ptr<CM3DXSkinMesh> m_pBody;
    std::unique_ptr<CRgbImage> m_pSkinHair;
    std::unique_ptr<CRgbImage> m_pShoe;
    std::unique_ptr<CRgbImage> m_pKit;
    std::unique_ptr<uint16_t[]> m_pPixels;
    std::unique_ptr<CMutableImage> m_pCanvas;
    std::unique_ptr<CM3DTexture2> m_pTexture;
    // The shown player: the record in use and the screen's own copy.
    const _PlayerDataBase* m_pPlayer;
    _PlayerDataBase m_player;

    int m_nAnimCounter;
    int m_nFrameCounter;
    int m_nKitTeam;
    // The set and time of the last drawn frame (null before the first).
    CM3DXAnimationSet* m_pShownSet;
    int m_nShownTime;
    bool m_bClipsLoaded;
};
