// Team choice of a two-phone game (screen 48), built on the quick match's
// team selection: only a side's team leader chooses that side's team; with
// nobody on the other side the host chooses both teams, one after the
// other; every other player watches the choices arrive. The screen keeps
// its choice in step with the team-choice state every frame and, once the
// host moves the session on to the stadium, prepares both teams for the
// match and opens the stadium screen.
#pragma once

#include "src/game/menus/setup/TeamSelectionMenu.h"

class CMPM3State;
class CMPM3State_SelectTeam;

class CMPTeamSelectionMenu : public CTeamSelectionMenu {
public:
    enum { kStadiumScreen = 108, kBackScreen = 51, kStartTeam = 2 };

    explicit CMPTeamSelectionMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void Update() override;
    void OnItemPressed() override {}
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void GoBack() override;
    void GoNext() override;
    void DrawItems(CGraphics* g) override;
    void Draw3D() override {}

    void InitTeamInformation() override;
    TeamValue& GetCurTeamValue() override;

    void Set1PTeamID(int id);
    void Set2PTeamID(int id);
    void SetFlagID(int side, int id);
    void SetCurTeamID(int id);
    void UpdateDataFromMPManager();

    // What a test looks at.
    int Get1PTeamID() const { return m_n1PTeam; }
    int Get2PTeamID() const { return m_n2PTeam; }
    bool IsEditing1P() const { return m_bEditing1P; }
    bool IsLocked() const { return m_bLocked; }
    int GetConfirmedCopy(int side) const { return (side == 0 || side == 1) ? m_Confirmed[side] : 0; }

    // A team id as the other phone may send it: one the team tables hold.
    static bool ValidTeamId(int id);

private:
    CMPM3State* CurState() const;
    CMPM3State_SelectTeam* TeamState() const;
    bool PeerHeard() const;
    bool MayNavigate() const;
    // The match set-up of both teams, once the session moves on to the stadium.
    void PrepareMatch();
    void ResetLineUps();
    void FollowGrid(TeamValue& value);
    void SetTeam(TeamValue& value, int& stored, int id);

    int m_n1PTeam;
    int m_n2PTeam;
    uint8_t m_Confirmed[2];
    bool m_bEditing1P;
    bool m_bLocked;
};
