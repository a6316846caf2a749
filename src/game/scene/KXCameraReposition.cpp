// Reposition close-ups (camera mode 16): while the players walk back to their
// places after a stoppage, the camera films the person of the stoppage scene
// from a short distance. Each scene type has its own shot: eye angles and
// distance, the look-at height, a look-at offset turned with the person, a
// field-of-view correction and the heading the yaw is turned by.
#include <cstdint>

#include "engine/m3d/M3DXMatrix.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PlacementReposition.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/Coach.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/VarsManager.h"

namespace {

// Tuning variables read by the close-ups.
enum {
    kVarViewDistance = 347,  // added to distances
    kVarViewAngleY = 348,    // added to elevations
    kVarViewAngleXZ = 349,   // added to yaws
    kVarFocusXOffset = 350,  // added to the look-at offsets
    kVarFocusYOffset = 351,
    kVarFocusZOffset = 352,
};

// Where a shot's look-at height comes from.
enum HeightRule : uint8_t {
    kHeightFixed,         // the value itself
    kHeightLookAtMinus,   // look-at height minus the value
    kHeightLookAtShift,   // look-at height shifted right by 4
    kHeightSubjectMinus,  // the subject's height minus the value
};

// The heading a shot's yaw is turned by.
enum YawBase : uint8_t {
    kBaseFacing,          // the subject's facing
    kBaseSecondHeading,   // the subject's second heading
    kBasePlayerHeading,   // the second heading for a player, none for others
};

struct RepositionShot {
    int32_t yaw;
    int32_t distance;
    int32_t elevation;
    HeightRule heightRule;
    int32_t height;
    int32_t xOffset;
    int32_t zOffset;
    int32_t fovDelta;
    YawBase base;
    bool lookAtSubject;  // the look-at ends on the subject's position
};

// Scene type 23 has no row of its own (it films with the defaults); its
// entry is never read. Scene type 19 is adjusted for the computer's team.
const RepositionShot kShots[] = {
    /*  1 */ {0, 294, 2731, kHeightFixed, 210, -16, 32, 0, kBaseFacing, false},
    /*  2 */ {0, 270, 3755, kHeightFixed, 226, 0, 16, 0, kBaseFacing, false},
    /*  3 */ {18022, 230, -1073, kHeightFixed, 250, 24, 8, 0, kBaseFacing, false},
    /*  4 */ {2912, 286, 2219, kHeightFixed, 260, -24, 16, 0, kBaseFacing, false},
    /*  5 */ {38774, 266, 496, kHeightFixed, 252, -16, 16, -64, kBaseFacing, false},
    /*  6 */ {4004, 280, 3584, kHeightLookAtMinus, 36, 16, 16, 124, kBaseFacing, false},
    /*  7 */ {28580, 256, 2282, kHeightFixed, 234, 16, 40, -224, kBaseFacing, false},
    /*  8 */ {32767, 320, 1249, kHeightFixed, 236, 32, -24, 0, kBaseFacing, false},
    /*  9 */ {15837, 286, 974, kHeightFixed, 222, 16, -40, -152, kBaseFacing, false},
    /* 10 */ {40958, 300, 2730, kHeightFixed, 250, 0, 0, -160, kBaseFacing, true},
    /* 11 */ {24575, 320, 2730, kHeightFixed, 240, 0, 0, 0, kBaseFacing, false},
    /* 12 */ {-28580, 500, -960, kHeightFixed, 216, 136, 56, -272, kBaseFacing, false},
    /* 13 */ {16382, 350, 800, kHeightFixed, 226, 8, -88, -312, kBaseFacing, false},
    /* 14 */ {17840, 330, 2153, kHeightFixed, 230, -16, -56, -36, kBaseFacing, false},
    /* 15 */ {11832, 350, 1500, kHeightFixed, 170, 0, 0, 0, kBaseFacing, false},
    /* 16 */ {27670, 322, 3292, kHeightLookAtMinus, 48, 64, 24, -92, kBaseFacing, false},
    /* 17 */ {10194, 322, 3904, kHeightFixed, 216, 0, 0, -108, kBaseFacing, false},
    /* 18 */ {-13107, 300, 910, kHeightFixed, 258, 16, 64, 68, kBaseFacing, false},
    /* 19 */ {-26031, 236, 206, kHeightFixed, 220, 0, 0, 0, kBaseFacing, false},
    /* 20 */ {-7463, 206, 2638, kHeightFixed, 234, 0, 8, -20, kBaseFacing, false},
    /* 21 */ {-16383, 320, 910, kHeightFixed, 240, 0, 0, 0, kBaseFacing, false},
    /* 22 */ {7281, 372, 2396, kHeightFixed, 204, 0, 0, 40, kBaseFacing, false},
    /* 23 */ {0, 0, 0, kHeightFixed, 0, 0, 0, 0, kBaseFacing, false},
    /* 24 */ {-40048, 500, 2730, kHeightLookAtShift, 0, 0, 0, 0, kBaseFacing, false},
    /* 25 */ {13653, 222, 6044, kHeightFixed, 244, -24, 32, 0, kBaseFacing, false},
    /* 26 */ {35862, 306, 4188, kHeightFixed, 234, -8, 8, 36, kBaseFacing, false},
    /* 27 */ {46784, 300, -1664, kHeightFixed, 250, 8, 56, -80, kBaseFacing, false},
    /* 28 */ {-19296, 336, 4380, kHeightSubjectMinus, 160, 0, 24, 0, kBaseFacing, false},
    /* 29 */ {49151, 300, 0, kHeightFixed, 250, 0, 0, 0, kBaseFacing, false},
    /* 30 */ {-22027, 314, 640, kHeightSubjectMinus, 120, 40, 72, -328, kBaseFacing, false},
    /* 31 */ {33677, 250, 1500, kHeightFixed, 240, 0, 0, 0, kBaseFacing, true},
    /* 32 */ {0, 350, 1092, kHeightFixed, 50, 0, 0, 0, kBaseFacing, false},
    /* 33 */ {-16383, 250, 1820, kHeightFixed, 230, 0, 0, 0, kBaseFacing, false},
    /* 34 */ {9102, 450, 1092, kHeightFixed, 50, 0, 0, 0, kBaseFacing, false},
    /* 35 */ {30946, 500, 800, kHeightFixed, 220, 0, 0, 0, kBaseFacing, false},
    /* 36 */ {1820, 500, 1500, kHeightFixed, 220, 0, 0, 0, kBaseFacing, false},
    /* 37 */ {16384, 500, 1500, kHeightFixed, 220, 0, 0, 0, kBaseSecondHeading, false},
    /* 38 */ {8555, 436, 3804, kHeightFixed, 228, 0, 0, -84, kBaseSecondHeading, false},
    /* 39 */ {14381, 500, 2012, kHeightFixed, 220, 0, 0, 0, kBaseSecondHeading, false},
    /* 40 */ {24029, 500, 1692, kHeightFixed, 196, 0, 72, 0, kBaseSecondHeading, false},
    /* 41 */ {16384, 500, 1500, kHeightFixed, 220, 0, 0, 0, kBasePlayerHeading, false},
};
constexpr int kFirstScene = 1;
constexpr int kLastScene = (int)(sizeof(kShots) / sizeof(kShots[0]));
constexpr int kDefaultShotScene = 23;
static_assert(kLastScene == 41, "one shot per scene type 1 to 41");

// Scene 19 films a person of the computer's team from further away.
constexpr int kScene19CpuYaw = -32403;
constexpr int kScene19CpuDistance = 336;

// Shots without a row: distance, elevation and a yaw by the variant.
constexpr int kDefaultDistance = 400;
constexpr int kDefaultElevation = 589;
constexpr int kDefaultYaw[3] = {8192, 0, -8192};

constexpr double kTwoPi = 6.283185307179586;

// The person's facing in 16-bit turns: a player's body angle, a coach's turn.
int SubjectFacing(IPlayer* subject)
{
    switch (subject->GetPersonType()) {
    case PERSON_TYPE_PLAYER:
        return static_cast<CPlayer*>(subject)->m_Move.m_nAngle;
    case PERSON_TYPE_COACH:
        return static_cast<CCoach*>(subject)->m_nRotation;
    default:
        return 0;
    }
}

// The person's second heading. A person keeps no heading apart from the
// facing here, so the facing serves.
int SubjectSecondHeading(IPlayer* subject) { return SubjectFacing(subject); }

// The side (0 or 1) the person plays for; -1 when unknown.
int SubjectSide(IPlayer* subject, CTeamManager* tm)
{
    if (!tm)
        return -1;
    CTeam* team = nullptr;
    if (subject->GetPersonType() == PERSON_TYPE_PLAYER)
        team = static_cast<CPlayer*>(subject)->m_pTeam;
    else if (subject->GetPersonType() == PERSON_TYPE_COACH)
        team = static_cast<CCoach*>(subject)->GetTeam();
    if (!team)
        return -1;
    for (int side = 0; side < 2; ++side)
        if (tm->GetTeam(side) == team)
            return side;
    return -1;
}

}  // namespace

