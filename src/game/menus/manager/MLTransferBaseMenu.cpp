/*
 * Turns touches and menu moves into a selection over m_players and draws it as list rows and a
 * paged panel. The concrete screen supplies SelectedIndex(), and Selected() and the panel drawing
 * work from it; the chart is the exception, holding values cached by InitPlayerHexagon(), which
 * must run after each change of selection or list. RunGestures() starts a slide, Update() counts
 * it down and turns the page at its end, and DrawPanel() reads the same counter for its offset.
 * The popup methods share m_nTouchVariant, which stops the gestures and sends row moves to the
 * base menu while a popup is open.
 */
#include "src/game/menus/manager/MLTransferBaseMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Cheat.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/competition/HubTapCode.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/MasterLeague.h"
#include "src/system/StringInGame.h"
#include "src/system/Touchpad.h"

const int CMLTransferBaseMenu::kLeanText[5] = {1320, 1530, 1531, 1532, 1533};

namespace {

const uint32_t kBoxColour = 0xFF533D85u;
const uint32_t kChartColour = 0x80FF0000u;
const int kListBoxX = 40, kListBoxY = 100, kListBoxW = 426, kListBoxH = 320;
const int kHeaderY = 60, kHeaderH = 36;
// Eleven rows of 28 pixels from y 104 end at 412, inside the list box, which ends at 420.
const int kRowX = 43, kRowY = 104, kRowStep = 28;
const int kProfileRowY = 72, kProfileRowStep = 20;
// The 14 rows of the first ability page run from y 76 to 336. The second page has 8 rows, the last
// at 216, which leaves room for the skill box at 240.
const int kAbilityRowY = 76, kAbilityRowStep = 20;
// The chart's centre; its backdrop frame (164 x 194) is drawn around it.
const int kChartX = 662, kChartY = 312, kChartBackW = 164, kChartBackH = 194;
const int kSkillBoxX = 506, kSkillBoxY = 240, kSkillBoxW = 316, kSkillBoxH = 160;
const int kLabelX = 508, kValueX = 816;
const size_t kMaxSounds = 16;

// A record's name field as a terminated string.
void CopyName(char (&out)[DataBaseLayout::kNameLength + 2], const uint8_t* field)
{
    // Reads kNameLength + 1 bytes whatever the name's real length, so the field must have that
    // many. The extra byte in out takes the terminator, so a name that fills its field still ends.
    std::memcpy(out, field, DataBaseLayout::kNameLength + 1);
    out[DataBaseLayout::kNameLength + 1] = 0;
}

int Language(CGame* game) { return game ? game->GetLanguageIndex() : 0; }

}  // namespace

CMLTransferBaseMenu::CMLTransferBaseMenu(CMenuFactory* factory)
    : CMenu(factory), m_nFirstRow(0), m_nHighlight(0), m_nPage(0), m_nTeam(0), m_aChartValues(),
      m_bSlideSettled(true), m_nSlideCount(kSlideFrames), m_bSlideRight(true), m_nSkillsScroll(0),
      m_bListGesture(false), m_bPanelGesture(false), m_nLastX(0), m_nLastY(0), m_nBudget(0), m_nUsedMoney(0),
      m_nLeftMoney(0), m_bConfirmOpen(false), m_bMessageOpen(false), m_nMessageType(0)
{
}

CMLTransferBaseMenu::~CMLTransferBaseMenu() = default;

CMasterLeague* CMLTransferBaseMenu::Career()
{
    // The cast gives null when the current tournament is of another kind, so callers must test the
    // result.
    return dynamic_cast<CMasterLeague*>(CTournament::GetCurTournament());
}

const CPlayerInfo* CMLTransferBaseMenu::PlayerById(int id)
{
    CTournament* store = CTournament::GetTournament();
    // The range is checked on the full int before the cast to short, so an out-of-range id cannot
    // wrap round to some other player's record.
    if (id < 0 || !store || id >= store->GetPlayerCount())
        return nullptr;
    return CDataBase::GetPlayer((short)id);
}

void CMLTransferBaseMenu::ReadMoney()
{
    // These are copies for DrawMoneyHeader(), so a transfer that changes the career's money shows
    // only after another read. Without a career all three are 0.
    CMasterLeague* c = Career();
    m_nBudget = c ? c->GetBudget() : 0;
    m_nUsedMoney = c ? c->GetUsedMoney() : 0;
    m_nLeftMoney = c ? c->GetLeftMoney() : 0;
}

