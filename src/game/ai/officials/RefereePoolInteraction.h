// Referee pool of the coach interaction (match state 17): the chief
// approaches the punished player or the user's coach.
#pragma once

#include "src/game/ai/officials/RefereePool.h"

class CPlayer;
class CTeamManager;

// Frames the chief has spent approaching, and the expected length of the
// approach; the interaction moves on once the first exceeds the second.
extern int32_t g_nCurRefereeFrame;
extern int32_t g_nRefereeWalkFrame;

class CRefereePoolInteraction : public CRefereePool {
public:
    enum {
        kRunDistance = 86016,    // farther than this the chief runs
        kBriskWalkSpeed = 412,
        kGestureDistance = 10000,
        kStopDistance = 5000,
        kCoachWaitFrames = 120,
    };

    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_INTERACTION; }
    virtual void UpdateRefereePosition();

    // Puts a player at rest (stand, Wait command and state, no movement).
    void ResetPlayer(CPlayer* player);

    // The expected approach length in frames for a distance d at speed h.
    static int32_t ApproachFrames(int d, int h);
    // The player to be punished: the last fouler of the side opposing the
    // match state's side; null when there is none.
    static CPlayer* GetPunishedPlayer(CTeamManager* tm);

    uint8_t m_bApproachRun = 0;      // the approach is a run
    uint8_t m_bApproachGesture = 0;  // the approach gesture has been made

private:
    void FaceEachOther(CPlayer* p);
    void StopChief();
};
