/*
 * Plays the players' reactions during a stoppage, from a single timed phase for most of them to
 * the phased celebration of a goal. Initialization sets the time limit and gives the first
 * commands; Update counts the time, calls Skip when it runs out and feeds free players from a
 * command queue per slot. Skip picks the next placement state, and OnExit steps the phase,
 * restarts the timer and, for a goal, has EmotionGoal fill the queues. Both teams have a pool of
 * their own, but they share the match status, including the celebrating player.
 */
#include "src/game/ai/setpiece/PlacementEmotion.h"

#include <cstdlib>

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/setpiece/PVManager.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/ai/setpiece/PlacementCommon.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/AudiencesManager.h"

using placement::Available;

namespace {

// The kind decides how a queued entry is read. Kind 14 and the scorer's 75 to 103 fall in the
// ranges of KindWithTarget, so their y and z form a point. Kinds 9, 11, 12, 13 and 104 to 106 do
// not, and their y is a duration.
enum {
    kKindHold = 9,
    kKindAngry = 12,
    kKindPose = 13,
    kKindInjured = 11,
    kKindWalk = 14,
    kPoseFrames = 60,
    kScorerKindFirst = 75,
    kScorerKindLast = 103,
    kMateKindFirst = 104,
    kMateKindLast = 106,
    kSpotColumn = 15,       // grid cells of the celebration corner
    kSpotRow = 9,
    kRunOffRow = 20,
    kScorerLead = 27033,    // the scorer starts his run at most this far away
    kSpreadMin = 5000,
    kSpreadMax = 10000,
    kStreamConceded = 4884,
    kStreamScored = 4931,
    kOffsideBallBack = 3000,
    kNominalFrameMs = 33,
};

// Kinds whose record carries a target point (and no frame limit).
bool KindWithTarget(int k)
{
    return k == 0 || k == 7 || k == 8 || (k >= 14 && k <= 17) || (k >= 75 && k <= 103);
}

// The sign of the z of a 16-way direction: -1 toward -z, 1 toward +z, 0 across.
int DirZSign(int dir)
{
    // The mask wraps the direction into 0 to 15, and the length only has to be large enough for
    // the whole-number z to keep its sign.
    const int z = CVectorHelper::Vec3FromDirAndLen(4096, dir & 15).z;
    return z < 0 ? -1 : (z > 0 ? 1 : 0);
}

// Completing both the command and the state keeps a run already under way from being carried on by
// the run command that follows.
void StopPlayer(CPlayer* p)
{
    if (p->m_pCurCommand)
        p->m_pCurCommand->SetComplete(true);
    if (p->m_pCurState)
        p->m_pCurState->SetComplete(true);
}

void GiveRunTo(CPlayer* p, int type, int speed, const M3DXVector3& dest)
{
    _CmdParam_RunTo rec;
    rec.m_nRunType = type;
    rec.m_nSpeed = speed;
    rec.m_nAutoTurn = 1;
    rec.m_vDest = dest;
    p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
}

// A random offset of 5,000 to 10,000 with a random sign.
int Spread()
{
    // The size is never below 5000, so teammates sent to a point plus this offset on both axes do
    // not run onto the very spot of the scorer.
    const int v = Math::Random(kSpreadMin, kSpreadMax);
    return Math::Random(0, 1) ? v : -v;
}

}  // namespace

CPlacementEmotion::CPlacementEmotion() {}

// The values are nominal frames. Update multiplies them by 33 before comparing them with its
// timer, which counts milliseconds.
int CPlacementEmotion::StoppageFrames(int matchState)
{
    switch (matchState) {
    case MATCH_STATE_GOAL:
    case MATCH_STATE_INTERACTION:
        return kFramesGoal;
    case MATCH_STATE_HALF_END:
        return kFramesHalfEnd;
    case MATCH_STATE_CARD:
        return kFramesCard;
    case MATCH_STATE_DECISION:
        return kFramesDecision;
    default:
        return kFramesOther;
    }
}

