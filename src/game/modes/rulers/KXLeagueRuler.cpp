/*
 * Runs an endless series of rounds against a drawn list of opponents, one cycle of 323 at a time.
 * InitTeams draws the order, writes one record per round and redraws morale; the round counter
 * runs on across cycles and is reduced to a cycle position before it indexes m_rounds. Recording a
 * result fills the round's record, adds to m_nOnlineScore and starts a fresh m_report, after which
 * SetLastMatchStatistics can add its two blocks. IncRound then moves on and draws a new cycle at
 * each multiple of 323. m_opponents runs parallel to m_rounds and is not stored, so Load rebuilds
 * it from them.
 */
#include "src/game/modes/rulers/KXLeagueRuler.h"

#include <algorithm>
#include <cstring>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/SeasonRandom.h"
#include "src/system/Stream.h"

namespace {

const uint16_t kNone = 0xFFFF;

// Writes byte by byte, so the stored order does not depend on the machine: 405 (0x0195) becomes 95
// 01.
void PutLE16(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

uint16_t GetLE16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }

void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

// Each byte is widened to unsigned before its shift, because a plain int cannot hold 0x80 or more
// shifted up by 24.
uint32_t GetLE32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

// Offsets inside the last-match report.
enum { kReportTeam0 = 0, kReportGoals0 = 2, kReportStats0 = 4, kReportTeam1 = 28, kReportGoals1 = 30, kReportStats1 = 32 };

// Lays one ranking row out in 32 bytes. The offsets leave 16 bytes for the name and 4 for the
// country, so enlarging either array in the struct would run into what follows it. UnpackItem must
// use the same offsets.
void PackItem(const stKXRankingItem& e, uint8_t* p)
{
    PutLE32(p, (uint32_t)e.rank);
    std::memcpy(p + 4, e.name, sizeof e.name);
    PutLE32(p + 20, (uint32_t)e.score);
    PutLE32(p + 24, (uint32_t)e.team);
    std::memcpy(p + 28, e.country, sizeof e.country);
}

// Forces a zero at the end of both texts, since the bytes come from a stream and may fill the
// arrays completely; the last character of such a text is lost.
stKXRankingItem UnpackItem(const uint8_t* p)
{
    stKXRankingItem e {};
    e.rank = (int32_t)GetLE32(p);
    std::memcpy(e.name, p + 4, sizeof e.name);
    e.name[sizeof e.name - 1] = 0;
    e.score = (int32_t)GetLE32(p + 20);
    e.team = (int32_t)GetLE32(p + 24);
    std::memcpy(e.country, p + 28, sizeof e.country);
    e.country[sizeof e.country - 1] = 0;
    return e;
}

}  // namespace

// The base's operations on "the current round" index the rounds by the
// round counter; while one of them runs it sees the cycle position instead.
class CycleRound {
public:
    // The members are set before the body runs, so m_saved holds the running count when the
    // position overwrites it. The destructor puts the count back on every way out, which also
    // discards a change the base call made to the counter. With a count of 330 the base sees round
    // 7.
    CycleRound(int& round, int position) : m_round(round), m_saved(round) { m_round = position; }
    ~CycleRound() { m_round = m_saved; }

private:
    int& m_round;
    int m_saved;
};

CKXLeagueRuler::CKXLeagueRuler() : m_nOnlineScore(0)
{
    std::memset(m_reserved, 0, sizeof m_reserved);
    std::memset(m_reserved2, 0, sizeof m_reserved2);
    std::memset(&m_ranking, 0, sizeof m_ranking);
    std::memset(m_report, 0, sizeof m_report);
    m_nDifficult = 4;
    m_nBallType = 0;
    m_bAutoSave = true;
}

CKXLeagueRuler::~CKXLeagueRuler() {}

bool CKXLeagueRuler::RoundFits(int round, size_t rounds) const
{
    // The round counter runs on past the cycle; a record of a whole cycle
    // takes any count, a shorter one only its own rounds.
    if (rounds == (size_t)kCycleRounds)
        return round >= 0;
    return CMatchRuler::RoundFits(round, rounds);
}

