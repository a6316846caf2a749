/*
 * Runs a list of five team options beside the formation board. Entry reads each option from the
 * controlled team into m_nValues, which is edited, and m_nEntry, which is kept for undoing. A left
 * or right step changes one value and UpdateOption writes all five to the team at once. Paging
 * away or going back runs BackToDefault, which writes m_nEntry and the committed formation id
 * back, while the next action commits the current formation and the edited values. The row tables,
 * the value array and the tactic words share one index, so they have to stay in the same order.
 */
#include "src/game/menus/match/StrategyTacticsMenu.h"

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/Team.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/match/SquadView.h"
#include "src/game/menus/match/StrategyMenu.h"

using namespace MatchScreens;

// Column 0 is the number of values, column 1 the title text and the columns from 2 on the value
// texts, padded with zeros. For the last row, value 1 reads column 3, text 207, and its count of 2
// keeps the padding from being read.
const int CStrategyTacticsMenu::kMenuItemText[kOptionCount][2 + kMaxValues] = {
    {5, 2340, 2352, 2351, 2350, 2349, 2348, 0, 0, 0, 0},
    {3, 2341, 2353, 2350, 2354, 0, 0, 0, 0, 0, 0},
    {3, 2342, 2353, 2350, 2354, 0, 0, 0, 0, 0, 0},
    {3, 2343, 2355, 2350, 2356, 0, 0, 0, 0, 0, 0},
    {2, 2346, 206, 207, 0, 0, 0, 0, 0, 0, 0},
};
// The identity order matters: titles and counts go through this table, but the tactic words are
// looked up by the item index itself. Reordering it alone would show one option and set another.
const int CStrategyTacticsMenu::kMenuItems[kOptionCount] = {0, 1, 2, 3, 4};
const int CStrategyTacticsMenu::kTacticWord[kOptionCount] = {0, 11, 13, 12, 18};

namespace {
enum { kNewsReader = 110, kStrategyScreen = 6, kTuningScreen = 9, kRowX = 40, kArrowLeftX = 250, kArrowRightX = 420 };
}  // namespace

CStrategyTacticsMenu::CStrategyTacticsMenu(CMenuFactory* factory) : CMenu(factory)
{
    m_bShowNext = true;
    // The count stays 0 until the first full entry. UpdateOption tests it, so a commit from the
    // tuning tab cannot write the zeroed values over the team's options when this tab was not
    // opened.
    m_nItemCount = 0;
}

int CStrategyTacticsMenu::Load()
{
    m_pBoard = m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr;
    return 1;
}

int CStrategyTacticsMenu::GetItem(int item) { return (item >= 0 && item < kOptionCount) ? m_nRows[item] : -1; }

int CStrategyTacticsMenu::GetItemText(int item)
{
    const int row = GetItem(item);
    return (row >= 0 && row < kOptionCount) ? kMenuItemText[row][1] : -1;
}

int CStrategyTacticsMenu::GetItemValueCount(int item)
{
    const int row = GetItem(item);
    return (row >= 0 && row < kOptionCount) ? kMenuItemText[row][0] : -1;
}

int CStrategyTacticsMenu::GetItemValue(int item) { return (item >= 0 && item < kOptionCount) ? m_nValues[item] : -1; }

// Gives -1 when the value is outside the row's own count, which DrawItem takes as nothing to draw.
int CStrategyTacticsMenu::GetItemValueText(int item)
{
    const int count = GetItemValueCount(item);
    const int v = GetItemValue(item);
    if (count <= 0 || v < 0 || v >= count)
        return -1;
    return kMenuItemText[GetItem(item)][2 + v];
}

// The remainder is taken twice because C++ keeps the sign of the dividend. With 5 values, stepping
// left from 0 gives -1 % 5 = -1, then -1 + 5 = 4; stepping right from 4 gives 5 % 5 = 0.
void CStrategyTacticsMenu::SetItemValue(int item, int value)
{
    const int count = GetItemValueCount(item);
    if (count <= 0)
        return;
    // One step past either end wraps around; any other value is held too.
    m_nValues[item] = ((value % count) + count) % count;
}

void CStrategyTacticsMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // The factory makes its board with its resources, which may come after
    // this screen's Load.
    if (!m_pBoard)
        Load();
    LoadSettingsBackground(f);
    // Coming back from this screen keeps the cursor, the edited values and m_nEntry of the earlier
    // entry, so a later back still restores the options found then.
    if (f->GetPreviousMenuId() == kNewsReader)
        return;
    if (IsZirAzerez())
        f->m_nSubState = 8;
    f->SetCurrentAnimation(MENU_SPRITE_SHARED, 0, 4, true);
    f->SetCurrentAnimation(MENU_SPRITE_SHARED, 1, 5, true);
    m_nItemCount = kOptionCount;
    // The rows have to be filled before the values are read below, since SetItemValue takes its
    // wrap count from the row.
    for (int i = 0; i < kOptionCount; ++i)
        m_nRows[i] = kMenuItems[i];
    m_nTouchVariant = 0;
    m_nCursor = 0;
    m_bCountDown = m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0;
    CTeam* team = CStrategyMenu::ControlledTeamOf(m_pGame, f);
    if (m_pBoard)
        m_pBoard->SetControlTeam(team);
    m_bShowNext = IsTeamLeader();
    m_bShowBack = true;
    CStrategyMenu::LoadTabRoster(m_pGame, f, m_roster);
    // m_nEntry keeps the team's word as read, whereas m_nValues holds it wrapped into the option's
    // count. Restoring therefore gives the team back the exact word. Without a team both start
    // from 0.
    for (int i = 0; i < kOptionCount; ++i) {
        const int v = team ? team->GetTeamTactic(kTacticWord[i]) : 0;
        SetItemValue(i, v);
        m_nEntry[i] = v;
    }
}

void CStrategyTacticsMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS2);
}

void CStrategyTacticsMenu::UpdateOption()
{
    if (m_nItemCount != kOptionCount)
        return;
    CTeam* team = CStrategyMenu::ControlledTeamOf(m_pGame, m_pMenuFactory);
    if (team)
        for (int i = 0; i < kOptionCount; ++i)
            team->SetTeamTactic(kTacticWord[i], GetItemValue(i));
    m_bCountDown = m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0;
}

// A committed id of 0 or more becomes the current one again and goes to the device: with 5
// committed and 9 current, both end as 5. A negative committed id means there is none to return
// to, so the current id is sent instead. The options are restored either way if there is a team.
void CStrategyTacticsMenu::BackToDefault()
{
    CMenuFactory* f = m_pMenuFactory;
    const int side = CStrategyMenu::ControlledSide(f);
    const int c = g_nLastEditFormationID;
    if (c >= 0) {
        g_nCurEditFormationID = c;
        CStrategyMenu::SetDeviceFormation(m_pGame, side, c);
    } else {
        CStrategyMenu::SetDeviceFormation(m_pGame, side, g_nCurEditFormationID);
    }
    if (CTeam* team = CStrategyMenu::ControlledTeamOf(m_pGame, f))
        for (int i = 0; i < kOptionCount; ++i)
            team->SetTeamTactic(kTacticWord[i], m_nEntry[i]);
}

// Takes the device's id as the current one. GoNext copies the current id to the committed one
// right after, so this has to run first.
void CStrategyTacticsMenu::Save()
{
    g_nCurEditFormationID = CStrategyMenu::DeviceFormation(m_pGame, CStrategyMenu::ControlledSide(m_pMenuFactory));
}

void CStrategyTacticsMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    FrontDraw::Sound(m_pGame, kSoundMove);
}

void CStrategyTacticsMenu::OnItemMoveRight()
{
    // A side that does not lead the team can look at the values but not step them. The cursor test
    // keeps the index inside m_nValues.
    if (!IsTeamLeader() || m_nCursor < 0 || m_nCursor >= kOptionCount)
        return;
    SetItemValue(m_nCursor, GetItemValue(m_nCursor) + 1);
    UpdateOption();
}

