// Flag and crest atlases, team areas and the flag pages of the team pickers.
#include <cstdio>
#include <vector>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// The ranges run on without gaps: each entry starts where the one before ends, and the last, 378
// with 29 teams, ends at team id 405, the last below kTeamCount. GetAreaIndexByTeamID relies on
// this to find one area for every valid id, so a changed count must shift all later entries.
const FlagIndexGroup kFlagIndexGroups[16] = {
    {0, 1, 36},    {0, 37, 12},   {0, 49, 14},   {0, 63, 12},   {0, 75, 9},    {0, 84, 44},
    {0, 128, 42},  {0, 170, 42},  {0, 212, 40},  {0, 252, 36},  {0, 288, 16},  {0, 304, 20},
    {0, 324, 20},  {0, 344, 16},  {0, 360, 18},  {0, 378, 29},
};

// DrawFlagPageIncludeEmpty takes just the count from here; the flags themselves are looked up
// through kFlagIndexGroups.
const FlagIndexGroup kFlagIndexGroupsIncludeEmpty[17] = {
    {0, 1, 32},   {0, 33, 8},   {0, 41, 10},  {0, 51, 10},  {0, 61, 9},   {0, 70, 20},
    {0, 90, 20},  {0, 110, 20}, {0, 130, 20}, {0, 150, 18}, {0, 168, 16}, {0, 184, 20},
    {0, 204, 20}, {0, 224, 23}, {0, 247, 1},  {0, 0, 0},    {0, 0, 0},
};

// The title of an area's page: the continent of the national teams and the
// legends (the team grid's row titles), the competition name of each club
// league (texts 47 + the league's competition type), and the grid's title
// of the other clubs.
const int kAreaNameMap[16] = {1343, 1345, 1346, 1347, 1348, 53, 54, 55,
                              56,   57,   58,   59,   60,   61,   62, 1364};

namespace {

// The caller owns the returned image; FreeFlags deletes the two that LoadFlags keeps.
CGLImage* LoadAtlas(const char* name)
{
    CMemoryStream s(name);
    CGLImage* img = new CGLImage(s, false, GL_LINEAR, GL_LINEAR, MIPMAP_NONE, 1.0f);
    s.Close();
    return img;
}

// Translate and scale of the GL matrix around a piece of a page.
void Push(int x, int y, int sx = 0x10000, int sy = 0x10000)
{
    // Pop makes the same test, so pushes and pops stay paired with or without a GL context.
    if (!g_pGL)
        return;
    g_pGL->glPushMatrix();
    // GL fixed point holds 1.0 as 0x10000, so pixel positions are multiplied by it, while the
    // scales arrive already converted. Translating before scaling keeps the position itself
    // unscaled.
    g_pGL->glTranslatex(x * 0x10000, y * 0x10000, 0);
    g_pGL->glScalex(sx, sy, 0x10000);
}

void Pop()
{
    if (g_pGL)
        g_pGL->glPopMatrix();
}

void Frame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    // A missing sprite or a frame number outside the sprite draws nothing, so callers need not
    // test for either.
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

}  // namespace

void CMenuFactory::LoadFlags()
{
    // Each resource is loaded only when its pointer is empty, so repeated calls cost little and a
    // call after FreeFlags restores just what was freed.
    if (!m_pFlagImage)
        m_pFlagImage = LoadAtlas("flag_all.gtx");
    if (!m_pCrestImage)
        m_pCrestImage = LoadAtlas("cup_all_MEA.gtx");
    ASprite*& sel = m_pSlots[MENU_SPRITE_FLAG_SELECT];
    if (!sel) {
        sel = new ASprite("flag_select", 1.0f, 1, false);
        // Slots 0 and 1 loop, 2 and 3 play once. DrawFlagGrid paints slots 1 and 2;
        // DrawFlagPageGroup paints 0 or 1 for the selection and 3 for the marked team.
        sel->SetCurrentAnimation(0, 0, true);
        sel->SetCurrentAnimation(1, 1, true);
        sel->SetCurrentAnimation(2, 2, false);
        sel->SetCurrentAnimation(3, 3, false);
    }
}

void CMenuFactory::FreeFlags(bool crests)
{
    if (crests) {
        delete m_pCrestImage;
        // The null lets LoadFlags see that the atlas must be loaded again and makes a second
        // FreeFlags harmless.
        m_pCrestImage = nullptr;
    } else {
        delete m_pFlagImage;
        m_pFlagImage = nullptr;
    }
    // The selection sprite is released whichever atlas is freed.
    ReleaseMenuSprite(MENU_SPRITE_FLAG_SELECT);
}

