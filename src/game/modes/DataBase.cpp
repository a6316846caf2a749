/*
 * Gives static access to team and player data by forwarding to the current tournament, which is
 * looked up again on each call. Before a tournament exists, lookups return a shared blank record
 * and loads leave their target untouched. Names prefer what the user entered over the game's
 * texts, and star ratings are worked out from the team record's rank. A separate array of raw team
 * records lives here and is cleared together with the tournament's teams.
 */
#include "src/game/modes/DataBase.h"

#include <cstring>

#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

using namespace DataBaseLayout;

// Home stadium of each team id; never stadium 8 or 12.
const unsigned char HOME_STADIUMS[kTeamCount] = {
    2, 2, 1, 1, 0, 4, 4, 0, 3, 11, 9, 15, 4, 10, 1, 6, 13, 2, 7, 14,
    3, 9, 15, 4, 10, 0, 5, 11, 2, 7, 14, 3, 9, 15, 4, 10, 0, 5, 11, 1,
    6, 13, 3, 9, 15, 4, 10, 0, 5, 11, 1, 6, 13, 2, 7, 14, 4, 10, 0, 5,
    11, 1, 6, 13, 2, 7, 14, 3, 9, 15, 5, 11, 1, 6, 13, 2, 7, 14, 3, 9,
    15, 4, 10, 0, 6, 13, 2, 7, 14, 3, 9, 15, 4, 10, 0, 5, 11, 1, 7, 14,
    3, 9, 15, 4, 10, 0, 5, 11, 1, 6, 13, 2, 9, 15, 4, 10, 0, 5, 11, 1,
    6, 13, 2, 7, 14, 3, 10, 0, 5, 11, 1, 6, 13, 2, 7, 14, 3, 9, 15, 4,
    11, 1, 6, 13, 2, 7, 14, 3, 9, 15, 4, 10, 0, 5, 13, 2, 7, 14, 3, 9,
    15, 4, 10, 0, 5, 11, 1, 6, 14, 3, 9, 15, 4, 10, 0, 5, 11, 1, 6, 13,
    2, 7, 15, 4, 10, 0, 5, 11, 1, 6, 13, 2, 7, 14, 3, 9, 0, 5, 11, 1,
    6, 13, 2, 7, 14, 3, 9, 15, 4, 10, 1, 6, 13, 2, 7, 14, 3, 9, 15, 4,
    10, 0, 5, 11, 2, 7, 14, 3, 9, 15, 4, 10, 0, 5, 11, 1, 6, 13, 3, 9,
    15, 4, 10, 0, 5, 11, 1, 6, 13, 2, 7, 14, 4, 10, 0, 5, 11, 1, 6, 13,
    2, 7, 14, 3, 9, 15, 5, 11, 1, 6, 13, 2, 7, 14, 3, 9, 15, 4, 10, 0,
    6, 13, 2, 7, 14, 3, 9, 15, 4, 10, 0, 5, 11, 1, 7, 14, 3, 9, 15, 4,
    10, 0, 5, 11, 1, 6, 13, 2, 9, 15, 4, 10, 0, 5, 11, 1, 6, 13, 2, 7,
    14, 3, 10, 0, 5, 11, 1, 6, 13, 2, 7, 14, 3, 9, 15, 4, 11, 1, 6, 13,
    2, 7, 14, 3, 9, 15, 4, 10, 0, 5, 13, 2, 7, 14, 3, 9, 15, 4, 10, 0,
    5, 11, 1, 6, 14, 3, 9, 15, 4, 10, 0, 5, 11, 1, 6, 13, 2, 7, 15, 4,
    10, 0, 5, 11, 1, 6, 13, 2, 7, 14, 3, 9, 0, 5, 11, 1, 6, 13, 2, 7,
    14, 3, 13, 3, 0, 5,
};

namespace {

// Answers for ids nothing holds and for calls made before the store exists;
// cleared on every hand-out so that a caller's writes do not carry over.
STeamExDatabase s_emptyTeam;
CPlayerInfo s_emptyPlayer;

// Indexed by team id and reached through GetTeamRecord; all zero at start and again after
// ResetTeamInfo.
_TeamDataBase s_teamRecords[kTeamCount];

}  // namespace

// Returns the same object each time, so a later call also wipes what an earlier caller still
// points to.
STeamExDatabase* CDataBase::EmptyTeamRecord()
{
    std::memset(&s_emptyTeam, 0, sizeof s_emptyTeam);
    return &s_emptyTeam;
}

CPlayerInfo* CDataBase::EmptyPlayerRecord()
{
    std::memset(&s_emptyPlayer, 0, sizeof s_emptyPlayer);
    // Zero is a usable id, so the blank player gets -1 to keep it from passing for player 0 of
    // team 0.
    s_emptyPlayer.SetDbTeam(-1);
    s_emptyPlayer.SetCurTeam(-1);
    s_emptyPlayer.SetId(-1);
    return &s_emptyPlayer;
}

