/*
 * Shows one item of the fetched news feed at a time, reading it live from CRSSUtility instead of
 * keeping a copy. OnEnter takes the item count and the starting item, and FollowFeed checks both
 * against the feed again before an update or a move uses them. Drawing looks the item up once more
 * and may find none. A long description scrolls by a counter that advances with the drawing, not
 * with Update.
 */
#include "src/game/menus/frontend/RSSFeedMenu.h"

#include <cstdio>
#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Online/RSSUtility.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/MediaDraw.h"

CRSSFeedMenu::CRSSFeedMenu(CMenuFactory* factory) : CMenu(factory), m_nCount(0), m_nCurrent(0), m_nReturnScreen(0)
{
    m_bShowNext = false;
    m_bShowBack = true;
}

int& CRSSFeedMenu::ScrollY()
{
    static int scroll_y = 0;
    return scroll_y;
}

// A description of 12 lines gives a limit of 12 * 15 - 29 = 151, so the scroll runs up to 150 and
// then jumps to -120. DrawItems subtracts it from 150, so the text comes back at y 270, inside the
// clipped area, and climbs from there.
bool CRSSFeedMenu::StepScroll(int lines)
{
    if (lines <= kMaxWholeLines)
        return false;
    int& y = ScrollY();
    if (++y >= lines * kLineHeight - 29)
        y = kScrollRestart;
    return true;
}

void CRSSFeedMenu::OnEnter()
{
    CMenu::OnEnter();
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS6))
    {
        // release() hands the sheet to the factory, and OnExit asks the factory to let it go. A
        // sheet already in the slot is used as it is.
        auto sheet = std::make_unique<ASprite>("menu_2011\\MenuBG_Settings6", SCALE_LEVEL_X, 1, false);
        m_pMenuFactory->SetMenuSprite(sheet.release(), MENU_SPRITE_SETTINGS6);
    }
    m_nCount = CRSSUtility::GetCount();
    m_nReturnScreen = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : 0;
    m_nCurrent = m_nCurRssFeed;
    // The remembered index may not fit the feed as it is now; one out of range falls back to the
    // first item.
    if (m_nCurrent < 0 || m_nCurrent >= m_nCount)
        m_nCurrent = 0;
    m_nItemCount = m_nCount;
}

void CRSSFeedMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

bool CRSSFeedMenu::FollowFeed()
{
    const int now = CRSSUtility::GetCount();
    if (now <= 0) {
        m_nCount = 0;
        m_nCurrent = 0;
        GoBack();
        return false;
    }
    // The count only shrinks here; items added while the screen is open wait for the next OnEnter.
    // With the last of 5 items showing, a feed cut to 3 moves the index from 4 to 2.
    if (now < m_nCount)
        m_nCount = now;
    if (m_nCurrent >= m_nCount)
        m_nCurrent = m_nCount - 1;
    m_nItemCount = m_nCount;
    return true;
}

void CRSSFeedMenu::Update()
{
    // FollowFeed can leave through GoBack, so it runs only while this screen is the current one,
    // and the base update is skipped once the screen has been left.
    if (m_pMenuFactory && m_pMenuFactory->GetCurrentMenuId() == kScreenId && !FollowFeed())
        return;
    CMenu::Update();
}

void CRSSFeedMenu::OnItemMoveLeft()
{
    if (!FollowFeed())
        return;
    // Adding the count less one avoids a negative operand: at item 0 of 5, (0 + 4) % 5 gives 4,
    // the last item.
    m_nCurrent = (m_nCurrent + m_nCount - 1) % m_nCount;
    ScrollY() = 0;
}

void CRSSFeedMenu::OnItemMoveRight()
{
    if (!FollowFeed())
        return;
    m_nCurrent = (m_nCurrent + 1) % m_nCount;
    ScrollY() = 0;
}

void CRSSFeedMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(m_nReturnScreen);
}

void CRSSFeedMenu::FormatPosition(char* out, size_t size) const
{
    if (out && size)
        std::snprintf(out, size, "%d/%d", m_nCurrent + 1, m_nCount);
}

// Tests the index against the item list itself, not against m_nCount. On null, DrawItems still
// paints the frame and the position. The pointer leads into the feed, so it is fetched anew for
// each drawing and not kept.
const kx_item* CRSSFeedMenu::CurrentItem() const
{
    const kx_rss* rss = CRSSUtility::m_rss.get();
    if (!rss || rss->channels.empty())
        return nullptr;
    const auto& items = rss->channels[0].items;
    if (m_nCurrent < 0 || m_nCurrent >= (int)items.size())
        return nullptr;
    return &items[m_nCurrent];
}

void CRSSFeedMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CRSSFeedMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int w = m_pGame->GetViewportWidth();
    g->m_color = 0xFF533D85;
    g->DrawRect(45, 60, 760, 360);
    g->m_color = 0xFFFFFFFF;
    const kx_item* item = CurrentItem();
    if (item) {
        if (CFont* f = Font(2); f && !item->pubDate.empty()) {
            f->SetFontColor(0);
            f->InitPageEN(item->pubDate.c_str(), 490);
            f->DrawPageEN(g, item->pubDate.c_str(), 750, 75, 8 | 16, 0);
        }
        if (CFont* f = Font(3); f && !item->title.empty()) {
            f->SetFontColor(5);
            f->DrawStringEN(g, item->title.c_str(), 125, 125, 20, false, false);
            f->SetFontColor(0);
        }
        if (CFont* f = Font(2); f && !item->description.empty()) {
            f->SetFontColor(0);
            // InitPageEN has to come first: it lays the text out to the width, and the line count
            // that follows decides between scrolling and drawing it whole.
            f->InitPageEN(item->description.c_str(), kDescriptionWidth);
            const int lines = f->GetPageLines();
            if (StepScroll(lines)) {
                g->SetClip(100, 150, 620, 210);
                f->DrawPageEN(g, item->description.c_str(), 125, 150 - ScrollY(), 20, 0);
                g->ResetClip();
            } else {
                f->DrawPageEN(g, item->description.c_str(), 125, 150, 20, 0);
            }
        }
    }
    if (ShowsArrows()) {
        mediadraw::Anim(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 2, w / 2 - 50, 390);
        mediadraw::Anim(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 3, w / 2 + 50, 390);
    }
    if (CFont* f = Font(2)) {
        char pos[32];
        FormatPosition(pos, sizeof pos);
        f->SetFontColor(0);
        f->DrawString(g, pos, w / 2, 400, 3);
    }
}
