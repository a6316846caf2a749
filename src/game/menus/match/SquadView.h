// The squad view of the match screens: one team's squad as a list beside a
// formation board or a player card. The formation screen and the set-piece
// taker screen each hold their own SquadView (the state of their list, card
// and panels) and differ in the options below.
#pragma once

#include <cstdint>

#include "src/game/menus/setup/Octagon.h"
#include "src/game/modes/DataBase.h"

class CGame;
class CGraphics;
class CMenu;
class CMenuFactory;
class CTeam;
class CTeamManager;

namespace MatchScreens {

enum { kFlowPause = 3, kScreenPause = 1, kScreenHub = 5, kSoundMove = 373, kSoundNext = 374, kSoundBack = 372 };

CTeamManager* Teams(CGame* game);
// The controlled side's team in the match (in a session the side of this phone).
CTeam* ControlledTeam(CGame* game);
// True without a session or in direct-IP mode; otherwise when this phone
// leads its side (the host is player 0, a client player 1).
bool IsTeamLeader();
// A squad record sent off this match (a red card or two yellow cards).
bool SquadSentOff(const CTeam* team, int squad);
// Whether the current competition is Zi r Azerez (type 19).
bool IsZirAzerez();
bool InCompetition();
// The game's match state is the current one.
bool InMatchState(CGame* game);
// Loads the settings background into menu sprite slot 15 when it is empty.
void LoadSettingsBackground(CMenuFactory* f);
// Fills roster, squad size and factory line-up of `team` (in the match from
// the team's own records, before it from the set-up record and database).
// Returns the squad size (0-30).
int LoadRoster(CGame* game, CMenuFactory* f, CTeam* team, int teamId, bool inMatch, _PlayerDataBase* roster);

}  // namespace MatchScreens

struct SquadView {
    enum { kRows = 11, kRowStep = 29, kListX = 54, kListY = 100 };

    _PlayerDataBase roster[30] = {};
    int squadSize = 0;
    int slotFlags[11] = {};
    int listTop = 0;
    int cursorRow = 0;
    int firstPick = -1;
    int markedPos = -1, markedSquad = -1;
    uint8_t marked = 0;
    int cardPage = 0;
    uint8_t board = 1;  // 1 the formation board, 0 the player card
    uint8_t toggleDone = 1;
    int toggleCount = 10;
    uint8_t slideDone = 1;
    int slideCount = 10;
    uint8_t slideDir = 1;
    int nameScroll = 0, posScroll = 0, skillScroll = 0;
    uint8_t listDrag = 0, cardSwipe = 0;
    int touchX = 0, touchY = 0;
    COctagon octagon;

    // Options of the member: the taker screen draws frame 25 for every
    // condition and never marks a row.
    bool takerScreen = false;

    // Visible rows: 11 in display modes 0 and 2, 9 in 1 and 3.
    static int VisibleRows(CGame* game);
    // Squad slot at line-up position p of the factory line-up (p itself when
    // the value there is no squad slot).
    static int SquadAt(const CMenuFactory* f, int p);
    const _PlayerDataBase& Record(const CMenuFactory* f, int p) const;

    // Flips the panel once a requested toggle has counted down; steps a card
    // slide. Returns 1 / 0 when a slide ended to the right / left, else -1.
    int UpdatePanels();
    void ResetScrolls() { nameScroll = posScroll = skillScroll = 0; }
    void InitPlayerHexagon(CGame* game, const CMenuFactory* f);

    // Drawing: the list at (x, y); the card of the cursor row's player.
    // The three lookups answer for a line-up position.
    struct Status {
        virtual ~Status() {}
        virtual bool Injured(int pos) = 0;
        virtual bool Yellowed(int pos) = 0;
        virtual bool Reded(int pos) = 0;
        virtual int Stamina(int pos) = 0;
        virtual int Condition(int pos) = 0;
    };
    void DrawPlayerList(CGraphics* g, CMenu* menu, CMenuFactory* f, Status& st, int x, int y);
    void DrawPlayerInfo(CGraphics* g, CMenu* menu, CMenuFactory* f, int comparePos);
    static void DrawPlayerAbility(CGraphics* g, CMenu* menu, int value, int label, int x, int y, int width);
    // The browsing frame: the two outlines, list, toggle label and button,
    // then the board (through `paintBoard`) or the card with its page marks.
    void DrawBrowsing(CGraphics* g, CMenu* menu, CMenuFactory* f, Status& st, int comparePos,
                      void (*paintBoard)(CMenu*, CGraphics*));
};
