// The editor's name entry (screen 75): a player's name, a team's name or a
// team's three-letter abbreviation, typed on the phone's keyboard or on the
// on-screen keyboard this screen draws, checked against the name rules and
// stored in the editable database.
#pragma once

#include <memory>

#include "src/game/menus/MenuLists.h"

class CCustomEditBox;

class CTransferRenPlayerMenu : public CMainMenu {
public:
    // Flows: what is renamed, and where a successful rename goes on.
    enum { kFlowPlayer = 40, kFlowTeam = 41, kFlowAbbr = 42, kFlowPlayerDone = 47, kFlowTeamDone = 48,
           kFlowAbbrDone = 49 };
    enum { kNameMax = 12, kAbbrMax = 3, kBufferSize = 256 };
    enum { kScreenId = 75, kPlayerList = 70, kTeamPicker = 16, kIllegalPopup = 79, kResetScreen = 78 };
    // Items of the entry with the keyboard hidden: 0 puts the stored name
    // back, 1 opens the on-screen keyboard.
    enum { kItemRestore = 0, kItemKeyboard = 1, kItemCount = 2 };
    // Keys of the on-screen keyboard (the touch value of each key).
    enum {
        kKeyHide = 1,
        kKeyRow1 = 2,      // 2-11
        kKeyRow2 = 12,     // 12-20
        kKeySwitch = 21,
        kKeyRow3 = 22,     // 22-28
        kKeyDelete = 29,
        kKeySpace = 30,
        kKeyHideToo = 31,
        kKeyShift = 32,
    };
    // Touch lists: 0 the entry, 1 the letters, 2 the symbols.
    enum { kListEntry = 0, kListLetters = 1, kListSymbols = 2 };

    explicit CTransferRenPlayerMenu(CMenuFactory* factory);
    ~CTransferRenPlayerMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void DrawRSSFeed(CGraphics* g) override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void StartClickEffect() override;

    // The phone's text input (called by the program's main widget while this
    // screen is current): the box's text, and a new text for it, cut to the
    // box's maximum length.
    const char* GetValue();
    void OnRename(const char* text);
    // A key of the phone's keyboard: a printable character (codes 32 to 126)
    // gives the box's text with it appended, erase the text without its last
    // character; both go through OnRename(const char*).
    void OnHardwareKey(char c, bool erase);
    // The on-screen keyboard: one character appended (refused at the
    // maximum length), and the last character removed.
    void OnRename(char c);
    void OnRenameBackspace();

    // The name rules: 1-12 letters, digits, full stops and spaces for a
    // player or a team; exactly three capitals for an abbreviation.
    static bool CheckValidPlayerName(const char* name);
    static bool CheckValidTeamName(const char* name);
    static bool CheckValidAbbrName(const char* name);
    // Upper-cases the first letter of each word (a word starts the text or
    // follows a space or a full stop).
    static void UppercaseWordInitial(char* text);
    // The character key `id` types in the letter or symbol layout; 0 for a
    // key that types none.
    static char KeyChar(int id, bool symbols);
    // Draws the on-screen keyboard in the layout the shared flags choose,
    // the keys of the held rectangles pressed (the replay upload screen
    // draws the same keyboard).
    static void DrawVirtualKeyboard(CMenuFactory* factory, CGraphics* g, uint32_t heldMask);

    const char* GetName() const { return m_szName; }
    int GetMaxLength() const { return m_nMaxLength; }
    CCustomEditBox* GetEditBox() const { return m_pEditBox.get(); }

    // The keyboard's flags, shared with the replay upload screen.
    static bool m_isShowVirtualKeyboard;
    static bool m_isUpperCase;
    static bool m_isSym;

private:
    // The stored name of what this flow renames, into the buffer.
    void LoadStoredName();
    // The box's text into the buffer, cut to the maximum length (the box
    // takes the cut text back), then normalised for the flow.
    void RefreshName();
    bool IsNameValid() const;
    void ShowKeyboard(bool show);
    void PressKey(int id);
    void DrawKeyboard(CGraphics* g);
    bool BoxEmpty() const;

    char m_szName[kBufferSize];
    int m_nMaxLength;
    std::unique_ptr<CCustomEditBox> m_pEditBox;
    int m_nTitleTextId;
    // The next click effect belongs to a keyboard key or to the entry's own
    // items, which act on the press itself: it starts no next action.
    bool m_bSwallowClick;
};
