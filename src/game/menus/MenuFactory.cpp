/*
 * Owns the menu screens and the sprites, touch rectangles and reference points they share, and
 * decides which screen is current. LoadMenus builds the screens one step at a time, and
 * DoChangeMenu makes one on demand when it is still absent. In a frame, UpdateMenu runs the
 * current screen, NeedsRedraw tells whether drawing is due, and PaintMenu draws the screen with
 * the fading picture of the previous one on top. NeedsRedraw compares a hash of the visible state
 * with the one PaintMenu stored after its last drawing, so a value that changes the picture must
 * be hashed or announced through RequestRedraw.
 */
#include "src/game/menus/MenuFactory.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Display.h"
#include "engine/render/Font.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "src/Online/OnlineManager.h"
#include "src/Online/RSSUtility.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/EngineObjects.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuRegistry.h"
#include "src/game/menus/TouchLayoutFile.h"
#include "src/system/Stream.h"
#include "src/system/Touchpad.h"

const char* MENULAYOUT_3_2 = "MenuLayout_480_320.bin";
const char* MENULAYOUT_4_3 = "MenuLayout_480_360.bin";

// While set, this replaces MenuRegistry as the source of screens. It also stops ScreenSignature
// from hashing whole screen objects, because their memory may then not come from new.
CMenuFactory::MenuCreator CMenuFactory::s_pfnCreator = nullptr;

namespace {

const char* const kTouchFile = "touch_320_480.db";

int16_t GetI16(const uint8_t* p) { return TouchLayoutFile::I16(p); }

// ParseTouch copies the file's lists straight into m_touch.
static_assert((int)CMenuFactory::kTouchScreens == (int)TouchLayoutFile::kLists &&
                  (int)CMenuFactory::kTouchVariants == (int)TouchLayoutFile::kVariants &&
                  (int)stMenuTouchList::kMaxRects == (int)TouchLayoutFile::kMaxRects,
              "touch lists and touch-layout file disagree");

}  // namespace

// m_nMusic starts as the largest unsigned value, which fails the "<= 7" test in PlayMusic, so an
// unforced call starts nothing until a screen has picked a track. m_pFadeImage must be null before
// the body runs, as FadeOutInitialize returns early when it is set.
CMenuFactory::CMenuFactory(CGame* game, CM3DDevice2* device)
    : m_pGame(game), m_pDevice(device), m_pMenus{}, m_nCurMenu(0), m_nPrevMenu(0), m_nLoadIndex(0), m_nFlow(-1),
      m_nMusic((uint32_t)-1), m_nShadingCount(0), m_pFadeImage(nullptr), m_bChangeLocked(false), m_nSubState(0),
      m_bPhoneEvent(false), m_nChangeSteps(0), m_nShared{}, m_ucShared{1, 0, 0, 0}, m_ucStartMatchFresh(0),
      m_nScroll{}, m_panels(), m_pFormationPreview(nullptr), m_nPageTick(0), m_pSlots{},
      m_pSecondSprite(nullptr), m_pFlagImage(nullptr), m_pCrestImage(nullptr), m_layout{}, m_touch{},
      m_bResourceLoaded(false), m_nGroupColumns(0)
{
    FadeOutInitialize();
    InitializeMenuLayout();
}

CMenuFactory::~CMenuFactory()
{
    // The screens go first, while the sprites and images they can reach through their factory
    // pointer still exist.
    for (CMenu*& m : m_pMenus) {
        delete m;
        m = nullptr;
    }
    delete m_pFlagImage;
    delete m_pCrestImage;
    m_pFlagImage = m_pCrestImage = nullptr;
    delete m_pSecondSprite;
    m_pSecondSprite = nullptr;
    for (ASprite*& s : m_pSlots) {
        delete s;
        s = nullptr;
    }
    delete m_pFormationPreview;
    COctagon::UnloadTexture();
    m_pFormationPreview = nullptr;
    FadeOutDestory();
}

// --- Registry and switching ------------------------------------------------------

CMenu* CMenuFactory::CreateMenu(Menus id)
{
    if (s_pfnCreator)
        return s_pfnCreator(this, id);
    return MenuRegistry::Create(this, id);
}

