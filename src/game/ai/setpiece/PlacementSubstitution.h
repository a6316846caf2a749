// Placement pool of a substitution (match state 20): stages the change on
// the touch line with a figure of the incoming player, then applies the
// line-up changes. Only side 0's pool acts. The scene's state is kept in
// class members because the camera, the device, the presenter and the team
// manager read it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/PlayerStatistic.h"
#include "src/game/ai/team/AIPool.h"
#include "src/game/modes/DataBase.h"

class CM3DTexture2;
class CTeamManager;

class CPlacementSubstitution : public CAIPool {
public:
    enum {
        kNoPlayer = 65535,
        kVariants = 3,
        kCommentaryFrame = 10,
        kShortTimeLimit = 300,   // variant 0
        kLongTimeLimit = 600,    // variants 1 and 2
        kPointZ = 86016,         // the touch line at the halfway line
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
    // The emotion kinds of the outgoing and the incoming player in a variant.
    static int OutgoingKind(int variant) { return 46 + 2 * Clamp(variant); }
    static int IncomingKind(int variant) { return 47 + 2 * Clamp(variant); }
    // The behaviour an emotion kind plays.
    static int BehaviorOfKind(int kind) { return kind + 231; }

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
    static _PlayerStatistic s_PlayerStatistic;  // the figure's match record

private:
    static int Clamp(int variant) { return (variant >= 0 && variant < kVariants) ? variant : 0; }
    CTeamManager* TeamManager() const;
    // Picks the change to show from the plan written by the team manager.
    void ChooseChange(CTeamManager* tm);
    // Builds the incoming figure (none when the squad index names nobody).
    void BuildFigure(CTeamManager* tm);
    void Announce(CTeamManager* tm);
    // Ends the scene: placement state 5, the pending byte cleared, the
    // line-up changes applied.
    void EndScene(CTeamManager* tm);
};

// The database record of the incoming figure.
extern _PlayerDataBase ToUpPlayerDataBase;
