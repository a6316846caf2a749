// The sub-lists of the player career's hub: the hero (and his statistics),
// the club or national team (and their pages), the competitions (and their
// tables, top tens and awards).
#pragma once

#include "src/game/menus/MenuLists.h"

class CBecomeLegendMenu;

class CBaLMiniMenu : public CMiniMenu {
public:
    CBaLMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory, const int* texts, int count);

protected:
    // Whether entry `item` is the greyed national-team entry while the hero
    // is not called up: it then does nothing.
    bool Greyed(int item) const;
    void Open(int screen, int flow = -1);
};

class CBalPlayerInfoMiniMenu : public CBaLMiniMenu {
public:
    static const int BalPlayerInfoMenuTextID[5];
    CBalPlayerInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};

class CBaLIndividualMiniMenu : public CBaLMiniMenu {
public:
    static const int BaLIndividualMenuTextID[2];
    CBaLIndividualMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};

class CBalTeamInfoMiniMenu : public CBaLMiniMenu {
public:
    static const int BalTeamInfoMenuTextID[2];
    CBalTeamInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};

class CBaLClubInfoMiniMenu : public CBaLMiniMenu {
public:
    static const int BaLClubInfoMenuTextID[2];
    CBaLClubInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};

class CBaLLeagueInfoMiniMenu : public CBaLMiniMenu {
public:
    static const int BaLLeagueInfoMenuTextID[4];
    CBaLLeagueInfoMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory);
    void GoNext(int item) override;
};

class CBaLRankMiniMenu : public CBaLMiniMenu {
public:
    static const int BaLAwardMenuTextID[5];
    static const int BaLRankMenuTextID[2];
    // The entries of the competition the flow value names (27-30).
    CBaLRankMiniMenu(CComposeMainMenu* owner, CMenuFactory* factory, int flow);
    void GoNext(int item) override;

private:
    int m_nFlow;
};
