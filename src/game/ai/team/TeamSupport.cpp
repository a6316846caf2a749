// The attacking team's support: each open-play frame the team with the ball
// rebuilds its occupancy grid and chooses who runs to help the ball owner
// (special-area runs for a human owner, up to two seek-space runners and
// one close supporter). The support pool moves the chosen players.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/team/SupportPool.h"
#include "src/game/ai/team/TacticPool.h"
#include "src/game/ai/team/VectorHelper.h"
#include "src/game/scene/KXCamera.h"

namespace {

// Decides which players of one team join its support and tactic pools, and writes the result only
// through those pools and the team's occupancy grid. AssignSupportPlayerEX ranks mates around the
// ball owner, counts runs already under way, then picks runners and a close supporter;
// GetSupporterPriority and SupportCameraPreset supply the ranking. AssignSupportPlayer judges each
// mate separately by angle and distance. AssignTacticPlayer starts one set move at a time and
// holds it until its phase of play ends. Pool membership carries over between calls, so each pass
// reads what earlier ones left behind.
enum {
    kOutfieldFirst = 1,
    kOutfieldEnd = 11,
    kRunnerShortOfOffside = 24575,  // a runner stands at least 24,576 short of the line
    kRunnerMaxBallDist = 86016,
    kOwnerDeepestColumn = -8,
    kAICloseSupportRadius = 172,
    kAISupportLinks = 178,
    kSupportAreas = 9,
    kSupportLinks = 8,
    kBucketSize = 9,
    kCameraPresets = 10,
    // The two priorities add up like flags, giving 0, 2, 4 or 6. A value below kPriorityBehind
    // therefore means level or ahead, and exactly 0 or 4 means inside the rectangle.
    kPriorityBehind = 4,
    kPriorityOutside = 2,
    // Facing modes of the owner.
    kFacingForward = 0,
    kFacingSideways = 1,
    kFacingBack = 2,
    kMaxRunners = 2,
    // The older assignment.
    kWaitAngleNear = 8192,
    kWaitAngleFar = 12288,
    kWaitDistance = 8000,
};

constexpr float kBackFacingLimit = 10.0f;

// Support rectangle by play-camera preset: column min, column max, row min,
// row max of a team-mate's offset from the ball owner (inclusive).
const int SUPPORT_RECT[kCameraPresets][4] = {
    {-4, 3, -5, 3},  {-3, 2, -3, 2},  {-5, 4, -8, 4},  {-3, 2, -10, 3}, {-3, 2, -10, 3},
    {-4, 3, -10, 4}, {-5, 4, -10, 5}, {-3, 5, -2, 2},  {-3, 2, -4, 2},  {-2, 2, -4, 2},
};

bool IsTrainingType(int t) { return t == 5 || t == 7 || t == 8 || t == 9; }

}  // namespace

// The result indexes SUPPORT_RECT directly, so a missing camera or a mode outside the table falls
// back to row 0.
int CTeam::SupportCameraPreset() const
{
    const CKXCamera* camera = m_pShareStatus ? m_pShareStatus->m_pKXCamera : nullptr;
    if (!camera)
        return 0;
    const int preset = camera->m_ePlayMode;
    return (preset >= 0 && preset < kCameraPresets) ? preset : 0;
}

// Lower is better, but a null argument also gives 0, the same as a well-placed mate. Example with
// preset 0 and m_bSide set: a mate two columns behind and two rows above the owner's number gets
// 4; five columns behind also breaks the column minimum of -4 and gives 6.
int CTeam::GetSupporterPriority(CPlayer* p, CPlayer* owner)
{
    if (!owner || !p)
        return 0;
    int priority = p->m_Move.m_nGridCol < owner->m_Move.m_nGridCol ? kPriorityBehind : 0;
    const int dc = p->m_Move.m_nGridCol - owner->m_Move.m_nGridCol;
    // Rows are turned back to world orientation, because the rectangles are not symmetric in their
    // rows and must not flip with the team's side. Columns stay in the team's orientation, so a
    // smaller column is behind for both sides.
    const int rowSign = m_bSide ? 1 : -1;
    const int dr = rowSign * p->m_Move.m_nGridRow - rowSign * owner->m_Move.m_nGridRow;
    const int* r = SUPPORT_RECT[SupportCameraPreset()];
    if (dc < r[0] || dc > r[1] || dr < r[2] || dr > r[3])
        priority += kPriorityOutside;
    return priority;
}

