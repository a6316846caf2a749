// Loading and release of the match's meshes, textures and prepared display
// lists, one step per call so the loading screen keeps being drawn.
#include <cstdio>
#include <cstring>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KineticGoal.h"
#include "src/system/AssetReport.h"

namespace {

enum {
    kWeatherSnow = 2,
    // The flag and the number share one ball word: bit 6 asks for the snow ball, and the low six
    // bits hold the ball number.
    kSnowBallFlag = 0x40,
    kSnowBall = 16,
    kBallNumberMask = 0x3F,
    kLinearMipmapLinear = 0x2703,
    kLinear = 0x2601,
    kHeadPatch = 0,
    kRefereeCardSlot = 2,
};

// Vertex of format 0x102: position and one texture coordinate.
struct TexturedVertex {
    // BuildQuadList copies these quads as raw bytes with the size the device reports for the
    // format, so field order and size (20 bytes) have to match M3DFVF_XYZT.
    float x, y, z, u, v;
};
// Vertex of format 0x42: position and a 32-bit colour word.
struct ColouredVertex {
    // Likewise 16 bytes, to match M3DFVF_XYZD.
    float x, y, z;
    uint32_t colour;
};

// The quad lies flat at y = 0 and starts at the origin, running towards +z, so turning it swings
// the shadow about the player's position. The ball's quad below is centred on the origin instead.
const TexturedVertex kPlayerShadowQuad[4] = {
    {0.029296875f, 0, 0, 1, 0.078125f},
    {-0.029296875f, 0, 0, 0, 0.078125f},
    {-0.029296875f, 0, 0.05859375f, 0, 1},
    {0.029296875f, 0, 0.05859375f, 1, 1},
};
const TexturedVertex kBallShadowQuad[4] = {
    {0.0146484375f, 0, -0.0146484375f, 1, 0},
    {-0.0146484375f, 0, -0.0146484375f, 0, 0},
    {-0.0146484375f, 0, 0.0146484375f, 0, 1},
    {0.0146484375f, 0, 0.0146484375f, 1, 1},
};
// The v range 0.305 to 0.763 maps a middle strip of the texture along the length of the trace.
const TexturedVertex kSlideTraceQuad[4] = {
    {0.0078125f, 0, -0.017578125f, 1, 0.30517578125f},
    {-0.0078125f, 0, -0.017578125f, 0, 0.30517578125f},
    {-0.0078125f, 0, 0.017578125f, 0, 0.762939453125f},
    {0.0078125f, 0, 0.017578125f, 1, 0.762939453125f},
};
const TexturedVertex kPlayerMarkerQuad[4] = {
    {0.048828125f, 0, -0.048828125f, 1, 0},
    {-0.048828125f, 0, -0.048828125f, 0, 0},
    {-0.048828125f, 0, 0.048828125f, 0, 1},
    {0.048828125f, 0, 0.048828125f, 1, 1},
};
// The quad starts just beside the origin in +x, so a turn about y carries the arrow around the
// player. It uses the corner of the texture up to u = 0.1875 and v = 0.25.
const TexturedVertex kDirArrowQuad[4] = {
    {0.00244140625f, 0, 0.02587890625f, 0.1875f, 0.25f},
    {0.00244140625f, 0, -0.02587890625f, 0.1875f, 0},
    {0.06494140625f, 0, -0.02587890625f, 0, 0},
    {0.06494140625f, 0, 0.02587890625f, 0, 0.25f},
};
// Spans a quarter of the texture's width, from u = 0 to 0.25, and its full height.
const TexturedVertex kFlashLightQuad[4] = {
    {0.006103515625f, 0, 0, 0.25f, 0},
    {-0.006103515625f, 0, 0, 0, 0},
    {-0.006103515625f, 0, 0.01220703125f, 0, 1},
    {0.006103515625f, 0, 0.01220703125f, 0.25f, 1},
};
// A thin strip along z, 2.625 long and about 0.004 wide. The colour is part of the vertices, so a
// line of another colour needs its own list.
const ColouredVertex kOffsideLineQuad[4] = {
    {-0.001953125f, 0, 1.3125f, 0xFF0000FFu},
    {-0.001953125f, 0, -1.3125f, 0xFF0000FFu},
    {0.001953125f, 0, -1.3125f, 0xFF0000FFu},
    {0.001953125f, 0, 1.3125f, 0xFF0000FFu},
};
const uint32_t kOffsidePlayerLineColour = 0xFF00FFFFu;

// Goal reference points, render units: two opposite corners of a box
// around each goal.
const int kGoalRefPoints[4][3] = {
    {8000, 640, -640},
    {8000, 0, 640},
    {-8000, 640, -640},
    {-8000, 0, 640},
};

// Player bodies in load order: file, card slot. Bindings follow the load
// order (0-15), slots are given by kBodySlot.
struct BodyFile {
    // slot is the index in m_pPlayerMesh, and card is the card slot handed to SetupPatch_Card.
    // Neither is the animation binding, which follows from the row's position in the table.
    const char* name;
    int slot;
    int card;
};
// Moving a row changes the binding numbers of the bodies after it. GK_mesh_398.smesh, for
// instance, is the sixth row and so gets binding 5, although its mesh slot is 15. The rows fill
// slots 0-11 and 15-18; slots 12-14 are filled as aliases in LoadBodies.
const BodyFile kBodies[] = {
    {"Player0.smesh", 0, 0},          {"Player1.smesh", 1, 1},          {"Player2.smesh", 2, 2},
    {"Player3.smesh", 3, 3},          {"Player4.smesh", 4, 4},          {"GK_mesh_398.smesh", 15, 3},
    {"GK_mesh_1030.smesh", 16, 4},    {"GK_mesh_398_New.smesh", 17, 5}, {"GK_mesh_1030_New.smesh", 18, 6},
    {"Player3_F.smesh", 5, 5},        {"Player4_F.smesh", 6, 6},        {"Player2_New.smesh", 7, 7},
    {"Player3_New.smesh", 8, 8},      {"Player4_New.smesh", 9, 9},      {"Player3_F_New.smesh", 10, 10},
    {"Player4_F_New.smesh", 11, 11},
};
enum { kAliasFirst = 12, kAliasCount = 3 };

// The second entry is a player's file, loaded again as a mesh of its own, so it is bound to the
// referee controller and deleted independently of the player bodies.
const char* const kRefereeBodies[CAnimationManager::kRefereeMeshes] = {
    "model_low_re.smesh",
    "Player4.smesh",
    "model_low_as_re.smesh",
    "refee_line_high_mesh.smesh",
};

}  // namespace

