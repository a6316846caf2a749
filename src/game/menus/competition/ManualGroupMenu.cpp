/*
 * Lets the player fill the groups of a cup, by hand or at random, and hands the result to the
 * ruler. Touches move the current row and column of the shared CTeamMatrix, SyncWithGrid copies
 * that position to the factory's team panel, and GoNext puts the grid's current team into the
 * selected slot. m_slots, m_placed and m_nMyTeam describe one draw and must change together. Once
 * every slot is filled, m_nNextLabel becomes 2 and the next GoNext starts the cup. OnEnter creates
 * the grid that the other methods use, and OnExit destroys it.
 */
#include "src/game/menus/competition/ManualGroupMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/m3d/MathRandom.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CupLeagueModeMenu.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/setup/TeamSelectionMenu.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/game/modes/rulers/TeamMatrix.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

namespace {

const int kHub = 19;
const int kSettings = 125;
const unsigned kFrameColour = 0xFF533D85u;
// Distance in pixels that a flick's offset covers before it counts as one team (band) or one area
// (strip).
const int kBandStep = 72, kStripStep = 50;

CTeamMatrix* Grid() { return CTeamMatrix::GetInstance(); }

// The flag takes -1, 0 or 1 but is stored as an unsigned byte, so -1 is kept as 255. Without the
// signed cast on reading, the comparisons with -1 would fail.
signed char ChangeFlag() { return (signed char)g_bIsChangeFlag; }
void SetChangeFlag(int v) { g_bIsChangeFlag = (uint8_t)(signed char)v; }

}  // namespace

CManualGroupMenu::CManualGroupMenu(CMenuFactory* factory)
    : CMenu(factory), m_nFirstArea(0), m_nAreaCount(1), m_nGroupCount(1), m_nGroup(0), m_nSelectedSlot(0),
      m_nMyTeam(kEmpty), m_nOffsetX(0), m_nOffsetY(0), m_nAnchorX(0), m_nAnchorY(0), m_nStartX(0), m_nStartY(0),
      m_nTouchFrames(0), m_bFlying(false), m_bFlyingBand(false), m_nFlyDir(0), m_nFlySteps(0), m_nEntryCountDown(0)
{
    m_nItemCount = 5;
}

// Uses the factory without a test, so callers must check m_pMenuFactory first.
MenuTeamPanel& CManualGroupMenu::GetCurTeamValue() { return m_pMenuFactory->GetTeamPanel(2); }

int CManualGroupMenu::GetTeamCountInArea(int area) const
{
    return CMLTeamGroup::GetGroupMLCount((TEAMGROUP_INDEX)area);
}

int CManualGroupMenu::FlagsPerRow() const
{
    // Up to 21 columns fit in three rows of 7; from 22 columns on a row holds 8. Without a grid
    // the answer is 7.
    const CTeamMatrix* grid = Grid();
    return (!grid || grid->GetColCount() <= 21) ? 7 : 8;
}

// An empty list would count as both fully selected and fully unselected; OnEnter prevents that by
// sizing m_slots for at least four groups.
bool CManualGroupMenu::IsAllTeamSelect() const
{
    return std::find(m_slots.begin(), m_slots.end(), (uint16_t)kEmpty) == m_slots.end();
}

bool CManualGroupMenu::IsAllTeamUnSelect() const
{
    return std::all_of(m_slots.begin(), m_slots.end(), [](uint16_t t) { return t == kEmpty; });
}

void CManualGroupMenu::UpdateCurrentTeamSelection(int)
{
    const CTeamMatrix* grid = Grid();
    if (!grid || !m_pMenuFactory)
        return;
    MenuTeamPanel& cur = GetCurTeamValue();
    // The panel's index runs one behind the grid's column: column 1 is index 0.
    cur.index = grid->GetCurCol() - 1;
}

void CManualGroupMenu::UpdateTeamValueByArea(MenuTeamPanel& value)
{
    const CTeamMatrix* grid = Grid();
    if (!grid)
        return;
    const uint16_t id = grid->GetCurTeam();
    // The grid's marker for no team becomes -1, which InitTeamInformation tests before it loads
    // any details.
    value.team = id == CTeamMatrix::kNoTeam ? -1 : id;
}

