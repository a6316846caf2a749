// Game-mode list (screen 11): ten modes in two columns, each handed to the
// screen that sets it up, and a panel with the history-challenge progress,
// the saved replays and the trophies won.
#pragma once

#include <cstdint>

#include "src/game/menus/MenuLists.h"

class CGameModeMenu : public CMainMenu {
public:
    enum { kModeCount = 10, kChallengeCount = 22, kTrophyCount = 28, kStadiumCount = 17 };
    static const int kGameModeMenuTextID[kModeCount];

    explicit CGameModeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void UpdateTouchpad() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // The stadium `steps` places after `id` in the stadium order (ids 0-16,
    // wrapping), skipping 8 and 12.
    static int GetStadium(int id, int steps);
    // The penalty game's stadium for a draw n of 0-13: never stadium 7.
    static int PenaltyStadium(int n);

    int GetProgress() const { return m_nProgress; }
    int GetReplayCount() const { return m_nReplays; }
    int GetTrophyCount() const { return m_nTrophies; }
    uint32_t GetTouchMask() const { return m_uiTouchMask; }

private:
    void ComputePanel();

    uint32_t m_uiTouchMask;
    int m_nProgress;
    int m_nReplays;
    int m_nTrophies;
};