// --- The program's loader --------------------------------------------------------------

std::unique_ptr<CM3DXSkinMesh> CMatchAssetFileLoader::LoadSkinMesh(const char* name, CM3DDevice2* device,
                                                                   CM3DTextureManager* textures)
{
    auto mesh = std::make_unique<CM3DXSkinMesh>();
    // A mesh without a root frame counts as a failure too, because callers pass that frame on as
    // the skeleton. The caller gets null and the unique_ptr frees the partly loaded mesh.
    if (mesh->Load(name, device, textures, 0) < 0 || !mesh->m_pFrameRoot) {
        ReportAssetProblem("match asset", name, "cannot be loaded");
        return nullptr;
    }
    return mesh;
}

std::unique_ptr<CM3DXMesh> CMatchAssetFileLoader::LoadMesh(const char* name, CM3DDevice2* device,
                                                           CM3DTextureManager* textures)
{
    auto mesh = std::make_unique<CM3DXMesh>();
    // An empty mesh is treated like a failed load, so a mesh that is returned has at least one
    // vertex.
    if (mesh->Load(name, device, textures, false) < 0 || mesh->m_nVertexCount == 0) {
        ReportAssetProblem("match asset", name, "cannot be loaded");
        return nullptr;
    }
    return mesh;
}

std::unique_ptr<CM3DXMesh> CMatchAssetFileLoader::LoadMeshWithTexture(const char* name, CM3DDevice2* device,
                                                                      CM3DTexture2* texture)
{
    auto mesh = std::make_unique<CM3DXMesh>();
    // Same test as LoadMesh, but the mesh is given one ready texture instead of a texture manager.
    // The caller keeps the texture, which has to outlive the mesh.
    if (mesh->Load(name, device, texture, false) < 0 || mesh->m_nVertexCount == 0) {
        ReportAssetProblem("match asset", name, "cannot be loaded");
        return nullptr;
    }
    return mesh;
}

