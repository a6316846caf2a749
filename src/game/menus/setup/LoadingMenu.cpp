/*
 * Runs one screen in two modes, a passive display during a match load and a set of control pages
 * the user can leaf through. OnEnter picks the mode from the previous screen and keeps it in
 * m_bShowBack, which input and drawing then consult through IsTipsMode. In loading mode the map
 * page and tip are drawn by lot once on entry, and progress reported later through
 * SetLoadingProgress becomes the bar. In tips mode m_nCursor is the page, and keys, swipes and
 * taps all go through TurnPage. Both modes share DrawTipMap, which lays out one row of kTipPages.
 */
#include "src/game/menus/setup/LoadingMenu.h"

#include <cstdio>
#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/system/StringInGame.h"
#include "src/system/TouchScreen.h"
#include "src/system/Touchpad.h"

// Rows 0-4 belong to one control scheme and rows 5-9 repeat the same left headings for the other;
// MapPageFor and the picture choice in DrawTipMap rely on this split. Label order matters too: a
// page's own labels come first, then its pair of scheme texts, then the explanations. The last
// number must equal the labels filled in, at most 8.
const CLoadingMenu::TipPage CLoadingMenu::kTipPages[kPages] = {
    {1941, 1940, {1949, 1943, 1944, 1945, 1946, 1947, 1948}, 7},
    {1950, 1940, {1954, 1943, 1944, 1952, 1953}, 5},
    {1955, 1940, {1968, 1969, 1943, 1944, 1956, 1957, 1958}, 7},
    {1959, 1940, {1961, 1943, 1944, 1960}, 4},
    {1702, 1940, {1975, 1972, 1943, 1944, 1945, 1946, 1947, 1948}, 8},
    {1941, 1962, {1949, 1967, 1965, 1945, 1946, 1947, 1948}, 7},
    {1950, 1962, {1954, 1967, 1965, 1952, 1953}, 5},
    {1955, 1962, {1968, 1969, 1967, 1965, 1956, 1957, 1958}, 7},
    {1959, 1962, {1961, 1967, 1965, 1960}, 4},
    {1702, 1962, {1975, 1972, 1967, 1965, 1945, 1946, 1947, 1948}, 8},
};

namespace {

const int kEveryPageLabel = 1942;
const int kFootnote = 165;
const unsigned kLineEdge = 0x800000FFu;
const unsigned kBarBorder = 0xFF8FA8C8u, kBarInside = 0xFF0A1A33u, kBarFill = 0xFF2A8FD0u;

// Each page holds exactly one pair of these, 1943 and 1944 in the first five rows, 1967 and 1965
// in the last five. A new scheme text must be added here, or DrawTipMap places it among the other
// labels.
bool IsSchemeText(int id) { return id == 1943 || id == 1944 || id == 1967 || id == 1965; }

}  // namespace

CLoadingMenu::CLoadingMenu(CMenuFactory* factory) : CMenu(factory), m_nBackgroundCounter(0), m_nTipText(kFirstTip)
{
    m_nItemCount = kPages;
}

CLoadingMenu::~CLoadingMenu() {}

// A draw of 1780 becomes 2627, so the ids from 1780 to 2626 are skipped while the draw itself
// stays one unbroken range.
int CLoadingMenu::TipTextFor(int draw) { return draw <= kLastFirstBlockTip ? draw : draw + kSecondBlockShift; }

int CLoadingMenu::MapPageFor(int scheme, int draw)
{
    // Draws outside 0-4 are clamped, so the result is a valid row of kTipPages: scheme 1 with draw
    // 9 gives page 4, scheme 0 with draw 2 gives page 7.
    const int d = draw < 0 ? 0 : draw > 4 ? 4 : draw;
    return scheme == 1 ? d : 5 + d;
}

