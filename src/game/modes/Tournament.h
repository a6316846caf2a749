// Tournament store: the one object that holds what the game keeps between
// matches: the current competition and its ruler, the settings, trophies,
// history-challenge results, the editable team and player database and the
// save file "kxbsav".
//
// The save file has a fixed size and fixed offsets: the header (version,
// length word, unlock value, settings, achievement block, trophies and
// saved-game flags), the interrupted-match data, the challenge database, the
// base database image, one database copy per competition type and one
// ruler slot per type. A save patches only the bytes it changes, through a
// journal (store/SaveFileIO.h), so a kill at any moment leaves the old
// content or the new one. A damaged file is kept as "kxbsav.bad" and a
// fresh one is made; a file of a newer version is left alone and nothing is
// saved. Each part (header, images, copies, ruler slots) has a checksum in
// "kxbsavsum" beside the file: a damaged header or image is kept and made
// afresh at the start, a damaged competition is kept and not loaded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"

class CFileStream;
class CResFile;
struct MoraleEnergy;
struct PlayerCardsInjuryInfo;
struct SingleRuleStrategyItem;
namespace SaveFileIO {
struct Range;
}

// Competition types; -1 none, 27 the careers' league cups.
enum CL_TYPE {
    CL_NONE = -1,
    CL_WORLD_CUP = 0,
    CL_CHAMPIONS_CUP = 1,
    CL_EUROPE_CUP = 2,
    CL_ASIA_CUP = 3,
    CL_AMERICA_CUP = 4,
    CL_AFRICA_CUP = 5,
    CL_ENGLAND_LEAGUE = 6,
    CL_ITALY_LEAGUE = 7,
    CL_SPAIN_LEAGUE = 8,
    CL_FRANCE_LEAGUE = 9,
    CL_GERMANY_LEAGUE = 10,
    CL_PORTUGAL_LEAGUE = 11,
    CL_ARGENTINA_LEAGUE = 12,
    CL_BRAZIL_LEAGUE = 13,
    CL_USA_LEAGUE = 14,
    CL_JAPAN_LEAGUE = 15,
    CL_NATIONAL_LEAGUE = 16,
    CL_ONLINE_LEAGUE = 17,
    CL_MASTER_LEAGUE = 18,
    CL_BECOME_LEGEND = 19,
    CL_TYPE_COUNT = 20,
    CL_LEAGUE_CUP = 27,
};

// The 54-byte settings block of the save file (offset 12).
struct MainSetting {
    signed char timeType;          // 0 match length; -1 not chosen
    signed char difficultType;     // 1 difficulty; -1 not chosen
    signed char language;          // 2 language index; -1 the phone's
    signed char optionByte3;       // 3 option byte of the settings screens
    signed char musicVolume;       // 4 volume steps (x 33); -1 leave as is
    signed char voiceVolume;       // 5
    signed char sfxVolume;         // 6
    signed char controlScheme;     // 7 touch control scheme 0/1
    signed char cameraModeMatch1;  // 8 camera play mode in match mode 1
    signed char cameraMode;        // 9 camera play mode of the other modes
    signed char orientation;       // 10 screen-orientation switch
    signed char newsFeed;          // 11 news-ticker switch
    signed char touchTutorial;     // 12 touch-tutorial switch
    signed char playerSwitch;      // 13 player-switch mode
    signed char accelerometer;     // 14 touch-control option (mode 15 / 1)
    signed char floatingStick;     // 15 second touch-control option
    signed char optionByte16;      // 16
    signed char sprintButton;      // 17
    signed char optionByte18;      // 18 stored with the camera mode
    signed char optionByte19;      // 19
    signed char dayNight;          // 20 quick match: 0 day, 1 night, 2 random
    signed char weather;           // 21 quick match weather
    char userName[32];             // 22-53 online user name, NUL-terminated
};
static_assert(sizeof(MainSetting) == 54, "settings block is 54 bytes");

#pragma pack(push, 1)
// A trophy entry (5 bytes).
struct STrophyInfo {
    uint8_t won;
    uint16_t teamId;      // little-endian, unaligned
    uint8_t matchLength;  // the ruler's time type
    uint8_t difficulty;
};
#pragma pack(pop)
static_assert(sizeof(STrophyInfo) == 5, "trophy entry is 5 bytes");

