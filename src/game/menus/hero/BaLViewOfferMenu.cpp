/*
 * Loads the squad of the club behind one of the hero's contract offers and lets the player browse
 * it without changing it. OnEnter turns the menu flow number into a club, copies the club's
 * records into m_view and prepares the formation board; from then on moving, gestures and drawing
 * all work on m_view. Touch input only steps the list or starts a panel slide, and Update turns
 * the page when m_view reports a result. The first visible row plus the highlighted row gives the
 * selected record, so whatever moves either one must call InitPlayerHexagon afterwards.
 */
#include "src/game/menus/hero/BaLViewOfferMenu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/OpenGLESContext.h"
#include "src/game/Cheat.h"
#include "src/game/Game.h"
#include "src/game/Global.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/TacticsWidgets.h"
#include "src/game/menus/competition/CompDraw.h"
#include "src/game/menus/competition/HubTapCode.h"
#include "src/game/menus/manager/MLTransferBaseMenu.h"
#include "src/game/menus/manager/ManagerCommon.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/Touchpad.h"

const int CBaLViewOfferMenu::STR_LEAN_CONTENT[5] = {1320, 1530, 1531, 1532, 1533};

namespace {

enum : unsigned { kBorder = 0xFF533D85, kChartColour = 0x80FF0000 };
enum { kFrameToggle = 5, kFrameToggling = 6, kFrameChart = 19, kFramePageOn = 20, kFramePageOff = 21 };
const int kLabelX = 512, kValueX = 807, kRowY = 75, kRowStep = 23;
const int kSkillBoxX = 506, kSkillBoxY = 262, kSkillBoxW = 312, kSkillBoxH = 160;
const size_t kMaxSounds = 16;

// Every row shows full condition: the club is not playing yet.
struct RestedSquad : SquadView::Status {
    bool Injured(int) override { return false; }
    bool Yellowed(int) override { return false; }
    bool Reded(int) override { return false; }
    int Stamina(int) override { return 100; }
    int Condition(int) override { return 0; }
};

// The name field may fill its whole width without a closing zero, so the length is bounded by the
// field size; a plain C string copy could run on into the fields behind it.
std::string NameOf(const _PlayerDataBase& p)
{
    return std::string(p.Name(), strnlen(p.Name(), DataBaseLayout::kNameLength));
}

// The cast is unchecked, so pass nothing but this screen. The board receives the whole roster
// array that OnEnter filled, and a missing factory or board simply paints nothing.
void PaintBoard(CMenu* menu, CGraphics* g)
{
    auto* self = static_cast<CBaLViewOfferMenu*>(menu);
    CMenuFactory* f = menu->GetMenuFactory();
    if (CFormationPreview* board = f ? f->GetFormationPreview() : nullptr)
        board->PaintFormation(g, 523, 75, -1, false, 0, 0, 0, &self->m_view.roster);
}

}  // namespace

CBaLViewOfferMenu::CBaLViewOfferMenu(CMenuFactory* factory) : CMenu(factory), m_nClubId(-1)
{
    m_view.takerScreen = true;
}

const _PlayerDataBase& CBaLViewOfferMenu::Record(int entry) const { return m_view.Record(m_pMenuFactory, entry); }

// The byte is read as signed: 0 and 1 have their own texts, and everything else, such as 0xFF read
// as -1, falls to 2126.
int CBaLViewOfferMenu::FootText(const _PlayerDataBase& p)
{
    const signed char foot = (signed char)p.data[_PlayerDataBase::kLook1];
    return foot == 0 ? 1537 : foot == 1 ? 1536 : 2126;
}

int CBaLViewOfferMenu::LeanText(const _PlayerDataBase& p)
{
    // Five build words; a damaged record's larger index shows the first.
    const int n = p.data[_PlayerDataBase::kLook2];
    return n < 5 ? STR_LEAN_CONTENT[n] : STR_LEAN_CONTENT[0];
}

// Lists of up to five wrapped lines stand still. A longer one moves one pixel per call until it
// passes 15 pixels per skill, then jumps to -70, which puts the text 70 pixels below its resting
// place so that it scrolls in again. With three skills the limit is 45: a scroll of 44 becomes 45,
// and 45 becomes 46, which is over the limit and returns -70.
int CBaLViewOfferMenu::StepSkillScroll(int scroll, int lines, int skills)
{
    if (lines <= kSkillScrollLines)
        return scroll;
    ++scroll;
    return scroll > kSkillRestartStep * skills ? kSkillRestart : scroll;
}

