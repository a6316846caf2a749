/*
 * Downloads the new database archive, installs it and switches the running game over to it.
 * OnEnter sends the request, Update keeps it running, and the download answers through the
 * observer methods. OnRequestSuccess does the whole installation in one call, relying on the size,
 * version and unlock value that the checking screen left in the menu factory. Each outcome goes
 * through SetOnlineSubState, which sets the lock and touch layout for the state that DrawItems and
 * GoNext read. DrawProgressBar refreshes m_progress as it draws.
 */
#include "src/game/menus/editor/EditorDBUpdatingMenu.h"

#include <cstdio>

#include "src/Online/KXTarnPlayerDownload.h"
#include "src/game/Game.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

// The name asked of the service; the archive is stored locally under kArchiveName.
const char CEditorDBUpdatingMenu::kArchiveFile[] = "kx2011_update_res_db";
const char CEditorDBUpdatingMenu::kArchiveName[] = "res_new_db.pak";

namespace {

enum { kTitleText = 2293, kTitleStateText = 1580, kConfirmText = 238 };
// The popup: centred on the NEXT button's touch area (x 201-335), wide
// enough for the 392-pixel header plate, tall enough for the button.
enum { kBoxX = 70, kBoxY = 86, kBoxW = 396, kBoxH = 196, kMiddle = kBoxX + kBoxW / 2, kPageW = 350 };
enum : unsigned { kBorder = 0xFF533D85, kShade = 0x80000000, kWhite = 0xFFFFFFFF, kBarColour = 0xFF00FFFF };

struct StateRow {
    int content;
    bool locked;
    int touchList, touchLayout;
};
// SetOnlineSubState uses the state's number as the index, so the row order matters. Only the
// downloading row locks the screen.
const StateRow kStates[3] = {
    {1818, true, 0, 4},   // downloading
    {1819, false, 1, 5},  // done
    {1820, false, 0, 6},  // failed
};

}  // namespace

CEditorDBUpdatingMenu::CEditorDBUpdatingMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_state(EDITOR_DB_UPDATE_DOWNLOADING), m_errorCode(0), m_progress(0)
{
}

CEditorDBUpdatingMenu::~CEditorDBUpdatingMenu()
{
    // Must come before the member's own destruction, since this menu was registered as the
    // download's observer.
    if (m_download)
        m_download->RegisterObserver(nullptr);
}

// Accepts a size rounded either way: 234567 bytes match 234 and 235, while 234000 match only 234.
// An empty archive and a negative size are refused.
bool CEditorDBUpdatingMenu::LengthMatchesAnnounced(int length, int sizeK)
{
    if (length <= 0 || sizeK < 0)
        return false;
    const int floorK = length / 1000;
    const int ceilK = (length + 999) / 1000;
    return sizeK == floorK || sizeK == ceilK;
}

void CEditorDBUpdatingMenu::SetOnlineSubState(int state)
{
    if (state < 0 || state > 2)
        return;
    m_state = (EditorDBUpdatingMenuState)state;
    m_nTouchVariant = kStates[state].touchList;
    if (m_pMenuFactory) {
        m_pMenuFactory->m_bChangeLocked = kStates[state].locked;
        m_pMenuFactory->m_nSubState = kStates[state].touchLayout;
    }
}

void CEditorDBUpdatingMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_bShowBack = false;
    m_bShowNext = false;
    // Back from the news reader the download goes on where it was.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader) {
        // Applies the lock and touch layout again for the state kept from before; the request and
        // its progress are left alone.
        SetOnlineSubState(m_state);
        return;
    }
    SetOnlineSubState(EDITOR_DB_UPDATE_DOWNLOADING);
    m_nItemCount = 1;
    m_nCursor = -1;
    m_nScrollTop = 0;
    m_progress = 0;
    m_errorCode = 0;
    if (!m_download) {
        m_download = std::make_unique<KXTarnPlayerDownload>();
        m_download->RegisterObserver(this);
    }
    // The object may be reused from an earlier visit, so its byte count is cleared before the new
    // request.
    m_download->m_receivedBytes = 0;
    const char* credential = KXTarnPlayerDownload::GetDownloadCredential();
    if (!credential || !credential[0]) {
        std::printf("[GameStateOnline] no download credential is configured\n");
        OnRequestFailure(KXTarnPlayerDownload::kFunction, 0);
    } else if (m_download->SendDownloadFile(kGameId, credential, kArchiveFile)) {
        SetOnlineSubState(EDITOR_DB_UPDATE_DOWNLOADING);
    }
}

void CEditorDBUpdatingMenu::Update()
{
    CMainMenu::Update();
    if (m_download)
        m_download->Update();
}

bool CEditorDBUpdatingMenu::InstallArchive(const char* data, int length)
{
    // Without a factory the size is -1, which LengthMatchesAnnounced refuses.
    const int sizeK = m_pMenuFactory ? m_pMenuFactory->m_nRosterSizeK : -1;
    if (!LengthMatchesAnnounced(length, sizeK)) {
        std::printf("[GameStateOnline] the archive has %d bytes, %d thousand were announced\n", length, sizeK);
        return false;
    }
    // Written beside the old archive, checked whole (every record unpacks,
    // the database files are there and complete), then renamed over it.
    if (!SaveDownloadedArchive(kArchiveName, data, length, &CTournament::CheckDBArchive)) {
        std::printf("[GameStateOnline] the downloaded archive is not a whole database; nothing is changed\n");
        return false;
    }
    return true;
}

