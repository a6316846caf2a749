// CPlayer: the sounds of taking the ball. A touch effect, and the commentary
// of a normal reception or of an interception by the defending side. All of
// it goes out through the match host's sound cues.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerNameSound.h"
#include "src/game/modes/DataBase.h"

namespace {

// Effect slots.
enum {
    SFX_CROWD_CHEER_A = 69,
    SFX_SCORE_A = 79,
    SFX_KICK_LONG = 17,
    SFX_KICK_SHORT = 18,
    SFX_TOUCH_SOFT = 8,    // 8-10
    SFX_TOUCH_HARD = 11,   // 11-12
};

// Commentary phrases.
enum {
    PH_IN_AREA = 4938,
    PH_RECEIVES = 4937,
    PH_LONG_FROM = 4939,
    PH_LONG_TO = 4940,
    PH_PASS_TO = 4762,
    PH_REQUEST_A = 4897,
    PH_REQUEST_D1 = 4989,
    PH_REQUEST_D1_END = 4990,
    PH_REQUEST_D2 = 4991,
    PH_ONE_TWO_CUT = 4922,
    PH_MARKED_BY = 4790,
    PH_PASS_RECEIVED = 4873,
    PH_THROUGH_RECEIVED = 4875,
    PH_KEEPER_A = 4864,
    PH_KEEPER_B = 4865,
    PH_KEEPER_C = 4866,
    PH_INTERCEPT_A = 4932,
    PH_INTERCEPT_B = 4910,
    PH_INTERCEPT_C = 4886,
    PH_THROUGH_CUT_NAME = 4876,
    PH_THROUGH_CUT_TEAM = 4887,
    PH_LATE_INTERCEPT = 4787,
    PH_TACKLE_DEEP = 4781,
};

// The readings are offsets added to an entry from PlayerNameStreamEntry: entry 1000 gives streams
// 1462, 1463 and 1464. An entry of -1 would give 461, so callers test for a negative entry before
// adding.
enum {
    kReadingA = 462,           // the three readings of a recorded name
    kReadingB = 463,
    kReadingC = 464,
    kTeamNameBase = 2919,
    kClockPerMinute = 12000,
    kCounterAttackX = -67584,
    kDeepTackleX = 0xB200,
    kNearOpponent = 0x3000,
    kRequestKinds = 4,
};

bool InSet(int v, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), v) != set.end(); }

// The stream entry of a team's recorded name, -1 when none.
int TeamEntry(const CTeam* t)
{
    if (!t)
        return -1;
    const char* name = CDataBase::GetTeamName((unsigned short)t->m_iTeamID);
    return name ? MatchHost()->FindTeamNameSound(name, 0) : -1;
}

bool IsTeamMate(const CPlayer* a, const CPlayer* b) { return a && b && a != b && a->m_pTeam == b->m_pTeam; }

// True only when both pointers are set, so the caller may then use them; either player's m_pTeam
// may still be null.
bool IsOpponent(const CPlayer* a, const CPlayer* b) { return a && b && a->m_pTeam != b->m_pTeam; }

}  // namespace

// Two lookups: the surname gives an index, and the index gives the stream offset. A null player,
// one without a database record, or a surname not found gives -1, so callers may pass an unchecked
// pointer.
int PlayerNameStreamEntry(const CPlayer* p)
{
    if (!p || !p->m_pDataBase)
        return -1;
    // The name field may fill its width without an end; copy up to the end
    // or the width, whichever comes first.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    const char* src = p->m_pDataBase->Name();
    // The bound leaves the last byte at the zero set above, so name is terminated even when the
    // source fills its whole width.
    for (size_t i = 0; i + 1 < sizeof name && src[i]; ++i)
        name[i] = src[i];
    const int i = MatchHost()->FindSurnameSound(name);
    return i >= 0 ? MatchHost()->GetSurnameStreamOffset(i) : -1;
}

