/*
 * Shows one team's squad as a scrolling list beside a formation board or a paged player card, and
 * hands the chosen player to the next screen of the running flow. The flow number in the menu
 * factory decides which team is loaded, what confirming does and where going back leads. List
 * positions become squad slots through the factory's switch order, so a swap changes that shared
 * order while the loaded records stay in slot order. Entry saves a copy of the order, which a
 * later discard needs. Touch gestures end in the same item methods as key input, and Update
 * finishes delayed panel switches and page turns.
 */
#include "src/game/menus/editor/TransferPlayerSelectionMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Cheat.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/editor/StrategyBoard.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85 };
// kCareerType is compared with the current tournament type; in that type the next button is hidden
// on entry and drags do not bring it back.
enum { kSoundMove = 373, kCareerType = 19 };
enum { kListX = 54, kListY = 100, kBoardX = 510, kBoardY = 150 };
// The yes text belongs to the keep button and the no text to the discard button, so the question
// has to be worded as "keep the changes?".
enum { kQuestionText = 1505, kQuestionHeader = 1614, kYesText = 206, kNoText = 207 };
// The card: rows from y 75, 23 pixels apart; labels at x 512, values right-
// aligned at x 807; the comparison column of a marked player at x 472.
enum { kCardRowY = 75, kCardRowStep = 23, kCardLabelX = 512, kCardValueX = 807, kCompareX = 472,
       // The card's clip rectangle, x 497 to 823 and y 57 to 428. CardClip narrows its width
       // during a page turn.
       kCardX = 497, kCardY = 57, kCardW = 326, kCardH = 371 };
// Sheet 10's frames: list rows, panel switch (idle / switching), page dots,
// the chart's backdrop; animation slot 1 plays the marked row.
enum { kFrameCursorRow = 48, kFrameRow = 49, kFrameSwitch = 5, kFrameSwitching = 6, kFramePageOn = 20,
       kFramePageOff = 21, kFrameChart = 19, kMarkedRowSlot = 1, kMarkedRowAnim = 6 };
// Chart axes: the eight ability bytes of the record in the chart's order.
const int kChartBytes[8] = {29, 24, 28, 27, 26, 25, 31, 30};
// Text ids indexed by the record's kLook2 byte. The first id is out of sequence with the other
// four, so a table is used instead of base plus value; the byte must be checked to be below 5
// first.
const int kLeanText[5] = {1320, 1530, 1531, 1532, 1533};

// Needs lo <= hi.
int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

// Both countdowns start in the done state, so Update neither switches the panel nor turns a page
// until one is requested. The board is the first panel shown.
CTransferPlayerSelectionMenu::CTransferPlayerSelectionMenu(CMenuFactory* factory)
    : CMenu(factory), m_nTeam(0), m_nPlayerCount(0), m_nFormation(0), m_players{}, m_nSavedOrder{}, m_nTopRow(0),
      m_nMarked(-1), m_bChanged(false), m_bQuestion(false), m_nCommentaryScroll(0), m_bBoard(true), m_nCardPage(0),
      m_bToggleDone(1), m_nToggleCount(kPanelFrames), m_bSlideDone(1), m_nSlideCount(kPanelFrames), m_nSlideDir(1),
      m_nSkillScroll(0), m_bListDrag(false), m_bCardSwipe(false), m_nTouchX(0), m_nTouchY(0), m_nHoldRow(-1),
      m_nHoldFrames(0), m_bTouchUsed(false), m_octagon()
{
    m_nItemCount = 2;
}

int CTransferPlayerSelectionMenu::Load()
{
    LoadRes();
    return 1;
}

void CTransferPlayerSelectionMenu::LoadRes() { (void)(m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr); }

// The number of rows the cursor can move over: the whole squad if it fits the window. It is at
// least 1 even for an empty squad, so that rows - 1 in OnItemMoveDown is never negative.
int CTransferPlayerSelectionMenu::WindowRows() const
{
    const int rows = m_nPlayerCount < kWindowRows ? m_nPlayerCount : kWindowRows;
    return rows > 0 ? rows : 1;
}

// Picks the team by flow, because each flow leaves its team in a different factory field. It needs
// a factory, which OnEnter checks before calling, and must run before LoadSquad, which reads
// m_nTeam.
void CTransferPlayerSelectionMenu::ChooseTeam()
{
    CMenuFactory* mf = m_pMenuFactory;
    switch (mf->m_nFlow) {
    case kFlowSource: m_nTeam = mf->m_nTransferSourceTeam; break;
    case kFlowPlayerEdit:
    case kFlowRenamed: m_nTeam = mf->m_nPlayerEditTeam; break;
    case kFlowTransferred: m_nTeam = mf->m_nTransferDestTeam; break;
    case kFlowHeroModel: m_nTeam = mf->m_nHeroModelTeam; break;
    default: {
        // Other flows list the home team, or the away team while a
        // competition runs in which the user's team plays away.
        CTournament* store = CTournament::GetTournament();
        const bool away = store && store->IsInTournament() && CTRL_TEAM_GAMEPLAY() == 1;
        m_nTeam = mf->GetTeamPanel(away ? 1 : 0).team;
        break;
    }
    }
}

