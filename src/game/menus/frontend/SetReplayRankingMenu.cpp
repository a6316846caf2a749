/*
 * Lets the player choose a star rating for a replay and stores it as the level of that replay's
 * slot. The arrows and a sideways finger drag both end in DecreaseRankings or IncreaseRankings,
 * which hold the rating within its limits. GoNext writes the result to the slot in the factory's
 * m_nReplaySlot, so that must be set before this screen opens, then returns to the replay list.
 */
#include "src/game/menus/frontend/SetReplayRankingMenu.h"

#include "engine/murv/src/SoundManager.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ReplaySave.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/MediaDraw.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

const int CSetReplayRankingMenu::SetRankingMenuItem[2] = {1826, 1827};

namespace {
enum {
    kSoundMove = 373,
    kTitleText = 146,
    kOkText = 238,
    kFlowKeepReplay = 15,
    kScreenReplays = 106,
};
}  // namespace

CSetReplayRankingMenu::CSetReplayRankingMenu(CMenuFactory* factory)
    : CMenu(factory), m_nRating(kStartRating), m_bDragging(false), m_nLastX(0), m_nLastY(0)
{
    m_nItemCount = 2;
}

void CSetReplayRankingMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bDragging = false;
    m_nCursor = -1;
    m_nItemCount = 2;
    m_nRating = kStartRating;
    m_bShowNext = false;
    m_bShowBack = false;
}

void CSetReplayRankingMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    // The flow value is set before the screen changes so the list can find it. Without a replay
    // store the level is skipped, but the player still leaves.
    m_pMenuFactory->m_nFlow = kFlowKeepReplay;
    if (m_pGame && m_pGame->GetReplaySave())
        m_pGame->GetReplaySave()->SetReplayLevel(m_pMenuFactory->m_nReplaySlot, (unsigned char)m_nRating);
    m_pMenuFactory->ChangeMenu(kScreenReplays);
}

void CSetReplayRankingMenu::DecreaseRankings()
{
    // Returning here at the limit also keeps the move sound silent.
    if (m_nRating <= kMinRating)
        return;
    --m_nRating;
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX(kSoundMove, 0, 0);
}

void CSetReplayRankingMenu::IncreaseRankings()
{
    if (m_nRating >= kMaxRating)
        return;
    ++m_nRating;
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX(kSoundMove, 0, 0);
}

void CSetReplayRankingMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (!pad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    if (!m_bDragging) {
        // A drag must begin as a new press inside the strip; a finger sliding in from outside is
        // ignored. Once begun, it may leave the strip.
        if (pad->IsNewPress() && p.x >= kStripLeft && p.x <= kStripRight && p.y >= kStripTop && p.y <= kStripBottom) {
            m_bDragging = true;
            m_nLastX = p.x;
            m_nLastY = p.y;
        }
        return;
    }
    // Movement is measured from the last step, so slow drags add up: from x 300, 305 does nothing,
    // while 306 adds a star and becomes the new reference.
    const int dx = p.x - m_nLastX;
    if (dx <= -kDragStep || dx >= kDragStep) {
        if (dx < 0)
            DecreaseRankings();
        else
            IncreaseRankings();
        m_nLastX = p.x;
        m_nLastY = p.y;
    }
}

void CSetReplayRankingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CSetReplayRankingMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xC0000000;
    g->FillRect(239, 133, 389, 244);
    g->m_color = 0xFF533D85;
    g->DrawRect(238, 132, 390, 245);
    g->m_color = 0xFFFFFFFF;
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        char* text = StringInGame::GetText(SetRankingMenuItem[1]);
        f->InitPage(text, 300);
        f->DrawPage(g, text, 300, 210, 20, 0);
    }
    // With rating 3, stars 0 to 2 use frame 14 and stars 3 and 4 use frame 15.
    for (int i = 0; i < 5; ++i)
        mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, i < m_nRating ? 14 : 15, 290 + 60 * i, 150);
    mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 8, 470, 300);
    if (CFont* f = Font(3))
        f->DrawString(g, kOkText, 537, 333, 3);
}
