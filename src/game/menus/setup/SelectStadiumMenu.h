// Stadium selection (screen 108): a carousel of stadium thumbnails turned by
// keys, arrows or a drag; confirming stores the stadium and opens the kit
// selection. The free functions give the carousel's order.
#pragma once

#include <cstdint>
#include <memory>

#include "src/game/menus/Menu.h"

class CDevice;
class CGLImage;
class CMPM3State_SelectStadium;

// Stadium ids are 0-16; 16 is the random stadium. Ids 8 and 12 are outside
// the carousel (each is its own next and previous).
enum { kStadiumCount = 17, kRandomStadium = 16, kStadiumRandomBase = 3, kStadiumRandomSteps = 13 };

// Next / previous stadium of the carousel; an id outside 0-16 answers the
// base of the random draw (3).
int GetNextStadium(int id);
int GetLastStadium(int id);
// |steps| steps from id, forwards for steps > 0, backwards below 0, with one
// more step after every landing on 8 or 12. A start outside the cycle (8, 12
// or outside 0-16) starts from 3 instead; the walk always ends.
int GetStadium(int id, int steps);

// Where a stadium's thumbnail lies: atlas 0 "Stadium_MEA.pvr", 1
// "Stadium_01_MEA.pvr" or 2 "Stadium_02.pvr", and the region in it.
struct StadiumThumb {
    int atlas, x, y, w, h;
};
StadiumThumb GetStadiumThumb(int id);
extern const char* const kStadiumAtlasNames[3];

class CSelectStadiumMenu : public CMenu {
public:
    enum {
        kSlotWidth = 384,      // carousel offset of one stadium turned by a key
        kReturnStep = 48,      // pixels a frame back towards offset 0
        kDragSlotPixels = 230, // offset given back per stadium after a drag
        kDragLeft = 220,
        kDragRight = 679,
        kDragTop = 50,
        kDragBottom = 479,
        kTitleText = 1780,
    };
    // Fields of the session's stadium block this screen reads and writes.
    enum {
        kFieldStadium = 6,
        kFieldRandomStep = 40,
        kFieldRandomA = 42,
        kFieldRandomB = 44,
        kByteTemperature = 46,
        kByteWind = 47,
        kFieldDirectConfirm1 = 48,
    };
    static const int kNameText[kStadiumCount];
    static const int kSecondText[kStadiumCount];

    explicit CSelectStadiumMenu(CMenuFactory* factory);
    ~CSelectStadiumMenu() override;

    void Update() override;
    void UpdateTouchpad() override;
    int Load() override { return 1; }
    void OnEnter() override;
    void OnExit() override;
    void OnItemMoveUp() override;
    void OnItemMoveDown() override;
    void OnItemMoveLeft() override;
    void OnItemMoveRight() override;
    void OnItemPageUp() override;
    void OnItemPageDown() override {}
    void OnItemPressed() override {}
    void GoBack() override;
    void GoNext() override;
    void DrawTitle(CGraphics* g) override;
    void DrawItems(CGraphics* g) override;

    void DrawStadiumPage(CGraphics* g);
    void UpdateDataFromMPManager();
    // This phone's part of a session's stadium block (58 bytes): a client
    // takes the host's stadium; on either, a random stadium is resolved as
    // the block says.
    void TakeSessionChoice(const uint8_t* block, bool host);
    void UpdateMatchInfo() {}

    // Stadiums a drag of `offset` pixels turns: against the drag's direction,
    // one for 25-408 pixels and one more for every further 384.
    static int DragSlotCount(int offset);

    int GetSelected() const { return m_nSelected; }
    void SetSelected(int id) { m_nSelected = id; }
    int GetOffset() const { return m_nOffset; }
    int GetDragSlotCount() const { return m_nDragSlots; }

private:
    void ReleaseAtlases();
    CMPM3State_SelectStadium* SessionStadiumState() const;
    CDevice* MatchDevice() const;

    int m_nSelected;
    bool m_bMayChoose;
    int m_nOffset;
    bool m_bDragging;
    int m_nDragStartX;
    int m_nDragFrames;
    int m_nDragSlots;
    int m_nLastPressX, m_nLastPressY;
    bool m_bFling;
    bool m_bFlingLeft;
    int m_nFlingSteps;
    std::unique_ptr<CGLImage> m_pAtlas[3];
};
