/*
 * Runs one name entry for three renames, with m_nFlow choosing between a player, a team and a
 * team's abbreviation. OnEnter puts the stored name into a new edit box, which the on-screen
 * keyboard, OnHardwareKey and OnRename then change. RefreshName, run while drawing and again on
 * confirming, copies the box into m_szName with its capitals corrected, and that copy is what gets
 * drawn, checked and stored. GoNext either renames and saves through CTournament or opens the
 * notice for a bad name. While the keyboard is up, presses arrive as key ids and both navigation
 * buttons are hidden.
 */
#include "src/game/menus/editor/TransferRenPlayerMenu.h"

#include <cstring>

#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

// These three are static, so the keyboard's state is shared between instances and outlives a
// visit; OnEnter therefore resets it to hidden, lower case and letters.
bool CTransferRenPlayerMenu::m_isShowVirtualKeyboard = false;
bool CTransferRenPlayerMenu::m_isUpperCase = false;
bool CTransferRenPlayerMenu::m_isSym = false;

namespace {

enum { kTitlePlayer = 1671, kTitleTeam = 1672, kTitleAbbr = 1673 };
enum { kHintPlayer = 1620, kHintTeam = 1669, kHintAbbr = 1670, kResetLabel = 1674 };
enum : unsigned { kBorder = 0xFF533D85, kShade = 0x80000000 };
enum { kBoxX = 94, kBoxY = 90, kBoxW = 230, kBoxH = 40 };
// The rectangle of the entry's touch list whose button opens the reset
// question.
enum { kResetRect = 4 };

// A character's position is its key's offset in the row. The letter and symbol strings of a row
// must keep equal lengths (10, 9 and 7), because KeyChar checks the offset against the row and not
// against the string.
const char kLetterRow1[] = "qwertyuiop";
const char kLetterRow2[] = "asdfghjkl";
const char kLetterRow3[] = "zxcvbnm";
const char kSymbolRow1[] = "1234567890";
const char kSymbolRow2[] = "-/:;()$&@";
const char kSymbolRow3[] = ".,?!'[]";
// Frames of the symbol keys in the keyboard sheet (slot 18).
const int kSymbolFrames2[9] = {104, 150, 162, 160, 158, 156, 166, 164, 152};
// The order follows kSymbolRow3: '?' has offset 2 there and takes frame 168 here. Changing one
// without the other would make a key type something other than it shows.
const int kSymbolFrames3[7] = {148, 172, 168, 170, 154, 116, 118};

// Narrower than what the keyboard can type: a key such as '@' is accepted into the box, but the
// name then fails when the player confirms. Accented letters fail too.
bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == ' ';
}


// Where a key is drawn, which sheet and frame it uses in a layout; false for
// ids without a key in that layout.
struct KeyPlace {
    int x, y;
    MENU_ASPRITE slot;
    int frame;
    // False when the frame after this one is not the key's held picture.
    bool pressable;
};

