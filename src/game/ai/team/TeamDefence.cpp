// The defending team's frame: which defenders mark which attackers, who
// closes down the ball owner, who fills the place of a centre back drawn out
// of his zone, the offside trap, and the difficulty-dependent tuning values
// as a team sees them.
#include <cstdint>
#include <cstdlib>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/team/MarkPool.h"
#include "src/game/ai/team/PressPool.h"
#include "src/game/ai/team/VectorHelper.h"

namespace {

// The numbers index different tables, so equal values are unrelated: kVar names go through
// getDifficultySetting, kParam names through AIParam and kTactic names through the tactic getters.
// kVarPressingDistance and kParamPressReach are both 383 yet never read the same entry.
enum {
    kVarCPUSpeed = 379,
    kVarWidth = 405,
    kVarThroughPass = 412,
    kVarShootAccuracy = 414,
    kVarForwardRun = 419,
    kVarObsolete422 = 422,
    kVarGKRushOut = 424,
    kVarGKCatchSpeed = 425,
    kVarGKCatchRange = 426,
    kVarObsolete427 = 427,
    kVarTackleRange = 372,
    kVarPressingDistance = 383,
    kVarCPUStrength = 384,
    kVarSpeedDown = 385,
    kVarStaggerValue = 386,
    kVarStaggerDelay = 387,
    kVarCPUMarkRadius = 388,
    kVarLongPass = 395,
    kVarFoulDelay = 396,
    kVarReleaseBDelay = 444,
    kVarUserDefense = 446,
    kHumanFixedLevel = 4,
    kHumanGKCatchSpeed = 800,
    kHumanGKCatchRange = 1600,

    kVarDefPressDelay = 373,
    kVarMidPressDelay = 374,
    kVarAttPressDelay = 375,
    kVarDefFirstPosition = 376,
    kVarMidFirstPosition = 377,
    kVarAttFirstPosition = 378,
    kParamNearBall = 153,
    kParamPressReach = 383,  // + press style 0..2
    kPressStyles = 3,

    kGoalLineX = 135168,
    kTouchLineZ = 86016,
    kBands = 5,
    kListSize = 10,
    kDeepHalfX = -67584,
    kOffsideNearBall = 16384,
    kMarkerBonus = 4096,
    kPressBonusHuman = 4096,
    kPressBonusCPU = 6144,
    // Angles divide a full circle into 65536, as kSixtyDegrees shows (65536 / 6 is about 10923),
    // so 910 is about 5 degrees. kPressAngleCPU is a whole circle, larger than a real angle
    // difference, and therefore puts its holder at the head of an angle-sorted list.
    kPressAngleBonusHuman = 910,
    kPressAngleCPU = 65536,
    kSixtyDegrees = 10923,
    kCoverMargin = 32768,
    kBallSteps = 20,
    kLineMidfielder = 2,
    kLineForward = 3,
    kPostCentreBack = 2,
    kFieldAreaAttackCentre = 2,
    kDifficultyHandsOver = 4,
    kTrapStepUp = 8192,
    kTrapMargin = 4096,
    kTrapOwnerClear = 16384,
    kTacticOffsideTrap = 19,
    kTacticSlot10Marks = 18,
    kTacticPressStyle = 8,
};

// A player taking part in the match (not sent off, not replaced).
bool Active(const CPlayer* p) { return p && p->m_nControl != PLAYER_CONTROL_NONE; }

bool InPool(const CPlayer* p, AI_POOL_TYPE type)
{
    return p->m_Move.m_pPool && p->m_Move.m_pPool->GetType() == type;
}

int MatchDifficulty(const CTeam* t)
{
    const CDevice* d = t->GetDevice();
    return d ? d->GetMatchInfo()->m_nDifficulty : 0;
}

int GroundDistance(const M3DXVector3& a, const M3DXVector3& b) { return CVectorHelper::Distance(a.x - b.x, a.z - b.z); }

// A short list of field slots ordered by a key; a new entry goes before the
// first entry it beats strictly, an entry past the end is dropped.
struct SlotList {
    int slot[kListSize];
    int key[kListSize];
    int count = 0;

    // higherFirst: larger keys first; otherwise smaller keys first.
    void Insert(int s, int k, bool higherFirst)
    {
        // Starting at the end means an entry that beats nobody is appended, and equal keys keep
        // their order of arrival: with smaller keys first, inserting 5 into 5, 8 puts it at index
        // 1. When the list is full, an entry that beats nobody gets index 10 and is dropped.
        int at = count;
        for (int i = 0; i < count; ++i)
            if (higherFirst ? k > key[i] : k < key[i]) {
                at = i;
                break;
            }
        if (at >= kListSize)
            return;
        // On a full list the shift starts at the last index, so the worst entry is overwritten and
        // the arrays are never written past their end.
        const int last = count < kListSize ? count : kListSize - 1;
        for (int i = last; i > at; --i) {
            slot[i] = slot[i - 1];
            key[i] = key[i - 1];
        }
        slot[at] = s;
        key[at] = k;
        if (count < kListSize)
            ++count;
    }
};

}  // namespace

