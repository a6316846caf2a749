/*
 * Lets the user pick one of 24 formations as a row in a main list plus one of three variants in a
 * list that slides open beneath it. Taps and swipes change the row or variant and pass through
 * ChooseFormation, which keeps the menu factory's edited formation and strategy, shared with other
 * screens, in step with the working team. OnEnter has to run first, since it fills those shared
 * values from the team's record. Nothing reaches the save file until GoNext stores them. The
 * sliding is counted in DrawItems, so some input is accepted or ignored depending on how many
 * frames have been drawn.
 */
#include "src/game/menus/editor/TransferStrategyMenu.h"

#include <cstdio>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/editor/StrategyBoard.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/Touchpad.h"

// The order matters: entry i matches byte kTactics + i of the team record and argument i of the
// strategy that GoNext stores. Entry 2, for example, is tactic word 13.
const int CTransferStrategyMenu::kStrategyWords[5] = {0, 11, 13, 12, 18};

namespace {

enum { kTitleText = 1675, kStrategyTab = 83, kTacticsTabText = 1404 };
enum : unsigned { kBorder = 0xFF533D85 };
enum { kRowX = 40, kRowY = 81, kRowStep = 37, kRowW = 300, kRowH = 34 };
enum { kBoardX = 520, kBoardY = 121 };
// Equal to kRowStep, so dragging by the height of one row moves the cursor by one row.
enum { kSwipeStep = 37 };

CDevice* DeviceOf(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetDevice() : nullptr;
}

}  // namespace

CTransferStrategyMenu::CTransferStrategyMenu(CMenuFactory* factory)
    : CMenu(factory), m_nMainFormation(0), m_nVariant(0), m_nTransition(0), m_nSubTop(kRowY), m_bSwipe(false),
      m_nSwipeAnchor(0), m_nEditedTeam(0)
{
    m_nItemCount = kMainFormations;
}

int CTransferStrategyMenu::Load()
{
    (void)(m_pMenuFactory ? m_pMenuFactory->GetFormationPreview() : nullptr);
    return 1;
}

// Null as soon as one link of the chain is missing; callers test the result before using it.
CTeam* CTransferStrategyMenu::WorkingTeam() const
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CTeamManager* tm = ai ? ai->GetTeamManager() : nullptr;
    return tm ? tm->GetTeam(CMenu::GetTeamIDInCurrentState()) : nullptr;
}

// Without a team all five values become -1, and GoNext reads -1 in the first one as "no strategy
// to store".
void CTransferStrategyMenu::CopyStrategyWords(CTeam* team, int* out)
{
    for (int i = 0; i < 5; ++i)
        out[i] = team ? team->GetTeamTactic(kStrategyWords[i]) : -1;
}

void CTransferStrategyMenu::OnEnter()
{
    m_nItemCount = kMainFormations;
    m_nCursor = 0;
    if (!m_pMenuFactory)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    m_nEditedTeam = mf->m_nEditedTeam;
    CTeam* team = WorkingTeam();
    CDevice* device = DeviceOf(m_pGame);
    // The stored formation and its default tactic, then the stored strategy
    // over it when the team's record holds one.
    _TeamDataBase record;
    // Cleared first, so whatever LoadTeamInfo leaves unfilled reads as zero.
    std::memset(&record, 0, sizeof record);
    CTeam::LoadTeamInfo(m_nEditedTeam, &record);
    int f = record.Formation();
    if (f < 0 || f >= kFormations)
        f = 0;
    // The default tactic has to go in before the stored strategy below, which would otherwise be
    // overwritten by it.
    if (device && team)
        device->LoadDefaultTeamTactic(team, f);
    // The unsigned comparison also rejects negative team numbers: -1 turns into a huge value and
    // fails the test.
    if ((unsigned)m_nEditedTeam < (unsigned)DataBaseLayout::kTeamCount && team) {
        const STeamExDatabase* ex = CDataBase::GetTeamInfo((unsigned short)m_nEditedTeam);
        // The cast reads each stored byte as signed, so 0xFF gives -1 and not 255.
        if (ex && ex->data[STeamExDatabase::kTacticsEdited])
            for (int i = 0; i < 5; ++i)
                team->SetTeamTactic(kStrategyWords[i], (int8_t)record.data[_TeamDataBase::kTactics + i]);
    }
    CopyStrategyWords(team, mf->m_nEditedStrategy);
    // A valid formation already held by the factory wins over the stored one; the stored one is
    // used only when the factory's value is out of range.
    if (mf->m_nEditedFormation < 0 || mf->m_nEditedFormation >= kFormations)
        mf->m_nEditedFormation = f;
    else
        f = mf->m_nEditedFormation;
    // Formations are numbered main * 3 + variant: 14 gives main formation 4 and variant 2, and
    // CurrentFormation puts them together again.
    m_nMainFormation = f / kVariants;
    m_nCursor = m_nMainFormation;
    m_nVariant = f % kVariants;
    if (team)
        team->LoadFormationInfo(f);
    mf->SetCurrentAnimation(MENU_SPRITE_SHARED, 0, 2, true);
    mf->SetCurrentAnimation(MENU_SPRITE_SHARED, 1, 3, true);
    mf->SetCurrentAnimation(MENU_SPRITE_SHARED, 2, 4, true);
    mf->SetCurrentAnimation(MENU_SPRITE_SHARED, 3, 5, true);
    m_nTransition = 0;
    m_bSwipe = false;
    m_nTouchVariant = kListMain;
    m_nSubTop = m_nMainFormation * kRowStep + kRowY;
    m_bShowBack = true;
    m_bShowNext = true;
}

