// Two painters of the match set-up screens that the menu factory owns: the
// eight-value ability chart of a team panel (setup/Octagon.h) and the
// formation board, which paints a team's formation as markers on a small
// pitch (one marker per player at his formation place, the shirt number
// under it, and small shifts that show the team's tactic settings).
#pragma once

#include "src/game/menus/setup/Octagon.h"

class ASprite;
class CGraphics;
class CMenuFactory;
class CTeam;
class CTeamManager;
struct _PlayerDataBase;

// The board mapping that the two free functions share: the board rectangle,
// its top and bottom edges and the last mapped point.
struct FormationBoardMapping {
    int rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    int topX = 0, topY = 0, topW = 0;
    int bottomX = 0, bottomY = 0, bottomW = 0;
    int resultX = 0, resultY = 0;
};
FormationBoardMapping& GetFormationBoardMapping();

// Stores the board rectangle (x, y, w, h) and its two edges.
void convCourtpos(int x, int y, int w, int h);
// Maps a point `along` units down the board (0-528) and `across` units from
// the centre line (-336 to 336) to the screen; the result stays in the
// mapping record.
void convFormationPos(int unused, int along, int across);

class CFormationPreview {
public:
    enum { kSpriteSlot = 10, kPaintFormationW = 235, kPaintFormationH = 346, kPaintBaseW = 273, kPaintBaseH = 346 };

    explicit CFormationPreview(CMenuFactory* factory);
    ~CFormationPreview() {}

    CFormationPreview(const CFormationPreview&) = delete;
    CFormationPreview& operator=(const CFormationPreview&) = delete;

    CMenuFactory* GetMenuFactory() const { return m_pMenuFactory; }

    void SetControlTeam(CTeam* team) { m_pControlTeam = team; }
    CTeam* GetControlTeam() const { return m_pControlTeam; }
    void SetPosition(int, int, int, int) {}
    // Loads `formation` into the control team (taking the controlled side's
    // team first when none is set).
    void SelectFormation(int formation);

    // The board of the squad screens (235 x 346), slots 0-10.
    void PaintFormation(CGraphics* g, int x, int y, int highlight, bool basePositions, int attackDegree,
                        int showArrow, int unused, _PlayerDataBase (*roster)[30]);
    // The board of the strategy screens, slots 1-10.
    void Paint(CGraphics* g, int x, int y, int highlight, bool basePositions, int attackDegree, int showArrow,
               int showMentality, _PlayerDataBase (*roster)[30]);
    void PaintPlayer(CGraphics* g, int x, int y, int line, bool highlighted, bool basePositions);

    int GetFrameCounter() const { return m_nFrameCounter; }
    int GetBoardWidth() const { return m_nBoardW; }
    int GetBoardHeight() const { return m_nBoardH; }

    // Where slot i's marker goes (false when the slot is left out): shared
    // by both painters; offsets are the painter's own.
    bool MarkerPoint(int slot, bool basePositions, int y, int dx, int dy, bool paintFormation, int& X, int& Y);

private:
    ASprite* Sprite() const;
    void PaintArrow(CGraphics* g, ASprite* s, int x, int y);
    void DrawNumber(CGraphics* g, int slot, int x, int y, _PlayerDataBase (*roster)[30]);

    CMenuFactory* m_pMenuFactory;
    CTeam* m_pControlTeam = nullptr;
    int m_nBoardW = 0, m_nBoardH = 0;
    int m_nFrameCounter = 0;
};
