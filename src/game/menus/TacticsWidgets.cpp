/*
 * Paints a team's formation on a small pitch and loads formations into that team. A painter stores
 * its board rectangle with convCourtpos, then asks MarkerPoint for the place of each field slot,
 * which maps the player's grid cell through convFormationPos and shifts it by the team's tactics.
 * PaintPlayer and DrawNumber then draw the marker and the number there. The rectangle and the last
 * mapped point sit in one shared record, so a result must be read before the next mapping. Without
 * a control team both painters return at once.
 */
#include "src/game/menus/TacticsWidgets.h"

#include <cstdio>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"

namespace {

enum { kBoardFrame = 14, kStrategyBoardFrame = 22, kMarkerFrame = 15, kArrowAnim = 5, kMentalityFrame = 28 };
// Input ranges of convFormationPos: 528 units from top to bottom, and 336 units from the centre
// line to either side.
enum { kAlongRange = 528, kAcrossHalf = 336 };

CTeamManager* TeamManagerOf(CMenuFactory* f)
{
    CGame* game = f ? f->GetGame() : nullptr;
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

// A red card or a second yellow counts as sent off. An index outside the squad, or no team,
// answers false.
bool SquadSentOff(const CTeam* t, int squad)
{
    if (!t || squad < 0 || squad >= CTeam::kSquadSize)
        return false;
    return t->m_CardInfo[squad].m_bRedCard != 0 || t->m_CardInfo[squad].m_iYellowCards > 1;
}

}  // namespace

FormationBoardMapping& GetFormationBoardMapping()
{
    static FormationBoardMapping s_mapping;
    return s_mapping;
}

// Top and bottom edges get the same width here, so the mapping does not narrow towards either end.
void convCourtpos(int x, int y, int w, int h)
{
    FormationBoardMapping& m = GetFormationBoardMapping();
    m.rectX = x;
    m.rectY = y;
    m.rectW = w;
    m.rectH = h;
    m.topX = x;
    m.topY = y;
    m.topW = w;
    m.bottomX = x;
    m.bottomY = y + h;
    m.bottomW = w;
}

void convFormationPos(int, int along, int across)
{
    FormationBoardMapping& m = GetFormationBoardMapping();
    const int h = m.bottomY - m.topY;
    if (h == 0) {
        // No board stored yet: nothing to map onto.
        m.resultX = m.rectX;
        m.resultY = m.topY;
        return;
    }
    // The depth is scaled first, then the board width at that depth is interpolated between the
    // two edges. With a 235 x 346 board, along = 264 gives d = 173 and wd = 235; across = 336 then
    // adds 117 to the centre at rectX + 117.
    const int d = (h * along) / kAlongRange;
    const int wd = (m.topW * (h - d) + m.bottomW * d) / h;
    m.resultX = m.rectX + (m.rectW >> 1) + (((across * wd) / kAcrossHalf) >> 1);
    m.resultY = m.topY + d;
}

CFormationPreview::CFormationPreview(CMenuFactory* factory) : m_pMenuFactory(factory)
{
    // The sprite may be absent; the board width then stays 0 until a painter sets it.
    if (ASprite* s = Sprite()) {
        s->SetCurrentAnimation(0, 5, true);
        s->SetCurrentAnimation(4, 2, true);
        m_nBoardW = s->GetModuleWidth(27);
    }
    m_nFrameCounter = 0;
}

ASprite* CFormationPreview::Sprite() const
{
    return m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
}

void CFormationPreview::SelectFormation(int formation)
{
    // The team is looked up once and kept, so later calls load into the same team until
    // SetControlTeam replaces it. Flows 51, 52 and 53 take side 0 and the others take the
    // controlled side.
    if (!m_pControlTeam) {
        CTeamManager* tm = TeamManagerOf(m_pMenuFactory);
        const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
        const int side = (flow == 51 || flow == 52 || flow == 53) ? 0 : CTRL_TEAM_GAMEPLAY();
        m_pControlTeam = tm ? tm->GetTeam(side) : nullptr;
    }
    // Only the 24 formations of the formation file exist.
    if (m_pControlTeam && formation >= 0 && formation < 24)
        m_pControlTeam->LoadFormationInfo(formation);
}

// Needs convCourtpos and m_nBoardW to be set for the current board first, since the centre line
// below is worked out from both. X and Y are left untouched when it returns false.
bool CFormationPreview::MarkerPoint(int slot, bool basePositions, int y, int dx, int dy, bool paintFormation, int& X,
                                    int& Y)
{
    CTeam* t = m_pControlTeam;
    CPlayer* p = t ? t->GetPlayer(slot) : nullptr;
    if (!p)
        return false;
    int column = p->m_nBaseCol, row = p->m_nBaseRow;
    // Base positions show the plain formation. Otherwise sent-off players are left out and the
    // player's own offset is added to his cell.
    if (!basePositions) {
        if (SquadSentOff(t, t->m_LineUp[slot].member))
            return false;
        column += p->m_formationOffset[0];
        row += p->m_formationOffset[1];
    }
    // Columns run up the board and are taken in pairs: column 16 gives 0 (top), columns 0 and 1
    // both give 256, and column -16 gives 512. Row 0 lies on the centre line.
    const int a = 512 - 32 * ((column + 16) / 2);
    const int b = 32 * row;
    convFormationPos(0, a, b);
    const FormationBoardMapping& m = GetFormationBoardMapping();
    X = m.resultX + dx;
    Y = m.resultY + dy;
    // Keeps the marker at least 8 pixels below the board's y. The tactic shifts come afterwards
    // and can still lift it by up to 6.
    if (Y <= y + 7)
        Y = y + 8;
    const int line = p->m_nFormationLine;
    const int cx = m.rectX + m_nBoardW / 2;
    switch (t->GetTeamTactic(11)) {
    case 0:
        if (line == 3)
            Y += 6;
        else if (line == 2)
            Y += 3;
        break;
    case 2:
        if (line == 3)
            Y -= 6;
        else if (line == 2)
            Y += paintFormation ? 3 : -3;
        break;
    default:
        break;
    }
    // Setting 0 draws markers 2 pixels towards the centre line and setting 2 moves them 2 pixels
    // outwards. Markers within 10 pixels of the centre stay put, so central players do not drift
    // to a side.
    switch (t->GetTeamTactic(13)) {
    case 0:
        if (X > cx + 10)
            X -= 2;
        else if (X < cx - 10)
            X += 2;
        break;
    case 2:
        if (X > cx + 10)
            X += 2;
        else if (X < cx - 10)
            X -= 2;
        break;
    default:
        break;
    }
    switch (t->GetTeamTactic(12)) {
    case 0:
        if (line == 1)
            Y += 2;
        break;
    case 2:
        if (line == 1)
            Y -= 4;
        break;
    default:
        break;
    }
    return true;
}

void CFormationPreview::DrawNumber(CGraphics* g, int slot, int x, int y, _PlayerDataBase (*roster)[30])
{
    CGame* game = m_pMenuFactory ? m_pMenuFactory->GetGame() : nullptr;
    CFont* f = game ? game->GetFont(2) : nullptr;
    if (!f || !m_pMenuFactory)
        return;
    int squad = m_pMenuFactory->m_nLineUp[slot];
    // The roster has 30 entries, so a line-up value outside 0-29 is replaced by the slot before it
    // is used as an index.
    if (squad < 0 || squad >= 30)
        squad = slot;
    // Without a roster the number is the squad index plus one, so index 6 shows 7.
    const int n = roster ? (*roster)[squad].data[_PlayerDataBase::kShirtNumber] : squad + 1;
    char text[12];
    std::snprintf(text, sizeof text, "%d", n);
    f->SetFontColor(0);
    f->DrawString(g, text, x, y, 1);
}

void CFormationPreview::PaintFormation(CGraphics* g, int x, int y, int highlight, bool basePositions,
                                       int attackDegree, int showArrow, int, _PlayerDataBase (*roster)[30])
{
    if (!m_pControlTeam)
        return;
    // The size must be set before the loop, because MarkerPoint reads m_nBoardW.
    m_nBoardW = kPaintFormationW;
    m_nBoardH = kPaintFormationH;
    ASprite* s = Sprite();
    if (g && s && s->GetFrameCount() > kBoardFrame)
        s->PaintFrame(g, kBoardFrame, x, y, 0, 0, 0);
    convCourtpos(x - 12, y - 36, kPaintFormationW, kPaintFormationH);
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        int X = 0, Y = 0;
        if (!MarkerPoint(i, basePositions, y, 8, -17, true, X, Y))
            continue;
        // Slot 0 is drawn 10 pixels lower than its mapped place on this board.
        if (i == 0)
            Y += 10;
        CPlayer* p = m_pControlTeam->GetPlayer(i);
        if (g) {
            PaintPlayer(g, X, Y, p ? p->m_nFormationLine : 0, i == highlight, basePositions);
            DrawNumber(g, i, X + 22, Y + 15, roster);
        }
    }
    // Advances once per call, even without a graphics object, and drives the arrow animation of
    // both painters.
    ++m_nFrameCounter;
    // The arrow climbs by half of attackDegree: a value of 40 puts it 20 pixels higher.
    if (g && s && showArrow && m_pControlTeam->GetTeamTactic(18) == 0)
        PaintArrow(g, s, x + 85, y + 200 - attackDegree / 2);
}

