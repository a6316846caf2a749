// The common base of the club manager career's transfer screens (release,
// a club's market values, the bids and the bids' results): a scrolling
// player list on the left, a three-page player panel on the right (profile
// with the ability chart, two ability tables with the special skills) that
// slides sideways when the page changes, and the money header above the
// list. A finger dragged over the list steps the selection; a swipe over
// the panel turns its page.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/menus/setup/Octagon.h"
#include "src/game/modes/DataBase.h"

class CMasterLeague;

class CMLTransferBaseMenu : public CMenu {
public:
    enum {
        kPages = 3,
        kSlideFrames = 10,
        kSlideStep = 50,
        kListStepPixels = 13,   // a list drag steps past this distance
        kSwipePixels = 35,      // a panel swipe turns past this distance
        kAbilityCount = 22,
        kSkillCount = 9,
        kSkillLineHeight = 15,
        kSkillScrollLines = 5,
        kSkillRestart = -70,
        kSkillWrap = 300,
        kSoundBack = 372,
        kSoundBrowse = 373,
        kSoundConfirm = 374,
        // Texts of the header and the panel.
        kTextBudget = 2094,
        kTextCommitted = 2095,
        kTextLeft = 2096,
        kTextProfileFirst = 1567,
        kTextAbilityFirst = 1429,
        kTextSkillFirst = 219,
        kTextHeightUnit = 249,
        kTextWeightUnit = 250,
        kTextNationFirst = 2504,
        kTextFootLeft = 1537,
        kTextFootRight = 1536,
        kTextFootBoth = 2126,
        // Frames of the shared menu sheet (slot 10).
        kFrameChartBack = 19,
        kFrameDotOn = 20,
        kFrameDotOff = 21,
        kFrameRowLit = 48,
        kFrameRow = 49,
        kFrameMoney = 50,
        // The hub and the flows that lead here.
        kMenuHub = 81,
    };
    // Touch areas of the two gestures (screen pixels, exclusive bounds).
    enum { kListLeft = 50, kListRight = 454, kListTop = 100, kListBottom = 415 };
    enum { kPanelLeft = 500, kPanelRight = 824, kPanelTop = 60, kPanelBottom = 395 };
    // The panel's box, where its slide is clipped.
    enum { kPanelX = 496, kPanelY = 58, kPanelW = 332, kPanelH = 352 };

    // Text ids of the five build words, by the high nibble of record byte 10.
    static const int kLeanText[5];

    explicit CMLTransferBaseMenu(CMenuFactory* factory);
    ~CMLTransferBaseMenu() override;

    void Update() override;
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnItemPressed() override { GoNext(); }
    void OnItemMoveLeft() override { m_nPage = (m_nPage + kPages - 1) % kPages; }
    void OnItemMoveRight() override { m_nPage = (m_nPage + 1) % kPages; }
    void Draw3D() override {}

