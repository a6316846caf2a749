// Replays inside the match state: starting and stopping an instant replay,
// the replay gestures and buttons, the replay cursor, the half-time
// highlights, and the replay controls on screen.
#include <cstdlib>

#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/gs/MatchHudContext.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/scene/AnimationManager.h"
#include "src/system/TouchScreen.h"
#include "src/system/Touchpad.h"

namespace {

// Drives the instant replays and half-time highlights from touch input and draws their controls.
// UpdateReplay does the work of a frame: in mode 0 it steps the highlights, otherwise
// UpdateReplayTouch turns the touchpad's state into a command through StepReplayTouch, and
// UpdateReplay acts on it before it handles seeking. The position lives in the animation manager
// as a ring slot plus a step count, which the cursor helpers move and the timeline shows.
// StartReplay and EndHighlights keep m_bHalfHighlights in step with the AI manager's own replay.
enum {
    kSfxButton = 374,
    kSfxExit = 372,
    kSfxFocus = 373,
    kTimelineLeft = 475,
    kTimelineWidth = 268,
    kTimelineRight = 741,
    kKnobY = 418,
    kKnobWidth = 27,
    kHighlightsNextCountdown = 8,
    kViewerCorner = 74,
    kTextReplayHint = 1924,
};

// Both edges are inclusive: a box from x 59 to 131 accepts 73 columns, 131 among them.
struct Box {
    int x0, y0, x1, y1;
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
const Box kPlayButton = {59, 381, 131, 447};
const Box kExitButton = {321, 419, 357, 449};
const Box kFocusForward = {236, 416, 277, 449};
const Box kFocusBackward = {161, 416, 199, 449};
const Box kTimelineBand = {461, 421, 783, 439};
// The skip and next boxes share rows 421 to 429 with the timeline band. They do not compete,
// because UpdateReplay tests these two only in mode 0 and reaches the band only in the other
// modes.
const Box kSkipButton = {746, 371, 804, 429};
const Box kNextButton = {656, 371, 714, 429};

void PlaySfx(CGame* game, int id)
{
    if (CSoundManager* sound = game->GetSoundManager())
        sound->PlaySFX((unsigned)id, 0, 0);
}

// The presenter's replay cursor one sample back or forward; the slide
// traces follow the cursor.
void BackwardReplayCursor(CAnimationManager* presenter)
{
    if (presenter) {
        presenter->BackwardReplayCursor();
        presenter->UpdateAllSlideTrace();
    }
}

void ForwardReplayCursor(CAnimationManager* presenter)
{
    if (presenter) {
        presenter->ForwardReplayCursor();
        presenter->UpdateAllSlideTrace();
    }
}

// The next half-time highlight; false when there is none.
bool SwitchToNextReplay(CAnimationManager* presenter, bool keepTextures)
{
    return presenter && presenter->SwitchToNextReplay(keepTextures);
}

// Samples the replay cursor is past the oldest one (the progress the
// timeline shows).
int ReplayProgress(const CAnimationManager* presenter) { return presenter ? presenter->m_nReplayCursorStep : 0; }

// Doubles as the null check: the conditions that use it read the pad's coordinates only after it
// has returned true.
bool TapReleased(const CTouchpad* pad) { return pad && pad->IsReleased(); }

}  // namespace

// --- pure rules ---------------------------------------------------------------------------

int CGSMatchPlaying::ReplayCommandKey(int command)
{
    // The result is 0 for play, exit and no command, which UpdateReplay takes as nothing to send
    // to the touch screen.
    switch (command) {
    case kReplayCmdSpread: return 0x4;
    case kReplayCmdPinch: return 0x100;
    case kReplayCmdDown: return 0x80;
    case kReplayCmdUp: return 0x200;
    case kReplayCmdLeft: return 0x2;
    case kReplayCmdRight: return 0x8;
    default: return 0;
    }
}

int CGSMatchPlaying::ReplayKnobX(int cursor, int frames)
{
    // An empty recording puts the knob at the left end and avoids a division by zero.
    if (frames <= 0)
        return kTimelineLeft;
    // Gives the knob's left edge. Cursor 50 of 200 frames gives 475 + 50 * 268 / 200 = 542. The
    // product is formed in 64 bits so that it cannot overflow an int.
    return kTimelineLeft + (int)((long long)cursor * kTimelineWidth / frames);
}

// The inverse of ReplayKnobX up to rounding, measured from the knob's centre: with 200 frames, x
// 555 gives (555 - 475 - 13) * 200 / 268 = 50.
int CGSMatchPlaying::ReplayFrameAtX(int x, int frames)
{
    if (frames <= 0)
        return 0;
    // The knob's centre follows the finger.
    const long long f = (long long)(x - kTimelineLeft - kKnobWidth / 2) * frames / kTimelineWidth;
    // A finger past either end of the timeline stays at the first or last position.
    return f < 0 ? 0 : f > frames ? frames : (int)f;
}

bool CGSMatchPlaying::ReplayKnobHit(int x, int y, int cursor, int frames)
{
    const int kx = ReplayKnobX(cursor, frames);
    // A margin of 16 pixels on both sides makes the knob easier to grab: a knob at 542 is hit from
    // x 526 to 585.
    return x >= kx - 16 && x <= kx + kKnobWidth + 16 && y >= 400 && y <= 450;
}

std::vector<CGSMatchPlaying::ReplayDraw> CGSMatchPlaying::ReplayInterfaceLayout(int mode, int cursor, int frames,
                                                                               bool highlightsScreen, int countdown,
                                                                               bool finished, bool aiReplaying,
                                                                               bool aiSecondFlag)
{
    // The list is in painting order, later entries lying over earlier ones. Nothing is drawn here,
    // so the layout can be checked without a canvas.
    std::vector<ReplayDraw> out;
    auto frame = [&](int f, int x, int y) {
        ReplayDraw d;
        d.kind = ReplayDraw::kFrame;
        d.frame = f;
        d.x = x;
        d.y = y;
        out.push_back(d);
    };
    // The range test needs the started, playing and paused modes to have consecutive values.
    // Started and paused share frame 0 for the play button.
    if (mode >= kReplayStarted && mode <= kReplayPaused) {
        frame(mode == kReplayPlaying ? 1 : 0, 20, 370);
        frame(2, 450, 415);
        frame(3, 449, 415);
        const int knob = ReplayKnobX(cursor, frames);
        ReplayDraw k;
        k.kind = ReplayDraw::kFrame;
        // A negative frame is a marker: RenderReplayInterface negates it and paints a module
        // instead of a frame.
        k.frame = -10;  // module 10
        k.x = knob;
        k.y = kKnobY;
        out.push_back(k);
        ReplayDraw bar;
        bar.kind = ReplayDraw::kRect;
        // The bar covers the part of the timeline right of the knob: a knob at 542 gives x 569 and
        // width 741 - 569 = 172.
        bar.x = knob + kKnobWidth;
        bar.y = 423;
        bar.w = kTimelineRight - bar.x;
        bar.h = 16;
        bar.colour = 0xA0FFFFFF;
        // From knob position 714 onwards no width is left, and at the very end it would be
        // negative (741 - 770 = -29), so the bar is dropped.
        if (bar.w > 0)
            out.push_back(bar);
    } else if (mode == kReplayNone && highlightsScreen) {
        // UpdateReplay sets the countdown to 8 when a highlight ends, so frame 187 shows for a few
        // frames and then gives way to 165.
        frame(countdown >= 0 ? 187 : 165, 685, 400);
        frame(finished ? 188 : 166, 775, 400);
    }
    // Independent of the mode above, so it also appears while the AI manager replays and the
    // user's replay mode is 0.
    if (aiReplaying) {
        frame(32, 620, 10);
        if (aiSecondFlag) {
            ReplayDraw t;
            t.kind = ReplayDraw::kText;
            // For a text entry this field carries the text id, not a sprite frame.
            t.frame = kTextReplayHint;
            t.x = 427;
            t.y = 465;
            // Centred both ways: the line's middle sits 15 pixels above the
            // bottom edge, so the whole line stays on the screen.
            t.anchor = matchhud::kAnchorHCenter | matchhud::kAnchorVCenter;
            out.push_back(t);
        }
    }
    return out;
}

// --- start and stop ----------------------------------------------------------------------

void CGSMatchPlaying::StartReplay()
{
    CAIManager* ai = m_pGame->GetAIManager();
    if (!ai)
        return;
    CAnimationManager* presenter = ai->GetAnimationManager();
    // A call during a running replay works as a stop. Only when the half-time highlights are on
    // does it go on to start a new replay.
    if (ai->m_bReplayPlaying) {
        ai->EndReplay();
        if (!m_bHalfHighlights) {
            m_nReplayMode = kReplayNone;
            return;
        }
    }
    if (m_bHalfHighlights) {
        // The highlights end before the instant replay starts.
        if (presenter)
            presenter->EndReplay();
        m_bHalfHighlights = false;
        m_nHighlightsCountdown = -1;
    }
    CTeamManager* tm = ai->GetTeamManager();
    // Without a team manager the placement counts as entered, which leads to a replay with the
    // user's controls.
    const int placement = tm ? tm->GetShareStatus()->m_ePlacementState : PLACEMENT_STATE_ENTERED;
    ai->StartReplay(placement == PLACEMENT_STATE_REPLAY ? 1 : 0);
    // A replay that belongs to the match's own replay placement leaves m_nReplayMode as it was;
    // only one started outside it enters the controlled modes.
    if (placement != PLACEMENT_STATE_REPLAY)
        m_nReplayMode = kReplayStarted;
    m_nReplayFocus = kReplayFocusBall;
    m_bReplayManualFocus = false;
}

// --- touch -----------------------------------------------------------------------------------

int CGSMatchPlaying::StepReplayTouch(const ReplayTouch& t, int& focusStep)
{
    int command = kReplayNoCommand;
    // Cleared first, so that each early return below reports no change of focus.
    focusStep = 0;
    // True only in the one frame in which the finger leaves the screen.
    const bool released = !t.pressed && t.wasPressed;
    if (released)
        m_bTimelineTouch = false;

    // Two fingers: spreading or closing.
    if (t.pressed && t.multi) {
        // Only the horizontal distance counts, so fingers moving apart vertically give no command.
        // The first two-finger frame just records the distance; after that 100 to 120 is a spread,
        // 120 to 100 a pinch, and an equal distance nothing.
        const int d = std::abs(t.x1 - t.x0);
        if (m_nReplayFingerDistance >= 0) {
            if (d > m_nReplayFingerDistance) {
                command = kReplayCmdSpread;
                m_bReplaySpread = true;
            } else if (d < m_nReplayFingerDistance) {
                command = kReplayCmdPinch;
                m_bReplayPinch = true;
            }
        }
        m_nReplayFingerDistance = d;
        return command;
    }
    // -1 marks no earlier distance, so the next two-finger touch is not compared with a stale one.
    m_nReplayFingerDistance = -1;

    // One finger dragging: the camera turns.
    if (t.pressed && t.wasPressed && m_bReplayDrag) {
        // A touch that began on the timeline never turns the camera, even after the finger has
        // left the band.
        if ((t.x == t.prevX && t.y == t.prevY) || m_bTimelineTouch)
            return command;
        // Measured from the point of the last command, not from the previous frame, so slow drags
        // add up: at one pixel a frame, each second frame gives a command.
        const int dx = t.x - m_nReplayDragX;
        const int dy = t.y - m_nReplayDragY;
        // Horizontal movement wins: 2 pixels right and 10 down turn right. A single pixel is
        // ignored as jitter.
        if (std::abs(dx) > 1)
            command = dx < 0 ? kReplayCmdLeft : kReplayCmdRight;
        else if (std::abs(dy) > 1)
            command = dy > 0 ? kReplayCmdDown : kReplayCmdUp;
        if (command != kReplayNoCommand) {
            m_nReplayDragX = t.x;
            m_nReplayDragY = t.y;
        }
        return command;
    }
    if (!t.pressed)
        m_bReplayDrag = false;

    // A new touch: the timeline, or the start of a drag.
    if (t.pressed && !t.wasPressed) {
        // The band and the drag exclude each other: a touch in the band does not set
        // m_bReplayDrag, and one elsewhere starts the drag from this point.
        if (kTimelineBand.Contains(t.x, t.y)) {
            m_bTimelineTouch = true;
        } else {
            m_bReplaySpread = false;
            m_bReplayPinch = false;
            m_bReplayDrag = true;
            m_nReplayDragX = t.x;
            m_nReplayDragY = t.y;
        }
        return command;
    }

    // A released tap: the buttons.
    if (released) {
        // Buttons act on release, and only the place of release is tested, not where the touch
        // began.
        if (kPlayButton.Contains(t.x, t.y)) {
            command = kReplayCmdPlay;
        } else if (kExitButton.Contains(t.x, t.y)) {
            command = kReplayCmdExit;
        } else if (kFocusForward.Contains(t.x, t.y)) {
            focusStep = 1;
        } else if (kFocusBackward.Contains(t.x, t.y)) {
            focusStep = -1;
        } else {
            m_bReplaySpread = false;
            m_bReplayPinch = false;
            m_bTimelineTouch = false;
            m_bReplayDrag = false;
        }
    }
    return command;
}

void CGSMatchPlaying::UpdateReplayTouch(int& command)
{
    // Set before the pad is tested, so that a missing touchpad leaves the caller with no command.
    command = kReplayNoCommand;
    const CTouchpad* pad = m_pGame->GetTouchpad();
    if (!pad)
        return;
    // The pad is copied into a plain record, so StepReplayTouch depends on no device and can be
    // driven with made-up touches.
    ReplayTouch t;
    t.pressed = pad->IsPressed();
    t.wasPressed = pad->WasPressed();
    t.x = pad->m_nX;
    t.y = pad->m_nY;
    t.prevX = pad->m_nPrevX;
    t.prevY = pad->m_nPrevY;
    t.multi = pad->IsMultiTouched();
    t.x0 = pad->m_nX0;
    t.x1 = pad->m_nX1;
    int focusStep = 0;
    command = StepReplayTouch(t, focusStep);
    if (command == kReplayCmdPlay)
        PlaySfx(m_pGame, kSfxButton);
    // Only the sound is handled here; the replay itself ends in step 5 of UpdateReplay, which
    // receives the same command.
    if (command == kReplayCmdExit) {
        PlaySfx(m_pGame, kSfxExit);
        if (CSoundManager* sound = m_pGame->GetSoundManager())
            sound->Resume(m_pGame->GetCurMTime());
    }
    if (focusStep != 0) {
        // Focus order: players 0-10, then the ball (11), round again.
        m_nReplayFocus = (m_nReplayFocus + focusStep + kReplayFocusBall + 1) % (kReplayFocusBall + 1);
        m_bReplayManualFocus = true;
        PlaySfx(m_pGame, kSfxFocus);
    }
}

// --- per frame ------------------------------------------------------------------------------

void CGSMatchPlaying::RewindReplay()
{
    CAIManager* ai = m_pGame->GetAIManager();
    // Back to the first sample: the cursor slot moves back by the step.
    if (CAnimationManager* presenter = ai ? ai->GetAnimationManager() : nullptr) {
        // The samples lie in a ring, so the first one may sit behind slot 0. One addition of the
        // ring's length is enough as long as the step count does not exceed it.
        int slot = presenter->m_nReplayCursor - presenter->m_nReplayCursorStep;
        if (slot < 0)
            slot += CAnimationManager::kReplayFrames;
        presenter->m_nReplayCursor = slot;
        presenter->m_nReplayCursorStep = 0;
    }
}

void CGSMatchPlaying::EndHighlights(int countdown)
{
    CAIManager* ai = m_pGame->GetAIManager();
    if (!ai)
        return;
    // The live match comes back from the spare record before the replay ends.
    if (CAnimationManager* presenter = ai->GetAnimationManager())
        presenter->EndReplayInHalfMatch();
    // The backup clock is written back after the replay has ended and before the state changes, so
    // the match enters the break with its own time.
    ai->EndReplay();
    CTeamManager* tm = ai->GetTeamManager();
    if (tm)
        tm->GetShareStatus()->m_uMatchTime = (uint32_t)m_nMatchTimeBackup;
    m_bHalfHighlights = false;
    // The value stays as passed, because UpdateReplay stops counting down once m_bHalfHighlights
    // is off.
    m_nHighlightsCountdown = countdown;
    if (tm)
        tm->SetMatchState(MATCH_STATE_BETWEEN_PERIODS, nullptr, -1, -1);
    m_bHighlightsFinished = true;
}

void CGSMatchPlaying::UpdateReplay()
{
    CAIManager* ai = m_pGame->GetAIManager();
    if (!ai)
        return;
    CAnimationManager* presenter = ai->GetAnimationManager();
    CTouchpad* pad = m_pGame->GetTouchpad();
    CTouchScreen* touch = m_pGame->GetTouchScreen();
    CMenuFactory* factory = m_pGame->GetMenuFactory();

    // 1. A saved replay: the top-left corner leaves for the replays screen.
    if (m_pGame->m_bWatchingStoredReplay && !m_pGame->GetMultiPlayerManager() && TapReleased(pad) &&
        std::abs(pad->m_nX) <= kViewerCorner && std::abs(pad->m_nY) <= kViewerCorner) {
        PlaySfx(m_pGame, kSfxButton);
        if (factory) {
            factory->m_nPrevMenu = kMenuReplaysPrevious;
            factory->ChangeMenu((Menus)kMenuReplays);
        }
        m_nPhase = PHASE_PAUSED;
        return;
    }

    // 2-3. Mode 0: only the half-time highlights run.
    if (m_nReplayMode == kReplayNone) {
        if (!m_bHalfHighlights)
            return;
        if (m_nHighlightsCountdown >= 0)
            --m_nHighlightsCountdown;
        // The cursor moves before the end test below, so a highlight that reaches its last sample
        // is followed up in the same frame.
        ForwardReplayCursor(presenter);
        if (TapReleased(pad) && kSkipButton.Contains(pad->m_nX, pad->m_nY)) {
            PlaySfx(m_pGame, kSfxButton);
            EndHighlights(-1);
            return;
        }
        bool next = false;
        if (TapReleased(pad) && kNextButton.Contains(pad->m_nX, pad->m_nY)) {
            PlaySfx(m_pGame, kSfxButton);
            next = true;
        }
        // The next button and a highlight that has run out take the same path.
        if (next || (presenter && presenter->IsReplayCursorReachEnd())) {
            m_nHighlightsCountdown = kHighlightsNextCountdown;
            // Once as many highlights were shown as were kept, no switch is even tried.
            // EndHighlights(1) then replaces the countdown of 8 set just above.
            const int kept = presenter ? presenter->m_nGoalHighlights + presenter->m_nOtherHighlights : 0;
            if (m_nHighlightsShown >= kept || !SwitchToNextReplay(presenter, true))
                EndHighlights(1);
            else
                ++m_nHighlightsShown;
        }
        return;
    }

    // 4. Modes 1-3: the user's commands.
    int command = kReplayNoCommand;
    UpdateReplayTouch(command);
    // Taken before the cursor moves in this frame and used only by the play command. A missing
    // presenter counts as being at the end.
    const bool atEnd = !presenter || presenter->IsReplayCursorReachEnd();
    switch (command) {
    case kReplayNoCommand:
        // The cursor advances only in frames without a command, so turning or zooming the camera
        // holds the picture for that frame. Reaching the end changes playing to paused.
        if (m_nReplayMode == kReplayPlaying) {
            ForwardReplayCursor(presenter);
            if (!presenter || presenter->IsReplayCursorReachEnd())
                m_nReplayMode = kReplayPaused;
        }
        break;
    case kReplayCmdPlay:
        // At the end there is nothing left to play, so the button starts again from the first
        // sample instead of toggling.
        if (atEnd) {
            RewindReplay();
            m_nReplayMode = kReplayPlaying;
        } else {
            m_nReplayMode = m_nReplayMode == kReplayPlaying ? kReplayPaused : kReplayPlaying;
        }
        break;
    case kReplayCmdExit:
        break;
    default:
        // A camera gesture goes out as a key press. The key is cleared in the next frame without a
        // command, by ClearAll below.
        if (touch && ReplayCommandKey(command))
            touch->OperateKey(ReplayCommandKey(command), true);
        break;
    }
    m_nReplayCommand = command < 0 ? 0 : command;
    if (command == kReplayNoCommand && touch)
        touch->ClearAll();

    // 5. Exit.
    if (command == kReplayCmdExit) {
        m_inPauseMenuReplay = false;
        ai->EndReplay();
        m_bHalfHighlights = false;
        m_nReplayMode = kReplayNone;
        if (touch)
            touch->ClearAll();
        // Leaving an instant replay simply returns to mode 0, while leaving a saved one also
        // switches the game to the menu state and opens the replays screen.
        if (m_pGame->m_bWatchingStoredReplay) {
            m_pGame->SetGameState(CGameState::GS_MENU);
            m_pGame->m_bWatchingStoredReplay = false;
            m_pGame->m_nStoredReplaySlot = 0;
            if (factory) {
                factory->m_nPrevMenu = kMenuReplaysPrevious;
                factory->ChangeMenu((Menus)kMenuReplays);
            }
        }
        return;
    }

    // 6. Seeking along the timeline.
    if (!presenter || !pad)
        return;
    const int frames = presenter->m_nReplayCount;
    // A seek has to begin on the knob, but from then on m_bReplaySeek keeps it going until
    // release, wherever the finger moves.
    if (pad->IsPressed() &&
        (m_bReplaySeek || ReplayKnobHit(pad->m_nX, pad->m_nY, ReplayProgress(presenter), frames))) {
        m_bReplaySeek = true;
        const int target = ReplayFrameAtX(pad->m_nX, frames);
        // Takes back the step that playing makes in step 4; the code below then brings the cursor
        // to the exact target either way.
        if (m_nReplayMode == kReplayPlaying)
            BackwardReplayCursor(presenter);
        if (target == 0) {
            RewindReplay();
        } else {
            // Walks one sample at a time: from 40 to 50 takes ten forward steps. The guard ends
            // the loop after kReplayRing + 1 steps, so a cursor that cannot reach the target does
            // not hang the frame.
            for (int guard = 0; ReplayProgress(presenter) != target && guard <= kReplayRing; ++guard) {
                if (ReplayProgress(presenter) < target)
                    ForwardReplayCursor(presenter);
                else
                    BackwardReplayCursor(presenter);
            }
        }
        m_nReplayTouchX = pad->m_nX;
        m_nReplayTouchY = pad->m_nY;
    } else if (!pad->IsPressed()) {
        m_bReplaySeek = false;
    }
}

// --- drawing --------------------------------------------------------------------------------

void CGSMatchPlaying::RenderReplayInterface()
{
    CAIManager* ai = m_pGame->GetAIManager();
    CGraphicsGL* g = m_pGame->GetGraphics();
    CMenuFactory* factory = m_pGame->GetMenuFactory();
    ASprite* sheet = factory ? factory->GetMenuSprite(MENU_SPRITE_REPLAY) : nullptr;
    if (!ai || !g || !sheet)
        return;
    CAnimationManager* presenter = ai->GetAnimationManager();
    CTeamManager* tm = ai->GetTeamManager();
    const int matchState = tm ? tm->GetShareStatus()->m_eMatchState : 0;
    // The controls stay only while the AI manager replays.
    const int mode = ai->m_bReplayPlaying ? m_nReplayMode : (int)kReplayNone;
    // All choices of what to show are made in the layout; the loop below only carries out its
    // list.
    const std::vector<ReplayDraw> ops = ReplayInterfaceLayout(
        mode, ReplayProgress(presenter), presenter ? presenter->m_nReplayCount : 0,
        mode == kReplayNone && matchState == MATCH_STATE_HALF_TIME_REPLAY, m_nHighlightsCountdown,
        m_bHighlightsFinished, ai->m_bReplayPlaying != 0, ai->IsReplaySkippable());
    for (const ReplayDraw& d : ops) {
        // Set anew for each entry, so the half-transparent colour of the bar does not carry over
        // to what follows it.
        g->m_color = d.colour;
        switch (d.kind) {
        case ReplayDraw::kFrame:
            if (d.frame < 0)
                sheet->PaintModule(g, -d.frame, d.x, d.y, 0);
            else
                sheet->PaintFrame(g, d.frame, d.x, d.y, 0, 0, 0);
            break;
        case ReplayDraw::kRect:
            g->FillRect(d.x, d.y, d.w, d.h);
            break;
        case ReplayDraw::kText:
            if (CFont* font = m_pGame->GetFont(4))
                font->DrawString(g, d.frame, d.x, d.y, d.anchor);
            break;
        }
    }
    // Back to opaque white, so the name below and later drawing are not tinted.
    g->m_color = 0xFFFFFFFF;
    // The player the replay camera follows.
    if (mode != kReplayNone && m_nReplayFocus != kReplayFocusBall && presenter) {
        CFont* font = m_pGame->GetFont(2);
        // A focus index without a player, or a missing font, simply leaves the name out.
        if (const CPlayer* p = presenter->GetTablePlayer(m_nReplayFocus); p && font) {
            char buffer[17];
            font->DrawString(g, const_cast<char*>(matchhud::PlayerRecordName(p, buffer)), 250, 383, 0);
        }
    }
}
