/*
 * Lets the player pick the kits for the coming match from four home/away pairs, shown as two
 * turning shirts. On entry it loads two shirt meshes and paints four textures, one per side and
 * kit, so a later change of choice only makes Draw3D pick another texture. Outside a session the
 * arrows change the choice here and GoNext writes it to the match info. In a session the arrows
 * only ask the session's state for a change; Update copies the session's kits back, stores them,
 * and opens the next screen once the session has moved on.
 */
#include "src/game/menus/setup/StripSelectionMenu.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/m3d/GL3DCamera.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXMesh.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "engine/render/OpenGLESEnums.h"
#include "src/Wireless/GameNetwork.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/KitFiles.h"
#include "src/system/Stream.h"
#include "src/system/VarsManager.h"

// The row number holds the home kit in bit 1 and the away kit in bit 0: row 2 is {1, 0}, home in
// the second kit and away in the first. The up and down handlers flip those bits directly, so
// reordering the rows would make m_nCombination disagree with the two kits.
const int CStripSelectionMenu::kStripTypes[kCombinations][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
// Home stands on the left and away on the right. RenderStrip translates before it scales, so these
// distances are not multiplied by kStripScale.
const float CStripSelectionMenu::kStripPosition[2][3] = {{-0.9f, -1.3f, -2.7f}, {0.95f, -1.3f, -2.7f}};

namespace {

const unsigned kLineColour = 0xFF533D85;
// Side labels of menu sprite 12 by language index 0-5.
const int kLeftLabel[6] = {51, 53, 59, 55, 57, 168};
const int kRightLabel[6] = {52, 54, 60, 56, 58, 169};
const float kStripScale = 13.0f;
// Half the vertical field of view of the shirt preview (19.2 degrees, 16.16)
// and the tuning variable the camera adds to it.
const int32_t kPreviewHalfFov = 1258291;
const int kCameraFovVar = 353;
const float kStripLift = 0.05f;

// Paints nothing when the sprite is missing or the frame is out of range, so DrawItems need not
// check most of its frames itself.
void Frame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

// Returns null for an empty stream or a picture without area. DrawWhole accepts null, so a picture
// that can't be loaded only leaves its layer out of the strip.
std::unique_ptr<CRgbImage> LoadImage(const char* name)
{
    CMemoryStream s(name);
    if (s.GetLength() <= 0)
        return nullptr;
    auto image = std::make_unique<CRgbImage>(s, false);
    s.Close();
    if (image->m_width <= 0 || image->m_height <= 0)
        return nullptr;
    return image;
}

void DrawWhole(CGraphics& g, CImage* image, int x, int y)
{
    if (image && image->m_width > 0 && image->m_height > 0)
        g.DrawRegion(image, 0, 0, image->m_width, image->m_height, 0, x, y, 0);
}

}  // namespace

CStripSelectionMenu::CStripSelectionMenu(CMenuFactory* factory)
    : CMenu(factory), m_nCombination(0), m_nHomeKit(0), m_nAwayKit(0), m_nSpinAngle(0), m_nRecordedDisplayMode(-1)
{
    m_nItemCount = 1;
}

CStripSelectionMenu::~CStripSelectionMenu() { ReleaseModels(); }

// Resetting an empty pointer does nothing, so OnEnter, OnExit and the destructor can each call
// this whatever ran before.
void CStripSelectionMenu::ReleaseModels()
{
    m_pStripMesh.reset();
    m_pStripNewMesh.reset();
    for (std::unique_ptr<CM3DTexture2>& t : m_pTextures)
        t.reset();
}

void CStripSelectionMenu::PlaySound(int id)
{
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX((unsigned)id, 0, 0);
}

int CStripSelectionMenu::SideTeam(int side) const
{
    return m_pMenuFactory ? m_pMenuFactory->GetTeamPanel(side).team : -1;
}

void CStripSelectionMenu::StripFileName(int team, int kit, char* out, int size)
{
    if (!out || size <= 0)
        return;
    kit_files::KitTextureName(team, kit, out, size);
}

bool CStripSelectionMenu::UsesNewStripMesh(int team)
{
    return kit_files::UsesWideShirtMesh(team);
}

// Paints one team's kit with skin, hair and shoes into the square canvas. A canvas of another size
// is refused untouched. The result is true only if the kit picture was loaded; without it the
// canvas still receives the other layers.
bool CStripSelectionMenu::ComposeStrip(int team, int kit, CMutableImage& canvas)
{
    if (canvas.m_width != kCanvasSide || canvas.m_height != kCanvasSide)
        return false;
    // Two bytes per pixel. BuildStripTexture reuses one canvas for all four strips, so without
    // this clear a missing picture would leave the previous strip showing through.
    std::memset(canvas.m_pixels, 0, (size_t)kCanvasSide * kCanvasSide * 2);
    CGraphics565 g;
    g.SetImage(&canvas);
    g.m_tint = 0xFFFFFFFFu;
    char name[64];
    StripFileName(team, kit, name, sizeof name);
    std::unique_ptr<CRgbImage> kitPicture = LoadImage(name);
    std::unique_ptr<CRgbImage> skin = LoadImage("Texture\\Texture_SkinHair1.gtx");
    // This program's data keeps the hair in a picture of its own, drawn over
    // the skin as the match's kits do.
    std::unique_ptr<CRgbImage> hair = LoadImage("Texture_SkinHair_0.gtx");
    std::unique_ptr<CRgbImage> shoe = LoadImage("Texture\\Texture_Shoe2.gtx");
    // Later pictures cover earlier ones. The hair shares the skin's corner and so has to come
    // after it.
    DrawWhole(g, kitPicture.get(), 0, 0);
    DrawWhole(g, skin.get(), kSkinX, kSkinY);
    DrawWhole(g, hair.get(), kSkinX, kSkinY);
    DrawWhole(g, shoe.get(), kShoeX, kShoeY);
    return kitPicture != nullptr;
}

// The texture index is side * 2 + kit: 0 and 1 are the home kits, 2 and 3 the away kits, so i = 3
// gives side 1, kit 1. The indices Draw3D uses must keep to this order.
void CStripSelectionMenu::BuildStripTexture()
{
    CMutableImage canvas(kCanvasSide, kCanvasSide, 16);
    for (int i = 0; i < kTextureCount; ++i) {
        const int side = i / 2, kit = i % 2;
        const int team = SideTeam(side);
        ComposeStrip(team, kit, canvas);
        char name[64];
        StripFileName(team, kit, name, sizeof name);
        // The 5-6-5 pixel type has to match the 16-bit canvas. The minifying filter blends mip
        // levels, so by GL's rules the texture needs its full set of them.
        m_pTextures[i] = std::make_unique<CM3DTexture2>(canvas.m_pixels, kCanvasSide, kCanvasSide, name, GL_RGB,
                                                        GL_UNSIGNED_SHORT_5_6_5, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR,
                                                        MIPMAP_GL);
    }
}

void CStripSelectionMenu::SetCombination(int c)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 3, then 3. Any c thus lands in 0 to 3.
    m_nCombination = ((c % kCombinations) + kCombinations) % kCombinations;
    m_nHomeKit = kStripTypes[m_nCombination][0];
    m_nAwayKit = kStripTypes[m_nCombination][1];
}

