// The strategy tabs: the formation choice (screen 6), the position tuning
// (screen 9, StrategyTuningMenu.h) and the tactics options (screen 10,
// StrategyTacticsMenu.h) of the user's side, before or during a match. A
// formation is one of 24 records, shown as 8 main formations of 3 variants;
// every change is applied to the controlled team at once, the next action
// commits it and the back action restores the committed one.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/modes/DataBase.h"

class CFormationPreview;
class CTeam;

// The committed and the current formation id of the strategy tabs.
extern int g_nLastEditFormationID;
extern int g_nCurEditFormationID;

class CStrategyMenu : public CMenu {
public:
    enum { kFormations = 24, kMainFormations = 8, kVariants = 3, kTitleText = 1928, kTitleTextZir = 1729,
           kScreenTuning = 9, kScreenTactics = 10, kMarkerEdited = 11 };
    static const int AttackDegree[5];

    explicit CStrategyMenu(CMenuFactory* factory);

    void Update() override;
    int Load() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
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

    void DrawFormations(CGraphics* g);
    void DrawAnimSubFormations(CGraphics* g);
    void DrawSubFormations(CGraphics* g);
    void SaveFormationID();
    void SaveFormationOff();
    static bool IsTeamLeader();
    void UpdateDataFromMPManager() {}

    // The side the tabs act on and its team.
    static int ControlledSide(CMenuFactory* f);
    static CTeam* ControlledTeamOf(CGame* game, CMenuFactory* f);
    // The device formation id of a side (0 without a device).
    static int DeviceFormation(CGame* game, int side);
    static void SetDeviceFormation(CGame* game, int side, int formation);
    // Loads the tabs' roster (and the factory line-up) of the controlled team.
    static void LoadTabRoster(CGame* game, CMenuFactory* f, _PlayerDataBase* roster);
    // Shared by the three tabs: the players' offsets when the group was
    // entered from outside it, put back by every back action; and the
    // edited-positions marker the tuning tab leaves (11) for a sibling tab.
    void TakeGroupSnapshot();
    void RestoreGroupSnapshot();
    static CStrategyMenu* Of(CMenuFactory* f);
    // The frame the three tabs share: the border at the reference point of
    // screen refScreen and, unless tabsHidden, the three tab heads with
    // activeTab (0 strategy, 1 positions, 2 tactics) lit.
    static void DrawTabFrame(CMenuFactory* f, CGraphics* g, CFont* font, int refScreen, int activeTab,
                             bool tabsHidden = false);
    int m_nEditedPositionsMarker = -1;
    // The strategy and tactics tabs' board, between the tab heads and the
    // command bar: the 273 x 346 board drawn at kBoardScale from
    // (kBoardX, kBoardY), so that it ends above the bar and its keeper shows.
    static constexpr float kBoardScale = 0.913f;
    enum { kBoardX = 528, kBoardY = 112 };
    static void PaintBoard(CGraphics* g, CFormationPreview* board, int attackDegree, int showArrow, int showMentality,
                           _PlayerDataBase (*roster)[30]);

    int GetMainFormation() const { return m_nMain; }
    int GetVariant() const { return m_nVariant; }
    int GetTransitionCounter() const { return m_nCounter; }

private:
    void ApplyFormation(bool viaBoard);
    void RecordEntryPositions();

    int m_nMain = 0;
    int m_nVariant = 0;
    int m_nCounter = 0;
    int m_nSubTop = 81;
    bool m_bSwipe = false;
    int m_nSwipeY = 0;
    CFormationPreview* m_pBoard = nullptr;
    _PlayerDataBase m_roster[30] = {};
    int16_t m_entryPos[11][2] = {};
    int m_snapshot[11][2] = {};
    bool m_bSnapshot = false;
};
