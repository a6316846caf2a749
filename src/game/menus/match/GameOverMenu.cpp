/*
 * Shows one player as a skinned 3D model that plays an angry clip and then loops a losing pose,
 * together with two texts. OnEnter loads pictures, clips and body, makes the canvas and composes
 * the player texture last, because that step needs all the pictures. After that m_nAnimCounter
 * ties the frames together: DrawPlayer picks clip and time from it and advances it, and Update
 * rebinds the body once it stands at 0. FreeRes, run on exit and on destruction, gives up
 * everything except the clips.
 */
#include "src/game/menus/match/GameOverMenu.h"

#include <cstdio>
#include <vector>

#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/render/GraphicsT.h"
#include "engine/render/Image.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/PlayerFigure.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/hero/HeroPreview.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"

namespace {

const char* const kWho = "game over";

// Placement of the model (16.16): depth and, by screen orientation, the
// height of the feet.
const int32_t kDepth = -262144;  // -4.0
const int32_t kFeet[4] = {-117964, -104857, -98304, -104857};  // -1.8, -1.6, -1.5, -1.6

// A record of zeros, for a screen without any player record.
const _PlayerDataBase kNoPlayer = {};

}  // namespace

CGameOverMenu::CGameOverMenu(CMenuFactory* factory)
    : CMenu(factory), m_pAngrySet(nullptr), m_pLoseSet(nullptr), m_pPlayer(nullptr), m_player(),
      m_nAnimCounter(0), m_nFrameCounter(0), m_nKitTeam(0), m_pShownSet(nullptr), m_nShownTime(0),
      m_bClipsLoaded(false)
{
    // GoBack is empty in this class, so no way back is offered.
    m_bShowBack = false;
}

// Members are destroyed in reverse order of declaration, which would free m_pBody before the two
// controllers. FreeRes first makes their tracks let go of the body's frames.
CGameOverMenu::~CGameOverMenu() { FreeRes(); }

// The result is in 1/4096, fixed at both ends and linear from 160 to 195. Height 180 gives 3248 +
// 783 * 20 / 36 = 3683; 195 gives 4009 and 196 the upper limit 4031. Multiplying before dividing
// matters, since 20 / 36 alone would be cut to 0.
int CGameOverMenu::HeightFactor(int height)
{
    if (height <= 159)
        return 3248;
    if (height > 195)
        return 4031;
    return 3248 + 783 * (height - 160) / 36;
}

// Competition type 19 and screen 19 are unrelated: type 19 leads to screen 95, while screen 19 is
// the default for types other than 18 and 19.
int CGameOverMenu::HubOf(int competitionType)
{
    if (competitionType == 18)
        return kMenuLeagueHub;
    if (competitionType == 19)
        return kMenuLegendHub;
    return kMenuCompetitionHub;
}

// An orientation outside 0-3 uses the first entry, which keeps the read inside the table.
int32_t CGameOverMenu::PlacementY(int orientation)
{
    return kFeet[(orientation >= 0 && orientation < 4) ? orientation : 0];
}

// The height factor counts 1/4096 and 16.16 counts 1/65536, hence the extra 16. Height 180 gives
// 30 * 3683 * 16 = 1767840, about 26.97; the largest factor gives 1934880, which fits 32 bits
// easily.
GLTmatrix CGameOverMenu::ModelMatrix(int orientation, int height)
{
    // Scale 30 x h / 4096, in 16.16.
    const int32_t scale = 30 * HeightFactor(height) * 16;
    GLTmatrix m;
    m.SetIdentity();
    m.m[13] = PlacementY(orientation);
    m.m[14] = kDepth;
    GLTmatrix s;
    s.SetIdentity();
    s.m[0] = s.m[5] = s.m[10] = scale;
    m.SetProduct(m, s);
    m.RotateY(kHalfTurn);
    return m;
}

// Relies on OnEnter starting the counter at minus the number of whole steps in the angry clip.
// With a period of 10240, counter -10 gives time 0 and counter -1 gives 9216; counter 0 then
// starts the losing pose at 0.
int CGameOverMenu::ClipTime(int counter, int angryPeriod, int losePeriod)
{
    if (counter < 0)
        return (counter + angryPeriod / kClipStep) * kClipStep;
    // The counter grows as long as the screen is open, so the product is taken in 64 bits; in 32
    // bits it would overflow at counter 2097152. A zero period gives time 0 instead of a division
    // by zero.
    return losePeriod > 0 ? (int)((int64_t)counter * kClipStep % losePeriod) : 0;
}

