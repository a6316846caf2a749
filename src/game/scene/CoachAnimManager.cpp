/*
 * Loads and draws the two coaches. The constructor borrows them from the presenter's team manager;
 * Initialize places them, draws random looks, and binds their meshes to one animation controller.
 * Both coaches play the same clip object, so each drawing pass sets its time from the coach's own
 * step counter just before using the pose. Render first turns a pending expression request into a
 * new texture, then draws. ReleaseAnimationInfo must run while the coaches still exist, because it
 * clears the pointers they hold into this object.
 */
#include "src/game/scene/CoachAnimManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/KitPictures.h"
#include "src/system/Stream.h"
#include "src/system/VarsManager.h"

M3DXVector3 g_vecCoachPosList[2];

// Indexed by COACH_ACTION, so the order must match that enum: entry 18, COACH_ACT_STAND_IDLE, is
// "stand_idle.anim".
const char CCoachAnimManager::szCoachActName[COACH_ACT_COUNT][64] = {
    "argue.anim",
    "argue_1.anim",
    "backward.anim",
    "clap.anim",
    "complain_walkBackward.anim",
    "forward.anim",
    "fury_stand.anim",
    "fury_walkbackward.anim",
    "glad_walkbackward.anim",
    "goal.anim",
    "goal_1.anim",
    "handback.anim",
    "handup.anim",
    "silence.anim",
    "sit_1.anim",
    "sit_2.anim",
    "stable.anim",
    "standup.anim",
    "stand_idle.anim",
    "turn180.anim",
    "turn90.anim",
    "vociferate.anim",
    "walk.anim",
    "walkBackward.anim",
    "walkForward.anim",
    "PV_27_coach_handclasp_01.anim",
    "PV_27_coach_handclasp_02.anim",
};

namespace {

constexpr float kRenderToScene = CAnimationManager::kRenderToScene;

const char kClipFolder[] = "coach_act\\";
const float kShadowWidth = 0.755859375f;
const float kShadowSpread = 51076.0f;
const size_t kHeaderSize = 12;
const size_t kMaxPictureFile = 16u << 20;
// The coach's light points (x, z) for the floodlight shadows; a day match
// uses only the first.
const int kLightPoints[4][2] = {{160, -160}, {160, 160}, {-160, 160}, {-160, -160}};

// Width and height from a ".gtx" header; false when the file is too short
// or a side lies outside 1..max.
bool ReadPictureSize(const char* name, int max, int* w, int* h)
{
    std::vector<uint8_t> bytes;
    {
        CMemoryStream stream(name);
        ReadWholeStream(stream, &bytes, kMaxPictureFile);
    }
    // The length test has to come first because bytes 4 to 7 are read next. They hold two
    // little-endian 16-bit sides, so the bytes 0x00 0x02 mean 512.
    if (bytes.size() < kHeaderSize)
        return false;
    *w = bytes[4] | (bytes[5] << 8);
    *h = bytes[6] | (bytes[7] << 8);
    return *w >= 1 && *w <= max && *h >= 1 && *h <= max;
}

}  // namespace

CCoachAnimManager::CCoachAnimManager(CM3DDevice2* device, CAnimationManager* presenter)
    : m_pDevice3D(device), m_pPresenter(presenter)
{
    // Without a presenter, a team manager or a team, the coach pointer stays null, and the methods
    // below skip that coach.
    CTeamManager* tm = presenter ? presenter->m_pTeamManager : nullptr;
    for (int i = 0; i < kCoaches; ++i) {
        CTeam* team = tm ? tm->GetTeam(i) : nullptr;
        m_pCoach[i] = team ? team->m_pCoach.get() : nullptr;
    }
}

CCoachAnimManager::~CCoachAnimManager()
{
    // The coaches are not touched here: they may already be gone.
    m_pController.reset();
    ReleaseMeshAndTex();
}

void CCoachAnimManager::HomePositions(int stadium, int b, M3DXVector3 out[kCoaches])
{
    // With the default offset of 669, stadiums 3 and 4 give x = -1889 and 1889. The others give
    // -1869 and 1879, so those two benches are not exact mirrors. Stadium 6 differs from the rest
    // only in z.
    if (stadium == 3 || stadium == 4) {
        out[0] = M3DXVector3(b - 2558, 10, -6135);
        out[1] = M3DXVector3(2558 - b, 10, -6135);
    } else if (stadium == 6) {
        out[0] = M3DXVector3(b - 2538, 10, -6435);
        out[1] = M3DXVector3(2548 - b, 10, -6435);
    } else {
        out[0] = M3DXVector3(b - 2538, 10, -6135);
        out[1] = M3DXVector3(2548 - b, 10, -6135);
    }
}

