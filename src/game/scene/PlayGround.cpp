// The stadium object: feature predicates, set-up, the draw steps of the
// structure, the advertising boards and the goal cages, and the release.
#include "src/game/scene/PlayGround.h"

#include <cstdio>
#include <cstring>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/Game.h"
#include "src/game/scene/Fireworks.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"


using namespace m3dgl;

// ---------------------------------------------------------------------------
// Feature predicates

namespace {

bool InStadiumRange(int n) { return n >= 0 && n < CPlayGround::kStadiumCount; }

// Reads a tuning variable. The fallback answers only for an index outside the variable table; a
// valid index gives the current value once VarsManager is initialised and the table's default
// before that, so a caller's fallback need not match what it gets.
int VarOr(int index, int fallback)
{
    if (index < 0 || index >= kNbVars)
        return fallback;
    return VarsManager::isInited() ? VarsManager::getVar(index) : gVarDefs[index].def;
}

// Half a turn apart, the two cages stand on the goal lines (scene units).
const float kCageX = 2.066162109375f;
const float kCageScale = 1.098f;

}  // namespace

bool gStadiumIsNew(int n) { return (n >= 0 && n <= 7) || (n >= 9 && n <= 11) || (n >= 13 && n <= 16); }
bool gStadiumHasMesh_C(int) { return true; }
bool gStadiumHasMesh_D(int n) { return n != 3 && n != 4 && n != 14; }
bool gStadiumHasMesh_E(int n) { return n != 5 && n != 9 && n != 13 && n != 14; }
bool gStadiumHasMesh_F(int) { return true; }
bool gStadiumHasMesh_G(int n) { return VarOr(CPlayGround::kVarPerfAdverts, 1) != 0 && n != 16; }
bool gStadiumHasMesh_O(int n)
{
    return n == 0 || n == 1 || n == 2 || n == 5 || n == 6 || n == 9 || n == 10 || n == 13 || n == 14 || n == 15;
}
bool gStadiumHasMesh_P(int n) { return n == 3 || n == 10; }
bool gStadiumHasBigScreens(int) { return false; }
bool gStadiumHasAudience(int n) { return (n >= 0 && n <= 7) || (n >= 9 && n <= 11) || (n >= 13 && n <= 15); }
bool gStadiumHasHighestAudience(int n)
{
    return n == 0 || (n >= 2 && n <= 7) || (n >= 9 && n <= 11) || n == 13 || n == 14;
}

// The letters follow from two facts: whether the stadium has the highest tier, which adds N, and
// whether it has M, which 7 and 11 lack. Stadium 0 gives JKLMN, stadium 1 JKLM and stadium 7 JKLN;
// stadium 9 is a case of its own with JN.
const char* gStadiumAudienceTiers(int n)
{
    if (!gStadiumHasAudience(n))
        return "";
    if (n == 9)
        return "JN";
    const bool top = gStadiumHasHighestAudience(n);
    if (n == 7 || n == 11)
        return top ? "JKLN" : "JKL";
    return top ? "JKLMN" : "JKLM";
}

// ---------------------------------------------------------------------------
// File source

void IPlayGroundFiles::LoadMesh(CM3DXMesh& mesh, const char* name, CM3DDevice2* device, CM3DTextureManager* textures,
                                bool flag)
{
    mesh.Load(name, device, textures, flag);
}

void IPlayGroundFiles::LoadMesh(CM3DXMesh& mesh, const char* name, CM3DDevice2* device, CM3DTexture2* texture)
{
    mesh.Load(name, device, texture, false);
}

std::unique_ptr<CM3DTexture2> IPlayGroundFiles::LoadTexture(const char* name, int minFilter, int magFilter,
                                                            int mipmapMethod)
{
    return std::unique_ptr<CM3DTexture2>(
        new CM3DTexture2(name, false, minFilter, magFilter, (MIPMAP_METHOD)mipmapMethod, false));
}

IPlayGroundFiles& IPlayGroundFiles::Default()
{
    static IPlayGroundFiles files;
    return files;
}

// ---------------------------------------------------------------------------
// Object

