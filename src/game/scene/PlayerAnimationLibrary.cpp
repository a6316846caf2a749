/*
 * Turns action numbers into animation clip records and frees the clips again. Two tables built at
 * compile time give the mirrored clip and the body turn of an action. The library loads through a
 * clip source it does not own: Initialize and InitializeReferee fill the fixed records,
 * GetAnimationSetInfo fills the on-demand ones when they are requested, and
 * UpdateAndClearAnimationSetArray empties those again. A set has to be deleted through the source
 * that loaded it, so a source must stay alive until Release or the next initialization has run.
 */
#include "src/game/scene/PlayerAnimationLibrary.h"

#include <cstdio>
#include <vector>

#include "engine/m3d/M3DXAnimation.h"
#include "src/game/scene/ActNames.h"
#include "src/system/AssetReport.h"

namespace {

// Shared by both lists below: value is a clip number in kMirrored and signed degrees in
// kRotations.
struct ActionPair {
    int16_t action;
    int16_t value;
};

// Clips that have a separately stored mirrored file, and that file's number.
constexpr ActionPair kMirrored[] = {
    {5, 238},   {6, 239},   {7, 240},   {13, 309},  {14, 310},  {15, 311},  {16, 312},  {17, 311},  {18, 241},
    {19, 242},  {21, 243},  {25, 244},  {26, 245},  {27, 246},  {28, 247},  {29, 248},  {30, 249},  {31, 250},
    {32, 251},  {33, 252},  {34, 253},  {35, 254},  {36, 255},  {37, 256},  {38, 257},  {39, 258},  {40, 259},
    {41, 260},  {42, 261},  {43, 262},  {48, 263},  {49, 264},  {50, 265},  {51, 266},  {52, 267},  {53, 268},
    {54, 269},  {55, 270},  {57, 271},  {59, 272},  {61, 273},  {62, 274},  {63, 275},  {64, 276},  {65, 277},
    {66, 278},  {67, 279},  {68, 280},  {69, 281},  {70, 282},  {71, 283},  {72, 284},  {73, 285},  {76, 286},
    {83, 287},  {84, 288},  {86, 289},  {88, 290},  {90, 291},  {93, 292},  {94, 293},  {95, 294},  {102, 295},
    {103, 296}, {104, 297}, {111, 298}, {112, 299}, {116, 300}, {119, 301}, {120, 302}, {121, 303}, {122, 304},
    {123, 305}, {126, 306}, {127, 307}, {128, 308},
};

// Clips that turn the body, and the turn in degrees.
constexpr ActionPair kRotations[] = {
    {13, -90},   {14, 90},    {15, -180},  {16, -180},  {17, -180},  {25, -45},   {26, 45},    {27, -45},
    {29, 90},    {31, -90},   {32, 90},    {33, 90},    {34, -90},   {35, -180},  {36, -180},  {37, -180},
    {38, -180},  {39, 90},    {40, 90},    {41, -180},  {42, 90},    {43, -180},  {51, -90},   {52, -180},
    {67, -90},   {68, -180},  {70, -180},  {71, -180},  {76, -180},  {83, -45},   {88, -90},   {93, 90},
    {94, 90},    {95, 90},    {119, 180},  {121, 90},   {122, 90},   {123, 90},   {124, -135}, {125, 135},
    {128, 90},   {244, 45},   {245, -45},  {246, 45},   {248, -90},  {250, 90},   {251, -90},  {252, -90},
    {253, 90},   {254, -180}, {255, 180},  {256, -180}, {257, 180},  {258, -90},  {259, -90},  {260, -180},
    {261, -90},  {262, -180}, {279, 90},   {280, -180}, {281, 90},   {282, -180}, {283, -180}, {286, -180},
    {287, 45},   {292, -90},  {293, -90},  {294, -90},  {301, -180}, {303, -90},  {304, -90},  {305, -90},
    {308, -90},  {309, 90},   {310, -90},  {311, 180},  {312, -180},
};

// A plain array cannot be returned from a function, so the builders below return it wrapped in
// this struct.
template <class T, int N>
struct Table {
    // The zero fill matters: clips not listed in kRotations keep a turn of 0.
    T v[N] = {};
};

// Both builders run during compilation, so a listed action outside the table stops the build
// instead of writing past the array.
constexpr Table<int32_t, kUnmirroredActionCount> MakeMirrorMap()
{
    Table<int32_t, kUnmirroredActionCount> t;
    // Starts as the identity, so an action without a mirrored file maps to itself.
    for (int a = 0; a < kUnmirroredActionCount; ++a)
        t.v[a] = a;
    // Several actions may share one target: 15 and 17 both become 311. The map therefore cannot be
    // inverted.
    for (const ActionPair& p : kMirrored)
        t.v[p.action] = p.value;
    return t;
}

constexpr Table<int16_t, kPlayerActionCount> MakeRotations()
{
    // Sized for clips 0-313, unlike the mirror map, because the mirrored files have turns of their
    // own: 13 turns -90 and its mirror 309 turns 90.
    Table<int16_t, kPlayerActionCount> t;
    for (const ActionPair& p : kRotations)
        t.v[p.action] = p.value;
    return t;
}

constexpr Table<int32_t, kUnmirroredActionCount> kMirrorMap = MakeMirrorMap();
constexpr Table<int16_t, kPlayerActionCount> kRotationTable = MakeRotations();

// 237 lies outside this range, so asking for the number without a clip does not start a load.
bool IsOnDemand(int a) { return a >= kOnDemandFirst && a <= kOnDemandLast && a != kAskBallAction; }

}  // namespace

