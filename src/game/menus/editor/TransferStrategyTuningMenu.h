// The editor's position board (screen 74). No screen opens it; entered, it
// shows the controlled side's outfield players on the 33 x 21 grid, lets the
// user drag any of them to another cell (which sets his formation offset)
// and leads to the strategy tab or the match's tactics screen.
#pragma once

#include "src/game/menus/Menu.h"

class CTeam;

class CTransferStrategyTuningMenu : public CMenu {
public:
    enum { kFlowPause = 3, kStrategyTab = 72, kTacticsScreen = 10, kPauseScreen = 1, kTransferEditor = 69 };
    enum { kBoardX = 25, kBoardY = 38, kBoardW = 364, kBoardH = 238, kGridCols = 33, kGridRows = 21 };
    // The icon and touch box of a player; the dragged icon stays inside
    // x 19-373 and y 32-260.
    enum { kIconSize = 30, kDragOffset = 5, kDragLeft = 19, kDragRight = 373, kDragTop = 32, kDragBottom = 260 };
    // Frames of the shared sheet: the board, the hint panel, the strategy
    // tab plate, and the first player icon (keeper; + position type).
    enum { kFrameBoard = 28, kFrameHint = 31, kFrameTab = 32, kFrameIcon = 44 };

    explicit CTransferStrategyTuningMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void UpdateTouchpad() override;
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
    // The corner of the dragged player's icon for a finger at (x, y).
    static void DraggedIcon(int x, int y, int& ix, int& iy);

    // What UpdateTouchpad does with a finger down at (x, y) and lifted there.
    void Press(int x, int y);
    void Release(int x, int y);
    int GetDragged() const { return m_nDragged; }
    // The corner of field slot `slot`'s icon (its cell, unclamped).
    void IconPlace(int slot, int& x, int& y) const;
    // The team of the side the user controls in the match.
    CTeam* BoardTeam() const;

private:
    int m_nDragged;
    int m_nFingerX, m_nFingerY;
};