// Frames come in pairs, normal then held, hence the step of 2. For id 14 in the letter layout, i
// is 2, so the key sits at x 165 + 120 = 285, y 318, with frame 94, or 95 while held. The symbol
// layout takes frame 162 from the other sheet at the same place.
bool PlaceOf(int id, bool symbols, bool upper, KeyPlace& k)
{
    k.slot = MENU_SPRITE_INTERFACE;
    k.pressable = true;
    if (id >= 2 && id <= 11) {
        const int i = id - 2;
        k = {135 + 60 * i, 268, MENU_SPRITE_INTERFACE, (symbols ? 130 : 70) + 2 * i, true};
    } else if (id >= 12 && id <= 20) {
        const int i = id - 12;
        k = symbols ? KeyPlace{165 + 60 * i, 318, MENU_SPRITE_VKB, kSymbolFrames2[i], true}
                    : KeyPlace{165 + 60 * i, 318, MENU_SPRITE_INTERFACE, 90 + 2 * i, true};
    } else if (id == 21) {
        k = {195, 368, MENU_SPRITE_INTERFACE, 164, true};
    } else if (id >= 22 && id <= 28) {
        const int i = id - 22;
        k = symbols ? KeyPlace{255 + 60 * i, 368, MENU_SPRITE_VKB, kSymbolFrames3[i], true}
                    : KeyPlace{255 + 60 * i, 368, MENU_SPRITE_INTERFACE, 108 + 2 * i, true};
    } else if (id == 29) {
        k = {125, 423, MENU_SPRITE_INTERFACE, 126, true};
    } else if (id == 30) {
        k = {190, 423, MENU_SPRITE_INTERFACE, 124, true};
    } else if (id == 31) {
        k = {685, 423, MENU_SPRITE_INTERFACE, 128, true};
    } else if (id == 32 && !symbols) {
        // Frames 68 and 69 show the lower and upper case states, so adding the held step to 68
        // would wrongly show upper case. The symbol layout has no such key.
        k = {140, 368, MENU_SPRITE_VKB, upper ? 69 : 68, false};
    } else {
        return false;
    }
    return true;
}

}  // namespace

CTransferRenPlayerMenu::CTransferRenPlayerMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_szName{}, m_nMaxLength(kNameMax), m_nTitleTextId(-1), m_bSwallowClick(false)
{
}

CTransferRenPlayerMenu::~CTransferRenPlayerMenu() = default;

bool CTransferRenPlayerMenu::CheckValidPlayerName(const char* name)
{
    if (!name)
        return false;
    // Looking one character past the limit is enough to tell a name that is too long from one that
    // just fits, without scanning further.
    const size_t n = strnlen(name, kNameMax + 1);
    if (n < 1 || n > (size_t)kNameMax)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!IsNameChar(name[i]))
            return false;
    return true;
}

bool CTransferRenPlayerMenu::CheckValidTeamName(const char* name) { return CheckValidPlayerName(name); }

// Stricter than the other two checks: the length must be exactly kAbbrMax, and only A to Z pass.
// RefreshName has already raised lower case letters by the time GoNext checks.
bool CTransferRenPlayerMenu::CheckValidAbbrName(const char* name)
{
    if (!name || strnlen(name, kAbbrMax + 1) != (size_t)kAbbrMax)
        return false;
    for (int i = 0; i < kAbbrMax; ++i)
        if (name[i] < 'A' || name[i] > 'Z')
            return false;
    return true;
}

// Raises a lower case letter at the start and after a space or full stop, in place: "j. smith"
// becomes "J. Smith". The rest is left alone, so capitals typed inside a word stay.
void CTransferRenPlayerMenu::UppercaseWordInitial(char* text)
{
    if (!text)
        return;
    bool start = true;
    for (char* p = text; *p; ++p) {
        if (start && *p >= 'a' && *p <= 'z')
            *p = (char)(*p - 'a' + 'A');
        start = *p == ' ' || *p == '.';
    }
}

// Returns 0 for an id that types nothing, which PressKey takes as no input.
char CTransferRenPlayerMenu::KeyChar(int id, bool symbols)
{
    if (id >= kKeyRow1 && id < kKeyRow1 + 10)
        return (symbols ? kSymbolRow1 : kLetterRow1)[id - kKeyRow1];
    if (id >= kKeyRow2 && id < kKeyRow2 + 9)
        return (symbols ? kSymbolRow2 : kLetterRow2)[id - kKeyRow2];
    if (id >= kKeyRow3 && id < kKeyRow3 + 7)
        return (symbols ? kSymbolRow3 : kLetterRow3)[id - kKeyRow3];
    if (id == kKeySpace)
        return ' ';
    return 0;
}

