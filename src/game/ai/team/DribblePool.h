// The dribble pool: decides what the computer-run ball owner does next:
// dribble, pass or shoot.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/team/AIPool.h"

class CPlayer;
class CTeam;

class CDevice;

// The kinds of decision of the computer's ball carrier (the index of a
// candidate, and the value of the current decision).
enum CPU_DECIDE_TYPE : int32_t {
    CPU_DECIDE_DRIBBLE = 0,
    CPU_DECIDE_SHORTPASS = 1,
    CPU_DECIDE_LOBPASS = 2,
    CPU_DECIDE_LONGPASS = 3,
    CPU_DECIDE_SHOOT = 4,
    CPU_DECIDE_THROUGHPASS = 5,
    CPU_DECIDE_CROSS = 6,
    CPU_DECIDE_FRONTPASS = 7,
    CPU_DECIDE_CONTROL = 8,
    CPU_DECIDE_RESERVED = 9,
    CPU_DECIDE_COUNT = 10,
};

// One scored candidate decision.
struct _CPUDecision {
    int32_t m_nType = -1;        // CPU_DECIDE_TYPE, -1 after clearing
    int32_t m_nScore = -1;       // weight; feasible at 1 or more
    int32_t m_nLevel = 0;        // block level 0-5 (shot: quality 0-5)
    int32_t m_nDirection = 0;    // 16-way direction to the target
    int32_t m_nTargetThreat = 0; // the target player's threat value
    int32_t m_nTeamDir = 0;      // direction in the team's own orientation
    CPlayer* m_pTarget = nullptr;  // receiving team-mate, null for dribble or shot
    M3DXVector3 m_vTarget;       // target point (shot: y carries the strength)
    int32_t m_nForward = 0;      // 2 toward the attacked goal, 1 sideways, 0 backward
};

// Weights by the carrier's field area (rows 0-6) and CPU_DECIDE_TYPE (0-8).
extern const int32_t STAND_POINTS[7][9];

class CDribblePool : public CAIPool {
public:
    enum { kLevel = 0, kCapacity = 1 };

    void Update() override;
    void InitializePool(CTeam* team) override;
    AI_POOL_TYPE GetType() override { return AI_POOL_DRIBBLE; }

    int8_t m_bActionStarted = 0;
    M3DXVector3 m_vDribbleDest;  // destination last given to the Dribble command
    int8_t m_bFastRun = 0;  // run type last given with the Dribble command
    float m_fActionTimer = 0.0f;  // frames since added or since the last started action
    int32_t m_iCarrierCrowd = 0;  // the ball holder's crowding
    CDevice* m_pDevice = nullptr;  // the match device (AI parameter block)
    _CPUDecision m_Decision;  // the current decision
    _CPUDecision m_ChosenDecision;  // the decision last chosen
    _CPUDecision m_SavedDecision;  // re-applied while the decision delay runs
    int8_t m_bDirect = 0;  // first-time decision on reception
    int32_t m_iArea = 0;  // the carrier's combined area 0-6
    int32_t m_iFieldArea = 0;  // the carrier's field area 0-6
    int32_t m_iFormationAreaIn = 0;
    int32_t m_iFormationArea = 0;
    _CPUDecision m_Candidates[10];  // one candidate per CPU_DECIDE_TYPE
    int8_t m_bFastDribbleFlag = 0;
    int8_t m_bPending = 0;  // decision made, kick not started yet
    // Frames the pending decision has waited for its kick; past
    // kPendingLimitFrames it is drawn anew instead of being kept.
    float m_fPendingFrames = 0.0f;
    static constexpr float kPendingLimitFrames = 20.0f;
    float m_fControlTimer = 0.0f;  // frames since the member was added
    int32_t m_iMateArea[11] = {};
    int32_t m_iMateFieldArea[11] = {};
    int32_t m_iMateFormationArea[11] = {};
    int32_t m_iMateFreedom[11] = {};  // 0-10
    int8_t m_bSafeDribble = 0;  // drawn on Add
    M3DXVector3 m_vClearPoint[4];  // clearance points; zero = not set
    float m_fDecisionDelay = 0.0f;  // frames before the next decision