void CPlacementEmotion::OnInitializeAction()
{
    CleanCommandList();
    const _TeamShareStatus* s = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
    if (!s)
        return;
    if (s->m_pBallOwner)
        s->m_pBallOwner->LoseBall();
    m_nPhase = 0;
    const CDevice* d = m_pTeam->GetDevice();
    const bool normal = !d || d->GetAIType() == AI_TYPE_NORMAL;
    // Several phases are used only for a goal in a normal match. Everywhere else the first phase
    // is also the last, so the first Skip already leads to the restart.
    m_nPhaseCount = (s->m_eMatchState == MATCH_STATE_GOAL && normal) ? kGoalPhases : 1;
    // Before the first kick of a shoot-out the limit is 0, so the first timed Update moves
    // straight on.
    if (s->m_nPeriod == MATCH_PERIOD_SHOOT_OUT && s->m_nShootOutKicks == 0)
        m_nTimer = 0;
    else
        m_nTimer = StoppageFrames(s->m_eMatchState);
    SetPosition();
}

// Ends the current phase by choosing the next placement state. On the last phase the match state
// decides it; in earlier phases of a goal the next step of the celebration does. Outside a normal
// match the last phase leads directly to the pending state.
void CPlacementEmotion::Skip()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (!s)
        return;
    const CDevice* d = team->GetDevice();
    const bool normal = !d || d->GetAIType() == AI_TYPE_NORMAL;
    const bool option = d && d->GetMatchInfo()->m_bStoppageScenes != 0;
    CTeamManager* tm = team->GetTeamManager();
    CPVManager* pv = tm ? tm->GetPVManager() : nullptr;
    // False without a manager, so the restarts that ask for a scene then go to the pending state.
    auto scene = [pv](PV_CONDITION c) { return pv && pv->IsPVConditionUsed(c); };
    if (m_nPhase + 1 >= m_nPhaseCount) {
        m_nCelebrationStep = GOAL_CELEBRATION_STEP_NONE;
        if (!normal) {
            SetPlacementState(PLACEMENT_STATE_PENDING);
            return;
        }
        if (pv)
            pv->FoundConditionToCond();
        const CFootBall* ball = team->GetBall();
        const bool goalPlayer = ball && ball->m_pGoalPlayer;
        switch (s->m_eMatchState) {
        case MATCH_STATE_CARD:
        case MATCH_STATE_INJURY:
            SetPlacementState(PLACEMENT_STATE_WAITING);
            break;
        case MATCH_STATE_INTERACTION:
            if (CDevice* dev = team->GetDevice())
                dev->GetMatchInfo()->m_nCoachProtest = 255;
            SetPlacementState(PLACEMENT_STATE_WAITING);
            break;
        // The placement state is left as it is here, so the change has to come from elsewhere.
        case MATCH_STATE_REPOSITION:
            break;
        case MATCH_STATE_SUBSTITUTION:
            SetPlacementState(PLACEMENT_STATE_WAITING);
            break;
        case MATCH_STATE_OFFSIDE_FREE_KICK:
            SetPlacementState(PLACEMENT_STATE_REPLAY);
            break;
        case MATCH_STATE_GOAL:
            // With stoppage scenes switched on, about one goal in five goes to the scene and the
            // rest go to the replay.
            SetPlacementState(option && Math::Random(100) <= 19 ? PLACEMENT_STATE_STOPPAGE_SCENE
                                                                : PLACEMENT_STATE_REPLAY);
            break;
        case MATCH_STATE_THROW_IN:
            SetPlacementState(scene(PV_CONDITION_THROW_IN) ? PLACEMENT_STATE_STOPPAGE_SCENE : PLACEMENT_STATE_PENDING);
            break;
        case MATCH_STATE_CORNER:
            // When the ball still names a goal player, the replay takes precedence over the corner
            // scene. Goal kicks follow the same rule.
            if (goalPlayer)
                SetPlacementState(PLACEMENT_STATE_REPLAY);
            else
                SetPlacementState(scene(PV_CONDITION_CORNER) ? PLACEMENT_STATE_STOPPAGE_SCENE
                                                             : PLACEMENT_STATE_PENDING);
            break;
        case MATCH_STATE_GOAL_KICK:
            if (goalPlayer)
                SetPlacementState(PLACEMENT_STATE_REPLAY);
            else
                SetPlacementState(scene(PV_CONDITION_GOAL_KICK) ? PLACEMENT_STATE_STOPPAGE_SCENE
                                                                : PLACEMENT_STATE_PENDING);
            break;
        case MATCH_STATE_FOUL_FREE_KICK:
            SetPlacementState(scene(PV_CONDITION_FREE_KICK) ? PLACEMENT_STATE_STOPPAGE_SCENE
                                                            : PLACEMENT_STATE_PENDING);
            break;
        default:
            SetPlacementState(PLACEMENT_STATE_PENDING);
            break;
        }
        return;
    }
    // With scenes on, the entered state is set once more: what changes is the phase, which OnExit
    // steps, and that is where the celebration is prepared. With scenes off the goal goes straight
    // to the replay.
    if (m_nPhase == 0) {
        SetPlacementState(option ? PLACEMENT_STATE_ENTERED : PLACEMENT_STATE_REPLAY);
        return;
    }
    if (m_nPhase == 1) {
        CPlayer* hero = s->m_pCelebratingPlayer;
        // Ending the scorer's run here lets him take up his celebration wherever he has got to.
        if (hero && hero->m_Move.m_nState == PLAYER_STATE_RUNTO && hero->m_pCurState)
            hero->m_pCurState->SetComplete(true);
        for (CTeam* t : {team, team->m_pOpponent}) {
            if (!t)
                continue;
            for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
                CPlayer* p = t->GetPlayer(k);
                // Only players still under a run command are redirected. Their old goals were set
                // around the planned corner spot, while the scorer may have stopped short of it,
                // so they now aim near his actual position.
                if (!p || p == hero || p->m_Move.m_nCommand != PLAYER_COMMAND_RUNTO || !hero)
                    continue;
                // The x and z offsets are drawn in separate statements because the order in which
                // a call's arguments are evaluated is not fixed, and the random sequence would
                // then depend on the compiler.
                M3DXVector3 dest(hero->m_Move.m_vPos.x + Spread(), 0, 0);
                dest.z = hero->m_Move.m_vPos.z + Spread();
                p->m_CmdRunTo.ModifyDestination(&dest);
            }
        }
        SetPlacementState(PLACEMENT_STATE_CELEBRATION);
        // The phase was 1 on entry to this block and is stepped in OnExit, so a 2 here means that
        // the state change above has already run OnExit.
        if (s->m_eMatchState == MATCH_STATE_GOAL && m_nPhase == 2 && s->m_uCelebrationCommentGate == 0 && tm) {
            bool played = false;
            // This line is for a score of exactly 0-1, the first goal of the match by team 1. If
            // it is not played, team 0's pool may still play the other one.
            if (tm->m_Team[0].m_iGoals == 0 && tm->m_Team[1].m_iGoals == 1 && Math::PresentationRandom(100) > 40) {
                MatchHost()->PlayMatchStream(kStreamConceded);
                played = true;
            }
            if (!played && team->m_iTeamIndex == 0 && Math::PresentationRandom(100) > 60)
                MatchHost()->PlayMatchStream(kStreamScored);
        }
    }
}

