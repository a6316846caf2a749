/*
 * Shows a club's or national team's record for one season and lets the user step back through
 * earlier ones. OnEnter stores the flow and the current season, then LoadSeason copies the record
 * for m_nSeason into m_record; left and right change the season and load again. DrawItems works
 * from that copy and ends early for the national team, which has no league lines.
 */
#include "src/game/menus/manager/SeasonResultMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"

using namespace ManagerScreens;

namespace {

const int kTitle = 2085, kTextPosition = 1566, kTextWinRatio = 1999, kTextLeagueCup = 71, kTextChampions = 2105,
          kTextNationalCup = 47, kTextGroupStage = 1919, kTextDecimal = 1861;
// Competition names are consecutive text ids, so type t is text 47 + t for types 0 to 16.
const int kFirstCompetitionText = 47, kCompetitionTypes = 17;

}  // namespace

const int CSeasonResultMenu::kLeagueCupStageText[6] = {2120, 2121, 2122, 2123, 2124, 2125};

CSeasonResultMenu::CSeasonResultMenu(CMenuFactory* factory)
    : CMenu(factory), m_nClub(0xFFFF), m_nCurSeason(0), m_nSeason(0), m_record(TeamSortItemEx::New(0xFFFF)),
      m_bCupGrouped(0), m_nFlow(0)
{
}

// Stages 3 to 7 map to texts 2121 to 2125, so stage 5 gives 2123. Other stages fall back to 2121.
int CSeasonResultMenu::GetNationalCupStrId(int stage) { return stage >= 3 && stage <= 7 ? 2121 + (stage - 3) : 2121; }

// The ratio is in hundredths of a percent: 5000 prints as 50%, 6667 as 66 and 67 around the
// separator, and 5005 keeps its zero as 05. The separator is a translated text for languages up to
// 4, and for 5 on the national page only; otherwise it is a point.
void CSeasonResultMenu::FormatWinRatio(char* out, size_t size, int ratio, int language, bool nationalPage)
{
    if (!out || size == 0)
        return;
    if (ratio % 100 == 0)
        std::snprintf(out, size, "%d%%", ratio / 100);
    else if (language <= 4 || (nationalPage && language == 5))
        std::snprintf(out, size, "%d%s%02d%%", ratio / 100, CompDraw::Text(kTextDecimal), ratio % 100);
    else
        std::snprintf(out, size, "%d.%02d%%", ratio / 100, ratio % 100);
}

void CSeasonResultMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowNext = false;
    m_nCursor = 0;
    // The flow has to be stored before LoadSeason, which uses it to choose between national and
    // club records.
    m_nFlow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    IMatchRuler* r = CTournament::GetCurTournament();
    // 0xFFFF stands for no club. In the legend career LoadSeason replaces this id with the one in
    // the record.
    m_nClub = r ? r->GetMyTeamId() : 0xFFFF;
    m_bCupGrouped = 0;
    CComposeMatchRuler* career = Career();
    m_nCurSeason = m_nSeason = career ? career->GetSeasonIndex() : 0;
    LoadSeason();
    IMatchRuler* cup = nullptr;
    // The cup looked at depends on the page: the national cup for the legend's national flow,
    // otherwise the champion cup.
    if (career)
        cup = career->GetTypeRuler(CurType() == kTypeBecomeLegend && m_nFlow == kFlowHeroNational
                                       ? CCalendar::MATCH_NATIONAL_CUP
                                       : CCalendar::MATCH_CHAMPION_CUP);
    m_bCupGrouped = cup && cup->IsGrouped() ? 1 : 0;
    // A champion round of -1 turns the group stage text off for the club manager career, even if
    // the cup itself has groups. The cast lets a stored byte of 0xFF compare equal to -1.
    if (CurType() == kTypeMasterLeague && (int8_t)m_record.championRound == -1)
        m_bCupGrouped = 0;
    // Variant 1 goes with the season arrows, which are pointless while season 0 is the only one.
    m_nTouchVariant = m_nCurSeason > 0 ? 1 : 0;
}

// The manager career is asked first, then the legend one; with neither, the record keeps its
// previous contents.
void CSeasonResultMenu::LoadSeason()
{
    if (CMasterLeague* ml = MasterLeague()) {
        m_record = ml->GetYearRecrods(m_nSeason);
        return;
    }
    if (CBecomeLegend* bl = BecomeLegend()) {
        m_record = m_nFlow == kFlowHeroNational ? bl->GetYearRecrodsNational(m_nSeason) : bl->GetYearRecrods(m_nSeason);
        // The legend's team can differ between seasons, so the flag and name follow the record
        // loaded.
        m_nClub = m_record.teamId;
    }
}

// m_bCupGrouped describes the cup as it stands now, so it says nothing about past seasons; those
// show the round from their record.
bool CSeasonResultMenu::ShowsGroupStage() const { return m_bCupGrouped && m_nSeason == m_nCurSeason; }

