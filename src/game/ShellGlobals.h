// Process-wide state shared between the program shell (main window, GL
// widget) and the game code, and the small platform layer of the game:
// millisecond clock, phone language, save and config file paths and the
// accelerometer hand-over. Defined in the game library so that every layer
// below the shell can read and write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/m3d/ScreenGeometry.h"

// Shell state.
extern bool g_appExit;                 // the program is leaving; frames draw nothing
extern bool isInterrupt;               // paused because the window was deactivated
extern bool m_isZorvuEnable;           // the title screen asks for the companion program
extern bool m_onZorvuEnable;           // the companion program runs and has the screen
extern int g_communityLanguageIdx;     // language index handed to the companion (-1 at start)
extern uint64_t g_trophyBronze;        // trophies owned, bronze tier
extern uint64_t g_trophyGold;          // trophies owned, gold tier

extern bool g_bEnableOrientation;
extern bool g_bIsIPod, g_bIsIphone3GS, g_bSupportBT, g_bSupportMusicAcess;

// Accelerometer hand-over between the GL widget and the touch controls.
extern double accel_x, accel_y, accel_z;
extern bool needUpdateAccel;           // the touch controls want tilt input
extern bool needStartAccel;            // the sensor is stopped

// Phone language.
extern std::string strLang;            // locale name such as "en_GB"
extern int g_iLanguageIndex;           // index found by GetPhoneLanguage, -1 none

// Clock: milliseconds since StartTicks().
void StartTicks();
int OS_GetTicks();
int OS_GetTime();
// Replaces the clock by a function (tests); null restores the real clock.
void OS_SetTickSource(int (*source)());

// Prints the language text and returns its index: "en" 0, "fr" 1, "es" 4,
// "de" 2, "it" 3, "ar" 5 (first contained, case-sensitive), else -1.
int GetPhoneLanguage();

// Save-area and data-directory paths of the online library's configuration.
// Write prefix + name into buffer (size bytes); false when it does not fit
// (the buffer then holds an empty string).
bool GetSaveFilePath(char* buffer, size_t size, const char* name);
bool GetConfigFilePath(char* buffer, size_t size, const char* name);
