// The presenter of the match scene: everything drawn of a match apart from
// the stadium and the head-up display (players, referees, ball, nets, props,
// shadows), the animation library, and the replay recorder and player. One
// presenter exists for the life of the program; each match runs its set-up
// stages, draws one frame per tick and releases its assets at the end. The
// drawing and loading steps are filled in with the presentation code; this
// version holds the presenter's data and its entry points.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/match/AIBase.h"

class CAudiencesManager;
class CCoachAnimManager;
class CKineticGoal;
class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
class CM3DXAnimationController;
class CM3DXAnimationSet;
class CM3DXMesh;
class M3DXMatrix;
class CM3DXSkinMesh;
class CPlayer;

// One recorded frame of the replay ring (people, ball, referees, camera).
struct _ReplayInfo_OneFrame {
    enum { kSize = 2140 };
    uint8_t m_Bytes[kSize];
};

class CAnimationManager : public CAIBase {
public:
    enum {
        kReplayFrames = 150,
        kSavedReplays = 7,
        kSavedReplaySize = 334449,
        kPlayerMeshSlots = 19,
        kPlayerActions = 314,
        kRefereeActions = 36,
        kPlayers = 22,
        kBenchPeople = 14,
        kRimLightTextures = 6,
    };

    // Cross-pass zones: a 3 x 3 grid of rectangles in front of each goal
    // (zone = 3 x row + column; rows from -z to +z, columns from -x to +x).
    enum CROSS_PASS_ZONE : int32_t {
        CROSS_ZONE_ROW0_COL0 = 0,
        CROSS_ZONE_ROW0_COL1 = 1,
        CROSS_ZONE_ROW0_COL2 = 2,
        CROSS_ZONE_ROW1_COL0 = 3,
        CROSS_ZONE_ROW1_COL1 = 4,
        CROSS_ZONE_ROW1_COL2 = 5,
        CROSS_ZONE_ROW2_COL0 = 6,
        CROSS_ZONE_ROW2_COL1 = 7,
        CROSS_ZONE_ROW2_COL2 = 8,
        CROSS_ZONE_COUNT = 9,
    };
    enum {
        kCrossZoneSides = 2,  // 0 in front of the goal at +x, 1 at -x
        VAR_CROSS_ZONE_DEBUG = 117,
        VAR_CROSS_ZONE_SCALE_Y = 123,
        VAR_CROSS_ZONE_OFF_X_CM = 124,
    };
    // One zone: x min <= x < x max, z min <= z < z max, and the players of
    // the asking side (own) and of the other side found inside by the last
    // query, in player-table order.
    struct s_CrossPassZone {
        int32_t m_nMinX = 0;
        int32_t m_nMaxX = 0;
        int32_t m_nMinZ = 0;
        int32_t m_nMaxZ = 0;
        std::list<CPlayer*> m_OwnPlayers;
        std::list<CPlayer*> m_OtherPlayers;
        ~s_CrossPassZone()
        {
            m_OtherPlayers.clear();
            m_OwnPlayers.clear();
        }
        bool Contains(int x, int z) const { return x >= m_nMinX && x < m_nMaxX && z >= m_nMinZ && z < m_nMaxZ; }
    };
    // Overlay colour of each zone index (RGB 0-255).
    static const uint8_t crossZonesColors[CROSS_ZONE_COUNT][3];

    CAnimationManager();
    virtual ~CAnimationManager();
    CAnimationManager(const CAnimationManager&) = delete;
    CAnimationManager& operator=(const CAnimationManager&) = delete;

    // Set-up stages of a match, one per call of the match state's loading.
    int Initialize(CM3DDevice2* device, int unused);
    int Initialize2(CM3DDevice2* device);
    int Initialize3(CM3DDevice2* device);
    void Initialize4(CM3DDevice2* device);
    // Loads the match's meshes and textures one step per call; 0 when done.
    int LoadMeshAndTexture(CM3DTextureManager* textures);
    void ReleaseMeshAndTex();
    void ReleaseAnimationInfo();
    void InitializeReferee();
    static int CheckStadiumFlag(int stadium);

    // Frames.
    void RenderAll(signed char live);
    void RenderReplayAll();
    void RenderOffsideLine();
    void RenderFreeKickCircle();

    // Replay ring.
    void StorageReplayInfo();
    void StartReplay();
    void EndReplay();
    void SaveReplayInfo(int matchState);
    void ForwardReplayCursor();
    bool IsReplayCursorReachEnd() const;

    CM3DTexture2* GetRimLightTexture(int i) const
    {
        return (i >= 0 && i < kRimLightTextures) ? m_pRimLightTextures[i] : nullptr;
    }
    CAudiencesManager* GetAudiencesManager() const { return m_pAudiencesManager; }
    CPlayer* GetTablePlayer(int i) const { return (i >= 0 && i < kPlayers) ? m_pPlayerTable[i] : nullptr; }