void CStripSelectionMenu::OnEnter()
{
    // Loaded only into an empty slot. release() gives up the local ownership because the factory
    // holds the sprite until OnExit has it released.
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS2))
        m_pMenuFactory->SetMenuSprite(
            std::make_unique<ASprite>("menu_2011\\MenuBG_Settings2", SCALE_LEVEL_X, 1, false).release(),
            MENU_SPRITE_SETTINGS2);
    ReleaseModels();
    m_pStripMesh = std::make_unique<CM3DXMesh>();
    m_pStripNewMesh = std::make_unique<CM3DXMesh>();
    // No texture is given here since RenderStrip supplies one with each draw. A failed load drops
    // the mesh, and RenderStrip then draws no shirt for a team that needs it.
    if (m_pStripMesh->Load("Strip.mesh", m_pDevice, static_cast<CM3DTexture2*>(nullptr), false) < 0)
        m_pStripMesh.reset();
    if (m_pStripNewMesh->Load("Strip_New.mesh", m_pDevice, static_cast<CM3DTexture2*>(nullptr), false) < 0)
        m_pStripNewMesh.reset();
    SetupBackground();
    // Done before the early returns below, because OnExit freed the models whichever screen the
    // player went to.
    BuildStripTexture();
    if (!m_pMenuFactory)
        return;
    // Coming back from kPreviousNews keeps the whole screen state. Coming back from
    // kPreviousStrategy keeps the chosen kits but restarts the animations, buttons and scrolling.
    // From elsewhere the pair is chosen afresh from the two teams.
    const int previous = m_pMenuFactory->GetPreviousMenuId();
    if (previous == kPreviousNews)
        return;
    m_pMenuFactory->SetCurrentAnimation(0, 0, true);
    m_pMenuFactory->SetCurrentAnimation(1, 0, true);
    if (previous != kPreviousStrategy) {
        // The ids sit at a byte offset in raw data, so they are copied out bytewise rather than
        // read through a cast pointer that might be misaligned.
        uint16_t home = 0, away = 0;
        std::memcpy(&home, m_pMenuFactory->GetTeamPanel(0).info.data + _TeamDataBase::kTeamIdPlusOne, 2);
        std::memcpy(&away, m_pMenuFactory->GetTeamPanel(1).info.data + _TeamDataBase::kTeamIdPlusOne, 2);
        SetCombination(DefaultCombination(home, away));
    }
    m_bShowNext = m_bShowBack = true;
    if (!m_pMPManager) {
        m_bCountDown = false;
    } else {
        // In a session each side's leader chooses; the kits shown follow the
        // session's kit state.
        if (CGameNetwork::m_iNetworkMode != 0)
            m_bCountDown = true;
        // Replaces the values set above: a phone that doesn't lead its side gets neither button
        // and only watches the choice.
        m_bShowNext = m_bShowBack = LeadsInStripState();
    }
    ScrollingTextOffset() = 0;
    for (int& s : m_pMenuFactory->m_nScroll)
        s = 0;
}

