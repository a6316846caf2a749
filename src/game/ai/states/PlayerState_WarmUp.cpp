#include "src/game/ai/states/PlayerState_WarmUp.h"

#include "engine/m3d/MathRandom.h"
#include "src/game/ai/Team.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

namespace {

enum {
    kBehWarmUpFirst = 239,   // the six warm-up clips: 239-244
    kWarmUpKinds = 5,        // Math::Random(5): 0-5
    kPairA = 9,              // these two warm up as a pair
    kPairB = 10,
    kPairSum = kPairA + kPairB,
    kMaxDraws = 32,
};

// Frame count of the clip the player shows; at least one.
int CurrentClipFrames(const CPlayer* p)
{
    if (!p->m_pAnimLibrary)
        return 1;
    const _AnimationSetInfo* info = p->m_pAnimLibrary->GetAnimationSetInfo(p->m_Action.m_nAction);
    return (info && info->m_nFrames > 0) ? info->m_nFrames : 1;
}

}  // namespace

// Draws a warm-up behaviour; the pair's players avoid the clip the other one
// shows and, when avoid is a warm-up, that one too.
static int DrawWarmUp(CPlayer* p, int avoid)
{
    int partner = -1;
    if ((p->m_nSlot == kPairA || p->m_nSlot == kPairB) && p->m_pTeam) {
        const CPlayer* other = p->m_pTeam->GetPlayer(kPairSum - p->m_nSlot);
        if (other && other != p)
            partner = other->m_Move.m_nBehavior;
    } else {
        avoid = -1;
    }
    int b = kBehWarmUpFirst + Math::Random(kWarmUpKinds);
    for (int n = 0; n < kMaxDraws && (b == partner || b == avoid); ++n)
        b = kBehWarmUpFirst + Math::Random(kWarmUpKinds);
    // Should the draws keep hitting, take the next free clip in turn.
    for (int n = 0; n <= kWarmUpKinds && (b == partner || b == avoid); ++n)
        b = kBehWarmUpFirst + (b - kBehWarmUpFirst + 1) % (kWarmUpKinds + 1);
    return b;
}

void CPlayerState_WarmUp::Start(void* param)
{
    CPlayerState::Start(param);
    m_pPlayer->SetBehavior(DrawWarmUp(m_pPlayer, -1), 0);
    m_nFrame = 0;
    m_nFrameLimit = (3 * CurrentClipFrames(m_pPlayer) + 15) / 2;
}

void CPlayerState_WarmUp::Update()
{
    ++m_nFrame;
    m_nFrameLimit = (3 * CurrentClipFrames(m_pPlayer) + 15) / 2;
    if (m_nFrame < m_nFrameLimit)
        return;
    m_pPlayer->SetBehavior(DrawWarmUp(m_pPlayer, m_pMotion->m_nBehavior), 0);
    m_nFrame = 0;
    m_nFrameLimit = (3 * CurrentClipFrames(m_pPlayer) + 15) / 2;
}
