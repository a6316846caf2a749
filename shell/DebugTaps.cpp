/*
 * Parses a semicolon-separated list of taps, each tied to a frame or to an offset from a named
 * moment, as in "120:40,50;kickoff+30:100,200@1". Taps of the second kind carry frame -1 until
 * PlaceMomentTaps is told when their moment occurred.
 */
#include "shell/DebugTaps.h"

#include <cerrno>
#include <cstdlib>

namespace {

// A decimal number at p within [lo, hi], followed by `end` (or the end of the
// text when end is 0); p moves past the terminator.
bool Number(const char*& p, long lo, long hi, char end, long& out)
{
    // strtol would also accept leading blanks and a plus sign; this check refuses them.
    if (*p != '-' && (*p < '0' || *p > '9'))
        return false;
    // strtol sets errno on overflow but does not clear it on success.
    errno = 0;
    char* stop = nullptr;
    const long v = std::strtol(p, &stop, 10);
    if (errno != 0 || stop == p || v < lo || v > hi)
        return false;
    if (end ? *stop != end : (*stop != '\0' && *stop != ';' && *stop != '@'))
        return false;
    p = end ? stop + 1 : stop;
    out = v;
    return true;
}

}  // namespace

bool ParseDebugTaps(const char* text, std::vector<DebugTap>& taps, std::string* error)
{
    if (!text)
        return true;
    const char* p = text;
    for (int item = 1; *p; ++item) {
        const char* start = p;
        long frame = 0, x = 0, y = 0, screen = -1;
        std::string moment;
        // A moment name: lower-case letters, then digits ("kickoff", "screen2").
        while ((*p >= 'a' && *p <= 'z') || (!moment.empty() && *p >= '0' && *p <= '9'))
            moment += *p++;
        // Without the plus sign the position returns to the item's first letter, which makes the
        // frame number below fail.
        if (!moment.empty() && *p++ != '+')
            moment.clear(), p = start;
        // The item is stored only once all its parts parse; earlier taps stay in the list after a
        // failure.
        if (!Number(p, 0, kDebugTapMaxFrame, ':', frame) ||
            !Number(p, -kDebugTapMaxCoordinate, kDebugTapMaxCoordinate, ',', x) ||
            !Number(p, -kDebugTapMaxCoordinate, kDebugTapMaxCoordinate, 0, y) ||
            (*p == '@' && !Number(++p, 0, kDebugTapMaxScreen, 0, screen))) {
            if (error) {
                const char* semi = start;
                while (*semi && *semi != ';')
                    ++semi;
                *error = "TOLVANE_DEBUG_TAPS: item " + std::to_string(item) + " \"" + std::string(start, semi) +
                         "\" is not frame:x,y with a frame 0.." + std::to_string((long)kDebugTapMaxFrame) +
                         " and coordinates within " + std::to_string((long)kDebugTapMaxCoordinate) +
                         "; it and the taps after it are ignored";
            }
            return false;
        }
        if (moment.empty())
            taps.push_back({frame, (int)x, (int)y, std::string(), 0, (int)screen});
        else
            taps.push_back({-1, (int)x, (int)y, moment, frame, (int)screen});
        if (*p == ';')
            ++p;
    }
    return true;
}

void PlaceMomentTaps(std::vector<DebugTap>& taps, const std::string& moment, long frame)
{
    // Offset 30 and a moment at frame 1200 give 1230. A placed tap is no longer negative, so a
    // repeat of the moment does not move it.
    for (DebugTap& t : taps)
        if (t.frame < 0 && t.moment == moment)
            t.frame = frame + t.offset;
}
