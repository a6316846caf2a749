/*
 * Builds and draws the closing page of a competition: a verdict line, up to three leading players,
 * then the league table or the user's matches, stacked downward from one scroll offset. OnEnter
 * takes a snapshot of the table, the win flag, the leaders and the drag limit, in that order
 * because the limit depends on the table and leaders. DrawItems combines the snapshot with live
 * values from the current ruler. UpdateTouchpad moves the offset, and GoNext works the win out
 * afresh before choosing a screen.
 */
#include "src/game/menus/competition/GameResultsMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/ResultsText.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/rulers/LeagueRuler.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// Both arrays run parallel to the values array in DrawTeamDetail: the same index picks the x
// position, the heading text and the number, so a column must be moved in all three.
const int CGameResultsMenu::kColumnX[8] = {300, 388, 456, 519, 576, 640, 711, 775};
const int CGameResultsMenu::kColumnText[8] = {94, 87, 88, 89, 90, 91, 92, 93};

namespace {

const char* Text(int id) { return StringInGame::GetText(id); }

// Governs only the leader lines in DrawItems. The verdict and the headings ask
// ResultsText::UsesFormatBuffer instead.
bool IsGlyphLabelLanguage(int lang) { return lang == 5 || lang == 6 || lang == 16; }

}  // namespace

CGameResultsMenu::CGameResultsMenu(CMenuFactory* factory)
    : CMenu(factory), m_bWin(0), m_nTopScorer(0), m_nTopAssist(0), m_nTopRated(0), m_nScrollY(0), m_nScrollMin(0),
      m_bDragging(false), m_nDragY(0)
{
    m_bShowBack = false;
    m_bShowNext = true;
}

// Reads the table straight from the ruler rather than from m_vTeamTable, so the answer does not
// depend on when OnEnter last filled its copy.
bool CGameResultsMenu::IsWin()
{
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!ruler)
        return false;
    // Leading the table counts as a win only when the current round equals the total. Before that,
    // or with another team on top, the ruler's own answer decides.
    if (t && t->IsLeague() && ruler->GetCurRound() == ruler->GetTotalRound()) {
        const std::vector<TeamSortItem>& table = ruler->GetTeamSorted();
        if (!table.empty() && table[0].teamId == ruler->GetMyTeamId())
            return true;
    }
    return ruler->IsWin();
}

// Looks only at the first entry of the sorted list; a team mate in second place is not considered.
// 0 means no leader to show, and both ComputeScrollMin and DrawItems skip it.
int CGameResultsMenu::LeaderOfMyTeam(int sortType)
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    CTournament* t = CTournament::GetTournament();
    if (!ruler || !t)
        return 0;
    std::vector<_OnePlayerScore> list;
    ruler->GetPlayerSorted(list, (SORT_TYPE)sortType);
    if (list.empty())
        return 0;
    const int player = list[0].playerId;
    int team = t->GetPlayerCurTeamID(player);
    if (team == 0xFFFF) {
        // Not in any team's list: the club of his database record counts.
        const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
        _PlayerDataBase record;
        // Cleared first so that TeamID does not depend on whatever was on the stack.
        std::memset(&record, 0, sizeof record);
        CDataBase::LoadPlayerDataBase(player, &record, flow == kFlowDatabaseTeam ? -1 : -2);
        team = record.TeamID();
    }
    return team == ruler->GetMyTeamId() ? player : 0;
}

// The offset is negative when the page has moved up. A league of 20 teams with three leaders gives
// -50 * 20 - 60 - 60 + 100 = -1020; a cup run of 7 matches with one leader gives -52 * 7 - 60 - 20
// + 100 = -344.
int CGameResultsMenu::ComputeScrollMin()
{
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    int lowest;
    if (t && t->IsLeague())
        lowest = -kRowStep * (int)m_vTeamTable.size() - 60;
    else
        lowest = -kMatchStep * (ruler ? (int)ruler->GetMyResults().size() : 0) - 60;
    for (int id : {m_nTopScorer, m_nTopAssist, m_nTopRated})
        if (id)
            lowest -= 20;
    return lowest + 100;
}

