/*
 * Draws past matches as stacked panels and formats their score and date lines. A record is drawn
 * only while the flag of the same index in m_bPresent is set, so whoever fills m_records must set
 * the flag as well. DrawItems walks the two slots and hands each present one to DrawRecord, which
 * builds its texts in one small buffer and draws them at once. Entering the screen returns to the
 * first page before the list is loaded.
 */
#include "src/game/menus/online/MPMatchHistoryMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/online/MPLobbyCommon.h"
#include "src/system/StringInGame.h"

namespace {

// Team ids that have a name and an abbreviation in the text tables.
const int kTeamCount = 406;
// A team's abbreviation is this id plus the team id, so teams 0 to 405 use texts 905 to 1310.
const int kTeamAbbrText = 905;

}  // namespace

// Empty braces clear both arrays, so no record counts as present until one is filled.
CMPMatchHistoryMenu::CMPMatchHistoryMenu(CMenuFactory* factory)
    : CMenu(factory), m_records{}, m_bPresent{}, m_nPage(0)
{
}

void CMPMatchHistoryMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nPage = 0;
    LoadMatchHistoryList();
}

void CMPMatchHistoryMenu::OnItemPageDown()
{
    // Pages run from 0 to 19; paging stops at either end and does not wrap.
    if (m_nPage < kPages - 1)
        ++m_nPage;
}

void CMPMatchHistoryMenu::OnItemPageUp()
{
    if (m_nPage > 0)
        --m_nPage;
}

void CMPMatchHistoryMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kBackScreen);
}

void CMPMatchHistoryMenu::FormatScore(const MatchRecord& r, char* out, size_t size)
{
    std::snprintf(out, size, "%d : %d", (int)r.score[0], (int)r.score[1]);
}

void CMPMatchHistoryMenu::FormatDate(const MatchRecord& r, char* out, size_t size)
{
    struct tm t;
    std::memset(&t, 0, sizeof t);
    const time_t when = r.time;
    // A time that cannot be turned into a calendar date gives dashes of the same width instead of
    // fields that were not filled.
    if (!localtime_r(&when, &t)) {
        std::snprintf(out, size, "----/--/-- --:--");
        return;
    }
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024/01.
    std::snprintf(out, size, "%04d/%02d/%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min);
}

void CMPMatchHistoryMenu::DrawBG(CGraphics* g) { MPLobby::DrawBackground(m_pMenuFactory, g); }

void CMPMatchHistoryMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPMatchHistoryMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    CFont* f = Font(3);
    if (f)
        f->SetFontColor(0);
    MPLobby::DrawText(g, f, 2035, 60, 44, 0);
    for (int i = 0; i < kRecords; ++i)
        if (m_bPresent[i])
            DrawRecord(g, m_records[i], 80 + 170 * i);
}

// The sides stand at x 200 and 654, each 227 from the middle at 427. Tops are 170 apart and a
// panel is 160 high, which leaves a gap of 10.
void CMPMatchHistoryMenu::DrawRecord(CGraphics* g, const MatchRecord& r, int y)
{
    CFont* f = Font(3);
    g->m_color = 0x80000000;
    g->FillRect(40, y, 774, 160);
    g->m_color = 0xFFFFFFFF;
    char line[64];
    FormatDate(r, line, sizeof line);
    MPLobby::DrawText(g, f, line, 427, y + 14, 1);
    FormatScore(r, line, sizeof line);
    MPLobby::DrawText(g, f, line, 427, y + 60, 3);
    for (int side = 0; side < 2; ++side) {
        const int x = side == 0 ? 200 : 654;
        // Names from the record are bounded by their field.
        char name[sizeof r.name[side] + 1];
        // The precision stops the read at the field's 16 bytes, so a name that fills it needs no
        // terminator; the extra byte of the copy holds one.
        std::snprintf(name, sizeof name, "%.*s", (int)sizeof r.name[side], r.name[side]);
        if (m_pMenuFactory && f)
            m_pMenuFactory->DrawScrollingName(g, name, x - 90, y + 30, 180, 24, f, 0, 0, side == 1, 0);
        const int team = r.team[side];
        // An id outside the table draws neither abbreviation nor flag, but the side's two values
        // still follow.
        if (team >= 0 && team < kTeamCount) {
            MPLobby::DrawText(g, f, kTeamAbbrText + team, x + 20, y + 70, 3);
            if (m_pMenuFactory)
                m_pMenuFactory->DrawFlag(g, team, x - 60, y + 58);
        }
        std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(2037), (int)r.value2037[side]);
        MPLobby::DrawText(g, f, line, x, y + 110, 1);
        std::snprintf(line, sizeof line, "%s %d", StringInGame::GetText(2038), (int)r.value2038[side]);
        MPLobby::DrawText(g, f, line, x, y + 134, 1);
    }
}
