/*
 * Drives the title menu, whose eight rows are split over two pages, with extra touch buttons that
 * have item numbers above the rows. A touch or key moves the cursor, and GoNext then decides
 * whether the item acts at once or the band first plays its leaving animation. In the second case
 * UpdateTouchpad waits until the animation is done and calls OnItemPressed, which combines row and
 * page into one number and opens the matching screen. The wait depends on drawing, because
 * DrawTitle is what advances the band. OnEnter also ends any running tournament and clears match
 * and network state, except on returns that keep the page.
 */
#include "src/game/menus/frontend/NewMainMenu.h"

#include <memory>

#include "engine/render/Image.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/GSMenu.h"
#include "src/game/ShellGlobals.h"
#include "src/game/GameMatchHost.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"

bool m_isPressedIGP = false;
bool g_isLoadingURL = false;

const int CNewMainMenu::kItemText[kItemCount] = {2260, 2262, 2264, 2265, 1833, 2409, 2410, 1970};

namespace {

enum { kSoundBack = 372, kSoundForward = 374 };
// Animations of player 4 of the title sheet: the band coming in, idling and
// leaving.
enum { kAnimPlayer = 4, kAnimIn = 9, kAnimIdle = 10, kAnimOut = 11 };

}  // namespace

CNewMainMenu::CNewMainMenu(CMenuFactory* factory)
    : CPagedMenu(factory), m_nItemTextIds{}, m_pTwitterImage(), m_bTouchSelecting(false)
{
    for (int i = 0; i < kItemCount; ++i)
        m_nItemTextIds[i] = kItemText[i];
    m_nItemCount = kItemCount;
    m_bShowNext = false;
    m_bShowBack = false;
}

CNewMainMenu::~CNewMainMenu()
{
    // The picture is owned here, not by the paged list.
    m_pItemImage = nullptr;
}

void CNewMainMenu::OnEnter()
{
    g_bEnableScreenSaverRequest = true;
    // OnExit drops the picture, so it is loaded again on the next entry. One that is still held is
    // reused.
    if (!m_pTwitterImage) {
        CMemoryStream s("Twitter.gtx");
        m_pTwitterImage = std::make_unique<CGLImage>(s, false, kGL_LINEAR, kGL_LINEAR, MIPMAP_NONE, 1.0f);
        s.Close();
        // A picture that did not load leaves the item its text.
        if (m_pTwitterImage->GetWidth() <= 0)
            m_pTwitterImage.reset();
    }
    // The base class only borrows this pointer. It has to be cleared before the picture is
    // released, as OnExit does.
    m_pItemImage = m_pTwitterImage.get();
    if (m_pMenuFactory)
        m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_MENUBG, kAnimPlayer, kAnimIn, false);
    // The picture and the band are set up above this test because OnExit drops the picture even
    // when the page is to stay.
    const int previous = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : -1;
    // Back from the news reader or the about screen: the page stays.
    if (previous == 110 || previous == 33)
        return;

    m_nItemCount = kItemCount;
    if (CTournament* t = CTournament::GetTournament()) {
        t->UnlockNewTeam(m_pGame ? m_pGame->GetNewTeamUnlock() : 0);
        t->ExitTournament();
    }
    // The options screen reads this same field to tell whether it was opened from a paused match,
    // so a value left from earlier must not survive here.
    if (m_pMenuFactory)
        m_pMenuFactory->m_nFlow = -1;
    if (m_pGame) {
        m_pGame->m_bHistoryChallenge = false;
        if (CGameMatchHost* host = m_pGame->GetMatchHost()) {
            host->m_flags.penaltyShootOutMode = 0;
            host->m_flags.historyChallenge = 0;
        }
        if (CAIManager* ai = m_pGame->GetAIManager())
            if (CDevice* d = ai->GetDevice())
                d->InitializeNewMatchInfo(nullptr);
        if (CMultiPlayerManager3::GetMultiPlayerManager3())
            m_pGame->CloseAllConnections();
    }
    CMultiPlayerManager3::m_iNetworkMode = 0;
    CMenu::OnEnter();
    CPagedMenu::OnEnter();
    m_nPendingAction = kPendingNone;
    m_bShowNext = false;
    // Screen 128 is opened from the last row of page 1, so returning from it shows that page
    // again. This comes after the base OnEnter calls so that its page and back arrow are the ones
    // that stand.
    if (previous == 128) {
        m_nPage = 1;
        m_bShowBack = true;
    }
}