void CSeasonResultMenu::OnItemMoveLeft()
{
    // Browsing stops at season 0 and at the current season instead of wrapping round.
    if (m_nSeason > 0) {
        --m_nSeason;
        LoadSeason();
    }
}

void CSeasonResultMenu::OnItemMoveRight()
{
    if (m_nSeason < m_nCurSeason) {
        ++m_nSeason;
        LoadSeason();
    }
}

void CSeasonResultMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(CurType() == kTypeMasterLeague ? kHub : kLegendHub, 0);
}

void CSeasonResultMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(60, 70, 734, 350);
    g->m_color = 0xFFFFFFFF;
}

void CSeasonResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CSeasonResultMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    const int lang = Language(m_pGame);
    char buf[96];
    f->SetFontColor(0);
    SeasonText(buf, sizeof buf, m_nSeason, lang, true);
    f->DrawString(g, buf, 427, 85, 1);
    g->m_color = 0xFFFFFFFF;
    // The season arrows: the menu's page arrows, centred in their touch
    // areas (280-350 and 510-580, y 70-120).
    ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
    if (m_nTouchVariant == 1 && arrows) {
        arrows->PaintAFrame(g, 2, 0, 315, 95, 0, 0, 0);
        arrows->PaintAFrame(g, 3, 0, 545, 95, 0, 0, 0);
    }
    if (m_pMenuFactory && ValidTeam(m_nClub))
        m_pMenuFactory->DrawFlag(g, m_nClub, 90, 115);
    std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamName(m_nClub));
    f->DrawString(g, buf, 170, 130, 4);
    // The record: wins, draws, losses, goals for and against, difference.
    const TeamSortItemEx& r = m_record;
    // The goal difference is taken in int so that it can be negative: 3 for and 5 against give -2.
    const int values[6] = {r.wins, r.draws, r.losses, r.goalsFor, r.goalsAgainst, (int)r.goalsFor - (int)r.goalsAgainst};
    for (int i = 0; i < 6; ++i) {
        // Heading texts 88 to 93 are in the same order as the values, with columns 100 apart from
        // x 120 to 620.
        f->DrawString(g, 88 + i, 120 + 100 * i, 180, 1);
        DrawNumber(f, g, values[i], 120 + 100 * i, 210, 1);
    }
    // A yellow and a red rectangle stand for the cards, each beside its count; white is restored
    // before the text.
    g->m_color = 0xFFFFFF00;
    g->FillRect(700, 175, 14, 20);
    g->m_color = 0xFFFF0000;
    g->FillRect(700, 205, 14, 20);
    g->m_color = 0xFFFFFFFF;
    DrawNumber(f, g, r.yellowCards, 725, 180, 4);
    DrawNumber(f, g, r.redCards, 725, 210, 4);

    const bool national = CurType() == kTypeBecomeLegend && m_nFlow == kFlowHeroNational;
    char ratio[32];
    FormatWinRatio(ratio, sizeof ratio, r.winRate, lang, national);
    if (national) {
        f->DrawString(g, kTextNationalCup, 120, 260, 4);
        // While the current cup is grouped, the group stage text replaces the round from the
        // record.
        f->DrawString(g, ShowsGroupStage() ? kTextGroupStage : GetNationalCupStrId(r.leagueCupRound), 500, 260, 4);
        f->DrawString(g, kTextWinRatio, 120, 300, 4);
        f->DrawString(g, ratio, 500, 300, 4);
        return;
    }
    // The league the club played, its position; a type the tables do not
    // know shows no league name.
    if (r.clType >= 0 && r.clType < kCompetitionTypes)
        f->DrawString(g, kFirstCompetitionText + r.clType, 120, 260, 4);
    // Languages from 5 up go through the global's own formatter. FormatBuffer receives no string,
    // so it depends on the format call directly before it.
    if (lang >= 5) {
        if (CGlobal* global = GetGlobal()) {
            global->FormatMultiLanguageStr("%s %d", kTextPosition, (int)r.leagueRank);
            CompDraw::FormatBuffer(m_pGame, f, g, 500, 260, 4);
        }
    } else {
        std::snprintf(buf, sizeof buf, "%s %d", CompDraw::Text(kTextPosition), (int)r.leagueRank);
        f->DrawString(g, buf, 500, 260, 4);
    }
    f->DrawString(g, kTextWinRatio, 120, 295, 4);
    f->DrawString(g, ratio, 500, 295, 4);
    f->DrawString(g, kTextLeagueCup, 120, 330, 4);
    // The stage table has six entries; a round of 6 or more leaves the column blank beside its
    // label.
    if (r.leagueCupRound < 6)
        f->DrawString(g, kLeagueCupStageText[r.leagueCupRound], 500, 330, 4);
    f->DrawString(g, kTextChampions, 120, 365, 4);
    // The cast to int8_t passes a stored 0xFF on as -1, the value OnEnter tests for.
    f->DrawString(g, ShowsGroupStage() ? kTextGroupStage : GetChampionStrId((int8_t)r.championRound), 500, 365, 4);
}