// Saved-game flag of one competition type.
struct TournamentSaveInfo {
    uint8_t saved;
};

// The user's strategy in the current competition: ten stored formation-offset
// pairs (x, z) of players 1-10 and one further word.
struct StrategyItem {
    int32_t offsets[10][2];
    int32_t word;
};
static_assert(sizeof(StrategyItem) == 84, "ten pairs and a word");

class CBecomeLegend;
class CKXLeagueRuler;

// What a career keeps per squad slot of its own team. The roster
// operations of the store keep these records in step with the team's
// player list: when a slot is closed up its records move with it. A career
// ruler hands this out through IMatchRuler::GetCareerRoster; the other
// competitions have none.
class ICareerRoster {
public:
    // Components whose records follow the club's roster: league, league cup,
    // champions cup.
    enum { kClubComponents = 3, kFriendlyComponent = 3, kNationalCupComponent = 4 };
    virtual ~ICareerRoster() {}
    // The career's own team.
    virtual uint16_t GetRosterTeamId() const = 0;
    // The user's strategy item: formation (value 1, -1 the team's own) and
    // squad order (values 44-73). Null when the career keeps none.
    virtual SingleRuleStrategyItem* GetRosterStrategyItem() = 0;
    // The per-slot morale and card-and-injury records of component c
    // (0 league, 1 league cup, 2 champions cup: the club's; in the
    // one-player career also 3 friendlies and 4 national cup: the national
    // team's); null when it has none.
    virtual std::vector<MoraleEnergy>* GetSlotMorale(int c) = 0;
    virtual std::vector<PlayerCardsInjuryInfo>* GetSlotCards(int c) = 0;
};

// What the roster operations read of a formation: the detailed position
// flags of its eleven slots (slot 0 the goalkeeper) and the three digits of
// its name ("4", "4", "2" for 4-4-2). The formations live with the match;
// the match device registers itself with the store as the source.
struct FormationPositions {
    int flags[11];
    int digits[3];
};
class IFormationPositions {
public:
    virtual ~IFormationPositions() {}
    // False when the formation is unknown.
    virtual bool GetFormationPositions(int formation, FormationPositions& out) const = 0;
};

// Number of players of the database's player file (length / 30, at most 9,999).
extern int g_db_player_number;

// Side (0 home, 1 away) the user controls in history challenge i.
extern const int kHumanHomeAway[DataBaseLayout::kChallengeCount];

class CTournament : public IDataBase {
public:
    enum {
        kSaveVersion = 0x02000002,
        kOlderSaveVersion = 0x02000001,
        kSaveFileLength = 16895623,
        kUnlockOffset = 8,
        kSettingOffset = 12,
        kAchievementOffset = 66,
        kAchievementSize = 278,
        kTrophyOffset = 344,
        kTrophyCount = 28,
        kSavedFlagOffset = 488,
        kHeaderSize = 512,
        kDefaultDBVersion = 100,
        kContinueFlagOffset = 512,
        kChallengeImageOffset = 5861,
        kChallengeImageSize = 36326,
        kChallengeResultOffset = 42165,
        kBaseImageOffset = 42187,
        kImageSize = 787591,
        kCopyOffset = 829778,  // copy of type t at kCopyOffset + t x kImageSize
        kRulerAreaOffset = 16581598,
        kRulerAreaSize = 314025,
        // The older file (read by UpgradeDB only).
        kOlderSnapshotSize = 5104,
        kOlderBriefOffset = 5617,
        kOlderChallengeOffset = 5637,
        kOlderBaseOffset = 41963,
        kOlderImageSize = 725760,
        kOlderCopyOffset = 767723,
        kOlderSlotShift = 1298675,
        kOlderFileLength = 15596948,
        kOlderPlayerRecords = 9152,
    };
    // File open modes of CommonFileOpen.
    enum { kOpenRead = 1, kOpenUpdate = 2, kOpenCreate = 4 };
    // Results of SaveStartUpCheck.
    enum { kStartLoaded = 0, kStartCreated = 1, kStartFailed = 3 };

    CTournament();
    ~CTournament() override;

    CTournament(const CTournament&) = delete;
    CTournament& operator=(const CTournament&) = delete;

    // The game's store.
    static CTournament* GetTournament();

