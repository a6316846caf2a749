// The online league's hub (screen 36): the user's club, the next fixture,
// the round and the league score, up to five buttons (next match, calendar,
// online ranking, statistics, change of club) and an info zone that scrolls
// the user's fixtures and results by itself and can be dragged.
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"

class CKXLeagueRuler;

class CKXLeagueMainMenu : public CMenu {
public:
    enum {
        kItemCount = 5,
        kScrollStart = 275,
        kRowStep = 45,
        kInfoRowStep = 44,
        kTitleText = 1838,
    };
    // Actions of the buttons, in their order.
    enum { kActNextMatch = 0, kActCalendar = 1, kActRanking = 2, kActStatistics = 3, kActChangeTeam = 4 };
    static const int KXkMainMenuTextID[kItemCount];

    explicit CKXLeagueMainMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The actions of the buttons shown in round `round`, in their order.
    static std::vector<int> ShownActions(int round);
    // The action of shown button `index` in round `round`; -1 for none.
    static int ActionOf(int round, int index);
    // The match set-up of the round's match.
    void SetNextMatch();
    void DrawInfoZone(CGraphics* g);

    int m_nInfoMode;
    int m_nInfoScroll;

private:
    CKXLeagueRuler* Ruler() const;
    int m_nLastTouchX, m_nLastTouchY;
};
