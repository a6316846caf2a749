// Goals and balls out of play.
#include "src/game/ai/ball/FootBall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/MathRandom.h"
#include "engine/murv/src/SoundManager.h"
#include "engine/murv/src/SoundTables.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/GoalRatingManager.h"
#include "src/game/ai/match/MatchEventLog.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/modes/DataBase.h"
#include "src/system/VarsManager.h"

#include "src/game/ai/ball/FootBallHelpers.h"

using namespace football_helpers;

// ---------------------------------------------------------------------------
// Goals and balls out of play

namespace {
// Whether any of the team's players is driven by a pad (the human's side).
bool IsHumanTeam(CTeam* t)
{
    if (!t)
        return false;
    // One player under human control is enough. An attached input counts even if the control value
    // says otherwise.
    for (int i = 0; i < CTeam::kFieldPlayers; ++i) {
        CPlayer* p = t->GetPlayer(i);
        if (p && (p->m_pInput || p->m_nControl == PLAYER_CONTROL_HUMAN || p->m_nControl == PLAYER_CONTROL_HUMAN_OTHER))
            return true;
    }
    return false;
}
}  // namespace

void CFootBall::UpdateGoalInfo()
{
    const M3DXVector3& p = m_Status.m_Position;
    const M3DXVector3& q = m_Status.m_PrevPosition;
    const int ax = Abs(p.x);
    // The whole box is tested, not just the line: the ball must be deep enough, strictly between
    // the post centres and below the bar's centre height.
    const bool inBox = ax >= kScoringBoxMinX && ax <= kScoringBoxMaxX && Abs(p.z) < kPostZ && p.y <= kBarHeight - 1;
    bool counts = inBox;
    // The path is examined only on the update that brings the ball in from before 135424. Once
    // behind that line, the box test alone decides.
    if (inBox && Abs(q.x) < 135424) {
        // Over the bar: the move crossed the bar's height behind the line.
        if (q.y > kBarHeight && p.y != q.y) {
            // Finds x at the moment the ball passed the bar's height. From 600 above to 400 below,
            // t is 0.6; with x going from 135000 to 136000 that is 135600, already behind the
            // line, so the ball came down through the roof and doesn't count.
            const double t = (double)(kBarHeight - q.y) / (double)(p.y - q.y);
            if (std::fabs(q.x + (p.x - q.x) * t) > 135423.0)
                counts = false;
        }
        // Through the side netting.
        if (Abs(q.z) > kPostZ && p.z != q.z) {
            // The side check uses the posts' outer edge. A ball that passes this edge behind the
            // line has come through the side net.
            const int zl = q.z > 0 ? 10496 : -10496;
            const double t = (double)(zl - q.z) / (double)(p.z - q.z);
            if (std::fabs(q.x + (p.x - q.x) * t) > 135423.0)
                counts = false;
        }
    }
    // A history of samples with the newest in bit 0. The shift is done unsigned because the top
    // bit would otherwise overflow a signed value.
    m_nInGoalBits = (int32_t)(((uint32_t)m_nInGoalBits << 1) | (counts ? 1u : 0u));
    // The pattern 01111 means four samples in the goal after one outside. It matches once per
    // entry, as a fifth sample makes it 11111, and the ball must leave before it can match again.
    if ((m_nInGoalBits & 31) != 15)
        return;
    // A ball that enters the goal in another match state isn't scored; it just gets the spoken
    // line.
    if (MatchState() == MATCH_STATE_NORMAL)
        Goal();
    else
        m_pOutlet->PlayStream(*this, VFX_DISALLOWED);
}

