// The close-up fans: set-up of their kinds, looks and places, the shared clip
// sets loaded on first use and dropped when the close-up is left, and the
// draw of the crowd picture behind them.
#include "src/game/scene/AudiencesManager.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/MathRandom.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Stream.h"
#include "src/system/AssetReport.h"

namespace {

// Indexed by AudienceType, so the order must follow that enum.
const char* const kBodyMeshes[AUDIENCE_TYPE_COUNT] = {
    "andience_high_mesh_man.smesh",     "andience_high_mesh_man_with_horn.smesh",
    "andience_high_mesh_women_1.smesh", "andience_high_mesh_women_2.smesh",
    "andience_high_mesh_women_3.smesh",
};

// Indexed by AudienceAction. A new action needs its name at the matching place, since a gap at the
// end would hand InFolder a null pointer.
const char* const kClips[AUDIENCE_ACTION_COUNT] = {
    "PV_andience_horn.anim",          "PV_andience_horn1.anim",
    "PV_andience_dance.anim",         "PV_audience_happy.anim",
    "PV_andience_mad.anim",           "PV_andience_mad_stand_boo.anim",
    "PV_andience_stand_idle.anim",    "PV_andience_woman_clap.anim",
    "PV_andience_woman_dance.anim",   "PV_andience_woman_happy.anim",
    "PV_andience_woman_mad.anim",     "PV_andience_woman_mad_stand_boo.anim",
    "PV_andience_woman_pissed.anim",
};

const char* const kWomenHair[3] = {"andience_women_hair1.mesh", "andience_women_hair2.mesh",
                                   "andience_women_hair3.mesh"};
const char* const kMenHair = "andience_men_hair.mesh";
const char* const kCaps[4] = {"andience_cap1.mesh", "andience_cap2.mesh", "andience_cap3.mesh", "andience_cap4.mesh"};
const char* const kFolder = "audiences\\";
const char* const kBackground = "pvr\\audience_background.pvr";

// Fan layouts by count (2, 3, 4): offsets from the close-up camera's look-at
// point, render units.
const int kLayouts[3][4][3] = {
    {{40, -192, 0}, {-40, -192, 0}, {0, 0, 0}, {0, 0, 0}},
    {{96, -192, 32}, {-24, -192, 32}, {-16, -208, -32}, {0, 0, 0}},
    {{28, -190, 40}, {-52, -190, 40}, {52, -208, -32}, {-28, -216, -40}},
};

// 8 MiB, the size limit given to the read of the background file.
constexpr size_t kMaxBackgroundFile = 8u << 20;
constexpr unsigned kTriangleStrip = 0x0005;
constexpr int kCloseUpCamera = CAMERA_ID_CROWD;

// The crowd is presentation: it draws from the presentation stream, never from the rules.
int Rand(CGame*, int a, int b) { return Math::PresentationRandom(a, b); }

bool IsMan(AudienceType t) { return t == AUDIENCE_MAN || t == AUDIENCE_MAN_WITH_HORN; }

std::string InFolder(const char* name) { return std::string(kFolder) + name; }

}  // namespace

CAudiencesManager::CAudiencesManager(CM3DDevice2* device, CGame* game) : m_pDevice(device), m_pGame(game) {}

CAudiencesManager::~CAudiencesManager()
{
    // Fans first (they refer to the meshes), then the clips with their
    // controller, then the meshes.
    for (auto& a : m_pAudience)
        a.reset();
    // This needs the controller still alive, because it returns at once without one.
    DropAnimationSets();
    m_pController.reset();
    for (auto& m : m_pCap)
        m.reset();
    for (auto& m : m_pHair)
        m.reset();
    for (auto& b : m_pBody)
        b.reset();
}

// The first index is the count less 2: count 3, slot 1 reads kLayouts[1][1], which is (-24, -192,
// 32). A count or slot outside the layouts gives a default vector.
M3DXVector3 CAudiencesManager::SlotOffset(int count, int slot)
{
    if (count < 2 || count > 4 || slot < 0 || slot >= count)
        return M3DXVector3();
    const int* o = kLayouts[count - 2][slot];
    return M3DXVector3(o[0], o[1], o[2]);
}

M3DXVector3 CAudiencesManager::LookAtPoint() const
{
    M3DXVector3 position;
    M3DXVector3 target;
    if (m_pCamera)
        m_pCamera->GetCameraPosByCameraID(CAMERA_ID_CROWD, position, target);
    return target;
}