bool CTeam::IsNetworkUserTeam() const
{
    IMatchHost* host = MatchHost();
    if (!host->HasMultiPlayerManager())
        return false;
    // The users of network ids 0 and 1 name their side in their record; a
    // side byte other than 0 or 1 names nobody.
    for (int aid = 0; aid < 2; ++aid) {
        const int side = host->GetMultiPlayerInfoSide(aid);
        if ((side == 0 || side == 1) && side == m_iTeamIndex)
            return true;
    }
    return false;
}

// Chooses the level at which a tuning value is read. The order of the tests matters: a network
// match and the control mode are settled first, so the fixed values in the switch are reached only
// in side control mode, by a team with local inputs or a network user's team. Without a share
// status, manager or device the result is 0.
int CTeam::getDifficultySetting(int var)
{
    // GetDevice() spelt out: read many times a frame, and it is defined in
    // another file, where no call of it from here can be inlined.
    const CTeamManager* tm = m_pShareStatus ? m_pShareStatus->m_pTeamManager : nullptr;
    const CDevice* d = tm ? tm->m_pDevice : nullptr;
    if (!d)
        return 0;
    const bool networked = MatchHost()->HasMultiPlayerManager();
    const bool networkUser = networked && IsNetworkUserTeam();
    // In a network match a team that no network user plays takes this exit even if it has local
    // inputs, because the input count is not looked at until later.
    if (networked && !networkUser)
        return d->getDifficultySetting(var, -1);
    if (d->GetControlMode() != CONTROL_MODE_SIDE) {
        // Outside side control mode the opponent's inputs decide, not this team's: the match
        // difficulty is passed only when users play against this team.
        const int theirs = m_pOpponent ? m_pOpponent->GetMyTeamInputCount() : 0;
        return d->getDifficultySetting(var, theirs > 0 ? d->GetMatchInfo()->m_nDifficulty : -1);
    }
    if (GetMyTeamInputCount() <= 0 && !networkUser)
        return d->getDifficultySetting(var, -1);
    // A side a user plays: fixed values, so the difficulty level changes only
    // the computer's play.
    switch (var) {
    case kVarCPUSpeed: case kVarWidth: case kVarThroughPass: case kVarShootAccuracy:
    case kVarForwardRun: case kVarObsolete422: case kVarGKRushOut:
        return 100;
    case kVarObsolete427:
        return 0;
    case kVarPressingDistance: case kVarCPUStrength: case kVarSpeedDown: case kVarStaggerValue:
    case kVarStaggerDelay: case kVarLongPass: case kVarFoulDelay: case kVarReleaseBDelay:
    case kVarUserDefense:
        return d->getDifficultySetting(var, -1);
    case kVarTackleRange: case kVarCPUMarkRadius:
        return d->getDifficultySetting(var, kHumanFixedLevel);
    case kVarGKCatchSpeed:
        return kHumanGKCatchSpeed;
    case kVarGKCatchRange:
        return kHumanGKCatchRange;
    // Variables not listed read as 0 for a user's side. That includes the press delays and first
    // positions, 373 to 378, which AssignDefencPlayerEX asks for on behalf of either kind of team.
    default:
        return 0;
    }
}

// --- defence assignment -------------------------------------------------------------

int CTeam::FindBestMarkPlayer(CPlayer* opponent, int band)
{
    CMarkPool* M = static_cast<CMarkPool*>(GetPool(AI_POOL_MARK));
    if (!opponent || !M)
        return -1;
    const int os = opponent->m_nSlot;
    SlotList first, second;
    for (int s = 1; s < kFieldPlayers; ++s) {
        if (s == 10 && GetTeamTactic(kTacticSlot10Marks) == 0)
            continue;
        CPlayer* C = &m_Players[s];
        if (!Active(C) || InPool(C, AI_POOL_GOFORBALL))
            continue;
        const bool marksHim = M->GetPlayerMarkID(s) == os;
        // The current marker is treated as 4096 nearer, which stops two defenders at similar
        // distances from swapping the man back and forth. A marker at 10000 counts as 5904 and
        // still beats a rival at 6000 in the same list.
        int d = GroundDistance(opponent->m_Move.m_vPos, C->m_Move.m_vPos);
        if (marksHim)
            d -= kMarkerBonus;
        const bool inArea = C->bInOwnDefnedArea(opponent);
        // Defence lines are numbered outwards from the team's own goal. A defender whose line lies
        // deeper than the attacker's band is left out unless the attacker is inside his area, so
        // he is not pulled forward out of position.
        if (C->m_nDefenceLine < band && !inArea)
            continue;
        if (marksHim || (inArea && !C->bBreakByAttacker(opponent)))
            first.Insert(s, d, false);
        else
            second.Insert(s, d, false);
    }
    // The whole first list is tried before the second, so a defender with the attacker in his area
    // who has not been passed wins over a nearer one without that. A defender busy with another
    // man is taken only if that man is missing or strictly less threatening; equal threat leaves
    // him where he is.
    for (const SlotList* list : {&first, &second})
        for (int i = 0; i < list->count; ++i) {
            const int s = list->slot[i];
            const int marked = M->GetPlayerMarkID(s);
            if (marked == -1 || marked == os)
                return s;
            const CPlayer* other = m_pOpponent ? m_pOpponent->GetPlayer(marked) : nullptr;
            if (!other || other->m_Move.m_nThreat < opponent->m_Move.m_nThreat)
                return s;
        }
    return -1;
}

