// The news reader (screen 110): one item of the fetched news feed at a time,
// browsed with the arrows; back returns to the screen it was opened over.
#pragma once

#include <cstddef>

#include "src/game/menus/Menu.h"

struct kx_item;

class CRSSFeedMenu : public CMenu {
public:
    enum {
        kScreenId = 110,
        kTitleText = 1705,
        kLineHeight = 15,
        kMaxWholeLines = 11,  // a longer description scrolls
        kScrollRestart = -120,
        kDescriptionWidth = 550,
    };

    explicit CRSSFeedMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    int GetItemCount() const { return m_nCount; }
    int GetCurrentItem() const { return m_nCurrent; }
    int GetReturnScreen() const { return m_nReturnScreen; }
    bool ShowsArrows() const { return m_nCount > 1; }
    // "item/count" of the current item.
    void FormatPosition(char* out, size_t size) const;
    // Vertical scroll of a long description, one for the whole program.
    static int& ScrollY();
    // Advances the scroll of a description of `lines` lines by one frame;
    // false (and no scrolling) when it fits whole.
    static bool StepScroll(int lines);

private:
    // Bounds the current item by the feed as it is now; leaves the screen
    // when the feed has become empty. False when the screen was left.
    bool FollowFeed();
    const kx_item* CurrentItem() const;

    int m_nCount;
    int m_nCurrent;
    int m_nReturnScreen;
};
