// The editor's tactics tab (screen 73): the five strategy options of the
// team picked in the editor (mentality and tactic words 11, 13, 12, 18),
// each stepped through its values beside the formation board; next stores
// the edited formation and strategy in the team's record and writes the
// save file.
#pragma once

#include "src/game/menus/Menu.h"

class CTeam;

class CTransferTacticsMenu : public CMenu {
public:
    enum { kOptionCount = 5, kMaxValues = 9 };
    enum { kFlowEditor = 39, kFlowPause = 3, kTeamPicker = 16, kStrategyTab = 72, kTuningScreen = 9,
           kPauseScreen = 1 };

    explicit CTransferTacticsMenu(CMenuFactory* factory);

    void Update() override;
    int Load() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The option table: title text, value count and value texts of a row.
    virtual int GetItemText(int item);
    virtual int GetItemValueCount(int item);
    virtual int GetItemValueText(int item);
    virtual int GetItemValue(int item);
    virtual void SetItemValue(int item, int value);
    virtual int GetItem(int item);

    // Writes the selected option's tactic word, clears the default-tactic
    // flag and copies the five option values into the edited strategy.
    void UpdateOption();

    // {value count, title text, value texts...} of each row.
    static const int kMenuItemText[kOptionCount][2 + kMaxValues];
    static const int kMenuItems[kOptionCount];

    bool IsCountDownSet() const { return m_bCountDown; }

private:
    CTeam* WorkingTeam() const;
    void DrawItem(CGraphics* g, int item, bool selected);

    int m_nPage;
    int m_nValues[kOptionCount];
    int m_nRows[kOptionCount];
};
