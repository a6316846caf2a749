// Slide traces: a sliding tackle leaves a mark on the grass. While a player
// plays one of the two slide-tackle clips a mark is drawn under him; when
// the slide is over the mark stays where it was last seen and fades out.
//
// The presenter records the marks itself from the players' animation state,
// once per drawn frame. Sixteen frame traces and sixteen keepers are fixed
// arrays: a seventeenth sliding player in one frame, or a slide that finds
// no free keeper, leaves no mark (it is counted in m_nSlidesDropped).
#include <cstdint>
#include <cstring>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DDevice2.h"
#include "engine/m3d/M3DGL.h"
#include "engine/m3d/M3DTexture2.h"
#include "engine/m3d/M3DXAnimation.h"
#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXSkinMesh.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/TeamManager.h"
#include "src/game/ai/player/Player.h"
#include "src/game/scene/AnimationManager.h"

namespace {

enum {
    kCameraReplay = 11,
    kTeamIdStep = 65536,
    kAnimFrame = 1024,
    kStepUnits = 512,
};

const float kNearEdgeRight = -0.017578125f;        // clip 87
const float kNearEdgeLeft = -0.00762939453125f;    // clip 88

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool SamePlace(const CAnimationManager::SSlideTrace& a, const CAnimationManager::SSlideTrace& b)
{
    return a.m_vPos.x == b.m_vPos.x && a.m_vPos.y == b.m_vPos.y && a.m_vPos.z == b.m_vPos.z &&
           a.m_nAnimTime == b.m_nAnimTime && a.m_nDirection == b.m_nDirection;
}

}  // namespace

int CAnimationManager::SlideTraceLengthStep(int animTime)
{
    const int s = FloorDiv(animTime, kStepUnits);
    if (s < 4)
        return 0;
    if (s < 15)
        return s - 4;
    return 10;
}

// The frame number of the traces: the match clock in logic frames (one per
// 33 ms of play). A replay takes it back to the moment being shown by the
// cursor's distance from the newest sample.
int CAnimationManager::SlideTraceNow() const
{
    const uint32_t clock = m_pTeamManager ? m_pTeamManager->m_ShareStatus.m_uMatchTime : 0u;
    const int rate = m_pDevice ? m_pDevice->GetClockStep() : 0;
    int now = rate > 0 ? (int)(clock / (uint32_t)rate) : 0;
    if (LightShadowCameraMode() == kCameraReplay) {
        int count = m_nReplayCount;
        if (count < 0)
            count = 0;
        if (count > kReplayFrames)
            count = kReplayFrames;
        const int oldest = (((m_nReplayHead - count) % kReplayFrames) + kReplayFrames) % kReplayFrames;
        const int step = (((m_nReplayCursor - oldest) % kReplayFrames) + kReplayFrames) % kReplayFrames;
        now += step - count;
    }
    return now;
}

void CAnimationManager::ResetSlideTraces()
{
    for (SSlideTrace& t : m_SlideTraces)
        t = SSlideTrace();
    for (SSlideTraceKeeper& k : m_SlideKeepers)
        k = SSlideTraceKeeper();
    m_nSlideTraceCount = 0;
    m_nSlidesDropped = 0;
}

bool CAnimationManager::SaveKeepSlideTraceInfo(int playerId, int now, SSlideTrace& trace)
{
    // The same slide continues in its keeper; a new slide takes the first
    // free one.
    SSlideTraceKeeper* keeper = nullptr;
    for (SSlideTraceKeeper& k : m_SlideKeepers)
        if (k.m_nPlayerId == playerId && FloorDiv(k.m_nAnimTime, kStepUnits) - k.m_nSavedFrame + now <= kSlideKeepWindow) {
            keeper = &k;
            break;
        }
    if (!keeper)
        for (SSlideTraceKeeper& k : m_SlideKeepers)
            if (k.m_nPlayerId == kSlideNoKeeper) {
                keeper = &k;
                break;
            }
    if (!keeper)
        return false;
    keeper->m_nPlayerId = playerId;
    keeper->m_nSavedFrame = now;
    keeper->m_nAge = 0;
    keeper->m_vPos = trace.m_vPos;
    keeper->m_nAnimTime = trace.m_nAnimTime;
    keeper->m_nDirection = trace.m_nDirection;
    keeper->m_nAction = trace.m_nAction;
    return true;
}