// Returns 1 when a set-piece or touch sound was played. The touch needs both a kicked ball and a
// player in one of the receiving states.
int CPlayer::PlayerGetBallSfx()
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pShare)
        return 0;
    IMatchHost* host = MatchHost();
    const int matchState = GetShareMatchState();
    const int state = m_Move.m_nState;
    const bool taker = m_pShare->m_pSetPieceTaker == this;
    int played = 0;
    if (matchState == MATCH_STATE_KICK_OFF && taker && state == PLAYER_STATE_SHORTPASS) {
        int sfx;
        if (m_pShare->m_nPeriod == MATCH_PERIOD_SECOND_HALF)
            sfx = Math::PresentationRandom(2) == 0 ? SFX_CROWD_CHEER_A : SFX_SCORE_A + Math::PresentationRandom(1);
        else
            sfx = SFX_SCORE_A + Math::PresentationRandom(1);
        host->PlayMatchSFX(sfx);
        // No return here, unlike the goal kick below: the touch test still runs, and played
        // carries the 1 to the end if that test fails.
        played = 1;
    } else if (matchState == MATCH_STATE_GOAL_KICK && taker &&
               (state == PLAYER_STATE_SHORTPASS || state == PLAYER_STATE_LONGPASS)) {
        host->PlayMatchSFX(state == PLAYER_STATE_SHORTPASS ? SFX_KICK_SHORT : SFX_KICK_LONG);
        return 1;
    }
    const int flight = ball->GetBallState();
    const bool kicked = InSet(flight, {FOOTBALL_STATE_PASS, FOOTBALL_STATE_LONG_PASS, FOOTBALL_STATE_THROUGH_PASS,
                                       FOOTBALL_STATE_CROSS});
    const bool receiving = (state >= 1 && state <= 5) || (state >= 7 && state <= 9) ||
                           state == PLAYER_STATE_SPECIALDRIBBLE || state == PLAYER_STATE_GK_GUARDMOVE;
    if (!kicked || !receiving)
        return played;
    const bool soft = InSet(m_Move.m_nBehavior, {30, 31, 35, 41, 42, 67, 68, 69, 70, 77});
    // The slots noted at the enum, 8-10 and 11-12, need PresentationRandom(n) to yield 0 to n
    // inclusive: soft adds 0, 1 or 2, hard adds 0 or 1.
    host->PlayMatchSFX(soft ? SFX_TOUCH_SOFT + Math::PresentationRandom(2) : SFX_TOUCH_HARD + Math::PresentationRandom(1));
    return 1;
}

// The reception commentary: a one-two cut out, or a pass received under
// pressure or in space. Returns 1 when it played something.
static int ReceptionCommentary(CPlayer* self)
{
    // Neither m_pShare nor the ball is tested here; PlayerGetBallSound has checked both before it
    // calls.
    _TeamShareStatus& s = *self->m_pShare;
    CFootBall* ball = self->GetShareBall();
    IMatchHost* host = MatchHost();
    const int team = self->GetTeamID() == 1 ? 1 : 0;
    const int flight = ball->GetBallState();
    // The starter is looked up under the other side's index, since it is their one-two that was
    // cut out. This must come before the team-mate test below, which would drop a ball won from an
    // opponent.
    if (s.m_pOneTwoStarter[1 - team] && flight == FOOTBALL_STATE_THROUGH_PASS) {
        host->PlayMatchStream(PH_ONE_TWO_CUT);
        return 1;
    }
    if (self->m_Move.m_nGetBallSoundWork > 0)
        self->m_Move.m_nGetBallSoundWork = 0;
    CPlayer* passer = s.m_pLastBallOwner;
    if (!self->IsBallReceiver() || !IsTeamMate(passer, self) || s.m_nFramesSinceSetMatchState <= 40)
        return 0;
    const M3DXVector3& b = ball->GetPosition();
    const bool attacksPlus = !self->m_pTeam || self->m_pTeam->m_bSide == 1;
    // The x axis is mirrored for a side that attacks towards minus, so one range serves both. For
    // such a side a ball at x -100000 gives ax 100000, which lies in 92160 to 136191 and ends the
    // commentary if z is in range too.
    const int ax = attacksPlus ? b.x : -b.x;
    const bool inAttackedArea = b.z >= -50432 && b.z < 50432 && ax >= 92160 && ax < 136192;
    if (inAttackedArea || passer->m_nSlot == 0 || self->m_nSlot == 0)
        return 0;
    const int n = self->bHaveNearOpPlayer(kNearOpponent);
    if (InSet(flight, {FOOTBALL_STATE_PASS, FOOTBALL_STATE_LONG_PASS, FOOTBALL_STATE_THROUGH_PASS,
                       FOOTBALL_STATE_CROSS}) &&
        n >= 1) {
        const int me = PlayerNameStreamEntry(self);
        const int op = PlayerNameStreamEntry(self->m_pOpTeam ? self->m_pOpTeam->GetPlayer(n) : nullptr);
        if (me < 0 || op < 0)
            return 0;
        PlayMatchConcat({me + kReadingA, PH_MARKED_BY, op + kReadingA});
        return 1;
    }
    if (flight == FOOTBALL_STATE_PASS && Math::PresentationRandom(100) < 10) {
        host->PlayMatchStream(PH_PASS_RECEIVED);
        return 1;
    }
    if (flight == FOOTBALL_STATE_THROUGH_PASS && Math::PresentationRandom(100) < 10) {
        host->PlayMatchStream(PH_THROUGH_RECEIVED);
        return 1;
    }
    return 0;
}

