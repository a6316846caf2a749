/*
 * Lets the leader of the side drag outfield players over a grid and turns each drop into a
 * formation offset. UpdateTouchpad feeds Press, which picks a slot and follows the finger, and
 * Release, which converts the drop point to a cell and writes the offset straight to the player.
 * TouchBox and IconPlace go the other way, from base place plus offset to pixels. Entry keeps the
 * offsets in m_kept for GoBack; paging to a sibling tab leaves the new ones on the players and
 * marks them as edited. GoNext makes the device's formation id both the current and the committed
 * one.
 */
#include "src/game/menus/match/StrategyTuningMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/match/SquadView.h"
#include "src/game/menus/match/StrategyMenu.h"
#include "src/game/menus/match/StrategyTacticsMenu.h"
#include "src/system/Touchpad.h"

using namespace MatchScreens;

namespace {
enum { kNewsReader = 110, kBoardFrame = 39, kStrategyScreen = 6, kTacticsScreen = 10 };
}  // namespace

CStrategyTuningMenu::CStrategyTuningMenu(CMenuFactory* factory) : CMenu(factory) { m_nDragged = -1; }

void CStrategyTuningMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    LoadSettingsBackground(f);
    if (f->GetPreviousMenuId() == kNewsReader)
        return;
    if (IsZirAzerez())
        f->m_nSubState = 8;
    m_nItemCount = 2;
    m_nCursor = -1;
    for (int i = 0; i < 4; ++i)
        f->SetCurrentAnimation(MENU_SPRITE_SHARED, i, i + 2, true);
    m_bCountDown = m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0;
    m_bShowNext = !IsZirAzerez() && IsTeamLeader();
    m_bShowBack = true;
    m_pTeam = CStrategyMenu::ControlledTeamOf(m_pGame, f);
    // A formation changed on the strategy tab and not committed starts from
    // its own places.
    const int side = CStrategyMenu::ControlledSide(f);
    const int dev = CStrategyMenu::DeviceFormation(m_pGame, side);
    // With device and committed id 4 but current id 9, the offsets still belong to formation 4 and
    // are cleared. If the current id is also 4, they stay.
    if (m_pTeam && dev == g_nLastEditFormationID && dev != g_nCurEditFormationID)
        for (int i = 0; i < 11; ++i)
            if (CPlayer* p = m_pTeam->GetPlayer(i))
                p->m_formationOffset[0] = p->m_formationOffset[1] = 0;
    // Copied after the reset above, so for a newly chosen formation the kept offsets are zeros and
    // not those of the former one.
    for (int i = 0; i < 11; ++i) {
        CPlayer* p = m_pTeam ? m_pTeam->GetPlayer(i) : nullptr;
        m_kept[i][0] = (int16_t)(p ? p->m_formationOffset[0] : 0);
        m_kept[i][1] = (int16_t)(p ? p->m_formationOffset[1] : 0);
    }
    if (CStrategyMenu* s = CStrategyMenu::Of(f))
        s->m_nEditedPositionsMarker = -1;
    CStrategyMenu::LoadTabRoster(m_pGame, f, m_roster);
    m_nDragged = -1;
}

void CStrategyTuningMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS2);
}

void CStrategyTuningMenu::OnItemPageUp()
{
    // The offsets are not put back here, unlike in GoBack. The marker tells the sibling tab that
    // positions were edited.
    if (CStrategyMenu* s = CStrategyMenu::Of(m_pMenuFactory))
        s->m_nEditedPositionsMarker = CStrategyMenu::kMarkerEdited;
    m_nCursor = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kStrategyScreen);
}

void CStrategyTuningMenu::OnItemPageDown()
{
    if (CStrategyMenu* s = CStrategyMenu::Of(m_pMenuFactory))
        s->m_nEditedPositionsMarker = CStrategyMenu::kMarkerEdited;
    m_nCursor = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kTacticsScreen);
}

// Scales the distance from the board's corner to 33 columns and 21 rows, rounding down. A drop at
// (430, 274) gives 223 * 33 / 447 = 16 and 138 * 21 / 276 = 10, the middle cell.
void CStrategyTuningMenu::DropCell(int x, int y, int& column, int& row)
{
    column = x > kBoardRight ? kColumns : x < kBoardX ? 0 : (x - kBoardX) * kColumns / kBoardW;
    row = y > kBoardBottom ? kRows : y < kBoardY ? 0 : (y - kBoardY) * kRows / kBoardH;
    // The far edge needs this clamp as well: x = 654 is not past the board, yet 447 * 33 / 447 =
    // 33, one more than the last column, 32.
    if (column >= kColumns)
        column = kColumns - 1;
    if (row >= kRows)
        row = kRows - 1;
}

