/*
 * Runs a season of 30 table rounds followed by quarter-finals, semi-finals and a final, all held
 * in m_rounds and addressed by m_nCurRound. InitTeams draws the clubs, fills the table rounds from
 * a fixed matrix and leaves the seven play-off matches blank. SetCurMatchRecord fills in a played
 * round, CalcMatchScore books its goals in the overall table and copies the rows to the two
 * conference tables, and SortTeamScore ranks all three. SetNextMatchList then writes the next
 * play-off pairings, so it relies on sorted tables and on m_nCurRound still naming the round just
 * played.
 */
#include "src/game/modes/rulers/AmericanLeague.h"

#include <algorithm>
#include <set>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/game/modes/rulers/TableOrder.h"
#include "src/game/modes/rulers/TeamGroup.h"
#include "src/system/Stream.h"

namespace {

const uint16_t kNone = 0xFFFF;

// The pointer leads into the table itself, so a caller can score the row in place; it holds only
// while the table is neither resized nor re-sorted. Null means the team has no row.
TeamSortItem* FindRow(std::vector<TeamSortItem>& table, uint16_t team)
{
    for (TeamSortItem& row : table)
        if (row.teamId == team)
            return &row;
    return nullptr;
}

MatchResult Fixture(uint16_t home, uint16_t away)
{
    MatchResult m = CMatchRuler::EmptyRecord();
    m.m_nTeamID[0] = home;
    m.m_nTeamID[1] = away;
    return m;
}

// A conference table as its block stores it: the reserved bytes cleared.
std::vector<TeamSortItem> BlockRows(const std::vector<TeamSortItem>& table)
{
    // Works on a copy, so saving leaves the live tables as they are.
    std::vector<TeamSortItem> rows(table);
    for (TeamSortItem& row : rows)
        row.reserved0 = row.reserved1 = 0;
    return rows;
}

// The table rows of a read block: filler rows are no teams and are left out;
// the reserved bytes are ignored.
std::vector<TeamSortItem> TableRows(const std::vector<TeamSortItem>& block)
{
    std::vector<TeamSortItem> rows;
    for (TeamSortItem row : block)
        if (row.teamId != kNone) {
            row.reserved0 = row.reserved1 = 0;
            rows.push_back(row);
        }
    return rows;
}

}  // namespace

