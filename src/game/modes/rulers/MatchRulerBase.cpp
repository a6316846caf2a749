// The base ruler: fixtures, results, the round cycle, the table and the
// ruler record. Player statistics and cards are in RulerStatistics.cpp.
#include "src/game/modes/rulers/MatchRulerBase.h"

#include <algorithm>
#include <cstring>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/rulers/TableOrder.h"
#include "src/system/Stream.h"

namespace {

// One value stands for "none" in team ids, player ids and goals alike. Goals of 0xFFFF mean that
// the match has no result yet, so a genuine id or goal count must stay below it.
const uint16_t kNone = 0xFFFF;

// Both goals fields set: the match has a result.
bool IsPlayed(const MatchResult& m) { return m.m_nGoals[0] != kNone && m.m_nGoals[1] != kNone; }

// Values are written byte by byte, so the stored form does not depend on the byte order or struct
// padding of the machine. GetLE16 and GetLE32 are the exact inverses.
void PutLE16(uint8_t* p, unsigned v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}
uint16_t GetLE16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t GetLE32(const uint8_t* p)
{
    // Each byte is widened to uint32_t before the shift. As a plain int, a top byte of 0x80 or
    // more shifted by 24 would run into the sign bit.
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// The records in their stored byte form (the in-memory layout, little-endian).
void PackResult(const MatchResult& m, uint8_t* p)
{
    PutLE16(p, m.m_nTeamID[0]);
    PutLE16(p + 2, m.m_nTeamID[1]);
    PutLE16(p + 4, m.m_nGoals[0]);
    PutLE16(p + 6, m.m_nGoals[1]);
}
MatchResult UnpackResult(const uint8_t* p)
{
    MatchResult m;
    m.m_nTeamID[0] = GetLE16(p);
    m.m_nTeamID[1] = GetLE16(p + 2);
    m.m_nGoals[0] = GetLE16(p + 4);
    m.m_nGoals[1] = GetLE16(p + 6);
    return m;
}
void PackRow(const TeamSortItem& t, uint8_t* p)
{
    PutLE16(p, t.teamId);
    PutLE16(p + 2, t.reserved0);
    // Points are signed and cross as their unsigned bit pattern; UnpackRow casts them back, so -3
    // is stored as FD FF FF FF and returns as -3. The card counts below do the same in 16 bits.
    PutLE32(p + 4, (uint32_t)t.points);
    p[8] = t.wins;
    p[9] = t.draws;
    p[10] = t.losses;
    p[11] = t.reserved1;
    PutLE16(p + 12, t.goalsFor);
    PutLE16(p + 14, t.goalsAgainst);
    PutLE16(p + 16, (uint16_t)t.yellowCards);
    PutLE16(p + 18, (uint16_t)t.redCards);
}
TeamSortItem UnpackRow(const uint8_t* p)
{
    TeamSortItem t;
    t.teamId = GetLE16(p);
    t.reserved0 = GetLE16(p + 2);
    t.points = (int32_t)GetLE32(p + 4);
    t.wins = p[8];
    t.draws = p[9];
    t.losses = p[10];
    t.reserved1 = p[11];
    t.goalsFor = GetLE16(p + 12);
    t.goalsAgainst = GetLE16(p + 14);
    t.yellowCards = (int16_t)GetLE16(p + 16);
    t.redCards = (int16_t)GetLE16(p + 18);
    return t;
}
void PackPlayer(const PlayerGoalAssist& r, uint8_t* p)
{
    // Fills bytes 0 to 12 of the row. Offsets here and in UnpackPlayer must change together, and
    // kPlayerRowSize with them, because rows are stored back to back.
    PutLE16(p, r.playerId);
    PutLE16(p + 2, r.goals);
    PutLE16(p + 4, r.assists);
    PutLE16(p + 6, r.score);
    p[8] = r.yellowTotal;
    p[9] = r.redTotal;
    p[10] = r.yellowCount;
    p[11] = r.suspended;
    p[12] = r.injury;
}
PlayerGoalAssist UnpackPlayer(const uint8_t* p)
{
    PlayerGoalAssist r;
    r.playerId = GetLE16(p);
    r.goals = GetLE16(p + 2);
    r.assists = GetLE16(p + 4);
    r.score = GetLE16(p + 6);
    r.yellowTotal = p[8];
    r.redTotal = p[9];
    r.yellowCount = p[10];
    r.suspended = p[11];
    r.injury = p[12];
    return r;
}

// The 5-byte entries of the user's two squad lists.
void PackMorale(const MoraleEnergy& e, uint8_t* p)
{
    PutLE16(p, e.m_nPlayerID);
    p[2] = e.m_nMorale;
    p[3] = e.m_nReserved;
    p[4] = e.m_nFatigue;
}
MoraleEnergy UnpackMorale(const uint8_t* p)
{
    MoraleEnergy e;
    e.m_nPlayerID = GetLE16(p);
    e.m_nMorale = p[2];
    e.m_nReserved = p[3];
    e.m_nFatigue = p[4];
    return e;
}
void PackCards(const PlayerCardsInjuryInfo& c, uint8_t* p)
{
    // Despite its name this field carries the player id: ResetForTransfer stores the id there and
    // LoadRecord renames it like the other ids. An unused entry holds -1, stored as FF FF.
    PutLE16(p, (uint16_t)c.m_nReserved);
    p[2] = c.m_bRedCard;
    p[3] = c.m_nYellowCards;
    p[4] = c.m_bInjured;
}
PlayerCardsInjuryInfo UnpackCards(const uint8_t* p)
{
    PlayerCardsInjuryInfo c;
    c.m_nReserved = (int16_t)GetLE16(p);
    c.m_bRedCard = p[2];
    c.m_nYellowCards = p[3];
    c.m_bInjured = p[4];
    return c;
}

// A 30-entry block of a list: its entries, then fillers (id 0xFFFF, zeros).
template <class T>
void WriteSquadBlock(CStream& s, const std::vector<T>& list, void (*pack)(const T&, uint8_t*))
{
    uint8_t block[CMatchRuler::kListBlockSize];
    for (int i = 0; i < CMatchRuler::kSquadListSize; ++i) {
        uint8_t* p = block + 5 * i;
        std::memset(p, 0, 5);
        // The filler id goes in first, and pack then overwrites all five bytes for an entry that
        // exists. The block therefore has the same length however short the list is, which the
        // fixed-size reads in LoadRecord rely on.
        p[0] = p[1] = 0xFF;
        if (i < (int)list.size())
            pack(list[(size_t)i], p);
    }
    s.Write(block, sizeof block);
}

}  // namespace

// The answer for "no such match": it has neither teams nor goals, so IsPlayed is false for it.
MatchResult CMatchRuler::EmptyRecord()
{
    MatchResult m;
    m.m_nTeamID[0] = m.m_nTeamID[1] = kNone;
    m.m_nGoals[0] = m.m_nGoals[1] = kNone;
    return m;
}

CMatchRuler::CMatchRuler()
    : m_nCLType(0), m_nCurRound(0), m_nMyTeamId(kNone), m_nTimeType(0), m_nDifficult(0), m_nBallType(-1),
      m_bAutoSave(true), m_nYellowThreshold(2), m_bLastLoadOk(true)
{
    // Only a defined starting state; InitTeams replaces it with the real defaults through
    // InitFormationStrategySingleRule.
    std::memset(&m_strategy, 0, sizeof m_strategy);
}

CMatchRuler::~CMatchRuler() {}

bool CMatchRuler::IsMyMatch(const MatchResult& m) const
{
    return m.m_nTeamID[0] == m_nMyTeamId || m.m_nTeamID[1] == m_nMyTeamId;
}

// Turns the 0-based index into a place, so index 0 becomes 1 and a missing team stays -1. The
// lookup sorts the table as a side effect.
int CMatchRuler::TablePlace(uint16_t team)
{
    const int index = GetTeamRanking(team);
    return index < 0 ? -1 : index + 1;
}

int CMatchRuler::LatestRoundWith(uint16_t team) const
{
    // After the last round m_nCurRound equals the number of rounds, so the start is capped: with
    // 22 rounds and m_nCurRound 22 the search begins at 21. Without rounds it begins at -1 and the
    // loop is skipped. The current round is included even if it has not been played.
    for (int r = std::min(m_nCurRound, (int)m_rounds.size() - 1); r >= 0; --r)
        for (const MatchResult& m : m_rounds[(size_t)r])
            if (m.m_nTeamID[0] == team || m.m_nTeamID[1] == team)
                return r;
    return -1;
}

bool CMatchRuler::NothingPlayedYet() const
{
    if (m_nCurRound != 0 || m_rounds.empty() || m_rounds[0].empty())
        return false;
    // The first fixture can speak for the whole round because SetCurMatchRecord gives every match
    // of a round its result in one go. Both teams must be known, so an unfilled fixture does not
    // count as a season ready to start.
    const MatchResult& first = m_rounds[0][0];
    return first.m_nTeamID[0] != kNone && first.m_nTeamID[1] != kNone && first.m_nGoals[0] == kNone &&
           first.m_nGoals[1] == kNone;
}

// Fixtures and results.

std::vector<MatchResult>& CMatchRuler::GetCurRoundMatchResults()
{
    // Once the competition is over there is no current round, so the last one keeps being
    // returned: with 22 rounds and m_nCurRound 22 that is round 21.
    if (m_nCurRound == (int)m_rounds.size() && m_nCurRound > 0)
        return m_rounds[(size_t)m_nCurRound - 1];
    return GetRoundMatchResults(m_nCurRound);
}

std::vector<MatchResult>& CMatchRuler::GetLastRoundMatchResults()
{
    return GetRoundMatchResults(m_nCurRound > 0 ? m_nCurRound - 1 : 0);
}

std::vector<MatchResult>& CMatchRuler::GetRoundMatchResults(int round)
{
    if (round < 0 || round >= (int)m_rounds.size()) {
        // The caller gets a reference it may write to, so the shared empty list is cleared on each
        // use to remove whatever an earlier caller left in it.
        m_noRound.clear();
        return m_noRound;
    }
    return m_rounds[(size_t)round];
}

std::vector<MatchResult> CMatchRuler::GetMyResults()
{
    std::vector<MatchResult> out;
    // Stops before the current round, so a result already entered there is not listed until the
    // round is closed.
    for (int r = 0; r < m_nCurRound && r < (int)m_rounds.size(); ++r)
        for (const MatchResult& m : m_rounds[(size_t)r])
            if (IsMyMatch(m))
                out.push_back(m);
    return out;
}

// Packs the fixture into one number, home team in the low 16 bits and away team in the high 16:
// home 5 against away 9 gives 0x00090005. All bits set means that the user has no match this
// round.
uint32_t CMatchRuler::GetMyMatch()
{
    // This also guards the indexing below, since HasMatch is false for a round outside the list.
    if (!HasMatch())
        return 0xFFFFFFFFu;
    for (const MatchResult& m : m_rounds[(size_t)m_nCurRound])
        if (IsMyMatch(m))
            return (uint32_t)m.m_nTeamID[0] | (uint32_t)m.m_nTeamID[1] << 16;
    return 0xFFFFFFFFu;
}

uint32_t CMatchRuler::GetCurMatch()
{
    const uint32_t mine = GetMyMatch();
    if (mine != 0xFFFFFFFFu)
        return mine;
    // No user's match: the user's team against team 0 (team 1 for team 0).
    const uint32_t other = m_nMyTeamId == 0 ? 1 : 0;
    return (uint32_t)m_nMyTeamId | other << 16;
}

// The user's team always lands in the low half here, whichever side it plays on. Unlike
// GetCurMatch, it passes on the "no match" value instead of making up a pairing.
uint32_t CMatchRuler::GetCurHomeSwapMatch()
{
    const uint32_t m = GetMyMatch();
    if (m == 0xFFFFFFFFu)
        return m;
    const uint16_t home = (uint16_t)m, away = (uint16_t)(m >> 16);
    const uint16_t opponent = home == m_nMyTeamId ? away : home;
    return (uint32_t)m_nMyTeamId | (uint32_t)opponent << 16;
}

bool CMatchRuler::HasMatch(int round)
{
    if (round < 0 || round >= (int)m_rounds.size())
        return false;
    for (const MatchResult& m : m_rounds[(size_t)round])
        if (IsMyMatch(m))
            return true;
    return false;
}

bool CMatchRuler::HasMatch() { return HasMatch(m_nCurRound); }

// Derived from the first round alone, two teams per match: 10 fixtures give 20 teams. Later,
// smaller rounds do not change it.
int CMatchRuler::GetTeamCount() { return m_rounds.empty() ? 0 : 2 * (int)m_rounds[0].size(); }

// The low half of the packed match is the home team. In a round without a user's match the pairing
// from GetCurMatch puts the user's team there, so the answer is true.
bool CMatchRuler::IsHomeTeam() { return (uint16_t)GetCurMatch() == m_nMyTeamId; }

// Compares goals only, so a match without a result, with 0xFFFF on both sides, counts as a draw as
// well. Callers that care have to check for a result first.
bool CMatchRuler::IsDraw(const MatchResult& result) { return result.m_nGoals[0] == result.m_nGoals[1]; }

MatchResult CMatchRuler::GetMyMatchResult(int round)
{
    if (round >= 0 && round < (int)m_rounds.size())
        for (const MatchResult& m : m_rounds[(size_t)round])
            if (IsMyMatch(m))
                return m;
    return EmptyRecord();
}

// Adds to the set without clearing it. m_nCurRound must index an existing round, so this must not
// be called once the last round is closed.
void CMatchRuler::GetCPUTeams(std::set<uint16_t>& teams)
{
    for (const MatchResult& m : m_rounds[(size_t)m_nCurRound])
        if (!IsMyMatch(m)) {
            teams.insert(m.m_nTeamID[0]);
            teams.insert(m.m_nTeamID[1]);
        }
}

// Looks at the round before m_nCurRound. With no earlier round, or none of the user's matches in
// it, the answer is a draw.
MATCH_RESULT CMatchRuler::GetLastMyMatchResult()
{
    if (m_nCurRound == 0 || !HasMatch(m_nCurRound - 1))
        return MATCH_RESULT_DRAW;
    const MatchResult m = GetMyMatchResult(m_nCurRound - 1);
    const uint16_t home = m.m_nGoals[0], away = m.m_nGoals[1];
    if (home == away)
        return MATCH_RESULT_DRAW;
    // With goals 2 and 1 the home team is the winner, with 0 and 1 the away team; equal goals have
    // already returned above.
    const uint16_t winner = away < home ? m.m_nTeamID[0] : m.m_nTeamID[1];
    return winner == m_nMyTeamId ? MATCH_RESULT_WIN : MATCH_RESULT_LOSE;
}

// Setting up.

void CMatchRuler::InitFormationStrategySingleRule()
{
    // Values from kOffsets up to, but not including, kSquadOrder start at 0, the others at -1.
    // LoadRecord uses the same -1 for values an older record does not hold.
    for (int i = 0; i < SingleRuleStrategyItem::kValues; ++i)
        m_strategy.values[i] = (i >= SingleRuleStrategyItem::kOffsets && i < SingleRuleStrategyItem::kSquadOrder) ? 0 : -1;
}

void CMatchRuler::InitTeamSorted(std::vector<uint16_t>& teams)
{
    // One row per list entry, in list order and with the default counters; the order only becomes
    // a ranking when SortTeamScore runs.
    m_table.clear();
    for (uint16_t id : teams) {
        TeamSortItem row;
        row.teamId = id;
        m_table.push_back(row);
    }
}

void CMatchRuler::InitTeams(std::vector<uint16_t>& teams, uint16_t myTeam, int type)
{
    InitFormationStrategySingleRule();
    // Type and user's team are set before the other steps, so that these, including the ones a
    // derived ruler overrides, can read them. The round is reset last.
    m_nCLType = type;
    m_nMyTeamId = myTeam;
    InitMatchRecords(teams);
    InitTeamSorted(teams);
    InitPlayerList(teams);
    InitMyTeamEnergy();
    m_nCurRound = 0;
}

// The round cycle.

void CMatchRuler::SetCurMatchRecord(const MatchResult& result)
{
    // Replaces the whole fixture, teams included. The result must therefore still name the user's
    // team and carry both goals; otherwise the call below takes it for an open match and draws a
    // random score over it. Without a user's match the result is dropped and the round is played
    // anyway.
    for (MatchResult& m : m_rounds[(size_t)m_nCurRound])
        if (IsMyMatch(m))
            m = result;
    SetCurMatchRecord();
}

void CMatchRuler::SetCurMatchRecord()
{
    std::vector<MatchResult>& round = m_rounds[(size_t)m_nCurRound];
    // Computer matches are drawn anew on every call, even if they already have a score; the user's
    // match is drawn only while it lacks a result.
    for (size_t i = 0; i < round.size(); ++i)
        if (!IsMyMatch(round[i]) || !IsPlayed(round[i]))
            SetRandomMatchResult((int)i);
    ScoreRound();
}

void CMatchRuler::ScoreRound()
{
    // The order matters: the round's points enter the table before it is sorted, and the next
    // fixtures are filled after the sort, so that a ruler which pairs teams by place reads final
    // places.
    CalcMatchScore((unsigned)m_nCurRound);
    SortTeamScore();
    SetNextMatchList();
    ClearLastRedYellowCards(false);
    SetRedYellowCards();
}

void CMatchRuler::GotoNextRound()
{
    // A competition that has run its course has no round left to close.
    if (m_nCurRound >= (int)m_rounds.size())
        return;
    // These steps all work on m_nCurRound, so IncRound, which moves it on, has to come last.
    SetCurMatchRecord();
    SetCurMatchStatisticsInfo();
    IncRound();
}

void CMatchRuler::IncRound()
{
    // Cards are counted for the closing round first, so the wipe at the end of the group stage
    // also covers that round.
    CalcYellowCards();
    if (m_nCurRound == GroupEndRound()) {
        ClearLastRedYellowCards(true);
        ClearMyCardsInjuryInfos();
    }
    const MATCH_RESULT r = GetLastMyMatchResult();
    UpdateMorale(m_myMorale, r);
    // After the last round this equals the number of rounds. GotoNextRound treats that as finished
    // and GetResultInfos as the moment to add the leader lines.
    ++m_nCurRound;
}

// The index is a position within the current round. The member hides the free function of the same
// name, hence the leading :: in the call.
void CMatchRuler::SetRandomMatchResult(int index)
{
    MatchResult& m = m_rounds[(size_t)m_nCurRound][(size_t)index];
    ::SetRandomMatchResult(m, CDataBase::GetTeamAbility(m.m_nTeamID[0]), CDataBase::GetTeamAbility(m.m_nTeamID[1]));
}

// The table.

void CMatchRuler::SortTeamScore()
{
    // std::sort does not keep the order of equal elements, so teams that RanksBefore cannot
    // separate may change places between calls.
    std::sort(m_table.begin(), m_table.end(), TableOrder::RanksBefore);
}

int CMatchRuler::GetTeamRanking(uint16_t team)
{
    // The table is sorted on every lookup, so the index fits the latest points, but rows may move.
    // Do not call this while holding a row pointer or index.
    SortTeamScore();
    for (size_t i = 0; i < m_table.size(); ++i)
        if (m_table[i].teamId == team)
            return (int)i;
    return -1;
}

// Never returns null: without a row for the user's team the caller gets a spare row, and writes to
// it do not reach the table. The pointer refers to a slot, so after a sort it may show another
// team.
TeamSortItem* CMatchRuler::GetMyTeamItem()
{
    for (TeamSortItem& row : m_table)
        if (row.teamId == m_nMyTeamId)
            return &row;
    return &m_spareRow;
}

std::vector<SeasonResultInfo> CMatchRuler::GetResultInfos()
{
    std::vector<SeasonResultInfo> out;
    if (IsWin())
        out.push_back(ResultLine(m_nCLType, kNone));
    // The leader lines wait until all rounds are closed, while the title line depends on IsWin
    // alone.
    if (m_nCurRound == (int)m_rounds.size())
        AddLeaderLines(out);
    return out;
}

SeasonResultInfo CMatchRuler::ResultLine(int kind, uint16_t player, int32_t unused) const
{
    SeasonResultInfo info;
    info.unused = unused;
    info.kind = kind;
    info.competition = m_nCLType;
    info.teamId = m_nMyTeamId;
    info.playerId = player;
    return info;
}

void CMatchRuler::AddLeaderLines(std::vector<SeasonResultInfo>& out, int32_t unused)
{
    // The position in this array sets the line's kind: 21 for the golden boot, 22 for assists, 23
    // for the MVP. A leader of 0xFFFF is skipped without shifting the kinds of the others.
    const uint16_t leaders[3] = {GetGoldenBootPlayer(), GetAssistLeaderPlayer(), GetMVPPlayer()};
    for (int k = 0; k < 3; ++k)
        if (leaders[k] != kNone)
            out.push_back(ResultLine(21 + k, leaders[k], unused));
}

void CMatchRuler::ResetForTransfer()
{
    // The squad list is used as a checklist: players already in the morale list are struck off,
    // and whoever remains at the end is a newcomer.
    std::vector<unsigned short> squad;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, squad);
    // The morale and card lists run in parallel, entry i of both belonging to the same player.
    // Equal lengths are needed so that the paired erases below stay within bounds.
    m_myCards.resize(m_myMorale.size(), PlayerCardsInjuryInfo());
    size_t i = 0;
    while (i < m_myMorale.size()) {
        const uint16_t id = m_myMorale[i].m_nPlayerID;  // a copy: the entry is packed
        auto it = std::find(squad.begin(), squad.end(), id);
        if (id != kNone && it != squad.end()) {
            // Striking the id off also means that a second entry for the same player finds no
            // match and is removed.
            squad.erase(it);
            ++i;
        } else {
            // Erasing moves the next entry into slot i, so i is not advanced here. Fillers go the
            // same way, which lets newcomers follow directly after the kept players.
            m_myMorale.erase(m_myMorale.begin() + (long)i);
            m_myCards.erase(m_myCards.begin() + (long)i);
        }
    }
    // The binary search below needs the statistics rows in id order.
    SortPlayerList();
    for (unsigned short id : squad) {
        MoraleEnergy e;
        e.m_nPlayerID = id;
        e.m_nMorale = 0;
        m_myMorale.push_back(e);
        PlayerCardsInjuryInfo c;
        c.m_nReserved = (int16_t)id;
        m_myCards.push_back(c);
        m_myMorale.back().m_nMorale = GetRandomMorale();
        // A player who already has a statistics row keeps it, since this method removes none; only
        // an unknown one gets a new row. The list is then sorted again so that the search for the
        // next newcomer still works.
        const bool known = std::binary_search(m_players.begin(), m_players.end(), PlayerGoalAssist{id},
                                              PlayerGoalAssist::PlayerIdComp);
        if (!known) {
            AddPlayer(id);
            SortPlayerList();
        }
    }
    // Both lists are filled up again to the fixed squad size. For cards the filler id is set
    // explicitly to -1, which is 0xFFFF in the stored record.
    while (m_myMorale.size() < kSquadListSize)
        m_myMorale.push_back(MoraleEnergy());
    while (m_myCards.size() < kSquadListSize) {
        PlayerCardsInjuryInfo c;
        c.m_nReserved = -1;
        m_myCards.push_back(c);
    }
}

