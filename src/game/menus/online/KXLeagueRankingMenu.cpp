/*
 * Shows the online ranking, submits the user's points and lets the user page through the list or
 * narrow it to one club. Input marks a request as due in m_nPhase, and StepPhase, called from
 * Update, sends it once the league stage is free. A ranking request passes from kRankingDue
 * through kWaitRanking to kShowing or kError, and an accepted submission leads back to
 * kRankingDue. Answers land in the ruler's table, which OnEnter hands to the stage and OnExit
 * withdraws. While the filter panel is open, the cursor and paging act on it instead of the
 * ranking.
 */
#include "src/game/menus/online/KXLeagueRankingMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Online/OnlineManager.h"
#include "src/game/Game.h"
#include "src/game/GameState.h"
#include "src/game/MyAchievement.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/KXLeagueRuler.h"
#include "src/system/StringInGame.h"

namespace {

const unsigned kLineColour = 0xFF533D85;
const int kScreenHub = 36;
const int kSoundConfirm = 374, kSoundMove = 373;
const int kTeamNameText = 496, kAllClubsText = 1980, kPointsText = 87, kSubmitText = 2392, kFilterText = 115;
// Rows as tall as a crest (48 pixels), so that the crests of two rows do
// not overlap. The club filter: a panel above the news bar with its rows
// and, at its foot, the closing row; a row's crest stands left of the name.
const int kRowStep = 48, kFilterRowStep = 50;
// The height is made up of 4 pixels at the top, five rows of 50 and the closing row of 32,
// together 286. It has to be changed along with the number or height of the rows.
const int kFilterX = 440, kFilterY = 150, kFilterW = 257, kFilterH = 286;
const int kFilterFirstRow = kFilterY + 4, kFilterCrestX = 450, kFilterNameX = 528, kFilterCloseH = 32;

bool ValidTeam(int team) { return team >= 0 && team < CMenuFactory::kTeamCount; }

// A row's text as a terminated copy: the service's fields are fixed-size and
// are not trusted to carry their own end.
template <size_t N>
void Bounded(char (&out)[N + 1], const char (&field)[N])
{
    // Copies all N bytes whatever they hold. A field filled to its last byte still ends at out[N],
    // and the parameter types make the compiler refuse a buffer of another size.
    std::memcpy(out, field, N);
    out[N] = 0;
}

}  // namespace

CKXLeagueRankingMenu::CKXLeagueRankingMenu(CMenuFactory* factory)
    : CMenu(factory), m_nPhase(kRankingDue), m_nFirstEntry(0), m_nPageOffset(0), m_nClubFilter(-1),
      m_bFilterShown(false), m_nFilterStart(-1), m_nNameScroll{0, 0}
{
    m_nItemCount = kMainItems;
}

COnlineStageKXLeague* CKXLeagueRankingMenu::League()
{
    return static_cast<COnlineStageKXLeague*>(COnlineManager::GetStage(ONLINE_STAGE_KXLEAGUE));
}

void CKXLeagueRankingMenu::OnEnter()
{
    CMenu::OnEnter();
    m_nPhase = kRankingDue;
    m_nFirstEntry = 0;
    m_nPageOffset = 0;
    m_nClubFilter = -1;
    m_bFilterShown = false;
    m_nFilterStart = -1;
    m_nNameScroll[0] = m_nNameScroll[1] = 0;
    m_nItemCount = kMainItems;
    m_nTouchVariant = 0;
    m_nCursor = -1;
    m_bShowNext = false;
    m_bShowBack = true;
    // The service's answers are written into the league's own rows.
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    if (COnlineStageKXLeague* league = League())
        league->League()->SetRankingTable(r ? &r->GetRankingTable() : nullptr);
}

void CKXLeagueRankingMenu::OnExit()
{
    // The table belongs to the ruler, so the stage must not go on holding its address once this
    // screen is left.
    if (COnlineStageKXLeague* league = League())
        league->League()->SetRankingTable(nullptr);
}

void CKXLeagueRankingMenu::Update()
{
    CMenu::Update();
    // The manager runs before StepPhase, so a request that finishes in this call can be acted on
    // in the same update.
    COnlineManager::Update();
    StepPhase();
}

