// The tournament store's save file: its parts and their checksums, the
// database image, the competitions' ruler slots, the settings, the saved
// match, and the upgrade of an older save file and roster archive.
#include "src/game/modes/Tournament.h"
#include "src/game/modes/TournamentFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "src/game/ShellGlobals.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "engine/m3d/MathRandom.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/game/modes/rulers/RulerFactory.h"
#include "src/game/modes/store/SaveFileIO.h"
#include "src/system/Paths.h"
#include "src/system/ResFile.h"
#include "src/system/SafeFile.h"
#include "src/system/Stream.h"

using namespace DataBaseLayout;
using namespace TournamentFiles;

namespace {

// A memory stream over a caller's buffer that what is written into it never
// overlaps: its writes copy rather than move. The bytes are the same; under
// the address checker a move is a byte-at-a-time loop, and the head of a
// fresh save file is about 830 KB of writes.
class CCopyingStream : public CMemoryStream {
public:
    // The pointer and the length are kept here a second time for Write below. The buffer stays the
    // caller's: nothing here frees it, and it must outlive the stream.
    CCopyingStream(uint8_t* buffer, int length) : CMemoryStream(buffer, length), m_buffer(buffer), m_length(length) {}

    // Clips the write to the room left behind the current position and returns what was really
    // copied, so a full buffer gives 0 and a write across the end gives a short count. The source
    // must not lie inside the target buffer, since memcpy has no defined result for overlapping
    // bytes.
    int Write(const void* src, int n) override
    {
        if (!src || n <= 0)
            return 0;
        const int at = GetPosition();
        const int count = std::min(n, m_length - at);
        if (count <= 0)
            return 0;
        std::memcpy(m_buffer + at, src, (size_t)count);
        SetPosition(at + count);
        return count;
    }

private:
    uint8_t* m_buffer;
    int m_length;
};

using SaveFileIO::Range;

// Ruler slot of each competition type and its capacity (the distance to the
// next slot in file order; the slot of type 9 lies before that of type 8).
const int kRulerSlotOffset[CL_TYPE_COUNT] = {16581598, 16595573, 16610068, 16617223, 16620894,
                                             16624565, 16628236, 16641402, 16667134, 16654268,
                                             16680000, 16692866, 16705732, 16718598, 16731464,
                                             16744330, 16757196, 16768911, 16773858, 16817373};
// Worked example: type 0 starts at 16581598 and holds 13975 bytes, which ends at 16595573, the
// start of type 1. Type 7 ends at 16641402 + 12866 = 16654268, the slot of type 9, and type 9 ends
// at 16667134, the slot of type 8. A changed capacity must keep these sums, or one record would
// run into the next.
const int kRulerSlotCapacity[CL_TYPE_COUNT] = {13975, 14495, 7155,  3671,  3671,  3671,  13166,
                                               12866, 12866, 12866, 12866, 12866, 12866, 12866,
                                               12866, 12866, 11715, 4947,  43515, 78250};

// Sizes inside a database image.
const int kFreeAgentBlockSize = kMaxPlayers * 2;                // 19,998
// The match snapshot and its brief, without the continue byte in front of them, which InitSave
// writes by itself.
const int kSnapshotAreaSize = CTournament::kMatchSize + CTournament::kMatchBriefSize;

// An empty string stands for a path that could not be built. ReadFileAt, WritePatch and
// CreateFresh test the save file's path for it and turn it into an ordinary failure.
std::string SaveAreaPath(const char* name)
{
    char path[1024];
    if (!CRawFile::BuildPath(path, sizeof path, g_saveDataPath, name))
        return std::string();
    return path;
}

// Copies the bytes into the range, so a header built in a caller's local array may go away before
// the patch is written.
Range MakeRange(long offset, const void* bytes, size_t n)
{
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    return Range{offset, std::vector<uint8_t>(p, p + n)};
}

// A filler player record: zero with -1 as its id.
void FillerRecord(uint8_t* r)
{
    // The clearing has to come first, as it would wipe the id. Both id bytes are 0xFF, which makes
    // -1 as a signed 16-bit number in either byte order.
    std::memset(r, 0, CPlayerInfo::kSize);
    r[CPlayerInfo::kId] = 0xFF;
    r[CPlayerInfo::kId + 1] = 0xFF;
}

// Whether n more bytes lie ahead of the stream's position. The readers below ask this before they
// trust a count or a list length taken from the file; the 64-bit sum keeps large requests from
// wrapping.
bool HasBytes(CStream& s, long long n) { return n >= 0 && (long long)s.GetLength() - s.GetPosition() >= n; }

}  // namespace

// The five names of the save area: the save itself, the temporary file that CreateFresh and
// UpgradeDB fill and commit over it, the journal WritePatch works through, and the checksum table
// with its own temporary file.
std::string CTournament::SaveFilePath() { return SaveAreaPath(kSaveFileName); }
std::string CTournament::TempFilePath() { return SaveAreaPath("kxbsavtmp"); }
std::string CTournament::JournalFilePath() { return SaveAreaPath("kxbsavjnl"); }
std::string CTournament::SumFilePath() { return SaveAreaPath("kxbsavsum"); }
std::string CTournament::SumTempFilePath() { return SaveAreaPath("kxbsavstp"); }

// Turns a part number into its byte range in the save file. A number outside the known parts gives
// length 0, which ReadPart reports as a failure. The continue byte and the saved match belong to
// no part, so writing them changes no checksum.
void CTournament::GetPart(int part, long& offset, long& length)
{
    offset = length = 0;
    if (part == kPartHeader) {
        length = kHeaderSize;
    } else if (part == kPartChallenge) {
        offset = kChallengeImageOffset;
        length = kChallengeImageSize;
    } else if (part == kPartBase) {
        offset = kBaseImageOffset;
        length = kImageSize;
    } else if (part >= kPartCopy && part < kPartCopy + CL_TYPE_COUNT) {
        // The copies follow one another in type order without gaps, so the copy of type 3 starts
        // three image sizes after kCopyOffset.
        offset = (long)kCopyOffset + (long)(part - kPartCopy) * kImageSize;
        length = kImageSize;
    } else if (part >= kPartSlot && part < kPartSlot + CL_TYPE_COUNT) {
        offset = GetRulerSlotOffset(part - kPartSlot);
        length = GetRulerSlotCapacity(part - kPartSlot);
    }
}

bool CTournament::CommonFileOpen(CFileStream& stream, const char* name, int mode)
{
    return stream.OpenMacOtherPath(name, mode) != 0;
}

bool CTournament::IsFileExist(const char* name)
{
    // Existence is tested by opening for reading, so a file that is there but cannot be opened
    // counts as absent.
    CFileStream stream;
    const bool open = stream.OpenMacOtherPath(name, kOpenRead) != 0;
    stream.Close();
    return open;
}

// An unknown type gives offset 0, which is the header's place in the file. The code that writes or
// reads a slot therefore relies on the capacity, also 0 for such a type, to refuse it first.
int CTournament::GetRulerSlotOffset(int type)
{
    return (type >= 0 && type < CL_TYPE_COUNT) ? kRulerSlotOffset[type] : 0;
}

int CTournament::GetRulerSlotCapacity(int type)
{
    return (type >= 0 && type < CL_TYPE_COUNT) ? kRulerSlotCapacity[type] : 0;
}

// Follows m_nCurType, so the current type must be set before a slot is read or written through
// this.
int CTournament::GetMatcherBegin() const { return GetRulerSlotOffset(m_nCurType); }

// Serialises the store's settings, trophies, achievements and saved flags into kHeaderSize bytes.
// Byte order is mixed: the version, the length and the two counts are big-endian, the unlock word
// is little-endian, and the settings are the raw bytes of their struct, so a change to that struct
// changes the file format.
void CTournament::BuildHeader(uint8_t* out) const
{
    // Any gap between the fields comes out as zero rather than as leftover stack bytes, so equal
    // state gives equal bytes and an equal checksum.
    std::memset(out, 0, kHeaderSize);
    PutBE32(out + 0, kSaveVersion);
    PutBE32(out + 4, kSaveFileLength);
    PutLE32(out + kUnlockOffset, (uint32_t)m_nNewTeamUnlock);
    std::memcpy(out + kSettingOffset, &m_setting, sizeof m_setting);
    std::memcpy(out + kAchievementOffset, m_achievement, kAchievementSize);
    PutBE32(out + kTrophyOffset, kTrophyCount);
    // A trophy takes 5 bytes after the 4-byte count: trophy 3 lies at kTrophyOffset + 4 + 15.
    // ReadHeader uses the same sum, so the two must be changed together.
    for (int i = 0; i < kTrophyCount; ++i)
        std::memcpy(out + kTrophyOffset + 4 + 5 * i, &m_trophies[i], 5);
    PutBE32(out + kSavedFlagOffset, CL_TYPE_COUNT);
    for (int i = 0; i < CL_TYPE_COUNT; ++i)
        out[kSavedFlagOffset + 4 + i] = m_savedFlags[i].saved;
}