void CStripSelectionMenu::OnExit()
{
    ReleaseModels();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS2);
}

void CStripSelectionMenu::Update()
{
    // Runs first so that the base update already sees this frame's kits.
    UpdateDataFromMPManager();
    CMenu::Update();
}

// The state number is checked before the cast, since the current state is of this type only during
// kit choice. Null means kit choice is not running. Callers fetch the pointer anew instead of
// keeping it, as the session can change state between frames.
CMPM3State_SelectStrip* CStripSelectionMenu::SessionStripState() const
{
    if (!m_pMPManager || !m_pMPManager->m_pCurState || m_pMPManager->m_nCurState != MPM3_STATE_SELECT_STRIP)
        return nullptr;
    return static_cast<CMPM3State_SelectStrip*>(m_pMPManager->m_pCurState);
}

bool CStripSelectionMenu::LeadsInStripState() const
{
    const CMPM3State_SelectStrip* st = SessionStripState();
    return st && st->IsTeamLeader();
}

// During kit choice this copies the session's kits on each update; in the sub-main state it takes
// the agreed kits and opens screen 5. Other states change nothing. A received 1 stays 1, while 0,
// -1 or 7 become 0.
void CStripSelectionMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager || !m_pMPManager->m_pCurState)
        return;
    if (CMPM3State_SelectStrip* st = SessionStripState()) {
        // Kits are 0 (first) or 1 (second); anything else from the other
        // phone counts as the first kit.
        m_nHomeKit = st->m_SideStrip[0] == 1 ? 1 : 0;
        m_nAwayKit = st->m_SideStrip[1] == 1 ? 1 : 0;
        StoreKits();
    } else if (m_pMPManager->m_nCurState == MPM3_STATE_SUB_MAIN && m_pMenuFactory) {
        // The session may have left kit choice in the frame that brought the
        // last change: the kits it agreed on are kept for this moment.
        if (const int16_t* kits = m_pMPManager->GetAgreedKits()) {
            // If there are no agreed kits, the last ones copied stay in force and the screen still
            // changes.
            m_nHomeKit = kits[0] == 1 ? 1 : 0;
            m_nAwayKit = kits[1] == 1 ? 1 : 0;
            StoreKits();
        }
        m_pMenuFactory->ChangeMenu(5, 0);
    }
}

// This is how the choice leaves the screen. Without a device nothing is stored.
void CStripSelectionMenu::StoreKits()
{
    if (CDevice* device = Device()) {
        device->GetMatchInfo()->m_nKit[0] = (int16_t)m_nHomeKit;
        device->GetMatchInfo()->m_nKit[1] = (int16_t)m_nAwayKit;
    }
}

