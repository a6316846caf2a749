// The fixed-size records a competition ruler keeps: table rows, player
// statistics rows, morale entries, final-account lines and the user's
// strategy item. Each is written into the save file byte for byte in the
// layout given by its size and field order, so both are fixed (little-endian
// multi-byte fields).
//
// The match report records (MatchResult, PlayerCardsInjuryInfo,
// MatchStatisticsInfo) come from the match's team manager.
#pragma once

#include <cstdint>

#include "src/game/ai/match/TeamManager.h"
#include "src/game/modes/rulers/SeasonRandom.h"

typedef int32_t MATCHLENGTH_TYPE;
typedef int32_t MATCH_DIFFICULTY;

// How the user's team fared: 0 won, 1 draw, 2 lost.
enum MATCH_RESULT : int { MATCH_RESULT_WIN = 0, MATCH_RESULT_DRAW = 1, MATCH_RESULT_LOSE = 2 };

// Keys of the player leader lists.
enum SORT_TYPE : int { SORT_GOALS = 0, SORT_ASSISTS = 1, SORT_SCORE = 2 };

// One row of a competition's table (20 bytes).
struct TeamSortItem {
    uint16_t teamId = 0;
    uint16_t reserved0 = 0;
    int32_t points = 0;
    uint8_t wins = 0;
    uint8_t draws = 0;
    uint8_t losses = 0;
    uint8_t reserved1 = 0;
    uint16_t goalsFor = 0;
    uint16_t goalsAgainst = 0;
    int16_t yellowCards = 0;
    int16_t redCards = 0;
};
static_assert(sizeof(TeamSortItem) == 20, "table row is 20 bytes");

// One line of a competition's final account: what was won (16 bytes).
struct SeasonResultInfo {
    int32_t unused = 0;
    int32_t kind = -1;         // CL_TYPE of a won title; 21 top scorer, 22 assists, 23 best player
    int32_t competition = -1;  // CL_TYPE
    uint16_t teamId = 0xFFFF;
    uint16_t playerId = 0xFFFF;  // 0xFFFF for a team title
};
static_assert(sizeof(SeasonResultInfo) == 16, "final-account line is 16 bytes");

#pragma pack(push, 1)
// A player's statistics in one competition (13 bytes, packed).
struct PlayerGoalAssist {
    uint16_t playerId = 0xFFFF;
    uint16_t goals = 0;
    uint16_t assists = 0;
    uint16_t score = 550;    // average match rating in hundredths
    uint8_t yellowTotal = 0;
    uint8_t redTotal = 0;
    uint8_t yellowCount = 0;  // yellow cards toward the next suspension
    uint8_t suspended = 0;    // nonzero: barred from the team's next match
    uint8_t injury = 0;       // from the last match report naming the player

    // The rating for display, in tenths.
    int GetRealScore() const { return (score + 5) / 10; }

    static bool PlayerIdComp(PlayerGoalAssist a, PlayerGoalAssist b) { return a.playerId < b.playerId; }
    static bool GoalsComp(PlayerGoalAssist a, PlayerGoalAssist b) { return a.goals > b.goals; }
    static bool AssistComp(PlayerGoalAssist a, PlayerGoalAssist b) { return a.assists > b.assists; }
    static bool ScoreComp(PlayerGoalAssist a, PlayerGoalAssist b) { return a.score > b.score; }
};
static_assert(sizeof(PlayerGoalAssist) == 13, "player row is 13 bytes");

#pragma pack(pop)

// A leader-list entry: player and goals, assists or displayed rating.
struct _OnePlayerScore {
    uint16_t playerId;
    uint16_t value;
};

// The user's formation and tactics in a competition: 74 values.
//   0      formation in use when the strategy screen was last opened
//   1      formation chosen by the user (0-23)
//   2-21   tactic and strategy values (-1: the team's own)
//   22-43  eleven (x, z) formation offsets
//   44-73  squad order, thirty slots
struct SingleRuleStrategyItem {
    enum { kValues = 74, kOffsets = 22, kSquadOrder = 44, kOlderValues = 44 };
    int32_t values[kValues];
};
static_assert(sizeof(SingleRuleStrategyItem) == 296, "strategy item is 296 bytes");
