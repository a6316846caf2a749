/*
 * Plays matrix key-frame clips on a skeleton. A controller owns clips, a clip owns tracks, and
 * each track holds the keys of one bone and pointers to the frame matrices it drives, one for each
 * instance. Clips are loaded and registered, mapped to a frame tree by bone name, and then SetTime
 * writes the interpolated matrices into the frames. For blending, rotations are cached in a
 * caller's quaternion array indexed by bone slot and later mixed back in. A global generation
 * counter tells users when keys, tracks or bindings have changed.
 */
#include "engine/m3d/M3DXAnimation.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/m3d/M3DXFile.h"
#include "engine/m3d/M3DXSkinMesh.h"

// A name's position is its bone slot, so reordering the table changes what the quaternion arrays
// and the slot tests on 0 and 12 mean.
const char* const g_szBoneName[24] = {
    "Bip01",          "Bip01_Head",       "Bip01_L_Calf",    "Bip01_L_Clavicle", "Bip01_L_Finger0",
    "Bip01_L_Foot",   "Bip01_L_Forearm",  "Bip01_L_Hand",    "Bip01_L_Thigh",    "Bip01_L_Toe0",
    "Bip01_L_UpperArm", "Bip01_Neck",     "Bip01_Pelvis",    "Bip01_R_Calf",     "Bip01_R_Clavicle",
    "Bip01_R_Finger0", "Bip01_R_Foot",    "Bip01_R_Forearm", "Bip01_R_Hand",     "Bip01_R_Thigh",
    "Bip01_R_Toe0",   "Bip01_R_UpperArm", "Bip01_Spine",     "NewModel_HD_HQ",
};

CBoneNameMap bonename_id_map;

void M3DXFillBoneNameMap() {
    for (int i = 0; i < 24; ++i) bonename_id_map[g_szBoneName[i]] = i;
}

// Gives a slot from 0 to 23. A 0 from the map counts as the root only if the name really is
// "Bip01"; other names that yield 0, and values out of range, go to slot 23. After
// M3DXFillBoneNameMap, "Bip01_Neck" gives 11.
int M3DXGetBoneSlot(const char* name) {
    int& id = bonename_id_map.Lookup(name ? name : "");
    if (id == 0) return std::strcmp(name ? name : "", "Bip01") == 0 ? 0 : 23;
    if (id < 0 || id > 23) return 23;
    return id;
}

// ---------------------------------------------------------------- track

int CM3DXKeyFrameInterpolator_Matrix::GetBoneSlot() {
    // The cached word holds the map's generation above the low 8 bits and the slot in them:
    // generation 3 with slot 12 is 3 * 256 + 12 = 780. As both sit in one atomic, a reader cannot
    // pair a slot with the wrong generation, and relaxed order is enough.
    const uint64_t generation = bonename_id_map.Generation();
    const uint64_t kept = m_nBoneSlot.load(std::memory_order_relaxed);
    if (kept >> 8 == generation) return (int)(kept & 0xFF);
    const int slot = M3DXGetBoneSlot(m_szName);  // 0..23
    m_nBoneSlot.store(generation << 8 | (uint64_t)slot, std::memory_order_relaxed);
    return slot;
}

namespace {
// Time differences wrap like the 32-bit fields that hold them.
int32_t WrapSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }

// Raised whenever keys, track lists or target bindings change, so that a holder of derived data
// can compare numbers and rebuild. Relaxed order carries the number alone; it does not publish the
// changed data to other threads.
std::atomic<uint32_t> g_clipBindingGeneration{1};
void ClipsOrBindingsChanged() { g_clipBindingGeneration.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

uint32_t M3DXClipBindingGeneration() { return g_clipBindingGeneration.load(std::memory_order_relaxed); }

CM3DXKeyFrameInterpolator_Matrix::CM3DXKeyFrameInterpolator_Matrix(const char* name, int capacity)
    : m_pKeys(nullptr), m_nKeyCapacity(0), m_nKeyCount(0), m_nFirstTime(0), m_nLastTime(0), m_nHalfStep(0),
      m_nStep(0), m_nPeriod(0) {
    for (M3DXMatrix*& t : m_pTargets) t = nullptr;
    std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : "");
    // m_pKeys is already null here, which the delete[] inside SetMatrixKeyCount relies on.
    SetMatrixKeyCount(capacity);
}

