/*
 * Plays one clip, made of per-bone tracks and a table of frame ranges, on skeletons bound to it.
 * The controller loads a clip and binds its tracks to frames by name; the clip then turns a range
 * number and a local time into one time on the whole clip's axis and hands it to its tracks.
 * Matrix and rotation tracks work out a matrix for that time and copy it into the bound frames,
 * while a position track writes to a single output vector. Load must come before mapping, and
 * mapping before SetTime shows on a skeleton. Skeletons bound to the same clip share its time.
 */
#include "engine/m3d/M3DXAnimation2.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXSkinMesh.h"

namespace {
// Key spacing the rotation track divides by when it looks up keys, instead of the m_nStep taken
// from the keys themselves. Key index and time agree only if rotation keys lie this far apart.
const int kQuatStep = 3072;
// Capacities and counts are stored as int16_t, so a count is limited before the cast: 40000
// becomes 32767 and -5 becomes 0.
int Clamp16(int n) { return n < 0 ? 0 : (n > 32767 ? 32767 : n); }

// Keys are evenly spaced: the second key's time is the step, the last key's
// time the period. index is the number of keys stored before this one.
void NoteKeyTime(int index, int32_t time, int32_t& step, int32_t& halfStep, int32_t& period) {
    // The time of key 0 is not used, so a track with a single key keeps step and period 0. Keys at
    // 0, 1024 and 2048 give step 1024, half step 512 and period 2048.
    if (index == 1) {
        step = period = time;
        halfStep = time / 2;
    } else if (index > 1) {
        period = time;
    }
}

// The two keys around time t for n keys step apart: *c the key at or before
// t, *d the next one (both clamped to the last key; before the start, keys
// 0 and 1).
void KeyPair(int t, int step, int n, int* c, int* d) {
    *c = t / step;
    // Division truncates toward zero, so this is reached only from a whole step before the start:
    // with step 100, t -50 gives index 0 but t -150 gives -1.
    if (*c < 0) {
        *c = 0;
        *d = n - 1 < 1 ? n - 1 : 1;
    } else {
        // Past the end both indices settle on the last key, which callers see as c == d and hold
        // that key. With step 100, 4 keys and t 950, index 9 becomes 3 and the next index 4
        // becomes 3 too.
        if (*c > n - 1) *c = n - 1;
        *d = *c + 1;
        if (*d > n - 1) *d = n - 1;
    }
}
}  // namespace

// ---------------------------------------------------------------- base track

CM3DXKeyFrameInterpolatorSet::CM3DXKeyFrameInterpolatorSet(const char* name, int kind)
    : m_nTranslateMask(7), m_nApplyBase(1), m_nKind(kind) {
    // Broadcast writes through each slot that is not null, so unbound slots have to start as null.
    for (M3DXMatrix*& t : m_pTargets) t = nullptr;
    // The name is cut to 21 characters plus the terminator. Mapping searches the skeleton for this
    // stored name, so a longer bone name would be searched for in its cut form.
    std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : "");
    // Nothing assigns the base matrix; the identity leaves results unchanged.
    m_mBase.LoadIdentity();
}

// Keeps a pointer to the frame's own matrix and does not own it, so the frame has to outlive the
// binding or ResetTargetFrame must run first. Binding the same instance again replaces its slot; a
// null frame or an instance outside 0 to 15 changes nothing.
void CM3DXKeyFrameInterpolatorSet::SetupFrame(M3DXFrame* frame, int instance) {
    if (!frame || instance < 0 || instance >= kM3DXMaxInstances) return;
    m_pTargets[instance] = &frame->TransformationMatrix;
}

void CM3DXKeyFrameInterpolatorSet::ResetTargetFrame() {
    for (M3DXMatrix*& t : m_pTargets) t = nullptr;
}

// Copies one pose into each bound skeleton, overwriting the whole local matrix of the frame, so
// anything else written there is lost at the next SetTime.
void CM3DXKeyFrameInterpolatorSet::Broadcast(const M3DXMatrix& m) {
    for (M3DXMatrix* t : m_pTargets)
        if (t) std::memcpy(t->m, m.m, sizeof m.m);
}

// ---------------------------------------------------------------- matrix track