void CManualGroupMenu::InitTeamInformation()
{
    if (!m_pMenuFactory)
        return;
    MenuTeamPanel& cur = GetCurTeamValue();
    UpdateTeamValueByArea(cur);
    if (cur.team >= 0)
        CTeamSelectionMenu::LoadTeamValue(cur, cur.team);
}

// Has to follow every move of the grid, or the panel would go on showing the earlier team and
// index. It does not load the team's details; InitTeamInformation does that.
void CManualGroupMenu::SyncWithGrid()
{
    if (!m_pMenuFactory)
        return;
    UpdateTeamValueByArea(GetCurTeamValue());
    UpdateCurrentTeamSelection(0);
}

void CManualGroupMenu::OnEnter()
{
    CMenu::OnEnter();
    m_slots.clear();
    m_placed.clear();
    m_candidates.clear();
    m_nCursor = 0;
    m_nItemCount = 5;
    m_nNextLabel = 1;
    m_bShowNext = m_bShowBack = true;
    m_nSelectedSlot = 0;
    m_nMyTeam = kEmpty;
    const CTournament* t = CTournament::GetTournament();
    const int type = t ? t->GetCurTourType() : -1;
    // The type fixes the groups, the range of areas and the teams allowed. Type 1 uses areas 5 to
    // 13 and, of the 323 ids from 83 to 405, leaves out 44, so 279 clubs remain.
    if (type == 1) {
        m_nGroupCount = 8;
        m_nFirstArea = 5;
        m_nAreaCount = 9;
        // Clubs of the club leagues; the Argentine and Brazilian clubs and
        // four single clubs do not play this cup.
        for (int id = 83; id <= 405; ++id)
            if (!(id >= 303 && id <= 342) && id != 345 && id != 352 && id != 359 && id != 364)
                m_candidates.insert((uint16_t)id);
    } else if (type == 2) {
        m_nGroupCount = 4;
        m_nFirstArea = 0;
        m_nAreaCount = 1;
        // Both ends count, which makes 36 teams for 4 groups; the last branch allows 74 teams for
        // 8 groups.
        for (int id = 0; id <= 35; ++id)
            m_candidates.insert((uint16_t)id);
    } else {
        m_nGroupCount = 8;
        m_nFirstArea = 0;
        m_nAreaCount = 4;
        for (int id = 0; id <= 73; ++id)
            m_candidates.insert((uint16_t)id);
    }
    // The groups lie one after another: slot k of group g is at g * kSlotsPerGroup + k. GoNext and
    // DrawItems compute the same index.
    m_slots.assign((size_t)m_nGroupCount * kSlotsPerGroup, (uint16_t)kEmpty);
    // The grid must exist before the panel is filled below, since the panel takes its team and
    // index from it. Types outside 0 to 2 use the grid of type 0, in line with the last branch
    // above.
    CTeamMatrix::Initialize((CL_TYPE)(type >= 0 && type <= 2 ? type : 0), false);
    m_nOffsetX = m_nOffsetY = 0;
    m_nTouchFrames = 0;
    m_bFlying = false;
    m_nFlySteps = 0;
    if (m_pMenuFactory) {
        GetCurTeamValue().area = m_nFirstArea;
        UpdateTeamValueByArea(GetCurTeamValue());
        UpdateCurrentTeamSelection(0);
    }
    m_nGroup = 0;
    m_nEntryCountDown = 5;
}

void CManualGroupMenu::OnExit() { CTeamMatrix::Destory(); }

void CManualGroupMenu::OnItemPageDown()
{
    if (m_nGroupCount > 0)
        m_nGroup = (m_nGroup + 1) % m_nGroupCount;
}

void CManualGroupMenu::OnItemPageUp()
{
    // Group 0 is handled apart because subtracting one would give -1; it wraps to the last group.
    if (m_nGroupCount > 0)
        m_nGroup = m_nGroup == 0 ? m_nGroupCount - 1 : m_nGroup - 1;
}

void CManualGroupMenu::OnItemMoveLeft()
{
    FrontDraw::Sound(m_pGame, 373);
    if (!m_pMenuFactory || m_nAreaCount <= 0)
        return;
    MenuTeamPanel& cur = GetCurTeamValue();
    // Moves to the next area within the cup's own range and wraps at its end: with first area 5
    // and 9 areas, 13 gives (13 - 5 + 1) % 9 = 0 and so 5. The grid's row is moved along with it,
    // so that area and row stay in step.
    cur.area = m_nFirstArea + (((cur.area - m_nFirstArea + 1) % m_nAreaCount) + m_nAreaCount) % m_nAreaCount;
    if (CTeamMatrix* grid = Grid())
        grid->IncRow();
    SyncWithGrid();
}

