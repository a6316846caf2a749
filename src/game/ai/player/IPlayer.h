// The interface of everybody drawn on the pitch: players, coaches, referees
// and spectators. Observers (the camera, the presenter) ask for a point to
// look at and for the kind of person.
#pragma once

#include "engine/m3d/M3DXVector.h"

// Kinds of person returned by GetPersonType.
enum PERSON_TYPE {
    PERSON_TYPE_PLAYER = 0,
    PERSON_TYPE_COACH = 1,
    PERSON_TYPE_REFEREE = 2,
    PERSON_TYPE_AUDIENCE = 3,
};

class IPlayer {
public:
    virtual ~IPlayer() {}
    // The point used for the person by the camera and other observers.
    virtual M3DXVector3 GetCommonPosition() = 0;
    // PERSON_TYPE of the person.
    virtual int GetPersonType() = 0;
};
