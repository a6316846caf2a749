// The one-player career's record in its slot of the save file: the
// settings, dates and strategy, the five component records, then (unless
// the record holds the settings only) the squads' running figures, the
// hero, the season records of the kept window and the squads' figures of
// every kept season.
#include <algorithm>
#include <cstring>
#include <utility>

#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/LeagueCupRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/VectorBlock.h"
#include "src/system/Stream.h"

namespace {

// Marks an unused place in the blocks of season records. LoadRecord drops rows with this team.
const uint16_t kNoTeam = 0xFFFF;
// One byte for the league type, 16 for the two dates, four for the two teams and seven for the
// single-byte settings.
constexpr int kHeadBytes = 28;

// Reads n bytes; false when the stream ends first.
bool ReadAll(CStream& s, void* dst, int n) { return s.Read(dst, n) == n; }

// Unlike a plain integer read, this reports a stream that ends early, and v then keeps its old
// value. The casts come before the shifts so that a top byte of 0x80 or more does not shift into a
// sign bit. Bytes 0, 0, 1, 2 give 258.
bool ReadInt32BE(CStream& s, uint32_t& v)
{
    uint8_t b[4];
    if (!ReadAll(s, b, 4))
        return false;
    v = (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
    return true;
}

// Gives the hero's rows from an older record his present id. Code that looks for kHeroId, such as
// SeasonBlockRows, would otherwise miss them.
void RenumberRows(std::vector<PlayerGoalAssist>& rows)
{
    for (PlayerGoalAssist& p : rows)
        if (p.playerId == CBecomeLegend::kOlderHeroId)
            p.playerId = CBecomeLegend::kHeroId;
}

}  // namespace

std::vector<PlayerGoalAssist> CBecomeLegend::SeasonBlockRows(const std::vector<PlayerGoalAssist>& list)
{
    // A national squad of 30 and the hero holds 31 rows: the rows beyond 30
    // that go are the last ones other than the hero's.
    std::vector<PlayerGoalAssist> rows(list);
    // Walks from the back and stops as soon as the list fits. With 31 rows and the hero last,
    // index 30 is passed over and index 29 goes, so the hero stays as the last of 30. Erasing at i
    // only moves rows already looked at, so the walk skips none.
    for (size_t i = rows.size(); rows.size() > (size_t)kSeasonRows && i-- > 0;)
        if (rows[i].playerId != kHeroId)
            rows.erase(rows.begin() + (long)i);
    // Takes effect only when the rows left over all carry the hero's id and are still too many.
    if (rows.size() > (size_t)kSeasonRows)
        rows.resize((size_t)kSeasonRows);
    return rows;
}

// LoadRecord reads the same sequence, so a change to an order or a width here needs its twin
// there. A settings-only record ends after the five components, which get the same flag.
void CBecomeLegend::Save(CStream& s, bool settingsOnly)
{
    s.WriteByte(m_nLeagueCLType);
    const int32_t dates[4] = {m_curDate.week, (int32_t)m_curDate.day, m_callUpDate.week, (int32_t)m_callUpDate.day};
    // The dates go out as raw integers in the machine's byte order and are copied back the same
    // way, while the team numbers after them are big-endian.
    s.Write(dates, sizeof dates);
    s.WriteShortBE(m_nClubTeam);
    s.WriteShortBE(m_nNationalTeam);
    s.WriteByte(m_bGradeB ? 1 : 0);
    s.WriteByte(m_nTimeType);
    s.WriteByte(m_nDifficult);
    s.WriteByte(m_nBallType);
    s.WriteByte(m_bAutoSave ? 1 : 0);
    s.WriteByte(m_nClubRatingCount & 0xFF);
    s.WriteByte(m_nNationalRatingCount & 0xFF);
    // Written as it lies in memory, so a change to the structure's size or layout changes the
    // record format too.
    s.Write(&m_strategy, sizeof m_strategy);
    m_pLeagueRuler->Save(s, settingsOnly);
    m_pLeagueCup->Save(s, settingsOnly);
    m_pChampion->Save(s, settingsOnly);
    m_pNationalCup->Save(s, settingsOnly);
    m_pFriendly->Save(s, settingsOnly);
    if (settingsOnly)
        return;
    // These two lists have a variable length, so each is preceded by its row count, which
    // LoadRecord checks before it allocates.
    for (const std::vector<PlayerGoalAssist>* list : {&m_clubPlayers, &m_nationalPlayers}) {
        s.WriteIntBE((int)list->size());
        if (!list->empty())
            s.Write(list->data(), (int)(list->size() * sizeof(PlayerGoalAssist)));
    }
    m_hero.Save(s, false);
    s.WriteIntBE(m_nMatchCount);
    // The window keeps the records' places; the index itself only has to
    // stay in its byte.
    s.WriteByte(std::min((int)m_nSeasonIndex, 255));
    SaveVectorWithMaxLength<kSeasonPlaces>(s, m_clubYears);
    SaveVectorWithMaxLength<kSeasonPlaces>(s, m_nationalYears);
    SaveVectorWithMaxLength<kSeasonPlaces>(s, m_heroClubStats);
    SaveVectorWithMaxLength<kSeasonPlaces>(s, m_heroNationalStats);
    // A block is written for every season place, with an empty list where no season exists yet,
    // because the loader reads a fixed number of blocks for the club and then for the national
    // team.
    for (const std::vector<std::vector<PlayerGoalAssist>>* years : {&m_clubPlayerYears, &m_nationalPlayerYears})
        for (int i = 0; i < kSeasonPlaces; ++i) {
            const std::vector<PlayerGoalAssist> empty;
            const std::vector<PlayerGoalAssist>& list = i < (int)years->size() ? (*years)[(size_t)i] : empty;
            SaveVectorWithMaxLength<kSeasonRows>(s, SeasonBlockRows(list));
        }
    // The flag is stored here at the end, apart from the cup's own record, so the loader sets it
    // after the cup has been loaded.
    s.WriteByte(m_pNationalCup->GetPlaysFinal());
    s.WriteIntBE(m_nBestPlayer);
}

// Drops the result. A caller of this method finds it in m_bLastLoadOk.
void CBecomeLegend::Load(CStream& s, bool settingsOnly, bool older) { LoadRecord(s, settingsOnly, older); }

// On failure the career keeps all its state except m_bLastLoadOk, since nothing else is assigned
// before the swap. The stream is left wherever reading stopped.
bool CBecomeLegend::LoadRecord(CStream& s, bool settingsOnly, bool older)
{
    // The record is read into a fresh career and taken over only when it is
    // sound. A settings-only record carries no books, so the fresh career
    // starts from this one's components and books.
    m_bLastLoadOk = false;
    CBecomeLegend fresh;
    if (settingsOnly) {
        // The components are passed on by saving them in full to memory and loading them into the
        // fresh career, in the same order. The copy is in the present format, so older is false
        // here even when the record itself is old.
        CMemoryStream copy(m_pLeagueRuler->GetLeagueRecordSize() + m_pLeagueCup->GetRecordSize() +
                           m_pChampion->GetRecordSize() + m_pNationalCup->GetRecordSize() +
                           m_pFriendly->GetRecordSize());
        m_pLeagueRuler->Save(copy, false);
        m_pLeagueCup->Save(copy, false);
        m_pChampion->Save(copy, false);
        m_pNationalCup->Save(copy, false);
        m_pFriendly->Save(copy, false);
        // Writing leaves the position at the end, so it has to go back before the loads.
        copy.SetPosition(0);
        fresh.m_pLeagueRuler->Load(copy, false, false);
        fresh.m_pLeagueCup->Load(copy, false, false);
        fresh.m_pChampion->Load(copy, false, false);
        fresh.m_pNationalCup->Load(copy, false, false);
        fresh.m_pFriendly->Load(copy, false, false);
        fresh.m_pNationalCup->SetPlaysFinal(m_pNationalCup->GetPlaysFinal());
        // Swap exchanges these members for a settings-only record too. One that is not copied here
        // would be replaced by the fresh career's starting value.
        fresh.m_clubPlayers = m_clubPlayers;
        fresh.m_nationalPlayers = m_nationalPlayers;
        fresh.m_hero = m_hero;
        fresh.m_nMatchCount = m_nMatchCount;
        fresh.m_nSeasonIndex = m_nSeasonIndex;
        fresh.m_clubYears = m_clubYears;
        fresh.m_nationalYears = m_nationalYears;
        fresh.m_heroClubStats = m_heroClubStats;
        fresh.m_heroNationalStats = m_heroNationalStats;
        fresh.m_clubPlayerYears = m_clubPlayerYears;
        fresh.m_nationalPlayerYears = m_nationalPlayerYears;
        fresh.m_nBestPlayer = m_nBestPlayer;
        fresh.m_best11 = m_best11;
        fresh.m_bBest11Changed = m_bBest11Changed;
    }

    uint8_t head[kHeadBytes];
    if (!ReadAll(s, head, sizeof head))
        return false;
    // The cast keeps negative settings: a stored 0xFF comes back as -1, not 255.
    fresh.m_nLeagueCLType = (signed char)head[0];
    int32_t dates[4];
    std::memcpy(dates, head + 1, sizeof dates);
    fresh.m_curDate = MatchDate(dates[0], (MATCH_DAY)dates[1]);
    fresh.m_callUpDate = MatchDate(dates[2], (MATCH_DAY)dates[3]);
    fresh.m_nClubTeam = (uint16_t)(head[17] << 8 | head[18]);
    fresh.m_nNationalTeam = (uint16_t)(head[19] << 8 | head[20]);
    fresh.m_bGradeB = head[21] != 0;
    fresh.m_calendar.SetGradeA();
    fresh.m_nTimeType = (signed char)head[22];
    fresh.m_nDifficult = (signed char)head[23];
    fresh.m_nBallType = (signed char)head[24];
    fresh.m_bAutoSave = head[25] != 0;
    // The stored low byte is widened with its sign, so 0 to 127 come back unchanged and 0xFF
    // becomes 0xFFFF again.
    fresh.m_nClubRatingCount = (uint16_t)(int16_t)(signed char)head[26];
    fresh.m_nNationalRatingCount = (uint16_t)(int16_t)(signed char)head[27];
    // An invalid current date refuses the record before any component is read.
    if (!CCalendar::IsValidDate(fresh.m_curDate))
        return false;
    // An older record holds only the first kOlderStrategyBytes of the strategy. The bytes it lacks
    // keep the 0xFF fill.
    if (older) {
        std::memset(&fresh.m_strategy, 0xFF, sizeof fresh.m_strategy);
        if (!ReadAll(s, &fresh.m_strategy, kOlderStrategyBytes))
            return false;
    } else if (!ReadAll(s, &fresh.m_strategy, sizeof fresh.m_strategy)) {
        return false;
    }
    // The order is that of Save. Loading stops at the first component that fails, because the next
    // one would start reading at the wrong place.
    for (CMatchRuler* c : {(CMatchRuler*)fresh.m_pLeagueRuler.get(), (CMatchRuler*)fresh.m_pLeagueCup.get(),
                           (CMatchRuler*)fresh.m_pChampion.get(), (CMatchRuler*)fresh.m_pNationalCup.get(),
                           (CMatchRuler*)fresh.m_pFriendly.get()}) {
        c->Load(s, settingsOnly, older);
        if (!c->LastLoadSucceeded())
            return false;
    }

    // Kept outside the fresh career, because the value is set only after GenBest11 has run at the
    // end.
    int32_t bestPlayer = fresh.m_nBestPlayer;
    if (!settingsOnly) {
        // The squads' counts decide how much follows: a count beyond the
        // largest squad (30 and the hero) or beyond the bytes left refuses
        // the record.
        for (std::vector<PlayerGoalAssist>* list : {&fresh.m_clubPlayers, &fresh.m_nationalPlayers}) {
            uint32_t n = 0;
            if (!ReadInt32BE(s, n))
                return false;
            const int left = s.GetLength() - s.GetPosition();
            // The limit on n is tested first, which keeps the product small enough for the cast to
            // int. A negative count reads as a huge unsigned one and fails here as well.
            if (n > (uint32_t)kMaxLiveRows || (int)(n * sizeof(PlayerGoalAssist)) > left)
                return false;
            PlayerGoalAssist row;
            row.playerId = 0;
            row.score = kNewScore;
            list->assign(n, row);
            if (n && !ReadAll(s, list->data(), (int)(n * sizeof(PlayerGoalAssist))))
                return false;
        }
        fresh.m_hero.Load(s, false, older);
        if (older) {
            // The hero's own id and his rows must change together, or his figures would no longer
            // be found under his id.
            fresh.m_hero.m_info.SetId(kHeroId);
            RenumberRows(fresh.m_clubPlayers);
            RenumberRows(fresh.m_nationalPlayers);
        }
        uint32_t count = 0;
        uint8_t season = 0;
        if (!ReadInt32BE(s, count) || !ReadAll(s, &season, 1))
            return false;
        fresh.m_nMatchCount = (int32_t)count;
        fresh.m_nSeasonIndex = season;
        for (std::vector<TeamSortItemEx>* years : {&fresh.m_clubYears, &fresh.m_nationalYears}) {
            std::vector<TeamSortItemEx> block;
            if (!LoadVectorWithMaxLength<kSeasonPlaces>(s, block))
                return false;
            years->clear();
            // Each row is taken by value, so the ids of an older record can be changed before the
            // row is stored. Unused places are dropped, so the list ends up with only the seasons
            // played.
            for (TeamSortItemEx y : block) {
                if (y.teamId == kNoTeam)
                    continue;
                if (older)
                    for (int i = 0; i < TeamSortItemEx::kPlayerIds; ++i)
                        if (y.playerIds[i] == kOlderHeroId)
                            y.playerIds[i] = kHeroId;
                years->push_back(y);
            }
        }
        for (std::vector<BaLHeroStatistic>* stats : {&fresh.m_heroClubStats, &fresh.m_heroNationalStats}) {
            std::vector<BaLHeroStatistic> block;
            if (!LoadVectorWithMaxLength<kSeasonPlaces>(s, block))
                return false;
            stats->clear();
            for (const BaLHeroStatistic& h : block)
                if (h.clubTeam != -1)
                    stats->push_back(h);
        }
        for (std::vector<std::vector<PlayerGoalAssist>>* years : {&fresh.m_clubPlayerYears, &fresh.m_nationalPlayerYears}) {
            // Every season place gets a list, so these two vectors have full length after a load,
            // unlike the season records above.
            years->assign(kSeasonPlaces, std::vector<PlayerGoalAssist>());
            for (std::vector<PlayerGoalAssist>& list : *years) {
                if (!LoadVectorWithMaxLength<kSeasonRows>(s, list))
                    return false;
                if (older)
                    RenumberRows(list);
            }
        }
        uint8_t playsFinal = 0;
        uint32_t best = 0;
        if (!ReadAll(s, &playsFinal, 1) || !ReadInt32BE(s, best))
            return false;
        fresh.m_pNationalCup->SetPlaysFinal(playsFinal != 0 ? 1 : 0);
        bestPlayer = (int32_t)best;
        if (older && bestPlayer == kOlderHeroId)
            bestPlayer = kHeroId;
    }

    // From here on nothing can fail. The old state moves into the fresh career and goes away with
    // it on return.
    Swap(fresh);
    if (!settingsOnly) {
        // Runs after the swap because it works on this career's members. The saved best player is
        // set afterwards, so the record's value stands whatever the call leaves there, and the
        // cleared flag keeps the rebuild from counting as a change.
        GenBest11();
        m_nBestPlayer = bestPlayer;
        m_bBest11Changed = 0;
    }
    m_bLastLoadOk = true;
    return true;
}

// A member added to the record must be exchanged here or in SwapComposeFields, or its loaded value
// is lost with the fresh career.
void CBecomeLegend::Swap(CBecomeLegend& o)
{
    // Everything the record holds; the transfer window's club, the
    // promising youngsters, the flags and the last match summary stay.
    SwapComposeFields(o);
    std::swap(m_nClubTeam, o.m_nClubTeam);
    std::swap(m_nNationalTeam, o.m_nNationalTeam);
    // For the components only the pointers change places. A raw pointer taken from one before the
    // load no longer refers to this career's component.
    std::swap(m_pLeagueCup, o.m_pLeagueCup);
    std::swap(m_pChampion, o.m_pChampion);
    std::swap(m_pNationalCup, o.m_pNationalCup);
    std::swap(m_pFriendly, o.m_pFriendly);
    std::swap(m_clubPlayers, o.m_clubPlayers);
    std::swap(m_nationalPlayers, o.m_nationalPlayers);
    std::swap(m_hero, o.m_hero);
    std::swap(m_nMatchCount, o.m_nMatchCount);
    std::swap(m_clubYears, o.m_clubYears);
    std::swap(m_nationalYears, o.m_nationalYears);
    std::swap(m_heroClubStats, o.m_heroClubStats);
    std::swap(m_heroNationalStats, o.m_heroNationalStats);
    std::swap(m_callUpDate, o.m_callUpDate);
    std::swap(m_clubPlayerYears, o.m_clubPlayerYears);
    std::swap(m_nationalPlayerYears, o.m_nationalPlayerYears);
    std::swap(m_nClubRatingCount, o.m_nClubRatingCount);
    std::swap(m_nNationalRatingCount, o.m_nNationalRatingCount);
    std::swap(m_nBestPlayer, o.m_nBestPlayer);
    // After a settings-only load this brings back the copy LoadRecord made; after a full one
    // GenBest11 builds the list anew.
    std::swap(m_best11, o.m_best11);
    std::swap(m_bBest11Changed, o.m_bBest11Changed);
}