CDevice* CStripSelectionMenu::Device() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return ai ? ai->GetDevice() : nullptr;
}

// In a session only a leader's request goes out and no member changes here; the result comes back
// through UpdateDataFromMPManager. Otherwise the next pair is taken, and pair 3 wraps to 0.
void CStripSelectionMenu::OnItemMoveRight()
{
    if (m_pMPManager) {
        if (LeadsInStripState())
            SessionStripState()->SwitchStripType(0);
        return;
    }
    SetCombination(m_nCombination + 1);
}

void CStripSelectionMenu::OnItemMoveLeft()
{
    if (m_pMPManager) {
        if (LeadsInStripState())
            SessionStripState()->SwitchStripType(1);
        return;
    }
    // Adding 3 is one step back modulo 4: pair 0 becomes 3, and pair 2 gives 5, which wraps to 1.
    SetCombination(m_nCombination + 3);
}

// Down belongs to the away side: in a session only the leader of team 1 can use it, just as up is
// left to the leader of team 0.
void CStripSelectionMenu::OnItemMoveDown()
{
    if (m_pMPManager) {
        if (LeadsInStripState() && SessionStripState()->GetTeamID() == 1) {
            SessionStripState()->SwitchStripType(0);
            // The state is looked up again because the switch may have ended kit choice. After
            // confirming, m_bShowNext is false and the sound stays off.
            if (LeadsInStripState() && m_bShowNext)
                PlaySound(kSoundMove);
        }
        return;
    }
    // Both members must flip together: the shirts follow the kit, the row of markers follows
    // m_nCombination. Pair 2 {1, 0} becomes 3 {1, 1}.
    m_nAwayKit ^= 1;
    m_nCombination ^= 1;
    PlaySound(kSoundMove);
}

void CStripSelectionMenu::OnItemMoveUp()
{
    if (m_pMPManager) {
        if (LeadsInStripState() && SessionStripState()->GetTeamID() == 0) {
            SessionStripState()->SwitchStripType(1);
            if (LeadsInStripState() && m_bShowNext)
                PlaySound(kSoundMove);
        }
        return;
    }
    m_nHomeKit ^= 1;
    // Bit 1 is the home kit, so pair 1 {0, 1} becomes 3 {1, 1} and the away kit is untouched.
    m_nCombination ^= 2;
    PlaySound(kSoundMove);
}

void CStripSelectionMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    if (m_pMPManager) {
        // Confirmed: this phone waits for the other side's leader.
        if (LeadsInStripState())
            SessionStripState()->SetConfirmed();
        // m_bShowNext is still true only at the first confirmation, so pressing again doesn't
        // clear the offsets a second time. The move to screen 5 is left to
        // UpdateDataFromMPManager.
        if (m_bShowNext)
            m_pMenuFactory->ClearPlayerFormationOffset();
        m_bShowNext = m_bShowBack = false;
        return;
    }
    // Within a running tournament the formation offsets are kept.
    CTournament* t = CTournament::GetTournament();
    if (!t || !t->IsInTournament())
        m_pMenuFactory->ClearPlayerFormationOffset();
    // Has to precede both exits below, as outside a session this is the only place that writes the
    // kits to the match info.
    StoreKits();
    if (m_pMenuFactory->m_nFlow == kFlowPenaltyGame) {
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
    } else {
        m_pMenuFactory->ChangeMenu(5, 0);
    }
}

// In a session, back works only while kit choice is running. Otherwise the penalty game returns to
// its own screen, and the remaining cases depend on the competition.
void CStripSelectionMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_pMPManager) {
        if (SessionStripState())
            m_pMenuFactory->ChangeMenu(51, 0);
        return;
    }
    if (m_pMenuFactory->m_nFlow == kFlowPenaltyGame) {
        m_pMenuFactory->ChangeMenu(4, 0);
        return;
    }
    CTournament* t = CTournament::GetTournament();
    const int type = t ? t->GetCurTourType() : -1;
    int screen = 108;
    // The particular types are tested before the general tournament case, which would otherwise
    // send them to screen 19. With no tournament object the type is -1 and screen 108 remains.
    if (type == 18)
        screen = 81;
    else if (type == 19)
        screen = 95;
    else if (type == 17)
        screen = 36;
    else if (t && t->IsInTournament())
        screen = 19;
    m_pMenuFactory->ChangeMenu(screen, 0);
}

