// Drawing helpers the front-end screens share: a frame of a menu sprite slot
// that is drawn only when the sheet has it (a missing frame is reported once
// per slot and frame), a text of the language table, and a menu sound.
#pragma once

#include <cstdio>
#include <set>
#include <utility>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"

namespace FrontDraw {

// Paints frame `frame` of the sprite in `slot`; false (and one line on the
// standard error the first time) when the slot is empty or lacks the frame.
inline bool Frame(CMenuFactory* f, MENU_ASPRITE slot, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    ASprite* s = f ? f->GetMenuSprite(slot) : nullptr;
    if (g && s && frame >= 0 && frame < s->GetFrameCount()) {
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
        return true;
    }
    static std::set<std::pair<int, int>> s_reported;
    if (s_reported.insert({(int)slot, frame}).second)
        std::fprintf(stderr, "menu art: slot %d has no frame %d\n", (int)slot, frame);
    return false;
}

// Plays menu sound `id` when the game has a sound manager.
inline void Sound(CGame* game, unsigned id)
{
    if (game && game->GetSoundManager())
        game->GetSoundManager()->PlaySFX(id, 0, 0);
}

}  // namespace FrontDraw
