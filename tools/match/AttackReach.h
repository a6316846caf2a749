// Where each side's possessions go and how they end: the field areas its
// carriers reach (the dribble pool's seven areas), how long the ball is in
// each third of the pitch, how a possession is lost, whether its forwards
// have the ball in the attacking or middle centre, and what the carrier's
// decisions there weigh for a shot. The table compares sides that struck no
// shot with the others. Read only; nothing in the match is changed.
#pragma once

#include <cstdio>
#include <vector>

#include "tools/match/PlayTally.h"

class CAIManager;

// Plain data (a table worker hands it over through a pipe). Per side.
struct AttackReach {
    enum {
        kAreas = 7,
        // The best the possession reached: the attacking centre (area 2), the
        // middle centre (3) but not 2, a flank only (0 or 1), the defensive
        // third only (4-6).
        kReachCentre = 0, kReachMiddle, kReachFlank, kReachBack, kReaches,
        // How a possession ended: an opponent took the ball in play, the
        // ball went out (throw-in, goal kick, corner), an offside, a foul, a
        // goal, anything else (end of a period, a card without a foul ...).
        kEndLost = 0, kEndThrowIn, kEndGoalKick, kEndCorner, kEndOffside, kEndFoul, kEndGoal, kEndOther, kEnds,
    };
    int carrierFrames[2][kAreas] = {};     // open-play frames with a carrier of the side, by his area
    int thirdFrames[2][3] = {};            // open-play frames of the ball in the side's own, middle, attacking third
    int possessions[2] = {};
    int reach[2][kReaches] = {};
    int ends[2][kEnds] = {};
    int endsAttack[2][kEnds] = {};         // the same for possessions that reached area 0 or 2
    int shotPossessions[2] = {};
    int forwardCarrierCentre[2] = {};      // frames a forward carries the ball in area 2 or 3
    int forwardInCentre[2] = {};           // frames the side has the ball and one of its forwards stands in area 2
    int decisions[2][kAreas] = {};         // the carrier's drawn decisions by area
    int shotCandidates[2][kAreas] = {};    // ... with a shot candidate (quality >= 0)
    int shotWeighted[2][kAreas] = {};      // ... whose shot still weighed something before the draw
    int shotChosen[2][kAreas] = {};        // ... where the shot was drawn
    int shotLevel[2][6] = {};              // the shot candidates' quality in areas 2-3
};

class CAttackReachMeasurer {
public:
    explicit CAttackReachMeasurer(CAIManager* ai);
    // Reads the match after one logic frame (after the tally).
    void Frame(const CPlayTally& tally);
    const AttackReach& Get() const { return m_r; }

private:
    void End(int cause);

    CAIManager* m_pAI;
    AttackReach m_r;
    int m_nSide = -1;          // the side in possession, -1 none
    int m_nBest = -1;          // the best reach of the possession so far
    bool m_bAttack = false;    // it reached area 0 or 2
    bool m_bShot = false;
    CDecisionWatch m_decisions;
};

// One side of a played match for the comparison: its figures, and the group
// it falls in.
struct AttackReachSide {
    enum Group { kShotless = 0, kWeaker, kStronger, kEven, kGroups };
    const AttackReach* reach;
    int side;
    int group;
};

// Prints per group (sides without a shot, the weaker and the stronger sides
// that shot, the sides of a team against itself) the mean figures per side.
void PrintAttackReach(const std::vector<AttackReachSide>& sides, FILE* out);
