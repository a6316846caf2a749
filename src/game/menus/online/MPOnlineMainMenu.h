// The online lobby's main screen (58): the main list and its match and rank
// sub-lists; entering it ends any local two-phone game.
#pragma once

#include "src/game/menus/Menu.h"

class CMPOnlineMainMenu : public CMenu {
public:
    enum OLState { OL_MAIN = 0, OL_MATCH = 1, OL_MATCH2 = 2, OL_RANK = 3 };
    enum { kScreenId = 58, kTitleText = 1983, kListX = 108, kListY = 43, kRowStep = 35, kMainItemCount = 7 };
    enum { kProfileScreen = 62, kFriendScreen = 68, kSearchScreen = 61, kCreateScreen = 60, kConfirmScreen = 109 };

    explicit CMPOnlineMainMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The list a state shows and its length.
    static const int* ListTexts(int state, int& count);
    // Shows a list (cursor on its first item).
    void SetState(int state);
    int GetState() const { return m_nState; }

private:
    int m_nState;
};