bool CKXLeagueRuler::TeamAbilityComp(uint16_t a, uint16_t b)
{
    return (unsigned)CDataBase::GetTeamAbility(a) > (unsigned)CDataBase::GetTeamAbility(b);
}

// The ids go in ascending and the sort is stable, so the order is the same on each call and
// InitTeams and ReplaceOwnClub divide strong from weak at the same club.
std::vector<uint16_t> CKXLeagueRuler::ClubsByAbility()
{
    std::vector<uint16_t> clubs;
    for (int id = kFirstClub; id <= kLastClub; ++id)
        clubs.push_back((uint16_t)id);
    std::stable_sort(clubs.begin(), clubs.end(), TeamAbilityComp);
    return clubs;
}

// Rounds.

std::vector<MatchResult>& CKXLeagueRuler::GetCurRoundMatchResults() { return GetRoundMatchResults(GetCyclePosition()); }

// Steps back on the running count before taking the modulo: at count 323 this gives index 322,
// where the cycle position minus one would be -1. At count 0 nothing precedes, so round 0 itself
// is answered.
std::vector<MatchResult>& CKXLeagueRuler::GetLastRoundMatchResults()
{
    if (m_nCurRound == 0)
        return GetRoundMatchResults(0);
    return GetRoundMatchResults((m_nCurRound - 1) % kCycleRounds);
}

// Collects only the rounds before the current position in this cycle; results of earlier cycles
// are gone, because each new draw replaces the records.
std::vector<MatchResult> CKXLeagueRuler::GetMyResults()
{
    std::vector<MatchResult> out;
    const int r = GetCyclePosition();
    for (int i = 0; i < r && i < (int)m_rounds.size(); ++i)
        for (const MatchResult& m : m_rounds[(size_t)i])
            if (IsMyMatch(m))
                out.push_back(m);
    return out;
}

std::vector<MatchResult> CKXLeagueRuler::GetMatchResults()
{
    std::vector<MatchResult> out;
    for (const std::vector<MatchResult>& round : m_rounds)
        if (!round.empty())
            out.push_back(round[0]);
    return out;
}

// Packs the home id into the low 16 bits and the away id into the high ones: 83 at home to 405
// gives 0x01950053. All bits set means that the round does not exist or holds no match of the
// user's club.
uint32_t CKXLeagueRuler::GetMyMatch()
{
    const int r = GetCyclePosition();
    if (r >= (int)m_rounds.size())
        return 0xFFFFFFFFu;
    for (const MatchResult& m : m_rounds[(size_t)r])
        if (IsMyMatch(m))
            return (uint32_t)m.m_nTeamID[0] | (uint32_t)m.m_nTeamID[1] << 16;
    return 0xFFFFFFFFu;
}

uint32_t CKXLeagueRuler::GetCurMatch() { return GetMyMatch(); }

bool CKXLeagueRuler::HasMatch() { return CMatchRuler::HasMatch(GetCyclePosition()); }

void CKXLeagueRuler::GetCPUTeams(std::set<uint16_t>& teams)
{
    const int r = GetCyclePosition();
    if (r >= (int)m_rounds.size())
        return;
    for (const MatchResult& m : m_rounds[(size_t)r])
        if (!IsMyMatch(m)) {
            teams.insert(m.m_nTeamID[0]);
            teams.insert(m.m_nTeamID[1]);
        }
}

MATCH_RESULT CKXLeagueRuler::GetLastMyMatchResult()
{
    // A draw is also the answer before the first match, so it does not prove that one was played.
    if (m_nCurRound == 0)
        return MATCH_RESULT_DRAW;
    const int last = (m_nCurRound - 1) % kCycleRounds;
    if (!CMatchRuler::HasMatch(last))
        return MATCH_RESULT_DRAW;
    const MatchResult m = GetMyMatchResult(last);
    const uint16_t home = m.m_nGoals[0], away = m.m_nGoals[1];
    if (home == away)
        return MATCH_RESULT_DRAW;
    const uint16_t winner = away < home ? m.m_nTeamID[0] : m.m_nTeamID[1];
    return winner == m_nMyTeamId ? MATCH_RESULT_WIN : MATCH_RESULT_LOSE;
}

