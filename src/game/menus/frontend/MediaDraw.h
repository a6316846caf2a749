// Drawing helpers of the replay, rating, news and music screens: a sprite
// frame or animation that may be missing from the data draws nothing and
// says so once, and texts come from the language table by id.
#pragma once

#include <cstdio>
#include <set>
#include <utility>

#include "engine/render/ASprite.h"
#include "engine/render/Graphics.h"
#include "src/game/menus/MenuFactory.h"

namespace mediadraw {

// Logs a missing piece of art the first time it is asked for.
inline void LogMissingOnce(int slot, int frame, const char* what)
{
    static std::set<std::pair<int, int>> logged;
    if (logged.insert({slot * 2 + (what[0] == 'a'), frame}).second)
        std::printf("menu art: sprite slot %d has no %s %d\n", slot, what, frame);
}

inline void Frame(CMenuFactory* f, MENU_ASPRITE slot, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    ASprite* s = f ? f->GetMenuSprite(slot) : nullptr;
    if (!s || frame < 0 || frame >= s->GetFrameCount()) {
        LogMissingOnce(slot, frame, "frame");
        return;
    }
    s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

inline void Anim(CMenuFactory* f, MENU_ASPRITE slot, CGraphics* g, int player, int x, int y)
{
    ASprite* s = f ? f->GetMenuSprite(slot) : nullptr;
    if (!s) {
        LogMissingOnce(slot, player, "animation player");
        return;
    }
    s->PaintAndUpdateCurrentAnimation(g, player, x, y, 0, 0, 0);
}

inline int FrameWidth(CMenuFactory* f, MENU_ASPRITE slot, int frame, int fallback)
{
    ASprite* s = f ? f->GetMenuSprite(slot) : nullptr;
    return (s && frame >= 0 && frame < s->GetFrameCount()) ? s->GetFrameWidth(frame) : fallback;
}

inline int FrameHeight(CMenuFactory* f, MENU_ASPRITE slot, int frame, int fallback)
{
    ASprite* s = f ? f->GetMenuSprite(slot) : nullptr;
    return (s && frame >= 0 && frame < s->GetFrameCount()) ? s->GetFrameHeight(frame) : fallback;
}

}  // namespace mediadraw
