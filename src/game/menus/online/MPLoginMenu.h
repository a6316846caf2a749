// The online login (screen 52): a user name and a password typed on the
// on-screen keyboard (or the phone's keyboard), sent to the online service;
// a successful login keeps the user name in the settings and opens the
// online league's ranking. The password is never shown nor logged.
#pragma once

#include <memory>

#include "src/game/menus/Menu.h"

class CCustomEditBox;

class CMPLoginMenu : public CMenu {
public:
    enum { kScreenId = 52, kLeagueHub = 36, kLeagueRanking = 38 };
    enum { kLengthMax = 16, kItemCount = 3 };
    // Which box the keys go to.
    enum { BOX_USER = 0, BOX_PASSWORD = 1 };
    enum SubState {
        SUB_INPUT = 0,
        SUB_LOGIN_REQUESTED = 1,
        SUB_WAITING = 2,
        SUB_LOGGED_IN = 3,
        SUB_ERROR = 4,
    };
    // Touch lists: 0 the boxes and buttons, 1 the letters, 2 the symbols.
    enum { kListEntry = 0, kListLetters = 1, kListSymbols = 2 };
    // Tapped numbers of the keyboards (the touch value of each key).
    enum {
        kKeyHide = 0,
        kKeyRow1 = 1,  // 1-10
        kKeyRow2 = 11,  // 11-19
        kKeySwitch = 20,
        kKeyRow3 = 21,  // 21-27
        kKeyBackspace = 28,
        kKeySpace = 29,
        kKeyHideToo = 30,
        kKeyCase = 31,
    };
    // Texts.
    enum {
        kTitleText = 2031,
        kUserLabel = 1419,
        kPasswordLabel = 1420,
        kWaitText = 2020,
        kNoServiceText = 2049,
        kNoUserText = 2047,
        kNoPasswordText = 2048,
        kRefusedText = 2050,
        kFailedText = 2054,
    };
    // The service's code for a refused user name or password.
    enum { kRefusedCode = 67 };

    explicit CMPLoginMenu(CMenuFactory* factory);
    ~CMPLoginMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void DrawRSSFeed(CGraphics* g) override;

    // The phone's keyboard: the selected box's value, and a new value for it
    // (cut to the box's maximum length; the box becomes inactive).
    const char* GetValue();
    void OnRename(const char* text);
    // A printable key of the phone's keyboard (codes 32 to 125) appended
    // through OnRename; the field separator of the service's requests is
    // refused, as the on-screen keyboard has no key for it.
    void OnHardwareKey(char c);
    // The on-screen keyboard: the selected box's value replaced, one
    // character appended (refused at the maximum), the last one removed.
    void OnRenameUpdate(const char* text);
    void OnRename(char c);
    void OnRenameBackspace();
    // A tap of the screen's item handler: a box, or a key while the keyboard
    // shows.
    void Tap(int item);

    // The character a keyboard key types (0 for none).
    static char KeyChar(int item, bool symbols);
    // The message of the error box, chosen from what is there now.
    int ErrorTextId() const;

    int GetSubState() const { return m_nSubState; }
    int GetSelectedBox() const { return m_nSelectedBox; }
    CCustomEditBox* GetUserBox() const { return m_pUserBox.get(); }
    CCustomEditBox* GetPasswordBox() const { return m_pPasswordBox.get(); }

private:
    CCustomEditBox* Selected() const;
    void SetBoxesInactive();
    void ShowKeyboard(bool show);
    void ShowError();
    void DrawKeyboard(CGraphics* g);

    std::unique_ptr<CCustomEditBox> m_pUserBox;
    std::unique_ptr<CCustomEditBox> m_pPasswordBox;
    int m_nSelectedBox;
    int m_nSubState;
};