// The order of steps matters. The grid is cleared before the possession test and filled before the
// owner test, so it is empty without possession and complete even when nobody owns the ball.
// Special-area runs are added first so that the last step finds them in the pool and passes over
// those players.
void CTeam::AssignSupportPlayerEX()
{
    CSupportPool* pool = static_cast<CSupportPool*>(GetPool(AI_POOL_SUPPORT));
    if (!pool || !m_pShareStatus)
        return;
    _TeamShareStatus* share = m_pShareStatus;
    // 1. Not in the training modes.
    if (const CDevice* d = GetDevice())
        if (IsTrainingType((int)d->GetAIType()))
            return;
    // 2. Seek runs against a human opponent only with the team's flag.
    const bool mayRun = (!m_pOpponent || m_pOpponent->GetMyTeamInputCount() < 1) ? true : m_bSupportRunsVsHuman != 0;
    // 3.
    std::memset(m_PosGrid, 0, sizeof(m_PosGrid));

    auto isMember = [](const CPlayer* p) {
        return p->m_Move.m_pPool && p->m_Move.m_pPool->GetType() == AI_POOL_SUPPORT;
    };
    // Reads the pool's present state at each call, so it sees additions and removals made earlier
    // in the same pass. Anyone outside the support pool gives -1.
    auto kindOf = [&](const CPlayer* p) {
        return (isMember(p) && p->m_nSlot >= 0 && p->m_nSlot < kFieldPlayers) ? pool->m_Supporter[p->m_nSlot].m_nType
                                                                              : -1;
    };

    // 4. A team without the ball in open play has no supporters.
    if (!(m_sTeamState == 1 && m_sTeamStateEx == 1)) {
        for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s)
            if (isMember(&m_Players[s]))
                pool->Remove(s);
        return;
    }
    CPlayer* W = share->m_pBallOwner;
    if (W && W->m_pTeam != this)
        W = nullptr;

    // 5. Special-area runs around a human owner.
    if (W && W->m_nControl == PLAYER_CONTROL_HUMAN && share->m_eMatchState == MATCH_STATE_NORMAL) {
        // One special-area run still in progress blocks the start of another set.
        bool running = false;
        for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s)
            running = running || kindOf(&m_Players[s]) == SUPPORT_SPECIAL_AREA;
        const int a = running ? -1 : W->InSpecialSupportArea(-1);
        if (a >= 0 && a < kSupportAreas) {
            // One bucket per link; each keeps the player nearest the link's
            // point first (a tie goes behind).
            int bucket[kSupportLinks][kBucketSize];
            int bucketDist[kSupportLinks][kBucketSize];
            int count[kSupportLinks] = {};
            for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s) {
                CPlayer* P = &m_Players[s];
                if (P == W || P->m_nControl == PLAYER_CONTROL_NONE)
                    continue;
                const int j = P->InSpecialSupportArea(a);
                // The count test keeps the insertion inside the bucket. An outfield owner leaves
                // at most nine candidates, but an owner in slot 0 leaves ten.
                if (j < 0 || j >= kSupportLinks || count[j] >= kBucketSize)
                    continue;
                // Each area takes 16 parameter words, two for each of its eight links. Area 2,
                // link 3 reads words 178 + 32 + 6 = 216 for x and 217 for z.
                const int word = kAISupportLinks + 16 * a + 2 * j;
                const int lx = ConvertPos(AIParam(word) * 256), lz = ConvertPos(AIParam(word + 1) * 256);
                const int dist = CVectorHelper::Distance(lx - P->m_Move.m_vPos.x, lz - P->m_Move.m_vPos.z);
                int at = count[j];
                // Insertion sort with a strict comparison: distances 500, 300, 300 end as 300,
                // 300, 500, with the two equal players in slot order.
                while (at > 0 && bucketDist[j][at - 1] > dist) {
                    bucket[j][at] = bucket[j][at - 1];
                    bucketDist[j][at] = bucketDist[j][at - 1];
                    --at;
                }
                bucket[j][at] = s;
                bucketDist[j][at] = dist;
                ++count[j];
            }
            // A player falls into one bucket at most, so no slot is added twice here.
            for (int j = 0; j < kSupportLinks; ++j) {
                if (count[j] == 0)
                    continue;
                pool->Add(bucket[j][0], SUPPORT_SPECIAL_AREA);
                pool->SetSpecialArea(bucket[j][0], a, j);
            }
        }
    }

    // 6. The occupancy grid (world orientation): cells two columns beyond
    // the offside line, then every player's marks.
    const int g = m_bSide ? 1 : -1;
    const int L = g * PosToGrid(m_iOffsideLineX);
    for (int col = 0; col < kGridColumns; ++col) {
        const int c = col - 16;
        // The blocked side follows the attack. With g = 1 and L = 5, columns c from 7 upward gain
        // 3, which is array column 23 onward; with g = -1 and L = -5, c from -7 downward does,
        // array column 9 and below.
        if ((g == 1 && c >= L + 2) || (g == -1 && c <= L - 2))
            for (int row = 0; row < kGridRows; ++row)
                m_PosGrid[row][col] = (int8_t)(m_PosGrid[row][col] + 3);
    }
    for (int s = 0; s < kFieldPlayers; ++s) {
        const CPlayer& own = m_Players[s];
        // Grid positions are held in each team's own orientation, so this team's are multiplied by
        // g and the opponent's by -g; the 16 and 10 shift them to array indices. With g = -1,
        // column 3 and row -2 become 13 and 12 for an own player, but 19 and 8 for an opponent.
        SetMyPosGrid(g * own.m_Move.m_nGridCol + 16, g * own.m_Move.m_nGridRow + 10);
        if (m_pOpponent) {
            const CPlayer* op = m_pOpponent->GetPlayer(s);
            SetOpPosGrid(-g * op->m_Move.m_nGridCol + 16, -g * op->m_Move.m_nGridRow + 10, s == 0 ? 1 : 0);
        }
    }

    // 7.
    const CFootBall* ball = GetBall();
    // Leaving here keeps the current supporters and the back-facing timer as they are.
    if (!W || (ball && ball->GetCapture()))
        return;

    // 8. How the owner faces.
    float& backTimer = share->m_fAssignTimer[kSupportBackFacingTimer];
    const int f = ConvertDir(W->m_Move.m_nDir & 15);
    int mode;
    // Direction 4 points along positive x, the attacked goal in the team's orientation. Modes 2 to
    // 6 thus span two steps of 22.5 degrees to either side, 10 to 14 mirror them, and the rest (0,
    // 1, 7, 8, 9, 15) count as sideways.
    if (f >= 2 && f <= 6) {
        mode = kFacingForward;
        backTimer = 0.0f;
    } else if (f >= 10 && f <= 14) {
        mode = kFacingBack;
        // The time adds up over successive frames, and a single frame of any other facing sets it
        // back to zero.
        backTimer += getTimeBasedInc();
    } else {
        mode = kFacingSideways;
        backTimer = 0.0f;
    }

    // 9. Candidates for a seek-space run.
    CPlayer* receiver = share->m_pPotentialPlayer;
    bool receiverQualified = false;
    // These count runs that already exist: A level with or ahead of the owner, B behind him, R
    // those of either group inside the rectangle. They limit how many new runners are picked
    // below.
    int A = 0, B = 0, R = 0;
    CPlayer* ahead[kFieldPlayers];
    CPlayer* behind[kFieldPlayers];
    int nAhead = 0, nBehind = 0;
    // Keeps a list ordered by row distance from the owner, then by higher threat, so that element
    // 0 is the best choice. Players with (distance, threat) of (2, 5), (1, 0) and (2, 8) end as
    // (1, 0), (2, 8), (2, 5).
    auto insert = [&](CPlayer** list, int& n, CPlayer* P) {
        const int key = std::abs(P->m_Move.m_nGridRow - W->m_Move.m_nGridRow);
        int at = n;
        while (at > 0) {
            const CPlayer* q = list[at - 1];
            const int qk = std::abs(q->m_Move.m_nGridRow - W->m_Move.m_nGridRow);
            if (qk < key || (qk == key && q->m_Move.m_nThreat >= P->m_Move.m_nThreat))
                break;
            list[at] = list[at - 1];
            --at;
        }
        list[at] = P;
        ++n;
    };
    // With the owner deeper than this the lists and counts stay empty, so no runner can be chosen.
    if (W->m_Move.m_nGridCol >= kOwnerDeepestColumn) {
        const int line = ConvertPos(m_iOffsideLineX);
        for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s) {
            CPlayer* P = &m_Players[s];
            if (P == W)
                continue;
            // With the line at 100000, a player at 75424 passes and one at 75425 does not. The
            // test comes before the counting, so a current runner too near the line is left out of
            // A, B and R as well.
            if (!(ConvertPos(P->m_Move.m_vPos.x) + kRunnerShortOfOffside < line))
                continue;
            const int pr = GetSupporterPriority(P, W);
            if (isMember(P) && pool->m_Supporter[s].m_nPrevType == SUPPORT_SEEK_SPACE) {
                if (pr < kPriorityBehind)
                    ++A;
                else
                    ++B;
                if (pr == 0 || pr == kPriorityBehind)
                    ++R;
            }
            int8_t dirs[8] = {};
            if (!pool->GetSeekDir(P, W, dirs))
                continue;
            if (!(pr == 0 || pr == kPriorityBehind) || P->m_Move.m_nBallDist >= kRunnerMaxBallDist)
                continue;
            if (pr == 0)
                insert(ahead, nAhead, P);
            else
                insert(behind, nBehind, P);
            // The likely receiver gets preference later only if he passed every test above, the
            // same as any other candidate.
            if (P == receiver)
                receiverQualified = true;
        }
    }

    // 10. The seek-space runners.
    CPlayer* chosen[kMaxRunners] = {};
    int nChosen = 0;
    auto choose = [&](CPlayer* P) {
        if (nChosen < kMaxRunners)
            chosen[nChosen++] = P;
    };
    // Aims at one runner ahead and one behind. With no runs under way, three candidates ahead and
    // two behind, it picks ahead[0] and behind[0]; with nobody behind, it picks ahead[0] and
    // ahead[1]. A qualified receiver replaces the picks from ahead.
    if (mode == kFacingForward) {
        if (A >= 2 || B >= 2) {
            // Enough runners already.
        } else if (A == 1) {
            if (B != 1 && nBehind > 0)
                choose(behind[0]);
        } else {
            if (receiverQualified) {
                choose(receiver);
            } else {
                const int n = nBehind > 0 ? 1 : 2;
                for (int i = 0; i < nAhead && i < n; ++i)
                    choose(ahead[i]);
            }
            if (B != 1)
                for (int i = 0; i < nBehind && nChosen < kMaxRunners; ++i)
                    choose(behind[i]);
        }
    } else if (mode == kFacingSideways) {
        // A sideways owner gets at most one new runner, and none while a run inside the rectangle
        // exists.
        if (R == 0 && A + B < 2) {
            if (receiverQualified)
                choose(receiver);
            else if (nAhead > 0)
                choose(ahead[0]);
            else if (nBehind > 0)
                choose(behind[0]);
        }
    } else if (backTimer > kBackFacingLimit) {
        // Reached only when facing back. The removed players count as free again in the next step,
        // so one of them may become the close supporter at once.
        for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s)
            if (kindOf(&m_Players[s]) == SUPPORT_SEEK_SPACE)
                pool->Remove(s);
    }

    // 11. Apply: the runners, and the first player within reach as the
    // close supporter.
    const int closeRadius = AIParam(kAICloseSupportRadius) * 256;
    bool closeDone = false;
    for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s) {
        CPlayer* P = &m_Players[s];
        if (P == W || P->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL || P->m_nControl == PLAYER_CONTROL_NONE ||
            kindOf(P) == SUPPORT_SPECIAL_AREA)
            continue;
        bool isRunner = false;
        for (int i = 0; i < nChosen; ++i)
            isRunner = isRunner || chosen[i] == P;
        if (isRunner) {
            // An existing seek run is left alone rather than added again. When runs are not
            // allowed, a chosen player still skips the close-support test below.
            if (kindOf(P) != SUPPORT_SEEK_SPACE && mayRun)
                pool->Add(s, SUPPORT_SEEK_SPACE);
            continue;
        }
        if (closeDone)
            continue;
        const int dist =
            CVectorHelper::Distance(P->m_Move.m_vPos.x - W->m_Move.m_vPos.x, P->m_Move.m_vPos.z - W->m_Move.m_vPos.z);
        if (dist > closeRadius)
            continue;
        // Slot order decides, not distance: if slots 4 and 7 are both in reach, 4 takes the place.
        // It is used up even when he keeps his present scoop or seek-space role, so nobody else is
        // added.
        closeDone = true;
        const int kind = kindOf(P);
        if (kind != SUPPORT_SCOOP && kind != SUPPORT_SEEK_SPACE)
            pool->Add(s, SUPPORT_SCOOP);
    }
}