// Rounds 1-15 pair every two positions once; rounds 16-30 repeat them in the
// same order with home and away swapped. Rounds 1, 2 and 30 are the league's
// published rounds; the other rounds of the first half complete the pairings.
const uint8_t CAmericanLeague::s_leagueMatrix16[kRegularRounds][kConferenceTeams][2] = {
    {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, {12, 13}, {14, 15}},
    {{11, 0}, {5, 10}, {15, 4}, {9, 3}, {14, 6}, {13, 8}, {12, 7}, {1, 2}},
    {{0, 2}, {3, 1}, {4, 6}, {7, 5}, {8, 10}, {9, 11}, {12, 14}, {13, 15}},
    {{3, 0}, {1, 4}, {2, 5}, {6, 8}, {7, 9}, {10, 12}, {11, 15}, {14, 13}},
    {{0, 4}, {5, 1}, {2, 6}, {3, 7}, {8, 11}, {9, 13}, {10, 14}, {15, 12}},
    {{5, 0}, {1, 6}, {7, 2}, {4, 3}, {12, 8}, {14, 9}, {15, 10}, {11, 13}},
    {{6, 0}, {1, 7}, {2, 8}, {3, 5}, {4, 14}, {9, 15}, {13, 10}, {11, 12}},
    {{0, 7}, {8, 1}, {10, 2}, {3, 11}, {13, 4}, {5, 14}, {15, 6}, {12, 9}},
    {{9, 0}, {1, 10}, {2, 11}, {6, 3}, {4, 12}, {5, 13}, {7, 14}, {8, 15}},
    {{0, 10}, {1, 9}, {12, 2}, {13, 3}, {7, 4}, {15, 5}, {11, 6}, {14, 8}},
    {{0, 12}, {11, 1}, {2, 9}, {3, 14}, {10, 4}, {5, 8}, {6, 13}, {7, 15}},
    {{13, 0}, {14, 1}, {15, 2}, {10, 3}, {4, 8}, {9, 5}, {12, 6}, {7, 11}},
    {{0, 14}, {1, 15}, {2, 13}, {3, 12}, {4, 9}, {5, 11}, {6, 10}, {8, 7}},
    {{15, 0}, {12, 1}, {14, 2}, {8, 3}, {11, 4}, {6, 5}, {13, 7}, {9, 10}},
    {{8, 0}, {4, 2}, {6, 9}, {7, 10}, {12, 5}, {14, 11}, {1, 13}, {15, 3}},
    {{1, 0}, {3, 2}, {5, 4}, {7, 6}, {9, 8}, {11, 10}, {13, 12}, {15, 14}},
    {{0, 11}, {10, 5}, {4, 15}, {3, 9}, {6, 14}, {8, 13}, {7, 12}, {2, 1}},
    {{2, 0}, {1, 3}, {6, 4}, {5, 7}, {10, 8}, {11, 9}, {14, 12}, {15, 13}},
    {{0, 3}, {4, 1}, {5, 2}, {8, 6}, {9, 7}, {12, 10}, {15, 11}, {13, 14}},
    {{4, 0}, {1, 5}, {6, 2}, {7, 3}, {11, 8}, {13, 9}, {14, 10}, {12, 15}},
    {{0, 5}, {6, 1}, {2, 7}, {3, 4}, {8, 12}, {9, 14}, {10, 15}, {13, 11}},
    {{0, 6}, {7, 1}, {8, 2}, {5, 3}, {14, 4}, {15, 9}, {10, 13}, {12, 11}},
    {{7, 0}, {1, 8}, {2, 10}, {11, 3}, {4, 13}, {14, 5}, {6, 15}, {9, 12}},
    {{0, 9}, {10, 1}, {11, 2}, {3, 6}, {12, 4}, {13, 5}, {14, 7}, {15, 8}},
    {{10, 0}, {9, 1}, {2, 12}, {3, 13}, {4, 7}, {5, 15}, {6, 11}, {8, 14}},
    {{12, 0}, {1, 11}, {9, 2}, {14, 3}, {4, 10}, {8, 5}, {13, 6}, {15, 7}},
    {{0, 13}, {1, 14}, {2, 15}, {3, 10}, {8, 4}, {5, 9}, {6, 12}, {11, 7}},
    {{14, 0}, {15, 1}, {13, 2}, {12, 3}, {9, 4}, {11, 5}, {10, 6}, {7, 8}},
    {{0, 15}, {1, 12}, {2, 14}, {3, 8}, {4, 11}, {5, 6}, {7, 13}, {10, 9}},
    {{0, 8}, {2, 4}, {9, 6}, {10, 7}, {5, 12}, {11, 14}, {13, 1}, {3, 15}},
};

// A level score sends the home side on: 1-1 and 2-1 give true, 1-2 gives false. The play-off
// pairings, the winner and the elimination tree all rest on this one rule.
bool CAmericanLeague::HomeGoesOn(const MatchResult& m) { return !(m.m_nGoals[1] > m.m_nGoals[0]); }

uint16_t CAmericanLeague::PlayOffWinner(const MatchResult& m) { return m.m_nTeamID[HomeGoesOn(m) ? 0 : 1]; }

// The record.

void CAmericanLeague::Save(CStream& stream, bool settingsOnly)
{
    // The conference blocks follow the base record, east before west, and Load counts on exactly
    // this order. A settings-only record ends with the base part.
    CMatchRuler::Save(stream, settingsOnly);
    if (settingsOnly)
        return;
    SaveVectorWithMaxLength<kConferenceTeams, TeamSortItem>(stream, BlockRows(m_eastTable));
    SaveVectorWithMaxLength<kConferenceTeams, TeamSortItem>(stream, BlockRows(m_westTable));
}