CM3DXKeyFrameInterpolator_Matrix::~CM3DXKeyFrameInterpolator_Matrix() {
    delete[] m_pKeys;
    ClipsOrBindingsChanged();
}

// Sets the capacity and discards the keys held so far, so it must come before the AddMatrixKey
// calls.
void CM3DXKeyFrameInterpolator_Matrix::SetMatrixKeyCount(int n) {
    if (n < 0) n = 0;
    if (n > 32767) n = 32767;  // the capacity is a 16-bit count
    delete[] m_pKeys;
    m_pKeys = n > 0 ? new M3DXMatrixKey[n] : nullptr;
    m_nKeyCapacity = (int16_t)n;
    m_nKeyCount = 0;
    ClipsOrBindingsChanged();
}

// Appends a key; once the capacity is used up, further keys are dropped. Keys must come in
// ascending time, since GetMatrixKey searches them by time.
void CM3DXKeyFrameInterpolator_Matrix::AddMatrixKey(M3DXMatrix m, int time) {
    if (m_nKeyCount >= m_nKeyCapacity) return;
    M3DXMatrixKey& k = m_pKeys[m_nKeyCount];
    k.time = time;
    std::memcpy(k.m, m.m, sizeof k.m);
    if (m_nKeyCount == 0) {
        m_nFirstTime = time;
        m_bEvenSteps = true;
    } else if (m_nKeyCount == 1) {
        m_nStep = m_nPeriod = WrapSub(time, m_pKeys[0].time);
        m_nHalfStep = m_nStep / 2;
        // Compared in 64 bits, so a difference that wrapped in 32 bits, or a step that is not
        // positive, rules out the even-step shortcut and its division.
        m_bEvenSteps = (long long)time - m_pKeys[0].time == m_nStep && m_nStep > 0;
    } else {
        m_nPeriod = WrapSub(time, m_pKeys[0].time);
        // Key j has to lie exactly j steps after the first. Times 0, 100, 200 pass with step 100,
        // while a third key at 250 clears the flag for good.
        m_bEvenSteps = m_bEvenSteps && (long long)time - m_pKeys[0].time == (long long)m_nKeyCount * m_nStep;
    }
    m_nLastTime = time;
    ++m_nKeyCount;
    ClipsOrBindingsChanged();
}

