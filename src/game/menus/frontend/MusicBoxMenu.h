// The music box (screen 126): a browser over the user's music library
// (playlists, artists, songs) through the media player. Tapping a row picks
// it, tapping the picked row again opens a playlist or artist (its songs) or
// plays a song and the songs after it; an empty or missing music folder
// shows the buttons and no list. Back leaves an opened playlist or artist,
// and inside a paused match returns to the pause screen.
#pragma once

#include "src/game/menus/Menu.h"

class cMediaPlayer;

class CMusicBoxMenu : public CMenu {
public:
    enum { kViewPlaylists = 0, kViewArtists = 1, kViewSongs = 2 };
    // Query types of the wrapper.
    enum { kQueryArtists = 2, kQuerySongs = 3, kQueryPlaylists = 4 };
    enum { kRows = 7, kRowHeight = 27, kDragStep = 31 };

    explicit CMusicBoxMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void UpdateTouchpad() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics*) override {}
    void DrawCommandBar(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;

    void OnButtonPlayerlist();
    void OnButtonArtist();
    void OnButtonSong();
    void OnItemSlideDown();
    void OnItemSlideUp();

    int GetGroupCount() const { return m_nGroupCount; }
    int GetView() const { return m_nView; }
    int GetListCursor() const { return m_nListCursor; }
    int GetListTop() const { return m_nListTop; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    bool IsInList() const { return m_bInList; }
    // Lets a test stand in a group count as if the wrapper had answered.
    void SetGroupCount(int n) { m_nGroupCount = n; }

    // Text ids of the four buttons.
    static const int kMusicBoxItem[4];

private:
    void Query(int type, int view, const wchar_t* title);
    bool Busy() const;
    void DrawRows(CGraphics* g);
    void HitTest(int x, int y);

    cMediaPlayer* m_pPlayer;
    int m_nGroupCount;
    int m_nView;
    bool m_bInList;
    int m_nListCursor, m_nListTop, m_nSelectedRow;
    bool m_bDragging;
    int m_nLastX, m_nLastY;
    bool m_bFirstQueryDone;
};
