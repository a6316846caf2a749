/*
 * Runs the hub screen of a cup or league from the ruler of the current tournament. Entering
 * fetches that ruler and copies its table, player lists, finished flag and ranking, and these
 * copies feed the buttons, the status line and the scrolling info zone until they are read again.
 * Choosing the first button either lets the ruler play a round without the user or fills the match
 * set-up and opens the next-match screen; the other buttons only change screens. Drawing also
 * changes state: the scroll offset, and the panel when it has nothing to show, move on with the
 * drawn frames.
 */
#include "src/game/menus/competition/CupLeagueMainMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Touchpad.h"

namespace {

const unsigned kDimTint = 0xFFAD8F80;
const int kScreenNextMatch = 18, kScreenBracket = 31, kScreenTable = 84, kScreenTopTen = 30, kScreenSettings = 125,
          kScreenConfirm = 109, kScreenCareerTest = 120;
const int kSoundConfirm = 374;
const int kBallTypes = 17, kBallTypeMask = 0x3F;
// The info zone: its clip and the area a finger drags.
const int kZoneX = 350, kZoneW = 455;  // the top and height are the class's
// The drag area is a little larger than the clip, so a finger just outside the rows still moves
// them: it starts 20 left of and 20 above the clip and ends 19 past its right edge (805) and 29
// below its foot (405).
const int kDragLeft = 330, kDragRight = 824, kDragTop = 210, kDragBottom = 434;
// kTextTeamsLeft also ends the run of stage labels: DrawItems counts down from it, so 2121 to 2124
// must stay consecutive.
const int kTextTable = 97, kTextGroup = 101, kTextNextMatch = 107, kTextLeaguePosition = 1566, kTextOver = 1617,
          kTextRound = 2060, kTextFixtures = 2062, kTextGroupOut = 2106, kTextTeamsLeft = 2124,
          kTextLastResults = 2373, kTextScorers = 230, kTextAssists = 231, kTextBest = 232, kTextDash = 1498,
          kTextDecimal = 1861;

// 0xFFFF stands for no team or no goals. One side's goals are enough to count as played, and so is
// a missing team, since only a full pairing without goals is still open.
bool Played(const MatchResult& r)
{
    // A match still to be played has both teams and no goals.
    return !(r.m_nTeamID[0] != 0xFFFF && r.m_nTeamID[1] != 0xFFFF && r.m_nGoals[0] == 0xFFFF &&
             r.m_nGoals[1] == 0xFFFF);
}

// Keeps the entries before the first whose value is 0.
void CutAtZero(std::vector<_OnePlayerScore>& list)
{
    // Cutting at the first zero drops whatever follows it too, so the list has to come sorted from
    // high to low: values 5, 3, 0, 0 leave 5, 3. A list without a zero stays whole.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].value == 0) {
            list.resize(i);
            return;
        }
}

// Guards team numbers before they go to the match set-up or to a name lookup.
bool ValidTeam(int team) { return team >= 0 && team < CMenuFactory::kTeamCount; }

}  // namespace

// The order of the entries is the order of the cases in GoNext, since the cursor indexes both. The
// cup and league tables differ only in the second button.
const int CCupLeagueMainMenu::kCupMenuTextID[kItemCount] = {107, 77, 1555, 118, 1592};
const int CCupLeagueMainMenu::kLeagueMenuTextID[kItemCount] = {107, 2111, 1555, 118, 1592};

// The panel is set to 0 only here; later visits carry on from where OnExit left it.
CCupLeagueMainMenu::CCupLeagueMainMenu(CMenuFactory* factory)
    : CMenu(factory), m_pRuler(nullptr), m_nPanel(0), m_nScroll(0), m_bFinished(false), m_nRanking(0),
      m_nTitle(77), m_tapCode(40, 440), m_nLastTouchY(0)
{
    m_nCursor = 0;
    m_bShowBack = true;
    m_bShowNext = false;
    m_nBackLabel = 9;
    m_nItemCount = kItemCount;
}

bool CCupLeagueMainMenu::IsLeague() const
{
    CTournament* t = CTournament::GetTournament();
    return t && t->IsLeague();
}

// True only while a grouped cup has not reached its knock-out rounds. The table and fixture panels
// use it to put in group headings and to number the teams from 1 to 4.
bool CCupLeagueMainMenu::IsCupGroupStage() const
{
    return m_pRuler && !IsLeague() && m_pRuler->IsGrouped() && !m_pRuler->IsElimination();
}