int CCoachAnimManager::SelectLevel(int distance, bool featured)
{
    // The distance limit is tested before the featured flag, so even a featured coach disappears
    // beyond 10000. For the others, 2499 still gets the normal model and 2500 the low one.
    if (distance > kMaxDepth)
        return -1;
    if (featured)
        return kLevelHigh;
    return distance > kLowDetailDepth ? kLevelLow : kLevelNormal;
}

void CCoachAnimManager::ModelName(int variant, int level, char* out, int size)
{
    static const char* const kSuffix[kLevels] = {"_lower", "", "_high"};
    // A variant outside 0 to 2 falls back to the first model, and an unknown level to the plain
    // suffix. Variant 1 at level 2 gives "Coach2_high.smesh".
    const int n = (variant >= 0 && variant <= 2 ? variant : 0) + 1;
    std::snprintf(out, (size_t)size, "Coach%d%s.smesh", n, kSuffix[level >= 0 && level < kLevels ? level : 1]);
}

void CCoachAnimManager::BaseTextureName(int variant, int textureVariant, char* out, int size)
{
    const int n = (variant >= 0 && variant <= 2 ? variant : 0) + 1;
    // Texture numbers in file names start at 1 and stop at 6, so one digit after the fixed 0 is
    // enough: variant 0 with texture 2 gives "Coach1_03.gtx".
    const int m = (textureVariant >= 0 && textureVariant <= 5 ? textureVariant : 0) + 1;
    std::snprintf(out, (size_t)size, "Coach%d_0%d.gtx", n, m);
}

bool CCoachAnimManager::OverlayTextureName(int variant, int expression, char* out, int size)
{
    static const char* const kFace[3] = {"Angry", "Argue", "Encourage"};
    // Requests 0 and 1 have no overlay picture; the buffer is then left unwritten, so callers must
    // check the result before using the name.
    if (expression < 2 || expression > 4)
        return false;
    const int n = (variant >= 0 && variant <= 2 ? variant : 0) + 1;
    std::snprintf(out, (size_t)size, "Coach%d_%s.gtx", n, kFace[expression - 2]);
    return true;
}

int CCoachAnimManager::TextureVariantRange(int variant)
{
    // The result is the highest texture variant, not a count: model 0 has 0 to 2, model 1 has 0
    // and 1, model 2 has 0 to 5.
    return variant == 0 ? 2 : variant == 1 ? 1 : 5;
}

void CCoachAnimManager::Initialize(CM3DTextureManager* textures)
{
    // 1. Bench positions.
    HomePositions(m_pPresenter ? m_pPresenter->StadiumId() : 0, VarsManager::getVar(kVarBenchOffX),
                  g_vecCoachPosList);
    // 2. Looks.
    for (int32_t& v : m_nModelVariant)
        v = Math::PresentationRandom(0, 2);
    // 3. The shared controller, no clip loaded.
    m_pController = std::make_unique<CM3DXAnimationController>();
    for (CM3DXAnimationSet*& s : m_pAnimSet)
        s = nullptr;
    for (int i = 0; i < kMeshes; ++i)
        m_nMeshInstance[i] = -1;
    // 4. Both coaches at their benches, seated.
    for (int i = 0; i < kCoaches; ++i) {
        CCoach* c = m_pCoach[i];
        if (!c)
            continue;
        c->SetAnimationController(m_pController.get());
        c->SetCoachAnimManager(this);
        c->SetPosition(g_vecCoachPosList[i]);
        c->SetOriginalPosition(g_vecCoachPosList[i]);
        c->Reset();
        // Read back after Reset rather than before, so that a position set while the idle state
        // starts also reaches the drawn one.
        c->SetAnimPosition(c->GetPosition());
    }
    // 5. Models, bound to the shared controller; texture.
    IMatchAssetLoader* loader = m_pPresenter ? m_pPresenter->AssetLoader() : nullptr;
    for (int i = 0; i < kCoaches; ++i) {
        for (int level = 0; level < kLevels; ++level) {
            // Meshes lie coach by coach, three levels each, so the high model of coach 1 is at 1 *
            // 3 + 2 = 5. DrawOne and GetMesh rely on the same layout.
            const int k = i * kLevels + level;
            char name[64];
            ModelName(m_nModelVariant[i], level, name, sizeof name);
            m_pMesh[k] = loader ? loader->LoadSkinMesh(name, m_pDevice3D, textures) : nullptr;
            if (m_pMesh[k] && m_pController->m_nInstanceCount < kM3DXMaxInstances) {
                // The count is read before the mesh is set up, which makes it the next free slot.
                // A mesh that finds the controller full keeps slot -1 and gets no clip mapping.
                m_nMeshInstance[k] = m_pController->m_nInstanceCount;
                m_pMesh[k]->SetupAnimationControllers(m_pController.get());
            }
        }
        // Drawn after the model, because the range depends on it, and before InitTexture, which
        // builds the file name from both.
        m_nTextureVariant[i] = Math::PresentationRandom(0, TextureVariantRange(m_nModelVariant[i]));
        InitTexture(i);
        for (int level = 0; level < kLevels; ++level)
            if (CM3DXSkinMesh* mesh = m_pMesh[i * kLevels + level].get())
                mesh->InitPatchFrame();
    }
}

