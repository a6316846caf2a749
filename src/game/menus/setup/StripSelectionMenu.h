// Kit selection (screen 2): both teams' shirts spin as 3D models with their
// flags and names, and the user picks one of four kit combinations (first
// kit A or second kit B for each side). Confirming writes the two kits into
// the match set-up record and goes on to the pre-match hub.
#pragma once

#include <memory>

#include "src/game/menus/Menu.h"

class CDevice;
class CM3DXMesh;
class CM3DTexture2;
class CMutableImage;
class CMPM3State_SelectStrip;

class CStripSelectionMenu : public CMenu {
public:
    enum {
        kCombinations = 4,
        kCanvasSide = 256,
        kSkinX = 180,
        kSkinY = 69,
        kShoeX = 180,
        kShoeY = 0,
        kAnglePerTurn = 4096,
        kAngleStep = 20,
        kAwayTilt = 32,
        kSoundMove = 373,
        kTitleText = 1860,
        kFlowPenaltyGame = 2,
        kPreviousStrategy = 6,
        kPreviousNews = 110,
    };
    // Textures in the order home A, home B, away A, away B.
    enum { kHomeA, kHomeB, kAwayA, kAwayB, kTextureCount };
    // Home and away kit (0 A, 1 B) of each combination.
    static const int kStripTypes[kCombinations][2];
    // Model position of each side's shirt in view space.
    static const float kStripPosition[2][3];

    explicit CStripSelectionMenu(CMenuFactory* factory);
    ~CStripSelectionMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;

    void BuildStripTexture();
    void RenderStrip(CGraphics* g, CM3DTexture2* texture, int side);
    void UpdateDataFromMPManager();

    // The kit picture file of a team's kit (0 A, 1 B), the name the match's
    // kit composition loads for the same team and kit.
    static void StripFileName(int team, int kit, char* out, int size);
    // Whether a team's shirt uses the second shirt mesh.
    static bool UsesNewStripMesh(int team);
    // Composes one shirt picture on a 256 x 256 RGB565 canvas: the kit
    // picture at (0, 0), skin and hair at (180, 69), boots at (180, 0).
    // False when the kit picture is missing (the canvas then holds only the
    // skin and boots).
    static bool ComposeStrip(int team, int kit, CMutableImage& canvas);
    // The kits a match of these two teams starts with: the home side in its
    // second kit when both sides are the same team.
    static int DefaultCombination(int homeTeam, int awayTeam) { return homeTeam == awayTeam ? 2 : 0; }

    int GetCombination() const { return m_nCombination; }
    int GetHomeKit() const { return m_nHomeKit; }
    int GetAwayKit() const { return m_nAwayKit; }
    int GetSpinAngle() const { return m_nSpinAngle; }
    CM3DTexture2* GetStripTexture(int i) const
    {
        return (i >= 0 && i < kTextureCount) ? m_pTextures[i].get() : nullptr;
    }

private:
    void SetCombination(int c);
    int SideTeam(int side) const;
    void PlaySound(int id);
    void ReleaseModels();

    // The session's kit state when it is current, else null.
    CMPM3State_SelectStrip* SessionStripState() const;
    // Whether this phone leads its side in the session's kit state.
    bool LeadsInStripState() const;
    CDevice* Device() const;
    // Writes the kits shown into the match the device plays.
    void StoreKits();

    int m_nCombination;
    int m_nHomeKit;
    int m_nAwayKit;
    int m_nSpinAngle;
    std::unique_ptr<CM3DXMesh> m_pStripMesh;
    std::unique_ptr<CM3DXMesh> m_pStripNewMesh;
    std::unique_ptr<CM3DTexture2> m_pTextures[kTextureCount];
    int m_nRecordedDisplayMode;
};
