// What the match table measures in one whole match, beyond the events and
// the statistics: how soon kick-offs end in a shot, where shots are struck
// from and how they end, the shape of the side without the ball, how fast
// the players run, where the outfield players stand when a restart is taken
// and how long restarts wait, and the game's own shot and save counters.
// The runner feeds the measurer one logic frame at a time after the tally
// and the event reader; nothing in the match is changed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tools/match/AttackReach.h"

class CAIManager;
class CMatchEvents;
class CPlayTally;
class CPlayer;

// Plain data, so that a worker process of the table can hand it over
// through a pipe.
struct MatchMeasures {
    enum { kTextLimit = 160, kDistanceBins = 64, kResults = 6, kRestartStates = 10 };
    // Kick-offs taken in play (not the shoot-out), and those followed by a
    // shot of either side within 5 s of the kick.
    int kickOffs = 0;
    int kickOffShots = 0;
    // The tally's shots per side (the shoot-out's kicks are none), how they
    // ended (CPlayTally::Result), how often the kick's aim disagreed with
    // where the ball went, and the shooting distances (one bin a metre).
    int shots[2] = {0, 0};
    int results[2][kResults] = {};
    int aimMisjudged = 0;
    int distance[kDistanceBins] = {};
    // Shape of the side without the ball in open play (a side of the other
    // team owns it): the spread of its outfield players along the pitch
    // (depth) and across it (width), match units summed over the frames.
    int64_t depthSum = 0;
    int64_t widthSum = 0;
    int shapeFrames = 0;
    // Speeds over one second of open play (units a second): the best of any
    // player, and the sum over the outfield players' samples.
    int topSpeed = 0;
    int64_t speedSum = 0;
    int speedSamples = 0;
    // Restarts taken (in play) and outfield players who stood beyond a goal
    // line when one was taken, the first described.
    int restarts = 0;
    int beyondLine = 0;
    int beyondByState[kRestartStates] = {};  // by the restart's match state (2-9)
    char firstBeyond[kTextLimit] = {};
    // The longest wait of the ball out of play for the match to go on (from
    // leaving open play to its restart, the breaks between periods and the
    // walk-out aside), described by the restart it waited for.
    int longestRestartMs = 0;
    char longestRestartAt[kTextLimit] = {};
    // The game's own counters: shots and saves from the players' score
    // sheets; shots reaching the goal by where they went (goal, held,
    // parried) from the tally.
    int gameShots[2] = {0, 0};
    int gameSaves[2] = {0, 0};
    int reachingGoal[2] = {0, 0};
    bool shootOut = false;
    // Tackles of both sides: slides and standing tackles started and those
    // that won the ball.
    int slides = 0, slidesWon = 0, tackles = 0, tacklesWon = 0;
    // The ball's farthest distance from the centre spot (match units, on the
    // ground plane), in or out of play, described.
    int ballFarthest = 0;
    char ballFarthestAt[kTextLimit] = {};
    // The sides as the match loaded them: the database's rank and the
    // formation index they kicked off in; the possession of side 0 in per
    // cent.
    int rank[2] = {0, 0};
    int formation[2] = {0, 0};
    int possession = 50;
    // Milliseconds of open play (the ball in play in a period of play), and the
    // steps of more than half a metre a player made in one frame of open
    // play (a frame on from open play; keepers counted apart), the longest
    // described.
    int openMs = 0;
    int jumps = 0;
    int keeperJumps = 0;
    int longestStep = 0;
    char longestStepAt[kTextLimit] = {};
    // The match's books, both sides: fouls, yellow cards, offsides, goals in
    // play and those of them that were own goals.
    int fouls = 0;
    int yellow = 0;
    int offsides = 0;
    int goals = 0;
    int ownGoals = 0;
    // Passes of both sides and those completed, by kind (CPlayTally::PassKind).
    enum { kPassKinds = 4 };
    int passesOfKind[kPassKinds] = {};
    int completedOfKind[kPassKinds] = {};
    // Where each side's possessions went and how they ended.
    AttackReach reach;
};

// The name of a restart's match state ("throw-in", "corner" ...; other
// states by what the ball waits for).
const char* MatchRestartName(int state);

class CMatchMeasurer {
public:
    enum {
        kSides = 2,
        kFieldPlayers = 11,
        kSpeedFrames = 30,       // one second of 33 ms frames (990 ms)
        kKickOffShotMs = 5000,
        kBeyondLine = 1280,      // half a metre past a goal line
        kJumpStep = 1280,        // half a metre in one frame (15 m/s at 33 ms)
    };

    CMatchMeasurer(CAIManager* ai, int frameMs);

    // Prints a line for every step over half a metre in open play to log
    // (the logic frame, the player, and his state and behaviour in the frame
    // before and in this one), each line led by prefix; null prints none.
    void SetJumpLog(FILE* log, const std::string& prefix)
    {
        m_pJumpLog = log;
        m_sJumpPrefix = prefix;
    }
    // Reads the match after one logic frame (after the tally and the event
    // reader have read it).
    void Frame(const CPlayTally& tally, const CMatchEvents& events);
    // How long the ball has now waited out of play (0 in open play).
    int CurrentRestartMs() const { return m_nRestartMs; }
    // The measures of the match so far.
    MatchMeasures Get(const CPlayTally& tally, const CMatchEvents& events) const;

private:
    void RestartTaken(int restart, const CMatchEvents& events);
    void Shape();
    void Speeds();
    void BallReach();

    CAIManager* m_pAI;
    int m_nFrameMs;
    int m_nMs = 0;
    int m_nMatchState = 0;
    int m_nRestartMs = 0;
    int m_nWaitKind = 0;        // the restart (or other state) the ball waits for
    int m_nKickOffAt = -1;      // the clock (ms) of the last kick-off taken
    bool m_bKickOffShot = false;
    MatchMeasures m_m;
    // The last kSpeedFrames + 1 positions (x, z) of every player in open
    // play, in a ring, and how many frames of open play it holds.
    int32_t m_pos[kSpeedFrames + 1][kSides * kFieldPlayers][2] = {};
    const CPlayer* m_who[kSpeedFrames + 1][kSides * kFieldPlayers] = {};
    // The state and behaviour of every player in the same ring.
    int16_t m_state[kSpeedFrames + 1][kSides * kFieldPlayers] = {};
    int16_t m_behavior[kSpeedFrames + 1][kSides * kFieldPlayers] = {};
    int m_nFrame = 0;
    FILE* m_pJumpLog = nullptr;
    std::string m_sJumpPrefix;
    int m_nRing = 0;
    int m_nOpenFrames = 0;
};
