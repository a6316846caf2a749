// Multiplayer entry (screen 51): the play-mode page (local network,
// Bluetooth or direct IP), the Bluetooth notice, the Bluetooth role page
// (create or join) and the direct-IP role page (host or join, then the
// address screen 57). Every arrival here ends the session that was left behind.
#pragma once

#include "src/game/menus/MenuLists.h"

class CMPMenu : public CPagedMenu {
public:
    enum EState { kPagePlayMode = 0, kPageBTNotice = 1, kPageBTRole = 2, kPageDirectRole = 3 };
    // Flow values: open on the Bluetooth role page; no network for local play.
    enum { kFlowBTRole = 73, kFlowNoNetwork = 2046 };
    // Flow value (and text) of the error popup when Bluetooth is missing.
    enum { kFlowNoBluetooth = 2278 };
    static const int kPlayModeTextID[3];
    static const int kNetworkModeTextID[2];

    // The platform's network question: 1 when a connection is active;
    // asked with 0 it also opens the platform's connection dialog. Null
    // (no platform, as in tools and tests) counts as online.
    static int (*s_pfnIsPhoneOnline)(int);
    // Whether Bluetooth play can start (an adapter and its sockets); null
    // asks the Bluetooth layer.
    static int (*s_pfnIsBluetoothAvailable)();

    explicit CMPMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void ResetMenu(int page);
    void OnItemPressed() override { GoNext(); }
    void UpdateTouchpad() override { CMenu::UpdateTouchpad(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int m_nState;
    int m_nItemTextIds[3];
};