void CMenuFactory::GetAreaIndexByTeamID(int team, int& area, int& index)
{
    // An id outside the table leaves area and index as they were, so callers must set them
    // beforehand.
    if (team < 0 || team >= kTeamCount)
        return;
    for (int a = 0; a < 16; ++a) {
        // Team 40, for example, falls in area 1, which starts at id 36 and holds 12 teams, and
        // gets index 4.
        const int first = kFlagIndexGroups[a].firstPlusOne - 1;
        if (team >= first && team < first + kFlagIndexGroups[a].count) {
            area = a;
            index = team - first;
            return;
        }
    }
}

int CMenuFactory::GetTeamAreaNameIndex(int area)
{
    return (area >= 0 && area < 16) ? kAreaNameMap[area] : kAreaNameMap[0];
}

int CMenuFactory::GetFlagCell(int team, int& atlas, int& sx, int& sy)
{
    int cell;
    // Ids 0-127 use the flag atlas, nine cells to a row; all others, negative ids included, use
    // the crest atlas with ten. A negative id takes crest cell 115. Flag cells 83-89 are skipped:
    // team 83 becomes cell 90, which is column 0 of row 10, giving sx 0 and sy 510.
    atlas = (team >= 0 && team <= 127) ? 0 : 1;
    if (team < 0)
        cell = 115;
    else if (team >= 128)
        cell = team - 128;
    else if (team >= 83)
        cell = team + 7;
    else
        cell = team;
    const int columns = atlas == 0 ? 9 : 10;
    int column = cell % columns;
    // This id is one past the last team of the area table; its picture is read one column to the
    // right of the cell number returned.
    if (team == 406)
        column += 1;
    const int row = cell / columns;
    // Cells are 73.5 by 51 pixels apart. Multiplying before cutting to whole pixels stops the half
    // pixels adding up: column 3 starts at 220, not at 3 times 73.
    sx = (int)(column * 49 * 1.5);
    sy = (int)(row * 34 * 1.5);
    return cell;
}

void CMenuFactory::DrawFlag(CGraphics* g, int team, int x, int y)
{
    if (!g)
        return;
    // History-challenge teams map to the old database through the team
    // code, which maps nothing while that mode is not part of the game.
    int atlas, sx, sy;
    GetFlagCell(team, atlas, sx, sy);
    CGLImage* img = atlas == 0 ? m_pFlagImage : m_pCrestImage;
    if (!img || img->IsNull())
        return;
    g->DrawRegion(img, sx, sy, 70, 48, 0, x, y, 0);
}

void CMenuFactory::DrawBigFlag(CGraphics* g, int team, int x, int y, int anchor)
{
    // The centre bit wins when centre and right, or centre and bottom, are both set. Left and top
    // need no shift, as DrawFlag already takes the top left corner.
    if (anchor & 1)
        x -= 14;
    else if (anchor & 8)
        x -= 29;
    if (anchor & 2)
        y -= 10;
    else if (anchor & 0x20)
        y -= 20;
    DrawFlag(g, team, x, y);
}

void CMenuFactory::DrawFlag(CGraphics* g, int area, int position, int x, int y, unsigned colour)
{
    if (!g)
        return;
    g->m_color = colour;
    // An area outside the table keeps team -1, which GetFlagCell turns into crest cell 115.
    int team = -1;
    if (area >= 0 && area < 16) {
        team = kFlagIndexGroups[area].firstPlusOne - 1 + position;
        // With the unlock on, area 4 shows other teams: position 0 becomes 74 + 177 = 251, the
        // first team of area 9.
        if (area == 4 && m_pGame && m_pGame->GetNewTeamUnlock())
            team += 177;
    }
    DrawFlag(g, team, x, y);
}

void CMenuFactory::DrawFlagGroup(CGraphics* g, int area, int position, int x, int y, const char* taken)
{
    if (!g || area < 0 || area >= 16)
        return;
    const int team = kFlagIndexGroups[area].firstPlusOne - 1 + position;
    DrawFlag(g, team, x, y);
    // Here taken is indexed by team id, while DrawFlagPageGroup indexes its own by place in the
    // row. The colour goes back to white so that the dark fill does not tint later drawing.
    if (taken && team >= 0 && team < kTeamCount && taken[team] == 1) {
        g->m_color = 0xBB333333;
        g->FillRect(x, y, 47, 31);
        g->m_color = 0xFFFFFFFF;
    }
}

