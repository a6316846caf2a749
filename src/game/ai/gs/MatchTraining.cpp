// The lesson panel of a training match: which page it shows, paging through
// it on touch, ending the training or turning it into a normal match, and
// drawing it. The lesson state machine itself is the match device's.
#include "src/game/ai/GSMatchPlaying.h"

#include <cstdio>
#include <cstring>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/input/InputManager.h"
#include "src/game/MyAchievement.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/Tournament.h"
#include "src/system/StringInGame.h"
#include "src/system/TouchScreen.h"
#include "src/system/Touchpad.h"

namespace {

// The touch values are compared with the code UpdateReplayTouchpad(0) returns, so they have to
// agree with that touch layout. The pause key goes through IsKeyReleased instead and can arrive
// together with a touch.
enum {
    kTouchInfo = 0,      // info button / pause while the panel is open
    kTouchSkip = 1,
    kTouchClose = 8,
    kTouchBack = 9,
    kTouchForward = 10,
    kPauseKey = 0x100000,
    kSfxOpen = 373,
    kSfxClose = 372,
    kMenuPause = 1,
    kMenuTraining = 22,
    kAnchorLeftTop = 0,
    kAnchorHCenter = 1,
    kPanelW = 430,
    kPanelH = 210,
};

void PlaySfx(CGame* game, int id)
{
    if (CSoundManager* sound = game ? game->GetSoundManager() : nullptr)
        sound->PlaySFX((unsigned)id, 0, 0);
}

// Gives null when the game, its AI manager or the team manager is missing, so callers test the
// result before using it.
CTeamManager* TeamManagerOf(CGame* game)
{
    CAIManager* ai = game ? game->GetAIManager() : nullptr;
    return ai ? ai->GetTeamManager() : nullptr;
}

void KickOffForSide0(CGame* game)
{
    if (CTeamManager* tm = TeamManagerOf(game))
        tm->SetMatchState(MATCH_STATE_KICK_OFF, tm->GetTeam(0), 0, 0);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

}  // namespace

// The order of the tests decides the text. The summaries 10 and 18 are answered first, so the
// visited text 195 never replaces theirs, and a visited state 13 gives 195 rather than 237. For
// example, state 5 gives 181 until it is visited and 195 afterwards; state 4 gives 1857 with stick
// mode 1 and 180 otherwise.
int CGSMatchPlaying::TrainingTextId(int t, bool visited, bool pending, bool preMatch, int stickMode)
{
    // The summaries say whether the lessons before them are done.
    if (t == 10)
        return (pending && !preMatch) ? 196 : 197;
    if (t == 18)
        return pending ? 199 : 197;
    if (visited && t != 2 && t != 3 && t != 11)
        return 195;
    if (t == 0 || t == 1 || t == 13)
        return 237;
    if (t == 2)
        return 1920;
    if (t == 4 && stickMode == 1)
        return 1857;
    if (InRange(t, 3, 12) || InRange(t, 14, 17))
        return 176 + t;
    return 237;
}

// Most titles follow the state number: state 4 gives 165 and state 9 gives 170. The second
// summary, 18, has to be caught before the sum, which would give 179 instead of the title it
// shares with state 10.
int CGSMatchPlaying::TrainingTitleId(int t)
{
    if (t == 2)
        return 1814;
    if (t == 10 || t == 18)
        return 171;
    return 161 + t;
}

// Leaves an empty string for a page without a number, and the caller tests the first character.
// Kind 7 counts states 4 to 9 as 1/6 to 6/6. In kind 8, states 12 and 13 both show 1/5, then 14
// shows 2/5 and 17 shows 5/5, which fits the arrows stepping over 13.
void CGSMatchPlaying::TrainingPageCounter(int t, int kind, char* out, int size)
{
    if (!out || size <= 0)
        return;
    out[0] = 0;
    if (t == 10 || t == 18 || t == 3 || t == 11)
        return;
    if (kind == 7 && InRange(t, 4, 9))
        std::snprintf(out, (size_t)size, "%d/6", t - 3);
    else if (kind == 8 && InRange(t, 12, 17))
        std::snprintf(out, (size_t)size, "%d/5", t < 13 ? t - 11 : t - 12);
}

// A summary counts as visited only when its own flag and those of the six states before it are
// set: 4 to 9 for state 10, 12 to 17 for state 18. One gap there blocks the forward arrow on the
// summary. An index outside the table gives false.
bool CGSMatchPlaying::IsTrainingVisited(int t) const
{
    if (t < 0 || t >= kTrainingStates || !m_bTrainingVisited[t])
        return false;
    if (t == 10 || t == 18)
        for (int k = t - 6; k < t; ++k)
            if (!m_bTrainingVisited[k])
                return false;
    return true;
}

// Takes one touch code per call and applies it in three stages: the panel and its pages, then
// pause, then skip. The switch to a normal match is only noted on the way and carried out at the
// end, after the paging code has finished with the device.
void CGSMatchPlaying::HandleTrainingInput(CDevice* d, int h, bool released, bool pauseReleased)
{
    if (!d)
        return;
    // Info, close and the page arrows count when the finger lifts.
    if (!released && (h == kTouchInfo || h == kTouchClose || h == kTouchBack || h == kTouchForward))
        h = -1;
    // Read once: the pause and skip tests further down still see the page as it was on entry, even
    // if an arrow has just changed the state.
    const int t = d->GetTrainingState();
    const bool preMatch = d->m_NewMatchInfo.m_bFirstMatchTutorial != 0;
    // Taken before the panel can change. Otherwise the info touch that opens the panel would also
    // pass the pause test below in the same call.
    const bool panelWasOpen = m_nTrainingPanel == kTrainingPanelOpen;
    bool toNormalMatch = false;

    if (!panelWasOpen) {
        // A block of exactly 1 refuses to open the panel, while any block above zero closes one
        // that is open, without a touch. State 2 ignores the close touch because it waits for one
        // of two choices.
        if (h == kTouchInfo && m_nTrainingPanelBlock != 1) {
            m_nTrainingPanel = kTrainingPanelOpen;
            PlaySfx(m_pGame, kSfxOpen);
        }
    } else if ((h == kTouchClose && t != 2) || m_nTrainingPanelBlock > 0) {
        m_nTrainingPanel = kTrainingPanelClosed;
        PlaySfx(m_pGame, kSfxClose);
    } else if (h == kTouchForward && IsTrainingVisited(t)) {
        PlaySfx(m_pGame, kSfxOpen);
        // State 10 is in neither range, so the arrow does not run from the first course into the
        // second.
        if (InRange(t, 4, 9) || InRange(t, 13, 17)) {
            d->SetTrainingState((_TrainingState)(t + 1));
        } else if (t == 12) {
            // Paging skips state 13, so it is marked visited by hand; without that the summary at
            // 18, which checks 12 to 17, could never count as visited.
            d->SetTrainingState((_TrainingState)14);
            m_bTrainingVisited[13] = 1;
        }
        // Before a first match, forward on state 2 accepts the lessons and forward on 18 starts
        // the real match. In ordinary training the two summaries end their course instead, and the
        // return keeps the pause and skip steps from acting after the game state has changed.
        if (preMatch) {
            if (t == 18) {
                toNormalMatch = true;
            } else if (t == 2) {
                KickOffForSide0(m_pGame);
                d->SetTrainingState(TRAINING_STATE_KICK);
            }
        } else if (t == 10 || t == 18) {
            EndTraining(t == 18 ? 1 : 0);
            return;
        }
    } else if (h == kTouchBack) {
        PlaySfx(m_pGame, kSfxOpen);
        // States 4 and 12 are the first pages of their courses and have no way back. From 14 the
        // step goes to 12, mirroring the forward arrow.
        if (InRange(t, 5, 10) || t == 13 || InRange(t, 15, 18)) {
            d->SetTrainingState((_TrainingState)(t - 1));
        } else if (t == 14) {
            d->SetTrainingState((_TrainingState)12);
            m_bTrainingVisited[13] = 1;
        } else if (t == 2 && preMatch) {
            // Back on the opening question declines the lessons.
            toNormalMatch = true;
        }
    }

    // With the panel open, the info touch acts as the pause button. State 2 cannot be paused,
    // neither by touch nor by key.
    if ((pauseReleased || (h == kTouchInfo && panelWasOpen)) && t != 2 && m_pGame) {
        if (CSoundManager* sound = m_pGame->GetSoundManager())
            sound->StopBankSound(7);
        if (CMenuFactory* factory = m_pGame->GetMenuFactory())
            factory->ChangeMenu(kMenuPause);
        if (CAIManager* ai = m_pGame->GetAIManager())
            ai->SetPaused(1, 0);
        m_nPhase = PHASE_PAUSED;
    }

    // Skip works with the panel open or closed and does not wait for the finger to lift. It needs
    // the pending flag, and it leaves out state 2 and the summaries, which have their own exits.
    // Unlike the arrow, it goes from 12 to 13.
    if (h == kTouchSkip && d->m_bTrainingPending && (InRange(t, 3, 9) || InRange(t, 11, 17)))
        d->SetTrainingState((_TrainingState)(t + 1));

    if (!toNormalMatch)
        return;
    // The tutorial before the first match ends: the match goes on as a
    // normal one from the walk-out.
    d->m_NewMatchInfo.m_nAIType = d->InitTrainingState(AI_TYPE_NORMAL);
    MatchHost()->m_flags.trainingKind = 0;
    d->m_NewMatchInfo.m_bFirstMatchTutorial = 0;
    if (m_pGame)
        m_pGame->m_nAIType = AI_TYPE_NORMAL;  // the next match asks for no lessons
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    // The team changes need a team manager, but the settings below are stored even when there is
    // none.
    if (CTeamManager* tm = TeamManagerOf(m_pGame)) {
        tm->GetTeam(1)->SetupPlayersAvailableStatus(AI_TYPE_NORMAL, 0);
        if (ai && ai->GetInputManager())
            ai->GetInputManager()->CalculateInputCountOfTeam();
        tm->SetMatchState(MATCH_STATE_ENTRANCE, tm->GetTeam(0), 0, 0);
        // No card of the lessons carries over into the match.
        for (int side = 0; side < 2; ++side) {
            tm->GetTeam(side)->m_iLastCardRed = 0;
            tm->GetTeam(side)->m_iCardPlayer = -1;
        }
    }
    // The pad of the match as the settings have it, and the tutorial is not
    // offered again.
    CTournament* store = m_pGame ? m_pGame->GetTournament() : nullptr;
    if (CTouchScreen* ts = m_pGame ? m_pGame->GetTouchScreen() : nullptr) {
        ts->SetAccelerometerOption(false);
        if (store)
            ts->SetFloatingStick(store->GetMainSetting().floatingStick != 0);
    }
    if (store) {
        // The flag is cleared before SaveSetting so that the saved settings include it.
        store->GetMainSetting().touchTutorial = 0;
        store->SaveSetting();
    }
}

// Course 0 is the one that ends at state 10, course 1 the one that ends at 18.
void CGSMatchPlaying::EndTraining(int course)
{
    if (!m_pGame)
        return;
    // The course counts as finished; a trophy it brings is shown first, and
    // the trophy screen returns to the training screen.
    CMyAchievement* trophies = m_pGame->GetMyAchievement();
    if (trophies) {
        trophies->SetTrainingFinished(course, true);
        trophies->UpdateTraining();
        trophies->CheckStadiumPlayed();
    }
    // Tested after the calls above, so a trophy flag they raise is seen here. The return keeps the
    // menu from replacing the trophy screen.
    if (trophies && trophies->m_bNewAchievement) {
        trophies->m_nReturnScreen = kMenuTraining;
        m_pGame->SetGameState(CGameState::GS_TROPHY);
        return;
    }
    m_pGame->SetGameState(CGameState::GS_MENU);
    if (CMenuFactory* factory = m_pGame->GetMenuFactory())
        factory->ChangeMenu(kMenuTraining);
}

// Input runs before the text update, so a page turned by this touch gets its new text in the same
// call.
void CGSMatchPlaying::UpdateTraining()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    if (!d || d->GetAIType() != AI_TYPE_TRAINING)
        return;
    const int h = m_pGame->UpdateReplayTouchpad(0);
    CTouchpad* tp = m_pGame->GetTouchpad();
    // True only in the update where the press ends. Without a touchpad it stays false, and the
    // info, close and arrow touches are dropped.
    const bool released = tp && !tp->IsPressed() && tp->WasPressed();
    HandleTrainingInput(d, h, released, m_pGame->IsKeyReleased(kPauseKey));
    UpdateTrainingText();
}