    // ISerialable: the store persists itself through its named operations.
    void Save(CStream&, bool) override {}
    void Load(CStream&, bool, bool) override {}

    // IDataBase.
    void GetTeamPlayIDs(int team, std::vector<unsigned short>& ids) override;
    CPlayerInfo* GetPlayer(short id) override;
    void LoadTeamInfo(int team, _TeamDataBase* out) override;
    void LoadPlayerDataBase(int id, _PlayerDataBase* out, int team) override;
    CPlayerInfo* GetPlayerInfo(unsigned short id) override;
    STeamExDatabase* GetTeamInfo(unsigned short team) override;

    // Competition.
    static IMatchRuler* GetCurTournament();
    // The online league's ruler when it is the current competition, else null.
    static CKXLeagueRuler* GetKXLeague();
    void EnterTournament(int type);
    void ExitTournament();
    // Creates the ruler of the type as the current ruler (nothing for a
    // type without a ruler); does not delete a previous one.
    virtual void CreateTypeTournament(int type);
    // Starts the current competition around the user's team: the leagues
    // of one country take their real season (the top flight) or a drawn
    // lower one, the league of national teams draws 19 opponents, every
    // other type picks its own participants. Nothing without a ruler.
    void InitTournament(unsigned short team);
    bool IsInTournament() const { return m_bInTournament != 0; }
    // Sets or clears the in-competition flag alone (the front end's tests).
    void SetInTournament(bool in) { m_bInTournament = in ? 1 : 0; }
    int GetCurTourType() const { return m_nCurType; }
    bool IsCup() const { return (unsigned)m_nCurType < 6u; }
    bool IsLeague() const { return m_nCurType >= 6 && m_nCurType <= 16; }
    bool IsWin() const { return false; }
    int GetBallType() const;

    // Settings.
    void SetTimeType(char v) { m_setting.timeType = (signed char)v; }
    signed char GetTimeType() const { return m_setting.timeType; }
    void SetDifficultType(char v) { m_setting.difficultType = (signed char)v; }
    signed char GetDifficultType() const { return m_setting.difficultType; }
    // Stores the language and hands it to the companion program's index.
    void SetLanguage(char language);
    signed char GetLanguage() const { return m_setting.language; }
    void SetSprintButton(unsigned char v) { m_setting.sprintButton = (signed char)v; }
    void SetDayNightType(char v) { m_setting.dayNight = (signed char)v; }
    signed char GetDayNightType() const { return m_setting.dayNight; }
    void SetWeatherType(char v) { m_setting.weather = (signed char)v; }
    signed char GetWeatherType() const { return m_setting.weather; }
    // Copies at most 31 characters and always ends the name.
    void SetBMUserName(const char* name);
    const char* GetBMUserName() const { return m_setting.userName; }
    MainSetting& GetMainSetting() { return m_setting; }

    // Trophies (index 0-27), challenges (0-21), saved-game flags (0-19).
    // Out-of-range indexes read as nothing and are not written.
    bool HasTrophy(int type) const;
    void SetTrophy(int type, STrophyInfo info);
    STrophyInfo GetTrophyInfo(int type) const;
    void SetChallengeResult(int i, int v);
    int GetChallengeResult(int i) const;
    void SetChallengeFirstTimeUnlock(bool v) { m_bChallengeFirstTimeUnlock = v ? 1 : 0; }
    bool GetChallengeFirstTimeUnlock() const { return m_bChallengeFirstTimeUnlock != 0; }
    bool HasSaved(int type) const;
    bool HasSaved() const { return HasSaved(m_nCurType); }
    void SetDBVer(int v) { m_nDBVer = v; }
    int GetDBVer() const { return m_nDBVer; }
    void UnlockNewTeam(int v) { m_nNewTeamUnlock = v; }
    int IsNewTeamUnlock() const { return m_nNewTeamUnlock; }
    unsigned char* GetAchievementBlock() { return m_achievement; }

    // The history challenge being played (-1 none); set by the challenge
    // set-up, read by the database views and the side choice.
    void SetPlayingChallenge(int challenge) { m_nPlayingChallenge = challenge; }
    int GetPlayingChallenge() const { return m_nPlayingChallenge; }

