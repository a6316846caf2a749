// Giant screens of the stadium: the screen picture composed once in a
// software canvas (base picture and the sides' three-letter names), and per
// frame the digit quads of the screen mesh pointed at the current score and
// clock digits of a glyph row in the same texture.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/KXCamera.h"
#include "src/game/scene/KitPictures.h"
#include "src/game/scene/PlayGround.h"
#include "src/system/Stream.h"
#include "src/system/VarsManager.h"

namespace {

// Composes the picture of the stadium screens once and keeps its digits current while drawing.
// SetGiantScreenTeams stores names and flags, which LoadGiantScreen paints over the base picture
// before making m_pGiantScreenTexture, so it has to be called first; later changes need another
// load. For a frame, DrawGiantScreen reads goals and match time, turns them into digits with
// ComputeGiantScreenDigits, and lets SetGiantScreenDigitUVs move the texture coordinates of
// m_giantScreenMesh. The same mesh is then drawn at one or both ends of the pitch.
enum {
    kVarGiantScreen = 33,
    kVarNouCampOffX = 40,
    kVarNouCampOffY = 41,
    kVarNouCampOffZ1 = 42,
    kVarNouCampOffZ2 = 43,
    kVarNouCampZoom = 44,
    kVarHolstradOffX = 45,
    kVarHolstradOffY = 46,
    kVarHolstradOffZ = 47,
    kVarHolstradZoom = 48,
};

// Match time counts 200 units to the second, so a minute is 60 * 200 = 12,000.
constexpr unsigned kClockUnitsPerMinute = 12000;
constexpr unsigned kClockUnitsPerSecond = 200;
constexpr size_t kMaxScreenFile = 16u << 20;
constexpr int kFontScreenNames = 3;

// Screen placement by set-up stadium: x, y (16.16 fixed point; z is 0) and
// the uniform scale.
struct ScreenPlace {
    int x;
    int y;
    int k;
};
// Indexed by m_nAudienceSetup. x is used negated for the first screen and as it stands for the
// second: 288,448 / 65,536 puts them about 4.4 scene units from the centre. A scale of 0, as in
// entries 8 and 12, shrinks the mesh to a point. Entries 3 and 4 take their scale from variables
// instead.
constexpr ScreenPlace kScreenPlaces[16] = {
    {288448, 157000, 10}, {168448, 60000, 5},  {198448, 110000, 7}, {228448, 150000, 12},
    {298448, 100000, 14}, {273448, 150000, 10}, {358448, 130000, 11}, {183448, 50000, 8},
    {183448, 40000, 0},   {183448, 30000, 5},  {293448, 85000, 11}, {328448, 130000, 8},
    {9548, 4500, 0},      {198448, 94000, 7},  {368448, 145000, 11}, {348448, 125000, 11},
};

int CrowdVar(int i) { return VarsManager::getVar(i); }

// Pushes two matrices, so the caller must pop two. The turn is pushed after the move and scale, so
// the screen turns about its own origin and not about the centre of the pitch.
void PushScreen(CM3DDevice2* device, float k, float x, float y, float z, float turn)
{
    M3DXMatrix m;
    m.DefScale(k);
    float* e = m.GetData();
    e[12] = x;
    e[13] = y;
    e[14] = z;
    device->PushAndMultWorldMatrix(&m);
    device->PushAndRotateY(turn);
}

}  // namespace

// ---- pure building blocks ----------------------------------------------------