void CFootBall::Goal()
{
    CTeamManager* tm = m_pTeamManager;
    if (!tm)
        return;
    _TeamShareStatus* sh = Share();
    // 1. Sides.
    CTeam* conceding = nullptr;
    // Outside normal matches team 0 is taken as the conceding side whichever goal the ball is in.
    if (AIType() != AI_TYPE_NORMAL) {
        conceding = tm->GetTeam(0);
    } else {
        const bool plusX = m_Status.m_Position.x > 0;
        conceding = DefendsPlusX(tm->GetTeam(0)) == plusX ? tm->GetTeam(0) : tm->GetTeam(1);
    }
    CTeam* scoring = conceding == tm->GetTeam(0) ? tm->GetTeam(1) : tm->GetTeam(0);
    // 2. Scorer.
    CPlayer* scorer = sh->m_pBallOwner;
    // A loose ball is credited to its last owner. A keeper who touched it without being the last
    // kicker is passed over for the owner before him, so a parried shot still belongs to the
    // shooter.
    if (!scorer) {
        scorer = sh->m_pLastBallOwner;
        if (IsKeeper(scorer) && scorer != sh->m_pLastKicker && sh->m_pPrevBallOwner)
            scorer = sh->m_pPrevBallOwner;
    }
    // Must be settled before the records below: it rules out an assist, a goal on the scorer's
    // sheet and a shot for the scoring side.
    const bool ownGoal = scorer && scorer->m_pTeam == conceding;
    sh->m_pLastScorer = scorer;
    // 3. The goal record and the score sheet.
    // The assist: the team-mate whose pass the scorer received. A shot makes
    // the scorer the last kicker himself, so the passer is then the owner
    // before him.
    CPlayer* passer = sh->m_pLastKicker;
    if (passer == scorer)
        passer = sh->m_pPrevBallOwner;
    const bool assisted = passer && scorer && !ownGoal && passer != scorer && passer->m_pTeam == scorer->m_pTeam;
    const int side = scoring->m_iTeamIndex == 1 ? 1 : 0;
    // The record index is the score before this goal, so a side's first goal goes to record 0. The
    // score must therefore be raised after this block, and CallGoal reads the record back at
    // m_iGoals - 1.
    if (scoring->m_iGoals >= 0 && scoring->m_iGoals < CTeamManager::kMaxGoalRecords) {
        TeamGoalInfo& rec = tm->m_GoalRecords[side][scoring->m_iGoals];
        // The value 0xFFFF marks a scorer or assist without a player record.
        rec.m_nScorer = (scorer && scorer->m_pDataBase) ? (uint16_t)scorer->m_pDataBase->PlayerID() : 0xFFFF;
        rec.m_nAssist = (assisted && passer->m_pDataBase) ? (uint16_t)passer->m_pDataBase->PlayerID() : 0xFFFF;
        rec.m_nPeriod = sh->m_nPeriod;
        rec.m_uTime = sh->m_uMatchTime;
        // For an own goal this is the conceding side, while the record itself is stored under the
        // side that gains the goal.
        rec.m_nScorerSide = (uint16_t)((scorer && scorer->m_pTeam) ? (scorer->m_pTeam->m_iTeamIndex == 1 ? 1 : 0) : side);
    }
    if (assisted && passer->m_pTeam)
        passer->m_pTeam->IncOnFieldPlyScoreInfo(passer->m_nSlot, PLY_SCORE_ASSIST);
    if (scorer && !ownGoal && scorer->m_pTeam)
        scorer->m_pTeam->IncOnFieldPlyScoreInfo(scorer->m_nSlot, PLY_SCORE_GOAL);
    // 5. Shoot-out.
    const bool shootOut = sh->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    // A goal is a shot on target of the scoring side: a header, a touch or
    // a deflection that goes in was never struck as a shot, so it is booked
    // here unless the shot it ends is already open on target. An own goal
    // is no shot of the side it counts for.
    if (!ownGoal && !shootOut) {
        _MatchFigures& f = tm->GetFigures(scoring->m_iTeamIndex);
        // The kick counter ties an open shot to the kick that made it. If they match, the shot has
        // been booked already and counting it here would double it.
        if (f.m_nOpenShotKick < 0 || f.m_nOpenShotKick != m_Status.m_nKickCounter) {
            ++f.m_nShots;
            ++f.m_nShotsOnTarget;
        }
        // Closing the open shot keeps it from being settled a second time after the goal.
        f.m_nOpenShotKick = -1;
        f.m_pOpenShotOwner = nullptr;
    }
    if (shootOut) {
        // The double modulo keeps the index within 0 to 9 even for a negative counter: 12 gives 2
        // and -1 gives 9. A result of 1 is a scored kick, -1 a missed one.
        const int k = ((sh->m_nShootOutKicks % 10) + 10) % 10;
        sh->m_nShootOutResults[k] = 1;
    }
    // 6. Rating.
    if (CGoalRatingManager* r = CGoalRatingManager::GetInstance()) {
        // Only a goal by a human side is rated. Own goals and goals that follow directly from a
        // penalty clear the collected rating instead.
        if (ownGoal || !IsHumanTeam(scoring) ||
            (sh->m_ePrevMatchState == MATCH_STATE_PENALTY && sh->m_eMatchState == MATCH_STATE_NORMAL))
            r->Reset();
        else
            r->Calcuate();
    }
    // 7. Score.
    if (scoring->m_iGoals < 49)
        ++scoring->m_iGoals;
    MatchEventLog::Event(ownGoal ? "goal_scored_own" : "goal_scored", scoring->m_iTeamIndex);
    if (MatchEventLog::Enabled()) {
        const int scorerSide = (scorer && scorer->m_pTeam) ? (scorer->m_pTeam->m_iTeamIndex == 1 ? 1 : 0) : side;
        MatchEventLog::PlayerEvent(ownGoal ? "own_goal_by" : "scorer", scorerSide,
                                   (scorer && scorer->m_pDataBase) ? (uint16_t)scorer->m_pDataBase->PlayerID() : 0xFFFF);
        if (assisted && passer->m_pDataBase)
            MatchEventLog::PlayerEvent("assist", side, (uint16_t)passer->m_pDataBase->PlayerID());
    }
    // The tutorial restarts its current step and leaves here, so neither a match state change nor
    // commentary follows.
    if (AIType() == AI_TYPE_TRAINING && m_pDevice && m_pDevice->InTouchPadTutorial()) {
        m_pDevice->InitializeTouchPadTraining(m_pDevice->m_nTPStep);
        return;
    }
    // 8. Match state.
    if (shootOut || AIType() != AI_TYPE_NORMAL) {
        if (shootOut) {
            if (conceding == tm->GetTeam(0))
                m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_SCORE_OWN_TEAM : SFX_CROWD_NEGATIVE_B);
            else
                m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_SCORE_A : SFX_SCORE_B);
        }
        m_pOutlet->SetMatchState(*this, MATCH_STATE_GOAL, conceding, 0, 0);
    } else {
        // In a normal match the goal state is reached by way of MATCH_STATE_DECISION. The pending
        // decision is filled in first, so that it is complete when the state changes.
        tm->m_PendingDecision.m_eNextState = MATCH_STATE_GOAL;
        tm->m_PendingDecision.m_pTeam = conceding;
        tm->m_PendingDecision.m_nX = 0;
        tm->m_PendingDecision.m_nZ = 0;
        tm->m_PendingDecision.m_nExtra = 0;
        FindGoalPlayer(MATCH_STATE_GOAL, scoring->m_iTeamIndex);
        m_bGoalToCelebrate = 1;
        m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, conceding, 0, 0);
        tm->GetPVManager()->SetPVFoundCondition(PV_FOUND_GOAL, true);
    }
    // 9. Commentary.
    const int sb = Behaviour(scorer);
    // The previous behaviour is looked at too, since the scorer may have moved on from the header
    // by the time the goal is confirmed.
    const int spb = scorer ? scorer->m_Move.m_nPrevBehavior : 0;
    if (IsCalledHeader(sb) || IsCalledHeader(spb)) {
        // A header is called now and then only: the log says which goals
        // were headed, so that a goal heard without its call can be told
        // from a lost one.
        MatchEventLog::Event("goal_headed", scoring->m_iTeamIndex);
        if (Math::PresentationRandom(100) > 30)
            m_pOutlet->PlayStream(*this, VFX_POWERFUL_HEADER);
    } else if (!ownGoal) {
        // Called after the score has been raised, because the choice of line depends on the new
        // score.
        CallGoal(scorer, scoring, side);
    }
    if (ownGoal)
        m_pOutlet->PlaySFX(*this, SFX_CROWD_BOO_LARGE);
}