// The early return for the news reader comes before any field is reset, so table, leaders and
// scroll position all survive that trip. Every other entry rebuilds them.
void CGameResultsMenu::OnEnter()
{
    CMenu::OnEnter();
    // Back from the news reader the page stays as it was.
    if (m_pMenuFactory && m_pMenuFactory->GetPreviousMenuId() == kNewsReader)
        return;
    m_bShowNext = true;
    m_bShowBack = false;
    m_nTopScorer = m_nTopAssist = m_nTopRated = 0;
    m_nScrollY = 0;
    m_bDragging = false;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    m_vTeamTable = ruler ? ruler->GetTeamSorted() : std::vector<TeamSortItem>();
    // Kept for the verdict, so drawing need not repeat the table check on each call.
    m_bWin = IsWin() ? 1 : 0;
    m_nTopScorer = LeaderOfMyTeam(SORT_GOALS);
    m_nTopAssist = LeaderOfMyTeam(SORT_ASSISTS);
    m_nTopRated = LeaderOfMyTeam(SORT_SCORE);
    // Has to come last, since it reads the table size and the three leader ids set above.
    m_nScrollMin = ComputeScrollMin();
}

// The offset is added to the y positions, so a falling value moves the page up. Without a press it
// drops by one per update; under a press it changes only through dragging.
void CGameResultsMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed()) {
        m_bDragging = false;
        --m_nScrollY;
    } else {
        const stTouchPoint p = pad->GetPoint();
        const bool inside = p.x >= 70 && p.x <= 809 && p.y >= 130 && p.y <= 399;
        // The first contact only records its position. A move from y 300 to 280 then lowers the
        // offset by 20. The limits apply just here, so the automatic creep may run past
        // m_nScrollMin down to kRestartBelow.
        if (m_bDragging && inside && p.y != m_nDragY) {
            m_nScrollY += p.y - m_nDragY;
            if (m_nScrollY > 0)
                m_nScrollY = 0;
            if (m_nScrollY < m_nScrollMin)
                m_nScrollY = m_nScrollMin;
        }
        // Stored for presses outside the area too, so a finger sliding in continues from its
        // latest position without a jump.
        m_bDragging = true;
        m_nDragY = p.y;
    }
    // At -1281 the offset becomes 140, which puts the verdict at y 310, in the lower part of the
    // clip, from where the page climbs again.
    if (m_nScrollY < kRestartBelow)
        m_nScrollY = kRestartAt;
}

// --- Next ------------------------------------------------------------------------------

void CGameResultsMenu::GoNext()
{
    IMatchRuler* ruler = CTournament::GetCurTournament();
    CTournament* t = CTournament::GetTournament();
    if (!ruler || !t || !m_pMenuFactory)
        return;
    const int cl = ruler->GetCLType();
    // Next does nothing for a value outside 0 to 16.
    if (cl > 16 || cl < 0)
        return;
    // Tested before the win, so values 6 to 10 lead to this screen whether or not the user's team
    // won.
    if (cl >= 6 && cl <= 10) {
        m_pMenuFactory->ChangeMenu(kMenuUpDown, 0);
        return;
    }
    if (IsWin()) {
        if (!t->IsInTournament())
            return;
        const int type = t->GetCurTourType();
        // Type 18 and type 19 each return to their own hub, all other types to the general one.
        m_pMenuFactory->ChangeMenu(type == 18 ? kMenuMasterHub : type == 19 ? kMenuLegendHub : kMenuHub, 0);
        return;
    }
    // Reached only without a win. The cast gives null when the ruler is not a league ruler, and
    // the call is then left out; the game-over screen follows either way.
    if (t->IsLeague() && t->GetCurTourType() != 14)
        if (CLeagueRuler* league = dynamic_cast<CLeagueRuler*>(ruler))
            league->GetGameRanked();
    m_pMenuFactory->ChangeMenu(kMenuGameOver, 0);
}