// Fills m_szName but not the edit box, so callers must follow with SetValue. Without a store, or
// with a player or team number out of range, name stays null.
void CTransferRenPlayerMenu::LoadStoredName()
{
    m_szName[0] = 0;
    if (!m_pMenuFactory)
        return;
    CTournament* store = CTournament::GetTournament();
    const char* name = nullptr;
    size_t field = DataBaseLayout::kNameLength;
    switch (m_pMenuFactory->m_nFlow) {
    case kFlowPlayer:
        if (store) {
            const int id = store->GetTeamMemberIndex(m_pMenuFactory->m_nPlayerEditTeam,
                                                     m_pMenuFactory->m_nRenamePlayerIndex);
            if (id != NOBODYID && id >= 0 && id < store->GetPlayerCount())
                name = CDataBase::GetPlayerName((unsigned short)id);
        }
        break;
    case kFlowTeam:
        // The cast turns a negative team number into a huge one, so a single comparison rejects
        // both ends of the range.
        if (store && (unsigned)m_pMenuFactory->m_nTeamRenameTeam < (unsigned)DataBaseLayout::kTeamCount)
            name = CDataBase::GetTeamName((unsigned short)m_pMenuFactory->m_nTeamRenameTeam);
        break;
    case kFlowAbbr:
        field = STeamExDatabase::kUserAbbrLength;
        if (store && (unsigned)m_pMenuFactory->m_nAbbrRenameTeam < (unsigned)DataBaseLayout::kTeamCount)
            name = CDataBase::GetTeamAbbrName((unsigned short)m_pMenuFactory->m_nAbbrRenameTeam);
        break;
    default:
        break;
    }
    CopyBoundedText(m_szName, sizeof m_szName, name, field);
}

void CTransferRenPlayerMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_isShowVirtualKeyboard = false;
    m_isUpperCase = false;
    m_isSym = false;
    m_bSwallowClick = false;
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    m_nTitleTextId = flow == kFlowPlayer ? kTitlePlayer : flow == kFlowTeam ? kTitleTeam
                                                        : flow == kFlowAbbr ? kTitleAbbr : -1;
    m_pEditBox = std::make_unique<CCustomEditBox>(kBoxX, kBoxY, kBoxW, kBoxH, true);
    m_pEditBox->m_bPassword = false;
    // Coming back from the news reader keeps what was typed so far.
    if (!m_pMenuFactory || m_pMenuFactory->GetPreviousMenuId() != 110)
        LoadStoredName();
    m_nMaxLength = flow == kFlowAbbr ? kAbbrMax : kNameMax;
    m_pEditBox->SetTextLengthMax(m_nMaxLength);
    CTournament* store = CTournament::GetTournament();
    // For language numbers above 4 the two team entries begin with an empty box, whatever was
    // loaded above. This has to come before SetValue.
    if ((flow == kFlowTeam || flow == kFlowAbbr) && store && store->GetLanguage() > 4)
        m_szName[0] = 0;
    // Ends the text at this flow's limit, since m_szName may hold a longer name; the index is
    // clamped to stay inside the buffer.
    m_szName[m_nMaxLength < kBufferSize ? m_nMaxLength : kBufferSize - 1] = 0;
    m_pEditBox->SetValue(m_szName);
    m_nItemCount = kItemCount;
    m_nCursor = -1;
    m_nScrollTop = 0;
    m_nTouchVariant = kListEntry;
    m_bShowBack = true;
    m_bShowNext = !BoxEmpty();
}

// The box goes away but m_szName remains, which is what lets a return from the news reader refill
// the new box. The lock is released here because Update no longer runs to do it.
void CTransferRenPlayerMenu::OnExit()
{
    m_pEditBox.reset();
    m_isShowVirtualKeyboard = false;
    if (m_pMenuFactory)
        m_pMenuFactory->m_bChangeLocked = false;
}

bool CTransferRenPlayerMenu::BoxEmpty() const { return !m_pEditBox || m_pEditBox->GetValue()[0] == 0; }

void CTransferRenPlayerMenu::Update()
{
    CMainMenu::Update();
    // While the phone's own text input is open no screen change may happen.
    if (m_pMenuFactory)
        m_pMenuFactory->m_bChangeLocked = CCustomControl::s_bIsEditMode;
    // ShowKeyboard has hidden the next button, and refreshing it here with the keyboard up would
    // bring it back.
    if (!m_isShowVirtualKeyboard)
        m_bShowNext = !BoxEmpty();
}

