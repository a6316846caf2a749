/*
 * Runs a career hub screen: a column of buttons, an optional sub-menu that replaces them, and an
 * information area showing one panel at a time. OnEnter searches the ruler's calendar backwards
 * for the last result, and GetNextMatch searches it forwards for the coming match; the drawing
 * methods use the stored findings. Touch input and the result panel share m_nScroll, and a panel
 * with nothing to show moves m_nPanel on by itself. InitNewMatchInfo carries the ruler's match
 * over into the device's match record.
 */
#include "src/game/menus/competition/ComposeMainMenu.h"

#include <cstdio>

#include "engine/m3d/MathRandom.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/MenuLists.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/Calendar.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/game/modes/rulers/RulerRecords.h"
#include "src/system/Touchpad.h"

namespace {

const int kScreenSaveSlots = 13, kScreenTeamPicker = 16, kScreenCareerTest = 120;
const int kSoundConfirm = 374, kSoundClose = 372;
const int kBallTypes = 17, kBallTypeMask = 0x3F, kFormations = 24, kSquadSlots = 30;
const int kZoneX = 350, kZoneY = 230, kZoneW = 440, kZoneH = 175;
// The area that accepts a drag is larger than the clipped zone above, so a finger slightly outside
// the list still scrolls it.
const int kDragLeft = 330, kDragRight = 824, kDragTop = 210, kDragBottom = 434;
const int kTextGroup = 101, kTextLastResults = 2373, kTextDash = 1498, kTextNoMatch = 1617;
// Marks a missing team or goal count in a 16-bit field. It must be tested before such a field is
// used as a number.
const uint16_t kUnset = 0xFFFF;

bool TeamsSet(const MatchResult& r) { return r.m_nTeamID[0] != kUnset && r.m_nTeamID[1] != kUnset; }
bool GoalsSet(const MatchResult& r) { return r.m_nGoals[0] != kUnset && r.m_nGoals[1] != kUnset; }
// Not the opposite of GoalsSet: with goals of 2 and kUnset both functions return false.
bool GoalsUnset(const MatchResult& r) { return r.m_nGoals[0] == kUnset && r.m_nGoals[1] == kUnset; }
// Both teams known and no goals yet: a match still to be played.
bool Pending(const MatchResult& r) { return TeamsSet(r) && GoalsUnset(r); }

// Shifts of the button labels that do not sit in the middle of the frame.
int LabelShift(int textId, int lang)
{
    if (textId == 2066 || textId == 2067)
        return 9;
    if ((textId == 2105 || textId == 71) && lang == 1)
        return 2;
    return 0;
}

}  // namespace

// The silent item starts at -2 because -1 is the value GoNext gives the cursor when no button is
// selected.
CComposeMainMenu::CComposeMainMenu(CMenuFactory* factory)
    : CMenu(factory), m_pSubMenu(nullptr), m_nItemTextId{}, m_nHighlightTextId(-1), m_nSilentItem(-2),
      m_nScroll(0), m_nNextHome(kUnset), m_nNextAway(kUnset), m_nNextHomeGoals(kUnset), m_nNextAwayGoals(kUnset),
      m_nNextMatchKind(kNoMatchKind), m_nPanel(0), m_nLastResultWeek(0), m_nLastResultDay(0), m_bGradeB(false),
      m_tapCode(80, 400), m_nLastTouchY(0)
{
}

CComposeMainMenu::~CComposeMainMenu()
{
    // The menu owns its sub-menu, so an object passed to SetSubMenu must not be deleted elsewhere.
    delete m_pSubMenu;
    m_pSubMenu = nullptr;
}

CComposeMatchRuler* CComposeMainMenu::ComposeRuler()
{
    // Null when there is no competition or the current one has another kind of ruler; the methods
    // here check for that before using it.
    return dynamic_cast<CComposeMatchRuler*>(CTournament::GetCurTournament());
}

void CComposeMainMenu::SetSubMenu(CMiniMenu* sub)
{
    // Without this test, setting the same sub-menu again would delete it and keep a dangling
    // pointer. Passing null closes the list.
    if (sub == m_pSubMenu)
        return;
    delete m_pSubMenu;
    m_pSubMenu = sub;
}

