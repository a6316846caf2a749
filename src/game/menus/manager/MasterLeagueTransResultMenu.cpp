/*
 * Lists the players named in the career's transfer results and then moves the season on. OnEnter
 * fills the list and hides Back, so GoNext is the way out: it prepares the user's match and opens
 * the kit selection, or plays the day's round without him and returns to the hub. InitNewMatchInfo
 * hands the fixture to the menu's team panels first and then to the match device.
 */
#include "src/game/menus/manager/MasterLeagueTransResultMenu.h"

#include "engine/m3d/MathRandom.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/career/MasterLeague.h"

CMasterLeagueTransResultMenu::CMasterLeagueTransResultMenu(CMenuFactory* factory) : CMLTransferBaseMenu(factory) {}

int CMasterLeagueTransResultMenu::SelectedIndex() const
{
    // Here the highlight counts from the start of the whole list, not from the visible page, so no
    // first row is added.
    return m_nHighlight >= 0 && m_nHighlight < (int)m_players.size() ? m_nHighlight : -1;
}

void CMasterLeagueTransResultMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    RunGestures(true);
}

void CMasterLeagueTransResultMenu::OnEnter()
{
    CMenu::OnEnter();
    ResetBrowsing();
    m_players.clear();
    CMasterLeague* c = Career();
    if (c) {
        m_nTeam = c->GetMyTeamId();
        // A result naming no player of the database is left out.
        for (const TransferItem& item : c->GetTransferResults())
            if (const CPlayerInfo* p = PlayerById((short)item.playerId))
                m_players.push_back(*p);
    }
    m_bShowNext = true;
    m_bShowBack = false;
    m_nNextLabel = 0;
    if (m_pMenuFactory) {
        static const int kAnims[7][2] = {{0, 8}, {1, 4}, {2, 5}, {5, 0}, {6, 1}, {11, 14}, {10, 15}};
        for (const auto& a : kAnims)
            m_pMenuFactory->SetCurrentAnimation(a[0], a[1], true);
    }
    ReadMoney();
    if (!m_players.empty())
        InitPlayerHexagon();
}

void CMasterLeagueTransResultMenu::OnExit() { m_players.clear(); }

void CMasterLeagueTransResultMenu::InitNewMatchInfo()
{
    CMasterLeague* c = Career();
    if (!c || !m_pMenuFactory)
        return;
    // One value packs both clubs, the first in the low 16 bits and the second in the high 16:
    // 0x00050003 means club 3 against club 5.
    const uint32_t match = c->GetCurMatch();
    const int ids[2] = {(int)(match & 0xFFFF), (int)(match >> 16)};
    // Both ids are checked before anything is written, so a bad pair leaves the panels and the
    // match record as they were.
    if (ids[0] >= DataBaseLayout::kTeamCount || ids[1] >= DataBaseLayout::kTeamCount)
        return;
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    // The panels must be filled first, because the loop further down reads each formation from the
    // panel's loaded info. They are filled even when the match device is absent.
    for (int side = 0; side < 2; ++side) {
        MenuTeamPanel& panel = m_pMenuFactory->GetTeamPanel(side);
        panel.team = ids[side];
        CMenuFactory::GetAreaIndexByTeamID(ids[side], panel.area, panel.index);
        CTeam::LoadTeamInfo(ids[side], &panel.info);
    }
    if (!device || !tm)
        return;
    _NewMatchInfo* info = device->GetMatchInfo();
    for (int side = 0; side < 2; ++side) {
        const int formation = m_pMenuFactory->GetTeamPanel(side).info.Formation();
        if (CTeam* team = tm->GetTeam(side))
            team->LoadFormationInfo(formation);
        info->SetShort(side == 0 ? _NewMatchInfo::kFormation0 : _NewMatchInfo::kFormation1, (int16_t)formation);
        info->SetShort(side == 0 ? _NewMatchInfo::kTeam0 : _NewMatchInfo::kTeam1, (int16_t)ids[side]);
    }
    CTeam* first = tm->GetTeam(0);
    for (int i = 0; i < _NewMatchInfo::kSlots; ++i) {
        // The same random value goes into the match record and the first team, so the two agree
        // slot by slot.
        const uint8_t v = (uint8_t)Math::Random(0, 4);
        info->Bytes()[_NewMatchInfo::kSlotBytes0 + i] = v;
        if (first)
            first->m_slotBytes[i] = v;
    }
}

void CMasterLeagueTransResultMenu::GoNext()
{
    CMasterLeague* c = Career();
    // Without a factory the method leaves before touching the career, so no round is played while
    // the screen cannot change.
    if (!m_pMenuFactory)
        return;
    if (c && c->HasMatch()) {
        if (c->HasMyMatch()) {
            // The match data has to be in place before the kit selection opens, as this screen
            // does not get another chance to write it.
            InitNewMatchInfo();
            m_pMenuFactory->ChangeMenu(kMenuKits, 0);
            return;
        }
        // A component whose rounds are all played has nothing left to play.
        IMatchRuler* today = c->GetCurTypeRuler();
        if (today && today->GetCurRound() < today->GetTotalRound())
            c->GotoNextRound();
    }
    // Reached with no career, no match today, or a day without the user's club.
    m_pMenuFactory->ChangeMenu(kMenuHub, 0);
}

void CMasterLeagueTransResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CMasterLeagueTransResultMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    DrawFrame(g);
    DrawMoneyHeader(g);
    DrawPagedRows(g);
    DrawPageDots(g);
    if (!m_players.empty())
        DrawPanel(g);
}
