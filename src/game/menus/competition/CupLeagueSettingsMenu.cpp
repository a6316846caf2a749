/*
 * Edits a working copy of the competition settings in m_nValue and stores it in the ruler when the
 * player confirms. OnEnter fills the copy from the ruler, the game options and the match info, and
 * decides from the previous screen whether length and difficulty may change. Step changes a row's
 * value or, on the ball row, opens the chooser, which borrows m_nCursor, m_nItemCount and the
 * touch variant until OnItemPageUp gives them back. GoNext stores and saves, stops at a notice if
 * saving fails, and leaves through ContinueAfterConfirm. DrawItems also drives the chooser's
 * opening and closing through m_nChooserCounter.
 */
#include "src/game/menus/competition/CupLeagueSettingsMenu.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/m3d/ScreenGeometry.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/menus/competition/HubTapCode.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Stream.h"
#include "src/system/Touchpad.h"

// Each label is followed directly by the texts of its values. Index 5, between the last offered
// length and the difficulty label, is the text of the extra length value 4.
const int CCupLeagueSettingsMenu::MatchSettingsStringID[kStrings] = {
    99,   22,   23,   24,   25,   256,  100,  26,   27,   28,   29,   30,   1480, 1481, 1482, 1483,
    1484, 1485, 1486, 1487, 1488, 1489, 1490, 1491, 1492, 1492, 1594, 1389, 1923, 217,  31,   256};
// Each pair is the index of the label and the number of values offered. Difficulty {6, 5} has its
// label at 6 and its values at 7 to 11.
const int CCupLeagueSettingsMenu::kMatchSettingsMenuItem[kItems][2] = {{0, 4}, {6, 5}, {12, 13}, {26, 2}, {29, 2}};

// Evaluated once, at static initialisation; later changes have to be made to the member itself.
bool CCupLeagueSettingsMenu::m_bDeveloperDoor = DeveloperDoorOpen();

namespace {

const int kScreen = 125;
const int kNewsReader = 110;
const int kPreMatchHub = 5;
const int kSaveSlots = 13;
const int kCareerOfClub = 18, kCareerOfPlayer = 19;
const int kFlowCareerOfClub = 13, kFlowCareerOfPlayer = 19, kFlowTeamPicker = 7, kFlowManualDraw = 8;
const int kSnow = 2, kSnowBall = 16;
const int kShortestLength = 4;
const unsigned kFrameColour = 0xFF533D85u;
const char kTapCode[] = "LLLLRRRR";

// Gives null as soon as one link of the chain is missing, so callers test the result before use.
_NewMatchInfo* MatchInfo(CGame* g)
{
    CAIManager* ai = g ? g->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    return d ? d->GetMatchInfo() : nullptr;
}

void Sound(CGame* g, unsigned id) { FrontDraw::Sound(g, id); }

}  // namespace

CCupLeagueSettingsMenu::CCupLeagueSettingsMenu(CMenuFactory* factory)
    : CMenu(factory), m_nValue{}, m_nItem{}, m_bBeforeGame(false), m_bEditable(false), m_bChooser(false),
      m_nChooserCounter(0), m_bNotice(false)
{
    // The object works on its own copy of the table because TapCode raises a count in it.
    std::memcpy(m_nItem, kMatchSettingsMenuItem, sizeof m_nItem);
    m_nItemCount = 4;
}

bool CCupLeagueSettingsMenu::IsBeforeGameSetting() const
{
    const int prev = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : -1;
    // Screens 16, 17, 86 and 88 are those that confirming leads to before the first game, so
    // stepping back from one of them still counts as being before it.
    return prev == 13 || prev == 14 || prev == 16 || prev == 17 || prev == 86 || prev == 88;
}

bool CCupLeagueSettingsMenu::IsManualCup() const
{
    const CTournament* t = CTournament::GetTournament();
    return t && t->GetCurTourType() >= 0 && t->GetCurTourType() < 3;
}

// Needed when the chooser closes, because opening it overwrote m_nItemCount with the number of
// balls.
int CCupLeagueSettingsMenu::RowCount() const { return (m_bBeforeGame && IsManualCup()) ? 5 : 4; }

