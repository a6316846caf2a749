// The online lobby's player profile (screen 62): the player's signature in
// an edit box over his rating and record, all empty while the lobby has no
// service. The own profile (player index -1) has the box active while the
// cursor is on it.
#pragma once

#include <memory>

#include "src/game/menus/Menu.h"

class CCustomEditBox;

class CMPPlayerProfileMenu : public CMenu {
public:
    enum { kScreenId = 62, kTitleText = 2022, kBackScreen = 58, kEmptyText = 2033 };
    enum { kBoxX = 61, kBoxY = 63, kBoxW = 367, kBoxH = 36, kBoxMax = 12, kScrollWidth = 360 };

    explicit CMPPlayerProfileMenu(CMenuFactory* factory);
    ~CMPPlayerProfileMenu() override;

    int Load() override { return 1; }
    void Update() override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // -1 the own profile, else another player's.
    void SetPlayerIndex(int index) { m_nPlayerIndex = index; }
    int GetPlayerIndex() const { return m_nPlayerIndex; }
    CCustomEditBox* GetEditBox() const { return m_pEditBox.get(); }

private:
    std::unique_ptr<CCustomEditBox> m_pEditBox;
    int m_nPlayerIndex;
    bool m_bDeactivated;
};
