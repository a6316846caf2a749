/*
 * Runs the behaviour that menu screens share. Each Update advances the count-down and then either
 * reads touches or lets a running click effect finish. A tap on an item or a button only records a
 * pending action, and GoBack or GoNext follows once the effect has run out. Paint draws the
 * background under one scale and the title, items, ticker, command bar and count-down under
 * another, then gives Draw3D its turn. The count-down clock and the ticker position are static, so
 * they carry over from one screen to the next unless something resets them.
 */
#include "src/game/menus/Menu.h"

#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Display.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/Online/OnlineManager.h"
#include "src/Online/RSSUtility.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/GSMenu.h"
#include "src/game/Game.h"
#include "src/game/ShellGlobals.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// Elapsed count-down time in milliseconds, followed by the clock reading of the last update, where
// 0 means that no reading has been taken yet.
uint32_t CMenu::m_uiCountDownMTime = 0;
uint32_t CMenu::m_uiLastMTime = 0;
CMultiPlayerManager3* CMenu::m_pMPManager = nullptr;
int CMenu::m_nCurRssFeed = 0;
// Scroll position shared by DrawRSSFeed and DrawMessage; each of them moves it on when it draws.
int CMenu::m_nMessagePos = 300;

namespace {

// Screens that share one running count-down: ResetCountDown keeps the elapsed time when the
// current or the previous screen is listed here.
const int iCheckMenuList[9] = {7, 6, 9, 8, 109, 3, 10, 110, 23};
// Sprite frames indexed by digit value, ones here and tens in the next table: 7 is frame 28 as
// ones and 38 as tens.
const int digitMap0x[10] = {31, 22, 23, 24, 25, 26, 27, 28, 29, 30};
const int digitMapx0[10] = {41, 32, 33, 34, 35, 36, 37, 38, 39, 40};
// Text ids by m_nNextLabel. The new style accepts all eight entries, the old style the first five,
// and any other index falls back to 238.
const unsigned kNextLabels[8] = {238, 1371, 194, 1504, 206, 1527, 2370, 1592};

// Title position and anchor by orientation 0-3.
const int kTitleX[4] = {19, 6, 6, 314};
const int kTitleY[4] = {8, 2, 24, 2};
const int kTitleAnchor[4] = {20, 20, 20, 24};

// Updates left until the title animation plays again; shared by all screens, so a change of screen
// does not restart the wait.
int s_nFlashDelay = 60;
// Set by the base class's Draw3D: the screen drew no 3D part.
bool s_bNo3D = false;

bool Contains(const stMenuTouchRect& r, int px, int py)
{
    // The right and bottom edges are excluded: x 10 with width 5 covers 10 to 14, so rectangles
    // that touch never both claim a point.
    return r.x <= px && px < r.x + r.width && r.y <= py && py < r.y + r.height;
}

ASprite* Slot(CMenuFactory* f, MENU_ASPRITE s) { return f ? f->GetMenuSprite(s) : nullptr; }

void PaintFrame(ASprite* s, CGraphics* g, int frame, int x, int y, int flags = 0)
{
    // A null sprite or a frame the sprite does not have draws nothing, which lets callers pass the
    // result of Slot unchecked.
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, flags, 0, 0);
}

char* Text(int id) { return StringInGame::GetText(id); }

// The background and the rest of a screen are scaled separately to the
// screen (both 1.0 on the game's own screen size).
void PushScale(float sx, float sy)
{
    if (!g_pGL)
        return;
    // The scale goes in as 16.16 fixed point, so 1.5 becomes 98304. Each PushScale needs its
    // PopScale, or the scale would stay in force for later drawing.
    g_pGL->glPushMatrix();
    g_pGL->glScalex((int)(sx * 65536.0f), (int)(sy * 65536.0f), 0x10000);
}

void PopScale()
{
    if (g_pGL)
        g_pGL->glPopMatrix();
}

}  // namespace

bool DoCheckMenuListOr(Menus id)
{
    for (int v : iCheckMenuList)
        if (v == id)
            return true;
    return false;
}

bool DoCheckMenuListAnd(Menus id) { return !DoCheckMenuListOr(id); }

