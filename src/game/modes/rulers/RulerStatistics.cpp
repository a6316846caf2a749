// The base ruler's player statistics: goals, assists and ratings, cards and
// suspensions, the competition's leaders, and the user's squad lists.
#include <algorithm>
#include <set>

#include "engine/m3d/MathRandom.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/MatchRulerBase.h"

namespace {

const uint16_t kNone = 0xFFFF;

// Position groups of a player's position flags, as the match's team manager
// derives them: the keeper bit, and every bit of a group any of whose
// detailed positions the player has.
enum { kKeeperGroup = 0x0001, kDefenceGroup = 0x403E, kMidfieldGroup = 0x03C0, kAttackGroup = 0xBC00 };
// Widens single position bits to whole groups, so one AND with a group mask answers whether a
// player belongs to it. Flags 0x0042 hold a defence bit and a midfield bit and give 0x43FE, which
// meets both masks.
int BasePositionGroups(int flags)
{
    int out = flags & kKeeperGroup;
    if (flags & kDefenceGroup)
        out |= kDefenceGroup;
    if (flags & kMidfieldGroup)
        out |= kMidfieldGroup;
    if (flags & kAttackGroup)
        out |= kAttackGroup;
    return out;
}

// Asks the database anew on each call, so the order is the squad's current one. The callers use
// the index as the squad place.
std::vector<unsigned short> Squad(uint16_t team)
{
    std::vector<unsigned short> ids;
    CDataBase::GetTeamPlayIDs(team, ids);
    return ids;
}

int GoalsKey(const PlayerGoalAssist& r) { return r.goals; }
int AssistsKey(const PlayerGoalAssist& r) { return r.assists; }
int ScoreKey(const PlayerGoalAssist& r) { return r.score; }

// One more rating sample in a running average over the rounds 0..round.
uint16_t Averaged(unsigned sample, unsigned score, unsigned round)
{
    // The old average weighs as many samples as rounds have passed, and the division drops the
    // fraction. In round 3 a score of 600 and a sample of 700 give (700 + 1800) / 4 = 625. In
    // round 0 the sample simply replaces the starting 550.
    return (uint16_t)((sample + round * score) / (round + 1));
}

}  // namespace

void CMatchRuler::InitPlayerList(const std::vector<uint16_t>& teams)
{
    ClearPlayerList();
    for (uint16_t team : teams)
        for (unsigned short id : Squad(team))
            AddPlayer(id);
}

// Appends without looking for an existing row or keeping id order. The caller must not add an id
// twice, since FindPlayer would reach just one of the rows; the order is restored by the next
// SortPlayerList.
void CMatchRuler::AddPlayer(uint16_t id)
{
    PlayerGoalAssist row;
    row.playerId = id;
    m_players.push_back(row);
}

void CMatchRuler::SortPlayerList()
{
    // The leader lists reorder m_players in place, so id order cannot be assumed. Testing first
    // keeps the many lookups in a row from sorting a list that is already in order.
    if (!std::is_sorted(m_players.begin(), m_players.end(), PlayerGoalAssist::PlayerIdComp))
        std::sort(m_players.begin(), m_players.end(), PlayerGoalAssist::PlayerIdComp);
}

// Binary search by id, which is why the sort comes first. The pointer refers to a place in
// m_players: after a later sort it may show another player's row, and after an added row it may
// dangle, so use it at once.
PlayerGoalAssist* CMatchRuler::FindPlayer(uint16_t id)
{
    SortPlayerList();
    PlayerGoalAssist key;
    key.playerId = id;
    auto it = std::lower_bound(m_players.begin(), m_players.end(), key, PlayerGoalAssist::PlayerIdComp);
    // An id outside the competition's squads is ignored.
    if (it == m_players.end() || it->playerId != id)
        return nullptr;
    return &*it;
}

void CMatchRuler::AddPlayerGoal(uint16_t id)
{
    // RandomStarter gives this id when a team has no eligible starter; the goal then stays in the
    // result without a scorer.
    if (id == kNone)
        return;
    if (PlayerGoalAssist* row = FindPlayer(id)) {
        row->goals = (uint16_t)(row->goals + 1);
        // A goal also counts as a rating sample of 700 to 800, averaged in by the current round,
        // so this has to run before the round index moves on.
        row->score = Averaged((unsigned)Math::Random(700, 800), row->score, (unsigned)m_nCurRound);
    }
}

