/*
 * Answers small questions about the match and its players and applies small corrections to
 * positions and facings for dead-ball code. Nothing is kept between calls. The team queries
 * tolerate a null team or device by falling back to fixed defaults, while the facing helpers need
 * a real player.
 */
#include "src/game/ai/setpiece/PlacementCommon.h"

#include <cstring>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/team/VectorHelper.h"

namespace placement {

bool Available(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

bool Multiplayer() { return MatchHost()->HasMultiPlayerManager(); }

int ControlMode(const CTeam* team)
{
    const CDevice* d = team ? team->GetDevice() : nullptr;
    return d ? d->GetMatchInfo()->m_nControlMode : CONTROL_MODE_SIDE;
}

int AIType(const CTeam* team)
{
    const CDevice* d = team ? team->GetDevice() : nullptr;
    return d ? (int)d->GetAIType() : (int)AI_TYPE_NORMAL;
}

int SurnameIndex(const CPlayer* p)
{
    if (!p || !p->m_pDataBase)
        return -1;
    // One byte longer than the name field and zero-filled, so the copy below stays terminated even
    // when the name fills its field.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::memcpy(name, p->m_pDataBase->Name(), sizeof name - 1);
    return MatchHost()->FindSurnameSound(name);
}

int InsideGoalLines(int x)
{
    // The limit is 135168 - 2560 = 132608, so 134000 comes back as 132608 and -140000 as -132608.
    const int limit = kPitchGoalLineX - kInsideGoalLine;
    return x > limit ? limit : (x < -limit ? -limit : x);
}

M3DXVector3 InsideGoalLines(const M3DXVector3& p) { return M3DXVector3(InsideGoalLines(p.x), p.y, p.z); }

void FacePoint(CPlayer* p, const M3DXVector3& at)
{
    const M3DXVector3& me = p->m_Move.m_vPos;
    const int angle = CVectorHelper::DegreeFromCoordinate(at.x - me.x, at.z - me.z);
    const int dir = CVectorHelper::DirFromDegree(angle);
    p->m_Move.m_nBallAngle = angle;
    p->m_Move.m_nBallDir = (uint16_t)dir;
    p->m_Move.m_nAngle = (uint16_t)angle;
    p->m_Move.m_nDir = (uint16_t)dir;
}

void FaceBall(CPlayer* p)
{
    if ((p->m_Move.m_nBallAngle & 0xFFFF) != p->m_Move.m_nAngle) {
        p->m_Move.m_nAngle = (uint16_t)p->m_Move.m_nBallAngle;
        p->m_Move.m_nDir = (uint16_t)(p->m_Move.m_nBallDir & 15);
    }
}

}  // namespace placement
