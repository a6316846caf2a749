/*
 * Runs the states that come before the menus. The first state counts its updates: menus are built
 * at 4, sound at 5, and from 22 on it moves to the language question when the language index is
 * -1, else to the splash. The splash waits for more than 60 renders and a touch release before it
 * opens the menu state. The logo state counts frames and then leads to the splash. The language
 * state hands its updating and drawing to the menu factory and does not change the state itself.
 */
#include "src/game/GSBoot.h"

#include <cstdio>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "src/Online/RSSUtility.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

CGame* s_pGame = nullptr;

namespace {

// The splash and logo pictures are stored top row first; the texture wants
// the bottom row first.
CGLImage* LoadPicture(const char* name)
{
    // The caller owns the picture; the states here delete theirs in their destructors.
    CMemoryStream s(name);
    CGLImage* img = new CGLImage(s, true, GL_LINEAR, GL_LINEAR, MIPMAP_NONE, 1.0f);
    s.Close();
    return img;
}

void ScaleToScreen()
{
    // The factors are 16.16 fixed point, where 65536 is 1.0: a scale of 1.5 becomes 98304. Depth
    // keeps the factor 1.
    if (g_pGL)
        g_pGL->glScalex((int)(SCALE_LEVEL_X * 65536.0f), (int)(SCALE_LEVEL_Y * 65536.0f), 0x10000);
}

}  // namespace

// --- First state -----------------------------------------------------------------------

CGSBrenmoor::CGSBrenmoor(CGame* game) : CGameState(game), m_nUpdateCount(0) { s_pGame = game; }

CGSBrenmoor::~CGSBrenmoor() {}

bool CGSBrenmoor::InitiaOthers()
{
    if (m_pGame->GetLanguageIndex() == -1)
        StringInGame::Load(0);
    InitFonts();
    return true;
}

void CGSBrenmoor::InitFonts()
{
    // The fonts must be set up before the language cases below change their sizes; a font that is
    // missing is skipped.
    m_pGame->InitFont();
    const int fonts[4] = {2, 3, 5, 4};
    switch (m_pGame->GetLanguageIndex()) {
    case 14:
        CFont::LoadFontJP();
        for (int i : fonts)
            if (CFont* f = m_pGame->GetFont(i))
                f->SetJPFontSize();
        break;
    case 6:
        CFont::LoadFontCS();
        for (int i : fonts)
            if (CFont* f = m_pGame->GetFont(i))
                f->SetCSFontSize();
        break;
    case 16:
        CFont::LoadFontKO();
        for (int i : fonts)
            if (CFont* f = m_pGame->GetFont(i))
                f->SetKOFontSize();
        break;
    case 5:
        CFont::LoadFontAR();
        for (int i : fonts)
            if (CFont* f = m_pGame->GetFont(i))
                f->SetARFontSize();
        break;
    default:
        break;
    }
}

void CGSBrenmoor::Update()
{
    ++m_nUpdateCount;
    // Menus and sound load in separate updates, after the text that Render draws from count 2 on
    // has had a chance to appear.
    if (m_nUpdateCount == 4)
        InitMenus();
    else if (m_nUpdateCount == 5)
        m_pGame->SoundInitialize(true);
    else if (m_nUpdateCount > 21)
        ChangeToNextState();
}

void CGSBrenmoor::InitMenus()
{
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    if (!factory) {
        factory = new CMenuFactory(m_pGame, m_pGame->GetM3DDevice2());
        m_pGame->SetMenuFactory(factory);
    }
    factory->LoadResource();
    // LoadMenus is called until it returns false, so the whole load happens inside one Update and
    // holds up that frame.
    while (factory->LoadMenus(-1)) {
    }
    factory->UpdateSelectFrameAnimation();
}

void CGSBrenmoor::ChangeToNextState()
{
    m_pGame->SetGameState(m_pGame->GetLanguageIndex() == -1 ? CGameState::GS_LANGUAGE : CGameState::GS_SPLASH);
    if (CGraphicsGL* g = m_pGame->GetGraphics())
        g->m_color = 0xFFFFFFFF;
}

void CGSBrenmoor::Render()
{
    CGraphicsGL* g = m_pGame->GetGraphics();
    if (!g)
        return;
    g->EnableBatch(false);
    // The angle is forced to 90 just while the 2D drawing is set up and then restored, because it
    // is static and other drawing shares it.
    const int angle = CGraphicsGL::s_screenAngle;
    CGraphicsGL::s_screenAngle = 90;
    g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    ScaleToScreen();
    CGraphicsGL::s_screenAngle = angle;
    g->SetClip(0, 0, GL_VIEWPORT_HEIGHT, GL_VIEWPORT_WIDTH);
    g->m_color = 0xFF000000;
    g->FillRect(0, 0, m_pGame->GetViewportWidth(), m_pGame->GetViewportHeight());
    if (m_nUpdateCount > 1) {
        g->m_color = 0xFFFFFFFF;
        if (CFont* f = m_pGame->GetFont(3)) {
            f->SetFontColor(4);
            char* text = StringInGame::GetText(1813);
            f->InitPage(text, 800);
            f->DrawPage(g, text, 427, 190, 17, 12);
        }
    }
    g->EndDraw2D(true);
}