void CPlayGround::ComputeGiantScreenDigits(int goals0, int goals1, unsigned clock, int period,
                                           int digits[kGiantScreenDigitQuads])
{
    // -1 tells SetGiantScreenDigitUVs to leave that quad's coordinates alone.
    for (int i = 0; i < kGiantScreenDigitQuads; ++i)
        digits[i] = -1;
    // A clock of 546,200 gives 45 minutes; the remaining 6,200 units are 31 seconds.
    unsigned minutes = clock / kClockUnitsPerMinute;
    // From period 3 on the count starts again after 90, so minute 95 is shown as 5.
    if (period > 2)
        minutes %= 90;
    const unsigned seconds = (clock % kClockUnitsPerMinute) / kClockUnitsPerSecond;
    if (goals0 < 0)
        goals0 = 0;
    if (goals1 < 0)
        goals1 = 0;
    // The hundreds appear only when needed: minute 105 puts 1 in quad 0, with 0 and 5 in quads 8
    // and 7.
    if (minutes / 100 % 10 != 0)
        digits[0] = (int)(minutes / 100 % 10);
    // Side 0 keeps its units in quad 2 and uses quad 1 only for tens, so 7 is shown without a
    // leading zero.
    if (goals0 >= 10)
        digits[1] = goals0 / 10 % 10;
    digits[2] = goals0 % 10;
    // Side 1 starts at quad 3 instead: 7 goes to quad 3 alone, 12 becomes 1 in quad 3 and 2 in
    // quad 4. Hundreds of goals are dropped on both sides.
    if (goals1 >= 10) {
        digits[3] = goals1 / 10 % 10;
        digits[4] = goals1 % 10;
    } else {
        digits[3] = goals1;
    }
    // The clock is stored units first: 45:31 fills quads 5 to 8 with 1, 3, 5, 4. Its tens are
    // written even when they are 0.
    digits[5] = (int)(seconds % 10);
    digits[6] = (int)(seconds / 10 % 10);
    digits[7] = (int)(minutes % 10);
    digits[8] = (int)(minutes / 10 % 10);
}

// Relies on the digit quads being the first vertices of the mesh, four for each quad and in the
// order of the digits array.
void CPlayGround::SetGiantScreenDigitUVs(M3DXVector2f* uv, int vertexCount, const int digits[kGiantScreenDigitQuads])
{
    if (!uv)
        return;
    for (int q = 0; q < kGiantScreenDigitQuads; ++q) {
        const int d = digits[q];
        // Besides blank digits, this skips quads the mesh does not have: quad 8 needs at least 36
        // vertices.
        if (d < 0 || d > 9 || 4 * q + 3 >= vertexCount)
            continue;
        // Glyphs are 20 texels apart in a row 256 wide and 19 are shown: digit 3 spans 67 to 86.
        // The same v range serves every digit.
        const float u0 = (float)(20 * d + 7) / 256.0f;
        const float u1 = (float)(20 * d + 26) / 256.0f;
        M3DXVector2f* v = uv + 4 * q;
        // Vertices 0 and 1 are opposite corners, as are 2 and 3; another order would mirror or
        // twist the glyph.
        v[0] = {u1, 0.53125f};
        v[1] = {u0, 0.640625f};
        v[2] = {u0, 0.53125f};
        v[3] = {u1, 0.640625f};
    }
}

// The header sizes the canvas while the decoded picture is drawn into it, so both must agree. The
// upper limit keeps a bad header from asking for a huge allocation.
bool CPlayGround::GiantScreenCanvasSizeOk(int headerW, int headerH, int decodedW, int decodedH)
{
    return headerW >= 1 && headerH >= 1 && headerW <= kGiantScreenMaxSide && headerH <= kGiantScreenMaxSide &&
           headerW == decodedW && headerH == decodedH;
}

// Flags count from 1, and 0 or less means no flag. A null name becomes empty and is not drawn; one
// too long for its buffer is cut and still terminated.
void CPlayGround::SetGiantScreenTeams(const char* abbr0, const char* abbr1, int flag0, int flag1)
{
    m_nGiantScreenFlag[0] = flag0;
    m_nGiantScreenFlag[1] = flag1;
    const char* src[2] = {abbr0, abbr1};
    for (int i = 0; i < 2; ++i) {
        std::memset(m_szGiantScreenAbbr[i], 0, sizeof m_szGiantScreenAbbr[i]);
        if (src[i])
            std::snprintf(m_szGiantScreenAbbr[i], sizeof m_szGiantScreenAbbr[i], "%s", src[i]);
    }
}

// ---- composition -------------------------------------------------------------