// The log is held to sixteen entries by dropping the oldest, so long browsing doesn't make it
// grow.
void CBaLViewOfferMenu::Sound(unsigned id)
{
    if (m_sounds.size() >= kMaxSounds)
        m_sounds.erase(m_sounds.begin());
    m_sounds.push_back(id);
    CompDraw::Sound(m_pGame, id);
}

void CBaLViewOfferMenu::ClearPlayerFormationOffset()
{
    CTeamManager* tm = MatchScreens::Teams(m_pGame);
    if (!tm)
        return;
    for (int side = 0; side < 2; ++side) {
        CTeam* team = tm->GetTeam(side);
        // Slot 0 keeps its offset. The team test sits in the loop condition, so a side without a
        // team ends at once and the other side is still handled.
        for (int slot = 1; slot <= 10 && team; ++slot)
            if (CPlayer* p = team->GetPlayer(slot)) {
                p->m_formationOffset[0] = 0;
                p->m_formationOffset[1] = 0;
            }
    }
}

void CBaLViewOfferMenu::OnEnter()
{
    CMenu::OnEnter();
    CMenuFactory* f = m_pMenuFactory;
    m_nClubId = -1;
    m_view.squadSize = 0;
    // Blanking the roster first means that no record of the previously viewed club survives when
    // the new squad is shorter or no club is found.
    std::memset(m_view.roster, 0, sizeof m_view.roster);
    CTournament* store = CTournament::GetTournament();
    CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr;
    // The flow number carries the choice: 51 gives offer 0 and 53 gives offer 2, while 54 gives 3
    // and is refused below. Without a factory the offer is -1, the club stays -1 and the squad
    // stays empty.
    const int offer = f ? f->m_nFlow - kFlowFirstOffer : -1;
    if (career && offer >= 0 && offer < kOfferCount && ManagerScreens::ValidTeam(career->m_nOfferTeam[offer]))
        m_nClubId = career->m_nOfferTeam[offer];
    if (m_nClubId >= 0) {
        _TeamDataBase info;
        std::memset(&info, 0, sizeof info);
        CTeam::LoadTeamInfo(m_nClubId, &info);
        // The squad size comes from the database: never more than the
        // screen's thirty records.
        int count = info.PlayerCount();
        count = count < 0 ? 0 : count > kSquadPlaces ? kSquadPlaces : count;
        for (int i = 0; i < count; ++i) {
            // List place i stands for squad member i, so the line-up is reset to plain database
            // order.
            if (f)
                f->m_nLineUp[i] = i;
            // Clubs numbered from kTeamCount up keep their players in blocks of thirty, so member
            // 4 of club n is record n * 30 + 4; lower ids go through the member table instead.
            const int member = m_nClubId >= CMenuFactory::kTeamCount ? m_nClubId * 30 + i
                                                                      : CTeam::GetTeamMemberIndex(m_nClubId, i);
            CTeam::LoadPlayerDataBase(member, &m_view.roster[i], m_nClubId);
        }
        m_view.squadSize = count;
    }
    m_view.listTop = 0;
    m_view.cursorRow = 0;
    m_view.ResetScrolls();
    m_view.listDrag = m_view.cardSwipe = 0;
    // This comes after the roster, the list top and the cursor are set, because it prepares the
    // panel for the selected player.
    InitPlayerHexagon();
    if (CFormationPreview* board = f ? f->GetFormationPreview() : nullptr) {
        // The board gets no match team here, since PaintBoard hands it the loaded roster when it
        // draws.
        board->SetControlTeam(nullptr);
        _TeamDataBase info;
        std::memset(&info, 0, sizeof info);
        if (m_nClubId >= 0)
            CTeam::LoadTeamInfo(m_nClubId, &info);
        const int formation = info.Formation();
        // The formation number comes from the database, so a value outside 0 to 23 selects
        // formation 0. With no club the number is read from the zeroed record.
        board->SelectFormation(formation >= 0 && formation < 24 ? formation : 0);
    }
    ManagerScreens::ClubFormationFlags(m_pGame, m_nClubId, m_view.slotFlags);
    ClearPlayerFormationOffset();
    m_nTouchVariant = 0;
    m_nItemCount = 2;
    m_nNextLabel = 1;
    m_bShowNext = false;
    m_bShowBack = true;
    // The panel opens on the first ability page; the personal data is page 0, one step to the
    // left.
    m_view.cardPage = 1;
}

void CBaLViewOfferMenu::OnExit()
{
    if (m_pMenuFactory)
        m_pMenuFactory->SetCurrentAnimation(0, 0, true);
}

