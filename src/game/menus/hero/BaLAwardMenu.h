// The player career's season awards (screen 131): the league's promising
// young players, the season's best eleven, or the player of the season,
// chosen by the hub's awards list.
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/modes/career/HeroRecords.h"

class CBaLAwardMenu : public CMenu {
public:
    enum { kFlowPromising = 64, kFlowBest11 = 65, kFlowBestPlayer = 66, kFlowLeagueRank = 27 };
    enum { kHub = 95, kMaxPromising = 10, kBest11 = 11 };
    static const int16_t kPosName[kBest11];

    explicit CBaLAwardMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoBack(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The rows shown: the promising players (never more than 10 nor more
    // than the list holds), the eleven, or the six lines of the best player.
    int ShownRows() const;

    int m_nRows;
    int m_nRowHeight;
    int m_nBestPlayer;
    int m_nFlow;
    std::vector<PromisingYoungerInfo> m_promising;
    std::vector<Best11Info> m_best11;

private:
    void DrawPromising(CGraphics* g);
    void DrawBest11(CGraphics* g);
    void DrawBestPlayer(CGraphics* g);
    void DrawRating(CGraphics* g, int tenths, int x, int y);
};
