// Overlays of single moments of a match: the goal rating board, the
// shoot-out kick marks, the speed read-out of a CPU-against-CPU match, the
// throw-in tip, the added-time board with its announcement and the
// substitution board.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/m3d/ScreenGeometry.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsGL.h"
#include "engine/render/OpenGLESContext.h"
#include "src/Wireless/MultiPlayerManager3.h"
#include "src/game/Game.h"
#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/gs/MatchOverlaysContext.h"
#include "src/game/ai/gs/MatchOverlaysMath.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/menus/MenuFactory.h"
#include "src/game/modes/DataBase.h"
#include "src/game/scene/KXCamera.h"
#include "src/system/TouchScreen.h"

// Computes and draws short-lived match overlays in two layers: plain functions in matchoverlay
// turn counters into frames, colours and offsets, and the class methods paint the results. The
// methods without arguments collect an OverlayContext and hand it to the overload that does the
// work. Some drawing also changes state: the rating board advances by one step per draw, the
// added-time board starts its announcement, and the substitution board works off the pending
// changes and clears their flags. This board object is static, so its slide, count and flash carry
// over from one call to the next.
CGSMatchPlaying::GoalRatingBoard CGSMatchPlaying::s_goalRating;

namespace matchoverlay {

namespace {

// Comment code -> banner frame; -1 no banner.
const int8_t kCommentBannerFrames[kCommentCodes] = {
    4, 0, 2, 8, 9, 6, 7, 3, 1, 5,                     // 0-9
    3, 6, 3, 6,                                       // 10-13
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 14-25
    -1, -1, -1,                                       // 26-28
    12, 13, -1, 12, 13, 8,                            // 29-34
};

// Indexed by the digit itself; the zero comes after the nine in the sheet, hence 180 in front of
// 171.
const int kRatingDigitFrames[10] = {180, 171, 172, 173, 174, 175, 176, 177, 178, 179};
const int kAddedTimeDigitFrames[10] = {167, 158, 159, 160, 161, 162, 163, 164, 165, 166};
// Indexed by language; the frames do not follow the language order, so index 2 leads to 193.
const int kRatingTitleFrames[6] = {189, 190, 193, 191, 192, 197};

// Channels are cut to eight bits and not clamped, so callers must keep them within 0 to 255. Alpha
// is full.
uint32_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | ((uint32_t)(r & 0xFF) << 16) | ((uint32_t)(g & 0xFF) << 8) | (uint32_t)(b & 0xFF);
}

}  // namespace

// Runs the board's phases in order: slide in, count up, flash. It must be called once per frame,
// also while the board is hidden, because that call resets the tick and lets the next showing
// start afresh.
GoalRatingStep StepGoalRatingBoard(CGSMatchPlaying::GoalRatingBoard& b, int score, bool visible, bool animated)
{
    GoalRatingStep step;
    if (!visible || score <= kRatingShownAbove) {
        b.nDrawTick = 0;
        return step;
    }
    // The first visible call sets the start values, so whatever an earlier showing left behind
    // does not matter.
    if (b.nDrawTick == 0) {
        b.nCurScore = 0;
        b.nBGOffset = kRatingSlideStart;
        b.nScoreConfirmedFrame = kRatingFlashFrames;
    }
    ++b.nDrawTick;
    // Without animation the slide and the count are skipped, but the flash still runs, starting
    // with this first call.
    if (!animated) {
        b.nBGOffset = 0;
        b.nCurScore = score;
    }
    // The offset climbs from its start value and is held at zero, the resting place, so a step
    // that overshoots does no harm.
    b.nBGOffset += kRatingSlideStep;
    if (b.nBGOffset > 0)
        b.nBGOffset = 0;
    // Counting starts in the same call in which the board arrives, and the minimum keeps the last
    // step from passing the score.
    if (b.nBGOffset == 0)
        b.nCurScore = std::min(b.nCurScore + kRatingCountStep, score);
    // Lowered before drawing, so the flash sees values from one below the full count down to zero.
    if (b.nScoreConfirmedFrame > 0 && b.nCurScore == score) {
        --b.nScoreConfirmedFrame;
        step.flash = true;
    }
    step.shown = true;
    return step;
}

