// Direct-IP play (screen 57): an address and a port, typed on the screen's
// keypad (or the phone's keyboard) into the box under the cursor; next then
// hosts at them (flow value 45) or joins the phone hosting there (flow
// value 46), and both go on to the side lobby (screen 46) as in local play.
#pragma once

#include "src/game/menus/MenuLists.h"

class CCustomEditBox;

class CMPIPAddrMenu : public CMainMenu {
public:
    enum { kFlowServer = 45, kFlowClient = 46 };
    // The keypad's keys, tapped as item values kKeyBase + k: 1 to 9, the
    // dot, 0, erase.
    enum { kKeyBase = 10, kKeyCount = 12, kKeyDot = 9, kKeyErase = 11 };
    enum { kAddressMax = 15, kPortMax = 5 };
    static const char* const kDefaultAddress;
    // The host's default: every address of this phone.
    static const char* const kDefaultHostAddress;
    static const char* const kDefaultPort;

    explicit CMPIPAddrMenu(CMenuFactory* factory);
    ~CMPIPAddrMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void Update() override { CMenu::Update(); }
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The port box's text as a port number; -1 when it is not one (digits
    // only, 1 to 65535).
    static int ParsePort(const char* text);
    // The pulsing green of the box under the cursor at a frame count.
    static unsigned CursorBoxColour(int frame);
    // The keypad: key k's rectangle and its character (0 for erase).
    static void KeyRect(int k, int& x, int& y, int& w, int& h);
    static char KeyChar(int k);
    // A key typed into the box under the cursor (the address box when none
    // is): digits, and the dot in the address; erase takes the last one.
    void OnHardwareKey(char c, bool erase);

    CCustomEditBox* m_pAddressBox;
    CCustomEditBox* m_pPortBox;
    bool m_bConnecting;
    // The box the keys go to: 0 address, 1 port.
    int m_nBox;

private:
    void DeleteBoxes();
};
