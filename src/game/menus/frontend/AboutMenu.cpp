/*
 * Scrolls the credits, by itself or by finger, and draws them in one of two ways chosen by
 * language. The line path builds a list of fixed-height rows in OnEnter; the page path works out
 * each entry's height while drawing. UpdateTouchpad adds to m_nScroll, and ApplyScroll turns whole
 * line heights into steps of m_nFirstLine. In the page path the drawing sets the line height that
 * the next update scrolls by, so drawing and updating depend on each other.
 */
#include "src/game/menus/frontend/AboutMenu.h"

#include <cstdio>
#include <cstring>

#include "src/game/menus/frontend/FrontDraw.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// Four groups of four, indexed by orientation: x, y, width, height. Orientation 1 gives x 10, y 30
// and a 160 by 160 area.
const int CAboutMenu::kCoord[16] = {260, 10,  10,  10,  42,  30,  30,  30,
                                    230, 160, 160, 160, 218, 160, 160, 160};

namespace {

// The last page-path entry with a credit (ids 260-371 and 422-495).
enum { kLastEntry = 185, kPageWrapHigh = 186 };

}  // namespace

CAboutMenu::CAboutMenu(CMenuFactory* factory)
    : CMenu(factory), m_nFirstLine(0), m_nScroll(0), m_nLineHeight(kGrid), m_bDragging(false), m_nLastX(0),
      m_nLastY(0), m_nLastCreditId(kLastCredit), m_szVersion{}
{
    m_bShowNext = true;
    m_bShowBack = false;
}

int CAboutMenu::Language() const { return m_pGame ? m_pGame->GetLanguageIndex() : 0; }

void CAboutMenu::AreaOf(int& x, int& y, int& w, int& h)
{
    const int o = GetOrientation() & 3;
    x = kCoord[o];
    y = kCoord[4 + o];
    w = kCoord[8 + o];
    h = kCoord[12 + o];
}

void CAboutMenu::OnEnter()
{
    CMenu::OnEnter();
    int x, y, w, h;
    AreaOf(x, y, w, h);
    const int previous = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : -1;
    // A return from menu 110 keeps the scroll position. Otherwise the first line starts negative,
    // which the page path draws as empty lines before the first credit.
    if (previous != 110) {
        m_nScroll = 0;
        m_nFirstLine = -(h / kGrid) - 1;
    }
    if (IsLinePath(Language()))
        InitChinaCredits((h - 20) / kGrid + 4);
    m_nLineHeight = kGrid;
    m_bDragging = false;
}

// Picks the characters at positions 2, 4 and 6, so "v.1.2.3" gives "V 1.2.3". Positions past the
// end read as '0': "v.1" gives "V 1.0.0".
void CAboutMenu::VersionLine(const char* text, char* out, int size)
{
    if (!out || size <= 0)
        return;
    const size_t n = text ? std::strlen(text) : 0;
    auto at = [&](size_t i) { return i < n ? text[i] : '0'; };
    std::snprintf(out, (size_t)size, "V %c.%c.%c", at(2), at(4), at(6));
}

// Both lists are emptied first, so entering the screen again doesn't add the credits twice. The
// leading blank rows let the text scroll into view.
void CAboutMenu::InitChinaCredits(int lead)
{
    m_entries.clear();
    m_groups.clear();
    for (int i = 0; i < lead - 1; ++i)
        m_entries.push_back(kBlankText);
    // Blank lines after each multi-line credit, ids 489-495.
    static const int kGroupBlanks[7] = {1, 7, 4, 2, 2, 3, 2};
    for (int id = kFirstCredit; id <= kLastCredit; ++id) {
        if (id >= 372 && id <= 421)
            continue;
        if (id == 261) {
            // A row of -1 stands for the version line, which DrawLinePath takes from m_szVersion.
            m_entries.push_back(-1);
            continue;
        }
        if (id >= 489) {
            // The row index is kept, not the text id, so DrawLinePath can tell which rows to draw
            // as wrapped pages. The blank rows after it make room for the extra lines; id 490 gets
            // 7.
            m_groups.push_back((int)m_entries.size());
            m_entries.push_back(id);
            for (int k = 0; k < kGroupBlanks[id - 489]; ++k)
                m_entries.push_back(kBlankText);
            continue;
        }
        m_entries.push_back(id);
    }
    VersionLine(StringInGame::GetText(261), m_szVersion, (int)sizeof(m_szVersion));
}

void CAboutMenu::WrapFirstLine()
{
    if (IsLinePath(Language())) {
        if (m_nFirstLine < 0 || m_nFirstLine >= (int)m_entries.size())
            m_nFirstLine = 0;
        return;
    }
    // Languages 14 and 16 take the page path's wrap too.
    if (m_nFirstLine < kPageWrapLine || m_nFirstLine >= m_nLastCreditId - 309)
        m_nFirstLine = kPageWrapLine;
}

