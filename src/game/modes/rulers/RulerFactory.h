// Creates the ruler of a competition: by competition type for the
// tournament store, and the component rulers the careers create themselves.
#pragma once

#include <memory>

#include "src/game/modes/MatchRuler.h"

namespace RulerFactory {

// The ruler of a competition type (CL_TYPE 0-19). Types whose ruler is not
// built yet, and values outside 0-19, give null.
std::unique_ptr<IMatchRuler> CreateTypeRuler(int type);

// A friendly series (not a competition type of the store; the careers use
// it for a national team's friendlies).
std::unique_ptr<IMatchRuler> CreateFriendlyRuler();

}  // namespace RulerFactory
