// The team picker every mode outside the quick match uses (screen 16): pages
// of team flags (the rows of the team grid) with the candidate's flag, name,
// stars and ability chart above them. What a confirmation does and where
// going back leads depend only on the factory's flow value, which the opener
// sets: a competition or career start, a career transfer target, the hero's
// model team, and the team and player editor (the two teams of a transfer,
// the team whose line-up, strategy, players, name or abbreviation is edited).
// Refused editor choices keep the screen and show a notice.
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"

class CTeamManager;
struct _NewMatchInfo;

class CCupTeamSelectionMenu : public CMenu {
public:
    // Touch lists: the flag grid, the own-club message, the notice.
    enum TouchList { kListGrid = 0, kListMessage = 1, kListNotice = 2 };
    enum {
        kSoundMove = 373,
        kSlideFrames = 5,
        kTitleText = 1677,
        kFlagPageY = 240,
        kFlagPageWidth = 571,
        kLineUpEntries = 30,
        kMessageText = 1700,
        kButtonText = 238,
        kTeamCountText = 1823,
        kGamesText = 1825,
        // A transfer needs a source with more than this many players, and a
        // destination with fewer than kDestinationLimit.
        kSourceLimit = 16,
        kDestinationLimit = 26,
    };
    // Games of a season by league type 6-16, first and second division.
    static const unsigned char LEAGUE_GAMES_NUM[22];

    explicit CCupTeamSelectionMenu(CMenuFactory* factory);
    ~CCupTeamSelectionMenu() override;

    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    virtual MenuTeamPanel& GetCurTeamValue();

    void UpdateCurrentTeamSelection(int unused);
    void UpdateTeamValueByArea(MenuTeamPanel& value);
    void InitTeamInformation();
    void DrawTeamInfo(CGraphics* g, int side, int x, int y, MenuTeamPanel& value);
    void DrawNotice(CGraphics* g, int flow);
    void DrawMessage(CGraphics* g);
    void DrawCommentary(CGraphics* g);
    // Competition types 2 to 13 show a single area.
    static bool IsSingleArea(int type) { return type >= 2 && type <= 13; }
    static int GetTeamCountInArea(int group);

    // The notice text of a flow with the current refusal flags (0: none).
    int NoticeText(int flow) const;
    // The competition type whose grid a flow shows (-1 all teams).
    static int GridTypeForFlow(int flow);
    // The two lines of a league start: team count and games (false for
    // other flows and types).
    bool LeagueLines(int& teams, int& games) const;

    bool IsNoticeShown() const { return m_nTouchVariant == kListNotice; }
    bool IsMessageShown() const { return m_isMessageShown; }
    bool IsNoticeLimit() const { return m_isNoticeLimit; }
    bool IsNoticeSameTeam() const { return m_isNoticeSameTeam; }
    int GetSlideDirection() const { return m_slideDir; }

private:
    void PlaySound(int id);
    int FlagsPerRow() const;
    void ShowNotice() { m_nTouchVariant = kListNotice; }
    // Opens a screen and frees the grid.
    void Leave(int screen);
    // The match set-up record's home-team word takes the home panel's team.
    void SetHomeTeamWord();
    // Puts the grid cursor on a team and reloads its record.
    void ReturnToTeam(int team);
    // The training's away side: the first bench player who can keep goal
    // (slot 11 when none can) swaps places with the line-up's first entry.
    void PutAwayGoalkeeper(CTeamManager* tm, _NewMatchInfo* info);
    // The competition's ruler takes the user's team.
    void InitTournament(int team);

    bool m_isMessageShown;
    bool m_isNoticeLimit;
    bool m_isNoticeSameTeam;
    bool m_isLeagueSaved;
    int m_slideDir;
    int m_slideCount;
    int m_nLastTouchX, m_nLastTouchY;
};