void CComposeMainMenu::OnEnter()
{
    CMenu::OnEnter();
    m_tapCode.Clear();
    // A career loaded from the save slots or set up anew starts with the hub's
    // own buttons.
    const int previous = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : -1;
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    // On other routes, including the team picker with flow 14, an open sub-menu survives and is
    // shown again.
    if (previous == kScreenSaveSlots || (previous == kScreenTeamPicker && flow != 14))
        SetSubMenu(nullptr);
    // Week 0 with day 0 stands for no result found. The search below stops at index 1, so no real
    // find can produce that pair.
    m_nLastResultWeek = 0;
    m_nLastResultDay = 0;
    CComposeMatchRuler* r = ComposeRuler();
    if (!r)
        return;
    const std::vector<CalendarItem> items = r->GetCalendarItems();
    const MatchDate now = r->GetCurDate();
    m_bGradeB = r->IsGradeB();
    // A date past the end of the calendar starts the search at the last item. An empty calendar
    // gives -1, and the loop does not run.
    int d = now.Index();
    if (d >= (int)items.size())
        d = (int)items.size() - 1;
    for (int i = d; i >= 1; --i) {
        const CalendarItem& c = items[i];
        bool qualifies = false;
        // What counts as a result depends on the type. A league day counts unless it is still
        // pending, a league cup day needs teams and goals, and the last three types also need the
        // user's participation.
        switch (c.m_nType) {
        case CCalendar::MATCH_LEAGUE:
            qualifies = !Pending(c.m_result);
            break;
        case CCalendar::MATCH_LEAGUE_CUP:
            qualifies = TeamsSet(c.m_result) && GoalsSet(c.m_result);
            break;
        case CCalendar::MATCH_CHAMPION_CUP:
        case CCalendar::MATCH_FRIENDLY:
        case CCalendar::MATCH_NATIONAL_CUP:
            qualifies = c.m_bTakePart && TeamsSet(c.m_result) && GoalsSet(c.m_result);
            break;
        default:
            break;
        }
        if (qualifies) {
            // The calendar holds two match days a week: index 37 is week 18, day 1.
            // DrawLastResultInfo builds its date from the two parts.
            m_nLastResultWeek = i / 2;
            m_nLastResultDay = i % 2;
            break;
        }
    }
}

void CComposeMainMenu::GetNextMatch()
{
    // Clears the previous find first, so that each early return leaves the state for no coming
    // match.
    m_nNextHome = m_nNextAway = m_nNextHomeGoals = m_nNextAwayGoals = kUnset;
    m_nNextMatchKind = kNoMatchKind;
    CComposeMatchRuler* r = ComposeRuler();
    if (!r)
        return;
    const std::vector<CalendarItem> items = r->GetCalendarItems();
    const int d = r->GetCurDate().Index();
    if (d < 0 || d >= (int)items.size())
        return;
    // Today's item is a candidate while its match is still to be played; otherwise the search
    // starts on the following day.
    const int start = Pending(items[d].m_result) ? d : d + 1;
    for (int i = start; i < (int)items.size(); ++i) {
        const CalendarItem& c = items[i];
        if (c.m_nType == CCalendar::MATCH_NONE)
            continue;
        if ((c.m_nType == CCalendar::MATCH_FRIENDLY || c.m_nType == CCalendar::MATCH_NATIONAL_CUP) && !c.m_bTakePart)
            continue;
        m_nNextHome = c.m_result.m_nTeamID[0];
        m_nNextAway = c.m_result.m_nTeamID[1];
        m_nNextHomeGoals = c.m_result.m_nGoals[0];
        m_nNextAwayGoals = c.m_result.m_nGoals[1];
        const bool empty = m_nNextHome == kUnset && m_nNextAway == kUnset && m_nNextHomeGoals == kUnset &&
                           m_nNextAwayGoals == kUnset;
        // A friendly or national cup day is accepted even before its teams are known, while other
        // types need at least one field set. If the loop runs out, the last item copied was empty,
        // so the four fields are all kUnset again and the kind stays kNoMatchKind.
        if (c.m_nType == CCalendar::MATCH_FRIENDLY || c.m_nType == CCalendar::MATCH_NATIONAL_CUP || !empty) {
            m_nNextMatchKind = (int)c.m_nType;
            return;
        }
    }
}

