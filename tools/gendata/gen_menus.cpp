// Sample data of the menu framework: the touch layout of every screen
// ("touch_320_480.db", matching what the screens draw) and the reference
// points of every screen ("MenuLayout_480_320.bin", "MenuLayout_480_360.bin").
// The menu sprite sheets, the flag atlases and the splash and logo pictures
// are written by the image step.
#include <cstdio>
#include <vector>

#include "src/game/menus/ScreenNumberMenu.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "src/game/menus/editor/EditorFanList.h"
#include "src/game/menus/editor/EditorTeamMenu.h"
#include "src/game/menus/editor/TransferEditorMenu.h"
#include "src/game/menus/editor/TransferLineupMenu.h"
#include "tools/gendata/GenContext.h"

namespace {

using TouchLayoutFile::Rect;

// Landscape screen and command-bar buttons (back at the left, next at the
// right edge, both 122 x 44 above the bottom edge).
const int kScreenW = 854, kScreenH = 480;
const Rect kBackButton = {0, (int16_t)(kScreenH - 47), 122, 44, 6, 0};
const Rect kNextButton = {(int16_t)(kScreenW - 122), (int16_t)(kScreenH - 47), 122, 44, 5, 0};

bool HasScreen(int id) { return id >= 0 && id <= 135 && id != 42 && id != 82 && id != 87; }

// The stand-in screen: its two items, then the two command buttons.
std::vector<Rect> NumberScreenRects()
{
    std::vector<Rect> r;
    for (int i = 0; i < CScreenNumberMenu::kItemCount; ++i)
        r.push_back({(int16_t)CScreenNumberMenu::kItemX,
                     (int16_t)(CScreenNumberMenu::kItemY + i * CScreenNumberMenu::kItemStep),
                     (int16_t)CScreenNumberMenu::kItemW, (int16_t)CScreenNumberMenu::kItemH, 0, (int16_t)i});
    r.push_back(kBackButton);
    r.push_back(kNextButton);
    return r;
}

// ---- Front end: title (0), game modes (11), developer panel (21), about (33),
// exit question (34), popup (109) and play menu (130). The paged lists draw item k of a page at
// (x + 25k + 85, y + 70k + 40) for the reference point (x, y) of the screen.
const int kFrontListX = 90, kFrontListY = 70;

Rect FrontItem(int x, int y, int w, int h, int value) { return {(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, 0, (int16_t)value}; }

void FrontScreens(TouchLayoutFile::Table& t)
{
    auto list = [&t](int id, int variant) -> std::vector<Rect>& { return t[id * TouchLayoutFile::kVariants + variant]; };
    auto pagedItems = [](int count) {
        std::vector<Rect> r;
        for (int k = 0; k < count; ++k)
            r.push_back(FrontItem(kFrontListX + 25 * k + 85, kFrontListY + 70 * k + 40, 480, 50, k));
        return r;
    };
    // Title: the four items of a page, the page arrow (10), the community
    // button (9), the previous-page arrow on the back button (11), exit (12).
    std::vector<Rect> title = pagedItems(4);
    title.push_back(FrontItem(kScreenW - 120, kScreenH - 175, 100, 60, 10));
    title.push_back(FrontItem(720, 0, 130, 46, 9));
    title.push_back(FrontItem(0, kScreenH - 47, 122, 44, 11));
    title.push_back(FrontItem(kScreenW - 120, kScreenH - 110, 100, 60, 12));
    list(0, 0) = title;
    // Play menu: three items and the back button.
    std::vector<Rect> play = pagedItems(3);
    play.push_back(kBackButton);
    list(130, 0) = play;
    // Game modes: the back button, then rectangle i + 1 for mode i (two
    // columns of five rows 65 pixels apart).
    std::vector<Rect> modes = {kBackButton};
    for (int i = 0; i < 10; ++i)
        modes.push_back(FrontItem(i < 5 ? 51 : kScreenW - 351, 65 + 65 * (i % 5), 300, 56, i));
    list(11, 0) = modes;
    // About: the next button; a finger anywhere else drags the credits.
    list(33, 0) = {kNextButton};
    // Developer panel: 21 buttons in three columns, then the page buttons.
    std::vector<Rect> cheat;
    for (int n = 0; n < 21; ++n)
        cheat.push_back(FrontItem(60 + 245 * (n % 3), 55 + 45 * (n / 3), 220, 30, n));
    cheat.push_back(FrontItem(187, 370, 220, 30, 88));
    cheat.push_back(FrontItem(447, 370, 220, 30, 89));
    list(21, 0) = cheat;
    // Exit question: its two rows.
    list(34, 0) = {FrontItem(110, 137, 634, 50, 0), FrontItem(110, 197, 634, 50, 1)};
    // Popup: no (item 1) left, yes (item 0) right; the one-button notice.
    const std::vector<Rect> answers = {FrontItem(250, 303, 138, 58, 1), FrontItem(480, 303, 138, 58, 0)};
    list(109, 0) = answers;
    list(109, 1) = answers;
    list(109, 2) = {FrontItem(kScreenW / 2 - 69, 261, 138, 58, 0)};
}

// Reference points of the front-end screens; false for the others.
bool FrontPoint(int screen, int point, int& x, int& y)
{
    struct P {
        int screen, point, x, y;
    };
    static const P kPoints[] = {
        {0, 0, kFrontListX, kFrontListY}, {130, 0, kFrontListX, kFrontListY}, {111, 0, kFrontListX, kFrontListY},
        // Game modes: the first row, the panel (drawn 125, 44 further) and its
        // three number boxes.
        {11, 1, 51, 50}, {11, 6, 231, 18}, {11, 7, 372, 116}, {11, 8, 372, 222}, {11, 9, 372, 328},
    };
    for (const P& p : kPoints)
        if (p.screen == screen && p.point == point) {
            x = p.x;
            y = p.y;
            return true;
        }
    return false;
}

// --- Saved replays (106), replay rating (124), news reader (110), music box (126)

// Type values of the touch records (the screen base class's kinds).
enum { kItem = 0, kLeft = 1, kRight = 2, kUp = 3, kPageUp = 7, kPageDown = 8, kItemSelect = 9 };

void MediaScreens(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    // Replay list: the four cards (300 x 160) select, the side arrows page,
    // delete and upload buttons, the play button in the next button's place.
    std::vector<Rect> list;
    const int cardX[2] = {kScreenW / 2 - 186 - 131, kScreenW / 2 + 148 - 131};
    const int cardY[2] = {kScreenH / 2 - 160 - 4 - 5, kScreenH / 2 + 6 - 5};
    for (int i = 0; i < 4; ++i)
        list.push_back({(int16_t)cardX[i & 1], (int16_t)cardY[i >> 1], 300, 160, kItemSelect, (int16_t)i});
    list.push_back({45, (int16_t)(kScreenH / 2 - 40), 60, 80, kPageUp, 0});
    list.push_back({(int16_t)(kScreenW - 105), (int16_t)(kScreenH / 2 - 40), 60, 80, kPageDown, 0});
    list.push_back({50, (int16_t)(kScreenH / 2 + 100), 56, 56, kRight, 255});
    list.push_back({(int16_t)(kScreenW - 92), (int16_t)(kScreenH / 2 + 100), 56, 56, kUp, 255});
    list.push_back(kBackButton);
    Rect play = kNextButton;
    play.type = kLeft;
    play.value = 255;
    list.push_back(play);
    t[106 * v] = list;
    // The saved box: its OK button.
    t[106 * v + 1] = {{365, 303, 134, 58, kItem, 0}};
    // Rating: the OK button.
    t[124 * v] = {{470, 300, 134, 58, kItem, 0}};
    // News reader: the arrows either side of the position, back.
    t[110 * v] = {{(int16_t)(kScreenW / 2 - 80), 365, 60, 50, kLeft, 255},
                  {(int16_t)(kScreenW / 2 + 20), 365, 60, 50, kRight, 255},
                  kBackButton};
    // The music box tests its buttons itself.
    t[126 * v] = {};
}

// --- Options, sound, language, controls and trophy screens ------------------
// Rectangles matching what these screens draw (see their classes).
std::vector<Rect> OptionsRows(int rows)
{
    // Each row: its left and its right arrow (the row number as the value),
    // then the page tabs, back and next.
    std::vector<Rect> r;
    for (int i = 0; i < rows; ++i) {
        const int16_t y = (int16_t)(50 + 54 * i);
        r.push_back({400, y, 110, 48, 1, (int16_t)i});
        r.push_back({656, y, 110, 48, 2, (int16_t)i});
    }
    r.push_back({630, 0, 100, 44, 7, 0});
    r.push_back({740, 0, 114, 44, 8, 0});
    r.push_back(kBackButton);
    r.push_back(kNextButton);
    return r;
}

void OptionsScreensTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, int variant, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants + variant] = r; };
    // Options: the title's list, the pause screen's lists, the penalty game's.
    set(23, 0, OptionsRows(7));
    set(23, 1, OptionsRows(7));
    set(23, 2, OptionsRows(4));
    // Trophy cabinet: category buttons, cup rows, the list's arrows; the
    // detail page keeps the categories and has next instead of back.
    std::vector<Rect> list, detail;
    for (int i = 0; i < 3; ++i) {
        const Rect category = {15, (int16_t)(65 + 75 * i), 330, 56, 1, (int16_t)i};
        list.push_back(category);
        detail.push_back(category);
    }
    for (int k = 0; k < 5; ++k)
        list.push_back({380, (int16_t)(77 + 60 * k), 440, 58, 2, (int16_t)k});
    list.push_back({548, 50, 72, 26, 4, 0});
    list.push_back({548, 384, 72, 28, 3, 0});
    list.push_back(kBackButton);
    detail.push_back(kNextButton);
    set(25, 0, list);
    set(25, 1, detail);
    // No-trophy page: back, then its one button.
    set(24, 0, {kBackButton, {(int16_t)(kScreenW / 2 - 62), 299, 124, 44, 0, 0}});
    // New-trophy popup: the hidden command buttons, then its own button.
    set(27, 0, {kBackButton, kNextButton, {365, 352, 124, 50, 0, 0}});
    // Controls: the next button.
    set(29, 0, {kNextButton});
    // Sound question (screen 40, list 137 of the sound state): two answers.
    const std::vector<Rect> sound = {{(int16_t)(kScreenW / 2 - 150), 180, 300, 50, 0, 0},
                                     {(int16_t)(kScreenW / 2 - 150), 250, 300, 50, 0, 1}};
    set(40, 0, sound);
    set(137, 0, sound);
    // Language (screen 41, list 136 of the language state): two columns.
    std::vector<Rect> language;
    for (int i = 0; i < 6; ++i)
        language.push_back({(int16_t)(i < 3 ? 60 : 437), (int16_t)(95 + 75 * (i % 3)), 360, 60, 0, (int16_t)i});
    set(41, 0, language);
    set(136, 0, language);
}

