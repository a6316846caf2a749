/*
 * Asks the download service for its database version and lets the user choose what to do with the
 * answer. OnEnter starts the online manager in the configuration state; Update waits for that
 * stage to end, then sends the request and keeps the download running. The download reports back
 * through the observer methods, which move the menu to a result state through SetOnlineSubState.
 * DrawItems and GoNext both act on that state and the cursor. The parsed answer is left in the
 * menu factory, where the updating screen picks it up.
 */
#include "src/game/menus/editor/EditorDBCheckingMenu.h"

#include <climits>
#include <cstdio>

#include "src/Online/KXTarnPlayerDownload.h"
#include "src/Online/OnlineManager.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

// Names the file whose content ParseVersionAnswer reads, not the database itself.
const char CEditorDBCheckingMenu::kVersionFile[] = "zi2011_zuruvo_vi_dad";

namespace {

enum { kTitleText = 2396, kRosterHeading = 2293, kWaitText = 2020, kConfirmText = 238, kNoText = 207, kYesText = 206, kCancelText = 2337 };
enum { kSoundLeave = 372, kSoundMove = 373 };
enum : unsigned { kBorder = 0xFF533D85, kShade = 0x80000000, kWhite = 0xFFFFFFFF };

struct StateRow {
    int title, content;
    bool locked;
    int touchList, touchLayout;
};
// Indexed by EditorDBCheckingMenuState, so the rows must keep the enum's order.
const StateRow kStates[5] = {
    {1580, 1815, true, 1, 0},   // request sent
    {1580, 1815, true, 1, 0},   // waiting for the server configuration
    {kRosterHeading, 1816, false, 2, 1},  // up to date
    {kRosterHeading, 1817, false, 0, 2},  // newer database online
    {kRosterHeading, 1820, false, 1, 3},  // error
};

// The content text taller than this scrolls.
const int kContentMaxHeight = 128;

}  // namespace

CEditorDBCheckingMenu::CEditorDBCheckingMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_state(EDITOR_DB_CHECK_CONFIG), m_errorCode(0), m_textScroll(0)
{
}

// The observer is withdrawn before the member is destroyed, so the download cannot call back into
// a menu that is going away.
CEditorDBCheckingMenu::~CEditorDBCheckingMenu()
{
    if (m_download)
        m_download->RegisterObserver(nullptr);
}

// Reads by length, so the data need not be terminated. The answer 10450012 gives unlock 1, size 45
// and version 12. The outputs are written only once all characters have proved to be digits, so a
// malformed answer leaves them as they were.
bool CEditorDBCheckingMenu::ParseVersionAnswer(const char* data, int length, int& unlock, int& sizeK, int& version)
{
    // Digit, three digits, then the version: at most nine digits so that it
    // stays inside an int.
    if (!data || length < 5 || length > 4 + 9)
        return false;
    for (int i = 0; i < length; ++i)
        if (data[i] < '0' || data[i] > '9')
            return false;
    unlock = data[0] - '0';
    sizeK = (data[1] - '0') * 100 + (data[2] - '0') * 10 + (data[3] - '0');
    long long v = 0;
    for (int i = 4; i < length; ++i)
        v = v * 10 + (data[i] - '0');
    if (v > INT_MAX)
        return false;
    version = (int)v;
    return true;
}

// Keeps the state, touch list, screen lock and touch layout in step; setting m_state alone would
// leave the touch areas of the old state. A number outside 0 to 4 changes nothing.
void CEditorDBCheckingMenu::SetOnlineSubState(int state)
{
    if (state < 0 || state > 4)
        return;
    m_state = (EditorDBCheckingMenuState)state;
    m_nTouchVariant = kStates[state].touchList;
    if (m_pMenuFactory) {
        m_pMenuFactory->m_bChangeLocked = kStates[state].locked;
        m_pMenuFactory->m_nSubState = kStates[state].touchLayout;
    }
}

void CEditorDBCheckingMenu::OnEnter()
{
    CMainMenu::OnEnter();
    // Nothing is selected until the cursor moves, and GoNext does nothing at -1.
    m_nCursor = -1;
    m_nScrollTop = 0;
    m_nItemCount = 2;
    m_textScroll = 0;
    m_bShowBack = false;
    m_bShowNext = false;
    COnlineManager::Create();
    SetOnlineSubState(EDITOR_DB_CHECK_CONFIG);
    m_errorCode = 0;
}

