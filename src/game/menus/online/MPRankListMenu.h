// The online lobby's rank list (screen 54): six column headings over eight
// empty rows, paged seven rows at a time.
#pragma once

#include "src/game/menus/MenuLists.h"

class CMPRankListMenu : public CMainMenu {
public:
    enum { kScreenId = 54, kBackScreen = 58, kRows = 8, kPageRows = 7, kHeadY = 43, kRowY = 78, kRowStep = 20 };

    explicit CMPRankListMenu(CMenuFactory* factory);

    void OnEnter() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The title by the cursor.
    static int TitleTextId(int cursor);
    int GetFirstRow() const { return m_nFirstRow; }

private:
    int m_nFirstRow;
};
