/*
 * Asks one question at a time and carries out the answer. OnEnter turns the factory's flow value
 * and the previous screen into a kind, and that kind then selects the texts, the background, the
 * buttons and the action. An answer reaches GoNext as the cursor, 0 for yes and 1 for no, and goes
 * on to Yes or No; GoBack leaves without an answer where BackTarget names a screen. A new kind
 * therefore has to be considered in each of these switches and in both text tables.
 */
#include "src/game/menus/frontend/ConfirmMenu.h"

#include <cstdio>
#include <cstring>

#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/GameMatchHost.h"
#include "src/game/ReplaySave.h"
#include "src/game/ShellGlobals.h"
#include "src/game/ai/AIManager.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/multiplayer/MPScreens.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"

void (*g_pfnExitApplication)() = nullptr;

// Indexed by kind, with 0 meaning no title. The tables end at kind 16, so the back-only and
// quit-program kinds, 17 and 18, lie past the end and need a range check before indexing.
const int CConfirmMenu::kMenuTitle[kTableSize] = {1837, 0,    1696, 1696, 1696, 1696, 1696, 1983, 1696,
                                                  1837, 1591, 1925, 1622, 1591, 1591, 0,    0};
// The questions that quit or leave say what they quit or leave.
const int CConfirmMenu::kMessageText[kTableSize] = {1367, 2612, 2613, 2614, 2615, 2616, 2616, 1367, 2617,
                                                    1367, 1367, 2100, 2100, 1367, 1367, 2457, 2339};

namespace {

enum { kSoundBack = 372, kYes = 0, kNo = 1 };
enum { kHeaderText = 1614, kYesText = 238, kNoText = 2337, kBorder = 0xFF533D85 };
// Quitting and leaving are answered YES or NO; the program's own question.
enum { kAnswerYes = 206, kAnswerNo = 207, kQuitProgramText = 2618 };
// The button plates: no at the left, yes at the right; the continue
// question puts them closer together.
enum { kNoX = 250, kYesX = 480, kButtonY = 303, kButtonW = 138, kButtonH = 58 };

}  // namespace

CConfirmMenu::CConfirmMenu(CMenuFactory* factory)
    : CMenu(factory), m_nKind(kKindBackOnly), m_bTwoButton(false), m_bWaiting(false), m_brief{}, m_nOpener(0)
{
    m_nItemCount = 3;
}

// The order of the tests decides. Flow 70 wins over any previous screen, then the replay list
// (106), then the flow values, and the previous screen alone comes last. Coming from 19, flow 0
// asks to save, flow 3 asks to quit the match, and an unlisted flow such as -1 asks to leave the
// competition. The same number can mean different things: flow 58 saves, while previous screen 58
// is the online lobby.
int CConfirmMenu::ChooseKind(int flow, int previous)
{
    if (flow == 70)
        return kKindChallengeNotice;
    if (previous == 106)
        return flow == 55 ? kKindDeleteReplay : kKindOverwriteReplay;
    if (previous == 19 && flow == 0)
        return kKindSaveCompetition;
    switch (flow) {
    case 3: return kKindQuitMatch;
    case 4: return kKindQuitTraining;
    case 12: return kKindQuitRematch;
    case 19: return kKindLeaveLegend;
    case 56: return kKindMasterLeagueNotice;
    case 57: return kKindLegendNotice;
    case 13: return kKindLeaveMasterLeague;
    case 58: return kKindSaveMasterLeague;
    case 59: return kKindSaveLegend;
    case 71:
    case 72: return kKindChallengeNotice;
    case 75: return kKindQuitProgram;
    default: break;
    }
    switch (previous) {
    case 19: return kKindLeaveCompetition;
    case 58: return kKindOnlineLobby;
    case 36: return kKindLeaveOnlineLeague;
    case 130: return kKindContinueMatch;
    default: break;
    }
    // No opener asks this: a popup that only offers the way back, never
    // the destructive answer of an earlier question.
    return kKindBackOnly;
}