// Ranks the candidates for closing down the owner, best first, into out, which must hold kListSize
// entries. Only the entries found are written, and nothing at all on a null argument or pool, so
// the caller has to clear the array beforehand to recognise its end.
void CTeam::FindBestPressPlayer(CPlayer* owner, int band, int32_t* out)
{
    (void)band;
    CMarkPool* M = static_cast<CMarkPool*>(GetPool(AI_POOL_MARK));
    CPressPool* P = static_cast<CPressPool*>(GetPool(AI_POOL_PRESS));
    if (!owner || !out || !M || !P || !owner->m_pTeam)
        return;
    const int g = owner->m_pTeam->DegreeToGoal(owner->m_Move.m_vPos);
    const int presser = P->GetPressPlayerID();
    const int assistant = P->GetAsistPlayerID();
    const int marker = M->ChechEnemyInMark(owner->m_nSlot);
    const bool human = GetMyTeamInputCount() > 0;
    SlotList group[3];
    for (int s = 1; s < kFieldPlayers; ++s) {
        CPlayer* C = &m_Players[s];
        if (!Active(C))
            continue;
        // The angle compares the line from the defender to the owner with the owner's line to
        // goal. A defender standing between owner and goal looks the opposite way and gets about
        // 32768, half a circle; one chasing from behind gets about 0. Larger is therefore better
        // in the first group.
        const M3DXVector3 w = owner->m_Move.m_vPos - C->m_Move.m_vPos;
        int d = CVectorHelper::Distance(w.x, w.z);
        int a = std::abs(CVectorHelper::DegreeDiff(CVectorHelper::DegreeFromCoordinate(w.x, w.z), g));
        // Players already on the owner are favoured so that the job does not change hands over
        // small differences. A computer team favours them more strongly: within the first group
        // the full-circle angle outranks everyone who has no such job.
        if (s == presser || s == assistant || s == marker) {
            if (human) {
                d -= kPressBonusHuman;
                a += kPressAngleBonusHuman;
            } else {
                d -= kPressBonusCPU;
                a = kPressAngleCPU;
            }
        }
        if (C->bInMinPressArea(owner))
            group[0].Insert(s, a, true);
        else if (!C->bBreakByAttacker(owner))
            group[1].Insert(s, d, false);
        else
            group[2].Insert(s, d, false);
    }
    int n = 0;
    // If even the best angle in the first group is 60 degrees or less, those players are mostly
    // behind the owner. Only the best of them is then kept ahead of the second group, so that
    // nearby defenders who have not been passed get their turn earlier.
    const bool allOfFirst = group[0].count == 0 || group[0].key[0] > kSixtyDegrees || group[1].count == 0;
    const int fromFirst = allOfFirst ? group[0].count : 1;
    for (int i = 0; i < fromFirst && n < kListSize; ++i)
        out[n++] = group[0].slot[i];
    for (int k = 1; k < 3; ++k)
        for (int i = 0; i < group[k].count && n < kListSize; ++i)
            out[n++] = group[k].slot[i];
}

// Judges what C should do about W. AssignPress reads the result as follows: -1 leave him, 1 press,
// 2 mark, 3 press at once even if C has a man of his own. The tests run from most to least
// pressing, and the first that applies decides.
int CTeam::CheckInPressArea(CPlayer* C, CPlayer* W, int band)
{
    if (!C || !W || !W->m_pTeam)
        return -1;
    const bool theyHuman = m_pOpponent && m_pOpponent->GetMyTeamInputCount() > 0;
    const CPlayer* owner = m_pShareStatus ? m_pShareStatus->m_pBallOwner : nullptr;
    // A human's ball owner is pressed in the penalty area and marked elsewhere.
    if (theyHuman && W == owner)
        return W->IsInForbiddenZone(0) ? 1 : 2;
    // A human's attacker is dangerous while he faces the goal or stands in
    // the area; a computer-run one always.
    bool dangerous = true;
    if (theyHuman)
        dangerous = CVectorHelper::DegreeDiffAbsIn(kSixtyDegrees, W->m_Move.m_nAngle,
                                                   W->m_pTeam->DegreeToGoal(W->m_Move.m_vPos)) ||
                    W->IsInForbiddenZone(0);
    if (C->bInMinPressArea(W) && dangerous)
        return 3;
    // A smaller line number is nearer the own goal. Here the attacker is still in front of C's
    // line and C is away from his own area, so C stays out of it; the next test is the reverse
    // case, an attacker who has got behind C's line.
    if (C->m_nDefenceLine < band && !C->bInOwnDefnedArea())
        return -1;
    if (band < C->m_nDefenceLine && dangerous)
        return 1;
    if (std::abs(W->m_Move.m_vPos.x) > std::abs(m_iDefenceLineX[5]))
        return -1;
    if (!dangerous)
        return 2;
    // Otherwise the press reach decides: a share of the distance from the line of C's place
    // to the deep edge of the rectangle that holds the attacker.
    const CPlayer* R = C;
    for (int s = 1; s < kFieldPlayers; ++s)
        if (m_Players[s].bInOwnDefnedArea(W)) {
            R = &m_Players[s];
            break;
        }
    int line = C->m_nDefenceLine;
    if (line < 0)
        line = 0;
    if (line >= kDefenceLines)
        line = kDefenceLines - 1;
    const int64_t L = m_iDefenceLineX[line];
    int style = C->GetPlayerTactic(kTacticPressStyle);
    if (GetMyTeamInputCount() <= 0)
        style = MatchDifficulty(this) > 1 ? 2 : 0;
    if (style < 0 || style >= kPressStyles)
        style = 0;
    // The parameter is a percentage. With a value of 50 and 20000 between line and rectangle edge
    // the reach is 10000: an attacker 8000 from the line is pressed, one 12000 away is marked.
    const int64_t reach = (int64_t)AIParam(kParamPressReach + style) * std::llabs(R->m_DefendRect[0] - L) / 100;
    return std::llabs(W->m_Move.m_vPos.x - L) > reach ? 2 : 1;
}