// Does one loading step per call and returns true while more remain. The index moves on only when
// Load reports 1, so a screen may spread its loading over several calls; an id for which no screen
// can be made is skipped. Once the index has reached kMenuCount, further calls return false and do
// nothing.
bool CMenuFactory::LoadMenus(int)
{
    const int i = m_nLoadIndex;
    if (i >= kMenuCount)
        return false;
    if (!m_pMenus[i]) {
        m_pMenus[i] = CreateMenu(i);
        if (!m_pMenus[i]) {
            ++m_nLoadIndex;
            return i != kMenuCount - 1;
        }
    }
    if (m_pMenus[i]->Load() == 1)
        ++m_nLoadIndex;
    return m_nLoadIndex != kMenuCount;
}

void CMenuFactory::ChangeMenu(Menus id, int cursor, int, int)
{
    CMenu* cur = GetCurrentMenu();
    // Has to be read before the switch, since it comes from the screen being left. A screen with 4
    // shading steps gives 5, no screen gives 0.
    m_nChangeSteps = cur ? cur->m_nShadingSteps + 1 : 0;
    DoChangeMenu(id, cursor, 0);
}

void CMenuFactory::DoChangeMenu(Menus id, int cursor, int shading)
{
    if (m_bChangeLocked)
        return;
    if (id < 0 || id >= kMenuCount) {
        printf("ChangeMenu: no screen %d\n", id);
        return;
    }
    // The same platform flag decides whether FadeOutInitialize makes the fade image. Without the
    // flag the count keeps its value and no fade is started.
    if (m_pGame && m_pGame->GetPlatformFlag(1))
        m_nShadingCount = shading;
    // Runs before m_nCurMenu moves, so the leaving screen still finds its own id as the current
    // one.
    if (CMenu* old = GetCurrentMenu())
        old->OnExit();
    m_nPrevMenu = m_nCurMenu;
    m_nCurMenu = id;
    // A switch can ask for a screen that LoadMenus has not reached yet, so it is made here. Its
    // Load is not called on this path.
    if (!m_pMenus[id]) {
        m_pMenus[id] = CreateMenu(id);
        if (!m_pMenus[id])
            return;
    }
    CMenu* menu = m_pMenus[id];

    // The music choice needs both ids already updated, because PlayMusic looks at the current and
    // the previous screen.
    if (id == 1 || id == 26) {
        // The pause screen and the statistics screen keep the match's music.
    } else if (id == 21) {
        if (m_pGame && m_pGame->GetSoundManager())
            m_pGame->GetSoundManager()->StopBGM();
    } else if (!(m_nFlow == 3 && id != 23 && id != 58)) {
        PlayMusic(true);
    }

    // Screens are kept between visits, so a click effect or pending action left from the last
    // visit must be cleared or it would carry on here.
    menu->m_nClickEffect = -1;
    menu->m_nPendingAction = CMenu::kPendingNone;
    // Coming back from screen 110 keeps the cursor where it was, and the cursor argument is
    // ignored.
    if (m_nPrevMenu != 110)
        menu->m_nCursor = cursor;
    // Refreshed before OnEnter, so the entering screen sees whether a two-phone session exists
    // now. NeedsRedraw also reads this pointer.
    CMenu::m_pMPManager = CMultiPlayerManager3::GetMultiPlayerManager3();
    // Going to 5 from 6, 7 or 9 counts as a return and gives 0; coming from elsewhere gives 1.
    if (id == 5)
        m_ucStartMatchFresh = (m_nPrevMenu == 6 || m_nPrevMenu == 7 || m_nPrevMenu == 9) ? 0 : 1;
    // The count-down is reset before OnEnter so that whatever OnEnter sets up for it is not wiped.
    menu->ResetCountDown();
    menu->OnEnter();
    EngineObjects::ClearTouchControls(m_pGame);
}