// Writes the matrix for time t. The result is 0 in every case, so it does not tell whether a key
// existed; without keys, out is left untouched. Times at or below 0 give the first key, and times
// from the last key on give the last.
int CM3DXKeyFrameInterpolator_Matrix::GetMatrixKey(M3DXMatrix* out, int t) {
    const int n = m_nKeyCount;
    if (n <= 0 || !out) return 0;
    const M3DXMatrixKey* a = nullptr;
    const M3DXMatrixKey* b = nullptr;
    float f = 0.0f;
    if (t <= 0) {
        a = &m_pKeys[0];
    } else if (t >= m_nLastTime) {
        a = &m_pKeys[n - 1];
    } else if (m_bEvenSteps && n >= 2) {
        // The keys the search below ends on, read off the time: below the
        // first key, the first two; on an inner key, that key; else the two
        // around the time.
        const long long off = (long long)t - m_pKeys[0].time;
        int lo = 0;
        if (off > 0) {
            // With keys at 0, 100 and 200, t = 150 gives j = 1 and a remainder of 50, so keys 1
            // and 2 are blended with f = 0.5. At t = 100 the remainder is 0 and key 1 is used as
            // it stands.
            const long long j = off / m_nStep;  // <= n - 2, as t < the last key's time
            if (off % m_nStep == 0 && j >= 1) a = &m_pKeys[j];
            lo = (int)j;
        }
        if (!a) {
            const int hi = lo + 1;
            long long dt = (long long)m_pKeys[hi].time - m_pKeys[lo].time;
            f = dt > 0 ? (float)((long long)t - m_pKeys[lo].time) / (float)dt : 0.0f;
            a = &m_pKeys[lo];
            b = &m_pKeys[hi];
        }
    } else {
        int lo = 0, hi = n - 1;
        // Narrows to two neighbouring keys. For times 0, 100, 250, 400 and t = 300, lo moves to 1
        // and then 2 while hi stays 3, giving f = 50 / 150.
        while (hi - lo > 1) {
            int mid = (lo + hi) / 2;
            if (m_pKeys[mid].time == t) {
                a = &m_pKeys[mid];
                break;
            }
            if (t < m_pKeys[mid].time) hi = mid;
            else lo = mid;
        }
        if (!a) {
            long long dt = (long long)m_pKeys[hi].time - m_pKeys[lo].time;
            // A lone key with a positive time arrives here with lo == hi, so dt is 0 and the test
            // prevents a division by zero.
            f = dt > 0 ? (float)((long long)t - m_pKeys[lo].time) / (float)dt : 0.0f;
            a = &m_pKeys[lo];
            b = &m_pKeys[hi];
        }
    }
    // Only these twelve entries are taken from the keys. They are blended one by one, and the
    // other four are set to 0, 0, 0, 1 below.
    static const int kAffine[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
    if (!b) {
        for (int i : kAffine) out->m[i] = a->m[i];
    } else {
        const float g = 1.0f - f;
        for (int i : kAffine) out->m[i] = f * b->m[i] + g * a->m[i];
    }
    out->m3 = out->m7 = out->m11 = 0.0f;
    out->m15 = 1.0f;
    return 0;
}

void CM3DXKeyFrameInterpolator_Matrix::SetTime(int time) {
    if (m_nKeyCount <= 0) return;  // a track without keys leaves its targets alone
    M3DXMatrix m;
    GetMatrixKey(&m, time);
    SetTargetMatrix(&m);
}

// Keeps a pointer into the frame, so the frame must outlive the binding or ResetTargetFrame must
// be called first. The matrix is reset to identity until the next SetTime.
void CM3DXKeyFrameInterpolator_Matrix::SetupFrame(M3DXFrame* frame, int instance) {
    if (!frame || instance < 0 || instance >= kM3DXMaxInstances) return;
    m_pTargets[instance] = &frame->TransformationMatrix;
    frame->TransformationMatrix.LoadIdentity();
    ClipsOrBindingsChanged();
}

void CM3DXKeyFrameInterpolator_Matrix::ResetTargetFrame() {
    for (M3DXMatrix*& t : m_pTargets) t = nullptr;
    ClipsOrBindingsChanged();
}

// The first bound instance stands for the others, as SetTargetMatrix writes the same matrix to
// each.
M3DXMatrix* CM3DXKeyFrameInterpolator_Matrix::GetTargetMatrix() {
    for (M3DXMatrix* t : m_pTargets)
        if (t) return t;
    return nullptr;
}

void CM3DXKeyFrameInterpolator_Matrix::SetTargetMatrix(M3DXMatrix* m) {
    if (!m) return;
    for (M3DXMatrix* t : m_pTargets)
        if (t) std::memcpy(t->m, m->m, sizeof m->m);
}

// Takes the rotation from the current pose or, if no frame is bound, from the first key. With
// neither, q keeps its old value.
void CM3DXKeyFrameInterpolator_Matrix::CalculateAnimationTranform_Cache(M3DXVector4f& q) {
    M3DXMatrix* t = GetTargetMatrix();
    if (t) {
        M3DXMatrix_QuaternionFromMatrix(t, &q);
    } else if (m_nKeyCount > 0) {
        M3DXMatrix k;
        std::memcpy(k.m, m_pKeys[0].m, sizeof k.m);
        M3DXMatrix_QuaternionFromMatrix(&k, &q);
    }
}

void CM3DXKeyFrameInterpolator_Matrix::ApplyAnimationTranform(M3DXVector4f& q, int amount) {
    M3DXMatrix* t = GetTargetMatrix();
    if (!t) return;
    // Translation is saved and put back after the rotation is rebuilt, so the blend changes the
    // rotation only.
    const float tx = t->m12, ty = t->m13, tz = t->m14, tw = t->m15;
    M3DXVector4f cur;
    M3DXMatrix_QuaternionFromMatrix(t, &cur);
    M3DXVector4f r;
    r.Slerp(q, cur, amount);
    t->MatrixFromQuaternion(r.x, r.y, r.z, r.w);
    t->m12 = tx;
    t->m13 = ty;
    t->m14 = tz;
    t->m15 = tw;
    for (M3DXMatrix* o : m_pTargets)
        if (o && o != t) std::memcpy(o->m, t->m, sizeof t->m);
}

// ---------------------------------------------------------------- clip

CM3DXAnimationSet::CM3DXAnimationSet(const char* name) : m_pTracks(nullptr), m_nPeriod(0) { SetName(name); }

CM3DXAnimationSet::~CM3DXAnimationSet() {
    Node* n = m_pTracks;
    while (n) {
        Node* next = n->next;
        delete n->track;
        delete n;
        n = next;
    }
}

void CM3DXAnimationSet::SetName(const char* name) {
    std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : "");
}