// Returns nullptr for a header that can be used, else the reason as a text that SaveStartUpCheck
// hands on when it sets the file aside. The older version passes too, provided the file has that
// version's length, so a caller that needs the current layout has to compare the version itself,
// as Load does.
const char* CTournament::CheckHeader(const uint8_t* h, long fileLength) const
{
    if (fileLength < kHeaderSize)
        return "truncated";
    const uint32_t version = GetBE32(h);
    if (version == 0)
        return "zeroed";
    if (version != (uint32_t)kSaveVersion && version != (uint32_t)kOlderSaveVersion)
        return "unknown version";
    // The length must match its version exactly. A longer file is refused as well as a shorter
    // one, because all offsets in it are fixed.
    const long want = version == (uint32_t)kSaveVersion ? (long)kSaveFileLength : (long)kOlderFileLength;
    if (fileLength < want)
        return "truncated";
    if (fileLength > want)
        return "oversized";
    if (GetBE32(h + kTrophyOffset) != (uint32_t)kTrophyCount || GetBE32(h + kSavedFlagOffset) != (uint32_t)CL_TYPE_COUNT)
        return "garbled header";
    return nullptr;
}

// Takes the fields over without testing them, so the caller has to check the header first: Load
// does so through CheckHeader, UpgradeDB with its own comparisons.
void CTournament::ReadHeader(const uint8_t* h)
{
    uint32_t unlock = 0;
    // Little-endian, the counterpart of PutLE32 in BuildHeader: the bytes 01 02 00 00 give 0x0201,
    // which is 513.
    for (int i = 0; i < 4; ++i)
        unlock |= (uint32_t)h[kUnlockOffset + i] << (8 * i);
    m_nNewTeamUnlock = (int)unlock;
    // The database version is not part of the header; it comes from a file of its own and is tied
    // to the installed archive.
    m_nDBVer = LoadInstalledDBVer();
    std::memcpy(&m_setting, h + kSettingOffset, sizeof m_setting);
    // The name comes from the file as raw bytes and may lack its terminator, so the last byte is
    // forced to zero before anything reads it as a string.
    m_setting.userName[sizeof(m_setting.userName) - 1] = 0;
    std::memcpy(m_achievement, h + kAchievementOffset, kAchievementSize);
    for (int i = 0; i < kTrophyCount; ++i)
        std::memcpy(&m_trophies[i], h + kTrophyOffset + 4 + 5 * i, 5);
    for (int i = 0; i < CL_TYPE_COUNT; ++i)
        m_savedFlags[i].saved = h[kSavedFlagOffset + 4 + i];
}

// Images.

bool CTournament::SaveDataBase(CStream& s)
{
    // The total of what the writes report is compared with kImageSize at the end, so one short
    // write anywhere makes the result false. The image has the same size however many teams and
    // players the tables hold: what is missing is padded and what is too much is left out.
    long long written = s.WriteIntBE(kTeamCount);
    // The team records as they lie in the table (a record is its 44 bytes),
    // blank ones for teams the table lacks.
    static_assert(sizeof(STeamExDatabase) == STeamExDatabase::kSize, "the team table is its records' bytes");
    const int teams = std::min((int)m_teams.size(), (int)kTeamCount);
    if (teams > 0)
        written += s.Write(m_teams.data(), teams * STeamExDatabase::kSize);
    STeamExDatabase blank;
    std::memset(&blank, 0, sizeof blank);
    for (int t = teams; t < kTeamCount; ++t)
        written += s.Write(blank.data, STeamExDatabase::kSize);
    // The player block (710 KB): the records as they lie in the table (a
    // record is its 71 bytes), then filler records up to kMaxPlayers, a
    // run of them at a time.
    static_assert(sizeof(CPlayerInfo) == CPlayerInfo::kSize, "the player table is its records' bytes");
    // Player records beyond kMaxPlayers are not written, since the block has a fixed length and
    // the lists behind it are found by position.
    const int players = std::min((int)m_players.size(), (int)kMaxPlayers);
    if (players > 0)
        written += s.Write(m_players.data(), players * CPlayerInfo::kSize);
    enum { kFillerRun = 64 };
    uint8_t filler[kFillerRun * CPlayerInfo::kSize];
    for (int k = 0; k < kFillerRun; ++k)
        FillerRecord(filler + k * CPlayerInfo::kSize);
    // With 9,000 players in the table and kMaxPlayers at 9,999, 999 fillers are due: 15 runs of 64
    // make 960, and the min cuts the last run to 39.
    for (int i = players; i < kMaxPlayers; i += kFillerRun)
        written += s.Write(filler, std::min((int)kFillerRun, kMaxPlayers - i) * CPlayerInfo::kSize);
    // The id lists (a count word, then little-endian ids) and the shirt lists
    // (a count word, then bytes), each put together and written in one piece.
    enum {
        // With 30 slots a team takes 4 + 60 = 64 bytes in the id lists and 4 + 30 = 34 in the
        // shirt lists.
        kIdLists = 4 + kTeamCount * (4 + 2 * kRosterSlots),
        kShirtLists = 4 + kTeamCount * (4 + kRosterSlots),
    };
    // One buffer serves both lists, so it gets the size of the larger. It is not cleared, because
    // the loops below fill each byte that is written out.
    std::unique_ptr<uint8_t[]> lists(new uint8_t[kIdLists > kShirtLists ? kIdLists : kShirtLists]);
    uint8_t* o = lists.get();
    PutBE32(o, kTeamCount);
    o += 4;
    for (int t = 0; t < kTeamCount; ++t) {
        PutBE32(o, kRosterSlots);
        o += 4;
        // A team without a list, or with one shorter than the slots, is padded with NOBODYID, so
        // the count word can be kRosterSlots for all teams.
        const std::vector<unsigned short>* ids = t < (int)m_teamPlayerIds.size() ? &m_teamPlayerIds[t] : nullptr;
        for (int i = 0; i < kRosterSlots; ++i, o += 2) {
            const unsigned id = ids && i < (int)ids->size() ? (*ids)[i] : (unsigned)NOBODYID;
            // Low byte first: id 300 is 0x012C and is stored as 2C 01. ReadDataBase reads it back
            // with ReadUShortLE.
            o[0] = (uint8_t)(id & 0xFF);
            o[1] = (uint8_t)(id >> 8);
        }
    }
    written += s.Write(lists.get(), kIdLists);
    o = lists.get();
    PutBE32(o, kTeamCount);
    o += 4;
    for (int t = 0; t < kTeamCount; ++t) {
        PutBE32(o, kRosterSlots);
        o += 4;
        // The shirt lists are padded the same way, with kEmptyShirt for a slot that has no number.
        const std::vector<unsigned char>* shirts = t < (int)m_teamShirts.size() ? &m_teamShirts[t] : nullptr;
        for (int i = 0; i < kRosterSlots; ++i)
            *o++ = shirts && i < (int)shirts->size() ? (*shirts)[i] : (uint8_t)kEmptyShirt;
    }
    written += s.Write(lists.get(), kShirtLists);
    // The block has a fixed length of two bytes for each possible player. Entries behind the end
    // of the free agents list keep the 0xFF fill.
    std::vector<uint8_t> agents(kFreeAgentBlockSize, 0xFF);
    for (int i = 0; i < kMaxPlayers && i < (int)m_freeAgents.size(); ++i)
        PutU16(agents.data() + 2 * i, m_freeAgents[i]);
    written += s.Write(agents.data(), (int)agents.size());
    return written == kImageSize;
}