CPlayGround::CPlayGround()
    : m_nBoardTimer(0), m_weather(WEATHER_FINE), m_dayNight(DAYNIGHT_DAY), m_nStadium(0), m_nSetupStadium(-1),
      m_nSetupWeather(0), m_pStadium16Texture(nullptr), m_lmCountA(0), m_lmCountD(0), m_lmCountE(0),
      m_lmCountC(0), m_lmCountB(0), m_nSkyAngle(0), m_bTilingSaved(false), m_maxU(-0.0000152587890625f),
      m_minU(15.2587890625f), m_maxV(-0.0000152587890625f), m_minV(15.2587890625f), m_pTextureManager(nullptr),
      m_pCamera(nullptr), m_pDevice(nullptr), m_pGame(nullptr), m_pFiles(nullptr)
{
}

CPlayGround::~CPlayGround()
{
    ReleaseAudience();
    // g_pPGTexture does not own its texture, which is about to be deleted with m_pGrassTexture. It
    // is cleared only when it points at this stadium's tile, so a texture set by someone else
    // stays current.
    if (g_pPGTexture && g_pPGTexture == m_pGrassTexture.get())
        g_pPGTexture = nullptr;
    // Owned textures, coordinate arrays, meshes and lists go with their holders.
}

int CPlayGround::Var(int index, int fallback) { return VarOr(index, fallback); }

int CPlayGround::FilterGL(int setting)
{
    static const int kFilters[6] = {0x2600, 0x2601, 0x2700, 0x2701, 0x2702, 0x2703};
    return (setting >= 0 && setting < 6) ? kFilters[setting] : 0x2601;
}

int CPlayGround::UsableMinFilter(const CM3DTexture2* t, int minFilter)
{
    if (!t || t->GetUploadedLevelCount() >= 2)
        return minFilter;
    switch (minFilter) {
    case 0x2700:  // GL_NEAREST_MIPMAP_NEAREST
    case 0x2702:  // GL_NEAREST_MIPMAP_LINEAR
        return 0x2600;
    case 0x2701:  // GL_LINEAR_MIPMAP_NEAREST
    case 0x2703:  // GL_LINEAR_MIPMAP_LINEAR
        return 0x2601;
    default:
        return minFilter;
    }
}

int CPlayGround::FrameTime() const { return m_pGame ? m_pGame->GetTickTimeOffset(false) : 0; }

void CPlayGround::LoadMeshFile(CM3DXMesh& mesh, const char* name)
{
    Files().LoadMesh(mesh, name, m_pDevice, m_pTextureManager, false);
}

// Builds a name such as stadium\stadium_05_A.mesh, loads the mesh, then fetches its light-map
// coordinates under the same name. The mesh comes first because the coordinate loader is handed
// it. DrawLightMapped later checks uvCount against the vertex count.
void CPlayGround::LoadLightMappedPart(CM3DXMesh& mesh, const char* folder, char letter,
                                      std::unique_ptr<M3DXVector2f[]>& uvs, int& uvCount)
{
    char name[64];
    std::snprintf(name, sizeof name, "%sstadium_%02d_%c.mesh", folder, m_nStadium, letter);
    LoadMeshFile(mesh, name);
    loadLightmapUVs(name, m_pTextureManager, uvs, uvCount, &mesh, false);
}

CM3DXMesh* CPlayGround::GetPartMesh(char letter)
{
    switch (letter) {
    case 'A': return &m_meshA;
    case 'B': return &m_meshB;
    case 'C': return &m_meshC;
    case 'D': return &m_meshD;
    case 'E': return &m_meshE;
    case 'F': return &m_meshF;
    case 'G': return &m_meshG;
    case 'H': return &m_meshH;
    case 'I': return &m_meshI;
    case 'O': return &m_meshO;
    case 'P': return &m_meshP;
    case 'S': return &m_skyBox;
    case 'L': return &m_linesMesh;
    case 'Z': return &m_cageMesh;
    default: return nullptr;
    }
}

const M3DXVector2f* CPlayGround::GetLightMapUVs(char letter) const
{
    switch (letter) {
    case 'A': return m_lmA.get();
    case 'B': return m_lmB.get();
    case 'C': return m_lmC.get();
    case 'D': return m_lmD.get();
    case 'E': return m_lmE.get();
    default: return nullptr;
    }
}

