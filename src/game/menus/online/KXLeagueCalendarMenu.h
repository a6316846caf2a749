// The online league's calendar (screen 37): the user's fixtures of the
// cycle with their results, one row per round, in a list a finger drags.
#pragma once

#include "src/game/menus/Menu.h"

class CKXLeagueCalendarMenu : public CMenu {
public:
    enum { kScrollTop = 40, kRowStep = 50, kSoundStep = 50, kTitleText = 1839 };

    explicit CKXLeagueCalendarMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The rows of the list: one per round of the cycle.
    int RowCount() const;
    // Keeps the scroll between the last row's place and the top.
    void ClampScroll();
    // The y of the scroll thumb; false when the list fits and has none.
    bool ThumbY(int& y) const;

    int m_nScroll;
    int m_nSoundY;

private:
    int m_nLastTouchY;
    bool m_bDragging;
};