// Works player by player without the grid or candidate lists: a waiting test first, then whatever
// type the pool proposes.
void CTeam::AssignSupportPlayer()
{
    CSupportPool* pool = static_cast<CSupportPool*>(GetPool(AI_POOL_SUPPORT));
    if (!pool || !m_pShareStatus)
        return;
    const CDevice* d = GetDevice();
    // Without a device the difficulty counts as 0, which ends the call for a team with no human
    // input.
    const int difficulty = d ? d->GetMatchInfo()->m_nDifficulty : 0;
    if (difficulty == 0 && GetMyTeamInputCount() < 1)
        return;
    auto kindOf = [&](const CPlayer* p) {
        const bool member = p->m_Move.m_pPool && p->m_Move.m_pPool->GetType() == AI_POOL_SUPPORT;
        return member ? pool->m_Supporter[p->m_nSlot].m_nType : -1;
    };
    if (m_sTeamState == -1) {
        for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s)
            if (kindOf(&m_Players[s]) >= 0)
                pool->Remove(s);
        return;
    }
    CPlayer* W = m_pShareStatus->m_pBallOwner;
    const CFootBall* ball = GetBall();
    if (!W || (ball && ball->GetCapture()))
        return;
    // Angles run 65,536 to a turn, so adding 32768 turns by half. An angle of 40000 becomes 72768,
    // which the mask wraps to 7232.
    const int reversed = (W->m_Move.m_nAngle + 32768) & 0xFFFF;
    for (int s = kOutfieldFirst; s < kOutfieldEnd; ++s) {
        CPlayer* P = &m_Players[s];
        if (P == W || P->m_Move.m_nCommand == PLAYER_COMMAND_GETBALL || P->m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const int kind = kindOf(P);
        const int diff = std::abs(CVectorHelper::DegreeDiff(reversed, P->m_Move.m_nBallAngle & 0xFFFF));
        // The limits are 45 and 67.5 degrees. A difference of 10000 makes a player wait only from
        // ball distance 8000 upward, while 13000 does so at any distance. The first comparison
        // relies on the order of the support type values.
        if (kind > SUPPORT_FORWARD_RUN && kind != SUPPORT_WAITING && diff > kWaitAngleNear &&
            (diff > kWaitAngleFar || P->m_Move.m_nBallDist >= kWaitDistance)) {
            pool->Add(s, SUPPORT_WAITING);
            continue;
        }
        const int proposed = pool->GetSupportType(s);
        if (proposed != SUPPORT_NONE)
            pool->Add(s, proposed);
    }
}