int CLoadingMenu::MapPage() const
{
    if (!IsTipsMode())
        return m_nMapPage;
    // The result indexes kTipPages directly, so a cursor outside the pages falls back to page 0.
    return (m_nCursor >= 0 && m_nCursor < kPages) ? m_nCursor : 0;
}

// Values are stored unchecked, as ProgressFillWidth handles the odd ones. OnEnter clears both, so
// a report made before the screen is entered is lost.
void CLoadingMenu::SetLoadingProgress(int value, int full)
{
    m_nProgress = value;
    m_nProgressFull = full;
}

int CLoadingMenu::ProgressFillWidth() const
{
    // This also keeps a zero full value away from the division below.
    if (m_nProgressFull <= 0 || m_nProgress <= 0)
        return 0;
    // Two pixels are lost on each side, one for the border and one for a dark gap, leaving 194.
    const int inside = kBarWidth - 4;
    // The product is formed in 64 bits so that large byte counts cannot overflow. 3 out of 4 gives
    // 194 * 3 / 4 = 145, and a value beyond full stays at 194.
    return m_nProgress >= m_nProgressFull ? inside : (int)((long long)inside * m_nProgress / m_nProgressFull);
}

void CLoadingMenu::OnEnter()
{
    m_nItemCount = kPages;
    // OnExit releases this sprite, so it is created again on every entry, even on the early return
    // below.
    m_pLoading = std::make_unique<ASprite>("Loading", 1.0f, 1, false);
    m_pLoading->SetCurrentAnimation(0, 0, true);
    m_pLoading->SetCurrentAnimation(1, 1, true);
    CMenu::OnEnter();
    m_nBackgroundCounter = 0;
    const int previous = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : -1;
    // Coming back from this screen must not choose a mode again: the flags, tip and map page set
    // on the earlier entry stay in force.
    if (previous == kNewsReader)
        return;
    if (previous == kTitleScreen) {
        // This flag does more than show a button: it switches the whole class to tips mode.
        m_bShowBack = true;
        m_nNextLabel = kNextLabel;
    } else {
        m_bShowNext = false;
        m_bShowBack = false;
        // A running match comes back to this screen after its break: the
        // crowd and the whistle of the second half must go on.
        const CGameState* state = m_pGame ? m_pGame->GetCurrenState() : nullptr;
        // A missing state object counts as no running match, so the sounds are then stopped.
        const bool matchRunning = m_pGame && m_pGame->GetCurrenGameState() == CGameState::GS_MATCH && state &&
                                  state->GetPhase() != CGameState::PHASE_LOADING;
        CSoundManager* sound = m_pGame && !matchRunning ? m_pGame->GetSoundManager() : nullptr;
        if (sound) {
            sound->StopBGM();
            sound->StopBankSound(0);
            sound->stopExcept(kKeptSound);
        }
    }
    m_nCursor = 0;
    m_nTipText = TipTextFor(m_pGame ? m_pGame->Random(kFirstTip, kLastDraw) : kFirstTip);
    // The load shows one control map of the user's scheme (a draw of the
    // presentation's stream: the match's own numbers stay as they were);
    // its progress starts empty until the match state reports it.
    CTouchScreen* touch = m_pGame ? m_pGame->GetTouchScreen() : nullptr;
    // Without a touch screen the scheme passed is 0, which selects from pages 5-9.
    m_nMapPage = MapPageFor(touch ? touch->m_nControlScheme : 0, Math::PresentationRandom(0, 4));
    m_nProgress = m_nProgressFull = 0;
}

// Drawing after this is still possible, since DrawTipMap checks the pointer and leaves out the
// picture.
void CLoadingMenu::OnExit() { m_pLoading.reset(); }

void CLoadingMenu::GoNext()
{
    // The tips pages turn in tips mode (the back button's flag), as the page
    // counter and its arrows promise.
    if (!m_bShowNext && !IsTipsMode())
        return;
    // TurnPage checks the mode itself, so outside tips mode a shown next button only resets the
    // label.
    TurnPage(1);
    m_nNextLabel = kNextLabel;
}

