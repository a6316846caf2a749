/*
 * The text being typed lives in the edit box, and the upper-cased copy in m_szName is derived from
 * it for drawing, checking and registration. A tap arrives in OnItemMoveDown and goes to PressKey,
 * which opens or closes the keyboard, switches its flags or passes a character on to OnRename. The
 * flag that says whether the keyboard is up decides what a tapped number means, which touch list
 * is active and whether next and back respond. GoNext refreshes the copy from the box before
 * checking it, so the name that is checked is the one that gets registered.
 */
#include "src/game/menus/hero/BecomeLegendRegisterMenu.h"

#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/CustomEditBox.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/editor/TransferRenPlayerMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/StringInGame.h"

namespace {

const int kTitle = 1500, kDefaultName = 1627, kHint1 = 1628, kHint2 = 1629, kClearLabel = 1674;
const int kBoxX = 94, kBoxY = 90, kBoxW = 230, kBoxH = 40;
enum : unsigned { kBorder = 0xFF533D85, kShade = 0x80000000 };

// The keyboard's flags are shared with the editor's name entry.
using Keys = CTransferRenPlayerMenu;


// Plain ASCII ranges, so accented letters and other bytes above 0x7F fail in any locale.
bool IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == ' ';
}

}  // namespace

CBecomeLegendRegisterMenu::CBecomeLegendRegisterMenu(CMenuFactory* factory) : CMainMenu(factory), m_szName{} {}

CBecomeLegendRegisterMenu::~CBecomeLegendRegisterMenu() = default;

void CBecomeLegendRegisterMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = true;
    // -1 is the resting value; OnItemMoveDown puts it back after each tap.
    m_nCursor = -1;
    m_nScrollTop = 0;
    m_nItemCount = 2;
    m_nTouchVariant = kListEntry;
    // These flags are static and outlive a screen, so a state left behind by the editor is cleared
    // before the first frame.
    Keys::m_isShowVirtualKeyboard = false;
    Keys::m_isUpperCase = false;
    Keys::m_isSym = false;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    m_szName[0] = 0;
    // A language index above 4 starts with an empty box, and Update then hides next until
    // something is entered.
    if (lang <= 4)
        CopyBoundedText(m_szName, sizeof m_szName, StringInGame::GetText(kDefaultName), NAME_LENGTH_MAX);
    m_pEditBox = std::make_unique<CCustomEditBox>(kBoxX, kBoxY, kBoxW, kBoxH, true);
    m_pEditBox->m_bPassword = false;
    m_pEditBox->SetTextLengthMax(NAME_LENGTH_MAX);
    // From here on the box owns the text; m_szName is recomputed from it.
    m_pEditBox->SetValue(m_szName);
}

void CBecomeLegendRegisterMenu::OnExit()
{
    m_pEditBox.reset();
    // The flag is shared, so leaving it set would carry an open keyboard over to the next screen
    // that reads it.
    Keys::m_isShowVirtualKeyboard = false;
}

// A missing box counts as empty, which also blocks GoNext before OnEnter and after OnExit.
bool CBecomeLegendRegisterMenu::BoxEmpty() const { return !m_pEditBox || m_pEditBox->GetValue()[0] == 0; }

void CBecomeLegendRegisterMenu::Update()
{
    CMainMenu::Update();
    // Worked out again at each update, so the methods that edit the box need not touch the button.
    m_bShowNext = !BoxEmpty() && !Keys::m_isShowVirtualKeyboard;
}

const char* CBecomeLegendRegisterMenu::GetValue() { return m_pEditBox ? m_pEditBox->GetValue() : ""; }

// Null is taken as an empty text and clears the box.
void CBecomeLegendRegisterMenu::OnRename(const char* text)
{
    if (!m_pEditBox)
        return;
    char cut[kBufferSize];
    CopyBoundedText(cut, sizeof cut, text ? text : "", NAME_LENGTH_MAX);
    m_pEditBox->SetValue(cut);
    m_pEditBox->SetActive(false);
}

void CBecomeLegendRegisterMenu::OnRename(char c)
{
    if (!m_pEditBox)
        return;
    m_pEditBox->AppendChar(KeyboardCase(c, Keys::m_isUpperCase, Keys::m_isSym), NAME_LENGTH_MAX);
    m_pEditBox->SetActive(false);
}

void CBecomeLegendRegisterMenu::OnRenameBackspace()
{
    if (!m_pEditBox)
        return;
    m_pEditBox->EraseLast(kBufferSize - 1);
    m_pEditBox->SetActive(false);
}