    // Database.
    // Rebuilds the main database (and unless keepChallenges the challenge
    // database and results) from the database files. Returns false when the
    // files are missing or too short to hold any team; the tables are then
    // as complete as the files allowed (missing parts empty).
    bool LoadDBFromPak(bool keepChallenges);
    // True when the archive holds every database file the rebuild reads,
    // each unpacking and long enough for a whole database.
    static bool CheckDBArchive(CResFile& archive);
    // The database version the last roster update installed, kept beside the
    // save file together with the size of the archive it came with; 100 when
    // there is none or the save area's archive has changed since.
    int LoadInstalledDBVer() const;
    bool SaveInstalledDBVer() const;
    void ResetTeamPlayerInfo() { LoadDBFromPak(true); }
    // Reads the roster part of the team file at the stream's position.
    void InitTeamPlayerInfo(CStream& stream);
    // Every roster of the main table empty (kRosterSlots empty slots).
    void ResetRosters();
    // Builds the database from streams holding the files' bytes (null
    // challenge streams leave the challenge database as it is).
    bool LoadDBFromStreams(CStream& team, CStream& rank, CStream& player, CStream& name,
                           CStream* challengeTeam, CStream* challengePlayer, CStream* challengeName);
    int GetTeamMemberIndex(int team, int i) const;
    int GetTeamMemberNumber(int team, int i) const;
    int GetPlayerCurTeamID(int id) const;
    void CalcuatePlayerNumber(int team);
    void EditTeamFormation(int team, int formation);
    void EditTeamStrategy(int team, int a, int b, int c, int d, int e);
    void EditTeamLineup(int team, int* ids, int* numbers, int n);
    void RenameTeam(int team, const char* name);
    void RenameTeamAbbr(int team, const char* abbr);
    void RenamePlayer(int team, int slot, const char* name);
    void ResetTeamRename();
    void ResetTeamAbbrRename();
    void ResetTeamFormation();
    void ResetPlayerRename();
    void ResetOneTeamName(int team);
    void ResetOneTeamAbbr(int team);
    void ResetOnePlayerName(int team, int slot);
    bool PlayerNameComp(unsigned short a, unsigned short b) const;
    // The player's value from his 30-byte file record.
    static int CalcPlayerValue(const uint8_t* record);
    // Empties the main team table to 406 zero records with empty rosters.
    void ClearTeams();
    // The 406 team records alone made blank (no formation), rosters untouched.
    void ClearTeamRecords();

    // Roster transfers. A team's first 11 slots are its starters in
    // formation order, the rest its substitutes; a departure closes the
    // lists up and refills the tail with 0xFFFF and shirt 255.
    enum { kStarterSlots = 11, kTransferPositionRows = 14 };
    // The four position masks of each row, first choice first.
    static const int TransferSubFindup[kTransferPositionRows][4];
    // Row of TransferSubFindup for a position index (0-13; others row 0).
    static int TransferConvertPos(int index);
    // The slot (list slot, or order position when byOrder) of the
    // substitute who should replace the starter player; -1 when the player
    // is not in the team.
    int TransferFindSub(int team, int player, bool byOrder);
    // Removes the player from the team (a starter is replaced by the best
    // fitting substitute). 1, or 0 (nothing changed) when he is not in it.
    int TeamReleasePlayerWithSwitchOrder(int team, int player, bool byOrder);
    // Releases the player with the user's order and adds him to the free
    // agents, kept sorted by name. 1, or 0 when he is not in the team.
    int ReleaseToNoneById(int team, int player);
    // Moves the player in slot of from, or the player by id, to to. 1, or 0
    // (nothing changed) when from has 16 players or fewer, to has 30, or
    // the player is not in from.
    int TransferPlayerByIndex(int from, int to, int slot);
    int TransferPlayerByID(int from, int to, int player);
    // The same from the player's current team.
    int TransferPlayerByID(int to, int player);
    // The starting slot (1-10) the hero takes in team.
    int BaLFindSubHeroUpPlayerDown(int heroPositions, int team);
    // A team's whole player-id and shirt lists (30 slots; empty for an
    // unknown team).
    const std::vector<unsigned short>& GetRosterIds(int team) const;
    const std::vector<unsigned char>& GetRosterShirts(int team) const;
    // The hero (player id 9999) of the current one-player career
    // (GetBecomeLegend); without one they do nothing (0, or -1 for a slot).
    // His slot in national when true, else in his club: a starting slot
    // (1-10) taken from its starter, who goes to the hero's old slot; 0
    // when the hero is not in the team.
    int BaLHeroJoinMainLineup(bool national);
    // Removes the hero from his club (national false) or the template
    // player's national team (true), closing the list up.
    void DelBaLHeroFromTeam(bool national);
    // Adds the hero to team: into the line-up (the starter he replaces goes
    // to a new last slot) or at the end. His slot, or kTeamFull when the
    // team has 30 players.
    enum { kTeamFull = 60006 };
    int InsertBaLHeroToTeam(int team, bool intoLineup, bool national);
    // The hero replaces the database player in slot of team (a starter's
    // place goes to his substitute). The hero's slot, -1 when the slot
    // holds nobody.
    int InsertTemplateHeroToOriginalTeam(int team, int slot);
    // Releases the template player from his team and adds the hero at the
    // end of team.
    void InsertTemplateHeroToOtherTeam(int team);
    // The registered source of formation slot flags (null: none).
    static void SetFormationPositions(const IFormationPositions* source);
    static const IFormationPositions* GetFormationPositions();
    // The career's per-slot records of the current competition, null
    // outside a career (types 18 and 19).
    ICareerRoster* GetCareerRoster();

