// The career's record in its slot of the save file: the settings and the
// date, the three component records, then (unless the record is the short
// one) the squad's live figures, the bids, the season summaries and the
// figures of every kept season.
#include <cstring>
#include <utility>

#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/VectorBlock.h"
#include "src/system/Stream.h"

namespace {

const uint16_t kNone = 0xFFFF;

// Bytes of the blocks after the live figures: the bids, the season
// summaries and the archived figures.
constexpr int kTailBlocks = CMasterLeague::kTodoPlaces * 2 + CMasterLeague::kSeasonPlaces * (int)sizeof(TeamSortItemEx) +
                            CMasterLeague::kSeasonPlaces * CMasterLeague::kArchiveRows * (int)sizeof(PlayerGoalAssist);

// Reads n bytes; false when the stream ends first.
bool ReadAll(CStream& s, void* dst, int n) { return s.Read(dst, n) == n; }

}  // namespace

void CMasterLeague::Save(CStream& s, bool shortRecord)
{
    s.WriteByte(m_nLeagueCLType);
    const int32_t date[2] = {m_curDate.week, (int32_t)m_curDate.day};
    s.Write(date, sizeof date);
    s.WriteShortBE(m_nMyTeam);
    s.WriteByte(m_bGradeB ? 1 : 0);
    s.WriteByte(m_nTimeType);
    s.WriteByte(m_nDifficult);
    s.WriteIntBE(m_nBudget);
    s.WriteIntBE(m_nSeasonIndex);
    s.WriteByte(m_nBallType);
    s.WriteByte(m_bAutoSave ? 1 : 0);
    s.WriteByte(m_nMatchCount & 0xFF);
    s.WriteByte(m_bGameOver ? 1 : 0);
    s.Write(&m_strategy, sizeof m_strategy);
    m_pLeagueRuler->Save(s, shortRecord);
    m_pLeagueCup->Save(s, shortRecord);
    m_pChampion->Save(s, shortRecord);
    if (shortRecord)
        return;
    s.WriteIntBE((int)m_players.size());
    if (!m_players.empty())
        s.Write(m_players.data(), (int)(m_players.size() * sizeof(PlayerGoalAssist)));
    uint16_t todo[kTodoPlaces];
    for (int i = 0; i < kTodoPlaces; ++i)
        todo[i] = i < (int)m_todo.size() ? m_todo[(size_t)i] : kNone;
    s.Write(todo, sizeof todo);
    SaveVectorWithMaxLength<kSeasonPlaces>(s, m_yearRecords);
    for (int i = 0; i < kSeasonPlaces; ++i)
        SaveVectorWithMaxLength<kArchiveRows>(s, m_archive[(size_t)i]);
}

void CMasterLeague::Load(CStream& s, bool shortRecord, bool older) { LoadRecord(s, shortRecord, older); }

