/*
 * Shows four wrapped paragraphs that move up one pixel per update and can be dragged by a finger.
 * OnEnter counts the wrapped lines; the total tells StepScroll when to wrap round, and the single
 * counts tell ParagraphLine where each paragraph starts. Update and UpdateTouchpad both change
 * m_nScroll, which DrawItems turns into screen positions.
 */
#include "src/game/menus/hero/BecomeLegendRulesMenu.h"

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

const int CBecomeLegendRulesMenu::nItemText[kParagraphs] = {2058, 1973, 1976, 1977};

namespace {

const int kTitle = 1608;
const int kClipX = 175, kClipY = 80, kClipW = 689, kClipH = 289;
const int kDragLeft = 70, kDragRight = 409, kDragTop = 40, kDragBottom = 254;

}  // namespace

CBecomeLegendRulesMenu::CBecomeLegendRulesMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_nScroll(kScrollStart), m_nTotalLines(0), m_nLines{}, m_nLastTouchY(0),
      m_bDragging(false)
{
}

int CBecomeLegendRulesMenu::StepScroll(int offset, int totalLines)
{
    offset -= 1;
    // With 40 lines the limit is -16 * 45 = -720. Stepping from there gives -721, which wraps to
    // -721 + 640 + 235 = 154, close to the starting offset.
    if (offset < -kLineHeight * (totalLines + 5))
        return offset + kLineHeight * totalLines + 235;
    // A drag can push the offset past the top margin; the next update brings it back to 160.
    if (offset > kScrollTop)
        return kScrollTop;
    return offset;
}

int CBecomeLegendRulesMenu::ParagraphLine(const int* lines, int k)
{
    if (k <= 0)
        return 0;
    int line = lines[0] + 2;
    for (int i = 2; i <= k && i < kParagraphs; ++i)
        line += lines[i - 1] + 1;
    return line;
}

void CBecomeLegendRulesMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = -1;
    m_nScroll = kScrollStart;
    m_bDragging = false;
    m_nTotalLines = 0;
    CFont* f = Font(3);
    for (int k = 0; k < kParagraphs; ++k) {
        // Without a font the counts stay 0 and the scroll still runs, on a total of 0.
        m_nLines[k] = 0;
        if (f) {
            f->InitPage(StringInGame::GetText(nItemText[k]), kLineWidth);
            m_nLines[k] = f->GetPageLines();
        }
        m_nTotalLines += m_nLines[k];
    }
}

void CBecomeLegendRulesMenu::Update()
{
    CMainMenu::Update();
    m_nScroll = StepScroll(m_nScroll, m_nTotalLines);
}

void CBecomeLegendRulesMenu::UpdateTouchpad()
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (pad && pad->IsPressed()) {
        const stTouchPoint p = pad->GetPoint();
        const bool inside = p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom;
        // The first frame of a touch only records the position; moving at once would make the text
        // jump by the distance from the previous touch.
        if (inside && m_bDragging)
            m_nScroll += p.y - m_nLastTouchY;
        m_bDragging = inside;
        m_nLastTouchY = p.y;
    } else {
        m_bDragging = false;
    }
    CMainMenu::UpdateTouchpad();
}

void CBecomeLegendRulesMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = kFlowNewHero;
    m_pMenuFactory->ChangeMenu(kStartPage);
}

void CBecomeLegendRulesMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = kFlowLeaveRules;
    m_pMenuFactory->ChangeMenu(kSettings);
}

void CBecomeLegendRulesMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBecomeLegendRulesMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(3);
    if (!g || !f)
        return;
    g->SetClip(kClipX, kClipY, kClipW, kClipH);
    f->SetFontColor(0);
    for (int k = 0; k < kParagraphs; ++k) {
        char* text = StringInGame::GetText(nItemText[k]);
        f->InitPage(text, kPageWidth);
        f->DrawPage(g, text, kClipX, m_nScroll + 110 + kLineHeight * ParagraphLine(m_nLines, k), 20, 0);
    }
    // The clip is lifted so that later drawing is not cut to the text area.
    g->ResetClip();
}