std::unique_ptr<CM3DTexture2> CMatchAssetFileLoader::LoadTexture(const char* name, int minFilter, int magFilter,
                                                                 MIPMAP_METHOD method)
{
    auto texture = std::make_unique<CM3DTexture2>(name, false, minFilter, magFilter, method, false);
    // A constructor has no result to test, so a width of 0 serves as the sign that the image was
    // not loaded.
    if (texture->GetWidth() == 0) {
        ReportAssetProblem("match asset", name, "cannot be loaded");
        return nullptr;
    }
    return texture;
}

CM3DXAnimationSet* CMatchAssetFileLoader::LoadAnimation(CM3DXAnimationController* controller, const char* name)
{
    // A missing controller is reported like a missing file. The set belongs to the controller, so
    // callers keep a plain pointer and must drop it when the controller goes.
    CM3DXAnimationSet* set = controller ? controller->Load(name, 1) : nullptr;
    if (!set)
        ReportAssetProblem("match asset", name, "cannot be loaded");
    return set;
}

// --- Helpers -----------------------------------------------------------------------------

int CAnimationManager::BallNumber(int ballWord, int weather)
{
    // In snow the flag replaces the whole word: 0x45 becomes 16. In other weather the mask below
    // drops the flag and 0x45 gives ball 5.
    if (weather == kWeatherSnow && (ballWord & kSnowBallFlag))
        ballWord = kSnowBall;
    const int ball = ballWord & kBallNumberMask;
    // Only balls 0-16 have meshes; any other number from the set-up record
    // plays with ball 0.
    char name[64];
    // The name itself is not used here; the call only tests whether the number is known at detail
    // 0.
    return Host()->GetBallNameByIndex(name, ball, 0) ? ball : 0;
}

std::unique_ptr<CM3DXDisplayList> CAnimationManager::BuildQuadList(const void* quad, unsigned long format,
                                                                   int copies)
{
    if (!m_pDevice3D || copies < 1)
        return nullptr;
    // Bytes for one quad of four vertices, 80 for the textured format.
    const int size = CM3DDevice2::GetVertexSize(format) * 4;
    // The buffer lives until this method returns, so BuildPrimitive must not keep a pointer to it.
    std::unique_ptr<unsigned char[]> vertices(new unsigned char[(size_t)size * copies]);
    for (int i = 0; i < copies; ++i)
        std::memcpy(vertices.get() + (size_t)size * i, quad, (size_t)size);
    auto list = std::make_unique<CM3DXDisplayList>();
    // A list that could not be built is freed and null returned, so users of the lists have to
    // expect null.
    if (m_pDevice3D->BuildPrimitive(list.get(), M3DPT_QUADLIST, 0, copies, format, vertices.get()) < 0)
        return nullptr;
    return list;
}

// Returns a plain pointer owned by m_pPlayerMesh and freed in ReleaseMeshAndTex. It is not a
// unique_ptr because some slots share a body.
CM3DXSkinMesh* CAnimationManager::LoadPlayerBody(const char* name, int cardSlot, CM3DTextureManager* textures)
{
    std::unique_ptr<CM3DXSkinMesh> mesh = AssetLoader()->LoadSkinMesh(name, m_pDevice3D, textures);
    if (!mesh)
        return nullptr;
    // Read before the mesh is bound, when the count is the number this body is about to get. The
    // same number then ties its skeleton to the clip source, so both must refer to the same body.
    const int binding = m_AnimController.m_nInstanceCount;
    mesh->SetupAnimationControllers(&m_AnimController);
    m_ClipSource.SetSkeleton(binding, mesh->m_pFrameRoot);
    mesh->SetupPatch("Bip01_Head", (MESH_PATCH_TYPE)kHeadPatch);
    mesh->SetupPatch_Card("Bip01_R_Hand", cardSlot);
    mesh->InitPatchFrame();
    mesh->NeedBumpMapping();
    return mesh.release();
}

