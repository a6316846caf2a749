#include "src/game/modes/rulers/RulerFactory.h"

#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/AmericanLeague.h"
#include "src/game/modes/rulers/FriendlyRuler.h"

namespace RulerFactory {

std::unique_ptr<IMatchRuler> CreateTypeRuler(int type)
{
    switch (type) {
    case CL_USA_LEAGUE:
        return std::make_unique<CAmericanLeague>();
    default:
        // Cups (0, 2-5), champions cup (1), leagues (6-13, 15, 16), the
        // online league (17) and the two careers (18, 19) have no ruler yet.
        return nullptr;
    }
}

std::unique_ptr<IMatchRuler> CreateFriendlyRuler() { return std::make_unique<CFriendlyRuler>(); }

}  // namespace RulerFactory