// Parses an image with the given number of player records into local tables and swaps them into
// the store at the very end, so a refused image leaves the teams, players and lists as they were.
// The older flag stands for the earlier image: all its records are kept and the hero's id is
// translated.
bool CTournament::ReadDataBase(CStream& s, int playerRecords, bool older)
{
    // Covers the count word and the two fixed blocks, so the record reads below cannot run short.
    // The count is read after this test has passed.
    const long long need = 4 + (long long)kTeamCount * STeamExDatabase::kSize + (long long)playerRecords * CPlayerInfo::kSize;
    if (!HasBytes(s, need) || s.ReadUIntBE() != (uint32_t)kTeamCount)
        return false;
    std::vector<STeamExDatabase> teams(kTeamCount);
    for (STeamExDatabase& t : teams)
        s.Read(t.data, STeamExDatabase::kSize);
    // An image of the current layout is filled up with filler records, so the number to keep comes
    // from g_db_player_number, held between 0 and playerRecords. SaveStartUpCheck sets that number
    // from the player file and has to do so before the first load. With 5,200 players, 5,200 of
    // the 9,999 records are kept.
    const int keep = older ? playerRecords : std::min(std::max(g_db_player_number, 0), playerRecords);
    std::vector<CPlayerInfo> players((size_t)keep);
    // The records that are not kept are read all the same, because the roster lists start behind
    // the last of them.
    for (int i = 0; i < playerRecords; ++i) {
        uint8_t record[CPlayerInfo::kSize];
        s.Read(record, CPlayerInfo::kSize);
        if (i < keep)
            std::memcpy(players[i].data, record, CPlayerInfo::kSize);
    }
    // Lists of at most 30 entries; the hero's id of the older image is
    // renumbered; any other id must name a kept player.
    const unsigned olderHero = kOlderPlayerRecords;
    // The lists are checked here, whole, and only then copied over the
    // store's own lists (which are overwritten in place).
    std::vector<unsigned short> ids((size_t)kTeamCount * kRosterSlots, NOBODYID);
    if (!HasBytes(s, 4) || s.ReadUIntBE() != (uint32_t)kTeamCount)
        return false;
    for (int t = 0; t < kTeamCount; ++t) {
        if (!HasBytes(s, 4))
            return false;
        const uint32_t n = s.ReadUIntBE();
        // The count is bounded before it is used: more than kRosterSlots entries would run into
        // the row of the next team, or past the table for the last one.
        if (n > (uint32_t)kRosterSlots || !HasBytes(s, 2LL * n))
            return false;
        for (uint32_t i = 0; i < n; ++i) {
            // In the older image the hero's id is the number just past the last record. It has to
            // be renumbered before the range test below, which would refuse it, as keep equals
            // kOlderPlayerRecords there.
            unsigned id = s.ReadUShortLE();
            if (older && id == olderHero)
                id = kHeroPlayerId;
            if (id != NOBODYID && id != (unsigned)kHeroPlayerId && id >= (unsigned)keep)
                return false;
            // The table is flat, with kRosterSlots entries for a team: entry 5 of team 2 goes to 2
            // * 30 + 5 = 65. Entries beyond the count keep NOBODYID.
            ids[(size_t)t * kRosterSlots + i] = (unsigned short)id;
        }
    }
    // Filled with kEmptyShirt first, so a list shorter than the slots leaves its remaining shirts
    // empty.
    std::vector<unsigned char> shirts((size_t)kTeamCount * kRosterSlots, kEmptyShirt);
    if (!HasBytes(s, 4) || s.ReadUIntBE() != (uint32_t)kTeamCount)
        return false;
    for (int t = 0; t < kTeamCount; ++t) {
        if (!HasBytes(s, 4))
            return false;
        const uint32_t n = s.ReadUIntBE();
        if (n > (uint32_t)kRosterSlots || !HasBytes(s, n))
            return false;
        // One byte a shirt, so a team's list is read in one piece into its row; the test above has
        // made sure that n fits the row and the stream.
        s.Read(shirts.data() + (size_t)t * kRosterSlots, (int)n);
    }
    if (!HasBytes(s, 2LL * playerRecords))
        return false;
    std::vector<unsigned short> agents;
    const int agentKeep = older ? playerRecords : keep;
    for (int i = 0; i < playerRecords; ++i) {
        const unsigned short id = s.ReadUShortLE();
        // The NOBODYID entries are padding and are dropped, so the list in memory is compact while
        // the block in the file has a fixed length.
        if (i < agentKeep && id != NOBODYID)
            agents.push_back(id);
    }
    // From here on nothing can be refused any more, and the store changes over to the new tables.
    m_teams.swap(teams);
    m_players.swap(players);
    // The lists need their full length before the copies below, which write kRosterSlots entries
    // straight into the data of each.
    SizeRosterLists(m_teamPlayerIds, m_teamShirts);
    for (int t = 0; t < kTeamCount; ++t) {
        std::copy_n(ids.data() + (size_t)t * kRosterSlots, (size_t)kRosterSlots, m_teamPlayerIds[t].data());
        std::copy_n(shirts.data() + (size_t)t * kRosterSlots, (size_t)kRosterSlots, m_teamShirts[t].data());
    }
    m_freeAgents.swap(agents);
    return true;
}

bool CTournament::LoadDataBase(CStream& s) { return ReadDataBase(s, kMaxPlayers, false); }

bool CTournament::LoadDataBase100(CStream& s) { return ReadDataBase(s, kOlderPlayerRecords, true); }

// Laid out like the base image but without roster lists or free agents: the count, the teams, the
// players, then one result byte for each challenge. Missing records are padded, so the size is
// fixed, and a short write shows in the comparison at the end.
bool CTournament::SaveChallengeDataBase(CStream& s)
{
    long long written = s.WriteIntBE(kChallengeTeamCount);
    STeamExDatabase blank;
    std::memset(&blank, 0, sizeof blank);
    for (int t = 0; t < kChallengeTeamCount; ++t)
        written += s.Write(t < (int)m_challengeTeams.size() ? m_challengeTeams[t].data : blank.data,
                           STeamExDatabase::kSize);
    for (int k = 0; k < kChallengePlayerCount; ++k) {
        uint8_t r[CPlayerInfo::kSize];
        if (k < (int)m_challengePlayers.size())
            std::memcpy(r, m_challengePlayers[k].data, sizeof r);
        else
            FillerRecord(r);
        written += s.Write(r, (int)sizeof r);
    }
    written += s.Write(m_challengeResults, kChallengeCount);
    return written == kChallengeImageSize;
}

bool CTournament::LoadChallengeDataBase(CStream& s)
{
    // The whole size is tested at once, so none of the reads below can run short and the team
    // count is the last thing that can refuse the image. The results can therefore be read
    // straight into the store.
    if (!HasBytes(s, kChallengeImageSize) || s.ReadUIntBE() != (uint32_t)kChallengeTeamCount)
        return false;
    std::vector<STeamExDatabase> teams(kChallengeTeamCount);
    for (STeamExDatabase& t : teams)
        s.Read(t.data, STeamExDatabase::kSize);
    std::vector<CPlayerInfo> players(kChallengePlayerCount);
    for (CPlayerInfo& p : players)
        s.Read(p.data, CPlayerInfo::kSize);
    s.Read(m_challengeResults, kChallengeCount);
    m_challengeTeams.swap(teams);
    m_challengePlayers.swap(players);
    return true;
}

// Renders the tables now in memory, whichever database was loaded into them last, so the caller
// has to know whether that is the base database or a competition's copy.
std::vector<uint8_t> CTournament::DataBaseImage()
{
    std::vector<uint8_t> image(kImageSize);
    CMemoryStream s(image.data(), (int)image.size());
    SaveDataBase(s);
    return image;
}

std::vector<uint8_t> CTournament::ChallengeImage()
{
    std::vector<uint8_t> image(kChallengeImageSize);
    CMemoryStream s(image.data(), (int)image.size());
    SaveChallengeDataBase(s);
    return image;
}

// File access.

bool CTournament::ReadFileAt(long offset, void* buf, size_t n) const
{
    // Disabled saving stops reading as well. Whatever goes through here, such as the parts, the
    // saved match and the challenge results, then fails as if there were no file.
    if (m_bSaveDisabled)
        return false;
    const std::string path = SaveFilePath();
    return !path.empty() && SaveFileIO::ReadAt(path, offset, buf, n);
}

// Replaces the live team and player tables by the image at this offset. When the read or the check
// fails, the tables stay as they were.
bool CTournament::LoadImageAt(long offset)
{
    std::vector<uint8_t> image(kImageSize);
    if (!ReadFileAt(offset, image.data(), image.size()))
        return false;
    CMemoryStream s(image.data(), (int)image.size());
    return LoadDataBase(s);
}

// Resizes bytes to the part's length even when the read then fails, so the content counts for
// something only after true.
bool CTournament::ReadPart(int part, std::vector<uint8_t>& bytes) const
{
    long offset, length;
    GetPart(part, offset, length);
    bytes.resize((size_t)length);
    return length > 0 && ReadFileAt(offset, bytes.data(), bytes.size());
}

// False means a proven mismatch. True also covers the cases where nothing can be said: an unknown
// part, a checksum table that cannot be read, or an entry whose current sum is 0.
bool CTournament::PartSound(int part, const std::vector<uint8_t>& bytes) const
{
    std::vector<SaveFileIO::SumEntry> sums;
    if (part < 0 || part >= kPartCount || !SaveFileIO::ReadSums(SumFilePath(), kPartCount, sums))
        return true;  // a file written before the checksums
    const SaveFileIO::SumEntry& e = sums[(size_t)part];
    if (e.current == 0)
        return true;
    const uint64_t h = SaveFileIO::PartHash(bytes.data(), bytes.size());
    // Both sums count as good because WritePatch records the new one as pending before it touches
    // the file. A write that was cut short leaves either the old or the new bytes.
    return h == e.current || h == e.pending;
}

// Takes the bytes now in the file as right, so it belongs after a file has been written whole or
// where no table exists. Called on a damaged file it would hide the damage from PartSound. One
// part that cannot be read and no table is written.
bool CTournament::RebuildSums()
{
    std::vector<SaveFileIO::SumEntry> sums(kPartCount);
    std::vector<uint8_t> bytes;
    for (int p = 0; p < kPartCount; ++p) {
        if (!ReadPart(p, bytes))
            return false;
        sums[(size_t)p].current = SaveFileIO::PartHash(bytes.data(), bytes.size());
    }
    return SaveFileIO::WriteSums(SumFilePath(), SumTempFilePath(), sums);
}