// --- Load steps --------------------------------------------------------------------------

void CAnimationManager::LoadBodies(CM3DTextureManager* textures)
{
    // 1. The player bodies take binding slots 0-15 again.
    m_AnimController.ResetMappedFrame();
    // With the count at 0 the first player body gets binding 0 again. The skeleton pointers are
    // cleared as well, so a body that fails to load leaves null in the clip source and not the
    // skeleton of an earlier match.
    m_AnimController.m_nInstanceCount = 0;
    for (int k = 0; k < kAnimSkeletons; ++k)
        m_ClipSource.SetSkeleton(k, nullptr);

    // 2. Referee bodies, bound to the referee controller in this order.
    for (int i = 0; i < kRefereeMeshes; ++i) {
        std::unique_ptr<CM3DXSkinMesh> mesh = AssetLoader()->LoadSkinMesh(kRefereeBodies[i], m_pDevice3D, textures);
        // A missing body leaves its entry null, and the remaining referees are still loaded.
        if (!mesh)
            continue;
        mesh->SetupAnimationControllers(m_pRefereeController.get());
        mesh->SetupPatch("Bip01_Head", (MESH_PATCH_TYPE)kHeadPatch);
        // The main referee's mesh and the second entry can hold a card; the two linesman meshes
        // after them get no card patch.
        if (i == 0 || i == 1)
            mesh->SetupPatch_Card("Bip01_R_Hand", kRefereeCardSlot);
        if (i != 1)
            mesh->InitPatchFrame();
        // The array holds plain pointers and owns the mesh from here on.
        m_pRefereeMesh[i] = mesh.release();
    }

    // 3. The coaches' bodies.
    CreateCoachAnimManager(textures);
    // 4. The close-up spectators, in a normal match or the first match's
    // tutorial.
    const _NewMatchInfo* info = m_pDevice ? m_pDevice->GetMatchInfo() : nullptr;
    if (MatchAIType() == 0 || (info && info->m_bFirstMatchTutorial != 0))
        CreateAudiencesManager(textures);

    // 5. Player bodies; slots 12-14 show the bodies of slots 0-2.
    for (const BodyFile& b : kBodies) {
        m_pPlayerMesh[b.slot] = LoadPlayerBody(b.name, b.card, textures);
        // By this row slots 0-2 have been loaded, so they can be shared: 12 points to the body of
        // 0, 13 to that of 1 and 14 to that of 2. ReleaseMeshAndTex leaves these slots out when
        // deleting.
        if (b.slot == 4)
            for (int i = 0; i < kAliasCount; ++i)
                m_pPlayerMesh[kAliasFirst + i] = m_pPlayerMesh[i];
    }

    // 6. Hair.
    for (int i = 0; i < kHairMeshes; ++i) {
        // The files are numbered from 0, and a missing one leaves an empty entry at its index, so
        // the other hair numbers keep their meaning.
        char name[32];
        std::snprintf(name, sizeof name, "hair_%d.mesh", i);
        m_pHairMesh[i] = AssetLoader()->LoadMesh(name, m_pDevice3D, textures);
    }

    // 7. Bench variant 1-4.
    m_nBenchChoice = Math::PresentationRandom(1, 4);
}

void CAnimationManager::LoadBallAndStaff(CM3DTextureManager* textures)
{
    InitializeReferee();

    const _NewMatchInfo* info = m_pDevice ? m_pDevice->GetMatchInfo() : nullptr;
    // Without match information this falls back to ball word 0 and weather 0.
    const int ball = BallNumber(info ? info->m_nBallType : 0, info ? info->m_nWeather : 0);
    char name[64];
    // The texture files count from 1 while ball numbers count from 0: ball 0 uses
    // football_01_iphone.pvr and the snow ball, 16, uses football_17_iphone.pvr.
    std::snprintf(name, sizeof name, "pvr\\football_%02d_iphone.pvr", ball + 1);
    std::unique_ptr<CM3DTexture2> ballTexture =
        AssetLoader()->LoadTexture(name, kLinearMipmapLinear, kLinear, MIPMAP_GL);
    // Held as a plain pointer, because both ball meshes are given this one texture. It has to be
    // loaded before them and deleted after them.
    m_pBallTexture = ballTexture.release();
    for (int detail = 0; detail < 2; ++detail) {
        // The buffer that held the texture name is reused here for the mesh name. A detail level
        // without a name keeps the empty entry left by ReleaseMeshAndTex.
        if (Host()->GetBallNameByIndex(name, ball, detail))
            m_pBallMesh[detail] = AssetLoader()->LoadMeshWithTexture(name, m_pDevice3D, m_pBallTexture);
    }

    m_pCameraBigMesh = AssetLoader()->LoadMesh("camera_big.mesh", m_pDevice3D, textures);
    BuildCameraman(textures);
    BuildSecurity(textures);
    BuildBench(textures);

    ResetBenchPeople();
}