int CCupLeagueSettingsMenu::ItemLabel(int item) const
{
    if (item < 0 || item >= kItems)
        return -1;
    return MatchSettingsStringID[m_nItem[item][0]];
}

int CCupLeagueSettingsMenu::ItemValueText(int item) const
{
    if (item < 0 || item >= kItems)
        return -1;
    const int v = m_nValue[item];
    // The shortest match length is kept even where its value is not offered.
    const int count = item == kLength ? 5 : m_nItem[item][1];
    if (v < 0 || v >= count)
        return -1;
    const int at = m_nItem[item][0] + 1 + v;
    return (at >= 0 && at < kStrings) ? MatchSettingsStringID[at] : -1;
}

void CCupLeagueSettingsMenu::OnEnter()
{
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_BALL))
        m_pMenuFactory->SetMenuSprite(
            std::make_unique<ASprite>("menu_2011\\Interface_Ball", SCALE_LEVEL_X, 1, false).release(), MENU_SPRITE_BALL);
    // A return from the news reader keeps the edits in progress. The ball sprite is loaded before
    // this test because OnExit released it.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader)
        return;
    CMenu::OnEnter();
    m_bBeforeGame = IsBeforeGameSetting();
    m_strTapSequence.clear();
    // Restores the offered counts, so a length unlocked by TapCode in an earlier visit is no
    // longer on offer.
    std::memcpy(m_nItem, kMatchSettingsMenuItem, sizeof m_nItem);
    for (int& v : m_nValue)
        v = 0;
    m_nItemCount = 4;
    m_nCursor = 0;
    m_bChooser = false;
    m_bNotice = false;
    m_nTouchVariant = kRowsVariant;
    m_bShowNext = m_bShowBack = true;

    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (ruler) {
        m_nValue[kLength] = (int)ruler->GetTimeType();
        m_nValue[kDifficulty] = (int)ruler->GetDifficult();
    }
    _NewMatchInfo* info = MatchInfo(m_pGame);
    // In snow the row starts on ball 16, whatever the competition has stored.
    if (info && info->m_nWeather == kSnow) {
        m_nValue[kBall] = kSnowBall;
        info->m_nBallType = 0;
    } else {
        // The mask drops the 0x40 mark that confirming may add to the ball number: 0x45 reads as
        // ball 5.
        m_nValue[kBall] = (t ? t->GetBallType() : 0) & 0x3F;
    }
    if (m_bBeforeGame) {
        if (m_pGame) {
            // Before the first game the options of the game take the place of the ruler's length
            // and difficulty read above.
            m_nValue[kLength] = m_pGame->GetMatchLength();
            m_nValue[kDifficulty] = m_pGame->GetDifficulty();
        }
        m_bEditable = true;
        if (IsManualCup())
            m_nItemCount = 5;
        // The settings last written for this competition, if any.
        CFileStream stream;
        const bool read = t && t->CommonFileOpen(stream, "kxbsav", CTournament::kOpenUpdate) &&
                          t->LoadMatchRuler(stream, true);
        stream.Close();
        if (!read)
            std::printf("the competition settings could not be read from the save file\n");
    } else {
        m_bEditable = false;
    }
    // Read after the save file has been tried, so that a value loaded into the ruler is the one
    // shown.
    m_nValue[kAutoSave] = (ruler && ruler->GetAutoSave()) ? 1 : 0;
    m_nChooserCounter = 0;
    // Values from the options or the save file outside their lists read as
    // the first value (the shortest match length is kept).
    if (m_nValue[kLength] < 0 || m_nValue[kLength] > kShortestLength)
        m_nValue[kLength] = 0;
    for (int k = kDifficulty; k < kItems; ++k)
        if (m_nValue[k] < 0 || m_nValue[k] >= (k == kBall ? kBalls : m_nItem[k][1]))
            m_nValue[k] = 0;
}

void CCupLeagueSettingsMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_BALL);
}

