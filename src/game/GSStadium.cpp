/*
 * Draws one stadium from a fixed orbit as a game state. InitiaTexture fills the texture manager
 * and InitiaMeshData hands it to the playground together with the match camera. Each Render first
 * places that camera, then copies its eye and look-at points into the GL camera and draws the
 * playground between BeginRender and SwapBuffers. The match camera stays the game's, while the
 * sprite and the background picture are deleted with the state.
 */
#include "src/game/GSStadium.h"

#include "engine/m3d/FxMath.h"
#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Game.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/Stream.h"

CGSStadium::CGSStadium(CGame* game)
    : CGameState(game), m_playGround(), m_pKXCamera(game ? game->GetKXCamera() : nullptr), m_pSprite(nullptr),
      m_pBackground(nullptr)
{
}

CGSStadium::~CGSStadium()
{
    delete m_pSprite;
    m_pSprite = nullptr;
    delete m_pBackground;
    m_pBackground = nullptr;
    // The stadium goes with the members, before the base's texture manager.
}

bool CGSStadium::InitiaTexture()
{
    if (m_pTextureManager) {
        m_pTextureManager->AddTextureToManager("STADIUM\\Stadium_01A.gtx");
        m_pTextureManager->AddTextureToManager("STADIUM\\Stadium_01B.gtx");
        m_pTextureManager->AddTextureToManager("PShadow0.gtx");
        m_pTextureManager->AddTextureToManager("PShadow1.gtx");
        m_pTextureManager->LoadTextureManager();
    }
    // Deleting the earlier object first lets this step run twice without a leak; deleting null
    // does nothing.
    delete m_pSprite;
    m_pSprite = new ASprite("menu_select", 1.0f, 1, false);
    m_pSprite->SetCurrentAnimation(0, 4, true);
    delete m_pBackground;
    CMemoryStream stream("menu_bg.gtx");
    m_pBackground = new CIndexedImage(stream);
    return true;
}

bool CGSStadium::InitiaMeshData()
{
    m_playGround.Initialize(m_pGame ? m_pGame->GetM3DDevice2() : nullptr, m_pKXCamera, m_pTextureManager, kStadium,
                            WEATHER_FINE, DAYNIGHT_DAY);
    return true;
}

void CGSStadium::PlaceOrbitCamera(CKXCamera* c)
{
    if (!c)
        return;
    c->m_vLookAt.x = 0;
    c->m_vLookAt.y = 0;
    c->m_vLookAt.z = 0;
    c->m_nDistance = kOrbitDistance;
    c->m_nElevation = kOrbitPitch;
    const int yaw = c->m_nYaw;
    // Sines are scaled so that 4,096 is 1.0. A pitch of 2,000 is about 11 degrees, so a distance
    // of 6,000 gives about 5,890 along the ground and an eye about 1,140 above the look-at point.
    const int h = c->m_nDistance * FX_CosIdx(c->m_nElevation) / 4096;
    c->m_vEye.x = h * FX_SinIdx(yaw) / 4096 + c->m_vLookAt.x;
    c->m_vEye.y = c->m_nDistance * FX_SinIdx(c->m_nElevation) / 4096 + c->m_vLookAt.y;
    c->m_vEye.z = h * FX_CosIdx(yaw) / 4096 + c->m_vLookAt.z;
}

void CGSStadium::Render()
{
    // Placed before the GL test, so the match camera moves to the orbit even when nothing can be
    // drawn.
    PlaceOrbitCamera(m_pKXCamera);

    // Nothing can be drawn before the GL layer exists.
    OpenGLES::OpenGLESContext* gl = g_pGL;
    if (!gl)
        return;
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();

    GL3DCamera* camera = m_pGame ? m_pGame->GetGLCamera() : nullptr;
    if (camera) {
        camera->SetNearFarPlane(kNearPlane, kFarPlane);
        if (m_pKXCamera)
            camera->SetLookAt(m_pKXCamera->GetEyePos(), m_pKXCamera->GetLookAtPos());
    }

    GlRenderer* renderer = m_pGame ? m_pGame->GetGLRender() : nullptr;
    if (renderer) {
        renderer->BeginRender();
        renderer->PerspectiveCorrection(false);
    }

    // Colours are 16.16 here, so 0x10000 is full blue, with alpha 0.
    gl->glClearColorx(0, 0, 0x10000, 0);
    gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl->glDisable(GL_CULL_FACE);
    gl->glDisable(GL_DEPTH_TEST);
    gl->glDisable(GL_BLEND);
    gl->glDisable(GL_ALPHA_TEST);

    m_playGround.DrawPlayGround(true);

    if (renderer) {
        renderer->EndRender();
        renderer->SwapBuffers();
    }
}
