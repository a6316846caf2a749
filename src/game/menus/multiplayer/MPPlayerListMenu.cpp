/*
 * Shows both players' sides and lets the local player pick one, with the logic run from the
 * drawing pass. UpdateTouchpad turns a touch into m_nCursor, and DrawBG then calls HandleKeyPress,
 * which spends that cursor on a side choice, before UpdatePlayerSideInfo copies the session state
 * into the row arrays. DrawItems draws from those arrays, so DrawBG has to run first in a frame
 * for the rows to be current. The session state object is looked up afresh through SideState,
 * because the session can move on between two steps.
 */
#include "src/game/menus/multiplayer/MPPlayerListMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

namespace {

// A null sprite, a null graphics object or a frame number outside the sprite draws nothing, so
// callers can pass a menu sprite that was not found.
void Frame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

// The right and bottom edges lie outside: a rectangle with x 10 and width 5 holds 10 to 14, so two
// touching rectangles do not both claim a point.
bool Contains(const stMenuTouchRect& r, int px, int py)
{
    return r.x <= px && px < r.x + r.width && r.y <= py && py < r.y + r.height;
}

// Sprite flag of a horizontally mirrored frame.
const int kFlipX = 1;

}  // namespace

CMPPlayerListMenu::CMPPlayerListMenu(CMenuFactory* factory)
    : CMenu(factory), m_szName{}, m_nSideShown{0, 0}, m_nConfirmed{0, 0}, m_nMarquee{0, 0}, m_nLocalAID(0),
      m_pState(nullptr), m_nFirstSide(-1), m_bSoundArmed(true), m_bWaiting(false), m_nFrameCounter(0)
{
}

void CMPPlayerListMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nItemCount = kItems;
    // -1 means that no tap is waiting. HandleKeyPress returns the cursor to this value after each
    // tap it handles, so one tap is not applied again in later frames.
    m_nCursor = -1;
    // The next button stays hidden until HandleKeyPress accepts a first side.
    m_bShowNext = false;
    m_nFrameCounter = 0;
    m_nMarquee[0] = m_nMarquee[1] = 0;
    m_bSoundArmed = true;
    m_nFirstSide = -1;
    m_pState = nullptr;
}

// Both the state number and the object's real type must match, so the result is null in any other
// phase of the session. Callers test it each time and do not rely on m_pState.
CMPM3State_SelectSide* CMPPlayerListMenu::SideState() const
{
    if (!m_pMPManager || m_pMPManager->m_nCurState != MPM3_STATE_CHOOSE_SIDE)
        return nullptr;
    return dynamic_cast<CMPM3State_SelectSide*>(m_pMPManager->m_pCurState);
}

void CMPPlayerListMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    if (!pad || !pad->IsPressed() || !list)
        return;
    const stTouchPoint p = pad->GetPoint();
    int count = list->count;
    // A count outside the array's range is treated as an empty list, which keeps the loop inside
    // rects.
    if (count < 0 || count > stMenuTouchList::kMaxRects)
        count = 0;
    // The search runs backwards, so where rectangles overlap the later one wins. The first hit
    // ends it, even when its type is not a selection.
    for (int i = count - 1; i >= 0; --i) {
        const stMenuTouchRect& r = list->rects[i];
        if (!Contains(r, p.x, p.y))
            continue;
        if (r.type == TOUCH_ITEM_SELECT) {
            // A side arrow acts while the finger is still down.
            m_nCursor = r.value - 1;
            CMenu::OnItemMoveDown();
            // The sound plays once per visit: HandleKeyPress clears the flag on the first accepted
            // side, and the next touch on a selectable item plays the sound and sets the flag
            // again.
            if (!m_bSoundArmed) {
                if (m_pGame->GetSoundManager())
                    m_pGame->GetSoundManager()->PlaySFX(kSoundSide, 0, 0);
                m_bSoundArmed = true;
            }
        }
        break;
    }
}

// Accepts just the two arrows of the player's own row. With a row number of 1, item 1 is the left
// arrow and item 6 (1 + 5) the right one; other items only clear the cursor.
void CMPPlayerListMenu::HandleKeyPress()
{
    CMPM3State_SelectSide* state = SideState();
    if (!state)
        return;
    const int a = state->GetAIDForAI();
    int side;
    if (m_nCursor == a)
        side = 0;
    else if (m_nCursor == a + kRightArrowItem)
        side = 1;
    else {
        m_nCursor = -1;
        return;
    }
    state->SetTeamID(side);
    m_nCursor = -1;
    // Later taps still change the side through SetTeamID, but the sound and the next button are
    // set up for the first choice alone.
    if (m_nFirstSide == -1) {
        m_nFirstSide = side;
        m_bSoundArmed = false;
        m_bShowNext = true;
    }
}