void CNewMainMenu::OnExit()
{
    m_pItemImage = nullptr;
    m_pTwitterImage.reset();
    CPagedMenu::OnExit();
}

void CNewMainMenu::Update()
{
    // Back from a web page opened from page 1 (not the more-games page).
    if (m_isBackFromIGP && !m_isPressedIGP) {
        m_nPage = 1;
        m_bShowBack = true;
    }
    // Both flags are cleared on every update, so a return from a web page turns the page once and
    // does not hold it there.
    m_isBackFromIGP = false;
    m_isPressedIGP = false;

    // The previous-page arrow is drawn as the command bar's back button:
    // pressed while its click effect runs, and acted on as an item.
    if (m_nClickEffect == 5 && m_nPendingAction == kItemPrevPage)
        m_nPendingAction = kPendingBack;
    else if (m_nClickEffect == 0 && m_nPendingAction == kPendingBack)
        m_nPendingAction = kItemPrevPage;
    // The base update runs last so that it sees the pending action as swapped above.
    CMenu::Update();
}

void CNewMainMenu::UpdateTouchpad()
{
    if (m_bConfirming) {
        // The band is leaving: the item acts once its animation is done.
        ASprite* bg = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
        // Without a band sprite there is nothing to wait for and the item acts at once. Touches
        // are not handled until then, so the cursor still names the item that was chosen.
        if (!bg || bg->IsAnimationDone(kAnimPlayer)) {
            m_bConfirming = false;
            OnItemPressed();
        }
        return;
    }
    // A touch selects its item through the down move: the special items
    // 9-12 are reached that way only.
    m_bTouchSelecting = true;
    CMenu::UpdateTouchpad();
    m_bTouchSelecting = false;
    if (m_nHeldItem == kItemPrevPage)
        m_nHeldKind = 1;
}

void CNewMainMenu::OnItemMoveDown()
{
    // The keypad stops at the last item: the special buttons are not items.
    if (m_bTouchSelecting || m_nCursor < m_nItemCount - 1)
        ++m_nCursor;
}

void CNewMainMenu::GoNext()
{
    // The arrows are handled first and only on the page that shows them. While a web page is
    // loading, the previous-page arrow cancels the loading through GoBack and leaves the page as
    // it is. Both arrows turn the page with the same OnItemPageDown call.
    const int item = m_nCursor;
    if (item == kItemPrevPage && m_nPage == 1) {
        FrontDraw::Sound(m_pGame, kSoundBack);
        if (g_isLoadingURL) {
            GoBack();
        } else {
            StartClickEffect();
            OnItemPageDown();
        }
        return;
    }
    if (item == kItemNextPage && m_nPage == 0) {
        FrontDraw::Sound(m_pGame, kSoundForward);
        StartClickEffect();
        OnItemPageDown();
        return;
    }
    // These two buttons skip the leaving animation and act immediately.
    if ((item == kItemExit && m_nPage == 0) || item == kItemCommunity) {
        OnItemPressed();
        return;
    }
    // A second press while the band is leaving is ignored, as it would start the animation over
    // and delay the item.
    if (!m_bConfirming) {
        CPagedMenu::GoNext();
        if (m_pMenuFactory)
            m_pMenuFactory->SetCurrentAnimation(MENU_SPRITE_MENUBG, kAnimPlayer, kAnimOut, false);
    }
}

