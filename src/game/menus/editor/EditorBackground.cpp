/*
 * Paints the picture first and the band with its 2-pixel edge over it, so callers draw their title
 * and rows afterwards, with the colour back at opaque white.
 */
#include "src/game/menus/editor/EditorBackground.h"

#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"

namespace EditorBackground {

void Draw(CGraphics* g, CMenuFactory* factory)
{
    if (!g)
        return;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(factory, MENU_SPRITE_MENUBG_01, g, 0, 0, 0);
    g->m_color = 0xF0F2E6C8;
    g->FillRect(0, 0, 854, 36);
    g->m_color = 0xFFF0C020;
    g->FillRect(0, 36, 854, 2);
    g->m_color = 0xFFFFFFFF;
}

}  // namespace EditorBackground