void CMLTransferBaseMenu::Sound(unsigned id)
{
    // Dropping the oldest entry first keeps the record at 16 sounds at most, however long the
    // screen stays open.
    if (m_sounds.size() >= kMaxSounds)
        m_sounds.erase(m_sounds.begin());
    m_sounds.push_back(id);
    CompDraw::Sound(m_pGame, id);
}

void CMLTransferBaseMenu::ResetBrowsing()
{
    m_nFirstRow = 0;
    m_nHighlight = 0;
    m_nPage = 0;
    m_bListGesture = false;
    m_bPanelGesture = false;
    m_nSkillsScroll = 0;
    // Variant 0 lets UpdateTouchpad() run the gestures again and makes row moves act on the list.
    m_nTouchVariant = 0;
}

const CPlayerInfo* CMLTransferBaseMenu::Selected() const
{
    const int i = SelectedIndex();
    // The pointer goes into m_players, so it must not be kept across a change to that vector. An
    // index outside the list gives null.
    return i >= 0 && i < (int)m_players.size() ? &m_players[(size_t)i] : nullptr;
}

// --- Record values -------------------------------------------------------------------

int CMLTransferBaseMenu::AgeOf(const CPlayerInfo& p)
{
    // The packed date holds the year in its top 7 bits and the month in the 4 bits below; the low
    // 5 bits are not used. Year 30 and month 4 are stored as 15488 and give 49 - 30 + 1 = 20,
    // while month 11 of the same year gives 19.
    const unsigned date = DataBaseLayout::GetU16(p.data + CPlayerInfo::kBirthDate);
    const int year = (int)(date >> 9);
    const int month = (int)((date >> 5) & 0xF);
    return (uint8_t)(49 - year + (month <= 10 ? 1 : 0));
}

uint32_t CMLTransferBaseMenu::AbilityColour(int value)
{
    // The thresholds are tested from the top down and the first match wins, so 92 fails the first
    // test and takes the second colour. Reordering them would let a lower band swallow the higher
    // ones.
    if (value >= 95)
        return 0xFFB10000u;
    if (value >= 90)
        return 0xFFEB3434u;
    if (value >= 80)
        return 0xFFE76B11u;
    if (value >= 70)
        return 0xFF00A000u;
    return 0xFFFFFFFFu;
}

int CMLTransferBaseMenu::LeanText(const CPlayerInfo& p)
{
    // The table has five words; a damaged record's higher nibble shows the
    // first.
    const int n = p.data[CPlayerInfo::kLooks] >> 4;
    return n < 5 ? kLeanText[n] : kLeanText[0];
}

int CMLTransferBaseMenu::FootText(const CPlayerInfo& p)
{
    const int foot = p.data[CPlayerInfo::kLooks] & 0xF;
    // Only 0 and 1 name a single foot; every other nibble value falls to the word for both.
    return foot == 0 ? kTextFootLeft : foot == 1 ? kTextFootRight : kTextFootBoth;
}

std::vector<int> CMLTransferBaseMenu::PositionTexts(const CPlayerInfo& p)
{
    std::vector<int> texts;
    const int flags = p.PositionFlags();
    for (int b = 0; b < 16; ++b) {
        if (!(flags & (1 << b)))
            continue;
        // Each flag is looked up alone, so a player with several positions gets one text for each.
        // Results outside 3 to 21 are dropped.
        const int t = CTeamManager::GetPosTextIndex(1 << b, 1);
        if (t >= 3 && t <= 21)
            texts.push_back(t);
    }
    return texts;
}

void CMLTransferBaseMenu::Abilities(const CPlayerInfo& p, int (&abilities)[kAbilityCount], int (&skills)[kSkillCount])
{
    // Both arrays are cleared before the id check, so a player without a usable id shows 00 for
    // each ability and no skills.
    std::memset(abilities, 0, sizeof abilities);
    std::memset(skills, 0, sizeof skills);
    const short id = p.Id();
    CTournament* store = CTournament::GetTournament();
    if (id < 0 || !store || id >= store->GetPlayerCount())
        return;
    _PlayerDataBase rec;
    std::memset(&rec, 0, sizeof rec);
    // The figures come from a record loaded by id, not from the bytes in p, so a change made only
    // to the list's copy of a player does not alter them.
    CDataBase::LoadPlayerDataBase(id, &rec, -2);
    CTeam::CalculatePlayerAllAbility(&rec, &abilities, &skills);
}