void CTournament::KeepPart(const char* what, const std::vector<uint8_t>& bytes) const
{
    const std::string base = SaveFilePath() + "." + what;
    // The same damaged bytes found again are not kept twice.
    for (int n = 0; n <= SafeFile::kMaxKept; ++n) {
        const std::string name = SafeFile::KeptName(base.c_str(), n);
        const long length = SaveFileIO::FileLength(name);
        // A negative length means that no file has this name, so the first free name takes the
        // bytes. Names already used are passed over and their files left alone.
        if (length < 0) {
            if (SafeFile::WriteWhole(name.c_str(), bytes.data(), bytes.size()))
                printf("the damaged bytes are kept as %s\n", name.c_str());
            else
                printf("the damaged bytes could not be kept as %s: %s\n", name.c_str(), std::strerror(errno));
            return;
        }
        std::vector<uint8_t> kept((size_t)length);
        // The length is compared first, so a kept file of another size is not read.
        if (length == (long)bytes.size() && SaveFileIO::ReadAt(name, 0, kept.data(), kept.size()) && kept == bytes)
            return;
    }
    printf("the damaged bytes of %s could not be kept: %d earlier copies are kept already\n", base.c_str(),
           SafeFile::kMaxKept + 1);
}

// The single way the running game changes an existing save file. The order is fixed: finish an
// earlier journal, record the new sums as pending, write the ranges through the journal, then make
// the pending sums current. All ranges of one call go in together, which is why callers put things
// that must agree into one patch.
bool CTournament::WritePatch(const std::vector<Range>& ranges)
{
    if (m_bSaveDisabled)
        return false;
    const std::string path = SaveFilePath();
    if (path.empty())
        return false;
    // A save an earlier failure left half applied is completed first, so
    // that the bytes read below are the ones this patch goes over.
    if (SaveFileIO::RecoverJournal(path, JournalFilePath(), kSaveFileLength) == SaveFileIO::kFailed) {
        printf("%s: an earlier save could not be completed (%s); this save is not written, both are tried again "
               "at the next start\n",
               path.c_str(), std::strerror(errno));
        return false;
    }
    // The checksums of the parts the patch changes get the new bytes' hash
    // as pending before the file changes, and as current once it has: a
    // kill or a failure at any moment leaves each part matching one of them.
    std::vector<SaveFileIO::SumEntry> sums;
    // Without a checksum table the patch is written all the same, and no sums are kept for it;
    // CheckStartParts builds the table at the next start.
    const bool checked = SaveFileIO::ReadSums(SumFilePath(), kPartCount, sums);
    std::vector<int> touched;
    if (checked) {
        // For each part this puts together the content it will have after the patch, since the sum
        // covers the whole part and a range may change just a piece of it.
        for (int p = 0; p < kPartCount; ++p) {
            long offset, length;
            GetPart(p, offset, length);
            std::vector<uint8_t> bytes;
            bool read = false;
            for (const Range& r : ranges) {
                const long end = r.offset + (long)r.bytes.size();
                // The end is exclusive, so a range that stops exactly where the part begins does
                // not touch it.
                if (end <= offset || r.offset >= offset + length)
                    continue;
                // The old bytes are needed when the range leaves some of the part uncovered, or
                // when a pending sum is still open and must be settled. A range that covers the
                // whole part needs an empty buffer and no more, which saves reading a large image
                // back.
                if (!read && (r.offset > offset || end < offset + length || sums[(size_t)p].pending != 0)) {
                    if (!ReadPart(p, bytes)) {
                        printf("%s cannot be read (%s); this save is not written, the file keeps the previous one\n",
                               path.c_str(), std::strerror(errno));
                        return false;
                    }
                    // A part whose last write was cut short holds its new
                    // bytes (the journal was completed) or its old ones.
                    SaveFileIO::SumEntry& e = sums[(size_t)p];
                    // The pending sum is about to be replaced. If the file already holds the bytes
                    // it stands for, it moves to current first; otherwise a stop before the write
                    // would leave bytes that match neither sum.
                    if (e.pending != 0 && SaveFileIO::PartHash(bytes.data(), bytes.size()) == e.pending)
                        e.current = e.pending;
                    read = true;
                } else if (!read) {
                    bytes.resize((size_t)length);
                    read = true;
                }
                // The overlap of range and part. For a part at 1000 with 500 bytes and a range at
                // 1200 with 100, from is 1200 and to is 1300, so the range's 100 bytes land at
                // position 200 of the part. Several ranges in one part are laid over each other in
                // their given order.
                const long from = std::max(offset, r.offset), to = std::min(offset + length, end);
                std::memcpy(bytes.data() + (from - offset), r.bytes.data() + (from - r.offset), (size_t)(to - from));
            }
            if (!read)
                continue;
            sums[(size_t)p].pending = SaveFileIO::PartHash(bytes.data(), bytes.size());
            touched.push_back(p);
        }
        // The pending sums have to be on disk before the file changes. If they cannot be written,
        // the save stops here with the file untouched.
        if (!SaveFileIO::WriteSums(SumFilePath(), SumTempFilePath(), sums)) {
            printf("%s: the checksums could not be written (%s); this save is not written, the file keeps the "
                   "previous one\n",
                   path.c_str(), std::strerror(errno));
            return false;
        }
    }
    if (!SaveFileIO::WriteRanges(path, JournalFilePath(), kSaveFileLength, ranges)) {
        // A journal that is still pending means the ranges are stored and will be applied by
        // RecoverJournal later. Without one the patch is gone. Either way the sums already written
        // keep both the old and the new hash, so both outcomes pass PartSound.
        if (SaveFileIO::JournalPending(JournalFilePath()))
            printf("%s could not be written whole (%s); the save waits in %s and is completed before the next save "
                   "or at the next start\n",
                   path.c_str(), std::strerror(errno), JournalFilePath().c_str());
        else
            printf("%s could not be written (%s); this save is not written, the file keeps the previous one\n",
                   path.c_str(), std::strerror(errno));
        return false;
    }
    if (checked) {
        // Reached after the ranges are in the file, so the old sums can be given up now.
        for (int p : touched) {
            sums[(size_t)p].current = sums[(size_t)p].pending;
            sums[(size_t)p].pending = 0;
        }
        // When this fails the parts still match their pending hash.
        SaveFileIO::WriteSums(SumFilePath(), SumTempFilePath(), sums);
    }
    return true;
}

// Writes the head of a new save file in file order: header, continue byte, saved match and brief,
// challenge image, base image. CreateFresh expects this to end exactly at kCopyOffset, so a part
// added here needs its offsets moved too.
void CTournament::InitSave(CStream& s)
{
    // The defaults and the database files are loaded into the store first, because the header and
    // both images are built from what is in memory.
    SetDefaults();
    LoadDBFromPak(false);
    uint8_t header[kHeaderSize];
    BuildHeader(header);
    s.Write(header, kHeaderSize);
    s.WriteByte(0);
    std::vector<uint8_t> zero(kSnapshotAreaSize, 0);
    s.Write(zero.data(), (int)zero.size());
    SaveChallengeDataBase(s);
    SaveDataBase(s);
}

// Writes the zero bytes behind the head, the room for the competition copies and the ruler slots,
// in blocks of 64 KB with a shorter last one. It stops at the first write that falls short.
void CTournament::InitContextSave(CStream& s)
{
    std::vector<uint8_t> zero(64 * 1024, 0);
    long long left = (long long)CL_TYPE_COUNT * kImageSize + kRulerAreaSize;
    while (left > 0) {
        const int n = (int)std::min<long long>(left, (long long)zero.size());
        if (s.Write(zero.data(), n) != n)
            return;
        left -= n;
    }
}

// Builds the new save under the temporary name and commits it over the old one as the last step,
// so a failure before that leaves the previous file in place.
bool CTournament::CreateFresh()
{
    const std::string path = SaveFilePath();
    if (path.empty())
        return false;
    // InitSave writes every byte of the head, so the buffer is not cleared
    // first; a head it did not fill is not written.
    std::unique_ptr<uint8_t[]> head(new uint8_t[kCopyOffset]);
    CCopyingStream s(head.get(), kCopyOffset);
    InitSave(s);
    // The buffer was not cleared, so a head that ended early would carry uninitialised bytes into
    // the file.
    if (s.GetPosition() != kCopyOffset)
        return false;
    // The competition copies and the ruler slots are the zero bytes of the
    // sized temporary file (InitContextSave writes the same for a stream).
    // The checksums of the file replaced go first; the new file's follow it
    // (a start that finds none takes them from the file).
    std::remove(SumFilePath().c_str());
    SaveFileIO::CTempFile tmp;
    if (!tmp.Create(TempFilePath(), kSaveFileLength) || !tmp.WriteAt(0, head.get(), kCopyOffset) || !tmp.Commit(path))
        return false;
    // Must follow the commit, since it reads the parts back from the save file itself. The result
    // is not needed here: a start without a table builds one.
    RebuildSums();
    return true;
}