// --- Drawing ---------------------------------------------------------------------------

void CGameResultsMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

// Tries the win first, then the cup exit, then the league position. DrawGlyphVerdict follows the
// same order with text ids, so a change to the cases belongs in both.
void CGameResultsMenu::BuildVerdict(char* out, size_t size)
{
    if (!out || size == 0)
        return;
    // Emptied before the first possible return after the size check, so the caller can draw the
    // buffer even when no case applies.
    out[0] = 0;
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!t || !ruler)
        return;
    const int type = t->GetCurTourType();
    const int lang = ResultsText::Language();
    // French typography puts a space before the colon, hence the paired formats.
    const bool french = lang == 1;
    const int nameId = ResultsText::TournamentName(type);
    const char* name = nameId >= 0 ? Text(nameId) : "";
    if (m_bWin) {
        std::snprintf(out, size, french ? "%s : %s" : "%s: %s", name, Text(kWinText));
        return;
    }
    if (t->IsCup()) {
        const int r = ruler->GetRankingRound(ruler->GetMyTeamId());
        // Only types 0 to 2 can report a group exit; other cups go straight to the knockout text.
        if (type <= 2 && r == ruler->GroupEndRound()) {
            std::snprintf(out, size, french ? "%s : %s" : "%s: %s", name, Text(kGroupExitText));
            return;
        }
        // The round comes from the ruler's saved state: outside its rounds
        // it counts no teams.
        int teams = 0;
        // Each match has two teams, so leaving in a round of 4 matches shows 8.
        if (r >= 0 && r < (int)ruler->GetTotalRound())
            teams = 2 * (int)ruler->GetRoundMatchResults(r).size();
        std::snprintf(out, size, french ? "%s : %s %d" : "%s: %s %d", name, Text(kKnockoutExitText), teams);
        return;
    }
    // The position is the index in the sorted table plus one: found at index 3, the team is shown
    // as 4.
    for (size_t i = 0; i < m_vTeamTable.size(); ++i)
        if (m_vTeamTable[i].teamId == ruler->GetMyTeamId()) {
            std::snprintf(out, size, french ? "%s : %s %d" : "%s: %s %d", name, Text(kPositionText), (int)i + 1);
            return;
        }
}

// Works with text ids that FormatMultiLanguageStr resolves, where BuildVerdict inserts finished
// strings. Without a competition name it draws nothing, while BuildVerdict carries on with an
// empty name.
void CGameResultsMenu::DrawGlyphVerdict(CFont* f, CGraphics* g, int lang)
{
    CGlobal* global = GetGlobal();
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (!global || !t || !ruler)
        return;
    const int type = t->GetCurTourType();
    const int nameId = ResultsText::TournamentName(type);
    if (nameId < 0)
        return;
    if (m_bWin) {
        global->FormatMultiLanguageStr("%s: %s", nameId, (int)kWinText);
    } else if (t->IsCup()) {
        const int r = ruler->GetRankingRound(ruler->GetMyTeamId());
        if (type <= 2 && r == ruler->GroupEndRound()) {
            global->FormatMultiLanguageStr("%s %c %s", nameId, (int)':', (int)kGroupExitText);
        } else {
            int teams = 0;
            if (r >= 0 && r < (int)ruler->GetTotalRound())
                teams = 2 * (int)ruler->GetRoundMatchResults(r).size();
            global->FormatMultiLanguageStr("%s %c %s %d", nameId, (int)':', (int)kKnockoutExitText, teams);
        }
    } else {
        // -1 means not found yet and also keeps the loop going; it ends at the first matching row.
        int position = -1;
        for (size_t i = 0; i < m_vTeamTable.size() && position < 0; ++i)
            if (m_vTeamTable[i].teamId == ruler->GetMyTeamId())
                position = (int)i + 1;
        if (position < 0)
            return;
        global->FormatMultiLanguageStr("%s%c %s %d", nameId, (int)':', (int)kPositionText, position);
    }
    // Draws what the format call just before has left in the buffer, so no other formatting may
    // come between the two.
    ResultsText::DrawFormatBuffer(f, g, lang, 70, m_nScrollY + 170, 0);
}

