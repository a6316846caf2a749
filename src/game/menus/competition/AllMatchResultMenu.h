// The match-day results (screen 49): every competition match day passes
// through it. It lists the results of the round just played as a list that
// creeps upward on its own and follows a dragging finger; its next action
// closes the match day (the ruler moves on a round, the season's trophies
// are recorded, achievements are awarded) and picks the next screen from
// the competition type and the ruler's verdict, through the trophy popup
// when an achievement is new.
#pragma once

#include <cstdint>

#include "src/game/menus/Menu.h"

class CAllMatchResultMenu : public CMenu {
public:
    enum {
        kMaxResults = 32,
        kTitleText = 1401,
        kGroupText = 101,
        kFlagOffset = 75,
        kRowStep = 60,
        kScrollTop = 240,
        kMenuHub = 19,
        kMenuMasterHub = 81,
        kMenuLegendHub = 95,
        kMenuResults = 122,
        kMenuSeasonTrophies = 123,
    };
    static constexpr uint32_t kFrameColour = 0xFF533D85u;
    // Rows X, Y, W, S; one column per orientation.
    static const int kGroupListCoord[4][4];

    explicit CAllMatchResultMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override {}
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawMatchListLine(CGraphics* g, int index, int centreX, int top, int orientationParity);
    // Stores each season trophy of the ruler's list that is not won yet;
    // true when at least one was stored.
    bool CheckSeasonTrophies();
    void LeagueNavigation(Menus& next);
    void USALeagueNavigation(Menus& next);
    void MasterLeagueNavigation(Menus& next);
    void BecomeLegendNavigation(Menus& next);
    void OtherNavigation(Menus& next);
    // The next screen for the current competition type.
    Menus ChooseNext();

    // Copies the ruler's current round, at most kMaxResults results.
    void CopyRound();
    // Applies the list's limits: below the lowest offset the list restarts
    // at S, above the top it stops there.
    void ClampScroll();
    int LowestScroll() const;
    // Whether result i opens a group (a heading before it).
    bool ShowsGroupHeadings() const;

    int m_nMatchCount;
    int32_t m_aMatchTeams[kMaxResults][2];
    int32_t m_aMatchGoals[kMaxResults][2];
    int m_nScrollY;
    bool m_bDragging;
    int m_nDragX, m_nDragY;
};