void CConfirmMenu::OnEnter()
{
    const int previous = m_pMenuFactory ? m_pMenuFactory->GetPreviousMenuId() : -1;
    // Back from the news reader the same question stays.
    if (previous == 110)
        return;
    // The base class goes first so that the values set below are the ones that stand. The early
    // return above skips all of this, which keeps the kind, the opener and the loaded brief.
    CMenu::OnEnter();
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : -1;
    m_bCountDown = m_pMPManager != nullptr && CMultiPlayerManager3::m_iNetworkMode != 0;
    if (m_bCountDown) {
        m_nCountDownX = 430;
        m_nCountDownY = 0;
    }
    m_bWaiting = false;
    // No answer is selected at the start, so GoNext does neither Yes nor No until a button has
    // been chosen.
    m_nCursor = -1;
    m_bShowNext = false;
    m_bShowBack = false;
    m_nItemCount = 3;
    m_nOpener = previous;
    m_nKind = ChooseKind(flow, previous);
    if (m_nKind == kKindContinueMatch) {
        std::memset(&m_brief, 0, sizeof(m_brief));
        // The buffer starts zeroed, so without a tournament the brief decodes to team 0 against
        // team 0, 0:0, clock 0.
        uint8_t raw[CTournament::kMatchBriefSize] = {};
        if (CTournament* t = CTournament::GetTournament())
            t->LoadMatchBrief(raw, (int)sizeof(raw));
        // Joins four bytes, lowest first, so the result does not depend on the host's byte order
        // or on alignment.
        auto word = [&raw](int at) {
            return (uint32_t)raw[at] | ((uint32_t)raw[at + 1] << 8) | ((uint32_t)raw[at + 2] << 16) |
                   ((uint32_t)raw[at + 3] << 24);
        };
        m_brief.clock = word(0);
        m_brief.team0 = word(4);
        m_brief.team1 = word(8);
        m_brief.goals0 = (int32_t)word(12);
        m_brief.goals1 = (int32_t)word(16);
    }
    m_bTwoButton = m_nKind != kKindQuitTraining;
    m_bShowTicker = m_nKind != kKindQuitMatch && m_nKind != kKindChallengeNotice;
    // Flows 70 to 72 get variant 2 whatever the button flag says. Otherwise the quit-training
    // question gets 0 and the other kinds get 1.
    m_nTouchVariant = (flow == 70 || flow == 71 || flow == 72) ? 2 : (m_bTwoButton ? 1 : 0);
}

void CConfirmMenu::Update()
{
    CMenu::Update();
    // A finger over an answer lights the matching command-bar button.
    if (m_nHeldItem == kYes)
        m_nHeldKind = 0;
    else if (m_nHeldItem == kNo)
        m_nHeldKind = 1;
}

void CConfirmMenu::UpdateTouchpad()
{
    if (!m_bWaiting)
        CMenu::UpdateTouchpad();
}

void CConfirmMenu::ChangeMenu(int id)
{
    if (m_pMenuFactory)
        m_pMenuFactory->ChangeMenu(id);
}

// OnItemPressed also ends up here. Only "no" makes a sound at this point. With no answer chosen,
// the listed kinds drop the pending action and the rest leave it as it is.
void CConfirmMenu::GoNext()
{
    if (m_nCursor == kNo)
        FrontDraw::Sound(m_pGame, kSoundBack);
    if (m_nCursor == kYes) {
        Yes();
    } else if (m_nCursor == kNo) {
        No();
    } else {
        switch (m_nKind) {
        case 0: case 2: case 4: case 5: case 6: case 8: case 9:
            m_nPendingAction = kPendingNone;
            break;
        default:
            break;
        }
    }
}

