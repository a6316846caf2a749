// Base class of every screen: an item cursor over a counted list, the hit
// test of the screen's touch layout with the action bound to each kind of
// touch record, the six-frame click effect before an action, the count-down
// that closes a screen in a two-phone session, and the fixed draw order of a
// frame (background, title, items, ticker, command bar, count-down).
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXVector.h"

class CGame;
class CM3DDevice2;
class CMenuFactory;
class CFont;
class ASprite;
class CGraphics;
class CMultiPlayerManager3;

// One touch rectangle of a screen's layout and a list of up to 80 of them.
struct stMenuTouchRect {
    int16_t x, y, width, height, type, value;
};
struct stMenuTouchList {
    enum { kMaxRects = 80 };
    int32_t count;
    stMenuTouchRect rects[kMaxRects];
};

// Touch-record types.
enum MenuTouchType {
    TOUCH_ITEM = 0,
    TOUCH_LEFT = 1,
    TOUCH_RIGHT = 2,
    TOUCH_UP = 3,
    TOUCH_DOWN = 4,
    TOUCH_NEXT = 5,
    TOUCH_BACK = 6,
    TOUCH_PAGE_UP = 7,
    TOUCH_PAGE_DOWN = 8,
    TOUCH_ITEM_SELECT = 9,
};

typedef int Menus;

// Screens between which the count-down keeps running.
bool DoCheckMenuListOr(Menus id);
bool DoCheckMenuListAnd(Menus id);

class CMenu {
public:
    enum { kPendingNone = 255, kPendingBack = 64, kPendingNext = 128 };

    explicit CMenu(CMenuFactory* factory);
    virtual ~CMenu();

    virtual void Update();
    virtual void UpdateKeypad() {}
    virtual void UpdateTouchpad();
    virtual void Paint(CGraphics* g);
    // 1 once the screen has loaded what it needs at start-up.
    virtual int Load() = 0;
    virtual void DrawRSSFeed(CGraphics* g);
    virtual void OnEnter() = 0;
    virtual void OnExit() = 0;
    virtual void OnItemMoveUp();
    virtual void OnItemMoveDown();
    virtual void OnItemMoveLeft() {}
    virtual void OnItemMoveRight() {}
    virtual void OnItemPageUp();
    virtual void OnItemPageDown();
    virtual void OnItemPressed() = 0;
    virtual void GoBack() = 0;
    virtual void GoNext() = 0;
    virtual void DrawBG(CGraphics* g);
    virtual void DrawTitle(CGraphics* g) = 0;
    virtual void DrawItems(CGraphics* g) = 0;
    virtual void DrawCommandBar(CGraphics* g);
    virtual void DrawCountDown(CGraphics* g);
    // The 3D part of a screen, drawn after its 2D part; a screen that draws
    // one is drawn every frame (its models move by themselves).
    virtual void Draw3D();
    virtual void UpdateCountDown();
    virtual void UpdateCountDownReach();
    virtual void ResetCountDown();
    virtual void UpdateCommandBar() {}
    virtual void StartClickEffect() { m_nClickEffect = 5; }
    virtual void EndClickEffect() { m_nClickEffect = -1; }
    virtual bool UpdateClickEffect();
    virtual void SetupBackground();

    bool isNewStyle();
    static bool IsNewStyleId(int id);
    int GetOrientation();
    void DrawTitle(CGraphics* g, const char* text);
    void DrawTitle(CGraphics* g, int textId);
    void DrawWaiting(CGraphics* g, bool spinner);
    // A one-line message scrolling two pixels per call through a box; the
    // table's rows are x, y, width and height, one column per orientation.
    void DrawMessage(CGraphics* g, char* text, int const (*box)[4]);
    static int GetChampionStrId(int stage);
    // Text ids of a team's playing region and pass style.
    static int GetPlayingRegion(unsigned short team);
    static int GetPassStyle(unsigned short team);
    // The side (0 home, 1 away) this phone's player controls: the current
    // networked state's team in a session, else the single-phone side.
    static int GetTeamIDInCurrentState();
    void SetFPSandRefreshCountDown(int n);

    CMenuFactory* GetMenuFactory() const { return m_pMenuFactory; }

    int m_nWaitTextId;
    uint8_t m_bFlag;
    CGame* m_pGame;
    CM3DDevice2* m_pDevice;
    CMenuFactory* m_pMenuFactory;
    CFont* m_pFonts[7];
    ASprite* m_pSprite;
    ASprite* m_pCountDownSprite;
    bool m_bCountDown;
    bool m_bCountDownReached;
    uint32_t m_uiCountDownLimit;
    bool m_bCountDownFired;
    int m_nCountDownX, m_nCountDownY;
    int m_nLastCursor;
    int m_nCursor;
    int m_nHeldItem;
    int m_nItemCount;
    int m_nTouchVariant;
    int m_nMenuTag;
    int m_nPendingAction;
    int m_nHeldKind;
    int m_nShadingSteps;
    int m_nClickEffect;
    int m_nDisplayMode;
    uint32_t m_uiTouchSound[10];
    uint32_t m_uiHeldMask;
    M3DXVector3 m_vSpare0, m_vSpare1;
    int m_nSpare[6];
    M3DXVector3 m_vSpare2;
    uint32_t m_nNextLabel;
    int m_nBackLabel;
    int m_nTickerScroll;
    bool m_bShowNext, m_bShowBack, m_bShowTicker;

    static uint32_t m_uiCountDownMTime;
    static uint32_t m_uiLastMTime;
    static CMultiPlayerManager3* m_pMPManager;
    static int m_nCurRssFeed;
    static int m_nMessagePos;

protected:
    // Touch sound of a released record, or 0 when the record plays none.
    unsigned TouchSoundFor(int type, int value);
    CFont* Font(int i) const { return (i >= 0 && i < 7) ? m_pFonts[i] : nullptr; }
};
