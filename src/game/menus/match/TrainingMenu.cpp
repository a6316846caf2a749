/*
 * Offers the training choices and starts a match in the chosen mode. The cursor is turned into a
 * mode by TrainingModeOf; OnItemPressed stores the mode, resets both line-ups and switches the
 * game to the match state. GoNext does the same and then sets stadium and weather, and GoBack
 * clears the mode and returns to the team picker.
 */
#include "src/game/menus/match/TrainingMenu.h"

#include "src/game/MyAchievement.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/frontend/FrontDraw.h"

const int CTrainingMenu::kTrainingMainItemText[kItemCount] = {2411, 2412, 2413};

CTrainingMenu::CTrainingMenu(CMenuFactory* factory) : CPagedMenu(factory), m_nItemTextIds{}
{
    for (int i = 0; i < kItemCount; ++i)
        m_nItemTextIds[i] = kTrainingMainItemText[i];
    m_nItemCount = kItemCount;
    m_bShowNext = false;
    m_bShowBack = true;
}

// Callers test the sign: -1 stands for a cursor that starts no match, such as -1 for no choice or
// 3 for leaving to the title.
int CTrainingMenu::TrainingModeOf(int cursor)
{
    switch (cursor) {
    case 0: return 7;
    case 1: return 8;
    case 2: return 5;
    default: return -1;
    }
}

void CTrainingMenu::OnEnter()
{
    CMenu::OnEnter();
    CPagedMenu::OnEnter();
    // Set after both base calls, so that entry ends with nothing selected whatever they do to the
    // cursor.
    m_nCursor = -1;
    m_bShowBack = true;
}

void CTrainingMenu::OnExit()
{
    CPagedMenu::OnExit();
    m_bShowNext = false;
    m_bShowBack = true;
}

void CTrainingMenu::OnItemPressed()
{
    m_bConfirming = false;
    const int mode = TrainingModeOf(m_nCursor);
    if (mode >= 0) {
        if (m_pGame)
            m_pGame->m_nAIType = mode;
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
        for (int side = 0; side < 2; ++side) {
            CTeam* team = tm ? tm->GetTeam(side) : nullptr;
            if (!team)
                continue;
            // Puts squad record i in line-up place i, undoing earlier changes of order. The
            // statistics are refreshed afterwards because they have to follow the new line-up.
            for (int i = 0; i < CTeam::kSquadSize; ++i)
                team->m_LineUp[i].squadRecord = (uint8_t)i;
            team->UpdatePlayerStatisticBySubstitutions();
        }
        if (CDevice* d = ai ? ai->GetDevice() : nullptr)
            d->GetMatchInfo()->m_nControlMode = 0;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
    } else if (m_nCursor == 3) {
        if (m_pGame)
            m_pGame->m_nAIType = 0;
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kMenuTitle, 0);
    }
}

void CTrainingMenu::GoNext()
{
    // Has to come first, as it stores the mode that the stadium record below compares with 8. That
    // comparison holds for cursor 1.
    OnItemPressed();
    // Only a choice that starts a training match plays in the training
    // stadium; leaving for the title marks no stadium.
    if (TrainingModeOf(m_nCursor) < 0)
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    if (CDevice* d = ai ? ai->GetDevice() : nullptr) {
        d->GetMatchInfo()->m_nStadium = kTrainingStadium;
        d->GetMatchInfo()->m_nWeather = 0;
    }
    if (CMyAchievement* trophies = m_pGame ? m_pGame->GetMyAchievement() : nullptr)
        trophies->SetStadiumPlayed(kTrainingStadium, m_pGame->m_nAIType == 8);
}

void CTrainingMenu::GoBack()
{
    if (m_pGame)
        m_pGame->m_nAIType = 0;
    if (m_pMenuFactory) {
        // The flow is set before the menu changes, so the team picker opens with the training flow
        // in place.
        m_pMenuFactory->m_nFlow = kFlowTraining;
        m_pMenuFactory->ChangeMenu(kMenuTeamPicker, 0);
    }
}

void CTrainingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CTrainingMenu::DrawItems(CGraphics* g)
{
    int x = 0, y = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(22, 0, x, y);
    // A point still at (0, 0), also the case without a factory, is taken as not given, and the
    // list starts at y = 70.
    if (x == 0 && y == 0)
        y = 70;
    CPagedMenu::DrawItems(g, m_nItemTextIds, x, y);
}
