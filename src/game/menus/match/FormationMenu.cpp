/*
 * Lets the user reorder a squad of 30 positions by confirming two of them, and judges, records,
 * keeps or discards each exchange. GoNext marks the first player; on the second confirmation
 * OnItemPressed swaps the two in the factory line-up, lets VerifySubstitution judge the result
 * during a match, and then either undoes the swap or hands it to ExchangeRequested. OnEnter saves
 * the line-ups so that GoBack can restore them from the closing dialog, while keeping them makes
 * GoNext copy the factory line-up into the match info. Touch and drawing follow whether a popup,
 * the dialog or the list is showing.
 */
#include "src/game/menus/match/FormationMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

using namespace MatchScreens;

namespace {

enum : unsigned { kBorder = 0xFF533D85, kDim = 0x80000000 };
// UpdateTouchpad handles drags and swipes only in the browse variant, so a popup or the dialog
// must set another one to hold the list still.
enum { kNewsReader = 110, kTouchBrowse = 0, kTouchDialog = 1, kTouchPopup = 2 };
// The panel switch: its caption ends at x 406, the icon's touch area starts at 390.
enum { kToggleWordX = 250, kToggleIconX = 390 };

// The list's condition and stamina of the formation screen's players.
class FormationStatus : public SquadView::Status {
public:
    FormationStatus(CFormationMenu* m, CGame* game) : m_menu(m), m_game(game) {}
    bool Injured(int pos) override { return m_menu->IsPlayerInjured(pos); }
    bool Yellowed(int pos) override { return m_menu->IsPlayerYellowed(pos); }
    bool Reded(int pos) override { return m_menu->IsPlayerReded(pos); }
    int Stamina(int pos) override
    {
        CTeam* t = m_menu->GetControlledTeam();
        if (!InMatchState(m_game) || !t || pos < 0 || pos >= 30)
            return 100;
        // The figure belongs to the player listed at this position: the one
        // of the eleven on the pitch who is that squad member, wherever an
        // exchange has put him in the list; a bench player is fresh.
        const int squad = SquadView::SquadAt(m_menu->GetMenuFactory(), pos);
        for (int k = 0; k < CTeam::kFieldPlayers; ++k)
            if (t->m_LineUp[k].squadRecord == squad) {
                CPlayer* p = t->GetPlayer(k);
                // Stamina is the complement of fatigue: a fatigue of 30 shows as 70. A missing
                // player object counts as fresh.
                return p ? 100 - p->GetCurrentFatigue() : 100;
            }
        return 100;
    }
    int Condition(int pos) override
    {
        CAIManager* ai = m_game ? m_game->GetAIManager() : nullptr;
        CDevice* d = ai ? ai->GetDevice() : nullptr;
        CTeam* t = m_menu->GetControlledTeam();
        if (!d || pos < 0 || pos >= 30)
            return 2;
        const int side = t && t->m_iTeamIndex == 1 ? 1 : 0;
        const int squad = SquadView::SquadAt(m_menu->GetMenuFactory(), pos);
        const int c = d->GetMatchInfo()->m_LineUp[side][squad].m_nStatus;
        // Only 0-4 are accepted as a condition; anything else shows as the middle value 2, as does
        // a missing device.
        return (c >= 0 && c <= 4) ? c : 2;
    }

private:
    CFormationMenu* m_menu;
    CGame* m_game;
};

// The cast holds because DrawItems passes this very screen as the menu along with the callback.
void PaintBoard(CMenu* m, CGraphics* g) { static_cast<CFormationMenu*>(m)->DrawFormation(g); }

}  // namespace

CFormationMenu::CFormationMenu(CMenuFactory* factory) : CMenu(factory)
{
    // The factory line-up maps a list position to a squad index, so this starts it with each
    // player at his own number.
    if (factory)
        for (int k = 0; k < 30; ++k)
            factory->m_nLineUp[k] = k;
    m_nItemCount = 2;
}

int CFormationMenu::Load()
{
    m_pBoard = m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr;
    return 1;
}

