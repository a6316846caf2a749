// The match's event log for people and tests: with TOLVANE_DEBUG_EVENTS=<file>
// in the environment every match event (goal, state changes such as kick-off,
// corner, throw-in, free kick, card and period end, replays) and every sound
// the game asks for is written to <file>, one line each:
//
//   <ms> <frame> event <kind> [side]
//   <ms> <frame> event <kind> <side> <player id>
//   <ms> <frame> sound <request> <id>[,<id>...] <name of the first id>
//
// ms counts from the program's start (steady clock), frame is the number of
// logic frames the match has run. Requests: "stream" (a commentary piece
// asked for), "sequence" (pieces to play one after another), "play" (a
// sound that reached the director's player: music, effect or commentary, by
// its id range) and "music". The player events name who: "started" (each
// of the eleven at the first kick-off), "came_on" and "went_off" (a
// substitution), "yellow_card", "red_card", "scorer", "own_goal_by" and
// "assist" (after the goal's event). At full time the statistics screen adds
// what it shows: "full_time_stats <side> goals G shots S on_target T yellow
// Y red R" and "rated <side> <player id>" for every player it rates.
// Without the variable nothing is written and the
// calls cost one test.
#pragma once

namespace MatchEventLog {

// True when the log is written (the variable is read once).
bool Enabled();

// One more logic frame of the match.
void NextFrame();

// A match event by name; side 0 or 1 of the team it concerns, -1 none.
void Event(const char* kind, int side = -1);

// A match event that concerns one player of side 0 or 1.
void PlayerEvent(const char* kind, int side, int playerId);

// A line of free text after "event " (the statistics screen's figures).
void Text(const char* text);

// The match has entered a state (MATCH_STATE numbers); logged by name.
void MatchState(int state, int side);

// A sound request (see above) of one id or of a sequence of ids.
void Sound(const char* request, const int* ids, int count);
inline void Sound(const char* request, int id) { Sound(request, &id, 1); }

}  // namespace MatchEventLog
