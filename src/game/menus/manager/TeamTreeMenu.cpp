/*
 * Draws a knockout bracket whose layout is worked out once on entry. OnEnter picks the ruler that
 * runs the cup, copies its clubs and its tree of results, and builds m_pos, the slot positions of
 * each round, from the number of clubs alone. DrawItems chooses one of three layouts by that
 * number; all of them take the slot counts from m_pos, and the sixteen-club and single-row layouts
 * its positions too. A drag changes only m_nScroll, which the single-row layout subtracts from its
 * x coordinates. The cup sprite is placed in the menu factory on entry and given up in OnExit.
 */
#include "src/game/menus/manager/TeamTreeMenu.h"

#include <memory>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/system/Touchpad.h"

using namespace ManagerScreens;

namespace {

const int kScreenW = 854, kScreenH = 480;
const int kAsiaCup = 3, kAfricaCup = 5;

}  // namespace

// This table and the next are both indexed by m_nTrophy, so their entries must stay in step. Index
// 27, which OnEnter sets for the league cup of a career, gives text 71 here and sprite frame 24
// there.
const int CTeamTreeMenu::VA11_TOURNAMENT_NAME[kTrophies] = {47, 48, 49, 50, 51, 52, 53,   54,   55,   56,
                                                             57, 58, 59, 60, 61, 62, 63,   1409, 1703, 1702,
                                                             64, 65, 66, 67, 68, 69, 70,   71};
const int CTeamTreeMenu::VA11_TROPHY_FRAME[kTrophies] = {0,  1,  2,  3,  4,  5,  6, 7, 9, 8, 10, 11, 12, 13,
                                                          14, 15, 16, 0,  0,  0,  17, 18, 19, 20, 21, 22, 23, 24};
const int CTeamTreeMenu::kClip[4] = {10, 70, 835, 350};

CTeamTreeMenu::CTeamTreeMenu(CMenuFactory* factory)
    : CMenu(factory), m_nTitle(101), m_nTrophy(0), m_nScroll(0), m_nLastX(0), m_nMyTeam(0xFFFF)
{
    m_bShowBack = false;
}

void CTeamTreeMenu::OnEnter()
{
    CMenu::OnEnter();
    m_bShowNext = true;
    m_bShowBack = false;
    CTournament* t = CTournament::GetTournament();
    m_nTitle = t && t->IsLeague() ? 1829 : 2115;
    const int type = CurType();
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    CComposeMatchRuler* career = Career();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    // A type outside the tables falls back to 0, because m_nTrophy is used as an index when the
    // name and the trophy are drawn.
    m_nTrophy = type >= 0 && type < kTrophies ? type : 0;
    struct Source {
        int type, flow, component, title, trophy;
    };
    // Several cups run under one career type, so the type and the menu flow have to match
    // together. A matching row replaces the ruler, title and trophy chosen above; without one the
    // current tournament's values stay.
    static const Source kSources[] = {
        {kTypeMasterLeague, kFlowLeagueCup, CCalendar::MATCH_LEAGUE_CUP, 2115, 27},
        {kTypeMasterLeague, kFlowChampionCup, CCalendar::MATCH_CHAMPION_CUP, 2117, 1},
        {kTypeBecomeLegend, kFlowHeroLeagueCup, CCalendar::MATCH_LEAGUE_CUP, 2115, 27},
        {kTypeBecomeLegend, kFlowHeroChampionCup, CCalendar::MATCH_CHAMPION_CUP, 2117, 1},
        {kTypeBecomeLegend, kFlowHeroNationalCup, CCalendar::MATCH_NATIONAL_CUP, 2117, 0},
    };
    for (const Source& s : kSources)
        if (career && s.type == type && s.flow == flow) {
            ruler = career->GetTypeRuler((CCalendar::MATCH_TYPE)s.component);
            m_nTitle = s.title;
            m_nTrophy = s.trophy;
        }
    m_teams.clear();
    m_tree.clear();
    m_pos.clear();
    // 0xFFFF is kept when there is no ruler to ask. In a career the career's own club id takes
    // precedence over the ruler's.
    m_nMyTeam = ruler ? ruler->GetMyTeamId() : 0xFFFF;
    if (career)
        m_nMyTeam = career->GetMyTeamId();
    if (ruler) {
        m_teams = ruler->GetEliminationTeams();
        // The rounds arrive as a list and are copied into a vector, so that Through can index them
        // by round.
        const std::list<std::vector<uint16_t>> tree = ruler->GetEliminationTree();
        m_tree.assign(tree.begin(), tree.end());
    }
    // Each level holds the midpoints of the pairs below it. Eight clubs start at 74, 122 and so on
    // up to 410, then come 98, 194, 290, 386, then 146 and 338, and last 242. The final level is a
    // single slot, so eight clubs give four levels and sixteen give five. With no clubs m_pos
    // stays empty and DrawItems draws no bracket.
    if (!m_teams.empty()) {
        std::vector<int> first;
        for (size_t i = 0; i < m_teams.size(); ++i)
            first.push_back(74 + 48 * (int)i);
        m_pos.push_back(first);
        while (m_pos.back().size() > 1) {
            const std::vector<int>& prev = m_pos.back();
            std::vector<int> next;
            for (size_t j = 0; 2 * j + 1 < prev.size(); ++j)
                next.push_back((prev[2 * j] + prev[2 * j + 1]) / 2);
            if (next.empty())
                break;
            m_pos.push_back(next);
        }
    }
    if (m_pMenuFactory) {
        // The sprite is loaded only when its slot in the factory is empty. release() gives up the
        // local ownership, so from here on it is reached through the factory, and OnExit has the
        // factory release it.
        if (!m_pMenuFactory->GetMenuSprite(MENU_SPRITE_CUPS))
            m_pMenuFactory->SetMenuSprite(std::make_unique<ASprite>("Interface_Cups", 1.0f, 1, false).release(),
                                          MENU_SPRITE_CUPS);
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_CUPS, 0, 1, true);
    }
    m_nScroll = 0;
}

void CTeamTreeMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_CUPS);
}

bool CTeamTreeMenu::Through(int round, int slot) const
{
    // A round or slot that the tree does not hold counts as not gone through, so its line gets the
    // open colour. Within the tree, any entry other than 0 counts as through.
    return round >= 0 && round < (int)m_tree.size() && slot >= 0 && slot < (int)m_tree[round].size() &&
           m_tree[round][slot] != 0;
}

int CTeamTreeMenu::SlotPos(int round, int slot) const
{
    if (round < 0 || round >= (int)m_pos.size() || slot < 0 || slot >= (int)m_pos[round].size())
        return 0;
    return m_pos[round][slot];
}

void CTeamTreeMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // The eight-club layout ignores m_nScroll, so dragging is not followed there.
    if (!pad || m_teams.size() == 8)
        return;
    const stTouchPoint p = pad->GetPoint();
    // A new press only sets the reference point. Without this the bracket would jump by the
    // distance between the end of the last drag and the new touch.
    if (pad->IsNewPress()) {
        m_nLastX = p.x;
        return;
    }
    if (!pad->IsPressed())
        return;
    // Moving the finger left raises the scroll and so shifts the row left with it. At the limit
    // for 32 clubs, 1576, the last slot at 1.5 * 1562 = 2343 is drawn at x 767, still inside the
    // 854 pixel screen.
    m_nScroll += m_nLastX - p.x;
    m_nLastX = p.x;
    if (m_nScroll < 0)
        m_nScroll = 0;
    if (m_teams.size() == 16 && m_nScroll > kScrollMax16)
        m_nScroll = kScrollMax16;
    if (m_teams.size() == 32 && m_nScroll > kScrollMax32)
        m_nScroll = kScrollMax32;
}

void CTeamTreeMenu::GoNext()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(HubScreen(), 0);
}

void CTeamTreeMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, VA11_TOURNAMENT_NAME[m_nTrophy >= 0 && m_nTrophy < kTrophies ? m_nTrophy : 0],
                      kScreenW / 2, 55, 1);
    }
}

void CTeamTreeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitle); }

namespace {

// Only the low 24 bits are replaced, so the opacity already in m_color is kept. DrawItems sets
// opaque white before any line is drawn.
void SetRgb(CGraphics* g, int colour) { g->m_color = (g->m_color & 0xFF000000u) | ((unsigned)colour & 0xFFFFFFu); }

}  // namespace

// All lines are two pixels thick. The right end goes one pixel further, to x2 + 1, to reach both
// columns of a vertical line standing at x2.
void CTeamTreeMenu::DrawLeftHorizLine(CGraphics* g, int x1, int x2, int y, int colour)
{
    SetRgb(g, colour);
    g->DrawLine(x1, y, x2 + 1, y);
    g->DrawLine(x1, y + 1, x2 + 1, y + 1);
}