// Picks the commentary in a fixed order: the lines for a team in state 1, then a pending request,
// then ReceptionCommentary. A result of 1 means the call was handled, which can happen without a
// sound.
int CPlayer::PlayerGetBallSound()
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pShare)
        return 0;
    if (Math::PresentationRandom(100) > 40)
        return 0;
    _TeamShareStatus& s = *m_pShare;
    IMatchHost* host = MatchHost();
    const int flight = ball->GetBallState();
    const bool pass = flight == FOOTBALL_STATE_PASS || flight == FOOTBALL_STATE_THROUGH_PASS;
    CPlayer* last = s.m_pLastBallOwner;

    if (m_pTeam && m_pTeam->m_sTeamState == 1) {
        const int me = PlayerNameStreamEntry(this);
        if (IsInForbiddenZone(0) && pass && Math::PresentationRandom(100) < 25 && me >= 0) {
            PlayMatchConcat({PH_IN_AREA, me + kReadingC});
            return 1;
        }
        if (pass && Math::PresentationRandom(100) <= 19 && me >= 0) {
            PlayMatchConcat({PH_RECEIVES, me + kReadingC});
            return 1;
        }
        if (flight == FOOTBALL_STATE_LONG_PASS && Math::PresentationRandom(100) <= 24 && IsTeamMate(last, this)) {
            const int from = PlayerNameStreamEntry(last);
            if (me >= 0 && from >= 0) {
                PlayMatchConcat({PH_LONG_FROM, from + kReadingB, PH_LONG_TO, me + kReadingA});
                return 1;
            }
        }
        if (InSet(flight, {FOOTBALL_STATE_PASS, FOOTBALL_STATE_LONG_PASS, FOOTBALL_STATE_THROUGH_PASS}) &&
            IsTeamMate(last, this) && Math::PresentationRandom(100) < 20 && me >= 0)
            PlayMatchConcat({PH_PASS_TO, me + kReadingA});
    }

    // The ball won from the other side: the team manager calls the name.
    CPlayer* before = s.m_pBallOwner ? s.m_pBallOwner : last;
    if (IsOpponent(before, this)) {
        s.m_pNameCallPlayer = this;
        s.m_nNameCallFrames = 0;
    }

    const int t = GetTeamID() == 1 ? 1 : 0;
    auto& req = s.m_bGetBallComment;
    bool handled = true;
    // The first index is the kind of request, the second the team. Kind 0 wins over the others,
    // kinds 1 and 2 are used up in silence, and kind 3 speaks about six times in ten. When its
    // draw fails, handled turns false and the request stays set.
    if (req[0][t]) {
        host->PlayMatchStream(PH_REQUEST_A);
    } else if (req[1][t] || req[2][t]) {
        // Only clears the requests.
    } else if (req[3][t] && Math::PresentationRandom(100) <= 59) {
        const int me = PlayerNameStreamEntry(this);
        if (Math::PresentationRandom(2) == 0) {
            if (me >= 0)
                PlayMatchConcat({PH_REQUEST_D1, me + kReadingB, PH_REQUEST_D1_END});
        } else if (me >= 0) {
            PlayMatchConcat({PH_REQUEST_D2, me + kReadingA});
        }
    } else {
        handled = false;
    }
    if (!handled)
        return ReceptionCommentary(this);
    // One handled request clears every kind for both teams, so older requests do not speak at the
    // next reception. This also happens when kind 3 found no recorded name and played nothing.
    for (int k = 0; k < kRequestKinds; ++k)
        req[k][0] = req[k][1] = 0;
    return 1;
}