// References to the constant tables, not copies; they keep the array length in the type.
const int32_t (&g_pActionMirrorMap)[kUnmirroredActionCount] = kMirrorMap.v;
const int16_t (&g_iActionRotAngle)[kPlayerActionCount] = kRotationTable.v;

// The position in the list is the action number, so entries must not be reordered.
// InitializeReferee passes each name to LoadFrom, which puts the folder in front.
const char* const szRefereeActName[kRefereeActionCount] = {
    "stand_re.anim",
    "standtowalk_re.anim",
    "standtorun_re.anim",
    "walk_slow_re.anim",
    "walk_re.anim",
    "walktostand_re.anim",
    "run_re.anim",
    "runback_re.anim",
    "runtostand_re.anim",
    "backrunturn180_right_re.anim",
    "turn90_left_re.anim",
    "turn90_to_run_left_re.anim",
    "turn180_left_re.anim",
    "sidewalk_start_left_as_re.anim",
    "sidewalk_loop_left_as_re.anim",
    "sidewalk_end_left_as_re.anim",
    "Kick_off_re.anim",
    "directional_re.anim",
    "warning_re.anim",
    "showcard_re.anim",
    "pointOut_left_re.anim",
    "pointOut_run_left_re.anim",
    "Direct Free Kick_re.anim",
    "Indirect Free Kick_re.anim",
    "Advantage_re.anim",
    "point_walk.anim",
    "changePlayer_as_re.anim",
    "directional_left_as_re.anim",
    "directional_right_as_re.anim",
    "offside_start_as_re.anim",
    "offside_near_as_re.anim",
    "offside_centre_as_re.anim",
    "offside_far_as_re.anim",
    "Throw In_as_re.anim",
    "Goal Kick_as_re.anim",
    "Corner Kick_as_re.anim",
};

// Mirrored clips are not mapped back: 5 gives 238, but 238 is past the map and gives 238 again.
int GetMirroredAction(int a) { return (a >= 0 && a < kUnmirroredActionCount) ? g_pActionMirrorMap[a] : a; }

int GetActionRotAngle(int a) { return (a >= 0 && a < kPlayerActionCount) ? g_iActionRotAngle[a] : 0; }

// Integer division truncates twice: a period of 30720 is 30 units, and (30 + 2) * 2 / 3 gives 21.
// A period of 0 gives 1, so the count does not drop to zero for an empty clip.
int GetAnimationFrameCount(int period) { return ((period / kAnimFrameTime) + 2) * 2 / 3; }

void CControllerClipSource::SetSkeleton(int slot, M3DXFrame* root)
{
    if (slot >= 0 && slot < kAnimSkeletons)
        m_pSkeleton[slot] = root;
}