    int GetPlayerCount() const { return (int)m_players.size(); }
    const std::vector<unsigned short>& GetFreeAgents() const { return m_freeAgents; }
    int GetChallengeTeamCount() const { return (int)m_challengeTeams.size(); }
    int GetChallengePlayerCount() const { return (int)m_challengePlayers.size(); }
    CPlayerInfo* GetChallengePlayer(int k);

    // Save file. Every operation opens the file, works and closes it; the
    // writers return false (and change nothing in the file) when the file
    // cannot be written, when saving is off (a newer file) or when a record
    // does not fit its place.
    bool CommonFileOpen(CFileStream& stream, const char* name, int mode);
    static bool IsFileExist(const char* name);
    // Start-up: completes or drops an interrupted save, then loads "kxbsav"
    // (0), converts an older one (0), or creates it (1); 3 when it cannot be
    // created. A damaged, short or unknown file is kept as "kxbsav.bad"
    // before the fresh one is made; a newer one is left alone (0) and
    // nothing is saved.
    int SaveStartUpCheck();
    // The first part of a fresh file (header to base image, 829,778 bytes)
    // from the default settings and the database files.
    void InitSave(CStream& stream);
    // The rest of a fresh file: zero competition copies and ruler slots.
    void InitContextSave(CStream& stream);
    // Header, challenge image and base image.
    bool Save();
    // Header only.
    bool SaveSetting();
    // Clears the saved-game flag of the type and rewrites trophies and flags.
    bool ClearSaved(int type);
    // Header, challenge image and base image into memory; false (memory
    // unchanged) when the file does not open or holds impossible counts.
    bool Load();
    // The current competition. New and Load create its ruler (false when the
    // type has none); New reads the base image, Load the type's copy (the
    // base image when the type has no saved game, none for type 17) and the
    // ruler's record. Save writes the copy on the first save (and always for
    // the careers 18 and 19), the flag and the ruler's record, all as one
    // patch.
    bool NewTournament();
    bool LoadTournament();
    bool SaveTournament();
    // SaveTournament and SaveSetting when the ruler asks for it.
    bool AutoSaveTournament();
    // The ruler's record in the current type's slot of the stream (a whole
    // file). A record larger than the slot is refused and the slot kept.
    // LoadMatchRuler is false when the ruler refuses the record (it then
    // keeps what it held).
    bool SaveMatchRuler(CStream& stream, bool flag);
    bool LoadMatchRuler(CStream& stream, bool flag);
    // The ruler's record into the current type's slot, through the journal
    // (the competition settings screen).
    bool SaveMatchRulerSlot(bool flag);
    // Whether the last LoadTournament failed because the saved game is
    // damaged: a part failed its checksum or the ruler refused its record.
    // Its bytes are then kept beside the save file ("kxbsav.slotNN.bad",
    // "kxbsav.copyNN.bad") and the slot is left as it is.
    bool LastLoadDamaged() const { return m_bLastLoadDamaged; }
    // Offset of the current type's ruler slot, 0 outside 0-19.
    int GetMatcherBegin() const;
    static int GetRulerSlotOffset(int type);
    static int GetRulerSlotCapacity(int type);
    // The database image at the stream's position. The loaders check every
    // count before using it and leave memory unchanged when one is wrong.
    bool SaveDataBase(CStream& stream);
    bool LoadDataBase(CStream& stream);
    bool LoadDataBase100(CStream& stream);
    bool SaveChallengeDataBase(CStream& stream);
    bool LoadChallengeDataBase(CStream& stream);
    // The match-continue byte at 512; false when the file does not open.
    bool ReadMatchContinueFlag();
    bool WriteMatchContinueFlag(bool on);
    // The 22 challenge results at 42165.
    bool LoadChallengeResults();
    bool SaveChallengeResults();
    // Converts a file of version 0x02000001 into a current one (through a
    // temporary file renamed over it) and loads it. False when oldVersion
    // is another or the old file is damaged (the file is then untouched).
    static bool UpgradeDB(CTournament* store, int oldVersion);
    // The continue-match snapshot (at most 5,328 bytes at 513) and its brief
    // (at most 20 bytes at 5841). Save rewrites only those bytes of the file
    // (the rest of the file is kept); n outside 1..slot size, no file path
    // or a disabled save writes nothing and gives false. Load returns the
    // bytes read (0..n, the rest of buf zeroed); a short or missing file
    // gives fewer than n.
    enum { kMatchOffset = 513, kMatchSize = 5328, kMatchBriefOffset = 5841, kMatchBriefSize = 20 };
    bool SaveMatch(const void* buf, int n);
    int LoadMatch(void* buf, int n);
    bool SaveMatchBrief(const void* buf, int n);
    int LoadMatchBrief(void* buf, int n);
    // The 512-byte header image of the store's state.
    void BuildHeader(uint8_t* out) const;
    // Whether saving is off (a file of a newer version is kept untouched).
    bool IsSaveDisabled() const { return m_bSaveDisabled; }
    static const char* kSaveFileName;
    // Full paths of the save file, its temporary file and its journal.
    static std::string SaveFilePath();
    static std::string TempFilePath();
    static std::string JournalFilePath();
    // The checksums of the file's parts ("kxbsavsum") and its temporary file.
    static std::string SumFilePath();
    static std::string SumTempFilePath();
    // Checked parts: the header, the challenge image, the base image, the 20
    // competition copies and the 20 ruler slots.
    enum { kPartHeader = 0, kPartChallenge = 1, kPartBase = 2, kPartCopy = 3, kPartSlot = 23, kPartCount = 43 };
    static void GetPart(int part, long& offset, long& length);