// Runs one frame of defending. The order counts: marking also finds the owner's band, which
// pressing needs, pressing changes the pools that the cover search consults, and the trap goes
// last because it overwrites movement targets and moves markers to the formation pool. If a pool,
// the ball, the share status or the opponent is absent, none of it runs.
void CTeam::AssignDefencPlayerEX()
{
    CMarkPool* M = static_cast<CMarkPool*>(GetPool(AI_POOL_MARK));
    CPressPool* P = static_cast<CPressPool*>(GetPool(AI_POOL_PRESS));
    CFootBall* B = GetBall();
    _TeamShareStatus* share = m_pShareStatus;
    CTeam* opp = m_pOpponent;
    if (!M || !P || !B || !share || !opp)
        return;
    auto used = [this](int k) { return m_iDefenceLineX[k] != kEmptyDefenceLine; };
    CPlayer* W = share->m_pBallOwner;
    const M3DXVector3 bp = B->GetPosition();

    // Band the dangerous attackers by the defence lines they reached.
    const int g = CVectorHelper::DirFromDegree(opp->DegreeToGoal(bp));
    const int64_t nearBall = (int64_t)AIParam(kParamNearBall) * 256;
    SlotList bands[kBands];
    int band = 0;
    for (int j = 1; j < kFieldPlayers; ++j) {
        CPlayer* O = opp->GetPlayer(j);
        if (!Active(O))
            continue;
        const int d = CVectorHelper::DirFromCoordinate(O->m_Move.m_vPos.x - bp.x, O->m_Move.m_vPos.z - bp.z);
        const int m = M->ChechEnemyInMark(j);
        // An attacker who is already marked gets a window one direction step wider, so one at the
        // edge does not gain and lose his marker from frame to frame. With sixteen directions a
        // step is 22.5 degrees. The wider second window counts only for attackers near the ball.
        const int h1 = m == -1 ? 3 : 4, h2 = m == -1 ? 5 : 6;
        const bool dangerous = CVectorHelper::DirDiffAbsIn(h1, d, g) ||
                               (CVectorHelper::DirDiffAbsIn(h2, d, g) && O->m_Move.m_nBallDist <= nearBall) ||
                               opp->InFieldArea(O) == kFieldAreaAttackCentre || O == W;
        if (!dangerous) {
            if (m != -1)
                M->Remove(m);
            continue;
        }
        if (InPool(O, AI_POOL_GOFORBALL))
            continue;
        if (used(0))
            band = 0;
        for (int k = 1; k < kBands; ++k) {
            const int x = O->m_Move.m_vPos.x;
            const bool reached = m_bSide ? x >= m_iDefenceLineX[k] : x <= m_iDefenceLineX[k];
            if (reached) {
                if (used(k))
                    band = k;
            } else if (used(k)) {
                break;
            }
        }
        // Highest threat first, so within a band the most dangerous attackers choose their markers
        // before the others.
        bands[band].Insert(j, O->m_Move.m_nThreat, true);
    }

    // Mark the banded attackers.
    int ownerBand = -1;
    for (int k = 0; k < kBands; ++k) {
        if (!used(k))
            continue;
        for (int n = 0; n < bands[k].count; ++n) {
            const int j = bands[k].slot[n];
            CPlayer* O = opp->GetPlayer(j);
            O->m_nThreatLine = k;
            // The owner gets no marker here. His band is handed to AssignPress, which decides
            // whether he is pressed or marked; it stays -1 if he was never banded, for instance
            // while he is in the go-for-ball pool.
            if (O == W) {
                ownerBand = k;
                continue;
            }
            auto unmark = [&]() {
                const int marker = M->ChechEnemyInMark(j);
                if (marker != -1)
                    M->Remove(marker);
            };
            // In this team's frame its own goal line is at -135168, so only attackers in the
            // quarter of the pitch nearest that goal are marked; further out, an existing marker
            // is released.
            if (ConvertPos(O->m_Move.m_vPos.x) >= kDeepHalfX) {
                unmark();
                continue;
            }
            const int line = opp->ConvertPos(opp->m_iOffsideLineX);
            // Both values are in the opponent's frame, where he attacks towards +x. With the
            // offside line at 80000 and an attacker at 82000, a ball at 70000 is 10000 behind the
            // line and the man is let go as offside; with the ball at 60000 the gap is 20000 and
            // he stays marked.
            if (opp->ConvertPos(O->m_Move.m_vPos.x) > line && line - opp->ConvertPos(bp.x) <= kOffsideNearBall) {
                unmark();
                continue;
            }
            const int m = M->ChechEnemyInMark(j);
            int c = -1;
            if (m == -1) {
                c = FindBestMarkPlayer(O, k);
                if (c == -1)
                    continue;
            } else {
                CPlayer* Q = &m_Players[m];
                // The marker is too deep for this band and the attacker is outside his area.
                // FindBestMarkPlayer applies the same test, so it cannot hand back the same
                // player, and the mark can be removed before the search.
                if (Q->m_nDefenceLine < k && !Q->bInOwnDefnedArea(O)) {
                    M->Remove(m);
                    c = FindBestMarkPlayer(O, k);
                    if (c == -1)
                        continue;
                } else if (Q->bInOwnDefnedArea() && Q->bInOwnDefnedArea(O)) {
                    continue;
                } else {
                    // The old mark is kept until a different player has been found, so a failed
                    // search does not leave the attacker free. The marker's distance bonus applies
                    // because he is still registered.
                    c = FindBestMarkPlayer(O, k);
                    if (c == -1 || c == m)
                        continue;
                    M->Remove(m);
                }
            }
            // A player who marks the ball owner keeps him.
            const int current = M->GetPlayerMarkID(c);
            if (current != -1 && W && opp->GetPlayer(current) != W)
                M->Remove(c);
            M->Add(c, j);
        }
    }

    // The press timers.
    float* timer = share->m_fAssignTimer;
    if (!W) {
        timer[kPressHoldTimer] = timer[kPressForwardTimer] = timer[kPressTurnTimer] = 0.0f;
    } else {
        // F limits how long the owner may stand still without facing forward, D how long he may
        // face the goal, before a computer team presses regardless of zones. Both depend on the
        // owner's formation line, and F is three times its setting.
        int F = 0, D = 0;
        if (W->m_nFormationLine == kLineMidfielder) {
            F = 3 * getDifficultySetting(kVarMidFirstPosition);
            D = getDifficultySetting(kVarMidPressDelay);
        } else if (W->m_nFormationLine == kLineForward) {
            F = 3 * getDifficultySetting(kVarAttFirstPosition);
            D = getDifficultySetting(kVarAttPressDelay);
        } else {
            F = 3 * getDifficultySetting(kVarDefFirstPosition);
            D = getDifficultySetting(kVarDefPressDelay);
        }
        const int facing = W->m_pTeam ? W->m_pTeam->ConvertDir(W->m_Move.m_nDir & 15) : 0;
        const float inc = getTimeBasedInc();
        if (facing >= 1 && facing <= 7) {
            timer[kPressForwardTimer] += inc;
            timer[kPressHoldTimer] = 0.0f;
            timer[kPressTurnTimer] = 0.0f;
        } else {
            if (W->m_Move.m_nState == PLAYER_STATE_WAIT) {
                timer[kPressHoldTimer] += inc;
                timer[kPressTurnTimer] = 0.0f;
            } else {
                timer[kPressTurnTimer] += inc;
                timer[kPressHoldTimer] = 0.0f;
            }
            // Turning away does not clear the forward timer, it only takes it back below the
            // limit. With D at 60 a timer of 75 drops to 59, so a brief turn buys the owner little
            // time, yet urgency does not last while he faces away.
            if (timer[kPressForwardTimer] >= (float)D)
                timer[kPressForwardTimer] = (float)(D - 1);
        }
        const bool urgent = GetMyTeamInputCount() <= 0 &&
                            (timer[kPressHoldTimer] > (float)F || timer[kPressForwardTimer] >= (float)D);

        // The presser and his assistant.
        if (GetMatchState() == MATCH_STATE_NORMAL && !B->GetCapture() && !B->GetStatus().m_bCaptured)
            AssignPress(W, ownerBand, urgent);
    }

    // Cover for centre backs drawn out of their zones.
    CoverCentreBacks(W);

    ProcessOffsideTrap();
}