// The order matters: the ruler has to be fetched before ReadRuler, and ReadRuler has to run before
// a panel is picked, because PanelHasContent looks at the copied lists. The autosave comes last
// and needs both a tournament and a ruler.
void CCupLeagueMainMenu::OnEnter()
{
    CMenu::OnEnter();
    m_pRuler = CTournament::GetCurTournament();
    m_nTitle = IsLeague() ? kTitleLeague : kTitleCup;
    if (m_pMenuFactory) {
        m_pMenuFactory->SetCurrentAnimation(1, 0, true);
        m_pMenuFactory->SetCurrentAnimation(2, 0, true);
    }
    // No button is selected on entry, and GoNext does nothing but play its sound for -1.
    m_nCursor = -1;
    // The second modulo brings a negative panel into range as well: -1 becomes 5, where a single %
    // would leave -1.
    m_nPanel = ((m_nPanel % kPanelCount) + kPanelCount) % kPanelCount;
    ReadRuler();
    // The panel the zone shows, past those with nothing to show, opens
    // with its title at the top of the zone and its first rows below it,
    // instead of scrolling in from below an empty zone.
    if (m_bFinished && m_nPanel == 1)
        m_nPanel = 2;
    // At most one full turn through the panels, so the loop ends even if none has content. Without
    // a ruler every panel is empty and the search is skipped.
    for (int k = 0; k < kPanelCount && m_pRuler && !PanelHasContent(m_nPanel); ++k)
        m_nPanel = (m_nPanel + 1) % kPanelCount;
    // The offset is chosen so that any panel's title lands at 236: panel 0 draws its title at 150,
    // so the offset is 230 + 6 - 150 = 86; panel 2 draws it at 180 and gets 56.
    m_nScroll = kZoneY + kTitleMargin - PanelTitleY(m_nPanel);
    m_tapCode.Clear();
    if (CTournament* t = CTournament::GetTournament())
        if (m_pRuler)
            t->AutoSaveTournament();
}

// Everything is cleared first, so without a ruler the hub shows empty lists and an unfinished
// competition instead of values from an earlier visit. It has to be called again whenever the
// ruler changes round, since the copies do not follow it.
void CCupLeagueMainMenu::ReadRuler()
{
    m_teams.clear();
    m_scorers.clear();
    m_assists.clear();
    m_bestPlayers.clear();
    m_bFinished = false;
    m_nRanking = 0;
    if (m_pRuler) {
        m_teams = m_pRuler->GetTeamSorted();
        m_pRuler->GetPlayerSorted(m_scorers, SORT_GOALS);
        m_pRuler->GetPlayerSorted(m_assists, SORT_ASSISTS);
        m_pRuler->GetPlayerSorted(m_bestPlayers, SORT_SCORE);
        // Players without a goal, assist or score are not listed; a list that becomes empty this
        // way also makes its panel count as empty.
        CutAtZero(m_scorers);
        CutAtZero(m_assists);
        CutAtZero(m_bestPlayers);
        m_bFinished = m_pRuler->IsWin() || m_pRuler->IsGameOver();
        m_nRanking = m_pRuler->GetRankingRound(m_pRuler->GetMyTeamId());
    }
}

// Drops the ruler pointer, which OnEnter fetches anew, and moves on one panel so that the next
// visit opens on a different one; 5 wraps to 0.
void CCupLeagueMainMenu::OnExit()
{
    m_pRuler = nullptr;
    m_nPanel = (m_nPanel + 1) % kPanelCount;
}

void CCupLeagueMainMenu::Update()
{
    CMenu::Update();
    // The next-match button cannot be chosen once the competition is over.
    if (m_bFinished && m_nCursor == 0)
        m_nCursor = -1;
}

void CCupLeagueMainMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsPressed()) {
        const bool inZone = p.x >= kDragLeft && p.x <= kDragRight && p.y >= kDragTop && p.y <= kDragBottom;
        // The finger must already have been down in the previous state, so the first touch only
        // records its height and does not make the content jump.
        if (pad->WasPressed() && inZone && p.y != m_nLastTouchY) {
            m_nScroll += p.y - m_nLastTouchY;
            // Dragging down past 275 puts the offset back to 260, not to the limit: from 270 a
            // drag of 10 gives 280 and ends at 260.
            if (m_nScroll > kScrollStart)
                m_nScroll = kDragClamp;
        }
        // Recorded outside the zone too, so a finger that slides into it moves the content only by
        // its latest step.
        m_nLastTouchY = p.y;
        return;
    }
    // Tap stands first in the condition, so the tap code sees each release even when the developer
    // door is closed.
    if (pad->IsReleased() && m_tapCode.Tap(p.x, p.y) && DeveloperDoorOpen() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenCareerTest, 0);
}

void CCupLeagueMainMenu::OnItemMoveLeft()
{
    // The career test menu is a developer door.
    if (DeveloperDoorOpen() && m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kScreenCareerTest, 0);
}

// The save button opens the same confirm screen with m_nFlow 0; here it is -1, set before the
// screen changes so that it is in place when the new screen starts.
void CCupLeagueMainMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    m_pMenuFactory->m_nFlow = -1;
    m_pMenuFactory->ChangeMenu(kScreenConfirm, 0);
}

// Acts on the selected button. Without a factory or ruler it only plays the sound. Where the next
// match cannot start, the cursor goes back to -1, so nothing stays selected.
void CCupLeagueMainMenu::GoNext()
{
    CMenuFactory* f = m_pMenuFactory;
    IMatchRuler* r = m_pRuler;
    if (!f || !r) {
        CompDraw::Sound(m_pGame, kSoundConfirm);
        return;
    }
    switch (m_nCursor) {
    case 0: {
        m_nPanel = 0;
        const uint16_t me = r->GetMyTeamId();
        // A league whose rounds are all played with the user's team on top counts as done even if
        // the ruler does not report a win. The test reads the table copied by ReadRuler, and the
        // empty check protects the access to its first entry.
        const bool leagueDone =
            IsLeague() && r->GetCurRound() == r->GetTotalRound() && !m_teams.empty() && m_teams[0].teamId == me;
        if (m_bFinished || r->IsWin() || leagueDone) {
            m_nCursor = -1;
            break;
        }
        if (!r->HasMatch() && r->GetCurRound() < r->GetTotalRound()) {
            // A round without a match of the user's team is played by the
            // ruler at once; the hub then shows the round after it.
            r->GotoNextRound();
            // The round has changed, so the copied table, lists and finished flag are out of date.
            // They are refreshed before the save and before the next frame draws them.
            ReadRuler();
            if (CTournament* t = CTournament::GetTournament())
                t->AutoSaveTournament();
            m_nCursor = -1;
            break;
        }
        // Both teams come packed in one value, home in the low 16 bits and away in the high 16:
        // 0x00050003 means home 3, away 5.
        const uint32_t match = r->GetCurMatch();
        const int home = (int)(match & 0xFFFF), away = (int)(match >> 16);
        // A pairing with a team out of range must not reach the match set-up, because the home
        // team is also used to look up the stadium.
        if (!ValidTeam(home) || !ValidTeam(away)) {
            m_nCursor = -1;
            break;
        }
        f->SetMatchInfo(home, away);
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        CDevice* device = ai ? ai->GetDevice() : nullptr;
        if (device) {
            _NewMatchInfo* info = device->GetMatchInfo();
            info->SetShort(_NewMatchInfo::kTeam0, (int16_t)home);
            info->SetShort(_NewMatchInfo::kTeam1, (int16_t)away);
            info->SetShort(_NewMatchInfo::kStadium, (int16_t)CDataBase::GetTeamHomeStadium((unsigned short)home));
            info->SetInt(_NewMatchInfo::kWeather, r->GetWeather());
            info->SetInt(_NewMatchInfo::kNight, r->GetDayNight());
            // An unset (negative) ball takes the competition's default; the
            // low six bits always hold a ball type.
            int ball = (signed char)r->GetBallType();
            // The cast to signed char above makes a stored 0xFF read as -1 whatever the signedness
            // of the getter's type, so this test catches it.
            if (ball < 0) {
                CTournament* t = CTournament::GetTournament();
                ball = t ? t->GetBallType() : 0;
            }
            // Covers a default that is itself unset or too large. The types left, 0 to 16, fit in
            // the six bits of the mask.
            if (ball < 0 || ball >= kBallTypes)
                ball = 0;
            // Only the low six bits are replaced, the rest of the field is kept: 0x1C5 with ball 3
            // becomes 0x1C3.
            info->m_nBallType = (int16_t)((info->m_nBallType & ~kBallTypeMask) | ball);
        }
        f->ChangeMenu(kScreenNextMatch, 0);
        break;
    }
    case 1: {
        // The bracket replaces the table once there are knock-out pairings to show, or when a cup
        // has played all its rounds. The USA league is tested on its own, so its knock-out part
        // opens the bracket whatever IsLeague says.
        const bool bracket = (r->GetCLType() == CL_USA_LEAGUE && r->IsElimination()) ||
                             (!IsLeague() && (r->GetCurRound() == r->GetTotalRound() || r->IsElimination()));
        f->ChangeMenu(bracket ? kScreenBracket : kScreenTable, 0);
        break;
    }
    case 2:
        f->ChangeMenu(kScreenTopTen, 0);
        break;
    case 3:
        f->ChangeMenu(kScreenSettings, 0);
        break;
    case 4:
        f->m_nFlow = 0;
        f->ChangeMenu(kScreenConfirm, 0);
        break;
    default:
        break;
    }
    // Reached from each case, including those that refused to start a match, so a press is always
    // answered by the sound.
    CompDraw::Sound(m_pGame, kSoundConfirm);
}

