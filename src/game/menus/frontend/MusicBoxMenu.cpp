/*
 * Lets the user browse playlists, artists and songs of the media player and start a song. A button
 * starts a query and marks the group count as pending with -1; UpdateTouchpad polls the player and
 * fills in the count once the collections are ready. Touches then either hit a button or row, or
 * drag the selection, and GoNext opens a group or plays a song. The list cursor, the top entry and
 * the selected row are shared by input and drawing and must stay in step: cursor = top + row.
 */
#include "src/game/menus/frontend/MusicBoxMenu.h"

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/MediaPlayer.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/MediaDraw.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

#include <string>

// Text ids in button order from top to bottom. DrawItems compares the index of the first three
// with m_nView to mark the current one, and the fourth goes back.
const int CMusicBoxMenu::kMusicBoxItem[4] = {1843, 1844, 1845, 1372};

namespace {
enum { kSoundMove = 373, kScreenPause = 1 };
}  // namespace

CMusicBoxMenu::CMusicBoxMenu(CMenuFactory* factory)
    : CMenu(factory), m_pPlayer(m_pGame ? m_pGame->GetMediaPlayer() : nullptr), m_nGroupCount(0),
      m_nView(kViewSongs), m_bInList(false), m_nListCursor(0), m_nListTop(0), m_nSelectedRow(0),
      m_bDragging(false), m_nLastX(0), m_nLastY(0), m_bFirstQueryDone(false)
{
    m_bShowNext = false;
    m_bShowBack = false;
}

void CMusicBoxMenu::OnEnter()
{
    CMenu::OnEnter();
    // Tries again to get the player if the constructor had no game or the game had no player yet.
    if (m_pGame && !m_pPlayer)
        m_pPlayer = m_pGame->GetMediaPlayer();
    // Animation player 0 of this sprite is the busy sign that DrawItems paints while the media
    // player works.
    if (ASprite* busy = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr)
        busy->SetCurrentAnimation(0, 0, true);
    if (ASprite* pause = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr) {
        pause->SetCurrentAnimation(0, 6, true);
        pause->SetCurrentAnimation(1, 7, true);
    }
    m_nListCursor = m_nListTop = m_nSelectedRow = 0;
    m_nCursor = -1;
    if (m_pMenuFactory)
        m_pMenuFactory->m_nScroll[0] = 0;
    m_bShowNext = false;
    m_bShowBack = false;
}

bool CMusicBoxMenu::Busy() const { return m_pPlayer && m_pPlayer->IsBusy(); }

// Starts a new collection query and returns to the top of the list. The player is reset and given
// the type before the query is issued.
void CMusicBoxMenu::Query(int type, int view, const wchar_t* title)
{
    if (m_pPlayer) {
        m_pPlayer->Reset(type);
        m_pPlayer->SetMainQueryType(type);
        m_pPlayer->QueryCollection();
        m_pPlayer->SetTitleName(title);
    }
    m_nListCursor = m_nListTop = m_nSelectedRow = 0;
    // -1 means that the answer is pending, as opposed to 0 for an empty list. Until UpdateTouchpad
    // replaces it, the three query buttons are refused and no rows are drawn.
    m_nGroupCount = -1;
    m_nView = view;
}

void CMusicBoxMenu::OnButtonPlayerlist()
{
    if (m_nGroupCount == -1 || Busy() || m_bInList)
        return;
    Query(kQueryPlaylists, kViewPlaylists, L"Playlists");
}

void CMusicBoxMenu::OnButtonArtist()
{
    if (m_nGroupCount == -1 || Busy() || m_bInList)
        return;
    Query(kQueryArtists, kViewArtists, L"Artists");
}

void CMusicBoxMenu::OnButtonSong()
{
    if (m_nGroupCount == -1 || Busy())
        return;
    Query(kQuerySongs, kViewSongs, L"Songs");
}

// Moves the selection one entry down, scrolling only when the highlight is already on the last
// visible row. From cursor kRows - 1 with top 0, the cursor becomes kRows, the row is held at
// kRows - 1 and the top becomes 1, so top + row still equals the cursor.
void CMusicBoxMenu::OnItemSlideDown()
{
    if (m_nGroupCount <= 0)
        return;
    if (m_nListCursor < m_nGroupCount - 1)
        ++m_nListCursor;
    if (m_nGroupCount < kRows) {
        if (m_nSelectedRow < m_nGroupCount - 1)
            ++m_nSelectedRow;
    } else if (++m_nSelectedRow > kRows - 1) {
        m_nSelectedRow = kRows - 1;
        if (m_nListTop < m_nGroupCount - kRows)
            ++m_nListTop;
    }
}

