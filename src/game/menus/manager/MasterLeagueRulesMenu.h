// The manager career's rules (screen 86), one page of text shown when a new
// career starts; next goes on to the choice of the club.
#pragma once

#include "src/game/menus/Menu.h"

class CMasterLeagueRulesMenu : public CMenu {
public:
    explicit CMasterLeagueRulesMenu(CMenuFactory* factory);
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int m_nTextOffset;
};