CMenu::CMenu(CMenuFactory* factory)
    : m_nWaitTextId(1510), m_bFlag(0), m_pGame(factory ? factory->GetGame() : nullptr),
      m_pDevice(factory ? factory->GetDevice() : nullptr), m_pMenuFactory(factory), m_pFonts{},
      m_pSprite(nullptr), m_pCountDownSprite(nullptr), m_bCountDown(false), m_bCountDownReached(false),
      m_uiCountDownLimit(60000), m_bCountDownFired(false), m_nCountDownX(770), m_nCountDownY(2),
      m_nLastCursor(0), m_nCursor(0), m_nHeldItem(-1), m_nItemCount(1), m_nTouchVariant(0), m_nMenuTag(0xFFFF),
      m_nPendingAction(kPendingNone), m_nHeldKind(-1), m_nShadingSteps(10), m_nClickEffect(-1),
      m_nDisplayMode(0), m_uiTouchSound{374, 373, 373, 373, 373, 374, 372, 373, 373, 373}, m_uiHeldMask(0),
      m_vSpare0(), m_vSpare1(), m_nSpare{}, m_vSpare2(), m_nNextLabel(0), m_nBackLabel(0), m_nTickerScroll(0),
      m_bShowNext(true), m_bShowBack(true), m_bShowTicker(true)
{
    if (m_pGame)
        for (int i = 0; i < 7; ++i)
            m_pFonts[i] = m_pGame->GetFont(i);
    m_pSprite = Slot(factory, MENU_SPRITE_SHARED);
    if (m_pSprite) {
        m_pSprite->SetCurrentAnimation(8, 13, true);
        m_pSprite->SetCurrentAnimation(9, 13, true);
    }
    // The clocks are static, so constructing any menu restarts the count-down time for all of
    // them.
    m_uiCountDownMTime = 0;
    m_uiLastMTime = 0;
}

CMenu::~CMenu() {}

bool CMenu::IsNewStyleId(int id)
{
    static const int kOld[] = {1, 15, 20, 21, 28, 29, 34, 35, 39, 40, 42, 44, 74, 76, 77, 82, 87, 100, 113, 114, 120};
    if (id < 0 || id > 135)
        return false;
    // The whole block 53 to 69 is old style besides the single ids above: 52 and 70 are new style,
    // 53 and 69 are not.
    if (id >= 53 && id <= 69)
        return false;
    for (int v : kOld)
        if (v == id)
            return false;
    return true;
}

// True implies that the menu factory exists; DrawBG relies on this when it uses the factory
// without a check.
bool CMenu::isNewStyle() { return m_pMenuFactory && IsNewStyleId(m_pMenuFactory->GetCurrentMenuId()); }

int CMenu::GetOrientation()
{
    CDisplay* d = m_pGame ? m_pGame->GetDisplay() : nullptr;
    int o = d ? d->GetOrientation() : 0;
    // Turns the display's values 2, 4 and 8 into the indices 1, 2 and 3 of the four-entry position
    // tables; anything else counts as 0, so the index is always in range.
    return o == 2 ? 1 : o == 4 ? 2 : o == 8 ? 3 : 0;
}

int CMenu::GetChampionStrId(int stage)
{
    // Must be tested first, since -1 would also pass the test for stages below 8.
    if (stage == -1)
        return 2097;
    if (stage < 8)
        return 2121;
    if (stage <= 9)
        return 2122;
    if (stage <= 11)
        return 2123;
    if (stage == 12)
        return 2124;
    return 2125;
}

int CMenu::GetPlayingRegion(unsigned short team)
{
    const STeamExDatabase* info = CDataBase::GetTeamInfo(team);
    // One style byte holds two values: the low four bits are used here, the high four in
    // GetPassStyle. For 0x7A the low half is 10 and gives 1854, the high half is 7 and gives 1852.
    // A team without a record counts as 0.
    const int n = info ? info->data[STeamExDatabase::kStyle] & 0x0F : 0;
    if (n >= 5 && n <= 9)
        return 1855;
    if (n >= 10 && n <= 14)
        return 1854;
    return 1856;  // 0-4 and 15
}

int CMenu::GetPassStyle(unsigned short team)
{
    const STeamExDatabase* info = CDataBase::GetTeamInfo(team);
    const int n = info ? info->data[STeamExDatabase::kStyle] >> 4 : 0;
    if (n >= 4 && n <= 6)
        return 1851;
    if (n >= 7 && n <= 10)
        return 1852;
    if (n >= 11 && n <= 14)
        return 1853;
    return 1850;  // 0-3 and 15
}

int CMenu::GetTeamIDInCurrentState()
{
    // During a multiplayer session with a current state the team comes from that state; otherwise
    // the locally controlled team is used.
    CMultiPlayerManager3* mp = CMultiPlayerManager3::GetMultiPlayerManager3();
    if (mp && mp->m_pCurState)
        return mp->m_pCurState->GetTeamID();
    return CTRL_TEAM_GAMEPLAY();
}

void CMenu::SetFPSandRefreshCountDown(int n)
{
    if (m_pGame)
        m_pGame->SetFpsModify(n);
}

// --- Cursor --------------------------------------------------------------------------

void CMenu::OnItemMoveUp()
{
    if (m_nItemCount <= 0)
        return;
    // Adding the count before subtracting one keeps the dividend from going negative at the top:
    // from item 0 of 5 this is 4 % 5, the last item.
    m_nCursor = (m_nCursor + m_nItemCount - 1) % m_nItemCount;
}

