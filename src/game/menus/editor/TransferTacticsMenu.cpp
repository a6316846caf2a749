/*
 * Lets the user step a team's strategy options and keeps three copies of them in line: the values
 * shown here, the tactic words of the working team, and the edited strategy in the menu factory.
 * OnEnter fills the team from defaults or saved edits and then reads the shown values back from
 * it. A left or right step goes through SetItemValue, which wraps it, and then UpdateOption, which
 * passes it on to the team and the factory. GoNext in the editor flow writes the factory's copy to
 * the tournament store and saves, while the pause flow just returns to the pause screen.
 */
#include "src/game/menus/editor/TransferTacticsMenu.h"

#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/editor/StrategyBoard.h"
#include "src/game/menus/editor/TransferStrategyMenu.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"

// The first number of a row bounds the values that may be shown; the zeros after its texts are
// padding. A new value needs both its text and a higher count, up to kMaxValues.
const int CTransferTacticsMenu::kMenuItemText[kOptionCount][2 + kMaxValues] = {
    {5, 2340, 2352, 2351, 2350, 2349, 2348, 0, 0, 0, 0},
    {3, 2341, 2353, 2350, 2354, 0, 0, 0, 0, 0, 0},
    {3, 2342, 2353, 2350, 2354, 0, 0, 0, 0, 0, 0},
    {3, 2343, 2355, 2350, 2356, 0, 0, 0, 0, 0, 0},
    {2, 2346, 206, 207, 0, 0, 0, 0, 0, 0, 0},
};
// Gives the table row for each option position. The order matches kStrategyWords, which is indexed
// by position, so reordering one needs the other changed too.
const int CTransferTacticsMenu::kMenuItems[kOptionCount] = {0, 1, 2, 3, 4};

namespace {

enum { kTitleText = 1675, kStrategyTabText = 83, kTacticsTabText = 1404, kSoundMove = 373, kSoundNext = 374 };
enum : unsigned { kBorder = 0xFF533D85 };
enum { kBoardX = 520, kBoardY = 121 };
// Row tops run 135, 195, 255, 315, 375. The last row ends at 425, just inside the outer frame,
// which ends at 60 + 369 = 429.
enum { kRowX = 30, kRowW = 460, kRowH = 50, kRowStep = 60, kRowTop = 135 };

}  // namespace

CTransferTacticsMenu::CTransferTacticsMenu(CMenuFactory* factory) : CMenu(factory), m_nPage(0), m_nValues{}, m_nRows{}
{
    m_nItemCount = kOptionCount;
    for (int i = 0; i < kOptionCount; ++i)
        m_nRows[i] = kMenuItems[i];
}

int CTransferTacticsMenu::Load()
{
    (void)(m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr);
    return 1;
}

CTeam* CTransferTacticsMenu::WorkingTeam() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    return tm ? tm->GetTeam(CMenu::GetTeamIDInCurrentState()) : nullptr;
}

// Turns an option position into a table row, or -1 outside the range. The text and count getters
// pass that -1 on, so a caller can test their result instead of the position.
int CTransferTacticsMenu::GetItem(int item)
{
    return (item >= 0 && item < kOptionCount) ? m_nRows[item] : -1;
}

int CTransferTacticsMenu::GetItemText(int item)
{
    const int row = GetItem(item);
    return row >= 0 && row < kOptionCount ? kMenuItemText[row][1] : -1;
}

int CTransferTacticsMenu::GetItemValueCount(int item)
{
    const int row = GetItem(item);
    return row >= 0 && row < kOptionCount ? kMenuItemText[row][0] : -1;
}

int CTransferTacticsMenu::GetItemValue(int item)
{
    return (item >= 0 && item < kOptionCount) ? m_nValues[item] : -1;
}

// Value texts start at column 2, after the count and title. Item 0 with value 4 reads column 6,
// text 2348. The count check also rejects a bad item, since its count is -1, before the table is
// indexed.
int CTransferTacticsMenu::GetItemValueText(int item)
{
    const int count = GetItemValueCount(item);
    const int v = GetItemValue(item);
    if (count <= 0 || v < 0 || v >= count)
        return -1;
    return kMenuItemText[GetItem(item)][2 + v];
}

void CTransferTacticsMenu::SetItemValue(int item, int value)
{
    // A bad item has count -1 and leaves here, which protects both the array index and the
    // division. The count is added below because the C++ remainder keeps the sign: -1 with 3
    // values gives -1, then 2.
    const int count = GetItemValueCount(item);
    if (count <= 0)
        return;
    // Every value stored wraps into the row's range.
    m_nValues[item] = ((value % count) + count) % count;
}

