// Loading a team for a match: its record, its squad's database records, the
// ability records and the eleven players' links. A networked match reads the
// shipped database files directly so that both phones play the same data.
#include <cstring>
#include <memory>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/match/data/TeamFormation.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"

namespace {

// Fills a team's record, its squad's player records and its formation for one match.
// LoadTeamAndPlayerStatisticInfo drives the work: it clears the per-match records, loads the team
// record, then the squad through GetTeamMemberIndex and LoadPlayerDataBase, and finally the
// formation. The loaders branch on Networked(): offline they ask the database and tournament
// objects, while a networked match decodes packed records from the streams that
// CMultiplayerDataFiles::Get hands out. Those reads go through ReadAt, so a short or absent stream
// yields zeros instead of an error.
enum {
    kTeamHeaders = DataBaseLayout::kTeamCount,  // 406 headers, team ids 0-405
    kLastTeam = kTeamHeaders - 1,
    kLastSpecialTeam = 408,
    kHeaderSize = 12,
    kRosterSize = 124,
    kRosterAfterHeaders = kTeamHeaders * kHeaderSize,  // 4,872
    kRosterIndexes = 2,
    kRosterShirts = 64,
    kRosterSlots = 30,
    kPlayerRecord = 30,
    kNameField = 16,
    kCodeLength = 3,
    kBirthYearBase = 1960,
    kAgeYear = 2010,
    kLastMonthOfAge = 9,
    kNobody = 0xFFFF,
    kSubstituteRecords = 11,
};

// Bytes at an offset of a stream; what lies outside the stream reads as 0.
void ReadAt(CStream* s, int64_t offset, void* dst, int n)
{
    // Cleared first, so an early return or a read cut short leaves zeros in the caller's buffer
    // and not whatever was on the stack.
    std::memset(dst, 0, (size_t)n);
    if (!s || offset < 0)
        return;
    const int64_t length = s->GetLength();
    if (offset >= length)
        return;
    // With a 100-byte stream, a request for 12 bytes at offset 94 reads 6 and leaves the other 6
    // at zero.
    const int avail = (int)((length - offset) < n ? (length - offset) : n);
    s->SetPosition((int)offset);
    s->Read(dst, avail);
}

// The first byte is the highest: 00 00 01 02 gives 258. Widening to uint32_t before the shift
// keeps a top byte of 128 or more from overflowing a signed int.
int ReadIntBEAt(CStream* s, int64_t offset)
{
    uint8_t b[4];
    ReadAt(s, offset, b, 4);
    return (int)((uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3]);
}

// Gives 0 to 65535, so a stored 0xFFFF compares equal to kNobody. A read outside the stream gives
// 0, which callers cannot tell from a real index 0.
int ReadU16BEAt(CStream* s, int64_t offset)
{
    uint8_t b[2];
    ReadAt(s, offset, b, 2);
    return b[0] << 8 | b[1];
}

// Byte offset of the team headers (after the two leading words and n more).
int64_t HeaderBase(CStream* team)
{
    // A word of 3 at byte 4 puts the headers at byte (3 + 2) * 4 = 20.
    const int64_t n = ReadIntBEAt(team, 4);
    return (n + 2) * 4;
}

// The rosters follow the whole header table, 124 bytes each: team 2 starts at the header base +
// 4,872 + 248.
int64_t RosterBase(CStream* team, int t) { return HeaderBase(team) + kRosterAfterHeaders + (int64_t)kRosterSize * t; }

bool Networked() { return MatchHost()->HasMultiPlayerManager(); }

bool HistoryChallenge() { return MatchHost()->m_flags.historyChallenge != 0; }

bool ValidTeam(int t) { return t >= 0 && t <= kLastTeam; }

struct OpenedFiles {
    std::unique_ptr<CStream> team, rank, player, name;
};

// A copy of the caller's struct, but not of the streams its pointers lead to, so those must stay
// alive for as long as they are installed.
CMultiplayerDataFiles g_installed;
bool g_haveInstalled = false;

}  // namespace

// Picks a source for each of the four files separately: an installed stream wins, and a null one
// falls back to the shipped file. The returned struct is shared and refilled on each call, so a
// later Install shows up at the next Get.
CMultiplayerDataFiles& CMultiplayerDataFiles::Get()
{
    static OpenedFiles opened;
    static CMultiplayerDataFiles files;
    auto pick = [](CStream* installed, std::unique_ptr<CStream>& own, const char* name) -> CStream* {
        if (installed)
            return installed;
        // Opened on first need and kept in the static, so later calls share one stream and its
        // read position. ReadAt sets the position before each read for that reason.
        if (!own)
            own = std::make_unique<CMemoryStream>(name);
        return own.get();
    };
    const CMultiplayerDataFiles none;
    const CMultiplayerDataFiles& in = g_haveInstalled ? g_installed : none;
    files.team = pick(in.team, opened.team, "db_team_MEA.bin");
    files.rank = pick(in.rank, opened.rank, "TeamRank.bin");
    files.player = pick(in.player, opened.player, "db_player_MEA.bin");
    files.name = pick(in.name, opened.name, "db_name_MEA.bin");
    return files;
}