// Needs the factory, because nearly every answer sets the flow value or changes the screen;
// without one, nothing happens at all. The tournament may be null, and each case tests it before
// use.
void CConfirmMenu::Yes()
{
    CTournament* t = CTournament::GetTournament();
    CMenuFactory* f = m_pMenuFactory;
    if (!f)
        return;
    switch (m_nKind) {
    case kKindOverwriteReplay:
        // The flow value is set before the screen changes, so the new screen can already read it
        // when it is entered.
        f->m_nFlow = 15;
        ChangeMenu(124);
        break;
    case kKindQuitMatch: {
        // Leave the match for the hub of the running mode.
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MENU);
        int target = 0;
        // The type is -1 outside a tournament, which matches none of the hub tests. Types 17 to 19
        // are tested before cup and league, so they reach their own hubs even if IsCup or IsLeague
        // is also true. Type 18 gives screen 81, a plain cup gives 19, and a match outside any
        // mode stays at 0.
        const int type = t && t->IsInTournament() ? t->GetCurTourType() : -1;
        if (type == 19) {
            target = 95;
        } else if (type == 18) {
            target = 81;
        } else if (type == 17) {
            f->m_nFlow = 10;
            target = 36;
        } else if (t && t->IsInTournament() && (t->IsCup() || t->IsLeague())) {
            target = 19;
        } else if (m_pMPManager && CMultiPlayerManager3::m_iNetworkMode == 3) {
            target = 58;
        }
        ChangeMenu(target);
        // Clears the in-memory marks that the continue question sets when answered yes, and below
        // them the tournament's own flag, so that all three agree that no match is being
        // continued.
        if (m_pGame) {
            m_pGame->m_bSavedMatch = false;
            if (m_pGame->GetMatchHost())
                m_pGame->GetMatchHost()->m_flags.continuingMatch = 0;
        }
        if (t)
            t->WriteMatchContinueFlag(false);
        break;
    }
    case kKindQuitTraining:
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MENU);
        ChangeMenu(22);
        break;
    case kKindQuitRematch:
        if (!(m_pMPManager && CMultiPlayerManager3::m_iNetworkMode == 3)) {
            // A two-phone player who leaves tells the other phone so, and
            // this phone's session ends here.
            if (m_pMPManager) {
                // The message has to go out before the manager is deleted. m_iNetworkMode is
                // static and so does not go away with the manager object; it is reset by hand
                // below.
                m_pMPManager->SendLeave();
                MPScreens::DeleteManager(m_pGame);
            }
            if (m_pGame)
                m_pGame->SetGameState(CGameState::GS_MENU);
            ChangeMenu(0);
            CMultiPlayerManager3::m_iNetworkMode = 0;
        }
        f->m_nFlow = -1;
        break;
    case kKindLeaveCompetition:
    case kKindLeaveMasterLeague:
    case kKindLeaveLegend:
        // Leaving does not save anything here. The online league case further down differs in that
        // it saves automatically first.
        if (t)
            t->ExitTournament();
        f->m_nFlow = -1;
        ChangeMenu(11);
        break;
    case kKindOnlineLobby:
        break;
    case kKindLeaveOnlineLeague:
        if (t) {
            // Saving must come before ExitTournament, while the tournament being left is still the
            // current one.
            t->AutoSaveTournament();
            f->m_nFlow = -1;
            t->ExitTournament();
        } else {
            f->m_nFlow = -1;
        }
        ChangeMenu(11);
        break;
    case kKindDeleteReplay: {
        // A leftover flow of 55 would make ChooseKind ask about deleting again the next time the
        // popup opens from screen 106, even when the question should be about overwriting.
        f->m_nFlow = -1;
        // The slot the replay list recorded when its delete button was
        // pressed (not the last replay watched).
        CReplaySave* replays = m_pGame ? m_pGame->GetReplaySave() : nullptr;
        if (replays)
            replays->DeleteReplay(f->m_nReplaySlot);
        ChangeMenu(106);
        break;
    }
    case kKindSaveCompetition:
        // "No" leads to the same hub without this call, so the save is the only difference between
        // the two answers. The two other save kinds work alike with screens 81 and 95.
        if (t)
            t->SaveTournament();
        ChangeMenu(19);
        break;
    case kKindMasterLeagueNotice:
        ChangeMenu(81);
        break;
    case kKindLegendNotice:
        ChangeMenu(95);
        break;
    case kKindSaveMasterLeague:
        if (t)
            t->SaveTournament();
        ChangeMenu(81);
        break;
    case kKindSaveLegend:
        if (t)
            t->SaveTournament();
        ChangeMenu(95);
        break;
    case kKindChallengeNotice:
        // Flows 71 and 72 move on to screen 133. With flow 70 the notice lies over a running
        // match, so no screen is changed.
        if (f->m_nFlow == 71 || f->m_nFlow == 72) {
            f->m_nFlow = -1;
            ChangeMenu(133);
        } else if (m_pGame && m_pGame->GetAIManager()) {
            // The challenge ends during the match: play on to the whistle.
            m_pGame->GetAIManager()->SetPaused(0, 0);
        }
        break;
    case kKindContinueMatch:
        if (m_pGame) {
            // Both marks are set before the switch to GS_MATCH, so the match state finds them in
            // place when it starts.
            m_pGame->m_bSavedMatch = true;
            if (m_pGame->GetMatchHost())
                m_pGame->GetMatchHost()->m_flags.continuingMatch = 1;
        }
        // The stored flag is cleared on "yes" as well as on "no", so either answer uses up the
        // offer.
        if (t)
            t->WriteMatchContinueFlag(false);
        if (m_pGame)
            m_pGame->SetGameState(CGameState::GS_MATCH);
        break;
    case kKindBackOnly:
        break;
    case kKindQuitProgram:
        g_appExit = true;
        std::puts("Call Exit!");
        // Flushed before the hook runs, so the text is out even if the hook never returns. With no
        // hook set, g_appExit alone carries the request.
        std::fflush(stdout);
        if (g_pfnExitApplication)
            g_pfnExitApplication();
        break;
    default:
        break;
    }
}

