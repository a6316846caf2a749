#include "src/game/menus/editor/TransferPlayerSelectionMenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/editor/StrategyBoard.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/Tournament.h"
#include "src/game/modes/career/BecomeLegend.h"
#include "src/system/StringInGame.h"

namespace {

enum : unsigned { kBorder = 0xFF533D85 };
enum { kSoundMove = 373, kCareerType = 19 };
enum { kListX = 54, kListY = 100, kBoardX = 510, kBoardY = 150 };
enum { kQuestionText = 1505, kQuestionHeader = 1614, kYesText = 206, kNoText = 207 };

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

CTransferPlayerSelectionMenu::CTransferPlayerSelectionMenu(CMenuFactory* factory)
    : CMenu(factory), m_nTeam(0), m_nPlayerCount(0), m_nFormation(0), m_players{}, m_nSavedOrder{}, m_nTopRow(0),
      m_nMarked(-1), m_bChanged(false), m_bQuestion(false), m_nCommentaryScroll(0), m_bBoard(true)
{
    m_nItemCount = 2;
}

int CTransferPlayerSelectionMenu::Load()
{
    LoadRes();
    return 1;
}

void CTransferPlayerSelectionMenu::LoadRes() { (void)(m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr); }

int CTransferPlayerSelectionMenu::WindowRows() const
{
    const int rows = m_nPlayerCount < kWindowRows ? m_nPlayerCount : kWindowRows;
    return rows > 0 ? rows : 1;
}

void CTransferPlayerSelectionMenu::ChooseTeam()
{
    CMenuFactory* mf = m_pMenuFactory;
    switch (mf->m_nFlow) {
    case kFlowSource: m_nTeam = mf->m_nTransferSourceTeam; break;
    case kFlowPlayerEdit:
    case kFlowRenamed: m_nTeam = mf->m_nPlayerEditTeam; break;
    case kFlowTransferred: m_nTeam = mf->m_nTransferDestTeam; break;
    case kFlowHeroModel: m_nTeam = mf->m_nHeroModelTeam; break;
    default: {
        // Other flows list the home team, or the away team while a
        // competition runs in which the user's team plays away.
        CTournament* store = CTournament::GetTournament();
        const bool away = store && store->IsInTournament() && CTRL_TEAM_GAMEPLAY() == 1;
        m_nTeam = mf->GetTeamPanel(away ? 1 : 0).team;
        break;
    }
    }
}

void CTransferPlayerSelectionMenu::LoadSquad()
{
    _TeamDataBase record;
    std::memset(&record, 0, sizeof record);
    std::memset(m_players, 0, sizeof m_players);
    m_nPlayerCount = 0;
    m_nFormation = 0;
    if (m_nTeam < 0)
        return;
    CTeam::LoadTeamInfo(m_nTeam, &record);
    m_nPlayerCount = Clamp(record.PlayerCount(), 0, kSquadSlots);
    m_nFormation = record.Formation();
    for (int slot = 0; slot < m_nPlayerCount; ++slot) {
        const int index = m_nTeam > 405 ? m_nTeam * kSquadSlots + slot : CTeam::GetTeamMemberIndex(m_nTeam, slot);
        CTeam::LoadPlayerDataBase(index, &m_players[slot], m_nTeam);
    }
}

void CTransferPlayerSelectionMenu::OnEnter()
{
    if (!m_pMenuFactory)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    // Back from the news reader the list stays as it was.
    if (mf->GetPreviousMenuId() == 110)
        return;
    ChooseTeam();
    LoadSquad();
    for (int i = 0; i < kSquadSlots; ++i)
        m_nSavedOrder[i] = mf->m_nSwitchOrder[i];
    m_nTopRow = 0;
    m_nCursor = 0;
    m_nMarked = -1;
    m_bChanged = false;
    m_bQuestion = false;
    m_nTouchVariant = 0;
    m_nCommentaryScroll = 0;
    m_nItemCount = 2;
    m_bShowNext = true;
    m_bShowBack = true;
    m_nNextLabel = 1;
    CTournament* store = CTournament::GetTournament();
    if (store && store->GetCurTourType() == kCareerType)
        m_bShowNext = false;
    if (mf->m_nFlow == kFlowTransferred) {
        m_bShowBack = false;
        m_bShowNext = true;
        m_nNextLabel = 0;
    }
}

int CTransferPlayerSelectionMenu::SelectedPosition() const
{
    const int p = m_nTopRow + (m_nCursor < 0 ? 10 : m_nCursor);
    return Clamp(p, 0, kSquadSlots - 1);
}

int CTransferPlayerSelectionMenu::SlotAt(int position) const
{
    if (!m_pMenuFactory || position < 0 || position >= kSquadSlots)
        return 0;
    const int slot = m_pMenuFactory->m_nSwitchOrder[position];
    // An order entry outside the squad shows the slot of its own position.
    return slot >= 0 && slot < kSquadSlots ? slot : position;
}

void CTransferPlayerSelectionMenu::Update()
{
    CMenu::Update();
    if (m_pMenuFactory && m_pMenuFactory->m_nFlow == kFlowHeroModel && !m_bQuestion) {
        const _PlayerDataBase& p = Player(SlotAt(SelectedPosition()));
        // A goalkeeper cannot be the model of a hero.
        m_bShowNext = !(DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags) & 1);
    }
}