uint32_t GoalRatingColour(int tenths)
{
    // Bands are ten tenths wide: below 7.0 one light blue, then a blend, then orange turning to
    // red, and from 9.0 plain red. A score of 75 gives c = 15 and the colour 126, 167, 127; 85
    // gives 253, 63, 0. At 70 the blend starts on exactly the light blue of the first band, so
    // there is no jump.
    const int c = tenths - 60;
    if (c < 10)
        return 0xFF00D0FDu;
    if (c < 20)
        return Rgb((253 * (c - 10)) / 10, 208 + (82 * (10 - c)) / 10, 253 + (253 * (10 - c)) / 10);
    if (c < 30)
        return Rgb(253, 126 + (126 * (20 - c)) / 10, 0);
    return 0xFFFD0000u;
}

int GoalRatingDigitFrame(int d) { return (d >= 0 && d <= 9) ? kRatingDigitFrames[d] : -1; }

// An unknown language gets the title of index 0 instead of no title.
int GoalRatingTitleFrame(int language)
{
    return (language >= 0 && language < 6) ? kRatingTitleFrames[language] : kRatingTitleFrames[0];
}

// As n falls the digits grow, rise and fade: n = 15 gives scale 0.6, alpha 248 and no lift, n = 0
// gives scale 1.2, alpha 128 and a lift of 7.5. Keep n at 15 or below, since 16 would make the
// alpha 256, which the mask turns into 0.
GoalRatingFlash GoalRatingFlashOf(int n)
{
    GoalRatingFlash f;
    f.scale = (float)(15 - n) / 25.0f + 0.6f;
    f.colour = ((uint32_t)(((n + 16) * 8) & 0xFF) << 24) | 0x00FFFFFFu;
    f.dy = (float)(n - 15) * 0.5f;
    return f;
}

// Results other than 1 and -1 have no mark; the frame -1 tells RenderPenaltyScore to draw nothing.
int PenaltyMarkFrame(int result)
{
    if (result == 1)
        return kPenaltyScoredFrame;
    if (result == -1)
        return kPenaltyMissedFrame;
    return -1;
}

uint32_t AddedTimeHintStart(int period) { return period == 1 ? kFirstHalfHintStart : kSecondHalfHintStart; }

// Rounds to the nearest minute, so half a minute already counts as one and anything shorter gives
// 0, which also silences the announcement. The sum is made in 64 bits so that adding the half
// cannot overflow.
int AddedTimeMinutes(int addedUnits)
{
    if (addedUnits <= 0)
        return 0;
    return (int)(((int64_t)addedUnits + kClockUnitsPerMinute / 2) / kClockUnitsPerMinute);
}

int AddedTimeDigitFrame(int minutes)
{
    // Out-of-range minutes are clamped, so the board shows its highest digit for a longer added
    // time.
    return kAddedTimeDigitFrames[std::min(std::max(minutes, 0), (int)kAddedTimeMaxDigit)];
}

// Slides down by the board height h, rests at kHintY and slides back up over the same number of
// frames. At k = 0 and at kHintFrames the board stands a full h above its rest, and half way
// through a slide h / 2 above it.
int AddedTimeBoardY(int k, int h)
{
    k = std::min(std::max(k, 0), (int)kHintFrames);
    if (k < kHintSlideFrames)
        return kHintY - h + (h * k) / kHintSlideFrames;
    if (k <= kHintFrames - kHintSlideFrames)
        return kHintY;
    return kHintY - h + (h * (kHintFrames - k)) / kHintSlideFrames;
}

void SubstitutionRows(int c, int* y1, int* y2)
{
    // The two rows change places over 25 frames, 60 pixels each. At c = 65 d is 0; at 77 it is 720
    // / 25 = 28, giving 382 and 378; from 90 on the rows stay swapped at 350 and 410.
    int in = 410, out = 350;
    if (c >= 90) {
        in = 350;
        out = 410;
    } else if (c >= 65) {
        const int d = (60 * c - 3900) / 25;
        in = 410 - d;
        out = 350 + d;
    }
    if (y1)
        *y1 = in;
    if (y2)
        *y2 = out;
}