CM3DXAnimationSet* CControllerClipSource::LoadClip(const char* name)
{
    return m_pController ? m_pController->Load(name, 1) : nullptr;
}

void CControllerClipSource::MapClip(CM3DXAnimationSet* set, int skeleton)
{
    // A slot whose skeleton was not registered is skipped, which lets GetAnimationSetInfo loop
    // over all 16 slots without knowing which are in use.
    if (m_pController && skeleton >= 0 && skeleton < kAnimSkeletons && m_pSkeleton[skeleton])
        m_pController->MapAnimationSetToFrame(set, m_pSkeleton[skeleton], skeleton);
}

void CControllerClipSource::DeleteClip(CM3DXAnimationSet* set)
{
    if (m_pController)
        m_pController->DeleteAnimSet(set);
}

// Release calls into the sources, so they must outlive the library unless Release was called
// earlier.
CPlayerAnimationLibrary::~CPlayerAnimationLibrary() { Release(); }

// Overwrites r without deleting a set it may hold; callers free the old set first. There are three
// results: an empty record with 0 frames when there is no source or file name, a null set with 1
// frame when loading fails, and a filled record otherwise.
void CPlayerAnimationLibrary::LoadFrom(IAnimationClipSource* source, const char* folder, const char* file,
                                       _AnimationSetInfo& r)
{
    r = _AnimationSetInfo();
    if (!source || !file || !file[0])
        return;
    char name[128];
    // A path longer than 127 characters is cut off, still terminated.
    snprintf(name, sizeof name, "%s\\%s", folder, file);
    r.m_pSet = source->LoadClip(name);
    if (!r.m_pSet) {
        // A clip that cannot be read plays as a one-frame clip.
        ReportAssetProblem("animation", name, "cannot be loaded");
        r.m_nFrames = GetAnimationFrameCount(0);
        return;
    }
    r.m_nPeriod = r.m_pSet->GetPeriod();
    r.m_nFrames = GetAnimationFrameCount(r.m_nPeriod);
}

void CPlayerAnimationLibrary::LoadRecord(int a) { LoadFrom(m_pSource, "act", szActName[a], m_Sets[a]); }

void CPlayerAnimationLibrary::InitializeReferee(IAnimationClipSource* source)
{
    // The old sets go back to the old source, so this loop must run before m_pRefereeSource is
    // replaced.
    for (_AnimationSetInfo& r : m_RefereeSets) {
        if (r.m_pSet && m_pRefereeSource)
            m_pRefereeSource->DeleteClip(r.m_pSet);
        r = _AnimationSetInfo();
    }
    m_pRefereeSource = source;
    for (int a = 0; a < kRefereeActionCount; ++a)
        LoadFrom(source, "referee_act", szRefereeActName[a], m_RefereeSets[a]);
}

_AnimationSetInfo* CPlayerAnimationLibrary::GetRefereeAnimationSetInfo(int a)
{
    if (a < 0 || a >= kRefereeActionCount) {
        // m_Empty is reset on each such request because callers get a writable pointer and may
        // have changed it. Both getters share this one record.
        m_Empty = _AnimationSetInfo();
        return &m_Empty;
    }
    return &m_RefereeSets[a];
}

// May be called again with another source: clips from the previous one are deleted first. A null
// source leaves the records empty.
void CPlayerAnimationLibrary::Initialize(IAnimationClipSource* source)
{
    for (_AnimationSetInfo& r : m_Sets) {
        if (r.m_pSet && m_pSource)
            m_pSource->DeleteClip(r.m_pSet);
        r = _AnimationSetInfo();
    }
    m_pSource = source;
    for (int a = 0; a < kPlayerActionCount; ++a) {
        // Skips 129-237 except 144. The upper bound is kNoClipAction rather than kOnDemandLast, so
        // that 237 is left empty as well.
        if ((a >= kOnDemandFirst && a <= kNoClipAction && a != kAskBallAction))
            m_Sets[a] = _AnimationSetInfo();
        else
            LoadRecord(a);
    }
}

