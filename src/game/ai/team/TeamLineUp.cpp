// The starting eleven for a formation, the bench and substitutes, and the
// history-challenge team maps.
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"

namespace {

// kGroupSize limits only how many positions a group serves in its turn; SortFormationPos still
// lists the rest at the end.
enum {
    kGroups = 9,
    kGroupSize = 4,
    kKeeperFlag = 1,
    kChallengeTeams = 44,
    kMentalityAttack = 3,
    kMentalityNormal = 2,
    kMentalityDefend = 1,
    kRankMargin = 5,
    kDefaultMaxSubstitutions = 3,
};

// The detail-position flags of each serving group, in serving order.
const int kGroupFlags[kGroups][2] = {
    {8192, 0}, {4096, 0}, {64, 0}, {512, 0}, {8, 16384}, {128, 256}, {2, 4}, {1024, 2048}, {16, 32},
};

const int ChallengeDBTeamMap[kChallengeTeams] = {3,  4,  5,  6,  1,  10, 0,  9,  2,  12, 14, 8,  7,  11, 15,
                                                 13, 17, 18, 19, 20, 21, 16, 24, 25, 26, 27, 23, 30, 22, 39,
                                                 32, 34, 31, 33, 36, 37, 35, 29, 38, 40, 41, 42, 43, 28};
const int Challenge2NormalTeamMap[kChallengeTeams] = {11, 130, 8,  170, 84,  8,   11,  85,  19, 170, 170,
                                                      253, 84, 171, 86,  133, 17,  65,  52,  7,  8,   1,
                                                      13, 85,  1,   87,  133, 38,  8,   130, 9,  86,  128,
                                                      128, 253, 170, 84, 128, 11,  72,  56,  45, 28,  56};

int Flags(const _PlayerDataBase& rec) { return DataBaseLayout::GetU16(rec.data + _PlayerDataBase::kPositionFlags); }

int Attribute(const _PlayerDataBase& rec, int i) { return rec.data[_PlayerDataBase::kAbilities + i]; }

bool SharesBit(int a, int b) { return (a & b) != 0; }

}  // namespace

int CTeam::GetSquadSize() const
{
    const int n = m_TeamInfo.PlayerCount();
    return n > kSquadSize ? kSquadSize : n;
}

// Produces the order in which positions pick their players, so the early ones get first choice.
// Position 0 leads, then the groups follow. Every position from 0 to 10 ends up in the order
// exactly once.
void CTeam::SortFormationPos(const int* flags, int* order)
{
    int group[kGroups][kGroupSize];
    int count[kGroups] = {};
    // Walking down from 10 puts the higher position first within a group: if 9 and 10 both carry
    // 8192, the order begins 0, 10, 9.
    for (int pos = 10; pos >= 1; --pos) {
        for (int g = 0; g < kGroups; ++g) {
            // The flag must equal a group's flag as a whole, so a value combining several bits
            // matches no group.
            if (flags[pos] == kGroupFlags[g][0] || (kGroupFlags[g][1] && flags[pos] == kGroupFlags[g][1])) {
                if (count[g] < kGroupSize)
                    group[g][count[g]++] = pos;
                break;
            }
        }
    }
    int n = 0;
    order[n++] = 0;
    for (int g = 0; g < kGroups; ++g)
        for (int i = 0; i < count[g] && n < kFieldPlayers; ++i)
            order[n++] = group[g][i];
    // A position whose flag is in no group is served last.
    for (int pos = 1; pos <= 10 && n < kFieldPlayers; ++pos) {
        bool listed = false;
        for (int i = 0; i < n; ++i)
            listed = listed || order[i] == pos;
        if (!listed)
            order[n++] = pos;
    }
}

