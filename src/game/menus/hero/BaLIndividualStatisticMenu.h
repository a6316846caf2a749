// The hero's statistics of a season for his club or his national team
// (screen 129), with arrows through the kept seasons.
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/modes/career/HeroRecords.h"

class CBaLIndividualStatisticMenu : public CMenu {
public:
    enum { kFlowClub = 62, kFlowNational = 63, kHub = 95 };
    enum { kTitle = 2085, kTitleTail = 2387, kAppearances = 1603, kManOfMatch = 68 };
    enum { kLayoutSingle = 0, kLayoutArrows = 1 };

    explicit CBaLIndividualStatisticMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The record a season index shows: the last kept one beyond them; null
    // with no record.
    const BaLHeroStatistic* Shown() const;

    int m_nSeason;
    int m_nRecordCount;
    int m_nTeamId;
    bool m_bNational;
    std::vector<BaLHeroStatistic> m_records;

private:
    void TakeTeam();
};
