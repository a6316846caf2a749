/*
 * Builds the hero's model from separate images and meshes and draws it with the walk clip. LoadRes
 * comes first, then LoadRest, then BuildPlayerTexture, which paints the layers into m_pPixels
 * through the canvas and makes the texture from that buffer. DrawPlayer needs the body, the clip
 * and the texture, and does nothing while one is absent. FreeRes drops what an entry loaded but
 * keeps the clip and the texture list for the next one.
 */
#include "src/game/menus/hero/HeroPreview.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/Game.h"
#include "src/game/menus/PlayerFigure.h"
#include "src/game/scene/ActNames.h"
#include "src/game/scene/KitFiles.h"
#include "src/system/Stream.h"

// Choice 1 gives code 3 and hair mesh 0, choice 2 gives code 1 and mesh 1. Choices 0 and 3 have no
// mesh, and choice 3 (code 2) has no hair layer either.
const int CHeroPreview::kStyleCodeOfChoice[kHairStyles] = {0, 3, 1, 2};

namespace {

// Placement and turn of the model per configuration (16.16, 1/4096 turn).
const int32_t kEditorT[3] = {81264, -128450, -262144};
const int32_t kCardT[3] = {71434, -104857, -196608};
const int kEditorTilt = 10, kEditorFacing = 2250;
// 1984 / 4096 of a turn is about 174 degrees, and 128 is 11.25 degrees.
const int kCardFacing = 1984, kCardLean = 128;

const char* const kWho = "hero preview";

using playerfigure::DrawPart;

std::unique_ptr<CRgbImage> LoadImage(const char* name) { return playerfigure::LoadImage(kWho, name); }

int InRange(int v, int count) { return (v >= 0 && v < count) ? v : 0; }

}  // namespace

CHeroPreview::CHeroPreview(Config config) : m_config(config) {}

CHeroPreview::~CHeroPreview() { FreeRes(); }

void CHeroPreview::KitFileName(int nation, char* out, int size)
{
    if (!out || size <= 0)
        return;
    kit_files::KitTextureName(nation, 0, out, size);
}

void CHeroPreview::BootsFileName(int boots, char* out, int size)
{
    if (!out || size <= 0)
        return;
    boots = InRange(boots, kBoots);
    if (boots < kPlainBoots) {
        std::snprintf(out, (size_t)size, "Texture\\Texture_Shoe_%02d.gtx", boots + 5);
        return;
    }
    // Four numbered series of six follow the plain boots: 4 gives 01_01, 10 gives 02_01 and 27
    // gives 04_06.
    const int series = (boots - kPlainBoots) / 6 + 1, variant = (boots - kPlainBoots) % 6 + 1;
    std::snprintf(out, (size_t)size, "Texture\\Texture_Shoe_%02d_%02d.gtx", series, variant);
}

int CHeroPreview::HeadMeshOfCode(int code)
{
    switch (code) {
    case 3:
        return 0;
    case 1:
        return 1;
    default:
        return kNoMesh;
    }
}

bool CHeroPreview::HairLayerOfCode(int code) { return code != 2; }

float CHeroPreview::EditorHeightFloat(int cm)
{
    if (cm < 155)
        cm = 155;
    if (cm > 205)
        cm = 205;
    // 783 * 155 is 121365, so k runs from 3248 at 155 cm to 4031 at 205 cm. For 180 cm it is 3248
    // + 19575 / 50 = 3639, a scale of about 24.88.
    const int k = 3248 + (783 * cm - 121365) / 50;
    return 28.0f * (float)k / 4096.0f;
}

int32_t CHeroPreview::EditorHeightScale(int cm) { return (int32_t)(EditorHeightFloat(cm) * 65536.0f); }

float CHeroPreview::EditorWeightFactor(int kg)
{
    if (kg <= 49)
        return 0.8f;
    if (kg <= 69)
        return 0.9f;
    if (kg <= 89)
        return 1.0f;
    if (kg <= 109)
        return 1.1f;
    if (kg <= 129)
        return 1.2f;
    return 1.3f;
}

// Only the width takes the weight factor: at 95 kg the model is 1.1 times as wide and no taller.
int32_t CHeroPreview::EditorXScale(int cm, int kg)
{
    return (int32_t)(EditorHeightFloat(cm) * EditorWeightFactor(kg) * 65536.0f);
}