// Null removes the installed set, after which Get falls back to the shipped files for all four.
void CMultiplayerDataFiles::Install(const CMultiplayerDataFiles* files)
{
    g_haveInstalled = files != nullptr;
    g_installed = files ? *files : CMultiplayerDataFiles();
}

void CTeam::LoadTeamInfo(int team, _TeamDataBase* out)
{
    if (!out)
        return;
    if (!Networked()) {
        if (CDataBase::GetCurrentDataBase()) {
            CDataBase::LoadTeamInfo(team, out);
            return;
        }
        // Without the game's store (tools and tests set up none) the team
        // is empty.
        std::memset(out, 0, sizeof *out);
        return;
    }
    // A team the shipped files do not hold leaves the record as it was.
    if (!ValidTeam(team))
        return;
    std::memset(out, 0, sizeof *out);
    CMultiplayerDataFiles& f = CMultiplayerDataFiles::Get();
    uint8_t h[kHeaderSize];
    ReadAt(f.team, HeaderBase(f.team) + (int64_t)kHeaderSize * team, h, kHeaderSize);
    uint8_t* d = out->data;
    // The leading 16-bit field counts from 1, while the two ids below it hold the team number
    // counted from 0.
    DataBaseLayout::PutU16(d + 0, (unsigned)(team + 1));
    std::memcpy(d + _TeamDataBase::kTeamId, &team, 4);
    std::memcpy(d + _TeamDataBase::kTeamId2, &team, 4);
    // The first header bytes hold two 4-bit values each: 0x43 puts 4 in d[12] and 3 in d[14].
    d[12] = h[0] >> 4;
    d[14] = h[0] & 15;
    d[13] = h[1] >> 4;
    d[15] = h[1] & 15;
    // One flag bit and a 7-bit formation share this byte: 0x85 gives flag 1 and formation 5.
    d[16] = h[2] >> 7;
    d[_TeamDataBase::kFormation] = h[2] & 0x7F;
    d[_TeamDataBase::kStyleHigh] = h[3] >> 4;
    d[_TeamDataBase::kStyleLow] = h[3] & 15;
    for (int i = 4; i < kHeaderSize; ++i)
        d[18 + i - 4] = h[i];
    uint8_t rank = 0;
    // One byte per team after the first four bytes of the file, so team 10 reads byte 14.
    ReadAt(f.rank, team + 4, &rank, 1);
    d[_TeamDataBase::kRank] = rank;
    d[_TeamDataBase::kTactics] = 0;
    d[_TeamDataBase::kUserNameSet] = 0;
    d[_TeamDataBase::kUserAbbrSet] = 0;
    // The squad size never exceeds the 30 squad records.
    const int count = ReadU16BEAt(f.team, RosterBase(f.team, team)) & 0xFF;
    // Only the low byte of the roster's first word counts; a value of 32 is cut to 30.
    d[_TeamDataBase::kPlayerCount] = (uint8_t)(count > kRosterSlots ? kRosterSlots : count);
}

// A roster record is a count word, 30 player indexes from byte 2 and 30 shirt numbers from byte
// 64, so slot 5 has its index at byte 12 and its shirt at byte 74. A bad team or slot, or no
// tournament offline, gives kNobody.
int CTeam::GetTeamMemberIndex(int team, int slot)
{
    if (!Networked()) {
        CTournament* t = CTournament::GetTournament();
        return t ? t->GetTeamMemberIndex(team, slot) : kNobody;
    }
    if (!ValidTeam(team) || slot < 0 || slot >= kRosterSlots)
        return kNobody;
    CStream* s = CMultiplayerDataFiles::Get().team;
    return ReadU16BEAt(s, RosterBase(s, team) + kRosterIndexes + 2 * slot);
}

int CTeam::GetTeamMemberNumber(int team, int slot)
{
    if (!Networked()) {
        CTournament* t = CTournament::GetTournament();
        return t ? t->GetTeamMemberNumber(team, slot) : 0;
    }
    if (!ValidTeam(team) || slot < 0 || slot >= kRosterSlots)
        return 0;
    CStream* s = CMultiplayerDataFiles::Get().team;
    return ReadU16BEAt(s, RosterBase(s, team) + kRosterShirts + 2 * slot);
}

