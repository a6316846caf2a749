// Placement pool of the kick-off (match states 2 and 3): places both sides
// in kick-off formation, chooses the kicker and his partner, plays the
// kick-off scene and lets a computer kicker kick off.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlacementKickOffPool : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 10; }
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_KICKOFF; }

    enum {
        kSceneFrames = 45,         // the kick-off scene's countdown
        kKickOffWaitFrames = 45,   // a computer kicker waits longer than this
        kMultiplayerWaitFrames = 900,  // a networked kicker is helped after this
        kKickerBack = 1536,        // the kicker stands this far behind the spot ...
        kAssistantAside = 5120,    // ... and his partner this far beside it
        kForwardCircle = 24800,    // defending forwards round the centre spot
        kPlaymakerBack = 16384,    // a defending attacking midfielder drops back
        kGoalLineX = 135168,
        kEmotionKicker = 66,       // the scene's gestures
        kEmotionAssistant = 65,
        kRoleAttackingMidfielder = 6,
        kRoleForward = 9,
    };

    // Places a player for the kick-off (he is available and has been reset)
    // and turns him to the centre spot.
    void PlacePlayer(CPlayer* p, bool scene);
    // Where a defending forward stands on the circle round the centre.
    M3DXVector3 ForwardSpot(CPlayer* p, const M3DXVector3& formationSpot);

    bool m_bKickTeam = false;
    CPlayer* m_pKicker = nullptr;      // null for the defending side
    CPlayer* m_pAssistant = nullptr;   // the kicker's partner
    int32_t m_nForwardCount = -1;
    int32_t m_nSceneCountdown = 0;     // frames of the kick-off scene; 45 at staging

    // The players of the kick-off scene, for the camera and the presenter.
    static CPlayer* s_pPVPlayer_Kicker;
    static CPlayer* s_pPVPlayer_Assist;
};
