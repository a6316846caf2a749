// Counts what happens in play, frame by frame, for both sides: passes tried
// and completed, dribbles, shots on and off target, goals, and the restarts
// the match went through. The runner feeds it one logic frame at a time.
//
// A shot is a kick of the shooting state (a shot or a lob), seen in the
// shooter's state, for the keeper may hold or parry it before the frame
// ends; the keeper's parry or spill that sends the ball on is not a shot.
// Each shot is followed until it is settled: it goes in, the defending
// keeper catches and keeps it, the keeper touches it without keeping it
// (parried), a defending outfield player touches it first within a second
// and a half (blocked), it leaves the pitch for a goal kick without a touch
// (off target), or something else happens first (an attacking player's touch, a later touch by a
// defender, another whistle, eight seconds without any of these). A touch is
// the player who owns the ball, or had it for a moment and let it go, or
// the defending keeper whose save has just met the ball (his save state says
// so; a team-mate standing nearer the ball does not take it from him), or,
// when the ball changes its path without any of these, the nearest player
// within reach.
#pragma once

#include <cstdio>

class CAIManager;
class CDribblePool;
class CPlayer;

// Tells the frames in which a carrier's dribble pool draws a decision for
// him: the pool sets its delay to the next decision anew each time.
class CDecisionWatch {
public:
    // His side's dribble pool when it drew a decision for him this frame,
    // else nullptr.
    CDribblePool* Drawn(const CPlayer* owner);
    // Play stopped: the first decision after it counts whatever its delay.
    void Reset() { m_fLastDelay = 0; }

private:
    float m_fLastDelay = 0;
};

class CPlayTally {
public:
    enum { kSides = 2, kMatchStates = 21, kPlayersPerSide = 11 };

    // How a shot was settled.
    enum Result { kGoal, kHeld, kParried, kBlocked, kWide, kOther, kResults };
    static const char* ResultName(int r);

    // One metre per bin for the shooting distances, the last bin for
    // everything farther.
    enum { kDistanceBins = 64 };

    // The kinds of pass: a pass along the ground, a long ball, a through
    // pass, a cross.
    enum PassKind { kShortPass, kLongBall, kThroughPass, kCross, kPassKinds };
    static const char* PassKindName(int k);

    struct Side {
        int passes = 0;
        int completed = 0;
        // The same by the kind of pass.
        int passesOfKind[kPassKinds] = {};
        int completedOfKind[kPassKinds] = {};
        int dribbles = 0;
        // Shots aimed on and off the goal frame (where the kick is aimed,
        // judged when it is struck; each shot is one of the two).
        int shotsOn = 0;
        int shotsOff = 0;
        int goals = 0;
        // How this side's settled shots ended, and how many went in or
        // were stopped by the keeper though aimed off the goal, or went
        // wide though aimed on it.
        int results[kResults] = {};
        int aimMisjudged = 0;
        // Kicks of a penalty shoot-out are not counted as shots.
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
    // Shots on target by where they went: goals, held and parried.
    int ShotsReachingGoal(int side) const
    {
        const Side& t = m_side[side];
        return t.results[kGoal] + t.results[kHeld] + t.results[kParried];
    }
    // Shooting distances of both sides (metres, to the centre of the goal
    // line), one bin per metre.
    const int* ShotDistances() const { return m_distance; }
    // The side (0, 1) whose shot was struck in the last frame read, else -1.
    int ShotThisFrame() const { return m_nShotThisFrame; }
    // How often match state s (0-20) was entered.
    int Entered(int s) const { return s >= 0 && s < kMatchStates ? m_entered[s] : 0; }

    // "side N: passes P (completed C), dribbles D, shots on target S, off target O, goals G;
    // shots ended: goal G, held H, parried P, blocked B, wide W, other X (aim misjudged M)"
    // per side (on and off target as aimed), then one line of the restarts entered, then per side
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
    // Each side's offsides as the team manager counted them at the last frame.
    int m_nOffsidesSeen[kSides] = {0, 0};
    int m_nGoals[kSides] = {0, 0};
    const CPlayer* m_pOwner = nullptr;
    const CPlayer* m_pPasser = nullptr;   // a pass in flight
    int m_nPassKind = 0;                  // its PassKind
    void PassCompleted(int side);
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
    // With events: the ball carrier's decision each time his side's
    // dribble pool draws one.
    void DecisionFrame(FILE* events, const char* clock, const CPlayer* owner);
    CDecisionWatch m_decisions;
    const CPlayer* m_pLastDecider = nullptr;
    int m_nLastDecision = -2;
    int m_nLastArea = -1;
    void FollowShot(FILE* events, const char* clock, bool kicked);
    // Whether the side's keeper is in his save and has touched the ball.
    bool KeeperSaveTouched(int side) const;
    // Per side: the keeper's save touched the ball in the last frame read,
    // and whether it had touched it the frame before.
    bool m_bKeeperTouchedNow[kSides] = {};
    bool m_bKeeperTouched[kSides] = {};
    // Per player (side x 11 + slot): his shooting state had kicked the ball
    // in the last frame read, and how far into that state he was.
    bool m_bShotKicked[kSides * kPlayersPerSide] = {};
    int m_nShotElapsedMs[kSides * kPlayersPerSide] = {};
    void SettleShot(FILE* events, const char* clock, int result);

    // The shot being followed.
    const CPlayer* m_pShooter = nullptr;
    const CPlayer* m_pLastOwnerAtShot = nullptr;
    int m_nShotSide = -1;
    int m_nShotFrames = 0;
    bool m_bShotAimedOn = false;
    int m_nShotThisFrame = -1;
    int m_distance[kDistanceBins] = {};
};
