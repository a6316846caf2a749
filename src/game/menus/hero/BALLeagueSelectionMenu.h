// The league of the hero's first club (screen 93): a strip of ten league
// flags that a finger drags or flicks, the clubs of the league in the middle
// below it; next asks that league's clubs for offers.
#pragma once

#include "src/game/menus/MenuLists.h"
#include "src/game/menus/MenuFactory.h"

class CBALLeagueSelectionMenu : public CMainMenu {
public:
    enum { kLeagues = 10, kFirstGroup = 5 };
    static const int NATION_ARRAY[kLeagues];
    static const int kFlagPerRow = 7;
    static const int kFlagPerColumn = 3;
    enum { kFlowNewHero = 67, kFlowTemplateHero = 68, kFlowOffers = 21, kFlowBackToShow = 22 };
    enum { kOffers = 94, kShowHero = 92, kStartPage = 132 };
    enum { kStripLeft = 20, kStripRight = 859, kStripTop = 35, kStripBottom = 147 };
    enum { kStep = 80, kFlagGap = 150 };

    explicit CBALLeagueSelectionMenu(CMenuFactory* factory);
    ~CBALLeagueSelectionMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    // The strip's end arrows: the previous and the next league.
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    MenuTeamPanel& GetCurTeamValue();
    void LoadSelection();
    // The strip under a finger: start, follow, and on release spring back or
    // fly.
    void UpdateTouchTeamPage(bool pressed, int x, int y);
    void UpdateTouchFlying();
    // Steps a league once the strip has moved far enough either way.
    void SettleCarousel();

    int m_nCarousel;
    int m_nOffset;
    bool m_bDragging;
    int m_nLastX;
    int m_nMoves;
    bool m_bFlying;
    bool m_bFlyLeft;
    int m_nFlySteps;

private:
    bool m_bWasPressed;
};