void CAnimationManager::UpdateAllSlideTrace()
{
    // 1-2.
    const int now = SlideTraceNow();
    for (SSlideTrace& t : m_SlideTraces) {
        t.m_bShown = 0;
        t.m_nAnimTime = 0;
    }
    m_nSlideTraceCount = 0;

    // 3. This frame's slides, in player-table order.
    for (int i = 0; i < kPlayers; ++i) {
        const CPlayer* p = m_pPlayerTable[i];
        if (!p)
            continue;
        const int action = p->m_Action.m_nAction;
        if (action != kSlideActionRight && action != kSlideActionLeft)
            continue;
        // The clip time in animation units (1,024 a frame).
        const int t = 2 * p->m_Action.m_nActionTime;
        if (t < kSlideTimeMin || t > kSlideTimeMax)
            continue;
        if (m_nSlideTraceCount >= kSlideTraces) {
            ++m_nSlidesDropped;
            continue;
        }
        SSlideTrace& trace = m_SlideTraces[m_nSlideTraceCount++];
        const PersonView& view = m_PlayerView[i];
        trace.m_bShown = view.m_bVisible;
        trace.m_vScreen = view.m_vProjected;
        trace.m_nVisibilityBits = (int32_t)view.m_uVisibilityBits;
        trace.m_vPos = p->m_Action.m_vRenderPos;
        trace.m_vPos.y = kSlideTraceHeight;
        trace.m_nAnimTime = t;
        trace.m_nDirection = p->m_Action.m_nRenderAngle;
        trace.m_nAction = action;
        const int id = (i / CTeam::kFieldPlayers) * kTeamIdStep + i % CTeam::kFieldPlayers;
        if (!SaveKeepSlideTraceInfo(id, now, trace))
            ++m_nSlidesDropped;
    }

    // 4. Age the kept marks.
    for (SSlideTraceKeeper& k : m_SlideKeepers) {
        if (k.m_nPlayerId == kSlideNoKeeper)
            continue;
        if (!k.m_bShown) {
            bool seen = false;
            for (const SSlideTrace& t : m_SlideTraces)
                if (SamePlace(t, k)) {
                    seen = true;
                    break;
                }
            if (!seen) {
                k.m_bShown = 1;
                k.m_nVisibilityBits = 0;
                ++k.m_nAge;
            }
            continue;
        }
        const int t0 = k.m_nSavedFrame;
        if (now > t0 + kSlideFreeFrames) {
            k.m_bShown = 0;
            k.m_nSavedFrame = 0;
            k.m_nPlayerId = kSlideNoKeeper;
            k.m_nAge = 0;
        } else if (now > t0 + kSlideFadeFrames || now < t0) {
            k.m_nAge = kSlideFadeFrames;
        } else {
            k.m_nAge = now - t0;
        }
    }
}

void CAnimationManager::RenderAllSlideTrace()
{
    UpdateAllSlideTrace();
    for (int k = 0; k < kSlideTraces; ++k) {
        if (m_SlideTraces[k].m_bShown)
            RenderOneSlideTrace(m_SlideTraces[k], 0);
        if (m_SlideKeepers[k].m_bShown)
            RenderOneSlideTrace(m_SlideKeepers[k]);
    }
}

void CAnimationManager::RenderOneSlideTrace(SSlideTraceKeeper& keeper) { RenderOneSlideTrace(keeper, keeper.m_nAge); }

void CAnimationManager::RenderOneSlideTrace(SSlideTrace& trace, int age)
{
    if (age >= kSlideFadeFrames || age < 0 || !m_pDevice3D)
        return;
    // 1-3. Opacity and the quad's length.
    const float a = (float)(kSlideFadeFrames - age) / (float)kSlideFadeFrames;
    const int s = SlideTraceLengthStep(trace.m_nAnimTime);
    CM3DXDisplayList* quad = m_pSlideTraceList.get();
    if (quad && quad->m_pVertices && quad->m_nVertexFormat == M3DFVF_XYZT && quad->m_nVertexCount >= 4) {
        const int stride = CM3DDevice2::GetVertexSize(M3DFVF_XYZT);
        const float nearZ = trace.m_nAction == kSlideActionRight ? kNearEdgeRight : kNearEdgeLeft;
        const float farZ = (float)(s * kSlideStepLength) / 65536.0f;
        for (int v = 0; v < 4; ++v)
            std::memcpy(quad->m_pVertices + (size_t)v * stride + 8, v < 2 ? &nearZ : &farZ, sizeof(float));
    }
    // 4. Pose the trace mesh at the mark's time.
    const int t = trace.m_nAnimTime;
    if (m_pTraceSet) {
        int t0 = t - kAnimFrame;
        if (t0 < 0 || t0 >= m_nTracePeriod)
            t0 = 0;
        m_pTraceSet->SetTime(t0);
        const int n = m_pTraceSet->GetNumInterpolators();
        for (int i = 0; i < n; ++i)
            if (CM3DXKeyFrameInterpolator_Matrix* track = m_pTraceSet->GetInterpolatorByIndex(i)) {
                M3DXMatrix key;
                if (track->GetKeyCount() > 0 && track->GetMatrixKey(&key, t) >= 0)
                    track->SetTargetMatrix(&key);
            }
    }
    // 5. Ahead of the player.
    const int dir = trace.m_nDirection & 0xFFFF;
    const int dx = (int)(((int64_t)kSlideAhead * (int16_t)FX_SinIdx(dir)) >> 12);
    const int dz = (int)(((int64_t)-kSlideAhead * (int16_t)FX_CosIdx(dir)) >> 12);
    // 6-8.
    m3dgl::gl().Color4f(1.0f, 1.0f, 1.0f, (float)(int)(a * 65536.0f) / 65536.0f);
    const M3DXVector3f at((float)(trace.m_vPos.x + dx) * kRenderToScene, (float)trace.m_vPos.y * kRenderToScene,
                          (float)(trace.m_vPos.z + dz) * kRenderToScene);
    m_pDevice3D->PushAndTranslate(&at);
    m_pDevice3D->PushAndRotateY(1.0f - (float)dir / 65536.0f);
    if (m_pTraceMesh)
        m_pTraceMesh->DrawSkinOrKeyFrame(m_pTraceTexture.get(), nullptr);
    m_pDevice3D->SetTexture(0, m_pTraceTexture.get());
    m_pDevice3D->DrawDisplayList(quad, 0);
    m_pDevice3D->PopMatrix(2);
    m3dgl::gl().Color4f(1.0f, 1.0f, 1.0f, 1.0f);
}
