/*
 * Shows the hero record as a column of personal data, a scrolling list of abilities and held
 * skills, an octagon chart and a 3D model. The factory's m_nFlow steers it: creation offers both
 * buttons and has the abilities generated, while the career flow allows only going back and adds
 * club and national team lines. OnEnter prepares the chart, the model and the list of held skills,
 * and the drawing methods then read these together with the record. Arrow calls and vertical drags
 * both move m_nScroll, which DrawItems uses for the list and the scroll bar.
 */
#include "src/game/menus/hero/BALShowPlayerMenu.h"

#include <cstdio>
#include <cstdlib>

#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/murv/src/SoundManager.h"
#include "src/game/Game.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

// Entry i labels m_abilities[i], so the order must follow the record.
const int CBALShowPlayerMenu::kAbilityTitle[kAbilities] = {1429, 1430, 1431, 1432, 1433, 1434, 1435, 1436,
                                                           1437, 1438, 1439, 1440, 1441, 1442, 1443, 1444,
                                                           1445, 1446, 1447, 1448, 1449, 1450};
// Indexed like m_ownedSP. The ids skip 222, so they can't be computed from a first id.
const int CBALShowPlayerMenu::kSpName[kSkills] = {219, 220, 221, 223, 224, 225, 226};
// Picks which abilities the chart shows and in what order; its first value is ability 2, the one
// titled 1431.
const int CBALShowPlayerMenu::kChartAbility[COctagon::kValueCount] = {2, 0, 7, 10, 12, 1, 13, 9};

namespace {

const unsigned kPanelColour = 0xFF533D85;
const unsigned kRuleColour = 0x50533D85;
const unsigned kChartColour = 0x80FF0000;
const int kScreenId = 92;
const int kListValueX = 310;

void Frame(ASprite* s, CGraphics* g, int frame, int x, int y)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, 0, 0, 0);
}

}  // namespace

// The scroll is set to 0 only here; later entries keep it and merely clamp it.
CBALShowPlayerMenu::CBALShowPlayerMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_pCareer(nullptr), m_nScroll(0), m_nNameScroll(0), m_nClock(0), m_nFlowOnEntry(0),
      m_bPrevDown(false), m_nPrevY(0), m_preview(CHeroPreview::kPresentation)
{
}

CBALShowPlayerMenu::~CBALShowPlayerMenu() = default;

// The tests run from the top down, so each needs only its lower bound: 95 takes the first colour,
// 94 fails that test and takes the second, and 69 falls through to white.
unsigned CBALShowPlayerMenu::GradeColour(int value)
{
    if (value > 94)
        return 0xFFB10000u;
    if (value >= 90)
        return 0xFFEB3434u;
    if (value >= 80)
        return 0xFFE76B11u;
    if (value >= 70)
        return 0xFF00A000u;
    return 0xFFFFFFFFu;
}

// Copies the chosen abilities into the chart, or zeros without a career. The chart is filled once
// per entry, so the abilities must be final before this runs.
void CBALShowPlayerMenu::InitPlayerHexagon()
{
    int values[COctagon::kValueCount] = {};
    if (m_pCareer)
        for (int i = 0; i < COctagon::kValueCount; ++i)
            values[i] = m_pCareer->GetHero().m_abilities[kChartAbility[i]];
    m_chart.Init(values, 1.5f);
}

void CBALShowPlayerMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_preview.LoadRes(m_pDevice);
    // No row is selected on this screen; the list is moved by its scroll alone.
    m_nCursor = -1;
    CTournament* t = CTournament::GetTournament();
    m_pCareer = t ? t->GetBecomeLegend() : nullptr;
    m_nFlowOnEntry = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    if (m_nFlowOnEntry == kFlowCreation) {
        m_bShowNext = m_bShowBack = true;
        m_nNextLabel = kNextLabel;
        // Has to come before InitPlayerHexagon, or the chart would show the abilities from before
        // the call. It runs on every entry in the creation flow, also after a trip back to the
        // looks.
        if (m_pCareer)
            m_pCareer->BaLPlayerGenRandAbility();
    } else if (m_nFlowOnEntry == kFlowCareer) {
        // Any flow other than these two leaves the button flags as they were.
        m_bShowNext = false;
        m_bShowBack = true;
    }
    InitPlayerHexagon();
    m_nClock = 0;
    CHeroPreview::Looks looks;
    if (m_pCareer) {
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        looks.nation = hero.m_nNation;
        // The field numbers don't follow the order of the looks, so take care when matching them.
        // m_nLook4 is already a hair code and not a picker index, so it needs no conversion.
        looks.skin = hero.m_nLook5;
        looks.hairColour = hero.m_nLook3;
        looks.hairCode = hero.m_nLook4;
        looks.boots = hero.m_nLook6;
    }
    m_preview.LoadRest(m_pDevice, looks.nation);
    m_preview.BuildPlayerTexture(looks);
    // Rebuilt from empty, since the menu can be entered again and the skills would otherwise be
    // listed twice. It stores the indexes of the owned skills without gaps: owning 1 and 4 gives
    // {1, 4}.
    m_heldSkills.clear();
    if (m_pCareer)
        for (int k = 0; k < kSkills; ++k)
            if (m_pCareer->GetHero().m_ownedSP[k])
                m_heldSkills.push_back((unsigned char)k);
    // The scroll is kept from the last visit; a hero with fewer skills has
    // a shorter list.
    if (m_nScroll > ScrollLimit())
        m_nScroll = ScrollLimit();
    if (m_nScroll < 0)
        m_nScroll = 0;
    m_nNameScroll = 0;
    // A finger still down from the screen before must not scroll against an old m_nPrevY; the
    // first frame only records its position.
    m_bPrevDown = false;
}

void CBALShowPlayerMenu::OnExit() { m_preview.FreeRes(); }

// Moves the contents up, which raises the scroll and reveals later rows. At the end of the list it
// returns before the sound, so a blocked step is silent.
void CBALShowPlayerMenu::OnItemMoveUp()
{
    if (m_nScroll >= ScrollLimit())
        return;
    ++m_nScroll;
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX(kSoundMove, 0, 0);
}

// The counterpart: the contents move down and earlier rows return, until the scroll reaches 0.
void CBALShowPlayerMenu::OnItemMoveDown()
{
    if (m_nScroll <= 0)
        return;
    --m_nScroll;
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX(kSoundMove, 0, 0);
}

// Makes the list follow the finger: a downward drag brings back earlier rows, an upward one shows
// later rows.
void CBALShowPlayerMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    // Outside the list area the finger counts as lifted, so sliding back in starts a new drag
    // instead of jumping.
    const bool down = pad->IsPressed() && p.x >= 5 && p.x <= 486 && p.y >= 60 && p.y <= 454;
    if (down && m_bPrevDown && std::abs(p.y - m_nPrevY) >= kScrollStep) {
        if (p.y - m_nPrevY > 0)
            OnItemMoveDown();
        else
            OnItemMoveUp();
    }
    // Both are stored every frame, so the distance is that of one frame. A fast drag moves one row
    // per frame however far it goes, and steps shorter than kScrollStep don't add up.
    m_bPrevDown = down;
    m_nPrevY = p.y;
}

// Works only in the creation flow; elsewhere the call does nothing. The new flow is set before the
// menu changes.
void CBALShowPlayerMenu::GoNext()
{
    if (!m_pMenuFactory || m_pMenuFactory->m_nFlow != kFlowCreation)
        return;
    m_pMenuFactory->m_nFlow = kFlowLeague;
    m_pMenuFactory->ChangeMenu(kLeagueChoice);
}

// Returns to the looks during creation and to the hub in the career, with the flow unchanged. In
// any other flow it stays here.
void CBALShowPlayerMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_pMenuFactory->m_nFlow == kFlowCreation)
        m_pMenuFactory->ChangeMenu(kLooks);
    else if (m_pMenuFactory->m_nFlow == kFlowCareer)
        m_pMenuFactory->ChangeMenu(kHub);
}

