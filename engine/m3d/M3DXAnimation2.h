// Second-generation keyframe animation: one clip per controller, divided
// into sub-animations by frame ranges, with matrix, rotation-plus-position
// and position tracks.
#pragma once

#include <cstdint>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"
#include "engine/m3d/M3DXAnimation.h"

struct M3DXFrame;

// One named-by-index stretch of the clip, counted in frames; GetAccumulativeTime multiplies by the
// first track's step to get times.
struct _M3DXAnimation_SubAnimDesc_List {
    // Includes both ends, so 5 frames span 4 steps of time.
    uint16_t nFrameCount;
    uint16_t nFirstFrame;
};

// Common part of the three track kinds: the name used for binding, the bound matrices and the
// translation settings. Derived classes keep their own keys and decide what SetTime writes.
class CM3DXKeyFrameInterpolatorSet {
public:
    CM3DXKeyFrameInterpolatorSet(const char* name, int kind);
    virtual void GetTranslate(int, M3DXVector3f*) {}
    virtual int GetStep() = 0;
    // Does nothing unless overridden; the rotation and position track fixes its two capacities in
    // its constructor instead.
    virtual void SetKeyCount(int) {}
    virtual int GetPeriod() = 0;
    virtual int GetKeyCount() = 0;
    virtual void SetTime(int time) = 0;
    // Must stay virtual, since the clip deletes its tracks through this base type.
    virtual ~CM3DXKeyFrameInterpolatorSet() {}

    CM3DXKeyFrameInterpolatorSet(const CM3DXKeyFrameInterpolatorSet&) = delete;
    CM3DXKeyFrameInterpolatorSet& operator=(const CM3DXKeyFrameInterpolatorSet&) = delete;

    void SetupFrame(M3DXFrame* frame, int instance);
    void ResetTargetFrame();
    // Holds the translation of the last evaluation made with a mask other than 7; with the full
    // mask the value is not refreshed.
    void GetCurrentTranslate(M3DXVector3f* out) const { *out = m_vCurrentTranslate; }
    const char* GetName() const { return m_szName; }
    int GetKind() const { return m_nKind; }

    M3DXVector3f m_vCurrentTranslate;
    // Bits 1, 2 and 4 let the translation into m12, m13 and m14; the constructor sets 7, which is
    // all three.
    uint16_t m_nTranslateMask;
    // One slot per skeleton instance, null when unbound. The matrices belong to the frames.
    M3DXMatrix* m_pTargets[kM3DXMaxInstances];
    char m_szName[22];
    // The base matrix is multiplied in only when this is exactly 1, not for other nonzero values.
    int16_t m_nApplyBase;
    M3DXMatrix m_mBase;
    // 0 for matrix, 1 for rotation and position, 2 for position tracks. Code casts on this value,
    // so it must match the real class.
    int m_nKind;

protected:
    void Broadcast(const M3DXMatrix& m);
};

// Stores a full matrix per key and snaps to the nearest one, so motion between keys is stepped.
class CM3DXKeyFrameInterpolatorSet_Matrix : public CM3DXKeyFrameInterpolatorSet {
public:
    CM3DXKeyFrameInterpolatorSet_Matrix(const char* name, int count);
    ~CM3DXKeyFrameInterpolatorSet_Matrix() override;
    int GetStep() override { return m_nStep; }
    void SetKeyCount(int n) override;
    int GetPeriod() override { return m_nPeriod; }
    int GetKeyCount() override { return m_nCount; }
    void SetTime(int time) override;
    void AddMatrixKey(M3DXMatrix m, int time);
    int GetMatrixKey(M3DXMatrix* out, int time);

private:
    // Owned array of m_nCapacity entries, of which the first m_nCount are filled; null when the
    // capacity is 0.
    float (*m_pKeys)[16];
    int16_t m_nCapacity;
    int16_t m_nCount;
    int32_t m_nHalfStep;
    int32_t m_nStep;
    int32_t m_nPeriod;
};