int CCupLeagueMainMenu::GetPlayerTeamID(const _PlayerDataBase& player) const
{
    // The record as seen in the competition names the side the player plays
    // for in it: his national team in the national-team competitions, his
    // club in the others.
    return player.TeamID();
}

// The first match with the user's team on either side wins. The index is valid only for the
// current round's list, so it must be used before the ruler moves on.
int CCupLeagueMainMenu::MyMatchIndex() const
{
    if (!m_pRuler)
        return -1;
    const uint16_t me = m_pRuler->GetMyTeamId();
    const std::vector<MatchResult>& round = m_pRuler->GetCurRoundMatchResults();
    for (size_t i = 0; i < round.size(); ++i)
        if (round[i].m_nTeamID[0] == me || round[i].m_nTeamID[1] == me)
            return (int)i;
    return -1;
}

// Gives the league position, the number of teams left, the group-stage exit or the place in the
// group, in that order of tests. Except for the group exit the number comes last after a space,
// and DrawItems relies on that to read it back.
void CCupLeagueMainMenu::FormatStatusLine(char* out, size_t size) const
{
    if (!out || size == 0)
        return;
    // Leaves an empty string, not old buffer contents, when there is no ruler.
    out[0] = 0;
    IMatchRuler* r = m_pRuler;
    if (!r)
        return;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    if (IsLeague()) {
        // Languages 3 and 4 write the position with a full stop and the character 0xB0 after it.
        if (lang == 3 || lang == 4)
            std::snprintf(out, size, "%s %d.\xB0", CompDraw::Text(kTextLeaguePosition), m_nRanking);
        else
            std::snprintf(out, size, "%s %d", CompDraw::Text(kTextLeaguePosition), m_nRanking);
        return;
    }
    const int total = r->GetTotalRound();
    // Teams in the round a team reached: twice the round's matches (a round
    // outside the competition counts none).
    auto teamsOfRound = [r, total](int round) {
        return (round >= 0 && round < total) ? 2 * (int)r->GetRoundMatchResults(round).size() : 0;
    };
    if (m_bFinished) {
        if (r->IsWin()) {
            std::snprintf(out, size, "%s %d", CompDraw::Text(kTextTeamsLeft), 1);
            return;
        }
        // For a side that is out, the round it reached decides the text: leaving at the end of the
        // groups has its own wording, otherwise the size of that round is shown. A round of 4
        // matches gives 8 teams.
        const int reached = r->GetRankingRound(r->GetMyTeamId());
        if (reached == r->GroupEndRound())
            std::snprintf(out, size, "%s", CompDraw::Text(kTextGroupOut));
        else
            std::snprintf(out, size, "%s %d", CompDraw::Text(kTextTeamsLeft), teamsOfRound(reached));
        return;
    }
    if (r->IsElimination()) {
        std::snprintf(out, size, "%s %d", CompDraw::Text(kTextTeamsLeft),
                      teamsOfRound(r->GetRankingRound(r->GetMyTeamId())));
        return;
    }
    // Turns the overall ranking into a place in a group of four: ranking 6 gives 5 % 4 + 1 = 2.
    // Adding 4 before the second modulo keeps the result within 1 to 4 even for ranking 0, which
    // gives 4.
    const int inGroup = (((m_nRanking - 1) % 4) + 4) % 4 + 1;
    std::snprintf(out, size, "%s %d", CompDraw::Text(kTextLeaguePosition), inGroup);
}