// Called on entry and after each list move, so the skills list starts from the top for the new
// player and doesn't continue at the old one's offset.
void CBaLViewOfferMenu::InitPlayerHexagon()
{
    m_view.skillScroll = 0;
    m_view.InitPlayerHexagon(m_pGame, m_pMenuFactory);
}

// The highlight moves first, and the list scrolls only once the highlight is on the last row. With
// 25 players and 10 visible rows the highlight stops at row 9 and the list top at 15, so the last
// selection is 15 + 9 = 24, the final record.
void CBaLViewOfferMenu::OnItemMoveDown()
{
    const int count = m_view.squadSize;
    const int rows = SquadView::VisibleRows(m_pGame);
    if (count <= 0)
        return;
    ++m_view.cursorRow;
    // A short squad ends at its last player.
    const int lastRow = (count < rows ? count : rows) - 1;
    if (m_view.cursorRow > lastRow) {
        m_view.cursorRow = lastRow;
        const int lastTop = count > rows ? count - rows : 0;
        if (++m_view.listTop > lastTop)
            m_view.listTop = lastTop;
    }
    InitPlayerHexagon();
}

// The mirror of moving down: the list scrolls only while the highlight is on row 0, and at the
// very top the selection stays where it is.
void CBaLViewOfferMenu::OnItemMoveUp()
{
    if (--m_view.cursorRow < 0) {
        m_view.cursorRow = 0;
        if (m_view.listTop > 0)
            --m_view.listTop;
    }
    InitPlayerHexagon();
}

// Starts the toggle animation by loading its frame count; a press while one is still running
// doesn't restart it. m_view.board is not touched here.
void CBaLViewOfferMenu::OnItemPageDown()
{
    if (m_view.toggleDone) {
        m_view.toggleCount = kToggleFrames;
        m_view.toggleDone = 0;
    }
    m_bShowNext = false;
    m_bShowBack = true;
    m_nTouchVariant = 0;
}

void CBaLViewOfferMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    // The offers screen keeps its three offers.
    m_pMenuFactory->m_ucOfferRegen = 0;
    m_pMenuFactory->ChangeMenu(kOffers);
}

// Page turns happen here and not in the gesture code: a swipe only starts a slide, and cardPage
// changes when UpdatePanels returns 1 or 0. Other values leave the page alone. Pages wrap, so
// right from page 2 gives 0 and left from page 0 gives 2.
void CBaLViewOfferMenu::Update()
{
    CMenu::Update();
    const int slid = m_view.UpdatePanels();
    if (slid == 1)
        OnItemMoveRight();
    else if (slid == 0)
        OnItemMoveLeft();
}

void CBaLViewOfferMenu::UpdateTouchpad()
{
    CMenu::UpdateTouchpad();
    RunGestures();
}

// The sound is asked for even when the list is already at its end and the selection doesn't
// change.
void CBaLViewOfferMenu::ListStep(bool down)
{
    if (down)
        OnItemMoveDown();
    else
        OnItemMoveUp();
    m_bShowNext = false;
    Sound(kSoundBrowse);
}

// A gesture is chosen once, by where a new press lands, and stays chosen until the finger lifts.
// listDrag and cardSwipe hold that choice between calls and are never both set.
void CBaLViewOfferMenu::RunGestures()
{
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (pad->IsPressed()) {
        if (!m_view.listDrag && !m_view.cardSwipe) {
            // Only the first touch can claim a gesture, so a finger that lands outside both areas
            // and slides into the list scrolls nothing.
            if (!pad->IsNewPress())
                return;
            m_view.touchX = p.x;
            m_view.touchY = p.y;
            m_view.listDrag = p.x > kListLeft && p.x <= kListRight && p.y > kListTop && p.y < kListBottom;
            m_view.cardSwipe =
                !m_view.listDrag && p.x > kPanelLeft && p.x < kPanelRight && p.y > kPanelTop && p.y < kPanelBottom;
            return;
        }
        const stTouchPoint prev = pad->GetPrevPoint();
        if (p.x == prev.x && p.y == prev.y)
            return;
        // It takes 14 pixels or more to move one row, and the start point then moves to the
        // finger, so each further row needs another 14. A jump of 60 pixels between two calls
        // still moves a single row.
        if (m_view.listDrag && std::abs(p.y - m_view.touchY) > kListStepPixels) {
            const bool down = p.y > m_view.touchY;
            m_view.touchX = p.x;
            m_view.touchY = p.y;
            ListStep(down);
        } else if (m_view.cardSwipe && std::abs(p.x - m_view.touchX) > kSwipePixels) {
            m_view.slideDir = p.x > m_view.touchX ? 1 : 0;
            m_view.touchX = p.x;
            m_view.touchY = p.y;
            // A slide that is still running keeps its count; only a finished one starts again at
            // ten frames.
            if (m_view.slideDone) {
                m_view.slideCount = kToggleFrames;
                m_view.slideDone = 0;
            }
            m_bShowNext = false;
            Sound(kSoundBrowse);
        }
        return;
    }
    if (!pad->WasPressed() || (!m_view.listDrag && !m_view.cardSwipe))
        return;
    m_view.listDrag = m_view.cardSwipe = 0;
    // The developer switches read list positions only where the developer
    // door is open.
    if (DeveloperDoorOpen() && !TestCheat(CHEAT_CODE_0))
        CheatInput((unsigned short)Selected());
}