// Setting up.

void CKXLeagueRuler::InitTeams(uint16_t myTeam, int type)
{
    InitFormationStrategySingleRule();
    m_nCLType = type;
    m_nMyTeamId = myTeam;

    // Splits the 323 clubs into the 64 strongest and the other 259. The 64 blocks use 256 weak and
    // 64 strong clubs, 320 rounds in all; the three weak clubs left over close the cycle.
    const std::vector<uint16_t> clubs = ClubsByAbility();
    std::set<uint16_t> strong(clubs.begin(), clubs.begin() + kStrongClubs);
    std::set<uint16_t> weak(clubs.begin() + kStrongClubs, clubs.end());
    m_opponents.clear();
    for (int block = 0; block < kStrongClubs; ++block) {
        for (int k = 0; k < kBlockSize - 1; ++k) {
            const uint16_t id = PickARandomElementOfSet(weak);
            // Erasing each pick keeps a club from being drawn twice.
            weak.erase(id);
            m_opponents.push_back(id);
        }
        const uint16_t id = PickARandomElementOfSet(strong);
        strong.erase(id);
        m_opponents.push_back(id);
    }
    m_opponents.insert(m_opponents.end(), weak.begin(), weak.end());
    // Has to come before the records are built, because InitMatchRecords copies the ids out of
    // m_opponents.
    ReplaceOwnClub(0);

    InitMatchRecords(m_opponents);
    RandomMoraleEnergy();
}

void CKXLeagueRuler::ReplaceOwnClub(size_t first)
{
    // The start is capped at the list's end, so a first beyond the list searches nothing instead
    // of forming an iterator past it.
    if (std::find(m_opponents.begin() + (long)std::min(first, m_opponents.size()), m_opponents.end(), m_nMyTeamId) ==
        m_opponents.end())
        return;
    const std::vector<uint16_t> clubs = ClubsByAbility();
    const long k = std::find(clubs.begin(), clubs.end(), m_nMyTeamId) - clubs.begin();
    // The neighbour that stays in the same set: the next weaker one, or the
    // next stronger one for the weakest club of a set.
    const bool strong = k < kStrongClubs;
    const long setEnd = strong ? (long)kStrongClubs : (long)clubs.size();
    const uint16_t stand = clubs[(size_t)(k + 1 < setEnd ? k + 1 : k - 1)];
    for (size_t i = first; i < m_opponents.size(); ++i)
        if (m_opponents[i] == m_nMyTeamId)
            m_opponents[i] = stand;
}

// Replaces all earlier records. Each entry gives one round, so the list and m_rounds have the same
// length, which SetMyTeamId tests.
void CKXLeagueRuler::InitMatchRecords(std::vector<uint16_t>& opponents)
{
    m_rounds.assign(opponents.size(), std::vector<MatchResult>(1, EmptyRecord()));
    for (size_t i = 0; i < opponents.size(); ++i) {
        m_rounds[i][0].m_nTeamID[0] = m_nMyTeamId;
        m_rounds[i][0].m_nTeamID[1] = opponents[i];
    }
}

// Takes players in the order of the squad list up to kSquadListSize and fills the rest with
// default entries, so the morale list has the same length whatever the squad's size.
void CKXLeagueRuler::RandomMoraleEnergy()
{
    std::vector<unsigned short> squad;
    CDataBase::GetTeamPlayIDs(m_nMyTeamId, squad);
    m_myMorale.clear();
    for (unsigned short id : squad) {
        if (m_myMorale.size() >= (size_t)kSquadListSize)
            break;
        MoraleEnergy e;
        e.m_nPlayerID = id;
        e.m_nMorale = GetRandomMorale();
        m_myMorale.push_back(e);
    }
    while (m_myMorale.size() < (size_t)kSquadListSize)
        m_myMorale.push_back(MoraleEnergy());
}