void CPlacementEmotion::Update()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (m_iCount == 0 || !s)
        return;
    // Any other placement state means the stoppage has moved on, so the pool lets its players go.
    if (s->m_ePlacementState != PLACEMENT_STATE_ENTERED && s->m_ePlacementState != PLACEMENT_STATE_CELEBRATION) {
        Clean();
        return;
    }
    const CDevice* d = team->GetDevice();
    const bool normal = !d || d->GetAIType() == AI_TYPE_NORMAL;
    // In a normal match just the side without the restart runs the clock, so that two pools do not
    // both call Skip. After a goal the awarded team is the one that conceded, which leaves the
    // timing to the scorers.
    if (!normal || s->m_pAwardedTeam != team) {
        m_fTimer += (float)MatchHost()->GetTickTimeOffset();
        // The timer holds milliseconds and the limit nominal frames: a limit of 60 is reached at
        // 60 x 33 = 1980.
        if (m_fTimer >= (float)(m_nTimer * kNominalFrameMs)) {
            Skip();
            // Skip may have kept the stoppage going with a new phase. In that case the queues are
            // still served in this same frame.
            if (s->m_ePlacementState != PLACEMENT_STATE_ENTERED && s->m_ePlacementState != PLACEMENT_STATE_CELEBRATION)
                return;
        } else if (m_nPhase == 2) {
            CPlayer* hero = s->m_pCelebratingPlayer;
            // In phase 2 the celebration may end before its time, as soon as the scorer's action
            // has played to its end.
            if (hero && hero->m_Action.m_nActionTime >= hero->m_Action.m_nActionLength) {
                Skip();
                return;
            }
        }
    }
    // Phase 0 runs on the commands SetPosition gave. The queues are filled by EmotionGoal when
    // that phase ends.
    if (m_nPhase < 1)
        return;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = team->GetPlayer(k);
        if (!Available(p))
            continue;
        // A player under the input-handle command counts as free, because that command does not
        // complete by itself as a queued one would and would otherwise hold up his queue.
        const bool free = !p->m_pCurCommand || p->m_pCurCommand->IsComplete() ||
                          p->m_Move.m_nCommand == PLAYER_COMMAND_INPUTHANDLE;
        if (!free)
            continue;
        const _EmotionCommandEntry e = Pop(k);
        if (e.m_nCommand != 0)
            RunCommand(p, e);
        else if (p == s->m_pCelebratingPlayer)
            m_fTimer = (float)(m_nTimer + 1);
    }
}

