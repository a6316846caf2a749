/*
 * Lets the player pick a formation in two steps, a main row and then one of its variants, and
 * previews it on a board. An edit session starts when the screen is entered from outside its group
 * of tabs: the device's formation is copied to the two edit ids and the players' offsets are
 * snapshotted. Moves and swipes change the row, variant and current id and load the formation into
 * the team. GoNext commits the result to the device, while GoBack puts back the earlier id and
 * then the offsets. Drawing also drives the open and close animation through m_nCounter, which in
 * turn decides when some moves are accepted.
 */
#include "src/game/menus/match/StrategyMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/match/SquadView.h"
#include "src/game/menus/match/StrategyTacticsMenu.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Touchpad.h"

using namespace MatchScreens;

// The id GoBack returns to. It equals the current id after entry from outside the group, after
// GoNext and after GoBack, and the two differ only while an edit is pending. Both are -1 until the
// screen is first entered.
int g_nLastEditFormationID = -1;
int g_nCurEditFormationID = -1;

const int CStrategyMenu::AttackDegree[5] = {0, 30, 50, 70, 100};

namespace {

enum : unsigned { kBorder = 0xFF533D85, kPanel = 0x80000000 };
enum { kNewsReader = 110, kTabText0 = 83, kTabText1 = 1931, kTabText2 = 1404, kButtonText0 = 2337, kButtonText1 = 238 };

// Coming from one of these screens continues the running edit session; any other previous screen
// starts a new one. Id 6 is this screen itself, as Of() looks it up.
bool InGroup(int id) { return id == 6 || id == 9 || id == 10; }

// Writes the formation's name from its record, or "-" when there is no device or record or the id
// is outside 0-23. The fields hold characters, not numbers, so '4', '4', '2' gives "4 - 4 - 2".
void Label(CGame* game, int formation, bool four, char* out, size_t size)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    const _TeamFormation* rec = d && formation >= 0 && formation < 24 ? d->GetTeamFormationInfo(formation) : nullptr;
    if (!rec) {
        std::snprintf(out, size, "-");
        return;
    }
    // An unprintable byte becomes '?', so a bad record can't put control characters or an early
    // terminator into the label.
    auto ch = [](signed char c) { return (c >= 32 && c < 127) ? (char)c : '?'; };
    // The fourth part appears only if asked for and if it is a digit from 1 to 9; a '0' or an
    // empty field falls back to the three-part form.
    if (four && rec->m_cExtra[0] >= '1' && rec->m_cExtra[0] <= '9')
        std::snprintf(out, size, "%c - %c - %c - %c", ch(rec->m_cDefenders), ch(rec->m_cMidfielders),
                      ch(rec->m_cForwards), ch(rec->m_cExtra[0]));
    else
        std::snprintf(out, size, "%c - %c - %c", ch(rec->m_cDefenders), ch(rec->m_cMidfielders), ch(rec->m_cForwards));
}

}  // namespace

CStrategyMenu::CStrategyMenu(CMenuFactory* factory) : CMenu(factory) {}

// Succeeds even without a board, since the factory may not have made it yet; OnEnter calls this
// again while m_pBoard is null.
int CStrategyMenu::Load()
{
    m_pBoard = m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr;
    return 1;
}

// Gives null when there is no factory or when screen 6 is not of this class, so callers must
// check.
CStrategyMenu* CStrategyMenu::Of(CMenuFactory* f)
{
    return f ? dynamic_cast<CStrategyMenu*>(f->GetMenu(6)) : nullptr;
}

// The side, 0 or 1, that this screen edits. A multiplayer match asks the menu state first, flows
// 51 to 53 are fixed to side 0, and otherwise the gameplay control setting decides. Any answer
// other than 1 counts as side 0, so the result can index the two-sided arrays directly.
int CStrategyMenu::ControlledSide(CMenuFactory* f)
{
    if (m_pMPManager)
        return CMenu::GetTeamIDInCurrentState() == 1 ? 1 : 0;
    const int flow = f ? f->m_nFlow : 0;
    if (flow == 51 || flow == 52 || flow == 53)
        return 0;
    return CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0;
}

