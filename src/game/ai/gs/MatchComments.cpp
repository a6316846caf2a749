// Commentary the match state adds on top of the match logic's own: the
// time-and-score remarks at fixed minutes, the verdict at full time, and the
// comment banner that shows a caption for the current commentary event code
// and plays the sounds tied to it.
#include <cstdint>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/render/ASprite.h"
#include "engine/render/Graphics.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/GSMatchPlaying.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/gs/MatchOverlaysContext.h"
#include "src/game/ai/gs/MatchOverlaysMath.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/modes/DataBase.h"

using namespace matchoverlay;

namespace {

enum {
    // Time remarks.
    kStreamGoallessEarly = 4901,
    kStreamLevelAt26 = 160,
    kStreamLeaderA = 4902,
    kStreamLeaderB = 4903,
    kStreamHalfTimeNear = 4749,
    kStreamScoreAt47 = 5012,
    kStreamLevelAt66 = 248,
    kStreamGoallessLate = 4913,
    // Full-time verdicts.
    kStreamEnd = 4796,
    kStreamHomeWinPlain = 4819,
    kStreamHomeWinByOne = 4821,
    kStreamDraw22 = 4813,
    kStreamGoallessDraw = 4812,
    kStreamGoallessDrawFirst = 4807,
    kStreamAwayWinClose = 4806,
    kStreamAwayWinToNil = 4805,
    kStreamAwayWinBig = 4803,
    kStreamAwayWinByTwo = 4804,
    kStreamAwayWinByOne = 4802,
    // Banner sounds.
    kStreamToExtraTime = 4797,
    kStreamFreeKick = 4846,
    kStreamCorner = 4776,
    kStreamCornerName = 4775,
    kStreamThrowIn = 5039,
    kStreamThrowInTeamA = 4767,
    kStreamThrowInTeamB = 4768,
    kStreamHalfTime = 4878,
    kStreamHalfTimeScore = 4798,
    kEffectThrowInFirst = 69,
    kEffectCrowdDisappointed = 48,
    kEffectCrowdCheerA = 80,
    kEffectCrowdCheerB = 79,
    kCrowdQuietLoop = 78,
    // Sound slot families.
    kTeamNameBase = 2919,
    // Number slots alternate between the two forms: side 0's goals use 380 + 2 * n and side 1's
    // use 381 + 2 * n. A 2-1 score therefore takes slots 384 and 383, and the highest slot reached
    // is 399, for nine goals by side 1.
    kNumberSlotBase = 380,
    kSurnameSlotBase = 463,
    kMaxSpokenNumber = 9,
    // Comment codes and frames.
    kCodePeriodEnd = 0,
    kCodeToExtraTime = 2,
    kCodeMatchOver = 4,
    kCodePenalty = 5,
    kCodeFoulFreeKick = 7,
    kCodeCorner = 8,
    kCodeThrowIn = 9,
    kCodeCardRed = 29,
    kCodeCardYellow = 30,
    kCodeCard = 31,
    kSoundFrameA = 30,
    kSoundFrameB = 45,
    // The frame count starts at 0: the banner shows up to frame 79, frames 80 to 100 pass with
    // nothing drawn, and the comment is cleared on frame 101.
    kBannerLastFrame = 79,
    kCommentLastFrame = 100,
    kRatingAnimIdle = 17,
    kFoulCardYellowFrame = 56,
    kFoulCardRedFrame = 55,
    kFoulCardX = 640,
    kFoulCardBottom = 77,
    // These are values of m_nLastFoulCard and differ from the 0 and 1 that BookedCardKind returns.
    kFoulCardYellow = 2,
    kFoulCardRed = 3,
    kFoulCardWithdrawn = 1,
};

int Goals(CTeamManager* tm, int side)
{
    const CTeam* t = tm->GetTeam(side);
    return t ? t->m_iGoals : 0;
}

// The slot of a side's name recording in a form; -1 when it has none.
int TeamNameSlot(CTeamManager* tm, int side, int form)
{
    // A missing team, a missing name and a name with no recording all give -1, which makes
    // PlayPhrase drop the whole phrase, so callers can pass the result on unchecked.
    const CTeam* t = tm->GetTeam(side);
    if (!t)
        return -1;
    const char* name = CDataBase::GetTeamName((unsigned short)t->m_iTeamID);
    if (!name)
        return -1;
    const int j = MatchHost()->FindTeamNameSound(name, form);
    return j < 0 ? -1 : kTeamNameBase + j;
}

// Plays a phrase; a phrase with a missing part (a negative slot) is left
// unsaid as a whole.
void PlayPhrase(const std::vector<int>& slots)
{
    // All slots are checked before anything is played, otherwise a phrase could break off at the
    // missing name.
    for (int slot : slots)
        if (slot < 0)
            return;
    MatchHost()->PlayMatchConcat(slots.data(), (int)slots.size());
}

// The number recordings say 0 to 9 in both forms; a score beyond that has
// no recording.
bool SpeakableScore(int a, int b) { return a >= 0 && b >= 0 && a <= kMaxSpokenNumber && b <= kMaxSpokenNumber; }

// The crowd at the final whistle: disappointed when the home side lost.
void CrowdAtWhistle(int g0, int g1)
{
    // A draw counts as not lost, so it gets one of the two cheers.
    if (g0 < g1)
        MatchHost()->PlayMatchSFX(kEffectCrowdDisappointed);
    else
        MatchHost()->PlayMatchSFX(Math::PresentationRandom(1) == 0 ? kEffectCrowdCheerA : kEffectCrowdCheerB);
}

// Card kind of the side being booked (the opponent of the side awarded the
// free kick): 0 a yellow card, 1 a red card.
int BookedCardKind(const _TeamShareStatus& s)
{
    const CTeam* awarded = s.m_pAwardedTeam;
    // With no awarded side or no opponent the answer falls back to 0, a yellow card.
    const CTeam* booked = awarded ? awarded->m_pOpponent : nullptr;
    return (booked && booked->m_iLastCardRed) ? 1 : 0;
}

// The side a throw-in remark names: the one whose attack state says it is
// defending (side 0 first); -1 nobody.
int ThrowInSide(CTeamManager* tm)
{
    for (int side = 0; side < CTeamManager::kSides; ++side) {
        const CTeam* t = tm->GetTeam(side);
        if (t && t->m_sTeamState == -1)
            return side;
    }
    return -1;
}

// The last ball owner's surname slot; -1 when it has no recording.
int LastOwnerNameSlot(const _TeamShareStatus& s)
{
    const CPlayer* p = s.m_pLastBallOwner;
    if (!p || !p->m_pDataBase)
        return -1;
    // The buffer is one byte longer than the name field and starts zeroed. The loop leaves that
    // last byte alone, so a name that fills its field still ends in a zero.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    for (int i = 0; i + 1 < (int)sizeof name; ++i)
        name[i] = (char)p->m_pDataBase->data[_PlayerDataBase::kName + i];
    IMatchHost* host = MatchHost();
    const int index = host->FindSurnameSound(name);
    return index < 0 ? -1 : host->GetSurnameStreamOffset(index) + kSurnameSlotBase;
}

}  // namespace