// Fills m_players by squad slot, not by list position; SlotAt does the mapping later. The records
// are zeroed first, so slots past the player count, or all of them for a negative team, hold zeros
// and not the previous team's players.
void CTransferPlayerSelectionMenu::LoadSquad()
{
    _TeamDataBase record;
    std::memset(&record, 0, sizeof record);
    std::memset(m_players, 0, sizeof m_players);
    m_nPlayerCount = 0;
    m_nFormation = 0;
    if (m_nTeam < 0)
        return;
    CTeam::LoadTeamInfo(m_nTeam, &record);
    // The stored count is limited to the size of m_players before it bounds the loop below.
    m_nPlayerCount = Clamp(record.PlayerCount(), 0, kSquadSlots);
    m_nFormation = record.Formation();
    for (int slot = 0; slot < m_nPlayerCount; ++slot) {
        // Teams above 405 have their players at a fixed place, kSquadSlots per team: team 406,
        // slot 2 is 406 * kSquadSlots + 2. The other teams go through the member lookup.
        const int index = m_nTeam > 405 ? m_nTeam * kSquadSlots + slot : CTeam::GetTeamMemberIndex(m_nTeam, slot);
        CTeam::LoadPlayerDataBase(index, &m_players[slot], m_nTeam);
    }
}

// The order of steps matters: the team is chosen before its squad is loaded, and the chart is
// built last because it reads the loaded records, the switch order and the reset cursor.
void CTransferPlayerSelectionMenu::OnEnter()
{
    if (!m_pMenuFactory)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    // Back from the news reader the list stays as it was.
    if (mf->GetPreviousMenuId() == 110)
        return;
    ChooseTeam();
    LoadSquad();
    // This is the copy that the discard answer in GoNext writes back.
    for (int i = 0; i < kSquadSlots; ++i)
        m_nSavedOrder[i] = mf->m_nSwitchOrder[i];
    m_nTopRow = 0;
    m_nCursor = 0;
    m_nMarked = -1;
    m_bChanged = false;
    m_bQuestion = false;
    m_nTouchVariant = 0;
    m_nCommentaryScroll = 0;
    m_nItemCount = 2;
    m_bShowNext = true;
    m_bShowBack = true;
    m_nNextLabel = 1;
    CTournament* store = CTournament::GetTournament();
    if (store && store->GetCurTourType() == kCareerType)
        m_bShowNext = false;
    // This overrides the career check above: the list shown after a finished transfer can only be
    // left forwards, so next must be visible here and back must not.
    if (mf->m_nFlow == kFlowTransferred) {
        m_bShowBack = false;
        m_bShowNext = true;
        m_nNextLabel = 0;
    }
    // The card opens on its profile; the board or the card, whichever
    // showed when the screen was left, shows again.
    m_nCardPage = kPageProfile;
    m_bToggleDone = 1;
    m_nToggleCount = kPanelFrames;
    m_bSlideDone = 1;
    m_nSlideCount = kPanelFrames;
    m_nSkillScroll = 0;
    EndGestures();
    // DrawPlayerList plays this slot for the marked row, so the animation has to be set before the
    // first draw.
    mf->SetCurrentAnimation(MENU_SPRITE_MENUBG_02, kMarkedRowSlot, kMarkedRowAnim, true);
    InitPlayerHexagon();
}

// The absolute list position of the cursor: with m_nTopRow 4 and m_nCursor 3 it is 7. A cursor of
// -1, above the list, counts as window row 10. The result is clamped so that it can index the
// switch order even when the list is short.
int CTransferPlayerSelectionMenu::SelectedPosition() const
{
    const int p = m_nTopRow + (m_nCursor < 0 ? 10 : m_nCursor);
    return Clamp(p, 0, kSquadSlots - 1);
}

// Translates a list position into the squad slot that indexes m_players. If the switch order holds
// 5 at position 2, the third row shows the player in slot 5. A position outside the order, or no
// factory, gives slot 0.
int CTransferPlayerSelectionMenu::SlotAt(int position) const
{
    if (!m_pMenuFactory || position < 0 || position >= kSquadSlots)
        return 0;
    const int slot = m_pMenuFactory->m_nSwitchOrder[position];
    // An order entry outside the squad shows the slot of its own position.
    return slot >= 0 && slot < kSquadSlots ? slot : position;
}