void CMusicBoxMenu::OnItemSlideUp()
{
    if (m_nGroupCount <= 0)
        return;
    if (m_nListCursor > 0)
        --m_nListCursor;
    // At the top row the highlight stays and the list scrolls instead: cursor 2, top 2, row 0
    // becomes cursor 1, top 1, row 0.
    if (--m_nSelectedRow < 0) {
        m_nSelectedRow = 0;
        if (m_nListTop > 0)
            --m_nListTop;
    }
}

void CMusicBoxMenu::GoNext()
{
    if (!m_pPlayer || m_nGroupCount <= 0 || Busy() || m_nListCursor >= m_nGroupCount)
        return;
    // The player decides what an entry is: a song is played and the list stays as it is, while
    // anything else is opened as a group.
    if (m_pPlayer->ListHoldsSongs()) {
        m_pPlayer->PlayListEntry(m_nListCursor);
        return;
    }
    const int songs = m_pPlayer->OpenGroup(m_nListCursor);
    // A negative count means that the group did not open, so the present list and selection are
    // kept.
    if (songs < 0)
        return;
    m_bInList = true;
    m_nGroupCount = songs;
    m_nListCursor = m_nListTop = m_nSelectedRow = 0;
}

void CMusicBoxMenu::GoBack()
{
    if (m_bInList) {
        m_bInList = false;
        // m_nView still holds the kind of list the group was opened from, because GoNext does not
        // change it. The parent list is queried again and starts at its first entry.
        Query(m_nView == kViewArtists ? kQueryArtists : kQueryPlaylists, m_nView,
              m_nView == kViewArtists ? L"Artists" : L"Playlists");
        return;
    }
    CGameState* state = m_pGame ? m_pGame->GetCurrenState() : nullptr;
    // Outside an opened group, going back works only during a paused match; in other states the
    // call has no effect.
    if (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH && state &&
        state->GetPhase() == CGameState::PHASE_PAUSED) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(kScreenPause);
        if (m_pPlayer)
            m_pPlayer->ClearCollections();
    }
}

// Maps a new press to a button on the left or a row on the right. The sound is played before the
// handler runs, so it is heard even if the handler refuses.
void CMusicBoxMenu::HitTest(int x, int y)
{
    auto sound = [this]() {
        if (m_pGame && m_pGame->GetSoundManager())
            m_pGame->GetSoundManager()->PlaySFX(kSoundMove, 0, 0);
    };
    if (x < 200) {
        if (y >= 40 && y <= 71) {
            sound();
            OnButtonPlayerlist();
        } else if (y >= 91 && y <= 122) {
            sound();
            OnButtonArtist();
        } else if (y >= 142 && y <= 173) {
            sound();
            OnButtonSong();
        } else if (y >= 193 && y <= 224) {
            sound();
            GoBack();
        }
    } else if (x >= 430 && x <= 899 && y >= 40 && y <= 322) {
        sound();
        // y below 70 truncates toward row 0 like the rows' own test.
        const int row = (y - 70) / kRowHeight;
        // The first tap on a row only selects it; a tap on the row already selected opens or plays
        // it.
        if (row == m_nSelectedRow)
            GoNext();
        else if (row >= 0 && row < kRows && m_nListTop + row < m_nGroupCount) {
            // Row and cursor are set together to keep cursor = top + row; the top does not move on
            // a tap.
            m_nSelectedRow = row;
            m_nListCursor = m_nListTop + row;
        }
    }
}