void CAboutMenu::ApplyScroll()
{
    if (m_nLineHeight <= 0)
        m_nLineHeight = kGrid;
    // Whole lines move into m_nFirstLine and the rest stays as a pixel offset: with height 20, a
    // scroll of 45 moves 2 lines and leaves 5. The height was made positive above, so the division
    // can't be by zero.
    if (m_nScroll > m_nLineHeight || m_nScroll < -m_nLineHeight) {
        m_nFirstLine += m_nScroll / m_nLineHeight;
        m_nScroll %= m_nLineHeight;
        WrapFirstLine();
    }
}

void CAboutMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const bool held = pad && pad->IsPressed();
    if (!m_bDragging) {
        if (held) {
            const stTouchPoint p = pad->GetPoint();
            m_bDragging = true;
            m_nLastX = p.x;
            m_nLastY = p.y;
        }
        // The credits creep by one pixel per update while no drag is active, including the update
        // in which a drag begins.
        m_nScroll += 1;
    } else if (held) {
        const stTouchPoint p = pad->GetPoint();
        if (p.x != m_nLastX || p.y != m_nLastY) {
            // Moving the finger up scrolls forward: from y = 200 to 190 adds 10.
            m_nScroll += m_nLastY - p.y;
            m_nLastX = p.x;
            m_nLastY = p.y;
        }
    } else {
        m_bDragging = false;
    }
    ApplyScroll();
}

void CAboutMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(0);
}

void CAboutMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1833); }

void CAboutMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (IsLinePath(Language()))
        DrawLinePath(g);
    else
        DrawPagePath(g);
}

void CAboutMenu::DrawPagePath(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f)
        return;
    int ax, ay, aw, ah;
    AreaOf(ax, ay, aw, ah);
    const int cx = ax + aw / 2 + 31;
    ASprite* s = f->GetSprite();
    const int pitch = (s ? s->GetModuleHeight(0) : 16) + f->GetLineSpacing();
    // A pitch of zero or less would keep y from moving down the screen in the loop below.
    if (pitch <= 0)
        return;
    // Besides counting, this lays the text out in the font, so it must run just before DrawPage
    // for the same id. An empty page counts as one line.
    auto lines = [&](int id) {
        char* text = StringInGame::GetText(id);
        f->InitPage(text, aw + 200);
        const int n = f->GetPageLines();
        return n > 0 ? n : 1;
    };
    // The first visible entry decides how far the scroll moves a line.
    if (m_nFirstLine < 0 || m_nFirstLine > kLastEntry) {
        m_nLineHeight = pitch;
    } else {
        const int id = CreditIdOfEntry(m_nFirstLine);
        m_nLineHeight = pitch * lines(id) + (id > 487 ? pitch : 0);
    }
    g->SetClip(kClipX, kClipY, kClipW, kClipH);
    f->SetFontColor(0);
    int y = ay - 40;
    const int bottom = (ay + ah) * 3 / 2;
    for (int count = 0; y - m_nScroll < bottom; ++count) {
        const int n = m_nFirstLine + count;
        if (n < 0) {
            y += pitch;
        } else if (n <= kLastEntry) {
            const int id = CreditIdOfEntry(n);
            char* text = StringInGame::GetText(id);
            const int k = lines(id);
            f->DrawPage(g, text, cx, y - m_nScroll, 17, 0);
            y += pitch * k + (id >= 488 ? pitch : 0);
        } else if (n > kPageWrapHigh) {
            y += (n + 260 >= 488) ? 2 * pitch : pitch;
        }
        // Limits the loop whatever heights the entries add.
        if (count > 4096)
            break;
    }
    g->ResetClip();
}

void CAboutMenu::DrawLinePath(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f)
        return;
    int ax, ay, aw, ah;
    AreaOf(ax, ay, aw, ah);
    const int cx = ax + aw / 2 + 31;
    const int most = (ah - 20) / kGrid + 24;
    g->SetClip(kClipX, kClipY, kClipW, kClipH);
    f->SetFontColor(0);
    for (int k = 0; k < most; ++k) {
        const int e = m_nFirstLine + k;
        // A negative first line draws nothing until WrapFirstLine sets it to 0.
        if (e < 0 || e >= (int)m_entries.size())
            break;
        const int y = ay - 40 - m_nScroll + k * kGrid;
        const int id = m_entries[e];
        char* text = id < 0 ? m_szVersion : StringInGame::GetText(id);
        bool group = false;
        for (int gi : m_groups)
            group = group || gi == e;
        if (group) {
            f->InitPage(text, 400);
            f->DrawPage(g, text, cx, y, 17, 0);
        } else {
            f->DrawString(g, text, cx, y, 17);
        }
    }
    g->ResetClip();
}