void CTransferPlayerSelectionMenu::Update()
{
    CMenu::Update();
    if (m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowHeroModel && !m_bQuestion) {
        // This runs on each frame of the hero flow, so a value written to m_bShowNext elsewhere
        // lasts only until the next update. It is skipped while the question is open, which keeps
        // next hidden there.
        const _PlayerDataBase& p = Player(SlotAt(SelectedPosition()));
        // A goalkeeper cannot be the model of a hero.
        m_bShowNext = !(DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags) & 1);
    }
    // A requested panel switch and a card slide each take kPanelFrames
    // frames; the page turns when the slide is over.
    if (!m_bToggleDone && --m_nToggleCount <= 0) {
        m_bToggleDone = 1;
        m_bBoard = !m_bBoard;
        if (!m_bBoard)
            m_nCardPage = kPageProfile;
    }
    // The page is turned by the same methods the left and right keys use, which also reset the
    // skill scroll. m_nSlideDir is read now, so a swipe made during the slide can still change the
    // direction.
    if (!m_bSlideDone && --m_nSlideCount <= 0) {
        m_bSlideDone = 1;
        if (m_nSlideDir)
            OnItemMoveRight();
        else
            OnItemMoveLeft();
    }
}

// Returns the window row under a point, not the absolute position, or -1. The last three pixels of
// a row step are the gap between rows and hit nothing, and neither do window rows past the end of
// the squad.
int CTransferPlayerSelectionMenu::RowAt(int x, int y) const
{
    if (x < kListX || x >= kListX + 398 || y < kListY)
        return -1;
    const int r = (y - kListY) / kRowStep;
    if (r >= kWindowRows || y - kListY - r * kRowStep >= kRowStep - 3)
        return -1;
    return m_nTopRow + r < m_nPlayerCount ? r : -1;
}

// Resets all per-touch state. It runs at each new press and after a release, so nothing from one
// finger contact carries over to the next.
void CTransferPlayerSelectionMenu::EndGestures()
{
    m_bListDrag = m_bCardSwipe = false;
    m_nHoldRow = -1;
    m_nHoldFrames = 0;
    m_bTouchUsed = false;
}

void CTransferPlayerSelectionMenu::UpdateTouchpad()
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // Lifting a finger that scrolled the list or made a long press is not
    // also a tap on the row it lifts from.
    if (pad && pad->IsReleased() && m_bTouchUsed) {
        // The base class is not called on this path, so the held item it would act on is cleared
        // by hand. This test must come before EndGestures further down, which resets m_bTouchUsed.
        m_uiHeldMask = 0;
        m_nHeldItem = -1;
        m_nHeldKind = -1;
    } else {
        CMenu::UpdateTouchpad();
    }
    if (!pad)
        return;
    CTournament* store = CTournament::GetTournament();
    const bool career = store && store->GetCurTourType() == kCareerType;
    const stTouchPoint p = pad->GetPoint();
    // A press decides once which gesture may follow. A drag that starts in the list keeps
    // scrolling it even after the finger leaves the area.
    if (pad->IsNewPress()) {
        EndGestures();
        if (p.x > kListLeft) {
            if (p.y > kListTop && p.x <= kListRight && p.y < kListBottom)
                m_bListDrag = true;
            else if (p.x > kCardLeft && p.x < kCardRight && p.y > kCardTop && p.y < kCardBottom)
                m_bCardSwipe = true;
        }
        m_nTouchX = p.x;
        m_nTouchY = p.y;
        // While the question is open no row can be held, so a long press cannot mark a player
        // behind it.
        m_nHoldRow = m_bQuestion ? -1 : RowAt(p.x, p.y);
        return;
    }
    if (pad->IsPressed()) {
        // One cursor step is made each time the finger has moved more than kDragStep from the
        // stored point. The point then jumps to the finger, so a fast move covering several steps
        // within one frame still gives one step.
        if (m_bListDrag && std::abs(p.y - m_nTouchY) > kDragStep) {
            const bool up = p.y - m_nTouchY < 1;
            m_nTouchX = p.x;
            m_nTouchY = p.y;
            if (!career)
                m_bShowNext = true;
            // Dropping the held row stops a scrolling finger from also marking a player. It
            // matters too because the stored row is relative to the window, which the step below
            // may scroll.
            m_nHoldRow = -1;
            m_bTouchUsed = true;
            if (up)
                OnItemMoveUp();
            else
                OnItemMoveDown();
        } else if (m_bCardSwipe && std::abs(p.x - m_nTouchX) > kSwipeStep) {
            // The direction is updated even while a slide is running, but the countdown is started
            // only when none is, so repeated swipes cannot postpone the page turn.
            m_nSlideDir = p.x > m_nTouchX ? 1 : 0;
            m_nTouchX = p.x;
            m_nTouchY = p.y;
            if (!career)
                m_bShowNext = true;
            if (m_bSlideDone) {
                m_bSlideDone = 0;
                m_nSlideCount = kPanelFrames;
            }
            FrontDraw::Sound(m_pGame, kSoundMove);
        }
        // A finger resting on a row marks it: the press of the row, which a
        // tap cannot give because a tap confirms the row's player.
        if (m_nHoldRow >= 0 && ++m_nHoldFrames >= kHoldFrames) {
            m_nCursor = m_nHoldRow;
            m_nHoldRow = -1;
            m_bTouchUsed = true;
            OnItemPressed();
        }
        return;
    }
    if (pad->IsReleased()) {
        // A touch that began in the list or card area passes the absolute list position to
        // CheatInput, unless CHEAT_CODE_0 tests as on. Here a cursor above the list counts as row
        // 0, not row 10 as in SelectedPosition. It must run before EndGestures clears the two
        // flags.
        if ((m_bListDrag || m_bCardSwipe) && !TestCheat(CHEAT_CODE_0))
            CheatInput((unsigned short)(m_nTopRow + (m_nCursor < 0 ? 0 : m_nCursor)));
        EndGestures();
    }
}