// Here the vertical line stands at the left end, x1, so the right end needs no extra pixel.
void CTeamTreeMenu::DrawRightHorizLine(CGraphics* g, int x1, int x2, int y, int colour)
{
    SetRgb(g, colour);
    g->DrawLine(x1, y, x2, y);
    g->DrawLine(x1, y + 1, x2, y + 1);
}

void CTeamTreeMenu::DrawLeftVertLine(CGraphics* g, int x, int y1, int y2, int colour)
{
    SetRgb(g, colour);
    g->DrawLine(x, y1, x, y2);
    g->DrawLine(x + 1, y1, x + 1, y2);
}

void CTeamTreeMenu::DrawRightVertLine(CGraphics* g, int x, int y1, int y2, int colour)
{
    DrawLeftVertLine(g, x, y1, y2, colour);
}

void CTeamTreeMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->SetClip(kClip[0], kClip[1], kClip[2], kClip[3]);
    g->m_color = 0xFFFFFFFF;
    if (m_teams.size() == 8)
        DrawEight(g);
    else if (m_teams.size() == 16)
        DrawSixteen(g);
    else if (!m_teams.empty())
        DrawRow(g);
    g->ResetClip();
    g->m_color = 0xFFFFFFFF;
}

void CTeamTreeMenu::DrawTrophy(CGraphics* g, int x, int y)
{
    const int frame = VA11_TROPHY_FRAME[m_nTrophy >= 0 && m_nTrophy < kTrophies ? m_nTrophy : 0];
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_CUPS, g, frame, x, y);
}

void CTeamTreeMenu::DrawEight(CGraphics* g)
{
    const int rounds = (int)m_pos.size() - 1;  // rounds with two slots or more
    int y0 = 172;
    for (int r = 0; r < rounds; ++r) {
        // h is the distance between two slots on one side and doubles each round: 67, 134, 268. y0
        // moves down by half of it, 172, 206, 273, so the first slot of a round lies midway
        // between the two it comes from (172 and 239).
        const int h = 67 << r, l = 211 + 35 * r;
        const int slots = (int)m_pos[r].size(), half = slots / 2;
        for (int k = 0; k < slots; ++k) {
            const int c = (int)Colour(r, k);
            const bool left = k < half;
            const int y = y0 + (left ? k : k - half) * h;
            if (left)
                DrawLeftHorizLine(g, l, l + 35, y, c);
            else
                DrawRightHorizLine(g, 826 - l, 862 - l, y, c);
            // The last two lines, one from each side, point at the trophy in the middle and are
            // not joined to each other.
            if (r == rounds - 1)
                continue;
            const int x = left ? l + 35 : 826 - l;
            // Each slot draws its own half of the vertical join, the even one downwards and the
            // odd one upwards, so that the halves can differ in colour. For the first pair on the
            // left these are y 172 to 206 and 208 to 241.
            if (k % 2 == 0 && left)
                DrawLeftVertLine(g, x, y, y + (h + 1) / 2, c);
            else if (k % 2 == 0)
                DrawRightVertLine(g, x, y, y + (h + 1) / 2, c);
            else if (left)
                DrawLeftVertLine(g, x, y - h / 2 + 2, y + 2, c);
            else
                DrawRightVertLine(g, x, y - h / 2 + 2, y, c);
        }
        y0 += (h + 1) / 2;
    }
    g->m_color = 0xFFFFFFFF;
    // The flags keep step with the first round's lines: those lie at y 172, 239, 306 and 373, the
    // flags are placed at 148, 215, 283 and 350.
    for (int i = 0; i < 8 && m_pMenuFactory; ++i)
        if (ValidTeam(m_teams[i]))
            m_pMenuFactory->DrawFlag(g, m_teams[i], i < 4 ? 133 : 658, (int)(148 + 67.5 * (i % 4)));
    const int type = CurType();
    const int o = type == kAsiaCup ? 61 : type == kAfricaCup ? 66 : 59;
    DrawTrophy(g, kScreenW / 2 - o - 32, kScreenH / 2 - (type == kAsiaCup ? 36 : 40) - 16);
}