// Picks a track from the current screen and starts it if it differs from the one playing. A screen
// without a case keeps the last choice in m_nMusic, so moving from 5 to an unlisted screen stays
// on track 3.
void CMenuFactory::PlayMusic(bool force)
{
    const int S = m_nCurMenu;
    const int P = m_nPrevMenu;
    if (!GetMenu(S))
        return;
    CSoundManager* sound = m_pGame ? m_pGame->GetSoundManager() : nullptr;
    if (S == 106 && m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH) {
        // During a match the playing track is adopted as the choice and nothing is restarted, so
        // later comparisons start from what is really heard.
        m_nMusic = sound ? (uint32_t)sound->m_nCurMusicId : m_nMusic;
        return;
    }
    switch (S) {
    case 5: case 6: case 7: case 9: case 26: case 49: case 50:
        m_nMusic = 3;
        break;
    case 0: case 11:
        m_nMusic = 4;
        break;
    case 2: case 4: case 16: case 19: case 46: case 48: case 81: case 95:
        m_nMusic = 2;
        break;
    case 128:
        // Only the way from screen 0 goes on, with the track already chosen; from elsewhere the
        // music is left untouched.
        if (P != 0)
            return;
        break;
    default:
        break;
    }
    // Comparing with the playing id keeps a track from starting again at its beginning on a switch
    // between screens that share it. Screen 45, and switches away from 1 or 109, leave the sound
    // as it is. The force flag lifts only the "<= 7" limit, not these other conditions.
    if (S != 45 && sound && (m_nMusic <= 7 || force) && (int)m_nMusic != sound->m_nCurMusicId && P != 1 &&
        P != 109) {
        sound->StopBGM();
        sound->PlayMusic(m_nMusic, true);
    }
    if (S == 106 && sound && sound->m_nPauseDepth == 0)
        sound->PlayMusic(4, true);
}

void CMenuFactory::UpdateMenu()
{
    if (CMenu* m = GetCurrentMenu())
        m->Update();
    // The fade runs down by one per update here; PaintMenu takes a further step only while the
    // count is above 9.
    if (m_nShadingCount != 0)
        --m_nShadingCount;
    // Cleared after Update, so the current screen has one update in which to see the event.
    m_bPhoneEvent = false;
}

// Starts true so that the first NeedsRedraw asks for a drawing.
bool CMenuFactory::s_bRedrawRequested = true;

void CMenuFactory::RequestRedraw() { s_bRedrawRequested = true; }