// A zero command marks an empty entry, so the first one found is the end of the queue. The point
// is copied, which lets callers reuse one vector for several calls. The result is 0 when the slot
// is out of range or the queue is full, and the command is then dropped.
int CPlacementEmotion::AddCmd(int slot, PLAYER_COMMAND cmd, M3DXVector3* v)
{
    if (slot < 0 || slot >= kSlots)
        return 0;
    for (_EmotionCommandEntry& e : m_Commands[slot]) {
        if (e.m_nCommand != 0)
            continue;
        e.m_nCommand = cmd;
        if (v) {
            e.x = v->x;
            e.y = v->y;
            e.z = v->z;
        }
        return 1;
    }
    return 0;
}

// Returns the oldest entry and moves the rest up, so a queue of A, B gives A and keeps B in front.
// The entries thus stay packed from index 0, and an empty first entry means an empty queue.
_EmotionCommandEntry CPlacementEmotion::Pop(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return _EmotionCommandEntry();
    _EmotionCommandEntry* q = m_Commands[slot];
    const _EmotionCommandEntry first = q[0];
    if (first.m_nCommand != 0) {
        for (int i = 0; i + 1 < kQueue; ++i)
            q[i] = q[i + 1];
        q[kQueue - 1] = _EmotionCommandEntry();
    }
    return first;
}

void CPlacementEmotion::CleanCommandList()
{
    for (auto& queue : m_Commands)
        for (_EmotionCommandEntry& e : queue)
            e = _EmotionCommandEntry();
}

// Turns a queued entry into a player command. For a run the three numbers are the destination. For
// an emotion x is the kind, and y is either part of the target point or the duration. Other
// commands are ignored.
void CPlacementEmotion::RunCommand(CPlayer* p, _EmotionCommandEntry e)
{
    if (!p)
        return;
    if (e.m_nCommand == PLAYER_COMMAND_RUNTO) {
        _CmdParam_RunTo rec;
        rec.m_nRunType = 0;
        rec.m_nSpeed = 1;
        rec.m_nAutoTurn = 1;
        rec.m_vDest = M3DXVector3(e.x, e.y, e.z);
        p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
    } else if (e.m_nCommand == PLAYER_COMMAND_EMOTION) {
        _CmdParam_Emotion rec;
        rec.m_nEmotion = e.x;
        if (KindWithTarget(e.x)) {
            rec.m_nDuration = 0;
            rec.m_vTarget = M3DXVector3(0, e.y, e.z);
            const _TeamShareStatus* s = m_pTeam ? m_pTeam->m_pShareStatus : nullptr;
            // When the scorer starts his celebration in phase 1 the timer is put at its limit, so
            // the next timed Update calls Skip and the celebration phase begins without waiting
            // out the run's allowance.
            if (s && p == s->m_pCelebratingPlayer && m_nPhase == 1)
                m_fTimer = (float)(m_nTimer * kNominalFrameMs);
        } else {
            rec.m_nDuration = e.y;
            rec.m_vTarget = M3DXVector3();
        }
        p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
    }
}