// The forms without a context fetch the current one and hand it to the overloads below, where the
// work is done. RenderSpeakerComments passes its own context on to DrawComments, so both work from
// the same one.
void CGSMatchPlaying::SpeakCurTimeScoreComments() { SpeakCurTimeScoreComments(GetOverlayContext()); }
void CGSMatchPlaying::RenderSpeakerComments() { RenderSpeakerComments(GetOverlayContext()); }
int CGSMatchPlaying::GetMatchResultComments() { return GetMatchResultComments(GetOverlayContext()); }
void CGSMatchPlaying::DrawComments(int code) { DrawComments(GetOverlayContext(), code); }

// ---- time-and-score remarks ------------------------------------------------------------

void CGSMatchPlaying::SpeakCurTimeScoreComments(const OverlayContext& ctx)
{
    CTeamManager* tm = ctx.tm;
    if (!tm)
        return;
    const _TeamShareStatus& s = *tm->GetShareStatus();
    int m = (int)(s.m_uMatchTime / kClockUnitsPerMinute);
    // The clamp keeps first-half stoppage time out of the later windows. Without it, minute 47 of
    // a long first half would trigger the score remark and use up its flag before the second half
    // began. Minute 45 itself lies in no window.
    if (s.m_nPeriod == MATCH_PERIOD_FIRST_HALF && m > 45)
        m = 45;
    else if (s.m_nPeriod == MATCH_PERIOD_SECOND_HALF && m > 90)
        m = 90;
    const int g0 = Goals(tm, 0);
    const int g1 = Goals(tm, 1);
    IMatchHost* host = MatchHost();

    // Who leads: the level remark, or now and then the leader named.
    auto leaderRemark = [&](int stream) {
        // A level score plays the bare stream without drawing a random number. With a leader, a
        // draw of 50 or less also plays it bare; otherwise the same stream becomes the middle of a
        // phrase that ends in the leader's name.
        if (g0 == g1 || Math::PresentationRandom(100) <= 50) {
            host->PlayMatchStream(stream);
            return;
        }
        PlayPhrase({kStreamLeaderA, stream, kStreamLeaderB, TeamNameSlot(tm, g0 > g1 ? 0 : 1, 0)});
    };
    // One flag per remark, in order of minute. The minute stays the same over many calls, so
    // without the flags a remark would start again on each of them.
    uint8_t* done = m_timeCommentDone;
    if (m >= 21 && m <= 24) {
        // The flag is set only when the remark is spoken; with a goal on the board nothing is
        // marked and the window simply passes.
        if (!done[0] && g0 == 0 && g1 == 0) {
            done[0] = 1;
            host->PlayMatchStream(kStreamGoallessEarly);
        }
    } else if (m == 26) {
        if (!done[1]) {
            done[1] = 1;
            leaderRemark(kStreamLevelAt26);
        }
    } else if (m >= 41 && m <= 44) {
        if (!done[2]) {
            done[2] = 1;
            host->PlayMatchStream(kStreamHalfTimeNear);
        }
    } else if (m == 47) {
        if (!done[3]) {
            // The flag is set before the score is tested, so a score above nine uses up the remark
            // in silence.
            done[3] = 1;
            if (SpeakableScore(g0, g1))
                PlayPhrase({kStreamScoreAt47, kNumberSlotBase + 2 * g0, kNumberSlotBase + 1 + 2 * g1});
        }
    } else if (m == 66) {
        if (!done[4]) {
            done[4] = 1;
            leaderRemark(kStreamLevelAt66);
        }
    } else if (m == 71) {
        if (!done[5] && g0 == 0 && g1 == 0) {
            done[5] = 1;
            host->PlayMatchStream(kStreamGoallessLate);
        }
    }
}