// Moves the cursor down inside the window; on the last row the cursor stays and the window scrolls
// by one until the last player is shown. There is no wrap to the top.
void CTransferPlayerSelectionMenu::OnItemMoveDown()
{
    if (m_bQuestion) {
        CMenu::OnItemMoveDown();
        return;
    }
    const int rows = WindowRows();
    ++m_nCursor;
    if (m_nCursor >= rows) {
        m_nCursor = rows - 1;
        if (m_nTopRow + rows < m_nPlayerCount)
            ++m_nTopRow;
    }
    // For an empty squad the cursor becomes 0 - 1 - 0 = -1 here, and the next check brings it back
    // to 0, so that -1 is not left behind as "above the list".
    if (m_nTopRow + m_nCursor >= m_nPlayerCount)
        m_nCursor = m_nPlayerCount - 1 - m_nTopRow;
    if (m_nCursor < 0)
        m_nCursor = 0;
    FrontDraw::Sound(m_pGame, kSoundMove);
    m_nSkillScroll = 0;
    InitPlayerHexagon();
}

// The mirror of OnItemMoveDown: on the top row the window scrolls up until it shows the first
// player. From a cursor of -1 it also lands on row 0.
void CTransferPlayerSelectionMenu::OnItemMoveUp()
{
    if (m_bQuestion) {
        CMenu::OnItemMoveUp();
        return;
    }
    --m_nCursor;
    if (m_nCursor < 0) {
        m_nCursor = 0;
        if (m_nTopRow > 0)
            --m_nTopRow;
    }
    FrontDraw::Sound(m_pGame, kSoundMove);
    m_nSkillScroll = 0;
    // The chart holds a copy of the selected player's values, so it has to be rebuilt after each
    // move.
    InitPlayerHexagon();
}

void CTransferPlayerSelectionMenu::OnItemMoveLeft()
{
    // kCardPages is added before the subtraction because % in C++ keeps the sign: from page 0,
    // plain -1 % kCardPages would give -1 and not the last page.
    m_nCardPage = (m_nCardPage + kCardPages - 1) % kCardPages;
    m_nSkillScroll = 0;
}

void CTransferPlayerSelectionMenu::OnItemMoveRight()
{
    m_nCardPage = (m_nCardPage + 1) % kCardPages;
    m_nSkillScroll = 0;
}

// Requests the switch between board and card; Update carries it out when the countdown ends. A
// request made while a switch is pending does not restart the count.
void CTransferPlayerSelectionMenu::OnItemPageDown()
{
    if (m_bQuestion)
        return;
    // After the destination list of a transfer back stays hidden.
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    CTournament* store = CTournament::GetTournament();
    m_bShowBack = flow != kFlowTransferred;
    m_bShowNext = !(store && store->GetCurTourType() == kCareerType);
    m_nTouchVariant = 0;
    if (m_bToggleDone) {
        m_bToggleDone = 0;
        m_nToggleCount = kPanelFrames;
    }
}

// Copies the eight chart bytes of the selected player into the octagon. Callers must have settled
// the cursor, the window and the switch order first.
void CTransferPlayerSelectionMenu::InitPlayerHexagon()
{
    const _PlayerDataBase& p = Player(SlotAt(SelectedPosition()));
    int values[8];
    for (int i = 0; i < 8; ++i)
        values[i] = p.data[kChartBytes[i]];
    m_octagon.Init(values, m_pGame && m_pGame->GetLanguageIndex() == 5 ? 2.7f : 2.5f);
}

// Exchanges two list positions in the factory's shared order. m_players is not touched, since its
// index is the squad slot. Positions outside the order are refused without setting m_bChanged.
void CTransferPlayerSelectionMenu::SwapPositions(int a, int b)
{
    CMenuFactory* mf = m_pMenuFactory;
    if (!mf || a < 0 || b < 0 || a >= kSquadSlots || b >= kSquadSlots)
        return;
    const int t = mf->m_nSwitchOrder[a];
    mf->m_nSwitchOrder[a] = mf->m_nSwitchOrder[b];
    mf->m_nSwitchOrder[b] = t;
    // The line-up table of the team the user controls follows the list.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (CTeam* team = tm ? tm->GetTeam(CTRL_TEAM_GAMEPLAY()) : nullptr) {
        const _LineUpEntry e = team->m_LineUp[a];
        team->m_LineUp[a] = team->m_LineUp[b];
        team->m_LineUp[b] = e;
    }
    // From now on GoBack asks its question before leaving. Swapping the same two players back does
    // not clear this.
    m_bChanged = true;
}