// Reference points of the trophy cabinet (25) and the language screen (41);
// false for the other points.
bool OptionsScreensPoint(int screen, int point, int& x, int& y)
{
    static const int kCabinet[10][2] = {{20, 40}, {200, 40}, {200, 40}, {200, 150}, {0, 0},
                                        {0, 0},   {0, 0},    {300, 40}, {0, 0},     {0, 0}};
    if (screen == 25 && (point <= 3 || point == 7)) {
        x = kCabinet[point][0];
        y = kCabinet[point][1];
        return true;
    }
    if (screen == 41 && point <= 1) {
        x = point == 0 ? 9 : 60;
        y = point == 0 ? 43 : 95;
        return true;
    }
    return false;
}

// ---- Career test screen (120): its twenty buttons, three to a row, drawn
// shifted by (48, 30); a tap on a button picks its item. No command buttons.
void CareerTestScreenTouch(TouchLayoutFile::Table& t)
{
    std::vector<Rect> grid;
    for (int i = 0; i < 20; ++i)
        grid.push_back({(int16_t)(48 + 60 + 245 * (i % 3)), (int16_t)(30 + 55 + 45 * (i / 3)), 220, 30, 0, (int16_t)i});
    t[120 * TouchLayoutFile::kVariants] = grid;
}

// ---- Match settings (3), settings list (15), pre-match hub (5) and loading
// screen (128): rectangles matching what these screens draw.
void KickOffRoadTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, int variant, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants + variant] = r; };
    // Settings: the page tabs (entries 0 and 1), then each row's left and
    // right arrow (entries 2s+2 and 2s+3, the row slot as the value).
    std::vector<Rect> settings = {{640, 4, 100, 36, 7, 0}, {756, 4, 100, 36, 8, 0}};
    for (int s = 0; s < 7; ++s) {
        const int16_t y = (int16_t)(56 + 54 * s);
        settings.push_back({400, y, 110, 48, 1, (int16_t)s});
        settings.push_back({656, y, 110, 48, 2, (int16_t)s});
    }
    settings.push_back(kBackButton);
    settings.push_back(kNextButton);
    set(3, 0, settings);
    // The ball panel: seventeen icons (48 pixels, 69 apart, six to a row)
    // and its confirming button.
    std::vector<Rect> balls;
    for (int i = 0; i < 17; ++i)
        balls.push_back({(int16_t)(245 + 69 * (i % 6) - 8), (int16_t)(126 + 69 * (i / 6) - 8), 64, 64, 9, (int16_t)i});
    balls.push_back({646, 344, 76, 64, 7, 0});
    set(3, 1, balls);
    // Settings list: each item's value steps left or right.
    std::vector<Rect> list;
    for (int i = 0; i < 3; ++i) {
        const int16_t y = (int16_t)(80 + 34 * i);
        list.push_back({(int16_t)((kScreenW - 390) / 2 + 180), y, 60, 30, 1, (int16_t)i});
        list.push_back({(int16_t)((kScreenW - 390) / 2 + 340), y, 60, 30, 2, (int16_t)i});
    }
    list.push_back(kBackButton);
    list.push_back(kNextButton);
    set(15, 0, list);
    // Hub: items in two columns (340 x 54, 67 apart from y 282); the
    // suspension popup's two buttons; the three-item list.
    auto hubItems = [](int count) {
        std::vector<Rect> r;
        for (int i = 0; i < count; ++i)
            r.push_back({(int16_t)(i % 2 == 0 ? 29 : kScreenW - 29 - 340), (int16_t)(282 + 67 * (i / 2)), 340, 54, 0,
                         (int16_t)i});
        r.push_back(kBackButton);
        r.push_back(kNextButton);
        return r;
    };
    set(5, 0, hubItems(4));
    set(5, 1, {{502, 300, 140, 50, 0, 0}, {220, 300, 140, 50, 0, 1}});
    set(5, 2, hubItems(3));
    // Loading screen's tips: the back button (the page turns by its own
    // rectangle in the middle of the picture).
    set(128, 0, {kBackButton});
}