// Moving down from the last item gives -1 rather than 0, so three items run 0, 1, 2, -1, 0.
// Because -1 steps to 0, the touch code can reach item 0 by setting the cursor to one less and
// moving down.
void CMenu::OnItemMoveDown() { m_nCursor = m_nCursor < m_nItemCount - 1 ? m_nCursor + 1 : -1; }

void CMenu::OnItemPageUp()
{
    if (!m_pMenuFactory)
        return;
    MenuTeamPanel& panel = m_pMenuFactory->GetTeamPanel(2);
    // The area wraps within 0 to 2, and the index restarts at 0 because the old one belonged to
    // the area being left.
    panel.area = panel.area == 0 ? 2 : panel.area - 1;
    panel.index = 0;
}

void CMenu::OnItemPageDown()
{
    if (!m_pMenuFactory)
        return;
    MenuTeamPanel& panel = m_pMenuFactory->GetTeamPanel(2);
    panel.area = panel.area >= 2 ? 0 : panel.area + 1;
    panel.index = 0;
}

void CMenu::OnEnter()
{
    ASprite* bg = Slot(m_pMenuFactory, MENU_SPRITE_MENUBG);
    if (isNewStyle() && bg)
        bg->SetCurrentAnimation(5, 8, false);
    m_nTickerScroll = 0;
    m_nHeldKind = -1;
}

bool CMenu::UpdateClickEffect()
{
    // Returns true only on a call that finds the count already used up: a count of 3 gives false
    // three times and true on the fourth call.
    if (m_nClickEffect <= 0)
        return true;
    --m_nClickEffect;
    return false;
}

// --- Frame update -----------------------------------------------------------------------

void CMenu::Update()
{
    ASprite* bg = Slot(m_pMenuFactory, MENU_SPRITE_MENUBG);
    // The wait only counts down while animation 5 is finished, so the pause lies between two runs
    // and does not include the run itself.
    if (isNewStyle() && bg && bg->IsAnimationDone(5)) {
        if (s_nFlashDelay > 0)
            --s_nFlashDelay;
        if (s_nFlashDelay == 0) {
            s_nFlashDelay = m_pGame ? Math::PresentationRandom(40, 80) : 60;
            bg->SetCurrentAnimation(5, 8, false);
        }
    }

    UpdateCountDown();

    // A negative count means that no click effect is running, and only then is input read; menu
    // shading blocks it as well. While an effect runs, further taps cannot replace the pending
    // action.
    if (m_nClickEffect < 0) {
        if (!m_pMenuFactory || m_pMenuFactory->GetMenuShadingCount() == 0) {
            UpdateKeypad();
            UpdateTouchpad();
        }
    } else if (UpdateClickEffect()) {
        // Everything other than back and none leads to GoNext, including an item tap, which stores
        // the cursor value as its pending action.
        if (m_nPendingAction == kPendingBack)
            GoBack();
        else if (m_nPendingAction != kPendingNone)
            GoNext();
        EndClickEffect();
    }

    UpdateCommandBar();

    // Screen-saver requests left by screens and the match.
    if (g_bEnableScreenSaverRequest) {
        // The platform hook is optional; the request is cleared and the state recorded whether or
        // not one is installed.
        if (g_platformPages.enableScreenSaver)
            g_platformPages.enableScreenSaver();
        g_bEnableScreenSaverRequest = false;
        g_currentScreenSaver = true;
    }
    // Handled after the enable request, so when both are pending the screen saver ends up
    // disabled.
    if (g_bDisableScreenSaverRequest) {
        if (g_platformPages.disableScreenSaver)
            g_platformPages.disableScreenSaver();
        g_bDisableScreenSaverRequest = false;
        g_currentScreenSaver = false;
    }
}

