/*
 * Shows a two-entry list and, over it, one of two pages: the details of a loaded game, or a notice
 * that none could be loaded. GoNext drives it all by looking first at the page flags and then at
 * the cursor, so one cursor value means different things on each page. A successful load fills
 * m_pRuler, m_nTeam and m_nTourType, which the drawing code then reads every frame. CloseToList
 * returns from either page to the list, and OnEnter resets the state.
 */
#include "src/game/menus/competition/LoadArchiveMenu.h"

#include <cstdio>

#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/ComposeMatchRuler.h"
#include "src/system/StringInGame.h"

const int CLoadArchiveMenu::kItemText[kItemCount] = {2403, 2404};

namespace {

const int kScreen = 13;
const int kNewsReader = 110;
const int kOverwriteQuestion = 14;
const int kSettings = 125;
const int kCareerOfClub = 18, kCareerOfPlayer = 19;
const unsigned kFrameColour = 0xFF533D85u;
// The saved game's page and the no-data page: an opaque panel, so that
// the slot buttons under it do not show through.
const unsigned kPagePanel = 0xFF2B2C33u;

}  // namespace

// Lengths 0 to 3 have consecutive ids, but 4 has an id of its own: 3 gives 25, 4 gives 256, and -1
// or 7 falls back to 22.
int CLoadArchiveMenu::LengthText(int v) { return v == 4 ? 256 : (v >= 0 && v <= 3 ? 22 + v : 22); }

int CLoadArchiveMenu::DifficultyText(int v) { return (v >= 0 && v <= 4) ? 26 + v : 26; }

// A type of -1 matches neither career type, so until a saved game has been loaded no career branch
// is taken.
CLoadArchiveMenu::CLoadArchiveMenu(CMenuFactory* factory)
    : CPagedMenu(factory), m_bHasSaved(false), m_bInfoShown(false), m_bNoDataShown(false), m_bLoadFailed(false),
      m_pRuler(nullptr), m_nTeam(0), m_nTourType(-1)
{
    m_bShowNext = false;
    m_bShowBack = true;
    m_nItemCount = kItemCount;
}

// The zeroes come first so that without a factory the callers still add their offsets to a defined
// point.
void CLoadArchiveMenu::Point(int n, int& x, int& y) const
{
    x = y = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->GetReferencePoint(kScreen, n, x, y);
}

void CLoadArchiveMenu::OnEnter()
{
    // Coming back from screen 110 keeps the page, cursor and loaded ruler as they were. Running
    // the reset below would drop the player back to the list.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader)
        return;
    CPagedMenu::OnEnter();
    m_nItemCount = kItemCount;
    m_nCursor = -1;
    m_bShowBack = true;
    m_bShowNext = false;
    m_nTouchVariant = kListVariant;
    m_bInfoShown = m_bNoDataShown = m_bLoadFailed = false;
    m_pRuler = nullptr;
    const CTournament* t = CTournament::GetTournament();
    // Asked once per entry: GoNext relies on this value for both list entries and does not ask the
    // tournament again.
    m_bHasSaved = t && t->HasSaved();
}

// Leaves m_pRuler, m_nTeam and m_nTourType as they are; they are not drawn again until
// m_bInfoShown is set, and the load that sets it fills them anew. Clearing m_bLoadFailed keeps an
// earlier failure from choosing the text of a later notice.
void CLoadArchiveMenu::CloseToList()
{
    m_bInfoShown = m_bNoDataShown = m_bLoadFailed = false;
    m_bShowBack = true;
    m_nCursor = -1;
    m_nTouchVariant = kListVariant;
}

