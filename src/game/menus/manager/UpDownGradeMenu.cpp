/*
 * Shows the clubs that change division at the end of a season and carries out the verdict on the
 * user's own club. The data comes from the master league if one is running, else from a national
 * league, and OnEnter and GoNext test the two in the same order. OnEnter copies the items, which
 * DrawItems reads by position: two clubs for the upper panel, then two for the lower. Leaving
 * through GoNext is what moves the career or league on, so it is more than a change of screen.
 */
#include "src/game/menus/manager/UpDownGradeMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/system/Touchpad.h"

using namespace ManagerScreens;

namespace {

const int kTitle = 2085, kTextGradeA = 2087, kTextGradeB = 2088, kTextPlace = 113, kTextPoints = 87;
const int kStep = 14;

// Returns null unless the tournament is a league and its current ruler really is a league ruler,
// so callers need only the one test.
CLeagueRuler* NationalLeague()
{
    CTournament* t = CTournament::GetTournament();
    if (!t || !t->IsLeague())
        return nullptr;
    return dynamic_cast<CLeagueRuler*>(CTournament::GetCurTournament());
}

}  // namespace

CUpDownGradeMenu::CUpDownGradeMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_nClub(0xFFFF), m_nSeason(0), m_bDragging(false), m_nDragY(0)
{
}

void CUpDownGradeMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowNext = true;
    m_nCursor = 0;
    m_items.clear();
    if (CMasterLeague* ml = MasterLeague()) {
        m_nClub = ml->GetMyTeamId();
        m_items = ml->GetUpDownGradeItems();
        m_nSeason = ml->GetSeasonIndex();
    } else if (CLeagueRuler* league = NationalLeague()) {
        m_nClub = league->GetMyTeamId();
        // The league ruler has an item type of its own, which is converted here so that DrawItems
        // handles a single type. The order must be kept, as it decides the panel and the place
        // shown.
        for (const CLeagueRuler::GradeItem& g : league->GetUpDownGradeItems())
            m_items.push_back(GradeItem{g.teamId, g.points});
        m_nSeason = league->GetSeasonCounter();
    }
    m_bDragging = false;
}

void CUpDownGradeMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    const int y = pad->GetPoint().y;
    // The first touch only sets the point from which the drag is measured.
    if (!m_bDragging) {
        m_bDragging = true;
        m_nDragY = y;
        return;
    }
    // One step is taken for each call in which the finger is at least 14 pixels from the reference
    // point, which then moves to the finger. A jump of 40 pixels is therefore one step, not two.
    if (y - m_nDragY >= kStep || m_nDragY - y >= kStep) {
        CompDraw::Sound(m_pGame, kSoundBrowse);
        if (y < m_nDragY)
            OnItemMoveUp();
        else
            OnItemMoveDown();
        m_nDragY = y;
    }
}

void CUpDownGradeMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    if (CMasterLeague* ml = MasterLeague()) {
        // The change of division is made before the hub opens, so the hub finds the new state. Any
        // verdict other than these three ends the game and leaves the division as it is.
        switch (ml->GetGameRanked()) {
        case kVerdictPromoted: ml->Upgrade(); break;
        case kVerdictRelegated: ml->Degrade(); break;
        case kVerdictStays: ml->SameGrade(); break;
        default: f->ChangeMenu(kGameOver, 0); return;
        }
        f->ChangeMenu(kHub, 0);
        return;
    }
    if (CLeagueRuler* league = NationalLeague()) {
        switch (league->GetGameRanked()) {
        case kVerdictPromoted: league->Upgrade(); break;
        case kVerdictRelegated: league->Degrade(); break;
        case kVerdictStays: league->SameGrade(); break;
        default: f->ChangeMenu(kGameOver, 0); return;
        }
        f->ChangeMenu(kCompetitionHub, 0);
    }
}

void CUpDownGradeMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CUpDownGradeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CUpDownGradeMenu::DrawItems(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    const int lang = Language(m_pGame);
    char buf[96];
    f->SetFontColor(0);
    SeasonText(buf, sizeof buf, m_nSeason, lang, true);
    f->DrawString(g, buf, 830, 62, 8);
    // Indexed like m_items by 2 * panel + j: items 0 and 1 are labelled 19 and 20, items 2 and 3
    // are labelled 1 and 2.
    static const int kPlaces[4] = {19, 20, 1, 2};
    for (int panel = 0; panel < 2; ++panel) {
        const int top = 95 + 175 * panel;
        g->m_color = 0x80000000;
        g->FillRect(60, top, 734, 160);
        g->m_color = 0xFFFFFFFF;
        if (CFont* h = Font(3)) {
            h->SetFontColor(0);
            h->DrawString(g, panel == 0 ? kTextGradeA : kTextGradeB, 427, top + 10, 1);
        }
        // A downward arrow for the clubs going down, an upward one for the
        // clubs coming up.
        g->m_color = panel == 0 ? 0xFFFF4040 : 0xFF40FF40;
        if (panel == 0)
            g->FillTriangle(90, top + 70, 120, top + 70, 105, top + 95);
        else
            g->FillTriangle(90, top + 95, 120, top + 95, 105, top + 70);
        g->m_color = 0xFFFFFFFF;
        for (int j = 0; j < 2; ++j) {
            const int i = 2 * panel + j;
            const int y = top + 60 + 50 * j;
            // For these languages the label is put together by the global object from the text id,
            // and FormatBuffer draws the result, so the two calls belong together.
            if (lang == 6 || lang == 14 || lang == 16) {
                if (CGlobal* global = GetGlobal()) {
                    global->FormatMultiLanguageStr("%s %d", kTextPlace, kPlaces[i]);
                    CompDraw::FormatBuffer(m_pGame, f, g, 150, y, 4);
                }
            } else {
                std::snprintf(buf, sizeof buf, "%s %d", CompDraw::Text(kTextPlace), kPlaces[i]);
                f->DrawString(g, buf, 150, y, 4);
            }
            // With fewer than four items the place label still appears, and the rest of the row
            // stays empty.
            if (i >= (int)m_items.size())
                continue;
            const GradeItem& item = m_items[i];
            if (m_pMenuFactory && ValidTeam(item.teamId)) {
                // The flag at 80 %, about its own centre.
                g->BeginScale(0.8f, 0.8f, 280 + 35, y - 14 + 24);
                m_pMenuFactory->DrawFlag(g, item.teamId, 280, y - 14);
                g->EndScale();
            }
            std::snprintf(buf, sizeof buf, "%s", CDataBase::GetTeamName(item.teamId));
            DrawScrollingText(g, buf, 460, y, 120, 20, f, 3);
            f->DrawString(g, kTextPoints, 640, y, 4);
            DrawNumber(f, g, item.points, 760, y, 8);
        }
    }
}
