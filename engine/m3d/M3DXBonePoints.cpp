/*
 * Answers where a body's bones lie at a clip time without posing the body, by multiplying matrices
 * along one bone's chain. SetClips does the groundwork: it numbers the frames, stores each bone's
 * chain, maps every clip's tracks to frame numbers and snapshots the chain frames that no clip
 * moves. Point then looks in a table slot picked from clip and time and calls Translation only for
 * a bone not yet worked out there. Whenever a precondition fails, Point falls back to Posed, which
 * really sets the clip on the body. SetClips must run again after the body or the binding
 * generation changes.
 */
#include "engine/m3d/M3DXBonePoints.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/m3d/FxMath.h"
#include "engine/m3d/M3DXAnimation.h"

namespace {

// Numbers the frames in the order of the frame update (a frame, its
// children, then its next sibling) and records each one's parent number (-1
// for the frames at the root's level).
bool NumberFrames(M3DXFrame* first, int parent, std::vector<M3DXFrame*>& frames, std::vector<int>& parents,
                  int limit)
{
    for (M3DXFrame* f = first; f; f = f->pFrameSibling) {
        // Frame numbers double as bit positions in 64-bit masks, so a body with more frames than
        // the limit is refused whole instead of being numbered in part.
        if ((int)frames.size() >= limit)
            return false;
        const int me = (int)frames.size();
        frames.push_back(f);
        parents.push_back(parent);
        if (f->pFrameFirstChild && !NumberFrames(f->pFrameFirstChild, me, frames, parents, limit))
            return false;
    }
    return true;
}

// The cast comes before the shift so that bits 32 to 63 work as well; i must lie in 0 to 63.
uint64_t Bit(int i) { return (uint64_t)1 << i; }

}  // namespace

CM3DXBonePoints::CM3DXBonePoints() = default;
CM3DXBonePoints::~CM3DXBonePoints() = default;

void CM3DXBonePoints::Clear()
{
    m_pBody = nullptr;
    m_nGeneration = 0;
    m_bChains = false;
    m_animated = 0;
    for (Chain& c : m_chains)
        c = Chain();
    m_still.clear();
    m_stillMatrices.clear();
    m_clips.clear();
    m_memo.clear();
}

bool CM3DXBonePoints::NeedsClips(const CM3DXSkinMesh* body) const
{
    return body != m_pBody || m_nGeneration != M3DXClipBindingGeneration();
}

void CM3DXBonePoints::ForgetPoints()
{
    for (Memo& m : m_memo)
        m = Memo();
}

void CM3DXBonePoints::SetClips(CM3DXSkinMesh* body, const std::vector<CM3DXAnimationSet*>& clips)
{
    Clear();
    m_pBody = body;
    // Body and generation are recorded before any early return, so a body that cannot be answered
    // from chains is not set up again on every query.
    m_nGeneration = M3DXClipBindingGeneration();
    if (!body || !body->m_pFrameRoot)
        return;

    std::vector<M3DXFrame*> frames;
    std::vector<int> parents;
    if (!NumberFrames(body->m_pFrameRoot, -1, frames, parents, kMaxFrames))
        return;

    // Each bone's chain, root first.
    for (int b = 0; b < BONE_PATCH_COUNT; ++b) {
        const auto at = std::find(frames.begin(), frames.end(), body->m_pPatchFrames[b]);
        if (at == frames.end())
            continue;
        int path[kMaxFrames];
        int n = 0;
        // Climbs from the bone to the root through the parent numbers, so path comes out bone
        // first. A path of 5, 2, 0 is stored below as 0, 2, 5.
        for (int i = (int)(at - frames.begin()); i >= 0 && n < kMaxFrames; i = parents[(size_t)i])
            path[n++] = i;
        // A chain that is too long keeps count 0, which makes Point pose the body for this bone
        // while the other bones still use their chains.
        if (n > kMaxChain)
            continue;
        Chain& c = m_chains[b];
        c.count = n;
        for (int k = 0; k < n; ++k) {
            c.index[k] = path[n - 1 - k];
            c.frames[k] = frames[(size_t)c.index[k]];
        }
    }

    // Which frame each clip's tracks write (a later track of the same frame
    // wins, as in SetTime).
    std::vector<std::pair<const M3DXMatrix*, int>> byMatrix;
    for (size_t i = 0; i < frames.size(); ++i)
        byMatrix.emplace_back(&frames[i]->TransformationMatrix, (int)i);
    std::sort(byMatrix.begin(), byMatrix.end());
    auto frameOf = [&byMatrix](const M3DXMatrix* m) {
        // Frame numbers start at 0, so the pair (m, -1) sorts before any real entry for m and
        // lower_bound lands on that entry if there is one.
        const auto it = std::lower_bound(byMatrix.begin(), byMatrix.end(), std::make_pair(m, -1));
        return (it != byMatrix.end() && it->first == m) ? it->second : -1;
    };
    for (CM3DXAnimationSet* set : clips) {
        if (!set || m_clips.count(set))
            continue;
        ClipTracks t;
        for (CM3DXAnimationSet::Node* p = set->m_pTracks; p; p = p->next) {
            CM3DXKeyFrameInterpolator_Matrix* track = p->track;
            for (M3DXMatrix* target : track->m_pTargets) {
                if (!target)
                    continue;
                const int i = frameOf(target);
                if (i < 0)
                    continue;
                t.bound |= Bit(i);
                if (track->GetKeyCount() > 0) {
                    t.keyed |= Bit(i);
                    t.track[i] = track;
                }
            }
        }
        // Counts bound frames, including those whose track has no keys. Such a clip then has keyed
        // different from m_animated and fails the check below.
        m_animated |= t.bound;
        m_clips.emplace(set, t);
    }

    // Every clip bound to the body must set every animated frame.
    bool same = m_animated != 0;
    // A clip bound to no frame of this body does not spoil the check; Point poses the body for it,
    // since its keyed mask is 0.
    for (const auto& c : m_clips)
        if (c.second.bound != 0 && c.second.keyed != m_animated)
            same = false;
    if (!same)
        return;

    // Chains share their upper frames, so each still frame is looked up first and stored once.
    for (const Chain& c : m_chains)
        for (int k = 0; k < c.count; ++k)
            if (!(m_animated & Bit(c.index[k])) &&
                std::find(m_still.begin(), m_still.end(), c.frames[k]) == m_still.end())
                m_still.push_back(c.frames[k]);
    m_stillMatrices.resize(m_still.size() * 16);
    for (size_t i = 0; i < m_still.size(); ++i)
        std::memcpy(&m_stillMatrices[i * 16], m_still[i]->TransformationMatrix.m, 16 * sizeof(float));
    m_memo.assign(kMemoSize, Memo());
    m_bChains = true;
}

