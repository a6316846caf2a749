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

const char* CTournament::kSaveFileName = "kxbsav";

int g_db_player_number = 0;

const int kHumanHomeAway[kChallengeCount] = {1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 1,
                                             0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};

namespace TournamentFiles {

// Ball of each competition type when its ruler names none.
const int kDefaultBallType[CL_TYPE_COUNT] = {14, 15, 12, 14, 14, 15, 7, 6, 13, 9,
                                             10, 2, 15, 5, 15, 4, 13, 15, 6, 14};
const int kNoCompetitionBall = 13;
// The league of national teams: its size and the national teams' ids (0
// up to this count).
const size_t kNationalLeagueTeams = 20;
const uint16_t kNationalTeamCount = 74;

// Value bonuses of the skill bits of record byte 25 (bits 0-7) and byte 26.
const int kSkillBonus[8] = {200, 200, 400, 200, 400, 400, 400, 200};
const int kSkill9Bonus = 400;

// Version string of this build and its one-character fourth mark.
const char kVersionString[] = "1.1.0";
const char kVersionMark = ' ';

const char* const kTeamFile = "db_team_MEA.bin";
const char* const kRankFile = "TeamRank.bin";
const char* const kPlayerFile = "db_player_MEA.bin";
const char* const kNameFile = "db_name_MEA.bin";
const char* const kChallengeTeamFile = "db_team_challenge.bin";
const char* const kChallengePlayerFile = "db_player_challenge.bin";
const char* const kChallengeNameFile = "db_name_challenge.bin";

int s_nCtrlTeam = 0;

void PutBE32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

uint32_t GetBE32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }

void PutLE32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

// Copies a NUL-terminated text of at most max characters into dst and fills
// the rest of the max bytes with zeros.
void CopyBounded(uint8_t* dst, const char* src, int max)
{
    int n = 0;
    if (src)
        while (n < max && src[n])
            ++n;
    std::memcpy(dst, src, (size_t)n);
    std::memset(dst + n, 0, (size_t)(max - n));
}

// Reads the name at (offset, length) of a name file into a 17-byte field:
// at most 16 characters, cut at a NUL inside, always terminated. A name
// whose bytes do not lie inside the file is left empty.
void ReadName(CStream& names, int32_t offset, int length, uint8_t* out)
{
    std::memset(out, 0, kNameLength + 1);
    const int fileLength = names.GetLength();
    if (offset < 0 || length <= 0 || (long long)offset + length > fileLength)
        return;
    if (!names.SetPosition(offset))
        return;
    const int n = names.Read(out, std::min(length, (int)kNameLength));
    out[std::max(n, 0)] = 0;
    out[kNameLength] = 0;
}

// Skips the team file's preamble: a word, a count n and n words. A count
// beyond the file moves to its end.
void SkipTeamPreamble(CStream& s)
{
    s.Skip(4);
    const uint32_t n = s.ReadUIntBE();
    const long long left = (long long)s.GetLength() - s.GetPosition();
    if ((long long)n * 4 >= left)
        s.SetPosition(s.GetLength());
    else
        s.Skip((int)(n * 4));
}

// The roster lists of the last store to go, handed to the next store that
// builds its rosters: the 812 small lists of a store are then allocated once
// per program run rather than once per store. A store's lists are always
// rewritten whole before they are read, so what they held does not matter.
struct SpareRosters {
    std::mutex lock;
    std::vector<std::vector<unsigned short>> ids;
    std::vector<std::vector<unsigned char>> shirts;
};

SpareRosters& Spares()
{
    // Never destroyed: a store may go after the program's statics.
    static SpareRosters* spares = new SpareRosters;
    return *spares;
}

// Gives ids and shirts kTeamCount lists of kRosterSlots entries each (their
// values unspecified), taking the spare lists when the table is new.
void SizeRosterLists(std::vector<std::vector<unsigned short>>& ids, std::vector<std::vector<unsigned char>>& shirts)
{
    if (ids.empty() && shirts.empty()) {
        SpareRosters& spare = Spares();
        std::lock_guard<std::mutex> hold(spare.lock);
        ids.swap(spare.ids);
        shirts.swap(spare.shirts);
    }
    ids.resize(kTeamCount);
    shirts.resize(kTeamCount);
    for (std::vector<unsigned short>& list : ids)
        if (list.size() != (size_t)kRosterSlots)
            list.resize(kRosterSlots);
    for (std::vector<unsigned char>& list : shirts)
        if (list.size() != (size_t)kRosterSlots)
            list.resize(kRosterSlots);
}

// Keeps the lists of a store that goes for the next one, when none are kept
// yet.
void KeepSpareRosterLists(std::vector<std::vector<unsigned short>>& ids,
                          std::vector<std::vector<unsigned char>>& shirts)
{
    if (ids.empty() || shirts.empty())
        return;
    SpareRosters& spare = Spares();
    std::lock_guard<std::mutex> hold(spare.lock);
    if (spare.ids.empty() && spare.shirts.empty()) {
        spare.ids.swap(ids);
        spare.shirts.swap(shirts);
    }
}

}  // namespace TournamentFiles