namespace {

enum {
    kFirstGoalOpening = 4830,   // "vfx_first_goal_01"
    kFirstGoalMinute = 4831,    // "vfx_first_goal_02"
    kTeamAheadScore = 5022,     // "vfx_team_ahead_score"
    kNameRising = 463,          // the reading of a name that opens a sentence
    kTeamNameBase = 2919,
    kNumberBase = 380,          // number n is spoken by slots 380 + 2n and 381 + 2n
};

// The rising name line of a player, or -1 when his surname has no recording.
int ScorerNameSlot(const CPlayer* p)
{
    if (!p || !p->m_pDataBase)
        return -1;
    // The buffer is one byte longer than the name field and starts zeroed, so the copy is
    // terminated even when the name fills the whole field.
    char name[_PlayerDataBase::kCode - _PlayerDataBase::kName + 1] = {};
    std::copy(p->m_pDataBase->Name(), p->m_pDataBase->Name() + sizeof name - 1, name);
    // A found surname gives an index, which is turned into the start of that name's recordings;
    // kNameRising then selects the reading.
    const int i = MatchHost()->FindSurnameSound(name);
    return i >= 0 ? MatchHost()->GetSurnameStreamOffset(i) + kNameRising : -1;
}

// The team's name line in the "ahead" reading, or -1.
int TeamAheadSlot(const CTeam* t)
{
    if (!t)
        return -1;
    const char* name = CDataBase::GetTeamName((unsigned short)t->m_iTeamID);
    if (!name)
        return -1;
    const int j = MatchHost()->FindTeamNameSound(name, 1);
    return j < 0 ? -1 : kTeamNameBase + j;
}

}  // namespace