// The clip takes ownership and deletes the track in its destructor. The track must not be null, as
// the loops over the list use it unchecked.
void CM3DXAnimationSet::AddInterpolator(CM3DXKeyFrameInterpolator_Matrix* track) {
    Node* node = new Node{track, nullptr};
    Node** tail = &m_pTracks;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
    ClipsOrBindingsChanged();
}

int CM3DXAnimationSet::GetNumInterpolators() {
    int n = 0;
    for (Node* p = m_pTracks; p; p = p->next) ++n;
    return n;
}

CM3DXKeyFrameInterpolator_Matrix* CM3DXAnimationSet::GetInterpolatorByIndex(int i) {
    if (i < 0) return nullptr;
    for (Node* p = m_pTracks; p; p = p->next, --i)
        if (i == 0) return p->track;
    return nullptr;
}

// The longest track decides the clip's period; the result is never below 0. UpdateAnimationState
// stores it, so call that again after adding keys or tracks.
int CM3DXAnimationSet::GetPeriod() {
    int best = 0;
    for (Node* p = m_pTracks; p; p = p->next)
        if (p->track->GetPeriod() > best) best = p->track->GetPeriod();
    return best;
}

void CM3DXAnimationSet::UpdateAnimationState() { m_nPeriod = GetPeriod(); }

void CM3DXAnimationSet::SetTime(int time) {
    for (Node* p = m_pTracks; p; p = p->next) p->track->SetTime(time);
}

// q must have 24 elements. Tracks with unlisted names share slot 23, where a later one overwrites
// an earlier one.
void CM3DXAnimationSet::CalculateAnimationTranform_Cache(M3DXVector4f* q) {
    for (Node* p = m_pTracks; p; p = p->next) p->track->CalculateAnimationTranform_Cache(q[p->track->GetBoneSlot()]);
}

void CM3DXAnimationSet::ApplyAnimationTranform(M3DXVector4f* q, int amount, bool root) {
    for (Node* p = m_pTracks; p; p = p->next) {
        int s = p->track->GetBoneSlot();
        // Without root, slots 0 ("Bip01") and 12 ("Bip01_Pelvis") keep their current pose.
        if (root || (s != 0 && s != 12)) p->track->ApplyAnimationTranform(q[s], amount);
    }
}

void CM3DXAnimationSet::CalculateAnimationTranform_Offset(M3DXVector4f* q) {
    for (Node* p = m_pTracks; p; p = p->next) p->track->CalculateAnimationTranform_Offset(q[p->track->GetBoneSlot()]);
}

void CM3DXAnimationSet::UpdateAnimationTranform(M3DXVector4f* q) {
    for (Node* p = m_pTracks; p; p = p->next) p->track->UpdateAnimationTranform(q[p->track->GetBoneSlot()]);
}

// ---------------------------------------------------------------- controller

CM3DXAnimationController::CM3DXAnimationController() : m_pSets(nullptr), m_nInstanceCount(0) {}

