#include "src/game/menus/match/GameOverMenu.h"

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"

CGameOverMenu::CGameOverMenu(CMenuFactory* factory) : CMenu(factory), m_nAnimCounter(0), m_nFrameCounter(0), m_nKitTeam(0)
{
    m_bShowBack = false;
}

int CGameOverMenu::HeightFactor(int height)
{
    if (height <= 159)
        return 3248;
    if (height > 195)
        return 4031;
    return 3248 + 783 * (height - 160) / 36;
}

int CGameOverMenu::HubOf(int competitionType)
{
    if (competitionType == 18)
        return kMenuLeagueHub;
    if (competitionType == 19)
        return kMenuLegendHub;
    return kMenuCompetitionHub;
}

int CGameOverMenu::ShownTeam() const
{
    // Without a current ruler (the screen opened outside a competition) the
    // player of team 0 of the match is shown in that team's first kit.
    if (IMatchRuler* ruler = CTournament::GetCurTournament())
        return ruler->GetMyTeamId();
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CTeam* team = tm ? tm->GetTeam(0) : nullptr;
    return team ? team->m_iTeamID : 0;
}

void CGameOverMenu::OnEnter()
{
    CMenu::OnEnter();
    SetupBackground();
    m_nKitTeam = ShownTeam();
    m_nAnimCounter = -kAngryPeriodSteps / 1024;
    m_nFrameCounter = 0;
}

void CGameOverMenu::Update()
{
    CMenu::Update();
    ++m_nAnimCounter;
}

void CGameOverMenu::GoNext()
{
    CTournament* t = CTournament::GetTournament();
    if (!t || !t->IsInTournament())
        return;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(HubOf(t->GetCurTourType()), 0);
}

void CGameOverMenu::DrawBG(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kBackground;
    g->FillRect(0, 0, m_pGame ? m_pGame->GetViewportWidth() : 854, m_pGame ? m_pGame->GetViewportHeight() : 480);
}

void CGameOverMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    if (m_pMenuFactory)
        m_pMenuFactory->DrawBigFlag(g, m_nKitTeam, W / 2, 200, 3);
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, kGameOverText, W / 2 + 2, 395, 1);
    }
    ++m_nFrameCounter;
    if (PromptVisible(m_nFrameCounter))
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, kPromptText, 432, 435, 1);
        }
}
