/*
 * Edits the order of one team's squad. List rows are positions: the factory's m_nSwitchOrder maps
 * a row to a record in m_players, and edits swap order entries only. OnEnter fills the records and
 * the order; then one GoNext marks a row, the next swaps it with the cursor's row, and GoBack
 * withdraws the mark or opens the keep-or-discard popup. KeepChanges writes the new sequence to
 * the tournament and sets the order back to plain counting. Changes of the right-hand panel start
 * a countdown, which Update runs down before it switches the board, card or page.
 */
#include "src/game/menus/editor/TransferLineupMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Cheat.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

namespace {

const unsigned kFrameColour = 0xFF533D85;
const unsigned kPanelFill = 0xC0101828;
const unsigned kLitText = 0xFF00F6FF;
// Play styles by the player's byte 46.
const int STR_LEAN_CONTENT[5] = {1320, 1530, 1531, 1532, 1533};
// The eight player bytes of the ability chart, in the chart's axis order.
const int kChartBytes[COctagon::kValueCount] = {29, 24, 28, 27, 26, 25, 31, 30};
const int kCardRowY = 75, kCardRowStep = 23, kCardLabelX = 512, kCardValueX = 807;

char* Text(int id) { return StringInGame::GetText(id); }

void DrawText(CGraphics* g, CFont* f, const char* text, int x, int y, int anchor, int colourIndex,
              unsigned colour = 0xFFFFFFFF)
{
    if (!g || !f || !text)
        return;
    g->m_color = colour;
    f->SetFontColor(colourIndex);
    f->DrawString(g, const_cast<char*>(text), x, y, anchor);
    g->m_color = 0xFFFFFFFF;
}

int TextWidth(CFont* f, const char* text)
{
    if (!f || !text)
        return 0;
    f->UpdateStringSize(text, true);
    return f->GetMeasuredWidth();
}

// A filled disc made of triangles (the canvas's own circles are not drawn
// by every canvas).
void Disc(CGraphics* g, int cx, int cy, int r, unsigned colour)
{
    // Rim points every 30 degrees, in hundredths of the radius. The first point is repeated at the
    // end, so the twelfth triangle closes the disc without wrapping the index. Multiplying before
    // dividing keeps precision in whole numbers: radius 15 at (87, 50) gives offsets 13 and 7.
    static const int kRim[13][2] = {{100, 0},  {87, 50},   {50, 87},   {0, 100},  {-50, 87}, {-87, 50}, {-100, 0},
                                    {-87, -50}, {-50, -87}, {0, -100}, {50, -87}, {87, -50}, {100, 0}};
    g->m_color = colour;
    for (int i = 0; i < 12; ++i)
        g->FillTriangle(cx, cy, cx + kRim[i][0] * r / 100, cy + kRim[i][1] * r / 100, cx + kRim[i + 1][0] * r / 100,
                        cy + kRim[i + 1][1] * r / 100);
}

// The four strips are 2 pixels thick and lie inside the given rectangle. Unlike Disc, this leaves
// the canvas colour white.
void Outline(CGraphics* g, int x, int y, int w, int h, unsigned colour)
{
    g->m_color = colour;
    g->FillRect(x, y, w, 2);
    g->FillRect(x, y + h - 2, w, 2);
    g->FillRect(x, y, 2, h);
    g->FillRect(x + w - 2, y, 2, h);
    g->m_color = 0xFFFFFFFF;
}

}  // namespace

CTransferLineupMenu::CTransferLineupMenu(CMenuFactory* factory)
    : CMenu(factory), m_nTeamId(0), m_nPlayerCount(0), m_players{}, m_nSavedOrder{}, m_nSlotFlags{},
      m_nFormation(0), m_nFirstRow(0), m_nRow(0), m_nMarkedRow(-1), m_nPendingRow(-1), m_bMarkFlag(0),
      m_bChanged(0), m_nPopup(kPopupNone), m_bBoard(1), m_bSwitchIdle(1), m_nSwitchCountdown(0), m_nCardPage(0),
      m_bSlideIdle(1), m_nSlideCountdown(0), m_bSlideRight(0), m_nMarquee{}, m_chart(), m_bListDrag(false),
      m_bCardDrag(false), m_nLastX(0), m_nLastY(0), m_pPreview(nullptr), m_nFrame(0)
{
    m_nItemCount = 2;
    // The shared order starts as plain counting, row k showing record k. The array belongs to the
    // factory, so constructing this menu already changes what other menus read from it.
    for (int k = 0; k < kMaxRows; ++k) {
        m_nSavedOrder[k] = k;
        if (factory)
            factory->m_nSwitchOrder[k] = k;
    }
}

int CTransferLineupMenu::WindowSize() const
{
    const int mode = m_pGame ? (int)m_pGame->GetCurrentDisplayMode() : 0;
    return (mode == 1 || mode == 3) ? 9 : 11;
}

// The tests run from the top, so each band is limited by the one before it: 94 falls to the 90
// band and 79 to the 70 band. White covers everything below 70, negative values included.
unsigned CTransferLineupMenu::AbilityColour(int value)
{
    if (value >= 95)
        return 0xFFB10000;
    if (value >= 90)
        return 0xFFEB3434;
    if (value >= 80)
        return 0xFFE76B11;
    if (value >= 70)
        return 0xFF00A000;
    return 0xFFFFFFFF;
}

