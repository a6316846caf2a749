#include "src/game/menus/multiplayer/MPIPAddrMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/multiplayer/MPScreens.h"

const char* const CMPIPAddrMenu::kDefaultAddress = "192.168.1.100";
const char* const CMPIPAddrMenu::kDefaultPort = "7800";

CMPIPAddrMenu::CMPIPAddrMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_pAddressBox(nullptr), m_pPortBox(nullptr), m_bConnecting(false)
{
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = -1;
}

CMPIPAddrMenu::~CMPIPAddrMenu() { DeleteBoxes(); }

void CMPIPAddrMenu::DeleteBoxes()
{
    delete m_pAddressBox;
    delete m_pPortBox;
    m_pAddressBox = nullptr;
    m_pPortBox = nullptr;
}

void CMPIPAddrMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nItemCount = 2;
    m_bShowNext = true;
    m_bShowBack = true;
    m_bConnecting = false;
    m_nCursor = -1;
    DeleteBoxes();
    m_pAddressBox = new CCustomEditBox(95, 80, 290, 40, false);
    m_pPortBox = new CCustomEditBox(95, 160, 290, 40, false);
    m_pAddressBox->SetValue(kDefaultAddress);
    m_pPortBox->SetValue(kDefaultPort);
}

void CMPIPAddrMenu::OnExit() { DeleteBoxes(); }

void CMPIPAddrMenu::OnItemMoveDown()
{
    CMainMenu::OnItemMoveDown();
    if (m_pAddressBox)
        m_pAddressBox->SetActive(m_nCursor == 0);
    if (m_pPortBox)
        m_pPortBox->SetActive(m_nCursor == 1);
}

int CMPIPAddrMenu::ParsePort(const char* text)
{
    if (!text || !*text)
        return -1;
    long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        v = v * 10 + (*p - '0');
        if (v > 65535)
            return -1;
    }
    return v >= 1 ? (int)v : -1;
}

unsigned CMPIPAddrMenu::CursorBoxColour(int frame)
{
    const int k = ((frame % 32) + 32) % 32;
    const unsigned level = (unsigned)((k < 16 ? 16 - k : k - 16) * 3 + 128);
    return 0xa0000000u | level << 8;
}

void CMPIPAddrMenu::GoNext()
{
    if (!m_bShowNext || !m_pMenuFactory)
        return;
    m_bShowNext = false;
    m_bShowBack = false;
    m_nCursor = -1;
    m_bConnecting = true;
    MPScreens::NewManager(m_pGame);
    CMultiPlayerManager3* mp = m_pGame ? m_pGame->GetMultiPlayerManager() : nullptr;
    if (!mp)
        return;
    const int flow = m_pMenuFactory->m_nFlow;
    // The name the team choice sends in direct-IP play.
    char name[256];
    std::snprintf(name, sizeof(name), "%s", mp->GetLocalPlayerName());
    CGameNetwork::SetDefaultPlayerName(name, flow == kFlowServer);
    mp->SetLocalPlayerName(name);
    const char* address = m_pAddressBox ? m_pAddressBox->GetValue() : "";
    const int port = ParsePort(m_pPortBox ? m_pPortBox->GetValue() : "");
    int result = 0;
    if (port > 0) {
        if (flow == kFlowServer)
            result = mp->StartServer(address, port);
        else if (flow == kFlowClient)
            result = mp->StartClient(address, port);
    }
    if (result != 0) {
        m_pMenuFactory->ChangeMenu(48);
        return;
    }
    // Nothing started: the screen stays, its buttons back for another try.
    m_bShowNext = true;
    m_bShowBack = true;
    m_bConnecting = false;
}

void CMPIPAddrMenu::GoBack()
{
    if (m_bShowBack && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(51);
}

void CMPIPAddrMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, "Server IP"); }

void CMPIPAddrMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (CFont* f = Font(5)) {
        f->SetFontColor(1);
        char text[] = "Input Server Address";
        f->DrawString(g, text, 240, 50, 1);
    }
    const int frame = m_pMenuFactory ? m_pMenuFactory->m_nPageTick : 0;
    CCustomEditBox* boxes[2] = {m_pAddressBox, m_pPortBox};
    for (int i = 0; i < 2; ++i) {
        const unsigned colour = m_nCursor == i ? CursorBoxColour(frame) : 0xa0000000u;
        if (m_pMenuFactory)
            m_pMenuFactory->FillRoundRect(g, 95, 80 + 80 * i, 290, 40, colour);
        CFont* f = Font(5);
        if (boxes[i] && f) {
            f->SetFontColor(1);
            char value[CCustomEditBox::kValueMax + 1];
            std::snprintf(value, sizeof(value), "%s", boxes[i]->GetValue());
            f->DrawString(g, value, 240, 95 + 80 * i, 1);
        }
    }
    if (m_pMenuFactory)
        ++m_pMenuFactory->m_nPageTick;
}