// Decides at start whether the save file is loaded, converted, left alone or replaced. Where
// saving is switched off, the database files are loaded all the same, so the game has teams and
// players to run on. The order matters: the player count and the journal recovery come before any
// look at the content.
int CTournament::SaveStartUpCheck()
{
    m_bSaveDisabled = false;
    {
        CMemoryStream players(kPlayerFile);
        // Whole records only: the integer division drops an incomplete last one, a negative length
        // counts as 0 and the result is capped at kMaxPlayers. ReadDataBase uses this number to
        // tell real records from filler.
        g_db_player_number = std::min(std::max(players.GetLength(), 0) / (int)kPlayerRecordSize, (int)kMaxPlayers);
    }
    const std::string path = SaveFilePath();
    if (path.empty()) {
        printf("the save-area path is too long for %s\n", kSaveFileName);
        m_bSaveDisabled = true;
        LoadDBFromPak(false);
        return kStartFailed;
    }
    // A temporary file is never a whole save: the file itself is still the
    // old one (or absent). An interrupted patch is completed or dropped.
    std::remove(TempFilePath().c_str());
    std::remove((path + ".tmp").c_str());  // the copy earlier builds wrote through
    if (SaveFileIO::RecoverJournal(path, JournalFilePath(), kSaveFileLength) == SaveFileIO::kFailed) {
        printf("%s: an interrupted save could not be completed; nothing is saved this time\n", path.c_str());
        m_bSaveDisabled = true;
        LoadDBFromPak(false);
        return kStartFailed;
    }
    // Negative means there is no file, and the code goes straight on to CreateFresh.
    const long length = SaveFileIO::FileLength(path);
    if (length >= 0) {
        uint8_t header[kHeaderSize];
        // A file shorter than the header fills just the front of this buffer. The zeros give the
        // version and the counts below a definite value.
        std::memset(header, 0, sizeof header);
        // An empty file is not a read error: it goes on to CheckHeader, is called truncated and is
        // set aside. A file that has bytes but cannot be read might still be good, so it is left
        // in place and saving is switched off.
        if (!SaveFileIO::ReadAt(path, 0, header, (size_t)std::min(length, (long)kHeaderSize)) && length > 0) {
            printf("%s cannot be read (%s); nothing is saved this time\n", path.c_str(), std::strerror(errno));
            m_bSaveDisabled = true;
            LoadDBFromPak(false);
            return kStartFailed;
        }
        const char* reason = CheckHeader(header, length);
        const uint32_t version = GetBE32(header);
        if (!reason && version == (uint32_t)kSaveVersion) {
            // Comes before Load, because it repairs in the file the images that Load then reads.
            CheckStartParts();
            if (Load())
                return kStartLoaded;
            reason = "impossible counts in its database";
        } else if (!reason && version == (uint32_t)kOlderSaveVersion) {
            if (UpgradeDB(this, (int)version))
                return kStartLoaded;
            reason = "older version that cannot be converted";
        } else if (version > (uint32_t)kSaveVersion && (version >> 24) == ((uint32_t)kSaveVersion >> 24) &&
                   length >= kHeaderSize && GetBE32(header + kTrophyOffset) == (uint32_t)kTrophyCount) {
            // The same top byte in the version and the expected trophy count are taken as signs of
            // a real save from a later version rather than of garbage. Saving is switched off so
            // that this file is not replaced.
            printf("%s was written by a newer version (0x%08x); it is left as it is and nothing is saved\n",
                   path.c_str(), (unsigned)version);
            m_bSaveDisabled = true;
            LoadDBFromPak(false);
            return kStartLoaded;
        }
        // The refused file has to be put aside before CreateFresh takes its name. If that fails,
        // saving is switched off, because a fresh file would destroy the player's old one.
        if (!SafeFile::KeepDamaged(path.c_str(), reason)) {
            m_bSaveDisabled = true;
            LoadDBFromPak(false);
            return kStartFailed;
        }
    }
    // Reached when there was no file and when a damaged one has been kept.
    if (!CreateFresh()) {
        printf("cannot create the save file %s\n", path.c_str());
        return kStartFailed;
    }
    return kStartCreated;
}

// Brings the checksum table into line with the file and repairs the header, challenge and base
// parts before they are loaded. Damage in a competition's copy or slot is left for LoadTournament
// to find.
void CTournament::CheckStartParts()
{
    std::vector<SaveFileIO::SumEntry> sums;
    if (!SaveFileIO::ReadSums(SumFilePath(), kPartCount, sums)) {
        // A file written before the checksums (or whose checksums were
        // lost) is taken as it is and checked from now on.
        RebuildSums();
        return;
    }
    // Writes cut short: each part holds its old or its new bytes.
    bool settled = false;
    std::vector<uint8_t> bytes;
    for (int p = 0; p < kPartCount; ++p) {
        SaveFileIO::SumEntry& e = sums[(size_t)p];
        // No pending sum means the last write of this part was finished, so it need not be read
        // here.
        if (e.pending == 0 || !ReadPart(p, bytes))
            continue;
        const uint64_t h = SaveFileIO::PartHash(bytes.data(), bytes.size());
        // Whichever sum fits becomes the current one. If neither fits, the entry stays as it is
        // and PartSound reports the part further down.
        if (h == e.pending || h == e.current) {
            e.current = h;
            e.pending = 0;
            settled = true;
        }
    }
    if (settled)
        SaveFileIO::WriteSums(SumFilePath(), SumTempFilePath(), sums);
    // The header and the two images read now. A damaged one is kept and
    // made afresh: the settings from their defaults (the trophies, flags and
    // achievements stay), the images from the database files. The saved
    // competitions are left to their own checks.
    const std::string path = SaveFilePath();
    std::vector<Range> repair;
    bool rebuildDB = false;
    static const char* const kNames[] = {"settings", "challenges", "database"};
    for (int p = kPartHeader; p <= kPartBase; ++p) {
        // A part that cannot be read is passed over here and makes Load fail afterwards; just a
        // part that was read and does not match is repaired.
        if (!ReadPart(p, bytes) || PartSound(p, bytes))
            continue;
        printf("%s: the %s part fails its checksum; it is damaged and made afresh\n", path.c_str(), kNames[p]);
        // The damaged bytes are copied out before the repair overwrites them.
        KeepPart(kNames[p], bytes);
        if (p == kPartHeader) {
            // After the swap, defaults really holds the default settings and m_setting has its
            // live values back. The variable starts as the copy of the live ones because
            // SetDefaults works on the member.
            MainSetting defaults = m_setting;
            SetDefaults();
            std::swap(defaults, m_setting);
            // Replaces the settings inside the header bytes that were read, so the rest of the
            // header goes back as it was found.
            std::memcpy(bytes.data() + kSettingOffset, &defaults, sizeof defaults);
            repair.push_back(Range{0, bytes});
        } else {
            rebuildDB = true;
        }
    }
    if (rebuildDB) {
        // Fills the store from the database files, and that is the source for both images below.
        LoadDBFromPak(false);
        // The loop above did not note which image failed, so both are tested again and a sound one
        // stays untouched in the file.
        if (!ReadPart(kPartChallenge, bytes) || !PartSound(kPartChallenge, bytes))
            repair.push_back(Range{kChallengeImageOffset, ChallengeImage()});
        if (!ReadPart(kPartBase, bytes) || !PartSound(kPartBase, bytes))
            repair.push_back(Range{kBaseImageOffset, DataBaseImage()});
    }
    if (!repair.empty() && !WritePatch(repair))
        printf("%s: the damaged parts could not be made afresh\n", path.c_str());
}

// All or nothing: the header is applied last, after both images have been accepted, so a refused
// file changes neither the settings nor the tables in memory.
bool CTournament::Load()
{
    const std::string path = SaveFilePath();
    uint8_t header[kHeaderSize];
    // The exact length, a header CheckHeader has no objection to and the current version are all
    // needed; CheckHeader returns a text on refusal, which counts as true here. An older file is
    // converted through UpgradeDB instead.
    if (m_bSaveDisabled || path.empty() || SaveFileIO::FileLength(path) != kSaveFileLength ||
        !ReadFileAt(0, header, sizeof header) || CheckHeader(header, kSaveFileLength) ||
        GetBE32(header) != (uint32_t)kSaveVersion)
        return false;
    // The challenge image is read and checked before the 787 KB base image
    // is read: a refused challenge image refuses the file whatever the base
    // image holds. The buffers are filled whole by the reads (a read that
    // falls short fails), so they are not cleared first.
    std::unique_ptr<uint8_t[]> challenge(new uint8_t[kChallengeImageSize]);
    if (!ReadFileAt(kChallengeImageOffset, challenge.get(), kChallengeImageSize))
        return false;
    // The challenge database is kept until the base image has loaded too.
    std::vector<STeamExDatabase> oldTeams = m_challengeTeams;
    std::vector<CPlayerInfo> oldPlayers = m_challengePlayers;
    signed char oldResults[kChallengeCount];
    std::memcpy(oldResults, m_challengeResults, sizeof oldResults);
    CMemoryStream cs(challenge.get(), kChallengeImageSize);
    // A refusal changes nothing in the challenge tables, so nothing has to be put back on this
    // path.
    if (!LoadChallengeDataBase(cs))
        return false;
    std::unique_ptr<uint8_t[]> base(new uint8_t[kImageSize]);
    bool loaded = ReadFileAt(kBaseImageOffset, base.get(), kImageSize);
    if (loaded) {
        CMemoryStream bs(base.get(), kImageSize);
        loaded = LoadDataBase(bs);
    }
    if (!loaded) {
        // The challenge tables were already replaced, so they go back to the copies taken above
        // and match the base tables, which a failed load left alone.
        m_challengeTeams.swap(oldTeams);
        m_challengePlayers.swap(oldPlayers);
        std::memcpy(m_challengeResults, oldResults, sizeof oldResults);
        return false;
    }
    ReadHeader(header);
    return true;
}

