/*
 * Draws the squad list with the player card beside it, and gives the match screens shared helpers
 * for finding the controlled team and loading its roster. LoadRoster fills both the player records
 * and the factory's line-up; list positions are then turned into records through that line-up, so
 * it has to run before drawing. A screen moves the cursor row and rebuilds the ability chart with
 * InitPlayerHexagon, while UpdatePanels advances the toggle and slide counts. DrawBrowsing uses
 * that state to draw the list and either the card or the formation board.
 */
#include "src/game/menus/match/SquadView.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/Menu.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

namespace MatchScreens {

CTeamManager* Teams(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

CTeam* ControlledTeam(CGame* game)
{
    CTeamManager* tm = Teams(game);
    if (!tm)
        return nullptr;
    // The session decides the side in a two-phone game, the gameplay control setting otherwise; a
    // value other than 1 means side 0.
    const int side = CMenu::m_pMPManager ? CMenu::GetTeamIDInCurrentState() : CTRL_TEAM_GAMEPLAY();
    return tm->GetTeam(side == 1 ? 1 : 0);
}

bool IsTeamLeader()
{
    CMultiPlayerManager3* mp = CMenu::m_pMPManager;
    // Outside a session, and in network mode 3, there is no shared lead to ask about, so the
    // answer is yes.
    if (!mp || CMultiPlayerManager3::m_iNetworkMode == 3)
        return true;
    // The leader is numbered 0 for the host and 1 for the other phone, so the phone compares it
    // with its own role.
    return mp->GetTeamLeader(CMenu::GetTeamIDInCurrentState()) == (mp->m_bIsParent ? 0 : 1);
}

bool SquadSentOff(const CTeam* team, int squad)
{
    if (!team || squad < 0 || squad >= CTeam::kSquadSize)
        return false;
    const _CardInfo& c = team->m_CardInfo[squad];
    // A red card, a second yellow or the team's own flag each suffices. An index outside the squad
    // has already been answered with no.
    return c.m_bRedCard != 0 || c.m_iYellowCards > 1 || team->m_bSentOff[squad] != 0;
}

bool InCompetition()
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament();
}

bool IsZirAzerez()
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament() && t->GetCurTourType() == 19;
}

bool InMatchState(CGame* game) { return game && game->GetCurrenGameState() == 3; }

void LoadSettingsBackground(CMenuFactory* f)
{
    // Loaded when the slot is empty, so repeated calls do not load it twice. The pointer is
    // released from its owner here because the factory's slot takes it.
    if (f && !f->GetMenuSprite(MENU_SPRITE_SETTINGS2))
        f->SetMenuSprite(std::make_unique<ASprite>("menu_2011\\MenuBG_Settings2", SCALE_LEVEL_X, 1, false).release(),
                         MENU_SPRITE_SETTINGS2);
}

int LoadRoster(CGame* game, CMenuFactory* f, CTeam* team, int teamId, bool inMatch, _PlayerDataBase* roster)
{
    if (!f || !roster)
        return 0;
    _TeamDataBase record;
    // A negative team id skips the load, and the player count is still read from the record, so
    // its bytes must be defined.
    std::memset(&record, 0, sizeof record);
    if (teamId >= 0)
        CTeam::LoadTeamInfo(teamId, &record);
    int n = record.PlayerCount();
    // During a match the live squad size replaces the count from the data.
    if (inMatch && team)
        n = team->GetSquadSize();
    // A squad size from the data is held to the 30 places of a squad.
    n = n < 0 ? 0 : n > 30 ? 30 : n;
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const int side = team ? (team->m_iTeamIndex == 1 ? 1 : 0) : 0;
    // Roster and line-up places from n upwards are not written and keep what they held.
    for (int k = 0; k < n; ++k) {
        int slot = k;
        if (inMatch && team) {
            // In a match the records come from the live squad in squad order, while the line-up
            // says which of them stands at list position k.
            slot = team->m_LineUp[k].squadRecord;
            std::memcpy(&roster[k], &team->m_SquadPlayers[k], sizeof roster[k]);
        } else {
            if (device)
                slot = device->GetMatchInfo()->m_LineUp[side][k].m_nSlot;
            // Ids from kTeamCount up have 30 consecutive records each, so place 4 of team t is t *
            // 30 + 4; lower ids go through the member lookup.
            const int member = teamId >= CMenuFactory::kTeamCount ? teamId * 30 + k : CTeam::GetTeamMemberIndex(teamId, k);
            CTeam::LoadPlayerDataBase(member, &roster[k], teamId);
        }
        // A squad slot outside the squad stands for the identity place.
        f->m_nLineUp[k] = (slot >= 0 && slot < 30) ? slot : k;
    }
    return n;
}

}  // namespace MatchScreens

