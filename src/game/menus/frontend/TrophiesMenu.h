// The trophy cabinet (screen 25): the competition trophies of the tournament
// store in three categories, a five-row cup list per category and a detail
// page per cup with the cup turning in 3D (textured when won, a grey
// silhouette when not) and, for a won cup, who won it and at which match
// length and difficulty.
#pragma once

#include <memory>

#include "src/game/menus/Menu.h"

class CM3DXMesh;
class CM3DTexture2;

class CTrophiesMenu : public CMenu {
public:
    enum {
        kCategoryCount = 3,
        kCupSlots = 12,
        kTrophyCount = 28,
        kRows = 5,
        kRowStep = 60,
        kAnglePerTurn = 4096,
        kAngleStep = 40,
        kSoundChange = 373,
        kGameModeScreen = 11,
        kMasterHub = 81,
        kLegendHub = 95,
        kNewsReader = 110,
        kDragThreshold = 40,
    };
    static const int kTrophiesName[kCategoryCount];
    static const int kCupCount[kCategoryCount];
    static const int kCupIndex[kCategoryCount][kCupSlots];
    static const int kTrophyMesh[kTrophyCount];
    static const int kTournamentName[kTrophyCount];

    explicit CTrophiesMenu(CMenuFactory* factory);
    ~CTrophiesMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemPressed() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;

    virtual void DrawCupList(CGraphics* g, int unused, bool unused2);
    virtual void DrawCupDetail(CGraphics* g, int unused, bool unused2);

    // Loads the cup model "NN.mesh" and, for a won cup, its texture.
    void LoadCup(int modelNumber);
    void RenderCup();
    void UpdateTouchTeamPage();

    // File names of a cup model and its texture.
    static void CupMeshName(int modelNumber, char* out, int size);
    static void CupTextureName(int modelNumber, char* out, int size);
    // Whether a model's texture coordinates are scaled by 1/16 on loading.
    static bool ScalesUV(int modelNumber);
    // Scale and vertical offset (16.16) of a trophy's cup.
    static void CupPlacement(int trophy, int& scale, int& ty);
    // Name text of a trophy index (-1 outside 0-27).
    static int TrophyNameText(int trophy);
    // Text of a stored match length or difficulty; the hidden match length 4
    // has its own text.
    static int MatchLengthText(int length);
    static int DifficultyText(int difficulty);

    int GetCategory() const { return m_nCategory; }
    int GetTrophy() const { return m_nTrophy; }
    int GetFirstCup() const { return m_nFirstCup; }
    bool IsDetailPage() const { return m_nTouchVariant == 1; }
    bool IsCupWon() const { return m_bCupWon; }
    int GetCupAngle() const { return m_nCupAngle; }
    bool HasCupMesh() const { return m_pCupMesh != nullptr; }
    bool HasCupTexture() const { return m_pCupTexture != nullptr; }
    int GetLoadedModel() const { return m_nLoadedModel; }

private:
    void SelectCup(int position, bool playSound);
    bool HasTrophy(int trophy) const;

    std::unique_ptr<CM3DXMesh> m_pCupMesh;
    std::unique_ptr<CM3DTexture2> m_pCupTexture;
    // The grey texture of a cup not won (made on the first such cup drawn).
    std::unique_ptr<CM3DTexture2> m_pSilhouette;
    int m_nCupAngle;
    bool m_bCupWon;
    int m_nCategory;
    int m_nTrophy;
    int m_nFirstCup;
    unsigned char m_aWon[kTrophyCount];
    bool m_bDragging;
    int m_nDragRefY;
    int m_nLoadedModel;
};
