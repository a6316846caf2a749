// A squad list of the hero's team (screen 100): position, shirt number,
// goals, assists, rating and name of each player, six lines at a time.
#pragma once

#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CBaLMyTeamInfoPlayerMenu : public CMainMenu {
public:
    enum { kFlowClub = 25, kFlowNational = 26, kHub = 95, kTitle = 1559 };
    enum { kLines = 6, kSwipePixels = 14, kSoundBrowse = 373 };

    explicit CBaLMyTeamInfoPlayerMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveUp() override { Step(-1); }
    void OnItemMoveDown() override { Step(1); }
    void OnItemMoveLeft() override { Step(-1); }
    void OnItemMoveRight() override { Step(1); }
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Moves the window one line, always within the list; true when it moved.
    bool Step(int direction);

    int m_nTeamId;
    int m_nFirstLine;
    std::vector<PlayerGoalAssist> m_players;
    int m_nFormation[11];
    int m_nHeroPositions;
    std::vector<unsigned> m_sounds;

private:
    bool m_bDragging;
    int m_nDragY;
};
