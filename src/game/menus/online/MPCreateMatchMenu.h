// The online lobby's room settings (screen 65): eight option rows with
// fixed English texts; the phone that may change them sees arrows at the
// cursor's row. Next shows the please-wait box.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/online/MPLobbyCommon.h"

class CMPCreateMatchMenu : public CMenu {
public:
    enum { kScreenId = 65, kBackScreen = 53, kRowCount = 8, kRowY = 60, kRowStep = 30, kLabelX = 40, kOptionX = 427 };

    explicit CMPCreateMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    static const MPLobby::OptionRow kMPCreateMenuData[kRowCount];
    static const char* const kMPCreateMenuText[];
    int GetOption(int row) const { return (row >= 0 && row < kRowCount) ? m_nOption[row] : 0; }
    bool IsWaiting() const { return m_bWaiting; }
    // Whether this phone may change the settings: no two-phone game, or
    // this phone hosts it.
    static bool MayEdit();

private:
    int m_nOption[kRowCount];
    bool m_bWaiting;
    int m_nFrame;
};