void CMLTransferBaseMenu::InitPlayerHexagon()
{
    // Chart value i is read from record byte kBytes[i], so the order here decides which value
    // lands on which place of the chart.
    static const int kBytes[COctagon::kValueCount] = {18, 13, 15, 17, 16, 14, 20, 19};
    // A new selection starts its skill list from the top rather than at the previous player's
    // scroll offset.
    m_nSkillsScroll = 0;
    const CPlayerInfo* p = Selected();
    // With nothing selected the values are all 0, so the chart does not keep the last player's
    // shape.
    for (int i = 0; i < COctagon::kValueCount; ++i)
        m_aChartValues[i] = p ? p->data[kBytes[i]] : 0;
    m_chart.Init(m_aChartValues, Language(m_pGame) == 5 ? 2.7f : 2.5f);
}

// --- Frames and gestures -------------------------------------------------------------

void CMLTransferBaseMenu::StartSlide(bool right)
{
    // The direction is stored even while a slide is running, but the counter is not restarted. A
    // left swipe in the middle of a right slide therefore reverses it, and still only one page is
    // turned.
    m_bSlideRight = right;
    if (m_bSlideSettled) {
        m_nSlideCount = kSlideFrames;
        m_bSlideSettled = false;
    }
}

void CMLTransferBaseMenu::Update()
{
    CMenu::Update();
    if (m_bSlideSettled)
        return;
    // Counting from 10, nine updates only move the panel and the tenth turns the page.
    if (--m_nSlideCount > 0)
        return;
    // The slide is marked settled before the handler runs, so a handler that calls StartSlide()
    // gets a full new count.
    m_bSlideSettled = true;
    if (m_bSlideRight)
        OnItemMoveRight();
    else
        OnItemMoveLeft();
}

void CMLTransferBaseMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    // A popup sets the variant to 1, and the list and panel beneath it must then ignore drags.
    if (m_nTouchVariant > 0)
        return;
    RunGestures(false);
}

void CMLTransferBaseMenu::RunGestures(bool soundEachStep)
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsPressed()) {
        if (!m_bListGesture && !m_bPanelGesture) {
            // Only the first contact can choose a gesture. A finger that lands outside both areas
            // and then slides into one does nothing until it is lifted and pressed again.
            if (!pad->IsNewPress())
                return;
            // This point is the anchor from which drag distance is measured; it moves on with each
            // step taken.
            m_nLastX = p.x;
            m_nLastY = p.y;
            m_bListGesture = p.x > kListLeft && p.x <= kListRight && p.y > kListTop && p.y < kListBottom;
            m_bPanelGesture =
                !m_bListGesture && p.x > kPanelLeft && p.x < kPanelRight && p.y > kPanelTop && p.y < kPanelBottom;
            return;
        }
        const stTouchPoint prev = pad->GetPrevPoint();
        if (p.x == prev.x && p.y == prev.y)
            return;
        // The distance counts from the last step, not from the press. Pressing at y 200 steps at
        // 214, and the next step comes at 228. One call makes one step at most, however far the
        // finger jumped.
        if (m_bListGesture && std::abs(p.y - m_nLastY) > kListStepPixels) {
            const bool down = p.y > m_nLastY;
            m_nLastX = p.x;
            m_nLastY = p.y;
            if (down)
                OnItemMoveDown();
            else
                OnItemMoveUp();
            if (soundEachStep)
                Sound(kSoundBrowse);
        } else if (m_bPanelGesture && std::abs(p.x - m_nLastX) > kSwipePixels) {
            const bool right = p.x > m_nLastX;
            // Moving the anchor means a finger kept down must travel more than another 35 pixels
            // before it counts as a new swipe.
            m_nLastX = p.x;
            m_nLastY = p.y;
            StartSlide(right);
            Sound(kSoundBrowse);
        }
        return;
    }
    // Reached with the finger up. The code below runs once, on the release that ends a gesture
    // begun in one of the two areas.
    if (!pad->WasPressed() || (!m_bListGesture && !m_bPanelGesture))
        return;
    m_bListGesture = false;
    m_bPanelGesture = false;
    // The developer switches read list positions only where the developer
    // door is open.
    if (DeveloperDoorOpen() && !TestCheat(CHEAT_CODE_0))
        CheatInput((unsigned short)(m_nFirstRow + m_nHighlight));
}

// --- Drawing -------------------------------------------------------------------------

void CMLTransferBaseMenu::DrawFrame(CGraphics* g)
{
    g->m_color = kBoxColour;
    g->DrawRect(kListBoxX, kListBoxY, kListBoxW, kListBoxH);
    g->DrawRect(kListBoxX, kHeaderY, kListBoxW, kHeaderH);
    g->DrawRect(kPanelX, kPanelY, kPanelW, kPanelH);
}