// A negative index draws the column headings and ignores rank; an index past the table draws
// nothing. The unnamed parameter has no effect.
void CGameResultsMenu::DrawTeamDetail(CGraphics* g, int index, int x, int y, int, int rank)
{
    if (!g)
        return;
    CFont* f = Font(3);
    if (!f)
        return;
    f->SetFontColor(0);
    if (index < 0) {
        for (int c = 0; c < 8; ++c)
            f->DrawString(g, kColumnText[c], kColumnX[c], y + 2, 1);
        return;
    }
    if (index >= (int)m_vTeamTable.size())
        return;
    const TeamSortItem& row = m_vTeamTable[(size_t)index];
    g->m_color = 0xFFFFFFFF;
    if (m_pMenuFactory)
        m_pMenuFactory->DrawFlag(g, row.teamId, x, y - 5);
    f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(row.teamId)), 165, y + 5, 4);
    // The order follows kColumnX and kColumnText. The last value is signed: 20 goals for and 35
    // against give -15.
    const int values[8] = {rank,
                           (int)row.points,
                           (int)row.wins,
                           (int)row.draws,
                           (int)row.losses,
                           (int)row.goalsFor,
                           (int)row.goalsAgainst,
                           (int)(int16_t)(row.goalsFor - row.goalsAgainst)};
    for (int c = 0; c < 8; ++c) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", values[c]);
        f->DrawStringEN(g, number, kColumnX[c], y + 5, 1, false, false);
    }
}

