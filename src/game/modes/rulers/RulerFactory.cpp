#include "src/game/modes/rulers/RulerFactory.h"

#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"

namespace RulerFactory {

std::unique_ptr<IMatchRuler> CreateTypeRuler(int type)
{
    switch (type) {
    case CL_CHAMPIONS_CUP:
        return std::make_unique<CChampionRuler>();
    default:
        break;
    }
    // Cups (0, 2-5), leagues (6-13, 15, 16), the conference league (14),
    // the online league (17) and the two careers (18, 19) have no ruler yet.
    return nullptr;
}

std::unique_ptr<IMatchRuler> CreateFriendlyRuler() { return std::make_unique<CFriendlyRuler>(); }

}  // namespace RulerFactory