void CStrategyTacticsMenu::OnItemMoveLeft()
{
    if (!IsTeamLeader() || m_nCursor < 0 || m_nCursor >= kOptionCount)
        return;
    SetItemValue(m_nCursor, GetItemValue(m_nCursor) - 1);
    UpdateOption();
}

void CStrategyTacticsMenu::OnItemPageUp()
{
    BackToDefault();
    m_nCursor = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kStrategyScreen);
}

void CStrategyTacticsMenu::OnItemPageDown()
{
    // When a formation is committed, this makes the current id equal to it. The tuning tab zeroes
    // the players' offsets on entry if the two differ, so restoring first keeps the offsets.
    BackToDefault();
    m_nCursor = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kTuningScreen);
}

void CStrategyTacticsMenu::GoBack()
{
    BackToDefault();
    CMenuFactory* f = m_pMenuFactory;
    if (CStrategyMenu* s = CStrategyMenu::Of(f)) {
        // The formation is loaded before the group snapshot is put back, so the offsets from the
        // snapshot are the last ones written. The range test keeps an id outside 0 to 23 from
        // being loaded.
        if (CTeam* team = CStrategyMenu::ControlledTeamOf(m_pGame, f))
            if (g_nCurEditFormationID >= 0 && g_nCurEditFormationID < CStrategyMenu::kFormations)
                team->LoadFormationInfo(g_nCurEditFormationID);
        s->RestoreGroupSnapshot();
        s->m_nEditedPositionsMarker = -1;
    }
    if (f)
        f->ChangeMenu(f->m_nFlow == kFlowPause ? kScreenPause : kScreenHub);
}

void CStrategyTacticsMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    FrontDraw::Sound(m_pGame, kSoundNext);
    f->ChangeMenu(f->m_nFlow == kFlowPause ? kScreenPause : kScreenHub);
    // The formation and its offsets are committed here, once, rather than on
    // every drawn frame.
    if (CStrategyMenu* s = CStrategyMenu::Of(f)) {
        s->SaveFormationOff();
        s->SaveFormationID();
        s->m_nEditedPositionsMarker = -1;
    }
    Save();
    g_nLastEditFormationID = g_nCurEditFormationID;
    UpdateOption();
}

void CStrategyTacticsMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    CStrategyMenu::DrawTabFrame(m_pMenuFactory, g, Font(3), 10, 2);
}

void CStrategyTacticsMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, IsZirAzerez() ? CStrategyMenu::kTitleTextZir : CStrategyMenu::kTitleText);
}

void CStrategyTacticsMenu::DrawItem(CGraphics* g, int item, bool selected)
{
    if (item < 0 || item >= m_nItemCount)
        return;
    // Rows 60 pixels apart from y 133, left of the board: the plate, the
    // title at its left end, the value between the two step arrows.
    const int y0 = 60 * (item % 5) + 133;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, kRowX, y0);
    if (IsTeamLeader()) {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 24, kArrowLeftX, y0 + 14, 1);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 24, kArrowRightX, y0 + 14);
    }
    CFont* f = Font(2);
    if (!f)
        return;
    f->SetFontColor(selected ? 4 : 5);
    f->DrawString(g, GetItemText(item), kRowX + 14, y0 + 30, 6);
    const int valueText = GetItemValueText(item);
    if (GetItemValueCount(item) > 0 && valueText >= 0) {
        f->SetFontColor(0);
        // The value is placed at (250 + 420 + 26) / 2 = 348, midway between the left arrow's x and
        // a point 26 pixels past the right arrow's x.
        f->DrawString(g, valueText, (kArrowLeftX + kArrowRightX + 26) / 2, y0 + 30, 3);
    }
}

void CStrategyTacticsMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFFFFFFFF;
    // The board reacts to the selected row: the arrow is shown for the last option and the
    // mentality for the first.
    CStrategyMenu::PaintBoard(g, m_pBoard, 0, m_nCursor == 4, m_nCursor == 0, &m_roster);
    for (int i = 0; i < m_nItemCount; ++i)
        DrawItem(g, i, i == m_nCursor);
}
