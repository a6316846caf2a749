// The formation pool: keeps the team's free outfield players in their
// formation shape. Each member gets, at a pace that depends on the
// difficulty, a target point from the team's formation record for the ball's
// zone, with the team's mentality, tactic values and the pitch limits
// applied, and runs, turns or drifts there.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;
struct _TeamFormation;
struct _TeamFormation_PlayerInfo;

class CFormationPool : public CAIPool {
public:
    enum { kLevel = 5, kCapacity = 11 };

    // What a member is doing (m_iMemberState).
    enum {
        kMemberMoving = 0,
        kMemberWatching = 1,
        kMemberSettled = 2,
    };

    int GetLevel() override { return kLevel; }
    bool Add(int slot) override;
    int Remove(int slot) override;
    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_FORMATION; }

    // The ball owner changed: every member gets a refresh bonus.
    void ForceRefresh();
    // Where the player would stand for a ball at ballPoint (world x and z);
    // returns the formation entry he follows and the ball's zones.
    const _TeamFormation_PlayerInfo* GetMyPosition(CPlayer* player, int* outX, int* outZ, M3DXVector3 ballPoint,
                                                   const _TeamFormation_PlayerInfo* unused = nullptr,
                                                   int* xZone = nullptr, int* zZone = nullptr);
    // What GetMyPosition takes from the ball point, the same for every
    // player of the team (the ball's zones and fractions, the formation
    // record, the midfielder who drops back and who covers him): worked out
    // once, it places the whole team for that ball point.
    struct BallShape {
        const _TeamFormation* record = nullptr;
        int xZone = 0, zZone = 0, half = 0;
        bool attacking = false;  // m_sTeamStateEx is 1
        int b = 0;               // x fraction
        int c = 0;               // z fraction
        int ballX = 0;           // team orientation
        int ballCellZ = 0;
        bool cover = false;
        CPlayer* coverPlayer = nullptr;
        CPlayer* mover = nullptr;
        int matchState = 0;
        // Open play: the column shift of each line (1..3) from mentality and
        // tactic, whether the attack holds its shape (the one who drops back
        // and his cover), the farthest column, the width in per cent.
        int lineShift[4] = {};
        bool holdShape = false;
        int maxGridX = 0;
        int width = 100;
        int offside = 0;          // team orientation
        bool ballWide = false;    // the ball out near a touch line
        bool forwardHold = false; // the forward waits on the offside line
    };
    // false when the team has no device (GetMyPosition gives nullptr then).
    bool ShapeForBall(M3DXVector3 ballPoint, BallShape& shape);
    // GetMyPosition for a shape worked out by ShapeForBall, the team and the
    // players unchanged since.
    const _TeamFormation_PlayerInfo* PlaceInShape(const BallShape& shape, CPlayer* player, int* outX, int* outZ);
    // PlaceInShape in two steps, for a caller that places the team twice
    // with only m_iLineShift changed in between: the place before the line
    // shift (team orientation x, world z), and the rest from it.
    struct Placed {
        int x = 0;
        int Z = 0;
    };
    // The entry, or nullptr without a player or at a corner (its placing
    // draws random numbers for each placing: use PlaceInShape there).
    const _TeamFormation_PlayerInfo* PlaceInShapeBeforeShift(const BallShape& shape, CPlayer* player, Placed* placed);
    void FinishPlace(CPlayer* player, const BallShape& shape, Placed placed, int* outX, int* outZ);
    // m_iMemberState of the member in that slot (-1 when not a member).
    int GetFormationType(int slot);
    // The formation entry (xZone, zZone, half) the player follows.
    const _TeamFormation_PlayerInfo* GetPlayerInfo(CPlayer* player, int xZone, int zZone, int half);
    void SetupMidAndDefCenterInformation(int& midSlot, int& defSlot);
    bool IsThePlayerThatNeedMoveBack(int midSlot, int defSlot, CPlayer* player);
    // Refreshes one member's target and gives him his command.
    void UpdateOnePlayer(CPlayer* player, int index, const M3DXVector3& reference);
    // The same with the team's shape for the reference point already worked
    // out by ShapeForBall (known). Without it, the shape for *reference is
    // worked out here, or none when reference is nullptr too.
    void UpdateOnePlayer(CPlayer* player, int index, const BallShape* known, const M3DXVector3* reference = nullptr);

    int32_t m_iRefreshBonus[11] = {};  // by slot: set by Add and ForceRefresh
    int32_t m_iMemberState[11] = {};  // by member: 0 moving, 1 arrived and watching, 2 settled
    float m_fRefreshTimer[11] = {};  // by slot: time since the last refresh
    M3DXVector3 m_vWanderPoint[11];  // by member: the point an idle member drifted to
    float m_fIdleTimer[11] = {};  // by member: time a settled member has stood still
    int32_t m_iLineShift = 0;  // x shift added to every target
    M3DXVector3 m_vReference;  // the point for which targets are computed

private:
    void InnerPosition(CPlayer* player, const _TeamFormation_PlayerInfo* entry, const BallShape& in, int* outX,
                       int* outZ);
    Placed PlaceBeforeShift(CPlayer* player, const _TeamFormation_PlayerInfo* entry, const BallShape& in);
    void ClearMembers();
};