const char* CTransferRenPlayerMenu::GetValue() { return m_pEditBox ? m_pEditBox->GetValue() : ""; }

void CTransferRenPlayerMenu::OnRename(const char* text)
{
    if (!m_pEditBox)
        return;
    char cut[kBufferSize];
    CopyBoundedText(cut, sizeof cut, text ? text : "", (size_t)m_nMaxLength);
    m_pEditBox->SetValue(cut);
    m_pEditBox->SetActive(false);
}

void CTransferRenPlayerMenu::OnHardwareKey(char c, bool erase)
{
    char text[kBufferSize + 1];
    // Stopping at kBufferSize - 2 characters leaves room for one more and the terminator. The
    // result goes to the string form of OnRename, which cuts it to the flow's limit and applies no
    // shift state.
    CopyBoundedText(text, sizeof text - 1, GetValue(), kBufferSize - 2);
    size_t n = std::strlen(text);
    if (erase) {
        if (n > 0)
            text[n - 1] = 0;
    } else if (c >= 32 && c <= 126) {
        text[n++] = c;
        text[n] = 0;
    } else {
        return;
    }
    OnRename(text);
}

void CTransferRenPlayerMenu::OnRename(char c)
{
    if (!m_pEditBox)
        return;
    m_pEditBox->AppendChar(KeyboardCase(c, m_isUpperCase, m_isSym), (size_t)m_nMaxLength);
    m_pEditBox->SetActive(false);
}

void CTransferRenPlayerMenu::OnRenameBackspace()
{
    if (!m_pEditBox)
        return;
    m_pEditBox->EraseLast(kBufferSize - 1);
    m_pEditBox->SetActive(false);
}

// Text over the limit is cut in the box as well, before the capitals are corrected. The box thus
// keeps the typed case: "john smith" stays there while m_szName becomes "John Smith". An
// abbreviation is raised as a whole.
void CTransferRenPlayerMenu::RefreshName()
{
    if (!m_pEditBox)
        return;
    const char* value = m_pEditBox->GetValue();
    const size_t n = strnlen(value, kBufferSize);
    CopyBoundedText(m_szName, sizeof m_szName, value, (size_t)m_nMaxLength);
    if (n > (size_t)m_nMaxLength)
        m_pEditBox->SetValue(m_szName);
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    if (flow == kFlowPlayer || flow == kFlowTeam) {
        UppercaseWordInitial(m_szName);
    } else if (flow == kFlowAbbr) {
        for (char* p = m_szName; *p; ++p)
            if (*p >= 'a' && *p <= 'z')
                *p = (char)(*p - 'a' + 'A');
    }
}

// Judges m_szName and not the box, so RefreshName must run first.
bool CTransferRenPlayerMenu::IsNameValid() const
{
    switch (m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0) {
    case kFlowPlayer: return CheckValidPlayerName(m_szName);
    case kFlowTeam: return CheckValidTeamName(m_szName);
    case kFlowAbbr: return CheckValidAbbrName(m_szName);
    default: return false;
    }
}

// Swaps the touch list along with the picture, since the same press means a key in one list and a
// menu item in the other. Opening starts with letters but keeps the shift state from earlier in
// the visit.
void CTransferRenPlayerMenu::ShowKeyboard(bool show)
{
    m_isShowVirtualKeyboard = show;
    if (show) {
        m_isSym = false;
        m_nTouchVariant = kListLetters;
        m_bShowBack = false;
        m_bShowNext = false;
        if (m_pEditBox)
            m_pEditBox->SetActive(true);
    } else {
        m_nTouchVariant = kListEntry;
        m_bShowBack = true;
        m_bShowNext = !BoxEmpty();
        m_nCursor = -1;
    }
}