// The first press marks a position, a press on the same one removes the mark, and a press on
// another swaps the two. The mark is an absolute position, so it survives scrolling. With
// positions 2 and 7 the first press stores 2 and the second calls SwapPositions(2, 7).
void CTransferPlayerSelectionMenu::OnItemPressed()
{
    if (m_nCursor < 0) {
        GoNext();
        return;
    }
    const int p = SelectedPosition();
    if (m_nMarked < 0) {
        m_nMarked = p;
    } else if (m_nMarked == p) {
        m_nMarked = -1;
    } else {
        SwapPositions(m_nMarked, p);
        m_nMarked = -1;
    }
}

// Stores the choice in the fields the next screen of the flow uses. It expects a factory and no
// pending mark; GoNext sees to both.
void CTransferPlayerSelectionMenu::ConfirmByFlow()
{
    CMenuFactory* mf = m_pMenuFactory;
    // The squad slot shown at the chosen list position: after rows were
    // swapped this is still the player the user sees there.
    const int slot = SlotAt(SelectedPosition());
    switch (mf->m_nFlow) {
    case kFlowSource: {
        mf->m_nTransferPlayerIndex = slot;
        const char* name = reinterpret_cast<const char*>(Player(slot).data + _PlayerDataBase::kName);
        // The name in the record may fill its field without a terminator, so the length is bounded
        // and the zero is added by hand. The target must hold kNameLength + 1 bytes.
        const size_t n = strnlen(name, DataBaseLayout::kNameLength);
        std::memcpy(mf->m_szTransferPlayerName, name, n);
        mf->m_szTransferPlayerName[n] = 0;
        mf->m_nFlow = kFlowDestination;
        mf->ChangeMenu(kTeamPicker);
        break;
    }
    case kFlowPlayerEdit:
    case kFlowRenamed:
        // A return from a finished rename goes back into the normal edit flow, so another player
        // can be renamed in turn.
        mf->m_nFlow = kFlowPlayerEdit;
        mf->m_nRenamePlayerIndex = slot;
        mf->ChangeMenu(kNameEntry);
        break;
    case kFlowTransferred:
        // Here the flow changes after ChangeMenu, unlike in the other cases, so ChangeMenu itself
        // still sees kFlowTransferred.
        mf->ChangeMenu(kEditorTeamMenu);
        mf->m_nFlow = kFlowEditorTeams;
        break;
    case kFlowHeroModel: {
        mf->m_nHeroModelSlot = slot;
        CTournament* store = CTournament::GetTournament();
        if (CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr)
            career->CreateTemplateHero(mf->m_nHeroModelTeam, slot);
        mf->m_nFlow = kFlowHeroCreate;
        mf->ChangeMenu(kCreateHeroMenu);
        break;
    }
    default:
        break;
    }
}

// Confirms, in this order: an answer to the open question, a pending mark, or the selected player.
// While a mark is pending no player is passed on.
void CTransferPlayerSelectionMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    if (m_bQuestion) {
        // Keep leaves the order as it is now; discard puts back the order
        // found on entry. Either way the screen then goes back.
        if (m_nCursor == kAnswerDiscard) {
            for (int i = 0; i < kSquadSlots; ++i)
                m_pMenuFactory->m_nSwitchOrder[i] = m_nSavedOrder[i];
        } else if (m_nCursor != kAnswerKeep) {
            return;
        }
        // Both flags must be cleared before GoBack is called; with m_bChanged still set and the
        // question closed, GoBack would open the question again.
        m_bQuestion = false;
        m_bChanged = false;
        m_nTouchVariant = 0;
        m_bShowBack = true;
        m_bShowNext = true;
        m_nCursor = 0;
        GoBack();
        return;
    }
    // A marked position is completed first: with the cursor on another
    // position the two change places, on the marked one the mark goes.
    if (m_nMarked >= 0) {
        // OnItemPressed calls GoNext when the cursor is negative, so without this check the two
        // would call each other endlessly while a mark is pending.
        if (m_nCursor >= 0)
            OnItemPressed();
        return;
    }
    // An empty squad offers nobody to confirm. The flow after a transfer is let through because
    // its confirm step uses no player and is the way out of the screen.
    if (m_nPlayerCount <= 0 && m_pMenuFactory->m_nFlow != kFlowTransferred)
        return;
    ConfirmByFlow();
}

// Undoes one layer per call: first a mark, then the question about changed order, then the screen
// itself. Because a mark is removed first, the question never opens with one pending.
void CTransferPlayerSelectionMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_nMarked >= 0) {
        m_nMarked = -1;
        return;
    }
    if (m_bChanged && !m_bQuestion) {
        m_bQuestion = true;
        m_bShowBack = false;
        m_bShowNext = false;
        m_nTouchVariant = kQuestionList;
        // The cursor now counts the question's answers and no longer list rows. It starts on -1,
        // and GoNext sets it back to row 0 after an answer.
        m_nCursor = -1;
        return;
    }
    CMenuFactory* mf = m_pMenuFactory;
    switch (mf->m_nFlow) {
    case kFlowPlayerEdit:
    case kFlowRenamed:
        mf->m_nFlow = kFlowPlayerEdit;
        mf->ChangeMenu(kTeamPicker);
        break;
    case kFlowSource:
    case kFlowHeroModel:
        mf->ChangeMenu(kTeamPicker);
        break;
    default:
        break;
    }
}

void CTransferPlayerSelectionMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

// Flows without an entry in the switch draw no title at all.
void CTransferPlayerSelectionMenu::DrawTitle(CGraphics* g)
{
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    int title = -1, second = -1;
    switch (flow) {
    case kFlowSource: title = 1638; second = 1638; break;
    case kFlowTransferred: title = 1638; break;
    case kFlowPlayerEdit: title = 1671; second = 1939; break;
    case kFlowRenamed: title = 1660; second = 1660; break;
    default: break;
    }
    // In editor mode 0 the second title covers the first.
    if (second >= 0 && m_pMenuFactory && m_pMenuFactory->m_nTransferMode == 0)
        title = second;
    if (title >= 0)
        CMenu::DrawTitle(g, title);
}

// Draws the flow's hint in the right half of the top strip, centred if it fits and scrolling if
// not. The scroll advances once per draw, so its speed follows the frame rate.
void CTransferPlayerSelectionMenu::DrawCommentary(CGraphics* g)
{
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    const int textId = flow == kFlowSource ? 1661 : flow == kFlowPlayerEdit ? 1662
                     : flow == kFlowTransferred ? 1657 : flow == kFlowRenamed ? 1663 : -1;
    CFont* f = Font(2);
    if (textId < 0 || !f || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int boxX = W / 2, boxW = W / 2 - 10;
    char* text = StringInGame::GetText(textId);
    f->UpdateStringSize(text, false);
    const int width = f->GetMeasuredWidth();
    f->SetFontColor(0);
    g->SetClip(boxX, 0, boxW, 30);
    if (width <= boxW) {
        f->DrawString(g, text, boxX + boxW / 2, 8, 17);
    } else {
        // Wider than the box: it runs leftwards and comes in again at the
        // right edge once it has gone past the left one.
        const int x = boxX + boxW - m_nCommentaryScroll;
        f->DrawString(g, text, x, 8, 20);
        // With a viewport 800 wide the box is 390 wide from x 400. A text of 500 starts at x 790,
        // and at scroll 890 it stands at x -100, so its right end has just reached the box's left
        // edge; the next step restarts it.
        if (++m_nCommentaryScroll > boxW + width)
            m_nCommentaryScroll = 0;
    }
    g->SetClip(0, 0, W, m_pGame->GetViewportHeight());
}

// Draws the visible part of the list. The position picks the slot and the slot picks the record,
// so swapped players appear in their new rows without reloading.
void CTransferPlayerSelectionMenu::DrawPlayerList(CGraphics* g, int x, int y)
{
    CFont* f = Font(3);
    ASprite* sheet = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
    const int rows = m_nPlayerCount - m_nTopRow < kWindowRows ? m_nPlayerCount - m_nTopRow : kWindowRows;
    for (int r = 0; r < rows; ++r) {
        const int position = m_nTopRow + r;
        const int slot = SlotAt(position);
        const _PlayerDataBase& p = Player(slot);
        const int ry = y + kRowStep * r;
        const bool cursor = r == m_nCursor && !m_bQuestion;
        const bool marked = position == m_nMarked;
        // The marked row plays the sheet's marked-row animation; the cursor
        // row is lit.
        g->m_color = 0xFFFFFFFF;
        if (marked && sheet)
            sheet->PaintAndUpdateCurrentAnimation(g, kMarkedRowSlot, x - 12, ry, 0, 0, 0);
        else
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, cursor ? kFrameCursorRow : kFrameRow, x - 12, ry);
        if (!f)
            continue;
        char number[8];
        std::snprintf(number, sizeof number, "%d", p.data[_PlayerDataBase::kShirtNumber]);
        f->SetFontColor(cursor || marked ? 0 : 5);
        f->DrawString(g, number, x + 18, ry + kRowStep / 2 - 1, 3);
        const int flags = DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
        const int id = p.PlayerID();
        // A player known to the tournament store gets the database name; for an id outside its
        // range the name in the loaded record is used instead.
        const char* shown = id >= 0 && CTournament::GetTournament() && id < CTournament::GetTournament()->GetPlayerCount()
                                ? CDataBase::GetPlayerName((unsigned short)id)
                                : p.Name();
        char name[DataBaseLayout::kNameLength + 1];
        // The name is cut at kNameLength and terminated locally, as the source may fill its whole
        // field.
        const size_t n = strnlen(shown, DataBaseLayout::kNameLength);
        std::memcpy(name, shown, n);
        name[n] = 0;
        f->DrawString(g, name, x + 50, ry + kRowStep / 2 - 1, 6);
        f->DrawString(g, (flags & 1) ? (char*)"GK" : (char*)"", x + 370, ry + kRowStep / 2 - 1, 3);
    }
    // Arrows while more rows lie above or below the window.
    g->m_color = 0xFFFFFFFF;
    if (m_nTopRow > 0)
        g->FillTriangle(x + 199, y - 14, x + 189, y - 4, x + 209, y - 4);
    if (m_nTopRow + kWindowRows < m_nPlayerCount)
        g->FillTriangle(x + 199, y + kRowStep * kWindowRows + 10, x + 189, y + kRowStep * kWindowRows,
                        x + 209, y + kRowStep * kWindowRows);
}