// The open page must be tested before the list because they share m_nCursor. Cursor 0 starts
// afresh on the list but enters the loaded game on the details page; cursor 1 continues on the
// list but closes the details page. The notice closes whatever the cursor is.
void CLoadArchiveMenu::GoNext()
{
    CTournament* t = CTournament::GetTournament();
    CMenuFactory* f = m_pMenuFactory;
    if (m_bInfoShown) {
        if (m_nCursor == 0) {
            // Type 18 goes to screen 81, type 19 to screen 95, and the remaining types to screen
            // 19. The number 19 is thus a competition type in the test and a screen in the result.
            if (f)
                f->ChangeMenu(m_nTourType == kCareerOfClub ? 81 : m_nTourType == kCareerOfPlayer ? 95 : 19, 0);
            m_nPendingAction = kPendingNone;
        } else if (m_nCursor == 1) {
            CloseToList();
        }
        return;
    }
    if (m_bNoDataShown) {
        CloseToList();
        return;
    }
    if (m_nCursor == 0) {
        // With a saved game nothing is started here; the question screen clears the saved flag and
        // starts the competition itself.
        if (m_bHasSaved) {
            if (f)
                f->ChangeMenu(kOverwriteQuestion, 0);
        } else if (t && t->NewTournament()) {
            if (f)
                f->ChangeMenu(kSettings, 0);
        } else {
            std::printf("competition %d has no ruler; it cannot be started\n", t ? t->GetCurTourType() : -1);
        }
    } else if (m_nCursor == 1) {
        if (m_bHasSaved) {
            // The details page needs both a successful load and a current ruler. m_bInfoShown is
            // still false at this point, so a failed load falls through to the failure branch
            // below.
            if (t && t->LoadTournament()) {
                m_pRuler = CTournament::GetCurTournament();
                m_nTeam = m_pRuler ? m_pRuler->GetMyTeamId() : 0;
                m_nTourType = t->GetCurTourType();
                m_bInfoShown = m_pRuler != nullptr;
            }
            if (m_bInfoShown) {
                m_bShowBack = false;
                // The cursor is 1 here, from choosing to continue. Left so, it would light the
                // second button of the page that opens.
                m_nCursor = -1;
                m_nTouchVariant = kInfoVariant;
            } else {
                // The saved game could not be read: say so on the no-data
                // page rather than showing a game that is not there.
                m_bNoDataShown = true;
                m_bLoadFailed = true;
                m_nCursor = -1;
                m_nTouchVariant = kNoDataVariant;
            }
        } else {
            m_bNoDataShown = true;
            m_nCursor = -1;
            m_nTouchVariant = kNoDataVariant;
        }
    }
}

// The flow and the target screen are settled before ExitTournament, from the competition being
// left. Type 18 gives flow 13 and screen 11, type 19 gives flow 19 and screen 11, a league gives
// flow 1 and screen 12, and anything else flow 0 and screen 12.
void CLoadArchiveMenu::GoBack()
{
    CTournament* t = CTournament::GetTournament();
    const int type = t ? t->GetCurTourType() : -1;
    int flow = 0, target = 12;
    if (type == kCareerOfClub) {
        flow = 13;
        target = 11;
    } else if (type == kCareerOfPlayer) {
        flow = 19;
        target = 11;
    } else if (t && t->IsLeague()) {
        flow = 1;
    }
    if (t) {
        t->ExitTournament();
        // A failed write is reported but does not hold the player here; the menu changes either
        // way.
        if (!t->SaveSetting())
            std::printf("the settings could not be written to the save file\n");
    }
    if (m_pMenuFactory) {
        m_pMenuFactory->m_nFlow = flow;
        m_pMenuFactory->ChangeMenu(target, 0);
    }
}

void CLoadArchiveMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, 1831); }

// The list is drawn even while a page is open, and the page then covers it, so the page has to
// come last. The notice wins over the details if both flags were set.
void CLoadArchiveMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    int x0, y0;
    Point(0, x0, y0);
    // While a page is open the cursor belongs to its buttons, so no list entry may light up from
    // it.
    const bool pageUp = m_bInfoShown || m_bNoDataShown;
    for (int k = 0; k < kItemCount; ++k) {
        int text = kItemText[k];
        DrawItem(g, &text, k, !pageUp && IsItemHighlighted(k), x0, y0);
    }
    g->m_color = 0xFFFFFFFFu;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 3, 0, 0);
    if (m_bNoDataShown)
        DrawNoData(g);
    else if (m_bInfoShown)
        DrawTournamentInfo(g);
}

void CLoadArchiveMenu::DrawNoData(CGraphics* g)
{
    int x1, y1, x2, y2, x3, y3;
    Point(1, x1, y1);
    Point(2, x2, y2);
    Point(3, x3, y3);
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int H = m_pGame ? m_pGame->GetViewportHeight() : 480;
    g->m_color = kPagePanel;
    g->FillRect(x1 + 128, y1 + 57, 389, 229);
    g->m_color = kFrameColour;
    g->DrawRect(x1 + 128, y1 + 57, 389, 231);
    g->m_color = 0xFFFFFFFFu;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, x1 + 126, y1 + 55);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        // Text 2742 follows a failed load, text 1508 a missing saved game.
        char* text = StringInGame::GetText(m_bLoadFailed ? (int)kLoadFailedText : 1508);
        f->InitPage(text, 360);
        f->DrawPage(g, text, W / 2 + 5, H / 2 - 2, 17, 4);
        f->DrawString(g, 1614, x2 + 190, y2 + 65, 33);
    }
    // GoNext leaves the back button alone when it opens this page, so it is hidden here;
    // CloseToList brings it back.
    m_bShowBack = false;
    // The page has a single button, lit (frame 9) by cursor 0 or by bit 0 of the held mask.
    const bool held = (m_uiHeldMask & 1u) != 0;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, (m_nCursor == 0 || held) ? 9 : 8, x3 + 170, y3 + 100);
    if (CFont* f = Font(3)) {
        f->SetFontColor(4);
        f->DrawString(g, 238, x3 + 235, y3 + 130, 33);
    }
}

