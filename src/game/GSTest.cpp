/*
 * Shows the player model with a selectable animation, as a game state. The Initia steps load
 * textures, meshes and animation sets; Update turns touches into a new animation number or angle
 * and moves the animation time on, and Render draws the model and the button captions from those
 * values. The current animation ties these together: -1 means the bind pose, other values index
 * the controller's sets. Time is kept in half units, which AdvanceAnimation and Render must both
 * respect. Release frees the meshes and the shared variables manager.
 */
#include "src/game/GSTest.h"

#include <cstdio>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/scene/ActNames.h"
#include "src/system/Touchpad.h"
#include "src/system/VarsManager.h"

namespace {

// Tuning variable "TEXTURE" (players drawn with their textures).
const int kVarTexture = 16;

// Camera of the viewer, 16.16 fixed point: about 0.01 to 10.0 deep, looking
// level along -z at chest height of the model.
const int kNearPlane = 655;
const int kFarPlane = 0xA0000;
const GLTvec3D kEye = {0, 2848, 17920};
const GLTvec3D kTarget = {0, 2848, 0};

// Keeps an angle within 0 to 65,535. The mask also wraps negative values: 100 - 700 = -600 becomes
// 64,936.
int Wrap16(int angle) { return angle & 0xFFFF; }

}  // namespace

CGSTest::CGSTest(CGame* game)
    : CGameState(game), m_pHairMesh(nullptr), m_pPlayerMesh(nullptr), m_textureManager(),
      m_pDevice(game ? game->GetM3DDevice2() : nullptr), m_nAnimTime(0), m_animController(), m_nCurAnim(kBindPose),
      m_nPitch(0), m_nYaw(kInitialYaw)
{
}

CGSTest::~CGSTest()
{
    Release();
    // The controller and then the texture manager go with the members.
}

bool CGSTest::InitiaState()
{
    // The animation code finds bones by name through this map.
    bonename_id_map.clear();
    // The map is emptied first, so entering the state again leaves no names from an earlier fill.
    M3DXFillBoneNameMap();
    return true;
}

bool CGSTest::InitiaTexture()
{
    m_textureManager.AddTextureToManager("pvr\\Player.pvr");
    m_textureManager.AddTextureToManager("pvr\\16.pvr");
    m_textureManager.LoadTextureManager();
    return true;
}

bool CGSTest::InitiaMeshData()
{
    delete m_pHairMesh;
    m_pHairMesh = new CM3DXMesh();
    m_pHairMesh->Load("hair_1.mesh", m_pDevice, &m_textureManager, false);

    char name[256];
    for (int i = 0; i < kPlayerAnimCount; ++i) {
        // The files go into one controller in name-table order. While each file holds one set, set
        // number and name index agree, which FormatLabel relies on.
        std::snprintf(name, sizeof name, "act\\%s", szActName[i]);
        m_animController.Load(name, 1);
    }

    delete m_pPlayerMesh;
    m_pPlayerMesh = new CM3DXSkinMesh();
    m_pPlayerMesh->Load("Player4.smesh", m_pDevice, &m_textureManager, 0);
    m_pPlayerMesh->SetupAnimationControllers(&m_animController);
    m_pPlayerMesh->InitPatchFrame();
    return true;
}

bool CGSTest::InitiaOthers()
{
    // The manager is shared through a static pointer. Release deletes it and clears the pointer,
    // so it has to be created again on the next entry.
    if (!VarsManager::m_pVarMngr)
        VarsManager::m_pVarMngr = new VarsManager();
    VarsManager::setGamePtr(m_pGame);
    VarsManager::setVarClamped(kVarTexture, 1);
    m_nCurAnim = kBindPose;
    return true;
}

bool CGSTest::InitiaMatrix()
{
    m_nPitch = 0;
    m_nYaw = kInitialYaw;
    return true;
}

bool CGSTest::InitiaSound() { return true; }