CM3DXKeyFrameInterpolatorSet_Matrix::CM3DXKeyFrameInterpolatorSet_Matrix(const char* name, int count)
    : CM3DXKeyFrameInterpolatorSet(name, 0), m_pKeys(nullptr), m_nCapacity(0), m_nCount(0), m_nHalfStep(0),
      m_nStep(0), m_nPeriod(0) {
    // SetKeyCount frees m_pKeys first, so the initializer list has to have set it to null. Called
    // from a constructor, the virtual call runs this class's version.
    SetKeyCount(count);
}

CM3DXKeyFrameInterpolatorSet_Matrix::~CM3DXKeyFrameInterpolatorSet_Matrix() { delete[] m_pKeys; }

// Drops the keys stored so far and makes room for n new ones; it does not resize in place. The
// count returns to 0, so that AddMatrixKey fills from the start.
void CM3DXKeyFrameInterpolatorSet_Matrix::SetKeyCount(int n) {
    n = Clamp16(n);
    delete[] m_pKeys;
    m_pKeys = n > 0 ? new float[n][16] : nullptr;
    m_nCapacity = (int16_t)n;
    m_nCount = 0;
}

void CM3DXKeyFrameInterpolatorSet_Matrix::AddMatrixKey(M3DXMatrix m, int time) {
    // Keys beyond the capacity are dropped without notice, so SetKeyCount has to reserve enough
    // room beforehand.
    if (m_nCount >= m_nCapacity) return;
    std::memcpy(m_pKeys[m_nCount], m.m, sizeof(float) * 16);
    NoteKeyTime(m_nCount, time, m_nStep, m_nHalfStep, m_nPeriod);
    ++m_nCount;
}

// Picks the nearest key and does not blend. The return value is 0 in each case, so it does not
// tell whether out was written.
int CM3DXKeyFrameInterpolatorSet_Matrix::GetMatrixKey(M3DXMatrix* out, int t) {
    if (m_nCount <= 0 || !out) return 0;
    // Adding the half step before the shift rounds to the nearest key rather than down. The shift
    // counts in units of 1024: with half step 512, t 1500 gives 2012 >> 10 = 1, and t 1540 gives
    // 2052 >> 10 = 2. The sum is 64-bit so that a large t cannot overflow.
    int k = (int)(((long long)t + m_nHalfStep) >> 10);
    if (k < 0) k = 0;
    if (k > m_nCount - 1) k = m_nCount - 1;
    std::memcpy(out->m, m_pKeys[k], sizeof(float) * 16);
    return 0;
}

void CM3DXKeyFrameInterpolatorSet_Matrix::SetTime(int time) {
    // With no keys GetMatrixKey leaves its output alone, so without this return an unfilled matrix
    // would reach the skeletons.
    if (m_nCount <= 0) return;
    M3DXMatrix m;
    GetMatrixKey(&m, time);
    Broadcast(m);
}

// ---------------------------------------------------------------- rotation + position track

CM3DXKeyFrameInterpolatorSet_QuatAndPos::CM3DXKeyFrameInterpolatorSet_QuatAndPos(const char* name, int quatCount,
                                                                                 int posCount)
    : CM3DXKeyFrameInterpolatorSet(name, 1), m_pQuatKeys(nullptr), m_pPosKeys(nullptr), m_nQuatCapacity(0),
      m_nPosCapacity(0), m_nPosCount(0), m_nQuatCount(0), m_nHalfStep(0), m_nStep(0), m_nPeriod(0) {
    quatCount = Clamp16(quatCount);
    posCount = Clamp16(posCount);
    if (quatCount > 0) m_pQuatKeys = new float[quatCount][4];
    if (posCount >= 1) m_pPosKeys = new float[posCount][3];
    m_nQuatCapacity = (int16_t)quatCount;
    m_nPosCapacity = (int16_t)posCount;
}

CM3DXKeyFrameInterpolatorSet_QuatAndPos::~CM3DXKeyFrameInterpolatorSet_QuatAndPos() {
    delete[] m_pQuatKeys;
    delete[] m_pPosKeys;
}

void CM3DXKeyFrameInterpolatorSet_QuatAndPos::AddQuatKey(M3DXVector4f q, int time) {
    if (m_nQuatCount >= m_nQuatCapacity) return;
    float* k = m_pQuatKeys[m_nQuatCount];
    k[0] = q.x;
    k[1] = q.y;
    k[2] = q.z;
    k[3] = q.w;
    NoteKeyTime(m_nQuatCount, time, m_nStep, m_nHalfStep, m_nPeriod);
    ++m_nQuatCount;
}