int CGameOverMenu::ShownTeam() const
{
    // Without a current ruler (the screen opened outside a competition) the
    // player of team 0 of the match is shown in that team's first kit.
    if (IMatchRuler* ruler = CTournament::GetCurTournament())
        return ruler->GetMyTeamId();
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CTeam* team = tm ? tm->GetTeam(0) : nullptr;
    return team ? team->m_iTeamID : 0;
}

// DrawPlayer uses these four pointers without further tests, so this check has to come first
// there.
bool CGameOverMenu::CanDraw() const { return m_pBody && m_pAngrySet && m_pLoseSet && m_pTexture; }

void CGameOverMenu::LoadRes()
{
    m_pSkinHair = playerfigure::LoadImage(kWho, "Texture\\Texture_SkinHair1.gtx");
    m_pShoe = playerfigure::LoadImage(kWho, "Texture\\Texture_Shoe1.gtx");
    // The controllers outlive the body, so mappings to an earlier body are cleared before a new
    // one is loaded.
    m_angryController.ResetMappedFrame();
    m_loseController.ResetMappedFrame();
    // The clips live as long as the screen: read on the first entry only.
    if (!m_bClipsLoaded) {
        m_angryController.Load("act\\Angry.anim", 1);
        m_loseController.Load("act\\Lose_Pose.anim", 1);
        m_bClipsLoaded = true;
        if (!m_angryController.GetAnimationSet(0))
            playerfigure::LogMissing(kWho, "act\\Angry.anim");
        if (!m_loseController.GetAnimationSet(0))
            playerfigure::LogMissing(kWho, "act\\Lose_Pose.anim");
    }
    // The angry controller must already hold its clip here, since the body is loaded with it.
    m_pBody = playerfigure::LoadBody(kWho, m_pDevice, &m_angryController);
    m_pAngrySet = m_angryController.GetAnimationSet(0);
    m_pLoseSet = m_loseController.GetAnimationSet(0);
}

// The two set pointers keep their values because the controllers still hold the clips. With body
// and texture gone, CanDraw returns false until the next entry.
void CGameOverMenu::FreeRes()
{
    // The clips stay; their tracks let go of the body's frames.
    m_angryController.ResetMappedFrame();
    m_loseController.ResetMappedFrame();
    m_pSkinHair.reset();
    m_pShoe.reset();
    m_pBody.reset();
    m_pTexture.reset();
    m_pKit.reset();
    // The canvas was built over the pixel buffer, so it goes before the buffer does.
    m_pCanvas.reset();
    m_pPixels.reset();
    m_pShownSet = nullptr;
}

void CGameOverMenu::OnEnter()
{
    CMenu::OnEnter();
    LoadRes();
    SetupBackground();
    // The trailing parentheses zero the buffer, so areas that no picture covers have a defined
    // value. The canvas only receives the raw pointer; m_pPixels remains the owner.
    m_pPixels.reset(new uint16_t[(size_t)playerfigure::kSide * playerfigure::kSide]());
    m_pCanvas = std::make_unique<CMutableImage>(playerfigure::kSide, playerfigure::kSide, playerfigure::kPitch, 16,
                                                m_pPixels.get());
    m_nKitTeam = ShownTeam();
    char name[64];
    CHeroPreview::KitFileName(m_nKitTeam, name, sizeof name);
    m_pKit = playerfigure::LoadImage(kWho, name);
    // Must follow LoadRes, which sets m_pAngrySet. A period of 10240 starts the counter at -10, so
    // ten draws show the angry clip; without the clip it starts at 0.
    m_nAnimCounter = m_pAngrySet ? -(m_pAngrySet->GetPeriod() / kClipStep) : 0;
    m_nFrameCounter = 0;
    m_pShownSet = nullptr;
    BuildPlayerTexture();
}