CTeam* CStrategyMenu::ControlledTeamOf(CGame* game, CMenuFactory* f)
{
    CTeamManager* tm = Teams(game);
    return tm ? tm->GetTeam(ControlledSide(f)) : nullptr;
}

// The committed formation of a side. A missing device, a bad side or an out-of-range id gives 0,
// so the result is usable as a formation id but does not tell a failure from formation 0.
int CStrategyMenu::DeviceFormation(CGame* game, int side)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    if (!d || side < 0 || side > 1)
        return 0;
    const int f = d->GetMatchInfo()->m_nFormation[side];
    return (f >= 0 && f < kFormations) ? f : 0;
}

// Bad sides and ids are ignored and the old value stays. The range check must come before the
// cast, as a negative id would otherwise wrap to a large unsigned one.
void CStrategyMenu::SetDeviceFormation(CGame* game, int side, int formation)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    if (d && side >= 0 && side <= 1 && formation >= 0 && formation < kFormations)
        d->GetMatchInfo()->m_nFormation[side] = (uint16_t)formation;
}

void CStrategyMenu::LoadTabRoster(CGame* game, CMenuFactory* f, _PlayerDataBase* roster)
{
    CTeam* team = ControlledTeamOf(game, f);
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    const int side = ControlledSide(f);
    // The device's match info is preferred over the team object for the team id, which is 0 if
    // neither exists. In a history challenge the id is then translated to the index used by the
    // old database.
    int teamId = d ? d->GetMatchInfo()->m_nTeamID[side] : (team ? team->m_nTeamID : 0);
    if (game && game->m_bHistoryChallenge)
        teamId = CTeam::GetChallengeTeamIndexInOldDB(teamId);
    LoadRoster(game, f, team, teamId, f && f->m_nFlow == kFlowPause, roster);
}

bool CStrategyMenu::IsTeamLeader() { return MatchScreens::IsTeamLeader(); }

// Keeps the offsets of the eleven players for GoBack. Missing players store 0, and the flag is set
// even without a team so that a later restore has defined values.
void CStrategyMenu::TakeGroupSnapshot()
{
    CTeam* t = ControlledTeamOf(m_pGame, m_pMenuFactory);
    for (int i = 0; i < 11; ++i) {
        CPlayer* p = t ? t->GetPlayer(i) : nullptr;
        m_snapshot[i][0] = p ? p->m_formationOffset[0] : 0;
        m_snapshot[i][1] = p ? p->m_formationOffset[1] : 0;
    }
    m_bSnapshot = true;
}

// Does nothing before the first snapshot. The flag stays set afterwards, so the same snapshot can
// be restored again until the next entry from outside replaces it.
void CStrategyMenu::RestoreGroupSnapshot()
{
    CTeam* t = ControlledTeamOf(m_pGame, m_pMenuFactory);
    if (!m_bSnapshot || !t)
        return;
    for (int i = 0; i < 11; ++i)
        if (CPlayer* p = t->GetPlayer(i)) {
            p->m_formationOffset[0] = m_snapshot[i][0];
            p->m_formationOffset[1] = m_snapshot[i][1];
        }
}

void CStrategyMenu::RecordEntryPositions()
{
    CTeam* t = ControlledTeamOf(m_pGame, m_pMenuFactory);
    for (int i = 0; i < 11; ++i) {
        CPlayer* p = t ? t->GetPlayer(i) : nullptr;
        m_entryPos[i][0] = (int16_t)(p ? p->m_formationOffset[0] : 0);
        m_entryPos[i][1] = (int16_t)(p ? p->m_formationOffset[1] : 0);
    }
}

void CStrategyMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // The factory makes its board with its resources, which may come after
    // this screen's Load.
    if (!m_pBoard)
        Load();
    LoadSettingsBackground(f);
    if (IsZirAzerez())
        f->m_nSubState = 8;
    for (int i = 0; i < 4; ++i)
        f->SetCurrentAnimation(MENU_SPRITE_SHARED, i, i + 2, true);
    const int prev = f->GetPreviousMenuId();
    // Returning from this screen keeps the cursor, the open list, the roster and the edit session
    // as they were; everything below would reset them.
    if (prev == kNewsReader)
        return;
    m_nCursor = 0;
    m_nItemCount = kMainFormations;
    m_bCountDown = m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0;
    CTeam* team = ControlledTeamOf(m_pGame, f);
    if (m_pBoard)
        m_pBoard->SetControlTeam(team);
    if (!InGroup(prev)) {
        // Entered from outside the group: the committed formation becomes
        // the current one, and the players' offsets are kept for a discard.
        const int c = DeviceFormation(m_pGame, ControlledSide(f));
        // Both ids start equal, so leaving at once changes nothing. The id splits into row and
        // variant: with three variants a row, formation 7 is row 2, variant 1.
        g_nCurEditFormationID = g_nLastEditFormationID = c;
        m_nCursor = m_nMain = c / kVariants;
        m_nVariant = c % kVariants;
        if (m_pBoard)
            m_pBoard->SelectFormation(c);
        else if (team)
            team->LoadFormationInfo(c);
        // Taken after the formation is loaded, so the snapshot holds the offsets that go with the
        // committed formation.
        TakeGroupSnapshot();
        m_nEditedPositionsMarker = -1;
    } else {
        m_nCursor = m_nMain;
    }
    m_nTouchVariant = 0;
    LoadTabRoster(m_pGame, f, m_roster);
    m_bSwipe = false;
    m_bShowNext = !IsZirAzerez() && IsTeamLeader();
    m_bShowBack = true;
    // Once positions are marked as edited, the places recorded earlier are kept; recording again
    // would replace the starting point with the edited places.
    if (m_nEditedPositionsMarker != kMarkerEdited)
        RecordEntryPositions();
    m_nCounter = 0;
}

void CStrategyMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS2);
}

// Makes the chosen row and variant the current edit and shows it, for the team leader only. The
// device is not written here, so the choice remains pending. Going through the board also clears
// the players' offsets, even when there is no board and the team is loaded directly; the other
// path leaves that call out.
void CStrategyMenu::ApplyFormation(bool viaBoard)
{
    if (!IsTeamLeader())
        return;
    const int f = (m_nMain * kVariants + m_nVariant) % kFormations;
    g_nCurEditFormationID = f;
    CTeam* team = ControlledTeamOf(m_pGame, m_pMenuFactory);
    if (viaBoard && m_pBoard) {
        m_pBoard->SelectFormation(f);
    } else if (team) {
        team->LoadFormationInfo(f);
    }
    if (viaBoard && m_pMenuFactory)
        m_pMenuFactory->ClearPlayerFormationOffset();
}

void CStrategyMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (IsZirAzerez() || !IsTeamLeader() || m_nCursor < 0)
        return;
    if (m_nTouchVariant == 0) {
        // A cursor still on the chosen row opens its variants, but only once the counter is below
        // 0, that is, after the closing animation has run out. The counter restarts at 0 so the
        // opening plays in full.
        if (m_nCursor == m_nMain && m_nCounter < 0) {
            m_bShowBack = m_bShowNext = false;
            m_nCounter = 0;
            m_nTouchVariant = 1;
            m_nItemCount = kVariants;
            m_nCursor = m_nVariant;
            // Remembers the row's height on screen so the animation can slide its bar from there;
            // row 3 gives 3 * 37 + 81 = 192.
            m_nSubTop = m_nMain * 37 + 81;
        } else {
            m_nMain = m_nCursor % kMainFormations;
        }
    } else {
        m_nVariant = m_nCursor % kVariants;
    }
    ApplyFormation(false);
}

void CStrategyMenu::OnItemMoveUp()
{
    CMenu::OnItemMoveUp();
    if (IsZirAzerez() || !IsTeamLeader() || m_nCursor < 0)
        return;
    if (m_nTouchVariant == 0) {
        if (m_nCursor == m_nMain)
            m_nTouchVariant = 1;
        else
            m_nMain = m_nCursor % kMainFormations;
    } else {
        m_nVariant = m_nCursor % kVariants;
    }
    ApplyFormation(true);
}

