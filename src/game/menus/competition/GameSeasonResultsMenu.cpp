/*
 * Presents a season's results one at a time on a fixed panel, each with its years, name and trophy
 * picture. OnEnter copies the list from the current ruler, and GoNext walks through it before
 * leaving for the next screen. m_nIndex and m_nTrophy describe the same entry and must change
 * together, followed by UpdateNextLabel. The cup sprite is requested on entry and given back in
 * OnExit.
 */
#include "src/game/menus/competition/GameSeasonResultsMenu.h"

#include <memory>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/ResultsText.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/MatchRuler.h"
#include "src/game/modes/Tournament.h"

// Horizontal shift of each trophy picture, indexed by trophy number: trophy 14 is drawn 20 to the
// right of kCupX, trophy 15 is drawn 15 to the right.
const int CGameSeasonResultsMenu::kCupOffset[kCupOffsetCount] = {0, 0, 0, 10, 10, 0, 0, 0, 0, 5,  5, 0, 0, 0, 20,
                                                                 15, 5, 5, 5,  5,  0, 0, 0, 0, 0, 0, 0, 10, 0, 0};

CGameSeasonResultsMenu::CGameSeasonResultsMenu(CMenuFactory* factory) : CMenu(factory), m_nIndex(0), m_nTrophy(-1)
{
    m_bShowBack = false;
    m_bShowNext = true;
}

// Creates the sprite only while its slot is empty, so repeated calls do not load it again.
// release() hands the raw pointer over to the menu factory's slot.
void CGameSeasonResultsMenu::LoadCups()
{
    if (m_pMenuFactory && !m_pMenuFactory->GetMenuSprite(MENU_SPRITE_CUPS))
        m_pMenuFactory->SetMenuSprite(std::make_unique<ASprite>("Interface_Cups", 1.0f, 1, false).release(),
                                      MENU_SPRITE_CUPS);
}

void CGameSeasonResultsMenu::UpdateNextLabel()
{
    // With 3 results, indices 0 and 1 get the label for more and index 2 the last one. An empty
    // list also gets the last label.
    m_nNextLabel = (m_nIndex + 1 < (int)m_vResults.size()) ? kNextLabelMore : kNextLabelLast;
}

void CGameSeasonResultsMenu::OnEnter()
{
    CMenu::OnEnter();
    LoadCups();
    m_nIndex = 0;
    m_bShowNext = true;
    m_bShowBack = false;
    IMatchRuler* ruler = CTournament::GetCurTournament();
    m_vResults = ruler ? ruler->GetResultInfos() : std::vector<SeasonResultInfo>();
    // -1 means there is no trophy to show.
    m_nTrophy = m_vResults.empty() ? -1 : m_vResults[0].kind;
    UpdateNextLabel();
}

void CGameSeasonResultsMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->ReleaseMenuSprite(MENU_SPRITE_CUPS);
}

void CGameSeasonResultsMenu::GoNext()
{
    if (m_nIndex + 1 < (int)m_vResults.size()) {
        ++m_nIndex;
        m_nTrophy = m_vResults[(size_t)m_nIndex].kind;
        // The menu stays open for the next entry, so the action is cleared instead of being left
        // pending.
        m_nPendingAction = kPendingNone;
        UpdateNextLabel();
        return;
    }
    CTournament* t = CTournament::GetTournament();
    const int type = t ? t->GetCurTourType() : -1;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu((type == 18 || type == 19) ? kMenuSummary : kMenuResults, 0);
}

void CGameSeasonResultsMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, m_vResults.empty() ? kEmptyTitleText : kTitleText);
}

void CGameSeasonResultsMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // Fills the slot again should it have been emptied since OnEnter.
    LoadCups();
    g->m_color = (uint32_t)kPanelFill;
    g->FillRect(242, 81, 380, 300);
    g->m_color = (uint32_t)kPanelFrame;
    g->DrawRect(242, 80, 380, 300);
    CFont* f = Font(3);
    if (f) {
        f->SetFontColor(0);
        f->DrawString(g, kHeadingText, 432, 95, 1);
        f->SetFontColor(5);
    }
    // The trophy index comes from the saved ruler: names and pictures are
    // looked up only for the 28 trophies.
    const int nameId = ResultsText::TournamentName(m_nTrophy);
    if (m_vResults.empty()) {
        const int w = m_pGame ? m_pGame->GetViewportWidth() : 854;
        if (f && nameId >= 0)
            f->DrawString(g, nameId, w / 2, 330, 1);
    } else if (m_nIndex >= 0 && m_nIndex < (int)m_vResults.size()) {
        const SeasonResultInfo& entry = m_vResults[(size_t)m_nIndex];
        if (f) {
            char years[32];
            // Despite its name, the field unused supplies the season number from which the years
            // are made.
            ResultsText::SeasonYears(years, sizeof years, entry.unused, ResultsText::Language());
            f->DrawString(g, years, 432, 325, 1);
            if (nameId >= 0)
                f->DrawString(g, nameId, 432, 345, 1);
            // These four kinds also name the competition they belong to, above the picture.
            if (m_nTrophy >= 21 && m_nTrophy <= 24) {
                const int competition = ResultsText::TournamentName(entry.competition);
                if (competition >= 0)
                    f->DrawString(g, competition, 432, 120, 1);
            }
        }
    }
    // A negative frame skips the drawing and with it the kCupOffset lookup, so a trophy of -1
    // never indexes the array.
    const int frame = ResultsText::TrophyFrame(m_nTrophy);
    if (frame >= 0)
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_CUPS, g, frame, kCupX + kCupOffset[m_nTrophy], kCupY);
}
