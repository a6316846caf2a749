#include "src/game/modes/rulers/RulerFactory.h"

#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"

namespace RulerFactory {

std::unique_ptr<IMatchRuler> CreateTypeRuler(int type)
{
    switch (type) {
    case 0:  // the world cup
    case 2:  // the continental cups: Europe, Asia, America, Africa
    case 3:
    case 4:
    case 5: return std::make_unique<CCupRuler>();
    default: break;
    }
    // The champions cup (1), leagues (6-13, 15, 16), the conference league
    // (14), the online league (17) and the two careers (18, 19) have no
    // ruler yet.
    return nullptr;
}

std::unique_ptr<IMatchRuler> CreateFriendlyRuler() { return std::make_unique<CFriendlyRuler>(); }

}  // namespace RulerFactory