void CTransferPlayerSelectionMenu::OnItemMoveDown()
{
    if (m_bQuestion) {
        CMenu::OnItemMoveDown();
        return;
    }
    const int rows = WindowRows();
    ++m_nCursor;
    if (m_nCursor >= rows) {
        m_nCursor = rows - 1;
        if (m_nTopRow + rows < m_nPlayerCount)
            ++m_nTopRow;
    }
    if (m_nTopRow + m_nCursor >= m_nPlayerCount)
        m_nCursor = m_nPlayerCount - 1 - m_nTopRow;
    if (m_nCursor < 0)
        m_nCursor = 0;
    FrontDraw::Sound(m_pGame, kSoundMove);
}

void CTransferPlayerSelectionMenu::OnItemMoveUp()
{
    if (m_bQuestion) {
        CMenu::OnItemMoveUp();
        return;
    }
    --m_nCursor;
    if (m_nCursor < 0) {
        m_nCursor = 0;
        if (m_nTopRow > 0)
            --m_nTopRow;
    }
    FrontDraw::Sound(m_pGame, kSoundMove);
}

void CTransferPlayerSelectionMenu::OnItemPageDown()
{
    if (m_bQuestion)
        return;
    m_bBoard = !m_bBoard;
}

void CTransferPlayerSelectionMenu::SwapPositions(int a, int b)
{
    CMenuFactory* mf = m_pMenuFactory;
    if (!mf || a < 0 || b < 0 || a >= kSquadSlots || b >= kSquadSlots)
        return;
    const int t = mf->m_nSwitchOrder[a];
    mf->m_nSwitchOrder[a] = mf->m_nSwitchOrder[b];
    mf->m_nSwitchOrder[b] = t;
    // The line-up table of the team the user controls follows the list.
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    if (CTeam* team = tm ? tm->GetTeam(CTRL_TEAM_GAMEPLAY()) : nullptr) {
        const _LineUpEntry e = team->m_LineUp[a];
        team->m_LineUp[a] = team->m_LineUp[b];
        team->m_LineUp[b] = e;
    }
    m_bChanged = true;
}

void CTransferPlayerSelectionMenu::OnItemPressed()
{
    if (m_nCursor < 0) {
        GoNext();
        return;
    }
    const int p = SelectedPosition();
    if (m_nMarked < 0) {
        m_nMarked = p;
    } else if (m_nMarked == p) {
        m_nMarked = -1;
    } else {
        SwapPositions(m_nMarked, p);
        m_nMarked = -1;
    }
}