// Walks the ranked candidates until someone is pressing or marking the owner. The presser, the
// assistant and the owner's marker are read once at the start, so p, a and w describe the state
// before this call, even after the pools have changed.
void CTeam::AssignPress(CPlayer* W, int ownerBand, bool urgent)
{
    CMarkPool* M = static_cast<CMarkPool*>(GetPool(AI_POOL_MARK));
    CPressPool* P = static_cast<CPressPool*>(GetPool(AI_POOL_PRESS));
    if (!W || !M || !P)
        return;
    // An assistant without a presser leaves; p and a keep the values from
    // before.
    const int p = P->GetPressPlayerID();
    const int a = P->GetAsistPlayerID();
    if (a != -1 && p == -1)
        P->Remove(a);
    // Zero marks the end of the list, because candidates start at slot 1. If FindBestPressPlayer
    // returns early the array stays zero and the loop ends without assigning anybody.
    int32_t L[kListSize] = {};
    FindBestPressPlayer(W, ownerBand, L);
    const int w = M->ChechEnemyInMark(W->m_nSlot);
    int res = -1;
    bool pressed = false;
    const bool human = GetMyTeamInputCount() > 0;
    const CDevice* device = GetDevice();
    const int controlMode = device ? device->GetControlMode() : CONTROL_MODE_SIDE;

    // Clears both sides before adding: the owner's previous marker and the candidate's previous
    // man. This keeps the owner to one marker and the candidate to one man.
    auto markOwner = [&](int c) {
        const int marker = M->ChechEnemyInMark(W->m_nSlot);
        if (marker != -1)
            M->Remove(marker);
        M->Remove(c);
        M->Add(c, W->m_nSlot);
    };
    // Makes c the presser and settles everyone who was on the owner. A marker inside his own area
    // may go on marking, an assistant who was passed or is too deep leaves, and the old presser is
    // taken out before he can be added again as assistant, replacing whoever holds that role.
    auto press = [&](int c) {
        const int marker = M->ChechEnemyInMark(W->m_nSlot);
        if (marker != -1 && !m_Players[marker].bInOwnDefnedArea())
            M->Remove(marker);
        if (a != -1) {
            CPlayer* A = &m_Players[a];
            if (A->bBreakByAttacker(W) || (A->m_nDefenceLine < ownerBand && !A->bInOwnDefnedArea(W)))
                P->Remove(a);
        }
        if (p != -1) {
            P->Remove(p);
            // A displaced presser who has not been passed stays on as the
            // assistant at the top level and for a human team.
            if (!m_Players[p].bBreakByAttacker(W) && (MatchDifficulty(this) == kDifficultyHandsOver || human)) {
                const int current = P->GetAsistPlayerID();
                if (current != -1)
                    P->Remove(current);
                P->Add(p, PRESS_TYPE_ASSIST);
            }
        }
        pressed = true;
        P->Add(c, PRESS_TYPE_PRESSER);
    };

    for (int n = 0; n < kListSize; ++n) {
        const int c = L[n];
        if (c <= 0 || c >= kFieldPlayers)
            break;
        // In side control mode the computer leaves pressing to the user until the owner enters the
        // penalty area. The loop ends before the first candidate is judged, so the pools stay as
        // they are.
        if (human && controlMode == CONTROL_MODE_SIDE && !W->IsInForbiddenZone(0))
            break;
        CPlayer* C = &m_Players[c];
        // A player under a user's control ends the search instead of being skipped, so nobody
        // ranked below him is sent either.
        if (C->m_pInput || pressed)
            break;
        int r = CheckInPressArea(C, W, ownerBand);
        bool actOnResult = false;
        // The current presser is judged again each time. Out of range he is dropped and the search
        // goes on; told to mark, he changes from presser to marker of the owner. Otherwise, or
        // whenever the press is urgent, he carries on and the next pass ends the loop.
        if (p != -1 && c == p) {
            if (!urgent && r == -1) {
                P->Remove(c);
                continue;
            }
            if (!urgent && r == 2) {
                P->Remove(c);
                markOwner(c);
                break;
            }
            pressed = true;
            continue;
        }
        if (w != -1 && c == w) {
            if (!urgent && r == -1) {
                M->Remove(c);
                // Skips the ordinary candidate rules. The result is still -1 at this point, so he
                // is given nothing new and the next candidate is looked at.
                actOnResult = true;
            } else if (urgent && (r == -1 || r == 2)) {
                res = 1;
                M->Remove(c);
                press(c);
                continue;
            } else if (r == 1 || r == 3) {
                res = 1;
                M->Remove(c);
                press(c);
                continue;
            } else if (r == 2) {
                break;  // he goes on marking the owner
            } else {
                actOnResult = true;
            }
        }
        if (!actOnResult) {
            const int x = M->GetPlayerMarkID(c);
            // Urgency overrides a verdict of staying away or marking, so the best-ranked candidate
            // may be sent even from outside the normal press range.
            if (urgent && (r == -1 || r == 2))
                r = 1;
            if (r == 3) {
                res = 1;
                press(c);
                continue;
            }
            if (r == 1 || r == 2) {
                res = r;
                const CPlayer* X = x != -1 && m_pOpponent ? m_pOpponent->GetPlayer(x) : nullptr;
                // A candidate with a man of his own stays with him if that man is the greater
                // threat, say 70 against the owner's 50, unless the owner is in his best shooting
                // area. He also stays if a presser or assistant was there at the start. An offside
                // chance or a user-controlled opponent overrides this.
                const bool ownMan = X && ((X->m_Move.m_nThreat > W->m_Move.m_nThreat && !W->bInBestShootArea()) ||
                                          p != -1 || a != -1);
                const bool theyHuman = m_pOpponent && m_pOpponent->GetMyTeamInputCount() > 0;
                if (ownMan && !C->bMakeOffside(W) && !theyHuman) {
                    res = -1;
                    continue;
                }
            }
        }
        // What the candidate was found to do.
        if (res == 2) {
            markOwner(c);
            break;
        }
        if (res == 1)
            press(c);
    }
}

