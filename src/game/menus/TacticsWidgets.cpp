#include "src/game/menus/TacticsWidgets.h"
