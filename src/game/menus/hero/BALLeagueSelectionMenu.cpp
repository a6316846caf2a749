/*
 * Lets the player choose a league for the career from a strip of flags and shows that league's
 * clubs below. The strip keeps its own index and pixel offset, while the clubs come from the team
 * matrix's current row; both are stepped together and neither is computed from the other. Touches
 * pass from UpdateTouchpad to UpdateTouchTeamPage, which drags the strip or starts a fling. Update
 * then moves the fling and lets SettleCarousel turn a large enough offset into a league change.
 * The matrix exists from OnEnter to OnExit.
 */
#include "src/game/menus/hero/BALLeagueSelectionMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/Touchpad.h"

// Flag of each league by strip index. The order has to agree with the rows of the team matrix, or
// a flag would stand above another league's clubs.
const int CBALLeagueSelectionMenu::NATION_ARRAY[kLeagues] = {2, 7, 12, 10, 0, 6, 51, 54, 53, 38};
// The values stand with the declarations in the class; before C++17 these definitions are needed
// if a constant is bound to a reference.
const int CBALLeagueSelectionMenu::kFlagPerRow;
const int CBALLeagueSelectionMenu::kFlagPerColumn;

namespace {

const int kTitle = 1558;
const unsigned kFrameColour = 0xFF533D85;
const unsigned kCodePlate = 0xFF0B1A33;

CTeamMatrix* Grid() { return CTeamMatrix::GetInstance(); }

}  // namespace

CBALLeagueSelectionMenu::CBALLeagueSelectionMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_nCarousel(0), m_nOffset(0), m_bDragging(false), m_nLastX(0), m_nMoves(0),
      m_bFlying(false), m_bFlyLeft(false), m_nFlySteps(0), m_bWasPressed(false)
{
}

CBALLeagueSelectionMenu::~CBALLeagueSelectionMenu() = default;

// The panel belongs to the menu factory. The pointer is not tested here, so callers must do it, as
// LoadSelection does.
MenuTeamPanel& CBALLeagueSelectionMenu::GetCurTeamValue() { return m_pMenuFactory->GetTeamPanel(2); }

void CBALLeagueSelectionMenu::LoadSelection()
{
    CTeamMatrix* grid = Grid();
    if (!grid || !m_pMenuFactory)
        return;
    MenuTeamPanel& cur = GetCurTeamValue();
    // The matrix counts its cursor from 1, the panel and GetTeam from 0.
    cur.area = grid->GetCurRow() - 1;
    cur.index = grid->GetCurCol() - 1;
    CTournament* store = CTournament::GetTournament();
    // While the tournament reports a newly unlocked team, the team already in the panel stays and
    // only area and index are updated.
    if (!store || !store->IsNewTeamUnlock()) {
        const uint16_t id = grid->GetTeam((unsigned char)cur.area, (unsigned char)cur.index);
        // An empty cell becomes -1, which keeps LoadTeamValue from being called for it.
        cur.team = id == CTeamMatrix::kNoTeam ? -1 : id;
    }
    if (cur.team >= 0)
        CTeamSelectionMenu::LoadTeamValue(cur, cur.team);
}

void CBALLeagueSelectionMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = -1;
    m_bDragging = false;
    m_bFlying = false;
    m_nOffset = 0;
    m_nCarousel = 0;
    m_nFlySteps = 0;
    m_nMoves = 0;
    m_bWasPressed = false;
    // The matrix must be set up before LoadSelection reads it. Strip index and row are both reset,
    // so they start in step.
    CTeamMatrix::Initialize((CL_TYPE)19, true);
    if (CTeamMatrix* grid = Grid())
        grid->SetCurRow(0);
    LoadSelection();
}

void CBALLeagueSelectionMenu::OnExit() { CTeamMatrix::Destory(); }

void CBALLeagueSelectionMenu::OnItemMoveLeft()
{
    // When the strip moves left, the next league reaches the middle, so the row goes up.
    if (CTeamMatrix* grid = Grid())
        grid->IncRow();
    LoadSelection();
}

void CBALLeagueSelectionMenu::OnItemMoveRight()
{
    if (CTeamMatrix* grid = Grid())
        grid->DecRow();
    LoadSelection();
}

