// The editor's squad list (screen 70): the players of one team, chosen by
// the flow. Confirming a player starts a transfer out of the team (flow
// 36), opens the name entry for him (40, 47), leads back to the editor
// after a transfer (44) or makes him the model of a career hero (67).
#pragma once

#include "src/game/menus/Menu.h"
#include "src/game/modes/DataBase.h"

class CTransferPlayerSelectionMenu : public CMenu {
public:
    enum { kSquadSlots = 30, kWindowRows = 11, kRowStep = 29 };
    enum { kFlowSource = 36, kFlowDestination = 37, kFlowPlayerEdit = 40, kFlowTransferred = 44,
           kFlowRenamed = 47, kFlowHeroModel = 67, kFlowHeroCreate = 68, kFlowEditorTeams = 35 };
    enum { kTeamPicker = 16, kNameEntry = 75, kEditorTeamMenu = 112, kCreateHeroMenu = 132 };
    // The keep-changes question: touch list 1, its two answers.
    enum { kQuestionList = 1, kAnswerKeep = 0, kAnswerDiscard = 1 };

    explicit CTransferPlayerSelectionMenu(CMenuFactory* factory);

    void Update() override;
    void UpdateKeypad() override {}
    int Load() override;
    void OnEnter() override;
    void OnExit() override {}
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    // The panel switch: the formation board or the card of the player under
    // the cursor.
    void OnItemPageDown() override;
    void OnItemPressed() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawPlayerList(CGraphics* g, int x, int y);
    void DrawPlayerInfo(CGraphics* g);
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
    const _PlayerDataBase& Player(int slot) const { return m_players[slot < 0 || slot >= kSquadSlots ? 0 : slot]; }

private:
    int WindowRows() const;
    void ChooseTeam();
    void LoadSquad();
    void SwapPositions(int a, int b);
    void ConfirmByFlow();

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
};
