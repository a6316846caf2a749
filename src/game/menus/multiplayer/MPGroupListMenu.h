// The hosts found by discovery (screen 45), four to a page: joining one, or
// (local network) creating a game from the create row before the hosts.
#pragma once

#include "src/game/menus/Menu.h"

class CMultiPlayerManager3;

class CMPGroupListMenu : public CMenu {
public:
    enum { kRowCount = 100, kRowsShown = 4, kNameSize = 256, kNameBoxWidth = 270 };
    struct Row {
        int index;  // host entry of the transport's table, -1 none
        char name[kNameSize];
        int playerCount;
    };

    explicit CMPGroupListMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override { CMenu::DrawBG(g); }
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Rebuilds the rows from the transport's host table, then the page and
    // page count.
    void DrawDiscoverParentsList();
    // The label of visible row i (209 create, 1516 join).
    int RowLabel(int i) const;
    // One frame of a name's scroll through its box: 0 while the name fits,
    // else one pixel further, coming back in at the right edge (-270) once
    // the whole name has passed.
    static void StepMarquee(int& offset, int nameWidth);

    Row m_Rows[kRowCount];
    int m_nRowCount;
    int m_nFirstShown;
    int m_nPageNo;
    int m_nPageCount;
    bool m_bBluetooth;
    int m_nMarquee[kRowsShown];

private:
    void DrawRow(CGraphics* g, int i, int w);
};