// ---- Editor: squad list (70), strategy and tactics tabs (72, 73), position
// board (74), name entry (75), transfer mode (76), reset (78), name notice (79).
void EditorBScreensTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, int variant, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants + variant] = r; };
    auto rect = [](int x, int y, int w, int h, int type, int value) {
        return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, (int16_t)type, (int16_t)value};
    };
    enum { kSelect = 9, kLeftT = 1, kRightT = 2, kUpT = 3, kDownT = 4, kPageUpT = 7 };
    // Squad list: eleven rows (a tap confirms the row's player), the scroll
    // arrows, back and next; the keep-changes question's two answers.
    std::vector<Rect> squad;
    for (int r = 0; r < 11; ++r)
        squad.push_back(rect(54, 100 + 29 * r, 398, 26, 0, r));
    squad.push_back(rect(180, 62, 150, 36, kUpT, 0));
    squad.push_back(rect(180, 416, 150, 24, kDownT, 0));
    squad.push_back(rect(416, 60, 60, 40, 8, 0));  // the panel switch
    squad.push_back(kBackButton);
    squad.push_back(kNextButton);
    set(70, 0, squad);
    set(70, 1, {rect(261, 290, 134, 58, 0, 1), rect(474, 290, 134, 58, 0, 0)});
    // Strategy tab: the eight main formations, the tactics tab; the variants'
    // sub-list with its choose (left) and close (right) strips.
    std::vector<Rect> strategy;
    for (int r = 0; r < 8; ++r)
        strategy.push_back(rect(40, 121 + 37 * r, 300, 34, kSelect, r));
    strategy.push_back(rect(537, 74, 260, 36, kPageUpT, 0));
    strategy.push_back(kBackButton);
    strategy.push_back(kNextButton);
    set(72, 0, strategy);
    std::vector<Rect> variants;
    for (int v = 0; v < 3; ++v)
        variants.push_back(rect(72, 155 + 37 * v, 218, 34, kSelect, v));
    variants.push_back(rect(36, 150, 34, 115, kLeftT, 255));
    variants.push_back(rect(292, 150, 48, 115, kRightT, 255));
    set(72, 1, variants);
    // Tactics tab: per option its row and its two step arrows; the strategy tab.
    std::vector<Rect> tactics;
    for (int i = 0; i < 5; ++i) {
        tactics.push_back(rect(30, 135 + 60 * i, 240, 50, kSelect, i));
        tactics.push_back(rect(270, 135 + 60 * i, 60, 50, kLeftT, i));
        tactics.push_back(rect(430, 135 + 60 * i, 60, 50, kRightT, i));
    }
    tactics.push_back(rect(62, 74, 260, 36, kPageUpT, 0));
    tactics.push_back(kBackButton);
    tactics.push_back(kNextButton);
    set(73, 0, tactics);
    // Position board: the strategy tab button, back and next.
    set(74, 0, {rect(411, 50, 200, 50, kSelect, 0), kBackButton, kNextButton});
    // Name entry: the field opens the keyboard (item 1), the hint area puts
    // the stored name back (item 0), back, next, and rectangle 4 the reset.
    set(75, 0, {rect(176, 115, 512, 42, 0, 1), rect(175, 175, 514, 70, 0, 0), kBackButton, kNextButton,
                rect(560, 350, 134, 58, kUpT, 0)});
    // The keyboard: rectangle k carries key k + 1; key 1 is the area above
    // the keyboard, which hides it.
    for (int layout = 1; layout <= 2; ++layout) {
        std::vector<Rect> keys = {rect(0, 44, 854, 210, 0, 1)};
        for (int id = 2; id <= 32; ++id) {
            int x = 0, y = 0, w = 56;
            if (id <= 11) { x = 135 + 60 * (id - 2); y = 268; }
            else if (id <= 20) { x = 165 + 60 * (id - 12); y = 318; }
            else if (id == 21) { x = 195; y = 368; }
            else if (id <= 28) { x = 255 + 60 * (id - 22); y = 368; }
            else if (id == 29) { x = 125; y = 423; w = 60; }
            else if (id == 30) { x = 190; y = 423; w = 480; }
            else if (id == 31) { x = 685; y = 423; w = 60; }
            else { if (layout == 2) break; x = 140; y = 368; w = 54; }
            keys.push_back(rect(x, y, w, 46, 0, id));
        }
        set(75, layout, keys);
    }
    // Transfer mode: its three items and back.
    std::vector<Rect> modes;
    for (int i = 0; i < 3; ++i)
        modes.push_back(rect(kScreenW / 2 - 200, 80 + 45 * i, 400, 42, 0, i));
    modes.push_back(kBackButton);
    set(76, 0, modes);
    // Reset question: keep (item 1) at the left, reset (item 0) at the right.
    set(78, 0, {rect(285, 286, 134, 58, 0, 1), rect(490, 286, 134, 58, 0, 0)});
    // Name notice: a tap anywhere leads back to the entry; back.
    set(79, 0, {rect(0, 44, kScreenW, 385, 0, 0), kBackButton});
}

// ---- Editor: the entry lists (111, 112, 69, 113, 114) and the line-up editor (71). The main list is a paged
// list at the play menu's place; the team list draws row r's plate at
// (93 + 10r, 70 + 70r) with the page arrow beside it; the combined list's rows
// are 40 pixels apart from y 35; the fanned lists' cards are turned and moved.
void EditorEntryTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants] = r; };
    auto item = [](int x, int y, int w, int h, int v) { return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, 0, (int16_t)v}; };
    std::vector<Rect> main, team, combined, player, teamEdit;
    for (int k = 0; k < 4; ++k) {
        main.push_back(item(kFrontListX + 25 * k + 85, kFrontListY + 70 * k + 40, 480, 50, k));
        team.push_back(item(93 + 10 * k, 70 + 70 * k, 480, 50, k));
    }
    team.push_back({CEditorTeamMenu::kPageArrowX, CEditorTeamMenu::kPageArrowY, CEditorTeamMenu::kPageArrowW,
                    CEditorTeamMenu::kPageArrowH, 8, 0});
    for (int i = 0; i < CTransferEditorMenu::kItemCount; ++i)
        combined.push_back(item(125, CTransferEditorMenu::kRowY + CTransferEditorMenu::kRowStep * i, 604, 38, i));
    for (int i = 0; i < EditorFanList::kMaxRows; ++i) {
        int x = 0, y = 0;
        EditorFanList::RowCentre(i, EditorFanList::kTeamListPlace, x, y);
        teamEdit.push_back(item(x - 150, y - 18, 300, 36, i));
        if (i == 0) {
            EditorFanList::RowCentre(i, EditorFanList::kPlayerListPlace, x, y);
            player.push_back(item(x - 150, y - 18, 300, 36, i));
        }
    }
    for (std::vector<Rect>* r : {&main, &team})
        r->push_back(kBackButton);
    // The older-style lists draw their back label at (42, 282), bottom-centred.
    const Rect oldStyleBack = {0, 252, 110, 40, 6, 0};
    for (std::vector<Rect>* r : {&combined, &player, &teamEdit})
        r->push_back(oldStyleBack);
    set(111, main);
    set(112, team);
    set(69, combined);
    set(113, player);
    set(114, teamEdit);
    // Line-up editor: the command buttons and the panel switch; with the
    // popup open its two buttons (1 discard left, 0 keep right).
    using L = CTransferLineupMenu;
    set(71, {kBackButton, kNextButton, {L::kSwitchX, L::kSwitchY, L::kSwitchW, L::kSwitchH, 8, 0}});
    t[71 * TouchLayoutFile::kVariants + 1] = {item(L::kDiscardX, L::kButtonY, L::kButtonW, L::kButtonH, L::kButtonDiscard),
                                              item(L::kKeepX, L::kButtonY, L::kButtonW, L::kButtonH, L::kButtonKeep)};
}

