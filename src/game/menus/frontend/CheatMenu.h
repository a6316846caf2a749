// Developer screen 21: a panel of buttons that stage match situations, plus
// the scene file that saves and restores where the players and the ball
// stand.
#pragma once

#include <cstddef>
#include <cstdint>

#include "src/game/menus/Menu.h"

// Set when a stoppage scene was forced from the panel.
extern bool g_bPVCheat;

class CCheatMenu : public CMenu {
public:
    enum {
        kButtons = 21,
        kLastPage = 4,
        kEntries = 93,
        kCaptionSize = 20,
        kPrevPage = 88,
        kNextPage = 89,
        kTeamA = 17,
        kTeamB = 18,
        kSceneRecords = 23,  // 22 players, then the ball
        kSceneSize = kSceneRecords * 12,
    };
    static const char kCheatTitle[kEntries][kCaptionSize];

    explicit CCheatMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override;
    void GoBack() override {}
    void GoNext() override {}
    void DrawBG(CGraphics*) override {}
    void DrawTitle(CGraphics*) override {}
    void DrawCommandBar(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    // The entry of grid button n on the current page.
    int EntryOf(int button) const { return button + kButtons * m_nPage; }
    // Runs entry e of the panel.
    void RunEntry(int e);
    // The scene file in the save area: 23 records of three little-endian
    // 32-bit coordinates. Save gives false when the match has no players;
    // Load leaves the match unchanged for a missing or short file.
    bool SaveScene(const char* name);
    bool LoadScene(const char* name);
    // The coordinates of a scene file image: false unless it holds exactly
    // the 276 bytes of a scene.
    static bool ParseScene(const uint8_t* data, size_t size, int32_t out[kSceneRecords][3]);

    int GetPage() const { return m_nPage; }
    int GetSide() const { return m_nSide; }

private:
    int m_nPage;
    int m_nSide;
};