uint32_t SubstitutionFade(int c, uint32_t rgb, int maxAlpha, uint32_t otherwise)
{
    // Frames 91 to 144 fade the colour out, later ones are fully transparent, and earlier ones use
    // the colour the caller passed. With maxAlpha 255 the alpha is 250 at frame 91, 115 at 120 and
    // 4 at 144.
    if (c > 144)
        return 0;
    if (c >= 91)
        return ((uint32_t)((((145 - c) * maxAlpha) / 55) & 0xFF) << 24) | (rgb & 0x00FFFFFFu);
    return otherwise;
}

int MarqueeStep(int offset, int width)
{
    // The limit of 180 equals the clip width of the name field, so a name that fits stands still.
    // A width of 200 scrolls 0, 2 and so on up to 200, then jumps to -80, which brings the text
    // back in from further right.
    if (width <= 180)
        return 0;
    offset += 2;
    return offset > width ? -80 : offset;
}

// Codes outside the table and codes without a banner both give -1.
int CommentBannerFrame(int code) { return (code >= 0 && code < kCommentCodes) ? kCommentBannerFrames[code] : -1; }

int CommentBannerOffset(int t, int w)
{
    // Comes in from the right, stands still for frames 35 to 65 and leaves to the left. For w =
    // 800 the offset is 800 at t = 20, 427 at 27, 0 from 35 and -800 at 80.
    if (t <= 34)
        return w + ((20 - t) * w) / 15;
    if (t <= 65)
        return 0;
    return ((65 - t) * w) / 15;
}

}  // namespace matchoverlay

using namespace matchoverlay;

namespace {

enum {
    kCameraThrowIn = 5,
    kCameraCelebration = 10,
    kTipAnimSlot = 8,
    kNetPlaying = 17,               // networked state: the match is being played
    kLinkTimeOutMs = 15000,
    kSubstitutionShowFrames = 120,
    kStreamOneMinute = 4828,
    kStreamAddedTimeA = 4826,
    kStreamAddedTimeB = 4827,
    kNumberSlotBase = 380,
};

// One in the 16.16 fixed-point format that the GL calls ending in x expect; 1.5 becomes 98304.
const uint32_t kFixedOne = 0x10000;

int Fixed(float v) { return (int)(v * 65536.0f); }

// A missing camera reads as mode 0, which matches neither the throw-in nor the celebration camera.
int CameraMode(const _TeamShareStatus& s) { return s.m_pKXCamera ? s.m_pKXCamera->GetCameraMode() : 0; }

// Flushes the batched sprites and switches batching, so that matrix
// transforms act on single frames (off) or the batched pass goes on (on).
void RestartInterfacePass(CGraphics* g, bool batched)
{
    // The order matters: the frames gathered so far must be flushed in the old mode before
    // batching is switched, and the new pass opened after it. The interface scale is then applied
    // so callers can go on using layout coordinates.
    g->EndDraw2D(true);
    g->EnableBatch(batched);
    g->BeginDraw2D(GL_VIEWPORT_WIDTH, GL_VIEWPORT_HEIGHT);
    if (g_pGL)
        g_pGL->glScalex(Fixed(SCALE_LEVEL_X), Fixed(SCALE_LEVEL_Y), (int)kFixedOne);
}

void Translate(float x, float y)
{
    // Moves add up on the current matrix, so later moves start from where the last one ended until
    // PopMatrix.
    if (g_pGL)
        g_pGL->glTranslatex(Fixed(x), Fixed(y), 0);
}

void PushMatrix()
{
    if (g_pGL)
        g_pGL->glPushMatrix();
}

void PopMatrix()
{
    if (g_pGL)
        g_pGL->glPopMatrix();
}

void PaintDigit(CGraphics* g, ASprite* sheet, int d)
{
    // Paints at the origin, so the digit appears wherever the current matrix points. A value that
    // is not a single digit paints nothing.
    const int f = GoalRatingDigitFrame(d);
    if (f >= 0)
        sheet->PaintFrame(g, f, 0, 0, 0, 0, 0);
}

// The networked-match manager keeps its link open this long while the
// substitution board runs. The manager does not have a link time-out yet;
// this is where the board asks for it.
void ExtendLinkTimeOut(CMultiPlayerManager3* mp, int ms)
{
    (void)mp;
    (void)ms;
}

// A name as the font draws it (a copy the font may read as it likes).
struct NameText {
    char text[64] = {};
    explicit NameText(const char* name)
    {
        // Longer names are cut to 63 characters with the terminator kept; a null name leaves the
        // zero-filled text empty.
        if (name)
            std::snprintf(text, sizeof text, "%s", name);
    }
};

int PositionFlags(const _PlayerDataBase& rec)
{
    // Puts two record bytes together into a 16-bit value, low byte first.
    return rec.data[_PlayerDataBase::kPositionFlags] | (rec.data[_PlayerDataBase::kPositionFlags + 1] << 8);
}

int MeasuredWidth(CFont* font, char* text)
{
    // A missing font or an empty name measures 0, which makes MarqueeStep return 0.
    if (!font || !text[0])
        return 0;
    // The font keeps the size of the last string it measured, so this call has to come right
    // before the width is read.
    font->UpdateStringSize(text, true);
    return font->GetMeasuredWidth();
}

}  // namespace