// ---- Team (4), stadium (108) and kit (2) selection: the command buttons and
// each screen's arrows; the team flags and the stadium carousel take their
// touches themselves. Types: 1 left, 2 right, 3 up, 4 down, 7/8 page up/down.
void SetupScreensTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    // Team selection: the page arrows beside the flag page; both touch lists.
    const std::vector<Rect> teams = {{40, 285, 90, 90, 7, 0}, {(int16_t)(kScreenW - 130), 285, 90, 90, 8, 0},
                                     kBackButton, kNextButton};
    t[4 * v + 0] = teams;
    t[4 * v + 1] = teams;
    // Stadium selection: the turn arrows at (60, 270) and (W - 60, 270).
    t[108 * v] = {{10, 220, 100, 100, 3, 0}, {(int16_t)(kScreenW - 110), 220, 100, 100, 4, 0}, kBackButton,
                  kNextButton};
    // Kit selection: a shirt flips its side's kit; the arrows at (200, 195)
    // and (W - 200, 195) step through the four combinations.
    t[2 * v] = {{160, 170, 80, 50, 1, 255},
                {(int16_t)(kScreenW - 240), 170, 80, 50, 2, 255},
                {60, 222, 300, 200, 3, 0},
                {(int16_t)(kScreenW - 360), 222, 300, 200, 4, 0},
                kBackButton,
                kNextButton};
}

// ---- Two-phone lobby: the player list (46) gives each player row two side
// arrows (type 9, item = the row's player, + 5 for the right arrow); the
// team choice (48) has the team selection's page arrows and buttons.
void MPLobbyTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    std::vector<Rect> rows;
    for (int r = 0; r < 2; ++r) {
        const int16_t y0 = (int16_t)(150 + 39 * r);
        rows.push_back({60, y0, 100, 39, 9, (int16_t)r});
        rows.push_back({(int16_t)(kScreenW - 150), y0, 100, 39, 9, (int16_t)(r + 5)});
    }
    rows.push_back(kBackButton);
    rows.push_back(kNextButton);
    t[46 * v] = rows;
    t[48 * v + 0] = t[4 * v + 0];
    t[48 * v + 1] = t[4 * v + 1];
}

// ---- Competition team picker (16): the grid's back and next and the page
// arrows either side of the flag row, drawn at (83, 322) and (772, 322) (the
// flags take their touches themselves); the message's button confirms (item
// 0); the notice's button closes it (a down move).
void CupTeamPickerTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    t[16 * v + 0] = {kBackButton, kNextButton, {30, 280, 100, 90, 7, 0}, {(int16_t)(kScreenW - 130), 280, 100, 90, 8, 0}};
    t[16 * v + 1] = {{367, 320, 136, 56, 0, 0}};
    t[16 * v + 2] = {{358, 285, 136, 56, 4, 0}};
}

// ---- After the match: statistics (26), rematch (50), training (22),
// penalty question (35) and game over (32). The rematch list is drawn at
// (0, 70), the training list at its reference point (the play menu's place).
void AfterMatchTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    auto paged = [](int x, int y, int count) {
        std::vector<Rect> r;
        for (int k = 0; k < count; ++k)
            r.push_back(FrontItem(x + 25 * k + 85, y + 70 * k + 40, 480, 50, k));
        return r;
    };
    // Statistics: the ratings columns scroll from the strips at the top and
    // bottom of each panel (3 up, 4 down); a tap elsewhere goes on.
    t[26 * v + 0] = {{197, 122, 243, 40, 3, 0}, {197, 392, 243, 40, 4, 0},
                     {444, 122, 243, 40, 3, 1}, {444, 392, 243, 40, 4, 1}};
    t[26 * v + 1] = {kBackButton};
    t[50 * v + 0] = paged(0, 70, 2);
    std::vector<Rect> training = paged(kFrontListX, kFrontListY, 3);
    training.push_back(kBackButton);
    t[22 * v + 0] = training;
    t[35 * v + 0] = {FrontItem(252, 203, 300, 40, 0), FrontItem(252, 246, 300, 40, 1), kBackButton, kNextButton};
    // Game over: the whole screen goes on.
    t[32 * v + 0] = {{0, 0, (int16_t)kScreenW, (int16_t)kScreenH, 5, 0}};
}

// Reference point 0 of the training screen: its list at the play menu's place.
bool AfterMatchPoint(int screen, int point, int& x, int& y)
{
    if (screen != 22 || point != 0)
        return false;
    x = kFrontListX;
    y = kFrontListY;
    return true;
}

// ---- During the match: pause (1), strategy (6), line-up (7), set-piece taker
// (8), position tuning (9), tactics (10), end-the-match question (28).
// Types: 0 item, 1 left, 2 right, 7/8 page up/down, 9 select a row.
void MatchScreensTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, int variant, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants + variant] = r; };
    auto rect = [](int x, int y, int w, int h, int type, int value) {
        return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, (int16_t)type, (int16_t)value};
    };
    // Pause: items in two columns, rows 69 pixels apart from y 212; no
    // command buttons (the first item resumes).
    std::vector<Rect> pause;
    for (int k = 0; k < 8; ++k)
        pause.push_back(rect(k % 2 == 0 ? 0 : kScreenW - 340, 212 + 69 * (k / 2), 340, 50, 0, k));
    set(1, 0, pause);
    // Line-up and set-piece taker: eleven list rows (a tap picks or
    // confirms the row), the panel switch, the list's scroll strips above and
    // below it, back and next.
    std::vector<Rect> squad;
    for (int r = 0; r < 11; ++r)
        squad.push_back(rect(44, 95 + 29 * r, 412, 27, 0, r));
    squad.push_back(rect(390, 55, 70, 40, 8, 0));
    squad.push_back(rect(44, 58, 200, 36, 3, 0));   // scroll up
    squad.push_back(rect(44, 416, 340, 24, 4, 0));  // scroll down
    squad.push_back(kBackButton);
    squad.push_back(kNextButton);
    set(7, 0, squad);
    set(8, 0, squad);
    // The keep-changes question (207 discards, 206 keeps) and the popups' button.
    set(7, 1, {rect(260, 270, 130, 58, 0, 1), rect(471, 270, 130, 58, 0, 0)});
    set(7, 2, {rect(370, 310, 130, 58, 0, 0)});
    // Strategy tabs: the middle tab pages down, the right one up.
    const Rect tuningTab = rect(330, 66, 215, 40, 8, 0), tacticsTab = rect(597, 66, 215, 40, 7, 0);
    const Rect strategyTab = rect(62, 66, 215, 40, 7, 0);
    std::vector<Rect> strategy;
    for (int r = 0; r < 8; ++r)
        strategy.push_back(rect(100, 125 + 37 * r, 276, 32, 9, r));
    strategy.insert(strategy.end(), {tuningTab, tacticsTab, kBackButton, kNextButton});
    set(6, 0, strategy);
    std::vector<Rect> variants;
    for (int v = 0; v < 3; ++v)
        variants.push_back(rect(130, 188 + 37 * v, 320, 32, 9, v));
    variants.push_back(rect(144, 343, 136, 58, 1, 255));
    variants.push_back(rect(304, 343, 136, 58, 2, 255));
    set(6, 1, variants);
    set(9, 0, {strategyTab, rect(597, 66, 215, 40, 8, 0), kBackButton, kNextButton});
    std::vector<Rect> tactics;
    for (int i = 0; i < 5; ++i) {
        const int y = 133 + 60 * i;
        tactics.push_back(rect(236, y, 56, 56, 1, i));
        tactics.push_back(rect(406, y, 56, 56, 2, i));
    }
    tactics.insert(tactics.end(), {strategyTab, rect(330, 66, 215, 40, 8, 0), kBackButton, kNextButton});
    set(10, 0, tactics);
    // End-the-match question: its two items under the question.
    set(28, 0, {rect(42, 131, 160, 28, 0, 0), rect(42, 161, 160, 28, 0, 1), kBackButton});
}

// Reference points of the strategy tabs: the frame and the tabs from (9, 40).
bool MatchScreensPoint(int screen, int point, int& x, int& y)
{
    if ((screen == 6 || screen == 9 || screen == 10) && point <= 1) {
        x = 9;
        y = 40;
        return true;
    }
    return false;
}

