// The online lobby's chat settings (screen 67): the fixed English chat lines
// a player could send, over striped rows.
#pragma once

#include "src/game/menus/Menu.h"

class CMPChatConfigMenu : public CMenu {
public:
    enum { kScreenId = 67, kLineCount = 8 };

    explicit CMPChatConfigMenu(CMenuFactory* factory) : CMenu(factory) {}

    int Load() override { return 1; }
    void OnEnter() override { CMenu::OnEnter(); }
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    static const char* const kLines[kLineCount];
};
