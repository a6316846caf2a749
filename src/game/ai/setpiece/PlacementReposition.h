// Placement pool of the players' walk-back after a stoppage (match state
// 19), with the stoppage scene that may play meanwhile.
#pragma once

#include <cstdint>

#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/AIPool.h"

class IPlayer;
class CCoach;
struct COACH_COMMAND;

class CPlacementReposition : public CAIPool {
public:
    void OnInitializeAction() override;
    int GetLevel() override { return 8; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_REPOSITION; }

    // Sends the side to its places.
    void SetPlayerPosition();
    // Makes p the scene's actor with an emotion of the given kind.
    void SetPlayerPVAction(CPlayer* p, int emotionKind);
    // Makes the coach the scene's actor with a coach command.
    void SetCoachPVAction(CCoach* c, const COACH_COMMAND& cmd);

    enum {
        kEmotionWalk = 14,
        kWalkRadius = 49152,    // nearer than this a player walks on the spot
        kCoachSceneTimer = 200,
    };

    // Starts scene `scene` (the table of scenes: its actor, his turn and his
    // emotion kind or coach command) for a restart of team `restartTeam`.
    void StartScene(PV_RP_TYPE scene, CTeam* restartTeam);
    // A scene chosen on the developer screen of stoppage scenes; 0 none.
    // Kept by the next staging instead of the picker's choice, then cleared.
    static PV_RP_TYPE s_ForcedPV;

    // Inline so that the camera reads them without a link to this unit.
    static inline PV_RP_TYPE s_RP_type = 0;        // the scene being played; 0 none
    static inline IPlayer* s_pPVPlayer = nullptr;  // the scene's actor (player or coach)
    static int32_t s_exitTimer;      // frames left for a coach scene
    static bool s_bIsDrawPIP;        // the scene is drawn picture-in-picture
};