void CFormationPreview::Paint(CGraphics* g, int x, int y, int highlight, bool basePositions, int attackDegree,
                              int showArrow, int showMentality, _PlayerDataBase (*roster)[30])
{
    if (!m_pControlTeam)
        return;
    ASprite* s = Sprite();
    const bool hasBoard = s && s->GetFrameCount() > kStrategyBoardFrame;
    if (basePositions) {
        m_nBoardW = kPaintBaseW;
        m_nBoardH = kPaintBaseH;
        if (g && hasBoard)
            s->PaintFrame(g, kStrategyBoardFrame, x, y, 0, 0, 0);
        const int mentality = m_pControlTeam->GetTeamMentality();
        // Mentality 0-4 picks frames 28-32, and each step sits 20 pixels higher. Mentality 2 with
        // attackDegree 0 is drawn at y + 108.
        if (g && s && showMentality && mentality >= 0 && mentality <= 4 &&
            s->GetFrameCount() > kMentalityFrame + mentality)
            s->PaintFrame(g, kMentalityFrame + mentality, x + 55, y + 148 - 20 * mentality - attackDegree / 2, 0, 0,
                          0);
    } else {
        // Here the board takes its size from the sprite frame; if that frame is not available, the
        // size from the previous call stays in use.
        if (hasBoard) {
            m_nBoardW = s->GetFrameWidth(kStrategyBoardFrame);
            m_nBoardH = s->GetFrameHeight(kStrategyBoardFrame);
        }
        if (g && hasBoard)
            s->PaintFrame(g, kStrategyBoardFrame, x, y, 0, 0, 0);
    }
    convCourtpos(x - 23, y - 26, m_nBoardW - 16, m_nBoardH);
    // The keeper too: the strategy tabs draw the whole board above the bar.
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        int X = 0, Y = 0;
        if (!MarkerPoint(i, basePositions, y, 5, 3, false, X, Y))
            continue;
        CPlayer* p = m_pControlTeam->GetPlayer(i);
        if (g) {
            // The marker and number offsets differ by 22 and 15, the same spacing as in
            // PaintFormation.
            PaintPlayer(g, X - 12, Y - 10, p ? p->m_nFormationLine : 0, i == highlight, basePositions);
            DrawNumber(g, i, X + 10, Y + 5, roster);
        }
    }
    ++m_nFrameCounter;
    if (g && s && showArrow && m_pControlTeam->GetTeamTactic(18) == 0)
        PaintArrow(g, s, x + 125, y + 296 - attackDegree / 2);
}