void CBALLeagueSelectionMenu::OnItemPageUp()
{
    // Paging waits until the strip is at rest; during a drag or a fling SettleCarousel changes the
    // league instead.
    if (m_bDragging || m_bFlying)
        return;
    m_nCarousel = m_nCarousel == 0 ? kLeagues - 1 : m_nCarousel - 1;
    OnItemMoveRight();
}

void CBALLeagueSelectionMenu::OnItemPageDown()
{
    if (m_bDragging || m_bFlying)
        return;
    m_nCarousel = m_nCarousel == kLeagues - 1 ? 0 : m_nCarousel + 1;
    OnItemMoveLeft();
}

// The first press only records the position. Later samples add their movement to the offset, and
// the release decides between snapping back and a fling.
void CBALLeagueSelectionMenu::UpdateTouchTeamPage(bool pressed, int x, int y)
{
    if (!m_bDragging) {
        if (pressed) {
            m_bDragging = true;
            m_bFlying = false;
            m_nLastX = x;
            m_nMoves = 0;
        }
        return;
    }
    if (pressed) {
        if (x == m_nLastX)
            return;
        if (x < kStripLeft || x > kStripRight || y < kStripTop || y > kStripBottom) {
            m_bDragging = false;
            return;
        }
        m_nOffset += x - m_nLastX;
        m_nLastX = x;
        ++m_nMoves;
        return;
    }
    // m_nLastX follows the finger, so d is just the movement between the last sample and the
    // release, not the length of the swipe. A release with d of -25 after 4 moves flings left;
    // more than 9 moves, or a d within 10 pixels, puts the strip back to 0.
    const int d = x - m_nLastX;
    if (m_nMoves > 9 || (d <= 10 && d >= -10)) {
        m_nOffset = 0;
    } else {
        m_bFlying = true;
        m_nFlySteps = 5;
        m_bFlyLeft = d < 0;
    }
    m_bDragging = false;
}

void CBALLeagueSelectionMenu::UpdateTouchFlying()
{
    if (!m_bFlying)
        return;
    // The strip slows as the steps run down: 10 pixels at 5 and 4, 5 pixels at 3 and 2, then 2
    // pixels.
    const int step = m_nFlySteps > 3 ? 10 : m_nFlySteps >= 2 ? 5 : 2;
    m_nOffset += m_bFlyLeft ? -step : step;
    // A step is used up only while the offset is beyond 29 either way, so the fling carries on
    // past the middle until all steps are gone.
    if ((m_nOffset < -29 || m_nOffset > 29) && m_nFlySteps > 0)
        --m_nFlySteps;
    // The last speed is 2 pixels and the window from -1 to 1 is three wide, so the strip cannot
    // jump over it.
    if (m_nFlySteps == 0 && m_nOffset >= -1 && m_nOffset <= 1) {
        m_nOffset = 0;
        m_bFlying = false;
    }
}

void CBALLeagueSelectionMenu::SettleCarousel()
{
    if (m_nOffset > 39) {
        // The neighbour becomes the current league, and the offset is moved back by one step to go
        // with the new index. The index wraps at both ends.
        m_nOffset -= kStep;
        m_nCarousel = m_nCarousel == 0 ? kLeagues - 1 : m_nCarousel - 1;
        OnItemMoveRight();
    } else if (m_nOffset < -39) {
        m_nOffset += kStep;
        m_nCarousel = m_nCarousel == kLeagues - 1 ? 0 : m_nCarousel + 1;
        OnItemMoveLeft();
    }
}

void CBALLeagueSelectionMenu::Update()
{
    CMainMenu::Update();
    UpdateTouchFlying();
    // Settling comes after the fling has moved the offset, so a crossed threshold is handled in
    // the same update.
    SettleCarousel();
}

void CBALLeagueSelectionMenu::UpdateTouchpad()
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (pad) {
        const stTouchPoint p = pad->GetPoint();
        const bool pressed = pad->IsPressed();
        // The strip takes touches inside its band; a release ends a drag
        // wherever it happens.
        const bool inStrip = p.y >= kStripTop && p.y <= kStripBottom && p.x > 60 && p.x < 794;
        if ((pressed && (m_bDragging || inStrip)) || (!pressed && m_bWasPressed && m_bDragging))
            UpdateTouchTeamPage(pressed, p.x, p.y);
        // Remembered to recognise the release on the next call. It is updated even when the touch
        // is not passed to the strip.
        m_bWasPressed = pressed;
    }
    CMainMenu::UpdateTouchpad();
}

