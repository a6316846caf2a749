/*
 * Lets the player pick the hero's nation from pages of flags. The shared CTeamMatrix holds the
 * current page as its row and the flag as its column, and lives from OnEnter to OnExit. Paging and
 * touch move the grid first and then call LoadSelection, which copies the position and team into
 * the factory's panel. Drawing and GoNext take the selection from that panel, so a grid move
 * without LoadSelection would not show.
 */
#include "src/game/menus/hero/BaLNationalityMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/Touchpad.h"

namespace {

const int kTitle = 2092;
const unsigned kSoundMove = 373;
const int kFlagFound = 5;
const unsigned kFrameColour = 0xFF533D85;

CTeamMatrix* Grid() { return CTeamMatrix::GetInstance(); }

}  // namespace

CBaLNationalityMenu::CBaLNationalityMenu(CMenuFactory* factory)
    : CMenu(factory), m_nSlide(0), m_nShownRow(0), m_nShownCol(0)
{
}

CBaLNationalityMenu::~CBaLNationalityMenu() = default;

// The factory pointer is not tested here, so callers must do that first, as LoadSelection, GoNext
// and DrawItems do.
MenuTeamPanel& CBaLNationalityMenu::GetCurTeamValue() { return m_pMenuFactory->GetTeamPanel(2); }

int CBaLNationalityMenu::FlagsPerRow() const
{
    const CTeamMatrix* grid = Grid();
    // Touch and drawing must use the same width, or a finger would select another flag than the
    // one under it. The wider row keeps big pages to three rows: 21 flags make 7, 7, 7 and 22 make
    // 8, 8, 6.
    return (grid && grid->GetColCount() >= 22) ? 8 : 7;
}

void CBaLNationalityMenu::LoadSelection()
{
    CTeamMatrix* grid = Grid();
    if (!grid || !m_pMenuFactory)
        return;
    MenuTeamPanel& cur = GetCurTeamValue();
    // The grid counts its current row and column from one, the panel from zero.
    cur.area = grid->GetCurRow() - 1;
    cur.index = grid->GetCurCol() - 1;
    CTournament* store = CTournament::GetTournament();
    if (!store || !store->IsNewTeamUnlock()) {
        const uint16_t id = grid->GetTeam((unsigned char)cur.area, (unsigned char)cur.index);
        // An empty place becomes -1, the value that GoNext refuses and DrawItems leaves without
        // flag and name.
        cur.team = id == CTeamMatrix::kNoTeam ? -1 : id;
    }
    if (cur.team >= 0)
        CTeamSelectionMenu::LoadTeamValue(cur, cur.team);
}

void CBaLNationalityMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = -1;
    m_nTouchVariant = 0;
    // The grid must be set up before LoadSelection, which reads the current row and column from
    // it.
    CTeamMatrix::Initialize((CL_TYPE)0, true);
    LoadSelection();
    m_nSlide = 0;
}

void CBaLNationalityMenu::OnExit() { CTeamMatrix::Destory(); }

void CBaLNationalityMenu::UpdateTouchpad()
{
    // The slide runs one step towards zero per update from either side, so a page settles after
    // five updates.
    if (m_nSlide > 0)
        --m_nSlide;
    else if (m_nSlide < 0)
        ++m_nSlide;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    CTeamMatrix* grid = Grid();
    if (pad && pad->IsPressed() && grid && m_pMenuFactory) {
        const stTouchPoint p = pad->GetPoint();
        const int W = m_pGame->GetViewportWidth();
        // Moves the touch into the flag page's own coordinates, the page being centred. In a
        // viewport 854 wide the left edge is 141, so a touch at x 200, y 300 becomes 59, 72.
        stTouchPoint q{p.x - (W - kFlagPageWidth) / 2, p.y - kFlagPageY};
        int row = 0, column = -1;
        if (m_pMenuFactory->UpdateTouchFlagPageGroup(q, row, column, FlagsPerRow()) == kFlagFound && column >= 0 &&
            column < grid->GetColCount()) {
            const int before = grid->GetCurCol() - 1;
            grid->SetCurCol(column);
            LoadSelection();
            // This runs on every update while the finger is down, so the sound is tied to a change
            // of column; otherwise a held finger would repeat it.
            if (before != column)
                CompDraw::Sound(m_pGame, kSoundMove);
        }
    }
    CMenu::UpdateTouchpad();
}

void CBaLNationalityMenu::OnItemPageUp()
{
    CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    // A positive slide draws the page right of the middle: in a viewport 854 wide, 5 * 854 / 25
    // shifts it by 170 pixels at first.
    m_nSlide = kSlideSteps;
    m_nShownRow = grid->GetCurRow() - 1;
    m_nShownCol = grid->GetCurCol() - 1;
    grid->DecRow();
    LoadSelection();
}

void CBaLNationalityMenu::OnItemPageDown()
{
    CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    // The negative sign starts the page the same distance to the left of the middle.
    m_nSlide = -kSlideSteps;
    m_nShownRow = grid->GetCurRow() - 1;
    m_nShownCol = grid->GetCurCol() - 1;
    grid->IncRow();
    LoadSelection();
    CompDraw::Sound(m_pGame, kSoundMove);
}

void CBaLNationalityMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    const MenuTeamPanel& cur = GetCurTeamValue();
    // A selection without a team (an empty place of the grid) is no nation.
    if (cur.team < 0 || cur.team >= CBecomeLegend::kNationalTeams)
        return;
    CTournament* store = CTournament::GetTournament();
    if (CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr) {
        // The range test above has already turned away -1, which this cast would make 255.
        career->RegistPlayerNation((unsigned char)cur.team);
        // Setting the slot to 255 along with the nation keeps no slot from an earlier choice.
        career->GetHero().m_nNationalSlot = kNoNationalSlot;
    }
    m_pMenuFactory->ChangeMenu(kAppearance);
}

void CBaLNationalityMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kNameEntry);
}

void CBaLNationalityMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBaLNationalityMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    MenuTeamPanel& cur = GetCurTeamValue();
    g->m_color = kFrameColour;
    g->DrawRect(9, 60, W - 18, 98);
    g->m_color = 0xFFFFFFFFu;
    if (cur.team >= 0) {
        m_pMenuFactory->DrawBigFlag(g, cur.team, W / 2 - 120, 109, 3);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)cur.team)), W / 2 + 20, 109, 6);
        }
    }
    const int perRow = FlagsPerRow();
    const CTeamMatrix* grid = Grid();
    const bool arrows = grid && grid->GetRowCount() > 1;
    // A new page slides in from the side it was paged from.
    const int centre = W / 2 + m_nSlide * W / (5 * kSlideSteps);
    m_pMenuFactory->DrawFlagPageGroup(g, cur.area, cur.index, centre, kFlagPageY, perRow, arrows, true, true, nullptr,
                                      false, -1, false, false);
}
