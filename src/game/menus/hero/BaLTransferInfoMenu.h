// The hero's club career season by season with the career totals
// (screen 99); a finger dragged over the table scrolls its seasons.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/modes/career/HeroRecords.h"

class CBaLTransferInfoMenu : public CMainMenu {
public:
    enum { kTitle = 1605, kTitleTail = 2387, kPanelText = 1601, kHeadingClub = 1602, kHeadingGames = 1603 };
    enum { kRows = 5, kMaxScroll = 15, kMaxRecords = 20, kDragPixels = 14 };
    // The drag area (exclusive bounds).
    enum { kDragLeft = 135, kDragRight = 700, kDragTop = 160, kDragBottom = 435 };
    enum { kTotals = 5 };

    explicit CBaLTransferInfoMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void UpdateTouchpad() override;
    void OnItemSlideUp();
    void OnItemSlideDown();
    // The scroll bar's buttons: up shows the seasons above, down those below.
    void OnItemPageUp() override { OnItemSlideDown(); }
    void OnItemPageDown() override { OnItemSlideUp(); }
    void DrawTeamFlag(CGraphics* g, int team, int x, int y, int*);
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The career totals of a list of season records: goals, assists, the
    // mean rating in tenths, yellow cards and red cards.
    static std::array<int, kTotals> Totals(const std::vector<BaLHeroStatistic>& records);
    // The season caption of record s: "2010-2011", "2010/2011" in language 2.
    static void SeasonLabel(char* out, size_t size, int season, int language);

    std::vector<BaLHeroStatistic> m_records;
    std::array<int, kTotals> m_totals;
    int m_nScroll;
    // Sounds asked for, newest last (a few, for the tests).
    std::vector<unsigned> m_sounds;

private:
    bool m_bDragging;
    int m_nDragY;
};
