// Which class serves which screen id. Every id 0-135 has one entry; an entry
// names the class that serves the screen. Screens whose own class is not part
// of the game yet are served by CScreenNumberMenu, which shows the screen's
// number and goes back.
#pragma once

class CMenu;
class CMenuFactory;

namespace MenuRegistry {

typedef CMenu* (*Creator)(CMenuFactory* factory, int id);

// The class that serves the id, or null for ids without a screen.
Creator CreatorOf(int id);
// A new screen object for the id (constructed with the factory), or null.
CMenu* Create(CMenuFactory* factory, int id);
// True for the ids that have no screen in the game (42, 82 and 87).
bool IsEmptyId(int id);

}  // namespace MenuRegistry
