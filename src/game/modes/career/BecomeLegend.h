// CBecomeLegend: the one-player career (competition type 19). The user
// creates a player, the hero (player id 9999), who plays season after
// season for a club and, once called up, for his national team. The
// career is a composed ruler of five components: the league, the league
// cup, the club champions cup, the national team's friendlies and the
// national cup; the calendar says which one plays on the match day.
//
// Around the components the career keeps its own books: per season a
// summary of the club and of the national team, the hero's statistics for
// both, the goals, assists and running ratings of both squads, the best
// eleven, the promising youngsters and the season's awards.
//
// The code is split by subject:
//   BecomeLegend.cpp        the season: start, match days, season change,
//                           forwarding to the component of the day
//   BecomeLegendOffers.cpp  the hero's registration, offers, transfers and
//                           national call-up
//   BecomeLegendBooks.cpp   the career's records, best eleven, awards,
//                           calendar and comments
//   BecomeLegendRecord.cpp  the save file record
//   BecomeLegendPlayer.cpp  the hero himself (CBecomeLegendPlayer)
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegendPlayer.h"
#include "src/game/modes/career/CareerRecords.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/game/modes/career/HeroRecords.h"

class CChampionRuler;
class CCupRuler;
class CFriendlyRuler;
class CLeagueCupRuler;
class CMatchRuler;

class CBecomeLegend : public CComposeMatchRuler, public ICareerRoster {
public:
    enum {
        kSeasonPlaces = 20,      // seasons the records and per-season lists keep
        kSeasonRows = 30,        // rows of a saved per-season player list
        kMaxLiveRows = 31,       // the largest current list a record may hold (30 and the hero)
        kNewScore = 550,
        kNationalTeams = 74,     // national team ids 0-73
        kFriendlyOpponents = 8,
        kLeagueTeams = 20,
        kLeagueCupExtra = 12,
        kLeagueCupType = 27,     // the league cup plays as this competition type
        kChampionCupType = 1,
        kWorldCupType = 0,
        kHeroId = 9999,
        kOlderHeroId = 9152,     // the hero's id in records of the older version
        kOlderStrategyBytes = 176,
        kNoCallUpWeek = 51,      // call-up date (51, 1) while not called up
    };

    // The fixed grade-B lists of the leagues without a second division.
    static const uint16_t ArgentinaGradeBTeamSet[12];
    static const uint16_t BrazilGradeBTeamSet[12];
    static const uint16_t AmericanGradeBTeamSet[16];
    // The comment of each (goals, sat out, not won) of the last match.
    static const int32_t BaLComments[48];

    // The last match of the hero, as the hub's comment reads it.
    struct MatchComment {
        int32_t score = 0;
        int32_t goals = 0;
        int32_t assists = 0;
        int32_t satOut = 1;
        int32_t notWon = 0;
    };

    CBecomeLegend();
    ~CBecomeLegend() override;
    CBecomeLegend(const CBecomeLegend&) = delete;
    CBecomeLegend& operator=(const CBecomeLegend&) = delete;

    // ---- the season (BecomeLegend.cpp) ----
    using CComposeMatchRuler::GetCurRoundMatchResults;
    std::vector<MatchResult>& GetCurRoundMatchResults() override;
    uint32_t GetCurMatch() override;
    bool HasMatch() override;
    using CComposeMatchRuler::InitTeams;
    void InitTeams(uint16_t team, int type) override;
    void GotoNextRound() override;
    void IncRound() override;
    bool IsEnd() override { return false; }
    bool IsGameOver() const override { return false; }
    bool HasWinTrophy() override { return false; }
    void SetTimeType(MATCHLENGTH_TYPE type) override;
    void SetDifficult(MATCH_DIFFICULTY difficulty) override;
    void SetBallType(char ball) override;
    void SetAutoSave(bool on) override;
    uint16_t GetMyTeamId() const override { return m_nClubTeam; }
    uint16_t GetCurRound() override;
    bool IsHomeTeam() override;
    std::vector<MoraleEnergy>& GetCpuMoraleEnergy() override;
    std::vector<MoraleEnergy>& GetMyMoraleEnergy() override;
    int GetWeather() override;
    int GetDayNight() override;
    SingleRuleStrategyItem* GetStrateygItemForSingleRule() override { return nullptr; }
    ICareerRoster* GetCareerRoster() override { return this; }

