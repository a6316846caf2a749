// Stand-in screen for every screen id whose own class is not part of the game
// yet: shows "Screen <id>" with two items, the next screen id and back. Back
// returns to the screen it was entered from (screen 0 when none); in the
// language, sound and trophy states it continues the state chain instead.
#pragma once

#include "src/game/menus/Menu.h"

class CScreenNumberMenu : public CMenu {
public:
    enum { kItemNext = 0, kItemBack = 1, kItemCount = 2 };
    // The statistics screen, which ends the break of a match it is shown
    // over.
    enum { kStatisticsScreen = 26 };
    // Item rectangles (logical landscape pixels); the touch layout file holds
    // the same rectangles for these screens.
    enum { kItemX = 252, kItemY = 170, kItemW = 350, kItemH = 64, kItemStep = 90 };

    CScreenNumberMenu(CMenuFactory* factory, int id);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetScreenId() const { return m_nId; }
    int GetEnteredFrom() const { return m_nEnteredFrom; }
    // The next id after `id` that has a screen (wrapping after 135).
    static int NextScreenId(int id);
    // Where a back action leads from screen `id` entered from `from`.
    static int BackTarget(int id, int from);

private:
    // Leaves the language, sound or trophy state; false in other states.
    bool LeaveHostState();
    // Ends the break of the match this statistics screen is shown over;
    // false for any other screen or state.
    bool EndMatchBreak();

    int m_nId;
    int m_nEnteredFrom;
    char m_szTitle[32];
    char m_szNext[32];
};