// "vfx_current_time_<ordinal>_mark" of a game minute 1-120, or -1.
int CFootBall::GoalMinuteSlot(int minute)
{
    enum { kMinutes = 120 };
    // Built on the first call and kept afterwards, so the search through the sound names is done
    // once.
    static const std::vector<int> table = [] {
        std::vector<int> slots(kMinutes, -1);
        for (int m = 1; m <= kMinutes; ++m) {
            // The last two digits decide first: 11 to 13 and 111 to 113 take "th", where the last
            // digit alone would give "st", "nd" or "rd". So 101 becomes "101st" but 111 becomes
            // "111th".
            const int tens = m % 100;
            const char* suffix = "th";
            if (tens < 11 || tens > 13) {
                switch (m % 10) {
                case 1: suffix = "st"; break;
                case 2: suffix = "nd"; break;
                case 3: suffix = "rd"; break;
                default: break;
                }
            }
            char file[48];
            std::snprintf(file, sizeof file, "vfx_current_time_%d%s_mark", m, suffix);
            for (int id = 0; id < kSoundIdCount; ++id) {
                // The slot number is the index of the matching file name. A minute without a match
                // keeps -1, which callers read as no recording.
                if (std::strcmp(kcSFXFiles[id], file) == 0) {
                    slots[m - 1] = id;
                    break;
                }
            }
        }
        return slots;
    }();
    return minute >= 1 && minute <= kMinutes ? table[minute - 1] : -1;
}

