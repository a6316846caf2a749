/*
 * Edits the match settings in a paged table of value lists, with a separate panel for picking the
 * ball. OnEnter fills m_nValue from the match record, the teams and the saved settings; the move
 * methods edit that array; GoNext writes it back and draws the random values, while GoBack leaves
 * without writing. Drawing turns a place on the page into a table row through RowAt, because one
 * network mode leaves a row out. While the panel is open, the cursor and item count stand for
 * balls instead of rows.
 */
#include "src/game/menus/setup/SettingMenu.h"

#include <memory>

#include "engine/m3d/MathRandom.h"
#include "engine/m3d/ScreenGeometry.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"

// Starts as 1 and is cleared by each full OnEnter. While it is set, a session takes time of day
// and weather from the saved settings; afterwards it takes them from the match record, so the
// values confirmed earlier come back.
unsigned char isFirstTimeChangeSettingInMPMode = 1;

// Each row holds the number of values, the title's text id and then one text id per value. The
// first word also bounds m_nValue, so it must equal the number of texts after the title; words
// left out are 0 and would be taken for text ids.
const int CSettingMenu::kSettingMenuItems[kRows][kRowWords] = {
    {4, 99, 22, 23, 24, 25},
    {5, 100, 26, 27, 28, 29, 30},
    {4, 2366, 46, 128, 129, 31},
    {3, 2367, 130, 131, 31},
    {4, 1608, 136, 1398, 1399, 138},
    {2, 1847, 207, 206},
    {17, 1480, 1481, 1482, 1483, 1484, 1485, 1486, 1487, 1488, 1489, 1490, 1491, 1492, 1493, 1494, 1495, 1496, 1497},
    {4, 1721, 207, 151, 152, 1726},
    {3, 1722, 1723, 1724, 1725},
    {2, 1714, 206, 207},
    {2, 1538, 1540, 1539},
    {6, 1715, 31, 1717, 1718, 1529, 1719, 1720},
    {6, 1716, 31, 1717, 1718, 1529, 1719, 1720},
    {2, 2317, 1389, 1923},
};

// By weather 0, 1 and 2: lowest wind, wind bound, lowest temperature, temperature bound. The
// bounds themselves are not reached: weather 0 gives a wind of 1 to 3 and a temperature of 10 to
// 29.
const signed char CSettingMenu::kWindTemp[3][4] = {{1, 4, 10, 30}, {1, 4, 5, 20}, {1, 4, -10, 0}};

namespace {

const int kTitleText = 1836;
const int kMaxCondition = 4;
const int kConditionBase = 5;
// Row placement: rows 54 pixels apart, the row's panel 56 below the row's y.
const int kRowStep = 54;
const int kRowTop = 56;
const int kLeftArrowX = 445;
const int kRightArrowX = 700;
const int kPanelShift = 315;
const unsigned kPanelShade = 0x80000000u;
const unsigned kPanelLine = 0xFF533D85u;
// Size of a ball icon of the panel when the sheet has none (the touch layout
// places its rectangles the same way).
const int kBallIcon = 48;
// The row's small ball icons follow the panel's seventeen.
const int kSmallBallFrames = 17;

CAIManager* AI(CGame* g) { return g ? g->GetAIManager() : nullptr; }

_NewMatchInfo* MatchInfo(CGame* g)
{
    CAIManager* ai = AI(g);
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d ? d->GetMatchInfo() : nullptr;
}

CTeam* SideTeam(CGame* g, int side)
{
    CAIManager* ai = AI(g);
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    return tm ? tm->GetTeam(side) : nullptr;
}

// A remainder that is never negative.
int PositiveMod(int v, int m) { return m > 0 ? ((v % m) + m) % m : 0; }

}  // namespace

CSettingMenu::CSettingMenu(CMenuFactory* factory)
    : CMenu(factory), m_nValue{}, m_nPage(0), m_bBallPanel(false), m_nPanelCounter(0)
{
    m_nItemCount = kRows;
}

