// The commentary's recorded player names.
#pragma once

class CPlayer;

// The stream entry of the player's recorded surname (add a reading to it for
// the other readings), -1 when his name has no recording.
int PlayerNameStreamEntry(const CPlayer* p);