// Panel numbers here, in DrawInfoZone and in PanelTitleY must agree. The table is offered only
// before the knock-out rounds and while rounds remain. The fixtures always count as content when
// there is a ruler; it is the callers that step over them in a finished competition.
bool CCupLeagueMainMenu::PanelHasContent(int panel) const
{
    IMatchRuler* r = m_pRuler;
    if (!r)
        return false;
    switch (panel) {
    case 0:
        return r->GetCurRound() < r->GetTotalRound() && !r->IsElimination() && !m_teams.empty();
    case 1:
        return true;
    case 2: {
        if (r->GetCurRound() == 0)
            return false;
        // Only the first result is looked at; it stands for the whole round.
        const std::vector<MatchResult>& last = r->GetLastRoundMatchResults();
        return !last.empty() && Played(last[0]);
    }
    case 3:
        return !m_scorers.empty();
    case 4:
        return !m_assists.empty();
    case 5:
        return !m_bestPlayers.empty();
    default:
        return false;
    }
}

// --- Drawing --------------------------------------------------------------------------

void CCupLeagueMainMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    CompDraw::HubPanels(g);
}

void CCupLeagueMainMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, m_nTitle); }

void CCupLeagueMainMenu::DrawTextNumber(CGraphics* g, int font, int textId, int number, int x, int y, int anchor)
{
    CompDraw::TextNumber(m_pGame, Font(font), g, textId, number, x, y, anchor);
}

// Draws the whole hub for one frame and then moves the info zone, so the scroll speed follows the
// frame rate.
void CCupLeagueMainMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pRuler)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    const uint16_t me = m_pRuler->GetMyTeamId();
    g->m_color = 0xFFFFFFFF;
    if (mf)
        mf->DrawBigFlag(g, me, 145, 75, 20);
    if (CFont* f = Font(2)) {
        f->SetFontColor(0);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName(me)), 180, 130, 1);
    }
    if (CFont* f = Font(4)) {
        f->SetFontColor(0);
        f->DrawString(g, kTextNextMatch, 348, 70, 4);
    }
    const int cur = m_pRuler->GetCurRound(), total = m_pRuler->GetTotalRound();
    if (CFont* f = Font(3)) {
        char buf[96];
        // The counter is shown from 1 and stops at the total: round 0 of 6 reads 1/6, and after
        // the last round, when the index is 6, it still reads 6/6.
        std::snprintf(buf, sizeof buf, "%s %d/%d", CompDraw::Text(kTextRound), cur + 1 < total ? cur + 1 : total,
                      total);
        f->SetFontColor(0);
        f->DrawString(g, buf, 801, 68, 8);
    }

    // The five buttons.
    const int* texts = IsLeague() ? kLeagueMenuTextID : kCupMenuTextID;
    for (int k = 0; k < kItemCount; ++k) {
        const int y = 215 + 35 * k;
        const bool dimmed = k == 0 && m_bFinished;
        // A button looks pressed when it is selected or held by either means of input. The k < 32
        // test keeps the shift within the mask's width, and a dimmed button never looks pressed.
        const bool pressed = !dimmed && (k == m_nCursor || (k < 32 && (m_uiHeldMask & (1u << k)) != 0) ||
                                         m_nHeldItem == k);
        g->m_color = dimmed ? kDimTint : 0xFFFFFFFF;
        CompDraw::Frame(mf, MENU_SPRITE_MENUBG_02, g, pressed ? 3 : 4, 50, y - 8);
        g->m_color = 0xFFFFFFFF;
        if (CFont* f = Font(3)) {
            f->SetFontColor(pressed ? 0 : 5);
            f->DrawString(g, texts[k], 188, y, 1);
        }
    }

    // Stage label while a knock-out stage runs.
    if (cur < total && m_pRuler->IsElimination()) {
        const int left = total - cur;
        // With one round left the label is 2124, with two 2123, down to 2121 with four. Earlier
        // knock-out rounds get no label.
        if (left >= 1 && left <= 4)
            if (CFont* f = Font(2)) {
                f->SetFontColor(0);
                f->DrawString(g, kTextTeamsLeft - (left - 1), 578, 105, 1);
            }
    }

    // Status line.
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
        if (lang <= 4) {
            char buf[128];
            FormatStatusLine(buf, sizeof buf);
            f->DrawString(g, buf, 360, 178, 4);
        } else if (IsLeague()) {
            DrawTextNumber(g, 3, kTextLeaguePosition, m_nRanking, 360, 178, 4);
        } else if (m_bFinished && !m_pRuler->IsWin() &&
                   m_pRuler->GetRankingRound(me) == m_pRuler->GroupEndRound()) {
            f->DrawString(g, kTextGroupOut, 360, 178, 4);
        } else {
            // The same numbers as the formatted line.
            char buf[128];
            // For the glyph-font languages the line is formatted only to get its number, so both
            // ways of drawing share one set of rules. The last space is searched because the label
            // itself may contain spaces.
            FormatStatusLine(buf, sizeof buf);
            const char* space = std::strrchr(buf, ' ');
            const int n = space ? std::atoi(space + 1) : 0;
            // Has to follow the branches of FormatStatusLine: the place in the group is shown only
            // while the cup is neither finished nor in its knock-out rounds; otherwise the number
            // counts teams.
            const bool position = !m_bFinished && !m_pRuler->IsElimination();
            DrawTextNumber(g, 3, position ? kTextLeaguePosition : kTextTeamsLeft, n, 360, 178, 4);
        }
    }

    DrawInfoZone(g);
    DrawNextMatch(g);
    // Moves the content up by one pixel per drawn frame. It comes after DrawInfoZone, so an offset
    // wrapped there is shown from the next frame on.
    --m_nScroll;
}