void CCupLeagueSettingsMenu::Step(int dir)
{
    // The first two rows are locked during a competition. DrawItem hides their arrows by the same
    // rule, so the two tests have to change together.
    if (m_bChooser || m_bNotice || m_nCursor < 0 || m_nCursor > 8 || (!m_bEditable && m_nCursor < 2))
        return;
    if (m_nCursor < m_nItemCount)
        Sound(m_pGame, 373);
    // Either direction opens the chooser. The cursor moves to the current ball, since in the
    // chooser it counts balls and not rows.
    if (m_nCursor == kBall) {
        m_nTouchVariant = kChooserVariant;
        m_nItemCount = kBalls;
        m_bChooser = true;
        m_nCursor = m_nValue[kBall];
        m_bShowNext = m_bShowBack = false;
        m_nChooserCounter = 0;
        Sound(m_pGame, 374);
        return;
    }
    // The first test lets cursors up to 8 through; this one keeps them out of the five-entry
    // arrays.
    if (m_nCursor >= kItems)
        return;
    const int n = m_nItem[m_nCursor][1];
    int& v = m_nValue[m_nCursor];
    // Wraps at both ends: with five values, left from 0 gives 4 and right from 4 gives 0. While
    // four lengths are offered, no step lands on length 4.
    v = dir < 0 ? (v - 1 + n) % n : (v + 1) % n;
}

void CCupLeagueSettingsMenu::OnItemMoveLeft() { Step(-1); }
void CCupLeagueSettingsMenu::OnItemMoveRight() { Step(1); }

void CCupLeagueSettingsMenu::OnItemMoveDown()
{
    if (!m_bChooser) {
        if (m_nCursor < m_nItemCount - 1) {
            ++m_nCursor;
            Sound(m_pGame, 373);
        }
        return;
    }
    CMenu::OnItemMoveDown();
    // The ball under the cursor is taken at once, so closing the chooser needs no confirmation.
    if (m_nCursor >= 0 && m_nCursor < kBalls && m_nCursor != m_nValue[kBall]) {
        m_nValue[kBall] = m_nCursor;
        Sound(m_pGame, 373);
    }
}

void CCupLeagueSettingsMenu::OnItemPageUp()
{
    if (!m_bChooser)
        return;
    Sound(m_pGame, 374);
    // Closing waits until the opening has run its 16 frames. The counter, which goes on rising
    // while the chooser is open, is then set back to 16 so that DrawItems can play the movement in
    // reverse.
    if (m_nChooserCounter <= kChooserOpen)
        return;
    m_nTouchVariant = kRowsVariant;
    m_bShowNext = m_bShowBack = true;
    m_bChooser = false;
    m_nChooserCounter = kChooserOpen;
    m_nItemCount = RowCount();
    m_nCursor = kBall;
}

int CCupLeagueSettingsMenu::HubScreen() const
{
    const CTournament* t = CTournament::GetTournament();
    const int type = t ? t->GetCurTourType() : -1;
    return type == kCareerOfClub ? 81 : type == kCareerOfPlayer ? 95 : 19;
}

void CCupLeagueSettingsMenu::GoNext()
{
    // Confirming the notice does not try to save again; the settings already went into the ruler
    // on the first confirmation.
    if (m_bNotice) {
        m_bNotice = false;
        m_nTouchVariant = kRowsVariant;
        m_bShowNext = m_bShowBack = true;
        ContinueAfterConfirm();
        return;
    }
    if (m_bChooser)
        return;
    Sound(m_pGame, 374);
    if (_NewMatchInfo* info = MatchInfo(m_pGame)) {
        info->m_bRuleFlag[0] = 0;
        info->m_bRuleFlag[1] = 0;
    }
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (ruler) {
        ruler->SetTimeType((MATCHLENGTH_TYPE)m_nValue[kLength]);
        ruler->SetDifficult((MATCH_DIFFICULTY)m_nValue[kDifficulty]);
        const int ball = m_nValue[kBall];
        // The comparison includes the 0x40 mark. If 5 is confirmed, a ruler holding plain 5 gets
        // 0x45, while one holding 0x45 or another ball gets plain 5.
        if ((signed char)ruler->GetBallType() == (signed char)ball)
            ruler->SetBallType((char)(ball | 0x40));
        else
            ruler->SetBallType((char)ball);
        ruler->SetAutoSave(m_nValue[kAutoSave] != 0);
    }
    // The ruler goes to the save file; when it cannot be written the player
    // is told and the competition goes on with the settings in memory.
    bool saved = false;
    // With no competition, no ruler or saving disabled, nothing is written and the notice appears
    // just as after a failed write.
    if (t && ruler && !t->IsSaveDisabled())
        saved = t->SaveMatchRulerSlot(m_bBeforeGame);
    if (!saved) {
        std::printf("the competition settings could not be written to the save file\n");
        m_bNotice = true;
        m_nTouchVariant = kNoticeVariant;
        m_bShowBack = false;
        m_bShowNext = true;
        return;
    }
    ContinueAfterConfirm();
}

