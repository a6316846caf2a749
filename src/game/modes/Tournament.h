// Tournament store. This version keeps the settings block and the
// achievement block of the save file "kxbsav" and reads and writes the
// file's header area (offsets 0 to 343, the same layout as the full file);
// competitions, the database images and the ruler slots are added later.
#pragma once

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

    MainSetting& GetMainSetting() { return m_setting; }
    unsigned char* GetAchievementBlock() { return m_achievement; }

    static const char* kSaveFileName;

private:
    void SetDefaults();
    int Load();
    int WriteHeader();

    int m_nNewTeamUnlock;
    MainSetting m_setting;
    unsigned char m_achievement[kAchievementSize];

    static CTournament* s_pInstance;
};
