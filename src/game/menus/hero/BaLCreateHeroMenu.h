// The start page of a player career (screen 132): a new hero or a real player
// as the hero; once a real player is chosen, either his own club at once or
// the offers of a league.
#pragma once

#include "src/game/menus/MenuLists.h"

class CBaLCreateHeroMenu : public CPagedMenu {
public:
    enum { kItemCount = 2 };
    enum { kFlowNewHero = 67, kFlowTemplateHero = 68, kFlowHeroModel = 67 };
    enum { kRules = 88, kNameEntry = 89, kTeamPicker = 16, kLeagueChoice = 93, kHub = 95 };
    static const int BaLCreateHeroMenuItem[kItemCount];
    static const int BaLTemplateHeroOfferMenuItem[kItemCount];

    explicit CBaLCreateHeroMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The text ids shown for a flow value; null when none are.
    static const int* ItemTexts(int flow);
    // Starts the career at the template player's own club and saves it.
    void StartAtOwnClub();
};