// The flags of a page, eight to a row, and the selection frame over one.
void CMenuFactory::DrawFlagGrid(CGraphics* g, int area, int count, int selected, int x, int y, bool selection)
{
    for (int i = 0; i < count; ++i) {
        Push(x + (i % 8) * 84, y + (i / 8) * 52);
        DrawFlag(g, area, i, 0, 0, 0xFFFFFFFF);
        Pop();
    }
    ASprite* sel = m_pSlots[MENU_SPRITE_FLAG_SELECT];
    if (selection && sel && selected >= 0) {
        // The frame is drawn at about 1.18 times its size (77332 / 65536). Selection 10 sits in
        // column 2 of row 1, at x + 168 and y + 51.
        Push(x + (selected % 8) * 84, y + (selected / 8) * 52 - 1, 77332, 77332);
        // The widened clip keeps the frame from being cut where it reaches beyond its flag.
        g->SetClip(-1000, -1000, 2000, 2000);
        sel->PaintAndUpdateCurrentAnimation(g, 1, 0, 0, 0, 0, 0);
        sel->PaintAndUpdateCurrentAnimation(g, 2, -3, -3, 0, 0, 0);
        g->ResetClip();
        Pop();
    }
}

void CMenuFactory::DrawFlagPage(CGraphics* g, int area, int selected, int x, int y, bool arrows, bool title,
                                bool selection)
{
    if (!g || area < 0 || area >= 16)
        return;
    DrawFlagGrid(g, area, kFlagIndexGroups[area].count, selected, x, y, selection);
    ASprite* itf = m_pSlots[MENU_SPRITE_INTERFACE];
    Push(x + 55, y - 38, 52428, 52428);
    Frame(itf, g, 6, 0, 0);
    Pop();
    Push(x + 112, y - 33, 45875, 0x10000);
    Frame(itf, g, 5, 0, 0);
    Pop();
    if (arrows && selection) {
        Frame(itf, g, 10, x + 95, y - 26);
        Frame(itf, g, 9, x + 351, y - 26);
        ++m_nPageTick;
    }
    if (title && m_pGame && m_pGame->GetFont(2))
        m_pGame->GetFont(2)->DrawString(g, GetTeamAreaNameIndex(area), x + 227, y - 27, 1);
}

void CMenuFactory::DrawFlagPageIncludeEmpty(CGraphics* g, int index, int selected, int x, int y, bool arrows,
                                            bool title, bool selection)
{
    // Only the 17 entries of the table exist.
    if (!g || index < 0 || index >= 17)
        return;
    // Index 16 has no area, so it passes -1; its count is 0, so no flag is drawn for it.
    DrawFlagGrid(g, index < 16 ? index : -1, kFlagIndexGroupsIncludeEmpty[index].count, selected, x, y, selection);
    ASprite* list = m_pSlots[MENU_SPRITE_LIST];
    if (arrows && selection && list) {
        // The arrow frame changes every second tick and runs through 0-3: ticks 0 and 1 give frame
        // 0, ticks 6 and 7 give frame 3.
        const int frame = (m_nPageTick % 8) / 2;
        list->PaintAFrame(g, 0, frame, x + 95, y - 26, 0, 0, 0);
        list->PaintAFrame(g, 0, frame, x + 351, y - 26, 1, 0, 0);
        ++m_nPageTick;
    }
    if (title && m_pGame && m_pGame->GetFont(2)) {
        // Entry 16 is the page of the empty team.
        const int text = index == 16 ? 2410 : GetTeamAreaNameIndex(index);
        m_pGame->GetFont(2)->DrawString(g, text, x + 227, y - 27, 1);
    }
}

void CMenuFactory::FlagRowSpacing(int perRow, int& gap, int& spacing)
{
    // A single flag has no gap to share out.
    gap = perRow > 1 ? (571 - 67 * perRow) / (perRow - 1) : 0;
    spacing = 67 + gap;
}

