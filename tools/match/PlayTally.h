// Counts what happens in play, frame by frame, for both sides: passes tried
// and completed, dribbles, shots on and off target, goals, and the restarts
// the match went through. The runner feeds it one logic frame at a time.
#pragma once

#include <cstdio>

class CAIManager;
class CPlayer;

class CPlayTally {
public:
    enum { kSides = 2, kMatchStates = 21, kPlayersPerSide = 11 };

    struct Side {
        int passes = 0;
        int completed = 0;
        int dribbles = 0;
        int shotsOn = 0;
        int shotsOff = 0;
        int goals = 0;
        // Tackles by this side's players: slides and standing tackles
        // started, how many won the ball and how many hit the body; the
        // reactions of this side's players to an opponent's tackle, those
        // the tackle let pass without a call (the ball was won first) and
        // those judged a foul.
        int slides = 0, slidesWon = 0, slideBodyHits = 0;
        int tackles = 0, tacklesWon = 0, tackleBodyHits = 0;
        int reactions = 0, reactionsNoCall = 0, foulsJudged = 0;
    };

    explicit CPlayTally(CAIManager* ai);

    // Reads the match after one logic frame. With events, every counted
    // event is printed to events with clock in front.
    void Frame(FILE* events, const char* clock);

    const Side& GetSide(int side) const { return m_side[side]; }
    // How often match state s (0-20) was entered.
    int Entered(int s) const { return s >= 0 && s < kMatchStates ? m_entered[s] : 0; }

    // "side N: passes P (completed C), dribbles D, shots on target S, off target O, goals G"
    // per side, then one line of the restarts entered, then per side
    // "tackles side N: slides S (won W, body hits B), standing tackles T (won W,
    // body hits B), tackled R (no call N, fouls F)".
    void Print(FILE* out) const;

private:
    int SideOf(const CPlayer* p) const;

    CAIManager* m_pAI;
    Side m_side[kSides];
    int m_entered[kMatchStates] = {};
    int m_nKicks = 0;
    int m_nMatchState = 0;
    int m_nGoals[kSides] = {0, 0};
    const CPlayer* m_pOwner = nullptr;
    const CPlayer* m_pPasser = nullptr;   // a pass in flight
    int m_nLastCommand = 0;
    // Per player (side x 11 + slot): the state he was in last frame.
    const void* m_pLastState[kSides * kPlayersPerSide] = {};
    // The foul reaction each player was last seen in: a player knocked over
    // again while still reacting starts the foul state anew without leaving
    // it, which only its new parameters show.
    struct FoulSeen {
        const void* fouler = nullptr;
        int reaction = -1;
        bool noCall = false;
    };
    FoulSeen m_lastFoul[kSides * kPlayersPerSide] = {};
    void TackleFrame(CPlayer* p, int side, int index);
};