void CMatchRuler::AddPlayerAssist(uint16_t id)
{
    if (id == kNone)
        return;
    if (PlayerGoalAssist* row = FindPlayer(id)) {
        row->assists = (uint16_t)(row->assists + 1);
        row->score = Averaged((unsigned)Math::Random(600, 700), row->score, (unsigned)m_nCurRound);
    }
}

// The total is kept as a statistic, while yellowCount works toward a suspension and is set back by
// CalcYellowCards. Adding a card here bars nobody until that method has run.
void CMatchRuler::AddPlayerYellow(uint16_t id)
{
    if (id == kNone)
        return;
    if (PlayerGoalAssist* row = FindPlayer(id)) {
        row->yellowTotal = (uint8_t)(row->yellowTotal + 1);
        row->yellowCount = (uint8_t)(row->yellowCount + 1);
    }
}

void CMatchRuler::AddPlayerRed(uint16_t id)
{
    if (id == kNone)
        return;
    if (PlayerGoalAssist* row = FindPlayer(id)) {
        row->redTotal = (uint8_t)(row->redTotal + 1);
        // A red card bars the player at once, without passing through a threshold as yellow cards
        // do.
        row->suspended = (uint8_t)(row->suspended + 1);
    }
}

// Draws the position group first and then a player within it, so the number of forwards in the
// line-up does not change their share of goals. A draw of 65, for example, picks the midfield
// mask.
uint16_t CMatchRuler::RandomStarter(uint16_t team)
{
    enum { kFirstStarter = 1, kLastStarter = 10 };
    const std::vector<unsigned short> squad = Squad(team);
    // Forwards half the goals, midfielders three in ten, defenders the rest.
    // Goalkeepers, wherever the line-up puts them, take no part: a keeper
    // scores or sets up a goal about never.
    const int d = Math::Random(99);
    const int mask = d < 50 ? kAttackGroup : d < 80 ? kMidfieldGroup : kDefenceGroup;
    std::vector<uint16_t> candidates, outfield;
    // Starts at place 1, leaving out the first squad place, and stops early for a squad of fewer
    // than eleven.
    for (int i = kFirstStarter; i <= kLastStarter && i < (int)squad.size(); ++i) {
        const CPlayerInfo* info = CDataBase::GetPlayerInfo(squad[(size_t)i]);
        // A player without database info gets no group: he is never a candidate for the drawn
        // group, but still counts among the outfield starters used as fallback.
        const int groups = info ? BasePositionGroups(info->PositionFlags()) : 0;
        if (groups & kKeeperGroup)
            continue;
        outfield.push_back(squad[(size_t)i]);
        if (groups & mask)
            candidates.push_back(squad[(size_t)i]);
    }
    // No starter of the drawn group: the goal goes to one of the outfield
    // starters instead of to nobody.
    if (candidates.empty())
        candidates.swap(outfield);
    if (candidates.empty())
        return kNone;
    if (candidates.size() == 1)
        return candidates[0];
    return candidates[(size_t)Math::Random((int)candidates.size() - 1)];
}

uint16_t CMatchRuler::GetGoalPlayer(uint16_t team) { return RandomStarter(team); }
uint16_t CMatchRuler::GetAssistPlayer(uint16_t team) { return RandomStarter(team); }

// Draws one scorer and one assist for each goal in the round's records, so the results must be set
// before it runs. The user's match is left out because its scorers come from the match report.
void CMatchRuler::SetCurMatchStatisticsInfo()
{
    SortPlayerList();
    for (const MatchResult& m : m_rounds[(size_t)m_nCurRound]) {
        if (IsMyMatch(m))
            continue;
        for (int side = 0; side < 2; ++side)
            for (unsigned g = 0; g < m.m_nGoals[side]; ++g) {
                AddPlayerGoal(GetGoalPlayer(m.m_nTeamID[side]));
                AddPlayerAssist(GetAssistPlayer(m.m_nTeamID[side]));
            }
    }
}

void CMatchRuler::SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info)
{
    // The simulated matches of the round are credited here too. Running the version without
    // parameters for the same round as well would count their goals twice.
    SetCurMatchStatisticsInfo();
    for (int side = 0; side < 2; ++side)
        for (const TeamGoalInfo& goal : info.m_Goals[side]) {
            // An own goal counts for the side, not for the player of the
            // other side who put it in his own net.
            if (goal.m_nScorerSide == side)
                AddPlayerGoal(goal.m_nScorer);
            AddPlayerAssist(goal.m_nAssist);
        }
}