// Each stage needs the one before: install the file, reopen it and load the database, then set the
// version and save. m_errorCode tells where it stopped: 1 up to the install, 2 for reopening or
// loading, 3 for saving.
void CEditorDBUpdatingMenu::OnRequestSuccess(int, char* data, int length)
{
    std::printf("[GameStateOnline] OnUserFunctionOK\n");
    CTournament* store = CTournament::GetTournament();
    // InstallArchive comes last in the test, so no file is written unless the store, game and
    // factory that the later steps need are there.
    if (!store || !m_pGame || !m_pMenuFactory || !InstallArchive(data, length)) {
        m_errorCode = 1;
        SetOnlineSubState(EDITOR_DB_UPDATE_FAILED);
        return;
    }
    // The new archive is already in place here, but SetDBVer is called only after a good load, so
    // a failure does not raise the version that the next check compares.
    if (!m_pGame->ReopenNewDBResFile() || !store->LoadDBFromPak(false)) {
        m_errorCode = 2;
        SetOnlineSubState(EDITOR_DB_UPDATE_FAILED);
        return;
    }
    store->UnlockNewTeam(m_pMenuFactory->m_nRosterNewTeam);
    store->SetDBVer(m_pMenuFactory->m_nRosterVersion);
    const bool saved = store->Save();
    // Done only after a successful save, so the installed version is not recorded ahead of the
    // saved data.
    if (saved)
        store->SaveInstalledDBVer();
    // Runs even when saving failed, because the store in memory already has the unlock.
    m_pGame->SetNewTeamUnlock(store->IsNewTeamUnlock());
    if (!saved) {
        m_errorCode = 3;
        SetOnlineSubState(EDITOR_DB_UPDATE_FAILED);
        return;
    }
    SetOnlineSubState(EDITOR_DB_UPDATE_DONE);
}

// The network callbacks share m_errorCode with the installation's 1 to 3: a failure stores the
// code passed in, a timeout 41 and a network error -2.
void CEditorDBUpdatingMenu::OnRequestFailure(int, int code)
{
    SetOnlineSubState(EDITOR_DB_UPDATE_FAILED);
    m_errorCode = code;
    std::printf("[GameStateOnline] OnRequestFailure: %d\n", code);
}

void CEditorDBUpdatingMenu::OnRequestTimeout(int function)
{
    SetOnlineSubState(EDITOR_DB_UPDATE_FAILED);
    m_errorCode = 41;
    std::printf("[GameStateOnline]  OnRequestTimeout: Function: %d - Error: %d\n", function, 41);
}

void CEditorDBUpdatingMenu::OnNetworkError()
{
    SetOnlineSubState(EDITOR_DB_UPDATE_FAILED);
    m_errorCode = -2;
    std::printf("[GameStateOnline] OnUserNetworkError: %d\n", -2);
}

void CEditorDBUpdatingMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // Cancelling does not leave the screen: it moves to the failed state, and a second
    // confirmation goes to the hub. In the other two states the cursor is not looked at.
    if (m_state == EDITOR_DB_UPDATE_DOWNLOADING) {
        if (m_nCursor == 0) {
            if (m_download)
                m_download->Cancel();
            SetOnlineSubState(EDITOR_DB_UPDATE_FAILED);
        }
        return;
    }
    f->ChangeMenu(kEditorHub);
}

void CEditorDBUpdatingMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kTitleMenu);
}

void CEditorDBUpdatingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CEditorDBUpdatingMenu::DrawProgressBar(CGraphics* g)
{
    const int sizeK = m_pMenuFactory ? m_pMenuFactory->m_nRosterSizeK : 0;
    const bool full = m_state == EDITOR_DB_UPDATE_DONE;
    // The announced size in thousands is turned into bytes. Once done, the bar is drawn full
    // without asking the download.
    if (!full && m_download)
        m_progress = m_download->CalcProgress((float)sizeK * 1000.0f);
    int p = full ? 100 : m_progress;
    if (p < 0)
        p = 0;
    if (p > 100)
        p = 100;
    g->m_color = kWhite;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 42, kMiddle - 110, full ? 188 : 198);
    // Percent becomes pixels of a 180-pixel bar: 50 gives 90. The finished bar sits 10 pixels
    // higher, leaving room for the button at y 215.
    g->m_color = kBarColour;
    if (full)
        g->FillRect(kMiddle - 90, 198, 180, 7);
    else if (p > 0)
        g->FillRect(kMiddle - 90, 208, p * 18 / 10, 7);
}

void CEditorDBUpdatingMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kShade;
    g->FillRect(kBoxX, kBoxY, kBoxW, kBoxH);
    g->m_color = kBorder;
    g->DrawRect(kBoxX, kBoxY, kBoxW, kBoxH);
    g->m_color = kWhite;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, kBoxX + 2, kBoxY + 2);
    CFont* f = Font(3);
    const StateRow& row = kStates[m_state];
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, kTitleStateText, kBoxX + 24, kBoxY + 22, 20);
        char* text = StringInGame::GetText(row.content);
        f->InitPage(text, kPageW);
        f->DrawPage(g, text, kMiddle, 140, 17, 3);
    }
    switch (m_state) {
    case EDITOR_DB_UPDATE_DOWNLOADING:
        DrawProgressBar(g);
        break;
    case EDITOR_DB_UPDATE_DONE:
        DrawProgressBar(g);
        // DrawProgressBar leaves the bar colour set, so white is restored before the button is
        // drawn.
        g->m_color = kWhite;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == 0 ? 9 : 8, 201, 215);
        if (f)
            f->DrawString(g, kConfirmText, 201 + 67, 215 + 29, 3);
        break;
    case EDITOR_DB_UPDATE_FAILED:
        g->m_color = kWhite;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == 0 ? 9 : 8, 201, 185);
        if (f)
            f->DrawString(g, kConfirmText, 201 + 67, 185 + 29, 3);
        break;
    }
}