CSettingMenu::~CSettingMenu() {}

bool CSettingMenu::InMultiplayer() const { return CMultiPlayerManager3::GetMultiPlayerManager3() != nullptr; }

int CSettingMenu::RowCount(int row) { return (row >= 0 && row < kRows) ? kSettingMenuItems[row][0] : 0; }

int CSettingMenu::RowTitle(int row) { return (row >= 0 && row < kRows) ? kSettingMenuItems[row][1] : -1; }

int CSettingMenu::RowValueText(int row) const
{
    if (row < 0 || row >= kRows)
        return -1;
    const int v = m_nValue[row];
    return (v >= 0 && v < kSettingMenuItems[row][0]) ? kSettingMenuItems[row][2 + v] : -1;
}

// Positions count what is shown, rows index the table and m_nValue. In a direct-IP session the
// shoot-out row is skipped, so from kRowShootOut on a position names the row one further down.
int CSettingMenu::RowAt(int position) const
{
    if (position < 0 || position >= m_nItemCount)
        return -1;
    if (InMultiplayer() && CGameNetwork::m_iNetworkMode == kDirectIpMode && position >= kRowShootOut)
        return position + 1;
    return position;
}

// Sums up a squad in one value: if all condition bytes are the same c, the result is 5 - c, so a
// squad of 1s gives 4. Differing bytes, or a byte above 4, cannot be shown as one choice and give
// 0, the value for which GoNext draws at random.
int CSettingMenu::GetPlayerState(const CTeam* team)
{
    if (!team)
        return 0;
    const int c = team->m_slotBytes[0];
    for (int k = 1; k < CTeam::kSquadSize; ++k)
        if (team->m_slotBytes[k] != c)
            return 0;
    return (c >= 0 && c <= kMaxCondition) ? kConditionBase - c : 0;
}

void CSettingMenu::ApplyWindAndTemperature(_NewMatchInfo* info)
{
    if (!info)
        return;
    int w = info->m_nWeather;
    if (w < 0 || w > 2)
        w = 0;
    const signed char* r = kWindTemp[w];
    // The remainder keeps the value inside the weather's range: in weather 2 a temperature of 25
    // becomes -10 + 25 % 10 = -5. Each call maps the value again, so in weather 0 a temperature of
    // 12 becomes 22 and a second call makes it 12.
    info->m_nWind = (uint16_t)(r[0] + PositiveMod((int)info->m_nWind, r[1] - r[0]));
    info->m_nTemperature = (int16_t)(r[2] + PositiveMod((int)info->m_nTemperature, r[3] - r[2]));
}

// --- Entry and exit -------------------------------------------------------------------------

