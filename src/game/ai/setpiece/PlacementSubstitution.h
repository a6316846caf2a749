// Placement pool of a substitution (match state 20): stages the change on
// the touch line with a figure of the incoming player, then applies the
// line-up changes. Only side 0's pool acts. The scene's state is kept in
// class members because the camera, the device, the presenter and the team
// manager read it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/modes/DataBase.h"

class CM3DTexture2;

class CPlacementSubstitution : public CAIPool {
public:
    enum {
        kNoPlayer = 65535,
        kStatisticBytes = 23,
    };

    ~CPlacementSubstitution() override;

    void OnInitializeAction() override;
    int GetLevel() override { return 8; }
    void Update() override;
    AI_POOL_TYPE GetType() override { return AI_POOL_SUBSTITUTION; }

    static CPlayer* GetFocusPlayer() { return s_FocusPlayer; }
    // Gives one player his substitution clip.
    void SetPlayerEmotion(CPlayer* player, int emotionKind, M3DXVector3 point);
    // Drops the incoming figure and its kit texture.
    static void ReleaseFigure();

    int32_t m_nTimeLimit = 0;  // nominal frames; set per variant when staged

    static int32_t s_nTeamId;          // the substituting side
    static int32_t s_nDownPlayerId;    // squad index of the outgoing player
    static int32_t s_nUpPlayerId;      // squad index of the incoming player
    static int32_t s_PV_Type;          // scene variant 0..2
    static CPlayer* s_pToDownPlayer;   // the outgoing player
    static std::unique_ptr<CPlayer> s_pToUpPlayer;            // the incoming figure
    static CPlayer* s_FocusPlayer;     // the player the camera shows
    static std::unique_ptr<CM3DTexture2> s_pPlayerTexture;    // the figure's kit
    static M3DXVector3 vecPos;         // the substitution point
    static uint8_t s_PlayerStatistic[kStatisticBytes];  // the figure's match record
};

// The database record of the incoming figure.
extern _PlayerDataBase ToUpPlayerDataBase;