// Brings the shared edit state in line with the current row and variant. The up action ends after
// clearing the player offsets; the other callers go on to update the match info and the working
// team's formation.
void CTransferStrategyMenu::ChooseFormation(bool setDefaultFlag, bool fromUp)
{
    if (!m_pMenuFactory)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    const int f = CurrentFormation();
    CTeam* team = WorkingTeam();
    // Only a real change loads the default tactic. Choosing the same formation again keeps the
    // strategy words as they are.
    if (f != mf->m_nEditedFormation) {
        if (CDevice* device = DeviceOf(m_pGame))
            if (team)
                device->LoadDefaultTeamTactic(team, f);
        CopyStrategyWords(team, mf->m_nEditedStrategy);
        if (setDefaultFlag)
            mf->m_bDefaultTactic = true;
    }
    mf->m_nEditedFormation = f;
    if (fromUp) {
        mf->ClearPlayerFormationOffset();
        return;
    }
    if (CDevice* device = DeviceOf(m_pGame))
        device->GetMatchInfo()->m_nFormation[CMenu::GetTeamIDInCurrentState()] = (uint16_t)f;
    if (team)
        team->LoadFormationInfo(f);
}

void CTransferStrategyMenu::OnItemMoveDown()
{
    CMenu::OnItemMoveDown();
    if (m_nCursor < 0)
        return;  // past the last row: the formation stays as it is
    if (m_nTouchVariant == kListMain) {
        // Tapping the row that is already chosen opens its variants, but only once the count is
        // below zero, when the closing slide is over. Until then the tap just selects the same row
        // again.
        if (m_nCursor == m_nMainFormation && m_nTransition < 0) {
            m_bShowBack = false;
            m_bShowNext = false;
            // The opening slide counts up from 0, while the idle main list keeps counting down
            // below it.
            m_nTransition = 0;
            m_nTouchVariant = kListSub;
            m_nSubTop = m_nMainFormation * kRowStep + kRowY;
        } else {
            m_nMainFormation = m_nCursor % kMainFormations;
        }
    } else {
        m_nVariant = m_nCursor % kVariants;
    }
    ChooseFormation(true, false);
}

void CTransferStrategyMenu::OnItemMoveUp()
{
    CMenu::OnItemMoveUp();
    if (m_nCursor < 0)
        return;
    if (m_nTouchVariant == kListMain) {
        if (m_nCursor == m_nMainFormation)
            m_nTouchVariant = kListSub;
        else
            m_nMainFormation = m_nCursor % kMainFormations;
    } else {
        m_nVariant = m_nCursor % kVariants;
    }
    ChooseFormation(false, true);
}

// Closes the variant list and keeps the variant. It is refused until the opening slide has
// finished, which takes 17 drawn frames from a count of 0.
void CTransferStrategyMenu::OnItemMoveRight()
{
    if (m_nTouchVariant != kListSub || m_nTransition <= kTransitionFrames)
        return;
    m_nTouchVariant = kListMain;
    // Starting at 16 and counting down plays the same slide backwards.
    m_nTransition = kTransitionFrames;
    m_nCursor = m_nMainFormation;
    m_nSubTop = m_nMainFormation * kRowStep + kRowY;
    m_bShowBack = true;
    m_bShowNext = true;
}