// Picks the sound for a touch that was acted on; 0 means silence. The table gives the default by
// touch type, and the cases silence or replace it for particular screens.
unsigned CMenu::TouchSoundFor(int type, int value)
{
    const int screen = m_pMenuFactory ? m_pMenuFactory->GetCurrentMenuId() : -1;
    const int sub = m_pMenuFactory ? m_pMenuFactory->m_nSubState : 0;
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : -1;
    auto in = [screen](std::initializer_list<int> ids) {
        for (int v : ids)
            if (v == screen)
                return true;
        return false;
    };
    // Keeps the index within the ten entries of the sound table; unknown touch types stay silent.
    if (type < 0 || type > 9)
        return 0;
    unsigned sound = m_uiTouchSound[type];
    switch (type) {
    case TOUCH_ITEM:
        if (in({7, 19, 36, 78, 81, 95, 117}))
            return 0;
        // On these two screens only value 0 sounds. The silencing tests have to come before the
        // fixed sounds below, which would otherwise answer for the other values too.
        if ((screen == 1 || screen == 109) && value != 0)
            return 0;
        if (screen == 0 && (value == 10 || value == 11))
            return 0;
        if (screen == 118 && (sub == 4 || ((sub == 5 || sub == 6) && value == 0)))
            return 0;
        // The side that is not the parent gets no sound for this item on screen 5.
        if (screen == 5 && value == 2 && m_pMPManager && !m_pMPManager->m_bIsParent)
            return 0;
        if (screen == 1)
            return 375;
        if (screen == 109)
            return 374;
        if (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_TROPHY)
            return 373;
        return sound;
    case TOUCH_LEFT:
        if (in({23, 25, 83, 96, 125}))
            return 0;
        return screen == 6 ? 372 : sound;
    case TOUCH_RIGHT:
        if (in({23, 96, 106, 125}))
            return 0;
        return screen == 6 ? 374 : sound;
    case TOUCH_UP:
        return in({2, 83, 106}) ? 0 : sound;
    case TOUCH_DOWN:
        return screen == 2 ? 0 : sound;
    case TOUCH_NEXT:
        if (in({4, 23, 125}) || (screen == 6 && sub == 8) || (screen == 7 && sub == 7) ||
            (screen == 92 && flow == 23))
            return 0;
        return sound;
    case TOUCH_PAGE_UP:
        return (in({2, 3, 4, 16}) || (screen == 6 && sub == 8)) ? 0 : sound;
    case TOUCH_PAGE_DOWN:
        return (in({4, 16}) || (screen == 6 && sub == 8)) ? 0 : sound;
    case TOUCH_ITEM_SELECT:
        if (in({23, 125}))
            return 0;
        // Competition type 19 and the history-challenge list offset belong
        // to the competition screens; they silence this sound themselves.
        return sound;
    default:
        return sound;
    }
}

void CMenu::UpdateTouchpad()
{
    // The held state is rebuilt from nothing on each call, so a highlight disappears as soon as
    // the finger leaves the rectangle or is lifted.
    m_uiHeldMask = 0;
    m_nHeldItem = -1;
    m_nHeldKind = -1;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    // A missing list counts as empty, and a count out of range is dropped to 0 rather than
    // clamped. The loops below therefore never touch a null list or read past its rectangles.
    int count = list ? list->count : 0;
    if (count < 0 || count > stMenuTouchList::kMaxRects)
        count = 0;

    if (pad->IsPressed()) {
        // The walk goes on after a hit: the mask collects the rectangles under the finger, and
        // where buttons or items overlap the lowest index sets the held kind last.
        for (int i = count - 1; i >= 0; --i) {
            const stMenuTouchRect& r = list->rects[i];
            if (!Contains(r, p.x, p.y))
                continue;
            // The mask has 32 bits, and a shift by 32 or more would be undefined; later rectangles
            // still set the held kind.
            if (i < 32)
                m_uiHeldMask |= 1u << i;
            if (r.type == TOUCH_NEXT)
                m_nHeldKind = 0;
            else if (r.type == TOUCH_BACK)
                m_nHeldKind = 1;
            else if (r.type == TOUCH_ITEM) {
                m_nHeldKind = 2;
                m_nHeldItem = r.value;
            }
        }
    } else if (pad->WasPressed()) {
        // Actions happen on release. The walk stops at the first hit, so of overlapping rectangles
        // the one added last acts, and it acts alone.
        for (int i = count - 1; i >= 0; --i) {
            const stMenuTouchRect& r = list->rects[i];
            if (!Contains(r, p.x, p.y))
                continue;
            // Saved before the handlers run, since most of them move the cursor.
            m_nLastCursor = m_nCursor;
            bool acted = true;
            switch (r.type) {
            case TOUCH_ITEM:
                if (m_nCursor != r.value) {
                    // The cursor reaches the item through OnItemMoveDown instead of being set
                    // directly: for value 3 it goes to 2 and is moved down to 3. An item already
                    // under the cursor skips the move.
                    m_nCursor = r.value - 1;
                    OnItemMoveDown();
                }
                StartClickEffect();
                // Taken after the move, so it holds the cursor's final value and not the value of
                // the rectangle.
                m_nPendingAction = m_nCursor;
                break;
            case TOUCH_LEFT:
                // 255 marks an arrow without a row of its own, which acts on the current row. Any
                // other value selects the row first, so that the handler changes the right one.
                if (r.value != 255)
                    m_nCursor = r.value;
                OnItemMoveLeft();
                break;
            case TOUCH_RIGHT:
                if (r.value != 255)
                    m_nCursor = r.value;
                OnItemMoveRight();
                break;
            case TOUCH_UP:
                OnItemMoveUp();
                break;
            case TOUCH_DOWN:
                OnItemMoveDown();
                break;
            case TOUCH_NEXT:
                // A hidden button may still have its rectangle in the list; it then does nothing
                // and makes no sound.
                if (m_bShowNext) {
                    StartClickEffect();
                    m_nPendingAction = kPendingNext;
                } else {
                    acted = false;
                }
                break;
            case TOUCH_BACK:
                if (m_bShowBack) {
                    StartClickEffect();
                    m_nPendingAction = kPendingBack;
                } else {
                    acted = false;
                }
                break;
            case TOUCH_PAGE_UP:
                OnItemPageUp();
                break;
            case TOUCH_PAGE_DOWN:
                OnItemPageDown();
                break;
            case TOUCH_ITEM_SELECT:
                // Only moves the cursor to the item; unlike TOUCH_ITEM it starts no click effect
                // and leaves the pending action alone.
                m_nCursor = r.value - 1;
                OnItemMoveDown();
                break;
            default:
                break;
            }
            if (acted) {
                // Asked after the handler has run, so the screen and sub-state it looks at are
                // those the handler left behind.
                unsigned sound = TouchSoundFor(r.type, r.value);
                if (sound && m_pGame && m_pGame->GetSoundManager())
                    m_pGame->GetSoundManager()->PlaySFX(sound, 0, 0);
            }
            break;
        }
    }

    CRSSUtility::UpdateNet();

    // A tap on the ticker opens the news reader.
    if (!m_pMPManager && !COnlineManager::GetInstance() && pad->IsNewPress() && m_bShowTicker && m_pGame &&
        m_pGame->IsNewsFeedEnabled() && !CRSSUtility::IsBusy() && CRSSUtility::GetCount() > 0 && m_pMenuFactory &&
        !m_pMenuFactory->m_bChangeLocked && p.x > 119 && p.x < 720 && p.y > 439 && p.y < 480) {
        // The ticker strip, x 120 to 719 and y 440 to 479, works as a switch: it opens screen 110
        // from elsewhere and calls GoBack when that screen is already showing.
        if (m_pMenuFactory->GetCurrentMenuId() == 110) {
            CMenu* reader = m_pMenuFactory->GetMenu(110);
            if (reader)
                reader->GoBack();
        } else {
            m_pMenuFactory->ChangeMenu(110, 0, 0, 10);
        }
    }
}