// For most kinds "no" is the same as going back. The cases listed first are the ones for which
// BackTarget gives -1, plus the competition save, which returns to 19 either way. The notices do
// nothing on "no", since there is nothing to refuse.
void CConfirmMenu::No()
{
    CTournament* t = CTournament::GetTournament();
    switch (m_nKind) {
    case kKindMasterLeagueNotice:
    case kKindLegendNotice:
    case kKindChallengeNotice:
        break;
    case kKindSaveCompetition:
        ChangeMenu(19);
        break;
    case kKindSaveMasterLeague:
        ChangeMenu(81);
        break;
    case kKindSaveLegend:
        ChangeMenu(95);
        break;
    case kKindContinueMatch:
        if (m_pGame) {
            m_pGame->m_bSavedMatch = false;
            if (m_pGame->GetMatchHost())
                m_pGame->GetMatchHost()->m_flags.continuingMatch = 0;
        }
        if (t)
            t->WriteMatchContinueFlag(false);
        ChangeMenu(4);
        break;
    default:
        if (BackTarget() >= 0)
            ChangeMenu(BackTarget());
        break;
    }
}

// A result of -1 means the question has to be answered: the notices, the two hub saves and the
// continue question cannot be left by going back.
int CConfirmMenu::BackTarget() const
{
    int target = -1;
    switch (m_nKind) {
    case kKindOverwriteReplay: case kKindDeleteReplay: target = 106; break;
    case kKindQuitMatch: case kKindQuitTraining: target = 1; break;
    case kKindQuitRematch: target = 50; break;
    case kKindLeaveCompetition: case kKindSaveCompetition: target = 19; break;
    case kKindLeaveMasterLeague: target = 81; break;
    case kKindLeaveLegend: target = 95; break;
    case kKindOnlineLobby: target = 58; break;
    case kKindLeaveOnlineLeague: target = 36; break;
    case kKindQuitProgram: target = 0; break;
    // Screen 109 is this popup, so going back to it would only open the popup again. That case,
    // and an unknown opener of -1, fall back to screen 0.
    case kKindBackOnly: target = (m_nOpener >= 0 && m_nOpener != 109) ? m_nOpener : 0; break;
    default: break;  // the notices, the save questions of a hub, continue
    }
    return target;
}

void CConfirmMenu::GoBack()
{
    if (BackTarget() >= 0)
        ChangeMenu(BackTarget());
    // Quitting a match, leaving a competition, master league or legend, and deleting a replay go
    // back without this sound. The other kinds play it, even when there is no screen to go back
    // to.
    switch (m_nKind) {
    case 1: case 4: case 5: case 6: case 9:
        break;
    default:
        FrontDraw::Sound(m_pGame, kSoundBack);
        break;
    }
}