void CFormationPreview::PaintArrow(CGraphics* g, ASprite* s, int x, int y)
{
    // The attack arrow: frame (counter / 4) mod 4 of the arrow animation.
    const int k = (m_nFrameCounter / 4) % 4;
    // The frame changes every 4 paints and repeats after 16. A step beyond the animation's own
    // frames draws nothing.
    if (k < s->GetAFrames(kArrowAnim))
        s->PaintAFrame(g, kArrowAnim, k, x, y, 0, 0, 0);
}

void CFormationPreview::PaintPlayer(CGraphics* g, int x, int y, int line, bool highlighted, bool basePositions)
{
    ASprite* s = Sprite();
    // The player's line selects the marker frame, counted from 15; a frame the sprite does not
    // have is skipped below.
    const int frame = kMarkerFrame + line;
    if (!g || !s || frame < 0 || frame >= s->GetFrameCount())
        return;
    if (basePositions) {
        s->PaintFrame(g, frame, x, y, 0, 0, 0);
        return;
    }
    // Outside base positions the highlighted player gets no marker here, while the painters still
    // draw his number.
    if (highlighted)
        return;
    const int menu = m_pMenuFactory ? m_pMenuFactory->GetCurrentMenuId() : 0;
    // These menus draw the marker exactly at the given point; the others shift it by 2 pixels
    // right and down.
    if (menu == 7 || menu == 8 || menu == 70 || menu == 71 || menu == 105)
        s->PaintFrame(g, frame, x, y, 0, 0, 0);
    else
        s->PaintFrame(g, frame, x + 2, y + 2, 0, 0, 0);
}