int32_t CHeroPreview::PresentationHeightScale(int cm)
{
    if (cm < 160)
        return 883456;
    if (cm > 195)
        return 1096432;
    // Runs from k = 3248 at 160 cm. Heights above 195 get the fixed value that this formula
    // reaches at 196: k = 4031, or 1096432.
    const int k = 3248 + (783 * cm - 125280) / 36;
    return (int32_t)(17.0f * (float)k / 4096.0f * 65536.0f);
}

GLTmatrix CHeroPreview::ModelMatrix(Config config, int32_t xScale, int32_t scale, int rotation)
{
    const int32_t* t = config == kEditor ? kEditorT : kCardT;
    GLTmatrix m;
    m.SetIdentity();
    // Elements 12 to 14 hold the translation of a column-major matrix.
    m.m[12] = t[0];
    m.m[13] = t[1];
    m.m[14] = t[2];
    GLTmatrix s;
    s.SetIdentity();
    s.m[0] = xScale;
    s.m[5] = scale;
    s.m[10] = scale;
    m.SetProduct(m, s);
    if (config == kEditor) {
        m.RotateZ(kEditorTilt);
        m.RotateY(kEditorFacing + rotation);
        m.RotateX(0);
    } else {
        // The card has a fixed pose, so the rotation argument has no effect here.
        m.RotateY(kCardFacing);
        m.RotateX(kCardLean);
    }
    return m;
}

// One frame is 1024 units: 66 ms in the editor and 2 frames on the card both give 2048. The cast
// comes before the multiplication because a 32-bit product would overflow after about 35 minutes
// of milliseconds.
int64_t CHeroPreview::ClipTime(Config config, int clock)
{
    return config == kEditor ? (int64_t)clock * 1024 / 33 : (int64_t)clock * 1024;
}

CM3DXAnimationSet* CHeroPreview::LoadRes(CM3DDevice2* device)
{
    char name[96];
    for (int i = 0; i < kSkinTones; ++i) {
        std::snprintf(name, sizeof name, "Texture\\Texture_SkinHair%d.gtx", i + 1);
        m_pSkin[i] = LoadImage(name);
    }
    for (int i = 0; i < kBoots; ++i) {
        BootsFileName(i, name, sizeof name);
        m_pBoots[i] = LoadImage(name);
    }
    if (!m_bClipLoaded) {
        std::snprintf(name, sizeof name, "act\\%s", szActName[kWalkClip]);
        m_controller.Load(name, 1);
        // Set even when the clip is missing, so later entries neither try the load again nor
        // repeat the log line.
        m_bClipLoaded = true;
        if (!m_controller.GetAnimationSet(0))
            playerfigure::LogMissing(kWho, name);
    }
    // The controller outlives the body, so the old mapping is cleared before the new body is
    // bound.
    m_controller.ResetMappedFrame();
    m_pBody = playerfigure::LoadBody(kWho, device, &m_controller);
    if (!m_pBody) {
        m_pSet = nullptr;
        return nullptr;
    }
    m_pSet = m_controller.GetAnimationSet(0);
    return m_pSet;
}

void CHeroPreview::LoadRest(CM3DDevice2* device, int nation)
{
    m_pPixels.reset(new uint16_t[(size_t)kSide * kSide]());
    // The canvas draws straight into m_pPixels and does not own it, so the buffer has to outlive
    // it.
    m_pCanvas = std::make_unique<CMutableImage>(kSide, kSide, kPitch, 16, m_pPixels.get());
    // The texture manager is kept between entries; without the flag each entry would list the same
    // file again.
    if (!m_bTexturesListed) {
        m_textures.AddTextureToManager("pvr\\Player.pvr");
        m_textures.LoadTextureManager();
        m_bTexturesListed = true;
    }
    char name[64];
    for (int i = 0; i < kHairMeshes; ++i) {
        std::snprintf(name, sizeof name, "hair_%d.mesh", i);
        m_pHairMesh[i] = std::make_unique<CM3DXMesh>();
        // The cast picks the overload that takes a texture, since a bare nullptr would fit the
        // texture manager's as well. Without a device the result is -1, handled like a missing
        // file.
        const int loaded = !device ? -1
                           : m_config == kPresentation
                               ? m_pHairMesh[i]->Load(name, device, &m_textures, false)
                               : m_pHairMesh[i]->Load(name, device, static_cast<CM3DTexture2*>(nullptr), false);
        if (loaded < 0) {
            playerfigure::LogMissing(kWho, name);
            // An empty slot makes DrawPlayer attach no head mesh.
            m_pHairMesh[i].reset();
        }
    }
    for (int i = 0; i < kHairColours; ++i) {
        // The hair colour files are numbered from 0, the skin tones in LoadRes from 1.
        std::snprintf(name, sizeof name, "%s%d%s", "Texture_SkinHair_", i, ".gtx");
        m_pHair[i] = LoadImage(name);
    }
    m_nNation = nation;
    KitFileName(nation, name, sizeof name);
    m_pKit = LoadImage(name);
}