// In a networked match the 30-byte file record is unpacked into the wider in-memory layout, and
// the shirt number is looked up in the team's roster, because the player record does not carry it.
void CTeam::LoadPlayerDataBase(int player, _PlayerDataBase* out, int team)
{
    if (!out)
        return;
    if (!Networked()) {
        CDataBase::LoadPlayerDataBase(player, out, team);
        return;
    }
    CMultiplayerDataFiles& f = CMultiplayerDataFiles::Get();
    uint8_t R[kPlayerRecord];
    // An index past the end or below zero reads as zeros, which decodes to an empty name and code
    // and a birth year of 1960.
    ReadAt(f.player, (int64_t)kPlayerRecord * player, R, kPlayerRecord);
    if (player < 0)
        std::memset(R, 0, sizeof R);
    uint8_t* d = out->data;
    // Name: at most 15 bytes of the name file, always terminated.
    std::memset(d + _PlayerDataBase::kName, 0, kNameField);
    int nameOffset;
    std::memcpy(&nameOffset, R, 4);  // little-endian file, little-endian host
    // Cut to 15 so that the last of the 16 cleared bytes stays zero and ends the string.
    int nameLength = R[27];
    if (nameLength > kNameField - 1)
        nameLength = kNameField - 1;
    if (nameOffset >= 0)
        ReadAt(f.name, nameOffset, d + _PlayerDataBase::kName, nameLength);
    // Code: at most three bytes, up to the first zero.
    std::memset(d + _PlayerDataBase::kCode, 0, kCodeLength);
    // A full three-byte code has no zero written after it, so readers must stop at three by
    // themselves.
    for (int i = 0; i < kCodeLength && R[4 + i]; ++i)
        d[_PlayerDataBase::kCode + i] = R[4 + i];
    d[_PlayerDataBase::kNation] = R[7];
    // The date packs the day in bits 0-4, the month in bits 5-8 and the years since 1960 in bits
    // 9-15. Bytes 0x6A 0x32 make 0x326A: day 10, month 3, year 25 + 1960 = 1985.
    const unsigned date = R[8] | R[9] << 8;
    const int year = (R[9] >> 1) + kBirthYearBase;
    const int month = (date >> 5) & 15;
    DataBaseLayout::PutU16(d + _PlayerDataBase::kBirthYear, (unsigned)year);
    d[_PlayerDataBase::kBirthMonth] = (uint8_t)month;
    d[_PlayerDataBase::kBirthDay] = (uint8_t)(date & 31);
    // Age at the end of September 2010: born in March 1985 gives 25, born in October 1985 gives
    // 24.
    int age = (kAgeYear - year) % 256;
    if (month > kLastMonthOfAge)
        age -= 1;
    d[_PlayerDataBase::kAge] = (uint8_t)age;
    d[_PlayerDataBase::kLook1] = R[10] & 15;
    d[_PlayerDataBase::kLook2] = R[10] >> 4;
    d[_PlayerDataBase::kPositionFlags] = R[11];
    d[_PlayerDataBase::kPositionFlags + 1] = R[12];
    // The file order differs from the record order, and byte 21 packs two 4-bit abilities, so 12
    // file bytes fill 13 entries. A plain copy would mix them up.
    uint8_t* a = d + _PlayerDataBase::kAbilities;
    a[0] = R[13];
    a[1] = R[14];
    a[4] = R[15];
    a[2] = R[16];
    a[3] = R[17];
    a[5] = R[18];
    a[6] = R[19];
    a[7] = R[20];
    a[9] = R[21] >> 4;
    a[10] = R[21] & 15;
    a[8] = R[22];
    a[11] = R[23];
    a[12] = R[24];
    // Each bit becomes its own 0 or 1 byte: a value of 5 sets skills 0 and 2. The ninth skill
    // comes from the next file byte.
    for (int i = 0; i < 8; ++i)
        d[_PlayerDataBase::kSkills + i] = (R[25] >> i) & 1;
    d[_PlayerDataBase::kSkill9] = R[26] & 1;
    out->SetIds((uint16_t)team, (int16_t)player);
    // A history challenge keeps whatever shirt number the record already had.
    if (HistoryChallenge())
        return;
    const int t = team < 0 ? out->TeamID() : team;
    if (!ValidTeam(t))
        return;
    // The first roster slot holding the player decides the shirt; a player the roster does not
    // list gets the number of slot 0.
    int slot = 0;
    for (int i = 0; i < kRosterSlots; ++i)
        if (GetTeamMemberIndex(t, i) == player) {
            slot = i;
            break;
        }
    d[_PlayerDataBase::kShirtNumber] = (uint8_t)GetTeamMemberNumber(t, slot);
}