using namespace TournamentFiles;

// Competition sides and version.

int GetGameVersion()
{
    const int p = kVersionString[0] - '0';
    const int q = kVersionString[2] - '0';
    const int r = kVersionString[4] - '0';
    return (100 * p + 10 * q + r) * 256 + (kVersionMark - 'A');
}

int CTRL_TEAM_GAMEPLAY()
{
    CTournament* t = CTournament::GetTournament();
    // In a competition the user plays the away side when the ruler says his
    // team is not at home.
    if (IMatchRuler* r = CTournament::GetCurTournament())
        return r->IsHomeTeam() ? 0 : 1;
    if (t && !t->IsInTournament()) {
        const int c = t->GetPlayingChallenge();
        if (c >= 0 && c < kChallengeCount)
            return kHumanHomeAway[c];
    }
    return s_nCtrlTeam;
}

int CPU_TEAM_GAMEPLAY() { return 1 - CTRL_TEAM_GAMEPLAY(); }

void SetCtrlTeamGameplay(int side) { s_nCtrlTeam = side == 1 ? 1 : 0; }

StrategyItem* GetCurrentStrategyItem()
{
    CTournament* t = CTournament::GetTournament();
    return (t && t->IsInTournament()) ? t->GetStrategyItem() : nullptr;
}

// The store.

CTournament* CTournament::s_pInstance = nullptr;

CTournament::CTournament()
    : m_nCurType(CL_NONE), m_bInTournament(0), m_setting(), m_nDBVer(kDefaultDBVersion), m_nNewTeamUnlock(0),
      m_savedFlags(CL_TYPE_COUNT), m_bChallengeFirstTimeUnlock(0), m_nPlayingChallenge(-1), m_bSaveDisabled(false),
      m_bLastLoadDamaged(false), m_pBecomeLegend(nullptr), m_strategy()
{
    SetDefaults();
    std::memset(m_challengeResults, 0xFF, sizeof m_challengeResults);
    s_pInstance = this;
}

