// The coaches' bodies: each coach's look (one of three models, each at three
// levels of detail, and a face-and-suit texture), the shared clip controller,
// their bench positions, and their drawing with level of detail, face
// expressions and, during the walk-out, floodlight shadows. The scene
// presenter owns it from its first load step until ReleaseAnimationInfo.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"

class CAnimationManager;
class CCoach;
class CM3DDevice2;
class CM3DTexture2;
class CM3DTextureManager;
class CM3DXAnimationController;
class CM3DXAnimationSet;
class CM3DXSkinMesh;

// Clip numbers of the coaches (index into CCoachAnimManager::szCoachActName).
enum COACH_ACTION : int32_t {
    COACH_ACT_ARGUE = 0,
    COACH_ACT_ARGUE_1 = 1,
    COACH_ACT_BACKWARD = 2,
    COACH_ACT_CLAP = 3,
    COACH_ACT_COMPLAIN_WALKBACKWARD = 4,
    COACH_ACT_FORWARD = 5,
    COACH_ACT_FURY_STAND = 6,
    COACH_ACT_FURY_WALKBACKWARD = 7,
    COACH_ACT_GLAD_WALKBACKWARD = 8,
    COACH_ACT_GOAL = 9,
    COACH_ACT_GOAL_1 = 10,
    COACH_ACT_HANDBACK = 11,
    COACH_ACT_HANDUP = 12,
    COACH_ACT_SILENCE = 13,
    COACH_ACT_SIT_1 = 14,
    COACH_ACT_SIT_2 = 15,
    COACH_ACT_STABLE = 16,
    COACH_ACT_STANDUP = 17,
    COACH_ACT_STAND_IDLE = 18,
    COACH_ACT_TURN180 = 19,
    COACH_ACT_TURN90 = 20,
    COACH_ACT_VOCIFERATE = 21,
    COACH_ACT_WALK = 22,
    COACH_ACT_WALKBACKWARD = 23,
    COACH_ACT_WALKFORWARD = 24,
    COACH_ACT_HANDCLASP_01 = 25,
    COACH_ACT_HANDCLASP_02 = 26,
    COACH_ACT_COUNT = 27,
};

// Home (bench) positions of team 0's and team 1's coach, render units; set
// by CCoachAnimManager::Initialize.
extern M3DXVector3 g_vecCoachPosList[2];

class CCoachAnimManager {
public:
    enum {
        kCoaches = 2,
        kLevels = 3,                 // low, normal, high detail
        kMeshes = kCoaches * kLevels,
        kLevelLow = 0,
        kLevelNormal = 1,
        kLevelHigh = 2,
        kVarBenchOffX = 35,          // "BENCH_OFFX", default 669
        kVarCoachHeight = 57,        // "COACH", default 175 (cm)
        kFrustumMargin = 0x4000,
        kShadowFrustumMargin = 0x8000,
        kMaxDepth = 10000,           // farther coaches are not drawn
        kLowDetailDepth = 2499,      // farther coaches use the low model
        kWalkOutMatchState = 15,
        kFaceX = 169,                // expression overlay region of the texture
        kFaceY = 172,
        kFaceW = 87,
        kFaceH = 65,
        kMaxCanvasSide = 2048,       // largest face-and-suit picture composed
        kShadowLightOffset = 160,
        kFrameUnits = 1024,
        kMinTrilinear = 9987,        // GL_LINEAR_MIPMAP_LINEAR
        kMagLinear = 9729,           // GL_LINEAR
    };
    static const char szCoachActName[COACH_ACT_COUNT][64];

    // The presenter supplies the device links (stadium, match type, team
    // manager), the asset loader and the view tests; both coaches are taken
    // from its team manager.
    CCoachAnimManager(CM3DDevice2* device, CAnimationManager* presenter);
    ~CCoachAnimManager();
    CCoachAnimManager(const CCoachAnimManager&) = delete;
    CCoachAnimManager& operator=(const CCoachAnimManager&) = delete;

    // Positions, looks, controller, models and textures of both coaches.
    void Initialize(CM3DTextureManager* textures);
    // Every request is answered with the stand-idle clip, loaded on first use.
    CM3DXAnimationSet* GetAnimationSet(int action);
    // Rebuilds a coach's texture for his expression request.
    void InitTexture(int coach);
    void Render();
    void DrawCoachShadow();
    void DrawCoachShadow(CCoach* coach, signed char unused);
    void ReleaseMeshAndTex();
    void ReleaseAnimationInfo();

    // Rules shared with the tests.
    // Both home positions for a stadium and a bench offset.
    static void HomePositions(int stadium, int benchOffX, M3DXVector3 out[kCoaches]);
    // Level of a coach at a camera-space distance: -1 when not drawn.
    static int SelectLevel(int distance, bool featured);
    // File names of a model variant (0-2) and level, and of the textures:
    // base (texture variant 0-5) and overlay for an expression request 2-4.
    static void ModelName(int variant, int level, char* out, int size);
    static void BaseTextureName(int variant, int textureVariant, char* out, int size);
    static bool OverlayTextureName(int variant, int expression, char* out, int size);
    // Texture variants a model variant draws from: 0..n.
    static int TextureVariantRange(int variant);
    // Shadow strokes drawn for one coach in the last DrawCoachShadow call.
    int LastShadowStrokes() const { return m_nLastShadowStrokes; }

    CCoach* GetCoach(int i) const { return (i == 0 || i == 1) ? m_pCoach[i] : nullptr; }
    CM3DXSkinMesh* GetMesh(int coach, int level) const
    {
        return (coach >= 0 && coach < kCoaches && level >= 0 && level < kLevels) ? m_pMesh[coach * kLevels + level].get()
                                                                                 : nullptr;
    }
    CM3DTexture2* GetTexture(int coach) const { return (coach == 0 || coach == 1) ? m_pTexture[coach].get() : nullptr; }

    CM3DDevice2* m_pDevice3D = nullptr;
    CAnimationManager* m_pPresenter = nullptr;
    CCoach* m_pCoach[kCoaches] = {nullptr, nullptr};
    std::unique_ptr<CM3DXAnimationController> m_pController;
    CM3DXAnimationSet* m_pAnimSet[COACH_ACT_COUNT] = {};  // owned by the controller
    std::unique_ptr<CM3DXSkinMesh> m_pMesh[kMeshes];
    int32_t m_nMeshInstance[kMeshes] = {-1, -1, -1, -1, -1, -1};  // binding slot in the controller
    std::unique_ptr<CM3DTexture2> m_pTexture[kCoaches];
    int32_t m_nModelVariant[kCoaches] = {0, 0};
    int32_t m_nTextureVariant[kCoaches] = {0, 0};

private:
    // The picture of the base texture with the expression's face, or null
    // when a picture is missing or its header does not match it.
    std::unique_ptr<CM3DTexture2> ComposeExpression(int coach, int expression);
    void DrawOne(int coach);
    int m_nLastShadowStrokes = 0;
};
