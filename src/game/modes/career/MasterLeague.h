// CMasterLeague: the club manager's career (competition type 18). The user
// takes one club, starts in the second division of its national league and
// plays season after season through the league, the league cup and the
// club champions cup, with a budget, a transfer market, promotion and
// relegation, and a record kept in the save file.
//
// The season moves one match day at a time (GoToNextMatchDay); the calendar
// says which component plays on the day and every current-day operation
// goes to that component. Around the components the career keeps its own
// books: the budget, the squad's goals, assists and running ratings, one
// summary per season, and the players' figures of every past season.
//
// The code is split by subject: MasterLeague.cpp (the season),
// MasterLeagueMoney.cpp (budget and transfers), MasterLeagueDivisions.cpp
// (start of a career, season verdict and season change) and
// MasterLeagueRecord.cpp (the save file record).
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/CareerRecords.h"
#include "src/game/modes/career/ComposeMatchRuler.h"

class CChampionRuler;
class CMatchRuler;
class CLeagueCupRuler;

class CMasterLeague : public CComposeMatchRuler, public ICareerRoster {
public:
    enum {
        kStartBudget = 500,
        kSquadLimit = 30,
        kTodoPlaces = 10,        // bids the saved record holds
        kSeasonPlaces = 20,      // seasons the records and archives keep
        kArchiveRows = 30,
        kMaxLiveRecords = 31,    // the largest squad a saved record may list
        kNewScore = 550,
        kLeaderRows = 20,
        kGradeBTeams = 12,
        kGradeATeams = 20,
        kLeagueCupClubs = 32,
        kChampionClubs = 32,
        kFirstClub = 83,
        kLastClub = 405,
        kHomeGoalIncome = 100,
        kOlderStrategyBytes = 176,
    };
    // Season verdicts of GetGameRanked.
    enum { RANKED_PROMOTED = 0, RANKED_RELEGATED = 1, RANKED_STAYS = 2, RANKED_SACKED = 3 };

    // The fixed grade-B divisions of the leagues without a second division.
    static const uint16_t ArgentinaGradeBTeamSet[kGradeBTeams];
    static const uint16_t BrazilGradeBTeamSet[kGradeBTeams];
    static const uint16_t AmericanGradeBTeamSet[16];

    CMasterLeague();
    ~CMasterLeague() override;

    CMasterLeague(const CMasterLeague&) = delete;
    CMasterLeague& operator=(const CMasterLeague&) = delete;

    // The save file record. Load reads a full record into a fresh career
    // and takes it over only when it is sound (see LoadRecord).
    void Save(CStream& stream, bool shortRecord) override;
    void Load(CStream& stream, bool shortRecord, bool older) override;
    // Load with its outcome: false when the record is refused (a squad list
    // longer than kMaxLiveRecords, blocks that do not fit the bytes left, a
    // component record refused, or a stream ending early); the career is
    // then unchanged.
    bool LoadRecord(CStream& stream, bool shortRecord, bool older);
    bool LastLoadSucceeded() const { return m_bLastLoadOk; }

    // IMatchRuler: the current day's component.
    using CComposeMatchRuler::GetCurRoundMatchResults;
    std::vector<MatchResult>& GetCurRoundMatchResults() override;
    uint32_t GetCurMatch() override;
    bool HasMatch() override;
    void InitTeams(uint16_t team, int type) override;
    using CComposeMatchRuler::InitTeams;
    void GotoNextRound() override;
    void IncRound() override;
    void SetCurMatchRecord(const MatchResult& result) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override;
    bool IsEnd() override { return false; }
    void SetTimeType(MATCHLENGTH_TYPE type) override;
    void SetDifficult(MATCH_DIFFICULTY difficulty) override;
    void SetBallType(char ball) override;
    void SetAutoSave(bool on) override;
    uint16_t GetMyTeamId() const override { return m_nMyTeam; }
    uint16_t GetCurRound() override;
    bool IsGameOver() const override { return m_bGameOver; }
    bool IsHomeTeam() override;
    std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override;
    std::vector<MoraleEnergy>& GetMyMoraleEnergy() override;
    int GetWeather() override;
    int GetDayNight() override;
    bool HasWinTrophy() override;
    std::vector<SeasonResultInfo> GetResultInfos() override;
    void ResetForTransfer() override;
    void SetPlayerScore(const std::vector<uint16_t>& ratings, bool flag) override;
    SingleRuleStrategyItem* GetStrateygItemForSingleRule() override { return nullptr; }
    ICareerRoster* GetCareerRoster() override { return this; }

