/*
 * Scrolls a long text through a clipped panel in an endless loop. OnEnter lays the text out to
 * count its lines, UpdateTouchpad moves m_nScroll by one pixel a call plus the drag of a finger,
 * and DrawItems draws two copies of the text at that offset. The wrap in UpdateTouchpad and the
 * gap between the copies both depend on m_nLines and kLineHeight and have to change together.
 */
#include "src/game/menus/online/KXRuleMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/system/Touchpad.h"

namespace {
const int kScreenGameModes = 11, kScreenTeamPicker = 16, kFlowOnlineLeague = 10;
const int kLayoutWidth = 312, kDrawWidth = 500;
const int kClipX = 140, kClipY = 100, kClipW = 632, kClipH = 289;
const int kDragLeft = 70, kDragRight = 409, kDragTop = 60, kDragBottom = 274;
}  // namespace

CKXRuleMenu::CKXRuleMenu(CMenuFactory* factory) : CMenu(factory), m_nScroll(kStartScroll), m_nLines(0), m_nLastTouchY(-1)
{
}

void CKXRuleMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nScroll = kStartScroll;
    m_nCursor = -1;
    m_nLastTouchY = -1;
    // Coming from screen 43 only rewinds the text and leaves m_nLines as it was counted before.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == 43)
        return;
    m_bShowNext = true;
    m_bShowBack = true;
    m_nLines = 0;
    if (CFont* f = Font(2)) {
        f->InitPage(CompDraw::Text(kTextId), kLayoutWidth);
        m_nLines = f->GetPageLines();
    }
}

void CKXRuleMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // The text creeps up by itself and wraps round once it has left.
    --m_nScroll;
    // The jump equals the distance between the two drawn copies, 16 * m_nLines + 128, so it cannot
    // be seen. With 20 lines, -321 becomes 127, which puts the first copy at 197, just where the
    // second one was.
    if (m_nScroll < -kLineHeight * m_nLines)
        m_nScroll += (m_nLines + 8) * kLineHeight;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (!pad->IsPressed()) {
        m_nLastTouchY = -1;
        return;
    }
    const bool inside = p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom;
    // The first touch inside only records its height. Leaving the area or lifting the finger
    // stores -1, so the next touch starts a new drag instead of making the text jump.
    if (inside && m_nLastTouchY >= 0)
        m_nScroll += p.y - m_nLastTouchY;
    m_nLastTouchY = inside ? p.y : -1;
}

void CKXRuleMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = -1;
    m_pMenuFactory->ChangeMenu(kScreenGameModes, 0);
}

void CKXRuleMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = kFlowOnlineLeague;
    m_pMenuFactory->ChangeMenu(kScreenTeamPicker, 0);
}

void CKXRuleMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(kClipX - 10, kClipY - 10, kClipW + 20, kClipH + 20);
    g->m_color = 0xFFFFFFFF;
}

void CKXRuleMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CKXRuleMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    char* text = const_cast<char*>(CompDraw::Text(kTextId));
    g->SetClip(kClipX, kClipY, kClipW, kClipH);
    f->SetFontColor(0);
    f->InitPage(text, kDrawWidth);
    // Twice, one loop apart, so that the end runs into the start.
    f->DrawPage(g, text, kClipX + 20, m_nScroll + 70, 20, 0);
    f->DrawPage(g, text, kClipX + 20, m_nScroll + kLineHeight * m_nLines + 198, 20, 0);
    g->ResetClip();
}