void CKXLeagueRankingMenu::StepPhase()
{
    COnlineStageKXLeague* league = League();
    // While a request runs no phase moves on. This is what lets the two wait phases read the error
    // code as the outcome of a finished request.
    if (!league || COnlineManager::IsBusy(ONLINE_STAGE_KXLEAGUE))
        return;
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    switch (m_nPhase) {
    case kRankingDue:
        // A club filter of -1 asks for the ranking of all clubs.
        league->UpdateScoreTable(m_nFirstEntry, m_nClubFilter, "");
        m_nPhase = kWaitRanking;
        break;
    case kWaitRanking:
        // A request lost to the network shows what the rows hold (the
        // request emptied them).
        m_nPhase = league->GetErrorCode() != 0 ? kError : kShowing;
        break;
    case kSubmitDue: {
        // Without a ruler there is neither a club nor a score to send, so the screen simply goes
        // back to the list.
        if (!r) {
            m_nPhase = kShowing;
            break;
        }
        const uint16_t team = r->GetMyTeamId();
        league->SubmitScore(team, StringInGame::GetText(kTeamNameText + team), r->GetOnlineScore());
        m_nPhase = kWaitSubmit;
        break;
    }
    case kWaitSubmit: {
        // Only a submission the service took counts: one lost to the network
        // or a time-out keeps the score for the next attempt.
        const bool taken = league->GetErrorCode() == 0 && league->GetState() == COnlineStage::STATE_IDLE;
        if (!taken) {
            m_nPhase = kError;
            break;
        }
        // The service answers a submission with the user's new rank only:
        // the ranking is asked again, so that the list and the user's own
        // row show the points as the service now holds them.
        m_nPhase = kRankingDue;
        // The trophies must be given the score before it is set to 0. Clearing it keeps the same
        // points from being submitted again or added a second time in the header.
        if (r && r->GetOnlineScore() > 0) {
            if (CMyAchievement* trophies = m_pGame ? m_pGame->GetMyAchievement() : nullptr)
                trophies->SubmitKXLeagueScore(r->GetOnlineScore());
            r->SetOnlineScore(0);
        }
        break;
    }
    default:
        break;
    }
}

void CKXLeagueRankingMenu::UpdateTouchpad()
{
    // Input is dropped as a whole during a request, so the page and the filter cannot be changed
    // by touch before its answer is in.
    if (COnlineManager::IsBusy(ONLINE_STAGE_KXLEAGUE))
        return;
    CMenu::UpdateTouchpad();
}

void CKXLeagueRankingMenu::NextPage()
{
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    // Only when the page's sixth row holds an entry.
    if (!r || r->GetRankingTable().entries[kPageRows].rank == 0)
        return;
    // Reads the offset before the next line raises it; swapped, the two lines would skip a page.
    // From the first page both values become 5.
    m_nFirstEntry = m_nPageOffset + kPageRows;
    m_nPageOffset += kPageRows;
    m_nPhase = kRankingDue;
    CompDraw::Sound(m_pGame, kSoundMove);
}

void CKXLeagueRankingMenu::PreviousPage()
{
    // An offset smaller than a page means the first page is already showing.
    if (m_nPageOffset < kPageRows)
        return;
    m_nPageOffset -= kPageRows;
    m_nFirstEntry = m_nPageOffset;
    m_nPhase = kRankingDue;
    CompDraw::Sound(m_pGame, kSoundMove);
}

void CKXLeagueRankingMenu::OnItemPageUp()
{
    if (m_bFilterShown) {
        // -1 is the lowest start, because the row for all clubs comes before club entry 0.
        m_nFilterStart = m_nFilterStart - kFilterRows < -1 ? -1 : m_nFilterStart - kFilterRows;
        return;
    }
    PreviousPage();
}

void CKXLeagueRankingMenu::OnItemPageDown()
{
    if (m_bFilterShown) {
        // Moves on only if the next page would hold at least one club. That page may be partly
        // empty; DrawFilterList leaves such rows blank and ChooseFilterRow ignores them.
        if (m_nFilterStart + kFilterRows < kFilterClubs)
            m_nFilterStart += kFilterRows;
        return;
    }
    NextPage();
}

// Gives the cursor and touch handling back to the main page. The cursor must be cleared, since a
// row number of the panel would otherwise be taken for one of the main buttons.
void CKXLeagueRankingMenu::CloseFilter()
{
    m_bFilterShown = false;
    m_nItemCount = kMainItems;
    m_nTouchVariant = 0;
    m_nCursor = -1;
}

void CKXLeagueRankingMenu::ChooseFilterRow(int row)
{
    // The row after the last club row closes the panel, leaving the filter as it was and asking
    // for nothing.
    if (row == kFilterRows) {
        CloseFilter();
        return;
    }
    // With the start at -1, row 0 is entry -1, the choice of all clubs, and row 1 is entry 0, the
    // club numbered kFirstFilterClub. After one page down the start is kFilterRows - 1, and row 0
    // is that entry.
    const int entry = m_nFilterStart + row;
    if (row < 0 || row > kFilterRows || entry < -1 || entry >= kFilterClubs)
        return;
    m_nClubFilter = entry < 0 ? -1 : entry + kFirstFilterClub;
    m_nPageOffset = 0;
    m_nPhase = kRankingDue;
    CompDraw::Sound(m_pGame, kSoundMove);
    CloseFilter();
}