// Draws a label, if its id is not negative, and a two-digit value. The colour follows the value as
// given, the digits the clamped one: 103 is drawn as 99 in the top colour, and 7 as 07.
void CTransferPlayerSelectionMenu::DrawPlayerAbility(CGraphics* g, int value, int label, int x, int y, int width)
{
    CFont* f = Font(2);
    if (!f)
        return;
    if (label >= 0) {
        f->SetFontColor(0);
        f->DrawString(g, label, x, y, 20);
    }
    unsigned colour = 0xFFFFFFFF;
    if (value > 94)
        colour = 0xFFB10000;
    else if (value >= 90)
        colour = 0xFFEB3434;
    else if (value >= 80)
        colour = 0xFFE76B11;
    else if (value >= 70)
        colour = 0xFF00A000;
    const int v = Clamp(value, 0, 99);
    g->m_color = colour;
    f->DrawNumber(g, v / 10, x + width - 15, y, 17);
    f->DrawNumber(g, v % 10, x + width, y, 17);
    g->m_color = 0xFFFFFFFF;
}

void CTransferPlayerSelectionMenu::DrawPlayerInfo(CGraphics* g)
{
    if (m_nPlayerCount <= 0)
        return;
    const _PlayerDataBase& p = Player(SlotAt(SelectedPosition()));
    CFont* f = Font(2);
    if (!f)
        return;
    if (m_nCardPage == kPageProfile) {
        const int id = p.PlayerID();
        CTournament* store = CTournament::GetTournament();
        const char* shown = id >= 0 && store && id < store->GetPlayerCount()
                                ? CDataBase::GetPlayerName((unsigned short)id)
                                : p.Name();
        std::string positions;
        const int flags = DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
        // Each set position bit is turned into a text id, and ids outside 3 to 21 are left out.
        // The names are joined with single spaces, with none before the first.
        for (int b = 0; b < 16; ++b) {
            const int t = (flags & (1 << b)) ? CTeamManager::GetPosTextIndex(1 << b, 1) : -1;
            if (t >= 3 && t <= 21) {
                if (!positions.empty())
                    positions += " ";
                positions += StringInGame::GetText(t);
            }
        }
        const int foot = p.data[_PlayerDataBase::kLook1];
        const int lean = p.data[_PlayerDataBase::kLook2];
        // The order of these values must match the label texts, which are taken as 1567 + i below.
        std::string values[8];
        values[0] = std::string(shown, strnlen(shown, DataBaseLayout::kNameLength));
        values[1] = StringInGame::GetText(2504 + p.data[_PlayerDataBase::kNation]);
        values[2] = std::to_string((int)p.data[_PlayerDataBase::kAge]);
        values[3] = positions;
        values[4] = std::to_string((int)p.data[_PlayerDataBase::kHeight]) + StringInGame::GetText(249);
        values[5] = std::to_string((int)p.data[_PlayerDataBase::kWeight]) + StringInGame::GetText(250);
        values[6] = StringInGame::GetText(foot == 0 ? 1537 : foot == 1 ? 1536 : 2126);
        values[7] = lean < 5 ? StringInGame::GetText(kLeanText[lean]) : "";
        for (int i = 0; i < 8; ++i) {
            const int ry = kCardRowY + kCardRowStep * i;
            f->SetFontColor(5);
            f->DrawString(g, 1567 + i, kCardLabelX, ry, 20);
            char value[96];
            std::snprintf(value, sizeof value, "%s", values[i].c_str());
            f->SetFontColor(0);
            f->DrawString(g, value, kCardValueX, ry, 24);
            g->m_color = kBorder;
            g->DrawLine(515, ry + 17, kCardValueX, ry + 17);
        }
        // The eight rows end at y 75 + 7 * 23 = 236 with a line at 253, which leaves the space
        // below for the chart.
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, kFrameChart, 530, 250);
        m_octagon.Paint2D(g, f, 612, 343, (int)0x80FF0000);
        g->m_color = 0xFFFFFFFF;
        return;
    }
    // The ability pages, with the marked player's values beside them.
    int abilities[22] = {}, extras[9] = {};
    CTeam::CalculatePlayerAllAbility(&p, &abilities, &extras);
    int compare[22] = {}, compareExtras[9] = {};
    const bool comparing = m_nMarked >= 0;
    if (comparing)
        CTeam::CalculatePlayerAllAbility(&Player(SlotAt(m_nMarked)), &compare, &compareExtras);
    // Abilities 0 to 13 fill one page and 14 to 21 the next. The index k also selects the label,
    // 1429 + k, so the two must stay in step.
    const int first = m_nCardPage == kPageAbilities ? 0 : 14, last = m_nCardPage == kPageAbilities ? 14 : 22;
    for (int k = first; k < last; ++k) {
        const int ry = kCardRowY + kCardRowStep * (k - first);
        DrawPlayerAbility(g, abilities[k], 1429 + k, kCardLabelX, ry, 285);
        if (comparing)
            DrawPlayerAbility(g, compare[k], -1, kCompareX, ry, 285);
        g->m_color = kBorder;
        g->DrawLine(515, ry + 20, kCardValueX, ry + 20);
    }
    if (m_nCardPage != kPageSkills) {
        g->m_color = 0xFFFFFFFF;
        return;
    }
    // The special skills below, running upwards when more than five.
    int skills[9], count = 0;
    for (int k = 0; k < 9; ++k)
        if (extras[k] == 1)
            skills[count++] = 219 + k;
    // Five lines of 22 pixels fill the 110-pixel clip exactly, so only longer lists scroll. With
    // seven skills the scroll runs up to 105 and restarts at -70, which puts the first line at y
    // 353, low in the clip.
    if (count > 5) {
        if (++m_nSkillScroll > 15 * count)
            m_nSkillScroll = -70;
    } else {
        m_nSkillScroll = 0;
    }
    int cx = 0, cw = 0;
    CardClip(cx, cw);
    f->SetFontColor(5);
    g->SetClip(cx, 283, cw, 110);
    for (int i = 0; i < count; ++i)
        f->DrawString(g, skills[i], 514, 283 - m_nSkillScroll + 22 * i, 20);
    // Puts back the card's clip, including the narrowing of a running slide, since the skill list
    // had its own smaller one.
    g->SetClip(cx, kCardY, cw, kCardH);
    g->m_color = 0xFFFFFFFF;
}