// Loads the bodies, picks the kinds, creates the fans, then loads their hair, caps and the
// background. The presenter must be set before this call, because each fan asks it for the shirt
// name while building its texture here. The camera may come later, since Update places the fans
// again.
void CAudiencesManager::Initialize(CM3DTextureManager* textures)
{
    m_pController = std::make_unique<CM3DXAnimationController>();
    // The table only borrows sets from the controller, so entries from a replaced controller must
    // not stay.
    for (auto& s : m_pSets)
        s = nullptr;

    for (int t = 0; t < AUDIENCE_TYPE_COUNT; ++t) {
        auto body = std::make_unique<CM3DXSkinMesh>();
        if (body->Load(InFolder(kBodyMeshes[t]).c_str(), m_pDevice, textures, 0) < 0 || !body->m_pFrameRoot) {
            ReportAssetProblem("audience mesh", InFolder(kBodyMeshes[t]).c_str(), "cannot be loaded");
            m_pBody[t].reset();
            // Keep the binding order of the kinds: an empty slot still takes
            // its controller instance.
            ++m_pController->m_nInstanceCount;
            continue;
        }
        // GetAnimationSet later passes the fan's type as the instance number when it maps a clip,
        // so body t has to register as instance t. That is why the bodies are bound in type order.
        body->SetupAnimationControllers(m_pController.get());
        // Hair and cap are two patches on the same head bone, so both follow the head through
        // every clip. They stay separate so that a fan can have one without the other.
        body->SetupPatch("Bip01_Head", MESH_PATCH_0);
        body->SetupPatch("Bip01_Head", MESH_PATCH_1);
        body->InitPatchFrame();
        m_pBody[t] = std::move(body);
    }

    // Kinds: count / 2 woman picks (a pick equal to the count marks nobody),
    // then every remaining slot a man with or without horn.
    m_nCount = Rand(m_pGame, 2, 4);
    // 0 means not yet picked and is also AUDIENCE_MAN. With 3 fans there is one woman pick; if it
    // lands on slot 3, the loops below never read it. With 4 fans both picks may hit one slot,
    // leaving a single woman.
    int kind[kSlots] = {0, 0, 0, 0, 0};
    for (int i = 0; i < m_nCount / 2; ++i) {
        const int slot = Rand(m_pGame, 0, m_nCount);
        const int woman = Rand(m_pGame, 2, 4);
        if (slot >= 0 && slot < kSlots)
            kind[slot] = woman;
    }
    for (int s = 0; s < m_nCount; ++s)
        if (kind[s] == 0)
            kind[s] = Rand(m_pGame, 0, 1);

    const M3DXVector3 p = LookAtPoint();
    for (int s = 0; s < m_nCount; ++s) {
        auto fan = std::make_unique<CAudience>(this);
        fan->Initialize((AudienceType)kind[s], 0, s);
        // The ranges are AudienceAction values: 2 to 3 are dance and happy for a plain man, 0 to 1
        // the horn clips, 7 to 9 clap, dance and happy for a woman.
        int first;
        if (kind[s] == AUDIENCE_MAN)
            first = Rand(m_pGame, 2, 3);
        else if (kind[s] == AUDIENCE_MAN_WITH_HORN)
            first = Rand(m_pGame, 0, 1);
        else
            first = Rand(m_pGame, 7, 9);
        // Queued, not started: GetAnimationSet maps a clip only onto the bodies of fans already
        // stored in m_pAudience, at the moment it loads. Waiting for the first Update lets every
        // fan be in place before that happens.
        fan->SetNextAction((AudienceAction)first);
        fan->SetPositiion(p + SlotOffset(m_nCount, s));
        m_pAudience[s] = std::move(fan);
    }

    for (int s = 0; s < m_nCount; ++s) {
        const bool man = kind[s] == AUDIENCE_MAN || kind[s] == AUDIENCE_MAN_WITH_HORN;
        const char* hair = man ? kMenHair : kWomenHair[Rand(m_pGame, 0, 2)];
        m_pHair[s] = std::make_unique<CM3DXMesh>();
        if (m_pHair[s]->Load(InFolder(hair).c_str(), m_pDevice, textures, false) < 0)
            m_pHair[s].reset();
        // Values 0 to 3 choose a cap; 4 leaves the fan bareheaded with a null entry, which Render
        // passes on to the patch.
        const int cap = Rand(m_pGame, 0, 4);
        if (cap >= 0 && cap <= 3) {
            m_pCap[s] = std::make_unique<CM3DXMesh>();
            if (m_pCap[s]->Load(InFolder(kCaps[cap]).c_str(), m_pDevice, textures, false) < 0)
                m_pCap[s].reset();
        }
        // Loaded once for all fans; if it fails, the next fan's turn tries again.
        if (!m_pBackground) {
            std::vector<uint8_t> bytes;
            {
                CMemoryStream stream(kBackground);
                ReadWholeStream(stream, &bytes, kMaxBackgroundFile);
            }
            if (!bytes.empty()) {
                auto image = std::make_unique<CGLImage>(bytes.data(), bytes.size(), false, (int)m3dgl::LINEAR,
                                                        (int)m3dgl::LINEAR, MIPMAP_NONE, 1.0f, true);
                // Only a usable image is kept, so a null m_pBackground makes Render skip the
                // picture and still draw the fans.
                if (!image->IsNull())
                    m_pBackground = std::move(image);
            }
        }
    }
}

