// The sub-lists of the manager career's hub: the own club (season result,
// club information, trophies), the competitions (league, league cup,
// champions cup, each opening the list of its table or bracket, top ten and
// other clubs) and the transfers (buy, release, transfer list).
#pragma once

#include "src/game/menus/MenuLists.h"

class CMLMyInfoMiniMenu : public CMiniMenu {
public:
    static const int kMyInfoMinuMenuTextID[3];
    CMLMyInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};

class CMLLeagueInfoMiniMenu : public CMiniMenu {
public:
    static const int MLLeagueInfoMenuTextID[3];
    enum { kChampionItem = 2, kChampionText = 2105 };
    CMLLeagueInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    ~CMLLeagueInfoMiniMenu() override;
    void GoNext(int item) override;

private:
    int m_nSavedGreyText;
    int m_nSavedGreyItem;
};

class CMLRankMiniMenu : public CMiniMenu {
public:
    static const int MLRankMenuTextID[3];
    CMLRankMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};

class CMLTransferMiniMenu : public CMiniMenu {
public:
    static const int MLTransferMenuTextID[3];
    CMLTransferMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};
