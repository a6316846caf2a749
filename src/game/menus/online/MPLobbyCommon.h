// What the online lobby's screens share: their option rows (a label and the
// chosen one of its options, stepped left and right with wrap-around), the
// drawing of a text id or a fixed text with the list font, and the lobby's
// main list's state to show when it is entered next.
#pragma once

class CFont;
class CGraphics;
class CMenuFactory;

namespace MPLobby {

// One row of an option table: the index of its label in the row texts and
// the number of options that follow the label.
struct OptionRow {
    int label;
    int count;
};

// The option index one step left (dir < 0) or right (dir > 0), wrapping
// within the row's options; rows without options stay at 0.
int StepOption(const OptionRow& row, int index, int dir);
// The index into the row texts of the row's chosen option (-1 for a row
// without options).
int OptionTextIndex(const OptionRow& row, int index);

// The option rows of the match creation and search-condition screens: the
// row under the cursor steps its option (dir < 0 left, dir > 0 right), and
// drawing shows the heading, each row's label and chosen option, the row
// under the cursor lit. Both screens use this one layout.
enum { kRowsHeadX = 60, kRowsHeadY = 44, kRowsY = 66, kRowsStep = 18, kRowsLabelX = 60, kRowsOptionX = 320 };
void StepCursorRow(const OptionRow* rows, int rowCount, int* options, int cursor, int dir);
void DrawOptionRows(CGraphics* g, CFont* f, int headText, const OptionRow* rows, int rowCount, const int* rowTexts,
                    const int* options, int cursor);

// The lobby screens' background: the menus' backdrop picture.
void DrawBackground(CMenuFactory* factory, CGraphics* g);

// A text id, or a fixed text, drawn with the font when there is one.
void DrawText(CGraphics* g, CFont* f, int textId, int x, int y, int anchor);
void DrawText(CGraphics* g, CFont* f, const char* text, int x, int y, int anchor);

// Left and right arrows beside a row, their distance pulsing with the frame
// counter.
void DrawArrows(CGraphics* g, int left, int right, int y, int frame);

}  // namespace MPLobby