void CPlayGround::LoadGiantScreen()
{
    SyncAudienceLinks();
    LoadMeshFile(m_giantScreenMesh, "giantscreen.mesh");

    std::vector<uint8_t> bytes;
    {
        CMemoryStream stream("giantscreen.gtx");
        ReadWholeStream(stream, &bytes, kMaxScreenFile);
    }
    GtxHeader header;
    // The returns from here on leave m_pGiantScreenTexture as it was, although the mesh is already
    // loaded.
    if (bytes.empty() || !ReadGtxHeader(bytes.data(), bytes.size(), &header))
        return;
    auto base = std::make_unique<CRgbImage>();
    if (!base->Load(bytes.data(), bytes.size(), false))
        return;
    const int w = header.width;
    const int h = header.height;
    // The canvas is sized from the header: refuse a header that disagrees
    // with the picture or asks for an implausible size.
    if (!GiantScreenCanvasSizeOk(w, h, base->m_width, base->m_height))
        return;

    // The canvas draws straight into this buffer, two bytes a pixel, and the texture is made from
    // it, so it has to stay alive and keep its size until the end of the method.
    std::vector<uint16_t> pixels((size_t)w * h, 0);
    CMutableImage canvasImage((unsigned)w, (unsigned)h, (unsigned)(2 * w), 16, pixels.data());
    CGraphicsT<unsigned short, 16> canvas;
    canvas.SetImage(&canvasImage);
    canvas.DrawImage(base.get(), 0, 0, 0);

    // The sides' small flags: a 48 x 33 cell of the small-flag atlas (cells
    // 49 x 34 apart, 3 texels in), copied only when it lies inside the atlas.
    static const int kFlagX[2] = {24, 188};
    for (int side = 0; side < 2; ++side) {
        if (m_nGiantScreenFlag[side] <= 0)
            continue;
        char file[CAnimationManager::kFlagFileNameSize] = {0};
        int cell = 0;
        int columns = 1;
        CAnimationManager::GetFlagImageIndexSmall(m_nGiantScreenFlag[side] - 1, file, cell, columns);
        if (!file[0] || columns <= 0 || cell < 0)
            continue;
        kitpics::Picture flags = kitpics::LoadPicture(file);
        if (!flags)
            continue;
        // With 5 columns, cell 7 is column 2 of row 1, which gives sx = 101 and sy = 37.
        const int sx = (cell % columns) * 49 + 3;
        const int sy = (cell / columns) * 34 + 3;
        if (sx + 48 > flags->m_width || sy + 33 > flags->m_height)
            continue;
        canvas.DrawRegion(flags.get(), sx, sy, 48, 33, 0, kFlagX[side], 63, 0);
    }

    // Without a device, game or font the names are left out, but the texture is still made.
    CGame* game = m_pAudienceDevice ? m_pAudienceDevice->GetGame() : nullptr;
    CFont* font = game ? game->GetFont(kFontScreenNames) : nullptr;
    if (font) {
        static const int kNameX[2] = {50, 206};
        for (int side = 0; side < 2; ++side)
            if (m_szGiantScreenAbbr[side][0])
                font->DrawStringEN(&canvas, m_szGiantScreenAbbr[side], kNameX[side], 96, 1, false, false);
    }

    // Comes last, since the texture is made from the finished pixels. Its format, 5-6-5, has to
    // match the 16-bit canvas.
    m_pGiantScreenTexture.reset(std::make_unique<CM3DTexture2>(pixels.data(), w, h, "giantscreen.gtx",
                                                               (int)m3dgl::RGB, (int)m3dgl::UNSIGNED_SHORT_5_6_5,
                                                               (int)m3dgl::LINEAR_MIPMAP_LINEAR,
                                                               (int)m3dgl::LINEAR, MIPMAP_GL)
                                    .release());
}

// ---- drawing -----------------------------------------------------------------

