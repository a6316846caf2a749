// The summary of one season of the user's club (screen 115): its record,
// league position, win ratio and how far it went in the cups; the seasons of
// the career so far can be paged through.
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/game/menus/Menu.h"
#include "src/game/modes/career/CareerRecords.h"

class CSeasonResultMenu : public CMenu {
public:
    static const int kLeagueCupStageText[6];

    explicit CSeasonResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override {}
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    static int GetNationalCupStrId(int stage);
    // The win ratio in hundredths of a percent as shown: whole percents
    // without decimals, else two decimals after the language's separator.
    static void FormatWinRatio(char* out, size_t size, int ratio, int language, bool nationalPage);
    // Whether the champions cup line shows the group stage: only the season
    // being played while the cup is in its groups.
    bool ShowsGroupStage() const;

    uint16_t m_nClub;
    int m_nCurSeason;
    int m_nSeason;
    TeamSortItemEx m_record;
    uint8_t m_bCupGrouped;
    int m_nFlow;

private:
    void LoadSeason();
};
