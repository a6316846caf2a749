/*
 * Turns a carousel of stadium thumbnails by key or drag and stores the confirmed choice. A turn
 * changes the selected id at once and leaves a pixel offset, which UpdateTouchpad then brings back
 * to 0; the drawing combines the two. In a two-phone session the host writes its selection into
 * the session's block on each update and the client copies it from there. Both then leave the
 * screen when the session's state moves on, whereas without a session GoNext changes the menu
 * itself. OnEnter loads the atlases that DrawStadiumPage needs, and OnExit frees them.
 */
#include "src/game/menus/setup/SelectStadiumMenu.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/m3d/MathRandom.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/OpenGLESContext.h"
#include "src/Wireless/GameNetwork.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

namespace {

// The carousel's cycle: 0, 1, 2, 5, 6, 7, 9, 10, 11, 13, 14, 15, 4, 16, 3.
const int kNext[kStadiumCount] = {1, 2, 5, 0, 16, 6, 7, 9, 8, 10, 11, 13, 12, 14, 15, 4, 3};
// The inverse of kNext: kNext[2] is 5 and kLast[5] is 2. A change in one table needs the matching
// change in the other, or a step forwards and one back would end on a different stadium.
const int kLast[kStadiumCount] = {3, 0, 1, 16, 15, 2, 5, 6, 8, 7, 9, 10, 12, 11, 13, 14, 4};

const unsigned kLineColour = 0xFF533D85;
const int kSoundMove = 373, kSoundConfirm = 374;
const int kFlingFrames = 9, kFlingDistance = 429, kFlingSpeed = 129;

bool OnCycle(int id) { return id >= 0 && id < kStadiumCount && id != 8 && id != 12; }

// The settings byte holding the stadium last confirmed here (0-16; 16, the
// random stadium, by default).
signed char& StoredStadium(CTournament* t) { return t->GetMainSetting().optionByte16; }

void PlaySound(CGame* game, int id)
{
    if (game && game->GetSoundManager())
        game->GetSoundManager()->PlaySFX((unsigned)id, 0, 0);
}

void Frame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

// These languages are drawn from the 16-bit format buffer, the others from plain char strings. An
// index added here also needs a branch in DrawGlyphLine, where 6 is the case left to the final
// else.
bool GlyphLanguage(int lang) { return lang == 5 || lang == 6 || lang == 14 || lang == 16; }

// Draws the format buffer of the glyph-font languages.
void DrawGlyphLine(CFont* f, CGraphics* g, int lang, int x, int y, int anchor)
{
    CGlobal* global = GetGlobal();
    if (!f || !global)
        return;
    const short* text = reinterpret_cast<const short*>(global->GetFormatBuffer());
    if (lang == 5)
        f->DrawStringAR(g, text, x, y, anchor);
    else if (lang == 14)
        f->DrawStringJP(g, text, x, y, anchor);
    else if (lang == 16)
        f->DrawStringKO(g, text, x, y, anchor);
    else
        f->DrawStringCS(g, text, x, y, anchor);
}

}  // namespace

// The position in this list is both the atlas number in StadiumThumb and the index into m_pAtlas,
// so the order must match the table in GetStadiumThumb.
const char* const kStadiumAtlasNames[3] = {"Stadium_MEA.pvr", "Stadium_01_MEA.pvr", "Stadium_02.pvr"};

const int CSelectStadiumMenu::kNameText[kStadiumCount] = {1781, 1782, 1783, 1784, 1785, 1786, 1787, 1788, 1789,
                                                          1790, 1791, 1792, 1793, 2274, 2275, 2276, 1794};
const int CSelectStadiumMenu::kSecondText[kStadiumCount] = {1795, 1796, 1797, 1798, 1799, 1800, 1801, 1802, 1803,
                                                            1804, 1805, 1806, 1807, 2298, 2299, 2300, 1808};

int GetNextStadium(int id) { return (id >= 0 && id < kStadiumCount) ? kNext[id] : kStadiumRandomBase; }

int GetLastStadium(int id) { return (id >= 0 && id < kStadiumCount) ? kLast[id] : kStadiumRandomBase; }

