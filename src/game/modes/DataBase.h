// The team and player database: its records, the database interface that
// the tournament store implements, and the static front CDataBase that
// forwards to the game's store and adds names, star ratings and stadiums.
//
// The records are fixed-size byte blocks: they are copied byte for byte into
// the save file, and their 16-bit fields are little-endian, some at odd
// offsets. Each record names its field offsets and has typed accessors.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "src/game/modes/Serialable.h"

class CStream;
class CTournament;

// Marks an empty roster slot or no player (also read as -1).
enum { NOBODYID = 0xFFFF };

namespace DataBaseLayout {

enum {
    kTeamCount = 406,            // main team table, ids 0-405
    kRosterSlots = 30,           // player-id and shirt slots per team
    kTeamHeaderSize = 12,        // header of a team in "db_team_MEA.bin"
    kPlayerRecordSize = 30,      // record of a player in "db_player_MEA.bin"
    kMaxPlayers = 9999,          // players that fit the save image
    kHeroPlayerId = 9999,        // the created player of the one-player career
    kChallengeTeamCount = 44,
    kChallengePlayerCount = 484,
    kChallengeTeamPlayers = 11,  // players per challenge team
    kChallengeCount = 22,
    kNameLength = 16,            // longest name kept, without its NUL
    kEmptyShirt = 255,
};

inline uint16_t GetU16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
inline void PutU16(uint8_t* p, unsigned v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

}  // namespace DataBaseLayout

// A team's 44-byte editable record.
struct STeamExDatabase {
    enum {
        kSize = 44,
        kHeader = 0,           // 12-byte header from the team file
        kStyle = 3,            // header byte 3: two style nibbles
        kRank = 4,             // header byte 4, replaced by the rank file
        kUserNameSet = 12,
        kUserAbbrSet = 13,
        kPlayerCount = 14,
        kFormationEdited = 15,
        kTacticsEdited = 16,
        kUserAbbr = 17,        // 3 characters, byte 20 stays 0
        kUserAbbrLength = 3,
        kUserName = 21,        // 16 characters, byte 37 stays 0
        kUserNameLength = 16,
        kFormation = 38,       // 255 until edited
        kTactics = 39,         // five values
        kTacticCount = 5,
    };
    uint8_t data[kSize];

    const uint8_t* Header() const { return data + kHeader; }
    int Rank() const { return data[kRank]; }
    int PlayerCount() const { return data[kPlayerCount]; }
    const char* UserName() const { return reinterpret_cast<const char*>(data + kUserName); }
    const char* UserAbbr() const { return reinterpret_cast<const char*>(data + kUserAbbr); }
};
static_assert(sizeof(STeamExDatabase) == 44, "team record is 44 bytes");

// A player's 71-byte record: the 30-byte record of the player file, then the
// store's own fields.
struct CPlayerInfo {
    enum {
        kSize = 71,
        kNameOffset = 0,     // i32 offset in the name file
        kCode = 4,           // three characters
        kNation = 7,         // national team id
        kBirthDate = 8,      // u16: day bits 0-4, month 5-8, year-1960 9-15
        kLooks = 10,         // two nibbles
        kPositionFlags = 11, // u16
        kAbilities = 13,     // eight bytes; 13-18 feed the value
        kLooks2 = 21,        // two nibbles
        kLooks3 = 22,
        kHeight = 23,
        kWeight = 24,
        kSkills = 25,        // eight skill bits
        kSkill9 = 26,        // bit 0
        kNameLength = 27,    // length of the name in the name file
        kValue = 28,         // u16, computed at load
        kDbTeam = 30,        // i16, first roster listing the player, -1 none
        kCurTeam = 32,       // i16, last roster listing the player
        kId = 34,            // i16, index in the table; -1 in filler records
        kUserNameSet = 36,
        kDbName = 37,        // 16 characters and a NUL
        kUserName = 54,      // 16 characters and a NUL
    };
    uint8_t data[kSize];

