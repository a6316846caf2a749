// The first match the user plays by hand opens with the touch tutorial while
// the store's first-play flag (the touch-tutorial switch) is set; every
// other kind of match, and every match once the flag is cleared, starts as
// it is.
#include <gtest/gtest.h>

#include <memory>

#include "src/game/ai/AIManager.h"
#include "src/game/ai/Device.h"
#include "src/game/ai/match/MatchHost.h"
#include "src/game/modes/Tournament.h"

namespace {

// The tutorial depends on three sources that each case sets by hand: the store's first-play flag,
// the host's flags and the control mode in info. NewMatch combines them and leaves its answer in
// info and the device.
class FirstMatchTutorialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMatchHost(&host);
        ai = std::make_unique<CAIManager>();
        while (ai->InitializeAIManagerByStep(nullptr) != 0) {
        }
        device = ai->GetDevice();
        info = device->GetMatchInfo();
        device->InitializeNewMatchInfo(nullptr);
    }
    void TearDown() override
    {
        ai.reset();
        SetMatchHost(nullptr);
    }
    // No call passes the store to the device; having one alive is enough for NewMatch to find its
    // flag. As the first member it is destroyed last, after the manager.
    CTournament store;
    CHeadlessMatchHost host;
    std::unique_ptr<CAIManager> ai;
    CDevice* device = nullptr;
    _NewMatchInfo* info = nullptr;
};

TEST_F(FirstMatchTutorialTest, OnlyTheFirstMatchPlayedByHandOpensWithTheTutorial)
{
    struct Case {
        const char* name;
        int firstPlay;
        int requested;
        int controlMode;
        bool byHand, replay, continuing, shootOut;
        bool tutorial;
    };
    // The first row meets every condition and each other row breaks just one of them, so a failing
    // row names the condition that no longer counts.
    const Case cases[] = {
        {"first match by hand", 1, AI_TYPE_NORMAL, CONTROL_MODE_SIDE, true, false, false, false, true},
        {"tutorial already seen", 0, AI_TYPE_NORMAL, CONTROL_MODE_SIDE, true, false, false, false, false},
        {"computer against computer", 1, AI_TYPE_NORMAL, CONTROL_MODE_CPU_VS_CPU, true, false, false, false, false},
        {"not played by hand", 1, AI_TYPE_NORMAL, CONTROL_MODE_SIDE, false, false, false, false, false},
        {"a saved replay", 1, AI_TYPE_NORMAL, CONTROL_MODE_SIDE, true, true, false, false, false},
        {"a saved match taken up", 1, AI_TYPE_NORMAL, CONTROL_MODE_SIDE, true, false, true, false, false},
        {"a shoot-out alone", 1, AI_TYPE_NORMAL, CONTROL_MODE_SIDE, true, false, false, true, false},
        {"the training screen's lessons", 1, AI_TYPE_TRAINING_7, CONTROL_MODE_SIDE, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.GetMainSetting().touchTutorial = (signed char)c.firstPlay;
        // Back to the defaults for each case, because a match that opens with the tutorial
        // rewrites requestedAIType in these flags.
        host.m_flags = IMatchHost::Flags();
        host.m_flags.requestedAIType = c.requested;
        host.m_flags.handPlayedMatch = c.byHand ? 1 : 0;
        host.m_flags.watchingReplay = c.replay ? 1 : 0;
        host.m_flags.continuingMatch = c.continuing ? 1 : 0;
        host.m_flags.penaltyShootOutMode = c.shootOut ? 1 : 0;
        info->m_nControlMode = c.controlMode;
        // Starting at 1 makes the rows without a tutorial prove that NewMatch clears the flag, not
        // merely that it leaves it alone.
        info->m_bFirstMatchTutorial = 1;  // left over from an earlier match
        device->NewMatch((AI_TYPE)c.requested, 0);
        EXPECT_EQ(c.tutorial ? 1 : 0, info->m_bFirstMatchTutorial);
        if (c.tutorial) {
            // The lessons' opening choice, as a training of the match.
            EXPECT_EQ(AI_TYPE_TRAINING, device->GetAIType());
            EXPECT_EQ(TRAINING_STATE_CHOICE, device->GetTrainingState());
            EXPECT_EQ(AI_TYPE_TRAINING_7, host.m_flags.requestedAIType);
        } else if (c.requested == AI_TYPE_NORMAL && !c.replay) {
            // The saved replay and the training row are left out here; for them only the tutorial
            // flag is checked.
            EXPECT_EQ(AI_TYPE_NORMAL, device->GetAIType());
        }
    }
}

}  // namespace