void CMLTransferBaseMenu::DrawMoneyHeader(CGraphics* g)
{
    CFont* f = Font(3);
    if (!f)
        return;
    f->SetFontColor(0);
    const int ids[3] = {kTextBudget, kTextCommitted, kTextLeft};
    const int values[3] = {m_nBudget, m_nUsedMoney, m_nLeftMoney};
    const int columnW = kListBoxW / 3;
    for (int i = 0; i < 3; ++i) {
        // Each column is 426 / 3 = 142 wide, so the three texts are centred at x 111, 253 and 395.
        const int x = kListBoxX + columnW * i + columnW / 2, y = kHeaderY + kHeaderH / 2;
        // Languages above 4 are formatted from text ids into the global object's buffer and drawn
        // from there; the others use a plain C string. With no global object the column stays
        // blank.
        if (Language(m_pGame) > 4) {
            if (CGlobal* global = GetGlobal()) {
                global->FormatMultiLanguageStr("%s:%d", ids[i], values[i]);
                CompDraw::FormatBuffer(m_pGame, f, g, x, y, 1 | 2);
            }
            continue;
        }
        char text[96];
        std::snprintf(text, sizeof text, "%s:%d", CompDraw::Text(ids[i]), values[i]);
        f->DrawString(g, text, x, y, 1 | 2);
    }
}

void CMLTransferBaseMenu::DrawPageDots(CGraphics* g)
{
    g->m_color = 0xFFFFFFFF;
    for (int i = 0; i < kPages; ++i)
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, i == m_nPage ? kFrameDotOn : kFrameDotOff,
                        kPanelX + kPanelW / 2 - 16 + 12 * i, kPanelY + kPanelH + 6);
}

void CMLTransferBaseMenu::DrawRow(CGraphics* g, const CPlayerInfo& p, int positionFlags, bool lit, bool userName,
                                  int y)
{
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, lit ? kFrameRowLit : kFrameRow, kRowX, y);
    CFont* f = Font(3);
    if (!f)
        return;
    f->SetFontColor(lit ? 0 : 5);
    const int cy = y + kRowStep / 2 - 1;
    // The flags come from the caller and not from p, so a screen can show a position other than
    // the record's own. A negative text index leaves the column empty.
    const int pos = CTeamManager::GetPosTextIndex(positionFlags, 1);
    if (pos >= 0)
        f->DrawString(g, pos, kRowX + 30, cy, 1 | 2);
    char name[DataBaseLayout::kNameLength + 2];
    // The user name needs both the caller's request and a record that has one; otherwise the
    // database name is shown.
    CopyName(name, p.data + (userName && p.HasUserName() ? CPlayerInfo::kUserName : CPlayerInfo::kDbName));
    f->DrawString(g, name, kRowX + 70, cy, 4 | 2);
    char value[16];
    std::snprintf(value, sizeof value, "%d", p.Value());
    f->DrawString(g, value, kRowX + 372, cy, 8 | 2);
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, kFrameMoney, kRowX + 378, y + 4);
}

void CMLTransferBaseMenu::DrawPanel(CGraphics* g)
{
    const int index = SelectedIndex();
    if (index < 0)
        return;
    // The offset grows by 50 pixels for each update: with the counter at 7 it is 50 * 3 = 150, to
    // the right or left by direction. The old page is the one that moves, since m_nPage changes
    // only when the slide ends and the offset is 0 again.
    const int shift = m_bSlideSettled ? 0 : (m_bSlideRight ? 1 : -1) * kSlideStep * (kSlideFrames - m_nSlideCount);
    // Without a GL context the panel is still drawn, only at its resting place. The same flag
    // guards the push and the pop, which must stay paired.
    const bool moved = shift != 0 && g_pGL;
    if (moved) {
        g_pGL->glPushMatrix();
        // glTranslatex takes 16.16 fixed point, so one pixel is 65536.
        g_pGL->glTranslatex(shift * 65536, 0, 0);
    }
    // The clip stays one pixel inside the border. Drawing code that narrows it further must set
    // this same rectangle again, as the name row and the skill box do.
    g->SetClip(kPanelX + 1, kPanelY + 1, kPanelW - 2, kPanelH - 2);
    DrawPlayerInfo(g, index);
    g->ResetClip();
    if (moved)
        g_pGL->glPopMatrix();
}

