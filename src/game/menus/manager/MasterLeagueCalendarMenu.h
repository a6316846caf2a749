// The season calendar of a career (screen 83): 52 weeks of two match days,
// five weeks a page, what is played each day, and for the chosen day its
// fixture and result; today's cell blinks.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/modes/career/Calendar.h"

class CComposeMatchRuler;

class CMasterLeagueCalendarMenu : public CMainMenu {
public:
    enum { kWeeks = 52, kLastFirstWeek = 47, kPageWeeks = 5, kDays = 104, kNoSelection = -2 };

    explicit CMasterLeagueCalendarMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The text id the detail panel shows instead of a fixture, or 0 when it
    // shows the fixture.
    int DetailText() const;
    // The first day from today on that has a fixture; -1 when none is left.
    int NextFixtureDay() const;
    bool SelectedVisible() const;
    int CellText(const CalendarItem& c) const;

    CComposeMatchRuler* m_pRuler;
    std::vector<CalendarItem> m_items;
    int m_nTodayWeek, m_nTodayDay;
    int m_nFirstWeek;
    int m_nSelWeek, m_nSelDay;
    CalendarItem m_detail;
    bool m_bGradeB;
    uint16_t m_nMyTeam;
    char m_szSeason[16];
    int m_nFrame;

private:
    void Select(int week, int day);
    bool m_bDragging;
    int m_nDragY;
};