// ---- context -----------------------------------------------------------------------

CGSMatchPlaying::OverlayContext CGSMatchPlaying::GetOverlayContext()
{
    // Takes a snapshot for one call. Parts the game cannot supply keep their defaults, so users of
    // the context test the pointers they need.
    OverlayContext c;
    c.phase = m_nPhase;
    c.bannerSheet = m_pCommentSheet.get();
    c.replayMode = m_nReplayMode;
    c.shootOutGame = MatchHost()->m_flags.penaltyShootOutMode != 0;
    CGame* game = m_pGame;
    if (!game)
        return c;
    c.g = game->GetGraphics();
    if (CMenuFactory* menus = game->GetMenuFactory()) {
        c.pauseSheet = menus->GetMenuSprite(MENU_SPRITE_PAUSE);
        c.replaySheet = menus->GetMenuSprite(MENU_SPRITE_REPLAY);
    }
    // Font slot 2 goes into font11 and slot 3 into font14; the slot numbers and the sizes in the
    // field names are different things.
    c.font11 = game->GetFont(2);
    c.font14 = game->GetFont(3);
    c.sound = game->GetSoundManager();
    c.mp = game->GetMultiPlayerManager();
    c.width = game->GetViewportWidth();
    c.height = game->GetViewportHeight();
    c.languageIndex = game->GetLanguageIndex();
    if (CAIManager* ai = game->GetAIManager()) {
        c.tm = ai->GetTeamManager();
        c.replayRunning = ai->m_bReplayPlaying != 0;
        c.cvcRatio = ai->GetCvCUpdateRatio();
        if (CDevice* device = ai->GetDevice())
            c.clockUnitsPerFrame = device->GetClockStep();
    }
    if (CTouchScreen* touch = game->GetTouchScreen()) {
        c.cvcSlowerHeld = touch->m_slots[TOUCH_CVC_SLOW].pressed;
        c.cvcFasterHeld = touch->m_slots[TOUCH_CVC_FAST].pressed;
    }
    return c;
}

// These forms build a fresh context on each call, so nothing from an earlier frame is kept; the
// overloads can equally be run on a context filled in by hand.
void CGSMatchPlaying::UpdateTips() { UpdateTips(GetOverlayContext()); }
void CGSMatchPlaying::RenderTips() { RenderTips(GetOverlayContext()); }
void CGSMatchPlaying::RenderSubstitutionInfo() { RenderSubstitutionInfo(GetOverlayContext()); }
void CGSMatchPlaying::RenderCvCRatio() { RenderCvCRatio(GetOverlayContext()); }
void CGSMatchPlaying::DrawGoalRating() { DrawGoalRating(GetOverlayContext()); }
void CGSMatchPlaying::RenderExtraTimeHint() { RenderExtraTimeHint(GetOverlayContext()); }

// ---- goal rating board ---------------------------------------------------------------