    // --- Decision cycle and dribbling -------------------------------------------
    // The source of the pool's random draws: Math::Random unless a test gives
    // its own.
    struct CDecisionDraw {
        virtual ~CDecisionDraw() {}
        virtual int Random(int a, int b);  // a to b inclusive
    };
    CDecisionDraw* m_pDraw = nullptr;  // not owned; null: Math::Random
    int Draw(int a, int b);

    // Touch control: the field slot of the team-mate the user touched (-1
    // none) and whether the user asks, by touch, for a pass to him now. The
    // touched player counts as a better short-pass receiver; with the request
    // (and him under the user's control) the carrier passes to him.
    int32_t m_iTouchPassSlot = -1;
    int8_t m_bTouchPassRequest = 0;
    void SetTouchPass(int slot, int8_t request);
    // The touched player with a pending request, in touch control, in open
    // play, with a human pad on the team.
    bool IsTouchPassAsked(const CPlayer* mate);
    // Delay counters of the direct decision path (CheckPosition, DoDribble);
    // Add resets them for every new carrier. Kept in the pool so that two
    // matches never share them.
    int32_t m_nDecisionDelayFrames = 0;
    int32_t m_nDribbleDirChangeDelayFrames = 0;

    bool Add(int slot) override;
    int Remove(int slot) override;

    // Runs one full decision for the carrier; the current CPU_DECIDE_TYPE
    // (-1 none). direct is 1 for a first-time decision on reception.
    int32_t Decide(CPlayer* carrier, int8_t direct);
    // Carries out the current decision; 1 when a kick started.
    int8_t DoDecide(CPlayer* carrier);
    // Clears the candidates and gathers areas and freedom values.
    void InitDecide(CPlayer* carrier);
    // Weights the feasible candidates and draws the decision.
    void SelectDecide(CPlayer* carrier);
    // Ball control right after reception; 1 when the carrier only controls.
    int8_t SelectControl(CPlayer* carrier);
    // The ordered kill/scale rules between the weighted candidates.
    void ComputePriority(CPlayer* carrier);

    // Weighted draws (draw null: Math::Random). The index of the entry drawn
    // in proportion to the positive scores; -1 when they sum to 0.
    static int ChooseRotarytable(_CPUDecision* list, int count, CDecisionDraw* draw = nullptr);
    // The same over three lists taken as one of 3*count entries: i, count + i
    // or 2*count + i.
    static int ChooseRotarytable(_CPUDecision* a, _CPUDecision* b, _CPUDecision* c, int count,
                                 CDecisionDraw* draw = nullptr);
    // Draw over entries 1..count-1 scoring at least minimum, with a second
    // acceptance draw; -1 when nothing is taken.
    static int SelectOneDecision(_CPUDecision* list, int count, int minimum, int8_t force,
                                 CDecisionDraw* draw = nullptr);
    // Index of the largest (first) and of the smallest (second) of a, b, c.
    static void GetMaxIndex(int a, int b, int c, int* first, int* second);

    // Dribbling.
    void SelectDribble(CPlayer* carrier);
    int8_t bFastDribble(CPlayer* carrier, int degree);
    void DoDribbleEX(CPlayer* carrier);
    int32_t GetOpPlayerAroundMe(CPlayer* player, int radius);
    int32_t NeedTurnFrame(CPlayer* player, int dir);
    // Whether an opponent within 0x2000 runs faster than the carrier.
    int8_t ComputePressingPlayer(CPlayer* carrier);
    int8_t IsNeedClear() { return 0; }
    // Whether the carrier should prefer the wide dribbling lanes.
    bool IsWideDribbler(CPlayer* carrier);
    // The match state changed fewer than frames ago after a goal or kick-off.
    bool AfterRestart(int frames) const;