// Builds the whole new text in a local buffer and hands it to OnRename, which applies the length
// limit. With 12 characters in the box a thirteenth is appended here and cut off again there, so
// the name stays as it was.
void CBecomeLegendRegisterMenu::OnHardwareKey(char c, bool erase)
{
    char text[kBufferSize + 1];
    // The copy stops two short of kBufferSize, which leaves room for one more character and the
    // terminator.
    CopyBoundedText(text, sizeof text - 1, GetValue(), kBufferSize - 2);
    size_t n = std::strlen(text);
    if (erase) {
        if (n == 0)
            return;
        text[n - 1] = 0;
    } else if (c >= 0x20 && c <= 0x7E) {
        // This range is wider than IsNameChar: a '!' gets into the box and is refused only when
        // GoNext checks the name.
        text[n++] = c;
        text[n] = 0;
    } else {
        return;
    }
    OnRename(text);
}

// The capitals go into m_szName only. The box keeps the raw text, so typing and erasing work on
// what was entered.
void CBecomeLegendRegisterMenu::RefreshName()
{
    CopyBoundedText(m_szName, sizeof m_szName, GetValue(), NAME_LENGTH_MAX);
    CTransferRenPlayerMenu::UppercaseWordInitial(m_szName);
}

// Judges m_szName and not the box, so RefreshName has to run first.
bool CBecomeLegendRegisterMenu::CheckValidRegisterName() const
{
    // The limit of 13 is enough to tell a name that is too long from one of exactly 12, without
    // reading further.
    const size_t n = strnlen(m_szName, NAME_LENGTH_MAX + 1);
    if (n < 1 || n > (size_t)NAME_LENGTH_MAX)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!IsNameChar(m_szName[i]))
            return false;
    return true;
}

// The touch list has to change together with the flag, because the same tapped numbers mean
// different things in the two states.
void CBecomeLegendRegisterMenu::ShowKeyboard(bool show)
{
    Keys::m_isShowVirtualKeyboard = show;
    if (show) {
        // The keyboard opens on the letters, while the shift state is kept from the last time.
        Keys::m_isSym = false;
        m_nTouchVariant = kListLetters;
        m_bShowBack = false;
        m_bShowNext = false;
        if (m_pEditBox)
            m_pEditBox->SetActive(true);
    } else {
        m_nTouchVariant = kListEntry;
        m_bShowBack = true;
        m_bShowNext = !BoxEmpty();
    }
}

// A tap on the delete key, number 29, arrives as cursor 28 and becomes k = 29 again.
void CBecomeLegendRegisterMenu::OnItemMoveDown()
{
    // The touch handling left the tapped number minus one in the cursor.
    const int k = m_nCursor + 1;
    m_nCursor = -1;
    PressKey(k);
}

void CBecomeLegendRegisterMenu::PressKey(int k)
{
    if (!Keys::m_isShowVirtualKeyboard) {
        // With the keyboard hidden, any number other than kTapField clears the box.
        if (k == kTapField) {
            ShowKeyboard(true);
        } else if (m_pEditBox) {
            m_pEditBox->SetValue("");
            m_pEditBox->SetActive(false);
        }
        // Without this return, tap 1 would open the keyboard and then reach kKeyHide, also 1,
        // which closes it at once.
        return;
    }
    switch (k) {
    case kKeyHide:
    case kKeyHideToo:
        ShowKeyboard(false);
        break;
    case kKeySwitch:
        Keys::m_isSym = !Keys::m_isSym;
        // The touch list follows the symbol flag, so that the areas touched match the keys drawn.
        m_nTouchVariant = Keys::m_isSym ? kListSymbols : kListLetters;
        break;
    case kKeyDelete:
        OnRenameBackspace();
        break;
    case kKeyShift:
        Keys::m_isUpperCase = !Keys::m_isUpperCase;
        break;
    default:
        // A result of 0 means the key has no character, and the tap is ignored.
        if (char c = CTransferRenPlayerMenu::KeyChar(k, Keys::m_isSym))
            OnRename(c);
        break;
    }
}

// OnItemPressed also leads here, so the conditions that hide the next button are tested again.
void CBecomeLegendRegisterMenu::GoNext()
{
    if (!m_pMenuFactory || Keys::m_isShowVirtualKeyboard || BoxEmpty())
        return;
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    // The box may have changed since the last draw, so m_szName is brought up to date before the
    // check.
    RefreshName();
    if (!CheckValidRegisterName()) {
        // A refused name is not registered, and the flow value stays as it was.
        m_pMenuFactory->ChangeMenu(kIllegalPopup);
        return;
    }
    CTournament* store = CTournament::GetTournament();
    if (CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr)
        career->RegistPlayerName(m_szName);
    m_pMenuFactory->m_nFlow = kFlowNameDone;
    m_pMenuFactory->ChangeMenu(kNationality);
}