// Hashes the values that affect the picture, so that two calls can be compared instead of keeping
// a copy of the state. The order of the mix calls is part of the result. New state that alters the
// drawing belongs here, unless it lies inside a screen object hashed whole at the end.
uint64_t CMenuFactory::ScreenSignature() const
{
    uint64_t h = 1469598103934665603ull;
    // Feeds all 8 bytes of a value, low byte first, with an xor followed by a multiplication as in
    // FNV-1a. Since zero bytes also multiply, a zero still moves the hash on.
    auto mix = [&h](int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (uint64_t)(v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(m_nCurMenu);
    mix(m_nSubState);
    mix(m_nShadingCount);
    mix(m_nPageTick);
    mix(ScrollingTextOffset());
    for (int32_t v : m_nScroll)
        mix(v);
    for (int32_t v : m_nShared)
        mix(v);
    for (uint8_t v : m_ucShared)
        mix(v);
    for (const MenuTeamPanel& p : m_panels) {
        mix(p.area);
        mix(p.index);
        mix(p.team);
    }
    if (const CMenu* m = GetCurrentMenu()) {
        mix(m->m_nCursor);
        mix(m->m_nLastCursor);
        mix(m->m_nHeldItem);
        mix(m->m_nHeldKind);
        mix(m->m_uiHeldMask);
        mix(m->m_nClickEffect);
        mix(m->m_nPendingAction);
        mix(m->m_nItemCount);
        mix(m->m_nTouchVariant);
        mix(m->m_nWaitTextId);
        mix(m->m_bFlag);
        mix(m->m_nDisplayMode);
        mix(m->m_nTickerScroll);
        mix((int)m->m_nNextLabel);
        mix(m->m_nBackLabel);
        // Packs the three flags into one number: next is 1, back 2 and ticker 4, so next and
        // ticker together give 5.
        mix(m->m_bShowNext | m->m_bShowBack << 1 | m->m_bShowTicker << 2);
        // The count-down's digits: its seconds left.
        const uint32_t left =
            m->m_uiCountDownLimit > CMenu::m_uiCountDownMTime ? m->m_uiCountDownLimit - CMenu::m_uiCountDownMTime : 0;
        // Whole seconds are hashed, so the clock alone asks for a drawing when a digit changes:
        // 4999 ms and 4000 ms both give 4. A stopped count-down gives -1, distinct from 0 seconds
        // left.
        mix(m->m_bCountDown ? (int)(left / 1000) : -1);
        // The screen's own words, whatever its class: a screen the factory
        // made itself (with new) is hashed whole, so that its own counters,
        // texts and states count as changes too.
        if (!s_pfnCreator) {
            // The cast to void finds the start of the most derived object, the address new
            // returned, which malloc_usable_size requires. The hash covers pointers as stored, not
            // what they point to, so a text changed behind a pointer has to be announced with
            // RequestRedraw.
            const unsigned char* bytes = static_cast<const unsigned char*>(dynamic_cast<const void*>(m));
            const size_t size = malloc_usable_size(const_cast<unsigned char*>(bytes));
            for (size_t i = 0; i < size; ++i) {
                h ^= bytes[i];
                h *= 1099511628211ull;
            }
        }
    }
    return h;
}

// Consumes the redraw request and advances the two tick counters, so it should be called once per
// tick. A second call in the same tick would count it twice.
bool CMenuFactory::NeedsRedraw()
{
    bool changed = s_bRedrawRequested || ScreenSignature() != m_uiDrawnSignature || m_nShadingCount != 0 ||
                   !GetCurrentMenu();
    // A finger on the screen, a two-phone session, an online exchange or
    // the news feed loading: what they change is not all in the words above.
    if (!changed) {
        CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
        changed = (pad && (pad->IsPressed() || pad->WasPressed())) || CMenu::m_pMPManager ||
                  CMultiPlayerManager3::GetMultiPlayerManager3() || COnlineManager::GetInstance() ||
                  CRSSUtility::IsBusy();
    }
    m_nStillTicks = changed ? 0 : m_nStillTicks + 1;
    // Even a picture that does not change is drawn on the kMaxUndrawnTicks-th tick after the last
    // drawing.
    bool due = changed || m_nUndrawnTicks + 1 >= kMaxUndrawnTicks;
    // The animations alone draw at their own rate while the screen is new
    // or was just used; on a screen left alone they run on undrawn, shown
    // by the once-a-second drawing.
    if (!due)
        due = ASprite::StepWatchedAnimations(m_nStillTicks < kStillSettleTicks);
    // Cleared before the drawing, not after, so a request that PaintMenu makes while painting
    // lasts until the next tick.
    s_bRedrawRequested = false;
    m_nUndrawnTicks = due ? 0 : m_nUndrawnTicks + 1;
    return due;
}

void CMenuFactory::PaintMenu()
{
    CGraphics* g = m_pGame ? (CGraphics*)m_pGame->GetGraphics() : nullptr;
    // Counters the drawing moves on (scrolling names and texts, the flag
    // pages' blink, the ticker): moved, the screen moves by itself.
    const uint64_t before = ScreenSignature();
    // At a count of 9 or more the frame buffer still holds the old screen, so it is copied now,
    // before the new one is painted over it. A start of 10 is lowered to 9 here; 9 itself is left
    // for UpdateMenu to lower.
    if (m_nShadingCount > 8) {
        if (m_nShadingCount != 9)
            --m_nShadingCount;
        if (m_pFadeImage && g_pGL && GL_VIEWPORT_HEIGHT <= 1024) {
            // The copied square must have the size FadeOutInitialize chose, so the two expressions
            // have to stay alike.
            const int size = GL_VIEWPORT_HEIGHT <= 512 ? 512 : 1024;
            g_pGL->glBindTexture(GL_TEXTURE_2D, m_pFadeImage->GetTexture());
            g_pGL->glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, size, size, 0);
        }
    }
    CMenu* m = GetCurrentMenu();
    if (m && g) {
        g->ResetClip();
        m->Paint(g);
    }
    // Taken after painting, as the drawing itself moves scroll offsets. Storing the earlier hash
    // would lose track of what is on the screen, and a difference between the two means the next
    // frame will look different, so it is requested at once.
    m_uiDrawnSignature = ScreenSignature();
    if (m_uiDrawnSignature != before)
        RequestRedraw();
    if (m_nShadingCount >= 1 && g && m_pFadeImage) {
        g->ResetClip();
        g->EnableBatch(false);
        g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
        // The count becomes the alpha in the top byte, over white: 9 gives 229, 5 gives 127 and 1
        // gives 25. The old picture thus thins out over the new screen.
        g->m_color = 0x00FFFFFFu | ((uint32_t)((m_nShadingCount * 255 / 10) & 0xFF) << 24);
        const int angle = CGraphicsGL::s_screenAngle;
        if (angle == 90 || angle == 270)
            g->DrawRegion_NoClip_NoTranslat(m_pFadeImage, 0, m_pFadeImage->GetHeight() - GL_VIEWPORT_HEIGHT,
                                            GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT, angle == 90 ? 5 : 6, 0, 0, 0);
        g->EndDraw2D(true);
    }
}

// Makes the image only where fading can work: platform flag 1, a GL context and a viewport height
// of at most 1024. Elsewhere m_pFadeImage stays null, and PaintMenu skips both the copy and the
// overlay.
void CMenuFactory::FadeOutInitialize()
{
    if (m_pFadeImage || !m_pGame || !m_pGame->GetPlatformFlag(1) || !g_pGL || GL_VIEWPORT_HEIGHT > 1024)
        return;
    const int size = GL_VIEWPORT_HEIGHT <= 512 ? 512 : 1024;
    m_pFadeImage = new CGLImage(size, GL_RGBA, GL_UNSIGNED_BYTE, GL_LINEAR, GL_LINEAR, MIPMAP_NONE);
}

void CMenuFactory::FadeOutDestory()
{
    delete m_pFadeImage;
    // Set to null so that FadeOutInitialize can make a new image later.
    m_pFadeImage = nullptr;
}

// --- Sprite slots and resources --------------------------------------------------------

ASprite* CMenuFactory::GetMenuSprite(MENU_ASPRITE slot, int) const
{
    // Gives null for a slot out of range as well as for an empty one, so callers test the result
    // before use.
    return (slot >= 0 && slot < MENU_SPRITE_COUNT) ? m_pSlots[slot] : nullptr;
}

// The factory takes ownership: ReleaseMenuSprite and the destructor delete what is stored. The old
// pointer is overwritten without being deleted, so release an occupied slot first.
void CMenuFactory::SetMenuSprite(ASprite* sprite, MENU_ASPRITE slot, int)
{
    if (slot >= 0 && slot < MENU_SPRITE_COUNT)
        m_pSlots[slot] = sprite;
}

void CMenuFactory::SetCurrentAnimation(MENU_ASPRITE slot, int animSlot, int anim, bool loop)
{
    if (ASprite* s = GetMenuSprite(slot))
        s->SetCurrentAnimation(animSlot, anim, loop);
}

void CMenuFactory::SetCurrentAnimation(int animSlot, int anim, bool loop)
{
    SetCurrentAnimation(MENU_SPRITE_LIST, animSlot, anim, loop);
}

void CMenuFactory::ReleaseMenuSprite(MENU_ASPRITE slot)
{
    if (slot < 0 || slot >= MENU_SPRITE_COUNT)
        return;
    delete m_pSlots[slot];
    // An empty slot is what tells LoadResource to load the sprite again.
    m_pSlots[slot] = nullptr;
}

// Fills only empty slots, so it can be called again after sprites were released and leaves the
// loaded ones, with their animations, as they are. The touch layout is read anew on each call.
int CMenuFactory::LoadResource()
{
    struct Base {
        MENU_ASPRITE slot;
        const char* name;
    };
    const Base bases[] = {{MENU_SPRITE_MENUBG, "menu_2011\\MenuBG"},
                          {MENU_SPRITE_MENUBG_01, "menu_2011\\MenuBG_01"},
                          {MENU_SPRITE_INTERFACE, "menu_2011\\Interface"},
                          {MENU_SPRITE_VKB, "menu_2011\\Interface_VKB"},
                          {MENU_SPRITE_MENUBG_02, "menu_2011\\MenuBG_02"}};
    for (const Base& b : bases) {
        if (m_pSlots[b.slot])
            continue;
        m_pSlots[b.slot] = new ASprite(b.name, SCALE_LEVEL_X, 1, false);
        switch (b.slot) {
        case MENU_SPRITE_MENUBG:
            // Animation slots 0 to 3 loop the animation of the same number, while slots 4 and 5
            // play animations 9 and 8 once.
            for (int i = 0; i < 4; ++i)
                m_pSlots[b.slot]->SetCurrentAnimation(i, i, true);
            m_pSlots[b.slot]->SetCurrentAnimation(4, 9, false);
            m_pSlots[b.slot]->SetCurrentAnimation(5, 8, false);
            break;
        case MENU_SPRITE_INTERFACE:
            m_pSlots[b.slot]->SetCurrentAnimation(0, 0, true);
            break;
        case MENU_SPRITE_MENUBG_02:
            for (int i = 0; i < 8; ++i)
                m_pSlots[b.slot]->SetCurrentAnimation(i, i, true);
            break;
        default:
            break;
        }
    }
    if (!m_pSlots[MENU_SPRITE_PAUSE])
        m_pSlots[MENU_SPRITE_PAUSE] = new ASprite("menu_2011\\pause", SCALE_LEVEL_X, 1, false);
    LoadFlags();
    if (!m_pFormationPreview)
        m_pFormationPreview = new CFormationPreview(this);
    InitTouch();
    COctagon::LoadTexture();
    m_bResourceLoaded = true;
    return 1;
}

void CMenuFactory::FreeResource()
{
    for (MENU_ASPRITE s : {MENU_SPRITE_LIST, MENU_SPRITE_VS, (MENU_ASPRITE)2, MENU_SPRITE_TROPHY, MENU_SPRITE_CUPS,
                           (MENU_ASPRITE)7, MENU_SPRITE_LIGHT, MENU_SPRITE_SETTINGS2, MENU_SPRITE_SETTINGS4,
                           MENU_SPRITE_SETTINGS6})
        ReleaseMenuSprite(s);
    m_bResourceLoaded = false;
}

// Unlike FreeResource, this leaves m_bResourceLoaded as it was. The pause sprite released here is
// made again by the next LoadResource.
void CMenuFactory::FreeResourceForIGP()
{
    for (MENU_ASPRITE s : {MENU_SPRITE_LIST, MENU_SPRITE_VS, (MENU_ASPRITE)2, MENU_SPRITE_PAUSE, MENU_SPRITE_CUPS,
                           (MENU_ASPRITE)7, MENU_SPRITE_REPLAY, MENU_SPRITE_TROPHY})
        ReleaseMenuSprite(s);
}

// --- Touch layout and reference points -------------------------------------------------

void CMenuFactory::InitTouch()
{
    // With all counts at zero, a file that is absent or refused for its size leaves each screen
    // without touch rectangles.
    memset(m_touch, 0, sizeof(m_touch));
    LoadTouch();
}

void CMenuFactory::LoadTouch()
{
    CFileStream f;
    if (!f.Open(kTouchFile, 1))
        return;
    int len = f.GetLength();
    // The whole layout of 141 x 3 full lists is below 500 KB; a larger file
    // is not a layout.
    const int kMaxFile =
        kTouchScreens * kTouchVariants * (4 + TouchLayoutFile::kRecordSize * TouchLayoutFile::kMaxRects);
    if (len <= 0 || len > kMaxFile) {
        f.Close();
        return;
    }
    std::vector<uint8_t> data((size_t)len);
    int got = f.Read(data.data(), len);
    f.Close();
    // A failed read must not reach the conversion to size_t, where -1 would become an enormous
    // length.
    if (got < 0)
        got = 0;
    if (!ParseTouch(data.data(), (size_t)got))
        printf("%s: bad layout, touch lists left empty\n", kTouchFile);
}

bool CMenuFactory::ParseTouch(const uint8_t* data, size_t size)
{
    memset(m_touch, 0, sizeof(m_touch));
    TouchLayoutFile::Table table;
    const bool ok = TouchLayoutFile::Read(data, size, table);
    // Runs even when Read reports failure, so the table needs its full screens-times-variants
    // entries in that case too. Lists are stored screen by screen: with 3 variants, screen 5
    // variant 2 is entry 17.
    for (int s = 0; s < kTouchScreens; ++s)
        for (int v = 0; v < kTouchVariants; ++v) {
            const std::vector<TouchLayoutFile::Rect>& src = table[s * kTouchVariants + v];
            stMenuTouchList& l = m_touch[s][v];
            l.count = (int32_t)src.size();
            for (size_t i = 0; i < src.size(); ++i) {
                const TouchLayoutFile::Rect& r = src[i];
                l.rects[i] = stMenuTouchRect{r.x, r.y, r.width, r.height, r.type, r.value};
            }
        }
    return ok;
}

// The reverse of ParseTouch: gathers the lists in the same screen-then-variant order and writes
// them to the given path. Without TOLVANE_DEVELOPER it writes nothing and returns false.
bool CMenuFactory::SaveTouch(const char* path)
{
#ifdef TOLVANE_DEVELOPER
    // Developer builds only, and only to the path the developer names.
    if (!path || !*path)
        return false;
    TouchLayoutFile::Table table(kTouchScreens * kTouchVariants);
    for (int s = 0; s < kTouchScreens; ++s)
        for (int v = 0; v < kTouchVariants; ++v) {
            const stMenuTouchList& l = m_touch[s][v];
            for (int i = 0; i < l.count && i < stMenuTouchList::kMaxRects; ++i) {
                const stMenuTouchRect& r = l.rects[i];
                table[s * kTouchVariants + v].push_back({r.x, r.y, r.width, r.height, r.type, r.value});
            }
        }
    const std::vector<uint8_t> out = TouchLayoutFile::Write(table);
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    const bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    fclose(f);
    return ok;
#else
    (void)path;
    return false;
#endif
}

stMenuTouchList* CMenuFactory::GetTouchList(int screen, int variant)
{
    if (screen < 0 || screen >= kTouchScreens || variant < 0 || variant >= kTouchVariants)
        return nullptr;
    // Points into the factory's own table, so the caller must not delete it, and a later
    // ParseTouch or InitTouch changes what it shows.
    return &m_touch[screen][variant];
}

void CMenuFactory::InitializeMenuLayout()
{
    CDisplay* d = m_pGame ? m_pGame->GetDisplay() : nullptr;
    const char* name = (d && d->GetAspectRatio() == 1) ? MENULAYOUT_4_3 : MENULAYOUT_3_2;
    CMemoryStream s(name);
    int len = s.GetLength();
    const int want = (int)sizeof(m_layout);
    // A longer file is cut to the size of the table; an empty one leaves the zeros set by the
    // constructor.
    if (len > want)
        len = want;
    if (len <= 0)
        return;
    // The stream holds the whole file: parse its buffer in place.
    ParseMenuLayout(s.GetBuffer(), (size_t)len);
}

void CMenuFactory::ParseMenuLayout(const uint8_t* data, size_t size)
{
    memset(m_layout, 0, sizeof(m_layout));
    // A point takes 4 bytes, x and then y, and an incomplete last one is dropped: 10 bytes give 2
    // points. Points beyond the end of a short file stay at 0, 0.
    size_t pairs = size / 4;
    if (pairs > (size_t)kLayoutScreens * kLayoutPoints)
        pairs = (size_t)kLayoutScreens * kLayoutPoints;
    for (size_t i = 0; i < pairs; ++i) {
        m_layout[i / kLayoutPoints][i % kLayoutPoints][0] = GetI16(data + 4 * i);
        m_layout[i / kLayoutPoints][i % kLayoutPoints][1] = GetI16(data + 4 * i + 2);
    }
}

void CMenuFactory::GetReferencePoint(int screen, int point, int& x, int& y) const
{
    // A bad index leaves x and y untouched, so the caller should give them usable values
    // beforehand.
    if (screen < 0 || screen >= kLayoutScreens || point < 0 || point >= kLayoutPoints)
        return;
    x = m_layout[screen][point][0];
    y = m_layout[screen][point][1];
}

// --- Helpers ----------------------------------------------------------------------------

bool CMenuFactory::GetBallNameByIndex(char* out, int ball, int highDetail)
{
    const char* name;
    if (ball >= 0 && ball <= 5)
        name = highDetail ? "football_360_01-05.mesh" : "football_152_01-05.mesh";
    else if (ball >= 6 && ball <= 12)
        name = highDetail ? "football_360_06-12.mesh" : "football_152_06-12.mesh";
    else if (ball == 13)
        name = highDetail ? "football_384_13.mesh" : "football_184_13.mesh";
    else if (ball >= 14 && ball <= 16)
        name = highDetail ? "football_392_14-17.mesh" : "football_184_14-17.mesh";
    else
        return false;
    // The longest name has 23 characters, so out needs room for at least 24 bytes. For an unknown
    // ball it is not written.
    strcpy(out, name);
    return true;
}

// Turns a touch into a kind of key, with the bounds of each area inclusive. The key number is set
// only for kind 0, kind 9 means nothing was hit, and the return value is 0 in each case.
int CMenuFactory::UpdateTouchRenKeyboard(stTouchPoint& p, int& kind, int& key)
{
    const int x = p.x, y = p.y;
    auto in = [x, y](int x0, int x1, int y0, int y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
    if (in(129, 406, 64, 161)) {
        kind = 0;
        int col = (x - 125) / 28;
        if (col > 9)
            col = 9;  // the right edge belongs to the last key of the row
        // Ten keys to a row, 28 wide and 26 high. A touch at 200, 90 gives column 2 and row 1,
        // hence key 12; the area holds four rows, so keys run from 0 to 39.
        key = col + 10 * ((y - 60) / 26);
    } else if (in(346, 404, 168, 186)) {
        kind = 2;
    } else if (in(111, 339, 194, 213)) {
        kind = 3;
    } else if (in(346, 404, 194, 213)) {
        kind = 4;
    } else if (in(76, 124, 116, 134)) {
        kind = 5;
    } else if (in(73, 124, 168, 186)) {
        kind = 6;
    } else {
        kind = 9;
    }
    return 0;
}

void CMenuFactory::FillRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour)
{
    if (!g)
        return;
    g->m_color = colour;
    g->FillRoundRect(x, y, w, h);
    // Back to opaque white, so that the colour does not tint what is drawn next.
    g->m_color = 0xFFFFFFFF;
}

void CMenuFactory::DrawRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned)
{
    if (g)
        g->DrawRect(x, y, w, h);
}

