// Menu factory: owns every screen (one per screen id 0-135), creates them at
// start-up, switches between them in a fixed order of calls, runs the current
// screen's frame and drawing, chooses the menu music, and holds what the
// screens share: sprite slots, the touch layout of every screen, reference
// points, the flag atlases and flag pages, and a few drawing helpers.
#pragma once

#include <cstdint>

#include "src/game/menus/Menu.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/modes/DataBase.h"

class CGame;
class CM3DDevice2;
class CMenu;
class ASprite;
class CGraphics;
class CGLImage;
class CFont;
struct stTouchPoint;

enum MENU_ASPRITE {
    MENU_SPRITE_LIST = 0,
    MENU_SPRITE_VS = 1,
    MENU_SPRITE_PAUSE = 4,
    MENU_SPRITE_REPLAY = 5,
    MENU_SPRITE_CUPS = 6,
    MENU_SPRITE_TROPHY = 8,
    MENU_SPRITE_MENUBG = 9,
    MENU_SPRITE_MENUBG_02 = 10,
    MENU_SPRITE_MENUBG_01 = 11,
    MENU_SPRITE_INTERFACE = 12,
    MENU_SPRITE_LIGHT = 13,
    MENU_SPRITE_BALL = 14,
    MENU_SPRITE_SETTINGS2 = 15,
    MENU_SPRITE_SETTINGS4 = 16,
    MENU_SPRITE_SETTINGS6 = 17,
    MENU_SPRITE_VKB = 18,
    MENU_SPRITE_FLAGS = 19,
    MENU_SPRITE_FLAG_SELECT = 20,
    MENU_SPRITE_SHARED = 21,
    MENU_SPRITE_COUNT = 22,
};

// A team panel: panel 0 the home side and panel 1 the away side of the next
// match, panel 2 the team being chosen (its area and index move with the team
// pickers).
struct MenuTeamPanel {
    int32_t area;   // 0-15
    int32_t index;  // of the team within its area
    int32_t team;
    _TeamDataBase info;
    COctagon octagon;
};

extern const char* MENULAYOUT_3_2;
extern const char* MENULAYOUT_4_3;

// Draws a name at (x, y) with the canvas anchor flags (1 horizontal centre,
// 2 vertical centre, 4 left, 8 right, 16 top, 32 bottom). A name wider than
// the box (w + 49 pixels) scrolls leftwards through it instead, one pixel a
// call, entering at the box's right edge and clipped to it. The scroll
// offset is one for every caller: two long names in a frame move it twice.
void DrawScrollingText(CGraphics* g, char* text, int x, int y, int w, int h, CFont* font, int anchor);
// The offset DrawScrollingText shares between its callers.
int& ScrollingTextOffset();

// Area table entry: a word that is always 0, first team id + 1, team count.
struct FlagIndexGroup {
    uint16_t zero, firstPlusOne, count;
};
extern const FlagIndexGroup kFlagIndexGroups[16];
extern const FlagIndexGroup kFlagIndexGroupsIncludeEmpty[17];
extern const int kAreaNameMap[16];

class CMenuFactory {
public:
    enum {
        kMenuCount = 136,
        kTouchScreens = 141,
        kTouchVariants = 3,
        kLayoutScreens = 137,
        kLayoutPoints = 10,
        kTeamCount = 406,
    };

    // Creates one screen object of the class serving that id; null for ids
    // without a screen. Set by tests to record or replace screens.
    typedef CMenu* (*MenuCreator)(CMenuFactory* factory, int id);

    CMenuFactory(CGame* game, CM3DDevice2* device);
    ~CMenuFactory();

    // Screen registry and switching.
    CMenu* CreateMenu(Menus id);
    bool LoadMenus(int unused);
    void ChangeMenu(Menus id, int cursor = 0, int = 0, int = 0);
    void DoChangeMenu(Menus id, int cursor, int shading);
    void UpdateMenu();
    void PaintMenu();
    void PlayMusic(bool force);
    int GetMenuShadingCount() const { return m_nShadingCount; }
    void DisableMenuShadingOnce() { m_nShadingCount = 0; }
    void FadeOutInitialize();
    void FadeOutDestory();
    void UpdateSelectFrameAnimation() {}