void CGameOverMenu::BuildPlayerTexture()
{
    // The shown player: field slot 10 of team 0 of the match; inside a
    // competition the 11th player of the user's team.
    m_pPlayer = nullptr;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    CTeam* team = tm ? tm->GetTeam(0) : nullptr;
    CPlayer* field = team ? team->GetPlayer(kShownSlot) : nullptr;
    if (field)
        m_pPlayer = field->m_pDataBase;
    if (IMatchRuler* ruler = CTournament::GetCurTournament()) {
        std::vector<unsigned short> ids;
        CDataBase::GetTeamPlayIDs(ruler->GetMyTeamId(), ids);
        // A squad shorter than eleven keeps the match's record.
        if ((int)ids.size() > kShownSlot) {
            CTeam::LoadPlayerDataBase(ids[kShownSlot], &m_player, ruler->GetMyTeamId());
            m_pPlayer = &m_player;
        }
    }
    if (!m_pCanvas)
        return;
    const _PlayerDataBase& p = m_pPlayer ? *m_pPlayer : kNoPlayer;
    CGraphics565 g;
    g.SetImage(m_pCanvas.get());
    g.m_tint = 0xFFFFFFFFu;
    std::unique_ptr<CRgbImage> skins[kSkinTones], hairs[kHairColours];
    char name[64];
    for (int i = 0; i < kSkinTones; ++i) {
        // Skin file numbers start at 1 and hair file numbers at 0, while both record bytes are
        // used as indexes from 0: skin byte 2 selects number 3, hair byte 2 selects number 2.
        std::snprintf(name, sizeof name, "%s%d%s", "Texture\\Texture_SkinHair", i + 1, ".gtx");
        skins[i] = playerfigure::LoadImage(kWho, name);
    }
    for (int i = 0; i < kHairColours; ++i) {
        std::snprintf(name, sizeof name, "%s%d%s", "Texture_SkinHair_", i, ".gtx");
        hairs[i] = playerfigure::LoadImage(kWho, name);
    }
    // Skin and hair take the size of the skin-and-hair picture.
    const int w = m_pSkinHair ? m_pSkinHair->m_width : 0, h = m_pSkinHair ? m_pSkinHair->m_height : 0;
    const int skin = p.data[kSkinByte], hair = p.data[kHairByte];
    if (skin < kSkinTones)
        playerfigure::DrawPart(g, skins[skin].get(), w, h, kHeadX, kHeadY);
    // Hair is painted over the skin at the same position, so it has to come second. A hair value
    // outside the table leaves the skin picture as it is.
    if (hair < kHairColours && p.data[kHairKindByte] != kBaldStyle)
        playerfigure::DrawPart(g, hairs[hair].get(), w, h, kHeadX, kHeadY);
    if (m_pKit)
        playerfigure::DrawPart(g, m_pKit.get(), m_pKit->m_width, m_pKit->m_height, 0, 0);
    if (m_pShoe)
        playerfigure::DrawPart(g, m_pShoe.get(), m_pShoe->m_width, m_pShoe->m_height, kShoeX, kShoeY);
    m_pTexture.reset();
    m_pTexture = playerfigure::MakeTexture(m_pPixels.get());
}

// The draw that ends the angry clip leaves the counter at 0, so the rebinding must happen here,
// before the next draw takes its time from the losing set.
void CGameOverMenu::Update()
{
    CMenu::Update();
    // The angry clip has played once: the body takes the losing pose.
    if (m_nAnimCounter == 0 && m_pBody)
        m_pBody->SetupAnimationControllers(&m_loseController, 0);
}

void CGameOverMenu::DrawPlayer()
{
    if (!CanDraw())
        return;
    CM3DXAnimationSet* set = m_nAnimCounter < 0 ? m_pAngrySet : m_pLoseSet;
    m_nShownTime = ClipTime(m_nAnimCounter, m_pAngrySet->GetPeriod(), m_pLoseSet->GetPeriod());
    m_pShownSet = set;
    // Advanced after clip and time are chosen, so the first draw shows time 0. It also advances
    // when the pass is not ready, which keeps the clip running through skipped frames.
    ++m_nAnimCounter;
    const _PlayerDataBase& p = m_pPlayer ? *m_pPlayer : kNoPlayer;
    playerfigure::DrawPass pass(m_pGame, ModelMatrix(GetOrientation(), p.data[_PlayerDataBase::kHeight]));
    if (!pass.Ready())
        return;
    set->SetTime(m_nShownTime);
    m_pBody->DrawSkin(m_pTexture.get(), nullptr, nullptr);
}

// Leaves the screen only while a tournament is in progress; otherwise the call has no effect.
void CGameOverMenu::GoNext()
{
    CTournament* t = CTournament::GetTournament();
    if (!t || !t->IsInTournament())
        return;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(HubOf(t->GetCurTourType()), 0);
}

void CGameOverMenu::DrawBG(CGraphics* g)
{
    // Checked before the test of g, so a changed display mode is handled even in a call that draws
    // nothing.
    if (m_pGame && (int)m_pGame->GetCurrentDisplayMode() != m_nDisplayMode)
        SetupBackground();
    if (!g)
        return;
    g->m_color = kBackground;
    g->FillRect(0, 0, m_pGame ? m_pGame->GetViewportWidth() : 854, m_pGame ? m_pGame->GetViewportHeight() : 480);
}

void CGameOverMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        f->DrawString(g, kGameOverText, W / 2 + 2, 395, 1);
    }
    // Counted up before the test: the prompt shows for counts 1 to 19, hides for 20 to 29, then
    // repeats with 20 frames on and 10 off.
    ++m_nFrameCounter;
    if (PromptVisible(m_nFrameCounter))
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, kPromptText, 432, 435, 1);
        }
}