void CManualGroupMenu::OnItemMoveRight()
{
    FrontDraw::Sound(m_pGame, 373);
    if (!m_pMenuFactory || m_nAreaCount <= 0)
        return;
    MenuTeamPanel& cur = GetCurTeamValue();
    // The count is added because the remainder of a negative number is negative in C++: from area
    // 5, -1 % 9 is -1, plus 9 is 8, and the result is area 13.
    cur.area = m_nFirstArea + (((cur.area - m_nFirstArea - 1) % m_nAreaCount) + m_nAreaCount) % m_nAreaCount;
    if (CTeamMatrix* grid = Grid())
        grid->DecRow();
    SyncWithGrid();
}

// Goes to the next team in the current row; the area stays as it is. OnMoveDown is the reverse.
void CManualGroupMenu::OnMoveUp()
{
    FrontDraw::Sound(m_pGame, 373);
    if (CTeamMatrix* grid = Grid())
        grid->IncCol();
    SyncWithGrid();
}

void CManualGroupMenu::OnMoveDown()
{
    FrontDraw::Sound(m_pGame, 373);
    if (CTeamMatrix* grid = Grid())
        grid->DecCol();
    SyncWithGrid();
}

void CManualGroupMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (m_nCursor == kRandomButton) {
        RandomAll();
        // The label has to be 2 by the time GoNext runs, otherwise GoNext would try to place a
        // team instead of starting the cup.
        m_nNextLabel = 2;
        m_nPendingAction = kPendingNext;
    } else if (m_nCursor >= 0 && m_nCursor < kSlotsPerGroup) {
        // The cursor also visits other items, so the slot is remembered apart from it; GoNext
        // fills this slot.
        m_nSelectedSlot = m_nCursor;
    }
}

void CManualGroupMenu::RandomAll()
{
    std::vector<uint16_t> free;
    // std::set_difference needs both ranges sorted in the same order. The result is the teams
    // allowed in this cup that hold no slot yet.
    std::set_difference(m_candidates.begin(), m_candidates.end(), m_placed.begin(), m_placed.end(),
                        std::back_inserter(free));
    // Taken before the loop, because the loop itself sets m_nMyTeam once it fills a slot.
    const bool noneByHand = m_nMyTeam == kEmpty;
    for (uint16_t& slot : m_slots) {
        // Slots filled by hand are kept. If the free teams run out, the remaining slots stay
        // empty.
        if (slot != kEmpty || free.empty())
            continue;
        const int n = (int)free.size();
        int i = Math::Random(n - 1);
        if (i < 0 || i >= n)
            i = 0;
        slot = free[(size_t)i];
        m_placed.insert(slot);
        // Removing the drawn team keeps it from being drawn twice.
        free.erase(free.begin() + i);
        if (m_nMyTeam == kEmpty)
            m_nMyTeam = slot;
    }
    // With nothing placed by hand, the player's team is the one drawn for the very first slot, so
    // the slots are shuffled to let it land in any group. Each slot k swaps with one from 0 to k.
    // A draw begun by hand is not shuffled, as that would move the player's choices. m_nMyTeam
    // holds an id, not a position, and stays valid.
    if (noneByHand)
        for (size_t k = 1; k < m_slots.size(); ++k)
            std::swap(m_slots[k], m_slots[(size_t)std::rand() % (k + 1)]);
}