void CMatchRuler::SetPlayerScore(const std::vector<uint16_t>& ratings, bool)
{
    SortPlayerList();
    const uint32_t m = GetMyMatch();
    if (m == 0xFFFFFFFFu)
        return;
    for (int side = 0; side < 2; ++side) {
        const std::vector<unsigned short> squad = Squad((uint16_t)(side ? m >> 16 : m));
        for (size_t i = 0; i < squad.size() && i < (size_t)kSquadListSize; ++i) {
            // The ratings hold 30 places for the home side and then 30 for the away side, whatever
            // the real squad size: place 4 of the away squad is at index 34.
            const size_t at = (size_t)side * kSquadListSize + i;
            PlayerGoalAssist* row = FindPlayer(squad[i]);
            if (row && at < ratings.size())
                row->score = Averaged(ratings[at], row->score, (unsigned)m_nCurRound);
        }
    }
}

// Takes the report of the user's match into the rows of both squads, and for the user's own team
// also into m_myCards and the table row. It reads the current round's fixture, so it must run
// before the round moves on.
void CMatchRuler::SetCurPlayerCardsInjurInfo(std::vector<PlayerCardsInjuryInfo>& report)
{
    TeamSortItem* u = GetMyTeamItem();
    SortPlayerList();
    const uint32_t m = GetMyMatch();
    if (m == 0xFFFFFFFFu)
        return;
    for (int side = 0; side < 2; ++side) {
        const uint16_t team = (uint16_t)(side ? m >> 16 : m);
        const std::vector<unsigned short> squad = Squad(team);
        for (size_t i = 0; i < squad.size() && i < (size_t)kSquadListSize; ++i) {
            const size_t at = (size_t)side * kSquadListSize + i;
            if (at >= report.size())
                break;
            const PlayerCardsInjuryInfo& r = report[at];
            PlayerGoalAssist* p = FindPlayer(squad[i]);
            if (!p)
                continue;
            // Assigned, not added: a suspension from before ends with this match, and only a red
            // card in the report starts a new one here.
            p->suspended = r.m_bRedCard;
            p->redTotal = (uint8_t)(p->redTotal + r.m_bRedCard);
            p->yellowCount = (uint8_t)(p->yellowCount + r.m_nYellowCards);
            p->yellowTotal = (uint8_t)(p->yellowTotal + r.m_nYellowCards);
            p->injury = r.m_bInjured;
            if (team != m_nMyTeamId || i >= m_myCards.size())
                continue;
            // m_myCards is indexed by squad place, the same order InitMyTeamEnergy filled it in.
            PlayerCardsInjuryInfo& c = m_myCards[i];
            c.m_bRedCard = r.m_bRedCard;
            if (r.m_bRedCard)
                ++u->redCards;
            c.m_nYellowCards = (uint8_t)(c.m_nYellowCards + r.m_nYellowCards);
            // Enough yellow cards raise the same flag as a red card. With a threshold of 3, a
            // count of 2 and one new yellow give 3, so the flag is set and the count restarts at
            // 0. The table's red cards are not raised for this, as they were counted from the
            // report above.
            if (c.m_nYellowCards >= m_nYellowThreshold) {
                c.m_bRedCard = 1;
                c.m_nYellowCards = 0;
                p->suspended = 1;
            }
            u->yellowCards = (int16_t)(u->yellowCards + r.m_nYellowCards);
            c.m_bInjured = r.m_bInjured;
        }
    }
}

// Turns full yellow counts into suspensions, so it belongs after the round's yellow cards are
// added. A later ClearLastRedYellowCards(false) would lift these suspensions again for players
// outside the user's match.
void CMatchRuler::CalcYellowCards()
{
    for (PlayerGoalAssist& row : m_players)
        if (row.yellowCount >= m_nYellowThreshold) {
            row.suspended = 1;
            row.yellowCount = 0;
        }
}

// Changes the table row alone; the players get their cards from ApplayYellowCardToPlayer, so both
// need the same n to stay in step.
void CMatchRuler::AddTeamYellowCards(uint16_t team, int n)
{
    for (TeamSortItem& row : m_table)
        if (row.teamId == team)
            row.yellowCards = (int16_t)(row.yellowCards + n);
}

void CMatchRuler::AddTeamRedCards(uint16_t team, int n)
{
    for (TeamSortItem& row : m_table)
        if (row.teamId == team)
            row.redCards = (int16_t)(row.redCards + n);
}