// A position key carries no time of its own: the position at index i belongs to the rotation key
// at index i, so both kinds must be added in the same order.
void CM3DXKeyFrameInterpolatorSet_QuatAndPos::AddPosKey(M3DXVector3f p) {
    if (m_nPosCount >= m_nPosCapacity) return;
    float* k = m_pPosKeys[m_nPosCount];
    k[0] = p.x;
    k[1] = p.y;
    k[2] = p.z;
    ++m_nPosCount;
}

// Builds the local matrix in order: rotation from the two keys around t, then translation on the
// same indices, then the base matrix.
int CM3DXKeyFrameInterpolatorSet_QuatAndPos::GetMatrixKey(M3DXMatrix* out, int t) {
    const int n = m_nQuatCount;
    if (n <= 0 || !out) return 0;
    int c, d;
    KeyPair(t, kQuatStep, n, &c, &d);
    // Offset of t within its step, the weight of the later key. For t 4608 the keys are 1 and 2
    // and r is 1536, halfway between them.
    const int r = t - kQuatStep * (t / kQuatStep);
    const bool blend = r != 0 && c != d;
    M3DXVector4f qc(m_pQuatKeys[c][0], m_pQuatKeys[c][1], m_pQuatKeys[c][2], m_pQuatKeys[c][3]);
    M3DXVector4f q = qc;
    if (blend) {
        M3DXVector4f qd(m_pQuatKeys[d][0], m_pQuatKeys[d][1], m_pQuatKeys[d][2], m_pQuatKeys[d][3]);
        // Brings the offset from 0..3071 down to 0..1023 for the slerp; the halfway offset 1536
        // becomes 512.
        q.SlerpFast(qc, qd, r / 3);
    }
    out->MatrixFromQuaternion(q.x, q.y, q.z, q.w);
    float tr[3] = {0.0f, 0.0f, 0.0f};
    const int pn = m_nPosCount;
    if (pn >= 1) {
        // Position keys share the rotation keys' indices.
        int pc = c < pn ? c : pn - 1;
        // A track may hold fewer positions than rotations; the last position then serves for the
        // remaining rotation keys.
        int pd = d < pn ? d : pn - 1;
        if (pn == 1) {
            for (int i = 0; i < 3; ++i) tr[i] = m_pPosKeys[0][i];
        } else if (blend) {
            for (int i = 0; i < 3; ++i) {
                float a = m_pPosKeys[pc][i], b = m_pPosKeys[pd][i];
                // Equal ends return the value itself, so a bone that stands still gets no rounding
                // error from the weighted mean. Otherwise r 1536 weighs both keys by 1536 / 3072,
                // which is their midpoint.
                tr[i] = a == b ? a : ((float)r * b + (float)(kQuatStep - r) * a) / (float)kQuatStep;
            }
        } else {
            for (int i = 0; i < 3; ++i) tr[i] = m_pPosKeys[pc][i];
        }
    }
    if (m_nTranslateMask == 7) {
        out->m12 = tr[0];
        out->m13 = tr[1];
        out->m14 = tr[2];
    } else {
        // With a partial mask the full translation is kept here for GetCurrentTranslate, while the
        // matrix receives only the chosen axes. A mask of 3 writes m12 and m13 and leaves m14 as
        // the rotation set it.
        m_vCurrentTranslate = M3DXVector3f(tr[0], tr[1], tr[2]);
        if (m_nTranslateMask & 1) out->m12 = tr[0];
        if (m_nTranslateMask & 2) out->m13 = tr[1];
        if (m_nTranslateMask & 4) out->m14 = tr[2];
    }
    if (m_nApplyBase == 1) out->Mult(&m_mBase);
    return 0;
}

void CM3DXKeyFrameInterpolatorSet_QuatAndPos::SetTime(int time) {
    if (m_nQuatCount <= 0) return;
    M3DXMatrix m;
    GetMatrixKey(&m, time);
    Broadcast(m);
}

// ---------------------------------------------------------------- position track

