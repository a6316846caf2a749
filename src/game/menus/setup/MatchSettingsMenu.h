// Competition match settings (screen 15): match length, difficulty and,
// outside leagues, how the groups are drawn; confirmed into the match
// set-up record and the current competition ruler. The competition flow
// reaches its own settings screen instead; this one stays available.
#pragma once

#include "src/game/menus/Menu.h"

class CMatchSettingsMenu : public CMenu {
public:
    enum { kItems = 3, kStringCount = 15 };

    explicit CMatchSettingsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawItem(CGraphics* g, int item, bool selected);

    // Text id of item i's title and of its current value (-1 when none).
    int ItemTitle(int item) const;
    int ItemValueText(int item) const;

    // Titles and values: 99 and the lengths, 100 and the difficulties, 101
    // and the draws.
    static const int MatchSettingsStringID[kStringCount];
    // {title offset, value count} of each item.
    static const int kMatchSettingsMenuItem[kItems][2];

    int m_nValue[kItems];
    int m_nItem[kItems][2];
    bool m_bLeague;
};