// --- Count-down ------------------------------------------------------------------------

void CMenu::ResetCountDown()
{
    const int s = m_pMenuFactory ? m_pMenuFactory->GetCurrentMenuId() : 0;
    const int p = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : 0;
    const bool inMatch = m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH;
    // The elapsed time restarts only when neither the current nor the previous screen is in the
    // shared list, or on screen 5 during a match. Going from 7 to 6 therefore keeps the time
    // already used.
    if ((DoCheckMenuListAnd(s) && DoCheckMenuListAnd(p)) || (inMatch && s == 5))
        m_uiCountDownMTime = 0;
    // Listed screens and screen 5 get 90 seconds outside a match; everything else gets 60.
    m_uiCountDownLimit = ((DoCheckMenuListOr(s) || s == 5) && !inMatch) ? 90000 : 60000;
    m_bCountDownReached = false;
    m_bCountDownFired = false;
    // With no previous reading, the next update only notes the time and adds nothing, so the time
    // before the reset is not charged.
    m_uiLastMTime = 0;
    m_pCountDownSprite = Slot(m_pMenuFactory, MENU_SPRITE_PAUSE);
}

void CMenu::UpdateCountDown()
{
    const uint32_t t = m_pGame ? (uint32_t)m_pGame->GetCurMTime() : 0;
    const bool pausedByClient = m_pMPManager && m_pMPManager->m_nPauseRequest == 2;
    // The elapsed time is added inside the condition, and only when the earlier tests let
    // evaluation get that far: running, not paused, below the limit and with a previous reading.
    // At 59,990 of 60,000 a frame of 16 ms gives 60,006 and falls through to the else branch.
    if (!m_bCountDown || pausedByClient ||
        (m_uiCountDownMTime < m_uiCountDownLimit &&
         (m_uiLastMTime == 0 || (m_uiCountDownMTime += t - m_uiLastMTime) < m_uiCountDownLimit))) {
        // Also noted while stopped or paused, so the time spent waiting is not added in one lump
        // on resuming.
        m_uiLastMTime = t;
    } else {
        m_bCountDownReached = true;
        // Stops the clock and, because DrawCountDown tests the same flag, takes the digits off the
        // screen.
        m_bCountDown = false;
        m_uiLastMTime = t;
    }
    if (m_bCountDownReached && !m_bCountDownFired) {
        // Set before the call, so a ResetCountDown made inside it is not undone afterwards. Until
        // such a reset the time-out fires once.
        m_bCountDownFired = true;
        UpdateCountDownReach();
    }
}