void CMenuFactory::DrawFlagPageGroup(CGraphics* g, int rowTitle, int selected, int centreX, int y, int perRow,
                                     bool arrows, bool title, bool selection, const char* taken, bool alt, int marked,
                                     bool, bool noFrame)
{
    if (!g || perRow <= 0)
        return;
    int gap, spacing;
    FlagRowSpacing(perRow, gap, spacing);
    // The last flag has no gap after it, hence the subtraction: eight flags span 8 * 72 - 5 = 571
    // pixels, centred on centreX.
    const int left = centreX - (perRow * spacing - gap) / 2;
    // The teams of the grid's current row; without a grid the numbers 0 to
    // the column count - 1.
    const CTeamMatrix* grid = CTeamMatrix::GetInstance();
    const std::vector<uint16_t> row = grid ? grid->GetCurRowData(0) : std::vector<uint16_t>();
    // UpdateTouchFlagPageGroup picks its count by the same order of fallbacks; keep the two in
    // step, or touches and drawn flags will disagree.
    const int n = grid ? (int)row.size() : (m_nGroupColumns > 0 ? m_nGroupColumns : perRow);
    static const int kLangFrame[6] = {23, 12, 27, 25, 12, 23};
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    const int langFrame = kLangFrame[(lang >= 0 && lang < 6) ? lang : 0];
    ASprite* sel = m_pSlots[MENU_SPRITE_FLAG_SELECT];
    for (int i = 0; i < n; ++i) {
        const int fx = left - 2 + (i % perRow) * spacing;
        const int fy = y + (i / perRow) * 61;
        const int team = grid ? (int)row[(size_t)i] : i;
        DrawFlag(g, team, fx, fy);
        if (taken && taken[i] == 1) {
            g->m_color = 0xBB333333;
            g->FillRect(fx, fy, 47, 31);
            g->m_color = 0xFFFFFFFF;
        }
        // marked is a team id, whereas selected below is a place in the row.
        if (team == marked && sel) {
            Push(fx + 1, fy + 1);
            Frame(sel, g, langFrame + (alt ? 1 : 0), 34, 24);
            sel->PaintAndUpdateCurrentAnimation(g, 3, 34, 24, 0, 0, 0);
            Pop();
        }
    }
    if (selection && sel && selected >= 0) {
        Push(left - 1 + (selected % perRow) * spacing, y + (selected / perRow) * 61 + 1);
        // With a team already marked and alt off, the selection uses animation 1 and the second
        // language frame; otherwise it uses animation 0 and the first.
        const bool first = marked != -1 && !alt;
        sel->PaintAndUpdateCurrentAnimation(g, first ? 1 : 0, 34, 24, 0, 0, 0);
        if (!noFrame)
            Frame(sel, g, langFrame + (first ? 1 : 0), 34, 24);
        Pop();
    }
    if (arrows) {
        const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
        ASprite* itf = m_pSlots[MENU_SPRITE_INTERFACE];
        Frame(itf, g, 37, 0, 235);
        Frame(itf, g, 37, W, 235, 1);
        if (ASprite* bg = m_pSlots[MENU_SPRITE_MENUBG]) {
            bg->PaintAndUpdateCurrentAnimation(g, 2, left - 55, y + 85, 0, 0, 0);
            bg->PaintAndUpdateCurrentAnimation(g, 3, 2 * centreX - left + 60, y + 85, 0, 0, 0);
        }
        ++m_nPageTick;
    }
    if (title) {
        const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
        ASprite* itf = m_pSlots[MENU_SPRITE_INTERFACE];
        const int fw = (itf && itf->GetFrameCount() > 19) ? itf->GetFrameWidth(19) : 0;
        Frame(itf, g, 19, W / 2 - fw / 2 - 258, y - 64);
        if (CFont* f = m_pGame ? m_pGame->GetFont(5) : nullptr) {
            f->SetFontColor(0);
            f->DrawString(g, grid ? grid->GetRowId() : rowTitle + 1343, W / 2, y - (lang == 5 ? 34 : 37), 3);
        }
    }
}

int CMenuFactory::UpdateTouchFlagPage(stTouchPoint& p, int&, int& selected, unsigned count)
{
    // The point is relative to the page's corner, and the area covers three rows of eight cells,
    // 84 by 52 each. A touch at (180, 60) gives 2 + 8 = cell 10.
    if (p.x < 0 || p.y < 0 || p.x > 672 || p.y > 156)
        return 0;
    const int cell = p.x / 84 + 8 * (p.y / 52);
    if ((unsigned)cell >= count)
        return 0;
    // The first touch on a flag only moves the selection and returns 0; touching the selected flag
    // again returns 5.
    if (cell == selected)
        return 5;
    selected = cell;
    return 0;
}

int CMenuFactory::UpdateTouchFlagPage(stTouchPoint& p, int& area, int& selected)
{
    // An area outside the table gets count 0, so no touch can hit a cell.
    const unsigned count = (area >= 0 && area < 16) ? kFlagIndexGroups[area].count : 0;
    return UpdateTouchFlagPage(p, area, selected, count);
}

int CMenuFactory::UpdateTouchFlagPageGroup(stTouchPoint& p, int&, int& selected, int perRow)
{
    if (perRow <= 0)
        return 0;
    int gap, spacing;
    FlagRowSpacing(perRow, gap, spacing);
    // A very large perRow can bring the step down to 0, which would break the division below.
    if (spacing <= 0)
        return 0;
    if (p.x < 0 || p.y < 0 || p.x > perRow * spacing || p.y > 183)
        return 0;
    const int cell = p.x / spacing + perRow * (p.y / 61);
    const CTeamMatrix* grid = CTeamMatrix::GetInstance();
    const int n = grid ? (int)grid->GetColCount() : (m_nGroupColumns > 0 ? m_nGroupColumns : perRow);
    // Unlike UpdateTouchFlagPage, one touch both selects the flag and returns 5.
    if (cell < n) {
        selected = cell;
        return 5;
    }
    return 0;
}