// ---- Competition hub (19): its five buttons (frames painted at (50, y - 8)
// for y = 215 + 35k) and back. History challenges: the list (133) with its
// four cards (one per quarter of the card area), the page arrows, back and
// next, and in variant 1 the locked notice's OK button; the situation (134)
// and the line-ups (135) with back and next.
void CompetitionScreensTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    std::vector<Rect> hub;
    for (int k = 0; k < 5; ++k)
        hub.push_back({50, (int16_t)(207 + 35 * k), 276, 32, kItem, (int16_t)k});
    hub.push_back(kBackButton);
    t[19 * v] = hub;
    std::vector<Rect> list;
    const int cardW = kScreenW / 2 - 20, cardH = 176;
    for (int k = 0; k < 4; ++k)
        list.push_back({(int16_t)(k % 2 == 0 ? 10 : kScreenW / 2 + 10), (int16_t)(k < 2 ? 62 : 244), (int16_t)cardW,
                        (int16_t)cardH, kItemSelect, (int16_t)k});
    list.push_back({45, (int16_t)(kScreenH / 2 - 40), 60, 80, kPageUp, 0});
    list.push_back({(int16_t)(kScreenW - 105), (int16_t)(kScreenH / 2 - 40), 60, 80, kPageDown, 0});
    list.push_back(kBackButton);
    list.push_back(kNextButton);
    t[133 * v] = list;
    t[133 * v + 1] = {{(int16_t)(kScreenW / 2 - 67), 285, 134, 58, kItem, 0}};
    t[134 * v] = {kBackButton, kNextButton};
    t[135 * v] = {kBackButton, kNextButton};
}

// The career hubs' flag and name (point 2 of screen 81) and their buttons
// (point 1 of screen 136).
bool CompetitionScreensPoint(int screen, int point, int& x, int& y)
{
    if (screen == 81 && point == 2) {
        x = 28;
        y = 51;
        return true;
    }
    if (screen == 136 && point == 1) {
        x = 20;
        y = 88;
        return true;
    }
    return false;
}

// --- The road into a competition: choice (12), save slots (13), overwrite
// question (14), settings (125) and the manual group draw (17).

Rect RoadRect(int x, int y, int w, int h, int type, int value)
{
    return {(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, (int16_t)type, (int16_t)value};
}

// Reference points of the save slots: the list (0), the no-data page (1-3)
// and the information page (4-9, point 7 holding the line step).
const int kSlotPoints[10][2] = {{kFrontListX, kFrontListY}, {105, 68}, {237, 100}, {192, 190}, {82, 59},
                                {212, 75},  {90, 130}, {304, 30}, {328, 200}, {130, 200}};
// Row origin of the settings rows.
const int kSettingsX = 20, kSettingsY = 58;

void CompetitionRoadTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    enum { kLeftT = 1, kRightT = 2, kNextT = 5, kBackT = 6, kPageUpT = 7, kPageDownT = 8, kSelectT = 9 };
    // Choice: the two arrows step the carousel, the command buttons.
    const std::vector<Rect> choice = {kBackButton, kNextButton, RoadRect(15, 206, 70, 70, kLeftT, 255),
                                      RoadRect(779, 206, 70, 70, kRightT, 255)};
    t[12 * v] = choice;
    t[12 * v + 1] = choice;
    // Save slots: the two items; the no-data page's button; the information
    // page's continue (0) and cancel (1) buttons.
    std::vector<Rect> slots;
    for (int k = 0; k < 2; ++k)
        slots.push_back(RoadRect(kFrontListX + 25 * k + 85, kFrontListY + 70 * k + 40, 480, 50, 0, k));
    slots.push_back(kBackButton);
    t[13 * v] = slots;
    t[13 * v + 1] = {RoadRect(kSlotPoints[3][0] + 170, kSlotPoints[3][1] + 100, 138, 58, 0, 0)};
    t[13 * v + 2] = {RoadRect(kSlotPoints[8][0] + 238, kSlotPoints[8][1] + 90, 138, 58, 0, 0),
                     RoadRect(kSlotPoints[9][0] + 70, kSlotPoints[9][1] + 90, 138, 58, 0, 1)};
    // Overwrite question: no (1) left, yes (0) right.
    t[14 * v] = {RoadRect(199, 288, 138, 58, 0, 1), RoadRect(537, 288, 138, 58, 0, 0)};
    // Settings: the command buttons, then the arrows of the rows in the
    // order ball, auto-save, draw mode, match length, difficulty.
    std::vector<Rect> settings = {kBackButton, kNextButton};
    for (int item : {2, 3, 4, 0, 1}) {
        const int y = kSettingsY + 65 * item + 45;
        settings.push_back(RoadRect(kSettingsX + 345, y, 60, 50, kLeftT, item));
        settings.push_back(RoadRect(kSettingsX + 640, y, 60, 50, kRightT, item));
    }
    t[125 * v] = settings;
    // The ball chooser: the seventeen balls, then its closing button.
    std::vector<Rect> balls;
    for (int i = 0; i < 17; ++i)
        balls.push_back(RoadRect(kScreenW / 2 - 3 * 48 - 40 + 63 * (i % 6), 150 + 63 * (i / 6), 48, 48, kSelectT, i));
    balls.push_back(RoadRect(612, 345, 120, 50, kPageUpT, 0));
    t[125 * v + 1] = balls;
    // The notice after a failed save: its button.
    t[125 * v + 2] = {RoadRect(kScreenW / 2 - 69, 235, 138, 58, kNextT, 0)};
    // Group draw: the four slots and the random button select, the arrows
    // page the groups, the sides of the grid step the areas.
    std::vector<Rect> draw;
    for (int k = 0; k < 4; ++k)
        draw.push_back(RoadRect(204 + 130 * k, 88, 70, 48, kSelectT, k));
    draw.push_back(RoadRect(655, 0, 190, 46, kSelectT, 4));
    draw.push_back(RoadRect(30, 90, 60, 60, kPageUpT, 0));
    draw.push_back(RoadRect(774, 90, 60, 60, kPageDownT, 0));
    // The area arrows either side of the flag row, drawn at (83, 322) and
    // (772, 322); the strip's drag area ends above them (y 300).
    draw.push_back(RoadRect(30, 301, 100, 50, kLeftT, 255));
    draw.push_back(RoadRect(kScreenW - 130, 301, 100, 50, kRightT, 255));
    draw.push_back(kBackButton);
    draw.push_back(kNextButton);
    t[17 * v] = draw;
}

bool CompetitionRoadPoint(int screen, int point, int& x, int& y)
{
    if (screen == 13 && point >= 0 && point < 10) {
        x = kSlotPoints[point][0];
        y = kSlotPoints[point][1];
        return true;
    }
    if (screen == 125 && point == 0) {
        x = kSettingsX;
        y = kSettingsY;
        return true;
    }
    return false;
}

// ---- Match-day results (49), competition results (122), season trophies
// (123) and the season summary (119): the next button only; the rest of the
// screen drags the scrolling lists.
void ResultsScreensTouch(TouchLayoutFile::Table& t)
{
    for (int id : {49, 119, 122, 123})
        t[id * TouchLayoutFile::kVariants + 0] = {kNextButton};
}

// ---- The round's fixtures (18): back and next; the rest of the screen
// drags the list.
void NextMatchTouch(TouchLayoutFile::Table& t) { t[18 * TouchLayoutFile::kVariants + 0] = {kBackButton, kNextButton}; }