CTournament* CDataBase::GetCurrentDataBase() { return CTournament::GetTournament(); }

STeamExDatabase* CDataBase::GetTeamInfo(unsigned short team)
{
    CTournament* db = GetCurrentDataBase();
    // The blank record stands in when there is no tournament; with one, an unknown id is the
    // tournament's to answer.
    return db ? db->GetTeamInfo(team) : EmptyTeamRecord();
}

CPlayerInfo* CDataBase::GetPlayerInfo(unsigned short id)
{
    CTournament* db = GetCurrentDataBase();
    return db ? db->GetPlayerInfo(id) : EmptyPlayerRecord();
}

CPlayerInfo* CDataBase::GetPlayer(short id)
{
    CTournament* db = GetCurrentDataBase();
    return db ? db->GetPlayer(id) : EmptyPlayerRecord();
}

void CDataBase::GetTeamPlayIDs(int team, std::vector<unsigned short>& ids)
{
    if (CTournament* db = GetCurrentDataBase())
        db->GetTeamPlayIDs(team, ids);
}

// Writes nothing without a tournament, which is why the callers below clear their record first.
void CDataBase::LoadTeamInfo(int team, _TeamDataBase* out)
{
    if (CTournament* db = GetCurrentDataBase())
        db->LoadTeamInfo(team, out);
}

void CDataBase::LoadPlayerDataBase(int id, _PlayerDataBase* out, int team)
{
    if (CTournament* db = GetCurrentDataBase())
        db->LoadPlayerDataBase(id, out, team);
}

const char* CDataBase::GetTeamName(unsigned short team)
{
    const STeamExDatabase* t = GetTeamInfo(team);
    if (t->data[STeamExDatabase::kUserNameSet])
        return t->UserName();
    // The texts lie in team id order, so the id is simply added to the number of the first one.
    return StringInGame::GetText(kTeamNameText + team);
}

const char* CDataBase::GetTeamAbbrName(unsigned short team)
{
    const STeamExDatabase* t = GetTeamInfo(team);
    // Has its own mark, apart from the full name's, so a renamed team can keep its standard
    // abbreviation.
    if (t->data[STeamExDatabase::kUserAbbrSet])
        return t->UserAbbr();
    return StringInGame::GetText(kTeamAbbrText + team);
}

const char* CDataBase::GetPlayerName(unsigned short id)
{
    const CPlayerInfo* p = GetPlayerInfo(id);
    return p->HasUserName() ? p->UserName() : p->DbName();
}

int CDataBase::GetTeamPlayerCount(unsigned short team)
{
    _TeamDataBase info;
    std::memset(&info, 0, sizeof info);
    LoadTeamInfo(team, &info);
    return info.PlayerCount();
}

int CDataBase::GetTeamAbility(unsigned short team)
{
    _TeamDataBase info;
    std::memset(&info, 0, sizeof info);
    LoadTeamInfo(team, &info);
    return info.Rank();
}

// Orders stronger teams first. Equal ranks compare false both ways, as a sort requires. Each
// comparison loads two team records.
bool CDataBase::TeamAbilityComp(unsigned short a, unsigned short b) { return GetTeamAbility(a) > GetTeamAbility(b); }

int CDataBase::GetTeamStarRange(unsigned short team)
{
    // Clubs (ids above 82) and national teams have their own scales.
    enum { kLastNationalOrSpecial = 82 };
    // A rank of 72 earns team 83 five stars but team 82 four. Without a tournament the rank comes
    // from a cleared record.
    const int r = GetTeamAbility(team);
    if (team > kLastNationalOrSpecial) {
        if (r >= 72)
            return 5;
        if (r >= 69)
            return 4;
        if (r >= 66)
            return 3;
        if (r >= 63)
            return 2;
        return 1;
    }
    if (r >= 73)
        return 5;
    if (r >= 70)
        return 4;
    if (r >= 67)
        return 3;
    if (r >= 65)
        return 2;
    return 1;
}

// An id beyond the table gets stadium 0, which is also a regular entry, so the result does not
// reveal a bad id.
int CDataBase::GetTeamHomeStadium(unsigned short team) { return team < kTeamCount ? HOME_STADIUMS[team] : 0; }

_TeamDataBase* CDataBase::GetTeamRecord(unsigned short team)
{
    // Null for an id beyond the table, so callers have to test the result.
    return team < kTeamCount ? &s_teamRecords[team] : nullptr;
}

void CDataBase::ResetTeamInfo()
{
    // The raw records are cleared even without a tournament; when there is one, its teams go too,
    // so the two do not disagree.
    std::memset(s_teamRecords, 0, sizeof s_teamRecords);
    if (CTournament* db = GetCurrentDataBase())
        db->ClearTeams();
}