// The competition name, flag and team name are drawn before the clip and stay fixed. Everything
// after SetClip takes its y from m_nScrollY and moves as one page.
void CGameResultsMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    CTournament* t = CTournament::GetTournament();
    IMatchRuler* ruler = CTournament::GetCurTournament();
    const int lang = ResultsText::Language();
    const bool french = lang == 1;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int type = t ? t->GetCurTourType() : -1;
    const uint16_t myTeam = ruler ? ruler->GetMyTeamId() : 0;

    if (CFont* f5 = Font(5)) {
        f5->SetFontColor(0);
        const int nameId = ResultsText::TournamentName(type);
        if (nameId >= 0)
            f5->DrawString(g, nameId, 432, 70, 1);
    }
    // Centres a block 390 wide: at a width of 854 it starts at 232, with the flag at 362 and the
    // team name at 422.
    const int x0 = (W - 390) / 2;
    if (ruler && m_pMenuFactory) {
        g->m_color = 0xFFFFFFFF;
        m_pMenuFactory->DrawFlag(g, myTeam, x0 + 130, 100);
    }
    CFont* f = Font(3);
    // Leaves before SetClip, so no clip stays active when the font is missing.
    if (!f)
        return;
    f->SetFontColor(0);
    if (ruler)
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(myTeam)), x0 + 190, 105, 4);

    g->SetClip(60, 140, 750, 245);
    if (ResultsText::UsesFormatBuffer(lang)) {
        DrawGlyphVerdict(f, g, lang);
    } else {
        char verdict[kVerdictSize];
        BuildVerdict(verdict, sizeof verdict);
        f->DrawString(g, verdict, 70, m_nScrollY + 170, 0);
    }

    // Running position of the next line, one kLineStep below the verdict. A missing leader takes
    // no line, so whatever follows moves up by 35.
    int y = m_nScrollY + 205;
    const int ids[3] = {m_nTopScorer, m_nTopAssist, m_nTopRated};
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    for (int k = 0; k < 3; ++k) {
        if (!ids[k])
            continue;
        char name[24];
        // Passes the same -1 or -2 as LeaderOfMyTeam, so name and team come from the same choice
        // of record.
        ResultsText::PlayerRecordName(ids[k], flow == kFlowDatabaseTeam ? -1 : -2, name, sizeof name);
        // Here the label goes through the format buffer and the name is drawn separately behind
        // it: a label 100 wide puts the name at x 70 + 100 + 90 = 260.
        if (IsGlyphLabelLanguage(lang)) {
            if (CGlobal* global = GetGlobal()) {
                global->FormatMultiLanguageStr("%s%c ", kLeaderLabel0 + k, (int)':');
                ResultsText::DrawFormatBuffer(f, g, lang, 70, y, 0);
                const int width = ResultsText::TextWidth(f, kLeaderLabel0 + k);
                f->DrawStringEN(g, name, 70 + width + 90, y, 0, false, false);
            }
        } else {
            char line[96];
            std::snprintf(line, sizeof line, french ? "%s : %s" : "%s: %s", Text(kLeaderLabel0 + k), name);
            f->DrawStringEN(g, line, 70, y, 0, false, false);
        }
        y += kLineStep;
    }

    if (t && t->IsLeague() && ruler) {
        f->DrawString(g, kTableText, 70, y, 0);
        DrawTeamDetail(g, -1, 70, y + 50, 0, 0);
        const int n = ruler->GetTeamCount();
        // Bounded by both counts, because the ruler's team count is read now while the table was
        // copied in OnEnter. Row i = 2 is drawn at y + 208 with rank 3.
        for (int i = 0; i < n && i < (int)m_vTeamTable.size(); ++i)
            DrawTeamDetail(g, i, 70, y + 108 + kRowStep * i, 0, i + 1);
    } else if (ruler) {
        // Types 0 to 2 open with the heading for the user's matches; the others start under the
        // knockout heading at once.
        if (type >= 0 && type <= 2) {
            char heading[64];
            std::snprintf(heading, sizeof heading, french ? "%s :" : "%s:", Text(kMyMatchesText));
            if (ResultsText::UsesFormatBuffer(lang)) {
                if (CGlobal* global = GetGlobal()) {
                    global->FormatMultiLanguageStr("%s%c ", (int)kMyMatchesText, (int)':');
                    ResultsText::DrawFormatBuffer(f, g, lang, 70, y, 0);
                }
            } else {
                f->DrawString(g, heading, 70, y, 0);
            }
        } else {
            f->DrawString(g, kKnockoutText, 70, y, 0);
        }
        // Index of the first match after the group stage. For type 0 the second heading comes
        // before the fourth match and takes a row of its own; with only three matches it never
        // appears. -1 equals no index, so other types get no second heading.
        const int groupMatches = (type == 0 || type == 2) ? 3 : type == 1 ? 6 : -1;
        int line = y + 35;
        const std::vector<MatchResult> mine = ruler->GetMyResults();
        for (size_t i = 0; i < mine.size(); ++i) {
            if ((int)i == groupMatches) {
                f->DrawString(g, kKnockoutText, 70, line + (ResultsText::UsesFormatBuffer(lang) ? 10 : 0), 0);
                line += kMatchStep;
            }
            const MatchResult& m = mine[i];
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m.m_nTeamID[0])), 235, line + 15, 8);
            f->DrawNumber(g, m.m_nGoals[0], 368, line + 15, 4);
            // Language 5 draws a literal dash in place of the separator text.
            if (lang == 5) {
                char dash[] = "-";
                f->DrawString(g, dash, 442, line + 15, 1);
            } else {
                f->DrawString(g, kSeparatorText, 442, line + 15, 1);
            }
            f->DrawNumber(g, m.m_nGoals[1], 496, line + 15, 4);
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m.m_nTeamID[1])), 648, line + 15, 4);
            g->m_color = 0xFFFFFFFF;
            if (m_pMenuFactory) {
                m_pMenuFactory->DrawFlag(g, m.m_nTeamID[0], 267, line + 1);
                m_pMenuFactory->DrawFlag(g, m.m_nTeamID[1], 550, line + 1);
            }
            line += kMatchStep;
        }
    }
    // Lifts the clip so that later drawing is not cut to this area.
    g->ResetClip();
}