// Records a deep interception, then, after a draw, tries the commentary cases in order. The record
// is made before the draw so that it does not depend on it.
int CPlayer::PlayerInterceptionSound()
{
    CFootBall* ball = GetShareBall();
    if (!ball || !m_pShare)
        return 0;
    _TeamShareStatus& s = *m_pShare;
    IMatchHost* host = MatchHost();

    // 1. A ball won deep in the own half against an opponent committed forward.
    if (m_pOpTeam && m_pTeam && m_nSlot != 0) {
        int back = 0;
        for (int slot = 1; slot < CTeam::kFieldPlayers; ++slot)
            if (m_pOpTeam->IsPlayerInDefenceSide(m_pOpTeam->GetPlayer(slot)))
                ++back;
        // The count leaves out slot 0. The x limit is in this team's own direction, where its own
        // half is negative: -70000 passes, -60000 does not.
        if (back <= 4 && m_pTeam->ConvertPos(m_Move.m_vPos.x) < kCounterAttackX) {
            s.m_pDeepInterceptor = this;
            s.m_nDeepInterceptFrames = 0;
        }
    }
    if (Math::PresentationRandom(100) > 70)
        return 0;

    const int flight = ball->GetBallState();
    const bool kick = InSet(flight, {FOOTBALL_STATE_PASS, FOOTBALL_STATE_LONG_PASS, FOOTBALL_STATE_THROUGH_PASS,
                                     FOOTBALL_STATE_CROSS});
    CPlayer* last = s.m_pLastBallOwner;
    const int state = m_Move.m_nState;

    // 3. A keeper who cuts out a pass.
    if (m_nSlot == 0 && kick && IsOpponent(last, this)) {
        const int passer = PlayerNameStreamEntry(last);
        const int receiver = PlayerNameStreamEntry(GetOpTeamReceiver());
        const int keeper = PlayerNameStreamEntry(this);
        // A null receiver has become -1 in the lookup. All three names must be recorded, and a
        // failed test passes on to the cases below rather than ending the method.
        if (passer >= 0 && receiver >= 0 && keeper >= 0 && Math::PresentationRandom(100) <= 79) {
            PlayMatchConcat({passer + kReadingB, PH_KEEPER_A, receiver + kReadingA, PH_KEEPER_B, keeper + kReadingC,
                    PH_KEEPER_C});
            return 1;
        }
    }

    // 4. A running or receiving player who cuts out a pass.
    if (InSet(state, {3, 4, 5, 7, 8, 9})) {
        if (flight == FOOTBALL_STATE_PASS && Math::PresentationRandom(100) > 40) {
            const int r = Math::PresentationRandom(100);
            host->PlayMatchStream(r < 40 ? PH_INTERCEPT_A : (r < 80 ? PH_INTERCEPT_B : PH_INTERCEPT_C));
            return 1;
        }
        if (flight == FOOTBALL_STATE_THROUGH_PASS && Math::PresentationRandom(100) >= 51) {
            if (Math::PresentationRandom(100) > 49) {
                const int me = PlayerNameStreamEntry(this);
                if (me >= 0)
                    PlayMatchConcat({PH_THROUGH_CUT_NAME, me + kReadingA});
            } else {
                const int t = TeamEntry(m_pTeam);
                if (t >= 0)
                    PlayMatchConcat({PH_THROUGH_CUT_TEAM, t + kTeamNameBase});
            }
            // Returns 1 even when the name or team had no recording, so this cut-out gets no other
            // line from the cases below.
            return 1;
        }
    }

    // 5. Late in a half.
    int minute = (int)(s.m_uMatchTime / kClockPerMinute);
    if (s.m_nPeriod > MATCH_PERIOD_SECOND_HALF)
        minute %= 90;
    const bool late = (minute >= 36 && minute <= 44) || (minute >= 81 && minute <= 89);
    if (late && Math::PresentationRandom(100) >= 91 && !s.m_bInterceptCommentPlayed &&
        InSet(flight, {FOOTBALL_STATE_PASS, FOOTBALL_STATE_LONG_PASS, FOOTBALL_STATE_THROUGH_PASS}) && m_pTeam &&
        m_pTeam->m_sTeamState == -1 && InSet(state, {3, 4, 5, 7, 8, 9})) {
        const int me = PlayerNameStreamEntry(this);
        if (me >= 0) {
            PlayMatchConcat({me + kReadingC, PH_LATE_INTERCEPT});
            // Set only after the phrase was played, so a missing name leaves the chance open.
            // Nothing in this method clears it, and the phrase is not repeated while it stays set.
            s.m_bInterceptCommentPlayed = 1;
            return 1;
        }
    }

    // 6. A tackle on an opponent deep in this team's half.
    if ((state == PLAYER_STATE_SLIDETACKLE || state == PLAYER_STATE_TACKLE) && IsOpponent(last, this) && last->m_pTeam &&
        last->m_pTeam->ConvertPos(last->m_Move.m_vPos.x) > kDeepTackleX) {
        // The position was read in the opponent's own direction, so a large positive x lies in
        // this team's half; the limit 0xB200 is 45568.
        host->PlayMatchStream(PH_TACKLE_DEEP);
        return 1;
    }
    return 0;
}
