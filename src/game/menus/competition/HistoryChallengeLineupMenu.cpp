/*
 * Shows both teams of the selected history challenge side by side and, on next, starts the match.
 * OnEnter reads the selected challenge, turns it into two challenge team numbers and loads eleven
 * players for each into m_players, which DrawItems then only reads. The index is looked up again
 * while drawing, to place the marker beside one player of each side.
 */
#include "src/game/menus/competition/HistoryChallengeLineupMenu.h"

#include <cstring>
#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/competition/HistoryChallengeMenu.h"
#include "src/game/modes/Tournament.h"

namespace {

const int kScreenDetail = 134, kMatchGameState = 3;
const unsigned kLineColour = 0xFF533D85;
const int kTextLineUps = 210;

void LoadSlot(CMenuFactory* f, MENU_ASPRITE slot, const char* name)
{
    if (f && !f->GetMenuSprite(slot))
        f->SetMenuSprite(std::make_unique<ASprite>(name, SCALE_LEVEL_X, 1, false).release(), slot);
}

// Anything outside 0-21, or no tournament at all, counts as challenge 0, so the team numbers built
// from the result stay within 0-43.
int ChosenChallenge()
{
    CTournament* t = CTournament::GetTournament();
    const int c = t ? t->GetPlayingChallenge() : 0;
    return (c >= 0 && c < CHistoryChallengeMenu::kChallenges) ? c : 0;
}

}  // namespace

CHistoryChallengeLineupMenu::CHistoryChallengeLineupMenu(CMenuFactory* factory) : CMainMenu(factory)
{
    m_bShowBack = true;
    m_bShowNext = true;
    m_nCursor = 0;
    std::memset(m_players, 0, sizeof m_players);
}

void CHistoryChallengeLineupMenu::OnEnter()
{
    CMainMenu::OnEnter();
    LoadSlot(m_pMenuFactory, MENU_SPRITE_SETTINGS6, "menu_2011\\MenuBG_Settings6");
    m_bShowBack = true;
    m_bShowNext = true;
    m_nCursor = 0;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    // Both fields are written on every entry, before the match can be started from here; without a
    // game, AI manager or device the step is skipped.
    if (CDevice* d = ai ? ai->GetDevice() : nullptr) {
        _NewMatchInfo* info = d->GetMatchInfo();
        info->SetShort(_NewMatchInfo::kField44, 0);
        info->SetShort(_NewMatchInfo::kField46, 1);
    }
    const int a = ChosenChallenge();
    const int teams[2] = {CHistoryChallengeMenu::UserTeam(a), CHistoryChallengeMenu::OtherTeam(a)};
    // Cleared before loading so that no player of a challenge viewed earlier is left in the
    // arrays.
    std::memset(m_players, 0, sizeof m_players);
    for (int side = 0; side < 2; ++side) {
        // The player rows of a team lie together, eleven to a team, so a team at database index 3
        // owns rows 33 to 43. The challenge team number goes along with each row as well.
        const int base = CTeam::GetChallengeTeamIndexInDB(teams[side]) * kPlayers;
        for (int k = 0; k < kPlayers; ++k)
            CTeam::LoadPlayerDataBase(base + k, &m_players[side][k], teams[side]);
    }
}

void CHistoryChallengeLineupMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS6);
}

void CHistoryChallengeLineupMenu::GoNext()
{
    // Leaves the menus by changing the game state rather than the menu screen.
    if (m_pGame)
        m_pGame->SetGameState((CGameState::GameState)kMatchGameState);
}

void CHistoryChallengeLineupMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenDetail, 0);
}

void CHistoryChallengeLineupMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = kLineColour;
    g->DrawRect(9, 60, W - 18, 370);
    // Eleven rules, from y 145 to 415, each 22 pixels below the y of its player row. The right
    // column is placed from the right edge and is 257 wide at any viewport width. The spacing of
    // 27 has to match the rows and markers in DrawItems.
    for (int y = 145; y <= 415; y += 27) {
        g->FillRect(135, y, 412 - 135, 1);
        g->FillRect(W - 392, y, (W - 135) - (W - 392), 1);
    }
    g->m_color = 0xFFFFFFFF;
}

void CHistoryChallengeLineupMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, CHistoryChallengeMenu::kTitleText); }

void CHistoryChallengeLineupMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 19, 128, 65);
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, kTextLineUps, W / 2, 85, 17);
    }
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        for (int k = 1; k <= kPlayers; ++k) {
            // Row 1 is at y 123 and row 11 at y 393. The shirt column shows the position in the
            // list, k, not a number taken from the player's data.
            const int y = 123 + 27 * (k - 1);
            f->DrawNumber(g, k, 169, y, 20);
            f->DrawString(g, const_cast<char*>(m_players[0][k - 1].Name()), 209, y, 20);
            f->DrawNumber(g, k, W - 360, y, 20);
            f->DrawString(g, const_cast<char*>(m_players[1][k - 1].Name()), W - 320, y, 20);
        }
    }
    // The marked player of each side: the user's team on the left.
    const int a = ChosenChallenge();
    const int leftMark = CHistoryChallengeMenu::MarkedPosition(a, 0);
    const int rightMark = CHistoryChallengeMenu::MarkedPosition(a, 1);
    // A position of 0 means nobody is marked and fails the range test. The marker sits 2 pixels
    // above its row's y: position 1 gives 121 against 123, position 11 gives 391 against 393.
    if (leftMark >= 1 && leftMark <= kPlayers)
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, 55, 145, 27 * leftMark + 94);
    if (rightMark >= 1 && rightMark <= kPlayers)
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, 55, W - 382, 27 * rightMark + 94);
}