// The call of a goal that is neither headed nor an own goal: the first goal
// of the match names its scorer and minute four times in five, a goal that
// leaves a one-goal lead names the leading side half of the time, any other
// goal has one of the general calls.
void CFootBall::CallGoal(CPlayer* scorer, CTeam* scoring, int side)
{
    CTeamManager* tm = m_pTeamManager;
    CTeam* t0 = tm->GetTeam(0);
    CTeam* t1 = tm->GetTeam(1);
    const int g0 = t0 ? t0->m_iGoals : 0, g1 = t1 ? t1->m_iGoals : 0;
    // The score already includes this goal, so a total of one means it is the first of the match.
    if (g0 + g1 == 1) {
        const int record = scoring->m_iGoals - 1;
        // The stored time is divided by 12000 to get the minute: 540000 gives 45. Anything below
        // 12000 gives 0, for which GoalMinuteSlot returns -1 and a general call is played instead.
        const int minute = record >= 0 && record < CTeamManager::kMaxGoalRecords
                               ? (int)(tm->m_GoalRecords[side][record].m_uTime / 12000)
                               : 0;
        const int name = ScorerNameSlot(scorer), minuteLine = GoalMinuteSlot(minute);
        // Both recordings must exist before the sentence is started, since a missing part would
        // leave a hole in it.
        if (name >= 0 && minuteLine >= 0 && Math::PresentationRandom(100) < 80) {
            m_pOutlet->PlayConcat(*this, {kFirstGoalOpening, name, kFirstGoalMinute, minuteLine});
            return;
        }
        m_pOutlet->PlayStream(*this, VFX_GOAL_FIRST + Math::PresentationRandom(3));
        return;
    }
    // The leading side isn't necessarily the one that has just scored: when a side pulls back from
    // 2-0 to 2-1, the other team is named.
    if (g0 - g1 == 1 || g1 - g0 == 1) {
        if (Math::PresentationRandom(100) < 50) {
            const CTeam* leading = g0 > g1 ? t0 : t1;
            const int team = TeamAheadSlot(leading);
            if (team >= 0) {
                const int lead = g0 > g1 ? g0 : g1, trail = g0 > g1 ? g1 : g0;
                const int call = VFX_GOAL_FIRST + Math::PresentationRandom(3);
                m_pOutlet->StopStream(*this);
                // The two scores use different readings of a number. For 2-1 the slots are 380 + 4
                // = 384 for the leader and 381 + 2 = 383 for the trailing side.
                m_pOutlet->PlayConcat(*this, {call, team, kTeamAheadScore, kNumberBase + 2 * lead,
                                              kNumberBase + 1 + 2 * trail});
                return;
            }
        }
    }
    m_pOutlet->PlayStream(*this, VFX_GOAL_FIRST + Math::PresentationRandom(3));
}

void CFootBall::FindGoalPlayer(int matchState, int team)
{
    // Cleared before the checks, so an early return leaves no player from an earlier event. A
    // throw-in ends this way.
    m_pGoalPlayer = nullptr;
    if (matchState != MATCH_STATE_GOAL && matchState != MATCH_STATE_GOAL_KICK && matchState != MATCH_STATE_CORNER)
        return;
    // Goal kicks and corners get a player only when the ball is near the middle of the goal line;
    // a goal has no such limit.
    if (matchState != MATCH_STATE_GOAL && Abs(m_RenderPos.z) > 2288)
        return;
    _TeamShareStatus* sh = Share();
    if (!sh)
        return;
    CPlayer* last = sh->m_pLastBallOwner;
    CPlayer* prev = sh->m_pPrevBallOwner;
    if (last && last->GetTeamID() == team)
        m_pGoalPlayer = last;
    // Checked second on purpose of order: when both owners belong to the team, the earlier one
    // replaces the last one.
    if (prev && prev->GetTeamID() == team)
        m_pGoalPlayer = prev;
    // A goal needs someone to show, so the last owner is taken even if he plays for the other
    // side, as after an own goal.
    if (matchState == MATCH_STATE_GOAL && !m_pGoalPlayer)
        m_pGoalPlayer = last;
}

bool CFootBall::IsInPlayByGoalLines(const M3DXVector3& p)
{
    const int ax = Abs(p.x), az = Abs(p.z);
    // Three ways to be in play: not past the line, at most 1024 past it while higher than 512, or
    // inside the goal's box up to the roof. The box keeps a ball in the net from being given as a
    // corner or goal kick.
    return ax <= 135424 || (p.y > 512 && ax <= 136448) || (ax <= 142848 && az <= 10496 && p.y <= 6400);
}

