// The hero's looks (screen 91): nine rows (height, weight, preferred foot,
// build, position, hair colour, hair style, skin, boots) beside the turning
// hero model, or, while the position row is selected, a pitch on which the
// position marker is dragged. Forward registers all nine values in the hero
// record and opens the hero card; back returns to the nationality.
#pragma once

#include "src/game/menus/MenuLists.h"
#include "src/game/menus/hero/HeroPreview.h"

class CBALPlayerStyleMenu : public CMainMenu {
public:
    enum Row { kHeight, kWeight, kFoot, kBuild, kPosition, kHairColour, kHairStyle, kSkin, kBoots, kRows };
    enum {
        kPositions = 13,
        kFlowCreation = 22,
        kFlowNationality = 20,
        kNationality = 127,
        kHeroCard = 92,
        kTitle = 1590,
        kNextLabel = 2,
        // Touch area that turns the model and the marker hit box size.
        kDragLeft = 476, kDragRight = 809, kDragTop = 63, kDragBottom = 424,
        kDragStep = 5,
        kPitchX = 306, kPitchY = 59,
        kMarkerBox = 33,
        kDragAnimation = 7,   // the dragged marker's animation
    };
    // Values per row.
    static const int kBaLPlayerPropertyItems[kRows];
    static const int kRowLabel[kRows];
    // Position text ids by picker index, and marker frame, x and y.
    static const int _positionContent[kPositions];
    static const int player_pos[kPositions][3];

    explicit CBALPlayerStyleMenu(CMenuFactory* factory);
    ~CBALPlayerStyleMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override { RotateHeroLeft(); }
    void OnItemPageDown() override { RotateHeroRight(); }
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;
    void DrawItem(CGraphics* g, int row, bool selected);
    void DrawPositon(CGraphics* g, int x0, int y0);

    static int ConvPos(int index);
    void RotateHeroLeft() { m_nRotation = CHeroPreview::RotateLeft(m_nRotation); }
    void RotateHeroRight() { m_nRotation = CHeroPreview::RotateRight(m_nRotation); }
    void BuildPlayerTexture();

    // The current values of the rows.
    int HeightCm() const { return m_nHeights[m_nValue[kHeight]]; }
    int WeightKg() const { return m_nWeights[m_nValue[kWeight]]; }
    int HairStyleCode() const { return CHeroPreview::kStyleCodeOfChoice[m_nValue[kHairStyle]]; }
    // The text id a text row shows for its value (0 for the number rows).
    int ValueText(int row) const;
    // Whether a point lies in marker i's box.
    static bool InMarker(int i, int x, int y);

    int m_nValue[kRows];
    int m_nHeights[61];
    int m_nWeights[111];
    int m_nClock;
    int m_nRotation;
    bool m_bDragging;
    int m_nDragX, m_nDragY;
    int m_nPosCur, m_nPosTarget;
    bool m_bPosDragging;
    int m_nTouchX, m_nTouchY;
    CHeroPreview m_preview;
};