void CNewMainMenu::OnItemPressed()
{
    if (g_isLoadingURL)
        return;
    const int item = m_nCursor;
    if (item == kItemCommunity) {
        m_isZorvuEnable = true;
        return;
    }
    // Choosing anything but the community button drops its flag. DrawItems also rewrites the flag
    // on each drawn frame from the held touch mask.
    m_isZorvuEnable = false;
    if (!m_pMenuFactory)
        return;
    if (item == kItemExit) {
        if (m_nPage == 0) {
            m_pMenuFactory->m_nFlow = 75;
            m_pMenuFactory->ChangeMenu(109);
        }
        return;
    }
    // Only the four rows of a page get past this point, which keeps the sum below within 0 to 7.
    if (item < 0 || item > 3)
        return;
    // Row and page make one number: row 1 on page 0 gives 1 and opens screen 51, while row 3 on
    // page 1 gives 3 + 4 = 7 and opens screen 128.
    switch (item + 4 * m_nPage) {
    case 0:
        if (m_pGame)
            m_pGame->m_nAIType = 0;
        m_pMenuFactory->ChangeMenu(130);
        break;
    case 1:
        m_pMenuFactory->ChangeMenu(51);
        break;
    case 2:
        m_pMenuFactory->ChangeMenu(23);
        break;
    case 3:
        m_isPressedIGP = true;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_IGP);
        break;
    case 4:
        m_pMenuFactory->ChangeMenu(33);
        break;
    case 5:
        m_isTwitter = true;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_IGP);
        break;
    case 6:
        m_isFacebook = true;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_IGP);
        break;
    case 7:
        m_pMenuFactory->ChangeMenu(128);
        m_nPendingAction = kPendingNone;
        break;
    default:
        break;
    }
}

void CNewMainMenu::GoBack()
{
    // The title has no screen to return to, so back only cancels a web page that is loading, which
    // lets OnItemPressed accept presses again.
    if (g_isLoadingURL)
        g_isLoadingURL = false;
}

void CNewMainMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CNewMainMenu::DrawTitle(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFF000000;
    g->FillRect(0, 55, 144, 400);
    g->m_color = 0xFFFFFFFF;
    if (ASprite* bg = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr) {
        bg->PaintAndUpdateCurrentAnimation(g, kAnimPlayer, 0, 0, 0, 0, 0);
        // Once the band has come in it goes over to idling. While an item is confirming, the
        // finished leaving animation must stay in place, because starting the idle one here could
        // hide its end from UpdateTouchpad and the item would not act.
        if (bg->IsAnimationDone(kAnimPlayer) && !m_bConfirming)
            bg->SetCurrentAnimation(kAnimPlayer, kAnimIdle, true);
    }
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 1, 0, 3);
    CMenu::DrawTitle(g, 260);
}

void CNewMainMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    int x = 0, y = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(0, 0, x, y);
    // A reference point of exactly 0, 0 is taken as not set, and the rows then start at height 70.
    if (x == 0 && y == 0)
        y = 70;
    CPagedMenu::DrawItems(g, m_nItemTextIds, x, y);

    const int W = m_pGame->GetViewportWidth();
    const int H = m_pGame->GetViewportHeight();
    g->m_color = 0xFFFFFFFF;
    const bool community = (m_uiHeldMask & (1u << kRectCommunity)) != 0;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, community ? 66 : 65, 720, -1);
    m_isZorvuEnable = community;
    // The next-page arrow and the exit button are drawn on page 0 only, which matches GoNext and
    // OnItemPressed. They are placed from the lower right corner: in an 800 by 480 view the arrow
    // is at 680, 305 and the exit button at 680, 370.
    if (m_nPage == 0) {
        const bool arrowLit =
            (m_nClickEffect >= 0 && m_nCursor == kItemNextPage) || (m_uiHeldMask & (1u << kRectPageArrow)) != 0;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, arrowLit ? 17 : 18, W - 120, H - 175);
        const bool exitLit = m_nCursor == kItemExit || (m_uiHeldMask & (1u << kRectExit)) != 0;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, exitLit ? 56 : 57, W - 120, H - 110);
    }
}