void CMenuFactory::DrawVS(CGraphics* g, int x, int y)
{
    ASprite* s = GetMenuSprite(MENU_SPRITE_VS);
    if (s && g && s->GetModuleCount() > 0)
        s->PaintModule(g, 0, x, y, 0);
}

void CMenuFactory::DrawScrollingName(CGraphics* g, char* text, int x, int y, int w, int h, CFont* font, int colour,
                                     int anchor, bool second, int yOffset)
{
    if (!g || !font || !text)
        return;
    g->m_color = 0xFFFFFFFF;
    font->SetFontColor(colour);
    g->SetClip(x + 3, y + yOffset, w, h);
    font->UpdateStringSize(text, true);
    const int textW = font->GetMeasuredWidth();
    // Two counters let two names on one screen scroll independently. They advance per drawing, not
    // by time, and ScreenSignature hashes them, which keeps the redraws coming while a name moves.
    int32_t& c = m_nScroll[second ? 1 : 0];
    if (textW < w) {
        // Anchor 1 centres, 8 aligns right and others align left, with 2 pixels of margin at the
        // sides. For x 100 and w 80 the text is placed at 140, 178 or 102.
        const int tx = anchor == 1 ? x + w / 2 : anchor == 8 ? x + w - 2 : x + 2;
        font->DrawString(g, text, tx, y + 2, anchor);
    } else {
        // Enters at the right edge and moves left one pixel per drawing until it has left the box.
        // With w 80 and a text 120 wide, the counter runs from 0 to 200 and then starts over.
        font->DrawString(g, text, x + w - c + 3, y + 2, 0);
        if (++c > w + textW)
            c = 0;
    }
    g->ResetClip();
}