void CGSTest::Release()
{
    // Pointers are cleared after deletion because the destructor calls this again after an
    // explicit Release.
    delete m_pHairMesh;
    m_pHairMesh = nullptr;
    delete m_pPlayerMesh;
    m_pPlayerMesh = nullptr;
    delete VarsManager::m_pVarMngr;
    VarsManager::m_pVarMngr = nullptr;
}

void CGSTest::HandleTouch(int x, int y, bool pressed, bool wasPressed)
{
    // Prev and Next react only to the first frame of a touch, so one tap moves one animation. The
    // turn buttons below react from the second frame on, for as long as the touch lasts.
    if (pressed && !wasPressed) {
        const int n = m_animController.GetNumAnimationSets();
        if (x > 0 && x <= 69 && y > 270 && y < 320) {  // "Prev"
            // The cycle runs from -1 to n - 1. Going back from the bind pose gives the last set,
            // and with no sets loaded both buttons end at -1 again.
            if (--m_nCurAnim < kBindPose)
                m_nCurAnim = n - 1;
            m_nAnimTime = 0;
        }
        if (x > 400 && x < 480 && y > 270 && y < 320) {  // "Next"
            if (++m_nCurAnim >= n)
                m_nCurAnim = kBindPose;
            m_nAnimTime = 0;
        }
    }
    if (pressed && wasPressed) {
        // One held frame turns the model by 700 units, a little under 4 degrees.
        if (x > 0 && x <= 69 && y > 205 && y <= 249)  // "Left"
            m_nYaw = Wrap16(m_nYaw - kTurnStep);
        if (x > 390 && x < 480 && y > 205 && y <= 249)  // "Right"
            m_nYaw = Wrap16(m_nYaw + kTurnStep);
        if (x > 185 && x <= 284 && y > 25 && y <= 54)  // "Up"
            m_nPitch = Wrap16(m_nPitch + kTurnStep);
        if (x > 185 && x <= 284 && y > 270 && y < 320)  // "Down"
            m_nPitch = Wrap16(m_nPitch - kTurnStep);
    }
}

void CGSTest::AdvanceAnimation(int tickOffsetMs)
{
    if (m_nCurAnim < 0)
        return;
    CM3DXAnimationSet* set = m_animController.GetAnimationSet(m_nCurAnim);
    // Half the period, because m_nAnimTime counts half units: a period of 9,600 loops at 4,800. A
    // missing set counts as length 0.
    const int half = (set ? set->GetPeriod() : 0) / 2;
    if (half <= 0) {
        // A set without length has a single pose; the time stays at 0.
        m_nAnimTime = 0;
        return;
    }
    // A frame of 33 ms adds 512 half units, and 16 ms adds 248 because the division drops the
    // fraction.
    m_nAnimTime += tickOffsetMs * 512 / 33;
    // Subtracting instead of resetting keeps the remainder, so the loop runs on evenly. One
    // subtraction is enough while a frame's step is no longer than the half period.
    if (m_nAnimTime >= half)
        m_nAnimTime -= half;
}

void CGSTest::Update()
{
    if (!m_pGame)
        return;
    if (CTouchpad* pad = m_pGame->GetTouchpad()) {
        const stTouchPoint p = pad->GetPoint();
        HandleTouch(p.x, p.y, pad->IsPressed(), pad->WasPressed());
    }
    AdvanceAnimation(m_pGame->GetTickTimeOffset(false));
}

void CGSTest::FormatLabel(char* buf, int n) const
{
    if (n <= 0)
        return;
    if (m_nCurAnim < 0) {
        std::snprintf(buf, (size_t)n, "stand");
        return;
    }
    // A file holding several sets gives more sets than names; those have none.
    const char* name = m_nCurAnim < kNbActNames && szActName[m_nCurAnim] ? szActName[m_nCurAnim] : "";
    // Numbers below 10 get a leading zero, and snprintf cuts a label that does not fit in n bytes.
    std::snprintf(buf, (size_t)n, "%02d: %s", m_nCurAnim, name);
}