// A celebration passes through one step from 0 to 4, then one from 5 to 9, and then back to none.
// OnExit uses the none value to recognize the start of a new celebration.
GOAL_CELEBRATION_STEP CPlacementEmotion::GetNextGoalCelebrationStep(GOAL_CELEBRATION_STEP s)
{
    if (s >= 0 && s <= 4)
        return Math::Random(5, 9);
    if (s == GOAL_CELEBRATION_STEP_NONE)
        return Math::Random(0, 4);
    return GOAL_CELEBRATION_STEP_NONE;
}

// Steps the phase and prepares the next one. After the last phase the members' commands and states
// are ended and the queues emptied, so no leftover reaction runs into the restart.
void CPlacementEmotion::OnExit()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (!s)
        return;
    ++m_nPhase;
    if (m_nPhase >= m_nPhaseCount) {
        for (int i = 0; i < m_iCount; ++i)
            if (CPlayer* p = GetMember(i)) {
                p->CancelCurrentCommand();
                if (p->m_pCurState)
                    p->m_pCurState->SetComplete(true);
            }
        CleanCommandList();
        // The end of a goal celebration: team 0's pool sets the close-up fans
        // (in team 0's kit) cheering a goal at team 1's end, booing one at
        // their own.
        CAnimationManager* presenter = s->m_pAnimationManager;
        CAudiencesManager* fans = presenter ? presenter->GetAudiencesManager() : nullptr;
        if (fans && s->m_eMatchState == MATCH_STATE_GOAL && m_nPhaseCount == kGoalPhases && team->m_iTeamIndex == 0)
            fans->StartGoalReaction(s->m_pAwardedTeam && s->m_pAwardedTeam->m_iTeamIndex == 1);
    }
    // Each phase measures its time from zero against the limit set below.
    m_fTimer = 0.0f;
    if (s->m_ePlacementState != PLACEMENT_STATE_ENTERED && s->m_ePlacementState != PLACEMENT_STATE_CELEBRATION) {
        m_nCelebrationStep = GOAL_CELEBRATION_STEP_NONE;
        Clean();
        return;
    }
    if (s->m_eMatchState != MATCH_STATE_GOAL)
        return;
    // For a goal, the first exit finds no step, fills the queues and draws a step from 0 to 4. The
    // second exit finds that step, so the queues are not filled again, and it just takes the
    // second time limit.
    if (m_nCelebrationStep == GOAL_CELEBRATION_STEP_NONE) {
        EmotionGoal();
        m_nTimer = kFramesCelebration;
    } else {
        m_nTimer = kFramesSecondStep;
    }
    m_nCelebrationStep = GetNextGoalCelebrationStep(m_nCelebrationStep);
}