// Skips one click effect after a press that OnItemMoveDown has already carried out, then clears
// the flag so the next one plays.
void CTransferRenPlayerMenu::StartClickEffect()
{
    if (m_bSwallowClick) {
        m_bSwallowClick = false;
        return;
    }
    CMainMenu::StartClickEffect();
}

void CTransferRenPlayerMenu::OnItemMoveUp()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kResetScreen);
}

// Acts on the press itself. With the keyboard up it returns before the base class can treat the
// key as a menu item. Otherwise the keyboard item opens the keyboard, and another cursor value
// drops the edits and restores the stored name.
void CTransferRenPlayerMenu::OnItemMoveDown()
{
    if (m_isShowVirtualKeyboard) {
        // The touch handling left the key's id minus one in the cursor.
        PressKey(m_nCursor + 1);
        m_nCursor = -1;
        m_bSwallowClick = true;
        return;
    }
    CMainMenu::OnItemMoveDown();
    m_bShowBack = true;
    // Set before ShowKeyboard, which hides both buttons again when the keyboard opens.
    m_bShowNext = !BoxEmpty();
    if (m_nCursor == kItemKeyboard) {
        ShowKeyboard(true);
    } else {
        LoadStoredName();
        if (m_pEditBox) {
            m_pEditBox->SetValue(m_szName);
            m_pEditBox->SetActive(false);
        }
    }
    // Both items act on the press: the next press of either acts again.
    m_nCursor = -1;
    m_bSwallowClick = true;
}

void CTransferRenPlayerMenu::PressKey(int id)
{
    switch (id) {
    case kKeyHide:
    case kKeyHideToo:
        ShowKeyboard(false);
        break;
    case kKeySwitch:
        m_isSym = !m_isSym;
        m_nTouchVariant = m_isSym ? kListSymbols : kListLetters;
        break;
    case kKeyDelete:
        OnRenameBackspace();
        break;
    case kKeyShift:
        // Shift is ignored among the symbols, where PlaceOf gives it no key, so the letter case
        // survives a trip to that layout.
        if (!m_isSym)
            m_isUpperCase = !m_isUpperCase;
        break;
    default:
        if (char c = KeyChar(id, m_isSym))
            OnRename(c);
        break;
    }
}

void CTransferRenPlayerMenu::GoNext()
{
    if (CCustomControl::s_bIsEditMode || m_isShowVirtualKeyboard || !m_pMenuFactory)
        return;
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    // Brings m_szName up to date with edits made since the last draw, before it is checked and
    // stored.
    RefreshName();
    CTournament* store = CTournament::GetTournament();
    const int flow = m_pMenuFactory->m_nFlow;
    if (flow != kFlowPlayer && flow != kFlowTeam && flow != kFlowAbbr)
        return;
    // A missing store takes the same way out as a bad name, so the rename calls below can use the
    // pointer unchecked.
    if (!IsNameValid() || !store) {
        m_pMenuFactory->ChangeMenu(kIllegalPopup);
        return;
    }
    if (flow == kFlowPlayer) {
        store->RenamePlayer(m_pMenuFactory->m_nPlayerEditTeam, m_pMenuFactory->m_nRenamePlayerIndex, m_szName);
        store->Save();
        // The flow moves to its done value before the screen changes, so the list can tell a
        // finished rename from a cancelled one; GoBack leaves the flow as it was.
        m_pMenuFactory->m_nFlow = kFlowPlayerDone;
        m_pMenuFactory->ChangeMenu(kPlayerList);
    } else if (flow == kFlowTeam) {
        store->RenameTeam(m_pMenuFactory->m_nTeamRenameTeam, m_szName);
        store->Save();
        m_pMenuFactory->m_nFlow = kFlowTeamDone;
        m_pMenuFactory->ChangeMenu(kTeamPicker);
    } else {
        store->RenameTeamAbbr(m_pMenuFactory->m_nAbbrRenameTeam, m_szName);
        store->Save();
        m_pMenuFactory->m_nFlow = kFlowAbbrDone;
        m_pMenuFactory->ChangeMenu(kTeamPicker);
    }
}