void CKXCamera::UpdateRepositionCamera()
{
    IPlayer* subject = CPlacementReposition::s_pPVPlayer;
    const int scene = CPlacementReposition::s_RP_type;
    // Without a person or a scene the eye stays where it was.
    if (!subject || scene <= 0)
        return;

    int distance = kDefaultDistance;
    int elevation = kDefaultElevation;
    int yaw = (m_nVariant >= 0 && m_nVariant < 3) ? kDefaultYaw[m_nVariant] : kDefaultYaw[0];

    if (scene >= kFirstScene && scene <= kLastScene && scene != kDefaultShotScene) {
        const RepositionShot& shot = kShots[scene - kFirstScene];
        const M3DXVector3 subjectPos = subject->GetCommonPosition();
        const int facing = SubjectFacing(subject);

        yaw = shot.yaw;
        distance = shot.distance;
        elevation = shot.elevation;
        if (scene == 19 && SubjectSide(subject, m_pTeamManager) == CPU_TEAM_GAMEPLAY()) {
            yaw = kScene19CpuYaw;
            distance = kScene19CpuDistance;
        }

        switch (shot.heightRule) {
        case kHeightFixed:
            m_vLookAt.y = shot.height;
            break;
        case kHeightLookAtMinus:
            m_vLookAt.y -= shot.height;
            break;
        case kHeightLookAtShift:
            m_vLookAt.y >>= 4;
            break;
        case kHeightSubjectMinus:
            m_vLookAt.y = subjectPos.y - shot.height;
            break;
        }

        // The look-at offset turns with the person.
        const M3DXVector3 offset(VarsManager::getVar(kVarFocusXOffset) + shot.xOffset, VarsManager::getVar(kVarFocusYOffset),
                                 VarsManager::getVar(kVarFocusZOffset) + shot.zOffset);
        M3DXMatrix turn;
        turn.LoadIdentity();
        turn.RotateY((float)((65536 - facing) * (kTwoPi / 65536.0)));
        M3DXVector3 turned;
        turn.TransformVector(offset, turned);
        m_vLookAt += turned;

        m_nFovDelta = shot.fovDelta;

        int base = facing;
        if (shot.base == kBaseSecondHeading)
            base = SubjectSecondHeading(subject);
        else if (shot.base == kBasePlayerHeading)
            base = subject->GetPersonType() == PERSON_TYPE_PLAYER ? SubjectSecondHeading(subject) : 0;
        yaw = (yaw + base) % 65535;

        if (shot.lookAtSubject)
            m_vLookAt = subjectPos;
    }

    m_nDistance = distance + VarsManager::getVar(kVarViewDistance);
    m_nElevation = elevation + VarsManager::getVar(kVarViewAngleY);
    m_nYaw = yaw + VarsManager::getVar(kVarViewAngleXZ);
    OrbitB(m_nDistance, m_nElevation, m_nYaw);
}
