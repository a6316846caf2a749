// The hero card (screen 92): his personal data, his 22 abilities and his
// special skills in a scrolling list, his ability chart and the walking 3D
// hero. In the creation flow (22) entering rolls his starting abilities and
// next goes on to the league choice; seen from the career hub (flow 23) the
// card adds his club and national-team lines and only back is offered.
#pragma once

#include <vector>

#include "src/game/menus/MenuLists.h"
#include "src/game/menus/hero/HeroPreview.h"
#include "src/game/menus/setup/Octagon.h"

class CBecomeLegend;

class CBALShowPlayerMenu : public CMainMenu {
public:
    enum {
        kFlowCreation = 22,
        kFlowCareer = 23,
        kFlowLeague = 21,
        kLeagueChoice = 93,
        kLooks = 91,
        kHub = 95,
        kTitle = 1595,
        kNextLabel = 2,
        kAbilities = 22,
        kSkills = 7,
        kListRows = 16,
        kListExtra = 6,      // the scroll runs to held skills + 6
        kScrollStep = 14,    // finger travel per frame that scrolls one entry
        kSoundMove = 373,
    };
    static const int kAbilityTitle[kAbilities];
    static const int kSpName[kSkills];
    // Ability indexes of the chart's eight vertices.
    static const int kChartAbility[COctagon::kValueCount];

    explicit CBALShowPlayerMenu(CMenuFactory* factory);
    ~CBALShowPlayerMenu() override;

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void UpdateTouchpad() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    // The scroll bar's buttons: up shows the rows above, down those below.
    void OnItemPageUp() override { OnItemMoveDown(); }
    void OnItemPageDown() override { OnItemMoveUp(); }
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override;

    void InitPlayerHexagon();
    void DrawHeroName(CGraphics* g, char* name, int x, int y, int width, int height);
    void DrawListLine(CGraphics* g, int x, int y, int valueX, char* label, unsigned char value, bool graded);
    // The canvas colour of a graded value.
    static unsigned GradeColour(int value);
    int ScrollLimit() const { return (int)m_heldSkills.size() + kListExtra; }

    CBecomeLegend* m_pCareer;
    std::vector<unsigned char> m_heldSkills;
    int m_nScroll;
    int m_nNameScroll;
    int m_nClock;
    int m_nFlowOnEntry;
    bool m_bPrevDown;
    int m_nPrevY;
    COctagon m_chart;
    CHeroPreview m_preview;
};
