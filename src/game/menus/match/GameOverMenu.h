// The game over screen (32): shown when a competition ends badly for the
// user's team, on a grey background with the game-over text and a blinking
// prompt; going on returns to the competition's hub.
#pragma once

#include "src/game/menus/Menu.h"

class CGameOverMenu : public CMenu {
public:
    enum {
        kGameOverText = 1335,
        kPromptText = 2420,
        kBackground = 0xFF888888,
        kMenuLeagueHub = 81,
        kMenuLegendHub = 95,
        kMenuCompetitionHub = 19,
        kAngryPeriodSteps = 1024,
    };

    explicit CGameOverMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // The rules behind the screen.
    // The model's height factor for a height byte (cm).
    static int HeightFactor(int height);
    // Whether the prompt shows at this value of the frame counter.
    static bool PromptVisible(int frameCounter) { return frameCounter % 30 <= 19; }
    // The hub that follows for a competition type.
    static int HubOf(int competitionType);
    // The team whose kit the shown player wears: the ruler's team inside a
    // competition, team 0 of the match without a ruler.
    int ShownTeam() const;

    int m_nAnimCounter;
    int m_nFrameCounter;
    int m_nKitTeam;
};