void CMLTransferBaseMenu::DrawPlayerInfo(CGraphics* g, int index)
{
    if (!g || index < 0 || index >= (int)m_players.size())
        return;
    const CPlayerInfo& p = m_players[(size_t)index];
    if (m_nPage == 0) {
        DrawProfilePage(g, p);
        return;
    }
    if (m_nPage == 1)
        DrawAbilityPage(g, p, 0, 13);
    else
        DrawAbilityPage(g, p, 14, 21);
}

void CMLTransferBaseMenu::DrawProfilePage(CGraphics* g, const CPlayerInfo& p)
{
    CFont* f = Font(3);
    if (f) {
        for (int i = 0; i < 8; ++i) {
            const int y = kProfileRowY + kProfileRowStep * i;
            f->SetFontColor(5);
            // The eight labels have consecutive text ids, so row 2, the age, uses 1567 + 2 = 1569.
            // The cases below must keep the order of those texts.
            f->DrawString(g, kTextProfileFirst + i, kLabelX, y, 4 | 2);
            g->m_color = kBoxColour;
            g->DrawLine(kLabelX, y + 10, kValueX, y + 10);
            f->SetFontColor(0);
            char text[128];
            // An empty string is set first, so a player with no position names draws a blank value
            // and not leftover memory.
            text[0] = 0;
            switch (i) {
            case 0: {
                char name[DataBaseLayout::kNameLength + 2];
                CopyName(name, p.data + CPlayerInfo::kDbName);
                // One line, clipped to its row.
                g->SetClip(kLabelX + 110, y - 10, kValueX - kLabelX - 110, 20);
                f->DrawString(g, name, kValueX, y, 8 | 2);
                // Puts back the panel's clip; without it the rows after the name would be cut to
                // the name's 20-pixel strip. The continue then skips the shared draw below, as the
                // name is already drawn.
                g->SetClip(kPanelX + 1, kPanelY + 1, kPanelW - 2, kPanelH - 2);
                continue;
            }
            case 1: std::snprintf(text, sizeof text, "%s", CompDraw::Text(kTextNationFirst + p.data[CPlayerInfo::kNation])); break;
            case 2: std::snprintf(text, sizeof text, "%d", AgeOf(p)); break;
            case 3: {
                const std::vector<int> names = PositionTexts(p);
                if (Language(m_pGame) > 4) {
                    CGlobal* global = GetGlobal();
                    if (!global || names.empty())
                        continue;
                    // The first name starts the buffer afresh and the later ones are appended, so
                    // this call has to come first.
                    global->FormatMultiLanguageStr("%s", names[0]);
                    for (size_t k = 1; k < names.size(); ++k)
                        global->CatFormatMultiLanguageStr("%c%s", 1, names[k]);
                    CompDraw::FormatBuffer(m_pGame, f, g, kValueX, y, 8 | 2);
                    continue;
                }
                size_t used = 0;
                // snprintf returns the length it wanted, not what it wrote, so used can pass the
                // buffer's end. With 120 used, a space and a 12-letter name return 13, used
                // becomes 133, and this test ends the loop before the remaining size could go
                // below zero.
                for (size_t k = 0; k < names.size() && used + 1 < sizeof text; ++k) {
                    const int n = std::snprintf(text + used, sizeof text - used, "%s%s", k ? " " : "",
                                                CompDraw::Text(names[k]));
                    if (n < 0)
                        break;
                    used += (size_t)n;
                }
                break;
            }
            case 4: std::snprintf(text, sizeof text, "%d%s", p.data[CPlayerInfo::kHeight], CompDraw::Text(kTextHeightUnit)); break;
            case 5: std::snprintf(text, sizeof text, "%d%s", p.data[CPlayerInfo::kWeight], CompDraw::Text(kTextWeightUnit)); break;
            case 6: std::snprintf(text, sizeof text, "%s", CompDraw::Text(FootText(p))); break;
            default: std::snprintf(text, sizeof text, "%s", CompDraw::Text(LeanText(p))); break;
            }
            f->DrawString(g, text, kValueX, y, 8 | 2);
        }
    }
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, kFrameChartBack, kChartX - kChartBackW / 2,
                    kChartY - kChartBackH / 2);
    // The chart shows the values of the last InitPlayerHexagon() call, not those of p. If the
    // selection changes without that call, the rows above and the chart describe different
    // players.
    m_chart.Paint2D(g, Font(1), kChartX, kChartY, (int)kChartColour);
}

