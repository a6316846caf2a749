/*
 * Lets the player choose who takes a set piece from the rows of a squad list. OnEnter loads the
 * roster, puts the cursor on the current taker and remembers that row; moves and touches then
 * change the view's cursor row and leave the taker alone. GoNext writes the player at that row
 * into the shared match status, then returns to the pause screen in a two-phone game or sets the
 * paused match running again. GoBack restores the remembered row. Drawing is left to the squad
 * view, which asks a small status object about each row.
 */
#include "src/game/menus/match/SelectKickPlayerMenu.h"

#include <cstdlib>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Touchpad.h"

using namespace MatchScreens;

namespace {

enum { kNewsReader = 110 };

// Answers the squad view's questions about a row from the menu's own tests. DrawItems builds one
// on the stack for a single draw, so the raw menu pointer does not outlive the menu.
class TakerStatus : public SquadView::Status {
public:
    explicit TakerStatus(CSelectKickPlayerMenu* m) : m_menu(m) {}
    bool Injured(int pos) override { return m_menu->IsPlayerInjured(pos); }
    bool Yellowed(int pos) override { return m_menu->IsPlayerYellowed(pos); }
    bool Reded(int pos) override { return m_menu->IsPlayerReded(pos); }
    int Stamina(int pos) override
    {
        // The position serves directly as the field slot here, without the line-up mapping the
        // card and injury tests use. A fatigue of 30 gives a stamina of 70; a row with no player
        // reads 100.
        CTeam* t = m_menu->GetControlledTeam();
        CPlayer* p = t && pos >= 0 && pos < CTeam::kFieldPlayers ? t->GetPlayer(pos) : nullptr;
        return p ? 100 - p->GetCurrentFatigue() : 100;
    }
    // The list draws one fixed frame for conditions 0 to 4 on the taker screen, so a constant
    // within that range is enough.
    int Condition(int) override { return 2; }

private:
    CSelectKickPlayerMenu* m_menu;
};

// A plain function, because DrawBrowsing takes a function pointer. The cast holds since DrawItems
// passes this same menu along with it.
void PaintBoard(CMenu* m, CGraphics* g) { static_cast<CSelectKickPlayerMenu*>(m)->DrawFormation(g); }

_TeamShareStatus* Share(CGame* game)
{
    CTeamManager* tm = Teams(game);
    return tm ? tm->GetShareStatus() : nullptr;
}

}  // namespace

CSelectKickPlayerMenu::CSelectKickPlayerMenu(CMenuFactory* factory) : CMenu(factory)
{
    // Makes the list ignore marked rows and use the fixed condition frame.
    m_view.takerScreen = true;
    m_nItemCount = 2;
}

void CSelectKickPlayerMenu::LoadRes()
{
    m_pBoard = m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr;
}

bool CSelectKickPlayerMenu::IsPlayerInjured(int pos)
{
    // The flags are kept by squad place, so the list position is first mapped through the
    // factory's line-up.
    return m_pTeam && pos >= 0 && pos < 30 && m_pTeam->m_bInjured[SquadView::SquadAt(m_pMenuFactory, pos)] != 0;
}

bool CSelectKickPlayerMenu::IsPlayerYellowed(int pos)
{
    // Exactly one yellow card counts; two or more are treated as a sending-off by SquadSentOff.
    return m_pTeam && pos >= 0 && pos < 30 &&
           m_pTeam->m_CardInfo[SquadView::SquadAt(m_pMenuFactory, pos)].m_iYellowCards == 1;
}

bool CSelectKickPlayerMenu::IsPlayerReded(int pos)
{
    // Sendings-off matter just in the pause flow. In another flow no row counts as sent off, so
    // the cursor skips none.
    if (!m_pTeam || pos < 0 || pos >= 30 || !m_pMenuFactory || m_pMenuFactory->m_nFlow != kFlowPause)
        return false;
    return SquadSentOff(m_pTeam, SquadView::SquadAt(m_pMenuFactory, pos));
}

void CSelectKickPlayerMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    LoadRes();
    CTeamManager* tm = Teams(m_pGame);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    // In a two-phone game each phone takes the side of its own session state. A result other than
    // 1 is read as side 0 below.
    const int side = m_pMPManager ? CMenu::GetTeamIDInCurrentState() : CTRL_TEAM_GAMEPLAY();
    m_bCountDown = m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0;
    m_pTeam = tm ? tm->GetTeam(side == 1 ? 1 : 0) : nullptr;
    m_nTeamId = device ? device->GetMatchInfo()->m_nTeamID[side == 1 ? 1 : 0] : (m_pTeam ? m_pTeam->m_nTeamID : 0);
    if (m_pBoard)
        m_pBoard->SetControlTeam(m_pTeam);
    // Besides the roster this fills the factory's line-up, which SquadAt reads. It must therefore
    // run before the hexagon is built or a row is tested for cards.
    LoadRoster(m_pGame, f, m_pTeam, m_nTeamId, f->m_nFlow == kFlowPause, m_view.roster);
    // The list always shows the eleven on the pitch.
    m_view.squadSize = CTeam::kFieldPlayers;
    m_view.InitPlayerHexagon(m_pGame, f);
    SetupBackground();
    _TeamShareStatus* s = Share(m_pGame);
    // The entry row is kept for GoBack. Without a recorded taker both rows keep the values they
    // had.
    if (s && s->m_pSetPieceTaker) {
        m_view.cursorRow = m_nEntryRow = s->m_pSetPieceTaker->m_nSlot;
    }
    // On the way back from the news reader the card page, scrolls and slot flags stay as they
    // were; the roster and cursor above have already been refreshed.
    if (f->GetPreviousMenuId() == kNewsReader)
        return;
    m_bShowBack = true;
    m_nItemCount = 2;
    m_view.markedPos = m_view.firstPick = -1;
    m_nNextLabel = 1;
    m_bShowNext = !IsZirAzerez();
    m_view.listDrag = 0;
    m_view.ResetScrolls();
    m_view.listTop = 0;
    m_nTouchVariant = 0;
    m_view.cardPage = 1;
    if (tm && device && m_pTeam) {
        int formation = device->GetMatchInfo()->m_nFormation[side == 1 ? 1 : 0];
        // Formations run from 0 to 23; a number outside that range falls back to 0 before it is
        // used for the board and the lookup.
        if (formation < 0 || formation >= 24)
            formation = 0;
        if (m_pBoard)
            m_pBoard->SelectFormation(formation);
        // The list shows these flags as the positions of its first eleven rows, so a player is
        // labelled by his slot in the formation rather than by his own positions.
        if (const _TeamFormation* rec = device->GetTeamFormationInfo(formation))
            tm->GetPlyDetailPosFlagFromTeamFormation(m_view.slotFlags, const_cast<_TeamFormation*>(rec));
    }
}

void CSelectKickPlayerMenu::OnExit()
{
    FreeRes();
    if (m_pMenuFactory)
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_MENUBG_02, 10, 8, false);
}

void CSelectKickPlayerMenu::OnItemMoveDown()
{
    // With the cursor on row 3, a tap on row 7 arrives with the item cursor at 6; the view takes
    // over 6 and the step below lands on 7.
    SquadView& v = m_view;
    // A tap on a list row put the cursor just above that row.
    if (m_bInTouch && m_nCursor != v.cursorRow && m_nCursor >= -1 && m_nCursor < SquadView::kRows)
        v.cursorRow = m_nCursor;
    const int rows = SquadView::VisibleRows(m_pGame);
    // In a display mode with nine visible rows and eleven players, the last row is 8.
    const int last = (v.squadSize < rows ? v.squadSize : rows) - 1;
    int r = v.cursorRow + 1;
    while (r <= last && IsPlayerReded(r))
        ++r;
    if (r > last) {
        // Past the last row: the last row not sent off, without a sound.
        r = last;
        // With row 10 last and sent off, a move down from 9 runs past the end, starts again at 10
        // and steps back to 9. The search stops at row 0 whatever that player's state.
        while (r > 0 && IsPlayerReded(r))
            --r;
    } else {
        FrontDraw::Sound(m_pGame, kSoundMove);
    }
    v.cursorRow = r;
    // Keeps both cursors equal, so a further move in the same touch pass is not mistaken for a row
    // tap.
    m_nCursor = r;
    v.ResetScrolls();
    v.InitPlayerHexagon(m_pGame, m_pMenuFactory);
}

void CSelectKickPlayerMenu::OnItemMoveUp()
{
    SquadView& v = m_view;
    int r = v.cursorRow - 1;
    while (r >= 0 && IsPlayerReded(r))
        --r;
    // No search back down is made here, unlike the clamp in OnItemMoveDown; GoNext has its own
    // test for a sent-off player.
    if (r < 0)
        r = 0;
    else
        FrontDraw::Sound(m_pGame, kSoundMove);
    v.cursorRow = r;
    v.ResetScrolls();
    v.InitPlayerHexagon(m_pGame, m_pMenuFactory);
}

void CSelectKickPlayerMenu::OnItemPageDown()
{
    // A new toggle is accepted once the last has finished. UpdatePanels counts the ten updates
    // down and then swaps card and board.
    if (m_view.toggleDone) {
        m_view.toggleDone = 0;
        m_view.toggleCount = 10;
    }
}

void CSelectKickPlayerMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    CTeamManager* tm = Teams(m_pGame);
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    if (!f || !s)
        return;
    // The team awarded the set piece comes first; the controlled team stands in when none is
    // recorded.
    CTeam* team = s->m_pAwardedTeam ? s->m_pAwardedTeam : m_pTeam;
    // A sent-off player is no taker: the row clamp at the top can leave the
    // cursor on him, and the screen then keeps the taker and stays.
    if (IsPlayerReded(m_view.cursorRow))
        return;
    CPlayer* taker = team ? team->GetPlayer(m_view.cursorRow) : nullptr;
    if (!taker)
        return;
    // Read before the overwrite, since the change test below needs the earlier taker.
    CPlayer* before = s->m_pSetPieceTaker;
    s->m_pSetPieceTaker = taker;
    const int ms = s->m_eMatchState;
    const bool stoppage = ms == MATCH_STATE_CORNER || ms == MATCH_STATE_OFFSIDE_FREE_KICK ||
                          ms == MATCH_STATE_FOUL_FREE_KICK || ms == MATCH_STATE_PENALTY;
    // Slots are compared, and having had no taker before counts as a change.
    const bool changed = !before || before->m_nSlot != taker->m_nSlot;
    CKXCamera* camera = m_pGame ? m_pGame->GetKXCamera() : nullptr;
    if (m_pMPManager) {
        // Just the host restarts the placement, and just for a new taker in a stoppage; both
        // phones then go back to the pause screen.
        if (m_pMPManager->m_bIsParent && stoppage && changed) {
            if (camera)
                camera->PopCameraMode();
            tm->SetPlacementState((PLACEMENT_STATE)3);
        }
        f->ChangeMenu(kScreenPause);
        return;
    }
    // Unless a match is paused there is nothing to resume: the new taker stays recorded, but the
    // screen does not leave.
    CGSMatchPlaying* match = InMatchState(m_pGame) ? dynamic_cast<CGSMatchPlaying*>(m_pGame->GetCurrenState()) : nullptr;
    if (!match || match->GetPhase() != CGameState::PHASE_PAUSED)
        return;
    if (CSoundManager* sound = m_pGame->GetSoundManager()) {
        sound->StopBGM();
        sound->Resume(0);
    }
    match->SetPhase(CGameState::PHASE_RUNNING);
    if (CAIManager* ai = m_pGame->GetAIManager())
        ai->SetPaused(0, 0);
    if (CSoundManager* sound = m_pGame->GetSoundManager())
        sound->ResumeBankBGM();
    // Confirming the same player leaves the camera and the placement as they stand. A new one
    // drops the current camera mode and starts the placement again.
    if (stoppage && changed) {
        if (camera)
            camera->PopCameraMode();
        const bool scene8 = tm->GetPVManager() && tm->GetPVManager()->IsPVConditionUsed((PV_CONDITION)8);
        tm->SetPlacementState((PLACEMENT_STATE)(scene8 ? 11 : 3));
    }
}

void CSelectKickPlayerMenu::GoBack()
{
    m_view.cursorRow = m_nEntryRow;
    if (m_pGame)
        m_pGame->UpdateOrientation();
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenPause);
}

void CSelectKickPlayerMenu::Update()
{
    CMenu::Update();
    // The result is -1 while nothing ends, so the card page turns once, when the slide finishes,
    // not when the swipe begins.
    const int ended = m_view.UpdatePanels();
    if (ended == 1)
        OnItemMoveRight();
    else if (ended == 0)
        OnItemMoveLeft();
}

void CSelectKickPlayerMenu::UpdateTouchpad()
{
    // Starting from equal cursors lets OnItemMoveDown read a difference as a tap made during the
    // base class's handling.
    m_nCursor = m_view.cursorRow;
    m_bInTouch = true;
    CMenu::UpdateTouchpad();
    m_bInTouch = false;
    if (m_nTouchVariant != 0 || !m_pGame || !m_pGame->GetTouchpad())
        return;
    CTouchpad* pad = m_pGame->GetTouchpad();
    const stTouchPoint p = pad->GetPoint();
    SquadView& v = m_view;
    // Where the press starts decides what the finger does until release: x 51 to 454 and y 101 to
    // 414 drags the list, x 501 to 823 and y 61 to 394 swipes the card.
    if (pad->IsNewPress() && p.x > 50) {
        if (p.y > 100 && p.x <= 454 && p.y < 415)
            v.listDrag = 1;
        else if (p.x > 500 && p.x < 824 && p.y > 60 && p.y < 395)
            v.cardSwipe = 1;
        v.touchX = p.x;
        v.touchY = p.y;
    } else if (pad->IsPressed()) {
        // Each step needs more than 13 pixels since the last one and moves one row. From y 200,
        // reaching 214 moves down once and makes 214 the new start; a jump of 40 in one update is
        // still one row.
        if (v.listDrag && std::abs(p.y - v.touchY) > 13) {
            const bool up = p.y - v.touchY < 1;
            v.touchY = p.y;
            if (up)
                OnItemMoveUp();
            else
                OnItemMoveDown();
        } else if (v.cardSwipe && std::abs(p.x - v.touchX) > 35) {
            v.slideDir = p.x > v.touchX ? 1 : 0;
            v.touchX = p.x;
            // A swipe during a running slide can change its direction but does not restart its
            // count.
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

void CSelectKickPlayerMenu::DrawFormation(CGraphics* g)
{
    if (m_pBoard)
        m_pBoard->PaintFormation(g, 523, 75, -1, true, 0, 0, 0, &m_view.roster);
}

void CSelectKickPlayerMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFF533D85;
    TakerStatus st(this);
    m_view.DrawBrowsing(g, this, m_pMenuFactory, st, -1, PaintBoard);
}
