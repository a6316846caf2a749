/*
 * Defines the values that the shell and the game code share, together with the clock, language
 * lookup and path building. Both clock calls go through ReadClock, which prefers a replaced source
 * and otherwise measures from s_start, so StartTicks has to run before real times count from zero.
 * The two path calls share BuildPath and differ only in their prefix.
 */
#include "src/game/ShellGlobals.h"

#include <sys/time.h>

#include <cstdio>
#include <cstring>

#include "src/system/Paths.h"

bool g_appExit = false;
bool isInterrupt = false;
bool m_isZorvuEnable = false;
bool m_onZorvuEnable = false;
int g_communityLanguageIdx = -1;
uint64_t g_trophyBronze = 0;
uint64_t g_trophyGold = 0;

bool g_bEnableOrientation = false;
bool g_bIsIPod = false;
bool g_bIsIphone3GS = false;
bool g_bSupportBT = true;
bool g_bSupportMusicAcess = false;

double accel_x = 0.0, accel_y = 0.0, accel_z = 0.0;
bool needUpdateAccel = false;
bool needStartAccel = true;

std::string strLang;
int g_iLanguageIndex = 0;

namespace {
struct timeval s_start = {0, 0};
struct timeval s_now = {0, 0};
int s_ticks = 0;
int (*s_tickSource)() = nullptr;

int ReadClock()
{
    if (s_tickSource)
        return s_tickSource();
    gettimeofday(&s_now, nullptr);
    // The microsecond part may be negative and the seconds make up for it: from 10.9 s to 12.1 s
    // gives 2000 - 800 = 1200 ms.
    long long ms = (long long)(s_now.tv_sec - s_start.tv_sec) * 1000 +
                   (s_now.tv_usec - s_start.tv_usec) / 1000;
    return (int)ms;
}

bool BuildPath(char* buffer, size_t size, const char* prefix, const char* name)
{
    if (!buffer || size == 0)
        return false;
    int n = std::snprintf(buffer, size, "%s%s", prefix, name ? name : "");
    // snprintf returns the length the whole text needs without its terminator, so a result equal
    // to size already means that the text was cut.
    if (n < 0 || (size_t)n >= size) {
        buffer[0] = '\0';
        return false;
    }
    puts(buffer);
    return true;
}
}  // namespace

void StartTicks() { gettimeofday(&s_start, nullptr); }

int OS_GetTicks()
{
    s_ticks = ReadClock();
    return s_ticks;
}

int OS_GetTime() { return ReadClock(); }

void OS_SetTickSource(int (*source)()) { s_tickSource = source; }

int GetPhoneLanguage()
{
    printf("current phone language %s\n", strLang.c_str());
    static const struct {
        const char* code;
        int index;
    } kCodes[] = {{"en", 0}, {"fr", 1}, {"es", 4}, {"de", 2}, {"it", 3}, {"ar", 5}};
    for (const auto& c : kCodes) {
        if (strLang.find(c.code) != std::string::npos)
            return c.index;
    }
    return -1;
}

bool GetSaveFilePath(char* buffer, size_t size, const char* name)
{
    return BuildPath(buffer, size, g_saveDataPath, name);
}

bool GetConfigFilePath(char* buffer, size_t size, const char* name)
{
    return BuildPath(buffer, size, g_moudlePath, name);
}