    void InitNextYear() override;
    IMatchRuler* GetTypeRuler(CCalendar::MATCH_TYPE type) const override;
    bool GoToNextMatchDay() override;
    bool HasMyMatch() override;
    CCalendar::MATCH_TYPE GetCalendarType(MatchDate date) const override;
    IMatchRuler* GetCurTypeRuler() const override;
    virtual uint16_t GetMyClubTeamId() const { return m_nClubTeam; }
    virtual uint16_t GetMyNationalTeamId() const;

    // ICareerRoster: components 0-2 hold the club's per-slot records,
    // 3 (friendlies) and 4 (national cup) the national team's.
    uint16_t GetRosterTeamId() const override { return m_nClubTeam; }
    SingleRuleStrategyItem* GetRosterStrategyItem() override { return &m_strategy; }
    std::vector<MoraleEnergy>* GetSlotMorale(int c) override;
    std::vector<PlayerCardsInjuryInfo>* GetSlotCards(int c) override;

    void Init(int league, unsigned short club);
    int GetCurRoundMatchCount();
    std::vector<MatchResult>& GetCurRoundMatchResults(CCalendar::MATCH_TYPE type);
    using CComposeMatchRuler::GetTeamCount;
    int GetTeamCount(CCalendar::MATCH_TYPE type);
    using CComposeMatchRuler::GetTeamSorted;
    std::vector<TeamSortItem>& GetTeamSorted(CCalendar::MATCH_TYPE type);
    using CComposeMatchRuler::IsGrouped;
    bool IsGrouped(CCalendar::MATCH_TYPE type);
    int MatchTimeCount() const { return m_nMatchCount; }
    void MatchTimeCount(int n) { m_nMatchCount = n; }
    void IncMatchCount() { ++m_nMatchCount; }
    void GetGradeATeam(int ch, std::vector<unsigned short>& list);
    void GetGradeBTeam(int clType, std::vector<unsigned short>& list);
    void GetGradeABTeamsAtOnce(int ch, std::vector<unsigned short>& a, std::vector<unsigned short>& b);
    void InitFirstYearChampionTeams();
    void InitNextYearChampionTeams();
    void UpdatePromisingYounger(int) {}

    // The kept window of seasons: records and per-season lists are indexed
    // by their place in it (0 the oldest kept season); the current season
    // is at GetCurYearSlot().
    int GetYearCount() const { return (int)m_clubYears.size(); }
    int GetCurYearSlot() const;
    // The kept window itself, for the season runner and the tests.
    const std::vector<TeamSortItemEx>& GetClubYears() const { return m_clubYears; }
    const std::vector<TeamSortItemEx>& GetNationalYears() const { return m_nationalYears; }
    const std::vector<std::vector<PlayerGoalAssist>>& GetClubPlayerYears() const { return m_clubPlayerYears; }
    const std::vector<std::vector<PlayerGoalAssist>>& GetNationalPlayerYears() const { return m_nationalPlayerYears; }

    // ---- the hero, offers, transfers, call-up (BecomeLegendOffers.cpp) ----
    void ChooseLeague(int n);
    void GenFirstOffer(int& a, int& b, int& c);
    void AcceptFirstOffer(int) {}
    void RegistPlayerName(const char* name);
    void RegistPlayerNation(unsigned char nation);
    void RegistPlayerOtherInfo(unsigned char height, unsigned char weight, unsigned char look1,
                               unsigned char look2, unsigned short positions, unsigned char look3,
                               unsigned char look4, unsigned char look5, unsigned char look6);
    void BaLPlayerGenRandAbility();
    void CreateTemplateHero(int team, int slot);
    int TransCheckPlayer() const;
    int TransCheckTeam(int team) const;
    void DoTransfer(int team);
    bool JoinNationalTeamTest();
    bool GetNewSPTest();
    // Per team group: 0, first team id + 1, number of teams.
    static const uint16_t kFlagIndexGroups[16][3];
    // Call-up thresholds per position index and array position (0 none).
    static const uint8_t BaLNationalTeamStandard[CBecomeLegendPlayer::kPositionRows]
                                                [CBecomeLegendPlayer::kAbilities];