void CSettingMenu::OnEnter()
{
    CMenuFactory* f = m_pMenuFactory;
    if (f && !f->GetMenuSprite(MENU_SPRITE_BALL))
        f->SetMenuSprite(std::make_unique<ASprite>("menu_2011\\Interface_Ball", SCALE_LEVEL_X, 1, false).release(),
                         MENU_SPRITE_BALL);
    if (f && !f->GetMenuSprite(MENU_SPRITE_SETTINGS2))
        f->SetMenuSprite(std::make_unique<ASprite>("menu_2011\\MenuBG_Settings2", SCALE_LEVEL_X, 1, false).release(),
                         MENU_SPRITE_SETTINGS2);
    // Coming back from the news reader keeps the edited values, page and cursor, as the edits are
    // not in the record yet. The sheets are loaded above this return because OnExit released them.
    if (f && f->GetPreviousMenuId() == kNewsReader)
        return;
    CMenu::OnEnter();
    m_nPage = 0;
    if (f) {
        f->SetCurrentAnimation(0, 0, true);
        f->SetCurrentAnimation(1, 0, true);
    }
    for (int& v : m_nValue)
        v = 0;

    _NewMatchInfo* info = MatchInfo(m_pGame);
    CTournament* store = CTournament::GetTournament();
    const bool mp = InMultiplayer();
    if (info) {
        m_nValue[kRowMatchLength] = info->m_nMatchLength;
        m_nValue[kRowDifficulty] = info->m_nDifficulty;
    }
    m_nValue[kRowHomeCondition] = GetPlayerState(SideTeam(m_pGame, 0));
    m_nValue[kRowAwayCondition] = GetPlayerState(SideTeam(m_pGame, 1));
    // Outside a session the saved types are shown, because they keep a random choice as such; the
    // record holds only the value that was drawn for it.
    if (!mp || isFirstTimeChangeSettingInMPMode) {
        m_nValue[kRowDayNight] = store ? store->GetDayNightType() : 0;
        m_nValue[kRowWeather] = store ? store->GetWeatherType() : 0;
    } else if (info) {
        m_nValue[kRowDayNight] = info->m_nNight;
        m_nValue[kRowWeather] = info->m_nWeather;
    }
    if (info) {
        if (info->m_nStadium == kStadiumAlwaysFine)
            m_nValue[kRowWeather] = 0;
        // GoNext can store kBallRandomWeatherBit on top of the ball number, so only the low six
        // bits are read back.
        m_nValue[kRowBall] = info->m_nBallType & 0x3F;
        const bool first = info->m_bRuleFlag[0] != 0, second = info->m_bRuleFlag[1] != 0;
        // Packs two flags into one value: neither is 0, the first side 1, the second 2 and both 3.
        // GoNext splits it the same way.
        m_nValue[kRowAutoLineUp] = first && second ? 3 : first ? 1 : second ? 2 : 0;
        m_nValue[kRowExtraTime] = info->m_nExtraTimeRule;
    }
    CAIManager* ai = AI(m_pGame);
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (tm)
        m_nValue[kRowShootOut] = tm->GetShareStatus()->m_bShootOutRule;
    if (mp && m_pGame)
        m_pGame->SetMatchPlayerSwitch(0);
    m_nValue[kRowPlayerSwitch] = m_pGame ? m_pGame->GetMatchPlayerSwitch() : 0;

    m_nCursor = 0;
    m_bShowNext = true;
    m_bShowBack = true;
    isFirstTimeChangeSettingInMPMode = 0;
    if (!mp) {
        m_bCountDown = false;
        m_nItemCount = kRows;
    } else {
        if (CGameNetwork::m_iNetworkMode != 0) {
            m_bCountDown = true;
            m_nCountDownX = 290;
        }
        m_nItemCount = kMultiplayerRows;
        CMultiPlayerManager3* manager = CMultiPlayerManager3::GetMultiPlayerManager3();
        m_bShowNext = manager && manager->m_bIsParent != 0;
    }
    SetupBackground();
    m_bBallPanel = false;
    m_nPanelCounter = 0;
    if (info) {
        // The row counts from 3, so a record of 4 is shown as value 1; GoNext adds the 3 again.
        m_nValue[kRowSubstitutions] = info->m_nSubstitutions - 3;
        m_nValue[kRowOption] = info->m_bStoppageScenes;
    }
    // Values that came from the save file or the record stay inside their
    // rows, so every value names one of the row's texts.
    for (int r = 0; r < kRows; ++r)
        if (m_nValue[r] < 0 || m_nValue[r] >= RowCount(r))
            m_nValue[r] = 0;
}

void CSettingMenu::OnExit()
{
    if (m_pMenuFactory) {
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_BALL);
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_SETTINGS2);
    }
}

void CSettingMenu::Update()
{
    if (InMultiplayer())
        UpdateDataFromMPManager();
    CMenu::Update();
}

// --- Changing values ------------------------------------------------------------------------