CM3DXKeyFrameInterpolatorSet_Pos::CM3DXKeyFrameInterpolatorSet_Pos(const char* name, int count)
    : CM3DXKeyFrameInterpolatorSet(name, 2), m_pKeys(nullptr), m_nCapacity(0), m_nCount(0), m_nHalfStep(0),
      m_nStep(0), m_nPeriod(0), m_pOutput(nullptr) {
    SetKeyCount(count);
}

CM3DXKeyFrameInterpolatorSet_Pos::~CM3DXKeyFrameInterpolatorSet_Pos() { delete[] m_pKeys; }

void CM3DXKeyFrameInterpolatorSet_Pos::SetKeyCount(int n) {
    n = Clamp16(n);
    delete[] m_pKeys;
    m_pKeys = n > 0 ? new float[n][3] : nullptr;
    m_nCapacity = (int16_t)n;
    m_nCount = 0;
}

void CM3DXKeyFrameInterpolatorSet_Pos::AddPosKey(M3DXVector3f p, int time) {
    if (m_nCount >= m_nCapacity) return;
    float* k = m_pKeys[m_nCount];
    k[0] = p.x;
    k[1] = p.y;
    k[2] = p.z;
    NoteKeyTime(m_nCount, time, m_nStep, m_nHalfStep, m_nPeriod);
    ++m_nCount;
}

int CM3DXKeyFrameInterpolatorSet_Pos::GetPositionKey(M3DXVector3f* out, int t) {
    const int n = m_nCount;
    if (n <= 0 || !out) return 0;
    // A step of 0 or less would break the divisions below, so such a track answers with its first
    // key.
    if (n == 1 || m_nStep <= 0) {
        *out = M3DXVector3f(m_pKeys[0][0], m_pKeys[0][1], m_pKeys[0][2]);
        return 0;
    }
    int c, d;
    KeyPair(t, m_nStep, n, &c, &d);
    // With step 100 and at least four keys, t 250 takes keys 2 and 3 with r 50, giving each half
    // the weight.
    const int r = t - m_nStep * (t / m_nStep);
    if (c == d || r == 0) {
        *out = M3DXVector3f(m_pKeys[c][0], m_pKeys[c][1], m_pKeys[c][2]);
        return 0;
    }
    float v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = ((float)r * m_pKeys[d][i] + (float)(m_nStep - r) * m_pKeys[c][i]) / (float)m_nStep;
    *out = M3DXVector3f(v[0], v[1], v[2]);
    return 0;
}

// Frames bound through SetupFrame are not touched by this kind of track; without an output vector
// the call has no effect.
void CM3DXKeyFrameInterpolatorSet_Pos::SetTime(int time) {
    if (m_pOutput && m_nCount > 0) GetPositionKey(m_pOutput, time);
}

// ---------------------------------------------------------------- clip

CM3DXAnimationSet2::CM3DXAnimationSet2(const char*, int capacity)
    : m_nPeriod(0), m_pSubAnims(nullptr), m_nCapacity(0), m_nCount(0), m_pTracks(nullptr) {
    // The capacity has to fit the uint16_t field. The table never grows afterwards, and
    // AddSubAnimDesc ignores entries beyond it.
    if (capacity < 0) capacity = 0;
    if (capacity > 65535) capacity = 65535;
    if (capacity > 0) m_pSubAnims = new _M3DXAnimation_SubAnimDesc_List[capacity];
    m_nCapacity = (uint16_t)capacity;
}

// The clip owns its tracks as well as the list nodes, so a track pointer taken from it is invalid
// from here on.
CM3DXAnimationSet2::~CM3DXAnimationSet2() {
    delete[] m_pSubAnims;
    Node* n = m_pTracks;
    while (n) {
        Node* next = n->next;
        delete n->track;
        delete n;
        n = next;
    }
}

void CM3DXAnimationSet2::AddSubAnimDesc(_M3DXAnimation_SubAnimDesc_List d) {
    if (m_nCount >= m_nCapacity) return;
    m_pSubAnims[m_nCount++] = d;
}

// An index out of range leaves out unchanged, so the caller should give it a value first.
void CM3DXAnimationSet2::GetSubAnimDesc(int i, _M3DXAnimation_SubAnimDesc_List* out) {
    if (out && i >= 0 && i < m_nCount) *out = m_pSubAnims[i];
}

