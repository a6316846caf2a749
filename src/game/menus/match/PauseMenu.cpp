/*
 * Builds the pause list from the state of the match, carries out the chosen item and draws the
 * score board. OnEnter gathers a Situation, ChooseItemSet turns it into a set number, and
 * ItemTexts supplies the text ids that are copied into m_nItems. These ids are both labels and
 * commands: OnItemPressed looks up the id under the cursor and switches on it, so the sets can
 * order their items freely. GoBack ends the pause, while most other items store a flow value in
 * the menu factory and open another screen.
 */
#include "src/game/menus/match/PauseMenu.h"

#include <cstdio>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/system/StringInGame.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/menus/frontend/FrontDraw.h"
#include "src/game/menus/match/SquadView.h"
#include "src/game/modes/DataBase.h"
#include "src/game/modes/Tournament.h"
#include "src/game/scene/AnimationManager.h"

namespace {

// Each table is in display order, two items to a row, and begins with resume and options. A new id
// also needs a case in OnItemPressed, and no table may be longer than kMaxItems, which the kicker
// table fills exactly with its 7 entries.
const int kPauseMenuItemText[] = {2266, 2297, 2268, 2271, 2269, 2270};
const int kPauseMenuKickerItemText[] = {2266, 2297, 2268, 2271, 2272, 2269, 2270};
const int kPausePenaltyMenuItemText[] = {2266, 2297, 2269, 2270};
const int kPauseFreeTrainingMenuItemText[] = {2266, 2297, 2269, 2267, 2273};
const int kPauseMPMenuItemText[] = {2266, 2297, 2268, 2271, 2270};
const int kPauseMPMenuItemText1[] = {2266, 2297, 2268, 2271, 2272, 2270};
const int kPauseMPMenuItemText2[] = {2266, 2297, 2270};
const int kPauseTrainingBeforeMatchText[] = {2266, 2297, 2269, 2296, 2270};

enum { kScreenOptions = 23, kScreenFormation = 7, kScreenStrategy = 6, kScreenKicker = 8, kScreenConfirm = 109 };
enum { kBoardFrame = 148 };

// Shared by the choice of the item set and by the score board, so that both treat the same modes
// as free training.
bool FreeTraining(int mode) { return mode == 5 || mode == 7 || mode == 8; }

CTeamManager* Teams(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

// Gives null outside the match state and also when the current state object has another type, so
// callers have to test the result.
CGSMatchPlaying* MatchState(CGame* game)
{
    if (!game || game->GetCurrenGameState() != CGameState::GS_MATCH)
        return nullptr;
    return dynamic_cast<CGSMatchPlaying*>(game->GetCurrenState());
}

}  // namespace

// The returned table is static and the caller does not own it. An unknown set number gets the
// normal set, so the result is never null and count is always filled in.
const int* CPauseMenu::ItemTexts(int set, int& count)
{
// Holds two statements, the second a return, so no case runs on into the next. For the same reason
// it must not be used as the body of an if without braces.
#define S49A_SET(t) \
    count = (int)(sizeof(t) / sizeof(t[0]));  \
    return t
    switch (set) {
    case kSetKicker: S49A_SET(kPauseMenuKickerItemText);
    case kSetPenalty: S49A_SET(kPausePenaltyMenuItemText);
    case kSetFreeTraining: S49A_SET(kPauseFreeTrainingMenuItemText);
    case kSetMP: S49A_SET(kPauseMPMenuItemText);
    case kSetMP1: S49A_SET(kPauseMPMenuItemText1);
    case kSetMP2: S49A_SET(kPauseMPMenuItemText2);
    case kSetTrainingBeforeMatch: S49A_SET(kPauseTrainingBeforeMatchText);
    default: S49A_SET(kPauseMenuItemText);
    }
#undef S49A_SET
}

// The first match wins, so the order of the tests is part of the rule. A multiplayer shoot-out,
// for example, is passed over by the penalty test and, outside free training, ends at the short
// set kSetMP2 even if a set piece is waiting.
int CPauseMenu::ChooseItemSet(const Situation& s)
{
    if (s.warmUp)
        return kSetTrainingBeforeMatch;
    if ((s.penaltyGame || s.period == MATCH_PERIOD_SHOOT_OUT) && !s.multiplayer)
        return kSetPenalty;
    // These match states give the short list of resume, options and quit in single player too,
    // despite the name of the set.
    if (s.matchState == MATCH_STATE_ENTRANCE || s.matchState == MATCH_STATE_HALF_TIME_REPLAY ||
        s.matchState == MATCH_STATE_BETWEEN_PERIODS || s.matchState == MATCH_STATE_HALF_END)
        return kSetMP2;
    if (FreeTraining(s.trainingMode))
        return kSetFreeTraining;
    if (!s.multiplayer)
        return (s.setPiece && s.taker) ? kSetKicker : kSetNormal;
    if (s.period == MATCH_PERIOD_SHOOT_OUT)
        return kSetMP2;
    return (s.setPiece && s.taker) ? kSetMP1 : kSetMP;
}

bool CPauseMenu::SetPieceFlag(int trainingMode, int placementState, int matchState)
{
    return trainingMode == 0 && placementState == 3 &&
           (matchState == MATCH_STATE_CORNER || matchState == MATCH_STATE_OFFSIDE_FREE_KICK ||
            matchState == MATCH_STATE_FOUL_FREE_KICK || matchState == MATCH_STATE_PENALTY);
}

// The clock runs at 200 units a second. In period 1 a time of 600000 is capped at 45 * 12000 =
// 540000 and reads 45:00. In period 3 a time of 1110000 is 92 minutes 30 seconds and reads 02:30.
// A period outside 1-4 reads 00:00.
void CPauseMenu::ClockText(unsigned matchTime, int period, char* out, size_t size)
{
    static const unsigned kPeriodEndMinute[5] = {0, 45, 90, 105, 120};
    unsigned t = 0;
    if (period >= 1 && period <= 4) {
        const unsigned end = kPeriodEndMinute[period] * kClockPerMinute;
        t = matchTime < end ? matchTime : end;
    }
    unsigned minutes = t / kClockPerMinute;
    const unsigned seconds = (t % kClockPerMinute) / kClockPerSecond;
    // Limited to periods 3 and 4, because the second period may reach 90 minutes and must then
    // read 90:00, not 00:00. The end of period 4 reads 30:00.
    if (period == 3 || period == 4)
        minutes %= 90;
    std::snprintf(out, size, "%02u:%02u", minutes, seconds);
}

// Fills in the normal set, so count and items agree even before the first OnEnter.
CPauseMenu::CPauseMenu(CMenuFactory* factory) : CTwoColumnsMenu(factory)
{
    m_nItemCount = 6;
    m_bShowNext = false;
    m_bShowBack = false;
    m_bShowTicker = false;
    int n = 0;
    const int* t = ItemTexts(kSetNormal, n);
    for (int i = 0; i < n; ++i)
        m_nItems[i] = t[i];
}

bool CPauseMenu::IsTeamLeader()
{
    return MatchScreens::IsTeamLeader();
}

// Reads the match once, so the list stays as it was chosen until the next entry. Without a game or
// share status the match state and period count as 0 and the set-piece flags stay false.
void CPauseMenu::OnEnter()
{
    m_nTouchVariant = 0;
    CTeamManager* tm = Teams(m_pGame);
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    const int training = m_pGame ? m_pGame->m_nAIType : 0;
    Situation st;
    st.trainingMode = training;
    st.matchState = s ? s->m_eMatchState : 0;
    st.period = s ? s->m_nPeriod : 0;
    st.multiplayer = m_pMPManager != nullptr;
    st.penaltyGame = m_bPenaltyGame;
    m_bSetPiece = s && SetPieceFlag(training, s->m_ePlacementState, s->m_eMatchState);
    m_bTaker = false;
    if (CPlayer* taker = s ? s->m_pSetPieceTaker : nullptr) {
        // In single player the taker counts as the user's when an input is attached to him. In
        // multiplayer the user must be team leader and the taker must belong to his team.
        if (!m_pMPManager)
            m_bTaker = taker->m_pInput != nullptr;
        else
            m_bTaker = IsTeamLeader() && taker->GetTeamID() == CMenu::GetTeamIDInCurrentState();
    }
    st.setPiece = m_bSetPiece;
    st.taker = m_bTaker;
    m_bCountDown = m_pMPManager && CMultiPlayerManager3::m_iNetworkMode != 0;
    m_nSet = ChooseItemSet(st);
    int n = 0;
    const int* t = ItemTexts(m_nSet, n);
    m_nItemCount = n;
    // Slots past the end are cleared so that a shorter set leaves no texts of a longer one behind:
    // going from 7 items to 3 sets slots 3 to 6 to 0.
    for (int i = 0; i < kMaxItems; ++i)
        m_nItems[i] = i < n ? t[i] : 0;
    m_bQuitMark = false;
    m_bBackToTrainingMark = false;
    // The base class is entered last, when the new items and their count are in place.
    CTwoColumnsMenu::OnEnter();
}

// A cursor outside the list, such as -1, makes ItemText return -1, and then only the press sound
// is played. Resume returns early through GoBack and skips that sound; the other items reach it at
// the end.
void CPauseMenu::OnItemPressed()
{
    m_bConfirming = false;
    CMenuFactory* f = m_pMenuFactory;
    const int text = ItemText(m_nCursor);
    if (!f || text < 0) {
        FrontDraw::Sound(m_pGame, kSoundPress);
        return;
    }
    // The flow is stored before the change of menu, so it is already set when ChangeMenu runs.
    auto open = [&](int screen, int flow) {
        f->m_nFlow = flow;
        f->ChangeMenu(screen, 0);
    };
    switch (text) {
    case kTextResume:
        f->m_nFlow = kFlowPause;
        GoBack();
        return;
    case kTextOptions: open(kScreenOptions, kFlowPause); break;
    case kTextFormation: open(kScreenFormation, kFlowPause); break;
    case kTextStrategy: open(kScreenStrategy, kFlowPause); break;
    case kTextKicker: open(kScreenKicker, kFlowPause); break;
    // Several items open the same confirmation screen, so the marks tell them apart: both quit
    // items set m_bQuitMark, the return to training sets the other mark, and starting the match
    // sets neither.
    case kTextQuit:
        m_bQuitMark = true;
        open(kScreenConfirm, kFlowPause);
        break;
    case kTextQuitTraining:
        m_bQuitMark = true;
        // The confirmation screen asks the training's question for this flow.
        open(kScreenConfirm, kFlowQuitTraining);
        break;
    case kTextBackToTraining:
        m_bBackToTrainingMark = true;
        open(kScreenConfirm, kFlowQuitTraining);
        break;
    case kTextStartMatch: open(kScreenConfirm, kFlowPause); break;
    // A replay already playing is simply resumed through GoBack. With nothing recorded, the replay
    // flag is withdrawn and the cursor cleared. Otherwise a new replay starts and a paused match
    // is set running, since the replay is started from within the pause.
    case kTextReplay: {
        m_inPauseMenuReplay = true;
        CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
        CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr;
        if (ai && ai->m_bReplayPlaying) {
            GoBack();
        } else if (!presenter || presenter->m_nReplayCount == 0) {
            m_inPauseMenuReplay = false;
            m_nCursor = -1;
        } else if (CGSMatchPlaying* match = MatchState(m_pGame)) {
            match->StartReplay();
            if (match->GetPhase() == CGameState::PHASE_PAUSED) {
                match->SetPhase(CGameState::PHASE_RUNNING);
                // The presenter is not null in this branch and can only have come from ai, so ai
                // needs no test of its own.
                ai->SetPaused(0, 0);
            }
        }
        break;
    }
    default: break;
    }
    FrontDraw::Sound(m_pGame, kSoundPress);
}

// In multiplayer the pause is first released through the manager, by the call that fits this
// device's role. The local match resumes only if it is really paused, so a second call leaves
// phase and sound alone.
void CPauseMenu::GoBack()
{
    if (CMultiPlayerManager3* mp = m_pMPManager) {
        if (mp->m_bIsParent)
            mp->SetPauseByParent(0);
        else
            mp->SetPauseByChild(0);
    }
    CGSMatchPlaying* match = MatchState(m_pGame);
    if (match && match->GetPhase() == CGameState::PHASE_PAUSED) {
        match->m_bPauseCountDown = false;
        match->SetPhase(CGameState::PHASE_RUNNING);
        // m_pGame needs no test here, because MatchState returns null without a game.
        if (CAIManager* ai = m_pGame->GetAIManager())
            ai->SetPaused(0, 0);
        if (CSoundManager* sound = m_pGame->GetSoundManager())
            sound->Resume(0);
    }
}

void CPauseMenu::DrawItems(CGraphics* g)
{
    if (!g)
        return;
    // All items on one page: two to a row, rows 69 pixels apart.
    const int h = m_pGame ? m_pGame->GetViewportHeight() : 480;
    // Item k stands in row k / 2 and column k % 2, so item 4 opens the third row and a seventh
    // item stands alone in the fourth. On a height of 480 the list is placed at 480 / 2 - 28 =
    // 212.
    for (int k = 0; k < m_nItemCount && k < kMaxItems; ++k)
        DrawItem(g, &m_nItems[k], k / 2, k % 2, IsItemHighlighted(k), h / 2 - 28);
    DrawMatchInfo(g);
}

// Positions are measured from the middle of the screen, c, which is 427 at the default width of
// 854. Free training shows just a title and returns before clock, score and teams. The one text
// buffer serves clock, score and names in turn, so each has to be drawn before the next is
// written.
void CPauseMenu::DrawMatchInfo(CGraphics* g)
{
    const int c = (m_pGame ? m_pGame->GetViewportWidth() : 854) / 2;
    ASprite* board = m_pMenuFactory ? m_pMenuFactory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr;
    // The frame count is checked first, so a sprite without the board frame gives width 0 instead
    // of a read past its frames.
    const int w = board && board->GetFrameCount() > kBoardFrame ? board->GetFrameWidth(kBoardFrame) : 0;
    FrontDraw::Frame(m_pMenuFactory, MENU_SPRITE_PAUSE, g, kBoardFrame, c - (w + 256) / 2, 69);
    CFont* f4 = Font(4);
    CFont* f5 = Font(5);
    const int training = m_pGame ? m_pGame->m_nAIType : 0;
    if (FreeTraining(training)) {
        if (f4) {
            f4->SetFontColor(0);
            f4->DrawString(g, kTextTraining, c, 124, 17);
        }
        return;
    }
    CTeamManager* tm = Teams(m_pGame);
    _TeamShareStatus* s = tm ? tm->GetShareStatus() : nullptr;
    char text[64];
    if (s && !m_bPenaltyGame && f4) {
        ClockText(s->m_uMatchTime, s->m_nPeriod, text, sizeof text);
        f4->SetFontColor(0);
        f4->DrawString(g, text, c, 89, 17);
    }
    const int goals0 = tm ? tm->GetTeam(0)->m_iGoals : 0;
    const int goals1 = tm ? tm->GetTeam(1)->m_iGoals : 0;
    const int lang = m_pGame ? m_pGame->GetLanguageIndex() : 0;
    if (f5) {
        f5->SetFontColor(0);
        // For these language indexes the score is drawn in three pieces, which keeps the dash at
        // the centre however wide the numbers are. The others get one string with a translated
        // separator.
        if (lang == 5 || lang == 6 || lang == 14 || lang == 16) {
            f5->DrawNumber(g, goals0, c - 22, 124, 17);
            f5->DrawString(g, (char*)"-", c, 124, 17);
            f5->DrawNumber(g, goals1, c + 23, 124, 17);
        } else {
            std::snprintf(text, sizeof text, "%d %s %d", goals0, StringInGame::GetText(kTextScoreSeparator), goals1);
            f5->DrawString(g, text, c, 124, 17);
        }
    }
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!device || !m_pMenuFactory)
        return;
    const _NewMatchInfo* info = device->GetMatchInfo();
    int team[2] = {info->m_nTeamID[0], info->m_nTeamID[1]};
    m_pMenuFactory->DrawFlag(g, team[0], c - 153, 91);
    m_pMenuFactory->DrawFlag(g, team[1], c + 77, 91);
    if (f4) {
        for (int side = 0; side < 2; ++side) {
            // The abbreviation is looked up only for ids below the team count; the side is
            // otherwise left without a name.
            if (team[side] >= CMenuFactory::kTeamCount)
                continue;
            std::snprintf(text, sizeof text, "%s", CDataBase::GetTeamAbbrName((unsigned short)team[side]));
            f4->SetFontColor(0);
            f4->DrawString(g, text, side == 0 ? c - 80 : c + 80, 144, side == 0 ? 24 : 20);
        }
    }
}
