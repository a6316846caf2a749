// Placement pool of the free kicks (match states 7 and 8): the taker (and a
// second taker in free-kick mode 1), the wall and the attack. For the side
// that takes the kick it places the taker, pushes the attack forward and
// keeps the attackers onside while the kick is pending; for the other side
// it builds the wall on the line from the ball to the near post and makes
// the wall react when the kick is taken. A computer taker chooses between a
// shot, a long pass and a short pass when his kick starts.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/ai/team/DribblePool.h"

struct _TeamShareStatus;

class CPlacementFreekick : public CAIPool {
public:
    enum {
        kWallStances = 5,
        kSceneFrames = 45,          // countdown of the free-kick stoppage scene
        kWallTargetX = 133120,      // the near-post aim of the wall
        kWallTargetZ = 10240,
        kWallFirstManLen = 96,      // from the ball to the first man, units of 256
        kWallStep = 1300,           // between two wall men
        kStanceA = 10,              // the two wall stances (foul reactions)
        kStanceB = 11,
        kReactHoldA = 12,           // the wall's reactions to the kick
        kReactHoldB = 13,
        kReactJumpA = 14,
        kReactJumpB = 15,
        kWallReactionJump = 0,      // values of the shared wall reaction
        kWallReactionCharge = 1,
        kWallReactionDefault = 2,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 11; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_FREEKICK; }

    // Follows every placement-state change of match states 7 and 8: the
    // computer taker's kick at 5, the wall's reaction at 6.
    void OnPlacementStateChange();
    // Sends the pool's side to its places for the free kick.
    void SetPosition();
    // Moves the second taker between his place beside the ball and his
    // place further back (free-kick mode 1).
    void SwitchRealtimeFreekickType();
    // The computer taker's choice of kick.
    _CPUDecision DoDecision();

    // A switch of the second taker asked by the peer of a networked match
    // for the player (team, index). Taken only for team 0 or 1, index 0-10,
    // and when that player is the current set-piece taker of a free kick
    // with two takers; anything else is ignored (false).
    static bool RequestSwitchFromPeer(_TeamShareStatus* share, int team, int index);

    // The formation reference point of the ball for the side that kicks
    // from spot (x, z), the side attacking +x when kickerSide is 1; near
    // selects the shorter push used while the kick is pending.
    static M3DXVector3 FormationBallPoint(int spotX, int spotZ, int kickerSide, bool pending);

    // Where a defender whose formation place is (x, z) stands for a free kick
    // at spot (spotX, spotZ): a place nearer to the spot than the wall's
    // distance (kWallFirstManLen) is moved straight back toward his own goal
    // (at x = ownGoalSign * goal line) until it is that far, his z kept and
    // his x held on the goal line. A computer taker refuses every kick
    // while an opponent stands at the ball, so without this a defender
    // whose formation place fell on the spot kept the kick from ever
    // being taken.
    static M3DXVector3 ClearOfSpot(int x, int z, int spotX, int spotZ, int ownGoalSign);

    bool m_bKickTeam = false;
    CPlayer* m_pTaker = nullptr;
    CPlayer* m_pSecondTaker = nullptr;
    M3DXVector3 m_vSavedPos;                 // the second taker's run-up point
    int32_t m_nWallStance[kWallStances] = {};  // 10 or 11 per wall man
    int32_t m_nSceneCountdown = 0;           // 45 at staging

    static CPlayer* s_pKickPlayer;
    static CPlayer* s_pPVPlayer;
    static int32_t s_PV_Type;                // 1 or 2
    static M3DXVector3 s_PVKickerPos;
    static M3DXVector3 s_PVBallPos;

private:
    _TeamShareStatus* Share() const;
    CTeam* KickingTeam() const;
    int KickerSide() const;
    // The offset across the pitch beside the ball for a second taker of
    // this footedness (team attacking +x: -4,096 for the favoured side).
    int SideOffset(CPlayer* second) const;
    void StageWall();
    void StageKicker();
    void StageScene();
    void StagingCommentary();
    void UpdateScene();
    void UpdatePending();
    void WallReaction();
    void ComputerKick();
};