void CCupLeagueSettingsMenu::ContinueAfterConfirm()
{
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    if (m_bBeforeGame) {
        // The mark is set here whatever GoNext stored. Balls 0 to 16 become 64 to 80, which still
        // fit a signed char.
        if (IMatchRuler* ruler = CTournament::GetCurTournament())
            ruler->SetBallType((char)(m_nValue[kBall] | 0x40));
        if (_NewMatchInfo* info = MatchInfo(m_pGame)) {
            info->m_nMatchLength = m_nValue[kLength];
            info->m_nDifficulty = m_nValue[kDifficulty];
        }
        if (f->m_nFlow == kFlowCareerOfClub) {
            f->ChangeMenu(86, 0);
        } else if (f->m_nFlow == kFlowCareerOfPlayer) {
            f->ChangeMenu(88, 0);
        } else if (IsManualCup() && m_nValue[kDrawMode] == 1) {
            // The flow is set before the change of screen, so it is in place when the next screen
            // reads it.
            f->m_nFlow = kFlowManualDraw;
            f->ChangeMenu(17, 0);
        } else {
            f->m_nFlow = kFlowTeamPicker;
            f->ChangeMenu(16, 0);
        }
        return;
    }
    // A visit from the pre-match hub returns there without calling SaveSetting; other visits
    // during a competition call it, and a failure is only printed.
    if (f->GetPreviousMenuId() == kPreMatchHub) {
        f->ChangeMenu(kPreMatchHub, 0);
        return;
    }
    if (CTournament* t = CTournament::GetTournament())
        if (!t->SaveSetting())
            std::printf("the settings could not be written to the save file\n");
    f->ChangeMenu(HubScreen(), 0);
}

void CCupLeagueSettingsMenu::GoBack()
{
    // The notice has just one way out, so going back acts as confirming it.
    if (m_bNotice) {
        GoNext();
        return;
    }
    // Leaving this way drops the edits in m_nValue. An open chooser ignores it and is closed by
    // OnItemPageUp.
    if (m_bChooser || !m_pMenuFactory)
        return;
    if (m_bBeforeGame)
        m_pMenuFactory->ChangeMenu(kSaveSlots, 0);
    else if (m_pMenuFactory->GetPreviousMenuId() == kPreMatchHub)
        m_pMenuFactory->ChangeMenu(kPreMatchHub, 0);
    else
        m_pMenuFactory->ChangeMenu(HubScreen(), 0);
}

void CCupLeagueSettingsMenu::TapCode(int x, int y)
{
    if (!m_bDeveloperDoor)
        return;
    // The two corners are squares of 40 touch units at the top of a space 480 wide; a tap
    // elsewhere starts the sequence over.
    if (x >= 0 && x <= 39 && y >= 0 && y <= 39)
        m_strTapSequence += 'L';
    else if (x >= 440 && x <= 479 && y >= 0 && y <= 39)
        m_strTapSequence += 'R';
    else
        m_strTapSequence.clear();
    if (m_strTapSequence == kTapCode) {
        const CTournament* t = CTournament::GetTournament();
        if (t && t->GetCurTourType() == kCareerOfClub) {
            // Raising the count lets the arrows reach the fifth length, and the value is selected
            // at once.
            m_nItem[kLength][1] = 5;
            m_nValue[kLength] = kShortestLength;
        }
    } else if (std::strncmp(kTapCode, m_strTapSequence.c_str(), m_strTapSequence.size()) != 0 ||
               m_strTapSequence.size() > sizeof kTapCode - 1) {
        m_strTapSequence.clear();
    }
}

void CCupLeagueSettingsMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // Each lifted finger is passed on, so an ordinary tap on a row also breaks an unfinished
    // sequence.
    if (pad && pad->IsReleased()) {
        const stTouchPoint p = pad->GetPoint();
        TapCode(p.x, p.y);
    }
}

void CCupLeagueSettingsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1836); }

namespace {

// Touch entries of each item's left and right arrow in touch list 0.
const int kArrowEntries[CCupLeagueSettingsMenu::kItems][2] = {{8, 9}, {10, 11}, {2, 3}, {4, 5}, {6, 7}};

void RowOrigin(CMenuFactory* f, CGame* game, int& x0, int& y0)
{
    x0 = y0 = 0;
    if (f)
        f->GetReferencePoint(kScreen, 0, x0, y0);
    // The outputs start at zero, so a missing reference point falls back to a 400 wide block in
    // the centre: (854 - 400) / 2 = 227.
    if (x0 == 0 && y0 == 0) {
        const int W = game ? game->GetViewportWidth() : 854;
        x0 = (W - 400) / 2;
        y0 = 58;
    }
}

}  // namespace

void CCupLeagueSettingsMenu::DrawItem(CGraphics* g, int item, bool selected)
{
    (void)selected;
    if (!g || item < 0 || item >= kItems)
        return;
    int x0, y0;
    RowOrigin(m_pMenuFactory, m_pGame, x0, y0);
    // The ball row moves up while the chooser opens or closes.
    int shift = 0;
    if (item == kBall && (m_bChooser || m_nChooserCounter > 0)) {
        const int a = m_nChooserCounter;
        // The row jumps up by 75 and then climbs to 185 over eight frames: count 4 gives 75 + 55 =
        // 130. From 8 on it stays there while the panel below grows.
        shift = a <= 8 ? 75 + 110 * (a > 0 ? a : 0) / 8 : 185;
    }
    const int y = y0 + 65 * item - shift;
    g->m_color = 0xFFFFFFFFu;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 19, x0 + 86, y + 56);
    if (CFont* f = Font(4)) {
        f->SetFontColor(5);
        f->DrawString(g, ItemLabel(item), x0 + 106, y + 72, 20);
    }
    const int left = kArrowEntries[item][0], right = kArrowEntries[item][1];
    if (item == kBall) {
        // The current ball, larger while one of the row's arrows is held.
        const int icon = 17 + m_nValue[kBall];
        // The entry numbers belong to the layout of the rows, so they are not tested while the
        // chooser's layout is active.
        if (!m_bChooser && (EntryHeld(left, -1) || EntryHeld(right, -1))) {
            g->BeginScale(1.5f, 1.5f, x0 + 495, y + 62);
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, icon, x0 + 495, y + 62);
            g->EndScale();
        } else {
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, icon, x0 + 500, y + 67);
        }
        return;
    }
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, ItemValueText(item), x0 + 513, y + 72, 17);
    }
    if (item >= 2 || m_bEditable) {
        // The step arrow's picture points right: the left arrow is its
        // mirror, covering the pixels from x0 + 370 on, and the right arrow
        // ends at x0 + 660. A held arrow plays its press animation.
        int aw = 0;
        if (ASprite* s = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr)
            if (24 < s->GetFrameCount())
                aw = s->GetFrameWidth(24);
        ASprite* arrows = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG) : nullptr;
        if (arrows && EntryHeld(left, TOUCH_LEFT))
            arrows->PaintAndUpdateCurrentAnimation(g, 2, x0 + 385, y + 79, 0, 0, 0);
        else
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 24, x0 + 370 + aw, y + 67, ASprite::FLIP_X);
        if (arrows && EntryHeld(right, TOUCH_RIGHT))
            arrows->PaintAndUpdateCurrentAnimation(g, 3, x0 + 645, y + 79, 0, 0, 0);
        else
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 24, x0 + 660 - aw, y + 67);
    }
}