// Takes ownership of the track, which must not be null because the other methods use it unchecked.
// Appending at the tail keeps the order of adding, and that order matters: the first track
// supplies the step for the whole clip's timing.
void CM3DXAnimationSet2::AddInterpolator(CM3DXKeyFrameInterpolatorSet* track) {
    Node* node = new Node{track, nullptr};
    Node** tail = &m_pTracks;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
}

int CM3DXAnimationSet2::GetNumInterpolators() {
    int n = 0;
    for (Node* p = m_pTracks; p; p = p->next) ++n;
    return n;
}

CM3DXKeyFrameInterpolatorSet* CM3DXAnimationSet2::GetInterpolatorByIndex(int i) {
    if (i < 0) return nullptr;
    for (Node* p = m_pTracks; p; p = p->next, --i)
        if (i == 0) return p->track;
    return nullptr;
}

// Ignores case and returns the first match in list order. An empty name finds nothing, so unnamed
// tracks can be reached only by index.
CM3DXKeyFrameInterpolatorSet* CM3DXAnimationSet2::GetInterpolatorByName(const char* name) {
    if (!name || !*name) return nullptr;
    for (Node* p = m_pTracks; p; p = p->next)
        if (strcasecmp(p->track->GetName(), name) == 0) return p->track;
    return nullptr;
}

int CM3DXAnimationSet2::GetPeriod() {
    int best = 0;
    for (Node* p = m_pTracks; p; p = p->next)
        if (p->track->GetPeriod() > best) best = p->track->GetPeriod();
    return best;
}

// Stores the longest track period in m_nPeriod. AddInterpolator does not refresh it, so call this
// once the tracks and their keys are in place.
void CM3DXAnimationSet2::UpdateAnimationState() { m_nPeriod = GetPeriod(); }

// Turns a time local to one range into a time on the clip's axis. With step 1024, first frame 10
// and 5 frames, L is 4096: t 5000 is cut to 4095 and gives 10240 + 4095 = 14335.
int CM3DXAnimationSet2::GetAccumulativeTime(int sub, int t) {
    if (m_nCount == 0) return t < 0 ? 0 : t;
    // An unknown range falls back to the first one here, whereas SetTime refuses it.
    if (sub < 0 || sub >= m_nCount) sub = 0;
    const long long s = m_pTracks ? m_pTracks->track->GetStep() : 0;
    const _M3DXAnimation_SubAnimDesc_List& d = m_pSubAnims[sub];
    const long long L = s * ((long long)d.nFrameCount - 1);
    long long tt = t;
    // Time stops one unit short of the last frame instead of looping; a caller that wants a loop
    // has to wrap t itself.
    if (tt >= L) tt = L - 1;
    long long result = (long long)d.nFirstFrame * s;
    // A negative tt adds nothing and so holds the first frame. That covers a negative t and also a
    // range of one frame, where L is 0 and t 0 becomes -1.
    if (tt >= 0) result += tt;
    // Results outside the 32-bit time range wrap as the game's ints would.
    return (int)(int32_t)(uint32_t)(unsigned long long)result;
}

void CM3DXAnimationSet2::SetTime(int sub, int t) {
    if (sub < 0 || sub >= m_nCount) return;
    const int T = GetAccumulativeTime(sub, t);
    for (Node* p = m_pTracks; p; p = p->next) p->track->SetTime(T);
}

// Length from the first to the last frame, on the first track's step: 5 frames at step 1024 give 4
// * 1024 = 4096. A bad range or a clip without tracks gives 0.
int CM3DXAnimationSet2::GetSubAnimationPeriod(int sub) {
    if (sub < 0 || sub >= m_nCount || !m_pTracks) return 0;
    return (int)(int32_t)(uint32_t)(unsigned long long)((long long)m_pTracks->track->GetStep() *
                                                         ((long long)m_pSubAnims[sub].nFrameCount - 1));
}

// Computes a frame's matrix relative to the top of its hierarchy by posing it and its ancestors.
// This has a side effect: each track's SetTime also writes to the other skeletons bound to it.
int CM3DXAnimationSet2::GetFrameMatrix(int sub, int t, M3DXFrame* frame, M3DXMatrix* out) {
    if (!frame || !out) return 0;
    const int T = GetAccumulativeTime(sub, t);
    // Has to run before the matrix is read below, because SetTime is what refreshes
    // TransformationMatrix. A frame without a track contributes the matrix it already has.
    if (frame->pAnimTrack2) frame->pAnimTrack2->SetTime(T);
    M3DXMatrix M = frame->TransformationMatrix;
    for (M3DXFrame* p = frame->pParent; p; p = p->pParent) {
        if (p->pAnimTrack2) p->pAnimTrack2->SetTime(T);
        M3DXMatrix prod;
        // The parent is the first operand, and the product goes into a separate matrix so that M
        // is not overwritten while it is being read.
        prod.GetProduct(&p->TransformationMatrix, &M);
        M = prod;
    }
    *out = M;
    return 0;
}

