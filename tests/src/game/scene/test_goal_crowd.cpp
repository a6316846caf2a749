// The close-up fans at a goal: the goal celebration of the match logic runs
// its steps with the scene presenter's fans on the sample data, and the fans,
// who wear the home side's kit, take their reaction only when the
// celebration ends: they cheer a home goal and boo an away goal.
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "engine/m3d/M3DDevice2.h"
#include "src/game/ai/setpiece/PlacementEmotion.h"
#include "src/game/scene/AnimationManager.h"
#include "src/game/scene/Audience.h"
#include "src/game/scene/AudiencesManager.h"
#include "src/system/VarsManager.h"
#include "tests/engine/render/EglFixture.h"
#include "tests/src/game/ai/player/ContactFixture.h"
#include "tests/src/game/scene/SceneGlTestUtil.h"

namespace {

class GoalCrowdTest : public ContactTest {
protected:
    void SetUp() override
    {
        ContactTest::SetUp();
        const ::testing::AssertionResult opened = sample.Open();
        if (!opened)
            GTEST_SKIP() << opened.message();
        ASSERT_TRUE(gltest::EglContext::Ready());
        gltest::UseSourceShaders();
        gl.Make();

        host.SetFrameTime(33);
        device->GetMatchInfo()->m_nAIType = AI_TYPE_NORMAL;
        device->GetMatchInfo()->m_nControlMode = CONTROL_MODE_CPU_VS_CPU;
        device->GetMatchInfo()->m_bStoppageScenes = 1;
        t0->m_bSide = 1;
        t1->m_bSide = 0;
        for (CTeam* t : {t0, t1})
            for (int s = 0; s < CTeam::kFieldPlayers; ++s) {
                CPlayer* p = t->GetPlayer(s);
                p->SetAvailable(1);
                p->SetCommand(PLAYER_COMMAND_WAIT, nullptr);
                p->SetPosition(M3DXVector3(t->ConvertPos(-20000 + 9000 * s), 0, 2000 * s - 10000));
                std::memset(t->m_SquadPlayers[s].data, 0, sizeof t->m_SquadPlayers[s].data);
                t->m_SquadPlayers[s].SetIds((uint16_t)t->m_iTeamID, (int16_t)(100 * (t->m_iTeamIndex + 1) + s));
                p->m_pDataBase = &t->m_SquadPlayers[s];
            }
        share->m_nPeriod = MATCH_PERIOD_FIRST_HALF;

        presenter = std::make_unique<CAnimationManager>();
        presenter->m_pDevice3D = &device3D;
        presenter->CreateAudiencesManager(nullptr);
        fans = presenter->GetAudiencesManager();
        ASSERT_NE(nullptr, fans);
        ASSERT_GE(fans->GetCount(), 2);
        share->m_pAnimationManager = presenter.get();
    }
    void TearDown() override
    {
        if (share)
            share->m_pAnimationManager = nullptr;
        presenter.reset();
        gl.Restore();
        sample.Close();
        ContactTest::TearDown();
    }

    CPlacementEmotion* Pool(CTeam* t) { return static_cast<CPlacementEmotion*>(t->GetPool(AI_POOL_EMOTION)); }