// True when the first count entries name each record from 0 to count - 1 once. For three players
// 2, 0, 1 passes, 0, 0, 2 fails for the repeat and 0, 1, 3 fails for the range. The limit on count
// protects the fixed seen array, and a count of 0 passes.
bool CTransferLineupMenu::IsPermutation(const int32_t* order, int count)
{
    if (!order || count < 0 || count > kMaxRows)
        return false;
    bool seen[kMaxRows] = {};
    for (int k = 0; k < count; ++k) {
        if (order[k] < 0 || order[k] >= count || seen[order[k]])
            return false;
        seen[order[k]] = true;
    }
    return true;
}

// A list row and a squad slot are different numbers once rows have been swapped. The records,
// injury flags and cards are indexed by the slot returned here, never by the row, and callers have
// to test for -1 before using it.
int CTransferLineupMenu::SlotOfRow(int row) const
{
    if (!m_pMenuFactory || row < 0 || row >= kMaxRows)
        return -1;
    const int s = m_pMenuFactory->m_nSwitchOrder[row];
    return (s >= 0 && s < kMaxRows) ? s : -1;
}

const _PlayerDataBase* CTransferLineupMenu::CursorPlayer() const
{
    const int row = m_nFirstRow + (m_nRow < 0 ? 10 : m_nRow);
    const int slot = SlotOfRow(row);
    return slot >= 0 ? &m_players[slot] : nullptr;
}

// This is the team manager's side for the controlled team, which need not be the team being edited
// in m_nTeamId. The checks below read null as no match to consider.
CTeam* CTransferLineupMenu::ControlledMatchTeam() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int side = GetTeamIDInCurrentState();
    return (tm && (side == 0 || side == 1)) ? tm->GetTeam(side) : nullptr;
}

void CTransferLineupMenu::LoadRes() { m_pPreview = m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr; }

void CTransferLineupMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    LoadRes();
    m_nTeamId = f ? f->m_nLineupTeamId : 0;
    _TeamDataBase info{};
    CTeam::LoadTeamInfo(m_nTeamId, &info);
    m_nPlayerCount = std::max(0, std::min((int)info.PlayerCount(), (int)kMaxRows));

    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    _NewMatchInfo* setup = device ? device->GetMatchInfo() : nullptr;
    const int side = GetTeamIDInCurrentState();
    std::memset(m_players, 0, sizeof(m_players));
    // This copy has to come before the next loop, which overwrites the factory's order from the
    // match set-up. It is what GoBack restores when changes are discarded.
    for (int k = 0; k < kMaxRows; ++k)
        m_nSavedOrder[k] = f ? f->m_nSwitchOrder[k] : k;
    for (int k = 0; k < m_nPlayerCount && f; ++k) {
        // Read as a signed byte, a stored 255 becomes -1, which IsPermutation rejects further
        // down.
        if (setup && (side == 0 || side == 1))
            f->m_nSwitchOrder[k] = (signed char)setup->m_LineUp[side][k].m_nSlot;
        // Team numbers below kTeamCount are looked up. Higher ones use a computed block of
        // kMaxRows ids for each team, so with 30 rows member 4 of team t has id t * 30 + 4.
        const int id = m_nTeamId < CMenuFactory::kTeamCount ? CTeam::GetTeamMemberIndex(m_nTeamId, k)
                                                             : m_nTeamId * kMaxRows + k;
        CTeam::LoadPlayerDataBase(id, &m_players[k], m_nTeamId);
    }
    // The order comes from the match set-up of the side the user controls,
    // not from the edited team: anything but an order of this team's players
    // starts again from the team's own order.
    if (f && !IsPermutation(f->m_nSwitchOrder, m_nPlayerCount))
        for (int k = 0; k < m_nPlayerCount; ++k)
            f->m_nSwitchOrder[k] = k;

    // InitPlayerHexagon reads the player under the cursor, so the list position, the records and
    // the checked order must be in place before it runs.
    m_nFirstRow = 0;
    m_nRow = 0;
    InitPlayerHexagon();
    SetupBackground();
    m_nFormation = info.Formation() < kFormationCount ? info.Formation() : 0;

    m_nPopup = kPopupNone;
    m_bListDrag = m_bCardDrag = false;
    m_nMarkedRow = -1;
    m_nPendingRow = -1;
    m_bMarkFlag = 0;
    m_bChanged = 0;
    std::fill(m_nMarquee, m_nMarquee + 3, 0);
    m_nNextLabel = 1;
    m_bShowBack = true;
    m_bShowNext = true;
    m_nTouchVariant = 0;
    m_nItemCount = 2;
    m_nCursor = -1;
    m_bSwitchIdle = 1;
    m_bSlideIdle = 1;

    // Coming back from menu 110 keeps the card page and the position flags as they were; another
    // entry starts them afresh. The flags are zeroed first because the source may be absent or may
    // not supply the formation.
    if (!f || f->GetPreviousMenuId() != 110) {
        CTournament* t = CTournament::GetTournament();
        if (t && t->GetCurTourType() == 19)
            m_bShowNext = false;
        m_nCardPage = 0;
        std::fill(m_nSlotFlags, m_nSlotFlags + kStarters, 0);
        FormationPositions pos{};
        const IFormationPositions* source = CTournament::GetFormationPositions();
        if (source && source->GetFormationPositions(m_nFormation, pos))
            std::copy(pos.flags, pos.flags + kStarters, m_nSlotFlags);
        if (f)
            f->SetCurrentAnimation(MENU_SPRITE_MENUBG_02, 1, 6, true);
    }
}

void CTransferLineupMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_SHARED, 10, 8, true);
}

// The chart holds copies of the player's bytes, so it has to be filled again when the cursor
// reaches another player; the cursor moves and GoBack do this. Without a player the values are 0.
void CTransferLineupMenu::InitPlayerHexagon()
{
    const _PlayerDataBase* p = CursorPlayer();
    for (int i = 0; i < COctagon::kValueCount; ++i)
        m_chart.m_values[i] = p ? p->data[kChartBytes[i]] : 0;
}

// --- Cursor -----------------------------------------------------------------------------

void CTransferLineupMenu::OnItemMoveDown()
{
    // With the popup open the cursor is the popup's button cursor.
    if (m_nPopup != kPopupNone) {
        CMenu::OnItemMoveDown();
        return;
    }
    const int window = WindowSize();
    // A swap needs a second, different row, so the pending row is passed over: from absolute row 4
    // with row 5 pending, the step is 2 and lands on 6.
    m_nRow += (m_nPendingRow >= 0 && m_nPendingRow == m_nFirstRow + m_nRow + 1) ? 2 : 1;
    if (m_nRow >= window) {
        m_nRow = window - 1;
        // The first row stops where the last player fills the window's last
        // row, and never goes below 0 for a team the window holds whole.
        m_nFirstRow = std::max(0, std::min(m_nFirstRow + 1, m_nPlayerCount - window));
        // Scrolling can bring the pending row under the cursor. With a window of 11 and 20
        // players, first row 0, cursor 10 and pending row 11 give first row 1 and cursor 9, still
        // absolute row 10; the next press then jumps over to 12.
        if (m_nFirstRow + m_nRow == m_nPendingRow)
            m_nRow = window - 2;
    }
    std::fill(m_nMarquee, m_nMarquee + 3, 0);
    InitPlayerHexagon();
}

void CTransferLineupMenu::OnItemMoveUp()
{
    if (m_nPopup != kPopupNone) {
        CMenu::OnItemMoveUp();
        return;
    }
    m_nRow -= (m_nPendingRow >= 0 && m_nPendingRow == m_nFirstRow + m_nRow - 1) ? 2 : 1;
    if (m_nRow < 0) {
        // Upwards the same rule holds at the window's first row: first row 5, cursor 0 and pending
        // row 4 give first row 4 and cursor 1, still absolute row 5, and the next press passes
        // over to 3.
        m_nFirstRow = std::max(0, m_nFirstRow - 1);
        m_nRow = m_nFirstRow == m_nPendingRow ? 1 : 0;
    }
    std::fill(m_nMarquee, m_nMarquee + 3, 0);
    InitPlayerHexagon();
}

// With three pages, adding 2 is one step back without a negative remainder: page 0 goes to page 2.
void CTransferLineupMenu::OnItemMoveLeft() { m_nCardPage = (m_nCardPage + 2) % kCardPages; }

void CTransferLineupMenu::OnItemMoveRight() { m_nCardPage = (m_nCardPage + 1) % kCardPages; }

void CTransferLineupMenu::OnItemPageDown()
{
    m_nTouchVariant = 0;
    m_bShowBack = true;
    m_bShowNext = true;
    // The panel does not change here. Update runs the countdown down and then flips between board
    // and card; a request made while a switch is running is ignored.
    if (m_bSwitchIdle) {
        m_bSwitchIdle = 0;
        m_nSwitchCountdown = kPanelFrames;
    }
}

// --- Marks, swaps and leaving -----------------------------------------------------------

void CTransferLineupMenu::OnItemPressed()
{
    // A cursor above the window means no row; pressing on it does nothing.
    if (m_nRow < 0 || !m_pMenuFactory)
        return;
    const int row = m_nFirstRow + m_nRow;
    if (row >= kMaxRows)
        return;
    if (m_nMarkedRow < 0) {
        m_nMarkedRow = row;
    } else if (m_nMarkedRow == row) {
        m_nMarkedRow = -1;
    } else {
        int32_t* order = m_pMenuFactory->m_nSwitchOrder;
        std::swap(order[m_nMarkedRow], order[row]);
        // The mark is cleared before the checks, so its row is kept in a local. Swapping the same
        // two rows a second time undoes the change.
        const int marked = m_nMarkedRow;
        m_nMarkedRow = -1;
        // During a match a change of the line-up must be a valid
        // substitution; a sent-off player may not come back.
        if (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH &&
            (!VerifySubstitution() || IsPlayerReded(row))) {
            std::swap(order[marked], order[row]);
            GoBack();
        }
    }
}

void CTransferLineupMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    if (m_nPopup == kPopupNone) {
        if (m_nRow < 0)
            return;
        if (m_nPendingRow < 0) {
            // The first Next records the pending row, marks it through OnItemPressed and moves the
            // cursor one row away, upwards when the following row would pass kMarkLimit. The
            // second Next takes the other branch and lets OnItemPressed swap the marked row with
            // the one now under the cursor.
            m_bMarkFlag = 1;
            m_nPendingRow = m_nFirstRow + m_nRow;
            OnItemPressed();
            if (m_nPendingRow + 1 > kMarkLimit)
                OnItemMoveUp();
            else
                OnItemMoveDown();
            m_nNextLabel = 3;
        } else {
            OnItemPressed();
            m_bChanged = 1;
            m_nPendingRow = -1;
            m_bMarkFlag = 0;
            m_nNextLabel = 1;
        }
        return;
    }
    // Discard leaves through GoBack, which puts the saved order back because the popup is open and
    // m_bChanged is set. Other cursor values go on to KeepChanges, and the keep button differs
    // from the rest only in its sound.
    if (m_nCursor == kButtonDiscard) {
        FrontDraw::Sound(m_pGame, 372);
        GoBack();
        return;
    }
    if (m_nCursor == kButtonKeep)
        FrontDraw::Sound(m_pGame, 374);
    KeepChanges();
}

void CTransferLineupMenu::KeepChanges()
{
    CMenuFactory* f = m_pMenuFactory;
    int32_t* order = f->m_nSwitchOrder;
    // Only an order of this team's own players may reach its roster.
    if (!IsPermutation(order, m_nPlayerCount))
        for (int k = 0; k < m_nPlayerCount; ++k)
            order[k] = k;
    CTournament* t = CTournament::GetTournament();
    if (t && m_nPlayerCount > 0) {
        std::vector<int> ids(m_nPlayerCount), numbers(m_nPlayerCount);
        // Ids and numbers are collected through the new order before the roster is written, since
        // the entries refer to the old positions. With order 2, 0, 1 the first place receives old
        // member 2, and his number comes along with him.
        for (int k = 0; k < m_nPlayerCount; ++k) {
            ids[k] = t->GetTeamMemberIndex(m_nTeamId, order[k]);
            numbers[k] = t->GetTeamMemberNumber(m_nTeamId, order[k]);
        }
        t->EditTeamLineup(m_nTeamId, ids.data(), numbers.data(), m_nPlayerCount);
        t->Save();
    }
    // Once the roster holds the new sequence itself, the shared order and the set-up slots below
    // have to go back to plain counting. Left as they were, they would apply the same swaps a
    // second time.
    for (int k = 0; k < kMaxRows; ++k)
        order[k] = k;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const int side = GetTeamIDInCurrentState();
    if (device && (side == 0 || side == 1))
        for (int k = 0; k < _NewMatchInfo::kSlots; ++k)
            device->GetMatchInfo()->m_LineUp[side][k].m_nSlot = (uint8_t)k;
    f->ChangeMenu(112);
}

// Scrolls just far enough to show the row. With a window of 11 and first row 5, row 25 gives first
// row 15 and cursor 10, row 3 gives 3 and 0, and row 8 leaves the window alone with cursor 3. The
// cursor is computed last because it depends on the final first row.
void CTransferLineupMenu::ShowRow(int absoluteRow)
{
    const int window = WindowSize();
    if (absoluteRow < m_nFirstRow)
        m_nFirstRow = absoluteRow;
    else if (absoluteRow >= m_nFirstRow + window)
        m_nFirstRow = absoluteRow - window + 1;
    m_nFirstRow = std::max(0, m_nFirstRow);
    m_nRow = absoluteRow - m_nFirstRow;
}

void CTransferLineupMenu::GoBack()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // The popup test keeps a plain Back press from dropping swaps that the user has not been asked
    // about yet.
    if (m_nPopup != kPopupNone && m_bChanged)
        std::copy(m_nSavedOrder, m_nSavedOrder + kMaxRows, f->m_nSwitchOrder);
    if (m_nMarkedRow >= 0) {
        // The marked row may have scrolled out of the window: the window
        // follows it, so that the cursor stands on it again.
        m_nPendingRow = -1;
        ShowRow(m_nMarkedRow);
        m_bMarkFlag = 0;
        m_nNextLabel = 1;
        m_nMarkedRow = -1;
        InitPlayerHexagon();
        return;
    }
    // The first Back with changes opens the popup and returns. As m_nPopup is then no longer
    // kPopupNone, a later call gets past this test and reaches the menu change.
    if (m_bChanged && m_nPopup == kPopupNone) {
        m_nPopup = kPopupOpen;
        m_bShowBack = false;
        m_bShowNext = false;
        m_nCursor = -1;
        m_nTouchVariant = 1;
        return;
    }
    f->m_nFlow = 38;
    f->ChangeMenu(16);
}

// --- Match state checks ------------------------------------------------------------------

bool CTransferLineupMenu::IsPlayerInjured(int row)
{
    CTeam* team = ControlledMatchTeam();
    const int slot = SlotOfRow(row);
    return team && slot >= 0 && team->m_bInjured[slot] != 0;
}