// Runs once in each side's pool and queues reactions for that pool's own team. Both pools work out
// the same scorer from the goal records, so it does not matter which of them writes him to the
// shared status last.
void CPlacementEmotion::EmotionGoal()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    CTeamManager* tm = team ? team->GetTeamManager() : nullptr;
    if (!s || !tm)
        return;
    CTeam* conceding = s->m_pAwardedTeam;
    CTeam* scoring = conceding ? conceding->m_pOpponent : nullptr;
    if (!conceding || !scoring)
        return;
    // 1. The scorer: the scoring side's player named by its last goal record.
    const int side = scoring->m_iTeamIndex == 1 ? 1 : 0;
    const int g = scoring->m_iGoals - 1;
    // Goals are counted from 1 and records from 0, so a side with 3 goals reads record 2. Without
    // a usable record the id becomes 0xFFFF, and the search normally falls back to the last slot.
    const int id = (g >= 0 && g < CTeamManager::kMaxGoalRecords) ? tm->m_GoalRecords[side][g].m_nScorer : 0xFFFF;
    int scorerSlot = CTeam::kFieldPlayers - 1;
    for (int k = 0; k < CTeam::kFieldPlayers; ++k) {
        const CPlayer* p = scoring->GetPlayer(k);
        if (p->m_pDataBase && (uint16_t)p->m_pDataBase->PlayerID() == id) {
            scorerSlot = k;
            break;
        }
    }
    CPlayer* scorer = scoring->GetPlayer(scorerSlot);
    s->m_pCelebratingPlayer = scorer;
    M3DXVector3 v;
    if (team == conceding) {
        // 2. The side that conceded reacts.
        v.x = Math::Random(9000) < 7000 ? kKindAngry : kKindHold;
        AddCmd(0, PLAYER_COMMAND_EMOTION, &v);
        for (int k = 1; k < CTeam::kFieldPlayers; ++k) {
            // One draw picks the outfield reaction: below 2000 kind 9, up to 4499 kind 14 then 9,
            // up to 5999 kind 13, and above that kind 14 then 13. A draw of 3000 therefore queues
            // two entries, played in the order they are added.
            const int e = Math::Random(9000);
            if (e < 2000) {
                v.x = kKindHold;
                AddCmd(k, PLAYER_COMMAND_EMOTION, &v);
            } else if (e < 4500) {
                v.x = kKindWalk;
                AddCmd(k, PLAYER_COMMAND_EMOTION, &v);
                v.x = kKindHold;
                AddCmd(k, PLAYER_COMMAND_EMOTION, &v);
            } else if (e <= 5999) {
                v.x = kKindPose;
                v.y = kPoseFrames;
                AddCmd(k, PLAYER_COMMAND_EMOTION, &v);
            } else if (e <= 8999) {
                v.x = kKindWalk;
                AddCmd(k, PLAYER_COMMAND_EMOTION, &v);
                v.x = kKindPose;
                v.y = kPoseFrames;
                AddCmd(k, PLAYER_COMMAND_EMOTION, &v);
            }
        }
        return;
    }
    // 3. The scoring side celebrates, unless the goal was an own goal.
    if (s->m_pLastScorer && s->m_pLastScorer->m_pTeam == conceding)
        return;
    // The scorer celebrates on the side he is facing, and a facing straight along the pitch counts
    // as +z. The absolute row position keeps this sign valid whichever way the team's grid runs.
    const int zSign = DirZSign(scorer->m_Move.m_nDir) < 0 ? -1 : 1;
    const M3DXVector3 spot(team->GridToPos(kSpotColumn), 0, zSign * std::abs(team->GridToPos(kSpotRow)));
    StopPlayer(scorer);
    if (scorer->m_nSlot == 0)
        scorer->SetBehavior(0, 1);
    const int dx = scorer->m_Move.m_vPos.x - spot.x, dz = scorer->m_Move.m_vPos.z - spot.z;
    // Bounds the length of the run. A scorer 54066 from the spot along x is set down 27033 from it
    // on the same line and turned toward it; one who is nearer starts from where he stands.
    if (CVectorHelper::Distance(dx, dz) > kScorerLead) {
        const M3DXVector3 away = CVectorHelper::Vec3FromCoordinateAndLen(kScorerLead, dx, dz);
        scorer->SetPosition(M3DXVector3(spot.x + away.x, 0, spot.z + away.z));
        scorer->SetRotation(CVectorHelper::DegreeFromCoordinate(-dx, -dz));
    }
    GiveRunTo(scorer, 0, 1, spot);
    // Queued behind the run just given, so it is popped when that command has completed, or
    // earlier if Skip ends the run.
    v = M3DXVector3(Math::Random(kScorerKindFirst, kScorerKindLast), 0, 0);
    AddCmd(scorerSlot, PLAYER_COMMAND_EMOTION, &v);
    // Teammates from slot 6 up join in. The lower slots get no entries here unless one of them is
    // the scorer.
    for (int k = 6; k < CTeam::kFieldPlayers; ++k) {
        CPlayer* p = team->GetPlayer(k);
        if (p == scorer || !Available(p))
            continue;
        StopPlayer(p);
        M3DXVector3 dest(spot.x + Spread(), 0, 0);
        dest.z = spot.z + Spread();
        GiveRunTo(p, 0, 1, dest);
        v = M3DXVector3(Math::Random(kMateKindFirst, kMateKindLast), 0, 0);
        AddCmd(k, PLAYER_COMMAND_EMOTION, &v);
    }
}

