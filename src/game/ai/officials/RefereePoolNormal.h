// Referee pool of open play: the chief keeps to his diagonal zone with a
// clear view of the ball, the linesmen follow their offside lines.
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereePool.h"

// The chief's zone line: vecL0 - vecL1 - vecR1 - vecR0 (ground points).
extern const M3DXVector3 vecL0;
extern const M3DXVector3 vecL1;
extern const M3DXVector3 vecR1;
extern const M3DXVector3 vecR0;

// c lies between a and b, both ends included, in either order.
bool IsBetween(int a, int b, int c);
// The direction from origin to p lies on the arc from angle a upward to b.
bool IsPtInSector(const M3DXVector3& p, const M3DXVector3& origin, int a, int b);
// Whether a ground point lies in the area the chief may patrol.
bool IsPtInChiefRefereeZone(const M3DXVector3& p);
// The ray from p along the angle cut with the diagonal of the zone, else
// with the short edge on p's side. A hit ahead gives 1; a hit behind gives
// allowBack; no hit gives 0 with out = p. out.y is 0.
int GetIntersectPtOfLineAndChiefZone(const M3DXVector3& p, int angle, M3DXVector3& out, int allowBack);
// The circle of radius r around c cut with the line through a and b: the
// number of points (0..2), ordered by increasing x.
int GetIntersectPtOfCircleAndLine(const M3DXVector3& c, int r, const M3DXVector3& a, const M3DXVector3& b,
                                  M3DXVector3& out1, M3DXVector3& out2, bool segmentOnly, bool keepEnds);
// Up to two cuts of the circle of radius r around c with the zone line.
int GetIntersectPtOfCircleAndChiefZone(const M3DXVector3& c, int r, M3DXVector3& out1, M3DXVector3& out2);

class CRefereePoolNormal : public CRefereePool {
public:
    enum {
        kDeadBand = 4800,        // an official this close to his place gets no new command
        kBallCircle = 30720,     // radius the chief keeps from the ball
        kCircleStep = 364,       // angle step of the circle scan
        kEdgeStep = 800,         // step of the zone walk
        kEdgeCandidates = 200,
        kViewRange = 8192,       // candidates within an eighth of a turn of the chief's view of the ball
        kShoulder = 800,         // half the width of a player hiding the ball
        kNearBall = 10240,
        kZoneEndX = 113664,
        kPenaltyX = 92160,
        kPenaltyZ = 50432,
        kZoneLimitZ = 68096,
        kTouchLineZ = 86016,
        kGoalLineX = 135168,
    };

    void OnInitializeAction() override;
    void Update() override;
    REFEREE_POOL_TYPE GetType() override { return REFEREE_POOL_NORMAL; }

    M3DXVector3 GetRefereeDestPos(REFEREE_TYPE type);
    M3DXVector3 GetChiefRefereeDestPos();
    M3DXVector3 GetLineTopRefereeDestPos();
    M3DXVector3 GetLineBottomRefereeDestPos();
    bool IsPtCanSeeBall(const M3DXVector3& p);
    bool SearchChiefDestOnCircle(const M3DXVector3& centre, int startAngle, int endAngle, int step,
                                 M3DXVector3& out);
    bool SearchChiefDestOnChiefZoneEdge(const M3DXVector3& start, signed char dir, int step, M3DXVector3& out);
    int OnWhichPartOfChiefZoneEdge(const M3DXVector3& p, signed char dir);
    bool GetNextPtOnChiefZoneEdge(const M3DXVector3& p, signed char dir, int step, M3DXVector3& out);

    // Whether the place c lies more than kViewRange angle steps off the
    // chief's view angle (0..65535) seen from his position r.
    static bool IsOffChiefView(int viewAngle, const M3DXVector3& c, const M3DXVector3& r);

    // The attack direction of the side in possession: 1 toward +x, else 0.
    int GetAttackDirection();

private:
    // What the chief's candidate places are tested against, the same for
    // every candidate of one search: the ball and, for each player who could
    // stand between it and a candidate, his distance to the ball and the
    // directions from the ball to his two shoulders (worked out when first
    // needed; -1 until then).
    struct Blocker {
        int ballDist;
        int x, z;
        int ballAngle;
        int a1, a2;
    };
    struct BallView {
        M3DXVector3 ball;
        // The chief's angle to the ball (-1 without a chief) and its
        // direction as a unit vector (x, z).
        int chiefBallAngle = -1;
        double ux = 0.0, uz = 0.0;
        int count = 0;
        Blocker blockers[2 * 11];
    };
    // Whether c - r lies more than kViewRange angle steps off the view
    // angle's direction, as DegreeFromCoordinate and DegreeDiff decide it.
    static bool OutsideView(const BallView& v, int viewAngle, const M3DXVector3& c, const M3DXVector3& r);
    static void LookAlong(BallView& v, int viewAngle);
    // Fills the view from the match as it stands.
    void LookAtBall(BallView& v) const;
    static bool SeesBall(BallView& v, const M3DXVector3& p);
    // The view of the search under way (GetChiefRefereeDestPos and the two
    // searches fill it for their length), else null.
    BallView* m_pView = nullptr;
    class ViewScope;

    // GetNextPtOnChiefZoneEdge for a point p known to lie on `part` of the
    // line; also gives the part the next point lies on.
    bool NextOnEdge(const M3DXVector3& p, int part, signed char dir, int step, M3DXVector3& out, int& outPart);

    M3DXVector3 BallGround() const;
    // The three tests a candidate place of the chief passes.
    bool IsChiefCandidate(const M3DXVector3& c, int attackDir, BallView& view);
    static bool IsBehindBall(const M3DXVector3& c, const M3DXVector3& ball, int attackDir)
    {
        return attackDir == 1 ? c.x < ball.x : c.x >= ball.x;
    }
    M3DXVector3 LinesmanDest(REFEREE_TYPE type, int sideFlag);
    // A place inside either penalty area moves to its side line on the
    // chief's side (r is his position).
    void KeepOutOfPenaltyAreas(M3DXVector3& d, const M3DXVector3& r);
};