CM3DXAnimationSet* CCoachAnimManager::GetAnimationSet(int)
{
    // Every clip request plays the stand-idle clip.
    const int action = COACH_ACT_STAND_IDLE;
    if (m_pAnimSet[action])
        return m_pAnimSet[action];
    if (!m_pController || !m_pPresenter)
        return nullptr;
    char name[96];
    std::snprintf(name, sizeof name, "%s%s", kClipFolder, szCoachActName[action]);
    CM3DXAnimationSet* set = m_pPresenter->AssetLoader()->LoadAnimation(m_pController.get(), name);
    // A failed load is not cached, so the next request tries again. Callers accept null and then
    // leave the clip time alone.
    if (!set)
        return nullptr;
    // Runs only when the clip is first loaded, since later calls return the cached pointer. Each
    // mesh needs its own mapping because its bones occupy a separate slot of the shared
    // controller.
    for (int k = 0; k < kMeshes; ++k)
        if (m_pMesh[k] && m_nMeshInstance[k] >= 0)
            m_pController->MapAnimationSetToFrame(set, m_pMesh[k]->m_pFrameRoot, m_nMeshInstance[k]);
    m_pAnimSet[action] = set;
    return set;
}

std::unique_ptr<CM3DTexture2> CCoachAnimManager::ComposeExpression(int coach, int expression)
{
    char baseName[64], overlayName[64];
    BaseTextureName(m_nModelVariant[coach], m_nTextureVariant[coach], baseName, sizeof baseName);
    if (!OverlayTextureName(m_nModelVariant[coach], expression, overlayName, sizeof overlayName))
        return nullptr;
    // The canvas is sized from the base picture's header: only a size in
    // range that the decoded picture matches is used.
    int w = 0, h = 0;
    if (!ReadPictureSize(baseName, kMaxCanvasSide, &w, &h))
        return nullptr;
    kitpics::Picture base = kitpics::LoadPicture(baseName);
    if (!base || base->m_width != w || base->m_height != h)
        return nullptr;
    CMutableImage canvas((unsigned)w, (unsigned)h, 16);
    if (!canvas.m_pixels || canvas.m_width != w || canvas.m_height != h)
        return nullptr;
    CGraphics565 g;
    g.SetImage(&canvas);
    g.m_tint = CAnimationManager::kKitTintWhite;
    g.DrawRegion(base.get(), 0, 0, w, h, 0, 0, 0, 0);
    // The face region, when both pictures hold it.
    kitpics::Picture overlay = kitpics::LoadPicture(overlayName);
    // The face region ends at 169 + 87 = 256 across and 172 + 65 = 237 down, so both pictures must
    // be at least 256 x 237. Otherwise the base picture is used without the new face.
    if (overlay && overlay->m_width >= kFaceX + kFaceW && overlay->m_height >= kFaceY + kFaceH &&
        w >= kFaceX + kFaceW && h >= kFaceY + kFaceH)
        g.DrawRegion(overlay.get(), kFaceX, kFaceY, kFaceW, kFaceH, 0, kFaceX, kFaceY, 0);
    // The RGB 5-6-5 format has to match the 16-bit canvas that CGraphics565 has drawn into.
    return std::make_unique<CM3DTexture2>(canvas.m_pixels, w, h, baseName, (int)kGL_RGB,
                                          (int)kGL_UNSIGNED_SHORT_5_6_5, kMinTrilinear, kMagLinear, MIPMAP_GL);
}

