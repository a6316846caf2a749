/*
 * Shows one of three season award pages, picked by the factory's flow value at entry. OnEnter
 * copies the career's list into the menu and sets the row spacing; the drawing methods then work
 * from that copy, and ShownRows keeps their indexes inside it. Player and team ids become names
 * while drawing, and an id that fails its check gives a blank cell. GoBack also rewrites the
 * factory's flow before it opens the hub, while GoNext leaves it alone.
 */
#include "src/game/menus/hero/BaLAwardMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/hero/BaLScreens.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/career/BecomeLegend.h"

// One position text per row of the eleven, so the label comes from the row and not from the
// player's own positions. The list must therefore arrive in this order: one entry of the first
// kind, four of the second, then three and three.
const int16_t CBaLAwardMenu::kPosName[kBest11] = {3, 4, 4, 4, 4, 5, 5, 5, 6, 6, 6};

namespace {

enum : unsigned { kBorder = 0xFF533D85 };
const int kTableX = 60, kTableW = 734, kHeaderY = 62;

// The range test comes before the cast because narrowing would wrap: 65536 would turn into player
// 0 and show a wrong name. Ids outside the range give an empty string, which can still be drawn or
// formatted.
const char* PlayerName(int id) { return id >= 0 && id <= 0xFFFF ? CDataBase::GetPlayerName((unsigned short)id) : ""; }
const char* TeamName(int id) { return ManagerScreens::ValidTeam(id) ? CDataBase::GetTeamName((unsigned short)id) : ""; }

}  // namespace

CBaLAwardMenu::CBaLAwardMenu(CMenuFactory* factory)
    : CMenu(factory), m_nRows(0), m_nRowHeight(0), m_nBestPlayer(-1), m_nFlow(0)
{
}

void CBaLAwardMenu::OnEnter()
{
    CMenu::OnEnter();
    // Everything is cleared first, since the menu object may still hold the lists of an earlier
    // visit. Without a career, or with another flow value, the page then stays empty.
    m_nRows = 0;
    m_nRowHeight = 0;
    m_nBestPlayer = -1;
    m_nFlow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    m_promising.clear();
    m_best11.clear();
    if (CBecomeLegend* career = BaLScreens::Career()) {
        switch (m_nFlow) {
        case kFlowPromising:
            // The list is copied after this call, so the page shows what the call leaves in the
            // career.
            career->InitPromisingYounger();
            m_promising = career->GetPromisingYounger();
            m_nRows = 10;
            m_nRowHeight = 21;
            break;
        case kFlowBest11:
            career->GenBest11();
            m_best11 = career->GetBest11();
            m_nRows = 11;
            m_nRowHeight = 19;
            break;
        case kFlowBestPlayer:
            // This page takes the eleven as the career already holds it, with no GenBest11 call
            // here. The best player is an index into that list, not a player id, so both must be
            // read together.
            m_best11 = career->GetBest11();
            m_nBestPlayer = career->GetBestPlayer();
            m_nRows = 6;
            m_nRowHeight = 24;
            break;
        default: break;
        }
    }
    // This is the page's planned row count, which can exceed the entries held; drawing goes by
    // ShownRows instead.
    m_nItemCount = m_nRows;
    m_nCursor = 0;
    m_bShowNext = false;
    m_bShowBack = true;
}

int CBaLAwardMenu::ShownRows() const
{
    switch (m_nFlow) {
    case kFlowPromising: return (int)m_promising.size() < kMaxPromising ? (int)m_promising.size() : kMaxPromising;
    case kFlowBest11: return (int)m_best11.size() < kBest11 ? (int)m_best11.size() : kBest11;
    // All six lines describe one player, so the answer is six or nothing. The start value -1 and
    // an index past the list's end both give 0.
    case kFlowBestPlayer: return m_nBestPlayer >= 0 && m_nBestPlayer < (int)m_best11.size() ? 6 : 0;
    default: return 0;
    }
}

void CBaLAwardMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    // The hub's open rank list goes on as the league's.
    m_pMenuFactory->m_nFlow = kFlowLeagueRank;
    m_pMenuFactory->ChangeMenu(kHub);
}

void CBaLAwardMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kHub);
}

void CBaLAwardMenu::DrawTitle(CGraphics* g)
{
    // The title follows the factory's current flow, whereas DrawItems uses the value saved on
    // entry. Other flow values draw no title.
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    if (flow == kFlowPromising)
        CMenu::DrawTitle(g, 2323);
    else if (flow == kFlowBest11)
        CMenu::DrawTitle(g, 2324);
    else if (flow == kFlowBestPlayer)
        CMenu::DrawTitle(g, 2325);
}

void CBaLAwardMenu::DrawRating(CGraphics* g, int tenths, int x, int y)
{
    ManagerScreens::DrawRating(m_pGame, Font(3), g, tenths, x, y, 1 | 2);
}

void CBaLAwardMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_nFlow == kFlowPromising)
        DrawPromising(g);
    else if (m_nFlow == kFlowBest11)
        DrawBest11(g);
    else if (m_nFlow == kFlowBestPlayer)
        DrawBestPlayer(g);
}

