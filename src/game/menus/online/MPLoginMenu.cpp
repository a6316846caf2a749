/*
 * Takes a user name and a password, logs in through the online manager and opens the league
 * ranking. Taps and hardware keys edit the selected box, and GoNext starts the request. Update
 * then carries m_nSubState from waiting for the configuration to waiting for the login and on to
 * the ranking, or to an error. DrawItems picks its picture by the same state and also sets the
 * buttons and the touch list, so state changes made elsewhere have to agree with it. The keyboard
 * flags are static members of CTransferRenPlayerMenu, not of this screen.
 */
#include "src/game/menus/online/MPLoginMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Online/OnlineManager.h"
#include "src/game/Game.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

namespace {

// The keyboard's flags are the ones every text entry of the menus shares.
using Keys = CTransferRenPlayerMenu;

enum : unsigned { kBorder = 0xFF533D85, kFieldFill = 0xFF2A1F48 };
// The boxes as the service's text entries place them, and where they are
// drawn: label, frame and value.
enum { kUserBoxX = 95, kUserBoxY = 80, kPasswordBoxX = 95, kPasswordBoxY = 130, kBoxW = 290, kBoxH = 40 };
enum { kLabelX = 172, kUserLabelY = 100, kPasswordLabelY = 180, kFrameW = 510, kFrameH = 40 };
enum { kUserFrameY = 126, kPasswordFrameY = 206, kValueX = 192, kUserValueY = 136, kPasswordValueY = 226 };


// A missing box counts as empty, so the checks below also hold before OnEnter and after OnExit.
bool Empty(const CCustomEditBox* box) { return !box || box->m_szValue[0] == 0; }

}  // namespace

CMPLoginMenu::CMPLoginMenu(CMenuFactory* factory)
    : CMenu(factory), m_nSelectedBox(BOX_USER), m_nSubState(SUB_INPUT)
{
}

CMPLoginMenu::~CMPLoginMenu() = default;

void CMPLoginMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = -1;
    m_nItemCount = kItemCount;
    m_nTouchVariant = kListEntry;
    // The flags are shared with other text entries and may still be set from there, so they are
    // cleared on each entry.
    Keys::m_isShowVirtualKeyboard = false;
    Keys::m_isUpperCase = false;
    Keys::m_isSym = false;
    // Both boxes are built anew on each entry, so a password typed earlier is gone.
    m_pUserBox = std::make_unique<CCustomEditBox>(kUserBoxX, kUserBoxY, kBoxW, kBoxH, true);
    m_pUserBox->SetTextLengthMax(kLengthMax);
    m_pPasswordBox = std::make_unique<CCustomEditBox>(kPasswordBoxX, kPasswordBoxY, kBoxW, kBoxH, true);
    m_pPasswordBox->SetTextLengthMax(kLengthMax);
    m_pPasswordBox->m_bPassword = true;
    m_nSubState = SUB_INPUT;
    // Asks for the server configuration as well.
    COnlineManager::Create();
    // The user box has to be selected before the stored name is filled in, because OnRenameUpdate
    // writes to whichever box is selected.
    m_nSelectedBox = BOX_USER;
    if (CTournament* store = CTournament::GetTournament())
        OnRenameUpdate(store->GetBMUserName());
    m_pUserBox->SetActive(true);
}

void CMPLoginMenu::OnExit()
{
    // The online manager stays for the league screens.
    m_pUserBox.reset();
    m_pPasswordBox.reset();
    Keys::m_isShowVirtualKeyboard = false;
}

// Any selection other than BOX_PASSWORD means the user box. The result is null while the boxes do
// not exist.
CCustomEditBox* CMPLoginMenu::Selected() const
{
    return m_nSelectedBox == BOX_PASSWORD ? m_pPasswordBox.get() : m_pUserBox.get();
}

void CMPLoginMenu::SetBoxesInactive()
{
    if (m_pUserBox)
        m_pUserBox->SetActive(false);
    if (m_pPasswordBox)
        m_pPasswordBox->SetActive(false);
}

void CMPLoginMenu::ShowError()
{
    // The state is set before the keyboard is closed: ShowKeyboard(false) brings both buttons back
    // in the input states and would undo the hidden next button.
    m_nSubState = SUB_ERROR;
    m_bShowNext = false;
    m_bShowBack = true;
    ShowKeyboard(false);
}

