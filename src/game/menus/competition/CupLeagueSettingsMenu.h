// Competition settings (screen 125): match length, difficulty, ball,
// auto-save and, for the cups that allow it, the manual group draw. Before
// the first game every value may change and confirming writes the ruler to
// the save file and goes on with the set-up; during a competition the match
// length and difficulty are locked and confirming returns to the hub.
#pragma once

#include <string>

#include "src/game/menus/Menu.h"

class CCupLeagueSettingsMenu : public CMenu {
public:
    enum { kItems = 5, kStrings = 32, kBalls = 17, kChooserOpen = 16 };
    enum { kLength = 0, kDifficulty = 1, kBall = 2, kAutoSave = 3, kDrawMode = 4 };
    // Touch variants: the rows, the ball chooser, the failed-save notice.
    enum { kRowsVariant = 0, kChooserVariant = 1, kNoticeVariant = 2 };
    // The notice shown when the competition could not be written.
    enum { kSaveFailedText = 2419 };

    static const int MatchSettingsStringID[kStrings];
    static const int kMatchSettingsMenuItem[kItems][2];
    // The developer door: while it is open the hidden tap code unlocks the
    // shortest match length of the club career. Open only when the hubs'
    // developer door is (TOLVANE_DEVELOPER=1); tests open it directly.
    static bool m_bDeveloperDoor;

    explicit CCupLeagueSettingsMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    bool IsBeforeGameSetting() const;
    bool IsManualCup() const;
    void DrawItem(CGraphics* g, int item, bool selected);
    void DrawAnimBallType(CGraphics* g);
    void RenderBallType(CGraphics* g);

    // Text id of an item's label and of its current value (-1 when none).
    int ItemLabel(int item) const;
    int ItemValueText(int item) const;
    bool IsNoticeShown() const { return m_bNotice; }

    int m_nValue[kItems];
    int m_nItem[kItems][2];
    bool m_bBeforeGame;
    bool m_bEditable;
    bool m_bChooser;
    int m_nChooserCounter;
    std::string m_strTapSequence;

private:
    int RowCount() const;
    void Step(int dir);
    // Where confirming leads once the settings are stored.
    void ContinueAfterConfirm();
    // Where going back leads during a competition.
    int HubScreen() const;
    // Reads the tap of the hidden code at a lifted finger.
    void TapCode(int x, int y);
    // Whether touch entry `entry` of the current layout is held (and of
    // `type`, unless it is negative).
    bool EntryHeld(int entry, int type) const;

    bool m_bNotice;
};