void CPlayGround::Initialize(CM3DDevice2* device, CKXCamera* camera, CM3DTextureManager* textures, int stadium,
                             WEATHERPARTIAL_TYPE weather, DAYNIGHT_TYPE dayNight)
{
    // 1. Links and the numbers. The set-up stadium is checked once here: a
    // number outside 0-16 counts as old and reaches no per-stadium table.
    m_pCamera = camera;
    m_pDevice = device;
    m_pTextureManager = textures;
    m_nStadium = stadium;
    m_pGame = device ? device->GetGame() : nullptr;
    m_nSetupStadium = InStadiumRange(stadium) ? stadium : -1;
    m_nSetupWeather = weather;
    m_weather = weather == 3 ? WEATHER_SNOW : weather;
    m_dayNight = dayNight > 1 ? DAYNIGHT_NIGHT : dayNight;
    m_bTilingSaved = false;
    m_savedUVs.clear();

    // 2. The grass tile.
    LoadGrassTile();

    const int s = m_nSetupStadium;
    char name[64];
    if (gStadiumIsNew(s)) {
        // 3. The parts of a new stadium.
        const bool mea = s == 3 || s == 4;
        const char* folder = mea ? "mea\\" : "stadium\\";
        LoadLightMappedPart(m_meshA, folder, 'A', m_lmA, m_lmCountA);
        LoadLightMappedPart(m_meshB, folder, 'B', m_lmB, m_lmCountB);
        // Tiling works on part B's pitch coordinates, so it has to follow the load of that mesh.
        SetupTiling();
        if (gStadiumHasMesh_C(m_nStadium)) {
            LoadLightMappedPart(m_meshC, folder, 'C', m_lmC, m_lmCountC);
            // Stadium 16 is left out and its part C keeps the texture the mesh load gave it. The
            // subset checks cover a mesh that has no subsets, since entry 0 is written next.
            if (!(!mea && s == 16) && m_meshC.m_pSubsets && m_meshC.m_nSubsetCount > 0) {
                // The first subset takes the stadium's own part-C texture; the
                // name is bounded by the subset's name buffer.
                M3DXMeshSubset& sub = m_meshC.m_pSubsets[0];
                if (s == 3)
                    std::snprintf(sub.szTextureName, sizeof sub.szTextureName, "Stadium_03c.%s", "pvr");
                else if (s == 4)
                    std::snprintf(sub.szTextureName, sizeof sub.szTextureName, "Stadium_04c.%s", "pvr");
                else
                    std::snprintf(sub.szTextureName, sizeof sub.szTextureName, "Stadium_%02dC_noe.%s", s, "pvr");
                // Name and pointer have to agree, so the pointer is looked up again for the new
                // name, Stadium_05C_noe.pvr for stadium 5. Without a texture manager it becomes
                // null.
                sub.pTexture = m_pTextureManager ? m_pTextureManager->GetTextureFromName(sub.szTextureName) : nullptr;
            }
        }
        if (gStadiumHasMesh_D(m_nStadium))
            LoadLightMappedPart(m_meshD, folder, 'D', m_lmD, m_lmCountD);
        if (gStadiumHasMesh_E(m_nStadium))
            LoadLightMappedPart(m_meshE, folder, 'E', m_lmE, m_lmCountE);
        struct Plain {
            bool wanted;
            char letter;
            CM3DXMesh* mesh;
        };
        // These parts load without light-map coordinates. Part G also depends on kVarPerfAdverts
        // at this moment: with 0 the board mesh is skipped here, and switching the variable on
        // later does not load it.
        const Plain plain[] = {
            {gStadiumHasMesh_F(m_nStadium), 'F', &m_meshF},     {gStadiumHasMesh_G(m_nStadium), 'G', &m_meshG},
            {gStadiumHasBigScreens(m_nStadium), 'H', &m_meshH}, {gStadiumHasBigScreens(m_nStadium), 'I', &m_meshI},
            {gStadiumHasMesh_O(m_nStadium), 'O', &m_meshO},     {gStadiumHasMesh_P(m_nStadium), 'P', &m_meshP},
        };
        for (const Plain& p : plain) {
            if (!p.wanted)
                continue;
            std::snprintf(name, sizeof name, "%sstadium_%02d_%c.mesh", folder, m_nStadium, p.letter);
            LoadMeshFile(*p.mesh, name);
        }
        // 3.5 The crowd tiers.
        if (gStadiumHasAudience(m_nStadium))
            LoadAudienceTiers(folder);
        // 3.6 The light map.
        const char* kind = m_dayNight == DAYNIGHT_NIGHT ? "Night" : m_weather != WEATHER_FINE ? "Cloud" : "Day";
        // Night wins over the weather, and rain and snow share the Cloud map. Stadium 3 at night
        // gives mea\Stadium_03_LM_Night.pvr; stadium 5 by day in snow gives
        // pvr\Stadium_05_LM_Cloud.pvr.
        std::snprintf(name, sizeof name, "%sStadium_%02d_LM_%s.%s", mea ? "mea\\" : "pvr\\", m_nStadium, kind, "pvr");
        m_pLightMap = Files().LoadTexture(name, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, MIPMAP_GL);
    } else {
        // 4. The single mesh of an old stadium.
        if (m_dayNight != DAYNIGHT_DAY)
            std::snprintf(name, sizeof name, "stadium\\Stadium_%02d_Night.mesh", m_nStadium);
        else if (m_weather != WEATHER_FINE)
            std::snprintf(name, sizeof name, "stadium\\Stadium_%02d_Dark.mesh", m_nStadium);
        else
            std::snprintf(name, sizeof name, "stadium\\Stadium_%02d.mesh", m_nStadium);
        LoadMeshFile(m_meshA, name);
    }
    // 5. Goal cages.
    if (!gStadiumIsNew(m_nStadium))
        LoadMeshFile(m_cageMesh, "stadium\\Cage.mesh");
    // 6. Sky.
    LoadSky();
    // 7. Boards.
    const char* board = m_nStadium == 3 ? "mea\\Stadium_03G.pvr"
                        : m_nStadium == 4 ? "mea\\Stadium_04G.pvr"
                                          : "pvr\\Adv01_noe.pvr";
    m_pBoardTexture = Files().LoadTexture(board, GL_LINEAR, GL_LINEAR, MIPMAP_NONE);
    // 8. Markings.
    BuildPlayGroundLine();
    // 9. Weather particles.
    m_pWeatherCaster = device ? CWeatherCaster::Create(device, camera, m_weather) : nullptr;
    m_nBoardTimer = 0;
    // 10. Giant screen.
    if (Var(kVarGiantScreen, 1) != 0)
        LoadGiantScreen();
}

