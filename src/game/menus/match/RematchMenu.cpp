#include "src/game/menus/match/RematchMenu.h"

#include <cstdio>
#include <memory>

#include "engine/m3d/MathRandom.h"
#include "engine/m3d/ScreenGeometry.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/ai/net/MPMatchStates.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"

const int CRematchMenu::kItemText[kItemCount] = {2397, 2398};

namespace {
void EnsureBackground(CMenuFactory* f)
{
    if (f && !f->GetMenuSprite(MENU_SPRITE_SETTINGS6))
        f->SetMenuSprite(std::make_unique<ASprite>("menu_2011\\MenuBG_Settings6", SCALE_LEVEL_X, 1, false).release(),
                         MENU_SPRITE_SETTINGS6);
}
}  // namespace

CRematchMenu::CRematchMenu(CMenuFactory* factory) : CPagedMenu(factory), m_bWaiting(false), m_bRestartSent(false), m_nItemTextIds{}
{
    for (int i = 0; i < kItemCount; ++i)
        m_nItemTextIds[i] = kItemText[i];
    m_nItemCount = kItemCount;
    m_bShowNext = false;
    m_bShowBack = false;
}

void CRematchMenu::OnEnter()
{
    EnsureBackground(m_pMenuFactory);
    m_bCountDown = m_pMPManager != nullptr && CMultiPlayerManager3::m_iNetworkMode != 0;
    m_bWaiting = false;
    m_bRestartSent = false;
    m_nCursor = -1;
    m_nItemCount = kItemCount;
    const int previous = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : -1;
    if (previous != kMenuConfirm && previous != kMenuStatistics) {
        if (CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr) {
            sound->StopAll();
            sound->PlayMusic(kMenuMusic, true);
        }
    }
    CMenu::OnEnter();
    CPagedMenu::OnEnter();
    m_nItemTextIds[0] = m_pMPManager ? kTwoPhoneRematchText : kItemText[0];
}

void CRematchMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
    CPagedMenu::OnExit();
}

void CRematchMenu::RestoreStartOfMatch()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    if (!tm || !d)
        return;
    _NewMatchInfo* info = d->GetMatchInfo();
    for (int side = 0; side < 2; ++side)
        if (CTeam* t = tm->GetTeam(side))
            for (int i = 0; i < CTeam::kSquadSize; ++i)
                t->m_bSentOff[i] = 0;
    CTeam* home = tm->GetTeam(0);
    if (info->m_nSnapFormation >= 0 && info->m_nSnapFormation < 24)
        info->m_nFormation[0] = (uint16_t)info->m_nSnapFormation;
    if (!home)
        return;
    for (int i = 0; i < CTeam::kFieldPlayers; ++i)
        if (CPlayer* p = home->GetPlayer(i)) {
            p->m_nBaseCol = (int8_t)info->m_nSnapGridColumn[i];
            p->m_nBaseRow = (int8_t)info->m_nSnapGridRow[i];
        }
    const int words[5] = {0, 11, 13, 12, 18};
    for (int k = 0; k < 5; ++k)
        home->SetTeamTactic(words[k], info->m_SnapTactic[k].m_nValue);
}

void CRematchMenu::GoNext()
{
    if (m_bWaiting)
        return;
    m_bConfirming = false;
    CMenuFactory* f = m_pMenuFactory;
    if (m_nCursor != 0) {
        if (f) {
            f->m_nFlow = kFlowQuitRematch;
            f->ChangeMenu(kMenuConfirm, 0);
        }
        return;
    }
    if (m_pMPManager) {
        m_bWaiting = true;
        return;
    }
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    CTournament* t = CTournament::GetTournament();
    if (d && t && t->GetDayNightType() == 2)
        d->GetMatchInfo()->m_nNight = Math::Random(1);
    if (m_pGame)
        m_pGame->SetGameState(CGameState::GS_MATCH);
    if (!t || !t->IsInTournament())
        RestoreStartOfMatch();
}

void CRematchMenu::GoBack()
{
    CMenuFactory* f = m_pMenuFactory;
    if (f)
        f->m_nFlow = -1;
    if (m_pMPManager && CMultiPlayerManager3::m_iNetworkMode == 3)
        return;
    if (m_pGame)
        m_pGame->SetGameState(CGameState::GS_MENU);
    if (f)
        f->ChangeMenu(kMenuTitle, 0);
}

void CRematchMenu::UpdateCountDownReach()
{
    // Alone, the end of the count-down leaves the screen as the base
    // decides. In a two-phone game it would run GoNext with no item chosen,
    // which is the leave item, and so ask this player "ARE YOU SURE?" about
    // a leave nobody asked for, while the other phone may be choosing (or
    // already leaving). The question is only for a player who pressed LEAVE:
    // here the screen stays with both choices open until this player
    // chooses, the other phone says that its player left, or the link is
    // lost.
    if (m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0) {
        std::fprintf(stderr, "rematch: the count-down ran out; the choice stays open (session state %d)\n",
                     m_pMPManager->m_nCurState);
        return;
    }
    CMenu::UpdateCountDownReach();
}

void CRematchMenu::UpdateDataFromMPManager()
{
    // A phone that asked for a rematch waits on the panel until both have
    // asked; then the host restarts both phones.
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp || !m_bWaiting || m_bRestartSent)
        return;
    if (mp->m_nCurState == 15) {
        auto* state = dynamic_cast<CMPM3State_Result*>(mp->m_pCurState);
        if (!state)
            return;
        state->m_bMyRematch = 1;
        if (mp->m_bIsParent && state->m_Rematch[0] && state->m_Rematch[1]) {
            m_bRestartSent = true;
            mp->SendRestartMatchInfo();
            mp->OnMsg_RestartMatch();
        }
    } else if (mp->m_nCurState == 3 && CMultiPlayerManager3::m_iNetworkMode == 3) {
        m_bRestartSent = true;
        mp->OnMsg_RestartMatch();
    }
}

void CRematchMenu::DrawBG(CGraphics* g)
{
    EnsureBackground(m_pMenuFactory);
    CMenu::DrawBG(g);
}

void CRematchMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CRematchMenu::DrawItems(CGraphics* g)
{
    UpdateDataFromMPManager();
    if (m_bWaiting) {
        DrawWaiting(g, true);
        return;
    }
    CPagedMenu::DrawItems(g, m_nItemTextIds, 0, 70);
}