namespace {

enum : unsigned { kBorder = 0xFF533D85 };
enum { kFrameCursorRow = 48, kFrameRow = 49, kFrameInjured = 60, kFrameYellow = 59, kFrameRed = 58,
       kFrameToggle = 5, kFrameToggling = 6, kFrameChart = 19, kFramePageOn = 20, kFramePageOff = 21 };
// Indexed by condition 0 to 4, with the frame numbers running downwards: 0 gives 27 and 4 gives
// 23.
const int kConditionFrame[5] = {27, 26, 25, 24, 23};
const int kLeanText[5] = {1320, 1530, 1531, 1532, 1533};

// Gives null for a missing menu or a font index outside 0 to 6; the drawing methods test for it.
CFont* FontOf(CMenu* m, int i) { return (m && i >= 0 && i < 7) ? m->m_pFonts[i] : nullptr; }

std::string NameOf(const _PlayerDataBase& p)
{
    // The length is bounded by the field, since a name that fills it completely may have no
    // terminator.
    return std::string(p.Name(), strnlen(p.Name(), DataBaseLayout::kNameLength));
}

}  // namespace

int SquadView::VisibleRows(CGame* game)
{
    const int mode = game ? (int)game->GetCurrentDisplayMode() : 0;
    return (mode == 1 || mode == 3) ? 9 : 11;
}

// Turns a list position into a squad place that stays within 0 to 29 for whatever input. If the
// line-up holds 17 at position 3 the result is 17; if it holds 42 the position itself, 3, is used.
// A position outside the squad gives 0.
int SquadView::SquadAt(const CMenuFactory* f, int p)
{
    if (p < 0 || p >= 30)
        return 0;
    const int s = f ? f->m_nLineUp[p] : p;
    return (s >= 0 && s < 30) ? s : p;
}

const _PlayerDataBase& SquadView::Record(const CMenuFactory* f, int p) const { return roster[SquadAt(f, p)]; }

// Advances both animations by one update. A count set to 10 ends on the tenth call, and the return
// value tells the screen of a finished slide: 1 or 0 for its direction, -1 otherwise.
int SquadView::UpdatePanels()
{
    if (!toggleDone && --toggleCount <= 0) {
        toggleDone = 1;
        // The swap happens at the end of the toggle, and closing the board brings the card back on
        // its first page.
        board = !board;
        if (!board)
            cardPage = 0;
    }
    if (!slideDone && --slideCount <= 0) {
        slideDone = 1;
        return slideDir ? 1 : 0;
    }
    return -1;
}

void SquadView::InitPlayerHexagon(CGame* game, const CMenuFactory* f)
{
    // A cursor above the list stands for row 10; DrawPlayerInfo follows the same rule, so chart
    // and card show the same player.
    const int row = cursorRow < 0 ? 10 : cursorRow;
    const _PlayerDataBase& p = Record(f, listTop + row);
    // Ability numbers counted from 1, in the order of the chart's corners: the first corner reads
    // the sixth ability byte.
    static const int kOrder[8] = {6, 1, 5, 4, 3, 2, 8, 7};
    int values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = p.data[_PlayerDataBase::kAbilities + kOrder[i] - 1];
    octagon.Init(values, game && game->GetLanguageIndex() == 5 ? 2.7f : 2.5f);
}