// Runs the online manager first, so the states below see this frame's results. Each call handles
// one state at most, and a state still waiting for a busy stage is simply looked at again in the
// next call.
void CMPLoginMenu::Update()
{
    CMenu::Update();
    COnlineManager::Update();
    switch (m_nSubState) {
    case SUB_LOGIN_REQUESTED: {
        // The login stage is added only once the configuration stage has finished its work.
        if (COnlineManager::IsBusy(ONLINE_STAGE_CONFIG))
            break;
        COnlineManager::Add(ONLINE_STAGE_LOGIN);
        auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
        // Checked again although GoNext did so, because Tap still lets the boxes be edited while
        // the configuration is awaited.
        if (!login || Empty(m_pUserBox.get()) || Empty(m_pPasswordBox.get())) {
            ShowError();
            break;
        }
        login->Login(m_pUserBox->GetValue(), m_pPasswordBox->GetValue());
        m_nSubState = SUB_WAITING;
        break;
    }
    case SUB_WAITING: {
        if (COnlineManager::IsBusy(ONLINE_STAGE_LOGIN))
            break;
        auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
        // A stage that is neither busy, failed nor logged in keeps the screen waiting.
        if (!login || login->GetState() == COnlineStage::STATE_FAILED) {
            ShowError();
            // A tap made while waiting does not act on the error.
            m_nPendingAction = kPendingNone;
            EndClickEffect();
        } else if (login->IsLogin()) {
            m_nSubState = SUB_LOGGED_IN;
        }
        break;
    }
    case SUB_LOGGED_IN: {
        // The user name is kept before the ranking opens.
        if (CTournament* store = CTournament::GetTournament()) {
            store->SetBMUserName(m_pUserBox ? m_pUserBox->GetValue() : "");
            store->SaveSetting();
        }
        // The league stage has to exist and know the user's id before the ranking screen opens, so
        // both are done ahead of ChangeMenu.
        COnlineManager::Add(ONLINE_STAGE_KXLEAGUE);
        auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN));
        auto* league = static_cast<COnlineStageKXLeague*>(COnlineManager::GetStage(ONLINE_STAGE_KXLEAGUE));
        if (login && league)
            league->SetUID(login->GetUID());
        // Leaving this state first makes the block run once per login, even when there is no menu
        // factory to change the screen.
        m_nSubState = SUB_INPUT;
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kLeagueRanking);
        break;
    }
    default:
        break;
    }
}

void CMPLoginMenu::GoNext()
{
    // This comes before the state check, so with an empty box next leads to the error in any
    // state.
    if (Empty(m_pUserBox.get()) || Empty(m_pPasswordBox.get())) {
        ShowError();
        return;
    }
    // A further press while a login is under way does not start a second one.
    if (m_nSubState != SUB_INPUT)
        return;
    m_bShowNext = false;
    m_nSubState = SUB_LOGIN_REQUESTED;
    SetBoxesInactive();
}

void CMPLoginMenu::GoBack()
{
    if (!m_bShowBack || !m_pMenuFactory)
        return;
    m_pMenuFactory->ChangeMenu(kLeagueHub);
}

// Works the reason out afresh from the present state, the first match winning. With a
// configuration stage and both boxes empty it names the missing user, and the login's own error
// code counts only when both are filled.
int CMPLoginMenu::ErrorTextId() const
{
    if (!COnlineManager::GetStage(ONLINE_STAGE_CONFIG))
        return kNoServiceText;
    if (Empty(m_pUserBox.get()))
        return kNoUserText;
    if (Empty(m_pPasswordBox.get()))
        return kNoPasswordText;
    const COnlineStage* login = COnlineManager::GetStage(ONLINE_STAGE_LOGIN);
    if (login && login->GetErrorCode() == kRefusedCode)
        return kRefusedText;
    return kFailedText;
}

// --- Text entry ------------------------------------------------------------------------

const char* CMPLoginMenu::GetValue()
{
    CCustomEditBox* box = Selected();
    return box ? box->GetValue() : "";
}

// Replaces the whole text of the selected box, cut to kLengthMax characters; null clears it. The
// box stays active, unlike after OnRename.
void CMPLoginMenu::OnRenameUpdate(const char* text)
{
    CCustomEditBox* box = Selected();
    if (!box)
        return;
    char cut[kLengthMax + 1];
    CopyBoundedText(cut, sizeof cut, text ? text : "", kLengthMax);
    box->SetValue(cut);
}

void CMPLoginMenu::OnRename(const char* text)
{
    OnRenameUpdate(text);
    if (CCustomEditBox* box = Selected())
        box->SetActive(false);
}

void CMPLoginMenu::OnHardwareKey(char c)
{
    // Accepts the codes 32 to 125 except '|'. Codes above 127 fail as well, whether char is signed
    // or not.
    if (c < 32 || c > 125 || c == '|')
        return;
    char text[kLengthMax + 2];
    // The copy leaves one byte free for the new character. As n is below kLengthMax here, the
    // terminator lands at kLengthMax at the latest.
    CopyBoundedText(text, sizeof text - 1, GetValue(), kLengthMax);
    const size_t n = std::strlen(text);
    if (n >= (size_t)kLengthMax)
        return;
    text[n] = c;
    text[n + 1] = 0;
    OnRename(text);
}