void CKXLeagueRuler::SetMyTeamId(uint16_t team)
{
    m_nMyTeamId = team;
    const size_t r = (size_t)GetCyclePosition();
    for (size_t i = r; i < m_rounds.size(); ++i)
        if (!m_rounds[i].empty())
            m_rounds[i][0].m_nTeamID[0] = team;
    // The new club may be among the opponents still to come.
    if (m_opponents.size() == m_rounds.size()) {
        // ReplaceOwnClub works on m_opponents alone, so the away ids of the open rounds are copied
        // from it again afterwards. Rounds already played keep their clubs.
        ReplaceOwnClub(r);
        for (size_t i = r; i < m_rounds.size(); ++i)
            if (!m_rounds[i].empty())
                m_rounds[i][0].m_nTeamID[1] = m_opponents[i];
    }
    RandomMoraleEnergy();
}

// The round cycle.

void CKXLeagueRuler::IncRound()
{
    // The counter has to move before the test, which then holds at 323, 646 and so on, when the
    // position is back at 0. InitTeams touches neither the counter nor the online score, so both
    // carry over into the new cycle.
    CMatchRuler::IncRound();
    if (m_nCurRound % kCycleRounds == 0)
        InitTeams(m_nMyTeamId, CL_ONLINE_LEAGUE);
}

void CKXLeagueRuler::SetCurMatchRecord(const MatchResult& result)
{
    const int r = GetCyclePosition();
    if (r >= (int)m_rounds.size() || m_rounds[(size_t)r].empty())
        return;
    // CalcMatchScore reads the stored record, so the result has to go in first.
    m_rounds[(size_t)r][0] = result;
    CalcMatchScore((unsigned)r);
    RandomMoraleEnergy();
    // Drops the statistics of the match before. SetLastMatchStatistics must therefore be called
    // after this method, or its blocks are wiped.
    std::memset(m_report, 0, sizeof m_report);
    PutLE16(m_report + kReportTeam0, m_nMyTeamId);
    PutLE16(m_report + kReportGoals0, result.m_nGoals[0]);
    PutLE16(m_report + kReportTeam1, result.m_nTeamID[1]);
    PutLE16(m_report + kReportGoals1, result.m_nGoals[1]);
}

// A null side leaves its block as it is, which is all zeros just after a result was recorded.
void CKXLeagueRuler::SetLastMatchStatistics(const uint8_t* side0, const uint8_t* side1)
{
    if (side0)
        std::memcpy(m_report + kReportStats0, side0, kStatBlockSize);
    if (side1)
        std::memcpy(m_report + kReportStats1, side1, kStatBlockSize);
}

uint16_t CKXLeagueRuler::GetReportTeamId(int side) const
{
    return GetLE16(m_report + (side == 0 ? kReportTeam0 : kReportTeam1));
}

uint16_t CKXLeagueRuler::GetReportGoals(int side) const
{
    return GetLE16(m_report + (side == 0 ? kReportGoals0 : kReportGoals1));
}

// Answers a pointer into m_report, not a copy, so the next recorded result or load changes the
// bytes behind it. A side other than 0 means side 1.
const uint8_t* CKXLeagueRuler::GetReportStatistics(int side) const
{
    return m_report + (side == 0 ? kReportStats0 : kReportStats1);
}

// Ignores its argument and takes the cycle position. The user's goals are the home goals: 3-1 adds
// 5 + 3 = 8, 2-2 adds 3 + 2 = 5 and 1-2 adds 1. Calling it twice for one match counts that match
// twice.
void CKXLeagueRuler::CalcMatchScore(unsigned)
{
    const int r = GetCyclePosition();
    if (r >= (int)m_rounds.size() || m_rounds[(size_t)r].empty())
        return;
    const MatchResult& m = m_rounds[(size_t)r][0];
    const uint16_t home = m.m_nGoals[0], away = m.m_nGoals[1];
    if (home > away)
        m_nOnlineScore += kWinPoints + home;
    else if (home == away)
        m_nOnlineScore += kDrawPoints + home;
    else
        m_nOnlineScore += home;
}

