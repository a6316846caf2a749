// Where a skinned body's patch bones (toes, fingers, head) lie when a clip
// is set to a time, for the match logic's questions about the current pose.
//
// The answer is the one posing the body gives (the clip's SetTime, then
// GetPatchFramePos with the frame update), bit for bit: the same key
// matrices and the same products, but along the asked bone's own chain of
// frames from the root only, and kept per clip and time, so that asking
// again costs a table look-up.
//
// The body's frames are left as they were. That is sound only when whoever
// reads them next poses them first, which holds when every clip that can be
// set on the body animates every frame that any of them animates: each
// SetTime then rewrites the whole animated pose. SetClips checks that over
// the clips its owner names; when one of them leaves a frame out (or the
// body has more frames than the check covers), Point poses the body as
// before. Frames no clip animates (the scene root) are read as they stand
// each time.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/m3d/M3DXSkinMesh.h"
#include "engine/m3d/M3DXVector.h"

class CM3DXAnimationSet;
class CM3DXKeyFrameInterpolator_Matrix;
struct M3DXFrame;

class CM3DXBonePoints {
public:
    CM3DXBonePoints();
    ~CM3DXBonePoints();
    CM3DXBonePoints(const CM3DXBonePoints&) = delete;
    CM3DXBonePoints& operator=(const CM3DXBonePoints&) = delete;

    // Forgets the body and everything worked out for it.
    void Clear();
    // The clips must be named (again) before Point can answer from the
    // chains: another body, or clips or their bindings changed since.
    bool NeedsClips(const CM3DXSkinMesh* body) const;
    // Binds the body with every clip that can be set on it (null entries
    // are skipped) and checks that they animate the same frames.
    void SetClips(CM3DXSkinMesh* body, const std::vector<CM3DXAnimationSet*>& clips);
    // Bone `which` of `body` with `set` at `time`, for a body of size
    // `scale`: what set->SetTime(time) and body->GetPatchFramePos(which,
    // scale, true) give. Poses the body that way when the chains cannot
    // answer.
    M3DXVector3 Point(CM3DXSkinMesh* body, CM3DXAnimationSet* set, int time, BONE_PATCH_FRAME which, float scale);

    // Whether the last SetClips found every clip animating the same frames
    // (the chains answer).
    bool Answers() const { return m_bChains; }

private:
    enum { kMaxFrames = 64, kMaxChain = 16, kMemoSize = 1024 };

    // One bone's chain of frames from the root down to the bone.
    struct Chain {
        int count = 0;
        M3DXFrame* frames[kMaxChain] = {};
        int index[kMaxChain] = {};  // the frames' numbers in the body
    };
    // A clip's track for every frame of the body (null: none that has keys).
    struct ClipTracks {
        uint64_t keyed = 0;  // frames set by one of the clip's tracks with keys
        uint64_t bound = 0;  // frames any of the clip's tracks is bound to
        CM3DXKeyFrameInterpolator_Matrix* track[kMaxFrames] = {};
    };
    // The bones' translations worked out for one clip and time.
    struct Memo {
        const CM3DXAnimationSet* set = nullptr;
        const ClipTracks* tracks = nullptr;  // the clip's entry in m_clips
        int32_t time = 0;
        uint8_t have = 0;  // bit per bone
        float t[BONE_PATCH_COUNT][3] = {};
    };

    static M3DXVector3 Posed(CM3DXSkinMesh* body, CM3DXAnimationSet* set, int time, BONE_PATCH_FRAME which,
                             float scale);
    void ForgetPoints();
    bool StillFramesUnchanged();
    void Translation(const ClipTracks& tracks, const Chain& chain, int time, float out[3]) const;

    CM3DXSkinMesh* m_pBody = nullptr;
    uint32_t m_nGeneration = 0;
    bool m_bChains = false;
    uint64_t m_animated = 0;  // frames some clip animates
    Chain m_chains[BONE_PATCH_COUNT];
    // The chain frames no clip animates, and their matrices when last seen.
    std::vector<M3DXFrame*> m_still;
    std::vector<float> m_stillMatrices;
    std::unordered_map<const CM3DXAnimationSet*, ClipTracks> m_clips;
    std::vector<Memo> m_memo;
};