void CMPLoginMenu::OnRename(char c)
{
    CCustomEditBox* box = Selected();
    if (!box)
        return;
    // The key's character is put into the current case before it is added, with kLengthMax as the
    // limit for the text.
    box->AppendChar(KeyboardCase(c, Keys::m_isUpperCase, Keys::m_isSym), kLengthMax);
    box->SetActive(false);
}

void CMPLoginMenu::OnRenameBackspace()
{
    CCustomEditBox* box = Selected();
    if (!box)
        return;
    box->EraseLast();
    box->SetActive(false);
}

// Covers rows of ten, nine and seven keys and the space key. The result 0 means a key without a
// character, which Tap ignores and DrawKeyboard labels by its function.
char CMPLoginMenu::KeyChar(int item, bool symbols)
{
    // The editor's keyboard numbers its keys one higher.
    if ((item >= kKeyRow1 && item < kKeyRow1 + 10) || (item >= kKeyRow2 && item < kKeyRow2 + 9) ||
        (item >= kKeyRow3 && item < kKeyRow3 + 7) || item == kKeySpace)
        return CTransferRenPlayerMenu::KeyChar(item + 1, symbols);
    return 0;
}

// Opening always starts with the letters but keeps the upper-case flag. Closing brings the buttons
// back only in the input states, so an error or a wait keeps its own.
void CMPLoginMenu::ShowKeyboard(bool show)
{
    Keys::m_isShowVirtualKeyboard = show;
    if (show) {
        Keys::m_isSym = false;
        m_nTouchVariant = kListLetters;
        m_bShowBack = false;
        m_bShowNext = false;
    } else {
        m_nTouchVariant = kListEntry;
        if (m_nSubState == SUB_INPUT || m_nSubState == SUB_LOGIN_REQUESTED) {
            m_bShowBack = true;
            m_bShowNext = true;
        }
    }
}

void CMPLoginMenu::OnItemMoveDown()
{
    // The touch handling left the tapped number minus one in the cursor.
    const int item = m_nCursor + 1;
    // A cursor of 4 stands for item 5. It is cleared before Tap so that no item stays selected.
    m_nCursor = -1;
    Tap(item);
}

void CMPLoginMenu::Tap(int item)
{
    if (m_nSubState == SUB_WAITING || m_nSubState == SUB_ERROR) {
        SetBoxesInactive();
        return;
    }
    // With the keyboard closed, the item numbers name the two boxes; with it open they name keys.
    // The tap that picks a box therefore only opens the keyboard and types nothing.
    if (!Keys::m_isShowVirtualKeyboard) {
        if (item != BOX_USER && item != BOX_PASSWORD)
            return;
        m_nSelectedBox = item;
        SetBoxesInactive();
        if (CCustomEditBox* box = Selected())
            box->SetActive(true);
        ShowKeyboard(true);
        return;
    }
    // The keys of the user name are logged for tracing; those of the
    // password are not.
    if (m_nSelectedBox == BOX_USER)
        std::printf("Select %d\n", item);
    switch (item) {
    case kKeyHide:
    case kKeyHideToo:
        ShowKeyboard(false);
        break;
    case kKeySwitch:
        Keys::m_isSym = !Keys::m_isSym;
        // The touch list changes together with the flag, because it supplies both the areas that
        // react and the plates DrawKeyboard paints.
        m_nTouchVariant = Keys::m_isSym ? kListSymbols : kListLetters;
        break;
    case kKeyBackspace:
        OnRenameBackspace();
        break;
    case kKeyCase:
        Keys::m_isUpperCase = !Keys::m_isUpperCase;
        break;
    default:
        if (char c = KeyChar(item, Keys::m_isSym))
            OnRename(c);
        break;
    }
}

// --- Drawing ---------------------------------------------------------------------------

void CMPLoginMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

// Left out while the keyboard, the waiting box or an error is shown.
void CMPLoginMenu::DrawRSSFeed(CGraphics* g)
{
    if (!Keys::m_isShowVirtualKeyboard && (m_nSubState == SUB_INPUT || m_nSubState == SUB_LOGIN_REQUESTED))
        CMenu::DrawRSSFeed(g);
}

void CMPLoginMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // The logged-in state lasts until the next Update; drawing the waiting box for it too keeps
    // the form from showing in between.
    if (m_nSubState == SUB_WAITING || m_nSubState == SUB_LOGGED_IN) {
        m_nWaitTextId = kWaitText;
        DrawWaiting(g, true);
        return;
    }
    if (m_nSubState == SUB_ERROR) {
        m_nWaitTextId = ErrorTextId();
        m_bShowBack = true;
        m_bShowNext = false;
        m_nTouchVariant = kListEntry;
        DrawWaiting(g, false);
        return;
    }
    g->m_color = kBorder;
    g->FillRect(130, 65, 604, 365);
    struct Field {
        int label, labelY, frameY, valueY;
        CCustomEditBox* box;
        bool selected;
    };
    const Field fields[2] = {
        {kUserLabel, kUserLabelY, kUserFrameY, kUserValueY, m_pUserBox.get(), m_nSelectedBox == BOX_USER},
        {kPasswordLabel, kPasswordLabelY, kPasswordFrameY, kPasswordValueY, m_pPasswordBox.get(),
         m_nSelectedBox == BOX_PASSWORD},
    };
    CFont* f = Font(3);
    for (const Field& field : fields) {
        g->m_color = kFieldFill;
        g->FillRect(kLabelX, field.frameY, kFrameW, kFrameH);
        // The frame lights up only while the keyboard is open, although a box is selected at all
        // times.
        g->m_color = field.selected && Keys::m_isShowVirtualKeyboard ? 0xFFFFD040 : 0xFFE0E0E8;
        g->DrawRect(kLabelX, field.frameY, kFrameW, kFrameH);
        g->m_color = 0xFFFFFFFF;
        if (!f)
            continue;
        f->SetFontColor(0);
        f->DrawString(g, field.label, kLabelX, field.labelY, 0);
        if (field.box) {
            // The shown text: at most the box's maximum, the password masked.
            char shown[CCustomEditBox::kValueMax + 2];
            CopyBoundedText(shown, sizeof shown, field.box->GetText(), sizeof shown - 1);
            f->DrawString(g, shown, kValueX, field.valueY, 0);
        }
    }
    if (Keys::m_isShowVirtualKeyboard) {
        // Repeated in each frame, so the buttons follow the keyboard flag whichever way it was
        // changed.
        m_bShowBack = false;
        m_bShowNext = false;
        DrawKeyboard(g);
    } else {
        m_bShowBack = true;
        m_bShowNext = true;
        m_nTouchVariant = kListEntry;
    }
}

void CMPLoginMenu::DrawKeyboard(CGraphics* g)
{
    // The keys as plates with their characters; a held key lit.
    g->m_color = 0xE0202040;
    g->FillRect(94, 258, 666, 220);
    CFont* f = Font(3);
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    int count = list ? list->count : 0;
    // A count outside the list's capacity is treated as none, leaving just the backdrop rather
    // than reading past rects.
    if (count < 0 || count > stMenuTouchList::kMaxRects)
        count = 0;
    for (int i = 0; i < count; ++i) {
        const stMenuTouchRect& r = list->rects[i];
        const int k = r.value;
        // The area above the keys closes the keyboard and has no plate; the
        // case key shows only with the letters.
        if (k == kKeyHide || (k == kKeyCase && Keys::m_isSym))
            continue;
        // Bit i of the mask belongs to entry i of the list, not to the key's value. The mask is
        // used for 32 entries only, as a shift by 32 or more would be undefined.
        const bool held = i < 32 && (m_uiHeldMask >> i & 1);
        g->m_color = held ? 0xFFFFD040 : kBorder;
        g->FillRect(r.x, r.y, r.width, r.height);
        g->m_color = 0xFFE0E0E8;
        g->DrawRect(r.x, r.y, r.width, r.height);
        if (!f)
            continue;
        char label[8] = {};
        if (char c = KeyChar(k, Keys::m_isSym)) {
            // The space key keeps its plate but gets no label.
            if (c == ' ')
                continue;
            // Shows the letter in the case of the shift flag: 'g' becomes 'G'. Symbols and digits
            // stay as they are.
            label[0] = (Keys::m_isUpperCase && !Keys::m_isSym && c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
        } else if (k == kKeyBackspace) {
            std::snprintf(label, sizeof label, "DEL");
        } else if (k == kKeySwitch) {
            std::snprintf(label, sizeof label, "%s", Keys::m_isSym ? "abc" : "123");
        } else if (k == kKeyCase) {
            std::snprintf(label, sizeof label, "%s", Keys::m_isUpperCase ? "ABC" : "abc");
        } else if (k == kKeyHideToo) {
            std::snprintf(label, sizeof label, "OK");
        }
        g->m_color = 0xFFFFFFFF;
        f->SetFontColor(0);
        f->DrawString(g, label, r.x + r.width / 2, r.y + r.height / 2, 3);
    }
}