// Marks the current state visited while the pending flag is set, then chooses the text from that.
// The order matters: state 5 switches from text 181 to 195 in the same call that marks it.
void CGSMatchPlaying::UpdateTrainingText()
{
    CAIManager* ai = m_pGame ? m_pGame->GetAIManager() : nullptr;
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    if (!d)
        return;
    const int t = d->GetTrainingState();
    const bool pending = d->m_bTrainingPending != 0;
    const bool preMatch = d->m_NewMatchInfo.m_bFirstMatchTutorial != 0;
    if (pending && t >= 0 && t < kTrainingStates)
        m_bTrainingVisited[t] = 1;
    // Returns with the old text still in place; the next call picks the text for the state the
    // device is in by then.
    if (t == 10 && pending && preMatch) {
        // The first lessons are done: the second kind follows at once.
        d->InitTrainingState(AI_TYPE_TRAINING_8);
        MatchHost()->m_flags.trainingKind = 8;
        KickOffForSide0(m_pGame);
        return;
    }
    CTouchScreen* ts = m_pGame->GetTouchScreen();
    const int text = TrainingTextId(t, IsTrainingVisited(t), pending, preMatch, ts ? ts->m_nControlScheme : 0);
    // The string is looked up only when its id changes; the pointer is kept for drawing in
    // between.
    if (text == m_nTrainingTextId)
        return;
    m_nTrainingTextId = text;
    m_pTrainingText = StringInGame::GetText(text);
}