bool CCupLeagueSettingsMenu::EntryHeld(int entry, int type) const
{
    // The limit of 32 comes first because shifting a 32-bit value by its width or more is
    // undefined.
    if (entry < 0 || entry >= 32 || !(m_uiHeldMask & (1u << entry)))
        return false;
    if (type < 0)
        return true;
    stMenuTouchList* list = m_pGame ? m_pGame->GetTouchList(m_nTouchVariant) : nullptr;
    if (!list || entry >= list->count || entry >= stMenuTouchList::kMaxRects)
        return false;
    return list->rects[entry].type == type;
}

void CCupLeagueSettingsMenu::DrawAnimBallType(CGraphics* g)
{
    const int a = m_nChooserCounter;
    DrawItem(g, kBall, true);
    if (a < 8)
        return;
    // Frames 8 to 16 grow the panel from 104 to 299 high: count 12 adds 97, count 16 adds 195. The
    // end height equals the one in RenderBallType, so the change from one to the other does not
    // show.
    const int grow = (a - 8) * 195 / 8;
    g->m_color = 0x80000000u;
    g->FillRect(134, 121, 596, 104 + grow);
    g->m_color = kFrameColour;
    g->DrawRect(133, 120, 597, 105 + grow);
    g->DrawRect(10, 60, 844, 370);
    g->m_color = 0xFFFFFFFFu;
}

void CCupLeagueSettingsMenu::RenderBallType(CGraphics* g)
{
    DrawItem(g, kBall, true);
    g->m_color = 0x80000000u;
    g->FillRect(134, 121, 596, 299);
    g->m_color = kFrameColour;
    g->DrawRect(133, 120, 597, 300);
    g->DrawRect(10, 60, 844, 370);
    g->m_color = 0xFFFFFFFFu;
    ASprite* balls = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_BALL) : nullptr;
    const int h = (balls && balls->GetFrameCount() > 0) ? balls->GetFrameHeight(0) : 48;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    for (int i = 0; i < kBalls; ++i) {
        const int x = W / 2 - 3 * h - 40 + (h + 15) * (i % 6);
        const int y = 150 + (h + 15) * (i / 6);
        // The marker is drawn before the ball so that it lies beneath it.
        if (i == m_nCursor)
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, 36, x - 12, y - 12);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, i, x, y);
    }
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_BALL, g, 34, 632, 360);
}

void CCupLeagueSettingsMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_bChooser) {
        // The animation advances by drawn frames. Counts 1 to 16 show the opening and higher ones
        // the complete chooser.
        ++m_nChooserCounter;
        if (m_nChooserCounter > kChooserOpen)
            RenderBallType(g);
        else
            DrawAnimBallType(g);
        return;
    }
    // Runs the closing from 15 down to 1, with the ball row and the shrinking panel alone on
    // screen. At 0 all rows return, and the count is held there.
    --m_nChooserCounter;
    if (m_nChooserCounter <= 0) {
        m_nChooserCounter = 0;
        for (int k = 0; k < m_nItemCount && k < kItems; ++k)
            DrawItem(g, k, k == m_nCursor);
    } else {
        DrawAnimBallType(g);
    }
    // The notice comes last so that it covers the rows, which stay visible around it.
    if (!m_bNotice)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = 0xD0000000u;
    g->FillRect(W / 2 - 220, 150, 440, 150);
    g->m_color = kFrameColour;
    g->DrawRect(W / 2 - 220, 150, 440, 150);
    g->m_color = 0xFFFFFFFFu;
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, (int)kSaveFailedText, W / 2, 200, 17);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 8, W / 2 - 69, 235);
        f->SetFontColor(4);
        f->DrawString(g, 1371, W / 2, 277, 33);
    }
}