// Writes the header and both images as one patch, so they change together. The base image is taken
// from the tables in memory, so these must hold the base database and not a competition's copy
// when this is called.
bool CTournament::Save()
{
    uint8_t header[kHeaderSize];
    BuildHeader(header);
    std::vector<Range> ranges;
    ranges.push_back(MakeRange(0, header, sizeof header));
    ranges.push_back(Range{kChallengeImageOffset, ChallengeImage()});
    ranges.push_back(Range{kBaseImageOffset, DataBaseImage()});
    return WritePatch(ranges);
}

// Writes the whole header, so achievements, trophies and saved flags go out together with the
// settings.
bool CTournament::SaveSetting()
{
    uint8_t header[kHeaderSize];
    BuildHeader(header);
    return WritePatch({MakeRange(0, header, sizeof header)});
}

// Takes back the saved flag of a type. The copy and the slot keep their bytes in the file; without
// the flag they no longer count as a saved game.
bool CTournament::ClearSaved(int type)
{
    if (type < 0 || type >= CL_TYPE_COUNT)
        return false;
    m_savedFlags[type].saved = 0;
    uint8_t header[kHeaderSize];
    BuildHeader(header);
    // The patch runs from the trophy table to the end of the header, which includes the flags. The
    // settings in front of it stay as they are on disk, so changes to them that were not saved are
    // not written by the way.
    return WritePatch({MakeRange(kTrophyOffset, header + kTrophyOffset, kHeaderSize - kTrophyOffset)});
}

// The current competition.

bool CTournament::BuildRulerRecord(std::vector<uint8_t>& out, int capacity, bool flag)
{
    // A capacity of 0 is what an unknown type gives, so this also catches a bad m_nCurType.
    if (!m_pCurRuler || capacity <= 0)
        return false;
    // One byte more than the slot holds: a record that reaches it is too big.
    std::vector<uint8_t> buffer((size_t)capacity + 1, 0);
    CMemoryStream s(buffer.data(), (int)buffer.size());
    m_pCurRuler->Save(s, flag);
    const int used = s.GetPosition();
    // For a capacity of 3,671 the buffer has 3,672 bytes. A record of 3,671 passes; a longer one
    // brings the position to 3,672 and is refused instead of being cut off unnoticed.
    if (used > capacity) {
        printf("the record of competition %d does not fit its save slot of %d bytes; it is not saved\n", m_nCurType,
               capacity);
        return false;
    }
    // Hands out the used bytes alone, so the patch leaves the rest of the slot with whatever an
    // earlier, longer record put there.
    out.assign(buffer.begin(), buffer.begin() + used);
    return true;
}

// Writes the record at its slot's offset in the caller's stream, so that stream has to have the
// layout of the whole save file. It bypasses the journal and the checksums that SaveMatchRulerSlot
// goes through.
bool CTournament::SaveMatchRuler(CStream& stream, bool flag)
{
    std::vector<uint8_t> record;
    if (!BuildRulerRecord(record, GetRulerSlotCapacity(m_nCurType), flag))
        return false;
    return stream.SetPosition(GetMatcherBegin()) && stream.Write(record.data(), (int)record.size()) == (int)record.size();
}

namespace {

// Whether the ruler took the record it was last given.
bool RulerLoaded(IMatchRuler* r)
{
    // Three ruler classes report whether their last load succeeded. A ruler of another class has
    // no such report here and counts as loaded, so a new class that can refuse a record has to be
    // added.
    if (CMatchRuler* m = dynamic_cast<CMatchRuler*>(r))
        return m->LastLoadSucceeded();
    if (CMasterLeague* m = dynamic_cast<CMasterLeague*>(r))
        return m->LastLoadSucceeded();
    if (CBecomeLegend* b = dynamic_cast<CBecomeLegend*>(r))
        return b->LastLoadSucceeded();
    return true;
}

}  // namespace

bool CTournament::LoadMatchRuler(CStream& stream, bool flag)
{
    const int capacity = GetRulerSlotCapacity(m_nCurType);
    if (!m_pCurRuler || capacity <= 0 || !stream.SetPosition(GetMatcherBegin()))
        return false;
    // The ruler reads from a copy of its slot and so cannot read past it.
    std::vector<uint8_t> slot((size_t)capacity);
    if (stream.Read(slot.data(), capacity) != capacity)
        return false;
    CMemoryStream s(slot.data(), capacity);
    m_pCurRuler->Load(s, flag, false);
    // Set after Load, so that auto-save ends up on for a type without a saved game whatever the
    // slot's bytes did to the ruler.
    if (!HasSaved(m_nCurType))
        m_pCurRuler->SetAutoSave(true);
    return RulerLoaded(m_pCurRuler.get());
}

// Writes the slot of the current type and nothing else: the database copy and the saved flag stay
// as they are, unlike in SaveTournament.
bool CTournament::SaveMatchRulerSlot(bool flag)
{
    std::vector<uint8_t> record;
    if (!BuildRulerRecord(record, GetRulerSlotCapacity(m_nCurType), flag))
        return false;
    return WritePatch({Range{(long)GetMatcherBegin(), std::move(record)}});
}

// Starts the current type afresh on the base database. The old ruler is released first, so after a
// failure there is no ruler rather than that of the previous competition.
bool CTournament::NewTournament()
{
    const int t = m_nCurType;
    m_pCurRuler.reset();
    if (t < 0 || t >= CL_TYPE_COUNT)
        return false;
    CreateTypeTournament(t);
    if (!m_pCurRuler)
        return false;
    // The tables may still hold another competition's copy; this puts the base database back into
    // them.
    LoadImageAt(kBaseImageOffset);
    m_pCurRuler->SetAutoSave(true);
    return true;
}

// Reads and checks first, and changes the store's tables last. After false there is no current
// ruler, and m_bLastLoadDamaged tells a damaged save from one that could not be read.
bool CTournament::LoadTournament()
{
    const int t = m_nCurType;
    m_bLastLoadDamaged = false;
    m_pCurRuler.reset();
    if (t < 0 || t >= CL_TYPE_COUNT || m_bSaveDisabled)
        return false;
    CreateTypeTournament(t);
    if (!m_pCurRuler)
        return false;
    // A type without a saved game plays on the base database and a fresh
    // ruler. A saved game is taken only whole: its copy and its slot must
    // pass their checksums and the ruler must take its record; else it is
    // damaged, its bytes are kept and nothing of it is loaded (the next
    // save of this type would replace it, so the screens ask first).
    const bool saved = HasSaved(t);
    std::vector<uint8_t> image, slot;
    const char* damage = nullptr;
    // The online league has no database copy, so just its slot is read. The other types need both:
    // their own copy when saved, else the base image.
    bool ok = (t == CL_ONLINE_LEAGUE || ReadPart(saved ? kPartCopy + t : kPartBase, image)) &&
              ReadPart(kPartSlot + t, slot);
    if (ok && saved) {
        if (t != CL_ONLINE_LEAGUE && !PartSound(kPartCopy + t, image))
            damage = "its database copy fails its checksum";
        else if (!PartSound(kPartSlot + t, slot))
            damage = "its record fails its checksum";
    }
    if (ok && !damage) {
        CMemoryStream s(slot.data(), (int)slot.size());
        // The ruler gets the slot even without a saved game; a refusal then is no damage and leads
        // to a new ruler, while for a saved game it is the third way to fail.
        m_pCurRuler->Load(s, false, false);
        if (!saved) {
            if (!RulerLoaded(m_pCurRuler.get()))
                CreateTypeTournament(t);  // a fresh ruler, as a new game has
            m_pCurRuler->SetAutoSave(true);
        } else if (!RulerLoaded(m_pCurRuler.get())) {
            damage = "its record is refused";
        }
    }
    if (ok && !damage && t != CL_ONLINE_LEAGUE) {
        // The database goes in after the ruler has accepted its record, so a refused record leaves
        // the tables in memory alone.
        CMemoryStream s(image.data(), (int)image.size());
        if (!LoadDataBase(s))
            damage = "its database copy holds impossible counts";
    }
    if (damage) {
        printf("the saved competition %d in %s is damaged (%s); it is not loaded\n", t, SaveFilePath().c_str(), damage);
        char what[16];
        if (t != CL_ONLINE_LEAGUE) {
            // Gives names such as copy07 and slot07 for type 7, which KeepPart appends to the save
            // file's name.
            std::snprintf(what, sizeof what, "copy%02d", t);
            KeepPart(what, image);
        }
        std::snprintf(what, sizeof what, "slot%02d", t);
        KeepPart(what, slot);
        m_bLastLoadDamaged = true;
        ok = false;
    }
    if (!ok) {
        if (!damage)
            printf("competition %d could not be loaded from %s\n", t, kSaveFileName);
        // The ruler may have taken part of a record by now, so it is dropped and not left as the
        // current one.
        m_pCurRuler.reset();
    }
    return ok;
}

