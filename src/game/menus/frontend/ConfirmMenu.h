// The yes/no popup (screen 109) that confirms leaving a mode, saving,
// deleting or overwriting a replay, continuing an unfinished match and
// quitting; the opener's flow value and the previous screen choose its kind.
#pragma once

#include <cstdint>

#include "src/game/menus/Menu.h"

class CConfirmMenu : public CMenu {
public:
    enum {
        kKindOverwriteReplay = 0,
        kKindQuitMatch = 1,
        kKindQuitTraining = 2,
        kKindQuitRematch = 3,
        kKindLeaveCompetition = 4,
        kKindLeaveMasterLeague = 5,
        kKindLeaveLegend = 6,
        kKindOnlineLobby = 7,
        kKindLeaveOnlineLeague = 8,
        kKindDeleteReplay = 9,
        kKindSaveCompetition = 10,
        kKindMasterLeagueNotice = 11,
        kKindLegendNotice = 12,
        kKindSaveMasterLeague = 13,
        kKindSaveLegend = 14,
        kKindChallengeNotice = 15,
        kKindContinueMatch = 16,
        kKindBackOnly = 17,  // a popup whose opener no rule knows: no asks back only
        kKindQuitProgram = 18,
        kTableSize = 17,
    };
    static const int kMenuTitle[kTableSize];
    static const int kMessageText[kTableSize];

    // The unfinished match's brief as the save file holds it.
    struct Brief {
        uint32_t clock;
        uint32_t team0, team1;
        int32_t goals0, goals1;
    };

    explicit CConfirmMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void Update() override;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The kind the popup asks when opened with this flow value after this
    // screen (a popup no rule knows gets the back-only kind).
    static int ChooseKind(int flow, int previous);
    // Quit and leave questions: answered YES or NO rather than NEXT or CANCEL.
    static bool AsksYesOrNo(int kind);

    int GetKind() const { return m_nKind; }
    bool IsTwoButton() const { return m_bTwoButton; }
    const Brief& GetBrief() const { return m_brief; }

private:
    void Yes();
    void No();
    void ChangeMenu(int id);
    // Where back (and "no" for most kinds) leads; -1 nowhere.
    int BackTarget() const;

    int m_nKind;
    bool m_bTwoButton;
    bool m_bWaiting;
    Brief m_brief;
    int m_nOpener;  // the screen the popup was opened from
};

// Ends the program (set by the program shell; null in tests and tools).
extern void (*g_pfnExitApplication)();