// This goes by the menu flow, while InMatchState is given the game. Cards and the way out depend
// on this one; judging an exchange and flagging it for the team manager depend on the other.
bool CFormationMenu::InMatch() const { return m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowPause; }

// The position is first turned into a squad index through the factory line-up, so the mark follows
// a player when he is exchanged. Unlike the cards, injuries are also reported outside a match.
bool CFormationMenu::IsPlayerInjured(int pos)
{
    if (!m_pTeam || pos < 0 || pos >= 30)
        return false;
    return m_pTeam->m_bInjured[SquadView::SquadAt(m_pMenuFactory, pos)] != 0;
}

bool CFormationMenu::IsPlayerYellowed(int pos)
{
    if (!m_pTeam || pos < 0 || pos >= 30 || !InMatch())
        return false;
    // Exactly one yellow card counts, so a player with two is not shown as merely booked.
    return m_pTeam->m_CardInfo[SquadView::SquadAt(m_pMenuFactory, pos)].m_iYellowCards == 1;
}

bool CFormationMenu::IsPlayerReded(int pos)
{
    if (!m_pTeam || pos < 0 || pos >= 30 || !InMatch())
        return false;
    return SquadSentOff(m_pTeam, SquadView::SquadAt(m_pMenuFactory, pos));
}

bool CFormationMenu::IsBanPlayerInSeq()
{
    for (int p = 0; p < CTeam::kFieldPlayers; ++p)
        if (IsPlayerReded(p))
            return true;
    return false;
}

// Expects the factory line-up to be swapped already, with firstPick and the cursor still on the
// two positions, so it must run before the pick is cleared. Only the re-entry and limit rules set
// m_nRefusal; the other refusals leave it for OnItemPressed to fill in.
bool CFormationMenu::VerifySubstitution()
{
    if (!m_pTeam || !m_pMenuFactory)
        return false;
    const int A = m_view.listTop + m_view.cursorRow;
    const int B = m_view.firstPick;
    if (A < 0 || A >= 30 || B < 0 || B >= 30)
        return false;
    const bool aOn = A < CTeam::kFieldPlayers, bOn = B < CTeam::kFieldPlayers;
    // 1. A change of places on the pitch: never into goal for a sent-off man.
    if (aOn && bOn)
        return !((A == 0 || B == 0) && IsPlayerReded(0));
    // 2. A sent-off (or suspended) player never comes on; two bench players
    //    who have played stay where they are.
    if (aOn != bOn) {
        // Since the swap is already made, the position on the pitch now holds the player who would
        // come on.
        if (IsPlayerReded(aOn ? A : B))
            return false;
    } else if (m_pTeam->m_LineUp[A].chosen || m_pTeam->m_LineUp[B].chosen) {
        return false;
    }
    // 3. Nobody replaces a sent-off player: he cannot go to the bench.
    if (InMatch() && ((bOn && IsPlayerReded(A)) || (aOn && IsPlayerReded(B))))
        return false;
    const int* lineUp = m_pMenuFactory->m_nLineUp;
    // This marks by squad index who is on the pitch now according to the team's table, which the
    // swap in the factory line-up has not touched. The next two rules compare the wanted eleven
    // with it.
    bool onPitch[30] = {};
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        const int s = m_pTeam->m_LineUp[k].squadRecord;
        if (s < 30)
            onPitch[s] = true;
    }
    // 4. A player substituted earlier never comes back.
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        const int s = lineUp[k];
        // Players already on the pitch are no newcomers, so only the others are looked up among
        // those who have played.
        if (s < 0 || s >= 30 || onPitch[s])
            continue;
        for (int j = 0; j < 30; ++j)
            if (m_pTeam->m_LineUp[j].squadRecord == s && m_pTeam->m_LineUp[j].chosen) {
                m_nRefusal = kReasonReEntry;
                return false;
            }
    }
    // 5. Substitutions asked now plus those made stay within the limit.
    int asked = 0;
    for (int s = 0; s < 30; ++s) {
        if (!onPitch[s])
            continue;
        bool stays = false;
        for (int k = 0; k < CTeam::kFieldPlayers; ++k)
            stays = stays || lineUp[k] == s;
        // Each player now on the pitch but absent from the wanted eleven counts as one
        // substitution. Comparing whole elevens means that an exchange taken back before the
        // stoppage costs nothing.
        asked += stays ? 0 : 1;
    }
    int played = 0;
    for (int j = 0; j < 30; ++j)
        played += m_pTeam->m_LineUp[j].chosen ? 1 : 0;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    const int limit = d ? d->GetMatchInfo()->m_nSubstitutions : 3;
    // The count of players who have played includes the eleven starters, hence the added
    // kFieldPlayers. With a limit of 3 and one change made, played is 12: asking for 2 gives 14
    // and passes, asking for 3 gives 15 and is refused.
    if (asked + played > limit + CTeam::kFieldPlayers) {
        m_nRefusal = kReasonLimit;
        return false;
    }
    return true;
}