void CConfirmMenu::DrawBG(CGraphics* g)
{
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : -1;
    if (m_nKind == kKindQuitMatch) {
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, 0, 0, 195);
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, 1, 403, 0);
        // A challenge notice with flow 70 gets no background here, because it is shown during the
        // match; with 71 or 72 it gets the normal menu background.
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, 2, 310, 157);
    } else if (m_nKind != kKindChallengeNotice || flow == 71 || flow == 72) {
        CMenu::DrawBG(g);
    }
    if (m_nKind == kKindContinueMatch || m_nKind == kKindQuitProgram)
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG, g, 3, 0, 0);
    if (m_nKind == kKindQuitProgram)
        m_bShowTicker = false;
}

void CConfirmMenu::DrawTitle(CGraphics* g)
{
    // The range check has to come before the table is read, since kinds 17 and 18 are beyond its
    // end.
    if (m_nKind == kKindQuitMatch || m_nKind == kKindChallengeNotice || m_nKind == kKindContinueMatch ||
        m_nKind == kKindQuitProgram || m_nKind < 0 || m_nKind >= kTableSize)
        return;
    if (kMenuTitle[m_nKind])
        CMenu::DrawTitle(g, kMenuTitle[m_nKind]);
}

namespace {

// The outline lies one pixel outside the fill at the top left: a box at 150, 127 is outlined from
// 149, 126. The fill is partly transparent black, and the colour goes back to opaque white so that
// later drawing is not tinted.
void Box(CGraphics* g, int x, int y, int w, int h)
{
    g->m_color = kBorder;
    g->DrawRect(x - 1, y - 1, w + 1, h + 1);
    g->m_color = 0xC0000000;
    g->FillRect(x, y, w, h);
    g->m_color = 0xFFFFFFFF;
}

void Page(CFont* f, CGraphics* g, int textId, int width, int x, int y)
{
    if (!f)
        return;
    char* text = StringInGame::GetText(textId);
    f->SetFontColor(0);
    // The text is laid out for the given width first, and DrawPage then draws that layout, so both
    // calls must get the same text.
    f->InitPage(text, width);
    f->DrawPage(g, text, x, y, 3, 0);
}

}  // namespace

