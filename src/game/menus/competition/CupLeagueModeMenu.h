// Competition choice (screen 12): a carousel of the cups or of the leagues,
// stepped by the arrows, dragged or flicked. Confirming enters the chosen
// competition type and opens the save slots; going back leaves it again.
#pragma once

#include <cstdint>

#include "src/game/menus/Menu.h"

// Set while a swipe has already stepped once; shared with the group draw's
// swipes and cleared whenever a finger leaves the carousel.
extern uint8_t g_bIsChangeFlag;

class CCupLeagueModeMenu : public CMenu {
public:
    enum { kTypes = 17, kNameSlots = 11, kCupCount = 6, kLeagueCount = 11, kFlickSteps = 3 };

    // Name text id, team count and game count by competition type.
    static const int nTextIDs[kTypes];
    static const int nTeamQuantity[kTypes];
    static const int nTotalGames[kTypes];
    // Horizontal adjustment of the centre trophy by type.
    static const int kTrophyAdjust[20];

    explicit CCupLeagueModeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override { OnItemPageDown(); }
    void OnItemMoveRight() override { OnItemPageUp(); }
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    void DrawCupPage(CGraphics* g);
    void DrawTeamFlag(CGraphics* g, int type, int, int x, int y, int*);

    // The competition type the cursor stands on.
    int ChosenType() const { return m_nFirstType + m_nCursor; }
    // The type of carousel place j (0 previous, 1 chosen, 2 next).
    int CarouselType(int j) const;

    int m_nPage;        // 0 cups, 1 leagues
    int m_nFirstType;   // 0 or 6
    int m_nTitleText;   // 102 cups, 123 leagues
    int m_nNames[kNameSlots];
    int m_nSelection;
    // Drag.
    bool m_bTouching;
    int m_nAnchorX;
    int m_nStartX;
    int m_nDragOffset;
    int m_nTouchFrames;
    // Flick.
    bool m_bFlicking;
    int m_nFlickDir;  // -1 leftward (towards the next), +1 rightward
    int m_nFlickSteps;
    int m_nFrameCounter;
};