void CFormationMenu::ExchangeRequested(int a, int b)
{
    if (!m_pTeam || a < 0 || a >= 30 || b < 0 || b >= 30)
        return;
    // Only the requested column changes here. The current one, squadRecord, stays as it is, so
    // VerifySubstitution can still tell who is really on the pitch.
    std::swap(m_pTeam->m_LineUp[a].member, m_pTeam->m_LineUp[b].member);
    // The team manager carries the difference out at the next stoppage.
    if (InMatchState(m_pGame) && m_pTeam->m_pShareStatus) {
        const int period = m_pTeam->m_pShareStatus->m_nPeriod;
        if (period >= MATCH_PERIOD_FIRST_HALF && period <= MATCH_PERIOD_EXTRA_SECOND)
            m_pTeam->m_pShareStatus->m_bSubstitutionsMade = 1;
    }
}

void CFormationMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    // The factory makes its board with its resources, which may come after
    // this screen's Load.
    if (!m_pBoard)
        Load();
    LoadSettingsBackground(f);
    m_bSuspendPopup = false;
    if (IsZirAzerez())
        f->m_nSubState = 7;
    CTeamManager* tm = Teams(m_pGame);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    const int side = m_pMPManager ? CMenu::GetTeamIDInCurrentState() : CTRL_TEAM_GAMEPLAY();
    m_bCountDown = m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0;
    // Any side other than 1 is treated as 0, here and in the match info lookups below, so the
    // index stays within the two teams.
    m_pTeam = tm ? tm->GetTeam(side == 1 ? 1 : 0) : nullptr;
    m_nTeamId = device ? device->GetMatchInfo()->m_nTeamID[side == 1 ? 1 : 0] : -1;
    if (m_nTeamId < 0 && m_pTeam)
        m_nTeamId = m_pTeam->m_nTeamID;
    if (m_pBoard)
        m_pBoard->SetControlTeam(m_pTeam);
    const bool inMatch = InMatch();
    m_view.squadSize = LoadRoster(m_pGame, f, m_pTeam, m_nTeamId, inMatch, m_view.roster);
    // The snapshot for a later discard has to be taken before squadRecord is overwritten further
    // down, or the team's former order would be lost.
    for (int i = 0; i < 30; ++i) {
        m_entry[0][i] = f->m_nLineUp[i];
        m_entry[1][i] = m_pTeam ? m_pTeam->m_LineUp[i].squadRecord : i;
        m_entry[2][i] = m_pTeam ? m_pTeam->m_LineUp[i].member : i;
    }
    m_view.InitPlayerHexagon(m_pGame, f);
    SetupBackground();
    // Coming back from the news reader keeps the cursor, an open pick and the changed mark; the
    // resets below are for a fresh visit.
    if (f->GetPreviousMenuId() == kNewsReader)
        return;
    m_bShowBack = true;
    m_nMode = kModeBrowsing;
    m_nItemCount = 2;
    m_view.markedPos = m_view.firstPick = -1;
    m_nNextLabel = kLabelPick;
    m_bShowNext = !IsZirAzerez();
    m_nTouchVariant = kTouchBrowse;
    m_view.listDrag = m_view.cardSwipe = 0;
    m_view.listTop = m_view.cursorRow = 0;
    m_view.ResetScrolls();
    m_bChanged = false;
    m_view.cardPage = 0;
    m_nRefusal = kReasonNone;
    m_view.markedSquad = -1;
    m_view.marked = 0;
    m_bRefusalPopup = false;
    int formation = device ? device->GetMatchInfo()->m_nFormation[side == 1 ? 1 : 0] : 0;
    // Formations run from 0 to 23; anything else falls back to 0 before it is used for the board
    // and the record lookup.
    if (formation < 0 || formation >= 24)
        formation = 0;
    if (m_pBoard && !inMatch)
        m_pBoard->SelectFormation(formation);
    if (tm && device)
        if (const _TeamFormation* rec = device->GetTeamFormationInfo(formation))
            tm->GetPlyDetailPosFlagFromTeamFormation(m_view.slotFlags, const_cast<_TeamFormation*>(rec));
    // Outside a match the factory order simply becomes the team's current order. During a match
    // squadRecord tells who is on the pitch, and overwriting it would spoil the substitution
    // count.
    if (!InMatchState(m_pGame) && m_pTeam)
        for (int i = 0; i < 30; ++i)
            m_pTeam->m_LineUp[i].squadRecord = (uint8_t)f->m_nLineUp[i];
    f->SetCurrentAnimation(MENU_SPRITE_MENUBG_02, 1, 6, true);
}