// Blends rotation and translation between neighbouring keys. Its key count, step and period come
// from the rotation keys alone.
class CM3DXKeyFrameInterpolatorSet_QuatAndPos : public CM3DXKeyFrameInterpolatorSet {
public:
    CM3DXKeyFrameInterpolatorSet_QuatAndPos(const char* name, int quatCount, int posCount);
    ~CM3DXKeyFrameInterpolatorSet_QuatAndPos() override;
    int GetStep() override { return m_nStep; }
    int GetPeriod() override { return m_nPeriod; }
    int GetKeyCount() override { return m_nQuatCount; }
    void SetTime(int time) override;
    void AddQuatKey(M3DXVector4f q, int time);
    void AddPosKey(M3DXVector3f p);
    int GetMatrixKey(M3DXMatrix* out, int time);
    int GetPosKeyCount() const { return m_nPosCount; }
    // Points into the track's own array, so it is valid only while the track lives; null for an
    // index out of range.
    const float* GetPosKey(int i) const { return (i >= 0 && i < m_nPosCount) ? m_pPosKeys[i] : nullptr; }

private:
    float (*m_pQuatKeys)[4];
    float (*m_pPosKeys)[3];
    int16_t m_nQuatCapacity;
    int16_t m_nPosCapacity;
    int16_t m_nPosCount;
    int16_t m_nQuatCount;
    int32_t m_nHalfStep;
    int32_t m_nStep;
    int32_t m_nPeriod;
};

// Blends positions on the step taken from its own keys and delivers a vector, not a matrix.
class CM3DXKeyFrameInterpolatorSet_Pos : public CM3DXKeyFrameInterpolatorSet {
public:
    CM3DXKeyFrameInterpolatorSet_Pos(const char* name, int count);
    ~CM3DXKeyFrameInterpolatorSet_Pos() override;
    int GetStep() override { return m_nStep; }
    void SetKeyCount(int n) override;
    int GetPeriod() override { return m_nPeriod; }
    int GetKeyCount() override { return m_nCount; }
    // Writes into the output vector when one is set (SetOutput).
    void SetTime(int time) override;
    void AddPosKey(M3DXVector3f p, int time);
    int GetPositionKey(M3DXVector3f* out, int time);
    void SetOutput(M3DXVector3f* out) { m_pOutput = out; }

private:
    float (*m_pKeys)[3];
    int16_t m_nCapacity;
    int16_t m_nCount;
    int32_t m_nHalfStep;
    int32_t m_nStep;
    int32_t m_nPeriod;
    // Not owned; it must stay valid while SetTime may be called, or be set back to null through
    // SetOutput.
    M3DXVector3f* m_pOutput;
};

// A clip: an owned list of tracks on one shared time axis, and a fixed table of ranges that cuts
// this axis into sub-animations.
class CM3DXAnimationSet2 {
public:
    struct Node {
        CM3DXKeyFrameInterpolatorSet* track;
        Node* next;
    };

    CM3DXAnimationSet2(const char* name, int capacity);
    virtual ~CM3DXAnimationSet2();

    CM3DXAnimationSet2(const CM3DXAnimationSet2&) = delete;
    CM3DXAnimationSet2& operator=(const CM3DXAnimationSet2&) = delete;

    void AddSubAnimDesc(_M3DXAnimation_SubAnimDesc_List d);
    void GetSubAnimDesc(int i, _M3DXAnimation_SubAnimDesc_List* out);
    int GetSubAnimCount() const { return m_nCount; }
    void AddInterpolator(CM3DXKeyFrameInterpolatorSet* track);
    int GetNumInterpolators();
    CM3DXKeyFrameInterpolatorSet* GetInterpolatorByIndex(int i);
    CM3DXKeyFrameInterpolatorSet* GetInterpolatorByName(const char* name);
    int GetPeriod();
    void UpdateAnimationState();
    int GetAccumulativeTime(int sub, int time);
    void SetTime(int sub, int time);
    int GetSubAnimationPeriod(int sub);
    int GetFrameMatrix(int sub, int time, M3DXFrame* frame, M3DXMatrix* out);
    int GetSubAnimStartEndTranslateVector(int sub, M3DXVector3* start, M3DXVector3* end);

    // Copy of GetPeriod made by UpdateAnimationState; 0 until that has run.
    int m_nPeriod;
    _M3DXAnimation_SubAnimDesc_List* m_pSubAnims;
    uint16_t m_nCapacity;
    uint16_t m_nCount;
    // Singly linked in the order of adding; the head's step converts frames to time.
    Node* m_pTracks;
};

// Owns at most one clip and ties it to skeletons. Mapping several roots under different instance
// numbers makes them play the same pose.
class CM3DXAnimationController2 {
public:
    CM3DXAnimationController2();
    virtual ~CM3DXAnimationController2();

    CM3DXAnimationController2(const CM3DXAnimationController2&) = delete;
    CM3DXAnimationController2& operator=(const CM3DXAnimationController2&) = delete;

    int Load(const char* file);
    int MapAnimationSetToFrame(M3DXFrame* root, int instance);
    void ResetMappedFrame();

    // Null until a Load succeeds; mapping fails while it is null. Deleted and replaced by the next
    // successful Load.
    CM3DXAnimationSet2* m_pSet;
    int m_nInstanceCount;
};
