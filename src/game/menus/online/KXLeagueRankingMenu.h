// The online league's ranking (screen 38): submits the league score and
// pages through the online ranking five rows at a time, optionally for the
// players of one club. The service's answers land in the league ruler's
// ranking rows; this screen asks for them and draws them.
#pragma once

#include "src/game/menus/Menu.h"

class CKXLeagueRuler;
class COnlineStageKXLeague;

class CKXLeagueRankingMenu : public CMenu {
public:
    // Phases of the screen.
    enum { kShowing = 0, kWaitRanking = 1, kSubmitDue = 2, kWaitSubmit = 3, kRankingDue = 4, kError = 5 };
    enum {
        kPageRows = 5,
        kFilterRows = 5,
        kFilterClubs = 313,       // clubs 83-395 (entries 0-312)
        kFirstFilterClub = 83,
        kMainItems = 3,
        kFilterItems = 6,  // the rows and the closing row
        kTitleText = 1838,
        kWaitText = 2020,
        kErrorText = 1511,
    };

    explicit CKXLeagueRankingMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // One step of the request phases (the per-frame work after the online
    // manager's update).
    void StepPhase();
    void NextPage();
    void PreviousPage();
    void ChooseFilterRow(int row);

    int m_nPhase;
    int m_nFirstEntry;
    int m_nPageOffset;
    int m_nClubFilter;
    bool m_bFilterShown;
    int m_nFilterStart;
    int m_nNameScroll[2];

private:
    static COnlineStageKXLeague* League();
    void DrawRankingRows(CGraphics* g, CKXLeagueRuler* r);
    void DrawFilterList(CGraphics* g);
    void CloseFilter();
};
