/*
 * Finds the running player career: a tournament must exist, be under way and have type 19.
 */
#include "src/game/menus/hero/BaLScreens.h"

#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"

namespace BaLScreens {

CBecomeLegend* Career()
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsInTournament() && t->GetCurTourType() == 19 ? t->GetBecomeLegend() : nullptr;
}

}  // namespace BaLScreens
