// The editor's squad list (screen 70): the players of one team, chosen by
// the flow. Confirming a player starts a transfer out of the team (flow
// 36), opens the name entry for him (40, 47), leads back to the editor
// after a transfer (44) or makes him the model of a career hero (67).
#pragma once

#include <cstdint>

#include "src/game/menus/Menu.h"
#include "src/game/menus/setup/Octagon.h"
#include "src/game/modes/DataBase.h"

class CTransferPlayerSelectionMenu : public CMenu {
public:
    enum { kSquadSlots = 30, kWindowRows = 11, kRowStep = 29 };
    enum { kFlowSource = 36, kFlowDestination = 37, kFlowPlayerEdit = 40, kFlowTransferred = 44,
           kFlowRenamed = 47, kFlowHeroModel = 67, kFlowHeroCreate = 68, kFlowEditorTeams = 35 };
    enum { kTeamPicker = 16, kNameEntry = 75, kEditorTeamMenu = 112, kCreateHeroMenu = 132 };
    // The keep-changes question: touch list 1, its two answers.
    enum { kQuestionList = 1, kAnswerKeep = 0, kAnswerDiscard = 1 };
    // The card's three pages: the profile, abilities 1-14, abilities 15-22
    // with the special skills.
    enum { kCardPages = 3, kPageProfile = 0, kPageAbilities = 1, kPageSkills = 2 };
    // Frames a requested panel switch and a card slide take.
    enum { kPanelFrames = 10 };
    // A finger held this many frames on a list row without moving the list
    // marks that row (or completes the exchange with the marked one).
    enum { kHoldFrames = 20 };
    // Where a touch starts a list drag and a card swipe, and the finger
    // travel that makes one step of each.
    enum { kListLeft = 50, kListRight = 454, kListTop = 100, kListBottom = 415,
           kCardLeft = 500, kCardRight = 824, kCardTop = 60, kCardBottom = 395,
           kDragStep = 13, kSwipeStep = 35 };

    explicit CTransferPlayerSelectionMenu(CMenuFactory* factory);

    void Update() override;
    void UpdateKeypad() override {}
    void UpdateTouchpad() override;
    int Load() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    // The card's pages, one back / one on (with wrap-around).
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    // The panel switch: asks for the formation board or the card of the
    // player under the cursor; the panel flips kPanelFrames frames later.
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawPlayerList(CGraphics* g, int x, int y);
    void DrawPlayerInfo(CGraphics* g);
    void DrawPlayerAbility(CGraphics* g, int value, int label, int x, int y, int width);
    void InitPlayerHexagon();
    void DrawCommentary(CGraphics* g);
    void LoadRes();
    void FreeRes() {}

    // The team the flow lists.
    int ListedTeam() const { return m_nTeam; }
    int PlayerCount() const { return m_nPlayerCount; }
    // The list position under the cursor (the tenth row when none) and the
    // squad slot shown there.
    int SelectedPosition() const;
    int SlotAt(int position) const;
    int MarkedPosition() const { return m_nMarked; }
    bool IsQuestionShown() const { return m_bQuestion; }
    bool HasChanges() const { return m_bChanged; }
    bool IsBoardShown() const { return m_bBoard; }
    int CardPage() const { return m_nCardPage; }
    bool IsPanelSwitchPending() const { return !m_bToggleDone; }
    bool IsCardSliding() const { return !m_bSlideDone; }
    int TopRow() const { return m_nTopRow; }
    const _PlayerDataBase& Player(int slot) const { return m_players[slot < 0 || slot >= kSquadSlots ? 0 : slot]; }

private:
    int WindowRows() const;
    void ChooseTeam();
    void LoadSquad();
    void SwapPositions(int a, int b);
    void ConfirmByFlow();
    // The list row under (x, y), -1 when the point is on no player's row.
    int RowAt(int x, int y) const;
    void EndGestures();
    // The part of the card shown now (narrower while a page turns).
    void CardClip(int& x, int& w) const;

    int m_nTeam;
    int m_nPlayerCount;
    int m_nFormation;
    _PlayerDataBase m_players[kSquadSlots];
    int m_nSavedOrder[kSquadSlots];
    int m_nTopRow;
    int m_nMarked;
    bool m_bChanged;
    bool m_bQuestion;
    int m_nCommentaryScroll;
    bool m_bBoard;  // kept across visits
    int m_nCardPage;
    uint8_t m_bToggleDone;
    int m_nToggleCount;
    uint8_t m_bSlideDone;
    int m_nSlideCount;
    uint8_t m_nSlideDir;  // 1 towards the right
    int m_nSkillScroll;
    bool m_bListDrag, m_bCardSwipe;
    int m_nTouchX, m_nTouchY;
    // The list row a finger rests on and for how many frames; whether the
    // finger moved the list or made its long press, so that lifting it is
    // not also a tap on the row.
    int m_nHoldRow, m_nHoldFrames;
    bool m_bTouchUsed;
    COctagon m_octagon;
};