    // 1. Goal-net visibility.
    struct NetView {
        int32_t m_nValue = 0;
        int8_t m_bInView = 0;
        M3DXVector3 m_Point;
    };
    NetView m_NetView[4];
    M3DXVector3 m_GoalRefPoints[4];
    // 2. Goal nets (owned).
    CKineticGoal* m_pGoalNet[2];
    // 3. Replay ring and its three single-frame buffers.
    _ReplayInfo_OneFrame m_ReplayRing[kReplayFrames];
    uint8_t m_ReplayLineUp[kReplayFrames];
    uint8_t m_ReplayFrameTime[kReplayFrames];
    int32_t m_nReplayHead;
    int32_t m_nReplayCount;
    int32_t m_nReplayCursor;
    _ReplayInfo_OneFrame m_ResumeFrame;
    _ReplayInfo_OneFrame m_CurrentFrame;
    _ReplayInfo_OneFrame m_PreviousFrame;
    // 4. Draw support state.
    int32_t m_nReplaySwitch;
    int32_t m_nControlArrow;
    int32_t m_nRefereeCard;
    M3DXVector3 m_FreeKickCircle;
    int8_t m_bFreeKickCircle;
    // 6. Referee assets.
    std::unique_ptr<CM3DXAnimationController> m_pRefereeController;
    CM3DXSkinMesh* m_pRefereeMesh[4];
    CM3DTexture2* m_pRefereeTexture[4];
    // 7. Referee appearance.
    int32_t m_nRefereeAppearance;
    // 8. Sub-managers (owned).
    CCoachAnimManager* m_pCoachAnimManager;
    CAudiencesManager* m_pAudiencesManager;
    // 9. Player meshes.
    CM3DXSkinMesh* m_pPlayerMesh[kPlayerMeshSlots];
    // 11. Ball texture.
    CM3DTexture2* m_pBallTexture;
    // 13. Player animation table, one record per player action.
    struct AnimationSetInfo {
        CM3DXAnimationSet* m_pSet = nullptr;
        int32_t m_nPeriod = 0;
        int32_t m_nFrames = 0;
    };
    AnimationSetInfo m_AnimationSets[kPlayerActions];
    // 14. Player table: team 0 players 0-10, then team 1 players 0-10.
    CPlayer* m_pPlayerTable[kPlayers];
    // 15. Replay play-back.
    int8_t m_bReplayPlaying;
    // 16. Device and load step.
    CM3DDevice2* m_pDevice3D;
    int32_t m_nLoadStep;
    // 17. Kits.
    CM3DTexture2* m_pKitTextures[kPlayers];
    // 18. Saved replays of the half (allocated and zeroed by the constructor).
    int32_t m_nHalfReplayIndex;
    std::unique_ptr<uint8_t[]> m_SavedReplays[kSavedReplays];
    // 19. Bench.
    CM3DTexture2* m_pBenchKitTextures[kBenchPeople];
    int32_t m_nBenchChoice;
    // 20. Rim-light textures.
    CM3DTexture2* m_pRimLightTextures[kRimLightTextures];
    // 21. Cross-pass zones: [side][zone]; the zone the player code chose
    // last (-1 none; only the overlay reads it).
    s_CrossPassZone m_CrossPassZones[kCrossZoneSides][CROSS_ZONE_COUNT];
    int32_t m_nCrossZone = -1;
    int8_t m_bCrossZonesBuilt = 0;

    // Sets the bounds of all 18 zones from the tuning values SCALE_Y and
    // OFF_X_CM.
    void BuildCrossPassZones();
    // Refills both lists of the nine zones of one side with the players of
    // the player table (the passer left out): own = team index `team`.
    void FindPlayersInsideCrossPassZone(CPlayer* passer, bool side, int team);
    // ((x min + x max) >> 1, 0, (z min + z max) >> 1); zero for a bad zone.
    M3DXVector3 GetZoneCenter(bool side, int zone) const;
    // The zone's team-mate with the fewest opponents close to him; count
    // and nearest are written for each choice. Null for an empty zone.
    CPlayer* SelectCrossPassReceiverInCrossPassZone(s_CrossPassZone* zone, int& count, int& nearest);
    // The tuning overlay of the zones (only while variable 117 is set).
    void DisplayCrossPassZone(bool side, CROSS_PASS_ZONE zone);
    void DebugCrossZonesDisplay();

    // People: pose, visibility, level of detail and distance order; drawing
    // of players and officials.
    void SortAllPlayerWithDistance(int replay);
    void UpdateRefereeVisibleStatus();
    void RenderReferees();
    void DrawPlayer(CPlayer* p, int flag);
#include "src/game/scene/AnimationManagerPeople.inc"

    // Lights, materials and the batched shadows of the people.
    void BeginLightsForOthers(int8_t* flag, M3DXMatrix* m);
    void EndLightsForOthers(int8_t* flag);
    void BeginLightsForPlayers(M3DXMatrix* m);
    void EndLightsForPlayers();
    void SetupMaterial(int ambientVar, int diffuseVar, int specularVar, int shininessVar);
    int choosePlayerAmbient();
    void DrawBatchPlayerShadow();
#include "src/game/scene/AnimationManagerLights.inc"

    // Kits, the referees' looks, the bench and the side-line staff.
    void SetRefereeAppearance();
    void BuildRefereeTexture();
    void SetRefereeCardType(int card);
    void RenderCameraman();
    void RenderCameraBig(M3DXMatrix* m);
    void RenderSecurity();
    void RenderBench();
    void DrawBenchPlayer(CPlayer* p, int flag);
#include "src/game/scene/AnimationManagerKits.inc"

    // Ball, nets, markers and props of the pitch.
    void DrawFootBallShadow(M3DXMatrix* m, int size);
    void DrawPlayerArrow(CPlayer* p);
    void DrawFootball(int8_t* flag, M3DXMatrix* m);
    void RenderGoalInMatch();
    void RenderGoalInReplay();
    void DrawFootBallDest();
    void RenderCornerFlag();
    void RenderFlashLight();
    void RenderWorldCupFlag();
    void RenderAllSlideTrace();
#include "src/game/scene/AnimationManagerPresenter.inc"
};
