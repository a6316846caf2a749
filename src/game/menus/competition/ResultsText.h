// Text helpers the competition result screens share: the glyph-font line of
// the format buffer, the name text and cup frame of a trophy index, the
// years of a season, and a bounded copy of a player's name from his
// database record.
#pragma once

#include <cstddef>

class CFont;
class CGraphics;

namespace ResultsText {

enum { kTrophyCount = 28, kFirstSeasonYear = 2010 };

// Languages whose lines are built in the format buffer (index above 4).
inline bool UsesFormatBuffer(int lang) { return lang > 4; }
// The language index of the running game (0 without one).
int Language();
// Draws the format buffer with the glyph routine of the language.
void DrawFormatBuffer(CFont* f, CGraphics* g, int lang, int x, int y, int anchor);
// Width of a language text in the font (0 without a font).
int TextWidth(CFont* f, int textId);
// Name text of a trophy index; -1 outside 0-27.
int TournamentName(int trophy);
// Frame of the cup sheet for a trophy index; -1 outside 0-27.
int TrophyFrame(int trophy);
// "2010 - 2011" for season 0 ("2010 / 2011" in German).
void SeasonYears(char* out, size_t size, int season, int lang);
// The player's name from his database record as seen in team `team`
// (-1 his database team, -2 his current team); the record's name field
// need not be terminated.
void PlayerRecordName(int player, int team, char* out, size_t size);

}  // namespace ResultsText
