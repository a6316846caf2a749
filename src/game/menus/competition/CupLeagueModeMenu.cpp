/*
 * Runs a looping carousel of competition types and hands the confirmed one to CTournament. OnEnter
 * picks the page from the factory's flow value, and with it the first type, the item count, the
 * title and the names. Arrows, drags and flicks all end in OnItemPageUp or OnItemPageDown, which
 * move m_nCursor; the drawing code and GoNext turn that cursor back into a type. UpdateTouchpad
 * turns finger movement into m_nDragOffset or starts a flick, which Update then plays out over the
 * following frames.
 */
#include "src/game/menus/competition/CupLeagueModeMenu.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

uint8_t g_bIsChangeFlag = 0;

// Types 0 to 5 are the cups and 6 to 16 the leagues. The tables by type share this order, so an
// entry added to one has to go in at the same place in the others: type 7 is text 54, 20 teams, 38
// games.
const int CCupLeagueModeMenu::nTextIDs[kTypes] = {47, 48, 49, 50, 51, 52, 53, 54, 55,
                                                  56, 57, 58, 59, 60, 61, 62, 63};
const int CCupLeagueModeMenu::nTeamQuantity[kTypes] = {32, 32, 16, 8, 8, 8, 20, 20, 20,
                                                       20, 18, 16, 20, 20, 16, 18, 20};
// The league counts cannot be computed from the team counts: 20 teams give 38 games and 16 give 30
// for type 11, but type 14 has 16 teams and 33 games.
const int CCupLeagueModeMenu::nTotalGames[kTypes] = {7, 13, 6, 3, 3, 3, 38, 38, 38, 38, 34, 30, 38, 38, 33, 34, 38};
const int CCupLeagueModeMenu::kTrophyAdjust[20] = {0, 0, -3, 6, 8, 0, 0, -2, 0, 3, 6, 0, 0, 0, 15, 15, 4, 0, 0, 0};

namespace {

const int kNewsReader = 110;
const int kSaveSlots = 13;
const int kGameModes = 11;
const int kDragLimit = 29;
const int kFlickFrames = 9, kFlickDistance = 80, kFlickStep = 100;
const unsigned kFrameColour = 0xFF533D85u;

// Cup picture of each trophy index (indexes 17-19 have none).
const int kTrophyFrame[28] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 8, 10, 11, 12, 13, 14, 15, 16, 0, 0, 0,
                              17, 18, 19, 20, 21, 22, 23, 24};

// Fills a slot only when it is empty, so entering twice does not load twice. The factory is handed
// the raw pointer and keeps it until OnExit releases the slot.
void LoadSlot(CMenuFactory* f, MENU_ASPRITE slot, const char* name)
{
    if (f && !f->GetMenuSprite(slot))
        f->SetMenuSprite(std::make_unique<ASprite>(name, SCALE_LEVEL_X, 1, false).release(), slot);
}

int LanguageOf(CGame* g) { return g ? g->GetLanguageIndex() : 0; }

}  // namespace

CCupLeagueModeMenu::CCupLeagueModeMenu(CMenuFactory* factory)
    : CMenu(factory), m_nPage(0), m_nFirstType(0), m_nTitleText(0), m_nNames{}, m_nSelection(0), m_bTouching(false),
      m_nAnchorX(0), m_nStartX(0), m_nDragOffset(0), m_nTouchFrames(0), m_bFlicking(false), m_nFlickDir(0),
      m_nFlickSteps(0), m_nFrameCounter(0)
{
    m_nItemCount = kCupCount;
    m_bShowNext = true;
    m_bShowBack = true;
}

