/*
 * Scrolls and draws the touch-controls page. UpdateTouchpad feeds the pad state to StepScroll,
 * which moves m_nScroll, and DrawItems adds that one offset to the pad picture, its labels and the
 * rows, so they all travel together. The control sheet lives from OnEnter to OnExit, and
 * PaintFrame skips a null sheet, so the texts can be drawn without it. The rows come from a table
 * in which the description id also tells headings from controls.
 */
#include "src/game/menus/frontend/ControlMenu.h"

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// Rows 0 and 14 carry kHeading (237) as their description and open the two sections. DrawItems
// leaves a heading before it reaches the icon code, so their frame number 23 is not painted. The
// last two columns nudge an icon inside its box: row 6 has dx 10, so its icon starts at x = 20 +
// 25 + 10 = 55.
const int CControlMenu::kControlRows[kRows][7] = {
    {1, 5, 1, 23, 237, 0, 0},       {1315, 3, 4, 3, 1460, 0, 0},  {1316, 3, 4, 4, 1461, 0, 0},
    {1326, 3, 4, 5, 1462, 0, 0},    {1325, 3, 4, 6, 1463, 0, 0},  {1323, 3, 4, 7, 1464, 0, 0},
    {1336, 3, 4, 8, 1465, 10, 0},   {1324, 3, 4, 9, 1466, 0, 0},  {1467, 3, 4, 10, 1468, 0, 0},
    {1342, 3, 4, 11, 1469, 0, 0},   {1338, 3, 4, 12, 1470, 0, 0}, {1339, 3, 4, 14, 1472, 0, 0},
    {1340, 3, 4, 15, 1473, 0, 0},   {1341, 3, 4, 16, 1474, 0, 5}, {2, 5, 1, 23, 237, 0, 0},
    {1314, 3, 4, 17, 1475, 0, 0},   {1316, 3, 4, 18, 1461, 0, 0}, {1317, 3, 4, 19, 1476, -5, 0},
    {1322, 3, 4, 20, 1477, 0, 0},   {1321, 3, 4, 21, 1478, 0, 0}, {1319, 3, 4, 22, 1479, 0, 0},
};

namespace {

// The panel the list scrolls in (landscape pixels).
const int kPanelX = 20, kPanelY = 56, kPanelW = 814, kPanelH = 370;
const int kNameColumnW = 200;
const int kDescriptionW = 520;

// The range check lets a table row name a frame the loaded sheet lacks: the icon is left out and
// the row's texts still appear.
void PaintFrame(ASprite* s, CGraphics* g, int frame, int x, int y)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, 0, 0, 0);
}

}  // namespace

CControlMenu::CControlMenu(CMenuFactory* factory)
    : CMenu(factory), m_pControlSprite(nullptr), m_nScroll(kScrollTop), m_bDragging(false), m_nLastX(0), m_nLastY(0)
{
    m_nItemCount = 0;
}

// Covers a menu destroyed while still entered. After OnExit the pointer is null and the delete
// does nothing.
CControlMenu::~CControlMenu() { delete m_pControlSprite; }

void CControlMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bDragging = false;
    m_bShowBack = false;
    m_bShowNext = true;
    m_nItemCount = 0;
    m_nScroll = kScrollTop;
    // Created only when absent, so entering twice without an OnExit between does not leak the
    // first sheet.
    if (!m_pControlSprite)
        m_pControlSprite = new ASprite("Control", SCALE_LEVEL_X, 1, false);
    if (m_pSprite) {
        m_pSprite->SetCurrentAnimation(0, 2, true);
        m_pSprite->SetCurrentAnimation(1, 3, true);
    }
}

void CControlMenu::OnExit()
{
    delete m_pControlSprite;
    m_pControlSprite = nullptr;
}

void CControlMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kOptionsScreen);
}

// The frame that starts a touch only records the point, so the list does not jump to the finger.
// Later pressed frames add the change in y: from 200 to 185 moves the list up 15. The frame of
// release just ends the drag, and the one-pixel drift starts again on the next frame.
void CControlMenu::StepScroll(bool pressed, int x, int y)
{
    if (!m_bDragging) {
        if (pressed) {
            m_bDragging = true;
            m_nLastX = x;
            m_nLastY = y;
        } else {
            --m_nScroll;
        }
    } else if (pressed) {
        m_nScroll += y - m_nLastY;
        m_nLastX = x;
        m_nLastY = y;
    } else {
        m_bDragging = false;
    }
    // The drift ends here as well: at -1300 the list stays put until it is dragged back down. The
    // last row (20) then sits at -1300 + 305 + 1200 = 205, inside the panel.
    if (m_nScroll < kScrollBottom)
        m_nScroll = kScrollBottom;
    if (m_nScroll > kScrollTop)
        m_nScroll = kScrollTop;
}

void CControlMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // Without a touchpad StepScroll is not called, so the automatic drift stops too.
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    StepScroll(pad->IsPressed(), p.x, p.y);
}

void CControlMenu::DrawTitle(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    g->m_color = 0xFF1E4E9A;
    g->FillRect(0, 0, m_pGame->GetViewportWidth(), 44);
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, kTitleText, 19, 22, 6);
    }
    g->m_color = 0xFFFFFFFF;
}

void CControlMenu::DrawCommandBar(CGraphics* g)
{
    if (!g || !m_pGame || !m_bShowNext)
        return;
    // The text point is the middle of the button: 122 / 2 = 61 from the right edge, and 47 - 44 /
    // 2 = 25 from the bottom.
    const int W = m_pGame->GetViewportWidth(), H = m_pGame->GetViewportHeight();
    const bool held = m_nPendingAction == kPendingNext || m_nHeldKind == 0;
    if (m_pMenuFactory)
        m_pMenuFactory->FillRoundRect(g, W - 122, H - 47, 122, 44, held ? 0xFFF0B020 : 0xFF1F7A3A);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, 238, W - 61, H - 25, 3);
    }
    g->m_color = 0xFFFFFFFF;
}

void CControlMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    if (m_pMenuFactory)
        m_pMenuFactory->FillRoundRect(g, kPanelX, kPanelY, kPanelW, kPanelH, 0xA0FFFFFF);
    // Rows half out of the panel are still drawn in full, so the clip is what cuts them at its
    // edges. It has to be reset at the end, or later drawing would be cut to the panel as well.
    g->SetClip(kPanelX + 10, kPanelY, kPanelW - 20, kPanelH);
    const int W = m_pGame->GetViewportWidth();
    // The virtual pad with its four parts named, above the list.
    const int padTop = kPanelY + 10 + (m_nScroll - kScrollTop);
    g->m_color = 0xFFFFFFFF;
    PaintFrame(m_pControlSprite, g, 0, W / 2 - 200, padTop + 20);
    static const int kLabels[4] = {142, 1458, 1457, 1459};
    // Labels round the picture and the pad parts they point at: the stick,
    // the pass button, the shoot button and the sprint button.
    static const int kLabelPos[4][2] = {{180, 40}, {674, 40}, {180, 290}, {674, 290}};
    static const int kLineEnd[4][2] = {{300, 130}, {510, 120}, {430, 225}, {580, 200}};
    CFont* label = Font(3);
    for (int i = 0; i < 4; ++i) {
        g->m_color = 0xFFE02020;
        g->DrawLine(kLabelPos[i][0], padTop + kLabelPos[i][1] + (i < 2 ? 12 : -12), kLineEnd[i][0],
                    padTop + kLineEnd[i][1]);
        if (label) {
            label->SetFontColor(1);
            label->DrawString(g, kLabels[i], kLabelPos[i][0], padTop + kLabelPos[i][1], 3);
        }
    }
    // The rows inside the panel.
    CFont* desc = Font(2);
    for (int k = 0; k < kRows; ++k) {
        const int* row = kControlRows[k];
        // At the top position (60) row 0 is at 365 and row 1 at 425, both in view, while row 2 at
        // 485 lies past the panel's end at 426 and is skipped.
        const int y = m_nScroll + 305 + kRowStep * k;
        if (y + kRowStep < kPanelY || y > kPanelY + kPanelH)
            continue;
        CFont* name = Font(row[1]);
        if (row[4] == kHeading) {
            if (name) {
                name->SetFontColor(1);
                name->DrawString(g, row[0], W / 2, y + 25, 3);
            }
            g->m_color = 0xFF000000;
            g->DrawLine(kPanelX + 20, y + 48, kPanelX + kPanelW - 20, y + 48);
            g->DrawLine(kPanelX + 20, y + 50, kPanelX + kPanelW - 20, y + 50);
            continue;
        }
        g->m_color = 0xFFFFFFFF;
        PaintFrame(m_pControlSprite, g, 2, kPanelX + 15, y);
        PaintFrame(m_pControlSprite, g, row[3], kPanelX + 25 + row[5], y + 6 + row[6]);
        if (name) {
            name->SetFontColor(1);
            // InitPage gets the same text and the wrap width before DrawPage, so keep the two
            // calls paired and in this order.
            name->InitPage(StringInGame::GetText(row[0]), kNameColumnW - 60);
            name->DrawPage(g, StringInGame::GetText(row[0]), kPanelX + 80, y + 28, 6, 0);
        }
        if (desc) {
            desc->SetFontColor(1);
            desc->InitPage(StringInGame::GetText(row[4]), kDescriptionW);
            desc->DrawPage(g, StringInGame::GetText(row[4]), kPanelX + kNameColumnW + 60, y + 28, 6, 0);
        }
    }
    g->ResetClip();
    g->m_color = 0xFFFFFFFF;
}