// ---- full-time verdict -----------------------------------------------------------------------

int CGSMatchPlaying::GetMatchResultComments(const OverlayContext& ctx)
{
    CTeamManager* tm = ctx.tm;
    if (!tm)
        return -1;
    // Side 0 is treated as the home side: a is its score and b is the visitors'.
    const int a = Goals(tm, 0);
    const int b = Goals(tm, 1);
    IMatchHost* host = MatchHost();
    // The name is side 0's in every verdict, including the phrases for a one-goal away win, where
    // it is the losing side.
    auto team = [&](int form) { return TeamNameSlot(tm, 0, form); };
    auto single = [&](int slot) {
        host->PlayMatchStream(slot);
        return slot;
    };
    auto phrase = [&](const std::vector<int>& slots) {
        // The first slot is returned even if PlayPhrase stays silent because the name has no
        // recording, so the result tells which verdict was picked, not that it was heard. The list
        // must not be empty.
        PlayPhrase(slots);
        return slots.front();
    };

    if (a > b) {
        // This roll comes before the margin is looked at, so the plain remark can follow a home
        // win of any size.
        if (Math::PresentationRandom(100) <= 14)
            return single(kStreamHomeWinPlain);
        const int d = a - b;
        if (d == 1)
            return single(kStreamHomeWinByOne);
        const int r = Math::PresentationRandom(2);
        if (d == 2) {
            if (r == 0)
                return phrase({4810, team(1), 4811});
            if (r == 1)
                return phrase({4815, team(1), 4816});
            return phrase({4817, team(1), 4818});
        }
        // Reached for a margin of three or more, since one and two have returned above.
        if (r == 0)
            return single(4823);
        if (r == 1)
            return single(4820);
        return phrase({4824, team(1), 4825});
    }
    if (a == b) {
        if (a == 0) {
            if (Math::PresentationRandom(100) <= 50)
                return single(kStreamGoallessDraw);
            return single(kStreamGoallessDrawFirst + Math::PresentationRandom(3));
        }
        // Only 0-0 and 2-2 have draw remarks of their own; 1-1, 3-3 and higher draws get the
        // general closing line.
        if (a == 2)
            return single(kStreamDraw22 + Math::PresentationRandom(1));
        return single(kStreamEnd);
    }
    const int d = b - a;
    // The order matters, as each failed test falls through to the next. A 1-3 result may take the
    // close-win line and otherwise reaches the two-goal line. A 0-2 result skips the first test,
    // may take the win-to-nil line, and otherwise also ends at the two-goal line. A 0-3 result
    // gets the big-win line only if the win-to-nil roll fails.
    if (a > 0 && d <= 2 && Math::PresentationRandom(100) <= 49)
        return single(kStreamAwayWinClose);
    if (a == 0 && Math::PresentationRandom(100) <= 39)
        return single(kStreamAwayWinToNil);
    if (d >= 3)
        return single(kStreamAwayWinBig);
    if (d == 2)
        return single(kStreamAwayWinByTwo);
    // Only a one-goal away win is left here.
    const int r = Math::PresentationRandom(2);
    if (r == 0)
        return phrase({4799, team(0)});
    if (r == 1)
        return phrase({4800, team(1), 4801});
    return single(kStreamAwayWinByOne);
}

