/*
 * Shows the hero's club seasons as a scrolling table under a row of career totals. OnEnter copies
 * the records and computes the totals once, so later drawing does not ask the career again. The
 * page buttons and finger drags both end in OnItemSlideUp or OnItemSlideDown, which change only
 * m_nScroll and play the sound. DrawItems then shows five seasons from that offset. Leaving in
 * either direction goes to the hub.
 */
#include "src/game/menus/hero/BaLTransferInfoMenu.h"

#include "src/game/menus/hero/BaLScreens.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Touchpad.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85 };
const size_t kMaxSounds = 16;

int Language(CGame* game) { return game ? game->GetLanguageIndex() : 0; }

}  // namespace

// ---- The club career (99) ------------------------------------------------------------

CBaLTransferInfoMenu::CBaLTransferInfoMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_totals(), m_nScroll(0), m_bDragging(false), m_nDragY(0)
{
}

std::array<int, CBaLTransferInfoMenu::kTotals> CBaLTransferInfoMenu::Totals(
    const std::vector<BaLHeroStatistic>& records)
{
    std::array<int, kTotals> t = {};
    // The ratings are summed in a wider type and divided after the loop, so no rounding builds up
    // from season to season. Ratings 65 and 70 sum to 135 and give 67. An empty list gives 0
    // without dividing.
    long long ratings = 0;
    for (const BaLHeroStatistic& r : records) {
        t[0] += r.goals;
        t[1] += r.assists;
        ratings += r.rating;
        t[3] += r.yellowCards;
        t[4] += r.redCards;
    }
    // The mean of the seasons' ratings, truncated once at the end.
    t[2] = records.empty() ? 0 : (int)(ratings / (long long)records.size());
    return t;
}

void CBaLTransferInfoMenu::SeasonLabel(char* out, size_t size, int season, int language)
{
    ManagerScreens::SeasonText(out, size, season, language, false);
}

void CBaLTransferInfoMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nScroll = 0;
    m_nCursor = -1;
    m_bShowNext = false;
    m_bShowBack = true;
    m_bDragging = false;
    m_records.clear();
    if (CBecomeLegend* career = BaLScreens::Career()) {
        const std::vector<BaLHeroStatistic>& all = career->GetAllHeroRecrodsClub();
        // At most the first 20 records are kept, as many as the table can reach: the last offset
        // 15 plus five rows.
        const size_t n = all.size() < (size_t)kMaxRecords ? all.size() : (size_t)kMaxRecords;
        m_records.assign(all.begin(), all.begin() + (long)n);
    }
    // Computed from the kept records, so the totals cover just the seasons the table can show.
    // Without a career they are all zero.
    m_totals = Totals(m_records);
}

void CBaLTransferInfoMenu::OnItemSlideUp()
{
    // The limit is fixed and does not depend on the number of records: at offset 15 the rows show
    // seasons 15 to 19, played or not.
    if (m_nScroll > kMaxScroll - 1)
        return;
    ++m_nScroll;
    if (m_sounds.size() >= kMaxSounds)
        m_sounds.erase(m_sounds.begin());
    m_sounds.push_back(BaLScreens::kSoundBrowse);
    CompDraw::Sound(m_pGame, BaLScreens::kSoundBrowse);
}

void CBaLTransferInfoMenu::OnItemSlideDown()
{
    if (m_nScroll < 1)
        return;
    --m_nScroll;
    if (m_sounds.size() >= kMaxSounds)
        m_sounds.erase(m_sounds.begin());
    m_sounds.push_back(BaLScreens::kSoundBrowse);
    CompDraw::Sound(m_pGame, BaLScreens::kSoundBrowse);
}

void CBaLTransferInfoMenu::UpdateTouchpad()
{
    CMainMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    if (!pad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    const stTouchPoint p = pad->GetPoint();
    if (!m_bDragging) {
        // A drag begins only with a new press inside the table, so a finger that slides in from
        // outside does not scroll. Once begun, the drag goes on even if the finger leaves the
        // area.
        if (pad->IsNewPress() && p.x > kDragLeft && p.x < kDragRight && p.y > kDragTop && p.y < kDragBottom) {
            m_bDragging = true;
            m_nDragY = p.y;
        }
        return;
    }
    const int dy = p.y - m_nDragY;
    if (std::abs(dy) < kDragPixels)
        return;
    // Measuring restarts from here, so one update scrolls by one season at most and the next needs
    // another 14 pixels.
    m_nDragY = p.y;
    // A finger moving up brings later seasons into view.
    if (dy < 0)
        OnItemSlideUp();
    else
        OnItemSlideDown();
}

void CBaLTransferInfoMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(BaLScreens::kHub);
}