// Zero steps give the id back unchanged, even 8 or 12. Otherwise each step ends on a member of the
// cycle: GetStadium(15, 2) goes 15, 4, 16 and GetStadium(0, -2) goes 0, 3, 16.
int GetStadium(int id, int steps)
{
    if (steps == 0)
        return id;
    // 8 and 12 are their own neighbours: a walk from them would never end.
    if (!OnCycle(id))
        id = kStadiumRandomBase;
    for (int n = std::abs(steps); n > 0; --n) {
        // On the cycle two steps always reach a cycle member; the bound only
        // guards the tables.
        for (int guard = 0; guard < kStadiumCount; ++guard) {
            id = steps > 0 ? GetNextStadium(id) : GetLastStadium(id);
            if (id != 8 && id != 12)
                break;
        }
    }
    return id;
}

StadiumThumb GetStadiumThumb(int id)
{
    // Stadiums 8 and 12 have no thumbnail of their own and share the plain
    // picture; the random stadium has its own. Both lie in the free part of
    // the third atlas.
    static const StadiumThumb kPlain = {2, 512, 261, 253, 172};
    static const StadiumThumb kThumbs[16] = {
        {0, 253, 0, 253, 172}, {2, 0, 0, 253, 170},   {1, 253, 0, 253, 170},   {0, 0, 172, 253, 172},
        {1, 253, 172, 253, 170}, {2, 253, 0, 253, 170}, {1, 0, 342, 253, 170},  {1, 253, 342, 253, 170},
        kPlain,                {1, 0, 0, 253, 170},   {0, 253, 172, 253, 172}, {0, 0, 342, 253, 170},
        kPlain,                {0, 253, 342, 253, 170}, {1, 0, 172, 253, 170}, {0, 0, 0, 253, 172},
    };
    if (id == kRandomStadium)
        return {2, 512, 0, 379, 258};
    if (id >= 0 && id < 16)
        return kThumbs[id];
    return kPlain;
}

// A drag to the left has a negative offset and gives a positive count, towards the next stadium.
// -24 gives 0, -408 gives 1 + 383 / 384 = 1, and -409 gives 1 + 384 / 384 = 2.
int CSelectStadiumMenu::DragSlotCount(int offset)
{
    if (offset <= -25)
        return 1 + (-offset - 25) / kSlotWidth;
    if (offset >= 25)
        return -(1 + (offset - 25) / kSlotWidth);
    return 0;
}

CSelectStadiumMenu::CSelectStadiumMenu(CMenuFactory* factory)
    : CMenu(factory), m_nSelected(0), m_bMayChoose(true), m_nOffset(0), m_bDragging(false), m_nDragStartX(0),
      m_nDragFrames(0), m_nDragSlots(0), m_nLastPressX(-1), m_nLastPressY(-1), m_bFling(false),
      m_bFlingLeft(false), m_nFlingSteps(0)
{
    m_nItemCount = 2;
}

CSelectStadiumMenu::~CSelectStadiumMenu() { ReleaseAtlases(); }

void CSelectStadiumMenu::ReleaseAtlases()
{
    for (std::unique_ptr<CGLImage>& a : m_pAtlas)
        a.reset();
}

