/*
 * Shows a career's season summary as a report that scrolls inside a clipped area. OnEnter copies
 * the team, season, record and awards out of the running career, and DrawItems works from those
 * copies. DrawItems also moves the scroll offset on by one at the end of each completed call, so
 * the creep is tied to drawing, while UpdateTouchpad changes the same offset under a finger.
 * ContentHeight decides when the report starts over, so it has to agree with the rows DrawItems
 * lays out. GoNext asks for the tournament type again to choose the next screen.
 */
#include "src/game/menus/competition/FinalSeasonResultMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/ResultsText.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

CFinalSeasonResultMenu::CFinalSeasonResultMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_nTeam(0), m_nSeason(0), m_SeasonRecord(TeamSortItemEx::New(0)), m_nScrollY(0),
      m_bDragging(false), m_nDragY(0)
{
    m_bShowNext = true;
    m_bShowBack = false;
    m_nCursor = 0;
    // The second cup starts as not entered.
    m_SeasonRecord.championRound = 0xFF;
}

void CFinalSeasonResultMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nCursor = 0;
    m_nScrollY = 0;
    m_bDragging = false;
    CTournament* t = CTournament::GetTournament();
    // -1 stands for no tournament and matches neither career branch; team, season and record then
    // keep the values they already had.
    const int type = t ? t->GetCurTourType() : -1;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    if (type == 18) {
        // The cast gives null for a missing ruler or one of another class, and the copy is then
        // skipped.
        if (CMasterLeague* career = dynamic_cast<CMasterLeague*>(ruler)) {
            m_nTeam = career->GetMyTeamId();
            m_nSeason = career->GetSeasonIndex();
            // This career looks its record up by the current year slot, whereas the type 19 branch
            // uses the season index.
            m_SeasonRecord = career->GetYearRecrods(career->GetCurYearSlot());
            m_vAwards = career->GetResultInfos();
        }
    } else if (type == 19) {
        // t needs no check here: type can be 19 only when t was not null.
        if (CBecomeLegend* career = t->GetBecomeLegend()) {
            m_nTeam = career->GetMyTeamId();
            m_nSeason = career->GetSeasonIndex();
            m_SeasonRecord = career->GetYearRecrods(m_nSeason);
            m_vAwards = career->GetResultInfos();
            // Awards won in the champions cup are the national side's story.
            m_vAwards.erase(std::remove_if(m_vAwards.begin(), m_vAwards.end(),
                                           [](const SeasonResultInfo& e) { return e.competition == 1 || e.kind == 1; }),
                            m_vAwards.end());
        }
    }
    // Only kinds 20 to 24 stay on the page. remove_if keeps the order of the rest, which matters
    // because AwardRows and DrawItems group awards by comparing neighbouring competitions.
    m_vAwards.erase(std::remove_if(m_vAwards.begin(), m_vAwards.end(),
                                   [](const SeasonResultInfo& e) { return e.kind < 20 || e.kind > 24; }),
                    m_vAwards.end());
}

void CFinalSeasonResultMenu::UpdateTouchpad()
{
    CMainMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad || !pad->IsPressed()) {
        m_bDragging = false;
        return;
    }
    const stTouchPoint p = pad->GetPoint();
    // Both edges count as inside. A press outside this area does not scroll, but it still updates
    // the drag position below.
    const bool inside = p.x >= 46 && p.x <= 435 && p.y >= 100 && p.y <= 234;
    if (inside) {
        // The first contact only stores a position, so a new touch cannot jump by the distance
        // from an old one. Moving from y 200 up to 190 adds 10, and DrawItems subtracts the
        // offset, so the text follows the finger upward.
        if (m_bDragging && p.y != m_nDragY)
            m_nScrollY += m_nDragY - p.y;
        // A resting finger holds the report still against the frame's creep.
        --m_nScrollY;
    }
    // This runs for a press anywhere on the screen, so touching during the lead-in after a
    // restart, when the offset is negative, snaps the report to its top.
    if (m_nScrollY < 0)
        m_nScrollY = 0;
    m_bDragging = true;
    m_nDragY = p.y;
}

void CFinalSeasonResultMenu::GoNext()
{
    CTournament* t = CTournament::GetTournament();
    const int type = t ? t->GetCurTourType() : -1;
    if (!m_pMenuFactory)
        return;
    // Any other type leaves the player on this screen.
    if (type == 18)
        m_pMenuFactory->ChangeMenu(kMenuUpDown, 0);
    else if (type == 19)
        m_pMenuFactory->ChangeMenu(kMenuLegendTransfer, 0);
}

void CFinalSeasonResultMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

// Stages 6 to 11 share one text per pair, for example 8 and 9 both give 2122. Whatever is not
// listed, such as 0 to 4 or 13, falls through to 2125.
int CFinalSeasonResultMenu::SecondCupStageText(int stage)
{
    if (stage == -1)
        return kNotEnteredText;
    if (stage == 5)
        return 2120;
    if (stage == 6 || stage == 7)
        return 2121;
    if (stage == 8 || stage == 9)
        return 2122;
    if (stage == 10 || stage == 11)
        return 2123;
    if (stage == 12)
        return 2124;
    return 2125;
}

// Stage 3 gives 2123. The -1 is no text id: DrawItems tests for it and leaves the column blank.
int CFinalSeasonResultMenu::FirstCupStageText(int stage)
{
    return (stage >= 0 && stage <= 5) ? kStageText0 + stage : -1;
}