int CM3DXAnimationSet2::GetSubAnimStartEndTranslateVector(int sub, M3DXVector3* start, M3DXVector3* end) {
    // An index out of range has no descriptor: refused.
    if (sub < 0 || sub >= m_nCount) return (int)0x80004005;
    CM3DXKeyFrameInterpolatorSet* t = GetInterpolatorByName("Bip01");
    if (!t) return (int)0x80004005;
    const _M3DXAnimation_SubAnimDesc_List& d = m_pSubAnims[sub];
    // Only kind 1 has position keys and makes the cast valid; another kind of track reports zero
    // vectors.
    auto* qp = t->GetKind() == 1 ? static_cast<CM3DXKeyFrameInterpolatorSet_QuatAndPos*>(t) : nullptr;
    const int pn = qp ? qp->GetPosKeyCount() : 0;
    auto toFx = [](const float* k) { return M3DXVector3(FxTruncate(k[0]), FxTruncate(k[1]), FxTruncate(k[2])); };
    if (pn < 1) {
        if (start) *start = M3DXVector3();
        if (end) *end = M3DXVector3();
        return 0;
    }
    if (pn < 2) {
        if (start) *start = toFx(qp->GetPosKey(0));
        if (end) *end = toFx(qp->GetPosKey(0));
        return 0;
    }
    // Frame numbers serve directly as position key indices. First frame 10 with 5 frames gives 10
    // and 14; with only 12 keys the end is cut to 11.
    int a = d.nFirstFrame, b = (int)d.nFirstFrame + (int)d.nFrameCount - 1;
    if (a > pn - 1) a = pn - 1;
    if (b > pn - 1) b = pn - 1;
    // A range with first frame 0 and no frames would otherwise give index -1, for which GetPosKey
    // returns null.
    if (b < 0) b = 0;
    if (start) *start = toFx(qp->GetPosKey(a));
    if (end) *end = toFx(qp->GetPosKey(b));
    return 0;
}

// ---------------------------------------------------------------- controller

CM3DXAnimationController2::CM3DXAnimationController2() : m_pSet(nullptr), m_nInstanceCount(0) {}

CM3DXAnimationController2::~CM3DXAnimationController2() { delete m_pSet; }

// The new clip is loaded before the old one is deleted, so a failed load keeps the current clip. A
// new clip starts with no bound frames and has to be mapped again.
int CM3DXAnimationController2::Load(const char* file) {
    CM3DXAnimationSet2* set = M3DXLoadAnimationSet2FromFile(file);
    if (!set) return (int)0x80004005;
    delete m_pSet;
    m_pSet = set;
    return 0;
}

// Looks up a frame for each track by name. Tracks without a matching frame are skipped and the
// result is still 0, so success does not mean that each bone was found.
int CM3DXAnimationController2::MapAnimationSetToFrame(M3DXFrame* root, int instance) {
    if (!m_pSet) return (int)0x80004005;
    for (CM3DXAnimationSet2::Node* p = m_pSet->m_pTracks; p; p = p->next) {
        if (!root) continue;
        M3DXFrame* f = M3DXFrameFind(root, p->track->GetName());
        if (f) {
            // GetFrameMatrix reaches the track through this pointer, while SetupFrame below gives
            // the track the way back to the frame's matrix.
            f->pAnimTrack2 = p->track;
            p->track->SetupFrame(f, instance);
        }
    }
    return 0;
}

// Unbinds the clip from the skeletons of each instance, not just one; later SetTime calls then
// write to no frame until it is mapped again.
void CM3DXAnimationController2::ResetMappedFrame() {
    if (!m_pSet) return;
    for (CM3DXAnimationSet2::Node* p = m_pSet->m_pTracks; p; p = p->next) p->track->ResetTargetFrame();
}
