// The presenter of the match scene: everything drawn of a match apart from
// the stadium and the head-up display (players, referees, ball, nets, props,
// shadows), the animation library, and the replay recorder and player. One
// presenter exists for the life of the program; each match runs its set-up
// stages, draws one frame per tick and releases its assets at the end.
//
// Two seams keep it testable without the program: the host answers what the
// presenter asks of the game around it (multiplayer, clock, frame-rate
// modifier, profiler, ball names), and the asset loader makes the meshes,
// textures and clips of a match from their archive names.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/match/AIBase.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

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

// The replay records (frame, ring block, saved replay, remote picture).
#include "src/game/scene/ReplayRecord.h"

// What the presenter asks of the game around it. The game installs its own
// host; without one the presenter answers through the match links (the
// match host for multiplayer and the clock) and leaves the frame-rate
// modifier, the profiler and the ball names alone.
class IScenePresenterHost {
public:
    virtual ~IScenePresenterHost() {}
    // True while a multiplayer manager exists.
    virtual bool HasMultiPlayerManager() = 0;
    // The game clock in milliseconds since program start.
    virtual unsigned GetCurMTime() = 0;
    // Sets the game's frame-rate modifier.
    virtual void SetFpsModify(int value) = 0;
    // Profiler sections around the main draw passes.
    virtual void ProfileBegin(const char* name) = 0;
    virtual void ProfileEnd(const char* name) = 0;
    // Mesh file of ball 0-16 (low or high detail); false for other numbers.
    virtual bool GetBallNameByIndex(char* out, int ball, int highDetail) = 0;
    // The incoming player of a substitution; null when none.
    virtual CPlayer* GetIncomingSubstitute() = 0;
    // The incoming player's kit, composed apart from the 22 slot textures.
    virtual CM3DTexture2* GetIncomingSubstituteKit() { return nullptr; }
    // Told the name (and argument) of each drawing step of a frame just
    // before it runs; the game ignores it, tests record the frame's order.
    virtual void OnDrawStep(const char* /*step*/, int /*arg*/) {}
};

// Makes the assets of a match from their archive names; null when the file
// cannot be read (the asset then stays absent and nothing draws it).
class IMatchAssetLoader {
public:
    virtual ~IMatchAssetLoader() {}
    virtual std::unique_ptr<CM3DXSkinMesh> LoadSkinMesh(const char* name, CM3DDevice2* device,
                                                        CM3DTextureManager* textures) = 0;
    virtual std::unique_ptr<CM3DXMesh> LoadMesh(const char* name, CM3DDevice2* device,
                                                CM3DTextureManager* textures) = 0;
    virtual std::unique_ptr<CM3DXMesh> LoadMeshWithTexture(const char* name, CM3DDevice2* device,
                                                           CM3DTexture2* texture) = 0;
    virtual std::unique_ptr<CM3DTexture2> LoadTexture(const char* name, int minFilter, int magFilter,
                                                      MIPMAP_METHOD method) = 0;
    // Loads a clip file into the controller (registered there); null when
    // the file cannot be read.
    virtual CM3DXAnimationSet* LoadAnimation(CM3DXAnimationController* controller, const char* name) = 0;
};