void CComposeMainMenu::InitNewMatchInfo()
{
    CComposeMatchRuler* r = ComposeRuler();
    if (!r || !m_pMenuFactory)
        return;
    // Both teams are packed into one number, home in the low 16 bits and away in the high ones:
    // 0x00070003 is home 3 against away 7.
    const uint32_t match = r->GetCurMatch();
    const int home = (int)(match & 0xFFFF), away = (int)(match >> 16);
    if (home >= CMenuFactory::kTeamCount || away >= CMenuFactory::kTeamCount)
        return;
    // The two teams' records, formations and tactics (the user's side with
    // the user's tactic, the other with its formation's default, edited
    // tactics kept).
    m_pMenuFactory->SetMatchInfo(home, away);
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (!device || !tm)
        return;
    // The writes from here on adjust the record after SetMatchInfo has prepared it, so they must
    // stay behind that call or the stored formation could be replaced by a default.
    _NewMatchInfo* info = device->GetMatchInfo();
    // Any value other than 1 counts as side 0.
    const int user = CTRL_TEAM_GAMEPLAY() == 1 ? 1 : 0;
    CTournament* t = CTournament::GetTournament();
    SingleRuleStrategyItem* item = r->GetStrateygItemForComposeRule();
    if (t && t->IsInTournament() && item) {
        // A stored formation outside the 24 known ones is ignored.
        const int formation = item->values[1];
        if (formation >= 0 && formation < kFormations)
            info->SetShort(user == 0 ? _NewMatchInfo::kFormation0 : _NewMatchInfo::kFormation1, (int16_t)formation);
        // The first match keeps the whole line-up of the user's team: all
        // thirty places, the bench included.
        if (item->values[SingleRuleStrategyItem::kSquadOrder] < 0) {
            // A negative first place means that no line-up is stored yet. Once member numbers are
            // in, later matches skip this copy, so changes to the stored order are kept. A missing
            // team leaves the item untouched.
            CTeam* own = tm->GetTeam(user);
            for (int i = 0; own && i < kSquadSlots; ++i)
                item->values[SingleRuleStrategyItem::kSquadOrder + i] = own->m_LineUp[i].member;
        }
    }
    info->SetShort(_NewMatchInfo::kStadium, (int16_t)CDataBase::GetTeamHomeStadium((unsigned short)home));
    info->SetInt(_NewMatchInfo::kWeather, r->GetWeather());
    info->SetInt(_NewMatchInfo::kNight, r->GetDayNight());
    // The cast to signed char turns 0xFF into -1, and a negative value hands the choice to the
    // tournament. Whatever comes out must lie in 0 to 16, or ball 0 is used.
    int ball = (signed char)r->GetBallType();
    if (ball < 0)
        ball = t ? t->GetBallType() : 0;
    if (ball < 0 || ball >= kBallTypes)
        ball = 0;
    // Replaces the low six bits and keeps the rest: an old value of 0x0143 with ball 5 becomes
    // 0x0145.
    info->m_nBallType = (int16_t)((info->m_nBallType & ~kBallTypeMask) | ball);
    info->SetShort(_NewMatchInfo::kTeam0, (int16_t)home);
    info->SetShort(_NewMatchInfo::kTeam1, (int16_t)away);
    CTeam* first = tm->GetTeam(0);
    for (int i = 0; i < _NewMatchInfo::kSlots; ++i) {
        // One draw goes to both the match record and the first team, so the two copies agree;
        // drawing a second number for the team would let them differ.
        const uint8_t v = (uint8_t)Math::Random(0, 4);
        info->Bytes()[_NewMatchInfo::kSlotBytes0 + i] = v;
        if (first)
            first->m_slotBytes[i] = v;
    }
}

std::vector<int> CComposeMainMenu::ShownTexts() const
{
    std::vector<int> texts;
    if (m_pSubMenu) {
        texts = m_pSubMenu->StrIds();
        // The closing entry comes after the sub-menu's own texts. GoNext relies on this place,
        // since it treats a cursor equal to the item count as a request to close.
        texts.push_back(kCloseListText);
        return texts;
    }
    // The count serves as a length into m_nItemTextId, so it is held between 0 and kMaxItems
    // before the copy.
    int count = m_nItemCount;
    if (count < 0)
        count = 0;
    if (count > kMaxItems)
        count = kMaxItems;
    texts.assign(m_nItemTextId, m_nItemTextId + count);
    return texts;
}

void CComposeMainMenu::GoNext()
{
    if (!m_pSubMenu) {
        if (m_nCursor != m_nSilentItem)
            CompDraw::Sound(m_pGame, kSoundConfirm);
        DoGoNext();
        return;
    }
    const int items = m_pSubMenu->GetMenuItemCount();
    // With three entries, cursors 0 to 2 choose one and 3 closes the list. The cursor goes back to
    // -1 each time, because the buttons behind the old index may have changed.
    if (m_nCursor >= 0 && m_nCursor < items) {
        m_pSubMenu->DoGoNext(m_nCursor);
        CompDraw::Sound(m_pGame, kSoundConfirm);
        m_nCursor = -1;
    } else if (m_nCursor == items) {
        // A nested list goes back one level first; the sub-menu is deleted when it is already at
        // its top level.
        if (m_pSubMenu->InSubMenu())
            m_pSubMenu->GoBack();
        else
            SetSubMenu(nullptr);
        CompDraw::Sound(m_pGame, kSoundClose);
        m_nCursor = -1;
    } else {
        m_nCursor = -1;
    }
}

void CComposeMainMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsPressed()) {
        const bool inZone = p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom;
        // WasPressed keeps the first contact from scrolling, as m_nLastTouchY then still holds the
        // point of an earlier touch.
        if (pad->WasPressed() && inZone && p.y != m_nLastTouchY) {
            m_nScroll += p.y - m_nLastTouchY;
            if (m_nScroll > kScrollStart)
                m_nScroll = kDragClamp;
        }
        // Stored even when the finger is outside the zone, so dragging back into it continues from
        // the current point without a jump.
        m_nLastTouchY = p.y;
        return;
    }
    // The order of the tests matters: Tap sees each release, whether or not the door is open, and
    // the door is checked once the tap sequence is accepted.
    if (pad->IsReleased() && m_tapCode.Tap(p.x, p.y) && DeveloperDoorOpen() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenCareerTest, 0);
}

// --- Drawing --------------------------------------------------------------------------

void CComposeMainMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    CComposeMatchRuler* r = ComposeRuler();
    // Fallback position for the flag and team name, used as it stands when there is no menu
    // factory.
    int x = 28, y = 51;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(81, 2, x, y);
    if (r) {
        const uint16_t me = r->GetMyTeamId();
        g->m_color = 0xFFFFFFFF;
        if (m_pMenuFactory)
            m_pMenuFactory->DrawFlag(g, me, x + 22, y + 30);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            DrawScrollingText(g, const_cast<char*>(CDataBase::GetTeamName(me)), x + 120, 100, 120, 20, f, 20);
        }
    }
    // Button k here is the entry that GoNext reads as cursor k, so both must follow the order of
    // ShownTexts.
    const std::vector<int> texts = ShownTexts();
    for (int k = 0; k < (int)texts.size(); ++k) {
        // The mask has 32 bits, and shifting by 32 or more would be undefined. Buttons beyond that
        // can still show as held through m_nHeldItem.
        const bool held = (k < 32 && (m_uiHeldMask & (1u << k)) != 0) || m_nHeldItem == k;
        if (k == m_nCursor || held)
            DrawPressedButton(g, k, texts[k]);
        else
            DrawButton(g, k, texts[k]);
    }
    DoDrawItems(g);
}

void CComposeMainMenu::DrawButton(CGraphics* g, int row, int textId)
{
    int x = 20, y = 88;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(136, 1, x, y);
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    g->m_color = textId == m_nHighlightTextId ? (unsigned)kHighlightTint : 0xFFFFFFFFu;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 4, x + 30, y + 35 * row + 58);
    // The tint applies to the frame alone; white is restored before the label is drawn.
    g->m_color = 0xFFFFFFFF;
    if (CFont* f = Font(3)) {
        f->SetFontColor(5);
        f->DrawString(g, textId, x + 163 + LabelShift(textId, lang), y + 35 * row + 66, 1);
    }
}

void CComposeMainMenu::DrawPressedButton(CGraphics* g, int row, int textId)
{
    int x = 20, y = 88;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(136, 1, x, y);
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    const int e = LabelShift(textId, lang);
    CFont* f = Font(3);
    // The highlighted button uses fixed coordinates. They equal the others at the fallback origin
    // of 20, 88: the frame at 20 + 30 = 50 and 88 + 58 = 146, the label at 183 and 154. It also
    // keeps font colour 5, while a plain pressed button changes to 0.
    if (textId == m_nHighlightTextId) {
        g->m_color = (unsigned)kHighlightTint;
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 3, 50, 35 * row + 146);
        g->m_color = 0xFFFFFFFF;
        if (f) {
            f->SetFontColor(5);
            f->DrawString(g, textId, e + 183, 35 * row + 154, 1);
        }
        return;
    }
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 3, x + 30, y + 35 * row + 58);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, textId, x + 163 + e, y + 35 * row + 66, 1);
    }
}

void CComposeMainMenu::DrawInfoZone(CGraphics* g)
{
    if (!g)
        return;
    g->SetClip(kZoneX, kZoneY, kZoneW, kZoneH);
    // A panel may change m_nPanel while it draws. The switch has already chosen by then, so the
    // new panel appears on the next draw.
    switch (m_nPanel) {
    case 0: DrawScoreInfo(g); break;
    case 1: DrawNextMatchInfo(g); break;
    case 2: DrawLastResultInfo(g); break;
    case 3: DrawStrikersInfo(g); break;
    case 4: DrawAssistsInfo(g); break;
    default: break;
    }
    g->ResetClip();
}