// Links a field position to a squad record. An unknown position or a record outside the squad
// changes nothing.
void CTeam::LoadOnePlayerData(int slot, int squadRecord)
{
    CPlayer* p = GetPlayer(slot);
    if (!p || squadRecord < 0 || squadRecord >= kSquadSize)
        return;
    p->SetupPlayerDataBaseAndStatistic(squadRecord);
    if (squadRecord > kSubstituteRecords && m_pShareStatus)
        m_PlayerStatistic[squadRecord].m_iEntryTime = (int32_t)m_pShareStatus->m_uMatchTime;
    p->ApplyPlayerStatistics();
}

void CTeam::ResetMatchRecords()
{
    for (int i = 0; i < kSquadSize; ++i) {
        m_CardInfo[i] = _CardInfo();
        m_bInjured[i] = 0;
        m_bSentOff[i] = 0;
        for (int k = 0; k < kScoreItems; ++k)
            m_iOneMatchScore[i][k] = 0;
    }
    m_sYellowCardCount = 0;
    m_iRedCardCount = 0;
    m_iGoals = 0;
    m_iSubstitutions = 0;
    // Slot 0 is a real player, so -1 stands for nobody booked.
    m_iCardPlayer = -1;
    m_iLastCardRed = 0;
    m_iFoulCount = 0;
    m_bControlledSentOff = 0;
}

void CTeam::LoadTeamAndPlayerStatisticInfo(int team)
{
    // A new match starts without the last match's cards, injuries and
    // send-offs.
    ResetMatchRecords();
    // 1.
    if (team < 0 || team > (Networked() ? (int)kLastTeam : (int)kLastSpecialTeam))
        team = Math::Random(kLastTeam);
    const bool challenge = HistoryChallenge();
    // 2.
    LoadTeamInfo(challenge ? GetChallengeTeamIndexInOldDB(team) : team, &m_TeamInfo);
    // The requested team stays the identity even in a history challenge, where the record itself
    // was loaded under another index.
    m_iTeamID = team;
    m_nTeamID = team;
    m_info = m_TeamInfo;
    const int squad = GetSquadSize();
    // 3.
    if (Networked()) {
        // Slots the roster leaves empty keep their records.
        for (int i = 0; i < kRosterSlots; ++i) {
            const int index = GetTeamMemberIndex(m_iTeamID, i);
            if (index == kNobody)
                continue;
            m_SquadPlayers[i].SetIds((uint16_t)m_iTeamID, 0);
            LoadPlayerDataBase(index, &m_SquadPlayers[i], m_iTeamID);
            ApplyGameDifficultyToPlayerDataBase(&m_SquadPlayers[i]);
        }
    } else {
        // Offline the whole array is cleared, so records past the squad size hold zeros and not
        // the previous team's players.
        std::memset(m_SquadPlayers, 0, sizeof m_SquadPlayers);
        for (int k = 0; k < squad; ++k) {
            // A challenge squad and the teams above 405 sit in consecutive records, so team 407
            // finds its third player at 407 * 30 + 2 = 12212. Other teams go through the roster.
            int p;
            if (challenge)
                p = DataBaseLayout::kChallengeTeamPlayers * GetChallengeTeamIndexInDB(team) + k;
            else if (team > kLastTeam)
                p = team * kRosterSlots + k;
            else
                p = GetTeamMemberIndex(team, k);
            LoadPlayerDataBase(p, &m_SquadPlayers[k], team);
            // Challenge players are numbered 1, 2, 3 and so on in squad order.
            if (challenge)
                m_SquadPlayers[k].data[_PlayerDataBase::kShirtNumber] = (uint8_t)(k + 1);
        }
    }
    // The line-up only names squad records the squad holds.
    for (_LineUpEntry& e : m_LineUp)
        if (e.squadRecord >= kSquadSize)
            e.squadRecord = 0;
    // 4.
    BackupPlayerAbility();
    UpdatePlayerStatisticBySubstitutions();
    // The players take the places of the formation the match is set up with
    // (the team's own one without a match device).
    m_nFormation = m_TeamInfo.Formation() < kFormationCount ? m_TeamInfo.Formation() : 0;
    const CDevice* device = GetDevice();
    // The team's own formation is passed only without a device. Otherwise the match set-up decides
    // by side, and a team index other than 1 reads entry 0.
    LoadFormationInfo(device ? device->GetMatchInfo()->m_nFormation[m_iTeamIndex == 1 ? 1 : 0] : m_nFormation);
    for (CPlayer& p : m_Players) {
        p.m_formationOffset[0] = 0;
        p.m_formationOffset[1] = 0;
    }
}