void CLoadingMenu::TurnPage(int step)
{
    if (!IsTipsMode() || m_nItemCount <= 0)
        return;
    const int page = m_nCursor < 0 ? 0 : m_nCursor;
    // The remainder of a negative number is negative in C++, hence the second addition and modulo:
    // from page 0 a step of -1 gives -1, then 9. From page 9 a step of 1 gives 0.
    m_nCursor = ((page + step) % m_nItemCount + m_nItemCount) % m_nItemCount;
}

void CLoadingMenu::GoBack()
{
    // Loading mode ignores the request, so the user cannot walk out of a load from here.
    if (IsTipsMode() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kTitleScreen, 0);
}

void CLoadingMenu::UpdateTouchpad()
{
    // Loading mode skips the base class handling as well, so touches have no effect during a load.
    if (!IsTipsMode())
        return;
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    // A press only records its start; the gesture is judged on release, so dragging alone turns
    // nothing.
    if (pad->IsNewPress()) {
        m_nPressX = p.x;
        m_nPressY = p.y;
        return;
    }
    if (!pad->IsReleased())
        return;
    // A sideways swipe turns the page it drags: to the left the next page,
    // to the right the one before.
    const int dx = p.x - m_nPressX, dy = p.y - m_nPressY;
    // A drag of -80 across and 30 down turns to the next page; with 90 down it is no swipe and
    // goes on to the tap tests. The return keeps a swipe that ends on an arrow from turning two
    // pages.
    if (std::abs(dx) >= kSwipeDistance && std::abs(dx) > std::abs(dy)) {
        TurnPage(dx < 0 ? 1 : -1);
        return;
    }
    // A tap on a page arrow either side of the counter, or on the next
    // button.
    auto inside = [&p](int x, int y, int w, int h) { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; };
    // Taps are tested at the release point. The arrows are 14 wide, and with the reach added the
    // left box covers x 712-769 and the right one 798-855, both y 53-96, so they do not overlap.
    if (inside(kArrowLeftX - kArrowReach, kArrowY - kArrowReach, 14 + 2 * kArrowReach, 2 * kArrowReach))
        TurnPage(-1);
    else if (inside(kArrowRightX - 14 - kArrowReach, kArrowY - kArrowReach, 14 + 2 * kArrowReach, 2 * kArrowReach))
        TurnPage(1);
    else if (m_bShowNext && inside(854 - 122, 480 - 47, 122, 47))
        GoNext();
}

void CLoadingMenu::DrawBG(CGraphics* g)
{
    if (!g)
        return;
    // A plain night blue under the pictures (the menu sheets may be gone
    // while a match loads).
    g->m_color = 0xFF0A1A33u;
    g->FillRect(0, 0, 854, 480);
    g->m_color = 0xFFFFFFFFu;
    if (IsTipsMode()) {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 0, 0, 0);
        return;
    }
    // The counter moves once per draw, so the animation's speed follows the drawing rate. It stops
    // at 239, which keeps the frame index below the frame count: with 48 frames, 48 * 239 / 240 is
    // 47, and that last frame stays.
    if (m_nBackgroundCounter < kBackgroundFrames - 1)
        ++m_nBackgroundCounter;
    ASprite* bg = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
    const int frames = bg ? bg->GetAFrames(12) : 0;
    if (frames > 0)
        bg->PaintAFrame(g, 12, frames * m_nBackgroundCounter / kBackgroundFrames, 0, 0, 0, 0, 0);
    else
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 0, 0, 0);
    // The counter has already moved, so the black veil starts at alpha 183 and thins to 65 at
    // count 119, after which it is no longer drawn.
    if (m_nBackgroundCounter <= kFadeFrames - 1) {
        g->m_color = (unsigned)(184 - m_nBackgroundCounter) << 24;
        g->FillRect(200, 0, 280, 320);
        g->m_color = 0xFFFFFFFF;
    }
}