void CMLTransferBaseMenu::DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int)
{
    CFont* f = Font(3);
    if (!g || !f)
        return;
    if (label) {
        f->SetFontColor(5);
        f->DrawString(g, label, x, y, 4 | 2);
    }
    const uint32_t colour = AbilityColour(value);
    // Only the digits are limited to 0 to 99, while the colour is taken from the raw value. 7 is
    // drawn as 07, and 120 as 99 in the top colour.
    const int v = value < 0 ? 0 : value > 99 ? 99 : value;
    char tens[2] = {(char)('0' + v / 10), 0};
    char units[2] = {(char)('0' + v % 10), 0};
    // Colour 4 draws in the canvas colour.
    f->SetFontColor(4);
    g->m_color = colour;
    // The digits are drawn apart, the tens 15 pixels left of the units, so the columns line up
    // from row to row whatever the digits' widths.
    f->DrawString(g, tens, x + width - 15, y, 8 | 2);
    g->m_color = colour;
    f->DrawString(g, units, x + width, y, 8 | 2);
}

void CMLTransferBaseMenu::DrawAbilityPage(CGraphics* g, const CPlayerInfo& p, int first, int last)
{
    int abilities[kAbilityCount];
    int skills[kSkillCount];
    Abilities(p, abilities, skills);
    // Labels follow the ability number and rows count from the page's first entry: ability 14 uses
    // text 1429 + 14 = 1443 and stands on the top row.
    for (int k = first; k <= last; ++k)
        DrawPlayerAbility(g, abilities[k], const_cast<char*>(CompDraw::Text(kTextAbilityFirst + k)), kLabelX,
                          kAbilityRowY + kAbilityRowStep * (k - first), kValueX - kLabelX, 320);
    // The skills go under the page that ends with the last ability, the only one short enough to
    // leave them space.
    if (last == kAbilityCount - 1)
        DrawSkills(g, skills);
}

void CMLTransferBaseMenu::DrawSkills(CGraphics* g, const int (&skills)[kSkillCount])
{
    CFont* f = Font(3);
    if (!f)
        return;
    int shown[kSkillCount];
    int count = 0, lines = 0;
    int lineCounts[kSkillCount];
    for (int s = 0; s < kSkillCount; ++s) {
        if (skills[s] != 1)
            continue;
        // This first pass only measures. A skill's line count is needed both to decide on
        // scrolling and to place the skills after it.
        f->InitPage(CompDraw::Text(kTextSkillFirst + s), kSkillWrap);
        // At least one line is counted, so a text that reports none still takes up a row. The
        // counts are stored by display place, in step with shown, not by skill number.
        lineCounts[count] = f->GetPageLines() > 0 ? f->GetPageLines() : 1;
        lines += lineCounts[count];
        shown[count++] = s;
    }
    g->m_color = kBoxColour;
    g->DrawRect(kSkillBoxX, kSkillBoxY, kSkillBoxW, kSkillBoxH);
    if (count == 0)
        return;
    // Five lines or fewer stand still. Longer lists move up one pixel for each draw, so the speed
    // follows the frame rate; the restart at -70 puts the first line at y 244 + 70 = 314, from
    // where it climbs again.
    if (lines > kSkillScrollLines) {
        ++m_nSkillsScroll;
        if (m_nSkillsScroll > kSkillLineHeight * count)
            m_nSkillsScroll = kSkillRestart;
    }
    g->SetClip(kSkillBoxX + 1, kSkillBoxY + 1, kSkillBoxW - 2, kSkillBoxH - 2);
    f->SetFontColor(0);
    int y = kSkillBoxY + 4 - m_nSkillsScroll;
    for (int i = 0; i < count; ++i) {
        char* text = const_cast<char*>(CompDraw::Text(kTextSkillFirst + shown[i]));
        // The font has to be laid out again for each text, because the measuring pass left it set
        // up for the last skill.
        f->InitPage(text, kSkillWrap);
        f->DrawPage(g, text, kSkillBoxX + 6, y, 4 | 16, 0);
        y += kSkillLineHeight * lineCounts[i];
    }
    // Returns to the panel's clip that DrawPanel() set, which the skill box had narrowed.
    g->SetClip(kPanelX + 1, kPanelY + 1, kPanelW - 2, kPanelH - 2);
}

// --- The market screens' selection and popups ------------------------------------------

int CMLTransferBaseMenu::VisibleRows()
{
    const int mode = m_pGame ? (int)m_pGame->GetCurrentDisplayMode() : 0;
    return (mode == 1 || mode == 3) ? 9 : 11;
}