bool CTournament::CollectTournamentSave(std::vector<Range>& ranges)
{
    const int t = m_nCurType;
    std::vector<uint8_t> record;
    // Comes before anything else changes: a record that does not fit returns here with the flag
    // and the ranges untouched.
    if (!BuildRulerRecord(record, GetRulerSlotCapacity(t), false))
        return false;
    // The first save of a type stores a database copy and raises its flag. Later saves write the
    // record alone, except for the two types below, which renew their database copy at each save.
    if (!HasSaved(t)) {
        if (t != CL_ONLINE_LEAGUE)
            ranges.push_back(Range{(long)kCopyOffset + (long)t * kImageSize, DataBaseImage()});
        // Must be set before BuildHeader so that the flag bytes in the patch contain it. The
        // callers put the old value back if the patch is not written.
        m_savedFlags[t].saved = 1;
        uint8_t header[kHeaderSize];
        BuildHeader(header);
        ranges.push_back(MakeRange(kSavedFlagOffset, header + kSavedFlagOffset, kHeaderSize - kSavedFlagOffset));
    } else if (t == CL_MASTER_LEAGUE || t == CL_BECOME_LEGEND) {
        ranges.push_back(Range{(long)kCopyOffset + (long)t * kImageSize, DataBaseImage()});
    }
    ranges.push_back(Range{(long)GetMatcherBegin(), std::move(record)});
    return true;
}

bool CTournament::SaveTournament()
{
    const int t = m_nCurType;
    if (t < 0 || t >= CL_TYPE_COUNT)
        return false;
    // Read after the range test, which guards the index, and before CollectTournamentSave, which
    // may raise the flag.
    const uint8_t wasSaved = m_savedFlags[t].saved;
    std::vector<Range> ranges;
    if (CollectTournamentSave(ranges) && WritePatch(ranges))
        return true;
    m_savedFlags[t].saved = wasSaved;
    return false;
}

// The same save, run when the ruler has auto-save switched on; false can therefore also mean that
// no save was wanted.
bool CTournament::AutoSaveTournament()
{
    const int t = m_nCurType;
    if (!m_pCurRuler || !m_pCurRuler->GetAutoSave() || t < 0 || t >= CL_TYPE_COUNT)
        return false;
    const uint8_t wasSaved = m_savedFlags[t].saved;
    std::vector<Range> ranges;
    if (CollectTournamentSave(ranges)) {
        // The settings go with the competition, in the same patch.
        uint8_t header[kHeaderSize];
        BuildHeader(header);
        // On a first save this range covers the flag bytes that are already in the list. Both were
        // built from the same state after the flag was raised, so laying one over the other
        // changes nothing.
        ranges.push_back(MakeRange(0, header, sizeof header));
        if (WritePatch(ranges))
            return true;
    }
    m_savedFlags[t].saved = wasSaved;
    return false;
}

// Interrupted match and challenge results.

bool CTournament::ReadMatchContinueFlag()
{
    // A flag that cannot be read counts as no interrupted match.
    uint8_t b = 0;
    return ReadFileAt(kContinueFlagOffset, &b, 1) && b != 0;
}

bool CTournament::WriteMatchContinueFlag(bool on)
{
    const uint8_t b = on ? 1 : 0;
    return WritePatch({MakeRange(kContinueFlagOffset, &b, 1)});
}

bool CTournament::LoadChallengeResults()
{
    // Read into a local array first, so a failed read leaves the results in memory as they were.
    signed char results[kChallengeCount];
    if (!ReadFileAt(kChallengeResultOffset, results, sizeof results))
        return false;
    std::memcpy(m_challengeResults, results, sizeof results);
    return true;
}

bool CTournament::SaveChallengeResults()
{
    return WritePatch({MakeRange(kChallengeResultOffset, m_challengeResults, kChallengeCount)});
}

// A buffer shorter than kMatchSize replaces the front of the area and leaves the older bytes
// behind it. The continue flag is not touched; WriteMatchContinueFlag sets it in a patch of its
// own.
bool CTournament::SaveMatch(const void* buf, int n)
{
    if (!buf || n <= 0 || n > kMatchSize)
        return false;
    return WritePatch({MakeRange(kMatchOffset, buf, (size_t)n)});
}

// Returns n or 0, with no partial result. The caller's buffer is cleared before the read, so it
// does not keep its former content when the file cannot be opened.
int CTournament::LoadMatch(void* buf, int n)
{
    if (!buf || n <= 0 || n > kMatchSize)
        return 0;
    std::memset(buf, 0, (size_t)n);
    return ReadFileAt(kMatchOffset, buf, (size_t)n) ? n : 0;
}

// Follows the rules of SaveMatch, with the brief's own offset and limit.
bool CTournament::SaveMatchBrief(const void* buf, int n)
{
    if (!buf || n <= 0 || n > kMatchBriefSize)
        return false;
    return WritePatch({MakeRange(kMatchBriefOffset, buf, (size_t)n)});
}

int CTournament::LoadMatchBrief(void* buf, int n)
{
    if (!buf || n <= 0 || n > kMatchBriefSize)
        return 0;
    std::memset(buf, 0, (size_t)n);
    return ReadFileAt(kMatchBriefOffset, buf, (size_t)n) ? n : 0;
}

// Conversion of the older file.

namespace {

// The interrupted-match snapshot of the older layout (5,104 bytes) in the
// current one (5,328 bytes); bytes without a source stay zero.
void ConvertSnapshot(const uint8_t* o, uint8_t* n)
{
    std::memset(n, 0, CTournament::kMatchSize);
    std::memcpy(n + 0, o + 0, 748);
    // From old offset 748 on everything moves up by 224 bytes, the difference between 5,328 and
    // 5,104: old 1000 lands at 1224. The new bytes 748 to 971 have no source.
    std::memcpy(n + 972, o + 748, 1676 - 748);
    std::memcpy(n + 1900, o + 1676, 3376 - 1676);
    // Flag bytes become exactly 0 or 1. The two bytes behind them, 3602 and 3603, stay zero, and
    // the next field keeps the shift of 224.
    n[3600] = o[3376] != 0;
    n[3601] = o[3377] != 0;
    std::memcpy(n + 3604, o + 3380, 4);
    std::memcpy(n + 3608, o + 3384, 5084 - 3384);
    n[5308] = o[5084] != 0;
    n[5309] = o[5085] != 0;
    std::memcpy(n + 5312, o + 5088, 16);
}

}  // namespace

