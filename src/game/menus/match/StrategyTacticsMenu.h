// The tactics tab (screen 10): five tactic options of the user's side, each
// stepped left or right through its values beside the formation board. A
// step is applied to the controlled team at once; leaving by a tab or back
// restores the values found on entry.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/modes/DataBase.h"

class CFormationPreview;

class CStrategyTacticsMenu : public CMenu {
public:
    enum { kOptionCount = 5, kMaxValues = 9 };
    static const int kMenuItemText[kOptionCount][2 + kMaxValues];
    static const int kMenuItems[kOptionCount];
    // The team tactic word each item sets.
    static const int kTacticWord[kOptionCount];

    explicit CStrategyTacticsMenu(CMenuFactory* factory);

    int Load() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override { CMenu::OnItemMoveUp(); }
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    virtual int GetItemText(int item);
    virtual int GetItemValueCount(int item);
    virtual int GetItemValueText(int item);
    virtual int GetItemValue(int item);
    virtual void SetItemValue(int item, int value);
    virtual int GetItem(int item);

    void DrawItem(CGraphics* g, int item, bool selected);
    void UpdateOption();
    void BackToDefault();
    void Save();

private:
    int m_nValues[kOptionCount] = {};
    int m_nEntry[kOptionCount] = {};
    int m_nRows[kOptionCount] = {};
    CFormationPreview* m_pBoard = nullptr;
    _PlayerDataBase m_roster[30] = {};
};
