// A formation as the formation file stores it: the line-up digits, the base
// cell and zone of every outfield slot, and the cell each slot takes for every
// ball zone, once for a team that has the ball and once for a team that
// defends. All values are signed bytes; the record is 3,066 bytes with no
// padding, so it is read from the file in a single read.
#pragma once

#include <cstdint>

// One slot's place (6 signed bytes): a cell of the team's 33 x 21 grid in the
// team's own orientation (columns -16 at the own goal line to 16, rows -10 to
// 10 across the pitch) and how far the slot's zone reaches from it, in cells.
struct _TeamFormation_PlayerInfo {
    signed char m_nCol;        // grid column x
    signed char m_nRow;        // grid row z
    signed char m_nBack;       // columns the zone reaches behind x
    signed char m_nForward;    // columns the zone reaches ahead of x
    signed char m_nSideLeft;   // rows the zone reaches to one side of z
    signed char m_nSideRight;  // rows the zone reaches to the other side of z
};

enum {
    kFormationCount = 24,          // formations in the file
    kFormationFieldSlots = 10,     // outfield slots 1..10 (the keeper has no entry)
    kFormationBallRows = 5,        // ball zones across the pitch (z)
    kFormationBallCols = 5,        // ball zones along the pitch (x)
    kFormationSituations = 2,      // 0 the team is not defending, 1 it defends
    kFormationGridLines = 4,       // grid lines per axis in the file header
    kFormationRecordSize = 3066,   // bytes of one `_TeamFormation`
};

struct _TeamFormation {
    // '0' + the number of defenders, midfielders and forwards.
    signed char m_cDefenders;
    signed char m_cMidfielders;
    signed char m_cForwards;
    // Kept with the record (the fourth character of a formation's label).
    signed char m_cExtra[3];
    // Base entry of slot i (1..10) is m_Base[i - 1] (offset 6 i).
    _TeamFormation_PlayerInfo m_Base[kFormationFieldSlots];
    // Entry of slot i for situation c, ball row r and ball column k
    // (offset 66 + 1,500 c + 300 r + 60 k + 6 (i - 1)).
    _TeamFormation_PlayerInfo m_Pos[kFormationSituations][kFormationBallRows][kFormationBallCols]
                                   [kFormationFieldSlots];

    const _TeamFormation_PlayerInfo& Base(int slot) const { return m_Base[slot - 1]; }
    const _TeamFormation_PlayerInfo& Entry(int situation, int row, int col, int slot) const
    {
        return m_Pos[situation][row][col][slot - 1];
    }
};

static_assert(sizeof(_TeamFormation_PlayerInfo) == 6, "formation entry is 6 bytes");
static_assert(sizeof(_TeamFormation) == kFormationRecordSize, "formation record is 3,066 bytes");
