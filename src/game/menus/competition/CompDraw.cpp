/*
 * Wraps sprite, text and sound calls with the checks that the competition screens would otherwise
 * repeat. Sprite calls resolve a slot number through the menu factory and test the frame range
 * before touching the sprite. Numbered texts take one of two paths by language index: a local C
 * string, or the global format buffer, which must be filled before FormatBuffer draws it.
 */
#include "src/game/menus/competition/CompDraw.h"

#include <cstdio>
#include <set>
#include <utility>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/StringInGame.h"

namespace CompDraw {

namespace {

ASprite* SlotSprite(CMenuFactory* f, int slot)
{
    if (!f || slot < 0 || slot >= MENU_SPRITE_COUNT)
        return nullptr;
    return f->GetMenuSprite((MENU_ASPRITE)slot);
}

void ReportMissing(int slot, int frame)
{
    static std::set<std::pair<int, int>> s_reported;
    // insert() reports true just for a new pair, so a frame missing on every redraw is printed
    // once instead of flooding the log.
    if (s_reported.insert({slot, frame}).second)
        std::fprintf(stderr, "menu art: slot %d has no frame %d\n", slot, frame);
}

}  // namespace

bool Frame(CMenuFactory* f, int slot, CGraphics* g, int frame, int x, int y, int flags)
{
    ASprite* s = SlotSprite(f, slot);
    // A null graphics context or an empty slot ends in the same report as a frame number out of
    // range.
    if (g && s && frame >= 0 && frame < s->GetFrameCount()) {
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
        return true;
    }
    ReportMissing(slot, frame);
    return false;
}

bool FrameSize(CMenuFactory* f, int slot, int frame, int& w, int& h)
{
    // The sizes are cleared before the checks, so a caller that ignores the result reads 0 and not
    // stale values. Unlike Frame, a failure is not reported here.
    w = h = 0;
    ASprite* s = SlotSprite(f, slot);
    if (!s || frame < 0 || frame >= s->GetFrameCount())
        return false;
    w = s->GetFrameWidth(frame);
    h = s->GetFrameHeight(frame);
    return true;
}

const char* Text(int id) { return StringInGame::GetText(id); }

bool GlyphLanguage(int lang) { return lang == 5 || lang == 6 || lang == 14 || lang == 16; }

void FormatBuffer(CGame*, CFont* f, CGraphics* g, int x, int y, int anchor)
{
    CGlobal* global = GetGlobal();
    if (!f || !g || !global)
        return;
    const short* text = reinterpret_cast<const short*>(global->GetFormatBuffer());
    // The language comes from the global object's own game, not from the first parameter. Indices
    // other than 5, 14 and 16 use the CS drawing call.
    const int lang = global->m_pGame ? global->m_pGame->GetLanguageIndex() : 0;
    if (lang == 5)
        f->DrawStringAR(g, text, x, y, anchor);
    else if (lang == 14)
        f->DrawStringJP(g, text, x, y, anchor);
    else if (lang == 16)
        f->DrawStringKO(g, text, x, y, anchor);
    else
        f->DrawStringCS(g, text, x, y, anchor);
}

void TextNumber(CGame* game, CFont* f, CGraphics* g, int textId, int number, int x, int y, int anchor)
{
    if (!f || !g)
        return;
    const int lang = game ? game->GetLanguageIndex() : 0;
    CGlobal* global = GetGlobal();
    // Without a global object the higher languages fall through to the plain string below, which
    // is cut at 127 characters.
    if (lang > 4 && global) {
        global->FormatMultiLanguageStr("%s %d", textId, number);
        FormatBuffer(game, f, g, x, y, anchor);
        return;
    }
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s %d", Text(textId), number);
    f->DrawString(g, buf, x, y, anchor);
}

void Sound(CGame* game, unsigned id)
{
    if (game && game->GetSoundManager())
        game->GetSoundManager()->PlaySFX(id, 0, 0);
}

void HubPanels(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0x80000000;
    g->FillRect(340, 165, 476, 260);
    g->m_color = 0xFF533D85;
    g->DrawRect(40, 60, 280, 370);
    g->DrawRect(330, 60, 494, 370);
    g->DrawRect(330, 60, 494, 40);
    g->FillRect(345, 210, 464, 1);
    // Sets the colour back to white, so that later drawing does not inherit the frame colour.
    g->m_color = 0xFFFFFFFF;
}

}  // namespace CompDraw
