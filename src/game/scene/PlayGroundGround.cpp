// The pitch of a new stadium: part B drawn with one repeating grass tile,
// modulated by the baked light map through a second set of coordinates; the
// light-map coordinates of every light-mapped part; the tiling of the pitch
// texture coordinates.
#include <cstdio>
#include <cstring>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/game/scene/PlayGround.h"

using namespace m3dgl;

CM3DTexture2* g_pPGTexture = nullptr;

namespace {

// Tile numbers ("pvr\\BGTile_N.pvr") by stadium and weather (fine, rain, snow).
const unsigned char kGrassTiles[CPlayGround::kStadiumCount][3] = {
    {5, 6, 21},   {13, 14, 21}, {11, 12, 21}, {7, 8, 21},   {9, 10, 21},  {11, 12, 20},
    {11, 12, 20}, {7, 8, 21},   {13, 14, 21}, {13, 14, 21}, {11, 12, 21}, {3, 4, 21},
    {13, 14, 21}, {15, 16, 21}, {1, 4, 21},   {3, 4, 21},   {5, 6, 21},
};

}  // namespace

int CPlayGround::GrassTileNumber(int stadium, int weather, int texId)
{
    if (texId >= 1)
        return texId;
    if (stadium < 0 || stadium >= kStadiumCount)
        return 0;
    const int w = weather == 3 ? 2 : (weather >= 0 && weather <= 2) ? weather : 0;
    return kGrassTiles[stadium][w];
}

void CPlayGround::LoadGrassTile()
{
    const int n = GrassTileNumber(m_nSetupStadium, m_weather, Var(kVarGroundTexId, 0));
    // A stadium outside 0-16 without a tuned tile has no grass tile.
    if (n <= 0)
        return;
    char name[64];
    std::snprintf(name, sizeof name, "pvr\\BGTile_%d.pvr", n);
    ReplaceGrassTexture(name);
}

void CPlayGround::ReplaceGrassTexture(const char* fileName)
{
    std::unique_ptr<CM3DTexture2> t = Files().LoadTexture(fileName, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, MIPMAP_GL);
    // One owner: the stadium holds the tile and the global only points at it.
    m_pGrassTexture = std::move(t);
    g_pPGTexture = m_pGrassTexture.get();
}

void CPlayGround::loadLightmapUVs(const char* meshName, CM3DTextureManager* textures,
                                  std::unique_ptr<M3DXVector2f[]>& out, int& count, CM3DXMesh*, bool flag)
{
    out.reset();
    count = 0;
    if (!meshName)
        return;
    // "name.mesh" -> "name_LM.mesh".
    char base[64];
    std::snprintf(base, sizeof base, "%s", meshName);
    const size_t len = std::strlen(base);
    if (len < 5)
        return;
    base[len - 5] = '\0';
    char name[80];
    std::snprintf(name, sizeof name, "%s_LM.mesh", base);
    CM3DXMesh companion;
    Files().LoadMesh(companion, name, m_pDevice, textures, flag);
    if (companion.m_nVertexCount <= 0)
        return;
    out.reset(companion.GetUVBuffer());
    count = out ? companion.m_nVertexCount : 0;
}

void CPlayGround::SetupTiling()
{
    const int n = m_meshB.m_nVertexCount;
    if (n <= 0)
        return;
    std::unique_ptr<M3DXVector2f[]> uv(m_meshB.GetUVBuffer());
    if (!uv)
        return;
    if (!m_bTilingSaved) {
        // The coordinates as loaded, and their bounds, of this stadium's pitch.
        m_savedUVs.assign(uv.get(), uv.get() + n);
        m_maxU = -0.0000152587890625f;
        m_minU = 15.2587890625f;
        m_maxV = -0.0000152587890625f;
        m_minV = 15.2587890625f;
        for (const M3DXVector2f& p : m_savedUVs) {
            if (p.x > m_maxU)
                m_maxU = p.x;
            if (p.x < m_minU)
                m_minU = p.x;
            if (p.y > m_maxV)
                m_maxV = p.y;
            if (p.y < m_minV)
                m_minV = p.y;
        }
        m_bTilingSaved = true;
    }
    const float r = (float)Var(kVarTilingRatio, kDefaultTilingRatio) / 1000.0f;
    // Half the u range (not its mid-point) and the mid-point of the v range.
    const float cu = (m_maxU - m_minU) * 0.5f;
    const float cv = (m_maxV + m_minV) * 0.5f;
    const int m = n < (int)m_savedUVs.size() ? n : (int)m_savedUVs.size();
    for (int i = 0; i < m; ++i) {
        uv[i].x = cu + (m_savedUVs[i].x - cu) * r;
        uv[i].y = cv + (m_savedUVs[i].y - cv) * r;
    }
    m_meshB.SetUVBuffer(uv.get());
}

void CPlayGround::DrawGroundWithLightMap()
{
    CM3DTexture2* grass = m_pGrassTexture.get();
    gl().ActiveTexture(TEXTURE0);
    gl().Enable(TEXTURE_2D);
    const int minF = UsableMinFilter(grass, CPlayGround::FilterGL(Var(kVarGroundFilterFar, 4)));
    const int magF = CPlayGround::FilterGL(Var(kVarGroundFilterNear, 0));
    if (grass) {
        gl().BindTexture(TEXTURE_2D, grass->GetGLName());
        gl().TexParameteri(TEXTURE_2D, TEXTURE_MIN_FILTER, minF);
        gl().TexParameteri(TEXTURE_2D, TEXTURE_MAG_FILTER, magF);
    }
    const float a = (float)Var(kVarGroundAmbient, 255) / 255.0f;
    gl().Color4f(a, a, a, 1.0f);
    DrawLightMapped(m_meshB, m_lmB.get(), m_lmCountB, grass, magF, minF, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR);
    DrawMud();
    gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void CPlayGround::DrawMultiTextureDL(CM3DXDisplayList* list, float t)
{
    if (!list || !list->m_pVertices || !m_pBoardTexture)
        return;
    const float alpha = 0.3f + 0.7f * t;
    gl().ActiveTexture(TEXTURE0);
    gl().Enable(TEXTURE_2D);
    gl().BindTexture(TEXTURE_2D, m_pBoardTexture->GetGLName());
    gl().TexEnvf(TEXTURE_ENV, TEXTURE_ENV_MODE, (float)COMBINE);
    gl().TexEnvf(TEXTURE_ENV, COMBINE_RGB, (float)GL_INTERPOLATE);
    gl().TexEnvf(TEXTURE_ENV, SOURCE0_RGB, (float)TEXTURE);
    gl().TexEnvf(TEXTURE_ENV, SOURCE1_RGB, (float)GL_PRIMARY_COLOR);
    gl().TexEnvf(TEXTURE_ENV, GL_SRC2_RGB, (float)GL_CONSTANT);
    gl().TexEnvf(TEXTURE_ENV, GL_OPERAND2_RGB, (float)SRC_ALPHA);
    // The interpolation weight is the constant colour's alpha.
    if (OpenGLES::OpenGLESContext* ctx = g_pGL) {
        const float constant[4] = {1.0f, 1.0f, 1.0f, alpha};
        ctx->glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    }
    m_pDevice->DrawDisplayList(list, 0);
    gl().TexEnvf(TEXTURE_ENV, TEXTURE_ENV_MODE, (float)MODULATE);
}