// Compares bytes and refreshes the snapshot as it goes, so one change is reported once and the
// loop must run to its end.
bool CM3DXBonePoints::StillFramesUnchanged()
{
    bool same = true;
    for (size_t i = 0; i < m_still.size(); ++i) {
        float* seen = &m_stillMatrices[i * 16];
        if (std::memcmp(seen, m_still[i]->TransformationMatrix.m, 16 * sizeof(float)) != 0) {
            std::memcpy(seen, m_still[i]->TransformationMatrix.m, 16 * sizeof(float));
            same = false;
        }
    }
    return same;
}

void CM3DXBonePoints::Translation(const ClipTracks& tracks, const Chain& chain, int time, float out[3]) const
{
    // The frame update's products in its order: identity times the root's
    // matrix, then each child's, with the clip's key matrix where the clip
    // sets the frame.
    M3DXMatrix acc;
    acc.LoadIdentity();
    M3DXMatrix key;
    for (int k = 0; k < chain.count; ++k) {
        const M3DXMatrix* local = &chain.frames[k]->TransformationMatrix;
        if (CM3DXKeyFrameInterpolator_Matrix* track = tracks.track[chain.index[k]]) {
            track->GetMatrixKey(&key, time);
            local = &key;
        }
        acc.GetProduct(&acc, local);
    }
    // The translation sits in elements 12 to 14. It is kept without the body's scale, so one memo
    // serves bodies asked about at different scales.
    out[0] = acc.m12;
    out[1] = acc.m13;
    out[2] = acc.m14;
}

M3DXVector3 CM3DXBonePoints::Posed(CM3DXSkinMesh* body, CM3DXAnimationSet* set, int time, BONE_PATCH_FRAME which,
                                   float scale)
{
    // Writes the clip's pose into the body's frames, unlike the chain path, which only reads them.
    set->SetTime(time);
    return body->GetPatchFramePos(which, scale, true);
}

M3DXVector3 CM3DXBonePoints::Point(CM3DXSkinMesh* body, CM3DXAnimationSet* set, int time, BONE_PATCH_FRAME which,
                                   float scale)
{
    if (!body || !set)
        return M3DXVector3();
    // The chain answers for the bone the body names now.
    const Chain* chain = (unsigned)which < (unsigned)BONE_PATCH_COUNT ? &m_chains[which] : nullptr;
    // This test must precede the table look-up: m_memo is empty unless m_bChains is set. Comparing
    // the last chain frame catches a patch bone that was pointed at another frame after SetClips.
    if (!m_bChains || NeedsClips(body) || !chain || chain->count == 0 ||
        chain->frames[chain->count - 1] != body->m_pPatchFrames[which])
        return Posed(body, set, time, which, scale);
    // Stored translations include the still frames' matrices, so one changed matrix makes all of
    // them stale.
    if (!StillFramesUnchanged())
        ForgetPoints();

    // The mask works because kMemoSize is a power of two. Time 1 contributes 433 to the low ten
    // bits and time 2 contributes 866, so neighbouring times land far apart.
    const size_t slot =
        (((uintptr_t)set >> 4) ^ ((uint32_t)time * 2654435761u)) & (size_t)(kMemoSize - 1);
    Memo& memo = m_memo[slot];
    const uint8_t bit = (uint8_t)(1u << which);
    // Each slot holds one clip and time, and a different pair simply overwrites it. The tracks
    // pointer stays valid because m_clips does not change between SetClips calls.
    if (memo.set != set || memo.time != time) {
        const auto it = m_clips.find(set);
        if (it == m_clips.end() || it->second.keyed != m_animated)
            return Posed(body, set, time, which, scale);
        memo = Memo();
        memo.set = set;
        memo.tracks = &it->second;
        memo.time = time;
    }
    // Bones are filled in one at a time, so asking for the head does not pay for the fingers.
    if (!(memo.have & bit)) {
        Translation(*memo.tracks, *chain, time, memo.t[which]);
        memo.have |= bit;
    }
    const float k = scale * 4096.0f;
    const float* t = memo.t[which];
    return M3DXVector3(FxTruncate(t[0] * k), FxTruncate(t[1] * k), FxTruncate(t[2] * k));
}