    // The career's slots.
    void InitNextYear() override;
    IMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE type) const override;
    bool GoToNextMatchDay() override;
    bool HasMyMatch() override;
    std::vector<CalendarItem> GetCalendarItems() override;
    CCalendar::MATCH_TYPE GetCalendarType(MatchDate date) const override;
    IMatchRuler* GetCurTypeRuler() const override;

    // ICareerRoster: the per-slot records of the club's squad in the three
    // components.
    uint16_t GetRosterTeamId() const override { return m_nMyTeam; }
    SingleRuleStrategyItem* GetRosterStrategyItem() override { return &m_strategy; }
    std::vector<MoraleEnergy>* GetSlotMorale(int c) override;
    std::vector<PlayerCardsInjuryInfo>* GetSlotCards(int c) override;

    // Whether the calendar cell of the current date holds the given type.
    bool HasMatch(CCalendar::MATCH_TYPE type) const;
    // The number of results of the current round.
    int GetCurRoundMatchCount();

    // Queries for a given component, whatever the current day. A type the
    // career does not play answers an empty list, 0 or false.
    using CComposeMatchRuler::GetTeamSorted;
    std::vector<TeamSortItem>& GetTeamSorted(CCalendar::MATCH_TYPE type);
    using CComposeMatchRuler::GetTeamCount;
    int GetTeamCount(CCalendar::MATCH_TYPE type);
    std::vector<MatchResult>& GetCurRoundMatchResults(CCalendar::MATCH_TYPE type);
    using CComposeMatchRuler::IsElimination;
    bool IsElimination(CCalendar::MATCH_TYPE type) const;
    using CComposeMatchRuler::IsGrouped;
    bool IsGrouped(CCalendar::MATCH_TYPE type);
    // Appends the component's first 20 players by the key to out.
    using CComposeMatchRuler::GetPlayerSorted;
    void GetPlayerSorted(std::vector<_OnePlayerScore>& out, CCalendar::MATCH_TYPE type, SORT_TYPE sort);

    // Season summaries. Records and archives are indexed by their place in
    // the kept window (0 the oldest kept season); the current season is at
    // GetCurYearSlot().
    int GetYearCount() const { return (int)m_yearRecords.size(); }
    int GetCurYearSlot() const;
    TeamSortItemEx GetYearRecrods(int i) const;
    std::vector<PlayerGoalAssist> GetPlayerYearRecord(int i) const;

    // Money and transfers.
    int GetUsedMoney() const;
    int GetLeftMoney() const;
    int GetBudget() const { return m_nBudget; }
    void SetBudget(int budget) { m_nBudget = budget; }
    // Adds a bid; refuses (false) a player already bid for, an eleventh bid
    // and a bid whose price is above the money left.
    bool AddTodoTransfer(unsigned short id);
    bool IsInTodoTransfer(unsigned short id) const;
    // Whether the squad and the bids together fill the 30 places.
    bool IsTodoTransferTeamFull() const;
    const std::vector<uint16_t>& GetTodoTransfers() const { return m_todo; }
    // Carries out the bids (nothing when there are none).
    void DoTransfer();
    const std::vector<TransferItem>& GetTransferResults() const { return m_transferResults; }
    // Releases a player of the club for half his value; a player not in
    // the squad is refused (false) and costs nothing.
    bool ReleasePlayer(unsigned short id);
    // A player's price: his value from the database.
    static int GetPlayerValue(unsigned short id);

    // Divisions and season change.
    void Init(int league, unsigned short team);
    void GetGradeBTeam(int league, std::vector<unsigned short>& out);
    int GetGameRanked();
    std::vector<GradeItem>& GetUpDownGradeItems();
    void Upgrade();
    void Degrade();
    void SameGrade();
    void SetGradeB(bool gradeB);
    void InitNextYearChampionTeams();
    void SwitchGradeABTeams(std::vector<unsigned short>& cup, std::vector<unsigned short>& league);

    // The career's fields for the screens and the season runner.
    const std::set<uint16_t>& GetSpareTeams() const { return m_spareTeams; }
    const std::vector<PlayerGoalAssist>& GetLivePlayerRecords() const { return m_players; }
    bool IsInChampionCup() const { return m_bInChampion; }
    int GetSeasonMatchCount() const { return m_nMatchCount; }
    CLeagueCupRuler* GetLeagueCup() const { return m_pLeagueCup.get(); }
    CChampionRuler* GetChampionCup() const { return m_pChampion.get(); }

private:
    // The component of a type as the base ruler (null for other types).
    CMatchRuler* Component(CCalendar::MATCH_TYPE type) const;
    // The current season's record (a new career has one).
    TeamSortItemEx& CurYearRecord();
    int ArchiveSlot() const;
    // A live record of a new player.
    static PlayerGoalAssist NewPlayerRecord(uint16_t id);
    // Live records for the squad: kept records stay, new players get new
    // ones, departed players' records go (all new with keep false).
    void RebuildLiveRecords(bool keep);
    // Ranking bytes 25, 30 and 31 of a season record from the components.
    void SetRankings(TeamSortItemEx& record);
    // The ranking byte of the component of a type after its round moved on.
    void UpdateRanking(CCalendar::MATCH_TYPE type);
    // The draw of the league cup's clubs at a career's start: 20 distinct
    // first-division clubs, refilled from the spare teams and then from the
    // unused clubs, followed by the grade-B league.
    std::vector<uint16_t> DrawLeagueCupClubs(const std::vector<uint16_t>& gradeB);
    // The champions cup's 32 clubs; own league's four from the table when
    // topOfTable is set and the table has 20 rows.
    std::vector<uint16_t> DrawChampionClubs(bool topOfTable);
    // Swaps every field with other (the record loader's take-over).
    void Swap(CMasterLeague& other);

    std::set<uint16_t> m_spareTeams;
    uint16_t m_nMyTeam;
    int32_t m_nBudget;
    std::unique_ptr<CLeagueCupRuler> m_pLeagueCup;
    std::unique_ptr<CChampionRuler> m_pChampion;
    std::vector<PlayerGoalAssist> m_players;
    bool m_bGameOver;
    std::vector<uint16_t> m_todo;
    std::vector<TransferItem> m_transferResults;
    std::vector<TeamSortItemEx> m_yearRecords;
    std::vector<GradeItem> m_gradeItems;
    bool m_bInChampion;
    uint16_t m_nMatchCount;
    std::vector<std::vector<PlayerGoalAssist>> m_archive;  // kSeasonPlaces lists
    bool m_bLastLoadOk;
    std::vector<MatchResult> m_noResults;
    std::vector<MoraleEnergy> m_noMorale;
    std::vector<TeamSortItem> m_noTeams;
};
