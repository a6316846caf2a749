// The situation of the chosen history challenge (screen 134): the two teams,
// the weather, the starting minute and score, match length, difficulty and
// two texts about the historic match that scroll when they are long.
#pragma once

#include "src/game/menus/MenuLists.h"

class CHistoryChallengeDetailMenu : public CMainMenu {
public:
    explicit CHistoryChallengeDetailMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The chosen challenge, 0-21 (0 when none was chosen).
    int Challenge() const;

    float m_fTextScroll[2];

private:
    void DrawPagedText(CGraphics* g, int which, int textId, int clipY, int stillY);
};