void CTeamTreeMenu::DrawSixteen(CGraphics* g)
{
    const int rounds = (int)m_pos.size() - 1;
    for (int r = 0; r < rounds; ++r) {
        const int slots = (int)m_pos[r].size(), half = slots / 2;
        for (int k = 0; k < slots; ++k) {
            const int c = (int)Colour(r, k);
            const int p = SlotPos(r, k), parent = SlotPos(r + 1, k / 2);
            // An odd slot lies to the right of its parent, so its line ends at the slot itself and
            // needs two more pixels to cover the slot's vertical line.
            const int end = k % 2 ? 2 : 0;
            if (k < half) {
                const int x = (int)(73 + 1.5 * p), px = (int)(73 + 1.5 * parent), y = 192 + 15 * r;
                DrawLeftVertLine(g, x, y - 11, y, c);
                if (r < rounds - 1)
                    DrawLeftHorizLine(g, x < px ? x : px, (x < px ? px : x) + end, y - 11, c);
            } else {
                // The second half of the positions is moved back under the first: slot 8 at
                // position 458 gives x 186, while slot 0 at 74 gives 184 in the upper row. The
                // rounds climb from y 353 here and descend from 192 above, so both rows close in
                // on the middle.
                const int x = (int)(1.5 * p) - 117 - 384, px = (int)(1.5 * parent) - 117 - 384, y = 353 - 15 * r;
                DrawLeftVertLine(g, x, y, y + 12, c);
                if (r < rounds - 1)
                    DrawLeftHorizLine(g, x < px ? x : px, (x < px ? px : x) + end, y + 12, c);
            }
        }
    }
    g->m_color = 0xFFFFFFFF;
    for (int k = 0; k < 16 && m_pMenuFactory; ++k) {
        if (!ValidTeam(m_teams[k]))
            continue;
        // In both rows the flag is placed 37 pixels left of its slot's line, for instance at 147
        // for the line at 184.
        const int p = SlotPos(0, k);
        if (k < 8)
            m_pMenuFactory->DrawFlag(g, m_teams[k], (int)(1.5 * p) - 24 + 60, 132);
        else
            m_pMenuFactory->DrawFlag(g, m_teams[k], (int)(1.5 * p) - 24 - 384 - 130, 366);
    }
    {
        // The trophy at half size about its origin.
        const int tx = SlotPos((int)m_pos.size() - 1, 0) - 47;
        g->BeginScale(0.5f, 0.5f, tx, 235);
        DrawTrophy(g, tx, 235);
        g->EndScale();
    }
    // This layout does not scroll.
    m_nScroll = 0;
}

void CTeamTreeMenu::DrawRow(CGraphics* g)
{
    // The count moves on each time the user's club is reached in the flag loop and runs from 0 to
    // 31. The flag is drawn during 0 to 15 and left out during 16 to 31, which makes it blink.
    static int sFlashFrame = 0;
    const int rounds = (int)m_pos.size();
    for (int r = 0; r < rounds; ++r) {
        const int slots = (int)m_pos[r].size();
        const int y = 310 - 30 * r;
        for (int k = 0; k < slots; ++k) {
            const int c = (int)Colour(r, k);
            const int x = (int)(1.5 * SlotPos(r, k)) - m_nScroll;
            DrawLeftVertLine(g, x, y, y + 30, c);
            // The last level has a single slot and no parent; SlotPos would return 0 for it and
            // the line would run off to the left.
            if (slots >= 2)
                DrawLeftHorizLine(g, x, (int)(1.5 * SlotPos(r + 1, k / 2)) - m_nScroll, y, c);
        }
    }
    g->m_color = 0xFFFFFFFF;
    for (size_t k = 0; k < m_teams.size() && m_pMenuFactory; ++k) {
        if (!ValidTeam(m_teams[k]))
            continue;
        if (m_teams[k] == m_nMyTeam) {
            if (++sFlashFrame > 31)
                sFlashFrame = 0;
            if (sFlashFrame > 15)
                continue;
        }
        m_pMenuFactory->DrawFlag(g, m_teams[k], (int)(1.5 * SlotPos(0, (int)k)) - 24 - m_nScroll - 10, 324);
    }
    // The trophy scrolls with the bracket, but the two interface frames after it stay at fixed
    // places by the screen's edges.
    DrawTrophy(g, SlotPos(rounds - 1, 0) - m_nScroll + 320, 120);
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 8, 20, 240);
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 9, 800, 240);
}
