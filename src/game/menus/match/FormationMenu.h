// The formation and substitution screen (screen 7): the user's squad as a
// list beside the formation board or a player card. Two confirmations
// exchange two line-up positions; in the match an exchange between the
// eleven and the bench is a substitution request that the team manager
// carries out at the next stoppage, judged first by VerifySubstitution.
// Leaving with changes asks whether to keep them.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/match/SquadView.h"

class CFormationPreview;
class CTeam;
struct _NewMatchInfo;

class CFormationMenu : public CMenu {
public:
    enum {
        kTitleText = 1611,
        kTitleTextZir = 1612,
        kSuspensionText = 1509,
        kRefusalText = 2424,
        kDialogText = 1505,
        kDialogHeader = 1614,
        kYesText = 206,
        kNoText = 207,
        kOkText = 238,
        kModeBrowsing = -3,
        kModeDialog = -1,
        kReasonNone = -1,
        kReasonLimit = 0,
        kReasonOther = 1,
        kReasonReEntry = 2,
        // The next button's caption: while browsing it picks the cursor's
        // player (SELECT), while a pick is open it exchanges the two (SWAP).
        kLabelPick = 7,
        kLabelSwap = 3,
    };

    explicit CFormationMenu(CMenuFactory* factory);

    void Update() override;
    void UpdateTouchpad() override;
    int Load() override;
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
    void DrawCommandBar(CGraphics* g) override;
    void Draw3D() override {}

    // Whether the exchange just made in the factory line-up may stand.
    bool VerifySubstitution();
    bool IsPlayerInjured(int pos);
    bool IsPlayerYellowed(int pos);
    bool IsPlayerReded(int pos);
    bool IsBanPlayerInSeq();
    void DrawFormation(CGraphics* g);
    static bool IsTeamLeader() { return MatchScreens::IsTeamLeader(); }

    SquadView& View() { return m_view; }
    CTeam* GetControlledTeam() const { return m_pTeam; }
    int GetMode() const { return m_nMode; }
    int GetRefusalReason() const { return m_nRefusal; }
    bool IsRefusalPopupOpen() const { return m_bRefusalPopup; }
    bool IsChanged() const { return m_bChanged; }
    // Puts the cursor on line-up position p (list top kept when visible).
    void PlaceCursor(int p);

    // The three columns found on entry: factory line-up, current and
    // requested squad slots of the team's line-up table.
    int m_entry[3][30] = {};

    // Before a match, for a user who steers one chosen player: the control
    // mode and the player's line-up position after the kept line-up, and the
    // match camera that goes with them.
    void PlaceControlledPlayer(_NewMatchInfo* info);

private:
    bool InMatch() const;
    void Leave();
    void ExchangeRequested(int a, int b);

    SquadView m_view;
    int m_nTeamId = 0;
    CTeam* m_pTeam = nullptr;
    bool m_bChanged = false;
    int m_nMode = kModeBrowsing;
    bool m_bSuspendPopup = false;
    bool m_bRefusalPopup = false;
    int m_nRefusal = kReasonNone;
    CFormationPreview* m_pBoard = nullptr;
    // Set while the base class handles the touches: a row tap moves the
    // list cursor through the item cursor.
    bool m_bInTouch = false;
};