void CTransferTacticsMenu::OnEnter()
{
    // Coming back from menu 110 keeps the cursor, the values and the team as they were, instead of
    // loading everything afresh.
    if (!m_pMenuFactory || m_pMenuFactory->GetPreviousMenuId() == 110)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    m_nPage = 0;
    mf->SetCurrentAnimation(MENU_SPRITE_SHARED, 0, 4, true);
    mf->SetCurrentAnimation(MENU_SPRITE_SHARED, 1, 5, true);
    m_nItemCount = kOptionCount;
    for (int i = 0; i < kOptionCount; ++i)
        m_nRows[i] = kMenuItems[i];
    m_nCursor = 0;
    m_nTouchVariant = 0;
    CTeam* team = WorkingTeam();
    _TeamDataBase record;
    // Zeroing gives each field a defined value even where LoadTeamInfo doesn't write it.
    std::memset(&record, 0, sizeof record);
    CTeam::LoadTeamInfo(mf->m_nEditedTeam, &record);
    // The formation is the edited one, else the one in the team's record, else 0. The choice is
    // local: m_nEditedFormation keeps its "none" value, which is why GoNext checks the range
    // again.
    int f = mf->m_nEditedFormation;
    if (f < 0 || f >= CTransferStrategyMenu::kFormations)
        f = record.Formation();
    if (f < 0 || f >= CTransferStrategyMenu::kFormations)
        f = 0;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    // Defaults go in first so that saved tactics, applied below, can replace them.
    if (CDevice* device = ai ? ai->GetDevice() : nullptr)
        if (team)
            device->LoadDefaultTeamTactic(team, f);
    // The unsigned comparison rejects negative team numbers as well as ones past the end, as -1
    // becomes a huge value. Saved tactics are skipped while the default flag is set.
    if (team && !mf->m_bDefaultTactic && (unsigned)mf->m_nEditedTeam < (unsigned)DataBaseLayout::kTeamCount) {
        const STeamExDatabase* ex = CDataBase::GetTeamInfo((unsigned short)mf->m_nEditedTeam);
        if (ex && ex->data[STeamExDatabase::kTacticsEdited])
            for (int i = 0; i < kOptionCount; ++i) {
                // The stored byte is read as signed, so 0xFF becomes -1 and not 255.
                const int v = (int8_t)record.data[_TeamDataBase::kTactics + i];
                team->SetTeamTactic(CTransferStrategyMenu::kStrategyWords[i], v);
                mf->m_nEditedStrategy[i] = v;
            }
    }
    if (team)
        team->LoadFormationInfo(f);
    // The values are read back from the team, so they show whichever source won above.
    // SetItemValue wraps them too: a 7 in the five-value row shows as 2. Without a team each
    // option starts at 0.
    for (int i = 0; i < kOptionCount; ++i)
        SetItemValue(i, team ? team->GetTeamTactic(CTransferStrategyMenu::kStrategyWords[i]) : 0);
    m_bShowBack = true;
    m_bShowNext = true;
}

void CTransferTacticsMenu::UpdateOption()
{
    if (m_nItemCount != kOptionCount || !m_pMenuFactory)
        return;
    CTeam* team = WorkingTeam();
    // Only the selected option is written to the team, but the factory receives the whole set
    // below, so its copy is complete whichever option changed.
    if (team && m_nCursor >= 0 && m_nCursor < kOptionCount)
        team->SetTeamTactic(CTransferStrategyMenu::kStrategyWords[m_nCursor], GetItemValue(m_nCursor));
    // With the flag cleared, a later OnEnter may load the saved tactics again instead of stopping
    // at the defaults.
    m_pMenuFactory->m_bDefaultTactic = false;
    for (int i = 0; i < kOptionCount; ++i)
        m_pMenuFactory->m_nEditedStrategy[i] = GetItemValue(i);
    m_bCountDown = true;
}

// Stepping past the last value wraps to the first: in the five-value row 4 + 1 gives 0.
// UpdateOption must follow, as SetItemValue changes only this menu's copy.
void CTransferTacticsMenu::OnItemMoveRight()
{
    if (m_nCursor < 0 || m_nCursor >= kOptionCount)
        return;
    SetItemValue(m_nCursor, GetItemValue(m_nCursor) + 1);
    UpdateOption();
}

// Stepping below 0 wraps to the last value, so 0 - 1 gives 4 in the five-value row.
void CTransferTacticsMenu::OnItemMoveLeft()
{
    if (m_nCursor < 0 || m_nCursor >= kOptionCount)
        return;
    SetItemValue(m_nCursor, GetItemValue(m_nCursor) - 1);
    UpdateOption();
}

void CTransferTacticsMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    FrontDraw::Sound(m_pGame, kSoundMove);
}

