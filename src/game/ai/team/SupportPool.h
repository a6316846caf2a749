// The support pool: team-mates who move to help the ball owner. The team's
// support assignment puts players in with a support kind; every frame the
// pool runs each member toward the point chosen for his kind (a forward
// run, a short step into a free neighbouring cell, a run into open space or
// a fixed point of a special area) and lets him go once he has arrived and
// waited, or when the ball is held in hands.
//
// The searches work on the team's occupancy grid m_PosGrid (33 columns by
// 21 rows of 8,192-unit cells; a value of 0 or less is free). A player's
// cell there is his team-orientation cell times the side sign s (+1 for a
// team with m_bSide set, -1 otherwise) plus 16 (column) and 10 (row).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

// Kinds of support.
enum _SupportType : int32_t {
    SUPPORT_NONE = 0,
    SUPPORT_FORWARD_RUN = 1,
    SUPPORT_SCOOP = 2,
    SUPPORT_SEEK_SPACE = 3,
    SUPPORT_SPECIAL_AREA = 4,
    SUPPORT_WAITING = 5,
};

// Per field slot: the player's support job.
struct _Supporter {
    int32_t m_nType = 0;        // _SupportType
    int32_t m_nPrevType = 0;    // the last kind other than 5
    M3DXVector3 m_vTarget;      // current support point
    float m_fWait = 0.0f;       // nominal frames
    int32_t m_nStep = 0;        // 0 choose and start, 1 moving
    int32_t m_nSpecialArea = 0;
    int32_t m_nSpecialSet = 0;
};

// Support codes by [ball zone][position row][distance column].
extern const int32_t stSupportDecide[3][7][4];

class CSupportPool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 11 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_SUPPORT; }
    using CAIPool::Add;
    // Puts the player of field slot slot into the pool with a support kind
    // (a current member gets the new kind and starts over). Kind 3 is
    // refused for deep midfielders, centre backs and the last central
    // midfielder of a team without a deep midfielder. True when he is (now)
    // a member.
    virtual bool Add(int slot, int type);
    // Stores prev as the previous kind, then Add(slot, type).
    bool Add(int slot, int type, int prev);
    // The special-area set and number of a member's kind-4 run.
    void SetSpecialArea(int slot, int set, int area);
    // Marks in dirs (entries 1-3; the caller clears all eight) the seek
    // directions that are allowed for player toward the ball carrier;
    // true when any is set.
    bool GetSeekDir(CPlayer* player, CPlayer* carrier, int8_t* dirs);
    // A support kind proposed from the player's post, his ball distance and
    // the ball's zone (the older assignment's choice).
    int GetSupportType(int slot);
    // Whether any member runs to seek space.
    bool HavePlayerForSeekingSpace();

    // One member's frame.
    void UpdateOneSupporter(int slot);
    // The member's support point for his kind, into m_Supporter[slot].
    void GetSupportPostion(int slot);
    // The seek-space point (kind 3); 0 when no free cell was found (the
    // point is then 40,960 ahead of the player).
    int GetBestSeekPositionEX(int slot, M3DXVector3* out);
    // The scoop point (kind 2): 12,288 toward a free neighbouring cell.
    void GetBestScoopPositionEX(int slot, M3DXVector3* out);
    // Allowed move directions (allowed[k] for 16-way direction 2k) of the
    // member around the ball carrier; true when any is allowed.
    bool GetSupportDir(int slot, int8_t* allowed, int kind);

    _Supporter m_Supporter[11];  // by field slot

private:
    // The ball owner, else the team's ball receiver; null for neither.
    CPlayer* SupportReference() const;
    // Grid value of a cell (outside the grid: 3, taken).
    int CellValue(int col, int row) const;
    // Adds (set) or removes the marks that keep a seek search away from the
    // cell (col, row).
    void MarkSeekPattern(int col, int row, bool set);
    // Side-preference bit from the player's post and abilities.
    int PostSideBit(CPlayer* p) const;
    // Gives RunTo or re-aims a running one (the command, or the state for
    // the scoop).
    void RunToPoint(CPlayer* p, int kind, const M3DXVector3& point);
};
