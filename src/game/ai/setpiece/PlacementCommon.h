// Small queries and moves the dead-ball pools and the set-piece states share.
#pragma once

#include "engine/m3d/M3DXVector.h"

class CPlayer;
class CTeam;

namespace placement {

// The player takes part (control mode not 0).
bool Available(const CPlayer* p);
// The match is played between two devices.
bool Multiplayer();
// The match's control mode and kind of match (AI_TYPE), with the defaults
// of a match without a device.
int ControlMode(const CTeam* team);
int AIType(const CTeam* team);
// The commentary's surname entry of the player, -1 when it has none.
int SurnameIndex(const CPlayer* p);
// Outfield players are placed for a restart inside the goal lines: a place
// that comes out beyond either line (a formation place near the line pushed
// further forward, a mark or a run-up stepped past it) is brought back to
// kInsideGoalLine inside it. Only x changes. The goalkeepers keep their
// places on their lines.
enum { kPitchGoalLineX = 135168, kInsideGoalLine = 2560 };
int InsideGoalLines(int x);
M3DXVector3 InsideGoalLines(const M3DXVector3& p);
// The player turns at once to face a point; his angle and direction to the
// ball take the same values.
void FacePoint(CPlayer* p, const M3DXVector3& at);
// The player turns at once to face the ball when his refreshed angle to it
// differs from his facing.
void FaceBall(CPlayer* p);

}  // namespace placement
