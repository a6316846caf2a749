/*
 * Records begin and end times of named sections in a fixed table, both stamped by OS_GetTicks.
 * Clear only resets the count, so Begin fills the old entries again from index 0.
 */
#include "src/game/Profile.h"

#include <cstring>

#include "src/game/ShellGlobals.h"

int g_nIsPIPMode = 0;

CProfile::CProfile() : m_nCount(0) {}

CProfile::~CProfile() {}

void CProfile::Clear() { m_nCount = 0; }

void CProfile::Begin(const char* name)
{
    if (g_nIsPIPMode != 0 || !name)
        return;
    for (int i = 0; i < m_nCount; ++i) {
        if (std::strcmp(m_sections[i].name, name) == 0)
            return;
    }
    // The table is full: further names are not recorded.
    if (m_nCount >= kMaxSections)
        return;
    Section& s = m_sections[m_nCount];
    std::strncpy(s.name, name, kNameSize - 1);
    // strncpy adds no terminator when the name fills the 255 bytes it may copy.
    s.name[kNameSize - 1] = '\0';
    s.begin = OS_GetTicks();
    ++m_nCount;
}

void CProfile::End(const char* name)
{
    if (g_nIsPIPMode != 0 || !name)
        return;
    for (int i = 0; i < m_nCount; ++i) {
        if (std::strcmp(m_sections[i].name, name) == 0)
            m_sections[i].end = OS_GetTicks();
    }
}