CM3DXSkinMesh* CAudiencesManager::GetAudienceMeshByType(int type)
{
    return (type >= 0 && type < AUDIENCE_TYPE_COUNT) ? m_pBody[type].get() : nullptr;
}

CM3DXMesh* CAudiencesManager::GetAudienceHairMeshByType(int slot)
{
    return (slot >= 0 && slot < kSlots) ? m_pHair[slot].get() : nullptr;
}

CM3DXMesh* CAudiencesManager::GetAudienceCapMeshByType(int slot)
{
    return (slot >= 0 && slot < kSlots) ? m_pCap[slot].get() : nullptr;
}

// Returns the cached set, or loads it and maps it onto the body of each fan present. A failed load
// is not remembered, so the next call tries the file again. The pointer is good only until
// DropAnimationSets, so callers should ask anew each time.
CM3DXAnimationSet* CAudiencesManager::GetAnimationSet(int action)
{
    if (action < 0 || action >= AUDIENCE_ACTION_COUNT || !m_pController)
        return nullptr;
    if (!m_pSets[action]) {
        CM3DXAnimationSet* set = m_pController->Load(InFolder(kClips[action]).c_str(), 1);
        if (!set)
            return nullptr;
        for (int s = 0; s < kSlots; ++s) {
            CAudience* fan = m_pAudience[s].get();
            if (!fan)
                continue;
            CM3DXSkinMesh* body = GetAudienceMeshByType(fan->GetAudienceType());
            // Fans of one type map the same body with the same instance number; kinds with no fan
            // on show are not mapped.
            if (body && body->m_pFrameRoot)
                m_pController->MapAnimationSetToFrame(set, body->m_pFrameRoot, fan->GetAudienceType());
        }
        m_pSets[action] = set;
    }
    return m_pSets[action];
}

// Counts actions with a cached set, which can be fewer than the sets the controller holds.
int CAudiencesManager::GetLoadedSetCount() const
{
    int n = 0;
    for (CM3DXAnimationSet* s : m_pSets)
        if (s)
            ++n;
    return n;
}

// Relies on each reaction pair being neighbours in AudienceAction: a happy man gets 2 or 3, a mad
// woman 10 or 11. StartAction cuts the running clip at once and leaves a queued action waiting.
void CAudiencesManager::StartGoalReaction(bool happy)
{
    for (std::unique_ptr<CAudience>& fan : m_pAudience) {
        if (!fan)
            continue;
        const bool man = IsMan(fan->GetAudienceType());
        const int first = happy ? (man ? AUDIENCE_ACTION_DANCE : AUDIENCE_ACTION_WOMAN_DANCE)
                                : (man ? AUDIENCE_ACTION_MAD : AUDIENCE_ACTION_WOMAN_MAD);
        fan->StartAction((AudienceAction)Rand(m_pGame, first, first + 1));
    }
}

void CAudiencesManager::DropAnimationSets()
{
    if (!m_pController)
        return;
    // Every set the controller holds goes (a clip file may carry more than
    // the one set kept per action); the table is cleared with them.
    while (m_pController->GetNumAnimationSets() > 0) {
        // Deleting the first set until the count reaches 0 avoids stepping through a list that
        // shrinks. The null check below ends the loop if the controller has no set to give.
        CM3DXAnimationSet* set = m_pController->GetAnimationSet(0);
        if (!set)
            break;
        m_pController->DeleteAnimSet(set);
    }
    for (auto& s : m_pSets)
        s = nullptr;
}