void CTransferPlayerSelectionMenu::CardClip(int& x, int& w) const
{
    // While a swipe turns the page the card gives way in the swipe's
    // direction, narrowing frame by frame.
    w = m_bSlideDone ? kCardW : kCardW * m_nSlideCount / kPanelFrames;
    x = !m_bSlideDone && m_nSlideDir ? kCardX + kCardW - w : kCardX;
}

// Draws either the list with one of the two panels or, while the question is open, the question
// box instead of both.
void CTransferPlayerSelectionMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    DrawCommentary(g);
    if (!m_bQuestion) {
        g->m_color = kBorder;
        g->DrawRect(40, 55, 426, 375);
        g->DrawRect(495, 55, 330, 375);
        DrawPlayerList(g, kListX, kListY);
        // The panel switch, lit while it switches; its label names what it
        // shows next.
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, m_bToggleDone ? kFrameSwitch : kFrameSwitching, 416,
                         60);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, m_bBoard ? 83 : 112, 406, 80, 10);
        }
        if (m_bBoard) {
            char team[40];
            const char* name = m_nTeam >= 0 && m_nTeam < DataBaseLayout::kTeamCount
                                   ? CDataBase::GetTeamName((unsigned short)m_nTeam) : "";
            // At most 30 bytes of the name are taken, which fits the buffer with its terminator.
            std::snprintf(team, sizeof team, "%.*s", 30, name);
            if (CFont* f = Font(3)) {
                f->SetFontColor(0);
                f->DrawString(g, team, 660, 100, 3);
            }
            StrategyBoard::Paint(g, m_pGame, m_pMenuFactory, Font(3), kBoardX, kBoardY, m_nFormation, -1);
            return;
        }
        g->m_color = 0xFFFFFFFF;
        for (int k = 0; k < kCardPages; ++k)
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, k == m_nCardPage ? kFramePageOn : kFramePageOff,
                             642 + 10 * k, 55);
        int cx = 0, cw = 0;
        CardClip(cx, cw);
        // The clip cuts the card during a slide while its contents stay where they are. It is
        // reset after the card so that it does not cut later drawing.
        g->SetClip(cx, kCardY, cw, kCardH);
        DrawPlayerInfo(g);
        g->ResetClip();
        return;
    }
    const int W = m_pGame->GetViewportWidth(), H = m_pGame->GetViewportHeight();
    g->m_color = 0x80000000;
    g->FillRect(240, 128, 387, 224);
    g->m_color = kBorder;
    g->DrawRect(240, 128, 387, 224);
    CFont* f = Font(5);
    if (f) {
        char* text = StringInGame::GetText(kQuestionText);
        f->SetFontColor(0);
        f->InitPage(text, 270);
        f->DrawPage(g, text, W / 2, H / 2 - 40, 3, 0);
    }
    if (CFont* f3 = Font(3)) {
        f3->SetFontColor(0);
        f3->DrawString(g, kQuestionHeader, 110, 90, 20);
        g->m_color = 0xFFFFFFFF;
        // The left button is discard, with the no text, and the right one is keep, with the yes
        // text. The one under the cursor gets the lit frame.
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == kAnswerDiscard ? 9 : 8, 261, 290);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == kAnswerKeep ? 9 : 8, 474, 290);
        f3->DrawString(g, kNoText, 328, 313, 3);
        f3->DrawString(g, kYesText, 542, 313, 3);
    }
}