void CConfirmMenu::DrawItems(CGraphics* g)
{
    if (!g || !m_pGame)
        return;
    const int W = m_pGame->GetViewportWidth();
    const int H = m_pGame->GetViewportHeight();
    const int flow = m_pMenuFactory ? m_pMenuFactory->m_nFlow : -1;
    CFont* label = Font(5);
    // Lights the plate when the answer is selected or held under a finger. Plates share one height
    // on the screen, while each caption brings its own position. Without a font the plate is still
    // drawn.
    auto button = [&](int item, int x, int textId, int tx, int ty) {
        const bool lit = m_nCursor == item || m_nHeldItem == item;
        g->m_color = 0xFFFFFFFF;
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, lit ? 9 : 8, x, kButtonY);
        if (label) {
            label->SetFontColor(0);
            label->DrawString(g, textId, tx, ty, 3);
        }
    };

    if (m_nKind == kKindContinueMatch) {
        Box(g, 150, 127, 554, 235);
        // Only the low 16 bits hold the team number: 0x0001000C gives team 12. The value comes
        // from saved data, so it is compared with kTeamCount before each flag or name lookup.
        const int team0 = (int)(m_brief.team0 & 0xFFFF), team1 = (int)(m_brief.team1 & 0xFFFF);
        if (m_pMenuFactory && team0 < CMenuFactory::kTeamCount)
            m_pMenuFactory->DrawFlag(g, team0, W / 2 - 220, 189);
        if (m_pMenuFactory && team1 < CMenuFactory::kTeamCount)
            m_pMenuFactory->DrawFlag(g, team1, W / 2 + 140, 189);
        CFont* f = Font(5);
        if (f) {
            char text[24];
            f->SetFontColor(0);
            std::snprintf(text, sizeof(text), "%d", (int)m_brief.goals0);
            f->DrawString(g, text, W / 2 - 70, 232, 3);
            std::snprintf(text, sizeof(text), "%d", (int)m_brief.goals1);
            f->DrawString(g, text, W / 2 + 80, 232, 3);
            f->DrawString(g, const_cast<char*>(":"), W / 2, 232, 3);
            // One shown minute is 12000 clock units and the seconds are fixed text: 540000 prints
            // "45:00". Division rounds down, so 539999 still prints "44:00".
            std::snprintf(text, sizeof(text), "%2d:00", (int)(m_brief.clock / 12000));
            f->DrawString(g, text, W / 2, 270, 3);
        }
        if (CFont* s = Font(3)) {
            s->SetFontColor(0);
            if (team0 < CMenuFactory::kTeamCount)
                s->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)team0)), W / 2 - 185,
                              262, 3);
            if (team1 < CMenuFactory::kTeamCount)
                s->DrawString(g, const_cast<char*>(CDataBase::GetTeamAbbrName((unsigned short)team1)), W / 2 + 180,
                              262, 3);
        }
        Page(Font(3), g, 2339, 390, 440, 174);
        button(kYes, 460, kYesText, 528, 336);
        button(kNo, 260, kNoText, 329, 332);
        return;
    }

    if (m_nKind == kKindChallengeNotice) {
        Box(g, 200, 120, 484, 250);
        int text = 2457;
        if (flow == 71) {
            CTournament* t = CTournament::GetTournament();
            text = 2459;
            // Flow 71 shows 2458 only when the first-time unlock is set and result 21 is still -1.
            // In every other case, including no tournament, it shows 2459; flows 70 and 72 keep
            // 2457.
            if (t && t->GetChallengeFirstTimeUnlock())
                text = t->GetChallengeResult(21) != -1 ? 2459 : 2458;
        }
        Page(Font(3), g, text, 300, 432, 230);
        const bool lit = m_nCursor == kYes || m_nHeldItem == kYes;
        // The single plate is centred by hand, because the button helper has a fixed height on the
        // screen. Half of 138 is 69 to the left, and 290 - 29 = 261 puts the middle of the
        // 58-pixel plate on the caption's line.
        FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, lit ? 9 : 8, W / 2 - kButtonW / 2, 290 - 29);
        if (label) {
            label->SetFontColor(0);
            label->DrawString(g, kYesText, W / 2, 290, 3);
        }
        return;
    }

    g->m_color = 0xC0000000;
    g->FillRect(239, 133, 389, 244);
    g->m_color = kBorder;
    g->DrawRect(238, 132, 390, 245);
    g->m_color = 0xFFFFFFFF;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_MENUBG_01, g, 20, 236, 130);
    if (label) {
        label->SetFontColor(0);
        label->DrawString(g, kHeaderText, 432, 162, 3);
    }
    if (m_nKind == kKindQuitProgram) {
        if (CFont* f = Font(5)) {
            char* text = StringInGame::GetText(kQuitProgramText);
            f->SetFontColor(0);
            f->InitPage(text, 300);
            f->DrawPage(g, text, W / 2, H / 2 - 45, 3, 0);
        }
    } else {
        // The back-only kind has no table entry and takes the general question 1367.
        const int message = (m_nKind >= 0 && m_nKind < kTableSize) ? kMessageText[m_nKind] : 1367;
        Page(Font(3), g, message, 260, W / 2, H / 2 - 20);
    }
    // The two hub notices show only "yes" and the back-only kind shows only "no", with its own
    // caption 1372. The remaining kinds that get this far show both.
    const bool yesOnly = m_nKind == kKindMasterLeagueNotice || m_nKind == kKindLegendNotice;
    const bool noOnly = m_nKind == kKindBackOnly;
    const bool yesNo = AsksYesOrNo(m_nKind);
    if (!yesOnly) {
        if (yesNo)
            button(kNo, kNoX, kAnswerNo, 315, 336);
        else
            button(kNo, kNoX, noOnly ? 1372 : (int)kNoText, 319, 332);
    }
    if (!noOnly)
        button(kYes, kYesX, yesNo ? (int)kAnswerYes : (int)kYesText, 548, 336);
}

// Chooses captions only; the answers run through the same Yes and No. A new kind that quits or
// leaves something must be added here, or its buttons get the general captions.
bool CConfirmMenu::AsksYesOrNo(int kind)
{
    switch (kind) {
    case kKindQuitMatch:
    case kKindQuitTraining:
    case kKindQuitRematch:
    case kKindLeaveCompetition:
    case kKindLeaveMasterLeague:
    case kKindLeaveLegend:
    case kKindLeaveOnlineLeague:
    case kKindQuitProgram: return true;
    default: return false;
    }
}