// Sets m_nCoverSlot on the players who are to fill in for a centre back away from his zone. It
// first checks existing covers and records who needs one, then sorts the places by distance to the
// goal, then searches for covers in that order. It assigns the slot only and moves nobody.
void CTeam::CoverCentreBacks(CPlayer* W)
{
    CFootBall* B = GetBall();
    if (!B)
        return;
    const M3DXVector3 bp = B->GetPosition();
    // The goal line's ends seen from the ball, and where the ball is coming.
    const int gl = ConvertPos(-kGoalLineX);
    const int angA = CVectorHelper::DegreeFromCoordinate(gl - bp.x, -kTouchLineZ - bp.z);
    const int angB = CVectorHelper::DegreeFromCoordinate(gl - bp.x, kTouchLineZ - bp.z);
    M3DXVector3 T = bp;
    // Looks 20 steps ahead: along the owner's velocity if there is an owner, otherwise along the
    // stored trajectory, with the index held to its last entry. A ball at rest without an owner
    // uses its present position.
    if (W) {
        T = bp + W->m_Move.m_vVelocity * kBallSteps;
    } else if (B->IsBallMoving()) {
        int i = (B->m_nCurFrame < 0 ? 0 : B->m_nCurFrame) + kBallSteps;
        if (i > CFootBall::kMaxTrajectory - 1)
            i = CFootBall::kMaxTrajectory - 1;
        T = B->m_Trajectory[i];
    }
    const M3DXVector3 goalPoint(gl, 0, ConvertPos(bp.z / 2));

    struct Record {
        int slot;
        int dist;
        int cover;  // 0 none needed, -1 needs one, > 0 the slot of a kept cover
        int tx, tz;
    };
    Record rec[kFieldPlayers - 1];
    auto freeOfJobs = [](const CPlayer* q) {
        return !InPool(q, AI_POOL_PRESS) && !InPool(q, AI_POOL_GOFORBALL) && !InPool(q, AI_POOL_TACTIC);
    };
    // Each place's distance to the goal; a centre back's place keeps or
    // loses its cover, or needs one.
    for (int j = 1; j < kFieldPlayers; ++j) {
        // Every slot gets a record, because the later search picks covers from the sorted list of
        // all places. Only centre backs who take part and are not pressing, chasing the ball or on
        // a tactical job can ask for cover.
        CPlayer* P = &m_Players[j];
        Record& r = rec[j - 1];
        r.slot = j;
        r.tx = GridToPos(P->m_Move.m_nTargetCol);
        r.tz = GridToPos(P->m_Move.m_nTargetRow);
        r.dist = GroundDistance(M3DXVector3(r.tx, 0, r.tz), goalPoint);
        r.cover = 0;
        if (!Active(P) || P->m_nFormationPost != kPostCentreBack || !freeOfJobs(P))
            continue;
        const M3DXVector3 place(r.tx, 0, r.tz);
        const bool inZone = isPlayerInActiveZone(j);
        int kept = 0;
        if (inZone) {
            for (int s = 1; s < kFieldPlayers; ++s)
                if (m_Players[s].m_nCoverSlot == j)
                    m_Players[s].m_nCoverSlot = -1;
        } else {
            const int own = GroundDistance(P->m_Move.m_vPos, place);
            for (int s = 1; s < kFieldPlayers; ++s) {
                CPlayer* Q = &m_Players[s];
                if (s == j || Q->m_nCoverSlot != j)
                    continue;
                // A cover keeps the job only while he is inside the zone and more than 32768
                // closer to the place than the centre back. If the centre back is 50000 away, a
                // cover at 10000 stays and one at 20000 is released.
                if (IsInActiveZoom(j, Q->m_Move.m_vPos.x, Q->m_Move.m_vPos.z) &&
                    own - GroundDistance(Q->m_Move.m_vPos, place) > kCoverMargin)
                    kept = s;
                else
                    Q->m_nCoverSlot = -1;
            }
            r.cover = kept;
        }
        const bool goalSide = m_bSide ? r.tx < bp.x : r.tx >= bp.x;
        const int toPlace = CVectorHelper::DegreeFromCoordinate(r.tx - bp.x, r.tz - bp.z);
        // An empty zone matters only if the place lies between ball and goal, and either falls in
        // the sector from the ball to the two ends of the goal line or belongs to the zone the
        // ball is expected in.
        const bool needsCover = goalSide && !inZone &&
                                (CVectorHelper::DegreeBetween(toPlace, angA, angB, false) || IsInActiveZoom(j, T.x, T.z));
        if (needsCover && r.cover == 0)
            r.cover = -1;
        if (kept && !needsCover) {
            m_Players[kept].m_nCoverSlot = -1;
            r.cover = 0;
        }
    }
    // Nearest places to the goal first.
    const int n = kFieldPlayers - 1;
    // The order is needed below: a cover may come only from a later entry, a place farther from
    // the goal, so filling one gap does not open another closer to the goal.
    for (int i = 0; i < n; ++i)
        for (int k = i + 1; k < n; ++k)
            if (rec[i].dist > rec[k].dist) {
                const Record tmp = rec[i];
                rec[i] = rec[k];
                rec[k] = tmp;
            }
    // Find covers.
    for (int u = 0; u < n; ++u) {
        if (rec[u].cover == 0)
            continue;
        const int j = rec[u].slot;
        CPlayer* P = &m_Players[j];
        if (rec[u].cover > 0) {
            const int q = rec[u].cover;
            int qIndex = n;
            for (int i = 0; i < n; ++i)
                if (rec[i].slot == q)
                    qIndex = i;
            // Places move, so a cover accepted earlier may now belong to a place nearer the goal
            // than the one he fills. He is then released and the search starts afresh.
            if (qIndex > u)
                continue;  // the kept cover stays
            m_Players[q].m_nCoverSlot = -1;
        }
        const M3DXVector3 place(rec[u].tx, 0, rec[u].tz);
        CPlayer* chosen = nullptr;
        int best = 0;
        for (int i = u + 1; i < n; ++i) {
            CPlayer* Q = &m_Players[rec[i].slot];
            // A cover must come from the same formation line or one with a higher number, must not
            // be under a user's control and must have no other job. Among those not covering
            // someone else the nearest to the place wins; if there is none, the place stays open.
            if (Q == P || !Active(Q) || Q->m_nFormationLine < P->m_nFormationLine || Q->m_pInput || !freeOfJobs(Q))
                continue;
            if (Q->m_nCoverSlot == j) {
                chosen = Q;
                break;
            }
            if (Q->m_nCoverSlot != -1)
                continue;
            const int d = GroundDistance(Q->m_Move.m_vPos, place);
            if (!chosen || d < best) {
                chosen = Q;
                best = d;
            }
        }
        if (chosen)
            chosen->m_nCoverSlot = j;
    }
}

