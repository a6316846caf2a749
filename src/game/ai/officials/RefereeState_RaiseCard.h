// State 5: the official shows a yellow or red card to a player.
#pragma once

#include "src/game/ai/officials/RefereeCmd_RaiseCard.h"
#include "src/game/ai/officials/RefereeState.h"

class CTeam;

class CRefereeState_RaiseCard : public CRefereeState {
public:
    REFEREE_STATE GetType() override { return REFEREE_STATE_RAISECARD; }
    // param: a _RefereeCardParam (card 0 yellow, 1 red).
    void Start(void* param) override;
    void Update() override;

    // The team whose player is booked (opposed to the restart team).
    CTeam* GetBookingTeam();
    // The player in the booking team's last-fouler slot (null when none).
    CPlayer* GetLastFouler();
    // Stages the card scene once: camera, chief, fouler, players cleared
    // away from the spot.
    void StageScene();
    // Commentary and crowd when the card is shown.
    void PlayReaction();

    CPlayer* m_pPlayer = nullptr;
    int32_t m_nCard = 0;
    CPlayer* m_pVictim = nullptr;  // kept, not read
    int32_t m_nFrame = 0;          // 50 ms units
    int32_t m_nEndFrame = 0;
    int32_t m_nMilliseconds = 0;
    int32_t m_nPrevFrame = 0;
    int8_t m_bSceneStaged = 0;  // staged once when there is no camera
};
