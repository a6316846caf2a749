// Match settings of a friendly (screen 3): fourteen options on two pages of
// seven rows (length, difficulty, weather, time of day, extra time, penalty
// shoot-out, ball, automatic line-ups, substitutions, player switch, the
// players' condition of each side and one match option), each a value the
// user steps left or right; the ball row opens a panel of seventeen ball
// icons. Confirming writes the values into the match set-up record and the
// holders around it and returns to the pre-match hub; going back writes
// nothing.
#pragma once

#include "src/game/menus/Menu.h"

class CTeam;
struct _NewMatchInfo;

class CSettingMenu : public CMenu {
public:
    enum {
        kRows = 14,
        kRowsPerPage = 7,
        kRowWords = 20,
        kBallTypes = 17,
        kRowMatchLength = 0,
        kRowDifficulty = 1,
        kRowWeather = 2,
        kRowDayNight = 3,
        kRowExtraTime = 4,
        kRowShootOut = 5,
        kRowBall = 6,
        kRowAutoLineUp = 7,
        kRowSubstitutions = 8,
        kRowUnused = 9,
        kRowPlayerSwitch = 10,
        kRowHomeCondition = 11,
        kRowAwayCondition = 12,
        kRowOption = 13,
        kPanelOpenFrames = 20,
        kRandomWeather = 3,
        kRandomDayNight = 2,
        kSnow = 2,
        kSnowBall = 16,
        kBallRandomWeatherBit = 64,
        kStadiumAlwaysFine = 12,
        kSoundPanel = 374,
        kHub = 5,
        kNewsReader = 110,
        kMultiplayerSubMain = 7,
        kMultiplayerRows = 11,
        kDirectIpMode = 3,
        // Pictures of the shared menu sheets: the row panel and the page tabs
        // (slot 11), the step arrow and its pressed animations (slot 9).
        kRowFrame = 5,
        kTabFramePage1 = 6,
        kTabFramePage2 = 7,
        kArrowFrame = 24,
        kLeftArrowAnim = 2,
        kRightArrowAnim = 3,
    };

    explicit CSettingMenu(CMenuFactory* factory);
    ~CSettingMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawItem(CGraphics* g, int slot, bool unused);
    void DrawAnimBallType(CGraphics* g);
    void RenderBallType(CGraphics* g);
    void UpdateDataFromMPManager();
    void UpdateMatchInfo() {}

    // The row shown at list position p (7 x page + cursor): a direct-IP game
    // leaves out row 5; -1 outside the list.
    int RowAt(int position) const;
    // The row under the cursor.
    int CurrentRow() const { return RowAt(kRowsPerPage * m_nPage + m_nCursor); }
    // Text id of row r's title and of its current value (-1 when none).
    static int RowTitle(int row);
    int RowValueText(int row) const;
    static int RowCount(int row);

    // Condition row value of a team: 5 - c when all its squad slots have
    // condition c, else 0 (random).
    static int GetPlayerState(const CTeam* team);
    // The wind and temperature of a resolved weather 0-2, brought into the
    // weather's ranges from whatever the record held before.
    static void ApplyWindAndTemperature(_NewMatchInfo* info);

    // {count, title, value texts...} per row.
    static const int kSettingMenuItems[kRows][kRowWords];
    // {lowest wind, wind bound, lowest temperature, temperature bound} of
    // weather 0 (fine), 1 (rain), 2 (snow).
    static const signed char kWindTemp[3][4];

    int m_nValue[kRows];
    int m_nPage;
    bool m_bBallPanel;
    int m_nPanelCounter;

private:
    void DrawRow(CGraphics* g, int slot, int row, int yShift);
    // Whether touch entry `entry` of the current layout is held and of `type`.
    bool ArrowHeld(int entry, int type) const;
    // x of a row's title column: the row panel stands centred on the screen.
    int RowLeft() const;
    bool FrameSize(int slot, int frame, int& w, int& h) const;
    void DrawPanelFrame(CGraphics* g, int height);
    bool InMultiplayer() const;
};

// Set when a two-phone game's team selection opens; the settings screen
// clears it on entry, so only the first visit takes the saved settings.
extern unsigned char isFirstTimeChangeSettingInMPMode;