    // `scorer` scores through its player in slot 9; both sides' players go
    // into their emotion pools, and the scoring side's pool (whose clock runs
    // the celebration) is updated until the celebration ends. Returns the
    // frames it took (0 when it did not end within 1,000).
    int ScoreAndCelebrate(CTeam* scorer)
    {
        CTeam* conceding = scorer->m_pOpponent;
        CPlayer* hero = scorer->GetPlayer(9);
        hero->SetRotation(8 * 4096);
        hero->m_Action.m_nActionLength = 1 << 30;  // his celebration clip runs the whole step
        scorer->m_iGoals = 1;
        tm->m_GoalRecords[scorer->m_iTeamIndex][0].m_nScorer = (uint16_t)(100 * (scorer->m_iTeamIndex + 1) + 9);
        share->m_pLastScorer = hero;
        share->m_eMatchState = MATCH_STATE_GOAL;
        share->m_pAwardedTeam = conceding;  // the side that conceded kicks off
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        for (CTeam* t : {t0, t1}) {
            t->AssignAllPlayerToPool(AI_POOL_EMOTION, 1, 0);
            Pool(t)->InitializeAction();
        }
        for (int frame = 1; frame <= 1000; ++frame) {
            Pool(scorer)->Update();
            if (Pool(scorer)->m_nPhase >= 1 && share->m_ePlacementState != PLACEMENT_STATE_ENTERED &&
                share->m_ePlacementState != PLACEMENT_STATE_CELEBRATION)
                return frame;
            // Until the celebration ends the fans keep what they were doing.
            for (int s = 0; s < CAudiencesManager::kSlots; ++s) {
                if (CAudience* fan = fans->GetAudience(s)) {
                    EXPECT_EQ(AUDIENCE_ACTION_NONE, fan->GetCurrentAction()) << "slot " << s << " frame " << frame;
                }
            }
        }
        return 0;
    }

    scenegltest::SampleArchive sample;
    scenegltest::CurrentGl gl;
    CM3DDevice2 device3D{nullptr};
    std::unique_ptr<CAnimationManager> presenter;
    CAudiencesManager* fans = nullptr;
};

TEST_F(GoalCrowdTest, TheFansCheerAHomeGoalAndBooAnAwayGoalWhenTheCelebrationEnds)
{
    struct Case {
        bool homeScores;
        int man[2], woman[2];  // the two clips each kind may draw
    };
    const Case cases[] = {
        {true, {AUDIENCE_ACTION_DANCE, AUDIENCE_ACTION_HAPPY}, {AUDIENCE_ACTION_WOMAN_DANCE, AUDIENCE_ACTION_WOMAN_HAPPY}},
        {false, {AUDIENCE_ACTION_MAD, AUDIENCE_ACTION_MAD_STAND_BOO},
         {AUDIENCE_ACTION_WOMAN_MAD, AUDIENCE_ACTION_WOMAN_MAD_STAND_BOO}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.homeScores ? "home goal" : "away goal");
        // Every fan starts from no clip (his first update has not run).
        for (int s = 0; s < CAudiencesManager::kSlots; ++s) {
            if (CAudience* fan = fans->GetAudience(s)) {
                ASSERT_EQ(AUDIENCE_ACTION_NONE, fan->GetCurrentAction());
            }
        }
        // A 60-frame first step and a 200-frame second step, then the end.
        const int frames = ScoreAndCelebrate(c.homeScores ? t0 : t1);
        ASSERT_GT(frames, 200);
        EXPECT_EQ(GOAL_CELEBRATION_STEP_NONE, Pool(t0)->GetCurrentCelebraionStep());
        int reacting = 0;
        for (int s = 0; s < CAudiencesManager::kSlots; ++s) {
            CAudience* fan = fans->GetAudience(s);
            if (!fan)
                continue;
            const AudienceType type = fan->GetAudienceType();
            const int* pair = (type == AUDIENCE_MAN || type == AUDIENCE_MAN_WITH_HORN) ? c.man : c.woman;
            const int a = fan->GetCurrentAction();
            EXPECT_TRUE(a == pair[0] || a == pair[1]) << "slot " << s << " type " << type << " clip " << a;
            ++reacting;
            // The next case starts from a fan without a clip again.
            fan->StartAction(AUDIENCE_ACTION_NONE);
        }
        EXPECT_EQ(fans->GetCount(), reacting);
        share->m_eMatchState = MATCH_STATE_NORMAL;
        share->m_ePlacementState = PLACEMENT_STATE_ENTERED;
        t0->m_iGoals = t1->m_iGoals = 0;
    }
}

}  // namespace
