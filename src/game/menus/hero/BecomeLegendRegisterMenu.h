// The hero's name entry (screen 89): the name is typed on the phone's
// keyboard or on the on-screen keyboard; each word starts with a capital;
// a name that breaks the rules opens the notice (90), a good one is
// registered and the nationality comes next.
#pragma once

#include <memory>

#include "src/game/menus/MenuLists.h"

class CCustomEditBox;

class CBecomeLegendRegisterMenu : public CMainMenu {
public:
    enum { NAME_LENGTH_MAX = 12, kBufferSize = 256 };
    enum { kFlowNewHero = 67, kFlowNameDone = 20 };
    enum { kScreenId = 89, kIllegalPopup = 90, kNationality = 127, kStartPage = 132 };
    // Tapped numbers: the name field and the clear button with the keyboard
    // hidden; the keys while it is shown.
    enum { kTapField = 1, kTapClear = 2 };
    enum {
        kKeyHide = 1,
        kKeySwitch = 21,
        kKeyDelete = 29,
        kKeySpace = 30,
        kKeyHideToo = 31,
        kKeyShift = 32,
    };
    // Touch lists: 0 the entry, 1 the letters, 2 the symbols.
    enum { kListEntry = 0, kListLetters = 1, kListSymbols = 2 };

    explicit CBecomeLegendRegisterMenu(CMenuFactory* factory);
    ~CBecomeLegendRegisterMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void DrawRSSFeed(CGraphics* g) override;
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The box's text as typed.
    const char* GetValue();
    // A new text for the box (cut to the name's maximum length).
    void OnRename(const char* text);
    // One character of the on-screen keyboard (refused at the maximum).
    void OnRename(char c);
    void OnRenameBackspace();
    // A key of the phone's keyboard: a printable character is appended, erase
    // removes the last character; both through OnRename(const char*).
    void OnHardwareKey(char c, bool erase);
    // 1-12 letters, digits, full stops and spaces.
    bool CheckValidRegisterName() const;
    // A tapped number of the keyboard or of the entry.
    void PressKey(int k);

    // The shown name: the first 12 characters of the box with each word's
    // initial in upper case.
    void RefreshName();
    const char* GetName() const { return m_szName; }
    CCustomEditBox* GetEditBox() const { return m_pEditBox.get(); }

private:
    void ShowKeyboard(bool show);
    bool BoxEmpty() const;
    void DrawKeyboard(CGraphics* g);

    char m_szName[kBufferSize];
    std::unique_ptr<CCustomEditBox> m_pEditBox;
};
