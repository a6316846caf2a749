// Ranks candidate players by how well they lie in a given direction from a
// point: the set-piece taker's state starts a sort at the taker's position
// and facing, adds his team-mates and takes the best-placed one as the
// receiver. Positions come in match units; the sort works in render units
// (match units / 16).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"

class CNearByPlayerSort {
public:
    enum {
        kCapacity = 10,       // enough for the ten team-mates of a taker
        kWorstScore = -4096,  // opposite the reference direction, and empty entries
    };

    struct Entry {
        int32_t score;  // 4096 = exactly in the reference direction
        int32_t index;  // the caller's player index
    };

    CNearByPlayerSort();
    virtual ~CNearByPlayerSort() {}

    // Starts a new sort from position (match units) looking along the
    // 16-bit angle (0 = -z, a quarter turn = +x).
    void BeginNewSort_ForClientPlacement(M3DXVector3 position, int angle);
    // Starts a new sort from origin (render units; its height is dropped)
    // looking along direction (any length, made unit): the placement
    // camera's eye and view.
    void BeginNewSort(M3DXVector3 origin, M3DXVector3 direction);
    // Adds a candidate at position (match units) with the caller's index.
    // A candidate beyond the capacity is refused (false).
    bool AddPlayerPositionToSort(M3DXVector3 position, int index);
    // Sorts the entries, best first (equal scores keep the order they were
    // added in), and returns the index of the best one; 0 with none added.
    int GetNearByPlayerIndex();

    int32_t m_nCount;
    Entry m_aEntries[kCapacity];
    M3DXVector3 m_vOrigin;  // render units, y = 0
    M3DXVector3 m_vRefDir;  // length 4096
};