void SquadView::DrawPlayerList(CGraphics* g, CMenu* menu, CMenuFactory* f, Status& st, int x, int y)
{
    CFont* font = FontOf(menu, 2);
    for (int i = 0; i < kRows; ++i) {
        const int pos = listTop + i;
        // Stops at the shorter of the list's size and the 30 squad places, leaving the remaining
        // rows blank.
        if (pos >= squadSize || pos >= 30)
            break;
        const int b = y + 7 + kRowStep * i;
        const bool cursor = i == cursorRow;
        // The mark is compared by squad place, not by row, so it follows the player when the list
        // scrolls or the line-up changes.
        const bool markedRow = !takerScreen && markedSquad >= 0 && SquadAt(f, pos) == markedSquad;
        ASprite* s = f ? f->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
        g->m_color = 0xFFFFFFFF;
        if (cursor && marked && s && !takerScreen)
            s->PaintAndUpdateCurrentAnimation(g, 1, x - 10, y - 5 + kRowStep * i, 0, 0, 0);
        else
            FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, (cursor || markedRow) ? kFrameCursorRow : kFrameRow, x - 10,
                             y - 5 + kRowStep * i);
        if (!font)
            continue;
        const int colour = (cursor || markedRow) ? 0 : 5;
        const _PlayerDataBase& p = Record(f, pos);
        char text[48];
        std::snprintf(text, sizeof text, "%d", p.data[_PlayerDataBase::kShirtNumber]);
        font->SetFontColor(colour);
        font->DrawString(g, text, 70, b - 1, 17);
        // The first eleven are labelled by their formation slot, the others by the positions in
        // their own record.
        const int flags = pos < 11 ? slotFlags[pos] : DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
        const int posText = CTeamManager::GetPosTextIndex(flags, 1);
        if (posText >= 0)
            font->DrawString(g, posText, x + 72, b - 1, 17);
        std::snprintf(text, sizeof text, "%s", NameOf(p).c_str());
        // Only a name wider than 95 pixels scrolls on the cursor row.
        font->UpdateStringSizeEN(text, false);
        const bool scrolls = cursor && font->GetMeasuredWidth() > 95;
        // The clip keeps a long or scrolling name out of the neighbouring columns.
        g->SetClip(x + 123, b - 3, 126, 59);
        font->DrawString(g, text, x + 123 - (scrolls ? nameScroll : 0), b, 20);
        g->ResetClip();
        int condition = st.Condition(pos);
        // Codes 5 and 6 extend the condition range for cards, and red wins over yellow. An injury
        // is tested first below and hides either.
        if (st.Reded(pos))
            condition = 6;
        else if (st.Yellowed(pos))
            condition = 5;
        g->m_color = 0xFFFFFFFF;
        if (st.Injured(pos))
            FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, kFrameInjured, x + 285, b + 2);
        else if (condition >= 0 && condition <= 4)
            FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, takerScreen ? 25 : kConditionFrame[condition], x + 280, b - 3);
        else if (condition == 5)
            FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, kFrameYellow, x + 285, b - 3);
        else if (condition == 6)
            FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, kFrameRed, x + 285, b - 3);
        int stamina = st.Stamina(pos);
        // The figure shown is kept within 1 to 100, so a stamina of 0 appears as 1.
        stamina = stamina < 1 ? 1 : stamina > 100 ? 100 : stamina;
        std::snprintf(text, sizeof text, "%d", stamina);
        font->SetFontColor((cursor && !marked) ? 0 : 5);
        font->DrawString(g, text, x + 369, b, 24);
        font->DrawString(g, (char*)"%", x + 391, b, 20);
    }
    // Marks above and below the list while more rows lie beyond it.
    g->m_color = 0xFFFFFFFF;
    if (listTop > 0)
        g->FillTriangle(x + 150, y - 30, x + 140, y - 20, x + 160, y - 20);
    if (listTop + kRows < squadSize)
        g->FillTriangle(x + 150, y + kRowStep * kRows + 12, x + 140, y + kRowStep * kRows + 2, x + 160,
                        y + kRowStep * kRows + 2);
    // The name of the cursor row scrolls when wider than its room.
    ++nameScroll;
    // One pixel is added per draw. After 100 the offset jumps to -100, which places the name 100
    // pixels to the right so that it runs in again.
    if (nameScroll > 100)
        nameScroll = -100;
}

void SquadView::DrawPlayerAbility(CGraphics* g, CMenu* menu, int value, int label, int x, int y, int width)
{
    CFont* font = FontOf(menu, 2);
    if (!font)
        return;
    // A negative label draws the number alone, as the comparison column needs.
    if (label >= 0) {
        font->SetFontColor(0);
        font->DrawString(g, label, x, y, 20);
    }
    unsigned colour = 0xFFFFFFFF;
    // The tests run from the highest band down, so 95 gets the first colour, 94 the second and 80
    // the third; below 70 the number stays white.
    if (value > 94)
        colour = 0xFFB10000;
    else if (value >= 90)
        colour = 0xFFEB3434;
    else if (value >= 80)
        colour = 0xFFE76B11;
    else if (value >= 70)
        colour = 0xFF00A000;
    g->m_color = colour;
    // Two digits are drawn separately, so the value must fit in 0 to 99: 7 appears as 07 and 100
    // as 99.
    const int v = value < 0 ? 0 : value > 99 ? 99 : value;
    font->DrawNumber(g, v / 10, x + width - 15, y, 17);
    font->DrawNumber(g, v % 10, x + width, y, 17);
    g->m_color = 0xFFFFFFFF;
}