void CTransferPlayerSelectionMenu::ConfirmByFlow()
{
    CMenuFactory* mf = m_pMenuFactory;
    // The squad slot shown at the chosen list position: after rows were
    // swapped this is still the player the user sees there.
    const int slot = SlotAt(SelectedPosition());
    switch (mf->m_nFlow) {
    case kFlowSource: {
        mf->m_nTransferPlayerIndex = slot;
        const char* name = reinterpret_cast<const char*>(Player(slot).data + _PlayerDataBase::kName);
        const size_t n = strnlen(name, DataBaseLayout::kNameLength);
        std::memcpy(mf->m_szTransferPlayerName, name, n);
        mf->m_szTransferPlayerName[n] = 0;
        mf->m_nFlow = kFlowDestination;
        mf->ChangeMenu(kTeamPicker);
        break;
    }
    case kFlowPlayerEdit:
    case kFlowRenamed:
        mf->m_nFlow = kFlowPlayerEdit;
        mf->m_nRenamePlayerIndex = slot;
        mf->ChangeMenu(kNameEntry);
        break;
    case kFlowTransferred:
        mf->ChangeMenu(kEditorTeamMenu);
        mf->m_nFlow = kFlowEditorTeams;
        break;
    case kFlowHeroModel: {
        mf->m_nHeroModelSlot = slot;
        CTournament* store = CTournament::GetTournament();
        if (CBecomeLegend* career = store ? store->GetBecomeLegend() : nullptr)
            career->CreateTemplateHero(mf->m_nHeroModelTeam, slot);
        mf->m_nFlow = kFlowHeroCreate;
        mf->ChangeMenu(kCreateHeroMenu);
        break;
    }
    default:
        break;
    }
}

void CTransferPlayerSelectionMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    if (m_bQuestion) {
        // Keep leaves the order as it is now; discard puts back the order
        // found on entry. Either way the screen then goes back.
        if (m_nCursor == kAnswerDiscard) {
            for (int i = 0; i < kSquadSlots; ++i)
                m_pMenuFactory->m_nSwitchOrder[i] = m_nSavedOrder[i];
        } else if (m_nCursor != kAnswerKeep) {
            return;
        }
        m_bQuestion = false;
        m_bChanged = false;
        m_nTouchVariant = 0;
        m_bShowBack = true;
        m_bShowNext = true;
        m_nCursor = 0;
        GoBack();
        return;
    }
    if (m_nMarked >= 0)
        return;
    if (m_nPlayerCount <= 0 && m_pMenuFactory->m_nFlow != kFlowTransferred)
        return;
    ConfirmByFlow();
}

void CTransferPlayerSelectionMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_nMarked >= 0) {
        m_nMarked = -1;
        return;
    }
    if (m_bChanged && !m_bQuestion) {
        m_bQuestion = true;
        m_bShowBack = false;
        m_bShowNext = false;
        m_nTouchVariant = kQuestionList;
        m_nCursor = -1;
        return;
    }
    CMenuFactory* mf = m_pMenuFactory;
    switch (mf->m_nFlow) {
    case kFlowPlayerEdit:
    case kFlowRenamed:
        mf->m_nFlow = kFlowPlayerEdit;
        mf->ChangeMenu(kTeamPicker);
        break;
    case kFlowSource:
    case kFlowHeroModel:
        mf->ChangeMenu(kTeamPicker);
        break;
    default:
        break;
    }
}

void CTransferPlayerSelectionMenu::DrawBG(CGraphics* g) { CMenu::DrawBG(g); }

void CTransferPlayerSelectionMenu::DrawTitle(CGraphics* g)
{
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    int title = -1, second = -1;
    switch (flow) {
    case kFlowSource: title = 1638; second = 1638; break;
    case kFlowTransferred: title = 1638; break;
    case kFlowPlayerEdit: title = 1671; second = 1939; break;
    case kFlowRenamed: title = 1660; second = 1660; break;
    default: break;
    }
    // In editor mode 0 the second title covers the first.
    if (second >= 0 && m_pMenuFactory && m_pMenuFactory->m_nTransferMode == 0)
        title = second;
    if (title >= 0)
        CMenu::DrawTitle(g, title);
}