bool CTransferLineupMenu::IsPlayerYellowed(int row)
{
    CTeam* team = ControlledMatchTeam();
    const int slot = SlotOfRow(row);
    return team && slot >= 0 && team->m_CardInfo[slot].m_iYellowCards == 1;
}

// Judges the whole order against the team's line-up rather than just the last swap, so it has to
// be called after the order was changed. Without a match team nothing is restricted.
bool CTransferLineupMenu::VerifySubstitution()
{
    CTeam* team = ControlledMatchTeam();
    if (!team || !m_pMenuFactory)
        return true;
    const int32_t* order = m_pMenuFactory->m_nSwitchOrder;
    auto inKickOff = [team](int slot) {
        for (int i = 0; i < kStarters; ++i)
            if (team->m_LineUp[i].squadRecord == slot)
                return true;
        return false;
    };
    // A new starter who is not among the team's first eleven line-up entries is refused when an
    // entry already has him as chosen.
    for (int k = 0; k < kStarters; ++k) {
        if (inKickOff(order[k]))
            continue;
        for (int j = 0; j < kMaxRows; ++j)
            if (team->m_LineUp[j].chosen && team->m_LineUp[j].squadRecord == order[k])
                return false;
    }
    // out counts the present starters missing from the new eleven, and used counts the chosen
    // entries. With 11 chosen, 3 going out make 14 and are accepted; with 12 chosen the same 3
    // make 15 and are refused.
    int out = 0, used = 0;
    for (int i = 0; i < kStarters; ++i) {
        bool starts = false;
        for (int k = 0; k < kStarters; ++k)
            starts = starts || order[k] == team->m_LineUp[i].squadRecord;
        out += starts ? 0 : 1;
    }
    for (int j = 0; j < kMaxRows; ++j)
        used += team->m_LineUp[j].chosen ? 1 : 0;
    return out + used <= 14;
}

// --- Frame -----------------------------------------------------------------------------------

void CTransferLineupMenu::Update()
{
    CMenu::Update();
    ++m_nFrame;
    // The idle flag is tested first, so the countdown is touched only while a switch is running.
    // Turning from the board to the card starts the card at page 0.
    if (!m_bSwitchIdle && --m_nSwitchCountdown <= 0) {
        m_bSwitchIdle = 1;
        m_bBoard = m_bBoard ? 0 : 1;
        if (!m_bBoard)
            m_nCardPage = 0;
    }
    // The page changes at the end of the slide, so during the countdown DrawItems still shows the
    // old page, moved sideways.
    if (!m_bSlideIdle && --m_nSlideCountdown <= 0) {
        m_bSlideIdle = 1;
        if (m_bSlideRight)
            OnItemMoveRight();
        else
            OnItemMoveLeft();
    }
}

void CTransferLineupMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || m_nPopup != kPopupNone)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsNewPress()) {
        // A gesture belongs to the area where the finger went down and stays with it until
        // release, even if the finger leaves that area. A press outside both areas drags nothing.
        m_bListDrag = p.x >= kListAreaX0 && p.x <= kListAreaX1 && p.y >= kListAreaY0 && p.y <= kListAreaY1;
        m_bCardDrag = !m_bListDrag && p.x >= kCardAreaX0 && p.x <= kCardAreaX1 && p.y >= kCardAreaY0 &&
                      p.y <= kCardAreaY1;
        m_nLastX = p.x;
        m_nLastY = p.y;
    } else if (pad->IsPressed()) {
        if (m_bListDrag && std::abs(p.y - m_nLastY) >= kDragStep) {
            if (p.y < m_nLastY)
                OnItemMoveUp();
            else
                OnItemMoveDown();
            FrontDraw::Sound(m_pGame, 373);
            m_bShowNext = true;
            m_nLastY = p.y;
        }
        if (m_bCardDrag && std::abs(p.x - m_nLastX) >= kSlideDistance) {
            if (m_bSlideIdle) {
                m_bSlideIdle = 0;
                m_nSlideCountdown = kPanelFrames;
                m_bSlideRight = p.x > m_nLastX ? 1 : 0;
                FrontDraw::Sound(m_pGame, 373);
            }
            // Updated while a slide is running as well, so movement made during it is used up and
            // does not start another slide as soon as it ends.
            m_nLastX = p.x;
        }
    } else if (pad->IsReleased() && (m_bListDrag || m_bCardDrag)) {
        m_bListDrag = m_bCardDrag = false;
        if (!TestCheat(CHEAT_CODE_0))
            CheatInput((unsigned short)(m_nFirstRow + m_nRow));
    }
}

// --- Drawing -----------------------------------------------------------------------------------

int CTransferLineupMenu::Condition(int row) const
{
    // Condition counts only inside a tournament: elsewhere, and for a slot beyond the list, it is
    // 100. Fatigue 35 gives 65, and the lower limit turns a fatigue of 100 into 1 instead of 0.
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = (t && t->IsInTournament()) ? CTournament::GetCurTournament() : nullptr;
    if (!ruler)
        return 100;
    const std::vector<MoraleEnergy>& list = ruler->GetMyMoraleEnergy();
    const int slot = SlotOfRow(row);
    if (slot < 0 || slot >= (int)list.size())
        return 100;
    return std::max(1, 100 - (int)list[slot].m_nFatigue);
}

void CTransferLineupMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CTransferLineupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1611); }

void CTransferLineupMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_nPopup != kPopupNone) {
        DrawPopup(g);
        return;
    }
    g->m_color = kPanelFill;
    g->FillRect(40, 55, 426, 375);
    g->FillRect(495, 55, 330, 375);
    Outline(g, 40, 55, 426, 375, kFrameColour);
    Outline(g, 495, 55, 330, 375, kFrameColour);
    DrawPlayerList(g, kListX, kListY);
    DrawText(g, Font(3), Text(m_bBoard ? 112 : 83), 406, 65, 8, 5);
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, m_bSwitchIdle ? 5 : 6, kSwitchX, kSwitchY);
    if (m_bBoard) {
        DrawBoard(g, 523, 75);
        return;
    }
    for (int i = 0; i < kCardPages; ++i)
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, i == m_nCardPage ? 20 : 21, 642 + 10 * i, 55);
    // The offset follows the countdown at 50 pixels a frame: 3 frames left give 150 pixels, to the
    // right or, when negative, to the left.
    const int shift = m_bSlideIdle ? 0 : (m_bSlideRight ? 50 : -50) * m_nSlideCountdown;
    if (shift != 0 && g_pGL) {
        g_pGL->glPushMatrix();
        g_pGL->glTranslatef((float)shift, 0.0f, 0.0f);
    }
    // This is the panel less 2 pixels on each side, so the sliding card does not paint over the
    // outline.
    g->SetClip(497, 57, 326, 371);
    DrawPlayerInfo(g);
    g->ResetClip();
    if (shift != 0 && g_pGL)
        g_pGL->glPopMatrix();
}

void CTransferLineupMenu::DrawPlayerList(CGraphics* g, int x, int y)
{
    CFont* f = Font(3);
    const int window = WindowSize();
    ASprite* rows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
    // One row more than the window holds is drawn, clipped to 15 pixels, while players remain
    // below. Near the end of the list the number of remaining players sets the limit.
    const int shown = std::min(window + 1, m_nPlayerCount - m_nFirstRow);
    for (int r = 0; r < shown; ++r) {
        const int row = m_nFirstRow + r;
        const int slot = SlotOfRow(row);
        if (slot < 0)
            continue;
        const _PlayerDataBase& p = m_players[slot];
        const int ry = y + kRowHeight * r;
        const bool partial = r == window;
        if (partial)
            g->SetClip(x - 14, ry, 412, 15);
        g->m_color = 0xFFFFFFFF;
        if (row == m_nMarkedRow && rows)
            rows->PaintAndUpdateCurrentAnimation(g, 1, x - 12, ry, 0, 0, 0);
        else
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, r == m_nRow ? 48 : 49, x - 12, ry);
        const bool lit = !(r == m_nRow && m_nMarkedRow < 0);
        const unsigned colour = lit ? kLitText : 0xFFFFFFFF;
        const int ty = ry + kRowHeight / 2;
        char buf[32];
        std::snprintf(buf, sizeof(buf), "%d", (int)p.data[_PlayerDataBase::kShirtNumber]);
        DrawText(g, f, buf, x + 18, ty, 2, 4, colour);
        // The first eleven rows show the position that belongs to the formation place, whoever
        // stands there; rows below show the player's own positions.
        const int flags = row < kStarters ? m_nSlotFlags[row] : (int)DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
        const int pos = CTeamManager::GetPosTextIndex(flags, 1);
        // Centred on its column as in the match line-up: a long position
        // name (Arabic's run to 84 pixels) then stays clear of the name at
        // x + 123.
        if (pos >= 0)
            DrawText(g, f, Text(pos), x + 72, ty, 1 | 2, 4, colour);
        // The name is copied as a field of fixed length, and the extra zeroed byte ends the string
        // even when the name fills the field.
        char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
        std::memcpy(name, p.Name(), sizeof(name) - 1);
        const int width = TextWidth(f, name);
        int nx = x + 123;
        if (r == m_nRow && width > 95) {
            // The offset grows by one for each drawn frame, and up to 30 the text stays put. A
            // name 120 pixels wide runs until the offset passes 220 and then restarts at -126, so
            // it stands still for about 156 frames before it moves again.
            int& off = m_nMarquee[0];
            if (++off > 100 + width)
                off = -126;
            nx -= std::max(0, off - 30);
        }
        if (!partial)
            g->SetClip(x + 123, ry, 126, kRowHeight);
        DrawText(g, f, name, nx, ty, 2, 4, colour);
        if (!partial)
            g->ResetClip();
        else
            g->SetClip(x - 14, ry, 412, 15);
        g->m_color = 0xFFFFFFFF;
        if (IsPlayerInjured(row))
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 27, x + 150, ry + 4);
        else
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 25, x + 280, ry + 4);
        std::snprintf(buf, sizeof(buf), "%d", Condition(row));
        DrawText(g, f, buf, x + 389, ty, 2 | 8, 4, colour);
        // The sign is drawn apart from the number, which ends at x + 389, so the signs line up
        // whatever the number of digits.
        DrawText(g, f, "%", x + 392, ty, 2, 4, colour);
        if (partial)
            g->ResetClip();
    }
}

