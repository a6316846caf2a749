// Placement pool of the goal kick (match state 5). For the kicking side it
// puts the ball at the corner of the goal area on the ball's side, makes the
// goalkeeper (or the nearest available player to him) the taker and starts
// his set-piece kick; both sides are placed from their default cells one
// cell back with the far penalty box kept free, and the defending side then
// marks the attackers standing within range of the kick. While it has
// members it turns them to the ball and lets a computer taker choose
// between a short and a long pass as the kick starts.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementGoalKick : public CAIPool {
public:
    enum {
        kGoalAreaCornerZ = 22784,      // |z| of the kick spot
        kSceneFrames = 45,             // nominal frames of the stoppage scene
        kFreeColumnFirst = 10,         // columns kept free at the far end
        kFreeColumnLast = 15,
        kFreeRowLimit = 6,             // rows -6 .. 6
        kGoalLineX = 135168,
        kSceneTakerX = 133120,         // the scene's arrangement (team attacking -x)
        kSceneTakerZ = 24320,
        kSceneBallX = 120064,
        kSceneBallZ = 19200,
        kMarkSearch = 40960,           // a marker is looked for within this
        kMarkDistance = 8192,          // and stands this far from his attacker
        kMarkBoundLowWord = 160,       // AI parameter words of the marking bounds
        kMarkBoundHighWord = 161,
        kShortPassSlot = 2,            // fallback receiver: nearest to position 2
        kVarDMin = 134,                // "DMIN", in units of 2,560
        kLongPassExtra = 14999,
    };

    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_GOALKICK; }

    // Places this side for the goal kick (see the file comment).
    void SetPosition();
    // Moves team's outfield players onto the attackers within the kick's
    // range (team is the defending side).
    void SetBetterPosition(CTeam* team);

    bool m_bKickTeam = false;
    CPlayer* m_pTaker = nullptr;       // the goalkeeper; null for the other side
    int32_t m_nSceneCountdown = 0;     // 45 at staging

    // Read by the camera and the presenter.
    static CPlayer* s_pKickPlayer;
    static CPlayer* s_pPVPlayer;
    static int32_t s_PV_Type;
    static M3DXVector3 s_KickerPos;
    static M3DXVector3 s_BallPos;

private:
    // The computer taker's pass once the kick has started.
    void DecideKick();
    // A two-phone taker's kick that started without a kick of its own.
    void DecideUnkickedTwoPhoneKick();
    // Gives the taker his set-piece kick at the current spot.
    void StartTakerKick();
};