void CMLTransferBaseMenu::RowMoveDown()
{
    // While a popup is open the move belongs to its buttons, so the base menu handles it and the
    // list stays put.
    if (m_nTouchVariant == 1) {
        CMenu::OnItemMoveDown();
        return;
    }
    const int count = (int)m_players.size();
    // A list shorter than the screen uses its own length as the window, so the highlight cannot go
    // below the last player. An empty list returns just after.
    const int rows = VisibleRows() < count ? VisibleRows() : count;
    if (rows <= 0)
        return;
    ++m_nHighlight;
    if (m_nHighlight < rows) {
        Sound(kSoundBrowse);
    } else {
        // At the bottom row the highlight stays and the window scrolls instead. With 20 players
        // and 11 rows the first row stops at 9, which puts player 19 on the last line.
        m_nHighlight = rows - 1;
        ++m_nFirstRow;
        const int lastFirst = count - rows;
        if (m_nFirstRow >= lastFirst)
            m_nFirstRow = lastFirst;
        else
            Sound(kSoundBrowse);
    }
    InitPlayerHexagon();
}

void CMLTransferBaseMenu::RowMoveUp()
{
    if (m_nTouchVariant == 1) {
        CMenu::OnItemMoveUp();
        return;
    }
    bool moved = true;
    // The highlight climbs to the top row first and only then does the window scroll. At the very
    // start of the list nothing moves and no sound is played.
    if (--m_nHighlight < 0) {
        m_nHighlight = 0;
        moved = m_nFirstRow > 0;
        if (moved)
            --m_nFirstRow;
    }
    if (moved)
        Sound(kSoundBrowse);
    InitPlayerHexagon();
}

void CMLTransferBaseMenu::OpenPopup(bool confirm, int messageType)
{
    // Exactly one of the two flags is set, and MarketGoNext(), MarketGoBack() and the touch
    // variant rely on that. The message type is cleared for a question, so an old refusal reason
    // does not linger.
    m_bConfirmOpen = confirm;
    m_bMessageOpen = !confirm;
    m_nMessageType = confirm ? 0 : messageType;
    m_nTouchVariant = 1;
    // No button is marked at first; -1 matches neither item in DrawPopup().
    m_nCursor = -1;
    m_bShowNext = false;
    m_bShowBack = false;
    m_nNextLabel = 0;
}

void CMLTransferBaseMenu::ClosePopup()
{
    m_bConfirmOpen = false;
    m_bMessageOpen = false;
    m_nTouchVariant = 0;
    // Fixed values are set rather than the earlier ones restored, so this suits screens that
    // normally show both buttons with next label 1.
    m_bShowNext = true;
    m_bShowBack = true;
    m_nNextLabel = 1;
    m_nPendingAction = kPendingNone;
}

void CMLTransferBaseMenu::KeepSelectionInList()
{
    const int last = (int)m_players.size() - 1;
    // The window steps back by one row at most, enough for one removed entry. If 21 players become
    // 20 with first row 10 and highlight 10, index 20 is past the end; the first row becomes 9 and
    // the selection lands on 19.
    if (m_nFirstRow > 0 && (m_nFirstRow + m_nHighlight > last || m_nFirstRow >= (int)m_players.size() - kPageRows))
        --m_nFirstRow;
    if (m_nFirstRow == 0 && m_nHighlight > last)
        m_nHighlight = last < 0 ? 0 : last;
}

void CMLTransferBaseMenu::MarketGoNext()
{
    // Cancel is tested before the popup flags, since otherwise it would fall into the confirm
    // branch and carry out the transfer. Any other cursor value goes on to those branches.
    if (m_nTouchVariant == 1 && m_nCursor == kCancelItem) {
        GoBack();
        return;
    }
    if (m_bMessageOpen) {
        ClosePopup();
        return;
    }
    if (m_bConfirmOpen) {
        if (Selected())
            CarryOut();
        // The order matters: CarryOut() may shorten the list, the selection is then brought back
        // into range, and only after that can the chart be built for the player now selected.
        KeepSelectionInList();
        InitPlayerHexagon();
        ClosePopup();
        return;
    }
    if (!Selected())
        return;
    const int refusal = CheckSelected();
    // A result of 0 opens the question; any other value opens the notice and becomes its message
    // type. Nothing is transferred until a second Next confirms it.
    OpenPopup(refusal == 0, refusal);
}

bool CMLTransferBaseMenu::MarketGoBack()
{
    // A notice swallows Back but stays open, so it is closed with Next. A question closes on Back,
    // and false tells the screen to handle Back itself.
    if (m_bMessageOpen)
        return true;
    if (m_bConfirmOpen) {
        ClosePopup();
        return true;
    }
    return false;
}