// Closes the variants and keeps the choice by writing it to the device. Ignored until the counter
// passes 16, when the panel is fully open. Setting it back to 16 makes DrawItems play the same
// animation in reverse.
void CStrategyMenu::OnItemMoveRight()
{
    if (m_nTouchVariant != 1 || m_nCounter <= 16)
        return;
    m_nTouchVariant = 0;
    m_nCounter = 16;
    m_nItemCount = kMainFormations;
    m_nCursor = m_nMain;
    m_nSubTop = m_nMain * 37 + 81;
    m_bShowBack = m_bShowNext = true;
    SetDeviceFormation(m_pGame, ControlledSide(m_pMenuFactory), (m_nMain * kVariants + m_nVariant) % kFormations);
}

void CStrategyMenu::OnItemMoveLeft()
{
    if (m_nTouchVariant != 1 || m_nCounter <= 16)
        return;
    m_nTouchVariant = 0;
    m_nCounter = 16;
    m_nItemCount = kMainFormations;
    m_nCursor = m_nMain;
    m_nSubTop = m_nMain * 37 + 81;
    m_bShowBack = m_bShowNext = true;
    // Unlike a move to the right, this writes nothing to the device and takes the variant from the
    // current edit id, or 0 if that is unset.
    const int c = g_nCurEditFormationID;
    m_nVariant = c >= 0 ? c % kVariants : 0;
}

// Changing tabs neither commits nor discards: the edit ids and the snapshot stay for the other tab
// and for the way back.
void CStrategyMenu::OnItemPageUp()
{
    if (!IsZirAzerez() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenTactics);
}

void CStrategyMenu::OnItemPageDown()
{
    if (!IsZirAzerez() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenTuning);
}

void CStrategyMenu::SaveFormationID()
{
    const int f = (m_nMain * kVariants + m_nVariant) % kFormations;
    SetDeviceFormation(m_pGame, ControlledSide(m_pMenuFactory), f);
}

// Zeroes the players' offsets when a new formation is about to replace the committed one, as they
// were set for the old one. With 4 on the device and as the last id and 7 as the current id, they
// are cleared; with 4 throughout, they stay.
void CStrategyMenu::SaveFormationOff()
{
    CTeam* t = ControlledTeamOf(m_pGame, m_pMenuFactory);
    if (!t)
        return;
    const int f = DeviceFormation(m_pGame, ControlledSide(m_pMenuFactory));
    if (f == g_nLastEditFormationID && f != g_nCurEditFormationID)
        for (int i = 0; i < 11; ++i)
            if (CPlayer* p = t->GetPlayer(i))
                p->m_formationOffset[0] = p->m_formationOffset[1] = 0;
}

void CStrategyMenu::Update()
{
    CMenu::Update();
    if (IsZirAzerez() || !IsTeamLeader() || !m_pGame || !m_pGame->GetTouchpad())
        return;
    CTouchpad* pad = m_pGame->GetTouchpad();
    const stTouchPoint p = pad->GetPoint();
    if (!pad->IsPressed()) {
        m_bSwipe = false;
        return;
    }
    // A press only arms the swipe, and only if it starts inside the list area. Later points may
    // leave that area; releasing ends the swipe.
    if (!m_bSwipe) {
        if (p.x >= 30 && p.x <= 279 && p.y >= 70 && p.y <= 279) {
            m_bSwipe = true;
            m_nSwipeY = p.y;
        }
        return;
    }
    const int dy = p.y - m_nSwipeY;
    // Each step needs more than 20 pixels from the last anchor, and the anchor then moves to the
    // finger. Starting at 100, a drag to 121 steps once and the next step comes at 142. A single
    // long jump still gives one step.
    if (dy > 20 || dy < -20) {
        const bool sub = m_nTouchVariant == 1;
        const int top = sub ? kVariants - 1 : kMainFormations - 1;
        if (dy > 20) {
            // At either end the cursor is held and no sound plays.
            if (++m_nCursor > top)
                m_nCursor = top;
            else
                FrontDraw::Sound(m_pGame, kSoundMove);
        } else {
            if (--m_nCursor < 0)
                m_nCursor = 0;
            else
                FrontDraw::Sound(m_pGame, kSoundMove);
        }
        if (sub)
            m_nVariant = m_nCursor % kVariants;
        else
            m_nMain = m_nCursor % kMainFormations;
        const int f = (m_nMain * kVariants + m_nVariant) % kFormations;
        g_nCurEditFormationID = f;
        // A swipe writes the device at once, which is why GoBack has to write the earlier id back.
        SetDeviceFormation(m_pGame, ControlledSide(m_pMenuFactory), f);
        if (CTeam* t = ControlledTeamOf(m_pGame, m_pMenuFactory))
            t->LoadFormationInfo(f);
        m_nSwipeY = p.y;
    }
}

