// The history challenges' list (screen 133): four cards a page over six
// pages, each a famous match situation with its two teams, the competition
// and stage of the historic match and its difficulty in stars. A challenge
// opens once the one before it has been completed; touching a locked card
// shows a notice. The chosen challenge leads to its situation (134).
#pragma once

#include "src/game/menus/MenuLists.h"

class CHistoryChallengeMenu : public CMainMenu {
public:
    enum {
        kChallenges = 22,
        kCardsPerPage = 4,
        kLastPageStart = 20,
        kPages = 6,
        kTitleText = 2333,
    };
    // Per challenge: the side the user plays (0 home, 1 away), the text ids
    // of the historic match's competition and stage (-1 none), the
    // difficulty in stars.
    static const int HC_MATCH_INFO1[kChallenges];
    static const int HC_MATCH_INFO2[kChallenges];
    static const int kHistoryChallengeRanking[kChallenges];

    explicit CHistoryChallengeMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void Update() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override;
    void OnItemPressed() override { GoNext(); }
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawItem(CGraphics* g, bool selected, int card);

    // Whether challenge f is still locked (the one before it not completed).
    static bool IsLocked(int f);
    // Challenges completed in an unbroken run from the first.
    static int CompletedRun();
    // The user's team and the other team of challenge a (challenge team
    // numbers 0-43). The match gives the user challenge team a, on the side
    // kHumanHomeAway names, with the rule row's first goal count and first
    // marked player; the other side gets team a + 22.
    static int UserTeam(int a);
    static int OtherTeam(int a);
    // The score at the start of challenge a, the user's side first.
    static void StartScore(int a, int& user, int& other);
    // The line-up position (1-11, 0 none) of the player of the user's side
    // (0) or of the other side (1) that the line-ups mark.
    static int MarkedPosition(int a, int side);
    // The ordinary team whose flag, name and abbreviation stand for a
    // challenge team.
    static int ShownTeam(int challengeTeam);
    // The match rule column `column` of challenge a as a signed value.
    static int MatchInfo(int a, int column);
    // The column holding the goals the user's side must have scored by the
    // final whistle, and its value for challenge a (-1: no minimum; also -1
    // for a challenge that does not exist).
    enum {
        kUserMarkColumn = 1,
        kOtherMarkColumn = 2,
        kUserGoalsColumn = 7,
        kOtherGoalsColumn = 8,
        kMinimumGoalsColumn = 11,
    };
    static int MinimumGoals(int a);

    int m_nPageStart;
    bool m_bPopup;
    int m_nCardX[kCardsPerPage], m_nCardY[kCardsPerPage];

private:
    void PlaceCards();
};
