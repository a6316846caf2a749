// Program-wide values of the companion, set once by main from the command
// line, and the flags the page's load handling keeps for the whole run.
#pragma once

#include <cstdint>

// The game's numeric identifier on the community service.
extern int32_t g_GGI;
// Language of every built-in text and of the web app, 0 to 4.
extern int32_t g_languageIdx;
// The earned trophies: bit n set means trophy n is earned.
extern int64_t g_trophyIdx;
// Set once "RESUMEGAME" has gone to the game: no "QUIT" follows it.
extern bool is_Send_Resume;
// A Twitter page is shown (tiled backing store and scripts off).
extern bool onTwitterPage;
// The last finished load showed the web app's error sentence.
extern bool onErrorPage;
// The trophy report is still due in this run.
extern bool shouldNotify;

namespace zorvu {

// What the command line gives: the program takes two or three arguments.
struct StartArguments {
    bool accepted = false;  // argument count (program name included) of 3 or 4
    int32_t ggi = 0;
    int32_t languageIdx = 0;
    int64_t trophies = 0;
};

// Reads the arguments by the C library's rules: leading decimal digits
// only; a language outside 0 to 4 becomes 0 (English).
StartArguments ParseStartArguments(int argc, const char* const* argv);

}  // namespace zorvu