void CMLTransferBaseMenu::DrawPopup(CGraphics* g, const std::vector<int>& texts, bool twoButtons)
{
    // The fallback width 854 centres the text at 427, which is also the middle of the fixed popup
    // box (200 + 454 / 2).
    const int W = m_pGame ? m_pGame->GetViewportWidth() : 854;
    g->m_color = 0xE0000000u;
    g->FillRect(kPopupX, kPopupY, kPopupW, kPopupH);
    g->m_color = kBoxColour;
    g->DrawRect(kPopupX, kPopupY, kPopupW, kPopupH);
    if (CFont* f = Font(3)) {
        int y = kPopupY + 24;
        for (int id : texts) {
            char* text = const_cast<char*>(CompDraw::Text(id));
            f->SetFontColor(0);
            f->InitPage(text, 350);
            f->DrawPage(g, text, W / 2, y, 1 | 16, 0);
            const int lines = f->GetPageLines() > 0 ? f->GetPageLines() : 1;
            // Each text pushes the next one down by its wrapped height: two lines take 2 * 22 + 10
            // = 54 pixels, so a text after one at y 134 starts at 188.
            y += lines * 22 + 10;
        }
    }
    auto button = [&](int x, int item, int textId) {
        g->m_color = 0xFFFFFFFF;
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == item ? 9 : 8, x, kButtonY);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, textId, x + kButtonW / 2, kButtonY + kButtonH / 2, 1 | 2);
        }
    };
    if (twoButtons) {
        button(kConfirmX, kConfirmItem, kTextConfirm);
        button(kCancelX, kCancelItem, kTextCancel);
    } else {
        // The single OK button takes the confirm button's place and item number, so pressing it is
        // never read as a cancel.
        button(kConfirmX, kConfirmItem, kTextOk);
    }
}

// --- The bid lists ----------------------------------------------------------------------

bool CMLTransferBaseMenu::IndexMove(int step)
{
    const int count = (int)m_players.size();
    int h = m_nHighlight + step;
    // The upper limit comes first and the lower second, so an empty list, whose last index is -1,
    // still ends at 0.
    if (h > count - 1)
        h = count - 1;
    if (h < 0)
        h = 0;
    const bool moved = h != m_nHighlight;
    m_nHighlight = h;
    // Here the highlight is an index into the whole list, unlike in RowMoveDown(), and integer
    // division finds its page. With 25 players, index 10 shows the page from 0, 11 the page from
    // 11, and 24 the page from 22.
    m_nFirstRow = kPageRows * (m_nHighlight / kPageRows);
    if (count > 0)
        InitPlayerHexagon();
    return moved;
}

void CMLTransferBaseMenu::DrawPagedRows(CGraphics* g)
{
    CFont* f = Font(3);
    for (int r = 0; r < kPageRows; ++r) {
        const int y = kRowY + kRowStep * r;
        const int i = m_nFirstRow + r;
        // The row's list index is compared with the highlight directly, so this drawing fits only
        // lists moved by IndexMove(). The bar is filled before the texts so that they lie on top.
        if (i == m_nHighlight && i < (int)m_players.size()) {
            g->m_color = 0x80B400FFu;
            g->FillRect(kRowX, y, kListBoxW - 6, kRowStep - 2);
        }
        g->m_color = kBoxColour;
        g->DrawLine(kRowX, y + kRowStep - 1, kRowX + kListBoxW - 6, y + kRowStep - 1);
        // The check comes after the separator, so a short last page still shows all eleven lines
        // with its unused rows empty.
        if (i < 0 || i >= (int)m_players.size() || !f)
            continue;
        const CPlayerInfo& p = m_players[(size_t)i];
        const int cy = y + kRowStep / 2 - 1;
        f->SetFontColor(0);
        const int pos = CTeamManager::GetPosTextIndex(p.PositionFlags(), 1);
        if (pos >= 0)
            f->DrawString(g, pos, kRowX + 30, cy, 1 | 2);
        char name[DataBaseLayout::kNameLength + 2];
        CopyName(name, p.data + CPlayerInfo::kDbName);
        f->DrawString(g, name, kRowX + 70, cy, 4 | 2);
        char value[16];
        std::snprintf(value, sizeof value, "%d", p.Value());
        f->DrawString(g, value, kRowX + 372, cy, 8 | 2);
        g->m_color = 0xFFFFFFFF;
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, kFrameMoney, kRowX + 378, y + 4);
    }
}