void CTransferLineupMenu::DrawBoard(CGraphics* g, int x, int y)
{
    const int w = 274, h = 340;
    g->m_color = 0xFF2E8B3A;
    g->FillRect(x, y, w, h);
    g->m_color = 0xFF34A043;
    for (int s = 0; s < h; s += 68)
        g->FillRect(x, y + s, w, 34);
    Outline(g, x, y, w, h, 0xFFE8E8E8);
    g->m_color = 0xFFE8E8E8;
    g->FillRect(x, y + h / 2 - 1, w, 2);
    Outline(g, x + w / 2 - 60, y, 120, 50, 0xFFE8E8E8);
    Outline(g, x + w / 2 - 60, y + h - 50, 120, 50, 0xFFE8E8E8);
    // A light disc with a grass-coloured one 2 pixels smaller on top leaves a ring. The inner disc
    // covers the middle of the halfway line, which is why that line is drawn again afterwards.
    Disc(g, x + w / 2, y + h / 2, 34, 0xFFE8E8E8);
    Disc(g, x + w / 2, y + h / 2, 32, 0xFF2E8B3A);
    g->m_color = 0xFFE8E8E8;
    g->FillRect(x, y + h / 2 - 1, w, 2);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const _TeamFormation* form = device ? device->GetTeamFormationInfo(m_nFormation) : nullptr;
    CFont* f = Font(3);
    for (int slot = 0; slot < kStarters && slot < m_nPlayerCount; ++slot) {
        int px = x + w / 2, py = y + h - 22;
        if (slot > 0 && form) {
            const _TeamFormation_PlayerInfo& b = form->Base(slot);
            // Clamped rows reach 120 pixels from the centre, which keeps a disc of radius 15
            // inside the half width of 137. Columns from -16 to 16 climb from 0 to 288 pixels
            // above the base, and column 0 gives 144.
            px = x + w / 2 + std::max(-10, std::min(10, (int)b.m_nRow)) * 12;
            py = y + h - 22 - (std::max(-16, std::min(16, (int)b.m_nCol)) + 16) * 9;
        }
        Disc(g, px, py, 15, 0xFF101828);
        Disc(g, px, py, 13, slot == 0 ? 0xFFF0C020 : 0xFFFFFFFF);
        const int s = SlotOfRow(slot);
        if (s < 0)
            continue;
        char buf[8];
        std::snprintf(buf, sizeof(buf), "%d", (int)m_players[s].data[_PlayerDataBase::kShirtNumber]);
        DrawText(g, f, buf, px, py, 1 | 2, 1);
    }
    g->m_color = 0xFFFFFFFF;
}

void CTransferLineupMenu::DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int)
{
    CFont* f = Font(3);
    if (label)
        DrawText(g, f, label, x, y, 0, 0);
    const int v = std::max(0, std::min(99, value));
    // The digits are drawn one by one, 15 pixels apart, so that the columns line up: 83 puts the 8
    // at x + width - 15 and the 3 at x + width, and 7 gets a leading 0. The clamp above keeps each
    // digit a single character.
    char d[2] = {(char)('0' + v / 10), 0};
    DrawText(g, f, d, x + width - 15, y, 0, 4, AbilityColour(v));
    d[0] = (char)('0' + v % 10);
    DrawText(g, f, d, x + width, y, 0, 4, AbilityColour(v));
}

