/*
 * Takes an address and a port from the keypad or keyboard and starts a direct connection as host
 * or client. The factory's flow value, set by CMPMenu before it opens this screen, picks the role
 * and the default address. Keypad taps arrive through OnItemMoveDown and are passed to
 * OnHardwareKey, which edits the box named by m_nBox. GoNext then hides the buttons, creates the
 * manager and tries to start, moving to screen 46 on success or restoring the buttons when nothing
 * started.
 */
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
const char* const CMPIPAddrMenu::kDefaultHostAddress = "0.0.0.0";

CMPIPAddrMenu::CMPIPAddrMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_pAddressBox(nullptr), m_pPortBox(nullptr), m_bConnecting(false), m_nBox(0)
{
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = -1;
}

CMPIPAddrMenu::~CMPIPAddrMenu() { DeleteBoxes(); }

// Run on entry, on exit and by the destructor. Clearing the pointers makes a repeated call
// harmless, since deleting null does nothing.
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
    // The rectangles match those DrawItems fills, at y 80 and 160, so a moved box must be changed
    // in both places.
    m_pAddressBox = new CCustomEditBox(95, 80, 290, 40, false);
    m_pPortBox = new CCustomEditBox(95, 160, 290, 40, false);
    const bool host = m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowServer;
    m_pAddressBox->SetValue(host ? kDefaultHostAddress : kDefaultAddress);
    m_pPortBox->SetValue(kDefaultPort);
    m_nBox = 0;
}

void CMPIPAddrMenu::OnExit() { DeleteBoxes(); }

void CMPIPAddrMenu::OnItemMoveDown()
{
    // A keypad key (its tap puts the cursor just before its value).
    const int key = m_nCursor + 1 - kKeyBase;
    // Cursor 9 gives key 0, the digit 1, and cursor 20 gives key 11, erase. The cursor goes back
    // to the box being edited, so a key tap leaves the highlight there and skips the ordinary item
    // move.
    if (key >= 0 && key < kKeyCount) {
        m_nCursor = m_nBox;
        if (m_pAddressBox)
            m_pAddressBox->SetActive(m_nCursor == 0);
        if (m_pPortBox)
            m_pPortBox->SetActive(m_nCursor == 1);
        OnHardwareKey(KeyChar(key), key == kKeyErase);
        return;
    }
    CMainMenu::OnItemMoveDown();
    // m_nBox keeps the last box chosen, so typing still has a target once the cursor has left both
    // boxes.
    if (m_nCursor == 0 || m_nCursor == 1)
        m_nBox = m_nCursor;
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
        // Checked after each digit, so v stays at or below 655359 and a long string can't overflow
        // it. Leading zeros are accepted: "0080" gives 80, while "0" falls to the final test and
        // gives -1.
        if (v > 65535)
            return -1;
    }
    return v >= 1 ? (int)v : -1;
}

void CMPIPAddrMenu::KeyRect(int k, int& x, int& y, int& w, int& h)
{
    // Three keys to a row with a gap of 10 between them. Key 10, the zero, is in column 1 of row
    // 3, at x = 575 and y = 266.
    x = 480 + 95 * (k % 3);
    y = 80 + 62 * (k / 3);
    w = 85;
    h = 52;
}

char CMPIPAddrMenu::KeyChar(int k)
{
    static const char keys[kKeyCount] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '0', 0};
    return k >= 0 && k < kKeyCount ? keys[k] : 0;
}

void CMPIPAddrMenu::OnHardwareKey(char c, bool erase)
{
    if (!m_bShowNext)
        return;  // connecting: the boxes are kept as they are
    // A key typed with no box selected selects the last one used, so the highlight shows where the
    // character goes.
    if (m_nCursor != 0 && m_nCursor != 1) {
        m_nCursor = m_nBox;
        if (m_pAddressBox)
            m_pAddressBox->SetActive(m_nCursor == 0);
        if (m_pPortBox)
            m_pPortBox->SetActive(m_nCursor == 1);
    }
    CCustomEditBox* box = m_nBox == 1 ? m_pPortBox : m_pAddressBox;
    if (!box)
        return;
    if (erase) {
        box->EraseLast();
        return;
    }
    const bool digit = c >= '0' && c <= '9';
    if (digit || (c == '.' && box == m_pAddressBox))
        box->AppendChar(c, box == m_pPortBox ? kPortMax : kAddressMax);
}

unsigned CMPIPAddrMenu::CursorBoxColour(int frame)
{
    // The second remainder brings a negative frame into 0 to 31, so -1 becomes 31. Green falls
    // from 176 at frame 0 to 128 at frame 16 and climbs back, repeating every 32 frames.
    const int k = ((frame % 32) + 32) % 32;
    const unsigned level = (unsigned)((k < 16 ? 16 - k : k - 16) * 3 + 128);
    return 0xa0000000u | level << 8;
}

void CMPIPAddrMenu::GoNext()
{
    if (!m_bShowNext || !m_pMenuFactory)
        return;
    // Clearing m_bShowNext also locks the screen: GoNext and OnHardwareKey both return early while
    // it is false, and GoBack does the same for m_bShowBack.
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
    // Stays 0 when the port is invalid or the flow value names neither role, which leads to the
    // retry path below. Nonzero means started here, whereas CMPGroupListMenu takes 0 from
    // StartHost and StartConnect as success.
    int result = 0;
    if (port > 0) {
        if (flow == kFlowServer)
            result = mp->StartServer(address, port);
        else if (flow == kFlowClient)
            result = mp->StartDirectConnect(address, port);
    }
    if (result != 0) {
        // The local network's lobby: the host waits there for the client.
        m_pMenuFactory->ChangeMenu(46);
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

void CMPIPAddrMenu::DrawBG(CGraphics* g)
{
    // No background picture of its own is loaded for this screen: the
    // screen is cleared so that nothing of the one before shows through.
    if (g) {
        g->m_color = 0xFF1A2233;
        g->FillRect(0, 0, m_pGame ? m_pGame->GetViewportWidth() : 854, m_pGame ? m_pGame->GetViewportHeight() : 480);
    }
    CMainMenu::DrawBG(g);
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
        // Only the box under the cursor pulses; m_nPageTick, advanced at the end of this method,
        // drives the colour.
        const unsigned colour = m_nCursor == i ? CursorBoxColour(frame) : 0xa0000000u;
        if (m_pMenuFactory)
            m_pMenuFactory->FillRoundRect(g, 95, 80 + 80 * i, 290, 40, colour);
        CFont* f = Font(5);
        if (boxes[i] && f) {
            f->SetFontColor(0);
            char value[CCustomEditBox::kValueMax + 1];
            std::snprintf(value, sizeof(value), "%s", boxes[i]->GetValue());
            f->DrawString(g, value, 240, 95 + 80 * i, 1);
        }
    }
    for (int k = 0; k < kKeyCount; ++k) {
        int x = 0, y = 0, w = 0, h = 0;
        KeyRect(k, x, y, w, h);
        if (m_pMenuFactory)
            m_pMenuFactory->FillRoundRect(g, x, y, w, h, 0xa0000000u);
        if (CFont* f = Font(5)) {
            f->SetFontColor(0);
            // Erase has the character 0, which would print as an empty label, so it is shown as X.
            char label[2] = {KeyChar(k) ? KeyChar(k) : 'X', 0};
            f->DrawString(g, label, x + w / 2, y + h / 2 - 8, 1);
        }
    }
    if (m_pMenuFactory)
        ++m_pMenuFactory->m_nPageTick;
}
