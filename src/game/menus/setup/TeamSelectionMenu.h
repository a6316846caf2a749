// Team selection (screen 4): the user picks the home team, then the away team
// of a quick match from pages of team flags (the rows of the team grid); the
// team panel shows the candidate's flag, name, stars and ability chart.
// Choosing the away team prepares both teams in the match set-up record and
// opens the stadium selection, or starts the penalty game at once.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"

class CTeam;

// One team choice: the grid row (area) and column (slot) of the team, its
// database id (negative: none), its record and its ability chart.
using TeamValue = MenuTeamPanel;

class CTeamSelectionMenu : public CMenu {
public:
    enum Step { kStepHome = 0, kStepAway = 1, kStepMultiplayerAway = 2, kStepDone = 3 };
    enum {
        kSoundMove = 373,
        kSoundConfirm = 374,
        kSlideFrames = 5,
        kTitleText = 1677,
        kFlagPageY = 240,
        kFlagPageWidth = 571,
        kFlowPenaltyGame = 2,
        kLineUpEntries = 30,
        kFrameColour = (int)0xFF533D85,
    };
    // Team record bytes that feed the ability chart, in axis order (byte 21
    // serves two axes).
    static const int kChartBytes[8];

    explicit CTeamSelectionMenu(CMenuFactory* factory);
    ~CTeamSelectionMenu() override;

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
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

    virtual void InitTeamInformation();
    virtual TeamValue& GetMyTeamValue();
    virtual TeamValue& GetOtherTeamValue();
    virtual TeamValue& GetCurTeamValue();

    int GetCurTeamIndex() { return GetCurTeamValue().team; }
    void UpdateCurrentTeamSelection(int unused);
    void UpdateTeamValueByArea(TeamValue& value, bool fromCursor);
    void UpdateTeamValueByArea(TeamValue& value);
    void UpdateTeamValueByTeam(TeamValue& value);
    void DrawTeamInfo(CGraphics* g, int side, int x, int y, TeamValue& value);

    // The match set-up that choosing the away team makes, for a home and an
    // away team record: team ids, identity line-ups, default formations and
    // tactics, and the edited strategies. Also what a match started from
    // the command line uses.
    static void PrepareMatchTeams(CGame* game, const TeamValue& home, const TeamValue& away, bool penaltyGame);
    // Fills a team record from the database and its chart at the panel scale.
    static void LoadTeamValue(TeamValue& value, int team);

    int GetStep() const { return m_nStep; }
    int GetSlideDirection() const { return m_nSlideDir; }
    int GetSlideFrames() const { return m_nSlideFrames; }

protected:
    // The selection step of a screen built on this one (0 my team, 1 the other).
    void SetStep(int step) { m_nStep = step; }

private:
    // Teams of the current grid row (at least 1 so that steps stay defined).
    int RowTeamCount() const;
    void PlaySound(int id);
    int FlagsPerRow() const;

    int m_nStep;
    bool m_bConfirmSound;
    int m_nSlideDir;
    int m_nSlideFrames;
    int m_nFrameCounter;
    int m_nLastTouchX, m_nLastTouchY;
};
