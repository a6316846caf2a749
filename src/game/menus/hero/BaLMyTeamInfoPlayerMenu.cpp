/*
 * Shows the hero's squad through a six-line window over a list kept by the screen. OnEnter takes
 * the players, team id, formation and hero's positions from the running career, with the factory's
 * m_nFlow choosing between national team and club. Keys and finger drags both move m_nFirstLine
 * through Step, and DrawItems draws from that line on. With no running career the list stays empty
 * and the team id stays -1.
 */
#include "src/game/menus/hero/BaLMyTeamInfoPlayerMenu.h"

#include <cstdlib>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/hero/BaLScreens.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Touchpad.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85 };
const size_t kMaxSounds = 16;

}  // namespace

CBaLMyTeamInfoPlayerMenu::CBaLMyTeamInfoPlayerMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_nTeamId(-1), m_nFirstLine(0), m_nFormation(), m_nHeroPositions(-1), m_bDragging(false),
      m_nDragY(0)
{
}

void CBaLMyTeamInfoPlayerMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nFirstLine = 0;
    m_bDragging = false;
    m_players.clear();
    m_nTeamId = -1;
    m_nHeroPositions = -1;
    const bool national = m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowNational;
    if (CBecomeLegend* career = BaLScreens::Career()) {
        // The national team's list goes with the national team's name and
        // formation.
        m_nTeamId = national ? career->GetMyNationalTeamId() : career->GetMyTeamId();
        m_players = national ? career->GetNationalPlayers() : career->GetClubPlayers();
        if (const CPlayerInfo* hero = career->GetHero().GetPlayerInfo())
            m_nHeroPositions = hero->PositionFlags();
    }
    ManagerScreens::ClubFormationFlags(m_pGame, m_nTeamId, m_nFormation);
    m_bShowNext = false;
    m_bShowBack = true;
}

bool CBaLMyTeamInfoPlayerMenu::Step(int direction)
{
    const int last = (int)m_players.size() > kLines ? (int)m_players.size() - kLines : 0;
    const int next = m_nFirstLine + (direction < 0 ? -1 : 1);
    if (next < 0 || next > last)
        return false;
    m_nFirstLine = next;
    return true;
}

void CBaLMyTeamInfoPlayerMenu::UpdateTouchpad()
{
    CMainMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed()) {
        // Forgetting the drag on release makes the next press set a new starting height instead of
        // being measured from the old one.
        m_bDragging = false;
        return;
    }
    const stTouchPoint p = pad->GetPoint();
    if (!m_bDragging) {
        m_bDragging = true;
        m_nDragY = p.y;
        return;
    }
    const int dy = p.y - m_nDragY;
    if (std::abs(dy) < kSwipePixels)
        return;
    // The starting height follows the finger, so the next line needs another 14 pixels. A jump of
    // 50 pixels within one update still moves one line.
    m_nDragY = p.y;
    // A finger moving up goes towards the top of the list.
    Step(dy < 0 ? -1 : 1);
    // Dropping the oldest entry first keeps the list at 16 sounds at most.
    if (m_sounds.size() >= kMaxSounds)
        m_sounds.erase(m_sounds.begin());
    m_sounds.push_back(kSoundBrowse);
    CompDraw::Sound(m_pGame, kSoundBrowse);
}

void CBaLMyTeamInfoPlayerMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kHub);
}

void CBaLMyTeamInfoPlayerMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBaLMyTeamInfoPlayerMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    CFont* f = Font(3);
    g->m_color = kBorder;
    g->DrawRect(60, 60, 734, 360);
    // The check must come before the name lookup: a team id of -1 cast to unsigned short would
    // become 65535.
    if (ManagerScreens::ValidTeam(m_nTeamId) && m_pMenuFactory) {
        m_pMenuFactory->DrawFlag(g, m_nTeamId, 80, 70);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)m_nTeamId)), 170, 94, 4 | 2);
        }
    }
    CBecomeLegend* career = BaLScreens::Career();
    if (f && career) {
        char season[32];
        ManagerScreens::SeasonText(season, sizeof season, career->GetCurYearSlot(),
                                   m_pGame ? m_pGame->GetLanguageIndex() : 0, true);
        f->DrawString(g, season, 774, 94, 8 | 2);
    }
    for (int i = 0; i < kLines; ++i) {
        const int line = m_nFirstLine + i;
        if (line >= (int)m_players.size())
            break;
        // Rows are 42 pixels apart: the first is at 160 and the sixth at 370, with its dividing
        // line at 390.
        const int y = 160 + 42 * i;
        ManagerScreens::DrawClubPlayerRow(m_pGame, m_pMenuFactory, f, g, line, 90, y, m_players[(size_t)line], m_nTeamId,
                                          m_nFormation, m_nHeroPositions, false, false, true);
        g->m_color = kBorder;
        g->DrawLine(70, y + 20, 784, y + 20);
    }
}