CM3DXAnimationController::~CM3DXAnimationController() {
    Node* n = m_pSets;
    while (n) {
        Node* next = n->next;
        delete n->set;
        delete n;
        n = next;
    }
}

// Returns the first clip, or null if loading fails or the file has none. With registerSets the
// controller owns it along with the others; otherwise the caller must delete it.
CM3DXAnimationSet* CM3DXAnimationController::Load(const char* file, signed char registerSets) {
    CM3DXAnimationSet** sets = nullptr;
    int count = 0;
    if (M3DXLoadAnimationSetFromFile(file, sets, &count) != 0 || !sets) return nullptr;
    CM3DXAnimationSet* first = count > 0 ? sets[0] : nullptr;
    if (registerSets) {
        for (int i = 0; i < count; ++i) RegisterAnimationSet(sets[i]);
    } else {
        // Unregistered further clips have no owner: free them.
        for (int i = 1; i < count; ++i) delete sets[i];
    }
    delete[] sets;
    return first;
}

void CM3DXAnimationController::RegisterAnimationSet(CM3DXAnimationSet* set) {
    Node* node = new Node{set, nullptr};
    Node** tail = &m_pSets;
    while (*tail) tail = &(*tail)->next;
    *tail = node;
}

int CM3DXAnimationController::GetNumAnimationSets() {
    int n = 0;
    for (Node* p = m_pSets; p; p = p->next) ++n;
    return n;
}

CM3DXAnimationSet* CM3DXAnimationController::GetAnimationSet(int index) {
    if (index < 0) return nullptr;
    for (Node* p = m_pSets; p; p = p->next, --index)
        if (index == 0) return p->set;
    return nullptr;
}

CM3DXAnimationSet* CM3DXAnimationController::FindAnimationSet(const char* name) {
    if (!name) return nullptr;
    for (Node* p = m_pSets; p; p = p->next)
        if (std::strcmp(p->set->GetName(), name) == 0) return p->set;
    return nullptr;
}

// Binds tracks to frames of the same name. A track without a matching frame keeps its earlier
// binding, and the result is still 0.
int CM3DXAnimationController::MapAnimationSetToFrame(CM3DXAnimationSet* set, M3DXFrame* root, int instance) {
    if (!set || !root || instance < 0 || instance >= kM3DXMaxInstances) return (int)0x80004005;
    for (CM3DXAnimationSet::Node* p = set->m_pTracks; p; p = p->next) {
        M3DXFrame* f = M3DXFrameFind(root, p->track->GetName());
        if (f) p->track->SetupFrame(f, instance);
    }
    return 0;
}

int CM3DXAnimationController::MapAnimationSetToFrame(M3DXFrame* root, int instance) {
    if (!root) return 0;
    for (Node* p = m_pSets; p; p = p->next) MapAnimationSetToFrame(p->set, root, instance);
    return 0;
}

// Needed before a mapped frame tree is freed, as the tracks hold raw pointers into it.
void CM3DXAnimationController::ResetMappedFrame() {
    for (Node* p = m_pSets; p; p = p->next)
        for (CM3DXAnimationSet::Node* t = p->set->m_pTracks; t; t = t->next) t->track->ResetTargetFrame();
}

void CM3DXAnimationController::DeleteAnimSet(CM3DXAnimationSet* set) {
    // Walks the links rather than the nodes, so removing the first node needs no special case. A
    // clip that is not registered here is not deleted.
    Node** link = &m_pSets;
    while (*link) {
        if ((*link)->set == set) {
            Node* n = *link;
            *link = n->next;
            delete n->set;
            delete n;
            return;
        }
        link = &(*link)->next;
    }
}

void CM3DXAnimationController::DeleteAnimSet(const char* name) {
    if (!name) return;
    for (Node* p = m_pSets; p; p = p->next)
        if (std::strcmp(p->set->GetName(), name) == 0) {
            // This frees the node p points to, so the loop must return at once instead of reading
            // p->next. Only the first clip of that name goes.
            DeleteAnimSet(p->set);
            return;
        }
}
