// Behaviour tables and the key-frame table of the player behaviours. A player
// state chooses a behaviour (PLAYER_BEHAVIOR 0-345); these tables turn it into
// the clip it plays (PLAYER_ACTION), say whether the clip is mirrored, group
// some behaviours into the kick-save and different-origin sets, and hold for
// every behaviour when in the clip the ball is touched and where.
//
// The key-frame table is filled from "KeyFrameInfo.dat" at every match start
// and keeps its entries between matches. It starts zeroed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "src/game/ai/player/PlayerTypes.h"

enum {
    kBehaviorCount = 346,          // PLAYER_BEHAVIOR 0-345
    kBehaviorActionCount = 252,    // behaviours with a clip-table entry
    kFlipBehaviorFirst = 7,        // behaviours with a flip byte: 7-238
    kFlipBehaviorLast = 238,
    kKeyFrameRecordSize = 10,      // bytes of one record of the file
};

// The clip of behaviour b (0-251); 0 for any other behaviour.
int GetPlayerActionFromBehavior(int b);
// 1 when behaviour b (7-238) plays its clip mirrored; 0 otherwise.
int IsFlipBehavior(int b);
int IsKickSaveBehavior(int b);
int IsDifferentOrigBehavior(int b);

// Copies key-frame entry b into *out and returns 1; a behaviour outside
// 0-345 gives a zeroed record and 0.
int GetPlayerKeyFrameInfo(int b, _PlayerKeyFrameInfo* out);

// Reads "KeyFrameInfo.dat" into the key-frame table. Returns 1 when the file
// held every record its count claims, 0 when it is missing or shorter (the
// records that are there are loaded).
int LoadKeyFrameInfo();
// The same from a buffer (the file's bytes).
int LoadKeyFrameInfoFromBuffer(const uint8_t* data, size_t size);
// Checks a whole key-frame file: one record for every behaviour, each with
// its frames in order and its heights and reach in their ranges. Returns an
// empty text for a sound table, else what is wrong (one line, naming the
// first bad record).
std::string CheckKeyFrameInfo(const uint8_t* data, size_t size);
// Zeroes the key-frame table.
void ClearKeyFrameInfo();
