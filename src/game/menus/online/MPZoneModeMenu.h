// The online lobby's zone choice (screen 53): two large buttons; the first
// shows a please-wait box, the second opens the rank lists.
#pragma once

#include "src/game/menus/MenuLists.h"

class CMPZoneModeMenu : public CMainMenu {
public:
    enum { kScreenId = 53, kTitleText = 1519, kWaitText = 1510, kRankScreen = 54, kBackScreen = 51 };
    enum { kButtonX = 427, kButtonY = 110, kButtonStep = 60, kButtonW = 300, kButtonH = 48 };

    explicit CMPZoneModeMenu(CMenuFactory* factory);

    void OnEnter() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    static const int kMPZoneModeMenuTextID[2];
    bool IsWaitBoxShown() const { return m_bWaitBox; }

private:
    bool m_bWaitBox;
};