// The ruler record.

int CMatchRuler::GetRecordSize() const
{
    // Must mirror Save field by field: the 4 is the count of rounds, and each round adds its own
    // 4-byte count. With 8-byte results, 22 rounds of 6 matches take 22 * (4 + 48) = 1144 bytes.
    int n = kSettingsSize + 4;
    for (const std::vector<MatchResult>& r : m_rounds)
        n += 4 + kResultSize * (int)r.size();
    n += 4 + kTableRowSize * (int)m_table.size();
    n += 4 + kPlayerRowSize * (int)m_players.size();
    return n + 2 * kListBlockSize;
}

void CMatchRuler::Save(CStream& s, bool settingsOnly)
{
    // The settings are 11 bytes followed by the strategy values. The multi-byte settings and all
    // counts are big-endian, whereas strategy values and list rows are little-endian; LoadRecord
    // depends on this mix.
    s.WriteByte(m_nCLType & 0xFF);
    s.WriteIntBE(m_nCurRound);
    s.WriteShortBE(m_nMyTeamId);
    s.WriteByte(m_nTimeType & 0xFF);
    s.WriteByte(m_nDifficult & 0xFF);
    // A ball type of -1 is stored as 0xFF, and LoadRecord reads it through signed char to get -1
    // back.
    s.WriteByte((uint8_t)m_nBallType);
    s.WriteByte(m_bAutoSave ? 1 : 0);
    uint8_t strategy[sizeof m_strategy];
    for (int i = 0; i < SingleRuleStrategyItem::kValues; ++i)
        PutLE32(strategy + 4 * i, (uint32_t)m_strategy.values[i]);
    s.Write(strategy, sizeof strategy);
    if (settingsOnly)
        return;

    std::vector<uint8_t> buf;
    s.WriteIntBE((int)m_rounds.size());
    for (const std::vector<MatchResult>& round : m_rounds) {
        s.WriteIntBE((int)round.size());
        // Rows are packed into one buffer and written in a single call. An empty list leaves only
        // its count in the stream.
        buf.assign(round.size() * kResultSize, 0);
        for (size_t i = 0; i < round.size(); ++i)
            PackResult(round[i], buf.data() + i * kResultSize);
        if (!buf.empty())
            s.Write(buf.data(), (int)buf.size());
    }
    s.WriteIntBE((int)m_table.size());
    buf.assign(m_table.size() * kTableRowSize, 0);
    for (size_t i = 0; i < m_table.size(); ++i)
        PackRow(m_table[i], buf.data() + i * kTableRowSize);
    if (!buf.empty())
        s.Write(buf.data(), (int)buf.size());
    s.WriteIntBE((int)m_players.size());
    buf.assign(m_players.size() * kPlayerRowSize, 0);
    for (size_t i = 0; i < m_players.size(); ++i)
        PackPlayer(m_players[i], buf.data() + i * kPlayerRowSize);
    if (!buf.empty())
        s.Write(buf.data(), (int)buf.size());
    WriteSquadBlock<MoraleEnergy>(s, m_myMorale, PackMorale);
    WriteSquadBlock<PlayerCardsInjuryInfo>(s, m_myCards, PackCards);
}