void CHeroPreview::BuildPlayerTexture(const Looks& looks)
{
    if (!m_pCanvas)
        return;
    char name[64];
    // The card loads its kit again only when it is absent or the nation differs.
    if (m_config == kEditor || !m_pKit || looks.nation != m_nNation) {
        // The editor's nation may have changed since the last composition.
        m_pKit.reset();
        m_nNation = looks.nation;
        KitFileName(looks.nation, name, sizeof name);
        m_pKit = LoadImage(name);
    }
    CGraphics565 g;
    g.SetImage(m_pCanvas.get());
    g.m_tint = 0xFFFFFFFFu;
    if (m_pKit)
        DrawPart(g, m_pKit.get(), m_pKit->m_width, m_pKit->m_height, 0, 0);
    if (CRgbImage* skin = m_pSkin[InRange(looks.skin, kSkinTones)].get())
        DrawPart(g, skin, skin->m_width, skin->m_height, kHeadX, kHeadY);
    if (CRgbImage* boots = m_pBoots[InRange(looks.boots, kBoots)].get())
        DrawPart(g, boots, boots->m_width, boots->m_height, kBootsX, kBootsY);
    // Hair is painted at the same position as the skin block, so it has to come after it or the
    // skin would cover it.
    if (HairLayerOfCode(looks.hairCode))
        DrawPart(g, m_pHair[InRange(looks.hairColour, kHairColours)].get(), kHairW, kHairH, kHeadX, kHeadY);
    m_pTexture.reset();
    m_pTexture = playerfigure::MakeTexture(m_pPixels.get());
    ++m_nBuilds;
}

bool CHeroPreview::CanDraw() const { return m_pBody && m_pSet && m_pTexture; }

void CHeroPreview::DrawPlayer(CGame* game, int64_t time, int32_t xScale, int32_t scale, int rotation, int hairCode)
{
    if (!g_pGL || !game || !game->GetGLRender() || !CanDraw())
        return;
    // The menu camera is set for this draw only.
    playerfigure::DrawPass pass(game, ModelMatrix(m_config, xScale, scale, rotation));
    const int period = m_pSet->GetPeriod();
    // Wraps the time into the clip: 5000 with a period of 2048 becomes 904. The test avoids a
    // division by zero.
    m_pSet->SetTime(period > 0 ? (int)(time % period) : 0);
    const int head = HeadMeshOfCode(hairCode);
    m_pAttached = head == kNoMesh ? nullptr : m_pHairMesh[head].get();
    // Attached anew at each draw, so a change of hair code shows without rebuilding the texture.
    m_pBody->SetupPatchMesh(m_pAttached, 0, MESH_PATCH_0);
    m_pBody->EnablePatchRotate(1, 0, MESH_PATCH_0);
    m_pBody->DrawSkin(m_pTexture.get(), nullptr, nullptr);
}

// The destructor calls this too, so it has to work on members that an earlier call has already
// emptied.
void CHeroPreview::FreeRes()
{
    m_pAttached = nullptr;
    // The body holds a plain pointer to the hair mesh, so it is detached before the meshes are
    // destroyed.
    if (m_pBody)
        m_pBody->SetupPatchMesh(nullptr, 0, MESH_PATCH_0);
    m_pSet = nullptr;
    m_controller.ResetMappedFrame();
    m_pBody.reset();
    m_pTexture.reset();
    m_pKit.reset();
    for (auto& p : m_pSkin)
        p.reset();
    for (auto& p : m_pHair)
        p.reset();
    for (auto& p : m_pBoots)
        p.reset();
    for (auto& p : m_pHairMesh)
        p.reset();
    // The canvas goes before the buffer it points into.
    m_pCanvas.reset();
    m_pPixels.reset();
    m_nNation = -1;
}