    // The user's strategy in the current competition.
    StrategyItem* GetStrategyItem() { return &m_strategy; }
    // The one-player career in progress: the current ruler when it is one
    // (a career set with SetBecomeLegend answers first).
    CBecomeLegend* GetBecomeLegend() const;
    // Makes career (not owned) the answer of GetBecomeLegend; null goes
    // back to the current ruler.
    void SetBecomeLegend(CBecomeLegend* career) { m_pBecomeLegend = career; }

protected:
    // Makes ruler the current ruler (the creation by type).
    void SetCurRuler(std::unique_ptr<IMatchRuler> ruler) { m_pCurRuler = std::move(ruler); }

private:
    void SetDefaults();
    // The ruler's record, built in memory; false when it exceeds capacity.
    bool BuildRulerRecord(std::vector<uint8_t>& out, int capacity, bool flag);
    // Reads n bytes at offset of the save file.
    bool ReadFileAt(long offset, void* buf, size_t n) const;
    // Patches the save file with the ranges (journalled), keeping the
    // checksums of the parts it changes.
    bool WritePatch(const std::vector<SaveFileIO::Range>& ranges);
    // The part's bytes in the file; false when they cannot be read.
    bool ReadPart(int part, std::vector<uint8_t>& bytes) const;
    // False when the part's checksum is known and matches neither bytes nor
    // a pending write.
    bool PartSound(int part, const std::vector<uint8_t>& bytes) const;
    // Checksums of every part from the file's bytes (a file without them).
    bool RebuildSums();
    // Settles the checksums of writes cut short, then checks the header and
    // the images read at start-up; a damaged one is kept and rebuilt.
    void CheckStartParts();
    // Keeps a damaged part's bytes as "<save>.<what>.bad".
    void KeepPart(const char* what, const std::vector<uint8_t>& bytes) const;
    // The database image of memory / the challenge image.
    std::vector<uint8_t> DataBaseImage();
    std::vector<uint8_t> ChallengeImage();
    // Reads the image at offset of the file into memory.
    bool LoadImageAt(long offset);
    // Writes a fresh file through the temporary file.
    bool CreateFresh();
    // The ranges of a competition save.
    bool CollectTournamentSave(std::vector<SaveFileIO::Range>& ranges);
    // Checks the header counts; the image's database readers.
    bool ReadDataBase(CStream& stream, int playerRecords, bool older);
    // Why the header is not a current save header, or null when it is.
    const char* CheckHeader(const uint8_t* header, long fileLength) const;
    void ReadHeader(const uint8_t* header);
    STeamExDatabase* TeamRecord(int team);
    const STeamExDatabase* TeamRecord(int team) const;
    CPlayerInfo* PlayerInSlot(int team, int slot);
    // The team's player count bounded to the roster (0-30).
    int RosterCount(int team) const;
    // The list slot of the player in the team, -1 when absent.
    int FindRosterSlot(int team, int player) const;
    // The formation of team (its own, or formation when 0 or more); false
    // (and all zero) without a source.
    bool TeamFormationPositions(int team, int formation, FormationPositions& out);
    // Slot of team loses its player: the first substitute sharing a base
    // position with basePositions (none when 0), else the last player, takes
    // it; the substitute's place goes to the last player; the list closes up.
    void ClearRosterSlot(int team, int slot, int basePositions);
    // The player in the hero's template slot, 0xFFFF for none.
    int TemplatePlayer() const;
    // Whether a transfer from from to to is allowed by the squad sizes.
    bool TransferAllowed(int from, int to) const;
    // Moves the player of from's slot to the end of to's list; with
    // newcomerRecords the career's records of his new slot are set afresh.
    void MovePlayer(int from, int to, int slot, bool newcomerRecords);

