// The player clip library: one record per clip (PLAYER_ACTION 0-313) with
// its animation set, period and frame count; the clips of the stoppage
// scenes, celebrations, warm-ups and bench (129-236 except 144) are loaded
// only when first asked for and dropped again when nobody plays them. Also
// the mirror map (the separately stored mirrored clip of a clip) and the
// built-in turn of every clip, used when one clip blends into the next.
//
// Loading goes through a clip source: the real one loads ".anim" files into
// an animation controller and binds them to the registered skeletons; tests
// give a recording one.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXBonePoints.h"

class CM3DXAnimationController;
class CM3DXAnimationSet;
class CM3DXSkinMesh;
struct M3DXFrame;

enum {
    kPlayerActionCount = 314,     // PLAYER_ACTION 0-313
    kUnmirroredActionCount = 237, // clips 0-236 (entries of the mirror map)
    kNoClipAction = 237,          // the one number without a clip
    kOnDemandFirst = 129,         // clips loaded when first played: 129-236
    kOnDemandLast = 236,
    kAskBallAction = 144,         // in that range but loaded at match start
    kAnimSkeletons = 16,          // skeletons every player clip is bound to
    kAnimFrameTime = 1024,        // animation time units per clip frame
    kRefereeActionCount = 36,     // REFEREE_ACTION 0-35
};

// File names of the referee clips, by REFEREE_ACTION ("referee_act\\" + name).
extern const char* const szRefereeActName[kRefereeActionCount];

// Mirror map: entry a (0-236) is the clip played when a is asked mirrored
// (a itself when a has no mirrored file).
extern const int32_t (&g_pActionMirrorMap)[kUnmirroredActionCount];
// Built-in turn of each clip over its length, in degrees (0 for most).
extern const int16_t (&g_iActionRotAngle)[kPlayerActionCount];

// The mirror-map entry of a; a itself outside 0-236.
int GetMirroredAction(int a);
// The built-in turn of clip a in degrees; 0 outside 0-313.
int GetActionRotAngle(int a);
// Frame count of a clip from its period: ((period / 1024) + 2) * 2 / 3.
int GetAnimationFrameCount(int period);

// One clip of the library.
struct _AnimationSetInfo {
    CM3DXAnimationSet* m_pSet = nullptr;  // null while not loaded
    int32_t m_nPeriod = 0;
    int32_t m_nFrames = 0;
};

// Where the clips come from.
class IAnimationClipSource {
public:
    virtual ~IAnimationClipSource() {}
    // Loads the clip file (archive name, e.g. "act\\000_WAIT.anim"); null when
    // it cannot be read.
    virtual CM3DXAnimationSet* LoadClip(const char* name) = 0;
    // Binds a loaded clip to skeleton slot 0-15.
    virtual void MapClip(CM3DXAnimationSet* set, int skeleton) = 0;
    // Frees a clip loaded by LoadClip.
    virtual void DeleteClip(CM3DXAnimationSet* set) = 0;
};

// The real source: an animation controller and the root frames of the
// skeletons registered on it (slots without a skeleton are skipped).
class CControllerClipSource : public IAnimationClipSource {
public:
    explicit CControllerClipSource(CM3DXAnimationController* controller) : m_pController(controller) {}
    void SetSkeleton(int slot, M3DXFrame* root);

    CM3DXAnimationSet* LoadClip(const char* name) override;
    void MapClip(CM3DXAnimationSet* set, int skeleton) override;
    void DeleteClip(CM3DXAnimationSet* set) override;

private:
    CM3DXAnimationController* m_pController;
    M3DXFrame* m_pSkeleton[kAnimSkeletons] = {};
};

class CPlayerAnimationLibrary {
public:
    CPlayerAnimationLibrary() = default;
    ~CPlayerAnimationLibrary();
    CPlayerAnimationLibrary(const CPlayerAnimationLibrary&) = delete;
    CPlayerAnimationLibrary& operator=(const CPlayerAnimationLibrary&) = delete;

    // Loads every clip that a match keeps (0-128, 144, 238-313) from the
    // source, in increasing order; the on-demand records start empty.
    void Initialize(IAnimationClipSource* source);
    // The record of clip a, loading and binding an on-demand clip first.
    // Numbers outside 0-313 give an empty record.
    _AnimationSetInfo* GetAnimationSetInfo(int a);
    // Drops the on-demand clips that are loaded and not in the list of
    // clips being played.
    void UpdateAndClearAnimationSetArray(const int* playing, int count);
    // Loads the referee clips 0-35 from their own source (the referee
    // controller).
    void InitializeReferee(IAnimationClipSource* source);
    // The referee clip record of a; no loading. Numbers outside 0-35 give an
    // empty record.
    _AnimationSetInfo* GetRefereeAnimationSetInfo(int a);
    // Frees every loaded clip (players and referees) and forgets the sources.
    void Release();
    bool IsLoaded(int a) const;
    // The player body whose skeleton the clips are bound to, posed when the
    // match logic asks where a bone of the current clip is (not owned; null
    // for none). A library without a presenter (headless play) names the
    // body it loaded itself; the presenter's players use its first body.
    void SetPoseBody(CM3DXSkinMesh* body) { m_pPoseBody = body; }
    CM3DXSkinMesh* PoseBody() const { return m_pPoseBody; }
    // Where bone `which` of `body` (a body the library's clips are bound to)
    // lies with clip `set` at clip time `time`, for a body of size `scale`:
    // the point that setting the clip's time and asking the body with its
    // frames updated gives, worked out along the bone's chain and kept per
    // clip and time (see CM3DXBonePoints).
    M3DXVector3 PosedBonePoint(CM3DXSkinMesh* body, CM3DXAnimationSet* set, int time, BONE_PATCH_FRAME which,
                               float scale);

private:
    void LoadRecord(int a);
    static void LoadFrom(IAnimationClipSource* source, const char* folder, const char* file, _AnimationSetInfo& r);

    IAnimationClipSource* m_pSource = nullptr;
    IAnimationClipSource* m_pRefereeSource = nullptr;
    _AnimationSetInfo m_Sets[kPlayerActionCount];
    _AnimationSetInfo m_RefereeSets[kRefereeActionCount];
    _AnimationSetInfo m_Empty;
    CM3DXSkinMesh* m_pPoseBody = nullptr;
    CM3DXBonePoints m_BonePoints;
};
