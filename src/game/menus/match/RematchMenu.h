// The rematch screen (50) at the end of a match: play the same match again
// with the formation and tactics it began with, or leave. In a two-phone
// match both phones must ask before the host restarts.
#pragma once

#include "src/game/menus/MenuLists.h"

class CRematchMenu : public CPagedMenu {
public:
    enum {
        kItemCount = 2,
        kTitleText = 1696,
        kMenuConfirm = 109,
        kMenuStatistics = 26,
        kMenuTitle = 0,
        kFlowQuitRematch = 12,
        kMenuMusic = 3,
        kTwoPhoneRematchText = 107,
    };
    static const int kItemText[kItemCount];

    explicit CRematchMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    // In a two-phone game the end of the count-down chooses nothing: the
    // screen stays with its choice open (see the source).
    void UpdateCountDownReach() override;
    void UpdateDataFromMPManager();

    // Puts the home side back as the previous match began: formation,
    // formation offsets and tactic words from the set-up record's copy, and
    // no player sent off on either side.
    void RestoreStartOfMatch();

    bool m_bWaiting;
    // The host has sent the restart of a two-phone rematch.
    bool m_bRestartSent;
    int m_nItemTextIds[kItemCount];
};