// Shows one text instead of a pairing once the competition is over, and nothing if the user's team
// has no match in this round.
void CCupLeagueMainMenu::DrawNextMatch(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f || !m_pRuler)
        return;
    f->SetFontColor(0);
    if (m_bFinished) {
        f->DrawString(g, kTextOver, 578, 130, 17);
        return;
    }
    const int i = MyMatchIndex();
    if (i < 0)
        return;
    const MatchResult m = m_pRuler->GetCurRoundMatchResults()[i];
    f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m.m_nTeamID[0])), 440, 130, 20);
    f->DrawString(g, const_cast<char*>("-"), 578, 130, 17);
    f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m.m_nTeamID[1])), 710, 130, 24);
    if (m_pMenuFactory) {
        m_pMenuFactory->DrawFlag(g, m.m_nTeamID[0], 355, 115);
        m_pMenuFactory->DrawFlag(g, m.m_nTeamID[1], 725, 115);
    }
}

// Draws one panel per frame. An empty panel costs one frame without content while the index moves
// on, and the scroll offset is kept across that change.
void CCupLeagueMainMenu::DrawInfoZone(CGraphics* g)
{
    if (!g)
        return;
    if (m_bFinished && m_nPanel == 1)
        m_nPanel = 2;
    if (!PanelHasContent(m_nPanel)) {
        // The next panel is drawn from the next frame on.
        m_nPanel = (m_nPanel + 1) % kPanelCount;
        return;
    }
    // Rows scroll beyond the zone on both sides, and the clip cuts them off. It must be reset
    // after the panel, because DrawNextMatch draws outside the zone right afterwards.
    g->SetClip(kZoneX, kZoneY, kZoneW, kZoneH);
    switch (m_nPanel) {
    case 0: DrawScoreInfo(g); break;
    case 1: DrawNextMatchInfo(g); break;
    case 2: DrawLastResultInfo(g); break;
    case 3: DrawStrikersInfo(g); break;
    case 4: DrawAssistsInfo(g); break;
    case 5: DrawBestplayersInfo(g); break;
    default: break;
    }
    g->ResetClip();
}