bool CFootBall::IsInPlay(const M3DXVector3& p) { return IsInPlayByGoalLines(p) && Abs(p.z) <= kThrowInLimitZ; }

void CFootBall::UpdateMatchStateByBall()
{
    if (MatchState() != MATCH_STATE_NORMAL || !m_pTeamManager)
        return;
    // The side returned here gets the restart; the opponent is treated as the side that touched
    // the ball last.
    CTeam* kick = GetKickTeam();
    if (!kick)
        return;
    const M3DXVector3& p = m_Status.m_Position;
    const int ax = Abs(p.x), az = Abs(p.z);
    // The goal lines are judged before the touch lines, so a ball beyond both near a corner flag
    // goes to JudgeOutOfGoalLine.
    const bool inPlay = IsInPlayByGoalLines(p);
    _TeamShareStatus* sh = Share();
    CPVManager* pv = m_pTeamManager->GetPVManager();
    const bool shootOut = sh->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    const int ai = AIType();
    const bool training = ai == AI_TYPE_TRAINING || ai == 7 || ai == 8;
    if (inPlay) {
        if (az > kThrowInLimitZ) {
            // The throw is taken from the touch line itself, although the ball has to pass the
            // wider kThrowInLimitZ before it is given.
            const int z = p.z > 0 ? kTouchLineZ : -kTouchLineZ;
            if (shootOut) {
                // In a shoot-out there is no throw-in; the kick is just marked as missed.
                sh->m_nShootOutResults[((sh->m_nShootOutKicks % 10) + 10) % 10] = -1;
                return;
            }
            if (ai == AI_TYPE_TRAINING && m_pDevice && m_pDevice->InTouchPadTutorial()) {
                m_pDevice->InitializeTouchPadTraining(m_pDevice->m_nTPStep);
                return;
            }
            if (ai == AI_TYPE_NORMAL) {
                // As with a goal, a normal match fills in the pending decision and goes through
                // MATCH_STATE_DECISION, while the other modes below switch to the throw-in
                // directly.
                m_pTeamManager->m_PendingDecision.m_eNextState = MATCH_STATE_THROW_IN;
                m_pTeamManager->m_PendingDecision.m_pTeam = kick;
                m_pTeamManager->m_PendingDecision.m_nX = p.x;
                m_pTeamManager->m_PendingDecision.m_nZ = z;
                m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, kick, p.x, z);
                FindGoalPlayer(MATCH_STATE_THROW_IN, kick->m_iTeamIndex);
                MarkOutFromArea3(kick);
                pv->SetPVFoundConditionByBallState(m_Status.m_State);
                pv->SetPVFoundCondition(PV_FOUND_OUT_THROW_IN, true);
            } else {
                m_pOutlet->SetMatchState(*this, MATCH_STATE_THROW_IN, training ? m_pTeamManager->GetTeam(0) : kick, p.x,
                                         z);
                pv->SetPVFoundConditionByBallState(m_Status.m_State);
            }
            return;
        }
        const M3DXVector3& v = m_Status.m_Velocity;
        // On top of the net the ball is still in play by the goal-line test, so it has to be
        // caught here once it lies still.
        const bool onRoof = ax >= 135424 && ax <= 142848 && az <= 10496 && p.y >= 6400 && p.y <= 6911;
        // The goal's box reaches past the side netting (to abs z 10,496, the
        // posts' outer side): a ball that came to rest beyond the goal line
        // between the netting and that edge lies outside the goal and is out
        // of play. Left in play it would lie there for the rest of the match,
        // as nobody plays a ball behind the goal line.
        const bool besideNet = ax > 135424 && az >= kPostZ && !(p.y > 512 && ax <= 136448);
        // The velocity's length decides whether the ball has settled. A vector of (60, 0, 70) is
        // about 92 long and counts as at rest; above 99 the ball is left to move on.
        const double moved = std::sqrt((double)v.x * v.x + (double)v.y * v.y + (double)v.z * v.z);
        // True is passed for a ball beside the net as well, which mutes the shot reactions: by now
        // the attempt is long over.
        if ((onRoof || besideNet) && moved <= 99.0)
            JudgeOutOfGoalLine(true, kick);
        return;
    }
    JudgeOutOfGoalLine(false, kick);
}

