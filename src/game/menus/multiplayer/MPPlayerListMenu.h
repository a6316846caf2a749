// Player list (screen 46): the two phones of a session, one row each; each
// player taps the arrows of his own row to stand on the left (side 0) or
// right (side 1) and confirms with the next button. The screen mirrors the
// side-choice state every frame, checks that both phones run the same game
// and database versions, and moves on to the team choice once the host has
// moved the session there.
#pragma once

#include "src/game/menus/Menu.h"

class CMPM3State_SelectSide;

class CMPPlayerListMenu : public CMenu {
public:
    enum {
        kItems = 8,
        kRightArrowItem = 5,  // a row's right arrow is item AID + 5
        kSoundSide = 373,
        kTitleText = 2043,
        kHeaderText = 2039,
        kHelpText = 1515,
        kFlowGameVersion = 1822,
        kFlowDBVersion = 1821,
        kErrorScreen = 47,
        kTeamScreen = 48,
        kNameBox = 225,
        kFrameColour = (int)0xFF533D85,
    };

    explicit CMPPlayerListMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override {}
    void OnItemMoveLeft() override {}
    void OnItemMoveRight() override {}
    void UpdateTouchpad() override;
    void GoBack() override;
    void GoNext() override;
    void DrawBG(CGraphics* g) override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    // Turns a tapped arrow of the own row into a side choice.
    void HandleKeyPress();
    // Copies the players and sides of the side-choice state into the rows
    // and lets the host move on once every player has confirmed.
    void UpdatePlayerSideInfo();

    // What a test looks at.
    const char* GetRowName(int r) const { return (r == 0 || r == 1) ? m_szName[r] : ""; }
    int GetSideShown(int r) const { return (r == 0 || r == 1) ? m_nSideShown[r] : 0; }
    int GetRowConfirmed(int r) const { return (r == 0 || r == 1) ? m_nConfirmed[r] : 0; }
    int GetMarquee(int r) const { return (r == 0 || r == 1) ? m_nMarquee[r] : 0; }
    bool IsWaiting() const { return m_bWaiting; }
    int GetFirstSide() const { return m_nFirstSide; }
    bool IsSoundArmed() const { return m_bSoundArmed; }

private:
    CMPM3State_SelectSide* SideState() const;
    // The version check of both phones; true when it left for the error screen.
    bool CheckVersions(CMPM3State_SelectSide* state);
    void DrawRow(CGraphics* g, int r, int w);

    char m_szName[2][256];
    int m_nSideShown[2];
    int m_nConfirmed[2];
    int m_nMarquee[2];
    int m_nLocalAID;
    CMPM3State_SelectSide* m_pState;
    int m_nFirstSide;
    bool m_bSoundArmed;
    bool m_bWaiting;
    int m_nFrameCounter;
};