void CManualGroupMenu::GoNext()
{
    // A full draw alone is not enough: the call that fills the last slot sets the label to 2, and
    // a later call gets here.
    if (IsAllTeamSelect() && m_nNextLabel == 2) {
        IMatchRuler* ruler = CTournament::GetCurTournament();
        const CTournament* t = CTournament::GetTournament();
        if (ruler && t)
            ruler->InitTeams(m_slots, m_nMyTeam, t->GetCurTourType());
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kHub, 0);
        return;
    }
    m_nPendingAction = kPendingNone;
    const CTeamMatrix* grid = Grid();
    const uint16_t team = grid ? grid->GetCurTeam() : (uint16_t)CTeamMatrix::kNoTeam;
    // Only a team of this cup goes into a slot, and only once.
    if (m_candidates.count(team) && !m_placed.count(team)) {
        const size_t at = (size_t)(m_nGroup * kSlotsPerGroup + m_nSelectedSlot);
        if (at < m_slots.size()) {
            const uint16_t old = m_slots[at];
            // The first team placed becomes the player's own. If the slot holding that team is
            // overwritten, the newcomer takes over the role.
            if (m_nMyTeam == kEmpty || m_nMyTeam == old)
                m_nMyTeam = team;
            // The replaced team leaves m_placed so that it can be chosen again for another slot.
            if (old != kEmpty)
                m_placed.erase(old);
            m_placed.insert(team);
            m_slots[at] = team;
        }
    }
    // Also reached when no team was placed: after GoBack has reopened a full draw, this call
    // offers the start again.
    if (IsAllTeamSelect()) {
        m_nNextLabel = 2;
        m_nPendingAction = kPendingNext;
    }
}

// Goes back in stages. An empty draw leaves for the settings; a full draw awaiting its start
// returns to editing with its teams kept; any other draw is emptied, so that the next call leaves.
void CManualGroupMenu::GoBack()
{
    if (IsAllTeamUnSelect()) {
        const CTournament* t = CTournament::GetTournament();
        if (m_pMenuFactory) {
            m_pMenuFactory->m_nFlow = (t && t->IsLeague()) ? 1 : 0;
            m_pMenuFactory->ChangeMenu(kSettings, 0);
        }
        return;
    }
    if (m_nNextLabel == 2) {
        m_nNextLabel = 1;
        m_nPendingAction = kPendingNone;
        return;
    }
    std::fill(m_slots.begin(), m_slots.end(), (uint16_t)kEmpty);
    m_placed.clear();
    m_nMyTeam = kEmpty;
    m_nNextLabel = 1;
    m_nPendingAction = kPendingNone;
}

void CManualGroupMenu::UpdateTouchpad()
{
    if (m_nEntryCountDown > 0)
        --m_nEntryCountDown;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    CTeamMatrix* grid = Grid();
    if (pad && pad->IsNewPress() && grid && m_pMenuFactory) {
        const stTouchPoint p = pad->GetPoint();
        const int W = m_pGame->GetViewportWidth();
        // Turns the touch into coordinates of the flag page, which is kFlagPageWidth wide and
        // centred on the screen.
        stTouchPoint q{p.x - (W - kFlagPageWidth) / 2, p.y - kFlagPageY};
        int area = GetCurTeamValue().area, column = -1;
        // Result 5 is the one that selects a team: the grid takes the column first, and then the
        // panel's index, team and details are read from it.
        if (m_pMenuFactory->UpdateTouchFlagPageGroup(q, area, column, FlagsPerRow()) == 5) {
            grid->SetCurCol(column);
            UpdateCurrentTeamSelection(0);
            InitTeamInformation();
        }
    }
    CMenu::UpdateTouchpad();
}

void CManualGroupMenu::Update()
{
    CMenu::Update();
    // The drag is handled before the flick, so a flick recognised on release makes its first
    // movement in the same update.
    UpdateTouchTeamPage();
    UpdateTouchFlying();
}