bool CPlayGround::camIsAboveRoof() const { return m_pCamera && m_pCamera->m_vEye.y > kAboveRoofHeight; }

void CPlayGround::DrawLightMapped(CM3DXMesh& mesh, const M3DXVector2f* uvs, int uvCount, CM3DTexture2* base,
                                  int baseMag, int baseMin, int lmMag, int lmMin)
{
    // Coordinates that do not cover every vertex of the part are not used:
    // the part then draws without its light map.
    const bool lm = uvs && m_pLightMap && uvCount >= mesh.m_nVertexCount && mesh.m_nVertexCount > 0;
    // The minification filter has to suit the texture that will be sampled: the override when
    // given, else the first subset's own. The filter chosen from that one texture is used for the
    // whole mesh.
    const CM3DTexture2* shown = base ? base : (mesh.m_pSubsets && mesh.m_nSubsetCount > 0) ? mesh.m_pSubsets[0].pTexture
                                                                                            : nullptr;
    mesh.DrawDisplayListWithLightMap(lm ? m_pLightMap.get() : nullptr, lm ? (void*)uvs : nullptr, base, baseMag,
                                     UsableMinFilter(shown, baseMin), lmMag,
                                     UsableMinFilter(m_pLightMap.get(), lmMin));
}

// Paints the scene from back to front, because the depth test is off at the start: sky, ground,
// markings, then structure. For a new stadium the sky may instead be held back through
// m_bSkyPending and drawn by DrawStadium once the solid parts are in the depth buffer.
void CPlayGround::DrawPlayGround(bool)
{
    if (!m_pDevice)
        return;
    OpenGLES::OpenGLESContext* ctx = g_pGL;
    // 1. Render state.
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 2);
    gl().Disable(BLEND);
    gl().Disable(LIGHTING);
    m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 0);
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    // 2. Fog of stadium 16.
    if (m_nStadium == 16 && ctx)
        SetupFog();
    const bool fast = Var(kVarFastMode, 0) != 0;
    // 3. Sky, first unless it waits for the solid structure of a new
    // stadium (stadium 16 blends parts of its structure over the sky, and
    // so keeps the sky first).
    m_bSkyPending = !fast && m_bSkyBehindStructure && ctx && gStadiumIsNew(m_nSetupStadium) &&
                    m_nSetupStadium != 16 && Var(kVarPerfStadium, 1) != 0;
    // The sky may wait only if DrawStadium will reach DrawSkyBoxBehind. Fast mode skips the
    // structure and kVarPerfStadium at 0 makes DrawStadium return early, so neither sets
    // m_bSkyPending; fast mode then shows no sky at all, while the other case draws it here.
    if (!fast && !m_bSkyPending)
        DrawSkyBox();
    // 4. Ground. While the sky waits, the ground leaves a depth just short
    // of the far end, so that the sky is not drawn over it.
    if (gStadiumIsNew(m_nSetupStadium)) {
        if (m_bSkyPending) {
            const DepthState saved = SaveDepthState();
            // GL writes no depth while the depth test is disabled, so the test is switched on with
            // GL_ALWAYS, which lets every pixel through. The collapsed range gives each ground
            // pixel the same depth, 1 - 1/16384, about 0.99994: less than the far end at 1, so a
            // sky tested there fails over the grass.
            m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 1);
            ctx->glDepthFunc(GL_ALWAYS);
            ctx->glDepthMask(1);
            ctx->glDepthRangef(kGroundMarkDepth, kGroundMarkDepth);
            DrawGroundWithLightMap();
            // Function, mask and range go back here; the test itself is not part of DepthState and
            // is switched off separately.
            RestoreDepthState(saved);
            m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 0);
        } else {
            DrawGroundWithLightMap();
        }
    }
    // 5. Markings.
    DrawPGLines();
    gl().Disable(LIGHTING);
    // 6. Structure.
    if (!fast) {
        if (gStadiumIsNew(m_nSetupStadium))
            DrawStadium();
        else
            DrawStadiumOld();
    }
}

