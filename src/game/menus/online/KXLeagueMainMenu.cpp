/*
 * Runs the league's hub: it draws buttons and fixtures from the ruler's present state and turns
 * the chosen button into a screen change, setting up the match first when one is to be played.
 * ShownActions and ActionOf hold the same rules, one for drawing and one for the cursor, and must
 * be changed together. The info list moves through m_nInfoScroll, which Update lowers,
 * UpdateTouchpad holds or drags, and DrawInfoZone sets back once the rows are gone. OnEnter clears
 * the factory's flow mark and GoNext sets it for the choices that use it.
 */
#include "src/game/menus/online/KXLeagueMainMenu.h"

#include <cstdio>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Online/OnlineManager.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/system/Touchpad.h"

namespace {

const int kScreenKitChoice = 2, kScreenCalendar = 37, kScreenLogin = 52, kScreenStatistics = 26,
          kScreenTeamPicker = 16, kScreenConfirm = 109, kScreenNews = 110;
const int kFlowOnlineLeague = 10;
const int kSoundConfirm = 374;
const int kTextNextMatch = 107, kTextRound = 1456, kTextScore = 116, kTextFixtures = 2062;
const int kZoneX = 367, kZoneY = 230, kZoneW = 465, kZoneH = 175;
// The drag area reaches further left, up and down than the zone that is drawn, so a finger
// slightly off the list there still moves it.
const int kDragLeft = 335, kDragRight = 814, kDragTop = 210, kDragBottom = 429;

bool ValidTeam(int team) { return team >= 0 && team < CMenuFactory::kTeamCount; }

// A flag at 60 % of its size, so that a row's flags do not touch the next.
void SmallFlag(CMenuFactory* f, CGraphics* g, int team, int x, int y)
{
    g->BeginScale(0.6f, 0.6f, x, y);
    f->DrawFlag(g, team, x, y);
    g->EndScale();
}
bool Played(uint16_t goals) { return goals != 0xFFFF; }

}  // namespace

// Indexed by action and not by place on the screen, so the order must follow the kAct values.
const int CKXLeagueMainMenu::KXkMainMenuTextID[kItemCount] = {107, 1410, 2003, 1418, 1411};

CKXLeagueMainMenu::CKXLeagueMainMenu(CMenuFactory* factory)
    : CMenu(factory), m_nInfoMode(0), m_nInfoScroll(kScrollStart), m_nLastTouchX(-1), m_nLastTouchY(-1)
{
    m_nItemCount = kItemCount;
}

CKXLeagueRuler* CKXLeagueMainMenu::Ruler() const { return CTournament::GetKXLeague(); }

// Round 0 gives three buttons, rounds 1 to 4 add the statistics, and round 5 and its multiples add
// the change of club; round 6 is back to four.
std::vector<int> CKXLeagueMainMenu::ShownActions(int round)
{
    std::vector<int> out = {kActNextMatch, kActCalendar, kActRanking};
    if (round > 0)
        out.push_back(kActStatistics);
    if (round > 0 && round % 5 == 0)
        out.push_back(kActChangeTeam);
    return out;
}

// Undoes the gaps ShownActions leaves, because m_nItemCount stays at five whatever is shown. In
// round 0 index 3 becomes 5, which is out of range and gives -1. In round 3 index 3 is the
// statistics, while index 4 becomes 5 and gives -1. In round 5 index 4 stays 4, the change of
// club.
int CKXLeagueMainMenu::ActionOf(int round, int index)
{
    if (index < 0)
        return -1;
    int action = index;
    if (round == 0 && index >= 3)
        action += 2;
    else if (round > 0 && round % 5 != 0 && index == 4)
        action += 1;
    return action < kItemCount ? action : -1;
}

void CKXLeagueMainMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    if (f && f->GetPreviousMenuId() == kScreenNews)
        return;
    CMenu::OnEnter();
    if (f)
        f->m_nFlow = -1;
    // With -1 no button is marked as current, and ActionOf returns -1, so GoNext does nothing
    // until a button is chosen.
    m_nCursor = -1;
    m_nItemCount = kItemCount;
    m_nInfoMode = 0;
    m_nInfoScroll = kScrollStart;
    m_bShowNext = false;
    m_bShowBack = true;
    m_nLastTouchX = m_nLastTouchY = -1;
}

void CKXLeagueMainMenu::Update()
{
    CMenu::Update();
    // One pixel up per update. UpdateTouchpad's increment for a resting finger cancels exactly
    // this step, so a change of speed has to be made in both places.
    --m_nInfoScroll;
    COnlineManager::Update();
}

void CKXLeagueMainMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (!pad->IsPressed()) {
        m_nLastTouchX = m_nLastTouchY = -1;
        return;
    }
    // The first call of a touch only records its place, as there is nothing yet to measure
    // against. Holding the list works with a finger anywhere on the screen, while dragging needs
    // it inside the drag area.
    if (m_nLastTouchY >= 0) {
        if (p.x == m_nLastTouchX && p.y == m_nLastTouchY)
            ++m_nInfoScroll;  // a resting finger holds the list
        else if (p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom)
            m_nInfoScroll += p.y - m_nLastTouchY;
    }
    m_nLastTouchX = p.x;
    m_nLastTouchY = p.y;
}

void CKXLeagueMainMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenConfirm, 0);
    COnlineManager::Destory();
}

// Takes the fixture from the current tournament, gives its teams to the menu factory, and writes
// the teams, stadium, weather, time of day and ball into the device's match info. GoNext calls it
// before opening the kit choice, so that the match is set up by then.
void CKXLeagueMainMenu::SetNextMatch()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    _NewMatchInfo* info = device ? device->GetMatchInfo() : nullptr;
    if (info)
        info->m_nControlMode = 0;  // a normal match
    // The fixture's own values are written after this call, so that they are the last ones to
    // reach the match info.
    if (device)
        device->InitializeNewMatchInfo(nullptr);
    IMatchRuler* r = CTournament::GetCurTournament();
    if (!r || !m_pMenuFactory)
        return;
    const uint32_t match = r->GetCurMatch();
    // One 32-bit value holds both teams, home in the low half and away in the high half:
    // 0x00050003 is team 3 at home to team 5.
    const int home = (int)(match & 0xFFFF), away = (int)(match >> 16);
    if (!ValidTeam(home) || !ValidTeam(away))
        return;
    m_pMenuFactory->SetMatchInfo(home, away);
    if (!info)
        return;
    info->SetShort(_NewMatchInfo::kTeam1, (int16_t)away);
    info->SetShort(_NewMatchInfo::kTeam0, (int16_t)home);
    // The stadium always follows the home side, so it must be looked up with home and not with the
    // user's club.
    info->SetShort(_NewMatchInfo::kStadium, (int16_t)CDataBase::GetTeamHomeStadium((unsigned short)home));
    info->SetInt(_NewMatchInfo::kWeather, r->GetWeather());
    info->SetInt(_NewMatchInfo::kNight, r->GetDayNight());
    info->m_nBallType = (int16_t)r->GetBallType();
}

void CKXLeagueMainMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    CKXLeagueRuler* r = Ruler();
    if (!f || !r)
        return;
    const int round = r->GetCurRound();
    // The cursor is a place among the shown buttons, and what it stands for changes with the
    // round, hence the translation before the switch.
    switch (ActionOf(round, m_nCursor)) {
    case kActNextMatch:
        SetNextMatch();
        f->m_nFlow = kFlowOnlineLeague;
        f->ChangeMenu(kScreenKitChoice, 0);
        break;
    case kActCalendar: {
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        if (CDevice* device = ai ? ai->GetDevice() : nullptr)
            device->GetMatchInfo()->m_nControlMode = 0;
        f->ChangeMenu(kScreenCalendar, 0);
        break;
    }
    case kActRanking:
        f->ChangeMenu(kScreenLogin, 0);
        // The cursor is dropped here, so the ranking button is no longer marked as the current
        // one.
        m_nCursor = -1;
        break;
    case kActStatistics:
        f->m_nFlow = kFlowOnlineLeague;
        f->ChangeMenu(kScreenStatistics, 0);
        break;
    case kActChangeTeam:
        f->m_nFlow = kFlowOnlineLeague;
        f->ChangeMenu(kScreenTeamPicker, 0);
        break;
    // An index without a button leaves before the confirm sound below, so the sound is heard only
    // for a real choice.
    default:
        return;
    }
    CompDraw::Sound(m_pGame, kSoundConfirm);
}

// --- Drawing --------------------------------------------------------------------------

void CKXLeagueMainMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    CompDraw::HubPanels(g);
}

void CKXLeagueMainMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CKXLeagueMainMenu::DrawItems(CGraphics* g)
{
    CKXLeagueRuler* r = Ruler();
    if (!g || !r)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    const uint16_t me = r->GetMyTeamId();
    const int round = r->GetCurRound();
    g->m_color = 0xFFFFFFFF;
    if (ValidTeam(me)) {
        if (mf)
            mf->DrawBigFlag(g, me, 145, 75, 20);
        if (CFont* f = Font(2)) {
            f->SetFontColor(0);
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName(me)), 180, 140, 1);
        }
    }
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, kTextNextMatch, 348, 70, 4);
    }
    // Rounds are counted from 0 in the ruler and from 1 on the screen, so round 0 is shown as 1.
    CompDraw::TextNumber(m_pGame, Font(3), g, kTextRound, round + 1, 805, 25, 8);

    // The next fixture of the round with the user's club.
    const uint32_t match = r->GetCurMatch();
    const int home = (int)(match & 0xFFFF), away = (int)(match >> 16);
    // 0xFFFFFFFF stands for no match. The flags and names are then left out, while the score and
    // the buttons are still drawn.
    if (match != 0xFFFFFFFFu && ValidTeam(home) && ValidTeam(away)) {
        if (mf) {
            mf->DrawFlag(g, home, 400, 116);
            mf->DrawFlag(g, away, 700, 116);
        }
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)home)), 530, 140, 10);
            f->DrawString(g, const_cast<char*>("-"), 577, 140, 3);
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)away)), 624, 140, 6);
        }
    }
    CompDraw::TextNumber(m_pGame, Font(3), g, kTextScore, r->GetOnlineScore(), 805, 180, 8);

    // The buttons shown this round.
    const std::vector<int> shown = ShownActions(round);
    for (size_t k = 0; k < shown.size(); ++k) {
        const int y = 180 + kRowStep * (int)k;
        // A button is lit when it is chosen or while it is held. Both are places in the shown list
        // and not actions, which is why k is compared and not shown[k].
        const bool current = (int)k == m_nCursor || (int)k == m_nHeldItem;
        CompDraw::Frame(mf, MENU_SPRITE_MENUBG_02, g, current ? 3 : 4, 50, y - 8);
        if (CFont* f = Font(3)) {
            f->SetFontColor(current ? 0 : 5);
            f->DrawString(g, KXkMainMenuTextID[shown[k]], 180, y, 1);
        }
    }
    DrawInfoZone(g);
}

void CKXLeagueMainMenu::DrawInfoZone(CGraphics* g)
{
    CKXLeagueRuler* r = Ruler();
    if (!g || !r || m_nInfoMode != 0)
        return;
    const std::vector<MatchResult> results = r->GetMatchResults();
    const int rows = (int)results.size();
    // The list has left the zone: it comes in again from the bottom.
    if (m_nInfoScroll + kInfoRowStep * rows + 170 <= 274)
        m_nInfoScroll = kScrollStart;
    g->SetClip(kZoneX, kZoneY, kZoneW, kZoneH);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, kTextFixtures, 577, m_nInfoScroll, 1);
    }
    for (int i = 0; i < rows; ++i) {
        const int y = m_nInfoScroll + kInfoRowStep * (i + 1);
        // Skips rows more than one row step outside the zone, keeping y from 186 to 449; the clip
        // trims those that are partly in view.
        if (y < kZoneY - kInfoRowStep || y > kZoneY + kZoneH + kInfoRowStep)
            continue;
        const MatchResult& m = results[(size_t)i];
        const int home = m.m_nTeamID[0], away = m.m_nTeamID[1];
        // The place of a skipped fixture stays empty, since y comes from the index and later rows
        // do not move up.
        if (!ValidTeam(home) || !ValidTeam(away))
            continue;
        if (m_pMenuFactory) {
            SmallFlag(m_pMenuFactory, g, home, 375, y - 14);
            SmallFlag(m_pMenuFactory, g, away, 745, y - 14);
        }
        // The flags above need no font, so they are drawn even when the text cannot be.
        if (!f)
            continue;
        char goals[8];
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)home)), 500, y, 10);
        if (Played(m.m_nGoals[0])) {
            std::snprintf(goals, sizeof goals, "%u", (unsigned)m.m_nGoals[0]);
            f->DrawString(g, goals, 555, y, 10);
        }
        f->DrawString(g, const_cast<char*>("-"), 577, y, 3);
        if (Played(m.m_nGoals[1])) {
            std::snprintf(goals, sizeof goals, "%u", (unsigned)m.m_nGoals[1]);
            f->DrawString(g, goals, 599, y, 6);
        }
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)away)), 654, y, 6);
    }
    g->ResetClip();
}
