// The common frame of the two career hubs: the user's flag and name, a column
// of buttons that a sub-list (CMiniMenu, nested lists allowed) can replace,
// the next match of the career calendar, an info zone of five panels that
// scrolls, the last results of the career's competitions, the match set-up
// that starts the next career match, and the hidden tap code. The careers'
// hubs derive from it and provide the items, their actions and most panels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/menus/competition/HubTapCode.h"

class CMiniMenu;
class CComposeMatchRuler;
struct CalendarItem;

class CComposeMainMenu : public CMenu {
public:
    enum {
        kMaxItems = 16,
        kPanelCount = 5,
        kScrollStart = 275,
        kDragClamp = 265,
        kNoMatchKind = 5,
        kCalendarEntries = 104,
        kHighlightTint = (int)0xFFAD8F80,
        kCloseListText = 1372,
    };

    explicit CComposeMainMenu(CMenuFactory* factory);
    ~CComposeMainMenu() override;

    // CMenu.
    int Load() override = 0;
    void UpdateTouchpad() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void GoBack() override {}
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // What a career hub adds.
    virtual void DoGoNext() = 0;
    virtual void DoDrawItems(CGraphics* g) = 0;
    virtual void DrawScoreInfo(CGraphics* g) = 0;
    virtual void DrawNextMatchInfo(CGraphics* g) = 0;
    virtual void DrawStrikersInfo(CGraphics* g) = 0;
    virtual void DrawAssistsInfo(CGraphics* g) = 0;
    virtual void DrawBestplayersInfo(CGraphics* g) = 0;
    virtual void DrawCoachComment(CGraphics* g) = 0;
    virtual void DrawNextMatch(CGraphics* g);

    // The next match of the calendar from the current day on.
    void GetNextMatch();
    // The match set-up of the career's current match.
    void InitNewMatchInfo();
    void DrawInfoZone(CGraphics* g);
    void DrawLastResultInfo(CGraphics* g);
    void DrawButton(CGraphics* g, int row, int textId);
    void DrawPressedButton(CGraphics* g, int row, int textId);

    // Opens a sub-list in place of the hub's buttons (owned from now on).
    void SetSubMenu(CMiniMenu* sub);
    // The current career ruler; null outside a career.
    static CComposeMatchRuler* ComposeRuler();

    CMiniMenu* m_pSubMenu;
    int m_nItemTextId[kMaxItems];
    int m_nHighlightTextId;
    int m_nSilentItem;
    int m_nScroll;
    uint16_t m_nNextHome, m_nNextAway, m_nNextHomeGoals, m_nNextAwayGoals;
    int m_nNextMatchKind;
    int m_nPanel;
    int m_nLastResultWeek, m_nLastResultDay;
    bool m_bGradeB;
    CHubTapCode m_tapCode;

protected:
    // Button text ids shown now: the sub-list's items and its closing button,
    // or the hub's own.
    std::vector<int> ShownTexts() const;

private:
    int m_nLastTouchY;
};