    int m_nCurType;                                 // CL_TYPE, -1 none
    uint8_t m_bInTournament;
    std::unique_ptr<IMatchRuler> m_pCurRuler;
    MainSetting m_setting;
    std::vector<STrophyInfo> m_trophies;            // 28
    int m_nDBVer;
    int m_nNewTeamUnlock;
    std::vector<CPlayerInfo> m_players2;            // never filled
    std::vector<STeamExDatabase> m_teams2;          // never filled
    std::vector<TournamentSaveInfo> m_savedFlags;   // 20
    std::vector<CPlayerInfo> m_players;
    std::vector<STeamExDatabase> m_teams;
    std::vector<std::vector<unsigned short>> m_teamPlayerIds;  // 406 x 30
    std::vector<std::vector<unsigned char>> m_teamShirts;      // 406 x 30
    std::vector<unsigned short> m_freeAgents;
    unsigned char m_achievement[kAchievementSize];
    std::vector<CPlayerInfo> m_challengePlayers;
    std::vector<STeamExDatabase> m_challengeTeams;
    uint8_t m_bChallengeFirstTimeUnlock;
    signed char m_challengeResults[DataBaseLayout::kChallengeCount];

    // Kept until the competitions and careers take them over.
    int m_nPlayingChallenge;
    bool m_bSaveDisabled;  // a newer file is left untouched
    bool m_bLastLoadDamaged;
    CBecomeLegend* m_pBecomeLegend;  // not owned; set by tests
    StrategyItem m_strategy;

    static CTournament* s_pInstance;
};

// The version the two phones of a network match compare.
int GetGameVersion();
// The side (0 home, 1 away) the user controls: a competition's ruler, the
// history challenge being played, else the side set below (0 by default).
int CTRL_TEAM_GAMEPLAY();
// The computer's side: the other one.
int CPU_TEAM_GAMEPLAY();
// Stores the user's side outside competitions and challenges; values other
// than 0 and 1 give 0.
void SetCtrlTeamGameplay(int side);
// The user's strategy item in the current competition, null outside one.
StrategyItem* GetCurrentStrategyItem();