void CFormationMenu::OnExit()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS2);
    m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_MENUBG_02, 10, 8, false);
}

// Scrolls only when p is out of view. With 10 visible rows and the top at 0, position 14 moves the
// top to 5 and the cursor to row 9; position 3 seen from top 6 goes back to top 0, row 3.
void CFormationMenu::PlaceCursor(int p)
{
    const int rows = SquadView::VisibleRows(m_pGame);
    if (p < m_view.listTop || p >= m_view.listTop + rows)
        m_view.listTop = p < rows ? 0 : p - rows + 1;
    m_view.cursorRow = p - m_view.listTop;
}

void CFormationMenu::OnItemMoveDown()
{
    SquadView& v = m_view;
    if (m_nMode == kModeDialog) {
        CMenu::OnItemMoveDown();
        return;
    }
    if (m_bRefusalPopup || m_bSuspendPopup)
        return;
    // A tap on a list row put the cursor just above that row.
    if (m_bInTouch && m_nCursor != v.cursorRow && m_nCursor >= -1 && m_nCursor < SquadView::kRows)
        v.cursorRow = m_nCursor;
    const int rows = SquadView::VisibleRows(m_pGame);
    const int oldTop = v.listTop;
    v.cursorRow += 1;
    if (v.listTop + v.cursorRow == v.markedPos)
        v.cursorRow += 1;
    if (v.cursorRow >= rows) {
        v.cursorRow = (v.markedPos == oldTop + rows - 1) ? rows - 2 : rows - 1;
        v.listTop += 1;
        // The top stops where the last page is full: 25 players and 10 rows give 15. A squad
        // shorter than a page keeps the top at 0.
        if (v.listTop >= v.squadSize - rows)
            v.listTop = v.squadSize - rows < 0 ? 0 : v.squadSize - rows;
        else
            FrontDraw::Sound(m_pGame, kSoundMove);
    } else if (m_nMode == kModeBrowsing && !m_bRefusalPopup && !m_bSuspendPopup) {
        FrontDraw::Sound(m_pGame, kSoundMove);
    }
    // With fewer players than rows the cursor must not reach an empty row: for 7 players and top
    // 0, row 7 becomes 6.
    if (v.listTop + v.cursorRow >= v.squadSize)
        v.cursorRow = v.squadSize - 1 - v.listTop;
    // Keeping both cursors equal stops the next step during the same touch from being taken for a
    // new tap.
    m_nCursor = v.cursorRow;
    v.ResetScrolls();
    v.InitPlayerHexagon(m_pGame, m_pMenuFactory);
}

