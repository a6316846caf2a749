// Match set-up routines of the menu factory that many screens call: the
// friendly-match reset of the set-up record, the two teams of the next match,
// the formation offsets and a player's boot style.
#include <cstring>

#include "engine/m3d/MathRandom.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"

namespace {

CAIManager* AI(CGame* game) { return game ? game->GetAIManager() : nullptr; }

}  // namespace

// Writes the starting values of a match into the device's record and copies some of them to the
// teams and the tournament, so that both sides agree. Settings chosen by the user, difficulty and
// match length, are read from the game.
void CMenuFactory::ResetMatchSetting()
{
    CAIManager* ai = AI(m_pGame);
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    // Leaves before anything is written, so without a device or team manager the tournament's
    // weather stays as it was too.
    if (!device || !tm)
        return;
    _NewMatchInfo* info = device->GetMatchInfo();
    info->SetInt(_NewMatchInfo::kDifficulty, m_pGame->GetDifficulty());
    info->SetInt(_NewMatchInfo::kMatchLength, m_pGame->GetMatchLength());
    // A line-up byte 0-4 per slot, in the set-up and in the team.
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        const int base = side == 0 ? _NewMatchInfo::kSlotBytes0 : _NewMatchInfo::kSlotBytes1;
        for (int i = 0; i < _NewMatchInfo::kSlots; ++i) {
            // Drawn once and stored twice: a second draw for the team could differ from the
            // record.
            const uint8_t v = (uint8_t)Math::Random(0, 4);
            info->Bytes()[base + i] = v;
            team->m_slotBytes[i] = v;
        }
    }
    CTournament* t = CTournament::GetTournament();
    int night = t ? t->GetDayNightType() : 0;
    // Type 2 stands for a random choice, so it is replaced by a draw before the record gets it.
    // Without a tournament the value is 0.
    if (night == 2)
        night = Math::Random(1);
    info->SetInt(_NewMatchInfo::kNight, night);
    info->SetInt(_NewMatchInfo::kWeather, 0);
    if (t)
        t->SetWeatherType(0);
    info->SetShort(_NewMatchInfo::kStadium, 0);
    info->SetShort(_NewMatchInfo::kBallType, 13);
    info->SetShort(_NewMatchInfo::kField44, 0);
    info->SetShort(_NewMatchInfo::kField46, 0);
    info->SetShort(_NewMatchInfo::kSubstitutions, 3);
    tm->GetShareStatus()->m_bShootOutRule = 0;
}

// Fills both menu panels first, which works even without a match, and then prepares the match
// record, statistics and tactics from them. The order matters: the formations and edited tactics
// below are read from panel.info, which LoadTeamInfo fills.
void CMenuFactory::SetMatchInfo(int home, int away)
{
    CAIManager* ai = AI(m_pGame);
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    const int ids[2] = {home, away};
    // Gives LoadTeamInfo a team to work on when there is no team manager, so the panels still get
    // their data.
    CTeam spare;
    for (int side = 0; side < 2; ++side) {
        MenuTeamPanel& panel = m_panels[side];
        GetAreaIndexByTeamID(ids[side], panel.area, panel.index);
        panel.team = ids[side];
        CTeam* team = tm ? tm->GetTeam(side) : &spare;
        team->LoadTeamInfo(ids[side], &panel.info);
    }
    if (!device || !tm)
        return;
    _NewMatchInfo* info = device->GetMatchInfo();
    for (int side = 0; side < 2; ++side) {
        tm->GetTeam(side)->LoadTeamAndPlayerStatisticInfo(ids[side]);
        info->SetShort(side == 0 ? _NewMatchInfo::kFormation0 : _NewMatchInfo::kFormation1,
                       (int16_t)m_panels[side].info.Formation());
    }
    // Used as a side number, 0 or 1, so 1 - user is the opponent. The user's team and the
    // opponent's are set up by different calls.
    const int user = CTRL_TEAM_GAMEPLAY();
    device->InitTeamTacticForUser(tm->GetTeam(user));
    device->LoadDefaultTeamTactic(tm->GetTeam(1 - user), m_panels[1 - user].info.Formation());
    // Teams whose tactics were edited keep their own tactic values.
    for (int side = 0; side < 2; ++side) {
        const int id = ids[side];
        // The range test comes before the cast, which would otherwise wrap: 65541 would look up
        // team 5, and -1 team 65535.
        const STeamExDatabase* ex = (id >= 0 && id <= 0xFFFF) ? CDataBase::GetTeamInfo((unsigned short)id) : nullptr;
        if (!ex || !ex->data[STeamExDatabase::kTacticsEdited])
            continue;
        // Runs after the tactic set-up above, so the edited values have the last word. The cast
        // reads each byte as signed, so 0xFF becomes -1.
        CTeam* team = tm->GetTeam(side);
        for (int i = 0; i < _TeamDataBase::kTacticCount; ++i)
            team->m_tactics[i] = (signed char)m_panels[side].info.data[_TeamDataBase::kTactics + i];
    }
}

// Zeroes the offsets in two independent places: the players of both teams, and the current
// strategy item while a tournament is running. Either part is skipped alone when its owner is
// absent. Slot 0 is left untouched.
void CMenuFactory::ClearPlayerFormationOffset()
{
    CAIManager* ai = AI(m_pGame);
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (tm) {
        for (int side = 0; side < 2; ++side)
            for (int slot = 1; slot <= 10; ++slot) {
                CPlayer* p = tm->GetTeam(side)->GetPlayer(slot);
                p->m_formationOffset[0] = 0;
                p->m_formationOffset[1] = 0;
            }
    }
    CTournament* t = CTournament::GetTournament();
    if (t && t->IsInTournament()) {
        if (StrategyItem* s = GetCurrentStrategyItem()) {
            // The size covers the whole table only while offsets is an array member; with a
            // pointer it would be the pointer's size.
            std::memset(s->offsets, 0, sizeof s->offsets);
            s->word = 0;
        }
    }
}

// Picks a style from the player's bytes, where the first matching group wins, so the order of the
// tests sets the priority: 1, 4, 3, 2, then 0. A player with byte 24 at 95 and byte 30 at 95 gets
// 4, not 3.
int CMenuFactory::GetPlayerShooeStyle(_PlayerDataBase* player)
{
    if (!player)
        return 0;
    // The hero's style is the one stored in the running career. Outside a tournament or career he
    // is judged by his bytes like other players.
    if (player->PlayerID() == _PlayerDataBase::kHeroId) {
        CTournament* t = CTournament::GetTournament();
        if (t && t->IsInTournament() && t->GetBecomeLegend())
            return t->GetBecomeLegend()->m_nBootStyle;
    }
    const uint8_t* d = player->data;
    // Bytes tested with high count from 90 upwards, while those tested with flag count when they
    // are not zero.
    auto high = [d](int i) { return d[i] > 89; };
    auto flag = [d](int i) { return d[i] != 0; };
    if (high(31) || flag(48) || flag(51))
        return 1;
    if (high(24) || high(28) || flag(47))
        return 4;
    if (high(30) || high(29) || flag(52))
        return 3;
    if (high(27) || high(25) || high(26) || flag(49) || flag(54) || flag(53))
        return 2;
    return 0;
}
