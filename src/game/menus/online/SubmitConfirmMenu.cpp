/*
 * Asks for a yes or no and holds the answer only as the cursor, 0 for yes and 1 for no. OnEnter
 * starts on yes, Update can move it to no, and DrawItems enlarges the current one.
 */
#include "src/game/menus/online/SubmitConfirmMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"

namespace {
const int kScreenHub = 36;
const unsigned kBoxColour = 0x90159C00;
}  // namespace

CSubmitConfirmMenu::CSubmitConfirmMenu(CMenuFactory* factory) : CMenu(factory) { m_nItemCount = kItems; }

void CSubmitConfirmMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItems;
    m_nCursor = 0;
}

void CSubmitConfirmMenu::Update()
{
    CMenu::Update();
    // A pending back request makes "no" the current answer.
    if (m_pMenuFactory && m_pMenuFactory->m_bPhoneEvent) {
        // The request is consumed here, so it moves the cursor once and does not pull it back to
        // no on later updates.
        m_pMenuFactory->m_bPhoneEvent = false;
        m_nCursor = 1;
    }
}

void CSubmitConfirmMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenHub, 0);
}

void CSubmitConfirmMenu::GoNext()
{
    if (m_pMenuFactory && (m_nCursor == 0 || m_nCursor == 1))
        m_pMenuFactory->ChangeMenu(kScreenHub, 0);
}

void CSubmitConfirmMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (g && m_pMenuFactory)
        m_pMenuFactory->FillRoundRect(g, 35, 50, 410, 230, kBoxColour);
}

void CSubmitConfirmMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CSubmitConfirmMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, kQuestionText, 240, 100, 3);
    }
    static const int kAnswer[kItems] = {kYesText, kNoText};
    for (int i = 0; i < kItems; ++i) {
        CFont* f = Font(5);
        // Leaving before BeginScale keeps the scale calls paired.
        if (!f)
            continue;
        // The scale is centred on the answer's own drawing point, (240, 160) or (240, 220), so the
        // text grows in place.
        const bool current = m_nCursor == i;
        // The current answer is drawn 1.2 times larger.
        if (current)
            g->BeginScale(1.2f, 1.2f, 240, 160 + 60 * i);
        f->SetFontColor(current ? 0 : 5);
        f->DrawString(g, kAnswer[i], 240, 160 + 60 * i, 3);
        if (current)
            g->EndScale();
    }
}