void CCupLeagueModeMenu::OnEnter()
{
    LoadSlot(m_pMenuFactory, MENU_SPRITE_CUPS, "Interface_Cups");
    LoadSlot(m_pMenuFactory, MENU_SPRITE_LIGHT, "menu_2011\\Interface_Light");
    if (ASprite* light = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_LIGHT) : nullptr)
        light->SetCurrentAnimation(0, 0, true);
    m_bTouching = false;
    m_nDragOffset = 0;
    m_nTouchFrames = 0;
    m_nAnchorX = m_nStartX = 0;
    m_bShowNext = true;
    m_bShowBack = true;
    // Coming back from the news reader keeps the page and the cursor. The sprites are loaded above
    // this return because OnExit released them.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader)
        return;
    m_nSelection = 0;
    m_nCursor = 0;
    // A flow other than 0 or 1 leaves m_nPage as it was on the last visit.
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    if (flow == 1)
        m_nPage = 1;
    else if (flow == 0)
        m_nPage = 0;
    m_nTouchVariant = m_nPage;
    m_nFirstType = m_nPage ? 6 : 0;
    m_nItemCount = m_nPage ? kLeagueCount : kCupCount;
    m_nTitleText = m_nPage ? 123 : 102;
    for (int i = 0; i < kNameSlots; ++i)
        m_nNames[i] = (m_nFirstType + i < kTypes) ? nTextIDs[m_nFirstType + i] : 0;
    m_nFrameCounter = 0;
    m_bFlicking = false;
}

void CCupLeagueModeMenu::OnExit()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_CUPS);
    m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_LIGHT);
}

void CCupLeagueModeMenu::OnItemPageUp()
{
    if (m_nItemCount <= 0)
        return;
    m_nSelection = (m_nSelection + 1) % m_nItemCount;
    m_nCursor = m_nSelection;
}

void CCupLeagueModeMenu::OnItemPageDown()
{
    if (m_nItemCount <= 0)
        return;
    // Adding the count before taking one away keeps the remainder from going negative: from 0 of 6
    // cups it gives 5, the last.
    m_nSelection = (m_nSelection + m_nItemCount - 1) % m_nItemCount;
    m_nCursor = m_nSelection;
}

void CCupLeagueModeMenu::GoNext()
{
    // The type is entered before the screen changes, so the save slots open with the competition
    // already chosen.
    if (CTournament* t = CTournament::GetTournament())
        t->EnterTournament(ChosenType());
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kSaveSlots, 0);
}

void CCupLeagueModeMenu::GoBack()
{
    if (CTournament* t = CTournament::GetTournament())
        t->ExitTournament();
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kGameModes, 0);
}

void CCupLeagueModeMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsNewPress()) {
        m_bFlicking = false;
        m_bTouching = true;
        m_nAnchorX = m_nStartX = p.x;
        m_nTouchFrames = 0;
        return;
    }
    if (pad->IsPressed() && m_bTouching) {
        const stTouchPoint prev = pad->GetPrevPoint();
        if ((p.x != prev.x || p.y != prev.y) && p.x >= 60 && p.x <= 399 && p.y >= 90 && p.y <= 249) {
            // The test uses the offset of the previous move. With the anchor at 200, a finger at
            // 170 gives -30; the next move, to 168, steps to the next type and puts the anchor at
            // 139, so the offset jumps to +29 and the new centre picture slides in from the right.
            // A further step left then needs the finger to reach 109.
            if (m_nDragOffset < -kDragLimit) {
                OnItemPageUp();
                m_nDragOffset = kDragLimit;
                m_nAnchorX = p.x - kDragLimit;
            } else if (m_nDragOffset > kDragLimit) {
                OnItemPageDown();
                m_nDragOffset = -kDragLimit;
                m_nAnchorX = p.x + kDragLimit;
            }
            m_nDragOffset = p.x - m_nAnchorX;
        }
        // Frames count even while the finger rests or is outside the window, so a slow drag is not
        // taken for a flick at release.
        ++m_nTouchFrames;
        return;
    }
    if (pad->IsReleased() && m_bTouching) {
        const int moved = p.x - m_nStartX;
        // The distance runs from m_nStartX, which stays at the first touch, and not from the
        // anchor, which each drag step moves.
        if (m_nTouchFrames <= kFlickFrames && (moved >= kFlickDistance || moved <= -kFlickDistance)) {
            m_bFlicking = true;
            m_nFlickDir = moved < 0 ? -1 : 1;
            m_nFlickSteps = kFlickSteps;
        }
        m_bTouching = false;
        m_nDragOffset = 0;
        m_nTouchFrames = 0;
        g_bIsChangeFlag = 0;
    }
}