void CMenu::UpdateCountDownReach()
{
    const int screen = m_pMenuFactory ? m_pMenuFactory->GetCurrentMenuId() : -1;
    // Running out of time during a match backs out of the screen, except on screen 26; everywhere
    // else it moves on as if next had been chosen.
    if (m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH && screen != 26)
        GoBack();
    else
        GoNext();
}

// --- Drawing -----------------------------------------------------------------------------

void CMenu::SetupBackground()
{
    // DrawBG compares the current mode with this one and calls here again when they differ.
    m_nDisplayMode = m_pGame ? (int)m_pGame->GetCurrentDisplayMode() : 0;
    // The menu camera's field of view and eye are set by the screens that
    // draw a 3D preview; this program's screens draw none.
}

void CMenu::Paint(CGraphics* g)
{
    if (!g)
        return;
    g->EnableBatch(false);
    g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    // The background has its own scale, so it is popped before the second scale is pushed; nested,
    // the two would multiply.
    PushScale(SCALE_LEVEL_BG_X, SCALE_LEVEL_BG_Y);
    DrawBG(g);
    PopScale();
    PushScale(SCALE_LEVEL_X, SCALE_LEVEL_Y);
    DrawTitle(g);
    DrawItems(g);
    if (m_bShowTicker && m_pGame && m_pGame->IsNewsFeedEnabled())
        DrawRSSFeed(g);
    DrawCommandBar(g);
    DrawCountDown(g);
    if (m_pMenuFactory)
        m_pMenuFactory->DrawBall();
    PopScale();
    g->EndDraw2D(true);
    SetupBackground();
    // Cleared just before Draw3D, whose base version sets it again. If it stays false, the screen
    // drew something in 3D and another redraw is requested.
    s_bNo3D = false;
    Draw3D();
    if (!s_bNo3D)
        CMenuFactory::RequestRedraw();
}

void CMenu::Draw3D() { s_bNo3D = true; }

void CMenu::DrawBG(CGraphics* g)
{
    if (m_pGame && (int)m_pGame->GetCurrentDisplayMode() != m_nDisplayMode)
        SetupBackground();
    if (!isNewStyle())
        return;
    const int s = m_pMenuFactory->GetCurrentMenuId();
    MENU_ASPRITE slot = MENU_SPRITE_MENUBG_01;
    switch (s) {
    case 4: case 50: case 51: case 108: case 110: case 111: case 130: case 133: case 134: case 135:
        slot = MENU_SPRITE_SETTINGS6;
        break;
    case 11: case 23:
        slot = MENU_SPRITE_SETTINGS4;
        break;
    case 2: case 3: case 5: case 6: case 7: case 9: case 10:
        slot = MENU_SPRITE_SETTINGS2;
        break;
    default:
        break;
    }
    g->m_color = 0xFFFFFFFF;
    PaintFrame(Slot(m_pMenuFactory, slot), g, 0, 0, 0);
}

void CMenu::DrawTitle(CGraphics* g, const char* text)
{
    if (!g)
        return;
    const int o = GetOrientation();
    CFont* f = Font(5);
    if (isNewStyle()) {
        ASprite* bg = Slot(m_pMenuFactory, MENU_SPRITE_MENUBG);
        PaintFrame(bg, g, 21, 0, 0);
        // Drawing also advances animation 5, and Update waits for its end before it starts the
        // pause to the next run.
        if (bg)
            bg->PaintAndUpdateCurrentAnimation(g, 5, 0, 0, 0, 0, 0);
        if (f)
            f->SetFontColor(5);
    } else {
        if (f)
            f->SetFontColor(4);
        g->m_color = 0xFF5C1F01;
    }
    // Without a text the frame and its animation are still drawn; only the string is left out.
    if (f && text)
        f->DrawString(g, const_cast<char*>(text), kTitleX[o], kTitleY[o], kTitleAnchor[o]);
    g->ResetClip();
}

void CMenu::DrawTitle(CGraphics* g, int textId) { DrawTitle(g, Text(textId)); }