void CGSMatchPlaying::DrawGoalRating(const OverlayContext& ctx)
{
    CGoalRatingManager* rating = CGoalRatingManager::GetInstance();
    // The rating is carried as whole tenths and cut off, not rounded: 7.84 becomes 78.
    const int score = rating ? (int)(rating->GetTotalScore() * 10.0f) : 0;
    bool visible = false;
    bool animated = false;
    if (ctx.tm) {
        const _TeamShareStatus& s = *ctx.tm->GetShareStatus();
        // The goal state, one of two placements and the celebration camera must all hold; as soon
        // as one ends, the board's tick is reset.
        visible = s.m_eMatchState == MATCH_STATE_GOAL &&
                  (s.m_ePlacementState == PLACEMENT_STATE_ENTERED ||
                   s.m_ePlacementState == PLACEMENT_STATE_CELEBRATION) &&
                  CameraMode(s) == kCameraCelebration;
        const _NewMatchInfo* info = ctx.tm->MatchInfo();
        animated = info && info->m_bStoppageScenes != 0;
    }
    GoalRatingBoard& b = s_goalRating;
    // Stepped before the test for graphics and sheet, so the board's timing and its reset do not
    // depend on whether it can be painted.
    const GoalRatingStep step = StepGoalRatingBoard(b, score, visible, animated);
    CGraphics* g = ctx.g;
    ASprite* sheet = ctx.replaySheet;
    if (!step.shown || !g || !sheet)
        return;

    // The digits are placed by matrix moves, which need unbatched frames. The matching call at the
    // end turns batching on again, so do not return between the two.
    RestartInterfacePass(g, false);
    const int x = b.nBGOffset;
    g->m_color = kWhite;
    sheet->PaintFrame(g, kRatingBoardFrame, x, kRatingBoardY, 0, 0, 0);
    sheet->PaintFrame(g, GoalRatingTitleFrame(ctx.languageIndex), x - 2, kRatingBoardY, 0, 0, 0);
    // The field takes the colour of the running count and not of the final score, so it changes
    // while the number climbs.
    g->m_color = GoalRatingColour(b.nCurScore);
    sheet->PaintFrame(g, kRatingFieldFrame, x, kRatingBoardY, 0, 0, 0);
    g->m_color = kWhite;
    if (b.nCurScore != score)
        sheet->PaintAndUpdateCurrentAnimation(g, kRatingAnimSlot, x + 113, kRatingBoardY - 1, 0, 0, 0);

    // The digits have fixed places and do not take part in the slide, so they wait until the board
    // has arrived.
    if (b.nBGOffset == 0) {
        PushMatrix();
        Translate(151, 244);
        if (step.flash) {
            const GoalRatingFlash f = GoalRatingFlashOf(b.nScoreConfirmedFrame);
            // Scaling comes after the move to the digits' anchor, so they grow around that point;
            // the lift that follows is scaled as well.
            if (g_pGL)
                g_pGL->glScalex(Fixed(f.scale), Fixed(f.scale), (int)kFixedOne);
            g->m_color = f.colour;
            Translate(0, f.dy);
        }
        const int n = b.nCurScore;
        // Only a rating of 10.0 or more has a third digit. Its own push and pop keep the move of
        // -37 away from the digits after it.
        if (n > 99) {
            PushMatrix();
            Translate(-37, 0);
            PaintDigit(g, sheet, (n / 100) % 10);
            PopMatrix();
        }
        // The moves add up from the anchor: for 87 the 8 stands at -19, the point at +5 and the 7
        // at +12.
        Translate(-19, 0);
        PaintDigit(g, sheet, (n / 10) % 10);
        Translate(24, 0);
        sheet->PaintFrame(g, kRatingPointFrame, 0, 0, 0, 0, 0);
        Translate(7, 0);
        PaintDigit(g, sheet, n % 10);
        PopMatrix();
    }
    RestartInterfacePass(g, true);
}

// ---- shoot-out kick mark ------------------------------------------------------------------

void CGSMatchPlaying::RenderPenaltyScore(CGraphics* g, int result, int x, int y)
{
    // The frame is looked up first, so the context is not collected for a kick without a mark.
    const int frame = PenaltyMarkFrame(result);
    if (!g || frame < 0)
        return;
    ASprite* sheet = GetOverlayContext().replaySheet;
    // Flipping on both axes turns the picture by half a turn.
    if (sheet)
        sheet->PaintFrame(g, frame, x + 60, y, ASprite::FLIP_X | ASprite::FLIP_Y, 0, 0);
}

// ---- speed read-out ------------------------------------------------------------------------