// One offset shared by all callers of the free DrawScrollingText. Two long texts drawn in the same
// frame would both advance it and move at double speed.
int& ScrollingTextOffset()
{
    static int s_nShowNamePos = 0;
    return s_nShowNamePos;
}

void DrawScrollingText(CGraphics* g, char* text, int x, int y, int w, int h, CFont* font, int anchor)
{
    if (!g || !font || !text)
        return;
    // The texture-font languages measure with their own font.
    font->UpdateStringSize(text, true);
    const int textW = font->GetMeasuredWidth();
    // A text up to 49 pixels wider than the box is still drawn in place: for w 150, a width of 199
    // stands still and 200 scrolls.
    if (w + 49 >= textW) {
        font->DrawString(g, text, x, y + 2, anchor);
        return;
    }
    // The clip needs a top-left corner, so the anchor bits are resolved here: 4 left, 1 centre, 8
    // right, and vertically 16 top, 2 middle, 32 bottom. With x 240, w 100 and anchor 1 the left
    // edge is 190.
    const int left = (anchor & 4) ? x : (anchor & 1) ? x - w / 2 : (anchor & 8) ? x - w : x;
    const int top = (anchor & 16) ? y : (anchor & 2) ? y - h / 2 : (anchor & 32) ? y - h : y;
    int& offset = ScrollingTextOffset();
    g->SetClip(left, top - 10, w + 15, h + 18);
    font->DrawString(g, text, left + w - offset, y + 2, anchor);
    if (++offset > w + textW)
        offset = 0;
    g->ResetClip();
}

// Scrolls even a text that would fit, and sets no clip, so the caller has to set one if the text
// must stay inside the box.
void CMenuFactory::DrawScrollingText(CGraphics* g, char* text, int x, int y, int w, int, CFont* font, int colour,
                                     int, bool second, int)
{
    if (!g || !font || !text)
        return;
    g->m_color = 0xFFFFFFFF;
    font->SetFontColor(colour);
    font->UpdateStringSize(text, true);
    const int textW = font->GetMeasuredWidth();
    // Counters 2 and 3 belong to this method, so it does not disturb names scrolled by
    // DrawScrollingName with 0 and 1.
    int32_t& c = m_nScroll[second ? 3 : 2];
    font->DrawString(g, text, x + w - c, y + 2, 0);
    if (++c > w + textW)
        c = 0;
}