void CSelectStadiumMenu::OnEnter()
{
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_SETTINGS6))
        m_pMenuFactory->SetMenuSprite(
            std::make_unique<ASprite>("menu_2011\\MenuBG_Settings6", SCALE_LEVEL_X, 1, false).release(),
            MENU_SPRITE_SETTINGS6);
    for (int i = 0; i < 3; ++i) {
        // OnExit empties the atlases, so they are loaded again on entry. This has to happen before
        // the early return below, which would otherwise leave the carousel without pictures.
        if (m_pAtlas[i])
            continue;
        CMemoryStream s(kStadiumAtlasNames[i]);
        m_pAtlas[i] = std::make_unique<CGLImage>(s, false, GL_LINEAR, GL_LINEAR, MIPMAP_NONE, 1.0f, true);
        s.Close();
    }
    // Coming back from menu 110 keeps the selection as it was; the rest of the function would
    // replace it with the stored stadium.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == 110)
        return;
    CTournament* t = CTournament::GetTournament();
    m_nSelected = t ? (int)StoredStadium(t) : (int)kRandomStadium;
    m_bDragging = false;
    CMenu::OnEnter();
    m_nDragStartX = 0;
    m_nOffset = 0;
    m_nItemCount = 2;
    m_nDragSlots = 0;
    m_bFling = false;
    m_nFlingSteps = 0;
    m_nLastPressX = m_nLastPressY = -1;
    if (!m_pMPManager) {
        m_bCountDown = false;
        m_bShowNext = m_bShowBack = true;
        m_bMayChoose = true;
        return;
    }
    // A two-phone session: only the host chooses; the client follows the
    // session's stadium state.
    m_bCountDown = CGameNetwork::m_iNetworkMode != 0;
    // One host flag decides both buttons and the right to turn the carousel. On a client keys and
    // drags therefore change nothing, and m_nSelected comes from the session's block.
    m_bShowNext = m_bShowBack = m_bMayChoose = m_pMPManager->m_bIsParent != 0;
    // The random stadium is prepared as a step count, before it is known whether it will be
    // needed. With the count in the block, both phones can walk the same steps from stadium 3
    // instead of each drawing its own.
    if (CMPM3State_SelectStadium* st = SessionStadiumState()) {
        st->SetField(kFieldRandomStep, Math::Random(0, kStadiumRandomSteps));
        st->SetField(kFieldRandomA, Math::Random(0, 2));
        st->SetField(kFieldRandomB, Math::Random(0, 1));
    }
    UpdateMatchInfo();
}

void CSelectStadiumMenu::OnExit()
{
    ReleaseAtlases();
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

// Selects at once and leaves the movement to UpdateTouchpad: the new stadium starts 384 pixels off
// and, at 48 an update, needs 8 updates to come to rest. Until then further moves are ignored, so
// offsets cannot add up.
void CSelectStadiumMenu::OnItemMoveUp()
{
    if (m_nOffset != 0 || !m_bMayChoose)
        return;
    m_nSelected = GetLastStadium(m_nSelected);
    m_nOffset = -kSlotWidth;
}

void CSelectStadiumMenu::OnItemMoveDown()
{
    if (m_nOffset != 0 || !m_bMayChoose)
        return;
    m_nSelected = GetNextStadium(m_nSelected);
    m_nOffset = kSlotWidth;
}

void CSelectStadiumMenu::OnItemMoveLeft() { PlaySound(m_pGame, kSoundMove); }

void CSelectStadiumMenu::OnItemMoveRight() { PlaySound(m_pGame, kSoundMove); }

void CSelectStadiumMenu::OnItemPageUp()
{
    if (!m_bMayChoose || m_nOffset != 0)
        return;
    GoNext();
    PlaySound(m_pGame, kSoundConfirm);
}

// The cast is unchecked, so the state number is tested first. In any other state the result is
// null, which callers have to handle.
CMPM3State_SelectStadium* CSelectStadiumMenu::SessionStadiumState() const
{
    if (!m_pMPManager || !m_pMPManager->m_pCurState)
        return nullptr;
    const int state = m_pMPManager->m_nCurState;
    if (state != MPM3_STATE_SELECT_STADIUM && state != MPM3_STATE_MATCH_SETTING)
        return nullptr;
    return static_cast<CMPM3State_SelectStadium*>(m_pMPManager->m_pCurState);
}

CDevice* CSelectStadiumMenu::MatchDevice() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    return ai ? ai->GetDevice() : nullptr;
}