void CMenu::DrawCommandBar(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int H = m_pGame->GetViewportHeight();
    const int W = m_pGame->GetViewportWidth();
    CFont* f = Font(3);
    if (isNewStyle()) {
        g->m_color = 0xFFFFFFFF;
        ASprite* bg = Slot(m_pMenuFactory, MENU_SPRITE_MENUBG);
        if (m_bShowBack) {
            // The pending action keeps the button looking pressed after the finger is lifted,
            // until the click effect ends.
            const bool pressed = m_nPendingAction == kPendingBack || m_nHeldKind == 1;
            PaintFrame(bg, g, pressed ? 16 : 15, -14, H - 47);
            if (f) {
                f->SetFontColor(0);
                f->DrawString(g, m_nBackLabel == 9 ? 98 : 1372, 55, H - 23, 3);
            }
        }
        if (m_bShowNext) {
            const int label = m_nNextLabel < 8 ? (int)kNextLabels[m_nNextLabel] : 238;
            if (m_nPendingAction == kPendingNext || m_nHeldKind == 0) {
                PaintFrame(bg, g, 20, W - 122, H - 47);
            } else {
                // When idle, the next button is an animation from another sprite; when pressed, it
                // is a fixed frame.
                ASprite* itf = Slot(m_pMenuFactory, MENU_SPRITE_INTERFACE);
                if (itf)
                    itf->PaintAndUpdateCurrentAnimation(g, 0, W + 14, H - 47, 1, 0, 0);
            }
            if (f) {
                f->SetFontColor(0);
                f->DrawString(g, label, W - 62, H - 23, 3);
            }
        }
    } else if (f) {
        f->SetFontColor(4);
        g->m_color = 0xFFFF8000;
        if (m_bShowBack)
            f->DrawString(g, 1372, 42, 282, 33);
        if (m_bShowNext) {
            // Only labels 0 to 4 apply in the old style, so 5 to 7 show 238 here although the new
            // style has texts for them.
            const int label = m_nNextLabel < 5 ? (int)kNextLabels[m_nNextLabel] : 238;
            const int x = (m_pGame->GetLanguageIndex() == 1 && label == 1371) ? 444 : 437;
            f->DrawString(g, label, x, 282, 33);
        }
        f->SetFontColor(0);
    }
}

void CMenu::DrawCountDown(CGraphics* g)
{
    if (!m_bCountDown || !m_pCountDownSprite || !g)
        return;
    // The elapsed time can pass the limit, and the unsigned subtraction would then wrap to a huge
    // value; 0 is used instead.
    const uint32_t left = m_uiCountDownLimit > m_uiCountDownMTime ? m_uiCountDownLimit - m_uiCountDownMTime : 0;
    // Whole seconds, rounded down: 59,500 ms left shows as 59, with ones frame 30 and tens frame
    // 36.
    const int seconds = (int)(left * 0.001);
    int y = m_nCountDownY;
    if (m_pGame && m_pGame->GetCurrenState() && m_pGame->GetCurrenState()->GetPhase() == 2 && m_pMenuFactory &&
        m_pMenuFactory->GetCurrentMenuId() == 1)
        y += 20;
    ASprite* digits = Slot(m_pMenuFactory, MENU_SPRITE_MENUBG_01);
    PaintFrame(digits, g, digitMap0x[seconds % 10], m_nCountDownX, y);
    // Painted at the same position as the ones digit, so the spacing between the two comes from
    // the frames themselves.
    PaintFrame(digits, g, digitMapx0[(seconds / 10) % 10], m_nCountDownX, y);
}

