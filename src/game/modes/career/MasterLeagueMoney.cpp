// The club's budget and the transfer market: the bids collected while the
// user browses the market, carried out when the season moves on, and the
// release of players.
#include <algorithm>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/SeasonRandom.h"

// An id the database does not know counts as 0, so sums over the bids need no check of their own.
int CMasterLeague::GetPlayerValue(unsigned short id)
{
    const CPlayerInfo* p = CDataBase::GetPlayer((short)id);
    return p ? p->Value() : 0;
}

// Waiting bids only reserve money: the sum is taken afresh from current values on each call, and
// m_nBudget stays untouched until DoTransfer.
int CMasterLeague::GetUsedMoney() const
{
    int used = 0;
    for (uint16_t id : m_todo)
        used += GetPlayerValue(id);
    return used;
}

// A budget of 1000 with bids of 300 and 250 leaves 450, so AddTodoTransfer takes a further bid of
// 450 and refuses one of 451.
int CMasterLeague::GetLeftMoney() const { return m_nBudget - GetUsedMoney(); }

bool CMasterLeague::IsInTodoTransfer(unsigned short id) const
{
    return std::find(m_todo.begin(), m_todo.end(), id) != m_todo.end();
}

// Counts each waiting bid as if it will succeed; with two bids waiting, the squad is full at
// kSquadLimit - 2 players.
bool CMasterLeague::IsTodoTransferTeamFull() const
{
    return CDataBase::GetTeamPlayerCount(m_nMyTeam) + (int)m_todo.size() >= kSquadLimit;
}

bool CMasterLeague::AddTodoTransfer(unsigned short id)
{
    // The saved record has ten places for bids, and a bid must be paid from
    // what is left after the others.
    if (IsInTodoTransfer(id) || m_todo.size() >= (size_t)kTodoPlaces || GetPlayerValue(id) > GetLeftMoney())
        return false;
    m_todo.push_back(id);
    return true;
}

void CMasterLeague::DoTransfer()
{
    // With no bids, the results of the previous run stay in m_transferResults.
    if (m_todo.empty())
        return;
    m_transferResults.clear();
    CTournament* store = CDataBase::GetCurrentDataBase();
    for (uint16_t id : m_todo) {
        // A bid that fails the draw or the move costs nothing and gets no result entry, but it is
        // still dropped when the list is cleared.
        if (!RandomSuccess((unsigned short)CDataBase::GetTeamAbility(m_nMyTeam)))
            continue;
        if (!store || !store->TransferPlayerByID(m_nMyTeam, id))
            continue;
        m_nBudget -= GetPlayerValue(id);
        TransferItem done;
        done.playerId = id;
        done.success = 1;
        m_transferResults.push_back(done);
    }
    m_todo.clear();
    ResetForTransfer();
}

bool CMasterLeague::ReleasePlayer(unsigned short id)
{
    CTournament* store = CDataBase::GetCurrentDataBase();
    if (!store || !store->ReleaseToNoneById(m_nMyTeam, id))
        return false;
    // Releasing a player costs the club half his value, rounded down: 901 costs 450.
    m_nBudget -= GetPlayerValue(id) / 2;
    ResetForTransfer();
    return true;
}

PlayerGoalAssist CMasterLeague::NewPlayerRecord(uint16_t id)
{
    PlayerGoalAssist p;
    p.playerId = id;
    p.goals = p.assists = 0;
    p.score = kNewScore;
    return p;
}

// The new list follows the database's current squad, so departed players drop out and newcomers
// start with a fresh record. With keep false, everyone starts afresh.
void CMasterLeague::RebuildLiveRecords(bool keep)
{
    std::vector<unsigned short> squad;
    CDataBase::GetTeamPlayIDs(m_nMyTeam, squad);
    std::vector<PlayerGoalAssist> live;
    live.reserve(squad.size());
    for (unsigned short id : squad) {
        auto it = std::find_if(m_players.begin(), m_players.end(),
                               [id](const PlayerGoalAssist& p) { return p.playerId == id; });
        live.push_back(keep && it != m_players.end() ? *it : NewPlayerRecord(id));
    }
    m_players.swap(live);
}

// Must run after the database has changed, because the live records are rebuilt from the squad it
// holds then.
void CMasterLeague::ResetForTransfer()
{
    m_pLeagueRuler->ResetForTransfer();
    m_pLeagueCup->ResetForTransfer();
    m_pChampion->ResetForTransfer();
    RebuildLiveRecords(true);
}
