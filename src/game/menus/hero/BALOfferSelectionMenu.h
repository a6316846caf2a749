// The first offers of a player career (screen 94): three clubs of the chosen
// league offer the hero a contract; the hero's profile beside them; each club
// can be viewed (105) and accepting one starts the career at the hub.
#pragma once

#include "src/game/menus/Menu.h"

class CBecomeLegend;

class CBALOfferSelectionMenu : public CMenu {
public:
    enum { kOffers = 3, kFullSquad = 30, kMaxDraws = 64 };
    enum { kFlowOffers = 21, kFlowView0 = 51 };
    enum { kLeagueChoice = 93, kHub = 95, kViewer = 105 };
    static const int STR_LEAN_CONTENT[5];

    explicit CBALOfferSelectionMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override { View(0); }
    void OnItemMoveRight() override { View(1); }
    void OnItemPageUp() override { View(2); }
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The club of an offer index in the chosen league's group; -1 when the
    // group or the index lies outside the table.
    int GetTeamIDFromIdx(int index) const;
    // Draws the three offers: one from 5-7, 8-10 and 11-12 each, none of a
    // club whose squad is full. After a bounded number of draws each offer
    // takes the first club of its range (then of the league) with room; an
    // offer without any club left stays -1.
    void GenAndCheckOfferTeam();
    void DrawHeroName(CGraphics* g, const char* name, int x, int y, int width, int height);
    void DrawTeamFlag(CGraphics* g, int index, int x, int y);

    int m_nOfferIndex[kOffers];
    uint8_t m_bGenerated;
    CBecomeLegend* m_pCareer;
    int m_nNameScroll;
    int m_nViewing;
    int m_bPopupDismissed;

private:
    void View(int offer);
    bool HasRoom(int index) const;
    int Group() const;
};
