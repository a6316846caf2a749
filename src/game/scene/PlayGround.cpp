#include "src/game/scene/PlayGround.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DTextureManager.h"
#include "src/system/VarsManager.h"

const float CPlayGround::kPitchHalfLength = 33.0f;
const float CPlayGround::kPitchHalfWidth = 21.25f;
const float CPlayGround::kGrassHalfLength = 40.0f;
const float CPlayGround::kGrassHalfWidth = 28.0f;
const float CPlayGround::kStandHeight = 12.0f;
const float CPlayGround::kStandDepth = 14.0f;

namespace {

struct VertexXYZ {
    float x, y, z;
};
struct VertexXYZT {
    float x, y, z, u, v;
};

// Half the width of a painted line (12 cm) and the metre in GL units.
const float kLineHalf = 0.0375f;
const float kMetre = 2560.0f / 4096.0f;
// Stripes over the pitch length at the default tiling ratio, and the limit.
const int kBaseStripes = 12;
const int kMaxStripes = 64;
// Stand panels: one texture width each.
const int kSidePanels = 10;
const int kEndPanels = 7;

void AddQuad(std::vector<VertexXYZ>& v, float x0, float z0, float x1, float z1)
{
    v.push_back({x0, 0.0f, z0});
    v.push_back({x1, 0.0f, z0});
    v.push_back({x1, 0.0f, z1});
    v.push_back({x0, 0.0f, z1});
}

// A painted line from (x0, z0) to (x1, z1) as a thin quad on the ground.
void AddLine(std::vector<VertexXYZ>& v, float x0, float z0, float x1, float z1)
{
    const float dx = x1 - x0, dz = z1 - z0;
    const float len = std::sqrt(dx * dx + dz * dz);
    if (len <= 0.0f)
        return;
    const float nx = -dz / len * kLineHalf, nz = dx / len * kLineHalf;
    v.push_back({x0 + nx, 0.0f, z0 + nz});
    v.push_back({x1 + nx, 0.0f, z1 + nz});
    v.push_back({x1 - nx, 0.0f, z1 - nz});
    v.push_back({x0 - nx, 0.0f, z0 - nz});
}

void Build(CM3DDevice2* device, CM3DXDisplayList* list, unsigned long format, const void* data, int quads)
{
    list->Clear();
    if (quads > 0)
        device->BuildPrimitive(list, M3DPT_QUADLIST, 0, quads, format, const_cast<void*>(data));
}

}  // namespace

CPlayGround::CPlayGround()
    : m_pDevice(nullptr), m_pCamera(nullptr), m_pTextureManager(nullptr), m_nStadium(0), m_weather(WEATHER_FINE),
      m_dayNight(DAYNIGHT_DAY), m_nStripes(kBaseStripes), m_pStandTexture{nullptr, nullptr}
{
}

CPlayGround::~CPlayGround() { Release(); }

void CPlayGround::Release()
{
    m_grass.Clear();
    m_lightGrass.Clear();
    m_markings.Clear();
    m_stands[0].Clear();
    m_stands[1].Clear();
    m_pStandTexture[0] = m_pStandTexture[1] = nullptr;
}

void CPlayGround::Initialize(CM3DDevice2* device, CKXCamera* camera, CM3DTextureManager* textures, int stadium,
                             WEATHERPARTIAL_TYPE weather, DAYNIGHT_TYPE dayNight)
{
    Release();
    m_pDevice = device;
    m_pCamera = camera;
    m_pTextureManager = textures;
    m_nStadium = stadium;
    m_weather = (int)weather >= 2 ? WEATHER_SNOW : (int)weather < 0 ? WEATHER_FINE : weather;
    m_dayNight = (int)dayNight >= 1 ? DAYNIGHT_NIGHT : DAYNIGHT_DAY;
    if (textures) {
        char name[64];
        std::snprintf(name, sizeof name, "Stadium_%02dA.gtx", stadium);
        m_pStandTexture[0] = textures->GetTextureFromName(name);
        std::snprintf(name, sizeof name, "Stadium_%02dB.gtx", stadium);
        m_pStandTexture[1] = textures->GetTextureFromName(name);
    }
    if (!m_pDevice)
        return;
    BuildGrass();
    SetupTiling();
    BuildMarkings();
    BuildStands();
}

void CPlayGround::BuildGrass()
{
    std::vector<VertexXYZ> v;
    AddQuad(v, -kGrassHalfLength, -kGrassHalfWidth, kGrassHalfLength, kGrassHalfWidth);
    Build(m_pDevice, &m_grass, M3DFVF_XYZ, v.data(), 1);
}

void CPlayGround::SetupTiling()
{
    int ratio = kDefaultTilingRatio;
    if (VarsManager::isInited())
        ratio = VarsManager::getVar(kVarTilingRatio);
    long long n = (long long)kBaseStripes * ratio / kDefaultTilingRatio;
    m_nStripes = n < 1 ? 1 : n > kMaxStripes ? kMaxStripes : (int)n;
    if (!m_pDevice)
        return;
    // Every second stripe is drawn light over the dark ground.
    std::vector<VertexXYZ> v;
    const float w = 2.0f * kPitchHalfLength / (float)m_nStripes;
    int quads = 0;
    for (int i = 0; i < m_nStripes; i += 2) {
        const float x0 = -kPitchHalfLength + w * (float)i;
        AddQuad(v, x0, -kPitchHalfWidth, x0 + w, kPitchHalfWidth);
        ++quads;
    }
    Build(m_pDevice, &m_lightGrass, M3DFVF_XYZ, v.data(), quads);
}