void CKXLeagueRuler::SetCurMatchStatisticsInfo()
{
    if (GetCyclePosition() >= (int)m_rounds.size())
        return;
    // The object needs its name: an unnamed temporary would be destroyed at the end of this
    // statement, and the base would run with the full count again.
    CycleRound at(m_nCurRound, GetCyclePosition());
    CMatchRuler::SetCurMatchStatisticsInfo();
}

void CKXLeagueRuler::SetCurMatchRecord()
{
    if (GetCyclePosition() >= (int)m_rounds.size())
        return;
    CycleRound at(m_nCurRound, GetCyclePosition());
    CMatchRuler::SetCurMatchRecord();
}

// Hands the current round's own record to the free function and adds no points. The leading :: is
// needed because this member's name hides that function.
void CKXLeagueRuler::SetRandomMatchResult(int index)
{
    const int r = GetCyclePosition();
    if (r >= (int)m_rounds.size() || index < 0 || index >= (int)m_rounds[(size_t)r].size())
        return;
    MatchResult& m = m_rounds[(size_t)r][(size_t)index];
    ::SetRandomMatchResult(m, CDataBase::GetTeamAbility(m.m_nTeamID[0]), CDataBase::GetTeamAbility(m.m_nTeamID[1]));
}

// The record.

void CKXLeagueRuler::Save(CStream& stream, bool settingsOnly)
{
    // Order and sizes have to match Load: 33 + 3 + 4 + 56 + 11 * 32 = 448 bytes follow the base
    // record. The score is big-endian, while the report and the ranking rows are little-endian.
    CMatchRuler::Save(stream, settingsOnly);
    if (settingsOnly)
        return;
    stream.Write(m_reserved, sizeof m_reserved);
    stream.Write(m_reserved2, sizeof m_reserved2);
    stream.WriteIntBE(m_nOnlineScore);
    stream.Write(m_report, sizeof m_report);
    uint8_t items[kRankingItems * kRankingItemSize];
    for (int i = 0; i < KXLeagueRankingTable::kEntries; ++i)
        PackItem(m_ranking.entries[i], items + i * kRankingItemSize);
    PackItem(m_ranking.user, items + KXLeagueRankingTable::kEntries * kRankingItemSize);
    stream.Write(items, sizeof items);
}

void CKXLeagueRuler::Load(CStream& stream, bool settingsOnly, bool olderLayout)
{
    if (settingsOnly) {
        LoadRecord(stream, true, olderLayout, -1);
        return;
    }
    // The base record is taken over only when the additions behind it can
    // be read as well.
    const long left = (long)stream.GetLength() - stream.GetPosition();
    if (left < kAdditionsSize) {
        m_bLastLoadOk = false;
        return;
    }
    // The last argument is the length in front of the additions: with 1000 bytes left it is 552.
    if (!LoadRecord(stream, false, olderLayout, (int)(left - kAdditionsSize)))
        return;
    // Read in one piece, so a short read leaves the additions in memory untouched.
    uint8_t bytes[kAdditionsSize];
    if (stream.Read(bytes, kAdditionsSize) != kAdditionsSize) {
        m_bLastLoadOk = false;
        return;
    }
    const uint8_t* p = bytes;
    std::memcpy(m_reserved, p, sizeof m_reserved);
    p += sizeof m_reserved;
    std::memcpy(m_reserved2, p, sizeof m_reserved2);
    p += sizeof m_reserved2;
    m_nOnlineScore = (int32_t)((uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]);
    p += 4;
    std::memcpy(m_report, p, sizeof m_report);
    p += sizeof m_report;
    for (int i = 0; i < KXLeagueRankingTable::kEntries; ++i)
        m_ranking.entries[i] = UnpackItem(p + i * kRankingItemSize);
    m_ranking.user = UnpackItem(p + KXLeagueRankingTable::kEntries * kRankingItemSize);
    // The rounds hold the opponents in round order.
    m_opponents.clear();
    // An empty round still gets an entry, which keeps entry i on round i and the two lengths
    // equal.
    for (const std::vector<MatchResult>& round : m_rounds)
        m_opponents.push_back(round.empty() ? kNone : round[0].m_nTeamID[1]);
}