void CBALLeagueSelectionMenu::GoNext()
{
    CTeamMatrix* grid = Grid();
    if (!m_pMenuFactory || !grid)
        return;
    CTournament* store = CTournament::GetTournament();
    // The row becomes zero-based and is then shifted to the career's group numbering. Without a
    // career the menu still moves on.
    if (CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr)
        career->ChooseLeague(grid->GetCurRow() - 1 + kFirstGroup);
    // The template hero flow is kept, while other flows become the offers flow. Flow and
    // regeneration flag are set before ChangeMenu so that they are in place when the offers screen
    // opens.
    if (m_pMenuFactory->m_nFlow != kFlowTemplateHero)
        m_pMenuFactory->m_nFlow = kFlowOffers;
    m_pMenuFactory->m_ucOfferRegen = 1;
    m_pMenuFactory->ChangeMenu(kOffers);
}

void CBALLeagueSelectionMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    // The flow value that GoNext preserves decides here which of the two earlier screens is
    // returned to.
    if (m_pMenuFactory->m_nFlow == kFlowTemplateHero) {
        m_pMenuFactory->m_nFlow = kFlowNewHero;
        m_pMenuFactory->ChangeMenu(kStartPage);
    } else {
        m_pMenuFactory->m_nFlow = kFlowBackToShow;
        m_pMenuFactory->ChangeMenu(kShowHero);
    }
}

void CBALLeagueSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBALLeagueSelectionMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    CFont* f = Font(2);
    // The strip: seven league flags 150 pixels apart, the middle one current.
    static const int kOrder[7] = {7, 8, 9, 0, 1, 2, 3};
    g->SetClip(0, kStripTop, W, kStripBottom - kStripTop);
    for (int s = 0; s < 7; ++s) {
        const int nation = NATION_ARRAY[(m_nCarousel + kOrder[s]) % kLeagues];
        const int x = W / 2 + (s - 3) * kFlagGap + m_nOffset;
        g->m_color = 0xFFFFFFFFu;
        m_pMenuFactory->DrawBigFlag(g, nation, x, 80, 3);
        if (f) {
            f->SetFontColor(s == 3 ? 5 : 0);
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)nation)), x, 128, 3);
        }
    }
    g->ResetClip();
    g->m_color = kFrameColour;
    g->DrawRect(W / 2 - 70, kStripTop, 140, kStripBottom - kStripTop);
    g->FillRect(4, 75, 30, 30);
    g->FillRect(W - 34, 75, 30, 30);
    // The league's clubs: three lines of seven.
    const CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    if (CFont* t = Font(3)) {
        t->SetFontColor(0);
        t->DrawString(g, grid->GetRowId(), W / 2, 168, 3);
    }
    const int count = grid->GetColCount();
    // Columns beyond the 21 places are not drawn.
    for (int k = 0; k < kFlagPerRow * kFlagPerColumn && k < count; ++k) {
        const uint16_t team = grid->GetTeam((unsigned char)(grid->GetCurRow() - 1), (unsigned char)k);
        // An empty cell leaves its place blank, so the clubs after it keep their positions.
        if (team == CTeamMatrix::kNoTeam)
            continue;
        const int x = W / 2 + (k % kFlagPerRow - 3) * 105;
        const int y = 215 + (k / kFlagPerRow) * 72;
        g->m_color = 0xFFFFFFFFu;
        m_pMenuFactory->DrawFlag(g, team, x - 20, y - 14);
        if (f) {
            // The white code stands on a dark plate under the flag (70x48),
            // not on the flag's colours.
            g->m_color = kCodePlate;
            g->FillRect(x - 20, y + 35, 70, 17);
            f->SetFontColor(0);
            // The flag starts at x - 20 and is 70 wide, so x + 15 is its centre.
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(team)), x + 15, y + 43, 3);
        }
    }
}