// ---- The manager career: hub (81; its button column, eight places for a
// sub-list and its closing button), calendar (83; the ten cells of a page
// and the page arrows), club information (80, 116), standings (84; the group
// or page arrows in variant 0), rules (86), season result (115; the season
// arrows in variant 1), promotion (121), top ten (30) and bracket (31).
void ManagerScreensTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    enum { kLeftT = 1, kRightT = 2, kUpT = 3, kPageUpT = 7, kPageDownT = 8, kSelectT = 9 };
    std::vector<Rect> hub;
    for (int k = 0; k < 8; ++k)
        hub.push_back(RoadRect(50, 146 + 35 * k, 276, 32, kItem, k));
    hub.push_back(kBackButton);
    t[81 * v] = hub;
    std::vector<Rect> calendar;
    for (int n = 0; n < 10; ++n)
        calendar.push_back(RoadRect(130 + 122 * (n / 2), 105 + 84 * (n % 2), 120, 80, kSelectT, n));
    calendar.push_back(RoadRect(62, 160, 62, 70, kLeftT, 255));
    calendar.push_back(RoadRect(742, 160, 62, 70, kUpT, 0));
    calendar.push_back(kBackButton);
    t[83 * v] = calendar;
    t[80 * v] = {RoadRect(280, 55, 70, 50, kLeftT, 255), RoadRect(510, 55, 70, 50, kRightT, 255), kBackButton};
    t[80 * v + 1] = {kBackButton};
    t[116 * v] = {RoadRect(40, 70, 80, 60, kLeftT, 255), RoadRect(750, 70, 80, 60, kRightT, 255), kBackButton};
    t[84 * v] = {RoadRect(40, 90, 80, 60, kPageUpT, 0), RoadRect(740, 90, 80, 60, kPageDownT, 0), kBackButton};
    t[84 * v + 1] = {kBackButton};
    t[86 * v] = {kBackButton, kNextButton};
    t[115 * v] = {kBackButton};
    t[115 * v + 1] = {RoadRect(280, 70, 70, 50, kLeftT, 255), RoadRect(510, 70, 70, 50, kRightT, 255), kBackButton};
    t[121 * v] = {kNextButton};
    t[30 * v] = {RoadRect(100, 90, 80, 50, kLeftT, 255), RoadRect(690, 90, 80, 50, kRightT, 255), kBackButton};
    t[31 * v] = {kNextButton};
}

// ---- The club manager career's transfer screens: release (85), a club's
// market values (102), the bids (103) and their results (104). Back and
// next; the list and the panel take drags and swipes. In variant 1 the
// popup's confirm (item 0, right) and cancel (item 1, left) buttons; a
// notice's one button stands where confirm does.
void CareerTransferTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    const Rect confirm = {470, 290, 134, 46, 0, 0};
    const Rect cancel = {250, 290, 134, 46, 0, 1};
    for (int id : {85, 102, 103, 104})
        t[id * v + 0] = {kBackButton, kNextButton};
    for (int id : {85, 102})
        t[id * v + 1] = {cancel, confirm};
}

// ---- Multiplayer entry (51), host list (45), error popup (47) and direct
// IP (57). The entry's paged items sit at the front-end list's place.
void MultiplayerEntryTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    enum { kItemT = 0, kPageUpT = 7, kPageDownT = 8, kSelectT = 9 };
    std::vector<Rect> items;
    for (int k = 0; k < 2; ++k)
        items.push_back(RoadRect(kFrontListX + 25 * k + 85, kFrontListY + 70 * k + 40, 480, 50, kItemT, k));
    items.push_back(kBackButton);
    t[51 * v + 1] = items;
    // The play-mode page's third item: direct IP.
    items.insert(items.begin() + 2, RoadRect(kFrontListX + 25 * 2 + 85, kFrontListY + 70 * 2 + 40, 480, 50, kItemT, 2));
    t[51 * v] = items;
    t[51 * v + 2] = {kBackButton, kNextButton};
    // Host list: the four rows between the frame's lines, the page arrows
    // (right: next page, left: previous page), the back button.
    std::vector<Rect> hosts;
    for (int i = 0; i < 4; ++i)
        hosts.push_back(RoadRect(42, 165 + 54 * i, kScreenW - 84, 54, kItemT, i));
    hosts.push_back(RoadRect(350, 70, 60, 45, kPageDownT, 0));
    hosts.push_back(RoadRect(470, 70, 60, 45, kPageUpT, 0));
    hosts.push_back(kBackButton);
    t[45 * v] = hosts;
    t[47 * v] = {kNextButton};
    // Direct IP: a tap on a box selects it.
    t[57 * v] = {RoadRect(95, 80, 290, 40, kSelectT, 0), RoadRect(95, 160, 290, 40, kSelectT, 1), kBackButton,
                 kNextButton};
    // Its keypad, three keys a row from (480, 80): 1 to 9, the dot, 0,
    // erase; a key's tap names the item 10 + k.
    for (int k = 0; k < 12; ++k)
        t[57 * v].push_back(RoadRect(480 + 95 * (k % 3), 80 + 62 * (k / 3), 85, 52, kSelectT, 10 + k));
}

bool MultiplayerEntryPoint(int screen, int point, int& x, int& y)
{
    if (screen == 51 && point == 0) {
        x = kFrontListX;
        y = kFrontListY;
        return true;
    }
    return false;
}

// ---- The player career: rules (88), start page (132), name entry (89) and
// its notice (90), nationality (127), league choice (93), offers (94) and the
// hub (95).
void HeroScreensTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, int variant, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants + variant] = r; };
    auto rect = [](int x, int y, int w, int h, int type, int value) {
        return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, (int16_t)type, (int16_t)value};
    };
    enum { kItemT = 0, kLeftT = 1, kRightT = 2, kPageUpT = 7, kPageDownT = 8, kSelectT = 9 };
    // Rules: back and next; a finger elsewhere drags the text.
    set(88, 0, {kBackButton, kNextButton});
    // Start page: the paged list's two entries and back.
    std::vector<Rect> start;
    for (int k = 0; k < 2; ++k)
        start.push_back(rect(kFrontListX + 25 * k + 85, kFrontListY + 70 * k + 40, 480, 50, kItemT, k));
    start.push_back(kBackButton);
    set(132, 0, start);
    // Name entry: the field (1) and the clear button (2), back and next; the
    // keyboard's keys carry their numbers, key 1 the area above it.
    set(89, 0, {rect(176, 115, 512, 42, kSelectT, 1), rect(560, 350, 134, 58, kSelectT, 2), kBackButton, kNextButton});
    for (int layout = 1; layout <= 2; ++layout) {
        std::vector<Rect> keys = {rect(0, 44, 854, 210, kSelectT, 1)};
        for (int id = 2; id <= 32; ++id) {
            int x = 0, y = 0, w = 56;
            if (id <= 11) { x = 135 + 60 * (id - 2); y = 268; }
            else if (id <= 20) { x = 165 + 60 * (id - 12); y = 318; }
            else if (id == 21) { x = 195; y = 368; }
            else if (id <= 28) { x = 255 + 60 * (id - 22); y = 368; }
            else if (id == 29) { x = 125; y = 423; w = 60; }
            else if (id == 30) { x = 190; y = 423; w = 480; }
            else if (id == 31) { x = 685; y = 423; w = 60; }
            else { x = 140; y = 368; w = 54; }
            if (id == 21)
                w = 54;
            keys.push_back(rect(x, y, w, 46, kSelectT, id));
        }
        set(89, layout, keys);
    }
    // The notice: its OK button.
    set(90, 0, {rect(360, 290, 134, 58, kItemT, 0)});
    // Nationality: the page arrows beside the flag page, back and next (the
    // flags are hit by the flag page itself).
    // The arrows are drawn at (83, 310) and (772, 310).
    set(127, 0, {rect(20, 270, 110, 90, kPageUpT, 0), rect(kScreenW - 130, 270, 110, 90, kPageDownT, 0), kBackButton,
                 kNextButton});
    // League choice: the strip's end arrows step one league, back and next.
    set(93, 0, {rect(0, 60, 60, 90, kPageUpT, 0), rect(kScreenW - 60, 60, 60, 90, kPageDownT, 0), kBackButton,
                kNextButton});
    // Offers: the three rows (a tap selects), their view buttons, back and
    // next; the notice's OK button is hit by the screen itself.
    std::vector<Rect> offers;
    for (int k = 0; k < 3; ++k)
        offers.push_back(rect(20, 80 + 110 * k, 300, 100, kSelectT, k));
    offers.push_back(rect(330, 105, 100, 50, kLeftT, 255));
    offers.push_back(rect(330, 215, 100, 50, kRightT, 255));
    offers.push_back(rect(330, 325, 100, 50, kPageUpT, 0));
    offers.push_back(kBackButton);
    offers.push_back(kNextButton);
    set(94, 0, offers);
    // The hub: seven buttons 35 pixels apart (x 50, from y 146), back, and a
    // left strip at the screen's left edge for the test screen.
    std::vector<Rect> hub;
    for (int k = 0; k < 7; ++k)
        hub.push_back(rect(50, 146 + 35 * k, 270, 32, kItemT, k));
    hub.push_back(kBackButton);
    set(95, 0, hub);
}