CPlayGround::DepthState CPlayGround::SaveDepthState()
{
    DepthState saved{GL_LESS, 1, {0.0f, 1.0f}};
    if (OpenGLES::OpenGLESContext* ctx = g_pGL) {
        ctx->glGetIntegerv(GL_DEPTH_FUNC, &saved.func);
        ctx->glGetIntegerv(GL_DEPTH_WRITEMASK, &saved.mask);
        ctx->glGetFloatv(GL_DEPTH_RANGE, saved.range);
    }
    return saved;
}

void CPlayGround::RestoreDepthState(const DepthState& saved)
{
    if (OpenGLES::OpenGLESContext* ctx = g_pGL) {
        ctx->glDepthRangef(saved.range[0], saved.range[1]);
        ctx->glDepthMask(saved.mask ? 1 : 0);
        ctx->glDepthFunc((unsigned)saved.func);
    }
}

// Solid parts come first, then a waiting sky, then whatever blends over both. Stadium 16 takes its
// own path and returns early; the others go on to roof, glow and spots, which are skipped without
// a camera.
void CPlayGround::DrawStadium()
{
    const int s = m_nSetupStadium;
    const bool above = camIsAboveRoof();
    OpenGLES::OpenGLESContext* ctx = g_pGL;
    if (Var(kVarPerfStadium, 1) == 0)
        return;
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 2);
    if (gStadiumHasAudience(s))
        DrawAudience();
    // Part A with the tuned filters.
    if (ctx)
        ctx->glDepthFunc(GL_LESS);
    DrawLightMapped(m_meshA, m_lmA.get(), m_lmCountA, nullptr,
                    CPlayGround::FilterGL(Var(kVarStadiumFilterNear, 1)),
                    CPlayGround::FilterGL(Var(kVarStadiumFilterFar, 5)),
                    CPlayGround::FilterGL(Var(kVarLmFilterNear, 1)),
                    CPlayGround::FilterGL(Var(kVarLmFilterFar, 1)));
    // Part A was drawn with GL_LESS, so pixels already there at the same depth were kept. From
    // here GL_LEQUAL lets a later part cover an earlier one at equal depth.
    if (ctx)
        ctx->glDepthFunc(GL_LEQUAL);
    // Every later light-mapped part uses fixed filters.
    const int mag = GL_LINEAR, min = GL_LINEAR_MIPMAP_LINEAR;
    if (gStadiumHasMesh_G(s))
        DrawLightMapped(m_meshC, m_lmC.get(), m_lmCountC, nullptr, mag, min, mag, min);
    if (m_pCamera && m_pCamera->needToDrawBigScreens() && gStadiumHasBigScreens(s)) {
        m_meshH.DrawDisplayList(0);
        m_meshI.DrawDisplayList(0);
    }
    // The solid structure is drawn: the sky fills what is left, before the
    // blended roofs, glows and spots go over it.
    if (m_bSkyPending)
        DrawSkyBoxBehind();
    // Parts E and D take the substitute texture when one is set, otherwise their own. Part C was
    // passed over above, because gStadiumHasMesh_G is false for 16, and is drawn at the end of
    // this branch without its light map.
    if (s == 16) {
        gl().Enable(BLEND);
        DrawLightMapped(m_meshE, m_lmE.get(), m_lmCountE, m_pStadium16Texture, mag, min, mag, min);
        DrawLightMapped(m_meshD, m_lmD.get(), m_lmCountD, m_pStadium16Texture, mag, min, mag, min);
        // With the depth test off, part F covers whatever is on screen, and the alpha test drops
        // its pixels with an alpha of 0.5 or less. The depth test has to be back on before part C.
        m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 0);
        if (ctx) {
            ctx->glEnable(GL_ALPHA_TEST);
            ctx->glAlphaFunc(GL_GREATER, 0.5f);
        }
        m_meshF.DrawDisplayList(0);
        if (ctx)
            ctx->glDisable(GL_ALPHA_TEST);
        m_pDevice->SetRenderState(M3DRS_DEPTHTEST, 1);
        m_meshC.DrawDisplayList(0);
        gl().Disable(BLEND);
        m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
        return;
    }
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
    bool blending = false;
    if (m_pCamera && m_pCamera->needToDrawRoof()) {
        gl().Enable(BLEND);
        blending = true;
        const bool glow = m_dayNight == DAYNIGHT_NIGHT || m_weather == WEATHER_RAIN || m_weather == WEATHER_SNOW;
        // Adds the glow to the picture. Depth writes are off meanwhile: otherwise the glow's
        // pixels would hide roof parts that are drawn later and lie behind it. Mask and blend
        // function are put back at once because the roof needs ordinary alpha blending.
        auto drawGlow = [&]() {
            if (!glow)
                return;
            gl().BlendFunc(SRC_ALPHA, GL_ONE);
            if (ctx)
                ctx->glDepthMask(0);
            m_meshF.DrawDisplayList(0);
            if (ctx)
                ctx->glDepthMask(1);
            gl().BlendFunc(SRC_ALPHA, ONE_MINUS_SRC_ALPHA);
        };
        auto drawRoof = [&]() {
            if (gStadiumHasMesh_D(s))
                DrawLightMapped(m_meshD, m_lmD.get(), m_lmCountD, nullptr, mag, min, mag, min);
            if (gStadiumHasMesh_E(s))
                DrawLightMapped(m_meshE, m_lmE.get(), m_lmCountE, nullptr, mag, min, mag, min);
        };
        // Order matters for blended layers: seen from above, the roof has to blend over the glow
        // beneath it; seen from below, the glow is added on top of the roof already drawn.
        if (above) {
            drawGlow();
            drawRoof();
        } else {
            drawRoof();
            drawGlow();
        }
    }
    if ((gStadiumHasMesh_O(s) || gStadiumHasMesh_P(s)) && m_pCamera && m_pCamera->needToDrawSpots()) {
        if (!blending)
            gl().Enable(BLEND);
        blending = true;
        gl().BlendFunc(SRC_ALPHA, GL_ONE);
        // Fog would mix its colour into each fragment, and the additive blend would then brighten
        // the picture even where the spot is black. It is switched back on only if it was on
        // before.
        const bool fog = ctx && ctx->glIsEnabled(GL_FOG);
        if (fog)
            ctx->glDisable(GL_FOG);
        if (gStadiumHasMesh_O(s))
            m_meshO.DrawDisplayList(0);
        if (gStadiumHasMesh_P(s))
            m_meshP.DrawDisplayList(0);
        if (fog)
            ctx->glEnable(GL_FOG);
    }
    if (blending) {
        gl().Disable(BLEND);
        gl().BlendFunc(SRC_ALPHA, ONE_MINUS_SRC_ALPHA);
    }
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
}