// --- offside trap -----------------------------------------------------------------------

void CTeam::ProcessOffsideTrap()
{
    CTeam* opp = m_pOpponent;
    if (GetTeamTactic(kTacticOffsideTrap) != 0 || !opp || !m_pShareStatus)
        return;
    CPlayer* W = m_pShareStatus->m_pBallOwner;
    if (!W || W->m_pTeam != opp)
        return;
    // The owner faces this team's goal or square to it.
    const int facing = opp->ConvertDir(W->m_Move.m_nDir & 15);
    if (facing < 0 || facing > 8)
        return;
    // Everything below in the opponent's frame: this team's goal at +x.
    const int L = opp->ConvertPos(opp->m_iOffsideLineX);
    const int w = opp->ConvertPos(W->m_Move.m_vPos.x);
    if (L - w <= kTrapOwnerClear)
        return;
    // F becomes the deepest defender not beyond the offside line and Bk the shallowest one beyond
    // it. The starting values are the two goal lines, so if nobody qualifies F stays negative and
    // the F test below ends the trap.
    int F = -kGoalLineX, Bk = kGoalLineX;
    bool beyond = false;
    for (int s = 1; s < kFieldPlayers; ++s) {
        const CPlayer& q = m_Players[s];
        if (!Active(&q))
            continue;
        const int p = opp->ConvertPos(q.m_Move.m_vPos.x);
        if (p <= L && p > F)
            F = p;
        if (p > L) {
            beyond = true;
            if (p < Bk)
                Bk = p;
        }
    }
    if (F <= 0)
        return;
    CAIPool* formation = GetPool(AI_POOL_FORMATION);
    if (L - F <= kTrapStepUp) {
        // Step up: the line moves together to just in front of F.
        const int x = opp->ConvertPos(F - kTrapMargin);
        for (int s = 1; s < kFieldPlayers; ++s) {
            CPlayer& q = m_Players[s];
            if (!Active(&q) || opp->ConvertPos(q.m_Move.m_vPos.x) < F)
                continue;
            // Markers go over to the formation pool so that they step up with the line instead of
            // staying with their man.
            if (InPool(&q, AI_POOL_MARK) && formation)
                formation->Add(s);
            q.m_Move.m_nTargetX = x;
            q.m_Move.m_nTargetZ = q.m_Move.m_vPos.z;
            // The grid target must change together with the position target, since
            // CoverCentreBacks works out each player's place from the column and row.
            q.m_Move.m_nTargetCol = (int8_t)PosToGrid(x);
            q.m_Move.m_nTargetRow = (int8_t)PosToGrid(q.m_Move.m_vPos.z);
        }
    } else if (beyond) {
        // Hold: the deep players stop where they are.
        for (int s = 1; s < kFieldPlayers; ++s) {
            CPlayer& q = m_Players[s];
            // Only formation players heading as deep as the stragglers are stopped. With Bk at
            // 70000 a target of 66000 or more is replaced by the player's present position, while
            // a shallower target is left alone.
            if (!Active(&q) || !InPool(&q, AI_POOL_FORMATION) || opp->ConvertPos(q.m_Move.m_nTargetX) < Bk - kTrapMargin)
                continue;
            q.m_Move.m_nTargetX = q.m_Move.m_vPos.x;
            q.m_Move.m_nTargetZ = q.m_Move.m_vPos.z;
            q.m_Move.m_nTargetCol = (int8_t)PosToGrid(q.m_Move.m_vPos.x);
            q.m_Move.m_nTargetRow = (int8_t)PosToGrid(q.m_Move.m_vPos.z);
        }
    }
}