void CLoadingMenu::DrawTitle(CGraphics* g)
{
    if (!g)
        return;
    if (!IsTipsMode()) {
        CMenu::DrawTitle(g, kTitleText);
        return;
    }
    // Tips mode has a black side panel in place of the title bar.
    g->m_color = 0xFF000000u;
    g->FillRect(0, 55, 144, 400);
    g->m_color = 0xFFFFFFFF;
}

void CLoadingMenu::DrawRichLine(CGraphics* g, int x1, int y1, int x2, int y2)
{
    g->m_color = kLineEdge;
    // The darker edges are shifted sideways for an upright line and up and down for any other, so
    // the routine suits straight horizontal or vertical lines. The white core comes last, on top
    // of them.
    if (x1 == x2) {
        g->DrawLine(x1 - 1, y1, x2 - 1, y2);
        g->DrawLine(x1 + 1, y1, x2 + 1, y2);
    } else {
        g->DrawLine(x1, y1 - 1, x2, y2 - 1);
        g->DrawLine(x1, y1 + 1, x2, y2 + 1);
    }
    g->m_color = 0xFFFFFFFF;
    g->DrawLine(x1, y1, x2, y2);
    g->m_color = 0xFFFFFFFFu;
}

void CLoadingMenu::DrawTipMap(CGraphics* g)
{
    const int page = MapPage();
    // Loading mode keeps the title bar: the whole map sits lower.
    const int dy = IsTipsMode() ? 0 : kMapDrop;
    const TipPage& t = kTipPages[page];
    if (CFont* f = Font(5)) {
        f->SetFontColor(5);
        f->DrawString(g, t.left, 19, 8 + dy, 20);
        f->DrawString(g, t.right, 849, 8 + dy, 24);
    }
    // The frame count check leaves the picture out when the sprite lacks the frame for this
    // scheme.
    if (m_pLoading && m_pLoading->GetFrameCount() > (page < 5 ? 0 : 1))
        m_pLoading->PaintFrame(g, page < 5 ? 0 : 1, 287, 143 + dy, 0, 0, 0);
    DrawRichLine(g, 274, 161 + dy, 309, 161 + dy);
    DrawRichLine(g, 274, 298 + dy, 336, 298 + dy);
    DrawRichLine(g, 565, 278 + dy, 604, 278 + dy);
    DrawRichLine(g, 565, 318 + dy, 604, 318 + dy);
    DrawRichLine(g, 468, 130 + dy, 468, 210 + dy);
    if (page != 3 && page != 8)
        DrawRichLine(g, 496, 328 + dy, 496, 358 + dy);

    CFont* f = Font(2);
    if (!f)
        return;
    f->SetFontColor((m_pGame && m_pGame->GetLanguageIndex() > 5) ? 5 : 0);
    f->DrawString(g, kEveryPageLabel, 262, 151 + dy, 24);
    int top = 0, schemeY = 270 + dy, right = 0;
    // Three positions advance separately. In tips mode page 4 puts 1975 above the upper callout,
    // 1972 under the lower one, the scheme pair from y 270 down, and 1945-1948 at y 200, 230, 260
    // and 290. A text that is not found takes no place, so the following ones move up.
    for (int i = 0; i < t.labelCount; ++i) {
        const int id = t.labels[i];
        char* text = StringInGame::GetText(id);
        if (!text)
            continue;
        if (IsSchemeText(id)) {
            // The control scheme's pair at the lower left callout.
            f->InitPage(text, id == 1965 ? 250 : 220);
            f->DrawPage(g, text, 265, schemeY, 24, 0);
            // The second scheme text starts below the wrapped height of the first: two lines move
            // it down 48 pixels. A count of zero is treated as one line so that the two never
            // share a position.
            schemeY += 22 * (f->GetPageLines() > 0 ? f->GetPageLines() : 1) + 4;
        } else if (i < 2 && top < 2 && !(i == 1 && IsSchemeText(t.labels[0]))) {
            // The situation's own labels: over the upper callout, then under
            // the lower one.
            if (top == 0)
                f->DrawString(g, text, 468, 124 + dy, 33);
            else
                f->DrawString(g, text, 496, 364 + dy, 17);
            ++top;
        } else {
            // Explanations to the right of the right-hand callouts.
            f->InitPage(text, 230);
            f->DrawPage(g, text, 610, 200 + dy + 30 * right, 20, 0);
            ++right;
        }
    }
    if (char* foot = StringInGame::GetText(kFootnote)) {
        // The footnote follows the last explanation, so its height depends on how many were drawn:
        // after four of them it is at y 328 in tips mode.
        f->InitPage(foot, 132);
        f->DrawPage(g, foot, 610, 200 + dy + 30 * right + 8, page == 8 ? 6 : 20, 0);
    }
}