void CAnimationManager::LoadShadowsAndProps(CM3DTextureManager* textures)
{
    IMatchAssetLoader* loader = AssetLoader();

    // 1. Player shadow (linear filtering, no mip maps) and its lists.
    m_pShadowTexture = loader->LoadTexture("PShadow2.gtx", kLinear, kLinear, MIPMAP_NONE);
    // The same quad goes into two lists: one for a single shadow and one with kShadowBatchQuads
    // identical copies.
    m_pPlayerShadowList = BuildQuadList(kPlayerShadowQuad, M3DFVF_XYZT, 1);
    m_pShadowBatchList = BuildQuadList(kPlayerShadowQuad, M3DFVF_XYZT, kShadowBatchQuads);

    // 2. Ball shadow: the device's texture while its list is built.
    m_pBallShadowTexture = loader->LoadTexture("BallShadow.gtx", kLinearMipmapLinear, kLinear, MIPMAP_GL);
    if (m_pDevice3D)
        m_pDevice3D->SetTexture(0, m_pBallShadowTexture.get());
    m_pBallShadowList = BuildQuadList(kBallShadowQuad, M3DFVF_XYZT, 1);

    // 3. Ball target.
    m_pBallTargetList = BuildQuadList(kBallShadowQuad, M3DFVF_XYZT, 1);
    // The target's list uses the ball shadow's quad, so the two have the same size and differ in
    // texture.
    m_pBallTargetTexture = loader->LoadTexture("x.gtx", kLinearMipmapLinear, kLinear, MIPMAP_GL);

    // 4. Offside lines.
    m_pOffsideLineList = BuildQuadList(kOffsideLineQuad, M3DFVF_XYZD, 1);
    // A local copy of the offside quad with only the colour changed, so both lines keep the same
    // shape if the quad is edited.
    ColouredVertex playerLine[4];
    std::memcpy(playerLine, kOffsideLineQuad, sizeof playerLine);
    for (ColouredVertex& v : playerLine)
        v.colour = kOffsidePlayerLineColour;
    m_pOffsidePlayerLineList = BuildQuadList(playerLine, M3DFVF_XYZD, 1);

    // 5. Corner flag. Without its clip the flag has no set and period 0.
    m_pCornerFlagController = std::make_unique<CM3DXAnimationController>();
    m_pCornerFlagSet = loader->LoadAnimation(m_pCornerFlagController.get(), "CornerFlag_0.anim");
    // Code that steps the flag has to allow for a period of 0 before dividing by it or taking a
    // remainder.
    m_nCornerFlagPeriod = m_pCornerFlagSet ? m_pCornerFlagSet->GetPeriod() : 0;
    m_nCornerFlagFrame = 0;
    m_pCornerFlagMesh = loader->LoadMesh("CornerFlag_1.mesh", m_pDevice3D, textures);
    // The skin's tracks are bound to the controller made above, so the controller must exist first
    // and be released last.
    m_pCornerFlagSkin = loader->LoadSkinMesh("CornerFlag_0.smesh", m_pDevice3D, textures);
    if (m_pCornerFlagSkin)
        m_pCornerFlagSkin->SetupAnimationControllers(m_pCornerFlagController.get());

    // 6. Tournament flags.
    InitializeWorldCupFlag(textures);

    // 7. Slide traces. Without its clip the trace has no set and period 0.
    m_pSlideTraceList = BuildQuadList(kSlideTraceQuad, M3DFVF_XYZT, 1);
    m_pTraceController = std::make_unique<CM3DXAnimationController>();
    // Arranged like the corner flag: the controller owns the clip set, and the skinned mesh is
    // bound to that controller.
    m_pTraceSet = loader->LoadAnimation(m_pTraceController.get(), "trace.anim");
    m_nTracePeriod = m_pTraceSet ? m_pTraceSet->GetPeriod() : 0;
    m_pTraceMesh = loader->LoadSkinMesh("trace.smesh", m_pDevice3D, textures);
    if (m_pTraceMesh)
        m_pTraceMesh->SetupAnimationControllers(m_pTraceController.get());
    m_pTraceTexture = loader->LoadTexture("ta_trace.gtx", kLinearMipmapLinear, kLinear, MIPMAP_GL);
    ResetSlideTraces();

    // 8. Player marker and direction arrow.
    m_pPlayerMarkerTexture = loader->LoadTexture("PlayerID1.gtx", kLinearMipmapLinear, kLinear, MIPMAP_GL);
    m_pPlayerMarkerList = BuildQuadList(kPlayerMarkerQuad, M3DFVF_XYZT, 1);
    m_pDirArrowTexture = loader->LoadTexture("PlayerDirArrow.gtx", kLinearMipmapLinear, kLinear, MIPMAP_GL);
    m_pDirArrowList = BuildQuadList(kDirArrowQuad, M3DFVF_XYZT, 1);

    // 9. Flash lights.
    m_pFlashLightList = BuildQuadList(kFlashLightQuad, M3DFVF_XYZT, 1);
    m_pFlashLightTexture = loader->LoadTexture("FlashLight_128.gtx", kLinearMipmapLinear, kLinear, MIPMAP_GL);
    // Each entry draws its own random number, so the lights do not all start from one value. The
    // sum is cut to a byte and must stay below 256.
    for (uint8_t& state : m_FlashLightState)
        state = (uint8_t)(30 + Math::PresentationRandom(30));
}