void CSettingMenu::OnItemMoveDown()
{
    // With the panel open the cursor is a ball number, so moving it already picks the ball and no
    // separate confirmation is needed.
    CMenu::OnItemMoveDown();
    if (m_bBallPanel && m_nCursor >= 0 && m_nCursor < kBallTypes)
        m_nValue[kRowBall] = m_nCursor;
}

void CSettingMenu::OnItemMoveLeft()
{
    if (m_bBallPanel)
        return;
    const int r = CurrentRow();
    if (r == kRowBall) {
        OnItemMoveRight();
        return;
    }
    if (r < 0)
        return;
    const int n = RowCount(r);
    // Adding n first keeps the sum from going negative: with four values, 0 becomes (0 + 4 - 1) %
    // 4 = 3.
    m_nValue[r] = (m_nValue[r] + n - 1) % n;
    // In a session any step sets the player switch to 0, even a step on that row itself.
    if (InMultiplayer())
        m_nValue[kRowPlayerSwitch] = 0;
    // Snow brings its own ball. This happens only when the weather is changed, so another ball can
    // still be picked afterwards.
    if (r == kRowWeather && m_nValue[r] == kSnow)
        m_nValue[kRowBall] = kSnowBall;
}

void CSettingMenu::OnItemMoveRight()
{
    if (m_bBallPanel)
        return;
    const int r = CurrentRow();
    if (r < 0)
        return;
    if (r == kRowBall) {
        // From here the cursor and item count mean balls and the second touch list is in use.
        // OnItemPageUp has to undo each of these settings when it closes the panel.
        m_nCursor = m_nValue[kRowBall];
        m_nTouchVariant = 1;
        m_nItemCount = kBallTypes;
        m_bBallPanel = true;
        m_bShowNext = false;
        m_bShowBack = false;
        m_nPanelCounter = 0;
        FrontDraw::Sound(m_pGame, kSoundPanel);
        return;
    }
    const int n = RowCount(r);
    m_nValue[r] = (m_nValue[r] + 1) % n;
    if (InMultiplayer())
        m_nValue[kRowPlayerSwitch] = 0;
    if (r == kRowWeather && m_nValue[r] == kSnow)
        m_nValue[kRowBall] = kSnowBall;
}

// Goes to the first page in the row view, but closes the panel when that is open, and then only
// after it has opened fully. Setting the counter to kPanelOpenFrames lets DrawItems count it down,
// which plays the opening backwards.
void CSettingMenu::OnItemPageUp()
{
    if (!m_bBallPanel) {
        m_nPage = 0;
        m_nCursor = 0;
        return;
    }
    if (m_nPanelCounter <= kPanelOpenFrames)
        return;
    m_nTouchVariant = 0;
    m_nPanelCounter = kPanelOpenFrames;
    m_nItemCount = InMultiplayer() ? kMultiplayerRows : kRows;
    m_bBallPanel = false;
    m_bShowNext = true;
    m_bShowBack = true;
    m_nCursor = kRowBall % kRowsPerPage;
    FrontDraw::Sound(m_pGame, kSoundPanel);
}

void CSettingMenu::OnItemPageDown()
{
    if (m_bBallPanel)
        return;
    m_nCursor = 0;
    m_nPage = (m_nPage + 1) % 2;
}

// --- Leaving --------------------------------------------------------------------------------

