/*
 * Paints a formation as numbered plates on a small pitch and writes its short text label. Both
 * look the formation up through the game's AI manager and device, and both cope with a missing
 * one: the label becomes a dash and the board shows the keeper alone. Nothing is stored here, so
 * each call draws from the data as it is at that moment.
 */
#include "src/game/menus/editor/StrategyBoard.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/menus/MenuFactory.h"

namespace StrategyBoard {

namespace {

const _TeamFormation* Formation(CGame* game, int formation)
{
    // The index is checked before the lookup, and each link from game to device may be null;
    // callers get null in all these cases.
    if (!game || formation < 0 || formation >= kFormationCount)
        return nullptr;
    CAIManager* ai = game->GetAIManager();
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    return device ? device->GetTeamFormationInfo(formation) : nullptr;
}

}  // namespace

void FormationLabel(CGame* game, int formation, char* out, int size)
{
    if (!out || size <= 0)
        return;
    const _TeamFormation* f = Formation(game, formation);
    // The counts are stored as digit characters, not numbers; anything else prints as a question
    // mark.
    auto digit = [](signed char c) { return (c >= '0' && c <= '9') ? (char)c : '?'; };
    if (!f)
        std::snprintf(out, (size_t)size, "-");
    else if (f->m_cExtra[0] >= '0' && f->m_cExtra[0] <= '9')
        std::snprintf(out, (size_t)size, "%c-%c-%c-%c", digit(f->m_cDefenders), digit(f->m_cMidfielders),
                      digit(f->m_cForwards), digit(f->m_cExtra[0]));
    else
        std::snprintf(out, (size_t)size, "%c-%c-%c", digit(f->m_cDefenders), digit(f->m_cMidfielders),
                      digit(f->m_cForwards));
}

void Tab(CGraphics* g, int x, int y, bool current)
{
    if (!g)
        return;
    g->m_color = current ? kLitRow : 0xFF3A4250;
    g->FillRect(x, y, 260, 36);
    g->m_color = current ? 0xFFFFFFFF : 0xFF8090B0;
    g->DrawRect(x, y, 260, 36);
}

void Paint(CGraphics* g, CGame* game, CMenuFactory* factory, CFont* font, int x, int y, int formation, int selected)
{
    if (!g)
        return;
    // The pitch: grass, outline, half-way line and the two boxes.
    g->m_color = 0xFF2E7D32;
    g->FillRect(x, y, kWidth, kHeight);
    g->m_color = 0xFFE8F5E9;
    g->DrawRect(x + 4, y + 4, kWidth - 8, kHeight - 8);
    g->DrawLine(x + kWidth / 2, y + 4, x + kWidth / 2, y + kHeight - 4);
    g->DrawRect(x + 4, y + kHeight / 2 - 40, 40, 80);
    g->DrawRect(x + kWidth - 44, y + kHeight / 2 - 40, 40, 80);
    const _TeamFormation* f = Formation(game, formation);
    // Grid columns -16..16 run along the pitch from the own goal, rows
    // -10..10 across it.
    auto px = [x](int col) { return x + 14 + (col + 16) * (kWidth - 28) / 32; };
    // On the 300 by 200 board, column 0 and row 0 land at (150, 100), the centre. The 14 margin
    // keeps a 24 by 22 plate inside the board even at the outermost cells.
    auto py = [y](int row) { return y + 14 + (row + 10) * (kHeight - 28) / 20; };
    for (int slot = 0; slot < 11; ++slot) {
        // Slot 0, the keeper, has a fixed cell in front of its own goal and needs no formation
        // data.
        int cx = px(-15), cy = py(0);
        if (slot > 0) {
            if (!f)
                continue;
            const _TeamFormation_PlayerInfo& e = f->Base(slot);
            int col = e.m_nCol, row = e.m_nRow;
            // Clamped to the grid, so odd data still draws on the pitch.
            col = col < -16 ? -16 : col > 16 ? 16 : col;
            row = row < -10 ? -10 : row > 10 ? 10 : row;
            cx = px(col);
            cy = py(row);
        }
        g->m_color = 0xFFFFFFFF;
        g->FillRect(cx - 12, cy - 11, 24, 22);
        // Selection is tested first, so a selected keeper is lit too.
        g->m_color = slot == selected ? 0xFFF0C020 : slot == 0 ? 0xFF3060D0 : 0xFFC62828;
        g->FillRect(cx - 11, cy - 10, 22, 20);
        if (font) {
            // Numbers are the squad order + 1: entry 17 prints 18. Without a factory, or with an
            // entry outside 0-29, the slot number + 1 is used.
            const int order = factory ? factory->m_nSwitchOrder[slot] : slot;
            char n[8];
            std::snprintf(n, sizeof n, "%d", (order < 0 || order > 29 ? slot : order) + 1);
            font->SetFontColor(0);
            font->DrawString(g, n, cx, cy, 3);
        }
    }
}

}  // namespace StrategyBoard
