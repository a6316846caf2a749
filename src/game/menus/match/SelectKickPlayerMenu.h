// The set-piece taker screen (screen 8): the eleven of the controlled team in
// the squad list, the current taker under the cursor; confirming makes the
// player at the cursor the taker and goes straight back into the match.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/match/SquadView.h"

class CFormationPreview;
class CTeam;

class CSelectKickPlayerMenu : public CMenu {
public:
    enum { kTitleText = 1704 };

    explicit CSelectKickPlayerMenu(CMenuFactory* factory);

    void Update() override;
    void UpdateKeypad() override {}
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override { m_view.cardPage = (m_view.cardPage + 2) % 3; }
    void OnItemMoveRight() override { m_view.cardPage = (m_view.cardPage + 1) % 3; }
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override { CMenu::DrawBG(g); }
    void DrawTitle(CGraphics* g) override { CMenu::DrawTitle(g, kTitleText); }
    void DrawItems(CGraphics* g) override;

    void LoadRes();
    void FreeRes() {}
    bool IsPlayerInjured(int pos);
    bool IsPlayerYellowed(int pos);
    bool IsPlayerReded(int pos);
    void DrawFormation(CGraphics* g);

    SquadView& View() { return m_view; }
    CTeam* GetControlledTeam() const { return m_pTeam; }
    int GetEntryRow() const { return m_nEntryRow; }

private:
    SquadView m_view;
    int m_nTeamId = 0;
    CTeam* m_pTeam = nullptr;
    int m_nEntryRow = 0;
    CFormationPreview* m_pBoard = nullptr;
    // Set while the base class handles the touches: a row tap moves the
    // list cursor through the item cursor.
    bool m_bInTouch = false;
};