void CBALShowPlayerMenu::DrawTitle(CGraphics* g)
{
    CMenu::DrawTitle(g, kTitle);
    // Counts drawn frames, not milliseconds as on the looks screen; Draw3D turns the count into
    // the clip time.
    ++m_nClock;
}

// Draws a name narrower than width in place and scrolls a longer one by a pixel per draw. With
// width 80 and a name of 120, it starts at x + 80 and its end reaches x at offset 200; the next
// draw starts over from 0.
void CBALShowPlayerMenu::DrawHeroName(CGraphics* g, char* name, int x, int y, int width, int height)
{
    CFont* f = Font(2);
    if (!f || !name)
        return;
    // The clip is 30 pixels wider than the scrolling width, so the start of an entering name shows
    // at once. It must be reset at the end, or everything drawn later would be cut to this box.
    g->SetClip(x, y - 5, width + 30, height + 10);
    f->SetFontColor(0);
    // GetMeasuredWidth returns the result of this call, so the order matters.
    f->UpdateStringSize(name, false);
    const int w = f->GetMeasuredWidth();
    if (w < width) {
        f->DrawString(g, name, x, y, 20);
    } else {
        f->DrawString(g, name, x + width - m_nNameScroll, y, 20);
        if (++m_nNameScroll > width + w)
            m_nNameScroll = 0;
    }
    g->ResetClip();
}

// Adds fixed offsets to the points it gets: DrawItems passes x0 + 180 and y0 + 5, which puts the
// label at x0 + 270 and y0 + 25, in line with the skill names it draws itself. The value lands at
// 310 + 145 = 455.
void CBALShowPlayerMenu::DrawListLine(CGraphics* g, int x, int y, int valueX, char* label, unsigned char value,
                                      bool graded)
{
    CFont* f = Font(2);
    if (!f)
        return;
    f->SetFontColor(5);
    if (label)
        f->DrawString(g, label, x + 90, y + 20, 20);
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    // The grade changes the shared drawing colour, so the old one is kept and put back after the
    // value.
    const unsigned saved = g->m_color;
    if (graded) {
        f->SetFontColor(4);
        g->m_color = GradeColour(value);
    } else {
        f->SetFontColor(0);
    }
    f->DrawString(g, text, valueX + 145, y + 20, 20);
    g->m_color = saved;
}

void CBALShowPlayerMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory || !m_pGame)
        return;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Point 0 anchors the data column and the list, point 1 the right panel.
    m_pMenuFactory->GetReferencePoint(kScreenId, 0, x0, y0);
    m_pMenuFactory->GetReferencePoint(kScreenId, 1, x1, y1);
    const int W = m_pGame->GetViewportWidth();
    const int flow = m_pMenuFactory->m_nFlow;
    ASprite* itf = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE);

    g->m_color = kPanelColour;
    // The size is worked out from the corner, so the panel ends at x 504 and y 430 wherever the
    // reference point lies.
    g->FillRect(x0, y0 + 20, 504 - x0, 410 - y0);
    g->m_color = kRuleColour;
    g->DrawLine(x0 + 70, y0 + 43, 505, y0 + 43);
    for (int y = y0 + 66; y <= y0 + 365; y += 23)
        g->DrawLine(x0 + 70, y, 505, y);
    g->m_color = 0xFFFFFFFFu;

    CFont* f = Font(2);
    if (f && m_pCareer) {
        CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        int y = y0 + 25;
        // Each of these two helpers draws one line and moves y down by 23, the spacing of the
        // rules. Lines drawn without them have to advance y themselves.
        auto label = [&](int text) {
            f->SetFontColor(5);
            f->DrawString(g, text, x0 + 70, y, 20);
            y += 23;
        };
        auto value = [&](char* text, int colour) {
            f->SetFontColor(colour);
            f->DrawString(g, text, x0 + 91, y, 20);
            y += 23;
        };
        char text[64];
        label(1567);
        char name[CBecomeLegendPlayer::kNameSize + 1];
        std::snprintf(name, sizeof name, "%s", hero.m_name);
        DrawHeroName(g, name, x0 + 91, y, 80, 18);
        y += 23;
        label(1568);
        value(const_cast<char*>(CDataBase::GetTeamName(hero.m_nNation)), 0);
        if (flow == kFlowCreation || flow == kFlowCareer) {
            label(1569);
            std::snprintf(text, sizeof text, "%d", hero.m_nAge);
            value(text, 0);
            label(1570);
            const int pos = CTeamManager::GetPosTextIndex(hero.m_nPositions, 1);
            f->SetFontColor(flow == kFlowCreation ? 0 : 5);
            // A mask without a text draws nothing, but y still advances below, so the height and
            // weight keep their lines.
            if (pos > 0)
                f->DrawString(g, pos, x0 + 91, y, 20);
            y += 23;
            label(1571);
            std::snprintf(text, sizeof text, "%d cm", hero.m_nHeight);
            value(text, 0);
            label(1572);
            std::snprintf(text, sizeof text, "%d kg", hero.m_nWeight);
            value(text, 0);
        }
        // The career adds four lines to the twelve above; the sixteenth starts at y0 + 25 + 15 *
        // 23 = y0 + 370.
        if (flow == kFlowCareer) {
            label(1596);
            value(const_cast<char*>(CDataBase::GetTeamName((unsigned short)hero.m_nClubTeam)), 0);
            label(1597);
            f->SetFontColor(0);
            f->DrawString(g, hero.m_bNationalPlayer ? 206 : 207, x0 + 91, y, 20);
        }
    }

    // Scroll bar.
    g->m_color = kPanelColour;
    g->DrawLine(x0 + 37, y0 + 25, x0 + 37, 400);
    g->m_color = 0xFFFFFFFFu;
    Frame(itf, g, 40, x0 + 15, y0 + 25);
    Frame(itf, g, 41, x0 + 15, 382);
    // The knob travels from y0 + 58 at scroll 0 to 311 at the limit. Multiplying before dividing
    // keeps the rounding below one pixel.
    Frame(itf, g, 42, x0 + 24, y0 + 58 + (253 - y0) * m_nScroll / ScrollLimit());

    // The list: abilities, then the held skills.
    if (f && m_pCareer) {
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        // One index runs through both parts of the list. With 22 abilities, row index 24 shows
        // held skill 2, and rows past the last skill stay empty.
        for (int r = 0; r < kListRows; ++r) {
            const int i = m_nScroll + r;
            if (i < kAbilities) {
                DrawListLine(g, x0 + 180, y0 + 5 + 23 * r, kListValueX, StringInGame::GetText(kAbilityTitle[i]),
                             hero.m_abilities[i], true);
            } else if (i - kAbilities < (int)m_heldSkills.size()) {
                f->SetFontColor(0);
                f->DrawString(g, kSpName[m_heldSkills[(size_t)(i - kAbilities)]], x0 + 270, y0 + 25 + 23 * r, 20);
            }
        }
    }

    // Right panel and the chart.
    g->m_color = kPanelColour;
    // Starts at x1 + 190 and ends 5 pixels before the viewport's right edge, so it widens with the
    // screen.
    g->FillRect(x1 + 190, y1 + 20, W - x1 - 195, 410 - y0);
    g->m_color = 0xFFFFFFFFu;
    Frame(itf, g, 8, x1 + 325, y1 + 40);
    CFont* f1 = Font(1);
    if (f1)
        f1->SetFontColor(0);
    // Painted after frame 8 so that the half-transparent shape lies over it.
    m_chart.Paint(g, f1, 638, 114, (int)kChartColour);
}

// Uses one scale for both directions, taken from the height alone, so weight doesn't affect the
// figure here. The rotation is fixed at 0.
void CBALShowPlayerMenu::Draw3D()
{
    if (!m_pCareer)
        return;
    const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
    const int32_t scale = CHeroPreview::PresentationHeightScale(hero.m_nHeight);
    m_preview.DrawPlayer(m_pGame, CHeroPreview::ClipTime(CHeroPreview::kPresentation, m_nClock), scale, scale, 0,
                         hero.m_nLook4);
}
