// The interface of the competition rulers that the tournament store creates
// and owns. The rulers themselves and their operations come with the
// competitions; the store only needs to own and delete one.
#pragma once

#include "src/game/modes/Serialable.h"

class IMatchRuler : public ISerialable {
public:
    ~IMatchRuler() override {}
};
