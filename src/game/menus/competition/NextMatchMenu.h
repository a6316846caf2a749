// The round's fixtures (screen 18), shown by the competition hub on the way
// to the user's next match: a cup's group stage as groups (a heading and
// the group's two matches), every other round as one list. The list creeps
// upward on its own like a ticker, starts again once it has passed, and
// follows a dragging finger. Next continues to the kit selection.
#pragma once

#include <cstdint>

#include "src/game/menus/Menu.h"

class IMatchRuler;

class CNextMatchMenu : public CMenu {
public:
    enum {
        // A round holds at most 16 matches (32 clubs); a longer one from a
        // damaged save shows its first 32 matches.
        kMaxMatches = 32,
        kMaxTeams = kMaxMatches * 2,
        kLineStep = 55,
        kFirstLine = -4,
        kGroupedStart = -130,
        kListStart = -140,
        kListRestart = -180,
        kTitleLeague = 1829,
        kTitleCup = 1828,
        kHeadingText = 2062,
        kGroupText = 101,
        kMenuKits = 2,
        kMenuHub = 19,
    };
    // The list's clip: x, y, width, height.
    static const int kClip[4];

    explicit CNextMatchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawGroupListLine(CGraphics* g, int line, int x, int y, int);
    void DrawMatchLine(CGraphics* g, int match, int x, int y);

    // Copies the home and away ids of the ruler's current round.
    void CopyFixtures();
    int MatchCount() const { return m_nTeamCount / 2; }
    // Lines of the grouped list: three per group of four clubs.
    int LineCount() const { return (m_nTeamCount / 4) * 3; }
    bool Grouped() const { return m_bGrouped; }
    // The plain list's wrap rules, applied before it is drawn.
    void WrapList();
    // The grouped list's step to the next line once the offset has moved
    // a line's height, and its restart from the top.
    void StepLines();

    IMatchRuler* m_pRuler;
    bool m_bGrouped;
    int m_nTeamCount;
    uint16_t m_aTeams[kMaxTeams];
    int m_nOffset;
    int m_nFirstLine;
    int m_nLastX, m_nLastY;

private:
    void DrawSide(CGraphics* g, int team, int x, int y, bool home);
};