void CPlayGround::DrawStadiumOld()
{
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
    m_pDevice->PushAndRotateY(0.5f);
    m_meshA.DrawDisplayList(0);
    m_pDevice->PopMatrix(1);
}

// Alternates a hold with a stepped slide. The timer counts to 3,000 ms, then changeTime counts to
// 750 and the timer returns to 0; with 50 ms frames that is 60 calls of hold and 15 of slide.
// Offsets move in sixteenths: a slide with cur 0 ends at 9/16, and one with cur 1 runs from there
// to 1. At 350 ms with cur 0, 350/750 * 9 is 4.2, cut to 4, so the offset is 0.25.
float CPlayGround::AdvanceBoards(int& boardTimer, BoardSlide& slide, int frameMs)
{
    if (boardTimer == 0)
        slide.changeTime = 0;
    if (boardTimer < kBoardHoldMs) {
        boardTimer += frameMs;
    } else {
        slide.changeTime += frameMs;
        // A long frame may overshoot, so the time is clamped to 750, which keeps the fraction at 1
        // at most and the offset on the exact end position. Time beyond that is dropped, not
        // carried into the hold.
        if (slide.changeTime > kBoardSlideMs - 1) {
            slide.changeTime = kBoardSlideMs;
            boardTimer = 0;
        }
        const float f = (float)slide.changeTime / (float)kBoardSlideMs;
        const int steps = slide.cur == 1 ? (int)(f * 7.0f) + 9 : (int)(f * 9.0f);
        slide.offY = (float)steps * 0.0625f;
        // cur flips only after the offset is worked out, so the last step still belongs to this
        // slide. offY then keeps that value through the hold.
        if (slide.changeTime == kBoardSlideMs)
            slide.cur ^= 1;
    }
    return slide.offY;
}