    int Value() const { return DataBaseLayout::GetU16(data + kValue); }
    short DbTeam() const { return (short)DataBaseLayout::GetU16(data + kDbTeam); }
    short CurTeam() const { return (short)DataBaseLayout::GetU16(data + kCurTeam); }
    short Id() const { return (short)DataBaseLayout::GetU16(data + kId); }
    void SetDbTeam(int t) { DataBaseLayout::PutU16(data + kDbTeam, (unsigned)t); }
    void SetCurTeam(int t) { DataBaseLayout::PutU16(data + kCurTeam, (unsigned)t); }
    void SetId(int id) { DataBaseLayout::PutU16(data + kId, (unsigned)id); }
    int PositionFlags() const { return DataBaseLayout::GetU16(data + kPositionFlags); }
    bool HasUserName() const { return data[kUserNameSet] != 0; }
    const char* DbName() const { return reinterpret_cast<const char*>(data + kDbName); }
    const char* UserName() const { return reinterpret_cast<const char*>(data + kUserName); }
};
static_assert(sizeof(CPlayerInfo) == 71, "player record is 71 bytes");

// A team as the match and the screens read it (36 bytes).
struct _TeamDataBase {
    enum {
        kSize = 36,
        kTeamIdPlusOne = 0,  // u16
        kTeamId = 4,         // i32
        kTeamId2 = 8,        // i32
        kNibbles = 12,       // header byte 0 high, 1 high, 0 low, 1 low
        kHeaderBit7 = 16,    // header byte 2 bit 7
        kFormation = 17,
        kHeaderTail = 18,    // header bytes 4-11
        kRank = 18,
        kStyleHigh = 26,     // header byte 3 high nibble
        kStyleLow = 27,      // header byte 3 low nibble
        kTactics = 28,       // five values, written only when edited
        kTacticCount = 5,
        kUserNameSet = 33,
        kUserAbbrSet = 34,
        kPlayerCount = 35,
    };
    uint8_t data[kSize];
    int Formation() const { return data[kFormation]; }
    int Rank() const { return data[kRank]; }
    int PlayerCount() const { return data[kPlayerCount]; }
};
static_assert(sizeof(_TeamDataBase) == 36, "team view is 36 bytes");

// A player as the match and the screens read it (58 bytes).
struct _PlayerDataBase {
    enum {
        kSize = 58,
        kHeroId = DataBaseLayout::kHeroPlayerId,
        kTeamId = 0,        // u16
        kPlayerId = 2,      // i16
        kName = 4,          // 16 characters, NUL-terminated when shorter
        kCode = 20,         // three characters
        kNation = 23,
        kAbilities = 24,    // record bytes 13, 14, 16, 17, 15, 18, 19, 20, 22
        kAbilityCount = 9,
        kLooksHigh = 33,    // record byte 21 high nibble
        kLooksLow = 34,     // record byte 21 low nibble
        kHeight = 35,
        kWeight = 36,
        kAge = 37,
        kBirthYear = 38,    // u16
        kBirthMonth = 40,
        kBirthDay = 41,
        kPositionFlags = 42,  // u16
        kLook1 = 44,
        kCallerByte = 45,   // left as the caller had it
        kLook2 = 46,
        kSkills = 47,       // eight bytes 0/1
        kSkill9 = 55,
        kShirtNumber = 56,
    };
    uint8_t data[kSize];
    uint16_t TeamID() const { return DataBaseLayout::GetU16(data + kTeamId); }
    int16_t PlayerID() const { return (int16_t)DataBaseLayout::GetU16(data + kPlayerId); }
    void SetIds(uint16_t team, int16_t player)
    {
        DataBaseLayout::PutU16(data + kTeamId, team);
        DataBaseLayout::PutU16(data + kPlayerId, (uint16_t)player);
    }
    const char* Name() const { return reinterpret_cast<const char*>(data + kName); }
};
static_assert(sizeof(_PlayerDataBase) == 58, "player view is 58 bytes");

// The database operations.
class IDataBase : public ISerialable {
public:
    ~IDataBase() override {}
    // Appends the team's player ids in list order, skipping empty slots.
    virtual void GetTeamPlayIDs(int team, std::vector<unsigned short>& ids) = 0;
    virtual CPlayerInfo* GetPlayer(short id) = 0;
    virtual void LoadTeamInfo(int team, _TeamDataBase* out) = 0;
    // team: a team id, -1 the player's database team, -2 his current team.
    virtual void LoadPlayerDataBase(int id, _PlayerDataBase* out, int team) = 0;
    virtual CPlayerInfo* GetPlayerInfo(unsigned short id) = 0;
    virtual STeamExDatabase* GetTeamInfo(unsigned short team) = 0;
};

// The static front of the game's database.
class CDataBase {
public:
    enum { kTeamCount = DataBaseLayout::kTeamCount };

    // The game object's store (null before it exists).
    static CTournament* GetCurrentDataBase();

    // Never null: without a store every id answers an empty record.
    static STeamExDatabase* GetTeamInfo(unsigned short team);
    static CPlayerInfo* GetPlayerInfo(unsigned short id);
    static CPlayerInfo* GetPlayer(short id);
    static void GetTeamPlayIDs(int team, std::vector<unsigned short>& ids);
    static void LoadTeamInfo(int team, _TeamDataBase* out);
    static void LoadPlayerDataBase(int id, _PlayerDataBase* out, int team);

    // The user's name when set, else text 496 + team id.
    static const char* GetTeamName(unsigned short team);
    // The user's abbreviation when set, else text 905 + team id.
    static const char* GetTeamAbbrName(unsigned short team);
    // The user's name when set, else the database name.
    static const char* GetPlayerName(unsigned short id);
    static int GetTeamPlayerCount(unsigned short team);
    // The team's rank.
    static int GetTeamAbility(unsigned short team);
    // Strongest first.
    static bool TeamAbilityComp(unsigned short a, unsigned short b);
    // 1-5 stars from the rank; clubs and national teams have their own scales.
    static int GetTeamStarRange(unsigned short team);
    static int GetTeamHomeStadium(unsigned short team);

    // The database view of a team kept for the team code that reads it
    // directly; the same bytes LoadTeamInfo fills. Null for ids past 405.
    static _TeamDataBase* GetTeamRecord(unsigned short team);
    // Sets every team record of the current store (406 of them) and every
    // view above to zero.
    static void ResetTeamInfo();

    // Zeroed records answered for ids that nothing holds (a player record
    // with ids -1). Cleared on every call, so a caller's writes do not last.
    static STeamExDatabase* EmptyTeamRecord();
    static CPlayerInfo* EmptyPlayerRecord();

    enum {
        kTeamNameText = 496,
        kTeamAbbrText = 905,
    };
};

// Home stadium (0-15) of each team id 0-405.
extern const unsigned char HOME_STADIUMS[DataBaseLayout::kTeamCount];