void CTransferRenPlayerMenu::GoBack()
{
    if (CCustomControl::s_bIsEditMode || !m_pMenuFactory)
        return;
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    const int flow = m_pMenuFactory->m_nFlow;
    if (flow == kFlowPlayer)
        m_pMenuFactory->ChangeMenu(kPlayerList);
    else if (flow == kFlowTeam || flow == kFlowAbbr)
        m_pMenuFactory->ChangeMenu(kTeamPicker);
}

void CTransferRenPlayerMenu::DrawTitle(CGraphics* g)
{
    if (m_nTitleTextId >= 0)
        CMenu::DrawTitle(g, m_nTitleTextId);
}

void CTransferRenPlayerMenu::DrawRSSFeed(CGraphics* g)
{
    if (!m_isShowVirtualKeyboard)
        CMainMenu::DrawRSSFeed(g);
}

void CTransferRenPlayerMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kBorder;
    g->DrawRect(110, 60, 640, 360);
    g->m_color = kShade;
    g->FillRect(111, 61, 639, 359);
    RefreshName();
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 61, 176, 115);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(5);
        f->DrawString(g, m_szName, 432, 135, 3);
        f->SetFontColor(0);
        const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
        CTournament* store = CTournament::GetTournament();
        const int language = store ? store->GetLanguage() : 0;
        if (flow == kFlowTeam || flow == kFlowAbbr) {
            char* text = StringInGame::GetText(flow == kFlowTeam ? kHintTeam : kHintAbbr);
            f->InitPage(text, 514);
            f->DrawPage(g, text, 175, flow == kFlowTeam ? 185 : 195, 20, 5);
        } else if (flow == kFlowPlayer) {
            char* text = StringInGame::GetText(kHintPlayer);
            f->InitPage(text, 350);
            f->DrawPage(g, text, language == 2 ? 435 : 432, 210, 17, 3);
        }
    }
    // Bit 4 means the reset button only in the entry's own touch list. With the keyboard up the
    // same bit belongs to key id 5, the fourth key of the top row, and the button must not light
    // up with it.
    const bool held = (m_uiHeldMask >> kResetRect & 1) && !m_isShowVirtualKeyboard;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, held ? 9 : 8, 560, 350);
    if (f) {
        f->SetFontColor(0);
        // The label wraps onto a second line when it is wider than its
        // 138-pixel button (the longer languages).
        char* label = StringInGame::GetText(kResetLabel);
        f->InitPage(label, 128);
        f->DrawPage(g, label, 626, 375, 3, 0);
    }
    if (!m_isShowVirtualKeyboard) {
        m_bShowBack = true;
    } else {
        m_bShowBack = false;
        m_bShowNext = false;
        DrawKeyboard(g);
    }
}

void CTransferRenPlayerMenu::DrawKeyboard(CGraphics* g) { DrawVirtualKeyboard(m_pMenuFactory, g, m_uiHeldMask); }

// Needs just its arguments and the static layout flags, not an edit box. Ids for which PlaceOf
// finds no key are skipped.
void CTransferRenPlayerMenu::DrawVirtualKeyboard(CMenuFactory* factory, CGraphics* g, uint32_t heldMask)
{
    if (!g)
        return;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(factory, MENU_SPRITE_INTERFACE, g, 69, 94, 258);
    for (int id = kKeyRow1; id <= kKeyShift; ++id) {
        KeyPlace k;
        if (!PlaceOf(id, m_isSym, m_isUpperCase, k))
            continue;
        // Held bits count from 0 while key ids are one higher, the same offset OnItemMoveDown adds
        // to the cursor: id 14 is bit 13.
        const bool held = k.pressable && (heldMask >> (id - 1) & 1);
        FrontDraw::Frame(factory, k.slot, g, k.frame + (held ? 1 : 0), k.x, k.y);
    }
}