void CTransferPlayerSelectionMenu::DrawCommentary(CGraphics* g)
{
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : 0;
    const int textId = flow == kFlowSource ? 1661 : flow == kFlowPlayerEdit ? 1662
                     : flow == kFlowTransferred ? 1657 : flow == kFlowRenamed ? 1663 : -1;
    CFont* f = Font(2);
    if (textId < 0 || !f || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int boxX = W / 2, boxW = W / 2 - 10;
    char* text = StringInGame::GetText(textId);
    f->UpdateStringSize(text, false);
    const int width = f->GetMeasuredWidth();
    f->SetFontColor(0);
    g->SetClip(boxX, 0, boxW, 30);
    if (width <= boxW) {
        f->DrawString(g, text, boxX + boxW / 2, 8, 17);
    } else {
        // Wider than the box: it runs leftwards and comes in again at the
        // right edge once it has gone past the left one.
        const int x = boxX + boxW - m_nCommentaryScroll;
        f->DrawString(g, text, x, 8, 20);
        if (++m_nCommentaryScroll > boxW + width)
            m_nCommentaryScroll = 0;
    }
    g->SetClip(0, 0, W, m_pGame->GetViewportHeight());
}

void CTransferPlayerSelectionMenu::DrawPlayerList(CGraphics* g, int x, int y)
{
    CFont* f = Font(3);
    const int rows = m_nPlayerCount - m_nTopRow < kWindowRows ? m_nPlayerCount - m_nTopRow : kWindowRows;
    for (int r = 0; r < rows; ++r) {
        const int position = m_nTopRow + r;
        const int slot = SlotAt(position);
        const _PlayerDataBase& p = Player(slot);
        const int ry = y + kRowStep * r;
        const bool cursor = r == m_nCursor && !m_bQuestion;
        g->m_color = position == m_nMarked ? 0xE0C04040 : cursor ? StrategyBoard::kLitRow : StrategyBoard::kRow;
        g->FillRect(x, ry, 398, kRowStep - 3);
        if (!f)
            continue;
        char number[8];
        std::snprintf(number, sizeof number, "%d", p.data[_PlayerDataBase::kShirtNumber]);
        f->SetFontColor(0);
        f->DrawString(g, number, x + 18, ry + kRowStep / 2 - 1, 3);
        const int flags = DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
        const int id = p.PlayerID();
        const char* shown = id >= 0 && CTournament::GetTournament() && id < CTournament::GetTournament()->GetPlayerCount()
                                ? CDataBase::GetPlayerName((unsigned short)id)
                                : p.Name();
        char name[DataBaseLayout::kNameLength + 1];
        const size_t n = strnlen(shown, DataBaseLayout::kNameLength);
        std::memcpy(name, shown, n);
        name[n] = 0;
        f->DrawString(g, name, x + 50, ry + kRowStep / 2 - 1, 6);
        f->DrawString(g, (flags & 1) ? (char*)"GK" : (char*)"", x + 370, ry + kRowStep / 2 - 1, 3);
    }
    // Arrows while more rows lie above or below the window.
    g->m_color = 0xFFFFFFFF;
    if (m_nTopRow > 0)
        g->FillTriangle(x + 199, y - 14, x + 189, y - 4, x + 209, y - 4);
    if (m_nTopRow + kWindowRows < m_nPlayerCount)
        g->FillTriangle(x + 199, y + kRowStep * kWindowRows + 10, x + 189, y + kRowStep * kWindowRows,
                        x + 209, y + kRowStep * kWindowRows);
}

void CTransferPlayerSelectionMenu::DrawPlayerInfo(CGraphics* g)
{
    if (m_nPlayerCount <= 0)
        return;
    const _PlayerDataBase& p = Player(SlotAt(SelectedPosition()));
    CFont* f = Font(3);
    if (!f)
        return;
    const int id = p.PlayerID();
    CTournament* store = CTournament::GetTournament();
    const char* shown = id >= 0 && store && id < store->GetPlayerCount() ? CDataBase::GetPlayerName((unsigned short)id)
                                                                          : p.Name();
    std::string positions;
    const int flags = DataBaseLayout::GetU16(p.data + _PlayerDataBase::kPositionFlags);
    for (int b = 0; b < 16; ++b) {
        const int t = (flags & (1 << b)) ? CTeamManager::GetPosTextIndex(1 << b, 1) : -1;
        if (t >= 3 && t <= 21) {
            if (!positions.empty())
                positions += " ";
            positions += StringInGame::GetText(t);
        }
    }
    std::string values[6];
    values[0] = std::string(shown, strnlen(shown, DataBaseLayout::kNameLength));
    values[1] = StringInGame::GetText(2504 + p.data[_PlayerDataBase::kNation]);
    values[2] = std::to_string((int)p.data[_PlayerDataBase::kAge]);
    values[3] = positions;
    values[4] = std::to_string((int)p.data[_PlayerDataBase::kHeight]) + StringInGame::GetText(249);
    values[5] = std::to_string((int)p.data[_PlayerDataBase::kWeight]) + StringInGame::GetText(250);
    for (int i = 0; i < 6; ++i) {
        const int ry = 120 + 34 * i;
        f->SetFontColor(5);
        f->DrawString(g, 1567 + i, 512, ry, 6);
        char value[96];
        std::snprintf(value, sizeof value, "%s", values[i].c_str());
        f->SetFontColor(0);
        f->DrawString(g, value, 807, ry, 10);
        g->m_color = kBorder;
        g->DrawLine(512, ry + 16, 807, ry + 16);
    }
}

void CTransferPlayerSelectionMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    DrawCommentary(g);
    if (!m_bQuestion) {
        g->m_color = kBorder;
        g->DrawRect(40, 55, 426, 375);
        g->DrawRect(495, 55, 330, 375);
        DrawPlayerList(g, kListX, kListY);
        char team[40];
        const char* name = m_nTeam >= 0 && m_nTeam < DataBaseLayout::kTeamCount
                               ? CDataBase::GetTeamName((unsigned short)m_nTeam) : "";
        std::snprintf(team, sizeof team, "%.*s", 30, name);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, team, 660, 100, 3);
        }
        // The panel header names what the switch beside it shows next.
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_02, g, 5, 416, 60);
        if (CFont* f = Font(3)) {
            f->SetFontColor(0);
            f->DrawString(g, m_bBoard ? 83 : 112, 406, 80, 10);
        }
        if (m_bBoard)
            StrategyBoard::Paint(g, m_pGame, m_pMenuFactory, Font(3), kBoardX, kBoardY, m_nFormation, -1);
        else
            DrawPlayerInfo(g);
        return;
    }
    const int W = m_pGame->GetViewportWidth(), H = m_pGame->GetViewportHeight();
    g->m_color = 0x80000000;
    g->FillRect(240, 128, 387, 224);
    g->m_color = kBorder;
    g->DrawRect(240, 128, 387, 224);
    CFont* f = Font(5);
    if (f) {
        char* text = StringInGame::GetText(kQuestionText);
        f->SetFontColor(0);
        f->InitPage(text, 270);
        f->DrawPage(g, text, W / 2, H / 2 - 40, 3, 0);
    }
    if (CFont* f3 = Font(3)) {
        f3->SetFontColor(0);
        f3->DrawString(g, kQuestionHeader, 110, 90, 20);
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == kAnswerDiscard ? 9 : 8, 261, 290);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, m_nCursor == kAnswerKeep ? 9 : 8, 474, 290);
        f3->DrawString(g, kNoText, 328, 313, 3);
        f3->DrawString(g, kYesText, 542, 313, 3);
    }
}
