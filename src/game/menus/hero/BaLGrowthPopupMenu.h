// The popup after a growth step (screen 101): a national-team call-up, new
// special skills, or both; its button clears the new-skill flags and opens
// the career hub.
#pragma once

#include "src/game/menus/MenuLists.h"

class CBecomeLegend;

class CBaLGrowthPopupMenu : public CMainMenu {
public:
    enum { kTitle = 1577, kHeader = 1548, kCallUp = 1549, kNewSkills = 1550, kOk = 238 };
    enum { kFlowCallUp = 31, kFlowSkills = 32, kFlowBoth = 33 };
    static const int kSkillCount = 7;
    // The skill names by skill index.
    static const int kSkillText[kSkillCount];

    explicit CBaLGrowthPopupMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override { GoNext(); }
    void GoNext() override;
    void GoBack() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    CBecomeLegend* m_pCareer;
    // The skills just earned (indexes 0-6), in order.
    unsigned char m_skills[kSkillCount];
    int m_nSkills;
};
