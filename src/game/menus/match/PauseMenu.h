// The pause screen shown over the running match: up to seven items in two
// columns, chosen by the situation of the match at the moment of pausing,
// and a small score board with the clock, the score and both teams.
#pragma once

#include <cstddef>

#include "src/game/menus/MenuLists.h"

class CPauseMenu : public CTwoColumnsMenu {
public:
    enum {
        kTextResume = 2266,
        kTextOptions = 2297,
        kTextFormation = 2268,
        kTextStrategy = 2271,
        kTextKicker = 2272,
        kTextReplay = 2269,
        kTextQuit = 2270,
        kTextQuitTraining = 2273,
        kTextBackToTraining = 2267,
        kTextStartMatch = 2296,
        kTextTraining = 2334,
        kTextScoreSeparator = 1498,
        kMaxItems = 7,
        kFlowPause = 3,
        kFlowQuitTraining = 4,
        kSoundPress = 374,
        kClockPerMinute = 12000,
        kClockPerSecond = 200,
    };
    // The item sets, in display order.
    enum ItemSet { kSetNormal, kSetKicker, kSetPenalty, kSetFreeTraining, kSetMP, kSetMP1, kSetMP2,
                   kSetTrainingBeforeMatch, kSetCount };
    static const int* ItemTexts(int set, int& count);

    // What the choice of the item set reads at the moment of pausing.
    struct Situation {
        bool warmUp = false;       // warm-up before a match
        bool penaltyGame = false;  // the penalty game
        int period = 0;
        bool multiplayer = false;
        int matchState = 0;
        int trainingMode = 0;
        bool setPiece = false;     // a set piece of the user waits for its kick
        bool taker = false;        // this player may change its taker
    };
    static int ChooseItemSet(const Situation& s);
    // The set-piece flag: training mode 0, placement state 3 and a corner,
    // free kick or penalty.
    static bool SetPieceFlag(int trainingMode, int placementState, int matchState);
    // The clock text "MM:SS" of a match clock in a period (the time capped
    // at that period's end; extra time counted from 00:00).
    static void ClockText(unsigned matchTime, int period, char* out, size_t size);

    explicit CPauseMenu(CMenuFactory* factory);

    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override {}
    void OnItemPressed() override;
    void GoBack() override;
    void DrawBG(CGraphics*) override {}
    void DrawTitle(CGraphics*) override {}
    void DrawItems(CGraphics* g) override;
    void DrawMatchInfo(CGraphics* g);
    static bool IsTeamLeader();

    int ItemText(int item) const { return (item >= 0 && item < m_nItemCount) ? m_nItems[item] : -1; }
    int GetItemSet() const { return m_nSet; }

    // The confirmation screen's two marks: quit, and back to the training.
    bool m_bQuitMark = false;
    bool m_bBackToTrainingMark = false;
    bool m_bSetPiece = false;
    bool m_bTaker = false;
    // The penalty game (no flag of the game carries it yet; the shoot-out
    // period counts as one).
    bool m_bPenaltyGame = false;

private:
    int m_nSet = kSetNormal;
    int m_nItems[kMaxItems] = {};
};
