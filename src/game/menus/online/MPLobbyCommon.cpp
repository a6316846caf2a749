/*
 * Holds the option arithmetic and the drawing helpers that the lobby screens share. A row's texts
 * lie in one run, the label first and its options after it, and StepOption and OptionTextIndex
 * turn a chosen index into a place in that run. Nothing is stored here: callers own the option
 * arrays and the frame counter.
 */
#include "src/game/menus/online/MPLobbyCommon.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/frontend/FrontDraw.h"

namespace MPLobby {

int StepOption(const OptionRow& row, int index, int dir)
{
    if (row.count <= 0)
        return 0;
    // Only the sign of dir counts. With three options, a step right from 2 gives 3 and wraps to 0,
    // and a step left from 0 gives -1 and wraps to 2.
    int i = index + (dir < 0 ? -1 : dir > 0 ? 1 : 0);
    if (i < 0)
        i = row.count - 1;
    if (i >= row.count)
        i = 0;
    return i;
}

int OptionTextIndex(const OptionRow& row, int index)
{
    if (row.count <= 0)
        return -1;
    // An index outside the row falls back to its first option, so the result never points into
    // another row's texts.
    if (index < 0 || index >= row.count)
        index = 0;
    return row.label + 1 + index;
}

void DrawBackground(CMenuFactory* factory, CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(factory, MENU_SPRITE_MENUBG_01, g, 0, 0, 0);
}

void DrawText(CGraphics* g, CFont* f, int textId, int x, int y, int anchor)
{
    if (g && f)
        f->DrawString(g, textId, x, y, anchor);
}

void DrawText(CGraphics* g, CFont* f, const char* text, int x, int y, int anchor)
{
    if (!g || !f || !text)
        return;
    char buf[128];
    // Longer texts are cut to 127 characters and the terminator.
    std::snprintf(buf, sizeof buf, "%s", text);
    f->DrawString(g, buf, x, y, anchor);
}

void StepCursorRow(const OptionRow* rows, int rowCount, int* options, int cursor, int dir)
{
    if (cursor >= 0 && cursor < rowCount)
        options[cursor] = StepOption(rows[cursor], options[cursor], dir);
}

void DrawOptionRows(CGraphics* g, CFont* f, int headText, const OptionRow* rows, int rowCount, const int* rowTexts,
                    const int* options, int cursor)
{
    if (!g)
        return;
    if (f)
        f->SetFontColor(0);
    DrawText(g, f, headText, kRowsHeadX, kRowsHeadY, 0);
    for (int r = 0; r < rowCount; ++r) {
        const int y = kRowsY + kRowsStep * r;
        if (r == cursor) {
            g->m_color = 0x60FFD040;
            g->FillRect(kRowsLabelX - 4, y - 1, 400, kRowsStep);
            g->m_color = 0xFFFFFFFF;
        }
        // rowTexts holds text ids and has to reach as far as the highest label plus its count;
        // options needs rowCount entries.
        DrawText(g, f, rowTexts[rows[r].label], kRowsLabelX, y, 0);
        const int option = OptionTextIndex(rows[r], options[r]);
        if (option >= 0)
            DrawText(g, f, rowTexts[option], kRowsOptionX, y, 1);
    }
}

void DrawArrows(CGraphics* g, int left, int right, int y, int frame)
{
    if (!g)
        return;
    // The offset runs through 0 to 3 and changes every fourth frame: frame 10 gives 2. Each arrow
    // is built of eight columns, 1 to 15 pixels high, growing away from the row.
    const int d = (frame / 4) % 4;
    g->m_color = 0xFFFFD040;
    for (int i = 0; i < 8; ++i) {
        g->FillRect(left - d - i, y - i, 1, 2 * i + 1);
        g->FillRect(right + d + i, y - i, 1, 2 * i + 1);
    }
    g->m_color = 0xFFFFFFFF;
}

}  // namespace MPLobby
