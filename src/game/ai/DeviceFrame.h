// The device's frame steps and match set-up over the real match objects:
// the team manager, its two teams and their players, the officials, the
// coaches, the ball and body contact, reached through the device's links.
// The device's own code decides the order; this class carries each step out.
#pragma once

#include "src/game/ai/Device.h"

class CTeam;

class CDeviceFrameSteps : public IDeviceFrameSteps {
public:
    explicit CDeviceFrameSteps(CDevice* device) : m_pDevice(device) {}

    void CalGridCoordinates(int team) override;
    void UpdateInfo() override;
    void UpdateBallInfo() override;
    void UpdatePlacement() override;
    void UpdateRefereePool() override;
    void UpdateRefereeAI(int official) override;
    void UpdateRefereePosition(int official) override;
    bool IsInteractionUIHelpMode() override;
    void UpdateCoach(int team) override;
    void UpdateTeamAI(int team) override;
    void UpdateAudiences() override;
    void UpdatePlayerAI(int team, int slot) override;
    void UpdateFatigue(int team, int slot) override;
    void UpdatePosition(int team, int slot) override;
    int GetMatchState() override;
    bool HasSubstitute() override;
    void UpdateSubstitutePlayerAI() override;
    void UpdateSubstitutePosition() override;
    bool IsBallCaptured() override;
    void ShoveAll() override;
    void UpdateTPTraining() override;
    void SwitchNextTrainingState() override;

    void AdvancePlayer(int team, int slot) override;
    void AdvanceReferee(int official) override;
    void AdvanceCoach(int team) override;
    void AdvanceSubstitute() override;

    void NewMatch(AI_TYPE requested, signed char client);
    void InitTactic();
    int FocusPlayerAutoFastRun(int* dir);
    void InitTeamTacticForUser(CTeam* team);
    void LoadDefaultTeamTactic(CTeam* team, int formation);

private:
    CDevice* m_pDevice;
};