void CBecomeLegendRegisterMenu::GoBack()
{
    if (!m_pMenuFactory || Keys::m_isShowVirtualKeyboard)
        return;
    if (m_pEditBox)
        m_pEditBox->SetActive(false);
    m_pMenuFactory->m_nFlow = kFlowNewHero;
    m_pMenuFactory->ChangeMenu(kStartPage);
}

void CBecomeLegendRegisterMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBecomeLegendRegisterMenu::DrawRSSFeed(CGraphics* g)
{
    if (!Keys::m_isShowVirtualKeyboard)
        CMainMenu::DrawRSSFeed(g);
}

void CBecomeLegendRegisterMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // Refreshing at each draw makes the shown name follow the box with its capitals applied.
    RefreshName();
    g->m_color = kBorder;
    g->DrawRect(110, 60, 640, 360);
    g->m_color = kShade;
    g->FillRect(111, 61, 639, 359);
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 61, 176, 115);
    if (CFont* f = Font(3)) {
        f->SetFontColor(5);
        f->DrawString(g, m_szName, 432, 135, 3);
        f->SetFontColor(0);
        char* hint = StringInGame::GetText(kHint1);
        f->InitPage(hint, 494);
        f->DrawPage(g, hint, 175, 180, 20, 3);
        hint = StringInGame::GetText(kHint2);
        f->InitPage(hint, 454);
        f->DrawPage(g, hint, 175, 260, 20, 3);
    }
    // Bit 1 lights the clear button with frame 9 instead of 8. The on-screen keys use the same
    // mask, so it is ignored here while they are shown.
    const bool held = (m_uiHeldMask >> 1 & 1) && !Keys::m_isShowVirtualKeyboard;
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, held ? 9 : 8, 560, 350);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        // The label wraps onto a second line when it is wider than its
        // 138-pixel button (the longer languages).
        char* label = StringInGame::GetText(kClearLabel);
        f->InitPage(label, 128);
        f->DrawPage(g, label, 626, 375, 3, 0);
    }
    if (Keys::m_isShowVirtualKeyboard) {
        m_bShowBack = false;
        m_bShowNext = false;
        DrawKeyboard(g);
    } else {
        // Next is left alone here because Update decides it from the box's content.
        m_bShowBack = true;
    }
}

void CBecomeLegendRegisterMenu::DrawKeyboard(CGraphics* g)
{
    // The keys as plates with their characters; the held key lit.
    g->m_color = 0xE0202040;
    g->FillRect(94, 258, 666, 220);
    CFont* f = Font(3);
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    const int count = list ? list->count : 0;
    // Entry 0 is skipped and gets no plate; the second limit keeps the index inside the rects
    // array whatever the count says.
    for (int i = 1; i < count && i < stMenuTouchList::kMaxRects; ++i) {
        const stMenuTouchRect& r = list->rects[i];
        // The index is tested first because shifting a 32-bit mask by 32 or more is undefined;
        // entries from 32 on are not lit.
        const bool held = i < 32 && (m_uiHeldMask >> i & 1);
        g->m_color = held ? 0xFFFFD040 : 0xFFE0E0E8;
        g->FillRect(r.x, r.y, r.width, r.height);
        g->m_color = kBorder;
        g->DrawRect(r.x, r.y, r.width, r.height);
        if (!f)
            continue;
        char label[8] = {};
        const int k = r.value;
        if (char c = CTransferRenPlayerMenu::KeyChar(k, Keys::m_isSym)) {
            // The space key stays a blank plate.
            if (c == ' ')
                continue;
            // Lower and upper case lie 32 apart in ASCII: 'a' (97) becomes 'A' (65). Digits and
            // symbols pass unchanged.
            label[0] = (Keys::m_isUpperCase && c >= 'a' && c <= 'z') ? (char)(c - 32) : c;
        } else if (k == kKeyDelete) {
            std::strcpy(label, "<-");
        } else if (k == kKeySwitch) {
            // This label names the set the key leads to, whereas the shift label below shows the
            // case now in force.
            std::strcpy(label, Keys::m_isSym ? "abc" : "123");
        } else if (k == kKeyShift) {
            std::strcpy(label, Keys::m_isUpperCase ? "ABC" : "abc");
        } else if (k == kKeyHideToo) {
            // kKeyHide has no branch here, so its plate is drawn with an empty label.
            std::strcpy(label, "OK");
        }
        g->m_color = 0xFFFFFFFF;
        f->SetFontColor(0);
        f->DrawString(g, label, r.x + r.width / 2, r.y + r.height / 2, 3);
    }
}