// Both the mode and the fixed position must match; without a camera the close-up is never live.
bool CAudiencesManager::IsCloseUpLive() const
{
    if (!m_pCamera)
        return false;
    const int mode = m_pCamera->GetCameraMode();
    const bool sceneMode = mode == CAMERAMODE_ENTRANCE || mode == CAMERAMODE_HALFMATCH ||
                           mode == CAMERAMODE_ENDMATCH || mode == CAMERAMODE_CELEBRATE;
    return sceneMode && m_pCamera->GetCameraPos() == kCloseUpCamera;
}

void CAudiencesManager::Update()
{
    if (!IsCloseUpLive())
        return;
    const M3DXVector3 p = LookAtPoint();
    for (int s = 0; s < kSlots; ++s) {
        CAudience* fan = m_pAudience[s].get();
        if (!fan)
            continue;
        // Placed anew on each update, so the fans keep their layout around the look-at point when
        // the camera's target changes.
        fan->SetPositiion(p + SlotOffset(m_nCount, s));
        fan->Update();
    }
}

void CAudiencesManager::Render()
{
    using namespace m3dgl;
    // Clips are dropped here and not in Update, so Render must still be called after the close-up
    // ends for them to be freed. The fans keep their time and period, and the sets load again when
    // next asked for.
    if (!IsCloseUpLive()) {
        if (m_pController && m_pController->GetNumAnimationSets() > 0)
            DropAnimationSets();
        return;
    }
    // The crowd picture over the whole viewport: a quad in clip space, so it
    // covers the viewport whatever its size.
    if (m_pBackground && m_pBackground->GetTexture()) {
        // Each vertex is x, y, u, v, so the stride is 16 bytes and the texture coordinates start
        // at the third float. v is 1 at the bottom edge and 0 at the top.
        static const float kQuad[4][4] = {
            {-1.0f, -1.0f, 0.0f, 1.0f}, {1.0f, -1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}};
        // With the depth test off the quad writes no depth either, so the fans drawn later are not
        // hidden by it.
        gl().Disable(DEPTH_TEST);
        gl().MatrixMode(PROJECTION);
        gl().PushMatrix();
        gl().LoadIdentity();
        gl().MatrixMode(MODELVIEW);
        gl().PushMatrix();
        gl().LoadIdentity();
        gl().ActiveTexture(TEXTURE0);
        gl().ClientActiveTexture(TEXTURE0);
        gl().Enable(TEXTURE_2D);
        gl().BindTexture(TEXTURE_2D, m_pBackground->GetTexture());
        gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        gl().EnableClientState(VERTEX_ARRAY);
        gl().VertexPointer(2, FLOAT, (int)sizeof kQuad[0], &kQuad[0][0]);
        // Arrays left enabled by earlier draws would be read by DrawArrays through their old
        // pointers.
        gl().DisableClientState(NORMAL_ARRAY);
        gl().DisableClientState(COLOR_ARRAY);
        gl().EnableClientState(TEXTURE_COORD_ARRAY);
        gl().TexCoordPointer(2, FLOAT, (int)sizeof kQuad[0], &kQuad[0][2]);
        gl().DrawArrays(kTriangleStrip, 0, 4);
        // Modelview is popped while it is still the current mode, then projection. Ending on
        // modelview restores the mode for the draws that follow.
        gl().PopMatrix();
        gl().MatrixMode(PROJECTION);
        gl().PopMatrix();
        gl().MatrixMode(MODELVIEW);
        gl().Enable(DEPTH_TEST);
    }
    // A static flag shared by all skin meshes, so it is switched off again after the fans.
    CM3DXSkinMesh::s_bEnvMapActive = true;
    gl().Enable(LIGHTING);
    for (auto& fan : m_pAudience)
        if (fan)
            fan->Render();
    CM3DXSkinMesh::s_bEnvMapActive = false;
    gl().Disable(LIGHTING);
}

// Frees only the background; bodies, hair and caps stay until the destructor, and Initialize is
// what loads the picture again.
void CAudiencesManager::ReleaseMeshAndTex() { m_pBackground.reset(); }

// Afterwards GetAnimationSet returns null, so the fans are not drawn until Initialize makes a new
// controller.
void CAudiencesManager::ReleaseAnimationInfo()
{
    DropAnimationSets();
    m_pController.reset();
}
