// The hero's growth (screen 96): the career's growth points are spent on
// the hero's 22 abilities, four rows at a time with minus and plus buttons.
// One point adds one to an ability's progress; past 99 the level rises and
// the progress starts again. Points spent in this visit can be taken back.
// Forward writes the result into the hero record and tests the national
// call-up and new special skills (announced by screen 101); back discards
// the visit. The right panel shows, on two pages switched by a sideways
// swipe, the hero's data with his chart or his special skills.
#pragma once

#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/menus/setup/Octagon.h"

class CBecomeLegend;

class CBALPlayerGrowthMenu : public CMainMenu {
public:
    enum {
        kAbilities = 22,
        kSkills = 7,
        kVisibleRows = 4,
        kMaxScroll = 18,
        kMaxLevel = 99,
        kMaxProgress = 99,
        kSlideFrames = 10,
        kHub = 95,
        kPopup = 101,
        kTitle = 1577,
        kSoundMove = 373,
        kSoundLevelUp = 376,
        kSoundPoint = 377,
        kHeroId = 9999,
        kListDragStep = 13,
        kSwipeStep = 35,
    };
    enum Flow { kFlowCallUp = 31, kFlowNewSkill = 32, kFlowBoth = 33 };
    static const int kGrowthAbilityTitle[kAbilities];
    static const int kGrowthSpName[kSkills];
    static const int kChartAbility[COctagon::kValueCount];

    explicit CBALPlayerGrowthMenu(CMenuFactory* factory);
    ~CBALPlayerGrowthMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void Update() override;
    void UpdateTouchpad() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    // The scroll bar's buttons: up shows the rows above, down those below.
    void OnItemPageUp() override { OnItemSlideDown(); }
    void OnItemPageDown() override { OnItemSlideUp(); }
    void OnItemPressed() override {}
    void GoNext() override;
    void GoBack() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void InitPlayerHexagon();
    void OnItemSlideUp();
    void OnItemSlideDown();
    void DrawPlayerInfo(CGraphics* g);

    CBecomeLegend* m_pCareer;
    int m_nPoints;
    int m_nLevel[kAbilities];
    int m_nProgress[kAbilities];
    int m_nSpent[kAbilities];
    int m_nScroll;
    int m_nPage;
    bool m_bSettled;
    int m_nCountdown;
    bool m_bRight;
    bool m_bListDrag, m_bPanelSwipe;
    int m_nLastX, m_nLastY;
    int m_nNameScroll, m_nPosScroll;
    std::vector<unsigned char> m_heldSkills;
    COctagon m_chart;
    int m_nBarWidth;
    // A press that already stepped a row's value by holding skips the
    // step the release would add.
    bool m_bHoldStepped;
    bool m_bSkipReleaseStep;

private:
    int Ability() const;
    void PlaySound(int id);
    void DrawMarquee(CGraphics* g, char* text, int right, int y, int width, int& offset);
};