// Each panel calls this after its rows with the number of lines drawn, group headings included.
// With 4 lines from 215 the last one is at offset + 365, so the wrap comes once the offset is
// below -160. The offset then becomes 230 + 175 - 150 = 255, which puts the table's title at 405,
// the zone's foot.
void CCupLeagueMainMenu::WrapScroll(int rows, int firstRowY)
{
    // firstRowY: the first row's place at offset 0.
    const int lastRowY = m_nScroll + firstRowY + kRowStep * (rows > 0 ? rows - 1 : 0);
    // The row's text is about half a row step high: once it is above the
    // zone's top the zone would stay empty until the offset wraps.
    if (lastRowY + kRowStep / 2 < kZoneY)
        m_nScroll = kZoneY + kZoneH - PanelTitleY(m_nPanel);
}

// These values must match the heights at which the panels draw their titles; otherwise the opening
// position in OnEnter and the wrap in WrapScroll are off. A panel out of range gets kScrollStart.
int CCupLeagueMainMenu::PanelTitleY(int panel)
{
    // The title's place at offset 0 (the player lists draw theirs at 180,
    // the best players' at 150).
    static const int kTitleY[kPanelCount] = {150, 170, 180, 180, 180, 150};
    return panel >= 0 && panel < kPanelCount ? kTitleY[panel] : kScrollStart;
}

// Takes a zero-based group: 0 gives A, 1 gives B, and after Z the letters start again. It sets no
// colour, so the text has the one the calling panel set in the same font.
void CCupLeagueMainMenu::DrawGroupHeading(CGraphics* g, int group, int x, int y)
{
    CFont* f = Font(2);
    if (!f)
        return;
    const char* heading = CompDraw::Text(kTextGroup);
    f->DrawString(g, kTextGroup, x, y, 1);
    char letter[4];
    std::snprintf(letter, sizeof letter, " %c", 'A' + (group % 26));
    // The measuring has to come before GetMeasuredWidth, which the next line uses to place the
    // letter 20 beyond half the heading's width from x.
    f->UpdateStringSize(heading, false);
    f->DrawString(g, letter, x + 20 + f->GetMeasuredWidth() / 2, y, 4);
}

void CCupLeagueMainMenu::DrawScoreInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f)
        return;
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kTextTable, 578, s + 150, 1);
    const bool groups = IsCupGroupStage();
    int count = m_pRuler->GetTeamCount();
    // The ruler's count and the copied table may differ; the smaller one bounds the loop, so
    // m_teams[k] stays in range.
    if (count < 0 || count > (int)m_teams.size())
        count = (int)m_teams.size();
    int row = 0;
    for (int k = 0; k < count; ++k) {
        if (groups && k % 4 == 0) {
            DrawGroupHeading(g, k / 4, 560, s + 215 + kRowStep * row);
            ++row;
        }
        const int y = s + 215 + kRowStep * row;
        const TeamSortItem& t = m_teams[k];
        if (m_pMenuFactory)
            m_pMenuFactory->DrawFlag(g, t.teamId, 425, y - 15);
        f->DrawNumber(g, groups ? k % 4 + 1 : k + 1, 390, y, 20);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(t.teamId)), 510, y, 20);
        f->DrawNumber(g, t.points, 675, y, 20);
        ++row;
    }
    WrapScroll(row, 215);
}

void CCupLeagueMainMenu::DrawNextMatchInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f)
        return;
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kTextFixtures, 578, s + 170, 1);
    const std::vector<MatchResult>& round = m_pRuler->GetCurRoundMatchResults();
    const bool groups = IsCupGroupStage();
    int row = 0;
    for (size_t i = 0; i < round.size(); ++i) {
        // A group of four plays two matches per round, so each second match starts a new group:
        // matches 2 and 3 come under B. This relies on the round's list being in group order.
        if (groups && i % 2 == 0) {
            DrawGroupHeading(g, (int)i / 2, 560, s + 220 + kRowStep * row);
            ++row;
        }
        const int y = s + 220 + kRowStep * row;
        const MatchResult& m = round[i];
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m.m_nTeamID[0])), 450, y, 20);
        f->DrawString(g, const_cast<char*>("-"), 578, y, 17);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName(m.m_nTeamID[1])), 700, y, 20);
        if (m_pMenuFactory) {
            m_pMenuFactory->DrawFlag(g, m.m_nTeamID[0], 355, y - 19);
            m_pMenuFactory->DrawFlag(g, m.m_nTeamID[1], 725, y - 19);
        }
        ++row;
    }
    WrapScroll(row, 220);
}