// ---- The player career's transfer question (97) and answer (98), club
// history (99), squad list (100), offer viewer (105), season statistics
// (129) and awards (131).
const int kTransferQuestionX = kFrontListX, kTransferQuestionY = kFrontListY;

void HeroInfoTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, int variant, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants + variant] = r; };
    auto rect = [](int x, int y, int w, int h, int type, int value) {
        return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, (int16_t)type, (int16_t)value};
    };
    enum { kItemT = 0, kLeftT = 1, kRightT = 2, kUpT = 3, kDownT = 4, kPageUpT = 7, kPageDownT = 8 };
    // The question's two entries, a paged list 70 pixels below its point.
    std::vector<Rect> question;
    for (int k = 0; k < 2; ++k)
        question.push_back(rect(kTransferQuestionX + 25 * k + 85, kTransferQuestionY + 70 + 70 * k + 40, 480, 50, kItemT, k));
    set(97, 0, question);
    // The answer's one button.
    set(98, 0, {rect(360, 290, 134, 58, kItemT, 0)});
    // The growth popup: a tap on its panel, and next.
    set(101, 0, {rect(200, 95, 455, 300, kItemT, 0), kNextButton});
    // The club history: back (a finger elsewhere drags the table).
    set(99, 0, {rect(742, 150, 64, 52, kPageUpT, 0), rect(742, 400, 64, 52, kPageDownT, 0), kBackButton});
    // The squad list: the window's arrows at the right and back.
    set(100, 0, {rect(800, 150, 50, 120, kUpT, 0), rect(800, 290, 50, 120, kDownT, 0), kBackButton});
    // The offer viewer: the board/panel toggle and back.
    set(105, 0, {rect(400, 50, 70, 44, kPageDownT, 0), kBackButton});
    // The season statistics: back; with two seasons or more, the arrows.
    set(129, 0, {kBackButton});
    set(129, 1, {rect(150, 55, 60, 56, kLeftT, 255), rect(644, 55, 60, 56, kRightT, 255), kBackButton});
    // The awards: back.
    set(131, 0, {kBackButton});
}

void HeroInfoPoint(int s, int p, int& x, int& y)
{
    if (s == 97 && p == 0) {
        x = kTransferQuestionX;
        y = kTransferQuestionY;
    }
}

// The hero's looks (91: each row's two value arrows, the turning arrows
// beside the model), his card (92) and his growth (96: the minus and plus
// buttons of the four rows).
void HeroLooksTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants] = r; };
    auto rect = [](int x, int y, int w, int h, int type, int value) {
        return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, (int16_t)type, (int16_t)value};
    };
    enum { kLeftT = 1, kRightT = 2, kPageUpT = 7, kPageDownT = 8 };
    std::vector<Rect> looks;
    for (int r = 0; r < 9; ++r) {
        looks.push_back(rect(235, 67 + 40 * r, 44, 36, kLeftT, r));
        looks.push_back(rect(425, 67 + 40 * r, 44, 36, kRightT, r));
    }
    looks.push_back(rect(484, 195, 44, 60, kPageUpT, 0));
    looks.push_back(rect(779, 195, 44, 60, kPageDownT, 0));
    looks.push_back(kBackButton);
    looks.push_back(kNextButton);
    set(91, looks);
    // The card's list: its scroll bar's up and down buttons.
    set(92, {rect(25, 55, 64, 52, kPageUpT, 0), rect(25, 372, 64, 52, kPageDownT, 0), kBackButton, kNextButton});
    std::vector<Rect> growth;
    for (int r = 0; r < 4; ++r) {
        growth.push_back(rect(56, 120 + 75 * r + 10, 44, 44, kLeftT, r));
        growth.push_back(rect(346, 120 + 75 * r + 10, 44, 44, kRightT, r));
    }
    // The list's scroll bar: its up and down buttons.
    growth.push_back(rect(392, 96, 50, 52, kPageUpT, 0));
    growth.push_back(rect(392, 383, 50, 52, kPageDownT, 0));
    growth.push_back(kBackButton);
    growth.push_back(kNextButton);
    set(96, growth);
}

// The hero card's panel origins: the left panel's (0) and the right one's (1).
bool HeroCardPoint(int screen, int point, int& x, int& y)
{
    if (screen != 92 || point < 0 || point > 1)
        return false;
    x = point == 0 ? 20 : 300;
    y = 40;
    return true;
}

// ---- Roster update (117, 118) and replay upload (107). The check's lists:
// 0 the two choices (item 0 left, 1 right), 1 the cancelling button (and the
// confirming one below it), 2 the confirming button; the download's: 0 the
// button of the failure page (and the cancel while downloading), 1 that of
// the done page. The upload form: its four fields (values 0-3), back and
// next; lists 1 and 2 the name entry's keyboard.
void RosterAndUploadTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    auto item = [](int x, int y, int w, int h, int value) {
        return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, 0, (int16_t)value};
    };
    t[117 * v + 0] = {item(290, 330, 134, 58, 0), item(450, 330, 134, 58, 1)};
    t[117 * v + 1] = {item(369, 267, 134, 121, 1)};
    t[117 * v + 2] = {item(369, 330, 134, 58, 1)};
    t[118 * v + 0] = {item(201, 185, 134, 58, 0)};
    t[118 * v + 1] = {item(201, 215, 134, 58, 0)};
    std::vector<Rect> form;
    for (int k = 0; k < 4; ++k)
        form.push_back(item(169, 95 + 70 * k, 460, 60, k));
    form.push_back(kBackButton);
    form.push_back(kNextButton);
    t[107 * v + 0] = form;
    t[107 * v + 1] = t[75 * v + 1];
    t[107 * v + 2] = t[75 * v + 2];
}

// ---- The online league: hub (36) with its five button rows (45 pixels
// apart from y 180) and back; calendar (37) back; ranking (38) with the
// submit (0) and filter (2) buttons, the page arrows and back, and in
// variant 1 the club filter list's five rows (50 pixels apart from y 154),
// its closing row (5) at the panel's foot above the news bar and its page
// arrows; rules (43) back and next; the question (44) with its answers.
void OnlineLeagueTouch(TouchLayoutFile::Table& t)
{
    const int v = TouchLayoutFile::kVariants;
    std::vector<Rect> hub;
    for (int k = 0; k < 5; ++k)
        hub.push_back({50, (int16_t)(180 + 45 * k - 18), 270, 40, kItem, (int16_t)k});
    hub.push_back(kBackButton);
    t[36 * v] = hub;
    t[37 * v] = {kBackButton};
    t[38 * v] = {{700, 66, 136, 36, kItem, 0}, {700, 104, 136, 32, kItem, 2}, {10, 385, 80, 44, kPageUp, 0},
                 {764, 385, 80, 44, kPageDown, 0}, kBackButton};
    std::vector<Rect> filter;
    for (int k = 0; k < 5; ++k)
        filter.push_back({440, (int16_t)(154 + 50 * k), 257, 50, kItem, (int16_t)k});
    filter.push_back({440, 404, 257, 32, kItem, 5});
    filter.push_back({700, 150, 60, 100, kPageUp, 0});
    filter.push_back({700, 336, 60, 100, kPageDown, 0});
    t[38 * v + 1] = filter;
    t[39 * v] = {};
    t[43 * v] = {kBackButton, kNextButton};
    t[44 * v] = {{140, 137, 200, 50, kItem, 0}, {140, 197, 200, 50, kItem, 1}};
}