void CAmericanLeague::Load(CStream& stream, bool settingsOnly, bool olderLayout)
{
    if (settingsOnly) {
        LoadRecord(stream, true, olderLayout, -1);
        return;
    }
    // The base record must leave room for the two blocks, so that it is
    // taken over only when they can be read as well.
    const long left = (long)stream.GetLength() - stream.GetPosition();
    // Both blocks have a fixed size, so the room they need is known before anything is read. When
    // it is missing, the load is marked as failed and the current season stays untouched.
    const long blocks = 2L * kConferenceBlockSize;
    if (left < blocks) {
        m_bLastLoadOk = false;
        return;
    }
    // The last argument is the number of bytes the base record may take, which keeps the final two
    // blocks out of its reach. If the base record is refused, the conference tables keep their old
    // rows.
    if (!LoadRecord(stream, false, olderLayout, (int)(left - blocks)))
        return;
    std::vector<TeamSortItem> east, west;
    LoadVectorWithMaxLength<kConferenceTeams, TeamSortItem>(stream, east);
    LoadVectorWithMaxLength<kConferenceTeams, TeamSortItem>(stream, west);
    m_eastTable = TableRows(east);
    m_westTable = TableRows(west);
}

// Setting up.

void CAmericanLeague::InitTeams(uint16_t myTeam, int type)
{
    InitFormationStrategySingleRule();
    m_nCLType = type;
    m_nMyTeamId = myTeam;

    // The user's club is put in first and removed from the pool, so it is sure to take part and
    // cannot be drawn a second time.
    std::vector<uint16_t> teams(1, myTeam);
    std::set<uint16_t> pool = GetCLTypeGradeATeamSet((CL_TYPE)type);
    pool.erase(myTeam);
    // Each drawn club leaves the pool, which rules out duplicates. A pool that runs dry ends the
    // loop with fewer than kTeams clubs, and InitMatchRecords then creates no table rounds.
    while (teams.size() < (size_t)kTeams && !pool.empty()) {
        const uint16_t team = PickARandomElementOfSet(pool);
        teams.push_back(team);
        pool.erase(team);
    }
    // A club's place in this list is its number in the fixture matrix, so the shuffle decides who
    // meets whom in which round.
    ShuffleTeams(teams);

    InitMatchRecords(teams);
    InitTeamSorted(teams);
    InitPlayerList(teams);
    InitMyTeamEnergy();
    m_nCurRound = 0;
}

// Turns matrix positions into clubs, the first of each pair being at home. The pair {11, 0} in the
// second row makes teams[11] host teams[0]; the seventeenth row holds {0, 11}, the return match.
void CAmericanLeague::InitMatchRecords(std::vector<uint16_t>& teams)
{
    m_rounds.clear();
    if (teams.size() == (size_t)kTeams)
        for (const auto& row : s_leagueMatrix16) {
            std::vector<MatchResult> round;
            for (const auto& pair : row)
                round.push_back(Fixture(teams[pair[0]], teams[pair[1]]));
            m_rounds.push_back(round);
        }
    // Blank quarter-finals, semi-finals and final keep the list at its full length from the start;
    // SetNextMatchList overwrites them once the teams are known. With 30 table rounds this makes
    // 33 rounds.
    for (size_t matches : {4, 2, 1})
        m_rounds.emplace_back(matches, EmptyRecord());
}

// Every club gets one row in the overall table and one in its own conference, so CalcMatchScore
// later finds a place for each row it copies.
void CAmericanLeague::InitTeamSorted(std::vector<uint16_t>& teams)
{
    CMatchRuler::InitTeamSorted(teams);
    m_eastTable.clear();
    m_westTable.clear();
    for (uint16_t team : teams) {
        TeamSortItem row;
        row.teamId = team;
        (IsEastTeam(team) ? m_eastTable : m_westTable).push_back(row);
    }
}

// The round cycle.

void CAmericanLeague::SetCurMatchRecord(const MatchResult& result)
{
    // The current round must be a valid index here. The user's match takes the result as given,
    // the other matches are drawn at random, and scoring waits until the whole round is filled in.
    std::vector<MatchResult>& round = m_rounds[(size_t)m_nCurRound];
    for (size_t i = 0; i < round.size(); ++i) {
        if (IsMyMatch(round[i]))
            round[i] = result;
        else
            SetRandomMatchResult((int)i);
    }
    ScoreRound();
}

