// Placement pool of a penalty and of each kick of a shoot-out (match
// state 9). It chooses the taker (in the shoot-out the available players in
// turn from the highest-numbered down), puts the ball on the penalty spot,
// clears everybody out of the box and its arc (in the shoot-out lines both
// sides up at the halfway line), gives the taker and the goalkeeper their
// pads and commands, and makes a computer taker shoot when the kick starts.
// The shoot-out's sequence and its end belong to the team manager.
#pragma once

#include <cstdint>

#include "src/game/ai/team/AIPool.h"

class CInput;

class CPlacementPenaltyPool : public CAIPool {
public:
    enum {
        kPenaltySpotX = 104000,   // in front of the goal at +x (negated for the other)
        kKeepOutLineX = 76800,
        kGoalLineX = 135168,
        kFreeColumnFirst = 10,    // grid columns kept free in front of the goal
        kFreeColumnLast = 15,
        kFreeRowLimit = 6,
        kShootOutLineX = 2560,    // |x| of the two lines at the halfway line
        kMinPower = 4000,         // a computer taker's power draw, / 100
        kMaxPower = 8000,
        // Commentary lines.
        kStreamPenalty1a = 4997,  // "vfx_shooter_penalty_1_01"
        kStreamPenalty1b = 4998,  // "vfx_shooter_penalty_1_02"
        kStreamPenalty2 = 4999,   // "vfx_shooter_penalty_2"
        kStreamPenalty3 = 5000,   // "vfx_shooter_penalty_3"
        kStreamPenalty4 = 5001,   // "vfx_shooter_penalty_4"
        kNameFalling = 462,
        kNameRising = 463,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_PENALTY; }

    // The team's call at every placement-state change of a penalty: at the
    // start of the kick a computer taker shoots.
    void OnPlacementStateChange();
    void SetPosition(signed char shootOut);

    // The shoot-out taker of this side for its kick number k (from 0) among
    // its available players: the highest-numbered first, then down, then
    // from the top again; null when nobody is available.
    CPlayer* ShootOutTaker(int k);

    bool m_bKickTeam = false;
    bool m_bShootOut = false;          // the period is 5
    CPlayer* m_pTaker = nullptr;       // null for the other side
    // A shoot-out kick this side could not take (nobody available): it
    // counts as missed and play moves on at the next update.
    bool m_bKickForfeited = false;

private:
    // The pad of a pad identity sent for a two-phone penalty, or null when
    // the identity is none, unknown or belongs to the other side.
    CInput* PeerPad(int id) const;
    void PlayTakerCommentary();
};