void CMusicBoxMenu::UpdateTouchpad()
{
    // The first song query waits until the player is idle. OnEnter does not reset the flag, so
    // this query is made once per menu object.
    if (!m_bFirstQueryDone && !Busy()) {
        m_bFirstQueryDone = true;
        Query(kQuerySongs, kViewSongs, L"Songs");
    }
    // Queries finish later, so this is polled on each update and the count is taken once the
    // player reports the collections ready.
    if (m_nGroupCount == -1 && m_pPlayer && m_pPlayer->IsCollectionsReady())
        m_nGroupCount = m_pPlayer->GetNumberOfGroups();
    if (m_pPlayer)
        m_pPlayer->UpdatePlayState();
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsNewPress())
        HitTest(p.x, p.y);
    if (!pad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    // The first update with the finger down only records the starting point, so a drag is measured
    // from there and not from an earlier touch.
    if (!m_bDragging) {
        m_bDragging = true;
        m_nLastX = p.x;
        m_nLastY = p.y;
        return;
    }
    const int dy = p.y - m_nLastY;
    if (dy <= -kDragStep || dy >= kDragStep) {
        // The starting point moves along with each step, so a long drag gives a series of steps.
        // One update moves the selection by a single entry, even if the finger has travelled
        // several times kDragStep.
        m_nLastX = p.x;
        m_nLastY = p.y;
        if (dy < 0)
            OnItemSlideUp();
        else
            OnItemSlideDown();
        if (m_pGame && m_pGame->GetSoundManager())
            m_pGame->GetSoundManager()->PlaySFX(kSoundMove, 0, 0);
    }
}

void CMusicBoxMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFF533D85;
    g->DrawRect(210, 40, 262, 250);
    g->m_color = 0xFFFFFFFF;
    const int buttonY[4] = {40, 91, 142, 193};
    CFont* f = Font(4);
    for (int i = 0; i < 4; ++i) {
        // Inside an opened group only the back button is drawn.
        if (m_bInList && i < 3)
            continue;
        const bool current = i < 3 && i == m_nView;
        mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, current ? 15 : 14, -10, buttonY[i]);
        if (f) {
            char* text = StringInGame::GetText(kMusicBoxItem[i]);
            f->SetFontColor(0);
            f->InitPage(text, 158);
            f->DrawPage(g, text, 110, buttonY[i] + 21, 3, 0);
        }
    }
    if (m_nGroupCount > 0) {
        g->m_color = 0xFF533D85;
        const int rows = m_nGroupCount < kRows ? m_nGroupCount : kRows;
        for (int r = 0; r < rows; ++r) {
            g->DrawLine(218, 96 + kRowHeight * r, 466, 96 + kRowHeight * r);
            // The colour is part of the graphics state, so it turns white for the row mark and
            // returns to the line colour for the next row.
            g->m_color = 0xFFFFFFFF;
            mediadraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, r == m_nSelectedRow ? 101 : 104, 444,
                             71 + kRowHeight * r);
            g->m_color = 0xFF533D85;
        }
        g->m_color = 0xFFFFFFFF;
        DrawRows(g);
    }
    if (Busy())
        mediadraw::Anim(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 0, 20, 263);
}

// The names of the visible rows, between the buttons and the row marks; a
// name too wide for the row is cut and ends in "...".
void CMusicBoxMenu::DrawRows(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f || !m_pPlayer)
        return;
    const int kTextX = 298, kTextRight = 434;
    f->SetFontColor(0);
    // The second condition ends the loop early when fewer entries than rows remain below the top.
    for (int r = 0; r < kRows && m_nListTop + r < m_nGroupCount; ++r) {
        std::string name = m_pPlayer->GroupName(m_nListTop + r);
        if (name.empty())
            continue;
        f->UpdateStringSizeEN(name.c_str(), false);
        // A name has 434 - 298 = 136 units of width before it is shortened.
        if (f->GetMeasuredWidth() > kTextRight - kTextX) {
            // Cut at character boundaries until the rest and "..." fit.
            while (!name.empty()) {
                while (!name.empty()) {
                    const unsigned char last = static_cast<unsigned char>(name.back());
                    name.pop_back();
                    // In UTF-8, continuation bytes have the form 10xxxxxx, so bytes are dropped
                    // until a lead byte or plain character has gone. For the two bytes C3 A9, A9
                    // is removed first and the loop goes on to remove C3, which leaves no half
                    // character behind.
                    if ((last & 0xC0) != 0x80)
                        break;
                }
                // Measured with the dots included, since they take up room as well. If not even
                // one character fits, the name ends up empty and only the dots are drawn.
                f->UpdateStringSizeEN((name + "...").c_str(), false);
                if (f->GetMeasuredWidth() <= kTextRight - kTextX)
                    break;
            }
            name += "...";
        }
        f->DrawStringEN(g, name.c_str(), kTextX, 71 + kRowHeight * r + kRowHeight / 2 - 1, 2, false, false);
    }
}
