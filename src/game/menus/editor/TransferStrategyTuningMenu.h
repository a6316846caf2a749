// The editor's position board (screen 74). No screen opens it; entered, it
// shows the controlled side's outfield players on the 33 x 21 grid and leads
// to the strategy tab or the match's tactics screen.
#pragma once

#include "src/game/menus/Menu.h"

class CTransferStrategyTuningMenu : public CMenu {
public:
    enum { kFlowPause = 3, kStrategyTab = 72, kTacticsScreen = 10, kPauseScreen = 1, kTransferEditor = 69 };
    enum { kBoardX = 25, kBoardY = 38, kBoardW = 364, kBoardH = 238, kGridCols = 33, kGridRows = 21 };

    explicit CTransferStrategyTuningMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Screen position of grid cell (column, row), and the cell of a point,
    // clamped to the grid.
    static void CellToScreen(int col, int row, int& x, int& y);
    static void ScreenToCell(int x, int y, int& col, int& row);

private:
    int m_nDragged;
};