void CStrategyMenu::GoBack()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    const int side = ControlledSide(f);
    const int c = g_nLastEditFormationID;
    // Normally the edit is dropped for the id held at entry; only if none was recorded does the
    // current one stand.
    if (c >= 0) {
        g_nCurEditFormationID = c;
        SetDeviceFormation(m_pGame, side, c);
    } else {
        SetDeviceFormation(m_pGame, side, g_nCurEditFormationID);
    }
    g_nLastEditFormationID = g_nCurEditFormationID;
    CTeam* team = ControlledTeamOf(m_pGame, f);
    if (team && g_nCurEditFormationID >= 0 && g_nCurEditFormationID < kFormations)
        team->LoadFormationInfo(g_nCurEditFormationID);
    // The players' places go back to those found when the tabs were entered.
    RestoreGroupSnapshot();
    m_nEditedPositionsMarker = -1;
    f->ChangeMenu(f->m_nFlow == kFlowPause ? kScreenPause : kScreenHub);
}

void CStrategyMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f || IsZirAzerez())
        return;
    FrontDraw::Sound(m_pGame, kSoundNext);
    // Must run before SaveFormationID: it compares the device's old formation with the edited one,
    // and after the save that difference is gone.
    SaveFormationOff();
    SaveFormationID();
    g_nLastEditFormationID = g_nCurEditFormationID = DeviceFormation(m_pGame, ControlledSide(f));
    // Refreshed after the commit, so the tactics screen works from the new formation.
    if (CStrategyTacticsMenu* tactics = dynamic_cast<CStrategyTacticsMenu*>(f->GetMenu(kScreenTactics)))
        tactics->UpdateOption();
    m_nEditedPositionsMarker = -1;
    f->ChangeMenu(f->m_nFlow == kFlowPause ? kScreenPause : kScreenHub);
}

void CStrategyMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    DrawTabFrame(m_pMenuFactory, g, Font(3), 6, 0, IsZirAzerez());
}

void CStrategyMenu::DrawTabFrame(CMenuFactory* f, CGraphics* g, CFont* font, int refScreen, int activeTab,
                                 bool tabsHidden)
{
    int x = 9, y = 40;
    if (f)
        f->GetReferencePoint(refScreen, 0, x, y);
    // A reference point of 0, 0 is treated as unset and the default place is used. Only the frame
    // follows x; the tab headings have fixed columns and follow y alone.
    if (x == 0 && y == 0) {
        x = 9;
        y = 40;
    }
    g->m_color = kBorder;
    g->DrawRect(x, y + 20, 835, 369);
    g->DrawRect(x, y + 20, 835, 62);
    g->m_color = 0xFFFFFFFF;
    if (tabsHidden)
        return;
    const int headX[3] = {62, 330, 597};
    for (int t = 0; t < 3; ++t)
        FrontDraw::Frame(f, MENU_SPRITE_MENUBG_02, g, t == activeTab ? 40 : 41, headX[t], y + 26);
    if (font) {
        font->SetFontColor(0);
        font->DrawString(g, kTabText0, 170, y + 31, 17);
        font->DrawString(g, kTabText1, 437, y + 33, 17);
        font->DrawString(g, kTabText2, 703, y + 31, 17);
    }
}

void CStrategyMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, IsZirAzerez() ? kTitleTextZir : kTitleText); }

void CStrategyMenu::DrawFormations(CGraphics* g)
{
    CFont* f = Font(3);
    char label[32];
    for (int r = 0; r < kMainFormations; ++r) {
        const int y = 125 + 37 * r;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, r == m_nMain ? 1 : 2, 100, y);
        if (!f)
            continue;
        // A main row is labelled with the first of its three variants and without the fourth part,
        // so row 2 shows record 6 at height 199.
        Label(m_pGame, 3 * r, false, label, sizeof label);
        f->SetFontColor(5);
        f->DrawStringEN(g, label, 238, y + 9, 20, false, false);
    }
}

