// Referee pool of open play: the chief keeps to his zone with a clear view
// of the ball, the linesmen follow their offside lines.
#pragma once

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/officials/RefereePool.h"

class CRefereePoolNormal : public CRefereePool {
public:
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
};