void CGSMatchPlaying::RenderCvCRatio(const OverlayContext& ctx)
{
    CGraphics* g = ctx.g;
    ASprite* sheet = ctx.pauseSheet;
    if (!g || !sheet)
        return;
    g->m_color = kWhite;
    sheet->PaintFrame(g, 170, 670, 20, 0, 0, 0);
    // Each button has two frames and switches between them while its touch slot is pressed: 102 to
    // 103 for slower, 101 to 104 for faster.
    sheet->PaintFrame(g, ctx.cvcSlowerHeld ? 103 : 102, 666, 15, 0, 0, 0);
    sheet->PaintFrame(g, ctx.cvcFasterHeld ? 104 : 101, 802, 15, 0, 0, 0);
    if (CFont* font = ctx.font14) {
        font->SetFontColor(0);
        char times[] = "x";
        font->DrawString(g, times, 738, 40, 0x21);
        char ratio[16];
        std::snprintf(ratio, sizeof ratio, "%d", ctx.cvcRatio);
        font->DrawString(g, ratio, 765, 40, 0x21);
    }
    g->m_color = kWhite;
}

// ---- throw-in tip ------------------------------------------------------------------------------

void CGSMatchPlaying::UpdateTips(const OverlayContext& ctx)
{
    bool throwIn = false;
    if (ctx.tm) {
        const _TeamShareStatus& s = *ctx.tm->GetShareStatus();
        throwIn = s.m_eMatchState == MATCH_STATE_THROW_IN && CameraMode(s) == kCameraThrowIn;
    }
    // Leaving the throw-in rearms the tip. During one throw-in only state 0 becomes 1, so another
    // value stays as it is and the tip, which is drawn in state 1 alone, does not come back.
    if (!throwIn)
        m_tipState = 0;
    else if (m_tipState == 0)
        m_tipState = 1;
}

void CGSMatchPlaying::RenderTips(const OverlayContext& ctx)
{
    if (ctx.phase == PHASE_PAUSED || ctx.replayMode != 0 || m_tipState != 1)
        return;
    if (!ctx.g || !ctx.pauseSheet)
        return;
    ctx.g->m_color = kWhite;
    ctx.pauseSheet->PaintAndUpdateCurrentAnimation(ctx.g, kTipAnimSlot, 400, 45, 0, 0, 0);
}

// ---- added-time board ------------------------------------------------------------------------------

void CGSMatchPlaying::RenderExtraTimeHint(const OverlayContext& ctx)
{
    if (!ctx.tm)
        return;
    _TeamShareStatus& s = *ctx.tm->GetShareStatus();
    // The frame count k is derived from the match clock and not from a counter, so the board
    // stands still whenever the clock does.
    const uint32_t start = AddedTimeHintStart(s.m_nPeriod);
    int k = 0;
    // The test keeps the division away from a zero clock step and the unsigned difference from
    // wrapping before the start. With a step of 50, 500 units past the start give k = 10.
    if (ctx.clockUnitsPerFrame > 0 && s.m_uMatchTime > start)
        k = (int)std::min<uint32_t>((s.m_uMatchTime - start) / (uint32_t)ctx.clockUnitsPerFrame, kHintFrames);
    const int m = AddedTimeMinutes(s.m_nAddedTime);

    if (CGraphics* g = ctx.g) {
        if (ASprite* sheet = ctx.pauseSheet) {
            const int w = sheet->GetFrameWidth(kAddedTimeBoardFrame);
            const int h = sheet->GetFrameHeight(kAddedTimeBoardFrame);
            const int y = AddedTimeBoardY(k, h);
            g->m_color = kWhite;
            // The clip stays at the resting place while the board moves, cutting off what lies
            // outside it during the slide.
            g->SetClip(34, 28, w + 20, h + 10);
            sheet->PaintFrame(g, kAddedTimeBoardFrame, 54, y, 0, 0, 0);
            // The digit is painted at the same origin as the board, so it moves along with it.
            sheet->PaintFrame(g, AddedTimeDigitFrame(m), 54, y, 0, 0, 0);
            g->ResetClip();
        }
    }

    // The announcement: once, by the phone that runs the match, when no
    // other commentary is playing. The number recordings go up to nine.
    if (s.m_bAddedTimeAnnounced || m == 0)
        return;
    if (ctx.mp && !ctx.mp->m_bIsParent)
        return;
    // Nothing is marked as announced here, so the attempt repeats on later calls until the current
    // stream has ended.
    if (ctx.sound && ctx.sound->isPlayingCurrentStream())
        return;
    IMatchHost* host = MatchHost();
    // One minute has a recording of its own. Other numbers are spoken as three parts, the middle
    // one at base plus twice the number: 3 minutes give 380 + 6 = 386.
    if (m == 1)
        host->PlayMatchStream(kStreamOneMinute);
    else if (m <= kAddedTimeMaxDigit)
        PlayMatchConcat({kStreamAddedTimeA, kNumberSlotBase + 2 * m, kStreamAddedTimeB});
    // Set even if the minutes exceed the highest digit and nothing was played, so the decision is
    // taken only once.
    s.m_bAddedTimeAnnounced = 1;
}

