/*
 * Runs a squad list whose rows are positions and whose contents come through the menu factory's
 * m_nSwitchOrder: entry r names the record that row r shows, so a swap exchanges two order entries
 * and leaves m_players alone. The base class's m_nCursor serves as the state of the
 * keep-or-discard popup, while the list cursor is m_nFirstRow plus m_nRow. OnEnter has to run
 * before input or drawing, since it closes the popup and places the list cursor. The factory's
 * m_nTransferMode then decides the title, the footer line and where GoNext leads.
 */
#include "src/game/menus/editor/TransferEmptyTeamMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Cheat.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/editor/EditorBackground.h"
#include "src/game/menus/editor/TransferLineupMenu.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

namespace {

char* Text(int id) { return StringInGame::GetText(id); }

// Tints through the canvas's shared m_color and sets it back to opaque white, so that shapes drawn
// next do not inherit the text colour. A missing font, canvas or string draws nothing, so callers
// can pass Font() and Text() results unchecked.
void DrawText(CGraphics* g, CFont* f, const char* text, int x, int y, int anchor, unsigned colour)
{
    if (!g || !f || !text)
        return;
    g->m_color = colour;
    f->SetFontColor(4);
    f->DrawString(g, const_cast<char*>(text), x, y, anchor);
    g->m_color = 0xFFFFFFFF;
}

_NewMatchInfo* MatchSetup(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    return device ? device->GetMatchInfo() : nullptr;
}

}  // namespace

CTransferEmptyTeamMenu::CTransferEmptyTeamMenu(CMenuFactory* factory)
    : CMenu(factory), m_players{}, m_nPlayerCount(0), m_nTeamId(0), m_nSavedOrder{}, m_nCardToggle(0),
      m_nFormation(0), m_nFirstRow(0), m_nRow(0), m_nMarkedRow(-1), m_nPendingRow(-1),
      m_bChanged(0), m_bDrag(false), m_nLastY(0), m_nFrame(0)
{
    // Nothing fills the table and the saved order: they keep these contents.
    for (int k = 0; k < kMaxRows; ++k)
        m_nSavedOrder[k] = k;
    m_nItemCount = 2;
}

// Number of rows the cursor can stand on before the list has to scroll. Without a game the mode
// counts as 0, which gives 11; the last cursor row is therefore 8 or 10.
int CTransferEmptyTeamMenu::WindowSize() const
{
    const int mode = m_pGame ? (int)m_pGame->GetCurrentDisplayMode() : 0;
    return (mode == 1 || mode == 3) ? 9 : 11;
}

void CTransferEmptyTeamMenu::LoadRes()
{
    const _NewMatchInfo* setup = MatchSetup(m_pGame);
    const int side = GetTeamIDInCurrentState();
    // Only sides 0 and 1 index the set-up. Another side, a missing set-up or a number outside the
    // formation table all end in formation 0, so DrawItems can pass m_nFormation on without
    // checking it.
    m_nFormation = (setup && (side == 0 || side == 1)) ? setup->m_nFormation[side] : 0;
    if (m_nFormation < 0 || m_nFormation >= kFormationCount)
        m_nFormation = 0;
}

void CTransferEmptyTeamMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    LoadRes();
    const int side = GetTeamIDInCurrentState();
    m_nTeamId = f ? f->GetTeamPanel(side == 1 ? 1 : 0).team : 0;
    m_nFirstRow = 0;
    m_nRow = 0;
    m_nFrame = 0;
    m_nMarkedRow = -1;
    m_nPendingRow = -1;
    m_bChanged = 0;
    // The popup-closed state is -3 and has to be set here, because -1 and 0 in m_nCursor would be
    // read by GoNext as the keep and discard answers.
    m_nCursor = kPopupNone;
    m_nItemCount = 2;
    m_bShowBack = true;
    m_bShowNext = true;
    m_nNextLabel = 1;
    m_nTouchVariant = 0;
    m_nCardToggle = 0;
    m_nPlayerCount = 0;
    m_bDrag = false;
    if (f) {
        static const int kAnims[][2] = {{0, 8}, {1, 4}, {2, 5}, {5, 0}, {6, 1}, {11, 14}, {10, 15}};
        for (const auto& a : kAnims)
            f->SetCurrentAnimation(MENU_SPRITE_SHARED, a[0], a[1], true);
        if (f->m_nTransferMode == 13) {
            m_bShowBack = false;
            m_nNextLabel = 0;
            // Mode 13 comes in with a row to stand on. It is split so that the cursor sits no
            // lower than window row 10: row 17 gives first row 7 and cursor 10, while row 4 gives
            // 0 and 4. The clamp to 0..29 keeps the sum inside the switch order.
            const int v = std::max(0, std::min((int)f->m_nTransferRow, kMaxRows - 1));
            m_nFirstRow = std::max(0, v - 10);
            m_nRow = std::min(v, 10);
        }
    }
}