// ---- The online login (52) and the online lobby's screens (53-68).
void OnlineLobbyTouch(TouchLayoutFile::Table& t)
{
    auto set = [&t](int id, int variant, const std::vector<Rect>& r) { t[id * TouchLayoutFile::kVariants + variant] = r; };
    auto rect = [](int x, int y, int w, int h, int type, int value) {
        return Rect{(int16_t)x, (int16_t)y, (int16_t)w, (int16_t)h, (int16_t)type, (int16_t)value};
    };
    enum { kSelectT = 9 };
    // Login: the user-name box (0) and the password box (1), back and next;
    // the keyboards' keys carry their numbers, key 0 the area above them.
    set(52, 0, {rect(172, 120, 510, 52, kSelectT, 0), rect(172, 200, 510, 52, kSelectT, 1), kBackButton, kNextButton});
    for (int layout = 1; layout <= 2; ++layout) {
        std::vector<Rect> keys = {rect(0, 44, 854, 210, kSelectT, 0)};
        for (int id = 1; id <= 31; ++id) {
            int x = 0, y = 0, w = 56;
            if (id <= 10) { x = 135 + 60 * (id - 1); y = 268; }
            else if (id <= 19) { x = 165 + 60 * (id - 11); y = 318; }
            else if (id == 20) { x = 195; y = 368; w = 54; }
            else if (id <= 27) { x = 255 + 60 * (id - 21); y = 368; }
            else if (id == 28) { x = 125; y = 423; w = 60; }
            else if (id == 29) { x = 190; y = 423; w = 480; }
            else if (id == 30) { x = 685; y = 423; w = 60; }
            else { x = 140; y = 368; w = 54; }
            keys.push_back(rect(x, y, w, 46, kSelectT, id));
        }
        set(52, layout, keys);
    }
    enum { kItemT = 0, kLeftT = 1, kRightT = 2, kPageUpT = 7, kPageDownT = 8 };
    // Zone choice: its two large buttons.
    set(53, 0, {rect(247, 105, 360, 58, kItemT, 0), rect(247, 165, 360, 58, kItemT, 1), kBackButton, kNextButton});
    // Rank list: the page arrows beside the rows.
    set(54, 0, {rect(480, 60, 60, 80, kPageUpT, 0), rect(480, 160, 60, 80, kPageDownT, 0), kBackButton});
    // Lobby main screen: the rows of its lists.
    std::vector<Rect> lobby;
    for (int i = 0; i < 6; ++i)
        lobby.push_back(rect(8, 43 + 35 * i, 200, 30, kItemT, i));
    lobby.push_back(kBackButton);
    lobby.push_back(kNextButton);
    set(58, 0, lobby);
    // Match history: page arrows.
    set(59, 0, {rect(0, 200, 40, 80, kPageUpT, 0), rect(814, 200, 40, 80, kPageDownT, 0), kBackButton, kNextButton});
    // Option rows: the left and right halves of each row step its option.
    auto optionRows = [&](int id, int count, int y0, int step, int center) {
        std::vector<Rect> r;
        for (int k = 0; k < count; ++k) {
            r.push_back(rect(center - 120, y0 + step * k, 120, step, kLeftT, k));
            r.push_back(rect(center, y0 + step * k, 120, step, kRightT, k));
        }
        r.push_back(kBackButton);
        r.push_back(kNextButton);
        set(id, 0, r);
    };
    optionRows(60, 2, 66, 18, 320);
    optionRows(61, 2, 66, 18, 320);
    optionRows(65, 8, 60, 30, 427);
    // The other lobby screens: the two command buttons.
    for (int id : {55, 56, 62, 63, 64, 66, 67, 68})
        set(id, 0, {kBackButton, kNextButton});
}

std::vector<uint8_t> TouchFile()
{
    TouchLayoutFile::Table t(TouchLayoutFile::kLists * TouchLayoutFile::kVariants);
    const std::vector<Rect> screen = NumberScreenRects();
    for (int id = 0; id < TouchLayoutFile::kLists; ++id) {
        // 136 and 137 are the language and sound states, which show screens
        // 41 and 40; 138-140 belong to the match.
        if (HasScreen(id) || id == 136 || id == 137)
            t[id * TouchLayoutFile::kVariants] = screen;
    }
    FrontScreens(t);
    MediaScreens(t);
    OptionsScreensTouch(t);
    CareerTestScreenTouch(t);
    KickOffRoadTouch(t);
    EditorBScreensTouch(t);
    EditorEntryTouch(t);
    SetupScreensTouch(t);
    CupTeamPickerTouch(t);
    AfterMatchTouch(t);
    MatchScreensTouch(t);
    CompetitionScreensTouch(t);
    CompetitionRoadTouch(t);
    ResultsScreensTouch(t);
    NextMatchTouch(t);
    ManagerScreensTouch(t);
    CareerTransferTouch(t);
    MultiplayerEntryTouch(t);
    MPLobbyTouch(t);
    HeroScreensTouch(t);
    HeroInfoTouch(t);
    HeroLooksTouch(t);
    RosterAndUploadTouch(t);
    OnlineLeagueTouch(t);
    OnlineLobbyTouch(t);
    return TouchLayoutFile::Write(t);
}

// Ten reference points a screen: title, the centre of each item, the two
// command buttons, the rest at the screen centre.
std::vector<uint8_t> LayoutFile(int height)
{
    std::vector<uint8_t> out;
    for (int s = 0; s < 137; ++s) {
        for (int p = 0; p < 10; ++p) {
            int x = kScreenW / 2, y = height / 2;
            if (FrontPoint(s, p, x, y)) {
            } else if (p == 0) {
                x = 19;
                y = 8;
            } else if (p <= CScreenNumberMenu::kItemCount) {
                x = CScreenNumberMenu::kItemX + CScreenNumberMenu::kItemW / 2;
                y = CScreenNumberMenu::kItemY + (p - 1) * CScreenNumberMenu::kItemStep + CScreenNumberMenu::kItemH / 2;
            } else if (p == 3) {
                x = 55;
                y = height - 23;
            } else if (p == 4) {
                x = kScreenW - 62;
                y = height - 23;
            }
            OptionsScreensPoint(s, p, x, y);
            AfterMatchPoint(s, p, x, y);
            MatchScreensPoint(s, p, x, y);
            CompetitionScreensPoint(s, p, x, y);
            CompetitionRoadPoint(s, p, x, y);
            MultiplayerEntryPoint(s, p, x, y);
            HeroInfoPoint(s, p, x, y);
            HeroCardPoint(s, p, x, y);
            TouchLayoutFile::PutI16(out, (int16_t)x);
            TouchLayoutFile::PutI16(out, (int16_t)y);
        }
    }
    return out;
}

bool GenMenus(gendata::GenContext& ctx)
{
    if (!ctx.WriteFile("touch_320_480.db", TouchFile()) ||
        !ctx.WriteFile("MenuLayout_480_320.bin", LayoutFile(kScreenH)) ||
        !ctx.WriteFile("MenuLayout_480_360.bin", LayoutFile(kScreenH))) {
        printf("menus: cannot write the touch and layout files\n");
        return false;
    }
    return true;
}

static gendata::StepRegistrar reg("menus", 400, GenMenus);

}  // namespace