void CFormationMenu::OnItemMoveUp()
{
    SquadView& v = m_view;
    const int oldTop = v.listTop;
    v.cursorRow -= 1;
    if (v.listTop + v.cursorRow == v.markedPos)
        v.cursorRow -= 1;
    if (v.cursorRow < 0) {
        // With the list at its top and the marked player in row 0, a step up from row 1 skips over
        // him to -1, and this puts the cursor back on row 1.
        v.cursorRow = oldTop == v.markedPos ? 1 : 0;
        v.listTop -= 1;
        if (v.listTop < 0)
            v.listTop = 0;
        else
            FrontDraw::Sound(m_pGame, kSoundMove);
    } else {
        FrontDraw::Sound(m_pGame, kSoundMove);
    }
    v.ResetScrolls();
    v.InitPlayerHexagon(m_pGame, m_pMenuFactory);
}

// Adding 2 modulo 3 is one page back without a negative value: page 0 goes to page 2.
void CFormationMenu::OnItemMoveLeft() { m_view.cardPage = (m_view.cardPage + 2) % 3; }

void CFormationMenu::OnItemMoveRight() { m_view.cardPage = (m_view.cardPage + 1) % 3; }

void CFormationMenu::OnItemPageDown()
{
    m_bShowBack = true;
    m_bShowNext = !IsZirAzerez();
    m_nTouchVariant = kTouchBrowse;
    // A new panel switch starts only when toggleDone is set, so pressing again while one is
    // running does not restart its count.
    if (m_view.toggleDone) {
        m_view.toggleDone = 0;
        m_view.toggleCount = 10;
    }
}

// The first press opens a pick, a second on the same position drops it, and a second elsewhere
// carries out the exchange.
void CFormationMenu::OnItemPressed()
{
    if (IsZirAzerez())
        return;
    if (m_view.cursorRow < 0) {
        GoNext();
        return;
    }
    const int pos = m_view.listTop + m_view.cursorRow;
    if (m_view.firstPick < 0) {
        m_view.firstPick = pos;
        m_view.posScroll = 0;
        return;
    }
    if (pos == m_view.firstPick) {
        m_view.firstPick = -1;
        return;
    }
    int* lineUp = m_pMenuFactory->m_nLineUp;
    const int a = m_view.firstPick, b = pos;
    // The swap comes before the check because VerifySubstitution judges the line-up as it would be
    // afterwards.
    std::swap(lineUp[a], lineUp[b]);
    if (InMatchState(m_pGame) && !VerifySubstitution()) {
        if (m_nRefusal == kReasonNone)
            m_nRefusal = kReasonOther;
        // A refused exchange is undone by the same swap, before anything reaches the team's table.
        std::swap(lineUp[a], lineUp[b]);
        if (m_nRefusal == kReasonLimit) {
            m_bShowBack = false;
            m_bShowNext = false;
            m_nTouchVariant = kTouchPopup;
            m_bRefusalPopup = true;
        }
        m_nRefusal = kReasonNone;
        m_nPendingAction = kPendingNone;
        // The pick is still open at this point, so GoBack only closes it and returns the cursor to
        // the first player; it does not leave the screen.
        GoBack();
        return;
    }
    ExchangeRequested(a, b);
    m_view.firstPick = -1;
}

void CFormationMenu::Leave()
{
    if (InMatch()) {
        if (m_pGame)
            m_pGame->UpdateOrientation();
        m_pMenuFactory->ChangeMenu(kScreenPause);
    } else {
        m_pMenuFactory->ChangeMenu(kScreenHub);
    }
}

