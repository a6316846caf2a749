// The match device as the store's source of formation positions: the roster
// operations of the tournament store (which lives below the match) read the
// slot positions and line digits of a formation through it.
#pragma once

class CDevice;

// Makes device the store's source (the latest device built wins).
void RegisterFormationPositions(const CDevice* device);
// Clears the store's source when it is device.
void UnregisterFormationPositions(const CDevice* device);