// Everything is placed from the 854 wide canvas: x0 is 207, so x0 + 220 is 427, the middle of the
// screen. A closed panel draws just its animated button.
void CGSMatchPlaying::DrawTrainingPanel(CGraphics* g, ASprite* pause, int t, int kind, int language)
{
    if (!g || !pause)
        return;
    const int width = 854;
    const int x0 = (width - 440) / 2;
    CFont* headerFont = m_pGame ? m_pGame->GetFont(3) : nullptr;
    CFont* textFont = m_pGame ? m_pGame->GetFont(2) : nullptr;
    g->m_color = 0xFFFFFFFFu;
    if (m_nTrainingPanel != kTrainingPanelOpen) {
        pause->PaintAndUpdateCurrentAnimation(g, 1, 54, 9, 0, 0, 0);
        return;
    }
    g->m_color = 0x80000000u;
    g->FillRect(x0, 92, kPanelW, kPanelH);
    // Back to opaque white, so the half transparent black of the panel is not the colour in force
    // for the frames and text that follow.
    g->m_color = 0xFFFFFFFFu;
    pause->PaintFrame(g, t == 2 ? 217 : 207, x0, 60, 0, 0, 0);
    char* title = StringInGame::GetText(TrainingTitleId(t));
    // Stays 0 without a font or title; the mark beside the title is then placed from the screen
    // centre.
    int titleWidth = 0;
    if (headerFont) {
        headerFont->SetCurrentPalette(0);
        headerFont->DrawString(g, 2119, width / 2, 67, kAnchorHCenter);
        headerFont->SetCurrentPalette(5);
        if (title) {
            headerFont->UpdateStringSize(title, false);
            titleWidth = headerFont->GetMeasuredWidth();
            headerFont->DrawString(g, title, width / 2, 102, kAnchorHCenter);
        }
        headerFont->SetCurrentPalette(0);
    }
    if (textFont && m_pTrainingText && m_pTrainingText[0]) {
        textFont->SetCurrentPalette(0);
        // The page is laid out for the same text and a width of 390 before it is drawn. From x 232
        // it ends at 622, inside the panel edge at 637.
        textFont->InitPage(m_pTrainingText, 390);
        textFont->DrawPage(g, m_pTrainingText, x0 + 25, 135, kAnchorLeftTop, 0);
    }
    if (t == 2) {
        const int y = language >= 6 ? 265 : 270;
        if (headerFont) {
            // The two answers sit 70 to either side of the centre, at 357 and 497. The return
            // leaves out the arrows and the counter.
            headerFont->DrawString(g, 207, width / 2 - 70, y, kAnchorHCenter);
            headerFont->DrawString(g, 206, width / 2 + 70, y, kAnchorHCenter);
        }
        return;
    }
    if (t == 3 || t == 11) {
        if (headerFont)
            headerFont->DrawString(g, 1452, x0 + 220, 243, kAnchorHCenter);
        return;
    }
    const bool visited = IsTrainingVisited(t);
    // Sits to the left of the centred title. A title 200 wide puts it at 277 when visited and at
    // 287 otherwise.
    pause->PaintFrame(g, visited ? 213 : 208, (width - titleWidth) / 2 - 50 + (visited ? 0 : 10), 95, 0, 0, 0);
    // Left out on states 4 and 12, where HandleTrainingInput ignores the back touch.
    if (t != 4 && t != 12)
        pause->PaintFrame(g, 209, x0 + 55, 257, 0, 0, 0);
    // Shown under the same condition that lets the forward touch work, so the two tests have to
    // change together.
    if (visited)
        pause->PaintAndUpdateCurrentAnimation(g, 0, x0 + 360, 257, 0, 0, 0);
    char counter[16];
    TrainingPageCounter(t, kind, counter, (int)sizeof(counter));
    if (headerFont && counter[0])
        headerFont->DrawString(g, counter, x0 + 220, 259, kAnchorHCenter);
}

// Draws nothing while paused or during a replay. A missing menu factory passes a null sprite,
// which DrawTrainingPanel turns into no drawing.
void CGSMatchPlaying::RenderTrainingInterface()
{
    if (!m_pGame || m_nPhase == PHASE_PAUSED)
        return;
    CAIManager* ai = m_pGame->GetAIManager();
    CDevice* d = ai ? ai->GetDevice() : nullptr;
    if (!d || (ai && ai->m_bReplayPlaying))
        return;
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    DrawTrainingPanel(m_pGame->GetGraphics(), factory ? factory->GetMenuSprite(MENU_SPRITE_PAUSE) : nullptr,
                      d->GetTrainingState(), MatchHost()->m_flags.trainingKind, m_pGame->GetLanguageIndex());
}