// --- Drawing -------------------------------------------------------------------------

void CBaLViewOfferMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitle); }

void CBaLViewOfferMenu::DrawPlayerList(CGraphics* g, int x, int y)
{
    RestedSquad rested;
    m_view.DrawPlayerList(g, this, m_pMenuFactory, rested, x, y);
}

void CBaLViewOfferMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    g->m_color = kBorder;
    g->DrawRect(40, 55, 426, 375);
    g->DrawRect(495, 55, 330, 375);
    g->m_color = 0xFFFFFFFF;
    DrawPlayerList(g, SquadView::kListX, SquadView::kListY);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, m_view.board ? kTextBoard : kTextPanel, 406, 65, 24);
    }
    g->m_color = 0xFFFFFFFF;
    CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, m_view.toggleDone ? kFrameToggle : kFrameToggling, 416,
                    60);
    // The board takes the place of the whole right panel, page marks included, so nothing below
    // runs while it is shown.
    if (m_view.board) {
        PaintBoard(this, g);
        return;
    }
    if (m_view.squadSize <= 0)
        return;
    for (int k = 0; k < kPages; ++k)
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, k == m_view.cardPage ? kFramePageOn : kFramePageOff,
                        642 + 10 * k, 55);
    // The panel moves 50 pixels for each frame used up. With slideCount at 7 and slideDir at 1 the
    // shift is 50 * (10 - 7) = 150 pixels to the right; at the full count of 10 it is 0.
    const int shift = m_view.slideDone ? 0 : (m_view.slideDir ? 1 : -1) * 50 * (kToggleFrames - m_view.slideCount);
    // Kept in one flag so that the matrix push and pop below stay paired.
    const bool moved = shift != 0 && g_pGL;
    if (moved) {
        g_pGL->glPushMatrix();
        // glTranslatex takes 16.16 fixed point, so one pixel is 65536.
        g_pGL->glTranslatex(shift * 65536, 0, 0);
    }
    // One pixel inside the panel's border, so a sliding page can't paint over the frame or the
    // list. DrawSkills sets this same rectangle again when it finishes, so change both together.
    g->SetClip(496, 56, 328, 373);
    DrawPlayerInfo(g);
    g->ResetClip();
    if (moved)
        g_pGL->glPopMatrix();
}

void CBaLViewOfferMenu::DrawPlayerAbility(CGraphics* g, int value, char* label, int x, int y, int width, int)
{
    CFont* f = Font(2);
    if (!g || !f)
        return;
    if (label) {
        f->SetFontColor(0);
        f->DrawString(g, label, x, y, 20);
    }
    // The digits come from the value held to 0 to 99, so there are always two: 87 draws 8 and 7,
    // and 5 draws 0 and 5. The colour is chosen from the value as given.
    const int v = value < 0 ? 0 : value > 99 ? 99 : value;
    g->m_color = CMLTransferBaseMenu::AbilityColour(value);
    f->DrawNumber(g, v / 10, x + width - 15, y, 17);
    f->DrawNumber(g, v % 10, x + width, y, 17);
    // The colour stays set on the graphics object, so it goes back to white before anything else
    // is drawn.
    g->m_color = 0xFFFFFFFF;
}