void CSettingMenu::GoNext()
{
    _NewMatchInfo* info = MatchInfo(m_pGame);
    CTournament* store = CTournament::GetTournament();
    CMultiPlayerManager3* mp = CMultiPlayerManager3::GetMultiPlayerManager3();
    if (mp) {
        // The drawn time of day and weather belong to the settings exchange
        // of the sub-menu state: a confirmation in any other state (the
        // count-down can end anywhere) is ignored.
        if (!mp->m_pCurState || mp->m_nCurState != kMultiplayerSubMain)
            return;
    }
    if (info) {
        if (mp) {
            // A time of day above 1 or a weather above 2 stands for random. The value is drawn
            // here, so the record gets a definite one.
            info->m_nNight = m_nValue[kRowDayNight] <= 1 ? m_nValue[kRowDayNight] : Math::Random(1);
            info->m_nWeather = m_nValue[kRowWeather] <= 2 ? m_nValue[kRowWeather] : Math::Random(2);
        } else {
            if (store) {
                // Saved as chosen, random included, so that the next entry shows the choice and
                // not what was drawn for it.
                store->SetDayNightType((char)m_nValue[kRowDayNight]);
                store->SetWeatherType((char)m_nValue[kRowWeather]);
                store->Save();
            }
            info->m_nNight = m_nValue[kRowDayNight] <= 1 ? m_nValue[kRowDayNight] : Math::Random(1);
            info->m_nWeather = m_nValue[kRowWeather] <= 2 ? m_nValue[kRowWeather] : Math::Random(2);
        }
        // Has to come after the draw, which could give this stadium other weather, and before
        // ApplyWindAndTemperature, which picks its ranges by m_nWeather.
        if (info->m_nStadium == kStadiumAlwaysFine)
            info->m_nWeather = 0;
        info->m_nMatchLength = m_nValue[kRowMatchLength];
        info->m_nDifficulty = m_nValue[kRowDifficulty];
        info->m_nExtraTimeRule = m_nValue[kRowExtraTime];
        int ball = m_nValue[kRowBall];
        // Outside a session the weather type was saved just above, so this test sees the row as it
        // now stands; saving later would test the earlier choice.
        if (store && store->GetWeatherType() == kRandomWeather)
            ball += kBallRandomWeatherBit;
        info->m_nBallType = (int16_t)ball;
        info->m_nSubstitutions = (int16_t)(m_nValue[kRowSubstitutions] + 3);
        info->m_bStoppageScenes = m_nValue[kRowOption] != 0 ? 1 : 0;
        ApplyWindAndTemperature(info);
        const int sides = m_nValue[kRowAutoLineUp];
        info->m_bRuleFlag[0] = (sides == 1 || sides == 3) ? 1 : 0;
        info->m_bRuleFlag[1] = (sides == 2 || sides == 3) ? 1 : 0;
    }
    if (m_pGame)
        m_pGame->SetMatchPlayerSwitch(m_nValue[kRowPlayerSwitch]);
    CAIManager* ai = AI(m_pGame);
    if (CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr) {
        // Direct-IP mode does not show the shoot-out row, so there the rule follows the extra-time
        // row and is on for value 1.
        uint8_t rule = m_nValue[kRowShootOut] != 0 ? 1 : 0;
        if (mp && CGameNetwork::m_iNetworkMode == kDirectIpMode)
            rule = m_nValue[kRowExtraTime] == 1 ? 1 : 0;
        tm->GetShareStatus()->m_bShootOutRule = rule;
    }
    for (int side = 0; side < 2; ++side) {
        const int row = m_nValue[side == 0 ? kRowHomeCondition : kRowAwayCondition];
        CTeam* team = SideTeam(m_pGame, side);
        for (int k = 0; k < CTeam::kSquadSize; ++k) {
            // Values 1 to 5 set one condition for the whole squad, so 4 writes 1 to every slot; 0
            // draws for each slot separately. The draw is kept in c so that the record and the
            // team get the same number.
            const int c = (row >= 1 && row <= 5) ? kConditionBase - row : Math::Random(0, kMaxCondition);
            if (info)
                info->m_SlotByte[side][k] = (uint8_t)c;
            if (team)
                team->m_slotBytes[k] = (uint8_t)c;
        }
    }
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kHub, 0);
}

void CSettingMenu::GoBack()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kHub, 0);
}

void CSettingMenu::UpdateDataFromMPManager()
{
    // The settings reach the other phone through the sub-menu state's
    // exchange records, which this program's two-phone state does not carry
    // yet: nothing to copy.
}

// --- Drawing --------------------------------------------------------------------------------

void CSettingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

