// Drawing helpers the competition screens share: a frame of a menu sprite
// slot (a missing frame draws nothing and is reported once), a text of the
// language table, a text followed by a number in every language, and a menu
// sound.
#pragma once

class CGame;
class CGraphics;
class CFont;
class CMenuFactory;

namespace CompDraw {

bool Frame(CMenuFactory* f, int slot, CGraphics* g, int frame, int x, int y, int flags = 0);
// Frame width and height; false (and 0, 0) when the slot lacks the frame.
bool FrameSize(CMenuFactory* f, int slot, int frame, int& w, int& h);
const char* Text(int id);
// Whether the language index draws its texts with the glyph fonts.
bool GlyphLanguage(int lang);
// "<text> <number>": formatted with the C library for the language indices
// 0-4, through the game's multi-language formatting above.
void TextNumber(CGame* game, CFont* f, CGraphics* g, int textId, int number, int x, int y, int anchor);
// Draws the game's format buffer (filled by CGlobal::FormatMultiLanguageStr).
void FormatBuffer(CGame* game, CFont* f, CGraphics* g, int x, int y, int anchor);
void Sound(CGame* game, unsigned id);
// The competition hubs' backdrop panels: the button column on the left and,
// on the right, the next-match panel with its heading bar, its shaded
// fixtures area and the line under the next match.
void HubPanels(CGraphics* g);

}  // namespace CompDraw