void CManualGroupMenu::UpdateTouchTeamPage()
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsNewPress()) {
        // The start point stays put for the whole touch and is used to judge a flick; the anchor
        // moves during a drag as steps are taken. A new press also stops a flick that is still
        // running.
        m_nStartX = m_nAnchorX = p.x;
        m_nStartY = m_nAnchorY = p.y;
        m_nTouchFrames = 0;
        m_bFlying = false;
        return;
    }
    if (pad->IsPressed()) {
        // Counted before the test for movement, so that a finger resting on the screen uses up the
        // time allowed for a flick.
        ++m_nTouchFrames;
        const stTouchPoint prev = pad->GetPrevPoint();
        if (p.x == prev.x && p.y == prev.y)
            return;
        if (p.x >= 100 && p.x <= 479 && p.y >= 30 && p.y <= 109) {
            m_nOffsetX = p.x - m_nAnchorX;
            if (p.x < 270 || p.x > 310)
                m_nOffsetX += (p.x - 310) / 150;
            // One step each way a drag passes the threshold; moving back
            // across it steps back.
            if (m_nOffsetX > 10 && ChangeFlag() != 1) {
                // A fast drag can jump from one side to the other, say from -15 to 15, without a
                // stop in the middle. One step then undoes the earlier one and the next counts for
                // the new side.
                if (ChangeFlag() == -1)
                    OnMoveDown();
                OnMoveDown();
                SetChangeFlag(1);
            } else if (m_nOffsetX < -10 && ChangeFlag() != -1) {
                if (ChangeFlag() == 1)
                    OnMoveUp();
                OnMoveUp();
                SetChangeFlag(-1);
            } else if (m_nOffsetX >= -10 && m_nOffsetX <= 10 && ChangeFlag() != 0) {
                if (ChangeFlag() == 1)
                    OnMoveUp();
                else
                    OnMoveDown();
                SetChangeFlag(0);
            }
            // A long drag goes on stepping by moving the anchor. With the anchor at 117 and the
            // finger at 200 the offset is 83, so the anchor becomes 191 and the offset 9; two
            // pixels further it is 11 and steps again. The flag is cleared directly, because
            // passing through the middle branch would take back the step already made.
            if (m_nOffsetX > 82) {
                m_nAnchorX = p.x - 9;
                m_nOffsetX = 9;
                SetChangeFlag(0);
            } else if (m_nOffsetX < -82) {
                m_nAnchorX = p.x + 9;
                m_nOffsetX = -9;
                SetChangeFlag(0);
            }
        } else if (p.x >= 0 && p.x <= 99 && p.y >= 30 && p.y <= 300) {
            // Tests the offset left by the previous movement; the new one is worked out below.
            // After a step up the offset restarts at 22, so the finger has to travel 45 more
            // pixels up before the offset is below -22 again.
            if (m_nOffsetY < -22) {
                OnItemMoveLeft();
                m_nOffsetY = 22;
                m_nAnchorY = p.y - 22;
            } else if (m_nOffsetY > 22) {
                OnItemMoveRight();
                m_nOffsetY = -22;
                m_nAnchorY = p.y + 22;
            }
            m_nOffsetY = p.y - m_nAnchorY;
        }
        return;
    }
    if (pad->IsReleased()) {
        const int dx = p.x - m_nStartX, dy = p.y - m_nStartY;
        const bool band = m_nStartX >= 100 && m_nStartX <= 479 && m_nStartY >= 30 && m_nStartY <= 109;
        const bool strip = m_nStartX >= 0 && m_nStartX <= 99 && m_nStartY >= 30 && m_nStartY <= 300;
        // A flick lasts at most 9 counted frames and covers at least 150 pixels across the band or
        // 80 along the strip. The area is judged by where the touch began, not by where it was
        // lifted.
        if (m_nTouchFrames <= 9 && band && std::abs(dx) > 149) {
            m_bFlying = true;
            m_bFlyingBand = true;
            m_nFlyDir = dx < 0 ? -1 : 1;
            m_nFlySteps = 3;
        } else if (m_nTouchFrames <= 9 && strip && std::abs(dy) > 79) {
            m_bFlying = true;
            m_bFlyingBand = false;
            m_nFlyDir = dy < 0 ? -1 : 1;
            m_nFlySteps = 3;
        }
        // Cleared after the flick is set up, so that its movement starts from 0.
        m_nOffsetX = m_nOffsetY = 0;
        m_nTouchFrames = 0;
        SetChangeFlag(0);
    }
}

void CManualGroupMenu::UpdateTouchFlying()
{
    if (!m_bFlying)
        return;
    if (m_nFlySteps <= 0) {
        m_bFlying = false;
        return;
    }
    // A reference, so the code below moves the band or the strip without knowing which.
    int& offset = m_bFlyingBand ? m_nOffsetX : m_nOffsetY;
    // The last of the three steps runs slower. On the band the first two take 72 / 9 = 8 frames
    // each and the last 18; on the strip they take 5, 5 and 10.
    const int speed = m_bFlyingBand ? (m_nFlySteps > 1 ? 9 : 4) : (m_nFlySteps > 1 ? 10 : 5);
    const int step = m_bFlyingBand ? kBandStep : kStripStep;
    offset += speed * m_nFlyDir;
    if (offset >= step || offset <= -step) {
        offset = 0;
        --m_nFlySteps;
        // A leftward or upward flick goes on to the next team or area.
        if (m_bFlyingBand) {
            if (m_nFlyDir < 0)
                OnMoveUp();
            else
                OnMoveDown();
        } else {
            if (m_nFlyDir < 0)
                OnItemMoveLeft();
            else
                OnItemMoveRight();
        }
        if (m_nFlySteps <= 0)
            m_bFlying = false;
    }
}

void CManualGroupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1677); }

void CManualGroupMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    g->m_color = 0xFFFFFFFFu;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, m_nCursor == kRandomButton ? 2 : 3, 655, 0);
    CFont* f4 = Font(4);
    if (CFont* f = Font(5)) {
        f->SetFontColor(m_nCursor == kRandomButton ? 5 : 0);
        f->DrawString(g, 31, 750, 15, 17);
    }
    if (ASprite* bg = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG)) {
        bg->PaintAndUpdateCurrentAnimation(g, 2, 60, 120, 0, 0, 0);
        bg->PaintAndUpdateCurrentAnimation(g, 3, 804, 120, 0, 0, 0);
    }
    if (f4) {
        char title[64];
        // Groups are numbered from 0 and shown as letters, so group 7 reads as H.
        std::snprintf(title, sizeof title, "%s %c", StringInGame::GetText(101), 'A' + m_nGroup);
        f4->SetFontColor(5);
        f4->DrawString(g, title, 432, 62, 17);
    }
    // Counts drawn frames and is shared by all objects of this class. It drives the blinking mark
    // on the player's team below, shown in 10 of every 30 frames.
    static int m_nFrameCounter = 0;
    ++m_nFrameCounter;
    for (int k = 0; k < kSlotsPerGroup; ++k) {
        const size_t at = (size_t)(m_nGroup * kSlotsPerGroup + k);
        const uint16_t team = at < m_slots.size() ? m_slots[at] : (uint16_t)kEmpty;
        // The selected slot gets a larger white box, 70 by 48 instead of 64 by 42, from the same
        // top left corner.
        if (k == m_nSelectedSlot) {
            g->m_color = 0xFFFFFFFFu;
            g->DrawRect(204 + 130 * k, 88, 70, 48);
        } else {
            g->m_color = kFrameColour;
            g->DrawRect(204 + 130 * k, 88, 64, 42);
        }
        g->m_color = 0xFFFFFFFFu;
        if (team != kEmpty) {
            m_pMenuFactory->DrawFlag(g, team, 203 + 130 * k, 87);
            if (CFont* f2 = Font(2))
                DrawScrollingText(g, const_cast<char*>(CDataBase::GetTeamName(team)), 235 + 130 * k,
                                  lang == 5 ? 148 : 155, 80, 20, f2, 33);
        }
        if (team != kEmpty && team == m_nMyTeam && m_nFrameCounter % 30 < 10) {
            g->m_color = 0x80000000u;
            g->FillRect(204 + 130 * k, 88, 64, 42);
            g->m_color = 0xFFFFFFFFu;
            if (f4) {
                f4->SetFontColor(0);
                f4->DrawString(g, 1848, 237 + 130 * k, 105, 17);
            }
        }
    }
    g->m_color = kFrameColour;
    g->DrawRect(W / 2 - 423, 60, 846, 100);
    g->DrawLine(9, 210, W - 9, 210);
    g->m_color = 0xFFFFFFFFu;
    const CTeamMatrix* grid = Grid();
    if (grid) {
        // Teams already placed are shaded in the grid.
        const std::vector<uint16_t> row = grid->GetCurRowData(0);
        // The extra entry keeps the array from being empty when the row is, so data() still points
        // to an element. The other entries follow the order of the row.
        std::vector<char> taken(row.size() + 1, 0);
        for (size_t i = 0; i < row.size(); ++i)
            taken[i] = m_placed.count(row[i]) ? 1 : 0;
        const MenuTeamPanel& cur = GetCurTeamValue();
        m_pMenuFactory->DrawFlagPageGroup(g, cur.area, cur.index, W / 2, 240, FlagsPerRow(), grid->GetRowCount() > 1,
                                          true, true, taken.data(), false, -1, false, false);
    }
    g->m_color = kFrameColour;
    g->DrawRect(9, 172, W - 18, 250);
    g->m_color = 0xFFFFFFFFu;
}