void CEditorDBCheckingMenu::OnExit()
{
    COnlineManager::Destory();
    // Undoes the lock and layout of the last state, as both live in the factory and would
    // otherwise carry over to the next screen.
    if (m_pMenuFactory) {
        m_pMenuFactory->m_bChangeLocked = false;
        m_pMenuFactory->m_nSubState = 0;
    }
}

void CEditorDBCheckingMenu::Update()
{
    CMainMenu::Update();
    COnlineManager::Update();
    // The request goes out once the configuration stage is over. If SendDownloadFile returns
    // false, the state stays EDITOR_DB_CHECK_CONFIG and the next update tries again.
    if (m_state == EDITOR_DB_CHECK_CONFIG && !COnlineManager::IsBusy(ONLINE_STAGE_CONFIG)) {
        if (!m_download) {
            m_download = std::make_unique<KXTarnPlayerDownload>();
            m_download->RegisterObserver(this);
        }
        // The credential comes from the install's settings; without one no
        // request is made and the check ends in the error state.
        const char* credential = KXTarnPlayerDownload::GetDownloadCredential();
        if (!credential || !credential[0]) {
            std::printf("[GameStateOnline] no download credential is configured\n");
            OnRequestFailure(KXTarnPlayerDownload::kFunction, 0);
        } else if (m_download->SendDownloadFile(kGameId, credential, kVersionFile)) {
            SetOnlineSubState(EDITOR_DB_CHECK_WAITING);
        }
    }
    if (m_download)
        m_download->Update();
}

void CEditorDBCheckingMenu::OnRequestSuccess(int, char* data, int length)
{
    std::printf("[GameStateOnline] OnUserFunctionOK\n");
    int unlock = 0, sizeK = 0, version = 0;
    if (!ParseVersionAnswer(data, length, unlock, sizeK, version)) {
        std::printf("[GameStateOnline] the version answer is malformed\n");
        m_errorCode = kErrorAnswer;
        SetOnlineSubState(EDITOR_DB_CHECK_ERROR);
        return;
    }
    if (m_pMenuFactory) {
        // The updating screen checks the archive's length against the size and applies the other
        // two after a good install.
        m_pMenuFactory->m_nRosterNewTeam = unlock;
        m_pMenuFactory->m_nRosterSizeK = sizeK;
        m_pMenuFactory->m_nRosterVersion = version;
    }
    CTournament* store = CTournament::GetTournament();
    // Without a tournament the default version is compared. The offer needs a strictly greater
    // number: 11 in use and 12 online give the newer state, 12 and 12 up to date.
    const int current = store ? store->GetDBVer() : CTournament::kDefaultDBVersion;
    SetOnlineSubState(current < version ? EDITOR_DB_CHECK_NEWER : EDITOR_DB_CHECK_UP_TO_DATE);
}

void CEditorDBCheckingMenu::OnNetworkError()
{
    m_errorCode = kErrorNetwork;
    SetOnlineSubState(EDITOR_DB_CHECK_ERROR);
}

void CEditorDBCheckingMenu::OnRequestTimeout(int)
{
    m_errorCode = kErrorTimeout;
    SetOnlineSubState(EDITOR_DB_CHECK_ERROR);
}

void CEditorDBCheckingMenu::OnRequestFailure(int, int)
{
    // The code passed in is not kept; GetErrorCode tells only which kind of error ended the check.
    m_errorCode = kErrorFailure;
    SetOnlineSubState(EDITOR_DB_CHECK_ERROR);
}

void CEditorDBCheckingMenu::CancelDownload()
{
    if (m_download)
        m_download->Cancel();
}

// What a choice does depends on the state: item 0 counts only in the newer state, where it
// declines the download. The request is cancelled before each change of screen made here.
void CEditorDBCheckingMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    const int item = m_nCursor;
    switch (m_state) {
    case EDITOR_DB_CHECK_WAITING:
        if (item == 1) {
            CancelDownload();
            // The error row is used here for its open lock: the waiting row holds m_bChangeLocked,
            // and it has to be cleared before the screen change.
            SetOnlineSubState(EDITOR_DB_CHECK_ERROR);
            FrontDraw::Sound(m_pGame, kSoundLeave);
            f->ChangeMenu(kEditorHub);
        }
        break;
    case EDITOR_DB_CHECK_UP_TO_DATE:
        if (item == 1) {
            CancelDownload();
            f->ChangeMenu(kEditorHub);
        }
        break;
    case EDITOR_DB_CHECK_NEWER:
        if (item == 0) {
            CancelDownload();
            f->ChangeMenu(kEditorHub);
        } else if (item == 1) {
            CancelDownload();
            f->ChangeMenu(kUpdating);
        }
        break;
    case EDITOR_DB_CHECK_ERROR:
        if (item == 1) {
            CancelDownload();
            FrontDraw::Sound(m_pGame, kSoundLeave);
            f->ChangeMenu(kEditorHub);
        }
        break;
    default:
        break;
    }
}

void CEditorDBCheckingMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kEditorHub);
}

void CEditorDBCheckingMenu::OnItemMoveDown()
{
    if (m_nCursor < m_nItemCount - 1)
        ++m_nCursor;
    if (m_bFlag & 2) {
        const bool sound = m_state == EDITOR_DB_CHECK_NEWER ||
                           (m_state == EDITOR_DB_CHECK_UP_TO_DATE && m_nCursor != 0) ||
                           (m_state == EDITOR_DB_CHECK_ERROR && m_nCursor != 0 && m_nCursor != 1);
        if (sound)
            FrontDraw::Sound(m_pGame, kSoundMove);
    }
    // Keeps the cursor within the two rows that start at m_nScrollTop.
    if (m_nScrollTop < m_nCursor - 1)
        m_nScrollTop = m_nCursor - 1;
    if (m_nScrollTop > m_nCursor && m_nCursor >= 0)
        m_nScrollTop = m_nCursor;
}

void CEditorDBCheckingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CEditorDBCheckingMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (COnlineManager::IsBusy(ONLINE_STAGE_CONFIG)) {
        m_nWaitTextId = kWaitText;
        DrawWaiting(g, true);
        return;
    }
    const StateRow& row = kStates[m_state];
    // The box holds the 392-pixel header plate with a 2-pixel margin.
    g->m_color = kShade;
    g->FillRect(236, 85, 396, 307);
    g->m_color = kBorder;
    g->DrawRect(236, 85, 396, 307);
    g->m_color = kWhite;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 238, 87);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, row.title, 260, 107, 20);
        char* text = StringInGame::GetText(row.content);
        // The text is laid out at a width of 350 before its height is read, and the choice to
        // scroll rests on that height.
        f->InitPage(text, 350);
        const int height = f->GetMeasuredHeight();
        int offset = 0;
        // Long text moves up one pixel per draw. At a height of 200 the offset runs from 0 to 200,
        // then starts over; text that fits puts the counter back to 0.
        if (height > kContentMaxHeight) {
            offset = m_textScroll++;
            if (m_textScroll > height)
                m_textScroll = 0;
        } else {
            m_textScroll = 0;
        }
        g->SetClip(239, 166, 387, 187);
        f->DrawPage(g, text, 260, 166 - offset, 20, 3);
        g->ResetClip();
    }
    const int selected = m_nCursor;
    switch (m_state) {
    case EDITOR_DB_CHECK_WAITING:
    case EDITOR_DB_CHECK_CONFIG: {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, selected == 1 ? 9 : 8, 369, 267);
        if (f)
            f->DrawString(g, kCancelText, 369 + 67, 267 + 29, 3);
        ASprite* s = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
        const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
        const int H = m_pGame ? m_pGame->GetViewportHeight() : 480;
        if (s)
            s->PaintAndUpdateCurrentAnimation(g, 0, W / 2 - 18, H / 2 + 95, 0, 0, 0);
        break;
    }
    case EDITOR_DB_CHECK_UP_TO_DATE:
    case EDITOR_DB_CHECK_ERROR:
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, selected == 1 ? 9 : 8, 369, 330);
        if (f)
            f->DrawString(g, kConfirmText, 369 + 67, 330 + 29, 3);
        break;
    case EDITOR_DB_CHECK_NEWER:
        // The two choices; the selected one drawn larger.
        for (int item = 0; item < 2; ++item) {
            const int x = item == 0 ? 290 : 450;
            const bool big = selected == item;
            // The selected frame starts 4 pixels further left and up, so it grows around the
            // label, which stays in place.
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, big ? 9 : 8, big ? x - 4 : x, big ? 326 : 330);
            if (f)
                f->DrawString(g, item == 0 ? kNoText : kYesText, x + 67, 330 + 29, 3);
        }
        break;
    }
}