void CMenu::DrawRSSFeed(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int H = m_pGame->GetViewportHeight();
    const int W = m_pGame->GetViewportWidth();
    ASprite* bg = Slot(m_pMenuFactory, MENU_SPRITE_MENUBG);
    g->m_color = 0xFFFFFFFF;
    PaintFrame(bg, g, 1, 0, 3);
    // Keeps the moving text inside the bottom 40 rows and 42 pixels away from either side; the
    // clip holds until the reset at the end.
    g->SetClip(42, H - 40, W - 84, 40);
    CFont* f = Font(2);
    const kx_rss* rss = CRSSUtility::m_rss.get();
    // Only the first channel is shown; no feed and a feed without channels both count as having no
    // items.
    const std::vector<kx_item>* items = (rss && !rss->channels.empty()) ? &rss->channels[0].items : nullptr;
    const int n = items ? (int)items->size() : 0;
    if (f && n == 0) {
        f->SetFontColor(0);
        int text = !m_pGame->IsNewsFeedEnabled() ? 2246 : CRSSUtility::IsBusy() ? 2248 : 2249;
        f->UpdateStringSize(Text(text), false);
        // A status text narrower than the strip stands still. A wider one moves one pixel per
        // frame and restarts from the other side: with W at 854 the offset climbs to 640, then
        // jumps to -640.
        if (f->GetMeasuredWidth() < W - 213) {
            m_nTickerScroll = 0;
        } else if (++m_nTickerScroll >= W - 213) {
            m_nTickerScroll = 214 - W;
        }
        f->DrawString(g, text, W / 2 - m_nTickerScroll, H - 8, 33);
    } else if (f) {
        // The items run from right to left one after the other, 1.6 pixels
        // a frame: the date, then the title 20 pixels after it.
        CMenuFactory::RequestRedraw();
        f->SetFontColor(0);
        auto shown = [&](int i) {
            const kx_item& it = (*items)[(size_t)i];
            return !it.title.empty() && !it.pubDate.empty();
        };
        // Draws item i at x and answers its span (0 when it has no date or
        // no title).
        auto draw = [&](int i, int x) {
            if (!shown(i))
                return 0;
            const kx_item& it = (*items)[(size_t)i];
            f->UpdateStringSizeEN(it.pubDate.c_str(), false);
            const int dateWidth = f->GetMeasuredWidth();
            f->UpdateStringSizeEN(it.title.c_str(), false);
            const int titleWidth = f->GetMeasuredWidth();
            f->DrawStringEN(g, it.pubDate.c_str(), x, H - 8, 36, false, false);
            f->DrawStringEN(g, it.title.c_str(), x + dateWidth + 20, H - 8, 36, false, false);
            // The span includes a gap of 100 before the next item: a date of 120 and a title of
            // 400 give 120 + 20 + 400 + 100 = 640.
            return dateWidth + 20 + titleWidth + 100;
        };
        // The index is static and outlives the feed it was chosen from, so a shorter list could
        // leave it out of range.
        if (m_nCurRssFeed < 0 || m_nCurRssFeed >= n)
            m_nCurRssFeed = 0;
        // The next item is drawn further down with this position, because the switch may already
        // have moved m_nMessagePos on by a whole span.
        const int oldPos = m_nMessagePos;
        const int span = draw(m_nCurRssFeed, (int)(m_nMessagePos * 1.6));
        // Stays on the current item when no other can be shown, so a single item follows itself
        // round the strip.
        int next = m_nCurRssFeed;
        if (n > 1 && shown((m_nCurRssFeed + 1) % n)) {
            next = (m_nCurRssFeed + 1) % n;
        } else if (n > 2) {
            // Offset 1 has just failed, so the search starts at 2 and wraps round the list without
            // coming back to the current item.
            for (int k = 2; k < n; ++k)
                if (shown((m_nCurRssFeed + k) % n)) {
                    next = (m_nCurRssFeed + k) % n;
                    break;
                }
        }
        // The span in units of the scroll position, each worth 1.6 pixels: 640 pixels are 400
        // units. At -401 the next item is drawn at -641 + 640 = -1; after the switch the position
        // is -1 and gives the same place, so the text does not jump. An item with span 0 is passed
        // once the position is below 0.
        const int d = (int)(span / 1.6);
        if (m_nMessagePos < -d) {
            m_nCurRssFeed = next;
            m_nMessagePos += d;
        }
        draw(next, span + (int)(oldPos * 1.6));
    }
    if (isNewStyle()) {
        // Painted after the text, so that these end pieces lie over it; a visible button gets a
        // second piece further in on its side.
        PaintFrame(bg, g, 2, 0, 2);
        if (m_bShowBack)
            PaintFrame(bg, g, 2, 57, 0);
        PaintFrame(bg, g, 2, W, 2, 1);
        if (m_bShowNext)
            PaintFrame(bg, g, 2, W - 57, 0, 1);
    } else {
        PaintFrame(bg, g, 2, -1, 0);
        PaintFrame(bg, g, 2, 481, 0, 1);
    }
    g->ResetClip();
    // Moves on with each drawn frame, also while only a status text is shown.
    --m_nMessagePos;
}

void CMenu::DrawWaiting(CGraphics* g, bool spinner)
{
    if (!g || !m_pGame)
        return;
    const int H = m_pGame->GetViewportHeight();
    const int W = m_pGame->GetViewportWidth();
    g->m_color = 0xFF533D85;
    g->FillRect(130, 65, 604, 365);
    g->m_color = 0xFFFFFFFF;
    CFont* f = Font(3);
    if (f) {
        f->InitPage(Text(m_nWaitTextId), 350);
        f->DrawPage(g, Text(m_nWaitTextId), W / 2, H / 2 - 25, 1, 3);
    }
    if (spinner) {
        ASprite* s = Slot(m_pMenuFactory, MENU_SPRITE_MENUBG_02);
        if (s)
            s->PaintAndUpdateCurrentAnimation(g, 0, W / 2 - 20, H / 2 + 40, 0, 0, 0);
    }
}

void CMenu::DrawMessage(CGraphics* g, char* text, int const (*box)[4])
{
    if (!g || !box)
        return;
    const int o = GetOrientation();
    // The box has one row each for x, y, width and height, with a column for each orientation.
    const int x = box[0][o], y = box[1][o], w = box[2][o], h = box[3][o];
    // The message scrolls: the next frame is drawn too.
    CMenuFactory::RequestRedraw();
    g->m_color = 0xA0004000;
    g->FillRect(x, y, w, h);
    g->SetClip(x, y, w, h);
    g->m_color = 0xFFFFFFFF;
    CFont* f = Font(2);
    if (f && text)
        f->DrawString(g, text, m_nMessagePos, y + 3, 20);
    // The position drops by two per call, with the restart tested between the steps: from -200 it
    // reaches -201, is set to w and leaves as w - 1.
    --m_nMessagePos;
    if (m_nMessagePos < -200)
        m_nMessagePos = w;
    --m_nMessagePos;
}
