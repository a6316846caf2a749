// Direct-IP play (screen 57): the server's address and port, then a client
// (flow value 46) or a server (flow value 45) is started.
#pragma once

#include "src/game/menus/MenuLists.h"

class CCustomEditBox;

class CMPIPAddrMenu : public CMainMenu {
public:
    enum { kFlowServer = 45, kFlowClient = 46 };
    static const char* const kDefaultAddress;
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
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The port box's text as a port number; -1 when it is not one (digits
    // only, 1 to 65535).
    static int ParsePort(const char* text);
    // The pulsing green of the box under the cursor at a frame count.
    static unsigned CursorBoxColour(int frame);

    CCustomEditBox* m_pAddressBox;
    CCustomEditBox* m_pPortBox;
    bool m_bConnecting;

private:
    void DeleteBoxes();
};