// Each position in turn takes the ablest player still free. The strict pass demands a shared
// position flag; the loose pass fills only the positions left at -1. The chosen marks carry over
// between the passes and keep anyone from being picked twice, so they must be cleared before the
// first.
int* CTeam::SelectPlayerForFormation(const int* flags, int* order, int* chosen, signed char strict)
{
    const int squad = GetSquadSize();
    for (int k = 0; k < kFieldPlayers; ++k) {
        const int p = order[k];
        if (p < 0 || p >= kFieldPlayers)
            continue;
        if (!strict && chosen[p] != -1)
            continue;
        for (int i = 0; i < squad; ++i) {
            const int b = m_LineUp[i].member;
            // The chosen mark is indexed by the squad record b, not by the line-up place i.
            if (b >= squad || m_LineUp[b].chosen || m_bInjured[b] || m_bSentOff[b])
                continue;
            const bool keeper = SharesBit(Flags(m_SquadPlayers[b]), kKeeperFlag);
            // A keeper is never put in the field, even in the loose pass. The reverse is allowed
            // there: a field player may fill position 0 when no keeper is free.
            if (keeper && p != 0)
                continue;
            if (strict && !SharesBit(Flags(m_SquadPlayers[b]), flags[p]))
                continue;
            // Only a higher value replaces the current pick, so of two equals the one earlier in
            // the line-up stays.
            if (chosen[p] == -1 || GetPlayerAbilityValue(b) > GetPlayerAbilityValue(chosen[p]))
                chosen[p] = b;
        }
        if (chosen[p] != -1)
            m_LineUp[chosen[p]].chosen = 1;
    }
    return order + kFieldPlayers;
}

void CTeam::ChangeCPUPlayer(int a, int b)
{
    if (a < 0 || a >= kSquadSize || b < 0 || b >= kSquadSize)
        return;
    const uint8_t t = m_LineUp[a].member;
    m_LineUp[a].member = m_LineUp[b].member;
    m_LineUp[b].member = t;
    // Only a swap during the match is a substitution; the pre-match line-up
    // is free.
    const int period = m_pShareStatus ? m_pShareStatus->m_nPeriod : MATCH_PERIOD_NONE;
    // Without a share status the period is MATCH_PERIOD_NONE, which must lie outside this range
    // because the pointer is used directly below.
    if (period < MATCH_PERIOD_FIRST_HALF || period > MATCH_PERIOD_EXTRA_SECOND)
        return;
    m_pShareStatus->m_bSubstitutionsMade = 1;
    m_pShareStatus->m_bSubstitutionPending = 1;
    m_pShareStatus->m_bCPUSubstitution = 1;
    const CDevice* d = GetDevice();
    const int max = d ? (int)d->GetMatchInfo()->m_nSubstitutions : (int)kDefaultMaxSubstitutions;
    // The counter stops at the match's limit, but the swap above has already been made, so a
    // caller that must respect the limit has to check it beforehand.
    if (m_iSubstitutions < max)
        ++m_iSubstitutions;
}