// Works in two passes, because the scroll step needs the wrapped line total of all held skills
// before the first one can be placed.
void CBaLViewOfferMenu::DrawSkills(CGraphics* g, const int (&skills)[9], int x, int y)
{
    CFont* f = Font(2);
    if (!f)
        return;
    int shown[9], lines[9];
    int count = 0, total = 0;
    for (int s = 0; s < 9; ++s) {
        if (skills[s] != 1)
            continue;
        f->InitPage(CompDraw::Text(219 + s), kSkillWrap);
        // A text that wraps to no lines still counts as one, so it keeps a row of its own.
        lines[count] = f->GetPageLines() > 0 ? f->GetPageLines() : 1;
        total += lines[count];
        shown[count++] = s;
    }
    if (count == 0)
        return;
    // The scroll advances once per draw, so its speed follows the frame rate.
    m_view.skillScroll = StepSkillScroll(m_view.skillScroll, total, count);
    g->SetClip(kSkillBoxX, kSkillBoxY, kSkillBoxW, kSkillBoxH);
    f->SetFontColor(5);
    int ly = y - 3 - m_view.skillScroll;
    for (int i = 0; i < count; ++i) {
        char* text = const_cast<char*>(CompDraw::Text(219 + shown[i]));
        // The wrapping is set up again for each text, since the measuring pass left the font on
        // the last skill's page.
        f->InitPage(text, kSkillWrap);
        f->DrawPage(g, text, x, ly, 4 | 16, 0);
        ly += kSkillLine * lines[i];
    }
    g->SetClip(496, 56, 328, 373);
}

// Page 0 shows personal data and the chart, page 1 abilities 0 to 13, and page 2 abilities 14 to
// 21 with the skills below. The eight rows of page 2 end with one at 75 + 23 * 7 = 236, which
// leaves room for the skill box at 262.
void CBaLViewOfferMenu::DrawPlayerInfo(CGraphics* g)
{
    CFont* f = Font(2);
    if (!g || !f || m_view.squadSize <= 0)
        return;
    const _PlayerDataBase& p = Record(Selected());
    if (m_view.cardPage == 0) {
        // The order of these values must match the label texts, which run from 1567 for the name
        // to 1574 for the build.
        std::string values[8];
        values[0] = NameOf(p);
        values[1] = CompDraw::Text(2504 + p.data[_PlayerDataBase::kNation]);
        values[2] = std::to_string((int)p.data[_PlayerDataBase::kAge]);
        const int flags = DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
        // A player may hold several positions, so each set bit adds its text, parted by spaces;
        // bits whose text id falls outside 3 to 21 are left out.
        for (int bit = 0; bit < 16; ++bit) {
            const int t = (flags & (1 << bit)) ? CTeamManager::GetPosTextIndex(1 << bit, 1) : -1;
            if (t >= 3 && t <= 21)
                values[3] += std::string(values[3].empty() ? "" : " ") + CompDraw::Text(t);
        }
        values[4] = std::to_string((int)p.data[_PlayerDataBase::kHeight]) + CompDraw::Text(249);
        values[5] = std::to_string((int)p.data[_PlayerDataBase::kWeight]) + CompDraw::Text(250);
        values[6] = CompDraw::Text(FootText(p));
        values[7] = CompDraw::Text(LeanText(p));
        for (int i = 0; i < 8; ++i) {
            const int ry = kRowY + kRowStep * i;
            f->SetFontColor(5);
            f->DrawString(g, 1567 + i, kLabelX, ry, 20);
            // The value is copied to a writable buffer for DrawString and cut at 95 characters,
            // which bounds a long row of positions.
            char value[96];
            std::snprintf(value, sizeof value, "%s", values[i].c_str());
            f->SetFontColor(0);
            f->DrawString(g, value, kValueX, ry, 24);
            g->m_color = kBorder;
            g->DrawLine(515, ry + 17, kValueX, ry + 17);
        }
        g->m_color = 0xFFFFFFFF;
        CompDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, kFrameChart, 530, 250);
        m_view.octagon.Paint2D(g, f, 612, 343, (int)kChartColour);
        return;
    }
    int abilities[22] = {}, skills[9] = {};
    CTeam::CalculatePlayerAllAbility(&p, &abilities, &skills);
    const int first = m_view.cardPage == 1 ? 0 : 14, last = m_view.cardPage == 1 ? 14 : 22;
    for (int k = first; k < last; ++k) {
        const int ry = kRowY + kRowStep * (k - first);
        DrawPlayerAbility(g, abilities[k], const_cast<char*>(CompDraw::Text(1429 + k)), kLabelX, ry, 285, 320);
        g->m_color = kBorder;
        g->DrawLine(515, ry + 20, kValueX, ry + 20);
    }
    if (m_view.cardPage == 2)
        DrawSkills(g, skills, 514, 268);
}