void CStripSelectionMenu::DrawBG(CGraphics* g)
{
    const int mode = m_pGame ? (int)m_pGame->GetCurrentDisplayMode() : 0;
    // The recorded mode starts at -1, so the first draw normally sets up the background as well.
    if (mode != m_nRecordedDisplayMode) {
        SetupBackground();
        m_nRecordedDisplayMode = mode;
    }
    CMenu::DrawBG(g);
}

void CStripSelectionMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CStripSelectionMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int lang = m_pGame->GetLanguageIndex();
    ASprite* itf = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE);

    g->m_color = kLineColour;
    g->DrawRect(15, 60, W - 30, 95);
    g->DrawRect(15, 166, W - 30, 266);
    g->DrawLine(15, 196, W - 15, 196);
    g->m_color = 0xFFFFFFFFu;

    // Side labels; languages past the table show the English pair.
    const int L = (lang >= 0 && lang <= 5) ? lang : 0;
    if (L == 5) {
        Frame(itf, g, kLeftLabel[5], 20, 69);
        Frame(itf, g, kRightLabel[5], W - 58, 63);
    } else {
        // Above the kit box (y 166) and the hint bar, which would cut them.
        Frame(itf, g, kLeftLabel[L], 40, 66);
        Frame(itf, g, kRightLabel[L], W - 38, 66);
    }
    Frame(itf, g, 19, 126, 168);
    // The frame count is checked here too, because the frame's width is needed to centre it before
    // Frame can do its own check.
    if (itf && itf->GetFrameCount() > 34)
        Frame(itf, g, 34, W / 2 - itf->GetFrameWidth(34) / 2, 77);

    // Each side's flag, name and shirts are the team chosen for that side
    // (the set-up record's teams may still be an earlier match's).
    for (int side = 0; side < 2; ++side) {
        const int team = SideTeam(side);
        if (team >= 0)
            m_pMenuFactory->DrawFlag(g, team, side == 0 ? W / 2 - 240 : W / 2 + 165, 66);
    }
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        for (int side = 0; side < 2; ++side) {
            const int team = SideTeam(side);
            if (team < 0)
                continue;
            char name[64];
            std::snprintf(name, sizeof name, "%s", CDataBase::GetTeamName((unsigned short)team));
            ::DrawScrollingText(g, name, side == 0 ? W / 2 - 205 : W / 2 + 205, 116, 120, 30, f, 17);
        }
    }
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, 2336, W / 2, lang <= 4 ? 207 : 200, 33);
    }
    Frame(itf, g, 36, 90, 241);
    Frame(itf, g, 36, W - 90, 241, 1);
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, m_nHomeKit == 1 ? 152 : 151, W / 2 - 230, 381, 3);
        f->DrawString(g, m_nAwayKit == 1 ? 152 : 151, W / 2 + 230, 381, 3);
    }
    // The four markers stand 24 pixels apart, at -42, -18, +6 and +30 from the centre; frame 9
    // marks the current pair.
    for (int i = 0; i < kCombinations; ++i)
        Frame(itf, g, i == m_nCombination ? 9 : 10, W / 2 - 42 + 24 * i, 331);
    if (ASprite* bg = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG)) {
        bg->PaintAndUpdateCurrentAnimation(g, 2, 200, 195, 0, 0, 0);
        bg->PaintAndUpdateCurrentAnimation(g, 3, W - 200, 195, 0, 0, 0);
    }
}