void CPlayGround::BuildMarkings()
{
    const float L = kPitchHalfLength, W = kPitchHalfWidth;
    std::vector<VertexXYZ> v;
    // Touchlines, goal lines, halfway line.
    AddLine(v, -L, -W, L, -W);
    AddLine(v, -L, W, L, W);
    AddLine(v, -L, -W, -L, W);
    AddLine(v, L, -W, L, W);
    AddLine(v, 0.0f, -W, 0.0f, W);
    // Centre circle (9.15 m) in 32 pieces.
    const float r = 9.15f * kMetre;
    const int kPieces = 32;
    for (int i = 0; i < kPieces; ++i) {
        const float a0 = 6.2831853f * (float)i / kPieces, a1 = 6.2831853f * (float)(i + 1) / kPieces;
        AddLine(v, r * std::cos(a0), r * std::sin(a0), r * std::cos(a1), r * std::sin(a1));
    }
    // Penalty areas (16.5 m deep, 40.32 m wide) and goal areas (5.5 m, 18.32 m).
    const float boxes[2][2] = {{16.5f * kMetre, 20.16f * kMetre}, {5.5f * kMetre, 9.16f * kMetre}};
    for (int side = -1; side <= 1; side += 2) {
        const float gx = L * (float)side;
        for (const auto& b : boxes) {
            const float fx = gx - b[0] * (float)side;
            AddLine(v, fx, -b[1], fx, b[1]);
            AddLine(v, gx, -b[1], fx, -b[1]);
            AddLine(v, gx, b[1], fx, b[1]);
        }
    }
    Build(m_pDevice, &m_markings, M3DFVF_XYZ, v.data(), (int)(v.size() / 4));
}

void CPlayGround::BuildStands()
{
    const float L = kGrassHalfLength, W = kGrassHalfWidth, H = kStandHeight, D = kStandDepth;
    // Long sides: rising from the grass edge away from the pitch.
    std::vector<VertexXYZT> sides;
    for (int s = -1; s <= 1; s += 2) {
        const float z0 = W * (float)s, z1 = (W + D) * (float)s;
        const float step = 2.0f * L / kSidePanels;
        for (int i = 0; i < kSidePanels; ++i) {
            const float x0 = -L + step * (float)i, x1 = x0 + step;
            sides.push_back({x0, 0.0f, z0, 0.0f, 1.0f});
            sides.push_back({x1, 0.0f, z0, 1.0f, 1.0f});
            sides.push_back({x1, H, z1, 1.0f, 0.0f});
            sides.push_back({x0, H, z1, 0.0f, 0.0f});
        }
    }
    Build(m_pDevice, &m_stands[0], M3DFVF_XYZT, sides.data(), (int)(sides.size() / 4));
    // Ends behind the goals.
    std::vector<VertexXYZT> ends;
    for (int s = -1; s <= 1; s += 2) {
        const float x0 = L * (float)s, x1 = (L + D) * (float)s;
        const float step = 2.0f * W / kEndPanels;
        for (int i = 0; i < kEndPanels; ++i) {
            const float z0 = -W + step * (float)i, z1 = z0 + step;
            ends.push_back({x0, 0.0f, z0, 0.0f, 1.0f});
            ends.push_back({x0, 0.0f, z1, 1.0f, 1.0f});
            ends.push_back({x1, H, z1, 1.0f, 0.0f});
            ends.push_back({x1, H, z0, 0.0f, 0.0f});
        }
    }
    Build(m_pDevice, &m_stands[1], M3DFVF_XYZT, ends.data(), (int)(ends.size() / 4));
}

void CPlayGround::DrawPlayGround(bool)
{
    if (!m_pDevice)
        return;
    m3dgl::Backend& gl = m3dgl::gl();
    // Grass and markings: plain colours, no texture.
    m_pDevice->SetTexture(0, nullptr);
    gl.Disable(m3dgl::TEXTURE_2D);
    gl.Color4f(0.12f, 0.38f, 0.12f, 1.0f);
    m_pDevice->DrawDisplayList(&m_grass, 0);
    gl.Color4f(0.17f, 0.48f, 0.17f, 1.0f);
    m_pDevice->DrawDisplayList(&m_lightGrass, 0);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_pDevice->DrawDisplayList(&m_markings, 0);
    // Stands with their textures; a missing texture leaves them plain grey.
    for (int i = 0; i < 2; ++i) {
        CM3DTexture2* t = m_pStandTexture[i];
        if (t && t->GetGLName() != 0) {
            gl.Enable(m3dgl::TEXTURE_2D);
            m_pDevice->SetTexture(0, t);
            gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
        } else {
            m_pDevice->SetTexture(0, nullptr);
            gl.Disable(m3dgl::TEXTURE_2D);
            gl.Color4f(0.45f, 0.45f, 0.5f, 1.0f);
        }
        m_pDevice->DrawDisplayList(&m_stands[i], 0);
    }
    m_pDevice->SetTexture(0, nullptr);
    gl.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    gl.Enable(m3dgl::TEXTURE_2D);
}
