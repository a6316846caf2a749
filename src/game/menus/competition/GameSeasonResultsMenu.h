// The season trophies (screen 123): the trophies and awards a season
// produced, one page each with the cup's picture. After the last page a
// competition goes on to its results and a career to its season summary.
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CGameSeasonResultsMenu : public CMenu {
public:
    enum {
        kTitleText = 1828,
        kEmptyTitleText = 2085,
        kHeadingText = 1548,
        kPanelFill = (int)0x80000000,
        kPanelFrame = (int)0xFF533D85,
        kCupX = 331,
        kCupY = 150,
        kNextLabelMore = 2,  // text 194
        kNextLabelLast = 0,  // text 238
        kMenuSummary = 119,
        kMenuResults = 122,
        kCupOffsetCount = 30,
    };
    static const int kCupOffset[kCupOffsetCount];

    explicit CGameSeasonResultsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Loads the cup sheet into its slot when the slot is empty.
    void LoadCups();
    // The next button's label for the page shown.
    void UpdateNextLabel();

    std::vector<SeasonResultInfo> m_vResults;
    int m_nIndex;
    int m_nTrophy;
};