void CComposeMainMenu::DrawLastResultInfo(CGraphics* g)
{
    // Moves on to the next panel, wrapping to 0 after the last, so an empty panel does not hold
    // the area.
    auto skip = [this]() { m_nPanel = (m_nPanel + 1) % kPanelCount; };
    CComposeMatchRuler* r = ComposeRuler();
    CFont* f = Font(2);
    if (!r || !f || (m_nLastResultWeek == 0 && m_nLastResultDay == 0)) {
        skip();
        return;
    }
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kTextLastResults, 578, s + 180, 1);
    const MatchDate date(m_nLastResultWeek, m_nLastResultDay ? MATCH_DAY_SECOND : MATCH_DAY_FIRST);
    IMatchRuler* type = r->GetTypeRuler(r->GetCalendarType(date));
    if (!type) {
        skip();
        return;
    }
    // Picks the newest round with something to show. With 10 rounds, a finished competition at 10
    // shows round 9, and round 4 with the user's match still pending shows 3. Round 0 with a
    // pending match gives -1, which the range test below turns into a skip.
    int round = type->GetCurRound();
    if (round == type->GetTotalRound())
        round -= 1;
    else if (Pending(type->GetMyMatchResult(round)))
        round -= 1;
    if (round < 0 || round >= type->GetTotalRound()) {
        skip();
        return;
    }
    const std::vector<MatchResult>& results = type->GetRoundMatchResults(round);
    // The first result speaks for the whole round: if it is pending, the round counts as not
    // played.
    if (results.empty() || Pending(results[0])) {
        skip();
        return;
    }
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    const bool groups = (type->GetCLType() == 0 || type->GetCLType() == 1) && type->IsGrouped();
    int g2 = -1;  // group headings drawn so far, minus one
    const int rows = (int)results.size();
    for (int i = 0; i < rows; ++i) {
        // A heading takes up a row of its own. At scroll 0 the first heading is at 240, its
        // matches at 290 and 340, and the next heading at 390. Without groups gi is -1, which
        // cancels the + 1 below and puts the first match at 240.
        if (groups && i % 2 == 0) {
            ++g2;
            const int hy = s + 240 + 50 * (i + g2);
            char heading[64];
            // The remainder keeps the letter within A to Z, however many results the round has.
            std::snprintf(heading, sizeof heading, "%s %c", CompDraw::Text(kTextGroup), 'A' + (i / 2) % 26);
            f->DrawString(g, heading, 578, hy, 1);
        }
        const int gi = groups ? g2 : -1;
        const int y = s + 240 + 50 * (i + gi + 1);
        const MatchResult& m = results[i];
        char goals[16];
        std::snprintf(goals, sizeof goals, "%d", (int)m.m_nGoals[0]);
        f->DrawString(g, goals, 503, y + 5, 20);
        if (lang == 5)
            f->DrawString(g, const_cast<char*>("-"), 578, y + 5, 17);
        else
            f->DrawString(g, kTextDash, 578, y + 5, 17);
        std::snprintf(goals, sizeof goals, "%d", (int)m.m_nGoals[1]);
        f->DrawString(g, goals, 632, y + 5, 20);
        if (m_pMenuFactory) {
            m_pMenuFactory->DrawFlag(g, m.m_nTeamID[0], 365, y - 9);
            m_pMenuFactory->DrawFlag(g, m.m_nTeamID[1], 720, y - 9);
        }
    }
    const int headings = groups ? g2 : -1;
    // Restarts the list once it has been moved out at the top. Ten results without groups give 9 *
    // 50 + s + 50, which reaches 4 at a scroll of -496; the last row is then at 194, above the
    // zone's upper edge of 230.
    if ((rows + headings) * 50 + s + 50 <= 4)
        m_nScroll = kScrollStart;
}

void CComposeMainMenu::DrawNextMatch(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f)
        return;
    f->SetFontColor(0);
    // The four fields are tested instead of m_nNextMatchKind, so a friendly or national cup day
    // without teams also shows the no-match text, although its kind is set.
    if (m_nNextHome == kUnset && m_nNextAway == kUnset && m_nNextHomeGoals == kUnset && m_nNextAwayGoals == kUnset) {
        f->DrawString(g, kTextNoMatch, 587, 110, 17);
        return;
    }
    f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m_nNextHome)), 450, 140, 20);
    f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m_nNextAway)), 700, 140, 24);
    if (m_pMenuFactory) {
        m_pMenuFactory->DrawFlag(g, m_nNextHome, 365, 117);
        m_pMenuFactory->DrawFlag(g, m_nNextAway, 718, 117);
    }
}