// Base places and offsets count from the middle of the grid, so 16 and 10 shift them to columns
// and rows from 0. The added 189 and 118 are the board's corner less 18 pixels. Column 16, row 10
// gives (216 + 189, 131 + 118) = (405, 249), the top left of a 48-pixel box.
void CStrategyTuningMenu::TouchBox(int slot, int& x, int& y) const
{
    CPlayer* p = m_pTeam ? m_pTeam->GetPlayer(slot) : nullptr;
    const int gx = p ? p->m_nBaseCol + p->m_formationOffset[0] + 16 : 16;
    const int gz = p ? p->m_nBaseRow + p->m_formationOffset[1] + 10 : 10;
    x = gx * kBoardW / kColumns + 189;
    y = gz * kBoardH / kRows + 118;
}

void CStrategyTuningMenu::IconPlace(int slot, int& x, int& y) const
{
    CPlayer* p = m_pTeam ? m_pTeam->GetPlayer(slot) : nullptr;
    const int gx = p ? p->m_nBaseCol + p->m_formationOffset[0] + 16 : 16;
    const int gz = p ? p->m_nBaseRow + p->m_formationOffset[1] + 10 : 10;
    const int X = gx * kBoardW / kColumns, Z = gz * kBoardH / kRows;
    // Holds a 48-pixel icon inside the board: x stays within 207 to 606 and 606 + 48 = 654 is the
    // right edge; y stays within 136 to 364 and 364 + 48 = 412 is the bottom.
    x = X > 417 ? 606 : X < 18 ? 207 : X + 189;
    y = Z > 246 ? 364 : Z < 18 ? 136 : Z + 118;
}

void CStrategyTuningMenu::Press(int x, int y)
{
    // Stored before the test below, so that presses during a drag still move the icon DrawItems
    // paints at the finger, while the slot being dragged does not change.
    m_nFingerX = x;
    m_nFingerY = y;
    if (m_nDragged >= 0)
        return;
    // Slot 0 cannot be picked up. Where boxes overlap, the lowest slot wins.
    for (int i = 1; i <= 10; ++i) {
        int bx = 0, by = 0;
        TouchBox(i, bx, by);
        if (x >= bx && x < bx + 48 && y >= by && y < by + 48) {
            m_nDragged = i;
            return;
        }
    }
}

void CStrategyTuningMenu::Release(int x, int y)
{
    if (m_nDragged < 0)
        return;
    CPlayer* p = m_pTeam ? m_pTeam->GetPlayer(m_nDragged) : nullptr;
    if (p) {
        int column = 0, row = 0;
        DropCell(x, y, column, row);
        // The inverse of the sum in TouchBox. For a base column of -6 and a drop in column 12 the
        // offset is 12 + 6 - 16 = 2, and -6 + 2 + 16 gives 12 again. It is worked out from the
        // base place, so repeated drags do not add up.
        p->m_formationOffset[0] = column - p->m_nBaseCol - 16;
        p->m_formationOffset[1] = row - p->m_nBaseRow - 10;
    }
    m_nDragged = -1;
}

void CStrategyTuningMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // Without leadership no drag can start, so the offsets cannot be changed from here.
    if (!IsTeamLeader() || !m_pGame || !m_pGame->GetTouchpad())
        return;
    CTouchpad* pad = m_pGame->GetTouchpad();
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsPressed())
        Press(p.x, p.y);
    else if (pad->IsReleased())
        Release(p.x, p.y);
}

void CStrategyTuningMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f || IsZirAzerez())
        return;
    FrontDraw::Sound(m_pGame, kSoundNext);
    f->ChangeMenu(f->m_nFlow == kFlowPause ? kScreenPause : kScreenHub);
    if (CStrategyMenu* s = CStrategyMenu::Of(f)) {
        s->SaveFormationID();
        g_nLastEditFormationID = g_nCurEditFormationID =
            CStrategyMenu::DeviceFormation(m_pGame, CStrategyMenu::ControlledSide(f));
        s->m_nEditedPositionsMarker = -1;
    }
    // The options are committed along with the positions. The call does nothing if the tactics tab
    // has not been entered, because its item count is still 0.
    if (CStrategyTacticsMenu* t = dynamic_cast<CStrategyTacticsMenu*>(f->GetMenu(kTacticsScreen)))
        t->UpdateOption();
}