// An open popup takes the press first and is merely closed. After that come the multiplayer
// countdown, the two steps of an exchange and, last, the answer to the dialog.
void CFormationMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    if (m_bSuspendPopup || m_bRefusalPopup) {
        m_nTouchVariant = kTouchBrowse;
        m_bSuspendPopup = m_bRefusalPopup = false;
        m_bShowBack = m_bShowNext = true;
        m_nPendingAction = kPendingNone;
        return;
    }
    if (IsZirAzerez())
        return;
    // Once the countdown has run out the screen closes at once, without asking whether to keep the
    // changes.
    if (m_pMPManager && m_uiCountDownMTime >= m_uiCountDownLimit) {
        Leave();
        return;
    }
    SquadView& v = m_view;
    if (m_nMode == kModeBrowsing && !v.marked) {
        // The marked position is stored before the cursor moves on, since the move steps relative
        // to it and the list needs it to skip the picked player.
        v.markedPos = v.listTop + v.cursorRow;
        v.marked = 1;
        v.markedSquad = SquadView::SquadAt(f, v.markedPos);
        OnItemPressed();
        // The cursor steps off the picked row.
        if (v.markedPos + 1 >= v.squadSize) {
            v.cursorRow -= 1;
            if (v.cursorRow < 0) {
                v.cursorRow = 0;
                v.listTop = v.listTop > 0 ? v.listTop - 1 : 0;
            }
        } else if (++v.cursorRow > 10) {
            // Row 10 is the lowest the cursor takes here, so the list moves instead: row 10 with
            // top 4 becomes row 10 with top 5.
            v.cursorRow = 10;
            v.listTop += 1;
        }
        v.skillScroll = 0;
        m_nNextLabel = kLabelSwap;
        m_nPendingAction = kPendingNone;
        return;
    }
    if (m_nMode == kModeBrowsing) {
        // OnItemPressed needs the first pick and the cursor, so the marks are cleared only after
        // it returns.
        OnItemPressed();
        v.markedSquad = -1;
        v.posScroll = 0;
        m_bChanged = true;
        m_nPendingAction = kPendingNone;
        v.markedPos = -1;
        v.marked = 0;
        m_nNextLabel = kLabelPick;
        return;
    }
    // The dialog: 1 discards (text 207), 0 keeps (text 206).
    if (m_nCursor == 1) {
        FrontDraw::Sound(m_pGame, kSoundBack);
        // The mode is still the dialog, which makes GoBack restore the saved line-ups and leave.
        GoBack();
        return;
    }
    if (m_nCursor == 0)
        FrontDraw::Sound(m_pGame, kSoundNext);
    const int training = m_pGame ? m_pGame->m_nAIType : 0;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    // Keeping the changes writes the factory line-up into the match info for the team's own side.
    // The exception is AI types 5, 7 and 8 with the cursor above the first row, where the match
    // info stays as it was.
    if (!((training == 5 || training == 7 || training == 8) && v.cursorRow < 0) && device && m_pTeam) {
        const int side = m_pTeam->m_iTeamIndex == 1 ? 1 : 0;
        for (int k = 0; k < 30; ++k)
            device->GetMatchInfo()->m_LineUp[side][k].m_nSlot = (uint8_t)f->m_nLineUp[k];
    }
    m_nMode = kModeBrowsing;
    // This has to follow the copy above, because PlaceControlledPlayer searches the line-up just
    // written.
    if (!InMatch() && device)
        PlaceControlledPlayer(device->GetMatchInfo());
    Leave();
}

void CFormationMenu::PlaceControlledPlayer(_NewMatchInfo* info)
{
    if (!info || info->m_nControlMode <= CONTROL_MODE_SIDE)
        return;
    // The user who steers one chosen player steers him where the kept
    // line-up puts him: among the ten outfield positions of the home side he
    // plays him, anywhere else (bench, or not in the squad) he watches.
    int found = -1;
    // The search starts at 1 to leave out the goalkeeper, and a negative hero slot matches nobody.
    // Hero slot 9 kept at position 4 gives control slot 4; kept at position 15 it is not found, so
    // the slot is -1 and the computer plays both sides.
    for (int k = 1; k < CTeam::kFieldPlayers && found < 0; ++k)
        if (info->m_nHeroSlot >= 0 && info->m_LineUp[0][k].m_nSlot == info->m_nHeroSlot)
            found = k;
    info->m_nControlSlot = (int16_t)found;
    info->m_nControlMode = found >= 0 ? CONTROL_MODE_HERO : CONTROL_MODE_CPU_VS_CPU;
    // The camera the user chose for either way of playing.
    CTournament* store = CTournament::GetTournament();
    CKXCamera* camera = m_pGame ? m_pGame->GetKXCamera() : nullptr;
    if (store && camera) {
        const MainSetting& s = store->GetMainSetting();
        camera->SetCameraPlayMode(
            static_cast<CAMERA_PLAY_MODE>(found >= 0 ? s.cameraModeMatch1 : s.cameraMode));
    }
}

