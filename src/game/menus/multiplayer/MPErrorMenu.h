// The error and disconnection popup (screen 47): the message chosen by the
// factory's flow value, or the other player's name when the session was
// lost; its button ends the session and leads back to the entry screen.
#pragma once

#include "src/game/menus/Menu.h"

class CMPErrorMenu : public CMenu {
public:
    enum { kNameSize = 256, kDisconnectText = 2052, kLeftText = 2056 };

    explicit CMPErrorMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // The text the popup shows for the flow value: the waiting box's text
    // (2046, 1821, 1822, 2278 or 1511), or 2052 for the disconnection message
    // with the other player's name, or 2056 when that player left on
    // purpose.
    int MessageTextId() const;
    // One frame of the name's scroll: 0 while the name is narrower than
    // w - 59, else one pixel further, back to 60 - w on reaching w - 59.
    static void StepMarquee(int& offset, int nameWidth, int w);

    char m_szOtherName[kNameSize];
    int m_nMarquee;
    bool m_bOtherLeft = false;  // the other phone said that its player left
};
