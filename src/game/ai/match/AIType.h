// The kind of match (AI_TYPE), held in the match set-up record and returned
// by CDevice::GetAIType. The one definition for the whole match logic.
#pragma once

#include <cstdint>

enum AI_TYPE : int32_t {
    AI_TYPE_NORMAL = 0,          // officials, both team AIs, the crowd
    AI_TYPE_1 = 1,               // players only: no team AI, no officials
    AI_TYPE_PLAYERS_ONLY = 1,
    AI_TYPE_2 = 2,
    AI_TYPE_3 = 3,
    AI_TYPE_4 = 4,               // both team AIs and the crowd, no officials
    AI_TYPE_NO_REFEREE = 4,
    AI_TYPE_TRAINING_MATCH = 5,  // team 0's team AI only
    AI_TYPE_TRAINING = 5,
    AI_TYPE_6 = 6,
    AI_TYPE_7 = 7,               // requests that InitTrainingState turns into 5
    AI_TYPE_TRAINING_7 = 7,
    AI_TYPE_8 = 8,
    AI_TYPE_TRAINING_8 = 8,
    AI_TYPE_9 = 9,
    AI_TYPE_TRAINING_9 = 9,
};