    // ---- the career's books (BecomeLegendBooks.cpp) ----
    void SetCurMatchRecord(const MatchResult& result) override;
    void SetCurMatchStatisticsInfo(const MatchStatisticsInfo& info) override;
    void SetPlayerScore(const std::vector<uint16_t>& scores, bool national) override;
    std::vector<SeasonResultInfo> GetResultInfos() override;
    std::vector<CalendarItem> GetCalendarItems() override;
    TeamSortItemEx GetYearRecrods(int s) const;
    TeamSortItemEx GetYearRecrodsNational(int s) const;
    BaLHeroStatistic* GetYearHeroRecrodsClub(int s);
    BaLHeroStatistic* GetYearHeroRecrodsNational(int s);
    std::vector<BaLHeroStatistic>& GetAllHeroRecrodsClub() { return m_heroClubStats; }
    std::vector<BaLHeroStatistic>& GetAllHeroRecrodsNational() { return m_heroNationalStats; }
    std::vector<PlayerGoalAssist>* GetPlayerYearRecordClub(int s);
    std::vector<PlayerGoalAssist>* GetPlayerYearRecordNational(int s);
    void SetManOfMatch(bool b);
    bool CheckManOfMatch() const { return m_bManOfMatch != 0; }
    void GenBest11();
    std::vector<Best11Info>& GetBest11();
    int GetBestPlayer();
    void InitPromisingYounger();
    std::vector<PromisingYoungerInfo>& GetPromisingYounger() { return m_promising; }
    using CComposeMatchRuler::GetPlayerSorted;
    void GetPlayerSorted(std::vector<_OnePlayerScore>& out, CCalendar::MATCH_TYPE type, SORT_TYPE sort, int n);
    bool CheckWorldPlayer();
    bool CheckGoldenGlobe();
    MatchComment* GetMatchCommentData() { return &m_lastMatch; }
    int GetMatchCommentIndex();

    // ---- the save file record (BecomeLegendRecord.cpp) ----
    void Save(CStream& stream, bool settingsOnly) override;
    void Load(CStream& stream, bool settingsOnly, bool older) override;
    // Whether the last Load took the record (a refused record leaves the
    // career unchanged).
    bool LastLoadSucceeded() const { return m_bLastLoadOk; }

    // ---- access for the store, the screens and the season runner ----
    CBecomeLegendPlayer& GetHero() { return m_hero; }
    const CBecomeLegendPlayer& GetHero() const { return m_hero; }
    MatchDate GetCallUpDate() const { return m_callUpDate; }
    CLeagueCupRuler* GetLeagueCup() const { return m_pLeagueCup.get(); }
    CChampionRuler* GetChampionCup() const { return m_pChampion.get(); }
    CCupRuler* GetNationalCup() const { return m_pNationalCup.get(); }
    CFriendlyRuler* GetFriendly() const { return m_pFriendly.get(); }
    std::vector<PlayerGoalAssist>& GetClubPlayers() { return m_clubPlayers; }
    std::vector<PlayerGoalAssist>& GetNationalPlayers() { return m_nationalPlayers; }

    // The five flag bytes, cleared by Init.
    uint8_t m_bGrowFast = 0;          // developer switches of the career test screen
    uint8_t m_bGoalAssistKing = 0;
    uint8_t m_bManOfMatch = 0;        // the hero was man of the last match
    uint8_t m_bSpare = 0;
    uint8_t m_bHeroUnavailable = 0;   // the match set-up leaves the hero out
    // The club at the opening of the transfer window (set by the transfer
    // screen); the season change closes the ending season with it.
    int32_t m_nWindowClub = -1;
    // The hero's chosen boot style (0-4), worn in the match.
    signed char m_nBootStyle = 0;
    // The clubs of the three first offers (-1 none), kept while the hero
    // chooses.
    int32_t m_nOfferTeam[3] = {-1, -1, -1};

private:
    // ---- season helpers (BecomeLegend.cpp) ----
    // The component of a type as the base ruler (null for other types).
    CMatchRuler* Component(CCalendar::MATCH_TYPE type) const;
    // The current season's records (created when missing).
    TeamSortItemEx& CurClubYear();
    TeamSortItemEx& CurNationalYear();
    BaLHeroStatistic& CurHeroClubStats();
    BaLHeroStatistic& CurHeroNationalStats();
    // The club's three competitions (league, league cup, champions cup).
    std::array<CMatchRuler*, 3> ClubComponents() const;
    // Writes the club's place after a round of a component into the
    // current season's records.
    void UpdateRanking(CCalendar::MATCH_TYPE type);
    // Bytes 25, 30 and 31 of a club record from the club components.
    void SetClubRankings(TeamSortItemEx& rec, uint16_t club);
    // The teams that fill a league of fewer than 20 first-division clubs
    // (team group ch), and those its league cup draws from.
    void FillPool(int ch, std::set<uint16_t>& pool) const;
    // The champions cup's 32 clubs, dealt into groups; fromTable takes the
    // first four of the ending season's league (of type lastLeague).
    void DealChampionTeams(bool fromTable, int lastLeague);
    // Eight drawn national teams and the hero's last.
    void InitFriendlies(int league);
    // The club at the opening of the transfer window; the club of the
    // season when no window opened.
    uint16_t WindowClub() const;
    // Drops the oldest entries beyond the kept window of seasons.
    template <class T>
    static void KeepWindow(std::vector<T>& v);