void CMatchRuler::Load(CStream& s, bool settingsOnly, bool olderLayout)
{
    // No limit beyond the end of the stream. Nothing is returned, so a caller learns of a failure
    // from m_bLastLoadOk.
    LoadRecord(s, settingsOnly, olderLayout, -1);
}

// Reads everything into locals and touches the ruler's data only after the last check, so a failed
// load leaves the previous state in place, apart from m_bLastLoadOk. The stream position is not
// restored.
bool CMatchRuler::LoadRecord(CStream& s, bool settingsOnly, bool olderLayout, int capacity)
{
    m_bLastLoadOk = false;
    // Bytes the record may still use; every count is checked against them
    // before anything is allocated.
    long left = (long)s.GetLength() - s.GetPosition();
    // A negative capacity means no limit of the caller's; otherwise the smaller of the two bounds
    // holds, so the record cannot read into data stored behind it.
    if (capacity >= 0 && capacity < left)
        left = capacity;
    auto take = [&](long n, uint8_t* out) {
        // A refused or short read fails the whole load, and a length of 0 succeeds without
        // touching the stream, as needed for empty lists.
        if (n < 0 || n > left)
            return false;
        if (n > 0 && s.Read(out, (int)n) != (int)n)
            return false;
        left -= n;
        return true;
    };
    auto takeCount = [&](long& out) {
        uint8_t b[4];
        if (!take(4, b))
            return false;
        // Going through int32_t turns a count such as FF FF FF FF into -1, which the checks for
        // negative counts then refuse.
        out = (long)(int32_t)((uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3]);
        return true;
    };

    // The older settings block holds fewer strategy values; the fields before them are at the same
    // offsets in both layouts.
    const int settingsSize = olderLayout ? kOlderSettingsSize : kSettingsSize;
    std::vector<uint8_t> settings((size_t)settingsSize);
    if (!take(settingsSize, settings.data()))
        return false;

    std::vector<std::vector<MatchResult>> rounds;
    std::vector<TeamSortItem> table;
    std::vector<PlayerGoalAssist> players;
    std::vector<MoraleEnergy> morale;
    std::vector<PlayerCardsInjuryInfo> cards;
    if (!settingsOnly) {
        std::vector<uint8_t> buf;
        long r = 0;
        // Each round needs at least the 4 bytes of its own count, so 400 remaining bytes can hold
        // no more than 100 rounds. This bounds the resize below.
        if (!takeCount(r) || r < 0 || r > left / 4)
            return false;
        rounds.resize((size_t)r);
        for (std::vector<MatchResult>& round : rounds) {
            long m = 0;
            if (!takeCount(m) || m < 0 || m > left / kResultSize)
                return false;
            buf.resize((size_t)m * kResultSize);
            if (!take((long)buf.size(), buf.data()))
                return false;
            round.reserve((size_t)m);
            for (long i = 0; i < m; ++i)
                round.push_back(UnpackResult(buf.data() + i * kResultSize));
        }
        long t = 0;
        // The table has a fixed ceiling as well as the bound by remaining bytes, so a long stream
        // alone cannot justify an oversized table. The player rows are treated alike.
        if (!takeCount(t) || t < 0 || t > kMaxTableRows || t > left / kTableRowSize)
            return false;
        buf.resize((size_t)t * kTableRowSize);
        if (!take((long)buf.size(), buf.data()))
            return false;
        for (long i = 0; i < t; ++i)
            table.push_back(UnpackRow(buf.data() + i * kTableRowSize));
        long p = 0;
        if (!takeCount(p) || p < 0 || p > kMaxPlayerRows || p > left / kPlayerRowSize)
            return false;
        buf.resize((size_t)p * kPlayerRowSize);
        if (!take((long)buf.size(), buf.data()))
            return false;
        for (long i = 0; i < p; ++i)
            players.push_back(UnpackPlayer(buf.data() + i * kPlayerRowSize));
        uint8_t block[kListBlockSize];
        if (!take(kListBlockSize, block))
            return false;
        // Fillers are read in as entries too, so both lists have exactly kSquadListSize entries
        // after a full load.
        for (int i = 0; i < kSquadListSize; ++i)
            morale.push_back(UnpackMorale(block + 5 * i));
        if (!take(kListBlockSize, block))
            return false;
        for (int i = 0; i < kSquadListSize; ++i)
            cards.push_back(UnpackCards(block + 5 * i));
        // The older layout used another id for this one player. It has to be replaced in all three
        // lists, or his statistics, morale and cards would no longer belong to the same id.
        if (olderLayout) {
            for (PlayerGoalAssist& row : players)
                if (row.playerId == kOlderHeroId)
                    row.playerId = kHeroId;
            for (MoraleEnergy& e : morale)
                if (e.m_nPlayerID == kOlderHeroId)
                    e.m_nPlayerID = kHeroId;
            for (PlayerCardsInjuryInfo& c : cards)
                if ((uint16_t)c.m_nReserved == kOlderHeroId)
                    c.m_nReserved = (int16_t)kHeroId;
        }
    }

    const uint8_t* p = settings.data();
    const int round = (int)((uint32_t)p[1] << 24 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 8 | p[4]);
    // The round indexes the rounds list without a check everywhere else.
    if (!settingsOnly && !RoundFits(round, rounds.size()))
        return false;

    // The whole record is sound: take it over.
    m_nCLType = (signed char)p[0];
    m_nCurRound = round;
    m_nMyTeamId = (uint16_t)(p[5] << 8 | p[6]);
    m_nTimeType = (signed char)p[7];
    m_nDifficult = (signed char)p[8];
    m_nBallType = (signed char)p[9];
    m_bAutoSave = p[10] != 0;
    const int stored = olderLayout ? SingleRuleStrategyItem::kOlderValues : SingleRuleStrategyItem::kValues;
    // Values beyond those the older layout stored get -1, the default for most of the strategy in
    // InitFormationStrategySingleRule.
    for (int i = 0; i < SingleRuleStrategyItem::kValues; ++i)
        m_strategy.values[i] = i < stored ? (int32_t)GetLE32(p + 11 + 4 * i) : -1;
    if (!settingsOnly) {
        // Swapping vectors allocates nothing and cannot fail halfway, so the lists change
        // together. With settingsOnly the ruler keeps the lists it has.
        m_rounds.swap(rounds);
        m_table.swap(table);
        m_players.swap(players);
        m_myMorale.swap(morale);
        m_myCards.swap(cards);
    }
    m_bLastLoadOk = true;
    return true;
}