void CKXLeagueRankingMenu::GoNext()
{
    if (m_bFilterShown) {
        ChooseFilterRow(m_nCursor);
        return;
    }
    // On the main page item 0 submits and item 2 opens the filter; other values do nothing.
    // Submitting only marks the phase here, and StepPhase sends the score.
    switch (m_nCursor) {
    case 0:
        m_nPhase = kSubmitDue;
        break;
    case 2:
        // The panel stays shut during a request, as choosing a row in it would mark another one as
        // due.
        if (COnlineManager::IsBusy(ONLINE_STAGE_KXLEAGUE))
            break;
        m_bFilterShown = true;
        m_nItemCount = kFilterItems;
        m_nTouchVariant = 1;
        m_nCursor = -1;
        break;
    default:
        break;
    }
}

void CKXLeagueRankingMenu::GoBack()
{
    CompDraw::Sound(m_pGame, kSoundConfirm);
    COnlineStageKXLeague* league = League();
    // The first press after an error only dismisses the message and stays on the screen; it takes
    // a second one to leave. The stage's error code is cleared too, so that it is not read again
    // as the result of a later request.
    if (m_nPhase == kError) {
        if (league)
            league->ResetErrorCode();
        m_nPhase = kShowing;
        m_bShowBack = true;
        return;
    }
    CMyAchievement* trophies = m_pGame ? m_pGame->GetMyAchievement() : nullptr;
    if (trophies && trophies->m_bNewAchievement) {
        // The trophies first; the login stays for the way back to the hub.
        trophies->m_nReturnScreen = kScreenHub;
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_TROPHY);
        return;
    }
    // The login stage is fetched through COnlineManager, so the logout has to stay ahead of the
    // Destory call at the end.
    if (auto* login = static_cast<COnlineStageLogin*>(COnlineManager::GetStage(ONLINE_STAGE_LOGIN)))
        login->Logout();
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenHub, 0);
    COnlineManager::Destory();
}

// --- Drawing --------------------------------------------------------------------------

void CKXLeagueRankingMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    // The same two phases in which DrawItems shows its message instead of the list; the frames are
    // left out so that they do not stand around an empty page.
    if (!g || m_nPhase == kWaitRanking || m_nPhase == kError)
        return;
    g->m_color = kLineColour;
    g->DrawRect(13, 60, 830, 80);
    g->DrawRect(13, 147, 830, 282);
    g->m_color = 0xFFFFFFFF;
}

void CKXLeagueRankingMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CKXLeagueRankingMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_nPhase == kWaitRanking || m_nPhase == kError) {
        const int text = m_nPhase == kError ? kErrorText : kWaitText;
        if (m_pMenuFactory)
            m_pMenuFactory->FillRoundRect(g, 227, 160, 400, 120, 0x90159C00);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, text, 427, 220, 3);
        }
        // Going back is how the user dismisses the error, so the button has to be on show in this
        // phase.
        if (m_nPhase == kError)
            m_bShowBack = true;
        return;
    }
    CKXLeagueRuler* r = CTournament::GetKXLeague();
    if (r)
        DrawRankingRows(g, r);
    if (m_bFilterShown)
        DrawFilterList(g);
}