void CPlayGround::DrawAdverts()
{
    const float offY = AdvanceBoards(m_nBoardTimer, m_boardSlide, FrameTime());
    if (!m_pBoardTexture)
        return;
    gl().Enable(TEXTURE_2D);
    gl().BindTexture(TEXTURE_2D, m_pBoardTexture->GetGLName());
    const bool high = m_pCamera && m_pCamera->m_vEye.y > kAboveRoofHeight;
    // From high up the boards are small on screen, so a mipmap filter is asked for;
    // UsableMinFilter turns it into GL_LINEAR if the texture has only one level.
    gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER,
                       UsableMinFilter(m_pBoardTexture.get(), high ? (int)GL_LINEAR_MIPMAP_NEAREST : (int)GL_LINEAR));
    // The slide moves the texture, not the mesh, through the texture matrix. The mode is selected
    // again before the pop in case the mesh draw changed it; a pop on another stack would discard
    // the wrong matrix.
    gl().MatrixMode(TEXTURE);
    gl().PushMatrix();
    gl().Translatef(0.0f, offY, 0.0f);
    m_meshG.Draw(m_pBoardTexture.get(), nullptr, 0);
    gl().MatrixMode(TEXTURE);
    gl().PopMatrix();
    gl().MatrixMode(MODELVIEW);
}

void CPlayGround::DrawCages()
{
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 0);
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    const M3DXVector3f scale(kCageScale, kCageScale, kCageScale);
    for (int side = 0; side < 2; ++side) {
        // 2.066162109375 scene units times 4,096 is 8,463 render units, 15 beyond the goal line at
        // 8,448. One mesh serves both ends: side 0 at -x is given the half turn.
        const M3DXVector3f at(side == 0 ? -kCageX : kCageX, 0.0f, 0.0f);
        m_pDevice->PushAndTranslate(&at);
        m_pDevice->PushAndRotateY(side == 0 ? 0.5f : 0.0f);
        m_pDevice->PushAndScale(&scale);
        m_cageMesh.DrawDisplayList(0);
        // Undoes the translation, rotation and scale pushed for this cage; popping fewer would
        // carry them over to the second cage.
        m_pDevice->PopMatrix(3);
    }
    m_pDevice->SetRenderState(M3DRS_CULLMODE, 2);
}

// New stadiums show boards and old ones cages. Fast mode drops only the boards, and since
// DrawAdverts is then not called, their timer stands still as well.
void CPlayGround::DrawPlayGround_Step3(bool)
{
    if (!m_pDevice)
        return;
    if (gStadiumIsNew(m_nSetupStadium) && Var(kVarFastMode, 0) == 0)
        DrawAdverts();
    if (!gStadiumIsNew(m_nSetupStadium))
        DrawCages();
    DrawGiantScreen();
}

void CPlayGround::DrawPlayGround_Step2()
{
    if (m_pWeatherCaster)
        m_pWeatherCaster->DrawWeatherPartial();
    // The teams' entrance, up to the camera's entrance step 15.
    if (m_pCamera && CFireworksManager::IsShowing(m_pCamera->MatchState(), m_pCamera))
        CFireworksManager::Draw();
}
