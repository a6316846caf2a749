/*
 * Recognises a fixed run of taps on two squares at the top of the screen, and separately reads an
 * environment variable as a developer switch.
 */
#include "src/game/menus/competition/HubTapCode.h"

#include <cstdlib>
#include <cstring>

const char* const g_cheat_mode = "LLLLRRRR";

bool DeveloperDoorOpen()
{
    const char* v = std::getenv("TOLVANE_DEVELOPER");
    return v && std::strcmp(v, "1") == 0;
}

bool CHubTapCode::Tap(int x, int y)
{
    const bool top = y >= 0 && y < m_nSize;
    if (top && x >= 0 && x < m_nSize)
        m_sequence += 'L';
    else if (top && x >= m_nRightX && x < m_nRightX + m_nSize)
        m_sequence += 'R';
    else {
        m_sequence.clear();
        return false;
    }
    if (m_sequence == g_cheat_mode) {
        m_sequence.clear();
        return true;
    }
    // Whatever is collected must be a prefix of the code; a fifth L clears everything and does not
    // count as a new first tap.
    if (std::strncmp(g_cheat_mode, m_sequence.c_str(), m_sequence.size()) != 0)
        m_sequence.clear();
    return false;
}