// ---- substitution board ------------------------------------------------------------------------------

void CGSMatchPlaying::RenderSubstitutionInfo(const OverlayContext& ctx)
{
    CTeamManager* tm = ctx.tm;
    if (!tm)
        return;
    _TeamShareStatus& s = *tm->GetShareStatus();
    // This counter drives the whole sequence: the rows swap from 65 to 90, the outgoing row fades
    // from 91 to 144, and at 146 the change is finished.
    const int c = s.m_nFramesSinceSetMatchState;
    CMultiPlayerManager3* mp = ctx.mp;
    // The phone that does not run the match times the wait with its own phase counter and drops
    // the pending flag once the networked state is back to playing.
    if (mp && !mp->m_bIsParent) {
        if (mp->m_nCurState == kNetPlaying)
            s.m_bSubstitutionPending = 0;
        if (s.m_nClientPhaseFrames < kSubstitutionShowFrames)
            return;
        if (s.m_bSubstitutionPending)
            ExtendLinkTimeOut(mp, kLinkTimeOutMs);
    } else {
        // A change made by the CPU is held back until frame 120; one made by a user is shown at
        // once.
        if (c < kSubstitutionShowFrames && s.m_bCPUSubstitution)
            return;
        if (mp && s.m_bSubstitutionPending)
            ExtendLinkTimeOut(mp, kLinkTimeOutMs);
    }

    int y1 = 0, y2 = 0;
    SubstitutionRows(c, &y1, &y2);

    // The first pending change: side 0's slots before side 1's.
    int side = -1, slot = -1;
    // A pair holds squad indices, the outgoing player first and the incoming one second. Equal
    // values mean that the slot has no change or that its change is done.
    for (int t = 0; t < CTeamManager::kSides && side < 0; ++t)
        for (int i = 0; i < CTeam::kFieldPlayers; ++i)
            if (tm->m_Substitution.m_nPairs[t][i][0] != tm->m_Substitution.m_nPairs[t][i][1]) {
                side = t;
                slot = i;
                break;
            }
    // With no change left, clearing both flags is what ends the substitution.
    if (side < 0) {
        s.m_bSubstitutionPending = 0;
        s.m_bCPUSubstitution = 0;
        if (mp)
            ExtendLinkTimeOut(mp, kLinkTimeOutMs);
        return;
    }
    // Points into the manager's own table, because the change is struck off there once it has been
    // shown.
    int32_t* pair = tm->m_Substitution.m_nPairs[side][slot];
    CTeam* team = tm->GetTeam(side);

    // The side's detail positions by field slot, from its formation.
    int positions[CTeam::kFieldPlayers] = {};
    const _NewMatchInfo* info = tm->MatchInfo();
    if (info && tm->m_pDevice) {
        const _TeamFormation* f = tm->m_pDevice->GetTeamFormationInfo(info->m_nFormation[side]);
        if (f)
            tm->GetPlyDetailPosFlagFromTeamFormation(positions, const_cast<_TeamFormation*>(f));
    }

    // An index outside the squad gives a null record; its row stays without text, but the sequence
    // runs on and still finishes the change.
    const _PlayerDataBase* incoming = (pair[1] >= 0 && pair[1] < CTeam::kSquadSize) ? &team->m_SquadPlayers[pair[1]] : nullptr;
    const _PlayerDataBase* outgoing = (pair[0] >= 0 && pair[0] < CTeam::kSquadSize) ? &team->m_SquadPlayers[pair[0]] : nullptr;
    // These copies must outlive the rows table below, which stores pointers to their text.
    NameText inName(incoming ? CDataBase::GetPlayerName((unsigned short)incoming->PlayerID()) : nullptr);
    NameText outName(outgoing ? CDataBase::GetPlayerName((unsigned short)outgoing->PlayerID()) : nullptr);

    CGraphics* g = ctx.g;
    ASprite* sheet = ctx.pauseSheet;
    CFont* font = ctx.font11;
    if (g && sheet) {
        g->m_color = kWhite;
        sheet->PaintModule(g, 0, 215, 320, 0);
        g->m_color = 0x7F000000;
        g->FillRoundRect(215, y1 + 10, 432, 50);
        // The outgoing plate starts from the same half-transparent black as the incoming one and
        // fades from there, so its maximum is 127 and not 255.
        g->m_color = SubstitutionFade(c, 0, 127, 0x7F000000);
        g->FillRoundRect(215, y2 + 10, 432, 50);
        // Full transparency on frames 3 to 5 makes both arrows blink once at the start.
        const uint32_t arrow = (c >= 3 && c <= 5) ? 0 : kWhite;
        g->m_color = arrow;
        sheet->PaintFrame(g, 93, 225, y1 + 14, 0, 0, 0);
        g->m_color = SubstitutionFade(c, 0xFFFFFF, 255, arrow);
        sheet->PaintFrame(g, 94, 617, y2 + 14, 0, 0, 0);
        g->m_color = kWhite;
        if (font) {
            font->SetFontColor(0);
            NameText teamName(CDataBase::GetTeamName((unsigned short)team->m_iTeamID));
            if (teamName.text[0])
                font->DrawString(g, teamName.text, 432, 330, 3);
        }
    }
    if (g && font) {
        font->SetFontColor(4);
        // The two positions have different sources: the incoming player shows the one from his own
        // record, the outgoing player the one his slot has in the formation. If the formation is
        // missing, that slot's flags are 0.
        const struct {
            const _PlayerDataBase* rec;
            int y;
            uint32_t colour;
            int posText;
            char* name;
            int scroll;
        } rows[2] = {
            {incoming, y1, kWhite, incoming ? CTeamManager::GetPosTextIndex(PositionFlags(*incoming), 1) : -1, inName.text,
             m_substitutionScroll[0]},
            {outgoing, y2, SubstitutionFade(c, 0xFFFFFF, 255, kWhite), CTeamManager::GetPosTextIndex(positions[slot], 1),
             outName.text, m_substitutionScroll[1]},
        };
        for (const auto& row : rows) {
            if (!row.rec)
                continue;
            g->m_color = row.colour;
            char number[16];
            std::snprintf(number, sizeof number, "%d", row.rec->data[_PlayerDataBase::kShirtNumber]);
            font->DrawString(g, number, 295, row.y + 35, 6);
            if (row.posText >= 0)
                font->DrawString(g, row.posText, 345, row.y + 35, 6);
            if (row.name[0]) {
                // The clip belongs to the name only and is reset at once, otherwise the number and
                // position of the next row would be cut off.
                g->SetClip(415, row.y, 180, 50);
                font->DrawString(g, row.name, 425 - row.scroll, row.y + 35, 6);
                g->ResetClip();
            }
        }
        g->m_color = kWhite;
    }
    // Moved on after drawing, so a new change starts with its names unscrolled.
    m_substitutionScroll[0] = MarqueeStep(m_substitutionScroll[0], MeasuredWidth(font, inName.text));
    m_substitutionScroll[1] = MarqueeStep(m_substitutionScroll[1], MeasuredWidth(font, outName.text));

    if (c > 165 && s.m_bCPUSubstitution) {
        s.m_bSubstitutionPending = 0;
        s.m_bCPUSubstitution = 0;
    }
    // By now the outgoing row is fully transparent. Making the pair equal strikes the change off,
    // so the next call finds the following one. Its counter restarts at 65 and not at 0, so it
    // begins directly with the swap of the rows.
    if (c >= 146) {
        s.m_nFramesSinceSetMatchState = 65;
        pair[0] = pair[1] = 0;
        m_substitutionScroll[0] = m_substitutionScroll[1] = 0;
    }
}