// The returned pointer refers to the library's own record. Its address stays the same, but m_pSet
// becomes null once UpdateAndClearAnimationSetArray drops the clip, so the set should not be kept
// across that call.
_AnimationSetInfo* CPlayerAnimationLibrary::GetAnimationSetInfo(int a)
{
    if (a < 0 || a >= kPlayerActionCount) {
        m_Empty = _AnimationSetInfo();
        return &m_Empty;
    }
    // A failed load leaves m_pSet null, so the next request for the same clip tries again.
    if (IsOnDemand(a) && !m_Sets[a].m_pSet && m_pSource) {
        LoadRecord(a);
        if (m_Sets[a].m_pSet)
            for (int k = 0; k < kAnimSkeletons; ++k)
                m_pSource->MapClip(m_Sets[a].m_pSet, k);
    }
    return &m_Sets[a];
}

// A null playing list marks nothing, so every loaded on-demand clip is dropped. Duplicates and
// numbers outside 129-236 in the list do no harm.
void CPlayerAnimationLibrary::UpdateAndClearAnimationSetArray(const int* playing, int count)
{
    // One flag per number from 129 to 236, 108 in all; clip 200 uses index 71.
    bool marked[kOnDemandLast - kOnDemandFirst + 1] = {};
    for (int i = 0; playing && i < count; ++i) {
        const int a = playing[i];
        if (a >= kOnDemandFirst && a <= kOnDemandLast && m_Sets[a].m_pSet)
            marked[a - kOnDemandFirst] = true;
    }
    for (int a = kOnDemandFirst; a <= kOnDemandLast; ++a) {
        // IsOnDemand keeps 144 loaded even when nobody plays it.
        if (!IsOnDemand(a) || !m_Sets[a].m_pSet || marked[a - kOnDemandFirst])
            continue;
        if (m_pSource)
            m_pSource->DeleteClip(m_Sets[a].m_pSet);
        m_Sets[a] = _AnimationSetInfo();
    }
}

// Can be called repeatedly: after the first call the records are empty and the sources null, so
// nothing is deleted twice.
void CPlayerAnimationLibrary::Release()
{
    // Files shared by several numbers are loaded once per number, so every
    // record owns its own set.
    for (_AnimationSetInfo& r : m_Sets) {
        if (r.m_pSet && m_pSource)
            m_pSource->DeleteClip(r.m_pSet);
        r = _AnimationSetInfo();
    }
    for (_AnimationSetInfo& r : m_RefereeSets) {
        if (r.m_pSet && m_pRefereeSource)
            m_pRefereeSource->DeleteClip(r.m_pSet);
        r = _AnimationSetInfo();
    }
    // Cleared only after both loops, which need the sources to delete their sets. The bone points
    // were given these set pointers and are cleared along with them.
    m_pSource = nullptr;
    m_pRefereeSource = nullptr;
    m_BonePoints.Clear();
}

M3DXVector3 CPlayerAnimationLibrary::PosedBonePoint(CM3DXSkinMesh* body, CM3DXAnimationSet* set, int time,
                                                    BONE_PATCH_FRAME which, float scale)
{
    if (m_BonePoints.NeedsClips(body)) {
        // Every clip of the library can be set on its bodies (the referee
        // clips too, when they share the players' skeletons).
        std::vector<CM3DXAnimationSet*> clips;
        // Room for 314 + 36 = 350 entries. Records that are not loaded add a null entry.
        clips.reserve(kPlayerActionCount + kRefereeActionCount);
        for (const _AnimationSetInfo& r : m_Sets)
            clips.push_back(r.m_pSet);
        for (const _AnimationSetInfo& r : m_RefereeSets)
            clips.push_back(r.m_pSet);
        m_BonePoints.SetClips(body, clips);
    }
    return m_BonePoints.Point(body, set, time, which, scale);
}

// Does not trigger a load, unlike GetAnimationSetInfo. A clip whose file could not be read counts
// as not loaded, although its record has a frame count.
bool CPlayerAnimationLibrary::IsLoaded(int a) const
{
    return a >= 0 && a < kPlayerActionCount && m_Sets[a].m_pSet != nullptr;
}
