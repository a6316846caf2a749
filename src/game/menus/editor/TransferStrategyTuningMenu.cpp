#include "src/game/menus/editor/TransferStrategyTuningMenu.h"

#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"

CTransferStrategyTuningMenu::CTransferStrategyTuningMenu(CMenuFactory* factory) : CMenu(factory), m_nDragged(-1)
{
    m_nItemCount = 2;
}

void CTransferStrategyTuningMenu::CellToScreen(int col, int row, int& x, int& y)
{
    x = col * kBoardW / kGridCols + 24;
    y = row * kBoardH / kGridRows + 37;
}

void CTransferStrategyTuningMenu::ScreenToCell(int x, int y, int& col, int& row)
{
    col = (x - 24) * kGridCols / kBoardW;
    row = (y - 37) * kGridRows / kBoardH;
    col = col < 0 ? 0 : col > kGridCols - 1 ? kGridCols - 1 : col;
    row = row < 0 ? 0 : row > kGridRows - 1 ? kGridRows - 1 : row;
}

void CTransferStrategyTuningMenu::OnEnter()
{
    m_nItemCount = 2;
    m_nCursor = -1;
    m_nDragged = -1;
    if (m_pMenuFactory) {
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 0, 2, true);
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 1, 3, true);
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 2, 4, true);
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 3, 5, true);
    }
}

void CTransferStrategyTuningMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (!m_pMenuFactory)
        return;
    if (m_nCursor == 0)
        m_pMenuFactory->ChangeMenu(kStrategyTab);
    else if (m_nCursor == 2)
        m_pMenuFactory->ChangeMenu(kTacticsScreen);
}

void CTransferStrategyTuningMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int side = CMenu::GetTeamIDInCurrentState();
    // The formation word is the editor's edited formation; the mentality is
    // left as it is (no screen sets a mentality for this board).
    const int f = m_pMenuFactory->m_nEditedFormation;
    if (device && f >= 0 && f < kFormationCount)
        device->GetMatchInfo()->m_nFormation[side] = (uint16_t)f;
    if (m_pMenuFactory->m_nFlow == kFlowPause) {
        if (tm && f >= 0 && f < kFormationCount)
            tm->GetTeam(side)->LoadFormationInfo(f);
        m_pMenuFactory->ChangeMenu(kPauseScreen);
    } else {
        m_pMenuFactory->ChangeMenu(kTransferEditor);
    }
}

void CTransferStrategyTuningMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_pMenuFactory->m_nFlow == kFlowPause)
        m_pMenuFactory->ChangeMenu(kPauseScreen);
    else
        m_pMenuFactory->m_nTransferMode = 4;
}

void CTransferStrategyTuningMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0xa0a0a0a0;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, 32, 411, 50);
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, 31, 411, 115);
}

void CTransferStrategyTuningMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1507); }

void CTransferStrategyTuningMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, 28, kBoardX, kBoardY);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const int side = CTRL_TEAM_GAMEPLAY();
    const int f = device ? device->GetMatchInfo()->m_nFormation[side == 1 ? 1 : 0] : 0;
    const _TeamFormation* form = device && f < kFormationCount ? device->GetTeamFormationInfo(f) : nullptr;
    if (!form)
        return;
    for (int slot = 1; slot <= 10; ++slot) {
        const _TeamFormation_PlayerInfo& e = form->Base(slot);
        int x, y;
        CellToScreen(e.m_nCol + 16, e.m_nRow + 10, x, y);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, 44 + (slot <= 4 ? 1 : slot <= 8 ? 2 : 3), x, y);
    }
}