void CCupLeagueMainMenu::DrawLastResultInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!f)
        return;
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, kTextLastResults, 585, s + 180, 1);
    const std::vector<MatchResult>& last = m_pRuler->GetLastRoundMatchResults();
    const bool groups = !IsLeague() && m_pRuler->IsGrouped();
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    int row = 0;
    for (size_t i = 0; i < last.size(); ++i) {
        if (groups && i % 2 == 0) {
            DrawGroupHeading(g, (int)i / 2, 578, s + 230 + kRowStep * row);
            ++row;
        }
        const int y = s + 230 + kRowStep * row;
        const MatchResult& m = last[i];
        // A side without a recorded score leaves its place blank instead of showing 65535.
        if (m.m_nGoals[0] != 0xFFFF)
            f->DrawNumber(g, m.m_nGoals[0], 495, y, 20);
        if (lang == 5)
            f->DrawString(g, const_cast<char*>("-"), 578, y, 17);
        else
            f->DrawString(g, kTextDash, 578, y, 17);
        if (m.m_nGoals[1] != 0xFFFF)
            f->DrawNumber(g, m.m_nGoals[1], 645, y, 20);
        if (m_pMenuFactory) {
            m_pMenuFactory->DrawFlag(g, m.m_nTeamID[0], 358, y - 16);
            m_pMenuFactory->DrawFlag(g, m.m_nTeamID[1], 728, y - 16);
        }
        ++row;
    }
    WrapScroll(row, 230);
}

// Draws any of the three player lists, at most 20 rows. The value is printed as it is, or with one
// decimal when `rating` is set.
void CCupLeagueMainMenu::DrawPlayerRows(CGraphics* g, const std::vector<_OnePlayerScore>& list, bool rating,
                                        int headingText, int headingY)
{
    CFont* f = Font(2);
    if (!f)
        return;
    const int s = m_nScroll;
    f->SetFontColor(0);
    f->DrawString(g, headingText, 585, s + headingY, 1);
    const int rows = (int)list.size() < kMaxPlayerRows ? (int)list.size() : (int)kMaxPlayerRows;
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    for (int k = 1; k <= rows; ++k) {
        const _OnePlayerScore& e = list[k - 1];
        // k starts at 1, so the first row is at s + 232, the value handed to WrapScroll below; the
        // two have to change together.
        const int y = s + 182 + kRowStep * k;
        _PlayerDataBase rec;
        // The record starts zeroed, so a field that the load does not fill reads as 0 and not as
        // stack contents.
        std::memset(&rec, 0, sizeof rec);
        CDataBase::LoadPlayerDataBase(e.playerId, &rec, flow == 30 ? -1 : -2);
        f->DrawNumber(g, k, 355, y, 20);
        f->DrawString(g, const_cast<char*>(CDataBase::GetPlayerName(e.playerId)), 400, y, 20);
        const int team = GetPlayerTeamID(rec);
        if (ValidTeam(team))
            f->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)team)), 635, y, 20);
        // Ratings are kept in tenths: 73 is shown as 7, the separator and 3. Languages 0 to 4 take
        // the separator from the text table, the others use a dot.
        if (rating) {
            char buf[32];
            if (lang <= 4)
                std::snprintf(buf, sizeof buf, "%d%s%d", e.value / 10, CompDraw::Text(kTextDecimal), e.value % 10);
            else
                std::snprintf(buf, sizeof buf, "%d%c%d", e.value / 10, '.', e.value % 10);
            f->DrawString(g, buf, 720, y, 20);
        } else {
            f->DrawNumber(g, e.value, 730, y, 20);
        }
    }
    WrapScroll(rows, 232);
}

void CCupLeagueMainMenu::DrawStrikersInfo(CGraphics* g) { DrawPlayerRows(g, m_scorers, false, kTextScorers, 180); }
void CCupLeagueMainMenu::DrawAssistsInfo(CGraphics* g) { DrawPlayerRows(g, m_assists, false, kTextAssists, 180); }
// The title is 30 higher than in the other two lists while the rows start at the same height, so
// the gap below it is wider.
void CCupLeagueMainMenu::DrawBestplayersInfo(CGraphics* g) { DrawPlayerRows(g, m_bestPlayers, true, kTextBest, 150); }