CTournament::~CTournament()
{
    KeepSpareRosterLists(m_teamPlayerIds, m_teamShirts);
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CTournament* CTournament::GetTournament() { return s_pInstance; }

void CTournament::SetDefaults()
{
    std::memset(&m_setting, 0, sizeof(m_setting));
    m_setting.timeType = -1;
    m_setting.difficultType = -1;
    m_setting.language = -1;
    m_setting.optionByte3 = 2;
    m_setting.musicVolume = 2;
    m_setting.voiceVolume = 2;
    m_setting.sfxVolume = 2;
    m_setting.controlScheme = 1;
    m_setting.cameraModeMatch1 = 0;
    m_setting.cameraMode = 0;
    m_setting.orientation = 1;
    m_setting.newsFeed = 1;
    m_setting.touchTutorial = 1;
    m_setting.playerSwitch = 0;
    m_setting.accelerometer = 0;
    m_setting.floatingStick = 1;
    m_setting.optionByte16 = 16;
    m_setting.sprintButton = 1;
    m_setting.optionByte18 = 0;
    m_setting.optionByte19 = 0;
    m_setting.dayNight = 2;
    m_setting.weather = 0;
    m_trophies.assign(kTrophyCount, STrophyInfo());
    m_savedFlags.assign(CL_TYPE_COUNT, TournamentSaveInfo());
    std::memset(m_achievement, 0, sizeof(m_achievement));
    m_nNewTeamUnlock = 0;
    m_nDBVer = kDefaultDBVersion;
}

void CTournament::SetLanguage(char language)
{
    m_setting.language = (signed char)language;
    g_communityLanguageIdx = (signed char)language;
}

void CTournament::SetBMUserName(const char* name)
{
    CopyBounded(reinterpret_cast<uint8_t*>(m_setting.userName), name, (int)sizeof(m_setting.userName) - 1);
    m_setting.userName[sizeof(m_setting.userName) - 1] = 0;
}

// Competition.

IMatchRuler* CTournament::GetCurTournament()
{
    CTournament* t = GetTournament();
    return (t && t->IsInTournament()) ? t->m_pCurRuler.get() : nullptr;
}

CKXLeagueRuler* CTournament::GetKXLeague()
{
    return dynamic_cast<CKXLeagueRuler*>(GetCurTournament());
}

void CTournament::EnterTournament(int type)
{
    m_nCurType = type;
    m_bInTournament = 1;
}

void CTournament::ExitTournament()
{
    m_nCurType = CL_NONE;
    m_bInTournament = 0;
    m_pCurRuler.reset();
    // Back to the base database (the competition played on its own copy).
    if (!m_bSaveDisabled)
        LoadImageAt(kBaseImageOffset);
}

void CTournament::CreateTypeTournament(int type)
{
    // A type without a ruler (or outside 0-19) creates nothing and keeps the
    // current ruler.
    if (std::unique_ptr<IMatchRuler> ruler = RulerFactory::CreateTypeRuler(type))
        m_pCurRuler = std::move(ruler);
}

void CTournament::InitTournament(unsigned short team)
{
    IMatchRuler* ruler = m_pCurRuler.get();
    if (!ruler)
        return;
    const int type = m_nCurType;
    if (type >= CL_ENGLAND_LEAGUE && type <= CL_JAPAN_LEAGUE && type != CL_USA_LEAGUE) {
        if (CLeagueRuler* league = dynamic_cast<CLeagueRuler*>(ruler)) {
            league->InitWithTrue(team, type);
            return;
        }
    }
    if (type == CL_NATIONAL_LEAGUE) {
        // The user's team and 19 other national teams (ids 0-73) drawn one
        // by one from those left, in ascending order of id.
        std::vector<uint16_t> rest;
        for (uint16_t id = 0; id < kNationalTeamCount; ++id)
            if (id != team)
                rest.push_back(id);
        std::vector<uint16_t> teams(1, team);
        while (teams.size() < kNationalLeagueTeams && !rest.empty()) {
            const int r = Math::Random((int)rest.size() - 1);
            teams.push_back(rest[(size_t)r]);
            rest.erase(rest.begin() + r);
        }
        ruler->InitTeams(teams, team, type);
        return;
    }
    ruler->InitTeams(team, type);
}

int CTournament::GetBallType() const
{
    // The ruler's own ball, when it has chosen one (-1 leaves the choice to
    // the competition's default).
    if (m_pCurRuler) {
        const int ball = (signed char)m_pCurRuler->GetBallType();
        if (ball != -1)
            return ball;
    }
    if (m_nCurType < 0 || m_nCurType >= CL_TYPE_COUNT)
        return kNoCompetitionBall;
    return kDefaultBallType[m_nCurType];
}

// Trophies, challenges, saved-game flags.

bool CTournament::HasTrophy(int type) const
{
    return type >= 0 && type < (int)m_trophies.size() && m_trophies[type].won != 0;
}

void CTournament::SetTrophy(int type, STrophyInfo info)
{
    if (type < 0 || type >= (int)m_trophies.size())
        return;
    info.won = 1;
    m_trophies[type] = info;
}

STrophyInfo CTournament::GetTrophyInfo(int type) const
{
    if (type < 0 || type >= (int)m_trophies.size())
        return STrophyInfo();
    return m_trophies[type];
}

void CTournament::SetChallengeResult(int i, int v)
{
    if (i >= 0 && i < kChallengeCount)
        m_challengeResults[i] = (signed char)(v & 0xFF);
}

int CTournament::GetChallengeResult(int i) const
{
    return (i >= 0 && i < kChallengeCount) ? m_challengeResults[i] : -1;
}

bool CTournament::HasSaved(int type) const
{
    return type >= 0 && type < (int)m_savedFlags.size() && m_savedFlags[type].saved != 0;
}

// Database access.

STeamExDatabase* CTournament::TeamRecord(int team)
{
    return (team >= 0 && team < (int)m_teams.size()) ? &m_teams[team] : nullptr;
}

const STeamExDatabase* CTournament::TeamRecord(int team) const
{
    return (team >= 0 && team < (int)m_teams.size()) ? &m_teams[team] : nullptr;
}

STeamExDatabase* CTournament::GetTeamInfo(unsigned short team)
{
    if (STeamExDatabase* t = TeamRecord(team))
        return t;
    // Ids past the main table name the history-challenge teams.
    const int k = (int)team - kTeamCount;
    if (team >= kTeamCount && k < (int)m_challengeTeams.size())
        return &m_challengeTeams[k];
    return CDataBase::EmptyTeamRecord();
}

CBecomeLegend* CTournament::GetBecomeLegend() const
{
    if (m_pBecomeLegend)
        return m_pBecomeLegend;
    return dynamic_cast<CBecomeLegend*>(m_pCurRuler.get());
}

CPlayerInfo* CTournament::GetPlayerInfo(unsigned short id)
{
    // The hero's record lives in the career.
    if (id == CBecomeLegend::kHeroId)
        if (CBecomeLegend* career = GetBecomeLegend())
            return &career->GetHero().m_info;
    if (id < m_players.size())
        return &m_players[id];
    return CDataBase::EmptyPlayerRecord();
}

CPlayerInfo* CTournament::GetPlayer(short id) { return GetPlayerInfo((unsigned short)id); }

CPlayerInfo* CTournament::GetChallengePlayer(int k)
{
    if (k >= 0 && k < (int)m_challengePlayers.size())
        return &m_challengePlayers[k];
    return CDataBase::EmptyPlayerRecord();
}

void CTournament::GetTeamPlayIDs(int team, std::vector<unsigned short>& ids)
{
    if (team < 0 || team >= (int)m_teamPlayerIds.size())
        return;
    for (unsigned short id : m_teamPlayerIds[team])
        if (id != NOBODYID)
            ids.push_back(id);
}

void CTournament::LoadTeamInfo(int team, _TeamDataBase* out)
{
    if (!out)
        return;
    const STeamExDatabase* t = (team >= 0 && team <= 0xFFFF) ? GetTeamInfo((unsigned short)team) : nullptr;
    if (!t)
        t = CDataBase::EmptyTeamRecord();
    const uint8_t* h = t->Header();
    uint8_t* d = out->data;
    PutU16(d + _TeamDataBase::kTeamIdPlusOne, (unsigned)(team + 1));
    d[2] = d[3] = 0;
    PutLE32(d + _TeamDataBase::kTeamId, (uint32_t)team);
    PutLE32(d + _TeamDataBase::kTeamId2, (uint32_t)team);
    d[_TeamDataBase::kNibbles + 0] = h[0] >> 4;
    d[_TeamDataBase::kNibbles + 1] = h[1] >> 4;
    d[_TeamDataBase::kNibbles + 2] = h[0] & 0x0F;
    d[_TeamDataBase::kNibbles + 3] = h[1] & 0x0F;
    d[_TeamDataBase::kHeaderBit7] = h[2] >> 7;
    d[_TeamDataBase::kFormation] =
        t->data[STeamExDatabase::kFormationEdited] ? t->data[STeamExDatabase::kFormation] : (h[2] & 0x7F);
    std::memcpy(d + _TeamDataBase::kHeaderTail, h + 4, 8);
    d[_TeamDataBase::kStyleHigh] = h[3] >> 4;
    d[_TeamDataBase::kStyleLow] = h[3] & 0x0F;
    if (t->data[STeamExDatabase::kTacticsEdited])
        std::memcpy(d + _TeamDataBase::kTactics, t->data + STeamExDatabase::kTactics, _TeamDataBase::kTacticCount);
    d[_TeamDataBase::kUserNameSet] = t->data[STeamExDatabase::kUserNameSet];
    d[_TeamDataBase::kUserAbbrSet] = t->data[STeamExDatabase::kUserAbbrSet];
    d[_TeamDataBase::kPlayerCount] =
        GetPlayingChallenge() >= 0 ? (uint8_t)kChallengeTeamPlayers : t->data[STeamExDatabase::kPlayerCount];
}

namespace {

// Fills the fields of a player view that come from his record.
void FillPlayerView(const CPlayerInfo& p, _PlayerDataBase* out)
{
    const uint8_t* r = p.data;
    uint8_t* d = out->data;
    const char* name = p.HasUserName() ? p.UserName() : p.DbName();
    CopyBounded(d + _PlayerDataBase::kName, name, kNameLength);
    std::memcpy(d + _PlayerDataBase::kCode, r + CPlayerInfo::kCode, 3);
    d[_PlayerDataBase::kNation] = r[CPlayerInfo::kNation];
    static const int kAbilityBytes[_PlayerDataBase::kAbilityCount] = {13, 14, 16, 17, 15, 18, 19, 20, 22};
    for (int i = 0; i < _PlayerDataBase::kAbilityCount; ++i)
        d[_PlayerDataBase::kAbilities + i] = r[kAbilityBytes[i]];
    d[_PlayerDataBase::kLooksHigh] = r[CPlayerInfo::kLooks2] >> 4;
    d[_PlayerDataBase::kLooksLow] = r[CPlayerInfo::kLooks2] & 0x0F;
    d[_PlayerDataBase::kHeight] = r[CPlayerInfo::kHeight];
    d[_PlayerDataBase::kWeight] = r[CPlayerInfo::kWeight];
    const unsigned birth = GetU16(r + CPlayerInfo::kBirthDate);
    const int day = (int)(birth & 0x1F);
    const int month = (int)((birth >> 5) & 0x0F);
    const int year = 1960 + (int)(birth >> 9);
    int age = 2010 - year;
    if (month > 9)
        --age;
    d[_PlayerDataBase::kAge] = (uint8_t)age;
    PutU16(d + _PlayerDataBase::kBirthYear, (unsigned)year);
    d[_PlayerDataBase::kBirthMonth] = (uint8_t)month;
    d[_PlayerDataBase::kBirthDay] = (uint8_t)day;
    PutU16(d + _PlayerDataBase::kPositionFlags, (unsigned)p.PositionFlags());
    d[_PlayerDataBase::kLook1] = r[CPlayerInfo::kLooks] & 0x0F;
    d[_PlayerDataBase::kLook2] = r[CPlayerInfo::kLooks] >> 4;
    for (int b = 0; b < 8; ++b)
        d[_PlayerDataBase::kSkills + b] = (r[CPlayerInfo::kSkills] >> b) & 1;
    d[_PlayerDataBase::kSkill9] = r[CPlayerInfo::kSkill9] & 1;
}

}  // namespace

void CTournament::LoadPlayerDataBase(int id, _PlayerDataBase* out, int team)
{
    if (!out)
        return;
    if (GetPlayingChallenge() >= 0) {
        if (id < 0 || id >= (int)m_challengePlayers.size())
            return;
        const CPlayerInfo& p = m_challengePlayers[id];
        out->SetIds((uint16_t)p.DbTeam(), (int16_t)id);
        FillPlayerView(p, out);
        return;
    }
    const CBecomeLegend* career = id == CBecomeLegend::kHeroId ? GetBecomeLegend() : nullptr;
    if (!career && (id < 0 || id >= (int)m_players.size()))
        return;  // unknown ids leave the record as it was
    const CPlayerInfo& p = career ? career->GetHero().m_info : m_players[id];
    int t = team;
    if (career)
        t = career->GetHero().m_nClubTeam;  // the hero plays for his club
    else if (team == -2)
        t = p.CurTeam();
    else if (team == -1)
        t = p.DbTeam();
    out->SetIds((uint16_t)t, (int16_t)id);
    FillPlayerView(p, out);
    int shirt = GetTeamMemberNumber(t, 0);
    if (t >= 0 && t < (int)m_teamPlayerIds.size()) {
        const std::vector<unsigned short>& ids = m_teamPlayerIds[t];
        for (int slot = 0; slot < (int)ids.size(); ++slot)
            if (ids[slot] == id) {
                shirt = GetTeamMemberNumber(t, slot);
                break;
            }
    }
    out->data[_PlayerDataBase::kShirtNumber] = (uint8_t)shirt;
}

int CTournament::GetTeamMemberIndex(int team, int i) const
{
    const STeamExDatabase* t = TeamRecord(team);
    if (!t || team >= (int)m_teamPlayerIds.size())
        return NOBODYID;
    const int count = std::min((int)t->data[STeamExDatabase::kPlayerCount], (int)kRosterSlots);
    if (count <= 0)
        return NOBODYID;
    const int slot = std::max(0, std::min(i, count - 1));
    return m_teamPlayerIds[team][slot];
}

int CTournament::GetTeamMemberNumber(int team, int i) const
{
    const STeamExDatabase* t = TeamRecord(team);
    if (!t || team >= (int)m_teamShirts.size())
        return kEmptyShirt;
    const int count = std::min((int)t->data[STeamExDatabase::kPlayerCount], (int)kRosterSlots);
    if (count <= 0)
        return kEmptyShirt;
    const int slot = std::max(0, std::min(i, count - 1));
    return m_teamShirts[team][slot];
}

int CTournament::GetPlayerCurTeamID(int id) const
{
    for (int t = 0; t < (int)m_teamPlayerIds.size(); ++t)
        for (unsigned short slotId : m_teamPlayerIds[t])
            if (slotId != NOBODYID && slotId == id)
                return t;
    return NOBODYID;
}

void CTournament::CalcuatePlayerNumber(int team)
{
    const STeamExDatabase* t = TeamRecord(team);
    if (!t || team >= (int)m_teamShirts.size())
        return;
    const int count = std::min((int)t->data[STeamExDatabase::kPlayerCount], (int)kRosterSlots);
    if (count <= 0)
        return;
    std::vector<unsigned char>& shirts = m_teamShirts[team];
    bool taken[256] = {};
    for (int s = 0; s < count - 1; ++s)
        taken[shirts[s]] = true;
    const int last = shirts[count - 1];
    if (last >= 1 && last <= 99 && !taken[last])
        return;
    for (int n = 1; n <= 99; ++n)
        if (!taken[n]) {
            shirts[count - 1] = (unsigned char)n;
            return;
        }
}

void CTournament::EditTeamFormation(int team, int formation)
{
    if (STeamExDatabase* t = TeamRecord(team)) {
        t->data[STeamExDatabase::kFormation] = (uint8_t)formation;
        t->data[STeamExDatabase::kFormationEdited] = 1;
    }
}

void CTournament::EditTeamStrategy(int team, int a, int b, int c, int d, int e)
{
    if (STeamExDatabase* t = TeamRecord(team)) {
        const int v[STeamExDatabase::kTacticCount] = {a, b, c, d, e};
        for (int i = 0; i < STeamExDatabase::kTacticCount; ++i)
            t->data[STeamExDatabase::kTactics + i] = (uint8_t)v[i];
        t->data[STeamExDatabase::kTacticsEdited] = 1;
    }
}

void CTournament::EditTeamLineup(int team, int* ids, int* numbers, int n)
{
    if (!TeamRecord(team) || team >= (int)m_teamPlayerIds.size() || !ids || !numbers)
        return;
    const int count = std::max(0, std::min(n, (int)kRosterSlots));
    for (int i = 0; i < count; ++i) {
        m_teamPlayerIds[team][i] = (unsigned short)(ids[i] & 0xFFFF);
        m_teamShirts[team][i] = (unsigned char)(numbers[i] & 0xFF);
    }
}

void CTournament::RenameTeam(int team, const char* name)
{
    if (STeamExDatabase* t = TeamRecord(team)) {
        CopyBounded(t->data + STeamExDatabase::kUserName, name, STeamExDatabase::kUserNameLength);
        t->data[STeamExDatabase::kUserNameSet] = 1;
    }
}

void CTournament::RenameTeamAbbr(int team, const char* abbr)
{
    if (STeamExDatabase* t = TeamRecord(team)) {
        CopyBounded(t->data + STeamExDatabase::kUserAbbr, abbr, STeamExDatabase::kUserAbbrLength);
        t->data[STeamExDatabase::kUserAbbrSet] = 1;
    }
}

CPlayerInfo* CTournament::PlayerInSlot(int team, int slot)
{
    if (team < 0 || team >= (int)m_teamPlayerIds.size() || slot < 0 || slot >= kRosterSlots)
        return nullptr;
    const unsigned short id = m_teamPlayerIds[team][slot];
    return id < m_players.size() ? &m_players[id] : nullptr;
}

void CTournament::RenamePlayer(int team, int slot, const char* name)
{
    if (CPlayerInfo* p = PlayerInSlot(team, slot)) {
        CopyBounded(p->data + CPlayerInfo::kUserName, name, kNameLength);
        p->data[CPlayerInfo::kUserName + kNameLength] = 0;
        p->data[CPlayerInfo::kUserNameSet] = 1;
    }
}

void CTournament::ResetTeamRename()
{
    for (STeamExDatabase& t : m_teams)
        t.data[STeamExDatabase::kUserNameSet] = 0;
}

void CTournament::ResetTeamAbbrRename()
{
    for (STeamExDatabase& t : m_teams)
        t.data[STeamExDatabase::kUserAbbrSet] = 0;
}

void CTournament::ResetTeamFormation()
{
    for (STeamExDatabase& t : m_teams) {
        t.data[STeamExDatabase::kFormationEdited] = 0;
        t.data[STeamExDatabase::kTacticsEdited] = 0;
    }
}

void CTournament::ResetPlayerRename()
{
    for (CPlayerInfo& p : m_players)
        p.data[CPlayerInfo::kUserNameSet] = 0;
}

void CTournament::ResetOneTeamName(int team)
{
    if (STeamExDatabase* t = TeamRecord(team))
        t->data[STeamExDatabase::kUserNameSet] = 0;
}

void CTournament::ResetOneTeamAbbr(int team)
{
    if (STeamExDatabase* t = TeamRecord(team))
        t->data[STeamExDatabase::kUserAbbrSet] = 0;
}

void CTournament::ResetOnePlayerName(int team, int slot)
{
    if (CPlayerInfo* p = PlayerInSlot(team, slot))
        p->data[CPlayerInfo::kUserNameSet] = 0;
}

bool CTournament::PlayerNameComp(unsigned short a, unsigned short b) const
{
    const char* na = a < m_players.size() ? m_players[a].DbName() : "";
    const char* nb = b < m_players.size() ? m_players[b].DbName() : "";
    return std::strcmp(na, nb) < 0;
}

// Database loading.

int CTournament::CalcPlayerValue(const uint8_t* r)
{
    int value = 0;
    if (GetU16(r + CPlayerInfo::kPositionFlags) != 0) {
        const int a13 = r[13], a14 = r[14], a15 = r[15], a16 = r[16], a17 = r[17], a18 = r[18];
        const int c1 = 3 * a13 + a16 + 2 * (a15 + a17 + a18);
        const int c2 = a14 + a15 + a16 + 3 * a18 + 2 * (a13 + a17);
        const int c3 = a13 + a18 + 2 * (a14 + a15 + a16 + a17);
        const int c4 = 3 * (a14 + a15) + 2 * (a16 + a17);
        const int m = std::max(std::max(c1, c2), std::max(c3, c4));
        value = m + m / 2;
    }
    for (int b = 0; b < 8; ++b)
        if (r[CPlayerInfo::kSkills] >> b & 1)
            value += kSkillBonus[b];
    if (r[CPlayerInfo::kSkill9] & 1)
        value += kSkill9Bonus;
    return value;
}

void CTournament::ClearTeams()
{
    ClearTeamRecords();
    ResetRosters();
}

void CTournament::ClearTeamRecords()
{
    STeamExDatabase blank;
    std::memset(&blank, 0, sizeof blank);
    blank.data[STeamExDatabase::kFormation] = 255;
    m_teams.assign(kTeamCount, blank);
}

void CTournament::ResetRosters()
{
    // Rosters already there are emptied in place: loading a database then
    // costs no allocation per team.
    SizeRosterLists(m_teamPlayerIds, m_teamShirts);
    static_assert(NOBODYID == 0xFFFF, "the empty slot mark is all ones");
    for (std::vector<unsigned short>& ids : m_teamPlayerIds)
        std::memset(ids.data(), 0xFF, sizeof ids[0] * ids.size());
    for (std::vector<unsigned char>& shirts : m_teamShirts)
        std::memset(shirts.data(), kEmptyShirt, shirts.size());
}

void CTournament::InitTeamPlayerInfo(CStream& s)
{
    // Every list is rewritten whole below, in place.
    SizeRosterLists(m_teamPlayerIds, m_teamShirts);
    const int playerCount = g_db_player_number;
    // One roster: a count, the player-id slots, two unused bytes and the
    // shirt slots, all big-endian 16-bit. Each is read in one piece; bytes
    // past the end of the file read as 0 (an empty roster).
    enum { kRosterBytes = 2 + 2 * kRosterSlots + 2 + 2 * kRosterSlots };
    unsigned char roster[kRosterBytes];
    bool ended = false;
    for (int t = 0; t < kTeamCount; ++t) {
        const int got = ended ? 0 : std::max(s.Read(roster, kRosterBytes), 0);
        ended = got < kRosterBytes;
        if (got > 0 && got < kRosterBytes)
            std::memset(roster + got, 0, (size_t)(kRosterBytes - got));
        const auto be16 = [&roster](int at) { return (unsigned short)((roster[at] << 8) | roster[at + 1]); };
        // A count above the slots is clamped; ids outside the player table
        // (or a repeat of the empty mark) are dropped and the rest close up.
        unsigned short* idSlots = m_teamPlayerIds[t].data();
        unsigned char* shirtSlots = m_teamShirts[t].data();
        // Nothing read at all: an empty roster.
        const int count = got > 0 ? std::min((int)be16(0), (int)kRosterSlots) : 0;
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const short id = (short)be16(2 + 2 * i);
            if (id < 0 || id >= playerCount)
                continue;
            idSlots[kept] = (unsigned short)id;
            shirtSlots[kept] = (unsigned char)(be16(2 + 2 * kRosterSlots + 2 + 2 * i) & 0xFF);
            ++kept;
        }
        static_assert(NOBODYID == 0xFFFF, "the empty slot mark is all ones");
        std::memset(idSlots + kept, 0xFF, sizeof idSlots[0] * (size_t)(kRosterSlots - kept));
        std::memset(shirtSlots + kept, kEmptyShirt, (size_t)(kRosterSlots - kept));
        if (t < (int)m_teams.size())
            m_teams[t].data[STeamExDatabase::kPlayerCount] = (uint8_t)kept;
    }
}

