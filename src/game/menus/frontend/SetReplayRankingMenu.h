// Rating of a saved replay (screen 124): one to five stars, changed by the
// arrows or by dragging a finger along the star strip, kept as the slot's
// level in the replay store.
#pragma once

#include "src/game/menus/Menu.h"

class CSetReplayRankingMenu : public CMenu {
public:
    enum {
        kMinRating = 1,
        kMaxRating = 5,
        kStartRating = 3,
        kDragStep = 6,  // pixels of sideways movement per star
        // The star strip a drag starts in.
        kStripLeft = 291,
        kStripRight = 574,
        kStripTop = 146,
        kStripBottom = 199,
    };

    explicit CSetReplayRankingMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override { DecreaseRankings(); }
    void OnItemMoveRight() override { IncreaseRankings(); }
    void OnItemPageDown() override { GoNext(); }
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DecreaseRankings();
    void IncreaseRankings();
    int GetRating() const { return m_nRating; }
    bool IsDragging() const { return m_bDragging; }

    // The screen's two texts; it shows the second.
    static const int SetRankingMenuItem[2];

private:
    int m_nRating;
    bool m_bDragging;
    int m_nLastX, m_nLastY;
};
