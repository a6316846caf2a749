// The squad of a club that offers the hero a contract (screen 105), opened
// from the offers screen before he chooses. Read-only: the squad list on
// the left, and on the right the club's formation board or the selected
// player's three-page information panel, switched with a toggle button.
#pragma once

#include <vector>

#include "src/game/menus/Menu.h"
#include "src/game/menus/match/SquadView.h"

class CBaLViewOfferMenu : public CMenu {
public:
    enum { kOffers = 94, kFlowFirstOffer = 51, kOfferCount = 3 };
    enum { kTitle = 1546, kTextBoard = 112, kTextPanel = 83, kSoundBrowse = 373 };
    enum { kToggleFrames = 10, kPages = 3, kSquadPlaces = 30 };
    // Touch areas of the list drag and the panel swipe (exclusive bounds).
    enum { kListLeft = 50, kListRight = 454, kListTop = 100, kListBottom = 415 };
    enum { kPanelLeft = 500, kPanelRight = 824, kPanelTop = 60, kPanelBottom = 395 };
    enum { kListStepPixels = 13, kSwipePixels = 35 };
    // The special-skills list of the panel.
    enum { kSkillLine = 22, kSkillScrollLines = 5, kSkillRestart = -70, kSkillRestartStep = 15, kSkillWrap = 400 };
    static const int STR_LEAN_CONTENT[5];

    explicit CBaLViewOfferMenu(CMenuFactory* factory);

    void Update() override;
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override { m_view.cardPage = (m_view.cardPage + kPages - 1) % kPages; }
    void OnItemMoveRight() override { m_view.cardPage = (m_view.cardPage + 1) % kPages; }
    void OnItemPageDown() override;
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override {}
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override {}

    void DrawPlayerList(CGraphics* g, int x, int y);
    void DrawPlayerInfo(CGraphics* g);
    void DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int);
    void InitPlayerHexagon();
    // Clears the formation offsets of the outfield players of both match
    // teams, so that the board shows the plain formation.
    void ClearPlayerFormationOffset();

    // The club whose squad is shown; -1 when the flow names no offer.
    int ClubId() const { return m_nClubId; }
    int PlayerCount() const { return m_view.squadSize; }
    // The selected player's list entry (first row + highlight).
    int Selected() const { return m_view.listTop + m_view.cursorRow; }
    const _PlayerDataBase& Record(int entry) const;
    // Text ids of a record's foot and build rows.
    static int FootText(const _PlayerDataBase& p);
    static int LeanText(const _PlayerDataBase& p);
    // One step of the skills scroll for `lines` wrapped lines of `skills`
    // skills.
    static int StepSkillScroll(int scroll, int lines, int skills);

    SquadView m_view;
    // Sounds asked for, newest last (a few, for the tests).
    std::vector<unsigned> m_sounds;

private:
    void Sound(unsigned id);
    void ListStep(bool down);
    void RunGestures();
    void DrawSkills(CGraphics* g, const int (&skills)[9], int x, int y);

    int m_nClubId;
};
