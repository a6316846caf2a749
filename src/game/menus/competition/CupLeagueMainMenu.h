// The competition hub (screen 19): the home of every cup and league the user
// runs. The user's team with five buttons (next match, standings, top ten,
// settings, save) on the left; on the right the round counter, the stage,
// a status line, the user's next match and an info zone that cycles through
// six panels (table, fixtures, last results, scorers, assistants, best
// players), scrolls by itself and can be dragged.
#pragma once

#include <cstddef>
#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/menus/competition/HubTapCode.h"
#include "src/game/modes/rulers/RulerRecords.h"

class IMatchRuler;

class CCupLeagueMainMenu : public CMenu {
public:
    enum {
        kItemCount = 5,
        kPanelCount = 6,
        kScrollStart = 275,
        kDragClamp = 260,
        kRowStep = 50,
        // The info zone's top and height, and how far below the top a panel
        // the hub opens on has its title.
        kZoneY = 230,
        kZoneH = 175,
        kTitleMargin = 6,
        kMaxPlayerRows = 20,
        kTitleCup = 1828,
        kTitleLeague = 1829,
    };
    static const int kCupMenuTextID[kItemCount];
    static const int kLeagueMenuTextID[kItemCount];

    explicit CCupLeagueMainMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawInfoZone(CGraphics* g);
    void DrawNextMatch(CGraphics* g);
    void DrawScoreInfo(CGraphics* g);
    void DrawNextMatchInfo(CGraphics* g);
    void DrawLastResultInfo(CGraphics* g);
    void DrawStrikersInfo(CGraphics* g);
    void DrawAssistsInfo(CGraphics* g);
    void DrawBestplayersInfo(CGraphics* g);

    // The club or national side shown beside a player of the competition.
    int GetPlayerTeamID(const _PlayerDataBase& player) const;

    // The status line under the stage label for the language indices that
    // format with the C library (0-4), bounded by `size`.
    void FormatStatusLine(char* out, size_t size) const;
    // Whether panel `panel` has something to show now.
    bool PanelHasContent(int panel) const;

    IMatchRuler* m_pRuler;
    std::vector<TeamSortItem> m_teams;
    std::vector<_OnePlayerScore> m_scorers, m_assists, m_bestPlayers;
    int m_nPanel;
    int m_nScroll;
    bool m_bFinished;
    int m_nRanking;
    int m_nTitle;
    CHubTapCode m_tapCode;

private:
    // Takes the table, the player lists, the finished flag and the ranking
    // from the ruler.
    void ReadRuler();
    // Where the user's match of the current round is in the round's list;
    // -1 when the user does not play.
    int MyMatchIndex() const;
    bool IsLeague() const;
    bool IsCupGroupStage() const;
    // Draws "<text> <number>" (with the glyph fonts for language indices
    // above 4) in font `font`.
    void DrawTextNumber(CGraphics* g, int font, int textId, int number, int x, int y, int anchor);
    void DrawGroupHeading(CGraphics* g, int group, int x, int y);
    void DrawPlayerRows(CGraphics* g, const std::vector<_OnePlayerScore>& list, bool rating, int headingText,
                        int headingY);
    // Ends the rows of a panel.
    // When the last row has left the zone the content starts again with
    // its title coming in at the zone's foot.
    void WrapScroll(int rows, int firstRowY);
    // Where panel `panel` draws its title at offset 0.
    static int PanelTitleY(int panel);
    int m_nLastTouchY;
};