void CStripSelectionMenu::Draw3D()
{
    if (!g_pGL || !m_pGame)
        return;
    GL3DCamera* camera = m_pGame->GetGLCamera();
    GlRenderer* renderer = m_pGame->GetGLRender();
    if (!camera || !renderer)
        return;
    // The shirts are placed in view space: the camera at the origin looking
    // down -z, with the preview's field of view (the camera's own adds the
    // tuning variable's share).
    const int32_t savedFov = camera->fov;
    // The variable's share is taken off here because the camera adds it again. In 16.16, 1024 is
    // 1/64 of a degree: a value of 64 gives 18.2 here and 19.2 in effect.
    camera->fov = kPreviewHalfFov - VarsManager::getVar(kCameraFovVar) * 1024;
    camera->SetLookAt(GLTvec3D{0, 0, 0}, GLTvec3D{0, 0, -65536});
    // Only depth is cleared: the picture already drawn stays as the background, while old depth
    // values can't hide the shirts.
    g_pGL->glClear(GL_DEPTH_BUFFER_BIT);
    renderer->BeginRender();
    renderer->PerspectiveCorrection(true);
    m3dgl::Backend& m3 = m3dgl::gl();
    m3.Enable(GL_LIGHTING);
    m3.Enable(GL_LIGHT0);
    m3.Enable(GL_LIGHT0 + 1);
    // A fourth component of 0 makes this a directional light, so the shirt's distance from it
    // doesn't matter.
    const float light0[4] = {20.0f, -5.0f, 20.0f, 0.0f};
    const float light1[4] = {-20.0f, -5.0f, 20.0f, 0.0f};
    const float diffuse[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    // By GL's lighting sum each light adds 2.26 * 0.2 = 0.452 of ambient. Two lights and the 0.18
    // emission give 1.084, already above full brightness, so the shirts look evenly lit from all
    // sides.
    const float ambient[4] = {2.26f, 2.26f, 2.26f, 1.0f};
    m3.Lightfv(GL_LIGHT0, GL_POSITION, light0);
    m3.Lightfv(GL_LIGHT0 + 1, GL_POSITION, light1);
    for (unsigned light : {(unsigned)GL_LIGHT0, (unsigned)GL_LIGHT0 + 1}) {
        m3.Lightfv(light, GL_DIFFUSE, diffuse);
        m3.Lightfv(light, GL_AMBIENT, ambient);
    }
    const float mAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const float mDiffuse[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    const float mEmission[4] = {0.18f, 0.18f, 0.18f, 1.0f};
    m3.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, mAmbient);
    m3.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, mDiffuse);
    m3.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, mEmission);
    RenderStrip(nullptr, m_pTextures[m_nHomeKit == 1 ? kHomeB : kHomeA].get(), 0);
    RenderStrip(nullptr, m_pTextures[m_nAwayKit == 1 ? kAwayB : kAwayA].get(), 1);
    // Lighting is switched off again so that it doesn't affect what is drawn after the shirts.
    m3.Disable(GL_LIGHTING);
    m3.Disable(GL_LIGHT0);
    m3.Disable(GL_LIGHT0 + 1);
    renderer->EndRender();
    camera->fov = savedFov;
}

// Draws one side's shirt and then advances the shared spin angle. The graphics argument is unused,
// and Draw3D passes null.
void CStripSelectionMenu::RenderStrip(CGraphics*, CM3DTexture2* texture, int side)
{
    if (side != 0 && side != 1)
        return;
    CM3DXMesh* mesh = UsesNewStripMesh(SideTeam(side)) ? m_pStripNewMesh.get() : m_pStripMesh.get();
    if (mesh && g_pGL) {
        // With culling off, back faces are drawn too, so the inside of the cloth shows as the
        // shirt turns.
        m3dgl::gl().Disable(GL_CULL_FACE);
        g_pGL->glMatrixMode(GL_MODELVIEW);
        g_pGL->glPushMatrix();
        const float* p = kStripPosition[side];
        g_pGL->glTranslatef(p[0], p[1] + kStripLift, p[2]);
        g_pGL->glScalef(kStripScale, kStripScale, kStripScale);
        auto degrees = [](int units) { return (float)units * 360.0f / (float)kAnglePerTurn; };
        // GL applies the last call to the vertices first, so the away shirt spins about its own
        // axis and is then tilted. Its spin runs the other way: an angle of 1024 means 90 degrees
        // for home and 3072, or 270 degrees, for away.
        if (side == 1) {
            g_pGL->glRotatef(degrees(kAwayTilt), 0.0f, 0.0f, 1.0f);
            g_pGL->glRotatef(degrees(kAnglePerTurn - m_nSpinAngle), 0.0f, 1.0f, 0.0f);
        } else {
            g_pGL->glRotatef(degrees(m_nSpinAngle), 0.0f, 1.0f, 0.0f);
        }
        mesh->DrawDisplayListWithTexture(texture, nullptr, false);
        g_pGL->glPopMatrix();
    }
    // One turn is 4096 units; the angle stays within it.
    m_nSpinAngle = (m_nSpinAngle + kAngleStep) % kAnglePerTurn;
}