void CAmericanLeague::SetRandomMatchResult(int index)
{
    // The base class draws the score first; only a level play-off score is then changed, in favour
    // of the home side, so 1-1 becomes 2-1.
    CMatchRuler::SetRandomMatchResult(index);
    MatchResult& m = m_rounds[(size_t)m_nCurRound][(size_t)index];
    // A play-off match needs a winner.
    if (m_nCurRound >= kRegularRounds && m.m_nGoals[0] == m.m_nGoals[1])
        ++m.m_nGoals[0];
}

void CAmericanLeague::CalcMatchScore(unsigned round)
{
    if (round >= m_rounds.size())
        return;
    for (const MatchResult& m : m_rounds[round]) {
        TeamSortItem* home = FindRow(m_table, m.m_nTeamID[0]);
        TeamSortItem* away = FindRow(m_table, m.m_nTeamID[1]);
        // An unfilled fixture has no rows to score.
        if (!home || !away)
            continue;
        TableOrder::AddResult(*home, *away, m.m_nGoals[0], m.m_nGoals[1], true);
    }
    // The conference tables take the overall rows, in the overall order.
    size_t east = 0, west = 0;
    // Rows are overwritten by position, with a separate counter for each conference. If the
    // overall table runs east, west, east, its rows land in east 0, west 0 and east 1. Whole rows
    // are copied, so a conference table holds the same figures as the overall one and needs no
    // scoring of its own.
    for (const TeamSortItem& row : m_table) {
        std::vector<TeamSortItem>& table = IsEastTeam(row.teamId) ? m_eastTable : m_westTable;
        size_t& at = IsEastTeam(row.teamId) ? east : west;
        if (at < table.size())
            table[at] = row;
        else
            table.push_back(row);
        ++at;
    }
}

void CAmericanLeague::SortTeamScore()
{
    // Before the first result there is nothing to rank by, so all three tables are put in order of
    // team id.
    if (NothingPlayedYet()) {
        std::sort(m_table.begin(), m_table.end(), TableOrder::IdBefore);
        std::sort(m_eastTable.begin(), m_eastTable.end(), TableOrder::IdBefore);
        std::sort(m_westTable.begin(), m_westTable.end(), TableOrder::IdBefore);
        return;
    }
    CMatchRuler::SortTeamScore();
    std::sort(m_eastTable.begin(), m_eastTable.end(), TableOrder::RanksBefore);
    std::sort(m_westTable.begin(), m_westTable.end(), TableOrder::RanksBefore);
}

// Fills the play-off round after the current one and does nothing during the earlier table rounds.
// A season without its full set of rounds is left alone, because the code below indexes the
// play-off rounds directly.
void CAmericanLeague::SetNextMatchList()
{
    if (m_rounds.size() != (size_t)kFinalRound + 1)
        return;
    if (m_nCurRound == kRegularRounds - 1) {
        // The conference leaders qualify, then the best of the overall table
        // until eight are in.
        std::vector<uint16_t> e, w;
        // The first two rows are taken as the conference leaders, so the tables must already be
        // sorted.
        for (size_t i = 0; i < 2 && i < m_eastTable.size(); ++i)
            e.push_back(m_eastTable[i].teamId);
        for (size_t i = 0; i < 2 && i < m_westTable.size(); ++i)
            w.push_back(m_westTable[i].teamId);
        // The clubs already in are skipped, and the others join their own side in overall order.
        // If the four best remaining clubs are all from the east, the sides end up with six and
        // two.
        for (const TeamSortItem& row : m_table) {
            if (e.size() + w.size() >= (size_t)kConferenceTeams)
                break;
            const uint16_t team = row.teamId;
            if (std::find(e.begin(), e.end(), team) != e.end() || std::find(w.begin(), w.end(), team) != w.end())
                continue;
            (IsEastTeam(team) ? e : w).push_back(team);
        }
        // Four on each side of the bracket: the other side's lowest-ranked
        // qualifiers move over.
        while (e.size() < 4 && w.size() > 4) {
            e.push_back(w[4]);
            w.erase(w.begin() + 4);
        }
        // Index 4 is erased each time, so the next surplus club slides into it. From six and two,
        // e[4] and then the former e[5] become w[2] and w[3], leaving four on each side.
        while (e.size() > 4) {
            w.push_back(e[4]);
            e.erase(e.begin() + 4);
        }
        if (e.size() != 4 || w.size() != 4)
            return;
        // First meets fourth and second meets third on each side, with the better placed club at
        // home, where a level score also sends it through.
        std::vector<MatchResult>& qf = m_rounds[kQuarterFinalRound];
        qf[0] = Fixture(e[0], e[3]);
        qf[1] = Fixture(e[1], e[2]);
        qf[2] = Fixture(w[0], w[3]);
        qf[3] = Fixture(w[1], w[2]);
    } else if (m_nCurRound == kQuarterFinalRound) {
        const std::vector<MatchResult>& qf = m_rounds[kQuarterFinalRound];
        std::vector<MatchResult>& sf = m_rounds[kSemiFinalRound];
        // Neighbouring quarter-finals feed one semi-final, so the two sides of the bracket cannot
        // meet before the final.
        sf[0] = Fixture(PlayOffWinner(qf[0]), PlayOffWinner(qf[1]));
        sf[1] = Fixture(PlayOffWinner(qf[2]), PlayOffWinner(qf[3]));
    } else if (m_nCurRound == kSemiFinalRound) {
        const std::vector<MatchResult>& sf = m_rounds[kSemiFinalRound];
        m_rounds[kFinalRound][0] = Fixture(PlayOffWinner(sf[0]), PlayOffWinner(sf[1]));
    }
}