void CSelectStadiumMenu::TakeSessionChoice(const uint8_t* block, bool host)
{
    // The state only takes a host's block with a stadium of 0-16.
    const int chosen = MsgU16(block, kFieldStadium);
    if (!host && chosen >= 0 && chosen < kStadiumCount)
        m_nSelected = chosen;
    if (m_nSelected == kRandomStadium) {
        if (CDevice* device = MatchDevice()) {
            _NewMatchInfo* info = device->GetMatchInfo();
            const int step = MsgU16(block, kFieldRandomStep);
            // Steps 0 to 13 from stadium 3 give 3, 0, 1, 2, 5, 6, 7, 9, 10, 11, 13, 14, 15 and 4,
            // so the result is never 16 itself, which lies 14 steps away. A larger number in the
            // block counts as 0 and gives stadium 3.
            info->m_nStadium = (int16_t)GetStadium(kStadiumRandomBase, step <= kStadiumRandomSteps ? step : 0);
            info->m_nTemperature = (int16_t)block[kByteTemperature];
            info->m_nWind = (uint16_t)block[kByteWind];
        }
    }
}

void CSelectStadiumMenu::UpdateDataFromMPManager()
{
    if (!m_pMPManager || !m_pMPManager->m_pCurState)
        return;
    if (CMPM3State_SelectStadium* st = SessionStadiumState()) {
        if (m_pMPManager->m_bIsParent)
            st->SetField(kFieldStadium, m_nSelected);
        TakeSessionChoice(st->m_Block, m_pMPManager->m_bIsParent != 0);
        return;
    }
    if (m_pMPManager->m_nCurState == MPM3_STATE_SELECT_STRIP) {
        // The host has confirmed: the client stores the same choice, and
        // both go on to the kits. A slow client may have passed through
        // stadium choice within one frame: the host's block its state took.
        if (!m_pMPManager->m_bIsParent) {
            if (const uint8_t* block = m_pMPManager->GetHostStadiumBlock())
                TakeSessionChoice(block, false);
            // In this session state GoNext stores the stadium but returns before it confirms or
            // changes the menu. The ChangeMenu below is what leaves the screen, for host and
            // client alike.
            GoNext();
        }
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(2);
    }
}

void CSelectStadiumMenu::Update()
{
    UpdateDataFromMPManager();
    CMenu::Update();
}

void CSelectStadiumMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    if (!m_bMayChoose)
        return;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    const bool pressed = pad && pad->IsPressed();
    const stTouchPoint p = pad ? pad->GetPoint() : stTouchPoint{0, 0};
    if (!m_bDragging) {
        if (pressed && p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom &&
            m_nClickEffect < 0) {
            m_bDragging = true;
            m_bFling = false;
            m_nDragStartX = p.x;
            m_nDragFrames = 0;
            m_nLastPressX = p.x;
            m_nLastPressY = p.y;
            return;
        }
    } else if (pressed) {
        // Only updates in which the point moved are counted, so m_nDragFrames is a number of
        // movements and a finger held still does not lower the speed.
        if (p.x == m_nLastPressX && p.y == m_nLastPressY)
            return;
        m_nLastPressX = p.x;
        m_nLastPressY = p.y;
        m_nDragSlots = DragSlotCount(m_nOffset);
        ++m_nDragFrames;
        m_nOffset = p.x - m_nDragStartX;
        return;
    } else {
        // Released: a short fast swipe flings one stadium further.
        const int speed = m_nDragFrames > 0 ? std::abs(m_nOffset) / m_nDragFrames : 0;
        // Speed is the whole distance divided by the movements: -450 pixels in 3 movements gives
        // 150 and is a fling, while the same distance in 5 gives 90 and turns by distance alone.
        m_bFling = m_nDragFrames <= kFlingFrames && std::abs(m_nOffset) > kFlingDistance && speed > kFlingSpeed;
        m_bFlingLeft = m_nOffset < 0;
        m_nFlingSteps = 1;
        m_bDragging = false;
        m_nDragSlots = DragSlotCount(m_nOffset);
        m_nSelected = GetStadium(m_nSelected, m_nDragSlots);
        // The turned stadiums are now part of the selection, so some of the offset is given back.
        // A drag of -100 selects the next stadium and leaves -100 + 230 = 130, which then slides
        // to 82, 34 and 0.
        m_nOffset += m_nDragSlots * kDragSlotPixels;
        m_nDragSlots = 0;
        m_nLastPressX = m_nLastPressY = -1;
        if (m_bFling) {
            // One stadium more in the swipe's direction; the carousel then
            // slides back to rest on it.
            const int dir = m_bFlingLeft ? 1 : -1;
            // In the example of -450 in 3 movements, two stadiums were turned above and the offset
            // became 10. The fling selects a third and sets 394, nine updates from rest.
            m_nSelected = GetStadium(m_nSelected, dir);
            m_nOffset += dir * kSlotWidth;
            m_bFling = false;
            m_nFlingSteps = 0;
        }
        return;
    }
    // Not dragging: the carousel slides back to rest.
    if (m_nOffset > kReturnStep - 1)
        m_nOffset -= kReturnStep;
    else if (m_nOffset < -(kReturnStep - 1))
        m_nOffset += kReturnStep;
    else
        m_nOffset = 0;
}