void CBaLTransferInfoMenu::GoBack() { GoNext(); }

void CBaLTransferInfoMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kTitle);
    if (CFont* f = Font(5)) {
        f->SetFontColor(5);
        f->DrawString(g, kTitleTail, 835, 8, 24);
    }
}

void CBaLTransferInfoMenu::DrawTeamFlag(CGraphics* g, int team, int x, int y, int*)
{
    if (!g || !m_pMenuFactory || !ManagerScreens::ValidTeam(team))
        return;
    // The values are 16.16 fixed point: 39321 / 65536 is 0.6, so the flag is drawn at 60 percent.
    // Translating before scaling keeps x and y themselves unscaled.
    if (g_pGL) {
        g_pGL->glPushMatrix();
        g_pGL->glTranslatex(x * 65536, y * 65536, 0);
        g_pGL->glScalex(39321, 39321, 65536);
    }
    // The matrix already holds the position, so the flag goes to 0, 0; without GL it is drawn at
    // x, y in full size.
    m_pMenuFactory->DrawFlag(g, team, g_pGL ? 0 : x, g_pGL ? 0 : y);
    // Restores the matrix, or whatever is drawn next would be shifted and shrunk too.
    if (g_pGL)
        g_pGL->glPopMatrix();
}

void CBaLTransferInfoMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int lang = Language(m_pGame);
    g->m_color = kBorder;
    g->DrawRect(110, 52, 634, 98);
    g->DrawRect(110, 156, 634, 280);
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 19, 122, 62);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(5);
        f->DrawString(g, kPanelText, 170, 75, 4 | 2);
    }
    // The icons must stand in the order Totals fills its array, since one index picks both icon
    // and number.
    static const int kIcons[kTotals] = {201, 202, 206, 56, 55};
    for (int i = 0; i < kTotals; ++i) {
        const int cx = 250 + 110 * i;
        g->m_color = 0xFFFFFFFF;
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, kIcons[i], cx - 12, 92);
        if (!f)
            continue;
        f->SetFontColor(0);
        // Entry 2 is the mean rating in tenths, which needs DrawRating; the others are plain
        // counts.
        if (i == 2)
            ManagerScreens::DrawRating(m_pGame, f, g, m_totals[2], cx, 132, 1 | 2);
        else
            ManagerScreens::DrawNumber(f, g, m_totals[(size_t)i], cx, 132, 1 | 2);
    }
    if (!f)
        return;
    f->SetFontColor(5);
    f->DrawString(g, kHeadingClub, 360, 175, 1 | 2);
    f->DrawString(g, kHeadingGames, 620, 175, 1 | 2);
    for (int r = 0; r < kRows; ++r) {
        const int s = m_nScroll + r;
        const int y = 215 + 48 * r;
        char label[32];
        SeasonLabel(label, sizeof label, s, lang);
        f->SetFontColor(0);
        f->DrawString(g, label, 130, y, 4 | 2);
        g->m_color = kBorder;
        g->DrawLine(120, y + 22, 730, y + 22);
        // A season without a record keeps its caption and dividing line, so the table has five
        // rows even for a new career.
        if (s >= (int)m_records.size())
            continue;
        const BaLHeroStatistic& rec = m_records[(size_t)s];
        DrawTeamFlag(g, rec.clubTeam, 260, y - 14, nullptr);
        if (ManagerScreens::ValidTeam(rec.clubTeam))
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)rec.clubTeam)), 310, y, 4 | 2);
        ManagerScreens::DrawNumber(f, g, rec.appearances, 620, y, 1 | 2);
    }
    // The thumb moves 4 pixels per season, from 194 at offset 0 to 254 at offset 15. A larger
    // kMaxScroll would lengthen that path towards the lower button at 410.
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 40, 752, 160);
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 41, 752, 410);
    // The thumb runs on the buttons' middle, between them.
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 42, 760, 194 + 4 * m_nScroll);
}