void CStrategyTuningMenu::GoBack()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    const int side = CStrategyMenu::ControlledSide(f);
    const int c = g_nLastEditFormationID;
    if (c >= 0) {
        g_nCurEditFormationID = c;
        CStrategyMenu::SetDeviceFormation(m_pGame, side, c);
    } else {
        CStrategyMenu::SetDeviceFormation(m_pGame, side, g_nCurEditFormationID);
    }
    // The order matters: the formation is loaded first, then this visit's kept offsets are written
    // over it, and the group snapshot comes last, so that places from before the first tab win
    // over those from this visit.
    if (m_pTeam && g_nCurEditFormationID >= 0 && g_nCurEditFormationID < CStrategyMenu::kFormations)
        m_pTeam->LoadFormationInfo(g_nCurEditFormationID);
    // Every back of the tabs puts back the places found when they were
    // entered (the kept positions of this visit are among them).
    for (int i = 0; i < 11; ++i)
        if (CPlayer* p = m_pTeam ? m_pTeam->GetPlayer(i) : nullptr) {
            p->m_formationOffset[0] = m_kept[i][0];
            p->m_formationOffset[1] = m_kept[i][1];
        }
    if (CStrategyMenu* s = CStrategyMenu::Of(f)) {
        s->RestoreGroupSnapshot();
        s->m_nEditedPositionsMarker = -1;
    }
    if (f->m_nFlow == kFlowPause) {
        if (m_pGame)
            m_pGame->UpdateOrientation();
        f->ChangeMenu(kScreenPause);
    } else {
        f->ChangeMenu(kScreenHub);
    }
}

void CStrategyTuningMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    CStrategyMenu::DrawTabFrame(m_pMenuFactory, g, Font(3), 9, 1);
}

void CStrategyTuningMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, IsZirAzerez() ? CStrategyMenu::kTitleTextZir : CStrategyMenu::kTitleText);
}

void CStrategyTuningMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // Tested again on each draw, so the next button also goes away if leadership is lost after
    // entry.
    if (!IsTeamLeader())
        m_bShowNext = false;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, kBoardFrame, kBoardX, kBoardY);
    CFont* f = Font(2);
    auto number = [&](int slot, int x, int y) {
        if (!f)
            return;
        // The slot is a place in the line-up, not a roster index, so it is turned into a squad
        // index before the shirt number is read.
        const int squad = SquadView::SquadAt(m_pMenuFactory, slot);
        char text[8];
        std::snprintf(text, sizeof text, "%d", m_roster[squad].data[_PlayerDataBase::kShirtNumber]);
        f->SetFontColor(0);
        f->DrawString(g, text, x + 22, y + 12, 1);
    };
    for (int i = 1; i <= 10; ++i) {
        // The dragged player is left out here and drawn after the others, so that his icon lies on
        // top.
        if (i == m_nDragged)
            continue;
        CPlayer* p = m_pTeam ? m_pTeam->GetPlayer(i) : nullptr;
        int x = 0, y = 0;
        IconPlace(i, x, y);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 15 + (p ? p->m_nFormationLine : 0), x, y);
        number(i, x, y);
    }
    if (m_nDragged >= 0) {
        const int fx = m_nFingerX, fy = m_nFingerY;
        // Normally the icon is centred on the finger: 400 gives 376, half of 48 to the left. Past
        // 606 it is moved 72 to the left instead, so 630 gives 558, and off the board it is held
        // at 582 or 183. The y value follows the same pattern.
        const int x = fx > 654 ? 582 : fx > 606 ? fx - 72 : fx < 207 ? 183 : fx - 24;
        const int y = fy > 412 ? 340 : fy > 364 ? fy - 72 : fy < 136 ? 112 : fy - 24;
        CPlayer* p = m_pTeam ? m_pTeam->GetPlayer(m_nDragged) : nullptr;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 15 + (p ? p->m_nFormationLine : 0), x, y);
        number(m_nDragged, x, y);
    }
}
