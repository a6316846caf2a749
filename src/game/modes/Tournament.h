// Tournament store. This version keeps the settings block and the
// achievement block of the save file "kxbsav" and reads and writes the
// file's header area (offsets 0 to 343, the same layout as the full file),
// and the few competition facts the front end reads (day/night and weather
// choice, whether a competition runs, the career hero, the user's strategy);
// competitions, the database images and the ruler slots are added later.
#pragma once

#include <cstdint>

// The 54-byte settings block of the save file (signed bytes, -1 = unset).
struct MainSetting {
    signed char timeType;        // 0 match length
    signed char difficultType;   // 1 difficulty
    signed char language;        // 2 language
    signed char reserved3;       // 3
    signed char musicVolume;     // 4 music volume step 0..3
    signed char voiceVolume;     // 5 voice volume step
    signed char sfxVolume;       // 6 effects volume step
    signed char controlScheme;   // 7 touch control scheme
    signed char reserved8[2];    // 8, 9
    signed char orientation;     // 10 orientation lock
    signed char newsFeed;        // 11 news-feed option
    signed char reserved12;      // 12
    signed char playerSwitch;    // 13 player switch
    signed char accelerometer;   // 14 accelerometer option
    signed char floatingStick;   // 15 floating-stick option
    signed char reserved16[38];  // 16..53
};
static_assert(sizeof(MainSetting) == 54, "settings block is 54 bytes");

// The user's strategy in the current competition: ten stored formation-offset
// pairs (x, z) of players 1-10 and one further word.
struct StrategyItem {
    int32_t offsets[10][2];
    int32_t word;
};
static_assert(sizeof(StrategyItem) == 84, "ten pairs and a word");

// The career of one created player. This version holds the hero's chosen
// boot style (0-4); the career itself is added later.
class CBecomeLegend {
public:
    CBecomeLegend() : m_nBootStyle(0) {}
    signed char m_nBootStyle;
};

class CTournament {
public:
    enum {
        kSaveVersion = 0x02000002,
        kSaveFileLength = 16895623,
        kAchievementOffset = 66,
        kAchievementSize = 278,
        kHeaderAreaSize = 344,
    };

    CTournament();
    ~CTournament();

    static CTournament* GetTournament();

    // Loads "kxbsav" (0), or creates it when missing or unreadable (1);
    // 3 when it cannot be created.
    int SaveStartUpCheck();
    // Writes the whole file (here: the header area).
    void Save();
    // Rewrites the header area.
    void SaveSetting();

    signed char GetTimeType() const { return m_setting.timeType; }
    signed char GetDifficultType() const { return m_setting.difficultType; }
    signed char GetLanguage() const { return m_setting.language; }
    // Stores the language and hands it to the companion program's index.
    void SetLanguage(char language);
    int IsNewTeamUnlock() const { return m_nNewTeamUnlock; }

    // Day/night setting: 0 day, 1 night, 2 a random choice per match.
    signed char GetDayNightType() const { return m_nDayNightType; }
    void SetDayNightType(signed char t) { m_nDayNightType = t; }
    signed char GetWeatherType() const { return m_nWeatherType; }
    void SetWeatherType(char t) { m_nWeatherType = (signed char)t; }
    // True while a competition or career is entered.
    bool IsInTournament() const { return m_bInTournament; }
    void SetInTournament(bool in) { m_bInTournament = in; }
    // The current career of one created player, null when none runs.
    CBecomeLegend* GetBecomeLegend() const { return m_pBecomeLegend; }
    void SetBecomeLegend(CBecomeLegend* career) { m_pBecomeLegend = career; }
    StrategyItem* GetStrategyItem() { return &m_strategy; }

    MainSetting& GetMainSetting() { return m_setting; }
    unsigned char* GetAchievementBlock() { return m_achievement; }

    static const char* kSaveFileName;

private:
    void SetDefaults();
    int Load();
    int WriteHeader();

    int m_nNewTeamUnlock;
    signed char m_nDayNightType;
    signed char m_nWeatherType;
    bool m_bInTournament;
    CBecomeLegend* m_pBecomeLegend;  // not owned
    StrategyItem m_strategy;
    MainSetting m_setting;
    unsigned char m_achievement[kAchievementSize];

    static CTournament* s_pInstance;
};

// The side (0 home, 1 away) the user controls in a single-phone match; 0
// until a competition or challenge sets another (SetCtrlTeamGameplay).
int CTRL_TEAM_GAMEPLAY();
// The computer's side: the other one.
int CPU_TEAM_GAMEPLAY();
// Stores the user's side; values other than 0 and 1 give 0.
void SetCtrlTeamGameplay(int side);
// The user's strategy item in the current competition, null outside one.
StrategyItem* GetCurrentStrategyItem();