void CTransferStrategyMenu::OnItemMoveLeft()
{
    if (m_nTouchVariant != kListSub || m_nTransition <= kTransitionFrames)
        return;
    // Read before OnItemMoveRight, which overwrites the cursor with the main row. A cursor of -1
    // keeps the present variant.
    const int subCursor = m_nCursor < 0 ? m_nVariant : m_nCursor;
    OnItemMoveRight();
    m_nVariant = subCursor % kVariants;
}

// Saves nothing; the edited formation and strategy stay in the factory.
void CTransferStrategyMenu::OnItemPageUp()
{
    m_nCursor = 0;
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(kTacticsTab);
}

// Writes the edits and returns to the team picker. Without a tournament store the screen still
// changes, but nothing is written.
void CTransferStrategyMenu::GoNext()
{
    if (!m_pMenuFactory)
        return;
    CMenuFactory* mf = m_pMenuFactory;
    if (CTournament* store = CTournament::GetTournament()) {
        store->EditTeamFormation(mf->m_nEditedTeam, mf->m_nEditedFormation);
        if (mf->m_nEditedStrategy[0] != -1)
            store->EditTeamStrategy(mf->m_nEditedTeam, mf->m_nEditedStrategy[0], mf->m_nEditedStrategy[1],
                                    mf->m_nEditedStrategy[2], mf->m_nEditedStrategy[3], mf->m_nEditedStrategy[4]);
        store->Save();
    }
    mf->m_nFlow = kFlowEditor;
    mf->ChangeMenu(kTeamPicker);
}

// Leaves without storing anything. When opened from the pause flow it returns to the pause screen
// and leaves the flow value alone.
void CTransferStrategyMenu::GoBack()
{
    if (!m_pMenuFactory)
        return;
    if (m_pMenuFactory->m_nFlow == kFlowPause) {
        m_pMenuFactory->ChangeMenu(kPauseScreen);
        return;
    }
    m_pMenuFactory->m_nFlow = kFlowEditor;
    m_pMenuFactory->ChangeMenu(kTeamPicker);
}

void CTransferStrategyMenu::Update()
{
    CMenu::Update();
    // A vertical swipe over the list steps the cursor one row per 37 pixels.
    CTouchpad* pad = m_pGame ? m_pGame->GetTouchpad() : nullptr;
    if (!pad)
        return;
    const stTouchPoint p = pad->GetPoint();
    if (!pad->IsPressed()) {
        m_bSwipe = false;
        return;
    }
    // The first pressed frame inside the list area only sets the anchor, so a plain tap moves
    // nothing here.
    if (!m_bSwipe) {
        if (p.x >= 30 && p.x <= 279 + 60 && p.y >= 70 && p.y <= 279 + 100) {
            m_bSwipe = true;
            m_nSwipeAnchor = p.y;
        }
        return;
    }
    const int dy = p.y - m_nSwipeAnchor;
    if (dy >= kSwipeStep || dy <= -kSwipeStep) {
        // The anchor jumps to the finger, so one update gives at most one step: from an anchor of
        // 200, a finger at 237 steps down once, and so does one at 290.
        m_nSwipeAnchor = p.y;
        const bool sub = m_nTouchVariant == kListSub;
        const int last = sub ? kVariants - 1 : kMainFormations - 1;
        int c = m_nCursor + (dy > 0 ? 1 : -1);
        // At either end the cursor is held and no sound plays. ChooseFormation still runs, but
        // with the formation unchanged it leaves the tactic alone.
        if (c > last)
            c = last;
        else if (c < 0)
            c = 0;
        else
            FrontDraw::Sound(m_pGame, 373);
        m_nCursor = c;
        if (sub)
            m_nVariant = c % kVariants;
        else
            m_nMainFormation = c % kMainFormations;
        ChooseFormation(true, false);
    }
}

void CTransferStrategyMenu::DrawBG(CGraphics* g)
{
    CMenu::DrawBG(g);
    if (!g)
        return;
    g->m_color = kBorder;
    g->DrawRect(9, 60, 835, 369);
    g->DrawRect(9, 60, 835, 62);
    StrategyBoard::Tab(g, 60, 74, true);
    StrategyBoard::Tab(g, 537, 74, false);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, kStrategyTab, 190, 91, 3);
        f->DrawString(g, kTacticsTabText, 672, 91, 3);
    }
}