void CBaLAwardMenu::DrawPromising(CGraphics* g)
{
    CFont* f = Font(3);
    if (!f)
        return;
    // Row height plus a gap of 10: 21 gives a step of 31, so ten rows take 310 units.
    const int step = m_nRowHeight + 10;
    const int columns[4] = {kTableX + 30, kTableX + 90, kTableX + 400, kTableX + 660};
    const int headers[4] = {113, 114, 115, 116};
    f->SetFontColor(5);
    f->DrawString(g, headers[0], columns[0], kHeaderY + 10, 1 | 2);
    f->DrawString(g, headers[1], columns[1], kHeaderY + 10, 4 | 2);
    f->DrawString(g, headers[2], columns[2], kHeaderY + 10, 4 | 2);
    f->DrawString(g, headers[3], columns[3], kHeaderY + 10, 1 | 2);
    const int rows = ShownRows();
    for (int i = 0; i < rows; ++i) {
        const PromisingYoungerInfo& p = m_promising[(size_t)i];
        // The first row starts at 62 + 26 = 88, its text sits at 88 + 15 = 103 and its rule at 88
        // + 27 = 115. The tenth starts at 367 with its rule at 394.
        const int y = kHeaderY + 26 + step * i;
        g->m_color = kBorder;
        g->DrawLine(kTableX, y + step - 4, kTableX + kTableW, y + step - 4);
        f->SetFontColor(0);
        ManagerScreens::DrawNumber(f, g, i + 1, columns[0], y + step / 2, 1 | 2);
        f->DrawString(g, const_cast<char*>(PlayerName(p.playerId)), columns[1], y + step / 2, 4 | 2);
        f->DrawString(g, const_cast<char*>(TeamName(p.teamId)), columns[2], y + step / 2, 4 | 2);
        DrawRating(g, p.rating, columns[3], y + step / 2);
    }
}

void CBaLAwardMenu::DrawBest11(CGraphics* g)
{
    CFont* f = Font(3);
    if (!f)
        return;
    const int step = m_nRowHeight + 10;
    const int columns[3] = {kTableX + 50, kTableX + 140, kTableX + 460};
    f->SetFontColor(5);
    f->DrawString(g, 1534, columns[0], kHeaderY + 10, 1 | 2);
    f->DrawString(g, 114, columns[1], kHeaderY + 10, 4 | 2);
    f->DrawString(g, 115, columns[2], kHeaderY + 10, 4 | 2);
    const int rows = ShownRows();
    for (int i = 0; i < rows; ++i) {
        const Best11Info& b = m_best11[(size_t)i];
        // With a step of 29 the rows start at 86, 115 and so on; the eleventh starts at 376 and
        // its rule lies at 402.
        const int y = kHeaderY + 24 + step * i;
        g->m_color = kBorder;
        g->DrawLine(kTableX, y + step - 3, kTableX + kTableW, y + step - 3);
        f->SetFontColor(0);
        // The index stays inside kPosName because ShownRows never returns more than kBest11 for
        // this page.
        f->DrawString(g, kPosName[i], columns[0], y + step / 2, 1 | 2);
        f->DrawString(g, const_cast<char*>(PlayerName(b.playerId)), columns[1], y + step / 2, 4 | 2);
        f->DrawString(g, const_cast<char*>(TeamName(b.teamId)), columns[2], y + step / 2, 4 | 2);
    }
}

void CBaLAwardMenu::DrawBestPlayer(CGraphics* g)
{
    CFont* f = Font(3);
    // The zero row count also covers a bad best-player index, so this test must stay ahead of the
    // list access below.
    if (!f || ShownRows() == 0)
        return;
    const Best11Info& b = m_best11[(size_t)m_nBestPlayer];
    _PlayerDataBase rec;
    // Zeroed because a negative player id skips the load; age, height and weight then read 0
    // instead of stack garbage.
    std::memset(&rec, 0, sizeof rec);
    if (b.playerId >= 0)
        CDataBase::LoadPlayerDataBase(b.playerId, &rec, -1);
    // Each value is formatted into its own buffer so that one loop can draw all six. Names longer
    // than 63 bytes are cut.
    char values[6][64];
    std::snprintf(values[0], sizeof values[0], "%s", PlayerName(b.playerId));
    std::snprintf(values[1], sizeof values[1], "%s", TeamName(b.teamId));
    const int pos = CTeamManager::GetPosTextIndex(b.positions, 1);
    std::snprintf(values[2], sizeof values[2], "%s", pos >= 0 ? CompDraw::Text(pos) : "");
    std::snprintf(values[3], sizeof values[3], "%d", (int)rec.data[_PlayerDataBase::kAge]);
    std::snprintf(values[4], sizeof values[4], "%d cm", (int)rec.data[_PlayerDataBase::kHeight]);
    std::snprintf(values[5], sizeof values[5], "%d kg", (int)rec.data[_PlayerDataBase::kWeight]);
    // Paired with the values by index, so a line moved in one array must move in the other too.
    const int labels[6] = {1567, 1596, 1570, 1569, 1571, 1572};
    const int step = m_nRowHeight + 10;
    g->m_color = kBorder;
    // The step is 34, so the box is 224 high and ends at 314, just below the last rule at 304.
    g->DrawRect(200, 90, 454, step * 6 + 20);
    for (int i = 0; i < 6; ++i) {
        const int y = 100 + step * i + step / 2;
        f->SetFontColor(5);
        f->DrawString(g, labels[i], 220, y, 4 | 2);
        f->SetFontColor(0);
        f->DrawString(g, values[i], 634, y, 8 | 2);
        g->m_color = kBorder;
        g->DrawLine(210, y + step / 2, 644, y + step / 2);
    }
}
