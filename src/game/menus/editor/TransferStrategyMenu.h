// The editor's strategy tab (screen 72): the formation of the team picked in
// the editor, chosen from 8 main formations of 3 variants each. Choosing a
// new formation puts its default tactic into the edited strategy; next
// stores formation and strategy in the team's database record and writes
// the save file.
#pragma once

#include "src/game/menus/Menu.h"

class CTeam;

class CTransferStrategyMenu : public CMenu {
public:
    enum { kMainFormations = 8, kVariants = 3, kFormations = 24 };
    enum { kFlowEditor = 39, kFlowPause = 3, kTeamPicker = 16, kTacticsTab = 73, kPauseScreen = 1 };
    // Touch lists: 0 the main list, 1 the sub-list of variants.
    enum { kListMain = 0, kListSub = 1 };
    // The sub-list's transition: counted per drawn frame, frames 1-16 animate.
    enum { kTransitionFrames = 16 };

    explicit CTransferStrategyMenu(CMenuFactory* factory);

    void Update() override;
    int Load() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawFormations(CGraphics* g);
    void DrawAnimSubFormations(CGraphics* g);
    void DrawSubFormations(CGraphics* g);

    // The working team (the match team of this phone's side), null without
    // a match.
    CTeam* WorkingTeam() const;
    // The five strategy tactic words of the working team into the edited
    // strategy.
    static void CopyStrategyWords(CTeam* team, int* out);
    // The tactic words the five strategy values stand for, in order.
    static const int kStrategyWords[5];

    int GetMainFormation() const { return m_nMainFormation; }
    int GetVariant() const { return m_nVariant; }
    int GetTransition() const { return m_nTransition; }
    bool IsSubListOpen() const { return m_nTouchVariant == kListSub; }

private:
    int CurrentFormation() const { return (m_nMainFormation * kVariants + m_nVariant) % kFormations; }
    // A new formation f from a tap or a swipe (flag true) or the up action.
    void ChooseFormation(bool setDefaultFlag, bool fromUp);

    int m_nMainFormation;
    int m_nVariant;
    int m_nTransition;
    int m_nSubTop;
    bool m_bSwipe;
    int m_nSwipeAnchor;
    int m_nEditedTeam;
};