void CCupLeagueModeMenu::Update()
{
    CMenu::Update();
    if (!m_bFlicking)
        return;
    if (m_nFlickSteps <= 0) {
        m_bFlicking = false;
        return;
    }
    // A step is 100 pixels: ten frames at 10 for the first, then twenty at 5 for each of the other
    // two, so a flick slows down and lasts 50 frames.
    m_nDragOffset += (m_nFlickSteps == kFlickSteps ? 10 : 5) * m_nFlickDir;
    if (m_nDragOffset >= kFlickStep || m_nDragOffset <= -kFlickStep) {
        m_nDragOffset %= kFlickStep;
        --m_nFlickSteps;
        if (m_nFlickDir < 0)
            OnItemPageUp();
        else
            OnItemPageDown();
        if (m_nFlickSteps <= 0)
            m_bFlicking = false;
    }
}

int CCupLeagueModeMenu::CarouselType(int j) const
{
    const int n = m_nItemCount > 0 ? m_nItemCount : 1;
    // The second remainder brings a negative place back into range: cursor 0 and j 0 give -1, then
    // 5 of 6 cups, or 10 of 11 leagues, which is type 16.
    return m_nFirstType + ((m_nCursor + j - 1) % n + n) % n;
}

void CCupLeagueModeMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    if (ASprite* light = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_LIGHT) : nullptr)
        light->PaintAndUpdateCurrentAnimation(g, 0, 439, 322, 0, 0, 0);
    g->m_color = kFrameColour;
    g->DrawRect(9, 60, 837, 369);
    g->m_color = 0xFFFFFFFFu;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 19, 128, 85);
}

void CCupLeagueModeMenu::DrawTeamFlag(CGraphics* g, int type, int, int x, int y, int*)
{
    if (type < 0 || type >= 28)
        return;
    // The table is not in plain order: types 8 and 9 take frames 9 and 8.
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_CUPS, g, kTrophyFrame[type], x - 20, y + 20);
}

void CCupLeagueModeMenu::DrawCupPage(CGraphics* g)
{
    for (int j = 0; j < 3; ++j) {
        const int type = CarouselType(j);
        int x = m_nDragOffset + 162 + 199 * j;
        int y = 165;
        if (j == 1) {
            x += (type >= 0 && type < 20) ? kTrophyAdjust[type] : 0;
            // The centre picture bobs within three pixels of 150, about once in 45 drawn frames,
            // since DrawItems advances the counter.
            y = 150 + (int)(3.0 * std::sin(m_nFrameCounter * 50.24 / 360.0));
        }
        DrawTeamFlag(g, type, 0, x, y, nullptr);
    }
}

void CCupLeagueModeMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = 0xFFFFFFFFu;
    if (ASprite* bg = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr) {
        bg->PaintAndUpdateCurrentAnimation(g, 2, 50, 241, 0, 0, 0);
        bg->PaintAndUpdateCurrentAnimation(g, 3, 814, 241, 0, 0, 0);
    }
    DrawCupPage(g);
    const int lang = LanguageOf(m_pGame);
    const int name = (m_nCursor >= 0 && m_nCursor < kNameSlots) ? m_nNames[m_nCursor] : 0;
    if (CFont* f = Font(5)) {
        f->SetFontColor(0);
        if (lang == 0 && m_nPage == 0 && m_nCursor == 2) {
            char* text = StringInGame::GetText(name);
            f->InitPage(text, 360);
            f->DrawPage(g, text, 432, 124, 33, 8);
        } else if (name > 0) {
            f->DrawString(g, name, 432, (lang == 6 || lang == 14 || lang == 16) ? 129 : 124, 33);
        }
    }
    // The call names CMenu because this class overrides DrawTitle to do nothing; the title is
    // drawn here, after the carousel.
    CMenu::DrawTitle(g, m_nTitleText);
    if (m_nPage == 0) {
        const int type = ChosenType();
        if (CFont* f = Font(3); f && type >= 0 && type < kTypes) {
            f->SetFontColor(5);
            f->DrawString(g, 1698, 134, 373, 20);
            f->DrawString(g, 1699, 134, 399, 20);
            f->SetFontColor(0);
            char line[64];
            std::snprintf(line, sizeof line, " - %d %s", nTeamQuantity[type], StringInGame::GetText(1823));
            f->DrawString(g, line, 601, 373, 1);
            std::snprintf(line, sizeof line, " - %d %s", nTotalGames[type], StringInGame::GetText(1824));
            f->DrawString(g, line, 601, 399, 1);
        }
    }
    ++m_nFrameCounter;
}
