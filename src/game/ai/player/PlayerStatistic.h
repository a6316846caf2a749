// A squad member's statistics record as loaded for a match: condition and
// the components of his fatigue.
#pragma once

#include <cstdint>

struct _PlayerStatistic {
    int32_t m_iCondition = 0;        // pre-match condition 0-4 (2 normal)
    float m_fActionFatigue = 0.0f;   // fatigue from actions
    int32_t m_iRunFatigue = 0;       // fatigue from running
    int32_t m_iRestRecovery = 0;     // lowered at each break
    int32_t m_iEntryTime = 0;        // a substitute's entry on the match clock
    int32_t m_iUnused = 0;
    int32_t m_iStatReserve = 0;      // 50,000 at kick-off
    uint8_t m_bStatValid = 0;        // 1 at kick-off
};
