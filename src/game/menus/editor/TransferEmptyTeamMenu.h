// The empty-team squad screen (screen 77): a squad screen of the transfer
// family built like the line-up editor, whose player table nothing fills, so
// that it always shows an empty squad. Keeping changes only copies the switch
// order into the controlled side's line-up slots of the match set-up. No
// screen of the game opens it.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/modes/DataBase.h"

class CTransferEmptyTeamMenu : public CMenu {
public:
    enum {
        kMaxRows = 30,
        kStarters = 11,
        kRowHeight = 20,
        // Popup states (the framework's item cursor).
        kPopupNone = -3,
        kPopupOpen = -2,
        kPopupKeep = -1,
        kPopupDiscard = 0,
        kListX = 20,
        kListY = 45,
    };

    explicit CTransferEmptyTeamMenu(CMenuFactory* factory);

    void UpdateKeypad() override {}
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override { m_nCardToggle = m_nCardToggle ? 0 : 1; }
    void OnItemMoveRight() override { m_nCardToggle = m_nCardToggle ? 0 : 1; }
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override {}

    void LoadRes();
    void FreeRes() {}
    void InitPlayerHexagon() {}
    void DrawPlayerList(CGraphics* g, int x, int y);
    void DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int compare);
    void DrawCommentary(CGraphics* g);
    bool IsPlayerInjured(int row);
    bool IsPlayerYellowed(int row);
    bool IsPlayerReded(int) { return true; }
    bool VerifySubstitution() { return true; }

    int WindowSize() const;
    int GetPlayerCount() const { return m_nPlayerCount; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetRow() const { return m_nRow; }
    int GetMarkedRow() const { return m_nMarkedRow; }
    bool IsChanged() const { return m_bChanged != 0; }
    int GetCardToggle() const { return m_nCardToggle; }
    int GetFormation() const { return m_nFormation; }
    void SetListPosition(int firstRow, int row)
    {
        m_nFirstRow = firstRow;
        m_nRow = row;
    }

private:
    const _PlayerDataBase* PlayerOfRow(int row) const;

    _PlayerDataBase m_players[kMaxRows];
    int m_nPlayerCount;
    int m_nTeamId;
    int32_t m_nSavedOrder[kMaxRows];
    int m_nCardToggle;
    int m_nFormation;
    int m_nFirstRow;
    int m_nRow;
    int m_nMarkedRow;
    int m_nPendingRow;
    uint8_t m_bChanged;
    bool m_bDrag;
    int m_nLastY;
    int m_nFrame;
};