bool CSettingMenu::ArrowHeld(int entry, int type) const
{
    // The range test must come before the shift, since shifting a 32-bit value by 32 or more is
    // undefined.
    if (entry < 0 || entry >= 32 || !(m_uiHeldMask & (1u << entry)))
        return false;
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    if (!list || entry >= list->count || entry >= stMenuTouchList::kMaxRects)
        return false;
    return list->rects[entry].type == type;
}

int CSettingMenu::RowLeft() const
{
    int w = 0, h = 0;
    FrameSize(MENU_SPRITE_MENUBG_01, kRowFrame, w, h);
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    return (W - w) / 2;
}

bool CSettingMenu::FrameSize(int slot, int frame, int& w, int& h) const
{
    // Both sizes are 0 before any test, so callers that ignore the result, such as RowLeft, still
    // get defined numbers.
    w = h = 0;
    ASprite* s = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite((MENU_ASPRITE)slot) : nullptr;
    if (!s || frame < 0 || frame >= s->GetFrameCount())
        return false;
    w = s->GetFrameWidth(frame);
    h = s->GetFrameHeight(frame);
    return true;
}

void CSettingMenu::DrawRow(CGraphics* g, int slot, int row, int yShift)
{
    CFont* font = Font(3);
    // The other heights hang on this one: slot 2 without a shift gives 108 and a row frame at 164.
    // The ball panel passes a shift to move its row up the screen.
    const int y = kRowStep * slot - yShift;
    const int x0 = RowLeft();
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, kRowFrame, x0 - 5, y + kRowTop);
    if (font) {
        font->SetFontColor(5);
        font->DrawString(g, RowTitle(row), x0 + 12, y + 68, 20);
    }
    // Pictures are drawn untinted (the fonts leave their colour behind).
    g->m_color = 0xFFFFFFFF;
    if (row == kRowBall) {
        // The current ball instead of arrows, larger while its row is held.
        const bool held = !m_bBallPanel && slot >= 0 && (m_uiHeldMask & (3u << (2 * slot + 2))) != 0;
        // The small icons come after the panel's 17 large ones, so ball 3 uses frame 20.
        const int icon = kSmallBallFrames + m_nValue[kRowBall];
        if (held) {
            g->BeginScale(1.5f, 1.5f, x0 + 354, y + 55);
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, icon, x0 + 354, y + 55);
            g->EndScale();
        } else {
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, icon, x0 + 359, y + 60);
        }
        return;
    }
    // The step arrow's picture points right: the left arrow is its mirror,
    // placed so that it covers the same pixels from x 445 on, and the right
    // arrow ends at x 700.
    ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
    int aw = 0, ah = 0;
    FrameSize(MENU_SPRITE_MENUBG, kArrowFrame, aw, ah);
    // Slot s owns touch entries 2s + 2 for the left arrow and 2s + 3 for the right, so slot 0 has
    // 2 and 3. A held arrow plays its animation in place of the still picture.
    if (ArrowHeld(2 * slot + 2, TOUCH_LEFT) && arrows)
        arrows->PaintAndUpdateCurrentAnimation(g, kLeftArrowAnim, 468, y + 98, 0, 0, 0);
    else
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, kArrowFrame, kLeftArrowX + aw, y + 60, ASprite::FLIP_X);
    if (ArrowHeld(2 * slot + 3, TOUCH_RIGHT) && arrows)
        arrows->PaintAndUpdateCurrentAnimation(g, kRightArrowAnim, 678, y + 98, 0, 0, 0);
    else
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, kArrowFrame, kRightArrowX - aw, y + 60);
    if (font) {
        font->SetFontColor(0);
        font->DrawString(g, RowValueText(row), x0 + 378, y + 68, 1);
    }
}

void CSettingMenu::DrawItem(CGraphics* g, int slot, bool)
{
    const int row = RowAt(kRowsPerPage * m_nPage + slot);
    if (g && row >= 0 && row < kRows)
        DrawRow(g, slot, row, 0);
}

