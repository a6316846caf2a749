/*
 * Turns a competition type into a freshly made ruler and hands its ownership to the caller through
 * the IMatchRuler interface. Several types share one class, and no constructor is given the type,
 * so the teams and the type must still reach the ruler through InitTeams.
 */
#include "src/game/modes/rulers/RulerFactory.h"

#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/game/modes/rulers/AmericanLeague.h"
#include "src/game/modes/rulers/ChampionRuler.h"
#include "src/game/modes/rulers/CupRuler.h"
#include "src/game/modes/rulers/FriendlyRuler.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/game/modes/rulers/LeagueRuler.h"

namespace RulerFactory {

std::unique_ptr<IMatchRuler> CreateTypeRuler(int type)
{
    switch (type) {
    case 0:  // the world cup
    case 2:  // the continental cups: Europe, Asia, America, Africa
    case 3:
    case 4:
    case 5:
        return std::make_unique<CCupRuler>();
    // The club leagues and the league of national teams.
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 15: case 16:
        return std::make_unique<CLeagueRuler>();
    case CL_CHAMPIONS_CUP:
        return std::make_unique<CChampionRuler>();
    case CL_USA_LEAGUE:
        return std::make_unique<CAmericanLeague>();
    case CL_MASTER_LEAGUE:
        return std::make_unique<CMasterLeague>();
    case CL_BECOME_LEGEND:
        return std::make_unique<CBecomeLegend>();
    case CL_ONLINE_LEAGUE:
        return std::make_unique<CKXLeagueRuler>();
    // A type without a case above ends here, so the caller has to test the pointer before using
    // it.
    default:
        return nullptr;
    }
}

std::unique_ptr<IMatchRuler> CreateFriendlyRuler() { return std::make_unique<CFriendlyRuler>(); }

}  // namespace RulerFactory