// The other phone's version word holds the game version in its upper 16 bits and the database
// version in its lower 16. 0x00030007, for example, passes only against game version 3 and
// database version 7. If both differ, the game version is the one reported.
bool CMPPlayerListMenu::CheckVersions(CMPM3State_SelectSide* state)
{
    const int other = state->GetOtherPlayerDBVersion();
    // -1 means the other phone's version is not known yet, so the check passes for now and is
    // repeated on the next frame and in GoNext.
    if (other == -1)
        return false;
    const unsigned word = (unsigned)other;
    CTournament* t = CTournament::GetTournament();
    const unsigned db = t ? (unsigned)t->GetDBVer() & 0xFFFFu : 0u;
    int code = 0;
    if ((word >> 16) != ((unsigned)GetGameVersion() & 0xFFFFu))
        code = kFlowGameVersion;
    else if ((word & 0xFFFFu) != db)
        code = kFlowDBVersion;
    if (!code)
        return false;
    if (m_pMenuFactory) {
        m_pMenuFactory->m_nFlow = code;
        m_pMenuFactory->ChangeMenu(kErrorScreen);
    }
    // The pending action is dropped so that a next or back already under way does not run on after
    // the error screen was asked for.
    m_nPendingAction = kPendingNone;
    return true;
}

void CMPPlayerListMenu::UpdatePlayerSideInfo()
{
    CMultiPlayerManager3* mp = m_pMPManager;
    if (!mp)
        return;
    CMPM3State_SelectSide* state = SideState();
    if (state) {
        m_bWaiting = false;
        m_pState = state;
        // On a mismatch the rows keep their old contents, since the menu change has already been
        // requested.
        if (CheckVersions(state))
            return;
        for (int r = 0; r < 2; ++r) {
            _MPM3PlayerInfo* rec = mp->GetPlayerRecord(r);
            if (rec->valid) {
                // The precision limits how much of the record is read, so a name without a
                // terminator in its field does not run past it.
                std::snprintf(m_szName[r], sizeof m_szName[r], "%.*s", (int)sizeof rec->name - 1, rec->name);
                // Team 0 becomes 1 (left) and team 1 becomes 2 (right); any other value becomes 0,
                // drawn in the middle as undecided.
                m_nSideShown[r] = rec->team == 0 ? 1 : rec->team == 1 ? 2 : 0;
            } else {
                // A player gone from the lobby: the row empties until he is back.
                m_szName[r][0] = '\0';
                m_nSideShown[r] = 0;
                state->m_Confirmed[r] = 0;
                mp->ResetPlayerInfo(r);
            }
        }
        m_nLocalAID = state->GetAID();
        m_nConfirmed[0] = state->m_Confirmed[0];
        m_nConfirmed[1] = state->m_Confirmed[1];
    } else if (mp->m_nCurState == MPM3_STATE_TEAM_SELECT && mp->m_pCurState) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kTeamScreen);
    } else {
        m_szName[0][0] = m_szName[1][0] = '\0';
        m_nSideShown[0] = m_nSideShown[1] = 0;
        m_bWaiting = true;
        m_bShowNext = false;
    }
    // From here on only the host acts; a client just mirrors the state.
    if (!mp->m_bIsParent)
        return;
    const _MPM3PlayerInfo* r0 = mp->GetPlayerRecord(0);
    const _MPM3PlayerInfo* r1 = mp->GetPlayerRecord(1);
    // Each player present must have confirmed, and at least one must be present. Row 0 alone and
    // confirmed is ready; row 0 empty with row 1 confirmed is ready; two empty rows are not.
    const bool ready = (r0->valid ? m_nConfirmed[0] != 0 : r1->valid != 0) && (!r1->valid || m_nConfirmed[1] != 0);
    // The state object of this frame (the step above may have left it).
    if (ready && (state = SideState()) != nullptr)
        state->SetConfirmed(1);
}

// A client confirms and is done. The host's first press confirms his own row, and a later press
// confirms again only if the session has more than one player. Without a chosen side (-1) the
// press has no effect.
void CMPPlayerListMenu::GoNext()
{
    CMultiPlayerManager3* mp = m_pMPManager;
    CMPM3State_SelectSide* state = SideState();
    if (!mp || !state)
        return;
    if (CheckVersions(state))
        return;
    if (state->m_nMyTeam == -1)
        return;
    if (!mp->m_bIsParent) {
        m_bShowNext = false;
        state->SetConfirmed(1);
        m_nPendingAction = kPendingNone;
        return;
    }
    m_bShowNext = false;
    const _MPM3PlayerInfo* r0 = mp->GetPlayerRecord(0);
    const _MPM3PlayerInfo* r1 = mp->GetPlayerRecord(1);
    // With row 0 empty, the host counts as confirmed as soon as row 1 holds a player.
    const bool hostConfirmed = r0->valid ? state->m_Confirmed[0] != 0 : r1->valid != 0;
    if (!hostConfirmed) {
        state->SetConfirmed(1);
        m_nPendingAction = kPendingNone;
    } else if (mp->GetPlayerCount() == 1) {
        m_nPendingAction = kPendingNone;
    } else {
        state->SetConfirmed(1);
    }
}

void CMPPlayerListMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = -1;
    // Mode and role are read before the session closes: the role comes from the manager whose
    // pointer is cleared below, and the mode is written back after a new manager is made.
    const int mode = CGameNetwork::m_iNetworkMode;
    const bool host = m_pMPManager && m_pMPManager->m_bIsParent;
    if (m_pGame)
        m_pGame->CloseAllConnections();
    m_pMPManager = nullptr;
    int next = 51;
    // A mode 2 host goes to screen 51 with flow 73. A mode 2 client, and either role in mode 1,
    // gets a fresh manager and screen 45. Other modes go to screen 51 with flow -1.
    if (mode == 2 && host) {
        m_pMenuFactory->m_nFlow = 73;
    } else if (mode == 2 || mode == 1) {
        // A new session for the next search, which the host list starts.
        if (m_pGame) {
            m_pGame->InitializeMultiPlayerManager();
            m_pMPManager = m_pGame->GetMultiPlayerManager();
            // A new manager starts on the local network; a Bluetooth search stays one.
            CGameNetwork::m_iNetworkMode = mode;
        }
        next = 45;
    }
    m_pMenuFactory->ChangeMenu(next);
}

void CMPPlayerListMenu::DrawBG(CGraphics* g)
{
    HandleKeyPress();
    UpdatePlayerSideInfo();
    ++m_nFrameCounter;
    CMenu::DrawBG(g);
}

void CMPPlayerListMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CMPPlayerListMenu::DrawRow(CGraphics* g, int r, int w)
{
    // The layout is 676 wide and centred: a viewport of 800 gives baseX 62. The arrows are placed
    // from the screen edges instead.
    const int baseX = (w - 676) / 2;
    const int y0 = 150 + 39 * r;
    ASprite* itf = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
    g->m_color = 0x30000000u;
    g->FillRect(93, y0, w - 126, 39);
    g->m_color = 0xFFFFFFFFu;
    const int shown = m_nSideShown[r];
    // The marker and the name box both move 110 left or right with the chosen side, so these
    // offsets must change together.
    const int dx = shown == 1 ? -110 : shown == 2 ? 110 : 0;
    const int localRow = m_pMPManager ? m_pMPManager->GetAIDForAI() : 0;
    Frame(itf, g, r == localRow ? 3 : 4, baseX + 200 + dx, y0 - 1);

    _MPM3PlayerInfo* rec = m_pMPManager ? m_pMPManager->GetPlayerRecord(r) : nullptr;
    const bool valid = rec && rec->valid;
    int leftArrow = 6, rightArrow = 6;
    if (valid) {
        if (shown == 1)
            leftArrow = 5;
        else if (shown == 2)
            rightArrow = 5;
        const int boxLeft = baseX + (shown == 1 ? 109 : shown == 2 ? 329 : 219);
        // The centre is the box's left edge plus 112, half of kNameBox; 109 + 112 = 221 on the
        // left side.
        const int centre = baseX + (shown == 1 ? 221 : shown == 2 ? 441 : 331);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->UpdateStringSize(m_szName[r], false);
            const int width = f->GetMeasuredWidth();
            g->SetClip(boxLeft, y0 - 5, kNameBox, 30);
            if (width <= kNameBox) {
                f->DrawString(g, m_szName[r], centre, y0 + 15, 3);
            } else {
                // A long name scrolls through its box and comes back in from the right.
                if (++m_nMarquee[r] > width + 112)
                    m_nMarquee[r] = -112;
                f->DrawString(g, m_szName[r], centre - m_nMarquee[r], y0 + 15, 6);
            }
            g->ResetClip();
        }
    }
    Frame(itf, g, leftArrow, 93, y0);
    Frame(itf, g, rightArrow, w - 83, y0, kFlipX);
}

void CMPPlayerListMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame || !m_pMenuFactory)
        return;
    // While no side-choice state exists the rows are blank, so the waiting picture replaces the
    // whole table.
    if (m_bWaiting) {
        DrawWaiting(g, true);
        return;
    }
    const int w = m_pGame->GetViewportWidth();
    g->m_color = (uint32_t)kFrameColour;
    g->DrawRect(8, 63, w - 16, 367);
    g->DrawLine(8, 105, w - 8, 105);
    for (int y = 145; y <= 379; y += 39)
        g->DrawLine(42, y, w - 42, y);
    g->m_color = 0xFFFFFFFFu;
    Frame(m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE), g, 19, 134, 76);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, kHeaderText, 185, 93, 6);
    }
    for (int r = 0; r < 2; ++r)
        DrawRow(g, r, w);
    if (CFont* f = Font(3)) {
        char* help = StringInGame::GetText(kHelpText);
        // The help text needs tighter lines; the font's own spacing is put back afterwards so that
        // other text drawn with it is unaffected.
        const int spacing = f->GetLineSpacing();
        f->SetLineSpacing(13);
        f->InitPage(help, w - 106);
        f->DrawPage(g, help, 68, 277, 20, 0);
        f->SetLineSpacing(spacing);
    }
}
