/*
 * Defines the program-wide values with their defaults and parses the command line into a struct;
 * the parser leaves the globals alone, so its caller must copy the results.
 */
#include "companion/CompanionGlobals.h"

#include <cstdlib>

int32_t g_GGI = 0;
int32_t g_languageIdx = 0;
int64_t g_trophyIdx = 0;
bool is_Send_Resume = false;
bool onTwitterPage = false;
bool onErrorPage = false;
bool shouldNotify = true;

namespace zorvu {

StartArguments ParseStartArguments(int argc, const char* const* argv)
{
    StartArguments out;
    if (argc != 3 && argc != 4)
        return out;
    out.accepted = true;
    out.ggi = static_cast<int32_t>(std::strtol(argv[1], nullptr, 10));
    const long lang = std::strtol(argv[2], nullptr, 10);
    // Text without leading digits parses as 0 and so also selects language 0.
    out.languageIdx = (lang >= 0 && lang <= 4) ? static_cast<int32_t>(lang) : 0;
    if (argc == 4)
        out.trophies = static_cast<int64_t>(std::strtoll(argv[3], nullptr, 10));
    return out;
}

}  // namespace zorvu