void SquadView::DrawPlayerInfo(CGraphics* g, CMenu* menu, CMenuFactory* f, int comparePos)
{
    const int row = cursorRow < 0 ? 10 : cursorRow;
    const _PlayerDataBase& p = Record(f, listTop + row);
    CFont* font = FontOf(menu, 2);
    if (!font)
        return;
    if (cardPage == 0) {
        std::string positions;
        const int flags = DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
        for (int bit = 0; bit < 16; ++bit) {
            // Each position bit is looked up on its own, since one lookup yields one text; results
            // outside 3 to 21 are left out.
            const int t = (flags & (1 << bit)) ? CTeamManager::GetPosTextIndex(1 << bit, 1) : -1;
            if (t >= 3 && t <= 21) {
                if (!positions.empty())
                    positions += " ";
                positions += StringInGame::GetText(t);
            }
        }
        const int foot = p.data[_PlayerDataBase::kCallerByte];
        // The remainder keeps the index inside the five texts.
        const int lean = p.data[_PlayerDataBase::kLook2] % 5;
        std::string values[8];
        values[0] = NameOf(p);
        values[1] = StringInGame::GetText(2504 + p.data[_PlayerDataBase::kNation]);
        values[2] = std::to_string((int)p.data[_PlayerDataBase::kAge]);
        values[3] = positions;
        values[4] = std::to_string((int)p.data[_PlayerDataBase::kHeight]) + StringInGame::GetText(249);
        values[5] = std::to_string((int)p.data[_PlayerDataBase::kWeight]) + StringInGame::GetText(250);
        values[6] = StringInGame::GetText(foot == 0 ? 1537 : foot == 1 ? 1536 : 2126);
        values[7] = StringInGame::GetText(kLeanText[lean]);
        // Labels are consecutive texts from 1567, so the order of the values above must match
        // them.
        for (int i = 0; i < 8; ++i) {
            const int ry = 75 + 23 * i;
            font->SetFontColor(5);
            font->DrawString(g, 1567 + i, 512, ry, 20);
            char value[96];
            // The copy is cut to 95 characters, which bounds a long list of positions.
            std::snprintf(value, sizeof value, "%s", values[i].c_str());
            font->SetFontColor(0);
            font->DrawString(g, value, 807, ry, 24);
            g->m_color = kBorder;
            g->DrawLine(515, ry + 17, 807, ry + 17);
        }
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, kFrameChart, 530, 250);
        // Paints what InitPlayerHexagon last stored; a cursor move without that call would leave
        // the previous player's chart here.
        octagon.Paint2D(g, font, 612, 343, (int)0x80FF0000);
        return;
    }
    int abilities[22] = {}, extras[9] = {};
    CTeam::CalculatePlayerAllAbility(&p, &abilities, &extras);
    int compare[22] = {}, compareExtras[9] = {};
    if (comparePos >= 0)
        CTeam::CalculatePlayerAllAbility(&Record(f, comparePos), &compare, &compareExtras);
    // Page 1 shows abilities 0 to 13 and page 2 shows 14 to 21, each starting again at the top:
    // ability 14 is drawn at y 75.
    const int first = cardPage == 1 ? 0 : 14, last = cardPage == 1 ? 14 : 22;
    for (int k = first; k < last; ++k) {
        const int ry = 75 + 23 * (k - first);
        DrawPlayerAbility(g, menu, abilities[k], 1429 + k, 512, ry, 285);
        if (comparePos >= 0)
            DrawPlayerAbility(g, menu, compare[k], -1, 472, ry, 0);
        g->m_color = kBorder;
        g->DrawLine(515, ry + 20, 807, ry + 20);
    }
    if (cardPage == 2) {
        font->SetFontColor(5);
        int line = 0;
        for (int k = 0; k < 9; ++k)
            if (extras[k] == 1)
                font->DrawString(g, 219 + k, 514, 283 + 22 * line++, 20);
    }
    g->m_color = 0xFFFFFFFF;
}

void SquadView::DrawBrowsing(CGraphics* g, CMenu* menu, CMenuFactory* f, Status& st, int comparePos,
                             void (*paintBoard)(CMenu*, CGraphics*))
{
    g->m_color = kBorder;
    g->DrawRect(40, 55, 426, 375);
    g->DrawRect(495, 55, 330, 375);
    g->m_color = 0xFFFFFFFF;
    DrawPlayerList(g, menu, f, st, kListX, kListY);
    if (CFont* f3 = FontOf(menu, 3)) {
        f3->SetFontColor(0);
        f3->DrawString(g, board ? 112 : 83, 406, 65, 24);
    }
    FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, toggleDone ? kFrameToggle : kFrameToggling, 416, 60);
    // While the board is shown it takes the card's place, and the page dots are not drawn either.
    if (board) {
        if (paintBoard)
            paintBoard(menu, g);
        return;
    }
    for (int k = 0; k < 3; ++k)
        FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, k == cardPage ? kFramePageOn : kFramePageOff, 642 + 10 * k, 55);
    // The count falls by one per update, so the window moves 50 pixels each time: with direction 1
    // its left edge is 597 at count 10 and 347 at 5, with direction 0 it is 497 and then 747.
    if (!slideDone) {
        // The card comes in behind a clip that opens with the slide.
        if (slideDir)
            g->SetClip(50 * slideCount + 97, 40, 229, 445);
        else
            g->SetClip(997 - 50 * slideCount, 40, 425, 445);
        DrawPlayerInfo(g, menu, f, comparePos);
        // Without this, whatever is drawn next would still be cut to the slide's window.
        g->ResetClip();
        return;
    }
    DrawPlayerInfo(g, menu, f, comparePos);
}
