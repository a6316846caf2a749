// The knockout stage of a cup as a bracket (screen 31): the first round's
// clubs as flags, lines joining each pair to the slot of the next round,
// the lines of the clubs that went through highlighted, and the trophy.
// Eight clubs converge on the middle from both sides, sixteen face each
// other in two rows, larger brackets lie in one row that scrolls sideways.
#pragma once

#include <cstdint>
#include <vector>

#include "src/game/menus/Menu.h"

class IMatchRuler;

class CTeamTreeMenu : public CMenu {
public:
    enum { kTrophies = 28, kScrollMax16 = 382, kScrollMax32 = 1576 };
    static const int VA11_TOURNAMENT_NAME[kTrophies];
    static const int VA11_TROPHY_FRAME[kTrophies];
    static const unsigned kThroughColour = 0xFF00FFFF, kOpenColour = 0xFF8787FB;
    static const int kClip[4];

    explicit CTeamTreeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override {}
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawLeftHorizLine(CGraphics* g, int x1, int x2, int y, int colour);
    void DrawRightHorizLine(CGraphics* g, int x1, int x2, int y, int colour);
    void DrawLeftVertLine(CGraphics* g, int x, int y1, int y2, int colour);
    void DrawRightVertLine(CGraphics* g, int x, int y1, int y2, int colour);

    // Whether the club in slot k of round r went through.
    bool Through(int round, int slot) const;
    int SlotPos(int round, int slot) const;

    std::vector<uint16_t> m_teams;
    std::vector<std::vector<uint16_t>> m_tree;
    std::vector<std::vector<int>> m_pos;
    int m_nTitle;
    int m_nTrophy;
    int m_nScroll;
    int m_nLastX;
    uint16_t m_nMyTeam;

private:
    void DrawEight(CGraphics* g);
    void DrawSixteen(CGraphics* g);
    void DrawRow(CGraphics* g);
    void DrawTrophy(CGraphics* g, int x, int y);
    unsigned Colour(int round, int slot) const { return Through(round, slot) ? kThroughColour : kOpenColour; }
};