void CLoadingMenu::DrawProgress(CGraphics* g)
{
    if (m_nProgressFull <= 0)
        return;
    g->m_color = kBarBorder;
    g->FillRect(kBarX, kBarY, kBarWidth, kBarHeight);
    g->m_color = kBarInside;
    g->FillRect(kBarX + 1, kBarY + 1, kBarWidth - 2, kBarHeight - 2);
    if (const int w = ProgressFillWidth()) {
        g->m_color = kBarFill;
        g->FillRect(kBarX + 2, kBarY + 2, w, kBarHeight - 4);
    }
    g->m_color = 0xFFFFFFFFu;
    if (CFont* f = Font(2)) {
        char percent[16];
        // The percentage comes from the filled width, so the number agrees with the bar rather
        // than the raw ratio: 3 of 4 fills 145 of 194 pixels and reads 74%.
        std::snprintf(percent, sizeof percent, "%d%%", ProgressFillWidth() * 100 / (kBarWidth - 4));
        f->SetFontColor(0);
        f->DrawString(g, percent, kBarX + kBarWidth / 2, kBarY + kBarHeight / 2, 3);
    }
}

void CLoadingMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // The two-phone loading hand-shake shows the waiting panel until every
    // phone has confirmed.
    if (CMultiPlayerManager3* mp = m_pMPManager) {
        // This test comes before both modes, so the waiting panel replaces the map, tip and bar
        // entirely until m_bWaitForPeers is cleared.
        if (mp->m_pCurState && mp->m_nCurState == kLoadingMultiplayerState && m_bWaitForPeers) {
            m_nWaitTextId = kWaitingText;
            DrawWaiting(g, true);
            return;
        }
    }
    if (IsTipsMode()) {
        DrawTipMap(g);
        if (CFont* f = Font(3)) {
            char counter[16];
            std::snprintf(counter, sizeof counter, "%d/%d", m_nCursor + 1, m_nItemCount);
            f->SetFontColor(0);
            f->DrawString(g, counter, 784, 84, 33);
        }
        // The page arrows either side of the counter.
        g->m_color = 0xFFF0C020;
        // The tips of these triangles are the points from which UpdateTouchpad measures its tap
        // boxes, so both must use the same constants.
        g->FillTriangle(kArrowLeftX, kArrowY, kArrowLeftX + 14, kArrowY - 10, kArrowLeftX + 14, kArrowY + 10);
        g->FillTriangle(kArrowRightX, kArrowY, kArrowRightX - 14, kArrowY - 10, kArrowRightX - 14, kArrowY + 10);
        g->m_color = 0xFFFFFFFF;
        return;
    }
    // Loading mode: the control map of this load, the tip under it and the
    // progress beside the title.
    DrawTipMap(g);
    if (CFont* f = Font(2)) {
        if (char* tip = StringInGame::GetText(m_nTipText)) {
            f->SetFontColor(0);
            f->InitPage(tip, kTipWidth);
            f->DrawPage(g, tip, kTipX, kTipY, 17, 3);
        }
    }
    DrawProgress(g);
}