bool CTournament::LoadDBFromStreams(CStream& team, CStream& rank, CStream& player, CStream& name,
                                    CStream* challengeTeam, CStream* challengePlayer, CStream* challengeName)
{
    // Player count first: it bounds the ids the rosters may name.
    const int playerLength = std::max(player.GetLength(), 0);
    g_db_player_number = std::min(playerLength / (int)kPlayerRecordSize, (int)kMaxPlayers);

    // Teams: headers, ranks, rosters. A short file leaves the teams it does
    // not reach empty.
    const long long teamNeed = (long long)kTeamCount * (kTeamHeaderSize + 2 + 2 * kRosterSlots + 2 + 2 * kRosterSlots);
    team.SetPosition(0);
    SkipTeamPreamble(team);
    const bool whole = (long long)team.GetLength() - team.GetPosition() >= teamNeed &&
                       rank.GetLength() >= 4 + kTeamCount && g_db_player_number > 0;
    rank.SetPosition(4);
    // Every roster is rewritten by InitTeamPlayerInfo below; the team
    // records start blank. The rosters hold every player again, so the free
    // agents of an earlier database are none of this one's.
    ClearTeamRecords();
    m_freeAgents.clear();
    // The headers and the ranks are each read in one piece; bytes past the
    // end of a file read as 0, as they would one by one.
    {
        uint8_t headers[kTeamCount * kTeamHeaderSize];
        uint8_t ranks[kTeamCount];
        const int gotHeaders = std::max(team.Read(headers, (int)sizeof headers), 0);
        std::memset(headers + gotHeaders, 0, sizeof headers - (size_t)gotHeaders);
        const int gotRanks = std::max(rank.Read(ranks, (int)sizeof ranks), 0);
        std::memset(ranks + gotRanks, 0, sizeof ranks - (size_t)gotRanks);
        for (int t = 0; t < kTeamCount; ++t) {
            STeamExDatabase& rec = m_teams[t];
            std::memcpy(rec.data + STeamExDatabase::kHeader, headers + t * kTeamHeaderSize, kTeamHeaderSize);
            rec.data[STeamExDatabase::kRank] = ranks[t];
        }
    }
    InitTeamPlayerInfo(team);

    // Players.
    // Exactly as many records as the file holds: a smaller database loaded
    // after a larger one does not keep the larger one's storage.
    // (A table of exactly that size already there is reused: every record is
    // rewritten whole below.)
    if (m_players.size() != (size_t)g_db_player_number || m_players.capacity() != (size_t)g_db_player_number)
        std::vector<CPlayerInfo>((size_t)g_db_player_number).swap(m_players);
    player.SetPosition(0);
    // The file's records are read a run at a time (bytes past its end read
    // as 0); each record's own fields after them start at 0.
    enum { kRecordRun = 64 };
    uint8_t run[kRecordRun * kPlayerRecordSize];
    for (int first = 0; first < g_db_player_number; first += kRecordRun) {
        const int records = std::min((int)kRecordRun, g_db_player_number - first);
        const int want = records * (int)kPlayerRecordSize;
        const int got = std::max(player.Read(run, want), 0);
        std::memset(run + got, 0, (size_t)(want - got));
        for (int k = 0; k < records; ++k) {
            const int j = first + k;
            CPlayerInfo& p = m_players[j];
            std::memcpy(p.data, run + k * kPlayerRecordSize, kPlayerRecordSize);
            std::memset(p.data + kPlayerRecordSize, 0, sizeof p.data - kPlayerRecordSize);
            p.SetDbTeam(-1);
            p.SetCurTeam(-1);
            p.SetId(j);
            PutU16(p.data + CPlayerInfo::kValue, (unsigned)CalcPlayerValue(p.data));
        }
    }
    for (CPlayerInfo& p : m_players) {
        int32_t offset;
        std::memcpy(&offset, p.data + CPlayerInfo::kNameOffset, 4);
        ReadName(name, offset, p.data[CPlayerInfo::kNameLength], p.data + CPlayerInfo::kDbName);
    }

    // Database team: the first roster listing the player; current team: the
    // last. InitTeamPlayerInfo put each team's players in its first slots
    // (their number in the team record) and the empty mark after them.
    for (int t = 0; t < kTeamCount; ++t) {
        const std::vector<unsigned short>& ids = m_teamPlayerIds[t];
        const int kept = std::min((int)m_teams[t].data[STeamExDatabase::kPlayerCount], (int)ids.size());
        for (int i = 0; i < kept; ++i) {
            const unsigned short id = ids[i];
            if (id == NOBODYID || id >= m_players.size())
                continue;
            CPlayerInfo& p = m_players[id];
            if (p.DbTeam() == -1)
                p.SetDbTeam(t);
            p.SetCurTeam(t);
        }
    }

    if (challengeTeam && challengePlayer && challengeName) {
        STeamExDatabase blank;
        std::memset(&blank, 0, sizeof blank);
        blank.data[STeamExDatabase::kPlayerCount] = kChallengeTeamPlayers;
        blank.data[STeamExDatabase::kFormation] = 255;
        m_challengeTeams.assign(kChallengeTeamCount, blank);
        challengeTeam->SetPosition(0);
        for (STeamExDatabase& rec : m_challengeTeams)
            challengeTeam->Read(rec.data + STeamExDatabase::kHeader, kTeamHeaderSize);
        // Every record is rewritten whole below: a table of the right size is
        // reused as it is.
        if (m_challengePlayers.size() != (size_t)kChallengePlayerCount)
            m_challengePlayers.assign(kChallengePlayerCount, CPlayerInfo());
        challengePlayer->SetPosition(0);
        for (int k = 0; k < kChallengePlayerCount; ++k) {
            CPlayerInfo& p = m_challengePlayers[k];
            std::memset(p.data, 0, sizeof p.data);
            challengePlayer->Read(p.data, kPlayerRecordSize);
            p.SetId(k);
            p.SetDbTeam(k / kChallengeTeamPlayers);
            int32_t offset;
            std::memcpy(&offset, p.data + CPlayerInfo::kNameOffset, 4);
            ReadName(*challengeName, offset, p.data[CPlayerInfo::kNameLength], p.data + CPlayerInfo::kDbName);
        }
        std::memset(m_challengeResults, 0xFF, sizeof m_challengeResults);
    }
    return whole;
}

bool CTournament::LoadDBFromPak(bool keepChallenges)
{
    CMemoryStream team(kTeamFile);
    CMemoryStream rank(kRankFile);
    CMemoryStream player(kPlayerFile);
    CMemoryStream name(kNameFile);
    bool ok;
    if (keepChallenges) {
        ok = LoadDBFromStreams(team, rank, player, name, nullptr, nullptr, nullptr);
    } else {
        CMemoryStream cTeam(kChallengeTeamFile);
        CMemoryStream cPlayer(kChallengePlayerFile);
        CMemoryStream cName(kChallengeNameFile);
        ok = LoadDBFromStreams(team, rank, player, name, &cTeam, &cPlayer, &cName);
    }
    if (!ok)
        printf("the team and player database (%s, %s, %s) is missing or incomplete\n", kTeamFile, kRankFile,
               kPlayerFile);
    return ok;
}

// Save file.