void CTeam::SetStartingLineUp()
{
    CDevice* d = GetDevice();
    if (!d)
        return;
    _NewMatchInfo* info = d->GetMatchInfo();
    const int t = m_iTeamIndex == 1 ? 1 : 0;
    // Without the flag the line-up stands as it is and only the players' statistics are applied.
    if (!info->m_bRuleFlag[t]) {
        for (CPlayer& p : m_Players)
            p.ApplyPlayerStatistics();
        return;
    }
    // 1-2.
    for (_LineUpEntry& e : m_LineUp)
        e.chosen = 0;
    int flags[kFieldPlayers] = {kKeeperFlag};
    int formation = info->m_nFormation[t];
    if (formation < 0 || formation >= kFormationCount)
        formation = 0;
    if (CTeamManager* tm = GetTeamManager())
        tm->GetPlyDetailPosFlagFromTeamFormation(flags, const_cast<_TeamFormation*>(d->GetTeamFormationInfo(formation)));
    // Position 0 must ask for a keeper whatever the call above wrote into the array.
    flags[0] = kKeeperFlag;
    int order[kFieldPlayers];
    SortFormationPos(flags, order);
    // 3.
    int chosen[kFieldPlayers];
    for (int& c : chosen)
        c = -1;
    const int squad = GetSquadSize();
    // Selection reads candidates through member, so every record must appear exactly once before
    // it starts.
    for (int k = 0; k < squad; ++k)
        m_LineUp[k].member = (uint8_t)k;
    SelectPlayerForFormation(flags, order, chosen, 1);
    SelectPlayerForFormation(flags, order, chosen, 0);
    // 4.
    for (int k = 0; k < squad; ++k) {
        m_LineUp[k].squadRecord = (uint8_t)k;
        m_LineUp[k].member = (uint8_t)k;
    }
    // 5.
    for (int i = 0; i < kFieldPlayers; ++i) {
        if (chosen[i] < 0)
            continue;
        // The record is searched for because earlier swaps may have moved it. With chosen[0] = 5
        // and chosen[1] = 0, the first swap sends record 0 to place 5, and the second fetches it
        // from there into place 1. Slots already filled stay put, as the chosen records are all
        // different.
        for (int l = 0; l < squad; ++l) {
            if (m_LineUp[l].member == chosen[i]) {
                ChangeCPUPlayer(m_LineUp[i].squadRecord, m_LineUp[l].squadRecord);
                break;
            }
        }
    }
    // 6.
    for (int k = 0; k < squad; ++k)
        info->m_LineUp[t][k].m_nSlot = m_LineUp[k].member;
    // 7.
    const int mine = m_TeamInfo.Rank();
    const int theirs = m_pOpponent ? m_pOpponent->m_TeamInfo.Rank() : mine;
    // The lead must exceed the margin: 71 against 65 attacks, while 70 against 65 stays normal.
    // With no opponent the ranks are equal, which also gives normal.
    SetTeamMentality(mine > theirs + kRankMargin ? kMentalityAttack
                                                 : (theirs > mine + kRankMargin ? kMentalityDefend : kMentalityNormal));
}

// Looks only at places beyond the first eleven and returns the place, or -1 if nobody is eligible.
// Role 0 accepts only keepers and every other role refuses them.
int CTeam::GetBestSubRolePlayer(int role)
{
    const int squad = GetSquadSize();
    if (squad <= kFieldPlayers)
        return -1;
    int best = -1, bestValue = 0;
    for (int k = kFieldPlayers; k < squad; ++k) {
        const _PlayerDataBase& rec = m_SquadPlayers[k];
        const bool keeper = SharesBit(Flags(rec), kKeeperFlag);
        if ((role == 0) != keeper)
            continue;
        const int value = role <= 1 ? Attribute(rec, 1) : (role == 2 ? Attribute(rec, 5) : Attribute(rec, 0));
        const int r = SquadRecordOf(k);
        // Two yellow cards rule a player out just as a red one does.
        if (m_LineUp[k].chosen || m_CardInfo[r].m_bRedCard || m_CardInfo[r].m_iYellowCards > 1 || m_bInjured[k])
            continue;
        // Because bestValue starts at 0, a player whose attribute is 0 is never returned; on a tie
        // the earlier place wins.
        if (value > bestValue) {
            bestValue = value;
            best = k;
        }
    }
    return best;
}

void CTeam::UpdatePlayerStatisticBySubstitutions()
{
    for (int slot = 0; slot < kFieldPlayers; ++slot) {
        CPlayer* p = GetPlayer(slot);
        // Each slot first reloads the record it now points to, and only then applies the
        // statistics, so the new player's data is used.
        p->SetupPlayerDataBaseAndStatistic(SquadRecordOf(slot));
        p->ApplyPlayerStatistics();
    }
}

// An index out of range gives 0, which is also a regular table value, so the result does not
// reveal a bad index.
int CTeam::GetChallengeTeamIndexInDB(int i)
{
    return (i >= 0 && i < kChallengeTeams) ? ChallengeDBTeamMap[i] : 0;
}

int CTeam::GetChallengeTeamIndexInOldDB(int i)
{
    // This table counts from 1, unlike the other one, hence the subtraction: index 0 holds 11 and
    // returns 10.
    return (i >= 0 && i < kChallengeTeams) ? Challenge2NormalTeamMap[i] - 1 : 0;
}
