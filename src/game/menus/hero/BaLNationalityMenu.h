// The hero's nationality (screen 127): a page of national-team flags per
// region; the chosen team becomes the hero's nation.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"

class CBaLNationalityMenu : public CMenu {
public:
    enum { kFlagPageY = 228, kFlagPageWidth = 571, kSlideSteps = 5 };
    enum { kNameEntry = 89, kAppearance = 91, kNoNationalSlot = 255 };

    explicit CBaLNationalityMenu(CMenuFactory* factory);
    ~CBaLNationalityMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    virtual MenuTeamPanel& GetCurTeamValue();

    // The selection from the grid's row and column, and its team's record.
    void LoadSelection();
    int FlagsPerRow() const;

    int m_nSlide;
    int m_nShownRow, m_nShownCol;
};