// Splits the rate with / 100 and % 100: 6543 becomes 65 and 43, and %02d keeps the zero in 5005,
// shown as 50.05%. Languages above 4 get a plain dot, the others a decimal mark taken from the
// game texts.
void CFinalSeasonResultMenu::WinRateText(char* out, size_t size, int rate, int lang)
{
    if (!out || size == 0)
        return;
    // Zero is written as 0% without decimals.
    if (rate == 0)
        std::snprintf(out, size, "%d%%", 0);
    else if (lang > 4)
        std::snprintf(out, size, "%d.%02d%%", rate / 100, rate % 100);
    else
        std::snprintf(out, size, "%d%s%02d%%", rate / 100, StringInGame::GetText(kDecimalMarkText), rate % 100);
}

// Counts one row per award plus one each time the competition differs from the entry before.
// Awards of competitions 3, 3, 7 take 2 + 1 + 2 = 5 rows. The loop in DrawItems advances its row
// by the same rule, so change both together.
int CFinalSeasonResultMenu::AwardRows() const
{
    int rows = 0;
    int previous = -2;
    for (const SeasonResultInfo& e : m_vAwards) {
        if (e.competition != previous)
            ++rows;
        previous = e.competition;
        ++rows;
    }
    return rows;
}

// With 5 award rows the height is 30 * (6 + 5) + 50 = 380; without awards it is a fixed 200.
int CFinalSeasonResultMenu::ContentHeight() const
{
    // Six rows of the record come before the awards.
    return m_vAwards.empty() ? 200 : kRowStep * (6 + AwardRows()) + 50;
}

void CFinalSeasonResultMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    const int lang = ResultsText::Language();
    g->m_color = (uint32_t)kFrameColour;
    g->DrawRect(9, 60, W - 18, 370);
    g->DrawLine(9, 95, 835, 95);
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 19, 128, 65);
    g->m_color = 0xFFFFFFFF;
    if (m_pMenuFactory)
        m_pMenuFactory->DrawFlag(g, m_nTeam, 320, 125);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(5);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName((unsigned short)m_nTeam)), 420, 133, 4);
    }

    // The frame, flag and team name are drawn before the clip is set and so stand still; what
    // follows scrolls between y 175 and 390.
    g->SetClip(125, 175, 614, 215);
    const int y0 = 206 - m_nScrollY;
    if (f) {
        f->SetFontColor(0);
        char value[64];
        f->DrawString(g, kSeasonText, 145, y0, 4);
        // The record comes from the save file: only the 17 leagues have names.
        const int league = m_SeasonRecord.clType;
        // Leagues 0 to 16 map to texts 47 to 63.
        if (league >= 0 && league <= 16)
            f->DrawString(g, 47 + league, 160, y0 + 30, 4);
        std::snprintf(value, sizeof value, "%s %d", StringInGame::GetText(kPositionText),
                      (int)(int8_t)m_SeasonRecord.leagueRank);
        f->DrawString(g, value, 560, y0 + 30, 4);
        f->DrawString(g, kWinRateText, 160, y0 + 60, 4);
        WinRateText(value, sizeof value, m_SeasonRecord.winRate, lang);
        f->DrawString(g, value, 560, y0 + 60, 4);
        f->DrawString(g, kFirstCupText, 160, y0 + 90, 4);
        const int first = FirstCupStageText((int8_t)m_SeasonRecord.leagueCupRound);
        if (first >= 0)
            f->DrawString(g, first, 560, y0 + 90, 4);
        f->DrawString(g, kSecondCupText, 160, y0 + 120, 4);
        // The int8_t cast turns the constructor's 0xFF into -1, which selects the not-entered
        // text.
        f->DrawString(g, SecondCupStageText((int8_t)m_SeasonRecord.championRound), 560, y0 + 120, 4);
        f->DrawString(g, kAwardsText, 145, y0 + 150, 4);
        if (m_vAwards.empty()) {
            f->DrawString(g, kNoAwardsText, 160, y0 + 170, 4);
        } else {
            // Rows 0 to 5 hold the record and the awards heading at y0 + 150, so the first
            // competition name lands at y0 + 180.
            int row = 6;
            int previous = -2;
            for (const SeasonResultInfo& e : m_vAwards) {
                if (e.competition != previous) {
                    const int name = ResultsText::TournamentName(e.competition);
                    if (name >= 0)
                        f->DrawString(g, name, 160, y0 + kRowStep * row, 4);
                    // The row is used up even when the competition has no name to draw, which
                    // keeps the layout in step with AwardRows.
                    ++row;
                }
                previous = e.competition;
                const int award = ResultsText::TournamentName(e.kind);
                if (award >= 0)
                    f->DrawString(g, award, 175, y0 + kRowStep * row, 4);
                // 0xFFFF marks an award without a player, so no name is looked up for it.
                if (e.playerId == 0xFFFF)
                    f->DrawString(g, kNoPlayerText, 560, y0 + kRowStep * row, 4);
                else
                    f->DrawString(g, const_cast<char*>(CDataBase::GetPlayerName(e.playerId)), 560,
                                  y0 + kRowStep * row, 4);
                ++row;
            }
        }
    }
    // The clip has to go before the years are drawn, because y 91 lies above the clipped area.
    g->ResetClip();
    if (f) {
        char years[32];
        ResultsText::SeasonYears(years, sizeof years, m_nSeason, lang);
        f->SetFontColor(0);
        f->DrawString(g, years, 432, 91, 3);
    }
    // Without awards the height is 200, so an offset of 201 restarts at -130. The first line then
    // sits at 206 + 130 = 336, low in the clip, and climbs again.
    ++m_nScrollY;
    if (ContentHeight() < m_nScrollY)
        m_nScrollY = kRestartAt;
}