void CTransferTacticsMenu::OnItemMoveUp() { CMenu::OnItemMoveUp(); }

void CTransferTacticsMenu::OnItemPageUp()
{
    m_nCursor = 0;
    m_nPage = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kStrategyTab);
}

void CTransferTacticsMenu::OnItemPageDown()
{
    m_nCursor = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kTuningScreen);
}

void CTransferTacticsMenu::GoNext()
{
    FrontDraw::Sound(m_pGame, kSoundNext);
    if (!m_pMenuFactory)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    // Nothing is stored on this path; UpdateOption has already put each changed tactic into the
    // team.
    if (mf->m_nFlow == kFlowPause) {
        mf->ChangeMenu(kPauseScreen);
        return;
    }
    if (mf->m_nFlow != kFlowEditor)
        return;
    mf->ChangeMenu(kTeamPicker);
    if (CTournament* store = CTournament::GetTournament()) {
        // A formation word left at "none" (the tab entered without the
        // strategy tab) would store 255 as a chosen formation.
        if (mf->m_nEditedFormation >= 0 && mf->m_nEditedFormation < CTransferStrategyMenu::kFormations)
            store->EditTeamFormation(mf->m_nEditedTeam, mf->m_nEditedFormation);
        // The strategy comes from the factory's copy, not from m_nValues, and is stored even when
        // the formation was skipped. Save comes last so that one write covers both edits.
        store->EditTeamStrategy(mf->m_nEditedTeam, mf->m_nEditedStrategy[0], mf->m_nEditedStrategy[1],
                                mf->m_nEditedStrategy[2], mf->m_nEditedStrategy[3], mf->m_nEditedStrategy[4]);
        store->Save();
    }
}

// Changes already passed on by UpdateOption are not undone; leaving this way just doesn't write
// them to the store. Outside the pause flow, the flow is set to the editor's before the team
// picker opens.
void CTransferTacticsMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_pMenuFactory->m_nFlow == kFlowPause) {
        m_pMenuFactory->ChangeMenu(kPauseScreen);
        return;
    }
    m_pMenuFactory->m_nFlow = kFlowEditor;
    m_pMenuFactory->ChangeMenu(kTeamPicker);
}

void CTransferTacticsMenu::Update() { CMenu::Update(); }

void CTransferTacticsMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = kBorder;
    g->DrawRect(9, 60, 835, 369);
    // The second rectangle shares the top left corner and width of the first and marks off a 62
    // pixel strip for the tabs.
    g->DrawRect(9, 60, 835, 62);
    StrategyBoard::Tab(g, 62, 74, false);
    StrategyBoard::Tab(g, 537, 74, true);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, kStrategyTabText, 190, 91, 3);
        f->DrawString(g, kTacticsTabText, 672, 91, 3);
    }
}

void CTransferTacticsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

// Needs a non-null g, which DrawItems checks before calling. Item 3 starts at y = 135 + 3 * 60 =
// 315.
void CTransferTacticsMenu::DrawItem(CGraphics* g, int item, bool selected)
{
    if (item < 0 || item >= kOptionCount)
        return;
    const int y0 = kRowTop + kRowStep * item;
    g->m_color = selected ? StrategyBoard::kLitRow : StrategyBoard::kRow;
    g->FillRect(kRowX, y0, kRowW, kRowH);
    g->m_color = 0xFFFFFFFF;
    // The two step arrows are always drawn.
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 10, kRowX + 250, y0 + 8);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 9, kRowX + kRowW - 36, y0 + 8);
    CFont* f = Font(2);
    if (!f)
        return;
    f->SetFontColor(selected ? 0 : 5);
    f->DrawString(g, GetItemText(item), kRowX + 12, y0 + kRowH / 2, 6);
    const int valueText = GetItemValueText(item);
    if (GetItemValueCount(item) > 0 && valueText >= 0) {
        f->SetFontColor(0);
        // The value is centred at x = 30 + 250 + 105 - 5 = 380, between the arrows at 280 and 454.
        // A text of -1 is left out by the check above.
        f->DrawString(g, valueText, kRowX + 250 + (kRowW - 250) / 2 - 5, y0 + kRowH / 2, 3);
    }
}

void CTransferTacticsMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    for (int i = 0; i < kOptionCount; ++i)
        DrawItem(g, i, i == m_nCursor);
    const int f = m_pMenuFactory ? m_pMenuFactory->m_nEditedFormation : 0;
    StrategyBoard::Paint(g, m_pGame, m_pMenuFactory, Font(3), kBoardX, kBoardY, f,
                         m_nCursor == 4 ? 10 : m_nCursor == 0 ? 0 : -1);
}