void CAnimationManager::PrepareGoalNets()
{
    // A goal without a net is passed over, but a net that is present must have its four sides,
    // since they are used unchecked.
    for (CKineticGoal* net : m_pGoalNet) {
        if (!net)
            continue;
        net->m_bActive = 1;
        net->m_pTop->SetUpdate();
        net->m_pBack->SetUpdate();
        net->m_pLeft->SetUpdate();
        net->m_pRight->SetUpdate();
    }
    // Points 0 and 1 belong to the goal at +x, 2 and 3 to the one at -x. Both corners of a pair
    // share their x, so the box is flat: 640 high and 1280 wide.
    for (int i = 0; i < 4; ++i)
        m_GoalRefPoints[i] = M3DXVector3(kGoalRefPoints[i][0], kGoalRefPoints[i][1], kGoalRefPoints[i][2]);
}

// Runs one step per call and returns kLoadNotFinished after each. Starting at step 0, seven calls
// do the steps 0-6 and the eighth returns 0, so the caller repeats the call until it gets 0.
int CAnimationManager::LoadMeshAndTexture(CM3DTextureManager* textures)
{
    switch (m_nLoadStep) {
    case 0:
        // Releasing first lets a new load start over whatever the last match left. It also sets
        // the step to 0, which the increment at the end turns into 1.
        ReleaseMeshAndTex();
        // A new match records from an empty ring (cursor, line-ups and
        // count included).
        ResetReplayRing();
        std::memset(&m_CurrentFrame, 0, sizeof m_CurrentFrame);
        break;
    case 1:
        LoadBodies(textures);
        break;
    // This step does nothing, yet it still takes a call and counts as progress.
    case 2:
        break;
    case 3:
        BuildPlayerTexture(nullptr, -1, -1, nullptr, nullptr);
        break;
    case 4:
        LoadBallAndStaff(textures);
        break;
    case 5:
        LoadShadowsAndProps(textures);
        break;
    case 6:
        PrepareGoalNets();
        break;
    default:
        // Ready: every later call only resets the half-match replay state.
        m_nLoadStep = kLoadSteps;
        // -1 means that no half-match replay is selected.
        m_nHalfReplayIndex = -1;
        ResetHighlights();
        return 0;
    }
    // The step advances whether or not its assets were found. Loading thus always reaches its end,
    // and a missing file shows up as a report and an empty pointer that the drawing code has to
    // allow for.
    ++m_nLoadStep;
    return kLoadNotFinished;
}