bool CMasterLeague::LoadRecord(CStream& s, bool shortRecord, bool older)
{
    // The record is read into a fresh career; a short record carries no
    // figures, so the fresh one starts from this career's components and
    // books and takes only what the record holds.
    m_bLastLoadOk = false;
    CMasterLeague fresh;
    if (shortRecord) {
        CMemoryStream copy(m_pLeagueRuler->GetLeagueRecordSize() + m_pLeagueCup->GetRecordSize() +
                           m_pChampion->GetRecordSize() + CTournament::GetRulerSlotCapacity(CL_MASTER_LEAGUE));
        m_pLeagueRuler->Save(copy, false);
        m_pLeagueCup->Save(copy, false);
        m_pChampion->Save(copy, false);
        copy.SetPosition(0);
        fresh.m_pLeagueRuler->Load(copy, false, false);
        fresh.m_pLeagueCup->Load(copy, false, false);
        fresh.m_pChampion->Load(copy, false, false);
        fresh.m_players = m_players;
        fresh.m_todo = m_todo;
        fresh.m_yearRecords = m_yearRecords;
        fresh.m_archive = m_archive;
    }
    fresh.m_spareTeams = m_spareTeams;
    fresh.m_transferResults = m_transferResults;
    fresh.m_gradeItems = m_gradeItems;

    m_bLastLoadOk = false;
    uint8_t head[26];
    if (!ReadAll(s, head, sizeof head))
        return false;
    fresh.m_nLeagueCLType = (signed char)head[0];
    int32_t date[2];
    std::memcpy(date, head + 1, sizeof date);
    fresh.m_curDate = MatchDate(date[0], (MATCH_DAY)date[1]);
    fresh.m_nMyTeam = (uint16_t)(head[9] << 8 | head[10]);
    fresh.SetGradeB(head[11] != 0);
    fresh.m_nTimeType = (signed char)head[12];
    fresh.m_nDifficult = (signed char)head[13];
    fresh.m_nBudget = (int32_t)((uint32_t)head[14] << 24 | (uint32_t)head[15] << 16 | (uint32_t)head[16] << 8 | head[17]);
    fresh.m_nSeasonIndex = (int32_t)((uint32_t)head[18] << 24 | (uint32_t)head[19] << 16 | (uint32_t)head[20] << 8 | head[21]);
    fresh.m_nBallType = (signed char)head[22];
    fresh.m_bAutoSave = head[23] != 0;
    fresh.m_nMatchCount = (uint16_t)(signed char)head[24];
    fresh.m_bGameOver = head[25] != 0;
    if (!CCalendar::IsValidDate(fresh.m_curDate) || fresh.m_nSeasonIndex < 0)
        return false;
    if (older) {
        std::memset(&fresh.m_strategy, 0xFF, sizeof fresh.m_strategy);
        if (!ReadAll(s, &fresh.m_strategy, kOlderStrategyBytes))
            return false;
    } else if (!ReadAll(s, &fresh.m_strategy, sizeof fresh.m_strategy)) {
        return false;
    }
    fresh.m_pLeagueRuler->Load(s, shortRecord, older);
    if (!fresh.m_pLeagueRuler->LastLoadSucceeded())
        return false;
    fresh.m_pLeagueCup->Load(s, shortRecord, older);
    if (!fresh.m_pLeagueCup->LastLoadSucceeded())
        return false;
    fresh.m_pChampion->Load(s, shortRecord, older);
    if (!fresh.m_pChampion->LastLoadSucceeded())
        return false;

    if (!shortRecord) {
        // The squad's count decides how much follows: a count beyond the
        // largest squad, or blocks that the bytes left cannot hold, refuse
        // the record.
        uint8_t countBytes[4];
        if (!ReadAll(s, countBytes, 4))
            return false;
        const uint32_t n = (uint32_t)countBytes[0] << 24 | (uint32_t)countBytes[1] << 16 |
                           (uint32_t)countBytes[2] << 8 | countBytes[3];
        const int left = s.GetLength() - s.GetPosition();
        if (n > (uint32_t)kMaxLiveRecords || (int)(n * sizeof(PlayerGoalAssist)) + kTailBlocks > left)
            return false;
        fresh.m_players.assign(n, NewPlayerRecord(0));
        if (n && !ReadAll(s, fresh.m_players.data(), (int)(n * sizeof(PlayerGoalAssist))))
            return false;
        uint16_t todo[kTodoPlaces];
        if (!ReadAll(s, todo, sizeof todo))
            return false;
        fresh.m_todo.clear();
        for (uint16_t id : todo)
            if (id != kNone)
                fresh.m_todo.push_back(id);
        std::vector<TeamSortItemEx> years;
        if (!LoadVectorWithMaxLength<kSeasonPlaces>(s, years))
            return false;
        fresh.m_yearRecords.clear();
        for (const TeamSortItemEx& y : years)
            if (y.teamId != kNone)
                fresh.m_yearRecords.push_back(y);
        for (int i = 0; i < kSeasonPlaces; ++i) {
            fresh.m_archive[(size_t)i].clear();
            if (!LoadVectorWithMaxLength<kArchiveRows>(s, fresh.m_archive[(size_t)i]))
                return false;
        }
    }
    // The record does not hold whether the club plays in this season's
    // champions cup; the cup's own record does.
    fresh.m_bInChampion = fresh.m_pChampion->GetRankingRound(fresh.m_nMyTeam) != -1;
    Swap(fresh);
    m_bLastLoadOk = true;
    return true;
}

void CMasterLeague::Swap(CMasterLeague& o)
{
    SwapComposeFields(o);
    std::swap(m_spareTeams, o.m_spareTeams);
    std::swap(m_nMyTeam, o.m_nMyTeam);
    std::swap(m_nBudget, o.m_nBudget);
    std::swap(m_pLeagueCup, o.m_pLeagueCup);
    std::swap(m_pChampion, o.m_pChampion);
    std::swap(m_players, o.m_players);
    std::swap(m_bGameOver, o.m_bGameOver);
    std::swap(m_todo, o.m_todo);
    std::swap(m_transferResults, o.m_transferResults);
    std::swap(m_yearRecords, o.m_yearRecords);
    std::swap(m_gradeItems, o.m_gradeItems);
    std::swap(m_bInChampion, o.m_bInChampion);
    std::swap(m_nMatchCount, o.m_nMatchCount);
    std::swap(m_archive, o.m_archive);
}