void CKXLeagueRankingMenu::DrawRankingRows(CGraphics* g, CKXLeagueRuler* r)
{
    CMenuFactory* mf = m_pMenuFactory;
    CFont* f = Font(3);
    const KXLeagueRankingTable& t = r->GetRankingTable();
    char buf[64];
    // This buffer also serves the names of the rows, which compiles only as long as both name
    // fields have the same size.
    char name[sizeof t.user.name + 1];
    char country[sizeof t.user.country + 1];
    // The user's own row in the header.
    if (f) {
        f->SetFontColor(0);
        if (t.user.rank != 0) {
            std::snprintf(buf, sizeof buf, "%d", (int)t.user.rank);
            f->DrawString(g, buf, 40, 100, 6);
        }
        Bounded(name, t.user.name);
        if (mf)
            mf->DrawScrollingName(g, name, 100, 100, 104, 30, f, 0, 6, false, 0);
        Bounded(country, t.user.country);
        f->DrawString(g, country, 250, 100, 6);
        const uint16_t me = r->GetMyTeamId();
        if (ValidTeam(me)) {
            if (mf)
                mf->DrawFlag(g, me, 300, 88);
            f->DrawString(g, StringInGame::GetText(kTeamNameText + me), 380, 100, 6);
        }
        // The user's points in the ranking (when it lists the user) and
        // those of the matches played since the last submission.
        const int ranked = t.user.rank != 0 ? (int)t.user.score : 0;
        std::snprintf(buf, sizeof buf, "%d %s", ranked + (int)r->GetOnlineScore(), StringInGame::GetText(kPointsText));
        f->DrawString(g, buf, 600, 100, 6);
    }
    // The submit button and the filter button.
    if (mf) {
        // With the panel open m_nCursor counts the panel's rows, so without the second test row 0
        // or 2 would light up a button behind it.
        mf->FillRoundRect(g, 700, 66, 136, 36, m_nCursor == 0 && !m_bFilterShown ? 0xFFAD8F80 : 0xFF533D85);
        mf->FillRoundRect(g, 700, 104, 136, 32, m_nCursor == 2 && !m_bFilterShown ? 0xFFAD8F80 : 0xFF533D85);
    }
    if (f) {
        f->DrawString(g, kSubmitText, 768, 84, 3);
        f->DrawString(g, kFilterText, 768, 120, 3);
    }
    // Up to five rows of the page.
    for (int i = 0; i < kPageRows; ++i) {
        const stKXRankingItem& e = t.entries[i];
        // Rank 0 marks an unused row, as on a last page with fewer than five entries.
        if (e.rank == 0 || !f)
            continue;
        const int y = 175 + kRowStep * i;
        std::snprintf(buf, sizeof buf, "%d", (int)e.rank);
        f->DrawString(g, buf, 40, y, 6);
        Bounded(name, e.name);
        // The clip ends at 275, so a long name is cut before it reaches the club's name at 300.
        g->SetClip(100, y - 20, 175, 40);
        f->DrawString(g, name, 100, y, 6);
        g->ResetClip();
        // The team number comes with the service's answer and is used to look up a text and a
        // flag, so one out of range leaves both out; rank, name and points are still drawn.
        if (ValidTeam(e.team)) {
            f->DrawString(g, StringInGame::GetText(kTeamNameText + e.team), 300, y, 6);
            if (mf)
                mf->DrawFlag(g, e.team, 780, y - kRowStep / 2);
        }
        std::snprintf(buf, sizeof buf, "%d", (int)e.score);
        f->DrawString(g, buf, 700, y, 10);
    }
    // The page arrows.
    if (f) {
        if (m_nPageOffset >= kPageRows)
            f->DrawString(g, const_cast<char*>("<"), 40, 405, 3);
        // The sixth entry is never drawn as a row; it is there to tell whether a further page
        // exists, and NextPage applies the same test.
        if (t.entries[kPageRows].rank != 0)
            f->DrawString(g, const_cast<char*>(">"), 814, 405, 3);
    }
}

void CKXLeagueRankingMenu::DrawFilterList(CGraphics* g)
{
    CMenuFactory* mf = m_pMenuFactory;
    if (mf)
        mf->FillRoundRect(g, kFilterX, kFilterY, kFilterW, kFilterH, 0xE0159C00);
    CFont* f = Font(3);
    if (!f)
        return;
    for (int k = 0; k < kFilterRows; ++k) {
        // Uses the same sum as ChooseFilterRow, so the row that is seen is the row that is chosen;
        // a change to one has to be made in the other.
        const int entry = m_nFilterStart + k;
        const int top = kFilterFirstRow + kFilterRowStep * k;
        f->SetFontColor(k == m_nCursor ? 5 : 0);
        if (entry == -1) {
            f->DrawString(g, kAllClubsText, kFilterCrestX + 10, top + kFilterRowStep / 2, 6);
        } else if (entry >= 0 && entry < kFilterClubs) {
            const int club = entry + kFirstFilterClub;
            g->m_color = 0xFFFFFFFFu;
            if (mf)
                mf->DrawFlag(g, club, kFilterCrestX, top + 1);
            f->DrawString(g, StringInGame::GetText(kTeamNameText + club), kFilterNameX, top + kFilterRowStep / 2, 6);
        }
    }
    // The closing row is number kFilterRows, directly after the club rows, and is lit by the same
    // cursor.
    f->SetFontColor(m_nCursor == kFilterRows ? 5 : 0);
    f->DrawString(g, const_cast<char*>("X"), kFilterX + kFilterW / 2,
                  kFilterFirstRow + kFilterRowStep * kFilterRows + kFilterCloseH / 2, 3);
}
