// Rates a goal of the human-controlled side: 4.0 plus twelve bonuses (long
// range, tight angle, kind of shot, difficulty, woodwork, corner placement,
// opponents beaten, one-two, skill move, run with the ball, first time,
// direct free kick). While play goes on it only records facts about the
// current attack; the bonuses are worked out when a goal is scored. One
// object lives for one match game state.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"

class CPlayer;
class CTeamManager;
struct _FootBallStatus;

// Kind of the last shot, one bit per kind (0 none).
typedef int32_t SHOOT_TYPE;
enum {
    SHOOT_TYPE_NONE = 0,
    SHOOT_TYPE_1 = 1,
    SHOOT_TYPE_NORMAL = 2,            // not past the keeper
    SHOOT_TYPE_TURNING = 4,           // behaviours 132, 133
    SHOOT_TYPE_HALF_VOLLEY = 8,       // behaviours 126, 127
    SHOOT_TYPE_16 = 16,
    SHOOT_TYPE_DIVING_HEADER = 32,    // behaviour 125
    SHOOT_TYPE_PAST_KEEPER = 64,
    SHOOT_TYPE_128 = 128,
    SHOOT_TYPE_256 = 256,
    SHOOT_TYPE_512 = 512,
    SHOOT_TYPE_BICYCLE = 1024,        // behaviour 124
};

class CGoalRatingManager {
public:
    enum { kBonuses = 12 };
    // The point the distance and angle are measured to: 256 units behind
    // the goal line of the attacked goal.
    enum { kTargetX = 135424 };
    // Tuning variables 360..371 ("GRS_DIST_TO_GOAL" ...) show the bonuses.
    enum { VAR_GRS_FIRST = 360 };
    // Index of a bonus.
    enum {
        BONUS_DISTANCE = 0,
        BONUS_ANGLE = 1,
        BONUS_KIND = 2,
        BONUS_DIFFICULTY = 3,
        BONUS_POSTS = 4,
        BONUS_SHOT_POSITION = 5,
        BONUS_DRIBBLED = 6,
        BONUS_ONE_TWO = 7,
        BONUS_SPECIAL_DRIBBLE = 8,
        BONUS_DISTANCE_WITH_BALL = 9,
        BONUS_FIRST_TIME = 10,
        BONUS_FREE_KICK = 11,
    };

    CGoalRatingManager();
    virtual ~CGoalRatingManager();

    CGoalRatingManager(const CGoalRatingManager&) = delete;
    CGoalRatingManager& operator=(const CGoalRatingManager&) = delete;

    // The one object: Create makes it (replacing any previous one),
    // GetInstance returns it (null before Create and after Destory),
    // Destory drops it and returns 0.
    static CGoalRatingManager* Create();
    static CGoalRatingManager* GetInstance();
    static int Destory();

    int GetBallOwnerTeamID() const { return m_nOwnerTeam; }
    void SetBallOwnerTeamID(int id) { m_nOwnerTeam = (int16_t)id; }
    int GetBallOwnerPlayerID() const { return m_nOwnerPlayer; }
    void SetBallOwnerPlayerID(int id) { m_nOwnerPlayer = (int16_t)id; }
    void SetGetBallPosition(const M3DXVector3& v) { m_vGetBallPos = v; }
    void SetShootPosition(const M3DXVector3& v) { m_vShootPos = v; }
    void SetShootPoint(const M3DXVector3& v) { m_vShootPoint = v; }
    void SetShootType(SHOOT_TYPE t) { m_nShootType = t; }
    void AddPostHitCounter() { ++m_nPostHits; }
    void SetCPUDribbledCounter(unsigned mask) { m_uDribbledMask |= mask; }
    void SetOneTwoCondition() { m_nOneTwo = 1; }
    void SetSpecialDribbleCondition() { m_nSpecialDribble = 1; }
    void SetInstantShootCondition(unsigned v) { m_uInstantShot = v; }
    void SetDirectFreeKickCondition(unsigned v) { m_uDirectFreeKick = v; }

    // Facts fed during play. A player who gains the ball: a change of side
    // starts a new attack where he won it; a backward pass moves its start
    // to the receiver.
    void UpdateGetBallPosition(const M3DXVector3& position, CPlayer* player);
    // The ball's every update: the start of the attack follows the ball
    // when it goes back beyond it.
    void UpdateFootBallPosition(const M3DXVector3& position, CTeamManager* teamManager,
                                const _FootBallStatus* ball);
    // Owner team -1; the shot facts and all bonuses 0.
    void Reset();
    // Works out the twelve bonuses of a goal.
    void Calcuate();
    // 4 plus the twelve bonuses, added in their order.
    float GetTotalScore() const;
    float GetBonus(int i) const { return (i >= 0 && i < kBonuses) ? m_fBonus[i] : 0.0f; }

    // The twelve bonuses from the recorded facts, in their order.
    float Calcuate_Dist_To_Goal_Bonus() const;
    float Calcuate_Angle_Of_Shoot_Bonus() const;
    float Calcuate_Kind_Of_Shoot_Bonus() const;
    float Calcuate_Difficulty_Level_Bonus() const;
    float Calcuate_Nb_Post_Bonus() const;
    float Calcuate_Shoot_Position_Bonus() const;
    float Calcuate_CPU_Dribble_Bonus() const;
    float Calcuate_One_Two_Bonus() const;
    float Calcuate_Dribble_Bonus() const;
    float Calcuate_Dist_With_Ball_Bonus() const;
    float Calcuate_Pass_Type_Bonus() const;
    float Calcuate_Free_Kick_Bonus() const;

    // The team manager of the match being rated (taken from the ball's and
    // the players' updates; the side flags and the difficulty come from it).
    void SetTeamManager(CTeamManager* tm) { m_pTeamManager = tm; }

    int16_t m_nOwnerTeam = -1;       // side whose attack is recorded; -1 none
    int16_t m_nOwnerPlayer = 0;      // index 0..10 of that side's last player on the ball
    M3DXVector3 m_vGetBallPos;       // where the attack is counted from
    M3DXVector3 m_vShootPos;         // where the shooter stood
    M3DXVector3 m_vShootPoint;       // the ball path's destination at the shot
    SHOOT_TYPE m_nShootType = SHOOT_TYPE_NONE;
    int32_t m_nPostHits = 0;
    uint32_t m_uDribbledMask = 0;    // bit n: player n was beaten
    int32_t m_nOneTwo = 0;
    int32_t m_nSpecialDribble = 0;
    uint32_t m_uInstantShot = 0;
    uint32_t m_uDirectFreeKick = 0;
    float m_fBonus[kBonuses] = {};

private:
    // Whether side 0/1 attacks toward +x (its side flag); without a match
    // side 0 does.
    bool AttacksPlusX(int team) const;
    M3DXVector3 GoalTarget() const;
    // The match device's difficulty level (0 without a device).
    int DifficultyLevel() const;

    CTeamManager* m_pTeamManager = nullptr;  // not owned

    static std::unique_ptr<CGoalRatingManager> s_instance;
};
