/*
 * Lets the player spend growth points on the hero's abilities, using copies that reach the hero
 * only in GoNext. OnEnter loads points, levels and progress from the career; OnItemMoveRight and
 * OnItemMoveLeft move single points between the pool and the ability that Ability() finds from
 * scroll and cursor. UpdateTouchpad drives these steps while a finger is held, scrolls the list
 * and swipes the right panel between the hero's data (page 0) and his skills (page 2). Update
 * completes the swipe and DrawItems paints the state. GoBack leaves without storing, and the next
 * OnEnter reloads the copies.
 */
#include "src/game/menus/hero/BALPlayerGrowthMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/game/modes/rulers/MatchRulerBase.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

const int CBALPlayerGrowthMenu::kGrowthAbilityTitle[kAbilities] = {1429, 1430, 1431, 1432, 1433, 1434, 1435, 1436,
                                                                   1437, 1438, 1439, 1440, 1441, 1442, 1443, 1444,
                                                                   1445, 1446, 1447, 1448, 1449, 1450};
const int CBALPlayerGrowthMenu::kGrowthSpName[kSkills] = {219, 220, 221, 223, 224, 225, 226};
// For each corner of the chart, the ability it shows: corner 0 takes ability 2, corner 1 ability
// 0.
const int CBALPlayerGrowthMenu::kChartAbility[COctagon::kValueCount] = {2, 0, 7, 10, 12, 1, 13, 9};