// The loader of the program: the engine's file loaders, refusing files
// that do not load.
class CMatchAssetFileLoader : public IMatchAssetLoader {
public:
    std::unique_ptr<CM3DXSkinMesh> LoadSkinMesh(const char* name, CM3DDevice2* device,
                                                CM3DTextureManager* textures) override;
    std::unique_ptr<CM3DXMesh> LoadMesh(const char* name, CM3DDevice2* device, CM3DTextureManager* textures) override;
    std::unique_ptr<CM3DXMesh> LoadMeshWithTexture(const char* name, CM3DDevice2* device,
                                                   CM3DTexture2* texture) override;
    std::unique_ptr<CM3DTexture2> LoadTexture(const char* name, int minFilter, int magFilter,
                                              MIPMAP_METHOD method) override;
    CM3DXAnimationSet* LoadAnimation(CM3DXAnimationController* controller, const char* name) override;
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
        kRefereeMeshes = 4,
        kHairMeshes = 3,
        kShadowBatchQuads = 272,
        kFlashLights = 150,
        kWorldCupFlagTextures = 32,
        kLoadSteps = 7,             // steps 0-6 report "not finished"; step 7 is the ready state
    };
    // Result of a load step that leaves steps to do.
    static const int kLoadNotFinished = (int)0x80004005u;
    // People, the ball and the props are placed in render units; the GL
    // scene is drawn in scene units, 4,096 render units each.
    static constexpr float kRenderToScene = 1.0f / 4096.0f;
    // The drawn ball sits this far above its position (render units).
    static constexpr int kBallLift = 20;
    // Tuning variables read by the frame.
    enum {
        VAR_DIFFUSE = 19,
        VAR_SPECULAR = 20,
        VAR_SHININESS = 21,
        VAR_ENVMAP_ID = 26,
        VAR_COACH_AND_BENCH = 454,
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
    // Points the presenter's player table at both sides' field players (home
    // slots 0-10, then away): the table the replay ring records and restores.
    // The third set-up stage does it; a match played without the loading
    // (the match runner) calls it itself.
    void BindPlayerTable();
    // Loads the match's meshes and textures one step per call; 0 when done.
    int LoadMeshAndTexture(CM3DTextureManager* textures);
    void ReleaseMeshAndTex();
    void ReleaseAnimationInfo();
    void InitializeReferee();
    static int CheckStadiumFlag(int stadium);

    // Frames.
    void RenderAll(signed char live);
    void RenderReplayAll();
    // What a drawn replay frame does to the scene before drawing it: the
    // ring frame under the cursor poses the players, the officials, the ball
    // and the nets (loading the squad members it shows), and becomes the
    // current frame. RenderReplayAll starts with it; a match stepped without
    // drawing calls it in its place.
    void PoseReplayFrame();
    // The lit objects other than the people; the close-up spectators only in
    // a live frame.
    void RenderLitOthers(M3DXMatrix* m, bool live);
    void BeginBlendedPass();
    void RenderLitBenchPlayers(M3DXMatrix* m);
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

    // The clip library (loaded by Initialize and Initialize2).
    _AnimationSetInfo* GetAnimationSetInfo(int action) { return m_AnimLibrary.GetAnimationSetInfo(action); }
    _AnimationSetInfo* GetRefereeAnimationSetInfo(int action)
    {
        return m_AnimLibrary.GetRefereeAnimationSetInfo(action);
    }
    CPlayerAnimationLibrary* GetAnimationLibrary() { return &m_AnimLibrary; }
    // Drops the on-demand clips that no table player, incoming substitute
    // or active bench person plays.
    void UpdateAndClearAnimationSetArray();

    // Seams (not owned; null restores the defaults).
    void SetHost(IScenePresenterHost* host) { m_pHost = host; }
    void SetAssetLoader(IMatchAssetLoader* loader) { m_pAssetLoader = loader; }
    IScenePresenterHost* Host();
    IMatchAssetLoader* AssetLoader();
    // The vector both goal nets are built with for a stadium.
    static M3DXVector3f GoalNetVector(int stadium);
    // Ball number of a set-up ball word in a weather: snow turns a word
    // with bit 0x40 into ball 16; a number without a mesh becomes ball 0.
    int BallNumber(int ballWord, int weather);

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
    // 3. Replay ring (the fields of the ring block, _ReplayRingBlock, in
    // its order) and its three single-frame buffers.
    _ReplayInfo_OneFrame m_ReplayRing[kReplayFrames];
    int32_t m_nReplayHead;        // write slot: where the next sample goes (0-149)
    int32_t m_nReplayCount;       // samples held (0-150)
    int32_t m_nReplayCursor;      // cursor slot: the slot a replay shows (0-149)
    int32_t m_nReplayCursorStep = 0;  // samples the cursor is past the oldest one
    uint8_t m_ReplayLineUp[kReplayFrames][2][30];  // squad index per side and line-up slot
    uint8_t m_ReplayFrameTime[kReplayFrames];      // frame-rate byte per slot (at most 30)
    _ReplayInfo_OneFrame m_ResumeFrame;
    _ReplayInfo_OneFrame m_CurrentFrame;
    _ReplayInfo_OneFrame m_PreviousFrame;
    // 4. Draw support state.
    int32_t m_nReplaySwitch;
    int32_t m_nControlArrow;
    int32_t m_nRefereeCard;
    M3DXVector3 m_FreeKickCircle;
    int8_t m_bFreeKickCircle;
    std::unique_ptr<CM3DTexture2> m_pPlayerMarkerTexture;  // "PlayerID1.gtx"
    std::unique_ptr<CM3DXDisplayList> m_pPlayerMarkerList;
    std::unique_ptr<CM3DTexture2> m_pDirArrowTexture;      // "PlayerDirArrow.gtx"
    std::unique_ptr<CM3DXDisplayList> m_pDirArrowList;
    // 5. Loaded scene assets.
    std::unique_ptr<CM3DTexture2> m_pShadowTexture;        // "PShadow2.gtx", linear filtering
    std::unique_ptr<CM3DXDisplayList> m_pPlayerShadowList;
    std::unique_ptr<CM3DXDisplayList> m_pShadowBatchList;  // kShadowBatchQuads copies of the shadow quad
    std::unique_ptr<CM3DTexture2> m_pBallShadowTexture;    // "BallShadow.gtx"
    std::unique_ptr<CM3DXDisplayList> m_pBallShadowList;
    std::unique_ptr<CM3DTexture2> m_pBallTargetTexture;    // "x.gtx"
    std::unique_ptr<CM3DXDisplayList> m_pBallTargetList;
    std::unique_ptr<CM3DXDisplayList> m_pOffsideLineList;        // red
    std::unique_ptr<CM3DXDisplayList> m_pOffsidePlayerLineList;  // yellow
    std::unique_ptr<CM3DXMesh> m_pBallMesh[2];             // 0 low detail, 1 high detail
    std::unique_ptr<CM3DXMesh> m_pHairMesh[kHairMeshes];   // "hair_%d.mesh"
    // (The camera-man, big-camera, security and bench meshes are the
    // side-line staff's, declared with their drawing.)
    std::unique_ptr<CM3DXDisplayList> m_pFlashLightList;
    std::unique_ptr<CM3DTexture2> m_pFlashLightTexture;    // "FlashLight_128.gtx"
    uint8_t m_FlashLightState[kFlashLights] = {};          // 30-60 each after loading
    // 6. Referee assets.
    std::unique_ptr<CM3DXAnimationController> m_pRefereeController;
    CM3DXSkinMesh* m_pRefereeMesh[kRefereeMeshes];
    CM3DTexture2* m_pRefereeTexture[kRefereeMeshes];
    // 7. Referee appearance.
    int32_t m_nRefereeAppearance;
    // 8. Sub-managers (owned).
    CCoachAnimManager* m_pCoachAnimManager;
    CAudiencesManager* m_pAudiencesManager;
    // 9. Player meshes: 16 distinct bodies; slots 12-14 alias slots 0-2.
    CM3DXSkinMesh* m_pPlayerMesh[kPlayerMeshSlots];
    // 10. Main animation controller: every player clip, bound to the 16
    // player skeletons.
    CM3DXAnimationController m_AnimController;
    CControllerClipSource m_ClipSource{&m_AnimController};
    std::unique_ptr<CControllerClipSource> m_pRefereeClipSource;
    // 11. Ball texture.
    CM3DTexture2* m_pBallTexture;
    // 12. Props: corner flags, tournament flags, slide traces.
    std::unique_ptr<CM3DXAnimationController> m_pCornerFlagController;
    CM3DXAnimationSet* m_pCornerFlagSet = nullptr;  // owned by its controller
    int32_t m_nCornerFlagPeriod = 0;
    int32_t m_nCornerFlagFrame = 0;
    std::unique_ptr<CM3DXMesh> m_pCornerFlagMesh;       // "CornerFlag_1.mesh"
    std::unique_ptr<CM3DXSkinMesh> m_pCornerFlagSkin;   // "CornerFlag_0.smesh"
    std::unique_ptr<CM3DXAnimationController> m_pWorldCupFlagController;
    std::unique_ptr<CM3DXSkinMesh> m_pWorldCupFlagMesh;
    std::unique_ptr<CM3DTexture2> m_pWorldCupFlagTextures[kWorldCupFlagTextures];
    std::unique_ptr<CM3DXDisplayList> m_pSlideTraceList;
    std::unique_ptr<CM3DXAnimationController> m_pTraceController;
    CM3DXAnimationSet* m_pTraceSet = nullptr;       // owned by its controller
    int32_t m_nTracePeriod = 0;
    std::unique_ptr<CM3DXSkinMesh> m_pTraceMesh;        // "trace.smesh"
    std::unique_ptr<CM3DTexture2> m_pTraceTexture;      // "ta_trace.gtx"
    // 13. Player animation table (and the referee table of group 6).
    CPlayerAnimationLibrary m_AnimLibrary;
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
    // (The 14 bench people are declared with the bench drawing.)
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
    int DrawPlayer(CPlayer* p, int flag);  // 1 when the player was drawn
    // What the presenter knows of each player and official on screen (in
    // view, projected point, level of detail, hair swing) and the distance
    // order of the 22 players.

    enum {
        kBodyLevels = 5,            // levels of detail 0-4, one body mesh each
        kOfficials = 4,             // REFEREE_TYPE 0-3
        kCornerFlags = 4,
        kFarDistance = 0x7FFFFFFF,  // sort distance of a player not in view
        kCloseDepth = 2000,         // view depth of a close-up (render units)
    };

    // The view data of one person, rewritten by the visibility pass every
    // frame. The projected point and the bits keep last frame's values while
    // the person is not tested.
    struct PersonView {
        int8_t m_bVisible = 0;            // 1 while in view this frame
        M3DXVector3 m_vProjected;         // screen x, screen y, view depth (render units)
        uint32_t m_uVisibilityBits = 0;   // off-screen bits: 1 left, 2 right, 4 above, 8 below, 16 behind, 32 far
        uint16_t m_nLOD = 1;              // level of detail 0-4: the body mesh drawn
        int32_t m_nHairAngle = 0;         // hair patch swing about X (1/65,536 turn)
        int32_t m_nHairSpeed = 0;
    };
    // One record of the distance order: player-table slot and distance in
    // render units (kFarDistance when not in view or not taking part).
    struct PlayerDistance {
        int32_t m_nSlot;
        int32_t m_nDistance;
    };

    // Per player-table slot; the officials by REFEREE_TYPE.
    PersonView m_PlayerView[kPlayers];
    PersonView m_RefereeView[kOfficials];
    // A drawn player outside the table (the incoming substitute) has one
    // record of his own, reset whenever another such player takes it.
    PersonView m_OffTableView;
    const CPlayer* m_pOffTablePlayer = nullptr;
    // The 22 players nearest first; rebuilt by every visibility pass.
    PlayerDistance m_SortedPlayers[kPlayers] = {};
    // Face counts of the five player bodies, refreshed by every pass.
    int32_t m_nbFaces[kBodyLevels] = {};
    // In-view bytes of the ball and of the four corner flags.
    int8_t m_bBallInView = 0;
    int8_t m_bCornerFlagInView[kCornerFlags] = {};
    // The user's distance-culling option (far players with the lightest
    // body); 0 unless the match set-up turns it on.
    int8_t m_bDistanceCulling = 0;
    // Texture of the extra near pass with "BUMP_WHEN_NEAR"; nothing fills it.
    CM3DTexture2* m_pBumpTexture = nullptr;

    // Body scale of a person of the given height (tuning "GLOBAL_FACTOR",
    // "NEW_FORMULA"): 1.0 is the modelled 1.41 m body.
    static float GetPlayerScaleFromHeight(int heightCm);
    // The engine camera whose 16.16 view decides what is in view:
    // m_pViewCamera when set, else the game's (null without one).
    class GL3DCamera* GetViewCamera() const;
    // The in-view test of a point (render units) against a camera's 16.16
    // view; 0 without a camera.
    static int IsPointInView(const class GL3DCamera* camera, const M3DXVector3& p);
    int IsPointInView(const M3DXVector3& p) const { return IsPointInView(GetViewCamera(), p); }
    // Slot of a player in the player table, -1 when he is not in it.
    int GetPlayerTableSlot(const CPlayer* p) const;
    // The view data of a player: his table record, or the off-table record
    // for anybody else; null for null.
    PersonView* GetPlayerView(const CPlayer* p);
    PersonView* GetRefereeView(int type) { return (type >= 0 && type < kOfficials) ? &m_RefereeView[type] : nullptr; }
    // The point the visibility pass tests for a player (render units).
    M3DXVector3 GetPlayerTestPoint(CPlayer* p);
    // The face-budget split of the visibility pass: starting with every one
    // of the `visible` players at LOD 3, moves players to LOD 2 and then to
    // LOD 1 until f1*a1 + f2*a2 + f3*a3 <= budget (one LOD 3 player stays).
    static void SplitFaceBudget(const int32_t faces[kBodyLevels], int visible, int budget, int* a1, int* a2, int* a3);
    // Player body slot for a level of detail, the mirror, the goalkeeper
    // and the database team id.
    static int SelectPlayerBodySlot(int lod, bool mirrored, bool goalkeeper, int teamId);
    // One frame of hair swing for a player playing `action`.
    static void StepHairSwing(int action, int32_t* angle, int32_t* speed);
    // The kit texture a player is drawn with: his table slot's kit, the
    // incoming substitute's kit, else none.
    CM3DTexture2* GetDrawKitTexture(const CPlayer* p);
    // Draws one official; the official's own type decides the body.
    void DrawReferee(class CReferee* r, int type);
    void UpdatePlayerHairRotate(CPlayer* p);
    void SetupPlayerFiltering();
    static void setupFiltering(int minFilter, int magFilter);
    static int getFiltering_GL_ID(int setting);

    // Lights, materials and the batched shadows of the people.
    void BeginLightsForOthers(int8_t* flag, M3DXMatrix* m);
    void EndLightsForOthers(int8_t* flag);
    void BeginLightsForPlayers(M3DXMatrix* m);
    void EndLightsForPlayers();
    void SetupMaterial(int ambientVar, int diffuseVar, int specularVar, int shininessVar);
    int choosePlayerAmbient();
    void DrawBatchPlayerShadow();
    // ---- Lights and materials ----------------------------------------------
    // The camera lights (light mode 1): one or two directional lights from
    // the tuning variables lockVar (follow the view), angleXVar and angleYVar
    // (light 0's angles) and secondLightVar (light 1 on). The device, matrix
    // and flag are accepted and not used.
    void stdLightCode(CM3DDevice2* device, M3DXMatrix* m, int lockVar, int angleXVar, int angleYVar,
                      int secondLightVar, bool players);
    // Sets GL light i (0 or 1) to the direction d (16.16) with the colours of
    // the tuning variables; the int is not used.
    void setupLight(int i, struct GLTvec3D d, int unused);
    // Two vectors perpendicular to d (16.16): first lies in the plane of d
    // and the vertical, second is horizontal.
    static void computeRightAndUp(const struct GLTvec3D& d, struct GLTvec3D& first, struct GLTvec3D& second);
    // Debug drawing of the model-view axes and of one vector (16.16).
    void displayAxises(int len);
    void displayVectorx(const struct GLTvec3D& p, const struct GLTvec3D& q, float r, float g, float b);

    // What the lights and shadows read of the match: the match camera's mode
    // (through the shared match status; 1 without a camera) and whether a
    // replay is running (the AI manager's flag).
    int LightShadowCameraMode() const;
    bool LightShadowReplay() const;

    // ---- Batched shadows of players and officials ---------------------------
    enum {
        kShadowPlayerBody = 2,       // player body slot of the bones (level of detail 2)
        kShadowChiefBody = 0,        // referee body slot of the chief and the fourth official
        kShadowLinesmanBody = 2,     // "model_low_as_re.smesh"
        kFarOfficialDepth = 7500,    // outside live play, officials farther away cast no shadow
    };
    // Quads written into the shadow batch in the current frame.
    static int nBatchTick;
    // Opacity of shadows: "NIGHT_SHDW_ALPHA" / 255 at night or in rain, else 1.
    float GetShadowsAlphaCoef() const;
    // Append the foot shadows of one player or official (the flag is not used).
    void PrepareBatchPlayerShadow(CPlayer* p, signed char unused);
    // Where a player's head is in the pose of this frame, in render units
    // (his render position plus the posed head bone of the shadow body,
    // turned to his facing); false without the body. A diver's or a fallen
    // player's head lies near the grass.
    bool GetPosedHead(CPlayer* p, M3DXVector3* head);
    void PrepareBatchRefereeShadow(class CReferee* r, signed char unused);
    // Appends the quads of one person's feet: render position (x, z), body
    // scale, facing (16-bit), copies per foot (1 by day, 4 at night) and the
    // posed bone positions (render units) of the left toe, right toe and head.
    void AddFootShadows(int x, int z, float scale, int facing, int copies, const M3DXVector3& leftToe,
                        const M3DXVector3& rightToe, const M3DXVector3& head);
    // The 16-bit angle of an offset (a, b) as the match logic measures
    // directions: 32,768 minus the angle index of atan2(a, b), 0 for (0, 0).
    static int ShadowAngleFromOffset(int a, int b);
    // Quads the batch can hold (0 while it or the shadow quad is not loaded).
    int ShadowBatchCapacity() const;
    // The match device's day/night value (1 night) and weather (1 rain).
    int ShadowDayNight() const;
    int ShadowWeather() const;

    // Kits, the referees' looks, the bench and the side-line staff.
    void SetRefereeAppearance();
    void BuildRefereeTexture();
    void SetRefereeCardType(int card);
    void RenderCameraman();
    void RenderCameraBig(M3DXMatrix* m);
    void RenderSecurity();
    void RenderBench();
    void DrawBenchPlayer(CPlayer* p, int flag);

    // ---- Kit textures -------------------------------------------------------
    enum {
        kKitSides = 2,
        kKitFieldSlots = 11,           // slot 0 is the goalkeeper
        kKitBenchSeats = 7,            // bench texture slots per side
        kKitCanvasSide = 256,          // composition canvas, RGB565
        kKitBootsPictures = 24,        // four groups of six styles
        kKitPlainBoots = 4,
        kKitSkinTones = 5,
        kKitHairColours = 5,
        kKitBootsTableMin = 12,        // field slots 0-10 and the bench player
        kKitBenchBootsEntry = 11,
        kKitNameChars = 16,            // name field of a player record
        kKitNameSlot = 16,             // a saved replay's name slot (15 characters + NUL)
        kKitNumberFramesPerStyle = 99,
        kKitGoalkeeperKits = 9,        // letters 'A' to 'I'
        kKitTeam13 = 13,
        kKitTeamMea0 = 170,
        kKitTeamMea1 = 171,
        kKitHeroPlayerId = 9999,
    };
    // Lighten words of the canvas while text is written.
    static constexpr uint32_t kKitTintWhite = 0x10101010u;
    static constexpr uint32_t kKitTintDark = 0x03030303u;
    static constexpr uint32_t kKitTintRed = 0x00000C10u;
    static constexpr uint32_t kKitTintMea = 0x10070400u;

    // Composes kit textures: all 22 (no player, team/slot not a field slot),
    // one slot (no player, team 0-1 and slot 0-10), or one detached texture
    // for `player` handed back through `out`. The bench texture is rebuilt
    // every time. `sub` (byte 38: squad index of the bench player) may be
    // null: each side's first substitute is shown then.
    void BuildPlayerTexture(struct _TeamSubstitution* sub, int team, int slot, CPlayer* player,
                            CM3DTexture2** out);
    // Loads and rebuilds each field slot whose squad index differs between
    // the two line-ups (11 entries each).
    void CheckPlayerIndex(int team, const int* oldLineUp, const int* newLineUp);
    // The outfield kit picture of a side into buffer (at most size bytes);
    // 1 when written.
    int GetPlayerStripName(int team, char* buffer, int size);
    // Exchanges the slot textures of field slots a and b of a side.
    void SwapPlayerTexture(int team, int a, int b);
    // A player's name into a 16-byte name slot of a saved replay: 16 zero
    // bytes for id 0xFFFF or an unknown player, else at most 15 characters
    // and zero fill. The record is found among both squads of the match.
    void SavePlayerName(int unused, int playerId, char* slot);
    CM3DTexture2* GetPlayerKitTexture(int team, int slot) const
    {
        return (team >= 0 && team < kKitSides && slot >= 0 && slot < kKitFieldSlots)
                   ? m_pKitTextures[team * kKitFieldSlots + slot]
                   : nullptr;
    }
    CM3DTexture2* GetBenchKitTexture(int bench, int seat) const
    {
        return (bench >= 0 && bench < kKitSides && seat >= 0 && seat < kKitBenchSeats)
                   ? m_pBenchKitTextures[bench * kKitBenchSeats + seat]
                   : nullptr;
    }
    // The side's colour as 0xFFRRGGBB (also in the global g_nPlayerColor).
    static uint32_t GetPlayerColor(int side);

    // Rules of the composition (pure, shared with the tests).
    // Number-frame base of a side from its team id, kit worn and style byte
    // of "PlayerNumber.bin".
    static int KitNumberFrameBase(int teamId, int kit, int styleByte);
    // Sprite frame of a shirt number on field slot `slot`; -1 when no number
    // is painted (numbers outside 1-99).
    static int KitShirtNumberFrame(int slot, int teamId, int kit, int base, int number, int goalkeeperKit);
    // Lighten word of the name written on a slot.
    static uint32_t KitNameTint(int slot, int teamId, int kit, int base, int goalkeeperKit);
    // 0xFFRRGGBB from an RGB565 kit pixel.
    static uint32_t KitColourFrom565(uint16_t c);
    // Whether the small number over canvas pixel c is written dark.
    static bool KitSmallNumberIsDark(uint16_t c);
    // Boots-style table of a squad: max(squad, 12) entries, the spread of
    // six styles of group `group` over the squad, shuffled; entries past the
    // squad hold the last style of the group.
    static void BuildBootsStyleTable(int squad, int group, int* table, int capacity);

    int32_t m_nNumberFrameBase[kKitSides] = {0, 0};
    // Team colours read by the crowd: red, green, blue of side 0, then side 1.
    int32_t m_nTeamColor[6] = {0, 0, 0, 0, 0, 0};
    // Boots value of the created hero while his career runs (-1: no such
    // career); set by the match set-up.
    int32_t m_nHeroBootsStyle = -1;

    // ---- Officials' looks -----------------------------------------------------
    enum { kRefereeLooks = 3, kRefereeOfficials = 4 };
    static const char* const RefereeColors[kRefereeLooks];
    // The kit index is m_nRefereeAppearance (0 Black, 1 Blue, 2 Yellow).
    int32_t m_nRefereeFace[kRefereeOfficials] = {0, 0, 0, 0};
    // Allowed kit colours (bit 0 Black, 1 Blue, 2 Yellow) for the colour
    // classes of the kits both sides wear; never empty.
    static int RefereeColourMask(int class0, int class1);
    // Kit index from a mask and a draw r (0-100).
    static int RefereeKitFromMask(int mask, int r);
    // Face from a draw d (0-100).
    static int RefereeFaceFromDraw(int d);
    // Appearance record: faces of officials 0-3, then the kit index.
    void GetRefereeAppearance(short* record) const;
    // Applies a received record; false (looks unchanged) when a value lies
    // outside 0-2.
    bool ApplyRefereeAppearance(const short* record);
    // The card in the chief referee's hand: one quad (built by
    // SetRefereeCardType), read by the drawing of the officials.
    std::unique_ptr<class CM3DXDisplayList> m_pRefereeCardList;

    // ---- Bench, camera crew and stewards ---------------------------------------
    enum {
        kCameramen = 14,
        kCameramanMeshes = 3,
        kStewards = 24,
        kBigCameras = 2,
        kBenchSeatCount = 14,          // 2 benches x 7 seats
        kBenchSitAction = 137,         // "sit1"
        kVarBenchOffX = 35,
        kVarBenchOffZ = 36,
        kVarCoachAndBench = 454,
        kVarCamAndSecurity = 455,
        kNoStaffStadium = 16,
        kFrustumMarginBench = 0x10000,
        kFrustumMarginCameraman = 0x4000,
        kFrustumMarginStaff = 0x8000,
        kStaffMaxDepth = 8000,
        kBenchDetailDepth = 5000,
    };
    struct BenchSeat {
        int32_t m_nAction = kBenchSitAction;
        int32_t m_nFrame = 0;
        int8_t m_bDrawn = 0;
    };
    BenchSeat m_BenchSeats[kBenchSeatCount];
    int32_t nCameramanIdx[kCameramen] = {};
    int32_t nSecurityIdx[kStewards] = {};
    std::unique_ptr<CM3DXMesh> m_pCameramanMesh[kCameramanMeshes];
    std::unique_ptr<CM3DXMesh> m_pSecuritySitMesh;
    std::unique_ptr<CM3DXMesh> m_pSecurityStandMesh;
    std::unique_ptr<CM3DXMesh> m_pBenchGroupMesh;
    std::unique_ptr<CM3DTexture2> m_pBenchGroupTexture;
    // "camera_big.mesh", loaded with the presenter's meshes.
    std::unique_ptr<CM3DXMesh> m_pCameraBigMesh;
    // The engine camera whose frustum culls the staff and the people; null
    // takes the game's (GetViewCamera). Without any camera the staff are
    // drawn without the frustum test (their depth limits still apply).
    class GL3DCamera* m_pViewCamera = nullptr;

    static const int32_t kCameramanPos[kCameramen][3];  // x, z, angle (1/65,536 turn)
    static const int32_t CAMERABIG_POS[kBigCameras][3];
    static const int32_t CAMERABIG_ROTATE[kBigCameras];

    void BuildCameraman(CM3DTextureManager* textures);
    void BuildSecurity(CM3DTextureManager* textures);
    void BuildBench(CM3DTextureManager* textures);
    // The 14 bench people back to the seated clip, frame 0, not drawn.
    void ResetBenchPeople();
    // Frees the kit, bench and referee textures, the card and the staff
    // meshes (part of the presenter's release).
    void ReleaseKitsAndStaff();
    // Frustum test of a render position with margin M (render units x 16).
    bool IsInViewFrustum(const M3DXVector3& renderPos, int margin) const;
    // Distance in front of the camera (render units) by the device's view.
    int GetViewDepth(const M3DXVector3& renderPos) const;
    // Placements (render units): cameraman i of variant v, steward i in a
    // stadium (rotation in turns), seat j (1-7) of bench b.
    static void GetCameramanPlacement(int i, int variant, int* x, int* z, int* angle);
    static void GetStewardPlacement(int i, int stadium, int* x, int* y, int* z, float* turns);
    static int GetBenchSeatX(int bench, int seat, int benchOffX);
    int StadiumId() const;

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
    void InitializeWorldCupFlag(CM3DTextureManager* textures);
    void ResetSlideTraces();
    // The seams in use (not owned) and the defaults used without them.
    IScenePresenterHost* m_pHost = nullptr;
    IMatchAssetLoader* m_pAssetLoader = nullptr;
    std::unique_ptr<IScenePresenterHost> m_pLinkHost;
    std::unique_ptr<IMatchAssetLoader> m_pFileLoader;

    // Whether a multiplayer manager exists, as the host says.
    bool HasMultiPlayerManager();
    // The device's match AI type (AI_TYPE); 0 without a device.
    int MatchAIType() const;
    // The match state of the team manager; -1 without one.
    int CurrentMatchState() const;
    // The shadow-pass state shared by the live and the replay frame.
    void BeginShadowPass();
    // Load steps of LoadMeshAndTexture (one per call).
    void LoadBodies(CM3DTextureManager* textures);
    void LoadBallAndStaff(CM3DTextureManager* textures);
    void LoadShadowsAndProps(CM3DTextureManager* textures);
    void PrepareGoalNets();
    // One body: loaded, registered with a controller, its patches set up.
    CM3DXSkinMesh* LoadPlayerBody(const char* name, int cardSlot, CM3DTextureManager* textures);
    // Builds a one-quad (or repeated-quad) display list of a vertex format.
    std::unique_ptr<CM3DXDisplayList> BuildQuadList(const void* quad, unsigned long format, int copies);

    // Members of the replay ring, the props of the pitch and the coaches'
    // bodies, kept beside their own source files.
#include "src/game/scene/AnimationManagerReplay.inc"
#include "src/game/scene/AnimationManagerProps.inc"
#include "src/game/scene/AnimationManagerCoach.inc"
};