void CAnimationManager::ReleaseMeshAndTex()
{
    // The next LoadMeshAndTexture call begins again from the first step.
    m_nLoadStep = 0;
    ReleaseCoachMeshAndTex();
    ReleaseAudienceMeshAndTex();
    // The tournament flags' clip set belongs to a controller released below.
    m_pWorldCupFlagSet = nullptr;
    m_bWorldCupFlagsOn = 0;
    // The clips keep no pointers into the skeletons freed below.
    m_AnimController.ResetMappedFrame();
    m_AnimController.m_nInstanceCount = 0;
    for (int k = 0; k < kAnimSkeletons; ++k)
        m_ClipSource.SetSkeleton(k, nullptr);
    // The referee controller itself is kept and only emptied, so the next load can bind to it
    // again. It may not exist yet when the first load calls this.
    if (m_pRefereeController) {
        m_pRefereeController->ResetMappedFrame();
        m_pRefereeController->m_nInstanceCount = 0;
    }
    // A reference to the pointer, so that the array entry itself is set to null and a second
    // release deletes nothing twice.
    for (CM3DXSkinMesh*& mesh : m_pRefereeMesh) {
        delete mesh;
        mesh = nullptr;
    }
    // Slots 12-14 share the bodies of slots 0-2.
    for (int i = 0; i < kPlayerMeshSlots; ++i) {
        // Deleting slot 12 as well as slot 0 would free the same body twice. Slots that were never
        // filled hold null, which delete accepts.
        if (i < kAliasFirst || i >= kAliasFirst + kAliasCount)
            delete m_pPlayerMesh[i];
    }
    // Clearing is a separate pass over every slot, so the shared ones lose their pointers too.
    for (CM3DXSkinMesh*& mesh : m_pPlayerMesh)
        mesh = nullptr;
    // The ball meshes go here, well before their shared texture is deleted near the end.
    for (auto& mesh : m_pBallMesh)
        mesh.reset();
    for (auto& mesh : m_pHairMesh)
        mesh.reset();
    m_pShadowTexture.reset();
    m_pBallShadowTexture.reset();
    m_pPlayerShadowList.reset();
    m_pShadowBatchList.reset();
    m_pBallShadowList.reset();
    m_pBallTargetList.reset();
    m_pOffsideLineList.reset();
    m_pOffsidePlayerLineList.reset();
    m_pFlashLightList.reset();
    m_pSlideTraceList.reset();
    m_pPlayerMarkerList.reset();
    m_pDirArrowList.reset();
    m_pFlashLightTexture.reset();
    m_pBallTargetTexture.reset();
    m_pPlayerMarkerTexture.reset();
    m_pDirArrowTexture.reset();
    // Skinned meshes before the controllers their tracks are bound to.
    m_pCornerFlagSkin.reset();
    m_pCornerFlagMesh.reset();
    // Dropped, not deleted: the set goes with its controller on the next line.
    m_pCornerFlagSet = nullptr;
    m_pCornerFlagController.reset();
    m_pWorldCupFlagMesh.reset();
    m_pWorldCupFlagController.reset();
    m_pTraceMesh.reset();
    m_pTraceSet = nullptr;
    m_pTraceController.reset();
    m_pTraceTexture.reset();
    // The ball meshes are gone, so their texture may go.
    delete m_pBallTexture;
    // Set to null because this method can run again before another ball texture is loaded.
    m_pBallTexture = nullptr;
    // Kit, bench and referee textures, the referee card and the side-line
    // staff.
    ReleaseKitsAndStaff();
    // The array keeps its size; just the textures in it are freed.
    for (auto& t : m_pWorldCupFlagTextures)
        t.reset();
}