// Gives the members their first commands of the stoppage. After a goal they are merely stopped,
// because EmotionGoal gives them their runs later.
void CPlacementEmotion::SetPosition()
{
    CTeam* team = m_pTeam;
    _TeamShareStatus* s = team ? team->m_pShareStatus : nullptr;
    if (!s)
        return;
    CFootBall* ball = team->GetBall();
    CTeamManager* tm = team->GetTeamManager();
    const int restart = tm ? tm->m_PendingDecision.m_eNextState : MATCH_STATE_NONE;
    for (int i = 0; i < m_iCount; ++i) {
        CPlayer* p = GetMember(i);
        if (!p)
            continue;
        p->CancelCurrentCommand();
        if ((p->m_Move.m_nState == PLAYER_STATE_RUNON || p->m_Move.m_nState == PLAYER_STATE_RUNTO) && p->m_pCurState)
            p->m_pCurState->SetComplete(true);
        // A turn that paused a run would take that run up again when it
        // ends, and a new run command adopts a run under way: the stoppage's
        // own commands would then lead him on to the old run's point (the
        // scorer after a goal, to a point in the net). The turn ends as a
        // turn; what he does next is the stoppage's.
        if (p->m_Move.m_nState == PLAYER_STATE_TURNON && p->m_pCurState == &p->m_StateTurnOn)
            p->m_StateTurnOn.m_nResumeState = 0;
        if (s->m_eMatchState != MATCH_STATE_GOAL) {
            // Covers a player who put the ball in the goal while a decision is pending, provided
            // his side is not the one given the restart. Clearing the flag makes him run off to
            // celebrate once.
            const bool runOff = s->m_eMatchState == MATCH_STATE_DECISION && ball && ball->m_pGoalPlayer == p &&
                                ball->m_bGoalToCelebrate && p->m_pTeam != s->m_pAwardedTeam;
            if (runOff) {
                ball->m_bGoalToCelebrate = 0;
                const int zSign = DirZSign(p->m_Move.m_nDir) > 0 ? 1 : -1;
                GiveRunTo(p, 0, 1,
                          M3DXVector3(p->m_pTeam->GridToPos(kSpotColumn), 0,
                                      zSign * std::abs(p->m_pTeam->GridToPos(kRunOffRow))));
            } else {
                _CmdParam_Emotion rec;
                // Only the fouled player who is also marked as injured gets kind 11. The other
                // members here get kind 14.
                const bool injured = p == s->m_pFouledPlayer && p->m_bInjured;
                rec.m_nEmotion = injured ? kKindInjured : kKindWalk;
                rec.m_nDuration = 0;
                rec.m_vTarget = M3DXVector3(-1, 0, -1);
                p->SetCommand(PLAYER_COMMAND_EMOTION, &rec);
            }
        }
        // Comes after the general reaction on purpose, since this run must replace the command
        // given just above. The offside player heads for x = 0, the halfway line, keeping his z,
        // and the ball is set down 3000 from him toward -z.
        if (restart == MATCH_STATE_OFFSIDE_FREE_KICK && p == s->m_pOffsideCaught) {
            _CmdParam_RunTo rec;
            rec.m_nRunType = 1;
            rec.m_nSpeed = p->m_Move.m_nSpeedRun;
            rec.m_nAutoTurn = 1;
            rec.m_vDest = M3DXVector3(0, p->m_Move.m_vPos.y, p->m_Move.m_vPos.z);
            p->SetCommand(PLAYER_COMMAND_RUNTO, &rec);
            if (ball)
                ball->PutDownFootball(p->m_Move.m_vPos.x, p->m_Move.m_vPos.z - kOffsideBallBack);
        }
    }
}