    // ---- offers helpers (BecomeLegendOffers.cpp) ----
    // The player record of a real player for a template: a challenge team
    // (id past the main table) from the store's challenge players.
    static void LoadTemplatePlayer(int team, int slot, _PlayerDataBase* out);

    // ---- books helpers (BecomeLegendBooks.cpp) ----
    std::vector<PlayerGoalAssist> LeagueByScore() const;
    // Whose books a match between two teams goes to.
    enum class Books { None, Club, National };
    Books BooksOf(uint16_t a, uint16_t b) const;
    // The component of a match type, straight from the career's five (null
    // for any other type).
    // A player's database record; the hero's own record for his id.
    const CPlayerInfo* BookPlayer(uint16_t id) const;
    // Tests set the career's private state through this class.
    friend class LegendBooksAccess;

    // ---- record helpers (BecomeLegendRecord.cpp) ----
    // Reads the record into a fresh career and takes it over only when it
    // is sound: false (and the career unchanged) when a squad count is
    // above kMaxLiveRows or beyond the bytes left, the date is outside the
    // season, a component refuses its record or the stream ends early.
    bool LoadRecord(CStream& stream, bool settingsOnly, bool older);
    // Swaps every field the record holds with other's.
    void Swap(CBecomeLegend& other);
    // A season's list as its 30-row block holds it (the hero's row kept).
    static std::vector<PlayerGoalAssist> SeasonBlockRows(const std::vector<PlayerGoalAssist>& list);
    bool m_bLastLoadOk = true;

    uint16_t m_nClubTeam;
    uint16_t m_nNationalTeam;
    std::unique_ptr<CLeagueCupRuler> m_pLeagueCup;
    std::unique_ptr<CChampionRuler> m_pChampion;
    std::unique_ptr<CCupRuler> m_pNationalCup;
    std::unique_ptr<CFriendlyRuler> m_pFriendly;
    std::vector<PlayerGoalAssist> m_clubPlayers;
    std::vector<PlayerGoalAssist> m_nationalPlayers;
    CBecomeLegendPlayer m_hero;
    int32_t m_nMatchCount;
    std::vector<TeamSortItemEx> m_clubYears;
    std::vector<TeamSortItemEx> m_nationalYears;
    std::vector<BaLHeroStatistic> m_heroClubStats;
    std::vector<BaLHeroStatistic> m_heroNationalStats;
    MatchDate m_callUpDate;
    std::vector<std::vector<PlayerGoalAssist>> m_clubPlayerYears;      // kSeasonPlaces lists
    std::vector<std::vector<PlayerGoalAssist>> m_nationalPlayerYears;  // kSeasonPlaces lists
    uint16_t m_nClubRatingCount;
    uint16_t m_nNationalRatingCount;
    MatchComment m_lastMatch;
    std::vector<PromisingYoungerInfo> m_promising;
    std::vector<Best11Info> m_best11;
    int32_t m_nBestPlayer;
    std::vector<Best11Info> m_prevBest11;
    uint8_t m_bBest11Changed;
    std::vector<MatchResult> m_noResults;
    std::vector<MoraleEnergy> m_noMorale;
    std::vector<TeamSortItem> m_noTeams;
};