// Turns a list row into a record through the switch order. The row and the entry found there are
// both range-checked, because the order lives in the factory and other menus write it too. The
// player count plays no part, so a row can yield a record while m_nPlayerCount is 0.
const _PlayerDataBase* CTransferEmptyTeamMenu::PlayerOfRow(int row) const
{
    if (!m_pMenuFactory || row < 0 || row >= kMaxRows)
        return nullptr;
    const int s = m_pMenuFactory->m_nSwitchOrder[row];
    return (s >= 0 && s < kMaxRows) ? &m_players[s] : nullptr;
}

void CTransferEmptyTeamMenu::OnItemMoveDown()
{
    const int window = WindowSize();
    // A pending row right below the cursor is jumped: from absolute row 4 with row 5 pending, the
    // step is 2 and lands on 6. The test against 0 comes first because -1 means that no row is
    // pending.
    m_nRow += (m_nPendingRow >= 0 && m_nPendingRow == m_nFirstRow + m_nRow + 1) ? 2 : 1;
    if (m_nRow >= window) {
        m_nRow = window - 1;
        if (m_nPlayerCount >= kMaxRows)
            m_nFirstRow = std::max(0, std::min(m_nFirstRow + 1, m_nPlayerCount - window));
        if (m_nFirstRow + m_nRow == m_nPendingRow)
            m_nRow = window - 2;
    }
}

void CTransferEmptyTeamMenu::OnItemMoveUp()
{
    m_nRow -= (m_nPendingRow >= 0 && m_nPendingRow == m_nFirstRow + m_nRow - 1) ? 2 : 1;
    if (m_nRow < 0) {
        // Going above the window scrolls it up by one row, stopping at first row 0. If the row now
        // at the top is the pending one, the cursor takes window row 1 instead.
        m_nFirstRow = std::max(0, m_nFirstRow - 1);
        m_nRow = m_nFirstRow == m_nPendingRow ? 1 : 0;
    }
}

void CTransferEmptyTeamMenu::OnItemPressed()
{
    if (!m_pMenuFactory)
        return;
    // Next never presses in return here, so the two cannot call each other.
    if (m_nRow < 0) {
        GoNext();
        return;
    }
    const int row = m_nFirstRow + m_nRow;
    if (row >= kMaxRows)
        return;
    // With no mark yet, this row becomes the mark; pressing the marked row again clears it;
    // another row swaps the two order entries and clears it. Marks are absolute rows, so scrolling
    // does not shift them.
    if (m_nMarkedRow < 0) {
        m_nMarkedRow = row;
    } else if (m_nMarkedRow == row) {
        m_nMarkedRow = -1;
    } else {
        std::swap(m_pMenuFactory->m_nSwitchOrder[m_nMarkedRow], m_pMenuFactory->m_nSwitchOrder[row]);
        m_nMarkedRow = -1;
    }
}

void CTransferEmptyTeamMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // Keep copies the 30 order entries into the controlled side's slots, narrowed to a byte each,
    // and discard puts the saved order back into the factory. Either way m_nCursor is not
    // kPopupNone, so control goes on to the menu change at the end.
    if (m_bChanged && m_nCursor == kPopupKeep) {
        _NewMatchInfo* setup = MatchSetup(m_pGame);
        const int side = GetTeamIDInCurrentState();
        if (setup && (side == 0 || side == 1))
            for (int k = 0; k < kMaxRows; ++k)
                setup->m_LineUp[side][k].m_nSlot = (uint8_t)f->m_nSwitchOrder[k];
    } else if (m_nCursor == kPopupDiscard) {
        std::copy(m_nSavedOrder, m_nSavedOrder + kMaxRows, f->m_nSwitchOrder);
    }
    // With the popup closed, Next serves the transfer flow: mode 1 at step 2 hands the absolute
    // cursor row to the factory and moves on to mode 2, and mode 13 returns to screen 69. A cursor
    // above the list counts as window row 10.
    if (m_nCursor == kPopupNone) {
        if (f->m_nTransferMode == 1 && f->m_nTransferStep == 2) {
            f->m_nTransferRow = m_nFirstRow + (m_nRow < 0 ? 10 : m_nRow);
            f->m_nTransferMode = 2;
        } else if (f->m_nTransferMode == 13) {
            f->ChangeMenu(69);
            f->m_nTransferMode = 0;
        }
        return;
    }
    f->ChangeMenu(f->m_nFlow == 3 ? 1 : 5);
}

void CTransferEmptyTeamMenu::GoBack()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // Back works in stages, one per press: a mark is withdrawn first, then changes open the popup,
    // and only a call that finds neither case leaves the list.
    if (m_nMarkedRow >= 0) {
        // The window follows the marked row, so that the cursor stands on it.
        const int window = WindowSize();
        if (m_nMarkedRow < m_nFirstRow)
            m_nFirstRow = m_nMarkedRow;
        else if (m_nMarkedRow >= m_nFirstRow + window)
            m_nFirstRow = m_nMarkedRow - window + 1;
        m_nPendingRow = -1;
        m_nRow = m_nMarkedRow - m_nFirstRow;
        m_nNextLabel = 1;
        m_nMarkedRow = -1;
        return;
    }
    if (m_bChanged && m_nCursor == kPopupNone) {
        m_nCursor = kPopupOpen;
        m_bShowBack = false;
        m_bShowNext = false;
        m_nTouchVariant = 1;
        return;
    }
    if (f->m_nFlow == 3) {
        f->ChangeMenu(1);
        return;
    }
    f->m_nTransferMode = 1;
    f->m_nTransferStep = 0;
}

void CTransferEmptyTeamMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsNewPress()) {
        m_bDrag = true;
        // Drags are measured from this point. A step moves the reference to the finger, so a slow
        // drag gives one step for every 14 pixels, and a single call gives one step at most,
        // however far the finger jumped.
        m_nLastY = p.y;
    } else if (pad->IsPressed() && m_bDrag && std::abs(p.y - m_nLastY) >= 14) {
        if (p.y < m_nLastY)
            OnItemMoveUp();
        else
            OnItemMoveDown();
        FrontDraw::Sound(m_pGame, 373);
        m_nLastY = p.y;
    } else if (pad->IsReleased() && m_bDrag) {
        m_bDrag = false;
        if (!TestCheat(CHEAT_CODE_0))
            CheatInput((unsigned short)(m_nFirstRow + m_nRow));
    }
}

bool CTransferEmptyTeamMenu::IsPlayerInjured(int row)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int side = GetTeamIDInCurrentState();
    // The injury flags are indexed by squad entry, not by list row, so the row goes through the
    // switch order first. -1 stands for no usable entry and makes the answer false.
    const int s = (m_pMenuFactory && row >= 0 && row < kMaxRows) ? m_pMenuFactory->m_nSwitchOrder[row] : -1;
    return tm && (side == 0 || side == 1) && s >= 0 && s < kMaxRows && tm->GetTeam(side)->m_bInjured[s] != 0;
}

bool CTransferEmptyTeamMenu::IsPlayerYellowed(int row)
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int side = GetTeamIDInCurrentState();
    const int s = (m_pMenuFactory && row >= 0 && row < kMaxRows) ? m_pMenuFactory->m_nSwitchOrder[row] : -1;
    return tm && (side == 0 || side == 1) && s >= 0 && s < kMaxRows &&
           tm->GetTeam(side)->m_CardInfo[s].m_iYellowCards == 1;
}