    // Drawing only what changes. Anything may ask for the next frame to be
    // drawn (RequestRedraw); a screen's own drawing asks for it when
    // something on it moves by itself (scrolling text, a ticker, a 3D
    // preview). NeedsRedraw, once after each frame's update, answers whether
    // the current screen must be drawn again: when asked, when the screen,
    // its cursor, touch, click effect, count-down, shading or shared words
    // changed since it was last drawn, while a finger is down, a session or
    // an online exchange runs, an animation the last drawing moved shows
    // another frame, or a second passed without a drawing. A tick it answers
    // false for has the watched animations stepped as their paint would.
    // A screen left alone (nothing but its animations changed for
    // kStillSettleTicks) no longer draws for its animations: they run on at
    // their own rate, and the once-a-second drawing shows the frames they
    // have reached.
    static void RequestRedraw();
    bool NeedsRedraw();
    enum { kMaxUndrawnTicks = 30, kStillSettleTicks = 60 };

    int GetCurrentMenuId() const { return m_nCurMenu; }
    int GetPreviousMenuId() const { return m_nPrevMenu; }
    CMenu* GetMenu(int id) const { return (id >= 0 && id < kMenuCount) ? m_pMenus[id] : nullptr; }
    CMenu* GetCurrentMenu() const { return GetMenu(m_nCurMenu); }
    CGame* GetGame() const { return m_pGame; }
    CM3DDevice2* GetDevice() const { return m_pDevice; }
    static void SetMenuCreator(MenuCreator creator) { s_pfnCreator = creator; }

    // Sprite slots and resources.
    ASprite* GetMenuSprite(MENU_ASPRITE slot, int = 0) const;
    void SetMenuSprite(ASprite* sprite, MENU_ASPRITE slot, int = 0);
    void SetCurrentAnimation(MENU_ASPRITE slot, int animSlot, int anim, bool loop);
    void SetCurrentAnimation(int animSlot, int anim, bool loop);
    void ReleaseMenuSprite(MENU_ASPRITE slot);
    int LoadResource();
    void FreeResource();
    void FreeResourceForIGP();
    bool IsResourceLoaded() const { return m_bResourceLoaded; }

    // Touch layout and reference points.
    void InitTouch();
    void LoadTouch();
    // Parses a whole touch-layout file image into the table; false (and every
    // list empty) when a count lies outside 0..80 or the data ends early.
    bool ParseTouch(const uint8_t* data, size_t size);
    // Writes the table to an explicit path (developer builds only).
    bool SaveTouch(const char* path);
    stMenuTouchList* GetTouchList(int screen, int variant);
    void InitializeMenuLayout();
    // Reads up to 1,370 (x, y) pairs; points the data does not hold stay 0.
    void ParseMenuLayout(const uint8_t* data, size_t size);
    void GetReferencePoint(int screen, int point, int& x, int& y) const;

    // Helpers shared by many screens.
    static bool GetBallNameByIndex(char* out, int ball, int highDetail);
    // Boot style 0-4 of a player: the career hero's chosen one, else from
    // his abilities and skill flags.
    static int GetPlayerShooeStyle(_PlayerDataBase* player);