void CPlayGround::DrawGiantScreen()
{
    if (CrowdVar(kVarGiantScreen) == 0)
        return;
    if (getAudienceNbLevelsToDraw() <= 1 && !CrowdAboveRoof())
        return;
    if (!m_pAudienceDevice)
        return;

    // Digits of the score and the clock.
    int goals[2] = {0, 0};
    unsigned clock = 0;
    int period = 0;
    // Without a camera or team manager the zeros above stand, and the screen shows 0 to 0 at
    // 00:00.
    CTeamManager* tm = m_pAudienceCamera ? m_pAudienceCamera->m_pTeamManager : nullptr;
    if (tm) {
        for (int side = 0; side < 2; ++side)
            if (CTeam* team = tm->GetTeam(side))
                goals[side] = team->m_iGoals;
        clock = tm->m_ShareStatus.m_uMatchTime;
        period = tm->m_ShareStatus.m_nPeriod;
    }
    int digits[kGiantScreenDigitQuads];
    ComputeGiantScreenDigits(goals[0], goals[1], clock, period, digits);
    if (m_giantScreenMesh.m_nVertexCount > 0) {
        // The array belongs to this block and is freed at its end, so the changed coordinates have
        // to be written back with SetUVBuffer.
        std::unique_ptr<M3DXVector2f[]> uv(m_giantScreenMesh.GetUVBuffer());
        if (uv) {
            SetGiantScreenDigitUVs(uv.get(), m_giantScreenMesh.m_nVertexCount, digits);
            m_giantScreenMesh.SetUVBuffer(uv.get());
        }
    }

    // Placement at the two ends of the pitch.
    const int s = m_nAudienceSetup;
    // Set-up 16 gets no screens. Leaving here, before the cull mode is touched, means there is
    // nothing to restore.
    if (s == 16)
        return;
    CM3DDevice2* device = m_pAudienceDevice;
    const unsigned long savedCull = device->GetRenderState(M3DRS_CULLMODE);
    // Culling is off so that the mesh shows whichever way it is turned; the saved mode is put back
    // at the end, also for a set-up outside the table.
    device->SetRenderState(M3DRS_CULLMODE, 0);
    m3dgl::gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (s >= 0 && s <= 15) {
        const ScreenPlace& p = kScreenPlaces[s];
        float k = (float)p.k;
        int x1 = -p.x, y1 = p.y, z1 = 0;
        int x2 = p.x, y2 = p.y, z2 = 0;
        // Set-ups 4 and 3 add tuning offsets in the table's 16.16 units. A positive x offset moves
        // both screens towards the centre, and the zoom is in hundredths, so 1,400 means 14.
        // Set-up 4 has a z for each screen, set-up 3 one for both.
        if (s == 4) {
            k = (float)CrowdVar(kVarNouCampZoom) / 100.0f;
            x1 = -p.x + CrowdVar(kVarNouCampOffX);
            y1 = y2 = p.y + CrowdVar(kVarNouCampOffY);
            z1 = CrowdVar(kVarNouCampOffZ1);
            x2 = p.x - CrowdVar(kVarNouCampOffX);
            z2 = CrowdVar(kVarNouCampOffZ2);
        } else if (s == 3) {
            k = (float)CrowdVar(kVarHolstradZoom) / 100.0f;
            x1 = -p.x + CrowdVar(kVarHolstradOffX);
            y1 = y2 = p.y + CrowdVar(kVarHolstradOffY);
            z1 = z2 = CrowdVar(kVarHolstradOffZ);
            x2 = p.x - CrowdVar(kVarHolstradOffX);
        }
        const float f = 1.0f / 65536.0f;
        CM3DTexture2* tex = m_pGiantScreenTexture.get();
        PushScreen(device, k, (float)x1 * f, (float)y1 * f, (float)z1 * f, 0.25f);
        m_giantScreenMesh.Draw(tex, nullptr, 0);
        device->PopMatrix(2);
        // Set-up 8 has just the screen on the negative x side. The opposite quarter turns make a
        // pair face opposite ways.
        if (s != 8) {
            PushScreen(device, k, (float)x2 * f, (float)y2 * f, (float)z2 * f, -0.25f);
            m_giantScreenMesh.Draw(tex, nullptr, 0);
            device->PopMatrix(2);
        }
    }
    device->SetRenderState(M3DRS_CULLMODE, savedCull);
}