// Steps back one level at a time: the dialog discards and leaves, an open pick is closed, an
// unchanged screen is left, and a changed one may first bring up the question.
void CFormationMenu::GoBack()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    SquadView& v = m_view;
    const bool dialog = m_nMode == kModeDialog;
    if (dialog) {
        // All three columns go back together; restoring only some would leave the list, the
        // current order and the requested order in disagreement. The match info needs no undoing,
        // as only the keeping path writes it.
        for (int i = 0; i < 30; ++i) {
            f->m_nLineUp[i] = m_entry[0][i];
            if (m_pTeam) {
                m_pTeam->m_LineUp[i].squadRecord = (uint8_t)m_entry[1][i];
                m_pTeam->m_LineUp[i].member = (uint8_t)m_entry[2][i];
            }
        }
    } else if (v.marked || v.firstPick >= 0) {
        v.markedSquad = -1;
        v.posScroll = 0;
        // The cursor is placed while firstPick still holds the position; the line that resets it
        // comes after.
        if (v.firstPick >= 0)
            PlaceCursor(v.firstPick);
        m_nPendingAction = kPendingNone;
        m_nNextLabel = kLabelPick;
        v.firstPick = v.markedPos = -1;
        v.marked = 0;
        return;
    }
    if (!m_bChanged || dialog) {
        m_nMode = kModeBrowsing;
        Leave();
        return;
    }
    if (!InMatch() && IsBanPlayerInSeq()) {
        m_nTouchVariant = kTouchPopup;
        m_bSuspendPopup = true;
        m_nPendingAction = kPendingNone;
        return;
    }
    // With -1 neither answer is highlighted when the dialog opens.
    m_nCursor = -1;
    m_nMode = kModeDialog;
    m_bShowNext = m_bShowBack = false;
    m_nTouchVariant = kTouchDialog;
    m_nPendingAction = kPendingNone;
}

void CFormationMenu::Update()
{
    CMenu::Update();
    // A swipe only starts the slide in UpdateTouchpad; the card page changes here, when
    // UpdatePanels reports 1 for the next page or 0 for the previous one. Other results leave the
    // page alone.
    const int ended = m_view.UpdatePanels();
    if (ended == 1)
        OnItemMoveRight();
    else if (ended == 0)
        OnItemMoveLeft();
}

void CFormationMenu::UpdateTouchpad()
{
    if (m_nMode == kModeBrowsing)
        m_nCursor = m_view.cursorRow;
    // The flag is up only around the base class call, so OnItemMoveDown can tell a row tap from a
    // drag or a key.
    m_bInTouch = true;
    CMenu::UpdateTouchpad();
    m_bInTouch = false;
    if (m_nTouchVariant != kTouchBrowse || !m_pGame || !m_pGame->GetTouchpad())
        return;
    CTouchpad* pad = m_pGame->GetTouchpad();
    const stTouchPoint p = pad->GetPoint();
    SquadView& v = m_view;
    // The panel switch's caption (right-aligned at x 406, beside the icon)
    // switches the panel like the icon's own area does.
    if (pad->IsNewPress() && p.x >= kToggleWordX && p.x < kToggleIconX && p.y >= 55 && p.y < 95) {
        OnItemPageDown();
        return;
    }
    // A new press decides what the whole gesture does: on the list it drags rows, on the card it
    // swipes pages. It holds until release, even if the finger moves out of that area.
    if (pad->IsNewPress() && p.x > 50) {
        if (p.y > 100 && p.x <= 454 && p.y < 415)
            v.listDrag = 1;
        else if (p.x > 500 && p.x < 824 && p.y > 60 && p.y < 395)
            v.cardSwipe = 1;
        v.touchX = p.x;
        v.touchY = p.y;
    } else if (pad->IsPressed()) {
        // The start point moves along with each step, so a long drag gives several. From y 200,
        // reaching 214 moves the cursor down one row, and the next step is measured from 214.
        if (v.listDrag && std::abs(p.y - v.touchY) > 13) {
            const bool up = p.y - v.touchY < 1;
            v.touchY = p.y;
            v.touchX = p.x;
            m_bShowNext = !IsZirAzerez();
            if (up)
                OnItemMoveUp();
            else
                OnItemMoveDown();
        } else if (v.cardSwipe && std::abs(p.x - v.touchX) > 35) {
            v.slideDir = p.x > v.touchX ? 1 : 0;
            v.touchX = p.x;
            v.touchY = p.y;
            m_bShowNext = !IsZirAzerez();
            // While a slide is still running another swipe does not restart it.
            if (v.slideDone) {
                v.slideDone = 0;
                v.slideCount = 10;
            }
            FrontDraw::Sound(m_pGame, kSoundMove);
        }
    } else {
        v.listDrag = v.cardSwipe = 0;
    }
}

void CFormationMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CFormationMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, IsZirAzerez() ? kTitleTextZir : kTitleText); }

void CFormationMenu::DrawCommandBar(CGraphics* g)
{
    // The popups draw over the browsing mode and keep the bar, while the dialog brings its own two
    // answers and hides it.
    if (m_nMode == kModeBrowsing)
        CMenu::DrawCommandBar(g);
}

void CFormationMenu::DrawFormation(CGraphics* g)
{
    if (m_pBoard)
        m_pBoard->PaintFormation(g, 523, 75, -1, false, 0, 0, 0, &m_view.roster);
}

void CFormationMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    // This is repeated on every draw because several handlers switch the next button on again
    // without asking who leads the team.
    if (!IsTeamLeader())
        m_bShowNext = false;
    const int W = m_pGame->GetViewportWidth(), H = m_pGame->GetViewportHeight();
    CFont* f3 = Font(3);
    if (m_bSuspendPopup || m_bRefusalPopup) {
        g->m_color = kDim;
        g->FillRect(239, 114, 389, 269);
        g->m_color = kBorder;
        g->DrawRect(238, 113, 390, 270);
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 237, 110);
        if (f3) {
            char* text = StringInGame::GetText(m_bSuspendPopup ? kSuspensionText : kRefusalText);
            f3->SetFontColor(0);
            f3->InitPage(text, 300);
            f3->DrawPage(g, text, W / 2, H / 2 - 40, 17, 4);
        }
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nPendingAction == kPendingNext ? 9 : 8, 370, 310);
        if (f3)
            f3->DrawString(g, kOkText, 432, 340, 33);
        // Returning here, and after the dialog below, leaves the list undrawn while a question or
        // notice is open.
        return;
    }
    if (m_nMode == kModeDialog) {
        g->m_color = kDim;
        g->FillRect(240, 128, 387, 224);
        g->m_color = kBorder;
        g->DrawRect(240, 128, 387, 224);
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 237, 125);
        if (f3) {
            char* text = StringInGame::GetText(kDialogText);
            f3->SetFontColor(0);
            f3->InitPage(text, 350);
            f3->DrawPage(g, text, W / 2, H / 2 - 40, 17, 4);
            f3->DrawString(g, kDialogHeader, 435, 155, 33);
        }
        // The left button is no and belongs to cursor 1, the right one is yes and belongs to
        // cursor 0, matching the answers GoNext acts on.
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == 1 ? 9 : 8, 260, 270);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor != 0 ? 8 : 9, 471, 270);
        if (f3) {
            f3->DrawString(g, kNoText, 325, 305, 33);
            f3->DrawString(g, kYesText, 536, 305, 33);
        }
        return;
    }
    // The adapter lives only for this draw, so it always reads the present line-up and team.
    FormationStatus st(this, m_pGame);
    m_view.DrawBrowsing(g, this, m_pMenuFactory, st, m_view.firstPick, PaintBoard);
}
