// The formation board the editor's strategy screens draw beside their
// lists: a small pitch with the keeper and the ten outfield slots of a
// formation, each numbered with its entry of the squad order + 1, the
// selected slot lit.
#pragma once

class CGame;
class CGraphics;
class CFont;
class CMenuFactory;

namespace StrategyBoard {

enum { kWidth = 300, kHeight = 200 };
// Fill colours of a list row and of the chosen one.
enum : unsigned { kRow = 0xC0203048, kLitRow = 0xFF2E6FD0 };

// A tab plate at (x, y), the current tab lit.
void Tab(CGraphics* g, int x, int y, bool current);

// The formation's label ("4-4-2"), written into out (at least 8 bytes);
// "-" for a formation outside 0-23 or without data.
void FormationLabel(CGame* game, int formation, char* out, int size);

// The board of `formation` with its top-left at (x, y); `selected` is a
// field slot 0-10 to light, -1 none.
void Paint(CGraphics* g, CGame* game, CMenuFactory* factory, CFont* font, int x, int y, int formation,
           int selected);

}  // namespace StrategyBoard