void CLoadArchiveMenu::ProgressLine(char* out, size_t size) const
{
    if (!out || size == 0)
        return;
    // Written before the ruler is tested, so that a caller without a ruler gets an empty string
    // and not stale memory.
    out[0] = 0;
    IMatchRuler* r = m_pRuler;
    if (!r)
        return;
    if (m_nTourType == kCareerOfClub || m_nTourType == kCareerOfPlayer) {
        // A ruler of another class gives null, and the line then shows season 0 with a default
        // date.
        const CComposeMatchRuler* c = dynamic_cast<const CComposeMatchRuler*>(r);
        const int season = c ? c->GetSeasonIndex() : 0;
        const MatchDate d = c ? c->GetCurDate() : MatchDate();
        const bool german = m_pGame && m_pGame->GetLanguageIndex() == 2;
        const char* format =
            (m_nTourType == kCareerOfPlayer && german) ? "%d/%d %s %d %s" : "%d-%d %s %d %s";
        // Season and week count from 0: season 3 and week 4 read as 2013-2014 and week 5. The
        // slash between the years is used for the player career in language 2.
        std::snprintf(out, size, format, 2010 + season, 2011 + season, StringInGame::GetText(1456), d.week + 1,
                      StringInGame::GetText(d.day != MATCH_DAY_FIRST ? 2090 : 2089));
        return;
    }
    const int total = r->GetTotalRound();
    // Rounds count from 0, so one is added. The cap covers a ruler that has passed its last round:
    // with 6 rounds in total, a current round of 6 becomes 7 and is shown as 6/6.
    int round = r->GetCurRound() + 1;
    if (round > total)
        round = total;
    std::snprintf(out, size, "%s: %d/%d", StringInGame::GetText(95), round, total);
}

void CLoadArchiveMenu::DrawTournamentInfo(CGraphics* g)
{
    // Sized so that each point is stored under its own number. Entries 0 to 3 stay unset and must
    // not be read.
    int x[10], y[10];
    for (int n = 4; n <= 9; ++n)
        Point(n, x[n], y[n]);
    g->m_color = kPagePanel;
    g->FillRect(x[4] + 45, y[4] + 45, 601, 232);
    g->m_color = kFrameColour;
    g->DrawRect(x[4] + 44, y[4] + 44, 600, 233);
    g->m_color = 0xFFFFFFFFu;
    CFont* f = Font(3);
    if (f && m_pRuler) {
        f->SetFontColor(0);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName(m_nTeam)), x[5] + 148, y[5] + 55, 20);
        char line[128];
        ProgressLine(line, sizeof line);
        // The y of point 7 serves as the distance between rows, not as a position. With 40 there,
        // the three rows lie 70, 110 and 150 below point 6. Its x places the column of values.
        const int d = y[7], valueX = x[7] + 396;
        f->DrawString(g, line, x[6] + 80, y[6] + 70, 20);
        f->DrawString(g, 99, x[6] + 80, y[6] + d + 70, 20);
        f->DrawString(g, 100, x[6] + 80, y[6] + 2 * d + 70, 20);
        f->SetFontColor(5);
        f->DrawString(g, LengthText((int)m_pRuler->GetTimeType()), valueX, y[6] + d + 70, 24);
        f->DrawString(g, DifficultyText((int)m_pRuler->GetDifficult()), valueX, y[6] + 2 * d + 70, 24);
    }
    // The texts above leave their colour in the canvas: the flag keeps
    // its own colours.
    g->m_color = 0xFFFFFFFFu;
    // Ids from kTeamCount upwards are not passed on to DrawFlag.
    if (m_pMenuFactory && m_nTeam < CMenuFactory::kTeamCount)
        m_pMenuFactory->DrawFlag(g, m_nTeam, 300, 148);
    const bool held0 = m_nHeldItem == 0, held1 = m_nHeldItem == 1;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, (m_nCursor == 0 || held0) ? 9 : 8, x[8] + 238,
                     y[8] + 90);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, (m_nCursor == 1 || held1) ? 9 : 8, x[9] + 70,
                     y[9] + 90);
    if (f) {
        f->SetFontColor(4);
        f->DrawString(g, 2337, x[9] + 140, y[9] + 122, 33);
        f->DrawString(g, 238, x[9] + 505, y[9] + 122, 33);
    }
}
