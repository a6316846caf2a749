/*
 * Lists the game modes and, on a choice, stores the flow number and opens the screen for that
 * mode. The cursor indexes the text table and the switch in GoNext alike, so their orders must
 * agree. OnEnter clears what an earlier mode may have left set and computes the panel's three
 * figures once; DrawItems then just shows them. Positions come from the factory's reference
 * points, with built-in defaults.
 */
#include "src/game/menus/frontend/GameModeMenu.h"

#include <cstdio>
#include <memory>

#include "engine/m3d/MathRandom.h"
#include "engine/m3d/ScreenGeometry.h"
#include "src/game/ReplaySave.h"
#include "src/game/GameMatchHost.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Touchpad.h"

// Entry i names the mode that case i of GoNext starts. Reorder both together, along with the item
// numbers tested for the text shift in DrawItems.
const int CGameModeMenu::kGameModeMenuTextID[kModeCount] = {1925, 1838, 2454, 2263, 1697,
                                                            1622, 1828, 1829, 2406, 1834};

namespace {

enum { kRowStep = 65, kRowsPerColumn = 5 };

// An occupied slot is left alone, so a sheet still loaded is not loaded twice. release() gives the
// raw pointer to the slot, which ReleaseMenuSprite empties later.
void LoadSlot(CMenuFactory* f, MENU_ASPRITE slot, const char* name)
{
    if (f && !f->GetMenuSprite(slot))
        f->SetMenuSprite(std::make_unique<ASprite>(name, SCALE_LEVEL_X, 1, false).release(), slot);
}

// A result of (0, 0) is taken as "no such point", so a reference point placed exactly there would
// be replaced by the default.
void Point(CMenuFactory* f, int point, int defX, int defY, int& x, int& y)
{
    x = 0;
    y = 0;
    if (f)
        f->GetReferencePoint(11, point, x, y);
    if (x == 0 && y == 0) {
        x = defX;
        y = defY;
    }
}

}  // namespace

CGameModeMenu::CGameModeMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_uiTouchMask(0), m_nProgress(0), m_nReplays(0), m_nTrophies(0)
{
    m_nItemCount = kModeCount;
}

int CGameModeMenu::GetStadium(int id, int steps)
{
    const int dir = steps > 0 ? 1 : -1;
    for (int n = steps > 0 ? steps : -steps; n > 0; --n) {
        do {
            // Adding the count keeps the value from going negative: from 0, one step back is (0 -
            // 1 + 17) % 17 = 16. The inner loop repeats on 8 and 12, so a skipped id uses up no
            // step and 7 goes to 9. With zero steps the id comes back unchanged.
            id = (id + dir + kStadiumCount) % kStadiumCount;
        } while (id == 8 || id == 12);
    }
    return id;
}

int CGameModeMenu::PenaltyStadium(int n)
{
    // Counting starts at 3: a draw of 0 gives 3, and 13 wraps round to 1. A draw of 4 lands on 7
    // and becomes 6, which a draw of 3 gives too.
    const int s = GetStadium(3, n);
    return s == 7 ? 6 : s;
}

void CGameModeMenu::ComputePanel()
{
    CTournament* t = CTournament::GetTournament();
    int played = 0;
    // Counts up to the first challenge without a result (-1), so a result after a gap does not add
    // to the progress. The division rounds down: 5 of 22 shows 22 percent.
    while (t && played < kChallengeCount && t->GetChallengeResult(played) != -1)
        ++played;
    m_nProgress = played * 100 / kChallengeCount;
    CReplaySave* replays = m_pGame ? m_pGame->GetReplaySave() : nullptr;
    m_nReplays = replays ? replays->GetReplayCount() : 0;
    m_nTrophies = 0;
    for (int i = 0; t && i < kTrophyCount; ++i)
        m_nTrophies += t->HasTrophy(i) ? 1 : 0;
}

void CGameModeMenu::OnEnter()
{
    CMainMenu::OnEnter();
    LoadSlot(m_pMenuFactory, MENU_SPRITE_SETTINGS4, "menu_2011\\MenuBG_Settings4");
    m_nItemCount = kModeCount;
    // No item starts out selected, so the second drawing pass shows nothing until one is.
    m_nCursor = -1;
    for (int i = 0; i < kModeCount; ++i)
        m_nItemText[i] = kGameModeMenuTextID[i];
    if (m_pGame) {
        // The marks of a penalty shoot-out or history challenge are cleared in the game, the host
        // and the match info, so they do not carry over into the next mode.
        m_pGame->m_bHistoryChallenge = false;
        if (CGameMatchHost* host = m_pGame->GetMatchHost()) {
            host->m_flags.penaltyShootOutMode = 0;
            host->m_flags.historyChallenge = 0;
        }
        if (CAIManager* ai = m_pGame->GetAIManager())
            if (CDevice* d = ai->GetDevice())
                d->GetMatchInfo()->m_nControlMode = 0;
    }
    m_uiTouchMask = 0;
    LoadSlot(m_pMenuFactory, MENU_SPRITE_REPLAY, "menu_2011\\Interface_Replay");
    ComputePanel();
    // A touch screen needs a way back: the command bar's back button.
    m_bShowBack = true;
    m_bShowNext = false;
}