void CSelectStadiumMenu::GoNext()
{
    int id = m_nSelected;
    // Brings any number into 0-16: -1 becomes 16 here, while 40 is folded to 6 below and -20
    // becomes -3 here and then 14.
    if (id < 0)
        id += kStadiumCount;
    if (id < 0 || id > kRandomStadium)
        id = ((id % kStadiumCount) + kStadiumCount) % kStadiumCount;
    m_nSelected = id;
    if (CTournament* t = CTournament::GetTournament()) {
        // The choice itself is saved, 16 included, while the stadium drawn for it goes only into
        // the match record. The next entry therefore offers the random stadium again.
        StoredStadium(t) = (signed char)id;
        t->SaveSetting();
    }
    if (CDevice* device = MatchDevice()) {
        _NewMatchInfo* info = device->GetMatchInfo();
        // In a session the random stadium was resolved by the exchange, alike
        // on both phones.
        if (id != kRandomStadium)
            info->m_nStadium = (int16_t)id;
        else if (!m_pMPManager)
            info->m_nStadium = (int16_t)GetStadium(kStadiumRandomBase, Math::Random(0, kStadiumRandomSteps));
        if (info->m_nStadium == 12)
            info->m_nWeather = 0;
    }
    // Without a session the confirmation ends with the change of menu. In a session the host only
    // marks its choice as confirmed, and the menu changes in UpdateDataFromMPManager.
    if (!m_pMPManager) {
        if (m_pMenuFactory)
            m_pMenuFactory->ChangeMenu(2);
        return;
    }
    CMPM3State_SelectStadium* st = SessionStadiumState();
    if (!st || m_pMPManager->m_nCurState != MPM3_STATE_SELECT_STADIUM)
        return;
    const bool host = CGameNetwork::m_iNetworkMode == 3 ? m_pMPManager->GetAID() == 1 : m_pMPManager->m_bIsParent != 0;
    if (!host)
        return;
    st->SetField(kFieldDirectConfirm1, 1);
    st->SetConfirmed();
}

// On a client the request has no effect, which matches the back button that OnEnter hides there.
void CSelectStadiumMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (!m_pMPManager)
        m_pMenuFactory->ChangeMenu(4);
    else if (m_pMPManager->m_bIsParent)
        m_pMenuFactory->ChangeMenu(51);
}

void CSelectStadiumMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CSelectStadiumMenu::DrawStadiumPage(CGraphics* g)
{
    if (!g)
        return;
    for (int k = -2; k <= 2; ++k) {
        const int id = GetStadium(m_nSelected, k);
        const StadiumThumb th = GetStadiumThumb(id);
        CImage* image = (th.atlas >= 0 && th.atlas < 3) ? m_pAtlas[th.atlas].get() : nullptr;
        // Distance from the middle in units of 256 pixels. w = 0 gives scale 1.5 and tilt -15; w =
        // 1 gives 1.05 and -10.5, the same as the fixed values for pictures further out, so the
        // size changes without a jump.
        const float w = (float)std::abs(m_nOffset + 256 * k) / 256.0f;
        float s = 1.05f, tilt = -10.5f;
        if (w <= 1.0f) {
            s = 1.5f * (1.0f - 0.3f * w);
            tilt = -10.0f * s;
        }
        if (g_pGL) {
            // OpenGL applies the last of these calls to a vertex first: a point near the picture's
            // middle is moved to the origin, then the picture is scaled, turned and moved to its
            // place. Without that first shift it would grow and turn about its top left corner.
            g_pGL->glPushMatrix();
            g_pGL->glTranslatef((float)(m_nOffset + 460 + 345 * k), 260.0f, 0.0f);
            g_pGL->glRotatef(tilt, 1.0f, 0.0f, 0.0f);
            g_pGL->glRotatef(tilt, 0.0f, 1.0f, 0.0f);
            g_pGL->glRotatef(-3.0f, 0.0f, 0.0f, 1.0f);
            g_pGL->glScalef(s, s, 1.0f);
            g_pGL->glTranslatef(-127.0f, -76.0f, 0.0f);
        }
        // Corners as x, y pairs. The left edge runs from 0 to 172 and the right one from 12 to
        // 160, so the picture narrows to the right as if seen at an angle.
        int corners[8] = {5, 0, 5, 172, 225, 160, 225, 12};
        if (image)
            g->DrawRegionWithVertex(image, th.x, th.y, th.w, th.h, 0, 0, 0, 0, corners);
        // Pairs with the push above even when the image is missing, so one picture's transform
        // does not carry over to the next.
        if (g_pGL)
            g_pGL->glPopMatrix();
    }
}

void CSelectStadiumMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    DrawStadiumPage(g);
    g->m_color = kLineColour;
    g->DrawRect(8, 60, W - 16, 367);
    g->DrawLine(8, 115, W - 8, 115);
    g->m_color = 0xFFFFFFFFu;
    if (ASprite* bg = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr) {
        bg->PaintAndUpdateCurrentAnimation(g, 2, 60, 270, 0, 0, 0);
        bg->PaintAndUpdateCurrentAnimation(g, 3, W - 60, 270, 0, 0, 0);
    }
    Frame(m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE) : nullptr, g, 19, 125, 84);

    // During a drag this follows the drag while m_nSelected stays put; at rest m_nDragSlots is 0
    // and the two agree.
    const int shown = GetStadium(m_nSelected, m_nDragSlots);
    CFont* f = Font(5);
    if (f) {
        f->SetFontColor(0);
        if (GlyphLanguage(lang)) {
            if (CGlobal* global = GetGlobal()) {
                static const int16_t kCity[kStadiumCount] = {2301, 2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309,
                                                             2316, 2310, 2311, 2312, 2310, 2313, 2314, 1794};
                static const int16_t kCountry[16] = {503, 498, 496, 508, 508, 550, 506, 498,
                                                     496, 498, 498, 503, 530, 498, 563, 534};
                // kCountry has no entry for 16, so the random stadium is captioned with one text
                // alone.
                if (shown >= 0 && shown < 16)
                    global->FormatMultiLanguageStr("%s%c%s", (int)kCity[shown], (int)'.', (int)kCountry[shown]);
                else
                    global->FormatMultiLanguageStr("%s", (int)kCity[kRandomStadium]);
                DrawGlyphLine(f, g, lang, 440, 101, 1);
            }
        } else {
            char buf[160];
            GetStadiumPositionByStadiumID(buf, (int)sizeof buf, shown);
            f->DrawString(g, buf, 440, 110, 3);
        }
        if (shown >= 0 && shown < kRandomStadium) {
            if (GlyphLanguage(lang)) {
                if (CGlobal* global = GetGlobal()) {
                    global->FormatMultiLanguageStr("%s - %s", kNameText[shown], kSecondText[shown]);
                    DrawGlyphLine(f, g, lang, 400, 398, 1);
                }
            } else {
                const char* name = StringInGame::GetText(kNameText[shown]);
                const char* second = StringInGame::GetText(kSecondText[shown]);
                char line[160];
                std::snprintf(line, sizeof line, "%s - %s", name ? name : "", second ? second : "");
                f->DrawString(g, line, 400, 420, 33);
            }
        }
    }
}