// --- Drawing ------------------------------------------------------------------------------

void CTransferEmptyTeamMenu::DrawTitle(CGraphics* g)
{
    const int mode = m_pMenuFactory ? m_pMenuFactory->m_nTransferMode : 0;
    if (mode == 1 || mode == 13)
        CMenu::DrawTitle(g, 1655);
}

void CTransferEmptyTeamMenu::DrawBG(CGraphics* g)
{
    ++m_nFrame;
    CMenu::DrawBG(g);
    EditorBackground::Draw(g, m_pMenuFactory);
    if (!g)
        return;
    g->m_color = 0x90159C00;
    g->FillRect(10, 35, 460, 258);
    if (m_nCursor == kPopupNone) {
        g->m_color = 0x70FFFFFF;
        g->FillRect(15, 40, 110, 248);
        g->FillRect(272, 40, 193, 248);
    }
    g->m_color = 0xFFFFFFFF;
    DrawCommentary(g);
}

void CTransferEmptyTeamMenu::DrawCommentary(CGraphics* g)
{
    const int mode = m_pMenuFactory ? m_pMenuFactory->m_nTransferMode : 0;
    DrawText(g, Font(2), Text(mode == 1 ? 1656 : mode == 13 ? 1657 : 0), 245, 300, 1 | 2, 0xFF303030);
}

void CTransferEmptyTeamMenu::DrawPlayerList(CGraphics* g, int x, int y)
{
    CFont* f = Font(2);
    // With no players left to show this is 0 or negative and the loop does not run. Twelve is one
    // more than the largest window, so a row beyond the cursor's reach can appear at the bottom.
    const int shown = std::min(12, m_nPlayerCount - m_nFirstRow);
    for (int r = 0; r < shown; ++r) {
        const _PlayerDataBase* p = PlayerOfRow(m_nFirstRow + r);
        if (!p)
            continue;
        char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
        std::memcpy(name, p->Name(), sizeof(name) - 1);
        DrawText(g, f, name, x, y + kRowHeight * r, 0, r == m_nRow ? 0xFFFFFFFF : 0xFF00F6FF);
    }
    ASprite* shared = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SHARED) : nullptr;
    if (shared && m_nFirstRow > 0)
        shared->PaintAndUpdateCurrentAnimation(g, 11, 93, 32, 0, 0, 0);
    if (shared && m_nFirstRow + WindowSize() < m_nPlayerCount)
        shared->PaintAndUpdateCurrentAnimation(g, 10, 93, 282, 0, 0, 0);
}

void CTransferEmptyTeamMenu::DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int)
{
    CFont* f = Font(2);
    if (label)
        DrawText(g, f, label, x, y, 0, 0xFF101010);
    // The clamp keeps the text at two digits, so 7 prints as 07 and 120 as 99. Values up to 69 are
    // set to black here because AbilityColour gives white for them.
    const int v = std::max(0, std::min(99, value));
    const unsigned colour = v <= 69 ? 0xFF000000 : CTransferLineupMenu::AbilityColour(v);
    // Both digits as one string from the tens' place: this small font's
    // digits are wider than the ten pixels between the two places.
    char d[4];
    std::snprintf(d, sizeof(d), "%02d", v);
    DrawText(g, f, d, x + width - 6, y, 0, colour);
}

void CTransferEmptyTeamMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    CFont* f = Font(2);
    if (m_nCursor != kPopupNone) {
        if (f) {
            f->SetFontColor(0);
            f->InitPage(Text(1505), 400);
            f->DrawPage(g, Text(1505), 242, 70, 1, 0);
        }
        const int answers[2] = {206, 207};
        for (int i = 0; i < 2; ++i) {
            // Keep is -1 and discard is 0, so adding 1 matches them to answers 0 and 1. The
            // just-opened state, -2, matches neither and leaves both unlit.
            const bool selected = i == m_nCursor + 1;
            const int y = 140 + 60 * i;
            g->m_color = selected ? 0xE02A5FB0 : 0xA0101828;
            g->FillRect(selected ? 110 : 125, y - 2, selected ? 260 : 230, 34);
            DrawText(g, Font(5), Text(answers[i]), 240, y + 15, 1 | 2, selected ? 0xFF00F6FF : 0xFFFFFFFF);
        }
        return;
    }
    DrawPlayerList(g, kListX, kListY);
    // The formation board: the eleven places of the controlled side's
    // formation, the cursor's place lit (place 10 when the cursor is above).
    const int bx = 131, by = 63, bw = 100, bh = 120;
    g->m_color = 0xFF2E8B3A;
    g->FillRect(bx, by, bw, bh);
    g->m_color = 0xFFE8E8E8;
    g->FillRect(bx, by + bh / 2, bw, 1);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const _TeamFormation* form = device ? device->GetTeamFormationInfo(m_nFormation) : nullptr;
    const int lit = m_nRow < 0 ? 10 : m_nRow;
    for (int slot = 0; slot < kStarters; ++slot) {
        int px = bx + bw / 2, py = by + bh - 8;
        if (slot > 0 && form) {
            // The clamped row moves a place up to 40 pixels to either side of the centre. The
            // clamped column, shifted to 0..32, lifts it by up to 96 pixels from the base at y
            // 175: column 0 gives 175 - 48 = 127.
            px = bx + bw / 2 + std::max(-10, std::min(10, (int)form->Base(slot).m_nRow)) * 4;
            py = by + bh - 8 - (std::max(-16, std::min(16, (int)form->Base(slot).m_nCol)) + 16) * 3;
        }
        g->m_color = slot == lit ? 0xFFF0C020 : 0xFFFFFFFF;
        g->FillRect(px - 4, py - 4, 8, 8);
    }
    g->m_color = 0xFFFFFFFF;
    // The card of the player under the cursor.
    const _PlayerDataBase* p = PlayerOfRow(m_nFirstRow + (m_nRow < 0 ? 10 : m_nRow));
    if (!p)
        return;
    if (m_nCardToggle == 1) {
        char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
        std::memcpy(name, p->Name(), sizeof(name) - 1);
        char line[64];
        DrawText(g, f, name, 279, 50, 0, 0xFF101010);
        DrawText(g, f, CDataBase::GetTeamName((unsigned short)m_nTeamId), 279, 66, 0, 0xFF101010);
        std::snprintf(line, sizeof(line), "%d  %d%s  %d%s", (int)p->data[_PlayerDataBase::kAge],
                      (int)p->data[_PlayerDataBase::kHeight], Text(249), (int)p->data[_PlayerDataBase::kWeight],
                      Text(250));
        DrawText(g, f, line, 279, 82, 0, 0xFF101010);
        const int style = p->data[_PlayerDataBase::kLook2];
        static const int kStyles[5] = {1320, 1530, 1531, 1532, 1533};
        DrawText(g, f, Text(kStyles[style < 5 ? style : 0]), 279, 98, 0, 0xFF101010);
        return;
    }
    int abilities[22] = {};
    CTeam::CalculatePlayerAllAbility(p, &abilities, nullptr);
    const bool keeper = (DataBaseLayout::GetU16(p->data + _PlayerDataBase::kPositionFlags) & 1) != 0;
    // Bit 0 of the position flags changes just the first label, to text 1448; the value beside it
    // is still ability 0. The rows start at y 42 and follow every 12 pixels, down to 198.
    for (int k = 0; k < 14; ++k)
        DrawPlayerAbility(g, abilities[k], Text(k == 0 && keeper ? 1448 : 1429 + k), 317 - 38, 72 + 12 * k - 30, 168, 0);
    // The skills below the abilities.
    g->SetClip(272, 240, 193, 50);
    int line = 0;
    for (int i = 0; i < 9; ++i)
        if (p->data[_PlayerDataBase::kSkills + i] == 1)
            DrawText(g, f, Text(219 + i), 279, 246 + 15 * line++, 0, 0xFF101010);
    g->ResetClip();
}
