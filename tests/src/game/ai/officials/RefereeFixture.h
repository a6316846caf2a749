// One official on his own: a headless host with a settable frame time, the
// referee clips from an in-memory clip source and a shared status without
// teams. The host records the commentary streams and crowd effects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../scene/AnimTestSource.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/ai/match/TeamShareStatus.h"
#include "src/game/ai/officials/Referee.h"
#include "src/game/scene/PlayerAnimationLibrary.h"

class RecordingRefereeHost : public CHeadlessMatchHost {
public:
    void PlayMatchStream(int slot) override { streams.push_back(slot); }
    void PlayMatchSFX(int id) override { effects.push_back(id); }
    std::vector<int> streams;
    std::vector<int> effects;
};

// Every referee clip is 20 frames of 1024 (14 clip frames, length 10,240)
// unless the test gives it its own period.
class RefereeTest : public ::testing::Test {
protected:
    static constexpr int kPeriod = 20 * 1024;
    static constexpr int kClipFrames = 14;

    void SetUp() override
    {
        SetMatchHost(&host);
        Math::SeedRandom(1234);
        status.m_eMatchState = MATCH_STATE_FOUL_FREE_KICK;
    }
    void TearDown() override { SetMatchHost(nullptr); }

    // Loads the clips and sets the official up as the team manager does
    // (switched on, standing, Wait command and state).
    void Build(REFEREE_TYPE type = REFEREE_TYPE_CHIEF)
    {
        lib.InitializeReferee(&clips);
        ref.SetAnimationLibrary(&lib);
        ref.Initialize(&status, nullptr);
        ref.m_eType = type;
        ref.m_nAvailable = REFEREE_ON;
        const M3DXVector3 origin(0, 0, 0);
        ref.SetPosition(&origin);
        ref.Reset();
    }
    void SetClipPeriod(int action, int period)
    {
        clips.SetPeriod(std::string("referee_act\\") + szRefereeActName[action], period);
    }
    // One logic frame as the device runs it: clip clock, thinking, moving.
    void Frame()
    {
        ref.AdvanceFrame();
        ref.UpdateRefereeAI();
        ref.UpdatePosition();
    }
    void Face(int dir)
    {
        ref.SetRotation(dir << 12);
        ref.m_Motion.m_nBallDir = (uint16_t)dir;
    }

    RecordingRefereeHost host;
    RecordingClipSource clips{kPeriod};
    CPlayerAnimationLibrary lib;
    _TeamShareStatus status;
    CReferee ref;
};