// ---- set moves ------------------------------------------------------------------------

int CTeam::GetRolePlayer(int role)
{
    // The lowest slot holding the post wins, and -1 means nobody holds it.
    for (int s = 0; s < kFieldPlayers; ++s)
        if (m_Players[s].m_nFormationPost == role)
            return s;
    return -1;
}

namespace {

enum {
    kPostLeftBack = 1,
    kPostRightBack = 3,
    kPostLeftMid = 4,
    kPostRightMid = 7,
    kPostForward = 9,
    kTacticOverlap = 0,      // the wide midfielders cut inside toward the box
    kTacticInBehind = 1,     // the forward runs onto the last defender's shoulder
    kTacticDropShort = 2,    // the forward comes short toward the ball
    kTacticFullBackRun = 3,  // the full back on the ball's side runs up his wing
    kTacticTuckIn = 4,       // defending: the full backs narrow toward the middle
    kTacticDropBack = 5,     // defending: the wide midfielders drop goal-side
    kTacticPointInset = 4096,  // target points stay this far short of the goal line
    kTacticGoalLineX = 0x21000,
    kLastDefenderGap = 4096,   // short of the deepest opponent
    kOnsideGap = 2048,
    kFullBackAhead = 20000,    // how far beyond the ball a full back runs at most
    kDropShortAhead = 8000,
};

}  // namespace