void CCoachAnimManager::InitTexture(int coach)
{
    if (coach != 0 && coach != 1)
        return;
    m_pTexture[coach].reset();
    const int expression = m_pCoach[coach] ? m_pCoach[coach]->GetChangeExpression() : 0;
    // Only requests 2 to 4 can yield a composed picture. Anything else leaves the pointer null and
    // falls through to the plain texture below.
    if (expression >= 2)
        m_pTexture[coach] = ComposeExpression(coach, expression);
    if (m_pTexture[coach] || !m_pPresenter)
        return;
    // The plain texture (also when an expression picture cannot be used).
    char name[64];
    BaseTextureName(m_nModelVariant[coach], m_nTextureVariant[coach], name, sizeof name);
    m_pTexture[coach] = m_pPresenter->AssetLoader()->LoadTexture(name, kMinTrilinear, kMagLinear, MIPMAP_GL);
}

void CCoachAnimManager::DrawOne(int i)
{
    CCoach* c = m_pCoach[i];
    if (!c || !m_pPresenter)
        return;
    const M3DXVector3 pos = c->GetAinimPos();
    CM3DXAnimationSet* set = GetAnimationSet(c->m_nAction);
    c->m_pAnimationSet = set;
    // The other coach may have left the shared clip at his own step, so the time is set again
    // here. Step 30 becomes 30 * 1024 = 30720 units.
    if (set)
        set->SetTime(c->m_nFrame * kFrameUnits);
    if (!m_pPresenter->IsInViewFrustum(pos, kFrustumMargin))
        return;
    const int depth = m_pPresenter->GetViewDepth(pos);
    const bool featured = CPlacementReposition::s_pPVPlayer == static_cast<IPlayer*>(c);
    const int level = SelectLevel(depth, featured);
    if (level < 0)
        return;
    CM3DXSkinMesh* mesh = m_pMesh[i * kLevels + level].get();
    if (!mesh || !m_pDevice3D)
        return;
    m3dgl::Backend& gl = m3dgl::gl();
    // This method only switches the flag on; Render switches it off after its loop.
    if (level == kLevelHigh)
        CM3DXSkinMesh::s_bEnvMapActive = true;
    if (level == kLevelLow) {
        g_nCurrentLODLevel = 1;
        gl.Disable(m3dgl::LIGHTING);
    } else {
        g_nCurrentLODLevel = 2;
        gl.Enable(m3dgl::LIGHTING);
    }
    const float scale = CAnimationManager::GetPlayerScaleFromHeight(VarsManager::getVar(kVarCoachHeight));
    const M3DXVector3f t(pos.x * kRenderToScene, pos.y * kRenderToScene, pos.z * kRenderToScene);
    m_pDevice3D->PushAndTranslate(&t);
    const M3DXVector3f s(scale, scale, scale);
    m_pDevice3D->PushAndScale(&s);
    m_pDevice3D->SetRenderState(M3DRS_CULLMODE, 2);
    // Counts the pushed matrices, so that PopMatrix removes two for an unturned coach and three
    // for a turned one. A mismatch would carry his transform into later draws.
    int pushed = 2;
    if (c->m_nRotation != 0) {
        // Converts to a fraction of a turn: 16384 gives 0.25.
        m_pDevice3D->PushAndRotateY((float)c->m_nRotation / 65536.0f);
        ++pushed;
    }
    mesh->DrawSkinOrKeyFrame(m_pTexture[i].get(), nullptr);
    m_pDevice3D->PopMatrix(pushed);
}

void CCoachAnimManager::Render()
{
    for (int i = 0; i < kCoaches; ++i) {
        if (m_pCoach[i] && m_pCoach[i]->GetChangeExpression() != 0) {
            // InitTexture reads the request, so it must run before the request is cleared.
            // Clearing it keeps the texture from being rebuilt every frame; request 1 brings the
            // plain face back.
            InitTexture(i);
            m_pCoach[i]->ChangeExpressionComplete();
        }
    }
    // Match type 0 draws both coaches; any other type, or a missing presenter, limits the loop to
    // coach 0.
    const int drawn = (m_pPresenter && m_pPresenter->MatchAIType() == 0) ? kCoaches : 1;
    for (int i = 0; i < drawn; ++i)
        DrawOne(i);
    CM3DXSkinMesh::s_bEnvMapActive = false;
    // The detail level the other people's drawing expects between draws.
    g_nCurrentLODLevel = 2;
}

void CCoachAnimManager::DrawCoachShadow()
{
    // Cleared before the early return, so the count is 0 when no shadows are drawn. The strokes of
    // both coaches add up in it.
    m_nLastShadowStrokes = 0;
    if (!m_pPresenter || m_pPresenter->CurrentMatchState() != kWalkOutMatchState)
        return;
    for (CCoach* c : m_pCoach)
        if (c && m_pPresenter->IsInViewFrustum(c->GetAinimPos(), kShadowFrustumMargin))
            DrawCoachShadow(c, 0);
}