namespace {

const unsigned kPanelColour = 0xFF533D85;
const unsigned kChartColour = 0x80FF0000;
const int kFootText[3] = {1537, 1536, 2126};
const int kBuildText[5] = {1320, 1530, 1531, 1532, 1533};
const int kContextWord = 10;
const int kPointsText = 1578;

// A missing sprite or a frame number outside it draws nothing, so the callers need no checks of
// their own.
void Frame(ASprite* s, CGraphics* g, int frame, int x, int y)
{
    if (s && g && frame >= 0 && frame < s->GetFrameCount())
        s->PaintFrame(g, frame, x, y, 0, 0, 0);
}

bool Contains(const stMenuTouchRect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

CBALPlayerGrowthMenu::CBALPlayerGrowthMenu(CMenuFactory* factory)
    : CMainMenu(factory), m_pCareer(nullptr), m_nPoints(0), m_nLevel{}, m_nProgress{}, m_nSpent{}, m_nScroll(0),
      m_nPage(0), m_bSettled(true), m_nCountdown(kSlideFrames), m_bRight(true), m_bListDrag(false),
      m_bPanelSwipe(false), m_nLastX(0), m_nLastY(0), m_nNameScroll(0), m_nPosScroll(0), m_nBarWidth(-1),
      m_bHoldStepped(false), m_bSkipReleaseStep(false)
{
}

CBALPlayerGrowthMenu::~CBALPlayerGrowthMenu() = default;

void CBALPlayerGrowthMenu::PlaySound(int id)
{
    if (m_pGame && m_pGame->GetSoundManager())
        m_pGame->GetSoundManager()->PlaySFX((unsigned)id, 0, 0);
}

// Reads the hero's stored abilities, not m_nLevel, and runs on entry, so points spent since then
// do not change the chart until they are accepted and the menu is entered again.
void CBALPlayerGrowthMenu::InitPlayerHexagon()
{
    int values[COctagon::kValueCount] = {};
    if (m_pCareer)
        for (int i = 0; i < COctagon::kValueCount; ++i)
            values[i] = m_pCareer->GetHero().m_abilities[kChartAbility[i]];
    const float scale = (m_pGame && m_pGame->GetLanguageIndex() == 5) ? 2.7f : 2.5f;
    m_chart.Init(values, scale);
}

void CBALPlayerGrowthMenu::OnEnter()
{
    CMainMenu::OnEnter();
    m_nScrollTop = 0;
    m_bShowNext = m_bShowBack = true;
    m_nNextLabel = 0;
    m_nItemCount = 8;
    // No row is chosen until a minus or plus is touched; Ability() gives -1 meanwhile and a step
    // does nothing.
    m_nCursor = -1;
    if (m_pMenuFactory)
        m_pMenuFactory->m_nSubState = kContextWord;
    m_nPage = 0;
    m_nScroll = 0;
    CTournament* t = CTournament::GetTournament();
    m_pCareer = t ? t->GetBecomeLegend() : nullptr;
    InitPlayerHexagon();
    m_heldSkills.clear();
    m_nPoints = 0;
    for (int i = 0; i < kAbilities; ++i) {
        m_nLevel[i] = m_nProgress[i] = m_nSpent[i] = 0;
    }
    if (m_pCareer) {
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        for (int k = 0; k < kSkills; ++k)
            if (hero.m_ownedSP[k])
                m_heldSkills.push_back((unsigned char)k);
        m_nPoints = hero.m_nGrowthPoints;
        for (int i = 0; i < kAbilities; ++i) {
            // Values from a save file are held to their ranges.
            m_nLevel[i] = hero.m_abilities[i] > (int)kMaxLevel ? (int)kMaxLevel : (int)hero.m_abilities[i];
            const int p = hero.m_growthSpent[i];
            m_nProgress[i] = p < 0 ? 0 : p > (int)kMaxProgress ? (int)kMaxProgress : p;
        }
    }
    m_nNameScroll = m_nPosScroll = 0;
    m_bListDrag = m_bPanelSwipe = false;
    m_bHoldStepped = m_bSkipReleaseStep = false;
}

// Turns the row under the cursor into an ability: with the list scrolled by 5, row 1 is ability 6.
// Callers must test for -1 before they index the arrays.
int CBALPlayerGrowthMenu::Ability() const
{
    if (m_nCursor < 0 || m_nCursor >= kVisibleRows)
        return -1;
    const int a = m_nScroll + m_nCursor;
    return a < kAbilities ? a : -1;
}

void CBALPlayerGrowthMenu::OnItemMoveRight()
{
    if (m_bSkipReleaseStep)
        return;
    const int a = Ability();
    if (a < 0 || m_nLevel[a] > kMaxLevel - 1)
        return;
    if (m_nPoints > 0) {
        --m_nPoints;
        ++m_nSpent[a];
        // Progress runs from 0 to kMaxProgress, so a level costs kMaxProgress + 1 points: the
        // point that would pass the limit sets progress to 0 and raises the level. At kMaxLevel
        // the method has already returned and no point is taken.
        if (++m_nProgress[a] > kMaxProgress) {
            m_nProgress[a] = 0;
            ++m_nLevel[a];
            PlaySound(kSoundLevelUp);
        } else {
            PlaySound(kSoundPoint);
        }
    }
    m_nNameScroll = m_nPosScroll = 0;
}

void CBALPlayerGrowthMenu::OnItemMoveLeft()
{
    if (m_bSkipReleaseStep)
        return;
    const int a = Ability();
    if (a < 0 || m_nLevel[a] == 0)
        return;
    // Only points given during this visit can be taken back, because m_nSpent starts at 0 in
    // OnEnter. The step reverses OnItemMoveRight: from level 8 with progress 0 it goes to level 7
    // with progress kMaxProgress.
    if (m_nSpent[a] > 0) {
        --m_nSpent[a];
        ++m_nPoints;
        if (--m_nProgress[a] < 0) {
            m_nProgress[a] = kMaxProgress;
            --m_nLevel[a];
        }
        PlaySound(kSoundPoint);
    }
    m_nNameScroll = m_nPosScroll = 0;
}

void CBALPlayerGrowthMenu::OnItemSlideUp()
{
    // DrawItems reads the titles, levels and progress at m_nScroll plus the row without a check,
    // so this limit must keep the last visible row below kAbilities.
    if (m_nScroll >= kMaxScroll)
        return;
    ++m_nScroll;
    PlaySound(kSoundMove);
}

void CBALPlayerGrowthMenu::OnItemSlideDown()
{
    if (m_nScroll <= 0)
        return;
    --m_nScroll;
    PlaySound(kSoundMove);
}

void CBALPlayerGrowthMenu::Update()
{
    CMenu::Update();
    // The page changes only when the countdown runs out, so during the slide m_nPage still names
    // the old page. 2 - m_nPage swaps 0 and 2; the direction of the swipe plays no part in it.
    if (!m_bSettled && --m_nCountdown <= 0) {
        m_nCountdown = 0;
        m_bSettled = true;
        m_nPage = 2 - m_nPage;
    }
}

void CBALPlayerGrowthMenu::UpdateTouchpad()
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    // A tap whose press already stepped a value does not step again when
    // the finger lifts; a finger held on the button keeps stepping.
    m_bSkipReleaseStep = pad && !pad->IsPressed() && pad->WasPressed() && m_bHoldStepped;
    CMenu::UpdateTouchpad();
    m_bSkipReleaseStep = false;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (!pad->IsPressed()) {
        m_bListDrag = m_bPanelSwipe = false;
        m_bHoldStepped = false;
        return;
    }
    // Holding a minus or plus record steps once a frame.
    stMenuTouchList* list = m_pGame->GetTouchList(m_nTouchVariant);
    const int count = list ? list->count : 0;
    for (int i = (count > stMenuTouchList::kMaxRects ? stMenuTouchList::kMaxRects : count) - 1; i >= 0; --i) {
        const stMenuTouchRect& r = list->rects[i];
        if (!Contains(r, p.x, p.y) || (r.type != TOUCH_LEFT && r.type != TOUCH_RIGHT))
            continue;
        m_nCursor = r.value;
        if (r.type == TOUCH_LEFT)
            OnItemMoveLeft();
        else
            OnItemMoveRight();
        // Set even when the step had no effect, for example with no points left, so the release is
        // ignored in that case too.
        m_bHoldStepped = true;
    }
    // The press is sorted by where it lies: x 51 to 454 with y 101 to 414 drags the list, x 501 to
    // 823 with y 61 to 394 swipes the panel. Elsewhere neither flag is set and the test repeats on
    // the next update, so a finger that slides into an area starts its drag there.
    if (!m_bListDrag && !m_bPanelSwipe) {
        m_nLastX = p.x;
        m_nLastY = p.y;
        if (p.x > 50) {
            if (p.y > 100 && p.x <= 454) {
                if (p.y <= 414)
                    m_bListDrag = true;
            } else if (p.x > 500 && p.y > 60 && p.x < 824 && p.y <= 394) {
                m_bPanelSwipe = true;
            }
        }
        return;
    }
    if (p.x == m_nLastX && p.y == m_nLastY)
        return;
    // The last position moves only when a step is taken, so slow movement adds up until it passes
    // kListDragStep. A finger going down brings earlier rows into view, one row per step.
    if (m_bListDrag && std::abs(p.y - m_nLastY) > kListDragStep) {
        const int dy = p.y - m_nLastY;
        m_nLastX = p.x;
        m_nLastY = p.y;
        if (dy > 0)
            OnItemSlideDown();
        else
            OnItemSlideUp();
    } else if (m_bPanelSwipe && std::abs(p.x - m_nLastX) > kSwipeStep) {
        m_bRight = p.x - m_nLastX > 0;
        m_nLastX = p.x;
        m_nLastY = p.y;
        // A swipe during a running slide can change its direction but does not restart the
        // countdown, so the page still flips once.
        if (m_bSettled) {
            m_nCountdown = kSlideFrames;
            m_bSettled = false;
        }
        PlaySound(kSoundMove);
    }
}

void CBALPlayerGrowthMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    // Gathers two independent results: 16 for a call-up, 1 for a new skill, 17 for both. The
    // switch at the end picks the popup's flow from it, and 0 goes straight to the hub.
    int r = 0;
    if (m_pCareer) {
        CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        m_pCareer->m_bGrowFast = 0;
        // From here the working copies become the hero's. Both tests below run after this, with
        // the new levels already stored. m_nSpent goes to 0 because the points are now final and
        // can no longer be taken back.
        hero.m_nGrowthPoints = m_nPoints;
        for (int i = 0; i < kAbilities; ++i) {
            hero.m_abilities[i] = (uint8_t)m_nLevel[i];
            hero.m_growthSpent[i] = m_nProgress[i];
            m_nSpent[i] = 0;
        }
        hero.AssignAbilityFromArray();
        if (m_pCareer->JoinNationalTeamTest()) {
            CTournament* store = CTournament::GetTournament();
            const int slot = store ? store->InsertBaLHeroToTeam(hero.m_nNation, false, true) : -1;
            // A national squad without room takes no one: no call-up then.
            if (slot >= 0 && slot < 30) {
                hero.m_nNationalSlot = (uint8_t)slot;
                // The hero is added to the rulers of both national match types; the cast gives
                // null, and the type is skipped, when there is no ruler or it is not a
                // CMatchRuler.
                for (CCalendar::MATCH_TYPE type : {CCalendar::MATCH_FRIENDLY, CCalendar::MATCH_NATIONAL_CUP})
                    if (CMatchRuler* ruler = dynamic_cast<CMatchRuler*>(m_pCareer->GetTypeRuler(type)))
                        ruler->AddPlayer(kHeroId);
                hero.JoinNationalTeam();
                r = 16;
            }
        }
        if (m_pCareer->GetNewSPTest()) {
            hero.AssignSPFromArray();
            r |= 1;
        }
    }
    switch (r) {
    case 16:
        m_pMenuFactory->m_nFlow = kFlowCallUp;
        m_pMenuFactory->ChangeMenu(kPopup);
        break;
    case 1:
        m_pMenuFactory->m_nFlow = kFlowNewSkill;
        m_pMenuFactory->ChangeMenu(kPopup);
        break;
    case 17:
        m_pMenuFactory->m_nFlow = kFlowBoth;
        m_pMenuFactory->ChangeMenu(kPopup);
        break;
    default:
        m_pMenuFactory->ChangeMenu(kHub);
        break;
    }
}