void CMatchRuler::ApplayYellowCardToPlayer(uint16_t team, int n)
{
    const std::vector<unsigned short> squad = Squad(team);
    // The first eleven squad places, keeper included, or the whole squad when it is smaller. As
    // the drawn ids form a set, a player gets at most one yellow card per call.
    std::set<uint16_t> starters(squad.begin(), squad.begin() + (long)std::min<size_t>(squad.size(), 11));
    std::set<uint16_t> drawn;
    SelectFixedElesFromSet(n, drawn, starters);
    for (uint16_t id : drawn)
        AddPlayerYellow(id);
}

void CMatchRuler::ApplayRedCardToPlayer(uint16_t team, int n)
{
    const std::vector<unsigned short> squad = Squad(team);
    std::set<uint16_t> starters(squad.begin(), squad.begin() + (long)std::min<size_t>(squad.size(), 11));
    std::set<uint16_t> drawn;
    SelectFixedElesFromSet(n, drawn, starters);
    for (uint16_t id : drawn)
        AddPlayerRed(id);
}

int CMatchRuler::DrawTeamYellowCards()
{
    // 0-4 yellow cards for a side, 1.9 on average: a match shows three or
    // four.
    const int u = Math::Random(99);
    // The bounds are cumulative: 0 to 4 cards have 12, 28, 30, 18 and 12 chances in a hundred,
    // which gives (28 + 60 + 54 + 48) / 100 = 1.9. A draw of 69 still means two cards, 70 means
    // three.
    return u < 12 ? 0 : u < 40 ? 1 : u < 70 ? 2 : u < 88 ? 3 : 4;
}

int CMatchRuler::DrawTeamRedCards()
{
    // A side sees red in one match of fourteen: a red card every seven
    // matches.
    return Math::Random(99) < 7 ? 1 : 0;
}

void CMatchRuler::GetYelloCardCounts(int& home, int& away)
{
    home = DrawTeamYellowCards();
    away = DrawTeamYellowCards();
}

void CMatchRuler::GetRedCardCounts(int& home, int& away)
{
    home = DrawTeamRedCards();
    away = DrawTeamRedCards();
}

// With all set, suspensions and yellow counts both start afresh, while the totals stay. Otherwise
// only served suspensions are lifted and the yellow counts carry on. It must run before the
// round's simulated cards are dealt, or it would wipe their new suspensions.
void CMatchRuler::ClearLastRedYellowCards(bool all)
{
    if (all) {
        for (PlayerGoalAssist& row : m_players) {
            row.suspended = 0;
            row.yellowCount = 0;
        }
        return;
    }
    std::set<uint16_t> playing;
    const uint32_t m = GetMyMatch();
    if (m != 0xFFFFFFFFu)
        for (int side = 0; side < 2; ++side)
            for (unsigned short id : Squad((uint16_t)(side ? m >> 16 : m)))
                playing.insert(id);
    // The two squads of the user's match have their flags from its report;
    // everyone else's suspension has lasted its round.
    for (PlayerGoalAssist& row : m_players) {
        const uint16_t id = row.playerId;  // a copy: the row is packed
        if (!playing.count(id))
            row.suspended = 0;
    }
}

// Resets the flags but keeps m_nReserved and the list's length, so the entries still match their
// squad places.
void CMatchRuler::ClearMyCardsInjuryInfos()
{
    for (PlayerCardsInjuryInfo& c : m_myCards) {
        c.m_bRedCard = 0;
        c.m_nYellowCards = 0;
        c.m_bInjured = 0;
    }
}

// Answers in the layout of the match report, 1 for a barred player. Without a match for the user
// all 60 entries stay 0.
std::vector<uint8_t> CMatchRuler::GetBanInfos()
{
    std::vector<uint8_t> bans(kReportEntries, 0);
    const uint32_t m = GetMyMatch();
    if (m == 0xFFFFFFFFu)
        return bans;
    for (int side = 0; side < 2; ++side) {
        const std::vector<unsigned short> squad = Squad((uint16_t)(side ? m >> 16 : m));
        for (size_t i = 0; i < squad.size() && i < (size_t)kSquadListSize; ++i) {
            const PlayerGoalAssist* row = FindPlayer(squad[i]);
            // The yellow count is tested as well, because a player may have reached the threshold
            // before CalcYellowCards has turned it into a suspension.
            if (row && (row->suspended || row->yellowCount >= m_nYellowThreshold))
                bans[(size_t)side * kSquadListSize + i] = 1;
        }
    }
    return bans;
}