void CTransferLineupMenu::DrawPlayerInfo(CGraphics* g)
{
    const _PlayerDataBase* p = CursorPlayer();
    if (!p)
        return;
    const _PlayerDataBase* other = nullptr;
    // While a row is marked, its player is the one to compare with: pages 1 and 2 print his values
    // 40 pixels to the left of the cursor player's.
    if (m_nMarkedRow >= 0) {
        const int s = SlotOfRow(m_nMarkedRow);
        other = s >= 0 ? &m_players[s] : nullptr;
    }
    CFont* f = Font(3);
    char buf[128];
    if (m_nCardPage == 0) {
        char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
        std::memcpy(name, p->Name(), sizeof(name) - 1);
        std::string positions;
        const int flags = DataBaseLayout::GetU16(p->data + _PlayerDataBase::kPositionFlags);
        for (int b = 0; b < 16; ++b) {
            // Each set bit is looked up alone, so a player with several positions gets a list of
            // names. Text indices outside 3..21 are left out.
            const int t = (flags & (1 << b)) ? CTeamManager::GetPosTextIndex(1 << b, 1) : -1;
            if (t >= 3 && t <= 21) {
                if (!positions.empty())
                    positions += " ";
                positions += Text(t);
            }
        }
        const int foot = p->data[_PlayerDataBase::kLook1];
        const int style = p->data[_PlayerDataBase::kLook2];
        std::string values[8];
        values[0] = name;
        values[1] = Text(2504 + p->data[_PlayerDataBase::kNation]);
        values[2] = std::to_string((int)p->data[_PlayerDataBase::kAge]);
        values[3] = positions;
        values[4] = std::to_string((int)p->data[_PlayerDataBase::kHeight]) + Text(249);
        values[5] = std::to_string((int)p->data[_PlayerDataBase::kWeight]) + Text(250);
        values[6] = Text(foot == 0 ? 1537 : foot == 1 ? 1536 : 2126);
        values[7] = (style >= 0 && style < 5) ? Text(STR_LEAN_CONTENT[style]) : "";
        for (int i = 0; i < 8; ++i) {
            const int ry = kCardRowY + kCardRowStep * i;
            DrawText(g, f, Text(1567 + i), kCardLabelX, ry, 0, 5);
            std::snprintf(buf, sizeof(buf), "%s", values[i].c_str());
            DrawText(g, f, buf, kCardValueX, ry, 8, 0);
            g->m_color = kFrameColour;
            g->FillRect(kCardLabelX, ry + 19, kCardValueX - kCardLabelX, 1);
        }
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 19, 530, 250);
        // The ability chart's outline.
        const int cx = 612, cy = 347;
        int px[COctagon::kValueCount], py[COctagon::kValueCount];
        for (int i = 0; i < COctagon::kValueCount; ++i) {
            static const int kDir[COctagon::kValueCount][2] = {{0, -100}, {71, -71}, {100, 0}, {71, 71},
                                                               {0, 100},  {-71, 71}, {-100, 0}, {-71, -71}};
            // A value of 99 reaches 69 pixels from the centre. On a diagonal axis, 80 gives a
            // radius of 56 and offsets of 39.
            const int r = std::max(0, std::min(99, m_chart.m_values[i])) * 7 / 10;
            px[i] = cx + kDir[i][0] * r / 100;
            py[i] = cy + kDir[i][1] * r / 100;
        }
        g->m_color = 0x80FF0000;
        for (int i = 0; i < COctagon::kValueCount; ++i) {
            const int j = (i + 1) % COctagon::kValueCount;
            g->FillTriangle(cx, cy, px[i], py[i], px[j], py[j]);
        }
        g->m_color = 0xFFFF2020;
        for (int i = 0; i < COctagon::kValueCount; ++i) {
            const int j = (i + 1) % COctagon::kValueCount;
            g->DrawLine(px[i], py[i], px[j], py[j]);
        }
        g->m_color = 0xFFFFFFFF;
        return;
    }
    int abilities[22] = {}, extras[9] = {};
    CTeam::CalculatePlayerAllAbility(p, &abilities, &extras);
    int compare[22] = {};
    if (other)
        CTeam::CalculatePlayerAllAbility(other, &compare, nullptr);
    // Page 1 shows abilities 0 to 13 and page 2 shows 14 to 21, whose eight rows leave room for
    // the skills below.
    const int first = m_nCardPage == 1 ? 0 : 14, rows = m_nCardPage == 1 ? 14 : 8;
    for (int i = 0; i < rows; ++i) {
        const int ry = kCardRowY + kCardRowStep * i;
        DrawPlayerAbility(g, abilities[first + i], Text(1429 + first + i), kCardLabelX, ry, 285, 0);
        if (other)
            DrawPlayerAbility(g, compare[first + i], nullptr, kCardLabelX - 40, ry, 285, 0);
    }
    if (m_nCardPage != 2)
        return;
    // The skills the player has, scrolling when more than five lines.
    std::vector<int> skills;
    for (int i = 0; i < 9; ++i)
        if (p->data[_PlayerDataBase::kSkills + i] == 1)
            skills.push_back(219 + i);
    int top = 283;
    if (skills.size() > 5) {
        int& off = m_nMarquee[2];
        // Five lines of 22 pixels fill the 110-pixel clip. With six skills the offset runs to 90
        // and then jumps to -70, so the list starts again 70 pixels below its normal place and
        // moves up.
        if (++off > 15 * (int)skills.size())
            off = -70;
        top -= off;
    }
    g->SetClip(500, 283, 320, 110);
    for (size_t i = 0; i < skills.size(); ++i)
        DrawText(g, f, Text(skills[i]), 514, top + 22 * (int)i, 0, 0);
    g->ResetClip();
    // Puts back the panel clip that DrawItems had set before this call.
    g->SetClip(497, 57, 326, 371);
}

void CTransferLineupMenu::DrawPopup(CGraphics* g)
{
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int H = m_pGame ? m_pGame->GetViewportHeight() : 480;
    g->m_color = 0x80000000;
    g->FillRect(240, 128, 387, 224);
    Outline(g, 240, 128, 387, 224, kFrameColour);
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 236, 125);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->InitPage(Text(1505), 260);
        f->DrawPage(g, Text(1505), W / 2, H / 2 - 40, 1, 0);
    }
    DrawText(g, Font(3), Text(1614), 432, 148, 1 | 2, 0);
    struct Button {
        int value, x, text, textX;
    };
    // Each entry ties a cursor value to its place and texts, so the lit test compares values and
    // not array positions. A button lights up for m_nCursor or for m_nHeldItem.
    const Button buttons[2] = {{kButtonDiscard, kDiscardX, 207, 328}, {kButtonKeep, kKeepX, 206, 542}};
    for (const Button& b : buttons) {
        const bool lit = m_nCursor == b.value || m_nHeldItem == b.value;
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, lit ? 9 : 8, b.x, kButtonY);
        DrawText(g, Font(5), Text(b.text), b.textX, 313 + 6, 1 | 2, 0);
    }
}