void CBALPlayerGrowthMenu::GoBack()
{
    if (m_pCareer)
        m_pCareer->m_bGrowFast = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kHub);
}

void CBALPlayerGrowthMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = kPanelColour;
    g->FillRect(40, 60, 426, 375);
    g->FillRect(43, 63, 420, 40);
    g->FillRect(495, 60, 330, 375);
    g->m_color = 0xFFFFFFFFu;
}

void CBALPlayerGrowthMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

// Text that fits is drawn at the right edge; longer text scrolls left one pixel per call. The
// offset belongs to the caller, so the name and the positions scroll independently.
void CBALPlayerGrowthMenu::DrawMarquee(CGraphics* g, char* text, int right, int y, int width, int& offset)
{
    CFont* f = Font(2);
    if (!f || !text)
        return;
    // Measured with the language's own font: a glyph text of a wide language
    // has its own widths.
    f->UpdateStringSize(text, true);
    const int w = f->GetMeasuredWidth();
    if (w <= width) {
        f->DrawString(g, text, right, y, 24);
        return;
    }
    // The text enters 30 pixels in, as on the hero's card, so its first
    // letters show from the first frame on; it starts again once gone.
    const int lead = 30;
    g->SetClip(right - width, y - 5, width, 30);
    f->DrawString(g, text, right - lead - offset, y, 20);
    g->ResetClip();
    // The text is gone once its right end reaches right - width. For a width of 150 and a text of
    // 200 the offset runs from 0 to 320 and then restarts; the lead is subtracted because the text
    // has already covered those 30 pixels at the start.
    if (++offset > width + w - lead)
        offset = 0;
}