// ---- comment banner ---------------------------------------------------------------------------------

void CGSMatchPlaying::RenderSpeakerComments(const OverlayContext& ctx)
{
    // While a replay mode is set the banner is neither drawn nor counted, so it resumes at the
    // frame where it stopped. The goal rating below is drawn in either case.
    if (ctx.tm && ctx.replayMode == 0) {
        const int code = ctx.tm->GetShareStatus()->m_nCommentEvent;
        if (code != _TeamShareStatus::kNoCommentEvent) {
            // A new code restarts the count. The same code raised again during its own run does
            // not, because the stored code is reset only when DrawComments finishes the comment.
            if (code != m_commentCode) {
                m_commentCode = code;
                m_commentFrames = 0;
            }
            DrawComments(ctx, code);
        }
    }
    DrawGoalRating(ctx);
}

void CGSMatchPlaying::DrawComments(const OverlayContext& ctx, int code)
{
    CTeamManager* tm = ctx.tm;
    if (!tm)
        return;
    _TeamShareStatus& s = *tm->GetShareStatus();
    // The count advances on every call, including those that return early below, so this must run
    // once per frame for the sound and banner frames to hold their timing.
    const int t = m_commentFrames++;
    const int state = s.m_eMatchState;
    // Only the local code is replaced. The stored code stays 31, so RenderSpeakerComments sees no
    // change and does not restart the count.
    if (code == kCodeCard && state == MATCH_STATE_CARD)
        code = BookedCardKind(s) == 0 ? kCodeCardYellow : kCodeCardRed;

    // A code outside the table has no banner, like the codes without one.
    const int frame = CommentBannerFrame(code);
    // A code without a banner also comes here from its first frame: it plays no sound, yet holds
    // the event until frame 101.
    if (frame < 0 || t > kBannerLastFrame) {
        if (t > kCommentLastFrame) {
            // Both copies are cleared together. If the stored code were kept, the next event with
            // the same code would carry on from the old count and end at once.
            m_commentCode = _TeamShareStatus::kNoCommentEvent;
            s.m_nCommentEvent = _TeamShareStatus::kNoCommentEvent;
            if (ctx.replaySheet)
                ctx.replaySheet->SetCurrentAnimation(kRatingAnimSlot, kRatingAnimIdle, true);
        }
        return;
    }
    // These three banners belong to a match state and stop once play has moved on, while the count
    // keeps running towards the clearing above. A sound whose frame falls in that time is skipped,
    // not delayed.
    if ((code == kCodeThrowIn && state != MATCH_STATE_DECISION) || (code == kCodeCorner && state != MATCH_STATE_CORNER) ||
        (code == kCodeMatchOver && state != MATCH_STATE_HALF_END))
        return;

    const int g0 = Goals(tm, 0);
    const int g1 = Goals(tm, 1);
    IMatchHost* host = MatchHost();
    // Comparing for equality makes the sounds play once per comment; a range test would start them
    // on every frame in it.
    if (t == kSoundFrameA) {
        switch (code) {
        case kCodeMatchOver:
            CrowdAtWhistle(g0, g1);
            break;
        case kCodeFoulFreeKick:
            if (Math::PresentationRandom(100) <= 59)
                host->PlayMatchStream(kStreamFreeKick);
            break;
        case kCodeCorner:
            if (Math::PresentationRandom(100) <= 39) {
                host->PlayMatchStream(kStreamCorner);
            } else if (Math::PresentationRandom(100) <= 19) {
                // A player without a surname recording leaves the corner without a remark.
                const int name = LastOwnerNameSlot(s);
                if (name >= 0)
                    PlayPhrase({name, kStreamCornerName});
            }
            break;
        case kCodeThrowIn: {
            host->PlayMatchSFX(kEffectThrowInFirst + Math::PresentationRandom(2));
            // The effect above plays every time; after it comes either the general remark or one
            // of the two phrases with a team name, never both.
            if (Math::PresentationRandom(3) <= 1) {
                host->PlayMatchStream(kStreamThrowIn);
                break;
            }
            const int side = ThrowInSide(tm);
            // When neither side is defending, the -1 put into the phrase silences it.
            if (Math::PresentationRandom(1) == 0)
                PlayPhrase({side >= 0 ? TeamNameSlot(tm, side, 1) : -1, kStreamThrowInTeamB});
            else
                PlayPhrase({kStreamThrowInTeamA, side >= 0 ? TeamNameSlot(tm, side, 0) : -1});
            break;
        }
        default:
            break;
        }
    }
    if (t == kSoundFrameB) {
        switch (code) {
        case kCodeToExtraTime:
            host->PlayMatchStream(kStreamToExtraTime);
            break;
        case kCodeMatchOver:
            // The verdict comes 15 frames after the crowd reaction, which the same code plays at
            // frame 30. Its return value is not needed here.
            GetMatchResultComments(ctx);
            break;
        case kCodePeriodEnd:
            if (ctx.sound) {
                // The music is closed before the crowd sound starts. Without a sound manager both
                // are skipped, but the remark and the crowd reaction below still go to the host.
                ctx.sound->CloseBGM();
                ctx.sound->PlaySFX(kCrowdQuietLoop, 1, 0);
            }
            if (Math::PresentationRandom(100) <= 50) {
                host->PlayMatchStream(kStreamHalfTime);
            } else if (SpeakableScore(g0, g1)) {
                PlayPhrase({kStreamHalfTimeScore, kNumberSlotBase + 2 * g0, kNumberSlotBase + 1 + 2 * g1});
            }
            CrowdAtWhistle(g0, g1);
            break;
        default:
            break;
        }
    }

    CGraphics* g = ctx.g;
    // Only the picture is held back during a running replay or a shoot-out; the sounds above have
    // already been handled.
    if (g && ctx.bannerSheet && !ctx.replayRunning && !ctx.shootOutGame) {
        g->m_color = kWhite;
        ctx.bannerSheet->PaintFrame(g, frame, ctx.width / 2 + CommentBannerOffset(t, ctx.width), ctx.height / 2 - 60, 0,
                                    0, 0);
    }

    // The fouling player's card under the free-kick and penalty banners.
    const _NewMatchInfo* info = tm->MatchInfo();
    // Card kind 1 is what ApplyProtest writes when a protest succeeds, so a successful protest
    // also removes the player and his card from this banner.
    if (!info || info->m_bStoppageScenes != 0 || !CPlayer::pFoulPlayer ||
        (code != kCodePenalty && code != kCodeFoulFreeKick) || info->m_nLastFoulCard == kFoulCardWithdrawn)
        return;
    RenderPlayerScript(g, CPlayer::pFoulPlayer, m_pGame, tm);
    if (g && ctx.pauseSheet) {
        g->m_color = kWhite;
        // Kinds other than 2 and 3 draw no card, though the player's details above are still
        // shown.
        if (info->m_nLastFoulCard == kFoulCardYellow)
            ctx.pauseSheet->PaintFrame(g, kFoulCardYellowFrame, kFoulCardX, ctx.height - kFoulCardBottom, 0, 0, 0);
        else if (info->m_nLastFoulCard == kFoulCardRed)
            ctx.pauseSheet->PaintFrame(g, kFoulCardRedFrame, kFoulCardX, ctx.height - kFoulCardBottom, 0, 0, 0);
    }
}
