// The match's virtual pads: one input per human user (the local user and,
// in a networked match on the host, each connected remote user), counted per
// side.
#pragma once

#include <cstdint>
#include <memory>

#include "src/game/ai/match/AIBase.h"
#include "src/game/ai/match/input/Input.h"

class CAIManager;

class CInputManager : public CAIBase {
public:
    enum { kMaxInputs = 4 };

    explicit CInputManager(CAIManager* owner);
    virtual ~CInputManager();
    CInputManager(const CInputManager&) = delete;
    CInputManager& operator=(const CInputManager&) = delete;

    void AllocInputManagerByUserCount();
    void InitializeInput(int count);
    // The input in slot i; null outside the created slots.
    CInput* GetInput(int i) const;
    int GetInputCount() const { return m_nInputCount; }
    // Human inputs playing for side 0 or 1.
    int GetInputCountOfTeam(int side) const { return side == 0 ? m_nHumanCount[0] : side == 1 ? m_nHumanCount[1] : 0; }
    void CalculateInputCountOfTeam();
    void ReAllocInputManagerByUserValidState();
    void ReleaseAllInput();
    // The local user's side is played by the computer: his input stays,
    // inactive, without a side or a player (as for a user who left).
    void HandLocalSideToComputer();

private:
    // Side of the local user in slot 0.
    int LocalUserSide() const;
    // The side byte of a user's player-info record, 0 unless it is 0 or 1.
    static int PeerSide(int userIndex);
    static bool HumanIsHomeInCompetition();

public:
    int32_t m_nHumanCount[2];
    int32_t m_nInputCount;
    std::unique_ptr<CInput> m_pInputs[kMaxInputs];
    CAIManager* m_pOwner;
};
