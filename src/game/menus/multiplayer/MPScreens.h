// What the multiplayer entry screens share: ending the session that a
// screen leaves behind, and making a fresh one.
#pragma once

class CGame;

namespace MPScreens {

// Deletes the game's multiplayer manager (its transport closes) and clears
// every pointer to it; nothing is reported as lost.
void DeleteManager(CGame* game);
// Deletes any manager left and makes a new one (searching for hosts, in
// network mode 1).
void NewManager(CGame* game);

}  // namespace MPScreens