// --- Language question ---------------------------------------------------------------------

bool CGSLanguage::Initialize()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->ChangeMenu(41);
    m_nPhase = PHASE_RUNNING;
    return true;
}

void CGSLanguage::Update()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->UpdateMenu();
}

void CGSLanguage::Render()
{
    if (CMenuFactory* f = m_pGame->GetMenuFactory())
        f->PaintMenu();
}

// --- Splash ----------------------------------------------------------------------------------

CGSSplash::CGSSplash(CGame* game) : CGameState(game), m_pSplash(nullptr), m_nRenderCount(0), m_pInterface(nullptr) {}

CGSSplash::~CGSSplash()
{
    delete m_pSplash;
    delete m_pInterface;
}

const char* CGSSplash::PictureName(int languageIndex)
{
    return languageIndex == 16 ? "splash_kor.gtx" : "splash_noe.gtx";
}

bool CGSSplash::InitiaOthers()
{
    m_pInterface = new ASprite("Interface", 1.0f, 1, false);
    m_pInterface->SetCurrentAnimation(0, 4, true);
    if (CSoundManager* s = m_pGame->GetSoundManager())
        s->PlayMusic(4, true);
    return true;
}

bool CGSSplash::InitiaMatrix()
{
    m_pSplash = LoadPicture(PictureName(m_pGame->GetLanguageIndex()));
    return true;
}

void CGSSplash::Render()
{
    CGraphicsGL* g = m_pGame->GetGraphics();
    if (g) {
        g->EnableBatch(false);
        g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
        g->m_color = 0xFFFFFFFF;
        if (m_pSplash)
            g->DrawRegion(m_pSplash, 0, 0, m_pSplash->GetWidth(), m_pSplash->GetHeight(), 0, 0, 0, 0);
        // The scale is applied after the picture, which is drawn without it; the text below is
        // placed in the game's viewport units.
        ScaleToScreen();
        // The text first shows at count 61 and then blinks in cycles of 30: on for remainders 0 to
        // 19, off for 20 to 29, so counts 80 to 89 are blank.
        if (m_nRenderCount > 60 && m_nRenderCount % 30 < 20) {
            if (CFont* f = m_pGame->GetFont(3)) {
                f->SetFontColor(0);
                f->DrawString(g, 2420, m_pGame->GetViewportWidth() / 2, m_pGame->GetViewportHeight() - 60, 17);
            }
        }
    }
    // Counting goes on even without a canvas, since Update waits for this number.
    ++m_nRenderCount;
    if (g)
        g->EndDraw2D(true);
}

void CGSSplash::Update()
{
    // A release during the first 60 renders is ignored; the limit matches the one for the text in
    // Render.
    if (m_nRenderCount <= 60)
        return;
    CTouchpad* pad = m_pGame->GetTouchpad();
    if (!pad || !pad->IsReleased())
        return;
    if (m_pGame->IsNewsFeedEnabled())
        CRSSUtility::GetRSS(m_pGame->GetLanguageIndex(), RSS_TYPE_NEWS);
    m_pGame->SetGameState(CGameState::GS_MENU);
    // This object must outlive the SetGameState call, as its members are used afterwards. Clearing
    // the pointer keeps the destructor from deleting the sprite a second time.
    delete m_pInterface;
    m_pInterface = nullptr;
    if (CSoundManager* s = m_pGame->GetSoundManager())
        s->PlaySFX(374, 0, 0);
}

// --- Logo ------------------------------------------------------------------------------------

CGSVideo::CGSVideo(CGame* game) : CGameState(game), m_pLogo(nullptr) {}

CGSVideo::~CGSVideo() { delete m_pLogo; }

bool CGSVideo::InitiaOthers()
{
    m_pLogo = LoadPicture("BMLogo.gtx");
    return true;
}

void CGSVideo::Render()
{
    CGraphicsGL* g = m_pGame->GetGraphics();
    if (!g)
        return;
    g->EnableBatch(false);
    g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    g->m_color = 0xFFFFFFFF;
    g->SetClip(0, 0, m_pGame->GetViewportWidth(), m_pGame->GetViewportHeight());
    if (m_pLogo)
        g->DrawRegion(m_pLogo, 0, 0, m_pGame->GetViewportWidth(), m_pGame->GetViewportHeight(), 0, 0, 0, 0);
    g->EndDraw2D(true);
}

void CGSVideo::Update()
{
    IncFrameCounter(1);
    printf("m_nFrameCounter = {0}\n");
    // A waiting update advances the counter twice. Counting from 0 with no other change, the test
    // sees 1, 3, 5 and so on, and first passes at the 51st update with 101.
    if (GetFrameCounter() <= 100) {
        IncFrameCounter(1);
        return;
    }
    IncFrameCounter(1);
    CSoundManager* s = m_pGame->GetSoundManager();
    // Without a sound manager the level counts as 0 and sound is not started. A level of 3 gives
    // volume 99.
    const int v = s ? s->m_nMusicVolume : 0;
    if (s)
        s->SetVolume((unsigned)(v * 33));
    if (v > 0)
        m_pGame->SoundInitialize(true);
    printf("change state\n");
    m_pGame->SetGameState(CGameState::GS_SPLASH);
}
