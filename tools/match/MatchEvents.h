// The events of a whole match as a person reads them from the summary, one
// line each with the match minute: kick-offs, goals with their scorer,
// shots, saves, fouls, cards, offsides, corners, throw-ins, goal kicks,
// penalties, injuries, substitutions, the ends of the periods and the
// shoot-out. Everything is read from the match objects after each logic
// frame (the match and placement states, the sides' per-player score sheets
// and cards, the team manager's figures); nothing in the match is changed.
//
// The reader also watches the match for faults: a player or the ball
// outside the stadium, and open play in which the ball stands still.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class CAIManager;
class CPlayTally;
class CPlayer;
class CTeam;

class CMatchEvents {
public:
    enum { kSides = 2, kSquad = 30, kFieldPlayers = 11 };

    // Where people and the ball may be, match units (2,560 a metre). The
    // players stay inside the advertising boards, but for the walk-out,
    // whose files queue in the tunnel behind the touch line (the eleventh man
    // of a file ten places back), and a player out of the match (sent off:
    // he stands beyond the touch line). The boards stop only a low ball
    // (below 1.2 m) and leave gaps at the corners and behind the goals; a
    // ball out of play rolls on along its path into the stands, which end
    // within a pitch's half-length and half-width beyond the lines. A
    // position that is not a number becomes, as an integer, far outside.
    enum {
        kBoardX = 145920,           // the end boards
        kBoardZ = 96768,            // the side boards
        kStadiumX = 2 * 135168,     // the stands behind the goals end
        kStadiumZ = 2 * 86016,      // the stands along the touch lines end
        kBallMaxY = 2560 * 60,      // 60 m up
        kBallMinY = -256,           // a tenth of a metre below the turf
        kTunnelZ = 139776 + 10 * 7680 + 512,  // the last place of a walk-out file
        kSentOffZ = 124416,         // where a player out of the match stands
    };
    // Open play in which the ball has not moved for this long is a stall.
    enum { kStallMs = 60000 };

    // Per side, what the match books.
    struct Side {
        int goals = 0;           // in play (periods 1-4)
        int ownGoals = 0;        // of those, put in by an opponent
        int shootOutGoals = 0;   // in the shoot-out
        int shots = 0;           // the players' score sheets
        int saves = 0;
        int fouls = 0;           // committed
        int yellow = 0;
        int red = 0;
        int offsides = 0;        // caught offside
        int corners = 0;         // awarded (the team manager's figures)
        int throwIns = 0;        // awarded
        int goalKicks = 0;       // awarded
        int freeKicks = 0;       // awarded, foul and offside (the team manager's figures)
        int penalties = 0;       // awarded in play
        int substitutions = 0;
        int possessionTime = 0;  // clock units (the team manager's figures)
    };

    CMatchEvents(CAIManager* ai, int frameMs);

    // Reads the match after one logic frame; with out, every event found is
    // printed as one line.
    void Frame(FILE* out);
    // The match is over: prints "full time" with the result (and winner).
    void Finish(FILE* out, bool fullTime);

    // "statistics" block: possession, shots, saves, passes, fouls, cards,
    // offsides, corners, throw-ins, goal kicks, free kicks, substitutions.
    void PrintStatistics(FILE* out, const CPlayTally& tally) const;

    const Side& GetSide(int side) const { return m_side[side == 1 ? 1 : 0]; }
    int HighestPeriod() const { return m_nHighestPeriod; }
    // 0 or 1, -1 when level after everything played.
    int Winner() const;
    // Possession of side 0 in per cent (50 without any).
    int PossessionPercent(int side) const;

    // Faults seen: frames with somebody or the ball outside the stadium (the
    // first one described), and the longest stretch of open play without
    // the ball moving.
    int OutOfBoundsFrames() const { return m_nOutOfBounds; }
    const std::string& FirstOutOfBounds() const { return m_FirstOutOfBounds; }
    int LongestStillMs() const { return m_nLongestStillMs; }
    // The largest |x|, |z| and y the ball reached, and the largest |x| and
    // |z| of a player outside the walk-out.
    int BallReach(int axis) const { return m_nBallReach[axis]; }
    int PlayerReach(int axis) const { return m_nPlayerReach[axis]; }
    // How long open play has now stood with the ball still.
    int CurrentStillMs() const { return m_nStillMs; }
    const std::string& LongestStillAt() const { return m_LongestStillAt; }

    // The match minute of a clock reading in a period: 1 to 45, then
    // "45+2" in added time (periods end at 45, 90, 105 and 120).
    static std::string Minute(uint32_t clock, int period);

    // "home #9 Name" of a player on the pitch ("nobody", "?").
    std::string Who(const CPlayer* p) const;

private:
    struct Prev {
        int matchState = 0;
        int period = 0;
        int goals[kSides] = {0, 0};
        int score[kSides][kSquad][7] = {};
        int yellow[kSides][kSquad] = {};
        int red[kSides][kSquad] = {};
        int lineUp[kSides][kFieldPlayers] = {};
        int offsides[kSides] = {0, 0};
        const CPlayer* foulOffender = nullptr;
        int shootOutKicks = 0;
    };

    void Line(FILE* out, const char* fmt, ...) const __attribute__((format(printf, 3, 4)));
    void Read(Prev& p) const;
    void CheckBounds();
    void CheckStill();
    std::string Who(int side, int squadRecord) const;
    int SideOf(const CTeam* t) const;
    void StateEntered(FILE* out, int state, int prevState);

    CAIManager* m_pAI;
    int m_nFrameMs;
    int m_nFrames = 0;
    Prev m_prev;
    Side m_side[kSides];
    int m_nHighestPeriod = 0;
    int m_nPlayGoals[kSides] = {0, 0};  // score when the shoot-out began
    bool m_bShootOut = false;
    // Bounds and stall watch.
    int m_nOutOfBounds = 0;
    int m_nBallReach[3] = {0, 0, 0};
    int m_nPlayerReach[2] = {0, 0};
    std::string m_FirstOutOfBounds;
    int32_t m_nStillX = 0, m_nStillY = 0, m_nStillZ = 0;
    int m_nStillMs = 0;
    int m_nLongestStillMs = 0;
    std::string m_LongestStillAt;
};
