/*
 * Shows why a multiplayer session failed or ended, and clears that session away when its button is
 * pressed. OnEnter copies the other player's name and way of leaving while the manager still has
 * them, then releases the session. DrawItems asks MessageTextId each frame whether to paint a
 * plain waiting box or the scrolling name, and GoNext deletes the manager and returns to screen
 * 51.
 */
#include "src/game/menus/multiplayer/MPErrorMenu.h"

#include <cstdio>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/multiplayer/MPScreens.h"
#include "src/system/StringInGame.h"

CMPErrorMenu::CMPErrorMenu(CMenuFactory* factory) : CMenu(factory), m_szOtherName{}, m_nMarquee(0)
{
    m_bShowBack = false;
    m_bShowNext = true;
}

void CMPErrorMenu::OnEnter()
{
    CMenu::OnEnter();
    m_szOtherName[0] = '\0';
    m_bOtherLeft = false;
    m_nCursor = 0;
    if (m_pGame) {
        if (CMultiPlayerManager3* mp = m_pGame->GetMultiPlayerManager()) {
            // Only ids 0 and 1 have a counterpart, found as 1 - own; another id leaves the name
            // empty, which MessageTextId turns into 1511.
            const int own = mp->GetAIDForAI();
            const _MPM3PlayerInfo* other = (own == 0 || own == 1) ? mp->GetPlayerRecord(1 - own) : nullptr;
            if (other)
                std::snprintf(m_szOtherName, sizeof(m_szOtherName), "%.*s", (int)sizeof(other->name) - 1,
                              other->name);
            // Read before Release, like the name, since Release ends the networked state.
            m_bOtherLeft = mp->PeerLeft();
            // The session leaves its networked state; the manager stays
            // until the button deletes it.
            mp->Release();
        }
        m_pGame->m_bHostLost = false;
        if (CSoundManager* s = m_pGame->GetSoundManager()) {
            s->StopBGM();
            s->StopBankSound(9);
        }
    }
    m_nMarquee = 0;
    std::fprintf(stderr, "mp error screen: text %d\n", MessageTextId());
}

void CMPErrorMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = -1;
    MPScreens::DeleteManager(m_pGame);
    m_pMenuFactory->ChangeMenu(51);
}

int CMPErrorMenu::MessageTextId() const
{
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : -1;
    if (flow == 1821 || flow == 1822 || flow == 2046 || flow == 2278)
        return flow;
    // The two session-loss texts are drawn with a name, so an empty one falls back to 1511.
    if (!m_pGame || !m_pGame->GetMultiPlayerManager() || flow == 2055 || m_szOtherName[0] == '\0')
        return 1511;
    return m_bOtherLeft ? kLeftText : kDisconnectText;
}

void CMPErrorMenu::StepMarquee(int& offset, int nameWidth, int w)
{
    if (nameWidth < w - 59) {
        offset = 0;
        return;
    }
    // With w = 854 and a name 900 wide, the offset climbs to 794; the next step reaches 795 and
    // becomes -794.
    ++offset;
    if (offset >= w - 59)
        offset = 60 - w;
}

void CMPErrorMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int w = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = 0xff533d85;
    g->DrawRect(28, 63, w - 56, 367);
    g->m_color = 0x60000000;
    g->FillRect(29, 64, w - 57, 366);
    g->m_color = 0xFFFFFFFF;
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    const int text = MessageTextId();
    if (text != kDisconnectText && text != kLeftText) {
        m_nWaitTextId = text;
        DrawWaiting(g, true);
        return;
    }
    if (!f)
        return;
    f->DrawString(g, text, 427, 157, 1);
    f->UpdateStringSize(m_szOtherName, false);
    StepMarquee(m_nMarquee, f->GetMeasuredWidth(), w);
    // The clip covers y 172 to 217 for the name alone, so it must be reset before the page text at
    // y 217.
    g->SetClip(30, 172, w - 60, 45);
    f->DrawString(g, m_szOtherName, 427 - m_nMarquee, 187, 1);
    g->ResetClip();
    f->InitPage(StringInGame::GetText(2053), 360);
    f->DrawPage(g, StringInGame::GetText(2053), 427, 217, 1, 0);
}
