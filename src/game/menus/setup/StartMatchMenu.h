// Pre-match hub (screen 5): the last screen before a match the user plays.
// It shows both teams (flag, name, formation, stars), the competition title,
// the stadium and the weather and time of day, and offers four items: start
// the match, the formation, the match (or competition) settings and the
// strategy. On entry it agrees the user's line-up across its copies (the
// factory's, the set-up record's and both teams'), loads both teams'
// statistics and applies a competition's suspensions; a suspended starter
// turns "start" into a warning popup.
#pragma once

#include <cstdint>
#include <memory>

#include "src/game/menus/MenuLists.h"

class CGLImage;
class CTeam;
struct MenuTeamPanel;

class CStartMatchMenu : public CTwoColumnsMenu {
public:
    enum {
        kItemsMax = 4,
        kSquad = 30,
        kStarters = 11,
        kOnlineLeagueType = 17,
        kCareerType = 18,
        kLegendType = 19,
        kStartText = 162,
        kNextLabel = 5,
        kMatchGameState = 3,
        kMultiplayerSubMain = 7,
        kMultiplayerLoading = 8,
        kMultiplayerReadyFrames = 20,
        kScreenFormation = 7,
        kScreenSettings = 3,
        kScreenStrategy = 6,
        kScreenCompetitionSettings = 125,
        kScreenKits = 2,
        kScreenMultiplayer = 51,
        kTouchItems = 0,
        kTouchPopup = 1,
        kTouchShortList = 2,
        kWaitingText = 1510,
        kBallTypeMask = 0x3F,
        kBallTypes = 17,
    };

    static const int kStartMatchMenuTextID[4];
    static const int kRslStartMatchMenuTextID[3];
    static const int kBaLStartMatchMenuTextID[3];

    explicit CStartMatchMenu(CMenuFactory* factory);
    ~CStartMatchMenu() override;

    void Update() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void UpdateCommandBar() override {}
    void DrawItem(CGraphics* g, int* textId, int row, int column, bool highlighted, int y) override;

    void DoGoNext();
    void UpdateDataFromMPManager();
    void DisableMe(signed char waiting) { m_bWaiting = waiting; }
    // The ban flag of the squad slot at line-up position n of the
    // controlled team.
    bool IsPlayerReded(int position) const;
    void BaLManualSubBan();
    // Swaps each suspended starter of the controlled team with the first
    // bench place whose player exists and is not suspended (the line-up of
    // a side the computer plays for the user).
    void BenchSuspendedStarters();
    void DrawTeamInfo(CGraphics* g, int side, int x, int y, MenuTeamPanel& team);
    void UpdateFormation_Client() {}
    void UpdateSubstitution_Client() {}

    // Text id of the competition title of type t (careers by their match
    // type) and of a stadium's name.
    static int CompetitionTitle(int type, int careerMatchType);
    static int StadiumNameText(int stadium);

    bool m_bConfirmPending;
    signed char m_bWaiting;
    int m_nEntryFrames;
    int m_nItemText[kItemsMax];
    bool m_bSuspendedStarter;
    bool m_bSuspensionPopup;
    bool m_bSubstitutionCheck;
    int m_nNameScroll[2];
    // Suspensions of the 30 squad slots of side 0 and side 1 for the coming
    // match (a competition's; none in a friendly).
    uint8_t m_bBanned[2][kSquad];
    // The three stadium thumbnail atlases, loaded while the hub is shown.
    std::unique_ptr<CGLImage> m_pStadiumAtlas[3];

private:
    void ReleaseAtlases();
    void StartMatch();
    void DrawPopup(CGraphics* g);
    void DrawStadium(CGraphics* g, int x, int y);
    // The time of day and the weather on their backdrop, placed from the
    // screen's centre x and the top y.
    void DrawWeather(CGraphics* g, int x, int y);
    // The home and away labels beside the team panels, one picture per
    // language.
    void DrawSideLabels(CGraphics* g);
};