void CSettingMenu::DrawPanelFrame(CGraphics* g, int height)
{
    g->m_color = kPanelShade;
    g->FillRect(191, 116, 533, height - 1);
    g->m_color = kPanelLine;
    g->DrawRect(190, 115, 534, height);
    g->DrawRect(10, 60, 844, 368);
    g->m_color = 0xFFFFFFFF;
}

void CSettingMenu::RenderBallType(CGraphics* g)
{
    DrawRow(g, kRowBall % kRowsPerPage, kRowBall, kPanelShift);
    DrawPanelFrame(g, 300);
    ASprite* balls = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_BALL) : nullptr;
    int w0 = 0, h = 0;
    if (!FrameSize(MENU_SPRITE_BALL, 0, w0, h) || h <= 0)
        h = kBallIcon;
    const int step = h + 21;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    // With 48-pixel icons on a width of 854 the step is 69 and the left edge 427 - 144 - 38 = 245.
    // Ball 7 then lies in column 1 of row 1, at x 314 and y 195.
    const int left = W / 2 - 3 * h - 38;
    for (int i = 0; i < kBallTypes; ++i) {
        const int x = left + step * (i % 6), y = 126 + step * (i / 6);
        const bool chosen = i == m_nCursor;
        if (chosen)
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, 36, x - 12, y - 12);
        if (!balls)
            continue;
        if (chosen) {
            g->BeginScale(1.25f, 1.25f, x - 4, y - 4);
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, i, x - 4, y - 4);
            g->EndScale();
        } else {
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, i, x, y);
        }
    }
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, 34, 656, 354);
}

void CSettingMenu::DrawAnimBallType(CGraphics* g)
{
    const int n = m_nPanelCounter;
    // The first ten steps lift the row and the later ones open the frame: step 4 shifts by 126 of
    // the 315 pixels, and step 16 draws a frame 6 * 195 / 10 = 117 high.
    DrawRow(g, kRowBall % kRowsPerPage, kRowBall, n > 10 ? kPanelShift : kPanelShift * n / 10);
    if (n >= 10)
        DrawPanelFrame(g, (n - 10) * 195 / 10);
}

void CSettingMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (CMultiPlayerManager3* mp = CMultiPlayerManager3::GetMultiPlayerManager3()) {
        // In any other session state nothing is drawn, and the panel's counter stands still too.
        if (!mp->m_pCurState || mp->m_nCurState != kMultiplayerSubMain)
            return;
    }
    if (m_bBallPanel) {
        // The counter advances per drawing, not per update, and keeps growing while the panel
        // stays open. That is why OnItemPageUp sets it back before the closing starts.
        ++m_nPanelCounter;
        if (m_nPanelCounter > kPanelOpenFrames)
            RenderBallType(g);
        else
            DrawAnimBallType(g);
        return;
    }
    // Page tabs "1" and "2" in the title bar: one picture per current page.
    const int tabY = (m_pGame && m_pGame->GetLanguageIndex() == 5) ? 13 : 6;
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nPage == 0 ? kTabFramePage1 : kTabFramePage2, 612, 0);
    if (CFont* t = Font(4)) {
        t->SetFontColor(0);
        t->DrawString(g, const_cast<char*>("1"), 666, tabY, 20);
        t->DrawString(g, const_cast<char*>("2"), 792, tabY, 20);
    }
    if (m_nPanelCounter > 0)
        --m_nPanelCounter;
    // While the panel is still closing, the ball row is drawn alone; the normal rows return once
    // the counter reaches 0.
    if (m_nPanelCounter > 0) {
        DrawAnimBallType(g);
        return;
    }
    for (int s = 0; s < kRowsPerPage && kRowsPerPage * m_nPage + s < m_nItemCount; ++s)
        DrawItem(g, s, false);
    g->m_color = 0xFFFFFFFF;
}