// Starts at most one move per call, and only when none is running. Ending a move also ends the
// call, so a successor is chosen at the next call at the earliest.
void CTeam::AssignTacticPlayer()
{
    CTacticPool* pool = static_cast<CTacticPool*>(GetPool(AI_POOL_TACTIC));
    const CFootBall* ball = GetBall();
    if (!pool || !ball || !m_pShareStatus || !m_pOpponent)
        return;
    const bool openPlay = GetMatchState() == MATCH_STATE_NORMAL;
    // A running move lasts while its phase of play does.
    if (pool->m_iTacticType != CTacticPool::kNoTactic) {
        // Depends on the numbering of the tactics: attacking moves must stay at or below
        // kTacticFullBackRun and defending ones above it.
        const bool attackMove = pool->m_iTacticType <= kTacticFullBackRun;
        if (!openPlay || (attackMove ? m_sTeamState != 1 : m_sTeamState != -1))
            pool->SetTacticPoolType(CTacticPool::kNoTactic);
        return;
    }
    if (!openPlay || (m_sTeamState != 1 && m_sTeamState != -1))
        return;

    // In the team's orientation (x toward the attacked goal): the ball, and the
    // opponents' highest (nearest this team's goal) and deepest (nearest their
    // own goal) outfield players.
    const M3DXVector3 b = ball->GetPosition();
    const int bx = ConvertPos(b.x), bz = ConvertPos(b.z);
    int highest = 0, deepest = 0;
    bool any = false;
    for (int s = 1; s < kFieldPlayers; ++s) {
        const CPlayer& o = m_pOpponent->m_Players[s];
        if (o.m_nControl == PLAYER_CONTROL_NONE)
            continue;
        const int x = ConvertPos(o.m_Move.m_vPos.x);
        // The first player found seeds both extremes, since starting from 0 would be wrong when
        // all stand on one side of halfway. Positions -20000, 5000 and 60000 give highest -20000
        // and deepest 60000.
        highest = any ? std::min(highest, x) : x;
        deepest = any ? std::max(deepest, x) : x;
        any = true;
    }
    if (!any)
        return;

    pool->SetAttackTacticValue(-1);
    const CPlayer* owner = m_pShareStatus->m_pBallOwner;
    // A role's player takes part when he is on the pitch, computer-run, not
    // on the ball and inside his active zone.
    auto eligible = [&](int role) -> int {
        const int s = GetRolePlayer(role);
        // Rejects both a missing role (-1) and slot 0.
        if (s < 1)
            return -1;
        const CPlayer& p = m_Players[s];
        if (p.m_nControl == PLAYER_CONTROL_NONE || p.m_pInput || &p == owner || !isPlayerInActiveZone(s))
            return -1;
        return s;
    };
    auto limitX = [](int x) {
        // The limit is 135168 - 4096 = 131072, applied towards both goals.
        const int lim = kTacticGoalLineX - kTacticPointInset;
        return x > lim ? lim : (x < -lim ? -lim : x);
    };
    struct Runner {
        int slot;
        int x, z;  // team orientation
    };
    // Writes the players and target points of a tactic to out and returns their number; 0 means
    // the tactic cannot be used now. No case adds more than two, which is what the caller's array
    // holds.
    auto runners = [&](int tactic, Runner* out) -> int {
        int n = 0;
        auto add = [&](int role, auto point) {
            const int s = eligible(role);
            if (s < 0)
                return;
            const int pz = ConvertPos(m_Players[s].m_Move.m_vPos.z);
            const int px = ConvertPos(m_Players[s].m_Move.m_vPos.x);
            int x = px, z = pz;
            // The target starts as the player's own position, so a coordinate the callback leaves
            // alone stays where he is now.
            point(px, pz, &x, &z);
            out[n++] = {s, limitX(x), z};
        };
        switch (tactic) {
        case kTacticOverlap:
            if (bx <= 0)
                break;
            for (int role : {kPostLeftMid, kPostRightMid})
                add(role, [&](int, int pz, int* x, int* z) { *x = deepest - kLastDefenderGap; *z = pz / 2; });
            break;
        case kTacticInBehind:
            if (bx <= 0)
                break;
            add(kPostForward, [&](int, int, int* x, int*) { *x = deepest - kOnsideGap; });
            break;
        case kTacticDropShort:
            // The only attacking move without a test on bx, so it is the one that remains while
            // the ball is in the team's own half.
            add(kPostForward, [&](int, int, int* x, int* z) { *x = bx + kDropShortAhead; *z = bz; });
            break;
        case kTacticFullBackRun:
            if (bx <= 0)
                break;
            add(bz < 0 ? kPostLeftBack : kPostRightBack, [&](int, int, int* x, int*) {
                *x = std::min(deepest - kLastDefenderGap, bx + kFullBackAhead);
            });
            break;
        case kTacticTuckIn:
            for (int role : {kPostLeftBack, kPostRightBack})
                add(role, [&](int, int pz, int*, int* z) { *z = pz / 2; });
            break;
        case kTacticDropBack:
            for (int role : {kPostLeftMid, kPostRightMid})
                add(role, [&](int, int, int* x, int*) { *x = highest - kLastDefenderGap; });
            break;
        default:
            break;
        }
        return n;
    };

    // Listed by preference: the first tactic the pool allows and that finds a player is taken.
    static const int kAttackOrder[] = {kTacticFullBackRun, kTacticOverlap, kTacticInBehind, kTacticDropShort};
    static const int kDefenceOrder[] = {kTacticTuckIn, kTacticDropBack};
    const int* order = m_sTeamState == 1 ? kAttackOrder : kDefenceOrder;
    const int count = m_sTeamState == 1 ? 4 : 2;
    for (int i = 0; i < count; ++i) {
        const int tactic = order[i];
        if (!pool->CanActivceTactic(tactic))
            continue;
        Runner list[2];
        const int n = runners(tactic, list);
        // The type is set only once a player is certain. Otherwise an empty move would count as
        // running and block others until the phase changed.
        if (n == 0)
            continue;
        pool->SetTacticPoolType(tactic);
        for (int k = 0; k < n; ++k) {
            _TacticPlayerParam param;
            // Targets were worked out in the team's orientation, so ConvertPos turns them back to
            // pitch coordinates here.
            param.m_vPoint = M3DXVector3(ConvertPos(list[k].x), 0, ConvertPos(list[k].z));
            pool->Add(list[k].slot, &param);
        }
        return;
    }
}
