// The line-up editor (screen 71): the order of one team's player list in the
// database. Rows 0-10 are the starting eleven in the places of the team's
// formation, the rest the substitutes and reserves. The user marks a row and
// swaps it with another; leaving with changes asks whether to keep them, and
// keeping rewrites the team's player ids and shirt numbers in the new order
// and writes the save file. A panel on the right shows the formation board or
// a card of the player under the cursor.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/modes/DataBase.h"

class CFormationPreview;
class CTeam;

class CTransferLineupMenu : public CMenu {
public:
    enum {
        kMaxRows = 30,         // the squad size
        kStarters = 11,
        kRowHeight = 29,
        kPopupNone = -3,
        kPopupOpen = -1,
        kButtonKeep = 0,       // popup buttons (the framework's item cursor)
        kButtonDiscard = 1,
        kPanelFrames = 10,     // delay of a panel flip and of a card slide
        kCardPages = 3,
        kMarkLimit = 20,       // past this absolute row a mark moves the cursor up
        kListX = 54,
        kListY = 100,
        // Where a touch starts a list drag or a card drag.
        kListAreaX0 = 51, kListAreaX1 = 454, kListAreaY0 = 101, kListAreaY1 = 414,
        kCardAreaX0 = 501, kCardAreaX1 = 823, kCardAreaY0 = 61, kCardAreaY1 = 394,
        kDragStep = 14,        // pixels of vertical finger travel per cursor step
        kSlideDistance = 36,   // pixels of horizontal travel that turn a card page
        // The panel switch button.
        kSwitchX = 416, kSwitchY = 60, kSwitchW = 60, kSwitchH = 40,
        // Popup buttons.
        kDiscardX = 261, kKeepX = 474, kButtonY = 290, kButtonW = 138, kButtonH = 58,
    };

    explicit CTransferLineupMenu(CMenuFactory* factory);

    void Update() override;
    void UpdateKeypad() override {}
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override {}

    void LoadRes();
    void FreeRes() {}
    void InitPlayerHexagon();
    void DrawPlayerList(CGraphics* g, int x, int y);
    void DrawPlayerInfo(CGraphics* g);
    void DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int compare);
    bool IsPlayerInjured(int row);
    bool IsPlayerYellowed(int row);
    bool IsPlayerReded(int) { return true; }
    bool VerifySubstitution();

    // Rows shown at once: 11, or 9 in the display modes 1 and 3.
    int WindowSize() const;
    // The colour of an ability value (95 and above red, ..., 69 and below white).
    static unsigned AbilityColour(int value);
    // True when entries 0..count-1 of `order` are each of 0..count-1 once.
    static bool IsPermutation(const int32_t* order, int count);

    int GetTeamId() const { return m_nTeamId; }
    int GetPlayerCount() const { return m_nPlayerCount; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetRow() const { return m_nRow; }
    int GetMarkedRow() const { return m_nMarkedRow; }
    int GetPendingRow() const { return m_nPendingRow; }
    bool IsChanged() const { return m_bChanged != 0; }
    int GetPopup() const { return m_nPopup; }
    bool IsBoardShown() const { return m_bBoard != 0; }
    int GetCardPage() const { return m_nCardPage; }
    int GetFormation() const { return m_nFormation; }
    const _PlayerDataBase& GetPlayer(int k) const { return m_players[(k >= 0 && k < kMaxRows) ? k : 0]; }
    // The eight chart values of the player under the cursor, by axis.
    struct ChartValues {
        int m_values[COctagon::kValueCount] = {};
    };
    const ChartValues& GetChart() const { return m_chart; }
    // Sets the list window directly (tests place the cursor this way).
    void SetListPosition(int firstRow, int row)
    {
        m_nFirstRow = firstRow;
        m_nRow = row;
    }

private:
    // The squad slot list row `row` shows, or -1 outside the switch order.
    int SlotOfRow(int row) const;
    // The player under the cursor (row 10 of the window when the cursor is
    // above the window).
    const _PlayerDataBase* CursorPlayer() const;
    // Condition in percent of the player list row `row` shows.
    int Condition(int row) const;
    CTeam* ControlledMatchTeam() const;
    // Brings the cursor back onto a shown row after a cancelled mark.
    void ShowRow(int absoluteRow);
    void KeepChanges();
    void DrawBoard(CGraphics* g, int x, int y);
    void DrawPopup(CGraphics* g);

    int m_nTeamId;
    int m_nPlayerCount;
    _PlayerDataBase m_players[kMaxRows];
    int32_t m_nSavedOrder[kMaxRows];
    int m_nSlotFlags[kStarters];
    int m_nFormation;
    int m_nFirstRow;
    int m_nRow;
    int m_nMarkedRow;
    int m_nPendingRow;
    uint8_t m_bMarkFlag;
    uint8_t m_bChanged;
    int m_nPopup;
    uint8_t m_bBoard;
    uint8_t m_bSwitchIdle;
    int m_nSwitchCountdown;
    int m_nCardPage;
    uint8_t m_bSlideIdle;
    int m_nSlideCountdown;
    uint8_t m_bSlideRight;
    int m_nMarquee[3];
    ChartValues m_chart;
    bool m_bListDrag;
    bool m_bCardDrag;
    int m_nLastX, m_nLastY;
    CFormationPreview* m_pPreview;
    int m_nFrame;
};
