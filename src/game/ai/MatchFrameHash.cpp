/*
 * Reduces the match state at a logic frame to a flat block of 32-bit integers and folds its bytes
 * into a running hash, with two debug outputs switched on by environment variables. Take fills the
 * block from the manager's ball, shared status and teams; Add then consumes it, so a caller
 * carries only the hash from frame to frame and must feed frames in order. Trace prints Take's
 * match fields but reads the ball and the fuller player records from the live objects.
 */
#include "src/game/ai/MatchFrameHash.h"

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/ball/FootBall.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/player/Player.h"
#include "src/game/ai/player/PlayerCommand.h"
#include "src/game/ai/states/PlayerState.h"
#include "engine/m3d/MathRandom.h"

#include <cstdio>
#include <cstdlib>

namespace MatchFrameHash {

namespace {

// Turns a player pointer into indices, since addresses can differ between runs and would spoil the
// hash. The fourth player of the second team gives side 1, slot 3; a null pointer or a player on
// neither team leaves both at -1.
void Locate(CTeamManager* tm, const CPlayer* p, int32_t& side, int32_t& slot)
{
    side = slot = -1;
    if (!tm || !p)
        return;
    for (int s = 0; s < kSides; ++s) {
        for (int i = 0; i < kFieldPlayers; ++i) {
            if (tm->GetTeam(s)->GetPlayer(i) == p) {
                side = s;
                slot = i;
                return;
            }
        }
    }
}

}  // namespace

Snapshot Take(const CAIManager* ai)
{
    // The defaults stand for whatever is absent, so every early return still yields a complete
    // snapshot that can be hashed.
    Snapshot s;
    if (!ai)
        return s;
    CTeamManager* tm = ai->GetTeamManager();
    if (CFootBall* ball = ai->GetFootBall()) {
        const M3DXVector3& p = ball->GetPosition();
        s.ballX = p.x;
        s.ballY = p.y;
        s.ballZ = p.z;
        s.ballState = ball->GetBallState();
        // The team manager may still be null here; Locate then reports -1 for both.
        Locate(tm, ball->GetCapture(), s.holderSide, s.holderSlot);
    }
    if (!tm)
        return s;
    const _TeamShareStatus* st = tm->GetShareStatus();
    s.matchState = st->m_eMatchState;
    s.placementState = st->m_ePlacementState;
    s.period = st->m_nPeriod;
    s.clock = (int32_t)st->m_uMatchTime;
    Locate(tm, st->m_pBallOwner, s.ownerSide, s.ownerSlot);
    for (int side = 0; side < kSides; ++side) {
        CTeam* team = tm->GetTeam(side);
        s.score[side] = team->m_iGoals;
        for (int i = 0; i < kFieldPlayers; ++i) {
            CPlayer* p = team->GetPlayer(i);
            Person& out = s.players[side][i];
            // An empty slot keeps its default values and its place in the block, so later players
            // do not shift.
            if (!p)
                continue;
            // The logic position (match units), not the drawn one.
            const M3DXVector3& pos = p->m_Move.m_vPos;
            out.x = pos.x;
            out.y = pos.y;
            out.z = pos.z;
            out.state = p->m_pCurState ? p->m_pCurState->GetState() : -1;
            out.command = p->m_pCurCommand ? p->m_pCurCommand->GetType() : -1;
            // Any non-zero control value becomes 1, so a change from one non-zero value to another
            // does not alter the hash.
            out.available = p->m_nControl != 0;
        }
    }
    return s;
}

// XORs in each byte, then multiplies, wrapping modulo 2^64. The result depends on order, and h
// must hold kStart or the previous frame's result. A snapshot is 56 + 22 * 24 = 584 bytes, taken
// in memory order, so adding or moving a field changes the hashes.
void Add(uint64_t& h, const Snapshot& s)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(&s);
    for (size_t i = 0; i < sizeof s; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

void SaveSetUp(const CAIManager* ai)
{
    const char* path = std::getenv("TOLVANE_MATCH_SETUP_OUT");
    const CDevice* device = ai ? ai->GetDevice() : nullptr;
    if (!path || !*path || !device)
        return;
    // Binary mode keeps the raw record free of newline translation; a reader needs the same
    // _NewMatchInfo layout.
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::fprintf(stderr, "match set-up: cannot write %s\n", path);
        return;
    }
    const bool ok = std::fwrite(device->GetMatchInfo(), sizeof(_NewMatchInfo), 1, f) == 1;
    // Closing comes first in the test so that the file is closed even after a short write.
    // Buffered data may fail only at this point, so both results count.
    if (std::fclose(f) != 0 || !ok)
        std::fprintf(stderr, "match set-up: cannot write %s\n", path);
}

void Trace(int frame, const CAIManager* ai)
{
    // Here -2 means the variable has not been read yet and -1 means tracing is off. It is read on
    // the first call only.
    static int from = -2, to = -1;
    if (from == -2) {
        from = -1;
        if (const char* range = std::getenv("TOLVANE_FRAME_TRACE")) {
            // Both numbers are required: "30-40" traces frames 30 to 40 inclusive, while "30"
            // alone sets from to 30 but matches one field, so from goes back to -1.
            if (std::sscanf(range, "%d-%d", &from, &to) != 2)
                from = -1;
        }
    }
    if (from < 0 || frame < from || frame > to || !ai)
        return;
    const Snapshot snap = Take(ai);
    // The random state is not in the snapshot, so two runs can differ here while their hashes
    // still agree.
    std::fprintf(stderr, "trace %d rnd %016llx match %d placement %d period %d clock %d\n", frame,
                 (unsigned long long)Math::GetRandomState(), snap.matchState, snap.placementState, snap.period,
                 snap.clock);
    if (frame == from) {
        // The match set-up record, once, as bytes.
        if (const CDevice* device = ai->GetDevice()) {
            const unsigned char* b = reinterpret_cast<const unsigned char*>(device->GetMatchInfo());
            for (size_t i = 0; i < sizeof(_NewMatchInfo); ++i)
                std::fprintf(stderr, "trace info %zu %u\n", i, (unsigned)b[i]);
        }
    }
    if (CFootBall* ball = ai->GetFootBall()) {
        const M3DXVector3& p = ball->GetPosition();
        std::fprintf(stderr, "trace %d ball %d %d %d st %d\n", frame, p.x, p.y, p.z, ball->GetBallState());
    }
    CTeamManager* tm = ai->GetTeamManager();
    if (!tm)
        return;
    for (int side = 0; side < kSides; ++side) {
        for (int i = 0; i < kFieldPlayers; ++i) {
            const CPlayer* p = tm->GetTeam(side)->GetPlayer(i);
            if (!p)
                continue;
            const _PlayerMove& m = p->m_Move;
            const _PlayerAction& a = p->m_Action;
            // The label p1.3 uses the same side and slot numbering as Locate. Nine significant
            // digits tell apart any two single-precision speeds, and the input pointer is printed
            // as 1 or 0 because its address could differ between runs.
            std::fprintf(stderr,
                         "trace %d p%d.%d pos %d %d %d prev %d %d %d dest %d %d %d vel %d %d %d spd %d %.9g push %d %d "
                         "dir %u ang %u bdir %u bang %d bdist %d st %d/%d cmd %d/%d beh %d/%d tgt %d %d "
                         "act %d t %d len %d loops %d mir %d blend %d ctl %d pad %d fastdr %d runtype %d accel %d touch %d\n",
                         frame, side, i, m.m_vPos.x, m.m_vPos.y, m.m_vPos.z, m.m_vPrevPos.x, m.m_vPrevPos.y,
                         m.m_vPrevPos.z, m.m_vDest.x, m.m_vDest.y, m.m_vDest.z, m.m_vVelocity.x, m.m_vVelocity.y,
                         m.m_vVelocity.z, m.m_nSpeed, (double)m.m_fSpeed, m.m_nPushSpeed, m.m_nPushMode, m.m_nDir,
                         m.m_nAngle, m.m_nBallDir, m.m_nBallAngle, m.m_nBallDist, m.m_nState, m.m_nPrevState,
                         m.m_nCommand, m.m_nPrevCommand, m.m_nBehavior, m.m_nPrevBehavior, m.m_nTargetX, m.m_nTargetZ,
                         a.m_nAction, a.m_nActionTime, a.m_nActionLength, a.m_nActionLoops, a.m_bActionMirror,
                         a.m_nBlendFrames, p->m_nControl, p->m_pInput ? 1 : 0, p->m_bAfterFastDribbled,
                         (int)p->m_CmdDribble.m_nRunType, p->m_bAccelStarted, p->m_nTouchFrames);
        }
    }
}

}  // namespace MatchFrameHash