void CGSTest::Render()
{
    OpenGLES::OpenGLESContext* gl = g_pGL;
    if (!gl)
        return;
    gl->glClearColorx(0x8000, 0x8000, 0x8000, 0x8000);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glEnable(GL_CULL_FACE);
    gl->glCullFace(GL_BACK);
    gl->glEnable(GL_DEPTH_TEST);
    gl->glViewport(0, 0, GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    gl->glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    // The game's renderer applies its camera; without one the state's own
    // camera is set up for the screen and applied the same way.
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();
    GlRenderer* renderer = m_pGame ? m_pGame->GetGLRender() : nullptr;
    GL3DCamera* camera = renderer ? renderer->GetCamera() : nullptr;
    // True without a renderer too. When it is false the renderer surely exists, which is why
    // BeginRender is called on it below without a test.
    const bool ownCamera = camera == nullptr;
    if (ownCamera) {
        camera = m_pCamera;
        if (camera)
            camera->Init(m_pGame, false);
    }
    if (camera) {
        camera->SetNearFarPlane(kNearPlane, kFarPlane);
        camera->SetLookAt(kEye, kTarget);
    }
    if (renderer)
        renderer->PerspectiveCorrection(true);
    if (!ownCamera) {
        renderer->BeginRender();
    } else {
        if (camera)
            camera->ApplyTransform();
        // BeginRender does not run on this path, so the states the model needs are switched on
        // here.
        gl->glEnable(GL_TEXTURE_2D);
        gl->glEnable(GL_DEPTH_TEST);
    }

    if (m_pDevice && m_pPlayerMesh) {
        const M3DXVector3 origin(0, 0, 0);
        const M3DXVector3f unit(1.0f, 1.0f, 1.0f);
        // The bind pose gets an extra half turn: with the initial yaw of -32,768 the sum is 0,
        // while an animation at the same yaw is drawn turned by half.
        const int yaw = m_nYaw + (m_nCurAnim == kBindPose ? 32768 : 0);
        m_pDevice->PushAndTranslate(&origin);
        m_pDevice->PushAndRotateY((float)yaw / 65536.0f);
        m_pDevice->PushAndRotateX((float)m_nPitch / 65536.0f);
        m_pDevice->PushAndScale(&unit);

        CM3DTexture2* texture = m_textureManager.GetTextureFromName("player.gtx");
        CM3DXAnimationSet* set = m_nCurAnim >= 0 ? m_animController.GetAnimationSet(m_nCurAnim) : nullptr;
        if (!set) {
            m_pPlayerMesh->DrawKeyFrame(texture, nullptr);
        } else {
            // Doubling brings the stored half units back to the set's own, so 512 becomes 1,024.
            // The time must be set before DrawSkin, which poses the mesh from it.
            set->SetTime(m_nAnimTime * 2);
            m_pPlayerMesh->DrawSkin(texture, nullptr, nullptr);
        }
        // Undoes the four pushes above. Adding or removing a transform means changing this number
        // too.
        m_pDevice->PopMatrix(4);
    }

    CGraphicsGL* g = m_pGame ? m_pGame->GetGraphics() : nullptr;
    if (!g)
        return;
    g->EnableBatch(false);
    g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    if (CFont* font = m_pGame->GetFont(5)) {
        font->SetFontColor(0);
        char label[300];
        FormatLabel(label, (int)sizeof label);
        font->DrawString(g, label, 2, 2, 0);
        struct Button {
            const char* text;
            int x, y;
        };
        static const Button kButtons[] = {{"Prev", 9, 280},  {"Next", 420, 280}, {"Right", 400, 220},
                                          {"Left", 9, 220},  {"Up", 200, 30},    {"Down", 200, 300}};
        for (const Button& b : kButtons) {
            // Room for seven characters and the terminator; the longest caption, "Right", needs
            // six bytes in all.
            char text[8];
            std::snprintf(text, sizeof text, "%s", b.text);
            font->DrawString(g, text, b.x, b.y, 0);
        }
    }
    g->EndDraw2D(true);
}
