// Body contact between players: keeps players from running through each
// other and turns close contact with the ball owner into a pushing and
// pulling duel that can end with the ball knocked loose or the challenger
// staggering. It runs once per logic frame after every player has moved.
// Its own data is an occupancy grid of the pitch, rebuilt every frame.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/match/AIBase.h"

class CPlayer;

class CPlayerShove : public CAIBase {
public:
    enum {
        kGridColumns = 33,  // grid columns -16..16
        kGridRows = 21,     // grid rows -10..10
        kGridCells = kGridColumns * kGridRows,
    };

    CPlayerShove();
    virtual ~CPlayerShove();
    CPlayerShove(const CPlayerShove&) = delete;
    CPlayerShove& operator=(const CPlayerShove&) = delete;

    // The frame's contact pass over both teams.
    void ShoveAll();
    void DoShoveWithOwner(CPlayer* player, signed char sameTeam);
    void DoShoveWithoutOwner(CPlayer* a, CPlayer* b);
    void UpdateShoveFacingLongPass(CPlayer* a, CPlayer* b, int overlap);
    void CheckAndDoFool(CPlayer* player);
    void DoFool(CPlayer* player, int strengthGap);
    void AdjustShoveValue(CPlayer* a, CPlayer* b, int& strengthA, int& strengthB);
    bool IsPlayerRunningOrStand(CPlayer* p);
    void SetGridValue(int column, int row, int value, int key);
    bool IsGridClosed(int column, int row) const;

    // Cell of grid column c (-16..16) and row r (-10..10), column-major;
    // four one-byte entries: 0 and 1 team 0's players, 2 and 3 team 1's.
    static int CellIndex(int column, int row) { return (column + 16) * kGridRows + (row + 10); }
    // The player entry e (0-3) of a cell names; an entry holds field slot + 1
    // so that an empty entry (0) differs from the goalkeeper's.
    CPlayer* GridPlayer(int entry, uint32_t cell) const;

    uint32_t m_Grid[kGridCells];
    // Where each player (team, slot) stood when the last pass ended: where
    // the next frame finds him. A frame's pushes carry a player no farther
    // from there than his own step of the frame or a sprint's step.
    M3DXVector3 m_vPassEnd[2][11];
};