void CStrategyMenu::DrawAnimSubFormations(CGraphics* g)
{
    const int c = m_nCounter;
    // In the first half the bar slides from its row to the top at 125. For row 3 the offset is
    // 111, so it starts at 236, is at 180 when the counter is 4 and arrives at 8.
    const int y = c > 8 ? 125 : (int)(125 + (m_nSubTop - 81) * (1.0f - c / 8.0f));
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 1, 102, y);
    char label[32];
    if (CFont* f = Font(3)) {
        Label(m_pGame, 3 * m_nMain, false, label, sizeof label);
        f->SetFontColor(0);
        f->DrawStringEN(g, label, 238, y + 9, 20, false, false);
    }
    if (c >= 8) {
        // In the second half the panel grows from 82 to 258 pixels, the height DrawSubFormations
        // uses, so the change to the full panel at 17 shows no jump.
        const int e = (c - 8) * 176 / 8;
        g->m_color = kPanel;
        g->FillRect(111, 161, 361, 82 + e);
        g->m_color = kBorder;
        g->DrawRect(110, 160, 362, 83 + e);
        g->m_color = 0xFFFFFFFF;
    }
}

void CStrategyMenu::DrawSubFormations(CGraphics* g)
{
    g->m_color = kBorder;
    g->DrawRect(110, 160, 362, 259);
    g->m_color = kPanel;
    g->FillRect(111, 161, 361, 258);
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 8, 144, 343);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 8, 304, 343);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, kButtonText0, 212, 375, 33);
        f->DrawString(g, kButtonText1, 372, 375, 33);
    }
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 1, 102, 125);
    char label[32];
    if (!f)
        return;
    Label(m_pGame, 3 * m_nMain, false, label, sizeof label);
    f->DrawStringEN(g, label, 238, 134, 20, false, false);
    for (int v = 0; v < kVariants; ++v) {
        const int y = 202 + 37 * v;
        Label(m_pGame, 3 * m_nMain + v, true, label, sizeof label);
        if (v == m_nVariant) {
            g->m_color = 0x60000080;
            g->FillRect(140, y - 14, 300, 28);
            g->m_color = 0xFFFFFFFF;
            f->SetFontColor(4);
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 24, 156, y - 10, 1);
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 24, 429, y - 10);
        } else {
            f->SetFontColor(0);
        }
        f->DrawStringEN(g, label, 217, y, 20, false, false);
    }
}

void CStrategyMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // Closing the variants turns the next button on for everyone, so it is taken away again here
    // on every draw for a player who isn't the leader.
    if (!IsTeamLeader())
        m_bShowNext = false;
    if (m_nTouchVariant == 1) {
        // The counter moves once per draw: up from 1 to 16 while opening and down from 15 to 1
        // while closing. The animation's speed, and the wait before moves are accepted, therefore
        // depend on how often this is called.
        ++m_nCounter;
        if (m_nCounter > 16)
            DrawSubFormations(g);
        else
            DrawAnimSubFormations(g);
    } else {
        --m_nCounter;
        if (m_nCounter > 0)
            DrawAnimSubFormations(g);
        else
            DrawFormations(g);
    }
    // The remainder keeps the index to the first three entries, so this screen passes 0, 30 or 50.
    PaintBoard(g, m_pBoard, AttackDegree[m_nVariant % 3], false, false, &m_roster);
}

void CStrategyMenu::PaintBoard(CGraphics* g, CFormationPreview* board, int attackDegree, int showArrow,
                               int showMentality, _PlayerDataBase (*roster)[30])
{
    if (!g || !board)
        return;
    // The scale applies until EndScale, so the two must stay paired; the null checks come first so
    // that no return can leave it active.
    g->BeginScale(kBoardScale, kBoardScale, kBoardX, kBoardY);
    board->Paint(g, kBoardX, kBoardY, -1, true, attackDegree, showArrow, showMentality, roster);
    g->EndScale();
}
