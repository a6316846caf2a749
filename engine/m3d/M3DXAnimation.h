// Keyframe animation: clips (sets of per-bone matrix tracks), the controller
// that loads clips and binds their tracks to skeleton instances, and the
// quaternion cache used to blend from one clip into the next.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "engine/m3d/M3DXMatrix.h"
#include "engine/m3d/M3DXVector.h"

struct M3DXFrame;

// The 24 bone names of the player rig, by bone id.
extern const char* const g_szBoneName[24];
// Bone name -> id; filled from g_szBoneName by the states that animate people.
// Every change through it moves its generation on, so that a track can keep
// the slot of its name until the map changes (a reference operator[] gives
// is for use at once).
class CBoneNameMap {
public:
    int& operator[](const std::string& name) {
        ++m_nGeneration;
        return m_map[name];
    }
    void clear() {
        ++m_nGeneration;
        m_map.clear();
    }
    size_t size() const { return m_map.size(); }
    size_t count(const std::string& name) const { return m_map.count(name); }
    uint64_t Generation() const { return m_nGeneration; }
    // The entry of a name, inserting an unknown name with id 0, without
    // moving the generation: an absent name and one with id 0 have the same
    // slot, so the insertion changes no name's slot.
    int& Lookup(const std::string& name) { return m_map[name]; }

private:
    std::map<std::string, int> m_map;
    uint64_t m_nGeneration = 1;
};
extern CBoneNameMap bonename_id_map;
// Fills bonename_id_map with the 24 names of g_szBoneName.
void M3DXFillBoneNameMap();
// Quaternion slot of a track name (inserting unknown names with id 0):
// "Bip01" is 0, other names with id 0 share slot 23.
int M3DXGetBoneSlot(const char* name);

enum { kM3DXMaxInstances = 16 };

// A count that moves on whenever a clip's keys or a track's bound frames
// change (keys added, a track bound to or released from a skeleton, a track
// freed), so that what was worked out from clips and bindings can tell when
// it is out of date.
uint32_t M3DXClipBindingGeneration();

struct M3DXMatrixKey {
    int32_t time;
    float m[16];
};

class CM3DXKeyFrameInterpolator_Matrix {
public:
    CM3DXKeyFrameInterpolator_Matrix(const char* name, int capacity);
    virtual ~CM3DXKeyFrameInterpolator_Matrix();

    CM3DXKeyFrameInterpolator_Matrix(const CM3DXKeyFrameInterpolator_Matrix&) = delete;
    CM3DXKeyFrameInterpolator_Matrix& operator=(const CM3DXKeyFrameInterpolator_Matrix&) = delete;

    void SetMatrixKeyCount(int n);
    void AddMatrixKey(M3DXMatrix m, int time);
    int GetMatrixKey(M3DXMatrix* out, int time);
    void SetTime(int time);
    void SetupFrame(M3DXFrame* frame, int instance);
    void ResetTargetFrame();
    int GetPeriod() const { return m_nPeriod; }
    M3DXMatrix* GetTargetMatrix();
    void SetTargetMatrix(M3DXMatrix* m);
    void CalculateAnimationTranform_Cache(M3DXVector4f& q);
    void ApplyAnimationTranform(M3DXVector4f& q, int amount);
    void CalculateAnimationTranform_Offset(M3DXVector4f&) {}
    void UpdateAnimationTranform(M3DXVector4f&) {}

    const char* GetName() const { return m_szName; }
    // M3DXGetBoneSlot(GetName()), looked up again only when bonename_id_map
    // has changed since the last time (the poses ask for it on every frame).
    int GetBoneSlot();
    int GetKeyCount() const { return m_nKeyCount; }
    int GetKeyCapacity() const { return m_nKeyCapacity; }
    const M3DXMatrixKey* GetKey(int i) const { return (i >= 0 && i < m_nKeyCount) ? &m_pKeys[i] : nullptr; }
    int GetStep() const { return m_nStep; }
    int GetHalfStep() const { return m_nHalfStep; }
    int GetFirstTime() const { return m_nFirstTime; }
    int GetLastTime() const { return m_nLastTime; }

    M3DXMatrix* m_pTargets[kM3DXMaxInstances];

private:
    M3DXMatrixKey* m_pKeys;
    int16_t m_nKeyCapacity;
    int16_t m_nKeyCount;
    int32_t m_nFirstTime;
    int32_t m_nLastTime;
    int32_t m_nHalfStep;
    int32_t m_nStep;
    int32_t m_nPeriod;
    char m_szName[24];
    // The generation of bonename_id_map the slot was looked up in (times
    // 256) plus the slot; 0 before the first lookup. One word, so that a
    // reader never sees a slot with another lookup's generation.
    std::atomic<uint64_t> m_nBoneSlot{0};
    // Every key so far lies m_nStep after the one before (m_nStep > 0), so
    // that the keys around a time follow from the time alone.
    bool m_bEvenSteps = false;
};

class CM3DXAnimationSet {
public:
    struct Node {
        CM3DXKeyFrameInterpolator_Matrix* track;
        Node* next;
    };

    explicit CM3DXAnimationSet(const char* name);
    virtual ~CM3DXAnimationSet();

    CM3DXAnimationSet(const CM3DXAnimationSet&) = delete;
    CM3DXAnimationSet& operator=(const CM3DXAnimationSet&) = delete;

    void SetName(const char* name);
    const char* GetName() const { return m_szName; }
    void AddInterpolator(CM3DXKeyFrameInterpolator_Matrix* track);
    int GetNumInterpolators();
    CM3DXKeyFrameInterpolator_Matrix* GetInterpolatorByIndex(int i);
    int GetPeriod();
    void UpdateAnimationState();
    // Sets the time of every track (the usual way to pose bound skeletons).
    void SetTime(int time);
    void CalculateAnimationTranform_Cache(M3DXVector4f* quaternions);
    void ApplyAnimationTranform(M3DXVector4f* quaternions, int amount, bool root);
    void CalculateAnimationTranform_Offset(M3DXVector4f* quaternions);
    void UpdateAnimationTranform(M3DXVector4f* quaternions);

    Node* m_pTracks;
    char m_szName[64];
    int m_nPeriod;
};

class CM3DXAnimationController {
public:
    struct Node {
        CM3DXAnimationSet* set;
        Node* next;
    };

    CM3DXAnimationController();
    virtual ~CM3DXAnimationController();

    CM3DXAnimationController(const CM3DXAnimationController&) = delete;
    CM3DXAnimationController& operator=(const CM3DXAnimationController&) = delete;

    CM3DXAnimationSet* Load(const char* file, signed char registerSets);
    void RegisterAnimationSet(CM3DXAnimationSet* set);
    int GetNumAnimationSets();
    CM3DXAnimationSet* GetAnimationSet(int index);
    // Finds a registered set by exact name; null when absent.
    CM3DXAnimationSet* FindAnimationSet(const char* name);
    int MapAnimationSetToFrame(CM3DXAnimationSet* set, M3DXFrame* root, int instance);
    int MapAnimationSetToFrame(M3DXFrame* root, int instance);
    void ResetMappedFrame();
    void DeleteAnimSet(CM3DXAnimationSet* set);
    void DeleteAnimSet(const char* name);

    Node* m_pSets;
    int m_nInstanceCount;
};