// Converts an older file into a new one under the temporary name and commits it at the end, so the
// older file stays intact if a step fails. The store serves as the workshop: each image is loaded
// into it in the old layout and written out in the current one, so its tables change along the
// way.
bool CTournament::UpgradeDB(CTournament* store, int oldVersion)
{
    if (!store || oldVersion != kOlderSaveVersion || store->m_bSaveDisabled)
        return false;
    const std::string path = SaveFilePath();
    if (path.empty() || SaveFileIO::FileLength(path) != kOlderFileLength)
        return false;
    std::vector<uint8_t> header(kHeaderSize);
    // ReadHeader does not test its input, so the version and the two counts are compared here. The
    // header has the same layout in both versions.
    if (!SaveFileIO::ReadAt(path, 0, header.data(), header.size()) ||
        GetBE32(header.data()) != (uint32_t)kOlderSaveVersion ||
        GetBE32(header.data() + kTrophyOffset) != (uint32_t)kTrophyCount ||
        GetBE32(header.data() + kSavedFlagOffset) != (uint32_t)CL_TYPE_COUNT)
        return false;
    store->ReadHeader(header.data());

    SaveFileIO::CTempFile tmp;
    if (!tmp.Create(TempFilePath(), kSaveFileLength))
        return false;
    uint8_t newHeader[kHeaderSize];
    store->BuildHeader(newHeader);
    if (!tmp.WriteAt(0, newHeader, sizeof newHeader))
        return false;

    // Continue byte, snapshot and brief.
    std::vector<uint8_t> old(1 + kOlderSnapshotSize + kMatchBriefSize);
    if (!SaveFileIO::ReadAt(path, kContinueFlagOffset, old.data(), old.size()))
        return false;
    std::vector<uint8_t> area(1 + kMatchSize + kMatchBriefSize, 0);
    // The continue byte is brought to 0 or 1. The brief has kept its size and moves behind the
    // longer snapshot.
    area[0] = old[0] != 0;
    ConvertSnapshot(old.data() + 1, area.data() + 1);
    std::memcpy(area.data() + 1 + kMatchSize, old.data() + 1 + kOlderSnapshotSize, kMatchBriefSize);
    if (!tmp.WriteAt(kContinueFlagOffset, area.data(), area.size()))
        return false;

    // Challenge image (same format).
    std::vector<uint8_t> image(kChallengeImageSize);
    if (!SaveFileIO::ReadAt(path, kOlderChallengeOffset, image.data(), image.size()))
        return false;
    {
        CMemoryStream s(image.data(), (int)image.size());
        if (!store->LoadChallengeDataBase(s))
            return false;
    }
    // The challenge image is written from the store and not copied over, so the new file gets what
    // the loader accepted.
    image = store->ChallengeImage();
    if (!tmp.WriteAt(kChallengeImageOffset, image.data(), image.size()))
        return false;

    // Base image: checked, then rebuilt from the database files.
    image.assign(kOlderImageSize, 0);
    if (!SaveFileIO::ReadAt(path, kOlderBaseOffset, image.data(), image.size()))
        return false;
    {
        CMemoryStream s(image.data(), (int)image.size());
        if (!store->LoadDataBase100(s))
            return false;
    }
    // Must follow the load above, as it works on a store that holds the player's older database;
    // its outcome is what becomes the new base image.
    store->LoadDBFromPak(true);
    image = store->DataBaseImage();
    if (!tmp.WriteAt(kBaseImageOffset, image.data(), image.size()))
        return false;

    // Copies of the saved competitions; the others stay zero.
    for (int t = 0; t < CL_TYPE_COUNT; ++t) {
        if (!store->HasSaved(t) || t == CL_ONLINE_LEAGUE)
            continue;
        // The size has to be set again in each round, because the variable held an image of the
        // current size after the last one.
        image.assign(kOlderImageSize, 0);
        if (!SaveFileIO::ReadAt(path, (long)kOlderCopyOffset + (long)t * kOlderImageSize, image.data(), image.size()))
            return false;
        CMemoryStream s(image.data(), (int)image.size());
        if (!store->LoadDataBase100(s))
            return false;
        // The older copy has fewer player records; SaveDataBase fills the difference with filler
        // records and so brings it to the current image size.
        image = store->DataBaseImage();
        if (!tmp.WriteAt((long)kCopyOffset + (long)t * kImageSize, image.data(), image.size()))
            return false;
    }

    // Ruler records, read in the older layout and written in the current one.
    const int keptType = store->m_nCurType;
    const uint8_t keptIn = store->m_bInTournament;
    bool ok = true;
    for (int t = 0; t < CL_TYPE_COUNT && ok; ++t) {
        if (!store->HasSaved(t))
            continue;
        store->m_pCurRuler.reset();
        store->m_nCurType = t;
        store->CreateTypeTournament(t);
        if (!store->m_pCurRuler) {
            printf("%s: competition %d has no ruler to convert its record; its slot is left empty\n", path.c_str(), t);
            continue;
        }
        const int capacity = GetRulerSlotCapacity(t);
        std::vector<uint8_t> slot((size_t)capacity);
        // The older slots have the same order and sizes but lie kOlderSlotShift bytes nearer the
        // start of the file.
        ok = SaveFileIO::ReadAt(path, (long)GetRulerSlotOffset(t) - kOlderSlotShift, slot.data(), slot.size());
        if (!ok)
            break;
        CMemoryStream s(slot.data(), capacity);
        // The last argument asks for the older record layout; the other loads pass false there.
        store->m_pCurRuler->Load(s, false, true);
        std::vector<uint8_t> record;
        // A record that does not fit its slot is left out, its slot stays zero and the conversion
        // goes on. A failed write ends it.
        if (store->BuildRulerRecord(record, capacity, false))
            ok = tmp.WriteAt(GetRulerSlotOffset(t), record.data(), record.size());
    }
    store->m_pCurRuler.reset();
    store->m_nCurType = keptType;
    store->m_bInTournament = keptIn;
    // The old sums go before the commit, so they cannot be held against the converted file if the
    // process stops in between.
    std::remove(SumFilePath().c_str());
    if (!ok || !tmp.Commit(path))
        return false;
    printf("%s was converted from version 0x%08x\n", path.c_str(), (unsigned)oldVersion);
    store->RebuildSums();
    // Memory holds the last converted copy: take the base database again.
    return store->Load();
}

// The roster update's database archive.

bool CTournament::CheckDBArchive(CResFile& archive)
{
    // The order matters: the first three files are kept for the size checks below, while the other
    // four are just read to prove that they can be.
    const char* const names[] = {kTeamFile,          kRankFile,           kPlayerFile,       kNameFile,
                                 kChallengeTeamFile, kChallengePlayerFile, kChallengeNameFile};
    std::vector<uint8_t> files[3];  // the team, rank and player files
    for (int i = 0; i < 7; ++i) {
        const char* name = names[i];
        stResEntry* entry = archive.FindRecord(name);
        // An absent entry counts as size 0. The size is tested for plausibility before a buffer of
        // that size is allocated.
        const unsigned int size = entry ? archive.GetRecordSize(entry) : 0;
        if (!entry || size == 0 || !archive.IsRecordSizePlausible(entry, size)) {
            printf("the database archive lacks %s\n", name);
            return false;
        }
        std::vector<uint8_t> bytes(size);
        if (archive.ReadRecord(entry, bytes.data(), size) != 0)
            return false;
        if (i < 3)
            files[i].swap(bytes);
    }
    std::vector<uint8_t>& team = files[0];
    const std::vector<uint8_t>& rank = files[1];
    const std::vector<uint8_t>& player = files[2];
    // The same completeness the rebuild asks for.
    CMemoryStream teams(team.data(), (int)team.size());
    teams.SetPosition(0);
    SkipTeamPreamble(teams);
    // With 30 slots, a team needs its header plus two blocks of 2 + 60 bytes, so kTeamHeaderSize +
    // 124 in all. The 64-bit product is compared with what is left behind the preamble.
    const long long teamNeed = (long long)kTeamCount * (kTeamHeaderSize + 2 + 2 * kRosterSlots + 2 + 2 * kRosterSlots);
    // The rank file needs 4 bytes and one more for each team, the player file at least one whole
    // record.
    const bool whole = (long long)teams.GetLength() - teams.GetPosition() >= teamNeed &&
                       rank.size() >= (size_t)(4 + kTeamCount) && player.size() >= (size_t)kPlayerRecordSize;
    if (!whole)
        printf("the database archive's team, rank or player file is incomplete\n");
    return whole;
}

namespace {

const char kInstalledDBVerFile[] = "kxdbver";
const char kNewDBArchiveFile[] = "res_new_db.pak";

// The FNV-1a digest (64 bits) of a whole file; false when it cannot be read.
bool DigestOfFile(const std::string& path, unsigned long long* digest)
{
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // The xor comes before the multiplication, which is what makes this the 1a variant. The
    // product wraps at 64 bits by the rules for unsigned numbers, as the digest wants. The block
    // size of the reads has no influence on the result.
    unsigned long long h = 0xcbf29ce484222325ULL;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        for (size_t i = 0; i < n; ++i)
            h = (h ^ buf[i]) * 0x100000001b3ULL;
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so a
    // digest of half a file is not reported as good.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    *digest = h;
    return ok;
}

}  // namespace

// The installed version holds while the archive is the one it was saved
// with: the same size and the same digest (a recopied archive of the same
// size is told apart).
int CTournament::LoadInstalledDBVer() const
{
    // Anything that does not fit, such as a missing file, a garbled line or an archive that has
    // changed, gives kDefaultDBVersion instead of an error.
    const std::string path = SaveAreaPath(kInstalledDBVerFile);
    const long archive = SaveFileIO::FileLength(SaveAreaPath(kNewDBArchiveFile));
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "r");
    if (!f)
        return kDefaultDBVersion;
    char line[96] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    long version = 0, size = -1;
    unsigned long long saved = 0, digest = 0;
    char extra = 0;
    // Exactly three values must be found: a fourth means that something other than white space
    // follows the digest. A missing archive has a negative length, which no accepted size can
    // equal. The digest is tested last because it has to read the whole archive.
    if (!read || std::sscanf(line, "%ld %ld %16llx %c", &version, &size, &saved, &extra) != 3 ||
        version < kDefaultDBVersion || version > INT_MAX || size < 0 || size != archive ||
        !DigestOfFile(SaveAreaPath(kNewDBArchiveFile), &digest) || digest != saved)
        return kDefaultDBVersion;
    return (int)version;
}

bool CTournament::SaveInstalledDBVer() const
{
    const std::string path = SaveAreaPath(kInstalledDBVerFile);
    const long archive = SaveFileIO::FileLength(SaveAreaPath(kNewDBArchiveFile));
    unsigned long long digest = 0;
    if (path.empty() || archive < 0 || !DigestOfFile(SaveAreaPath(kNewDBArchiveFile), &digest))
        return false;
    char line[96];
    // At most 11 + 1 + 19 + 1 + 16 + 1 = 49 characters, so the line fits its 96 bytes and n is its
    // real length.
    const int n = std::snprintf(line, sizeof line, "%d %ld %016llx\n", m_nDBVer, archive, digest);
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "w");
    if (!f)
        return false;
    const bool written = std::fwrite(line, 1, (size_t)n, f) == (size_t)n;
    // Closing is checked too, since buffered bytes may fail to reach the disk as late as here. The
    // rename follows a complete write, so the earlier version file survives a failure.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}