void CFootBall::JudgeOutOfGoalLine(bool onRoof, CTeam* kick)
{
    CTeamManager* tm = m_pTeamManager;
    _TeamShareStatus* sh = Share();
    CPVManager* pv = tm->GetPVManager();
    const M3DXVector3& p = m_Status.m_Position;
    const bool plusX = p.x > 0;
    // The side that touched the ball is the opponent of the one restarting. If no opponent is
    // linked, the other of the two teams is taken.
    CTeam* touched = kick->m_pOpponent ? kick->m_pOpponent : (kick == tm->GetTeam(0) ? tm->GetTeam(1) : tm->GetTeam(0));
    // A side that puts the ball over its own goal line gives a corner; over the other line it
    // gives a goal kick.
    const bool corner = DefendsPlusX(touched) == plusX;
    const bool shootOut = sh->m_nPeriod == MATCH_PERIOD_SHOOT_OUT;
    const int ai = AIType();
    const bool training = ai == AI_TYPE_TRAINING || ai == 7 || ai == 8;
    const int endSign = plusX ? 1 : -1;
    const int sideZ = p.z > 0 ? 85504 : -85504;
    const bool afterShot = m_Status.m_State == FOOTBALL_STATE_SHOOT || m_Status.m_State == FOOTBALL_STATE_LOB_SHOOT;
    const bool kickIsTeam1 = kick == tm->GetTeam(1);
    if (!corner) {
        // Placed before the shoot-out exit, so a missed shoot-out kick also gets its crowd
        // reaction.
        if (afterShot && !onRoof) {
            if (kickIsTeam1) {
                const int r = Math::PresentationRandom(100);
                m_pOutlet->PlaySFX(*this, r < 30 ? SFX_CROWD_EXCITEMENT_A : (r < 60 ? SFX_CROWD_EXCITEMENT_B
                                                                                     : SFX_CROWD_NEGATIVE_B));
            } else {
                m_pOutlet->PlaySFX(*this, Math::PresentationRandom(1) ? SFX_CROWD_EXCITEMENT_A : SFX_CROWD_EXCITEMENT_B);
            }
        }
        if (shootOut) {
            sh->m_nShootOutResults[((sh->m_nShootOutKicks % 10) + 10) % 10] = -1;
            return;
        }
        if (ai != AI_TYPE_NORMAL) {
            m_pOutlet->SetMatchState(*this, MATCH_STATE_CORNER, training ? tm->GetTeam(0) : kick, 134656 * endSign,
                                     sideZ);
            return;
        }
        if (afterShot && !onRoof) {
            // The side that shot is touched, so a difference of 1 means it was one goal behind and
            // has missed the chance to level. That case is tested first and has its own line.
            const int kg = kick->m_iGoals, og = touched->m_iGoals;
            if (Abs(p.z) <= 14592 && kg - og == 1) {
                m_pOutlet->PlayStream(*this, 4906);
            } else if (Abs(p.z) <= 12544 && p.y <= 8448 && Math::PresentationRandom(100) > 20) {
                m_pOutlet->PlayStream(*this, 4769);
            } else {
                // From 90 upward no line is chosen, so some misses pass without comment.
                const int r = Math::PresentationRandom(100);
                if (r < 30)
                    m_pOutlet->PlayStream(*this, 4904);
                else if (r < 60)
                    m_pOutlet->PlayStream(*this, 4920);
                else if (r < 90)
                    m_pOutlet->PlayStream(*this, 4770);
            }
        }
        // The goal kick is set at a fixed depth at this end but keeps the z where the ball went
        // out.
        tm->m_PendingDecision.m_eNextState = MATCH_STATE_GOAL_KICK;
        tm->m_PendingDecision.m_pTeam = kick;
        tm->m_PendingDecision.m_nX = 120064 * endSign;
        tm->m_PendingDecision.m_nZ = p.z;
        m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, kick, 120064 * endSign, p.z);
        // The player looked for is from the side that put the ball out, whereas the corner branch
        // below asks for one from the side that gets the restart.
        FindGoalPlayer(MATCH_STATE_GOAL_KICK, touched->m_iTeamIndex);
        MarkOutFromArea3(kick);
        pv->SetPVFoundCondition(PV_FOUND_OUT_GOAL_KICK, true);
        pv->SetPVFoundConditionByBallState(m_Status.m_State);
        return;
    }
    if (shootOut)
        return;
    const int cx = 134656 * endSign;
    if (ai != AI_TYPE_NORMAL) {
        if (training)
            m_pOutlet->SetMatchState(*this, MATCH_STATE_CORNER, tm->GetTeam(0), 134656, sideZ);
        else
            m_pOutlet->SetMatchState(*this, MATCH_STATE_CORNER, kick, cx, sideZ);
        return;
    }
    if (!onRoof) {
        // One draw serves the whole choice: for team 1 it is split in half, for the other side
        // roughly in thirds, where the lowest third plays two cheers together.
        const int r = Math::PresentationRandom(100);
        if (kickIsTeam1) {
            m_pOutlet->PlaySFX(*this, r < 50 ? SFX_CROWD_NEGATIVE_A : SFX_CROWD_NEGATIVE_B);
        } else if (r < 33) {
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_A);
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_B);
        } else if (r <= 65) {
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_B);
        } else {
            m_pOutlet->PlaySFX(*this, SFX_CROWD_CHEER_C);
        }
    }
    // The corner is taken from a fixed spot at this end, on the side of the pitch where the ball
    // went out.
    tm->m_PendingDecision.m_eNextState = MATCH_STATE_CORNER;
    tm->m_PendingDecision.m_pTeam = kick;
    tm->m_PendingDecision.m_nX = cx;
    tm->m_PendingDecision.m_nZ = sideZ;
    m_pOutlet->SetMatchState(*this, MATCH_STATE_DECISION, kick, cx, sideZ);
    FindGoalPlayer(MATCH_STATE_CORNER, kick->m_iTeamIndex);
    pv->SetPVFoundConditionByBallState(m_Status.m_State);
    pv->SetPVFoundCondition(PV_FOUND_OUT_CORNER, true);
    // The flag is written for both outcomes, so a corner for the computer's side clears what an
    // earlier one may have set.
    pv->SetPVFoundCondition(PV_FOUND_CORNER_FOR_HUMAN, IsHumanTeam(kick));
}

// The stoppage scene of a ball played out from deep: the last player of the
// side that touched it stood in his team's area 3.
void CFootBall::MarkOutFromArea3(CTeam* kick)
{
    _TeamShareStatus* sh = Share();
    if (!sh || !kick || !m_pTeamManager)
        return;
    CPlayer* p = nullptr;
    // The loop looks at the first two entries for a player of the side that didn't get the
    // restart. The third repeats the last owner as a fallback when neither fits.
    CPlayer* cands[3] = {sh->m_pLastBallOwner, sh->m_pPrevBallOwner, sh->m_pLastBallOwner};
    for (int i = 0; i < 2 && !p; ++i)
        if (cands[i] && cands[i]->m_pTeam && cands[i]->m_pTeam != kick)
            p = cands[i];
    if (!p)
        p = cands[2];
    // The condition is only ever set here, not cleared, when the player's team places him outside
    // area 3.
    if (p && p->m_pTeam && p->m_pTeam->InFormationArea(p, false) == 3)
        m_pTeamManager->GetPVManager()->SetPVFoundCondition(PV_FOUND_OUT_FROM_AREA_3, true);
}
