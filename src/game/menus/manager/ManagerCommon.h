// What the manager career's screens share: the career rulers, the hub a
// screen returns to, the season caption and the screen ids they open.
#pragma once

#include <cstddef>

#include "src/game/modes/career/Calendar.h"

class CMasterLeague;
class CBecomeLegend;
class CComposeMatchRuler;
class IMatchRuler;
class CGame;
class CGraphics;
class CFont;
class CTouchpad;

namespace ManagerScreens {

enum Screen {
    kKits = 2,
    kGameModes = 11,
    kTeamPicker = 16,
    kCompetitionHub = 19,
    kTrophies = 25,
    kTopTen = 30,
    kBracket = 31,
    kGameOver = 32,
    kMyTeamInfo = 80,
    kHub = 81,
    kCalendar = 83,
    kTable = 84,
    kRelease = 85,
    kRules = 86,
    kLegendHub = 95,
    kTransferList = 103,
    kTransferResults = 104,
    kConfirm = 109,
    kSeasonResult = 115,
    kTeamInfo = 116,
    kDeveloper = 120,
    kSeasonSummary = 119,
    kSeasonResults = 123,
    kSettings = 125,
};

enum Flow {
    kFlowMLBuy = 14,
    kFlowLeague = 16,
    kFlowLeagueCup = 17,
    kFlowChampionCup = 18,
    kFlowHeroClub = 25,
    kFlowHeroNational = 26,
    kFlowHeroLeague = 27,
    kFlowHeroLeagueCup = 28,
    kFlowHeroChampionCup = 29,
    kFlowHeroNationalCup = 30,
    kFlowRelease = 34,
    kFlowNotice = 56,
    kFlowSave = 58,
};

enum { kTypeMasterLeague = 18, kTypeBecomeLegend = 19 };
enum { kSoundBack = 372, kSoundBrowse = 373, kSoundConfirm = 374 };

// The running careers; null when the current competition is another one.
CMasterLeague* MasterLeague();
CBecomeLegend* BecomeLegend();
CComposeMatchRuler* Career();
// The current competition type; -1 outside a competition.
int CurType();
// The hub of the running competition: the manager career's, the player
// career's or the competition hub.
int HubScreen();
// The career component a flow value names (league, league cup, champions
// cup, national cup), or -1 for a flow value that names none.
int FlowComponent(int flow);
// The component ruler a flow value names in the running career, else the
// current ruler.
IMatchRuler* FlowRuler(int flow);
// "2010-2011" (or "2010/2011" in language 2; with spaces when `spaced`).
void SeasonText(char* out, size_t size, int season, int language, bool spaced);
int Language(CGame* game);
// Draws a text that joins a number: C formatting for languages 0-4, the
// game's multi-language formatting above.
void DrawTextNumber(CGame* game, CFont* f, CGraphics* g, int textId, int number, int x, int y, int anchor);
// Rating in tenths as "<whole><separator><tenth>".
void DrawRating(CGame* game, CFont* f, CGraphics* g, int tenths, int x, int y, int anchor);
void DrawNumber(CFont* f, CGraphics* g, int n, int x, int y, int anchor);
// A team id the flag and name tables know.
bool ValidTeam(int team);

// A finger dragged up or down a list: a step each time it has moved `step`
// pixels since the last one while inside the area. The first touch only
// marks where the drag starts.
class CDragSteps {
public:
    void Reset() { m_bDragging = false; }
    // -1 when the finger has moved up a step, +1 down, 0 otherwise; `x` is
    // the finger's x then.
    int Update(CTouchpad* pad, int left, int top, int right, int bottom, int step, int* x);

private:
    bool m_bDragging = false;
    int m_nDragY = 0;
};

}  // namespace ManagerScreens

struct PlayerGoalAssist;
class CMenuFactory;

namespace ManagerScreens {

// The detail-position flags of the eleven places of a club's formation; a
// formation id outside the 24 known ones takes the first formation.
void ClubFormationFlags(CGame* game, int team, int out[11]);
// One player row of the club information screens: position, shirt number,
// name, goals, assists, rating and, when `cards`, the cards. The name
// scrolls in its box when `scrollName`; the position name is coloured by its
// group when `groupColours`.
void DrawClubPlayerRow(CGame* game, CMenuFactory* f, CFont* small, CGraphics* g, int row, int x, int y,
                       const PlayerGoalAssist& p, int team, const int formation[11], int heroPositions,
                       bool cards, bool scrollName, bool groupColours);

}  // namespace ManagerScreens
