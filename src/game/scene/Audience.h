// One close-up fan: an actor of person type 3 that loops one clip of the
// shared fan clips and wears a shirt in team 0's kit. The fan holds no
// pointer to its clip: it asks its manager for the clip's set whenever it
// updates or draws, so dropping the shared sets never leaves it dangling.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/m3d/M3DXVector.h"
#include "src/game/ai/player/IPlayer.h"

class CAudiencesManager;
class CM3DTexture2;
class CM3DXSkinMesh;

enum AudienceType : int32_t {
    AUDIENCE_MAN = 0,
    AUDIENCE_MAN_WITH_HORN = 1,
    AUDIENCE_WOMAN_1 = 2,
    AUDIENCE_WOMAN_2 = 3,
    AUDIENCE_WOMAN_3 = 4,
    AUDIENCE_TYPE_COUNT = 5
};

enum AudienceAction : int32_t {
    AUDIENCE_ACTION_HORN = 0,
    AUDIENCE_ACTION_HORN1 = 1,
    AUDIENCE_ACTION_DANCE = 2,
    AUDIENCE_ACTION_HAPPY = 3,
    AUDIENCE_ACTION_MAD = 4,
    AUDIENCE_ACTION_MAD_STAND_BOO = 5,
    AUDIENCE_ACTION_STAND_IDLE = 6,
    AUDIENCE_ACTION_WOMAN_CLAP = 7,
    AUDIENCE_ACTION_WOMAN_DANCE = 8,
    AUDIENCE_ACTION_WOMAN_HAPPY = 9,
    AUDIENCE_ACTION_WOMAN_MAD = 10,
    AUDIENCE_ACTION_WOMAN_MAD_STAND_BOO = 11,
    AUDIENCE_ACTION_WOMAN_PISSED = 12,
    AUDIENCE_ACTION_NONE = 13,
    AUDIENCE_ACTION_COUNT = 13
};

class CAudience : public IPlayer {
public:
    enum { kPersonTypeFan = 3, kTimePerFrame = 1024, kFrameMs = 33 };

    explicit CAudience(CAudiencesManager* manager);
    ~CAudience() override;
    CAudience(const CAudience&) = delete;
    CAudience& operator=(const CAudience&) = delete;

    M3DXVector3 GetCommonPosition() override { return m_vPosition; }
    int GetPersonType() override { return kPersonTypeFan; }

    void Initialize(AudienceType type, int team, int slot);
    void InitializeTexture(AudienceType type, int team);
    void SetNextAction(AudienceAction action) { m_eNextAction = action; }
    void StartAction(AudienceAction action);
    bool IsCurrentActionFinished() const { return m_nAnimTime >= m_nPeriod; }
    void SetFinishedCurrentACtion() { m_nAnimTime = (uint16_t)m_nPeriod; }
    void SetPositiion(const M3DXVector3& pos) { m_vPosition = pos; }
    CM3DXSkinMesh* GetMesh();
    AudienceType GetAudienceType() const { return m_eType; }
    int GetAudienceID() const { return m_nSlot; }
    uint16_t* GetAnimationInfo() { return &m_nAnimTime; }
    void Update();
    void Render();

    // Read access for the tests.
    AudienceAction GetCurrentAction() const { return m_eCurrentAction; }
    AudienceAction GetNextAction() const { return m_eNextAction; }
    int GetPeriod() const { return m_nPeriod; }
    int GetLoops() const { return m_nLoops; }
    uint16_t GetRotation() const { return m_nRotation; }
    CM3DTexture2* GetTexture() const { return m_pTexture.get(); }

private:
    AudienceType m_eType = AUDIENCE_MAN;
    CAudiencesManager* m_pManager;
    uint16_t m_nAnimTime = 0;
    uint16_t m_nRotation = 0;
    int32_t m_nPeriod = 0;
    AudienceAction m_eCurrentAction = AUDIENCE_ACTION_NONE;
    int16_t m_nLoops = 0;
    std::unique_ptr<CM3DTexture2> m_pTexture;
    AudienceAction m_eNextAction = AUDIENCE_ACTION_NONE;
    M3DXVector3 m_vPosition;
    int32_t m_nSlot = 0;
};