// Questions of the screens.

bool CAmericanLeague::IsWin() const
{
    // The title is decided only once m_nCurRound has moved past the final.
    if (m_nCurRound != (int)m_rounds.size() || m_rounds.back().empty())
        return false;
    return PlayOffWinner(m_rounds.back()[0]) == m_nMyTeamId;
}

bool CAmericanLeague::IsGameOver() const
{
    if (m_nCurRound == (int)m_rounds.size())
        return true;
    // The table rounds never end the game, however badly the club stands. From the quarter-finals
    // on, the season is over for the user as soon as the current round has no match of his club,
    // whether it missed the play-offs or was knocked out.
    if (m_nCurRound < kRegularRounds || m_nCurRound > (int)m_rounds.size())
        return false;
    const std::vector<MatchResult>& round = m_rounds[(size_t)m_nCurRound];
    return std::none_of(round.begin(), round.end(), [this](const MatchResult& m) { return IsMyMatch(m); });
}

std::vector<uint16_t> CAmericanLeague::GetEliminationTeams() const
{
    std::vector<uint16_t> teams;
    if (m_rounds.size() > (size_t)kQuarterFinalRound)
        for (const MatchResult& m : m_rounds[kQuarterFinalRound]) {
            teams.push_back(m.m_nTeamID[0]);
            teams.push_back(m.m_nTeamID[1]);
        }
    return teams;
}

// Gives one list of flags per play-off round, two flags a match with the home side first: a home
// win reads 1, 0 and an away win 0, 1. The lists hold 8, 4 and 2 flags, followed by a single one.
std::list<std::vector<uint16_t>> CAmericanLeague::GetEliminationTree() const
{
    std::list<std::vector<uint16_t>> tree;
    for (size_t r = kQuarterFinalRound; r < m_rounds.size(); ++r) {
        const std::vector<MatchResult>& round = m_rounds[r];
        std::vector<uint16_t> bits(2 * round.size(), 0);
        // Rounds not yet played keep zeros for both sides, so a pair of zeros means undecided.
        if ((int)r < m_nCurRound)
            for (size_t i = 0; i < round.size(); ++i) {
                const bool homeOn = HomeGoesOn(round[i]);
                bits[2 * i] = homeOn ? 1 : 0;
                bits[2 * i + 1] = homeOn ? 0 : 1;
            }
        tree.push_back(bits);
    }
    // The closing flag stands for the champion's place and turns to 1 when every round has been
    // played.
    tree.push_back(std::vector<uint16_t>(1, m_nCurRound == (int)m_rounds.size() ? 1 : 0));
    return tree;
}

int CAmericanLeague::GetRankingRound(uint16_t team)
{
    return TablePlace(team);
}