void CCoachAnimManager::DrawCoachShadow(CCoach* coach, signed char)
{
    if (!coach || !m_pPresenter || !m_pDevice3D)
        return;
    // Each light casts one stroke per toe, which makes 8 strokes for a coach with four lights and
    // 2 with one.
    const int lights = m_pPresenter->ShadowDayNight() != 0 ? 4 : 1;
    CM3DXAnimationSet* set = GetAnimationSet(coach->m_nAction);
    coach->m_pAnimationSet = set;
    // The toe positions below come from the posed skeleton, so the clip must stand at this coach's
    // step before they are read.
    if (set)
        set->SetTime(coach->m_nFrame * kFrameUnits);
    const float s = CAnimationManager::GetPlayerScaleFromHeight(VarsManager::getVar(kVarCoachHeight));
    const int index = coach == m_pCoach[1] ? 1 : 0;
    // The normal model supplies the toes whichever level DrawOne picks.
    CM3DXSkinMesh* body = m_pMesh[index * kLevels + kLevelNormal].get();
    M3DXVector3 toes[2];
    if (body) {
        toes[0] = body->GetPatchFramePos(BONE_PATCH_L_TOE, s, true);
        toes[1] = body->GetPatchFramePos(BONE_PATCH_R_TOE, s, false);
    }
    CM3DXDisplayList* shadow = m_pPresenter->m_pPlayerShadowList.get();
    if (!shadow || !shadow->m_pVertices || !shadow->m_pIndices || shadow->m_nIndexCount <= 0)
        return;
    // Set once for the whole loop, since every stroke draws the same vertices and only the
    // matrices change.
    CM3DDevice2::SetGLPointer(shadow->m_nVertexFormat, shadow->m_pVertices);
    const M3DXVector3 drawn = coach->GetAinimPos();
    for (const M3DXVector3& toe : toes) {
        for (int l = 0; l < lights; ++l) {
            // Both points are relative to the coach, whose drawn position is added only in the
            // translation below, so the lights move along with him.
            const int dx = kLightPoints[l][0] - toe.x;
            const int dz = kLightPoints[l][1] - toe.z;
            const int angle = CAnimationManager::ShadowAngleFromOffset(dz, dx);
            // A light farther from the toe gives a longer stroke. For a toe at x = z = 0 and the
            // light at (160, -160), the squared distance is 51200, and the length comes to about
            // 1.5 * s.
            const float length = s + s * (float)(dx * dx + dz * dz) / kShadowSpread * 0.5f;
            const M3DXVector3f t((float)(drawn.x + toe.x) * kRenderToScene, 0.0f,
                                 (float)(drawn.z + toe.z) * kRenderToScene);
            m_pDevice3D->PushAndTranslate(&t);
            // A quarter turn is taken off the light's angle, so 16384 leaves the stroke unturned.
            // The scale that follows stretches it along its own z axis.
            m_pDevice3D->PushAndRotateY((float)angle / 65536.0f - 0.25f);
            const M3DXVector3f sc(kShadowWidth, 1.0f, length);
            m_pDevice3D->PushAndScale(&sc);
            m3dgl::gl().DrawElements((unsigned)shadow->m_nGLMode, shadow->m_nIndexCount, m3dgl::UNSIGNED_SHORT,
                                     shadow->m_pIndices);
            m_pDevice3D->PopMatrix(3);
            ++m_nLastShadowStrokes;
        }
    }
}

void CCoachAnimManager::ReleaseMeshAndTex()
{
    for (std::unique_ptr<CM3DXSkinMesh>& m : m_pMesh)
        m.reset();
    // The slots go back to -1 with their meshes, so none refers to a mesh that has been freed.
    for (int32_t& k : m_nMeshInstance)
        k = -1;
    for (std::unique_ptr<CM3DTexture2>& t : m_pTexture)
        t.reset();
}

void CCoachAnimManager::ReleaseAnimationInfo()
{
    for (CCoach* c : m_pCoach) {
        if (!c)
            continue;
        c->m_pAnimationSet = nullptr;
        // Only pointers that still lead here are cleared; a coach since bound to another
        // controller or manager keeps that binding.
        if (c->m_pAnimationController == m_pController.get())
            c->SetAnimationController(nullptr);
        if (c->m_pAnimManager == this)
            c->SetCoachAnimManager(nullptr);
    }
    // The controller owns the clips, so the cached pointers must be cleared with it, or
    // GetAnimationSet would return a freed clip.
    m_pController.reset();
    for (CM3DXAnimationSet*& s : m_pAnimSet)
        s = nullptr;
}