void CBALPlayerGrowthMenu::DrawPlayerInfo(CGraphics* g)
{
    CFont* f = Font(2);
    ASprite* bg = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02) : nullptr;
    g->m_color = kPanelColour;
    for (int i = 0; i < 8; ++i)
        g->DrawLine(515, 95 + 23 * i, 807, 95 + 23 * i);
    g->m_color = 0xFFFFFFFFu;
    if (f && m_pCareer) {
        const CBecomeLegendPlayer& hero = m_pCareer->GetHero();
        const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
        const int labels[8] = {1567, 2390, 108, 1534, 109, 110, 1535, 1574};
        // A wide language's table texts are glyph codes: they are joined with
        // their colons and units in the format buffer, since a byte copy keeps
        // only the first code.
        CGlobal* global = lang > 4 ? GetGlobal() : nullptr;
        // The buffer is shared by all texts built here, so each one must be drawn before the next
        // is formatted; this pointer shows whatever was written last.
        char* formatted = global ? reinterpret_cast<char*>(global->m_formatBuffer) : nullptr;
        for (int i = 0; i < 8; ++i) {
            if (global) {
                global->FormatMultiLanguageStr(i == 7 ? "%s" : "%s:", labels[i]);
                f->SetFontColor(5);
                CompDraw::FormatBuffer(m_pGame, f, g, 512, 75 + 23 * i, 20);
                continue;
            }
            char label[96];
            std::snprintf(label, sizeof label, "%s%s", StringInGame::GetText(labels[i]),
                          i == 7 ? "" : lang == 1 ? " :" : ":");
            f->SetFontColor(5);
            f->DrawString(g, label, 512, 75 + 23 * i, 20);
        }
        f->SetFontColor(0);
        char text[160];
        std::snprintf(text, sizeof text, "%s", hero.m_name);
        DrawMarquee(g, text, 807, 75, 150, m_nNameScroll);
        f->DrawString(g, const_cast<char*>(CDataBase::GetTeamName(hero.m_nNation)), 807, 98, 24);
        std::snprintf(text, sizeof text, "%d", hero.m_nAge);
        f->DrawString(g, text, 807, 121, 24);
        text[0] = '\0';
        bool anyPosition = false;
        // Each set bit of m_nPositions adds one name, separated by spaces. Bits whose text id lies
        // outside 3 to 21 are left out, so the line may stay empty.
        for (int bit = 0; bit < 16; ++bit) {
            if (!(hero.m_nPositions & (1 << bit)))
                continue;
            const int id = CTeamManager::GetPosTextIndex(1 << bit, 1);
            if (id < 3 || id > 21)
                continue;
            if (global) {
                if (anyPosition)
                    global->CatFormatMultiLanguageStr("%c%s", ' ', id);
                else
                    global->FormatMultiLanguageStr("%s", id);
            } else {
                const size_t n = std::strlen(text);
                std::snprintf(text + n, sizeof text - n, "%s%s", n ? " " : "", StringInGame::GetText(id));
            }
            anyPosition = true;
        }
        // Without this the buffer would still hold the last label, and the marquee would show it
        // as a position.
        if (global && !anyPosition)
            global->FormatMultiLanguageStr("");
        DrawMarquee(g, global ? formatted : text, 807, 144, 150, m_nPosScroll);
        const int units[2][2] = {{hero.m_nHeight, 249}, {hero.m_nWeight, 250}};
        for (int i = 0; i < 2; ++i) {
            if (global) {
                global->FormatMultiLanguageStr("%d%s", units[i][0], units[i][1]);
                CompDraw::FormatBuffer(m_pGame, f, g, 807, 167 + 23 * i, 24);
                continue;
            }
            std::snprintf(text, sizeof text, "%d%s", units[i][0], StringInGame::GetText(units[i][1]));
            f->DrawString(g, text, 807, 167 + 23 * i, 24);
        }
        const int foot = hero.m_nLook1;
        f->DrawString(g, kFootText[foot <= 1 ? foot : 2], 807, 213, 24);
        // A build value from a save file outside the table shows the first text.
        const int build = hero.m_nLook2;
        f->DrawString(g, kBuildText[build < 5 ? build : 0], 807, 236, 24);
    }
    Frame(bg, g, 19, 530, 250);
    CFont* f1 = Font(1);
    if (f1)
        f1->SetFontColor(0);
    m_chart.Paint2D(g, f1, 612, 343, (int)kChartColour);
}

void CBALPlayerGrowthMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pMenuFactory)
        return;
    CFont* f2 = Font(2);
    CFont* f3 = Font(3);
    ASprite* bg = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_MENUBG_02);
    ASprite* itf = m_pMenuFactory->GetMenuSprite(MENU_SPRITE_INTERFACE);
    char text[96];
    if (f2) {
        f2->SetFontColor(0);
        const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
        CGlobal* global = GetGlobal();
        if (lang > 4 && global) {
            // Glyph languages build the line in the game's format buffer.
            global->FormatMultiLanguageStr("%s: %d", (int)kPointsText, m_nPoints);
            CompDraw::FormatBuffer(m_pGame, f2, g, 66, 86 - 12, 20);
        } else {
            std::snprintf(text, sizeof text, "%s: %d", StringInGame::GetText(kPointsText), m_nPoints);
            f2->DrawString(g, text, 66, 86 - 12, 20);
        }
    }
    // Frame 55 is the highest one used from this sprite, so it must hold more than 55 frames;
    // otherwise the rows show just their plain shapes.
    const bool art = bg && bg->GetFrameCount() > 55;
    // Measured on the first draw and kept, since OnEnter does not reset it. A frame narrower than
    // 40 pixels is not taken as a bar, and 240 stands in.
    if (m_nBarWidth < 0)
        m_nBarWidth = art && bg->GetFrameWidth(52) >= 40 ? bg->GetFrameWidth(52) : 240;
    for (int r = 0; r < kVisibleRows; ++r) {
        const int a = m_nScroll + r;
        const int y = 120 + 75 * r;
        if (f3) {
            f3->SetFontColor(0);
            std::snprintf(text, sizeof text, "%d", m_nLevel[a]);
            f3->DrawString(g, text, 254, y - 12, 20);
        }
        if (f2) {
            f2->SetFontColor(5);
            f2->DrawString(g, kGrowthAbilityTitle[a], 58, y - 12, 20);
        }
        // The 3 extra pixels keep a sliver visible at progress 0. With a bar of 240, progress 50
        // gives 123 and 99 gives 240; a bar of 100 would reach 102, hence the limit on the plain
        // fill below.
        const int fill = m_nBarWidth * m_nProgress[a] / 100 + 3;
        // Plain bar and buttons under the art, so that the controls show
        // whatever the sprite holds.
        g->m_color = 0xFF2A1F48u;
        g->FillRect(101, y + 20, m_nBarWidth, 22);
        g->m_color = 0xFF4FC3F7u;
        g->FillRect(101, y + 20, fill < m_nBarWidth ? fill : m_nBarWidth, 22);
        g->m_color = 0xFFE0E0E8u;
        g->FillRect(56, y + 14, 36, 34);
        g->FillRect(350, y + 14, 36, 34);
        g->m_color = 0xFF202020u;
        g->FillRect(64, y + 29, 20, 4);
        g->FillRect(358, y + 29, 20, 4);
        g->FillRect(366, y + 21, 4, 20);
        g->m_color = 0xFFFFFFFFu;
        if (art) {
            Frame(bg, g, 51, 73, y + 15);
            g->SetClip(101, y + 20, fill, 40);
            Frame(bg, g, 52, 99, y + 24);
            g->ResetClip();
            Frame(bg, g, 54, 78, y + 16);
            Frame(bg, g, 55, 347, y + 16);
        }
        g->m_color = kPanelColour;
        g->DrawLine(63, y + 50, 394, y + 50);
        g->m_color = 0xFFFFFFFFu;
    }
    g->m_color = 0xFFE0E0E8u;
    g->DrawLine(418, 142, 418, 400);
    g->m_color = 0xFFFFFFFFu;
    Frame(itf, g, 40, 395, 106);
    Frame(itf, g, 41, 395, 393);
    Frame(itf, g, 42, 404, 141 + 10 * m_nScroll);

    // Right panel.
    if (m_nPage == 2) {
        Frame(bg, g, 21, 642, 55);
        Frame(bg, g, 20, 652, 55);
        if (f2) {
            f2->SetFontColor(5);
            f2->DrawString(g, 218, 519, 98, 20);
            f2->SetFontColor(0);
            if (m_heldSkills.empty())
                f2->DrawString(g, 1320, 519, 145, 20);
            for (size_t i = 0; i < m_heldSkills.size(); ++i)
                f2->DrawString(g, kGrowthSpName[m_heldSkills[i]], 520, 150 + 27 * (int)i, 20);
        }
        return;
    }
    Frame(bg, g, 20, 642, 55);
    Frame(bg, g, 21, 652, 55);
    if (m_bSettled) {
        DrawPlayerInfo(g);
        return;
    }
    // The shift grows as the countdown falls: 10 gives 0, 4 gives 300, 1 gives 450. It is applied
    // through m_transX, so DrawPlayerInfo keeps its fixed coordinates and needs no knowledge of
    // the slide.
    const int shift = 500 - 50 * m_nCountdown;
    g->SetClip(495, 60, 330, 375);
    const int16_t savedX = g->m_transX;
    g->m_transX = (int16_t)(savedX + (m_bRight ? shift : -shift));
    DrawPlayerInfo(g);
    // Put back at once, or whatever is drawn afterwards would be moved too.
    g->m_transX = savedX;
    g->ResetClip();
}