    // The panel of list entry `index` on the current page.
    void DrawPlayerInfo(CGraphics* g, int index);
    // One ability row: the label (when given), then the value's two digits.
    void DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int);
    // Rebuilds the chart for the selected player.
    void InitPlayerHexagon();

    // The list entry the panel shows; -1 when the list is empty.
    virtual int SelectedIndex() const = 0;

    // Values a player's record gives the panel.
    static int AgeOf(const CPlayerInfo& p);
    static uint32_t AbilityColour(int value);
    static int LeanText(const CPlayerInfo& p);
    static int FootText(const CPlayerInfo& p);
    // The names of every position flag the record holds, lowest flag first.
    static std::vector<int> PositionTexts(const CPlayerInfo& p);
    // The 22 abilities and 9 skill flags as the match computes them.
    static void Abilities(const CPlayerInfo& p, int (&abilities)[kAbilityCount], int (&skills)[kSkillCount]);
    static int ValueOf(const CPlayerInfo& p) { return p.Value(); }
    static unsigned short IdOf(const CPlayerInfo& p) { return (unsigned short)p.Id(); }

    // The database record of a player id from the career or a squad list;
    // null for an id that names no player.
    static const CPlayerInfo* PlayerById(int id);
    // The running career, null outside the club manager career.
    static CMasterLeague* Career();
    // Reads the budget, the committed money and the money left.
    void ReadMoney();
    // A page change in the finger's direction (see Update).
    void StartSlide(bool right);
    bool SlideSettled() const { return m_bSlideSettled; }
    // Rows the market lists show at once: 11, or 9 on the small screens.
    int VisibleRows();

    std::vector<CPlayerInfo> m_players;
    int m_nFirstRow;
    int m_nHighlight;
    int m_nPage;
    int m_nTeam;
    COctagon m_chart;
    int m_aChartValues[COctagon::kValueCount];
    bool m_bSlideSettled;
    int m_nSlideCount;
    bool m_bSlideRight;
    int m_nSkillsScroll;
    bool m_bListGesture, m_bPanelGesture;
    int m_nLastX, m_nLastY;
    int m_nBudget, m_nUsedMoney, m_nLeftMoney;
    // Sounds the screen asked for, newest last (kept for the tests; a few).
    std::vector<unsigned> m_sounds;

    // The market screens' popups (release and purchase): the question before
    // a transfer and the one-button refusal notice with its reason.
    enum { kMessageMoney = 1, kMessageSquadMin = 2, kMessageSquadFull = 3 };
    enum { kSquadMinimum = 16, kPageRows = 11, kConfirmItem = 0, kCancelItem = 1 };
    enum { kTextMessageFirst = 1633, kTextConfirm = 206, kTextCancel = 207, kTextOk = 238 };
    // The popup box and its buttons (the cancel button at the left).
    enum { kPopupX = 200, kPopupY = 110, kPopupW = 454, kPopupH = 250 };
    enum { kCancelX = 250, kConfirmX = 470, kButtonY = 290, kButtonW = 134, kButtonH = 46 };
    bool m_bConfirmOpen;
    bool m_bMessageOpen;
    int m_nMessageType;

protected:
    // One step of a market list's selection (a row within the visible rows).
    void RowMoveDown();
    void RowMoveUp();
    // The market screens' Next: closes a popup, carries out a confirmed
    // transfer, or checks the selected player and opens a popup.
    void MarketGoNext();
    // Back on the market screens: true when a popup took it.
    bool MarketGoBack();
    void OpenPopup(bool confirm, int messageType);
    void ClosePopup();
    // Keeps the selection on the list after an entry has left it.
    void KeepSelectionInList();
    // The refusal a transfer of the selected player meets (a message type),
    // 0 when it may go ahead.
    virtual int CheckSelected() { return 0; }
    // Carries out the confirmed transfer of the selected player.
    virtual void CarryOut() {}
    // The bid lists' selection: the highlight is a list index and the list
    // shows the page of 11 rows that holds it. True when it moved.
    bool IndexMove(int step);
    // The bid lists' rows: highlight bar, separators, position, database
    // name and value.
    void DrawPagedRows(CGraphics* g);
    // A popup: the texts one under the other, then its one or two buttons.
    void DrawPopup(CGraphics* g, const std::vector<int>& texts, bool twoButtons);

    // The two gestures; `soundEachStep` plays the browse sound after every
    // list step whether the selection moved or not.
    void RunGestures(bool soundEachStep);
    // Clears the gestures and the skills scroll for a fresh entry.
    void ResetBrowsing();
    void Sound(unsigned id);
    // The list box, the panel box, the money header and the page dots.
    void DrawFrame(CGraphics* g);
    void DrawMoneyHeader(CGraphics* g);
    void DrawPageDots(CGraphics* g);
    // The panel of the selected entry, slid sideways while a page changes.
    void DrawPanel(CGraphics* g);
    // A list row: position, name, value and the money icon.
    void DrawRow(CGraphics* g, const CPlayerInfo& p, int positionFlags, bool lit, bool userName, int y);
    const CPlayerInfo* Selected() const;

private:
    void DrawProfilePage(CGraphics* g, const CPlayerInfo& p);
    void DrawAbilityPage(CGraphics* g, const CPlayerInfo& p, int first, int last);
    void DrawSkills(CGraphics* g, const int (&skills)[kSkillCount]);
};