    // AI parameter word n of the match device (0 without a device or for an
    // index outside the block).
    int32_t AIParam(int n) const;
    // --- end decision cycle ----------------------------------------------------
    // --- Passing and shooting ----------------------------------------------------
    // Fills the short (1), lob (2), through (5) and front (7) pass candidates.
    void SelectPass(CPlayer* carrier);
    // Fills the long-ball candidate (3) and the clearance points.
    void SelectLongPass(CPlayer* carrier);
    // Fills the cross candidate (6).
    void SelectCross(CPlayer* carrier);
    // Receiver ratings shared with the set-piece pools, the goalkeeper's run
    // with the ball and the go-for-ball pool; 0 = impossible. A negative
    // carrierCrowd makes the scorer count the crowding itself.
    int32_t GetShortPassScore(CPlayer* receiver, int carrierCrowd);
    int32_t GetLongPassScore(CPlayer* receiver, int carrierCrowd);
    int32_t GetThroughPassScore(CPlayer* receiver, M3DXVector3* destination);
    int32_t GetLongThroughPassScore(CPlayer* receiver, M3DXVector3* destination);
    // 1 when the mate stands beyond the opponents' offside line (a mate just
    // beyond it is judged offside only most of the time).
    int8_t IsPlayerOffside(CPlayer* player);
    // Raises the scores of 11 entries by the carrier's and the team's tactics.
    void ComputePassTactic(_CPUDecision* list, int* best, CPlayer* carrier);
    // Lane 0, 1 or 2 of a point across the pitch, in the team's orientation.
    int GetPassPosition(M3DXVector3 point);
    // The opponent who reaches point within frames (slot), or -1.
    int FindNearOpPlayerInThroughPass(CPlayer* carrier, M3DXVector3 point, int frames, int* bestFrames);
    // Fills the shot candidate (4).
    void SelectShoot(CPlayer* carrier);
    // The team has gone a long stretch of the match clock without a shot
    // (the shot choice then keeps every chance, see SelectShoot).
    bool IsShotDrought() const;
    // The team has gone most of a half without a shot: an open shot from the
    // centre of the middle third is taken at once (see ComputePriority).
    bool IsLongShotDrought() const;
    // The best open angle at the attacked goal past all opponents and the shot
    // quality 0-5.
    void CheckBestShootAngle(CPlayer* shooter, int* angle, int* quality);
    // The open angle range beside the opposing goalkeeper; always 1.
    int32_t CheckShootAngle(CPlayer* shooter, int* low, int* high);

    // --- The direct decision path --------------------------------------------------
    // An older, simpler decision path beside the weighted cycle: the carrier
    // weighs every team-mate's best pass and a long shot against keeping the
    // ball (CheckPosition), carries the result out (DoDecision) and otherwise
    // dribbles toward the goal (DoDribble). The decision cycle above does not
    // use it.
    _CPUDecision m_DirectDecision;  // kept apart from m_Decision
    int32_t m_nDirectAction = 0;     // its kick's action code, 0 none (keep the ball)
    int32_t m_nDirectDribbleDir = -1;  // DoDribble's current pitch direction
    static constexpr int kDirectDecideCount = 12;  // keep, mates 1-10, long shot
    // Weighs the carrier's options through SelectOneDecision, the carrier's own
    // score of keeping the ball being the minimum an option has to beat. The
    // chosen option goes to m_DirectDecision; returns its CPU_DECIDE_TYPE, or
    // CPU_DECIDE_DRIBBLE when he keeps the ball (-1 without a carrier). A new
    // choice is made only once the decision delay has run out.
    int32_t CheckPosition(CPlayer* carrier);
    // Carries out m_DirectDecision; 1 when a kick started. Below difficulty 1
    // a kick is tried only every other time at random.
    int8_t DoDecision(CPlayer* carrier);
    // Dribbles toward the goal (or along the dribble candidate); a new
    // direction is taken only once the direction delay has run out.
    void DoDribble(CPlayer* carrier);
    // Sets the score of every candidate but keep to 0.
    void DelOtherDecide(int keep);
    // 1 when the carrier should shoot now (m_DirectDecision then holds the shot).
    int8_t CheckShoot(CPlayer* carrier);
    // The shot's score (0 none), 0 as well when a pass or a through pass
    // scores higher; aim gets the point (y: strength).
    int32_t GetShootScore(CPlayer* shooter, M3DXVector3* aim);
    // A shot from the middle of the attacking third: 0 elsewhere, when the path
    // is blocked or the goal mouth is shut; aim gets the point (y: strength).
    int32_t GetLongShootScore(CPlayer* shooter, M3DXVector3* aim);
    // The ball owner's score of keeping the ball, on the scale of the pass
    // scores; 0 when he does not hold the ball.
    int32_t GetBallOwnerScore(CPlayer* owner);
    // --- end passing and shooting ------------------------------------------------
};
