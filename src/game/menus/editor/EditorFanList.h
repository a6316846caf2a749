// The fanned list of the editor's small lists (screens 113 and 114): up to
// four rows, each turned by its own angle about the origin and moved to its
// own place, fading and sliding in during the first seven frames after entry.
#pragma once

#include <cmath>

class CGraphics;
class CFont;
class CMenuFactory;

namespace EditorFanList {

enum {
    kMaxRows = 4,
    kEntryFrames = 7,
    // A row's card before it is turned and moved.
    kCardX = 60,
    kCardY = 70,
    kCardW = 330,
    kCardH = 46,
};

// Row angles in degrees, rows 0-3.
constexpr int kRowAngle[kMaxRows] = {358, 354, 351, 346};
// The places of the rows of the player list (113) and the team list (114).
constexpr int kPlayerListPlace[kMaxRows][2] = {{65, 0}, {65, 70}, {52, 140}, {-20, 188}};
constexpr int kTeamListPlace[kMaxRows][2] = {{75, -25}, {70, 45}, {58, 115}, {30, 183}};

// Alpha (0-255) of the rows `frame` frames after entry.
int EntryAlpha(int frame);
// The extra offset of a row `frame` frames after entry: `start` at frame 0,
// shrinking linearly to 0 at frame 7.
int EntryOffset(int start, int frame);

// Where the centre of row `row`'s card lands on the screen once in place.
inline void RowCentre(int row, const int (*place)[2], int& x, int& y)
{
    const double a = kRowAngle[row] * 3.14159265358979 / 180.0;
    const double cx = kCardX + kCardW / 2.0, cy = kCardY + kCardH / 2.0;
    x = (int)std::lround(place[row][0] + cx * std::cos(a) - cy * std::sin(a));
    y = (int)std::lround(place[row][1] + cx * std::sin(a) + cy * std::cos(a));
}

// Draws `count` rows of `textIds` at `place`, `frame` frames after entry.
// The cursor row is drawn like the others.
void Draw(CGraphics* g, CMenuFactory* factory, CFont* font, const int* textIds, int count, const int (*place)[2],
          int frame, int cursor);

}  // namespace EditorFanList
