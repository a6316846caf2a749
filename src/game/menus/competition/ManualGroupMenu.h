// Manual group draw (screen 17): the player fills the four slots of every
// group of a cup from a flag grid of the eligible teams, or lets the game
// fill the empty slots at random. The first team placed is the user's own.
// With every slot filled, confirming starts the competition with that draw
// and opens the competition hub.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "src/game/menus/Menu.h"

struct MenuTeamPanel;

class CManualGroupMenu : public CMenu {
public:
    enum { kEmpty = 406, kSlotsPerGroup = 4, kRandomButton = 4, kFlagPageWidth = 571, kFlagPageY = 228 };

    explicit CManualGroupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override {}
    void OnItemPressed() override {}
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    virtual void OnMoveUp();
    virtual void OnMoveDown();
    virtual MenuTeamPanel& GetCurTeamValue();

    bool IsAllTeamSelect() const;
    bool IsAllTeamUnSelect() const;
    void RandomAll();
    void UpdateTouchTeamPage();
    void UpdateTouchFlying();
    void UpdateCurrentTeamSelection(int);
    void UpdateTeamValueByArea(MenuTeamPanel& value);
    void InitTeamInformation();
    int GetTeamCountInArea(int area) const;

    std::vector<uint16_t> m_slots;
    std::set<uint16_t> m_placed;
    std::set<uint16_t> m_candidates;
    int m_nFirstArea;
    int m_nAreaCount;
    int m_nGroupCount;
    int m_nGroup;
    int m_nSelectedSlot;
    uint16_t m_nMyTeam;
    // Swipes: the team band (horizontal) and the area strip (vertical).
    int m_nOffsetX, m_nOffsetY;
    int m_nAnchorX, m_nAnchorY;
    int m_nStartX, m_nStartY;
    int m_nTouchFrames;
    bool m_bFlying;
    bool m_bFlyingBand;
    int m_nFlyDir;
    int m_nFlySteps;
    int m_nEntryCountDown;

private:
    int FlagsPerRow() const;
    // Brings the current team record in step with the grid.
    void SyncWithGrid();
};
