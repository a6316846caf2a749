/*
 * Runs a touch board on which the user drags a team's outfield players to other grid cells.
 * UpdateTouchpad sends a finger down to Press, which picks up a slot, and a lifted finger to
 * Release, which turns the point into a cell and writes the player's formation offset. Until that
 * moment the offset is unchanged, and DrawItems places the held icon from m_nDragged and the
 * stored finger point. Press and DrawItems both take icon corners from IconPlace, so the touch box
 * and the picture agree.
 */
#include "src/game/menus/editor/TransferStrategyTuningMenu.h"

#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Touchpad.h"

namespace {
// The shared sheet holding the board's art.
const char* const kSharedSheet = "menu_2011\\MenuBG_Shared";
}  // namespace

CTransferStrategyTuningMenu::CTransferStrategyTuningMenu(CMenuFactory* factory)
    : CMenu(factory), m_nDragged(-1), m_nFingerX(0), m_nFingerY(0)
{
    m_nItemCount = 2;
}

// Integer division rounds the corner down to a whole pixel: cell (16, 10) gives 16 * 364 / 33 + 24
// = 200 and 10 * 238 / 21 + 37 = 150.
void CTransferStrategyTuningMenu::CellToScreen(int col, int row, int& x, int& y)
{
    x = col * kBoardW / kGridCols + 24;
    y = row * kBoardH / kGridRows + 37;
}

// The multiplication comes before the division so that the fraction of a cell isn't lost early: x
// = 210 gives 186 * 33 / 364 = 16. A point off the board lands on the nearest edge cell, as x = 0
// gives -2 and then 0.
void CTransferStrategyTuningMenu::ScreenToCell(int x, int y, int& col, int& row)
{
    col = (x - 24) * kGridCols / kBoardW;
    row = (y - 37) * kGridRows / kBoardH;
    col = col < 0 ? 0 : col > kGridCols - 1 ? kGridCols - 1 : col;
    row = row < 0 ? 0 : row > kGridRows - 1 ? kGridRows - 1 : row;
}

// The icon's corner sits 5 pixels up and left of the finger, then is held inside the drag limits:
// a finger at x = 400 gives 395, which becomes 373.
void CTransferStrategyTuningMenu::DraggedIcon(int x, int y, int& ix, int& iy)
{
    ix = x - kDragOffset;
    iy = y - kDragOffset;
    ix = ix < kDragLeft ? kDragLeft : ix > kDragRight ? kDragRight : ix;
    iy = iy < kDragTop ? kDragTop : iy > kDragBottom ? kDragBottom : iy;
}

// Null when the game, the AI manager or the team manager is missing, so callers must check. A
// control value other than 1 selects team 0.
CTeam* CTransferStrategyTuningMenu::BoardTeam() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    return tm ? tm->GetTeam(CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0) : nullptr;
}

void CTransferStrategyTuningMenu::IconPlace(int slot, int& x, int& y) const
{
    CTeam* team = BoardTeam();
    CPlayer* p = team ? team->GetPlayer(slot) : nullptr;
    // Base position and offset are counted from the middle of the grid, so 16 and 10 shift them to
    // cells that start at 0. Base column -8 with offset 2 gives column 10. Without a player the
    // middle cell is used.
    const int gx = p ? p->m_nBaseCol + p->m_formationOffset[0] + 16 : 16;
    const int gz = p ? p->m_nBaseRow + p->m_formationOffset[1] + 10 : 10;
    CellToScreen(gx, gz, x, y);
}

void CTransferStrategyTuningMenu::Press(int x, int y)
{
    m_nFingerX = x;
    m_nFingerY = y;
    // A slot already held stays held while the finger moves over other icons; only the finger
    // point above is refreshed for drawing.
    if (m_nDragged >= 0)
        return;
    // The first of players 1-10 whose box holds the finger is picked up.
    for (int slot = 1; slot <= 10; ++slot) {
        int bx = 0, by = 0;
        IconPlace(slot, bx, by);
        if (x >= bx && x < bx + kIconSize && y >= by && y < by + kIconSize) {
            m_nDragged = slot;
            return;
        }
    }
}

