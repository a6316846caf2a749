// The new-trophy popup (screen 27, inside the trophy game state): one page
// per newly earned achievement of a tier, lowest id first; at the end the
// tracker is saved once and the game returns to the menus on the screen the
// tracker names.
#pragma once

#include "src/game/menus/Menu.h"

class CMyAchievement;

class CTrophyDisplayMenu : public CMenu {
public:
    enum {
        kScreenId = 27,
        kAchievements = 48,
        kTrainingAIType = 5,
        kGoldDifficulty = 2,  // gold above this difficulty
        kTitleText = 2372,
        kButtonText = 238,
        kPointsLabel = 2132,
        kGoldName = 2236,
        kBronzeName = 2235,
        kHintText = 2133,
    };

    explicit CTrophyDisplayMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Name and description texts of an achievement (-1 outside 0-47).
    static int NameText(int id);
    static int DescriptionText(int id);
    // Lowest set bit among 0-47, -1 when none.
    static int LowestNew(uint64_t mask);

    int GetAchievement() const { return m_nAchievement; }
    bool IsGold() const { return m_bGold; }

private:
    CMyAchievement* Tracker() const;
    bool InTraining() const;
    // Clears the new marks and the flag, releases the icons and leaves.
    void Finish();

    int m_nAchievement;
    bool m_bGold;
    // Nothing new in either tier on entry: leave on the next frame.
    bool m_bFinishPending;
};
