// The season summary of a career (screen 119): the club's league and
// position, its win rate, how far it came in the two cups and the season's
// personal awards, on a page that scrolls upward on its own. Next leads to
// the season-end screen of the career.
#pragma once

#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/modes/career/CareerRecords.h"
#include "src/game/modes/rulers/RulerRecords.h"

class CFinalSeasonResultMenu : public CMainMenu {
public:
    enum {
        kTitleText = 2085,
        kFrameColour = (int)0xFF533D85,
        kSeasonText = 115,
        kWinRateText = 1999,
        kFirstCupText = 71,
        kSecondCupText = 2105,
        kAwardsText = 2068,
        kNoAwardsText = 1320,
        kNoPlayerText = 2374,
        kPositionText = 1566,
        kDecimalMarkText = 1861,
        kStageText0 = 2120,
        kNotEnteredText = 2097,
        kRowStep = 30,
        kRestartAt = -130,
        kMenuUpDown = 121,
        kMenuLegendTransfer = 97,
    };

    explicit CFinalSeasonResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Text of the second cup's stage (-1: not entered).
    static int SecondCupStageText(int stage);
    // Text of the first cup's stage 0-5; -1 for any other value.
    static int FirstCupStageText(int stage);
    // The win rate in hundredths of a percent as shown.
    static void WinRateText(char* out, size_t size, int rate, int lang);
    // Rows the awards take (competition names included); 0 without awards.
    int AwardRows() const;
    // Height of the report's content in pixels.
    int ContentHeight() const;

    int m_nTeam;
    int m_nSeason;
    TeamSortItemEx m_SeasonRecord;
    std::vector<SeasonResultInfo> m_vAwards;
    int m_nScrollY;
    bool m_bDragging;
    int m_nDragY;
};