void CTransferStrategyTuningMenu::Release(int x, int y)
{
    if (m_nDragged < 0)
        return;
    CTeam* team = BoardTeam();
    if (CPlayer* p = team ? team->GetPlayer(m_nDragged) : nullptr) {
        int col = 0, row = 0;
        ScreenToCell(x, y, col, row);
        // This reverses the sum in IconPlace, so the icon is next drawn at the chosen cell: base
        // column -8 dropped on column 12 stores 12 + 8 - 16 = 4, and -8 + 4 + 16 is 12 again.
        p->m_formationOffset[0] = col - p->m_nBaseCol - 16;
        p->m_formationOffset[1] = row - p->m_nBaseRow - 10;
    }
    // The slot is let go even if no player was found, otherwise Press would refuse every later
    // pick-up.
    m_nDragged = -1;
}

void CTransferStrategyTuningMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsPressed())
        Press(p.x, p.y);
    else if (pad->IsReleased())
        Release(p.x, p.y);
}

// Clearing m_nDragged drops a drag left over from an earlier visit. The shared sheet is put in its
// slot before the animations that refer to it are set.
void CTransferStrategyTuningMenu::OnEnter()
{
    m_nItemCount = 2;
    m_nCursor = -1;
    m_nDragged = -1;
    // The board's art lives in the shared sheet, which nothing loads before.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SHARED))
        m_pMenuFactory->SetMenuSprite(std::make_unique<ASprite>(kSharedSheet, SCALE_LEVEL_X, 1, false).release(),
                                      MENU_SPRITE_SHARED);
    if (m_pMenuFactory) {
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 0, 2, true);
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 1, 3, true);
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 2, 4, true);
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 3, 5, true);
    }
}

void CTransferStrategyTuningMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (!m_pMenuFactory)
        return;
    if (m_nCursor == 0)
        m_pMenuFactory->ChangeMenu(kStrategyTab);
    else if (m_nCursor == 2)
        m_pMenuFactory->ChangeMenu(kTacticsScreen);
}

// Dragged offsets need no copying here, as Release has already written them to the players. What
// is passed on is the edited formation.
void CTransferStrategyTuningMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int side = CMenu::GetTeamIDInCurrentState();
    // The formation word is the editor's edited formation; the mentality is
    // left as it is (no screen sets a mentality for this board).
    const int f = m_pMenuFactory->m_nEditedFormation;
    // The range check comes before the narrowing cast, so a negative "none" value can't turn into
    // a large formation number.
    if (device && f >= 0 && f < kFormationCount)
        device->GetMatchInfo()->m_nFormation[side] = (uint16_t)f;
    // In the pause flow the formation is also loaded into the team itself, besides being noted in
    // the match info.
    if (m_pMenuFactory->m_nFlow == kFlowPause) {
        if (tm && f >= 0 && f < kFormationCount)
            tm->GetTeam(side)->LoadFormationInfo(f);
        m_pMenuFactory->ChangeMenu(kPauseScreen);
    } else {
        m_pMenuFactory->ChangeMenu(kTransferEditor);
    }
}

void CTransferStrategyTuningMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    // Outside the pause flow only the editor mode is set; ChangeMenu isn't called here.
    if (m_pMenuFactory->m_nFlow == kFlowPause)
        m_pMenuFactory->ChangeMenu(kPauseScreen);
    else
        m_pMenuFactory->m_nTransferMode = 4;
}

void CTransferStrategyTuningMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = 0xa0a0a0a0;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, kFrameTab, 411, 50);
    // The drawing colour stays on the graphics object, so white is put back or the hint panel
    // would take the tab plate's grey tint.
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, kFrameHint, 411, 115);
}

void CTransferStrategyTuningMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1507); }

void CTransferStrategyTuningMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, kFrameBoard, kBoardX, kBoardY);
    CTeam* team = BoardTeam();
    if (!team)
        return;
    // Every outfield player at his cell, the dragged one last, under the
    // finger.
    for (int slot = 1; slot <= 10; ++slot) {
        CPlayer* p = team->GetPlayer(slot);
        if (!p || slot == m_nDragged)
            continue;
        int x = 0, y = 0;
        IconPlace(slot, x, y);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, kFrameIcon + p->m_nFormationLine, x, y);
    }
    // The index is tested first so that -1, meaning no drag, is never passed to GetPlayer.
    if (CPlayer* p = m_nDragged >= 0 ? team->GetPlayer(m_nDragged) : nullptr) {
        int x = 0, y = 0;
        DraggedIcon(m_nFingerX, m_nFingerY, x, y);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_SHARED, g, kFrameIcon + p->m_nFormationLine, x, y);
    }
}