// Sorts the ruler's own list and returns it by reference, so the order lasts only until the next
// lookup by id or another leader list. The order among equal values is not fixed.
std::vector<PlayerGoalAssist>& CMatchRuler::GetPlayerSorted(SORT_TYPE type)
{
    switch (type) {
    case SORT_GOALS:
        std::sort(m_players.begin(), m_players.end(), PlayerGoalAssist::GoalsComp);
        break;
    case SORT_ASSISTS:
        std::sort(m_players.begin(), m_players.end(), PlayerGoalAssist::AssistComp);
        break;
    case SORT_SCORE:
        std::sort(m_players.begin(), m_players.end(), PlayerGoalAssist::ScoreComp);
        break;
    }
    return m_players;
}

void CMatchRuler::GetPlayerSorted(std::vector<_OnePlayerScore>& out, SORT_TYPE type)
{
    GetPlayerSorted(type);
    // Appends at most 100 entries to out without emptying it first. Ratings are rounded to tenths
    // on the way: a score of 746 is handed out as 75.
    for (size_t i = 0; i < m_players.size() && i < (size_t)kLeadersShown; ++i) {
        const PlayerGoalAssist& r = m_players[i];
        uint16_t value = 0;
        if (type == SORT_GOALS)
            value = r.goals;
        else if (type == SORT_ASSISTS)
            value = r.assists;
        else if (type == SORT_SCORE)
            value = (uint16_t)r.GetRealScore();
        out.push_back(_OnePlayerScore{r.playerId, value});
    }
}

// Returns copies in squad order, which a later sort cannot disturb. Players without a row are left
// out, so an index here need not equal the squad place.
std::vector<PlayerGoalAssist> CMatchRuler::GetTeamPlayerInfo(uint16_t team)
{
    std::vector<PlayerGoalAssist> out;
    for (unsigned short id : Squad(team))
        if (const PlayerGoalAssist* row = FindPlayer(id))
            out.push_back(*row);
    return out;
}

uint16_t CMatchRuler::LeaderOfMyTeam(bool (*comp)(PlayerGoalAssist, PlayerGoalAssist),
                                     int (*key)(const PlayerGoalAssist&))
{
    std::sort(m_players.begin(), m_players.end(), comp);
    const std::vector<unsigned short> mine = Squad(m_nMyTeamId);
    for (const PlayerGoalAssist& row : m_players) {
        // Rows tied with the leader stand together at the front after the sort. With goals of 9, 9
        // and 7, a user's player in the second row is still found, one in the third is not. An
        // empty list never reaches front().
        if (key(row) != key(m_players.front()))
            break;
        const uint16_t id = row.playerId;  // a copy: the row is packed
        if (std::find(mine.begin(), mine.end(), id) != mine.end())
            return id;
    }
    return kNone;
}

uint16_t CMatchRuler::GetGoldenBootPlayer() { return LeaderOfMyTeam(PlayerGoalAssist::GoalsComp, GoalsKey); }
uint16_t CMatchRuler::GetAssistLeaderPlayer() { return LeaderOfMyTeam(PlayerGoalAssist::AssistComp, AssistsKey); }
uint16_t CMatchRuler::GetMVPPlayer() { return LeaderOfMyTeam(PlayerGoalAssist::ScoreComp, ScoreKey); }

bool CMatchRuler::HasWinTrophy()
{
    // The tests stop at the first success, but each leader test that runs re-sorts m_players, so a
    // question about trophies also changes the list's order.
    return IsWin() || GetGoldenBootPlayer() != kNone || GetAssistLeaderPlayer() != kNone || GetMVPPlayer() != kNone;
}

void CMatchRuler::InitMyTeamEnergy()
{
    const std::vector<unsigned short> squad = Squad(m_nMyTeamId);
    ::InitMyTeamEnergy(std::vector<uint16_t>(squad.begin(), squad.end()), m_myMorale);
    // Rebuilt from nothing in squad order, so the index equals the squad place. Cards and injuries
    // held before are lost.
    m_myCards.clear();
    for (unsigned short id : squad) {
        if (m_myCards.size() >= (size_t)kSquadListSize)
            break;
        PlayerCardsInjuryInfo c;
        c.m_nReserved = (int16_t)id;
        c.m_bRedCard = c.m_nYellowCards = c.m_bInjured = 0;
        m_myCards.push_back(c);
    }
    // Fills up to exactly 30 entries, marked by -1 in place of a player id: a squad of 23 gets
    // seven. The saved record holds a list of this fixed length.
    while (m_myCards.size() < (size_t)kSquadListSize) {
        PlayerCardsInjuryInfo c;
        c.m_nReserved = -1;
        m_myCards.push_back(c);
    }
}