    // Match set-up before a friendly: day or night, weather, line-up bytes
    // and fixed fields of the match device's set-up record.
    void ResetMatchSetting();
    // The two teams of the next match into panels 0 and 1 and into the
    // match: records, formations and tactics.
    void SetMatchInfo(int home, int away);
    // Zeroes the formation offsets of players 1-10 of both teams and, in a
    // competition, those stored in the user's strategy.
    void ClearPlayerFormationOffset();
    CFormationPreview* GetFormationPreview() const { return m_pFormationPreview; }
    MenuTeamPanel& GetTeamPanel(int i) { return m_panels[(i >= 0 && i < 3) ? i : 2]; }
    static int UpdateTouchRenKeyboard(stTouchPoint& p, int& kind, int& key);
    void FillRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour);
    void DrawRoundRect(CGraphics* g, int x, int y, int w, int h, unsigned colour);
    void DrawVS(CGraphics* g, int x, int y);
    // A name that scrolls through its box when wider than it (counters 0, 1
    // by `second`), and a text that always scrolls (counters 2, 3).
    void DrawScrollingName(CGraphics* g, char* text, int x, int y, int w, int h, CFont* font, int colour,
                           int anchor, bool second, int yOffset);
    void DrawScrollingText(CGraphics* g, char* text, int x, int y, int w, int h, CFont* font, int colour,
                           int anchor, bool second, int yOffset);
    void DrawBall() {}
    void UpdateArenaState(int) {}

    // Flags, areas and flag pages.
    void LoadFlags();
    void FreeFlags(bool crests);
    static void GetAreaIndexByTeamID(int team, int& area, int& index);
    static void GetAreaIndexByTeamIDGroup(int team, int& area, int& index) { GetAreaIndexByTeamID(team, area, index); }
    static int GetTeamAreaNameIndex(int area);
    // Atlas of a team (0 flags, 1 crests) and its source rectangle origin.
    static int GetFlagCell(int team, int& atlas, int& sx, int& sy);
    void DrawFlag(CGraphics* g, int team, int x, int y);
    void DrawBigFlag(CGraphics* g, int team, int x, int y, int anchor);
    void DrawFlag(CGraphics* g, int area, int position, int x, int y, unsigned colour);
    void DrawFlagGroup(CGraphics* g, int area, int position, int x, int y, const char* taken);
    void DrawFlagPage(CGraphics* g, int area, int selected, int x, int y, bool arrows, bool title, bool selection);
    void DrawFlagPageIncludeEmpty(CGraphics* g, int index, int selected, int x, int y, bool arrows, bool title,
                                  bool selection);
    void DrawFlagPageGroup(CGraphics* g, int rowTitle, int selected, int centreX, int y, int perRow, bool arrows,
                           bool title, bool selection, const char* taken, bool alt, int marked, bool, bool noFrame);
    static int UpdateTouchFlagPage(stTouchPoint& p, int& area, int& selected, unsigned count);
    static int UpdateTouchFlagPage(stTouchPoint& p, int& area, int& selected);
    int UpdateTouchFlagPageGroup(stTouchPoint& p, int& unused, int& selected, int perRow);
    // Flag spacing of a matrix row: gap between flags and step per flag.
    static void FlagRowSpacing(int perRow, int& gap, int& spacing);
    // Column count of the matrix row the group functions work on.
    int GetGroupColumnCount() const { return m_nGroupColumns; }
    void SetGroupColumnCount(int n) { m_nGroupColumns = n; }
    CGLImage* GetFlagImage() const { return m_pFlagImage; }
    CGLImage* GetCrestImage() const { return m_pCrestImage; }

    // Public words that screens read and write.
    CGame* m_pGame;
    CM3DDevice2* m_pDevice;
    CMenu* m_pMenus[kMenuCount];
    int32_t m_nCurMenu;
    int32_t m_nPrevMenu;
    int32_t m_nLoadIndex;
    int32_t m_nFlow;
    // The replay slot the replay list chose for the confirmation popup and
    // the rating screen.
    int32_t m_nReplaySlot = 0;
    // What the editor's team picker leaves for the strategy, player-list and
    // rename screens: the team whose formation and strategy are edited, the
    // formation chosen (-1 none yet), the five strategy words (mentality,
    // then tactic words 11, 13, 12, 18; -1 unset) and whether they hold the
    // chosen formation's default tactic; the two teams of a transfer, the
    // squad slot and name of the player leaving; the team whose players are
    // renamed and the slot of the one being renamed; the teams whose name
    // and abbreviation are changed; the career hero's model team and slot.
    enum { kEditedStrategyWords = 5, kTransferNameSize = 17 };
    int32_t m_nEditedTeam = 0;
    int32_t m_nEditedFormation = -1;
    int32_t m_nEditedStrategy[kEditedStrategyWords] = {-1, -1, -1, -1, -1};
    bool m_bDefaultTactic = false;
    int32_t m_nTransferSourceTeam = -1;
    int32_t m_nTransferDestTeam = -1;
    int32_t m_nTransferPlayerIndex = 0;
    char m_szTransferPlayerName[kTransferNameSize] = {};
    int32_t m_nPlayerEditTeam = 0;
    int32_t m_nRenamePlayerIndex = 0;
    int32_t m_nTeamRenameTeam = 0;
    int32_t m_nAbbrRenameTeam = 0;
    int32_t m_nHeroModelTeam = 0;
    int32_t m_nHeroModelSlot = 0;
    // Set when the first offers of a player career are to be drawn afresh (the
    // offer viewer clears it so that coming back keeps the same offers).
    uint8_t m_ucOfferRegen = 1;
    // What the roster check leaves for the roster download: the new-team
    // unlock value, the online database version and the archive's size in
    // thousands of bytes.
    int32_t m_nRosterNewTeam = 0;
    int32_t m_nRosterVersion = 0;
    int32_t m_nRosterSizeK = 0;
    uint32_t m_nMusic;
    int32_t m_nShadingCount;
    CGLImage* m_pFadeImage;
    bool m_bChangeLocked;
    int32_t m_nSubState;
    bool m_bPhoneEvent;
    int32_t m_nChangeSteps;  // leaving screen's steps + 1, recorded by ChangeMenu
    int32_t m_nShared[16];
    uint8_t m_ucShared[4];
    // Fresh-entry byte of the pre-match hub (5), set by every change into it.
    uint8_t m_ucStartMatchFresh;
    int32_t m_nScroll[4];
    MenuTeamPanel m_panels[3];
    // The user's line-up: the squad slot standing at each line-up position
    // (0-10 the eleven, 11-29 the bench); the formation and strategy screens
    // edit it, the pre-match hub agrees the match's copies with it.
    int32_t m_nLineUp[30] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    CFormationPreview* m_pFormationPreview;
    int32_t m_nPageTick;
    // The team and player editor's words. The transfer screens' mode and
    // step; the row a squad list hands back to the transfer screens; the team
    // the line-up editor edits (left by the team picker); and the switch
    // order: list row r of a squad list shows the player of squad slot
    // m_nSwitchOrder[r].
    enum { kSwitchOrderSize = 30 };
    int32_t m_nTransferMode = 0;
    int32_t m_nTransferStep = 0;
    int32_t m_nTransferRow = 0;
    int32_t m_nLineupTeamId = 0;
    int32_t m_nSwitchOrder[kSwitchOrderSize] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                                15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};

private:
    // A hash of what the current screen shows that its update changes.
    uint64_t ScreenSignature() const;
    uint64_t m_uiDrawnSignature = 0;
    int m_nUndrawnTicks = 0;
    int m_nStillTicks = 0;  // ticks since the screen last changed other than by its animations
    static bool s_bRedrawRequested;

    // The flag pages' shared part: `count` flags of an area and the selection.
    void DrawFlagGrid(CGraphics* g, int area, int count, int selected, int x, int y, bool selection);

    static MenuCreator s_pfnCreator;

    ASprite* m_pSlots[MENU_SPRITE_COUNT];
    ASprite* m_pSecondSprite;
    CGLImage* m_pFlagImage;
    CGLImage* m_pCrestImage;
    int16_t m_layout[kLayoutScreens][kLayoutPoints][2];
    stMenuTouchList m_touch[kTouchScreens][kTouchVariants];
    bool m_bResourceLoaded;
    int m_nGroupColumns;
};