void CGameModeMenu::OnExit()
{
    // The replay sheet is not released here. If it is still in its slot on the next entry,
    // LoadSlot keeps it.
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS4);
}

void CGameModeMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    CMenuFactory* f = m_pMenuFactory;
    // Has to come before the switch, because the cases store their own flow and stadium on top of
    // the reset settings. It runs even when the cursor matches no case.
    f->ResetMatchSetting();
    CTournament* t = CTournament::GetTournament();
    switch (m_nCursor) {
    case 0:
        f->m_nFlow = 13;
        if (t)
            t->EnterTournament(18);
        f->ChangeMenu(13);
        break;
    case 1:
        f->m_nFlow = 10;
        f->ChangeMenu(43);
        break;
    case 2:
        f->m_nFlow = 69;
        f->ChangeMenu(133);
        break;
    case 3:
        f->m_nFlow = 6;
        f->ChangeMenu(16);
        break;
    case 4:
        f->ChangeMenu(106);
        break;
    case 5:
        // Shares screen 13 with case 0. The flow (19 against 13) and the tournament entered (19
        // against 18) tell the two apart.
        f->m_nFlow = 19;
        if (t)
            t->EnterTournament(19);
        f->ChangeMenu(13);
        break;
    case 6:
        f->m_nFlow = 0;
        f->ChangeMenu(12);
        break;
    case 7:
        f->m_nFlow = 1;
        f->ChangeMenu(12);
        break;
    case 8: {
        f->m_nFlow = 2;
        f->ChangeMenu(4);
        // The draw is mapped to a stadium id and stored after the reset above, which would
        // otherwise come later and could undo it.
        const int stadium = PenaltyStadium(Math::Random(0, 13));
        if (m_pGame)
            if (CAIManager* ai = m_pGame->GetAIManager())
                if (CDevice* d = ai->GetDevice())
                    d->GetMatchInfo()->m_nStadium = (int16_t)stadium;
        break;
    }
    case 9:
        f->ChangeMenu(25);
        break;
    default:
        break;
    }
}

void CGameModeMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(130);
}

void CGameModeMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    m_uiTouchMask = 0;
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // The mask is nonzero only while the pad is pressed, so the pressed look ends with the touch.
    if (pad && pad->IsPressed())
        m_uiTouchMask = m_uiHeldMask;
}

void CGameModeMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1830); }

void CGameModeMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int language = m_pGame->GetLanguageIndex();
    int x, y;
    Point(m_pMenuFactory, 1, 25, 50, x, y);
    CFont* f = Font(5);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < kModeCount; ++i) {
            // Item i uses bit i + 1, so item 0 is tested with mask 2.
            const bool pressed = (m_uiTouchMask & (1u << (i + 1))) != 0;
            // The second pass draws the selected item again on top.
            if (pass == 1 && i != m_nCursor)
                continue;
            // Item 7 falls in the right column, row 2, and is drawn 130 pixels below the first
            // row. The right column mirrors the left: x is measured from the right edge and flag 1
            // is passed to the frame.
            const int row = i % kRowsPerColumn;
            const bool right = i >= kRowsPerColumn;
            const int rowY = y + row * kRowStep;
            g->m_color = 0xFFFFFFFF;
            const int frame = (pass == 1 || pressed) ? 15 : 14;
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, frame, right ? W - x : x, rowY, right ? 1 : 0);
            int tx = right ? W * 3 / 4 + 11 : W / 4 - 12;
            if ((language == 3 && i == 2) || (language == 2 && i == 4))
                tx -= 5;
            if (f) {
                f->SetFontColor(0);
                f->DrawString(g, m_nItemText[i], tx, rowY + 43, 3);
            }
        }
    }

    // The information panel: challenge progress, saved replays, trophies.
    int px, py;
    Point(m_pMenuFactory, 6, 196, 100, px, py);
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_REPLAY, g, language == 14 ? 75 : 54, px + 125, py + 44);
    const int defaults[3][2] = {{196, 146}, {196, 237}, {269, 237}};
    const int values[3] = {m_nProgress, m_nReplays, m_nTrophies};
    CFont* numbers = Font(5);
    ASprite* sheet = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_REPLAY) : nullptr;
    // Without frame 49 the box size counts as 0, and each number is drawn at the box's point
    // instead of its middle.
    const bool hasBox = sheet && sheet->GetFrameCount() > 49;
    const int boxW = hasBox ? sheet->GetFrameWidth(49) : 0, boxH = hasBox ? sheet->GetFrameHeight(49) : 0;
    for (int k = 0; k < 3; ++k) {
        int bx, by;
        Point(m_pMenuFactory, 7 + k, defaults[k][0], defaults[k][1], bx, by);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_REPLAY, g, 49, bx, by);
        char text[16];
        std::snprintf(text, sizeof(text), k == 0 ? "%d%%" : "%d", values[k]);
        if (numbers) {
            numbers->SetFontColor(5);
            numbers->DrawString(g, text, bx + boxW / 2, by + boxH / 2, 3);
        }
    }
}
