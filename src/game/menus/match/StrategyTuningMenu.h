// The position tuning tab (screen 9): the ten outfield players of the
// controlled team on a 33 x 21 grid; a player dragged to another cell gets
// the formation offset that puts him there.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/modes/DataBase.h"

class CTeam;

class CStrategyTuningMenu : public CMenu {
public:
    enum { kBoardX = 207, kBoardY = 136, kBoardRight = 654, kBoardBottom = 412, kBoardW = 447, kBoardH = 276,
           kColumns = 33, kRows = 21 };

    explicit CStrategyTuningMenu(CMenuFactory* factory);

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The grid cell of a drop at (x, y), clamped to the board.
    static void DropCell(int x, int y, int& column, int& row);
    // Presses and releases of a drag (what UpdateTouchpad does with the pad).
    void Press(int x, int y);
    void Release(int x, int y);
    int GetDragged() const { return m_nDragged; }
    CTeam* GetTeam() const { return m_pTeam; }

private:
    void TouchBox(int slot, int& x, int& y) const;
    void IconPlace(int slot, int& x, int& y) const;

    CTeam* m_pTeam = nullptr;
    int m_nDragged = -1;
    int m_nFingerX = 0, m_nFingerY = 0;
    _PlayerDataBase m_roster[30] = {};
    int16_t m_kept[11][2] = {};
};
