#include "src/game/modes/Tournament.h"

#include <cstdio>
#include <cstring>

#include "src/game/ShellGlobals.h"
#include "src/system/Stream.h"

const char* CTournament::kSaveFileName = "kxbsav";

namespace {

int s_nCtrlTeam = 0;

}  // namespace

int CTRL_TEAM_GAMEPLAY() { return s_nCtrlTeam; }

int CPU_TEAM_GAMEPLAY() { return 1 - s_nCtrlTeam; }

void SetCtrlTeamGameplay(int side) { s_nCtrlTeam = side == 1 ? 1 : 0; }

StrategyItem* GetCurrentStrategyItem()
{
    CTournament* t = CTournament::GetTournament();
    return (t && t->IsInTournament()) ? t->GetStrategyItem() : nullptr;
}
CTournament* CTournament::s_pInstance = nullptr;

CTournament::CTournament()
    : m_nNewTeamUnlock(0), m_nDayNightType(0), m_nWeatherType(0), m_bInTournament(false), m_pBecomeLegend(nullptr),
      m_strategy()
{
    SetDefaults();
    s_pInstance = this;
}

CTournament::~CTournament()
{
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
    m_setting.musicVolume = 2;
    m_setting.voiceVolume = 2;
    m_setting.sfxVolume = 2;
    m_setting.controlScheme = 1;
    m_setting.orientation = 1;
    m_setting.newsFeed = 1;
    m_setting.playerSwitch = 0;
    m_setting.accelerometer = 0;
    m_setting.floatingStick = 1;
    std::memset(m_achievement, 0, sizeof(m_achievement));
    m_nNewTeamUnlock = 0;
}

void CTournament::SetLanguage(char language)
{
    m_setting.language = (signed char)language;
    g_communityLanguageIdx = (signed char)language;
}

int CTournament::Load()
{
    CFileStream f;
    if (!f.OpenMacOtherPath(kSaveFileName, STREAM_READ))
        return 0;
    unsigned char header[kHeaderAreaSize];
    int n = f.Read(header, kHeaderAreaSize);
    f.Close();
    if (n != kHeaderAreaSize)
        return 0;
    unsigned version = (unsigned)header[0] << 24 | (unsigned)header[1] << 16 |
                       (unsigned)header[2] << 8 | header[3];
    if (version != (unsigned)kSaveVersion)
        return 0;
    std::memcpy(&m_nNewTeamUnlock, header + 8, 4);
    std::memcpy(&m_setting, header + 12, sizeof(m_setting));
    std::memcpy(m_achievement, header + kAchievementOffset, kAchievementSize);
    return 1;
}

int CTournament::WriteHeader()
{
    CFileStream f;
    // Update in place when the file exists so that the rest of it stays.
    if (!f.OpenMacOtherPath(kSaveFileName, STREAM_READWRITE) &&
        !f.OpenMacOtherPath(kSaveFileName, STREAM_WRITE))
        return 0;
    f.WriteIntBE(kSaveVersion);
    f.WriteIntBE(kSaveFileLength);
    f.Write(&m_nNewTeamUnlock, 4);
    f.Write(&m_setting, sizeof(m_setting));
    int n = f.Write(m_achievement, kAchievementSize);
    f.Close();
    return n == kAchievementSize;
}

int CTournament::SaveStartUpCheck()
{
    if (Load())
        return 0;
    SetDefaults();
    CFileStream f;
    if (!f.OpenMacOtherPath(kSaveFileName, STREAM_WRITE)) {
        printf("cannot create the save file\n");
        return 3;
    }
    f.Close();
    return WriteHeader() ? 1 : 3;
}

void CTournament::Save() { WriteHeader(); }

void CTournament::SaveSetting() { WriteHeader(); }