void CTransferStrategyMenu::DrawTitle(CGraphics* g) { CMenu::DrawTitle(g, kTitleText); }

void CTransferStrategyMenu::DrawFormations(CGraphics* g)
{
    CFont* f = Font(3);
    for (int r = 0; r < kMainFormations; ++r) {
        const int y = kRowY + kRowStep * r;
        // Lit by the cursor and not by m_nMainFormation, so a cursor of -1 lights no row.
        const bool lit = r == m_nCursor && m_nTouchVariant == kListMain;
        g->m_color = lit ? StrategyBoard::kLitRow : StrategyBoard::kRow;
        g->FillRect(kRowX, y + 40, kRowW, kRowH);
        char label[16];
        // The first variant's label stands for the whole main formation.
        StrategyBoard::FormationLabel(m_pGame, r * kVariants, label, sizeof label);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, label, kRowX + kRowW / 2, y + 40 + kRowH / 2, 3);
        }
    }
}

void CTransferStrategyMenu::DrawSubFormations(CGraphics* g)
{
    CFont* f = Font(3);
    // Starts 3 pixels below the header, the same gap as between rows. With the header at the top,
    // m_nSubTop is 81 and the variants begin at 158, 195 and 232.
    const int top = m_nSubTop + 40 + kRowH + 3;
    static const char kVariantName[kVariants] = {'A', 'B', 'C'};
    for (int v = 0; v < kVariants; ++v) {
        const int y = top + v * kRowStep;
        g->m_color = v == m_nVariant ? StrategyBoard::kLitRow : StrategyBoard::kRow;
        g->FillRect(kRowX + 32, y, kRowW - 64, kRowH);
        // A full label of 15 characters, two spaces and the variant letter take 19 bytes with the
        // terminator, so text cannot be cut.
        char label[16], text[24];
        StrategyBoard::FormationLabel(m_pGame, m_nMainFormation * kVariants + v, label, sizeof label);
        std::snprintf(text, sizeof text, "%s  %c", label, kVariantName[v]);
        if (f) {
            f->SetFontColor(0);
            f->DrawString(g, text, kRowX + kRowW / 2, y + kRowH / 2, 3);
        }
        if (v == m_nVariant) {
            // The choose arrow at the left, the close arrow (mirrored) at the right.
            g->m_color = 0xFFFFFFFF;
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 9, kRowX, y + 3);
            FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_INTERFACE, g, 10, kRowX + kRowW - 26, y + 3);
        }
    }
}

void CTransferStrategyMenu::DrawAnimSubFormations(CGraphics* g)
{
    // The header slides from the chosen row to the top of the list.
    const int t = m_nTransition < 0 ? 0 : m_nTransition > kTransitionFrames ? kTransitionFrames : m_nTransition;
    const int from = m_nMainFormation * kRowStep + kRowY;
    // For main formation 4, from is 229; at t = 8 the header is at 229 - 148 * 8 / 16 = 155, and
    // at t = 16 it reaches 81.
    const int y = from + (kRowY - from) * t / kTransitionFrames;
    g->m_color = StrategyBoard::kLitRow;
    g->FillRect(kRowX, y + 40, kRowW, kRowH);
    char label[16];
    StrategyBoard::FormationLabel(m_pGame, m_nMainFormation * kVariants, label, sizeof label);
    if (CFont* f = Font(3)) {
        f->SetFontColor(0);
        f->DrawString(g, label, kRowX + kRowW / 2, y + 40 + kRowH / 2, 3);
    }
    // DrawSubFormations hangs its rows from this value, so the header has to be drawn first.
    m_nSubTop = y;
}

// Advances the transition by one per call: up while the variant list is open, down while the main
// list shows. The input handlers test this count, so without drawing the lists can neither finish
// opening nor closing.
void CTransferStrategyMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    if (m_nTouchVariant == kListSub) {
        ++m_nTransition;
        DrawAnimSubFormations(g);
        if (m_nTransition > kTransitionFrames)
            DrawSubFormations(g);
    } else {
        --m_nTransition;
        if (m_nTransition > 0)
            DrawAnimSubFormations(g);
        else
            DrawFormations(g);
    }
    StrategyBoard::Paint(g, m_pGame, m_pMenuFactory, Font(3), kBoardX, kBoardY, CurrentFormation(), -1);
}
